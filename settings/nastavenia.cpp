#include "settings/nastavenia.h"

#include <system_error>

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

std::optional<std::string> HodnotaStlpca(Stlpec stlpec, const std::string& hodnota) {
  if (stlpec == Stlpec::Mena) {
    const std::string kod = VelkeAscii(Trim(hodnota));
    if (!kod.empty() && !JeKodMeny(kod)) return std::nullopt;
    return kod;
  }
  if (stlpec != Stlpec::CisloVypisu && stlpec != Stlpec::Periodicita) return hodnota;
  // An integer column takes a whole number only: any other value (an empty
  // text, say) is refused, as a typed column refuses it. The database would
  // otherwise keep such a value as text.
  const std::optional<int> cislo = CeleCislo(hodnota);
  if (!cislo) return std::nullopt;
  return std::to_string(*cislo);
}

std::string KlucZoStarehoCislaSql(std::string_view cislo, std::string_view mapovanie) {
  // An empty number read as 0 in those versions.
  std::string sql = "CASE coalesce(" + std::string(cislo) + ", 0)";
  for (int i = 0; !KlucCisla(i).empty(); ++i)
    sql += " WHEN " + std::to_string(i) + " THEN '" + std::string(KlucCisla(i)) + "'";
  if (!mapovanie.empty()) sql += " WHEN 3 THEN " + std::string(mapovanie);
  return sql + " ELSE '' END";
}

Vysledok<void> UlozNastavenie(Databaza& db, std::int64_t profil, Stlpec stlpec,
                              const std::string& hodnota) {
  const std::string_view nazov = NazovStlpca(stlpec);
  const std::optional<std::string> hodnotaStlpca = HodnotaStlpca(stlpec, hodnota);
  if (nazov.empty() || !hodnotaStlpca) {
    db.ZahodVysledok();  // as every statement does; the column keeps its value
    return Chyba{"hodnota '" + hodnota + "' nie je platná pre nastavenie " + std::string(nazov)};
  }
  const Vysledok<int> zmenene =
      db.Prikaz("UPDATE Profily SET " + std::string(nazov) + " = ?1 WHERE Id = ?2;",
                {*hodnotaStlpca, std::to_string(profil)});
  if (!zmenene) return Chyba{zmenene.dovod()};
  if (*zmenene == 0) return Chyba{"databáza nastavení nemá profil " + std::to_string(profil)};
  return {};
}

Vysledok<void> UlozCisloVypisu(Databaza& db, std::int64_t profil, int cislo) {
  return UlozNastavenie(db, profil, Stlpec::CisloVypisu, std::to_string(cislo));
}

Vysledok<bool> CisloPotvrdene(Databaza& db, std::int64_t profil) {
  bool nepotvrdene = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM NepotvrdeneCisla WHERE IdProfilu = ?1;", {std::to_string(profil)},
               [&](const Databaza::Riadok&) { nepotvrdene = true; });
  if (!v) return Chyba{v.dovod()};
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
  const std::optional<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return Chyba{"databáza nastavení nemá vybraný profil"};
  return UlozNastavenia(db, *profil, n);
}

std::optional<Nastavenia> NacitajNastavenia(Databaza& db, std::int64_t profil) {
  if (db.SQL(kCitajNastavenia, {std::to_string(profil)}) < 1) return std::nullopt;
  auto vstup = db.Text("PriecinokVstup");
  auto vystup = db.Text("PriecinokVystup");
  auto ucet = db.Text("CisloUctu");
  auto format = db.Text("Format");
  const auto cislo = db.CeleCislo("CisloVypisu");
  const auto periodicita = db.CeleCislo("Periodicita");
  auto mena = db.Text("Mena");
  if (!vstup || !vystup || !ucet || !cislo || !format || !periodicita || !mena)
    return std::nullopt;
  Nastavenia n;
  n.PriecinokVstup = std::move(*vstup);
  n.PriecinokVystup = std::move(*vystup);
  n.Format = std::move(*format);
  n.CisloUctu = std::move(*ucet);
  n.CisloVypisu = *cislo;
  n.Periodicita = *periodicita;
  n.Mena = std::move(*mena);
  return n;
}

std::optional<Nastavenia> NacitajNastavenia(Databaza& db) {
  const std::optional<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return std::nullopt;
  return NacitajNastavenia(db, *profil);
}

std::optional<std::int64_t> VybranyProfil(Databaza& db) {
  std::optional<std::int64_t> profil;
  const Vysledok<void> v =
      db.Dotaz("SELECT p.Id FROM VybranyProfil v JOIN Profily p ON p.Id = v.IdProfilu;", {},
               [&](const Databaza::Riadok& r) { profil = r.Cislo(0); });
  return v ? profil : std::nullopt;
}

bool UlozVybranyProfil(Databaza& db, std::int64_t profil) {
  const Vysledok<void> v = db.Vykonaj(
      "UPDATE VybranyProfil SET IdProfilu = ?1 WHERE EXISTS (SELECT 1 FROM Profily WHERE Id = ?1);",
      {std::to_string(profil)});
  return v && VybranyProfil(db) == profil;
}

Vysledok<void> VytvorDatabazuNastaveni(const std::filesystem::path& subor, const std::string& heslo,
                                       std::string_view verzia, Databaza::Sifrovanie sifrovanie) {
  Databaza db(heslo);
  if (!db.Vytvor(subor, sifrovanie))
    return Chyba{"súbor " + CestaUtf8(subor) + " sa nepodarilo vytvoriť ako databázu nastavení"};
  std::vector<std::string> prikazy(std::begin(kSchema), std::end(kSchema));
  prikazy.insert(prikazy.end(), kSchemaEvidencie.begin(), kSchemaEvidencie.end());
  Vysledok<void> v = db.Transakcia([&]() -> Vysledok<void> {
    for (const std::string& prikaz : prikazy)
      if (const Vysledok<int> p = db.Prikaz(prikaz); !p) return Chyba{p.dovod()};
    for (const auto& [prikaz, hodnoty] :
         {std::pair<std::string, std::vector<std::string>>{
              "INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)}},
          {"INSERT INTO Profily (Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
           "CisloVypisu, Periodicita) VALUES (?1, '', '', ?2, '', 1, 0);",
           {std::string(kPrvyProfil), std::string(kKonverzie.front().Kluc)}},
          {"UPDATE VybranyProfil SET IdProfilu = (SELECT Id FROM Profily);", {}}})
      if (const Vysledok<int> p = db.Prikaz(prikaz, hodnoty); !p) return Chyba{p.dovod()};
    return {};
  });
  db.Zavri();

  // Read back as the program will read it.
  if (v) {
    const bool citatelna = db.Pripoj(subor) && db.SQL("SELECT Cislo FROM Verzia;") == 1 &&
                           db.Text("Cislo") == verzia && NacitajNastavenia(db).has_value() &&
                           db.SQL("SELECT * FROM Profily;") == 1 &&
                           db.SQL("SELECT count(*) AS Pocet FROM Konverzie;") == 1;
    if (!citatelna) v = Chyba{"novú databázu nastavení " + CestaUtf8(subor) + " nemožno prečítať"};
  }
  db.Zavri();
  if (!v) {
    std::error_code kod;
    std::filesystem::remove(subor, kod);
  }
  return v;
}

}  // namespace mirvano
