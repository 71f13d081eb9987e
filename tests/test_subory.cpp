// The file work of a run on real folders, where operating systems differ:
// names with diacritics and odd case from UTF-8 to the disk and back, putting
// a statement in place over an older one, a move that must not replace, and
// names that one system allows and another does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include "common/subory.h"
#include "common/vedla.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;
using test::CitajSubor;
using test::DocasnyPriecinok;
using test::Subory;
using test::ZapisSubor;

const char* const kPriecinokExistuje = "v cieľovom priečinku už je súbor s rovnakým názvom";

// A statement put in place under `nazov` in `priecinok` the way a run does
// it; false, with the temporary file gone, when the name is taken.
bool ZapisVypis(const fs::path& priecinok, const std::string& nazov, const std::string& obsah) {
  const Vysledok<fs::path> docasny = ZapisDocasnySubor(priecinok, obsah);
  EXPECT_TRUE(docasny.ok()) << docasny.dovod();
  if (!docasny) return false;
  std::error_code kod;
  if (UmiestniSubor(*docasny, priecinok / CestaZUtf8(nazov), kod)) return true;
  EXPECT_EQ(kod, std::errc::file_exists) << PopisChyby(kod);
  fs::remove(*docasny, kod);
  return false;
}

TEST(Subory, NamesWithDiacriticsAndOddCaseSurviveTheWayToTheDiskAndBack) {
  for (const std::string nazov :
       {"výpis č.1 Ťažký.txt", "ÚČET Ľubovoľný.TxT", "ščťžýáíéúäôň.TXT"}) {
    SCOPED_TRACE(nazov);
    DocasnyPriecinok tmp;
    const fs::path a = tmp / "a", b = tmp / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    EXPECT_EQ(CestaUtf8(CestaZUtf8(nazov)), nazov);
    ASSERT_TRUE(ZapisVypis(a, nazov, "riadok 1\r\nriadok 2\r\n"));

    const std::vector<PolozkaZoznamu> zoznam = ZoznamPriecinka(a, ".txt");
    ASSERT_EQ(zoznam.size(), 1u);
    EXPECT_EQ(zoznam[0].Nazov, nazov);
    EXPECT_EQ(NazovUtf8(zoznam[0].Cesta), nazov);
    std::string obsah;
    const Vysledok<void> precitany = NacitajSubor(a / CestaZUtf8(nazov), obsah);
    ASSERT_TRUE(precitany.ok()) << precitany.dovod();
    EXPECT_EQ(obsah, "riadok 1\r\nriadok 2\r\n");  // CR LF stays as it is on disk

    const Vysledok<void> presunuty = PresunSubor(a / CestaZUtf8(nazov), b / CestaZUtf8(nazov));
    ASSERT_TRUE(presunuty.ok()) << presunuty.dovod();
    EXPECT_TRUE(Subory(a).empty());
    EXPECT_EQ(Subory(b), std::vector<std::string>{nazov});
  }
}

// A conversion of several extensions lists the files of each.
TEST(Subory, AListingTakesEveryExtensionItIsGiven) {
  for (const auto& [nazov, pripona, ma] :
       {std::tuple{"v.sta", ".sta|.mt940|.txt", true},
        std::tuple{"v.MT940", ".sta|.mt940|.txt", true},
        std::tuple{"v.txt", ".sta|.mt940|.txt", true},
        std::tuple{"v.csv", ".sta|.mt940|.txt", false}, std::tuple{"sta", ".sta|.mt940", false},
        std::tuple{"v.TXT", ".txt", true}, std::tuple{"v.txt.bak", ".txt", false}})
    EXPECT_EQ(MaPriponu(nazov, pripona), ma) << nazov << " " << pripona;
  DocasnyPriecinok tmp;
  for (const char* nazov : {"a.sta", "b.mt940", "c.txt", "d.xml"}) ZapisSubor(tmp / nazov, "x");
  std::vector<std::string> nazvy;
  for (const PolozkaZoznamu& p : ZoznamPriecinka(tmp.cesta(), ".sta|.mt940|.txt"))
    nazvy.push_back(p.Nazov);
  EXPECT_EQ(nazvy, (std::vector<std::string>{"a.sta", "b.mt940", "c.txt"}));
}

