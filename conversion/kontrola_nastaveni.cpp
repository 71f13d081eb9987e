/*
 * Checks the settings of a run and collects the problems in a list instead of stopping at the
 * first, so that a host can report them together. SkontrolujNastavenia fills a KontrolaNastaveni
 * in a fixed order, and its comparison of the two folders relies on their own checks having been
 * made. Spustitelne then decides from the list whether a run can start, and SpravaSuhrnu and
 * ZadanyPriecinok turn one problem into Slovak text.
 */
#include "conversion/kontrola_nastaveni.h"

#include <algorithm>
#include <system_error>

#include "common/subory.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"

namespace mirvano {

namespace {

// An existing folder at the text; an empty text never is one.
bool JePriecinok(const std::string& text) {
  std::error_code kod;
  // With the error code passed, a folder that cannot be queried gives false instead of an
  // exception, so it is reported as not existing.
  return !text.empty() && fs::is_directory(CestaZUtf8(text), kod);
}

// The canonical path without a trailing separator; empty when unknown.
fs::path Kanonicka(const fs::path& cesta) {
  std::error_code kod;
  // Resolves links in the part of the path that exists and only tidies the rest, so a missing
  // folder still gets a path to compare.
  fs::path k = fs::weakly_canonical(cesta, kod).lexically_normal();
  if (kod) return {};
  // "/data/in/" has no file name, so its parent "/data/in" is taken; the root "/" has no relative
  // part and stays whole.
  if (!k.has_filename() && k.has_relative_path()) k = k.parent_path();
  return k;
}

}  // namespace

bool RovnakyPriecinok(const fs::path& a, const fs::path& b) {
  return PorovnaniePriecinkov().Rovnaky(a, b);
}

const PorovnaniePriecinkov::Udaje& PorovnaniePriecinkov::Zisti(const fs::path& cesta) {
  const auto [it, nove] = udaje_.try_emplace(cesta);
  if (nove) {
    Udaje& u = it->second;
    u.kanonicka = Kanonicka(cesta);
    IdentitaSuboru identita;
    std::error_code kod;
    u.existuje = PlatformaIdentita(cesta, identita, kod);
    u.zariadenie = identita.Zariadenie;
    u.cislo = identita.Cislo;
  }
  return it->second;
}

bool PorovnaniePriecinkov::Rovnaky(const fs::path& a, const fs::path& b) {
  const Udaje& ua = Zisti(a);
  // This call may insert, but a std::map does not move its elements, so ua stays valid.
  const Udaje& ub = Zisti(b);
  // An empty canonical path means unknown; without the first test two unknown paths would count as
  // one folder.
  if (!ua.kanonicka.empty() && ua.kanonicka == ub.kanonicka) return true;
  // A link, or a letter case that the file system ignores: the same file
  // identity.
  return ua.existuje && ub.existuje && ua.zariadenie == ub.zariadenie && ua.cislo == ub.cislo;
}

CielUctu CielUctuKonverzie(std::string_view format, const Mapovanie* mapovanie) {
  // A run converts by its mapping whenever it has one.
  if (mapovanie != nullptr) return {mapovanie->KodBanky, mapovanie->Vystup == VystupMapovania::Clr};
  const PopisKonverzie* k = NajdiKonverziu(format);
  if (k == nullptr) return {};
  return {std::string(k->KodBanky), k->ZapisujeClr()};
}

KontrolaNastaveni SkontrolujNastavenia(const ZadaneNastavenia& n) {
  KontrolaNastaveni k;
  auto problem = [&k](Nastavenie kde, Nedostatok co, std::string zadane, std::string dovod = {}) {
    k.Problemy.push_back({kde, co, std::move(zadane), std::move(dovod)});
  };
  auto priecinok = [&](Nastavenie kde, const std::string& text) {
    if (text.empty())
      problem(kde, Nedostatok::Nezadany, text);
    else if (!JePriecinok(text))
      problem(kde, Nedostatok::Neexistuje, text);
  };

  priecinok(Nastavenie::PriecinokVstup, n.PriecinokVstup);
  priecinok(Nastavenie::PriecinokVystup, n.PriecinokVystup);
  // Compared only when both folders passed: two equal texts of a missing folder would otherwise
  // give the output a second problem, which Problem would not return.
  if (!k.Problem(Nastavenie::PriecinokVstup) && !k.Problem(Nastavenie::PriecinokVystup) &&
      RovnakyPriecinok(CestaZUtf8(n.PriecinokVstup), CestaZUtf8(n.PriecinokVystup)))
    problem(Nastavenie::PriecinokVystup, Nedostatok::RovnakyAkoVstup, n.PriecinokVystup);
  if (n.CisloUctu.empty()) {
    problem(Nastavenie::CisloUctu, Nedostatok::Nezadany, n.CisloUctu);
  } else if (const Vysledok<VlastnyUcet> ucet =
                 CitajVlastnyUcet(n.CisloUctu, CielUctuKonverzie(n.Format, n.Mapovanie.get()));
             !ucet) {
    problem(Nastavenie::CisloUctu, Nedostatok::Neplatny, n.CisloUctu, ucet.dovod());
  } else {
    k.CisloUctu = ucet->Text();
  }
  if (!ZnamyKluc(n.Format)) problem(Nastavenie::Format, Nedostatok::Neznamy, n.Format);
  if (n.Periodicita != 0 && n.Periodicita != 1)
    problem(Nastavenie::Periodicita, Nedostatok::Neznamy, std::to_string(n.Periodicita));
  if (!n.Mena.empty() && !JeKodMeny(n.Mena))
    problem(Nastavenie::Mena, Nedostatok::Neplatny, n.Mena);
  return k;
}

bool KontrolaNastaveni::Spustitelne() const {
  return std::none_of(Problemy.begin(), Problemy.end(), [](const ProblemNastavenia& p) {
    // A problem blocks the run unless it is Neznamy on a setting other than the conversion.
    // Periodicity 5 gives Neznamy and lets the run start; the conversion "xyz" gives Neznamy but
    // blocks; the currency "eur" gives Neplatny and blocks too.
    return p.Co != Nedostatok::Neznamy || p.Kde == Nastavenie::Format;
  });
}

// The pointer leads into Problemy, so it holds only until that vector changes or the object goes.
const ProblemNastavenia* KontrolaNastaveni::Problem(Nastavenie kde) const {
  for (const ProblemNastavenia& p : Problemy)
    if (p.Kde == kde) return &p;
  return nullptr;
}

std::string SpravaSuhrnu(const ProblemNastavenia& p) {
  switch (p.Kde) {
    case Nastavenie::PriecinokVstup:
      return "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.";
    case Nastavenie::PriecinokVystup:
      if (p.Co == Nedostatok::RovnakyAkoVstup)
        return "Priečinok pre výstupné súbory z konverzie výpisov sa musí odlišovať od "
               "priečinka so vstupnými súbormi.";
      return "Nebol zadaný existujúci priečinok pre výstupné súbory z konverzie výpisov.";
    case Nastavenie::CisloUctu:
      if (p.Co == Nedostatok::Neplatny)
        return "Číslo bankového účtu spracovávaných výpisov nie je platné: " + p.Dovod + ".";
      return "Nebolo zadané číslo bankového účtu spracovávaných výpisov.";
    case Nastavenie::Mena:
      return "Mena účtu „" + CitatelnyNazov(p.Zadane) +
             "“ nie je kód meny z troch veľkých písmen (napríklad EUR).";
    case Nastavenie::Format:
      if (p.Zadane.empty()) return "Nie je zvolená konverzia (formát).";
      return "Nie je zvolená konverzia (formát): program nepozná konverziu „" +
             CitatelnyNazov(p.Zadane) + "“.";
    case Nastavenie::Periodicita:
      break;
  }
  return {};
}

std::string ZadanyPriecinok(const ProblemNastavenia& p) {
  // An empty folder text is Nezadany, so the quotes below never enclose nothing.
  if (p.Co != Nedostatok::Neexistuje) return {};
  return "Zadaný priečinok „" + p.Zadane + "“ neexistuje.";
}

}  // namespace mirvano
