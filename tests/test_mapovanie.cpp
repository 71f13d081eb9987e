#include <gtest/gtest.h>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/mapovanie.h"
#include "conversion/windows1250.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::CitajSubor;
using test::DocasnyPriecinok;
using test::Subory;
using test::ZapisSubor;

// A complete mapping with a signed amount; `stlpce` and `navyse` replace or
// add keys of "columns" and of the whole.
std::string Json(const std::string& stlpce = R"("amount": "Suma")",
                 const std::string& navyse = "") {
  return R"({"name": "Skúšobná banka", "extension": ".csv", "encoding": "utf-8",
    "separator": ";", "decimal": ",", "thousands": " ", "date_format": "dd.mm.yyyy",
    "output": "abo",)" +
         navyse + R"( "columns": {"date": "Dátum", "currency": {"fixed": "EUR"},
      "counter_account": "Protiúčet", "vs": "VS", "text": ["Popis", "Poznámka"])" +
         (stlpce.empty() ? "" : ", " + stlpce) + "}}";
}

Mapovanie Nacitaj(const std::string& json) {
  Vysledok<Mapovanie> m = NacitajMapovanie(json);
  EXPECT_TRUE(m) << m.dovod();
  return m ? *m : Mapovanie{};
}

TEST(NacitajMapovanie, SaysWhichKeyIsMissingOrWrong) {
  struct Pripad {
    std::string json, chyba;
  };
  const std::vector<Pripad> pripady = {
      {"{", "mapovanie nie je platný JSON"},
      {"[]", "mapovanie musí byť objekt JSON"},
      {R"({"extension": ".csv"})", "chýba kľúč „name“"},
      {Json(R"("amount": "Suma")", R"("seperator": ",",)"), "neznámy kľúč „seperator“"},
      {Json(R"("amount": "Suma")", R"("quote": "''",)"), "kľúč „quote“ musí byť jeden znak"},
      {Json(R"("amount": "Suma")", R"("skip_lines": -1,)"),
       "kľúč „skip_lines“ musí byť celé číslo"},
      {Json(R"("amount": "Suma")", R"("bank_code": "11",)"),
       "kľúč „bank_code“ musí byť štvorciferný"},
      {Json(R"("amount": "Suma")", R"("header": false,)"),
       "kľúč „columns.date“ menuje stĺpec názvom, ale export nemá hlavičku"},
      {Json(""), "chýba kľúč „columns.amount“ (alebo „columns.debit“ a „columns.credit“)"},
      {Json(R"("debit": 5)"), "chýba kľúč „columns.credit“"},
      {Json(R"("amount": 0)"), "kľúč „columns.amount“ musí byť číslo stĺpca od 1"},
      {Json(R"("amount": "Suma", "debit": 3, "credit": 4)"), "sa vylučujú"},
      {Json(R"("amount": "Suma", "direction": {"column": "Typ", "debit": ["D"]})"),
       "chýba kľúč „columns.direction.credit“"},
      {Json(R"("amount": "Suma", "vs": {"column": "Popis", "pattern": "VS(\\d+"})"),
       "kľúč „columns.vs.pattern“ nie je platný regulárny výraz"},
      {Json(R"("amount": "Suma", "iban": "IBAN")"), "neznámy kľúč „columns.iban“"},
      {Json(R"j("amount": "Suma", "id": {"column": "Popis", "pattern": "ID(\\d+"})j"),
       "kľúč „columns.id.pattern“ nie je platný regulárny výraz"},
      {Json(R"("amount": "Suma", "own_account": 0)"),
       "kľúč „columns.own_account“ musí byť číslo stĺpca od 1"},
      // The line of the own account: one of those before the header.
      {Json(R"("amount": "Suma")", R"("skip_lines": 2, "own_account_line": 1,)"),
       "kľúč „own_account_line“ musí byť objekt s kľúčmi line a pattern"},
      {Json(R"("amount": "Suma")", R"("skip_lines": 2, "own_account_line": {"line": 1},)"),
       "chýba kľúč „own_account_line.pattern“"},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": 1, "pattern": ".", "group": 1},)"),
       "neznámy kľúč „own_account_line.group“"},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": 0, "pattern": "."},)"),
       "kľúč „own_account_line.line“ musí byť číslo riadku od 1"},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": "1", "pattern": "."},)"),
       "kľúč „own_account_line.line“ musí byť číslo riadku od 1"},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": 3, "pattern": "."},)"),
       "kľúč „own_account_line.line“ musí byť jeden z riadkov pred hlavičkou, ktoré preskakuje "
       "kľúč „skip_lines“ (2)"},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": 1, "pattern": "("},)"),
       "kľúč „own_account_line.pattern“ nie je platný regulárny výraz: ("},
      {Json(R"("amount": "Suma")",
            R"("skip_lines": 2, "own_account_line": {"line": 1, "pattern": ""},)"),
       "kľúč „own_account_line.pattern“ musí byť neprázdny regulárny výraz"},
      {Json(R"("amount": "Suma", "own_account": "Účet")",
            R"("skip_lines": 2, "own_account_line": {"line": 1, "pattern": "."},)"),
       "kľúče „columns.own_account“ a „own_account_line“ sa vylučujú"},
  };
  for (const Pripad& p : pripady) {
    const Vysledok<Mapovanie> m = NacitajMapovanie(p.json);
    ASSERT_FALSE(m) << p.json;
    EXPECT_NE(m.dovod().find(p.chyba), std::string::npos) << m.dovod() << "\n  for " << p.json;
  }
  for (const auto& [kluc, zle] :
       std::vector<std::pair<std::string, std::string>>{{"encoding", "\"latin-1\""},
                                                        {"output", "\"pdf\""},
                                                        {"decimal", "\";\""},
                                                        {"extension", "\"csv\""},
                                                        {"date_format", "\"yyyy\""}}) {
    std::string json = Json();
    const std::size_t k = json.find("\"" + kluc + "\"");
    ASSERT_NE(k, std::string::npos) << kluc;
    const std::size_t od = json.find(':', k) + 2, po = json.find("\",", od + 1) + 1;
    json.replace(od, po - od, zle);
    const Vysledok<Mapovanie> m = NacitajMapovanie(json);
    ASSERT_FALSE(m) << json;
    EXPECT_NE(m.dovod().find("kľúč „" + kluc + "“"), std::string::npos) << m.dovod();
  }
  EXPECT_TRUE(NacitajMapovanie(Json()));
}

