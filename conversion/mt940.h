// Bank statements in SWIFT MT940: one statement, or one page of a statement
// over several, per message (:20: to :62F: or :62M:), each of the own
// account in :25:, with its opening (:60F:/:60M:) and closing balance
// (:62F:/:62M:) and an item per :61: with the :86: that follows it.
#pragma once

#include <string>
#include <string_view>

#include "common/vysledok.h"
#include "conversion/citac.h"

namespace mirvano {

// The code pages that MT940 files come in; MT940 declares none.
enum class KodovanieMt940 { Ascii, Utf8, Windows1250, Iso8859_2, Cp852 };

// The text of an MT940 file as UTF-8, and the code page it was in. The
// code page is told by the bytes: plain ASCII; UTF-8 when they are UTF-8
// (with or without its byte-order mark); else the one of Windows-1250,
// ISO-8859-2 and CP852 that reads the bytes above 127 best: as letters of
// the Slovak and Czech alphabets rather than other letters, as letters
// rather than other characters, and never as a control character. Refused,
// with the line and the byte's readings, when two code pages read the bytes
// as well and some byte differently (a file whose only such byte is 0xBE,
// "ľ" in Windows-1250 and "ž" in ISO-8859-2), and when none reads them.
struct TextMt940 {
  KodovanieMt940 Kodovanie = KodovanieMt940::Ascii;
  std::string Utf8;
};
Vysledok<TextMt940> DekodujMt940(std::string_view bajty, std::size_t& riadok);

// The name of a code page as the log and the README name it ("Windows-1250").
std::string_view NazovKodovania(KodovanieMt940 kodovanie);

class CitacMt940 final : public Citac {
 public:
  // A file that reads as MT940 statements; refused with the line and why
  // (among them a :61: without its :86:, a balance in another currency than
  // the statement's).
  Kontrola Skontroluj(const Riadky& riadky) const override;
  // Every account of :25:, in the order of its first statement; the key:
  // the latest booking date of an item, in file order (' ').
  Prehliadka Prezri(const Riadky& riadky) const override;
  // The items in the file's order, the booking date as the day text.
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;
  // The same, with each message's :60F:/:60M: balance before its items and
  // its :62F:/:62M: after them, and a line naming the code page of a file
  // that is not ASCII.
  Vysledok<void> Citaj(const Riadky& riadky, char znacka, PrijemcaExportu& prijemca) const override;
  // The file is read as UTF-8, converted whole.
  bool CitaCelySubor() const override { return true; }
};

}  // namespace mirvano
