// The start-up: the check of the shipped files, and user.dat made from the
// template, carried across from an earlier version, or used as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <tuple>

#include "common/subory.h"
#include "pomocnik_nastavenia.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "settings/zaloha.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::NastaveniaSuboru;
using test::SablonoveNastavenia;
using test::VerziaSuboru;

constexpr std::string_view kVerzia = "1.1.21.1";

const Nastavenia kStare{
    "C:\\Banka\\O'Neill", "C:\\Pohoda\\Výpisy", "tatra_csv", "2612345678", 57, 1};

// The kept copies beside user.dat.
std::vector<fs::path> Zalohy(const fs::path& priecinok) {
  std::vector<fs::path> zalohy;
  for (const auto& polozka : fs::directory_iterator(priecinok))
    if (polozka.path().extension() == ".bak") zalohy.push_back(polozka.path());
  return zalohy;
}

class SpustenieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(test::Sablona(), cesty_.CestaSablona);
    fs::copy_file(test::Info(), cesty_.CestaInfo);
  }

  VysledokSpustenia Spusti(std::string_view verzia = kVerzia, bool mozeMenit = true) {
    return SpustenieAplikacie(db_, cesty_, verzia, mozeMenit);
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
  EXPECT_NE(nfo.find("Mirvano 1.1.21.1\r\n"), std::string::npos);
  EXPECT_NE(nfo.find("v\xFDpis"), std::string::npos);  // "výpis" in Windows-1250
  EXPECT_EQ(nfo.find("\xC3"), std::string::npos);      // no UTF-8 left
  for (std::size_t i = nfo.find('\n'); i != std::string::npos; i = nfo.find('\n', i + 1))
    ASSERT_EQ(nfo[i - 1], '\r') << "line end at byte " << i;
}

// The template and every file made from it are encrypted as this program
// writes files: pages of 4096 bytes, opened by a raw key.
TEST_F(SpustenieTest, TemplateAndUserDatHaveTheEncryptionOfThisProgram) {
  EXPECT_EQ(test::SifrovanieSuboru(test::Sablona()), Databaza::Sifrovanie::Nove);
  ASSERT_EQ(Spusti().Stav, StavSpustenia::Pripravene);
  std::string strana;
  ASSERT_TRUE(db_.Dotaz("PRAGMA cipher_page_size;", {},
                        [&](const Databaza::Riadok& r) { strana = r.Text(0); }));
  EXPECT_EQ(strana, "4096");
  EXPECT_EQ(fs::file_size(cesty_.CestaDatabaza) % 4096, 0u);
  // Another password reads nothing, in either encryption.
  Databaza ine("InyHeslo0123456789ab");
  const Vysledok<void> otvorena = ine.Pripoj(cesty_.CestaDatabaza);
  EXPECT_FALSE(otvorena);
  EXPECT_EQ(otvorena.kod(), KodChyby::Necitatelne);
}

// A user.dat of this version in the encryption of earlier versions (an
// earlier build's, or a copy of one restored) is written anew in this
// program's, whole: its profiles with their Ids and the numbering of Ids,
// its record. A start-up that may not change it reads it as it is.
TEST_F(SpustenieTest, UserDatInTheOldEncryptionIsWrittenAnew) {
  ASSERT_TRUE(VytvorDatabazuNastaveni(cesty_.CestaDatabaza, HesloDatabazy(), kVerzia,
                                      Databaza::Sifrovanie::Povodne));
  std::int64_t druhy = 0;
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(cesty_.CestaDatabaza));
    ASSERT_EQ(db.SifrovanieSuboru(), Databaza::Sifrovanie::Povodne);
    ASSERT_TRUE(UlozNastavenia(db, kStare));
    const auto tretí = PridajProfil(db, "Tretí", kStare);
    const auto d = PridajProfil(db, "Druhý", kStare);
    ASSERT_TRUE(tretí && d);
    druhy = *d;
    ASSERT_TRUE(OdstranProfil(db, *tretí));
    ExportVEvidencii e;
    e.Nazov = "v.csv";
    e.CisloUctu = kStare.CisloUctu;
    e.Odtlacok = EvidenciaDatabazy(db, druhy).Odtlacok("v");
    e.Vypisy.push_back(
        NovyVypisVEvidencii(7, "v.csv (20250314).gpc", "20250314", "o", {{20250314, 1}}));
    ASSERT_TRUE(EvidenciaDatabazy(db, druhy).Zapis(e, 8, {}).ok());
  }
  const std::string povodny = CitajSubor(cesty_.CestaDatabaza);
  ASSERT_EQ(Spusti(kVerzia, false).Nastavenia, kStare);
  db_.Zavri();
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), povodny);

  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Nastavenia, kStare) << v.Dovod;
  EXPECT_EQ(v.Upozornenie, "");
  EXPECT_EQ(db_.SifrovanieSuboru(), Databaza::Sifrovanie::Nove);
  EXPECT_EQ(NacitajNastavenia(db_, druhy)->CisloVypisu, 8);
  const auto historia = HistoriaKonverzii(db_);
  ASSERT_TRUE(historia.ok()) << historia.dovod();
  ASSERT_EQ(historia->size(), 1u);
  ASSERT_EQ(historia->front().Vypisy.size(), 1u);
  EXPECT_EQ(historia->front().Vypisy[0].Nazov, "v.csv (20250314).gpc");
  const Vysledok<int> posledny = EvidenciaDatabazy(db_, druhy).PoslednyVypis();
  ASSERT_TRUE(posledny.ok());
  EXPECT_EQ(*posledny, 7);
  // The Id of the removed profile is not given again.
  const auto novy = PridajProfil(db_, "Nový", kStare);
  ASSERT_TRUE(novy.ok());
  EXPECT_GT(*novy, druhy);
  db_.Zavri();
  EXPECT_EQ(test::SifrovanieSuboru(cesty_.CestaDatabaza), Databaza::Sifrovanie::Nove);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));
  EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
}

TEST_F(SpustenieTest, FirstStartMakesUserDatFromTheTemplate) {
  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene);
  EXPECT_EQ(v.Nastavenia, SablonoveNastavenia());
  EXPECT_EQ(db_.Subor(), cesty_.CestaDatabaza);
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));
  const auto profily = NacitajProfily(db_);
  ASSERT_TRUE(profily.ok());
  ASSERT_EQ(profily->size(), 1u);
  EXPECT_EQ(profily->front().Nazov, "Hlavný");
  EXPECT_EQ(v.Upozornenie, "");
  EXPECT_TRUE(test::Nepotvrdene(cesty_.CestaDatabaza).empty());
}

