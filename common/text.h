// Byte-text primitives shared by every reader and writer. Text is never
// converted between character sets here: a "character" is one byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvano {

// Substring by 1-based start and count. A start beyond the end or a count of 0
// or less gives the empty text, a start below 1 counts as 1, and the count is
// cut at the end of the text.
// Inline: every reader takes its fields with it, several times a row.
inline std::string_view Copy(std::string_view text, long long start, long long count) {
  if (start < 1) start = 1;
  const auto dlzka = static_cast<long long>(text.size());
  if (count <= 0 || start > dlzka) return {};
  const long long zostava = dlzka - start + 1;
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(count < zostava ? count : zostava));
}

// 1-based position of the first occurrence of `hladany` in `text` (exact
// case), 0 when absent.
std::size_t Pos(std::string_view hladany, std::string_view text);

// Removes blanks and control characters (byte values up to 32) at both ends.
inline std::string_view Trim(std::string_view text) {
  std::size_t a = 0;
  std::size_t b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  return text.substr(a, b - a);
}

// The whole-number test: decimal digits with one optional leading "+" or "-",
// nothing else, within the signed 32-bit range.
bool JeCeleCislo(std::string_view text);

// Value of a text that passes JeCeleCislo.
std::optional<std::int32_t> CeleCislo(std::string_view text);

// Reads an amount text the way totals count it: leading white space skipped,
// an optional sign, then the longest run of decimal digits; a text without
// digits counts as 0. Saturates instead of overflowing.
std::int64_t CitajSumu(std::string_view text);

// Adds without overflowing: an out-of-range total sticks at the limit.
std::int64_t SucetBezPretecenia(std::int64_t a, std::int64_t b);

// 1-based position of the first byte in which `text` differs from `vzor`
// (a missing byte counts as a difference), 0 when the two are equal.
std::size_t PrvyRozdiel(std::string_view text, std::string_view vzor);

// True when the text is made of decimal digits only (and is not empty).
bool LenCislice(std::string_view text);

// ASCII letters in lower case; every other byte unchanged.
std::string MaleAscii(std::string_view text);
// ASCII letters in capitals; every other byte unchanged.
std::string VelkeAscii(std::string_view text);

// Orders file names without regard to case, by the collation of the user's
// locale; ties are broken by the bytes, so the order is total.
int PorovnajNazvy(std::string_view a, std::string_view b);

// A file's text as lines. A line ends at CR LF, LF or CR; a final line end
// adds no empty line. The lines are views into the text, kept inside or (with
// kPohlad) held by the caller for the object's life, so the object is
// neither copied nor moved.
class Riadky {
 public:
  struct Pohlad {};
  static constexpr Pohlad kPohlad{};

  explicit Riadky(std::string obsah);
  // Lines of bytes that the caller keeps, e.g. a mapped file: no copy.
  Riadky(Pohlad, std::string_view bajty);
  Riadky(const Riadky&) = delete;
  Riadky& operator=(const Riadky&) = delete;

  std::size_t size() const { return riadky_.size(); }
  bool empty() const { return riadky_.empty(); }
  // 0-based access.
  std::string_view operator[](std::size_t i) const { return riadky_[i]; }
  // 1-based access, as line numbers are counted in the layouts.
  std::string_view Riadok(std::size_t cislo) const { return riadky_[cislo - 1]; }
  // The whole text that the lines were cut from, line ends included, for a
  // reader of a format that is not one of lines (XML).
  std::string_view Text() const { return text_; }

 private:
  void Rozdel(std::string_view text);

  std::string obsah_;
  std::string_view text_;
  std::vector<std::string_view> riadky_;
};

}  // namespace mirvano
