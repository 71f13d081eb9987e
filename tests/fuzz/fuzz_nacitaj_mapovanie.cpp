// Fuzz target: any bytes as a mapping file's text. The reader answers a
// mapping or a reason; a mapping that it reads, written out again, reads back
// as an equal mapping.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/mapovanie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirvano;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Vysledok<Mapovanie> m = NacitajMapovanie(text);
  if (!m) {
    if (m.dovod().empty()) __builtin_trap();
    return 0;
  }
  const std::string zapis = ZapisMapovanie(*m);
  if (zapis.size() > kNajvacsieMapovanie) return 0;  // the indentation made it too long
  const Vysledok<Mapovanie> znova = NacitajMapovanie(zapis);
  if (!znova || !(*znova == *m)) __builtin_trap();
  return 0;
}
