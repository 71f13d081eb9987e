// The copies of user.dat kept after the runs that changed it: the older one
// brought up to date row by row, whole copies where that cannot be done or
// every page is due its check, and what each holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "pomocnik_nastavenia.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "settings/zaloha.h"

namespace mirvano {

void PrintTo(SposobZalohy s, std::ostream* os) { *os << "SposobZalohy " << static_cast<int>(s); }

namespace {

using test::ObsahDatabazy;

constexpr std::string_view kVerzia = "1.1.21.1";
const Nastavenia kUcet{"/banka", "/pohoda", "tatra_txt", "2612345678", 57, 0};

constexpr char kMapovanie[] = R"({"name": "Banka", "extension": ".csv", "encoding": "utf-8",
  "separator": ";", "header": false, "date_format": "dd.mm.yyyy", "output": "abo",
  "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}}})";

// The first line where two contents differ, for a readable failure.
std::string Rozdiel(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i])
      return "line " + std::to_string(i) + ": " + (i < a.size() ? a[i] : "<none>") + " | " +
             (i < b.size() ? b[i] : "<none>");
  return "equal";
}

class ZalohaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(test::Sablona(), cesty_.CestaSablona);
    fs::copy_file(test::Info(), cesty_.CestaInfo);
    test::VytvorDatabazu(cesty_.CestaDatabaza, kVerzia, kUcet);
    const VysledokSpustenia v = SpustenieAplikacie(db_, cesty_, kVerzia, true);
    ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
    profil_ = v.Profil;
  }

  // An export of one statement with `poloziek` items, stored as a run
  // stores it, with the exports `presunute` marked as moved.
  std::int64_t Zapis(const std::string& nazov, int cislo, int poloziek = 3,
                     const std::vector<std::int64_t>& presunute = {}) {
    EvidenciaDatabazy evidencia(db_, profil_);
    ExportVEvidencii e;
    e.Nazov = nazov;
    e.CisloUctu = kUcet.CisloUctu;
    e.Odtlacok = evidencia.Odtlacok(nazov);
    std::vector<PolozkaVEvidencii> polozky;
    for (int i = 0; i < poloziek; ++i)
      polozky.push_back({20250314, evidencia.OdtlacokPolozky(nazov + std::to_string(i))});
    e.Vypisy.push_back(NovyVypisVEvidencii(cislo, nazov + " (20250314).gpc", "20250314",
                                           evidencia.Odtlacok(nazov + ".gpc"), std::move(polozky)));
    const Vysledok<std::int64_t> id = evidencia.Zapis(e, cislo + 1, presunute);
    EXPECT_TRUE(id.ok()) << id.dovod();
    return id.ok() ? *id : 0;
  }

  // A copy made, and how.
  std::optional<SposobZalohy> Zalohuj() {
    const Vysledok<Zaloha> z = ZalohujNastavenia(db_, cesty_);
    EXPECT_TRUE(z.ok()) << z.dovod();
    if (!z) return std::nullopt;
    EXPECT_EQ(z->Cesta, cesty_.CestyZaloh[0]);
    return z->Sposob;
  }

  // Both copies read whole (every page) and hold `najnovsi` and `starsi`.
  void OcakavajKopie(const std::vector<std::string>& najnovsi,
                     const std::vector<std::string>& starsi) {
    for (const fs::path& kopia : cesty_.CestyZaloh) {
      const Vysledok<std::string> verzia = OverZalohu(kopia, HesloDatabazy());
      EXPECT_TRUE(verzia.ok()) << kopia << ": " << verzia.dovod();
    }
    for (const auto& [kopia, obsah] :
         {std::pair{&cesty_.CestyZaloh[0], &najnovsi}, std::pair{&cesty_.CestyZaloh[1], &starsi}}) {
      const std::vector<std::string> ma = ObsahDatabazy(*kopia);
      EXPECT_TRUE(ma == *obsah) << *kopia << ": " << Rozdiel(ma, *obsah);
    }
    EXPECT_FALSE(fs::exists(cesty_.CestaNovejZalohy));
  }

  std::vector<std::string> Teraz() { return ObsahDatabazy(cesty_.CestaDatabaza); }

  test::DocasnyPriecinok priecinok_;
  CestyAplikacie cesty_ = CestyAplikacie::Z(priecinok_.cesta());
  Databaza db_{HesloDatabazy()};
  std::int64_t profil_ = 0;
};