// An export of the mapping Json(): the header and rows of date, amount,
// counter-account, VS, text and a note.
std::string Export(const std::vector<std::string>& riadky,
                   std::string hlavicka = "Dátum;Suma;Protiúčet;VS;Popis;Poznámka") {
  std::string text = hlavicka + "\r\n";
  for (const std::string& r : riadky) text += r + "\r\n";
  return text;
}

std::vector<PolozkaVypisu> Polozky(const Mapovanie& m, std::string obsah) {
  const Riadky riadky(std::move(obsah));
  const RozborMapovania r = RozoberExport(m, riadky);
  EXPECT_TRUE(r.Test().JePlatny) << r.Test().Popis();
  std::vector<PolozkaVypisu> polozky;
  for (const RiadokMapovania& riadok : r.Riadky)
    if (riadok.Polozka) polozky.push_back(*riadok.Polozka);
  return polozky;
}

TEST(CitacMapovania, ReadsEachFormOfTheAmount) {
  struct Pripad {
    std::string stlpce, hlavicka, riadok;
    std::string suma;
    bool debet;
  };
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;";
  const std::string r = "31.01.2024;;;;;";
  const std::vector<Pripad> pripady = {
      {R"("amount": "Suma")", h + "Suma", r + "-1 234,50", "123450", true},
      {R"("amount": "Suma")", h + "Suma", r + "\"1 234,5\"", "123450", false},
      {R"("amount": "Suma")", h + "Suma", r + "12,30-", "1230", true},
      {R"("debit": "Výdaj", "credit": "Príjem")", h + "Výdaj;Príjem", r + "10,00;", "1000", true},
      {R"("debit": "Výdaj", "credit": "Príjem")", h + "Výdaj;Príjem", r + "-10,00;", "1000", true},
      {R"("debit": "Výdaj", "credit": "Príjem")", h + "Výdaj;Príjem", r + ";7", "700", false},
      {R"("amount": 6, "direction": {"column": "Typ", "debit": ["Debet"], "credit": ["Kredit"]})",
       h + "Suma;Typ", r + "5,00;DEBET", "500", true},
      {R"("amount": 6, "direction": {"column": 7, "debit": ["D"], "credit": ["C", "K"]})",
       h + "Suma;Typ", r + "-5,00;k", "500", false},
  };
  for (const Pripad& p : pripady) {
    const std::vector<PolozkaVypisu> polozky =
        Polozky(Nacitaj(Json(p.stlpce)), Export({p.riadok}, p.hlavicka));
    ASSERT_EQ(polozky.size(), 1u) << p.stlpce << " " << p.riadok;
    EXPECT_EQ(polozky[0].Suma, p.suma) << p.riadok;
    EXPECT_EQ(polozky[0].Debet, p.debet) << p.riadok;
  }
}

