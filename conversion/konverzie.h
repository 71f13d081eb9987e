// The built-in conversions in one table: the stable key that names each in
// the settings, the record of conversions and on the console, what the
// settings list shows, which files a conversion reads, the own bank code the
// settings tab shows for it, the log line when the input folder holds none
// of its files, and the reader and writer it plugs into the run. The window,
// mirvano-cli, the run and the README take every one of these from here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/citac.h"
#include "conversion/vypis.h"

namespace mirvano {

// Every conversion is named by a key that never changes, the same in the
// settings (Profily.Format), in the record of conversions (Konverzie.Format)
// and on the console (--format): a built-in conversion by the key of its row
// ("tatra_txt"), a conversion by the stored mapping of Id N as "mapping:N".
// A run by a mapping file that is not stored has the key "mapping" alone.
// Any other text names no conversion, and nothing runs on it.
inline constexpr std::string_view kKlucTatraTxt = "tatra_txt";
inline constexpr std::string_view kKlucTrustPay = "trustpay";
inline constexpr std::string_view kKlucTatraCsv = "tatra_csv";
inline constexpr std::string_view kKlucCamt053 = "camt053";
inline constexpr std::string_view kKlucMt940 = "mt940";
// The key of a conversion by a mapping, and what the key of a stored
// mapping starts with.
inline constexpr std::string_view kKlucMapovania = "mapping";

// The highest statement number; a statement that would need a higher one is
// never written (the numbering starts again from a number the bookkeeper sets).
inline constexpr int kNajvyssieCisloVypisu = 999;

// What one conversion plugs into the run.
struct Konverzia {
  std::string Pripona;           // ".txt", or several: ".sta|.mt940|.txt" (MaPriponu)
  std::string SpravaBezSuborov;  // the log line when the input folder holds no such file
  std::unique_ptr<mirvano::Citac> Citac;
  std::unique_ptr<mirvano::Zapisovac> Zapisovac;
};

// One row of the table.
struct PopisKonverzie {
  std::string_view Kluc;              // the stable key, ASCII
  std::string_view Nazov;             // as the settings list and the help show it, UTF-8
  std::string_view Pripona;           // of the files it reads: ".txt", or several (MaPriponu)
  std::string_view KodBanky;          // own bank code that the settings tab shows for it
  std::string_view SpravaBezSuborov;  // the log line when the input folder holds no such file
  std::unique_ptr<mirvano::Citac> (*NovyCitac)();
  std::unique_ptr<mirvano::Zapisovac> (*NovyZapisovac)(const std::string& kodBanky,
                                                       const std::string& cisloUctu);
  // Its files state the own account they are of, so that profiles of
  // different accounts can share an input folder.
  bool UvadzaVlastnyUcet = false;

  // The reader and a new writer of this conversion for one run.
  Konverzia Vytvor(const std::string& kodBanky, const std::string& cisloUctu) const;
  // True when its statements are .clr files; false for ABO (.gpc).
  bool ZapisujeClr() const;
};

// Every built-in conversion, in the order of the settings list.
extern const std::array<PopisKonverzie, 5> kKonverzie;

// The row of the built-in conversion of key `kluc`; nullptr for a key that
// names none (a mapping's, an empty one, a text from a database edited by
// hand).
const PopisKonverzie* NajdiKonverziu(std::string_view kluc);

// The key of the conversion by stored mapping `id`: "mapping:12".
std::string KlucMapovania(std::int64_t id);
// True for the key of a conversion by a mapping: "mapping" or "mapping:…".
bool JeKlucMapovania(std::string_view kluc);
// The Id of the stored mapping that key `kluc` names ("mapping:12" gives 12);
// nullopt for any other key, "mapping" alone among them.
std::optional<std::int64_t> IdMapovaniaKluca(std::string_view kluc);
// True when `kluc` names a conversion: a built-in one, or one by a mapping.
bool ZnamyKluc(std::string_view kluc);
// The family of a conversion, which the look-ups of the record compare: the
// key of a built-in conversion, "mapping" for every conversion by a mapping
// (a mapping imported again gets a new Id and must still find its items),
// any other text as it is.
std::string_view RodinaKonverzie(std::string_view kluc);

// The key of a conversion as versions before keys numbered it, in the
// settings and on the console: 0, 1 and 2 the three first built-in ones;
// empty for any other number (3 named a mapping, which a number alone does
// not say).
std::string_view KlucCisla(int cislo);

// The own bank code that the settings tab shows for a stored key: the
// conversion's own, "9952" for a key that names no built-in one.
std::string_view KodBankyNastavenia(std::string_view kluc);

struct Mapovanie;
// The reader and a new writer of the conversion that a mapping defines.
Konverzia KonverziaMapovania(std::shared_ptr<const mirvano::Mapovanie> mapovanie,
                             const std::string& cisloUctu);

// The keys of the built-in conversions whose reader accepts a file of these
// bytes (its name aside), in the order of the table.
std::vector<std::string_view> KonverziePreObsah(std::string obsah);
// The same for a file's lines, which the caller keeps.
std::vector<std::string_view> KonverziePreObsah(const Riadky& riadky);

}  // namespace mirvano
