// A run over a folder of everything a bookkeeper's input folder may hold:
// unreadable files, folders named like statements, empty files, a very large
// statement, names with blanks, diacritics and odd cases. The run ends, every
// good file is converted, every bad one is named, and no input is lost or
// changed.
#include <gtest/gtest.h>

#include <fstream>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/mapovanie.h"
#include "conversion/tatra_txt.h"
#include "conversion/zaznam_behu.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::CitajSubor;
using test::DocasnyPriecinok;
using test::SuborTatraTxt;
using test::Subory;
using test::ZapisSubor;
using test::ZaznamovyHost;

// A valid statement of about `mb` megabytes, written row by row.
void VelkyVypis(const fs::path& cesta, int mb) {
  const std::string ciara = std::string(CitacTatraTxt::kCiara) + "\r\n";
  std::ofstream f(cesta, std::ios::binary);
  f << ciara << CitacTatraTxt::kHlavicka1 << "\r\n" << CitacTatraTxt::kHlavicka2 << "\r\n" << ciara;
  test::RiadokTxt r;
  r.Spracovanie = r.Zuctovanie = "01.03.2012";
  r.Ucel = "Platba";
  const std::string riadok = test::RiadokTatraTxt(r) + "\r\n";
  for (std::size_t i = 0; i < std::size_t(mb) * 1024 * 1024 / riadok.size(); ++i) f << riadok;
  f << ciara;
}

TEST(ZleVstupy, TheRunEndsAndLosesNothing) {
  DocasnyPriecinok tmp;
  const fs::path vstup = tmp / "vstup", vystup = tmp / "vystup";
  fs::create_directories(vstup);
  fs::create_directories(vystup);

  const std::string dobry = SuborTatraTxt({"15.01.2011", "16.01.2011"});
  ZapisSubor(vstup / CestaZUtf8("výpis marec.TXT"), dobry);
  ZapisSubor(vstup / CestaZUtf8("Účet 2.Txt"), SuborTatraTxt({"10.01.2011"}));
  ZapisSubor(vstup / CestaZUtf8("prázdny.txt"), "");
  ZapisSubor(vstup / CestaZUtf8("iný text.txt"), "Toto nie je výpis.\r\n");
  fs::create_directories(vstup / CestaZUtf8("priečinok.txt"));
  // Windows lets only some users make links.
  std::error_code bezOdkazu;
  fs::create_symlink(tmp / "nikde.txt", vstup / CestaZUtf8("stratený.txt"), bezOdkazu);
  const bool zamknuty = test::PravaBraniaCitaniu();
  if (zamknuty) {
    ZapisSubor(vstup / CestaZUtf8("zamknutý.txt"), dobry);
    fs::permissions(vstup / CestaZUtf8("zamknutý.txt"), fs::perms::none);
  }
  VelkyVypis(vstup / CestaZUtf8("veľký.txt"), 200);
  const auto velkost = fs::file_size(vstup / CestaZUtf8("veľký.txt"));

  ZaznamovyHost host;
  host.nastavenia.PriecinokVstup = CestaUtf8(vstup);
  host.nastavenia.PriecinokVystup = CestaUtf8(vystup);
  host.nastavenia.CisloUctu = "2612345678";
  host.nastavenia.KodBanky = "1100";
  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(host.riadky.back(), "Číslo ďalšieho výpisu: 4");
  EXPECT_EQ(v.Vypisy, 3);
  auto obsahuje = [&](const std::string& text) {
    return std::find(host.riadky.begin(), host.riadky.end(), text) != host.riadky.end();
  };
  EXPECT_TRUE(obsahuje("Vygenerovaný výpis č. 1: Účet 2.Txt (20110110).clr"));
  EXPECT_TRUE(obsahuje("Vygenerovaný výpis č. 2: výpis marec.TXT (20110116).clr"));
  EXPECT_TRUE(obsahuje("Vygenerovaný výpis č. 3: veľký.txt (20120301).clr"));
  EXPECT_TRUE(
      obsahuje("Súbory, ktoré nie sú platnými bankovými výpismi: iný text.txt, prázdny.txt"));
  EXPECT_TRUE(obsahuje("Súbor priečinok.txt nebol spracovaný: je to priečinok, nie súbor."));
  if (!bezOdkazu) {
    EXPECT_TRUE(
        obsahuje("Súbor stratený.txt nebol spracovaný: nepodarilo sa ho prečítať (súbor "
                 "alebo priečinok neexistuje)."));
  }
  if (zamknuty) {
    EXPECT_TRUE(
        obsahuje("Súbor zamknutý.txt nebol spracovaný: nepodarilo sa ho prečítať "
                 "(prístup zamietnutý)."));
    fs::permissions(vstup / CestaZUtf8("zamknutý.txt"), fs::perms::owner_all);
  }

  // Converted files moved unchanged; the others stay as they were.
  EXPECT_EQ(CitajSubor(vystup / CestaZUtf8("výpis marec.TXT")), dobry);
  EXPECT_EQ(fs::file_size(vystup / CestaZUtf8("veľký.txt")), velkost);
  EXPECT_EQ(CitajSubor(vstup / CestaZUtf8("iný text.txt")), "Toto nie je výpis.\r\n");
  EXPECT_TRUE(fs::exists(vstup / CestaZUtf8("prázdny.txt")));
  EXPECT_TRUE(fs::is_directory(vstup / CestaZUtf8("priečinok.txt")));
  if (!bezOdkazu) {
    EXPECT_TRUE(fs::is_symlink(vstup / CestaZUtf8("stratený.txt")));
  }
}

