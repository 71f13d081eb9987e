// The reader kit that every reader of an export uses: the byte-order mark,
// dates as the exports write them, the three answers of a record check, and
// the assembler that joins the lines of one CSV record while a quoted text in
// it goes on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace mirvano {

// The UTF-8 byte-order mark.
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

inline bool ZacinaBom(std::string_view text) { return text.starts_with(kBom); }
// The text after a leading byte-order mark.
inline std::string_view BezBom(std::string_view text) {
  if (ZacinaBom(text)) text.remove_prefix(kBom.size());
  return text;
}

// A date written day, month, year from the 1-based position `zaciatok`:
// two digits of the day, two of the month `odstup` bytes further, four of the
// year `odstup` bytes after those ("dd.mm.yyyy": odstup 3; "dd. mm. yyyy":
// odstup 4).
// As yyyymmdd, the program's form of a date.
std::string Datum(std::string_view text, long long zaciatok, long long odstup = 3);
// The same into `datum`, whose room is kept: for a reader that fills one
// item row by row.
void Datum(std::string& datum, std::string_view text, long long zaciatok, long long odstup = 3);
// Its digits as ddmmyyyy, for the whole-number test of the record checks.
std::string CisliceDatumu(std::string_view text, long long zaciatok, long long odstup = 3);

// What a record check answers for one line, or several lines joined by
// single blanks (Overview: 1, 0 and -1).
enum class StavZaznamu {
  Ziadny = 0,      // no record
  Uplny = 1,       // a complete record
  Pokracuje = -1,  // a record whose quoted text goes on in the next line
};

// One record put together from its lines.
struct ZlozenyZaznam {
  std::string Text;                        // its lines, joined by one blank each
  std::size_t PrvyRiadok = 0;              // 1-based number of its first line
  std::size_t PoslednyRiadok = 0;          // 1-based number of its last line
  StavZaznamu Stav = StavZaznamu::Ziadny;  // of the last check
  std::vector<std::size_t> Zaciatky;       // offset in Text where each line begins

  // The 1-based line that holds byte `posun` of Text.
  std::size_t RiadokBajtu(std::size_t posun) const {
    const auto za = std::upper_bound(Zaciatky.begin(), Zaciatky.end(), posun);
    return PrvyRiadok + static_cast<std::size_t>(za - Zaciatky.begin()) - 1;
  }
};

// The record that starts at line `od` (1-based): lines are appended, each
// after one blank, while `skontroluj` (the reader's record check on the text
// so far) answers Pokracuje. Ends at a complete record, at a line that is no
// record, or at the end of the file.
//
// A record that goes on stays one that goes on while the appended lines hold
// no double quote: the check stopped at a missing closing quote, and the text
// in front of that point is unchanged. Such lines are only appended; the
// check runs again on a line with a quote and once at the end. A long open
// quote thus costs one pass, not one per line.
template <typename Kontrola>
void ZlozZaznam(const Riadky& riadky, std::size_t od, ZlozenyZaznam& z, Kontrola&& skontroluj) {
  z.Text.assign(riadky.Riadok(od));
  z.PrvyRiadok = z.PoslednyRiadok = od;
  z.Zaciatky.assign(1, 0);
  z.Stav = skontroluj(std::string_view(z.Text));
  bool aktualny = true;
  while (z.Stav == StavZaznamu::Pokracuje && z.PoslednyRiadok < riadky.size()) {
    const std::string_view riadok = riadky.Riadok(++z.PoslednyRiadok);
    z.Text += ' ';
    z.Zaciatky.push_back(z.Text.size());
    z.Text += riadok;
    aktualny = riadok.find('"') != std::string_view::npos;
    if (aktualny) z.Stav = skontroluj(std::string_view(z.Text));
  }
  if (!aktualny) z.Stav = skontroluj(std::string_view(z.Text));
}

}  // namespace mirvano
