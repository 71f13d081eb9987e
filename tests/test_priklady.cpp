// The example mappings in mapovania/, each run on its sample export as a run
// converts it: one statement whose items and turnovers are those of the sample.
#include <gtest/gtest.h>

#include <algorithm>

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
  // What the log must say about the export: the rows the mapping leaves out
  // and why, the items whose counter-account went into their text.
  std::vector<std::string> poznamky;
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
       // The balances of the block above the header: 20 000,00 and 33 635,60.
       "074" + ucet + "CZK" + std::string(17, ' ') + "010324" + "00000002000000+" +
           "00000003363560+" + "00000000186490+" + "00000001550050+" + "001" + "050324" +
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
       },
       {}},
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
       },
       {}},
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
       },
       {}},
      {"airbank_cz",
       "airbank_cz (20240331).gpc",
       9,
       1851635,
       2451235,
       "074" + ucet + "CZK" + std::string(17, ' ') + "010324" + "00000000000000+" +
           "00000000599600+" + "00000001851635+" + "00000002451235+" + "001" + "310324" +
           std::string(14, ' '),
       {
           // The account number/bank code in one cell; VS and KS.
           {1, "075" + ucet + "9394200015000000" + "0000000000000" + "000002450000" + "2" +
                   "0002024031" + "002010" + "0308" + "0000000000" + "010324" +
                   "Nov\xE1k Stavby s.r.o. " + "00000" + "010324"},
           // The fee beside the amount of the withdrawal: a debit item of its own.
           {5, "075" + ucet + "0000000000000000" + "0000000000000" + "000000003900" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "080324" +
                   "Poplatok Air Bank   " + "00000" + "080324"},
           // A German IBAN: no counter-account, the payee's name and note as text.
           {6, "075" + ucet + "0000000000000000" + "0000000000000" + "000000248000" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "120324" +
                   "Hosting GmbH Invoice" + "00000" + "120324"},
       },
       {"Vynechané riadky, ktoré nie sú platbami: 1 (stĺpec „Datum zaúčtování“ zodpovedá "
        "vzoru „^$“: 1)",
        "Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky (jeho text je v texte "
        "položky): 1"}},
      {"raiffeisen_cz",
       "raiffeisen_cz (20240430).gpc",
       11,
       1595618,
       2500854,
       "074" + ucet + "CZK" + std::string(17, ' ') + "020424" + "00000000000000+" +
           "00000000905236+" + "00000001595618+" + "00000002500854+" + "001" + "300424" +
           std::string(14, ' '),
       {
           // 19-2000145399/0800; the amount with a blank between thousands.
           {2, "075" + ucet + "9394200015000019" + "0000000000000" + "000000435600" + "1" +
                   "0000024117" + "000800" + "0000" + "0000000000" + "030424" +
                   "Dodavatel a.s. \xDAhrad" + "00000" + "030424"},
           // The fee of the withdrawal, the date out of its date and time.
           {5, "075" + ucet + "0000000000000000" + "0000000000000" + "000000004000" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "100424" +
                   "Poplatok RB         " + "00000" + "100424"},
       },
       {"Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky (jeho text je v texte "
        "položky): 1"}},
      {"unicredit_cz",
       "unicredit_cz (20240531).gpc",
       6,
       1010500,
       2170412,
       "074" + ucet + "CZK" + std::string(17, ' ') + "020524" + "00000000000000+" +
           "00000001159912+" + "00000001010500+" + "00000002170412+" + "001" + "310524" +
           std::string(14, ' '),
       {
           // The counter-account and its bank code in two columns; VS and SS.
           {4, "075" + ucet + "6452290013000000" + "0000000000000" + "000000320000" + "2" +
                   "0000000777" + "002010" + "0000" + "0000000042" + "150524" +
                   "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 a.s. V" + "00000" + "150524"},
       },
       {}},
      {"mbank_sk",
       "mbank_sk (20240630).gpc",
       7,
       88520,
       85035,
       // The balances the export states: 1 250,00 before the rows, 1 215,15 in
       // the summary below them.
       "074" + ucet + "EUR" + std::string(17, ' ') + "030624" + "00000000125000+" +
           "00000000121515+" + "00000000088520+" + "00000000085035+" + "001" + "300624" +
           std::string(14, ' '),
       {
           // The IBAN taken out of its apostrophes: 19-8742637541/1200.
           {1, "075" + ucet + "1543874267000019" + "0000000000000" + "000000085000" + "2" +
                   "0002024061" + "001200" + "0308" + "0000000000" + "030624" +
                   "Peter \xCFur\xE8o Fakt\xFAra " + "00000" + "030624"},
           // A Czech IBAN; VS and SS; the currency fixed by the mapping.
           {5, "075" + ucet + "9394200015000019" + "0000000000000" + "000000008640" + "1" +
                   "0008800123" + "000800" + "0000" + "0000000012" + "200624" +
                   "Energie, a.s. Elektr" + "00000" + "200624"},
       },
       {"Vynechané riadky, ktoré nie sú platbami: 1 (súhrn za posledným záznamom: 1)"}},
      {"revolut",
       "revolut (20240331).gpc",
       9,
       46689,
       205000,
       "074" + ucet + "EUR" + std::string(17, ' ') + "010324" + "00000000000000+" +
           "00000000158311+" + "00000000046689+" + "00000000205000+" + "001" + "310324" +
           std::string(14, ' '),
       {
           // Dated by Completed Date, a day after the payment was started.
           {2, "075" + ucet + "0000000000000000" + "0000000000000" + "000000000640" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "030324" +
                   "Kaviare\xF2 Pod Hradom " + "00000" + "030324"},
           // The fee of the withdrawal, without a sign in the export.
           {5, "075" + ucet + "0000000000000000" + "0000000000000" + "000000000200" + "1" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "050324" +
                   "Poplatok Revolut    " + "00000" + "050324"},
       },
       {"Vynechané riadky, ktoré nie sú platbami: 3 (stĺpec „State“ je „PENDING“: 1; stĺpec "
        "„State“ je „DECLINED“: 1; stĺpec „State“ je „REVERTED“: 1)"}},
      {"wise",
       "wise (20240429).gpc",
       7,
       57685,
       250000,
       "074" + ucet + "EUR" + std::string(17, ' ') + "020424" + "00000000000000+" +
           "00000000192315+" + "00000000057685+" + "00000000250000+" + "001" + "290424" +
           std::string(14, ' '),
       {
           // Newest first in the file: its last row is the first item.
           {1, "075" + ucet + "0000000000000000" + "0000000000000" + "000000100000" + "2" +
                   "0000000000" + "000000" + "0000" + "0000000000" + "020424" +
                   "J\xE1n Vzorov\xFD Received" + "00000" + "020424"},
           // The payee's Slovak IBAN, VS 88 out of the reference "Faktúra 88".
           {7, "075" + ucet + "1543874267000019" + "0000000000000" + "000000032000" + "1" +
                   "0000000088" + "001200" + "0000" + "0000000000" + "290424" +
                   "J\xE1n Nov\xE1k Sent money" + "00000" + "290424"},
       },
       {}},
      {"stripe",
       "stripe (20240331).gpc",
       6,
       35230,
       40685,
       "074" + ucet + "EUR" + std::string(17, ' ') + "010324" + "00000000000000+" +
           "00000000005455+" + "00000000035230+" + "00000000040685+" + "001" + "310324" +
           std::string(14, ' '),
       {
           // The net amount, VS out of the description.
           {1, "075" + ucet + "0000000000000000" + "0000000000000" + "000000011615" + "2" +
                   "0002024031" + "000000" + "0000" + "0000000000" + "010324" +
                   "Fakt\xFAra FV2024031   " + "00000" + "010324"},
       },
       {}},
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
    for (const std::string& poznamka : p.poznamky)
      EXPECT_TRUE(std::any_of(host.riadky.begin(), host.riadky.end(),
                              [&](const std::string& r) { return r.ends_with(poznamka); }))
          << poznamka << "\n"
          << ::testing::PrintToString(host.riadky);
  }
}

