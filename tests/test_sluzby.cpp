// The service layer that both hosts share, on real encrypted settings files
// and real folders: the summary of the run tab and of the console, the
// checks of profiles, the runs of one and of every profile, and the start
// of a host under the program folder's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/subory.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "pomocnik.h"
#include "pomocnik_nastavenia.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "settings/zaloha.h"
#include "sluzby/beh_profilov.h"
#include "sluzby/kontrola_profilov.h"
#include "sluzby/start.h"
#include "sluzby/suhrn.h"

namespace mirvano {
namespace {

using Riadky = std::vector<std::string>;

// A mapping of .txt exports into .clr statements of bank 8360; with
// `ucet`, one that reads the own account each row states.
std::string JsonMapovania(const std::string& nazov, bool ucet = false) {
  return "{\"name\": \"" + nazov +
         "\", \"extension\": \".txt\", \"encoding\": \"utf-8\", \"separator\": \";\", "
         "\"header\": false, \"date_format\": \"dd.mm.yyyy\", \"output\": \"clr\", "
         "\"bank_code\": \"8360\", \"columns\": {\"date\": 1, \"amount\": 2, "
         "\"currency\": {\"fixed\": \"EUR\"}, \"text\": 3" +
         std::string(ucet ? ", \"own_account\": 4" : "") + "}}";
}

// A program folder with user.dat made from the template, its one profile
// "Hlavný" selected, and an input and an output folder.
class SluzbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(cesty_.CestaDatabaza.parent_path());
    fs::copy_file(test::Sablona(), cesty_.CestaSablona);
    fs::copy_file(test::Info(), cesty_.CestaInfo);
    fs::copy_file(test::Sablona(), cesty_.CestaDatabaza);
    fs::create_directories(Vstup());
    fs::create_directories(Vystup());
    ASSERT_TRUE(db_.Pripoj(cesty_.CestaDatabaza));
    hlavny_ = *VybranyProfil(db_);
  }

  std::string Vstup() const { return (tmp_ / "vstup").string(); }
  std::string Vystup() const { return (tmp_ / "vystup").string(); }

  // Settings with which nothing is missing.
  Nastavenia VPoriadku() const {
    return Nastavenia{Vstup(), Vystup(), "tatra_txt", "2612345678", 12, 0};
  }
  // The profile as the store holds it.
  Profil Ulozeny(std::int64_t id) {
    const Vysledok<std::vector<Profil>> profily = NacitajProfily(db_);
    if (profily)
      for (const Profil& p : *profily)
        if (p.Id == id) return p;
    ADD_FAILURE() << "no profile " << id;
    return {};
  }
  std::int64_t Pridaj(const std::string& nazov, const Nastavenia& n) {
    const Vysledok<std::int64_t> id = PridajProfil(db_, nazov, n);
    EXPECT_TRUE(id.ok()) << id.dovod();
    return id ? *id : 0;
  }
  std::string KlucMapovania(const std::string& json) {
    const Vysledok<std::int64_t> id = PridajMapovanie(db_, json);
    EXPECT_TRUE(id.ok()) << id.dovod();
    return mirvano::KlucMapovania(id ? *id : 0);
  }

  test::DocasnyPriecinok tmp_;
  CestyAplikacie cesty_ = CestyAplikacie::Z(tmp_ / "program");
  Databaza db_{HesloDatabazy()};
  std::int64_t hlavny_ = 0;
};

// --- The summary of the run tab ---------------------------------------------

const std::string kVstupChyba =
    "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.";
const std::string kVystupChyba =
    "Nebol zadaný existujúci priečinok pre výstupné súbory z konverzie výpisov.";
const std::string kRovnaky =
    "Priečinok pre výstupné súbory z konverzie výpisov sa musí odlišovať od priečinka so "
    "vstupnými súbormi.";
const std::string kFormat0 =
    "Formát: Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr";
const std::string kZmenit = "Uvedené parametre môžete zmeniť na záložke Nastavenie.";
const std::string kStart = "Operáciu spustíte kliknutím na tlačidlo Štart!";

