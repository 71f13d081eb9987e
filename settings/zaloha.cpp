#include "settings/zaloha.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <optional>
#include <system_error>

#include "common/subory.h"
#include "settings/databaza.h"
#include "settings/spustenie.h"

namespace mirvano {

namespace fs = std::filesystem;

namespace {

// How often every page of user.dat is checked, at the latest.
constexpr auto kKontrolaStranKazdych = std::chrono::hours(24 * 7);

// The record's two tables: their rows are only ever added (and an export's
// flag Presunuty set), so the row-by-row copy adds what is new, and the
// engine counts them in each file (PoctyZaznamu); every other table is
// replaced whole.
constexpr const char* kTabulkyZaznamu[] = {"Konverzie", "VypisyKonverzii"};

// The copy's exports not yet moved whose flag user.dat has set since; found
// on the index of unmoved exports, never by a walk of the whole table.
constexpr char kPresunuteOdvtedy[] =
    "UPDATE kopia.Konverzie SET Presunuty = (SELECT m.Presunuty FROM main.Konverzie m WHERE "
    "m.Id = kopia.Konverzie.Id) WHERE Presunuty = 0 AND EXISTS (SELECT 1 FROM main.Konverzie m "
    "WHERE m.Id = kopia.Konverzie.Id AND m.Presunuty <> 0);";

// The journal that the engine keeps beside `subor` while a change of it is
// written, and leaves there when the change is cut short.
fs::path Journal(const fs::path& subor) { return fs::path(subor) += "-journal"; }

// Removes the file `cesta` with the journal the engine may have left beside it.
void OdstranSJournalom(const fs::path& cesta) {
  std::error_code ignoruj;
  fs::remove(cesta, ignoruj);
  fs::remove(Journal(cesta), ignoruj);
}

// An empty file that its owner alone may read and write from the start
// (PlatformaVytvorSukromny): the copy is written into it.
Vysledok<void> VytvorPrazdny(const fs::path& cesta) {
  std::error_code ignoruj;
  if (!PlatformaVytvorSukromny(cesta, ignoruj))
    return Chyba{"súbor " + CestaUtf8(cesta) + " sa nepodarilo vytvoriť"};
  return {};
}

// A name as SQL quotes it, whatever characters it holds.
std::string Nazov(const std::string& nazov) {
  std::string text = "\"";
  for (const char c : nazov) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

// The table `nazov` of schema `schema` ("main" or "kopia").
std::string Tabulka(const std::string& schema, const std::string& nazov) {
  return schema + "." + Nazov(nazov);
}

// The rows of the record's table `t` that the older copy lacks: those with
// an Id above its highest (?1).
std::string PrikazNovychRiadkov(const std::string& t) {
  return "INSERT INTO " + Tabulka("kopia", t) + " SELECT * FROM " + Tabulka("main", t) +
         " WHERE Id > ?1;";
}

std::string DotazNajvyssiehoId(const std::string& schema, const std::string& t) {
  return "SELECT max(Id) FROM " + Tabulka(schema, t);
}

// The row of table `t` with Id ?1.
std::string DotazRiadku(const std::string& schema, const std::string& t) {
  return "SELECT * FROM " + Tabulka(schema, t) + " WHERE Id = ?1";
}

std::string DotazNepresunutych(const std::string& schema) {
  return "SELECT Id FROM " + schema + ".Konverzie WHERE Presunuty = 0";
}

// The one number that a query answers in its first column (NULL reads as 0).
Vysledok<std::int64_t> Cislo(Databaza& db, const std::string& dotaz,
                             const std::vector<Parameter>& parametre = {}) {
  std::int64_t cislo = 0;
  const Vysledok<void> v =
      db.Dotaz(dotaz, parametre, [&](const Databaza::Riadok& r) { cislo = r.Cislo(0); });
  if (!v) return v.chyba();
  return cislo;
}

// True when the rows of the queries `a` and `b` are the same, compared both
// ways.
Vysledok<bool> RovnakeRiadky(Databaza& db, const std::string& a, const std::string& b,
                             const std::vector<Parameter>& parametre = {}) {
  const Vysledok<std::int64_t> rozdiel = Cislo(
      db, "SELECT EXISTS (" + a + " EXCEPT " + b + ") OR EXISTS (" + b + " EXCEPT " + a + ");",
      parametre);
  if (!rozdiel) return rozdiel.chyba();
  return *rozdiel == 0;
}

// The query `dotaz(schema)` answers the same number of `main` and of `kopia`.
Vysledok<bool> RovnakeCislo(Databaza& db,
                            const std::function<std::string(const std::string&)>& dotaz) {
  const Vysledok<std::int64_t> a = Cislo(db, dotaz("main") + ";");
  if (!a) return a.chyba();
  const Vysledok<std::int64_t> b = Cislo(db, dotaz("kopia") + ";");
  if (!b) return b.chyba();
  return *a == *b;
}

// The tables of user.dat that the row-by-row copy replaces whole: all but
// the record's, sqlite_sequence last (what the others take in moves it on).
Vysledok<std::vector<std::string>> TabulkyNastaveni(Databaza& db) {
  std::vector<std::string> tabulky;
  const Vysledok<void> v = db.Dotaz(
      "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT IN ('Konverzie', "
      "'VypisyKonverzii', 'PoctyZaznamu') ORDER BY name = 'sqlite_sequence', name;",
      {}, [&](const Databaza::Riadok& r) { tabulky.push_back(r.Text(0)); });
  if (!v) return v.chyba();
  return tabulky;
}

// The highest Id that the older copy held in each of the record's tables
// before it was brought up to date: where its rows meet those added.
using Rozhrania = std::array<std::int64_t, std::size(kTabulkyZaznamu)>;

// Inside the transaction of the row-by-row copy: the older copy, attached as
// `kopia`, brought up to the state of user.dat. `krok` after each part.
Vysledok<Rozhrania> DoplnVTransakcii(Databaza& db, const std::vector<std::string>& tabulky,
                                     const std::function<void()>& krok) {
  for (const std::string& t : tabulky) {
    for (const std::string& prikaz :
         {"DELETE FROM " + Tabulka("kopia", t) + ";",
          "INSERT INTO " + Tabulka("kopia", t) + " SELECT * FROM " + Tabulka("main", t) + ";"})
      if (Vysledok<void> v = db.Vykonaj(prikaz); !v) return v.chyba();
  }
  krok();
  if (Vysledok<void> v = db.Vykonaj(kPresunuteOdvtedy); !v) return v.chyba();
  Rozhrania rozhrania{};
  for (std::size_t i = 0; i < rozhrania.size(); ++i) {
    const char* t = kTabulkyZaznamu[i];
    const Vysledok<std::int64_t> posledne = Cislo(db, DotazNajvyssiehoId("kopia", t) + ";");
    if (!posledne) return posledne.chyba();
    rozhrania[i] = *posledne;
    if (Vysledok<void> v = db.Vykonaj(PrikazNovychRiadkov(t), {std::to_string(*posledne)}); !v)
      return v.chyba();
  }
  krok();
  return rozhrania;
}

// The check of the copy just brought up to date, cheap but sure: the
// record's tables with as many rows (as the engine counted them in each
// file) and the same highest Id, the same row
// where the copy's rows meet those added (an Id given again to another row
// shows there) and the same exports not moved; the settings tables with as
// many rows, the same both ways.
Vysledok<bool> KopiaSaZhoduje(Databaza& db, const std::vector<std::string>& tabulky,
                              const Rozhrania& rozhrania) {
  std::vector<Vysledok<bool>> zhody;
  for (std::size_t i = 0; i < rozhrania.size(); ++i) {
    const std::string t = kTabulkyZaznamu[i];
    zhody.push_back(RovnakeCislo(db, [&](const std::string& s) {
      return "SELECT Pocet FROM " + s + ".PoctyZaznamu WHERE Tabulka = '" + t + "'";
    }));
    zhody.push_back(
        RovnakeCislo(db, [&](const std::string& s) { return DotazNajvyssiehoId(s, t); }));
    zhody.push_back(RovnakeRiadky(db, DotazRiadku("main", t), DotazRiadku("kopia", t),
                                  {std::to_string(rozhrania[i])}));
  }
  zhody.push_back(RovnakeRiadky(db, DotazNepresunutych("main"), DotazNepresunutych("kopia")));
  for (const std::string& t : tabulky) {
    zhody.push_back(RovnakeCislo(
        db, [&](const std::string& s) { return "SELECT count(*) FROM " + Tabulka(s, t); }));
    zhody.push_back(RovnakeRiadky(db, "SELECT * FROM " + Tabulka("main", t),
                                  "SELECT * FROM " + Tabulka("kopia", t)));
  }
  for (const Vysledok<bool>& z : zhody)
    if (!z || !*z) return z;
  return true;
}

// Brings the older copy (CestyZaloh[1]) up to the state of the database
// open in `db`, on a connection of its own with the copy attached, in one
// transaction that holds user.dat's write lock, checks it and flushes it.
// Answers nothing when that went through, or why the copy must be made
// whole instead; the older copy is then as it was (the engine rolls back
// what the transaction wrote).
std::optional<SposobZalohy> DoplnStarsiu(Databaza& db, const CestyAplikacie& cesty,
                                         const std::function<void()>& krok) {
  const fs::path& starsia = cesty.CestyZaloh[1];
  Databaza spojenie(db.Heslo());
  if (!spojenie.Pripoj(db.Subor())) return SposobZalohy::NezhodnaKopia;
  Databaza::Sifrovanie sifrovanie = Databaza::Sifrovanie::Nove;
  if (!spojenie.Priloz(starsia, "kopia", &sifrovanie)) return SposobZalohy::NecitatelnaKopia;
  if (sifrovanie != Databaza::Sifrovanie::Nove) return SposobZalohy::PovodneSifrovanie;
  // Tables, indexes and their definitions, not where they start in the file.
  const Vysledok<bool> schema =
      RovnakeRiadky(spojenie, "SELECT type, name, tbl_name, sql FROM main.sqlite_master",
                    "SELECT type, name, tbl_name, sql FROM kopia.sqlite_master");
  if (!schema) return SposobZalohy::NecitatelnaKopia;
  if (!*schema) return SposobZalohy::InaSchema;
  const Vysledok<bool> verzia =
      RovnakeRiadky(spojenie, "SELECT Cislo FROM main.Verzia", "SELECT Cislo FROM kopia.Verzia");
  if (!verzia) return SposobZalohy::NecitatelnaKopia;
  if (!*verzia) return SposobZalohy::InaVerzia;
  const Vysledok<std::vector<std::string>> tabulky = TabulkyNastaveni(spojenie);
  if (!tabulky) return SposobZalohy::NezhodnaKopia;
  krok();
  const Vysledok<void> v = spojenie.Transakcia([&]() -> Vysledok<void> {
    const Vysledok<Rozhrania> rozhrania = DoplnVTransakcii(spojenie, *tabulky, krok);
    if (!rozhrania) return rozhrania.chyba();
    const Vysledok<bool> zhoda = KopiaSaZhoduje(spojenie, *tabulky, *rozhrania);
    if (!zhoda) return zhoda.chyba();
    if (!*zhoda) return Chyba{"kópia sa nezhoduje so súborom nastavení"};
    krok();
    return {};
  });
  spojenie.Zavri();
  if (!v) return SposobZalohy::NezhodnaKopia;
  krok();
  // The commit flushed the copy; its journal's removal goes to the disk
  // too, before another file ever takes the copy's name.
  std::error_code kod;
  if (!PlatformaSynchronizuj(starsia, kod) ||
      !PlatformaSynchronizujPriecinok(starsia.parent_path(), kod))
    return SposobZalohy::NezhodnaKopia;
  krok();
  return std::nullopt;
}

// The older copy, just brought up to date, becomes the newest, and the
// newest so far the older one, through the name CestaNovejZalohy. A stop
// after the first rename leaves the newest state as CestyZaloh[1] and no
// CestyZaloh[0]; after the second, the newest state as CestyZaloh[0] and no
// CestyZaloh[1]: a start-up restores from the copy that stands, and the
// next copy, finding one of the two missing, is made whole. The state
// before, left as CestaNovejZalohy, is removed by the next copy.
Vysledok<void> VymenKopie(const CestyAplikacie& cesty, const std::function<void()>& krok) {
  const auto& [najnovsia, starsia] = cesty.CestyZaloh;
  const fs::path& nova = cesty.CestaNovejZalohy;
  std::error_code kod;
  for (const auto& [z, na] : {std::pair{&najnovsia, &nova}, std::pair{&starsia, &najnovsia},
                              std::pair{&nova, &starsia}}) {
    fs::rename(*z, *na, kod);
    if (kod) return Chyba{PopisChyby(kod)};
    krok();
  }
  if (!PlatformaSynchronizujPriecinok(najnovsia.parent_path(), kod)) return Chyba{PopisChyby(kod)};
  return {};
}

// What a copy cut short left: a journal beside a kept copy (a row-by-row
// copy stopped before its commit) is played back by the engine as the copy
// is opened, so that the copy holds its state before and no other file ever
// takes its name beside that journal. A journal that stays is no journal of
// a change (the engine leaves such files) and goes; one that the engine
// could not play back goes with its copy, which does not open with it. A
// whole copy left half made (CestaNovejZalohy) is removed.
void DokonciPrerusene(const std::string& heslo, const CestyAplikacie& cesty) {
  OdstranSJournalom(cesty.CestaNovejZalohy);
  for (const fs::path& kopia : cesty.CestyZaloh) {
    if (!KontrolaSuboru(Journal(kopia))) continue;
    Databaza db(heslo);
    const bool otvorena = db.Pripoj(kopia).ok();
    db.Zavri();
    if (!KontrolaSuboru(Journal(kopia))) continue;
    std::error_code ignoruj;
    if (!otvorena) fs::remove(kopia, ignoruj);
    fs::remove(Journal(kopia), ignoruj);
  }
}

// True when every page of user.dat is due its check: a week or more since
// the last one (or none noted; a time more than a day ahead, from a clock
// set back, counts as none), the start-up's mark, or a page that did not
// read on this connection.
bool KontrolaStranNaRade(const Databaza& db, const CestyAplikacie& cesty) {
  if (db.StretlaPoskodenie() || KontrolaSuboru(cesty.CestaKontroly)) return true;
  std::error_code kod;
  const fs::file_time_type kedy = fs::last_write_time(cesty.CestaPoslednejKontroly, kod);
  if (kod) return true;
  const fs::file_time_type teraz = fs::file_time_type::clock::now();
  return teraz - kedy >= kKontrolaStranKazdych || kedy - teraz > std::chrono::hours(24);
}

// Notes that every page of user.dat was found in order now. A time that
// cannot be noted only has the check come again with the next copy.
void ZaznamenajKontrolu(const CestyAplikacie& cesty) {
  std::error_code kod;
  if (!PlatformaVytvorSukromny(cesty.CestaPoslednejKontroly, kod) && kod == std::errc::file_exists)
    fs::last_write_time(cesty.CestaPoslednejKontroly, fs::file_time_type::clock::now(), kod);
}

// The whole copy: user.dat checked page by page and copied into
// CestaNovejZalohy, read back, flushed; the newest copy so far becomes the
// older one, the new one takes its place.
Vysledok<void> ZalohujCelu(Databaza& db, const CestyAplikacie& cesty,
                           const std::function<void()>& krok) {
  const fs::path& nova = cesty.CestaNovejZalohy;
  Vysledok<void> v = VytvorPrazdny(nova);
  if (v) krok();
  if (v) v = db.Zalohuj(nova);
  // The backup read the copy back; its version row is what user.dat holds.
  std::error_code kod;
  if (v && !PlatformaSynchronizuj(nova, kod)) v = Chyba{PopisChyby(kod)};
  if (v) krok();
  // The newest copy so far becomes the older one; then the new one takes
  // its place. Each rename replaces at once, so a good copy stands
  // throughout.
  const fs::path& najnovsia = cesty.CestyZaloh[0];
  if (v && KontrolaSuboru(najnovsia)) {
    fs::rename(najnovsia, cesty.CestyZaloh[1], kod);
    if (kod) v = Chyba{PopisChyby(kod)};
    if (v) krok();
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
    return v;
  }
  krok();
  if (!PlatformaSynchronizujPriecinok(najnovsia.parent_path(), kod)) return Chyba{PopisChyby(kod)};
  ZaznamenajKontrolu(cesty);
  krok();
  return {};
}

}  // namespace

Vysledok<std::string> OverZalohu(const fs::path& cesta, const std::string& heslo) {
  Databaza db(heslo);
  if (!KontrolaSuboru(cesta)) return Chyba{"súbor neexistuje"};
  if (!db.Pripoj(cesta)) return Chyba{"súbor sa nedá otvoriť s heslom nastavení"};
  const Vysledok<bool> v = db.SkontrolujStrany();
  if (!v) return v.chyba();
  if (!*v) return Chyba{"databáza je poškodená"};
  std::string verzia;
  const Vysledok<void> r =
      db.Dotaz("SELECT Cislo FROM Verzia;", {},
               [&](const Databaza::Riadok& riadok) { verzia = riadok.Text(0); });
  if (!r) return r.chyba();
  if (verzia.empty()) return Chyba{"databáza nemá verziu"};
  return verzia;
}

Vysledok<Zaloha> ZalohujNastavenia(Databaza& db, const CestyAplikacie& cesty,
                                   const std::function<void()>& krok) {
  if (cesty.CestaNovejZalohy.empty()) return Chyba{"priečinok programu nie je známy"};
  const std::function<void()> dalsiKrok = [&] {
    if (krok) krok();
  };
  DokonciPrerusene(db.Heslo(), cesty);
  // The renames go through that name: what stands there and cannot go
  // (a folder, say) stops the copy before it changes anything.
  std::error_code kod;
  if (fs::exists(fs::symlink_status(cesty.CestaNovejZalohy, kod)))
    return Chyba{"súbor " + CestaUtf8(cesty.CestaNovejZalohy) + " sa nepodarilo vytvoriť"};
  const auto& [najnovsia, starsia] = cesty.CestyZaloh;
  std::optional<SposobZalohy> celu;
  if (KontrolaStranNaRade(db, cesty))
    celu = SposobZalohy::KontrolaStran;
  else if (!KontrolaSuboru(najnovsia) || !KontrolaSuboru(starsia))
    celu = SposobZalohy::BezStarsejKopie;
  else
    celu = DoplnStarsiu(db, cesty, dalsiKrok);
  if (!celu) {
    if (Vysledok<void> v = VymenKopie(cesty, dalsiKrok); !v) return v.chyba();
    return Zaloha{najnovsia, SposobZalohy::PoRiadkoch};
  }
  if (Vysledok<void> v = ZalohujCelu(db, cesty, dalsiKrok); !v) return v.chyba();
  return Zaloha{najnovsia, *celu};
}

std::string TextNevytvorenejZalohy(const CestyAplikacie& cesty, const std::string& dovod) {
  return "Záložnú kópiu nastavení " + CestaUtf8(cesty.CestyZaloh[0]) + " sa nepodarilo vytvoriť (" +
         dovod + "); súbor nastavení ani skoršie kópie sa nezmenili.";
}

std::vector<std::string> DotazyZalohy() {
  std::vector<std::string> dotazy = {kPresunuteOdvtedy, DotazNepresunutych("main") + " EXCEPT " +
                                                            DotazNepresunutych("kopia") + ";"};
  for (const char* t : kTabulkyZaznamu)
    for (const std::string& d :
         {DotazNajvyssiehoId("kopia", t) + ";", PrikazNovychRiadkov(t),
          DotazRiadku("main", t) + " EXCEPT " + DotazRiadku("kopia", t) + ";"})
      dotazy.push_back(d);
  return dotazy;
}

}  // namespace mirvano
