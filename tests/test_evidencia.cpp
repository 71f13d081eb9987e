// The record of conversions through mirvano-cli on real folders: every
// export converted once, whatever repeats, taken names, failed stores, other
// runs or stops in the middle of a run happen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "common/subory.h"
#include "pomocnik.h"
#include "pomocnik_nastavenia.h"
#include "settings/evidencia_databazy.h"
#include "settings/profily.h"
#include "settings/zaloha.h"

namespace mirvano {
namespace {

using test::CitajSubor;
using test::RiadokTxt;
using test::SuborTatraTxt;
using test::ZapisSubor;

struct Beh {
  int kod = -1;
  bool zastaveny = false;  // stopped dead by the test seam
  std::string vystup, chyby;
};

// What a run leaves: the files of both folders with their bytes, the stored
// number and the record without its times.
struct Stav {
  std::map<std::string, std::string> vstup, vystup;
  int cislo = 0;
  std::vector<std::string> evidencia;
  friend bool operator==(const Stav&, const Stav&) = default;
};

void PrintTo(const Stav& s, std::ostream* os) {
  *os << "{vstup:";
  for (const auto& [n, o] : s.vstup) *os << " " << n;
  *os << "; vystup:";
  for (const auto& [n, o] : s.vystup) *os << " " << n << "(" << o.size() << ")";
  *os << "; cislo " << s.cislo << "; evidencia:";
  for (const auto& e : s.evidencia) *os << " [" << e << "]";
  *os << "}";
}

std::map<std::string, std::string> Obsah(const fs::path& priecinok) {
  std::map<std::string, std::string> obsah;
  for (const auto& e : fs::directory_iterator(priecinok))
    if (e.path().filename() != kZamokPriecinka)
      obsah[e.path().filename().string()] = CitajSubor(e.path());
  return obsah;
}

// A program folder of its own with input and output folders, and the
// settings that point at them.
class Evidencia : public ::testing::Test {
 protected:
  Evidencia() { Priprav(tmp.cesta()); }

  void Priprav(const fs::path& koren, const fs::path& vystup = {}) {
    koren_ = koren;
    vystup_ = vystup.empty() ? koren / "výstup" : vystup;
    fs::create_directories(program());
    fs::create_directories(vstup());
    fs::create_directories(vystup_);
    fs::copy_file(MIRVANO_CLI, program() / "mirvano-cli", fs::copy_options::overwrite_existing);
    fs::copy_file(test::Sablona(), program() / "default.dat", fs::copy_options::overwrite_existing);
    fs::copy_file(test::Info(), program() / "release.nfo", fs::copy_options::overwrite_existing);
  }
  fs::path program() const { return koren_ / "program"; }
  fs::path vstup() const { return koren_ / "vstup"; }
  fs::path vystup() const { return vystup_; }

  std::string Volby() const {
    return "--input '" + vstup().string() + "' --output '" + vystup().string() +
           "' --format 0 --account 2612345678 --periodicity 1";
  }

  Beh Spusti(const std::string& volby, const std::string& prostredie = "") {
    const fs::path out = koren_ / "stdout.txt";
    const fs::path err = koren_ / "stderr.txt";
    const std::string prikaz = prostredie + " '" + (program() / "mirvano-cli").string() + "' " +
                               volby + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int stav = std::system(prikaz.c_str());
    Beh beh;
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    beh.zastaveny = (WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL) ||
                    (WIFEXITED(stav) && WEXITSTATUS(stav) == 128 + SIGKILL);  // the shell's answer
    beh.vystup = CitajSubor(out);
    beh.chyby = CitajSubor(err);
    return beh;
  }
  // A number given ("--number N") is stored first, as a bookkeeper sets up the
  // numbering (--save); every run takes the stored one and stores the next.
  Beh Konvertuj(const std::string& ine = "") {
    static const std::regex cislo("--number (\\d+) ?");
    std::smatch m;
    if (!std::regex_search(ine, m, cislo)) return Spusti(Volby() + " " + ine);
    EXPECT_EQ(Spusti("--save --number " + m[1].str()).kod, 0);
    return Spusti(Volby() + " " + m.prefix().str() + m.suffix().str());
  }

  int UlozeneCislo() const { return test::NastaveniaSuboru(program() / "user.dat").CisloVypisu; }

  Stav Zachyt() const {
    Stav s;
    s.vstup = Obsah(vstup());
    s.vystup = Obsah(vystup());
    s.cislo = UlozeneCislo();
    Databaza db(HesloDatabazy());
    EXPECT_TRUE(db.Pripoj(program() / "user.dat"));
    const auto historia = HistoriaKonverzii(db);
    EXPECT_TRUE(historia.ok()) << historia.dovod();
    for (const ExportVEvidencii& e : *historia) {
      std::string text = e.Nazov + " " + e.Odtlacok.substr(0, 8) + ":";
      for (const VypisVEvidencii& v : e.Vypisy)
        text += " " + std::to_string(v.Cislo) + " " + v.Nazov + " " + v.Odtlacok.substr(0, 8);
      s.evidencia.push_back(text);
    }
    return s;
  }

  static bool Obsahuje(const std::string& text, const std::string& cast) {
    return text.find(cast) != std::string::npos;
  }

  test::DocasnyPriecinok tmp;
  fs::path koren_, vystup_;
};

TEST_F(Evidencia, TheSameExportTwiceIsConvertedOnce) {
  const std::string vypis = SuborTatraTxt({"03.01.2011", "04.01.2011"});
  ZapisSubor(vstup() / "vypis.txt", vypis);
  ZapisSubor(vstup() / "vypis(1).txt", vypis);  // downloaded twice
  Beh beh = Konvertuj("--number 17");
  EXPECT_EQ(beh.kod, 3) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Vygenerovaný výpis č. 17: vypis(1).txt (20110103).clr\n"))
      << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Súbor vypis.txt už bol skonvertovaný ")) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       " do výpisov č. 17 a 18 (vypis(1).txt (20110103).clr, vypis(1).txt "
                       "(20110104).clr); znova sa nekonvertuje.\n"))
      << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Číslo ďalšieho výpisu: 19\n"));
  EXPECT_EQ(Obsah(vstup()).size(), 1u);
  EXPECT_EQ(UlozeneCislo(), 19);

  // Put back into the input folder, it is held back in a later run too.
  fs::copy_file(vystup() / "vypis(1).txt", vstup() / "vypis(1).txt");
  fs::remove(vstup() / "vypis.txt");
  beh = Konvertuj();
  EXPECT_EQ(beh.kod, 3) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Súbor vypis(1).txt už bol skonvertovaný")) << beh.vystup;
  EXPECT_EQ(UlozeneCislo(), 19);
  EXPECT_TRUE(fs::exists(vstup() / "vypis(1).txt"));

