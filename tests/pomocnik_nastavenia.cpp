/*
 * Builds settings databases as different program versions kept them, and reads databases back in
 * forms that a test can compare. VytvorDatabazu picks the table layout by version: older layouts
 * are written here as literal SQL, so they stay fixed when the store changes, and other versions
 * go through the store's own functions. StareCislo translates a conversion key into the numbers
 * that the older layouts hold. The functions that take a path open a connection of their own for
 * each call, and most of them turn a failure into a marker value that shows up in a failed
 * comparison.
 */
#include "pomocnik_nastavenia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "conversion/konverzie.h"
#include "settings/evidencia_databazy.h"

namespace mirvano {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Nastavenia and not move into test.
void PrintTo(const Nastavenia& n, std::ostream* os) {
  *os << "{PriecinokVstup \"" << n.PriecinokVstup << "\", PriecinokVystup \"" << n.PriecinokVystup
      << "\", Format \"" << n.Format << "\", CisloUctu \"" << n.CisloUctu << "\", CisloVypisu "
      << n.CisloVypisu << ", Periodicita " << n.Periodicita << ", Mena \"" << n.Mena << "\"}";
}

namespace test {

fs::path Sablona() { return MIRVANO_SABLONA; }
fs::path Info() { return MIRVANO_INFO; }

// The values go by position: two empty folders, the conversion key, an empty account, statement
// number 1 and periodicity 0. A field added in the middle of Nastavenia would shift them.
Nastavenia SablonoveNastavenia() { return Nastavenia{"", "", "tatra_txt", "", 1, 0}; }

namespace {

// What versions before keys stored for the conversion of key `kluc`: its
// number (0 to 2 the built-in ones, 3 a stored mapping, -1 none) and the Id
// of the mapping (0 for none).
std::pair<std::string, std::string> StareCislo(const std::string& kluc) {
  // KlucCisla is asked from 0 upwards until it gives an empty key, so the numbers of the built-in
  // conversions must have no gap: a key after one would not be found.
  for (int i = 0; !KlucCisla(i).empty(); ++i)
    if (KlucCisla(i) == kluc) return {std::to_string(i), "0"};
  // The key of a stored mapping with Id 5 gives {"3", "5"}; the layouts without a mapping column
  // use only the "3".
  if (const std::optional<std::int64_t> id = IdMapovaniaKluca(kluc))
    return {"3", std::to_string(*id)};
  return {"-1", "0"};
}

// The record of conversions as 1.1.18.1 to 1.1.20.1 kept it.
constexpr const char* kEvidencia1_1_18_1[] = {
    "CREATE TABLE Konverzie (Id INTEGER PRIMARY KEY, Nazov TEXT NOT NULL, "
    "Odtlacok TEXT NOT NULL, Format INTEGER NOT NULL, CisloUctu TEXT NOT NULL, "
    "Kedy TEXT NOT NULL, Presunuty INTEGER NOT NULL DEFAULT 0, "
    "PriecinokVystup TEXT NOT NULL DEFAULT '', IdProfilu INTEGER NOT NULL DEFAULT 0);",
    "CREATE INDEX KonverzieOdtlacok ON Konverzie (Odtlacok);",
    "CREATE TABLE VypisyKonverzii (Id INTEGER PRIMARY KEY, "
    "IdKonverzie INTEGER NOT NULL REFERENCES Konverzie (Id), Cislo INTEGER NOT NULL, "
    "Nazov TEXT NOT NULL, Datum TEXT NOT NULL, Odtlacok TEXT NOT NULL, "
    "DatumOd INTEGER NOT NULL, DatumDo INTEGER NOT NULL, Polozky BLOB NOT NULL, "
    "PocetPoloziek INTEGER NOT NULL DEFAULT 0, Kredit INTEGER NOT NULL DEFAULT 0, "
    "Debet INTEGER NOT NULL DEFAULT 0, Zostatok INTEGER NOT NULL DEFAULT 0, "
    "Mena TEXT NOT NULL DEFAULT '');",
    "CREATE INDEX VypisyKonverziiKonverzia ON VypisyKonverzii (IdKonverzie);",
    "CREATE INDEX VypisyKonverziiDatum ON VypisyKonverzii (DatumDo);",
};

// The tables of a version before profiles; the record as 1.1.17.1 kept it.
void VytvorStaruDatabazu(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                         const std::string& heslo) {
  // The ASSERT macros return from the function they stand in, which is why these makers return
  // void. A failure ends the maker but not the test that called it.
  Databaza db(heslo);
  ASSERT_TRUE(db.Vytvor(cesta, Databaza::Sifrovanie::Povodne)) << cesta;
  std::vector<std::string> prikazy = {
      "CREATE TABLE Verzia (Cislo TEXT);",
      "CREATE TABLE Nastavenia (PriecinokVstup TEXT, PriecinokVystup TEXT, Format INTEGER, "
      "CisloUctu TEXT, CisloVypisu INTEGER, Periodicita INTEGER);",
  };
  if (verzia == "1.1.17.1") {
    prikazy.push_back(
        "CREATE TABLE Konverzie (Id INTEGER PRIMARY KEY, Nazov TEXT NOT NULL, "
        "Odtlacok TEXT NOT NULL, Format INTEGER NOT NULL, CisloUctu TEXT NOT NULL, "
        "Kedy TEXT NOT NULL, Presunuty INTEGER NOT NULL DEFAULT 0, "
        "PriecinokVystup TEXT NOT NULL DEFAULT '');");
    prikazy.push_back(
        "CREATE TABLE VypisyKonverzii (Id INTEGER PRIMARY KEY, "
        "IdKonverzie INTEGER NOT NULL REFERENCES Konverzie (Id), Cislo INTEGER NOT NULL, "
        "Nazov TEXT NOT NULL, Datum TEXT NOT NULL, Odtlacok TEXT NOT NULL, "
        "DatumOd INTEGER NOT NULL, DatumDo INTEGER NOT NULL, Polozky BLOB NOT NULL, "
        "PocetPoloziek INTEGER NOT NULL DEFAULT 0, Kredit INTEGER NOT NULL DEFAULT 0, "
        "Debet INTEGER NOT NULL DEFAULT 0, Zostatok INTEGER NOT NULL DEFAULT 0, "
        "Mena TEXT NOT NULL DEFAULT '');");
  }
  for (const std::string& prikaz : prikazy) ASSERT_TRUE(db.Vykonaj(prikaz)) << prikaz;
  ASSERT_TRUE(db.Vykonaj("INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)}));
  // No columns are named, so the six values must follow the order of CREATE TABLE above. The
  // numbers are passed as text, and the INTEGER affinity of their columns makes them integers.
  ASSERT_TRUE(
      db.Vykonaj("INSERT INTO Nastavenia VALUES (?1, ?2, ?3, ?4, ?5, ?6);",
                 {n.PriecinokVstup, n.PriecinokVystup, StareCislo(n.Format).first, n.CisloUctu,
                  std::to_string(n.CisloVypisu), std::to_string(n.Periodicita)}));
}

// The tables of 1.1.18.1: profiles without mappings, and the record.
void VytvorDatabazuSProfilmi(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                             const std::string& heslo) {
  Databaza db(heslo);
  ASSERT_TRUE(db.Vytvor(cesta, Databaza::Sifrovanie::Povodne)) << cesta;
  std::vector<std::string> prikazy = {
      "CREATE TABLE Verzia (Cislo TEXT);",
      "CREATE TABLE Profily (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (trim(Nazov) <> ''), "
      "PriecinokVstup TEXT, PriecinokVystup TEXT, Format INTEGER, CisloUctu TEXT, "
      "CisloVypisu INTEGER, Periodicita INTEGER);",
      "CREATE TABLE VybranyProfil (IdProfilu INTEGER NOT NULL);",
      "INSERT INTO VybranyProfil (IdProfilu) VALUES (1);",
  };
  // The record comes as separate statements run in order, so each table has to precede its
  // indexes.
  prikazy.insert(prikazy.end(), std::begin(kEvidencia1_1_18_1), std::end(kEvidencia1_1_18_1));
  for (const std::string& prikaz : prikazy) ASSERT_TRUE(db.Vykonaj(prikaz)) << prikaz;
  ASSERT_TRUE(db.Vykonaj("INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)}));
  // The Id is given as 1 and not left to AUTOINCREMENT, because VybranyProfil already names
  // profile 1 as the selected one.
  ASSERT_TRUE(db.Vykonaj(
      "INSERT INTO Profily (Id, Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
      "CisloVypisu, Periodicita) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7);",
      {std::string(kPrvyProfil), n.PriecinokVstup, n.PriecinokVystup, StareCislo(n.Format).first,
       n.CisloUctu, std::to_string(n.CisloVypisu), std::to_string(n.Periodicita)}));
}

// The tables of 1.1.20.1 as it wrote them (profiles with mappings, the
// unconfirmed numbers, the record); 1.1.19.1 kept the same but the
// unconfirmed numbers. One profile, kPrvyProfil, holds `n`.
void VytvorDatabazu1_1_20_1(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                            const std::string& heslo) {
  Databaza db(heslo);
  ASSERT_TRUE(db.Vytvor(cesta, Databaza::Sifrovanie::Povodne)) << cesta;
  std::vector<std::string> prikazy = {
      "CREATE TABLE Verzia (Cislo TEXT);",
      "CREATE TABLE Profily (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (trim(Nazov) <> ''), "
      "PriecinokVstup TEXT, PriecinokVystup TEXT, Format INTEGER, CisloUctu TEXT, "
      "CisloVypisu INTEGER, Periodicita INTEGER, IdMapovania INTEGER NOT NULL DEFAULT 0);",
      "CREATE TABLE Mapovania (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE, Json TEXT NOT NULL);",
      "CREATE TABLE VybranyProfil (IdProfilu INTEGER NOT NULL);",
      "INSERT INTO VybranyProfil (IdProfilu) VALUES (1);",
  };
  prikazy.insert(prikazy.end(), std::begin(kEvidencia1_1_18_1), std::end(kEvidencia1_1_18_1));
  if (verzia != "1.1.19.1")
    prikazy.push_back("CREATE TABLE NepotvrdeneCisla (IdProfilu INTEGER PRIMARY KEY);");
  for (const std::string& prikaz : prikazy) ASSERT_TRUE(db.Vykonaj(prikaz)) << prikaz;
  ASSERT_TRUE(db.Vykonaj("INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)}));
  // Mapovania stays empty here: when `n` names a mapping, IdMapovania holds its Id, but the
  // mapping's own row is for the caller to add.
  ASSERT_TRUE(db.Vykonaj(
      "INSERT INTO Profily (Id, Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
      "CisloVypisu, Periodicita, IdMapovania) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);",
      {std::string(kPrvyProfil), n.PriecinokVstup, n.PriecinokVystup, StareCislo(n.Format).first,
       n.CisloUctu, std::to_string(n.CisloVypisu), std::to_string(n.Periodicita),
       StareCislo(n.Format).second}));
}

}  // namespace

// The versions with profiles are picked out before the search in ZnameVerzie, which would
// otherwise give a listed one the single-row layout. The version text is stored as given in every
// layout.
void VytvorDatabazu(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                    const std::string& heslo) {
  if (verzia == "1.1.18.1") return VytvorDatabazuSProfilmi(cesta, verzia, n, heslo);
  if (verzia == "1.1.19.1" || verzia == "1.1.20.1")
    return VytvorDatabazu1_1_20_1(cesta, verzia, n, heslo);
  if (std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) != ZnameVerzie.end())
    return VytvorStaruDatabazu(cesta, verzia, n, heslo);
  ASSERT_TRUE(VytvorDatabazuNastaveni(cesta, heslo, verzia)) << cesta;
  Databaza db(heslo);
  ASSERT_TRUE(db.Pripoj(cesta));
  ASSERT_TRUE(UlozNastavenia(db, n));
  // Reading the settings back proves that the store kept `n` unchanged, so a later difference in a
  // test comes from what the test did.
  const auto ulozene = NacitajNastavenia(db);
  ASSERT_TRUE(ulozene.ok()) << ulozene.dovod();
  ASSERT_EQ(*ulozene, n);
}

// BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access.
// EXPECT is used because ASSERT cannot return from a constructor.
Zamok::Zamok(const fs::path& cesta) {
  EXPECT_TRUE(db_.Pripoj(cesta)) << cesta;
  EXPECT_TRUE(db_.Vykonaj("BEGIN EXCLUSIVE;")) << "no lock on " << cesta;
}

// Nothing was written, so the rollback only releases the lock. A destructor cannot report a
// failure, hence the dropped result.
Zamok::~Zamok() { (void)db_.Vykonaj("ROLLBACK;"); }

Databaza::Sifrovanie SifrovanieSuboru(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  EXPECT_TRUE(db.Pripoj(cesta)) << cesta;
  return db.SifrovanieSuboru();
}

// An empty string stands for a version that could not be read.
std::string VerziaSuboru(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  const Vysledok<std::string> verzia = VerziaDatabazy(db, cesta);
  return verzia ? *verzia : std::string();
}

// A failure comes back as a record with -1 for the numbers and its reason in place of the input
// folder, so a comparison fails and PrintTo shows why.
Nastavenia NastaveniaSuboru(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(cesta)) return Nastavenia{"<nedá sa otvoriť>", "", "", "", -1, -1};
  const Vysledok<Nastavenia> n = NacitajNastavenia(db);
  return n ? *n : Nastavenia{"<nedá sa načítať>", "", "", "", -1, -1};
}

std::vector<std::string> ObsahDatabazy(const fs::path& cesta) {
  const std::vector<std::string> necitatelna = {"<nedá sa otvoriť>"};
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(cesta)) return necitatelna;
  std::vector<std::string> riadky, tabulky;
  // Table names are gathered first and their rows read afterwards, so no query runs inside
  // another's callback. sqlite_master also lists sqlite_sequence where AUTOINCREMENT is used, so
  // those counters are part of the result.
  if (!db.Dotaz("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name;", {},
                [&](const Databaza::Riadok& r) {
                  riadky.push_back(r.Text(0) + " " + r.Text(1) + " " + r.Text(2) + " " + r.Text(3));
                  if (r.Text(0) == "table") tabulky.push_back(r.Text(1));
                }))
    return necitatelna;
  for (const std::string& t : tabulky) {
    // Builds one expression for a whole row: columns Id and Nazov give quote("Id") || ',' ||
    // quote("Nazov"). quote() is needed because a bare NULL would make the whole concatenation
    // NULL; it also keeps text '1' apart from the number 1 and writes blobs as hex.
    std::string stlpce;
    if (!db.Dotaz("PRAGMA table_info(\"" + t + "\");", {}, [&](const Databaza::Riadok& r) {
          stlpce +=
              (stlpce.empty() ? "" : " || ',' || ") + std::string("quote(\"") + r.Text(1) + "\")";
        }))
      return necitatelna;
    if (!db.Dotaz("SELECT " + stlpce + " FROM \"" + t + "\" ORDER BY rowid;", {},
                  [&](const Databaza::Riadok& r) { riadky.push_back(t + ": " + r.Text(0)); }))
      return necitatelna;
  }
  return riadky;
}

std::vector<std::int64_t> Nepotvrdene(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  std::vector<std::int64_t> id;
  if (!db.Pripoj(cesta) ||
      !db.Dotaz("SELECT IdProfilu FROM NepotvrdeneCisla ORDER BY IdProfilu;", {},
                [&](const Databaza::Riadok& r) { id.push_back(r.Cislo(0)); }))
    return {-1};
  return id;
}

Vysledok<std::vector<std::string>> PlanDotazu(Databaza& db, const std::string& dotaz) {
  std::vector<Parameter> parametre;
  // Counts parameters up to the first number missing from the text: ?1 and ?2 give two values, but
  // ?1 and ?3 only one, so a query must number them without gaps.
  for (std::size_t i = 0; i < 9 && dotaz.find("?" + std::to_string(i + 1)) != std::string::npos;
       ++i)
    parametre.emplace_back("1");
  std::vector<std::string> plan;
  // EXPLAIN QUERY PLAN only describes the query without running it. The fourth column of its rows,
  // index 3, is the readable detail.
  const Vysledok<void> v = db.Dotaz("EXPLAIN QUERY PLAN " + dotaz, parametre,
                                    [&](const Databaza::Riadok& r) { plan.push_back(r.Text(3)); });
  if (!v) return v.chyba();
  return plan;
}

}  // namespace test
}  // namespace mirvano
