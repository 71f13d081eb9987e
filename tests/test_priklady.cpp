// The example mappings in mapovania/, each run on its sample export as a run
// converts it: one statement whose items and turnovers are those of the sample.
#include <gtest/gtest.h>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/mapovanie.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::CitajSubor;
using test::DocasnyPriecinok;
using test::Subory;
using test::ZapisSubor;

// One example: its files, the statement file it gives, and what the sample
// holds, summed by hand: items, debits and credits in hundredths.
struct Priklad {
  std::string nazov;  // mapovania/NAZOV.json with its sample NAZOV.csv
  std::string vypis;
  std::size_t polozky;
  std::int64_t debet, kredit;
  std::string hlavicka;  // the whole "074" record: its turnovers are those sums
  std::vector<std::pair<std::size_t, std::string>> riadky;  // item lines (1-based) in full
};

// The own account 2612345678 in ABO order, as every record carries it.
constexpr const char* kUcet = "8674261235000000";

std::vector<Priklad> Priklady() {
  const std::string ucet = kUcet;
  return {
      {"fio_banka",
       "fio_banka (20240305).gpc",
       4,
       186490,
       1550050,
       "074" + ucet + "CZK" + std::string(17, ' ') + "010324" + "00000000000000+" +
           "00000001363560+" + "00000000186490+" + "00000001550050+" + "001" + "050324" +
           std::string(14, ' '),
       {
           // 2000145399 with the bank column's 0800, KS 0308, VS 2024001.
           {1, "075" + ucet + "9394200015000000" + "0000000000000" + "000001250000" + "2" +
                   "0002024001" + "000800" + "0308" + "0000000000" + "010324" +
                   "Nov\xE1k Jan Faktura 20" + "00000" + "010324"},
           // 19-123457 with the bank column's 0100: the prefix ends the field.
           {2, "075" + ucet + "7452000013000019" + "0000000000000" + "000000181500" + "1" +
                   "0002024117" + "000100" + "0000" + "0000000000" + "010324" +
                   "Dodavatel s.r.o. N\xE1j" + "00000" + "010324"},
       }},
      {"slovenska_banka",
       "slovenska_banka (20240410).gpc",
       4,
       9130,
       147050,
       "074" + ucet + "EUR" + std::string(17, ' ') + "020424" + "00000000000000+" +
           "00000000137920+" + "00000000009130+" + "00000000147050+" + "001" + "100424" +
           std::string(14, ' '),
       {
           // A Slovak IBAN gives 19-8742637541/1200; VS and KS out of the reference.
           {1, "075" + ucet + "1543874267000019" + "0000000000000" + "000000045000" + "2" +
                   "0002024015" + "001200" + "0308" + "0000000000" + "020424" +
                   "Peter \xCF\x75r\xE8o \xDAhrada f" + "00000" + "020424"},
           // The SS alone out of "/VS8800123/SS12/KS"; the debit column.
           {2, "075" + ucet + "0896123457000019" + "0000000000000" + "000000008640" + "1" +
                   "0008800123" + "000200" + "0000" + "0000000012" + "030424" +
                   "Energie, a.s. Z\xE1loha" + "00000" + "030424"},
           // A Czech IBAN; the value date differs from the processing date.
           {3, "075" + ucet + "9394200015000019" + "0000000000000" + "000000102050" + "2" +
                   "0000000077" + "000800" + "0000" + "0000000000" + "040424" +
                   "\x8A\x9D\x61stn\xFD Ond\xF8\x65j Vr\xE1te" + "00000" + "030424"},
       }},
      {"paypal",
       "paypal (20240307).gpc",
       4,
       101999,
       129278,
       "074" + ucet + "EUR" + std::string(17, ' ') + "050324" + "00000000000000+" +
           "00000000027279+" + "00000000101999+" + "00000000129278+" + "001" + "070324" +
           std::string(14, ' '),
       {
           // Newest first in the file: its last row is the first item.
           {1, "075" + ucet + "0000000000000000" + "0000000000000" + "000000100000" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "050324" +
                   "Bank Account General" + "00000" + "050324"},
           // Net with thousands, Credit by Balance Impact, VS out of FV2024031.
           {4, "075" + ucet + "0000000000000000" + "0000000000000" + "000000120715" + "2" +
                   "0002024031" + "000000" + "0000" + "0000000000" + "070324" +
                   "Eva Horv\xE1thov\xE1 Expre" + "00000" + "070324"},
       }},
  };
}

