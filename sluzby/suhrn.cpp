#include "sluzby/suhrn.h"

#include <memory>
#include <optional>

#include "conversion/beh.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/zaznam_behu.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "sluzby/beh_profilov.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {

namespace {

// The stored mapping that key `kluc` names, when there is one.
std::optional<UlozeneMapovanie> UlozeneMapovanieKluca(Databaza& db, const std::string& kluc) {
  const std::optional<std::int64_t> id = IdMapovaniaKluca(kluc);
  if (!id) return std::nullopt;
  Vysledok<UlozeneMapovanie> m = NajdiMapovanie(db, *id);
  if (!m) return std::nullopt;
  return std::move(*m);
}

// The conversion as the summary names it: a mapping that reads by its name,
// one that does not by the name it is stored under, a built-in conversion by
// its own; nothing for a key of no conversion or a mapping no longer stored.
std::string NazovKonverzie(Databaza& db, const Nastavenia& n,
                           const Vysledok<std::shared_ptr<const Mapovanie>>& mapovanie) {
  if (mapovanie && *mapovanie) return "mapovanie " + (*mapovanie)->Nazov;
  if (const std::optional<UlozeneMapovanie> ulozene = UlozeneMapovanieKluca(db, n.Format))
    return ulozene->Nazov;
  const PopisKonverzie* k = NajdiKonverziu(n.Format);
  return k != nullptr ? std::string(k->Nazov) : std::string();
}

}  // namespace

std::string KodBankyNastaveni(Databaza& db, const Nastavenia& n) {
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  if (mapovanie && *mapovanie) return (*mapovanie)->KodBanky;
  if (UlozeneMapovanieKluca(db, n.Format)) return {};
  return std::string(KodBankyNastavenia(n.Format));
}

SuhrnNastaveni SuhrnBehu(Databaza& db, const Profil& profil) {
  const Nastavenia& n = profil.Nastavenia;
  SuhrnNastaveni suhrn;
  std::vector<std::string>& riadky = suhrn.Riadky;
  riadky.push_back(NadpisProfilu(profil.Nazov));

  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = n.PriecinokVstup;
  zadane.PriecinokVystup = n.PriecinokVystup;
  zadane.CisloUctu = n.CisloUctu;
  zadane.Format = n.Format;
  zadane.Periodicita = n.Periodicita;
  zadane.Mena = n.Mena;
  // A profile that converts by a stored mapping names it, or why it cannot
  // be used.
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  if (mapovanie) zadane.Mapovanie = *mapovanie;
  const KontrolaNastaveni kontrola = SkontrolujNastavenia(zadane);
  // The summary's line for a problem, and the text of a folder that does not
  // exist, so that a typo shows.
  auto problem = [&](Nastavenie kde) {
    const ProblemNastavenia* p = kontrola.Problem(kde);
    if (p == nullptr) return false;
    riadky.push_back(SpravaSuhrnu(*p));
    if (std::string zadany = ZadanyPriecinok(*p); !zadany.empty())
      riadky.push_back(std::move(zadany));
    return true;
  };

  if (!problem(Nastavenie::PriecinokVstup))
    riadky.push_back("Vstupný priečinok: " + n.PriecinokVstup);
  if (!problem(Nastavenie::PriecinokVystup))
    riadky.push_back("Výstupný priečinok: " + n.PriecinokVystup);
  riadky.push_back("Formát: " + NazovKonverzie(db, n, mapovanie));
  problem(Nastavenie::Format);
  if (!mapovanie) riadky.push_back(mapovanie.dovod());
  if (!problem(Nastavenie::CisloUctu))
    riadky.push_back("Číslo účtu: " + n.CisloUctu + "/" + KodBankyNastaveni(db, n));
  if (!problem(Nastavenie::Mena) && !n.Mena.empty()) riadky.push_back("Mena účtu: " + n.Mena);
  riadky.push_back("Periodicita výpisov: " + std::string(NazovPeriodicity(n.Periodicita)));
  riadky.push_back(std::string(kCisloDalsiehoVypisu) + std::to_string(n.CisloVypisu));
  // A trial writes nothing, so an unconfirmed number holds back the run
  // alone.
  const Vysledok<bool> potvrdene = CisloPotvrdene(db, profil.Id);
  const bool nepotvrdene = potvrdene && !*potvrdene;
  if (nepotvrdene) riadky.emplace_back(kNepotvrdeneCislo);
  riadky.emplace_back("Uvedené parametre môžete zmeniť na záložke Nastavenie.");

  // A profile that shares its input folder and conversion with another
  // cannot tell its exports from the other's: it does not run either.
  const Vysledok<std::vector<Profil>> profily = NacitajProfily(db);
  bool spolocnyVstup = false;
  if (profily)
    for (const SpolocnyVstup& d : SpolocneVstupy(db, *profily)) {
      riadky.push_back(PopisSpolocnehoVstupu(d));
      spolocnyVstup = spolocnyVstup || JeVDvojici(d, profil.Nazov);
    }

  suhrn.Skuska = kontrola.Spustitelne() && mapovanie.ok();
  suhrn.Start = suhrn.Skuska && !nepotvrdene && !spolocnyVstup;
  suhrn.Vsetky = profily && NiektoryProfilBezi(db, *profily);
  if (suhrn.Start) riadky.emplace_back("Operáciu spustíte kliknutím na tlačidlo Štart!");
  if (profily)
    for (const SpolocnyVystup& s : SpolocneVystupy(*profily))
      riadky.push_back(UpozornenieSpolocnehoVystupu(s));
  return suhrn;
}

UlozeneNastavenia UlozeneNastaveniaProfilu(Databaza& db, const Profil& profil) {
  const Nastavenia& ulozene = profil.Nastavenia;
  const Vysledok<NastaveniaBehu> n = NastaveniaBehuProfilu(db, ulozene, NastaveniaBehu{});
  UlozeneNastavenia vysledok;
  vysledok.Riadky = RiadkyNastaveni(n ? *n : NastaveniaBehuProfilu(ulozene, {}));
  // After the conversion's line: the input, the output, the conversion.
  if (!n) vysledok.Riadky.insert(vysledok.Riadky.begin() + 3, n.dovod());
  vysledok.Riadky.push_back(std::string(kCisloDalsiehoVypisu) +
                            std::to_string(ulozene.CisloVypisu));
  const Vysledok<bool> potvrdene = CisloPotvrdene(db, profil.Id);
  vysledok.Nepotvrdene = potvrdene && !*potvrdene;
  return vysledok;
}

std::vector<std::string> UpozorneniaProfilov(Databaza& db, const std::vector<Profil>& profily) {
  std::vector<std::string> riadky;
  for (const SpolocnyVstup& d : SpolocneVstupy(db, profily))
    riadky.push_back("Upozornenie: " + PopisSpolocnehoVstupu(d));
  for (const SpolocnyVystup& s : SpolocneVystupy(profily))
    riadky.push_back(UpozornenieSpolocnehoVystupu(s));
  return riadky;
}

std::string ZaciatokPostupu(int poradie, int pocet) {
  return "Konvertujem " + std::to_string(poradie) + " z " + std::to_string(pocet) + ": ";
}

}  // namespace mirvano
