// The settings database: one password-protected SQLCipher file per database,
// reached through one connection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mirvano {

// One value bound to a statement: a text, or bytes bound as a blob.
struct Parameter {
  Parameter(std::string text) : Hodnota(std::move(text)) {}
  Parameter(const char* text) : Hodnota(text) {}
  static Parameter Blob(std::string bajty) {
    Parameter p(std::move(bajty));
    p.JeBlob = true;
    return p;
  }
  std::string Hodnota;
  bool JeBlob = false;
};

// Every call that can fail answers a Vysledok whose code says how, as the
// engine's answer maps to it: KodChyby::Obsadene when another connection or
// program holds the file locked longer than the wait for it; Necitatelne
// when the file is no database or does not read under the password (a
// wrong password, damaged pages); Subor when it cannot be opened, read or
// written (missing, read-only, a full disk, an I/O error) or there is no
// connection; Odmietnute when the statement itself was refused (a syntax
// error, a missing table or column, a wrong number of values); Neexistuje
// when a change found no row to change.
class Databaza {
 public:
  // How a file is encrypted.
  enum class Sifrovanie {
    // As this program writes every file: pages of 4096 bytes, HMAC-SHA1 on
    // every page, the key given as a raw key (SHA-256 of the password, so
    // that no opening pays a key derivation), every setting named so that
    // SQLCipher 3.4 (Debian) and SQLCipher 4 (vcpkg) read the same file.
    Nove,
    // As every version before 1.1.21.1 wrote it, SQLCipher 3's defaults:
    // pages of 1024 bytes, the key derived from the password by
    // PBKDF2-HMAC-SHA1 (64,000 iterations) at every opening.
    Povodne,
  };

  explicit Databaza(std::string heslo);
  ~Databaza();
  Databaza(const Databaza&) = delete;
  Databaza& operator=(const Databaza&) = delete;

  // Closes the connection, then opens `subor` with the password, encrypted
  // as this program writes files (Sifrovanie::Nove) or as earlier versions
  // did (Povodne; SifrovanieSuboru then says so). Never creates a file.
  // Fails when the file cannot be opened or read with the password (a
  // missing file, no database, another password, a file held locked by
  // another program for longer than a few seconds), with the code that says
  // which; the connection is then closed.
  Vysledok<void> Pripoj(const std::filesystem::path& subor);
  // Creates a new, empty database file with the password, encrypted as
  // `sifrovanie` says (Povodne only to make files of earlier versions), and
  // stays connected to it. Fails when a file or anything else already
  // exists at the path or the file cannot be made.
  Vysledok<void> Vytvor(const std::filesystem::path& subor,
                        Sifrovanie sifrovanie = Sifrovanie::Nove);
  // How the file of the open connection is encrypted.
  Sifrovanie SifrovanieSuboru() const { return sifrovanie_; }
  // Attaches the database file `subor`, encrypted either way, with the
  // password under the schema name `nazov` (a name of letters), to be read
  // as `nazov`.Table until DETACH; `sifrovanie`, when given, is told how
  // the file is encrypted. Fails with the reason when there is no
  // connection or the file does not open with the password.
  Vysledok<void> Priloz(const std::filesystem::path& subor, const std::string& nazov,
                        Sifrovanie* sifrovanie = nullptr);
  // Writes the whole database of the open connection into the new file
  // `ciel` (nothing, or an empty file, may stand there) encrypted as this program writes
  // files (sqlcipher_export), not yet flushed. Fails with the reason, and
  // removes what it wrote, when the copy cannot be made or read back.
  Vysledok<void> PrevedNaNove(const std::filesystem::path& ciel);
  // True when a statement or an opening of this connection met a page that
  // does not read (SQLITE_CORRUPT or SQLITE_NOTADB) since it was opened.
  bool StretlaPoskodenie() const { return poskodenie_; }
  void Zavri();
  bool JePripojena() const;
  // The password the files are opened with.
  const std::string& Heslo() const { return heslo_; }
  // The file of the open connection; empty when closed.
  const std::filesystem::path& Subor() const { return subor_; }

  // Rows that this connection changed since it was opened; 0 when closed.
  long long ZmenySpojenia() const;

