// The POSIX side of the file work (Linux and the like).
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/subory.h"

namespace mirvano {

namespace {

// Opens `cesta` with `priznaky` and flushes it to the disk.
bool Fsync(const fs::path& cesta, int priznaky, std::error_code& chyba) {
  const int fd = ::open(cesta.c_str(), priznaky | O_CLOEXEC);
  if (fd < 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  const int vysledok = ::fsync(fd);
  const int kodChyby = errno;
  ::close(fd);
  if (vysledok != 0) {
    chyba.assign(kodChyby, std::generic_category());
    return false;
  }
  return true;
}

}  // namespace

bool PlatformaSynchronizuj(const fs::path& cesta, std::error_code& chyba) {
  return Fsync(cesta, O_RDONLY, chyba);
}

bool PlatformaSynchronizujVsetky(const std::vector<fs::path>& subory, std::error_code& chyba) {
#if defined(__linux__)
  // Many files: one flush of the file system that holds them all, instead of
  // one per file. A few are flushed each on its own, which leaves the other
  // programs' unwritten data on that file system alone.
  constexpr std::size_t kMalo = 4;
  if (subory.size() > kMalo) {
    const int fd = ::open(subory.front().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      const int vysledok = ::syncfs(fd);
      ::close(fd);
      if (vysledok == 0) return true;
    }
  }
#endif
  for (const fs::path& subor : subory)
    if (!PlatformaSynchronizuj(subor, chyba)) return false;
  return true;
}

bool PlatformaSynchronizujPriecinok(const fs::path& priecinok, std::error_code& chyba) {
  return Fsync(priecinok, O_RDONLY | O_DIRECTORY, chyba);
}

bool PlatformaMapuj(const fs::path& cesta, const char*& data, std::size_t& velkost,
                    std::intptr_t& handle, bool& mozeCitat, std::error_code& chyba) {
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  struct stat stav {};
  if (::fstat(fd, &stav) != 0 || !S_ISREG(stav.st_mode)) {
    // No regular file: nothing to map; reading tells the rest.
    ::close(fd);
    mozeCitat = true;
    chyba = std::make_error_code(std::errc::not_supported);
    return false;
  }
  if (stav.st_size == 0) {
    ::close(fd);
    return true;
  }
  const auto dlzka = static_cast<std::size_t>(stav.st_size);
  int priznaky = MAP_PRIVATE;
#if defined(MAP_POPULATE)
  priznaky |= MAP_POPULATE;  // read in at once: every byte is read, front to back
#endif
  void* mapa = ::mmap(nullptr, dlzka, PROT_READ, priznaky, fd, 0);
  const int kodChyby = errno;
  ::close(fd);
  if (mapa == MAP_FAILED) {
    chyba.assign(kodChyby, std::generic_category());
    mozeCitat = kodChyby != ENOMEM;
    return false;
  }
  ::madvise(mapa, dlzka, MADV_SEQUENTIAL);
  data = static_cast<const char*>(mapa);
  velkost = dlzka;
  handle = 0;
  return true;
}

void PlatformaOdmapuj(std::intptr_t handle, const char* data, std::size_t velkost) {
  if (handle != -1 && data != nullptr) ::munmap(const_cast<char*>(data), velkost);
}

std::intptr_t PlatformaZamkni(const fs::path& cesta, std::error_code& chyba) {
  int fd = ::open(cesta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    chyba.assign(errno, std::generic_category());
    return -1;
  }
  // A lock of the open file itself: a second open, even in this process, is
  // refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int kodChyby = errno;
    ::close(fd);
    if (kodChyby == EWOULDBLOCK)
      chyba = std::make_error_code(std::errc::resource_unavailable_try_again);
    else
      chyba.assign(kodChyby, std::generic_category());
    return -1;
  }
  return fd;
}

void PlatformaOdomkni(std::intptr_t handle) {
  if (handle < 0) return;
  ::flock(static_cast<int>(handle), LOCK_UN);
  ::close(static_cast<int>(handle));
}

bool PlatformaIdentita(const fs::path& cesta, IdentitaSuboru& identita, std::error_code& chyba) {
  struct stat udaje {};
  if (::stat(cesta.c_str(), &udaje) != 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  identita.Zariadenie = static_cast<std::uint64_t>(udaje.st_dev);
  identita.Cislo = static_cast<std::uint64_t>(udaje.st_ino);
  identita.Velkost = static_cast<std::uint64_t>(udaje.st_size);
#if defined(__APPLE__)
  const struct timespec& zmena = udaje.st_mtimespec;
#else
  const struct timespec& zmena = udaje.st_mtim;
#endif
  identita.Zmena = static_cast<std::int64_t>(zmena.tv_sec) * 1000000000 + zmena.tv_nsec;
  return true;
}

int PlatformaOtvorZatvoreneStandardne() {
  int zatvorene = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    zatvorene |= 1 << fd;
    // The lowest free descriptor is this one.
    const int nulove = ::open("/dev/null", O_RDWR);
    if (nulove >= 0 && nulove != fd) {
      ::dup2(nulove, fd);
      ::close(nulove);
    }
  }
  return zatvorene;
}

bool PlatformaChybovyVystupJeTerminal() { return ::isatty(STDERR_FILENO) == 1; }

fs::path PlatformaPriecinokProgramu() {
  std::error_code chyba;
  const fs::path program = fs::read_symlink("/proc/self/exe", chyba);
  return chyba ? fs::path() : program.parent_path();
}

fs::path PlatformaPriecinokDatUzivatela() {
#ifndef __APPLE__
  // As the XDG base directories and Qt take it: a relative path is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg);
#endif
  fs::path domov;
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    domov = home;
  } else if (const passwd* pouzivatel = ::getpwuid(::getuid()); pouzivatel && pouzivatel->pw_dir) {
    domov = pouzivatel->pw_dir;
  } else {
    return {};
  }
#ifdef __APPLE__
  return domov / "Library" / "Application Support";
#else
  return domov / ".local" / "share";
#endif
}

