// The settings database: statements and how they fail, the settings record, and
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
    const Vysledok<std::int64_t> profil = VybranyProfil(db_);
    ASSERT_TRUE(profil) << profil.dovod();
    profil_ = *profil;
  }

  test::DocasnyPriecinok priecinok_;
  fs::path cesta_ = priecinok_.cesta() / "user.dat";
  Databaza db_{HesloDatabazy()};
  std::int64_t profil_ = 0;
};

// Each statement answers whether it went through, and when not, how: the
// code that a caller acts on and the engine's reason.
TEST_F(DatabazaTest, StatementsAnswerHowTheyFailed) {
  std::vector<std::string> cisla;
  auto citaj = [&](const Databaza::Riadok& r) { cisla.push_back(r.Text(0)); };
  ASSERT_TRUE(db_.Dotaz("SELECT Cislo FROM Verzia;", {}, citaj));
  EXPECT_EQ(cisla, std::vector<std::string>{"1.1.21.1"});

  struct Pripad {
    const char* nazov;
    std::function<Vysledok<void>()> prikaz;
    KodChyby kod;
  };
  const std::vector<Pripad> pripady = {
      {"missing table", [&] { return db_.Dotaz("SELECT Cislo FROM Chyba;", {}, citaj); },
       KodChyby::Odmietnute},
      {"two statements",
       [&] { return db_.Vykonaj("SELECT Cislo FROM Verzia; DELETE FROM Verzia;"); },
       KodChyby::Odmietnute},
      {"a value too few", [&] { return db_.Vykonaj("UPDATE Verzia SET Cislo = ?1;"); },
       KodChyby::Odmietnute},
      {"a value too many", [&] { return db_.Vykonaj("DELETE FROM Verzia;", {"1"}); },
       KodChyby::Odmietnute},
      {"no row to change",
       [&] {
         return db_.Zmen("UPDATE Verzia SET Cislo = ?1 WHERE Cislo = ?2;", {"2.0.0.0", "0.0.0.0"},
                         "verzia 0.0.0.0 nie je zapísaná");
       },
       KodChyby::Neexistuje},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    const Vysledok<void> v = p.prikaz();
    EXPECT_FALSE(v);
    EXPECT_EQ(v.kod(), p.kod);
    EXPECT_FALSE(v.dovod().empty());
  }
  // None of them changed anything.
  cisla.clear();
  ASSERT_TRUE(db_.Dotaz("SELECT Cislo FROM Verzia;", {}, citaj));
  EXPECT_EQ(cisla, std::vector<std::string>{"1.1.21.1"});

  db_.Zavri();
  const Vysledok<void> zavreta = db_.Dotaz("SELECT Cislo FROM Verzia;", {}, citaj);
  EXPECT_FALSE(zavreta);
  EXPECT_EQ(zavreta.kod(), KodChyby::Subor);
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
  const Vysledok<Nastavenia> nacitane = NacitajNastavenia(db_);
  ASSERT_TRUE(nacitane) << nacitane.dovod();
  EXPECT_EQ(*nacitane, n);
}

TEST_F(DatabazaTest, IntegerColumnsKeepTheirValueWhenGivenNoWholeNumber) {
  ASSERT_TRUE(UlozCisloVypisu(db_, profil_, 15));
  for (const char* zla : {"", "abc", "1.5", "99999999999"}) {
    EXPECT_FALSE(UlozNastavenie(db_, profil_, Stlpec::CisloVypisu, zla));
    EXPECT_FALSE(UlozNastavenie(db_, profil_, Stlpec::Periodicita, zla));
  }
  const Vysledok<Nastavenia> n = NacitajNastavenia(db_);
  ASSERT_TRUE(n) << n.dovod();
  EXPECT_EQ(n->CisloVypisu, 15);
  EXPECT_EQ(n->Periodicita, 0);
}

