// The history tab on a record of 3,000 exports of three statements each:
// the record read from the settings database (on the loader's thread in the
// window), the model of the tab built from it, and a filter by text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <cstdlib>
#include <filesystem>

#include "settings/evidencia_databazy.h"
#include "app/frm_hlavny.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

namespace fs = std::filesystem;
using namespace mirvano;

namespace {

constexpr int kExportov = 3000;

// A settings database with the record, made once.
const fs::path& Databaza_() {
  // Runs on the first call only; the benchmarks then share one user.dat. Each calls Databaza_()
  // before its loop, so making the record is in no measured time.
  static const fs::path cesta = [] {
    const fs::path priecinok =
        fs::temp_directory_path() / ("mirvano-bench-historia-" + std::to_string(::getpid()));
    fs::create_directories(priecinok);
    // atexit takes a plain function pointer, so this lambda can capture nothing and builds the
    // folder's name from the process id again.
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("mirvano-bench-historia-" + std::to_string(::getpid())));
    });
    const fs::path subor = priecinok / "user.dat";
    if (!VytvorDatabazuNastaveni(subor, HesloDatabazy(), VerziaProgramu())) std::abort();
    Databaza db(HesloDatabazy());
    if (!db.Pripoj(subor)) std::abort();
    EvidenciaDatabazy evidencia(db, *VybranyProfil(db));
    for (int i = 0; i < kExportov; ++i) {
      ExportVEvidencii e;
      e.Nazov = "vypis" + std::to_string(i) + ".csv";
      e.Odtlacok = evidencia.Odtlacok(e.Nazov);
      e.CisloUctu = "2612345678";
      e.PriecinokVystup = "/home/uctovnicka/vypisy";
      for (int v = 0; v < 3; ++v) {
        // The numbers run from 1 to 999 and start over: i = 332, v = 2 gives 998 % 999 + 1 = 999,
        // and i = 333, v = 0 gives 999 % 999 + 1 = 1. For v = 0 both the text and the number of
        // the date are 20120101.
        VypisVEvidencii s = NovyVypisVEvidencii(
            (3 * i + v) % 999 + 1, e.Nazov + " (2012010" + std::to_string(v + 1) + ").clr",
            "2012010" + std::to_string(v + 1), e.Odtlacok, {{20120101 + v, i}});
        s.PocetPoloziek = 12;
        s.Kredit = 123456;
        s.Mena = "EUR";
        e.Vypisy.push_back(std::move(s));
      }
      if (!evidencia.Zapis(e, 0, {})) std::abort();
    }
    return subor;
  }();
  return cesta;
}

void BM_NacitanieHistorie(benchmark::State& state) {
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(Databaza_())) std::abort();
  for (auto _ : state) {
    auto historia = HistoriaKonverzii(db);
    if (!historia || historia->size() != kExportov) std::abort();
    benchmark::DoNotOptimize(historia);
  }
  state.counters["exporty"] = kExportov;
}

void BM_ModelHistorie(benchmark::State& state) {
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(Databaza_())) std::abort();
  const auto historia = HistoriaKonverzii(db);
  QStandardItemModel model;
  for (auto _ : state) NaplnModelHistorie(model, *historia, {});
  state.counters["exporty"] = kExportov;
}

void BM_FilterHistorie(benchmark::State& state) {
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(Databaza_())) std::abort();
  const auto historia = HistoriaKonverzii(db);
  QStandardItemModel model;
  NaplnModelHistorie(model, *historia, {});
  QSortFilterProxyModel filter;
  filter.setSourceModel(&model);
  // -1 matches the text against every column.
  filter.setFilterKeyColumn(-1);
  filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
  // Keeps a row when one of its descendants matches; the next setting keeps the children of a row
  // that matches itself.
  filter.setRecursiveFilteringEnabled(true);
  filter.setAutoAcceptChildRows(true);
  int i = 0;
  for (auto _ : state) {
    // The dot ends the number, so "vypis1." does not match "vypis10.csv" and one export is left.
    // The number goes 1 to 2999, then 0.
    filter.setFilterFixedString(QStringLiteral("vypis%1.").arg(++i % kExportov));
    if (filter.rowCount() != 1) std::abort();
    // Brings all rows back, so that the next filter starts from the full model; this is timed too.
    filter.setFilterFixedString({});
  }
}

BENCHMARK(BM_NacitanieHistorie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelHistorie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterHistorie)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication aplikacia(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