// The settings of the editors, each with the lines it gives: every setting
// named, or in its place why it does not let a run start.
TEST_F(SluzbyTest, SummaryNamesEverySettingOrWhatIsWrongWithIt) {
  // Folder texts: "$IN" and "$OUT" existing folders, "$NIE" one that is not.
  const struct {
    const char* nazov;
    std::string vstup, vystup, format, ucet;
    Riadky riadky;
    bool start;
  } pripady[] = {
      {"all in order",
       "$IN",
       "$OUT",
       "tatra_txt",
       "2612345678",
       {"Vstupný priečinok: $IN", "Výstupný priečinok: $OUT", kFormat0,
        "Číslo účtu: 2612345678/1100"},
       true},
      {"input missing, no account",
       "$NIE",
       "$OUT",
       "tatra_txt",
       "",
       {kVstupChyba, "Zadaný priečinok „$NIE“ neexistuje.", "Výstupný priečinok: $OUT", kFormat0,
        "Nebolo zadané číslo bankového účtu spracovávaných výpisov."},
       false},
      {"output equal to input",
       "$IN",
       "$IN",
       "tatra_txt",
       "2612345678",
       {"Vstupný priečinok: $IN", kRovnaky, kFormat0, "Číslo účtu: 2612345678/1100"},
       false},
      {"output missing and equal to input",
       "$NIE",
       "$NIE",
       "tatra_txt",
       "2612345678",
       {kVstupChyba, "Zadaný priečinok „$NIE“ neexistuje.", kVystupChyba,
        "Zadaný priečinok „$NIE“ neexistuje.", kFormat0, "Číslo účtu: 2612345678/1100"},
       false},
      // The folders are compared as folders, however the texts spell them.
      {"output is input with a trailing separator",
       "$IN",
       "$IN/",
       "tatra_txt",
       "2612345678",
       {"Vstupný priečinok: $IN", kRovnaky, kFormat0, "Číslo účtu: 2612345678/1100"},
       false},
      {"output is input through ..",
       "$IN",
       "$OUT/../vstup",
       "tatra_txt",
       "2612345678",
       {"Vstupný priečinok: $IN", kRovnaky, kFormat0, "Číslo účtu: 2612345678/1100"},
       false},
      {"no input folder typed",
       "",
       "$OUT",
       "tatra_txt",
       "2612345678",
       {kVstupChyba, "Výstupný priečinok: $OUT", kFormat0, "Číslo účtu: 2612345678/1100"},
       false},
      // A stored account that breaks the rule (an older file, one edited by
      // hand) is named with the reason, and nothing runs on it.
      {"stored account is a wrong IBAN",
       "$IN",
       "$OUT",
       "tatra_txt",
       "SK31 1100 0000 0026 2598 7654",
       {"Vstupný priečinok: $IN", "Výstupný priečinok: $OUT", kFormat0,
        "Číslo bankového účtu spracovávaných výpisov nie je platné: „SK3111000000002625987654“ "
        "nie je platný IBAN (nesedí kontrolný súčet alebo dĺžka)."},
       false},
      {"stored account with a prefix for .clr",
       "$IN",
       "$OUT",
       "tatra_txt",
       "123-4567890217",
       {"Vstupný priečinok: $IN", "Výstupný priečinok: $OUT", kFormat0,
        "Číslo bankového účtu spracovávaných výpisov nie je platné: „123-4567890217“ má "
        "predčíslie, ale konverzia do formátu .clr zapisuje len 10-miestne číslo účtu bez "
        "predčíslia."},
       false},
      // A conversion that the list does not hold is named, and nothing runs.
      {"no format selected",
       "$IN",
       "$OUT",
       "",
       "2612345678",
       {"Vstupný priečinok: $IN", "Výstupný priečinok: $OUT",
        "Formát: ", "Nie je zvolená konverzia (formát).", "Číslo účtu: 2612345678/9952"},
       false},
      {"a key of no conversion",
       "$IN",
       "$OUT",
       "7",
       "2612345678",
       {"Vstupný priečinok: $IN", "Výstupný priečinok: $OUT",
        "Formát: ", "Nie je zvolená konverzia (formát): program nepozná konverziu „7“.",
        "Číslo účtu: 2612345678/9952"},
       false},
  };
  auto dosad = [&](std::string text) {
    for (const auto& [znacka, cesta] :
         {std::pair{std::string("$IN"), Vstup()}, std::pair{std::string("$OUT"), Vystup()},
          std::pair{std::string("$NIE"), (tmp_ / "nie je").string()}})
      for (std::size_t i; (i = text.find(znacka)) != std::string::npos;)
        text.replace(i, znacka.size(), cesta);
    return text;
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.nazov);
    Profil profil{hlavny_, "Hlavný", VPoriadku()};
    profil.Nastavenia.PriecinokVstup = dosad(p.vstup);
    profil.Nastavenia.PriecinokVystup = dosad(p.vystup);
    profil.Nastavenia.Format = p.format;
    profil.Nastavenia.CisloUctu = p.ucet;
    const SuhrnNastaveni suhrn = SuhrnBehu(db_, profil);
    Riadky ocakavane{"Profil: Hlavný"};
    for (const std::string& r : p.riadky) ocakavane.push_back(dosad(r));
    ocakavane.insert(ocakavane.end(),
                     {"Periodicita výpisov: podľa vstupu", "Číslo ďalšieho výpisu: 12", kZmenit});
    if (p.start) ocakavane.push_back(kStart);
    EXPECT_EQ(suhrn.Riadky, ocakavane);
    EXPECT_EQ(suhrn.Start, p.start);
    EXPECT_EQ(suhrn.Skuska, p.start);
  }
}

// The currency, the periodicity and the number as the editors hold them; a
// currency that is no code is named with the reason.
TEST_F(SluzbyTest, SummaryNamesTheCurrencyWhenOneIsSet) {
  Profil profil{hlavny_, "Hlavný", VPoriadku()};
  profil.Nastavenia.Mena = "USD";
  profil.Nastavenia.Periodicita = 1;
  profil.Nastavenia.CisloVypisu = 57;
  Riadky riadky = SuhrnBehu(db_, profil).Riadky;
  EXPECT_EQ(
      Riadky(riadky.begin() + 5, riadky.begin() + 8),
      (Riadky{"Mena účtu: USD", "Periodicita výpisov: denné výpisy", "Číslo ďalšieho výpisu: 57"}));
  profil.Nastavenia.Mena = "US";
  const SuhrnNastaveni suhrn = SuhrnBehu(db_, profil);
  EXPECT_EQ(suhrn.Riadky[5],
            "Mena účtu „US“ nie je kód meny z troch veľkých písmen (napríklad EUR).");
  EXPECT_FALSE(suhrn.Start);
  // An unknown periodicity is only reported.
  profil.Nastavenia.Mena = "";
  profil.Nastavenia.Periodicita = 5;
  EXPECT_TRUE(SuhrnBehu(db_, profil).Start);
  EXPECT_EQ(SuhrnBehu(db_, profil).Riadky[5], "Periodicita výpisov: ");
}

