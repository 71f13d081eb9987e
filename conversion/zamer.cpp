#include "conversion/zamer.h"

#include <atomic>
#include <charconv>
#include <random>
#include <system_error>

#include "common/text.h"

namespace mirvano {

namespace {

constexpr std::string_view kZaciatok = "mirvano-zamer 1\n";
constexpr std::string_view kKoniec = "koniec\n";

void Pridaj(std::string& text, std::string_view kluc, std::string_view hodnota) {
  text += kluc;
  text += ' ';
  text += std::to_string(hodnota.size());
  text += ':';
  text += hodnota;
  text += '\n';
}

// Reads one field written by Pridaj with the key `kluc` from the front of
// `text`.
bool Vezmi(std::string_view& text, std::string_view kluc, std::string& hodnota) {
  if (!text.starts_with(kluc) || text.size() <= kluc.size() || text[kluc.size()] != ' ')
    return false;
  text.remove_prefix(kluc.size() + 1);
  std::size_t dlzka = 0;
  const auto [koniec, chyba] = std::from_chars(text.data(), text.data() + text.size(), dlzka);
  if (chyba != std::errc() || koniec == text.data() + text.size() || *koniec != ':') return false;
  text.remove_prefix(static_cast<std::size_t>(koniec - text.data()) + 1);
  if (text.size() < dlzka + 1 || text[dlzka] != '\n') return false;
  hodnota.assign(text.substr(0, dlzka));
  text.remove_prefix(dlzka + 1);
  return true;
}

}  // namespace

std::string TextZameru(const Zamer& z) {
  std::string text(kZaciatok);
  Pridaj(text, "evidencia", z.Evidencia);
  Pridaj(text, "vstup", z.PriecinokVstup);
  Pridaj(text, "export", z.Nazov);
  Pridaj(text, "odtlacok", z.Odtlacok);
  for (const VypisVEvidencii& v : z.Vypisy) {
    Pridaj(text, "cislo", std::to_string(v.Cislo));
    Pridaj(text, "vypis", v.Nazov);
    Pridaj(text, "odtlacokVypisu", v.Odtlacok);
  }
  text += kKoniec;
  return text;
}

Vysledok<Zamer> CitajZamer(std::string_view text) {
  const Chyba zly{"zámer nie je celý"};
  if (!text.starts_with(kZaciatok)) return zly;
  text.remove_prefix(kZaciatok.size());
  Zamer z;
  if (!Vezmi(text, "evidencia", z.Evidencia) || !Vezmi(text, "vstup", z.PriecinokVstup) ||
      !Vezmi(text, "export", z.Nazov) || !Vezmi(text, "odtlacok", z.Odtlacok))
    return zly;
  while (text != kKoniec) {
    std::string cislo, nazov, odtlacok;
    if (!Vezmi(text, "cislo", cislo) || !Vezmi(text, "vypis", nazov) ||
        !Vezmi(text, "odtlacokVypisu", odtlacok))
      return zly;
    const std::optional<std::int32_t> c = CeleCislo(cislo);
    if (!c) return zly;
    z.Vypisy.push_back(NovyVypisVEvidencii(*c, std::move(nazov), "", std::move(odtlacok)));
  }
  return z;
}

bool JeNazovZameru(std::string_view nazov) {
  constexpr std::string_view kPred = ".mirvano-", kPo = ".zamer";
  if (nazov.size() <= kPred.size() + kPo.size() || !nazov.starts_with(kPred) ||
      !nazov.ends_with(kPo))
    return false;
  const std::string_view cislo =
      nazov.substr(kPred.size(), nazov.size() - kPred.size() - kPo.size());
  return cislo.find_first_not_of("0123456789") == std::string_view::npos;
}

std::filesystem::path NovyNazovZameru(const std::filesystem::path& priecinok) {
  static std::atomic<unsigned> pocitadlo{0};
  static const unsigned zaklad = std::random_device{}();
  for (;;) {
    const unsigned n = zaklad + pocitadlo.fetch_add(1) * 2654435761u;
    std::filesystem::path cesta = priecinok / (".mirvano-" + std::to_string(n) + ".zamer");
    std::error_code kod;
    if (!std::filesystem::exists(std::filesystem::symlink_status(cesta, kod))) return cesta;
  }
}

}  // namespace mirvano
