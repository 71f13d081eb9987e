#include "settings/profily.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "common/subory.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"

namespace mirvano {

namespace fs = std::filesystem;

namespace {

// The columns of a profile, as every version with profiles kept them.
constexpr char kStlpceProfilu[] =
    "Id, Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita";
// The columns of a profile as this version reads them: those and its currency.
const std::string kCitaneStlpce = std::string(kStlpceProfilu) + ", Mena";

Profil ProfilZRiadku(const Databaza::Riadok& r) {
  Profil p;
  p.Id = r.Cislo(0);
  p.Nazov = r.Text(1);
  p.Nastavenia.PriecinokVstup = r.Text(2);
  p.Nastavenia.PriecinokVystup = r.Text(3);
  p.Nastavenia.Format = r.Text(4);
  p.Nastavenia.CisloUctu = r.Text(5);
  p.Nastavenia.CisloVypisu = static_cast<int>(r.Cislo(6));
  p.Nastavenia.Periodicita = static_cast<int>(r.Cislo(7));
  p.Nastavenia.Mena = r.Text(8);
  return p;
}

// Another profile than `okrem` that has the name (letter case aside).
Vysledok<bool> NazovObsadeny(Databaza& db, const std::string& nazov, std::int64_t okrem) {
  bool obsadeny = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM Profily WHERE Nazov = ?1 AND Id <> ?2;",
               {nazov, std::to_string(okrem)}, [&](const Databaza::Riadok&) { obsadeny = true; });
  if (!v) return Chyba{v.dovod()};
  return obsadeny;
}

Vysledok<std::string> VolnyNazov(Databaza& db, const std::string& nazov, std::int64_t okrem) {
  Vysledok<std::string> platny = NazovProfilu(nazov);
  if (!platny) return platny;
  const Vysledok<bool> obsadeny = NazovObsadeny(db, *platny, okrem);
  if (!obsadeny) return Chyba{obsadeny.dovod()};
  if (*obsadeny) return Chyba{"profil s názvom „" + *platny + "“ už existuje"};
  return platny;
}

// The same folder: one existing folder reached by both texts, or one text.
bool TenIstyPriecinok(const std::string& a, const std::string& b) {
  return a == b || RovnakyPriecinok(CestaZUtf8(a), CestaZUtf8(b));
}

// A file that profile runs in the same input folder saw.
struct SuborVPriecinku {
  std::string Priecinok, Nazov;
};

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
  std::map<std::string, std::size_t> triedy;
  auto trieda = [&](const std::string& text) {
    if (const auto it = triedy.find(text); it != triedy.end()) return it->second;
    std::size_t i = 0;
    while (i < priecinky.size() && !TenIstyPriecinok(priecinky[i], text)) ++i;
    if (i == priecinky.size()) priecinky.push_back(text);
    return triedy[text] = i;
  };
  std::set<std::pair<std::size_t, std::string>> prijaty, uvedeny;
  for (const SuborVPriecinku& s : prijate) prijaty.emplace(trieda(s.Priecinok), s.Nazov);
  std::vector<SuborVPriecinku> zostali;
  for (const SuborVPriecinku& o : odmietnute) {
    std::pair<std::size_t, std::string> kluc{trieda(o.Priecinok), o.Nazov};
    if (!prijaty.contains(kluc) && uvedeny.insert(std::move(kluc)).second) zostali.push_back(o);
  }
  return zostali;
}

}  // namespace

std::vector<ProfilPriecinka> KonverzieInychProfilov(const std::vector<Profil>& profily,
                                                    const Profil& profil) {
  std::vector<ProfilPriecinka> ine;
  for (const Profil& iny : profily)
    if (iny.Id != profil.Id && !iny.Nastavenia.PriecinokVstup.empty() &&
        TenIstyPriecinok(iny.Nastavenia.PriecinokVstup, profil.Nastavenia.PriecinokVstup))
      ine.push_back({iny.Nazov, iny.Nastavenia.Format, iny.Nastavenia.CisloUctu,
                     iny.Nastavenia.Mena});
  return ine;
}

Vysledok<std::vector<Profil>> NacitajProfily(Databaza& db) {
  std::vector<Profil> profily;
  const Vysledok<void> v = db.Dotaz(
      "SELECT " + kCitaneStlpce + " FROM Profily ORDER BY Nazov COLLATE NOCASE, Id;",
      {}, [&](const Databaza::Riadok& r) { profily.push_back(ProfilZRiadku(r)); });
  if (!v) return Chyba{v.dovod()};
  return profily;
}

