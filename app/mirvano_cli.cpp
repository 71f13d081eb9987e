// mirvano-cli: the conversion run of the window, for scripted and scheduled
// use. It works on the settings of the window's settings database in the
// program folder (checked and created at start just as the window does);
// options override them for one run. Every run-log line goes to standard
// output.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "beh.h"
#include "databaza.h"
#include "nastavenia.h"
#include "spustenie.h"
#include "subory.h"
#include "text.h"

namespace {

using namespace mirvano;

constexpr int kKodChybySuborov = 1;
constexpr int kKodChybnehoPouzitia = 2;
constexpr int kKodVynimiek = 3;

constexpr std::string_view kPomoc =
    R"(Použitie: mirvano-cli [--input PRIEČINOK] [--output PRIEČINOK] [--format 0|1|2]
                   [--account ČÍSLO] [--number N] [--periodicity 0|1]

Skonvertuje bankové výpisy zo vstupného priečinka do výstupného priečinka
rovnako ako tlačidlo Štart v okne programu Mirvano. Každý riadok záznamu
o behu vypíše na štandardný výstup.

Pracuje s nastaveniami programu Mirvano uloženými v databáze nastavení
user.dat v priečinku programu; pri spustení skontroluje súbory programu
a databázu nastavení rovnako ako okno programu (chýbajúcu databázu vytvorí
zo šablóny, nastavenia zo staršej verzie prenesie). Voľby prepíšu nastavenia
len pre tento beh a neuložia sa. Číslo ďalšieho výpisu sa po každom
zapísanom výpise uloží do databázy nastavení, takže ďalší beh bez voľby
--number pokračuje nasledujúcim číslom.

  --input PRIEČINOK     vstupný priečinok s výpismi na konverziu
  --output PRIEČINOK    výstupný priečinok (musí sa líšiť od vstupného);
                        skonvertované vstupné súbory sa presunú doň
  --format 0|1|2        konverzia:
                          0  Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr
                          1  Trust Pay *.csv -> Tatra Banka InternetBanking *.clr
                          2  Tatra banka (nový IB) *.csv -> formát ABO *.gpc
  --account ČÍSLO       číslo vlastného bankového účtu, 1 až 10 číslic
  --number N            číslo ďalšieho výpisu, 1 až 999
  --periodicity 0|1     0 podľa vstupu (výpis za každý vstupný súbor),
                        1 denné výpisy (výpis za každý deň)
  --help                zobrazí tento text

Všetky voľby sú nepovinné; čo chýba, sa vezme z nastavení.

Návratový kód: 0 beh prebehol a nič nebolo odmietnuté ani preskočené,
3 niektorý súbor bol odmietnutý, preskočený alebo sa nedal presunúť,
2 chybná voľba alebo hodnota, chýbajúci alebo rovnaký priečinok alebo
chýbajúce číslo účtu (žiadny výpis sa nezapísal a žiadny súbor
sa nepresunul),
1 súbory programu nie sú v poriadku alebo sa nedajú načítať nastavenia.
)";

// The console as the run's host: the log goes to standard output, the
// statement number lives here for the length of the run, and each advanced
// number is stored in the settings database.
class KonzolovyHost final : public HostBehu {
 public:
  KonzolovyHost(NastaveniaBehu nastavenia, int cisloVypisu, Databaza& db)
      : nastavenia_(std::move(nastavenia)),
        cisloVypisu_(std::clamp(cisloVypisu, 1, kNajvyssieCisloVypisu)),
        db_(db) {}

  void NastavStav(const std::string&) override {}
  void NastavKurzorCakania(bool) override {}
  void PovolOkno(bool) override {}
  void PridajRiadok(const std::string& riadok) override {
    std::cout << riadok << '\n' << std::flush;
  }
  NastaveniaBehu Nastavenia() override { return nastavenia_; }
  int CisloVypisu() override { return cisloVypisu_; }
  void NastavCisloVypisu(int cislo) override {
    cisloVypisu_ = std::clamp(cislo, 1, kNajvyssieCisloVypisu);
  }
  // A store that fails is not reported, as in the window; the next run then
  // starts from the number stored before.
  void UlozCisloVypisu(int cislo) override { mirvano::UlozCisloVypisu(db_, cislo); }

 private:
  NastaveniaBehu nastavenia_;
  int cisloVypisu_;
  Databaza& db_;
};

struct Volby {
  std::optional<std::string> vstup, vystup, ucet;
  std::optional<int> format, cislo, periodicita;
  bool pomoc = false;
};

int Chyba(const std::string& sprava) {
  std::cerr << "mirvano-cli: " << sprava << "\nPomoc: mirvano-cli --help\n";
  return kKodChybnehoPouzitia;
}

std::optional<int> CisloVRozsahu(std::string_view text, int od, int po) {
  if (!LenCislice(text) || text.size() > 4) return std::nullopt;
  const int hodnota = *CeleCislo(text);
  if (hodnota < od || hodnota > po) return std::nullopt;
  return hodnota;
}