// Run after run, the two copies hold exactly what user.dat held after the
// last and after the one before: the settings changed in every way they
// change and the record as it grows, once two copies stand brought up to
// date row by row.
TEST_F(ZalohaTest, TheCopiesHoldTheLastTwoStatesRunAfterRun) {
  std::vector<std::string> predosly;
  std::int64_t druhy = 0, mapovanie = 0, prvy = 0;
  const std::vector<std::pair<const char*, std::function<void()>>> behy = {
      {"the first copy", [] {}},
      {"an export recorded", [&] { prvy = Zapis("a.txt", 57); }},
      {"a profile added and renamed, a mapping stored, an export moved",
       [&] {
         druhy = *PridajProfil(db_, "Druhý", kUcet);
         ASSERT_TRUE(PremenujProfil(db_, profil_, "Prvý"));
         mapovanie = *PridajMapovanie(db_, kMapovanie);
         ASSERT_TRUE(UlozMapovanieProfilu(db_, druhy, mapovanie));
         Zapis("b.txt", 58, 5, {prvy});
       }},
      {"numbers unconfirmed, an export moved later",
       [&] {
         const std::int64_t c = Zapis("c.txt", 59, 200);
         ASSERT_TRUE(ZrusPotvrdenieCisel(db_));
         ASSERT_TRUE(EvidenciaDatabazy(db_, profil_).OznacPresunute({c}));
       }},
      {"a profile removed, a mapping removed, a number confirmed",
       [&] {
         ASSERT_TRUE(OdstranMapovanie(db_, mapovanie, druhy));
         ASSERT_TRUE(OdstranProfil(db_, druhy));
         ASSERT_TRUE(PotvrdCislo(db_, profil_, 70));
         Zapis("d.txt", 70);
         Zapis("e.txt", 71);
       }},
      {"nothing but the number", [&] { ASSERT_TRUE(UlozCisloVypisu(db_, profil_, 90)); }},
  };
  for (std::size_t i = 0; i < behy.size(); ++i) {
    SCOPED_TRACE(behy[i].first);
    behy[i].second();
    const std::vector<std::string> teraz = Teraz();
    const std::optional<SposobZalohy> sposob = Zalohuj();
    // The first copy checks every page; the second finds no older copy.
    EXPECT_EQ(sposob, i == 0   ? SposobZalohy::KontrolaStran
                      : i == 1 ? SposobZalohy::BezStarsejKopie
                               : SposobZalohy::PoRiadkoch);
    if (i > 0) OcakavajKopie(teraz, predosly);
    predosly = teraz;
  }
}

