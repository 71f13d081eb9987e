// mirvano-cli on real folders: the same run as the window, its exit codes, and
// a command line that is refused before any file is touched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "conversion/konverzie.h"
#include "conversion/tatra_csv.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::DocasnyPriecinok;
using test::SuborTatraTxt;
using test::Subory;
using test::ZapisSubor;

struct Vystup {
  // Stays -1 unless the program ended by itself, so a crash cannot pass for one of the exit codes
  // the tests expect.
  int kod = -1;
  std::string text;
};

// Quotes a text for the shell. Nothing is special between single quotes but the quote itself,
// which is written by closing, adding an escaped quote and opening again: a'b becomes 'a'\''b'.
// The folders here need it for their spaces.
std::string Uvodzovky(const std::string& s) {
  std::string v = "'";
  for (char c : s) v += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return v + "'";
}

// Runs mirvano-cli of the program folder `program`.
Vystup Spusti(const fs::path& program, const std::string& argumenty) {
  // The arguments go to the shell as they are, so callers quote their own paths. Standard error is
  // joined to the output, which lets one text hold both the run log and the messages of a refused
  // command line.
  const std::string prikaz =
      Uvodzovky((program / "mirvano-cli").string()) + " " + argumenty + " 2>&1";
  Vystup v;
  FILE* p = popen(prikaz.c_str(), "r");
  char blok[4096];
  // Reading goes on until the program closes its end. Closing the pipe earlier could end the
  // program in the middle of its output, and not reading at all could block it on a full pipe.
  std::size_t n;
  while ((n = fread(blok, 1, sizeof blok, p)) > 0) v.text.append(blok, n);
  // pclose waits for the program and returns a wait status, not the exit code; the code has to be
  // taken out of it, and it exists only if the program exited normally.
  const int stav = pclose(p);
  v.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
  return v;
}

// GoogleTest makes a new object of this class for each test, so every test starts with fresh
// folders, no stored settings and the numbering at its beginning. Tests that go through several
// cases share one object and have to clear the folders themselves.
class Cli : public ::testing::Test {
 protected:
  Cli() {
    // A program folder of its own, so that its settings database is the test's.
    fs::create_directories(tmp / "program");
    // These three copies are all that the program folder holds before a run. The mapping test
    // counts on that number to show that nothing was added.
    fs::copy_file(MIRVANO_CLI, tmp / "program" / "mirvano-cli");
    fs::copy_file(MIRVANO_SABLONA, tmp / "program" / "default.dat");
    fs::copy_file(MIRVANO_INFO, tmp / "program" / "release.nfo");
    fs::create_directories(tmp / "vstup");
    // The space and the accented letter are there on purpose for the tests: each run has to carry
    // such a path through the shell, the options and the log.
    fs::create_directories(tmp / "výstup s medzerou");
  }
  // The options common to most runs, with the number and periodicity replaceable. What is passed
  // comes last, and a repeated option overrides the earlier one: "--format 2" in the argument wins
  // over the "--format 0" written here.
  std::string Volby(const std::string& ine = "--number 7 --periodicity 0") const {
    return "--input " + Uvodzovky((tmp / "vstup").string()) + " --output " +
           Uvodzovky((tmp / "výstup s medzerou").string()) + " --format 0 --account 2612345678 " +
           ine;
  }
  // The constructor works in this folder and all paths of the tests start from it.
  DocasnyPriecinok tmp;
};

// The run log from its separator line on: what comes before it names the
// settings of the run.
std::string OdCiary(const std::string& text) {
  // A log without the line is returned whole rather than empty, so a run that failed early shows
  // its real output in the comparison.
  const std::size_t ciara = text.find(std::string(100, '-'));
  return ciara == std::string::npos ? text : text.substr(ciara);
}