TEST(CitacMapovania, ReadsEachFormOfTheDate) {
  struct Pripad {
    std::vector<std::string> formaty;
    std::string text, datum;
  };
  for (const Pripad& p : std::vector<Pripad>{
           {{"dd.mm.yyyy"}, "31.01.2024", "20240131"},
           {{"yyyy-mm-dd"}, "2024-02-29 13:05:00", "20240229"},
           {{"yyyy-mm-dd"}, "2024-02-29T13:05:00Z", "20240229"},
           {{"d. m. yyyy"}, "1. 2. 2024", "20240201"},
           {{"d.m.yy"}, "5.12.23", "20231205"},
           {{"mm/dd/yyyy", "dd.mm.yyyy"}, "07.03.2024", "20240307"},
           {{"dd.mm.yyyy"}, "29.02.2023", ""},
           {{"dd.mm.yyyy"}, "1.2.2024", ""},
           {{"yyyy-mm-dd"}, "2024-13-01", ""},
           {{"dd.mm.yyyy"}, "31.01.2024x", ""},
       }) {
    const Vysledok<std::string> d = CitajDatumMapovania(p.text, p.formaty);
    EXPECT_EQ(d ? *d : std::string(), p.datum) << p.text << " " << d.dovod();
  }
}

TEST(CitajProtiucet, TakesSlovakAndCzechIbansApartAndChecksThem) {
  struct Pripad {
    std::string text, prefix, cislo, kod;
    bool platny = true;
  };
  for (const Pripad& p : std::vector<Pripad>{
           {"SK31 1200 0000 1987 4263 7541", "19", "8742637541", "1200"},
           {"sk3112000000198742637541", "19", "8742637541", "1200"},
           {"CZ6508000000192000145399", "19", "2000145399", "0800"},
           {"DE89370400440532013000", "", "", ""},
           {"19-123457/0900", "19", "123457", "0900"},
           {"2612345678", "", "2612345678", ""},
           {"", "", "", ""},
           {"SK3112000000198742637542", "", "", "", false},
           {"CZ65080000001920001453", "", "", "", false},
           {"12345678901", "", "", "", false},
           {"-123/0900", "", "", "", false},
           {"123/09", "", "", "", false},
       }) {
    const Vysledok<Protiucet> u = CitajProtiucet(p.text);
    ASSERT_EQ(u.ok(), p.platny) << p.text << " " << u.dovod();
    if (!u) continue;
    EXPECT_EQ(u->Prefix, p.prefix) << p.text;
    EXPECT_EQ(u->Cislo, p.cislo) << p.text;
    EXPECT_EQ(u->KodBanky, p.kod) << p.text;
  }
}

TEST(Windows1250, KeepsItsLettersAndPutsACloseOneForEveryOther) {
  EXPECT_EQ(Utf8NaWindows1250("Žluťoučký kůň – „Ľ“ €"),
            "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x96 \x84\xBC\x93 \x80");
  EXPECT_EQ(Utf8NaWindows1250("Søren Ñúñez Æsir ǅ 中"), "Soren N\xFAnez AEsir ? ?");
  EXPECT_EQ(Utf8NaWindows1250("a\xFF"
                              "b\xC3"),
            "a?b?");  // bytes that are not UTF-8
  EXPECT_EQ(Windows1250NaUtf8("\x8Elu\x9Dou\xE8k\xFD \x81"), "Žluťoučký ?");
}

TEST(CitacMapovania, TakesValuesApartAndMakesTextsWindows1250) {
  const Mapovanie m = Nacitaj(Json(
      R"j("amount": "Suma", "vs": {"column": "Popis", "pattern": "VS[: ]*(\\d+)"},
          "ks": {"column": 6, "pattern": "KS(\\d{4})"})j"));
  const std::vector<PolozkaVypisu> p = Polozky(
      m, Export({"02.01.2024;+15,00;SK3112000000198742637541;;Faktúra VS: 2024001 ďakujeme;KS0308",
                 "03.01.2024;-2,5;;;;"}));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].DatumSpracovania, "20240102");
  EXPECT_EQ(p[0].DatumZuctovania, "20240102");
  EXPECT_EQ(p[0].Mena, "EUR");
  EXPECT_EQ(p[0].PrefixProtiuctu + "-" + p[0].CisloProtiuctu + "/" + p[0].KodBankyProtiuctu,
            "19-8742637541/1200");
  EXPECT_EQ(p[0].VariabilnySymbol, "2024001");
  EXPECT_EQ(p[0].KonstantnySymbol, "0308");
  EXPECT_EQ(p[0].TextPolozky, "Fakt\xFAra VS: 2024001 ");  // 20 bytes of "Popis Poznámka"
  EXPECT_EQ(p[1].Suma, "250");
  EXPECT_TRUE(p[1].Debet);
  EXPECT_EQ(p[1].TextPolozky, "");
}

TEST(CitacMapovania, ReadsWindows1250ExportsWithSkippedLinesAndQuotedLineBreaks) {
  const Mapovanie m = Nacitaj(
      Json(R"("amount": "Suma")", R"("encoding": "windows-1250", "skip_lines": 2, "quote": "'",)")
          .replace(Json().find("\"encoding\": \"utf-8\","), 20, ""));
  const std::string obsah =
      "V\xFDpis \xFA\xE8tu\r\nObdobie: janu\xE1r\r\n"
      "D\xE1tum;Suma;Proti\xFA\xE8\x65t;VS;Popis;Pozn\xE1mka\r\n"
      "05.01.2024;1,00;;;'riadok\r\n\xB9\x61lka ''x''';\r\n";
  const std::vector<PolozkaVypisu> p = Polozky(m, obsah);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].TextPolozky, "riadok \xB9\x61lka 'x'");
}

