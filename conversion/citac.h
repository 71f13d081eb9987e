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
  // For a file that passes: every own account that the file states, as it
  // writes it (an IBAN or [prefix-]number[/bank code]), in the order of
  // their first mention; empty when the file states none. A run takes only
  // the files, and of a file only the items, of its own account.
  std::vector<std::string> VlastneUcty;
};

// Receives the items of a file one by one, each with its day text.
using PrijemcaPoloziek = std::function<void(std::string_view den, const PolozkaVypisu& polozka)>;

// A balance that an export states, at its place among the items that its
// reader hands on: the balance of one own account in one currency after
// every item of that account and currency handed on before it; before the
// first of them, the opening balance.
struct ZostatokExportu {
  // The own account it is of, as the export writes it; empty when it is of
  // the one account of the whole file, or the file states none.
  std::string VlastnyUcet;
  std::string Mena;       // currency code
  std::int64_t Suma = 0;  // hundredths; negative for a debit balance
  // Where the export states it, as the log names it ("riadok 3",
  // "výpis 2024/001, CLBD"), UTF-8.
  std::string Kde;
};

// Receives what a reader hands on of a file, in the order in which the run
// processes it.
class PrijemcaExportu {
 public:
  virtual ~PrijemcaExportu() = default;
  // One item, with its day text.
  virtual void Polozka(std::string_view den, const PolozkaVypisu& polozka) = 0;
  // A balance that the file states, at this place among the items. A reader
  // that states balances hands on the opening balance of an account and
  // currency before the first item of theirs; where the export states only
  // a later one (a closing balance), it is handed on where it stands, and
  // the run takes the opening balance from it.
  virtual void Zostatok(const ZostatokExportu& zostatok) = 0;
  // A line that the run log gives the file after its statements (rows left
  // out by rule and why, values taken otherwise than written), UTF-8.
  virtual void Poznamka(std::string riadok) = 0;
};

// A reader of one kind of export. Its calls change nothing of it, and the
// run asks them from several threads at once: two files scanned together, a
// file read twice together (its items' fingerprints beside its statements).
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
  // Polozky, with the balances that the file states and its lines for the
  // run log, all from the same reading, in the order of the run's
  // processing: what the run asks. A reader whose files state no balance
  // and that has no lines hands on the items alone. Fails as Polozky; the
  // run then drops whatever was handed on.
  virtual Vysledok<void> Citaj(const Riadky& riadky, char znacka, PrijemcaExportu& prijemca) const {
    return Polozky(riadky, znacka, [&](std::string_view den, const PolozkaVypisu& polozka) {
      prijemca.Polozka(den, polozka);
    });
  }
  // True when a reading holds the whole file once more (as a tree, or in
  // another code page), so that two readings at once would hold it twice:
  // the run then reads such files one at a time.
  virtual bool CitaCelySubor() const { return false; }
};

}  // namespace mirvano
