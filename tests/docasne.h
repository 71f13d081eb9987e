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

// Makes a file read-only for its own life, also for a superuser, whom file
// permissions do not stop (the file is then made immutable where the file
// system allows it). Funguje() tells whether the file now refuses writing.
class LenNaCitanie {
 public:
  explicit LenNaCitanie(fs::path subor);
  ~LenNaCitanie();
  LenNaCitanie(const LenNaCitanie&) = delete;
  LenNaCitanie& operator=(const LenNaCitanie&) = delete;
  bool Funguje() const;

 private:
  fs::path subor_;
  bool nemenny_ = false;
};

// The process's umask set to `maska` for the guard's life (POSIX systems;
// nothing on Windows).
class Umask {
 public:
  explicit Umask(unsigned maska);
  ~Umask();
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  unsigned predtym_ = 0;
};

// The mode bits of a file (owner, group and others: 0600), links followed.
unsigned Prava(const fs::path& cesta);
// Sets them.
void NastavPrava(const fs::path& cesta, unsigned prava);

void ZapisSubor(const fs::path& cesta, std::string_view obsah);
// A whole file's bytes; empty when it cannot be read.
std::string CitajSubor(const fs::path& cesta);

}  // namespace mirvano::test
