// A run of mirvano-cli beside `cp -r`, a durable copy (`cp -r`, then `sync`
// of what it wrote) and a double read (`cat` twice) of the same folder, on
// the same machine in the same process, for two folders:
//   0: more than 100 MB of Tatra banka text exports, one statement each;
//   1: 1 MB of exports with one item a day, daily statements (about 4,300).
// Each iteration starts from a fresh copy of the generated folder and a fresh
// program folder (not timed). Counters: MB of input, the largest input file,
// peak memory of the child process (MB), statements written, and the flushes
// (fsync, fdatasync, syncfs) the child made. The run of the daily folder is
// also measured with every flush made a no-op, to compare against; each run
// also says how many times the `cp -r` of its folder it took (krat_cp_r), and
// how many times its durable copy (krat_trvala_kopia).
// The trial run of the per-export folder beside them.
// Beside them, what any run of the per-export folder must pay before it parses
// a line: mirvano-cli on an empty folder (start-up and the key derivation of
// user.dat), and the record's SHA-256 of every export and of every statement
// that run wrote, on one thread. Last, the start-up of the window program to
// its first painted window (offscreen), with user.dat made by an earlier start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/subory.h"
#include "conversion/tatra_txt.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/nastavenia.h"
#include "settings/profily.h"
#include "settings/spustenie.h"

namespace fs = std::filesystem;

namespace {

// Folder 0: 20 files of about 5.3 MB.
constexpr int kSuborov = 20;
constexpr int kRiadkovNaSubor = 19000;
// Folder 1: 2 files of one item a day for 495 days each: daily statements
// that one run numbers, all of them below the highest number.
constexpr int kDennychSuborov = 2;
constexpr int kDni = 495;

fs::path Koren() {
  static const fs::path koren = [] {
    fs::path p = fs::temp_directory_path() / ("mirvano-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() / ("mirvano-bench-" + std::to_string(::getpid())));
    });
    return p;
  }();
  return koren;
}

std::string Riadok(const std::string& datum, int i) {
  std::string r(278, ' ');
  for (int p : {13, 26, 45, 52, 61, 70, 83, 93, 106, 119, 132, 205, 278}) r[p - 1] = '|';
  auto vloz = [&](int pozicia, const std::string& text) {
    r.replace(pozicia - 1, text.size(), text);
  };
  vloz(1, datum);
  vloz(15, datum);
  const std::string suma = std::to_string(100 + i % 90000) + "." + std::to_string(10 + i % 90);
  vloz(44 - static_cast<int>(suma.size()), suma);
  vloz(47, "EUR");
  vloz(54, i % 3 ? "Kredit" : "Debet");
  vloz(72, std::to_string(1000000000 + i));
  vloz(85, "0200");
  vloz(108, std::to_string(2011000 + i));
  vloz(134, "Platba za tovar cislo " + std::to_string(i));
  return r;
}

