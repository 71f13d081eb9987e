// The TrustPay reader: the record check, records across lines, the reasons
// given for rejected files, the item fields, and whole runs on real folders.
#include <gtest/gtest.h>

#include <map>

#include "common/subory.h"
#include "conversion/trustpay.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::SCrLf;
using Chyba = ChybaZaznamuTrustPay;

const std::string kBom = "\xEF\xBB\xBF";

// One record, by elements; the defaults are the record of the worked example.
struct ZaznamTp {
  std::string datum = "31. 03. 2012";
  std::string protiucet = "12-3456789012/5600";
  std::string suma = "-1250,00";
  std::string mena = "EUR";
  std::string suma2 = "1250,00";
  std::string mena2 = "EUR";
  std::string popis = "VS:20120315 KS:0308 Faktura";
  std::string treti = "Obchod";
  std::string cislo = "123456";

  std::string Text() const {
    return datum + ";\"" + protiucet + "\";" + suma + ";" + mena + ";" + suma2 + ";" + mena2 +
           ";\"" + popis + "\";\"" + treti + "\";" + cislo;
  }
};

const std::string kPriklad = ZaznamTp{}.Text();

// A record of the given day, its text naming the day.
std::string NaDen(const std::string& datum) {
  ZaznamTp z;
  z.datum = datum;
  z.popis = "Platba " + datum;
  return z.Text();
}

TEST(KontrolaRiadkuTrustPay, DecidesRecordNoRecordOrGoesOn) {
  auto s = [](auto zmen) {
    ZaznamTp z;
    zmen(z);
    return z.Text();
  };
  struct Pripad {
    std::string riadok;
    StavZaznamu vysledok;
    Chyba chyba;
  } pripady[] = {
      {kPriklad, StavZaznamu::Uplny, Chyba::Ziadna},
      {kBom + kPriklad, StavZaznamu::Uplny, Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.datum = "32. 13. 2012"; }), StavZaznamu::Uplny, Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.suma = "+0,50"; }), StavZaznamu::Uplny, Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.popis = "a;b,c;\"\"; x"; }), StavZaznamu::Ziadny, Chyba::ZaPopisom},
      {s([](ZaznamTp& z) { z.popis = "a;b,c; x"; }), StavZaznamu::Uplny, Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.protiucet = z.popis = z.treti = ""; }), StavZaznamu::Uplny,
       Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.cislo = "2147483647"; }), StavZaznamu::Uplny, Chyba::Ziadna},
      {s([](ZaznamTp& z) { z.cislo = "-2147483648"; }), StavZaznamu::Uplny, Chyba::Ziadna},
      // Not records.
      {"", StavZaznamu::Ziadny, Chyba::PrazdnyRiadok},
      {"  \t", StavZaznamu::Ziadny, Chyba::PrazdnyRiadok},
      {kBom, StavZaznamu::Ziadny, Chyba::PrazdnyRiadok},
      {"Dátum;\"Protiúčet\";Suma;Mena;Suma;Mena;\"Popis\";\"Typ\";ID", StavZaznamu::Ziadny,
       Chyba::Datum},
      {s([](ZaznamTp& z) { z.datum = "31.03.2012"; }), StavZaznamu::Ziadny, Chyba::Datum},
      {s([](ZaznamTp& z) { z.datum = "31. 3. 2012"; }), StavZaznamu::Ziadny, Chyba::Datum},
      {"31. 03. 2012", StavZaznamu::Ziadny, Chyba::ProtiucetBezUvodzoviek},
      {s([](ZaznamTp& z) { z.suma = "1250,00"; }), StavZaznamu::Ziadny, Chyba::Znamienko},
      {s([](ZaznamTp& z) { z.suma = "-1 250,00"; }), StavZaznamu::Ziadny, Chyba::Suma},
      {s([](ZaznamTp& z) { z.suma = "-1250.00"; }), StavZaznamu::Ziadny, Chyba::Suma},
      {s([](ZaznamTp& z) { z.suma = "-1250,0"; }), StavZaznamu::Ziadny, Chyba::Suma},
      {s([](ZaznamTp& z) { z.suma = "-1250,000"; }), StavZaznamu::Ziadny, Chyba::Suma},
      {s([](ZaznamTp& z) { z.suma = "-,00"; }), StavZaznamu::Ziadny, Chyba::Suma},
      {s([](ZaznamTp& z) { z.mena = "EU"; }), StavZaznamu::Ziadny, Chyba::Mena},
      {s([](ZaznamTp& z) { z.mena = "EURO"; }), StavZaznamu::Ziadny, Chyba::Mena},
      {s([](ZaznamTp& z) { z.suma2 = "1250"; }), StavZaznamu::Ziadny, Chyba::DruhaSuma},
      {s([](ZaznamTp& z) { z.mena2 = "EU"; }), StavZaznamu::Ziadny, Chyba::DruhaMena},
      {s([](ZaznamTp& z) { z.mena2 = "EURO"; }), StavZaznamu::Ziadny, Chyba::DruhaMena},
      {s([](ZaznamTp& z) { z.cislo = "2147483648"; }), StavZaznamu::Ziadny, Chyba::ZaverecneCislo},
      {s([](ZaznamTp& z) { z.cislo = ""; }), StavZaznamu::Ziadny, Chyba::ZaverecneCislo},
      {s([](ZaznamTp& z) { z.cislo = "0x1F"; }), StavZaznamu::Ziadny, Chyba::TextZaCislom},
      {kPriklad + " ", StavZaznamu::Ziadny, Chyba::TextZaCislom},
      {kPriklad + ";", StavZaznamu::Ziadny, Chyba::TextZaCislom},
      // A quoted text that is not closed in this line.
      {"31. 03. 2012;\"12-3456789012", StavZaznamu::Pokracuje, Chyba::NeuzavretyText},
      {"31. 03. 2012;\"12-3456789012/5600\";-1250,00;EUR;1250,00;EUR;\"VS:20120315 Fak",
       StavZaznamu::Pokracuje, Chyba::NeuzavretyText},
      {"31. 03. 2012;\"\";+1,00;EUR;1,00;EUR;\"\";\"Obch", StavZaznamu::Pokracuje,
       Chyba::NeuzavretyText},
  };
  for (const auto& p : pripady) {
    EXPECT_EQ(KontrolaRiadkuTrustPay(p.riadok), p.vysledok) << p.riadok;
    EXPECT_EQ(RozoberZaznamTrustPay(p.riadok).Chyba, p.chyba) << p.riadok;
  }
}

