// The rule of the own account, and the settings check that applies it for
// the conversion chosen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/vlastny_ucet.h"

namespace mirvano {
namespace {

const CielUctu kTatraClr{"1100", true};
const CielUctu kTatraAbo{"1100", false};

TEST(VlastnyUcet, AccountsAsTypedOrPastedAsATable) {
  struct Pripad {
    const char* nazov;
    std::string text;
    CielUctu ciel;
    std::string ucet;  // VlastnyUcet::Text
  };
  const std::vector<Pripad> pripady = {
      {"digits", "2612345678", kTatraClr, "2612345678"},
      {"leading zeros stay", "0012", kTatraClr, "0012"},
      {"prefix", "123-4567890217", kTatraAbo, "123-4567890217"},
      {"the longest", "123456-1234567890", kTatraAbo, "123456-1234567890"},
      {"blanks anywhere", " 26 1234\t5678\xC2\xA0\n", kTatraClr, "2612345678"},
      {"blanks around the dash", "123 - 456 789 0217", kTatraAbo, "123-4567890217"},
      {"a prefix of zeros is none", "000000-2612345678", kTatraClr, "2612345678"},
      {"Slovak IBAN", "SK35 1100 0000 0026 1234 5674", kTatraClr, "2612345674"},
      {"Slovak IBAN with a prefix", "sk1811000001234567890217", kTatraAbo, "123-4567890217"},
      {"Czech IBAN, any bank", "CZ65 0800 0000 1920 0014 5399", {}, "19-2000145399"},
  };
  for (const Pripad& p : pripady) {
    const Vysledok<VlastnyUcet> u = CitajVlastnyUcet(p.text, p.ciel);
    ASSERT_TRUE(u) << p.nazov << ": " << u.dovod();
    EXPECT_EQ(u->Text(), p.ucet) << p.nazov;
    EXPECT_FALSE(ZaciatokVlastnehoUctu(p.text, p.ciel)) << p.nazov;
  }
  const Vysledok<VlastnyUcet> u = CitajVlastnyUcet("123-4567890217");
  ASSERT_TRUE(u);
  EXPECT_EQ(*u, (VlastnyUcet{"123", "4567890217"}));
}

TEST(VlastnyUcet, WhatIsRefusedAndWhy) {
  struct Pripad {
    std::string text;
    CielUctu ciel;
    std::string dovod;
  };
  const std::vector<Pripad> pripady = {
      {"", {}, "nebolo zadané číslo účtu"},
      {"12a", {}, "„12a“ nie je číslo účtu v tvare [predčíslie-]číslo ani slovenský či český IBAN"},
      {"2612345678/1100",
       {},
       "„2612345678/1100“ nie je číslo účtu v tvare [predčíslie-]číslo ani slovenský či "
       "český IBAN"},
      {"1-2-3",
       {},
       "„1-2-3“ nie je číslo účtu v tvare [predčíslie-]číslo ani slovenský či český IBAN"},
      {"12345678901",
       {},
       "„12345678901“ má viac ako 10 číslic (predčíslie sa od čísla účtu oddeľuje pomlčkou)"},
      {"1234567-1", {}, "„1234567-1“: predčíslie má viac ako 6 číslic"},
      {"1-12345678901", {}, "„1-12345678901“: číslo účtu za predčíslím má viac ako 10 číslic"},
      {"-123", {}, "„-123“: pred pomlčkou chýba predčíslie"},
      {"123-", {}, "„123-“: za predčíslím chýba číslo účtu"},
      // The text pasted from a statement, one digit wrong.
      {"SK31 1100 0000 0026 2598 7654",
       {},
       "„SK3111000000002625987654“ nie je platný IBAN (nesedí kontrolný súčet alebo dĺžka)"},
      {"DE89 3704 0044 0532 0130 00",
       {},
       "„DE89 3704 0044 0532 0130 00“ nie je slovenský ani český IBAN"},
      {"SK28 1100 0000 0000 0000 0000",
       {},
       "IBAN „SK28 1100 0000 0000 0000 0000“ neuvádza číslo účtu"},
      {"SK77 0900 0000 0026 1234 5678", kTatraAbo,
       "IBAN „SK77 0900 0000 0026 1234 5678“ je účet banky s kódom 0900, zvolená konverzia je "
       "pre banku s kódom 1100"},
      {"123-4567890217", kTatraClr,
       "„123-4567890217“ má predčíslie, ale konverzia do formátu .clr zapisuje len 10-miestne "
       "číslo účtu bez predčíslia"},
      {"SK1811000001234567890217", kTatraClr,
       "„SK1811000001234567890217“ má predčíslie, ale konverzia do formátu .clr zapisuje len "
       "10-miestne číslo účtu bez predčíslia"},
  };
  for (const Pripad& p : pripady) {
    const Vysledok<VlastnyUcet> u = CitajVlastnyUcet(p.text, p.ciel);
    ASSERT_FALSE(u) << p.text;
    EXPECT_EQ(u.dovod(), p.dovod) << p.text;
  }
  // An ABO conversion of no bank of its own takes any Slovak or Czech bank.
  EXPECT_TRUE(CitajVlastnyUcet("SK77 0900 0000 0026 1234 5678", {}));
}

// What the account editor lets stand while more is typed.
TEST(VlastnyUcet, BeginningsThatTypingCompletes) {
  for (const char* text : {"", "  ", "123-", "S", "SK", "sk3", "CZ65 0800", "C"})
    EXPECT_TRUE(ZaciatokVlastnehoUctu(text, kTatraAbo)) << text;
  for (const char* text : {"-", "12a", "1234567-", "1-2-", "DE", "SX", "CK", "SK35 11a",
                           "SK35 1100 0000 0026 1234 56749", "2612345678", "2612345678/"})
    EXPECT_FALSE(ZaciatokVlastnehoUctu(text, kTatraAbo)) << text;
  // .clr takes no prefix: its dash begins nothing.
  EXPECT_FALSE(ZaciatokVlastnehoUctu("123-", kTatraClr));
}

// --- The settings check -----------------------------------------------------

std::shared_ptr<const Mapovanie> MapovanieSVystupom(VystupMapovania vystup, std::string kod) {
  auto m = std::make_shared<Mapovanie>();
  m->Vystup = vystup;
  m->KodBanky = std::move(kod);
  return m;
}

TEST(VlastnyUcet, TheSettingsCheckAsksWhatTheConversionWrites) {
  struct Pripad {
    const char* nazov;
    std::string format;
    std::shared_ptr<const Mapovanie> mapovanie;
    std::string ucet;
    std::optional<std::string> cisloUctu;  // KontrolaNastaveni::CisloUctu; none: refused
  };
  const std::string mapovanie = "mapping:1";
  const std::string iban0900 = "SK77 0900 0000 0026 1234 5678";
  const std::vector<Pripad> pripady = {
      {"prefix, ABO", "tatra_csv", nullptr, "123-4567890217", "123-4567890217"},
      {"prefix, .clr", "tatra_txt", nullptr, "123-4567890217", std::nullopt},
      {"prefix, TrustPay .clr", "trustpay", nullptr, "123-4567890217", std::nullopt},
      {"blanks, .clr", "tatra_txt", nullptr, "26 1234 5678", "2612345678"},
      {"IBAN of the conversion's bank", "trustpay", nullptr, "SK78 9952 0000 0026 1234 5678",
       "2612345678"},
      {"IBAN of another bank, Tatra ABO", "tatra_csv", nullptr, iban0900, std::nullopt},
      {"IBAN of another bank, TrustPay", "trustpay", nullptr, iban0900, std::nullopt},
      // Refused for its conversion; never read as another conversion's.
      {"a key that names no conversion asks nothing of the account", "7", nullptr, iban0900,
       "2612345678"},
      {".clr mapping of that bank", mapovanie, MapovanieSVystupom(VystupMapovania::Clr, "0900"),
       iban0900, "2612345678"},
      {".clr mapping, prefix", mapovanie, MapovanieSVystupom(VystupMapovania::Clr, "0900"),
       "1-2612345678", std::nullopt},
      {"ABO mapping of no bank", mapovanie, MapovanieSVystupom(VystupMapovania::Abo, ""),
       "SK1811000001234567890217", "123-4567890217"},
      {"ABO mapping that names its bank", mapovanie,
       MapovanieSVystupom(VystupMapovania::Abo, "1100"), iban0900, std::nullopt},
      {"a mapping that does not read: only the account", mapovanie, nullptr, "1-2612345678",
       "1-2612345678"},
      {"letters", "tatra_csv", nullptr, "12a", std::nullopt},
  };
  for (const Pripad& p : pripady) {
    ZadaneNastavenia n;
    n.CisloUctu = p.ucet;
    n.Format.assign(p.format.data(), p.format.size());  // GCC 12 warns, wrongly, on a copy
    n.Mapovanie = p.mapovanie;
    const KontrolaNastaveni k = SkontrolujNastavenia(n);
    const ProblemNastavenia* problem = k.Problem(Nastavenie::CisloUctu);
    EXPECT_EQ(problem == nullptr, p.cisloUctu.has_value()) << p.nazov;
    EXPECT_EQ(k.CisloUctu, p.cisloUctu.value_or("")) << p.nazov;
    if (problem == nullptr) continue;
    EXPECT_EQ(problem->Co, Nedostatok::Neplatny) << p.nazov;
    EXPECT_EQ(problem->Zadane, p.ucet) << p.nazov;
    const CielUctu ciel = CielUctuKonverzie(p.format, p.mapovanie.get());
    EXPECT_EQ(SpravaSuhrnu(*problem),
              "Číslo bankového účtu spracovávaných výpisov nie je platné: " +
                  CitajVlastnyUcet(p.ucet, ciel).dovod() + ".")
        << p.nazov;
  }
}

}  // namespace
}  // namespace mirvano
