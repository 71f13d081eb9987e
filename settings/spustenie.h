// The start-up of the settings store: the check of the program's shipped
// files, and the user's database made from the template or carried across
// from an earlier version of the program.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "databaza.h"
#include "nastavenia.h"

namespace mirvano {

// The program version when it cannot be read.
inline constexpr std::string_view kNezistena = "Nezistená";

// Text of the "Chyba" box shown when the shipped files are not in order.
extern const std::string_view kChybaSuborov;
inline constexpr std::string_view kNadpisChyby = "Chyba";

// Earlier database versions whose settings are carried across, compared exactly.
extern const std::array<std::string_view, 28> ZnameVerzie;

// Paths of the program's files, all in the program folder.
struct CestyAplikacie {
  std::filesystem::path CestaSablona, CestaDatabaza, CestaInfo, CestaPomoc;
  // Where a new user database is put together before it replaces user.dat.
  std::filesystem::path CestaNovaDatabaza;
  // The lock that lets one conversion run at a time in the program folder.
  std::filesystem::path CestaZamku;
  // Empty paths when the program folder is unknown (empty).
  static CestyAplikacie Z(const std::filesystem::path& priecinokProgramu);
};

// The database password this build was made with.
std::string HesloDatabazy();
// The program version, four dot-separated numbers ("1.1.17.1"), or kNezistena.
std::string VerziaProgramu();

// True when a file exists at the path.
bool KontrolaSuboru(const std::filesystem::path& cesta);
// The text of Verzia.Cislo in the database at `cesta`; empty when there is no
// file, or it does not open with the password, or has no readable Verzia row.
// When a file exists, `db` is left connected to it if it could be opened.
std::string VerziaDatabazy(Databaza& db, const std::filesystem::path& cesta);
// True when the database at `cesta` carries exactly `verziaProgramu`. Never
// true for an unreadable database or an unknown program version.
bool KontrolaDatabazy(Databaza& db, const std::filesystem::path& cesta,
                      std::string_view verziaProgramu);

struct VysledokSpustenia {
  // False: the shipped files are not in order; show the "Chyba" box. The user
  // database was neither examined nor created.
  bool ok = false;
  // The loaded settings; nullopt when the start-up failed.
  std::optional<Nastavenia> nastavenia;
  // When ok is true but no settings came: why (for the general error box).
  std::string chyba;
};

// From checking the shipped files to loading the settings: checks default.dat
// and release.nfo, then makes sure user.dat exists and carries
// `verziaProgramu`, replacing it by a copy of the template (carrying the
// settings across from a version in ZnameVerzie) where needed. user.dat is
// never removed before its replacement is complete: a failed replacement
// leaves the old file as it was. On success `db` stays connected to user.dat.
VysledokSpustenia SpustenieAplikacie(Databaza& db, const CestyAplikacie& cesty,
                                     std::string_view verziaProgramu);

}  // namespace mirvano
