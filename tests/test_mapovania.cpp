// The mappings of the settings store: kept as the text of their file under
// the name it gives, refused with a reason, and chosen by profiles.
#include <gtest/gtest.h>

#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "pomocnik_nastavenia.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {
namespace {

// A mapping file's text named `nazov`, with blanks and a comment that a
// store that rewrote the text would lose.
std::string Json(const std::string& nazov, const std::string& pripona = ".txt") {
  return "{\n  \"name\": \"" + nazov + "\",   \"comment\": \"ručne\",\n  \"extension\": \"" +
         pripona +
         "\", \"encoding\": \"utf-8\", \"separator\": \";\",\n"
         "  \"header\": false, \"date_format\": \"dd.mm.yyyy\", \"output\": \"abo\",\n"
         "  \"columns\": {\"date\": 1, \"amount\": 2, \"currency\": {\"fixed\": \"EUR\"}}\n}\n";
}

class MapovaniaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(test::Sablona(), cesta_);
    ASSERT_TRUE(db_.Pripoj(cesta_));
    profil_ = *VybranyProfil(db_);
  }

  // Every stored mapping as name and text.
  std::vector<std::pair<std::string, std::string>> Ulozene() {
    std::vector<std::pair<std::string, std::string>> ulozene;
    const auto mapovania = NacitajMapovania(db_);
    EXPECT_TRUE(mapovania.ok()) << mapovania.dovod();
    if (mapovania)
      for (const UlozeneMapovanie& m : *mapovania) ulozene.emplace_back(m.Nazov, m.Json);
    return ulozene;
  }

  test::DocasnyPriecinok priecinok_;
  fs::path cesta_ = priecinok_.cesta() / "user.dat";
  Databaza db_{HesloDatabazy()};
  std::int64_t profil_ = 0;
};

TEST_F(MapovaniaTest, TextIsKeptByteForByteUnderTheNameItGives) {
  const std::string banka = "\xEF\xBB\xBF" + Json("  Banka B ");  // a BOM, blanks round the name
  const auto b = PridajMapovanie(db_, banka);
  ASSERT_TRUE(b.ok()) << b.dovod();
  const auto a = PridajMapovanie(db_, Json("brána A"));
  ASSERT_TRUE(a.ok()) << a.dovod();
  EXPECT_EQ(Ulozene(), (std::vector<std::pair<std::string, std::string>>{
                           {"Banka B", banka}, {"brána A", Json("brána A")}}));

  // Replaced: the text, and the name with it.
  ASSERT_TRUE(NahradMapovanie(db_, *b, Json("Banka C")).ok());
  const auto c = NajdiMapovanie(db_, *b);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c->Nazov, "Banka C");
  EXPECT_EQ(c->Json, Json("Banka C"));
  // Its own name again is no clash.
  EXPECT_TRUE(NahradMapovanie(db_, *b, Json("banka c", ".csv")).ok());
}

