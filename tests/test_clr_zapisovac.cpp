/*
 * Pins down the exact text that a statement writer produces from account items, and which file
 * names and dates the name checks accept. In the writer tests, control runs in one order: Zacni
 * opens a statement, Pridaj takes the items, and Uzavri receives the statement number and returns
 * the finished text. The numbering and totals build up inside the writer between these calls, so
 * the expected closing lines depend on the items added before them. The items come from one
 * helper, and a test changes just the fields it is about.
 */
#include <gtest/gtest.h>

#include "common/text.h"
#include "conversion/vypis.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::SCrLf;

// Gives both dates the same value and leaves prefix, symbols and text unset, so a test that
// expects lines for those must set them itself. The amount stays text, leading zeros included.
PolozkaVypisu Polozka(const char* datum, const char* suma, bool debet) {
  PolozkaVypisu p;
  p.DatumSpracovania = p.DatumZuctovania = datum;
  p.Suma = suma;
  p.Mena = "EUR";
  p.Debet = debet;
  p.CisloProtiuctu = "1234567890";
  p.KodBankyProtiuctu = "0200";
  return p;
}

TEST(ClrZapisovac, WorkedExampleByteForByte) {
  ClrZapisovac z("1100", "2612345678");
  z.Zacni();
  PolozkaVypisu kredit = Polozka("20110114", "15000", false);
  kredit.PrefixProtiuctu = "19";
  kredit.CisloProtiuctu = "2600000000";
  kredit.KodBankyProtiuctu = "0900";
  kredit.VariabilnySymbol = "2011001";
  kredit.KonstantnySymbol = "0308";
  kredit.TextPolozky = "Faktura 123";
  PolozkaVypisu debet = Polozka("20110115", "2550", true);
  debet.TextPolozky = "Najom";
  z.Pridaj(kredit);
  z.Pridaj(debet);

  // The HD lines are numbered 1 to 4 across items and closing records. A credit puts the other
  // side's bank and account first (0900, UD), a debit puts the own ones first. S1 counts 2 items
  // and adds both directions, 15000 + 2550 = 17550, while KV ends with the balance 15000 - 2550 =
  // 12450. The debit has no symbols, so its EC, ZD and ZK lines are absent.
  EXPECT_EQ(z.Uzavri(7),
            SCrLf({"HD:11 20110114 0900 1 1100", "KC:15000 20110114 EUR", "ID:20110114", "EC:0308",
                   "UD:19 2600000000 Faktura 123", "UK: 2612345678", "ZD:2011001", "ZK:2011001",
                   "HD:11 20110115 1100 2 0200", "KC:2550 20110115 EUR", "ID:20110115",
                   "UD: 2612345678", "UK: 1234567890 Najom", "HD:51 20110115 1100 3 1030", "IN:1 2",
                   "S1:2 17550", "HD:52 20110115 1100 4 1100", "ZV:EUR 1100 0 20110115 7 1 0 + R",
                   "KV:4 2550 + 15000 + 12450 + R"}));
  EXPECT_EQ(z.DatumVypisu(), "20110115");
  // The date goes in before the extension, and .clr replaces .txt.
  EXPECT_EQ(z.VystupnyNazov("vypis.txt", "20110115"), "vypis.txt (20110115).clr");
}

TEST(ClrZapisovac, SymbolsLinesAndNegativeBalance) {
  ClrZapisovac z("9952", "42");
  z.Zacni();
  PolozkaVypisu p = Polozka("20120331", "050", true);
  p.SpecifickySymbol = "77";
  z.Pridaj(p);
  // The KC line keeps "050" as given, but the totals count it as 50. The balance 0 - 50 is written
  // as its magnitude followed by the sign, "50 -". An empty item text still leaves the blank after
  // the account number.
  EXPECT_EQ(z.Uzavri(999),
            SCrLf({"HD:11 20120331 9952 1 0200", "KC:050 20120331 EUR", "ID:20120331", "UD: 42",
                   "UK: 1234567890 ", "AD:77", "AK:77", "HD:51 20120331 9952 2 1030", "IN:1 1",
                   "S1:1 50", "HD:52 20120331 9952 3 9952", "ZV:EUR 9952 0 20120331 999 1 0 + R",
                   "KV:3 50 + 0 + 50 - R"}));

  // The writer starts afresh: numbering and totals of the next statement begin anew.
  z.Zacni();
  z.Pridaj(Polozka("20120401", "100", false));
  const std::string druhy = z.Uzavri(1);
  // The expected line is 24 bytes long with its CR LF, so finding it at size - 24 proves that it
  // ends the text. Totals carried over would show the earlier debit of 50 instead of 0.
  EXPECT_EQ(druhy.rfind("KV:3 0 + 100 + 100 + R\r\n"), druhy.size() - 24);
}