TEST_F(SpustenieTest, KnownEarlierVersionIsMigratedWithItsSettings) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.12.1", kStare);

  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene);
  EXPECT_EQ(v.Nastavenia, kStare);
  EXPECT_EQ(db_.Subor(), cesty_.CestaDatabaza);
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_EQ(NastaveniaSuboru(cesty_.CestaDatabaza), kStare);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));

  // The next start finds the current version and changes nothing.
  const std::string migrovana = CitajSubor(cesty_.CestaDatabaza);
  EXPECT_EQ(Spusti().Nastavenia, kStare);
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), migrovana);
}

// Every known earlier version without profiles is carried across as the one
// profile, named after its account, with its numbering; nothing is kept
// aside.
class MigraciaTest : public SpustenieTest,
                     public ::testing::WithParamInterface<std::string_view> {};

TEST_P(MigraciaTest, SettingsAreCarriedAcrossAsOneProfile) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, GetParam(), kStare);
  const VysledokSpustenia v = Spusti();
  EXPECT_EQ(v.Nastavenia, kStare) << v.Dovod;
  EXPECT_EQ(v.Upozornenie, "");
  const auto profily = NacitajProfily(db_);
  ASSERT_TRUE(profily.ok()) << profily.dovod();
  ASSERT_EQ(profily->size(), 1u);
  EXPECT_EQ(profily->front().Nazov, kStare.CisloUctu);
  EXPECT_EQ(profily->front().Nastavenia, kStare);
  EXPECT_EQ(profily->front().Id, v.Profil);
  EXPECT_EQ(VybranyProfil(db_), v.Profil);
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_EQ(NastaveniaSuboru(cesty_.CestaDatabaza), kStare);
  EXPECT_EQ(test::SifrovanieSuboru(cesty_.CestaDatabaza), Databaza::Sifrovanie::Nove);
  EXPECT_EQ(std::distance(fs::directory_iterator(priecinok_.cesta()), fs::directory_iterator()),
            3);  // default.dat, release.nfo, user.dat
}

// The versions before profiles: all but the last three known ones.
INSTANTIATE_TEST_SUITE_P(ZnameVerzie, MigraciaTest,
                         ::testing::ValuesIn(ZnameVerzie.begin(), ZnameVerzie.end() - 3),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                           std::string meno(info.param);
                           std::replace(meno.begin(), meno.end(), '.', '_');
                           return meno;
                         });

// Versions before keys numbered the conversions: 0 to 2 the built-in ones,
// a null read as 0. Any other number (3 named a mapping only in versions
// that kept mappings) becomes no conversion, which the settings check
// refuses: never another conversion.
TEST_F(SpustenieTest, ConversionNumbersOfAVersionWithoutProfilesBecomeKeys) {
  for (const auto& [cislo, kluc] :
       {std::pair{"0", "tatra_txt"}, std::pair{"1", "trustpay"}, std::pair{"NULL", "tatra_txt"},
        std::pair{"3", ""}, std::pair{"7", ""}, std::pair{"'x'", ""}}) {
    SCOPED_TRACE(cislo);
    db_.Zavri();
    fs::remove(cesty_.CestaDatabaza);
    test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.16.1", kStare);
    {
      Databaza db(HesloDatabazy());
      ASSERT_TRUE(db.Pripoj(cesty_.CestaDatabaza));
      ASSERT_TRUE(db.Vykonaj("UPDATE Nastavenia SET Format = " + std::string(cislo) + ";"));
    }
    const VysledokSpustenia v = Spusti();
    ASSERT_TRUE(v.Nastavenia.has_value()) << v.Dovod;
    EXPECT_EQ(v.Nastavenia->Format, kluc);
  }
  const std::vector<std::string> chyby = ChybyProfilu(db_, *NacitajNastavenia(db_));
  EXPECT_NE(std::find(chyby.begin(), chyby.end(), "Nie je zvolená konverzia (formát)."),
            chyby.end());
}

// A user.dat of 1.1.18.1 keeps profiles without mappings: its profiles, the
// one selected and the record come across, the conversion of each by its
// key, and mappings can be stored and chosen from then on.
TEST_F(SpustenieTest, ProfilesOfTheVersionBeforeMappingsAreCarriedAcross) {
  ASSERT_EQ(ZnameVerzie.end()[-3], "1.1.18.1");
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.18.1", kStare);
  std::int64_t druhy = 0;
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(cesty_.CestaDatabaza));
    ASSERT_TRUE(db.Vykonaj("UPDATE Profily SET Format = 3;"));  // a number no conversion had
    for (const char* profil : {"'Druhý', 2", "'Tretí', 1", "'Štvrtý', 0", "'Piaty', NULL"})
      ASSERT_TRUE(db.Vykonaj(
          "INSERT INTO Profily (Nazov, Format, PriecinokVstup, PriecinokVystup, CisloUctu, "
          "CisloVypisu, Periodicita) SELECT " +
          std::string(profil) +
          ", PriecinokVstup, PriecinokVystup, CisloUctu, CisloVypisu, Periodicita FROM Profily "
          "WHERE Id = 1;"));
    druhy = 2;
    ASSERT_TRUE(db.Vykonaj("UPDATE VybranyProfil SET IdProfilu = ?1;", {std::to_string(druhy)}));
  }
  const VysledokSpustenia v = Spusti();
  ASSERT_TRUE(v.Nastavenia.has_value()) << v.Dovod;
  EXPECT_EQ(v.Upozornenie, "");
  EXPECT_EQ(v.Profil, druhy);
  EXPECT_EQ(v.Nastavenia, kStare);
  const auto profily = NacitajProfily(db_);
  ASSERT_TRUE(profily.ok()) << profily.dovod();
  std::vector<std::pair<std::string, std::string>> kluce;
  for (const Profil& p : *profily) kluce.emplace_back(p.Nazov, p.Nastavenia.Format);
  EXPECT_EQ(kluce, (std::vector<std::pair<std::string, std::string>>{{"Druhý", "tatra_csv"},
                                                                     {"Hlavný", ""},
                                                                     {"Piaty", "tatra_txt"},
                                                                     {"Tretí", "trustpay"},
                                                                     {"Štvrtý", "tatra_txt"}}));
  // That number named no conversion, and it does not run.
  EXPECT_EQ(ChybyProfilu(db_, profily->at(1).Nastavenia).back(),
            "Nie je zvolená konverzia (formát).");
  const auto mapovania = NacitajMapovania(db_);
  ASSERT_TRUE(mapovania.ok()) << mapovania.dovod();
  EXPECT_TRUE(mapovania->empty());
  const auto m = PridajMapovanie(
      db_, R"({"name": "Banka", "extension": ".csv", "encoding": "utf-8", "separator": ";",
      "header": false, "date_format": "dd.mm.yyyy", "output": "abo",
      "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}}})");
  ASSERT_TRUE(m.ok()) << m.dovod();
  ASSERT_TRUE(UlozMapovanieProfilu(db_, druhy, *m).ok());
  EXPECT_EQ(NacitajNastavenia(db_, druhy)->Format, KlucMapovania(*m));
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
}

