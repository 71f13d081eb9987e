// The POSIX side of the file work (Linux and the like).
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "subory.h"

namespace mirvano {

// Opens the path for reading, which is enough for fsync on Linux and also works for a directory.
bool PlatformaSynchronizuj(const fs::path& cesta, std::error_code& chyba) {
  const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    chyba.assign(errno, std::generic_category());
    return false;
  }
  const int vysledok = ::fsync(fd);
  // Kept before close, which may overwrite errno.
  const int kodChyby = errno;
  ::close(fd);
  if (vysledok != 0) {
    chyba.assign(kodChyby, std::generic_category());
    return false;
  }
  return true;
}

fs::path PlatformaPriecinokProgramu() {
  std::error_code chyba;
  const fs::path program = fs::read_symlink("/proc/self/exe", chyba);
  // An empty path tells the caller that the link could not be read.
  return chyba ? fs::path() : program.parent_path();
}

bool PlatformaPremenujBezNahradenia(const fs::path& zdroj, const fs::path& ciel,
                                    std::error_code& chyba) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, zdroj.c_str(), AT_FDCWD, ciel.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // EINVAL or ENOSYS means that the filesystem or kernel lacks this flag, so the hard link below
  // takes over. Another error, such as EEXIST for a taken target, is final.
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
    // Stored before the next unlink can change errno. That unlink drops the new name, leaving the
    // file under its old one.
    chyba.assign(errno, std::generic_category());
    ::unlink(ciel.c_str());
    return false;
  }
  return true;
}

}  // namespace mirvano
