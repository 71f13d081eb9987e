// The Windows side of the file work.
#include <io.h>
#include <stdio.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>

#include "common/subory.h"

namespace mirvano {

bool PlatformaSynchronizuj(const fs::path& cesta, std::error_code& chyba) {
  HANDLE h = ::CreateFileW(cesta.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    chyba.assign(static_cast<int>(::GetLastError()), std::system_category());
    return false;
  }
  const BOOL ok = ::FlushFileBuffers(h);
  const DWORD kod = ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    chyba.assign(static_cast<int>(kod), std::system_category());
    return false;
  }
  return true;
}

bool PlatformaSynchronizujVsetky(const std::vector<fs::path>& subory, std::error_code& chyba) {
  for (const fs::path& subor : subory)
    if (!PlatformaSynchronizuj(subor, chyba)) return false;
  return true;
}

bool PlatformaSynchronizujPriecinok(const fs::path&, std::error_code&) {
  // A move with MOVEFILE_WRITE_THROUGH is durable when it returns.
  return true;
}

bool PlatformaMapuj(const fs::path& cesta, const char*& data, std::size_t& velkost,
                    std::intptr_t& handle, bool& mozeCitat, std::error_code& chyba) {
  // Others may read it meanwhile; nobody may shorten it while it is mapped.
  HANDLE subor = ::CreateFileW(cesta.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (subor == INVALID_HANDLE_VALUE) {
    const DWORD kod = ::GetLastError();
    // Held open for writing by another program: reading may still work.
    mozeCitat = kod == ERROR_SHARING_VIOLATION;
    chyba.assign(static_cast<int>(kod), std::system_category());
    return false;
  }
  LARGE_INTEGER dlzka{};
  if (!::GetFileSizeEx(subor, &dlzka)) {
    ::CloseHandle(subor);
    mozeCitat = true;
    chyba = std::make_error_code(std::errc::not_supported);
    return false;
  }
  if (dlzka.QuadPart == 0) {  // nothing to map
    ::CloseHandle(subor);
    return true;
  }
  HANDLE mapovanie = ::CreateFileMappingW(subor, nullptr, PAGE_READONLY, 0, 0, nullptr);
  DWORD kod = ::GetLastError();
  ::CloseHandle(subor);
  const void* pohlad =
      mapovanie != nullptr ? ::MapViewOfFile(mapovanie, FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (mapovanie != nullptr) {
    kod = ::GetLastError();
    if (pohlad == nullptr) ::CloseHandle(mapovanie);
  }
  if (pohlad == nullptr) {
    mozeCitat = kod != ERROR_NOT_ENOUGH_MEMORY;
    chyba.assign(static_cast<int>(kod), std::system_category());
    return false;
  }
  data = static_cast<const char*>(pohlad);
  velkost = static_cast<std::size_t>(dlzka.QuadPart);
  handle = reinterpret_cast<std::intptr_t>(mapovanie);
  return true;
}

void PlatformaOdmapuj(std::intptr_t handle, const char* data, std::size_t) {
  if (data != nullptr) ::UnmapViewOfFile(data);
  if (handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::intptr_t PlatformaZamkni(const fs::path& cesta, std::error_code& chyba) {
  HANDLE h = ::CreateFileW(cesta.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    chyba.assign(static_cast<int>(::GetLastError()), std::system_category());
    return -1;
  }
  OVERLAPPED od{};
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &od)) {
    const DWORD kod = ::GetLastError();
    ::CloseHandle(h);
    if (kod == ERROR_LOCK_VIOLATION || kod == ERROR_IO_PENDING)
      chyba = std::make_error_code(std::errc::resource_unavailable_try_again);
    else
      chyba.assign(static_cast<int>(kod), std::system_category());
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(h);
}

void PlatformaOdomkni(std::intptr_t handle) {
  if (handle == -1) return;
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  OVERLAPPED od{};
  ::UnlockFileEx(h, 0, 1, 0, &od);
  ::CloseHandle(h);
}

bool PlatformaIdentita(const fs::path& cesta, IdentitaSuboru& identita, std::error_code& chyba) {
  HANDLE h = ::CreateFileW(cesta.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    chyba.assign(static_cast<int>(::GetLastError()), std::system_category());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION udaje{};
  const BOOL ok = ::GetFileInformationByHandle(h, &udaje);
  const DWORD kod = ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    chyba.assign(static_cast<int>(kod), std::system_category());
    return false;
  }
  auto spoj = [](DWORD horne, DWORD dolne) {
    return static_cast<std::uint64_t>(horne) << 32 | static_cast<std::uint64_t>(dolne);
  };
  identita.Zariadenie = udaje.dwVolumeSerialNumber;
  identita.Cislo = spoj(udaje.nFileIndexHigh, udaje.nFileIndexLow);
  identita.Velkost = spoj(udaje.nFileSizeHigh, udaje.nFileSizeLow);
  identita.Zmena = static_cast<std::int64_t>(
      spoj(udaje.ftLastWriteTime.dwHighDateTime, udaje.ftLastWriteTime.dwLowDateTime));
  return true;
}

int PlatformaOtvorZatvoreneStandardne() {
  int zatvorene = 0;
  FILE* prudy[] = {stdin, stdout, stderr};
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) != -1) continue;
    zatvorene |= 1 << fd;
    FILE* ignoruj = nullptr;
    (void)::freopen_s(&ignoruj, "NUL", fd == 0 ? "r" : "w", prudy[fd]);
  }
  return zatvorene;
}

bool PlatformaChybovyVystupJeTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

fs::path PlatformaPriecinokProgramu() {
  std::wstring cesta(MAX_PATH, L'\0');
  for (;;) {
    const DWORD dlzka =
        ::GetModuleFileNameW(nullptr, cesta.data(), static_cast<DWORD>(cesta.size()));
    if (dlzka == 0) return {};
    if (dlzka < cesta.size()) {
      cesta.resize(dlzka);
      return fs::path(cesta).parent_path();
    }
    cesta.resize(cesta.size() * 2);
  }
}

fs::path PlatformaPriecinokDatUzivatela() {
  PWSTR cesta = nullptr;
  fs::path vysledok;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &cesta) == S_OK)
    vysledok = fs::path(cesta);
  ::CoTaskMemFree(cesta);
  return vysledok;
}

void PlatformaPodrzUvolnenuPamat() {
  // The Windows heap keeps freed blocks for reuse by itself.
}

void PlatformaVratUvolnenuPamat() {
  // ... and gives them back by itself as well.
}

bool PlatformaPremenujBezNahradenia(const fs::path& zdroj, const fs::path& ciel,
                                    std::error_code& chyba) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  // Without MOVEFILE_COPY_ALLOWED a move to another disk fails with
  // ERROR_NOT_SAME_DEVICE (cross_device_link), and PresunSubor copies the file
  // itself: MoveFileExW would answer success even when the original could not
  // be deleted after the copy, and the file would be converted again.
  if (::MoveFileExW(zdroj.c_str(), ciel.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD kod = ::GetLastError();
  if (kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS)
    chyba = std::make_error_code(std::errc::file_exists);
  else
    chyba.assign(static_cast<int>(kod), std::system_category());
  return false;
}

bool PlatformaVytvorSukromny(const fs::path& cesta, std::error_code& chyba) {
  // A new file takes the access that its folder hands down. The user's data
  // folder (%APPDATA%) lets in that user, the system and administrators
  // alone; the program folder is as private as the folder it was put in.
  HANDLE h = ::CreateFileW(cesta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD kod = ::GetLastError();
    if (kod == ERROR_FILE_EXISTS || kod == ERROR_ALREADY_EXISTS)
      chyba = std::make_error_code(std::errc::file_exists);
    else
      chyba.assign(static_cast<int>(kod), std::system_category());
    return false;
  }
  ::CloseHandle(h);
  return true;
}

bool PlatformaZuzNaVlastnika(const fs::path& cesta, std::error_code& chyba) {
  // Nothing to narrow: the file has its folder's access (see above).
  if (::GetFileAttributesW(cesta.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  chyba.assign(static_cast<int>(::GetLastError()), std::system_category());
  return false;
}

}  // namespace mirvano
