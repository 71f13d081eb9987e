#include "settings/databaza.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

// sqlite3_key and the other calls of the cipher are declared only with this.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

// The one-call SHA-256 of libcrypto, which SQLCipher itself is built on.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "common/subory.h"
#include "common/text.h"

namespace mirvano {

namespace fs = std::filesystem;

namespace {

// How long an open or a statement waits for another program that holds the
// file locked (another instance in the middle of a store, say) before it
// gives up with KodChyby::Obsadene.
constexpr int kCakanieNaZamokMs = 5000;

// Only blanks and statement separators may follow the one statement.
bool LenPrazdnyZvysok(const char* zvysok, const char* koniec) {
  for (; zvysok < koniec; ++zvysok) {
    const char c = *zvysok;
    if (c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v')
      return false;
  }
  return true;
}

// The kind of failure that the engine's code `kodSqlite` (not a success)
// tells.
KodChyby KodZoSqlite(int kodSqlite) {
  switch (kodSqlite & 0xFF) {  // extended codes carry the primary one in their low byte
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return KodChyby::Obsadene;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return KodChyby::Necitatelne;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return KodChyby::Subor;
    default:
      return KodChyby::Odmietnute;
  }
}

bool JeUspech(int kodSqlite) {
  return kodSqlite == SQLITE_OK || kodSqlite == SQLITE_ROW || kodSqlite == SQLITE_DONE;
}

// Why a statement failed with `kod`, in words for a bookkeeper; the engine's
// own text `sprava` for what has none.
std::string PopisKoduSqlite(int kod, const char* sprava) {
  switch (kod & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return "do databázy nastavení nemožno zapisovať";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "databázu nastavení práve používa iný program";
    case SQLITE_FULL:
      return "na disku nie je voľné miesto";
    case SQLITE_IOERR:
      return "chyba pri čítaní alebo zápise na disk";
    case SQLITE_CORRUPT:
      return "databáza nastavení je poškodená";
    case SQLITE_NOTADB:
      return "súbor nie je databázou nastavení tohto programu alebo je poškodený";
    default:
      return sprava;
  }
}

std::string PopisChybySqlite(sqlite3* db) {
  return PopisKoduSqlite(sqlite3_errcode(db), sqlite3_errmsg(db));
}

// The settings of each encryption, given to the connection after its key
// and before its first read, and as the defaults that ATTACH takes (the
// engine reads an attached file before any statement can set it). Every
// setting is named, so that SQLCipher 4, whose defaults differ (4096-byte
// pages but SHA-512 and 256,000 iterations), reads and writes the same
// files as SQLCipher 3.4; SQLCipher 3.4 knows neither algorithm setting,
// uses SHA-1 for both, and passes the statements over. The iterations do
// not matter for a raw key, which is used as it is, but are named all
// the same; HMAC on every page is the default of both. `schema` is "" for
// the connection's own file, "name." for an attached one, "default_" for the
// defaults.
std::string NastaveniaSifrovania(Databaza::Sifrovanie sifrovanie, const std::string& schema) {
  const std::string strana = sifrovanie == Databaza::Sifrovanie::Nove ? "4096" : "1024";
  const std::string p =
      "PRAGMA " + (schema == "default_" ? std::string("cipher_default_") : schema);
  const std::string c = schema == "default_" ? p : p + "cipher_";
  return c + "page_size = " + strana + "; " + p + "kdf_iter = 64000; " + c +
         "hmac_algorithm = HMAC_SHA1; " + c + "kdf_algorithm = PBKDF2_HMAC_SHA1;";
}

// Serialises the changes of the engine's defaults that attaching a file of
// either encryption needs; a connection of another thread may attach meanwhile.
std::mutex& ZamokPredvolenych() {
  static std::mutex zamok;
  return zamok;
}

// The raw key of Sifrovanie::Nove for a password: SHA-256 of it, as the
// engine takes a raw key ("x'…'", 64 hexadecimal digits).
std::string SurovyKluc(const std::string& heslo) {
  const std::string text = "Mirvano user.dat\n" + heslo;
  unsigned char odtlacok[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), odtlacok);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string kluc = "x'";
  for (const unsigned char b : odtlacok) {
    kluc += kHex[b >> 4];
    kluc += kHex[b & 15];
  }
  return kluc + "'";
}

// Sets the defaults that ATTACH takes to `sifrovanie`, on connection `db`.
int NastavPredvolene(sqlite3* db, Databaza::Sifrovanie sifrovanie) {
  return sqlite3_exec(db, NastaveniaSifrovania(sifrovanie, "default_").c_str(), nullptr, nullptr,
                      nullptr);
}

}  // namespace

Databaza::Databaza(std::string heslo) : heslo_(std::move(heslo)), kluc_(SurovyKluc(heslo_)) {}

Databaza::~Databaza() { Zavri(); }

std::string Databaza::VerziaSifrovania() {
  // Asked once: a build that links plain SQLite answers nothing here, and then
  // no file is opened at all rather than one written unencrypted.
  static const std::string verzia = [] {
    std::string vysledok;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* prikaz = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA cipher_version;", -1, &prikaz, nullptr) == SQLITE_OK &&
          prikaz != nullptr && sqlite3_step(prikaz) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(prikaz, 0))
          vysledok = reinterpret_cast<const char*>(text);
      }
      sqlite3_finalize(prikaz);
    }
    sqlite3_close(db);
    return vysledok;
  }();
  return verzia;
}

