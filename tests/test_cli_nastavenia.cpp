// mirvano-cli on a program folder of its own: the start-up check, the stored
// settings, options that override them for one run, and the stored number.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "common/subory.h"
#include "conversion/tatra_txt.h"
#include "pomocnik.h"
#include "pomocnik_nastavenia.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::NastaveniaSuboru;

struct Beh {
  int kod = -1;
  std::string vystup, chyby;
};

// One Tatra banka text statement with a single credit item of the given day.
std::string VypisTatraTxt(std::string_view datum) {
  std::string riadok(CitacTatraTxt::kCiara.size(), ' ');
  for (std::size_t i = 0; i < riadok.size(); ++i)
    if (CitacTatraTxt::kCiara[i] == '+') riadok[i] = '|';
  auto daj = [&](std::size_t pozicia, std::string_view text) {
    riadok.replace(pozicia - 1, text.size(), text);
  };
  daj(1, datum);
  daj(15, datum);
  daj(28, "          125.50");
  daj(47, "EUR");
  daj(54, "Kredit");
  daj(72, "1234567890");
  daj(85, "1100");
  daj(134, "Platba faktury");
  std::string text;
  for (std::string_view r :
       {CitacTatraTxt::kCiara, CitacTatraTxt::kHlavicka1, CitacTatraTxt::kHlavicka2,
        CitacTatraTxt::kCiara, std::string_view(riadok), CitacTatraTxt::kCiara}) {
    text += r;
    text += "\r\n";
  }
  return text;
}

class CliNastaveniaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(vstup_);
    fs::create_directories(vystup_);
    fs::create_directories(program_);
    fs::copy_file(MIRVANO_CLI, program_ / "mirvano-cli");
    fs::copy_file(test::Sablona(), program_ / "default.dat");
    fs::copy_file(test::Info(), program_ / "release.nfo");
  }

  // Runs mirvano-cli with `volby`; `prostredie` goes in front of the command
  // ("NAME='value' ").
  Beh Spusti(const std::string& volby, const std::string& prostredie = "") {
    const fs::path out = priecinok_.cesta() / "stdout.txt";
    const fs::path err = priecinok_.cesta() / "stderr.txt";
    const std::string prikaz = prostredie + "'" + (program_ / "mirvano-cli").string() + "' " +
                               volby + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int stav = std::system(prikaz.c_str());
    Beh beh;
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    beh.vystup = CitajSubor(out);
    beh.chyby = CitajSubor(err);
    return beh;
  }

  std::string Volby() const {
    return "--input '" + vstup_.string() + "' --output '" + vystup_.string() + "'";
  }

  test::DocasnyPriecinok priecinok_;
  const fs::path program_ = priecinok_.cesta() / "program";
  const fs::path vstup_ = priecinok_.cesta() / "vstup";
  const fs::path vystup_ = priecinok_.cesta() / "výstup";
  const fs::path userDat_ = program_ / "user.dat";
};

TEST_F(CliNastaveniaTest, ShippedFilesNotInOrderGiveTheErrorTextAndExitOne) {
  fs::remove(program_ / "release.nfo");
  const Beh beh = Spusti("--account 123");
  EXPECT_EQ(beh.kod, 1);
  EXPECT_EQ(beh.chyby, std::string(kChybaSuborov) + "\n\nChýba súbor " +
                           (program_ / "release.nfo").string() + ".\n");
  EXPECT_FALSE(fs::exists(userDat_));
}

// The .bak copies beside user.dat.
std::vector<fs::path> Zalohy(const fs::path& program) {
  std::vector<fs::path> zalohy;
  for (const auto& polozka : fs::directory_iterator(program))
    if (polozka.path().extension() == ".bak") zalohy.push_back(polozka.path());
  return zalohy;
}

// A scheduled run on a damaged user.dat goes on from the copy that the run
// before kept, with the next number, and says so on standard error.
TEST_F(CliNastaveniaTest, ScheduledRunOnADamagedUserDatGoesOnFromItsCopy) {
  ASSERT_EQ(Spusti("--save " + Volby() + " --format 0 --account 2612345678 --number 80").kod, 0);
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  Beh beh = Spusti("");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_EQ(beh.chyby, "");
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 80: a.txt"), std::string::npos) << beh.vystup;
  EXPECT_EQ(NastaveniaSuboru(program_ / "user.dat.zaloha").CisloVypisu, 81);
  EXPECT_EQ(NastaveniaSuboru(program_ / "user.dat.zaloha.2").CisloVypisu, 80);

  test::ZapisSubor(userDat_, "poškodený súbor nastavení");
  test::ZapisSubor(vstup_ / "b.txt", VypisTatraTxt("03.05.2024"));
  beh = Spusti("");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 81: b.txt"), std::string::npos) << beh.vystup;
  EXPECT_EQ(beh.chyby.rfind("mirvano-cli: Súbor nastavení " + userDat_.string() +
                                " sa nedal prečítať (je poškodený alebo bol uložený s iným "
                                "heslom), preto program obnovil nastavenia zo záložnej kópie " +
                                (program_ / "user.dat.zaloha").string() + " z ",
                            0),
            0u)
      << beh.chyby;
  const std::vector<fs::path> zalohy = Zalohy(program_);
  ASSERT_EQ(zalohy.size(), 1u);
  EXPECT_EQ(CitajSubor(zalohy[0]), "poškodený súbor nastavení");
  EXPECT_NE(beh.chyby.find(zalohy[0].string()), std::string::npos) << beh.chyby;
  EXPECT_EQ(NastaveniaSuboru(userDat_).CisloVypisu, 82);
  // The record came back with the copy.
  const std::string historia = Spusti("--history").vystup;
  EXPECT_NE(historia.find("a.txt  (profil Hlavný"), std::string::npos) << historia;
  EXPECT_NE(historia.find("b.txt  (profil Hlavný"), std::string::npos) << historia;
}

