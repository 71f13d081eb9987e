// What the run asks of an input format: is a file a statement of this kind,
// by which date and marker is it ordered, and which items does it hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "common/vysledok.h"
#include "conversion/vypis.h"

namespace mirvano {

// The largest export that is read, far beyond any bank's statement (a year
// of a busy account is a few MB): a larger file is refused by its size
// before it is read, and no read of an export takes in more.
inline constexpr std::uintmax_t kNajvacsiExport = std::uintmax_t{256} << 20;

// Answer of a validity test. A file that fails says where and why, in words
// for a bookkeeper.
struct Kontrola {
  bool JePlatny = true;
  std::size_t Riadok = 0;  // 1-based line the reason refers to; 0: the file as a whole
  std::string Dovod;       // Slovak, short and plain

  static Kontrola Platny() { return {}; }
  static Kontrola Neplatny(std::size_t riadok, std::string dovod) {
    return {false, riadok, std::move(dovod)};
  }
  // "riadok 7: neplatná suma", or the reason alone when no line is named.
  std::string Popis() const {
    return Riadok == 0 ? Dovod : "riadok " + std::to_string(Riadok) + ": " + Dovod;
  }
};

// Ordering date and marker of an accepted file.
struct KlucSuboru {
  std::string Datum;  // yyyymmdd
  char Znacka = '<';  // '<' oldest first, '>' newest first, ' ' file order
};

// What the scan of the input folder learns of one file.
struct Prehliadka {
  Kontrola Test;  // the validity test
  // For a file that passes: its ordering key, or why it cannot be ordered.
  Vysledok<KlucSuboru> Kluc = Chyba{};
  // For a file that passes: the own account that the file states, as it
  // writes it (an IBAN or [prefix-]number[/bank code]); empty when the file
  // does not state one. A run takes only files of its own account.
  std::string VlastnyUcet;
};

// Receives the items of a file one by one, each with its day text.
using PrijemcaPoloziek = std::function<void(std::string_view den, const PolozkaVypisu& polozka)>;

class Citac {
 public:
  virtual ~Citac() = default;
  // The validity test of a file's lines.
  virtual Kontrola Skontroluj(const Riadky& riadky) const = 0;
  // The validity test and, for a file that passes, its ordering key, from
  // one pass over the file where the reader can: what the scan asks.
  virtual Prehliadka Prezri(const Riadky& riadky) const = 0;
  // Hands the items of a file that passed the test to `prijemca`, in the order
  // in which the run processes them. Fails with why the file cannot be
  // converted; the run then drops whatever was handed on.
  virtual Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                                 const PrijemcaPoloziek& prijemca) const = 0;
  // Polozky, and into `poznamky` the lines that the run log gives the file
  // after its statements (rows left out by rule and why, values taken
  // otherwise than written), from the same reading; the lines of an earlier
  // call are replaced. A reader that has none leaves `poznamky` empty.
  virtual Vysledok<void> PolozkySPoznamkami(const Riadky& riadky, char znacka,
                                            const PrijemcaPoloziek& prijemca,
                                            std::vector<std::string>& poznamky) const {
    poznamky.clear();
    return Polozky(riadky, znacka, prijemca);
  }
};

}  // namespace mirvano