// Exports saved with a byte-order mark often quote every cell, the first
// header cell too.
TEST(CitacMapovania, ReadsAQuotedFirstCellBehindAByteOrderMark) {
  const std::vector<PolozkaVypisu> p = Polozky(
      Nacitaj(Json()), "\xEF\xBB\xBF" + Export({"\"05.01.2024\";\"1,00\";;;;"},
                                               "\"Dátum\";\"Suma\";Protiúčet;VS;Popis;Poznámka"));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].DatumSpracovania, "20240105");
  EXPECT_EQ(p[0].Suma, "100");
}

TEST(CitacMapovania, ARefusedFileSaysTheLineAndTheField) {
  const CitacMapovania citac(std::make_shared<Mapovanie>(Nacitaj(Json())));
  struct Pripad {
    std::string obsah, popis;
  };
  for (const Pripad& p : std::vector<Pripad>{
           {Export({"01.01.2024;1,00;;;;", "02.01.2024;1,0a;;;;"}),
            "riadok 3: suma (stĺpec „Suma“): „1,0a“ nie je suma"},
           {Export({"32.01.2024;1,00;;;;"}),
            "riadok 2: dátum (stĺpec „Dátum“): „32.01.2024“ nie je dátum v tvare dd.mm.yyyy"},
           {Export({"01.01.2024;1,00;SK3112000000198742637542;;;"}), "riadok 2: protiúčet"},
           {Export({"01.01.2024;1,00;;12A;;"}), "riadok 2: variabilný symbol (stĺpec „VS“)"},
           {Export({"01.01.2024;1,00"}),
            "riadok 2: protiúčet (stĺpec „Protiúčet“: riadok má len 2 stĺpcov)"},
           {Export({"01.01.2024;1,00;;;;"}, "Dátum;Suma;Účet;VS;Popis;Poznámka"),
            "riadok 1: v hlavičke chýba stĺpec „Protiúčet“"},
           {Export({}), "súbor nemá žiadny záznam"},
           {Export({"01.01.2024;1,00;;;\"bez konca;"}),
            "text v úvodzovkách otvorený na riadku 2 nie je nikdy uzavretý"},
       }) {
    const Riadky riadky(p.obsah);
    const Kontrola k = citac.Skontroluj(riadky);
    EXPECT_FALSE(k.JePlatny) << p.obsah;
    EXPECT_EQ(k.Popis().substr(0, p.popis.size()), p.popis) << k.Popis();
  }
}

// An export in another encoding than its mapping's is refused, not read
// garbled: PayPal's sample (UTF-8 with a byte-order mark) under a mapping
// that says windows-1250, and a Windows-1250 export under utf-8.
TEST(CitacMapovania, RefusesAnExportInAnotherEncoding) {
  const fs::path priklady = fs::u8path(MIRVANO_MAPOVANIA);
  if (!fs::exists(priklady)) GTEST_SKIP() << "no examples at " << MIRVANO_MAPOVANIA;
  Mapovanie paypal = Nacitaj(CitajSubor(priklady / "paypal.json"));
  paypal.Kodovanie = KodovanieMapovania::Windows1250;
  struct Pripad {
    Mapovanie mapovanie;
    std::string obsah, popis;
  } pripady[] = {
      {paypal, CitajSubor(priklady / "paypal.csv"),
       "súbor je v kódovaní UTF-8 (začína značkou BOM), mapovanie čaká windows-1250"},
      {Nacitaj(Json()), Export({"01.01.2024;1,00;;;Platba;", "02.01.2024;1,00;;;Horv\xE1th;"}),
       "riadok 3: súbor je v kódovaní windows-1250 alebo inom, nie v UTF-8, mapovanie čaká "
       "utf-8"},
  };
  for (const Pripad& p : pripady) {
    const Riadky riadky(p.obsah);
    const RozborMapovania r = RozoberExport(p.mapovanie, riadky);
    EXPECT_EQ(r.Test().Popis(), p.popis);
    EXPECT_TRUE(r.Riadky.empty());
  }
}

TEST(CitacMapovania, OrdersByTheFirstAndLastRows) {
  const CitacMapovania citac(std::make_shared<Mapovanie>(Nacitaj(Json())));
  struct Pripad {
    std::vector<std::string> riadky;
    std::string datum;
    char znacka;
  };
  for (const Pripad& p : std::vector<Pripad>{
           {{"01.01.2024;1;;;;", "03.01.2024;2;;;;"}, "20240103", '<'},
           {{"03.01.2024;1;;;;", "01.01.2024;2;;;;"}, "20240103", '>'},
           {{"02.01.2024;1;;;;", "02.01.2024;2;;;;"}, "20240102", ' '},
       }) {
    const Riadky r(Export(p.riadky));
    const KlucSuboru k = test::Kluc(citac, r);
    EXPECT_EQ(k.Datum, p.datum);
    EXPECT_EQ(k.Znacka, p.znacka);
    std::vector<std::string> sumy;
    ASSERT_TRUE(citac.Polozky(r, k.Znacka, [&](std::string_view, const PolozkaVypisu& pol) {
      sumy.push_back(pol.Suma);
    }));
    EXPECT_EQ(sumy, (p.znacka == '>' ? std::vector<std::string>{"200", "100"}
                                     : std::vector<std::string>{"100", "200"}));
  }
}

