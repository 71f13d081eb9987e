// The command line of mirvano-cli: its options, read by CLI11 ("--name value"
// and "--name=value"), their values checked, and the help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/vysledok.h"

namespace mirvano {

struct VolbyCli {
  // Settings for this run (or, with --save, to be stored); unset when not given.
  std::optional<std::string> Vstup, Vystup, Ucet;
  // --format: the key of the conversion (konverzie.h), also when given as
  // one of the numbers 0 to 2 of earlier versions.
  std::optional<std::string> Format;
  std::optional<int> Cislo, Periodicita;
  // --currency CODE: the currency of the account, in capitals; "" for
  // "-", which takes items of any currency.
  std::optional<std::string> Mena;
  bool Pomoc = false;     // --help, -h
  bool Verzia = false;    // --version
  bool Znova = false;     // --again
  bool Skuska = false;    // --dry-run
  bool Historia = false;  // --history
  // --from DD.MM.YYYY and --to DD.MM.YYYY (yyyymmdd): with --history, only
  // the exports with a statement whose items' days meet them.
  std::optional<std::int32_t> Od, Do;
  bool Nastavenia = false;  // --settings: print the stored settings
  bool Uloz = false;        // --save: store the settings given
  // --profile NAME: the profile to run, store into (--save; a new one is
  // made), print (--settings) or list the record of (--history); unset: the profile last selected
  // in the window.
  std::optional<std::string> Profil;
  // --new-profile: with --save --profile NAME, makes the profile when no
  // profile has that name (without it, an unknown name is refused).
  bool NovyProfil = false;
  bool VsetkyProfily = false;   // --all-profiles: run every profile in turn
  bool ZoznamProfilov = false;  // --profiles: list the profiles
  // --mapping FILE: run the conversion that a mapping file defines.
  std::optional<std::string> Mapovanie;
  // --check-mapping FILE SAMPLE: the mapping file and the sample export whose
  // items are to be printed; nothing is written.
  std::optional<std::pair<std::string, std::string>> KontrolaMapovania;
};

// The text of --help.
extern const std::string_view kPomocCli;

// Reads the arguments after the program's name (argv[0] is skipped). A bad
// command line (an unknown option, a stray argument, a missing or bad value,
// options that do not go together) answers why, in Slovak, without the
// program's name in front. An option given twice counts with its last value.
// With --help nothing else is checked.
Vysledok<VolbyCli> NacitajVolbyCli(int argc, const char* const* argv);

}  // namespace mirvano