// A user.dat of 1.1.19.1 keeps profiles, mappings and the record, and of
// 1.1.20.1 the unconfirmed numbers too: all come across, and a number
// confirmed there stays confirmed.
class PredoslaVerziaTest : public SpustenieTest,
                           public ::testing::WithParamInterface<std::string_view> {};

TEST_P(PredoslaVerziaTest, ProfilesMappingsAndRecordComeAcross) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, GetParam(), kStare);
  const std::int64_t profil = 1, mapovanie = 5;
  std::string polozky;
  {
    // As that version stored them: a conversion by a mapping as 3 with the
    // mapping's Id, and the record's conversions as numbers.
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(cesty_.CestaDatabaza));
    ASSERT_TRUE(
        db.Vykonaj("INSERT INTO Mapovania (Id, Nazov, Json) VALUES (?1, 'Banka', ?2);",
                   {std::to_string(mapovanie),
                    R"({"name": "Banka", "extension": ".csv", "encoding": "utf-8", "separator": ";",
         "header": false, "date_format": "dd.mm.yyyy", "output": "abo",
         "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}}})"}));
    ASSERT_TRUE(db.Vykonaj("UPDATE Profily SET Format = 3, IdMapovania = ?1, CisloVypisu = 58;",
                           {std::to_string(mapovanie)}));
    for (const char* iny : {"'Bez mapovania', 3, 0", "'Odstránené', -1, 0", "'Tatra', 0, 9"})
      ASSERT_TRUE(db.Vykonaj(
          "INSERT INTO Profily (Nazov, Format, IdMapovania, PriecinokVstup, PriecinokVystup, "
          "CisloUctu, CisloVypisu, Periodicita) SELECT " +
          std::string(iny) +
          ", PriecinokVstup, PriecinokVystup, CisloUctu, CisloVypisu, Periodicita FROM "
          "Profily WHERE Id = 1;"));
    // One export of each conversion number, with one item each.
    for (const auto& [id, format] : {std::pair{1, 3}, std::pair{2, 0}})
      ASSERT_TRUE(db.Vykonaj(
          "INSERT INTO Konverzie (Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, IdProfilu) "
          "VALUES (?1, 'v.csv', ?1, ?2, ?3, '2024-05-02 10:00:00', 1);",
          {std::to_string(id), std::to_string(format), kStare.CisloUctu}));
    polozky = std::string("\x23\xDB\x32\x01") + std::string("\x2A\0\0\0\0\0\0\0", 8);
    for (const int id : {1, 2})
      ASSERT_TRUE(db.Vykonaj(
          "INSERT INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok, DatumOd, "
          "DatumDo, Polozky) VALUES (?1, 57, 'v (20110115).gpc', '20110115', 'o', 20110115, "
          "20110115, ?2);",
          {std::to_string(id), Parameter::Blob(polozky)}));
  }
  const VysledokSpustenia v = Spusti();
  ASSERT_TRUE(v.Nastavenia.has_value()) << v.Dovod;
  EXPECT_EQ(v.Upozornenie, "");
  EXPECT_EQ(v.Profil, profil);
  EXPECT_EQ(v.Nastavenia->CisloVypisu, 58);
  EXPECT_EQ(v.Nastavenia->Format, "mapping:5");
  EXPECT_EQ(NajdiMapovanie(db_, mapovanie)->Nazov, "Banka");
  const auto profily = NacitajProfily(db_);
  ASSERT_TRUE(profily.ok()) << profily.dovod();
  std::vector<std::pair<std::string, std::string>> kluce;
  for (const Profil& p : *profily) kluce.emplace_back(p.Nazov, p.Nastavenia.Format);
  EXPECT_EQ(kluce, (std::vector<std::pair<std::string, std::string>>{{"Bez mapovania", "mapping:0"},
                                                                     {"Hlavný", "mapping:5"},
                                                                     {"Odstránené", ""},
                                                                     {"Tatra", "tatra_txt"}}));
  EXPECT_EQ(ChybyProfilu(db_, profily->at(0).Nastavenia).back(),
            "Mapovanie, ktoré profil používa ako konverziu, už neexistuje.");
  EXPECT_EQ(ChybyProfilu(db_, profily->at(2).Nastavenia).back(),
            "Nie je zvolená konverzia (formát).");
  const auto historia = HistoriaKonverzii(db_);
  ASSERT_TRUE(historia.ok()) << historia.dovod();
  ASSERT_EQ(historia->size(), 2u);
  EXPECT_EQ(historia->at(0).Format, "tatra_txt");
  EXPECT_EQ(historia->at(1).Format, "mapping");
  // The record did not note which mapping converted the export: any
  // mapping's run finds its items, a mapping imported again too; a built-in
  // conversion's run finds only its own.
  for (const auto& [format, pocet] : {std::pair{"mapping:5", 1}, std::pair{"mapping:6", 1},
                                      std::pair{"tatra_txt", 1}, std::pair{"tatra_csv", 0}}) {
    const auto najdene =
        EvidenciaDatabazy(db_, profil).Polozky({{20110115, 42}}, format, kStare.CisloUctu);
    ASSERT_TRUE(najdene.ok()) << najdene.dovod();
    EXPECT_EQ(najdene->at(0).Pocet, pocet) << format;
  }
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_EQ(test::SifrovanieSuboru(cesty_.CestaDatabaza), Databaza::Sifrovanie::Nove);
  EXPECT_TRUE(test::Nepotvrdene(cesty_.CestaDatabaza).empty());
  EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
}

INSTANTIATE_TEST_SUITE_P(ProfilyAMapovania, PredoslaVerziaTest,
                         ::testing::Values(ZnameVerzie.end()[-2], ZnameVerzie.end()[-1]),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                           std::string meno(info.param);
                           std::replace(meno.begin(), meno.end(), '.', '_');
                           return meno;
                         });

