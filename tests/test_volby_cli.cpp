// The command line of mirvano-cli as its parser reads it: both ways of giving
// a value, and every kind of bad command line with the message it gets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/volby_cli.h"

namespace mirvano {
namespace {

// The words of a command line (blanks separate them), read as mirvano-cli
// reads its own.
Vysledok<VolbyCli> Citaj(const std::string& riadok) {
  std::vector<std::string> slova = {"mirvano-cli"};
  std::istringstream vstup(riadok);
  for (std::string slovo; vstup >> slovo;) slova.push_back(slovo);
  std::vector<const char*> argv;
  for (const std::string& slovo : slova) argv.push_back(slovo.c_str());
  return NacitajVolbyCli(static_cast<int>(argv.size()), argv.data());
}

TEST(VolbyCli, ValuesAfterABlankOrAnEqualsSignAndSwitches) {
  for (const char* riadok :
       {"--input /v --output /w --format 2 --account 0012 --number 7 --periodicity 1 --again "
        "--dry-run",
        "--input=/v --output=/w --format=2 --account=0012 --number=7 --periodicity=1 --dry-run "
        "--again"}) {
    SCOPED_TRACE(riadok);
    const Vysledok<VolbyCli> v = Citaj(riadok);
    ASSERT_TRUE(v) << v.dovod();
    EXPECT_EQ(v->Vstup, "/v");
    EXPECT_EQ(v->Vystup, "/w");
    EXPECT_EQ(v->Format, "tatra_csv");
    EXPECT_EQ(v->Ucet, "0012");
    EXPECT_EQ(v->Cislo, 7);
    EXPECT_EQ(v->Periodicita, 1);
    EXPECT_TRUE(v->Znova);
    EXPECT_TRUE(v->Skuska);
    EXPECT_FALSE(v->Uloz || v->Nastavenia || v->Historia || v->Verzia || v->Pomoc);
  }
  // Nothing given: everything from the stored settings.
  const Vysledok<VolbyCli> prazdny = Citaj("");
  ASSERT_TRUE(prazdny);
  EXPECT_FALSE(prazdny->Vstup || prazdny->Cislo || prazdny->Znova);
  // A value may look like an option's name or hold an equals sign.
  const Vysledok<VolbyCli> zvlastne = Citaj("--input=a=b --output -");
  ASSERT_TRUE(zvlastne) << zvlastne.dovod();
  EXPECT_EQ(zvlastne->Vstup, "a=b");
  EXPECT_EQ(zvlastne->Vystup, "-");
  // Given twice, the last value counts, as scripts that add to a command line
  // expect.
  const Vysledok<VolbyCli> dvakrat = Citaj("--format 0 --input /v --format=2");
  ASSERT_TRUE(dvakrat) << dvakrat.dovod();
  EXPECT_EQ(dvakrat->Format, "tatra_csv");
}

// --format takes the key of a conversion, and the numbers of earlier
// versions as the keys they named.
TEST(VolbyCli, FormatTakesTheKey) {
  for (const auto& [volba, kluc] :
       {std::pair{"0", "tatra_txt"}, std::pair{"1", "trustpay"}, std::pair{"2", "tatra_csv"},
        std::pair{"tatra_txt", "tatra_txt"}, std::pair{"tatra_csv", "tatra_csv"},
        std::pair{"mapping:12", "mapping:12"}}) {
    const Vysledok<VolbyCli> v = Citaj(std::string("--format ") + volba);
    ASSERT_TRUE(v) << v.dovod();
    EXPECT_EQ(v->Format, kluc) << volba;
  }
  for (const char* zla : {"3", "-1", "Tatra_txt", "mapping", "mapping:x", "tatra-txt"}) {
    const Vysledok<VolbyCli> v = Citaj(std::string("--format=") + zla);
    ASSERT_FALSE(v) << zla;
    EXPECT_EQ(v.dovod().rfind(std::string("neznáma konverzia (--format): ") + zla + "; ", 0), 0u)
        << v.dovod();
  }
}

TEST(VolbyCli, CommandsThatDoOneThing) {
  struct Pripad {
    const char* riadok;
    bool VolbyCli::*prikaz;
  };
  for (const auto& [riadok, prikaz] :
       {Pripad{"--help", &VolbyCli::Pomoc}, Pripad{"-h", &VolbyCli::Pomoc},
        // Help wins over anything wrong beside it.
        Pripad{"--nieco --help", &VolbyCli::Pomoc}, Pripad{"--version", &VolbyCli::Verzia},
        Pripad{"--history", &VolbyCli::Historia}, Pripad{"--settings", &VolbyCli::Nastavenia},
        Pripad{"--save --number 591 --account 1111111111", &VolbyCli::Uloz}}) {
    SCOPED_TRACE(riadok);
    const Vysledok<VolbyCli> v = Citaj(riadok);
    ASSERT_TRUE(v) << v.dovod();
    EXPECT_TRUE((*v).*prikaz);
  }
  const Vysledok<VolbyCli> uloz = Citaj("--save --number 591");
  ASSERT_TRUE(uloz);
  EXPECT_EQ(uloz->Cislo, 591);
  const Vysledok<VolbyCli> historia =
      Citaj("--history --profile Klient --from 1.3.2024 --to=29.02.2028");
  ASSERT_TRUE(historia) << historia.dovod();
  EXPECT_EQ(historia->Profil, "Klient");
  EXPECT_EQ(historia->Od, 20240301);
  EXPECT_EQ(historia->Do, 20280229);
}

TEST(VolbyCli, BadCommandLinesSayWhatIsWrong) {
  struct Pripad {
    const char* riadok;
    const char* sprava;
  };
  for (const auto& [riadok, sprava] : {
           Pripad{"--nieco 1", "neznáma voľba --nieco"},
           Pripad{"--nieco=1", "neznáma voľba --nieco"},
           Pripad{"--Input /v", "neznáma voľba --Input"},
           Pripad{"-x", "neznáma voľba -x"},
           Pripad{"/cesta",
                  "nadbytočný argument /cesta (hodnota sa píše za svoju voľbu, "
                  "napríklad --input PRIEČINOK)"},
           Pripad{"--input /v /w",
                  "nadbytočný argument /w (hodnota sa píše za svoju voľbu, "
                  "napríklad --input PRIEČINOK)"},
           Pripad{"-- --input",
                  "nadbytočný argument --input (hodnota sa píše za svoju voľbu, "
                  "napríklad --input PRIEČINOK)"},
           Pripad{"--input", "voľba --input potrebuje hodnotu"},
           Pripad{"--input --again", "voľba --input potrebuje hodnotu"},
           Pripad{"--number=", "voľba --number potrebuje hodnotu"},
           Pripad{"--input /v --input", "voľba --input potrebuje hodnotu"},
           Pripad{"--again=1", "voľba --again nemá hodnotu"},
           Pripad{"--number 0", "číslo výpisu musí byť od 1 do 999: 0"},
           Pripad{"--number 1000", "číslo výpisu musí byť od 1 do 999: 1000"},
           Pripad{"--number -5", "číslo výpisu musí byť od 1 do 999: -5"},
           Pripad{"--format 3",
                  "neznáma konverzia (--format): 3; konverzie sú tatra_txt, trustpay, "
                  "tatra_csv, camt053, mt940, mapping:ČÍSLO uloženého mapovania a čísla 0, 1, "
                  "2 starších verzií"},
           Pripad{"--periodicity 2", "periodicita musí byť 0 alebo 1: 2"},
           Pripad{"--account 12a",
                  "číslo účtu nie je platné (--account): „12a“ nie je číslo účtu v tvare "
                  "[predčíslie-]číslo ani slovenský či český IBAN"},
           Pripad{"--account 12345678901",
                  "číslo účtu nie je platné (--account): „12345678901“ má viac ako 10 číslic "
                  "(predčíslie sa od čísla účtu oddeľuje pomlčkou)"},
           Pripad{"--account 1234567-1",
                  "číslo účtu nie je platné (--account): „1234567-1“: "
                  "predčíslie má viac ako 6 číslic"},
           Pripad{"--save --settings", "voľby --save a --settings sa nedajú použiť spolu"},
           Pripad{"--save --dry-run", "voľby --save a --dry-run sa nedajú použiť spolu"},
           Pripad{"--save --again", "voľby --save a --again sa nedajú použiť spolu"},
           Pripad{"--settings --history", "voľby --settings a --history sa nedajú použiť spolu"},
           Pripad{"--from 1.5.2024", "voľba --from ide len s voľbou --history"},
           Pripad{"--history --to 31.02.2024",
                  "dátum voľby --to musí byť deň v tvare DD.MM.RRRR: 31.02.2024"},
           Pripad{"--history --from 2024-05-01",
                  "dátum voľby --from musí byť deň v tvare DD.MM.RRRR: 2024-05-01"},
           Pripad{"--history --from 02.05.2024 --to 01.05.2024",
                  "dátum voľby --from je po dátume voľby --to"},
           Pripad{"--settings --number 5",
                  "voľba --settings len vypíše uložené nastavenia; zmení ich voľba --save"},
       }) {
    SCOPED_TRACE(riadok);
    const Vysledok<VolbyCli> v = Citaj(riadok);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.dovod(), sprava);
  }
}

TEST(VolbyCli, HelpNamesEveryOption) {
  for (const char* volba :
       {"--input", "--output", "--format", "--account", "--number", "--periodicity", "--again",
        "--dry-run", "--save", "--settings", "--history", "--from", "--to", "--version", "--help"})
    EXPECT_NE(kPomocCli.find(volba), std::string_view::npos) << volba;
}

}  // namespace
}  // namespace mirvano