TEST_F(MapovaniaTest, RefusalsSayWhyAndChangeNothing) {
  const auto a = PridajMapovanie(db_, Json("Banka A"));
  ASSERT_TRUE(a.ok());
  const auto b = PridajMapovanie(db_, Json("Banka B"));
  ASSERT_TRUE(b.ok());
  const auto pred = Ulozene();

  struct Pripad {
    const char* nazov;
    Vysledok<void> vysledok;
    std::string dovod;
  };
  auto pridaj = [&](const std::string& json) -> Vysledok<void> {
    const auto v = PridajMapovanie(db_, json);
    if (!v) return v.chyba();
    return {};
  };
  const std::string zly =
      Json("Banka D").replace(Json("Banka D").find("\"amount\""), 8, "\"suma\"");
  const Pripad pripady[] = {
      // The reason of the mapping's reader, as it gives it.
      {"no JSON", pridaj("{\"name\": "), NacitajMapovanie("{\"name\": ").dovod()},
      {"no mapping", pridaj(zly), NacitajMapovanie(zly).dovod()},
      {"name taken", pridaj(Json("banka a")), "mapovanie s názvom „banka a“ už existuje"},
      {"control character", pridaj(Json("Banka\\nA")),
       "názov mapovania nesmie obsahovať riadiace znaky"},
      {"replaced by a taken name", NahradMapovanie(db_, *b, Json("BANKA A")),
       "mapovanie s názvom „BANKA A“ už existuje"},
      {"replaced by no mapping", NahradMapovanie(db_, *b, "[]"),
       "mapovanie musí byť objekt JSON { … }"},
      {"no such mapping", NahradMapovanie(db_, *b + 10, Json("Banka E")),
       "také mapovanie neexistuje"},
      {"no such mapping removed", OdstranMapovanie(db_, *b + 10), "také mapovanie neexistuje"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    EXPECT_FALSE(p.vysledok.ok());
    EXPECT_EQ(p.vysledok.dovod(), p.dovod);
  }
  EXPECT_FALSE(NacitajMapovanie(zly).dovod().empty());
  EXPECT_EQ(Ulozene(), pred);
}

// A profile converts by a mapping it chose; the mapping is not removed while
// another profile does, and the profile that gives it up is left without a
// conversion.
TEST_F(MapovaniaTest, MappingInUseIsNotRemoved) {
  const auto m = PridajMapovanie(db_, Json("Banka"));
  ASSERT_TRUE(m.ok());
  const auto druhy = PridajProfil(db_, "Druhý", Nastavenia{});
  ASSERT_TRUE(druhy.ok());
  ASSERT_TRUE(UlozMapovanieProfilu(db_, profil_, *m).ok());
  ASSERT_TRUE(UlozMapovanieProfilu(db_, *druhy, *m).ok());
  EXPECT_FALSE(UlozMapovanieProfilu(db_, *druhy, *m + 1).ok());  // no such mapping
  const Nastavenia hlavny = *NacitajNastavenia(db_, profil_);
  EXPECT_EQ(hlavny.Format, "mapping:" + std::to_string(*m));

  const auto mapovanie = MapovanieNastaveni(db_, hlavny);
  ASSERT_TRUE(mapovanie.ok()) << mapovanie.dovod();
  ASSERT_NE(*mapovanie, nullptr);
  EXPECT_EQ((*mapovanie)->Nazov, "Banka");

  const Vysledok<void> odmietnute = OdstranMapovanie(db_, *m, profil_);
  EXPECT_EQ(odmietnute.dovod(), "mapovanie používa ako konverziu profil „Druhý“");
  EXPECT_EQ(NacitajNastavenia(db_, profil_), hlavny);  // nothing given up

  // The other profile moved to a built-in conversion keeps the Id unused.
  ASSERT_TRUE(UlozNastavenie(db_, *druhy, Stlpec::Format, "trustpay"));
  ASSERT_TRUE(OdstranMapovanie(db_, *m, profil_).ok());
  EXPECT_TRUE(Ulozene().empty());
  const Nastavenia bez = *NacitajNastavenia(db_, profil_);
  EXPECT_EQ(bez.Format, "");
  EXPECT_EQ(ChybyProfilu(db_, bez).back(), "Nie je zvolená konverzia (formát).");

  // A profile whose mapping is gone, or no longer reads, is told why.
  Nastavenia stratene = hlavny;
  EXPECT_EQ(MapovanieNastaveni(db_, stratene).dovod(),
            "Mapovanie, ktoré profil používa ako konverziu, už neexistuje.");
  const auto zle = PridajMapovanie(db_, Json("Zlé"));
  ASSERT_TRUE(zle.ok());
  ASSERT_TRUE(db_.Vykonaj("UPDATE Mapovania SET Json = '{\"name\": \"Zlé\"}';"));
  stratene.Format = KlucMapovania(*zle);
  EXPECT_EQ(ChybyProfilu(db_, stratene),
            (std::vector<std::string>{
                "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.",
                "Nebol zadaný existujúci priečinok pre výstupné súbory z konverzie výpisov.",
                "Nebolo zadané číslo bankového účtu spracovávaných výpisov.",
                "Mapovanie „Zlé“ nie je platné (chýba kľúč „extension“)."}));
}

}  // namespace
}  // namespace mirvano