TEST_F(Cli, RunsTheConversionAndPrintsTheRunLog) {
  // One statement dated 15 January 2011, whose date comes back turned round in the file name, as
  // 20110115.
  ZapisSubor(tmp / "vstup" / "v.txt", SuborTatraTxt({"15.01.2011"}));
  const Vystup v = Spusti(tmp / "program", Volby());
  EXPECT_EQ(v.kod, 0) << v.text;
  // The text is compared whole, so a further line in the log would fail the test as well. The next
  // number is the 7 given plus the one statement made.
  EXPECT_EQ(OdCiary(v.text), std::string(100, '-') +
                                 "\nVygenerovaný výpis č. 7: v.txt (20110115).clr\n"
                                 "  1 položka, príjmy 150,00 EUR, výdavky 0,00 EUR, zmena zostatku "
                                 "150,00 EUR\n"
                                 "Spolu 1 výpis, 1 položka; EUR: príjmy 150,00, výdavky 0,00.\n"
                                 "Číslo ďalšieho výpisu: 8\n");
  // The export has been moved next to its statement. For this output the statement keeps the
  // export's extension in its name, "v.txt (20110115).clr"; the ABO outputs further down leave it
  // out.
  EXPECT_EQ(Subory(tmp / "výstup s medzerou"),
            (std::vector<std::string>{"v.txt", "v.txt (20110115).clr"}));
}

// Before its separator line a run names what it works on, and that a number
// given for it leaves the stored numbering alone.
TEST_F(Cli, NamesTheSettingsOfTheRunBeforeTheSeparator) {
  // The input folder is empty, and such a run still succeeds with code 0 and names its settings.
  const Vystup v = Spusti(tmp / "program", Volby("--number 7 --periodicity 1"));
  EXPECT_EQ(v.kod, 0) << v.text;
  // The account was given without a bank code, and the log shows it with the one that belongs to
  // the format, 1100. The stored number is still 1, as in a fresh database, although the run
  // itself starts at 7.
  EXPECT_EQ(v.text.substr(0, v.text.find(std::string(100, '-'))),
            "Profil: Hlavný\nVstupný priečinok: " + (tmp / "vstup").string() +
                "\nVýstupný priečinok: " + (tmp / "výstup s medzerou").string() +
                "\nFormát: Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr"
                "\nČíslo účtu: 2612345678/1100"
                "\nPeriodicita výpisov: denné výpisy"
                "\nČíslo prvého výpisu: 7"
                "\nČíslo výpisu zadané voľbou --number platí len pre tento beh; uložené číslo "
                "ďalšieho výpisu (1) sa nezmení.\n");
}

TEST_F(Cli, FormatTwoConvertsTatraBankaCsvToAbo) {
  // The heading comes from the reader's own constant, so the file follows it when it changes. The
  // lines end in CR LF, and the amount is quoted because its decimal comma is also the separator.
  ZapisSubor(tmp / "vstup" / "Vypis.CSV",
             std::string(CitacTatraCsv::kHlavicka) +
                 "\r\n30.03.2012,30.03.2012,\"80,50\",EUR,Kredit,,1234567890,1100,,,,,,\"\","
                 "\"Prevod z uctu\"\r\n");
  // Volby has already written "--format 0"; the later option decides.
  const Vystup v = Spusti(tmp / "program", Volby("--number 7 --periodicity 0 --format 2"));
  EXPECT_EQ(v.kod, 0) << v.text;
  EXPECT_EQ(OdCiary(v.text), std::string(100, '-') +
                                 "\nVygenerovaný výpis č. 7: Vypis (20120330).gpc\n"
                                 "  1 položka, príjmy 80,50 EUR, výdavky 0,00 EUR, zmena zostatku "
                                 "80,50 EUR\n"
                                 "Spolu 1 výpis, 1 položka; EUR: príjmy 80,50, výdavky 0,00.\n"
                                 "Číslo ďalšieho výpisu: 8\n");
  // The extension is matched without regard to case, as this file ends in .CSV, and it drops out
  // of the statement's name.
  EXPECT_EQ(Subory(tmp / "výstup s medzerou"),
            (std::vector<std::string>{"Vypis (20120330).gpc", "Vypis.CSV"}));
}

