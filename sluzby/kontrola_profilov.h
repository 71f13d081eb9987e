// What the profiles' settings let a run do, as both hosts (the window and
// mirvano-cli) tell it: why a profile may not run, which profiles would get
// in each other's way, and which profile a mistyped name means.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/kontrola_nastaveni.h"
#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

// The same folder: one existing folder reached by both texts (another
// spelling, a link), or the same text of one that does not exist.
// Each text is looked up once for the life of the object
// (PorovnaniePriecinkov): an object serves one comparison of many.
class TeIstePriecinky {
 public:
  bool operator()(const std::string& a, const std::string& b);

 private:
  PorovnaniePriecinkov porovnanie_;
};

// The names of `profily`, the closest to `nazov` first: by the fewest
// letters to change, letter case and diacritics aside (a name typed without
// its accents comes first), then as NacitajProfily orders them.
std::vector<std::string> NazvyPodlaPodobnosti(const std::vector<Profil>& profily,
                                              std::string_view nazov);

// The settings of a new profile made beside `vzor` (the profile shown): its
// conversion and periodicity; folders, account and currency empty and the
// numbering from 1 its own, so that it never runs on another profile's
// folders.
Nastavenia NastaveniaNovehoProfilu(const Nastavenia& vzor);

// Two profiles that would move exports into the same output folder under the
// same account.
struct SpolocnyVystup {
  std::string prvy, druhy;  // their names, in the order of `profily`
  std::string cisloUctu;
};
// Every such pair of `profily`. Output folders are the same as
// TeIstePriecinky compares them; an empty folder or account pairs with
// nothing. The same input folder is no conflict: one folder of mixed
// exports serves profiles of different conversions.
std::vector<SpolocnyVystup> SpolocneVystupy(const std::vector<Profil>& profily);
// The warning of such a pair, as the run tab and --profiles print it.
std::string UpozornenieSpolocnehoVystupu(const SpolocnyVystup& dvojica);

// Two profiles that would take the exports of one input folder by one
// conversion (the same built-in one, or the same stored mapping): neither
// can tell its own account's exports from the other's.
struct SpolocnyVstup {
  std::string prvy, druhy;  // their names, in the order of `profily`
};
// Every such pair of `profily`, whose mappings are read from `db`. Input
// folders are the same as TeIstePriecinky compares them; an empty folder
// pairs with nothing, and so does a mapping that reads the account each
// export states (each profile then takes its own account's exports), and
// two profiles of different currencies. A mapping that cannot be read
// counts as one that states no account.
std::vector<SpolocnyVstup> SpolocneVstupy(Databaza& db, const std::vector<Profil>& profily);
// The line that refuses such a pair, naming both.
std::string PopisSpolocnehoVstupu(const SpolocnyVstup& dvojica);
// True when profile `nazov` is one of `dvojica`.
bool JeVDvojici(const SpolocnyVstup& dvojica, const std::string& nazov);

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

// True when some profile of `profily` would run in a run of every profile
// that writes: nothing missing in its settings, its number confirmed, and in
// no pair of SpolocneVstupy.
bool NiektoryProfilBezi(Databaza& db, const std::vector<Profil>& profily);

}  // namespace mirvano
