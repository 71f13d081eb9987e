// The camt.053 reader: the samples' items and balances at their places, the
// own accounts of a file of several, and the files it refuses, each with its
// line, the element's path and the reason.
#include <gtest/gtest.h>

#include "conversion/camt053.h"
#include "conversion/windows1250.h"
#include "pomocnik.h"
#include "pomocnik_vypisov.h"

namespace mirvano {
namespace {

using test::Ocakavana;
using test::PorovnajPolozky;
using test::Vzorka;

// Hands the text to the shared helper with a newly made reader, so two calls in one test, as in
// the prefix test, share no reader state. What comes back records the items, the balances, the
// notes and the order in which items and balances arrived.
test::ZachytenyExport Precitaj(const std::string& obsah) {
  return test::Precitaj(CitacCamt053(), obsah);
}

// A Slovak bank's statement of camt.053.001.02: PRCD opening, CLBD closing,
// the symbols in the end-to-end reference, a batch of three, a pending
// entry, a reversal booked by its effect, a fee without details.
TEST(Camt053, ReadsAStatementOfVersion02) {
  // The text and the Riadky made from it both live to the end of the test, because the survey and
  // the later item-only reading work on the same Riadky.
  const std::string obsah = Vzorka("camt053_001_02_sk.xml");
  const Riadky riadky(obsah);
  // Prezri surveys the file without handing over any item: it answers whether the file is valid,
  // whose accounts it holds and by which key it can be ordered. The key is a result of its own,
  // which can fail while the file is valid.
  const Prehliadka p = CitacCamt053().Prezri(riadky);
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  EXPECT_EQ(p.VlastneUcty, std::vector<std::string>{"SK9709000000000012345678"});
  // This has to stop the test, since the next line reaches through the result to its value, and a
  // failed result has none to give.
  ASSERT_TRUE(p.Kluc.ok()) << p.Kluc.dovod();
  EXPECT_EQ(p.Kluc->Datum, "20240307");

  const test::ZachytenyExport e = Precitaj(obsah);
  // Amounts are whole hundredths without a sign, and the flag after them is true for a debit. From
  // the opening 152030 the seven items give +25000 -8990 +10000 +15000 +5000 +8990 -150 = 206880,
  // which is the closing balance expected below, so a changed item has to fit that sum too.
  PorovnajPolozky(e.Polozky, {{"20240301", "20240301", "25000", false, "", "2612345678", "1100",
                               "2024001", "", "0308", "Faktúra 2024001", "240301-0001"},
                              {"20240304", "20240304", "8990", true, "19", "2000145399", "0200",
                               "7712345", "12", "0558", "Mobilné služby 02/20", "240304-0002"},
                              {"20240305", "20240305", "10000", false, "", "98765432", "0900",
                               "2024010", "", "0308", "Objednávka 10", "240305-0003-1"},
                              // The variable symbol split across two remittance lines.
                              {"20240305", "20240305", "15000", false, "", "1234567899", "0800",
                               "2024017", "", "0308", "Platba", "240305-0003-2"},
                              // A German IBAN is no account the statement can hold.
                              {"20240305", "20240305", "5000", false, "", "", "", "", "", "",
                               "Rechnung 2024-018", "240305-0003-3"},
                              // The reversal of the debit: money in, from the party it was paid to.
                              {"20240306", "20240306", "8990", false, "19", "2000145399", "0200",
                               "7712345", "12", "0558", "Slovak Telekom, a.s.", "240306-0005"},
                              {"20240307", "20240307", "150", true, "", "", "", "", "", "",
                               "Poplatok za vedenie", "240307-0006"}});
  // One letter for each call the reader makes: Z for a balance, P for an item. The opening balance
  // must come before the seven items and the closing one after them, whatever their places in the
  // XML.
  EXPECT_EQ(e.Poradie, "ZPPPPPPPZ");
  EXPECT_EQ(e.TextZostatkov(),
            "EUR 152030 (výpis 2024/045, PRCD); EUR 206880 (výpis 2024/045, CLBD)");
  // The second note counts one item although two have an empty other account. The fee names no
  // party at all and is not counted; the item with the German IBAN is, because there an account
  // was given and had to be dropped.
  EXPECT_EQ(e.Poznamky, (std::vector<std::string>{
                            "Vynechané položky, ktoré nie sú zaúčtované: 1 (PDNG: 1)",
                            "Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky: 1"}));

  // Polozky hands on the same items.
  std::vector<PolozkaVypisu> polozky;
  // The callback gets a text and the item; the text is ignored here, as only the items are
  // compared. The call itself must report success, or an early stop could leave a shorter list.
  ASSERT_TRUE(CitacCamt053().Polozky(
      riadky, ' ', [&](std::string_view, const PolozkaVypisu& x) { polozky.push_back(x); }));
  EXPECT_EQ(polozky, e.Polozky);
}

// camt.053.001.08 with three statements: two accounts, one of them in two
// currencies. Every item and balance names its account; the debit opening
// balance is negative; an entry of two details of both directions gives two
// items that make its amount.
TEST(Camt053, ReadsSeveralAccountsAndCurrenciesOfVersion08) {
  const std::string obsah = Vzorka("camt053_001_08_viac_uctov.xml");
  const Riadky riadky(obsah);
  const Prehliadka p = CitacCamt053().Prezri(riadky);
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  // The sample has three statements but two accounts: the euro and the dollar statement share the
  // Slovak IBAN, which is listed once, at its first place.
  EXPECT_EQ(p.VlastneUcty,
            (std::vector<std::string>{"SK4175000000004010202020", "CZ0401000000190123456789"}));

  const test::ZachytenyExport e = Precitaj(obsah);
  const std::string sk = "SK4175000000004010202020", cz = "CZ0401000000190123456789";
  // The two details of one entry share its reference, with /1 and /2 added, and 30210 in less 210
  // out leaves 300.00. Long texts are cut to 20 characters, counted as letters and not as bytes:
  // "Daň z motorových voz" is exactly 20, though its accented letters take two bytes each in
  // UTF-8.
  PorovnajPolozky(e.Polozky, {{"20240415", "20240415", "100000", false, "", "12345678", "0900",
                               "5550001", "", "0308", "Stavby Zvolen a.s.", "K24106A0001", sk},
                              {"20240415", "20240415", "12055", true, "", "98765432", "0900",
                               "88001122", "", "1148", "Daň z motorových voz", "K24106A0002", sk},
                              {"20240415", "20240415", "30210", false, "", "", "", "", "", "",
                               "Tržby z platobných k", "K24106A0004/1", sk},
                              {"20240415", "20240415", "210", true, "", "", "", "", "", "",
                               "Poplatok za spracova", "K24106A0004/2", sk},
                              {"20240415", "20240415", "349000", true, "", "2000145399", "2010",
                               "20240415", "", "0008", "Toner a papír", "CZ24106-77", cz, "CZK"},
                              {"20240415", "20240415", "4500", true, "", "", "", "", "", "",
                               "Invoice 2024-0415", "U24106-01", sk, "USD"}});
  // Three statements in a row, each wrapped in its own balances: Z PPPP Z, then Z P Z, then Z P Z.
  // Items of one statement must not slip past the closing balance of another.
  EXPECT_EQ(e.Poradie, "ZPPPPZZPZZPZ");
  // Here the account stands before each balance, which the text for the single-account sample does
  // not have. The figures close by statement: -15000 + 100000 - 12055 + 30210 - 210 = 102945 in
  // EUR, 2500000 - 349000 = 2151000 in CZK and 50000 - 4500 = 45500 in USD.
  EXPECT_EQ(e.TextZostatkov(), sk + " EUR -15000 (výpis EUR-2024-015, OPBD); " + sk +
                                   " EUR 102945 (výpis EUR-2024-015, CLBD); " + cz +
                                   " CZK 2500000 (výpis CZK-2024-015, OPBD); " + cz +
                                   " CZK 2151000 (výpis CZK-2024-015, CLBD); " + sk +
                                   " USD 50000 (výpis USD-2024-015, OPBD); " + sk +
                                   " USD 45500 (výpis USD-2024-015, CLBD)");
  // The notes are totals for the whole file, not one set for each statement. Three items have no
  // other account, yet one is counted, the one whose account was given but is not a domestic one.
  EXPECT_EQ(e.Poznamky, (std::vector<std::string>{
                            "Vynechané položky, ktoré nie sú zaúčtované: 1 (PDNG: 1)",
                            "Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky: 1"}));
}

// A statement of one entry, its parts replaceable.
struct Dokument {
  // Goes into xmlns of the root element. The reader takes the message type and the version from
  // it, so changing its tail alone makes a file of another kind.
  std::string Menny = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.02";
  std::string Hlavicka = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string Ucet = "<Acct><Id><IBAN>SK9709000000000012345678</IBAN></Id></Acct>\n";
  // An opening balance and no closing one: the reader accepts such a statement, as the test with
  // pending entries shows. The cases that need a closing balance add it themselves.
  std::string Zostatky =
      "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">10.00</Amt>"
      "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-03-01</Dt></Dt></Bal>\n";
  std::string Polozka =
      "<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>\n"
      "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n";

