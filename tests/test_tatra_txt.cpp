#include <gtest/gtest.h>

#include "conversion/tatra_txt.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::RiadokTxt;
using test::SCrLf;
using test::SuborTatraTxt;

const std::string kCiara(CitacTatraTxt::kCiara);
const std::string kH1(CitacTatraTxt::kHlavicka1);
const std::string kH2(CitacTatraTxt::kHlavicka2);

TEST(CitacTatraTxt, HeadingLinesAreTheTableOfThirteenColumns) {
  EXPECT_EQ(kCiara.size(), 278u);
  EXPECT_EQ(kH1.size(), 278u);
  EXPECT_EQ(kH2.size(), 278u);
  EXPECT_EQ(kH1.substr(0, 27), "Datum       | Datum      | ");
  EXPECT_EQ(kH2.substr(118, 14), "| Symbol     |");
}

TEST(CitacTatraTxt, ValidityTestSaysWhereAFileFails) {
  const std::string riadok = test::RiadokTatraTxt({});
  struct Pripad {
    const char* nazov;
    std::string obsah;
    bool platny;
    std::string popis;
  } pripady[] = {
      {"six lines", SCrLf({kCiara, kH1, kH2, kCiara, riadok, kCiara}), true, ""},
      {"five lines", SCrLf({kCiara, kH1, kH2, kCiara, kCiara}), false,
       "súbor má len 5 riadkov, výpis ich má aspoň šesť"},
      {"trailing blank in heading", SCrLf({kCiara, kH1 + " ", kH2, kCiara, riadok, kCiara}), false,
       "riadok 2: líši sa od hlavičky výpisu na pozícii 279"},
      {"other heading", SCrLf({kCiara, kH1, "X" + kH2.substr(1), kCiara, riadok, kCiara}), false,
       "riadok 3: líši sa od hlavičky výpisu na pozícii 1"},
      {"empty line after the closing rule", SCrLf({kCiara, kH1, kH2, kCiara, riadok, kCiara, ""}),
       false, "riadok 7: prázdny riadok namiesto záverečnej deliacej čiary tabuľky"},
      {"no closing rule", SCrLf({kCiara, kH1, kH2, kCiara, riadok, riadok}), false,
       "riadok 6: líši sa od záverečnej deliacej čiary tabuľky na pozícii 1"},
      {"byte-order mark", SCrLf({"\xEF\xBB\xBF" + kCiara, kH1, kH2, kCiara, riadok, kCiara}), false,
       "súbor začína neviditeľnou značkou kódovania (BOM)"},
      {"LF line ends",
       kCiara + "\n" + kH1 + "\n" + kH2 + "\n" + kCiara + "\n" + riadok + "\n" + kCiara, true, ""},
  };
  for (const auto& p : pripady) {
    const Riadky r(p.obsah);
    const Kontrola k = CitacTatraTxt().Skontroluj(r);
    EXPECT_EQ(k.JePlatny, p.platny) << p.nazov;
    EXPECT_EQ(k.Popis(), p.popis) << p.nazov;
  }
}

struct Prijate {
  std::vector<std::string> dni;
  std::vector<PolozkaVypisu> polozky;
};

Prijate Polozky(const Riadky& r, char znacka) {
  Prijate p;
  EXPECT_EQ(CitacTatraTxt()
                .Polozky(r, znacka,
                         [&](std::string_view den, const PolozkaVypisu& polozka) {
                           p.dni.emplace_back(den);
                           p.polozky.push_back(polozka);
                         })
                .dovod(),
            "");
  return p;
}

TEST(CitacTatraTxt, NewestFirstFilesAreReadFromTheBottom) {
  const Riadky r(SuborTatraTxt({"31.01.2011", "15.01.2011", "01.01.2011"}));
  const KlucSuboru k = test::Kluc(CitacTatraTxt(), r);
  EXPECT_EQ(k.Datum, "20110131");
  EXPECT_EQ(k.Znacka, '>');
  EXPECT_EQ(Polozky(r, k.Znacka).dni,
            (std::vector<std::string>{"01.01.2011", "15.01.2011", "31.01.2011"}));
}