// The own account 1111111111 of bank 1100 as its IBAN.
const std::string kIban1111 = "SK7811000000001111111111";

TEST(CitacMapovania, ReadsTheIdAndTheOwnAccountOfEveryRow) {
  const CitacMapovania citac(std::make_shared<Mapovanie>(
      Nacitaj(Json(R"j("amount": "Suma", "id": {"column": "ID pohybu", "pattern": "^ref *(.*)"},
                       "own_account": "Účet")j"))));
  const std::string h = "Dátum;Suma;Protiúčet;VS;Popis;Poznámka;ID pohybu;Účet";
  // One account written three ways; an empty id is no fault.
  const Riadky r(
      Export({"01.01.2024;1;;;;;ref 4711 ;" + kIban1111, "02.01.2024;2;;;;; ; 1111111111/1100",
              "03.01.2024;3;;;;;ref A-12;0-1111111111"},
             h));
  const Prehliadka p = citac.Prezri(r);
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  EXPECT_EQ(p.VlastnyUcet, kIban1111);
  std::vector<std::string> id;
  ASSERT_TRUE(citac.Polozky(r, p.Kluc->Znacka, [&](std::string_view, const PolozkaVypisu& pol) {
    id.push_back(pol.IdTransakcie);
  }));
  EXPECT_EQ(id, (std::vector<std::string>{"4711", "", "A-12"}));

  // A file that mixes accounts, or has a row without one, is never converted.
  struct Pripad {
    std::vector<std::string> ucty;
    std::string popis;
  };
  for (const Pripad& c : std::vector<Pripad>{
           {{"1111111111", "1111111111", "2222222222"},
            "riadok 4: riadok uvádza vlastný účet 2222222222, predchádzajúce riadky účet "
            "1111111111"},
           {{kIban1111, "1111111111/0900"},
            "riadok 3: riadok uvádza vlastný účet 1111111111/0900, predchádzajúce riadky účet " +
                kIban1111},
           {{"1111111111", ""}, "riadok 3: chýba vlastný účet (stĺpec „Účet“)"},
           {{"1111111111", "účet 1"},
            "riadok 3: vlastný účet (stĺpec „Účet“): „účet1“ nie je číslo účtu v tvare"},
       }) {
    std::vector<std::string> riadky;
    for (const std::string& ucet : c.ucty) riadky.push_back("01.01.2024;1;;;;;;" + ucet);
    const Riadky subor(Export(riadky, h));
    const Kontrola k = citac.Prezri(subor).Test;
    EXPECT_FALSE(k.JePlatny) << c.popis;
    EXPECT_EQ(k.Popis().substr(0, c.popis.size()), c.popis);
  }
}

TEST(CitacMapovania, ReadsTheOwnAccountFromItsLineAboveTheHeader) {
  Mapovanie m = Nacitaj(
      Json(R"("amount": "Suma")",
           R"j("skip_lines": 2, "own_account_line": {"line": 2, "pattern": "účtu: (.*)"},)j"));
  m.Kodovanie = KodovanieMapovania::Windows1250;  // the pattern matches the line as UTF-8
  const CitacMapovania citac(std::make_shared<Mapovanie>(m));
  const std::string riadok =
      "D\xE1tum;Suma;Proti\xFA\xE8\x65t;VS;Popis;Pozn\xE1mka\r\n01.01.2024;1;;;;\r\n";
  struct Pripad {
    std::string obsah, ucet, popis;
  };
  for (const Pripad& p : std::vector<Pripad>{
           {"V\xFDpis\r\n\xC8\xEDslo \xFA\xE8tu: SK78 1100 0000 0011 1111 1111 \r\n" + riadok,
            "SK78 1100 0000 0011 1111 1111", ""},
           {"V\xFDpis\r\nObdobie: janu\xE1r\r\n" + riadok, "",
            "riadok 2: riadok nezodpovedá vzoru vlastného účtu „účtu: (.*)“"},
           {"V\xFDpis\r\n\xC8\xEDslo \xFA\xE8tu: \r\n" + riadok, "",
            "riadok 2: riadok nezodpovedá vzoru vlastného účtu"},
           {"V\xFDpis\r\n\xC8\xEDslo \xFA\xE8tu: nezn\xE1me\r\n" + riadok, "",
            "riadok 2: vlastný účet: „neznáme“ nie je platný IBAN"},
           {"V\xFDpis\r\n", "", "riadok 2: súbor končí pred riadkom s vlastným účtom"},
       }) {
    const Riadky r(p.obsah);
    const Prehliadka pr = citac.Prezri(r);
    EXPECT_EQ(pr.Test.Popis().substr(0, p.popis.size()), p.popis) << p.obsah;
    EXPECT_EQ(pr.Test.JePlatny, p.popis.empty()) << pr.Test.Popis();
    EXPECT_EQ(pr.VlastnyUcet, p.ucet);
  }
}

TEST(ZapisMapovanie, GivesBackAnEqualMappingForEveryForm) {
  const std::vector<std::string> mapovania = {
      // A signed amount, columns by name, a pattern, two text columns, a comment.
      Json(R"j("amount": "Suma", "ks": {"column": "Popis", "pattern": "KS:? *(\\d+)"})j",
           R"("comment": {"zdroj": "príručka banky", "verzia": 2},)"),
      // Debit and credit columns by number, no header, a currency column, .clr.
      R"j({"name": "Banka bez hlavičky", "extension": ".TXT", "encoding": "windows-1250",
          "separator": "\t", "quote": "", "skip_lines": 3, "header": false,
          "decimal": ".", "thousands": "", "date_format": ["yyyy-mm-dd", "d. m. yyyy"],
          "columns": {"date": 1, "settlement_date": 2, "debit": 3, "credit": 4,
            "currency": 5, "counter_account": 6, "counter_bank": 7,
            "vs": {"column": 8, "pattern": "\\d+"}, "ss": 9, "text": 10,
            "id": {"column": 11, "pattern": "ref (\\S+)"}, "own_account": 12},
          "output": "clr", "bank_code": "9952"})j",
      // An amount with a direction column, a fixed currency, a text column by pattern.
      Json(R"("amount": "Suma", "direction": {"column": "Typ", "debit": ["D", "Výdaj"],
            "credit": ["K"]})",
           R"("quote": "'", "bank_code": "1100", "comment": "stĺpce podľa návodu",)"),
      // The own account on a line before the header, an id column by name.
      Json(R"("amount": "Suma", "id": "ID pohybu")",
           R"j("skip_lines": 3, "own_account_line": {"line": 2, "pattern": "IBAN: (\\S+)"},)j"),
  };
  for (const std::string& json : mapovania) {
    const Mapovanie m = Nacitaj(json);
    const std::string zapis = ZapisMapovanie(m);
    const Vysledok<Mapovanie> znova = NacitajMapovanie(zapis);
    ASSERT_TRUE(znova) << znova.dovod() << "\n" << zapis;
    EXPECT_TRUE(*znova == m) << zapis;
    EXPECT_EQ(ZapisMapovanie(*znova), zapis);
    for (const auto* s : {&znova->Vs, &znova->Ks, &znova->IdTransakcie}) {
      if (*s) {
        EXPECT_EQ((*s)->Vzor != nullptr, !(*s)->VzorText.empty());
      }
    }
    if (znova->RiadokVlastnehoUctu) {
      EXPECT_NE(znova->RiadokVlastnehoUctu->Vzor, nullptr);
    }
  }
  // The comparison sees every field a round trip could lose.
  Mapovanie a = Nacitaj(mapovania[1]), b = a;
  b.Vs->VzorText = "\\d";
  EXPECT_FALSE(a == b);
  b = a;
  b.Text.push_back(StlpecMapovania{"", 11, "", nullptr});
  EXPECT_FALSE(a == b);
  b = a;
  b.IdTransakcie->VzorText.clear();
  EXPECT_FALSE(a == b);
  b = a;
  b.VlastnyUcet.reset();
  EXPECT_FALSE(a == b);
  a = Nacitaj(mapovania[3]), b = a;
  b.RiadokVlastnehoUctu->Riadok = 1;
  EXPECT_FALSE(a == b);
  b = a;
  b.RiadokVlastnehoUctu->VzorText = "IBAN";
  EXPECT_FALSE(a == b);
}

