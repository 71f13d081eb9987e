#include "settings/nastavenia.h"

#include <system_error>
#include <tuple>

#include "common/subory.h"
#include "common/text.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "settings/evidencia_databazy.h"

namespace mirvano {

namespace {

constexpr char kSchemaNepotvrdenych[] =
    "CREATE TABLE NepotvrdeneCisla (IdProfilu INTEGER PRIMARY KEY);";

constexpr char kCitajNastavenia[] =
    "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita, "
    "Mena FROM Profily WHERE Id = ?1;";

// AUTOINCREMENT: the Id of a removed profile is never given to a new one, so
// the record of conversions never names the wrong profile.
constexpr const char* kSchema[] = {
    "CREATE TABLE Verzia (Cislo TEXT);",
    "CREATE TABLE Profily (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (trim(Nazov) <> ''), "
    "PriecinokVstup TEXT, PriecinokVystup TEXT, Format TEXT, CisloUctu TEXT, "
    "CisloVypisu INTEGER, Periodicita INTEGER, Mena TEXT NOT NULL DEFAULT '');",
    // A mapping's text as it was imported or edited; its name is the one
    // that the text gives.
    "CREATE TABLE Mapovania (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE, Json TEXT NOT NULL);",
    "CREATE TABLE VybranyProfil (IdProfilu INTEGER NOT NULL);",
    "INSERT INTO VybranyProfil (IdProfilu) VALUES (0);",
    // The profiles whose next statement number must be confirmed before a
    // run: settings that had to start over from the template lost the
    // numbering they went on from.
    kSchemaNepotvrdenych,
};

}  // namespace

std::string_view NazovStlpca(Stlpec stlpec) {
  switch (stlpec) {
    case Stlpec::PriecinokVstup:
      return "PriecinokVstup";
    case Stlpec::PriecinokVystup:
      return "PriecinokVystup";
    case Stlpec::Format:
      return "Format";
    case Stlpec::CisloUctu:
      return "CisloUctu";
    case Stlpec::CisloVypisu:
      return "CisloVypisu";
    case Stlpec::Periodicita:
      return "Periodicita";
    case Stlpec::Mena:
      return "Mena";
  }
  return {};
}

Vysledok<std::string> HodnotaStlpca(Stlpec stlpec, const std::string& hodnota) {
  const std::string nazov(NazovStlpca(stlpec));
  if (stlpec == Stlpec::Mena) {
    const std::string kod = VelkeAscii(Trim(hodnota));
    if (!kod.empty() && !JeKodMeny(kod))
      return Chyba{"hodnota '" + hodnota + "' nie je kód meny pre nastavenie " + nazov,
                   KodChyby::Neplatne};
    return kod;
  }
  if (stlpec != Stlpec::CisloVypisu && stlpec != Stlpec::Periodicita) return hodnota;
  // An integer column takes a whole number only: any other value (an empty
  // text, say) is refused, as a typed column refuses it. The database would
  // otherwise keep such a value as text.
  const std::optional<int> cislo = CeleCislo(hodnota);
  if (!cislo)
    return Chyba{"hodnota '" + hodnota + "' nie je platná pre nastavenie " + nazov,
                 KodChyby::Neplatne};
  return std::to_string(*cislo);
}

std::string KlucZoStarehoCislaSql(std::string_view cislo, std::string_view mapovanie) {
  // An empty number (none, or a text of blanks) read as 0 in those
  // versions, as KlucZoStarehoCisla reads it.
  const std::string c(cislo);
  std::string sql = "CASE CASE WHEN trim(coalesce(" + c + ", '')) = '' THEN 0 ELSE " + c + " END";
  for (int i = 0; !KlucCisla(i).empty(); ++i)
    sql += " WHEN " + std::to_string(i) + " THEN '" + std::string(KlucCisla(i)) + "'";
  if (!mapovanie.empty()) sql += " WHEN 3 THEN " + std::string(mapovanie);
  return sql + " ELSE '' END";
}

Vysledok<void> UlozNastavenie(Databaza& db, std::int64_t profil, Stlpec stlpec,
                              const std::string& hodnota) {
  const std::string_view nazov = NazovStlpca(stlpec);
  if (nazov.empty()) return Chyba{"také nastavenie nie je", KodChyby::Neplatne};
  const Vysledok<std::string> hodnotaStlpca = HodnotaStlpca(stlpec, hodnota);
  if (!hodnotaStlpca) return hodnotaStlpca.chyba();  // the column keeps its value
  return db.Zmen("UPDATE Profily SET " + std::string(nazov) + " = ?1 WHERE Id = ?2;",
                 {*hodnotaStlpca, std::to_string(profil)},
                 "databáza nastavení nemá profil " + std::to_string(profil));
}

Vysledok<void> UlozCisloVypisu(Databaza& db, std::int64_t profil, int cislo) {
  return UlozNastavenie(db, profil, Stlpec::CisloVypisu, std::to_string(cislo));
}

Vysledok<bool> CisloPotvrdene(Databaza& db, std::int64_t profil) {
  bool nepotvrdene = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM NepotvrdeneCisla WHERE IdProfilu = ?1;", {std::to_string(profil)},
               [&](const Databaza::Riadok&) { nepotvrdene = true; });
  if (!v) return v.chyba();
  return !nepotvrdene;
}

