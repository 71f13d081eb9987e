// Converts a UTF-8 text file into the Windows-1250 code page with CR LF line
// ends, for the plain-text files that the program ships (release.nfo).
// A character that Windows-1250 lacks stops the build.
//
//   mirvano_prevod_1250 VSTUP VYSTUP
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Unicode code points of the bytes 0x80 to 0xFF; 0 where the byte is unused.
constexpr std::array<std::uint16_t, 128> kHornaPolovica = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  //
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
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

std::optional<char> Bajt1250(char32_t znak) {
  if (znak < 0x80) return static_cast<char>(znak);
  for (std::size_t i = 0; i < kHornaPolovica.size(); ++i)
    if (kHornaPolovica[i] != 0 && kHornaPolovica[i] == znak) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 character at `i` and moves past it; nullopt when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> DalsiZnak(std::string_view text, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char prvy = b(i);
  int dlzka = 0;
  char32_t znak = 0;
  if (prvy < 0x80) {
    ++i;
    return prvy;
  }
  if (prvy >= 0xC2 && prvy <= 0xDF) {
    dlzka = 2;
    znak = prvy & 0x1F;
  } else if (prvy >= 0xE0 && prvy <= 0xEF) {
    dlzka = 3;
    znak = prvy & 0x0F;
  } else if (prvy >= 0xF0 && prvy <= 0xF4) {
    dlzka = 4;
    znak = prvy & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + dlzka > text.size()) return std::nullopt;
  for (int k = 1; k < dlzka; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return std::nullopt;
    znak = (znak << 6) | (b(i + k) & 0x3F);
  }
  const char32_t najmensi = dlzka == 2 ? 0x80 : dlzka == 3 ? 0x800 : 0x10000;
  if (znak < najmensi || znak > 0x10FFFF || (znak >= 0xD800 && znak <= 0xDFFF)) return std::nullopt;
  i += dlzka;
  return znak;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::cerr << "Použitie: mirvano_prevod_1250 VSTUP VYSTUP\n";
    return 2;
  }
  std::ifstream vstup(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(vstup)), std::istreambuf_iterator<char>());
  if (!vstup.good() && !vstup.eof()) {
    std::cerr << "mirvano_prevod_1250: " << argv[1] << " sa nedá prečítať\n";
    return 1;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

  std::string vysledok;
  int riadok = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') {
      vysledok += "\r\n";
      ++i;
      ++riadok;
      continue;
    }
    const std::optional<char32_t> znak = DalsiZnak(text, i);
    const std::optional<char> bajt = znak ? Bajt1250(*znak) : std::nullopt;
    if (!bajt) {
      std::cerr << argv[1] << ':' << riadok << ": "
                << (znak ? "znak, ktorý kódová stránka Windows-1250 nemá\n"
                         : "neplatný zápis v UTF-8\n");
      return 1;
    }
    vysledok += *bajt;
  }

  const fs::path ciel = argv[2];
  fs::path docasny = ciel;
  docasny += ".novy";
  {
    std::ofstream vystup(docasny, std::ios::binary | std::ios::trunc);
    vystup.write(vysledok.data(), static_cast<std::streamsize>(vysledok.size()));
    if (!vystup.flush()) {
      std::cerr << "mirvano_prevod_1250: " << docasny.string() << " sa nedá zapísať\n";
      return 1;
    }
  }
  std::error_code kod;
  fs::rename(docasny, ciel, kod);
  if (kod) {
    std::cerr << "mirvano_prevod_1250: " << ciel.string() << ": " << kod.message() << '\n';
    fs::remove(docasny, kod);
    return 1;
  }
  return 0;
}
