// The table of conversions and the settings check that both hosts make.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "docasne.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::DocasnyPriecinok;

// --- The table ------------------------------------------------------------

TEST(Konverzie, EachIsFoundByItsKey) {
  for (const PopisKonverzie& k : kKonverzie) {
    EXPECT_EQ(NajdiKonverziu(k.Kluc), &k);
    EXPECT_TRUE(ZnamyKluc(k.Kluc));
    EXPECT_EQ(RodinaKonverzie(k.Kluc), k.Kluc);
  }
  for (const std::string_view kluc : {"", "0", "2", "Tatra_txt", "tatra_txt ", "mapping:"})
    EXPECT_EQ(NajdiKonverziu(kluc), nullptr) << kluc;
}

// A stored mapping is "mapping:<Id>"; every mapping is of one family, which
// the record's look-ups compare.
TEST(Konverzie, KeysOfMappings) {
  EXPECT_EQ(KlucMapovania(12), "mapping:12");
  EXPECT_EQ(IdMapovaniaKluca("mapping:12"), 12);
  EXPECT_EQ(IdMapovaniaKluca("mapping:0"), 0);
  for (const std::string_view kluc :
       {"mapping", "mapping:", "mapping:-1", "mapping:012", "mapping:1x", "mapping12", "tatra_txt"})
    EXPECT_EQ(IdMapovaniaKluca(kluc), std::nullopt) << kluc;
  EXPECT_TRUE(JeKlucMapovania("mapping"));
  EXPECT_TRUE(JeKlucMapovania("mapping:3"));
  EXPECT_FALSE(JeKlucMapovania("mapping:x"));
  EXPECT_EQ(RodinaKonverzie("mapping:3"), "mapping");
  EXPECT_EQ(RodinaKonverzie("mapping"), "mapping");
  EXPECT_EQ(RodinaKonverzie("7"), "7");
  EXPECT_FALSE(ZnamyKluc(""));
  EXPECT_FALSE(ZnamyKluc("7"));
}

// The numbers of earlier versions name the three first conversions; no
// other number names any.
TEST(Konverzie, NumbersOfEarlierVersions) {
  EXPECT_EQ(KlucCisla(0), "tatra_txt");
  EXPECT_EQ(KlucCisla(1), "trustpay");
  EXPECT_EQ(KlucCisla(2), "tatra_csv");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(KlucCisla(i), kKonverzie[static_cast<std::size_t>(i)].Kluc);
  for (const int cislo : {-1, 3, 7}) EXPECT_EQ(KlucCisla(cislo), "") << cislo;
}

TEST(Konverzie, BankCodeOfTheSettingsTab) {
  EXPECT_EQ(KodBankyNastavenia("tatra_txt"), "1100");
  EXPECT_EQ(KodBankyNastavenia("trustpay"), "9952");
  EXPECT_EQ(KodBankyNastavenia("tatra_csv"), "1100");
  EXPECT_EQ(KodBankyNastavenia(""), "9952");
  EXPECT_EQ(KodBankyNastavenia("7"), "9952");
}

TEST(Konverzie, EachMakesItsReaderAndWriter) {
  for (const PopisKonverzie& p : kKonverzie) {
    const Konverzia k = p.Vytvor(std::string(p.KodBanky), "2612345678");
    EXPECT_EQ(k.Pripona, p.Pripona);
    EXPECT_EQ(k.SpravaBezSuborov, p.SpravaBezSuborov);
    EXPECT_NE(k.Citac, nullptr);
    EXPECT_NE(k.Zapisovac, nullptr);
  }
  // A key of no conversion makes none, which a run refuses with a line.
  NastaveniaBehu n;
  n.Format = "camt054";
  Konverzia ziadna = VyberKonverziu(n);
  EXPECT_EQ(ziadna.Citac, nullptr);
  EXPECT_EQ(ziadna.Zapisovac, nullptr);
  test::ZaznamovyHost host;
  VysledokBehu vysledok;
  Konvertuj(ziadna, n, host.evidencia, host, vysledok);
  EXPECT_EQ(host.riadky, std::vector<std::string>{
                             "Zvolená konverzia nie je v tejto verzii programu k dispozícii."});
}

TEST(Konverzie, TellsWhichConversionsAcceptAFile) {
  EXPECT_EQ(KonverziePreObsah(test::SuborTatraTxt({"15.01.2011"})),
            std::vector<std::string_view>{"tatra_txt"});
  EXPECT_EQ(KonverziePreObsah("nie je to výpis\r\n"), std::vector<std::string_view>{});
}