Vysledok<void> PotvrdCislo(Databaza& db, std::int64_t profil, int cislo) {
  return db.Transakcia([&]() -> Vysledok<void> {
    if (Vysledok<void> v = UlozCisloVypisu(db, profil, cislo); !v) return v;
    return db.Vykonaj("DELETE FROM NepotvrdeneCisla WHERE IdProfilu = ?1;",
                      {std::to_string(profil)});
  });
}

Vysledok<void> ZrusPotvrdenieCisel(Databaza& db) {
  return db.Vykonaj("INSERT OR IGNORE INTO NepotvrdeneCisla (IdProfilu) SELECT Id FROM Profily;");
}

Vysledok<void> UlozNastavenia(Databaza& db, std::int64_t profil, const Nastavenia& n) {
  Vysledok<void> vysledok;
  for (const auto& [stlpec, hodnota] :
       {std::pair{Stlpec::PriecinokVstup, n.PriecinokVstup},
        std::pair{Stlpec::PriecinokVystup, n.PriecinokVystup}, std::pair{Stlpec::Format, n.Format},
        std::pair{Stlpec::CisloUctu, n.CisloUctu},
        std::pair{Stlpec::CisloVypisu, std::to_string(n.CisloVypisu)},
        std::pair{Stlpec::Periodicita, std::to_string(n.Periodicita)},
        std::pair{Stlpec::Mena, n.Mena}})
    if (Vysledok<void> v = UlozNastavenie(db, profil, stlpec, hodnota); !v && vysledok)
      vysledok = v;
  return vysledok;
}

Vysledok<void> UlozNastavenia(Databaza& db, const Nastavenia& n) {
  const Vysledok<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return profil.chyba();
  return UlozNastavenia(db, *profil, n);
}

Vysledok<Nastavenia> NacitajNastavenia(Databaza& db, std::int64_t profil) {
  std::optional<Nastavenia> n;
  std::string zlyStlpec;  // the first column whose value is no whole number
  const Vysledok<void> v =
      db.Dotaz(kCitajNastavenia, {std::to_string(profil)}, [&](const Databaza::Riadok& r) {
        n.emplace();
        n->PriecinokVstup = r.Text(0);
        n->PriecinokVystup = r.Text(1);
        n->Format = r.Text(2);
        n->CisloUctu = r.Text(3);
        for (const auto& [stlpec, ciel, nazov] : {std::tuple{4, &n->CisloVypisu, "CisloVypisu"},
                                                  std::tuple{5, &n->Periodicita, "Periodicita"}}) {
          const std::optional<int> cislo = r.CeleCislo(stlpec);
          if (!cislo && zlyStlpec.empty()) zlyStlpec = nazov;
          *ciel = cislo.value_or(0);
        }
        n->Mena = r.Text(6);
      });
  if (!v) return v.chyba();
  if (!n) return Chyba{"profil " + std::to_string(profil) + " neexistuje", KodChyby::Neexistuje};
  if (!zlyStlpec.empty())
    return Chyba{
        "nastavenie " + zlyStlpec + " profilu " + std::to_string(profil) + " nie je celé číslo",
        KodChyby::Neplatne};
  return *n;
}