TEST(ClrZapisovac, TotalsBeyondThirtyTwoBitsKeepTheirSign) {
  ClrZapisovac z("1100", "1");
  z.Zacni();
  z.Pridaj(Polozka("20110101", "2000000000", false));
  // The sum 4000000000 exceeds the signed 32-bit maximum of 2147483647; wrapped, it would print as
  // a negative number.
  z.Pridaj(Polozka("20110101", "2000000000", false));
  const std::string text = z.Uzavri(1);
  EXPECT_NE(text.find("S1:2 4000000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("KV:4 0 + 4000000000 + 4000000000 + R\r\n"), std::string::npos);
}

// A control byte of a text becomes a blank, by what the statement's code
// page counts as one: in Windows-1250 0xC2 0x9B are two letters ("Â›"), in
// UTF-8 the control U+009B. Printable bytes stay, 0xFF among them.
TEST(ClrZapisovac, ControlBytesOfTextsBecomeBlanksByTheCodePage) {
  PolozkaVypisu p = Polozka("20110101", "100", false);
  // The explicit length 13 keeps the bytes after the embedded NUL, where a plain literal would
  // stop.
  p.TextPolozky = std::string("a\0b\x1b[2J\x7F\xFF\xC2\x9B\xC3\xA1", 13);
  // A carriage return left in the currency would break the KC line in two.
  p.Mena = "E\rR";
  struct Pripad {
    KodovanieVypisu kodovanie;
    std::string text;
  } pripady[] = {
      {KodovanieVypisu::Windows1250, "a b [2J \xFF\xC2\x9B\xC3\xA1"},
      {KodovanieVypisu::Utf8, "a b [2J \xFF  \xC3\xA1"},
  };
  for (const Pripad& pripad : pripady) {
    ClrZapisovac z("1100", "1", pripad.kodovanie);
    z.Zacni();
    z.Pridaj(p);
    const Riadky riadky(z.Uzavri(1));
    EXPECT_EQ(riadky[1], "KC:100 20110101 E R");
    // A two-byte UTF-8 control gives two blanks, so the text keeps its length in bytes.
    EXPECT_EQ(riadky[3], "UD: 1234567890 " + pripad.text);
    EXPECT_EQ(z.StavVypisu().MenaVypisu, "E R");
  }

  // Far into a text, in its last bytes, and a UTF-8 control whose two bytes
  // stand on both sides of the eighth.
  struct Dlhy {
    std::string text, windows1250, utf8;
  } dlhe[] = {
      {"abcdefg\xC2\x85xyz", "abcdefg\xC2\x85xyz", "abcdefg  xyz"},
      {"abcdefghijklmno\x01", "abcdefghijklmno ", "abcdefghijklmno "},
      {"abcdefghijklmnopqrs\x7F", "abcdefghijklmnopqrs ", "abcdefghijklmnopqrs "},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
  };
  for (const Dlhy& d : dlhe) {
    // A fresh item drops the currency with the control byte set above.
    p = Polozka("20110101", "100", false);
    p.TextPolozky = d.text;
    for (const KodovanieVypisu k : {KodovanieVypisu::Windows1250, KodovanieVypisu::Utf8}) {
      ClrZapisovac z("1100", "1", k);
      z.Zacni();
      z.Pridaj(p);
      const Riadky riadky(z.Uzavri(1));
      EXPECT_EQ(riadky[3],
                "UD: 1234567890 " + (k == KodovanieVypisu::Utf8 ? d.utf8 : d.windows1250))
          << d.text;
    }
  }
}

// A statement's file name is made of checked parts only: the export's own
// name, a plain name of one folder, and a date of eight digits.
TEST(NazovVypisu, IsMadeOfCheckedPartsOnly) {
  struct Pripad {
    std::string nazov, dovod;
  } pripady[] = {
      {"výpis marec.txt", ""},
      {"a..b.txt", ""},
      {"", "„“ nie je názov súboru"},
      {".", "„.“ nie je názov súboru"},
      {"..", "„..“ nie je názov súboru"},
      {"../v.txt", "názov súboru obsahuje znak „/“, ktorý v názve výpisu nemôže byť"},
      {"a\\v.txt", "názov súboru obsahuje znak „\\“, ktorý v názve výpisu nemôže byť"},
      {"v\x1b[2J.txt", "názov súboru obsahuje znak „\\x1B“, ktorý v názve výpisu nemôže byť"},
      {std::string("v\0.txt", 6),
       "názov súboru obsahuje znak „\\x00“, ktorý v názve výpisu nemôže byť"},
      {"v\xc2\x9b.txt", "názov súboru obsahuje znak „\\xC2\\x9B“, ktorý v názve výpisu nemôže byť"},
#ifdef _WIN32
      {"a:b.txt", "názov súboru obsahuje znak „:“, ktorý v názve výpisu nemôže byť"},
      {"a?.txt", "názov súboru obsahuje znak „?“, ktorý v názve výpisu nemôže byť"},
#else
      {"a:b?.txt", ""},  // names that the system takes
#endif
  };
  // An empty reason stands for an accepted name. Dots inside a name pass, as in "a..b.txt"; only a
  // name that is wholly "." or ".." is refused.
  for (const Pripad& p : pripady)
    EXPECT_EQ(SkontrolujNazovExportu(p.nazov).dovod(), p.dovod) << p.nazov;

  // Only the form is checked, not the calendar: month 13 with day 32 passes.
  for (const std::string datum : {"20110131", "20111332"})
    EXPECT_TRUE(SkontrolujDatumVypisu(datum)) << datum;
  // "201201+1" and "2011 131" have the right length and fail on a single character that is no
  // digit.
  for (const std::string datum : {"", "2011013", "201101311", "201201+1", "/././..", "2011 131"})
    EXPECT_EQ(SkontrolujDatumVypisu(datum).dovod(),
              "dátum výpisu „" + datum + "“ nie je osem číslic rrrrmmdd");
}

}  // namespace
}  // namespace mirvano
