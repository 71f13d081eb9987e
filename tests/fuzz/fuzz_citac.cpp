// Fuzz target: file bytes through one conversion's reader and writer, the way
// a run takes them (validity test, ordering key, items, statements). The first
// byte chooses the periodicity (its lowest bit) and, for conversions by a
// mapping, the mapping (the bits above); the rest is the file. Every
// statement text must consist of whole lines, each ended by CR LF, with no
// other control character; every item of a Tatra banka text statement must
// have passed its row check (dates and amount of digits).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "conversion/beh.h"
#include "conversion/mapovanie.h"

namespace {

using namespace mirvano;

#ifdef MIRVANO_FUZZ_MAPOVANIA
// The mappings that a file is read by: every file that the list names, read
// once. A mapping that does not read is a fault of the target.
const std::vector<std::shared_ptr<const Mapovanie>>& Mapovania() {
  static const std::vector<std::shared_ptr<const Mapovanie>> mapovania = [] {
    std::vector<std::shared_ptr<const Mapovanie>> m;
    for (const char* subor : {MIRVANO_FUZZ_MAPOVANIA}) {
      std::ifstream f(subor, std::ios::binary);
      const std::string json((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      Vysledok<Mapovanie> mapovanie = NacitajMapovanie(json);
      if (!mapovanie) __builtin_trap();
      m.push_back(std::make_shared<const Mapovanie>(std::move(*mapovanie)));
    }
    return m;
  }();
  return mapovania;
}
#endif

void SkontrolujText(const std::string& text) {
  if (text.empty()) __builtin_trap();
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) __builtin_trap();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) __builtin_trap();
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) __builtin_trap();
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7F) __builtin_trap();
  }
}

// The row check of the Tatra banka text reader: no item without it.
void SkontrolujPolozku(const PolozkaVypisu& p) {
  if (std::string_view(MIRVANO_FUZZ_FORMAT) != kKlucTatraTxt) return;
  for (const std::string* datum : {&p.DatumSpracovania, &p.DatumZuctovania})
    if (datum->size() != 8 || !LenCislice(*datum)) __builtin_trap();
  if (!LenCislice(p.Suma)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  NastaveniaBehu n;
  n.Format = MIRVANO_FUZZ_FORMAT;
  n.CisloUctu = "2612345678";
#ifdef MIRVANO_FUZZ_MAPOVANIA
  n.Mapovanie = Mapovania()[static_cast<std::size_t>(data[0] >> 1) % Mapovania().size()];
#else
  n.KodBanky = NajdiKonverziu(n.Format)->KodBanky;
#endif
  const bool denne = data[0] & 1;
  Konverzia k = VyberKonverziu(n);
  if (!k.Citac || !k.Zapisovac) return 0;

  const Riadky riadky(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const Prehliadka prehliadka = k.Citac->Prezri(riadky);
  if (!prehliadka.Test.JePlatny) {
    if (prehliadka.Test.Popis().empty()) __builtin_trap();
    return 0;
  }
  if (!prehliadka.Kluc) return 0;
  const KlucSuboru& kluc = *prehliadka.Kluc;

  Zapisovac& z = *k.Zapisovac;
  z.Zacni();
  bool bezPoloziek = true;
  int cislo = 1;
  std::string predchadzajuci;
  const Vysledok<void> citanie =
      k.Citac->Polozky(riadky, kluc.Znacka, [&](std::string_view den, const PolozkaVypisu& p) {
        if (denne && !bezPoloziek && den != predchadzajuci) {
          SkontrolujText(z.Uzavri(cislo));
          (void)z.VystupnyNazov("vypis.csv", z.DatumVypisu());
          cislo = cislo < kNajvyssieCisloVypisu ? cislo + 1 : kNajvyssieCisloVypisu;
          z.Zacni();
        }
        predchadzajuci = den;
        SkontrolujPolozku(p);
        z.Pridaj(p);
        bezPoloziek = false;
      });
  if (citanie) {
    if (bezPoloziek) __builtin_trap();  // a valid file holds at least one item
    SkontrolujText(z.Uzavri(cislo));
  }
  return 0;
}
