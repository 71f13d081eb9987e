// Makes the settings template default.dat at build time: an encrypted
// database with the build's password, carrying the program version and the
// initial row of settings.
//
//   mirvano_vytvor_sablonu CESTA
#include <filesystem>
#include <iostream>
#include <system_error>

#include "settings/databaza.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace mirvano;
  if (argc != 2) {
    std::cerr << "Použitie: mirvano_vytvor_sablonu CESTA\n";
    return 2;
  }
  if (Databaza::VerziaSifrovania().empty()) {
    std::cerr << "mirvano_vytvor_sablonu: knižnica SQLite nešifruje (treba SQLCipher)\n";
    return 1;
  }
  const std::string verzia = VerziaProgramu();
  if (verzia == kNezistena) {
    std::cerr << "mirvano_vytvor_sablonu: verzia programu nemá tvar štyroch čísel s bodkami\n";
    return 1;
  }

  // Made beside the target and renamed into place, so an interrupted build
  // never leaves half a template behind.
  const fs::path ciel = argv[1];
  fs::path docasny = ciel;
  docasny += ".novy";
  std::error_code kod;
  fs::remove(docasny, kod);
  if (!VytvorDatabazuNastaveni(docasny, HesloDatabazy(), verzia)) {
    std::cerr << "mirvano_vytvor_sablonu: šablónu " << docasny.string()
              << " sa nepodarilo vytvoriť\n";
    return 1;
  }
  fs::rename(docasny, ciel, kod);
  if (kod) {
    std::cerr << "mirvano_vytvor_sablonu: " << ciel.string() << ": " << kod.message() << '\n';
    fs::remove(docasny, kod);
    return 1;
  }
  return 0;
}
