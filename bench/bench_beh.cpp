// A run of mirvano-cli over an input folder of more than 100 MB of Tatra banka
// text statements, beside a plain `cp -r` of the same folder, on the same
// machine in the same process. Each iteration starts from a fresh copy of the
// generated folder (not timed). Counters: MB of input, peak memory of the
// child process (MB), and the largest input file (MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tatra_txt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSuborov = 20;
constexpr int kRiadkovNaSubor = 19000;  // about 5.3 MB a file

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

std::string Riadok(int den, int i) {
  std::string r(278, ' ');
  for (int p : {13, 26, 45, 52, 61, 70, 83, 93, 106, 119, 132, 205, 278}) r[p - 1] = '|';
  char datum[16];
  std::snprintf(datum, sizeof datum, "%02d.01.2011", den);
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

// The generated input folder, made once.
const fs::path& Vzor() {
  static const fs::path vzor = [] {
    const fs::path p = Koren() / "vzor";
    fs::create_directories(p);
    const std::string ciara(mirvano::CitacTatraTxt::kCiara);
    for (int s = 0; s < kSuborov; ++s) {
      std::ofstream f(p / ("vypis" + std::to_string(s) + ".txt"), std::ios::binary);
      f << ciara << "\r\n"
        << mirvano::CitacTatraTxt::kHlavicka1 << "\r\n"
        << mirvano::CitacTatraTxt::kHlavicka2 << "\r\n"
        << ciara << "\r\n";
      for (int i = 0; i < kRiadkovNaSubor; ++i)
        f << Riadok(1 + i * 28 / kRiadkovNaSubor, s * kRiadkovNaSubor + i) << "\r\n";
      f << ciara << "\r\n";
    }
    return p;
  }();
  return vzor;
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

// Runs a program and answers its peak resident memory in MB; `kod` its exit
// code.
double Spusti(const std::vector<std::string>& argumenty, int* kod = nullptr) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int nul = ::open("/dev/null", O_WRONLY);
    ::dup2(nul, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int stav = 0;
  rusage vyuzitie{};
  ::wait4(pid, &stav, 0, &vyuzitie);
  if (kod != nullptr) {
    *kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
  } else if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) {
    std::abort();
  }
  return static_cast<double>(vyuzitie.ru_maxrss) / 1024.0;
}

void Priprav(const fs::path& vstup, const fs::path& vystup) {
  fs::remove_all(vstup);
  fs::remove_all(vystup);
  fs::copy(Vzor(), vstup);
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
  int kod = 0;
  Spusti({(program / "mirvano-cli").string(), "--input", (Koren() / "nic").string()}, &kod);
  if (kod != 2 || !fs::exists(program / "user.dat")) std::abort();
  return (program / "mirvano-cli").string();
}

void BM_KopiaCpR(benchmark::State& state) {
  const fs::path vstup = Koren() / "vstup", ciel = Koren() / "kopia";
  double pamat = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Priprav(vstup, Koren() / "vystup");
    fs::remove_all(ciel);
    state.ResumeTiming();
    pamat = Spusti({"/bin/cp", "-r", vstup.string(), ciel.string()});
  }
  double najvacsi = 0;
  state.counters["vstup_MB"] = VelkostMB(Vzor(), &najvacsi);
  state.counters["najvacsi_subor_MB"] = najvacsi;
  state.counters["pamat_MB"] = pamat;
}

void BM_KonverziaCli(benchmark::State& state) {
  const fs::path vstup = Koren() / "vstup", vystup = Koren() / "vystup";
  double pamat = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Priprav(vstup, vystup);
    const std::string cli = NovyProgram();
    state.ResumeTiming();
    pamat = Spusti({cli, "--input", vstup.string(), "--output", vystup.string(), "--format", "0",
                    "--account", "2612345678", "--number", "1", "--periodicity",
                    std::to_string(state.range(0))});
  }
  double najvacsi = 0;
  state.counters["vstup_MB"] = VelkostMB(Vzor(), &najvacsi);
  state.counters["najvacsi_subor_MB"] = najvacsi;
  state.counters["pamat_MB"] = pamat;
  state.counters["ciel_pamat_MB"] = 3 * najvacsi + 30;
}

BENCHMARK(BM_KopiaCpR)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_KonverziaCli)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
