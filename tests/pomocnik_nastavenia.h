// Shared pieces of the settings store tests: temporary folders, whole-file
// bytes, and settings databases made with the store itself.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "nastavenia.h"
#include "spustenie.h"

namespace mirvano {

namespace fs = std::filesystem;

// For readable failures of comparisons of settings records.
void PrintTo(const Nastavenia& n, std::ostream* os);

namespace test {

// A fresh folder under the system's temporary folder, removed with all it holds.
class DocasnyPriecinok {
 public:
  DocasnyPriecinok();
  ~DocasnyPriecinok();
  DocasnyPriecinok(const DocasnyPriecinok&) = delete;
  DocasnyPriecinok& operator=(const DocasnyPriecinok&) = delete;
  const fs::path& Cesta() const { return cesta_; }

 private:
  fs::path cesta_;
};

// The files that the build puts beside the executables.
fs::path Sablona();
fs::path Info();

// A whole file's bytes; empty when it cannot be read.
std::string Bajty(const fs::path& cesta);
void Zapis(const fs::path& cesta, std::string_view obsah);

// The settings row of the template.
Nastavenia SablonoveNastavenia();

// Makes a settings database of version `verzia` holding `n`.
void VytvorDatabazu(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                    const std::string& heslo = HesloDatabazy());

// Reads the version and the settings of a database with the build's password.
std::string VerziaSuboru(const fs::path& cesta);
Nastavenia NastaveniaSuboru(const fs::path& cesta);

}  // namespace test
}  // namespace mirvano