// A profile that converts by a stored mapping names it with its bank code;
// one whose mapping no longer reads, or was removed, says why and runs
// nothing, not even a trial.
TEST_F(SluzbyTest, SummaryNamesTheMappingOrWhyItCannotBeUsed) {
  Profil profil{hlavny_, "Hlavný", VPoriadku()};
  profil.Nastavenia.Format = KlucMapovania(JsonMapovania("Brána X"));
  SuhrnNastaveni suhrn = SuhrnBehu(db_, profil);
  EXPECT_EQ(Riadky(suhrn.Riadky.begin() + 3, suhrn.Riadky.begin() + 5),
            (Riadky{"Formát: mapovanie Brána X", "Číslo účtu: 2612345678/8360"}));
  EXPECT_TRUE(suhrn.Start);
  EXPECT_EQ(KodBankyNastaveni(db_, profil.Nastavenia), "8360");

  ASSERT_TRUE(db_.Vykonaj("UPDATE Mapovania SET Json = '{\"name\": \"Brána X\"}';"));
  suhrn = SuhrnBehu(db_, profil);
  EXPECT_EQ(
      Riadky(suhrn.Riadky.begin() + 3, suhrn.Riadky.begin() + 6),
      (Riadky{"Formát: Brána X", "Mapovanie „Brána X“ nie je platné (chýba kľúč „extension“).",
              "Číslo účtu: 2612345678/"}));
  EXPECT_FALSE(suhrn.Start);
  EXPECT_FALSE(suhrn.Skuska);
  EXPECT_EQ(std::count(suhrn.Riadky.begin(), suhrn.Riadky.end(), kStart), 0);

  profil.Nastavenia.Format = mirvano::KlucMapovania(999);
  suhrn = SuhrnBehu(db_, profil);
  EXPECT_EQ(Riadky(suhrn.Riadky.begin() + 3, suhrn.Riadky.begin() + 6),
            (Riadky{"Formát: ", "Mapovanie, ktoré profil používa ako konverziu, už neexistuje.",
                    "Číslo účtu: 2612345678/9952"}));
  EXPECT_FALSE(suhrn.Skuska);
}

// Why a profile may not run, in the run tab's words, one line each: among
// them the periodicity, which the summary only reports.
TEST_F(SluzbyTest, WhyAProfileMayNotRun) {
  Nastavenia n = VPoriadku();
  EXPECT_EQ(ChybyProfilu(db_, n), Riadky{});
  n.PriecinokVystup = n.PriecinokVstup;
  n.CisloUctu = "";
  n.Periodicita = 5;
  n.Mena = "eur";
  EXPECT_EQ(ChybyProfilu(db_, n),
            (Riadky{kRovnaky, "Nebolo zadané číslo bankového účtu spracovávaných výpisov.",
                    "Nie je zvolená periodicita výpisov.",
                    "Mena účtu „eur“ nie je kód meny z troch veľkých písmen (napríklad EUR)."}));
}

// An unconfirmed number holds back Štart and "Spustiť všetky", not a trial.
TEST_F(SluzbyTest, UnconfirmedNumberHoldsBackTheRunButNotTheTrial) {
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, VPoriadku()));
  ASSERT_TRUE(ZrusPotvrdenieCisel(db_));
  const SuhrnNastaveni suhrn = SuhrnBehu(db_, Ulozeny(hlavny_));
  EXPECT_EQ(suhrn.Riadky.at(7), kNepotvrdeneCislo);
  EXPECT_EQ(suhrn.Riadky.at(8), kZmenit);
  EXPECT_FALSE(suhrn.Start);
  EXPECT_TRUE(suhrn.Skuska);
  EXPECT_FALSE(suhrn.Vsetky);
  EXPECT_EQ(ChybyProfilu(db_, Ulozeny(hlavny_), true), Riadky{});
  EXPECT_EQ(ChybyProfilu(db_, Ulozeny(hlavny_), false), Riadky{std::string(kNepotvrdeneCislo)});

  ASSERT_TRUE(PotvrdCislo(db_, hlavny_, 12));
  EXPECT_TRUE(SuhrnBehu(db_, Ulozeny(hlavny_)).Start);
  EXPECT_TRUE(SuhrnBehu(db_, Ulozeny(hlavny_)).Vsetky);
}