// The settings of a run in the folders of `tmp`, with both folders made.
ZaznamovyHost Host(const DocasnyPriecinok& tmp, std::string_view format = kKlucTatraTxt) {
  fs::create_directories(tmp / "vstup");
  fs::create_directories(tmp / "vystup");
  ZaznamovyHost host;
  host.nastavenia.PriecinokVstup = CestaUtf8(tmp / "vstup");
  host.nastavenia.PriecinokVystup = CestaUtf8(tmp / "vystup");
  host.nastavenia.Format = format;
  host.nastavenia.CisloUctu = "2612345678";
  const PopisKonverzie* k = NajdiKonverziu(format);
  host.nastavenia.KodBanky = k != nullptr ? std::string(k->KodBanky) : std::string();
  return host;
}

bool ObsahujeRiadok(const ZaznamovyHost& host, const std::string& riadok) {
  return std::find(host.riadky.begin(), host.riadky.end(), riadok) != host.riadky.end();
}

// A table with a line of text between its rows, an empty line and an amount
// of letters: refused with the first such line, nothing written, nothing
// moved. No row that no rule checked names a statement file.
TEST(ZleVstupy, RowsThatNoRuleCheckedNeverBecomeItems) {
  DocasnyPriecinok tmp;
  ZaznamovyHost host = Host(tmp);
  test::RiadokTxt pismena;
  pismena.Suma = "12A4.5X";
  const std::string ciara(CitacTatraTxt::kCiara);
  const std::string subor = test::SCrLf(
      {ciara, std::string(CitacTatraTxt::kHlavicka1), std::string(CitacTatraTxt::kHlavicka2), ciara,
       test::RiadokTatraTxt({}), "/./././../(/././...)", "", test::RiadokTatraTxt(pismena), ciara});
  ZapisSubor(tmp / "vstup" / "v.txt", subor);

  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_EQ(v.Odmietnute, 1);
  EXPECT_TRUE(ObsahujeRiadok(
      host, "  v.txt: riadok 6: nie je riadkom tabuľky výpisu (má 20 znakov namiesto 278)"));
  EXPECT_TRUE(Subory(tmp / "vystup").empty());
  EXPECT_EQ(CitajSubor(tmp / "vstup" / "v.txt"), subor);
}

// The date of a statement names its file only as eight digits: a TrustPay
// date with a sign passes that reader's check, but names no file.
TEST(ZleVstupy, AStatementDateOfOtherThanDigitsNamesNoFile) {
  DocasnyPriecinok tmp;
  ZaznamovyHost host = Host(tmp, kKlucTrustPay);
  const std::string znamienko = "+1" + test::SuborTrustPay().substr(2);
  ZapisSubor(tmp / "vstup" / "t.csv", znamienko);

  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 0);
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_TRUE(ObsahujeRiadok(
      host, "Súbor t.csv nebol spracovaný: dátum výpisu „201203+1“ nie je osem číslic rrrrmmdd."));
  EXPECT_TRUE(Subory(tmp / "vystup").empty());
  EXPECT_EQ(CitajSubor(tmp / "vstup" / "t.csv"), znamienko);
}

