// The kept log of runs: every line of every run's log, with the local date
// and time in front, appended to one file in the user's data folder, which
// the window and mirvano-cli share. The file never grows without bound: a
// run that finds it at its limit first puts it aside (mirvano.log.1, the
// one before as mirvano.log.2, ...) and begins a new one; the oldest kept
// goes. A run's lines stay together in one file: a run never puts aside
// what it wrote itself, so however much one run writes, the runs before it
// stay kept. The files hold account numbers, folders and sums: their owner
// alone may read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/vysledok.h"

namespace mirvano {

namespace fs = std::filesystem;

// The program's name as the user's data folder carries it.
inline constexpr std::string_view kNazovAplikacie = "Mirvano";
inline constexpr std::string_view kNazovDennika = "mirvano.log";
// A run that finds the log file this large puts it aside first.
inline constexpr std::uintmax_t kLimitDennika = 1024 * 1024;
// How many files put aside are kept.
inline constexpr int kStarychDennikov = 3;

// The user's data folder of the program, the folder that Qt names
// QStandardPaths::AppDataLocation for the application "Mirvano": on Linux
// $XDG_DATA_HOME/Mirvano or ~/.local/share/Mirvano, on Windows
// %APPDATA%\Mirvano. Empty when the system names no such folder.
fs::path PriecinokDatProgramu();
// The log file in a data folder.
fs::path SuborDennika(const fs::path& priecinokDat);
// The i-th file put aside (1 the newest): "mirvano.log.1".
fs::path StaryDennik(const fs::path& subor, int poradie);

// The local date and time as a line of the log file begins: "2026-12-16 14:03:05".
std::string CasDennika();

// Takes every access of others away from the log file `subor` and the files
// put aside beside it (ZuzNaVlastnika), those that exist; what cannot be
// narrowed (another user's file) is left as it is. For the start of a
// program that writes the log.
void ZuzPristupKDenniku(const fs::path& subor, int starych = kStarychDennikov);

// Appends the lines of one run to a log file, made with its folder when
// missing, readable and writable by its owner alone (ZalozSukromnySubor).
// Not for use from two threads at once.
class DennikBehov {
 public:
  explicit DennikBehov(fs::path subor, std::uintmax_t limit = kLimitDennika,
                       int starych = kStarychDennikov);
  ~DennikBehov();
  DennikBehov(const DennikBehov&) = delete;
  DennikBehov& operator=(const DennikBehov&) = delete;

  // Appends `riadok` with CasDennika() in front and a line end. The first
  // line of this writer first puts the file aside when it holds `limit`
  // bytes or more; later lines never do. The line is in the file when this
  // answers. Fails, with the reason, when the folder or the file cannot be
  // made or written, or an existing file stays open to others (then
  // nothing is written into it); the next line tries again.
  Vysledok<void> Zapis(std::string_view riadok);
  const fs::path& Subor() const { return subor_; }

 private:
  Vysledok<void> Otvor();
  void Zavri();
  // Puts the file aside and drops the oldest kept one.
  void Otoc();

  fs::path subor_;
  std::uintmax_t limit_;
  int starych_;
  std::ofstream f_;
  // The file was looked at before the first line: put aside or not.
  bool posudeny_ = false;
};

}  // namespace mirvano
