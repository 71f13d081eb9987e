// The settings database: statements through SQL, the settings record, and
// the encrypted file on disk.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pomocnik_nastavenia.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

namespace mirvano {
namespace {

using test::CitajSubor;

class DatabazaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(test::Sablona(), cesta_);
    ASSERT_TRUE(db_.Pripoj(cesta_));
    profil_ = VybranyProfil(db_).value_or(0);
    ASSERT_GT(profil_, 0);
  }

  test::DocasnyPriecinok priecinok_;
  fs::path cesta_ = priecinok_.cesta() / "user.dat";
  Databaza db_{HesloDatabazy()};
  std::int64_t profil_ = 0;
};

TEST_F(DatabazaTest, SqlOpensOnlyUpperCaseSelectAndDropsThePreviousResult) {
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Verzia;"), 1);
  EXPECT_EQ(db_.Text("Cislo"), "1.1.21.1");
  EXPECT_EQ(db_.Text("CISLO"), "1.1.21.1");  // column names as the engine compares them
  EXPECT_EQ(db_.Text("Nic"), std::nullopt);

  // Executed, not opened: no rows to read afterwards.
  EXPECT_EQ(db_.SQL("select Cislo from Verzia;"), -1);
  EXPECT_EQ(db_.Text("Cislo"), std::nullopt);

  // A query of no row answers 0; its columns have no value to read.
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Verzia WHERE Cislo = ?1;", {"0.0.0.0"}), 0);
  EXPECT_EQ(db_.Text("Cislo"), std::nullopt);
  EXPECT_EQ(db_.CeleCislo("Cislo"), std::nullopt);

  // A failing query leaves nothing of the one before.
  ASSERT_EQ(db_.SQL("SELECT Cislo FROM Verzia;"), 1);
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Chyba;"), -1);
  EXPECT_EQ(db_.Text("Cislo"), std::nullopt);

  // Other statements answer -1 whether or not they do their work.
  EXPECT_EQ(db_.SQL("UPDATE Verzia SET Cislo = ?1;", {"2.0.0.0"}), -1);
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Verzia; DELETE FROM Verzia;"), -1);
  EXPECT_EQ(db_.SQL("SELECT count(*) AS Pocet FROM Verzia WHERE Cislo = ?1;", {"2.0.0.0"}), 1);
  EXPECT_EQ(db_.CeleCislo("Pocet"), 1);

  db_.Zavri();
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Verzia;"), -1);
}

TEST_F(DatabazaTest, SettingsRoundTripAsBoundValues) {
  const Nastavenia n{"C:\\Účty\\O'Brien's 'výpisy'",
                     "D:\\x'); DROP TABLE Verzia; --",
                     "tatra_csv'; --",
                     "1234567890",
                     57,
                     1};
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::PriecinokVstup, n.PriecinokVstup));
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::PriecinokVystup, n.PriecinokVystup));
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::Format, n.Format));
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::CisloUctu, n.CisloUctu));
  EXPECT_TRUE(UlozCisloVypisu(db_, profil_, 57));
  // Storing the value the column already holds goes through as well.
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::Periodicita, "1"));
  EXPECT_TRUE(UlozNastavenie(db_, profil_, Stlpec::Periodicita, "1"));

  ASSERT_TRUE(db_.Pripoj(cesta_));  // read back from the file, not from the connection
  EXPECT_EQ(NacitajNastavenia(db_), n);
  EXPECT_EQ(db_.SQL("SELECT Cislo FROM Verzia;"), 1);
}

TEST_F(DatabazaTest, IntegerColumnsKeepTheirValueWhenGivenNoWholeNumber) {
  ASSERT_TRUE(UlozCisloVypisu(db_, profil_, 15));
  for (const char* zla : {"", "abc", "1.5", "99999999999"}) {
    EXPECT_FALSE(UlozNastavenie(db_, profil_, Stlpec::CisloVypisu, zla));
    EXPECT_FALSE(UlozNastavenie(db_, profil_, Stlpec::Periodicita, zla));
  }
  const auto n = NacitajNastavenia(db_);
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->CisloVypisu, 15);
  EXPECT_EQ(n->Periodicita, 0);
}

