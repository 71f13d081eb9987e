/*
 * Decides which profiles may run and explains why others may not, and helps with choosing and
 * creating profiles. Two kinds of check work together: ChybyProfilu looks at one profile's
 * settings, mapping and number, while SpolocneVstupy and SpolocneVystupy compare every two
 * profiles and return pairs by name. NiektoryProfilBezi joins the single check with the input
 * pairs, so its answer has to follow the same rules as the skipping in VykonajProfily. Shared
 * outputs only give a warning text and do not count there. Names are matched for a person by
 * stripping diacritics and measuring edit distance.
 */
#include "sluzby/kontrola_profilov.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/subory.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "settings/mapovania.h"

namespace mirvano {

// Equal texts are settled at once; only differing ones are turned into paths and handed to
// porovnanie_.
bool TeIstePriecinky::operator()(const std::string& a, const std::string& b) {
  return a == b || porovnanie_.Rovnaky(CestaZUtf8(a), CestaZUtf8(b));
}

namespace {

// A name without letter case and Slovak and Czech diacritics: each letter
// one code point, for comparing names as a person reads them.
std::u32string BezDiakritiky(std::string_view text) {
  // The two strings are read by one index, so a letter added to kZ needs its plain form at the
  // same place in kNa. Accented capitals go straight to small letters.
  static const std::u32string kZ = U"áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ";
  static const std::u32string kNa = U"aacdeeillnoorrstuuyzaacdeeillnoorrstuuyz";
  std::u32string vysledok;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The first byte gives the length and, masked, the top bits; each further byte adds six. Č is
    // 0xC4 0x8C: length 2, 0xC4 & 0x1F = 4, then 4 << 6 | 0x0C = 0x10C, which the table turns into
    // c.
    const std::size_t dlzka = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t znak = dlzka == 1 ? c : c & (0x3F >> (dlzka - 1));
    // The second bound keeps a text cut off inside a letter from being read past its end.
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
  // One row is enough: after round i, riadok[j] is the distance between the first i letters of a
  // and the first j of b. It starts as the row for an empty a, where j letters must be added.
  std::vector<std::size_t> riadok(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) riadok[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonala = riadok[0];
    riadok[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old value is the diagonal for the next j, so it is saved before being overwritten. For
      // "ab" and "b" the row goes 0 1, then 1 1, then 2 1, and the distance is 1.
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
  // Names equally far from the one sought keep their order in profily. None is dropped, however
  // unlike it is.
  std::stable_sort(nazvy.begin(), nazvy.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> vysledok;
  for (auto& [vzdialenost, n] : nazvy) vysledok.push_back(std::move(n));
  return vysledok;
}

Nastavenia NastaveniaNovehoProfilu(const Nastavenia& vzor) {
  // Folders, account and currency are not taken from vzor, so the new profile does not inherit a
  // clash over folders with it.
  Nastavenia nove;
  nove.Format = vzor.Format;
  nove.Periodicita = vzor.Periodicita;
  nove.CisloVypisu = 1;
  return nove;
}

std::vector<SpolocnyVystup> SpolocneVystupy(const std::vector<Profil>& profily) {
  std::vector<SpolocnyVystup> dvojice;
  TeIstePriecinky tenIsty;
  for (std::size_t i = 0; i < profily.size(); ++i) {
    const Nastavenia& a = profily[i].Nastavenia;
    if (a.PriecinokVystup.empty() || a.CisloUctu.empty()) continue;
    // Starting past i gives each pair once and never a profile with itself; three profiles sharing
    // one account and output folder give three pairs.
    for (std::size_t j = i + 1; j < profily.size(); ++j) {
      const Nastavenia& b = profily[j].Nastavenia;
      if (a.CisloUctu == b.CisloUctu && !b.PriecinokVystup.empty() &&
          tenIsty(a.PriecinokVystup, b.PriecinokVystup))
        dvojice.push_back({profily[i].Nazov, profily[j].Nazov, a.CisloUctu});
    }
  }
  return dvojice;
}

std::string UpozornenieSpolocnehoVystupu(const SpolocnyVystup& s) {
  return "Upozornenie: profily „" + s.prvy + "“ a „" + s.druhy + "“ by presúvali výpisy účtu " +
         s.cisloUctu + " do toho istého výstupného priečinka.";
}

std::vector<SpolocnyVstup> SpolocneVstupy(Databaza& db, const std::vector<Profil>& profily) {
  // Whether each profile's conversion tells accounts apart by what the
  // export states: a bank's standard statement, or a mapping that reads it.
  std::vector<bool> rozlisuje;
  for (const Profil& p : profily) {
    const PopisKonverzie* k = NajdiKonverziu(p.Nastavenia.Format);
    const Vysledok<std::shared_ptr<const Mapovanie>> m = MapovanieNastaveni(db, p.Nastavenia);
    // A mapping that cannot be read counts as not telling accounts apart, unless the conversion
    // does. The flag is stored for every profile, so its index matches that in profily.
    rozlisuje.push_back((k && k->UvadzaVlastnyUcet) || (m && *m && (*m)->UvadzaVlastnyUcet()));
  }
  std::vector<SpolocnyVstup> dvojice;
  TeIstePriecinky tenIsty;
  for (std::size_t i = 0; i < profily.size(); ++i) {
    const Nastavenia& a = profily[i].Nastavenia;
    if (a.PriecinokVstup.empty() || rozlisuje[i]) continue;
    for (std::size_t j = i + 1; j < profily.size(); ++j) {
      const Nastavenia& b = profily[j].Nastavenia;
      // One key: the same built-in conversion, or the same stored mapping.
      // Two currencies set apart what each takes of an export.
      const bool inaMena = !a.Mena.empty() && !b.Mena.empty() && a.Mena != b.Mena;
      // EUR and CZK keep two profiles apart, but EUR and no currency do not, since the one without
      // may take the same statements. A key that is not known makes no pair.
      if (ZnamyKluc(a.Format) && a.Format == b.Format && !inaMena && !b.PriecinokVstup.empty() &&
          tenIsty(a.PriecinokVstup, b.PriecinokVstup))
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

bool JeVDvojici(const SpolocnyVstup& d, const std::string& nazov) {
  return d.prvy == nazov || d.druhy == nazov;
}

std::vector<std::string> ChybyProfilu(Databaza& db, const Nastavenia& n) {
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db, n);
  // The check runs even when the mapping did not read, with a null pointer in its place, so the
  // other faults are reported in the same go; the mapping's own reason is added last.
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
    "Číslo ďalšieho výpisu treba potvrdiť: nastavenia sa obnovili zo šablóny alebo z kópie "
    "bez posledných výpisov a pôvodné "
    "číslovanie sa stratilo. Zistite v účtovníctve číslo posledného výpisu a na záložke "
    "Nastavenie potvrďte číslo ďalšieho výpisu.";

std::vector<std::string> ChybyProfilu(Databaza& db, const Profil& profil, bool skuska) {
  std::vector<std::string> chyby = ChybyProfilu(db, profil.Nastavenia);
  // A trial run is not held back by an unconfirmed number, so the database is not asked about it.
  if (skuska) return chyby;
  const Vysledok<bool> potvrdene = CisloPotvrdene(db, profil.Id);
  // Not knowing counts against the profile just as an unconfirmed number does: any line returned
  // here makes VykonajProfily skip it.
  if (!potvrdene)
    chyby.push_back("Nepodarilo sa zistiť, či je číslo ďalšieho výpisu potvrdené (" +
                    potvrdene.dovod() + ").");
  else if (!*potvrdene)
    chyby.emplace_back(kNepotvrdeneCislo);
  return chyby;
}

bool NiektoryProfilBezi(Databaza& db, const std::vector<Profil>& profily) {
  const std::vector<SpolocnyVstup> spolocne = SpolocneVstupy(db, profily);
  return std::any_of(profily.begin(), profily.end(), [&](const Profil& p) {
    const bool vDvojici =
        std::any_of(spolocne.begin(), spolocne.end(),
                    [&](const SpolocnyVstup& d) { return JeVDvojici(d, p.Nazov); });
    // The pair test comes first and spares a paired profile the checks that read the database.
    // Passing false asks as for a run that writes, so an unconfirmed number counts as not able to
    // run. With no profiles the answer is false.
    return !vDvojici && ChybyProfilu(db, p, false).empty();
  });
}

}  // namespace mirvano