Vysledok<Profil> NajdiProfil(Databaza& db, const std::string& nazov) {
  std::optional<Profil> profil;
  const Vysledok<void> v =
      db.Dotaz("SELECT " + kCitaneStlpce + " FROM Profily WHERE Nazov = ?1;", {nazov},
               [&](const Databaza::Riadok& r) { profil = ProfilZRiadku(r); });
  if (!v) return Chyba{v.dovod()};
  if (!profil) return Chyba{"profil s názvom „" + nazov + "“ neexistuje"};
  return *profil;
}

namespace {

// A name without letter case and Slovak and Czech diacritics: each letter
// one code point, for comparing names as a person reads them.
std::u32string BezDiakritiky(std::string_view text) {
  static const std::u32string kZ = U"áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ";
  static const std::u32string kNa = U"aacdeeillnoorrstuuyzaacdeeillnoorrstuuyz";
  std::u32string vysledok;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t dlzka = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t znak = dlzka == 1 ? c : c & (0x3F >> (dlzka - 1));
    for (std::size_t k = 1; k < dlzka && i + k < text.size(); ++k)
      znak = znak << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += dlzka;
    if (const std::size_t j = kZ.find(znak); j != std::u32string::npos) znak = kNa[j];
    if (znak >= U'A' && znak <= U'Z') znak = znak - U'A' + U'a';
    vysledok += znak;
  }
  return vysledok;
}