// dd.mm.yyyy of the n-th day after 1 January 2005.
std::string Den(int n) {
  static const int kDniMesiaca[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int rok = 2005, mesiac = 0;
  for (;;) {
    const bool prestupny = rok % 4 == 0 && (rok % 100 != 0 || rok % 400 == 0);
    const int dlzka = kDniMesiaca[mesiac] + (mesiac == 1 && prestupny ? 1 : 0);
    if (n < dlzka) break;
    n -= dlzka;
    if (++mesiac == 12) mesiac = 0, ++rok;
  }
  char text[48];  // room for any int, so the text is never cut
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", n + 1, mesiac + 1, rok);
  return text;
}

void ZapisVypis(const fs::path& cesta, int riadkov, const auto& riadok) {
  std::ofstream f(cesta, std::ios::binary);
  const std::string ciara(mirvano::CitacTatraTxt::kCiara);
  f << ciara << "\r\n"
    << mirvano::CitacTatraTxt::kHlavicka1 << "\r\n"
    << mirvano::CitacTatraTxt::kHlavicka2 << "\r\n"
    << ciara << "\r\n";
  for (int i = 0; i < riadkov; ++i) f << riadok(i) << "\r\n";
  f << ciara << "\r\n";
}

// The generated input folder of each kind, made once.
const fs::path& Vzor(int druh) {
  static const fs::path vzory[2] = {
      [] {
        const fs::path p = Koren() / "vzor-vypisy";
        fs::create_directories(p);
        for (int s = 0; s < kSuborov; ++s)
          ZapisVypis(p / ("vypis" + std::to_string(s) + ".txt"), kRiadkovNaSubor, [&](int i) {
            char datum[16];
            std::snprintf(datum, sizeof datum, "%02d.01.2011", 1 + i * 28 / kRiadkovNaSubor);
            return Riadok(datum, s * kRiadkovNaSubor + i);
          });
        return p;
      }(),
      [] {
        const fs::path p = Koren() / "vzor-denne";
        fs::create_directories(p);
        for (int s = 0; s < kDennychSuborov; ++s)
          ZapisVypis(p / ("ucet" + std::to_string(s) + ".txt"), kDni,
                     [&](int i) { return Riadok(Den(s * kDni + i), s * kDni + i); });
        return p;
      }(),
  };
  return vzory[druh];
}

double VelkostMB(const fs::path& priecinok, double* najvacsi = nullptr) {
  double spolu = 0, max = 0;
  for (const auto& e : fs::directory_iterator(priecinok)) {
    const double mb = static_cast<double>(e.file_size()) / (1024.0 * 1024.0);
    spolu += mb;
    max = std::max(max, mb);
  }
  if (najvacsi) *najvacsi = max;
  return spolu;
}

// The time of the last `cp -r` of each folder, in seconds.
double gCasCpR[2] = {0, 0};
// The time of the last durable copy of each folder (`cp -r`, then a flush
// of every file it wrote and of the new folder), in seconds.
double gCasTrvalejKopie[2] = {0, 0};

// What a child process did.
struct Proces {
  int kod = -1;
  double pamatMB = 0;  // peak resident memory
  long flushe = 0;     // fsync, fdatasync and syncfs calls
};

// Runs a program with the flush counter; `bezFlush` makes each flush a no-op.
Proces Spusti(const std::vector<std::string>& argumenty, bool bezFlush = false) {
  const fs::path pocitadlo = Koren() / "flushe.txt";
  fs::remove(pocitadlo);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("LD_PRELOAD", MIRVANO_POCITADLO_FLUSH, 1);
    ::setenv("MIRVANO_BENCH_FLUSH", pocitadlo.c_str(), 1);
    if (bezFlush) ::setenv("MIRVANO_BENCH_BEZ_FLUSH", "1", 1);
    std::vector<char*> argv;
    for (const auto& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int nul = ::open("/dev/null", O_WRONLY);
    ::dup2(nul, 1);
    ::dup2(nul, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int stav = 0;
  rusage vyuzitie{};
  ::wait4(pid, &stav, 0, &vyuzitie);
  Proces p;
  p.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
  p.pamatMB = static_cast<double>(vyuzitie.ru_maxrss) / 1024.0;
  std::ifstream zapisane(pocitadlo);
  // The program's own peak, where the counter gave it: the rusage of a
  // forked child counts what it held of this process before exec.
  if (long kb = 0; zapisane >> p.flushe >> kb) p.pamatMB = static_cast<double>(kb) / 1024.0;
  return p;
}

Proces SpustiUspesne(const std::vector<std::string>& argumenty, bool bezFlush = false) {
  const Proces p = Spusti(argumenty, bezFlush);
  if (p.kod != 0) std::abort();
  return p;
}

// SpustiUspesne that keeps the shortest time in `najlepsi` (seconds).
Proces ZmerajUspesne(const std::vector<std::string>& argumenty, double& najlepsi,
                     bool bezFlush = false) {
  const auto zaciatok = std::chrono::steady_clock::now();
  const Proces p = SpustiUspesne(argumenty, bezFlush);
  const std::chrono::duration<double> cas = std::chrono::steady_clock::now() - zaciatok;
  najlepsi = najlepsi == 0 ? cas.count() : std::min(najlepsi, cas.count());
  return p;
}

void Priprav(int druh, const fs::path& vstup, const fs::path& vystup) {
  fs::remove_all(vstup);
  fs::remove_all(vystup);
  fs::copy(Vzor(druh), vstup);
  fs::create_directories(vystup);
}

// A fresh program folder with its settings database made, so that each run
// starts with an empty record of conversions. Answers mirvano-cli in it.
std::string NovyProgram() {
  const fs::path program = Koren() / "program";
  const fs::path bin = fs::path(MIRVANO_CLI).parent_path();
  fs::remove_all(program);
  fs::create_directories(program);
  for (const char* subor : {"mirvano-cli", "default.dat", "release.nfo"})
    fs::copy_file(bin / subor, program / subor);
  const Proces p = Spusti({(program / "mirvano-cli").string(), "--input", "/neexistuje"});
  if (p.kod != 2 || !fs::exists(program / "user.dat")) std::abort();
  return (program / "mirvano-cli").string();
}

// The command line of a run of `cli` from `vstup` to `vystup`; periodicity 0
// gives one statement per export, 1 daily statements.
std::vector<std::string> Beh(const std::string& cli, const fs::path& vstup, const fs::path& vystup,
                             int periodicita) {
  return {cli,
          "--input",
          vstup.string(),
          "--output",
          vystup.string(),
          "--format",
          "0",
          "--account",
          "2612345678",
          "--number",
          "1",
          "--periodicity",
          std::to_string(periodicita)};
}

// How many times the best `cp -r` of folder `druh` the best time took, and
// how many times its best durable copy.
void KratCpR(benchmark::State& state, int druh, double najlepsi) {
  if (gCasCpR[druh] > 0) state.counters["krat_cp_r"] = najlepsi / gCasCpR[druh];
  if (gCasTrvalejKopie[druh] > 0)
    state.counters["krat_trvala_kopia"] = najlepsi / gCasTrvalejKopie[druh];
}

void Pocitadla(benchmark::State& state, int druh, const Proces& p) {
  double najvacsi = 0;
  state.counters["vstup_MB"] = VelkostMB(Vzor(druh), &najvacsi);
  state.counters["najvacsi_subor_MB"] = najvacsi;
  state.counters["pamat_MB"] = p.pamatMB;
  state.counters["flushe"] = static_cast<double>(p.flushe);
}

// Times the copy of folder `druh` that `prikaz(vstup, ciel)` makes, from a
// fresh copy of the folder to a target that does not exist yet; with
// `synchronizovat`, what the preparation wrote goes to disk before the clock
// starts. Keeps the best time in `najlepsi` and answers the last copy.
template <typename Prikaz>
Proces ZmerajKopiu(benchmark::State& state, int druh, double& najlepsi, bool synchronizovat,
                   Prikaz prikaz) {
  const fs::path vstup = Koren() / "vstup", ciel = Koren() / "kopia";
  Proces p;
  for (auto _ : state) {
    state.PauseTiming();
    Priprav(druh, vstup, Koren() / "vystup");
    fs::remove_all(ciel);
    if (synchronizovat) ::sync();
    state.ResumeTiming();
    p = ZmerajUspesne(prikaz(vstup.string(), ciel.string()), najlepsi);
  }
  return p;
}

void BM_KopiaCpR(benchmark::State& state) {
  const int druh = static_cast<int>(state.range(0));
  double najlepsi = 0;
  const Proces p = ZmerajKopiu(state, druh, najlepsi, false,
                               [](const std::string& vstup, const std::string& ciel) {
                                 return std::vector<std::string>{"/bin/cp", "-r", vstup, ciel};
                               });
  gCasCpR[druh] = najlepsi;
  Pocitadla(state, druh, p);
}

// The yardstick of a run that writes what it read durably: `cp -r` of the
// folder, then `sync` of every file it wrote and of the folder it made (an
// fsync each), the preparation put on disk before the clock starts.
void BM_TrvalaKopia(benchmark::State& state) {
  const int druh = static_cast<int>(state.range(0));
  double najlepsi = 0;
  const Proces p = ZmerajKopiu(
      state, druh, najlepsi, true, [](const std::string& vstup, const std::string& ciel) {
        return std::vector<std::string>{
            "/bin/sh", "-c",
            "cp -r '" + vstup + "' '" + ciel + "' && sync '" + ciel + "' '" + ciel + "'/*"};
      });
  gCasTrvalejKopie[druh] = najlepsi;
  Pocitadla(state, druh, p);
  KratCpR(state, druh, najlepsi);
}

void BM_CitanieDvakrat(benchmark::State& state) {
  const int druh = static_cast<int>(state.range(0));
  const fs::path vstup = Koren() / "vstup";
  Proces p;
  for (auto _ : state) {
    state.PauseTiming();
    Priprav(druh, vstup, Koren() / "vystup");
    state.ResumeTiming();
    const std::string vsetky = "'" + vstup.string() + "'/*";
    p = SpustiUspesne(
        {"/bin/sh", "-c", "cat " + vsetky + " >/dev/null; cat " + vsetky + " >/dev/null"});
  }
  Pocitadla(state, druh, p);
}

// Each iteration of `state` times one run of the command line that `beh`
// gives for mirvano-cli in a fresh program folder, after `priprav` (not
// timed); keeps the best time in `najlepsi` and answers the last run.
template <typename Priprav, typename Beh>
Proces ZmerajBehy(benchmark::State& state, double& najlepsi, Priprav priprav, Beh beh,
                  bool bezFlush = false) {
  Proces p;
  for (auto _ : state) {
    state.PauseTiming();
    priprav();
    const std::string cli = NovyProgram();
    // What the preparation wrote goes to disk before the clock starts: a
    // run's flushes then write what the run wrote, as on a bookkeeper's
    // machine, where the exports were saved long before.
    ::sync();
    state.ResumeTiming();
    p = ZmerajUspesne(beh(cli), najlepsi, bezFlush);
  }
  return p;
}

// Folder 0 one statement per export, folder 1 daily; range(1) 1: no flushes.
void BM_Konverzia(benchmark::State& state) {
  const int druh = static_cast<int>(state.range(0));
  const bool bezFlush = state.range(1) == 1;
  const fs::path vstup = Koren() / "vstup", vystup = Koren() / "vystup";
  double najlepsi = 0;
  const Proces p = ZmerajBehy(
      state, najlepsi, [&] { Priprav(druh, vstup, vystup); },
      [&](const std::string& cli) { return Beh(cli, vstup, vystup, druh); }, bezFlush);
  Pocitadla(state, druh, p);
  // Best of the runs against the best `cp -r` of the same folder.
  KratCpR(state, druh, najlepsi);
  double najvacsi = 0;
  VelkostMB(Vzor(druh), &najvacsi);
  state.counters["ciel_pamat_MB"] = 2 * najvacsi + 30;
  int vypisy = 0;
  for (const auto& e : fs::directory_iterator(vystup))
    if (e.path().extension() == ".clr") ++vypisy;
  state.counters["vypisy"] = vypisy;
  // The statements of the per-export folder, for BM_Odtlacky.
  if (druh == 0) {
    fs::remove_all(Koren() / "vypisy-0");
    fs::rename(vystup, Koren() / "vypisy-0");
  }
}

// The trial run (--dry-run) of the per-export folder: everything a run
// does but writing, moving and storing, the record it would have kept held
// in memory, so that its look-ups of the items cost what the run's do.
void BM_SkusobnyBeh(benchmark::State& state) {
  const fs::path vstup = Koren() / "vstup", vystup = Koren() / "vystup";
  double najlepsi = 0;
  const Proces p = ZmerajBehy(
      state, najlepsi, [&] { Priprav(0, vstup, vystup); },
      [&](const std::string& cli) {
        std::vector<std::string> beh = Beh(cli, vstup, vystup, 0);
        beh.push_back("--dry-run");
        return beh;
      });
  Pocitadla(state, 0, p);
  KratCpR(state, 0, najlepsi);
}

// mirvano-cli on an empty input folder: a fresh program folder with user.dat
// made, as in BM_Konverzia.
void BM_PrazdnyBeh(benchmark::State& state) {
  const fs::path vstup = Koren() / "vstup-prazdny", vystup = Koren() / "vystup-prazdny";
  double najlepsi = 0;
  const Proces p = ZmerajBehy(
      state, najlepsi,
      [&] {
        fs::remove_all(vstup);
        fs::remove_all(vystup);
        fs::create_directories(vstup);
        fs::create_directories(vystup);
      },
      [&](const std::string& cli) { return Beh(cli, vstup, vystup, 0); });
  state.counters["pamat_MB"] = p.pamatMB;
  state.counters["flushe"] = static_cast<double>(p.flushe);
  KratCpR(state, 0, najlepsi);
}

// The fingerprints the record keeps of the per-export folder: SHA-256 of each
// export and of each statement BM_Konverzia wrote from it, with the run's own
// code, on one thread; the files are read before the clock starts.
void BM_Odtlacky(benchmark::State& state) {
  std::vector<std::string> subory;
  std::size_t bajtov = 0;
  for (const fs::path& priecinok : {Vzor(0), Koren() / "vypisy-0"}) {
    if (!fs::exists(priecinok)) {
      state.SkipWithError("BM_Konverzia/0 did not leave its statements");
      return;
    }
    for (const auto& e : fs::directory_iterator(priecinok)) {
      // The output folder holds the moved exports too.
      if (priecinok != Vzor(0) && e.path().extension() != ".clr") continue;
      if (!mirvano::NacitajSubor(e.path(), subory.emplace_back())) std::abort();
      bajtov += subory.back().size();
    }
  }
  mirvano::Databaza zatvorena("");
  const mirvano::EvidenciaDatabazy evidencia(zatvorena, 0);
  double najlepsi = 0;
  for (auto _ : state) {
    const auto zaciatok = std::chrono::steady_clock::now();
    for (const std::string& s : subory) benchmark::DoNotOptimize(evidencia.Odtlacok(s));
    const std::chrono::duration<double> cas = std::chrono::steady_clock::now() - zaciatok;
    najlepsi = najlepsi == 0 ? cas.count() : std::min(najlepsi, cas.count());
  }
  state.counters["MB"] = static_cast<double>(bajtov) / (1024.0 * 1024.0);
  KratCpR(state, 0, najlepsi);
}

#ifdef MIRVANO_GUI
// From exec to the first paint of the window (offscreen), and the program's
// end right after it; user.dat was made by an earlier start.
void BM_Spustenie(benchmark::State& state) {
  const fs::path program = Koren() / "program-okno";
  const fs::path bin = fs::path(MIRVANO_GUI).parent_path();
  fs::remove_all(program);
  fs::create_directories(program);
  for (const char* subor : {"mirvano", "default.dat", "release.nfo"})
    fs::copy_file(bin / subor, program / subor);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("MIRVANO_MERAJ_SPUSTENIE", "1", 1);
  const std::string okno = (program / "mirvano").string();
  SpustiUspesne({okno});  // makes user.dat
  if (!fs::exists(program / "user.dat")) std::abort();
  Proces p;
  for (auto _ : state) p = SpustiUspesne({okno});
  state.counters["pamat_MB"] = p.pamatMB;
  state.counters["flushe"] = static_cast<double>(p.flushe);
}
#endif

// --- A day's work on a long record -----------------------------------------
// A program folder whose user.dat holds the record of an office: 20 profiles
// of Tatra banka text exports, each with a folder of its own, one export a
// working day each with 20 to 176 items (98 on average) in one statement.
// 25,000 exports are stored through the record's store, a transaction each,
// as runs store them; 100,000 are those copied three times over in SQL (new
// Ids, the same rows). Then two real runs of a day's exports leave the two
// copies of user.dat beside it, as an office's runs do. Each iteration
// starts from a copy of that program folder (not timed).

constexpr int kProfilov = 20;

fs::path PriecinokProfilu(const char* druh, int p) {
  return Koren() / ("zaznam-" + std::string(druh) + "-" + std::to_string(p));
}

std::string UcetProfilu(int p) { return std::to_string(2612345600LL + p); }

// An export of `poloziek` items of the day `datum` (dd.mm.yyyy).
void ZapisDen(const fs::path& cesta, const std::string& datum, int poloziek, int zaciatok) {
  ZapisVypis(cesta, poloziek, [&](int i) { return Riadok(datum, zaciatok + i); });
}

// The program folder with a record of `exportov` exports, made once per size.
const fs::path& ProgramSoZaznamom(int exportov) {
  static std::map<int, fs::path> programy;
  if (auto it = programy.find(exportov); it != programy.end()) return it->second;
  const fs::path program = Koren() / ("program-zaznam-" + std::to_string(exportov));
  const fs::path bin = fs::path(MIRVANO_CLI).parent_path();
  fs::create_directories(program);
  for (const char* subor : {"mirvano-cli", "default.dat", "release.nfo"})
    fs::copy_file(bin / subor, program / subor, fs::copy_options::overwrite_existing);
#ifdef MIRVANO_GUI
  fs::copy_file(MIRVANO_GUI, program / "mirvano", fs::copy_options::overwrite_existing);
#endif
  const fs::path userDat = program / "user.dat";
  fs::remove(userDat);
  using namespace mirvano;
  if (!VytvorDatabazuNastaveni(userDat, HesloDatabazy(), VerziaProgramu())) std::abort();
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(userDat)) std::abort();
  std::vector<std::int64_t> profily;
  for (int p = 0; p < kProfilov; ++p) {
    fs::create_directories(PriecinokProfilu("vstup", p));
    fs::create_directories(PriecinokProfilu("vystup", p));
    Nastavenia n{PriecinokProfilu("vstup", p).string(),
                 PriecinokProfilu("vystup", p).string(),
                 "tatra_txt",
                 UcetProfilu(p),
                 1,
                 0};
    profily.push_back(*PridajProfil(db, "Klient " + std::to_string(p + 1), n));
  }
  // The template's own profile has no folders: it goes, so that every
  // profile runs.
  if (!OdstranProfil(db, *VybranyProfil(db)) || !UlozVybranyProfil(db, profily[0])) std::abort();
  const int zapisanych = std::min(exportov, 25000);
  for (int i = 0; i < zapisanych; ++i) {
    const int p = i % kProfilov;
    EvidenciaDatabazy evidencia(db, profily[static_cast<std::size_t>(p)]);
    const int den = i / kProfilov;
    const std::string datum = Den(den);
    const std::string yyyymmdd = datum.substr(6, 4) + datum.substr(3, 2) + datum.substr(0, 2);
    ExportVEvidencii e;
    e.Nazov = "vypis" + std::to_string(den) + ".txt";
    e.Odtlacok = evidencia.Odtlacok(std::to_string(i));
    e.CisloUctu = UcetProfilu(p);
    e.PriecinokVystup = PriecinokProfilu("vystup", p).string();
    const int poloziek = 20 + (i * 7919) % 157;
    std::vector<PolozkaVEvidencii> polozky;
    for (int k = 0; k < poloziek; ++k)
      polozky.push_back(
          {std::stoi(yyyymmdd), evidencia.OdtlacokPolozky(std::to_string(i * 1000 + k))});
    VypisVEvidencii v = NovyVypisVEvidencii(den % 250 + 1, e.Nazov + " (" + yyyymmdd + ").clr",
                                            yyyymmdd, e.Odtlacok, std::move(polozky));
    v.PocetPoloziek = poloziek;
    v.Kredit = 1234567;
    v.Debet = 765432;
    v.Zostatok = v.Kredit - v.Debet;
    v.Mena = "EUR";
    e.Vypisy.push_back(std::move(v));
    if (!evidencia.Zapis(e, den % 250 + 2, {})) std::abort();
  }
  // Each moved into the output folder, as a run moves every export it
  // records (set in one statement here).
  if (!db.Vykonaj("UPDATE Konverzie SET Presunuty = 1;")) std::abort();
  for (int kopia = 1; kopia * 25000 < exportov; ++kopia) {
    const std::string posun = std::to_string(kopia * 25000);
    if (!db.Vykonaj("INSERT INTO Konverzie (Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, "
                    "Presunuty, PriecinokVystup, IdProfilu) SELECT Id + " +
                    posun + ", Nazov, Odtlacok || '" + posun +
                    "', Format, CisloUctu, Kedy, Presunuty, "
                    "PriecinokVystup, IdProfilu FROM Konverzie WHERE Id <= 25000;") ||
        !db.Vykonaj("INSERT INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok, "
                    "DatumOd, DatumDo, Polozky, PocetPoloziek, Kredit, Debet, Zostatok, Mena) "
                    "SELECT IdKonverzie + " +
                    posun +
                    ", Cislo, Nazov, Datum, Odtlacok, DatumOd, "
                    "DatumDo, Polozky, PocetPoloziek, Kredit, Debet, Zostatok, Mena FROM "
                    "VypisyKonverzii WHERE IdKonverzie <= 25000;"))
      std::abort();
  }
  db.Zavri();
  // The copies beside user.dat as an office has them: left by two real runs
  // of a day's exports under --all-profiles (the first checks every page,
  // the second finds no older copy; both copy the file whole), so that the
  // measured run finds both copies and a recent check of every page.
  for (const char* kopia : {"user.dat.zaloha", "user.dat.zaloha.2", "user.dat.skontrolovany"})
    fs::remove(program / kopia);
  for (int beh = 0; beh < 2; ++beh) {
    for (int p = 0; p < kProfilov; ++p)
      ZapisDen(PriecinokProfilu("vstup", p) / ("pred" + std::to_string(beh) + ".txt"),
               "0" + std::to_string(1 + beh) + ".02.2030", 98, 800000 + p * 1000 + beh * 100);
    SpustiUspesne({(program / "mirvano-cli").string(), "--all-profiles"});
  }
  if (!fs::exists(program / "user.dat.zaloha.2")) std::abort();
  return programy[exportov] = program;
}

// A fresh copy of the program folder with `exportov` exports recorded, the
// profiles' input folders holding `dnes` exports each (of a day after the
// record's), their output folders empty. Answers mirvano-cli in it.
std::string PripravDen(int exportov, int dnes, int profilov) {
  const fs::path program = Koren() / "program-den";
  fs::remove_all(program);
  fs::copy(ProgramSoZaznamom(exportov), program);
  for (int p = 0; p < kProfilov; ++p) {
    fs::remove_all(PriecinokProfilu("vstup", p));
    fs::remove_all(PriecinokProfilu("vystup", p));
    fs::create_directories(PriecinokProfilu("vstup", p));
    fs::create_directories(PriecinokProfilu("vystup", p));
    for (int d = 0; p < profilov && d < dnes; ++d)
      ZapisDen(PriecinokProfilu("vstup", p) / ("dnes" + std::to_string(d) + ".txt"),
               "0" + std::to_string(1 + d) + ".03.2030", 98, 900000 + p * 1000 + d * 100);
  }
  ::sync();
  return (program / "mirvano-cli").string();
}

// range(0): exports recorded; range(1): 0 an empty input folder of one
// profile, 1 one new export of one profile, 2 a day of 20 new exports under
// --all-profiles.
void BM_DenNaZazname(benchmark::State& state) {
  const int exportov = static_cast<int>(state.range(0));
  const int druh = static_cast<int>(state.range(1));
  Proces p;
  double najlepsi = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string cli = PripravDen(exportov, druh == 0 ? 0 : 1, druh == 2 ? kProfilov : 1);
    state.ResumeTiming();
    p = ZmerajUspesne(druh == 2 ? std::vector<std::string>{cli, "--all-profiles"}
                                : std::vector<std::string>{cli, "--profile", "Klient 1"},
                      najlepsi);
  }
  state.counters["najlepsi_s"] = najlepsi;
  state.counters["pamat_MB"] = p.pamatMB;
  state.counters["flushe"] = static_cast<double>(p.flushe);
  state.counters["user_dat_MB"] =
      static_cast<double>(fs::file_size(ProgramSoZaznamom(exportov) / "user.dat")) /
      (1024.0 * 1024.0);
}

#ifdef MIRVANO_GUI
// The window's start to its first paint on the same program folders.
void BM_SpustenieNaZazname(benchmark::State& state) {
  const int exportov = static_cast<int>(state.range(0));
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("MIRVANO_MERAJ_SPUSTENIE", "1", 1);
  PripravDen(exportov, 0, 0);
  const std::string okno = (Koren() / "program-den" / "mirvano").string();
  Proces p;
  double najlepsi = 0;
  for (auto _ : state) p = ZmerajUspesne({okno}, najlepsi);
  state.counters["najlepsi_s"] = najlepsi;
  state.counters["pamat_MB"] = p.pamatMB;
}
BENCHMARK(BM_SpustenieNaZazname)
    ->Arg(0)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
#endif

BENCHMARK(BM_DenNaZazname)
    ->ArgsProduct({{0, 25000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

BENCHMARK(BM_KopiaCpR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TrvalaKopia)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_CitanieDvakrat)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Konverzia)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK(BM_SkusobnyBeh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PrazdnyBeh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Odtlacky)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

#ifdef MIRVANO_GUI
BENCHMARK(BM_Spustenie)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif

}  // namespace

BENCHMARK_MAIN();
