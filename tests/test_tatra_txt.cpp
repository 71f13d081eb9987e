/*
 * Exercises the reader of the text statement, a table with rows of 278 bytes between ruled lines.
 * Cases join the reader's heading constants with rows from the shared helpers and pass them to the
 * validity check, the key or the item callback. The row checks belong to the validity test:
 * Polozka itself takes what stands at the column positions, even from a row that is too short.
 */
#include <gtest/gtest.h>

#include "conversion/tatra_txt.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::RiadokTxt;
using test::SCrLf;
using test::SuborTatraTxt;

// Owning copies, so that cases can lengthen, cut and join the heading lines.
const std::string kCiara(CitacTatraTxt::kCiara);
const std::string kH1(CitacTatraTxt::kHlavicka1);
const std::string kH2(CitacTatraTxt::kHlavicka2);

TEST(CitacTatraTxt, HeadingLinesAreTheTableOfThirteenColumns) {
  // A data row is held to this same length, as the row messages further below show.
  EXPECT_EQ(kCiara.size(), 278u);
  EXPECT_EQ(kH1.size(), 278u);
  EXPECT_EQ(kH2.size(), 278u);
  EXPECT_EQ(kH1.substr(0, 27), "Datum       | Datum      | ");
  EXPECT_EQ(kH2.substr(118, 14), "| Symbol     |");
}

