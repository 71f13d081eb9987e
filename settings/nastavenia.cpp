#include "settings/nastavenia.h"

#include <system_error>

#include "settings/evidencia_databazy.h"
#include "common/text.h"

namespace mirvano {

namespace {

constexpr char kCitajNastavenia[] =
    "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita "
    "FROM Profily WHERE Id = ?1;";

// AUTOINCREMENT: the Id of a removed profile is never given to a new one, so
// the record of conversions never names the wrong profile.
constexpr const char* kSchema[] = {
    "CREATE TABLE Verzia (Cislo TEXT);",
    "CREATE TABLE Profily (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Nazov TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (trim(Nazov) <> ''), "
    "PriecinokVstup TEXT, PriecinokVystup TEXT, Format INTEGER, CisloUctu TEXT, "
    "CisloVypisu INTEGER, Periodicita INTEGER);",
    "CREATE TABLE VybranyProfil (IdProfilu INTEGER NOT NULL);",
    "INSERT INTO VybranyProfil (IdProfilu) VALUES (0);",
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
  }
  return {};
}

bool UlozNastavenie(Databaza& db, std::int64_t profil, Stlpec stlpec,
                    const std::string& hodnota) {
  const std::string_view nazov = NazovStlpca(stlpec);
  if (nazov.empty()) return false;
  const std::string prikaz = "UPDATE Profily SET " + std::string(nazov) + " = ?1 WHERE Id = ?2;";
  std::string hodnotaStlpca = hodnota;
  if (stlpec == Stlpec::Format || stlpec == Stlpec::CisloVypisu || stlpec == Stlpec::Periodicita) {
    // An integer column takes a whole number only: any other value (an empty
    // text, say) is refused, as a typed column refuses it, and the column
    // keeps its value. The database would otherwise keep such a value as text.
    const std::optional<int> cislo = CeleCislo(hodnota);
    if (!cislo) {
      db.ZahodVysledok();  // as every statement does
      return false;
    }
    hodnotaStlpca = std::to_string(*cislo);
  }
  db.SQL(prikaz, {hodnotaStlpca, std::to_string(profil)});
  return db.PoslednyUspech() && db.ZmeneneRiadky() > 0;
}

bool UlozCisloVypisu(Databaza& db, std::int64_t profil, int cislo) {
  return UlozNastavenie(db, profil, Stlpec::CisloVypisu, std::to_string(cislo));
}

bool UlozNastavenia(Databaza& db, std::int64_t profil, const Nastavenia& n) {
  bool ok = true;
  for (const auto& [stlpec, hodnota] :
       {std::pair{Stlpec::PriecinokVstup, n.PriecinokVstup},
        std::pair{Stlpec::PriecinokVystup, n.PriecinokVystup},
        std::pair{Stlpec::Format, std::to_string(n.Format)},
        std::pair{Stlpec::CisloUctu, n.CisloUctu},
        std::pair{Stlpec::CisloVypisu, std::to_string(n.CisloVypisu)},
        std::pair{Stlpec::Periodicita, std::to_string(n.Periodicita)}})
    ok = UlozNastavenie(db, profil, stlpec, hodnota) && ok;
  return ok;
}

bool UlozNastavenia(Databaza& db, const Nastavenia& n) {
  const std::optional<std::int64_t> profil = VybranyProfil(db);
  return profil && UlozNastavenia(db, *profil, n);
}

std::optional<Nastavenia> NacitajNastavenia(Databaza& db, std::int64_t profil) {
  if (db.SQL(kCitajNastavenia, {std::to_string(profil)}) < 1) return std::nullopt;
  auto vstup = db.Text("PriecinokVstup");
  auto vystup = db.Text("PriecinokVystup");
  auto ucet = db.Text("CisloUctu");
  const auto cislo = db.CeleCislo("CisloVypisu");
  const auto format = db.CeleCislo("Format");
  const auto periodicita = db.CeleCislo("Periodicita");
  if (!vstup || !vystup || !ucet || !cislo || !format || !periodicita) return std::nullopt;
  Nastavenia n;
  n.PriecinokVstup = std::move(*vstup);
  n.PriecinokVystup = std::move(*vystup);
  n.Format = *format;
  n.CisloUctu = std::move(*ucet);
  n.CisloVypisu = *cislo;
  n.Periodicita = *periodicita;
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

bool VytvorDatabazuNastaveni(const std::filesystem::path& subor, const std::string& heslo,
                             std::string_view verzia) {
  Databaza db(heslo);
  if (!db.Vytvor(subor)) return false;
  db.SQL("BEGIN;");
  for (const char* prikaz : kSchema) db.SQL(prikaz);
  for (const std::string& prikaz : kSchemaEvidencie) db.SQL(prikaz);
  db.SQL("INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)});
  db.SQL(
      "INSERT INTO Profily (Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
      "CisloVypisu, Periodicita) VALUES (?1, '', '', 0, '', 1, 0);",
      {std::string(kPrvyProfil)});
  db.SQL("UPDATE VybranyProfil SET IdProfilu = (SELECT Id FROM Profily);");
  db.SQL("COMMIT;");
  db.Zavri();

  // Statements answer nothing of their success, so the file is read back.
  const bool ok = db.Pripoj(subor) && db.SQL("SELECT Cislo FROM Verzia;") == 1 &&
                  db.Text("Cislo") == verzia && NacitajNastavenia(db).has_value() &&
                  db.SQL("SELECT * FROM Profily;") == 1 &&
                  db.SQL("SELECT count(*) AS Pocet FROM Konverzie;") == 1;
  db.Zavri();
  if (!ok) {
    std::error_code kod;
    std::filesystem::remove(subor, kod);
  }
  return ok;
}

}  // namespace mirvano