// Where the older copy cannot be brought up to date row by row, or every
// page of user.dat is due its check, the copy is made whole, and the two
// copies hold the same as ever; the next copy is made row by row again.
TEST_F(ZalohaTest, AWholeCopyWhereTheOlderCannotBeBroughtUpToDate) {
  const fs::path& najnovsia = cesty_.CestyZaloh[0];
  const fs::path& starsia = cesty_.CestyZaloh[1];
  auto vPriloze = [&](const fs::path& subor, const std::string& prikaz) {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(subor));
    ASSERT_TRUE(db.Vykonaj(prikaz)) << prikaz;
  };
  auto posunCasKontroly = [&](std::chrono::hours o) {
    fs::last_write_time(cesty_.CestaPoslednejKontroly, fs::file_time_type::clock::now() + o);
  };
  struct Pripad {
    const char* nazov;
    std::function<void()> priprav;
    std::optional<SposobZalohy> sposob;  // nullopt: any whole copy
    bool starsiaZostava = false;         // the older copy is kept as it was
  };
  const std::vector<Pripad> pripady = {
      {"no older copy", [&] { fs::remove(starsia); }, SposobZalohy::BezStarsejKopie},
      {"no newest copy", [&] { fs::remove(najnovsia); }, SposobZalohy::BezStarsejKopie, true},
      {"the older copy of another password",
       [&] {
         fs::remove(starsia);
         test::VytvorDatabazu(starsia, kVerzia, kUcet, "InyHeslo0123456789ab");
       },
       SposobZalohy::NecitatelnaKopia},
      {"the older copy no database", [&] { test::ZapisSubor(starsia, "nie databáza"); },
       SposobZalohy::NecitatelnaKopia},
      {"the older copy damaged at its start",
       [&] {
         std::string o = test::CitajSubor(starsia);
         for (std::size_t i = 0; i < 4096; ++i) o[i] = static_cast<char>(~o[i]);
         test::ZapisSubor(starsia, o);
       },
       SposobZalohy::NecitatelnaKopia},
      {"the older copy damaged in a page the copy reads",
       [&] {
         std::string o = test::CitajSubor(starsia);
         for (std::size_t i = 4096 + 100; i < 4096 + 104; ++i) o[i] = static_cast<char>(~o[i]);
         test::ZapisSubor(starsia, o);
       },
       std::nullopt},
      {"the older copy in the old encryption",
       [&] {
         fs::remove(starsia);
         ASSERT_TRUE(VytvorDatabazuNastaveni(starsia, HesloDatabazy(), kVerzia,
                                             Databaza::Sifrovanie::Povodne));
       },
       SposobZalohy::PovodneSifrovanie},
      {"the older copy without the index of unmoved exports",
       [&] { vPriloze(starsia, "DROP INDEX KonverzieNepresunute;"); }, SposobZalohy::InaSchema},
      {"user.dat with a table more",
       [&] { ASSERT_TRUE(db_.Vykonaj("CREATE TABLE Navyse (Id INTEGER);")); },
       SposobZalohy::InaSchema},
      {"the older copy of another version",
       [&] { vPriloze(starsia, "UPDATE Verzia SET Cislo = '1.1.20.1';"); },
       SposobZalohy::InaVerzia},
      {"an export that user.dat no longer holds",
       [&] { ASSERT_TRUE(db_.Vykonaj("DELETE FROM VypisyKonverzii WHERE Id = 1;")); },
       SposobZalohy::NezhodnaKopia},
      {"the older copy's last export given again to another",
       [&] {
         Databaza kopia(HesloDatabazy());
         ASSERT_TRUE(kopia.Pripoj(starsia));
         std::string id;
         ASSERT_TRUE(kopia.Dotaz("SELECT max(Id) FROM Konverzie;", {},
                                 [&](const Databaza::Riadok& r) { id = r.Text(0); }));
         ASSERT_TRUE(db_.Vykonaj("DELETE FROM VypisyKonverzii WHERE IdKonverzie >= ?1;", {id}));
         ASSERT_TRUE(db_.Vykonaj("DELETE FROM Konverzie WHERE Id >= ?1;", {id}));
         EXPECT_EQ(std::to_string(Zapis("iný.txt", 99)), id);
       },
       SposobZalohy::NezhodnaKopia},
      {"a moved export no longer moved",
       [&] { ASSERT_TRUE(db_.Vykonaj("UPDATE Konverzie SET Presunuty = 0 WHERE Id = 1;")); },
       SposobZalohy::NezhodnaKopia},
      {"a week since every page was checked", [&] { posunCasKontroly(-std::chrono::hours(168)); },
       SposobZalohy::KontrolaStran},
      {"the time of that check unknown", [&] { fs::remove(cesty_.CestaPoslednejKontroly); },
       SposobZalohy::KontrolaStran},
      {"the time of that check two days ahead", [&] { posunCasKontroly(std::chrono::hours(48)); },
       SposobZalohy::KontrolaStran},
      {"the start-up's mark", [&] { test::ZapisSubor(cesty_.CestaKontroly, ""); },
       SposobZalohy::KontrolaStran},
  };
  int cislo = 60;
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazov);
    // Two copies brought up to date, the record with a moved export.
    for (int i = 0; i < 3; ++i) {
      Zapis("v" + std::to_string(cislo) + ".txt", cislo, 3, {1});
      ++cislo;
      ASSERT_TRUE(Zalohuj().has_value());
    }
    Zapis("v" + std::to_string(cislo) + ".txt", cislo);
    ++cislo;
    const std::vector<std::string> najnovsiPred = ObsahDatabazy(najnovsia);
    const std::vector<std::string> starsiPred = ObsahDatabazy(starsia);
    p.priprav();
    const std::vector<std::string> teraz = Teraz();
    const std::optional<SposobZalohy> sposob = Zalohuj();
    ASSERT_TRUE(sposob.has_value());
    if (p.sposob)
      EXPECT_EQ(*sposob, *p.sposob);
    else
      EXPECT_NE(*sposob, SposobZalohy::PoRiadkoch);
    OcakavajKopie(teraz, p.starsiaZostava ? starsiPred : najnovsiPred);
    fs::remove(cesty_.CestaKontroly);
    // The whole copy noted its check: once the older copy is one that
    // matches (it may be the one that did not), copies go row by row again.
    std::vector<std::string> predosly = teraz;
    std::optional<SposobZalohy> dalsi;
    for (int i = 0; i < 2 && dalsi != SposobZalohy::PoRiadkoch; ++i) {
      Zapis("w" + std::to_string(cislo) + ".txt", cislo);
      ++cislo;
      const std::vector<std::string> potom = Teraz();
      dalsi = Zalohuj();
      OcakavajKopie(potom, predosly);
      predosly = potom;
    }
    EXPECT_EQ(dalsi, SposobZalohy::PoRiadkoch);
    ASSERT_TRUE(db_.Vykonaj("DROP TABLE IF EXISTS Navyse;"));
    fs::remove(starsia);
  }
}

