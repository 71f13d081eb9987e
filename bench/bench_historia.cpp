// The History tab on records grown as an accounting office grows them: 20
// profiles, one export a working day each, 20 to 200 items a statement (98
// on average). The record of 25,000 exports is stored through the record's
// own store (EvidenciaDatabazy::Zapis, a transaction per export, as runs
// store it); that of 100,000 is that one copied three more times over in
// SQL (new Ids, the same rows). Measured on each: the tab from Nacitaj to
// the first exports shown and to the whole record read, a filter keystroke
// (the window's thread, and until its answer), the resident memory with the
// tab filled, and the size of user.dat per export.
//   ninja -C build-release bench_historia && build-release/bench/bench_historia
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "app/karta_historie.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/nastavenia.h"
#include "settings/profily.h"
#include "settings/spustenie.h"

namespace fs = std::filesystem;
using namespace mirvano;

namespace {

constexpr int kProfilov = 20;

fs::path Koren() {
  static const fs::path koren = [] {
    const fs::path p =
        fs::temp_directory_path() / ("mirvano-bench-historia-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("mirvano-bench-historia-" + std::to_string(::getpid())));
    });
    return p;
  }();
  return koren;
}

// yyyymmdd of the n-th working day from 2 January 2020.
std::int32_t PracovnyDen(int n) {
  std::tm den{};
  den.tm_year = 120;
  den.tm_mon = 0;
  den.tm_mday = 2;
  den.tm_hour = 12;
  int dni = 0;
  while (true) {
    std::time_t t = std::mktime(&den);
    std::tm d{};
    localtime_r(&t, &d);
    if (d.tm_wday != 0 && d.tm_wday != 6 && dni++ == n)
      return (d.tm_year + 1900) * 10000 + (d.tm_mon + 1) * 100 + d.tm_mday;
    ++den.tm_mday;
  }
}

// The record of `exportov` exports (a multiple of 25,000 above it is
// copied in SQL), made once per size.
const fs::path& Databaza_(int exportov) {
  static std::map<int, fs::path> cesty;
  if (auto it = cesty.find(exportov); it != cesty.end()) return it->second;
  const fs::path subor = Koren() / ("user-" + std::to_string(exportov) + ".dat");
  if (!VytvorDatabazuNastaveni(subor, HesloDatabazy(), VerziaProgramu())) std::abort();
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(subor)) std::abort();
  std::vector<std::int64_t> profily;
  for (int p = 0; p < kProfilov; ++p) {
    Nastavenia n{"/vstup/" + std::to_string(p),
                 "/home/uctovnicka/vypisy/klient" + std::to_string(p),
                 "tatra_txt",
                 std::to_string(2612345600LL + p),
                 1,
                 0};
    profily.push_back(*PridajProfil(db, "Klient " + std::to_string(p + 1), n));
  }
  std::mt19937 nahoda(7);
  std::uniform_int_distribution<int> poloziek(20, 176);  // 98 on average
  const int zapisanych = std::min(exportov, 25000);
  for (int i = 0; i < zapisanych; ++i) {
    const int p = i % kProfilov;
    EvidenciaDatabazy evidencia(db, profily[static_cast<std::size_t>(p)]);
    const std::int32_t den = PracovnyDen(i / kProfilov);
    ExportVEvidencii e;
    e.Nazov = "vypis_" + std::to_string(den) + ".txt";
    e.Odtlacok = evidencia.Odtlacok(std::to_string(i));
    e.CisloUctu = std::to_string(2612345600LL + p);
    e.PriecinokVystup = "/home/uctovnicka/vypisy/klient" + std::to_string(p);
    const int n = poloziek(nahoda);
    std::vector<PolozkaVEvidencii> polozky;
    for (int k = 0; k < n; ++k)
      polozky.push_back(
          {den, evidencia.OdtlacokPolozky(e.Nazov + std::to_string(k) + e.CisloUctu)});
    VypisVEvidencii v = NovyVypisVEvidencii((i / kProfilov) % 250 + 1,
                                            e.Nazov + " (" + std::to_string(den) + ").clr",
                                            std::to_string(den), e.Odtlacok, std::move(polozky));
    v.PocetPoloziek = n;
    v.Kredit = 1234567;
    v.Debet = 765432;
    v.Zostatok = v.Kredit - v.Debet;
    v.Mena = "EUR";
    e.Vypisy.push_back(std::move(v));
    if (!evidencia.Zapis(e, 0, {})) std::abort();
  }
  for (int kopia = 1; kopia * 25000 < exportov; ++kopia) {
    const std::string posun = std::to_string(kopia * 25000);
    const Vysledok<void> v = db.Transakcia([&]() -> Vysledok<void> {
      if (auto k = db.Vykonaj(
              "INSERT INTO Konverzie (Id, Nazov, Odtlacok, Format, CisloUctu, Kedy, Presunuty, "
              "PriecinokVystup, IdProfilu) SELECT Id + " +
              posun + ", Nazov, Odtlacok || '" + posun +
              "', Format, CisloUctu, Kedy, Presunuty, "
              "PriecinokVystup, IdProfilu FROM Konverzie WHERE Id <= 25000;");
          !k)
        return k;
      return db.Vykonaj(
          "INSERT INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok, DatumOd, "
          "DatumDo, Polozky, PocetPoloziek, Kredit, Debet, Zostatok, Mena) SELECT IdKonverzie + " +
          posun +
          ", Cislo, Nazov, Datum, Odtlacok, DatumOd, DatumDo, Polozky, PocetPoloziek, "
          "Kredit, Debet, Zostatok, Mena FROM VypisyKonverzii WHERE IdKonverzie <= 25000;");
    });
    if (!v) std::abort();
  }
  return cesty[exportov] = subor;
}

