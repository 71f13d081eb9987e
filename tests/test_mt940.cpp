// The MT940 reader: the code page told by the bytes, the samples' items and
// balances at their places (pages, reversals, the year's end, structured
// :86:, several accounts), and the files it refuses with their line and why.
#include <gtest/gtest.h>

#include "conversion/mt940.h"
#include "conversion/vypis_banky.h"
#include "conversion/windows1250.h"
#include "pomocnik.h"
#include "pomocnik_vypisov.h"

namespace mirvano {
namespace {

// Checks the MT940 code in two stages: DekodujMt940 turns raw bytes into UTF-8 text, and
// CitacMt940 turns a file into account numbers, items and balances. Reader tests split the text
// into Riadky, let Prezri judge it, then let Citaj deliver what it finds into a ZachytenyExport,
// whose Poradie keeps the order of delivery. Most tests walk a table of cases and attach the
// case's name or input to a failed check. A separate test covers SpojRiadky, which joins wrapped
// text lines.
TEST(Mt940, TellsTheCodePageByItsBytes) {
  struct Pripad {
    const char* nazov;
    // Raw bytes of the file, not necessarily UTF-8, so a failure message prints nazov instead.
    std::string bajty;
    KodovanieMt940 kodovanie;
    std::string utf8;
  };
  // The one text that the long rows below must decode to. Its letters sit at different bytes in
  // each code page: ž is 0x9E in Windows-1250, 0xBE in ISO-8859-2 and 0xA7 in CP852, while 0xBE in
  // Windows-1250 is ľ. A single byte therefore does not settle the code page.
  const std::string text = "Platba za služby, Šimek; Koľajová ľadnica";
  // Literals are broken after some escapes because \x takes in every hex digit that follows:
  // "\x9eby" would read the b as part of the number. Where the next character is no hex digit, as
  // in "\x8aimek", no break is needed.
  for (const Pripad& p : {
           Pripad{"ASCII", ":20:ABC\r\n", KodovanieMt940::Ascii, ":20:ABC\r\n"},
           Pripad{"UTF-8", text, KodovanieMt940::Utf8, text},
           Pripad{"UTF-8 with its mark", "\xEF\xBB\xBF" + text, KodovanieMt940::Utf8, text},
           Pripad{"Windows-1250",
                  "Platba za slu\x9e"
                  "by, \x8aimek; Ko\xbe"
                  "ajov\xe1 \xbe"
                  "adnica",
                  KodovanieMt940::Windows1250, text},
           Pripad{"ISO-8859-2",
                  "Platba za slu\xbe"
                  "by, \xa9imek; Ko\xb5"
                  "ajov\xe1 \xb5"
                  "adnica",
                  KodovanieMt940::Iso8859_2, text},
           Pripad{"CP852",
                  "Platba za slu\xa7"
                  "by, \xe6imek; Ko\x96"
                  "ajov\xa0 \x96"
                  "adnica",
                  KodovanieMt940::Cp852, text},
           Pripad{"CP852, a German name", "M\x81ller", KodovanieMt940::Cp852, "Müller"},
       }) {
    std::size_t riadok = 0;
    const Vysledok<TextMt940> t = DekodujMt940(p.bajty, riadok);
    // Stops the test on a refusal, since the checks below reach into the result through t->.
    ASSERT_TRUE(t.ok()) << p.nazov << ": " << t.dovod();
    EXPECT_EQ(t->Kodovanie, p.kodovanie) << p.nazov;
    EXPECT_EQ(t->Utf8, p.utf8) << p.nazov;
  }
  // Two code pages that read the bytes as letters alike well, but as
  // different letters: refused, with both readings and the line.
  struct Odmietnutie {
    const char* nazov;
    std::string bajty;
    // Counted from 1. In the first row 0xBE stands after one CR LF, so 2 is expected; "M\xfcller"
    // has no line end before its byte, so 1.
    std::size_t riadok;
    std::string dovod;
  };
  // The first row keeps only bytes that are letters in both code pages: 0xBE is ľ or ž, and 0xE1
  // is á in either. The longer text above also had 0x9E and 0x8A, which are letters in
  // Windows-1250 but control codes in ISO-8859-2, so it could be decided.
  for (const Odmietnutie& o : {
           Odmietnutie{"ľ or ž",
                       ":20:A\r\n:86:Ko\xbe"
                       "ajov\xe1\r\n",
                       2,
                       "kódovanie súboru sa nedá určiť: bajt 0xBE je v Windows-1250 „ľ“, v "
                       "ISO-8859-2 „ž“ (uložte súbor v kódovaní UTF-8)"},
           Odmietnutie{"ü or Ř", "M\xfcller", 1,
                       "kódovanie súboru sa nedá určiť: bajt 0xFC je v Windows-1250 „ü“, v CP852 "
                       "„Ř“ (uložte súbor v kódovaní UTF-8)"},
           Odmietnutie{"a byte-order mark on no UTF-8", "\xEF\xBB\xBF:20:\r\n\xE1", 2,
                       "súbor začína značkou kódovania UTF-8 (BOM), ale nie je v UTF-8"},
       }) {
    // Set to 0 afresh for each row, so a refusal that reports no line fails the check instead of
    // passing on the previous row's number.
    std::size_t riadok = 0;
    const Vysledok<TextMt940> t = DekodujMt940(o.bajty, riadok);
    EXPECT_FALSE(t.ok()) << o.nazov;
    EXPECT_EQ(t.dovod(), o.dovod) << o.nazov;
    EXPECT_EQ(riadok, o.riadok) << o.nazov;
  }
}

using test::Ocakavana;
using test::PorovnajPolozky;
using test::Vzorka;

// Reads with a new CitacMt940 on each call, so no reader state passes from one text to the next.
// The test:: qualifier names the shared helper that takes the reader as its first argument.
test::ZachytenyExport Precitaj(const std::string& obsah) {
  return test::Precitaj(CitacMt940(), obsah);
}

// A Slovak bank's statement in Windows-1250, over two pages in two SWIFT
// envelopes: an item booked in the new year with the value date of the
// old, reversals of a debit (RD, money in) and of a credit (RC, with the
// funds code, money out), the symbols of a free :86:.
TEST(Mt940, ReadsAStatementOverTwoPages) {
  const std::string obsah = Vzorka("mt940_sk.sta");
  const Riadky riadky(obsah);
  const Prehliadka p = CitacMt940().Prezri(riadky);
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  EXPECT_EQ(p.VlastneUcty, std::vector<std::string>{"SK9709000000000012345678"});
  // Kluc is a result of its own that can fail even when the file was accepted, so it is checked
  // before its date is read.
  ASSERT_TRUE(p.Kluc.ok()) << p.Kluc.dovod();
  EXPECT_EQ(p.Kluc->Datum, "20240104");

  const test::ZachytenyExport e = Precitaj(obsah);
  // Each row begins with the booking date, the value date, the amount in hundredths and whether
  // money goes out. The second item shows the order of the dates: booked on 2 January 2024, valued
  // on 31 December 2023. The reversed debit has false and the reversed credit true, so the flag
  // follows the movement of money.
  PorovnajPolozky(e.Polozky, {{"20231229", "20231229", "25000", false, "", "", "", "2024001", "",
                               "0308", "Faktúra 2024001 Jana", "231229-0001"},
                              {"20240102", "20231231", "8990", true, "", "", "", "7712345", "12",
                               "0558", "Slovak Telekom, a.s.", "240102-0002"},
                              {"20240102", "20240102", "8990", false, "", "", "", "7712345", "12",
                               "0558", "Storno platby 240102", "240102-0003"},
                              {"20240103", "20240103", "2500", true, "", "", "", "", "", "",
                               "Storno kreditu 23122", "240103-0004"},
                              {"20240104", "20240104", "150", true, "", "", "", "", "", "",
                               "Poplatok za vedenie", "240104-0005"}});
  // Z is a balance and P an item. Page one gives the opening balance, two items and :62M:; page
  // two gives :60M:, three items and :62F:.
  EXPECT_EQ(e.Poradie, "ZPPZZPPPZ");
  // The amounts tie the items to the balances: 152030 + 25000 - 8990 = 168040 closes page one and
  // opens page two, then 168040 + 8990 - 2500 - 150 = 174380. A wrong sign on a reversal would
  // break this sum.
  EXPECT_EQ(e.TextZostatkov(),
            "EUR 152030 (riadok 12 (:60F:)); EUR 168040 (riadok 19 (:62M:)); EUR 168040 (riadok "
            "25 (:60M:)); EUR 174380 (riadok 32 (:62F:))");
  EXPECT_EQ(e.Poznamky, std::vector<std::string>{"Kódovanie súboru: Windows-1250"});
}

// Czech statements of two accounts in ISO-8859-2 with a structured :86:
// (a symbol split between two subfields, the counter-account in ?30 and
// ?31), lines before the first :20:, a debit opening balance.
TEST(Mt940, ReadsStructuredInformationAndSeveralAccounts) {
  const std::string obsah = Vzorka("mt940_cz.sta");
  const Riadky riadky(obsah);
  const Prehliadka p = CitacMt940().Prezri(riadky);
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  const std::string kb = "1234567899/0800", fio = "CZ9320100000002000145399";
  // The extra parentheses keep the comma inside the braces from being taken by the macro as one
  // between its arguments.
  EXPECT_EQ(p.VlastneUcty, (std::vector<std::string>{kb, fio}));

  const test::ZachytenyExport e = Precitaj(obsah);
  PorovnajPolozky(e.Polozky, {{"20240415", "20240415", "349000", true, "", "2000145399", "2010",
                               "20240415", "", "0008", "Toner a papír", "KB2404150001", kb, "CZK"},
                              {"20240415", "20240415", "1200000", false, "19", "0123456789", "0100",
                               "2024099", "", "", "Záloha na služby", "KB2404150002", kb, "CZK"},
                              {"20240415", "20240415", "60000", false, "", "", "", "", "", "",
                               "Invoice 15/2024", "FIO2404150003", fio}});
  EXPECT_EQ(e.Poradie, "ZPPZZPZ");
  // A debit balance is negative. The sums hold for each account alone: 2500000 - 349000 + 1200000
  // = 3351000, and -10000 + 60000 = 50000.
  EXPECT_EQ(e.TextZostatkov(),
            kb + " CZK 2500000 (riadok 11 (:60F:)); " + kb + " CZK 3351000 (riadok 18 (:62F:)); " +
                fio + " EUR -10000 (riadok 23 (:60F:)); " + fio + " EUR 50000 (riadok 26 (:62F:))");
  EXPECT_EQ(e.Poznamky, std::vector<std::string>{"Kódovanie súboru: ISO-8859-2"});
}

// The entry date's year is the one nearest the value date, across the
// year's end both ways.
TEST(Mt940, TheEntryDatesYearAcrossTheYearsEnd) {
  struct Pripad {
    // The content of :61:. It starts with the value date as RRMMDD, then an optional entry date as
    // MMDD without a year, then the direction and the amount.
    const char* riadok61;
    const char* od;  // the balances' dates, RRMMDD
    const char* po;
    const char* datum;
  };
  // In the first row 0102 could be 2 January 2023 or 2024; the latter is two days from the value
  // date. The fourth row has no entry date, so the value date serves. In the fifth, 5 August 2023
  // is nearer to 15 January 2024 (163 days against 203), yet 2024 is expected: only that date lies
  // between the two balances. In the last, both years fit between the balances and the nearer one
  // is expected.
  for (const Pripad& p : {Pripad{"2312310102C1,00NTRFNONREF", "231231", "240102", "20240102"},
                          Pripad{"2401011231C1,00NTRFNONREF", "231231", "240101", "20231231"},
                          Pripad{"2406300701C1,00NTRFNONREF", "240630", "240701", "20240701"},
                          Pripad{"240229C1,00NTRFNONREF", "240228", "240229", "20240229"},
                          // Valued more than half a year before its entry.
                          Pripad{"2401150805C1,00NTRFNONREF", "240731", "240831", "20240805"},
                          // A statement of a whole year.
                          Pripad{"2412301231C1,00NTRFNONREF", "231231", "241231", "20241231"}}) {
    // A smallest whole statement whose balances agree: 0,00 plus the credit of 1,00 gives 1,00.
    // Only the dates differ from row to row.
    const std::string subor = std::string(":20:X\r\n:25:SK9709000000000012345678\r\n:60F:C") +
                              p.od + "EUR0,00\r\n:61:" + p.riadok61 + "\r\n:86:x\r\n:62F:C" + p.po +
                              "EUR1,00\r\n-\r\n";
    const test::ZachytenyExport e = Precitaj(subor);
    // Must stop the test on a wrong count, because the next check indexes the first item.
    ASSERT_EQ(e.Polozky.size(), 1u) << p.riadok61;
    EXPECT_EQ(e.Polozky[0].DatumSpracovania, p.datum) << p.riadok61;
  }
}

// Lines of a text joined as a bank wrapped them: a symbol goes on in the next
// line only where the line was wrapped at its width, or the next goes on
// with the notation; a number that only follows one is no part of it.
TEST(VypisBanky, JoinsASymbolOnlyWhereTheLineWasWrapped) {
  const std::string dlhy = "Platba za tovar podla objednavky " + std::string(26, '.') + " /VS20";
  // Guards the second row below, which needs a line of exactly the width 65 passed to SpojRiadky.
  // The words take 33 characters, the dots 26 and " /VS20" 6.
  ASSERT_EQ(dlhy.size(), 65u);
  struct Pripad {
    std::vector<std::string> riadky;
    std::string text;
  };
  // The first line of row one is short, but "24017/KS0308" carries the notation on, so no blank
  // goes in. Row two joins because its line is full. In rows three and four the line is short and
  // "15 ks" is plain text, so a blank keeps 15 out of the symbol.
  for (const Pripad& p : {
           Pripad{{"Platba /VS20", "24017/KS0308"}, "Platba /VS2024017/KS0308"},
           Pripad{{dlhy, "24017 dakujem"}, dlhy + "24017 dakujem"},
           Pripad{{"Platba /VS2024017", "15 ks tonera"}, "Platba /VS2024017 15 ks tonera"},
           Pripad{{"/VS2024017/KS0308", "15 ks"}, "/VS2024017/KS0308 15 ks"},
           Pripad{{"Faktura", "2024 001"}, "Faktura 2024 001"},
       })
    EXPECT_EQ(SpojRiadky(p.riadky, 65), p.text);
}

// A file refused: the line and the reason.
TEST(Mt940, RefusesWithTheLineAndWhy) {
  const std::string hlava =
      ":20:X\r\n:25:SK9709000000000012345678\r\n:28C:1/1\r\n:60F:C240101EUR10,00\r\n";
  const std::string koniec = ":62F:C240102EUR11,00\r\n-\r\n";
  struct Pripad {
    const char* nazov;
    std::string text;
    // 0 when the refusal concerns the file and no line of it. A field missing from a statement is
    // reported at the statement's :20:, hence 1 in those rows.
    std::size_t riadok;
    std::string dovod;
  };
  for (const Pripad& p : {
           Pripad{"no :20:", "Dátum;Suma\r\n", 0, "súbor nemá žiadny výpis MT940 (pole :20:)"},
           Pripad{"a :61: without its :86:",
                  hlava + ":61:240102C1,00NTRFNONREF\r\n:61:240102C1,00NTRFNONREF\r\n:86:x\r\n" +
                      koniec,
                  5, "pole :61: nemá za sebou pole :86:"},
           Pripad{
               "the last :61: without its :86:", hlava + ":61:240102C1,00NTRFNONREF\r\n" + koniec,
               5, "pole :61: nemá za sebou pole :86:"},
           Pripad{
               "no opening balance",
               ":20:X\r\n:25:SK9709000000000012345678\r\n:61:240102C1,00NTRFNONREF\r\n:86:x\r\n" +
                   koniec,
               3, "pole :61: je pred počiatočným zostatkom :60F:"},
           Pripad{"no closing balance", hlava + ":61:240102C1,00NTRFNONREF\r\n:86:x\r\n-\r\n", 1,
                  "výpis nemá konečný zostatok (:62F: ani :62M:)"},
           Pripad{"no account", ":20:X\r\n:60F:C240101EUR10,00\r\n" + koniec, 1,
                  "výpis nemá pole :25: s účtom"},
           Pripad{"an account that is none",
                  ":20:X\r\n:25:ÚČET 7\r\n:60F:C240101EUR10,00\r\n" + koniec, 2,
                  "pole :25: neuvádza účet ako IBAN ani ako kód banky a číslo účtu (ÚČET 7)"},
           Pripad{"a point in the amount",
                  hlava + ":61:240102C1.00NTRFNONREF\r\n:86:x\r\n" + koniec, 5,
                  "pole :61: nemá za sumou druh transakcie (napríklad NTRF)"},
           Pripad{"an amount of three decimals",
                  hlava + ":61:240102C1,005NTRFNONREF\r\n:86:x\r\n" + koniec, 5,
                  "pole :61: suma „1,005“ má viac ako dve desatinné miesta"},
           Pripad{"a value date not of the calendar",
                  hlava + ":61:240230C1,00NTRFNONREF\r\n:86:x\r\n" + koniec, 5,
                  "pole :61: nemá platný dátum valuty v tvare RRMMDD"},
           Pripad{"no mark of direction", hlava + ":61:240102X1,00NTRFNONREF\r\n:86:x\r\n" + koniec,
                  5, "pole :61: nemá za dátumom znak C, D, RC ani RD"},
           Pripad{"a closing balance in another currency",
                  hlava + ":61:240102C1,00NTRFNONREF\r\n:86:x\r\n:62F:C240102USD11,00\r\n", 7,
                  "konečný zostatok je v mene USD, počiatočný v mene EUR"},
           Pripad{
               "two accounts",
               ":20:X\r\n:25:SK9709000000000012345678\r\n:25:SK9709000000000012345678\r\n" + koniec,
               3, "výpis má dve polia :25: s účtom"},
           Pripad{"a message twice",
                  hlava + ":61:240102C1,00NTRFNONREF\r\n:86:x\r\n" + koniec + hlava +
                      ":61:240102C1,00NTRFNONREF\r\n:86:x\r\n" + koniec,
                  9, "výpis (pole :20: až :62F:) je v súbore znova celý"},
           Pripad{"a balance without its date",
                  ":20:X\r\n:25:SK9709000000000012345678\r\n:60F:CEUR10,00\r\n" + koniec, 3,
                  "pole :60F: nemá platný dátum v tvare RRMMDD"},
       }) {
    const Riadky riadky(p.text);
    const Prehliadka prehliadka = CitacMt940().Prezri(riadky);
    EXPECT_FALSE(prehliadka.Test.JePlatny) << p.nazov;
    EXPECT_EQ(prehliadka.Test.Riadok, p.riadok) << p.nazov;
    EXPECT_EQ(prehliadka.Test.Dovod, p.dovod) << p.nazov;
    test::ZachytenyExport e;
    // Citaj is called although Prezri has refused the file: it must refuse it by itself, with the
    // same text that Popis() gives.
    const Vysledok<void> v = CitacMt940().Citaj(riadky, ' ', e);
    EXPECT_EQ(v.dovod(), prehliadka.Test.Popis()) << p.nazov;
    // Nothing may reach the receiver before the refusal, even when the fault comes late, as with
    // the repeated message that follows a complete statement.
    EXPECT_EQ(e.Poradie, "") << p.nazov;
  }
}

}  // namespace
}  // namespace mirvano
