// The settings records: profiles, each a name with the six settings of one
// account and the stored mapping it may convert by (table Profily), the
// profile last selected in the window, how they are read and how each
// setting is stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/databaza.h"

namespace mirvano {

struct Nastavenia {
  std::string PriecinokVstup, PriecinokVystup;
  // The key of the conversion (konverzie.h): a built-in one, or a stored
  // mapping (table Mapovania) as "mapping:<Id>"; empty when none is chosen.
  std::string Format;
  std::string CisloUctu;
  int CisloVypisu = 0;
  int Periodicita = 0;
  // The currency of the account in the books (an account there has one):
  // the profile takes only the items of an export in it. Empty: items of
  // any one currency.
  std::string Mena = {};
  friend bool operator==(const Nastavenia&, const Nastavenia&) = default;
};

// One profile: its settings under a name. Its Id never changes and is never
// given to another profile, so that the record of conversions keeps naming it
// through renames and after its removal.
struct Profil {
  std::int64_t Id = 0;
  std::string Nazov;
  mirvano::Nastavenia Nastavenia;
};

// The name of the one profile of a new settings database, and of a profile
// carried across from a version without profiles that had no account number.
inline constexpr std::string_view kPrvyProfil = "Hlavný";

// The settings columns of a profile: the six that every version kept, in the
// order in which the program lists them, and the currency of its account.
enum class Stlpec {
  PriecinokVstup,
  PriecinokVystup,
  Format,
  CisloUctu,
  CisloVypisu,
  Periodicita,
  Mena
};
// The six, which a version without profiles kept as well.
inline constexpr Stlpec kVsetkyStlpce[] = {Stlpec::PriecinokVstup, Stlpec::PriecinokVystup,
                                           Stlpec::Format,         Stlpec::CisloUctu,
                                           Stlpec::CisloVypisu,    Stlpec::Periodicita};

std::string_view NazovStlpca(Stlpec stlpec);

// The value that column `stlpec` takes for the text `hodnota`: the text
// itself, for an integer column the whole number it writes, for the
// currency a code of three letters in capitals (or the empty text). Fails
// (KodChyby::Neplatne) when the column does not take it: a text that is no
// whole number, no currency code.
Vysledok<std::string> HodnotaStlpca(Stlpec stlpec, const std::string& hodnota);

// The key of the conversion that a version before keys stored as a number
// in column `cislo`, as an SQL expression over it: 0, 1 and 2 the built-in
// ones (KlucCisla), a null as 0 (as those versions read it), 3 the SQL
// expression `mapovanie` (where that version kept mappings), any other
// value, and 3 without `mapovanie`, the empty key of no conversion, which
// the settings check refuses.
std::string KlucZoStarehoCislaSql(std::string_view cislo, std::string_view mapovanie);
// Sets one column of profile `profil` to `hodnota`, passed as a bound value.
// Fails, with the reason, when the store failed (no connection, a read-only
// or locked file, a full disk, no such profile) or the column does not take
// the value (HodnotaStlpca), which is then not stored.
Vysledok<void> UlozNastavenie(Databaza& db, std::int64_t profil, Stlpec stlpec,
                              const std::string& hodnota);
// Stores the number of the next statement of `profil`; answers as UlozNastavenie.
Vysledok<void> UlozCisloVypisu(Databaza& db, std::int64_t profil, int cislo);
// Whether the next statement number of `profil` is confirmed: false after
// the settings had to start over from the template (ZrusPotvrdenieCisel),
// until PotvrdCislo. Fails, with the reason, when the store cannot be read.
Vysledok<bool> CisloPotvrdene(Databaza& db, std::int64_t profil);
// Stores `cislo` as the number of the next statement of `profil` and
// confirms it, in one transaction; fails as UlozNastavenie, and then
// neither is stored.
Vysledok<void> PotvrdCislo(Databaza& db, std::int64_t profil, int cislo);
// Marks the numbering of every profile as unconfirmed: no run may write a
// statement of a profile until its number is confirmed. Fails with the
// reason.
Vysledok<void> ZrusPotvrdenieCisel(Databaza& db);
// Stores the six settings of `profil` and its currency, one statement per
// setting, each tried even when one before failed; fails with the first
// reason.
Vysledok<void> UlozNastavenia(Databaza& db, std::int64_t profil, const Nastavenia& n);
// The same for the profile last selected in the window.
Vysledok<void> UlozNastavenia(Databaza& db, const Nastavenia& n);

// Reads the settings of `profil`. Null columns read as "" and 0. Fails
// with the store's reason and code (locked, unreadable, a column missing),
// KodChyby::Neexistuje when there is no such profile, and Neplatne when a
// number column holds no whole number.
Vysledok<Nastavenia> NacitajNastavenia(Databaza& db, std::int64_t profil);
// The same for the profile last selected in the window; fails as
// VybranyProfil too.
Vysledok<Nastavenia> NacitajNastavenia(Databaza& db);

// The Id of the profile last selected in the window. Fails with the store's
// reason, or KodChyby::Neexistuje when it names no profile.
Vysledok<std::int64_t> VybranyProfil(Databaza& db);
// Notes `profil` as the one selected in the window. Fails with the store's
// reason, or KodChyby::Neexistuje when there is no such profile (nothing is
// then changed).
Vysledok<void> UlozVybranyProfil(Databaza& db, std::int64_t profil);

// Makes a new settings database at `subor` (nothing may exist there yet):
// table Verzia with the one row `verzia`, table Profily with the one profile
// kPrvyProfil (empty folders and account number, the first built-in
// conversion, CisloVypisu 1, Periodicita 0, any currency) selected with its
// number confirmed, no mappings, and the empty record of conversions,
// encrypted as `sifrovanie` says. Fails, and leaves no file, when it cannot
// be made and read back.
Vysledok<void> VytvorDatabazuNastaveni(
    const std::filesystem::path& subor, const std::string& heslo, std::string_view verzia,
    Databaza::Sifrovanie sifrovanie = Databaza::Sifrovanie::Nove);

}  // namespace mirvano
