// The verified copies of user.dat: kept beside it after every run that
// changed it, so that a start-up that finds user.dat damaged or missing
// goes on from the numbering of the newest copy that reads.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/vysledok.h"

namespace mirvano {

class Databaza;
struct CestyAplikacie;

// How the newest copy was made: row by row onto the older copy, or whole
// after a check of every page of user.dat, and then why.
enum class SposobZalohy {
  // The older copy brought up to the state of user.dat row by row.
  PoRiadkoch,
  // Every page of user.dat is due its check: a week has passed since the
  // last (CestyAplikacie::CestaPoslednejKontroly), the mark CestaKontroly
  // stands, or the connection met a page that does not read.
  KontrolaStran,
  // There is no older copy, or no newest one.
  BezStarsejKopie,
  // The older copy does not open with the password.
  NecitatelnaKopia,
  // The older copy is encrypted as versions before 1.1.21.1 did.
  PovodneSifrovanie,
  // The tables or indexes of the older copy are not those of user.dat.
  InaSchema,
  // The version row of the older copy is not that of user.dat.
  InaVerzia,
  // The row-by-row copy failed, or its check found the copy unlike user.dat.
  NezhodnaKopia,
};

struct Zaloha {
  std::filesystem::path Cesta;  // the newest copy
  SposobZalohy Sposob = SposobZalohy::PoRiadkoch;
};

// Keeps a copy of the settings database open in `db` as the newest of
// cesty.CestyZaloh, so that afterwards two whole, readable copies stand:
// the state of user.dat now and the one that the newest copy held before.
// - Row by row: the older copy (CestyZaloh[1]) is brought up to user.dat in
//   one transaction of a connection of its own that holds user.dat's write
//   lock: the settings tables replaced whole, the record's new rows and
//   changed flags added; the result is checked against user.dat (the
//   record's row counts and highest Ids, its rows where the copy's meet those
//   added, the exports not moved, the settings tables both ways) and
//   flushed, then the names turn round: it becomes the newest copy and the
//   newest so far the older one.
// - Whole, when every page of user.dat is due its check (once a week) or
//   the older copy cannot be brought up to date (SposobZalohy says why):
//   user.dat's file checked and copied under its write lock into
//   cesty.CestaNovejZalohy (its owner's alone from the start:
//   PlatformaVytvorSukromny) and read back equal (Databaza::Zalohuj),
//   flushed; then the newest copy kept so far becomes the older one and the
//   new copy takes its place. The time of the check is noted
//   (CestaPoslednejKontroly).
// A copy left half done by a stop is first played back by the engine (its
// journal) or removed (CestaNovejZalohy). `krok` is called after each step,
// for a test that stops the process there; at every step at least one
// whole copy stands among CestyZaloh. Fails with the reason when any step of
// the whole copy fails; a page of user.dat that does not read leaves the
// mark cesty.CestaKontroly, so that the next start-up checks it whole.
// user.dat and the copies kept before are then as they were (or, when only
// the last rename failed, the newest one kept before has become the older
// one).
Vysledok<Zaloha> ZalohujNastavenia(Databaza& db, const CestyAplikacie& cesty,
                                   const std::function<void()>& krok = {});

// The version row of the copy of a settings database at `cesta`, when it
// opens with `heslo`, the engine's quick check finds every page in order and
// the row reads. Fails with the reason otherwise (no file, another
// password, damaged pages, no version row).
Vysledok<std::string> OverZalohu(const std::filesystem::path& cesta, const std::string& heslo);

// The sentence that tells of a copy that could not be made: the copy's name
// and `dovod`, and that nothing kept before was harmed.
std::string TextNevytvorenejZalohy(const CestyAplikacie& cesty, const std::string& dovod);

// The statements of the row-by-row copy that read the record's tables, with
// the older copy attached as `kopia` (their parameters unbound), so that a
// test can check how the engine plans them.
std::vector<std::string> DotazyZalohy();

}  // namespace mirvano