  // Asked for, it is converted again, beside what stands already.
  beh = Konvertuj("--again");
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Vygenerovaný výpis č. 19: vypis(1).txt (20110103 2).clr\n"))
      << beh.vystup;
  // The export stands in the output folder already: the copy goes.
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor vypis(1).txt už vo výstupnom priečinku je; jeho kópia vo vstupnom "
                       "priečinku sa odstránila.\n"))
      << beh.vystup;
  EXPECT_EQ(UlozeneCislo(), 21);
  EXPECT_TRUE(Obsah(vstup()).empty());

  // --history lists the record, newest first.
  beh = Spusti("--history");
  EXPECT_EQ(beh.kod, 0);
  const auto prvy = beh.vystup.find("    č. 19: vypis(1).txt (20110103 2).clr\n");
  const auto druhy = beh.vystup.find("    č. 17: vypis(1).txt (20110103).clr\n");
  EXPECT_NE(prvy, std::string::npos) << beh.vystup;
  EXPECT_NE(druhy, std::string::npos) << beh.vystup;
  EXPECT_LT(prvy, druhy);
}

// A run stops building the statements of an export that the record knows
// as soon as it finds it there; asked to convert it again, it builds them
// whole all the same, however long the export.
TEST_F(Evidencia, ALongExportAskedForAgainIsConvertedWhole) {
  std::vector<test::RiadokTxt> riadky(30000);
  for (std::size_t i = 0; i < riadky.size(); ++i) {
    riadky[i].Spracovanie = riadky[i].Zuctovanie = i < 20000 ? "03.01.2011" : "04.01.2011";
    riadky[i].Vs = std::to_string(1000000 + i);
  }
  ZapisSubor(vstup() / "dlhy.txt", test::SuborTatraTxt(riadky));
  Beh beh = Konvertuj("--number 5");
  ASSERT_EQ(beh.kod, 0) << beh.vystup;
  fs::copy_file(vystup() / "dlhy.txt", vstup() / "dlhy.txt");
  beh = Konvertuj("--again");
  ASSERT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_TRUE(
      Obsahuje(beh.vystup, "Vygenerovaný výpis č. 7: dlhy.txt (20110103 2).clr\n  20000 položiek"))
      << beh.vystup;
  // The same bytes as the first time, but for the statement's number.
  for (const char* datum : {"20110103", "20110104"}) {
    std::string prvy = CitajSubor(vystup() / ("dlhy.txt (" + std::string(datum) + ").clr"));
    std::string druhy = CitajSubor(vystup() / ("dlhy.txt (" + std::string(datum) + " 2).clr"));
    ASSERT_EQ(prvy.size(), druhy.size()) << datum;
    std::size_t rozdielov = 0;
    for (std::size_t i = 0; i < prvy.size(); ++i) rozdielov += prvy[i] != druhy[i];
    EXPECT_EQ(rozdielov, 1u) << datum;  // "5" or "6" became "7" or "8"
  }
}

// An overlapping download books only what is new; one that brings nothing
// new is held back; two equal payments in one export are two items.
TEST_F(Evidencia, AnOverlappingExportBooksOnlyItsNewItems) {
  ZapisSubor(vstup() / "januar.txt", SuborTatraTxt({"03.01.2011", "04.01.2011"}));
  ASSERT_EQ(Konvertuj("--number 5 --periodicity 0").kod, 0);
  // The next export repeats the item of the 4th.
  ZapisSubor(vstup() / "od4.txt", SuborTatraTxt({"04.01.2011", "05.01.2011"}));
  // Two equal payments of one day in one export are no repeat.
  ZapisSubor(vstup() / "dvakrat.txt", SuborTatraTxt({"10.01.2011", "10.01.2011"}));
  Beh beh = Konvertuj("--periodicity 0");
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor od4.txt obsahuje 1 položku, ktoré už boli skonvertované z iného "
                       "súboru do výpisu č. 5 (januar.txt (20110104).clr); skonvertujú sa len jeho "
                       "ďalšie položky (1).\n"
                       "Vygenerovaný výpis č. 6: od4.txt (20110105).clr\n  1 položka,"))
      << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Vygenerovaný výpis č. 7: dvakrat.txt (20110110).clr\n  2 "))
      << beh.vystup;
  EXPECT_TRUE(Obsah(vstup()).empty());
  EXPECT_EQ(UlozeneCislo(), 8);

  // A third download of the same days: one of the two payments of the 10th
  // is new, everything else stands.
  ZapisSubor(vstup() / "znova.txt",
             SuborTatraTxt({"04.01.2011", "05.01.2011", "10.01.2011", "10.01.2011", "10.01.2011"}));
  beh = Konvertuj("--periodicity 0");
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor znova.txt obsahuje 4 položky, ktoré už boli skonvertované z iného "
                       "súboru do výpisov č. 5, 6 a 7 (januar.txt (20110104).clr, od4.txt "
                       "(20110105).clr, dvakrat.txt (20110110).clr); skonvertujú sa len jeho "
                       "ďalšie položky (1).\n"))
      << beh.vystup;
  EXPECT_EQ(UlozeneCislo(), 9);

  // Nothing new: held back whole, as is asked for again on purpose only.
  ZapisSubor(vstup() / "stare.txt", SuborTatraTxt({"04.01.2011", "03.01.2011"}));  // newest first
  beh = Konvertuj("--periodicity 0");
  EXPECT_EQ(beh.kod, 3) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor stare.txt obsahuje 2 položky, ktoré už boli "
                       "skonvertované z iného súboru do výpisu č. 5 (januar.txt "
                       "(20110104).clr); nekonvertuje sa.\n"))
      << beh.vystup;
  EXPECT_TRUE(fs::exists(vstup() / "stare.txt"));
  beh = Konvertuj("--periodicity 0 --again");
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Vygenerovaný výpis č. 9: stare.txt (20110104).clr\n  2 "))
      << beh.vystup;
}

// Many items of one day, stored in the order of their fingerprints, are
// found in whatever order an export gives them again: by the run that stored
// them (from memory) and by a later one (from the file).
TEST_F(Evidencia, ManyItemsOfOneDayAreFoundInAnyOrder) {
  auto riadky = [](const char* den, int od, int po) {
    std::vector<RiadokTxt> r;
    for (int i = od; i < po; ++i) {
      RiadokTxt t;
      t.Spracovanie = t.Zuctovanie = den;
      t.Cislo = "1234567890";
      t.Kod = "0200";
      t.Vs = std::to_string(1000 + i);
      r.push_back(t);
    }
    return r;
  };
  std::vector<RiadokTxt> prve = riadky("03.01.2011", 0, 20), druhy = riadky("04.01.2011", 20, 40);
  std::vector<RiadokTxt> vsetky = prve;
  vsetky.insert(vsetky.end(), druhy.begin(), druhy.end());
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt(vsetky));
  // The same run: the second day again, backwards, and one new item.
  std::vector<RiadokTxt> znova(druhy.rbegin(), druhy.rend());
  znova.push_back(riadky("04.01.2011", 40, 41).front());
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt(znova));
  Beh beh = Konvertuj("--number 5 --periodicity 0");
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor b.txt obsahuje 20 položiek, ktoré už boli skonvertované z iného "
                       "súboru do výpisu č. 5 (a.txt (20110104).clr); skonvertujú sa len jeho "
                       "ďalšie položky (1).\n"))
      << beh.vystup;

  // A later run: every item of both days, each day's shuffled.
  std::vector<RiadokTxt> zamiesane;
  for (int i = 0; i < 20; ++i) zamiesane.push_back(prve[(i * 7) % 20]);
  for (int i = 0; i < 20; ++i) zamiesane.push_back(druhy[(i * 13) % 20]);
  ZapisSubor(vstup() / "c.txt", SuborTatraTxt(zamiesane));
  beh = Konvertuj("--periodicity 0");
  EXPECT_EQ(beh.kod, 3) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor c.txt obsahuje 40 položiek, ktoré už boli skonvertované z iného "
                       "súboru do výpisu č. 5 (a.txt (20110104).clr); nekonvertuje sa.\n"))
      << beh.vystup;
}