// A number unconfirmed in a file that keeps them stays unconfirmed when its
// profiles are carried across; one confirmed there stays confirmed. So does
// a profile's currency.
TEST_F(SpustenieTest, UnconfirmedNumbersAreCarriedAcross) {
  const fs::path stara = priecinok_ / "stara.dat";
  test::VytvorDatabazu(stara, kVerzia, kStare);
  Vysledok<std::int64_t> druhy = Chyba{""};
  Nastavenia vUsd = kStare;
  vUsd.Mena = "USD";
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(stara));
    druhy = PridajProfil(db, "Druhý", vUsd);
    ASSERT_TRUE(druhy.ok()) << druhy.dovod();
    ASSERT_TRUE(ZrusPotvrdenieCisel(db));
    ASSERT_TRUE(PotvrdCislo(db, *VybranyProfil(db), 58));
  }
  fs::copy_file(test::Sablona(), cesty_.CestaDatabaza);
  ASSERT_TRUE(db_.Pripoj(cesty_.CestaDatabaza));
  ASSERT_TRUE(PrenesProfily(db_, stara));
  EXPECT_EQ(NacitajNastavenia(db_, *druhy), vUsd);
  db_.Zavri();
  EXPECT_EQ(test::Nepotvrdene(cesty_.CestaDatabaza), std::vector<std::int64_t>{*druhy});
}

TEST_F(SpustenieTest, ProfileWithoutAnAccountIsNamedHlavny) {
  Nastavenia bezUctu = kStare;
  bezUctu.CisloUctu = "";
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.16.1", bezUctu);
  EXPECT_EQ(Spusti().Nastavenia, bezUctu);
  const auto profily = NacitajProfily(db_);
  ASSERT_TRUE(profily.ok());
  ASSERT_EQ(profily->size(), 1u);
  EXPECT_EQ(profily->front().Nazov, "Hlavný");
}

TEST_F(SpustenieTest, MigratedNullNumberKeepsTheTemplatesValue) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.0.1.0", kStare);
  {
    Databaza stara(HesloDatabazy());
    ASSERT_TRUE(stara.Pripoj(cesty_.CestaDatabaza));
    ASSERT_TRUE(stara.Vykonaj("UPDATE Nastavenia SET CisloVypisu = NULL, CisloUctu = NULL;"));
  }
  Nastavenia ocakavane = kStare;
  ocakavane.CisloVypisu = 1;
  ocakavane.CisloUctu = "";
  EXPECT_EQ(Spusti().Nastavenia, ocakavane);
}

TEST_F(SpustenieTest, CurrentVersionIsUsedUnchanged) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
  const std::string pred = CitajSubor(cesty_.CestaDatabaza);
  const auto cas = fs::last_write_time(cesty_.CestaDatabaza);

  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene);
  EXPECT_EQ(v.Nastavenia, kStare);
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);
  EXPECT_EQ(fs::last_write_time(cesty_.CestaDatabaza), cas);
}

// Bytes of a file with `pocet` bytes from `pozicia` on turned over.
std::string Zmenene(std::string obsah, std::size_t pozicia, std::size_t pocet = 4) {
  for (std::size_t i = pozicia; i < pozicia + pocet && i < obsah.size(); ++i)
    obsah[i] = static_cast<char>(~obsah[i]);
  return obsah;
}

// A user.dat that start-up cannot use is replaced by the template, but only
// after a copy of it is kept beside it; the result says so once.
TEST_F(SpustenieTest, UnknownOrUnreadableUserDatIsKeptAndReplacedByTheTemplate) {
  using Vytvor = std::function<void(const fs::path&)>;
  // Damage done to a user.dat of this version that holds kStare.
  auto poskod = [](std::function<std::string(std::string)> zmen) -> Vytvor {
    return [zmen](const fs::path& c) {
      test::VytvorDatabazu(c, kVerzia, kStare);
      test::ZapisSubor(c, zmen(CitajSubor(c)));
    };
  };
  const std::vector<std::tuple<const char*, Vytvor, bool>> pripady = {
      // name, user.dat, whether its version could be read
      {"newer version", [](auto& c) { test::VytvorDatabazu(c, "1.2.0.0", kStare); }, true},
      {"version with a blank", [](auto& c) { test::VytvorDatabazu(c, "1.1.16.0 ", kStare); }, true},
      {"another password",
       [](auto& c) { test::VytvorDatabazu(c, "1.1.12.1", kStare, "InyHeslo0123456789ab"); }, false},
      {"no database", [](auto& c) { test::ZapisSubor(c, "Mirvano\r\nnie databáza\r\n"); }, false},
      {"zero-length", [](auto& c) { test::ZapisSubor(c, ""); }, false},
      {"truncated to 1000 bytes", poskod([](std::string o) { return o.substr(0, 1000); }), false},
      {"garbage", poskod([](std::string o) { return Zmenene(o, 0, o.size()); }), false},
      {"4 bytes changed in the middle",
       poskod([](std::string o) { return Zmenene(o, o.size() / 2); }), false},
      // Damage in a page that start-up needs neither for the version nor
      // for the settings.
      {"4 bytes changed in the last page",
       poskod([](std::string o) { return Zmenene(o, o.size() - 100); }), false},
  };
  const std::regex menoZalohy(R"(user\.dat\.\d{4}-\d{2}-\d{2}-\d{4}\.bak)");
  for (const auto& [nazov, vytvor, verziaCitatelna] : pripady) {
    SCOPED_TRACE(nazov);
    for (const fs::path& z : Zalohy(priecinok_.cesta())) fs::remove(z);
    fs::remove(cesty_.CestaDatabaza);
    vytvor(cesty_.CestaDatabaza);
    const std::string povodny = CitajSubor(cesty_.CestaDatabaza);

    VysledokSpustenia v = Spusti();
    ASSERT_EQ(v.Stav, StavSpustenia::Pripravene);
    EXPECT_EQ(v.Nastavenia, SablonoveNastavenia()) << v.Dovod;
    db_.Zavri();
    EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);

    const std::vector<fs::path> zalohy = Zalohy(priecinok_.cesta());
    ASSERT_EQ(zalohy.size(), 1u);
    EXPECT_EQ(v.ZalohaPovodnej, zalohy[0]);
    EXPECT_TRUE(std::regex_match(zalohy[0].filename().string(), menoZalohy)) << zalohy[0];
    EXPECT_EQ(CitajSubor(zalohy[0]), povodny);
    EXPECT_NE(v.Upozornenie.find(zalohy[0].string()), std::string::npos) << v.Upozornenie;
    EXPECT_NE(v.Upozornenie.find("predvolenými nastaveniami"), std::string::npos);
    EXPECT_EQ(v.Upozornenie.find("neznámej verzii") != std::string::npos, verziaCitatelna)
        << v.Upozornenie;
    // The numbering it went on from is lost: no run until it is confirmed.
    EXPECT_NE(v.Upozornenie.find("--save --profile NÁZOV --number N"), std::string::npos);
    EXPECT_EQ(test::Nepotvrdene(cesty_.CestaDatabaza), std::vector<std::int64_t>{v.Profil});

    // Told once: the next start finds the fresh user.dat in order.
    v = Spusti();
    EXPECT_EQ(v.Nastavenia, SablonoveNastavenia());
    EXPECT_EQ(v.Upozornenie, "");
    EXPECT_EQ(v.ZalohaPovodnej, fs::path());
    EXPECT_EQ(Zalohy(priecinok_.cesta()).size(), 1u);
  }
}

