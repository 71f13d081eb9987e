// Tatra banka statements of the older internet banking: fixed-width text
// tables (*.txt) of 13 columns between rule lines.
#pragma once

#include "conversion/citac.h"

namespace mirvano {

class CitacTatraTxt final : public Citac {
 public:
  static const std::string_view kCiara;
  static const std::string_view kHlavicka1;
  static const std::string_view kHlavicka2;

  // The heading lines and the closing rule, byte for byte, then every data
  // row: the table's width and separators, both dates as dd.mm.yyyy and the
  // amount as digits with two of hundredths. Fails with the first line that
  // does not pass and why; changes nothing.
  Kontrola Skontroluj(const Riadky& riadky) const override;
  Prehliadka Prezri(const Riadky& riadky) const override;
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;

  // One data row as an item.
  static PolozkaVypisu Polozka(std::string_view riadok);
  // The same into `p`, every field of it set.
  static void Polozka(std::string_view riadok, PolozkaVypisu& p);
};

}  // namespace mirvano
