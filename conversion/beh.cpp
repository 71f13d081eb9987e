#include "beh.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "subory.h"

namespace mirvano {

namespace {

// An accepted input file, as the run orders it.
struct KlucZoradenia {
  std::string datum;
  char znacka = '<';
  std::string nazov;
};

// A file that is not a statement of the chosen kind, and why.
struct OdmietnutySubor {
  std::string nazov;
  Kontrola kontrola;
};

// A statement file written under a temporary name, waiting to be put in place.
struct CakajuciVypis {
  fs::path docasny;
  std::string nazov;
  int cislo = 0;
};

int DalsieCislo(int cislo) { return std::min(cislo + 1, kNajvyssieCisloVypisu); }

void OdstranDocasne(const std::vector<CakajuciVypis>& vypisy, std::size_t od = 0) {
  for (std::size_t i = od; i < vypisy.size(); ++i) {
    std::error_code ignoruj;
    fs::remove(vypisy[i].docasny, ignoruj);
  }
}

class RamecKonverzie {
 public:
  RamecKonverzie(Konverzia& konverzia, const NastaveniaBehu& nastavenia, HostBehu& host,
                 VysledokBehu& vysledok)
      : konverzia_(konverzia),
        citac_(*konverzia.citac),
        zapisovac_(*konverzia.zapisovac),
        vstup_(CestaZUtf8(nastavenia.PriecinokVstup)),
        vystup_(CestaZUtf8(nastavenia.PriecinokVystup)),
        denne_(nastavenia.Periodicita == 1),
        host_(host),
        vysledok_(vysledok) {}

  void Spusti() {
    const std::vector<PolozkaZoznamu> zoznam = ZoznamPriecinka(vstup_, konverzia_.pripona);
    if (zoznam.empty()) {
      host_.PridajRiadok(std::string(konverzia_.spravaBezSuborov));
      return;
    }
    std::vector<KlucZoradenia> kluce = PrezriSubory(zoznam);
    Zorad(kluce);
    for (const KlucZoradenia& kluc : kluce) KonvertujSubor(kluc);
    OznamOdmietnute();
  }

 private:
  // Reads every listed file once and keeps those that pass the reader's test.
  std::vector<KlucZoradenia> PrezriSubory(const std::vector<PolozkaZoznamu>& zoznam) {
    std::vector<KlucZoradenia> kluce;
    for (const PolozkaZoznamu& polozka : zoznam) {
      if (polozka.druh == PolozkaZoznamu::Druh::Priecinok) {
        Preskoc(polozka.nazov, "je to priečinok, nie súbor");
        continue;
      }
      if (polozka.druh == PolozkaZoznamu::Druh::Iny) {
        Preskoc(polozka.nazov, "nie je to obyčajný súbor");
        continue;
      }
      try {
        std::string chyba;
        if (!NacitajSubor(polozka.cesta, obsah_, chyba)) {
          Preskoc(polozka.nazov, "nepodarilo sa ho prečítať (" + chyba + ")");
          continue;
        }
        Riadky riadky(std::move(obsah_));
        KlucSuboru kluc;
        Kontrola kontrola = citac_.Prezri(riadky, kluc);
        obsah_ = riadky.Vrat();
        if (!kontrola.platny) {
          odmietnute_.push_back({polozka.nazov, std::move(kontrola)});
          ++vysledok_.odmietnute;
          continue;
        }
        if (!kluc.chyba.empty()) {
          Preskoc(polozka.nazov, kluc.chyba);
          continue;
        }
        kluce.push_back({std::move(kluc.datum), kluc.znacka, polozka.nazov});
      } catch (const std::exception&) {
        Preskoc(polozka.nazov, "pri jeho čítaní nastala neočakávaná chyba");
      }
    }
    return kluce;
  }

  // By date, then marker ("<" before ">"), then name without regard to case.
  static void Zorad(std::vector<KlucZoradenia>& kluce) {
    std::stable_sort(kluce.begin(), kluce.end(),
                     [](const KlucZoradenia& a, const KlucZoradenia& b) {
                       if (a.datum != b.datum) return a.datum < b.datum;
                       if (a.znacka != b.znacka) return a.znacka < b.znacka;
                       return PorovnajNazvy(a.nazov, b.nazov) < 0;
                     });
  }