// A damaged user.dat is kept and replaced by the newest kept copy that
// reads, with its numbering; only when none reads does the template come,
// with every number unconfirmed.
TEST_F(SpustenieTest, DamagedUserDatIsRestoredFromTheNewestCopyThatReads) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);  // number 57
  const std::int64_t profil = Spusti().Profil;
  ASSERT_TRUE(ZalohujNastavenia(db_, cesty_).ok());
  ASSERT_TRUE(UlozCisloVypisu(db_, profil, 81));
  ASSERT_TRUE(ZalohujNastavenia(db_, cesty_).ok());
  ASSERT_TRUE(UlozCisloVypisu(db_, profil, 90));  // in no copy
  db_.Zavri();
  const auto& [najnovsia, starsia] = cesty_.CestyZaloh;
  auto poskod = [](const fs::path& c) { test::ZapisSubor(c, Zmenene(CitajSubor(c), 0, 4096)); };
  const std::regex cas(R"(.* z \d\d\.\d\d\.\d{4} \d\d:\d\d\. .*)");

  struct Pripad {
    const char* nazov;
    std::vector<fs::path> poskodene;  // besides user.dat
    int cislo;                        // the restored number; 0: the template's
    fs::path obnovena;
  };
  for (const auto& [nazov, poskodene, cislo, obnovena] :
       {Pripad{"the newest copy reads", {}, 81, najnovsia},
        Pripad{"only the older copy reads", {najnovsia}, 57, starsia},
        Pripad{"no copy reads", {starsia}, 0, {}}}) {
    SCOPED_TRACE(nazov);
    for (const fs::path& z : Zalohy(priecinok_.cesta())) fs::remove(z);
    poskod(cesty_.CestaDatabaza);
    for (const fs::path& c : poskodene) poskod(c);
    const std::string povodny = CitajSubor(cesty_.CestaDatabaza);
    const std::string kopie[] = {CitajSubor(najnovsia), CitajSubor(starsia)};

    const VysledokSpustenia v = Spusti();
    ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
    EXPECT_EQ(v.Obnovena, obnovena);
    const std::vector<fs::path> zalohy = Zalohy(priecinok_.cesta());
    ASSERT_EQ(zalohy.size(), 1u);
    EXPECT_EQ(v.ZalohaPovodnej, zalohy[0]);
    EXPECT_EQ(CitajSubor(zalohy[0]), povodny);
    EXPECT_NE(v.Upozornenie.find("uložený ako " + CestaUtf8(zalohy[0])), std::string::npos)
        << v.Upozornenie;
    if (cislo != 0) {
      EXPECT_EQ(v.Nastavenia->CisloVypisu, cislo);
      EXPECT_EQ(v.Nastavenia->CisloUctu, kStare.CisloUctu);
      EXPECT_NE(v.Upozornenie.find("zo záložnej kópie " + CestaUtf8(obnovena) + " z "),
                std::string::npos)
          << v.Upozornenie;
      EXPECT_TRUE(std::regex_match(v.Upozornenie, cas)) << v.Upozornenie;
      EXPECT_NE(v.Upozornenie.find("skontrolujte číslo ďalšieho výpisu"), std::string::npos);
      EXPECT_TRUE(test::Nepotvrdene(cesty_.CestaDatabaza).empty());
    } else {
      EXPECT_EQ(v.Nastavenia, SablonoveNastavenia());
      EXPECT_NE(v.Upozornenie.find("Ani záložné kópie nastavení " + CestaUtf8(najnovsia) + ", " +
                                   CestaUtf8(starsia) + " sa nedali prečítať."),
                std::string::npos)
          << v.Upozornenie;
      EXPECT_EQ(test::Nepotvrdene(cesty_.CestaDatabaza), std::vector<std::int64_t>{v.Profil});
    }
    // The copies stay as they were.
    EXPECT_EQ(CitajSubor(najnovsia), kopie[0]);
    EXPECT_EQ(CitajSubor(starsia), kopie[1]);
    EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));
    db_.Zavri();
  }
}

// Without user.dat: a new installation starts from the template; a user.dat
// gone is restored from its copy, a copy of an earlier version carried
// across as that version's user.dat would be; copies that do not read give
// the template with the number unconfirmed.
TEST_F(SpustenieTest, MissingUserDatIsRestoredFromACopy) {
  const fs::path& najnovsia = cesty_.CestyZaloh[0];
  test::VytvorDatabazu(najnovsia, "1.1.19.1", kStare);
  VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  EXPECT_EQ(v.Nastavenia, kStare);
  EXPECT_EQ(v.Obnovena, najnovsia);
  EXPECT_EQ(v.ZalohaPovodnej, fs::path());
  EXPECT_EQ(v.Upozornenie.rfind("Súbor nastavení " + CestaUtf8(cesty_.CestaDatabaza) +
                                    " chýbal, preto program obnovil nastavenia zo záložnej kópie " +
                                    CestaUtf8(najnovsia) + " z ",
                                0),
            0u)
      << v.Upozornenie;
  db_.Zavri();
  EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
  EXPECT_EQ(VerziaSuboru(najnovsia), "1.1.19.1");
  EXPECT_TRUE(test::Nepotvrdene(cesty_.CestaDatabaza).empty());

  fs::remove(cesty_.CestaDatabaza);
  test::ZapisSubor(najnovsia, "nie databáza");
  v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  EXPECT_EQ(v.Nastavenia, SablonoveNastavenia());
  EXPECT_EQ(v.Obnovena, fs::path());
  EXPECT_NE(v.Upozornenie.find("Ani záložná kópia nastavení " + CestaUtf8(najnovsia) +
                               " sa nedala prečítať."),
            std::string::npos)
      << v.Upozornenie;
  EXPECT_EQ(test::Nepotvrdene(cesty_.CestaDatabaza), std::vector<std::int64_t>{v.Profil});
  EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
}

