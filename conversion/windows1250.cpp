#include "conversion/windows1250.h"

#include <array>
#include <cstdint>
#include <optional>

#ifndef _WIN32
#include <iconv.h>
#endif

namespace mirvano {

namespace {

// The characters of the bytes 128 to 255; 0 where the code page has none.
constexpr std::array<char32_t, 128> kHornaPolovica = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  //
};

// Close letters for characters of Western and Nordic names and of typography
// that the code page lacks.
struct Nahrada {
  char32_t znak;
  std::string_view text;
};
constexpr Nahrada kNahrady[] = {
    {0x00C0, "A"},  {0x00C3, "A"},   {0x00C5, "A"},   {0x00C6, "AE"}, {0x00C8, "E"}, {0x00CA, "E"},
    {0x00CC, "I"},  {0x00CF, "I"},   {0x00D1, "N"},   {0x00D2, "O"},  {0x00D5, "O"}, {0x00D8, "O"},
    {0x00D9, "U"},  {0x00DB, "U"},   {0x00E0, "a"},   {0x00E3, "a"},  {0x00E5, "a"}, {0x00E6, "ae"},
    {0x00E8, "e"},  {0x00EA, "e"},   {0x00EC, "i"},   {0x00EF, "i"},  {0x00F1, "n"}, {0x00F2, "o"},
    {0x00F5, "o"},  {0x00F8, "o"},   {0x00F9, "u"},   {0x00FB, "u"},  {0x00FF, "y"}, {0x0152, "OE"},
    {0x0153, "oe"}, {0x0178, "Y"},   {0x011E, "G"},   {0x011F, "g"},  {0x0130, "I"}, {0x0131, "i"},
    {0x0100, "A"},  {0x0101, "a"},   {0x0112, "E"},   {0x0113, "e"},  {0x012A, "I"}, {0x012B, "i"},
    {0x016A, "U"},  {0x016B, "u"},   {0x00DE, "Th"},  {0x00FE, "th"}, {0x00D0, "D"}, {0x00F0, "d"},
    {0x2032, "'"},  {0x2033, "\""},  {0x2010, "-"},   {0x2011, "-"},  {0x2212, "-"}, {0x00BF, "?"},
    {0x00A1, "!"},  {0x00A3, "GBP"}, {0x00A5, "JPY"}, {0x2009, " "},  {0x202F, " "}, {0x2007, " "},
};

#ifndef _WIN32
// The byte of one UTF-8 character by the system's iconv; nothing when the
// code page lacks it.
class Iconv {
 public:
  Iconv() : cd_(iconv_open("WINDOWS-1250", "UTF-8")) {}
  ~Iconv() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  std::optional<unsigned char> Bajt(std::string_view znak) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string vstup(znak);
    char* vstupPtr = vstup.data();
    std::size_t vstupZostatok = vstup.size();
    char vystup[8];
    char* vystupPtr = vystup;
    std::size_t vystupZostatok = sizeof vystup;
    if (iconv(cd_, &vstupPtr, &vstupZostatok, &vystupPtr, &vystupZostatok) ==
            static_cast<std::size_t>(-1) ||
        vystupPtr - vystup != 1)
      return std::nullopt;
    return static_cast<unsigned char>(vystup[0]);
  }

 private:
  iconv_t cd_;
};
#endif

std::string_view BlizkyZnak(char32_t znak) {
  for (const Nahrada& n : kNahrady)
    if (n.znak == znak) return n.text;
  return "?";
}

void PridajUtf8(std::string& text, char32_t znak) {
  if (znak < 0x80) {
    text += static_cast<char>(znak);
  } else if (znak < 0x800) {
    text += static_cast<char>(0xC0 | (znak >> 6));
    text += static_cast<char>(0x80 | (znak & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (znak >> 12));
    text += static_cast<char>(0x80 | ((znak >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (znak & 0x3F));
  }
}

}  // namespace

std::optional<char32_t> DalsiZnakUtf8(std::string_view text, std::size_t& i) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t dlzka = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
  if (dlzka == 0 || i + dlzka > text.size()) {
    ++i;
    return std::nullopt;
  }
  char32_t znak = dlzka == 1 ? b : b & (0x7F >> dlzka);
  for (std::size_t k = 1; k < dlzka; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    znak = (znak << 6) | (d & 0x3F);
  }
  const char32_t najmensi[] = {0, 0, 0x80, 0x800, 0x10000};
  if (znak < najmensi[dlzka] || znak > 0x10FFFF || (znak >= 0xD800 && znak <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += dlzka;
  return znak;
}

std::optional<unsigned char> BajtWindows1250(char32_t znak) {
  if (znak < 0x80) return static_cast<unsigned char>(znak);
  for (std::size_t i = 0; i < kHornaPolovica.size(); ++i)
    if (kHornaPolovica[i] == znak && znak != 0) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string Utf8NaWindows1250(std::string_view utf8) {
#ifndef _WIN32
  Iconv iconv;
#endif
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t od = i;
    const std::optional<char32_t> znak = DalsiZnakUtf8(utf8, i);
    if (!znak) {
      text += '?';
      continue;
    }
#ifndef _WIN32
    std::optional<unsigned char> bajt = iconv.Bajt(utf8.substr(od, i - od));
    if (!bajt) bajt = BajtWindows1250(*znak);
#else
    (void)od;
    const std::optional<unsigned char> bajt = BajtWindows1250(*znak);
#endif
    if (bajt)
      text += static_cast<char>(*bajt);
    else
      text += BlizkyZnak(*znak);
  }
  return text;
}

std::string Windows1250NaUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const char32_t znak = b < 0x80 ? b : kHornaPolovica[b - 0x80u];
    PridajUtf8(utf8, znak == 0 ? U'?' : znak);
  }
  return utf8;
}

}  // namespace mirvano
