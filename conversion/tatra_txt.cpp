#include "conversion/tatra_txt.h"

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
  p.DatumSpracovania = Datum(riadok, 1);
  p.DatumZuctovania = Datum(riadok, 15);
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
  return p;
}

Vysledok<void> CitacTatraTxt::Polozky(const Riadky& r, char znacka,
                                      const PrijemcaPoloziek& prijemca) const {
  const std::size_t posledny = r.size() - 1;
  auto odovzdaj = [&](std::size_t cislo) {
    const std::string_view riadok = r.Riadok(cislo);
    prijemca(Copy(riadok, 1, 10), Polozka(riadok));
  };
  if (znacka == '>') {
    for (std::size_t i = posledny; i >= kPrvyRiadokUdajov; --i) odovzdaj(i);
  } else {
    for (std::size_t i = kPrvyRiadokUdajov; i <= posledny; ++i) odovzdaj(i);
  }
  return {};
}

}  // namespace mirvano
