// File work of a run: listing the input folder, reading whole files, writing
// a statement file whole or not at all, and moving a file without replacing
// anything. Failures are answered with a reason in Slovak.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mirvano {

namespace fs = std::filesystem;

// A path from a UTF-8 text, and a path's last part as UTF-8 text.
fs::path CestaZUtf8(std::string_view text);
std::string CestaUtf8(const fs::path& cesta);
std::string NazovUtf8(const fs::path& cesta);

struct PolozkaZoznamu {
  enum class Druh { Subor, Priecinok, Iny };
  std::string nazov;  // name and extension, UTF-8
  fs::path cesta;
  Druh druh = Druh::Subor;
};

// Entries of `priecinok` whose names end in `pripona` (".txt"), compared
// without regard to case, hidden ones included, ordered by name without
// regard to case. Empty when the folder does not exist or cannot be listed.
std::vector<PolozkaZoznamu> ZoznamPriecinka(const fs::path& priecinok, std::string_view pripona);

// Reads a whole file. On failure answers false and the reason.
bool NacitajSubor(const fs::path& cesta, std::string& obsah, std::string& chyba);

// Writes `obsah` into a new hidden file in `priecinok` and makes sure it is on
// disk. Answers the file's path, or an empty path and the reason.
fs::path ZapisDocasnySubor(const fs::path& priecinok, std::string_view obsah, std::string& chyba);

// Puts a finished file in place under its final name, replacing a file of that
// name. The target either stays as it was or is the complete new file.
bool NahradSubor(const fs::path& docasny, const fs::path& ciel, std::string& chyba);

// Moves a file to another path; never replaces an existing file. On failure
// the file stays where it was.
bool PresunSubor(const fs::path& zdroj, const fs::path& ciel, std::string& chyba);

// A reason in Slovak for a failed file operation.
std::string PopisChyby(std::error_code chyba);

// --- The few calls that differ between operating systems (platforma_*.cpp).

// Flushes a written file to the disk.
bool PlatformaSynchronizuj(const fs::path& cesta, std::error_code& chyba);
// The folder of the running program's executable; empty when unknown.
fs::path PlatformaPriecinokProgramu();
// Renames without replacing: fails with file_exists when the target exists.
bool PlatformaPremenujBezNahradenia(const fs::path& zdroj, const fs::path& ciel,
                                    std::error_code& chyba);

}  // namespace mirvano
