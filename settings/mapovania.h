// The mappings of the settings database (table Mapovania): conversions
// defined by a mapping file, each kept as the text of its file, so that an
// export writes back the very bytes that were imported or edited. A profile
// converts by one of them when its Format is that mapping's key
// ("mapping:<Id>", KlucMapovania).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/vysledok.h"
#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

struct Mapovanie;

// One stored mapping: its name (the "name" of its text, blanks at both ends
// removed) and its text as it was stored.
struct UlozeneMapovanie {
  std::int64_t Id = 0;
  std::string Nazov;
  std::string Json;
};

// All stored mappings, by name (letter case aside).
Vysledok<std::vector<UlozeneMapovanie>> NacitajMapovania(Databaza& db);
// The stored mapping `id`; fails when there is none.
Vysledok<UlozeneMapovanie> NajdiMapovanie(Databaza& db, std::int64_t id);

// Stores the mapping file's text `json` under the name it gives; answers its
// Id. Refused, with the reason of NacitajMapovanie, when the text is no valid
// mapping, and when another mapping has that name (letter case aside) or the
// name holds a control character.
Vysledok<std::int64_t> PridajMapovanie(Databaza& db, const std::string& json);
// Replaces the text of mapping `id` by `json`, and its name by the one the
// text gives; refused as PridajMapovanie, or when there is no such mapping.
Vysledok<void> NahradMapovanie(Databaza& db, std::int64_t id, const std::string& json);
// Removes mapping `id`. Profile `vzdavaSa` (0: none), when it converts by
// it, gives it up in the same transaction and is left with no conversion
// chosen (the empty key). Refused, naming them, while another profile
// converts by it, and when there is no such mapping; nothing changes then.
Vysledok<void> OdstranMapovanie(Databaza& db, std::int64_t id, std::int64_t vzdavaSa = 0);

// Makes profile `profil` convert by mapping `id` (its key as the profile's
// Format); fails when there is no such profile or mapping.
Vysledok<void> UlozMapovanieProfilu(Databaza& db, std::int64_t profil, std::int64_t id);

// The mapping that settings `n` convert by, read from its stored text: none
// (nullptr) for a key of no mapping (a built-in conversion). Fails, with the line that the run
// tab and the log show, when the stored mapping was removed or its text no
// longer reads as a mapping.
Vysledok<std::shared_ptr<const Mapovanie>> MapovanieNastaveni(Databaza& db, const Nastavenia& n);

}  // namespace mirvano
