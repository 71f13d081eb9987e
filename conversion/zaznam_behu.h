// What a run's log says besides the run itself: the settings it works on,
// named before its separator line, and the kept log file that receives every
// line of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/dennik.h"
#include "conversion/beh.h"

namespace mirvano {

// The periodicity as the settings tab lists it, empty for an index outside.
std::string_view NazovPeriodicity(int periodicita);

// The settings of a run, one line each: the input and output folder, the
// conversion (a mapping by its name, shown as CitatelnyNazov shows it;
// "mapovanie" alone for settings whose mapping could not be read; nothing
// for a key of no conversion), the account with its bank code, its currency
// when the profile has one, and the periodicity; the statement number is
// left to the caller, which knows what it means.
std::vector<std::string> RiadkyNastaveni(const NastaveniaBehu& n);
// The same, followed by "Číslo prvého výpisu: N": what a run works on.
std::vector<std::string> RiadkyNastaveniBehu(const NastaveniaBehu& n);

// Passes a run's events on to another listener and keeps every line of the
// run log in a log file as well. A log file that cannot be written is said
// once in the run log, and the run goes on.
class PozorovatelSDennikom final : public PozorovatelBehu {
 public:
  // `dennik` may be null: then nothing is kept.
  PozorovatelSDennikom(PozorovatelBehu& dalsi, DennikBehov* dennik)
      : dalsi_(dalsi), dennik_(dennik) {}

  void Riadok(const std::string& riadok) override;
  // A line for the log file alone (what the screen already shows otherwise).
  void RiadokDennika(const std::string& riadok);
  void VypisZapisany(int cislo, int dalsieCislo) override {
    dalsi_.VypisZapisany(cislo, dalsieCislo);
  }
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    dalsi_.Postup(poradie, pocet, nazov);
  }
  void Krok() override { dalsi_.Krok(); }

 private:
  PozorovatelBehu& dalsi_;
  DennikBehov* dennik_;
};

}  // namespace mirvano
