#include "settings/profily.h"

#include <optional>

#include "conversion/konverzie.h"

namespace mirvano {

namespace fs = std::filesystem;

namespace {

// The columns of a profile, as every version with profiles kept them.
constexpr char kStlpceProfilu[] =
    "Id, Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita";
// The columns of a profile as this version reads them: those and its currency.
const std::string kCitaneStlpce = std::string(kStlpceProfilu) + ", Mena";

Profil ProfilZRiadku(const Databaza::Riadok& r) {
  Profil p;
  p.Id = r.Cislo(0);
  p.Nazov = r.Text(1);
  p.Nastavenia.PriecinokVstup = r.Text(2);
  p.Nastavenia.PriecinokVystup = r.Text(3);
  p.Nastavenia.Format = r.Text(4);
  p.Nastavenia.CisloUctu = r.Text(5);
  p.Nastavenia.CisloVypisu = static_cast<int>(r.Cislo(6));
  p.Nastavenia.Periodicita = static_cast<int>(r.Cislo(7));
  p.Nastavenia.Mena = r.Text(8);
  return p;
}

// Another profile than `okrem` that has the name (letter case aside).
Vysledok<bool> NazovObsadeny(Databaza& db, const std::string& nazov, std::int64_t okrem) {
  bool obsadeny = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM Profily WHERE Nazov = ?1 AND Id <> ?2;",
               {nazov, std::to_string(okrem)}, [&](const Databaza::Riadok&) { obsadeny = true; });
  if (!v) return v.chyba();
  return obsadeny;
}

Vysledok<std::string> VolnyNazov(Databaza& db, const std::string& nazov, std::int64_t okrem) {
  Vysledok<std::string> platny = NazovProfilu(nazov);
  if (!platny) return platny;
  const Vysledok<bool> obsadeny = NazovObsadeny(db, *platny, okrem);
  if (!obsadeny) return obsadeny.chyba();
  if (*obsadeny) return Chyba{"profil s názvom „" + *platny + "“ už existuje"};
  return platny;
}

}  // namespace

Vysledok<std::vector<Profil>> NacitajProfily(Databaza& db) {
  std::vector<Profil> profily;
  const Vysledok<void> v =
      db.Dotaz("SELECT " + kCitaneStlpce + " FROM Profily ORDER BY Nazov COLLATE NOCASE, Id;", {},
               [&](const Databaza::Riadok& r) { profily.push_back(ProfilZRiadku(r)); });
  if (!v) return v.chyba();
  return profily;
}

Vysledok<Profil> NajdiProfil(Databaza& db, const std::string& nazov) {
  std::optional<Profil> profil;
  const Vysledok<void> v =
      db.Dotaz("SELECT " + kCitaneStlpce + " FROM Profily WHERE Nazov = ?1;", {nazov},
               [&](const Databaza::Riadok& r) { profil = ProfilZRiadku(r); });
  if (!v) return v.chyba();
  if (!profil) return Chyba{"profil s názvom „" + nazov + "“ neexistuje"};
  return *profil;
}

Vysledok<std::string> NazovProfilu(const std::string& nazov) {
  std::size_t od = 0, po = nazov.size();
  while (od < po && (nazov[od] == ' ' || nazov[od] == '\t')) ++od;
  while (po > od && (nazov[po - 1] == ' ' || nazov[po - 1] == '\t')) --po;
  if (od == po) return Chyba{"názov profilu nesmie byť prázdny"};
  const std::string orezany = nazov.substr(od, po - od);
  for (const char c : orezany)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      return Chyba{"názov profilu nesmie obsahovať riadiace znaky"};
  return orezany;
}

Vysledok<std::int64_t> PridajProfil(Databaza& db, const std::string& nazov,
                                    const Nastavenia& nastavenia) {
  const Vysledok<std::string> platny = VolnyNazov(db, nazov, 0);
  if (!platny) return platny.chyba();
  const Vysledok<std::string> mena = HodnotaStlpca(Stlpec::Mena, nastavenia.Mena);
  if (!mena) return mena.chyba();
  const Vysledok<void> v = db.Vykonaj(
      "INSERT INTO Profily (Nazov, PriecinokVstup, PriecinokVystup, Format, CisloUctu, "
      "CisloVypisu, Periodicita, Mena) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);",
      {*platny, nastavenia.PriecinokVstup, nastavenia.PriecinokVystup, nastavenia.Format,
       nastavenia.CisloUctu, std::to_string(nastavenia.CisloVypisu),
       std::to_string(nastavenia.Periodicita), *mena});
  if (!v) return v.chyba();
  return db.PoslednyRiadok();
}

Vysledok<void> PremenujProfil(Databaza& db, std::int64_t profil, const std::string& nazov) {
  const Vysledok<std::string> platny = VolnyNazov(db, nazov, profil);
  if (!platny) return platny.chyba();
  return db.Zmen("UPDATE Profily SET Nazov = ?1 WHERE Id = ?2;", {*platny, std::to_string(profil)},
                 "taký profil neexistuje");
}

