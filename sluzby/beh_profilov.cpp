/*
 * Turns stored profiles into runs and carries them out one after another. VykonajProfily reads the
 * profiles once, asks kontrola_profilov for reasons not to run each, builds the run's settings
 * with NastaveniaBehuProfilu and hands them to VykonajProfil, which ties the run to that profile's
 * record. Counts are added up as the runs end, but refused files are gathered with their folders
 * and judged only after the loop, because a later profile may take what an earlier one refused.
 * ZalohujPoZmene goes by the changes counted on the connection, so it belongs after the writes, on
 * the same Databaza.
 */
#include "sluzby/beh_profilov.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "common/subory.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "settings/zaloha.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {

namespace {

// A file that profile runs in the same input folder saw.
struct SuborVPriecinku {
  // The folder stands as its profile's settings spell it, so two different texts may mean one
  // folder.
  std::string Priecinok, Nazov;
};

// Adds the counts and keeps a flag once any run has set it. Refused files are not added here,
// since they can be counted only when every run has ended.
void Pripocitaj(VysledokBehu& spolu, const VysledokBehu& beh) {
  spolu.Vypisy += beh.Vypisy;
  spolu.Preskocene += beh.Preskocene;
  spolu.Nepresunute += beh.Nepresunute;
  spolu.Zadrzane += beh.Zadrzane;
  spolu.Zastaveny = spolu.Zastaveny || beh.Zastaveny;
  spolu.Vycerpane = spolu.Vycerpane || beh.Vycerpane;
  spolu.Obsadeny = spolu.Obsadeny || beh.Obsadeny;
}

// The files that some profile refused and no profile of the same input
// folder took. Folders are few (one per profile) and compared among
// themselves once; files are then looked up by folder and name.
std::vector<SuborVPriecinku> NikymNeprijate(const std::vector<SuborVPriecinku>& odmietnute,
                                            const std::vector<SuborVPriecinku>& prijate) {
  std::vector<std::string> priecinky;  // each folder once, by its first text
  // Remembers the class of each text already met, so a folder is compared with the others only the
  // first time its text comes up.
  std::map<std::string, std::size_t> triedy;
  TeIstePriecinky tenIsty;
  auto trieda = [&](const std::string& text) {
    if (const auto it = triedy.find(text); it != triedy.end()) return it->second;
    std::size_t i = 0;
    while (i < priecinky.size() && !tenIsty(priecinky[i], text)) ++i;
    if (i == priecinky.size()) priecinky.push_back(text);
    return triedy[text] = i;
  };
  std::set<std::pair<std::size_t, std::string>> prijaty, uvedeny;
  // Has to be complete before the refused files are looked at. If tenIsty takes two spellings for
  // one folder, both get class 0, so b.csv refused under one and taken under the other gives the
  // same key (0, "b.csv") and is not reported.
  for (const SuborVPriecinku& s : prijate) prijaty.emplace(trieda(s.Priecinok), s.Nazov);
  std::vector<SuborVPriecinku> zostali;
  for (const SuborVPriecinku& o : odmietnute) {
    std::pair<std::size_t, std::string> kluc{trieda(o.Priecinok), o.Nazov};
    // The insert fails for a key already there, so a file that two profiles refused is listed
    // once, at its first refusal.
    if (!prijaty.contains(kluc) && uvedeny.insert(std::move(kluc)).second) zostali.push_back(o);
  }
  return zostali;
}

}  // namespace

NastaveniaBehu NastaveniaBehuProfilu(const Nastavenia& n, const NastaveniaBehu& volby,
                                     std::shared_ptr<const Mapovanie> mapovanie) {
  NastaveniaBehu beh = volby;
  beh.PriecinokVstup = n.PriecinokVstup;
  beh.PriecinokVystup = n.PriecinokVystup;
  beh.Format = n.Format;
  beh.CisloUctu = n.CisloUctu;
  // A mapping that could not be read, or a key of no conversion, has no
  // bank code to give.
  const PopisKonverzie* k = NajdiKonverziu(n.Format);
  beh.KodBanky = k != nullptr ? std::string(k->KodBanky) : std::string();
  if (mapovanie) {
    // A mapping file of its own in place of the profile's conversion.
    if (!JeKlucMapovania(beh.Format)) beh.Format = kKlucMapovania;
    // Read before the pointer is moved into beh below, which leaves mapovanie empty.
    beh.KodBanky = mapovanie->KodBanky;
  }
  beh.Mapovanie = std::move(mapovanie);
  beh.Mena = n.Mena;
  beh.Periodicita = n.Periodicita;
  // A stored 0 or a negative number becomes 1, and one above the limit becomes the limit.
  beh.CisloVypisu = std::clamp(n.CisloVypisu, 1, kNajvyssieCisloVypisu);
  return beh;
}

Vysledok<NastaveniaBehu> NastaveniaBehuProfilu(Databaza& db, const Nastavenia& n,
                                               const NastaveniaBehu& volby) {
  Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  // A mapping that fails to read ends here; an empty pointer goes on, and the overload above then
  // keeps the profile's own conversion.
  if (!mapovanie) return mapovanie.chyba();
  return NastaveniaBehuProfilu(n, volby, std::move(*mapovanie));
}

std::vector<ProfilPriecinka> KonverzieInychProfilov(const std::vector<Profil>& profily,
                                                    const Profil& profil) {
  // The profile itself is left out by its Id, and profiles with no input folder chosen are passed
  // over before the folders are compared.
  std::vector<ProfilPriecinka> ine;
  TeIstePriecinky tenIsty;
  for (const Profil& iny : profily)
    if (iny.Id != profil.Id && !iny.Nastavenia.PriecinokVstup.empty() &&
        tenIsty(iny.Nastavenia.PriecinokVstup, profil.Nastavenia.PriecinokVstup))
      ine.push_back(
          {iny.Nazov, iny.Nastavenia.Format, iny.Nastavenia.CisloUctu, iny.Nastavenia.Mena});
  return ine;
}