TEST_F(Evidencia, NoFileInTheOutputFolderIsEverReplaced) {
  const std::string vypis = SuborTatraTxt({"15.01.2011"});
  // What the run writes, from a run in other folders.
  {
    test::DocasnyPriecinok ine;
    Evidencia::Priprav(ine.cesta());
    ZapisSubor(vstup() / "v.txt", vypis);
    ASSERT_EQ(Konvertuj("--number 3").kod, 0);
    const std::string ocakavany = CitajSubor(vystup() / "v.txt (20110115).clr");
    Evidencia::Priprav(tmp.cesta());
    ZapisSubor(vystup() / "v.txt (20110115).clr", ocakavany);
  }
  // Identical bytes stand for the statement; another file keeps its name.
  ZapisSubor(vstup() / "v.txt", vypis);
  ZapisSubor(vstup() / "w.txt", SuborTatraTxt({"16.01.2011"}));
  ZapisSubor(vystup() / "w.txt (20110116).clr", "iný výpis");
  const Beh beh = Konvertuj("--number 3");
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
  EXPECT_EQ(beh.vystup.substr(beh.vystup.find(std::string(100, '-'))),
            std::string(100, '-') +
                "\nVygenerovaný výpis č. 3: v.txt (20110115).clr\n"
                "  1 položka, príjmy 150,00 EUR, výdavky 0,00 EUR, zmena zostatku "
                "150,00 EUR\n"
                "Vygenerovaný výpis č. 4: w.txt (20110116 2).clr\n"
                "  1 položka, príjmy 150,00 EUR, výdavky 0,00 EUR, zmena zostatku "
                "150,00 EUR\n"
                "  Názov w.txt (20110116).clr už má vo výstupnom priečinku iný súbor, "
                "preto sa výpis zapísal ako w.txt (20110116 2).clr.\n"
                "Spolu 2 výpisy, 2 položky; EUR: príjmy 300,00, výdavky 0,00.\n"
                "Číslo ďalšieho výpisu: 5\n");
  EXPECT_EQ(CitajSubor(vystup() / "w.txt (20110116).clr"), "iný výpis");
}

TEST_F(Evidencia, AFailedTransactionStopsTheRunAndLeavesTheExport) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"04.01.2011"}));
  ASSERT_EQ(Konvertuj("--input '" + (koren_ / "nic").string() + "'").kod, 2);  // makes user.dat
  {
    // The store refuses the record, as a full disk would.
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(program() / "user.dat"));
    ASSERT_TRUE(
        db.Vykonaj("CREATE TRIGGER Plny BEFORE INSERT ON Konverzie "
                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
  }
  const Beh beh = Konvertuj("--number 9");
  EXPECT_EQ(beh.kod, 5) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Záznam o konverzii súboru a.txt sa nepodarilo uložiť do databázy "
                       "nastavení ("))
      << beh.vystup;
  EXPECT_FALSE(Obsahuje(beh.vystup, "b.txt")) << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Číslo ďalšieho výpisu: 9\n")) << beh.vystup;
  EXPECT_EQ(Obsah(vstup()).size(), 2u);
  EXPECT_TRUE(Obsah(vystup()).empty());
}

TEST_F(Evidencia, ASecondRunInTheSameProgramFolderTouchesNothing) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
  ZamokSuboru zamok;
  std::error_code kod;
  ASSERT_TRUE(zamok.Zamkni(program() / "user.dat.lock", kod)) << kod.message();
  // Storing settings waits for no run either.
  EXPECT_EQ(Spusti("--save --number 9").kod, 4);
  const Beh beh = Spusti(Volby() + " --number 9");
  EXPECT_EQ(beh.kod, 4);
  EXPECT_EQ(beh.chyby, "V tomto priečinku programu už prebieha iná konverzia.\n");
  EXPECT_TRUE(beh.vystup.empty());
  EXPECT_EQ(Obsah(vstup()).size(), 1u);
  EXPECT_TRUE(Obsah(vystup()).empty());
  EXPECT_FALSE(fs::exists(program() / "user.dat"));
}

// Another installation's run holds a folder of this run: nothing is done,
// and the live run's temporary files stay.
TEST_F(Evidencia, AFolderThatAnotherRunHoldsStopsTheRun) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
  ZapisSubor(vystup() / ".mirvano-1.tmp", "živý beh ho ešte píše");
  ASSERT_EQ(Spusti("--save --number 3").kod, 0);
  for (const auto& [priecinok, riadok] :
       {std::pair{vstup(), "Vo vstupnom priečinku " + vstup().string()},
        std::pair{vystup(), "Vo výstupnom priečinku " + vystup().string()}}) {
    ZamokSuboru zamok;
    std::error_code kod;
    ASSERT_TRUE(zamok.Zamkni(priecinok / std::string(kZamokPriecinka), kod)) << kod.message();
    const Beh beh = Spusti(Volby());
    EXPECT_EQ(beh.kod, 4) << beh.vystup;
    EXPECT_TRUE(Obsahuje(beh.vystup, riadok +
                                         " už prebieha iná konverzia (napríklad programu Mirvano "
                                         "inej inštalácie); konverzia sa nespustila.\n"))
        << beh.vystup;
    EXPECT_EQ(Obsah(vstup()).size(), 1u);
    EXPECT_EQ(Obsah(vystup()),
              (std::map<std::string, std::string>{{".mirvano-1.tmp", "živý beh ho ešte píše"}}));
    EXPECT_EQ(UlozeneCislo(), 3);
  }
  // A trial changes nothing and takes no lock.
  ZamokSuboru zamok;
  std::error_code kod;
  ASSERT_TRUE(zamok.Zamkni(vstup() / std::string(kZamokPriecinka), kod));
  EXPECT_EQ(Spusti(Volby() + " --dry-run").kod, 0);
}

