/*
 * Checks the reader of the bank's comma-separated export, from single lines up to whole conversion
 * runs. Records are built by Zaznam from a RiadokCsv, put under the header by Subor, and then
 * handed to the reader as a string or written into an input folder. Reading a file takes two
 * steps: the key is worked out first, because its mark tells Polozky in which direction to go
 * through the records. The fixture TatraCsvBeh runs VykonajBeh on temporary folders and compares
 * the run log, the bytes of the statements, the files in both folders and the next statement
 * number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "common/subory.h"
#include "conversion/tatra_csv.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::CitajSubor;
using test::DocasnyPriecinok;
using test::SCrLf;
using test::Subory;
using test::ZapisSubor;
using test::ZaznamovyHost;
using enum ChybaZaznamuTatraCsv;

// Held as a std::string because the tests join it with + and make damaged copies of it.
const std::string kHlavicka(CitacTatraCsv::kHlavicka);

// The two records of the bank's sample export, newest first.
const std::string kDebet =
    "31.03.2012,02.04.2012,\"1250,00\",EUR,Debet,19,3456789012,5600,,20120315,,0308,,"
    "\"Faktura 15\",Platba kartou";
const std::string kKredit =
    "30.03.2012,30.03.2012,\"80,50\",EUR,Kredit,,1234567890,1100,,,,,\"Ref 1\",\"\","
    "\"Prevod z uctu\"";

// One record by its columns; the texts go in as they stand, quotes included.
struct RiadokCsv {
  // Together the defaults form a complete credit record that passes the check, so a case that
  // changes one column is judged on that column alone.
  std::string spracovanie = "30.03.2012";
  std::string zuctovanie = "30.03.2012";
  std::string suma = "80,50";
  std::string mena = "EUR";
  std::string typ = "Kredit";
  // The prefix, the IBAN and the three symbols start out empty, which the record check accepts.
  std::string prefix, cislo = "1234567890", kod = "1100", iban, vs, ss, ks;
  std::string referencia, informacia = "\"Platba\"", popis = "Popis";
};

// Joins the fifteen columns in the order of the header. The amount is the one column quoted here,
// because its decimal comma would otherwise split it in two; a caller who wants quotes around
// another text has to put them into the field.
std::string Zaznam(const RiadokCsv& r) {
  return r.spracovanie + "," + r.zuctovanie + ",\"" + r.suma + "\"," + r.mena + "," + r.typ + "," +
         r.prefix + "," + r.cislo + "," + r.kod + "," + r.iban + "," + r.vs + "," + r.ss + "," +
         r.ks + "," + r.referencia + "," + r.informacia + "," + r.popis;
}

// Records dated by the given processing dates (dd.mm.yyyy).
std::vector<std::string> Zaznamy(std::initializer_list<const char*> datumy) {
  std::vector<std::string> zaznamy;
  for (const char* d : datumy) {
    RiadokCsv r;
    r.spracovanie = r.zuctovanie = d;
    // Putting the date into the text lets a test find an item in the finished statement. "Platba
    // 30.03.2012" has 17 characters and so stays within the 20 that an item text keeps.
    r.informacia = std::string("\"Platba ") + d + "\"";
    zaznamy.push_back(Zaznam(r));
  }
  return zaznamy;
}

// The header line, then the given lines, each ended by CR LF.
std::string Subor(std::vector<std::string> riadky) {
  riadky.insert(riadky.begin(), kHlavicka);
  return SCrLf(riadky);
}

// The header as the bank names the columns, in UTF-8 for the reader of this file.
const std::string kHlavickaUtf8 =
    "\"Dátum spracovania\",\"Dátum zúčtovania\",Suma,Mena,Typ,\"Predčíslie\",\"Číslo účtu\","
    "\"Kód banky\",IBAN,\"Variabilný symbol\",\"Špecifický symbol\",\"Konštantný symbol\","
    "\"Referencia platiteľa\",\"Informácia pre príjemcu\",Popis";

// Rebuilds the expected header from readable UTF-8, so that a wrong byte in the reader's constant
// shows up without anyone having to read escape codes.
TEST(CitacTatraCsv, HeaderIsTheWindows1250LineOfFifteenTitles) {
  std::string cp1250 = kHlavickaUtf8;
  for (const auto& [utf8, bajt] : {std::pair{"á", '\xE1'},
                                   {"ú", '\xFA'},
                                   {"č", '\xE8'},
                                   {"í", '\xED'},
                                   {"Č", '\xC8'},
                                   {"ó", '\xF3'},
                                   {"ý", '\xFD'},
                                   {"Š", '\x8A'},
                                   {"š", '\x9A'},
                                   {"ľ", '\xBE'}}) {
    // Each of these letters takes two bytes in UTF-8 and one in Windows-1250, hence two bytes
    // replaced by one. The search repeats until the letter is gone, as a letter such as "á" occurs
    // more than once in the titles.
    for (std::size_t i; (i = cp1250.find(utf8)) != std::string::npos;)
      cp1250.replace(i, 2, 1, bajt);
  }
  EXPECT_EQ(kHlavicka, cp1250);
  EXPECT_EQ(kHlavicka.size(), 210u);
}

// Pairs a line with one of three outcomes: a complete record, no record, or a record that goes on
// in the next line. An open quote is the sign of going on, whichever of the last three columns it
// starts in.
TEST(CitacTatraCsv, RecordCheck) {
  RiadokCsv r;
  // Changes a copy, so that the cases stay independent of each other and of their order.
  auto s = [&](auto zmena) {
    RiadokCsv kopia = r;
    zmena(kopia);
    return Zaznam(kopia);
  };
  struct Pripad {
    std::string riadok;
    StavZaznamu vysledok;
    ChybaZaznamuTatraCsv chyba;
  } pripady[] = {
      {kDebet, StavZaznamu::Uplny, Ziadna},
      {kKredit, StavZaznamu::Uplny, Ziadna},
      {Zaznam(r), StavZaznamu::Uplny, Ziadna},
      {s([](RiadokCsv& x) { x.suma = "-80,50"; }), StavZaznamu::Uplny, Ziadna},
      {s([](RiadokCsv& x) { x.popis = "\"\""; }), StavZaznamu::Uplny, Ziadna},
      {s([](RiadokCsv& x) { x.popis = "\"a, \"b\" c\""; }), StavZaznamu::Uplny, Ziadna},
      {s([](RiadokCsv& x) { x.referencia = "\"R, 1\""; }), StavZaznamu::Uplny, Ziadna},
      {"", StavZaznamu::Ziadny, PrazdnyRiadok},
      {" \t", StavZaznamu::Ziadny, PrazdnyRiadok},
      {s([](RiadokCsv& x) { x.spracovanie = "2012-03-30"; }), StavZaznamu::Ziadny,
       DatumSpracovania},
      {s([](RiadokCsv& x) { x.spracovanie = "30/03/2012"; }), StavZaznamu::Ziadny,
       DatumSpracovania},
      {s([](RiadokCsv& x) { x.zuctovanie = "30.3.2012"; }), StavZaznamu::Ziadny, DatumZuctovania},
      {s([](RiadokCsv& x) { x.suma = "80,5"; }), StavZaznamu::Ziadny, Suma},
      {s([](RiadokCsv& x) { x.suma = "1 250,00"; }), StavZaznamu::Ziadny, Suma},
      {s([](RiadokCsv& x) { x.suma = "1250.00"; }), StavZaznamu::Ziadny, Suma},
      {s([](RiadokCsv& x) { x.suma = ",50"; }), StavZaznamu::Ziadny, Suma},
      {s([](RiadokCsv& x) { x.suma = "99999999,00"; }), StavZaznamu::Ziadny,
       Suma},  // beyond the whole numbers
      {s([](RiadokCsv& x) { x.mena = "EU"; }), StavZaznamu::Ziadny, Mena},
      {s([](RiadokCsv& x) { x.mena = "EURO"; }), StavZaznamu::Ziadny, Mena},
      {s([](RiadokCsv& x) { x.typ = "Kredit "; }), StavZaznamu::Ziadny, Typ},
      {s([](RiadokCsv& x) { x.typ = "debet"; }), StavZaznamu::Ziadny, Typ},
      {s([](RiadokCsv& x) { x.typ = "Storno"; }), StavZaznamu::Ziadny, Typ},
      {"30.03.2012,30.03.2012,\"80,50\",EUR,Kredit,,1234567890,1100,,,,", StavZaznamu::Ziadny,
       ChybajuStlpce},
      {s([](RiadokCsv& x) { x.popis.clear(); }), StavZaznamu::Ziadny, ChybaPopis},
      {s([](RiadokCsv& x) { x.popis = "\""; }), StavZaznamu::Pokracuje, NeuzavretyText},
      {s([](RiadokCsv& x) { x.popis = "\"Prevod z"; }), StavZaznamu::Pokracuje, NeuzavretyText},
      {s([](RiadokCsv& x) {
         // The quote opened in the reference takes in the commas after it, so the rest of the
         // line, ",Platba,Popis", belongs to that one text. The line is therefore unfinished
         // rather than short of columns.
         x.referencia = "\"Ref";
         x.informacia = "Platba";
       }),
       StavZaznamu::Pokracuje, NeuzavretyText},
      {s([](RiadokCsv& x) { x.informacia = "\"Platba"; }), StavZaznamu::Pokracuje, NeuzavretyText},
  };
  for (const auto& p : pripady) {
    // Declared inside the loop, so a reason left by one case cannot pass for the result of the
    // next.
    ChybaZaznamuTatraCsv chyba = Ziadna;
    EXPECT_EQ(KontrolaRiadkuTatraCsv(p.riadok, chyba), p.vysledok) << p.riadok;
    EXPECT_EQ(chyba, p.chyba) << p.riadok;
    // The overload without a reason has to come to the same result as the one that reports it.
    EXPECT_EQ(KontrolaRiadkuTatraCsv(p.riadok), p.vysledok) << p.riadok;
  }
}

// Goes through whole files and the exact wording of the refusal. Two valid files stand among the
// cases, to show that a text over two lines and bare LF line ends are accepted.
TEST(CitacTatraCsv, RejectedFilesSayWhereAndWhy) {
  RiadokCsv r;
  auto s = [&](auto zmena) {
    RiadokCsv kopia = r;
    zmena(kopia);
    return Zaznam(kopia);
  };
  const std::string dobry = Zaznam(r);
  std::string inyPripad = kHlavicka;
  // Index 0 is the opening quote, so this changes the "D" of the first title. The message counts
  // positions from 1 and therefore says 2.
  inyPripad[1] = 'd';
  std::string bodkociarky = kHlavicka;
  // The first quoted title takes 19 bytes in Windows-1250, so the first separator, and with it the
  // first difference, is at position 20.
  std::replace(bodkociarky.begin(), bodkociarky.end(), ',', ';');
  struct Pripad {
    const char* nazov;
    std::string obsah;
    std::string popis;  // empty: the file is valid
  } pripady[] = {
      {"description over two lines",
       Subor({dobry, s([](RiadokCsv& x) { x.popis = "\"Prevod"; }), "z uctu\"", dobry}), ""},
      {"LF line ends", kHlavicka + "\n" + dobry + "\n" + dobry, ""},
      {"empty file", "", "súbor je prázdny"},
      {"header only", kHlavicka + "\r\n", "súbor nemá žiadny záznam"},
      {"byte-order mark", "\xEF\xBB\xBF" + Subor({dobry}),
       "súbor začína neviditeľnou značkou kódovania (BOM)"},
      {"header in other case", SCrLf({inyPripad, dobry}),
       "riadok 1: líši sa od hlavičky výpisu na pozícii 2"},
      {"semicolons", SCrLf({bodkociarky, dobry}),
       "riadok 1: líši sa od hlavičky výpisu na pozícii 20"},
      {"saved as UTF-8", SCrLf({kHlavickaUtf8, dobry}),
       "súbor je uložený v kódovaní UTF-8, banka ho vydáva v kódovaní Windows-1250"},
      {"trailing empty line", Subor({dobry, dobry, ""}), "riadok 4 je prázdny"},
      {"empty line between records", Subor({dobry, "", dobry}), "riadok 3 je prázdny"},
      {"quoted text left open",
       Subor({dobry, s([](RiadokCsv& x) { x.popis = "\"Prevod"; }), "z uctu"}),
       "text v úvodzovkách otvorený na riadku 3 nie je nikdy uzavretý"},
      {"processing date", Subor({s([](RiadokCsv& x) { x.spracovanie = "1.3.2012"; })}),
       "riadok 2: neplatný dátum spracovania"},
      {"settlement date", Subor({dobry, s([](RiadokCsv& x) { x.zuctovanie = "xx.03.2012"; })}),
       "riadok 3: neplatný dátum zúčtovania"},
      {"amount", Subor({s([](RiadokCsv& x) { x.suma = "80,5"; })}), "riadok 2: neplatná suma"},
      {"currency", Subor({s([](RiadokCsv& x) { x.mena = "EU"; })}), "riadok 2: neplatný kód meny"},
      {"type", Subor({s([](RiadokCsv& x) { x.typ = "Vklad"; })}),
       "riadok 2: neplatný typ (musí byť Debet alebo Kredit)"},
      {"missing columns", Subor({"30.03.2012,30.03.2012,\"80,50\",EUR,Kredit,,1,2,3"}),
       "riadok 2: záznam nemá všetky stĺpce"},
      {"empty description", Subor({s([](RiadokCsv& x) { x.popis.clear(); })}),
       "riadok 2: chýba popis"},
      // The record opened on line 3 goes on to line 4 and fails there: the
      // reason names the line on which the record starts.
      {"record over two lines that fails",
       Subor({dobry, s([](RiadokCsv& x) {
                // Joined with the next line, the reference becomes "Ref,Platba,Popis 1" in quotes
                // and x is taken as the information. Nothing is left for the description, so the
                // record lacks a column.
                x.referencia = "\"Ref";
                x.informacia = "Platba";
              }),
              "1\",x"}),
       "riadok 3: záznam nemá všetky stĺpce"},
  };
  for (const auto& p : pripady) {
    const Riadky riadky(p.obsah);
    const Kontrola k = CitacTatraCsv().Skontroluj(riadky);
    // The expected reason serves as the expected verdict too: an empty one means that the file
    // must pass.
    EXPECT_EQ(k.JePlatny, p.popis.empty()) << p.nazov;
    EXPECT_EQ(k.Popis(), p.popis) << p.nazov;
  }
}

// What one reading of a file delivered. The days and the items are filled together, so equal
// indexes belong to the same record; chyba stays empty when the reading succeeded.
struct Prijate {
  std::vector<std::string> dni;
  std::vector<PolozkaVypisu> polozky;
  std::string chyba;
};

Prijate Polozky(const std::string& obsah) {
  const Riadky r(obsah);
  Prijate p;
  // The mark has to come from the key of this same file. With the wrong one a newest-first file
  // would not be turned round and its items would come out in file order.
  const KlucSuboru k = test::Kluc(CitacTatraCsv(), r);
  p.chyba = CitacTatraCsv()
                .Polozky(r, k.Znacka,
                         [&](std::string_view den, const PolozkaVypisu& x) {
                           // The day arrives as a string_view, so it is copied into a string that
                           // outlives the callback.
                           p.dni.emplace_back(den);
                           p.polozky.push_back(x);
                         })
                .dovod();
  return p;
}

// Follows the columns into the item: dates turn from dd.mm.yyyy into yyyymmdd, the amount loses
// its decimal comma (1250,00 gives 125000), and the type becomes the Debet flag. The later parts
// cover trimming, cutting and the choice between the two texts.
TEST(CitacTatraCsv, RecordFieldsBecomeItemFields) {
  PolozkaVypisu p = CitacTatraCsv::Polozka(kDebet);
  EXPECT_EQ(p, (PolozkaVypisu{.DatumSpracovania = "20120331",
                              .DatumZuctovania = "20120402",
                              .Suma = "125000",
                              .Mena = "EUR",
                              .Debet = true,
                              .PrefixProtiuctu = "19",
                              .CisloProtiuctu = "3456789012",
                              .KodBankyProtiuctu = "5600",
                              .KonstantnySymbol = "0308",
                              .VariabilnySymbol = "20120315",
                              .SpecifickySymbol = "",
                              .TextPolozky = "Faktura 15",
                              .IdTransakcie = ""}));

  p = CitacTatraCsv::Polozka(kKredit);  // information "" gives way to the description
  EXPECT_FALSE(p.Debet);
  EXPECT_EQ(p.Suma, "8050");
  EXPECT_EQ(p.TextPolozky, "Prevod z uctu");

  RiadokCsv r;
  // Sign and leading zeros are kept at this stage and just the comma is dropped, so -0080,50
  // becomes -008050.
  r.suma = "-0080,50";
  r.prefix = " 19 ";
  r.vs = " 77 ";
  r.ss = "12";
  // A comma inside a quoted reference must not count as a separator, or the information and the
  // description would each move by one column.
  r.referencia = "\"R,\"";
  r.informacia = "";  // nothing between the commas gives way too
  r.popis = "\"Popis, s \"ciarkou\" a dlhy text\"";
  p = CitacTatraCsv::Polozka(Zaznam(r));
  EXPECT_EQ(p.Suma, "-008050");  // as the export writes it; the writer drops the sign
  EXPECT_EQ(p.PrefixProtiuctu, "19");
  EXPECT_EQ(p.VariabilnySymbol, "77");
  EXPECT_EQ(p.SpecifickySymbol, "12");
  // The text is cut to 20 characters, and the quotes inside it count towards them.
  EXPECT_EQ(p.TextPolozky, "Popis, s \"ciarkou\" a");

  // Blanks are trimmed before the cut. In the other order the two leading blanks would use up two
  // of the 20 places and the text would end at "pri".
  r.informacia = "\"  Informacia pre prijemcu, dlha  \"";
  EXPECT_EQ(CitacTatraCsv::Polozka(Zaznam(r)).TextPolozky, "Informacia pre prije");
  // Information made of nothing but blanks counts as empty, so the description takes its place and
  // is trimmed in the same way.
  r.informacia = "\"   \"";
  r.popis = "  Kratky  ";
  EXPECT_EQ(CitacTatraCsv::Polozka(Zaznam(r)).TextPolozky, "Kratky");

  // A description over two lines keeps the blank that joins them.
  r.popis = "\"Prevod";
  const Prijate spojeny = Polozky(Subor({Zaznam(r), "z uctu\""}));
  ASSERT_EQ(spojeny.polozky.size(), 1u);
  EXPECT_EQ(spojeny.polozky[0].TextPolozky, "Prevod z uctu");
}

// The first and the last processing date decide both parts of the key. The later of the two is the
// date; the mark is '>' when the file starts with the later one and '<' otherwise, equal dates
// included. Whatever the mark, the items are expected oldest first.
TEST(CitacTatraCsv, OrderKeyAndDirection) {
  const CitacTatraCsv c;
  struct Pripad {
    const char* nazov;
    std::string obsah;
    std::string datum;
    char znacka;
    std::vector<std::string> dni;  // in processing order
  } pripady[] = {
      {"one date",
       Subor(Zaznamy({"30.03.2012", "30.03.2012"})),
       "20120330",
       '<',
       {"20120330", "20120330"}},
      {"ascending",
       Subor(Zaznamy({"29.03.2012", "30.03.2012", "31.03.2012"})),
       "20120331",
       '<',
       {"20120329", "20120330", "20120331"}},
      {"descending",
       Subor(Zaznamy({"31.03.2012", "30.03.2012", "29.03.2012"})),
       "20120331",
       '>',
       {"20120329", "20120330", "20120331"}},
      {"worked example", Subor({kDebet, kKredit}), "20120331", '>', {"20120330", "20120331"}},
      // The dates compare as numbers: the year counts first.
      {"over new year",
       Subor(Zaznamy({"31.12.2011", "01.01.2012"})),
       "20120101",
       '<',
       {"20111231", "20120101"}},
  };
  for (const auto& p : pripady) {
    const Riadky r(p.obsah);
    // The key and the items are asked for after the file has passed the check, so a mistake in the
    // sample stops the test here.
    ASSERT_TRUE(c.Skontroluj(r).JePlatny) << p.nazov;
    // Prezri delivers the verdict and the key together, and both have to agree with what the
    // separate calls give.
    const Prehliadka prehliadka = c.Prezri(r);
    EXPECT_TRUE(prehliadka.Test.JePlatny) << p.nazov;
    ASSERT_TRUE(prehliadka.Kluc.ok()) << p.nazov << ": " << prehliadka.Kluc.dovod();
    EXPECT_EQ(prehliadka.Kluc->Datum, p.datum) << p.nazov;
    EXPECT_EQ(prehliadka.Kluc->Znacka, p.znacka) << p.nazov;
    const Prijate prijate = Polozky(p.obsah);
    EXPECT_EQ(prijate.chyba, "") << p.nazov;
    EXPECT_EQ(prijate.dni, p.dni) << p.nazov;
  }
}

TEST(CitacTatraCsv, LastRecordOverSeveralLinesGivesTheKeyFromItsFirstLine) {
  RiadokCsv r;
  r.spracovanie = "29.03.2012";
  // Empty quoted information, so that the item text comes from the description that runs over the
  // three lines.
  r.informacia = "\"\"";
  r.popis = "\"Prevod";
  for (const auto& [prvy, datum, znacka] :
       {std::tuple{"31.03.2012", "20120331", '>'}, std::tuple{"28.03.2012", "20120329", '<'}}) {
    // The first record alone sets the direction: 31 March stands before 29 March and gives '>',
    // while 28 March gives '<' and leaves 29 March as the later date.
    RiadokCsv z;
    z.spracovanie = prvy;
    const std::string obsah = Subor({Zaznam(z), Zaznam(r), "z uctu", "a este\""});
    const Riadky riadky(obsah);
    ASSERT_TRUE(CitacTatraCsv().Skontroluj(riadky).JePlatny);
    const KlucSuboru k = test::Kluc(CitacTatraCsv(), riadky);
    EXPECT_EQ(k.Datum, datum);
    EXPECT_EQ(k.Znacka, znacka);
    const Prijate prijate = Polozky(obsah);
    ASSERT_EQ(prijate.polozky.size(), 2u) << prvy;
    // A file marked '>' is read from its end, so the long record comes out first there and second
    // otherwise. The joined text has exactly 20 characters, so the cut takes nothing from it.
    EXPECT_EQ(prijate.polozky[znacka == '>' ? 0 : 1].TextPolozky, "Prevod z uctu a este");
  }
}

// A description whose second line reads like a record of its own: forwards it
// is one record, but read upwards from the end it would need the header line.
std::string SuborNecitatelnyOdKonca() {
  RiadokCsv otvoreny;
  otvoreny.spracovanie = "31.03.2012";
  otvoreny.popis = "\"Prevod";
  RiadokCsv vnutri;
  vnutri.popis = "koniec\"";
  RiadokCsv starsi;
  starsi.spracovanie = "29.03.2012";
  return Subor({Zaznam(otvoreny), Zaznam(vnutri), Zaznam(starsi)});
}

TEST(CitacTatraCsv, ReadingUpwardsNeverTakesInTheHeaderLine) {
  const std::string obsah = SuborNecitatelnyOdKonca();
  const Riadky r(obsah);
  ASSERT_TRUE(CitacTatraCsv().Skontroluj(r).JePlatny);
  // Without this mark the file would be read forwards and the case would not arise.
  ASSERT_EQ(test::Kluc(CitacTatraCsv(), r).Znacka, '>');
  EXPECT_EQ(Polozky(obsah).chyba, "pri čítaní od konca sa k riadku 2 nenašiel začiatok záznamu");
}

// --- The conversion on real folders.

class TatraCsvBeh : public ::testing::Test {
 protected:
  // Gives each test its own empty folders, the account 2612345678/1100 and 7 as the next statement
  // number.
  TatraCsvBeh() {
    fs::create_directories(vstup());
    fs::create_directories(vystup());
    host.nastavenia.PriecinokVstup = CestaUtf8(vstup());
    host.nastavenia.PriecinokVystup = CestaUtf8(vystup());
    host.nastavenia.Format = kKlucTatraCsv;
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.KodBanky = "1100";
    host.nastavenia.Znova = true;  // the samples share items; the order is what counts here
    host.cislo = 7;
  }
  fs::path vstup() const { return tmp / "vstup"; }
  fs::path vystup() const { return tmp / "vystup"; }
  // The run-log lines between the separator and the closing number.
  std::vector<std::string> Spusti() {
    // Clears the log first, so that the checks below see the lines of this run alone.
    host.riadky.clear();
    VykonajBeh(host);
    // EXPECT is used because an ASSERT macro cannot stand in a function that returns a value.
    EXPECT_EQ(host.riadky.front(), std::string(100, '-'));
    EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: " + std::to_string(host.cislo));
    // Cuts off the first and the last line, which were checked above; the run must have logged at
    // least those two.
    return test::BezSuctov({host.riadky.begin() + 1, host.riadky.end() - 1});
  }

  DocasnyPriecinok tmp;
  ZaznamovyHost host;
};

// Balances follow each other as 14 digits and a sign: the old one is zero, the new one is 80,50
// less 1250,00, which is 1169,50 with a minus, and then come the debits and the credits. After
// them stand statement number 007 and the newest date. The account 2612345678 appears with its
// digits rearranged, as 8674261235.
const std::string kHlavickaVypisu =
    "0748674261235000000EUR                 30031200000000000000+00000000116950-"
    "00000000125000+00000000008050+007310312              ";
// After the amount 8050 the digit 2 marks a credit; the debit below has 1 there. The date before
// the text is the settlement date and the one closing the line is the processing date, which
// differ in the debit: 020412 and 310312.
const std::string kPolozkaKredit =
    "0758674261235000000089612345700000000000000000000000000080502000000000000110000000000000000"
    "300312Prevod z uctu       00000300312";
const std::string kPolozkaDebet =
    "0758674261235000000201834567900001900000000000000000001250001002012031500560003080000000000"
    "020412Faktura 15          00000310312";

// The export lists the debit of 31 March first, yet the statement has the older credit in front.
// The source file ends up in the output folder unchanged, and the next number is stored once.
TEST_F(TatraCsvBeh, WorkedExamplePerInput) {
  const std::string export_ = Subor({kDebet, kKredit});
  ZapisSubor(vstup() / "export.csv", export_);
  EXPECT_EQ(Spusti(), std::vector<std::string>{"Vygenerovaný výpis č. 7: export (20120331).gpc"});
  EXPECT_EQ(CitajSubor(vystup() / "export (20120331).gpc"),
            SCrLf({kHlavickaVypisu, kPolozkaKredit, kPolozkaDebet}));
  EXPECT_EQ(CitajSubor(vystup() / "export.csv"), export_);
  EXPECT_TRUE(Subory(vstup()).empty());
  EXPECT_EQ(host.cislo, 8);
  EXPECT_EQ(host.ulozene, std::vector<int>{8});
}

// With Periodicita set to 1 the two processing dates give two statements with their own numbers.
// The second one starts from a zero balance again and does not carry over the 80,50 of the first.
TEST_F(TatraCsvBeh, WorkedExamplePerDay) {
  host.nastavenia.Periodicita = 1;
  ZapisSubor(vstup() / "export.csv", Subor({kDebet, kKredit}));
  EXPECT_EQ(Spusti(), (std::vector<std::string>{"Vygenerovaný výpis č. 7: export (20120330).gpc",
                                                "Vygenerovaný výpis č. 8: export (20120331).gpc"}));
  EXPECT_EQ(CitajSubor(vystup() / "export (20120330).gpc"),
            SCrLf({"0748674261235000000EUR                 30031200000000000000+00000000008050+"
                   "00000000000000+00000000008050+007300312              ",
                   kPolozkaKredit}));
  EXPECT_EQ(CitajSubor(vystup() / "export (20120331).gpc"),
            SCrLf({"0748674261235000000EUR                 31031200000000000000+00000000125000-"
                   "00000000125000+00000000000000+008310312              ",
                   kPolozkaDebet}));
  EXPECT_EQ(Subory(vystup()), (std::vector<std::string>{"export (20120330).gpc",
                                                        "export (20120331).gpc", "export.csv"}));
  EXPECT_EQ(host.cislo, 9);
}

TEST_F(TatraCsvBeh, AscendingFileOfTheSameDateComesFirst) {
  // By name alone the descending file would come first.
  ZapisSubor(vstup() / "a.csv", Subor(Zaznamy({"31.03.2012", "30.03.2012"})));
  // Shares the date 20120331 with a.csv but has the mark '<' where a.csv has '>'. The mark is
  // compared before the name, so b gets number 8 and a gets number 9.
  ZapisSubor(vstup() / "b.csv", Subor(Zaznamy({"29.03.2012", "31.03.2012"})));
  // Its key date is a day earlier, so it is converted first although its name comes last.
  ZapisSubor(vstup() / "c.csv", Subor(Zaznamy({"30.03.2012", "30.03.2012"})));
  EXPECT_EQ(Spusti(), (std::vector<std::string>{"Vygenerovaný výpis č. 7: c (20120330).gpc",
                                                "Vygenerovaný výpis č. 8: b (20120331).gpc",
                                                "Vygenerovaný výpis č. 9: a (20120331).gpc"}));
  // Both files list their items oldest first, and each statement spans its dates.
  const std::string a = CitajSubor(vystup() / "a (20120331).gpc");
  // The header line holds the oldest date at offset 39 and the newest at offset 108. For the
  // descending file they must not be swapped.
  EXPECT_EQ(a.substr(39, 6), "300312");
  EXPECT_EQ(a.substr(108, 6), "310312");
  EXPECT_LT(a.find("Platba 30.03.2012"), a.find("Platba 31.03.2012"));
  const std::string b = CitajSubor(vystup() / "b (20120331).gpc");
  EXPECT_LT(b.find("Platba 29.03.2012"), b.find("Platba 31.03.2012"));
}

// Both the search for input files and the removal of the extension have to ignore case. The moved
// source keeps its name as it was.
TEST_F(TatraCsvBeh, UpperCaseExtensionIsDroppedFromTheName) {
  ZapisSubor(vstup() / "Vypis.CSV", Subor({kKredit}));
  EXPECT_EQ(Spusti(), std::vector<std::string>{"Vygenerovaný výpis č. 7: Vypis (20120330).gpc"});
  EXPECT_EQ(Subory(vystup()), (std::vector<std::string>{"Vypis (20120330).gpc", "Vypis.CSV"}));
}

// A debit written as -80,50 must count as a debit of 80,50. If the sign went into the sums, the
// debits and the new balance would no longer match the item line.
TEST_F(TatraCsvBeh, SignedAmountKeepsTheHeaderInAgreementWithItsItems) {
  RiadokCsv r;
  r.suma = "-80,50";
  r.typ = "Debet";
  ZapisSubor(vstup() / "s.csv", Subor({Zaznam(r)}));
  Spusti();
  const std::string vypis = CitajSubor(vystup() / "s (20120330).gpc");
  // Three fields of 15 characters from offset 60: the new balance, the debits and the credits.
  EXPECT_EQ(vypis.substr(60, 45), "00000000008050-00000000008050+00000000000000+");
  // The item line starts at 130, after 128 characters of header and the CR LF. At 48 within it
  // stand twelve digits of amount, followed by 1 for debit.
  EXPECT_EQ(vypis.substr(130 + 48, 13), "0000000080501");
  // The header carries a minus of its own, so the search for one starts behind it.
  EXPECT_EQ(vypis.find('-', 130), std::string::npos);
}

// Covers two kinds of failure. bom.csv and zly.csv fail the check and are listed together, each
// with its reason below; odzadu.csv passes the check, fails while its items are read, and gets a
// line of its own. All three stay in the input folder.
TEST_F(TatraCsvBeh, RejectedAndUnreadableFilesAreNamedWithTheirReason) {
  RiadokCsv zly;
  zly.suma = "1250.00";
  ZapisSubor(vstup() / "zly.csv", Subor(Zaznamy({"30.03.2012"})) + Zaznam(zly) + "\r\n");
  ZapisSubor(vstup() / "bom.csv", "\xEF\xBB\xBF" + Subor({kKredit}));
  ZapisSubor(vstup() / "odzadu.csv", SuborNecitatelnyOdKonca());
  ZapisSubor(vstup() / "dobry.csv", Subor({kKredit}));
  EXPECT_EQ(Spusti(),
            (std::vector<std::string>{
                "Vygenerovaný výpis č. 7: dobry (20120330).gpc",
                "Súbor odzadu.csv nebol spracovaný: pri čítaní od konca sa k riadku 2 nenašiel "
                "začiatok záznamu.",
                "Súbory, ktoré nie sú platnými bankovými výpismi: bom.csv, zly.csv",
                "  bom.csv: súbor začína neviditeľnou značkou kódovania (BOM)",
                "  zly.csv: riadok 3: neplatná suma"}));
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"bom.csv", "odzadu.csv", "zly.csv"}));
  EXPECT_EQ(Subory(vystup()), (std::vector<std::string>{"dobry (20120330).gpc", "dobry.csv"}));
  // One statement was written, so the number moves by one; the file that failed during reading
  // uses up none.
  EXPECT_EQ(host.cislo, 8);
}

// A run with nothing to convert still writes its separator and closing line, which Spusti checks,
// and leaves the number as it was.
TEST_F(TatraCsvBeh, EmptyInputFolder) {
  EXPECT_EQ(Spusti(),
            std::vector<std::string>{"Vstupný priečinok neobsahuje žiadne *.csv súbory."});
  EXPECT_EQ(host.cislo, 7);
}

}  // namespace
}  // namespace mirvano
