// Converts a UTF-8 text file into the Windows-1250 code page with CR LF line
// ends, for the plain-text files that the program ships (release.nfo).
// A character that Windows-1250 lacks stops the build.
//
//   mirvano_prevod_1250 VSTUP VYSTUP
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "conversion/windows1250.h"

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
    const std::optional<char32_t> znak = mirvano::DalsiZnakUtf8(text, i);
    const std::optional<unsigned char> bajt = znak ? mirvano::BajtWindows1250(*znak) : std::nullopt;
    if (!bajt) {
      std::cerr << argv[1] << ':' << riadok << ": "
                << (znak ? "znak, ktorý kódová stránka Windows-1250 nemá\n"
                         : "neplatný zápis v UTF-8\n");
      return 1;
    }
    vysledok += static_cast<char>(*bajt);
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