// Two installations (program folders of their own) on one input folder: each
// export is converted by one of them, once.
TEST_F(Evidencia, TwoInstallationsNeverConvertOneExportTwice) {
  for (int i = 1; i <= 12; ++i)
    ZapisSubor(vstup() / ("v" + std::to_string(i) + ".txt"),
               SuborTatraTxt({(std::to_string(10 + i) + ".01.2011").c_str()}));
  const fs::path druhy = koren_ / "druhy";
  fs::create_directories(druhy);
  for (const char* subor : {"mirvano-cli", "default.dat", "release.nfo"})
    fs::copy_file(program() / subor, druhy / subor);
  const std::string prikaz = Volby() + " --again >/dev/null 2>&1";
  const std::string naraz = "('" + (program() / "mirvano-cli").string() + "' " + prikaz + " & '" +
                            (druhy / "mirvano-cli").string() + "' " + prikaz + " & wait)";
  ASSERT_EQ(std::system(naraz.c_str()), 0);

  std::multiset<std::string> skonvertovane;
  for (const fs::path& p : {program(), druhy}) {
    if (!fs::exists(p / "user.dat")) continue;  // refused before it started
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(p / "user.dat"));
    const auto historia = HistoriaKonverzii(db);
    ASSERT_TRUE(historia.ok());
    for (const ExportVEvidencii& e : *historia) skonvertovane.insert(e.Nazov);
  }
  EXPECT_EQ(skonvertovane.size(), 12u);
  EXPECT_EQ(std::set<std::string>(skonvertovane.begin(), skonvertovane.end()).size(), 12u);
  EXPECT_TRUE(Obsah(vstup()).empty());
}

TEST_F(Evidencia, RunsStartedTogetherNeverShareANumber) {
  for (int i = 1; i <= 40; ++i) {
    const std::string den = std::to_string(10 + i % 18);
    ZapisSubor(vstup() / ("v" + std::to_string(i) + ".txt"),
               SuborTatraTxt({(den + ".01.2011").c_str(), (den + ".02.2011").c_str()}));
  }
  ASSERT_EQ(Konvertuj("--input '" + (koren_ / "nic").string() + "'").kod, 2);  // makes user.dat
  const std::string prikaz =
      "'" + (program() / "mirvano-cli").string() + "' " + Volby() + " --again >/dev/null 2>&1";
  const std::string naraz = "(" + prikaz + " & " + prikaz + " & " + prikaz + " & wait)";
  ASSERT_EQ(std::system(naraz.c_str()), 0);

  // Whoever ran, every statement has a number of its own, and the stored
  // number follows the last.
  Databaza db(HesloDatabazy());
  ASSERT_TRUE(db.Pripoj(program() / "user.dat"));
  const auto historia = HistoriaKonverzii(db);
  ASSERT_TRUE(historia.ok());
  std::set<int> cisla;
  std::size_t vypisy = 0;
  for (const ExportVEvidencii& e : *historia)
    for (const VypisVEvidencii& v : e.Vypisy) {
      cisla.insert(v.Cislo);
      ++vypisy;
      EXPECT_TRUE(fs::exists(vystup() / v.Nazov)) << v.Nazov;
    }
  EXPECT_EQ(vypisy, 80u);
  EXPECT_EQ(cisla.size(), vypisy);
  EXPECT_EQ(UlozeneCislo(), *cisla.rbegin() + 1);
  EXPECT_TRUE(Obsah(vstup()).empty());
}

TEST_F(Evidencia, AClosedPipeNeitherStopsTheRunNorPassesForSuccess) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011", "04.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"05.01.2011"}));
  int rura[2];
  ASSERT_EQ(pipe(rura), 0);
  close(rura[0]);  // nobody reads: every line of the log meets a closed pipe
  const std::string cli = (program() / "mirvano-cli").string();
  ASSERT_EQ(Spusti("--save --number 3").kod, 0);
  const std::vector<std::string> argumenty = {
      cli,         "--input",    vstup().string(), "--output", vystup().string(), "--format", "0",
      "--account", "2612345678", "--periodicity",  "1"};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(rura[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  close(rura[1]);
  int stav = 0;
  ASSERT_EQ(waitpid(pid, &stav, 0), pid);
  ASSERT_TRUE(WIFEXITED(stav)) << "stopped by signal " << WTERMSIG(stav);
  EXPECT_EQ(WEXITSTATUS(stav), 6);
  EXPECT_TRUE(Obsah(vstup()).empty());
  EXPECT_EQ(Obsah(vystup()).size(), 5u);
  EXPECT_EQ(UlozeneCislo(), 6);
}

// With standard output closed, the files the run opens never take its
// place: the log is lost, and the exit code says so.
TEST_F(Evidencia, AClosedStandardOutputGetsNothingWrittenInItsPlace) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
  ASSERT_EQ(Spusti("--save --number 3").kod, 0);
  const std::string prikaz =
      "'" + (program() / "mirvano-cli").string() + "' " + Volby() + " >&- 2>/dev/null";
  const int stav = std::system(prikaz.c_str());
  ASSERT_TRUE(WIFEXITED(stav));
  EXPECT_EQ(WEXITSTATUS(stav), 6);
  EXPECT_TRUE(Obsah(vstup()).empty());  // the run went to its end
  EXPECT_EQ(UlozeneCislo(), 4);
  EXPECT_EQ(CitajSubor(program() / "user.dat.lock"), "");
  EXPECT_EQ(std::system(("'" + (program() / "mirvano-cli").string() + "' --version >&-").c_str()),
            6 << 8);
}

// A name with a line break names no statement file, and a name that is not
// UTF-8 is no statement here; both are told readably and stay.
TEST_F(Evidencia, NamesThatAreNoTextAreShownReadably) {
  ZapisSubor(vstup() / "a\nb.txt", SuborTatraTxt({"03.01.2011"}));
  ZapisSubor(vstup() / "\xff.txt", "nie je to výpis");
  const Beh beh = Konvertuj("--number 3");
  EXPECT_TRUE(Obsahuje(beh.vystup,
                       "Súbor a\\nb.txt nebol spracovaný: názov súboru obsahuje znak „\\n“, ktorý "
                       "v názve výpisu nemôže byť.\n"))
      << beh.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, "Súbory, ktoré nie sú platnými bankovými výpismi: \\xFF.txt\n"))
      << beh.vystup;
  EXPECT_TRUE(fs::exists(vstup() / "a\nb.txt"));
  EXPECT_TRUE(fs::exists(vstup() / "\xff.txt"));
}