// A damaged user.dat without a copy: kept, the template comes, and no
// statement is written until the bookkeeper confirms the next number.
TEST_F(CliNastaveniaTest, DamagedUserDatWithoutACopyRunsNothingUntilTheNumberIsConfirmed) {
  test::ZapisSubor(userDat_, "poškodený súbor nastavení");
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  const std::string naplanovany = Volby() + " --account 2612345678 --format 0";
  Beh beh = Spusti(naplanovany);
  EXPECT_EQ(beh.kod, 1) << beh.vystup << beh.chyby;
  EXPECT_EQ(beh.vystup, "");
  const std::string odmietnutie =
      "mirvano-cli: číslo ďalšieho výpisu profilu „Hlavný“ nie je potvrdené (nastavenia sa "
      "obnovili zo šablóny alebo z kópie bez posledných výpisov). Zistite v účtovníctve číslo "
      "posledného výpisu a potvrďte číslo "
      "ďalšieho: mirvano-cli --save --profile Hlavný --number N\n";
  ASSERT_GE(beh.chyby.size(), odmietnutie.size());
  EXPECT_EQ(beh.chyby.substr(beh.chyby.size() - odmietnutie.size()), odmietnutie) << beh.chyby;
  const std::vector<fs::path> zalohy = Zalohy(program_);
  ASSERT_EQ(zalohy.size(), 1u);
  EXPECT_EQ(CitajSubor(zalohy[0]), "poškodený súbor nastavení");
  EXPECT_NE(beh.chyby.find("mirvano-cli: Súbor nastavení"), std::string::npos) << beh.chyby;
  EXPECT_NE(beh.chyby.find(zalohy[0].string()), std::string::npos) << beh.chyby;
  EXPECT_TRUE(test::Subory(vystup_).empty());
  EXPECT_TRUE(fs::exists(vstup_ / "a.txt"));

  // Refused again, and without the warning, which was said once.
  EXPECT_EQ(Spusti(naplanovany).chyby, odmietnutie);
  // A trial run writes nothing and may run.
  beh = Spusti(naplanovany + " --dry-run");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_TRUE(test::Subory(vystup_).empty());
  // Every profile in turn passes it over with the reason.
  ASSERT_EQ(Spusti("--save " + Volby() + " --format 0 --account 2612345678").kod, 0);
  beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.kod, 3) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Profil: Hlavný\n" + std::string(kNepotvrdeneCislo) +
                            "\nProfil sa preskočil.\n"),
            std::string::npos)
      << beh.vystup;
  EXPECT_EQ(beh.chyby, odmietnutie);
  EXPECT_TRUE(fs::exists(vstup_ / "a.txt"));
  EXPECT_NE(
      Spusti("--profiles")
          .vystup.find(
              "  Číslo ďalšieho výpisu: 1\n  Číslo ďalšieho výpisu treba potvrdiť (nastavenia "
              "sa obnovili zo šablóny alebo z kópie bez posledných výpisov): mirvano-cli --save "
              "--profile Hlavný --number N\n"),
      std::string::npos);

  // --save with the number confirms it; the runs go on from it.
  beh = Spusti("--save --number 81");
  ASSERT_EQ(beh.kod, 0) << beh.chyby;
  EXPECT_EQ(beh.vystup.find("potvrdiť"), std::string::npos) << beh.vystup;
  EXPECT_TRUE(test::Nepotvrdene(userDat_).empty());
  beh = Spusti("");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 81: a.txt"), std::string::npos) << beh.vystup;
  EXPECT_EQ(beh.chyby, "");
}

// Commands that only read (--history, --settings, --profiles, and the trial
// run) never make, restore or carry across user.dat: they refuse with what
// is wrong and name what will prepare it.
TEST_F(CliNastaveniaTest, CommandsThatOnlyReadNeverPrepareUserDat) {
  // The settings files by name, with their bytes; the lock that a trial run
  // takes is no settings file.
  auto obsah = [&] {
    std::map<std::string, std::string> subory;
    for (const auto& polozka : fs::directory_iterator(program_)) {
      const std::string nazov = polozka.path().filename().string();
      if (nazov.starts_with("user.dat") && nazov != "user.dat.lock")
        subory[nazov] = CitajSubor(polozka.path());
    }
    return subory;
  };
  const std::pair<const char*, std::function<void()>> pripady[] = {
      {"no user.dat, a copy",
       [&] { test::VytvorDatabazu(program_ / "user.dat.zaloha", VerziaProgramu(), {}); }},
      {"damaged user.dat", [&] { test::ZapisSubor(userDat_, "poškodený súbor nastavení"); }},
      {"earlier version",
       [&] { test::VytvorDatabazu(userDat_, "1.1.18.1", test::SablonoveNastavenia()); }},
  };
  for (const auto& [nazov, priprav] : pripady) {
    priprav();
    for (const char* volba : {"--history", "--settings", "--profiles", "--dry-run"}) {
      SCOPED_TRACE(std::string(nazov) + ", " + volba);
      const auto pred = obsah();
      const Beh beh = Spusti(volba);
      EXPECT_EQ(beh.kod, 1) << beh.vystup << beh.chyby;
      EXPECT_EQ(beh.vystup, "");
      EXPECT_EQ(beh.chyby.rfind("mirvano-cli: Súbor nastavení " + userDat_.string(), 0), 0u)
          << beh.chyby;
      EXPECT_NE(beh.chyby.find("Pripraví ho skutočný beh konverzie (mirvano-cli bez voľby " +
                               std::string(volba) + ") alebo okno programu; s voľbou " + volba +
                               " sa súbor nastavení nemení.\n"),
                std::string::npos)
          << beh.chyby;
      EXPECT_TRUE(obsah() == pred);
    }
    for (const fs::path& p : {userDat_, program_ / "user.dat.zaloha"}) fs::remove(p);
  }
}