double PamatMB() {
  std::ifstream status("/proc/self/status");
  std::string riadok;
  while (std::getline(status, riadok))
    if (riadok.rfind("VmRSS:", 0) == 0) return std::stod(riadok.substr(6)) / 1024.0;
  return 0;
}

// The tab of the window's size, shown, reading the record; until `hotovo`.
template <typename Podmienka>
double Cakaj(Podmienka hotovo) {
  QElapsedTimer cas;
  cas.start();
  while (!hotovo()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return static_cast<double>(cas.nsecsElapsed()) / 1e6;
}

void BM_OtvorenieHistorie(benchmark::State& state) {
  const int exportov = static_cast<int>(state.range(0));
  const fs::path& subor = Databaza_(exportov);
  double prve = 0, cele = 0, klaves = 0, odpoved = 0, pamat = 0;
  for (auto _ : state) {
    TKartaHistorie karta({});
    karta.resize(438, 283);
    karta.show();
    QTreeView* strom = karta.findChild<QTreeView*>();
    QElapsedTimer cas;
    cas.start();
    karta.Nacitaj(subor, HesloDatabazy());
    Cakaj([&] { return karta.Model().rowCount() > 0; });
    strom->viewport()->repaint();
    prve = static_cast<double>(cas.nsecsElapsed()) / 1e6;
    Cakaj([&] { return !karta.Nacitava(); });
    cele = static_cast<double>(cas.nsecsElapsed()) / 1e6;
    if (karta.Model().Pocet() != static_cast<std::size_t>(exportov)) std::abort();
    pamat = PamatMB();
    // The worst of a few keystrokes: the window's thread, then the answer
    // shown.
    klaves = odpoved = 0;
    auto* edit = karta.findChild<QLineEdit*>(QStringLiteral("edtHladat"));
    for (const QString& text :
         {QStringLiteral("k"), QStringLiteral("kl"), QStringLiteral("klient 7"),
          QStringLiteral("14.03.202"), QStringLiteral("č. 12 z")}) {
      QElapsedTimer k;
      k.start();
      edit->setText(text);
      klaves = std::max(klaves, static_cast<double>(k.nsecsElapsed()) / 1e6);
      Cakaj([&] { return !karta.Model().Filtruje(); });
      strom->viewport()->repaint();
      odpoved = std::max(odpoved, static_cast<double>(k.nsecsElapsed()) / 1e6);
    }
  }
  state.counters["prve_riadky_ms"] = prve;
  state.counters["cely_zaznam_ms"] = cele;
  state.counters["klaves_ms"] = klaves;
  state.counters["odpoved_filtra_ms"] = odpoved;
  state.counters["pamat_MB"] = pamat;
  state.counters["user_dat_MB"] = static_cast<double>(fs::file_size(subor)) / (1024.0 * 1024.0);
  state.counters["KB_na_export"] = static_cast<double>(fs::file_size(subor)) / 1024.0 / exportov;
}

BENCHMARK(BM_OtvorenieHistorie)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplikacia(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
