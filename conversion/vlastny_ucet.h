// The own account of a profile, the account whose statements a run writes:
// [prefix-]number as Czech and Slovak banks number their accounts. One rule
// reads it wherever it is typed, pasted, given as an option or stored, so
// that no other text ever reaches a statement.
#pragma once

#include <string>
#include <string_view>

#include "common/vysledok.h"

namespace mirvano {

// An own account: a prefix of at most 6 digits (empty when there is none)
// and a number of at most 10 digits, the digits as the bookkeeper gave them.
struct VlastnyUcet {
  std::string Prefix, Cislo;
  // The account as the settings store it and the statements take it:
  // "123-4567890217", or "2612345678" without a prefix.
  std::string Text() const;
  bool operator==(const VlastnyUcet&) const = default;
};

// What the chosen conversion does with the own account.
struct CielUctu {
  // The own bank code that an IBAN must name; empty when any Slovak or
  // Czech bank will do (an ABO conversion whose mapping names no bank).
  std::string KodBanky;
  // Its statements are .clr files, which hold a number without a prefix.
  bool Clr = false;
};

// Reads an own account as it is typed or pasted: digits, or a prefix, a dash
// and a number, with blanks (spaces, tabs, line breaks, no-break spaces)
// anywhere; or a Slovak or Czech IBAN, which gives its prefix and number
// without their leading zeros. A prefix of zeros alone is no prefix. Fails,
// with the reason in Slovak, for an empty text, a prefix longer than 6
// digits or a number longer than 10, letters or signs of any other kind, an
// IBAN of another country or with wrong check digits, an IBAN of another
// bank than `ciel.KodBanky` (the reason names both codes), and a prefix when
// `ciel.Clr`.
Vysledok<VlastnyUcet> CitajVlastnyUcet(std::string_view text, const CielUctu& ciel = {});

// True when `text` is no own account yet, but typing on makes one: nothing
// but blanks, a prefix with its dash and no number yet (not when
// `ciel.Clr`), or the beginning of a Slovak or Czech IBAN. False for an own
// account and for a text that no typing at its end mends.
bool ZaciatokVlastnehoUctu(std::string_view text, const CielUctu& ciel = {});

}  // namespace mirvano