// The fewest letters to add, remove or change to make `a` into `b`.
std::size_t Vzdialenost(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> riadok(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) riadok[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonala = riadok[0];
    riadok[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t hore = riadok[j];
      riadok[j] =
          std::min({riadok[j] + 1, riadok[j - 1] + 1, diagonala + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonala = hore;
    }
  }
  return riadok[b.size()];
}

}  // namespace

std::vector<std::string> NazvyPodlaPodobnosti(const std::vector<Profil>& profily,
                                              std::string_view nazov) {
  const std::u32string hladany = BezDiakritiky(nazov);
  std::vector<std::pair<std::size_t, std::string>> nazvy;
  for (const Profil& p : profily)
    nazvy.emplace_back(Vzdialenost(BezDiakritiky(p.Nazov), hladany), p.Nazov);
  std::stable_sort(nazvy.begin(), nazvy.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> vysledok;
  for (auto& [vzdialenost, n] : nazvy) vysledok.push_back(std::move(n));
  return vysledok;
}

Vysledok<std::string> NazovProfilu(const std::string& nazov) {
  std::size_t od = 0, po = nazov.size();
  while (od < po && (nazov[od] == ' ' || nazov[od] == '\t')) ++od;
  while (po > od && (nazov[po - 1] == ' ' || nazov[po - 1] == '\t')) --po;
  if (od == po) return Chyba{"názov profilu nesmie byť prázdny"};
  const std::string orezany = nazov.substr(od, po - od);
  for (const char c : orezany)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      return Chyba{"názov profilu nesmie obsahovať riadiace znaky"};
  return orezany;
}

Vysledok<std::int64_t> PridajProfil(Databaza& db, const std::string& nazov,
                                    const Nastavenia& nastavenia) {
  const Vysledok<std::string> platny = VolnyNazov(db, nazov, 0);
  if (!platny) return Chyba{platny.dovod()};
  const std::optional<std::string> mena = HodnotaStlpca(Stlpec::Mena, nastavenia.Mena);
  if (!mena) return Chyba{"mena „" + nastavenia.Mena + "“ nie je kód meny"};
  const Vysledok<void> v = db.Vykonaj(
      "INSERT INTO Profily (Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
      "CisloVypisu, Periodicita, Mena) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);",
      {*platny, nastavenia.PriecinokVstup, nastavenia.PriecinokVystup, nastavenia.Format,
       nastavenia.CisloUctu, std::to_string(nastavenia.CisloVypisu),
       std::to_string(nastavenia.Periodicita), *mena});
  if (!v) return Chyba{v.dovod()};
  return db.PoslednyRiadok();
}

Vysledok<void> PremenujProfil(Databaza& db, std::int64_t profil, const std::string& nazov) {
  const Vysledok<std::string> platny = VolnyNazov(db, nazov, profil);
  if (!platny) return Chyba{platny.dovod()};
  return db.Zmen("UPDATE Profily SET Nazov = ?1 WHERE Id = ?2;", {*platny, std::to_string(profil)},
                 "taký profil neexistuje");
}

Vysledok<void> OdstranProfil(Databaza& db, std::int64_t profil) {
  return db.Transakcia([&]() -> Vysledok<void> {
    std::int64_t pocet = 0;
    Vysledok<void> v = db.Dotaz("SELECT count(*) FROM Profily;", {},
                                [&](const Databaza::Riadok& r) { pocet = r.Cislo(0); });
    if (!v) return v;
    if (pocet <= 1) return Chyba{"posledný profil nemožno odstrániť"};
    v = db.Zmen("DELETE FROM Profily WHERE Id = ?1;", {std::to_string(profil)},
                "taký profil neexistuje");
    if (!v) return v;
    // The record of conversions keeps the Id; the selection moves on.
    return db.Vykonaj(
        "UPDATE VybranyProfil SET IdProfilu = (SELECT Id FROM Profily ORDER BY Nazov COLLATE "
        "NOCASE, Id LIMIT 1) WHERE IdProfilu NOT IN (SELECT Id FROM Profily);");
  });
}

std::vector<SpolocnyVystup> SpolocneVystupy(const std::vector<Profil>& profily) {
  std::vector<SpolocnyVystup> dvojice;
  for (std::size_t i = 0; i < profily.size(); ++i) {
    const Nastavenia& a = profily[i].Nastavenia;
    if (a.PriecinokVystup.empty() || a.CisloUctu.empty()) continue;
    for (std::size_t j = i + 1; j < profily.size(); ++j) {
      const Nastavenia& b = profily[j].Nastavenia;
      if (a.CisloUctu == b.CisloUctu && !b.PriecinokVystup.empty() &&
          TenIstyPriecinok(a.PriecinokVystup, b.PriecinokVystup))
        dvojice.push_back({profily[i].Nazov, profily[j].Nazov, a.CisloUctu});
    }
  }
  return dvojice;
}

std::vector<SpolocnyVstup> SpolocneVstupy(Databaza& db, const std::vector<Profil>& profily) {
  // Whether each profile's conversion tells accounts apart by what the
  // export states: a bank's standard statement, or a mapping that reads it.
  std::vector<bool> rozlisuje;
  for (const Profil& p : profily) {
    const PopisKonverzie* k = NajdiKonverziu(p.Nastavenia.Format);
    const Vysledok<std::shared_ptr<const Mapovanie>> m = MapovanieNastaveni(db, p.Nastavenia);
    rozlisuje.push_back((k && k->UvadzaVlastnyUcet) || (m && *m && (*m)->UvadzaVlastnyUcet()));
  }
  std::vector<SpolocnyVstup> dvojice;
  for (std::size_t i = 0; i < profily.size(); ++i) {
    const Nastavenia& a = profily[i].Nastavenia;
    if (a.PriecinokVstup.empty() || rozlisuje[i]) continue;
    for (std::size_t j = i + 1; j < profily.size(); ++j) {
      const Nastavenia& b = profily[j].Nastavenia;
      // One key: the same built-in conversion, or the same stored mapping.
      // Two currencies set apart what each takes of an export.
      const bool inaMena = !a.Mena.empty() && !b.Mena.empty() && a.Mena != b.Mena;
      if (ZnamyKluc(a.Format) && a.Format == b.Format && !inaMena && !b.PriecinokVstup.empty() &&
          TenIstyPriecinok(a.PriecinokVstup, b.PriecinokVstup))
        dvojice.push_back({profily[i].Nazov, profily[j].Nazov});
    }
  }
  return dvojice;
}

std::string PopisSpolocnehoVstupu(const SpolocnyVstup& d) {
  return "Profily „" + d.prvy + "“ a „" + d.druhy +
         "“ berú výpisy z toho istého vstupného priečinka tou istou konverziou, takže ani jeden "
         "nerozozná výpisy svojho účtu. Zmeňte vstupný priečinok jedného z nich (alebo v "
         "mapovaní určte, kde výpis uvádza vlastný účet, alebo profilom účtov v rôznych menách "
         "nastavte ich menu).";
}

std::vector<std::string> ChybyProfilu(Databaza& db, const Nastavenia& n) {
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  const KontrolaNastaveni kontrola =
      SkontrolujNastavenia({n.PriecinokVstup, n.PriecinokVystup, n.CisloUctu, n.Format,
                            n.Periodicita, mapovanie ? *mapovanie : nullptr, n.Mena});
  std::vector<std::string> chyby;
  for (const ProblemNastavenia& p : kontrola.Problemy) {
    if (std::string sprava = SpravaSuhrnu(p); !sprava.empty()) chyby.push_back(std::move(sprava));
    if (std::string zadany = ZadanyPriecinok(p); !zadany.empty())
      chyby.push_back(std::move(zadany));
    if (p.Co == Nedostatok::Neznamy && p.Kde == Nastavenie::Periodicita)
      chyby.push_back("Nie je zvolená periodicita výpisov.");
  }
  if (!mapovanie) chyby.push_back(mapovanie.dovod());
  return chyby;
}

const std::string_view kNepotvrdeneCislo =
    "Číslo ďalšieho výpisu treba potvrdiť: nastavenia sa obnovili zo šablóny a pôvodné "
    "číslovanie sa stratilo. Zistite v účtovníctve číslo posledného výpisu a na záložke "
    "Nastavenie potvrďte číslo ďalšieho výpisu.";

std::vector<std::string> ChybyProfilu(Databaza& db, const Profil& profil, bool skuska) {
  std::vector<std::string> chyby = ChybyProfilu(db, profil.Nastavenia);
  if (skuska) return chyby;
  const Vysledok<bool> potvrdene = CisloPotvrdene(db, profil.Id);
  if (!potvrdene)
    chyby.push_back("Nepodarilo sa zistiť, či je číslo ďalšieho výpisu potvrdené (" +
                    potvrdene.dovod() + ").");
  else if (!*potvrdene)
    chyby.emplace_back(kNepotvrdeneCislo);
  return chyby;
}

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
    beh.KodBanky = mapovanie->KodBanky;
  }
  beh.Mapovanie = std::move(mapovanie);
  beh.Mena = n.Mena;
  beh.Periodicita = n.Periodicita;
  beh.CisloVypisu = std::clamp(n.CisloVypisu, 1, kNajvyssieCisloVypisu);
  return beh;
}

