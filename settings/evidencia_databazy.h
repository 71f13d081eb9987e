// The record of conversions in the settings database: tables Konverzie and
// VypisyKonverzii (with the items of each statement) beside the settings,
// encrypted with them, and the next statement number stored in the same
// transactions.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "settings/databaza.h"
#include "conversion/evidencia.h"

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
  Vysledok<std::vector<ExportVEvidencii>> PodlaOdtlacku(const std::string& odtlacok) override;
  Vysledok<std::vector<ZaznamenanaPolozka>> Polozky(const std::vector<PolozkaVEvidencii>& kluce,
                                                    Format format,
                                                    const std::string& cisloUctu) override;
  Vysledok<std::int64_t> Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                               const std::vector<std::int64_t>& presunute) override;
  Vysledok<void> OznacPresunute(const std::vector<std::int64_t>& presunute) override;

 private:
  Vysledok<void> ZapisVTransakcii(const ExportVEvidencii& vypis, int dalsieCislo,
                                  const std::vector<std::int64_t>& presunute, std::int64_t& id);
  // Marks exports as moved, inside a transaction already open.
  Vysledok<void> OznacVTransakcii(const std::vector<std::int64_t>& presunute);

  Databaza& db_;
  const std::int64_t profil_;
  // The digest and its context, made once: a run takes a fingerprint of every
  // item.
  struct Sha256;
  std::unique_ptr<Sha256> sha256_;
};

// The whole record, newest export first, each with its statements and the
// name of its profile (empty for a profile removed since).
Vysledok<std::vector<ExportVEvidencii>> HistoriaKonverzii(Databaza& db);

// Copies the record of the database file `stara` (with the password of `db`)
// into the database open in `db`, which has empty record tables, then closes
// `db`. A file without a record carries nothing across and is no failure.
// Exports of a record kept before profiles become exports of `profil`.
Vysledok<void> PrenesEvidenciu(Databaza& db, const std::filesystem::path& stara,
                               const std::string& heslo, std::int64_t profil);

}  // namespace mirvano
