// The verified copies of user.dat: kept beside it after every run that
// changed it, so that a start-up that finds user.dat damaged or missing
// goes on from the numbering of the newest copy that reads.
#pragma once

#include <filesystem>
#include <string>

#include "common/vysledok.h"

namespace mirvano {

class Databaza;
struct CestyAplikacie;

// Keeps a copy of the settings database open in `db` as the newest of
// cesty.CestyZaloh: its file checked and copied under its write lock into
// cesty.CestaNovejZalohy (its owner's alone from the start:
// PlatformaVytvorSukromny) and read back
// equal (Databaza::Zalohuj), flushed to the disk; then the newest copy kept so far
// becomes the older one, the new copy takes its place and the folder is
// flushed. Answers the new copy's path. Fails with the reason when any step
// fails; a page of user.dat that does not read leaves the mark
// cesty.CestaKontroly, so that the next start-up checks it whole. user.dat
// and the copies kept before are then as they were (or, when
// only the last rename failed, the newest one kept before has become the
// older one).
Vysledok<std::filesystem::path> ZalohujNastavenia(Databaza& db, const CestyAplikacie& cesty);

// The version row of the copy of a settings database at `cesta`, when it
// opens with `heslo`, the engine's quick check finds every page in order and
// the row reads. Fails with the reason otherwise (no file, another
// password, damaged pages, no version row).
Vysledok<std::string> OverZalohu(const std::filesystem::path& cesta, const std::string& heslo);

// The sentence that tells of a copy that could not be made: the copy's name
// and `dovod`, and that nothing kept before was harmed.
std::string TextNevytvorenejZalohy(const CestyAplikacie& cesty, const std::string& dovod);

}  // namespace mirvano
