// The record of conversions in the settings database: tables Konverzie and
// VypisyKonverzii (with the items of each statement) beside the settings,
// encrypted with them, and the next statement number stored in the same
// transactions.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "conversion/evidencia.h"
#include "settings/databaza.h"

namespace mirvano {

// The statements that make the record's tables in a new settings database.
extern const std::vector<std::string> kSchemaEvidencie;

class EvidenciaDatabazy final : public EvidenciaKonverzii {
 public:
  // Works on the open connection of `db`, which must outlive it, for the run
  // of profile `profil`: its exports are noted as that profile's, and the
  // next number is stored into that profile.
  EvidenciaDatabazy(Databaza& db, std::int64_t profil);
  ~EvidenciaDatabazy() override;
  EvidenciaDatabazy(const EvidenciaDatabazy&) = delete;
  EvidenciaDatabazy& operator=(const EvidenciaDatabazy&) = delete;

  // SHA-256 of the bytes.
  std::string Odtlacok(std::string_view bajty) const override;
  // The first 64 bits of the SHA-256 of the bytes, without the text between.
  std::int64_t OdtlacokPolozky(std::string_view kluc) const override;
  Vysledok<std::vector<ExportVEvidencii>> PodlaOdtlacku(const std::string& odtlacok) override;
  Vysledok<std::vector<ZaznamenanaPolozka>> Polozky(const std::vector<PolozkaVEvidencii>& kluce,
                                                    std::string_view format,
                                                    const std::string& cisloUctu) override;
  Vysledok<std::int64_t> Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                               const std::vector<std::int64_t>& presunute) override;
  Vysledok<void> OznacPresunute(const std::vector<std::int64_t>& presunute) override;
  Vysledok<int> PoslednyVypis() override;
  // The path of the settings file.
  std::string Identita() const override;

 private:
  // The items of the statements of an export, each statement's sorted.
  using ZoradenePolozky = std::vector<std::vector<PolozkaVEvidencii>>;

  // `zoradene` are the items of `vypis.Vypisy`, each statement's sorted.
  Vysledok<void> ZapisVTransakcii(const ExportVEvidencii& vypis, const ZoradenePolozky& zoradene,
                                  int dalsieCislo, const std::vector<std::int64_t>& presunute,
                                  std::int64_t& id, std::vector<std::int64_t>& idVypisov);
  // Marks exports as moved, inside a transaction already open.
  Vysledok<void> OznacVTransakcii(const std::vector<std::int64_t>& presunute);

  // Keeps the items of statements just stored (up to a bound), so that later
  // look-ups of the same run need not read them back.
  void ZapamatajUlozene(const ExportVEvidencii& vypis, ZoradenePolozky zoradene,
                        std::int64_t prvyVypis, std::int64_t poslednyVypis);

  // A statement this object stored. Its items, sorted by day, then
  // fingerprint, are kept as their fingerprints in one row (`odtlacky`)
  // and, for each of their days in order, where that day's end in it
  // (`dni`): 8 bytes an item where the item itself takes 16.
  struct UlozenyVypis {
    VypisVEvidencii vypis;  // without items
    std::vector<std::int64_t> odtlacky;
    std::vector<std::pair<std::int32_t, std::uint32_t>> dni;
    std::string format;  // the key of its conversion
    std::string cisloUctu;
    std::int32_t od = 0, po = 0;  // first and last day of its items
  };

  Databaza& db_;
  const std::int64_t profil_;
  // Statements stored through this object, the Ids from `prvyUlozeny_` to
  // `poslednyUlozeny_`: their items are looked up here, not read back from
  // the file. A run holds the program folder locked, so no other writer
  // stores statements among them.
  std::vector<UlozenyVypis> ulozene_;
  std::int64_t prvyUlozeny_ = 0, poslednyUlozeny_ = 0;
  // Items kept; once they would pass their bound, no more are kept and the
  // statements stored after are read back from the file.
  std::size_t polozkyVPamati_ = 0;
  // A filter of the fingerprints of the items kept (a Bloom filter of at
  // least 16 bits an item, 3 bits set for each): an item that it does not
  // hold is in no statement kept, so a look-up walks the statements kept
  // only for the few items that it holds, and a run of many exports of one
  // account does not compare each with all those before it. It grows, from
  // the statements kept, with them.
  std::vector<std::uint64_t> filter_;
  void DoFiltra(std::int64_t odtlacok);
  bool VoFiltri(std::int64_t odtlacok) const;
  // Makes room in the filter for `poloziek` items, rebuilt from the
  // statements kept when it grows.
  void ZvacsiFilter(std::size_t poloziek);
  bool plna_ = false;
};

// Which exports a reading of the record takes: those of profile IdProfilu
// (0: of every profile), with Od or Do set (yyyymmdd, 0: no bound) those
// with a statement whose items' days meet Od to Do, and only those recorded
// after the export NovsieAko (its Id; 0: all).
struct VyberHistorie {
  std::int64_t IdProfilu = 0;
  std::int32_t Od = 0, Do = 0;
  std::int64_t NovsieAko = 0;
};

// Reads the record newest export first, each with its statements and the
// name of its profile (empty for a profile removed since), and hands the
// exports that `vyber` takes to `export_` one by one, until it answers
// false. Reads `strana` exports at a time: its memory does not grow with
// the record. Fails with the reason when a read fails; the exports handed
// over before stand.
Vysledok<void> CitajHistoriu(Databaza& db, const VyberHistorie& vyber,
                             const std::function<bool(ExportVEvidencii&&)>& export_,
                             int strana = 256);

// The whole record, newest export first (CitajHistoriu of every export).
Vysledok<std::vector<ExportVEvidencii>> HistoriaKonverzii(Databaza& db);

// The statements of every look-up of the record, as they run (with their
// parameters unbound), so that a test can check how the engine plans them.
std::vector<std::string> DotazyEvidencie();

// Copies the record of the database file `stara` (with the password of `db`,
// encrypted either way)
// into the database open in `db`, which has empty record tables, then closes
// `db`. A file without a record carries nothing across and is no failure.
// Exports of a record kept before profiles become exports of `profil`.
Vysledok<void> PrenesEvidenciu(Databaza& db, const std::filesystem::path& stara,
                               std::int64_t profil);

}  // namespace mirvano