TEST_F(Cli, RunsAndChecksAConversionDefinedByAMappingFile) {
  // Columns count from 1, and the currency is not read from the file but fixed. This mapping is
  // used twice below, first to check a sample and then for a real run.
  ZapisSubor(tmp / "m.json",
             R"({"name": "Skúška", "extension": ".txt", "encoding": "utf-8", "separator": ";",
                 "header": false, "date_format": "dd.mm.yyyy", "output": "abo",
                 "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}, "text": 3}})");
  // The second line has x for its amount, so the check has one line that reads and one that does
  // not.
  ZapisSubor(tmp / "vzorka.txt", "01.02.2024;-5,00;Nájom\n02.02.2024;x;Zlé\n");
  // Checking needs the mapping and a sample and no folders. It ends with 3 when a line cannot be
  // read, but still goes through the rest and reports every line.
  const Vystup kontrola =
      Spusti(tmp / "program", "--check-mapping " + Uvodzovky((tmp / "m.json").string()) + " " +
                                  Uvodzovky((tmp / "vzorka.txt").string()));
  EXPECT_EQ(kontrola.kod, 3) << kontrola.text;
  // The comparison ends where the preview of the ABO statement begins; the counts before it must
  // add up, 2 lines = 1 read + 1 faulty.
  EXPECT_EQ(kontrola.text.substr(0, kontrola.text.find("Výpis ABO:")),
            "Mapovanie: Skúška\n"
            "riadok 1: 01.02.2024  -5,00 EUR  text Nájom\n"
            "riadok 2: CHYBA suma (stĺpec 2): „x“ nie je suma\n"
            "Riadkov: 2, prečítaných: 1, chybných: 1\n");
  // The three files are those the fixture copied. The settings database would be a fourth.
  EXPECT_TRUE(Subory(tmp / "program").size() == 3u);  // no database made, nothing written

  ZapisSubor(tmp / "vstup" / "a.txt", "01.02.2024;-5,00;Nájom\n");
  // Neither a format, a number nor a periodicity is given: the mapping stands in for the format,
  // and the rest comes from the settings.
  const Vystup beh =
      Spusti(tmp / "program", "--input " + Uvodzovky((tmp / "vstup").string()) + " --output " +
                                  Uvodzovky((tmp / "výstup s medzerou").string()) +
                                  " --account 2612345678 --mapping " +
                                  Uvodzovky((tmp / "m.json").string()));
  EXPECT_EQ(beh.kod, 0) << beh.text;
  EXPECT_NE(beh.text.find("Formát: mapovanie Skúška"), std::string::npos) << beh.text;
  // The output "abo" named in the mapping decides the extension .gpc and the name without .txt.
  EXPECT_EQ(Subory(tmp / "výstup s medzerou"),
            (std::vector<std::string>{"a (20240201).gpc", "a.txt"}));
}

TEST_F(Cli, ExitCodeThreeWhenAFileWasRejected) {
  // A file that no reader takes for a statement. The run finishes and lists it by name, and code 3
  // tells a caller that something was left behind, unlike 2 for a refused command line.
  ZapisSubor(tmp / "vstup" / "zly.txt", "x");
  const Vystup v = Spusti(tmp / "program", Volby());
  EXPECT_EQ(v.kod, 3) << v.text;
  EXPECT_NE(v.text.find("Súbory, ktoré nie sú platnými bankovými výpismi: zly.txt\n"),
            std::string::npos);
}

TEST_F(Cli, TheTrustPayConversionByItsKey) {
  // The first file is sound. The second writes its amount with a decimal point, -1250.00, where
  // this format has a comma, and is refused for it.
  ZapisSubor(tmp / "vstup" / "v.csv",
             "31. 03. 2012;\"12-3456789012/5600\";-1250,00;EUR;1250,00;EUR;\"VS:20120315 KS:0308 "
             "Faktura\";\"Obchod\";123456\r\n");
  ZapisSubor(tmp / "vstup" / "zly.csv", "31. 03. 2012;\"\";-1250.00;EUR\r\n");
  std::string volby = Volby();
  // The 10 is the length of "--format 0", so the number is exchanged for the key in its place and
  // the option stands once in the command.
  volby.replace(volby.find("--format 0"), 10, "--format trustpay");
  const Vystup v = Spusti(tmp / "program", volby);
  // Code 3 although one file was converted: a single refused file is enough.
  EXPECT_EQ(v.kod, 3) << v.text;
  // The refused file takes no number, so the next one is 8, not 9. Its reason is given on a line
  // of its own under the list, indented.
  EXPECT_EQ(OdCiary(v.text),
            std::string(100, '-') +
                "\nVygenerovaný výpis č. 7: v.csv (20120331).clr\n"
                "  1 položka, príjmy 0,00 EUR, výdavky 1 250,00 EUR, zmena zostatku "
                "-1 250,00 EUR\n"
                "Spolu 1 výpis, 1 položka; EUR: príjmy 0,00, výdavky 1 250,00.\n"
                "Súbory, ktoré nie sú platnými bankovými výpismi: zly.csv\n"
                "  zly.csv: riadok 1: neplatná suma\n"
                "Číslo ďalšieho výpisu: 8\n");
  const std::string vypis = test::CitajSubor(tmp / "výstup s medzerou" / "v.csv (20120331).clr");
  // rfind with position 0 can match only at the very start, so this asks whether the statement
  // begins with the record.
  EXPECT_EQ(vypis.rfind("HD:11 20120331 9952 1 5600\r\n", 0), 0u) << vypis;
  // The totals of the log are those of the statement's closing record.
  EXPECT_NE(vypis.find("\r\nKV:3 125000 + 0 + "), std::string::npos) << vypis;
  // The converted file has moved away and the refused one stays where the user can find it.
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"zly.csv"});
}