// The README names every conversion with its key and bank code, as the
// table does.
TEST(Konverzie, ReadmeListsTheTable) {
  std::ifstream subor(MIRVANO_README);
  if (!subor) GTEST_SKIP() << "no README at " << MIRVANO_README;
  std::stringstream text;
  text << subor.rdbuf();
  const std::string readme = text.str();
  for (const PopisKonverzie& p : kKonverzie) {
    const std::size_t riadok = readme.find("| " + std::string(p.Nazov) + " |");
    ASSERT_NE(riadok, std::string::npos) << p.Nazov;
    const std::string zvysok = readme.substr(riadok, readme.find('\n', riadok) - riadok);
    EXPECT_EQ(zvysok.find("| `" + std::string(p.Kluc) + "` |"), p.Nazov.size() + 3) << zvysok;
    if (p.ZapisujeClr()) {  // the ABO statement carries no own bank code
      EXPECT_NE(zvysok.find("bank code " + std::string(p.KodBanky)), std::string::npos) << zvysok;
    }
  }
}

// --- The settings check -----------------------------------------------------

class Kontrola : public ::testing::Test {
 protected:
  Kontrola() {
    fs::create_directories(tmp / "vstup");
    fs::create_directories(tmp / "vystup");
  }
  std::string Cesta(const std::string& relativna) const {
    return CestaUtf8(tmp.cesta()) + "/" + relativna;
  }
  KontrolaNastaveni Skontroluj(const std::string& vstup, const std::string& vystup) const {
    ZadaneNastavenia n;
    n.PriecinokVstup = vstup.empty() ? vstup : Cesta(vstup);
    n.PriecinokVystup = vystup.empty() ? vystup : Cesta(vystup);
    n.CisloUctu = "2612345678";
    n.Format = "tatra_txt";
    return SkontrolujNastavenia(n);
  }

  DocasnyPriecinok tmp;
};

TEST_F(Kontrola, FoldersAsATable) {
  struct Pripad {
    const char* nazov;
    std::string vstup, vystup;
    bool vstupOk;
    std::optional<Nedostatok> vystupNedostatok;
  };
  const std::vector<Pripad> pripady = {
      {"two folders", "vstup", "vystup", true, std::nullopt},
      {"same folder", "vstup", "vstup", true, Nedostatok::RovnakyAkoVstup},
      {"trailing separator", "vstup", "vstup/", true, Nedostatok::RovnakyAkoVstup},
      {"..", "vstup", "vystup/../vstup", true, Nedostatok::RovnakyAkoVstup},
      {".", "vstup/.", "vstup", true, Nedostatok::RovnakyAkoVstup},
      {"output does not exist", "vstup", "nie je", true, Nedostatok::Neexistuje},
      {"output not typed", "vstup", "", true, Nedostatok::Nezadany},
      {"input does not exist", "nie je", "vystup", false, std::nullopt},
      {"neither exists, same text", "nie je", "nie je", false, Nedostatok::Neexistuje},
  };
  for (const Pripad& p : pripady) {
    const KontrolaNastaveni k = Skontroluj(p.vstup, p.vystup);
    EXPECT_EQ(k.Problem(Nastavenie::PriecinokVstup) == nullptr, p.vstupOk) << p.nazov;
    const ProblemNastavenia* vystup = k.Problem(Nastavenie::PriecinokVystup);
    EXPECT_EQ(vystup != nullptr, p.vystupNedostatok.has_value()) << p.nazov;
    if (vystup != nullptr && p.vystupNedostatok) {
      EXPECT_EQ(vystup->Co, *p.vystupNedostatok) << p.nazov;
    }
    EXPECT_EQ(k.Spustitelne(), p.vstupOk && !p.vystupNedostatok) << p.nazov;
  }
}

TEST_F(Kontrola, ALinkToTheInputIsTheInput) {
  std::error_code kod;
  fs::create_directory_symlink(tmp / "vstup", tmp / "odkaz", kod);
  if (kod) GTEST_SKIP() << "no folder links here: " << kod.message();
  const KontrolaNastaveni k = Skontroluj("vstup", "odkaz");
  ASSERT_NE(k.Problem(Nastavenie::PriecinokVystup), nullptr);
  EXPECT_EQ(k.Problem(Nastavenie::PriecinokVystup)->Co, Nedostatok::RovnakyAkoVstup);
  EXPECT_FALSE(k.Spustitelne());
}

TEST_F(Kontrola, LetterCaseCountsWhereTheFileSystemKeepsIt) {
  std::error_code kod;
  const bool bezVelkosti = fs::exists(tmp / "VSTUP", kod);
  const KontrolaNastaveni k = Skontroluj("vstup", "VSTUP");
  const ProblemNastavenia* vystup = k.Problem(Nastavenie::PriecinokVystup);
  ASSERT_NE(vystup, nullptr);
  EXPECT_EQ(vystup->Co, bezVelkosti ? Nedostatok::RovnakyAkoVstup : Nedostatok::Neexistuje);
}

