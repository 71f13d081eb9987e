// One conversion run: the steps that every conversion shares (listing the
// input folder, testing and ordering the files, cutting their items into
// numbered statements, writing them, recording each export with its
// statements, moving the converted files, the run log and the next statement
// number), with the reader and writer of the chosen conversion plugged in.
//
// A run takes everything it works on when it starts and reports what happens
// as events; it never reaches into the program that hosts it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/citac.h"
#include "conversion/evidencia.h"
#include "conversion/konverzie.h"
#include "conversion/vypis.h"

namespace mirvano {

struct Mapovanie;

// Another profile that takes exports of a run's input folder.
struct ProfilPriecinka {
  std::string Nazov;   // as the profile list shows it, UTF-8
  std::string Format;  // the key of its conversion (konverzie.h)
  // Its own account as its settings give it, and the currency it takes
  // (empty: any). Of an export of its conversion, it takes the items of
  // that account and currency.
  std::string CisloUctu = {};
  std::string Mena = {};
};

// What a run works on. Texts are UTF-8.
struct NastaveniaBehu {
  std::string PriecinokVstup;
  std::string PriecinokVystup;
  // The key of the conversion (konverzie.h): a built-in one, a stored
  // mapping's ("mapping:N"), or "mapping" for a mapping file of its own.
  std::string Format = std::string(kKlucTatraTxt);
  // A conversion defined by a mapping file, in place of a built-in one
  // (`Format` is then a mapping's key); none for the built-in conversions.
  std::shared_ptr<const mirvano::Mapovanie> Mapovanie;
  // Own account as entered; the run takes it as CitajVlastnyUcet reads it.
  std::string CisloUctu;
  // The currency of the account: of every export, only the items in it.
  // Empty: items of any currency, one per export.
  std::string Mena = {};
  std::string KodBanky;  // own bank code as the settings tab shows it
  int Periodicita = 0;   // 0 per input file, 1 per day
  int CisloVypisu = 1;   // number of the run's first statement, 1 to 999
  // Stores the next statement number with each converted export; a one-off
  // numbering leaves the stored number alone.
  bool UlozitCislo = true;
  // Converts exports that the record holds as converted before, too.
  bool Znova = false;
  // A trial: the whole run and its log, but no file written, moved or
  // removed and nothing stored.
  bool Skuska = false;
  // The other profiles that take exports of the same input folder, with
  // their conversions: a file that one of their conversions accepts is
  // named as that profile's, never suggested for another conversion. Those
  // of the run's own conversion take the items of an export that are of
  // their accounts and currencies; the run takes the rest, and moves an
  // export once all of its items stand in recorded statements.
  std::vector<ProfilPriecinka> KonverzieInychProfilov;
};

// Hears what a run does. Every call comes from the run's own thread, in the
// order of the events.
class PozorovatelBehu {
 public:
  virtual ~PozorovatelBehu() = default;
  // One line of the run log, UTF-8.
  virtual void Riadok(const std::string& riadok) = 0;
  // A statement stands in the output folder; `dalsieCislo` is the number the
  // next one gets.
  virtual void VypisZapisany(int /*cislo*/, int /*dalsieCislo*/) {}
  // The run starts on export `poradie` (1-based) of `pocet`.
  virtual void Postup(int /*poradie*/, int /*pocet*/, const std::string& /*nazov*/) {}
  // A point of the run after which a stop must leave nothing that the next
  // run cannot complete: files written, put in place, the record stored, an
  // export moved. A test seam; the run does nothing here.
  virtual void Krok() {}
};

// The reader and writer of the conversion that the settings choose; none
// (no Citac, no Zapisovac) for a key that no conversion of this version has.
Konverzia VyberKonverziu(const NastaveniaBehu& nastavenia);

// How a run went, for a caller that has no eyes on the log.
struct VysledokBehu {
  int Vypisy = 0;          // statement files written
  int Odmietnute = 0;      // files that are not statements of the chosen kind
  int Preskocene = 0;      // files that could not be read, ordered or written
  int Nepresunute = 0;     // converted files that could not be moved
  int Zadrzane = 0;        // exports held back as converted before
  bool Zastaveny = false;  // the record could not be stored: the run stopped there
  // The numbering reached the highest number: the run stopped before an
  // export whose statements would need a number past it.
  bool Vycerpane = false;
  // A folder of the run is held by another run (another installation, or a
  // program folder of its own): nothing was done.
  bool Obsadeny = false;
  int DalsieCislo = 1;  // the number of the next statement after the run
  // Names of the listed files that passed the reader's test, and of those
  // that did not (the `Odmietnute`), in the order of the listing.
  std::vector<std::string> PrijateSubory, OdmietnuteSubory;
  bool BezVynimiek() const {
    return Odmietnute == 0 && Preskocene == 0 && Nepresunute == 0 && Zadrzane == 0 && !Zastaveny &&
           !Vycerpane;
  }
};

// The lock file that a run holds in its input and its output folder, so that
// no other run (of another installation too) works on them meanwhile.
inline constexpr std::string_view kZamokPriecinka = ".mirvano.lock";

inline constexpr std::string_view kStavBehu = "Čakajte na dokončenie operácie... ";
inline constexpr std::string_view kOdmietnuteSubory =
    "Súbory, ktoré nie sú platnými bankovými výpismi: ";
inline constexpr std::string_view kCisloDalsiehoVypisu = "Číslo ďalšieho výpisu: ";
inline constexpr std::string_view kVygenerovanyVypis = "Vygenerovaný výpis č. ";

// How many files of one kind the log names one by one (refused, not
// processed, held back as converted before): a folder of thousands of such
// files gets the first ones named and the rest counted in one line
// (NevypisaneSubory), so that one run cannot flood the log.
inline constexpr std::size_t kNajviacVymenovanych = 100;

// The whole run: the separator line, the conversion, the closing number line.
// Settings that SkontrolujNastavenia refuses (an account that the conversion
// cannot write among them) stop it before anything is done, with the lines
// of the run tab; the run works on the account as the check read it. Every
// export that it converts is stored in `evidencia` in one transaction
// with its statements and the next number before the export is moved. A run
// that is no trial holds the lock file kZamokPriecinka of its input and its
// output folder while it works; a folder that another run holds stops it
// before anything is done (`Obsadeny`, with a line naming the folder).
VysledokBehu VykonajBeh(const NastaveniaBehu& nastavenia, EvidenciaKonverzii& evidencia,
                        PozorovatelBehu& pozorovatel);

// The conversion frame alone, for a given conversion.
void Konvertuj(Konverzia& konverzia, const NastaveniaBehu& nastavenia,
               EvidenciaKonverzii& evidencia, PozorovatelBehu& pozorovatel, VysledokBehu& vysledok);

}  // namespace mirvano