Vysledok<NastaveniaBehu> NastaveniaBehuProfilu(Databaza& db, const Nastavenia& n,
                                               const NastaveniaBehu& volby) {
  Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  if (!mapovanie) return Chyba{mapovanie.dovod()};
  return NastaveniaBehuProfilu(n, volby, std::move(*mapovanie));
}

std::string NadpisProfilu(const std::string& nazov) { return "Profil: " + nazov; }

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
  const std::vector<SpolocnyVstup> spolocne = SpolocneVstupy(db, *profily);
  for (const Profil& profil : *profily) {
    pozorovatel.Riadok(NadpisProfilu(profil.Nazov));
    std::vector<std::string> chyby = ChybyProfilu(db, profil, volby.Skuska);
    for (const SpolocnyVstup& d : spolocne)
      if (d.prvy == profil.Nazov || d.druhy == profil.Nazov)
        chyby.push_back(PopisSpolocnehoVstupu(d));
    Vysledok<NastaveniaBehu> beh = NastaveniaBehuProfilu(db, profil.Nastavenia, volby);
    if (chyby.empty() && !beh) chyby.push_back(beh.dovod());
    if (!chyby.empty()) {
      for (const std::string& chyba : chyby) pozorovatel.Riadok(chyba);
      pozorovatel.Riadok("Profil sa preskočil.");
      ++spolu.Preskocene;
      continue;
    }
    NastaveniaBehu& nastavenia = *beh;
    pozorovatel.ZaciatokProfilu(profil, nastavenia);
    EvidenciaDatabazy evidencia(db, profil.Id);
    nastavenia.KonverzieInychProfilov = KonverzieInychProfilov(*profily, profil);
    const VysledokBehu vysledok = VykonajBeh(nastavenia, evidencia, pozorovatel);
    Pripocitaj(spolu, vysledok);
    for (const std::string& nazov : vysledok.OdmietnuteSubory)
      odmietnute.push_back({profil.Nastavenia.PriecinokVstup, nazov});
    for (const std::string& nazov : vysledok.PrijateSubory)
      prijate.push_back({profil.Nastavenia.PriecinokVstup, nazov});
    if (vysledok.Zastaveny) break;
  }
  // The first of them by name, the rest counted.
  std::string riadok = "Súbory, ktoré neprijal žiadny profil: ";
  for (const SuborVPriecinku& s : NikymNeprijate(odmietnute, prijate)) {
    if (spolu.OdmietnuteSubory.size() < kNajviacVymenovanych) {
      if (!spolu.OdmietnuteSubory.empty()) riadok += ", ";
      riadok += CitatelnyNazov(s.Nazov);
    }
    spolu.OdmietnuteSubory.push_back(s.Nazov);
  }
  spolu.Odmietnute = static_cast<int>(spolu.OdmietnuteSubory.size());
  if (spolu.Odmietnute == 0 || profily->size() <= 1) return spolu;
  pozorovatel.Riadok(riadok);
  if (spolu.OdmietnuteSubory.size() > kNajviacVymenovanych)
    pozorovatel.Riadok(NevypisaneSubory("ktoré neprijal žiadny profil",
                                        spolu.OdmietnuteSubory.size() - kNajviacVymenovanych));
  return spolu;
}

