// The start-up of the settings store: the check of the program's shipped
// files, and the user's database made from the template, restored from a
// kept copy or carried across from an earlier version of the program.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

// The program version when it cannot be read.
inline constexpr std::string_view kNezistena = "Nezistená";

// Text of the "Chyba" box shown when the shipped files are not in order.
extern const std::string_view kChybaSuborov;
inline constexpr std::string_view kNadpisChyby = "Chyba";

// Earlier database versions whose settings are carried across, compared exactly.
extern const std::array<std::string_view, 32> ZnameVerzie;

// Paths of the program's files, all in the program folder.
struct CestyAplikacie {
  std::filesystem::path CestaSablona, CestaDatabaza, CestaInfo, CestaPomoc;
  // Where a new user database is put together before it replaces user.dat.
  std::filesystem::path CestaNovaDatabaza;
  // The lock that lets one conversion run at a time in the program folder.
  std::filesystem::path CestaZamku;
  // The verified copies of user.dat kept after the runs that changed it,
  // newest first (ZalohujNastavenia), and where a new one is put together
  // before it takes its place.
  std::array<std::filesystem::path, 2> CestyZaloh;
  std::filesystem::path CestaNovejZalohy;
  // A mark beside user.dat that a page of it was found not to read (by the
  // check of a copy, or by a run that met it): the next start-up checks
  // every page of it (SpustenieAplikacie).
  std::filesystem::path CestaKontroly;
  // A mark beside user.dat that changes of it (statements numbered, say)
  // are not yet in a copy: it stands from before their copy until that has
  // gone through (ZalohujPoZmene), and a copy restored while it stands has
  // every number unconfirmed.
  std::filesystem::path CestaZastaranychZaloh;
  // An empty file beside user.dat whose time of change is when a copy last
  // checked every page of it (ZalohujNastavenia): that check comes again
  // once a week.
  std::filesystem::path CestaPoslednejKontroly;
  // Empty paths when the program folder is unknown (empty).
  static CestyAplikacie Z(const std::filesystem::path& priecinokProgramu);
};

// The database password this build was made with.
std::string HesloDatabazy();
// The program version, four dot-separated numbers ("1.1.21.1"), or kNezistena.
std::string VerziaProgramu();

// True when a file exists at the path.
bool KontrolaSuboru(const std::filesystem::path& cesta);
// The text of Verzia.Cislo in the database at `cesta`. Fails with
// KodChyby::Neexistuje when there is no file, with Pripoj's code when it
// does not open with the password (Obsadene when another program holds it
// locked), and Necitatelne or Odmietnute when it has no readable Verzia row.
// When a file exists, `db` is left connected to it if it could be opened.
Vysledok<std::string> VerziaDatabazy(Databaza& db, const std::filesystem::path& cesta);
// True when the database at `cesta` carries exactly `verziaProgramu`. Never
// true for an unreadable database or an unknown program version.
bool KontrolaDatabazy(Databaza& db, const std::filesystem::path& cesta,
                      std::string_view verziaProgramu);

// Keeps a copy of `subor` beside it under a name that says what and when:
// the file's name, the local time `cas` and ".bak"
// ("user.dat.2026-12-16-1403.bak", then "user.dat.2026-12-16-1403-2.bak" and
// so on when that name is taken), readable and writable by its owner alone
// (ZapisSukromnyDocasnySubor). The copy is on the disk before this
// answers, and never replaces a file. Answers its path, or fails with the
// reason.
Vysledok<std::filesystem::path> ZalohujSubor(const std::filesystem::path& subor,
                                             std::chrono::system_clock::time_point cas);

