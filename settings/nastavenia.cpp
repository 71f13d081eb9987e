#include "settings/nastavenia.h"

#include <system_error>

#include "common/subory.h"
#include "common/text.h"
#include "settings/evidencia_databazy.h"

namespace mirvano {

namespace {

constexpr char kCitajNastavenia[] =
    "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita "
    "FROM Nastavenia;";

constexpr const char* kSchema[] = {
    "CREATE TABLE Verzia (Cislo TEXT);",
    "CREATE TABLE Nastavenia (PriecinokVstup TEXT, PriecinokVystup TEXT, Format INTEGER, "
    "CisloUctu TEXT, CisloVypisu INTEGER, Periodicita INTEGER);",
    "INSERT INTO Nastavenia (PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, "
    "Periodicita) VALUES ('', '', 0, '', 1, 0);",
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

std::optional<std::string> HodnotaStlpca(Stlpec stlpec, const std::string& hodnota) {
  if (stlpec != Stlpec::Format && stlpec != Stlpec::CisloVypisu && stlpec != Stlpec::Periodicita)
    return hodnota;
  // An integer column takes a whole number only: any other value (an empty
  // text, say) is refused, as a typed column refuses it. The database would
  // otherwise keep such a value as text.
  const std::optional<int> cislo = CeleCislo(hodnota);
  if (!cislo) return std::nullopt;
  return std::to_string(*cislo);
}

Vysledok<void> UlozNastavenie(Databaza& db, Stlpec stlpec, const std::string& hodnota) {
  const std::string_view nazov = NazovStlpca(stlpec);
  const std::optional<std::string> hodnotaStlpca = HodnotaStlpca(stlpec, hodnota);
  if (nazov.empty() || !hodnotaStlpca) {
    db.ZahodVysledok();  // as every statement does; the column keeps its value
    return Chyba{"hodnota '" + hodnota + "' nie je platná pre nastavenie " + std::string(nazov)};
  }
  const Vysledok<int> zmenene =
      db.Prikaz("UPDATE Nastavenia SET " + std::string(nazov) + " = ?1;", {*hodnotaStlpca});
  if (!zmenene) return Chyba{zmenene.dovod()};
  if (*zmenene == 0) return Chyba{"databáza nastavení nemá riadok nastavení"};
  return {};
}

Vysledok<void> UlozCisloVypisu(Databaza& db, int cislo) {
  return UlozNastavenie(db, Stlpec::CisloVypisu, std::to_string(cislo));
}

Vysledok<void> UlozNastavenia(Databaza& db, const Nastavenia& n) {
  Vysledok<void> vysledok;
  for (const auto& [stlpec, hodnota] :
       {std::pair{Stlpec::PriecinokVstup, n.PriecinokVstup},
        std::pair{Stlpec::PriecinokVystup, n.PriecinokVystup},
        std::pair{Stlpec::Format, std::to_string(n.Format)},
        std::pair{Stlpec::CisloUctu, n.CisloUctu},
        std::pair{Stlpec::CisloVypisu, std::to_string(n.CisloVypisu)},
        std::pair{Stlpec::Periodicita, std::to_string(n.Periodicita)}})
    if (Vysledok<void> v = UlozNastavenie(db, stlpec, hodnota); !v && vysledok) vysledok = v;
  return vysledok;
}

std::optional<Nastavenia> NacitajNastavenia(Databaza& db) {
  if (!db.Prikaz(kCitajNastavenia)) return std::nullopt;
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

Vysledok<void> VytvorDatabazuNastaveni(const std::filesystem::path& subor, const std::string& heslo,
                                       std::string_view verzia) {
  Databaza db(heslo);
  if (!db.Vytvor(subor))
    return Chyba{"súbor " + CestaUtf8(subor) + " sa nepodarilo vytvoriť ako databázu nastavení"};
  std::vector<std::string> prikazy(std::begin(kSchema), std::end(kSchema));
  prikazy.insert(prikazy.end(), kSchemaEvidencie.begin(), kSchemaEvidencie.end());
  Vysledok<void> v = db.Transakcia([&]() -> Vysledok<void> {
    for (const std::string& prikaz : prikazy)
      if (const Vysledok<int> p = db.Prikaz(prikaz); !p) return Chyba{p.dovod()};
    if (const Vysledok<int> p =
            db.Prikaz("INSERT INTO Verzia (Cislo) VALUES (?1);", {std::string(verzia)});
        !p)
      return Chyba{p.dovod()};
    return {};
  });
  db.Zavri();

  // Read back as the program will read it.
  if (v) {
    const bool citatelna = db.Pripoj(subor) && db.SQL("SELECT Cislo FROM Verzia;") == 1 &&
                           db.Text("Cislo") == verzia && NacitajNastavenia(db).has_value() &&
                           db.SQL("SELECT * FROM Nastavenia;") == 1 &&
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
