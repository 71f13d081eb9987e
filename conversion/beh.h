// One conversion run: the steps that every conversion shares (listing the
// input folder, testing and ordering the files, cutting their items into
// numbered statements, writing them, moving the converted files, the run log
// and the next statement number), with the reader and writer of the chosen
// conversion plugged in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "citac.h"
#include "vypis.h"

namespace mirvano {

// The settings a run works on, as the settings editors hold them. Texts are
// UTF-8.
struct NastaveniaBehu {
  std::string PriecinokVstup;
  std::string PriecinokVystup;
  int Format = 0;         // 0, 1, or any other value for the third conversion
  std::string CisloUctu;  // own account number as entered
  std::string KodBanky;   // own bank code as the settings tab shows it
  int Periodicita = 0;    // 0 per input file, 1 per day
};

// What a run needs from the program that hosts it: the window, or the console
// runner. Every call is made from the run's own thread; a host with a window
// carries each one out on the window's thread and returns when it is done.
class HostBehu {
 public:
  virtual ~HostBehu() = default;
  virtual void NastavStav(const std::string& text) = 0;      // status bar, run panel
  virtual void NastavKurzorCakania(bool cakanie) = 0;        // hourglass or default
  virtual void PovolOkno(bool povolit) = 0;                  // start button and tabs
  virtual void PridajRiadok(const std::string& riadok) = 0;  // run log, UTF-8
  virtual NastaveniaBehu Nastavenia() = 0;
  virtual int CisloVypisu() = 0;                  // the next statement number
  virtual void NastavCisloVypisu(int cislo) = 0;  // kept within 1 to 999
  virtual void UlozCisloVypisu(int cislo) = 0;    // into the settings store
};

// What one conversion plugs into the run.
struct Konverzia {
  std::string_view pripona;           // ".txt" or ".csv"
  std::string_view spravaBezSuborov;  // the log line when the input folder holds no such file
  std::unique_ptr<Citac> citac;
  std::unique_ptr<Zapisovac> zapisovac;
};

// The three conversions, by the index of the conversion setting.
Konverzia KonverziaTatraTxt(const NastaveniaBehu& nastavenia);
Konverzia KonverziaTrustPay(const NastaveniaBehu& nastavenia);
Konverzia KonverziaTatraCsv(const NastaveniaBehu& nastavenia);
Konverzia VyberKonverziu(const NastaveniaBehu& nastavenia);

// How a run went, for a caller that has no eyes on the log.
struct VysledokBehu {
  int vypisy = 0;       // statement files written
  int odmietnute = 0;   // files that are not statements of the chosen kind
  int preskocene = 0;   // files that could not be read, ordered or written
  int nepresunute = 0;  // converted files that could not be moved
  bool BezVynimiek() const { return odmietnute == 0 && preskocene == 0 && nepresunute == 0; }
};

inline constexpr std::string_view kStavBehu = "Čakajte na dokončenie operácie... ";
inline constexpr std::string_view kOdmietnuteSubory =
    "Súbory, ktoré nie sú platnými bankovými výpismi: ";
inline constexpr std::string_view kCisloDalsiehoVypisu = "Číslo ďalšieho výpisu: ";
inline constexpr std::string_view kVygenerovanyVypis = "Vygenerovaný výpis č. ";
inline constexpr int kNajvyssieCisloVypisu = 999;

// The whole run, from locking the window to unlocking it.
VysledokBehu VykonajBeh(HostBehu& host);

// The conversion frame alone, for a given conversion.
void Konvertuj(Konverzia& konverzia, const NastaveniaBehu& nastavenia, HostBehu& host,
               VysledokBehu& vysledok);

}  // namespace mirvano