bool MaProfily(Databaza& db) {
  bool ma = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Profily';", {},
               [&](const Databaza::Riadok&) { ma = true; });
  return v && ma;
}

Vysledok<void> PrenesProfily(Databaza& db, const fs::path& stara) {
  Vysledok<void> v = db.Priloz(stara, "stara");
  if (!v) return v;
  // A version that keeps mappings gives them, and the mapping of each
  // profile; an earlier one has none.
  bool sMapovaniami = false;
  v = db.Dotaz("SELECT 1 FROM stara.sqlite_master WHERE type = 'table' AND name = 'Mapovania';", {},
               [&](const Databaza::Riadok&) { sMapovaniami = true; });
  // One that keeps unconfirmed numbers gives them too: a number that was to
  // be confirmed stays so.
  bool sNepotvrdenymi = false;
  if (v)
    v = db.Dotaz(
        "SELECT 1 FROM stara.sqlite_master WHERE type = 'table' AND name = 'NepotvrdeneCisla';", {},
        [&](const Databaza::Riadok&) { sNepotvrdenymi = true; });
  // One that keeps a currency per profile gives it; an earlier one's
  // profiles take any currency.
  bool sMenou = false;
  if (v)
    v = db.Dotaz("PRAGMA stara.table_info(Profily);", {}, [&](const Databaza::Riadok& r) {
      if (r.Text(1) == "Mena") sMenou = true;
    });
  // Its conversions were numbers: the key of each, a 3 with the mapping of
  // the profile where that version noted it. A file of a version with keys
  // gives them as they are.
  bool sMapovanimProfilu = false;
  if (v && sMapovaniami) {
    sMapovanimProfilu = db.Dotaz("SELECT IdMapovania FROM stara.Profily LIMIT 0;", {}, {}).ok();
    if (!sMapovanimProfilu && db.PoslednyStav() != Databaza::Stav::Odmietnuty)
      v = Chyba{"profily sa nepodarilo prečítať"};
  }
  const std::string format =
      "CASE WHEN typeof(Format) = 'text' THEN Format ELSE " +
      KlucZoStarehoCislaSql(
          "Format", sMapovanimProfilu ? "'" + std::string(kKlucMapovania) + ":' || IdMapovania" : "") +
      " END";
  const std::string mena = sMenou ? ", Mena" : "";
  std::vector<std::string> prikazy = {
      "DELETE FROM Profily;",
      std::string("INSERT INTO Profily (") + kStlpceProfilu + mena +
          ") SELECT Id, Nazov, PriecinokVstup, PriecinokVystup, " + format +
          ", CisloUctu, CisloVypisu, Periodicita" + mena + " FROM stara.Profily;",
      "UPDATE VybranyProfil SET IdProfilu = (SELECT IdProfilu FROM stara.VybranyProfil);",
      // The numbering of Ids goes on from where the old file left it.
      "UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM "
      "stara.sqlite_sequence WHERE name = 'Profily'), 0)) WHERE name = 'Profily';"};
  if (sMapovaniami)
    prikazy.push_back(
        "INSERT INTO Mapovania (Id, Nazov, Json) SELECT Id, Nazov, Json FROM stara.Mapovania;");
  if (sNepotvrdenymi)
    prikazy.push_back(
        "INSERT INTO NepotvrdeneCisla (IdProfilu) SELECT IdProfilu FROM stara.NepotvrdeneCisla;");
  if (v)
    v = db.Transakcia([&] {
      Vysledok<void> krok;
      for (const std::string& prikaz : prikazy)
        if (krok) krok = db.Vykonaj(prikaz);
      return krok;
    });
  const Vysledok<void> odpoj = db.Vykonaj("DETACH DATABASE stara;");
  if (!v) return v;
  return odpoj;
}

}  // namespace mirvano