// Answers the exit code of a bad command line, or 0.
int NacitajVolby(int argc, char** argv, Volby& v) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view volba = argv[i];
    if (volba == "--help" || volba == "-h") {
      v.pomoc = true;
      return 0;
    }
    if (i + 1 >= argc) return Chyba("voľba " + std::string(volba) + " potrebuje hodnotu");
    const std::string_view hodnota = argv[++i];
    if (volba == "--input") {
      v.vstup = std::string(hodnota);
    } else if (volba == "--output") {
      v.vystup = std::string(hodnota);
    } else if (volba == "--account") {
      if (!LenCislice(hodnota) || hodnota.size() > 10)
        return Chyba("číslo účtu musí mať 1 až 10 číslic: " + std::string(hodnota));
      v.ucet = std::string(hodnota);
    } else if (volba == "--format") {
      v.format = CisloVRozsahu(hodnota, 0, 2);
      if (!v.format) return Chyba("formát musí byť 0, 1 alebo 2: " + std::string(hodnota));
    } else if (volba == "--number") {
      v.cislo = CisloVRozsahu(hodnota, 1, kNajvyssieCisloVypisu);
      if (!v.cislo) return Chyba("číslo výpisu musí byť od 1 do 999: " + std::string(hodnota));
    } else if (volba == "--periodicity") {
      v.periodicita = CisloVRozsahu(hodnota, 0, 1);
      if (!v.periodicita) return Chyba("periodicita musí byť 0 alebo 1: " + std::string(hodnota));
    } else {
      return Chyba("neznáma voľba " + std::string(volba));
    }
  }
  return 0;
}

// The same checks that the run tab makes before it lets a run start.
int SkontrolujNastavenia(const NastaveniaBehu& n) {
  std::error_code kod;
  const fs::path vstup = CestaZUtf8(n.PriecinokVstup);
  const fs::path vystup = CestaZUtf8(n.PriecinokVystup);
  if (n.PriecinokVstup.empty()) return Chyba("nebol zadaný vstupný priečinok (--input)");
  if (!fs::is_directory(vstup, kod))
    return Chyba("vstupný priečinok neexistuje: " + n.PriecinokVstup);
  if (n.PriecinokVystup.empty()) return Chyba("nebol zadaný výstupný priečinok (--output)");
  if (!fs::is_directory(vystup, kod))
    return Chyba("výstupný priečinok neexistuje: " + n.PriecinokVystup);
  if (n.PriecinokVstup == n.PriecinokVystup || fs::equivalent(vstup, vystup, kod))
    return Chyba("výstupný priečinok sa musí líšiť od vstupného");
  if (n.CisloUctu.empty()) return Chyba("nebolo zadané číslo účtu (--account)");
  if (n.Format < 0 || n.Format > 2)
    return Chyba("v nastaveniach nie je zvolená konverzia (--format 0|1|2)");
  if (n.Periodicita < 0 || n.Periodicita > 1)
    return Chyba("v nastaveniach nie je zvolená periodicita (--periodicity 0|1)");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Volby v;
  if (const int kod = NacitajVolby(argc, argv, v)) return kod;
  if (v.pomoc) {
    std::cout << kPomoc;
    return 0;
  }

  // The start-up of the window: shipped files, then the user's database.
  Databaza db(HesloDatabazy());
  const VysledokSpustenia start =
      SpustenieAplikacie(db, CestyAplikacie::Z(PlatformaPriecinokProgramu()), VerziaProgramu());
  if (!start.ok) {
    std::cerr << kChybaSuborov << '\n';
    return kKodChybySuborov;
  }
  if (!start.nastavenia) {
    std::cerr << "mirvano-cli: " << start.chyba << '\n';
    return kKodChybySuborov;
  }
  // A user.dat replaced by the template: said once, and the run goes on.
  if (!start.upozornenie.empty()) std::cerr << "mirvano-cli: " << start.upozornenie << '\n';
  const Nastavenia& ulozene = *start.nastavenia;

  NastaveniaBehu n;
  n.PriecinokVstup = v.vstup.value_or(ulozene.PriecinokVstup);
  n.PriecinokVystup = v.vystup.value_or(ulozene.PriecinokVystup);
  n.Format = v.format.value_or(ulozene.Format);
  n.CisloUctu = v.ucet.value_or(ulozene.CisloUctu);
  n.KodBanky = n.Format == 1 ? "9952" : "1100";
  n.Periodicita = v.periodicita.value_or(ulozene.Periodicita);
  if (const int kod = SkontrolujNastavenia(n)) return kod;

  KonzolovyHost host(n, v.cislo.value_or(ulozene.CisloVypisu), db);
  const VysledokBehu vysledok = VykonajBeh(host);
  return vysledok.BezVynimiek() ? 0 : kKodVynimiek;
}
