// mirvano-cli: the conversion run of the window, for scripted and scheduled
// use. It works on the settings of the window's settings database in the
// program folder (checked and created at start just as the window does);
// options override them for one run. Every run-log line goes to standard
// output.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "common/subory.h"
#include "common/text.h"
#include "conversion/beh.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

namespace {

using namespace mirvano;

constexpr int kKodChybySuborov = 1;
constexpr int kKodChybnehoPouzitia = 2;
constexpr int kKodVynimiek = 3;
constexpr int kKodInejKonverzie = 4;
constexpr int kKodZastavenia = 5;
constexpr int kKodZapisuZaznamu = 6;

constexpr std::string_view kPomoc =
    R"(Použitie: mirvano-cli [--input PRIEČINOK] [--output PRIEČINOK] [--format 0|1|2]
                   [--account ČÍSLO] [--number N] [--periodicity 0|1] [--again]
                   [--dry-run]
       mirvano-cli --history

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
  --again               skonvertuje aj súbory, ktoré už boli skonvertované
                        (inak ich záznam o konverziách zadrží)
  --dry-run             skúšobný beh: vypíše záznam o behu ako skutočný beh
                        (so súčtami výpisov), ale nič nezapíše, nepresunie
                        ani neuloží
  --history             vypíše záznam o konverziách, najnovšie najskôr
  --help                zobrazí tento text

Všetky voľby sú nepovinné; čo chýba, sa vezme z nastavení.

Návratový kód: 0 beh prebehol a nič nebolo odmietnuté ani preskočené,
3 niektorý súbor bol odmietnutý, preskočený, zadržaný ako už skonvertovaný
alebo sa nedal presunúť,
2 chybná voľba alebo hodnota, chýbajúci alebo rovnaký priečinok alebo
chýbajúce číslo účtu (žiadny výpis sa nezapísal a žiadny súbor
sa nepresunul),
1 súbory programu nie sú v poriadku alebo sa nedajú načítať nastavenia,
4 v tom istom priečinku programu už prebieha iná konverzia (nič sa nezmenilo),
5 záznam o konverzii sa nepodarilo uložiť a beh sa zastavil,
6 záznam o behu sa nepodarilo vypísať (beh prebehol do konca).
)";

// The console as the run's listener: the log goes to standard output, line
// by line. A log that cannot be written (a closed pipe) does not stop the
// run; it is remembered for the exit code.
class KonzolovyPozorovatel final : public PozorovatelBehu {
 public:
  KonzolovyPozorovatel() : postupNaTerminal_(PlatformaChybovyVystupJeTerminal()) {
    // A test seam: the process stops dead at the given step of the run.
    if (const char* k = std::getenv("MIRVANO_TEST_ZASTAV_PO_KROKU")) zastavPo_ = std::atoi(k);
  }
  ~KonzolovyPozorovatel() override { ZmazPostup(); }

  void Riadok(const std::string& riadok) override {
    ZmazPostup();
    std::cout << riadok << '\n' << std::flush;
    if (!std::cout) {
      chybaVypisu_ = true;
      std::cout.clear();
    }
    UkazPostup();
  }
  // On a terminal, the export being converted stands on one line of
  // standard error, below the log; in a pipe or a file nothing is written.
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    if (!postupNaTerminal_) return;
    ZmazPostup();
    postup_ = "Konvertujem " + std::to_string(poradie) + " z " + std::to_string(pocet) + ": " +
              CitatelnyNazov(nazov);
    UkazPostup();
  }
  void Krok() override {
    if (zastavPo_ > 0 && ++kroky_ == zastavPo_) Zastav();
  }
  bool ChybaVypisu() const { return chybaVypisu_; }

 private:
  [[noreturn]] static void Zastav() {
#ifdef SIGKILL
    std::raise(SIGKILL);
#endif
    std::_Exit(137);
  }

  void UkazPostup() {
    if (!postup_.empty()) std::cerr << postup_ << std::flush;
  }
  void ZmazPostup() {
    if (!postup_.empty()) std::cerr << "\r\033[K" << std::flush;
  }

  const bool postupNaTerminal_;
  std::string postup_;
  bool chybaVypisu_ = false;
  int zastavPo_ = 0;
  int kroky_ = 0;
};

struct Volby {
  std::optional<std::string> vstup, vystup, ucet;
  std::optional<int> format, cislo, periodicita;
  bool pomoc = false;
  bool znova = false;
  bool historia = false;
  bool skuska = false;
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
    if (volba == "--again") {
      v.znova = true;
      continue;
    }
    if (volba == "--history") {
      v.historia = true;
      continue;
    }
    if (volba == "--dry-run") {
      v.skuska = true;
      continue;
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
      v.format = CisloVRozsahu(hodnota, 0, static_cast<int>(kKonverzie.size()) - 1);
      if (!v.format) return Chyba("formát musí byť 0, 1 alebo 2: " + std::string(hodnota));
    } else if (volba == "--number") {
      v.cislo = CisloVRozsahu(hodnota, 1, kNajvyssieCisloVypisu);
      if (!v.cislo)
        return Chyba("číslo výpisu musí byť od 1 do " + std::to_string(kNajvyssieCisloVypisu) +
                     ": " + std::string(hodnota));
    } else if (volba == "--periodicity") {
      v.periodicita = CisloVRozsahu(hodnota, 0, 1);
      if (!v.periodicita) return Chyba("periodicita musí byť 0 alebo 1: " + std::string(hodnota));
    } else {
      return Chyba("neznáma voľba " + std::string(volba));
    }
  }
  return 0;
}

