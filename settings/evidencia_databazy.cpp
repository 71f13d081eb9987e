#include "evidencia_databazy.h"

#include <openssl/evp.h>

#include <map>

#include "subory.h"

namespace mirvano {

const std::vector<std::string> kSchemaEvidencie = {
    "CREATE TABLE Konverzie (Id INTEGER PRIMARY KEY, Nazov TEXT NOT NULL, "
    "Odtlacok TEXT NOT NULL, Format INTEGER NOT NULL, CisloUctu TEXT NOT NULL, "
    "Kedy TEXT NOT NULL, Presunuty INTEGER NOT NULL DEFAULT 0);",
    "CREATE INDEX KonverzieOdtlacok ON Konverzie (Odtlacok);",
    "CREATE TABLE VypisyKonverzii (Id INTEGER PRIMARY KEY, "
    "IdKonverzie INTEGER NOT NULL REFERENCES Konverzie (Id), Cislo INTEGER NOT NULL, "
    "Nazov TEXT NOT NULL, Datum TEXT NOT NULL, Odtlacok TEXT NOT NULL);",
    "CREATE INDEX VypisyKonverziiKonverzia ON VypisyKonverzii (IdKonverzie);",
    "CREATE TABLE PolozkyKonverzii (IdVypisu INTEGER NOT NULL REFERENCES VypisyKonverzii (Id), "
    "Kluc TEXT NOT NULL);",
    "CREATE INDEX PolozkyKonverziiKluc ON PolozkyKonverzii (Kluc);",
};

namespace {

constexpr char kVypisyExportu[] =
    "SELECT Cislo, Nazov, Datum, Odtlacok FROM VypisyKonverzii WHERE IdKonverzie = ?1 "
    "ORDER BY Id;";

ExportVEvidencii ExportZRiadku(const Databaza::Riadok& r) {
  ExportVEvidencii e;
  e.Id = r.Cislo(0);
  e.Nazov = r.Text(1);
  e.Odtlacok = r.Text(2);
  e.Format = static_cast<int>(r.Cislo(3));
  e.CisloUctu = r.Text(4);
  e.Kedy = r.Text(5);
  e.Presunuty = r.Cislo(6) != 0;
  return e;
}

VypisVEvidencii VypisZRiadku(const Databaza::Riadok& r, int od) {
  return {static_cast<int>(r.Cislo(od)), r.Text(od + 1), r.Text(od + 2), r.Text(od + 3), {}};
}

}  // namespace

std::string EvidenciaDatabazy::Odtlacok(std::string_view bajty) const {
  unsigned char odtlacok[EVP_MAX_MD_SIZE];
  unsigned int dlzka = 0;
  if (EVP_Digest(bajty.data(), bajty.size(), odtlacok, &dlzka, EVP_sha256(), nullptr) != 1)
    return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * dlzka);
  for (unsigned int i = 0; i < dlzka; ++i) {
    text += kHex[odtlacok[i] >> 4];
    text += kHex[odtlacok[i] & 15];
  }
  return text;
}

Vysledok<std::vector<ExportVEvidencii>> EvidenciaDatabazy::PodlaOdtlacku(
    const std::string& odtlacok) {
  std::vector<ExportVEvidencii> exporty;
  Vysledok<void> v = db_.Dotaz(
      "SELECT Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, Presunuty FROM Konverzie "
      "WHERE Odtlacok = ?1 ORDER BY Id DESC;",
      {odtlacok}, [&](const Databaza::Riadok& r) { exporty.push_back(ExportZRiadku(r)); });
  if (!v) return Chyba{v.dovod()};
  for (ExportVEvidencii& e : exporty) {
    v = db_.Dotaz(kVypisyExportu, {std::to_string(e.Id)},
                  [&](const Databaza::Riadok& r) { e.Vypisy.push_back(VypisZRiadku(r, 0)); });
    if (!v) return Chyba{v.dovod()};
  }
  return exporty;
}

Vysledok<std::vector<ZaznamenanaPolozka>> EvidenciaDatabazy::Polozky(
    const std::vector<std::string>& kluce, int format, const std::string& cisloUctu) {
  std::vector<ZaznamenanaPolozka> vysledok(kluce.size());
  for (std::size_t i = 0; i < kluce.size(); ++i) {
    ZaznamenanaPolozka& z = vysledok[i];
    const Vysledok<void> v = db_.Dotaz(
        "SELECT v.Cislo, v.Nazov, v.Datum, v.Odtlacok, count(*) FROM PolozkyKonverzii p "
        "JOIN VypisyKonverzii v ON v.Id = p.IdVypisu JOIN Konverzie k ON k.Id = v.IdKonverzie "
        "WHERE p.Kluc = ?1 AND k.Format = ?2 AND k.CisloUctu = ?3 GROUP BY v.Id ORDER BY v.Id;",
        {kluce[i], std::to_string(format), cisloUctu}, [&](const Databaza::Riadok& r) {
          z.vypisy.push_back(VypisZRiadku(r, 0));
          z.pocet += static_cast<int>(r.Cislo(4));
        });
    if (!v) return Chyba{v.dovod()};
  }
  return vysledok;
}

Vysledok<std::int64_t> EvidenciaDatabazy::Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                                                const std::vector<std::int64_t>& presunute) {
  if (Vysledok<void> v = db_.Vykonaj("BEGIN IMMEDIATE;"); !v) return Chyba{v.dovod()};
  std::int64_t id = 0;
  const Vysledok<void> v = ZapisVTransakcii(vypis, dalsieCislo, presunute, id);
  if (v) {
    if (Vysledok<void> k = db_.Vykonaj("COMMIT;"); k) return id;
  }
  const std::string dovod = v ? "transakciu nemožno dokončiť" : v.dovod();
  (void)db_.Vykonaj("ROLLBACK;");
  return Chyba{dovod};
}