TEST_F(Cli, BadCommandLinesTouchNothing) {
  // A good statement waits in the input folder, so a command line that was wrongly accepted would
  // leave a trace in the checks at the end.
  ZapisSubor(tmp / "vstup" / "v.txt", SuborTatraTxt({"15.01.2011"}));
  const std::string vstup = Uvodzovky((tmp / "vstup").string());
  // Each line adds one fault to options that are otherwise good: numbers on both sides of the
  // allowed range, a periodicity or format that does not exist, a mapping format without its
  // mapping file, an account with a letter or with eleven digits, an unknown option, one folder
  // for both input and output, an input folder that is missing, an option without its value and a
  // stray word.
  for (const std::string& zle : {
           Volby("--number 0 --periodicity 0"),
           Volby("--number 1000 --periodicity 0"),
           Volby("--number 7 --periodicity 2"),
           Volby("--number 7 --periodicity 0 --format 3"),
           Volby("--number 7 --periodicity 0 --format mapping"),
           Volby("--number 7 --periodicity 0 --format tatra"),
           Volby("--number 7 --periodicity 0 --account 12a"),
           Volby("--number 7 --periodicity 0 --account 12345678901"),
           Volby("--number 7 --periodicity 0 --nieco 1"),
           Volby("--number 7 --periodicity 0 --output " + vstup),
           Volby("--number 7 --periodicity 0 --input " + Uvodzovky((tmp / "nie").string())),
           Volby("--number 7 --periodicity"),
           Volby("--number 7 --periodicity 0 " + vstup),
           Volby("--number=7 --periodicity=0 --again=1"),
       }) {
    const Vystup v = Spusti(tmp / "program", zle);
    // Code 2 is the refused command line. The message must begin with the program's own name,
    // which sets it apart from an error of the shell, such as a program not found.
    EXPECT_EQ(v.kod, 2) << zle << "\n" << v.text;
    EXPECT_NE(v.text.find("mirvano-cli: "), std::string::npos) << zle;
  }
  // Checked once after all the cases, since nothing puts the file back: any one of them that moved
  // it or wrote a statement shows here.
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"v.txt"});
  EXPECT_TRUE(Subory(tmp / "výstup s medzerou").empty());
}

TEST_F(Cli, HelpAndVersionTouchNothing) {
  const Vystup pomoc = Spusti(tmp / "program", "--help");
  EXPECT_EQ(pomoc.kod, 0);
  EXPECT_EQ(pomoc.text.rfind("Použitie: mirvano-cli", 0), 0u) << pomoc.text;
  const Vystup verzia = Spusti(tmp / "program", "--version");
  EXPECT_EQ(verzia.kod, 0);
  // Compared in full, so a new version number has to be entered here too.
  EXPECT_EQ(verzia.text, "mirvano-cli 1.1.21.1\n");
  // user.dat is the settings database, and a run that opened the settings would have made it. Help
  // and version must answer before that.
  EXPECT_FALSE(fs::exists(tmp / "program" / "user.dat"));
}

}  // namespace
}  // namespace mirvano