  std::string Text() const {
    return Hlavicka + "<Document xmlns=\"" + Menny + "\">\n<BkToCstmrStmt>\n<Stmt>\n" + Ucet +
           Zostatky + Polozka + "</Stmt>\n</BkToCstmrStmt>\n</Document>\n";
  }
};

// A file refused: the line, and the reason with the element's path.
TEST(Camt053, RefusesWithTheLineAndTheElementAndWhy) {
  // One refusal: the name is printed when a check fails, the line counts from 1, and the reason is
  // compared in full, so a reworded message has to be changed here as well.
  struct Pripad {
    const char* nazov;
    std::string text;
    std::size_t riadok;
    std::string dovod;
  };
  // Makes a text with one deviation: a fresh Dokument is changed by the given function and written
  // out. No case can affect the next, because none shares its Dokument.
  auto s = [](auto zmen) {
    Dokument d;
    zmen(d);
    return d.Text();
  };
  // The shorter form for the cases that replace the entry alone. It holds s by reference, which is
  // sound as both live in this test.
  auto polozka = [&](const std::string& p) { return s([&](Dokument& d) { d.Polozka = p; }); };
  std::vector<Pripad> pripady = {
      {"no XML", "Dátum;Suma\n1.3.2024;12,50\n", 1, "súbor nie je XML (nezačína znakom <)"},
      {"a tag not closed", s([](Dokument& d) { d.Polozka = "<Ntry><Amt Ccy=\"EUR\">1</Ntry>\n"; }),
       7, "súbor nie je platný XML (koncová značka nezodpovedá začiatočnej alebo chýba)"},
      {"another namespace",
       s([](Dokument& d) { d.Menny = "urn:iso:std:iso:20022:tech:xsd:camt.052.001.02"; }), 2,
       "súbor nie je výpis camt.053 (menný priestor "
       "„urn:iso:std:iso:20022:tech:xsd:camt.052.001.02“)"},
      {"a later version",
       s([](Dokument& d) { d.Menny = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.09"; }), 2,
       "výpis camt.053 verzie 001.09 sa nečíta (čítajú sa verzie 001.02 až 001.08)"},
      {"another encoding declared",
       s([](Dokument& d) { d.Hlavicka = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n"; }), 1,
       "súbor je podľa deklarácie v kódovaní ISO-8859-2, výpis ISO 20022 je v UTF-8"},
      {"a byte that is no UTF-8",
       s([](Dokument& d) { d.Ucet = "<Acct><Id><IBAN>SK97\xE1</IBAN></Id></Acct>\n"; }), 5,
       "súbor nie je v kódovaní UTF-8, ktoré výpis ISO 20022 predpisuje"},
      {"no account", s([](Dokument& d) { d.Ucet = "<Acct><Id></Id></Acct>\n"; }), 4,
       "Stmt[1]/Acct/Id: výpis neuvádza svoj účet"},
      {"a comma in the amount",
       polozka("<Ntry><Amt Ccy=\"EUR\">12,50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/Amt: „12,50“ nie je suma"},
      {"a third decimal",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.505</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/Amt: suma „12.505“ má viac ako dve desatinné miesta"},
      {"a negative amount",
       polozka("<Ntry><Amt Ccy=\"EUR\">-12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/Amt: „-12.50“ nie je suma"},
      {"no currency",
       polozka("<Ntry><Amt>12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/Amt: chýba kód meny (Ccy) alebo nie je z troch veľkých písmen"},
      {"no direction",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/CdtDbtInd: chýba smer (CdtDbtInd)"},
      {"another direction",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt>\n<CdtDbtInd>CRED</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       8, "Stmt[1]/Ntry[1]/CdtDbtInd: neznámy smer „CRED“ (má byť CRDT alebo DBIT)"},
      {"no booking date",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "</Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/BookgDt: chýba dátum zaúčtovania"},
      {"a date not of the calendar",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2023-02-29</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/BookgDt: neplatný dátum „2023-02-29“"},
      {"no status",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt></Ntry>\n"),
       7, "Stmt[1]/Ntry[1]/Sts: chýba stav položky"},
      {"two closing balances", s([](Dokument& d) {
         // The amount is the right one, 10.00 + 12.50 = 22.50, so it is the repetition that the
         // reader refuses and not a wrong sum.
         const std::string clbd =
             "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">22.50</Amt>"
             "<CdtDbtInd>CRDT</CdtDbtInd></Bal>\n";
         d.Zostatky += clbd + clbd;
       }),
       8, "Stmt[1]/Bal[3]: výpis uvádza zostatok CLBD dvakrát"},
      {"details that do not make the entry",
       polozka("<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
               "<BookgDt><Dt>2024-03-01</Dt></BookgDt><NtryDtls>"
               "<TxDtls><AmtDtls><TxAmt><Amt Ccy=\"EUR\">10.00</Amt></TxAmt></AmtDtls></TxDtls>"
               "<TxDtls><AmtDtls><TxAmt><Amt Ccy=\"EUR\">2.00</Amt></TxAmt></AmtDtls></TxDtls>"
               "</NtryDtls></Ntry>\n"),
       7,
       "Stmt[1]/Ntry[1]: sumy transakcií (NtryDtls/TxDtls) dávajú spolu 12,00 EUR, položka má "
       "12,50 EUR"},
  };
  // The same statement twice in one file.
  {
    const Dokument d;
    // Built by hand because Text() writes one statement and gives it no Id. The repetition is
    // recognised by the Id together with the account, and the message names both.
    const std::string vypis =
        "<Stmt>\n<Id>V1</Id>\n" + d.Ucet + d.Zostatky + d.Polozka + "</Stmt>\n";
    pripady.push_back({"a statement twice",
                       d.Hlavicka + "<Document xmlns=\"" + d.Menny + "\">\n<BkToCstmrStmt>\n" +
                           vypis + vypis + "</BkToCstmrStmt>\n</Document>\n",
                       11,
                       "Stmt[2]/Id: výpis V1 účtu SK9709000000000012345678 je v súbore druhýkrát"});
  }
  for (const Pripad& p : pripady) {
    const Riadky riadky(p.text);
    const Prehliadka prehliadka = CitacCamt053().Prezri(riadky);
    // These are EXPECT and not ASSERT, so that one failing case leaves the others running; the
    // name tells which one failed.
    EXPECT_FALSE(prehliadka.Test.JePlatny) << p.nazov;
    EXPECT_EQ(prehliadka.Test.Riadok, p.riadok) << p.nazov;
    EXPECT_EQ(prehliadka.Test.Dovod, p.dovod) << p.nazov;
    // Reading it fails alike, and nothing is handed on.
    test::ZachytenyExport e;
    // Citaj is called on its own, without regard to the survey above. Its failure text must equal
    // the survey's description, so both ways into the reader give the same answer to the user.
    const Vysledok<void> v = CitacCamt053().Citaj(riadky, ' ', e);
    EXPECT_EQ(v.dovod(), prehliadka.Test.Popis()) << p.nazov;
    EXPECT_EQ(e.Poradie, "") << p.nazov;
  }
}

// Hostile XML stays inert: no DTD is read (an entity that expands a billion
// times, an external one naming a local file), nesting and texts beyond any
// statement are refused before the file is read as one, and so is a file
// beyond the size of any statement.
TEST(Camt053, RefusesHostileXml) {
  // Entity a is ten characters long, and b to j each refer three times to the one before: b
  // expands to 30 characters, c to 90, and j to 10 times 3 to the ninth, 196830.
  std::string smiech = "<!DOCTYPE Document [\n<!ENTITY a \"aaaaaaaaaa\">\n";
  // c - 1 is an int in C++, and the cast turns it back into the letter before c, which the entity
  // refers to.
  for (char c = 'b'; c <= 'j'; ++c)
    smiech += std::string("<!ENTITY ") + c + " \"&" + static_cast<char>(c - 1) + ";&" +
              static_cast<char>(c - 1) + ";&" + static_cast<char>(c - 1) + ";\">\n";
  smiech += "]>\n";
  Dokument miliarda;
  miliarda.Hlavicka += smiech;
  miliarda.Ucet = "<Acct><Id><IBAN>&j;</IBAN></Id></Acct>\n";
  Dokument vonkajsi;
  // The entity is also used in the IBAN, so a parser that resolved it would bring the file's
  // contents into the account. The refusal names the DOCTYPE alone and gives the same reason as
  // for the nested entities.
  vonkajsi.Hlavicka += "<!DOCTYPE Document [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n";
  vonkajsi.Ucet = "<Acct><Id><IBAN>&xxe;</IBAN></Id></Acct>\n";
  Dokument hlboky;
  hlboky.Polozka = std::string(2000, ' ');
  for (int i = 0; i < 5000; ++i) hlboky.Polozka += "<a>";
  for (int i = 0; i < 5000; ++i) hlboky.Polozka += "</a>";
  Dokument dlhy;
  // A valid entry but for its 100000 bytes of additional text, above the limit of 65536 for the
  // text of one element.
  dlhy.Polozka =
      "<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
      "<BookgDt><Dt>2024-03-01</Dt></BookgDt><AddtlNtryInf>" +
      std::string(100000, 'x') + "</AddtlNtryInf></Ntry>\n";
  struct Pripad {
    const char* nazov;
    std::string text;
    std::size_t riadok;
    std::string dovod;
  };
  for (const Pripad& p :
       {Pripad{"an entity of a billion", miliarda.Text(), 2,
               "súbor obsahuje deklaráciu DOCTYPE, ktorú výpis ISO 20022 nemá"},
        Pripad{"an external entity", vonkajsi.Text(), 2,
               "súbor obsahuje deklaráciu DOCTYPE, ktorú výpis ISO 20022 nemá"},
        Pripad{"deep nesting", hlboky.Text(), 7,
               "prvky sú vnorené hlbšie, ako výpis camt.053 dovoľuje (viac ako 40 úrovní)"},
        Pripad{"a huge text", dlhy.Text(), 7,
               "text prvku AddtlNtryInf je dlhší ako 65536 bajtov"}}) {
    const Riadky riadky(p.text);
    // Skontroluj is the check alone, with neither a survey nor items. The limits have to hold here
    // already, before anything is built from the contents.
    const Kontrola k = CitacCamt053().Skontroluj(riadky);
    EXPECT_FALSE(k.JePlatny) << p.nazov;
    EXPECT_EQ(k.Riadok, p.riadok) << p.nazov;
    EXPECT_EQ(k.Dovod, p.dovod) << p.nazov;
  }
  // One byte above the limit, and nothing but blanks. Such a text is not XML either, so the
  // expected reason also shows that the size is judged first. The message gives 64 MB for both
  // figures, as one byte more does not show in megabytes.
  const std::string velky(kNajvacsiCamt053 + 1, ' ');
  const Kontrola k = CitacCamt053().Skontroluj(Riadky(Riadky::kPohlad, velky));
  EXPECT_EQ(k.Dovod, "súbor má 64 MB, výpis camt.053 sa číta najviac do 64 MB");
}

// Every entry pending: nothing to book, and the file says so rather than
// giving an empty statement.
TEST(Camt053, AFileWithoutABookedEntryCannotBeOrdered) {
  Dokument d;
  // Neither entry has a booking date, which a booked one may not lack, as the refusals above show.
  // The reader must look at the status before it asks for the date.
  d.Polozka =
      "<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>PDNG</Sts></Ntry>\n"
      "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>INFO</Sts></Ntry>\n";
  const Riadky riadky(d.Text());
  const Prehliadka p = CitacCamt053().Prezri(riadky);
  // The file is valid and only its key fails. The caller can so tell a sound statement with
  // nothing to book from a file that is no statement.
  ASSERT_TRUE(p.Test.JePlatny) << p.Test.Popis();
  EXPECT_EQ(p.Kluc.dovod(),
            "výpis nemá žiadnu zaúčtovanú položku; vynechané položky, ktoré nie sú zaúčtované: 2 "
            "(PDNG: 1, INFO: 1)");
}

// The elements may carry a namespace prefix; a version's own element forms
// (Sts/Cd, Pty/Nm) are read in every version.
TEST(Camt053, ReadsPrefixedElementsAsTheyAre) {
  // The plain sample is the yardstick: the prefixed copy made from it must read to the same items.
  const std::string bez = Vzorka("camt053_001_08_viac_uctov.xml");
  std::string s;
  // Every element name of the sample with the prefix "ns2:".
  for (std::size_t i = 0; i < bez.size(); ++i) {
    // The character is copied first, then the prefix goes in after an opening bracket: <Ntry>
    // becomes <ns2:Ntry>. For an end tag the slash is written together with the prefix and i moves
    // past it, or </Ntry> would get its slash twice. The declaration and comments, with ? or !
    // after the bracket, stay as they are.
    s += bez[i];
    if (bez[i] == '<' && i + 1 < bez.size() && bez[i + 1] != '?' && bez[i + 1] != '!')
      s += bez[i + 1] == '/' ? (++i, "/ns2:") : "ns2:";
  }
  // The default namespace must become the one bound to ns2, or the prefix would be undeclared. The
  // 6 is the length of "xmlns=", and the check before the replacement matters because replace
  // throws for a position past the end.
  const std::size_t xmlns = s.find("xmlns=");
  ASSERT_NE(xmlns, std::string::npos);
  s.replace(xmlns, 6, "xmlns:ns2=");
  EXPECT_EQ(Precitaj(s).Polozky, Precitaj(bez).Polozky);
}

// An entry of a credit and a fee debited within it: each detail's other
// party is told by the detail's own direction, so the fee names the bank
// that took it, never the payer nor the own account.
TEST(Camt053, EachDetailsPartyFollowsItsOwnDirection) {
  // The sums agree, so nothing but the parties is in question: 10.00 in less 2.00 out makes the
  // entry's 8.00, and 0.00 + 8.00 the closing balance. Both details name the own account, once as
  // creditor and once as debtor.
  const std::string subor = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt>
<GrpHdr><MsgId>M</MsgId><CreDtTm>2024-04-16T05:30:00</CreDtTm></GrpHdr>
<Stmt><Id>S</Id><CreDtTm>2024-04-16T05:30:00</CreDtTm>
<Acct><Id><IBAN>SK4175000000004010202020</IBAN></Id><Ccy>EUR</Ccy></Acct>
<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">0.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-04-14</Dt></Dt></Bal>
<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">8.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-04-15</Dt></Dt></Bal>
<Ntry><Amt Ccy="EUR">8.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>
<BookgDt><Dt>2024-04-15</Dt></BookgDt><ValDt><Dt>2024-04-15</Dt></ValDt>
<NtryDtls>
<TxDtls><Amt Ccy="EUR">10.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>
<RltdPties><Dbtr><Pty><Nm>Platitel</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>SK9709000000000012345678</IBAN></Id></DbtrAcct>
<Cdtr><Pty><Nm>My</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>SK4175000000004010202020</IBAN></Id></CdtrAcct></RltdPties></TxDtls>
<TxDtls><Amt Ccy="EUR">2.00</Amt><CdtDbtInd>DBIT</CdtDbtInd>
<RltdPties><Dbtr><Pty><Nm>My</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>SK4175000000004010202020</IBAN></Id></DbtrAcct>
<Cdtr><Pty><Nm>Banka</Nm></Pty></Cdtr><CdtrAcct><Id><IBAN>SK2411000000002612345678</IBAN></Id></CdtrAcct></RltdPties></TxDtls>
</NtryDtls></Ntry></Stmt></BkToCstmrStmt></Document>
)";
  const test::ZachytenyExport e = Precitaj(subor);
  // Stops the test when the count is wrong, as the lines below index both items.
  ASSERT_EQ(e.Polozky.size(), 2u);
  EXPECT_FALSE(e.Polozky[0].Debet);
  // For the credit the other party is the debtor. The IBAN SK97 0900 000000 0012345678 splits into
  // check digits, bank code, prefix and number, and the leading zeros of the number are dropped.
  EXPECT_EQ(e.Polozky[0].CisloProtiuctu, "12345678");
  EXPECT_EQ(e.Polozky[0].KodBankyProtiuctu, "0900");
  EXPECT_TRUE(e.Polozky[1].Debet);
  // For the debit it is the creditor, though the entry around it is a credit. Going by the entry's
  // direction would give the own account here.
  EXPECT_EQ(e.Polozky[1].CisloProtiuctu, "2612345678");
  EXPECT_EQ(e.Polozky[1].KodBankyProtiuctu, "1100");
}

}  // namespace
}  // namespace mirvano