// The start-up reads what it needs, not every page: a damaged page of the
// record stays unseen until the check of the next copy meets it; that marks
// user.dat, and the next start-up checks it whole and restores the newest
// copy. A journal left beside user.dat (a change cut short) has it checked
// too, and so has a user.dat of which no copy is kept.
TEST_F(SpustenieTest, DamagedPageFoundLaterIsCheckedAtTheNextStart) {
  const auto& najnovsia = cesty_.CestyZaloh[0];
  for (const std::string_view pripad : {"copy", "journal", "no copy"}) {
    SCOPED_TRACE(pripad);
    for (const auto& polozka : fs::directory_iterator(priecinok_.cesta()))
      if (polozka.path() != cesty_.CestaSablona && polozka.path() != cesty_.CestaInfo)
        fs::remove(polozka.path());
    test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
    ASSERT_EQ(Spusti().Stav, StavSpustenia::Pripravene);
    ASSERT_TRUE(ZalohujNastavenia(db_, cesty_).ok());
    db_.Zavri();
    // The last page: a table's, not one that the start-up reads.
    const std::string dobry = CitajSubor(cesty_.CestaDatabaza);
    test::ZapisSubor(cesty_.CestaDatabaza, Zmenene(dobry, dobry.size() - 100));
    const std::string poskodeny = CitajSubor(cesty_.CestaDatabaza);
    if (pripad == "journal") test::ZapisSubor(fs::path(cesty_.CestaDatabaza) += "-journal", "");
    if (pripad == "no copy") fs::remove(najnovsia);
    if (pripad == "copy") {
      ASSERT_EQ(Spusti().Stav, StavSpustenia::Pripravene);
      EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), poskodeny);
      EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
      EXPECT_FALSE(ZalohujNastavenia(db_, cesty_).ok());
      EXPECT_TRUE(fs::exists(cesty_.CestaKontroly));
      db_.Zavri();
    }
    const VysledokSpustenia v = Spusti();
    ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
    ASSERT_EQ(Zalohy(priecinok_.cesta()).size(), 1u);
    EXPECT_EQ(CitajSubor(Zalohy(priecinok_.cesta())[0]), poskodeny);
    EXPECT_EQ(v.Obnovena, pripad == "no copy" ? fs::path() : najnovsia);
    EXPECT_FALSE(fs::exists(cesty_.CestaKontroly));
    db_.Zavri();
  }
}

// A copy kept in the encryption of earlier versions restores a missing
// user.dat as any copy does: one of this version as it is, one of an
// earlier version carried across; the restored user.dat is in this
// program's encryption, and the copy stays as it was.
TEST_F(SpustenieTest, CopyInTheOldEncryptionStillRestores) {
  const fs::path& najnovsia = cesty_.CestyZaloh[0];
  for (const std::string_view verzia : {kVerzia, std::string_view("1.1.20.1")}) {
    SCOPED_TRACE(verzia);
    fs::remove(cesty_.CestaDatabaza);
    fs::remove(najnovsia);
    if (verzia == kVerzia) {
      ASSERT_TRUE(VytvorDatabazuNastaveni(najnovsia, HesloDatabazy(), kVerzia,
                                          Databaza::Sifrovanie::Povodne));
      Databaza db(HesloDatabazy());
      ASSERT_TRUE(db.Pripoj(najnovsia));
      ASSERT_TRUE(UlozNastavenia(db, kStare));
    } else {
      test::VytvorDatabazu(najnovsia, verzia, kStare);
    }
    ASSERT_EQ(test::SifrovanieSuboru(najnovsia), Databaza::Sifrovanie::Povodne);
    const std::string kopia = CitajSubor(najnovsia);
    const VysledokSpustenia v = Spusti();
    ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
    EXPECT_EQ(v.Nastavenia, kStare);
    EXPECT_EQ(v.Obnovena, najnovsia);
    db_.Zavri();
    EXPECT_EQ(VerziaSuboru(cesty_.CestaDatabaza), kVerzia);
    EXPECT_EQ(test::SifrovanieSuboru(cesty_.CestaDatabaza), Databaza::Sifrovanie::Nove);
    EXPECT_EQ(CitajSubor(najnovsia), kopia);
  }
}

// A newer program's user.dat is never replaced by an older copy of it.
TEST_F(SpustenieTest, UnknownVersionGetsTheTemplateEvenWithACopy) {
  test::VytvorDatabazu(cesty_.CestyZaloh[0], kVerzia, kStare);
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.2.0.0", kStare);
  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  EXPECT_EQ(v.Nastavenia, SablonoveNastavenia());
  EXPECT_EQ(v.Obnovena, fs::path());
  EXPECT_EQ(Zalohy(priecinok_.cesta()).size(), 1u);
  EXPECT_EQ(test::Nepotvrdene(cesty_.CestaDatabaza), std::vector<std::int64_t>{v.Profil});
}

// A start-up that may not change user.dat (it holds no lock, or only reads)
// changes no file of the program folder: what needs a change is refused
// with what is wrong; a user.dat in order is used.
TEST_F(SpustenieTest, StartUpThatMayNotChangeLeavesEveryFileAsItWas) {
  auto obsah = [&] {
    std::map<std::string, std::string> subory;
    for (const auto& polozka : fs::directory_iterator(priecinok_.cesta()))
      subory[polozka.path().filename().string()] = CitajSubor(polozka.path());
    return subory;
  };
  const std::string subor = "Súbor nastavení " + CestaUtf8(cesty_.CestaDatabaza);
  const std::vector<std::tuple<const char*, std::function<void()>, std::string>> pripady = {
      {"no user.dat, a copy", [] {}, subor + " neexistuje."},
      {"no database", [&] { test::ZapisSubor(cesty_.CestaDatabaza, "nie databáza"); },
       subor + " sa nedal prečítať (je poškodený alebo bol uložený s iným heslom)."},
      {"damaged pages",
       [&] {
         test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
         const std::string o = CitajSubor(cesty_.CestaDatabaza);
         test::ZapisSubor(cesty_.CestaDatabaza, Zmenene(o, o.size() - 100));
         // As the check of a copy left it.
         test::ZapisSubor(cesty_.CestaKontroly, "");
       },
       subor + " sa nedal prečítať (je poškodený alebo bol uložený s iným heslom)."},
      {"earlier version", [&] { test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.18.1", kStare); },
       subor + " patrí staršej verzii programu (1.1.18.1) a nastavenia z neho treba preniesť do "
               "tejto verzie."},
      {"unknown version", [&] { test::VytvorDatabazu(cesty_.CestaDatabaza, "1.2.0.0", kStare); },
       subor + " patrí neznámej verzii programu (1.2.0.0)."},
  };
  test::VytvorDatabazu(cesty_.CestyZaloh[0], kVerzia, kStare);
  for (const auto& [nazov, priprav, dovod] : pripady) {
    SCOPED_TRACE(nazov);
    fs::remove(cesty_.CestaDatabaza);
    fs::remove(cesty_.CestaKontroly);
    priprav();
    const auto pred = obsah();
    const VysledokSpustenia v = Spusti(kVerzia, false);
    EXPECT_EQ(v.Stav, StavSpustenia::TrebaPripravit);
    EXPECT_EQ(v.Dovod, dovod);
    EXPECT_EQ(v.Upozornenie, "");
    EXPECT_FALSE(db_.JePripojena());
    EXPECT_TRUE(obsah() == pred);
  }
  fs::remove(cesty_.CestaDatabaza);
  test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
  const auto pred = obsah();
  EXPECT_EQ(Spusti(kVerzia, false).Nastavenia, kStare);
  EXPECT_TRUE(obsah() == pred);
}

// Another program holds user.dat locked for longer than start-up waits:
// nothing is replaced or kept, and the result says the settings are busy.
TEST_F(SpustenieTest, LockedUserDatIsNotReplaced) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.12.1", kStare);
  const std::string pred = CitajSubor(cesty_.CestaDatabaza);
  {
    test::Zamok zamok(cesty_.CestaDatabaza);
    const VysledokSpustenia v = Spusti();
    EXPECT_EQ(v.Stav, StavSpustenia::Obsadene);
    EXPECT_EQ(v.Nastavenia, std::nullopt);
    EXPECT_NE(v.Dovod.find("práve používa iný program"), std::string::npos) << v.Dovod;
    EXPECT_FALSE(db_.JePripojena());
  }
  EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);
  EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
  EXPECT_FALSE(fs::exists(cesty_.CestaNovaDatabaza));

  // Once it is free, the settings are carried across as usual.
  EXPECT_EQ(Spusti().Nastavenia, kStare);
}