Vysledok<void> EvidenciaDatabazy::ZapisVTransakcii(const ExportVEvidencii& vypis, int dalsieCislo,
                                                   const std::vector<std::int64_t>& presunute,
                                                   std::int64_t& id) {
  Vysledok<void> v = db_.Vykonaj(
      "INSERT INTO Konverzie (Nazov, Odtlacok, Format, CisloUctu, Kedy) "
      "VALUES (?1, ?2, ?3, ?4, datetime('now', 'localtime'));",
      {vypis.Nazov, vypis.Odtlacok, std::to_string(vypis.Format), vypis.CisloUctu});
  if (!v) return v;
  id = db_.PoslednyRiadok();
  for (const VypisVEvidencii& s : vypis.Vypisy) {
    v = db_.Vykonaj(
        "INSERT INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok) "
        "VALUES (?1, ?2, ?3, ?4, ?5);",
        {std::to_string(id), std::to_string(s.Cislo), s.Nazov, s.Datum, s.Odtlacok});
    if (!v) return v;
    const std::string idVypisu = std::to_string(db_.PoslednyRiadok());
    for (const std::string& kluc : s.Polozky) {
      v = db_.Vykonaj("INSERT INTO PolozkyKonverzii (IdVypisu, Kluc) VALUES (?1, ?2);",
                      {idVypisu, kluc});
      if (!v) return v;
    }
  }
  if (dalsieCislo > 0) {
    v = db_.Vykonaj("UPDATE Nastavenia SET CisloVypisu = ?1;", {std::to_string(dalsieCislo)});
    if (!v) return v;
    std::int64_t zmenene = 0;
    v = db_.Dotaz("SELECT changes();", {},
                  [&](const Databaza::Riadok& r) { zmenene = r.Cislo(0); });
    if (!v) return v;
    if (zmenene < 1) return Chyba{"v databáze nastavení chýba riadok nastavení"};
  }
  for (const std::int64_t p : presunute) {
    v = db_.Vykonaj("UPDATE Konverzie SET Presunuty = 1 WHERE Id = ?1;", {std::to_string(p)});
    if (!v) return v;
  }
  return {};
}

Vysledok<void> EvidenciaDatabazy::OznacPresunute(const std::vector<std::int64_t>& presunute) {
  if (Vysledok<void> v = db_.Vykonaj("BEGIN IMMEDIATE;"); !v) return v;
  for (const std::int64_t p : presunute) {
    const Vysledok<void> v =
        db_.Vykonaj("UPDATE Konverzie SET Presunuty = 1 WHERE Id = ?1;", {std::to_string(p)});
    if (!v) {
      (void)db_.Vykonaj("ROLLBACK;");
      return v;
    }
  }
  if (Vysledok<void> v = db_.Vykonaj("COMMIT;"); !v) {
    (void)db_.Vykonaj("ROLLBACK;");
    return v;
  }
  return {};
}

Vysledok<std::vector<ExportVEvidencii>> HistoriaKonverzii(Databaza& db) {
  std::vector<ExportVEvidencii> exporty;
  const Vysledok<void> v = db.Dotaz(
      "SELECT k.Id, k.Nazov, k.Odtlacok, k.Format, k.CisloUctu, k.Kedy, k.Presunuty, "
      "v.Cislo, v.Nazov, v.Datum, v.Odtlacok FROM Konverzie k "
      "LEFT JOIN VypisyKonverzii v ON v.IdKonverzie = k.Id ORDER BY k.Id DESC, v.Id;",
      {}, [&](const Databaza::Riadok& r) {
        if (exporty.empty() || exporty.back().Id != r.Cislo(0)) exporty.push_back(ExportZRiadku(r));
        if (!r.Text(8).empty()) exporty.back().Vypisy.push_back(VypisZRiadku(r, 7));
      });
  if (!v) return Chyba{v.dovod()};
  return exporty;
}

Vysledok<void> PrenesEvidenciu(Databaza& db, const std::filesystem::path& stara,
                               const std::string& heslo) {
  Vysledok<void> v = db.Vykonaj("ATTACH DATABASE ?1 AS stara KEY ?2;", {CestaUtf8(stara), heslo});
  if (!v) return v;
  std::int64_t tabulky = 0;
  v = db.Dotaz(
      "SELECT count(*) FROM stara.sqlite_master WHERE type = 'table' AND name IN "
      "('Konverzie', 'VypisyKonverzii', 'PolozkyKonverzii');",
      {}, [&](const Databaza::Riadok& r) { tabulky = r.Cislo(0); });
  if (v && tabulky == 3) {
    v = db.Vykonaj("BEGIN;");
    for (const char* prikaz :
         {"INSERT INTO Konverzie (Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, Presunuty) "
          "SELECT Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, Presunuty FROM stara.Konverzie;",
          "INSERT INTO VypisyKonverzii (Id, IdKonverzie, Cislo, Nazov, Datum, Odtlacok) "
          "SELECT Id, IdKonverzie, Cislo, Nazov, Datum, Odtlacok FROM stara.VypisyKonverzii;",
          "INSERT INTO PolozkyKonverzii (IdVypisu, Kluc) "
          "SELECT IdVypisu, Kluc FROM stara.PolozkyKonverzii;"})
      if (v) v = db.Vykonaj(prikaz);
    if (v) v = db.Vykonaj("COMMIT;");
    if (!v) (void)db.Vykonaj("ROLLBACK;");
  }
  // The attached file is let go whatever happened.
  db.Zavri();
  return v;
}

}  // namespace mirvano