TEST(CitacTatraTxt, OldestFirstAndSameDayFilesAreReadFromTheTop) {
  const Riadky jedenDen(SuborTatraTxt({"15.01.2011", "15.01.2011"}));
  KlucSuboru k = test::Kluc(CitacTatraTxt(), jedenDen);
  EXPECT_EQ(k.Datum, "20110115");
  EXPECT_EQ(k.Znacka, '<');
  EXPECT_EQ(Polozky(jedenDen, '<').polozky[0].TextPolozky, "Platba 15.01.2011");

  const Riadky vzostupne(SuborTatraTxt({"01.01.2011", "31.01.2011"}));
  k = test::Kluc(CitacTatraTxt(), vzostupne);
  EXPECT_EQ(k.Datum, "20110131");
  EXPECT_EQ(k.Znacka, '<');
}

TEST(CitacTatraTxt, FileWithoutADateInAnEndRowCannotBeOrdered) {
  RiadokTxt zly;
  zly.Spracovanie = "xx.01.2011";
  const Riadky r(SuborTatraTxt({RiadokTxt{}, zly}));
  const Prehliadka p = CitacTatraTxt().Prezri(r);
  EXPECT_TRUE(p.Test.JePlatny);
  EXPECT_EQ(p.Kluc.dovod(), "riadok 6 nemá v stĺpci Datum Spracovania dátum v tvare dd.mm.rrrr");
}

TEST(CitacTatraTxt, RowFieldsComeFromTheirColumns) {
  RiadokTxt r;
  r.Spracovanie = "14.01.2011";
  r.Zuctovanie = "17.01.2011";
  r.Suma = "1234.56";
  r.Typ = "Debet";
  r.Prefix = "19";
  r.Cislo = "2600000000";
  r.Kod = "0900";
  r.Ks = "0308";
  r.Vs = "2011001";
  r.Ss = "77";
  r.Ucel = "Faktura za januar 2011 a februar";
  r.Popis = "Popis";
  PolozkaVypisu p = CitacTatraTxt::Polozka(test::RiadokTatraTxt(r));
  EXPECT_EQ(p, (PolozkaVypisu{.DatumSpracovania = "20110114",
                              .DatumZuctovania = "20110117",
                              .Suma = "123456",
                              .Mena = "EUR",
                              .Debet = true,
                              .PrefixProtiuctu = "19",
                              .CisloProtiuctu = "2600000000",
                              .KodBankyProtiuctu = "0900",
                              .KonstantnySymbol = "0308",
                              .VariabilnySymbol = "2011001",
                              .SpecifickySymbol = "77",
                              .TextPolozky = "Faktura za januar 20",
                              .IdTransakcie = ""}));

  RiadokTxt ine;
  ine.Suma = "0.50";
  ine.Typ = "DEBET";
  ine.Popis = "Poplatok za vedenie uctu";
  p = CitacTatraTxt::Polozka(test::RiadokTatraTxt(ine));
  EXPECT_EQ(p.Suma, "050");
  EXPECT_FALSE(p.Debet);
  EXPECT_EQ(p.CisloProtiuctu, "00");
  EXPECT_EQ(p.KodBankyProtiuctu, "0000");
  EXPECT_EQ(p.TextPolozky, "Poplatok za vedenie ");

  // A short row gives what it has and empty texts beyond its end.
  p = CitacTatraTxt::Polozka("15.01.2011");
  EXPECT_EQ(p.DatumSpracovania, "20110115");
  EXPECT_EQ(p.Suma, "");
  EXPECT_EQ(p.CisloProtiuctu, "00");
}

}  // namespace
}  // namespace mirvano
