// The start-up: the check of the shipped files, and user.dat made from the
// template, carried across from an earlier version, or used as it is.
#include <gtest/gtest.h>

#include <functional>

#include "pomocnik_nastavenia.h"
#include "spustenie.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::NastaveniaSuboru;
using test::SablonoveNastavenia;
using test::VerziaSuboru;

constexpr std::string_view kVerzia = "1.1.17.1";

const Nastavenia kStare{"C:\\Banka\\O'Neill", "C:\\Pohoda\\Výpisy", 2, "2612345678", 57, 1};

class SpustenieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(test::Sablona(), cesty_.CestaSablona);
    fs::copy_file(test::Info(), cesty_.CestaInfo);
  }

  VysledokSpustenia Spusti(std::string_view verzia = kVerzia) {
    return SpustenieAplikacie(db_, cesty_, verzia);
  }

  test::DocasnyPriecinok priecinok_;
  CestyAplikacie cesty_ = CestyAplikacie::Z(priecinok_.cesta());
  Databaza db_{HesloDatabazy()};
};

TEST(SuboryProgramu, BuildShipsTemplateOfThisVersionAndWindows1250Notes) {
  EXPECT_EQ(VerziaProgramu(), kVerzia);
  EXPECT_EQ(VerziaSuboru(test::Sablona()), kVerzia);
  EXPECT_EQ(NastaveniaSuboru(test::Sablona()), SablonoveNastavenia());

  const std::string nfo = CitajSubor(test::Info());
  EXPECT_NE(nfo.find("Mirvano 1.1.17.1\r\n"), std::string::npos);
  EXPECT_NE(nfo.find("v\xFDpis"), std::string::npos);  // "výpis" in Windows-1250
  EXPECT_EQ(nfo.find("\xC3"), std::string::npos);      // no UTF-8 left
  for (std::size_t i = nfo.find('\n'); i != std::string::npos; i = nfo.find('\n', i + 1))
    ASSERT_EQ(nfo[i - 1], '\r') << "line end at byte " << i;
}

TEST_F(SpustenieTest, FirstStartMakesUserDatFromTheTemplate) {
  const VysledokSpustenia v = Spusti();
  ASSERT_TRUE(v.ok);
  EXPECT_EQ(v.nastavenia, SablonoveNastavenia());
  EXPECT_EQ(db_.Subor(), cesty_.CestaDatabaza);
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));
}

TEST_F(SpustenieTest, KnownEarlierVersionIsMigratedWithItsSettings) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.12.1", kStare);

  const VysledokSpustenia v = Spusti();
  ASSERT_TRUE(v.ok);
  EXPECT_EQ(v.nastavenia, kStare);
  EXPECT_EQ(db_.Subor(), cesty_.CestaDatabaza);
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_EQ(NastaveniaSuboru(cesty_.CestaDatabaza), kStare);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));

  // The next start finds the current version and changes nothing.
  const std::string migrovana = CitajSubor(cesty_.CestaDatabaza);
  EXPECT_EQ(Spusti().nastavenia, kStare);
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), migrovana);
}

TEST_F(SpustenieTest, MigratedNullNumberKeepsTheTemplatesValue) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.0.1.0", kStare);
  {
    Databaza stara(HesloDatabazy());
    ASSERT_TRUE(stara.Pripoj(cesty_.CestaDatabaza));
    stara.SQL("UPDATE Nastavenia SET CisloVypisu = NULL, CisloUctu = NULL;");
  }
  Nastavenia ocakavane = kStare;
  ocakavane.CisloVypisu = 1;
  ocakavane.CisloUctu = "";
  EXPECT_EQ(Spusti().nastavenia, ocakavane);
}

TEST_F(SpustenieTest, CurrentVersionIsUsedUnchanged) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
  const std::string pred = CitajSubor(cesty_.CestaDatabaza);
  const auto cas = fs::last_write_time(cesty_.CestaDatabaza);

  const VysledokSpustenia v = Spusti();
  ASSERT_TRUE(v.ok);
  EXPECT_EQ(v.nastavenia, kStare);
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);
  EXPECT_EQ(fs::last_write_time(cesty_.CestaDatabaza), cas);
}