Vysledok<void> Databaza::Pripoj(const fs::path& subor) {
  // A file of an earlier version does not read with the raw key; then it is
  // opened as they wrote it, paying their key derivation.
  Vysledok<void> v = Otvor(subor, false, Sifrovanie::Nove);
  if (v || v.kod() != KodChyby::Necitatelne) return v;
  return Otvor(subor, false, Sifrovanie::Povodne);
}

Vysledok<void> Databaza::Vytvor(const fs::path& subor, Sifrovanie sifrovanie) {
  return Otvor(subor, true, sifrovanie);
}

Vysledok<void> Databaza::Otvor(const fs::path& subor, bool vytvorit, Sifrovanie sifrovanie) {
  Zavri();
  poskodenie_ = false;
  // An empty key would give a plain, unencrypted file.
  if (heslo_.empty() || subor.empty() || VerziaSifrovania().empty())
    return Chyba{"databázu nastavení nemožno otvoriť bez hesla a šifrovania", KodChyby::Subor};
  std::error_code kod;
  if (vytvorit && fs::exists(fs::symlink_status(subor, kod)))
    return Chyba{"súbor " + CestaUtf8(subor) + " už existuje", KodChyby::Subor};

  const int priznaky = SQLITE_OPEN_READWRITE | (vytvorit ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int vysledok = sqlite3_open_v2(CestaUtf8(subor).c_str(), &db, priznaky, nullptr);
  const std::string& kluc = sifrovanie == Sifrovanie::Nove ? kluc_ : heslo_;
  if (vysledok == SQLITE_OK) vysledok = sqlite3_key(db, kluc.data(), static_cast<int>(kluc.size()));
  if (vysledok == SQLITE_OK)
    vysledok =
        sqlite3_exec(db, NastaveniaSifrovania(sifrovanie, "").c_str(), nullptr, nullptr, nullptr);
  if (vysledok == SQLITE_OK) {
    // Another program writing the file at this moment must not make it look
    // unreadable.
    sqlite3_busy_timeout(db, kCakanieNaZamokMs);
    // A wrong password is accepted by the key call and shows only on the
    // first read; so does a file that is no database.
    vysledok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  }
  if (vysledok != SQLITE_OK) {
    const std::string dovod = PopisKoduSqlite(vysledok, db != nullptr ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    if (vytvorit) fs::remove(subor, kod);
    return Zaznamenaj(vysledok, dovod);
  }
  spojenie_ = db;
  subor_ = subor;
  sifrovanie_ = sifrovanie;
  poskodenie_ = false;
  return {};
}

Vysledok<void> Databaza::Priloz(const fs::path& subor, const std::string& nazov,
                                Sifrovanie* sifrovanie) {
  if (spojenie_ == nullptr) return Chyba{"databáza nastavení nie je otvorená", KodChyby::Subor};
  const std::lock_guard<std::mutex> zamok(ZamokPredvolenych());
  const bool poskodenie = poskodenie_;
  Vysledok<void> v;
  for (const Sifrovanie pokus : {Sifrovanie::Nove, Sifrovanie::Povodne}) {
    if (NastavPredvolene(spojenie_, pokus) != SQLITE_OK) {
      v = Chyba{PopisChybySqlite(spojenie_)};
      break;
    }
    v = Vykonaj("ATTACH DATABASE ?1 AS " + nazov + " KEY ?2;",
                {CestaUtf8(subor), pokus == Sifrovanie::Nove ? kluc_ : heslo_});
    if (v && sifrovanie != nullptr) *sifrovanie = pokus;
    if (v || v.kod() != KodChyby::Necitatelne) break;
  }
  // What a failed attempt met is no damage of this connection's file.
  poskodenie_ = poskodenie;
  NastavPredvolene(spojenie_, Sifrovanie::Nove);
  return v;
}

Vysledok<void> Databaza::PrevedNaNove(const fs::path& ciel) {
  if (spojenie_ == nullptr) return Chyba{"databáza nastavení nie je otvorená", KodChyby::Subor};
  std::error_code kod;
  if (fs::exists(fs::symlink_status(ciel, kod)) &&
      (!fs::is_regular_file(ciel, kod) || fs::file_size(ciel, kod) != 0))
    return Chyba{"súbor " + CestaUtf8(ciel) + " už existuje"};
  Vysledok<void> v;
  {
    // A file that is empty or does not exist yet is not read by ATTACH: its settings
    // are set after it, before the export writes the first page.
    const std::lock_guard<std::mutex> zamok(ZamokPredvolenych());
    NastavPredvolene(spojenie_, Sifrovanie::Nove);
    v = Vykonaj("ATTACH DATABASE ?1 AS nova KEY ?2;", {CestaUtf8(ciel), kluc_});
  }
  if (v && sqlite3_exec(spojenie_, NastaveniaSifrovania(Sifrovanie::Nove, "nova.").c_str(), nullptr,
                        nullptr, nullptr) != SQLITE_OK)
    v = Chyba{PopisChybySqlite(spojenie_)};
  if (v) v = Dotaz("SELECT sqlcipher_export('nova');", {}, {});
  if (v)
    (void)Vykonaj("DETACH DATABASE nova;");
  else if (spojenie_ != nullptr)
    sqlite3_exec(spojenie_, "DETACH DATABASE nova;", nullptr, nullptr, nullptr);
  // Read back as it will be read.
  if (v) {
    Databaza kopia(heslo_);
    if (!kopia.Otvor(ciel, false, Sifrovanie::Nove) ||
        !kopia.Dotaz("SELECT count(*) FROM sqlite_master;", {}, {}))
      v = Chyba{"prevedenú databázu nastavení nemožno prečítať"};
  }
  if (!v) {
    fs::remove(ciel, kod);
    fs::remove(fs::path(ciel) += "-journal", kod);
  }
  return v;
}

Vysledok<void> Databaza::Zaznamenaj(int kodSqlite, std::string dovod) {
  if (JeUspech(kodSqlite)) return {};
  const KodChyby kod = KodZoSqlite(kodSqlite);
  if (kod == KodChyby::Necitatelne) poskodenie_ = true;
  if (dovod.empty()) dovod = PopisKoduSqlite(kodSqlite, "neznáma chyba databázy");
  return Chyba{std::move(dovod), kod};
}

void Databaza::Zavri() {
  for (auto& [text, prikaz] : pripravene_) sqlite3_finalize(prikaz);
  pripravene_.clear();
  if (spojenie_ != nullptr) {
    sqlite3_close(spojenie_);
    spojenie_ = nullptr;
  }
  subor_.clear();
}

bool Databaza::JePripojena() const { return spojenie_ != nullptr; }

std::string Databaza::Riadok::Text(int stlpec) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prikaz_, stlpec));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(prikaz_, stlpec)));
}