TEST(CitacTrustPay, CounterAccountRules) {
  struct Pripad {
    std::string text, prefix, cislo, kod;
  } pripady[] = {
      {"12-3456789012/5600", "12", "3456789012", "5600"},
      {"5600/12-3456789012", "12", "3456789012", "5600"},
      {"3456789012", "", "3456789012", "0000"},
      {"123456789012", "", "3456789012", "0000"},
      {"5/1", "", "05", "0001"},
      {"", "", "00", "0000"},
      {"1234567-12345678901/12345678", "234567", "2345678901", "2345678"},
      {"  0900 / 19 - 2600000000 ", "19", "2600000000", "0900"},
      // An IBAN is not taken apart: its last 10 bytes, a blank among them.
      {"SK31 1200 0000 1987 4263 7541", "", " 4263 7541", "0000"},
  };
  for (const auto& p : pripady) {
    const ProtiucetTrustPay u = CitacTrustPay::Protiucet(p.text);
    EXPECT_EQ(u.PrefixProtiuctu, p.prefix) << p.text;
    EXPECT_EQ(u.CisloProtiuctu, p.cislo) << p.text;
    EXPECT_EQ(u.KodBankyProtiuctu, p.kod) << p.text;
  }
}

TEST(CitacTrustPay, SymbolsAndText) {
  struct Pripad {
    std::string popis, ks, vs, ss, text;
  } pripady[] = {
      {"VS:20120315 KS:0308 Faktura", "0308", "20120315", "", "Faktura"},
      {"Platba VS:123 za tovar SS:77", "", "123", "77", "Platba za tovar "},
      {"VS:12345678901234 zvysok", "", "1234567890", "", "zvysok"},
      {"Platba za sluzby mesiac marec 2012", "", "", "", "Platba za sluzby mes"},
      {"vs:123 Faktura VS:", "", "", "", "vs:123 Faktura "},
      // Cut by bytes: the 20th byte is the first half of "í".
      {"Úhrada faktúry číslo 12", "", "", "", "Úhrada faktúry č\xC3"},
  };
  for (const auto& p : pripady) {
    const SymbolyTrustPay s = CitacTrustPay::Symboly(p.popis);
    EXPECT_EQ(s.KonstantnySymbol, p.ks) << p.popis;
    EXPECT_EQ(s.VariabilnySymbol, p.vs) << p.popis;
    EXPECT_EQ(s.SpecifickySymbol, p.ss) << p.popis;
    EXPECT_EQ(s.TextPolozky, p.text) << p.popis;
  }
}