TEST(PrikladyMapovani, EachExampleConvertsItsSampleIntoOneStatementOfItsSums) {
  const fs::path priecinok = fs::u8path(MIRVANO_MAPOVANIA);
  if (!fs::exists(priecinok)) GTEST_SKIP() << "no examples at " << MIRVANO_MAPOVANIA;
  for (const Priklad& p : Priklady()) {
    SCOPED_TRACE(p.nazov);
    Vysledok<Mapovanie> m = NacitajMapovanie(CitajSubor(priecinok / (p.nazov + ".json")));
    ASSERT_TRUE(m) << m.dovod();
    DocasnyPriecinok tmp;
    fs::create_directories(tmp / "vstup");
    fs::create_directories(tmp / "vystup");
    test::ZaznamovyHost host;
    host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
    host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.Format = kKlucMapovania;
    host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(std::move(*m));
    ZapisSubor(tmp / "vstup" / (p.nazov + ".csv"), CitajSubor(priecinok / (p.nazov + ".csv")));

    const VysledokBehu v = test::VykonajBeh(host);

    EXPECT_EQ(v.Vypisy, 1);
    EXPECT_EQ(v.Odmietnute, 0);
    ASSERT_EQ(Subory(tmp / "vystup"), (std::vector<std::string>{p.vypis, p.nazov + ".csv"}));
    const std::string bajty = CitajSubor(tmp / "vystup" / p.vypis);
    const Riadky abo(bajty);
    ASSERT_EQ(abo.size(), p.polozky + 1);
    EXPECT_EQ(bajty.size(), abo.size() * 130);  // 128 bytes and CR LF a record
    EXPECT_EQ(abo[0], p.hlavicka);
    std::int64_t debet = 0, kredit = 0;
    for (std::size_t i = 1; i < abo.size(); ++i) {
      (abo[i].substr(60, 1) == "1" ? debet : kredit) +=
          std::stoll(std::string(abo[i].substr(48, 12)));
    }
    EXPECT_EQ(debet, p.debet);
    EXPECT_EQ(kredit, p.kredit);
    for (const auto& [riadok, text] : p.riadky) EXPECT_EQ(abo[riadok], text) << riadok;
  }
}

// The example's reference pattern on a reference of 30,000 digits: a run
// lists the export and refuses it with the reason, and writes nothing.
TEST(PrikladyMapovani, AReferenceOfThirtyThousandDigitsIsRefusedWithItsReason) {
  const fs::path priecinok = fs::u8path(MIRVANO_MAPOVANIA);
  if (!fs::exists(priecinok)) GTEST_SKIP() << "no examples at " << MIRVANO_MAPOVANIA;
  Vysledok<Mapovanie> m = NacitajMapovanie(CitajSubor(priecinok / "slovenska_banka.json"));
  ASSERT_TRUE(m) << m.dovod();
  std::string vzorka = CitajSubor(priecinok / "slovenska_banka.csv");
  const std::size_t vs = vzorka.find("/VS2024015");
  ASSERT_NE(vs, std::string::npos);
  vzorka.replace(vs, 10, "/VS" + std::string(30000, '7'));
  DocasnyPriecinok tmp;
  fs::create_directories(tmp / "vstup");
  fs::create_directories(tmp / "vystup");
  test::ZaznamovyHost host;
  host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
  host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
  host.nastavenia.CisloUctu = "2612345678";
  host.nastavenia.Format = kKlucMapovania;
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(std::move(*m));
  ZapisSubor(tmp / "vstup" / "vypis.csv", vzorka);

  const VysledokBehu v = test::VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_TRUE(Subory(tmp / "vystup").empty());
  EXPECT_EQ(CitajSubor(tmp / "vstup" / "vypis.csv"), vzorka);
  bool dovod = false;
  for (const std::string& r : host.riadky)
    dovod = dovod || (r.find("vypis.csv") != std::string::npos &&
                      r.find("nie je číslo s najviac 10 číslicami") != std::string::npos);
  EXPECT_TRUE(dovod) << ::testing::PrintToString(host.riadky);
}

}  // namespace
}  // namespace mirvano