// A copy of the settings is read back before it is kept, owner-only, as the
// newest of two; one that cannot be made or does not read back harms
// neither user.dat nor the copies kept before.
TEST_F(SpustenieTest, CopiesAreVerifiedAndKeptInTwoGenerations) {
  test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kStare);
  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene);
  const auto& [najnovsia, starsia] = cesty_.CestyZaloh;
  for (const int cislo : {60, 61}) {
    ASSERT_TRUE(UlozCisloVypisu(db_, v.Profil, cislo));
    const Vysledok<Zaloha> zaloha = ZalohujNastavenia(db_, cesty_);
    ASSERT_TRUE(zaloha.ok()) << zaloha.dovod();
    EXPECT_EQ(zaloha->Cesta, najnovsia);
  }
  EXPECT_EQ(NastaveniaSuboru(najnovsia).CisloVypisu, 61);
  EXPECT_EQ(NastaveniaSuboru(starsia).CisloVypisu, 60);
  EXPECT_FALSE(fs::exists(cesty_.CestaNovejZalohy));
#ifndef _WIN32
  EXPECT_EQ(fs::status(najnovsia).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif
  const std::string pred[] = {CitajSubor(cesty_.CestaDatabaza), CitajSubor(najnovsia),
                              CitajSubor(starsia)};
  auto nezmenene = [&] {
    EXPECT_EQ(CitajSubor(najnovsia), pred[1]);
    EXPECT_EQ(CitajSubor(starsia), pred[2]);
    EXPECT_FALSE(fs::exists(cesty_.CestaNovejZalohy));
  };

  {
    SCOPED_TRACE("no room for the new copy");
    fs::create_directories(cesty_.CestaNovejZalohy / "obsadene");
    EXPECT_FALSE(ZalohujNastavenia(db_, cesty_).ok());
    EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred[0]);
    fs::remove_all(cesty_.CestaNovejZalohy);
    nezmenene();
  }
  {
    SCOPED_TRACE("user.dat damaged under the open connection, every page due its check");
    db_.Zavri();
    // The last page: a table's, not the schema's that opening reads.
    test::ZapisSubor(cesty_.CestaDatabaza, Zmenene(pred[0], pred[0].size() - 100));
    fs::remove(cesty_.CestaPoslednejKontroly);
    ASSERT_TRUE(db_.Pripoj(cesty_.CestaDatabaza));
    const Vysledok<Zaloha> zaloha = ZalohujNastavenia(db_, cesty_);
    EXPECT_FALSE(zaloha.ok());
    EXPECT_NE(TextNevytvorenejZalohy(cesty_, zaloha.dovod()).find(CestaUtf8(najnovsia)),
              std::string::npos);
    nezmenene();
  }
}

// The settings and every copy of them hold the accounts and the record of
// conversions: they are their owner's alone whatever the umask (user.dat
// made from the template, the engine's journal while a change is written,
// a kept copy, a copy kept before a replacement), and a start-up narrows
// the ones that an earlier version left open to all, even one that may
// not change user.dat.
TEST_F(SpustenieTest, TheSettingsAndTheirCopiesAreTheOwnersAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "a file on Windows has the access of its folder";
#else
  fs::permissions(cesty_.CestaSablona, fs::perms::owner_read | fs::perms::group_read |
                                           fs::perms::others_read);  // as installed
  const test::Umask umask(0);
  const VysledokSpustenia v = Spusti();
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  EXPECT_EQ(test::Prava(cesty_.CestaDatabaza), 0600u);
  const Vysledok<void> zmena = db_.Transakcia([&]() -> Vysledok<void> {
    if (Vysledok<void> z = db_.Vykonaj("UPDATE Profily SET CisloVypisu = 60;"); !z) return z;
    const fs::path journal = fs::path(cesty_.CestaDatabaza) += "-journal";
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(test::Prava(journal), 0600u);
    return {};
  });
  ASSERT_TRUE(zmena.ok()) << zmena.dovod();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ZalohujNastavenia(db_, cesty_).ok());
  const Vysledok<fs::path> bak =
      ZalohujSubor(cesty_.CestaDatabaza, std::chrono::system_clock::now());
  ASSERT_TRUE(bak.ok()) << bak.dovod();
  const std::vector<fs::path> subory = {cesty_.CestaDatabaza, cesty_.CestyZaloh[0],
                                        cesty_.CestyZaloh[1], *bak};
  for (const fs::path& subor : subory) EXPECT_EQ(test::Prava(subor), 0600u) << subor;

  db_.Zavri();
  for (const fs::path& subor : subory) test::NastavPrava(subor, 0644);
  ASSERT_EQ(Spusti(kVerzia, false).Stav, StavSpustenia::Pripravene);
  for (const fs::path& subor : subory) EXPECT_EQ(test::Prava(subor), 0600u) << subor;
  EXPECT_EQ(test::Prava(cesty_.CestaSablona), 0444u);  // the program's own: left alone
#endif
}