  void KonvertujSubor(const KlucZoradenia& kluc) {
    std::vector<CakajuciVypis> cakajuce;
    try {
      std::string chyba = PripravVypisy(kluc, cakajuce);
      if (!chyba.empty()) {
        OdstranDocasne(cakajuce);
        Preskoc(kluc.nazov, chyba);
        return;
      }
    } catch (const std::exception&) {
      OdstranDocasne(cakajuce);
      Preskoc(kluc.nazov, "pri jeho konverzii nastala neočakávaná chyba");
      return;
    }
    if (!ZverejniVypisy(kluc.nazov, cakajuce)) return;
    PresunVstupnySubor(kluc.nazov);
  }

  // Builds every statement of one file and writes each under a temporary
  // name. Answers the empty text, or why the file cannot be converted.
  std::string PripravVypisy(const KlucZoradenia& kluc, std::vector<CakajuciVypis>& cakajuce) {
    std::string chyba;
    if (!NacitajSubor(vstup_ / CestaZUtf8(kluc.nazov), obsah_, chyba))
      return "nepodarilo sa ho prečítať (" + chyba + ")";
    Riadky riadky(std::move(obsah_));
    struct Vratenie {  // the buffer goes back for the next file, whatever happens
      Riadky& riadky;
      std::string& obsah;
      ~Vratenie() { obsah = riadky.Vrat(); }
    } vratenie{riadky, obsah_};
    if (!citac_.Skontroluj(riadky).platny)
      return "od prezretia priečinka sa zmenil a už nie je platným výpisom";

    int cislo = host_.CisloVypisu();
    bool bezPoloziek = true;
    std::string predchadzajuciDen;
    std::string chybaZapisu;
    auto uzavri = [&] {
      const std::string& text = zapisovac_.Uzavri(cislo);
      std::string nazov = VolnyNazov(kluc.nazov, zapisovac_.DatumVypisu(), cakajuce);
      fs::path docasny = ZapisDocasnySubor(vystup_, text, chyba);
      if (docasny.empty())
        chybaZapisu = "výpis " + nazov + " sa nepodarilo zapísať (" + chyba + ")";
      else
        cakajuce.push_back({std::move(docasny), std::move(nazov), cislo});
      cislo = DalsieCislo(cislo);
      zapisovac_.Zacni();
      bezPoloziek = true;
    };

    zapisovac_.Zacni();
    std::string chybaCitania =
        citac_.Polozky(riadky, kluc.znacka, [&](std::string_view den, const PolozkaVypisu& p) {
          if (!chybaZapisu.empty()) return;
          if (denne_ && !bezPoloziek && den != predchadzajuciDen) uzavri();
          if (!chybaZapisu.empty()) return;
          predchadzajuciDen = den;
          zapisovac_.Pridaj(p);
          bezPoloziek = false;
        });
    if (!chybaCitania.empty()) return chybaCitania;
    if (chybaZapisu.empty() && !bezPoloziek) uzavri();
    if (!chybaZapisu.empty()) return chybaZapisu;
    if (cakajuce.empty()) return "neobsahuje žiadnu položku";
    return {};
  }

  // Puts the statements of one file in place, one by one: each is logged and
  // its number consumed as soon as it stands under its name.
  bool ZverejniVypisy(const std::string& vstupnyNazov, const std::vector<CakajuciVypis>& cakajuce) {
    for (std::size_t i = 0; i < cakajuce.size(); ++i) {
      const CakajuciVypis& vypis = cakajuce[i];
      std::string chyba;
      if (!NahradSubor(vypis.docasny, vystup_ / CestaZUtf8(vypis.nazov), chyba)) {
        OdstranDocasne(cakajuce, i);
        Preskoc(vstupnyNazov, "výpis " + vypis.nazov + " sa nepodarilo zapísať (" + chyba + ")");
        return false;
      }
      zapisane_.insert(MaleAscii(vypis.nazov));
      host_.PridajRiadok(std::string(kVygenerovanyVypis) + std::to_string(vypis.cislo) + ": " +
                         vypis.nazov);
      ++vysledok_.vypisy;
      host_.NastavCisloVypisu(DalsieCislo(host_.CisloVypisu()));
      host_.UlozCisloVypisu(host_.CisloVypisu());
    }
    return true;
  }