TEST(CitacTrustPay, ItemFieldsOfARecord) {
  PolozkaVypisu p = CitacTrustPay::Polozka(kBom + kPriklad);
  EXPECT_EQ(p.DatumSpracovania, "20120331");
  EXPECT_EQ(p.DatumZuctovania, "20120331");
  EXPECT_EQ(p.Suma, "125000");
  EXPECT_EQ(p.Mena, "EUR");
  EXPECT_TRUE(p.Debet);
  EXPECT_EQ(p.CisloProtiuctu, "3456789012");
  EXPECT_EQ(p.TextPolozky, "Faktura");

  ZaznamTp z;
  z.datum = "32. 13. 2012";
  z.suma = "+0,50";
  z.mena = "CZK";
  z.mena2 = "EUR";
  p = CitacTrustPay::Polozka(z.Text());
  EXPECT_EQ(p.DatumSpracovania, "20121332");
  EXPECT_EQ(p.Suma, "050");
  EXPECT_EQ(p.Mena, "CZK");
  EXPECT_FALSE(p.Debet);
}

struct Prijate {
  std::vector<std::string> dni;
  std::vector<PolozkaVypisu> polozky;
};

Prijate Polozky(const std::string& obsah) {
  const Riadky r(obsah);
  Prijate p;
  EXPECT_TRUE(CitacTrustPay().Skontroluj(r).JePlatny) << CitacTrustPay().Skontroluj(r).Popis();
  EXPECT_EQ(CitacTrustPay()
                .Polozky(r, '>',
                         [&](std::string_view den, const PolozkaVypisu& polozka) {
                           p.dni.emplace_back(den);
                           p.polozky.push_back(polozka);
                         })
                .dovod(),
            "");
  return p;
}

TEST(CitacTrustPay, AQuotedTextThatSpansLinesIsOneRecordJoinedByABlank) {
  ZaznamTp z;
  z.popis = "Platba\r\nza\ntovar\rVS:55";
  z.datum = "30. 03. 2012";
  const std::string obsah = SCrLf({NaDen("29. 03. 2012"), z.Text(), NaDen("31. 03. 2012")});
  const Riadky r(obsah);
  ASSERT_EQ(r.size(), 6u);
  const Prijate p = Polozky(obsah);
  EXPECT_EQ(p.dni, (std::vector<std::string>{"29. 03. 2012", "30. 03. 2012", "31. 03. 2012"}));
  ASSERT_EQ(p.polozky.size(), 3u);
  EXPECT_EQ(p.polozky[1].TextPolozky, "Platba za tovar ");
  EXPECT_EQ(p.polozky[1].VariabilnySymbol, "55");
  EXPECT_EQ(test::Kluc(CitacTrustPay(), r).Datum, "20120331");
}

TEST(CitacTrustPay, ItemsComeInFileOrderAndTheKeyIsTheLastRecordsDate) {
  const std::string obsah =
      SCrLf({kBom + NaDen("31. 03. 2012"), NaDen("29. 03. 2012"), NaDen("30. 03. 2012")});
  const Riadky r(obsah);
  const KlucSuboru k = test::Kluc(CitacTrustPay(), r);
  EXPECT_EQ(k.Datum, "20120330");
  EXPECT_EQ(k.Znacka, ' ');
  EXPECT_EQ(Polozky(obsah).dni,
            (std::vector<std::string>{"31. 03. 2012", "29. 03. 2012", "30. 03. 2012"}));

  const Riadky lenBom(SCrLf({kBom + NaDen("15. 01. 2012")}));
  EXPECT_EQ(test::Kluc(CitacTrustPay(), lenBom).Datum, "20120115");
}

