// File work of a run: listing the input folder, reading whole files, writing
// a statement file whole or not at all, and moving a file without replacing
// anything. Failures are answered with a reason in Slovak.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/vysledok.h"

namespace mirvano {

namespace fs = std::filesystem;

// A path from a UTF-8 text, and a path's last part as UTF-8 text.
fs::path CestaZUtf8(std::string_view text);
std::string CestaUtf8(const fs::path& cesta);
std::string NazovUtf8(const fs::path& cesta);

struct PolozkaZoznamu {
  enum class Druh { Subor, Priecinok, Iny };
  std::string Nazov;  // name and extension, UTF-8
  fs::path Cesta;
  Druh Typ = Druh::Subor;
};

// True when `nazov` ends in the extension `pripona` (".txt"), or in one of
// several separated by "|" (".sta|.mt940|.txt"), compared without regard
// to case.
bool MaPriponu(std::string_view nazov, std::string_view pripona);

// Entries of `priecinok` whose names end in `pripona` (MaPriponu), hidden
// ones included, ordered by name without regard to case. Empty when the
// folder does not exist or cannot be listed.
std::vector<PolozkaZoznamu> ZoznamPriecinka(const fs::path& priecinok, std::string_view pripona);

// What tells a file and its state from another: the file it is (its disk
// and its number there), its size and the time of its last change. The same
// identity twice means the same bytes, but for a rewrite within one tick of
// that time that kept the size; a rename on one disk keeps it, a copy
// does not.
struct IdentitaSuboru {
  std::uint64_t Zariadenie = 0, Cislo = 0, Velkost = 0;
  std::int64_t Zmena = 0;  // in the system's own ticks
  friend bool operator==(const IdentitaSuboru&, const IdentitaSuboru&) = default;
};

// No bound on the size of a file that is read.
inline constexpr std::uintmax_t kBezObmedzenia = static_cast<std::uintmax_t>(-1);

// Reads a whole file into `obsah` (whose buffer is reused). Fails with the
// reason, and `obsah` empty; also for a file of more than `najviac` bytes:
// before it is read when the file system gives its size, else as soon as
// the read passes it (a file that grows meanwhile), so that no more than
// `najviac` + 1 bytes are ever held.
Vysledok<void> NacitajSubor(const fs::path& cesta, std::string& obsah,
                            std::uintmax_t najviac = kBezObmedzenia);

// The bytes of a whole file, read at once into a buffer of its own that the
// next file reuses. A file too large for that is mapped into memory where the
// system can. The bytes stay valid while the object lives and holds them.
// (On POSIX systems another program that shortens a mapped file while it is
// mapped makes a read of the lost part end the process; the run's
// interrupted-run repair then applies, as after any kill.)
class BajtySuboru {
 public:
  // Files up to this size are read; larger ones mapped. Reading is the
  // quicker of the two where both fit, and the bytes cannot change under
  // the reader.
  static constexpr std::uintmax_t kNajviacCitanych = std::uintmax_t{64} << 20;

  BajtySuboru() = default;
  ~BajtySuboru() { Uvolni(); }
  BajtySuboru(BajtySuboru&& iny) noexcept { *this = std::move(iny); }
  BajtySuboru& operator=(BajtySuboru&& iny) noexcept;
  BajtySuboru(const BajtySuboru&) = delete;
  BajtySuboru& operator=(const BajtySuboru&) = delete;

  // Reads (or maps) the file at `cesta`, letting go of the bytes held before.
  // Fails with the reason, and then holds no bytes; also when the file's
  // identity changed while it was read (another program wrote it meanwhile),
  // and for a file of more than `najviac` bytes, which is refused by its
  // size before it is read and is never held past `najviac` + 1 bytes.
  Vysledok<void> Otvor(const fs::path& cesta, std::uintmax_t najviac = kBezObmedzenia);
  std::string_view Bajty() const { return {data_, velkost_}; }
  // The identity of the file whose bytes these are, as it stood both before
  // and after the read.
  const IdentitaSuboru& Identita() const { return identita_; }
  // Lets go of the bytes, keeping the buffer's memory for the next Otvor.
  void Zatvor();
  // Lets go of the bytes and of the memory that held them.
  void Uvolni();

 private:
  // The read itself, without the identity.
  Vysledok<void> Citaj(const fs::path& cesta, std::uintmax_t najviac);