// --settings started while a run holds the program folder, on a new
// installation, never makes user.dat; once the run has made it, it reads.
TEST_F(CliNastaveniaTest, SettingsBesideARunNeverReplaceUserDat) {
  ZamokSuboru beh;
  std::error_code kod;
  ASSERT_TRUE(beh.Zamkni(program_ / "user.dat.lock", kod)) << kod.message();
  Beh nastavenia = Spusti("--settings");
  EXPECT_EQ(nastavenia.kod, 1) << nastavenia.chyby;
  EXPECT_FALSE(fs::exists(userDat_));
  EXPECT_EQ(Spusti(Volby() + " --account 2612345678").kod, 4);  // the run holds it

  test::VytvorDatabazu(userDat_, VerziaProgramu(), test::SablonoveNastavenia());
  const std::string pred = CitajSubor(userDat_);
  nastavenia = Spusti("--settings");
  EXPECT_EQ(nastavenia.kod, 0) << nastavenia.chyby;
  EXPECT_NE(nastavenia.vystup.find("Číslo ďalšieho výpisu: 1\n"), std::string::npos);
  EXPECT_EQ(CitajSubor(userDat_), pred);
}

// Another program holds user.dat locked: exit 1 with the reason, the file
// untouched and no run.
TEST_F(CliNastaveniaTest, LockedUserDatStopsWithExitOne) {
  test::VytvorDatabazu(userDat_, "1.1.16.1", test::SablonoveNastavenia());
  const std::string pred = CitajSubor(userDat_);
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  Beh beh;
  {
    test::Zamok zamok(userDat_);
    beh = Spusti(Volby() + " --account 2612345678 --format 0");
  }
  EXPECT_EQ(beh.kod, 1);
  EXPECT_NE(beh.chyby.find("práve používa iný program"), std::string::npos) << beh.chyby;
  EXPECT_EQ(beh.vystup, "");
  EXPECT_EQ(CitajSubor(userDat_), pred);
  EXPECT_TRUE(fs::exists(vstup_ / "a.txt"));
}

TEST_F(CliNastaveniaTest, FirstRunMakesUserDatAndOptionsOverrideForOneRun) {
  // The template's settings name no folders: nothing to run on yet.
  Beh beh = Spusti("");
  EXPECT_EQ(beh.kod, 2) << beh.chyby;
  EXPECT_NE(beh.chyby.find("vstupný priečinok"), std::string::npos) << beh.chyby;
  EXPECT_EQ(NastaveniaSuboru(userDat_), test::SablonoveNastavenia());

  beh = Spusti(Volby());
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("číslo účtu"), std::string::npos) << beh.chyby;

  // Three statements from number 12 for this run alone: neither the options
  // nor the number are stored.
  for (const char* datum : {"02.05.2024", "03.05.2024", "06.05.2024"})
    test::ZapisSubor(vstup_ / (std::string("vypis ") + datum + ".txt"), VypisTatraTxt(datum));
  beh = Spusti(Volby() + " --account 2612345678 --number 12 --format 0 --periodicity 0");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 14"), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("\nČíslo ďalšieho výpisu: 15\n"), std::string::npos) << beh.vystup;
  EXPECT_EQ(NastaveniaSuboru(userDat_), test::SablonoveNastavenia());
}

// A run for another account with a number of its own leaves the stored
// numbering alone; the next run without --number goes on from it. --save
// stores what is given, the number included, and --settings prints it.
TEST_F(CliNastaveniaTest, OneOffNumberLeavesTheStoredNumberAloneAndSaveStores) {
  Beh beh = Spusti("--save " + Volby() + " --format 0 --account 2612345678 --number 591");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  Nastavenia ocakavane = test::SablonoveNastavenia();
  ocakavane.PriecinokVstup = vstup_.string();
  ocakavane.PriecinokVystup = vystup_.string();
  ocakavane.Format = "tatra_txt";
  ocakavane.CisloUctu = "2612345678";
  ocakavane.CisloVypisu = 591;
  EXPECT_EQ(NastaveniaSuboru(userDat_), ocakavane);
  const std::string vypis =
      "Profil: Hlavný\nVstupný priečinok: " + vstup_.string() +
      "\nVýstupný priečinok: " + vystup_.string() +
      "\nFormát: Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr"
      "\nČíslo účtu: 2612345678/1100\nPeriodicita výpisov: podľa vstupu"
      "\nČíslo ďalšieho výpisu: 591\n";
  EXPECT_EQ(beh.vystup, vypis);
  EXPECT_EQ(Spusti("--settings").vystup, vypis);

  // Two exports for another account, numbered from 100 for this run alone.
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  test::ZapisSubor(vstup_ / "b.txt", VypisTatraTxt("03.05.2024"));
  beh = Spusti("--number 100 --account 1111111111");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 101"), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("uložené číslo ďalšieho výpisu (591) sa nezmení.\n"), std::string::npos)
      << beh.vystup;
  EXPECT_EQ(NastaveniaSuboru(userDat_), ocakavane);

  // The nightly run without --number goes on from the stored number.
  test::ZapisSubor(vstup_ / "c.txt", VypisTatraTxt("04.05.2024"));
  beh = Spusti("");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 591"), std::string::npos) << beh.vystup;
  EXPECT_EQ(NastaveniaSuboru(userDat_).CisloVypisu, 592);

  // --save with one option changes that setting alone.
  ASSERT_EQ(Spusti("--save --periodicity 1").kod, 0);
  ocakavane.CisloVypisu = 592;
  ocakavane.Periodicita = 1;
  EXPECT_EQ(NastaveniaSuboru(userDat_), ocakavane);
}

