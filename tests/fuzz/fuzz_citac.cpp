// Fuzz target: file bytes through one conversion's reader and writer, the way
// a run takes them (validity test, ordering key, items, statements). The first
// byte chooses the periodicity; the rest is the file. Every statement text
// must consist of whole lines, each ended by CR LF, with no other control
// character; every item of a Tatra banka text statement must have passed its
// row check (dates and amount of digits).
#include <cstddef>
#include <cstdint>
#include <string>

#include "conversion/beh.h"

namespace {

using namespace mirvano;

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
  if (MIRVANO_FUZZ_FORMAT != 0) return;
  for (const std::string* datum : {&p.DatumSpracovania, &p.DatumZuctovania})
    if (datum->size() != 8 || !LenCislice(*datum)) __builtin_trap();
  if (!LenCislice(p.Suma)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  NastaveniaBehu n;
  n.Format = FormatBehu(MIRVANO_FUZZ_FORMAT);
  n.CisloUctu = "2612345678";
  n.KodBanky = Popis(n.Format).KodBanky;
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
