#include <gtest/gtest.h>

#include "conversion/mapovanie.h"
#include "conversion/roly_mapovania.h"

namespace mirvano {
namespace {

Mapovanie Nacitaj(const std::string& json) {
  Vysledok<Mapovanie> m = NacitajMapovanie(json);
  EXPECT_TRUE(m) << m.dovod();
  return m ? *m : Mapovanie{};
}

// A description that gives both the text and, by a pattern, the variable
// symbol; a column by number; a column that the sample lacks.
const char* const kMapovanie = R"j({"name": "Brána", "extension": ".csv", "encoding": "utf-8",
  "separator": ";", "date_format": "dd.mm.yyyy", "output": "abo",
  "columns": {"date": "datum", "amount": 3, "currency": {"fixed": "EUR"},
    "direction": {"column": "Typ", "debit": ["D"], "credit": ["K"]},
    "vs": {"column": "Popis", "pattern": "VS(\\d+)"}, "ss": "Chýba",
    "text": ["Popis", "Poznámka"]}})j";

const std::vector<std::string> kHlavicka = {"Dátum", "Popis", "Suma", "Typ", "Poznámka"};

StlpecEditora Stlpec(std::string nazov, std::size_t index, RolaStlpca rola) {
  StlpecEditora s;
  s.Nazov = std::move(nazov);
  s.Index = index;
  s.Rola = rola;
  return s;
}

std::vector<RolaStlpca> Roly(const std::vector<StlpecEditora>& stlpce) {
  std::vector<RolaStlpca> roly;
  for (const StlpecEditora& s : stlpce) roly.push_back(s.Rola);
  return roly;
}

TEST(RolyMapovania, LaysAMappingOntoTheSampleAndGivesItBackUnchanged) {
  const Mapovanie m = Nacitaj(kMapovanie);
  // "datum" does not find "Dátum" (only ASCII letters match in any case, as
  // in a run), so the mapping's own name is kept as a column at the end.
  const std::vector<StlpecEditora> stlpce = RozlozStlpce(m, kHlavicka, 5);
  using R = RolaStlpca;
  EXPECT_EQ(Roly(stlpce), (std::vector<R>{R::Ziadna, R::Vs, R::Text, R::Suma, R::Smer, R::Text,
                                          R::Datum, R::Ss}));
  EXPECT_EQ(stlpce[1].Index, 2u);
  EXPECT_EQ(stlpce[2].Index, 2u);  // the description again, for its second role
  EXPECT_EQ(stlpce[1].Vzor, "VS(\\d+)");
  EXPECT_TRUE(stlpce[3].PodlaCisla);
  EXPECT_TRUE(stlpce[6].MimoVzorky);
  EXPECT_EQ(stlpce[6].Nazov, "datum");

  const Vysledok<Mapovanie> spat = MapovanieZRol(m, stlpce, {"D"}, {"K"});
  ASSERT_TRUE(spat) << spat.dovod();
  EXPECT_TRUE(*spat == m) << ZapisMapovanie(*spat);

  // Without a sample every role still has its column; text keeps its order
  // when the table shows its columns the other way round.
  const std::vector<StlpecEditora> bezVzorky = RozlozStlpce(m, {}, 0);
  EXPECT_EQ(bezVzorky.size(), 9u);
  std::vector<StlpecEditora> otocene = RozlozStlpce(m, {"Poznámka", "Popis", "datum"}, 3);
  const Vysledok<Mapovanie> zOtocenych = MapovanieZRol(m, otocene, {"D"}, {"K"});
  ASSERT_TRUE(zOtocenych) << zOtocenych.dovod();
  EXPECT_EQ(zOtocenych->Text, m.Text);
  EXPECT_EQ(zOtocenych->Datum, m.Datum);
}

