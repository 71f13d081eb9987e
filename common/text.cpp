/*
 * Reads numbers and amounts from raw bytes, folds and compares texts, orders names and cuts a text
 * into lines. CeleCislo refuses whatever is not one complete 32-bit number, while CitajSumu takes
 * the digits it finds and clamps. Letters and digits are told by ASCII ranges, independent of any
 * locale; only PorovnajNazvy consults one, after folding with MaleAscii. Both Riadky constructors
 * fill the list through Rozdel, whose views point into the text.
 */
#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <locale>

namespace mirvano {

// An empty `hladany` is found at once and gives 1, even in an empty text.
std::size_t Pos(std::string_view hladany, std::string_view text) {
  const auto p = text.find(hladany);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::optional<std::int32_t> CeleCislo(std::string_view text) {
  std::size_t i = 0;
  bool zaporne = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    zaporne = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t hodnota = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    hodnota = hodnota * 10 + (c - '0');
    // Checked at each digit, so a long text cannot overflow the 64-bit value. The bound is one
    // above the maximum to let the digits of -2147483648 through; the sign is applied only below,
    // where +2147483648 is refused.
    if (hodnota > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (zaporne) hodnota = -hodnota;
  if (hodnota > std::numeric_limits<std::int32_t>::max() ||
      hodnota < std::numeric_limits<std::int32_t>::min())
    return std::nullopt;
  return static_cast<std::int32_t>(hodnota);
}

bool JeCeleCislo(std::string_view text) { return CeleCislo(text).has_value(); }

// The limit is compared before adding, since signed overflow is undefined; `kMax - b` and `kMin -
// b` cannot overflow for the sign of `b` tested.
std::int64_t SucetBezPretecenia(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

std::int64_t CitajSumu(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool zaporne = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    zaporne = text[i] == '-';
    ++i;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t hodnota = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int cislica = text[i] - '0';
    // With 922337203685477580 read so far, a 7 still fits and gives exactly kMax, while an 8
    // clamps to it; further digits then leave it there.
    hodnota = hodnota > (kMax - cislica) / 10 ? kMax : hodnota * 10 + cislica;
  }
  // The lowest result is -kMax, so the negation cannot overflow.
  return zaporne ? -hodnota : hodnota;
}

std::size_t PrvyRozdiel(std::string_view text, std::string_view vzor) {
  const std::size_t n = std::min(text.size(), vzor.size());
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] != vzor[i]) return i + 1;
  // One text is the start of the other here: "abc" against "ab" gives 3.
  return text.size() == vzor.size() ? 0 : n + 1;
}

bool LenCislice(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string MaleAscii(std::string_view text) {
  std::string vysledok(text);
  for (char& c : vysledok)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return vysledok;
}

std::string VelkeAscii(std::string_view text) {
  std::string vysledok(text);
  for (char& c : vysledok)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return vysledok;
}

namespace {

// Built once, at first use. An environment that names an unknown locale makes the constructor
// throw; the classic locale then serves.
const std::locale& LokalitaPouzivatela() {
  static const std::locale lokalita = [] {
    try {
      return std::locale("");
    } catch (const std::exception&) {
      return std::locale::classic();
    }
  }();
  return lokalita;
}

}  // namespace

int PorovnajNazvy(std::string_view a, std::string_view b) {
  const std::string ma = MaleAscii(a);
  const std::string mb = MaleAscii(b);
  const auto& kolacia = std::use_facet<std::collate<char>>(LokalitaPouzivatela());
  int r = kolacia.compare(ma.data(), ma.data() + ma.size(), mb.data(), mb.data() + mb.size());
  if (r != 0) return r < 0 ? -1 : 1;
  // The collation may hold different names equal, so bytes decide: first folded, then as given.
  // Only identical names give 0.
  r = ma.compare(mb);
  if (r != 0) return r < 0 ? -1 : 1;
  r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The split must run on the member, not the parameter, as the views point into its buffer.
Riadky::Riadky(std::string obsah) : obsah_(std::move(obsah)) { Rozdel(obsah_); }

Riadky::Riadky(Pohlad, std::string_view bajty) { Rozdel(bajty); }

void Riadky::Rozdel(std::string_view text) {
  text_ = text;
  const char* const data = text.data();
  const std::size_t n = text.size();
  // Room for as many lines as the first 64 KB promise, so that a long file's
  // list is not copied over and over as it grows.
  const std::string_view vzorka = text.substr(0, 1 << 16);
  const auto vzoriek = static_cast<std::size_t>(std::count(vzorka.begin(), vzorka.end(), '\n'));
  // The extra `vzoriek` covers the remainder that the division drops: 200000 bytes with 1000 LFs
  // in the sample reserve 3 * 1000 + 1000 + 1 = 4001. The test for an empty sample prevents a
  // division by zero.
  if (!vzorka.empty()) riadky_.reserve(vzoriek * (n / vzorka.size()) + vzoriek + 1);
  std::size_t zaciatok = 0;
  while (zaciatok < n) {
    // The next LF bounds the line; a CR before it ends the line earlier.
    const void* lf = std::memchr(data + zaciatok, '\n', n - zaciatok);
    const std::size_t koniec = lf ? static_cast<const char*>(lf) - data : n;
    const void* cr = std::memchr(data + zaciatok, '\r', koniec - zaciatok);
    if (cr) {
      const std::size_t pozicia = static_cast<const char*>(cr) - data;
      riadky_.emplace_back(data + zaciatok, pozicia - zaciatok);
      // In "a\r\nb" the CR at 1 touches the LF at 2, so both are skipped and the next line starts
      // at 3. A lone CR skips only itself.
      zaciatok = (lf && pozicia + 1 == koniec) ? koniec + 1 : pozicia + 1;
      continue;
    }
    riadky_.emplace_back(data + zaciatok, koniec - zaciatok);
    zaciatok = koniec + 1;
  }
}

}  // namespace mirvano