// The settings check of the run tab; the console refuses an unknown
// conversion or periodicity as well. Answers the exit code, or 0.
int OverNastavenia(const ZadaneNastavenia& n) {
  const KontrolaNastaveni kontrola = SkontrolujNastavenia(n);
  if (kontrola.Problemy.empty()) return 0;
  const ProblemNastavenia& p = kontrola.Problemy.front();
  switch (p.Kde) {
    case Nastavenie::PriecinokVstup:
      if (p.Co == Nedostatok::Nezadany) return Chyba("nebol zadaný vstupný priečinok (--input)");
      return Chyba("vstupný priečinok neexistuje: " + p.Zadane);
    case Nastavenie::PriecinokVystup:
      if (p.Co == Nedostatok::Nezadany) return Chyba("nebol zadaný výstupný priečinok (--output)");
      if (p.Co == Nedostatok::RovnakyAkoVstup)
        return Chyba("výstupný priečinok sa musí líšiť od vstupného");
      return Chyba("výstupný priečinok neexistuje: " + p.Zadane);
    case Nastavenie::CisloUctu:
      return Chyba("nebolo zadané číslo účtu (--account)");
    case Nastavenie::Format:
      return Chyba("v nastaveniach nie je zvolená konverzia (--format 0|1|2)");
    case Nastavenie::Periodicita:
      return Chyba("v nastaveniach nie je zvolená periodicita (--periodicity 0|1)");
  }
  return 0;
}

// The record of conversions, newest first.
int VypisHistoriu(Databaza& db) {
  const Vysledok<std::vector<ExportVEvidencii>> historia = HistoriaKonverzii(db);
  if (!historia) {
    std::cerr << "mirvano-cli: záznam o konverziách sa nepodarilo prečítať (" << historia.dovod()
              << ")\n";
    return kKodChybySuborov;
  }
  if (historia->empty()) std::cout << "Záznam o konverziách je prázdny.\n";
  for (const ExportVEvidencii& e : *historia) {
    std::cout << ZobrazenyCas(e.Kedy) << "  " << CitatelnyNazov(e.Nazov) << "  (účet "
              << e.CisloUctu << ")\n";
    for (const VypisVEvidencii& v : e.Vypisy)
      std::cout << "    č. " << v.Cislo << ": " << CitatelnyNazov(v.Nazov) << '\n';
  }
  std::cout << std::flush;
  return std::cout ? 0 : kKodZapisuZaznamu;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A closed pipe (mirvano-cli ... | head) is a failed write, not a stop in
  // the middle of a run.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  Volby v;
  if (const int kod = NacitajVolby(argc, argv, v)) return kod;
  if (v.pomoc) {
    std::cout << kPomoc;
    return 0;
  }

  // One run at a time in a program folder: the lock is taken before the
  // settings are read, so the number read is the one to continue from.
  const CestyAplikacie cesty = CestyAplikacie::Z(PlatformaPriecinokProgramu());
  ZamokSuboru zamok;
  if (!v.historia) {
    std::error_code kod;
    if (!zamok.Zamkni(cesty.CestaZamku, kod)) {
      if (kod == std::errc::resource_unavailable_try_again) {
        std::cerr << "V tomto priečinku programu už prebieha iná konverzia.\n";
        return kKodInejKonverzie;
      }
      std::cerr << "mirvano-cli: zámok konverzie " << CestaUtf8(cesty.CestaZamku)
                << " sa nepodarilo vytvoriť (" << PopisChyby(kod) << ")\n";
      return kKodChybySuborov;
    }
  }

  // The start-up of the window: shipped files, then the user's database.
  Databaza db(HesloDatabazy());
  const VysledokSpustenia start = SpustenieAplikacie(db, cesty, VerziaProgramu());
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
  if (v.historia) return VypisHistoriu(db);
  const Nastavenia& ulozene = *start.nastavenia;

  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = v.vstup.value_or(ulozene.PriecinokVstup);
  zadane.PriecinokVystup = v.vystup.value_or(ulozene.PriecinokVystup);
  zadane.Format = v.format.value_or(ulozene.Format);
  zadane.CisloUctu = v.ucet.value_or(ulozene.CisloUctu);
  zadane.Periodicita = v.periodicita.value_or(ulozene.Periodicita);
  if (const int kod = OverNastavenia(zadane)) return kod;

  NastaveniaBehu n;
  n.PriecinokVstup = zadane.PriecinokVstup;
  n.PriecinokVystup = zadane.PriecinokVystup;
  n.Format = FormatBehu(zadane.Format);
  n.CisloUctu = zadane.CisloUctu;
  n.KodBanky = Popis(n.Format).KodBanky;
  n.Periodicita = zadane.Periodicita;
  n.CisloVypisu = std::clamp(v.cislo.value_or(ulozene.CisloVypisu), 1, kNajvyssieCisloVypisu);
  n.Znova = v.znova;
  n.Skuska = v.skuska;
  n.UlozitCislo = !v.skuska;

  EvidenciaDatabazy evidencia(db);
  KonzolovyPozorovatel pozorovatel;
  const VysledokBehu vysledok = VykonajBeh(n, evidencia, pozorovatel);
  if (pozorovatel.ChybaVypisu()) return kKodZapisuZaznamu;
  if (vysledok.zastaveny) return kKodZastavenia;
  return vysledok.BezVynimiek() ? 0 : kKodVynimiek;
}
