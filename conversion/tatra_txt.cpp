#include "conversion/tatra_txt.h"

#include <array>

#include "conversion/citanie.h"

namespace mirvano {

const std::string_view CitacTatraTxt::kCiara =
    "------------+------------+------------------+------+--------+--------+------------+-------"
    "--+------------+------------+------------+------------------------------------------------"
    "------------------------+-----------------------------------------------------------------"
    "-------+";
const std::string_view CitacTatraTxt::kHlavicka1 =
    "Datum       | Datum      | Suma             | Mena | Typ    | Prefix | Cislo      | Kod   "
    "  | Konstantny | Variabilny | Specificky | Ucel Platby                                    "
    "                        | Popis                                                           "
    "       |";
const std::string_view CitacTatraTxt::kHlavicka2 =
    "Spracovania | Zuctovania |                  |      | Platby | Uctu   | Uctu       | Banky "
    "  | Symbol     | Symbol     | Symbol     |                                                "
    "                        |                                                                 "
    "       |";

namespace {

constexpr std::size_t kPrvyRiadokUdajov = 5;

// Compares one line with the text it must equal, byte for byte.
Kontrola Porovnaj(std::string_view riadok, std::size_t cislo, std::string_view vzor,
                  std::string_view coJeVzor) {
  const std::size_t rozdiel = PrvyRozdiel(riadok, vzor);
  if (rozdiel == 0) return Kontrola::Platny();
  if (riadok.empty())
    return Kontrola::Neplatny(cislo, "prázdny riadok namiesto " + std::string(coJeVzor));
  if (cislo == 1 && ZacinaBom(riadok))
    return Kontrola::Neplatny(0, "súbor začína neviditeľnou značkou kódovania (BOM)");
  return Kontrola::Neplatny(
      cislo, "líši sa od " + std::string(coJeVzor) + " na pozícii " + std::to_string(rozdiel));
}

// The separators of a table row, 1-based; the last one ends the row.
constexpr std::array<std::size_t, 13> kOddelovace = {13, 26,  45,  52,  61,  70, 83,
                                                     93, 106, 119, 132, 205, 278};
constexpr std::size_t kDlzkaRiadku = kOddelovace.back();

// A date dd.mm.yyyy from 1-based position `od` of a row of the table's width.
bool JeDatum(std::string_view riadok, std::size_t od) {
  const std::string_view datum = riadok.substr(od - 1, 10);
  return datum[2] == '.' && datum[5] == '.' && LenCislice(datum.substr(0, 2)) &&
         LenCislice(datum.substr(3, 2)) && LenCislice(datum.substr(6, 4));
}

// The amount cell (positions 27-44) of a row of the table's width: a blank,
// the whole part right-aligned in 28-40, the decimal separator in 41, two
// digits of hundredths, a blank. Nothing in the cell is left unread.
bool JeSuma(std::string_view riadok) {
  const std::string_view cele = riadok.substr(27, 13);
  const std::size_t cislice = cele.find_first_not_of(' ');
  const char desatinna = riadok[40];
  return riadok[26] == ' ' && cislice != cele.npos && LenCislice(cele.substr(cislice)) &&
         (desatinna == '.' || desatinna == ',') && LenCislice(riadok.substr(41, 2)) &&
         riadok[43] == ' ';
}

// The check of data row `cislo`: the table's layout, the two dates and the
// amount, the fields that every statement takes from it.
Kontrola SkontrolujRiadok(std::string_view riadok, std::size_t cislo) {
  if (Trim(riadok).empty()) return Kontrola::Neplatny(cislo, "prázdny riadok v tabuľke výpisu");
  if (riadok.size() != kDlzkaRiadku)
    return Kontrola::Neplatny(cislo, "nie je riadkom tabuľky výpisu (má " +
                                         std::to_string(riadok.size()) + " znakov namiesto " +
                                         std::to_string(kDlzkaRiadku) + ")");
  for (const std::size_t p : kOddelovace)
    if (riadok[p - 1] != '|')
      return Kontrola::Neplatny(cislo, "nie je riadkom tabuľky výpisu (na pozícii " +
                                           std::to_string(p) + " chýba oddeľovač „|“)");
  if (!JeDatum(riadok, 1)) return Kontrola::Neplatny(cislo, "neplatný dátum spracovania");
  if (!JeDatum(riadok, 15)) return Kontrola::Neplatny(cislo, "neplatný dátum zúčtovania");
  if (!JeSuma(riadok)) return Kontrola::Neplatny(cislo, "neplatná suma");
  return Kontrola::Platny();
}

}  // namespace

Kontrola CitacTatraTxt::Skontroluj(const Riadky& r) const {
  if (r.size() <= 5)
    return Kontrola::Neplatny(
        0, "súbor má len " + std::to_string(r.size()) + " riadkov, výpis ich má aspoň šesť");
  for (const auto& [cislo, vzor, co] :
       {std::tuple{std::size_t{1}, kCiara, "deliacej čiary tabuľky"},
        std::tuple{std::size_t{2}, kHlavicka1, "hlavičky výpisu"},
        std::tuple{std::size_t{3}, kHlavicka2, "hlavičky výpisu"},
        std::tuple{std::size_t{4}, kCiara, "deliacej čiary tabuľky"},
        std::tuple{r.size(), kCiara, "záverečnej deliacej čiary tabuľky"}}) {
    Kontrola k = Porovnaj(r.Riadok(cislo), cislo, vzor, co);
    if (!k.JePlatny) return k;
  }
  // Every row that becomes an item is checked: a row that is no row of the
  // table never reaches a statement or its file name.
  for (std::size_t cislo = kPrvyRiadokUdajov; cislo < r.size(); ++cislo) {
    Kontrola k = SkontrolujRiadok(r.Riadok(cislo), cislo);
    if (!k.JePlatny) return k;
  }
  return Kontrola::Platny();
}

namespace {

// The key from the dates of the first and the last data row.
Vysledok<KlucSuboru> Kluc(const Riadky& r) {
  const std::size_t posledny = r.size() - 1;
  const std::string prvyDatum = Datum(r.Riadok(kPrvyRiadokUdajov), 1);
  const std::string poslednyDatum = Datum(r.Riadok(posledny), 1);
  const auto prvy = CeleCislo(prvyDatum);
  const auto posl = CeleCislo(poslednyDatum);
  if (!prvy || !posl) {
    const std::size_t zly = prvy ? posledny : kPrvyRiadokUdajov;
    return Chyba{"riadok " + std::to_string(zly) +
                 " nemá v stĺpci Datum Spracovania dátum v tvare dd.mm.rrrr"};
  }
  if (*prvy > *posl) return KlucSuboru{prvyDatum, '>'};
  return KlucSuboru{poslednyDatum, '<'};
}

}  // namespace

Prehliadka CitacTatraTxt::Prezri(const Riadky& r) const {
  Prehliadka p;
  p.Test = Skontroluj(r);
  if (p.Test.JePlatny) p.Kluc = Kluc(r);
  return p;
}

PolozkaVypisu CitacTatraTxt::Polozka(std::string_view riadok) {
  PolozkaVypisu p;
  Polozka(riadok, p);
  return p;
}

void CitacTatraTxt::Polozka(std::string_view riadok, PolozkaVypisu& p) {
  Datum(p.DatumSpracovania, riadok, 1);
  Datum(p.DatumZuctovania, riadok, 15);
  p.Suma = Trim(Copy(riadok, 28, 13));
  p.Suma += Copy(riadok, 42, 2);
  p.Mena = Copy(riadok, 47, 3);
  p.Debet = Copy(riadok, 54, 5) == "Debet";
  p.PrefixProtiuctu = Trim(Copy(riadok, 63, 6));
  p.CisloProtiuctu = Trim(Copy(riadok, 72, 10));
  if (p.CisloProtiuctu.empty()) p.CisloProtiuctu = "00";
  p.KodBankyProtiuctu = Trim(Copy(riadok, 85, 7));
  if (p.KodBankyProtiuctu.empty()) p.KodBankyProtiuctu = "0000";
  p.KonstantnySymbol = Trim(Copy(riadok, 95, 10));
  p.VariabilnySymbol = Trim(Copy(riadok, 108, 10));
  p.SpecifickySymbol = Trim(Copy(riadok, 121, 10));
  const std::string_view ucel = Trim(Copy(riadok, 134, 70));
  p.TextPolozky = Copy(ucel.empty() ? Trim(Copy(riadok, 207, 70)) : ucel, 1, 20);
}

Vysledok<void> CitacTatraTxt::Polozky(const Riadky& r, char znacka,
                                      const PrijemcaPoloziek& prijemca) const {
  const std::size_t posledny = r.size() - 1;
  // One item filled row by row: its texts keep their room.
  PolozkaVypisu polozka;
  auto odovzdaj = [&](std::size_t cislo) {
    const std::string_view riadok = r.Riadok(cislo);
    Polozka(riadok, polozka);
    prijemca(Copy(riadok, 1, 10), polozka);
  };
  if (znacka == '>') {
    for (std::size_t i = posledny; i >= kPrvyRiadokUdajov; --i) odovzdaj(i);
  } else {
    for (std::size_t i = kPrvyRiadokUdajov; i <= posledny; ++i) odovzdaj(i);
  }
  return {};
}

}  // namespace mirvano