TEST_F(SpustenieTest, UnknownOrUnreadableUserDatIsReplacedByTheTemplate) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> pripady = {
      {"newer version", [](auto& c) { test::VytvorDatabazu(c, "1.2.0.0", kStare); }},
      {"version with a blank", [](auto& c) { test::VytvorDatabazu(c, "1.1.16.0 ", kStare); }},
      {"another password",
       [](auto& c) { test::VytvorDatabazu(c, "1.1.12.1", kStare, "InyHeslo0123456789ab"); }},
      {"no database", [](auto& c) { test::ZapisSubor(c, "Mirvano\r\nnie databáza\r\n"); }},
      {"empty file", [](auto& c) { test::ZapisSubor(c, ""); }},
  };
  for (const auto& [nazov, vytvor] : pripady) {
    SCOPED_TRACE(nazov);
    fs::remove(cesty_.CestaDatabaza);
    vytvor(cesty_.CestaDatabaza);
    const VysledokSpustenia v = Spusti();
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.nastavenia, SablonoveNastavenia());
    db_.Zavri();
    EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  }
}

TEST_F(SpustenieTest, ShippedFilesNotInOrderFailTheCheckAndLeaveUserDatAlone) {
  const fs::path& sablona = cesty_.CestaSablona;
  const std::vector<std::pair<const char*, std::function<void()>>> pripady = {
      {"default.dat missing", [&] { fs::remove(sablona); }},
      {"template of another version",
       [&] {
         fs::remove(sablona);
         test::VytvorDatabazu(sablona, "1.1.16.0", SablonoveNastavenia());
       }},
      {"template with another password",
       [&] {
         fs::remove(sablona);
         test::VytvorDatabazu(sablona, kVerzia, SablonoveNastavenia(), "InyHeslo0123456789ab");
       }},
      {"template is no database", [&] { test::ZapisSubor(sablona, "default"); }},
      {"release.nfo missing", [&] { fs::remove(cesty_.CestaInfo); }},
  };
  for (const bool staraDatabaza : {false, true}) {
    for (const auto& [nazov, pokaz] : pripady) {
      SCOPED_TRACE(std::string(nazov) + (staraDatabaza ? ", old user.dat" : ", no user.dat"));
      fs::remove(cesty_.CestaDatabaza);
      if (staraDatabaza) test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.12.1", kStare);
      const std::string pred = CitajSubor(cesty_.CestaDatabaza);
      pokaz();

      const VysledokSpustenia v = Spusti();
      EXPECT_FALSE(v.ok);
      EXPECT_EQ(v.nastavenia, std::nullopt);
      EXPECT_FALSE(db_.JePripojena());
      EXPECT_EQ(fs::exists(cesty_.CestaDatabaza), staraDatabaza);
      EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);

      fs::copy_file(test::Sablona(), sablona, fs::copy_options::overwrite_existing);
      fs::copy_file(test::Info(), cesty_.CestaInfo, fs::copy_options::overwrite_existing);
    }
    // The program version unreadable: even the proper template fails.
    const VysledokSpustenia v = Spusti(kNezistena);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(fs::exists(cesty_.CestaDatabaza), staraDatabaza);
  }
}

TEST_F(SpustenieTest, FailedReplacementLeavesTheOldUserDat) {
  // Nothing can be put where the new database is assembled, whoever runs this.
  fs::create_directories(cesty_.CestaNovaDatabaza / "obsadene");
  for (const char* verzia : {"1.1.12.1", "1.2.0.0"}) {
    SCOPED_TRACE(verzia);
    fs::remove(cesty_.CestaDatabaza);
    test::VytvorDatabazu(cesty_.CestaDatabaza, verzia, kStare);
    const std::string pred = CitajSubor(cesty_.CestaDatabaza);

    const VysledokSpustenia v = Spusti();
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.nastavenia, std::nullopt);
    EXPECT_NE(v.chyba.find("user.dat"), std::string::npos) << v.chyba;
    EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);
  }
}

TEST(CestyAplikacie, AllInTheProgramFolder) {
  const CestyAplikacie c = CestyAplikacie::Z(fs::path("/opt/mirvano"));
  EXPECT_EQ(c.CestaSablona, fs::path("/opt/mirvano/default.dat"));
  EXPECT_EQ(c.CestaDatabaza, fs::path("/opt/mirvano/user.dat"));
  EXPECT_EQ(c.CestaInfo, fs::path("/opt/mirvano/release.nfo"));
  EXPECT_EQ(c.CestaPomoc, fs::path("/opt/mirvano/TeamViewerQS_sk.exe"));
  // An unknown program folder never makes paths relative to the working folder.
  EXPECT_TRUE(CestyAplikacie::Z({}).CestaDatabaza.empty());
}

}  // namespace
}  // namespace mirvano
