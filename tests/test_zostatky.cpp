// Balances that an export states: the run gives each statement the opening
// balance they tell, so that the ABO header carries the account's real old
// and new balance, and refuses an export whose items do not lead from one
// stated balance to the next. A small reader of its own states them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "common/subory.h"
#include "common/text.h"
#include "conversion/abo.h"
#include "conversion/beh.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::DocasnyPriecinok;
using test::Subory;
using test::ZapisSubor;
namespace fs = std::filesystem;

// An export of lines after "ZOSTATKY": "P;yyyymmdd;hundredths;currency" an
// item (negative: a debit), "Z;hundredths;currency" a balance at its place;
// a line "!" makes the reading throw, and a line "?" hands on one item more
// at every second reading, as no reader may.
class CitacZostatkov final : public Citac {
 public:
  Kontrola Skontroluj(const Riadky& riadky) const override {
    if (riadky.size() < 2 || riadky[0] != "ZOSTATKY")
      return Kontrola::Neplatny(1, "nie je to test");
    return Kontrola::Platny();
  }
  Prehliadka Prezri(const Riadky& riadky) const override {
    Prehliadka p;
    p.Test = Skontroluj(riadky);
    if (!p.Test.JePlatny) return p;
    for (std::size_t i = 1; i < riadky.size(); ++i)
      if (riadky[i].substr(0, 2) == "P;")
        p.Kluc = KlucSuboru{std::string(riadky[i].substr(2, 8)), '<'};
    return p;
  }
  Vysledok<void> Polozky(const Riadky& riadky, char,
                         const PrijemcaPoloziek& prijemca) const override {
    for (std::size_t i = 1; i < riadky.size(); ++i)
      if (riadky[i].substr(0, 2) == "P;") prijemca(riadky[i].substr(2, 8), Polozka(riadky[i]));
    return {};
  }
  Vysledok<void> Citaj(const Riadky& riadky, char, PrijemcaExportu& prijemca) const override {
    for (std::size_t i = 1; i < riadky.size(); ++i) {
      const std::string_view r = riadky[i];
      if (r == "!") throw std::runtime_error("čítanie zlyhalo");
      if (r == "?") {
        if (citani_.fetch_add(1) % 2 == 1)
          prijemca.Polozka("20240102", Polozka("P;20240102;1;EUR"));
        continue;
      }
      if (r.substr(0, 2) == "P;") {
        prijemca.Polozka(r.substr(2, 8), Polozka(r));
      } else {
        const std::size_t bodkociarka = r.find(';', 2);
        prijemca.Zostatok({"", std::string(r.substr(bodkociarka + 1)),
                           CitajSumu(r.substr(2, bodkociarka - 2)),
                           "riadok " + std::to_string(i + 1)});
      }
    }
    return {};
  }

 private:
  mutable std::atomic<int> citani_{0};

  static PolozkaVypisu Polozka(std::string_view r) {
    PolozkaVypisu p;
    p.DatumSpracovania = p.DatumZuctovania = std::string(r.substr(2, 8));
    const std::size_t mena = r.find(';', 11);
    const std::int64_t suma = CitajSumu(r.substr(11, mena - 11));
    p.Debet = suma < 0;
    p.Suma = std::to_string(suma < 0 ? -suma : suma);
    p.Mena = std::string(r.substr(mena + 1));
    p.TextPolozky = std::string(r.substr(2, 8));
    return p;
  }
};

class Zostatky : public ::testing::Test {
 protected:
  Zostatky() {
    fs::create_directories(tmp / "vstup");
    fs::create_directories(tmp / "vystup");
    nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
    nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
    nastavenia.CisloUctu = "2612345678";
  }
  VysledokBehu Spusti(const std::string& obsah) {
    ZapisSubor(tmp / "vstup" / "v.zst", obsah);
    Konverzia k{".zst", "Vstupný priečinok neobsahuje žiadne *.zst súbory.",
                std::make_unique<CitacZostatkov>(), std::make_unique<AboZapisovac>("2612345678")};
    VysledokBehu vysledok;
    Konvertuj(k, nastavenia, host.evidencia, host, vysledok);
    return vysledok;
  }
  // The header's old and new balance, each with its sign, of a statement.
  std::string Zostatky_(const std::string& vypis) {
    return CitajSubor(tmp / "vystup" / vypis).substr(45, 30);
  }
  bool Riadok(const std::string& zaciatok) const {
    return std::any_of(host.riadky.begin(), host.riadky.end(),
                       [&](const std::string& r) { return r.find(zaciatok) != r.npos; });
  }

  DocasnyPriecinok tmp;
  NastaveniaBehu nastavenia;
  test::ZaznamovyHost host;
};

TEST_F(Zostatky, TheHeaderCarriesTheStatedOpeningAndItsClosingBalance) {
  const VysledokBehu v =
      Spusti("ZOSTATKY\nZ;-5000;EUR\nP;20240102;12550;EUR\nP;20240103;-2000;EUR\nZ;5550;EUR\n");
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Zostatky_("v (20240103).gpc"), "00000000005000-00000000005550+");
  EXPECT_TRUE(
      Riadok("2 položky, príjmy 125,50 EUR, výdavky 20,00 EUR, počiatočný zostatok "
             "-50,00 EUR, konečný zostatok 55,50 EUR"))
      << ::testing::PrintToString(host.riadky);
  ASSERT_EQ(host.evidencia.exporty.size(), 1u);
  EXPECT_EQ(host.evidencia.exporty[0].Vypisy[0].Zostatok, 5550);
}

