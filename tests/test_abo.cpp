#include <gtest/gtest.h>

#include "conversion/abo.h"

namespace mirvano {
namespace {

// Positions `od` to `po` (1-based, inclusive) of a record.
std::string Pozicie(const std::string& zaznam, std::size_t od, std::size_t po) {
  // Positions 20 to 22 become substr(19, 3). A record that ends inside the range gives a shorter
  // text, so the comparison fails; one that ends before od - 1 makes substr throw.
  return zaznam.substr(od - 1, po - od + 1);
}

// The records of a statement text, each of which must end in CR LF.
std::vector<std::string> Zaznamy(const std::string& text) {
  std::vector<std::string> zaznamy;
  std::size_t zaciatok = 0;
  while (zaciatok < text.size()) {
    const std::size_t koniec = text.find("\r\n", zaciatok);
    EXPECT_NE(koniec, std::string::npos) << "the last record has no CR LF";
    // Without this break, npos + 2 would wrap round to 1 and the loop would start over without
    // end.
    if (koniec == std::string::npos) break;
    zaznamy.push_back(text.substr(zaciatok, koniec - zaciatok));
    zaciatok = koniec + 2;
  }
  return zaznamy;
}

PolozkaVypisu Polozka(std::string suma, bool debet) {
  PolozkaVypisu p;
  // The two dates differ, so a test can see which of them a field takes.
  p.DatumSpracovania = "20110131";
  p.DatumZuctovania = "20110201";
  p.Suma = std::move(suma);
  p.Mena = "EUR";
  p.Debet = debet;
  p.CisloProtiuctu = "1234567890";
  p.KodBankyProtiuctu = "1100";
  return p;
}

std::vector<std::string> Vypis(const std::vector<PolozkaVypisu>& polozky, int cislo = 7,
                               const std::string& ucet = "2612345678") {
  AboZapisovac z(ucet);
  z.Zacni();
  for (const auto& p : polozky) z.Pridaj(p);
  return Zaznamy(z.Uzavri(cislo));
}

TEST(AboZapisovac, WritesTheStatementOfTheCsvExportByteForByte) {
  PolozkaVypisu kredit = Polozka("8050", false);
  kredit.DatumSpracovania = kredit.DatumZuctovania = "20120330";
  kredit.TextPolozky = "Prevod z uctu";
  PolozkaVypisu debet = Polozka("125000", true);
  debet.DatumSpracovania = "20120331";
  debet.DatumZuctovania = "20120402";
  debet.PrefixProtiuctu = "19";
  debet.CisloProtiuctu = "3456789012";
  debet.KodBankyProtiuctu = "5600";
  debet.VariabilnySymbol = "20120315";
  debet.KonstantnySymbol = "0308";
  debet.TextPolozky = "Faktura 15";

  AboZapisovac z("2612345678");
  z.Zacni();
  z.Pridaj(kredit);
  z.Pridaj(debet);
  // The new balance is 8050 - 125000 = -116950, written as digits with the minus sign after them.
  // The statement record carries the processing dates of the first item (300312) and of the last
  // (310312); the settlement date 020412 stands only in the second item's record.
  EXPECT_EQ(z.Uzavri(7),
            "0748674261235000000EUR                 30031200000000000000+00000000116950-"
            "00000000125000+00000000008050+007310312              \r\n"
            "0758674261235000000089612345700000000000000000000000000080502000000000000110000000"
            "000000000300312Prevod z uctu       00000300312\r\n"
            "0758674261235000000201834567900001900000000000000000001250001002012031500560003080"
            "000000000020412Faktura 15          00000310312\r\n");
  // The statement's date is the last processing date, 31 March, not the later settlement date of 2
  // April.
  EXPECT_EQ(z.DatumVypisu(), "20120331");

  // The next statement starts from nothing.
  z.Zacni();
  z.Pridaj(kredit);
  const auto druhy = Zaznamy(z.Uzavri(8));
  ASSERT_EQ(druhy.size(), 2u);
  EXPECT_EQ(Pozicie(druhy[0], 40, 114),
            "30031200000000000000+00000000008050+00000000000000+00000000008050+008300312");
}

TEST(AboZapisovac, NewBalanceAndTurnovers) {
  struct Pripad {
    const char* nazov;
    std::vector<PolozkaVypisu> polozky;
    std::string pozicie61az105;
  } pripady[] = {
      {"equal turnovers",
       {Polozka("1000", true), Polozka("1000", false)},
       "00000000000000+00000000001000+00000000001000+"},
      {"debits exceed credits",
       {Polozka("1000", true), Polozka("250", false)},
       "00000000000750-00000000001000+00000000000250+"},
      {"credits only",
       {Polozka("250", false), Polozka("0100", false)},
       "00000000000350+00000000000000+00000000000350+"},
      // Beyond the signed 32-bit range: the 14-digit fields hold it.
      {"large turnovers",
       {Polozka("2000000000", true), Polozka("2000000000", true)},
       "00004000000000-00004000000000+00000000000000+"},
      // A signed amount: the direction is the type's, the turnover counts its size.
      {"signed amount",
       {Polozka("-8050", true), Polozka("+50", false)},
       "00000000008000-00000000008050+00000000000050+"},
  };
  for (const auto& p : pripady) {
    const auto z = Vypis(p.polozky);
    ASSERT_EQ(z.size(), 3u) << p.nazov;
    // The opening balance is zero in each case, so the new balance is credits less debits: 250 -
    // 1000 gives 750 followed by a minus sign.
    EXPECT_EQ(Pozicie(z[0], 46, 60), "00000000000000+") << p.nazov;
    EXPECT_EQ(Pozicie(z[0], 61, 105), p.pozicie61az105) << p.nazov;
  }
  const auto podpisana = Vypis({Polozka("-8050", true)});
  // The item drops the sign of "-8050" too: twelve digits of amount, then "1" for a debit.
  EXPECT_EQ(Pozicie(podpisana[1], 49, 61), "0000000080501");
}

TEST(AboZapisovac, ItemFieldsStandInTheirPositions) {
  PolozkaVypisu p = Polozka("125000", true);
  const auto prazdne = Vypis({p}, 7);
  ASSERT_EQ(prazdne.size(), 2u);
  const std::string& r = prazdne[1];
  EXPECT_EQ(Pozicie(r, 1, 3), "075");
  EXPECT_EQ(Pozicie(r, 30, 35), "000000");  // no prefix
  EXPECT_EQ(Pozicie(r, 36, 48), "0000000000000");
  EXPECT_EQ(Pozicie(r, 49, 60), "000000125000");
  EXPECT_EQ(Pozicie(r, 61, 61), "1");
  EXPECT_EQ(Pozicie(r, 62, 71), "0000000000");  // no variable symbol
  EXPECT_EQ(Pozicie(r, 72, 77), "001100");      // counter-account bank 1100
  EXPECT_EQ(Pozicie(r, 78, 81), "0000");        // no constant symbol
  EXPECT_EQ(Pozicie(r, 82, 91), "0000000000");  // no specific symbol
  EXPECT_EQ(Pozicie(r, 92, 97), "010211");      // settled 1 February 2011
  EXPECT_EQ(Pozicie(r, 98, 117), std::string(20, ' '));
  EXPECT_EQ(Pozicie(r, 118, 122), "00000");
  EXPECT_EQ(Pozicie(r, 123, 128), "310111");  // processed 31 January 2011
  EXPECT_EQ(Pozicie(prazdne[0], 40, 45), "310111");
  EXPECT_EQ(Pozicie(prazdne[0], 106, 114), "007310111");
  for (const auto& zaznam : prazdne) EXPECT_EQ(zaznam.size(), 128u);

  p.Debet = false;
  p.PrefixProtiuctu = "19";
  p.VariabilnySymbol = "2011001";
  p.KonstantnySymbol = "308";
  p.SpecifickySymbol = "77";
  p.TextPolozky = "Platba za januar 2011 a februar";
  const std::string s = Vypis({p}, 999)[1];
  EXPECT_EQ(Pozicie(s, 20, 35), "0896123457000019");
  // In order: "2" for a credit, variable symbol 0002011001, bank 001100, constant symbol 0308,
  // specific symbol 0000000077. The digits are filled with zeros from the left.
  EXPECT_EQ(Pozicie(s, 61, 91), "2000201100100110003080000000077");
  // The item text is cut at 20 characters, unlike the number fields, which grow.
  EXPECT_EQ(Pozicie(s, 98, 117), "Platba za januar 201");
  EXPECT_EQ(Pozicie(Vypis({p}, 999)[0], 106, 108), "999");

  p.TextPolozky = "Kratky";
  EXPECT_EQ(Pozicie(Vypis({p})[1], 98, 122), "Kratky              00000");
}

TEST(AboZapisovac, OwnAccountInAboOrderInEveryRecord) {
  struct Pripad {
    std::string ucet;
    std::string pozicie4az19;
  } pripady[] = {
      {"1234567890", "0896123457000000"},  // N10 N8 N9 N6 N1 N2 N3 N4 N5 N7, six "0"
      {"12345", "5341000002000000"},       // D5 D3 D4 D1, five "0", D2, six "0"
      {"1234561234567890", "0896123457123456"},
      {"12345612345678909", "0896123457123456"},  // only the first 16 count
      // A prefix stands in its own six places, the number in its ten.
      {"123-4567890217", "7219456780000123"},
      {"19-2000145399", "9394200015000019"},
  };
  // A short number is placed as if filled with zeros to ten digits: 12345 is 0000012345, whose
  // digits 10, 8, 9, 6, 1 to 5 and 7 give 5341000002. In "123-4567890217" the number gives
  // 7219456780 and the prefix follows as 000123.
  for (const auto& p : pripady) {
    const auto z = Vypis({Polozka("100", true), Polozka("100", false)}, 1, p.ucet);
    for (const auto& zaznam : z) EXPECT_EQ(Pozicie(zaznam, 4, 19), p.pozicie4az19) << p.ucet;
  }
}

TEST(AboZapisovac, FieldsGrowRatherThanCut) {
  PolozkaVypisu p = Polozka("1234567890123", true);
  p.PrefixProtiuctu = "1234567";
  p.CisloProtiuctu = "123456789012";  // only its first ten characters are used
  p.VariabilnySymbol = "12345678901";
  const std::string r = Vypis({p})[1];
  // Amount, prefix and variable symbol are each one digit too long, which adds three bytes; the
  // counter-account adds none, being cut to ten. The longer prefix moves the amount from position
  // 49 to 50, and the longer amount moves the variable symbol from 62 to 64.
  EXPECT_EQ(r.size(), 128u + 1 + 1 + 1);
  EXPECT_EQ(Pozicie(r, 20, 36), "08961234571234567");
  EXPECT_EQ(Pozicie(r, 50, 63), "12345678901231");  // amount of 13 digits, then "1"
  EXPECT_EQ(Pozicie(r, 64, 74), "12345678901");
}

TEST(AboZapisovac, OutputNameDropsTheExtension) {
  AboZapisovac z("2612345678");
  EXPECT_EQ(z.VystupnyNazov("export.csv", "20110131"), "export (20110131).gpc");
  EXPECT_EQ(z.VystupnyNazov("Vypis.CSV", "20120331"), "Vypis (20120331).gpc");
  EXPECT_EQ(z.VystupnyNazov("a.b.csv", "20120331 2"), "a.b (20120331 2).gpc");
  // Files of several extensions: each name less its own, from its last dot.
  AboZapisovac bodka("2612345678", AboZapisovac::kPoBodku);
  EXPECT_EQ(bodka.VystupnyNazov("vypis.sta", "20240104"), "vypis (20240104).gpc");
  EXPECT_EQ(bodka.VystupnyNazov("a.b.MT940", "20240104"), "a.b (20240104).gpc");
  EXPECT_EQ(bodka.VystupnyNazov("bez bodky", "20240104"), "bez bodky (20240104).gpc");
}

// A control byte of a text becomes a blank and the record keeps its 128
// bytes; every printable byte of Windows-1250 stays, 0xFF ("˙") among them.
TEST(AboZapisovac, ControlBytesOfTextsBecomeBlanks) {
  PolozkaVypisu p = Polozka("100", false);
  p.Mena = std::string("E\0R", 3);
  // The length 14 is given because the text holds a zero byte, where a plain literal would end.
  // The literal is split before "d" because \x02d would be read as one escape.
  p.TextPolozky = std::string(
      "a\0b\x1b[2Jc\x01\x02"
      "d\x7F\xFF\x9A",
      14);
  const std::vector<std::string> z = Vypis({p});
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(Pozicie(z[0], 20, 22), "E R");
  // Each of the 14 bytes gives one byte, and six blanks fill the field to 20.
  EXPECT_EQ(Pozicie(z[1], 98, 117), "a b [2Jc  d \xFF\x9A      ");
  for (const std::string& zaznam : z) EXPECT_EQ(zaznam.size(), 128u);
}

}  // namespace
}  // namespace mirvano
