// The texts that both hosts (the window and mirvano-cli) show of the
// settings: the summary of the run tab, the stored settings that
// --settings and --profiles print, the warnings of profiles that would get
// in each other's way, and the line of a run's progress. A host only puts
// them into widgets or console lines.
#pragma once

#include <string>
#include <vector>

#include "settings/databaza.h"
#include "settings/nastavenia.h"

namespace mirvano {

// The own bank code that the settings tab shows for settings `n`: of the
// mapping they convert by when it reads, none for a stored mapping that
// does not read, else KodBankyNastavenia of their key.
std::string KodBankyNastaveni(Databaza& db, const Nastavenia& n);

// The summary of the run tab and what it lets the bookkeeper start.
struct SuhrnNastaveni {
  std::vector<std::string> Riadky;
  // Štart: nothing missing (SkontrolujNastavenia, and a stored mapping that
  // reads), the number confirmed, and the profile in no pair of
  // SpolocneVstupy.
  bool Start = false;
  // Skúška: nothing missing; a trial writes nothing, so neither an
  // unconfirmed number nor another profile's folder holds it back.
  bool Skuska = false;
  // "Spustiť všetky": some stored profile can run (NiektoryProfilBezi).
  bool Vsetky = false;
};

// The summary of profile `profil` (its Id and name, and its settings as the
// window's editors hold them, the number shown in CisloVypisu), one line
// each: its heading (NadpisProfilu); each setting, or in its place why it
// does not let a run start (SpravaSuhrnu, and the text of a folder that does
// not exist); the conversion (a stored mapping by its name, or why it cannot
// be used) and the account with its bank code; the currency when one is
// set; the periodicity and the next number; kNepotvrdeneCislo while that
// number is unconfirmed; where the settings are changed; the line of every
// pair of SpolocneVstupy of the stored profiles; the invitation to click
// Štart when it may; and the warning of every pair of SpolocneVystupy. A
// store that cannot be read leaves out what it would have given.
SuhrnNastaveni SuhrnBehu(Databaza& db, const Profil& profil);

// The stored settings of a profile as the console prints them.
struct UlozeneNastavenia {
  // The lines of RiadkyNastaveni, the reason of a stored mapping that cannot
  // be used right after the conversion's line, and the stored next number.
  std::vector<std::string> Riadky;
  // The next number is to be confirmed (CisloPotvrdene).
  bool Nepotvrdene = false;
};
UlozeneNastavenia UlozeneNastaveniaProfilu(Databaza& db, const Profil& profil);

// The warnings of the stored profiles `profily` that get in each other's
// way, as --profiles prints them: "Upozornenie: " and the line of every pair
// of SpolocneVstupy, then the warning of every pair of SpolocneVystupy.
std::vector<std::string> UpozorneniaProfilov(Databaza& db, const std::vector<Profil>& profily);

// The start of the line that tells which export of how many a run converts
// ("Konvertujem 2 z 5: "); the export's name follows it as the host can
// show it.
std::string ZaciatokPostupu(int poradie, int pocet);

}  // namespace mirvano