TEST(ZapisMapovanie, WritesTheKeysInTheirOrderIndentedByTwo) {
  EXPECT_EQ(ZapisMapovanie(Nacitaj(Json(R"("amount": "Suma", "id": "ID", "own_account": "Účet")",
                                        R"("skip_lines": 2,)"))),
            R"({
  "name": "Skúšobná banka",
  "extension": ".csv",
  "encoding": "utf-8",
  "separator": ";",
  "quote": "\"",
  "skip_lines": 2,
  "header": true,
  "decimal": ",",
  "thousands": " ",
  "date_format": "dd.mm.yyyy",
  "columns": {
    "date": "Dátum",
    "amount": "Suma",
    "currency": {
      "fixed": "EUR"
    },
    "counter_account": "Protiúčet",
    "vs": "VS",
    "id": "ID",
    "own_account": "Účet",
    "text": [
      "Popis",
      "Poznámka"
    ]
  },
  "output": "abo"
}
)");
  // The line of the own account follows the date formats.
  const std::string zapis = ZapisMapovanie(Nacitaj(
      Json(R"("amount": "Suma")",
           R"j("skip_lines": 2, "own_account_line": {"line": 1, "pattern": "účtu (\\S+)"},)j")));
  EXPECT_NE(zapis.find(R"j(  "date_format": "dd.mm.yyyy",
  "own_account_line": {
    "line": 1,
    "pattern": "účtu (\\S+)"
  },
  "columns": {)j"),
            std::string::npos)
      << zapis;
}