namespace mirvano {
namespace {

// The help lists every conversion of the table by its key and name, each on
// a line of its own, and the highest statement number.
TEST_F(Cli, HelpListsTheTableOfConversions) {
  const Vystup v = Spusti(tmp / "program", "--help");
  ASSERT_EQ(v.kod, 0);
  for (const PopisKonverzie& k : kKonverzie) {
    // The two spaces on each side keep a key from being found inside a longer word or in running
    // text.
    const std::size_t kluc = v.text.find("  " + std::string(k.Kluc) + "  ");
    ASSERT_NE(kluc, std::string::npos) << k.Kluc;
    const std::string riadok = v.text.substr(kluc, v.text.find('\n', kluc) - kluc);
    // The line was cut from the two spaces before the key, so 2 plus the key's length is the first
    // place after it; for a key of seven characters the search starts at 9. The first character
    // there that is not a space must be where the name begins, and a missing name fails the
    // comparison too.
    EXPECT_EQ(riadok.find_first_not_of(' ', 2 + k.Kluc.size()), riadok.find(k.Nazov)) << riadok;
  }
  EXPECT_NE(v.text.find("--format KONVERZIA"), std::string::npos);
  EXPECT_NE(v.text.find("1 až " + std::to_string(kNajvyssieCisloVypisu)), std::string::npos);
}

}  // namespace
}  // namespace mirvano