// Every way a store can fail is answered as a failure, by each store
// function, while SQL keeps answering -1 for success and failure alike.
TEST_F(DatabazaTest, FailedStoresAreAnsweredAsFailures) {
  const Nastavenia n{"C:\\Vstup", "C:\\Vystup", "trustpay", "2612345678", 42, 1};
  ASSERT_TRUE(UlozNastavenia(db_, n));
  EXPECT_EQ(db_.SQL("UPDATE Profily SET Format = 'tatra_csv';"), -1);
  EXPECT_TRUE(db_.PoslednyUspech());
  EXPECT_EQ(db_.ZmeneneRiadky(), 1);
  const Vysledok<int> zmenene = db_.Prikaz("UPDATE Profily SET Format = 'tatra_csv' WHERE Id = ?1;",
                                           {std::to_string(profil_)});
  ASSERT_TRUE(zmenene.ok()) << zmenene.dovod();
  EXPECT_EQ(*zmenene, 1);
  EXPECT_EQ(*db_.Prikaz("SELECT * FROM Profily;"), 1);
  ASSERT_TRUE(UlozNastavenie(db_, profil_, Stlpec::Format, "trustpay"));
  const std::string pred = CitajSubor(cesta_);

  struct Pripad {
    const char* nazov;
    std::function<void()> pokaz;
    Databaza::Stav stav;
  };
  std::unique_ptr<test::LenNaCitanie> lenNaCitanie;
  const std::vector<Pripad> pripady = {
      {"read-only user.dat",
       [&] {
         lenNaCitanie = std::make_unique<test::LenNaCitanie>(cesta_);
         ASSERT_TRUE(db_.Pripoj(cesta_));  // opens for reading
       },
       Databaza::Stav::ChybaSuboru},
      {"no connection", [&] { db_.Zavri(); }, Databaza::Stav::ChybaSuboru},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    p.pokaz();
    if (lenNaCitanie && !lenNaCitanie->Funguje()) {
      ADD_FAILURE() << "the file cannot be made read-only here";
      lenNaCitanie.reset();
      continue;
    }
    for (Stlpec stlpec : kVsetkyStlpce) {
      SCOPED_TRACE(NazovStlpca(stlpec));
      EXPECT_FALSE(UlozNastavenie(db_, profil_, stlpec, "3"));
      EXPECT_EQ(db_.PoslednyStav(), p.stav);
    }
    EXPECT_FALSE(UlozCisloVypisu(db_, profil_, 43));
    EXPECT_EQ(db_.SQL("UPDATE Profily SET Format = 2;"), -1);
    EXPECT_FALSE(db_.PoslednyUspech());
    // The wrapper under SQL knows the outcome, and says why.
    const Vysledok<int> prikaz = db_.Prikaz("UPDATE Nastavenia SET Format = 2;");
    EXPECT_FALSE(prikaz.ok());
    EXPECT_FALSE(prikaz.dovod().empty());
    EXPECT_FALSE(UlozNastavenia(db_, n));
    lenNaCitanie.reset();
    EXPECT_EQ(CitajSubor(cesta_), pred);
    ASSERT_TRUE(db_.Pripoj(cesta_));
  }

  // A statement that goes through but finds no settings row stores nothing.
  db_.SQL("DELETE FROM Profily;");
  EXPECT_FALSE(UlozCisloVypisu(db_, profil_, 43));
  EXPECT_TRUE(db_.PoslednyUspech());
  EXPECT_FALSE(UlozNastavenia(db_, n));
}

TEST_F(DatabazaTest, NullColumnsLoadAsEmptyTextAndZero) {
  db_.SQL(
      "UPDATE Profily SET PriecinokVstup = NULL, PriecinokVystup = NULL, Format = NULL, "
      "CisloUctu = NULL, CisloVypisu = NULL, Periodicita = NULL;");
  EXPECT_EQ(NacitajNastavenia(db_), (Nastavenia{"", "", "", "", 0, 0}));

  // Without a row there is nothing to load.
  db_.SQL("DELETE FROM Profily;");
  EXPECT_EQ(NacitajNastavenia(db_), std::nullopt);
}

