/*
 * Takes mappings, JSON descriptions of a bank's CSV export, from their text to the finished
 * statement. NacitajMapovanie turns the JSON into a Mapovanie or a reason, RozoberExport applies
 * it to the lines of an export, and CitacMapovania offers the same as the reader of a run;
 * ZapisMapovanie and Nahlad go back to JSON and on to a preview. The helpers Json and Export share
 * one column layout, so a change to one needs the other. The BehMapovania tests run whole
 * conversions in temporary folders, where the host's record of exports lasts from one run to the
 * next, so the order of runs within a test counts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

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
  // `navyse` is put before "columns" and has to bring its own trailing comma; `stlpce` is put last
  // into "columns" and must have none. An empty `stlpce` leaves the amount out altogether. A key
  // given again in `stlpce`, such as "vs" or "text", stands after the one written here, and the
  // later one counts.
  return R"({"name": "Skúšobná banka", "extension": ".csv", "encoding": "utf-8",
    "separator": ";", "decimal": ",", "thousands": " ", "date_format": "dd.mm.yyyy",
    "output": "abo",)" +
         navyse + R"( "columns": {"date": "Dátum", "currency": {"fixed": "EUR"},
      "counter_account": "Protiúčet", "vs": "VS", "text": ["Popis", "Poznámka"])" +
         (stlpce.empty() ? "" : ", " + stlpce) + "}}";
}

// Reads a mapping that is expected to be good. A refusal fails the test with its reason but does
// not stop it: the assertions that stop need a function returning void, so an empty mapping is
// handed back.
Mapovanie Nacitaj(const std::string& json) {
  Vysledok<Mapovanie> m = NacitajMapovanie(json);
  EXPECT_TRUE(m) << m.dovod();
  return m ? *m : Mapovanie{};
}

// Every entry is a mapping with a fault and the piece of the reason that names it. Keys inside
// others are named by their path, such as "columns.direction.credit".
TEST(NacitajMapovanie, SaysWhichKeyIsMissingOrWrong) {
  struct Pripad {
    std::string json, chyba;
  };
  // Rules in a list are numbered from 1. In the case with two rules the first, on column 2, is in
  // order and the second has both "values" and "pattern", so the reason names "skip_rows[2]". With
  // "header" false the first complaint is about "columns.date", because Json() names its columns
  // by text.
  const std::vector<Pripad> pripady = {
      {"{", "mapovanie nie je platný JSON"},
      {R"({"comment": 1e400})", "mapovanie nie je platný JSON (číslo mimo rozsahu)"},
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
      {Json(R"("amount": "Suma")", R"("fees": {"booking": "item"},)"),
       "kľúč „fees“ patrí k stĺpcom poplatkov „columns.fee“"},
      {Json(R"("amount": "Suma", "fee": ["A", "B", "C", "D"])"),
       "kľúč „columns.fee“ musí byť stĺpec alebo zoznam najviac 3 stĺpcov"},
      {Json(R"("amount": "Suma", "fee": "Poplatek")", R"("fees": {"booking": "sum"},)"),
       "kľúč „fees.booking“ musí byť „item“"},
      {Json(R"j("amount": "Suma", "id": {"column": "Popis", "pattern": "ID(\\d+"})j"),
       "kľúč „columns.id.pattern“ nie je platný regulárny výraz"},
      {Json(R"("amount": "Suma", "own_account": 0)"),
       "kľúč „columns.own_account“ musí byť číslo stĺpca od 1"},
      // The line of the own account: one of those before the header.
      {Json(R"("amount": "Suma")", R"("skip_lines": 2, "own_account_line": 1,)"),
       "kľúč „own_account_line“ musí byť objekt {\"line\": …, \"pattern\": …} alebo {\"key\": …}"},
      {Json(R"("amount": "Suma")", R"("own_account_line": {"line": 1, "key": "iban"},)"),
       "kľúč „own_account_line“ musí mať buď kľúč „line“ (s kľúčom „pattern“), alebo kľúč „key“"},
      {Json(R"("amount": "Suma")", R"("own_account_line": {"key": " "},)"),
       "kľúč „own_account_line.key“ musí byť neprázdny text"},
      {Json(R"("amount": "Suma")", R"("balances": {},)"),
       "kľúč „balances“ musí byť objekt s kľúčom opening, closing alebo oboma"},
      {Json(R"("amount": "Suma")", R"("balances": {"opening": {"key": "A"}, "end": 1},)"),
       "neznámy kľúč „balances.end“"},
      {Json(R"("amount": "Suma")", R"("balances": {"closing": {"line": 4, "pattern": "."}},)"),
       "kľúč „balances.closing.line“ musí byť jeden z riadkov pred hlavičkou"},
      {Json(R"("amount": "Suma")", R"("find_header": 1,)"),
       "kľúč „find_header“ musí byť true alebo false"},
      {R"({"name": "B", "extension": ".csv", "encoding": "utf-8", "separator": ";",
          "header": false, "find_header": true, "date_format": "dd.mm.yyyy", "output": "abo",
          "columns": {"date": 1, "amount": 2, "currency": {"fixed": "EUR"}}})",
       "kľúč „find_header“ hľadá hlavičku, ale export nemá hlavičku"},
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
      // Rules that leave rows out, and the end of the rows.
      {Json(R"("amount": "Suma")", R"("skip_rows": {"column": "Stav", "values": ["X"]},)"),
       "kľúč „skip_rows“ musí byť neprázdny zoznam pravidiel"},
      {Json(R"("amount": "Suma")", R"("skip_rows": [{"column": "Stav"}],)"),
       "kľúč „skip_rows[1]“ musí mať buď kľúč „values“, alebo kľúč „pattern“"},
      {Json(R"("amount": "Suma")",
            R"("skip_rows": [{"column": 2, "values": ["X"]}, {"column": 3, "values": ["Y"],
                "pattern": "Z"}],)"),
       "kľúč „skip_rows[2]“ musí mať buď kľúč „values“, alebo kľúč „pattern“"},
      {Json(R"("amount": "Suma")", R"("skip_rows": [{"values": ["X"]}],)"),
       "chýba kľúč „skip_rows[1].column“"},
      {Json(R"("amount": "Suma")",
            R"("skip_rows": [{"column": {"column": "Stav", "pattern": "."}, "values": ["X"]}],)"),
       "kľúč „skip_rows[1].column“ musí byť názov alebo číslo stĺpca"},
      {Json(R"("amount": "Suma")", R"("skip_rows": [{"column": "Stav", "values": []}],)"),
       "kľúč „skip_rows[1].values“ musí byť neprázdny zoznam textov"},
      {Json(R"("amount": "Suma")", R"("skip_rows": [{"column": "Stav", "pattern": "("}],)"),
       "kľúč „skip_rows[1].pattern“ nie je platný regulárny výraz"},
      {Json(R"("amount": "Suma")",
            R"("skip_rows": [{"column": "Stav", "values": ["X"], "value": "Y"}],)"),
       "neznámy kľúč „skip_rows[1].value“"},
      {Json(R"("amount": "Suma")", R"("rows_end": "",)"),
       "kľúč „rows_end“ musí byť neprázdny regulárny výraz"},
  };
  for (const Pripad& p : pripady) {
    const Vysledok<Mapovanie> m = NacitajMapovanie(p.json);
    ASSERT_FALSE(m) << p.json;
    // The reason is searched, not compared whole, so an entry needs only the part that matters to
    // it.
    EXPECT_NE(m.dovod().find(p.chyba), std::string::npos) << m.dovod() << "\n  for " << p.json;
  }
  // These keys are already in Json(), so their values are replaced in place instead of being
  // added.
  for (const auto& [kluc, zle] :
       std::vector<std::pair<std::string, std::string>>{{"encoding", "\"latin-1\""},
                                                        {"output", "\"pdf\""},
                                                        {"decimal", "\";\""},
                                                        {"extension", "\"csv\""},
                                                        {"date_format", "\"yyyy\""}}) {
    std::string json = Json();
    const std::size_t k = json.find("\"" + kluc + "\"");
    ASSERT_NE(k, std::string::npos) << kluc;
    // `od` is the opening quote of the value and `po` the place just behind its closing quote. The
    // search for the end starts at od + 1 because of "decimal", whose value is itself a comma:
    // from `od` the opening quote and that comma would already look like the end, while from od +
    // 1 the closing quote is found and all three characters are replaced.
    const std::size_t od = json.find(':', k) + 2, po = json.find("\",", od + 1) + 1;
    json.replace(od, po - od, zle);
    const Vysledok<Mapovanie> m = NacitajMapovanie(json);
    ASSERT_FALSE(m) << json;
    EXPECT_NE(m.dovod().find("kľúč „" + kluc + "“"), std::string::npos) << m.dovod();
  }
  // The counter-check: the mapping without a change reads, so the refusals above come from the
  // changes.
  EXPECT_TRUE(NacitajMapovanie(Json()));
}

// A pattern that the engine does not accept is the mapping's fault, with the
// engine's reason; back-references and lookaround, which other engines have,
// are named as such.
TEST(NacitajMapovanie, RefusesAPatternThatTheEngineDoesNotAcceptWithItsReason) {
  // The patterns are written as they stand in JSON: two backslashes in the raw literal, which the
  // JSON reader turns into one. The expected reasons are ordinary literals and show the pattern as
  // the engine gets it. The last two cases meet different limits: 1001 repetitions are over the
  // count, while 1000 of a large character class are within it but would need too much memory.
  for (const auto& [vzor, dovod] : std::vector<std::pair<std::string, std::string>>{
           {R"(VS(\\d+)", "VS(\\d+ – chýba zátvorka „(“ alebo „)“; RE2 hlási „missing ): VS(\\d+“"},
           {R"((VS)\\1)", "spätné odkazy (\\1, \\2…) vzory nepoznajú; RE2 hlási"},
           {R"(VS(?=\\d))", "pohľad dopredu ani dozadu"},
           {R"((?<!ID)\\d+)", "pohľad dopredu ani dozadu"},
           {R"(\\d{1001})", "počet opakovaní je nad 1000"},
           {R"(\\pL{1000})", "vzor by potreboval viac ako 1 MB pamäte"},
       }) {
    // Json() already has "vs" as a plain column. The "vs" added here comes later and takes its
    // place; otherwise the pattern would not be looked at.
    const Vysledok<Mapovanie> m = NacitajMapovanie(
        Json(R"("amount": "Suma", "vs": {"column": "Popis", "pattern": ")" + vzor + "\"}"));
    ASSERT_FALSE(m) << vzor;
    EXPECT_NE(m.dovod().find("kľúč „columns.vs.pattern“ nie je platný regulárny výraz: "),
              std::string::npos)
        << m.dovod();
    EXPECT_NE(m.dovod().find(dovod), std::string::npos) << m.dovod();
  }
}

// The bounds of a mapping file hold before it is parsed; a comment nested
// 100,000 deep once overflowed the stack.
TEST(NacitajMapovanie, RefusesATextOverItsSizeOrNestedTooDeep) {
  const std::string prazdny = Json(R"("amount": "Suma")", R"("comment": "",)");
  // `prazdny` is the mapping with an empty comment, so its size is everything but the filling.
  // `naplnit` characters more give a text of exactly kNajvacsieMapovanie bytes, which is still
  // read; one more is refused.
  const std::size_t naplnit = kNajvacsieMapovanie - prazdny.size();
  auto s = [](std::size_t n, char c) { return std::string(n, c); };
  // `n` arrays, each inside the one before. For 3 that is "[[[]]]".
  auto vnorene = [&](std::size_t n) { return s(n, '[') + s(n, ']'); };
  auto komentar = [](const std::string& hodnota) {
    return Json(R"("amount": "Suma")", R"("comment": )" + hodnota + ",");
  };
  // A mapping whose "text" lists the same column `n` times, to meet the bound on the number of
  // text columns.
  auto texty = [](std::size_t n) {
    std::string zoznam = R"("Popis")";
    for (std::size_t i = 1; i < n; ++i) zoznam += R"(, "Popis")";
    return Json(R"("amount": "Suma", "text": [)" + zoznam + "]");
  };
  struct Pripad {
    std::string json, chyba;  // no reason: the mapping is read
  };
  // With a bound of 32 levels and the mapping as the first, 31 nested arrays are read and 32 are
  // refused. The 100,000 brackets that are never closed are no JSON at all, but the reason is
  // still the depth, as that is counted first. In the case with the escaped quote, a count that
  // took the quote for the end of the text would see 100 braces as nesting.
  for (const Pripad& p : std::vector<Pripad>{
           {komentar("\"" + s(naplnit, 'x') + "\""), ""},
           {komentar("\"" + s(naplnit + 1, 'x') + "\""), "najviac môže mať 1048576 (1 MB)"},
           // The whole mapping is the first level.
           {komentar(vnorene(kNajhlbsieMapovanie - 1)), ""},
           {komentar(vnorene(kNajhlbsieMapovanie)), "mapovanie je vnorené hlbšie ako 32 úrovní"},
           {komentar(vnorene(100000)), "mapovanie je vnorené hlbšie ako 32 úrovní"},
           {komentar(s(100000, '[')), "mapovanie je vnorené hlbšie ako 32 úrovní"},
           // Brackets in a text, behind an escaped quote too, nest nothing.
           {komentar("\"" + s(100, '[') + "\\\"" + s(100, '{') + "\""), ""},
           {texty(kNajviacTextov), ""},
           {texty(kNajviacTextov + 1), "kľúč „columns.text“ môže mať najviac 16 stĺpcov"},
       }) {
    const Vysledok<Mapovanie> m = NacitajMapovanie(p.json);
    if (p.chyba.empty()) {
      EXPECT_TRUE(m) << m.dovod();
    } else {
      ASSERT_FALSE(m) << p.chyba;
      EXPECT_NE(m.dovod().find(p.chyba), std::string::npos) << m.dovod();
    }
  }
}

// An export of the mapping Json(): the header and rows of date, amount,
// counter-account, VS, text and a note.
std::string Export(const std::vector<std::string>& riadky,
                   std::string hlavicka = "Dátum;Suma;Protiúčet;VS;Popis;Poznámka") {
  std::string text = hlavicka + "\r\n";
  for (const std::string& r : riadky) text += r + "\r\n";
  return text;
}

// The items of an export that is expected to be valid. A row that does not read makes the check of
// Test() fail, so rows dropped by the filter below do not go unnoticed.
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
  // The header ends with a separator, so the amount becomes column 6 and a second column, if there
  // is one, column 7. The row text below has the date and four empty cells in front of them.
  // Column numbers in a mapping start at 1, hence 6 and 7 in the last cases.
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;";
  const std::string r = "31.01.2024;;;;;";
  // An item holds its amount in hundredths without a sign and the direction apart: "-1 234,50"
  // gives "123450" and a debit. A single decimal is filled up, so "1 234,5" is the same amount. In
  // a debit column the sign changes nothing, and with a direction column the column decides:
  // "-5,00" with "k" is a credit of 500. The words of the direction match in any letter case.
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
    // Stops the test before polozky[0] is read when the row gave no item.
    ASSERT_EQ(polozky.size(), 1u) << p.stlpce << " " << p.riadok;
    EXPECT_EQ(polozky[0].Suma, p.suma) << p.riadok;
    EXPECT_EQ(polozky[0].Debet, p.debet) << p.riadok;
  }
}

// Fees beside the amount: each one that is not zero is money out, an item
// of its own after the row's item, or taken off the amount.
TEST(CitacMapovania, BooksEveryFeeThatIsNotZero) {
  struct Pripad {
    const char* nazov;
    std::string navyse;                // keys of the whole
    std::string riadok;                // amount;fee 1;fee 2
    std::vector<std::string> polozky;  // amount with "-" for a debit, then the text
  };
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Poplatek;Poplatek za SMS";
  const std::string r = "31.01.2024;;77;Nájom;;";
  // The sign of a fee does not matter: "-2,50" and "2,50" are both a debit of 250. A fee of "0,00"
  // gives no item, but a payment of "0,00" does. Booked in the amount, fees raise a debit and
  // lower a credit: 100,00 + 2,50 + 0,40 gives 10290, and 100,00 - 2,50 gives 9750.
  const std::vector<Pripad> pripady = {
      {"no fee", "", "-100,00;;0,00", {"-10000 Nájom"}},
      {"a negative fee", "", "-100,00;-2,50;", {"-10000 Nájom", "-250 Poplatok"}},
      {"a positive fee on a credit", "", "100,00;2,50;", {"10000 Nájom", "-250 Poplatok"}},
      {"two fees", "", "-100,00;-2,50;-0,40", {"-10000 Nájom", "-250 Poplatok", "-40 Poplatok"}},
      {"a fee row with no payment", "", "0,00;-5,00;", {"0 Nájom", "-500 Poplatok"}},
      {"fees in the amount of a debit",
       R"("fees": {"booking": "amount"},)",
       "-100,00;-2,50;-0,40",
       {"-10290 Nájom"}},
      {"fees in the amount of a credit",
       R"("fees": {"booking": "amount"},)",
       "100,00;-2,50;",
       {"9750 Nájom"}},
      {"text of the mapping",
       R"("fees": {"text": "Poplatok banky"},)",
       "-1,00;-2,00;",
       {"-100 Nájom", "-200 Poplatok banky"}},
  };
  for (const Pripad& p : pripady) {
    // The same two fee columns for every case; only the keys of the whole differ, so the cases
    // without any show the default, items of their own with the text "Poplatok".
    const Mapovanie m =
        Nacitaj(Json(R"("amount": "Suma", "fee": ["Poplatek", "Poplatek za SMS"])", p.navyse));
    const Riadky riadky(Export({r + p.riadok}, h));
    const RozborMapovania rozbor = RozoberExport(m, riadky);
    ASSERT_TRUE(rozbor.Test().JePlatny) << p.nazov << ": " << rozbor.Test().Popis();
    std::vector<std::string> polozky;
    // The items are taken from the reader, as a run takes them, to see the fee behind its payment.
    // The mark ' ' asks for the order of the file. Item texts are in Windows-1250 and are turned
    // back to UTF-8 for the comparison.
    EXPECT_TRUE(CitacMapovania(std::make_shared<Mapovanie>(m))
                    .Polozky(riadky, ' ', [&](std::string_view, const PolozkaVypisu& i) {
                      polozky.push_back((i.Debet ? "-" : "") + i.Suma + " " +
                                        Windows1250NaUtf8(i.TextPolozky));
                      // A fee keeps the row's date and symbols, and has no
                      // counter-account.
                      EXPECT_EQ(i.DatumSpracovania, "20240131") << p.nazov;
                      EXPECT_EQ(i.VariabilnySymbol, "77") << p.nazov;
                    }));
    EXPECT_EQ(polozky, p.polozky) << p.nazov;
  }
  // A fee that does not read refuses the row, naming the column.
  const Riadky zly(Export({r + "-1,00;x;"}, h));
  // The "x" stands in the column "Poplatek", the first of the two fee columns. The amount of the
  // row reads, so the refusal comes from the fee alone.
  const Kontrola k =
      RozoberExport(Nacitaj(Json(R"("amount": "Suma", "fee": ["Poplatek", "Poplatek za SMS"])")),
                    zly)
          .Test();
  EXPECT_FALSE(k.JePlatny);
  EXPECT_NE(k.Popis().find("poplatok (stĺpec „Poplatek“)"), std::string::npos) << k.Popis();
}

TEST(CitacMapovania, ReadsEachFormOfTheDate) {
  struct Pripad {
    // The formats are tried for one text: "07.03.2024" does not fit "mm/dd/yyyy" but fits the
    // second one, so it is the 7th of March.
    std::vector<std::string> formaty;
    std::string text, datum;
  };
  // "dd" and "mm" ask for two digits, so "1.2.2024" is refused under "dd.mm.yyyy", while "d" and
  // "m" take one. A time behind the date is passed over, other text such as "x" is not. The day
  // has to exist: the 29th of February reads for 2024 and not for 2023. A number where a month's
  // name is asked for is refused too. An empty `datum` marks the refusals.
  for (const Pripad& p : std::vector<Pripad>{
           {{"dd.mm.yyyy"}, "31.01.2024", "20240131"},
           {{"yyyy-mm-dd"}, "2024-02-29 13:05:00", "20240229"},
           {{"yyyy-mm-dd"}, "2024-02-29T13:05:00Z", "20240229"},
           {{"d. m. yyyy"}, "1. 2. 2024", "20240201"},
           {{"d.m.yy"}, "5.12.23", "20231205"},
           {{"mm/dd/yyyy", "dd.mm.yyyy"}, "07.03.2024", "20240307"},
           // Dates and times with their zone: the date as written.
           {{"yyyy-mm-dd"}, "2024-03-14T23:30:00+01:00", "20240314"},
           {{"yyyy-mm-dd"}, "2024-03-14T00:30:00-05:00", "20240314"},
           {{"dd.mm.yyyy"}, "14.03.2024 23:30:00 CET", "20240314"},
           // Months by name: English, Czech and Slovak, full, "of the month"
           // and short, with or without diacritics, in any case.
           {{"d mmm yyyy"}, "14 Mar 2024", "20240314"},
           {{"mmmm d, yyyy"}, "September 5, 2024", "20240905"},
           {{"mmm d, yyyy"}, "Sept. 5, 2024 11:30 PM", "20240905"},
           {{"d. mmmm yyyy"}, "14. března 2024", "20240314"},
           {{"d. mmmm yyyy"}, "14. BREZNA 2024", "20240314"},
           {{"d. mmmm yyyy"}, "3. července 2024", "20240703"},
           {{"dd-mmm-yyyy"}, "03-ČVC-2024", "20240703"},
           {{"dd-mmm-yyyy"}, "03-čvn-2024", "20240603"},
           {{"d. mmmm yyyy"}, "1. januára 2024", "20240101"},
           {{"d. mmmm yyyy"}, "31. decembra 2023", "20231231"},
           {{"mmmm yyyy, d."}, "Máj 2024, 2.", "20240502"},
           {{"dd.mmm.yyyy"}, "14.okt.2024", "20241014"},
           {{"d mmm yyyy"}, "14 Foo 2024", ""},
           {{"d mmm yyyy"}, "30 Feb 2024", ""},
           {{"d mmm yyyy"}, "14 03 2024", ""},
           {{"dd.mm.yyyy"}, "29.02.2023", ""},
           {{"dd.mm.yyyy"}, "1.2.2024", ""},
           {{"yyyy-mm-dd"}, "2024-13-01", ""},
           {{"dd.mm.yyyy"}, "31.01.2024x", ""},
       }) {
    // Reads the text by itself, without a mapping or a file, so the case covers only the formats.
    const Vysledok<std::string> d = CitajDatumMapovania(p.text, p.formaty);
    EXPECT_EQ(d ? *d : std::string(), p.datum) << p.text << " " << d.dovod();
  }
}

TEST(CitajSumuMapovania, ReadsAmountsAsExportsWriteThem) {
  struct Pripad {
    std::string text;
    char desatinna;
    std::string tisicky, mena;
    // The expected amount in hundredths, here with its sign, unlike an item, which keeps the
    // direction apart.
    std::int64_t stotiny;
    std::string chyba;  // empty when it reads
  };
  // The UTF-8 bytes of the no-break space U+00A0 and the minus sign U+2212, which are hard to tell
  // from a blank and a hyphen when written out.
  const std::string nbsp = "\xC2\xA0", minus = "\xE2\x88\x92";
  // The last two texts of each entry are the thousands separator and the currency of the row. A
  // minus in front or behind, brackets and "Dr" each make the amount negative, and two of them
  // together are refused, even where they agree. A third decimal is accepted only as a zero:
  // "12,500" is 1250, "12,505" would lose half a hundredth. "$" fits a row in USD and not one in
  // EUR. With no currency given, as for "7", there is nothing to compare.
  for (const Pripad& p : std::vector<Pripad>{
           {"1 234,56 €", ',', " ", "EUR", 123456, ""},
           {"1 234,56" + nbsp + "€", ',', " ", "EUR", 123456, ""},
           {"EUR 12,50", ',', "", "EUR", 1250, ""},
           {"eur -12,50", ',', "", "EUR", -1250, ""},
           {"-€12.50", '.', "", "EUR", -1250, ""},
           {"12,50 CZK", ',', "", "CZK", 1250, ""},
           {"1 234 Kč", ',', " ", "CZK", 123400, ""},
           {"$1,234.56", '.', ",", "USD", 123456, ""},
           {"US$ 5", '.', ",", "USD", 500, ""},
           {"£5", '.', ",", "GBP", 500, ""},
           {"(1 234,56)", ',', " ", "EUR", -123456, ""},
           {"(12.50 €)", '.', "", "EUR", -1250, ""},
           {minus + "12,50", ',', "", "EUR", -1250, ""},
           {"12,50" + minus, ',', "", "EUR", -1250, ""},
           {"12.50 Cr", '.', "", "EUR", 1250, ""},
           {"12.50DR", '.', "", "EUR", -1250, ""},
           {"GBP 12.50 Dr", '.', "", "GBP", -1250, ""},
           {"12,500", ',', "", "EUR", 1250, ""},
           {"7", ',', "", "", 700, ""},
           // A currency other than the row's, where both are known.
           {"12,50 CZK", ',', "", "EUR", 0, "„12,50 CZK“ je suma v mene CZK, riadok je v mene EUR"},
           {"$5", '.', "", "EUR", 0, "„$5“ je suma v mene $, riadok je v mene EUR"},
           {"12,50 abc", ',', "", "EUR", 0, "je suma v mene ABC"},
           {"-12,50 Dr", ',', "", "EUR", 0, "„-12,50 Dr“ má viac ako jedno znamienko"},
           {"-(12,50)", ',', "", "EUR", 0, "má viac ako jedno znamienko"},
           {"(12,50", ',', "", "EUR", 0, "„(12,50“ nie je suma"},
           {"12,505", ',', "", "EUR", 0, "„12,505“ má viac ako dve desatinné miesta"},
           {"EUR 12 USD", ',', "", "EUR", 0, "nie je suma"},
           {"€", ',', "", "EUR", 0, "„€“ nie je suma"},
           {"12,50 Cr Dr", ',', "", "EUR", 0, "má viac ako jedno znamienko"},
       }) {
    const Vysledok<std::int64_t> s = CitajSumuMapovania(p.text, p.desatinna, p.tisicky, p.mena);
    if (p.chyba.empty()) {
      EXPECT_TRUE(s) << p.text << ": " << s.dovod();
      // EXPECT_TRUE does not stop the test, so the amount is read only when there is one.
      if (s) {
        EXPECT_EQ(*s, p.stotiny) << p.text;
      }
    } else {
      EXPECT_FALSE(s) << p.text;
      // Only a part of the reason is compared, since some entries give just its core.
      EXPECT_NE(s.dovod().find(p.chyba), std::string::npos) << p.text << ": " << s.dovod();
    }
  }
}

TEST(CitajProtiucetPolozky, TakesOnlyDomesticAccountsWithTheirBankCode) {
  struct Pripad {
    std::string ucet, kod, protiucet;  // "prefix-number/code" when it reads
    std::string chyba;
  };
  // In a Slovak IBAN four digits of bank code, six of prefix and ten of number follow the check
  // digits, so SK31 1200 000019 8742637541 is 19-8742637541/1200. Two empty cells are no fault and
  // give an account of empty parts. A code that is none is a fault even beside an empty account,
  // but is not looked at when the account brings its own. The British IBAN is well formed and
  // refused for its country, the one ending in 2 for its check digits.
  for (const Pripad& p : std::vector<Pripad>{
           {"SK31 1200 0000 1987 4263 7541", "", "19-8742637541/1200", ""},
           {"19-123457/0900", "zlý", "19-123457/0900", ""},  // the code column is not asked
           {"2000145399", "0800", "-2000145399/0800", ""},
           {"", "", "-/", ""},
           {"", "0800", "-/0800", ""},
           {"31926819", "", "", "„31926819“ nemá kód banky"},
           {"31926819", "40-47-84", "", "„40-47-84“ nie je kód banky"},
           {"", "BARCGB22", "", "„BARCGB22“ nie je kód banky"},
           {"GB29 NWBK 6016 1331 9268 19", "", "",
            "„GB29 NWBK 6016 1331 9268 19“ je účet inej krajiny ako Slovensko a Česko"},
           {"5169 **** **** 1234", "", "", "nie je číslo účtu"},
           {"IBAN/BIC", "", "", "nie je platný IBAN"},
           {"'2000145399/0800'", "", "", "nie je číslo účtu"},
           {"SK3112000000198742637542", "", "", "nie je platný IBAN"},
       }) {
    const Vysledok<Protiucet> u = CitajProtiucetPolozky(p.ucet, p.kod);
    if (p.chyba.empty()) {
      ASSERT_TRUE(u) << p.ucet << ": " << u.dovod();
      // The three parts in one text, so a missing part shows as a gap: "-2000145399/0800" has no
      // prefix, "-/" nothing at all.
      EXPECT_EQ(u->Prefix + "-" + u->Cislo + "/" + u->KodBanky, p.protiucet) << p.ucet;
    } else {
      EXPECT_FALSE(u) << p.ucet;
      EXPECT_NE(u.dovod().find(p.chyba), std::string::npos) << p.ucet << ": " << u.dovod();
    }
  }
}

TEST(CitajProtiucet, TakesSlovakAndCzechIbansApartAndChecksThem) {
  struct Pripad {
    std::string text, prefix, cislo, kod;
    bool platny = true;
  };
  // This reader is more lenient than CitajProtiucetPolozky above: a number without a bank code is
  // accepted, and a correct German IBAN is no error but gives empty parts, as it has no domestic
  // number. Refused are a wrong check digit, an IBAN that is too short, a number of 11 digits, a
  // dash without a prefix and a bank code that does not have four digits.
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
    // A refused account has no parts to compare.
    if (!u) continue;
    EXPECT_EQ(u->Prefix, p.prefix) << p.text;
    EXPECT_EQ(u->Cislo, p.cislo) << p.text;
    EXPECT_EQ(u->KodBanky, p.kod) << p.text;
  }
}

TEST(Windows1250, KeepsItsLettersAndPutsACloseOneForEveryOther) {
  // All the characters here have a place in Windows-1250, the quotation marks, the dash and the
  // euro sign included, so nothing is replaced.
  EXPECT_EQ(Utf8NaWindows1250("Žluťoučký kůň – „Ľ“ €"),
            "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x96 \x84\xBC\x93 \x80");
  // A letter without a place of its own loses its mark or is spelled out: "ø" becomes "o", "Æ"
  // becomes "AE". "ú" has a place and stays. Where there is no close letter, a question mark
  // stands for the character.
  EXPECT_EQ(Utf8NaWindows1250("Søren Ñúñez Æsir ǅ 中"), "Soren N\xFAnez AEsir ? ?");
  // The literal is split because a hexadecimal escape takes in all the hexadecimal digits that
  // follow, and "b" is one. The last byte begins a character that does not end, which also gives
  // one question mark.
  EXPECT_EQ(Utf8NaWindows1250("a\xFF"
                              "b\xC3"),
            "a?b?");  // bytes that are not UTF-8
  // 0x81 has no character in Windows-1250, so the way back gives a question mark as well.
  EXPECT_EQ(Windows1250NaUtf8("\x8Elu\x9Dou\xE8k\xFD \x81"), "Žluťoučký ?");
}

TEST(CitacMapovania, TakesValuesApartAndMakesTextsWindows1250) {
  // "vs" is taken out of the text column here instead of its own, and "ks" from column 6, which is
  // "Poznámka". The raw literal has the delimiter j because the patterns contain a bracket
  // followed by a quote, which would end a plain one.
  const Mapovanie m = Nacitaj(Json(
      R"j("amount": "Suma", "vs": {"column": "Popis", "pattern": "VS[: ]*(\\d+)"},
          "ks": {"column": 6, "pattern": "KS(\\d{4})"})j"));
  const std::vector<PolozkaVypisu> p = Polozky(
      m, Export({"02.01.2024;+15,00;SK3112000000198742637541;;Faktúra VS: 2024001 ďakujeme;KS0308",
                 "03.01.2024;-2,5;;;;"}));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].DatumSpracovania, "20240102");
  // The mapping has no "settlement_date", so the date of the row serves as both dates.
  EXPECT_EQ(p[0].DatumZuctovania, "20240102");
  EXPECT_EQ(p[0].Mena, "EUR");
  EXPECT_EQ(p[0].PrefixProtiuctu + "-" + p[0].CisloProtiuctu + "/" + p[0].KodBankyProtiuctu,
            "19-8742637541/1200");
  // The column "VS" is empty in this row; the symbol comes from "VS: 2024001" in "Popis". The
  // pattern takes the symbol only for its field and leaves the text as it is.
  EXPECT_EQ(p[0].VariabilnySymbol, "2024001");
  EXPECT_EQ(p[0].KonstantnySymbol, "0308");
  EXPECT_EQ(p[0].TextPolozky, "Fakt\xFAra VS: 2024001 ");  // 20 bytes of "Popis Poznámka"
  EXPECT_EQ(p[1].Suma, "250");
  EXPECT_TRUE(p[1].Debet);
  // Two empty text columns give an empty text, without the blank that otherwise joins them.
  EXPECT_EQ(p[1].TextPolozky, "");
}

// A currency column in any case; a currency in the amount's cell that
// agrees with it.
TEST(CitacMapovania, TakesTheCurrencyInAnyCaseAndInTheAmountsCell) {
  // Puts the name of a column where Json() has the fixed currency. The 16 is the length of
  // {"fixed": "EUR"}, and the position found in a fresh Json() holds because both texts are the
  // same.
  const Mapovanie m = Nacitaj(
      Json(R"("amount": "Suma")").replace(Json().find(R"({"fixed": "EUR"})"), 16, R"("Mena")"));
  const std::string h = "Dátum;Suma;Mena;Protiúčet;VS;Popis;Poznámka";
  const std::vector<PolozkaVypisu> p =
      Polozky(m, Export({"01.02.2024;-12,50 €;eur;;;;", "02.02.2024;(3,00);Czk;;;;"}, h));
  ASSERT_EQ(p.size(), 2u);
  // Currency, hundredths and direction in one text. "eur" and "Czk" come out in capitals, and the
  // brackets of "(3,00)" make the second item a debit.
  EXPECT_EQ(p[0].Mena + p[0].Suma + (p[0].Debet ? "-" : "+"), "EUR1250-");
  EXPECT_EQ(p[1].Mena + p[1].Suma + (p[1].Debet ? "-" : "+"), "CZK300-");
  // The same mapping on a row whose two currencies disagree. Neither wins: the row is refused, and
  // the reason names both.
  const Kontrola k = CitacMapovania(std::make_shared<Mapovanie>(m))
                         .Skontroluj(Riadky(Export({"01.02.2024;12,50 EUR;CZK;;;;"}, h)));
  EXPECT_EQ(k.Popis(),
            "riadok 2: suma (stĺpec „Suma“): „12,50 EUR“ je suma v mene EUR, riadok je v mene CZK");
}

// A counter-account cell that is no domestic account with its bank code
// refuses nothing: the item has no counter-account and the cell's text
// follows the mapping's text in the item's text.
TEST(CitacMapovania, PutsACounterAccountThatIsNoDomesticAccountIntoTheText) {
  // "counter_bank" gives the bank code a column of its own, so the number and its code may each be
  // the part that does not fit.
  const Mapovanie m = Nacitaj(Json(R"("amount": "Suma", "counter_bank": "Banka")"));
  const std::string h = "Dátum;Suma;Protiúčet;Banka;VS;Popis;Poznámka";
  // Only the fifth row, a number with the code 0800, is a domestic account. The others are a
  // masked card, a number without a code, one with a foreign code, a text and a British IBAN.
  const Riadky r(Export({"01.02.2024;-3,80;5169 **** **** 1234;;;Kaviareň;",
                         "02.02.2024;100;31926819;;;;", "03.02.2024;100;31926819;40-47-84;;Smith;",
                         "04.02.2024;-9;IBAN/BIC;;;;", "05.02.2024;7;2000145399;0800;;Novák;",
                         "06.02.2024;8;GB29NWBK60161331926819;;;Jones Ltd Invoice 42;"},
                        h));
  const RozborMapovania rozbor = RozoberExport(m, r);
  ASSERT_TRUE(rozbor.Test().JePlatny) << rozbor.Test().Popis();
  ASSERT_EQ(rozbor.Riadky.size(), 6u);
  std::vector<std::string> texty, ucty;
  for (const RiadokMapovania& riadok : rozbor.Riadky) {
    const PolozkaVypisu& p = *riadok.Polozka;
    texty.push_back(p.TextPolozky);
    ucty.push_back(p.CisloProtiuctu + "/" + p.KodBankyProtiuctu);
    // A row has either a counter-account or the reason why its cell went into the text.
    EXPECT_EQ(riadok.ProtiucetVTexte.empty(), !p.CisloProtiuctu.empty()) << riadok.Riadok;
  }
  // The mapping's text comes first and the whole is cut at 20 bytes. "Kaviareň" and a blank leave
  // 11 bytes for the card. "Jones Ltd Invoice 42" already fills all 20, so nothing of the IBAN is
  // left. In the third row the cell of the bank code follows the number.
  EXPECT_EQ(texty,
            (std::vector<std::string>{"Kaviare\xF2 5169 **** *", "31926819", "Smith 31926819 40-47",
                                      "IBAN/BIC", "Nov\xE1k", "Jones Ltd Invoice 42"}));
  EXPECT_EQ(ucty, (std::vector<std::string>{"/", "/", "/", "/", "2000145399/0800", "/"}));
  EXPECT_EQ(rozbor.Riadky[1].ProtiucetVTexte, "„31926819“ nemá kód banky");
  // One note for the whole file with the number of such rows, five of six here, instead of a line
  // for each.
  EXPECT_EQ(rozbor.Poznamky(),
            std::vector<std::string>{"Položky bez protiúčtu, lebo nie je domácim účtom s kódom "
                                     "banky (jeho text je v texte položky): 5"});
}

// Rows that are no bookings are left out by the mapping's rules, each with
// why; any other row that does not read still refuses the file.
TEST(CitacMapovania, LeavesOutRowsByTheirValueOrAPattern) {
  // A neobank's export: a pending payment has no completion date yet.
  const std::string json = R"({"name": "Neobanka", "extension": ".csv", "encoding": "utf-8",
      "separator": ",", "decimal": ".", "date_format": "yyyy-mm-dd", "output": "abo",
      "skip_rows": [{"column": "State", "values": ["PENDING", "DECLINED", "REVERTED"]},
                    {"column": "Type", "pattern": "^EXCHANGE"}],
      "columns": {"date": "Completed Date", "amount": "Amount", "currency": "Currency",
                  "text": "Description"}})";
  const std::string h = "Type,Started Date,Completed Date,Description,Amount,Currency,State";
  const std::string obsah =
      Export({"CARD_PAYMENT,2024-03-01 10:00:00,2024-03-02 09:00:00,Coffee,-3.80,EUR,COMPLETED",
              "CARD_PAYMENT,2024-03-03 11:00:00,,Books,-12.00,EUR,PENDING",
              "TOPUP,2024-03-03 12:00:00,2024-03-03 12:00:05,Top-up,100.00,EUR,COMPLETED",
              "CARD_PAYMENT,2024-03-04 08:00:00,,Taxi,-9.00,EUR,declined",
              "EXCHANGE,2024-03-04 09:00:00,2024-03-04 09:00:00,To USD,-50.00,EUR,COMPLETED",
              "CARD_PAYMENT,2024-03-05 08:00:00,,Shop,-1.00,EUR,Pending"},
             h);
  const Mapovanie m = Nacitaj(json);
  const RozborMapovania r = RozoberExport(m, Riadky(obsah));
  ASSERT_TRUE(r.Test().JePlatny) << r.Test().Popis();
  // Only the coffee and the top-up are left; rows that a rule takes out are kept apart in
  // Vynechane.
  ASSERT_EQ(r.Riadky.size(), 2u);
  EXPECT_EQ(r.Riadky[1].Polozka->Suma, "10000");
  std::vector<std::string> vynechane;
  for (const RiadokMapovania& v : r.Vynechane)
    vynechane.push_back(std::to_string(v.Riadok) + " " + v.Vynechany);
  // The values of a rule match in any letter case, but the reason shows the cell as the export
  // writes it. That is why "PENDING" and "Pending" are counted separately in the note below.
  EXPECT_EQ(vynechane,
            (std::vector<std::string>{
                "3 stĺpec „State“ je „PENDING“", "5 stĺpec „State“ je „declined“",
                "6 stĺpec „Type“ zodpovedá vzoru „^EXCHANGE“", "7 stĺpec „State“ je „Pending“"}));
  EXPECT_EQ(r.Poznamky(),
            std::vector<std::string>{
                "Vynechané riadky, ktoré nie sú platbami: 4 (stĺpec „State“ je „PENDING“: 1; "
                "stĺpec „State“ je „declined“: 1; stĺpec „Type“ zodpovedá vzoru „^EXCHANGE“: 1; "
                "stĺpec „State“ je „Pending“: 1)"});

  // Without the rules the pending row refuses the file, with its line.
  Mapovanie bez = m;
  bez.Vynechat.clear();
  EXPECT_EQ(RozoberExport(bez, Riadky(obsah)).Test().Popis(),
            "riadok 3: dátum (stĺpec „Completed Date“): „“ nie je dátum v tvare yyyy-mm-dd");
  // A rule's column that the header lacks is the file's fault; a file of
  // rows that are all left out has nothing to convert.
  EXPECT_EQ(RozoberExport(m, Riadky(Export({}, "Completed Date,Description,Amount,Currency")))
                .Test()
                .Popis(),
            "riadok 1: v hlavičke chýba stĺpec „State“");
  // The only row is left out by its state. An empty result is a refusal here, not a statement
  // without items.
  EXPECT_EQ(
      RozoberExport(m, Riadky(Export({"CARD_PAYMENT,2024-03-03,,Books,-12.00,EUR,PENDING"}, h)))
          .Test()
          .Popis(),
      "mapovanie vynecháva všetky riadky súboru (1)");
}

// A summary after the last row (a closing balance, totals) ends the rows by
// the pattern of "rows_end"; a line there that reads as an item is no
// summary and refuses the file.
TEST(CitacMapovania, EndsTheRowsWhereTheSummaryBegins) {
  // The pattern allows a quote in front of the words, so it fits a summary whose first cell is
  // quoted and one whose cell is not. Both forms are tried below.
  const Mapovanie m =
      Nacitaj(Json(R"("amount": "Suma")", R"("rows_end": "^\"?Konečný zůstatek",)"));
  const std::vector<std::string> riadky = {"01.03.2024;-1 815,00;;;Nájem;",
                                           "05.03.2024;3 000,50;;;Záloha;"};
  for (const std::vector<std::string>& suhrn : std::vector<std::vector<std::string>>{
           {"Konečný zůstatek;15 500,50", "", "Obrat;1 185,50;;;;"},
           {"\"Konečný zůstatek\";;;;;"},
       }) {
    std::vector<std::string> vsetky = riadky;
    vsetky.insert(vsetky.end(), suhrn.begin(), suhrn.end());
    const RozborMapovania r = RozoberExport(m, Riadky(Export(vsetky)));
    ASSERT_TRUE(r.Test().JePlatny) << r.Test().Popis();
    EXPECT_EQ(r.Riadky.size(), 2u);
    // The blank line within the first summary is not counted: of its three lines the closing
    // balance and the turnover are listed. The second summary is a single line.
    EXPECT_EQ(r.Vynechane.size(), suhrn.size() == 1 ? 1u : 2u);
    EXPECT_EQ(r.Vynechane.front().Riadok, 4u);
    EXPECT_EQ(r.Vynechane.front().Vynechany, "súhrn za posledným záznamom");
  }
  // Without the pattern the summary refuses the file.
  EXPECT_EQ(RozoberExport(Nacitaj(Json()), Riadky(Export({riadky[0], "Konečný zůstatek;1"})))
                .Test()
                .Popis(),
            "riadok 3: dátum (stĺpec „Dátum“): „Konečný zůstatek“ nie je dátum v tvare dd.mm.yyyy");
  EXPECT_EQ(
      RozoberExport(m, Riadky(Export({riadky[0], "Konečný zůstatek;1", riadky[1]}))).Test().Popis(),
      "riadok 4: riadok je za koncom záznamov (riadok 3 zodpovedá vzoru „^\"?Konečný "
      "zůstatek“), no dá sa prečítať ako položka; súhrn nemôže obsahovať platbu");
}

// What a pattern takes out of a cell, in time linear in the cell: nested
// repetitions that fail on 30 digits once took minutes, and a cell of 30,000
// digits overflowed the stack.
TEST(CitacMapovania, PatternsTakeTheirValueOutOfAnyCell) {
  struct Pripad {
    std::string vzor, popis, vs, chyba;  // chyba: the row's reason, when it is refused
  };
  const std::string dlhe(30000, '7');
  // In the first case the trailing "x" keeps "$" from matching; no match is no fault and leaves
  // the symbol empty. The 30,000 digits do match and are then refused as too long for a symbol. In
  // "^.{3}(\d+)" on "č. 55" the three characters are the letter, the dot and the blank. Counted in
  // bytes they would end at the dot, and the blank would stand where a digit is asked for.
  for (const Pripad& p : std::vector<Pripad>{
           {R"(/VS(\\d+)+$)", "/VS" + std::string(30, '7') + "x", "", ""},
           {R"(/VS(\\d+)+$)", "platba /VS2024001", "2024001", ""},
           {R"(/VS(\\d+)+$)", "/VS" + dlhe, "", "nie je číslo s najviac 10 číslicami"},
           {R"(/VS(\\d+))", "/VS" + dlhe + "/SS1", "", "nie je číslo s najviac 10 číslicami"},
           // A group that takes no part in the match leaves the whole match.
           {R"(VS(\\d+)|\\d+)", "faktúra 2024", "2024", ""},
           // A dot is a character: „č“ is two bytes.
           {R"(^.{3}(\\d+))", "č. 55", "55", ""},
       }) {
    const Mapovanie m = Nacitaj(
        Json(R"("amount": "Suma", "vs": {"column": "Popis", "pattern": ")" + p.vzor + "\"}"));
    const Riadky riadky(Export({"01.01.2024;1,00;;;" + p.popis + ";"}));
    const RozborMapovania r = RozoberExport(m, riadky);
    // A refused row stays in Riadky with its reason in Polozka, so there is one entry in either
    // case.
    ASSERT_EQ(r.Riadky.size(), 1u) << p.vzor;
    const Vysledok<PolozkaVypisu>& polozka = r.Riadky[0].Polozka;
    if (p.chyba.empty()) {
      ASSERT_TRUE(polozka) << polozka.dovod();
      EXPECT_EQ(polozka->VariabilnySymbol, p.vs) << p.vzor << " on " << p.popis;
    } else {
      ASSERT_FALSE(polozka) << p.vzor;
      EXPECT_NE(polozka.dovod().find(p.chyba), std::string::npos) << polozka.dovod();
    }
  }
  // Matching is on characters, so a text that is not UTF-8 is refused.
  const Vysledok<std::shared_ptr<const PrelozenyVzor>> vzor = PrelozVzor(R"(VS(\d+))");
  // The pattern is compiled directly here, without JSON around it, hence the single backslash.
  ASSERT_TRUE(vzor) << vzor.dovod();
  const Vysledok<std::optional<std::string>> bajty = VyberVzorom(**vzor, "VS12 \xFF");
  // "VS12" would match before the bad byte, but the whole text is judged first.
  ASSERT_FALSE(bajty);
  EXPECT_EQ(bajty.dovod(), "text nie je v kódovaní UTF-8");
}

TEST(CitacMapovania, ReadsWindows1250ExportsWithSkippedLinesAndQuotedLineBreaks) {
  // Json() names utf-8 before the added keys; those 20 characters are cut out so that only the
  // windows-1250 entry is left. The position is found in a fresh Json(), which is the same up to
  // that place.
  const Mapovanie m = Nacitaj(
      Json(R"("amount": "Suma")", R"("encoding": "windows-1250", "skip_lines": 2, "quote": "'",)")
          .replace(Json().find("\"encoding\": \"utf-8\","), 20, ""));
  // The export as bytes of Windows-1250. The letters after some escapes are written as \x65 and
  // \x61 because "e" and "a" are hexadecimal digits and would be taken into the escape before
  // them. The text cell holds a line break and doubled quotes, so its row runs over two lines of
  // the file.
  const std::string obsah =
      "V\xFDpis \xFA\xE8tu\r\nObdobie: janu\xE1r\r\n"
      "D\xE1tum;Suma;Proti\xFA\xE8\x65t;VS;Popis;Pozn\xE1mka\r\n"
      "05.01.2024;1,00;;;'riadok\r\n\xB9\x61lka ''x''';\r\n";
  const std::vector<PolozkaVypisu> p = Polozky(m, obsah);
  ASSERT_EQ(p.size(), 1u);
  // The line break within the cell becomes a single blank and the doubled quotes single ones.
  EXPECT_EQ(p[0].TextPolozky, "riadok \xB9\x61lka 'x'");
}

// Exports saved with a byte-order mark often quote every cell, the first
// header cell too.
TEST(CitacMapovania, ReadsAQuotedFirstCellBehindAByteOrderMark) {
  // The mark has to be taken off before the cells are split. Otherwise the first cell would not
  // begin with its quote, and the column "Dátum" would not be found in the header.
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
           {Export({"01.01.2024;1,00 CZK;;;;"}),
            "riadok 2: suma (stĺpec „Suma“): „1,00 CZK“ je suma v mene CZK, riadok je v mene EUR"},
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
    // Compares the beginning only, so an entry may leave out the end of a long reason.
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
  // The example's own mapping with just the encoding changed, so nothing but the byte-order mark
  // can give the fault away.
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
    // A wrong encoding refuses the file before any row is taken apart, so there are no half-read
    // rows to show.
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
  // The mark tells how the file is sorted: '<' has the oldest row first, '>' the newest, and a
  // blank stands for equal dates. The date of the key is the later of the two in both directions.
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
    // The mark goes back into Polozky, which then gives the items from the oldest. For '>' it
    // reads from the bottom up, so the amounts 1 and 2 come as "200", "100".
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
  // The pattern takes off "ref" and the blanks behind it. The value is trimmed as well: "ref 4711
  // " gives "4711".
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
  // The number with its bank code, the number with a zero prefix and the IBAN are the same
  // account, so the list has one entry, in the form of the IBAN.
  EXPECT_EQ(p.VlastneUcty, std::vector<std::string>{kIban1111});
  std::vector<std::string> id;
  // Prezri comes first, because the mark in its key is what Polozky needs to give the items in
  // order.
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
    // The account is the eighth column; those between the amount and it stay empty.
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
  // The header and one row, the same for every case, so only the lines above them differ.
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
    // For the valid case the expected text is empty and this comparison holds whatever the reason
    // is, so the validity is checked by itself below.
    EXPECT_EQ(pr.Test.Popis().substr(0, p.popis.size()), p.popis) << p.obsah;
    EXPECT_EQ(pr.Test.JePlatny, p.popis.empty()) << pr.Test.Popis();
    EXPECT_EQ(pr.VlastneUcty,
              p.ucet.empty() ? std::vector<std::string>{} : std::vector<std::string>{p.ucet});
  }
}

// The README's table of the keys of a mapping file names every key that a
// mapping may hold, and no other.
TEST(NacitajMapovanie, ReadmeListsEveryKey) {
  std::ifstream subor(MIRVANO_README);
  if (!subor) GTEST_SKIP() << "no README at " << MIRVANO_README;
  std::stringstream text;
  text << subor.rdbuf();
  const std::string readme = text.str();
  // The README names this test just before the table, and the table ends at the first blank line.
  // Moving or rewording that mention breaks the test even when the table is right.
  const std::size_t zaciatok = readme.find("(NacitajMapovanie.ReadmeListsEveryKey)");
  ASSERT_NE(zaciatok, std::string::npos);
  const std::string tabulka = readme.substr(zaciatok, readme.find("\n\n", zaciatok) - zaciatok);
  std::set<std::string> vTabulke;  // the keys of its first column
  for (std::size_t r = tabulka.find("\n| `"); r != std::string::npos;
       r = tabulka.find("\n| `", r + 1)) {
    // `r` is the line break before the row and r + 3 the first back quote, so `prvy` is the text
    // of the first cell, up to the blank before its closing bar.
    const std::string prvy = tabulka.substr(r + 3, tabulka.find(" |", r + 3) - r - 3);
    for (std::size_t k = prvy.find('`'); k != std::string::npos; k = prvy.find('`', k + 1)) {
      // A cell may name several keys, each in back quotes. After each one `k` is set to its
      // closing quote; otherwise that quote would be taken for the opening of the next key.
      const std::size_t koniec = prvy.find('`', k + 1);
      vTabulke.insert(prvy.substr(k + 1, koniec - k - 1));
      k = koniec;
    }
  }
  // "columns" itself stands in the table as the keys it holds.
  std::set<std::string> kluce;
  for (const std::string& k : KluceMapovania())
    if (k != "columns") kluce.insert(k);
  // The sets are compared whole: a key missing from the README fails as well as one that a mapping
  // no longer has.
  EXPECT_EQ(vTabulke, kluce);
}

TEST(ZapisMapovanie, GivesBackAnEqualMappingForEveryForm) {
  // The comparisons at the end of the test pick entries 1, 3, 7 and 8 by their position, so a new
  // form belongs at the end of the list.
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
      // Fee columns, booked as items of their own or in the amount.
      Json(R"("amount": "Suma", "fee": "Poplatek")"),
      Json(R"("amount": "Suma", "fee": ["Poplatek", 9])",
           R"("fees": {"booking": "amount", "text": "Bankový poplatok"},)"),
      // The sample the editor last showed it on.
      Json(R"("amount": "Suma")", R"("sample": "/home/účtovník/vzorky/banka.csv",)"),
      // Rows left out by values and by a pattern, and the end of the rows.
      Json(R"("amount": "Suma")",
           R"j("rows_end": "^Konečný", "skip_rows": [{"column": "Stav", "values": ["PENDING",
               "declined"]}, {"column": 7, "pattern": "^\\s*$"}],)j"),
      // The header found by its columns, values of the block above it by key,
      // balances on lines of their own and in a column.
      Json(R"("amount": "Suma", "balance": "Zůstatek")",
           R"j("find_header": true, "own_account_line": {"key": "accountId"},
               "balances": {"opening": {"key": "openingBalance"},
                            "closing": {"key": "Konečný zůstatek", "pattern": "([-\\d ,]+)"}},)j"),
      Json(R"("amount": "Suma")",
           R"j("skip_lines": 4, "balances": {"closing": {"line": 3, "pattern": ": (.*)"}},)j"),
  };
  for (const std::string& json : mapovania) {
    const Mapovanie m = Nacitaj(json);
    const std::string zapis = ZapisMapovanie(m);
    const Vysledok<Mapovanie> znova = NacitajMapovanie(zapis);
    ASSERT_TRUE(znova) << znova.dovod() << "\n" << zapis;
    EXPECT_TRUE(*znova == m) << zapis;
    // Writing the mapping that was read back gives the same text, so saving a mapping again
    // changes nothing.
    EXPECT_EQ(ZapisMapovanie(*znova), zapis);
    // The written text holds only the source of a pattern. Reading has to compile it again: a
    // column has a compiled pattern just when it has a pattern text.
    for (const auto* s : {&znova->Vs, &znova->Ks, &znova->IdTransakcie}) {
      if (*s) {
        EXPECT_EQ((*s)->Vzor != nullptr, !(*s)->VzorText.empty());
      }
    }
    // The same rule for the values that are read from lines outside the rows.
    for (const auto* u :
         {&znova->RiadokVlastnehoUctu, &znova->PociatocnyZostatok, &znova->KonecnyZostatok})
      if (*u) {
        EXPECT_EQ((*u)->Vzor != nullptr, !(*u)->VzorText.empty());
      }
  }
  // The comparison sees every field a round trip could lose.
  Mapovanie a = Nacitaj(mapovania[1]), b = a;
  // One field is changed at a time and `b` is set back to `a` in between, so that each comparison
  // rests on a single difference. Here the compiled pattern stays as it was; the text alone has to
  // make the mappings differ.
  b.Vs->VzorText = "\\d";
  EXPECT_FALSE(a == b);
  b = a;
  // A further text column, given by number and without a name or a pattern.
  b.Text.push_back(StlpecMapovania{"", 11, "", nullptr});
  EXPECT_FALSE(a == b);
  b = a;
  b.IdTransakcie->VzorText.clear();
  EXPECT_FALSE(a == b);
  b = a;
  b.VlastnyUcet.reset();
  EXPECT_FALSE(a == b);
  // The two assignments run from left to right, so `b` is a copy of the newly read mapping.
  a = Nacitaj(mapovania[3]), b = a;
  b.RiadokVlastnehoUctu->Riadok = 1;
  EXPECT_FALSE(a == b);
  b = a;
  b.RiadokVlastnehoUctu->VzorText = "IBAN";
  EXPECT_FALSE(a == b);
  a = Nacitaj(mapovania[8]), b = a;
  b.HladatHlavicku = false;
  EXPECT_FALSE(a == b);
  b = a;
  // A shorter key than the mapping's "openingBalance"; a comparison by beginnings would let it
  // pass.
  b.PociatocnyZostatok->Kluc = "opening";
  EXPECT_FALSE(a == b);
  b = a;
  b.Zostatok.reset();
  EXPECT_FALSE(a == b);
  a = Nacitaj(mapovania[7]), b = a;
  // Before the fields are changed: the patterns that end the rows and leave them out are compiled
  // on reading too.
  EXPECT_NE(a.KoniecZaznamov->Vzor, nullptr);
  EXPECT_NE(a.Vynechat[1].Vzor, nullptr);
  b.Vynechat[0].Hodnoty.pop_back();
  EXPECT_FALSE(a == b);
  b = a;
  b.Vynechat[1].VzorText = "x";
  EXPECT_FALSE(a == b);
  b = a;
  // The second rule is on column 7.
  b.Vynechat[1].Stlpec.Index = 6;
  EXPECT_FALSE(a == b);
  b = a;
  b.KoniecZaznamov->VzorText = "x";
  EXPECT_FALSE(a == b);
}

TEST(ZapisMapovanie, WritesTheKeysInTheirOrderIndentedByTwo) {
  // The whole text is compared, the final line break included. Values that Json() does not give,
  // such as "quote" and "header", are written out with their defaults, while absent ones such as
  // "bank_code" are left out. The columns come in a fixed order, with "text" last, whatever their
  // order in the file that was read.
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
  // The line of the own account follows the date formats, then the end of
  // the rows and the rules that leave rows out.
  const std::string zapis = ZapisMapovanie(Nacitaj(Json(
      R"("amount": "Suma")",
      R"j("skip_rows": [{"column": "Stav", "values": ["PENDING"]}, {"column": 2, "pattern": "x"}],
          "rows_end": "^Spolu", "skip_lines": 2,
          "own_account_line": {"line": 1, "pattern": "účtu (\\S+)"},)j")));
  // The keys were given in another order than they are written. A column given by its number stays
  // a number, one given by its name stays a text, and the backslash of the pattern is escaped
  // again.
  EXPECT_NE(zapis.find(R"j(  "date_format": "dd.mm.yyyy",
  "own_account_line": {
    "line": 1,
    "pattern": "účtu (\\S+)"
  },
  "rows_end": "^Spolu",
  "skip_rows": [
    {
      "column": "Stav",
      "values": [
        "PENDING"
      ]
    },
    {
      "column": 2,
      "pattern": "x"
    }
  ],
  "columns": {)j"),
            std::string::npos)
      << zapis;
}

TEST(NahladMapovania, ShowsEveryRowWithItsReasonAndTheAboLinesOfTheRest) {
  const NahladMapovania n = Nahlad(Nacitaj(Json()),
                                   Export({"01.02.2024;-12,50;19-123457/0900;77;Nájom;",
                                           "bad;1;;;;", "02.02.2024;100;;;Vklad;"}),
                                   "2612345678", 7);
  // All three rows are there, the bad one between the good ones, so the preview can show it in its
  // place.
  ASSERT_EQ(n.Rozbor.Riadky.size(), 3u);
  EXPECT_TRUE(n.Rozbor.Riadky[0].Polozka);
  EXPECT_EQ(n.Rozbor.Riadky[1].Riadok, 3u);
  EXPECT_EQ(n.Rozbor.Riadky[1].Polozka.dovod(),
            "dátum (stĺpec „Dátum“): „bad“ nie je dátum v tvare dd.mm.yyyy");
  // The cells of a refused row are kept as they were read, so that the row can be shown beside its
  // reason.
  EXPECT_EQ(n.Rozbor.Riadky[1].Polia[0], "bad");
  const Riadky abo(n.Vypis);
  // The statement's header and the two rows that read; the bad row does not hold the preview back,
  // although it would refuse the file in a run.
  ASSERT_EQ(abo.size(), 3u);
  EXPECT_EQ(abo[0].substr(0, 3), "074");
  // The totals of the debits and the credits, each 14 digits in hundredths and a sign: 12,50 and
  // 100,00.
  EXPECT_EQ(abo[0].substr(75, 30), "00000000001250+00000000010000+");
  // The statement number 7, passed to Nahlad above, filled up to three digits.
  EXPECT_EQ(abo[0].substr(105, 3), "007");
  // Twelve digits of the amount, then the digit of the direction, 1 for this debit.
  EXPECT_EQ(abo[1].substr(48, 13), "0000000012501");
  // The symbol 77 in ten digits, two zeros, then the bank code 0900 of the counter-account.
  EXPECT_EQ(abo[1].substr(61, 16), "0000000077000900");
  EXPECT_EQ(abo[2].substr(97, 20), "Vklad               ");
}

TEST(NahladMapovania, ListsTheRowsTheReasonsAndTheStatement) {
  const Mapovanie m = Nacitaj(Json());
  const NahladMapovania n =
      Nahlad(m, Export({"01.02.2024;-1 012,50;19-123457/0900;77;Nájom;", "bad;1;;;;"}), "26");
  const std::vector<std::string> r = RiadkyNahladu(m, n);
  // The name, the two rows, the count, the heading, and then the two lines of the statement: its
  // header and the one item.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], "Mapovanie: Skúšobná banka");
  EXPECT_EQ(r[1],
            "riadok 2: 01.02.2024  -1 012,50 EUR  protiúčet 19-123457/0900  VS 77  text Nájom");
  EXPECT_EQ(r[2], "riadok 3: CHYBA dátum (stĺpec „Dátum“): „bad“ nie je dátum v tvare dd.mm.yyyy");
  EXPECT_EQ(r[3], "Riadkov: 2, prečítaných: 1, chybných: 1");
  EXPECT_EQ(r[4], "Výpis ABO:");
  // The text field is 20 bytes in the statement, but "á" takes two in UTF-8, so 21 are compared:
  // six of "Nájom" and 15 blanks.
  EXPECT_EQ(r[6].substr(97, 21), "Nájom" + std::string(15, ' '));  // shown in UTF-8
}

TEST(NahladMapovania, NamesTheOwnAccountOnceAndTheIdOfEveryItem) {
  const Mapovanie m = Nacitaj(Json(R"("amount": "Suma", "id": "ID", "own_account": "Účet")"));
  // Each row reads by itself, but the second states another account than the first. The preview
  // shows that at the row, where a run would refuse the file.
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
  // The account stands once below the count and not in the rows, unlike the id, which is shown
  // with its item.
  EXPECT_EQ(r[4], "Vlastný účet: 1111111111");
  EXPECT_EQ(r[5], "Výpis ABO:");
}

TEST(NahladMapovania, ShowsTheRowsLeftOutAndTheCounterAccountsInTheText) {
  const Mapovanie m =
      Nacitaj(Json(R"("amount": "Suma", "ss": "Stav")",
                   R"("rows_end": "^Spolu", "skip_rows": [{"column": "Stav", "values": ["N"]}],)"));
  // The four rows take the four ways a row can go: an item whose counter-account went into the
  // text, one left out by its state, one that does not read, and the summary.
  const NahladMapovania n = Nahlad(m,
                                   Export({"01.02.2024;-5;IBAN/BIC;;Nájom;;", "02.02.2024;1;;;;;N",
                                           "bad;1;;;;;", "Spolu;-4;;;;;"},
                                          "Dátum;Suma;Protiúčet;VS;Popis;Poznámka;Stav"),
                                   "26");
  const std::vector<std::string> r = RiadkyNahladu(m, n);
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[1],
            "riadok 2: 01.02.2024  -5,00 EUR  text Nájom IBAN/BIC  bez protiúčtu („IBAN/BIC“ nie "
            "je platný IBAN (nesedí kontrolný súčet alebo dĺžka), je v texte)");
  EXPECT_EQ(r[2], "riadok 3: VYNECHANÝ stĺpec „Stav“ je „N“");
  // Only the beginning, as the reason itself is checked in the tests above.
  EXPECT_EQ(r[3].substr(0, 15), "riadok 4: CHYBA");
  EXPECT_EQ(r[4], "riadok 5: VYNECHANÝ súhrn za posledným záznamom");
  // The three kinds add up to the rows: 1 + 1 + 2 = 4. The summary counts among those left out.
  EXPECT_EQ(r[5], "Riadkov: 4, prečítaných: 1, chybných: 1, vynechaných: 2");
}

// A closing balance in the summary below the rows: the preview names it
// and the statement opens with the balance it gives; one that the items do
// not reach from a stated opening balance is shown as the run would refuse it.
TEST(NahladMapovania, ShowsTheBalancesAndWhetherTheItemsGiveThem) {
  // The closing balance is sought by the words in front of it, and the same line ends the rows. It
  // is a summary and a source of the balance at once.
  const Mapovanie m = Nacitaj(Json(
      R"("amount": "Suma")",
      R"("skip_lines": 1, "rows_end": "^Konečný", "balances": {"closing": {"key": "Konečný zůstatek"}},)"));
  NahladMapovania n =
      Nahlad(m,
             "Výpis z účtu\r\n" + Export({"01.02.2024;-5,00;;;Nájom;", "02.02.2024;10,00;;;;",
                                          "Konečný zůstatek: 1 005,00;;;;;"}),
             "26");
  std::vector<std::string> r = RiadkyNahladu(m, n);
  ASSERT_GE(r.size(), 7u);
  EXPECT_EQ(r[3], "riadok 5: VYNECHANÝ súhrn za posledným záznamom");
  EXPECT_EQ(r[5], "Konečný zostatok: 1 005,00 EUR (riadok 5)");
  EXPECT_EQ(r[6], "Výpis ABO:");
  // No opening balance is stated, so it is counted back: 1 005,00 less the items' 5,00 gives 1
  // 000,00. The old balance stands first, then the new one.
  EXPECT_EQ(r[7].substr(45, 30), "00000000100000+00000000100500+");
  // With only one balance stated there is no second figure that the items could miss.
  EXPECT_TRUE(n.ZostatkyNesedia.empty());

  const Mapovanie s = Nacitaj(
      Json(R"("amount": "Suma")",
           R"j("skip_lines": 2, "balances": {"opening": {"line": 1, "pattern": "(\\d+,\\d\\d)"},
         "closing": {"line": 2, "pattern": "(\\d+,\\d\\d)"}},)j"));
  n = Nahlad(s,
             "Počiatočný stav 100,00\r\nKonečný stav 104,00\r\n" +
                 Export({"01.02.2024;-5,00;;;;", "02.02.2024;10,00;;;;"}),
             "26");
  r = RiadkyNahladu(s, n);
  EXPECT_NE(std::find(r.begin(), r.end(), "Počiatočný zostatok: 100,00 EUR (riadok 1)"), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(),
                      "CHYBA zostatok nesedí s položkami: riadok 2 (konečný zostatok) uvádza "
                      "zostatok 104,00 EUR, položky pred ním dávajú 105,00 EUR; beh by súbor "
                      "odmietol"),
            r.end())
      << ::testing::PrintToString(r);
}

class BehMapovania : public ::testing::Test {
 protected:
  // The settings that the tests share. Format says that the conversion is a mapping, but which one
  // is set by each test in host.nastavenia.Mapovanie before it runs.
  BehMapovania() {
    fs::create_directories(tmp / "vstup");
    fs::create_directories(tmp / "vystup");
    host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
    host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.Format = kKlucMapovania;
  }
  // A wallet's mapping: the currency of each row in its column "Mena".
  void MapovaniePenazenky() {
    // Swaps the fixed currency of Json() for the column "Mena". The rows of such an export may
    // then each have a currency of their own.
    host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(
        Nacitaj(Json(R"("amount": "Suma")")
                    .replace(Json().find(R"({"fixed": "EUR"})"),
                             std::string(R"({"fixed": "EUR"})").size(), R"("Mena")")));
  }
  DocasnyPriecinok tmp;
  // Keeps the log lines, the next statement number and the record of converted exports. They last
  // over several runs in one test, so tests that look at the log of a later run clear host.riadky
  // first.
  test::ZaznamovyHost host;
};

TEST_F(BehMapovania, RunsLikeTheBuiltInConversionsWithDailySplit) {
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(Nacitaj(Json()));
  host.nastavenia.Periodicita = 1;
  host.cislo = 5;
  // The extension is in capitals while the mapping says ".csv"; the file is taken all the same.
  // Its rows are newest first and cover two days, which gives two statements.
  ZapisSubor(tmp / "vstup" / "Ucet.CSV",
             Export({"02.01.2024;-3,00;;;B;", "02.01.2024;1,00;;;A;", "01.01.2024;10,00;;;C;"}));
  ZapisSubor(tmp / "vstup" / "zly.csv", Export({"01.01.2024;x;;;;"}));

  const VysledokBehu v = test::VykonajBeh(host);

  // The two days take the numbers 5 and 6, so the next is 7. The file that does not read takes no
  // number.
  EXPECT_EQ(v.Vypisy, 2);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_EQ(Subory(tmp / "vystup"),
            (std::vector<std::string>{"Ucet (20240101).gpc", "Ucet (20240102).gpc", "Ucet.CSV"}));
  const Riadky druhy(CitajSubor(tmp / "vystup" / "Ucet (20240102).gpc"));
  ASSERT_EQ(druhy.size(), 3u);
  // Only the items of the second day: a debit of 3,00 and a credit of 1,00.
  EXPECT_EQ(druhy[0].substr(75, 30), "00000000000300+00000000000100+");
  EXPECT_EQ(druhy[0].substr(105, 3), "006");
  EXPECT_EQ(druhy[1].substr(97, 1), "A");  // newest first in the file: read from the bottom up
  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 7");
  const std::string zamietnutie = std::string(kOdmietnuteSubory) + "zly.csv";
  // The log line goes on with the reason, so only its beginning is compared.
  EXPECT_NE(std::find_if(host.riadky.begin(), host.riadky.end(),
                         [&](const std::string& r) { return r.starts_with(zamietnutie); }),
            host.riadky.end());
}

// The fees stand in the statement and its totals; booked again from an
// overlapping download, neither a payment nor its fee is booked twice.
TEST_F(BehMapovania, FeesStandInTheStatementAndAreBookedOnce) {
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(
      Nacitaj(Json(R"("amount": "Suma", "fee": "Poplatek", "id": "ID")")));
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Poplatek;ID";
  ZapisSubor(tmp / "vstup" / "a.csv",
             Export({"01.01.2024;;;A;;-10,00;-1,00;7", "02.01.2024;;;B;;5,00;;8"}, h));
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  const Riadky prvy(CitajSubor(tmp / "vystup" / "a (20240102).gpc"));
  ASSERT_EQ(prvy.size(), 4u);  // the header, two payments, one fee
  // The debits are the payment of 10,00 and its fee of 1,00. The fee counts although it is no row
  // of the export.
  EXPECT_EQ(prvy[0].substr(75, 30), "00000000001100+00000000000500+");

  // The next download repeats both rows and adds one with a fee.
  ZapisSubor(tmp / "vstup" / "b.csv",
             Export({"01.01.2024;;;A;;-10,00;-1,00;7", "02.01.2024;;;B;;5,00;;8",
                     "03.01.2024;;;C;;-3,00;-0,50;9"},
                    h));
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  const Riadky druhy(CitajSubor(tmp / "vystup" / "b (20240103).gpc"));
  // The statement's header, the new payment and its fee. The two repeated rows are known by their
  // ids, and the fee of the first is left out with it.
  ASSERT_EQ(druhy.size(), 3u);
  // 3,00 and the fee of 0,50; the credit of the repeated row is not in the totals.
  EXPECT_EQ(druhy[0].substr(75, 30), "00000000000350+00000000000000+");
}

// A wallet's download with rows in several currencies is no statement: it
// is refused whole, naming them, and stays where it is.
TEST_F(BehMapovania, NeverMixesCurrenciesInAStatement) {
  MapovaniePenazenky();
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Mena";
  ZapisSubor(
      tmp / "vstup" / "penazenka.csv",
      Export({"01.01.2024;;;A;;-10,00;USD", "02.01.2024;;;B;;5,00;EUR", "03.01.2024;;;C;;7,00;AUD"},
             h));
  // An export of the same mapping with one currency only. It is converted in the same run, so the
  // refusal concerns the file and not the mapping.
  ZapisSubor(tmp / "vstup" / "eur.csv", Export({"04.01.2024;;;D;;5,00;EUR"}, h));
  const VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_FALSE(v.BezVynimiek());
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});
  // The currencies are listed in alphabetical order, not as they come in the file. The rest of the
  // text tells the user what to set up so that each currency gets a statement.
  const std::string dovod =
      "obsahuje položky vo viacerých menách (AUD, EUR, USD); výpis má len jednu menu, preto sa "
      "nekonvertuje. Pre každú menu nastavte profil s týmto vstupným priečinkom a touto "
      "konverziou a na záložke Nastavenie mu zadajte menu účtu (alebo mirvano-cli --save "
      "--profile NÁZOV --currency KÓD); každý profil potom skonvertuje položky svojej meny.";
  EXPECT_NE(std::find_if(host.riadky.begin(), host.riadky.end(),
                         [&](const std::string& r) { return r.find(dovod) != r.npos; }),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
}

// A wallet's download in three currencies, each the account of a profile of
// its own on the same input folder: each run converts the items of its
// currency into a statement of that currency, and the export moves once
// every item of it stands in a recorded statement.
TEST_F(BehMapovania, EachProfileTakesTheItemsOfItsCurrencyAndTheExportMovesOnceWhole) {
  MapovaniePenazenky();
  // The Id itself does not matter, but the other profiles below have the same key: they count as
  // takers of the export only with the same conversion.
  host.nastavenia.Format = KlucMapovania(7);
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Mena";
  const std::string export_ = Export({"01.01.2024;;;A;;-10,00;USD", "02.01.2024;;;B;;5,00;EUR",
                                      "03.01.2024;;;C;;7,00;AUD", "04.01.2024;;;D;;-2,00;EUR"},
                                     h);
  ZapisSubor(tmp / "vstup" / "penazenka.csv", export_);
  struct Profil {
    std::string nazov, ucet, mena;
  };
  const std::vector<Profil> profily = {{"PayPal EUR", "1000000001", "EUR"},
                                       {"PayPal USD", "1000000002", "USD"},
                                       {"PayPal AUD", "1000000003", "AUD"}};
  // The run of profile `i`, the others beside it.
  auto spusti = [&](std::size_t i) {
    host.riadky.clear();
    host.nastavenia.CisloUctu = profily[i].ucet;
    host.nastavenia.Mena = profily[i].mena;
    host.nastavenia.KonverzieInychProfilov.clear();
    for (std::size_t j = 0; j < profily.size(); ++j)
      if (j != i)
        host.nastavenia.KonverzieInychProfilov.push_back(
            {profily[j].nazov, KlucMapovania(7), profily[j].ucet, profily[j].mena});
    return test::VykonajBeh(host);
  };
  auto obsahuje = [&](const std::string& text) {
    return std::any_of(host.riadky.begin(), host.riadky.end(),
                       [&](const std::string& r) { return r.find(text) != r.npos; });
  };

  VysledokBehu v = spusti(0);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  // The statement is written, but the export stays where it is: the other profiles could not read
  // it any more if it were moved now.
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});
  // The name has the date of the newest item in EUR, the 4th.
  const Riadky eur(CitajSubor(tmp / "vystup" / "penazenka (20240104).gpc"));
  // The header and the two items in EUR; those in USD and AUD are not in it.
  ASSERT_EQ(eur.size(), 3u);
  EXPECT_EQ(eur[0].substr(19, 3), "EUR");
  // Credits 5,00 and debits 2,00.
  EXPECT_EQ(eur[0].substr(75, 30), "00000000000200+00000000000500+");
  EXPECT_TRUE(obsahuje(
      "Súbor penazenka.csv zostáva vo vstupnom priečinku, kým ďalšie jeho položky neskonvertuje "
      "profil „PayPal USD“ (1 položka v mene USD), profil „PayPal AUD“ (1 položka v mene AUD); "
      "potom sa presunie do výstupného priečinka."))
      << ::testing::PrintToString(host.riadky);

  // Again: its part stands, the export still waits, and nothing is amiss.
  v = spusti(0);
  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(obsahuje("kým ďalšie jeho položky neskonvertuje profil „PayPal USD“"));

  v = spusti(1);
  EXPECT_EQ(v.Vypisy, 1);
  // Two of three parts are recorded, and the export still waits for the one in AUD.
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});
  v = spusti(2);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(Subory(tmp / "vstup").empty());
  // The export is moved as it came, with the items of all three currencies.
  EXPECT_EQ(CitajSubor(tmp / "vystup" / "penazenka.csv"), export_);
  for (const char* mena : {"USD", "AUD"}) {
    // Each profile's part is recorded as an export of its own, so the entry is found by the
    // currency of its statement.
    const auto vypis =
        std::find_if(host.evidencia.exporty.begin(), host.evidencia.exporty.end(),
                     [&](const ExportVEvidencii& e) { return e.Vypisy.front().Mena == mena; });
    ASSERT_NE(vypis, host.evidencia.exporty.end()) << mena;
    EXPECT_EQ(vypis->Vypisy.front().PocetPoloziek, 1) << mena;
  }

  // Put back whole, it is a repeat for every profile.
  ZapisSubor(tmp / "vstup" / "penazenka.csv", export_);
  v = spusti(0);
  // All items are known by now, so the run holds the file back as a repeat and writes nothing.
  EXPECT_EQ(v.Zadrzane, 1) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(v.Vypisy, 0);
}

// One account with a profile of USD beside a profile of any currency: the
// USD profile's record is never the other's own, so the export waits until
// the other has written its EUR part, and moves only then.
TEST_F(BehMapovania, AProfileOfAnyCurrencyWritesItsPartBesideAProfileOfOne) {
  MapovaniePenazenky();
  host.nastavenia.Format = KlucMapovania(7);
  host.nastavenia.CisloUctu = "1000000001";
  ZapisSubor(tmp / "vstup" / "penazenka.csv",
             Export({"01.01.2024;;;A;;-10,00;USD", "02.01.2024;;;B;;5,00;EUR"},
                    "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Mena"));
  host.nastavenia.Mena = "USD";
  // The empty currency marks a profile that takes any. It has the same account as the one that
  // runs, so only the currency sets the two apart.
  host.nastavenia.KonverzieInychProfilov = {{"Všetko", KlucMapovania(7), "1000000001", ""}};
  VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1) << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});

  host.riadky.clear();
  // Now the host runs as that other profile. The USD item is already in a recorded statement, so
  // only the EUR item is left for it.
  host.nastavenia.Mena = "";
  host.nastavenia.KonverzieInychProfilov = {{"Doláre", KlucMapovania(7), "1000000001", "USD"}};
  v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1) << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(v.BezVynimiek()) << ::testing::PrintToString(host.riadky);
  EXPECT_TRUE(Subory(tmp / "vstup").empty());
  ASSERT_EQ(host.evidencia.exporty.size(), 2u);
  // The second entry is the part in EUR; the dollars are not booked a second time.
  EXPECT_EQ(host.evidencia.exporty[1].Vypisy.front().Mena, "EUR");
}

// A wallet export whose own part one profile converted, and whose other
// currency has lost its profile since: the export is refused with that
// reason, never held back as converted.
TEST_F(BehMapovania, AnExportHalfConvertedWhoseOtherProfileIsGoneSaysWhy) {
  MapovaniePenazenky();
  host.nastavenia.Format = KlucMapovania(7);
  host.nastavenia.Mena = "EUR";
  host.nastavenia.KonverzieInychProfilov = {{"Austrália", KlucMapovania(7), "1000000003", "AUD"}};
  ZapisSubor(tmp / "vstup" / "penazenka.csv",
             Export({"01.01.2024;;;A;;-10,00;AUD", "02.01.2024;;;B;;5,00;EUR"},
                    "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Mena"));
  // The first run writes the part in EUR, and the export stays for the profile in AUD. What the
  // second run does depends on both.
  ASSERT_EQ(test::VykonajBeh(host).Vypisy, 1);
  host.nastavenia.KonverzieInychProfilov.clear();
  host.riadky.clear();
  const VysledokBehu v = test::VykonajBeh(host);
  // The EUR item alone would make the file a repeat, but the AUD item has no taker any more. That
  // weighs more, so the file is counted as skipped.
  EXPECT_EQ(v.Zadrzane, 0);
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_NE(
      std::find_if(host.riadky.begin(), host.riadky.end(),
                   [](const std::string& r) { return r.find("v mene AUD (1 položka)") != r.npos; }),
      host.riadky.end())
      << ::testing::PrintToString(host.riadky);
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});
}

// Items in a currency that no profile of the folder takes: the export is
// refused whole by every profile, nothing is written, and the reason says
// which currency and what to set.
TEST_F(BehMapovania, ACurrencyThatNoProfileTakesRefusesTheExportWhole) {
  MapovaniePenazenky();
  host.nastavenia.Format = KlucMapovania(7);
  host.nastavenia.Mena = "EUR";
  // USD has a taker beside the profile in EUR that runs; the two items in AUD have none.
  host.nastavenia.KonverzieInychProfilov = {{"Doláre", KlucMapovania(7), "1000000002", "USD"}};
  const std::string h = "Dátum;Protiúčet;VS;Popis;Poznámka;Suma;Mena";
  ZapisSubor(tmp / "vstup" / "penazenka.csv",
             Export({"01.01.2024;;;A;;-10,00;USD", "02.01.2024;;;B;;5,00;EUR",
                     "03.01.2024;;;C;;7,00;AUD", "04.01.2024;;;D;;1,00;AUD"},
                    h));
  const VysledokBehu v = test::VykonajBeh(host);
  // The item in EUR could be converted on its own, but nothing is written while a part of the
  // export would be lost.
  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_EQ(Subory(tmp / "vystup"), std::vector<std::string>{});
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"penazenka.csv"});
  const std::string dovod =
      "Súbor penazenka.csv nebol spracovaný: obsahuje položky, ktoré neberie žiadny profil tohto "
      "vstupného priečinka s touto konverziou: v mene AUD (2 položky); výpis nesmie vynechať "
      "žiadnu položku, preto sa nekonvertuje.";
  // The reason stands at the beginning of its line and may be followed by advice, hence the
  // comparison with 0.
  EXPECT_NE(std::find_if(host.riadky.begin(), host.riadky.end(),
                         [&](const std::string& r) { return r.find(dovod) == 0; }),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
}

// An export that states its account and balances in a block of changing
// length above its header (found by its columns), as Fio's does: the
// statement carries the real old and new balance; items that do not lead
// from one to the other refuse the file with both figures.
TEST_F(BehMapovania, BalancesAboveTheHeaderAreCheckedAndCarried) {
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(
      Nacitaj(Json(R"("amount": "Suma")",
                   R"("find_header": true, "own_account_line": {"key": "accountId"},
         "balances": {"opening": {"key": "openingBalance"}, "closing": {"key": "closingBalance"}},)")));
  auto export_ = [](const std::string& konecny, const std::string& navyse) {
    return "accountId;2612345678\r\nbankId;1100\r\n" + navyse + "openingBalance;1 000,00\r\n" +
           "closingBalance;" + konecny + "\r\n\r\n" +
           Export({"02.01.2024;-250,50;;;Nájom;", "03.01.2024;1 200,00;;;Faktúra;"});
  };
  // 1 000,00 - 250,50 + 1 200,00 = 1 949,50, as the first file states. The second states 1 949,00
  // and is refused for the difference of 0,50.
  ZapisSubor(tmp / "vstup" / "a.csv", export_("1 949,50", ""));
  ZapisSubor(tmp / "vstup" / "b.csv", export_("1 949,00", "iban;SK3111000000002612345678\r\n"));
  const VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(v.Preskocene, 1);
  // The old and the new balance, each 14 digits in hundredths and a sign.
  EXPECT_EQ(CitajSubor(tmp / "vystup" / "a (20240103).gpc").substr(45, 30),
            "00000000100000+00000000194950+");
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"b.csv"});
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Súbor b.csv nebol spracovaný: zostatok nesedí s položkami: riadok 5 "
                      "(konečný zostatok) uvádza zostatok 1 949,00 EUR, položky pred ním dávajú "
                      "1 949,50 EUR (rozdiel -0,50 EUR); výpis by nesúhlasil s bankou, preto sa "
                      "nekonvertuje."),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
}

// The balance after each row, newest row first: the statement opens with
// the balance before the oldest row, and a row whose balance the rows before
// it do not give (one missing between them) refuses the file at that row.
TEST_F(BehMapovania, ABalanceColumnChecksEveryRow) {
  host.nastavenia.Mapovanie =
      std::make_shared<Mapovanie>(Nacitaj(Json(R"("amount": "Suma", "balance": "Zostatok")")));
  const std::string h = "Dátum;Suma;Protiúčet;VS;Popis;Poznámka;Zostatok";
  // Read from the bottom: the oldest row leaves 100,00 after -10,00, so the balance before it was
  // 110,00. Then 50,00 gives 150,00 and -20,00 gives 130,00, as the rows state.
  ZapisSubor(tmp / "vstup" / "a.csv",
             Export({"03.01.2024;-20,00;;;C;;130,00", "02.01.2024;50,00;;;B;;150,00",
                     "01.01.2024;-10,00;;;A;;100,00"},
                    h));
  ZapisSubor(tmp / "vstup" / "b.csv",
             Export({"06.01.2024;-20,00;;;F;;90,00", "04.01.2024;-10,00;;;D;;100,00"}, h));
  const VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(CitajSubor(tmp / "vystup" / "a (20240103).gpc").substr(45, 30),
            "00000000011000+00000000013000+");
  EXPECT_NE(std::find_if(host.riadky.begin(), host.riadky.end(),
                         [](const std::string& r) {
                           return r.starts_with(
                               "Súbor b.csv nebol spracovaný: zostatok nesedí s položkami: "
                               "riadok 2 uvádza zostatok 90,00 EUR, položky pred ním dávajú "
                               "80,00 EUR");
                         }),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
}

TEST_F(BehMapovania, ClrOutputCarriesTheMappingsBankCode) {
  Mapovanie m = Nacitaj(Json(R"("amount": "Suma")", R"("bank_code": "8360",)"));
  // Json() writes "abo" as the output, so the other one is set on the mapping after it is read.
  m.Vystup = VystupMapovania::Clr;
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(m);
  ZapisSubor(tmp / "vstup" / "a.csv", Export({"02.01.2024;-3,00;;;B;"}));

  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  // The name of a .clr statement keeps the extension of the export, "a.csv", while the .gpc ones
  // leave it out.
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
  // This file states its account as an IBAN and the next one as a number with a bank code. The
  // profile has only the plain number and recognises its own in either form.
  ZapisSubor(tmp / "vstup" / "a.csv",
             "Účet: SK78 1100 0000 0011 1111 1111\r\n" + Export({"02.01.2024;-3,00;;;A;"}));
  ZapisSubor(tmp / "vstup" / "b.csv",
             "Účet: 2222222222/1100\r\n" + Export({"02.01.2024;5,00;;;B;"}));

  VysledokBehu v = test::VykonajBeh(host);
  EXPECT_EQ(v.Vypisy, 1);
  // Another account's export counts as refused for this profile, but it stays in the input folder
  // for the profile it belongs to.
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"b.csv"});
  EXPECT_EQ(Subory(tmp / "vystup"), (std::vector<std::string>{"a (20240102).gpc", "a.csv"}));
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "  b.csv: je to výpis účtu 2222222222/1100, tento profil konvertuje účet "
                      "1111111111"),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);

  // The same host goes on as the second profile, with the folder as the first run left it.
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
  // The two exports are equal but for the id, and both are converted. Without the id nothing would
  // tell the second payment from a repeat of the first.
  ZapisSubor(tmp / "vstup" / "a.csv", Export({"02.01.2024;10,00;;;Platba;;1001"}, h));
  ZapisSubor(tmp / "vstup" / "b.csv", Export({"02.01.2024;10,00;;;Platba;;1002"}, h));
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 2);
  EXPECT_TRUE(Subory(tmp / "vstup").empty());

  // The next download repeats 1002 and brings 1003, equal to it but for its id.
  ZapisSubor(tmp / "vstup" / "c.csv",
             Export({"02.01.2024;10,00;;;Platba;;1002", "02.01.2024;10,00;;;Platba;;1003"}, h));
  host.riadky.clear();
  EXPECT_EQ(test::VykonajBeh(host).Vypisy, 1);
  // The line names the statement in which the repeated item stands. It is number 2, the one made
  // from b.csv, as the statements are numbered from 1 in this test.
  EXPECT_NE(std::find(host.riadky.begin(), host.riadky.end(),
                      "Súbor c.csv obsahuje 1 položku, ktoré už boli skonvertované z iného súboru "
                      "do výpisu č. 2 (b (20240102).gpc); skonvertujú sa len jeho ďalšie "
                      "položky (1)."),
            host.riadky.end())
      << ::testing::PrintToString(host.riadky);
  const Riadky c(CitajSubor(tmp / "vystup" / "c (20240102).gpc"));
  EXPECT_EQ(c.size(), 2u);  // the statement's header and the one new item
}

// An export with a pending card payment, a card as the counter-account and
// a closing balance after its rows: the run books the rest and says in the
// log what it left out and which items have no counter-account.
TEST_F(BehMapovania, BooksWhatIsNoBookingNeverAndSaysWhatItLeftOut) {
  Mapovanie m = Nacitaj(Json(R"("amount": "Suma", "counter_bank": "Banka")",
                             R"("rows_end": "^Konečný zůstatek", "skip_rows": [{"column": "Stav",
                                "values": ["Čeká na zpracování"]}],)"));
  // Json() fixes the currency to EUR, and amounts written with "Kč" would be refused in such a
  // row.
  m.PevnaMena = "CZK";
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(m);
  const std::string h = "Dátum;Suma;Protiúčet;Banka;VS;Popis;Poznámka;Stav";
  // Two payments are booked, the third is still pending, and two lines of a summary follow. The
  // turnover line has an amount but no date, so it does not read as a payment behind the end of
  // the rows.
  ZapisSubor(tmp / "vstup" / "a.csv",
             Export({"01.03.2024;-1 815,00 Kč;19-123457;0100;2024117;Nájem;;Provedeno",
                     "02.03.2024;-3,80 Kč;5169 **** **** 1234;;;Kavárna;;Provedeno",
                     "03.03.2024;-120,00 Kč;5169 **** **** 1234;;;Obchod;;Čeká na zpracování",
                     "Konečný zůstatek;;;;;;;", "Obrat;-1 818,80;;;;;;"},
                    h));
  // The first row would read, but the second has "1,0a" as its amount. A file is not converted in
  // part.
  ZapisSubor(tmp / "vstup" / "b.csv",
             Export({"04.03.2024;10,00;;;;Vklad;;Provedeno", "05.03.2024;1,0a;;;;;;Provedeno"}, h));

  const VysledokBehu v = test::VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"b.csv"});  // refused whole
  // The date in the name is that of the newest booked item. The pending payment of the 3rd does
  // not count.
  const Riadky abo(CitajSubor(tmp / "vystup" / "a (20240302).gpc"));
  ASSERT_EQ(abo.size(), 3u);
  // 1 815,00 + 3,80 = 1 818,80 of debits and no credits; the pending 120,00 is not in them.
  EXPECT_EQ(abo[0].substr(75, 30), "00000000181880+00000000000000+");
  EXPECT_EQ(abo[2].substr(19, 10), "0000000000");  // no counter-account
  // "Kavárna" and a blank take 8 of the 20 bytes, so the card's text is cut after 12.
  EXPECT_EQ(abo[2].substr(97, 20), "Kav\xE1rna 5169 **** **");
  const std::vector<std::string>& zaznam = host.riadky;
  const auto vypis =
      std::find(zaznam.begin(), zaznam.end(), "Vygenerovaný výpis č. 1: a (20240302).gpc");
  ASSERT_NE(vypis, zaznam.end()) << ::testing::PrintToString(zaznam);
  // The lines about the rows follow the statement's own, so the test makes sure that the places 2
  // and 3 behind it exist before it reads them.
  ASSERT_GE(zaznam.end() - vypis, 4);
  // One pending payment and two lines of the summary make the three rows left out.
  EXPECT_EQ(vypis[2],
            "  Vynechané riadky, ktoré nie sú platbami: 3 (stĺpec „Stav“ je „Čeká na zpracování“: "
            "1; súhrn za posledným záznamom: 2)");
  EXPECT_EQ(vypis[3],
            "  Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky (jeho text je v "
            "texte položky): 1");
  EXPECT_NE(std::find(zaznam.begin(), zaznam.end(),
                      "  b.csv: riadok 3: suma (stĺpec „Suma“): „1,0a“ nie je suma"),
            zaznam.end())
      << ::testing::PrintToString(zaznam);
}

}  // namespace
}  // namespace mirvano
