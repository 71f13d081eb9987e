// The profiles of the settings database: each a name with the settings of
// one account (folders, conversion, account, numbering, periodicity). The
// record of conversions notes the profile of every export by its Id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/vysledok.h"
#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

// All profiles, by name (letter case aside), each with its settings.
Vysledok<std::vector<Profil>> NacitajProfily(Databaza& db);
// The profile of that exact name.
Vysledok<Profil> NajdiProfil(Databaza& db, const std::string& nazov);

// A name that a profile can take: blanks at both ends removed; refused when
// nothing is left or it holds a control character (a line break).
Vysledok<std::string> NazovProfilu(const std::string& nazov);

// Adds a profile named `nazov` (NazovProfilu) with `nastavenia`; answers its
// Id. Refused when another profile has that name (letter case aside), or
// its currency is no code (HodnotaStlpca).
Vysledok<std::int64_t> PridajProfil(Databaza& db, const std::string& nazov,
                                    const Nastavenia& nastavenia);
// Gives profile `profil` the name `nazov` (NazovProfilu); refused as
// PridajProfil, or when there is no such profile.
Vysledok<void> PremenujProfil(Databaza& db, std::int64_t profil, const std::string& nazov);
// Removes profile `profil`; the record of its conversions stays. The last
// profile is never removed. When it was the selected one, the first profile
// left by name becomes selected.
Vysledok<void> OdstranProfil(Databaza& db, std::int64_t profil);

// From the database file `stara`, which keeps profiles, into the database
// open in `db`, which holds the template's one profile: every profile with
// its Id, and the one selected; from a version that keeps mappings, every
// mapping with its Id, and the mapping of each profile. Ids of profiles removed there are never
// given again here. Nothing changes when it fails.
Vysledok<void> PrenesProfily(Databaza& db, const std::filesystem::path& stara);
// True when the database open in `db` keeps profiles (a version with
// profiles); false for one with a single settings row.
bool MaProfily(Databaza& db);

}  // namespace mirvano