// Two profiles of one conversion on one input folder: both summaries say
// so and neither may run, though a trial may; a third profile of its own
// folder lets "Spustiť všetky" run. Two profiles that would move one
// account's exports into one folder are warned of at the end.
TEST_F(SluzbyTest, SummaryTellsOfProfilesThatGetInEachOthersWay) {
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, VPoriadku()));
  Nastavenia druhy = VPoriadku();
  druhy.PriecinokVstup += "/";  // the same folder by another spelling
  druhy.CisloUctu = "1111111111";
  const std::int64_t idDruheho = Pridaj("Druhý", druhy);
  const std::string spolocny = PopisSpolocnehoVstupu({"Druhý", "Hlavný"});
  for (const std::int64_t id : {hlavny_, idDruheho}) {
    const SuhrnNastaveni suhrn = SuhrnBehu(db_, Ulozeny(id));
    EXPECT_EQ(suhrn.Riadky.back(), spolocny);
    EXPECT_FALSE(suhrn.Start);
    EXPECT_TRUE(suhrn.Skuska);
    EXPECT_FALSE(suhrn.Vsetky);
  }

  fs::create_directories(tmp_ / "iny");
  Nastavenia treti = VPoriadku();
  treti.PriecinokVstup = (tmp_ / "iny").string();
  const std::int64_t idTretieho = Pridaj("Tretí", treti);
  const std::string vystup =
      "Upozornenie: profily „Hlavný“ a „Tretí“ by presúvali výpisy účtu 2612345678 do toho "
      "istého výstupného priečinka.";
  SuhrnNastaveni suhrn = SuhrnBehu(db_, Ulozeny(hlavny_));
  EXPECT_TRUE(suhrn.Vsetky);
  EXPECT_EQ(suhrn.Riadky.back(), vystup);
  suhrn = SuhrnBehu(db_, Ulozeny(idTretieho));
  EXPECT_TRUE(suhrn.Start);
  // The pair of the other two is told in its summary too.
  EXPECT_EQ(Riadky(suhrn.Riadky.end() - 4, suhrn.Riadky.end()),
            (Riadky{kZmenit, spolocny, kStart, vystup}));
  EXPECT_EQ(UpozorneniaProfilov(db_, *NacitajProfily(db_)),
            (Riadky{"Upozornenie: " + spolocny, vystup}));
}

// What sets two profiles of one input folder apart, and what does not.
TEST_F(SluzbyTest, ProfilesOfOneInputFolderAreAPairUnlessSomethingSetsThemApart) {
  const std::string ucty = KlucMapovania(JsonMapovania("Účty", true));
  const std::string bezUctu = KlucMapovania(JsonMapovania("Bez účtu"));
  const struct {
    const char* nazov;
    std::string formatA, menaA, formatB, menaB, vstupB;
    bool dvojica;
  } pripady[] = {
      {"one built-in conversion", "tatra_txt", "", "tatra_txt", "", "$IN", true},
      {"two built-in conversions", "tatra_txt", "", "trustpay", "", "$IN", false},
      {"one mapping", bezUctu, "", bezUctu, "", "$IN", true},
      {"a mapping that reads the account", ucty, "", ucty, "", "$IN", false},
      {"two currencies", "tatra_txt", "EUR", "tatra_txt", "USD", "$IN", false},
      {"a currency and any", "tatra_txt", "EUR", "tatra_txt", "", "$IN", true},
      {"no conversion", "", "", "", "", "$IN", false},
      {"no input folder", "tatra_txt", "", "tatra_txt", "", "", false},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.nazov);
    Nastavenia a = VPoriadku(), b = VPoriadku();
    a.Format = p.formatA;
    a.Mena = p.menaA;
    b.Format = p.formatB;
    b.Mena = p.menaB;
    b.PriecinokVstup = p.vstupB.empty() ? "" : Vstup();
    const std::vector<Profil> profily = {{1, "A", a}, {2, "B", b}};
    EXPECT_EQ(SpolocneVstupy(db_, profily).size(), p.dvojica ? 1u : 0u);
  }
  // Output folders: one account into one folder, however spelled.
  Nastavenia a = VPoriadku(), b = VPoriadku();
  b.PriecinokVystup = Vystup() + "/";
  EXPECT_EQ(SpolocneVystupy({{1, "A", a}, {2, "B", b}}).size(), 1u);
  b.CisloUctu = "1111111111";
  EXPECT_TRUE(SpolocneVystupy({{1, "A", a}, {2, "B", b}}).empty());
  a.CisloUctu = b.CisloUctu = "";
  EXPECT_TRUE(SpolocneVystupy({{1, "A", a}, {2, "B", b}}).empty());
}

// --- What the console prints of stored settings -----------------------------

TEST_F(SluzbyTest, StoredSettingsAreTheLinesOfARunWithTheNextNumber) {
  Nastavenia n = VPoriadku();
  n.Mena = "EUR";
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, n));
  UlozeneNastavenia ulozene = UlozeneNastaveniaProfilu(db_, Ulozeny(hlavny_));
  EXPECT_EQ(ulozene.Riadky,
            (Riadky{"Vstupný priečinok: " + Vstup(), "Výstupný priečinok: " + Vystup(), kFormat0,
                    "Číslo účtu: 2612345678/1100", "Mena účtu: EUR",
                    "Periodicita výpisov: podľa vstupu", "Číslo ďalšieho výpisu: 12"}));
  EXPECT_FALSE(ulozene.Nepotvrdene);

  // A mapping that no longer reads: why, right after the conversion.
  n.Format = KlucMapovania(JsonMapovania("Brána X"));
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, n));
  ASSERT_TRUE(db_.Vykonaj("UPDATE Mapovania SET Json = '{\"name\": \"Brána X\"}';"));
  ASSERT_TRUE(ZrusPotvrdenieCisel(db_));
  ulozene = UlozeneNastaveniaProfilu(db_, Ulozeny(hlavny_));
  EXPECT_EQ(
      Riadky(ulozene.Riadky.begin() + 2, ulozene.Riadky.begin() + 4),
      (Riadky{"Formát: mapovanie", "Mapovanie „Brána X“ nie je platné (chýba kľúč „extension“)."}));
  EXPECT_TRUE(ulozene.Nepotvrdene);
}