TEST(Subory, AStatementNeverReplacesAnOlderOneAndNoTemporaryFileStays) {
  DocasnyPriecinok tmp;
  ZapisSubor(tmp / "v.txt (20110115).clr", "starý výpis");
  EXPECT_FALSE(ZapisVypis(tmp.cesta(), "v.txt (20110115).clr", "nový výpis\r\n"));
  EXPECT_EQ(CitajSubor(tmp / "v.txt (20110115).clr"), "starý výpis");
  ASSERT_TRUE(ZapisVypis(tmp.cesta(), "v.txt (20110116).clr", "nový výpis\r\n"));
  EXPECT_EQ(CitajSubor(tmp / "v.txt (20110116).clr"), "nový výpis\r\n");
  EXPECT_EQ(Subory(tmp.cesta()),
            (std::vector<std::string>{"v.txt (20110115).clr", "v.txt (20110116).clr"}));
}

// A file's bytes, read whole: a file, a shorter one in the same buffer, an
// empty one, a file too large to read that is mapped, and the reasons for
// what cannot be read; the bytes go along with the object.
TEST(Subory, AFileIsReadWholeOnce) {
  DocasnyPriecinok tmp;
  const std::string obsah(70000, 'x');
  ZapisSubor(tmp.cesta() / "a.txt", obsah + "\r\nkoniec");
  ZapisSubor(tmp.cesta() / "b.txt", "kratší");
  ZapisSubor(tmp.cesta() / "prazdny.txt", "");
  BajtySuboru subor;
  ASSERT_TRUE(subor.Otvor(tmp.cesta() / "a.txt").ok());
  BajtySuboru presunuty = std::move(subor);
  EXPECT_EQ(presunuty.Bajty(), obsah + "\r\nkoniec");
  EXPECT_TRUE(subor.Bajty().empty());
  ASSERT_TRUE(presunuty.Otvor(tmp.cesta() / "b.txt").ok());
  EXPECT_EQ(presunuty.Bajty(), "kratší");
  presunuty.Zatvor();
  EXPECT_TRUE(presunuty.Bajty().empty());
  ASSERT_TRUE(presunuty.Otvor(tmp.cesta() / "prazdny.txt").ok());
  EXPECT_TRUE(presunuty.Bajty().empty());

  // Sparse, so that it costs no disk: zeros with the last byte set.
  const fs::path velky = tmp.cesta() / "velky.txt";
  ZapisSubor(velky, "");
  fs::resize_file(velky, BajtySuboru::kNajviacCitanych);
  { std::ofstream(velky, std::ios::binary | std::ios::app) << 'z'; }
  ASSERT_TRUE(presunuty.Otvor(velky).ok());
  ASSERT_EQ(presunuty.Bajty().size(), BajtySuboru::kNajviacCitanych + 1);
  EXPECT_EQ(presunuty.Bajty().front(), '\0');
  EXPECT_EQ(presunuty.Bajty().back(), 'z');
  presunuty.Uvolni();
  EXPECT_TRUE(presunuty.Bajty().empty());
  for (const auto& [cesta, dovod] :
       {std::pair{tmp.cesta() / "nie.txt", "súbor alebo priečinok neexistuje"},
        std::pair{tmp.cesta(), "je to priečinok, nie súbor"}}) {
    EXPECT_EQ(presunuty.Otvor(cesta).dovod(), dovod);
    EXPECT_TRUE(presunuty.Bajty().empty());
  }
}

// Work beside: done by Pockaj at the latest, and its exception thrown there,
// once.
TEST(PracaVedla, IsDoneWhenWaitedForAndTellsWhatItThrew) {
  std::atomic<int> hotove{0};
  {
    PracaVedla praca([&] { ++hotove; });
    praca.Pockaj();
    EXPECT_EQ(hotove, 1);
    praca.Pockaj();
  }
  PracaVedla zlyha([] { throw std::runtime_error("disk je plný"); });
  try {
    zlyha.Pockaj();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk je plný");
  }
  EXPECT_NO_THROW(zlyha.Pockaj());
}

TEST(Subory, AMoveNeverReplacesAFileOfTheSameName) {
  DocasnyPriecinok tmp;
  ZapisSubor(tmp / "vstup.txt", "nový");
  ZapisSubor(tmp / "cieľ.txt", "starý");
  EXPECT_EQ(PresunSubor(tmp / "vstup.txt", tmp / "cieľ.txt").dovod(), kPriecinokExistuje);
  EXPECT_EQ(CitajSubor(tmp / "vstup.txt"), "nový");
  EXPECT_EQ(CitajSubor(tmp / "cieľ.txt"), "starý");
}