TEST(ZalohujSubor, KeepsACopyUnderTheTimeAndNeverReplacesOne) {
  test::DocasnyPriecinok priecinok;
  const fs::path subor = priecinok.cesta() / "user.dat";
  test::ZapisSubor(subor, std::string("obsah\0\xFF", 7));
  std::tm miestny{};
  miestny.tm_year = 2026 - 1900;
  miestny.tm_mon = 11;
  miestny.tm_mday = 16;
  miestny.tm_hour = 14;
  miestny.tm_min = 3;
  miestny.tm_sec = 59;
  miestny.tm_isdst = -1;
  const auto cas = std::chrono::system_clock::from_time_t(std::mktime(&miestny));

  std::vector<std::string> mena;
  for (int i = 0; i < 3; ++i) {
    const Vysledok<fs::path> zaloha = ZalohujSubor(subor, cas);
    ASSERT_TRUE(zaloha.ok()) << zaloha.dovod();
    EXPECT_EQ(zaloha->parent_path(), priecinok.cesta());
    EXPECT_EQ(CitajSubor(*zaloha), CitajSubor(subor));
    mena.push_back(zaloha->filename().string());
  }
  EXPECT_EQ(mena, (std::vector<std::string>{"user.dat.2026-12-16-1403.bak",
                                            "user.dat.2026-12-16-1403-2.bak",
                                            "user.dat.2026-12-16-1403-3.bak"}));
  // Nothing but the file and its copies: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(priecinok.cesta()), fs::directory_iterator()), 4);

  const Vysledok<fs::path> ziadna = ZalohujSubor(priecinok.cesta() / "nie.dat", cas);
  EXPECT_EQ(ziadna.dovod(), "súbor alebo priečinok neexistuje");
}

TEST_F(SpustenieTest, ShippedFilesNotInOrderFailTheCheckAndLeaveUserDatAlone) {
  const fs::path& sablona = cesty_.CestaSablona;
  // Each case, and the sentence that names what is wrong after the box's text.
  const std::string zlaSablona = "Súbor " + CestaUtf8(sablona) +
                                 " je poškodený alebo nepatrí tejto verzii programu (" +
                                 std::string(kVerzia) + ").";
  struct Pripad {
    const char* nazov;
    std::function<void()> pokaz;
    std::string veta;
  };
  const std::vector<Pripad> pripady = {
      {"default.dat missing", [&] { fs::remove(sablona); },
       "Chýba súbor " + CestaUtf8(sablona) + "."},
      {"template of another version",
       [&] {
         fs::remove(sablona);
         test::VytvorDatabazu(sablona, "1.1.16.0", SablonoveNastavenia());
       },
       zlaSablona},
      {"template with another password",
       [&] {
         fs::remove(sablona);
         test::VytvorDatabazu(sablona, kVerzia, SablonoveNastavenia(), "InyHeslo0123456789ab");
       },
       zlaSablona},
      {"template is no database", [&] { test::ZapisSubor(sablona, "default"); }, zlaSablona},
      {"release.nfo missing", [&] { fs::remove(cesty_.CestaInfo); },
       "Chýba súbor " + CestaUtf8(cesty_.CestaInfo) + "."},
      {"both missing",
       [&] {
         fs::remove(sablona);
         fs::remove(cesty_.CestaInfo);
       },
       "Chýbajú súbory " + CestaUtf8(sablona) + " a " + CestaUtf8(cesty_.CestaInfo) + "."},
  };
  for (const bool staraDatabaza : {false, true}) {
    for (const auto& [nazov, pokaz, veta] : pripady) {
      SCOPED_TRACE(std::string(nazov) + (staraDatabaza ? ", old user.dat" : ", no user.dat"));
      fs::remove(cesty_.CestaDatabaza);
      if (staraDatabaza) test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.12.1", kStare);
      const std::string pred = CitajSubor(cesty_.CestaDatabaza);
      pokaz();

      const VysledokSpustenia v = Spusti();
      EXPECT_EQ(v.Stav, StavSpustenia::ChybneSubory);
      EXPECT_EQ(TextChybySuborov(v), std::string(kChybaSuborov) + "\n\n" + veta);
      EXPECT_EQ(v.Nastavenia, std::nullopt);
      EXPECT_FALSE(db_.JePripojena());
      EXPECT_EQ(fs::exists(cesty_.CestaDatabaza), staraDatabaza);
      EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);

      fs::copy_file(test::Sablona(), sablona, fs::copy_options::overwrite_existing);
      fs::copy_file(test::Info(), cesty_.CestaInfo, fs::copy_options::overwrite_existing);
    }
    // The program version unreadable: even the proper template fails.
    const VysledokSpustenia v = Spusti(kNezistena);
    EXPECT_EQ(v.Stav, StavSpustenia::ChybneSubory);
    EXPECT_EQ(v.Dovod, "Verziu programu sa nepodarilo zistiť.");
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
    EXPECT_EQ(v.Stav, StavSpustenia::BezNastaveni);
    EXPECT_EQ(v.Nastavenia, std::nullopt);
    EXPECT_NE(v.Dovod.find("user.dat"), std::string::npos) << v.Dovod;
    EXPECT_EQ(CitajSubor(cesty_.CestaDatabaza), pred);
    // user.dat is as it was, so nothing is kept aside and nothing told.
    EXPECT_EQ(v.Upozornenie, "");
    EXPECT_TRUE(Zalohy(priecinok_.cesta()).empty());
  }
}

TEST(CestyAplikacie, AllInTheProgramFolder) {
  const CestyAplikacie c = CestyAplikacie::Z(fs::path("/opt/mirvano"));
  EXPECT_EQ(c.CestaSablona, fs::path("/opt/mirvano/default.dat"));
  EXPECT_EQ(c.CestaDatabaza, fs::path("/opt/mirvano/user.dat"));
  EXPECT_EQ(c.CestaInfo, fs::path("/opt/mirvano/release.nfo"));
  EXPECT_EQ(c.CestaPomoc, fs::path("/opt/mirvano/TeamViewerQS_sk.exe"));
  EXPECT_EQ(c.CestyZaloh[0], fs::path("/opt/mirvano/user.dat.zaloha"));
  EXPECT_EQ(c.CestyZaloh[1], fs::path("/opt/mirvano/user.dat.zaloha.2"));
  EXPECT_EQ(c.CestaNovejZalohy, fs::path("/opt/mirvano/user.dat.zaloha.novy"));
  EXPECT_EQ(c.CestaKontroly, fs::path("/opt/mirvano/user.dat.kontrola"));
  EXPECT_EQ(c.CestaPoslednejKontroly, fs::path("/opt/mirvano/user.dat.skontrolovany"));
  // An unknown program folder never makes paths relative to the working folder.
  EXPECT_TRUE(CestyAplikacie::Z({}).CestaDatabaza.empty());
}

}  // namespace
}  // namespace mirvano