TEST(Sifrovanie, FileIsEncryptedAndOpensOnlyWithItsPassword) {
  ASSERT_FALSE(Databaza::VerziaSifrovania().empty());
  test::DocasnyPriecinok priecinok;
  const fs::path cesta = priecinok.cesta() / "user.dat";
  test::VytvorDatabazu(cesta, "1.1.21.1",
                       Nastavenia{"C:\\Vstup", "C:\\Vystup", "tatra_txt", "42", 3, 0});

  const std::string obsah = CitajSubor(cesta);
  ASSERT_GE(obsah.size(), 16u);
  EXPECT_NE(obsah.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(obsah.find("C:\\Vstup"), std::string::npos);

  EXPECT_FALSE(Databaza("").Pripoj(cesta));
  EXPECT_FALSE(Databaza("InyHeslo0123456789ab").Pripoj(cesta));
  EXPECT_TRUE(Databaza(HesloDatabazy()).Pripoj(cesta));
  EXPECT_EQ(CitajSubor(cesta), obsah);  // failed opens change nothing

  // Connecting never makes a file, and a file that is no database never opens.
  Databaza db(HesloDatabazy());
  EXPECT_FALSE(db.Pripoj(priecinok.cesta() / "chyba.dat"));
  EXPECT_FALSE(fs::exists(priecinok.cesta() / "chyba.dat"));
  test::ZapisSubor(priecinok.cesta() / "text.dat", "Toto nie je databáza.\r\n");
  EXPECT_FALSE(db.Pripoj(priecinok.cesta() / "text.dat"));
  EXPECT_FALSE(db.JePripojena());
  EXPECT_FALSE(db.Vytvor(cesta));
}

// Why an open fails: only a file that is no database under the password is
// unreadable; a locked one is busy, a missing one a file error.
TEST(Sifrovanie, FailedOpenSaysWhy) {
  test::DocasnyPriecinok priecinok;
  const fs::path cesta = priecinok.cesta() / "user.dat";
  test::VytvorDatabazu(cesta, "1.1.16.1", test::SablonoveNastavenia());
  test::ZapisSubor(priecinok.cesta() / "text.dat", "Toto nie je databáza.\r\n");

  struct Pripad {
    const char* nazov;
    std::string heslo;
    std::function<bool(Databaza&)> skus;
    Databaza::Stav stav;
  };
  const std::string heslo = HesloDatabazy();
  const std::vector<Pripad> pripady = {
      {"another password", "InyHeslo0123456789ab", [&](Databaza& db) { return db.Pripoj(cesta); },
       Databaza::Stav::Necitatelna},
      {"no database", heslo,
       [&](Databaza& db) { return db.Pripoj(priecinok.cesta() / "text.dat"); },
       Databaza::Stav::Necitatelna},
      {"missing file", heslo,
       [&](Databaza& db) { return db.Pripoj(priecinok.cesta() / "nie.dat"); },
       Databaza::Stav::ChybaSuboru},
      {"held by another connection", heslo,
       [&](Databaza& db) {
         test::Zamok zamok(cesta);
         return db.Pripoj(cesta);
       },
       Databaza::Stav::Obsadena},
      {"missing table", heslo,
       [&](Databaza& db) { return db.Pripoj(cesta) && db.SQL("SELECT Cislo FROM Chyba;") >= 0; },
       Databaza::Stav::Odmietnuty},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    Databaza db(p.heslo);
    EXPECT_FALSE(p.skus(db));
    EXPECT_EQ(db.PoslednyStav(), p.stav);
    EXPECT_FALSE(db.PoslednyUspech());
    // The lock is gone: the same file opens again.
    EXPECT_EQ(Databaza(heslo).Pripoj(cesta), true);
  }
}

// Every look-up of the record runs on an index, whatever the size of the
// record: the engine that the build links (an old planner without
// statistics) walks none of the record's tables whole.
TEST_F(DatabazaTest, EveryLookupOfTheRecordRunsOnAnIndex) {
  for (const std::string& dotaz : DotazyEvidencie()) {
    std::vector<Parameter> parametre;
    for (std::size_t i = 0; i < 9 && dotaz.find("?" + std::to_string(i + 1)) != std::string::npos;
         ++i)
      parametre.emplace_back("1");
    std::vector<std::string> plan;
    ASSERT_TRUE(db_.Dotaz("EXPLAIN QUERY PLAN " + dotaz, parametre, [&](const Databaza::Riadok& r) {
      plan.push_back(r.Text(3));
    })) << dotaz;
    ASSERT_FALSE(plan.empty()) << dotaz;
    for (const std::string& krok : plan)
      EXPECT_TRUE(krok.find("SCAN") == std::string::npos ||
                  (krok.find("Konverzie") == std::string::npos &&
                   krok.find("VypisyKonverzii") == std::string::npos))
          << krok << "\n  in " << dotaz;
  }
}

}  // namespace
}  // namespace mirvano
