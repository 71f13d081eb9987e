// The settings record: the one row of table Nastavenia, how it is read at
// start-up and how each setting is stored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/databaza.h"

namespace mirvano {

struct Nastavenia {
  std::string PriecinokVstup, PriecinokVystup;
  int Format = 0;
  std::string CisloUctu;
  int CisloVypisu = 0;
  int Periodicita = 0;
  friend bool operator==(const Nastavenia&, const Nastavenia&) = default;
};

// The six columns of Nastavenia, in the order in which the program lists them.
enum class Stlpec { PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita };
inline constexpr Stlpec kVsetkyStlpce[] = {Stlpec::PriecinokVstup, Stlpec::PriecinokVystup,
                                           Stlpec::Format,         Stlpec::CisloUctu,
                                           Stlpec::CisloVypisu,    Stlpec::Periodicita};

std::string_view NazovStlpca(Stlpec stlpec);

// The value that column `stlpec` takes for the text `hodnota`: the text
// itself, or for an integer column the whole number it writes; nullopt when
// the column does not take it (a text that is no whole number).
std::optional<std::string> HodnotaStlpca(Stlpec stlpec, const std::string& hodnota);
// Sets one column of the settings row to `hodnota`, passed as a bound value.
// Fails, with the reason, when the store failed (no connection, a read-only
// or locked file, a full disk, no settings row) or the column does not take
// the value (HodnotaStlpca), which is then not stored.
Vysledok<void> UlozNastavenie(Databaza& db, Stlpec stlpec, const std::string& hodnota);
// Stores the number of the next statement; answers as UlozNastavenie.
Vysledok<void> UlozCisloVypisu(Databaza& db, int cislo);
// Stores the whole settings record, one statement per setting, each tried
// even when one before failed; fails with the first reason.
Vysledok<void> UlozNastavenia(Databaza& db, const Nastavenia& n);

// Reads the settings row; nullopt when the read fails. Null columns read as
// "" and 0.
std::optional<Nastavenia> NacitajNastavenia(Databaza& db);

// Makes a new settings database at `subor` (nothing may exist there yet):
// table Verzia with the one row `verzia`, and table Nastavenia with the
// initial row (empty folders and account number, Format 0, CisloVypisu 1,
// Periodicita 0). Fails, and leaves no file, when it cannot be made and read
// back.
Vysledok<void> VytvorDatabazuNastaveni(const std::filesystem::path& subor, const std::string& heslo,
                                       std::string_view verzia);

}  // namespace mirvano