// Folders looked up once for many comparisons are the same folders as
// compared one pair at a time, one object asked about all the pairs.
TEST_F(Kontrola, FoldersLookedUpOnceCompareAsPairsDo) {
  std::error_code kod;
  fs::create_directory_symlink(tmp / "vstup", tmp / "odkaz", kod);
  const bool odkaz = !kod;
  struct Pripad {
    std::string a, b;
    bool rovnaky;
  };
  std::vector<Pripad> pripady = {
      {"vstup", "vstup", true},    {"vstup", "vstup/", true},  {"vstup", "vystup/../vstup", true},
      {"vstup/.", "vstup", true},  {"vstup", "vystup", false}, {"vstup", "nie je", false},
      {"nie je", "ani to", false}, {"nie je", "nie je", true},
  };
  if (odkaz) pripady.push_back({"odkaz", "vstup", true});
  PorovnaniePriecinkov porovnanie;
  for (const Pripad& p : pripady) {
    const fs::path a = CestaZUtf8(Cesta(p.a)), b = CestaZUtf8(Cesta(p.b));
    EXPECT_EQ(RovnakyPriecinok(a, b) || p.a == p.b, p.rovnaky) << p.a << " " << p.b;
    EXPECT_EQ(porovnanie.Rovnaky(a, b) || p.a == p.b, p.rovnaky) << p.a << " " << p.b;
    EXPECT_EQ(porovnanie.Rovnaky(b, a), porovnanie.Rovnaky(a, b)) << p.a << " " << p.b;
  }
}

TEST_F(Kontrola, AMissingFolderKeepsItsTextForTheSummary) {
  const KontrolaNastaveni k = Skontroluj("nie je", "vystup");
  const ProblemNastavenia* p = k.Problem(Nastavenie::PriecinokVstup);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Co, Nedostatok::Neexistuje);
  EXPECT_EQ(p->Zadane, Cesta("nie je"));
  EXPECT_EQ(SpravaSuhrnu(*p),
            "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.");
  EXPECT_EQ(ZadanyPriecinok(*p), "Zadaný priečinok „" + Cesta("nie je") + "“ neexistuje.");
}

TEST_F(Kontrola, AccountConversionAndPeriodicity) {
  ZadaneNastavenia n;
  n.PriecinokVstup = Cesta("vstup");
  n.PriecinokVystup = Cesta("vystup");
  n.Format = "7";
  n.Periodicita = 2;
  const KontrolaNastaveni k = SkontrolujNastavenia(n);
  ASSERT_EQ(k.Problemy.size(), 3u);
  EXPECT_EQ(k.Problemy[0].Kde, Nastavenie::CisloUctu);
  EXPECT_EQ(k.Problemy[1].Kde, Nastavenie::Format);
  EXPECT_EQ(k.Problemy[2].Kde, Nastavenie::Periodicita);
  EXPECT_EQ(SpravaSuhrnu(k.Problemy[0]),
            "Nebolo zadané číslo bankového účtu spracovávaných výpisov.");
  EXPECT_FALSE(k.Spustitelne());

  // The run tab only reports a periodicity it does not know.
  n.CisloUctu = "2612345678";
  n.Format = "tatra_txt";
  const KontrolaNastaveni bezPeriodicity = SkontrolujNastavenia(n);
  EXPECT_EQ(bezPeriodicity.Problemy.size(), 1u);
  EXPECT_TRUE(bezPeriodicity.Spustitelne());

  // An account that is none, pasted from a statement with a digit wrong.
  n.CisloUctu = "SK31 1100 0000 0026 2598 7654";
  const KontrolaNastaveni zlyUcet = SkontrolujNastavenia(n);
  ASSERT_EQ(zlyUcet.Problemy.size(), 2u);
  EXPECT_EQ(zlyUcet.Problemy[0].Co, Nedostatok::Neplatny);
  EXPECT_EQ(SpravaSuhrnu(zlyUcet.Problemy[0]),
            "Číslo bankového účtu spracovávaných výpisov nie je platné: "
            "„SK3111000000002625987654“ nie je platný IBAN (nesedí kontrolný súčet alebo "
            "dĺžka).");
  EXPECT_FALSE(zlyUcet.Spustitelne());
}

// A conversion that the settings do not name (none chosen, a key of a later
// version or a database edited by hand) is never taken for another one: the
// run does not start, and says why.
TEST_F(Kontrola, AConversionNotKnownStopsTheRun) {
  ZadaneNastavenia n;
  n.PriecinokVstup = Cesta("vstup");
  n.PriecinokVystup = Cesta("vystup");
  n.CisloUctu = "2612345678";
  for (const auto& [kluc, sprava] :
       {std::pair{"", "Nie je zvolená konverzia (formát)."},
        std::pair{"2", "Nie je zvolená konverzia (formát): program nepozná konverziu „2“."},
        std::pair{"camt054\n",
                  "Nie je zvolená konverzia (formát): program nepozná konverziu "
                  "„camt054\\n“."}}) {
    n.Format = kluc;
    const KontrolaNastaveni k = SkontrolujNastavenia(n);
    ASSERT_NE(k.Problem(Nastavenie::Format), nullptr) << kluc;
    EXPECT_EQ(SpravaSuhrnu(*k.Problem(Nastavenie::Format)), sprava);
    EXPECT_FALSE(k.Spustitelne()) << kluc;
  }
  // A mapping's key is known: which mapping it is, is the store's matter.
  n.Format = "mapping:4";
  EXPECT_TRUE(SkontrolujNastavenia(n).Spustitelne());
}

}  // namespace
}  // namespace mirvano
