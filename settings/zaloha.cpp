#include "settings/zaloha.h"

#include <system_error>

#include "common/subory.h"
#include "settings/databaza.h"
#include "settings/spustenie.h"

namespace mirvano {

namespace fs = std::filesystem;

namespace {

// Removes the file `cesta` with the journal the engine may have left beside it.
void OdstranSJournalom(const fs::path& cesta) {
  std::error_code ignoruj;
  fs::remove(cesta, ignoruj);
  fs::remove(fs::path(cesta) += "-journal", ignoruj);
}

// An empty file that its owner alone may read and write from the start
// (PlatformaVytvorSukromny): the copy is written into it.
Vysledok<void> VytvorPrazdny(const fs::path& cesta) {
  std::error_code ignoruj;
  if (!PlatformaVytvorSukromny(cesta, ignoruj))
    return Chyba{"súbor " + CestaUtf8(cesta) + " sa nepodarilo vytvoriť"};
  return {};
}

}  // namespace

Vysledok<std::string> OverZalohu(const fs::path& cesta, const std::string& heslo) {
  Databaza db(heslo);
  if (!KontrolaSuboru(cesta)) return Chyba{"súbor neexistuje"};
  if (!db.Pripoj(cesta)) return Chyba{"súbor sa nedá otvoriť s heslom nastavení"};
  std::string kontrola;
  const Vysledok<void> v = db.Dotaz("PRAGMA quick_check(1);", {}, [&](const Databaza::Riadok& r) {
    if (kontrola.empty()) kontrola = r.Text(0);
  });
  if (!v) return Chyba{v.dovod()};
  if (kontrola != "ok") return Chyba{"databáza je poškodená"};
  std::string verzia;
  const Vysledok<void> r =
      db.Dotaz("SELECT Cislo FROM Verzia;", {},
               [&](const Databaza::Riadok& riadok) { verzia = riadok.Text(0); });
  if (!r) return Chyba{r.dovod()};
  if (verzia.empty()) return Chyba{"databáza nemá verziu"};
  return verzia;
}

Vysledok<fs::path> ZalohujNastavenia(Databaza& db, const CestyAplikacie& cesty) {
  const fs::path& nova = cesty.CestaNovejZalohy;
  if (nova.empty()) return Chyba{"priečinok programu nie je známy"};
  // Left over by a copy that was cut short.
  OdstranSJournalom(nova);
  Vysledok<void> v = VytvorPrazdny(nova);
  if (v) v = db.Zalohuj(nova);
  // The backup read the copy back; its version row is what user.dat holds.
  std::error_code kod;
  if (v && !PlatformaSynchronizuj(nova, kod)) v = Chyba{PopisChyby(kod)};
  // The newest copy so far becomes the older one; then the new one takes
  // its place. Each rename replaces at once, so a good copy stands
  // throughout.
  const fs::path& najnovsia = cesty.CestyZaloh[0];
  if (v && KontrolaSuboru(najnovsia)) {
    fs::rename(najnovsia, cesty.CestyZaloh[1], kod);
    if (kod) v = Chyba{PopisChyby(kod)};
  }
  if (v) {
    fs::rename(nova, najnovsia, kod);
    if (kod) v = Chyba{PopisChyby(kod)};
  }
  if (!v) {
    OdstranSJournalom(nova);
    // The next start-up checks every page, and restores a copy when one
    // does not read.
    if (db.StretlaPoskodenie()) {
      std::error_code ignoruj;
      PlatformaVytvorSukromny(cesty.CestaKontroly, ignoruj);
    }
    return Chyba{v.dovod()};
  }
  if (!PlatformaSynchronizujPriecinok(najnovsia.parent_path(), kod)) return Chyba{PopisChyby(kod)};
  return najnovsia;
}

std::string TextNevytvorenejZalohy(const CestyAplikacie& cesty, const std::string& dovod) {
  return "Záložnú kópiu nastavení " + CestaUtf8(cesty.CestyZaloh[0]) + " sa nepodarilo vytvoriť (" +
         dovod + "); súbor nastavení ani skoršie kópie sa nezmenili.";
}

}  // namespace mirvano
