// What the run asks of an input format: is a file a statement of this kind,
// by which date and marker is it ordered, and which items does it hold.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/text.h"
#include "conversion/vypis.h"

namespace mirvano {

// Answer of a validity test. A file that fails says where and why, in words
// for a bookkeeper.
struct Kontrola {
  bool platny = true;
  std::size_t riadok = 0;  // 1-based line the reason refers to; 0: the file as a whole
  std::string dovod;       // Slovak, short and plain

  static Kontrola Platny() { return {}; }
  static Kontrola Neplatny(std::size_t riadok, std::string dovod) {
    return {false, riadok, std::move(dovod)};
  }
  // "riadok 7: neplatná suma", or the reason alone when no line is named.
  std::string Popis() const {
    return riadok == 0 ? dovod : "riadok " + std::to_string(riadok) + ": " + dovod;
  }
};

// Ordering date and marker of an accepted file, or why there is none.
struct KlucSuboru {
  std::string datum;  // yyyymmdd
  char znacka = '<';  // '<' oldest first, '>' newest first, ' ' file order
  std::string chyba;  // not empty: the file cannot be ordered, and why
};

// Receives the items of a file one by one, each with its day text.
using PrijemcaPoloziek = std::function<void(std::string_view den, const PolozkaVypisu& polozka)>;

class Citac {
 public:
  virtual ~Citac() = default;
  // The validity test of a file's lines.
  virtual Kontrola Skontroluj(const Riadky& riadky) const = 0;
  // Ordering date and marker of a file that passed the test.
  virtual KlucSuboru Kluc(const Riadky& riadky) const = 0;
  // The validity test and, for a file that passes, its ordering key: what the
  // scan of the input folder asks. A reader that finds the key while it tests
  // the records answers both from one pass over the file.
  virtual Kontrola Prezri(const Riadky& riadky, KlucSuboru& kluc) const {
    Kontrola kontrola = Skontroluj(riadky);
    if (kontrola.platny) kluc = Kluc(riadky);
    return kontrola;
  }
  // Hands the items of a file that passed the test to `prijemca`, in the order
  // in which the run processes them. Answers the empty text, or why the file
  // cannot be converted; the run then drops whatever was handed on.
  virtual std::string Polozky(const Riadky& riadky, char znacka,
                              const PrijemcaPoloziek& prijemca) const = 0;
};

}  // namespace mirvano