std::string Databaza::Riadok::Bajty(int stlpec) const {
  const auto* bajty = static_cast<const char*>(sqlite3_column_blob(prikaz_, stlpec));
  if (bajty == nullptr) return {};
  return std::string(bajty, static_cast<std::size_t>(sqlite3_column_bytes(prikaz_, stlpec)));
}

std::int64_t Databaza::Riadok::Cislo(int stlpec) const {
  return sqlite3_column_int64(prikaz_, stlpec);
}

std::optional<int> Databaza::Riadok::CeleCislo(int stlpec) const {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  switch (sqlite3_column_type(prikaz_, stlpec)) {
    case SQLITE_NULL:
      return 0;
    case SQLITE_INTEGER: {
      const std::int64_t cele = sqlite3_column_int64(prikaz_, stlpec);
      if (cele < kMin || cele > kMax) return std::nullopt;
      return static_cast<int>(cele);
    }
    case SQLITE_FLOAT: {
      const double realne = sqlite3_column_double(prikaz_, stlpec);
      if (!(realne >= kMin && realne <= kMax) || std::trunc(realne) != realne) return std::nullopt;
      return static_cast<int>(realne);
    }
    case SQLITE_TEXT:
      return mirvano::CeleCislo(Text(stlpec));
    default:
      return std::nullopt;
  }
}