  void PresunVstupnySubor(const std::string& nazov) {
    std::string chyba;
    if (PresunSubor(vstup_ / CestaZUtf8(nazov), vystup_ / CestaZUtf8(nazov), chyba)) return;
    ++vysledok_.nepresunute;
    host_.PridajRiadok("Súbor " + nazov + " sa nepodarilo presunúť do výstupného priečinka (" +
                       chyba +
                       "). Zostáva vo vstupnom priečinku; pri ďalšom spustení by sa "
                       "skonvertoval znova.");
  }

  // The output name of a statement. A run never replaces a statement file that
  // it wrote itself: a second statement of the same file and date gets the
  // date followed by " 2" (then " 3", ...) inside the parentheses.
  std::string VolnyNazov(const std::string& vstupnyNazov, const std::string& datum,
                         const std::vector<CakajuciVypis>& cakajuce) const {
    auto obsadeny = [&](const std::string& nazov) {
      const std::string kluc = MaleAscii(nazov);
      if (zapisane_.count(kluc)) return true;
      return std::any_of(cakajuce.begin(), cakajuce.end(),
                         [&](const CakajuciVypis& c) { return MaleAscii(c.nazov) == kluc; });
    };
    std::string nazov = zapisovac_.VystupnyNazov(vstupnyNazov, datum);
    for (int poradie = 2; obsadeny(nazov); ++poradie)
      nazov = zapisovac_.VystupnyNazov(vstupnyNazov, datum + ' ' + std::to_string(poradie));
    return nazov;
  }

  void Preskoc(const std::string& nazov, const std::string& dovod) {
    ++vysledok_.preskocene;
    host_.PridajRiadok("Súbor " + nazov + " nebol spracovaný: " + dovod + ".");
  }

  void OznamOdmietnute() {
    if (odmietnute_.empty()) return;
    std::string riadok(kOdmietnuteSubory);
    for (std::size_t i = 0; i < odmietnute_.size(); ++i) {
      if (i > 0) riadok += ", ";
      riadok += odmietnute_[i].nazov;
    }
    host_.PridajRiadok(riadok);
    for (const OdmietnutySubor& subor : odmietnute_)
      host_.PridajRiadok("  " + subor.nazov + ": " + subor.kontrola.Popis());
  }

  Konverzia& konverzia_;
  const Citac& citac_;
  Zapisovac& zapisovac_;
  const fs::path vstup_;
  const fs::path vystup_;
  const bool denne_;
  HostBehu& host_;
  VysledokBehu& vysledok_;
  std::vector<OdmietnutySubor> odmietnute_;
  std::string obsah_;               // the file being read; its buffer serves every file in turn
  std::set<std::string> zapisane_;  // names written by this run, in lower case
};

}  // namespace

void Konvertuj(Konverzia& konverzia, const NastaveniaBehu& nastavenia, HostBehu& host,
               VysledokBehu& vysledok) {
  if (!konverzia.citac || !konverzia.zapisovac) {
    host.PridajRiadok("Zvolená konverzia nie je v tejto verzii programu k dispozícii.");
    return;
  }
  RamecKonverzie(konverzia, nastavenia, host, vysledok).Spusti();
}

VysledokBehu VykonajBeh(HostBehu& host) {
  VysledokBehu vysledok;
  host.NastavStav(std::string(kStavBehu));
  host.NastavKurzorCakania(true);
  host.PovolOkno(false);
  host.PridajRiadok(std::string(100, '-'));
  try {
    const NastaveniaBehu nastavenia = host.Nastavenia();
    Konverzia konverzia = VyberKonverziu(nastavenia);
    Konvertuj(konverzia, nastavenia, host, vysledok);
  } catch (const std::exception&) {
    ++vysledok.preskocene;
    host.PridajRiadok("Konverziu prerušila neočakávaná chyba.");
  }
  host.PridajRiadok(std::string(kCisloDalsiehoVypisu) + std::to_string(host.CisloVypisu()));
  host.NastavStav({});
  host.PovolOkno(true);
  host.NastavKurzorCakania(false);
  return vysledok;
}

}  // namespace mirvano
