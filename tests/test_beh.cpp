/*
 * Exercises whole conversion runs against real folders under a temporary directory, with a
 * recording host in place of the program around them. A test writes exports into the input folder,
 * adjusts the host's settings, number or record, starts the run, and then compares four traces:
 * the log lines, the files left in both folders, the numbers the host was told to store, and the
 * counts in the result. The host lives through the whole test, so a second run meets the number
 * and the record that the first one left. A few plain tests cover the text helpers and the intent
 * format without a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/evidencia.h"
#include "conversion/tatra_txt.h"
#include "conversion/texty.h"
#include "conversion/zamer.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::CitajSubor;
namespace fs = std::filesystem;
using test::DocasnyPriecinok;
using test::SuborTatraTxt;
using test::Subory;
using test::ZapisSubor;
using test::ZaznamovyHost;

// The parentheses matter: with braces the two arguments would be read as a list of two characters
// instead of a hundred dashes. A run's log opens with this line.
const std::string kOddelovac(100, '-');

// Each test gets a fresh fixture, so nothing carries over between tests. Within one test the host
// keeps its number, record and settings from run to run, and its log lines pile up, which is why
// tests clear host.riadky before they check a second run.
class Beh : public ::testing::Test {
 protected:
  // Both folders must exist before a run, since a run with a missing input folder refuses to
  // start. The account and bank code are filled in for the same reason: an empty account stops the
  // run as well. The next number is left at the host's default, which the tests see as 1.
  Beh() {
    fs::create_directories(vstup());
    fs::create_directories(vystup());
    host.nastavenia.PriecinokVstup = CestaUtf8(vstup());
    host.nastavenia.PriecinokVystup = CestaUtf8(vystup());
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.KodBanky = "1100";
  }
  fs::path vstup() const { return tmp / "vstup"; }
  fs::path vystup() const { return tmp / "vystup"; }
  VysledokBehu Spusti() { return VykonajBeh(host); }
  // The run-log lines between the separator and the closing number.
  std::vector<std::string> Zaznam() const {
    // Needs a log of at least two lines, the separator and the closing number; with fewer the
    // iterators would cross. The lines with totals are dropped too, so most tests can list just
    // the messages they are about. A test of the totals has to read host.riadky itself.
    return test::BezSuctov({host.riadky.begin() + 1, host.riadky.end() - 1});
  }

  // Declared before the host, so it is built first and destroyed last.
  DocasnyPriecinok tmp;
  ZaznamovyHost host;
};

// All four files compete for numbers 12 to 15. A2.txt and B.txt end on 15.01.2011 and go first, in
// order of name. c.txt and a.txt both end on 31.01.2011; c.txt still precedes a.txt because its
// items ascend, which shows that the direction of a file outranks its name. The date in a
// statement's name is the latest day of the export, whether that item stands first or last.
TEST_F(Beh, FilesAreConvertedByDateThenMarkerThenName) {
  ZapisSubor(vstup() / "c.txt", SuborTatraTxt({"01.01.2011", "31.01.2011"}));  // ascending
  ZapisSubor(vstup() / "B.txt", SuborTatraTxt({"02.01.2011", "15.01.2011"}));
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"31.01.2011", "01.01.2011"}));  // descending
  ZapisSubor(vstup() / "A2.txt", SuborTatraTxt({"15.01.2011"}));
  host.cislo = 12;
  host.nastavenia.Znova = true;  // the files share items; the order is what counts here

  const VysledokBehu v = Spusti();

  EXPECT_EQ(host.riadky.front(), kOddelovac);
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{"Vygenerovaný výpis č. 12: A2.txt (20110115).clr",
                                                "Vygenerovaný výpis č. 13: B.txt (20110115).clr",
                                                "Vygenerovaný výpis č. 14: c.txt (20110131).clr",
                                                "Vygenerovaný výpis č. 15: a.txt (20110131).clr"}));
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 16");
  // What is stored is the next number to give, not the one just given: numbers 12 to 15 leave 13
  // to 16 behind.
  EXPECT_EQ(host.ulozene, (std::vector<int>{13, 14, 15, 16}));
  EXPECT_EQ(v.Vypisy, 4);
  EXPECT_TRUE(v.BezVynimiek());
  EXPECT_TRUE(Subory(vstup()).empty());
  EXPECT_EQ(Subory(vystup()).size(), 8u);  // four statements and the four moved inputs
}

// The same four items are converted twice. With the default setting they make one statement dated
// by the last day, 01.02.2011; with Periodicita at 1 they make one for each of the three days.
TEST_F(Beh, PerInputOrPerDay) {
  const std::string subor = SuborTatraTxt({"30.01.2011", "31.01.2011", "31.01.2011", "01.02.2011"});

  ZapisSubor(vstup() / "v.txt", subor);
  Spusti();
  EXPECT_EQ(Zaznam(), std::vector<std::string>{"Vygenerovaný výpis č. 1: v.txt (20110201).clr"});
  const std::string vypis = CitajSubor(vystup() / "v.txt (20110201).clr");
  // The last figure follows the number of items: 4 for the whole export here, 2 for the two items
  // of 31.01.2011 in the daily run below.
  EXPECT_NE(vypis.find("IN:1 4\r\n"), std::string::npos);
  EXPECT_EQ(CitajSubor(vystup() / "v.txt"), subor);  // moved unchanged

  host.riadky.clear();
  // The first run's results are cleared away so that the second finds both names free. The export
  // has to be written again as well, because the first run moved it out of the input folder.
  fs::remove(vystup() / "v.txt");
  fs::remove(vystup() / "v.txt (20110201).clr");
  ZapisSubor(vstup() / "v.txt", subor);
  host.evidencia.exporty.clear();  // a record that never saw it
  host.nastavenia.Periodicita = 1;
  Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{"Vygenerovaný výpis č. 2: v.txt (20110130).clr",
                                                "Vygenerovaný výpis č. 3: v.txt (20110131).clr",
                                                "Vygenerovaný výpis č. 4: v.txt (20110201).clr"}));
  EXPECT_NE(CitajSubor(vystup() / "v.txt (20110131).clr").find("IN:1 2\r\n"), std::string::npos);
  // The statement for 31.01.2011 is the second of the daily run, but it carries number 3, since
  // the first run already used number 1.
  EXPECT_NE(CitajSubor(vystup() / "v.txt (20110131).clr").find(" 3 1 0 + R\r\n"),
            std::string::npos);
  EXPECT_EQ(host.cislo, 5);
  EXPECT_TRUE(Subory(vstup()).empty());
}

// The record holds each statement's own items, each as often as it stands
// there, whatever order the file gives them in.
TEST_F(Beh, EachStatementRecordsTheFingerprintsOfItsOwnItems) {
  // Descending on purpose: the run writes the days in another order than the file lists them, so a
  // mix-up between a statement and its neighbour's items would show.
  const std::string subor =
      SuborTatraTxt({"01.02.2011", "31.01.2011", "31.01.2011", "30.01.2011"});  // descending
  ZapisSubor(vstup() / "v.txt", subor);
  host.nastavenia.Periodicita = 1;
  Spusti();

  // The expected fingerprints are gathered by reading the same text directly, keyed by processing
  // date. A vector for each day keeps both items of 31.01.2011 even if they are equal.
  std::map<std::string, std::vector<PolozkaVEvidencii>> podlaDna;
  const Riadky riadky(subor);
  // The key of each item goes through the host's own record, so the result is comparable with what
  // the run stored there. An export that cannot be read ends the test at once, as the comparison
  // would otherwise run on half the items.
  ASSERT_TRUE(CitacTatraTxt().Polozky(riadky, '>', [&](std::string_view, const PolozkaVypisu& p) {
    podlaDna[p.DatumSpracovania].push_back(
        PolozkaDoEvidencie(p, host.evidencia.OdtlacokPolozky(KlucPolozky(p))));
  }));
  EXPECT_EQ(podlaDna["20110131"].size(), 2u);
  ASSERT_EQ(host.evidencia.exporty.size(), 1u);
  const std::vector<VypisVEvidencii>& vypisy = host.evidencia.exporty[0].Vypisy;
  ASSERT_EQ(vypisy.size(), 3u);
  for (const VypisVEvidencii& v : vypisy) {
    // The record keeps a statement's items sorted, while the reader delivers them in file order,
    // so the expected ones are sorted before comparing. A date that the file does not contain
    // would give an empty vector here and fail the comparison.
    std::vector<PolozkaVEvidencii> ocakavane = podlaDna[v.Datum];
    std::sort(ocakavane.begin(), ocakavane.end());
    EXPECT_EQ(v.Polozky, ocakavane) << v.Datum;
  }
}

// A daily statement's name begins with the name of its export, so two exports of the same day
// neither share a file nor merge into one statement.
TEST_F(Beh, DailyStatementsOfTwoFilesForTheSameDayStaySeparate) {
  host.nastavenia.Periodicita = 1;
  host.nastavenia.Znova = true;  // the same items twice, on purpose
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"15.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"15.01.2011"}));
  Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{"Vygenerovaný výpis č. 1: a.txt (20110115).clr",
                                                "Vygenerovaný výpis č. 2: b.txt (20110115).clr"}));
}

// Days are split wherever the date changes from one item to the next, not gathered over the whole
// file. The dates 01, 02, 01 therefore give three statements, and the third gets the suffix 2
// inside the parentheses because its plain name is already used.
TEST_F(Beh, ADayThatComesBackGetsItsOwnFileInsteadOfReplacingTheFirst) {
  host.nastavenia.Periodicita = 1;
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"01.01.2011", "02.01.2011", "01.01.2011"}));
  Spusti();
  EXPECT_EQ(Zaznam(),
            (std::vector<std::string>{"Vygenerovaný výpis č. 1: v.txt (20110101).clr",
                                      "Vygenerovaný výpis č. 2: v.txt (20110102).clr",
                                      "Vygenerovaný výpis č. 3: v.txt (20110101 2).clr"}));
  // The numbers inside the files prove that the first was not overwritten: statement 1 still
  // stands under the plain name and statement 3 under the one with the suffix.
  EXPECT_NE(CitajSubor(vystup() / "v.txt (20110101).clr").find(" 1 1 0 + R"), std::string::npos);
  EXPECT_NE(CitajSubor(vystup() / "v.txt (20110101 2).clr").find(" 3 1 0 + R"), std::string::npos);
}

// No number is given twice: an export whose statements would need a number
// past 999 stays whole, the run stops there, and so does every later run
// until the bookkeeper sets a lower number.
TEST_F(Beh, NumberingStopsBefore1000) {
  const std::string kVycerpane =
      "Číslo výpisu dosiahlo 999. Nastavte na záložke Nastavenie číslo ďalšieho výpisu "
      "(napríklad 1 na začiatku roka).";
  // Three days starting at 998 would need 998, 999 and 1000. The check comes before anything is
  // written, so not even the first two statements appear and the stored number stays at 998.
  host.nastavenia.Periodicita = 1;
  host.cislo = 998;
  ZapisSubor(vstup() / "tri.txt", SuborTatraTxt({"01.01.2011", "02.01.2011", "03.01.2011"}));
  VysledokBehu v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{kVycerpane}));
  EXPECT_TRUE(v.Vycerpane);
  EXPECT_FALSE(v.BezVynimiek());
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 998");
  EXPECT_TRUE(host.ulozene.empty());
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"tri.txt"}));
  EXPECT_TRUE(Subory(vystup()).empty());

  fs::remove(vstup() / "tri.txt");
  // a.txt needs exactly the two numbers that are left, 998 and 999, and is converted in full.
  // b.txt would need one more and stays in the input folder.
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"01.01.2011", "02.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"03.01.2011"}));
  host.riadky.clear();
  v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{
                          "Vygenerovaný výpis č. 998: a.txt (20110101).clr",
                          "Vygenerovaný výpis č. 999: a.txt (20110102).clr",
                          "Výpis dostal najvyššie číslo 999; ďalší výpis sa zapíše, až keď "
                          "nastavíte nižšie číslo ďalšieho výpisu.",
                          kVycerpane}));
  EXPECT_TRUE(v.Vycerpane);
  // Only the step from 998 to 999 is stored. There is no 1000 to store after the last statement,
  // so the stored number stays at 999 even though that number has been used.
  EXPECT_EQ(host.ulozene, (std::vector<int>{999}));
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"b.txt"}));

  // 999 stands as the stored number, but the record knows it is given.
  host.riadky.clear();
  v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{kVycerpane}));
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 999");
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"b.txt"}));

  host.cislo = 1;  // a new year
  host.riadky.clear();
  v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{"Vygenerovaný výpis č. 1: b.txt (20110103).clr"}));
  EXPECT_TRUE(v.BezVynimiek());
}

// The extension is matched without regard to case, so Druhy.TXT is picked up. ine.csv is neither
// named nor counted because this conversion lists only txt files, yet it accounts for the third
// file still in the input folder.
TEST_F(Beh, RejectedFilesAreNamedInListingOrderWithTheirReasons) {
  ZapisSubor(vstup() / "zly.txt", "nie je to vypis\r\n");
  ZapisSubor(vstup() / "Druhy.TXT", SuborTatraTxt({"15.01.2011"}) + "\r\n");
  ZapisSubor(vstup() / "ine.csv", "ignored");
  host.cislo = 7;
  const VysledokBehu v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{
                          "Súbory, ktoré nie sú platnými bankovými výpismi: Druhy.TXT, zly.txt",
                          "  Druhy.TXT: riadok 7: prázdny riadok namiesto záverečnej deliacej "
                          "čiary tabuľky",
                          "  zly.txt: súbor má len 1 riadkov, výpis ich má aspoň šesť"}));
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 7");
  EXPECT_TRUE(host.ulozene.empty());
  EXPECT_EQ(v.Odmietnute, 2);
  EXPECT_EQ(Subory(vstup()).size(), 3u);
  EXPECT_TRUE(Subory(vystup()).empty());
}

// A folder of thousands of files that a run does not convert gets the first
// kNajviacVymenovanych of each kind named and the rest counted in one line,
// so that one run cannot flood the log; up to that many the log is as it
// always was. The run's counts take them all.
TEST_F(Beh, LongListsOfFilesNameTheFirstAndCountTheRest) {
  // An export that the record holds: its copies are held back.
  const std::string vypis = SuborTatraTxt({"15.01.2011"});
  // This run comes before the trial setting is switched on, so the export really enters the
  // record. Without that entry the copies written later would be converted instead of held back.
  ZapisSubor(vstup() / "a.txt", vypis);
  ASSERT_EQ(Spusti().Vypisy, 1);
  host.nastavenia.Skuska = true;

  // One row for each way a file can be left unconverted. Each is tried with 100 files, the most
  // that are named, and with 103, where three are left to count.
  struct Druh {
    const char* nazov;
    std::function<void(const fs::path&)> vytvor;  // one file of the kind
    std::string riadok;                           // how each named file's line begins
    std::string zvysok;                           // the line that counts the rest
    // Points to the counter of the result that this kind must raise, so one loop can check all
    // three. It also tells the kinds apart where their lines begin alike, as two of them do.
    int VysledokBehu::*pocet;
  };
  const std::vector<Druh> druhy = {
      {"refused", [](const fs::path& f) { ZapisSubor(f, "nie je to vypis\r\n"); }, "  f",
       "Ďalšie súbory, ktoré nie sú platnými bankovými výpismi, sa nevypisujú (3).",
       &VysledokBehu::Odmietnute},
      {"not processed", [](const fs::path& f) { fs::create_directory(f); }, "Súbor f",
       "Ďalšie súbory, ktoré neboli spracované, sa nevypisujú (3).", &VysledokBehu::Preskocene},
      {"held back", [&](const fs::path& f) { ZapisSubor(f, vypis); }, "Súbor f",
       "Ďalšie súbory, ktoré sa znova nekonvertujú, sa nevypisujú (3).", &VysledokBehu::Zadrzane}};
  // Pads the index to three digits by dropping the leading 1 of 1000 + i: for 7, "1007" becomes
  // "007" and the name f007.txt. The padding makes the order by name the same as the order by
  // index, so the first hundred files named are those with indexes 0 to 99. It works up to index
  // 999.
  auto nazov = [](int i) { return std::string("f").append(std::to_string(1000 + i), 1) + ".txt"; };
  std::string prvychSto = nazov(0);
  for (int i = 1; i < 100; ++i) prvychSto += ", " + nazov(i);
  int priecinok = 0;
  for (const Druh& druh : druhy)
    for (const int pocet : {100, 103}) {
      SCOPED_TRACE(std::string(druh.nazov) + " " + std::to_string(pocet));
      // Every combination gets its own folder, "vstup 1" to "vstup 6", so files of one kind never
      // stand among those of another.
      const fs::path subory = tmp / ("vstup " + std::to_string(++priecinok));
      fs::create_directory(subory);
      for (int i = 0; i < pocet; ++i) druh.vytvor(subory / nazov(i));
      host.nastavenia.PriecinokVstup = CestaUtf8(subory);
      host.riadky.clear();
      const VysledokBehu v = Spusti();

      // The counter takes all the files, 103 as well as 100; only the log is cut short.
      EXPECT_EQ(v.*druh.pocet, pocet);
      const std::vector<std::string> zaznam = Zaznam();
      // rfind with position 0 looks for the text at the very start only, which makes it a test for
      // a prefix. Exactly 100 such lines are expected for both counts, and the line that counts
      // the rest begins differently.
      EXPECT_EQ(std::count_if(zaznam.begin(), zaznam.end(),
                              [&](const std::string& r) { return r.rfind(druh.riadok, 0) == 0; }),
                100);
      EXPECT_EQ(std::count(zaznam.begin(), zaznam.end(), druh.zvysok), pocet > 100 ? 1 : 0);
      // Refused files are named twice, in one joint line and then one by one with their reasons.
      // The exact comparison checks that the joint line stops after the hundredth name too.
      if (druh.pocet == &VysledokBehu::Odmietnute) {
        const auto nazvy = std::find_if(zaznam.begin(), zaznam.end(), [](const std::string& r) {
          return r.rfind(kOdmietnuteSubory, 0) == 0;
        });
        ASSERT_NE(nazvy, zaznam.end());
        EXPECT_EQ(*nazvy, std::string(kOdmietnuteSubory) + prvychSto);
      }
    }
}

// The whole log is compared here, separator and closing number included. An empty folder is an
// ordinary run with nothing to do, while a missing one ends with the line that the conversion did
// not start.
TEST_F(Beh, EmptyOrMissingInputFolder) {
  Spusti();
  EXPECT_EQ(host.riadky, (std::vector<std::string>{
                             kOddelovac, "Vstupný priečinok neobsahuje žiadne *.txt súbory.",
                             "Číslo ďalšieho výpisu: 1"}));
  // A folder that is gone is named: the run does not start.
  host.riadky.clear();
  host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "nie je");
  const VysledokBehu v = Spusti();
  EXPECT_EQ(host.riadky, (std::vector<std::string>{
                             kOddelovac,
                             "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu "
                             "výpisov.",
                             "Zadaný priečinok „" + CestaUtf8(tmp / "nie je") + "“ neexistuje.",
                             "Konverzia sa nespustila.", "Číslo ďalšieho výpisu: 1"}));
  // No file was looked at, but the missing folder itself counts as one skipped.
  EXPECT_EQ(v.Preskocene, 1);
}

// The run checks the settings itself as it starts, whatever its host showed:
// no statement with an empty own account, none into the input folder.
TEST_F(Beh, SettingsThatTheRunTabRefusesNeverRun) {
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"15.01.2011"}));
  // Each case holds the account, the output folder and the line expected. All tuples in the list
  // must have one type, which is why the accounts are spelled as std::string; the literals in the
  // third place decay to pointers, so their different lengths do no harm. Since no case converts
  // anything, the one v.txt serves them all.
  for (const auto& [ucet, vystup, riadok] :
       {std::tuple{std::string(), CestaUtf8(vystup()),
                   "Nebolo zadané číslo bankového účtu spracovávaných výpisov."},
        std::tuple{std::string("2612345678"), CestaUtf8(vstup()),
                   "Priečinok pre výstupné súbory z konverzie výpisov sa musí odlišovať od "
                   "priečinka so vstupnými súbormi."},
        // A stored account that is none (an older file, one edited by hand).
        std::tuple{std::string("SK31 1100 0000 0026 2598 7654"), CestaUtf8(vystup()),
                   "Číslo bankového účtu spracovávaných výpisov nie je platné: "
                   "„SK3111000000002625987654“ nie je platný IBAN (nesedí kontrolný súčet "
                   "alebo dĺžka)."},
        std::tuple{std::string("123-4567890217"), CestaUtf8(vystup()),
                   "Číslo bankového účtu spracovávaných výpisov nie je platné: "
                   "„123-4567890217“ má predčíslie, ale konverzia do formátu .clr zapisuje "
                   "len 10-miestne číslo účtu bez predčíslia."}}) {
    host.riadky.clear();
    host.nastavenia.CisloUctu = ucet;
    host.nastavenia.PriecinokVystup = vystup;
    Spusti();
    // Index 1 is the line right after the separator, so the refusal has to be the first thing the
    // run says. at() throws if the log is shorter.
    EXPECT_EQ(host.riadky.at(1), riadok);
    // For the case where both folders are the same, this is the check that no statement was
    // written among the inputs.
    EXPECT_EQ(Subory(vstup()), std::vector<std::string>{"v.txt"});
    // The loop variable vystup hides the fixture's method of that name, so the method is reached
    // through this.
    EXPECT_TRUE(Subory(this->vystup()).empty());
  }
}

// The statements and the record take the account as the rule reads it,
// whatever form it was stored in.
TEST_F(Beh, StatementsTakeTheAccountAsTheRuleReadsIt) {
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"15.01.2011"}));
  // An IBAN written in groups. After the country, the check digits and the bank code 1100 come six
  // zeros of an empty prefix, then the ten digits 2612345678, which is what both the statement and
  // the record must hold.
  host.nastavenia.CisloUctu = "SK24 1100 0000 0026 1234 5678";
  Spusti();
  const std::string clr = CitajSubor(vystup() / "v.txt (20110115).clr");
  EXPECT_NE(clr.find("\r\nUK: 2612345678\r\n"), std::string::npos) << clr;
  ASSERT_EQ(host.evidencia.exporty.size(), 1u);
  EXPECT_EQ(host.evidencia.exporty[0].CisloUctu, "2612345678");
}

// An export of one conversion in the folder of a run of another. Refused
// among the run's own files, it is named with its reason and the conversion
// that takes it; of another extension, the "no files" line is followed by
// the conversion that takes the folder's files.
struct CudziVypis {
  std::string_view vypis;    // the conversion the export belongs to
  std::string_view zvolena;  // the run's
  const char* riadok;        // the line that suggests the export's conversion
};

// Beh already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class NavrhKonverzie : public Beh, public ::testing::WithParamInterface<CudziVypis> {};

TEST_P(NavrhKonverzie, NamesTheConversionThatTakesTheFile) {
  const CudziVypis& p = GetParam();
  const std::string nazov = p.vypis == kKlucTatraTxt ? "v.txt" : "v.csv";
  ZapisSubor(vstup() / nazov, p.vypis == kKlucTatraTxt   ? SuborTatraTxt({"15.01.2011"})
                              : p.vypis == kKlucTrustPay ? test::SuborTrustPay()
                                                         : test::SuborTatraCsv());
  host.nastavenia.Format = p.zvolena;
  const VysledokBehu v = Spusti();
  const std::vector<std::string> zaznam = Zaznam();
  // Decides which of two paths the run takes. With equal extensions the file is listed, read and
  // refused, so the suggestion is attached to its reason. With different ones the run does not
  // list the file at all and the suggestion follows the "no files" line. Both keys must belong to
  // known conversions, as the results are used without a check.
  const bool odmietnuty = NajdiKonverziu(p.vypis)->Pripona == NajdiKonverziu(p.zvolena)->Pripona;
  if (odmietnuty) {
    ASSERT_EQ(zaznam.size(), 2u);
    EXPECT_EQ(zaznam[0], "Súbory, ktoré nie sú platnými bankovými výpismi: v.csv");
    EXPECT_EQ(zaznam[1].rfind("  v.csv: ", 0), 0u) << zaznam[1];
    // Takes the text after the "; " that joins the reason to the suggestion. If there were no
    // suggestion, find would return npos, adding 2 would wrap to 1, and the comparison would fail
    // rather than throw.
    EXPECT_EQ(zaznam[1].substr(zaznam[1].find("; vyzerá") + 2), p.riadok);
    EXPECT_EQ(v.Odmietnute, 1);
  } else {
    EXPECT_EQ(zaznam, (std::vector<std::string>{
                          std::string(NajdiKonverziu(p.zvolena)->SpravaBezSuborov), p.riadok}));
  }
  // A trial run says the same beside its own lines.
  host.riadky.clear();
  host.nastavenia.Skuska = true;
  Spusti();
  std::vector<std::string> skuska = Zaznam();
  // A trial run adds lines of its own, which are removed here so that the rest can be compared
  // with the log of the real run.
  std::erase_if(skuska, [](const std::string& r) { return r.rfind("Skúšobný beh", 0) == 0; });
  EXPECT_EQ(skuska, zaznam);
  // Another profile of the folder makes that conversion: nothing to
  // suggest, the export is named as that profile's.
  host.riadky.clear();
  host.nastavenia.Skuska = false;
  // The run's own conversion stays as it was; only the other profile's is added, for the same
  // folder.
  host.nastavenia.KonverzieInychProfilov = {{"Klient B", std::string(p.vypis)}};
  Spusti();
  EXPECT_EQ(Zaznam().back().find("zvoľte ju"), std::string::npos) << Zaznam().back();
  EXPECT_EQ(Zaznam().size(), 2u);
  // The reason is cut out of the first run's line: "  v.csv: " is 9 characters long, so the text
  // from position 9 up to "; vyzerá" is the reason alone. It must come back unchanged, with only
  // the ending replaced.
  EXPECT_EQ(Zaznam().back(),
            odmietnuty ? "  v.csv: " + zaznam[1].substr(9, zaznam[1].find("; vyzerá") - 9) +
                             "; je to výpis, ktorý berie profil „Klient B“ z toho istého "
                             "vstupného priečinka"
                       : "Priečinok je vstupným priečinkom aj profilu „Klient B“ a obsahuje jeho "
                         "výpisy.");
}

// All six ordered pairs of the three conversions. The two pairs that share the csv extension
// expect the tail of a refusal, which has no full stop; the other four expect a sentence of its
// own.
INSTANTIATE_TEST_SUITE_P(
    KazdaDvojica, NavrhKonverzie,
    ::testing::Values(
        CudziVypis{kKlucTatraTxt, kKlucTrustPay,
                   "Priečinok obsahuje súbory, ktoré vyzerajú ako výpisy pre konverziu „Tatra "
                   "banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr“; zvoľte ju na "
                   "záložke Nastavenie."},
        CudziVypis{kKlucTatraTxt, kKlucTatraCsv,
                   "Priečinok obsahuje súbory, ktoré vyzerajú ako výpisy pre konverziu „Tatra "
                   "banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr“; zvoľte ju na "
                   "záložke Nastavenie."},
        CudziVypis{kKlucTrustPay, kKlucTatraTxt,
                   "Priečinok obsahuje súbory, ktoré vyzerajú ako výpisy pre konverziu „Trust "
                   "Pay *.csv -> Tatra Banka InternetBanking *.clr“; zvoľte ju na záložke "
                   "Nastavenie."},
        CudziVypis{kKlucTrustPay, kKlucTatraCsv,
                   "vyzerá ako výpis pre konverziu „Trust Pay *.csv -> Tatra Banka "
                   "InternetBanking *.clr“; zvoľte ju na záložke Nastavenie"},
        CudziVypis{kKlucTatraCsv, kKlucTatraTxt,
                   "Priečinok obsahuje súbory, ktoré vyzerajú ako výpisy pre konverziu „Tatra "
                   "banka (nový IB) *.csv -> formát ABO *.gpc“; zvoľte ju na záložke Nastavenie."},
        CudziVypis{kKlucTatraCsv, kKlucTrustPay,
                   "vyzerá ako výpis pre konverziu „Tatra banka (nový IB) *.csv -> formát ABO "
                   "*.gpc“; zvoľte ju na záložke Nastavenie"}));

// A refused file that no conversion takes, or only one that lists files of
// another extension, gets its reason alone.
TEST_F(Beh, NoSuggestionForAFileNoConversionOfItsExtensionTakes) {
  // The first file fits no conversion. The second holds a proper export, but of a conversion that
  // lists txt files, so choosing that conversion would not pick up a file named txt.csv.
  ZapisSubor(vstup() / "zly.csv", "nie je to vypis\r\n");
  ZapisSubor(vstup() / "txt.csv", SuborTatraTxt({"15.01.2011"}));
  host.nastavenia.Format = kKlucTrustPay;
  Spusti();
  for (const std::string& riadok : Zaznam())
    EXPECT_EQ(riadok.find("vyzerá ako"), std::string::npos) << riadok;
  // One line with both names, then one line with the reason for each file.
  EXPECT_EQ(Zaznam().size(), 3u);
}

// The counter starts at 2 and goes before the extension: v.txt and v (2).txt are taken, so the
// export becomes v (3).txt. The statement still takes its name from the original v.txt, and the
// renaming does not count as an exception in the result.
TEST_F(Beh, AnExportWhoseNameIsTakenIsMovedUnderTheNextFreeName) {
  const std::string subor = SuborTatraTxt({"15.01.2011"});
  ZapisSubor(vstup() / "v.txt", subor);
  ZapisSubor(vystup() / "v.txt", "older file of the same name");
  ZapisSubor(vystup() / "v (2).txt", "and another");
  const VysledokBehu v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{
                          "Vygenerovaný výpis č. 1: v.txt (20110115).clr",
                          "Súbor v.txt sa presunul do výstupného priečinka ako v (3).txt, lebo "
                          "jeho názov tam už má iný súbor."}));
  EXPECT_TRUE(v.BezVynimiek());
  EXPECT_TRUE(Subory(vstup()).empty());
  EXPECT_EQ(CitajSubor(vystup() / "v (3).txt"), subor);
  EXPECT_EQ(CitajSubor(vystup() / "v.txt"), "older file of the same name");
}

TEST_F(Beh, AStatementThatCannotBeWrittenConsumesNoNumberAndMovesNothing) {
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"15.01.2011"}));
  // The output folder becomes a file once the run has started: nothing can
  // be written into it.
  bool nahradeny = false;
  // The host calls this while the run is under way, after the checks at the start have accepted
  // the folder. Another call does no harm: it removes the file and writes it again. The overload
  // with an error code keeps a failed removal from throwing into the run; the flag then stays
  // false.
  host.priPostupe = [&](int) {
    std::error_code kod;
    fs::remove_all(vystup(), kod);
    if (!kod) {
      ZapisSubor(vystup(), "");
      nahradeny = true;
    }
  };
  host.cislo = 5;
  const VysledokBehu v = Spusti();
  // Windows keeps a folder whose file (the run's lock) is open.
  if (!nahradeny) GTEST_SKIP() << "the output folder cannot be taken away under a run here";
  ASSERT_EQ(Zaznam().size(), 1u);
  // Only the beginning is compared, since the text in the parentheses gives the cause of the
  // failed write and is not fixed here.
  EXPECT_EQ(Zaznam()[0].rfind("Súbor v.txt nebol spracovaný: výpis v.txt (20110115).clr sa "
                              "nepodarilo zapísať (",
                              0),
            0u)
      << Zaznam()[0];
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 5");
  EXPECT_TRUE(host.ulozene.empty());
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_EQ(Subory(vstup()), std::vector<std::string>{"v.txt"});
}

TEST_F(Beh, FoldersAreSkippedUndatedFilesRefusedAndTheRunGoesOn) {
  // A folder whose name matches *.txt, so the run lists it and has to notice that it is no file.
  fs::create_directories(vstup() / "priecinok.txt");
  test::RiadokTxt bezDatumu;
  // Blank but as wide as a real date, ten characters, so the columns after it do not shift and the
  // date itself is what gets refused.
  bezDatumu.Spracovanie = "  .  .    ";
  ZapisSubor(vstup() / "bez.txt", test::SuborTatraTxt({bezDatumu}));
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"15.01.2011"}));
  const VysledokBehu v = Spusti();
  // Folders are reported first, then the statements, and the refused files come last with their
  // reasons. Neither kind stops the run, so v.txt is still converted and gets number 1.
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{
                          "Súbor priecinok.txt nebol spracovaný: je to priečinok, nie súbor.",
                          "Vygenerovaný výpis č. 1: v.txt (20110115).clr",
                          std::string(kOdmietnuteSubory) + "bez.txt",
                          "  bez.txt: riadok 5: neplatný dátum spracovania"}));
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"bez.txt", "priecinok.txt"}));
}

TEST_F(Beh, AFailedRecordTakesTheStatementsBackAndStopsTheRun) {
  host.nastavenia.Periodicita = 1;
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"01.01.2011", "02.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"03.01.2011"}));
  host.cislo = 5;
  // Makes the record refuse to save. The statements are written and logged before their export is
  // recorded, which is why the log first lists numbers 5 and 6 and then says that they were
  // removed.
  host.evidencia.zlyhaZapis = true;
  const VysledokBehu v = Spusti();
  EXPECT_EQ(Zaznam(), (std::vector<std::string>{
                          "Vygenerovaný výpis č. 5: a.txt (20110101).clr",
                          "Vygenerovaný výpis č. 6: a.txt (20110102).clr",
                          "Záznam o konverzii súboru a.txt sa nepodarilo uložiť do databázy "
                          "nastavení (do databázy nastavení nemožno zapisovať). Jeho výpisy sa z "
                          "výstupného priečinka odstránili, súbor zostáva vo vstupnom priečinku a "
                          "konverzia sa zastavila.",
                          "Výpisy, ktoré sa z výstupného priečinka znova odstránili (2), sa do "
                          "súčtu nezapočítali."}));
  // Numbers 5 and 6 are free again because their statements no longer exist. b.txt was not tried
  // at all, since without a working record the run stops.
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 5");
  EXPECT_TRUE(v.Zastaveny);
  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_FALSE(v.BezVynimiek());
  EXPECT_EQ(Subory(vstup()), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(Subory(vystup()).empty());

  // The first export is recorded, the second is not: the totals count what
  // stands, and say what was taken back.
  host.evidencia.zlyhaZapis = false;
  // Allows one successful save. a.txt uses it up for its two statements, and the single statement
  // of b.txt is then the one taken back.
  host.evidencia.uspesneZapisy = 1;
  host.riadky.clear();
  const VysledokBehu druhy = Spusti();
  EXPECT_EQ(druhy.Vypisy, 2);
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Výpisy, ktoré sa z výstupného priečinka znova odstránili (1), sa do súčtu "
                      "nezapočítali."),
            host.riadky.end());
  // The sum covers the two items of a.txt only; the item of b.txt left the totals together with
  // its statement.
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Spolu 2 výpisy, 2 položky; EUR: príjmy 300,00, výdavky 0,00."),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
}

// An intent reads back as it was written, whatever its names hold; one cut
// short while it was written reads as nothing.
TEST(Zamer, ReadsBackWholeOrNotAtAll) {
  Zamer z;
  z.Evidencia = "/program/user.dat";
  z.PriecinokVstup = "/vstup";
  // The line break, the blank and the "7:" could each pass for part of a file format, so the name
  // checks that reading does not depend on what a name contains.
  z.Nazov = "a\nb 7:x.txt";
  z.Odtlacok = "abc";
  z.Vypisy = {NovyVypisVEvidencii(7, "a\nb.txt (20110103).clr", "", "f1"),
              NovyVypisVEvidencii(8, "", "", "f2")};
  const std::string text = TextZameru(z);
  const Vysledok<Zamer> spat = CitajZamer(text);
  ASSERT_TRUE(spat.ok());
  // Comparing the two texts covers all the fields that are written, without an equality operator
  // for the type.
  EXPECT_EQ(TextZameru(*spat), text);
  EXPECT_EQ(spat->Vypisy.at(0).Nazov, "a\nb.txt (20110103).clr");
  // Tries every shorter beginning, from the empty text to the one that lacks just the last
  // character. A half-written intent must be recognised as such, because a run acts on the files
  // that an intent names.
  for (std::size_t dlzka = 0; dlzka < text.size(); ++dlzka)
    EXPECT_FALSE(CitajZamer(text.substr(0, dlzka)).ok()) << dlzka;
  EXPECT_TRUE(JeNazovZameru(".mirvano-123.zamer"));
  // The name needs something between the dash and the extension, and the extension has to be that
  // of an intent.
  EXPECT_FALSE(JeNazovZameru(".mirvano-.zamer"));
  EXPECT_FALSE(JeNazovZameru(".mirvano-12.tmp"));
}

// An intent of another record (another installation on the same output
// folder) is left alone with the files it names.
TEST_F(Beh, AnIntentOfAnotherRecordIsLeftAlone) {
  Zamer z;
  z.Evidencia = "/iný program/user.dat";
  z.PriecinokVstup = CestaUtf8(vstup());
  z.Nazov = "zmiznuty.txt";
  z.Odtlacok = "0";
  // The fingerprint is taken of the very text written to x.clr below, so the file matches the
  // intent. The identity of the record is then the only thing that makes the run leave both alone.
  z.Vypisy = {NovyVypisVEvidencii(3, "x.clr", "", host.evidencia.Odtlacok("výpis"))};
  ZapisSubor(vystup() / "x.clr", "výpis");
  ZapisSubor(vystup() / ".mirvano-1.zamer", TextZameru(z));
  Spusti();
  EXPECT_EQ(Subory(vystup()), (std::vector<std::string>{".mirvano-1.zamer", "x.clr"}));
  // Of this record, with its export gone: its statement is set aside.
  z.Evidencia = host.evidencia.Identita();
  ZapisSubor(vystup() / ".mirvano-1.zamer", TextZameru(z));
  Spusti();
  EXPECT_EQ(Subory(vystup()), (std::vector<std::string>{"x.clr.prerusene"}));
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Výpis č. 3 (x.clr) zapísal prerušený beh, ktorý ho už nezaznamenal, a súbor "
                      "zmiznuty.txt sa odvtedy zmenil alebo zmizol; výpis sa odložil ako "
                      "x.clr.prerusene, aby sa nenaimportoval a jeho číslo nebolo dvakrát."),
            host.riadky.end());
}

TEST_F(Beh, TemporaryFilesOfAnInterruptedRunAreRemovedAtTheStart) {
  ZapisSubor(vystup() / ".mirvano-123.tmp", "half a statement");
  // Resembles a temporary file but has no number after the dash and goes on after .tmp, so it must
  // survive the clean-up.
  ZapisSubor(vystup() / ".mirvano-.tmp.keep", "not ours");
  Spusti();
  // Directly after the separator: the clean-up comes before the run says anything about the input
  // folder.
  EXPECT_EQ(host.riadky[1],
            "Z výstupného priečinka sa odstránili dočasné súbory prerušeného behu (1).");
  EXPECT_EQ(Subory(vystup()), std::vector<std::string>{".mirvano-.tmp.keep"});
}

TEST(SumaSlovensky, GroupsThousandsWithBlanksAndUsesADecimalComma) {
  // The amounts are in hundredths. 5 shows the padding to "0,05" and -5 that the sign survives
  // when the whole part is zero. 2147483648 is one past the 32-bit maximum. INT64_MIN has no
  // positive counterpart in 64 bits, so simply negating it would overflow.
  for (const auto& [stotiny, text] : std::vector<std::pair<std::int64_t, std::string>>{
           {0, "0,00"},
           {5, "0,05"},
           {-5, "-0,05"},
           {123456, "1 234,56"},
           {100000000, "1 000 000,00"},
           {2147483648, "21 474 836,48"},
           {INT64_MIN, "-92 233 720 368 547 758,08"},
       })
    EXPECT_EQ(SumaSlovensky(stotiny), text) << stotiny;
}

TEST_F(Beh, EveryStatementIsFollowedByItsTotalsAndTheRunBySums) {
  // Two large credits and a debit in EUR, then a payment in CZK: totals past
  // the 32-bit range, and one sum per currency.
  test::RiadokTxt velky;
  // In hundredths this is 2 000 000 000, which still fits 32 signed bits. Two of them make 4 000
  // 000 000, which does not, and the debit of 0,05 brings the balance to 39 999 999,95.
  velky.Suma = "20000000.00";
  velky.Cislo = "1234567890";
  velky.Kod = "0200";
  test::RiadokTxt druhy = velky;
  druhy.Ucel = "Druha platba";
  test::RiadokTxt debet = velky;
  debet.Suma = "0.05";
  debet.Typ = "Debet";
  ZapisSubor(vstup() / "eur.txt", test::SuborTatraTxt({velky, druhy, debet}));
  test::RiadokTxt czk = velky;
  // The later date puts this export second, although czk.txt comes before eur.txt by name.
  czk.Spracovanie = czk.Zuctovanie = "16.01.2011";
  czk.Suma = "1234.50";
  czk.Mena = "CZK";
  ZapisSubor(vstup() / "czk.txt", test::SuborTatraTxt({czk}));
  Spusti();
  // Read straight from the host, because Zaznam() drops the very lines that this test is about. In
  // the closing sum the currencies go by their codes, CZK before EUR, not in the order of the
  // statements.
  const std::vector<std::string> r(host.riadky.begin() + 1, host.riadky.end() - 1);
  EXPECT_EQ(r, (std::vector<std::string>{
                   "Vygenerovaný výpis č. 1: eur.txt (20110115).clr",
                   "  3 položky, príjmy 40 000 000,00 EUR, výdavky 0,05 EUR, zmena zostatku "
                   "39 999 999,95 EUR",
                   "Vygenerovaný výpis č. 2: czk.txt (20110116).clr",
                   "  1 položka, príjmy 1 234,50 CZK, výdavky 0,00 CZK, zmena zostatku "
                   "1 234,50 CZK",
                   "Spolu 2 výpisy, 4 položky; CZK: príjmy 1 234,50, výdavky 0,00; EUR: príjmy "
                   "40 000 000,00, výdavky 0,05."}));
  // The statement file states the same turnovers and balance.
  EXPECT_NE(CitajSubor(vystup() / "eur.txt (20110115).clr").find("KV:5 5 + 4000000000 + "),
            std::string::npos);
}

TEST(CitatelnyNazov, ShowsWhatIsNoTextAsEscapes) {
  // Control characters and bytes that do not form valid UTF-8 are escaped one byte at a time,
  // while valid characters, even of four bytes, stay. A backslash already in the name is not
  // doubled, which is what lets a second pass change nothing; the price is that a real line break
  // and a typed \n look the same. The C1 row splits its literal so that the 2 is not read as part
  // of the hexadecimal escape before it.
  for (const auto& [nazov, zobrazeny] : std::vector<std::pair<std::string, std::string>>{
           {"výpis marec.txt", "výpis marec.txt"},
           {"a\\nb.txt", "a\\nb.txt"},
           {"a\nb\r\t.txt", "a\\nb\\r\\t.txt"},
           {"\x01\x7f.txt", "\\x01\\x7F.txt"},
           {"\xff\xc3.txt", "\\xFF\\xC3.txt"},           // a lone lead byte
           {"\xc0\xaf.txt", "\\xC0\\xAF.txt"},           // an overlong form
           {"\xed\xa0\x80.txt", "\\xED\\xA0\\x80.txt"},  // a surrogate
           {"\xf0\x9f\x92\xb6.txt", "\xf0\x9f\x92\xb6.txt"},
           {"\x1b[2J", "\\x1B[2J"},  // a terminal's command
           {"\xc2\x9b"
            "2J \xc2\xa0",
            "\\xC2\\x9B2J \xc2\xa0"},  // C1 control; no-break space
       }) {
    EXPECT_EQ(CitatelnyNazov(nazov), zobrazeny) << nazov;
    // Shown once is shown for good: a text told twice reads the same.
    EXPECT_EQ(CitatelnyNazov(zobrazeny), zobrazeny) << nazov;
  }
}

TEST_F(Beh, NoTemporaryFileIsLeftBehind) {
  host.nastavenia.Periodicita = 1;
  ZapisSubor(vstup() / "v.txt", SuborTatraTxt({"01.01.2011", "02.01.2011"}));
  Spusti();
  // Checks for a leading dot rather than one extension, so it covers the temporary files and the
  // intents alike, both of which are named .mirvano- and a number.
  for (const auto& nazov : Subory(vystup())) EXPECT_NE(nazov[0], '.') << nazov;
}

}  // namespace
}  // namespace mirvano