namespace mirvano {
namespace {

// Reads a sample from the folder given by the build. The tests change the text in memory and write
// it to their own input folder, so the samples themselves stay as they are.
std::string Vzorka(const std::string& nazov) {
  return test::CitajSubor(fs::path(MIRVANO_VZORKY) / nazov);
}

// A bank's standard statements through mirvano-cli, by their keys: an ABO
// statement of the booked items, named after the export without its
// extension, the export moved, the entries left out named in the log.
TEST_F(Cli, ConvertsTheBanksStandardStatements) {
  struct Pripad {
    const char* format;
    const char* vzorka;
    std::string periodicita;
    std::vector<std::string> vypisy;  // the statement files, each with its number of items
    // Runs parallel to the file names: entry i is the number of items in statement i.
    std::vector<std::size_t> polozky;
    std::vector<std::string> riadky;  // lines the log holds (a file's notes indented)
  };
  // With periodicity 0 the first sample gives one statement, dated by its last booking day. With
  // periodicity 1 the second gives four, numbered from 7, which is why the last of them is
  // expected as number 10.
  for (const Pripad& p : {
           Pripad{"camt053",
                  "camt053_001_02_sk.xml",
                  "0",
                  {"camt053_001_02_sk (20240307).gpc"},
                  {7},
                  {"Vygenerovaný výpis č. 7: camt053_001_02_sk (20240307).gpc",
                   "  Vynechané položky, ktoré nie sú zaúčtované: 1 (PDNG: 1)"}},
           // Daily statements: one per booking day, the one of 2 January
           // with the item booked there in the new year.
           Pripad{"mt940",
                  "mt940_sk.sta",
                  "1",
                  {"mt940_sk (20231229).gpc", "mt940_sk (20240102).gpc", "mt940_sk (20240103).gpc",
                   "mt940_sk (20240104).gpc"},
                  {1, 2, 1, 1},
                  {"Vygenerovaný výpis č. 7: mt940_sk (20231229).gpc",
                   "Vygenerovaný výpis č. 10: mt940_sk (20240104).gpc",
                   "  Kódovanie súboru: Windows-1250"}},
       }) {
    SCOPED_TRACE(p.format);
    // Both cases run in one fixture, so the folders are emptied first; otherwise the listing would
    // still hold the statements of the case before.
    for (const fs::path& priecinok : {tmp / "vstup", tmp / "výstup s medzerou"}) {
      fs::remove_all(priecinok);
      fs::create_directories(priecinok);
    }
    // The database is removed with whatever else begins with its name, so the second case does not
    // start from settings left by the first. The program and its two files remain.
    for (const std::string& nazov : Subory(tmp / "program"))
      if (nazov.starts_with("user.dat")) fs::remove(tmp / "program" / nazov);
    ZapisSubor(tmp / "vstup" / p.vzorka, Vzorka(p.vzorka));
    // The account is given as an IBAN and overrides the plain number from Volby. It must be the
    // account of the samples, or the files would be left alone.
    const Vystup v =
        Spusti(tmp / "program", Volby("--number 7 --periodicity " + p.periodicita + " --format " +
                                      p.format + " --account SK9709000000000012345678"));
    EXPECT_EQ(v.kod, 0) << v.text;
    for (const std::string& riadok : p.riadky)
      EXPECT_NE(v.text.find("\n" + riadok + "\n"), std::string::npos) << riadok << "\n" << v.text;
    // The export is expected among the statements, and the list is sorted because the folder's
    // listing is compared in that order.
    std::vector<std::string> ocakavane = p.vypisy;
    ocakavane.push_back(p.vzorka);
    std::sort(ocakavane.begin(), ocakavane.end());
    EXPECT_EQ(Subory(tmp / "výstup s medzerou"), ocakavane);
    EXPECT_TRUE(Subory(tmp / "vstup").empty());
    for (std::size_t i = 0; i < p.vypisy.size(); ++i) {
      const std::string gpc = test::CitajSubor(tmp / "výstup s medzerou" / p.vypisy[i]);
      // A record takes 130 bytes, and the statement has one header and one record for each item:
      // seven items make 8 times 130, 1040 bytes. Within a record the account does not stand as it
      // is read; its digits come in another order, 12345678 as 8674001235 followed by zeros. The
      // loop steps from record to record, which relies on the size checked here.
      ASSERT_EQ(gpc.size(), 130 * (p.polozky[i] + 1)) << p.vypisy[i];
      // The own account of the IBAN in every record: 12345678, no prefix.
      for (std::size_t r = 0; r < gpc.size(); r += 130)
        EXPECT_EQ(gpc.substr(r + 3, 16), "8674001235000000") << p.vypisy[i];
    }
  }
}

// Hostile and malformed statements are refused with their reason, and
// nothing is written, moved or stored.
TEST_F(Cli, RefusesHostileStandardStatementsAndChangesNothing) {
  std::string xml = Vzorka("camt053_001_02_sk.xml");
  xml.insert(xml.find("<Document"),
             "<!DOCTYPE Document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>\n");
  ZapisSubor(tmp / "vstup" / "smiech.xml", xml);
  std::string sta = Vzorka("mt940_sk.sta");
  // Takes out the whole line with its CR LF, measured by the same bytes it has in the sample,
  // which is in Windows-1250. That leaves a :61: whose :86: is gone.
  sta.erase(sta.find(":86:Poplatok"),
            std::string_view(":86:Poplatok za vedenie \xFA\xE8tu\r\n").size());
  ZapisSubor(tmp / "vstup" / "bez86.sta", sta);
  // Both files lie in the folder during both runs, and each run is asked for the reason of the
  // file of its own format.
  for (const auto& [format, dovod] :
       {std::pair{"camt053",
                  "  smiech.xml: riadok 13: súbor obsahuje deklaráciu DOCTYPE, ktorú výpis ISO "
                  "20022 nemá"},
        std::pair{"mt940", "  bez86.sta: riadok 30: pole :61: nemá za sebou pole :86:"}}) {
    const Vystup v =
        Spusti(tmp / "program", Volby(std::string("--number 7 --periodicity 0 --format ") + format +
                                      " --account SK9709000000000012345678"));
    EXPECT_EQ(v.kod, 3) << v.text;
    EXPECT_NE(v.text.find("\n" + std::string(dovod) + "\n"), std::string::npos) << v.text;
    // Still the number the run began with, as no statement was made to use it.
    EXPECT_NE(v.text.find("Číslo ďalšieho výpisu: 7\n"), std::string::npos) << v.text;
  }
  // Looked at after both runs, so neither may have moved a file or written a statement.
  EXPECT_EQ(Subory(tmp / "vstup"), (std::vector<std::string>{"bez86.sta", "smiech.xml"}));
  EXPECT_TRUE(Subory(tmp / "výstup s medzerou").empty());
}

// A file of several accounts and currencies: a profile of each takes its
// account's items of its currency, each statement with the balances its
// statement states in the ABO header; while one of them has no profile,
// the file stays whole, naming it.
TEST_F(Cli, ConvertsAStandardStatementOfSeveralAccountsByAProfileOfEach) {
  struct Profil {
    // A balance takes 15 characters, fourteen digits in hundredths and then the sign: -150.00 is
    // "00000000015000-". The sign comes last.
    std::string ucet, mena, stary, novy;  // the header's old and new balance with their signs
  };
  struct Pripad {
    const char* format;
    const char* vzorka;
    std::vector<Profil> profily;
    std::string chyba;  // of the run while only the first profile is there
  };
  // The Slovak account appears in two profiles that differ in currency alone, so account and
  // currency together must decide which items a profile takes.
  for (const Pripad& p :
       {Pripad{"mt940",
               "mt940_cz.sta",
               {{"CZ5508000000001234567899", "CZK", "00000002500000+", "00000003351000+"},
                {"CZ9320100000002000145399", "EUR", "00000000010000-", "00000000050000+"}},
               "účtu CZ9320100000002000145399 v mene EUR (1 položka)"},
        Pripad{"camt053",
               "camt053_001_08_viac_uctov.xml",
               {{"SK4175000000004010202020", "EUR", "00000000015000-", "00000000102945+"},
                {"CZ0401000000190123456789", "CZK", "00000002500000+", "00000002151000+"},
                {"SK4175000000004010202020", "USD", "00000000050000+", "00000000045500+"}},
               "účtu CZ0401000000190123456789 v mene CZK (1 položka)"}}) {
    SCOPED_TRACE(p.vzorka);
    // The profiles are kept in the settings database, so those of the case before have to go
    // before new ones are saved.
    for (const std::string& nazov : Subory(tmp / "program"))
      if (nazov.starts_with("user.dat")) fs::remove(tmp / "program" / nazov);
    fs::remove_all(tmp / "vstup");
    fs::create_directories(tmp / "vstup");
    ZapisSubor(tmp / "vstup" / p.vzorka, Vzorka(p.vzorka));
    for (std::size_t i = 0; i < p.profily.size(); ++i) {
      const fs::path vystup = tmp / ("výstup " + std::to_string(i));
      fs::remove_all(vystup);
      fs::create_directories(vystup);
      // The first one is saved into the profile that is there from the start and needs no name;
      // the others are created as P1 and P2.
      const std::string profil =
          i == 0 ? "" : " --profile P" + std::to_string(i) + " --new-profile";
      // Each profile has an output folder of its own but the same input folder. The numbers start
      // at 10, 20 and 30, so the profiles do not share a numbering.
      ASSERT_EQ(Spusti(tmp / "program",
                       "--save" + profil + " --input " + Uvodzovky((tmp / "vstup").string()) +
                           " --output " + Uvodzovky(vystup.string()) + " --format " + p.format +
                           " --account " + p.profily[i].ucet + " --currency " + p.profily[i].mena +
                           " --number " + std::to_string(10 * (i + 1)) + " --periodicity 0")
                    .kod,
                0);
      // What follows is tried once, while only the first profile has been saved; after that the
      // loop just adds the others.
      if (i > 0) continue;
      // One profile alone: the other accounts' items would be lost.
      const Vystup sam = Spusti(tmp / "program", "");
      EXPECT_EQ(sam.kod, 3) << sam.text;
      // The message names the account, the currency and how many items would be left out. With
      // three statements the first one lacking a profile is looked for.
      EXPECT_NE(sam.text.find(p.chyba), std::string::npos) << sam.text;
      EXPECT_TRUE(Subory(vystup).empty());
      EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{p.vzorka});
    }
    const Vystup v = Spusti(tmp / "program", "--all-profiles");
    EXPECT_EQ(v.kod, 0) << v.text;
    // The one file has served all the profiles and is moved only after that. Moved after the
    // first, it would be gone for the rest.
    EXPECT_TRUE(Subory(tmp / "vstup").empty());
    for (std::size_t i = 0; i < p.profily.size(); ++i) {
      const fs::path vystup = tmp / ("výstup " + std::to_string(i));
      std::vector<std::string> gpc;
      // The folder may also hold the export that was moved, so the statements are picked out by
      // their extension.
      for (const std::string& nazov : Subory(vystup))
        if (nazov.ends_with(".gpc")) gpc.push_back(nazov);
      // Must stop the test when it fails, as the header is read from the first name in the list.
      ASSERT_EQ(gpc.size(), 1u) << p.profily[i].ucet << " " << p.profily[i].mena << "\n" << v.text;
      // The header is the first record, taken without the last two of its 130 bytes. The currency
      // stands at 19, the old balance at 45 and the new one right behind it at 60, since 45 + 15 =
      // 60.
      const std::string hlavicka = test::CitajSubor(vystup / gpc[0]).substr(0, 128);
      EXPECT_EQ(hlavicka.substr(19, 3), p.profily[i].mena);
      EXPECT_EQ(hlavicka.substr(45, 15), p.profily[i].stary) << hlavicka;
      EXPECT_EQ(hlavicka.substr(60, 15), p.profily[i].novy) << hlavicka;
    }
  }
}

// A statement whose stated balances its items do not make is refused with
// both figures; nothing is written, moved or numbered.
TEST_F(Cli, RefusesAStandardStatementWhoseBalancesItsItemsDoNotMake) {
  std::string xml = Vzorka("camt053_001_02_sk.xml");
  // One cent more, in a text of the same length. The statement stays valid in its form, and only
  // the sum of its items can show the difference: 2068.81 against 2068.80.
  xml.replace(xml.find("2068.80"), 7, "2068.81");
  ZapisSubor(tmp / "vstup" / "zly.xml", xml);
  std::string sta = Vzorka("mt940_sk.sta");
  // The 22 is the length of the whole field up to the amount. Searching with the tag :62F: changes
  // the closing balance and not another place where the same amount might stand.
  sta.replace(sta.find(":62F:C240104EUR1743,80"), 22, ":62F:C240104EUR1743,90");
  ZapisSubor(tmp / "vstup" / "zly.sta", sta);
  // The wording differs from that for a malformed file: this one was read, and it is the
  // arithmetic that fails. The message gives the stated figure, the computed one and the
  // difference, and says where the balance stands.
  for (const auto& [format, riadok] :
       {std::pair{
            "camt053",
            "Súbor zly.xml nebol spracovaný: zostatok nesedí s položkami: výpis 2024/045, CLBD "
            "uvádza zostatok 2 068,81 EUR, položky pred ním dávajú 2 068,80 EUR (rozdiel "
            "0,01 EUR)"},
        std::pair{"mt940",
                  "Súbor zly.sta nebol spracovaný: zostatok nesedí s položkami: riadok 32 (:62F:) "
                  "uvádza zostatok 1 743,90 EUR, položky pred ním dávajú 1 743,80 EUR (rozdiel "
                  "0,10 EUR)"}}) {
    const Vystup v =
        Spusti(tmp / "program", Volby(std::string("--number 7 --periodicity 0 --format ") + format +
                                      " --account SK9709000000000012345678"));
    EXPECT_EQ(v.kod, 3) << v.text;
    EXPECT_NE(v.text.find(riadok), std::string::npos) << v.text;
    // The number is used up by a finished statement alone, so the run ends with the 7 it was
    // given.
    EXPECT_NE(v.text.find("Číslo ďalšieho výpisu: 7\n"), std::string::npos) << v.text;
  }
  EXPECT_EQ(Subory(tmp / "vstup"), (std::vector<std::string>{"zly.sta", "zly.xml"}));
  EXPECT_TRUE(Subory(tmp / "výstup s medzerou").empty());
}

// A file of another account than the profile's stays where it is, named
// with its account.
TEST_F(Cli, LeavesAStandardStatementOfAnotherAccount) {
  ZapisSubor(tmp / "vstup" / "ine.sta", Vzorka("mt940_sk.sta"));
  // The account here is the 2612345678 of Volby, while the file belongs to another one. The file
  // is sound, but booking it under this profile would put its items to the wrong account.
  const Vystup v = Spusti(tmp / "program", Volby("--number 7 --periodicity 0 --format mt940"));
  EXPECT_EQ(v.kod, 3) << v.text;
  EXPECT_NE(v.text.find("je to výpis účtu SK9709000000000012345678, tento profil konvertuje účet "
                        "2612345678"),
            std::string::npos)
      << v.text;
  // Left in the input folder, the file is still there for a run with the profile of its own
  // account.
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"ine.sta"});
  EXPECT_TRUE(Subory(tmp / "výstup s medzerou").empty());
}

}  // namespace
}  // namespace mirvano