std::string NadpisProfilu(const std::string& nazov) { return "Profil: " + nazov; }

VysledokBehu VykonajProfil(Databaza& db, std::int64_t profil, const NastaveniaBehu& nastavenia,
                           PozorovatelBehu& pozorovatel) {
  EvidenciaDatabazy evidencia(db, profil);
  return VykonajBeh(nastavenia, evidencia, pozorovatel);
}

VysledokBehu VykonajProfily(Databaza& db, const NastaveniaBehu& volby,
                            PozorovatelProfilov& pozorovatel) {
  VysledokBehu spolu;
  spolu.DalsieCislo = 0;
  const Vysledok<std::vector<Profil>> profily = NacitajProfily(db);
  if (!profily) {
    pozorovatel.Riadok("Profily sa nepodarilo načítať z databázy nastavení (" + profily.dovod() +
                       ").");
    spolu.Zastaveny = true;
    return spolu;
  }
  std::vector<SuborVPriecinku> odmietnute, prijate;
  // Worked out once over all the profiles; both profiles of a pair are then skipped, not just the
  // later one.
  const std::vector<SpolocnyVstup> spolocne = SpolocneVstupy(db, *profily);
  for (const Profil& profil : *profily) {
    pozorovatel.Riadok(NadpisProfilu(profil.Nazov));
    std::vector<std::string> chyby = ChybyProfilu(db, profil, volby.Skuska);
    for (const SpolocnyVstup& d : spolocne)
      if (JeVDvojici(d, profil.Nazov)) chyby.push_back(PopisSpolocnehoVstupu(d));
    Vysledok<NastaveniaBehu> beh = NastaveniaBehuProfilu(db, profil.Nastavenia, volby);
    // ChybyProfilu already reports a mapping that does not read, so this reason is added only when
    // nothing else was found. Either way a failed beh leaves chyby non-empty, which is what lets
    // it be dereferenced below.
    if (chyby.empty() && !beh) chyby.push_back(beh.dovod());
    if (!chyby.empty()) {
      for (const std::string& chyba : chyby) pozorovatel.Riadok(chyba);
      pozorovatel.Riadok("Profil sa preskočil.");
      ++spolu.Preskocene;
      continue;
    }
    NastaveniaBehu& nastavenia = *beh;
    pozorovatel.ZaciatokProfilu(profil, nastavenia);
    // Made from the whole list, so the run also knows the exports of profiles that were themselves
    // skipped.
    nastavenia.KonverzieInychProfilov = KonverzieInychProfilov(*profily, profil);
    const VysledokBehu vysledok = VykonajProfil(db, profil.Id, nastavenia, pozorovatel);
    Pripocitaj(spolu, vysledok);
    for (const std::string& nazov : vysledok.OdmietnuteSubory)
      odmietnute.push_back({profil.Nastavenia.PriecinokVstup, nazov});
    for (const std::string& nazov : vysledok.PrijateSubory)
      prijate.push_back({profil.Nastavenia.PriecinokVstup, nazov});
    // Comes after the counts and files were taken over, so the summary below still covers the run
    // that stopped.
    if (vysledok.Zastaveny) break;
  }
  // The first of them by name, the rest counted.
  std::string riadok = "Súbory, ktoré neprijal žiadny profil: ";
  for (const SuborVPriecinku& s : NikymNeprijate(odmietnute, prijate)) {
    // The name is stored after this test, so size() is the number already listed: names past the
    // limit go into the vector but not into the line.
    if (spolu.OdmietnuteSubory.size() < kNajviacVymenovanych) {
      if (!spolu.OdmietnuteSubory.empty()) riadok += ", ";
      riadok += CitatelnyNazov(s.Nazov);
    }
    spolu.OdmietnuteSubory.push_back(s.Nazov);
  }
  spolu.Odmietnute = static_cast<int>(spolu.OdmietnuteSubory.size());
  // With a single profile the count and names are still returned, only the summary line is left
  // out.
  if (spolu.Odmietnute == 0 || profily->size() <= 1) return spolu;
  pozorovatel.Riadok(riadok);
  if (spolu.OdmietnuteSubory.size() > kNajviacVymenovanych)
    pozorovatel.Riadok(NevypisaneSubory("ktoré neprijal žiadny profil",
                                        spolu.OdmietnuteSubory.size() - kNajviacVymenovanych));
  return spolu;
}

Vysledok<void> ZalohujPoZmene(Databaza& db, const CestyAplikacie& cesty,
                              const std::function<void()>& krok) {
  const bool zmeny = db.ZmenySpojenia() > 0;
  // A damaged page is reason enough for a copy even when nothing was written, but then no mark is
  // made, as the copies miss no changes.
  if (!zmeny && !db.StretlaPoskodenie()) return {};
  // Marked first: a stop in the middle of the copy leaves the mark too.
  std::error_code ignoruj;
  if (zmeny) PlatformaVytvorSukromny(cesty.CestaZastaranychZaloh, ignoruj);
  const Vysledok<Zaloha> zaloha = ZalohujNastavenia(db, cesty, krok);
  if (!zaloha) return Chyba{TextNevytvorenejZalohy(cesty, zaloha.dovod())};
  // Reached only after a copy that succeeded, so a failure leaves the mark standing; it also
  // clears a mark left by an earlier failed copy.
  fs::remove(cesty.CestaZastaranychZaloh, ignoruj);
  return {};
}

}  // namespace mirvano