// --- Profiles -----------------------------------------------------------------

TEST_F(SluzbyTest, ANewProfileTakesTheConversionAndPeriodicityOfTheOneShown) {
  Nastavenia vzor = VPoriadku();
  vzor.Format = "tatra_csv";
  vzor.Periodicita = 1;
  vzor.Mena = "EUR";
  EXPECT_EQ(NastaveniaNovehoProfilu(vzor), (Nastavenia{"", "", "tatra_csv", "", 1, 1}));
}

TEST_F(SluzbyTest, AMistypedNameNamesTheClosestProfilesFirst) {
  const std::vector<Profil> profily = {{1, "Hlavný", {}}, {2, "Klient", {}}, {3, "Štvrtý", {}}};
  EXPECT_EQ(NazvyPodlaPodobnosti(profily, "Klinet"), (Riadky{"Klient", "Hlavný", "Štvrtý"}));
  EXPECT_EQ(NazvyPodlaPodobnosti(profily, "STVRTY"), (Riadky{"Štvrtý", "Hlavný", "Klient"}));
}

// The run of a profile's settings: its number kept within 1 to 999, the
// bank code of its conversion, and a mapping file of its own in place of
// its conversion.
TEST_F(SluzbyTest, RunOfAProfilesSettings) {
  NastaveniaBehu volby;
  volby.Znova = true;
  volby.Skuska = true;
  Nastavenia n = VPoriadku();
  for (const auto& [cislo, beh] : {std::pair{0, 1}, std::pair{1000, 999}, std::pair{57, 57}}) {
    n.CisloVypisu = cislo;
    EXPECT_EQ(NastaveniaBehuProfilu(n, volby).CisloVypisu, beh);
  }
  const NastaveniaBehu beh = NastaveniaBehuProfilu(n, volby);
  EXPECT_EQ(beh.KodBanky, "1100");
  EXPECT_EQ(beh.Format, "tatra_txt");
  EXPECT_TRUE(beh.Znova && beh.Skuska);
  n.Format = "7";
  EXPECT_EQ(NastaveniaBehuProfilu(n, volby).KodBanky, "");

  const auto mapovanie = std::make_shared<Mapovanie>(*NacitajMapovanie(JsonMapovania("Súbor")));
  n.Format = "tatra_txt";
  const NastaveniaBehu sMapovanim = NastaveniaBehuProfilu(n, volby, mapovanie);
  EXPECT_EQ(sMapovanim.Format, kKlucMapovania);
  EXPECT_EQ(sMapovanim.KodBanky, "8360");
  EXPECT_EQ(sMapovanim.Mapovanie, mapovanie);

  // The stored mapping of the profile, or the line of why it cannot be used.
  n.Format = mirvano::KlucMapovania(999);
  EXPECT_EQ(NastaveniaBehuProfilu(db_, n, volby).dovod(),
            "Mapovanie, ktoré profil používa ako konverziu, už neexistuje.");
}

TEST_F(SluzbyTest, OtherProfilesOfTheInputFolderAreNamedWithTheirConversions) {
  Nastavenia a = VPoriadku(), b = VPoriadku(), c = VPoriadku(), d = VPoriadku();
  b.PriecinokVstup += "/";
  b.Format = "trustpay";
  b.Mena = "USD";
  c.PriecinokVstup = (tmp_ / "iny").string();
  d.PriecinokVstup = "";
  const std::vector<Profil> profily = {{1, "A", a}, {2, "B", b}, {3, "C", c}, {4, "D", d}};
  const std::vector<ProfilPriecinka> ine = KonverzieInychProfilov(profily, profily[0]);
  ASSERT_EQ(ine.size(), 1u);
  EXPECT_EQ(ine[0].Nazov, "B");
  EXPECT_EQ(ine[0].Format, "trustpay");
  EXPECT_EQ(ine[0].CisloUctu, "2612345678");
  EXPECT_EQ(ine[0].Mena, "USD");
}

// --- Runs of every profile ----------------------------------------------------

// Hears a run of every profile: its lines, and each profile's start.
class Pozorovatel final : public PozorovatelProfilov {
 public:
  void Riadok(const std::string& r) override { riadky.push_back(r); }
  void ZaciatokProfilu(const Profil& p, const NastaveniaBehu& n) override {
    zaciatky.emplace_back(p.Nazov, n);
  }
  Riadky riadky;
  std::vector<std::pair<std::string, NastaveniaBehu>> zaciatky;
};

