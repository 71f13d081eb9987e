// A conversion defined by data: a mapping file (JSON) tells how a bank's or a
// payment gateway's CSV export is read (its encoding, separators, number and
// date formats, and which column holds what), and which statement it becomes.
// The reader of a mapping plugs into the run like the built-in readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/citac.h"
#include "conversion/vypis.h"

namespace mirvano {

// A mapping's pattern compiled by the pattern engine (RE2). Matching takes
// time linear in the text and at most kPamatVzoru of memory, whatever the
// pattern, and never recurses. Defined where it is compiled, so that the
// users of this header need not see the engine.
class PrelozenyVzor;

// The memory that the engine may take for one pattern: its program and the
// cache of states it builds while matching. A pattern that needs more is
// refused when it is compiled.
inline constexpr std::int64_t kPamatVzoru = 1 << 20;

// A mapping's pattern (a regular expression in RE2's syntax: no
// back-references, no lookahead or lookbehind) made ready for matching.
// Fails, in Slovak words around the engine's own reason, when the engine does
// not accept the text or the pattern needs more than kPamatVzoru. Every
// pattern of a mapping is compiled here.
Vysledok<std::shared_ptr<const PrelozenyVzor>> PrelozVzor(const std::string& text);

// What `vzor` takes out of `text`: its first group where it has one that
// takes part in the match, or else the whole match, trimmed; nullopt when it
// does not match. Fails when `text` is not UTF-8, as the pattern matches
// characters, not bytes.
Vysledok<std::optional<std::string>> VyberVzorom(const PrelozenyVzor& vzor, std::string_view text);

// Where a value of a row stands: a column by its header name or its 1-based
// index, and optionally a symbol taken out of its text by a pattern.
struct StlpecMapovania {
  std::string Nazov;      // header name, UTF-8; empty when the column is named by index
  std::size_t Index = 0;  // 1-based; 0 when the column is named by its header
  std::string VzorText;   // the pattern as written; empty when none
  std::shared_ptr<const PrelozenyVzor> Vzor;  // its first group, or the whole match, is the value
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

// A value that an export states on a line of its own rather than in its
// rows (its own account, a balance): on line `Riadok`, taken out by the
// pattern; or on the line whose first cell is the key `Kluc`, its value the
// rest of that cell after the key or else the next cell that is not empty,
// taken out by the pattern when there is one. The lines searched are those
// above the header (or the first row), for a closing balance also those of
// the summary below the rows.
struct UdajExportu {
  std::size_t Riadok = 0;  // 1-based line of the file; 0 when found by its key
  // Compared trimmed, ASCII letters in any case, a colon after it aside;
  // empty when found by its line.
  std::string Kluc;
  std::string VzorText;  // the pattern as written; empty when none (only with a key)
  std::shared_ptr<const PrelozenyVzor> Vzor;  // its first group, or the whole match, is the value
  // "riadok 3" or „openingBalance“, as messages name it.
  std::string Popis() const;
  // Equal when they name the same line or key with the same pattern text.
  bool operator==(const UdajExportu& iny) const {
    return Riadok == iny.Riadok && Kluc == iny.Kluc && VzorText == iny.VzorText;
  }
};

// A rule that leaves a row out of the statement: one that is no booking (a
// card payment still pending, a declined one). The row is left out when the
// column's trimmed value is one of `Hodnoty` (ASCII letters in any case), or
// when `Vzor` matches it: a rule has one of the two.
struct VynechanieMapovania {
  StlpecMapovania Stlpec;            // by header name or index, never with a pattern
  std::vector<std::string> Hodnoty;  // empty when the rule has a pattern
  std::string VzorText;              // the pattern as written; empty when the rule has values
  decltype(StlpecMapovania::Vzor) Vzor;
  // The rule as the log names it with the value it found: stĺpec „Stav“ je „PENDING“.
  std::string Popis(std::string_view hodnota) const;
  // Equal when they name the same column with the same values or pattern text.
  bool operator==(const VynechanieMapovania& iny) const {
    return Stlpec == iny.Stlpec && Hodnoty == iny.Hodnoty && VzorText == iny.VzorText;
  }
};

// Where an export's rows end: the first line after the header (or from the
// first row, without one) whose text, UTF-8, the pattern matches. That line
// and every line after it are the export's summary (a closing balance, the
// totals), left out of the statement.
struct KoniecZaznamovMapovania {
  std::string VzorText;  // the pattern as written
  decltype(StlpecMapovania::Vzor) Vzor;
  // Equal when they have the same pattern text.
  bool operator==(const KoniecZaznamovMapovania& iny) const { return VzorText == iny.VzorText; }
};

enum class KodovanieMapovania { Utf8, Windows1250 };
enum class VystupMapovania { Abo, Clr };

struct Mapovanie {
  std::string Nazov;     // shown in the conversion list, UTF-8
  std::string Komentar;  // the "comment" key's value as JSON text, kept as written; empty when none
  // The sample export the editor last showed it on (a path, UTF-8), so that
  // editing it again opens that sample; a run never reads it. Empty when none.
  std::string Vzorka;
  std::string Pripona;  // ".csv": the files it lists, in any case
  KodovanieMapovania Kodovanie = KodovanieMapovania::Utf8;
  char Oddelovac = ';';
  char Uvodzovka = '"';           // '\0': the export quotes nothing
  std::size_t PreskocRiadky = 0;  // lines before the header (or the first row)
  bool Hlavicka = true;           // the first line after those names the columns
  // The header is the first line after those that holds every column the
  // mapping names by its header: a block of changing length above it needs
  // no count.
  bool HladatHlavicku = false;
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
  std::optional<UdajExportu> RiadokVlastnehoUctu;
  // The balances that the export states: the opening and the closing one on
  // lines of their own, and the balance after each row in a column. A run
  // checks that the items lead from one to the next, and the statements
  // carry them.
  std::optional<UdajExportu> PociatocnyZostatok, KonecnyZostatok;
  std::optional<StlpecMapovania> Zostatok;
  std::vector<StlpecMapovania> Text;  // joined by a blank each
  // Fee columns beside the amount, at most kNajviacPoplatkov. A fee that is
  // not zero is money out, whatever its sign: an item of its own (a debit
  // with the row's dates, symbols and id, no counter-account, the text
  // TextPoplatku), or, with PoplatokDoSumy, taken off the row's amount.
  std::vector<StlpecMapovania> Poplatky;
  bool PoplatokDoSumy = false;
  std::string TextPoplatku = "Poplatok";  // UTF-8
  // Rows that are no bookings, left out by rule; and where the rows end.
  std::vector<VynechanieMapovania> Vynechat;
  std::optional<KoniecZaznamovMapovania> KoniecZaznamov;
  VystupMapovania Vystup = VystupMapovania::Abo;
  std::string KodBanky;  // for .clr: the own bank code
  // True when the mapping reads the own account that an export states, so
  // that a run takes only the exports of its own account.
  bool UvadzaVlastnyUcet() const { return VlastnyUcet || RiadokVlastnehoUctu; }
  bool operator==(const Mapovanie&) const = default;
};

// The most fee columns that one mapping names.
inline constexpr std::size_t kNajviacPoplatkov = 3;

// The bounds of a mapping file's text, checked before it is parsed: its size
// in bytes, and how deep objects and lists may nest in it (the whole file is
// one level, "columns" a second). No real mapping comes near either.
inline constexpr std::size_t kNajvacsieMapovanie = 1 << 20;
inline constexpr std::size_t kNajhlbsieMapovanie = 32;
// The most columns that "columns.text" may list, each with a pattern of its
// own at most, so that the patterns of one mapping are few.
inline constexpr std::size_t kNajviacTextov = 16;

// Every key that a mapping file may hold at its top and in its "columns"
// ("columns.date"), as the file writes them.
std::vector<std::string> KluceMapovania();

// Reads a mapping file's text. Fails, before parsing, for a text larger than
// kNajvacsieMapovanie or nested deeper than kNajhlbsieMapovanie; then with the
// first key that is missing or wrong, named by its path ("columns.amount"),
// in Slovak.
Vysledok<Mapovanie> NacitajMapovanie(std::string_view json);

// The mapping as a mapping file's text: JSON indented by two blanks, the keys
// in the documented order, UTF-8. A column is written as its header name, its
// number, or {"column": …, "pattern": …}; one date format and one text column
// as a value, more as a list. NacitajMapovanie gives back an equal mapping for
// every mapping that it could have read, as long as the indented text stays
// within kNajvacsieMapovanie. Never fails; a text that is not UTF-8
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

// Reads the counter-account of an item from its cell `ucet` and the cell
// `kodBanky` of the bank code column (empty when there is none): a Slovak or
// Czech IBAN, [prefix-]number/bank code, or [prefix-]number with a bank code
// of up to four digits in `kodBanky` (which is read only then). Both empty
// give no account; an empty `ucet` with a bank code gives that code alone.
// Fails, with why, for anything else that a domestic account with its bank
// code is not: a masked card number, a foreign account or IBAN, a number
// without a bank code, an IBAN whose check digits are wrong, other text. The
// item then has no counter-account.
Vysledok<Protiucet> CitajProtiucetPolozky(std::string_view ucet, std::string_view kodBanky);

// True when the two texts name the same account: read as CitajProtiucet
// reads them, the same number and prefix (leading zeros aside) and, when
// both give one, the same bank code; texts that are no account are compared
// as trimmed text.
bool TenIstyUcet(std::string_view a, std::string_view b);

// Reads a date in one of `formaty` ("dd" and "mm" two digits, "d" and "m" one
// or two, "mmm" or "mmmm" the month's name, "yyyy" four, "yy" two of this
// century, a blank one or more blanks, anything else itself; a time after the
// date is allowed, with its zone, and the date is the one written). A month's
// name is English, Czech or Slovak, full (in Czech and Slovak also as "of the
// month": "března", "marca") or short ("Mar", "bře", "čvc"), with or without
// its diacritics, in any case, and may end in a dot. Answers yyyymmdd, a date
// of the calendar, or fails.
Vysledok<std::string> CitajDatumMapovania(std::string_view text,
                                          const std::vector<std::string>& formaty);

// Reads an amount: digits with the thousands separator anywhere among them
// and at most two decimals after `desatinna` (more only when they are zeros);
// a sign in front ("-", "+" or the Unicode minus), a minus behind, the number
// in parentheses, or "Cr" (credit) or "Dr" (debit) behind it, at most one of
// these; and a currency in front or behind: a code of three letters in any
// case or a sign (€, £, Kč, $). Blanks may stand between the parts. Answers
// hundredths, negative for a debit. Fails for any other text, and for a
// currency that is not `mena` when `mena` is given ("$" stands for any
// dollar).
Vysledok<std::int64_t> CitajSumuMapovania(std::string_view text, char desatinna,
                                          std::string_view tisicky, std::string_view mena = {});

// One data row of an export as a mapping reads it.
struct RiadokMapovania {
  std::size_t Riadok = 0;                     // 1-based line where the row begins
  std::vector<std::string> Polia;             // its cells, UTF-8
  Vysledok<PolozkaVypisu> Polozka = Chyba{};  // the item, or why the row does not parse
  // Why the counter-account cell, which is no domestic account, went into
  // the item's text (CitajProtiucetPolozky's reason); empty otherwise.
  std::string ProtiucetVTexte;
  // Why the mapping leaves the row out ("stĺpec „Stav“ je „PENDING“"), for
  // a row of RozborMapovania::Vynechane; empty for the others.
  std::string Vynechany;
  // The items of the row's fees booked on their own, in the order of the
  // fee columns; a run takes them right after the row's item.
  std::vector<PolozkaVypisu> Poplatky;
  // The balance after the row (its item and fees), where the mapping reads
  // one and the row states it.
  std::optional<std::int64_t> Zostatok;
};

// A balance that an export states on a line of its own.
struct ZostatokRozboru {
  std::int64_t Suma = 0;  // hundredths
  std::string Kde;        // "riadok 3"
};

// An export read by a mapping, row by row.
struct RozborMapovania {
  Kontrola Subor;                     // the file as a whole: its header, its quotes
  std::vector<std::string> Hlavicka;  // the header's cells, UTF-8; empty without a header
  std::vector<RiadokMapovania> Riadky;
  // The rows that the mapping leaves out, each with why; no item of theirs
  // is read.
  std::vector<RiadokMapovania> Vynechane;
  // The own account that the export states, as it writes it (trimmed, UTF-8):
  // from its line, or from the first row that states one; empty when the
  // mapping reads none or no row states one.
  std::string VlastnyUcet;
  // The opening and the closing balance that the export states on lines of
  // their own, and the currency they are in (that of every row); none when
  // the mapping reads none.
  std::optional<ZostatokRozboru> PociatocnyZostatok, KonecnyZostatok;
  std::string MenaZostatkov;
  // The validity test: the file's own fault, or the first row that does not
  // parse, or that it has no row (or that every row is left out).
  Kontrola Test() const;
  // The lines of the run log about the export, UTF-8: how many rows were
  // left out, and why; how many items have the text of their counter-account
  // cell in their text. None when there is neither.
  std::vector<std::string> Poznamky() const;
};

// The line (1-based) of the header that `mapovanie` finds by its columns
// (HladatHlavicku) in an export; none when no line names them all.
std::optional<std::size_t> RiadokHlavicky(const Mapovanie& mapovanie, const Riadky& riadky);

// The rows and the rows left out, in the order of their lines.
std::vector<const RiadokMapovania*> RiadkyVPoradi(const RozborMapovania& rozbor);

// Reads an export's bytes by a mapping: every row, each with its item or the
// reason it does not parse, or left out by the mapping's rules; the
// balances it states. A header that the mapping finds by its columns and
// does not find, a balance or own account line that is missing or does not
// read, and balances on lines of their own in an export of rows in several
// currencies are the file's fault. Where the
// mapping reads the own account, a row that states none, or another than the
// rows before it, does not parse; a line of the account that is missing or
// does not match is the file's fault. A line at or after the end of the rows
// that reads as an item, and no rule leaves out, does not parse: a summary
// holds no booking. An export in another encoding than the mapping's (the
// UTF-8 byte-order mark under windows-1250, bytes that are not UTF-8 under
// utf-8) is the file's fault, and no row of it is read.
RozborMapovania RozoberExport(const Mapovanie& mapovanie, const Riadky& riadky);

// What the mapping makes of a sample export: its rows, and the statement text
// the mapping's writer builds from the rows that parse, in the order a run
// processes them, as one statement numbered `cisloVypisu` with the opening
// balance that the export states.
struct NahladMapovania {
  RozborMapovania Rozbor;
  std::string Vypis;  // empty when no row parses
  // The first balance that the export states and its items before it do
  // not give, as a run would refuse it; empty when they agree (or none is
  // stated).
  std::string ZostatkyNesedia;
};
NahladMapovania Nahlad(const Mapovanie& mapovanie, std::string obsah, const std::string& cisloUctu,
                       int cisloVypisu = 1);

// One item as the preview lists it, UTF-8: "31.01.2024  -12,50 EUR  protiúčet
// 19-123457/0900  VS 77  ID 4711  text Nájom", the parts that are empty left out.
std::string PopisPolozky(const PolozkaVypisu& polozka);
// The preview as lines, UTF-8: each row with its item or "CHYBA" and the
// reason (or "VYNECHANÝ" and why it is left out), in the order of
// RiadkyVPoradi, a count of the rows, the own account that the export states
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
  // The own account that the export states (RozborMapovania::VlastnyUcet)
  // as the one of VlastneUcty, and the key from the first and the last row's dates: a later first
  // row marks a file newest first (">"), a later last row one oldest first ("<"), equal dates file
  // order (" ").
  Prehliadka Prezri(const Riadky& riadky) const override;
  // Items oldest first: a file marked ">" is read from its last row up. The
  // day text is the processing date. Citaj hands on the balances too: the
  // opening one before the items (where the export states only the balance
  // after its rows, the one before the first of them: that balance less the
  // row's items), the balance after each row that states one, the closing
  // one after the items.
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;
  // The same, then the lines of RozborMapovania::Poznamky of the same
  // reading.
  Vysledok<void> Citaj(const Riadky& riadky, char znacka, PrijemcaExportu& prijemca) const override;

 private:
  std::shared_ptr<const Mapovanie> mapovanie_;
};

}  // namespace mirvano
