// The columns of a mapping as its editor shows them: one editor column per
// column of a sample export, each with the role the bookkeeper gave it, and
// the mapping those roles make together with the formats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/mapovanie.h"

namespace mirvano {

// What a column holds for the mapping.
enum class RolaStlpca {
  Ziadna,
  Datum,
  DatumZuctovania,
  Suma,
  Debet,
  Kredit,
  Smer,
  Mena,
  Protiucet,
  BankaProtiuctu,
  Vs,
  Ks,
  Ss,
  IdTransakcie,
  VlastnyUcet,
  Text,
  Poplatok,
  Zostatok
};

// Every role in the order the editor offers it, "no role" first.
const std::vector<RolaStlpca>& VsetkyRoly();
// The role as the editor names it: "—", "Dátum", "Suma", "VS", "ŠS",
// "ID transakcie", "Vlastný účet", "Text"…
std::string_view NazovRoly(RolaStlpca rola);

// One column of the editor: a column of the export with one role. A column
// of the export that has two roles (a description that gives the text and a
// variable symbol by a pattern) stands as two editor columns.
struct StlpecEditora {
  std::string Nazov;        // the column's header name, UTF-8; empty when none is known
  std::size_t Index = 0;    // 1-based column of the export
  bool PodlaCisla = false;  // the mapping names it by its number, not by its header name
  RolaStlpca Rola = RolaStlpca::Ziadna;
  std::string Vzor;  // the pattern that takes the value out of the cell; empty when none
  std::size_t PoradieTextu = 0;  // a text column's place in the joined text; 0 in table order
  bool MimoVzorky = false;       // the sample has no such column (it was named by the mapping)
  bool operator==(const StlpecEditora&) const = default;
};

// Lays the columns of `mapovanie` onto a sample: one editor column for each of
// the sample's `pocet` columns (at least as many as `hlavicka` names), named
// by `hlavicka`; each column of the mapping takes the editor column that its
// header name matches (as a run matches it: exact, then ASCII letters in any
// case) or its number. A column with a second role is repeated right after
// itself; a column named by a header name that the sample lacks is added at
// the end (with number 0), and one named by a number beyond the sample's
// columns is added up to that number, so that no role is lost.
std::vector<StlpecEditora> RozlozStlpce(const Mapovanie& mapovanie,
                                        const std::vector<std::string>& hlavicka,
                                        std::size_t pocet);
// Lays editor columns made for one reading of a sample onto another reading
// (after a change of the separator, the encoding or the header): by header
// name where the new header has it, otherwise by number.
std::vector<StlpecEditora> RozlozStlpce(const std::vector<StlpecEditora>& stlpce,
                                        const std::vector<std::string>& hlavicka,
                                        std::size_t pocet);

// The mapping that `zaklad` (name, formats, fixed currency, output, the
// comment, the line of the own account, the balances on lines of their own,
// the finding of the header and the rules that leave rows out, which the
// editor keeps without showing them; its own columns are ignored)
// makes with the roles of `stlpce`; a "Smer" column
// tells a debit by one of `debet` and a credit by one of `kredit`. A column
// is named by its header name when the export has a header and no other
// column bears that name, otherwise by its number. Fails with what is
// missing or wrong, for the bookkeeper: a role that needs a column, a role
// given to two columns, a column of the own account where `zaklad` reads it
// from a line, or a key of the mapping file that would be refused.
Vysledok<Mapovanie> MapovanieZRol(const Mapovanie& zaklad, const std::vector<StlpecEditora>& stlpce,
                                  const std::vector<std::string>& debet,
                                  const std::vector<std::string>& kredit);

// Roles proposed for the columns of a sample by their header names, in the
// words that Slovak, Czech and English exports use (Dátum/Datum/Date,
// Suma/Částka/Amount, Mena/Měna/Currency, VS, Protiúčet, Poplatok/Poplatek/
// Fee, Popis…), compared without diacritics, case, blanks and signs. Answers
// one role per header cell (RolaStlpca::Ziadna where none fits); a role that
// one column may have goes to the first column that names it, a debit and a
// credit column only as a pair and never beside an amount, text to every
// column that names it, fees to at most kNajviacPoplatkov columns.
std::vector<RolaStlpca> NavrhniRoly(const std::vector<std::string>& hlavicka);

// An export's rows as `mapovanie`'s reading settings (encoding, separator,
// quote, skipped lines, header, the header found by the mapping's columns)
// split them, whatever its columns: the header's cells and every row's
// cells, UTF-8. `Subor` holds why the export cannot be read (a quote never
// closed, no header).
RozborMapovania RozdelVzorku(const Mapovanie& mapovanie, std::string obsah);

}  // namespace mirvano
