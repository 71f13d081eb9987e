// Running one profile or every profile in turn, as both hosts (the window's
// worker and mirvano-cli) do it: the run's settings made from a profile's,
// the run recorded under the profile, and the verified copy of user.dat
// that follows a run that changed it.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/vysledok.h"
#include "conversion/beh.h"
#include "conversion/zaznam_behu.h"
#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

struct CestyAplikacie;
struct Mapovanie;

// The run of a profile's settings: its folders, conversion, account with the
// conversion's bank code, periodicity, currency, and its stored number (kept
// within 1 to 999); Znova, Skuska and UlozitCislo as in `volby`. With
// `mapovanie` (the one the profile converts by, or a mapping file of its
// own), the run converts by it, with the mapping's own bank code; a mapping
// file makes the key "mapping" of a profile of a built-in conversion.
NastaveniaBehu NastaveniaBehuProfilu(const Nastavenia& n, const NastaveniaBehu& volby,
                                     std::shared_ptr<const Mapovanie> mapovanie = {});
// The same, with the mapping of the profile read from the database open in
// `db`; fails with the line of MapovanieNastaveni.
Vysledok<NastaveniaBehu> NastaveniaBehuProfilu(Databaza& db, const Nastavenia& n,
                                               const NastaveniaBehu& volby);

// The profiles of `profily` other than `profil` that take exports of the
// same input folder (compared as TeIstePriecinky compares folders), each
// with its conversion: a run of `profil` names their exports as theirs.
std::vector<ProfilPriecinka> KonverzieInychProfilov(const std::vector<Profil>& profily,
                                                    const Profil& profil);

// The heading line of a profile's run, and of its summary.
std::string NadpisProfilu(const std::string& nazov);

// The run of profile `profil` with `nastavenia`, recorded in the record of
// conversions of the database open in `db` under that profile (VykonajBeh).
VysledokBehu VykonajProfil(Databaza& db, std::int64_t profil, const NastaveniaBehu& nastavenia,
                           PozorovatelBehu& pozorovatel);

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
// could not be stored, and when the profiles cannot be read (`Zastaveny`,
// with a line that says why). `DalsieCislo` is left at 0.
VysledokBehu VykonajProfily(Databaza& db, const NastaveniaBehu& volby,
                            PozorovatelProfilov& pozorovatel);

// After a command that changed the database open in `db`, or met a page of
// it that does not read, while the program folder is still locked: a
// verified copy of it (ZalohujNastavenia, `krok` after each of its steps),
// or the mark that has the next start-up check it. Nothing is done after a
// command that changed nothing. From before a copy of changes until it has
// gone through, the mark cesty.CestaZastaranychZaloh says that the copies
// miss them: a copy restored while it stands has every number
// unconfirmed. Fails with the line that tells of a copy that could not be
// made (TextNevytvorenejZalohy). A copy that fails harms neither user.dat
// nor the copies kept before.
Vysledok<void> ZalohujPoZmene(Databaza& db, const CestyAplikacie& cesty,
                              const std::function<void()>& krok = {});

}  // namespace mirvano