// Every way a store can fail is answered as a failure, by each store
// function, with the code of the cause; the file stays as it was.
TEST_F(DatabazaTest, FailedStoresAreAnsweredAsFailures) {
  const Nastavenia n{"C:\\Vstup", "C:\\Vystup", "trustpay", "2612345678", 42, 1};
  ASSERT_TRUE(UlozNastavenia(db_, n));
  const std::string pred = CitajSubor(cesta_);

  struct Pripad {
    const char* nazov;
    std::function<void()> pokaz;
  };
  std::unique_ptr<test::LenNaCitanie> lenNaCitanie;
  const std::vector<Pripad> pripady = {
      {"read-only user.dat",
       [&] {
         lenNaCitanie = std::make_unique<test::LenNaCitanie>(cesta_);
         ASSERT_TRUE(db_.Pripoj(cesta_));  // opens for reading
       }},
      {"no connection", [&] { db_.Zavri(); }},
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
      const Vysledok<void> v = UlozNastavenie(db_, profil_, stlpec, "3");
      EXPECT_FALSE(v);
      EXPECT_EQ(v.kod(), KodChyby::Subor);
    }
    const Vysledok<void> cislo = UlozCisloVypisu(db_, profil_, 43);
    EXPECT_FALSE(cislo);
    EXPECT_EQ(cislo.kod(), KodChyby::Subor);
    EXPECT_FALSE(db_.Vykonaj("UPDATE Profily SET Format = 'tatra_csv';"));
    EXPECT_FALSE(UlozNastavenia(db_, n));
    lenNaCitanie.reset();
    EXPECT_EQ(CitajSubor(cesta_), pred);
    ASSERT_TRUE(db_.Pripoj(cesta_));
  }

  // A statement that goes through but finds no settings row stores nothing.
  ASSERT_TRUE(db_.Vykonaj("DELETE FROM Profily;"));
  const Vysledok<void> bezRiadku = UlozCisloVypisu(db_, profil_, 43);
  EXPECT_FALSE(bezRiadku);
  EXPECT_EQ(bezRiadku.kod(), KodChyby::Neexistuje);
  EXPECT_FALSE(UlozNastavenia(db_, n));
}

TEST_F(DatabazaTest, NullColumnsLoadAsEmptyTextAndZero) {
  ASSERT_TRUE(db_.Vykonaj(
      "UPDATE Profily SET PriecinokVstup = NULL, PriecinokVystup = NULL, Format = NULL, "
      "CisloUctu = NULL, CisloVypisu = NULL, Periodicita = NULL;"));
  const Vysledok<Nastavenia> nacitane = NacitajNastavenia(db_);
  ASSERT_TRUE(nacitane) << nacitane.dovod();
  EXPECT_EQ(*nacitane, (Nastavenia{"", "", "", "", 0, 0}));

  // Without a row there is nothing to load.
  ASSERT_TRUE(db_.Vykonaj("DELETE FROM Profily;"));
  const Vysledok<Nastavenia> ziadne = NacitajNastavenia(db_);
  EXPECT_FALSE(ziadne);
  EXPECT_EQ(ziadne.kod(), KodChyby::Neexistuje);
  EXPECT_FALSE(ziadne.dovod().empty());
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
    std::function<Vysledok<void>(Databaza&)> skus;
    KodChyby kod;
  };
  const std::string heslo = HesloDatabazy();
  const std::vector<Pripad> pripady = {
      {"another password", "InyHeslo0123456789ab", [&](Databaza& db) { return db.Pripoj(cesta); },
       KodChyby::Necitatelne},
      {"no database", heslo,
       [&](Databaza& db) { return db.Pripoj(priecinok.cesta() / "text.dat"); },
       KodChyby::Necitatelne},
      {"missing file", heslo,
       [&](Databaza& db) { return db.Pripoj(priecinok.cesta() / "nie.dat"); }, KodChyby::Subor},
      {"held by another connection", heslo,
       [&](Databaza& db) {
         test::Zamok zamok(cesta);
         return db.Pripoj(cesta);
       },
       KodChyby::Obsadene},
      {"missing table", heslo,
       [&](Databaza& db) {
         if (Vysledok<void> v = db.Pripoj(cesta); !v) return v;
         return db.Vykonaj("SELECT Cislo FROM Chyba;");
       },
       KodChyby::Odmietnute},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    Databaza db(p.heslo);
    const Vysledok<void> v = p.skus(db);
    EXPECT_FALSE(v);
    EXPECT_EQ(v.kod(), p.kod) << v.dovod();
    EXPECT_FALSE(v.dovod().empty());
    // The lock is gone: the same file opens again.
    EXPECT_TRUE(Databaza(heslo).Pripoj(cesta));
  }
}

// Every look-up of the record runs on an index, whatever the size of the
// record: the engine that the build links (an old planner without
// statistics) walks none of the record's tables whole.
TEST_F(DatabazaTest, EveryLookupOfTheRecordRunsOnAnIndex) {
  for (const std::string& dotaz : DotazyEvidencie()) {
    const Vysledok<std::vector<std::string>> plan = test::PlanDotazu(db_, dotaz);
    ASSERT_TRUE(plan) << dotaz;
    ASSERT_FALSE(plan->empty()) << dotaz;
    for (const std::string& krok : *plan)
      EXPECT_TRUE(krok.find("SCAN") == std::string::npos ||
                  (krok.find("Konverzie") == std::string::npos &&
                   krok.find("VypisyKonverzii") == std::string::npos))
          << krok << "\n  in " << dotaz;
  }
}

}  // namespace
}  // namespace mirvano
