// The profiles of the settings database: each a name with the settings of
// one account (folders, conversion, account, numbering, periodicity). The
// record of conversions notes the profile of every export by its Id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/beh.h"
#include "conversion/zaznam_behu.h"
#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

struct Mapovanie;

// All profiles, by name (letter case aside), each with its settings.
Vysledok<std::vector<Profil>> NacitajProfily(Databaza& db);
// The profile of that exact name.
Vysledok<Profil> NajdiProfil(Databaza& db, const std::string& nazov);

// The names of `profily`, the closest to `nazov` first: by the fewest
// letters to change, letter case and diacritics aside (a name typed without
// its accents comes first), then as NacitajProfily orders them.
std::vector<std::string> NazvyPodlaPodobnosti(const std::vector<Profil>& profily,
                                              std::string_view nazov);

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

// Two profiles that would move exports into the same output folder under the
// same account.
struct SpolocnyVystup {
  std::string prvy, druhy;  // their names, in the order of `profily`
  std::string cisloUctu;
};
// Every such pair of `profily`. Output folders are the same when they name
// the same existing folder, or have the same text; an empty folder or
// account pairs with nothing. The same input folder is no conflict: one
// folder of mixed exports serves profiles of different conversions.
std::vector<SpolocnyVystup> SpolocneVystupy(const std::vector<Profil>& profily);

// Two profiles that would take the exports of one input folder by one
// conversion (the same built-in one, or the same stored mapping): neither
// can tell its own account's exports from the other's.
struct SpolocnyVstup {
  std::string prvy, druhy;  // their names, in the order of `profily`
};
// Every such pair of `profily`, whose mappings are read from `db`. Input
// folders are the same as SpolocneVystupy compares them; an empty folder
// pairs with nothing, and so does a conversion whose exports state their
// account (a bank's standard statement, a mapping that reads it): each
// profile then takes its own account's exports.
std::vector<SpolocnyVstup> SpolocneVstupy(Databaza& db, const std::vector<Profil>& profily);
// The line that refuses such a pair, naming both.
std::string PopisSpolocnehoVstupu(const SpolocnyVstup& dvojica);

// From the database file `stara`, which keeps profiles, into the database
// open in `db`, which holds the template's one profile: every profile with
// its Id, and the one selected; from a version that keeps mappings, every
// mapping with its Id, and the mapping of each profile. Ids of profiles removed there are never
// given again here. Nothing changes when it fails.
Vysledok<void> PrenesProfily(Databaza& db, const std::filesystem::path& stara);
// True when the database open in `db` keeps profiles (a version with
// profiles); false for one with a single settings row.
bool MaProfily(Databaza& db);

// Why the settings of a profile do not let a run start, one line each, in
// the words of the run tab; empty when nothing is missing. Folders are
// compared as folders: the same folder by another spelling is the same. An
// account that its conversion cannot write gets the reason. A
// profile that converts by a stored mapping that was removed or no longer
// reads gets the line of MapovanieNastaveni.
std::vector<std::string> ChybyProfilu(Databaza& db, const Nastavenia& n);
// The line of the run tab for a profile whose next number is unconfirmed
// (CisloPotvrdene).
extern const std::string_view kNepotvrdeneCislo;
// Why profile `profil` may not run: the lines of its settings as above, and
// for a run that writes (not `skuska`) kNepotvrdeneCislo while its number is
// unconfirmed, or why that could not be read.
std::vector<std::string> ChybyProfilu(Databaza& db, const Profil& profil, bool skuska);

// The run of a profile's settings: its folders, conversion, account with the
// conversion's bank code, periodicity, and its stored number (kept within 1
// to 999); Znova, Skuska and UlozitCislo as in `volby`. With `mapovanie`
// (the one the profile converts by, or a mapping file of its own), the run
// converts by it, with the mapping's own bank code; a mapping file makes the
// key "mapping" of a profile of a built-in conversion.
NastaveniaBehu NastaveniaBehuProfilu(const Nastavenia& n, const NastaveniaBehu& volby,
                                     std::shared_ptr<const Mapovanie> mapovanie = {});
// The same, with the mapping of the profile read from the database open in
// `db`; fails with the line of MapovanieNastaveni.
Vysledok<NastaveniaBehu> NastaveniaBehuProfilu(Databaza& db, const Nastavenia& n,
                                               const NastaveniaBehu& volby);

// The profiles of `profily` other than `profil` that take exports of the
// same input folder (compared as SpolocneVystupy compares folders), each
// with its conversion: a run of `profil` names their exports as theirs.
std::vector<ProfilPriecinka> KonverzieInychProfilov(const std::vector<Profil>& profily,
                                                    const Profil& profil);

// The heading line of a profile's run when several run in turn.
std::string NadpisProfilu(const std::string& nazov);

// Hears a run of every profile: the run's events, and which profile runs.
class PozorovatelProfilov : public PozorovatelBehu {
 public:
  // The run of `profil` with `nastavenia` begins; its heading line has been
  // told.
  virtual void ZaciatokProfilu(const Profil& /*profil*/, const NastaveniaBehu& /*nastavenia*/) {}
};

// Hears a run of every profile and passes the run's events on to `dalsi`
// (and so to its log file); a host says what the start of each profile
// means to it.
class PozorovatelProfilovSDennikom : public PozorovatelProfilov {
 public:
  explicit PozorovatelProfilovSDennikom(PozorovatelSDennikom& dalsi) : dalsi_(dalsi) {}
  void Riadok(const std::string& riadok) override { dalsi_.Riadok(riadok); }
  void VypisZapisany(int cislo, int dalsie) override { dalsi_.VypisZapisany(cislo, dalsie); }
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    dalsi_.Postup(poradie, pocet, nazov);
  }
  void Krok() override { dalsi_.Krok(); }

 protected:
  PozorovatelSDennikom& dalsi_;
};

// Runs every profile of the database open in `db` in turn, in the order of
// NacitajProfily, each under its heading line (NadpisProfilu), with the
// options of `volby`. A profile whose settings do not let it run, or whose
// number is unconfirmed in a run that writes, is passed over with the
// reasons (ChybyProfilu, and the line of each SpolocneVstupy pair it is in)
// and counts as skipped; a profile that
// converts by a stored mapping runs by that mapping. The counts add
// up; a file that one profile refused counts as refused only when no profile
// of the same input folder took it (one folder of mixed exports), and
// `OdmietnuteSubory` names those. The run stops at a profile whose record
// could not be stored. `DalsieCislo` is left at 0.
VysledokBehu VykonajProfily(Databaza& db, const NastaveniaBehu& volby,
                            PozorovatelProfilov& pozorovatel);

}  // namespace mirvano
