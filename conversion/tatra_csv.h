// Tatra banka statements of the new internet banking: comma-separated exports
// (*.csv) in Windows-1250, one record per item, a record spread over several
// lines when a quoted text holds a line break.
#pragma once

#include "conversion/citac.h"
#include "conversion/citanie.h"

namespace mirvano {

// The element of a record at which the record check stopped.
enum class ChybaZaznamuTatraCsv {
  Ziadna,
  PrazdnyRiadok,  // nothing but blanks
  DatumSpracovania,
  DatumZuctovania,
  Suma,
  Mena,
  Typ,
  ChybajuStlpce,  // a separating comma is missing
  ChybaPopis,
  NeuzavretyText,  // a quoted text goes on past the end (StavZaznamu::Pokracuje)
};

// Classifies a line, or several lines joined by single blanks: a complete
// record, not a record, or a record whose quoted reference, information or
// description is still open, so that it goes on in the next line.
StavZaznamu KontrolaRiadkuTatraCsv(std::string_view riadok);
// The same check, telling also where it stopped when the record is not
// complete.
StavZaznamu KontrolaRiadkuTatraCsv(std::string_view riadok, ChybaZaznamuTatraCsv& chyba);

class CitacTatraCsv final : public Citac {
 public:
  // The header line, in Windows-1250 bytes.
  static const std::string_view kHlavicka;

  Kontrola Skontroluj(const Riadky& riadky) const override;
  Prehliadka Prezri(const Riadky& riadky) const override;
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;

  // A complete record as an item.
  static PolozkaVypisu Polozka(std::string_view zaznam);
};

}  // namespace mirvano
