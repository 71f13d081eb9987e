// What the readers of the banks' standard statements (ISO 20022 camt.053,
// SWIFT MT940) share: a file read into its statements, each of one own
// account with the balances it states and its booked items; the symbols of
// Slovak and Czech payments in the "/VS…/SS…/KS…" notation; amounts in
// hundredths; and how such a file is handed on to the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vysledok.h"
#include "conversion/citac.h"
#include "conversion/vypis.h"

namespace mirvano {

// A balance as a statement states it.
struct ZostatokBanky {
  std::string Mena;       // currency code
  std::int64_t Suma = 0;  // hundredths; negative for a debit balance
  std::string Kde;        // where the file states it, for the log ("výpis 7, OPBD"), UTF-8
};

// One statement of the file (or one page of a statement over several): an
// own account, the opening balance before its items, the closing one after
// them.
struct VypisBanky {
  // The own account as the file states it, in a form that TenIstyUcet reads:
  // an IBAN, or [prefix-]number[/bank code].
  std::string Ucet;
  std::optional<ZostatokBanky> Pociatocny, Konecny;
  // Its booked items, in the file's order; VlastnyUcet is left empty (the
  // file's own accounts decide it, OdovzdajExport).
  std::vector<PolozkaVypisu> Polozky;
};

// A file read whole: its statements in the file's order, and the lines
// that the run log gives it (entries left out and why).
struct ExportBanky {
  std::vector<VypisBanky> Vypisy;
  std::vector<std::string> Poznamky;
};

// The scan's answer for a file that reads: every own account in the order
// of its first statement, and the ordering key, the latest processing date
// of its items in file order (' '); a file without a booked item cannot be
// ordered (the reason adds its notes: what was left out).
Prehliadka PrehliadkaExportu(const ExportBanky& e);

// Hands the file on to the run: each statement's opening balance, its items
// (day text: the processing date), its closing balance, then the notes. An
// item and a balance name their own account only when the file holds more
// than one.
void OdovzdajExport(const ExportBanky& e, PrijemcaExportu& prijemca);

// The same items, without balances and notes.
void OdovzdajPolozky(const ExportBanky& e, const PrijemcaPoloziek& prijemca);

// The symbols of a payment in the notation that Slovak and Czech banks
// write into remittance texts and references: "/VS1234567890/SS123/KS0308",
// each symbol running from its mark to the next "/", blank or the end.
struct Symboly {
  std::string Variabilny, Specificky, Konstantny;
  // Marks whose value was no symbol (not digits, or more of them than the
  // statement's field holds: 10, and 4 for KS): not taken.
  std::size_t Neplatne = 0;
};
// Reads the notation out of `text` into `symboly`: a symbol that is already
// there stays (the first text to give one wins). Changes nothing else.
void CitajSymboly(std::string_view text, Symboly& symboly);
// The text without the notation's marks and their values ("/VS2024001/SS/KS0308
// Faktúra 15" gives "Faktúra 15"), blanks each once: the symbols have fields
// of their own in the statement, the item's 20 bytes of text are for the rest.
std::string BezSymbolov(std::string_view text);
// Lines of one text joined by a blank each, but without one where a line
// ends in the middle of the notation: a bank wraps a text at a fixed width
// (`sirka` bytes a line), symbols and all. So where a line that ends in a
// mark and digits is of that width, or the next goes on with digits up to
// the next mark or its end ("Platba /VS20" and "24017/KS0308" give
// "Platba /VS2024017/KS0308"); never where a text only goes on with a
// number ("Platba /VS2024017" and "15 ks tonera").
std::string SpojRiadky(const std::vector<std::string>& riadky, std::size_t sirka);
// Puts the symbols into the item's fields.
void PouziSymboly(const Symboly& symboly, PolozkaVypisu& polozka);

// An amount written as digits with at most one decimal separator
// `oddelovac` and up to five decimals, no sign and no grouping ("1250.5",
// "1250,00", "0,"), as the digits of its hundredths without leading zeros
// ("125050"). Fails, with the reason, for anything else, for a third or
// later decimal that is not 0, and for an amount beyond 15 digits of whole
// units.
Vysledok<std::string> SumaVStotinach(std::string_view text, char oddelovac);
// The value of SumaVStotinach's digits.
std::int64_t HodnotaStotin(std::string_view stotiny);

// True for a day of the calendar (29 February in a leap year only).
bool JeDenKalendara(int rok, int mesiac, int den);

// UTF-8 text as a statement's item text: Windows-1250, its first 20 bytes,
// blanks at both ends removed.
std::string TextPolozky(std::string_view utf8);

// "Vynechané položky, ktoré nie sú zaúčtované: 3 (PDNG: 2, INFO: 1)": the
// note of entries left out by their status, each status with its count in
// the order of its first entry; empty when none was.
std::string PoznamkaVynechanych(const std::vector<std::pair<std::string, std::size_t>>& stavy);
// Counts one more entry of `stav` in such a list.
void PripocitajStav(std::vector<std::pair<std::string, std::size_t>>& stavy, std::string_view stav);

// Adds to `poznamky` the notes of what a reader could not take: items
// without a counter-account (`bezProtiuctu`, the account not domestic with a
// bank code) and symbols that are no number (`neplatneSymboly`); nothing
// for a count of 0.
void PridajPoznamkyCitania(std::size_t bezProtiuctu, std::size_t neplatneSymboly,
                           std::vector<std::string>& poznamky);

}  // namespace mirvano