// How the start-up ended.
enum class StavSpustenia {
  // The settings of the profile last selected came.
  Pripravene,
  // The shipped files are not in order: show the "Chyba" box
  // (TextChybySuborov). The user database was neither examined nor created.
  ChybneSubory,
  // user.dat is held locked by another program: nothing was changed, and
  // the "Chyba" box says why.
  Obsadene,
  // The shipped files are in order but no settings came: the general error
  // box says why.
  BezNastaveni,
  // user.dat would have to be made, restored, carried across or replaced,
  // and the start-up was told not to change it: nothing was changed, and
  // Dovod says what is wrong with it.
  TrebaPripravit,
};

struct VysledokSpustenia {
  StavSpustenia Stav = StavSpustenia::ChybneSubory;
  // Why, in every state but Pripravene, one sentence: with ChybneSubory
  // which file is missing or not in order.
  std::string Dovod;
  // With Pripravene: the loaded settings of the profile last selected, and
  // its Id.
  std::optional<mirvano::Nastavenia> Nastavenia;
  std::int64_t Profil = 0;
  // The copy of a user.dat that was replaced without its settings being
  // carried across (an unknown version, no database, another password,
  // damaged pages); empty when none was.
  std::filesystem::path ZalohaPovodnej;
  // The kept copy (CestyAplikacie::CestyZaloh) that user.dat was restored
  // from; empty when none was.
  std::filesystem::path Obnovena;
  // What the start-up did to user.dat that the user must be told once: a
  // restored copy, or settings that started over from the template (whose
  // numbers are then unconfirmed); empty when nothing.
  std::string Upozornenie;
};

// The text of the "Chyba" box for shipped files that are not in order:
// kChybaSuborov, then the sentence that names the file.
std::string TextChybySuborov(const VysledokSpustenia& vysledok);

// From checking the shipped files to loading the settings: checks default.dat
// and release.nfo, then makes sure user.dat exists and carries
// `verziaProgramu`, replacing it where needed.
// - From a version in ZnameVerzie the replacement, a copy of the template,
//   carries across every profile, or the six settings of a version without
//   profiles as its one profile (named after the account number, kPrvyProfil
//   without one), and the record of conversions of a version that keeps one.
// - A user.dat that does not read (no database under the password, damaged
//   pages, settings that do not read) is first kept (ZalohujSubor), then
//   replaced by the newest kept copy (CestyZaloh) that passes OverZalohu,
//   carried across as above when it is of a known earlier version. A missing
//   user.dat is restored from such a copy too.
// - Only when no copy reads, and for a user.dat of an unknown version (first
//   kept), does it start from the template; then every profile's number is
//   unconfirmed (ZrusPotvrdenieCisel). A new installation (no user.dat and no
//   copy) starts from the template with its number confirmed.
// First of all, whatever the rest finds, user.dat and every copy kept of it
// lose every access of others (ZuzNaVlastnika); a user.dat made, restored
// or carried across is its owner's alone from its first byte
// (PlatformaVytvorSukromny), and so is the engine's journal beside it,
// which takes its database's mode.
// Every page of a user.dat used as it was found is checked only where it
// pays: when CestaKontroly marks it, when a journal beside it tells of a
// change cut short, and while no copy of it is kept; otherwise only what
// the start-up reads is read (its first pages and the settings), and the
// check of every page is that of the whole copy made once a week, or after
// a run met a page that does not read (ZalohujNastavenia), which marks it
// when it finds a damaged page. A start-up that may change user.dat takes
// the mark away once the file is checked, restored or replaced.
// user.dat is never removed before its replacement is complete and on the
// disk: a failed replacement leaves the old file as it was. One held locked
// by another program, or one that cannot be opened or read for another
// reason than being no database under the password, is never replaced.
// Without `mozeMenit` (the caller does not hold the program folder's lock, or
// only reads) nothing is made, restored or replaced: a user.dat that would
// need it answers TrebaPripravit. On success `db` stays connected to user.dat.
VysledokSpustenia SpustenieAplikacie(Databaza& db, const CestyAplikacie& cesty,
                                     std::string_view verziaProgramu, bool mozeMenit);

}  // namespace mirvano