// Every run's log, the settings it worked on included, is kept with the date
// and time in the log file of the user's data folder.
TEST_F(CliNastaveniaTest, EveryRunIsKeptInTheLogFile) {
  const fs::path data = priecinok_.cesta() / "dáta";
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  const std::string prostredie = "XDG_DATA_HOME='" + data.string() + "' ";
  for (const char* volby : {" --number 3", " --dry-run"}) {
    const Beh beh = Spusti(Volby() + " --account 2612345678 --format 0" + volby, prostredie);
    ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  }
  const std::string dennik = CitajSubor(data / "Mirvano" / "mirvano.log");
  // Each line begins with its date and time.
  const std::regex cas("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  .*");
  std::size_t pocet = 0;
  std::istringstream riadky(dennik);
  for (std::string riadok; std::getline(riadky, riadok); ++pocet)
    EXPECT_TRUE(std::regex_match(riadok, cas)) << riadok;
  EXPECT_NE(
      dennik.find("  Konverzia z mirvano-cli, priečinok programu " + program_.string() + "\n"),
      std::string::npos)
      << dennik;
  EXPECT_NE(dennik.find("  Vstupný priečinok: " + vstup_.string() + "\n"), std::string::npos);
  EXPECT_NE(dennik.find("  Vygenerovaný výpis č. 3: a.txt (20240502).clr\n"), std::string::npos)
      << dennik;
  EXPECT_NE(dennik.find("  Skúšobný beh:"), std::string::npos) << dennik;
  EXPECT_NE(dennik.rfind("  Číslo ďalšieho výpisu: "), std::string::npos);
  EXPECT_GT(pocet, 10u);
}

// --account and --save take the own account by the one rule, for the
// conversion the profile has; a stored value that breaks it (a file edited
// by hand) stops the run before anything is touched.
TEST_F(CliNastaveniaTest, TheOwnAccountRuleDecidesInTheConsole) {
  // A prefix has no place in a .clr statement: nothing is stored.
  Beh beh = Spusti("--save " + Volby() + " --format 0 --account 123-4567890217 --number 5");
  EXPECT_EQ(beh.kod, 2) << beh.chyby;
  EXPECT_NE(beh.chyby.find("číslo účtu nie je platné (--account): „123-4567890217“ má "
                           "predčíslie"),
            std::string::npos)
      << beh.chyby;
  EXPECT_EQ(NastaveniaSuboru(userDat_).CisloVypisu, 1);
  // An IBAN of the bank gives prefix and number for an ABO conversion.
  beh = Spusti("--save " + Volby() + " --format 2 --account 'SK18 1100 0001 2345 6789 0217'");
  ASSERT_EQ(beh.kod, 0) << beh.chyby;
  EXPECT_EQ(NastaveniaSuboru(userDat_).CisloUctu, "123-4567890217");
  // A run that makes the stored prefix .clr is refused with the reason.
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  beh = Spusti("--format 0");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("má predčíslie"), std::string::npos) << beh.chyby;
  // A value edited into the file by hand never reaches a statement.
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(userDat_));
    ASSERT_TRUE(UlozNastavenie(db, *VybranyProfil(db), Stlpec::Format, "tatra_txt"));
    ASSERT_TRUE(
        UlozNastavenie(db, *VybranyProfil(db), Stlpec::CisloUctu, "SK31 1100 0000 0026 2598 7654"));
  }
  beh = Spusti("");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("nie je platný IBAN"), std::string::npos) << beh.chyby;
  EXPECT_TRUE(fs::exists(vstup_ / "a.txt"));
  EXPECT_TRUE(fs::is_empty(vystup_));
  // Blanks in an account given for one run are no part of the statement.
  beh = Spusti("--account '26 1234 5678'");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  const std::string clr = CitajSubor(vystup_ / "a.txt (20240502).clr");
  EXPECT_NE(clr.find("\r\nUK: 2612345678\r\n"), std::string::npos) << clr;
}

// The kept log and the settings hold accounts and sums: mirvano-cli makes
// them its user's alone whatever the umask, and its start narrows those
// that an earlier version left open to all, the log's files put aside
// included, even for a command that only reads.
TEST_F(CliNastaveniaTest, TheLogAndTheSettingsAreTheUsersAlone) {
  const fs::path data = priecinok_.cesta() / "dáta";
  const fs::path dennik = data / "Mirvano" / "mirvano.log";
  const std::string prostredie = "umask 000; XDG_DATA_HOME='" + data.string() + "' ";
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  const Beh beh = Spusti(Volby() + " --account 2612345678 --format 0 --number 3", prostredie);
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  const std::vector<fs::path> subory = {userDat_, program_ / "user.dat.zaloha", dennik};
  for (const fs::path& subor : subory) EXPECT_EQ(test::Prava(subor), 0600u) << subor;

  test::ZapisSubor(fs::path(dennik) += ".1", "2024-05-02 10:00:00  Číslo účtu: 2612345678\n");
  for (const fs::path& subor : subory) test::NastavPrava(subor, 0644);
  test::NastavPrava(fs::path(dennik) += ".1", 0644);
  ASSERT_EQ(Spusti("--history", prostredie).kod, 0);
  for (const fs::path& subor : subory) EXPECT_EQ(test::Prava(subor), 0600u) << subor;
  EXPECT_EQ(test::Prava(fs::path(dennik) += ".1"), 0600u);
}