TEST(CitacTrustPay, RejectedFilesSayWhichLineAndWhy) {
  const std::string ok = kPriklad;
  auto s = [](auto zmen) {
    ZaznamTp z;
    zmen(z);
    return z.Text();
  };
  struct Pripad {
    std::string obsah;
    std::string popis;
  } pripady[] = {
      {"", "súbor je prázdny"},
      {SCrLf({ok, ok, ""}), "riadok 3: prázdny riadok"},
      {SCrLf({ok, "", ok}), "riadok 2: prázdny riadok"},
      {SCrLf({"Dátum;\"Protiúčet\";Suma;Mena;Suma;Mena;\"Popis\";\"Typ\";ID", ok}),
       "riadok 1: neplatný dátum"},
      {SCrLf({ok, s([](ZaznamTp& z) { z.datum = "31.3.2012"; })}), "riadok 2: neplatný dátum"},
      {SCrLf({"31. 03. 2012;12-3456789012/5600;-1250,00;EUR;1250,00;EUR;Faktura;Obchod;1"}),
       "riadok 1: za dátumom nenasleduje protiúčet v úvodzovkách"},
      {SCrLf({s([](ZaznamTp& z) { z.protiucet = "12\"34"; })}),
       "riadok 1: za protiúčtom v úvodzovkách nenasleduje bodkočiarka"},
      {SCrLf({s([](ZaznamTp& z) { z.suma = "1250,00"; })}),
       "riadok 1: suma nemá znamienko + alebo -"},
      {SCrLf({ok, ok, ok, s([](ZaznamTp& z) { z.suma = "-1250.00"; })}), "riadok 4: neplatná suma"},
      {SCrLf({s([](ZaznamTp& z) { z.mena = "EURO"; })}), "riadok 1: neplatný kód meny"},
      {SCrLf({s([](ZaznamTp& z) { z.suma2 = "1250,0"; })}), "riadok 1: neplatná druhá suma"},
      {SCrLf({s([](ZaznamTp& z) { z.mena2 = "EU"; })}), "riadok 1: neplatný druhý kód meny"},
      {SCrLf({"31. 03. 2012;\"\";-1,00;EUR;1,00;EUR;Faktura;\"Obchod\";1"}),
       "riadok 1: za druhým kódom meny nenasleduje popis platby v úvodzovkách"},
      {SCrLf({s([](ZaznamTp& z) { z.popis = "Platba \"ABC\" s.r.o."; })}),
       "riadok 1: za popisom platby nenasleduje ďalší text v úvodzovkách"},
      {SCrLf({s([](ZaznamTp& z) { z.treti = "Obchod\" "; })}),
       "riadok 1: za posledným textom v úvodzovkách nenasleduje bodkočiarka"},
      {SCrLf({s([](ZaznamTp& z) { z.cislo = "99999999999"; })}),
       "riadok 1: neplatné záverečné číslo"},
      {SCrLf({ok, ok + ";"}), "riadok 2: za záverečným číslom nasleduje ďalší text"},
      // A quoted text left open: named by the line that opens it.
      {SCrLf({ok, ok, ok, ok, ok, ok, ok, ok, "31. 03. 2012;\"\";-1,00;EUR;1,00;EUR;\"Platba",
              "za tovar"}),
       "riadok 9: text v úvodzovkách otvorený na riadku 9 nie je nikdy uzavretý"},
      {SCrLf({ok, "31. 03. 2012;\"\";-1,00;EUR;1,00;EUR;\"Platba", "za tovar\";\"Obchod"}),
       "riadok 2: text v úvodzovkách otvorený na riadku 3 nie je nikdy uzavretý"},
      // An unclosed counter-account swallows the next line, which then fails.
      {SCrLf({ok, "31. 03. 2012;\"12-3456789012/5600;-1250,00;EUR", ok}),
       "riadok 2: za protiúčtom v úvodzovkách nenasleduje bodkočiarka (záznam pokračuje až po "
       "riadok 3)"},
  };
  for (const auto& p : pripady) {
    const Riadky r(p.obsah);
    const Kontrola k = CitacTrustPay().Skontroluj(r);
    EXPECT_FALSE(k.JePlatny) << p.obsah;
    EXPECT_EQ(k.Popis(), p.popis) << p.obsah;
  }
}

