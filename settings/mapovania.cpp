#include "settings/mapovania.h"

#include <optional>

#include "common/text.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"

namespace mirvano {

namespace {

UlozeneMapovanie MapovanieZRiadku(const Databaza::Riadok& r) {
  return {r.Cislo(0), r.Text(1), r.Text(2)};
}

// The name under which the text `json` is stored: its "name", blanks at both
// ends removed; refused when the text is no mapping, or the name is taken by
// a mapping other than `okrem`.
Vysledok<std::string> NazovMapovania(Databaza& db, const std::string& json, std::int64_t okrem) {
  const Vysledok<Mapovanie> m = NacitajMapovanie(json);
  if (!m) return m.chyba();
  const std::string nazov(Trim(m->Nazov));
  for (const char c : nazov)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      return Chyba{"názov mapovania nesmie obsahovať riadiace znaky"};
  bool obsadeny = false;
  const Vysledok<void> v =
      db.Dotaz("SELECT 1 FROM Mapovania WHERE Nazov = ?1 AND Id <> ?2;",
               {nazov, std::to_string(okrem)}, [&](const Databaza::Riadok&) { obsadeny = true; });
  if (!v) return v.chyba();
  if (obsadeny) return Chyba{"mapovanie s názvom „" + nazov + "“ už existuje"};
  return nazov;
}

// The stored mapping `id`, or none.
Vysledok<std::optional<UlozeneMapovanie>> MapovanieAkJe(Databaza& db, std::int64_t id) {
  std::optional<UlozeneMapovanie> mapovanie;
  const Vysledok<void> v =
      db.Dotaz("SELECT Id, Nazov, Json FROM Mapovania WHERE Id = ?1;", {std::to_string(id)},
               [&](const Databaza::Riadok& r) { mapovanie = MapovanieZRiadku(r); });
  if (!v) return v.chyba();
  return mapovanie;
}

}  // namespace

Vysledok<std::vector<UlozeneMapovanie>> NacitajMapovania(Databaza& db) {
  std::vector<UlozeneMapovanie> mapovania;
  const Vysledok<void> v =
      db.Dotaz("SELECT Id, Nazov, Json FROM Mapovania ORDER BY Nazov COLLATE NOCASE, Id;", {},
               [&](const Databaza::Riadok& r) { mapovania.push_back(MapovanieZRiadku(r)); });
  if (!v) return v.chyba();
  return mapovania;
}

Vysledok<UlozeneMapovanie> NajdiMapovanie(Databaza& db, std::int64_t id) {
  Vysledok<std::optional<UlozeneMapovanie>> mapovanie = MapovanieAkJe(db, id);
  if (!mapovanie) return mapovanie.chyba();
  if (!*mapovanie) return Chyba{"také mapovanie neexistuje"};
  return std::move(**mapovanie);
}

Vysledok<std::int64_t> PridajMapovanie(Databaza& db, const std::string& json) {
  const Vysledok<std::string> nazov = NazovMapovania(db, json, 0);
  if (!nazov) return nazov.chyba();
  const Vysledok<void> v =
      db.Vykonaj("INSERT INTO Mapovania (Nazov, Json) VALUES (?1, ?2);", {*nazov, json});
  if (!v) return v.chyba();
  return db.PoslednyRiadok();
}

Vysledok<void> NahradMapovanie(Databaza& db, std::int64_t id, const std::string& json) {
  const Vysledok<std::string> nazov = NazovMapovania(db, json, id);
  if (!nazov) return nazov.chyba();
  return db.Zmen("UPDATE Mapovania SET Nazov = ?1, Json = ?2 WHERE Id = ?3;",
                 {*nazov, json, std::to_string(id)}, "také mapovanie neexistuje");
}

Vysledok<void> OdstranMapovanie(Databaza& db, std::int64_t id, std::int64_t vzdavaSa) {
  return db.Transakcia([&]() -> Vysledok<void> {
    const std::string kluc = KlucMapovania(id);
    Vysledok<void> v = db.Vykonaj("UPDATE Profily SET Format = '' WHERE Id = ?1 AND Format = ?2;",
                                  {std::to_string(vzdavaSa), kluc});
    if (!v) return v;
    std::string profily;
    v = db.Dotaz("SELECT Nazov FROM Profily WHERE Format = ?1 ORDER BY Nazov COLLATE NOCASE, Id;",
                 {kluc}, [&](const Databaza::Riadok& r) {
                   profily += (profily.empty() ? "„" : ", „") + r.Text(0) + "“";
                 });
    if (!v) return v;
    if (!profily.empty()) return Chyba{"mapovanie používa ako konverziu profil " + profily};
    return db.Zmen("DELETE FROM Mapovania WHERE Id = ?1;", {std::to_string(id)},
                   "také mapovanie neexistuje");
  });
}

Vysledok<void> UlozMapovanieProfilu(Databaza& db, std::int64_t profil, std::int64_t id) {
  return db.Zmen(
      "UPDATE Profily SET Format = ?1 WHERE Id = ?2 AND EXISTS (SELECT 1 FROM Mapovania WHERE Id = "
      "?3);",
      {KlucMapovania(id), std::to_string(profil), std::to_string(id)},
      "taký profil alebo také mapovanie neexistuje");
}

Vysledok<std::shared_ptr<const Mapovanie>> MapovanieNastaveni(Databaza& db, const Nastavenia& n) {
  if (!JeKlucMapovania(n.Format)) return std::shared_ptr<const Mapovanie>();
  // "mapping" alone names no stored mapping: that of a mapping file, never
  // a profile's.
  const std::optional<std::int64_t> id = IdMapovaniaKluca(n.Format);
  const Vysledok<std::optional<UlozeneMapovanie>> ulozene =
      id ? MapovanieAkJe(db, *id) : std::optional<UlozeneMapovanie>();
  if (!ulozene)
    return Chyba{"Mapovanie profilu sa nepodarilo načítať z databázy nastavení (" +
                 ulozene.dovod() + ")."};
  if (!*ulozene) return Chyba{"Mapovanie, ktoré profil používa ako konverziu, už neexistuje."};
  Vysledok<Mapovanie> m = NacitajMapovanie((*ulozene)->Json);
  if (!m) return Chyba{"Mapovanie „" + (*ulozene)->Nazov + "“ nie je platné (" + m.dovod() + ")."};
  return std::shared_ptr<const Mapovanie>(std::make_shared<Mapovanie>(std::move(*m)));
}

}  // namespace mirvano
