// Temporary folders and whole-file bytes for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mirvano::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class DocasnyPriecinok {
 public:
  DocasnyPriecinok();
  ~DocasnyPriecinok();
  DocasnyPriecinok(const DocasnyPriecinok&) = delete;
  DocasnyPriecinok& operator=(const DocasnyPriecinok&) = delete;
  const fs::path& cesta() const { return cesta_; }
  // A path inside the folder; `nazov` is UTF-8.
  fs::path operator/(const std::string& nazov) const;

 private:
  fs::path cesta_;
};

void ZapisSubor(const fs::path& cesta, std::string_view obsah);
// A whole file's bytes; empty when it cannot be read.
std::string CitajSubor(const fs::path& cesta);

}  // namespace mirvano::test