// The id and the own account are roles of their columns; the own account's
// line, which the editor does not show, goes through it unchanged.
TEST(RolyMapovania, KeepsTheIdTheOwnAccountAndTheLineOfTheOwnAccount) {
  EXPECT_EQ(NazovRoly(RolaStlpca::IdTransakcie), "ID transakcie");
  EXPECT_EQ(NazovRoly(RolaStlpca::VlastnyUcet), "Vlastný účet");
  const char* const kStlpce = R"j({"name": "Banka", "extension": ".csv", "encoding": "utf-8",
    "separator": ";", "date_format": "dd.mm.yyyy", "output": "abo",)j";
  const Mapovanie m = Nacitaj(std::string(kStlpce) + R"j(
    "columns": {"date": "Dátum", "amount": "Suma", "currency": {"fixed": "EUR"},
      "id": {"column": "Popis", "pattern": "ID (\\d+)"}, "own_account": 5, "text": "Popis"}})j");
  const std::vector<StlpecEditora> stlpce =
      RozlozStlpce(m, {"Dátum", "Suma", "Popis", "Mena", "Účet"}, 5);
  using R = RolaStlpca;
  EXPECT_EQ(Roly(stlpce), (std::vector<R>{R::Datum, R::Suma, R::IdTransakcie, R::Text, R::Ziadna,
                                          R::VlastnyUcet}));
  Vysledok<Mapovanie> spat = MapovanieZRol(m, stlpce, {}, {});
  ASSERT_TRUE(spat) << spat.dovod();
  EXPECT_TRUE(*spat == m) << ZapisMapovanie(*spat);

  const Mapovanie sRiadkom = Nacitaj(std::string(kStlpce) + R"j(
    "skip_lines": 2, "own_account_line": {"line": 1, "pattern": "IBAN (\\S+)"},
    "columns": {"date": "Dátum", "amount": "Suma", "currency": {"fixed": "EUR"}}})j");
  std::vector<StlpecEditora> bezUctu = RozlozStlpce(sRiadkom, {"Dátum", "Suma", "Účet"}, 3);
  spat = MapovanieZRol(sRiadkom, bezUctu, {}, {});
  ASSERT_TRUE(spat) << spat.dovod();
  EXPECT_TRUE(*spat == sRiadkom) << ZapisMapovanie(*spat);
  // The account cannot come from a line and a column at once.
  bezUctu[2].Rola = R::VlastnyUcet;
  spat = MapovanieZRol(sRiadkom, bezUctu, {}, {});
  ASSERT_FALSE(spat);
  EXPECT_EQ(spat.dovod(),
            "mapovanie berie vlastný účet z riadku 1 nad záznamami, preto rolu „Vlastný účet“ "
            "nemôže mať žiadny stĺpec");
}

// Fee columns are roles in the order of the table; how fees are booked,
// which the editor does not show, goes through it unchanged.
TEST(RolyMapovania, KeepsTheFeeColumnsAndHowTheyAreBooked) {
  EXPECT_EQ(NazovRoly(RolaStlpca::Poplatok), "Poplatok");
  const Mapovanie m = Nacitaj(R"j({"name": "Banka", "extension": ".csv", "encoding": "utf-8",
    "separator": ";", "date_format": "dd.mm.yyyy", "output": "abo",
    "fees": {"booking": "amount", "text": "Poplatky"},
    "columns": {"date": "Dátum", "amount": "Suma", "currency": {"fixed": "EUR"},
      "fee": ["Poplatek", "Poplatek SMS"]}})j");
  std::vector<StlpecEditora> stlpce =
      RozlozStlpce(m, {"Dátum", "Poplatek", "Suma", "Poplatek SMS", "Poplatek iný"}, 5);
  using R = RolaStlpca;
  EXPECT_EQ(Roly(stlpce), (std::vector<R>{R::Datum, R::Poplatok, R::Suma, R::Poplatok, R::Ziadna}));
  Vysledok<Mapovanie> spat = MapovanieZRol(m, stlpce, {}, {});
  ASSERT_TRUE(spat) << spat.dovod();
  EXPECT_TRUE(*spat == m) << ZapisMapovanie(*spat);
  // A third fee column joins; a fourth is one too many.
  stlpce[4].Rola = R::Poplatok;
  spat = MapovanieZRol(m, stlpce, {}, {});
  ASSERT_TRUE(spat) << spat.dovod();
  EXPECT_EQ(spat->Poplatky.size(), 3u);
  stlpce.push_back(Stlpec("Ešte jeden", 6, R::Poplatok));
  spat = MapovanieZRol(m, stlpce, {}, {});
  ASSERT_FALSE(spat);
  EXPECT_EQ(spat.dovod(), "rolu „Poplatok“ môžu mať najviac 3 stĺpce");
}

