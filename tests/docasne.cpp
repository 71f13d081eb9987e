/*
 * Gives tests a scratch folder, whole-file reading and writing, and guards that change a file's
 * write access or the process's umask. The guards act in their constructors and undo in their
 * destructors, so scope decides the order. A LenNaCitanie must end before the folder that holds
 * its file, since an immutable file cannot be removed.
 */
#include "docasne.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <fstream>
#include <iterator>
#include <random>

namespace mirvano::test {

DocasnyPriecinok::DocasnyPriecinok() {
  std::random_device nahoda;
  // False means the folder already exists, so two new numbers are drawn; other failures throw
  // instead of looping.
  do {
    cesta_ = fs::temp_directory_path() /
             ("mirvano-test-" + std::to_string(nahoda()) + "-" + std::to_string(nahoda()));
  } while (!fs::create_directory(cesta_));
}

fs::path DocasnyPriecinok::operator/(const std::string& nazov) const {
  return cesta_ / fs::path(std::u8string(nazov.begin(), nazov.end()));
}

DocasnyPriecinok::~DocasnyPriecinok() {
  std::error_code ignoruj;
  // Without the owner's access, which a test may have removed, the folder could not be emptied.
  fs::permissions(cesta_, fs::perms::owner_all, fs::perm_options::add, ignoruj);
  fs::remove_all(cesta_, ignoruj);
}

namespace {

// Sets or clears the immutable flag of a file; false where that cannot be done.
bool NastavNemenny([[maybe_unused]] const fs::path& subor, [[maybe_unused]] bool nemenny) {
#ifdef __linux__
  // Reading is enough for the flag calls, and an immutable file could not be opened for writing to
  // clear it.
  const int fd = ::open(subor.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int priznaky = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &priznaky) == 0;
  priznaky = nemenny ? (priznaky | FS_IMMUTABLE_FL) : (priznaky & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &priznaky) == 0;
  ::close(fd);
  return ok;
#else
  return false;
#endif
}

}  // namespace

Umask::Umask([[maybe_unused]] unsigned maska) {
#ifndef _WIN32
  predtym_ = ::umask(static_cast<mode_t>(maska));
#endif
}

Umask::~Umask() {
#ifndef _WIN32
  ::umask(static_cast<mode_t>(predtym_));
#endif
}

unsigned Prava(const fs::path& cesta) {
  // The mask drops the set-ID and sticky bits: 04755 gives 0755.
  return static_cast<unsigned>(fs::status(cesta).permissions() & fs::perms::all);
}

void NastavPrava(const fs::path& cesta, unsigned prava) {
  fs::permissions(cesta, static_cast<fs::perms>(prava), fs::perm_options::replace);
}

LenNaCitanie::LenNaCitanie(fs::path subor) : subor_(std::move(subor)) {
  std::error_code ignoruj;
  fs::permissions(subor_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ignoruj);
  // Needed where the mode does not stop this process.
  if (!Funguje()) nemenny_ = NastavNemenny(subor_, true);
}

LenNaCitanie::~LenNaCitanie() {
  // The flag goes first: an immutable file refuses a change of mode.
  if (nemenny_) NastavNemenny(subor_, false);
  std::error_code ignoruj;
  fs::permissions(subor_, fs::perms::owner_write, fs::perm_options::add, ignoruj);
}

bool LenNaCitanie::Funguje() const {
#ifdef _WIN32
  // The read-only attribute holds for every user.
  return !std::ofstream(subor_, std::ios::binary | std::ios::app);
#else
  // Neither creates nor truncates, so the probe leaves the file's bytes alone.
  const int fd = ::open(subor_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  return false;
#endif
}

void ZapisSubor(const fs::path& cesta, std::string_view obsah) {
  std::ofstream subor(cesta, std::ios::binary | std::ios::trunc);
  subor.write(obsah.data(), static_cast<std::streamsize>(obsah.size()));
}

std::string CitajSubor(const fs::path& cesta) {
  std::ifstream subor(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(subor), std::istreambuf_iterator<char>());
}

}  // namespace mirvano::test