TEST_F(Evidencia, ATrialRunTouchesNothingAndTellsWhatTheRunWillDo) {
  const std::string vypis = SuborTatraTxt({"03.01.2011", "04.01.2011"});
  ZapisSubor(vstup() / "a.txt", vypis);
  ZapisSubor(vstup() / "a(1).txt", vypis);
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"05.01.2011"}));
  ZapisSubor(vystup() / "b.txt (20110105).clr", "iný výpis");
  ZapisSubor(vystup() / ".mirvano-1.tmp", "zvyšok");
  ASSERT_EQ(Konvertuj("--number 30 --input '" + (koren_ / "nic").string() + "'").kod, 2);
  ASSERT_EQ(Konvertuj("--number 30 --input '" + (koren_ / "nic").string() + "'").kod, 2);
  {
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(program() / "user.dat"));
    ASSERT_TRUE(UlozCisloVypisu(db, *VybranyProfil(db), 30));
  }
  const Stav pred = Zachyt();
  const fs::path userDat = program() / "user.dat";
  const std::string databaza = CitajSubor(userDat);

  const Beh skuska = Konvertuj("--dry-run");
  EXPECT_EQ(skuska.kod, 3) << skuska.vystup;  // the repeat is held back, as it will be
  EXPECT_EQ(Zachyt(), pred);
  EXPECT_EQ(CitajSubor(userDat), databaza);
  EXPECT_TRUE(Obsahuje(skuska.vystup, "Skúšobný beh: výpisy sa nezapíšu")) << skuska.vystup;
  EXPECT_TRUE(Obsahuje(skuska.vystup, "Skúšobný beh sa skončil")) << skuska.vystup;

  const Beh beh = Konvertuj();
  auto vygenerovane = [](const std::string& zaznam) {
    std::vector<std::string> riadky;
    for (std::size_t i = 0, j; (j = zaznam.find('\n', i)) != std::string::npos; i = j + 1) {
      // The time a repeat was converted may have moved on by a minute.
      const std::string r = std::regex_replace(
          zaznam.substr(i, j - i), std::regex("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d"), "ČAS");
      if (r.rfind("Vygenerovaný", 0) == 0 || r.rfind("  ", 0) == 0 || r.rfind("Súbor", 0) == 0 ||
          r.rfind("Spolu", 0) == 0)
        riadky.push_back(r);
    }
    return riadky;
  };
  EXPECT_EQ(vygenerovane(skuska.vystup), vygenerovane(beh.vystup)) << beh.vystup;
  EXPECT_EQ(vygenerovane(beh.vystup).size(), 10u) << beh.vystup;
  EXPECT_EQ(UlozeneCislo(), 33);
}

// An overlapping download within one trial: the trial finds what the first
// export would have booked as the run will, and says the same.
TEST_F(Evidencia, ATrialRunTellsAnOverlapAsTheRunWill) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011", "04.01.2011", "05.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"04.01.2011", "05.01.2011", "06.01.2011"}));
  const Beh skuska = Konvertuj("--number 3 --dry-run");
  const Beh beh = Konvertuj("--number 3");
  const std::string prekryv =
      "Súbor b.txt obsahuje 2 položky, ktoré už boli skonvertované z iného súboru do výpisov č. 4 "
      "a 5 (a.txt (20110104).clr, a.txt (20110105).clr); skonvertujú sa len jeho ďalšie položky "
      "(1).\n";
  EXPECT_TRUE(Obsahuje(skuska.vystup, prekryv)) << skuska.vystup;
  EXPECT_TRUE(Obsahuje(beh.vystup, prekryv)) << beh.vystup;
  EXPECT_EQ(beh.kod, 0) << beh.vystup;
}

TEST_F(Evidencia, ProgressShowsOnATerminalOnly) {
  ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
  ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"04.01.2011"}));
  // bsdutils' script gives the run a terminal.
  const fs::path zaznam = koren_ / "terminal.txt";
  const std::string prikaz = "script -qec \"'" + (program() / "mirvano-cli").string() + "' " +
                             Volby() + " --number 3\" '" + zaznam.string() + "' >/dev/null";
  ASSERT_EQ(std::system(prikaz.c_str()), 0);
  const std::string terminal = CitajSubor(zaznam);
  EXPECT_TRUE(Obsahuje(terminal, "Konvertujem 1 z 2: a.txt")) << terminal;
  EXPECT_TRUE(Obsahuje(terminal, "Konvertujem 2 z 2: b.txt")) << terminal;

  ZapisSubor(vstup() / "c.txt", SuborTatraTxt({"05.01.2011"}));
  const Beh beh = Konvertuj();
  EXPECT_EQ(beh.kod, 0);
  EXPECT_TRUE(beh.chyby.empty()) << beh.chyby;
}

