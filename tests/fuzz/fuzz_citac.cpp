// Fuzz target: file bytes through one conversion's reader and writer, the way
// a run takes them (validity test, ordering key, items with the balances and
// notes among them, statements). The first byte chooses the periodicity (its
// lowest bit) and, for conversions by a mapping, the mapping (the bits
// above); the rest is the file. Every statement text must consist of whole
// lines, each ended by CR LF, with no other control character; every item of
// a Tatra banka text statement must have passed its row check (dates and
// amount of digits), and every item of a bank's standard statement
// (camt.053, MT940) must have the fields that the ABO records hold: dates and
// an amount of digits, symbols of digits that fit their fields, at most 20
// bytes of text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "conversion/beh.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"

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

// A bank's standard statement (camt.053, MT940).
bool Standard() {
  const std::string_view format = MIRVANO_FUZZ_FORMAT;
  return format == kKlucCamt053 || format == kKlucMt940;
}

// The row check of the Tatra banka text reader, and the fields of a bank's
// standard statement: no item without them.
void SkontrolujPolozku(const PolozkaVypisu& p) {
  const std::string_view format = MIRVANO_FUZZ_FORMAT;
  const bool standard = Standard();
  if (format != kKlucTatraTxt && !standard) return;
  for (const std::string* datum : {&p.DatumSpracovania, &p.DatumZuctovania})
    if (datum->size() != 8 || !LenCislice(*datum)) __builtin_trap();
  if (!LenCislice(p.Suma)) __builtin_trap();
  if (!standard) return;
  for (const auto& [symbol, najviac] :
       {std::pair{&p.VariabilnySymbol, 10u}, std::pair{&p.SpecifickySymbol, 10u},
        std::pair{&p.KonstantnySymbol, 4u}})
    if (symbol->size() > najviac || (!symbol->empty() && !LenCislice(*symbol))) __builtin_trap();
  if (p.TextPolozky.size() > 20 || p.Suma.size() > 17 || p.Mena.size() != 3) __builtin_trap();
}

// What a run hears of the reader: the items into the statements as the
// frame cuts them, the balances and notes checked for what the log shows.
class Prijemca final : public PrijemcaExportu {
 public:
  Prijemca(Zapisovac& z, bool denne) : z_(z), denne_(denne) {}
  void Polozka(std::string_view den, const PolozkaVypisu& p) override {
    if (denne_ && !bezPoloziek_ && den != predchadzajuci_) {
      SkontrolujText(z_.Uzavri(cislo_));
      (void)z_.VystupnyNazov("vypis.csv", z_.DatumVypisu());
      cislo_ = cislo_ < kNajvyssieCisloVypisu ? cislo_ + 1 : kNajvyssieCisloVypisu;
      z_.Zacni();
    }
    predchadzajuci_ = den;
    SkontrolujPolozku(p);
    z_.Pridaj(p);
    bezPoloziek_ = false;
  }
  // A standard statement's balances and notes quote the file only as the
  // log shows it (CitatelnyNazov).
  void Zostatok(const ZostatokExportu& zostatok) override {
    if (!Standard()) return;
    if (zostatok.Mena.size() != 3 || zostatok.Kde.empty()) __builtin_trap();
    if (CitatelnyNazov(zostatok.Kde) != zostatok.Kde) __builtin_trap();
  }
  void Poznamka(std::string riadok) override {
    if (Standard() && (riadok.empty() || CitatelnyNazov(riadok) != riadok)) __builtin_trap();
  }
  void Uzavri() {
    if (bezPoloziek_) __builtin_trap();  // a valid file holds at least one item
    SkontrolujText(z_.Uzavri(cislo_));
  }

 private:
  Zapisovac& z_;
  const bool denne_;
  bool bezPoloziek_ = true;
  int cislo_ = 1;
  std::string predchadzajuci_;
};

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

  k.Zapisovac->Zacni();
  Prijemca prijemca(*k.Zapisovac, denne);
  if (k.Citac->Citaj(riadky, kluc.Znacka, prijemca)) prijemca.Uzavri();
  return 0;
}