  const char* data_ = nullptr;
  std::size_t velkost_ = 0;
  std::intptr_t mapa_ = -1;  // the mapping, for PlatformaOdmapuj; -1: none
  std::string buffer_;       // the bytes when they were read
  IdentitaSuboru identita_;
};

// True when the file at `cesta` still holds the bytes of a file read with
// `identita` whose fingerprint was `odtlacok`: its identity is the same, or
// else it has the same size and `odtlacok(bytes now)` gives `odtlacok` again
// (a copy, a touch). False also when it cannot be read; a file of another
// size is not read.
bool MaTieIsteBajty(const fs::path& cesta, const IdentitaSuboru& identita,
                    const std::string& odtlacok,
                    const std::function<std::string(std::string_view)>& odtlacokBajtov);

// Copies the bytes of `zdroj` into the file `ciel` (made, or cut to nothing
// first, keeping the permissions it has), then reads both back and finds
// them equal. Not flushed. Fails with the reason.
Vysledok<void> KopirujSubor(const fs::path& zdroj, const fs::path& ciel);

// True when the file at `cesta` holds exactly the bytes `obsah`.
bool MaObsah(const fs::path& cesta, std::string_view obsah);

// Writes `obsah` as the file `cesta` (made, or cut to nothing first) and,
// unless told not to, makes sure it is on disk. Fails with the reason and
// leaves no file.
Vysledok<void> ZapisSubor(const fs::path& cesta, std::string_view obsah, bool synchronizovat);
// Writes `obsah` into a new hidden file in `priecinok` and, unless told not
// to, makes sure it is on disk. Answers the file's path, or fails with the
// reason and leaves no file.
Vysledok<fs::path> ZapisDocasnySubor(const fs::path& priecinok, std::string_view obsah,
                                     bool synchronizovat = true);
// The same for a file that its owner alone may read and write, made so
// (PlatformaVytvorSukromny) before any of `obsah` goes into it; always made
// sure to be on disk.
Vysledok<fs::path> ZapisSukromnyDocasnySubor(const fs::path& priecinok, std::string_view obsah);
// Writes `obsah` as the file `ciel`, replacing a file of that name: written
// beside it under a temporary name and flushed, renamed over it, and the
// folder flushed, so that `ciel` is the old file or the whole new one, never
// a part. Fails with the reason; the old file then stays as it was.
Vysledok<void> NahradSubor(const fs::path& ciel, std::string_view obsah);
// Makes files written without a flush durable, together; fails with the
// reason.
Vysledok<void> SynchronizujSubory(const std::vector<fs::path>& subory);
// Removes the hidden temporary files that an interrupted run left in
// `priecinok`; answers how many went.
int OdstranDocasneSubory(const fs::path& priecinok);
// True for the name of such a temporary file.
bool JeDocasnyNazov(std::string_view nazov);

// Puts a finished file in place under its final name, never replacing a file
// of that name (then it fails with file_exists and the file stays where it
// was). The new name is durable once the folder is synchronized
// (SynchronizujPriecinok).
bool UmiestniSubor(const fs::path& docasny, const fs::path& ciel, std::error_code& kod);
// Makes the names in a folder durable: files put in place or removed; fails
// with the reason.
Vysledok<void> SynchronizujPriecinok(const fs::path& priecinok);

// Moves a file to another path; never replaces an existing file. On failure
// the file stays where it was (kod file_exists when the target is taken).
// `krok` is called between the steps of a move to another disk.
bool PresunSubor(const fs::path& zdroj, const fs::path& ciel, std::error_code& kod,
                 const std::function<void()>& krok = {});
// The same, failing with the reason in words.
Vysledok<void> PresunSubor(const fs::path& zdroj, const fs::path& ciel);

// An exclusive lock on a file, held while the object lives. Another holder,
// in this process or another, is refused until it lets go.
class ZamokSuboru {
 public:
  ZamokSuboru() = default;
  ~ZamokSuboru() { Uvolni(); }
  ZamokSuboru(ZamokSuboru&& iny) noexcept : handle_(iny.handle_) { iny.handle_ = -1; }
  ZamokSuboru& operator=(ZamokSuboru&& iny) noexcept;
  ZamokSuboru(const ZamokSuboru&) = delete;
  ZamokSuboru& operator=(const ZamokSuboru&) = delete;

  // Takes the lock of `cesta` (made when missing) without waiting. Answers
  // false with resource_unavailable_try_again when another holds it.
  bool Zamkni(const fs::path& cesta, std::error_code& kod);
  bool Drzi() const { return handle_ != -1; }
  void Uvolni();