TEST_F(CliNastaveniaTest, RunWithoutOptionsWorksOnTheStoredSettingsAndGoesOnNumbering) {
  ASSERT_EQ(Spusti("--help").kod, 0);
  ASSERT_FALSE(fs::exists(userDat_));  // help examines no file
  ASSERT_EQ(Spusti("").kod, 2);        // makes user.dat
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(userDat_));
    ASSERT_TRUE(UlozNastavenie(db, *VybranyProfil(db), Stlpec::PriecinokVstup, vstup_.string()));
    ASSERT_TRUE(UlozNastavenie(db, *VybranyProfil(db), Stlpec::PriecinokVystup, vystup_.string()));
    ASSERT_TRUE(UlozNastavenie(db, *VybranyProfil(db), Stlpec::CisloUctu, "2612345678"));
    ASSERT_TRUE(UlozCisloVypisu(db, *VybranyProfil(db), 40));
  }
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  Beh beh = Spusti("");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 40"), std::string::npos) << beh.vystup;
  EXPECT_EQ(NastaveniaSuboru(userDat_).CisloVypisu, 41);

  // Another input folder for one run: the stored one is not touched.
  const fs::path ina = priecinok_.cesta() / "iný vstup";
  fs::create_directories(ina);
  test::ZapisSubor(vstup_ / "b.txt", VypisTatraTxt("03.05.2024"));
  test::ZapisSubor(ina / "c.txt", VypisTatraTxt("04.05.2024"));
  beh = Spusti("--input '" + ina.string() + "'");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 41"), std::string::npos) << beh.vystup;
  EXPECT_TRUE(fs::exists(vstup_ / "b.txt"));
  EXPECT_TRUE(fs::exists(vystup_ / "c.txt"));

  // The next run without --number goes on from the stored number.
  beh = Spusti("");
  ASSERT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 42"), std::string::npos) << beh.vystup;
  const Nastavenia n = NastaveniaSuboru(userDat_);
  EXPECT_EQ(n.PriecinokVstup, vstup_.string());
  EXPECT_EQ(n.CisloVypisu, 43);
}

// --history lists one profile's conversions with --profile, and with --from
// and --to those with a statement in those days; a name that no profile has
// is refused with the profiles named.
TEST_F(CliNastaveniaTest, HistoryOfOneProfileAndOfSomeDays) {
  const std::string txt = Volby() + " --format 0 --periodicity 0";
  const fs::path vstupB = priecinok_.cesta() / "vstup B";
  fs::create_directories(vstupB);
  ASSERT_EQ(Spusti("--save --profile A --new-profile " + txt + " --account 1111111111").kod, 0);
  ASSERT_EQ(Spusti("--save --profile B --new-profile " + txt + " --account 2222222222 --input '" +
                   vstupB.string() + "'")
                .kod,
            0);
  test::ZapisSubor(vstup_ / "a1.txt", VypisTatraTxt("02.05.2024"));
  test::ZapisSubor(vstup_ / "a2.txt", VypisTatraTxt("14.06.2024"));
  test::ZapisSubor(vstupB / "b1.txt", VypisTatraTxt("03.05.2024"));
  ASSERT_EQ(Spusti("--profile A").kod, 0);
  ASSERT_EQ(Spusti("--profile B").kod, 0);

  auto nazvy = [&](const std::string& volby) {
    const Beh beh = Spusti("--history " + volby);
    EXPECT_EQ(beh.kod, 0) << beh.chyby;
    std::string vypis;
    for (const char* nazov : {"a1.txt  ", "a2.txt  ", "b1.txt  "})
      if (beh.vystup.find(nazov) != std::string::npos) vypis += std::string(nazov, 2);
    return vypis.empty() ? beh.vystup : vypis;
  };
  EXPECT_EQ(nazvy(""), "a1a2b1");
  EXPECT_EQ(nazvy("--profile A"), "a1a2");
  EXPECT_EQ(nazvy("--from 1.5.2024 --to 31.05.2024"), "a1b1");
  EXPECT_EQ(nazvy("--profile A --from 01.06.2024"), "a2");
  EXPECT_EQ(nazvy("--profile B --to 02.05.2024"),
            "V zázname o konverziách nie je nič, čo by zodpovedalo voľbám.\n");
  const Beh zly = Spusti("--history --profile C");
  EXPECT_EQ(zly.kod, 2);
  EXPECT_NE(zly.chyby.find("profil s názvom „C“ neexistuje; profily: „A“"), std::string::npos)
      << zly.chyby;
}

// Each profile numbers its own statements, through the console as through
// the window: --save --profile makes and stores one, --profile runs it, and
// a run without it takes the profile selected in the window.
TEST_F(CliNastaveniaTest, ProfilesHaveTheirOwnNumberingThroughTheConsole) {
  const std::string txt = Volby() + " --format 0 --periodicity 0";
  const fs::path vstupB = priecinok_.cesta() / "vstup B";
  fs::create_directories(vstupB);
  ASSERT_EQ(
      Spusti("--save --profile A --new-profile " + txt + " --account 1111111111 --number 5").kod,
      0);
  ASSERT_EQ(Spusti("--save --profile B --new-profile " + txt +
                   " --account 2222222222 --number 40 --input '" + vstupB.string() + "'")
                .kod,
            0);

  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  Beh beh = Spusti("--profile A");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Profil: A\n"), std::string::npos);
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 5: a.txt"), std::string::npos) << beh.vystup;
  test::ZapisSubor(vstupB / "b.txt", VypisTatraTxt("03.05.2024"));
  beh = Spusti("--profile B");
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 40: b.txt"), std::string::npos) << beh.vystup;
  test::ZapisSubor(vstup_ / "c.txt", VypisTatraTxt("04.05.2024"));
  beh = Spusti("--profile A");
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 6: c.txt"), std::string::npos) << beh.vystup;

  // The profile selected in the window (the first one, without settings).
  EXPECT_EQ(Spusti("").kod, 2);
  EXPECT_EQ(Spusti("--profile Nikto").kod, 2);
  EXPECT_EQ(Spusti("--all-profiles --profile A").kod, 2);
  EXPECT_EQ(Spusti("--all-profiles --number 3").kod, 2);

  beh = Spusti("--profiles");
  EXPECT_EQ(beh.kod, 0);
  const std::string ucetA =
      "  Číslo účtu: 1111111111/1100\n  Periodicita výpisov: podľa vstupu\n"
      "  Číslo ďalšieho výpisu: 7\n";
  EXPECT_NE(beh.vystup.find("A\n  Vstupný priečinok: " + vstup_.string()), std::string::npos)
      << beh.vystup;
  EXPECT_NE(beh.vystup.find(ucetA), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("  Číslo ďalšieho výpisu: 41\n"), std::string::npos);
  EXPECT_NE(beh.vystup.find("Hlavný  (vybraný v okne)\n"), std::string::npos);
  EXPECT_NE(Spusti("--settings --profile B").vystup.find("Číslo ďalšieho výpisu: 41\n"),
            std::string::npos);
  EXPECT_NE(Spusti("--history").vystup.find("b.txt  (profil B, účet 2222222222)"),
            std::string::npos);
}

