// Fixtures shared by the conversion tests: temporary folders, Tatra banka
// text rows, and a host that records what a run asks of it.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/beh.h"
#include "docasne.h"

namespace mirvano {
// An item as a failed comparison shows it.
void PrintTo(const PolozkaVypisu& polozka, std::ostream* os);
}  // namespace mirvano

namespace mirvano::test {

namespace fs = std::filesystem;

// Names in a folder as UTF-8, sorted by bytes; a run's lock file
// (kZamokPriecinka) left out.
std::vector<std::string> Subory(const fs::path& priecinok);
// True when a file whose rights are all taken away cannot be read by this
// process: not so for root, nor on Windows, where the rights are only a
// read-only flag.
bool PravaBraniaCitaniu();
// The ordering key that the scan gives a file; an empty date when the file
// fails the test or cannot be ordered.
KlucSuboru Kluc(const Citac& citac, const Riadky& riadky);
// Lines joined with CR LF after each.
std::string SCrLf(const std::vector<std::string>& riadky);

// One row of a Tatra banka text statement, by columns.
struct RiadokTxt {
  std::string Spracovanie = "15.01.2011";
  std::string Zuctovanie = "15.01.2011";
  std::string Suma = "150.00";  // right-aligned so that the point stands in position 41
  std::string Mena = "EUR";
  std::string Typ = "Kredit";
  std::string Prefix, Cislo, Kod, Ks, Vs, Ss, Ucel, Popis;
};
std::string RiadokTatraTxt(const RiadokTxt& r);
// A whole statement table: heading, the rows, closing rule; CR LF line ends.
std::string SuborTatraTxt(const std::vector<RiadokTxt>& riadky);
// Rows dated by the given processing dates (dd.mm.yyyy).
std::string SuborTatraTxt(std::initializer_list<const char*> datumy);

// One-statement exports of the other two conversions: a TrustPay CSV export
// (UTF-8, one debit) and a Tatra banka CSV export (header and one credit).
std::string SuborTrustPay();
std::string SuborTatraCsv();

// The record of conversions in memory, for runs without a settings database.
class PametovaEvidencia : public EvidenciaKonverzii {
 public:
  std::vector<ExportVEvidencii> exporty;  // oldest first
  std::vector<int> ulozene;               // the next number stored by each transaction
  bool zlyhaZapis = false;                // every transaction fails
  int uspesneZapisy = -1;                 // transactions that go through before all fail; -1: all

  std::string Odtlacok(std::string_view bajty) const override;
  Vysledok<std::vector<ExportVEvidencii>> PodlaOdtlacku(const std::string& odtlacok) override;
  Vysledok<std::vector<ZaznamenanaPolozka>> Polozky(const std::vector<PolozkaVEvidencii>& kluce,
                                                    std::string_view format,
                                                    const std::string& cisloUctu) override;
  Vysledok<std::int64_t> Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                               const std::vector<std::int64_t>& presunute) override;
  Vysledok<void> OznacPresunute(const std::vector<std::int64_t>& presunute) override;
  Vysledok<int> PoslednyVypis() override;
  std::string Identita() const override { return "pamäť"; }
};

// Records what a run reports, and keeps its record in memory.
class ZaznamovyHost : public PozorovatelBehu {
 public:
  NastaveniaBehu nastavenia;
  int cislo = 1;  // the next statement number, as the run leaves it
  std::vector<std::string> riadky;
  PametovaEvidencia evidencia;
  std::vector<int>& ulozene = evidencia.ulozene;

  // Called as the run starts on each export, for a test that changes the
  // folders under the run.
  std::function<void(int poradie)> priPostupe;

  void Riadok(const std::string& r) override { riadky.push_back(r); }
  void VypisZapisany(int, int dalsie) override { cislo = dalsie; }
  void Postup(int poradie, int, const std::string&) override {
    if (priPostupe) priPostupe(poradie);
  }
};

// What a reader hands on of a file, in its order.
class ZachytenyExport final : public PrijemcaExportu {
 public:
  std::vector<PolozkaVypisu> Polozky;
  std::vector<ZostatokExportu> Zostatky;
  std::vector<std::string> Poznamky;
  // "ZPPZ": a balance, two items, a balance; an item whose day text is not
  // its processing date has the day text after it in parentheses.
  std::string Poradie;

  void Polozka(std::string_view den, const PolozkaVypisu& polozka) override;
  void Zostatok(const ZostatokExportu& zostatok) override;
  void Poznamka(std::string riadok) override { Poznamky.push_back(std::move(riadok)); }
  // "SK41… EUR -15000 (výpis 1, OPBD); …": the balances, each with its own
  // account where it names one.
  std::string TextZostatkov() const;
};

// The log lines of a run without the totals of each statement and of the run,
// for tests of what is converted and in which order.
std::vector<std::string> BezSuctov(std::vector<std::string> riadky);

// A run on the host's settings, numbered from host.Cislo.
VysledokBehu VykonajBeh(ZaznamovyHost& host);

}  // namespace mirvano::test