void PlatformaPodrzUvolnenuPamat() {
#if defined(__GLIBC__)
  // Blocks up to 64 MB come from the heap, and the heap gives back only what
  // stands free above 128 MB: a file's buffers are then reused by the next
  // file instead of being unmapped and faulted in anew. One heap for all
  // threads: what one frees, another reuses.
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

void PlatformaVratUvolnenuPamat() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

bool PlatformaPremenujBezNahradenia(const fs::path& zdroj, const fs::path& ciel,
                                    std::error_code& chyba) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, zdroj.c_str(), AT_FDCWD, ciel.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
#endif
  // A hard link fails when the target exists; then the old name goes.
  if (::link(zdroj.c_str(), ciel.c_str()) != 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  if (::unlink(zdroj.c_str()) != 0) {
    chyba.assign(errno, std::generic_category());
    ::unlink(ciel.c_str());
    return false;
  }
  return true;
}

bool PlatformaVytvorSukromny(const fs::path& cesta, std::error_code& chyba) {
  const int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  // The umask may have taken the owner's own bits as well.
  const int vysledok = ::fchmod(fd, S_IRUSR | S_IWUSR);
  const int kodChyby = errno;
  ::close(fd);
  if (vysledok != 0) {
    ::unlink(cesta.c_str());
    chyba.assign(kodChyby, std::generic_category());
    return false;
  }
  return true;
}

bool PlatformaZuzNaVlastnika(const fs::path& cesta, std::error_code& chyba) {
  struct stat udaje {};
  if (::stat(cesta.c_str(), &udaje) != 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  if ((udaje.st_mode & (S_IRWXG | S_IRWXO)) == 0) return true;
  if (::chmod(cesta.c_str(), udaje.st_mode & S_IRWXU) != 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  return true;
}

}  // namespace mirvano