// Windows sees one name here, Linux two; either way nothing is replaced or lost.
TEST(Subory, AMoveOntoANameThatDiffersOnlyInCaseLosesNothing) {
  DocasnyPriecinok tmp;
  fs::create_directories(tmp / "vstup");
  fs::create_directories(tmp / "vystup");
  ZapisSubor(tmp / "vstup" / "vypis.txt", "nový");
  ZapisSubor(tmp / "vystup" / "VYPIS.TXT", "starý");
  const Vysledok<void> presunuty =
      PresunSubor(tmp / "vstup" / "vypis.txt", tmp / "vystup" / "vypis.txt");
  EXPECT_EQ(CitajSubor(tmp / "vystup" / "VYPIS.TXT"), "starý");
  if (presunuty) {
    EXPECT_EQ(Subory(tmp / "vystup"), (std::vector<std::string>{"VYPIS.TXT", "vypis.txt"}));
  } else {
    EXPECT_EQ(presunuty.dovod(), kPriecinokExistuje);
    EXPECT_EQ(CitajSubor(tmp / "vstup" / "vypis.txt"), "nový");
  }
}

TEST(Subory, TheProgramFolderHoldsTheRunningProgram) {
  const fs::path priecinok = PlatformaPriecinokProgramu();
  ASSERT_FALSE(priecinok.empty());
  EXPECT_TRUE(fs::is_regular_file(priecinok / MIRVANO_TEST_PROGRAM)) << CestaUtf8(priecinok);
}

// One run per program folder: the lock of a file is refused to a second
// holder, in this process too, until the first lets go.
TEST(Subory, ALockIsHeldByOneHolderAtATime) {
  DocasnyPriecinok tmp;
  const fs::path zamok = tmp / "zámok behu.lock";
  ZamokSuboru prvy, druhy;
  std::error_code kod;
  ASSERT_TRUE(prvy.Zamkni(zamok, kod)) << kod.message();
  EXPECT_TRUE(prvy.Drzi());
  EXPECT_TRUE(fs::exists(zamok));
  EXPECT_FALSE(druhy.Zamkni(zamok, kod));
  EXPECT_EQ(kod, std::errc::resource_unavailable_try_again) << kod.message();
  EXPECT_FALSE(druhy.Drzi());

  ZamokSuboru presunuty = std::move(prvy);  // the lock goes with the object
  EXPECT_FALSE(druhy.Zamkni(zamok, kod));
  presunuty.Uvolni();
  EXPECT_TRUE(druhy.Zamkni(zamok, kod)) << kod.message();

  ZamokSuboru bezPriecinka;
  EXPECT_FALSE(bezPriecinka.Zamkni(tmp / "nie je" / "zámok", kod));
  EXPECT_TRUE(kod);
}

// Files of private data are their owner's alone whatever the umask (one
// that takes the owner's own bits too among them): a new one from before
// its first byte, an existing one narrowed with its bytes kept, a
// read-only one left read-only. On Windows a file has its folder's access:
// the files are made and keep their bytes all the same.
TEST(Subory, PrivateFilesAreTheirOwnersAloneWhateverTheUmask) {
  for (const unsigned maska : {022u, 0u, 0277u}) {
    SCOPED_TRACE(maska);
    DocasnyPriecinok tmp;
    ZapisSubor(tmp / "starý", "bajty");
    ZapisSubor(tmp / "len na čítanie", "bajty");
#ifndef _WIN32
    test::NastavPrava(tmp / "starý", 0644);
    test::NastavPrava(tmp / "len na čítanie", 0444);
#endif
    test::Umask umask(maska);

    ASSERT_TRUE(ZalozSukromnySubor(tmp / "nový"));
    const Vysledok<fs::path> docasny = ZapisSukromnyDocasnySubor(tmp.cesta(), "tajné");
    ASSERT_TRUE(docasny.ok()) << docasny.dovod();
    ASSERT_TRUE(ZalozSukromnySubor(tmp / "starý"));
    EXPECT_TRUE(ZuzNaVlastnika(tmp / "len na čítanie"));
    EXPECT_TRUE(ZuzNaVlastnika(tmp / "nie je"));
    EXPECT_FALSE(ZalozSukromnySubor(tmp / "nie je" / "súbor"));

    EXPECT_EQ(CitajSubor(tmp / "nový"), "");
    EXPECT_EQ(CitajSubor(*docasny), "tajné");
    EXPECT_EQ(CitajSubor(tmp / "starý"), "bajty");
    EXPECT_FALSE(fs::exists(tmp / "nie je"));
#ifndef _WIN32
    EXPECT_EQ(test::Prava(tmp / "nový"), 0600u);
    EXPECT_EQ(test::Prava(*docasny), 0600u);
    EXPECT_EQ(test::Prava(tmp / "starý"), 0600u);
    EXPECT_EQ(test::Prava(tmp / "len na čítanie"), 0400u);
#endif
  }
}