// Two profiles of one conversion on one input folder cannot tell their
// accounts' exports apart: neither runs, in a run of every profile or alone,
// until one of them takes another folder; --profiles warns.
TEST_F(CliNastaveniaTest, ProfilesOfOneConversionOnOneInputFolderDoNotRun) {
  const std::string txt = Volby() + " --format 0 --periodicity 0";
  ASSERT_EQ(
      Spusti("--save --profile A --new-profile " + txt + " --account 1111111111 --number 5").kod,
      0);
  ASSERT_EQ(
      Spusti("--save --profile B --new-profile " + txt + " --account 2222222222 --number 40").kod,
      0);
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  const std::string riadok =
      "Profily „A“ a „B“ berú výpisy z toho istého vstupného priečinka tou istou konverziou, takže "
      "ani jeden nerozozná výpisy svojho účtu. Zmeňte vstupný priečinok jedného z nich (alebo v "
      "mapovaní určte, kde výpis uvádza vlastný účet, alebo profilom účtov v rôznych menách "
      "nastavte ich menu).";

  Beh beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.kod, 3) << beh.vystup;
  EXPECT_NE(beh.vystup.find("Profil: A\n" + riadok + "\nProfil sa preskočil.\n"), std::string::npos)
      << beh.vystup;
  EXPECT_NE(beh.vystup.find("Profil: B\n" + riadok + "\nProfil sa preskočil.\n"), std::string::npos)
      << beh.vystup;
  beh = Spusti("--profile B");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find(riadok), std::string::npos) << beh.chyby;
  EXPECT_EQ(Spusti("--profile B --dry-run").kod, 0);  // a trial writes nothing
  EXPECT_NE(Spusti("--profiles").vystup.find("Upozornenie: " + riadok + "\n"), std::string::npos);
  EXPECT_EQ(test::Subory(vstup_), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(test::Subory(vystup_).empty());

  // Another input folder for B: each profile takes its own.
  fs::create_directories(priecinok_.cesta() / "b");
  ASSERT_EQ(Spusti("--save --profile B --input '" + (priecinok_.cesta() / "b").string() + "'").kod,
            0);
  beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.vystup.find(riadok), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 5: a.txt"), std::string::npos) << beh.vystup;
}

// Profiles of a conversion whose exports state their account share an
// input folder: each takes its own account's statements, and a file that
// one of them leaves the other takes.
TEST_F(CliNastaveniaTest, ProfilesOfAStandardStatementShareAnInputFolder) {
  const std::string camt = Volby() + " --format camt053 --periodicity 0";
  ASSERT_EQ(Spusti("--save --profile A --new-profile " + camt +
                   " --account SK9709000000000012345678 --number 5")
                .kod,
            0);
  ASSERT_EQ(Spusti("--save --profile B --new-profile " + camt +
                   " --account SK9009000000000098765432 --number 40")
                .kod,
            0);
  std::string xml = test::CitajSubor(fs::path(MIRVANO_VZORKY) / "camt053_001_02_sk.xml");
  test::ZapisSubor(vstup_ / "a.xml", xml);
  xml.replace(xml.find("SK9709000000000012345678"), 24, "SK9009000000000098765432");
  test::ZapisSubor(vstup_ / "b.xml", xml);
  const Beh beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.vystup.find("tou istou konverziou"), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 5: a (20240307).gpc"), std::string::npos)
      << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 40: b (20240307).gpc"), std::string::npos)
      << beh.vystup;
  EXPECT_EQ(beh.vystup.find("Súbory, ktoré neprijal žiadny profil"), std::string::npos);
  EXPECT_TRUE(test::Subory(vstup_).empty());
  EXPECT_EQ(Spusti("--profiles").vystup.find("tou istou konverziou"), std::string::npos);
}

// Profiles of one conversion on one input folder with their accounts'
// currencies each take the items of their currency; --currency stores a
// currency in capitals, "-" takes it away, and anything else is refused.
TEST_F(CliNastaveniaTest, ProfilesOfTwoCurrenciesShareAnInputFolder) {
  const std::string txt = Volby() + " --format 0 --periodicity 0";
  ASSERT_EQ(Spusti("--save " + txt + " --account 1111111111 --number 5 --currency eur").kod, 0);
  ASSERT_EQ(Spusti("--save --profile B --new-profile " + txt +
                   " --account 2222222222 --number 40 --currency USD")
                .kod,
            0);
  Beh beh = Spusti("--settings");
  EXPECT_NE(beh.vystup.find("Číslo účtu: 1111111111/1100\nMena účtu: EUR\nPeriodicita"),
            std::string::npos)
      << beh.vystup;
  EXPECT_EQ(Spusti("--save --currency EURO").kod, 2);
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));

  beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 5: a.txt"), std::string::npos) << beh.vystup;
  EXPECT_EQ(beh.vystup.find("Vygenerovaný výpis č. 40"), std::string::npos) << beh.vystup;
  EXPECT_TRUE(test::Subory(vstup_).empty());

  // Without a currency B would take A's exports too: neither runs.
  ASSERT_EQ(Spusti("--save --profile B --currency -").kod, 0);
  EXPECT_EQ(Spusti("--settings --profile B").vystup.find("Mena účtu"), std::string::npos);
  EXPECT_NE(Spusti("--profiles").vystup.find("Upozornenie: Profily „B“ a „Hlavný“"),
            std::string::npos);
}

