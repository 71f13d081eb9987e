/*
 * Appends time-stamped lines to a log file that is opened by the first write and then stays open.
 * Zapis calls Otvor whenever the stream is closed, and Otvor may call Otoc, but only at its first
 * look at the file's size. A failed write closes the stream, which sends the next line through
 * Otvor again.
 */
#include "common/dennik.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "common/subory.h"

namespace mirvano {

namespace {

// A text file of the system's own kind, for the system's own text editor.
#ifdef _WIN32
constexpr std::string_view kKoniecRiadku = "\r\n";
#else
constexpr std::string_view kKoniecRiadku = "\n";
#endif

}  // namespace

fs::path PriecinokDatProgramu() {
  const fs::path zaklad = PlatformaPriecinokDatUzivatela();
  // Without this check an empty base would give the relative path "Mirvano", in whatever folder is
  // current.
  return zaklad.empty() ? fs::path() : zaklad / kNazovAplikacie;
}

fs::path SuborDennika(const fs::path& priecinokDat) { return priecinokDat / kNazovDennika; }

fs::path StaryDennik(const fs::path& subor, int poradie) {
  fs::path stary = subor;
  stary += ".";
  stary += std::to_string(poradie);
  return stary;
}

std::string CasDennika() {
  const std::time_t teraz = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm miestny{};
#ifdef _WIN32
  localtime_s(&miestny, &teraz);
#else
  localtime_r(&teraz, &miestny);
#endif
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &miestny);
  return text;
}

void ZuzPristupKDenniku(const fs::path& subor, int starych) {
  ZuzNaVlastnika(subor);
  for (int i = 1; i <= starych; ++i) ZuzNaVlastnika(StaryDennik(subor, i));
}

DennikBehov::DennikBehov(fs::path subor, std::uintmax_t limit, int starych)
    : subor_(std::move(subor)), limit_(limit), starych_(starych) {}

DennikBehov::~DennikBehov() { Zavri(); }

Vysledok<void> DennikBehov::Otvor() {
  std::error_code kod;
  fs::create_directories(subor_.parent_path(), kod);
  if (kod) return Chyba{PopisChyby(kod)};
  // Between runs only: the run's own lines stay together.
  if (!posudeny_) {
    // Set before the size is known, so a reopening after a failed write never rotates. A missing
    // file gives an error in `kod` and is not rotated either.
    posudeny_ = true;
    const std::uintmax_t velkost = fs::file_size(subor_, kod);
    if (!kod && velkost >= limit_) Otoc();
  }
  // Has to precede the open, which would itself create a missing file with default permissions.
  if (Vysledok<void> v = ZalozSukromnySubor(subor_); !v) return v;
  f_.open(subor_, std::ios::binary | std::ios::app);
  if (!f_) {
    f_.clear();
    return Chyba{"súbor sa nedá otvoriť na zápis"};
  }
  return {};
}

void DennikBehov::Zavri() {
  if (f_.is_open()) f_.close();
  f_.clear();
}

void DennikBehov::Otoc() {
  Zavri();
  // Another program may have put it aside meanwhile; then nothing is missed.
  std::error_code kod;
  // Oldest first, so that no rename lands on a file still to be moved: with 3 kept, .3 goes, .2
  // becomes .3, .1 becomes .2 and the log becomes .1.
  fs::remove(StaryDennik(subor_, starych_), kod);
  for (int i = starych_ - 1; i >= 1; --i)
    fs::rename(StaryDennik(subor_, i), StaryDennik(subor_, i + 1), kod);
  if (starych_ >= 1)
    fs::rename(subor_, StaryDennik(subor_, 1), kod);
  else
    fs::remove(subor_, kod);
}

Vysledok<void> DennikBehov::Zapis(std::string_view riadok) {
  std::string zaznam = CasDennika();
  zaznam += "  ";
  zaznam += riadok;
  zaznam += kKoniecRiadku;
  if (!f_.is_open())
    if (Vysledok<void> v = Otvor(); !v) return v;
  f_.write(zaznam.data(), static_cast<std::streamsize>(zaznam.size()));
  // Without the flush a full disk could go unnoticed until a later line.
  f_.flush();
  if (!f_) {
    Zavri();
    return Chyba{"zápis do súboru zlyhal (disk je možno plný)"};
  }
  return {};
}

}  // namespace mirvano
