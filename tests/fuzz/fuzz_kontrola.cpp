// Fuzz target: the record check of one export on any text. It answers one of
// the three outcomes, and the same text always gets the same answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include MIRVANO_FUZZ_HEADER

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view riadok(reinterpret_cast<const char*>(data), size);
  const mirvano::StavZaznamu vysledok = mirvano::MIRVANO_FUZZ_KONTROLA(riadok);
  if (vysledok != mirvano::StavZaznamu::Uplny && vysledok != mirvano::StavZaznamu::Ziadny &&
      vysledok != mirvano::StavZaznamu::Pokracuje)
    __builtin_trap();
  if (mirvano::MIRVANO_FUZZ_KONTROLA(riadok) != vysledok) __builtin_trap();
  return 0;
}
