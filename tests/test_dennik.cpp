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

// A run that finds the file at its limit puts it aside before its first
// line; no run puts aside its own lines. So a run of any length leaves the
// runs before it kept: a folder of thousands of refused files cannot wipe
// the history. Of the files put aside only the newest few stay.
TEST(Dennik, PutsTheFileAsideBetweenRunsSoThatNoRunPushesOutTheOnesBefore) {
  DocasnyPriecinok tmp;
  const fs::path subor = tmp / "mirvano.log";
  const std::uintmax_t limit = 200;  // a line with its time takes about 30 bytes
  auto beh = [&](const std::string& meno, int riadkov) {
    DennikBehov dennik(subor, limit, 2);
    std::vector<std::string> riadky;
    for (int i = 0; i < riadkov; ++i) {
      riadky.push_back(meno + " " + std::to_string(i));
      EXPECT_TRUE(dennik.Zapis(riadky.back()));
    }
    return riadky;
  };

  // Below the limit runs share the file; a run goes on past it.
  std::vector<std::string> prve = beh("prvý", 2);
  const std::vector<std::string> druhy = beh("druhý", 20);
  prve.insert(prve.end(), druhy.begin(), druhy.end());
  EXPECT_EQ(Subory(tmp.cesta()), std::vector<std::string>{"mirvano.log"});
  EXPECT_EQ(Riadky(subor), prve);

  // A long run has a file of its own, and the ones before stay whole.
  const std::vector<std::string> dlhy = beh("dlhý", 1000);
  EXPECT_EQ(Riadky(subor), dlhy);
  EXPECT_EQ(Riadky(StaryDennik(subor, 1)), prve);

  // The next runs put it aside in turn; the oldest file goes.
  const std::vector<std::string> dalsi = beh("ďalší", 10);
  const std::vector<std::string> posledny = beh("posledný", 1);
  EXPECT_EQ(Subory(tmp.cesta()),
            (std::vector<std::string>{"mirvano.log", "mirvano.log.1", "mirvano.log.2"}));
  EXPECT_EQ(Riadky(subor), posledny);
  EXPECT_EQ(Riadky(StaryDennik(subor, 1)), dalsi);
  EXPECT_EQ(Riadky(StaryDennik(subor, 2)), dlhy);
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
