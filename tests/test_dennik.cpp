// The kept log of runs: lines with their date and time, appended across
// writers, and files put aside at the limit so that the log stays bounded.
#include <gtest/gtest.h>

#include <regex>

#include "common/dennik.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::DocasnyPriecinok;
using test::Subory;
using test::ZapisSubor;

#ifdef _WIN32
const std::string kKoniec = "\r\n";
#else
const std::string kKoniec = "\n";
#endif

// The lines of a log file without their date and time; each must carry them.
std::vector<std::string> Riadky(const fs::path& subor) {
  const std::string text = CitajSubor(subor);
  const std::regex riadok("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  (.*)");
  std::vector<std::string> riadky;
  std::size_t zaciatok = 0;
  while (zaciatok < text.size()) {
    const std::size_t koniec = text.find(kKoniec, zaciatok);
    EXPECT_NE(koniec, std::string::npos) << "the last line has no line end";
    if (koniec == std::string::npos) break;
    const std::string r = text.substr(zaciatok, koniec - zaciatok);
    std::smatch m;
    EXPECT_TRUE(std::regex_match(r, m, riadok)) << r;
    riadky.push_back(m.size() == 3 ? m[2].str() : r);
    zaciatok = koniec + kKoniec.size();
  }
  return riadky;
}

TEST(Dennik, AppendsDatedLinesMakingTheFolderAndKeepsWhatEarlierRunsWrote) {
  DocasnyPriecinok tmp;
  const fs::path subor = SuborDennika(tmp / "dáta" / "Mirvano");
  {
    DennikBehov dennik(subor);
    ASSERT_TRUE(dennik.Zapis("Vstupný priečinok: C:\\výpisy")) << "first";
    ASSERT_TRUE(dennik.Zapis(std::string(100, '-')));
  }
  DennikBehov dalsi(subor);
  ASSERT_TRUE(dalsi.Zapis("Číslo ďalšieho výpisu: 8"));
  EXPECT_EQ(Riadky(subor), (std::vector<std::string>{"Vstupný priečinok: C:\\výpisy",
                                                     std::string(100, '-'),
                                                     "Číslo ďalšieho výpisu: 8"}));
}

// At the limit the file is put aside and a new one begins; of the files put
// aside only the newest few stay, none passes the limit, and the lines keep
// their order from the oldest file kept to the current one.
TEST(Dennik, PutsTheFileAsideAtTheLimitAndKeepsOnlyTheNewestFew) {
  DocasnyPriecinok tmp;
  const fs::path subor = tmp / "mirvano.log";
  const std::uintmax_t limit = 200;
  DennikBehov dennik(subor, limit, 2);
  std::vector<std::string> vsetky;
  for (int i = 0; i < 40; ++i) {
    vsetky.push_back("riadok " + std::to_string(i));
    ASSERT_TRUE(dennik.Zapis(vsetky.back()));
  }
  EXPECT_EQ(Subory(tmp.cesta()),
            (std::vector<std::string>{"mirvano.log", "mirvano.log.1", "mirvano.log.2"}));
  std::vector<std::string> zachovane;
  for (const fs::path& f : {StaryDennik(subor, 2), StaryDennik(subor, 1), subor}) {
    EXPECT_LE(fs::file_size(f), limit) << f;
    for (const std::string& r : Riadky(f)) zachovane.push_back(r);
  }
  ASSERT_FALSE(zachovane.empty());
  EXPECT_EQ(zachovane.back(), "riadok 39");
  // The kept lines are the last ones written, without a gap.
  EXPECT_TRUE(std::equal(zachovane.rbegin(), zachovane.rend(), vsetky.rbegin()));

  // A longer line than the limit still gets written, into a file of its own.
  ASSERT_TRUE(dennik.Zapis(std::string(300, 'x')));
  EXPECT_EQ(Riadky(subor), std::vector<std::string>{std::string(300, 'x')});
}

// The log holds accounts, folders and sums: its files are their owner's
// alone whatever the umask, a file begun after one was put aside too, and
// the start of a program narrows those that an earlier version left open.
TEST(Dennik, TheFilesAreTheirOwnersAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "a file on Windows has the access of its folder, the user's own";
#else
  for (const unsigned maska : {022u, 0u}) {
    SCOPED_TRACE(maska);
    DocasnyPriecinok tmp;
    const fs::path subor = tmp / "Mirvano" / "mirvano.log";
    test::Umask umask(maska);
    for (int beh = 0; beh < 2; ++beh) {
      DennikBehov dennik(subor, 10);
      ASSERT_TRUE(dennik.Zapis("Číslo účtu: 2612345678/1100"));
    }
    ASSERT_TRUE(fs::exists(StaryDennik(subor, 1)));
    EXPECT_EQ(test::Prava(subor), 0600u);
    EXPECT_EQ(test::Prava(StaryDennik(subor, 1)), 0600u);

    test::NastavPrava(subor, 0644);
    ZapisSubor(StaryDennik(subor, 2), "starší\n");
    test::NastavPrava(StaryDennik(subor, 2), 0644);
    ZuzPristupKDenniku(subor);
    EXPECT_EQ(test::Prava(subor), 0600u);
    EXPECT_EQ(test::Prava(StaryDennik(subor, 2)), 0600u);
  }
#endif
}

TEST(Dennik, AFolderThatCannotBeMadeIsAFailureWithAReason) {
  DocasnyPriecinok tmp;
  ZapisSubor(tmp / "subor", "x");
  DennikBehov dennik(tmp / "subor" / "Mirvano" / "mirvano.log");
  const Vysledok<void> v = dennik.Zapis("riadok");
  ASSERT_FALSE(v);
  EXPECT_FALSE(v.dovod().empty());
  EXPECT_EQ(CitajSubor(tmp / "subor"), "x");
}

TEST(Dennik, TheDataFolderEndsInTheProgramsName) {
  const fs::path priecinok = PriecinokDatProgramu();
  ASSERT_FALSE(priecinok.empty());
  EXPECT_EQ(priecinok.filename(), fs::path("Mirvano"));
  EXPECT_TRUE(priecinok.is_absolute()) << priecinok;
}

}  // namespace
}  // namespace mirvano