// True when `nazov` stands in `priecinok` exactly as asked; Windows refuses
// some names and quietly changes others (a trailing dot is dropped).
bool MaPresnyNazov(const fs::path& priecinok, const std::string& nazov) {
  const std::vector<std::string> nazvy = Subory(priecinok);
  return std::find(nazvy.begin(), nazvy.end(), nazov) != nazvy.end();
}

// A read is bounded: a file over the bound is refused by its size before it
// is read, and one that gives no size and never ends (a file that grows
// while it is read) is read to one byte past the bound, then refused.
TEST(Subory, AReadNeverTakesInMoreThanItsBound) {
  DocasnyPriecinok tmp;
  ZapisSubor(tmp / "sto.csv", std::string(100, 'x'));
  std::string obsah = "predtým";
  EXPECT_EQ(NacitajSubor(tmp / "sto.csv", obsah, 99).dovod(), "súbor má viac ako 99 B");
  EXPECT_TRUE(obsah.empty());
  ASSERT_TRUE(NacitajSubor(tmp / "sto.csv", obsah, 100));
  EXPECT_EQ(obsah.size(), 100u);

  BajtySuboru bajty;
  EXPECT_EQ(bajty.Otvor(tmp / "sto.csv", 99).dovod(), "súbor má viac ako 99 B");
  EXPECT_TRUE(bajty.Bajty().empty());
  ASSERT_TRUE(bajty.Otvor(tmp / "sto.csv", 100));
  EXPECT_EQ(bajty.Bajty().size(), 100u);

  const fs::path nekonecny = "/dev/zero";
  if (!fs::exists(nekonecny)) GTEST_SKIP() << "no endless file here";
  EXPECT_EQ(NacitajSubor(nekonecny, obsah, std::uintmax_t{1} << 20).dovod(),
            "súbor má viac ako 1 MB");
  EXPECT_TRUE(obsah.empty());
}

// A run with an input file or an output folder whose name Linux allows and
// Windows does not. Where the system refuses a name, that case has nothing to
// run and the test says so.
TEST(Subory, ARunWithNamesThatOnlySomeSystemsAllow) {
  struct Pripad {
    std::string vstupnySubor;
    std::string vystupnyPriecinok;
  };
  std::string nepovolene;
  for (const Pripad& p :
       {Pripad{"účet:1.txt", "výstup"}, Pripad{"a|b.txt", "výstup"}, Pripad{"v.txt", "výstup."}}) {
    SCOPED_TRACE(p.vstupnySubor + " -> " + p.vystupnyPriecinok);
    DocasnyPriecinok tmp;
    const fs::path vstup = tmp / "vstup", vystup = tmp / p.vystupnyPriecinok;
    fs::create_directories(vstup);
    std::error_code chyba;
    fs::create_directory(vystup, chyba);
    ZapisSubor(vstup / CestaZUtf8(p.vstupnySubor), test::SuborTatraTxt({"15.01.2011"}));
    // Windows names no file with these characters, whatever the file system
    // under it (Wine's) allows: the run refuses them there.
#ifdef _WIN32
    const bool windowsOdmieta = p.vstupnySubor.find_first_of("<>:\"|?*") != std::string::npos;
#else
    const bool windowsOdmieta = false;
#endif
    if (windowsOdmieta || !MaPresnyNazov(vstup, p.vstupnySubor) ||
        !MaPresnyNazov(tmp.cesta(), p.vystupnyPriecinok)) {
      nepovolene += " \"" + p.vstupnySubor + "\" in \"" + p.vystupnyPriecinok + "\"";
      continue;
    }

    test::ZaznamovyHost host;
    host.nastavenia.PriecinokVstup = CestaUtf8(vstup);
    host.nastavenia.PriecinokVystup = CestaUtf8(vystup);
    host.nastavenia.CisloUctu = "2612345678";
    host.nastavenia.KodBanky = "1100";
    const VysledokBehu v = VykonajBeh(host);
    const std::string vypis = p.vstupnySubor + " (20110115).clr";
    EXPECT_EQ(host.riadky[1], "Vygenerovaný výpis č. 1: " + vypis);
    EXPECT_TRUE(v.BezVynimiek());
    EXPECT_EQ(Subory(vystup), (std::vector<std::string>{p.vstupnySubor, vypis}));
    EXPECT_TRUE(Subory(vstup).empty());
  }
  if (!nepovolene.empty())
    GTEST_SKIP() << "this system does not allow the names" << nepovolene
                 << " (Windows refuses : and | and drops a trailing dot)";
}

}  // namespace
}  // namespace mirvano