// --save refuses what it cannot mean: a profile name that no profile has (a
// typo without the accents) makes nothing unless --new-profile says so, and
// the closest names come first; a folder that does not exist is not stored;
// a mapping file is stored, as an import stores it, and chosen.
TEST_F(CliNastaveniaTest, SaveRefusesWhatItCannotMean) {
  ASSERT_EQ(Spusti("--save " + Volby() + " --account 2612345678 --number 4").kod, 0);
  ASSERT_EQ(Spusti("--save --profile Klient --new-profile --account 1111111111").kod, 0);
  Beh beh = Spusti("--save --profile Hlavny --number 9");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("profil s názvom „Hlavny“ neexistuje; profily: „Hlavný“, „Klient“; "
                           "nový profil vytvorí voľba --new-profile\n"),
            std::string::npos)
      << beh.chyby;
  beh = Spusti("--profile Klinet");  // a run names the profiles too
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("profily: „Klient“, „Hlavný“\n"), std::string::npos) << beh.chyby;
  EXPECT_EQ(Spusti("--new-profile --account 1").kod, 2);

  beh = Spusti("--save --input '" + (priecinok_.cesta() / "nie je").string() + "'");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("vstupný priečinok neexistuje: "), std::string::npos) << beh.chyby;
  EXPECT_EQ(Spusti("--save --output '" + vstup_.string() + "'").kod, 2);
  const Nastavenia ulozene = NastaveniaSuboru(userDat_);
  EXPECT_EQ(ulozene.PriecinokVstup, vstup_.string());
  EXPECT_EQ(ulozene.PriecinokVystup, vystup_.string());
  EXPECT_EQ(ulozene.CisloVypisu, 4);
  beh = Spusti("--profiles");
  EXPECT_EQ(beh.vystup.find("Hlavny"), std::string::npos) << beh.vystup;

  const fs::path json = priecinok_.cesta() / "brana.json";
  test::ZapisSubor(json,
                   "{\"name\": \"Brána X\", \"extension\": \".txt\", \"encoding\": \"utf-8\",\n"
                   " \"separator\": \";\", \"header\": false, \"date_format\": \"dd.mm.yyyy\",\n"
                   " \"output\": \"abo\", \"columns\": {\"date\": 1, \"amount\": 2,\n"
                   " \"currency\": {\"fixed\": \"EUR\"}}}\n");
  for (int i = 0; i < 2; ++i) {  // stored once, chosen both times
    beh = Spusti("--save --profile Klient --mapping '" + json.string() + "'");
    EXPECT_EQ(beh.kod, 0) << beh.chyby;
    EXPECT_NE(beh.vystup.find("Formát: mapovanie Brána X\n"), std::string::npos) << beh.vystup;
  }
  EXPECT_EQ(Spusti("--save --format 0 --mapping '" + json.string() + "'").kod, 2);

  // --format takes the key of a built-in conversion and of a stored
  // mapping; a mapping that is not stored is refused, and nothing changes.
  auto formatKlienta = [&] {
    Databaza db(HesloDatabazy());
    const Vysledok<Profil> p = db.Pripoj(userDat_) ? NajdiProfil(db, "Klient") : Chyba{};
    return p ? p->Nastavenia.Format : std::string("<nedá sa načítať>");
  };
  const std::string kluc = formatKlienta();
  ASSERT_TRUE(IdMapovaniaKluca(kluc).has_value()) << kluc;
  EXPECT_EQ(Spusti("--save --profile Klient --format tatra_csv").kod, 0);
  EXPECT_EQ(formatKlienta(), "tatra_csv");
  beh = Spusti("--save --profile Klient --format mapping:999");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find("mapovanie mapping:999 (--format) nie je uložené v nastaveniach"),
            std::string::npos)
      << beh.chyby;
  EXPECT_EQ(formatKlienta(), "tatra_csv");
  beh = Spusti("--save --profile Klient --format " + kluc);
  EXPECT_EQ(beh.kod, 0) << beh.chyby;
  EXPECT_EQ(formatKlienta(), kluc);
  EXPECT_NE(beh.vystup.find("Formát: mapovanie Brána X\n"), std::string::npos) << beh.vystup;
}