sqlite3_stmt* Databaza::Priprav(const std::string& prikaz, std::string& chyba) {
  if (spojenie_ == nullptr) {
    chyba = "databáza nastavení nie je otvorená";
    return nullptr;
  }
  if (const auto it = pripravene_.find(prikaz); it != pripravene_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  const char* zvysok = nullptr;
  if (sqlite3_prepare_v2(spojenie_, prikaz.data(), static_cast<int>(prikaz.size()), &s, &zvysok) !=
          SQLITE_OK ||
      s == nullptr || !LenPrazdnyZvysok(zvysok, prikaz.data() + prikaz.size())) {
    chyba = PopisChybySqlite(spojenie_);
    sqlite3_finalize(s);
    return nullptr;
  }
  pripravene_.emplace(prikaz, s);
  return s;
}

Vysledok<void> Databaza::Krokuj(const std::string& prikaz, const std::vector<Parameter>& parametre,
                                const std::function<void(const Riadok&)>* riadok) {
  std::string chyba;
  sqlite3_stmt* s = Priprav(prikaz, chyba);
  if (s == nullptr) {
    const int kod = spojenie_ == nullptr ? SQLITE_CANTOPEN : sqlite3_errcode(spojenie_);
    return Zaznamenaj(kod == SQLITE_OK ? SQLITE_MISUSE : kod, chyba);
  }
  bool ok = sqlite3_bind_parameter_count(s) == static_cast<int>(parametre.size());
  for (std::size_t i = 0; ok && i < parametre.size(); ++i) {
    const std::string& h = parametre[i].Hodnota;
    const int poradie = static_cast<int>(i + 1);
    const int dlzka = static_cast<int>(h.size());
    ok = (parametre[i].JeBlob
              ? sqlite3_bind_blob(s, poradie, h.data(), dlzka, SQLITE_TRANSIENT)
              : sqlite3_bind_text(s, poradie, h.data(), dlzka, SQLITE_TRANSIENT)) == SQLITE_OK;
  }
  int krok = SQLITE_MISUSE;
  while (ok && (krok = sqlite3_step(s)) == SQLITE_ROW)
    if (riadok != nullptr && *riadok) (*riadok)(Riadok(s));
  ok = ok && krok == SQLITE_DONE;
  if (!ok) chyba = PopisChybySqlite(spojenie_);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (ok) return {};
  return Zaznamenaj(krok == SQLITE_ROW || krok == SQLITE_DONE ? SQLITE_MISUSE : krok,
                    chyba.empty() || chyba == "not an error"
                        ? "príkaz nemá jeden výraz a hodnotu pre každý parameter"
                        : chyba);
}

Vysledok<void> Databaza::Vykonaj(const std::string& prikaz,
                                 const std::vector<Parameter>& parametre) {
  return Krokuj(prikaz, parametre, nullptr);
}

Vysledok<void> Databaza::Zmen(const std::string& prikaz, const std::vector<Parameter>& parametre,
                              const std::string& akZiadny) {
  if (Vysledok<void> v = Vykonaj(prikaz, parametre); !v) return v;
  if (sqlite3_changes(spojenie_) < 1) return Chyba{akZiadny, KodChyby::Neexistuje};
  return {};
}

Vysledok<void> Databaza::Dotaz(const std::string& prikaz, const std::vector<Parameter>& parametre,
                               const std::function<void(const Riadok&)>& riadok) {
  return Krokuj(prikaz, parametre, &riadok);
}

Vysledok<void> Databaza::Transakcia(const std::function<Vysledok<void>()>& telo) {
  if (Vysledok<void> v = Vykonaj("BEGIN IMMEDIATE;"); !v) return v;
  Vysledok<void> v = telo();
  if (v) v = Vykonaj("COMMIT;");
  if (!v) (void)Vykonaj("ROLLBACK;");
  return v;
}

Vysledok<bool> Databaza::SkontrolujStrany() {
  if (spojenie_ == nullptr) return Chyba{"databáza nastavení nie je otvorená", KodChyby::Subor};
  sqlite3_db_release_memory(spojenie_);
  std::string kontrola;
  const Vysledok<void> k = Dotaz("PRAGMA quick_check(1);", {}, [&](const Riadok& r) {
    if (kontrola.empty()) kontrola = r.Text(0);
  });
  if (!k) return k.chyba();
  if (kontrola != "ok") poskodenie_ = true;
  return kontrola == "ok";
}

Vysledok<void> Databaza::Zalohuj(const fs::path& ciel) {
  if (spojenie_ == nullptr) return Chyba{"databáza nastavení nie je otvorená", KodChyby::Subor};
  // The write lock from the start: no other connection changes the file
  // while it is checked and copied, and no hot journal stands beside it.
  const Vysledok<void> v = Transakcia([&]() -> Vysledok<void> {
    const Vysledok<bool> k = SkontrolujStrany();
    if (!k) return k.chyba();
    if (!*k) return Chyba{"databáza nastavení je poškodená", KodChyby::Necitatelne};
    return KopirujSubor(subor_, ciel);
  });
  if (v) return {};
  std::error_code ignoruj;
  fs::remove(ciel, ignoruj);
  return v;
}

long long Databaza::ZmenySpojenia() const {
  return spojenie_ == nullptr ? 0 : sqlite3_total_changes(spojenie_);
}

std::int64_t Databaza::PoslednyRiadok() const {
  return spojenie_ == nullptr ? 0 : sqlite3_last_insert_rowid(spojenie_);
}

}  // namespace mirvano