TEST(CitacTatraTxt, ValidityTestSaysWhereAFileFails) {
  const std::string riadok = test::RiadokTatraTxt({});
  // The smallest valid file has six lines: rule, two heading lines, rule, one row, rule. Positions
  // count from one, so a blank added to a heading of 278 bytes is reported at 279. The last line
  // may lack its line end, as the LF case shows.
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

// The caller chooses the direction. A failed reading is reported here as an expectation, so the
// test goes on with the items that had arrived.
Prijate Polozky(const Riadky& r, char znacka) {
  Prijate p;
  EXPECT_EQ(CitacTatraTxt()
                .Polozky(r, znacka,
                         [&](std::string_view den, const PolozkaVypisu& polozka) {
                           // The days arrive as the row writes them, with dots, while the date in
                           // the key is turned to year, month, day.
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
  // The key takes the newest date, which stands in the top row here and in the bottom row of an
  // oldest-first file.
  EXPECT_EQ(k.Datum, "20110131");
  EXPECT_EQ(k.Znacka, '>');
  EXPECT_EQ(Polozky(r, k.Znacka).dni,
            (std::vector<std::string>{"01.01.2011", "15.01.2011", "31.01.2011"}));
}

TEST(CitacTatraTxt, OldestFirstAndSameDayFilesAreReadFromTheTop) {
  const Riadky jedenDen(SuborTatraTxt({"15.01.2011", "15.01.2011"}));
  KlucSuboru k = test::Kluc(CitacTatraTxt(), jedenDen);
  EXPECT_EQ(k.Datum, "20110115");
  // Equal dates show no direction, and such a file is read from the top.
  EXPECT_EQ(k.Znacka, '<');
  EXPECT_EQ(Polozky(jedenDen, '<').polozky[0].TextPolozky, "Platba 15.01.2011");

  const Riadky vzostupne(SuborTatraTxt({"01.01.2011", "31.01.2011"}));
  k = test::Kluc(CitacTatraTxt(), vzostupne);
  EXPECT_EQ(k.Datum, "20110131");
  EXPECT_EQ(k.Znacka, '<');
}

// Every data row is checked before it becomes an item: a row that is no row
// of the table, or whose dates or amount are not what the columns hold,
// refuses the file with its line. Nothing of such a row reaches a statement
// or its file name.
TEST(CitacTatraTxt, EveryRowIsCheckedBeforeItBecomesAnItem) {
  const std::string dobry = test::RiadokTatraTxt({});
  // The pointer to member names the one column that a case changes; the rest of the row keeps its
  // defaults.
  auto riadok = [](std::string RiadokTxt::*pole, std::string hodnota) {
    RiadokTxt r;
    r.*pole = std::move(hodnota);
    return test::RiadokTatraTxt(r);
  };
  std::string bezOddelovaca = dobry;
  // Index 44 is position 45 in the message, which counts from one.
  bezOddelovaca[44] = ' ';
  const std::string tabulka = "riadok 6: nie je riadkom tabuľky výpisu ";
  // Row lengths are counted in bytes: the sentence that is no row has 26 characters, but its ľ
  // takes two bytes in UTF-8, hence 27. An amount needs at least one digit before the separator
  // and exactly two after it, and a minus is refused.
  struct Pripad {
    std::string riadok, popis;
  } pripady[] = {
      {"", "riadok 6: prázdny riadok v tabuľke výpisu"},
      {"   \t", "riadok 6: prázdny riadok v tabuľke výpisu"},
      {"Toto nie je riadok tabuľky", tabulka + "(má 27 znakov namiesto 278)"},
      {dobry + " ", tabulka + "(má 279 znakov namiesto 278)"},
      {bezOddelovaca, tabulka + "(na pozícii 45 chýba oddeľovač „|“)"},
      {riadok(&RiadokTxt::Suma, "12A4.5X"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Suma, "1 234.56"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Suma, "-12.50"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Suma, "12.5"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Suma, "12.505"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Suma, ".50"), "riadok 6: neplatná suma"},
      // Fourteen digits of the whole part: one more than its positions hold.
      {riadok(&RiadokTxt::Suma, "12345678901234.56"), "riadok 6: neplatná suma"},
      {riadok(&RiadokTxt::Spracovanie, "xx.01.2011"), "riadok 6: neplatný dátum spracovania"},
      {riadok(&RiadokTxt::Spracovanie, "15-01-2011"), "riadok 6: neplatný dátum spracovania"},
      {riadok(&RiadokTxt::Spracovanie, "/./././.."), "riadok 6: neplatný dátum spracovania"},
      {riadok(&RiadokTxt::Zuctovanie, "15.01.11"), "riadok 6: neplatný dátum zúčtovania"},
  };
  for (const Pripad& p : pripady) {
    const Riadky r(SCrLf({kCiara, kH1, kH2, kCiara, dobry, p.riadok, kCiara}));
    const Prehliadka prehliadka = CitacTatraTxt().Prezri(r);
    EXPECT_FALSE(prehliadka.Test.JePlatny) << p.riadok;
    EXPECT_EQ(prehliadka.Test.Popis(), p.popis) << p.riadok;
  }

  // The decimal separator may be a comma as well.
  const Riadky ciarka(
      SCrLf({kCiara, kH1, kH2, kCiara, riadok(&RiadokTxt::Suma, "1234,56"), kCiara}));
  EXPECT_TRUE(CitacTatraTxt().Skontroluj(ciarka).JePlatny);
  // Comma or point, the separator is left out of the item's amount.
  EXPECT_EQ(Polozky(ciarka, '<').polozky.at(0).Suma, "123456");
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
  // This text takes precedence over Popis and is cut at 20 characters, in the middle of the year.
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
  // Just the separator is removed, so the leading zero stays and the amount becomes 050.
  ine.Suma = "0.50";
  // The type is compared with its exact case, so capitals do not mark the item as a debit.
  ine.Typ = "DEBET";
  ine.Popis = "Poplatok za vedenie uctu";
  p = CitacTatraTxt::Polozka(test::RiadokTatraTxt(ine));
  EXPECT_EQ(p.Suma, "050");
  EXPECT_FALSE(p.Debet);
  EXPECT_EQ(p.CisloProtiuctu, "00");
  EXPECT_EQ(p.KodBankyProtiuctu, "0000");
  // The twentieth character is the blank after the third word; it stays, because nothing is
  // trimmed after the cut.
  EXPECT_EQ(p.TextPolozky, "Poplatok za vedenie ");

  // A short row gives what it has and empty texts beyond its end.
  p = CitacTatraTxt::Polozka("15.01.2011");
  EXPECT_EQ(p.DatumSpracovania, "20110115");
  EXPECT_EQ(p.Suma, "");
  // The account column lies beyond the ten characters of this row, yet the field holds 00 where
  // the amount is an empty text.
  EXPECT_EQ(p.CisloProtiuctu, "00");
}

}  // namespace
}  // namespace mirvano