Vysledok<Nastavenia> NacitajNastavenia(Databaza& db) {
  const Vysledok<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return profil.chyba();
  return NacitajNastavenia(db, *profil);
}

Vysledok<std::int64_t> VybranyProfil(Databaza& db) {
  std::optional<std::int64_t> profil;
  const Vysledok<void> v =
      db.Dotaz("SELECT p.Id FROM VybranyProfil v JOIN Profily p ON p.Id = v.IdProfilu;", {},
               [&](const Databaza::Riadok& r) { profil = r.Cislo(0); });
  if (!v) return v.chyba();
  if (!profil) return Chyba{"databáza nastavení nemá vybraný profil", KodChyby::Neexistuje};
  return *profil;
}

Vysledok<void> UlozVybranyProfil(Databaza& db, std::int64_t profil) {
  return db.Zmen(
      "UPDATE VybranyProfil SET IdProfilu = ?1 WHERE EXISTS (SELECT 1 FROM Profily WHERE Id = ?1);",
      {std::to_string(profil)}, "profil " + std::to_string(profil) + " neexistuje");
}

Vysledok<void> VytvorDatabazuNastaveni(const std::filesystem::path& subor, const std::string& heslo,
                                       std::string_view verzia, Databaza::Sifrovanie sifrovanie) {
  Databaza db(heslo);
  if (const Vysledok<void> v = db.Vytvor(subor, sifrovanie); !v)
    return Chyba{"súbor " + CestaUtf8(subor) + " sa nepodarilo vytvoriť ako databázu nastavení (" +
                     v.dovod() + ")",
                 v.kod()};
  std::vector<std::string> prikazy(std::begin(kSchema), std::end(kSchema));
  prikazy.insert(prikazy.end(), kSchemaEvidencie.begin(), kSchemaEvidencie.end());
  Vysledok<void> v = db.Transakcia([&]() -> Vysledok<void> {
    for (const std::string& prikaz : prikazy)
      if (const Vysledok<void> p = db.Vykonaj(prikaz); !p) return p;
    for (const auto& [prikaz, hodnoty] :
         {std::pair<std::string, std::vector<Parameter>>{"INSERT INTO Verzia (Cislo) VALUES (?1);",
                                                         {std::string(verzia)}},
          {"INSERT INTO Profily (Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
           "CisloVypisu, Periodicita) VALUES (?1, '', '', ?2, '', 1, 0);",
           {std::string(kPrvyProfil), std::string(kKonverzie.front().Kluc)}},
          {"UPDATE VybranyProfil SET IdProfilu = (SELECT Id FROM Profily);", {}}})
      if (const Vysledok<void> p = db.Vykonaj(prikaz, hodnoty); !p) return p;
    return {};
  });
  db.Zavri();

  // Read back as the program will read it: its version, its one profile,
  // the empty record.
  if (v) {
    std::vector<std::string> verzie;
    int profily = -1;
    const bool citatelna =
        db.Pripoj(subor) &&
        db.Dotaz("SELECT Cislo FROM Verzia;", {},
                 [&](const Databaza::Riadok& r) { verzie.push_back(r.Text(0)); }) &&
        verzie == std::vector<std::string>{std::string(verzia)} && NacitajNastavenia(db).ok() &&
        db.Dotaz("SELECT count(*) FROM Profily;", {},
                 [&](const Databaza::Riadok& r) { profily = static_cast<int>(r.Cislo(0)); }) &&
        profily == 1 && db.Dotaz("SELECT count(*) FROM Konverzie;", {}, {});
    if (!citatelna)
      v = Chyba{"novú databázu nastavení " + CestaUtf8(subor) + " nemožno prečítať",
                KodChyby::Necitatelne};
  }
  db.Zavri();
  if (!v) {
    std::error_code kod;
    std::filesystem::remove(subor, kod);
  }
  return v;
}

}  // namespace mirvano