 private:
  std::intptr_t handle_ = -1;
};

// Files that hold the bookkeeper's private data (the settings, their copies,
// the kept log): readable and writable by their owner alone.
//
// Makes `cesta` such a file: a missing one is made empty, with mode 0600
// whatever the umask (PlatformaVytvorSukromny); an existing one keeps its
// bytes and loses every access of others (PlatformaZuzNaVlastnika). Fails
// with the reason when it can be neither made nor narrowed; an existing
// file is then as it was, and nothing private must go into it.
Vysledok<void> ZalozSukromnySubor(const fs::path& cesta);
// Narrows an existing file to its owner, as above; a missing one is passed
// over. False only when a file is there and stays open to others (another
// user's file).
bool ZuzNaVlastnika(const fs::path& cesta);

// A reason in Slovak for a failed file operation.
std::string PopisChyby(std::error_code chyba);

// --- The few calls that differ between operating systems (platforma_*.cpp).

// Flushes a written file to the disk.
bool PlatformaSynchronizuj(const fs::path& cesta, std::error_code& chyba);
// Flushes several written files; where the system can, with one flush of
// their file system.
bool PlatformaSynchronizujVsetky(const std::vector<fs::path>& subory, std::error_code& chyba);
// Makes the names in a folder durable (new and removed entries).
bool PlatformaSynchronizujPriecinok(const fs::path& priecinok, std::error_code& chyba);
// Maps a whole file read-only: its bytes, their count and a handle for
// PlatformaOdmapuj; or false and the reason. The caller sets data nullptr,
// size 0, handle -1 and mozeCitat false before; an empty file leaves them so
// and answers true. On failure `mozeCitat` tells whether reading the file
// instead may still work (it could be opened, but not mapped).
bool PlatformaMapuj(const fs::path& cesta, const char*& data, std::size_t& velkost,
                    std::intptr_t& handle, bool& mozeCitat, std::error_code& chyba);
void PlatformaOdmapuj(std::intptr_t handle, const char* data, std::size_t velkost);
// An exclusive, non-waiting lock of a file made when missing: a handle, or -1
// and the reason (resource_unavailable_try_again when another holds it).
std::intptr_t PlatformaZamkni(const fs::path& cesta, std::error_code& chyba);
void PlatformaOdomkni(std::intptr_t handle);
// The identity of the file at `cesta` (links followed); false and the
// reason when there is none.
bool PlatformaIdentita(const fs::path& cesta, IdentitaSuboru& identita, std::error_code& chyba);
// Opens the null device for each of the standard streams 0 to 2 that is
// closed, so that no file the program opens later takes its place; answers
// which were closed (bit 0 for input, 1 for output, 2 for errors).
int PlatformaOtvorZatvoreneStandardne();
// True when standard error goes to a terminal (not a pipe or a file).
bool PlatformaChybovyVystupJeTerminal();
// The folder of the running program's executable; empty when unknown.
fs::path PlatformaPriecinokProgramu();
// The user's own folder for the data of programs, without a program's name
// (Linux: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share;
// Windows: the roaming application data folder); empty when unknown.
fs::path PlatformaPriecinokDatUzivatela();
// Lets memory that a run frees stay with the process for its next file,
// rather than go back to the system and be asked for again page by page.
// Called once, at the start of a program that runs conversions.
void PlatformaPodrzUvolnenuPamat();
// Gives what the process keeps of freed memory back to the system: for a
// program that stays open after a run.
void PlatformaVratUvolnenuPamat();
// Renames without replacing: fails with file_exists when the target exists.
bool PlatformaPremenujBezNahradenia(const fs::path& zdroj, const fs::path& ciel,
                                    std::error_code& chyba);
// Makes a new, empty file that its owner alone may read and write: mode
// 0600 whatever the umask on POSIX systems. On Windows the file takes the
// access of its folder, as every file there does (the user's own folders
// let no other user in). Fails with file_exists when the path is taken, and
// with the reason otherwise; a file it made and could not finish is removed.
bool PlatformaVytvorSukromny(const fs::path& cesta, std::error_code& chyba);
// Takes every access of others away from the existing file at `cesta`: on
// POSIX systems the group's and everyone's mode bits go, and the owner's
// stay as they were (a read-only file stays read-only). Nothing on Windows,
// for the reason above. Fails with the reason (no such file, a file of
// another user); the file is then as it was.
bool PlatformaZuzNaVlastnika(const fs::path& cesta, std::error_code& chyba);

}  // namespace mirvano