// A run stopped dead at each of its steps, then run again, ends exactly as a
// run that was never stopped.
class ZastavenyBeh : public Evidencia, public ::testing::WithParamInterface<bool> {
 protected:
  // Three exports, daily statements; one statement name and one export name
  // are taken in the output folder by other files.
  void Naplnit() {
    ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011", "04.01.2011"}));
    ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"05.01.2011"}));
    ZapisSubor(vstup() / "c.txt", SuborTatraTxt({"07.01.2011", "06.01.2011"}));
    ZapisSubor(vystup() / "b.txt", "iný súbor");
    ZapisSubor(vystup() / "c.txt (20110107).clr", "iný výpis");
    // The start-up done and a number stored, before any stop.
    ASSERT_EQ(Konvertuj("--input '" + (koren_ / "nic").string() + "'").kod, 2);
    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(program() / "user.dat"));
    ASSERT_TRUE(UlozCisloVypisu(db, *VybranyProfil(db), 7));
  }
  // The output folder: beside the input, or on another disk.
  fs::path InyDisk() const {
    if (!GetParam()) return {};
    struct stat a {
    }, b{};
    if (stat(tmp.cesta().c_str(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
      return {};
    return fs::path("/dev/shm") / ("mirvano-test-" + std::to_string(getpid()));
  }
};

TEST_P(ZastavenyBeh, EndsAsAnUninterruptedRun) {
  const fs::path inyDisk = InyDisk();
  if (GetParam() && inyDisk.empty()) GTEST_SKIP() << "no second file system at /dev/shm";
  struct Upratanie {
    fs::path p;
    ~Upratanie() {
      std::error_code k;
      if (!p.empty()) fs::remove_all(p, k);
    }
  } upratanie{inyDisk};

  const fs::path vzor = tmp.cesta() / "vzor";
  Priprav(vzor, inyDisk.empty() ? fs::path() : inyDisk / "vzor");
  Naplnit();
  const Beh celyBeh = Konvertuj();
  ASSERT_EQ(celyBeh.kod, 0) << celyBeh.vystup;
  const Stav ocakavany = Zachyt();
  ASSERT_EQ(ocakavany.evidencia.size(), 3u);

  int kroky = 0;
  for (int k = 1; k < 100; ++k) {
    const fs::path koren = tmp.cesta() / ("k" + std::to_string(k));
    Priprav(koren, inyDisk.empty() ? fs::path() : inyDisk / ("k" + std::to_string(k)));
    Naplnit();
    const Beh zastaveny = Spusti(Volby(), "MIRVANO_TEST_ZASTAV_PO_KROKU=" + std::to_string(k));
    if (!zastaveny.zastaveny) {
      EXPECT_EQ(zastaveny.kod, 0) << zastaveny.vystup;
      break;
    }
    kroky = k;
    const Beh dalsi = Konvertuj();
    EXPECT_EQ(dalsi.kod, 0) << "stopped at step " << k << "\n" << dalsi.vystup;
    EXPECT_EQ(Zachyt(), ocakavany) << "stopped at step " << k << "\n" << dalsi.vystup;
    fs::remove_all(koren);
  }
  // Every step was reached: temporary files, placing, the record, the moves.
  EXPECT_GE(kroky, GetParam() ? 24 : 18);
}

INSTANTIATE_TEST_SUITE_P(Disky, ZastavenyBeh, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InyDisk" : "JedenDisk"; });

// The copy of the settings after a run, stopped dead at each of its steps,
// row by row or whole (every page due its check): at least one copy stands
// that reads whole, and every such copy holds user.dat as this run or one
// of the two before left it, nothing between; a start-up without user.dat
// restores the newest of them with its numbers to be confirmed (it may miss
// the run), and the next run leaves two good copies.
class ZastavenaZaloha : public Evidencia, public ::testing::WithParamInterface<bool> {};

TEST_P(ZastavenaZaloha, LeavesAWholeCopyAtEveryStep) {
  int kroky = 0;
  for (int k = 1; k < 30; ++k) {
    SCOPED_TRACE("stopped at step " + std::to_string(k));
    Priprav(tmp.cesta() / ("k" + std::to_string(k)));
    const fs::path userDat = program() / "user.dat";
    const fs::path kopie[] = {program() / "user.dat.zaloha", program() / "user.dat.zaloha.2"};
    ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011"}));
    ASSERT_EQ(Konvertuj("--number 7").kod, 0);
    const std::vector<std::string> predtym = test::ObsahDatabazy(userDat);
    ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"04.01.2011"}));
    ASSERT_EQ(Konvertuj().kod, 0);
    ASSERT_TRUE(fs::exists(kopie[1]));
    const std::vector<std::string> pred = test::ObsahDatabazy(userDat);
    ZapisSubor(vstup() / "c.txt", SuborTatraTxt({"05.01.2011"}));
    if (GetParam()) fs::remove(program() / "user.dat.skontrolovany");
    const Beh zastaveny = Spusti(Volby(), "MIRVANO_TEST_ZASTAV_V_ZALOHE=" + std::to_string(k));
    if (!zastaveny.zastaveny) {
      EXPECT_EQ(zastaveny.kod, 0) << zastaveny.vystup << zastaveny.chyby;
      break;
    }
    kroky = k;
    const std::vector<std::string> po = test::ObsahDatabazy(userDat);
    ASSERT_NE(po, pred);
    // As a start-up reads them: the engine plays back a journal left beside one.
    std::vector<std::vector<std::string>> dobre;
    for (const fs::path& kopia : kopie)
      if (fs::exists(kopia) && OverZalohu(kopia, HesloDatabazy()).ok())
        dobre.push_back(test::ObsahDatabazy(kopia));
    ASSERT_FALSE(dobre.empty());
    for (const std::vector<std::string>& obsah : dobre)
      EXPECT_TRUE(obsah == predtym || obsah == pred || obsah == po);

    // The copy restored may miss the run that the stop cut its copy off
    // from: no statement is written until the number is confirmed.
    fs::remove(userDat);
    const Beh obnova = Konvertuj();
    EXPECT_EQ(obnova.kod, 1) << obnova.vystup << obnova.chyby;
    EXPECT_TRUE(Obsahuje(obnova.chyby, "obnovil nastavenia zo záložnej kópie")) << obnova.chyby;
    EXPECT_TRUE(Obsahuje(obnova.chyby, "nie je potvrdené")) << obnova.chyby;
    std::vector<std::string> obnovene = test::ObsahDatabazy(userDat);
    std::erase_if(obnovene,
                  [](const std::string& r) { return r.starts_with("NepotvrdeneCisla:"); });
    EXPECT_TRUE(obnovene == dobre.front());
    ASSERT_EQ(Spusti("--save --number 9").kod, 0);
    ZapisSubor(vstup() / "d.txt", SuborTatraTxt({"06.01.2011"}));
    ASSERT_EQ(Konvertuj().kod, 0);
    for (const fs::path& kopia : kopie) EXPECT_TRUE(OverZalohu(kopia, HesloDatabazy()).ok());
    EXPECT_EQ(test::ObsahDatabazy(kopie[0]), test::ObsahDatabazy(userDat));
    for (const char* zvysok :
         {"user.dat.zaloha.novy", "user.dat.zaloha-journal", "user.dat.zaloha.2-journal"})
      EXPECT_FALSE(fs::exists(program() / zvysok)) << zvysok;
  }
  // Every step was reached: the row-by-row copy's transaction, its commit
  // and each rename; the whole copy's file, renames and noted check.
  EXPECT_GE(kroky, GetParam() ? 5 : 9);
}