  // One row of a query, read by column index (0-based). NULL reads as "" and 0.
  class Riadok {
   public:
    explicit Riadok(sqlite3_stmt* prikaz) : prikaz_(prikaz) {}
    std::string Text(int stlpec) const;
    // The bytes of a blob (or of a text).
    std::string Bajty(int stlpec) const;
    std::int64_t Cislo(int stlpec) const;
    // The value as a whole number within int: an integer, a real without a
    // fraction or a text of one (NULL reads as 0); none for any other value.
    std::optional<int> CeleCislo(int stlpec) const;

   private:
    sqlite3_stmt* prikaz_;
  };

  // Runs one statement that is no query and answers whether it went through,
  // with the engine's reason when not. `parametre` are bound to ?1, ?2, ...
  // A text of more than one statement, or another number of values than it
  // asks, is refused. The statement is kept prepared for the next call with
  // the same text.
  Vysledok<void> Vykonaj(const std::string& prikaz, const std::vector<Parameter>& parametre = {});
  // Runs one statement that changes rows, as Vykonaj, and fails with
  // `akZiadny` (KodChyby::Neexistuje) when it changed none (the row it names
  // does not exist).
  Vysledok<void> Zmen(const std::string& prikaz, const std::vector<Parameter>& parametre,
                      const std::string& akZiadny);
  // Runs a query and hands each row to `riadok`, in order.
  Vysledok<void> Dotaz(const std::string& prikaz, const std::vector<Parameter>& parametre,
                       const std::function<void(const Riadok&)>& riadok);
  // Runs `telo` in one transaction that holds the write lock from its start:
  // committed when `telo` and the commit go through, rolled back otherwise.
  Vysledok<void> Transakcia(const std::function<Vysledok<void>()>& telo);
  // The row id that the last INSERT gave.
  std::int64_t PoslednyRiadok() const;

  // The engine's quick check of the open file, every page read again (none
  // from this connection's cache): true when it is in order, false when a
  // page does not read or its structure is broken (then noted,
  // StretlaPoskodenie). Fails, with the code of the cause, when the check
  // cannot run (no connection, a lock held past the wait, an I/O error, or a
  // file that reads as no database: KodChyby::Necitatelne).
  Vysledok<bool> SkontrolujStrany();

  // Copies the open database into the file `ciel` (made or cut to nothing
  // first, keeping its permissions), under a lock that lets no other
  // connection write meanwhile: the engine's quick check first reads every
  // page of the file again (none from this connection's cache) and finds it
  // in order, then the file's bytes are copied and read back equal. The copy
  // opens with the same password and is not yet flushed to the disk (the
  // caller does that). Fails with the reason when there is no connection,
  // the database does not read or is damaged, or the copy cannot be written
  // or differs; what was written of it is then removed.
  Vysledok<void> Zalohuj(const std::filesystem::path& ciel);

  // The SQLCipher version of the linked library; empty when the library does
  // not encrypt (plain SQLite), in which case no file is ever opened.
  static std::string VerziaSifrovania();

 private:
  Vysledok<void> Otvor(const std::filesystem::path& subor, bool vytvorit, Sifrovanie sifrovanie);
  // How an open or statement ended with the engine's code `kodSqlite`: a
  // failure with `dovod` and the code it maps to; a page that does not read
  // is noted (StretlaPoskodenie).
  Vysledok<void> Zaznamenaj(int kodSqlite, std::string dovod = {});
  // A prepared statement for `prikaz`, kept until the connection closes;
  // nullptr and the reason when it cannot be prepared.
  sqlite3_stmt* Priprav(const std::string& prikaz, std::string& chyba);
  Vysledok<void> Krokuj(const std::string& prikaz, const std::vector<Parameter>& parametre,
                        const std::function<void(const Riadok&)>* riadok);

  std::string heslo_;
  std::string kluc_;  // the raw key of Sifrovanie::Nove, "x'…'"
  sqlite3* spojenie_ = nullptr;
  Sifrovanie sifrovanie_ = Sifrovanie::Nove;
  bool poskodenie_ = false;
  std::filesystem::path subor_;
  std::map<std::string, sqlite3_stmt*> pripravene_;
};

}  // namespace mirvano
