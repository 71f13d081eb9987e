// The three conversions in one table: what the settings list shows, which
// files a conversion reads, the own bank code the settings tab shows for it,
// the log line when the input folder holds none of its files, and the
// reader and writer it plugs into the run. The window, mirvano-cli, the run
// and the README take every one of these from here.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/citac.h"
#include "conversion/vypis.h"

namespace mirvano {

// A conversion, numbered as the settings store it (the item index of the
// conversion list on the settings tab).
// A conversion defined by a mapping file is recorded as Mapovanie; it is no
// row of the table and no stored choice of the settings.
enum class Format { TatraTxt = 0, TrustPay = 1, TatraCsv = 2, Mapovanie = 3 };

// The highest statement number; a statement that would need a higher one is
// never written (the numbering starts again from a number the bookkeeper sets).
inline constexpr int kNajvyssieCisloVypisu = 999;

// What one conversion plugs into the run.
struct Konverzia {
  std::string Pripona;           // ".txt" or ".csv"
  std::string SpravaBezSuborov;  // the log line when the input folder holds no such file
  std::unique_ptr<mirvano::Citac> Citac;
  std::unique_ptr<mirvano::Zapisovac> Zapisovac;
};

// One row of the table.
struct PopisKonverzie {
  mirvano::Format Format;
  std::string_view Nazov;             // as the settings list and the help show it, UTF-8
  std::string_view Pripona;           // of the files it reads: ".txt" or ".csv"
  std::string_view KodBanky;          // own bank code that the settings tab shows for it
  std::string_view SpravaBezSuborov;  // the log line when the input folder holds no such file
  std::unique_ptr<mirvano::Citac> (*NovyCitac)();
  std::unique_ptr<mirvano::Zapisovac> (*NovyZapisovac)(const std::string& kodBanky,
                                                       const std::string& cisloUctu);

  // The reader and a new writer of this conversion for one run.
  Konverzia Vytvor(const std::string& kodBanky, const std::string& cisloUctu) const;
  // True when its statements are .clr files; false for ABO (.gpc).
  bool ZapisujeClr() const;
};

// Every conversion, in the order of their numbers.
extern const std::array<PopisKonverzie, 3> kKonverzie;

// The row of a conversion.
const PopisKonverzie& Popis(Format format);
// The row of a stored conversion number; nullptr for a number that names
// none (a database edited by hand, a list with nothing selected).
const PopisKonverzie* NajdiKonverziu(int cislo);
// The conversion a run makes for a stored number: 0 and 1 as they say, any
// other number the third.
Format FormatBehu(int cislo);
// The own bank code that the settings tab shows for a stored number: the
// conversion's own, "9952" for a number that names none.
std::string_view KodBankyNastavenia(int cislo);

struct Mapovanie;
// The reader and a new writer of the conversion that a mapping defines.
Konverzia KonverziaMapovania(std::shared_ptr<const mirvano::Mapovanie> mapovanie,
                             const std::string& cisloUctu);

// The conversions whose reader accepts a file of these bytes (its name
// aside), in the order of the table.
std::vector<Format> KonverziePreObsah(std::string obsah);
// The same for a file's lines, which the caller keeps.
std::vector<Format> KonverziePreObsah(const Riadky& riadky);

}  // namespace mirvano
