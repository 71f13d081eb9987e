#include "conversion/zaznam_behu.h"

#include <array>

#include "common/subory.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"

namespace mirvano {

namespace {

constexpr std::array<std::string_view, 2> kNazvyPeriodicit = {"podľa vstupu", "denné výpisy"};

template <std::size_t N>
std::string_view Polozka(const std::array<std::string_view, N>& zoznam, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? zoznam[index] : std::string_view();
}

}  // namespace

std::string_view NazovPeriodicity(int periodicita) {
  return Polozka(kNazvyPeriodicit, periodicita);
}

namespace {

// The conversion as the settings list names it.
std::string NazovKonverzie(const NastaveniaBehu& n) {
  if (n.Mapovanie) return "mapovanie " + CitatelnyNazov(n.Mapovanie->Nazov);
  if (JeKlucMapovania(n.Format)) return "mapovanie";
  const PopisKonverzie* k = NajdiKonverziu(n.Format);
  return k != nullptr ? std::string(k->Nazov) : std::string();
}

}  // namespace

std::vector<std::string> RiadkyNastaveni(const NastaveniaBehu& n) {
  std::vector<std::string> riadky = {
      "Vstupný priečinok: " + n.PriecinokVstup, "Výstupný priečinok: " + n.PriecinokVystup,
      "Formát: " + NazovKonverzie(n), "Číslo účtu: " + n.CisloUctu + "/" + n.KodBanky,
      "Periodicita výpisov: " + std::string(NazovPeriodicity(n.Periodicita))};
  // A profile of one currency says so; one of any currency adds nothing.
  if (!n.Mena.empty()) riadky.insert(riadky.begin() + 4, "Mena účtu: " + CitatelnyNazov(n.Mena));
  return riadky;
}

std::vector<std::string> RiadkyNastaveniBehu(const NastaveniaBehu& n) {
  std::vector<std::string> riadky = RiadkyNastaveni(n);
  riadky.push_back("Číslo prvého výpisu: " + std::to_string(n.CisloVypisu));
  return riadky;
}

void PozorovatelSDennikom::Riadok(const std::string& riadok) {
  dalsi_.Riadok(riadok);
  RiadokDennika(riadok);
}

void PozorovatelSDennikom::RiadokDennika(const std::string& riadok) {
  if (!dennik_) return;
  if (const Vysledok<void> v = dennik_->Zapis(riadok); !v) {
    // Said once; the run does not depend on its log file.
    const std::string subor = CestaUtf8(dennik_->Subor());
    dennik_ = nullptr;
    dalsi_.Riadok("Záznam o behu sa nepodarilo uložiť do súboru " + subor + " (" + v.dovod() +
                  ").");
  }
}

}  // namespace mirvano