// Roles proposed by header names as Slovak, Czech and English exports
// write them.
TEST(RolyMapovania, ProposesRolesByTheHeadersNames) {
  using R = RolaStlpca;
  struct Pripad {
    std::vector<std::string> hlavicka;
    std::vector<R> roly;
  };
  const std::vector<Pripad> pripady = {
      {{"Datum", "Objem", "Měna", "Protiúčet", "Kód banky", "VS", "KS", "SS", "ID pohybu",
        "Zpráva pro příjemce", "Poplatek"},
       {R::Datum, R::Suma, R::Mena, R::Protiucet, R::BankaProtiuctu, R::Vs, R::Ks, R::Ss,
        R::IdTransakcie, R::Text, R::Poplatok}},
      {{"Date", "Description", "Amount", "Currency", "Fee", "Balance"},
       {R::Datum, R::Text, R::Suma, R::Mena, R::Poplatok, R::Zostatok}},
      // A second date column is no second date; debit and credit as a pair.
      {{"Dátum", "Dátum", "Výdaj", "Príjem", "Popis", "Poznámka"},
       {R::Datum, R::Ziadna, R::Debet, R::Kredit, R::Text, R::Text}},
      // A debit column alone, or beside an amount, proposes nothing.
      {{"Suma", "Debet"}, {R::Suma, R::Ziadna}},
      {{"DEBIT", "x"}, {R::Ziadna, R::Ziadna}},
      {{"Poplatek 1", "Poplatek", "Fee", "Fees", "Poplatky"},
       {R::Ziadna, R::Poplatok, R::Poplatok, R::Poplatok, R::Ziadna}},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(NavrhniRoly(p.hlavicka), p.roly) << p.hlavicka[0];
}

TEST(RolyMapovania, NamesANewColumnByItsHeaderUnlessTheNameIsNotUnique) {
  Mapovanie zaklad = Nacitaj(kMapovanie);
  std::vector<StlpecEditora> stlpce = RozlozStlpce(Mapovanie{}, {"D", "Suma", "Suma"}, 3);
  ASSERT_EQ(stlpce.size(), 3u);
  stlpce[0].Rola = RolaStlpca::Datum;
  stlpce[1].Rola = RolaStlpca::Debet;
  stlpce[2].Rola = RolaStlpca::Kredit;
  Vysledok<Mapovanie> m = MapovanieZRol(zaklad, stlpce, {}, {});
  ASSERT_TRUE(m) << m.dovod();
  EXPECT_EQ(m->Datum.Nazov, "D");
  EXPECT_EQ(m->Debet->Index, 2u);
  EXPECT_EQ(m->Kredit->Index, 3u);
  zaklad.Hlavicka = false;
  m = MapovanieZRol(zaklad, stlpce, {}, {});
  ASSERT_TRUE(m) << m.dovod();
  EXPECT_EQ(m->Datum.Index, 1u);
}

TEST(RolyMapovania, FollowsTheHeaderNamesWhenTheSampleIsReadAnew) {
  std::vector<StlpecEditora> stlpce = RozlozStlpce(Nacitaj(kMapovanie), kHlavicka, 5);
  const std::vector<StlpecEditora> nove =
      RozlozStlpce(stlpce, {"Poznámka", "Typ", "Popis", "Suma", "Dátum"}, 6);
  using R = RolaStlpca;
  EXPECT_EQ(Roly(nove), (std::vector<R>{R::Text, R::Smer, R::Vs, R::Text, R::Suma, R::Ziadna,
                                        R::Ziadna, R::Ziadna, R::Datum, R::Ss}));
  // The amount was named by its number, 3, and stays there.
  EXPECT_EQ(nove[4].Index, 3u);
  EXPECT_EQ(nove[4].Nazov, "Popis");
}

TEST(RolyMapovania, SaysWhatIsMissingOrWrong) {
  using R = RolaStlpca;
  struct Pripad {
    Pripad(std::vector<R> r, std::string c, std::string n = "Banka", std::string m = "EUR",
           std::string v = "", std::vector<std::string> d = {"D"},
           VystupMapovania vy = VystupMapovania::Abo)
        : roly(std::move(r)),
          chyba(std::move(c)),
          nazov(std::move(n)),
          mena(std::move(m)),
          vzor(std::move(v)),
          debet(std::move(d)),
          vystup(vy) {}
    std::vector<R> roly;
    std::string chyba, nazov, mena, vzor;
    std::vector<std::string> debet;
    VystupMapovania vystup;
  };
  const std::vector<Pripad> pripady = {
      {{R::Datum, R::Suma}, "chýba názov mapovania", " "},
      {{R::Suma, R::Text, R::Text}, "chýba stĺpec s rolou „Dátum“"},
      {{R::Datum, R::Datum, R::Suma}, "rolu „Dátum“ majú dva stĺpce; môže ju mať len jeden"},
      {{R::Datum, R::Text},
       "chýba stĺpec s rolou „Suma“ (alebo stĺpce s rolami „Debet“ a „Kredit“)"},
      {{R::Datum, R::Suma, R::Kredit}, "rola „Suma“ sa nedá spojiť s rolami „Debet“ a „Kredit“"},
      {{R::Datum, R::Debet}, "chýba stĺpec s rolou „Kredit“"},
      {{R::Datum, R::Debet, R::Kredit, R::Smer}, "rola „Smer“ patrí k stĺpcu s rolou „Suma“"},
      {{R::Datum, R::Suma, R::Smer},
       "chýbajú slová, ktorými stĺpec s rolou „Smer“ označuje debet",
       "Banka",
       "EUR",
       "",
       {}},
      {{R::Datum, R::Suma}, "chýba mena: stĺpec s rolou „Mena“", "Banka", "eur"},
      {{R::Datum, R::Suma, R::Vs},
       "vzor „VS(“ stĺpca s rolou „VS“ nie je platný regulárny výraz",
       "Banka",
       "EUR",
       "VS("},
      {{R::Datum, R::Suma},
       "výstup .clr potrebuje vlastný kód banky zo štyroch číslic",
       "Banka",
       "EUR",
       "",
       {"D"},
       VystupMapovania::Clr},
  };
  for (const Pripad& p : pripady) {
    Mapovanie zaklad = Nacitaj(kMapovanie);
    zaklad.Nazov = p.nazov;
    zaklad.PevnaMena = p.mena;
    zaklad.Vystup = p.vystup;
    std::vector<StlpecEditora> stlpce;
    for (const R rola : p.roly) {
      stlpce.push_back(Stlpec("S" + std::to_string(stlpce.size() + 1), stlpce.size() + 1, rola));
      if (rola == R::Vs) stlpce.back().Vzor = p.vzor;
    }
    const Vysledok<Mapovanie> m = MapovanieZRol(zaklad, stlpce, p.debet, {"K"});
    ASSERT_FALSE(m) << p.chyba;
    EXPECT_NE(m.dovod().find(p.chyba), std::string::npos) << m.dovod();
  }
  // What only the mapping file's reader checks comes with its words.
  Mapovanie zaklad = Nacitaj(kMapovanie);
  zaklad.FormatyDatumu = {"yyyy"};
  const Vysledok<Mapovanie> m =
      MapovanieZRol(zaklad, {Stlpec("A", 1, R::Datum), Stlpec("B", 2, R::Suma)}, {}, {});
  ASSERT_FALSE(m);
  EXPECT_NE(m.dovod().find("kľúč „date_format“"), std::string::npos) << m.dovod();
}

TEST(RolyMapovania, SplitsASampleWithoutAnyColumns) {
  Mapovanie m = Nacitaj(kMapovanie);
  m.PreskocRiadky = 1;
  const RozborMapovania r =
      RozdelVzorku(m, "Výpis z účtu\r\nDátum;Popis\r\n01.02.2024;\"Nájom; február\"\r\n\r\nx\r\n");
  ASSERT_TRUE(r.Subor.JePlatny) << r.Subor.Popis();
  EXPECT_EQ(r.Hlavicka, (std::vector<std::string>{"Dátum", "Popis"}));
  ASSERT_EQ(r.Riadky.size(), 2u);
  EXPECT_EQ(r.Riadky[0].Polia, (std::vector<std::string>{"01.02.2024", "Nájom; február"}));
  EXPECT_EQ(r.Riadky[1].Riadok, 5u);
}

// A mapping that finds its header by its columns: the block above it, of
// whatever length, is no row of the sample.
TEST(RolyMapovania, SplitsASampleBelowTheHeaderTheMappingFinds) {
  Mapovanie m = Nacitaj(kMapovanie);
  m.HladatHlavicku = true;
  for (const std::string blok : {"", "Účet;2612345678\r\n", "Účet;1\r\nIBAN;SK31\r\n\r\n"}) {
    const RozborMapovania r =
        RozdelVzorku(m, blok + "Datum;Popis;Suma;Typ;Poznámka;Chýba\r\n01.02.2024;Nájom;5;D;;\r\n");
    ASSERT_TRUE(r.Subor.JePlatny) << r.Subor.Popis();
    EXPECT_EQ(r.Hlavicka[0], "Datum") << blok;
    ASSERT_EQ(r.Riadky.size(), 1u) << blok;
    EXPECT_EQ(r.Riadky[0].Polia[1], "Nájom");
  }
}

}  // namespace
}  // namespace mirvano