// A page of user.dat that does not read is found by the whole copy that its
// check makes: the copies stay as they were and user.dat is marked for the
// start-up, which restores the newest copy.
TEST_F(ZalohaTest, ADamagedPageOfUserDatIsFoundByTheWeeklyCheck) {
  Zapis("a.txt", 57, 100);
  ASSERT_TRUE(Zalohuj());
  Zapis("b.txt", 58, 100);
  ASSERT_TRUE(Zalohuj());
  const std::vector<std::string> kopie[] = {ObsahDatabazy(cesty_.CestyZaloh[0]),
                                            ObsahDatabazy(cesty_.CestyZaloh[1])};
  db_.Zavri();
  std::string o = test::CitajSubor(cesty_.CestaDatabaza);
  for (std::size_t i = o.size() - 100; i < o.size() - 96; ++i) o[i] = static_cast<char>(~o[i]);
  test::ZapisSubor(cesty_.CestaDatabaza, o);
  fs::last_write_time(cesty_.CestaPoslednejKontroly,
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
  ASSERT_TRUE(db_.Pripoj(cesty_.CestaDatabaza));
  EXPECT_FALSE(ZalohujNastavenia(db_, cesty_).ok());
  EXPECT_TRUE(fs::exists(cesty_.CestaKontroly));
  EXPECT_EQ(ObsahDatabazy(cesty_.CestyZaloh[0]), kopie[0]);
  EXPECT_EQ(ObsahDatabazy(cesty_.CestyZaloh[1]), kopie[1]);
  db_.Zavri();
  const VysledokSpustenia v = SpustenieAplikacie(db_, cesty_, kVerzia, true);
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  EXPECT_EQ(v.Obnovena, cesty_.CestyZaloh[0]);
  db_.Zavri();
  EXPECT_EQ(Teraz(), kopie[0]);
}

// A file of an earlier version carried across gets the tables and indexes
// of this one, so that its copies are brought up to date row by row.
TEST_F(ZalohaTest, AFileCarriedAcrossIsCopiedRowByRow) {
  db_.Zavri();
  fs::remove(cesty_.CestaDatabaza);
  test::VytvorDatabazu(cesty_.CestaDatabaza, "1.1.20.1", kUcet);
  {
    ASSERT_TRUE(db_.Pripoj(cesty_.CestaDatabaza));
    profil_ = 1;
    Zapis("stary.txt", 57, 4, {1});
    Zapis("novy.txt", 58);
    db_.Zavri();
  }
  const VysledokSpustenia v = SpustenieAplikacie(db_, cesty_, kVerzia, true);
  ASSERT_EQ(v.Stav, StavSpustenia::Pripravene) << v.Dovod;
  profil_ = v.Profil;
  std::string sql;
  ASSERT_TRUE(db_.Dotaz("SELECT sql FROM sqlite_master WHERE name = 'KonverzieNepresunute';", {},
                        [&](const Databaza::Riadok& r) { sql = r.Text(0); }));
  EXPECT_EQ(sql, "CREATE INDEX KonverzieNepresunute ON Konverzie (Id) WHERE Presunuty = 0");
  // The rows carried across are counted as the rows added after them.
  Zapis("v.txt", 59);
  std::vector<std::string> pocty;
  ASSERT_TRUE(db_.Dotaz(
      "SELECT Tabulka || ' ' || Pocet || ' ' || CASE Tabulka WHEN 'Konverzie' THEN (SELECT "
      "count(*) FROM Konverzie) ELSE (SELECT count(*) FROM VypisyKonverzii) END FROM "
      "PoctyZaznamu ORDER BY Tabulka;",
      {}, [&](const Databaza::Riadok& r) { pocty.push_back(r.Text(0)); }));
  EXPECT_EQ(pocty, (std::vector<std::string>{"Konverzie 3 3", "VypisyKonverzii 3 3"}));
  std::vector<std::string> predosly;
  for (int i = 0; i < 3; ++i) {
    Zapis("v" + std::to_string(i) + ".txt", 60 + i);
    const std::vector<std::string> teraz = Teraz();
    const std::optional<SposobZalohy> sposob = Zalohuj();
    if (i == 2) {
      EXPECT_EQ(sposob, SposobZalohy::PoRiadkoch);
      OcakavajKopie(teraz, predosly);
    }
    predosly = teraz;
  }
}

// The row-by-row copy reads the record on its indexes, whatever its size:
// the engine that the build links walks none of the record's tables whole
// (but for the row counts of the check, which read an index whole).
TEST_F(ZalohaTest, TheRowByRowCopyReadsTheRecordOnItsIndexes) {
  Zapis("a.txt", 57);
  ASSERT_TRUE(Zalohuj());
  ASSERT_TRUE(db_.Priloz(cesty_.CestyZaloh[0], "kopia"));
  for (const std::string& dotaz : DotazyZalohy()) {
    const Vysledok<std::vector<std::string>> plan = test::PlanDotazu(db_, dotaz);
    ASSERT_TRUE(plan) << dotaz;
    ASSERT_FALSE(plan->empty()) << dotaz;
    // A walk of the index of the exports not moved reads only those.
    for (const std::string& krok : *plan)
      EXPECT_TRUE(krok.find("SCAN") == std::string::npos ||
                  krok.find("USING INDEX KonverzieNepresunute") != std::string::npos ||
                  (krok.find("Konverzie") == std::string::npos &&
                   krok.find("VypisyKonverzii") == std::string::npos))
          << krok << "\n  in " << dotaz;
  }
}

}  // namespace
}  // namespace mirvano
