// TrustPay account statements: semicolon-separated records (*.csv) in UTF-8,
// one record per line unless a quoted text holds a line break.
#pragma once

#include <string>
#include <string_view>

#include "conversion/citac.h"
#include "conversion/citanie.h"

namespace mirvano {

// The element of a record at which the record check stopped.
enum class ChybaZaznamuTrustPay {
  Ziadna,                  // a complete record
  PrazdnyRiadok,           // nothing but blanks
  Datum,                   // not dd. mm. yyyy
  ProtiucetBezUvodzoviek,  // the date is not followed by ;"
  ZaProtiuctom,            // the counter-account text is not followed by a semicolon
  Znamienko,               // the amount has no + or -
  Suma,                    // the amount is not units, a comma and two digits
  Mena,                    // the currency code is not three characters
  DruhaSuma,
  DruhaMena,
  PopisBezUvodzoviek,  // the second currency code is not followed by ;"
  ZaPopisom,           // the payment text is not followed by ;"
  ZaTretimTextom,      // the last quoted text is not followed by a semicolon
  ZaverecneCislo,      // the closing number is not a whole number
  TextZaCislom,        // something follows the closing number
  NeuzavretyText,      // a quoted text is opened and not closed
};

// What the record check found in one record. The views point into the
// checked text and are filled as far as the check got.
struct RozborZaznamuTrustPay {
  StavZaznamu Stav = StavZaznamu::Ziadny;
  ChybaZaznamuTrustPay Chyba = ChybaZaznamuTrustPay::Ziadna;
  // With Pokracuje: 0-based offset of the double quote that opened the unclosed text.
  std::size_t OtvorenyText = 0;
  std::string_view Datum;      // dd. mm. yyyy, after a leading byte-order mark
  std::string_view Protiucet;  // the counter-account text
  std::string_view Znamienko;  // "+" or "-"
  std::string_view Suma;       // units of the amount, as written
  std::string_view Stotiny;    // the two characters after the amount's comma
  std::string_view Mena;       // currency code
  std::string_view Popis;      // payment text
};

// The record check, with the element that decided it. `zaznam` is one line,
// or several lines joined by one blank each.
RozborZaznamuTrustPay RozoberZaznamTrustPay(std::string_view zaznam);

// The record check: a complete record, no record, or a record that goes on
// in the next line because a quoted text is opened and not closed.
StavZaznamu KontrolaRiadkuTrustPay(std::string_view riadok);

// The reason a bookkeeper reads for a record that stopped at `chyba`.
// NeuzavretyText is told with its line by the validity test itself.
std::string_view DovodZaznamuTrustPay(ChybaZaznamuTrustPay chyba);

// The counterparty account parts of an item.
struct ProtiucetTrustPay {
  std::string PrefixProtiuctu;
  std::string CisloProtiuctu;
  std::string KodBankyProtiuctu;
};

// The symbols and the text of an item.
struct SymbolyTrustPay {
  std::string KonstantnySymbol;
  std::string VariabilnySymbol;
  std::string SpecifickySymbol;
  std::string TextPolozky;
};

class CitacTrustPay final : public Citac {
 public:
  Kontrola Skontroluj(const Riadky& riadky) const override;
  Prehliadka Prezri(const Riadky& riadky) const override;
  // File order, whatever the marker.
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;

  // Splits the counter-account text into prefix, number and bank code.
  static ProtiucetTrustPay Protiucet(std::string_view text);
  // Takes the "KS:", "VS:" and "SS:" markers with their values out of the
  // payment text; what is left, cut to 20 bytes, is the item's text.
  static SymbolyTrustPay Symboly(std::string_view popis);
  // The item of one complete record.
  static PolozkaVypisu Polozka(std::string_view zaznam);
};

}  // namespace mirvano
