// Shared pieces of the settings store tests: temporary folders, whole-file
// bytes, and settings databases made with the store itself.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "docasne.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

namespace mirvano {

namespace fs = std::filesystem;

// For readable failures of comparisons of settings records.
void PrintTo(const Nastavenia& n, std::ostream* os);

namespace test {

// The files that the build puts beside the executables.
fs::path Sablona();
fs::path Info();

// The settings row of the template.
Nastavenia SablonoveNastavenia();

// Makes a settings database of version `verzia` holding `n`: for a version
// of ZnameVerzie as that version kept it (one settings row, and the record of
// conversions from 1.1.17.1 on; from 1.1.18.1 on profiles, without
// mappings; 1.1.19.1 with mappings, without unconfirmed numbers; the
// conversion as the number of its key, a mapping as 3 with its Id) and as
// every earlier version encrypted it (Databaza::Sifrovanie::Povodne),
// otherwise as this version keeps it (one profile holding `n`).
void VytvorDatabazu(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                    const std::string& heslo = HesloDatabazy());

// Another program in the middle of a write: a connection of its own that
// holds the database at `cesta` locked for its whole life.
class Zamok {
 public:
  explicit Zamok(const fs::path& cesta);
  ~Zamok();
  Zamok(const Zamok&) = delete;
  Zamok& operator=(const Zamok&) = delete;

 private:
  Databaza db_{HesloDatabazy()};
};

// How the file at `cesta` is encrypted: opened with the build's password.
Databaza::Sifrovanie SifrovanieSuboru(const fs::path& cesta);

// Reads the version and the settings of a database with the build's password.
std::string VerziaSuboru(const fs::path& cesta);
Nastavenia NastaveniaSuboru(const fs::path& cesta);
// Everything the settings database at `cesta` holds, a line per row: its
// tables and indexes, then every row of every table in the order of its
// row ids, each value as SQL writes it (quote()). {"<nedá sa otvoriť>"}
// when it cannot be opened or read.
std::vector<std::string> ObsahDatabazy(const fs::path& cesta);
// The Ids of the profiles whose next number is unconfirmed in the database at
// `cesta`, in order; {-1} when it cannot be read.
std::vector<std::int64_t> Nepotvrdene(const fs::path& cesta);

// The steps of the engine's plan for `dotaz` (the detail of EXPLAIN QUERY
// PLAN), each of its parameters ?1 to ?9 given "1"; fails as the query.
Vysledok<std::vector<std::string>> PlanDotazu(Databaza& db, const std::string& dotaz);

}  // namespace test
}  // namespace mirvano
