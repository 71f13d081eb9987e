/*
 * Turns the mapping of a bank export into editor columns and back, proposes roles from header
 * names, and splits a sample into cells by the reading settings alone. On the way in, a mapping is
 * flattened into one entry per column and role, and the entries are laid over the sample's header.
 * On the way out, the edited entries become a new mapping, which is written as text and parsed
 * again before it is handed back. Throughout, a column is known by its header name or by a 1-based
 * number, where 0 means that it has no number. Nothing but constant tables outlives a call.
 */
#include "conversion/roly_mapovania.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/text.h"
#include "conversion/citanie.h"

namespace mirvano {

// The list is built on the first call and lives as long as the program, so callers may keep the
// reference. Its order is its own and differs from the enum's: Poplatok stands right after Smer
// here. A role added to the enum has to be added here too, since nothing derives one from the
// other.
const std::vector<RolaStlpca>& VsetkyRoly() {
  static const std::vector<RolaStlpca> kRoly = {RolaStlpca::Ziadna,
                                                RolaStlpca::Datum,
                                                RolaStlpca::DatumZuctovania,
                                                RolaStlpca::Suma,
                                                RolaStlpca::Debet,
                                                RolaStlpca::Kredit,
                                                RolaStlpca::Smer,
                                                RolaStlpca::Poplatok,
                                                RolaStlpca::Mena,
                                                RolaStlpca::Protiucet,
                                                RolaStlpca::BankaProtiuctu,
                                                RolaStlpca::Vs,
                                                RolaStlpca::Ks,
                                                RolaStlpca::Ss,
                                                RolaStlpca::IdTransakcie,
                                                RolaStlpca::VlastnyUcet,
                                                RolaStlpca::Zostatok,
                                                RolaStlpca::Text};
  return kRoly;
}

// There is no default case, so a value without a case of its own ends at the empty string below.
// The names are literals, so the returned view stays valid. The refusals of MapovanieZRol quote
// roles through this function too, so a changed name shows up there as well.
std::string_view NazovRoly(RolaStlpca rola) {
  switch (rola) {
    case RolaStlpca::Ziadna:
      return "—";
    case RolaStlpca::Datum:
      return "Dátum";
    case RolaStlpca::DatumZuctovania:
      return "Dátum zúčtovania";
    case RolaStlpca::Suma:
      return "Suma";
    case RolaStlpca::Debet:
      return "Debet";
    case RolaStlpca::Kredit:
      return "Kredit";
    case RolaStlpca::Smer:
      return "Smer";
    case RolaStlpca::Mena:
      return "Mena";
    case RolaStlpca::Protiucet:
      return "Protiúčet";
    case RolaStlpca::BankaProtiuctu:
      return "Banka protiúčtu";
    case RolaStlpca::Vs:
      return "VS";
    case RolaStlpca::Ks:
      return "KS";
    case RolaStlpca::Ss:
      return "ŠS";
    case RolaStlpca::IdTransakcie:
      return "ID transakcie";
    case RolaStlpca::VlastnyUcet:
      return "Vlastný účet";
    case RolaStlpca::Text:
      return "Text";
    case RolaStlpca::Poplatok:
      return "Poplatok";
    case RolaStlpca::Zostatok:
      return "Zostatok";
  }
  return "";
}

namespace {

// The 0-based column that a header name stands for, as a run finds it.
std::optional<std::size_t> VHlavicke(const std::vector<std::string>& hlavicka,
                                     std::string_view nazov) {
  // The exact pass runs over the whole header before case is ignored: in a header of "suma" and
  // "Suma", the name "Suma" gives 1, not 0. Among equal cells the leftmost wins.
  for (std::size_t i = 0; i < hlavicka.size(); ++i)
    if (Trim(hlavicka[i]) == Trim(nazov)) return i;
  for (std::size_t i = 0; i < hlavicka.size(); ++i)
    if (MaleAscii(Trim(hlavicka[i])) == MaleAscii(Trim(nazov))) return i;
  return std::nullopt;
}

// PodlaCisla follows from the number alone: a column of the mapping with a nonzero Index counts as
// named by number. The default poradie of 0 is what columns other than text keep.
StlpecEditora Priradenie(const StlpecMapovania& s, RolaStlpca rola, std::size_t poradie = 0) {
  return {s.Nazov, s.Index, s.Index != 0, rola, s.VzorText, poradie, false};
}

// Every role of the mapping's columns, in the order of the mapping file.
std::vector<StlpecEditora> Priradenia(const Mapovanie& m) {
  std::vector<StlpecEditora> p{Priradenie(m.Datum, RolaStlpca::Datum)};
  // Pointers to the optional columns are paired with their roles, and only the filled ones give an
  // entry. A single-column role missing from this list would vanish from the editor, and then from
  // the mapping built out of it.
  for (const auto& [stlpec, rola] :
       {std::pair{&m.DatumZuctovania, RolaStlpca::DatumZuctovania},
        std::pair{&m.Suma, RolaStlpca::Suma}, std::pair{&m.Debet, RolaStlpca::Debet},
        std::pair{&m.Kredit, RolaStlpca::Kredit}, std::pair{&m.Mena, RolaStlpca::Mena},
        std::pair{&m.Protiucet, RolaStlpca::Protiucet},
        std::pair{&m.BankaProtiuctu, RolaStlpca::BankaProtiuctu}, std::pair{&m.Vs, RolaStlpca::Vs},
        std::pair{&m.Ks, RolaStlpca::Ks}, std::pair{&m.Ss, RolaStlpca::Ss},
        std::pair{&m.IdTransakcie, RolaStlpca::IdTransakcie},
        std::pair{&m.VlastnyUcet, RolaStlpca::VlastnyUcet},
        std::pair{&m.Zostatok, RolaStlpca::Zostatok}})
    if (*stlpec) p.push_back(Priradenie(**stlpec, rola));
  // Only the column of the direction is carried over. An editor column has no room for the debit
  // and credit words, so they reach MapovanieZRol as separate arguments.
  if (m.Smer) p.push_back(Priradenie(m.Smer->Stlpec, RolaStlpca::Smer));
  // Places count from 1 because 0 means table order. They keep the order of the joined text even
  // when it differs from the order of the columns.
  for (std::size_t i = 0; i < m.Text.size(); ++i)
    p.push_back(Priradenie(m.Text[i], RolaStlpca::Text, i + 1));
  for (const StlpecMapovania& s : m.Poplatky) p.push_back(Priradenie(s, RolaStlpca::Poplatok));
  return p;
}

}  // namespace

// Works in two steps: each assignment is first filed under the 0-based column it belongs to, then
// the columns are written out from left to right with their assignments. Names and numbers in the
// result come from the new sample, while role, pattern and text place come from the assignment.
std::vector<StlpecEditora> RozlozStlpce(const std::vector<StlpecEditora>& priradenia,
                                        const std::vector<std::string>& hlavicka,
                                        std::size_t pocet) {
  std::vector<StlpecEditora> zaklad(std::max(pocet, hlavicka.size()));
  for (std::size_t i = 0; i < zaklad.size(); ++i) {
    zaklad[i].Index = i + 1;
    if (i < hlavicka.size()) zaklad[i].Nazov = hlavicka[i];
  }
  std::map<std::size_t, std::vector<StlpecEditora>> podlaStlpca;  // by 0-based column
  std::vector<StlpecEditora> navyse;  // named columns that the sample lacks
  for (const StlpecEditora& p : priradenia) {
    // Columns without a role need no carrying over, since the sample supplies them afresh. An
    // entry with neither number nor name cannot be placed anywhere.
    if (p.Rola == RolaStlpca::Ziadna || (p.Index == 0 && Trim(p.Nazov).empty())) continue;
    std::optional<std::size_t> stlpec;
    // The name goes before the number, so a column that moved is followed: "Suma", once column 4
    // and now column 2 of the header, lands on column 2. An entry set to go by number skips this.
    if (!p.PodlaCisla && !Trim(p.Nazov).empty()) stlpec = VHlavicke(hlavicka, p.Nazov);
    // The number serves when the entry goes by number, has no name, or comes from a column that an
    // earlier sample really had. A name read from a mapping has number 0 and so never gets here.
    if (!stlpec && p.Index != 0 && (p.PodlaCisla || Trim(p.Nazov).empty() || !p.MimoVzorky))
      stlpec = p.Index - 1;
    // The name is all that identifies such a column. Number 0 and MimoVzorky keep it from being
    // placed by number on a later pass, while a header that does contain the name will still take
    // it in.
    if (!stlpec) {
      navyse.push_back(p);
      navyse.back().Index = 0;
      navyse.back().MimoVzorky = true;
      continue;
    }
    // Fills the gap so that position i always holds number i + 1. With a sample of 3 columns and a
    // role on number 5, columns 4 and 5 are added, both marked as outside the sample. The number
    // is read after the push, so it is already 1-based.
    while (zaklad.size() <= *stlpec) {
      zaklad.push_back(StlpecEditora{});
      zaklad.back().Index = zaklad.size();
      zaklad.back().MimoVzorky = true;
    }
    // Several assignments may share a column, and they stay in the order in which they came.
    podlaStlpca[*stlpec].push_back(p);
  }
  std::vector<StlpecEditora> stlpce;
  for (std::size_t i = 0; i < zaklad.size(); ++i) {
    const auto roly = podlaStlpca.find(i);
    if (roly == podlaStlpca.end()) {
      stlpce.push_back(zaklad[i]);
      continue;
    }
    // One editor column per role, so a column with two roles appears twice in a row with the same
    // Index. MapovanieZRol relies on the equal Index to see them as one column.
    for (const StlpecEditora& p : roly->second) {
      StlpecEditora s = zaklad[i];
      s.PodlaCisla = p.PodlaCisla;
      s.Rola = p.Rola;
      s.Vzor = p.Vzor;
      s.PoradieTextu = p.PoradieTextu;
      stlpce.push_back(std::move(s));
    }
  }
  stlpce.insert(stlpce.end(), navyse.begin(), navyse.end());
  return stlpce;
}

std::vector<StlpecEditora> RozlozStlpce(const Mapovanie& m,
                                        const std::vector<std::string>& hlavicka,
                                        std::size_t pocet) {
  return RozlozStlpce(Priradenia(m), hlavicka, pocet);
}

namespace {

std::string Rola(RolaStlpca rola) { return "„" + std::string(NazovRoly(rola)) + "“"; }

}  // namespace

// Starts from an empty mapping and fills it in stages: settings from zaklad, columns sorted by
// role, checks on how the roles combine, and a final trial read. The first failure ends the work
// with its message, so no partly built mapping gets out.
Vysledok<Mapovanie> MapovanieZRol(const Mapovanie& zaklad, const std::vector<StlpecEditora>& stlpce,
                                  const std::vector<std::string>& debet,
                                  const std::vector<std::string>& kredit) {
  if (Trim(zaklad.Nazov).empty()) return Chyba{"chýba názov mapovania"};
  // Settings are copied one by one instead of copying zaklad whole, so that none of its old
  // columns survive. A setting left out of this list falls back to its default. PevnaMena is left
  // out on purpose and handled with the currency column below.
  Mapovanie m;
  m.Nazov = zaklad.Nazov;
  m.Komentar = zaklad.Komentar;
  m.Pripona = zaklad.Pripona;
  m.Kodovanie = zaklad.Kodovanie;
  m.Oddelovac = zaklad.Oddelovac;
  m.Uvodzovka = zaklad.Uvodzovka;
  m.PreskocRiadky = zaklad.PreskocRiadky;
  m.Hlavicka = zaklad.Hlavicka;
  m.DesatinnaCiarka = zaklad.DesatinnaCiarka;
  m.Tisicky = zaklad.Tisicky;
  m.FormatyDatumu = zaklad.FormatyDatumu;
  m.HladatHlavicku = zaklad.HladatHlavicku;
  m.RiadokVlastnehoUctu = zaklad.RiadokVlastnehoUctu;
  m.PociatocnyZostatok = zaklad.PociatocnyZostatok;
  m.KonecnyZostatok = zaklad.KonecnyZostatok;
  m.Vynechat = zaklad.Vynechat;
  m.KoniecZaznamov = zaklad.KoniecZaznamov;
  m.Vystup = zaklad.Vystup;
  m.KodBanky = zaklad.KodBanky;
  m.PoplatokDoSumy = zaklad.PoplatokDoSumy;
  m.Vzorka = zaklad.Vzorka;
  m.TextPoplatku = zaklad.TextPoplatku;

  // A column by its header name only where that name finds this very column.
  auto stlpec = [&](const StlpecEditora& e) -> Vysledok<StlpecMapovania> {
    StlpecMapovania s;
    s.VzorText = e.Vzor;
    // Entries with the same Index are one column with several roles and do not compete for the
    // name. The comparison is case-sensitive, which suffices because VHlavicke tries the exact
    // spelling first.
    const bool jedinecny = std::none_of(stlpce.begin(), stlpce.end(), [&](const StlpecEditora& i) {
      return i.Index != e.Index && Trim(i.Nazov) == Trim(e.Nazov);
    });
    // Two columns headed "Popis", numbers 3 and 7, are therefore stored as numbers 3 and 7. A
    // column known by name only has no number to fall back on, so it is refused once the header is
    // switched off or another column bears its name.
    if (m.Hlavicka && !e.PodlaCisla && !Trim(e.Nazov).empty() && jedinecny)
      s.Nazov = std::string(Trim(e.Nazov));
    else if (e.Index != 0)
      s.Index = e.Index;
    else
      return Chyba{"stĺpec „" + e.Nazov + "“ sa dá nájsť len podľa názvu v hlavičke"};
    // The pattern is compiled while the role is still at hand, so the refusal can name both.
    if (!s.VzorText.empty()) {
      Vysledok<std::shared_ptr<const PrelozenyVzor>> vzor = PrelozVzor(s.VzorText);
      if (!vzor)
        return Chyba{"vzor „" + s.VzorText + "“ stĺpca s rolou " + Rola(e.Rola) +
                     " nie je platný regulárny výraz: " + vzor.dovod()};
      s.Vzor = std::move(*vzor);
    }
    return s;
  };

  std::map<RolaStlpca, StlpecMapovania> jediny;
  std::vector<std::pair<std::size_t, StlpecMapovania>> texty;
  for (std::size_t i = 0; i < stlpce.size(); ++i) {
    const StlpecEditora& e = stlpce[i];
    if (e.Rola == RolaStlpca::Ziadna) continue;
    Vysledok<StlpecMapovania> s = stlpec(e);
    if (!s) return Chyba{s.dovod()};
    if (e.Rola == RolaStlpca::Text) {
      // Texts without a place get a key past the table size, which puts them after the placed ones
      // in table order. In a table of 6 columns, texts at i = 1, 3 and 4 with places 0, 2 and 1
      // get keys 7, 2 and 1, and are joined in the order 4, 3, 1.
      texty.emplace_back(e.PoradieTextu == 0 ? stlpce.size() + i : e.PoradieTextu, std::move(*s));
      continue;
    }
    // Fees in the order of the table.
    if (e.Rola == RolaStlpca::Poplatok) {
      if (m.Poplatky.size() == kNajviacPoplatkov)
        return Chyba{"rolu " + Rola(e.Rola) + " môžu mať najviac " +
                     std::to_string(kNajviacPoplatkov) + " stĺpce"};
      m.Poplatky.push_back(std::move(*s));
      continue;
    }
    // emplace leaves an existing entry alone and reports false, which is how a second column with
    // the same role is noticed.
    if (!jediny.emplace(e.Rola, std::move(*s)).second)
      return Chyba{"rolu " + Rola(e.Rola) + " majú dva stĺpce; môže ju mať len jeden"};
  }
  auto vezmi = [&](RolaStlpca rola) -> std::optional<StlpecMapovania> {
    const auto s = jediny.find(rola);
    if (s == jediny.end()) return std::nullopt;
    return s->second;
  };

  const std::optional<StlpecMapovania> datum = vezmi(RolaStlpca::Datum);
  if (!datum) return Chyba{"chýba stĺpec s rolou " + Rola(RolaStlpca::Datum)};
  m.Datum = *datum;
  m.DatumZuctovania = vezmi(RolaStlpca::DatumZuctovania);
  m.Suma = vezmi(RolaStlpca::Suma);
  m.Debet = vezmi(RolaStlpca::Debet);
  m.Kredit = vezmi(RolaStlpca::Kredit);
  // These three checks leave two valid shapes: an amount alone, or debit and credit together.
  // Since the first two have ruled out the other cases, the third meets exactly one of debit and
  // credit and names the one that is absent.
  if (m.Suma && (m.Debet || m.Kredit))
    return Chyba{"rola " + Rola(RolaStlpca::Suma) + " sa nedá spojiť s rolami " +
                 Rola(RolaStlpca::Debet) + " a " + Rola(RolaStlpca::Kredit)};
  if (!m.Suma && !m.Debet && !m.Kredit)
    return Chyba{"chýba stĺpec s rolou " + Rola(RolaStlpca::Suma) + " (alebo stĺpce s rolami " +
                 Rola(RolaStlpca::Debet) + " a " + Rola(RolaStlpca::Kredit) + ")"};
  if (!m.Suma && !(m.Debet && m.Kredit))
    return Chyba{"chýba stĺpec s rolou " + Rola(m.Debet ? RolaStlpca::Kredit : RolaStlpca::Debet)};
  // The direction says which way a single amount goes, so it needs Suma, and both word lists must
  // have an entry. Without a direction column, debet and kredit are ignored.
  if (const std::optional<StlpecMapovania> smer = vezmi(RolaStlpca::Smer)) {
    if (!m.Suma)
      return Chyba{"rola " + Rola(RolaStlpca::Smer) + " patrí k stĺpcu s rolou " +
                   Rola(RolaStlpca::Suma)};
    if (debet.empty() || kredit.empty())
      return Chyba{"chýbajú slová, ktorými stĺpec s rolou " + Rola(RolaStlpca::Smer) +
                   " označuje " + (debet.empty() ? "debet" : "kredit")};
    m.Smer = SmerMapovania{*smer, debet, kredit};
  }
  m.Mena = vezmi(RolaStlpca::Mena);
  // A currency column wins over the fixed currency, which is then not stored at all.
  if (!m.Mena) {
    if (!JeKodMeny(zaklad.PevnaMena))
      return Chyba{"chýba mena: stĺpec s rolou " + Rola(RolaStlpca::Mena) +
                   ", alebo kód meny z troch veľkých písmen (napríklad EUR)"};
    m.PevnaMena = zaklad.PevnaMena;
  }
  m.Protiucet = vezmi(RolaStlpca::Protiucet);
  m.BankaProtiuctu = vezmi(RolaStlpca::BankaProtiuctu);
  m.Vs = vezmi(RolaStlpca::Vs);
  m.Ks = vezmi(RolaStlpca::Ks);
  m.Ss = vezmi(RolaStlpca::Ss);
  m.IdTransakcie = vezmi(RolaStlpca::IdTransakcie);
  m.VlastnyUcet = vezmi(RolaStlpca::VlastnyUcet);
  m.Zostatok = vezmi(RolaStlpca::Zostatok);
  if (m.VlastnyUcet && m.RiadokVlastnehoUctu)
    return Chyba{"mapovanie berie vlastný účet z riadku " +
                 std::to_string(m.RiadokVlastnehoUctu->Riadok) + " nad záznamami, preto rolu " +
                 Rola(RolaStlpca::VlastnyUcet) + " nemôže mať žiadny stĺpec"};
  // The sort must be stable: two texts given the same place stay in table order.
  std::stable_sort(texty.begin(), texty.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [poradie, s] : texty) m.Text.push_back(std::move(s));
  if (m.Vystup == VystupMapovania::Clr && !JeKodBanky(m.KodBanky))
    return Chyba{"výstup .clr potrebuje vlastný kód banky zo štyroch číslic"};

  // Whatever else a mapping file may not hold, its reader says.
  Vysledok<Mapovanie> overene = NacitajMapovanie(ZapisMapovanie(m));
  // The parsed copy serves only as a test. What is returned is m as built here.
  if (!overene) return Chyba{overene.dovod()};
  return m;
}

namespace {

// A header name as proposals compare it: ASCII letters and digits, lower
// case, Slovak and Czech letters without their marks.
std::string PorovnavanyNazov(std::string_view nazov) {
  static constexpr std::pair<std::string_view, char> kZnaky[] = {
      {"á", 'a'}, {"ä", 'a'}, {"č", 'c'}, {"ď", 'd'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'},
      {"ĺ", 'l'}, {"ľ", 'l'}, {"ň", 'n'}, {"ó", 'o'}, {"ô", 'o'}, {"ŕ", 'r'}, {"ř", 'r'},
      {"š", 's'}, {"ť", 't'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'}, {"Á", 'a'},
      {"Ä", 'a'}, {"Č", 'c'}, {"Ď", 'd'}, {"É", 'e'}, {"Ě", 'e'}, {"Í", 'i'}, {"Ĺ", 'l'},
      {"Ľ", 'l'}, {"Ň", 'n'}, {"Ó", 'o'}, {"Ô", 'o'}, {"Ŕ", 'r'}, {"Ř", 'r'}, {"Š", 's'},
      {"Ť", 't'}, {"Ú", 'u'}, {"Ů", 'u'}, {"Ý", 'y'}, {"Ž", 'z'}};
  std::string vysledok;
  // Walks over bytes, not characters, so "Dátum zúčtovania" becomes "datumzuctovania" and "VS:"
  // becomes "vs".
  for (std::size_t i = 0; i < nazov.size();) {
    const char c = nazov[i];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      vysledok += c, ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') {
      vysledok += static_cast<char>(c - 'A' + 'a'), ++i;
      continue;
    }
    // A byte that starts no letter of the table is dropped alone. The rest of a multi-byte UTF-8
    // character is dropped the same way, because continuation bytes cannot begin a table entry.
    std::size_t dlzka = 1;
    for (const auto& [znak, ascii] : kZnaky)
      if (nazov.substr(i).starts_with(znak)) {
        vysledok += ascii;
        dlzka = znak.size();
        break;
      }
    i += dlzka;
  }
  return vysledok;
}

// The role that a header name proposes, as compared names.
RolaStlpca RolaPodlaNazvu(const std::string& n) {
  struct Slova {
    RolaStlpca Rola;
    std::initializer_list<std::string_view> Nazvy;
  };
  // The words must be in the form that PorovnavanyNazov produces, or they can never match. Near
  // twins matter: "datumzauctovania" gives Datum, while "datumzuctovania" gives DatumZuctovania.
  // Smer and VlastnyUcet have no words, so they are never proposed.
  static const Slova kSlova[] = {
      {RolaStlpca::Datum,
       {"datum", "date", "datumtransakce", "datumtransakcie", "datumpohybu", "datumplatby",
        "datumzauctovani", "datumzauctovania", "transactiondate", "bookingdate", "booked"}},
      {RolaStlpca::DatumZuctovania,
       {"valuta", "valuedate", "datumvaluty", "datumsplatnosti", "datumzuctovania",
        "datumzuctovani"}},
      {RolaStlpca::Suma, {"suma", "castka", "ciastka", "amount", "objem", "hodnota"}},
      {RolaStlpca::Debet, {"debet", "debit", "vydaj", "vydavky", "vydej", "withdrawal"}},
      {RolaStlpca::Kredit, {"kredit", "credit", "prijem", "prijmy", "deposit"}},
      {RolaStlpca::Mena, {"mena", "currency", "menauctu", "kodmeny"}},
      {RolaStlpca::Protiucet,
       {"protiucet", "cisloprotiuctu", "ucetprotistrany", "counterparty", "counteraccount",
        "counterpartyaccount", "ibanprotiuctu", "protiucetiban"}},
      {RolaStlpca::BankaProtiuctu, {"kodbanky", "bankcode", "kodbankyprotiuctu"}},
      {RolaStlpca::Vs, {"vs", "variabilnysymbol", "variabilnisymbol", "variablesymbol"}},
      {RolaStlpca::Ks, {"ks", "konstantnysymbol", "konstantnisymbol", "constantsymbol"}},
      {RolaStlpca::Ss, {"ss", "specifickysymbol", "specificsymbol"}},
      {RolaStlpca::IdTransakcie,
       {"idpohybu", "idtransakce", "idtransakcie", "transactionid", "idoperace", "reference",
        "referencia"}},
      {RolaStlpca::Poplatok, {"poplatok", "poplatek", "fee", "fees", "poplatky"}},
      {RolaStlpca::Zostatok,
       {"zostatok", "zustatek", "balance", "zostatokpopohybe", "zustatekpopohybu",
        "zustatekpotransakci", "runningbalance"}},
      {RolaStlpca::Text,
       {"popis", "poznamka", "zprava", "sprava", "zpravaproprijemce", "spravapreprijemcu",
        "description", "text", "note", "details", "nazovprotiuctu", "nazevprotiuctu"}},
  };
  // Whole names are compared, not parts: "Suma EUR" becomes "sumaeur" and gets no role.
  for (const Slova& s : kSlova)
    for (const std::string_view nazov : s.Nazvy)
      if (n == nazov) return s.Rola;
  return RolaStlpca::Ziadna;
}

}  // namespace

std::vector<RolaStlpca> NavrhniRoly(const std::vector<std::string>& hlavicka) {
  std::vector<RolaStlpca> roly;
  for (const std::string& nazov : hlavicka) roly.push_back(RolaPodlaNazvu(PorovnavanyNazov(nazov)));
  auto pocet = [&](RolaStlpca r) { return std::count(roly.begin(), roly.end(), r); };
  // One column each for the roles that one column has: the first keeps it.
  std::map<RolaStlpca, std::size_t> videne;
  // Surplus columns are reset to no role rather than removed, so the answer stays aligned with the
  // header: "Datum", "Date", "Suma" gives Datum, Ziadna, Suma.
  for (RolaStlpca& r : roly) {
    if (r == RolaStlpca::Ziadna || r == RolaStlpca::Text) continue;
    const std::size_t limit = r == RolaStlpca::Poplatok ? kNajviacPoplatkov : 1;
    if (++videne[r] > limit) r = RolaStlpca::Ziadna;
  }
  // Debit and credit only as a pair, and never beside an amount.
  if (pocet(RolaStlpca::Suma) > 0 || pocet(RolaStlpca::Debet) == 0 ||
      pocet(RolaStlpca::Kredit) == 0)
    for (RolaStlpca& r : roly)
      if (r == RolaStlpca::Debet || r == RolaStlpca::Kredit) r = RolaStlpca::Ziadna;
  return roly;
}

RozborMapovania RozdelVzorku(const Mapovanie& mapovanie, std::string obsah) {
  // Only the settings that govern splitting are copied, so the mapping's own column choices do not
  // reach RozoberExport. The date is pointed at column 1 regardless of where the mapping has it.
  Mapovanie citanie;
  citanie.Kodovanie = mapovanie.Kodovanie;
  citanie.Oddelovac = mapovanie.Oddelovac;
  citanie.Uvodzovka = mapovanie.Uvodzovka;
  citanie.PreskocRiadky = mapovanie.PreskocRiadky;
  citanie.Hlavicka = mapovanie.Hlavicka;
  citanie.Datum.Index = 1;
  const Riadky riadky(std::move(obsah));
  // A header that the mapping finds by its columns: the lines above it are
  // skipped as they are by the mapping.
  if (mapovanie.HladatHlavicku)
    if (const std::optional<std::size_t> riadok = RiadokHlavicky(mapovanie, riadky))
      citanie.PreskocRiadky = *riadok - 1;
  return RozoberExport(citanie, riadky);
}

}  // namespace mirvano