// Whole runs of the TrustPay conversion on real folders.
class TrustPayBeh : public ::testing::Test {
 protected:
  struct Vysledok {
    std::vector<std::string> zaznam;            // log lines between the separator and the last line
    std::string posledny;                       // the last log line
    std::vector<int> ulozene;                   // statement numbers stored
    std::map<std::string, std::string> vystup;  // output folder: name -> bytes
    std::vector<std::string> vstup;             // names left in the input folder
  };

  // Converts `subory` (name, bytes) in fresh folders.
  Vysledok Spusti(const std::vector<std::pair<std::string, std::string>>& subory,
                  int periodicita = 0, int cislo = 7) {
    const fs::path beh = tmp / std::to_string(++behy_);
    fs::create_directories(beh / "vstup");
    fs::create_directories(beh / "vystup");
    for (const auto& [nazov, obsah] : subory)
      test::ZapisSubor(beh / "vstup" / CestaZUtf8(nazov), obsah);
    test::ZaznamovyHost host;
    host.nastavenia.PriecinokVstup = CestaUtf8(beh / "vstup");
    host.nastavenia.PriecinokVystup = CestaUtf8(beh / "vystup");
    host.nastavenia.Format = kKlucTrustPay;
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.KodBanky = "9952";
    host.nastavenia.Periodicita = periodicita;
    host.nastavenia.Znova = true;  // the samples share items; the order is what counts here
    host.cislo = cislo;
    VykonajBeh(host);
    Vysledok v;
    EXPECT_EQ(host.riadky.front(), std::string(100, '-'));
    v.zaznam = test::BezSuctov({host.riadky.begin() + 1, host.riadky.end() - 1});
    v.posledny = host.riadky.back();
    v.ulozene = host.ulozene;
    for (const auto& nazov : test::Subory(beh / "vystup"))
      v.vystup[nazov] = test::CitajSubor(beh / "vystup" / CestaZUtf8(nazov));
    v.vstup = test::Subory(beh / "vstup");
    return v;
  }

  test::DocasnyPriecinok tmp;
  int behy_ = 0;
};

TEST_F(TrustPayBeh, WorkedExampleByteForByte) {
  const std::string vstup = kPriklad + "\r\n";
  const Vysledok v = Spusti({{"v.csv", vstup}});
  EXPECT_EQ(v.zaznam, std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120331).clr"});
  EXPECT_EQ(v.posledny, "Číslo ďalšieho výpisu: 8");
  EXPECT_EQ(v.ulozene, std::vector<int>{8});
  EXPECT_TRUE(v.vstup.empty());
  EXPECT_EQ(v.vystup,
            (std::map<std::string, std::string>{
                {"v.csv", vstup},
                {"v.csv (20120331).clr",
                 SCrLf({"HD:11 20120331 9952 1 5600", "KC:125000 20120331 EUR", "ID:20120331",
                        "EC:0308", "UD: 2612345678", "UK:12 3456789012 Faktura", "ZD:20120315",
                        "ZK:20120315", "HD:51 20120331 9952 2 1030", "IN:1 1", "S1:1 125000",
                        "HD:52 20120331 9952 3 9952", "ZV:EUR 9952 0 20120331 7 1 0 + R",
                        "KV:3 125000 + 0 + 125000 - R"})}}));
}

TEST_F(TrustPayBeh, AByteOrderMarkChangesNothing) {
  const std::vector<std::string> zaznamy = {NaDen("30. 03. 2012"), NaDen("30. 03. 2012"),
                                            NaDen("31. 03. 2012")};
  for (int periodicita : {0, 1}) {
    const Vysledok bez = Spusti({{"v.csv", SCrLf(zaznamy)}}, periodicita);
    const Vysledok s = Spusti({{"v.csv", kBom + SCrLf(zaznamy)}}, periodicita);
    EXPECT_EQ(s.zaznam, bez.zaznam);
    ASSERT_EQ(s.vystup.size(), bez.vystup.size());
    for (const auto& [nazov, obsah] : bez.vystup) {
      if (nazov != "v.csv") {
        EXPECT_EQ(s.vystup.at(nazov), obsah) << nazov;
      }
    }
    EXPECT_EQ(s.vystup.at("v.csv"), kBom + SCrLf(zaznamy));  // moved unchanged
  }
}