// One folder of mixed exports: each profile, under its heading, converts
// the exports of its conversion and names the others' as theirs; a file
// that no profile takes is named once at the end; a profile that cannot run
// is passed over with why.
TEST_F(SluzbyTest, EveryProfileInTurnOnOneFolderOfMixedExports) {
  for (const char* vystup : {"txt", "trustpay", "csv"}) fs::create_directories(tmp_ / vystup);
  Nastavenia n = VPoriadku();
  n.PriecinokVystup = (tmp_ / "txt").string();
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, n));
  ASSERT_TRUE(PremenujProfil(db_, hlavny_, "A txt"));
  n.PriecinokVystup = (tmp_ / "trustpay").string();
  n.Format = "trustpay";
  n.CisloVypisu = 50;
  Pridaj("B trustpay", n);
  n.PriecinokVystup = (tmp_ / "csv").string();
  n.Format = "tatra_csv";
  n.CisloVypisu = 70;
  Pridaj("C tatra csv", n);
  n.PriecinokVstup = (tmp_ / "nie je").string();
  Pridaj("D bez priečinka", n);
  test::ZapisSubor(tmp_ / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  test::ZapisSubor(tmp_ / "vstup" / "t.csv", test::SuborTrustPay());
  test::ZapisSubor(tmp_ / "vstup" / "n.csv", test::SuborTatraCsv());
  test::ZapisSubor(tmp_ / "vstup" / "zly.txt", "nie je to výpis\r\n");

  Pozorovatel pozorovatel;
  NastaveniaBehu volby;
  const VysledokBehu vysledok = VykonajProfily(db_, volby, pozorovatel);

  EXPECT_EQ(vysledok.Vypisy, 3);
  EXPECT_EQ(vysledok.Preskocene, 1);
  EXPECT_EQ(vysledok.Odmietnute, 1);
  EXPECT_EQ(vysledok.OdmietnuteSubory, Riadky{"zly.txt"});
  EXPECT_EQ(vysledok.DalsieCislo, 0);
  EXPECT_EQ(test::Subory(tmp_ / "vstup"), Riadky{"zly.txt"});
  EXPECT_TRUE(fs::exists(tmp_ / "trustpay" / "t.csv"));
  EXPECT_TRUE(fs::exists(tmp_ / "csv" / "n.csv"));
  const Riadky& r = pozorovatel.riadky;
  Riadky nadpisy;
  std::copy_if(r.begin(), r.end(), std::back_inserter(nadpisy),
               [](const std::string& s) { return s.starts_with("Profil: "); });
  EXPECT_EQ(nadpisy, (Riadky{"Profil: A txt", "Profil: B trustpay", "Profil: C tatra csv",
                             "Profil: D bez priečinka"}));
  const auto d = std::find(r.begin(), r.end(), "Profil: D bez priečinka");
  ASSERT_NE(d, r.end());
  EXPECT_EQ(
      Riadky(d + 1, d + 4),
      (Riadky{kVstupChyba, "Zadaný priečinok „" + (tmp_ / "nie je").string() + "“ neexistuje.",
              "Profil sa preskočil."}));
  EXPECT_EQ(r.back(), "Súbory, ktoré neprijal žiadny profil: zly.txt");
  // Each profile that ran was told with its settings.
  ASSERT_EQ(pozorovatel.zaciatky.size(), 3u);
  EXPECT_EQ(pozorovatel.zaciatky[1].first, "B trustpay");
  EXPECT_EQ(pozorovatel.zaciatky[1].second.CisloVypisu, 50);
  EXPECT_EQ(pozorovatel.zaciatky[1].second.KodBanky, "9952");
  // Each profile's numbering moved on in its own profile.
  const auto profily = NacitajProfily(db_);
  std::vector<int> cisla;
  for (const Profil& p : *profily) cisla.push_back(p.Nastavenia.CisloVypisu);
  EXPECT_EQ(cisla, (std::vector<int>{13, 51, 71, 70}));
}

// Profiles that cannot tell their exports apart, and a number that is
// unconfirmed, pass a profile over in a run, not in a trial; a single
// profile names no file as refused by every profile.
TEST_F(SluzbyTest, AProfileThatMayNotRunIsPassedOverWithWhy) {
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, VPoriadku()));
  test::ZapisSubor(tmp_ / "vstup" / "zly.txt", "nie je to výpis\r\n");
  ASSERT_TRUE(ZrusPotvrdenieCisel(db_));
  Pozorovatel run;
  NastaveniaBehu volby;
  VysledokBehu vysledok = VykonajProfily(db_, volby, run);
  EXPECT_EQ(run.riadky,
            (Riadky{"Profil: Hlavný", std::string(kNepotvrdeneCislo), "Profil sa preskočil."}));
  EXPECT_EQ(vysledok.Preskocene, 1);
  Pozorovatel skuska;
  volby.Skuska = true;
  vysledok = VykonajProfily(db_, volby, skuska);
  EXPECT_EQ(vysledok.Preskocene, 0);
  EXPECT_EQ(vysledok.Odmietnute, 1);
  EXPECT_EQ(
      std::count_if(skuska.riadky.begin(), skuska.riadky.end(),
                    [](const std::string& s) { return s.starts_with("Súbory, ktoré neprijal"); }),
      0);

  ASSERT_TRUE(PotvrdCislo(db_, hlavny_, 12));
  Nastavenia druhy = VPoriadku();
  druhy.CisloUctu = "1111111111";
  Pridaj("Druhý", druhy);
  Pozorovatel dvojica;
  volby.Skuska = false;
  vysledok = VykonajProfily(db_, volby, dvojica);
  const std::string spolocny = PopisSpolocnehoVstupu({"Druhý", "Hlavný"});
  EXPECT_EQ(dvojica.riadky, (Riadky{"Profil: Druhý", spolocny, "Profil sa preskočil.",
                                    "Profil: Hlavný", spolocny, "Profil sa preskočil."}));
  EXPECT_EQ(vysledok.Preskocene, 2);
  EXPECT_TRUE(fs::exists(tmp_ / "vstup" / "zly.txt"));
}

