// The settings check before a run, the one that the run tab of the window
// and mirvano-cli both make: the folders exist and are two different folders,
// an account number is given and is one that the conversion can write, the
// conversion is one the program knows, and (for the console, which refuses
// it) so is the periodicity.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/vlastny_ucet.h"

namespace mirvano {

struct Mapovanie;

// The settings as a host holds them. Texts are UTF-8; numbers as stored.
struct ZadaneNastavenia {
  std::string PriecinokVstup;
  std::string PriecinokVystup;
  std::string CisloUctu;
  std::string Format;  // the key of the conversion (konverzie.h)
  int Periodicita = 0;
  // The mapping that a mapping's key converts by, when it reads: it says
  // whether the statements are .clr and names the own bank. Without it the
  // account is only read as an account.
  std::shared_ptr<const mirvano::Mapovanie> Mapovanie;
  // The currency the profile takes; empty: any.
  std::string Mena;
};

// What the conversion does with the own account: the own bank code and
// whether it writes .clr, of `mapovanie` when there is one (a run converts
// by it), else of the built-in conversion of key `format`. A mapping's key
// without its mapping, and a key of no conversion, ask nothing of the
// account.
CielUctu CielUctuKonverzie(std::string_view format, const mirvano::Mapovanie* mapovanie);

// Which setting a problem is about.
enum class Nastavenie { PriecinokVstup, PriecinokVystup, Format, CisloUctu, Periodicita, Mena };

// What is wrong with it.
enum class Nedostatok {
  Nezadany,         // an empty text
  Neexistuje,       // a folder text that names no existing folder
  RovnakyAkoVstup,  // the output folder is the input folder, however spelled
  Neznamy,          // a conversion key or periodicity number the program does not know
                    // (a mapping's key is known: which mapping is the store's matter)
  Neplatny,         // an account text that CitajVlastnyUcet refuses for the conversion,
                    // or a currency that is no code of three capital letters
};

struct ProblemNastavenia {
  Nastavenie Kde = Nastavenie::PriecinokVstup;
  Nedostatok Co = Nedostatok::Nezadany;
  std::string Zadane;  // the setting's text as it stands (a number as digits, a key)
  std::string Dovod;   // why the account is refused (Neplatny), in Slovak; else empty
};

struct KontrolaNastaveni {
  // In this order: input, output, account, conversion, periodicity, currency.
  std::vector<ProblemNastavenia> Problemy;
  // The account as statements take it (VlastnyUcet::Text), when it reads;
  // empty otherwise.
  std::string CisloUctu;

  // Nothing missing for a run: both folders exist and differ, an account
  // number is given, the conversion is known. An unknown periodicity does
  // not count here: the run tab only reports it, and a run takes any other
  // periodicity as one statement per input file. A conversion that is not
  // known is never taken for another one.
  bool Spustitelne() const;
  // The problem with one setting; nullptr when there is none.
  const ProblemNastavenia* Problem(Nastavenie kde) const;
};

// Checks the settings. The folders are compared as folders, not as texts:
// the same folder reached through a link, "..", a trailing separator, or a
// letter case that the file system ignores is the same folder. The account
// is read by CitajVlastnyUcet for CielUctuKonverzie of the conversion.
KontrolaNastaveni SkontrolujNastavenia(const ZadaneNastavenia& nastavenia);

// True when the two paths name one existing folder.
bool RovnakyPriecinok(const std::filesystem::path& a, const std::filesystem::path& b);

// RovnakyPriecinok for many paths, each looked up once (its canonical path
// and its identity) for the life of the object: for telling which of the
// folders of many profiles are one, where comparing every pair anew looks
// each up once per pair. A folder is compared as it stood when it was
// first looked up, so an object serves one such comparison, not longer.
// RovnakyPriecinok is one comparison by an object of its own.
class PorovnaniePriecinkov {
 public:
  bool Rovnaky(const std::filesystem::path& a, const std::filesystem::path& b);

 private:
  struct Udaje {
    std::filesystem::path kanonicka;  // empty when unknown
    bool existuje = false;
    std::uint64_t zariadenie = 0, cislo = 0;
  };
  const Udaje& Zisti(const std::filesystem::path& cesta);
  std::map<std::filesystem::path, Udaje> udaje_;
};

// The line of the run-tab summary that tells a problem with a folder, the
// account number (a refused account with the reason), the conversion or the
// currency; empty for the periodicity, which the summary only reports.
std::string SpravaSuhrnu(const ProblemNastavenia& problem);
// The further line for a folder that does not exist: the text as typed.
std::string ZadanyPriecinok(const ProblemNastavenia& problem);

}  // namespace mirvano