INSTANTIATE_TEST_SUITE_P(Sposoby, ZastavenaZaloha, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cela" : "PoRiadkoch"; });

// Another program changes an export at each step of a run (it grows by a
// day, in place or by a rename), the run stopped dead there too or not; then
// a run goes again. Whatever the step, every item of what the exports hold
// in the end stands in exactly one recorded statement, every statement file
// that the accounting system would import is one the record holds, no
// number is given twice, and nothing is left in the input folder.
struct ZmenaExportu {
  const char* ako;  // "prepis": written over in place; "nahrad": replaced by a rename
  bool zastavit;    // the run is also stopped dead at that step
};

class ZmenenyExport : public Evidencia, public ::testing::WithParamInterface<ZmenaExportu> {};

TEST_P(ZmenenyExport, IsNeverMovedAsConvertedAndItsNewItemsComeNext) {
  const ZmenaExportu& z = GetParam();
  int kroky = 0;
  for (int k = 1; k < 100; ++k) {
    const fs::path koren = tmp.cesta() / ("k" + std::to_string(k));
    Priprav(koren);
    ZapisSubor(vstup() / "a.txt", SuborTatraTxt({"03.01.2011", "04.01.2011"}));
    ZapisSubor(vstup() / "b.txt", SuborTatraTxt({"05.01.2011"}));
    ZapisSubor(vstup() / "c.txt", SuborTatraTxt({"07.01.2011", "06.01.2011"}));
    ZapisSubor(koren / "nove-a.txt", SuborTatraTxt({"03.01.2011", "04.01.2011", "08.01.2011"}));
    ASSERT_EQ(Spusti("--save --number 7").kod, 0);
    const std::string seam =
        "MIRVANO_TEST_ZMEN_PO_KROKU=" + std::to_string(k) + " MIRVANO_TEST_ZMEN_SUBOR='" +
        (vstup() / "a.txt").string() + "' MIRVANO_TEST_ZMEN_NA='" +
        (koren / "nove-a.txt").string() + "' MIRVANO_TEST_ZMEN_AKO=" + z.ako +
        (z.zastavit ? " MIRVANO_TEST_ZASTAV_PO_KROKU=" + std::to_string(k) : std::string());
    const Beh prvy = Spusti(Volby(), seam);
    if (!prvy.zastaveny && CitajSubor(vstup() / "a.txt") != CitajSubor(koren / "nove-a.txt") &&
        !fs::exists(vstup() / "a.txt") && fs::exists(vystup() / "a.txt") &&
        CitajSubor(vystup() / "a.txt") != CitajSubor(koren / "nove-a.txt") && prvy.kod == 0) {
      // No step k: the run ended before it, and nothing was changed.
      break;
    }
    kroky = k;
    EXPECT_TRUE(prvy.zastaveny || prvy.kod == 0 || prvy.kod == 3)
        << "step " << k << ": " << prvy.kod << "\n"
        << prvy.vystup;
    const Beh druhy = Konvertuj();
    const std::string kde = "step " + std::to_string(k) + "\n" + prvy.vystup + druhy.vystup;
    EXPECT_EQ(druhy.kod, 0) << kde;

    Databaza db(HesloDatabazy());
    ASSERT_TRUE(db.Pripoj(program() / "user.dat"));
    const auto historia = HistoriaKonverzii(db);
    ASSERT_TRUE(historia.ok());
    int polozky = 0;
    std::set<int> cisla;
    std::set<std::string> zaznamenane, importovane;
    for (const ExportVEvidencii& e : *historia)
      for (const VypisVEvidencii& v : e.Vypisy) {
        polozky += v.PocetPoloziek;
        EXPECT_TRUE(cisla.insert(v.Cislo).second) << "number " << v.Cislo << " twice, " << kde;
        zaznamenane.insert(v.Nazov);
      }
    for (const auto& [nazov, obsah] : Obsah(vystup()))
      if (nazov.ends_with(".clr")) importovane.insert(nazov);
    EXPECT_EQ(polozky, 6) << kde;  // a's three, b's one, c's two
    EXPECT_EQ(importovane, zaznamenane) << kde;
    EXPECT_TRUE(Obsah(vstup()).empty()) << kde;
    fs::remove_all(koren);
  }
  EXPECT_GE(kroky, 18);
}

INSTANTIATE_TEST_SUITE_P(Sposoby, ZmenenyExport,
                         ::testing::Values(ZmenaExportu{"prepis", false},
                                           ZmenaExportu{"nahrad", false},
                                           ZmenaExportu{"prepis", true}),
                         [](const auto& info) {
                           return std::string(info.param.ako) +
                                  (info.param.zastavit ? "AZastavenie" : "");
                         });

// --- The record in the settings database ------------------------------

// A version without profiles gives one profile, and the exports of its
// record become that profile's; a version with profiles brings every profile
// with its Id and numbering, the one selected, and the record as it was.
TEST(EvidenciaDatabazy, OldSettingsMigrateAndARecordComesAlong) {
  test::DocasnyPriecinok tmp;
  const fs::path program = tmp.cesta();
  const CestyAplikacie cesty = CestyAplikacie::Z(program);
  fs::copy_file(test::Sablona(), program / "default.dat");
  fs::copy_file(test::Info(), program / "release.nfo");
  const Nastavenia stare{"/vstup", "/výstup", "tatra_csv", "2612345678", 269, 1};

  // Settings only.
  test::VytvorDatabazu(program / "user.dat", "1.1.16.1", stare);
  Databaza db(HesloDatabazy());
  VysledokSpustenia start = SpustenieAplikacie(db, cesty, VerziaProgramu(), true);
  ASSERT_TRUE(start.Nastavenia.has_value()) << start.Dovod;
  EXPECT_EQ(*start.Nastavenia, stare);
  EXPECT_EQ(test::VerziaSuboru(program / "user.dat"), VerziaProgramu());
  auto historia = HistoriaKonverzii(db);
  ASSERT_TRUE(historia.ok()) << historia.dovod();
  EXPECT_TRUE(historia->empty());
  db.Zavri();

  // Settings and a record, as 1.1.17.1 kept them.
  fs::remove(program / "user.dat");
  test::VytvorDatabazu(program / "user.dat", "1.1.17.1", stare);
  {
    ASSERT_TRUE(db.Pripoj(program / "user.dat"));
    EvidenciaDatabazy pomocna(db, 0);
    ASSERT_TRUE(
        db.Vykonaj("INSERT INTO Konverzie (Id, Nazov, Odtlacok, Format, CisloUctu, Kedy) "
                   "VALUES (5, 'v.txt', ?1, 0, '2612345678', '2011-01-16 10:00:00');",
                   {pomocna.Odtlacok("v")}));
    ASSERT_TRUE(db.Vykonaj(
        "INSERT INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok, DatumOd, "
        "DatumDo, Polozky) VALUES (5, 7, 'v.txt (20110115).clr', '20110115', ?1, 20110115, "
        "20110115, ?2);",
        {pomocna.Odtlacok("s"),
         Parameter::Blob(std::string("\x23\xDB\x32\x01") +
                         std::string("\xD6\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8))}));
    db.Zavri();
  }
  start = SpustenieAplikacie(db, cesty, VerziaProgramu(), true);
  ASSERT_TRUE(start.Nastavenia.has_value()) << start.Dovod;
  EXPECT_EQ(start.Nastavenia->CisloVypisu, 269);
  historia = HistoriaKonverzii(db);
  ASSERT_TRUE(historia.ok()) << historia.dovod();
  ASSERT_EQ(historia->size(), 1u);
  EXPECT_EQ(historia->front().Nazov, "v.txt");
  EXPECT_EQ(historia->front().IdProfilu, start.Profil);
  EXPECT_EQ(historia->front().Profil, "2612345678");
  ASSERT_EQ(historia->front().Vypisy.size(), 1u);
  EXPECT_EQ(historia->front().Vypisy[0].Nazov, "v.txt (20110115).clr");
  const auto polozky = EvidenciaDatabazy(db, start.Profil)
                           .Polozky({{20110115, -42}, {20110115, 42}}, kKlucTatraTxt, "2612345678");
  ASSERT_TRUE(polozky.ok());
  EXPECT_EQ((*polozky)[0].Pocet, 1);
  EXPECT_EQ((*polozky)[1].Pocet, 0);

  // Profiles: a second one converts, a third is removed, the second selected.
  const auto druhy = PridajProfil(db, "Druhý", stare);
  const auto treti = PridajProfil(db, "Tretí", stare);
  ASSERT_TRUE(druhy.ok() && treti.ok());
  ASSERT_TRUE(UlozCisloVypisu(db, *druhy, 3));
  ExportVEvidencii e;
  e.Nazov = "w.txt";
  e.CisloUctu = "2612345678";
  e.Odtlacok = EvidenciaDatabazy(db, *druhy).Odtlacok("w");
  ASSERT_TRUE(EvidenciaDatabazy(db, *druhy).Zapis(e, 4, {}).ok());
  ASSERT_TRUE(OdstranProfil(db, *treti).ok());
  ASSERT_TRUE(UlozVybranyProfil(db, *druhy));
  ASSERT_TRUE(db.Vykonaj("UPDATE Verzia SET Cislo = '1.1.17.1';"));  // a version with profiles
  db.Zavri();
  start = SpustenieAplikacie(db, cesty, VerziaProgramu(), true);
  ASSERT_TRUE(start.Nastavenia.has_value()) << start.Dovod;
  EXPECT_EQ(start.Profil, *druhy);
  EXPECT_EQ(start.Nastavenia->CisloVypisu, 4);
  const auto profily = NacitajProfily(db);
  ASSERT_TRUE(profily.ok());
  ASSERT_EQ(profily->size(), 2u);
  EXPECT_EQ(profily->at(0).Nazov, "2612345678");
  EXPECT_EQ(profily->at(0).Nastavenia.CisloVypisu, 269);
  EXPECT_EQ(profily->at(1).Nazov, "Druhý");
  historia = HistoriaKonverzii(db);
  ASSERT_TRUE(historia.ok());
  ASSERT_EQ(historia->size(), 2u);
  EXPECT_EQ(historia->at(0).Profil, "Druhý");
  EXPECT_EQ(historia->at(1).IdProfilu, profily->at(0).Id);
  // The Id of the removed profile is never given again.
  const auto novy = PridajProfil(db, "Nový", stare);
  ASSERT_TRUE(novy.ok());
  EXPECT_GT(*novy, *treti);
}

TEST(EvidenciaDatabazy, FingerprintsAreSha256) {
  Databaza db(HesloDatabazy());
  const EvidenciaDatabazy evidencia(db, 0);
  EXPECT_EQ(evidencia.Odtlacok("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // An item keeps the first 64 bits, as records of earlier versions do.
  EXPECT_EQ(evidencia.OdtlacokPolozky("abc"), static_cast<std::int64_t>(0xba7816bf8f01cfeaull));
  EXPECT_EQ(evidencia.OdtlacokPolozky("abc"), evidencia.EvidenciaKonverzii::OdtlacokPolozky("abc"));
}

// An item's key is what records of earlier versions fingerprinted: a
// different byte would let an item already booked be booked again.
TEST(EvidenciaDatabazy, AnItemsKeyIsTheOneRecordsKeep) {
  PolozkaVypisu p;
  p.DatumSpracovania = "20110115";
  p.DatumZuctovania = "20110116";
  p.Suma = "12345";
  p.Mena = "EUR";
  p.Debet = true;
  p.CisloProtiuctu = "2612345678";
  p.KodBankyProtiuctu = "1100";
  p.KonstantnySymbol = "0308";
  p.SpecifickySymbol = "12";
  p.TextPolozky = std::string(20, 'x');
  p.VlastnyUcet = "999";  // no part of the key
  EXPECT_EQ(KlucPolozky(p),
            "8:201101158:201101165:123453:EUR1:D0:10:26123456784:11004:03080:2:12"
            "20:xxxxxxxxxxxxxxxxxxxx");
  // The same buffer, shorter then longer, holds each key alone.
  std::string kluc = "zvysok predosleho kluca, dlhsi ako novy";
  p.IdTransakcie = "ABC-123";
  KlucPolozky(p, kluc);
  EXPECT_EQ(kluc, "id7:ABC-123");
  p.IdTransakcie.clear();
  KlucPolozky(p, kluc);
  EXPECT_EQ(kluc, KlucPolozky(p));
}

// The items a store stored itself are looked up in memory, those stored
// before (by another run) in the file; both are found, and only for the same
// conversion and account.
TEST(EvidenciaDatabazy, ItemsAreFoundWhoeverStoredThem) {
  test::DocasnyPriecinok tmp;
  fs::copy_file(test::Sablona(), tmp.cesta() / "user.dat");
  Databaza db(HesloDatabazy());
  ASSERT_TRUE(db.Pripoj(tmp.cesta() / "user.dat"));
  auto export_ = [](const std::string& nazov, int cislo, std::vector<PolozkaVEvidencii> p) {
    ExportVEvidencii e;
    e.Nazov = nazov;
    e.Odtlacok = nazov;
    e.Format = "tatra_txt";
    e.CisloUctu = "2612345678";
    e.Vypisy.push_back(NovyVypisVEvidencii(cislo, nazov + ".clr", "20110115", "s", std::move(p)));
    return e;
  };
  // (No next number stored: 0.)
  ASSERT_TRUE(EvidenciaDatabazy(db, 1).Zapis(export_("skor", 1, {{20110115, 7}}), 0, {}).ok());
  EvidenciaDatabazy evidencia(db, 1);
  ASSERT_TRUE(evidencia.Zapis(export_("teraz", 2, {{20110116, 8}, {20110110, 9}}), 0, {}).ok());
  ExportVEvidencii ineKonto = export_("ine", 3, {{20110116, 10}});
  ineKonto.CisloUctu = "1111111111";
  ASSERT_TRUE(evidencia.Zapis(ineKonto, 0, {}).ok());

  const std::vector<PolozkaVEvidencii> hladane = {
      {20110115, 7}, {20110116, 8}, {20110110, 9}, {20110116, 10}, {20110116, 11}};
  EvidenciaDatabazy nova(db, 1);
  for (EvidenciaDatabazy* e : {&evidencia, &nova}) {
    const auto polozky = e->Polozky(hladane, kKlucTatraTxt, "2612345678");
    ASSERT_TRUE(polozky.ok()) << polozky.dovod();
    std::vector<int> pocty;
    std::vector<std::string> vypisy;
    for (const ZaznamenanaPolozka& z : *polozky) {
      pocty.push_back(z.Pocet);
      vypisy.push_back(z.Vypisy.empty() ? "" : z.Vypisy.front().Nazov);
    }
    EXPECT_EQ(pocty, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(vypisy, (std::vector<std::string>{"skor.clr", "teraz.clr", "teraz.clr", "", ""}));
  }

  // Many items kept in memory, more than the filter first has room for, on
  // two days, one of them twice and one whose fingerprint is 0: memory
  // answers as the file does, with multiplicity, and by day.
  std::vector<PolozkaVEvidencii> mnoho;
  for (std::int64_t i = 0; i < 6000; ++i)
    mnoho.push_back({i % 2 == 0 ? 20110120 : 20110122, i * 7919});
  mnoho.push_back({20110120, 2 * 7919});
  ASSERT_TRUE(evidencia.Zapis(export_("mnoho", 4, mnoho), 0, {}).ok());
  const std::vector<PolozkaVEvidencii> dalsie = {
      {20110120, 0}, {20110120, 2 * 7919}, {20110120, 5},   {20110122, 5999 * 7919},
      {20110121, 0}, {20110122, 7919},     {20110120, 7919}};
  std::vector<std::vector<int>> odpovede;
  for (EvidenciaDatabazy* e : {&evidencia, &nova}) {
    const auto polozky = e->Polozky(dalsie, kKlucTatraTxt, "2612345678");
    ASSERT_TRUE(polozky.ok()) << polozky.dovod();
    std::vector<int>& pocty = odpovede.emplace_back();
    for (const ZaznamenanaPolozka& z : *polozky) pocty.push_back(z.Pocet);
  }
  EXPECT_EQ(odpovede[0], (std::vector<int>{1, 2, 0, 1, 0, 1, 0}));
  EXPECT_EQ(odpovede[1], odpovede[0]);
}

}  // namespace
}  // namespace mirvano