TEST_F(SluzbyTest, ProfilesThatCannotBeReadStopTheRun) {
  ASSERT_TRUE(db_.Vykonaj("ALTER TABLE Profily RENAME TO Ine;"));
  Pozorovatel pozorovatel;
  const VysledokBehu vysledok = VykonajProfily(db_, NastaveniaBehu{}, pozorovatel);
  EXPECT_TRUE(vysledok.Zastaveny);
  ASSERT_EQ(pozorovatel.riadky.size(), 1u);
  EXPECT_TRUE(
      pozorovatel.riadky[0].starts_with("Profily sa nepodarilo načítať z databázy nastavení ("));
}

// A run of one profile is recorded under it: a second run of the same
// export holds it back as converted before; the copy of user.dat follows a
// run that changed it, and only such a run.
TEST_F(SluzbyTest, ARunOfOneProfileIsRecordedUnderItAndCopied) {
  EXPECT_TRUE(ZalohujPoZmene(db_, cesty_).ok());
  EXPECT_FALSE(fs::exists(cesty_.CestyZaloh[0]));
  ASSERT_TRUE(UlozNastavenia(db_, hlavny_, VPoriadku()));
  const std::string vypis = test::SuborTatraTxt({"03.01.2011"});
  test::ZapisSubor(tmp_ / "vstup" / "a.txt", vypis);
  test::ZapisSubor(tmp_ / "vstup" / "b.txt", vypis);
  test::ZapisSubor(tmp_ / "vstup" / "c.txt", test::SuborTatraTxt({"04.01.2011"}));
  test::ZapisSubor(tmp_ / "vstup" / "d.txt", test::SuborTatraTxt({"05.01.2011"}));
  const NastaveniaBehu n = *NastaveniaBehuProfilu(db_, VPoriadku(), NastaveniaBehu{});
  test::ZaznamovyHost host;
  const VysledokBehu vysledok = VykonajProfil(db_, hlavny_, n, host);
  EXPECT_EQ(vysledok.Vypisy, 3);
  EXPECT_EQ(vysledok.Zadrzane, 1);
  EXPECT_EQ(NacitajNastavenia(db_, hlavny_)->CisloVypisu, 15);
  const auto historia = HistoriaKonverzii(db_);
  ASSERT_TRUE(historia.ok());
  ASSERT_EQ(historia->size(), 3u);
  EXPECT_EQ(historia->front().IdProfilu, hlavny_);
  EXPECT_TRUE(ZalohujPoZmene(db_, cesty_).ok());
  Databaza kopia(HesloDatabazy());
  ASSERT_TRUE(kopia.Pripoj(cesty_.CestyZaloh[0]));
  EXPECT_EQ(NacitajNastavenia(kopia, hlavny_)->CisloVypisu, 15);

  // A copy that cannot be made is said, and the copy kept before stays.
  fs::create_directories(cesty_.CestaNovejZalohy / "obsah");
  ASSERT_TRUE(UlozCisloVypisu(db_, hlavny_, 20));
  const Vysledok<void> chyba = ZalohujPoZmene(db_, cesty_);
  ASSERT_FALSE(chyba.ok());
  EXPECT_TRUE(chyba.dovod().starts_with(
      "Záložnú kópiu nastavení " + CestaUtf8(cesty_.CestyZaloh[0]) + " sa nepodarilo vytvoriť ("))
      << chyba.dovod();
  EXPECT_EQ(NacitajNastavenia(kopia, hlavny_)->CisloVypisu, 15);
  kopia.Zavri();

  // That copy misses the change: restored, it has its numbers to be
  // confirmed, until a copy goes through again.
  EXPECT_TRUE(fs::exists(cesty_.CestaZastaranychZaloh));
  db_.Zavri();
  fs::remove(cesty_.CestaDatabaza);
  const VysledokSpustenia obnova = SpustenieAplikacie(db_, cesty_, VerziaProgramu(), true);
  ASSERT_EQ(obnova.Stav, StavSpustenia::Pripravene) << obnova.Dovod;
  EXPECT_EQ(obnova.Obnovena, cesty_.CestyZaloh[0]);
  EXPECT_NE(obnova.Upozornenie.find("kópia nemá výpisy zapísané odvtedy"), std::string::npos)
      << obnova.Upozornenie;
  EXPECT_EQ(CisloPotvrdene(db_, hlavny_), false);
  fs::remove_all(cesty_.CestaNovejZalohy);
  ASSERT_TRUE(PotvrdCislo(db_, hlavny_, 20));
  EXPECT_TRUE(ZalohujPoZmene(db_, cesty_).ok());
  EXPECT_FALSE(fs::exists(cesty_.CestaZastaranychZaloh));
}

