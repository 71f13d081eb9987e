// A conversion defined by data: a mapping file (JSON) tells how a bank's or a
// payment gateway's CSV export is read (its encoding, separators, number and
// date formats, and which column holds what), and which statement it becomes.
// The reader of a mapping plugs into the run like the built-in readers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/citac.h"
#include "conversion/vypis.h"

namespace mirvano {

// A mapping's pattern (a regular expression, ECMAScript) made ready for
// matching. Fails with the engine's reason when the text is no pattern.
// Every pattern of a mapping is compiled here.
Vysledok<std::shared_ptr<const std::regex>> PrelozVzor(const std::string& text);

// What `vzor` takes out of `text`: its first group, or else the whole match,
// trimmed; nullopt when it does not match. Fails when the pattern cannot be
// applied to this text (the engine gives up on it).
Vysledok<std::optional<std::string>> VyberVzorom(const std::regex& vzor, const std::string& text);

// Where a value of a row stands: a column by its header name or its 1-based
// index, and optionally a symbol taken out of its text by a pattern.
struct StlpecMapovania {
  std::string Nazov;      // header name, UTF-8; empty when the column is named by index
  std::size_t Index = 0;  // 1-based; 0 when the column is named by its header
  std::string VzorText;   // the pattern as written; empty when none
  std::shared_ptr<const std::regex> Vzor;  // its first group, or the whole match, is the value
  // The column as messages name it: „Suma“ or stĺpec 3.
  std::string Popis() const;
  // Equal when they name the same column with the same pattern text.
  bool operator==(const StlpecMapovania& iny) const {
    return Nazov == iny.Nazov && Index == iny.Index && VzorText == iny.VzorText;
  }
};

// The column that tells money out from money in, and its words for each.
struct SmerMapovania {
  StlpecMapovania Stlpec;
  std::vector<std::string> Debet, Kredit;  // compared trimmed, ASCII letters in any case
  bool operator==(const SmerMapovania&) const = default;
};

// Where an export states its own account on a line above its rows: a line of
// those that precede the header (or the first row when there is none), and
// the pattern that takes the account out of it.
struct RiadokUctuMapovania {
  std::size_t Riadok = 0;  // 1-based line of the file, at most Mapovanie::PreskocRiadky
  std::string VzorText;    // the pattern as written
  std::shared_ptr<const std::regex> Vzor;  // its first group, or the whole match, is the account
  // Equal when they name the same line with the same pattern text.
  bool operator==(const RiadokUctuMapovania& iny) const {
    return Riadok == iny.Riadok && VzorText == iny.VzorText;
  }
};

enum class KodovanieMapovania { Utf8, Windows1250 };
enum class VystupMapovania { Abo, Clr };

struct Mapovanie {
  std::string Nazov;     // shown in the conversion list, UTF-8
  std::string Komentar;  // the "comment" key's value as JSON text, kept as written; empty when none
  std::string Pripona;   // ".csv": the files it lists, in any case
  KodovanieMapovania Kodovanie = KodovanieMapovania::Utf8;
  char Oddelovac = ';';
  char Uvodzovka = '"';           // '\0': the export quotes nothing
  std::size_t PreskocRiadky = 0;  // lines before the header (or the first row)
  bool Hlavicka = true;           // the first line after those names the columns
  char DesatinnaCiarka = ',';
  std::string Tisicky;                             // separator of thousands, empty when none
  std::vector<std::string> FormatyDatumu;          // "dd.mm.yyyy", "yyyy-mm-dd", "d. m. yyyy"…
  StlpecMapovania Datum;                           // processing date
  std::optional<StlpecMapovania> DatumZuctovania;  // settlement date; the processing date when none
  // The amount: signed in Suma; unsigned in Debet and Kredit; or Suma with Smer.
  std::optional<StlpecMapovania> Suma, Debet, Kredit;
  std::optional<SmerMapovania> Smer;
  std::optional<StlpecMapovania> Mena;  // the currency column, or
  std::string PevnaMena;                // a currency code for every item
  std::optional<StlpecMapovania> Protiucet, BankaProtiuctu, Vs, Ks, Ss;
  std::optional<StlpecMapovania> IdTransakcie;  // the export's own identifier of a transaction
  // The own account that the export states: in a column of every row, or
  // on a line above the rows; at most one of the two.
  std::optional<StlpecMapovania> VlastnyUcet;
  std::optional<RiadokUctuMapovania> RiadokVlastnehoUctu;
  std::vector<StlpecMapovania> Text;  // joined by a blank each
  VystupMapovania Vystup = VystupMapovania::Abo;
  std::string KodBanky;  // for .clr: the own bank code
  // True when the mapping reads the own account that an export states, so
  // that a run takes only the exports of its own account.
  bool UvadzaVlastnyUcet() const { return VlastnyUcet || RiadokVlastnehoUctu; }
  bool operator==(const Mapovanie&) const = default;
};

// Reads a mapping file's text. Fails with the first key that is missing or
// wrong, named by its path ("columns.amount"), in Slovak.
Vysledok<Mapovanie> NacitajMapovanie(std::string_view json);

// The mapping as a mapping file's text: JSON indented by two blanks, the keys
// in the documented order, UTF-8. A column is written as its header name, its
// number, or {"column": …, "pattern": …}; one date format and one text column
// as a value, more as a list. NacitajMapovanie gives back an equal mapping for
// every mapping that it could have read. Never fails; a text that is not UTF-8
// has its bad bytes replaced.
std::string ZapisMapovanie(const Mapovanie& mapovanie);

// A counter-account as the statement fields take it.
struct Protiucet {
  std::string Prefix, Cislo, KodBanky;
};
// True for a currency code of three capital letters ("EUR").
bool JeKodMeny(std::string_view text);
// True for an own bank code of four digits ("1100"), as the .clr writer
// takes it.
bool JeKodBanky(std::string_view text);

// Reads an IBAN (Slovak and Czech ones give prefix, number and bank code;
// another country's valid IBAN gives no account, as the statement fields
// cannot hold it) or [prefix-]number[/bank code]. Blanks are ignored; the
// empty text is no account. Fails for an IBAN whose check digits are wrong
// and for any other text.
Vysledok<Protiucet> CitajProtiucet(std::string_view text);

// True when the two texts name the same account: read as CitajProtiucet
// reads them, the same number and prefix (leading zeros aside) and, when
// both give one, the same bank code; texts that are no account are compared
// as trimmed text.
bool TenIstyUcet(std::string_view a, std::string_view b);

// Reads a date in one of `formaty` ("dd" and "mm" two digits, "d" and "m" one
// or two, "yyyy" four, "yy" two of this century, a blank one or more blanks,
// anything else itself; a time after the date is allowed). Answers yyyymmdd,
// a date of the calendar, or fails.
Vysledok<std::string> CitajDatumMapovania(std::string_view text,
                                          const std::vector<std::string>& formaty);

// Reads an amount: an optional sign in front (or a minus behind), digits with
// the thousands separator anywhere among them, and at most two decimals after
// `desatinna`. Answers hundredths, or fails.
Vysledok<std::int64_t> CitajSumuMapovania(std::string_view text, char desatinna,
                                          std::string_view tisicky);

// One data row of an export as a mapping reads it.
struct RiadokMapovania {
  std::size_t Riadok = 0;                     // 1-based line where the row begins
  std::vector<std::string> Polia;             // its cells, UTF-8
  Vysledok<PolozkaVypisu> Polozka = Chyba{};  // the item, or why the row does not parse
};

// An export read by a mapping, row by row.
struct RozborMapovania {
  Kontrola Subor;                     // the file as a whole: its header, its quotes
  std::vector<std::string> Hlavicka;  // the header's cells, UTF-8; empty without a header
  std::vector<RiadokMapovania> Riadky;
  // The own account that the export states, as it writes it (trimmed, UTF-8):
  // from its line, or from the first row that states one; empty when the
  // mapping reads none or no row states one.
  std::string VlastnyUcet;
  // The validity test: the file's own fault, or the first row that does not
  // parse, or that it has no row.
  Kontrola Test() const;
};

// Reads an export's bytes by a mapping: every row, each with its item or the
// reason it does not parse. Where the mapping reads the own account, a row
// that states none, or another than the rows before it, does not parse; a
// line of the account that is missing or does not match is the file's fault.
// An export in another encoding than the mapping's (the UTF-8 byte-order
// mark under windows-1250, bytes that are not UTF-8 under utf-8) is the
// file's fault, and no row of it is read.
RozborMapovania RozoberExport(const Mapovanie& mapovanie, const Riadky& riadky);

// What the mapping makes of a sample export: its rows, and the statement text
// the mapping's writer builds from the rows that parse, in the order a run
// processes them, as one statement numbered `cisloVypisu`.
struct NahladMapovania {
  RozborMapovania Rozbor;
  std::string Vypis;  // empty when no row parses
};
NahladMapovania Nahlad(const Mapovanie& mapovanie, std::string obsah, const std::string& cisloUctu,
                       int cisloVypisu = 1);

// One item as the preview lists it, UTF-8: "31.01.2024  -12,50 EUR  protiúčet
// 19-123457/0900  VS 77  ID 4711  text Nájom", the parts that are empty left out.
std::string PopisPolozky(const PolozkaVypisu& polozka);
// The preview as lines, UTF-8: each row with its item or "CHYBA" and the
// reason, a count of the rows, the own account that the export states
// ("Vlastný účet: …", when the mapping reads one and the export states it),
// then the statement text.
std::vector<std::string> RiadkyNahladu(const Mapovanie& mapovanie, const NahladMapovania& nahlad);

// The writer a mapping names, for the own account `cisloUctu`.
std::unique_ptr<Zapisovac> ZapisovacMapovania(const Mapovanie& mapovanie,
                                              const std::string& cisloUctu);

// The reader of exports by one mapping.
class CitacMapovania final : public Citac {
 public:
  explicit CitacMapovania(std::shared_ptr<const Mapovanie> mapovanie);

  Kontrola Skontroluj(const Riadky& riadky) const override;
  // The own account that the export states (RozborMapovania::VlastnyUcet),
  // and the key from the first and the last row's dates: a later first row marks
  // a file newest first (">"), a later last row one oldest first ("<"),
  // equal dates file order (" ").
  Prehliadka Prezri(const Riadky& riadky) const override;
  // Items oldest first: a file marked ">" is read from its last row up. The
  // day text is the processing date.
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;

 private:
  std::shared_ptr<const Mapovanie> mapovanie_;
};

}  // namespace mirvano