Vysledok<void> OdstranProfil(Databaza& db, std::int64_t profil) {
  return db.Transakcia([&]() -> Vysledok<void> {
    std::int64_t pocet = 0;
    Vysledok<void> v = db.Dotaz("SELECT count(*) FROM Profily;", {},
                                [&](const Databaza::Riadok& r) { pocet = r.Cislo(0); });
    if (!v) return v;
    if (pocet <= 1) return Chyba{"posledný profil nemožno odstrániť"};
    v = db.Zmen("DELETE FROM Profily WHERE Id = ?1;", {std::to_string(profil)},
                "taký profil neexistuje");
    if (!v) return v;
    // The record of conversions keeps the Id; the selection moves on.
    return db.Vykonaj(
        "UPDATE VybranyProfil SET IdProfilu = (SELECT Id FROM Profily ORDER BY Nazov COLLATE "
        "NOCASE, Id LIMIT 1) WHERE IdProfilu NOT IN (SELECT Id FROM Profily);");
  });
}

bool MaProfily(Databaza& db) {
  bool ma = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Profily';", {},
               [&](const Databaza::Riadok&) { ma = true; });
  return v && ma;
}

Vysledok<void> PrenesProfily(Databaza& db, const fs::path& stara) {
  Vysledok<void> v = db.Priloz(stara, "stara");
  if (!v) return v;
  // A version that keeps mappings gives them, and the mapping of each
  // profile; an earlier one has none.
  bool sMapovaniami = false;
  v = db.Dotaz("SELECT 1 FROM stara.sqlite_master WHERE type = 'table' AND name = 'Mapovania';", {},
               [&](const Databaza::Riadok&) { sMapovaniami = true; });
  // One that keeps unconfirmed numbers gives them too: a number that was to
  // be confirmed stays so.
  bool sNepotvrdenymi = false;
  if (v)
    v = db.Dotaz(
        "SELECT 1 FROM stara.sqlite_master WHERE type = 'table' AND name = 'NepotvrdeneCisla';", {},
        [&](const Databaza::Riadok&) { sNepotvrdenymi = true; });
  // One that keeps a currency per profile gives it; an earlier one's
  // profiles take any currency.
  bool sMenou = false;
  if (v)
    v = db.Dotaz("PRAGMA stara.table_info(Profily);", {}, [&](const Databaza::Riadok& r) {
      if (r.Text(1) == "Mena") sMenou = true;
    });
  // Its conversions were numbers: the key of each, a 3 with the mapping of
  // the profile where that version noted it. A file of a version with keys
  // gives them as they are.
  bool sMapovanimProfilu = false;
  if (v && sMapovaniami) {
    const Vysledok<void> stlpec =
        db.Dotaz("SELECT IdMapovania FROM stara.Profily LIMIT 0;", {}, {});
    sMapovanimProfilu = stlpec.ok();
    if (!stlpec && stlpec.kod() != KodChyby::Odmietnute)
      v = Chyba{"profily sa nepodarilo prečítať (" + stlpec.dovod() + ")", stlpec.kod()};
  }
  const std::string format =
      "CASE WHEN typeof(Format) = 'text' THEN Format ELSE " +
      KlucZoStarehoCislaSql("Format", sMapovanimProfilu
                                          ? "'" + std::string(kKlucMapovania) + ":' || IdMapovania"
                                          : "") +
      " END";
  const std::string mena = sMenou ? ", Mena" : "";
  std::vector<std::string> prikazy = {
      "DELETE FROM Profily;",
      std::string("INSERT INTO Profily (") + kStlpceProfilu + mena +
          ") SELECT Id, Nazov, PriecinokVstup, PriecinokVystup, " + format +
          ", CisloUctu, CisloVypisu, Periodicita" + mena + " FROM stara.Profily;",
      "UPDATE VybranyProfil SET IdProfilu = (SELECT IdProfilu FROM stara.VybranyProfil);",
      // The numbering of Ids goes on from where the old file left it.
      "UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM "
      "stara.sqlite_sequence WHERE name = 'Profily'), 0)) WHERE name = 'Profily';"};
  if (sMapovaniami)
    prikazy.push_back(
        "INSERT INTO Mapovania (Id, Nazov, Json) SELECT Id, Nazov, Json FROM stara.Mapovania;");
  if (sNepotvrdenymi)
    prikazy.push_back(
        "INSERT INTO NepotvrdeneCisla (IdProfilu) SELECT IdProfilu FROM stara.NepotvrdeneCisla;");
  if (v)
    v = db.Transakcia([&] {
      Vysledok<void> krok;
      for (const std::string& prikaz : prikazy)
        if (krok) krok = db.Vykonaj(prikaz);
      return krok;
    });
  const Vysledok<void> odpoj = db.Vykonaj("DETACH DATABASE stara;");
  if (!v) return v;
  return odpoj;
}

}  // namespace mirvano