// --- The start of a host ------------------------------------------------------

// A start that must write cannot start while another run holds the program
// folder; the window's start then only reads, and says why it cannot make
// user.dat and when to try again; a command that only reads never takes
// the lock.
TEST_F(SluzbyTest, AStartUnderTheLockOfAnotherRun) {
  db_.Zavri();
  fs::remove(cesty_.CestaDatabaza);
  ZamokSuboru iny;
  std::error_code kod;
  ASSERT_TRUE(iny.Zamkni(cesty_.CestaZamku, kod));
  {
    StartProgramu start(cesty_, ZamokStartu::Povinny);
    const std::optional<VysledokStartu> zlyhanie = start.ZlyhanieZamku();
    ASSERT_TRUE(zlyhanie.has_value());
    EXPECT_EQ(zlyhanie->Stav, VysledokStartu::Stav::InyBeh);
    EXPECT_EQ(zlyhanie->Sprava, kInaKonverzia);
  }
  const std::string chyba = "Súbor nastavení " + CestaUtf8(cesty_.CestaDatabaza) + " neexistuje.";
  {
    StartProgramu start(cesty_, ZamokStartu::AkSaDa);
    EXPECT_EQ(start.ZlyhanieZamku(), std::nullopt);
    const VysledokStartu v = start.Spusti(db_, VerziaProgramu());
    EXPECT_EQ(v.Stav, VysledokStartu::Stav::TrebaPripravit);
    EXPECT_EQ(v.Sprava,
              "V tomto priečinku programu práve prebieha konverzia, preto program teraz nemôže "
              "pripraviť svoje nastavenia. Spustite ho znova, keď sa konverzia skončí.\n\n" +
                  chyba);
  }
  iny.Uvolni();
  {
    StartProgramu start(cesty_, ZamokStartu::Ziadny);
    ASSERT_TRUE(iny.Zamkni(cesty_.CestaZamku, kod));  // the lock is free
    const VysledokStartu v = start.Spusti(db_, VerziaProgramu());
    EXPECT_EQ(v.Stav, VysledokStartu::Stav::TrebaPripravit);
    EXPECT_EQ(v.Sprava, chyba);
    iny.Uvolni();
  }
  EXPECT_FALSE(fs::exists(cesty_.CestaDatabaza));

  // Under its own lock the start makes user.dat, and holds the folder until
  // it goes.
  {
    StartProgramu start(cesty_, ZamokStartu::Povinny);
    EXPECT_EQ(start.ZlyhanieZamku(), std::nullopt);
    const VysledokStartu v = start.Spusti(db_, VerziaProgramu());
    EXPECT_EQ(v.Stav, VysledokStartu::Stav::Pripravene);
    ASSERT_TRUE(v.Spustenie.Nastavenia.has_value());
    EXPECT_TRUE(fs::exists(cesty_.CestaDatabaza));
    EXPECT_FALSE(iny.Zamkni(cesty_.CestaZamku, kod));
    EXPECT_EQ(RiadokZamku(cesty_, kod), kInaKonverzia);
  }
  EXPECT_TRUE(iny.Zamkni(cesty_.CestaZamku, kod));
}

TEST_F(SluzbyTest, AStartSaysWhatIsWrong) {
  db_.Zavri();
  // A lock that cannot be made: a folder stands in its place.
  fs::create_directories(cesty_.CestaZamku / "obsah");
  {
    StartProgramu start(cesty_, ZamokStartu::Povinny);
    const std::optional<VysledokStartu> zlyhanie = start.ZlyhanieZamku();
    ASSERT_TRUE(zlyhanie.has_value());
    EXPECT_EQ(zlyhanie->Stav, VysledokStartu::Stav::ZamokZlyhal);
    EXPECT_TRUE(zlyhanie->Sprava.starts_with("zámok konverzie " + CestaUtf8(cesty_.CestaZamku) +
                                             " sa nepodarilo vytvoriť ("))
        << zlyhanie->Sprava;
    std::error_code kod;
    ZamokSuboru zamok;
    ASSERT_FALSE(zamok.Zamkni(cesty_.CestaZamku, kod));
    EXPECT_EQ(RiadokZamku(cesty_, kod), "Z" + zlyhanie->Sprava.substr(1) + ".");
  }
  fs::remove_all(cesty_.CestaZamku);
  // The shipped files not in order: the text of the "Chyba" box.
  fs::remove(cesty_.CestaInfo);
  StartProgramu start(cesty_, ZamokStartu::AkSaDa);
  const VysledokStartu v = start.Spusti(db_, VerziaProgramu());
  EXPECT_EQ(v.Stav, VysledokStartu::Stav::ChybneSubory);
  EXPECT_EQ(v.Sprava, TextChybySuborov(v.Spustenie));
  EXPECT_TRUE(v.Sprava.starts_with(kChybaSuborov));
}

TEST(Postup, NamesTheExportOfHowMany) { EXPECT_EQ(ZaciatokPostupu(2, 5), "Konvertujem 2 z 5: "); }

}  // namespace
}  // namespace mirvano