// The wallet's download in three currencies, each the account of a profile
// of its own on one input folder: a statement of each currency with the
// balances of its Saldo column, and the export moved after the last.
TEST(PrikladyMapovani, TheWalletsDownloadBecomesAStatementOfEachCurrency) {
  const fs::path priecinok = fs::u8path(MIRVANO_MAPOVANIA);
  if (!fs::exists(priecinok)) GTEST_SKIP() << "no examples at " << MIRVANO_MAPOVANIA;
  Vysledok<Mapovanie> m = NacitajMapovanie(CitajSubor(priecinok / "paypal_pl.json"));
  ASSERT_TRUE(m) << m.dovod();
  DocasnyPriecinok tmp;
  fs::create_directories(tmp / "vstup");
  fs::create_directories(tmp / "vystup");
  ZapisSubor(tmp / "vstup" / "paypal_pl.csv", CitajSubor(priecinok / "paypal_pl.csv"));
  test::ZaznamovyHost host;
  host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
  host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
  host.nastavenia.Format = KlucMapovania(1);
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(std::move(*m));
  struct Mena {
    std::string mena, ucet, vypis;
    std::size_t polozky;
    std::string zostatky;  // old and new balance of the header
  };
  const std::vector<Mena> meny = {
      {"PLN", "2612345678", "paypal_pl (20240307).gpc", 2, "00000000250000+00000000325000+"},
      {"EUR", "2612345679", "paypal_pl (20240306).gpc", 3, "00000000030000+00000000048001+"},
      {"USD", "2612345680", "paypal_pl (20240303).gpc", 2, "00000000011100+00000000018900+"}};
  for (std::size_t i = 0; i < meny.size(); ++i) {
    SCOPED_TRACE(meny[i].mena);
    host.nastavenia.CisloUctu = meny[i].ucet;
    host.nastavenia.Mena = meny[i].mena;
    host.nastavenia.KonverzieInychProfilov.clear();
    for (std::size_t j = 0; j < meny.size(); ++j)
      if (j != i)
        host.nastavenia.KonverzieInychProfilov.push_back(
            {meny[j].mena, KlucMapovania(1), meny[j].ucet, meny[j].mena});
    const VysledokBehu v = test::VykonajBeh(host);
    EXPECT_EQ(v.Vypisy, 1);
    EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
    const Riadky abo(CitajSubor(tmp / "vystup" / meny[i].vypis));
    ASSERT_EQ(abo.size(), meny[i].polozky + 1);
    EXPECT_EQ(abo[0].substr(19, 3), meny[i].mena);
    EXPECT_EQ(abo[0].substr(45, 30), meny[i].zostatky);
    EXPECT_EQ(Subory(tmp / "vstup").size(), i + 1 < meny.size() ? 1u : 0u);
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
