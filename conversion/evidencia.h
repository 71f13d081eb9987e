// The record of conversions as the run sees it: which exports were converted
// into which statements, the items those statements hold, and the numbering
// of the next statement, kept together so that one transaction stores an
// export, its statements and the next number at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/konverzie.h"
#include "conversion/vypis.h"

namespace mirvano {

// What identifies an item in the record: its processing date, and the first
// 64 bits of the fingerprint of KlucPolozky. The date first, so that the
// items of new statements join the record at its end.
struct PolozkaVEvidencii {
  std::int32_t Datum = 0;  // yyyymmdd
  std::int64_t Odtlacok = 0;
  auto operator<=>(const PolozkaVEvidencii&) const = default;
};

// One statement that a converted export gave.
struct VypisVEvidencii {
  int Cislo = 0;
  std::string Nazov;     // output file name, UTF-8
  std::string Datum;     // yyyymmdd
  std::string Odtlacok;  // fingerprint of the statement file's bytes
  // Its items, in the statement's order. Only filled when an export is
  // stored; the look-ups leave it empty.
  std::vector<PolozkaVEvidencii> Polozky;
  // What it holds, as the statement file states it: items, credits and
  // debits in hundredths, the closing balance, the currency.
  int PocetPoloziek = 0;
  std::int64_t Kredit = 0, Debet = 0, Zostatok = 0;
  std::string Mena;
};

// A statement of the record with the fields that identify it.
inline VypisVEvidencii NovyVypisVEvidencii(int cislo, std::string nazov, std::string datum,
                                           std::string odtlacok,
                                           std::vector<PolozkaVEvidencii> polozky = {}) {
  VypisVEvidencii v;
  v.Cislo = cislo;
  v.Nazov = std::move(nazov);
  v.Datum = std::move(datum);
  v.Odtlacok = std::move(odtlacok);
  v.Polozky = std::move(polozky);
  return v;
}

// One converted export.
struct ExportVEvidencii {
  std::int64_t Id = 0;
  std::string Nazov;     // the name it was converted under, UTF-8
  std::string Odtlacok;  // fingerprint of its bytes
  std::string Format;    // the key of its conversion (konverzie.h)
  std::string CisloUctu;
  std::string Kedy;                     // local time, "yyyy-mm-dd hh:mm:ss"
  bool Presunuty = false;               // known to have been moved into the output folder
  std::vector<VypisVEvidencii> Vypisy;  // in the order of their numbers
  std::string PriecinokVystup;          // where the statements were written, UTF-8
  // The profile whose run converted it, and its name as the record's reader
  // found it (empty when that profile has been removed). The run leaves
  // both alone; the store notes them.
  std::int64_t IdProfilu = 0;
  std::string Profil;
};

// Recorded items that carry one item fingerprint, and where they stand.
struct ZaznamenanaPolozka {
  int Pocet = 0;                        // how many recorded items carry it
  std::vector<VypisVEvidencii> Vypisy;  // the statements that hold them (no items)
};

// What the run asks of the store of the record. Every answer that can fail
// says why. Odtlacok and OdtlacokPolozky are asked from other threads too,
// while the run asks the rest; they must touch nothing shared.
class EvidenciaKonverzii {
 public:
  virtual ~EvidenciaKonverzii() = default;
  // Fingerprint of bytes: 64 lower-case hexadecimal digits.
  virtual std::string Odtlacok(std::string_view bajty) const = 0;
  // The first 64 bits of the fingerprint of an item's KlucPolozky, as
  // PolozkaVEvidencii keeps them: the first 16 hexadecimal digits of
  // Odtlacok(kluc) read as one number. A store may answer it faster.
  virtual std::int64_t OdtlacokPolozky(std::string_view kluc) const;
  // Exports converted from bytes of this fingerprint, newest first, each with
  // its statements.
  virtual Vysledok<std::vector<ExportVEvidencii>> PodlaOdtlacku(const std::string& odtlacok) = 0;
  // For each of `kluce` (distinct items), the recorded items of exports of
  // the account `cisloUctu` by a conversion of the family of key `format`
  // (RodinaKonverzie: every mapping shares one, so that a mapping imported
  // again, under a new Id, still finds the items it converted) that carry
  // it; in the order of `kluce`.
  virtual Vysledok<std::vector<ZaznamenanaPolozka>> Polozky(
      const std::vector<PolozkaVEvidencii>& kluce, std::string_view format,
      const std::string& cisloUctu) = 0;
  // One transaction: records `vypis` with its statements and their items,
  // stores `dalsieCislo` as the next statement number when it is above 0, and
  // marks the exports `presunute` as moved. Answers the new export's Id.
  // Nothing of it is stored when it fails.
  virtual Vysledok<std::int64_t> Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                                       const std::vector<std::int64_t>& presunute) = 0;
  // Marks exports as moved into the output folder.
  virtual Vysledok<void> OznacPresunute(const std::vector<std::int64_t>& presunute) = 0;
  // The number of the statement recorded last for the profile whose run
  // asks (the last one stored, whatever its number); 0 when it has none.
  virtual Vysledok<int> PoslednyVypis() = 0;
  // A text that tells this record from others (the settings file's path):
  // a run's intent (Zamer) carries it, so that a run that keeps another
  // record leaves the intent alone.
  virtual std::string Identita() const = 0;
};

// The time of a record ("2026-12-16 14:03:05") as the log shows it
// ("16.12.2026 14:03").
std::string ZobrazenyCas(const std::string& kedy);

// The bytes that identify an item: its transaction identifier when the
// export gives one, else every field but its position in the statement,
// each with its length in front, so that no two different items give the
// same bytes.
std::string KlucPolozky(const PolozkaVypisu& polozka);
// The same bytes into `kluc`, whose buffer is reused.
void KlucPolozky(const PolozkaVypisu& polozka, std::string& kluc);
// An item as the record keeps it; `odtlacok` is the fingerprint (hexadecimal)
// of its KlucPolozky.
PolozkaVEvidencii PolozkaDoEvidencie(const PolozkaVypisu& polozka, std::string_view odtlacok);
// The same, from the first 64 bits of that fingerprint (OdtlacokPolozky).
PolozkaVEvidencii PolozkaDoEvidencie(const PolozkaVypisu& polozka, std::int64_t odtlacok);

}  // namespace mirvano