TEST_F(Zostatky, DailyStatementsGoOnFromEachOthersBalance) {
  nastavenia.Periodicita = 1;
  const VysledokBehu v = Spusti(
      "ZOSTATKY\nZ;10000;EUR\nP;20240102;-2500;EUR\nP;20240103;1000;EUR\nP;20240103;-100;EUR\n"
      "Z;8400;EUR\n");
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Zostatky_("v (20240102).gpc"), "00000000010000+00000000007500+");
  EXPECT_EQ(Zostatky_("v (20240103).gpc"), "00000000007500+00000000008400+");
}

// An export that states its balance only after its items: the statement
// opens with what that balance and the items give.
TEST_F(Zostatky, AClosingBalanceAloneGivesTheOpeningOne) {
  const VysledokBehu v = Spusti("ZOSTATKY\nP;20240102;2500;EUR\nP;20240103;-500;EUR\nZ;3000;EUR\n");
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Zostatky_("v (20240103).gpc"), "00000000001000+00000000003000+");
}

// Balances that the items do not give, at the end or in the middle (a
// missing item): nothing is written and the export stays, with both figures.
TEST_F(Zostatky, ItemsThatDoNotGiveTheStatedBalanceRefuseTheExport) {
  for (const auto& [obsah, dovod] : {
           std::pair{std::string("ZOSTATKY\nZ;10000;EUR\nP;20240102;-2500;EUR\nZ;7600;EUR\n"),
                     std::string("riadok 4 uvádza zostatok 76,00 EUR, položky pred ním dávajú "
                                 "75,00 EUR (rozdiel 1,00 EUR)")},
           std::pair{std::string("ZOSTATKY\nZ;100;EUR\nP;20240102;-100;EUR\nZ;0;EUR\nZ;50;EUR\n"
                                 "P;20240103;50;EUR\nZ;100;EUR\n"),
                     std::string("riadok 5 uvádza zostatok 0,50 EUR, položky pred ním dávajú "
                                 "0,00 EUR")},
       }) {
    host.riadky.clear();
    fs::remove_all(tmp / "vystup");
    fs::create_directories(tmp / "vystup");
    const VysledokBehu v = Spusti(obsah);
    EXPECT_EQ(v.Vypisy, 0) << obsah;
    EXPECT_EQ(v.Preskocene, 1) << obsah;
    EXPECT_TRUE(Subory(tmp / "vystup").empty()) << obsah;
    EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"v.zst"});
    EXPECT_TRUE(Riadok("Súbor v.zst nebol spracovaný: zostatok nesedí s položkami: " + dovod))
        << ::testing::PrintToString(host.riadky);
  }
}

// Items converted before from another export stand in earlier statements;
// the balances still count them, so that the new statement opens where the
// account stood before its own first item.
TEST_F(Zostatky, ItemsConvertedBeforeCountInTheBalance) {
  ASSERT_TRUE(Spusti("ZOSTATKY\nZ;1000;EUR\nP;20240102;500;EUR\nZ;1500;EUR\n").BezVynimiek());
  fs::remove(tmp / "vystup" / "v.zst");
  const VysledokBehu v =
      Spusti("ZOSTATKY\nZ;1000;EUR\nP;20240102;500;EUR\nP;20240103;-300;EUR\nZ;1200;EUR\n");
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Zostatky_("v (20240103).gpc"), "00000000001500+00000000001200+");
}

// A reader that throws while the statements are built (on a thread of
// their own) skips its export with a reason, as any failure of it does: the
// export stays, nothing is written or recorded, and the run goes on.
TEST_F(Zostatky, AReaderThatThrowsSkipsItsExportWithAReason) {
  const VysledokBehu v = Spusti("ZOSTATKY\nP;20240102;100;EUR\n!\n");
  EXPECT_FALSE(v.BezVynimiek());
  EXPECT_TRUE(Riadok("pri jeho konverzii nastala neočakávaná chyba"))
      << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(fs::exists(tmp / "vstup" / "v.zst"));
  EXPECT_TRUE(fs::is_empty(tmp / "vystup"));
  EXPECT_TRUE(host.evidencia.exporty.empty());
}

// The items' fingerprints come from a second reading of the export beside
// the one that builds its statements: a reader whose two readings differ
// skips its export with a reason too, and nothing is written or recorded.
TEST_F(Zostatky, AnExportThatReadsDifferentlyTwiceIsSkippedWithAReason) {
  const VysledokBehu v = Spusti("ZOSTATKY\nP;20240102;100;EUR\n?\n");
  EXPECT_FALSE(v.BezVynimiek());
  EXPECT_TRUE(Riadok("pri jeho konverzii nastala neočakávaná chyba"))
      << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(fs::exists(tmp / "vstup" / "v.zst"));
  EXPECT_TRUE(fs::is_empty(tmp / "vystup"));
  EXPECT_TRUE(host.evidencia.exporty.empty());
}

}  // namespace
}  // namespace mirvano