TEST(NahladMapovania, ShowsEveryRowWithItsReasonAndTheAboLinesOfTheRest) {
  const NahladMapovania n = Nahlad(Nacitaj(Json()),
                                   Export({"01.02.2024;-12,50;19-123457/0900;77;Nájom;",
                                           "bad;1;;;;", "02.02.2024;100;;;Vklad;"}),
                                   "2612345678", 7);
  ASSERT_EQ(n.Rozbor.Riadky.size(), 3u);
  EXPECT_TRUE(n.Rozbor.Riadky[0].Polozka);
  EXPECT_EQ(n.Rozbor.Riadky[1].Riadok, 3u);
  EXPECT_EQ(n.Rozbor.Riadky[1].Polozka.dovod(),
            "dátum (stĺpec „Dátum“): „bad“ nie je dátum v tvare dd.mm.yyyy");
  EXPECT_EQ(n.Rozbor.Riadky[1].Polia[0], "bad");
  const Riadky abo(n.Vypis);
  ASSERT_EQ(abo.size(), 3u);
  EXPECT_EQ(abo[0].substr(0, 3), "074");
  EXPECT_EQ(abo[0].substr(75, 30), "00000000001250+00000000010000+");
  EXPECT_EQ(abo[0].substr(105, 3), "007");
  EXPECT_EQ(abo[1].substr(48, 13), "0000000012501");
  EXPECT_EQ(abo[1].substr(61, 16), "0000000077000900");
  EXPECT_EQ(abo[2].substr(97, 20), "Vklad               ");
}

TEST(NahladMapovania, ListsTheRowsTheReasonsAndTheStatement) {
  const Mapovanie m = Nacitaj(Json());
  const NahladMapovania n =
      Nahlad(m, Export({"01.02.2024;-1 012,50;19-123457/0900;77;Nájom;", "bad;1;;;;"}), "26");
  const std::vector<std::string> r = RiadkyNahladu(m, n);
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], "Mapovanie: Skúšobná banka");
  EXPECT_EQ(r[1],
            "riadok 2: 01.02.2024  -1 012,50 EUR  protiúčet 19-123457/0900  VS 77  text Nájom");
  EXPECT_EQ(r[2], "riadok 3: CHYBA dátum (stĺpec „Dátum“): „bad“ nie je dátum v tvare dd.mm.yyyy");
  EXPECT_EQ(r[3], "Riadkov: 2, prečítaných: 1, chybných: 1");
  EXPECT_EQ(r[4], "Výpis ABO:");
  EXPECT_EQ(r[6].substr(97, 21), "Nájom" + std::string(15, ' '));  // shown in UTF-8
}

TEST(NahladMapovania, NamesTheOwnAccountOnceAndTheIdOfEveryItem) {
  const Mapovanie m = Nacitaj(Json(R"("amount": "Suma", "id": "ID", "own_account": "Účet")"));
  const NahladMapovania n =
      Nahlad(m,
             Export({"01.02.2024;-5;;;Nájom;;4711;1111111111", "02.02.2024;1;;;;;;2222222222"},
                    "Dátum;Suma;Protiúčet;VS;Popis;Poznámka;ID;Účet"),
             "1111111111");
  const std::vector<std::string> r = RiadkyNahladu(m, n);
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[1], "riadok 2: 01.02.2024  -5,00 EUR  ID 4711  text Nájom");
  EXPECT_EQ(r[2],
            "riadok 3: CHYBA riadok uvádza vlastný účet 2222222222, predchádzajúce riadky účet "
            "1111111111");
  EXPECT_EQ(r[3], "Riadkov: 2, prečítaných: 1, chybných: 1");
  EXPECT_EQ(r[4], "Vlastný účet: 1111111111");
  EXPECT_EQ(r[5], "Výpis ABO:");
}

class BehMapovania : public ::testing::Test {
 protected:
  BehMapovania() {
    fs::create_directories(tmp / "vstup");
    fs::create_directories(tmp / "vystup");
    host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
    host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.Format = Format::Mapovanie;
  }
  DocasnyPriecinok tmp;
  test::ZaznamovyHost host;
};

