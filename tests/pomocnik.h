// Fixtures shared by the conversion tests: temporary folders, Tatra banka
// text rows, and a host that records what a run asks of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "beh.h"
#include "docasne.h"

namespace mirvano::test {

namespace fs = std::filesystem;

// Names in a folder as UTF-8, sorted by bytes.
std::vector<std::string> Subory(const fs::path& priecinok);
// True when a file whose rights are all taken away cannot be read by this
// process: not so for root, nor on Windows, where the rights are only a
// read-only flag.
bool PravaBraniaCitaniu();
// Lines joined with CR LF after each.
std::string SCrLf(const std::vector<std::string>& riadky);

// One row of a Tatra banka text statement, by columns.
struct RiadokTxt {
  std::string spracovanie = "15.01.2011";
  std::string zuctovanie = "15.01.2011";
  std::string suma = "150.00";  // right-aligned so that the point stands in position 41
  std::string mena = "EUR";
  std::string typ = "Kredit";
  std::string prefix, cislo, kod, ks, vs, ss, ucel, popis;
};
std::string RiadokTatraTxt(const RiadokTxt& r);
// A whole statement table: heading, the rows, closing rule; CR LF line ends.
std::string SuborTatraTxt(const std::vector<RiadokTxt>& riadky);
// Rows dated by the given processing dates (dd.mm.yyyy).
std::string SuborTatraTxt(std::initializer_list<const char*> datumy);

// Records what a run does with its host.
class ZaznamovyHost : public HostBehu {
 public:
  NastaveniaBehu nastavenia;
  int cislo = 1;
  std::vector<std::string> riadky;
  std::vector<int> ulozene;
  std::vector<std::string> udalosti;  // stav/kurzor/okno, in order

  void NastavStav(const std::string& text) override { udalosti.push_back("stav:" + text); }
  void NastavKurzorCakania(bool c) override {
    udalosti.push_back(c ? "kurzor:cakaj" : "kurzor:normal");
  }
  void PovolOkno(bool p) override { udalosti.push_back(p ? "okno:povol" : "okno:zakaz"); }
  void PridajRiadok(const std::string& r) override { riadky.push_back(r); }
  NastaveniaBehu Nastavenia() override { return nastavenia; }
  int CisloVypisu() override { return cislo; }
  void NastavCisloVypisu(int c) override { cislo = std::min(std::max(c, 1), 999); }
  void UlozCisloVypisu(int c) override { ulozene.push_back(c); }
};

}  // namespace mirvano::test