// An export's own name that would make no plain file name of a statement (a
// control character; Linux allows one in a name) is refused, and the run
// goes on with the others.
TEST(ZleVstupy, AnExportNameWithAControlCharacterNamesNoStatement) {
  DocasnyPriecinok tmp;
  ZaznamovyHost host = Host(tmp);
  const std::string nazov = "v\x1b[2J.txt";
  std::ofstream(tmp / "vstup" / CestaZUtf8(nazov), std::ios::binary)
      << test::SuborTatraTxt({"15.01.2011"});
  if (Subory(tmp / "vstup") != std::vector<std::string>{nazov})
    GTEST_SKIP() << "this system does not allow a control character in a name";
  ZapisSubor(tmp / "vstup" / "dobry.txt", test::SuborTatraTxt({"16.01.2011"}));

  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_TRUE(ObsahujeRiadok(host,
                             "Súbor v\\x1B[2J.txt nebol spracovaný: názov súboru obsahuje znak "
                             "„\\x1B“, ktorý v názve výpisu nemôže byť."));
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{nazov});
  EXPECT_EQ(Subory(tmp / "vystup"),
            (std::vector<std::string>{"dobry.txt", "dobry.txt (20110116).clr"}));
}

// A file larger than any export (sparse, so that it costs no disk) is
// refused by its size before it is read, and the run goes on.
TEST(ZleVstupy, AFileLargerThanAnyExportIsNotRead) {
  DocasnyPriecinok tmp;
  ZaznamovyHost host = Host(tmp, kKlucTrustPay);
  { std::ofstream(tmp / "vstup" / "zzz.csv", std::ios::binary); }
  fs::resize_file(tmp / "vstup" / "zzz.csv", kNajvacsiExport + 1);
  ZapisSubor(tmp / "vstup" / "t.csv", test::SuborTrustPay());

  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_EQ(v.Preskocene, 1);
  EXPECT_TRUE(ObsahujeRiadok(
      host, "Súbor zzz.csv nebol spracovaný: má 257 MB, výpis môže mať najviac 256 MB."));
  EXPECT_EQ(Subory(tmp / "vstup"), std::vector<std::string>{"zzz.csv"});
}

// No byte of an export or of a mapping file reaches the log or a terminal
// raw: a reason that quotes a cell and the mapping's name, in the log, among
// the settings of a run and in the preview, are shown as a file name is; and
// a statement holds a blank for each control byte.
TEST(ZleVstupy, NoByteFromOutsideReachesTheLogOrAStatementRaw) {
  DocasnyPriecinok tmp;
  ZaznamovyHost host = Host(tmp, kKlucMapovania);
  const Vysledok<Mapovanie> m = NacitajMapovanie(
      R"({"name": "Banka \u001b]0;x\u0007", "extension": ".csv", "encoding": "utf-8",
          "separator": ";", "decimal": ",", "date_format": "dd.mm.yyyy", "output": "abo",
          "columns": {"date": "Dátum", "amount": "Suma", "currency": "Mena", "text": "Popis"}})");
  ASSERT_TRUE(m) << m.dovod();
  host.nastavenia.Mapovanie = std::make_shared<Mapovanie>(*m);
  ZapisSubor(tmp / "vstup" / "zly.csv", "Dátum;Suma;Mena;Popis\r\n01.01.2024;1\x1b[2J;EUR;x\r\n");
  ZapisSubor(tmp / "vstup" / "dobry.csv",
             "Dátum;Suma;Mena;Popis\r\n01.01.2024;1,00;EUR;a\x01\x7f\xc2\x9b"
             "b\r\n");

  const VysledokBehu v = VykonajBeh(host);

  EXPECT_EQ(v.Vypisy, 1);
  EXPECT_TRUE(
      ObsahujeRiadok(host, "  zly.csv: riadok 2: suma (stĺpec „Suma“): „1\\x1B[2J“ nie je suma"));
  // The log, the settings a run names, and the preview of the refused export.
  std::vector<std::string> riadky = RiadkyNastaveni(host.nastavenia);
  riadky.insert(riadky.end(), host.riadky.begin(), host.riadky.end());
  const std::vector<std::string> nahlad =
      RiadkyNahladu(*m, Nahlad(*m, CitajSubor(tmp / "vstup" / "zly.csv"), "2612345678"));
  riadky.insert(riadky.end(), nahlad.begin(), nahlad.end());
  EXPECT_EQ(riadky[2], "Formát: mapovanie Banka \\x1B]0;x\\x07");
  for (const std::string& riadok : riadky)
    for (const char c : riadok)
      ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << riadok;
  // The text of the item: a control character of UTF-8 has no byte in
  // Windows-1250 ("?"), a control byte becomes a blank.
  const Riadky vypis(CitajSubor(tmp / "vystup" / "dobry (20240101).gpc"));
  ASSERT_EQ(vypis.size(), 2u);
  EXPECT_EQ(vypis[1].substr(97, 20), "a  ?b               ");
}

}  // namespace
}  // namespace mirvano