TEST_F(BehMapovania, RunsLikeTheBuiltInConversionsWithDailySplit) {
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(Nacitaj(Json()));
  host.nastavenia.Periodicita = 1;
  host.cislo = 5;
  ZapisSubor(tmp / "vstup" / "Ucet.CSV",
             Export({"02.01.2024;-3,00;;;B;", "02.01.2024;1,00;;;A;", "01.01.2024;10,00;;;C;"}));
  ZapisSubor(tmp / "vstup" / "zly.csv", Export({"01.01.2024;x;;;;"}));

  const VysledokBehu v = test::VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 2);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_EQ(Subory(tmp / "vystup"),
            (std::vector<std::string>{"Ucet (20240101).gpc", "Ucet (20240102).gpc", "Ucet.CSV"}));
  const Riadky druhy(CitajSubor(tmp / "vystup" / "Ucet (20240102).gpc"));
  ASSERT_EQ(druhy.size(), 3u);
  EXPECT_EQ(druhy[0].substr(75, 30), "00000000000300+00000000000100+");
  EXPECT_EQ(druhy[0].substr(105, 3), "006");
  EXPECT_EQ(druhy[1].substr(97, 1), "A");  // newest first in the file: read from the bottom up
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 7");
  const std::string zamietnutie = std::string(kOdmietnuteSubory) + "zly.csv";
  EXPECT_NE(std::find_if(host.riadky.begin(), host.riadky.end(),
                         [&](const std::string& r) { return r.starts_with(zamietnutie); }),
            host.riadky.end());
}

TEST_F(BehMapovania, ClrOutputCarriesTheMappingsBankCode) {
  Mapovanie m = Nacitaj(Json(R"("amount": "Suma")", R"("bank_code": "8360",)"));
  m.Vystup = VystupMapovania::Clr;
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(m);
  ZapisSubor(tmp / "vstup" / "a.csv", Export({"02.01.2024;-3,00;;;B;"}));

  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  const std::string clr = CitajSubor(tmp / "vystup" / "a.csv (20240102).clr");
  EXPECT_NE(clr.find("8360"), std::string::npos) << clr;
}

// Two profiles of one mapping share an input folder: each run takes the
// exports of its own account and leaves the others there, with the reason.
TEST_F(BehMapovania, TakesOnlyTheExportsOfItsOwnAccount) {
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(Nacitaj(
      Json(R"("amount": "Suma")",
           R"j("skip_lines": 1, "own_account_line": {"line": 1, "pattern": "^Účet: (.+)"},)j")));
  host.nastavenia.CisloUctu = "1111111111";
  ZapisSubor(tmp / "vstup" / "a.csv",
             "Účet: SK78 1100 0000 0011 1111 1111\r\n" + Export({"02.01.2024;-3,00;;;A;"}));
  ZapisSubor(tmp / "vstup" / "b.csv",
             "Účet: 2222222222/1100\r\n" + Export({"02.01.2024;5,00;;;B;"}));

  VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"b.csv"});
  EXPECT_EQ(Subory(tmp / "vystup"), (std::vector<std::string>{"a (20240102).gpc", "a.csv"}));
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "  b.csv: je to výpis účtu 2222222222/1100, tento profil konvertuje účet "
                      "1111111111"),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);

  host.nastavenia.CisloUctu = "2222222222";
  v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(v.Odmietnute, 0);
  EXPECT_TRUE(Subory(tmp / "vstup").empty());
  EXPECT_EQ(Subory(tmp / "vystup"),
            (std::vector<std::string>{"a (20240102).gpc", "a.csv", "b (20240102).gpc", "b.csv"}));
}

// Two equal payments with two ids are two items, in two exports too; an
// overlapping download that repeats an id books only what is new.
TEST_F(BehMapovania, KeysItemsByTheExportsTransactionId) {
  host.nastavenia.Mapovanie =
      std::make_shared<Mapovanie>(Nacitaj(Json(R"("amount": "Suma", "id": "ID pohybu")")));
  const std::string h = "Dátum;Suma;Protiúčet;VS;Popis;Poznámka;ID pohybu";
  ZapisSubor(tmp / "vstup" / "a.csv", Export({"02.01.2024;10,00;;;Platba;;1001"}, h));
  ZapisSubor(tmp / "vstup" / "b.csv", Export({"02.01.2024;10,00;;;Platba;;1002"}, h));
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 2);
  EXPECT_TRUE(Subory(tmp / "vstup").empty());

  // The next download repeats 1002 and brings 1003, equal to it but for its id.
  ZapisSubor(tmp / "vstup" / "c.csv",
             Export({"02.01.2024;10,00;;;Platba;;1002", "02.01.2024;10,00;;;Platba;;1003"}, h));
  host.riadky.clear();
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Súbor c.csv obsahuje 1 položku, ktoré už boli skonvertované z iného súboru "
                      "do výpisu č. 2 (b (20240102).gpc); skonvertujú sa len jeho ďalšie "
                      "položky (1)."),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
  const Riadky c(CitajSubor(tmp / "vystup" / "c (20240102).gpc"));
  EXPECT_EQ(c.size(), 2u);  // the statement's header and the one new item
}

}  // namespace
}  // namespace mirvano