TEST_F(TrustPayBeh, PerInputOrPerDay) {
  const std::string subor =
      SCrLf({NaDen("30. 03. 2012"), NaDen("30. 03. 2012"), NaDen("31. 03. 2012")});

  Vysledok v = Spusti({{"v.csv", subor}}, 0);
  EXPECT_EQ(v.zaznam, std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120331).clr"});
  EXPECT_NE(v.vystup.at("v.csv (20120331).clr").find("IN:1 3\r\n"), std::string::npos);

  v = Spusti({{"v.csv", subor}}, 1);
  EXPECT_EQ(v.zaznam, (std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120330).clr",
                                                "Vygenerovaný výpis č. 8: v.csv (20120331).clr"}));
  EXPECT_NE(v.vystup.at("v.csv (20120330).clr").find("IN:1 2\r\n"), std::string::npos);
  EXPECT_NE(v.vystup.at("v.csv (20120331).clr").find("IN:1 1\r\n"), std::string::npos);
  EXPECT_EQ(v.posledny, "Číslo ďalšieho výpisu: 9");
  EXPECT_TRUE(v.vstup.empty());
}

TEST_F(TrustPayBeh, NewestFirstFilesKeepTheirOrder) {
  const std::string subor =
      SCrLf({NaDen("31. 03. 2012"), NaDen("30. 03. 2012"), NaDen("29. 03. 2012")});

  // One statement per file is dated by its last record in file order.
  Vysledok v = Spusti({{"v.csv", subor}}, 0);
  EXPECT_EQ(v.zaznam, std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120329).clr"});

  v = Spusti({{"v.csv", subor}}, 1);
  EXPECT_EQ(v.zaznam, (std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120331).clr",
                                                "Vygenerovaný výpis č. 8: v.csv (20120330).clr",
                                                "Vygenerovaný výpis č. 9: v.csv (20120329).clr"}));
  EXPECT_NE(v.vystup.at("v.csv (20120331).clr").find("ZV:EUR 9952 0 20120331 7 1 0 + R"),
            std::string::npos);
}

TEST_F(TrustPayBeh, ADayThatComesBackGetsItsOwnFile) {
  const Vysledok v = Spusti(
      {{"v.csv", SCrLf({NaDen("30. 03. 2012"), NaDen("31. 03. 2012"), NaDen("30. 03. 2012")})}}, 1);
  EXPECT_EQ(v.zaznam,
            (std::vector<std::string>{"Vygenerovaný výpis č. 7: v.csv (20120330).clr",
                                      "Vygenerovaný výpis č. 8: v.csv (20120331).clr",
                                      "Vygenerovaný výpis č. 9: v.csv (20120330 2).clr"}));
  EXPECT_NE(v.vystup.at("v.csv (20120330).clr").find(" 7 1 0 + R"), std::string::npos);
  EXPECT_NE(v.vystup.at("v.csv (20120330 2).clr").find(" 9 1 0 + R"), std::string::npos);
}

TEST_F(TrustPayBeh, FilesAreConvertedByLastDateThenNameWithoutRegardToCase) {
  const Vysledok v = Spusti({{"b.csv", SCrLf({NaDen("31. 03. 2012")})},
                             {"A.csv", SCrLf({NaDen("01. 04. 2012"), NaDen("31. 03. 2012")})},
                             {"C.csv", SCrLf({NaDen("31. 03. 2012"), NaDen("15. 03. 2012")})},
                             {"zly.csv", "Dátum;Suma\r\n" + SCrLf({NaDen("31. 03. 2012")})}});
  ASSERT_EQ(v.zaznam.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(v.zaznam.begin(), v.zaznam.begin() + 3),
            (std::vector<std::string>{"Vygenerovaný výpis č. 7: C.csv (20120315).clr",
                                      "Vygenerovaný výpis č. 8: A.csv (20120331).clr",
                                      "Vygenerovaný výpis č. 9: b.csv (20120331).clr"}));
  EXPECT_EQ(v.zaznam[3], "Súbory, ktoré nie sú platnými bankovými výpismi: zly.csv");
  EXPECT_EQ(v.zaznam[4], "  zly.csv: riadok 1: neplatný dátum");
  EXPECT_EQ(v.vstup, std::vector<std::string>{"zly.csv"});
}

}  // namespace
}  // namespace mirvano