// --all-profiles over one folder of mixed exports: every profile in turn
// under its heading, each export converted once, by the profile whose
// conversion takes it; a file refused by one profile and taken by another
// is no refusal.
TEST_F(CliNastaveniaTest, AllProfilesConvertAFolderOfMixedExportsOnce) {
  for (const char* v : {"txt", "trustpay", "csv"}) fs::create_directories(priecinok_.cesta() / v);
  auto profil = [&](const std::string& nazov, int format, const char* vystup) {
    return Spusti("--save " + nazov + " --input '" + vstup_.string() + "' --output '" +
                  (priecinok_.cesta() / vystup).string() + "' --format " + std::to_string(format) +
                  " --account 2612345678 --number " + std::to_string(10 * (format + 1)))
        .kod;
  };
  ASSERT_EQ(profil("", 0, "txt"), 0);  // the profile selected in the window
  ASSERT_EQ(profil("--profile 'B trustpay' --new-profile", 1, "trustpay"), 0);
  ASSERT_EQ(profil("--profile 'C tatra csv' --new-profile", 2, "csv"), 0);
  test::ZapisSubor(vstup_ / "a.txt", VypisTatraTxt("02.05.2024"));
  test::ZapisSubor(vstup_ / "t.csv", test::SuborTrustPay());
  test::ZapisSubor(vstup_ / "n.csv", test::SuborTatraCsv());

  const Beh beh = Spusti("--all-profiles");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  const std::size_t b = beh.vystup.find("Profil: B trustpay\n");
  const std::size_t c = beh.vystup.find("Profil: C tatra csv\n");
  const std::size_t h = beh.vystup.find("Profil: Hlavný\n");
  ASSERT_TRUE(b < c && c < h) << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 20: t.csv", b), std::string::npos);
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 30: n (20120330).gpc", c), std::string::npos)
      << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 10: a.txt", h), std::string::npos);
  EXPECT_EQ(beh.vystup.find("Súbory, ktoré neprijal žiadny profil"), std::string::npos);
  // Another profile takes what one refuses: no other conversion is
  // suggested, the profile is named.
  EXPECT_EQ(beh.vystup.find("vyzerá ako výpis"), std::string::npos) << beh.vystup;
  EXPECT_NE(beh.vystup.find("; je to výpis, ktorý berie profil „C tatra csv“ z toho istého "
                            "vstupného priečinka\n"),
            std::string::npos)
      << beh.vystup;
  EXPECT_TRUE(test::Subory(vstup_).empty());
  EXPECT_EQ(test::Subory(priecinok_.cesta() / "trustpay"),
            (std::vector<std::string>{"t.csv", "t.csv (20120331).clr"}));
  EXPECT_EQ(test::Subory(priecinok_.cesta() / "csv").size(), 2u);
  EXPECT_EQ(test::Subory(priecinok_.cesta() / "txt").size(), 2u);

  // An export no profile takes is refused, once, at the end.
  test::ZapisSubor(vstup_ / "zly.csv", "nie je to výpis\r\n");
  const Beh zly = Spusti("--all-profiles");
  EXPECT_EQ(zly.kod, 3);
  EXPECT_NE(zly.vystup.find("Súbory, ktoré neprijal žiadny profil: zly.csv\n"), std::string::npos)
      << zly.vystup;

  // Of many, the first ones are named and the rest counted.
  for (int i = 0; i < 101; ++i)
    test::ZapisSubor(vstup_ / ("zly" + std::to_string(1000 + i) + ".csv"), "nie je to výpis\r\n");
  const Beh mnoho = Spusti("--all-profiles");
  EXPECT_EQ(mnoho.kod, 3);
  const std::size_t riadok = mnoho.vystup.find("Súbory, ktoré neprijal žiadny profil: ");
  ASSERT_NE(riadok, std::string::npos) << mnoho.vystup;
  const std::size_t zaciatok = mnoho.vystup.find(": ", riadok) + 2;
  const std::string nazvy =
      mnoho.vystup.substr(zaciatok, mnoho.vystup.find('\n', riadok) - zaciatok);
  EXPECT_EQ(std::count(nazvy.begin(), nazvy.end(), ','), 99) << nazvy;
  EXPECT_TRUE(nazvy.ends_with(", zly1098.csv")) << nazvy;
  EXPECT_NE(
      mnoho.vystup.find("\nĎalšie súbory, ktoré neprijal žiadny profil, sa nevypisujú (2).\n"),
      std::string::npos)
      << mnoho.vystup;
}

// A profile that converts by a stored mapping runs by it, through --profile
// and --all-profiles, and --profiles names it; a stored mapping that no
// longer reads keeps the profile from running, with the reason.
TEST_F(CliNastaveniaTest, ProfileConvertsByItsStoredMapping) {
  ASSERT_EQ(
      Spusti("--save --profile Brána --new-profile " + Volby() + " --account 2612345678 --number 4")
          .kod,
      0);
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(userDat_));
    const auto m = PridajMapovanie(
        db, R"({"name": "Brána X", "extension": ".txt", "encoding": "utf-8", "separator": ";",
        "header": false, "date_format": "dd.mm.yyyy", "output": "clr", "bank_code": "8360",
        "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}, "text": 3}})");
    ASSERT_TRUE(m.ok()) << m.dovod();
    ASSERT_TRUE(UlozMapovanieProfilu(db, NajdiProfil(db, "Brána")->Id, *m).ok());
  }
  test::ZapisSubor(vstup_ / "p.txt", "01.02.2024;-5,00;Poplatok\n");
  Beh beh = Spusti("--profile Brána");
  EXPECT_EQ(beh.kod, 0) << beh.vystup << beh.chyby;
  EXPECT_NE(beh.vystup.find("Formát: mapovanie Brána X\nČíslo účtu: 2612345678/8360\n"),
            std::string::npos)
      << beh.vystup;
  EXPECT_NE(beh.vystup.find("Vygenerovaný výpis č. 4: p.txt (20240201).clr"), std::string::npos)
      << beh.vystup;
  EXPECT_NE(Spusti("--profiles").vystup.find("  Formát: mapovanie Brána X\n"), std::string::npos);

  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(userDat_));
    ASSERT_TRUE(db.Vykonaj("UPDATE Mapovania SET Json = '{\"name\": \"Brána X\"}';"));
  }
  const std::string dovod = "Mapovanie „Brána X“ nie je platné (chýba kľúč „extension“).";
  test::ZapisSubor(vstup_ / "q.txt", "02.02.2024;-5,00;Poplatok\n");
  beh = Spusti("--profile Brána");
  EXPECT_EQ(beh.kod, 2);
  EXPECT_NE(beh.chyby.find(dovod), std::string::npos) << beh.chyby;
  beh = Spusti("--all-profiles");
  EXPECT_NE(beh.vystup.find("Profil: Brána\n" + dovod + "\nProfil sa preskočil.\n"),
            std::string::npos)
      << beh.vystup;
  EXPECT_NE(Spusti("--profiles").vystup.find("  Formát: mapovanie\n  " + dovod + "\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(vstup_ / "q.txt"));
}

}  // namespace
}  // namespace mirvano
