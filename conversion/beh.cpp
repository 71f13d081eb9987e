#include "conversion/beh.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include "common/subory.h"
#include "common/vedla.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"
#include "conversion/vlastny_ucet.h"
#include "conversion/zamer.h"

namespace mirvano {

namespace {

// An accepted input file, as the run orders it.
struct KlucZoradenia {
  std::string Datum;
  char Znacka = '<';
  std::string Nazov;
  // The own account that the file states for all its items, when it states
  // one; empty otherwise.
  std::string Ucet;
};

// A file that is not a statement of the chosen kind, and why.
struct OdmietnutySubor {
  std::string Nazov;
  mirvano::Kontrola Kontrola;
  const PopisKonverzie* Navrh = nullptr;  // another conversion that accepts it
  std::string Profil;                     // or another profile of the folder that takes it
};

// A folder's files that the run looks into to suggest another conversion,
// at most; a folder of many files costs no more than that.
constexpr int kNajviacNahliadnutych = 50;

// "257 MB": a size in whole megabytes, rounded up.
std::string Megabajty(std::uintmax_t bajty) {
  return std::to_string((bajty >> 20) + ((bajty & ((1u << 20) - 1)) != 0)) + " MB";
}

// Why a file larger than any export is not read, by the size that the file
// system gives; nothing for any other file.
std::optional<std::string> PrilisVelky(const fs::path& cesta) {
  std::error_code kod;
  const std::uintmax_t velkost = fs::file_size(cesta, kod);
  if (kod || velkost <= kNajvacsiExport) return std::nullopt;
  return "má " + Megabajty(velkost) + ", výpis môže mať najviac " + Megabajty(kNajvacsiExport);
}

// A statement of the export being converted: built whole in memory, then
// written under a temporary name, then put in place.
struct HotovyVypis {
  std::string Text;
  std::string Datum;
  int Cislo = 0;
  std::vector<PolozkaVEvidencii> Polozky;  // sorted, as the record keeps them
  Vypis Stav;                              // its items counted and totalled
  std::string Nazov;                       // the output name, once chosen
  std::string ObsadenyNazov;               // the name it would have had, when another file holds it
  bool UzStoji = false;     // a file of this name with exactly these bytes stands already
  bool Umiestneny = false;  // put in place by this run
  bool Oznameny = false;    // told in the log and counted in the run's totals
  fs::path Docasny;
};

// An intent (Zamer) that a stopped run left, and its file.
struct Preruseny {
  Zamer zamer;
  fs::path subor;
};

// What the building of an export's statements hears of its reader: the
// items go to `polozka`, the lines for the log into `poznamky`.
class PrijemcaBehu final : public PrijemcaExportu {
 public:
  PrijemcaBehu(std::vector<std::string>& poznamky, PrijemcaPoloziek polozka,
               std::function<void(const ZostatokExportu&)> zostatok)
      : poznamky_(poznamky), polozka_(std::move(polozka)), zostatok_(std::move(zostatok)) {}
  void Polozka(std::string_view den, const PolozkaVypisu& polozka) override {
    polozka_(den, polozka);
  }
  void Zostatok(const ZostatokExportu& zostatok) override { zostatok_(zostatok); }
  void Poznamka(std::string riadok) override { poznamky_.push_back(std::move(riadok)); }

 private:
  std::vector<std::string>& poznamky_;
  PrijemcaPoloziek polozka_;
  std::function<void(const ZostatokExportu&)> zostatok_;
};

// The balance of one currency of a run's part of an export, as the building
// of its statements follows it.
struct StavZostatku {
  std::optional<std::int64_t> Beziaci;  // after the items so far; once the file states one
  std::int64_t Sucet = 0;               // of the items so far
  std::int64_t PoPoslednej = 0;         // after the last item taken into a statement
  bool MaPolozky = false;
};

// The items of an export that another profile of the folder takes.
struct CastExportu {
  std::size_t Prijemca = 0;  // which of the run's takers
  std::vector<PolozkaVEvidencii> Polozky;
};

// Sorts items by day, then fingerprint. An export's items mostly come day
// by day, and then each day's are sorted by their fingerprints alone.
void ZoradPolozky(std::vector<PolozkaVEvidencii>& polozky) {
  using Iterator = std::vector<PolozkaVEvidencii>::iterator;
  std::vector<std::pair<Iterator, Iterator>> dni;
  for (Iterator od = polozky.begin(); od != polozky.end();) {
    const Iterator po = std::find_if(
        od, polozky.end(), [&](const PolozkaVEvidencii& p) { return p.Datum != od->Datum; });
    if (po != polozky.end() && po->Datum < od->Datum) {
      std::sort(polozky.begin(), polozky.end());
      return;
    }
    dni.emplace_back(od, po);
    od = po;
  }
  for (const auto& [od, po] : dni)
    std::sort(od, po, [](const PolozkaVEvidencii& a, const PolozkaVEvidencii& b) {
      return a.Odtlacok < b.Odtlacok;
    });
}

// An item's amount as it changes the balance: negative for a debit.
std::int64_t HodnotaPolozky(const PolozkaVypisu& p) {
  const std::int64_t suma = CitajSumu(p.Suma);
  const std::int64_t velkost = suma < 0 ? -suma : suma;
  return p.Debet ? -velkost : velkost;
}

// Why a file whose balance `z` is not the `podlaPoloziek` of its items is
// refused: both figures, and the difference.
std::string ZostatokNesedi(const ZostatokExportu& z, std::int64_t podlaPoloziek) {
  const std::string mena = " " + CitatelnyNazov(z.Mena);
  return "zostatok nesedí s položkami: " + (z.Kde.empty() ? std::string("export") : z.Kde) +
         " uvádza zostatok " + SumaSlovensky(z.Suma) + mena + ", položky pred ním dávajú " +
         SumaSlovensky(podlaPoloziek) + mena + " (rozdiel " +
         SumaSlovensky(SucetBezPretecenia(z.Suma, -podlaPoloziek)) + mena +
         "); výpis by nesúhlasil s bankou, preto sa nekonvertuje";
}

// How a bookkeeper sets profiles for an export of several currencies.
constexpr std::string_view kAkoMeny =
    "Pre každú menu nastavte profil s týmto vstupným priečinkom a touto konverziou a na záložke "
    "Nastavenie mu zadajte menu účtu (alebo mirvano-cli --save --profile NÁZOV --currency "
    "KÓD); každý profil potom skonvertuje položky svojej meny.";

// Thrown to stop the building of an export's statements that are not needed.
struct Zrusenie {};

// The number after `cislo`. Past the highest number there is none: a
// statement that would need one is never written.
int DalsieCislo(int cislo) { return cislo + 1; }

// The next number as it is stored and told: the highest stays where it is,
// and the record tells whether it has been given (the last statement it
// holds for the profile).
int UlozeneCislo(int cislo) { return std::min(cislo, kNajvyssieCisloVypisu); }

// Why an export was skipped whose reading or writing threw.
constexpr std::string_view kNeocakavanaChybaKonverzie =
    "pri jeho konverzii nastala neočakávaná chyba";

// The kinds of files whose rest NevypisaneSubory counts.
constexpr std::string_view kNieSuVypismi = "ktoré nie sú platnými bankovými výpismi";
constexpr std::string_view kNespracovane = "ktoré neboli spracované";
constexpr std::string_view kZadrzane = "ktoré sa znova nekonvertujú";

constexpr std::string_view kCisloVycerpane =
    "Číslo výpisu dosiahlo 999. Nastavte na záložke Nastavenie číslo ďalšieho výpisu "
    "(napríklad 1 na začiatku roka).";

// Totals of the statements of a run, by currency.
struct SuctyMeny {
  std::int64_t kredit = 0, debet = 0;
  int vypisy = 0;
};

// "do výpisu č. 17 (a.clr)", "do výpisov č. 17 a 18 (a.clr, b.clr)".
std::string DoVypisov(const std::vector<VypisVEvidencii>& vypisy) {
  constexpr std::size_t kNajviacNazvov = 10;
  std::vector<std::string> cisla;
  std::string nazvy;
  for (std::size_t i = 0; i < vypisy.size(); ++i) {
    cisla.push_back(std::to_string(vypisy[i].Cislo));
    if (i == kNajviacNazvov) {
      nazvy += ", …";
    } else if (i < kNajviacNazvov) {
      if (i > 0) nazvy += ", ";
      nazvy += CitatelnyNazov(vypisy[i].Nazov);
    }
  }
  return std::string(vypisy.size() == 1 ? "do výpisu č. " : "do výpisov č. ") + Vymenuj(cisla) +
         " (" + nazvy + ")";
}

// "vypis.csv" with the number 2 gives "vypis (2).csv".
std::string NazovSPoradim(const std::string& nazov, int poradie) {
  const std::size_t bodka = nazov.rfind('.');
  const std::string koncovka = bodka == std::string::npos || bodka == 0 ? "" : nazov.substr(bodka);
  return nazov.substr(0, nazov.size() - koncovka.size()) + " (" + std::to_string(poradie) + ")" +
         koncovka;
}

void OdstranDocasne(std::vector<HotovyVypis>& vypisy) {
  for (HotovyVypis& vypis : vypisy) {
    if (vypis.Docasny.empty()) continue;
    std::error_code ignoruj;
    fs::remove(vypis.Docasny, ignoruj);
    vypis.Docasny.clear();
  }
}

// The local time as the record keeps it: "2026-12-16 14:03:05".
std::string Teraz() {
  const std::time_t teraz = std::time(nullptr);
  char text[32] = {};
  if (const std::tm* cas = std::localtime(&teraz))
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", cas);
  return text;
}

// The record as a trial run sees it: the real one, read only, with what the
// trial would have stored kept in memory beside it.
class SkusobnaEvidencia final : public EvidenciaKonverzii {
 public:
  explicit SkusobnaEvidencia(EvidenciaKonverzii& skutocna) : skutocna_(skutocna) {}

  std::string Odtlacok(std::string_view bajty) const override { return skutocna_.Odtlacok(bajty); }
  std::int64_t OdtlacokPolozky(std::string_view kluc) const override {
    return skutocna_.OdtlacokPolozky(kluc);
  }
  Vysledok<std::vector<ExportVEvidencii>> PodlaOdtlacku(const std::string& odtlacok) override {
    Vysledok<std::vector<ExportVEvidencii>> zaznamy = skutocna_.PodlaOdtlacku(odtlacok);
    if (!zaznamy) return zaznamy;
    for (const ExportVEvidencii& e : exporty_)
      if (e.Odtlacok == odtlacok) zaznamy->insert(zaznamy->begin(), e);
    return zaznamy;
  }
  Vysledok<std::vector<ZaznamenanaPolozka>> Polozky(const std::vector<PolozkaVEvidencii>& kluce,
                                                    std::string_view format,
                                                    const std::string& cisloUctu) override {
    Vysledok<std::vector<ZaznamenanaPolozka>> vysledok =
        skutocna_.Polozky(kluce, format, cisloUctu);
    if (!vysledok) return vysledok;
    const bool zoradene = std::is_sorted(kluce.begin(), kluce.end());
    for (std::size_t e = 0; e < exporty_.size(); ++e) {
      if (RodinaKonverzie(exporty_[e].Format) != RodinaKonverzie(format) ||
          exporty_[e].CisloUctu != cisloUctu)
        continue;
      for (std::size_t v = 0; v < exporty_[e].Vypisy.size(); ++v) {
        const std::vector<PolozkaVEvidencii>& polozky = polozky_[e][v];
        // Both sorted, walked side by side; keys in no order are each
        // searched for.
        auto hladaj = [&, od = polozky.begin()](std::size_t i) mutable {
          if (!zoradene) od = std::lower_bound(polozky.begin(), polozky.end(), kluce[i]);
          while (od != polozky.end() && *od < kluce[i]) ++od;
          auto po = od;
          while (po != polozky.end() && *po == kluce[i]) ++po;
          if (od == po) return;
          (*vysledok)[i].Pocet += static_cast<int>(po - od);
          (*vysledok)[i].Vypisy.push_back(exporty_[e].Vypisy[v]);
        };
        for (std::size_t i = 0; i < kluce.size(); ++i) hladaj(i);
      }
    }
    return vysledok;
  }
  Vysledok<std::int64_t> Zapis(const ExportVEvidencii& vypis, int,
                               const std::vector<std::int64_t>&) override {
    exporty_.push_back(vypis);
    // The items apart and sorted, each looked up by a search; the
    // statements answer without them, as the record's do.
    std::vector<std::vector<PolozkaVEvidencii>>& polozky = polozky_.emplace_back();
    for (VypisVEvidencii& v : exporty_.back().Vypisy) {
      polozky.push_back(std::move(v.Polozky));
      v.Polozky.clear();
      std::sort(polozky.back().begin(), polozky.back().end());
    }
    exporty_.back().Id = -static_cast<std::int64_t>(exporty_.size());
    exporty_.back().Kedy = Teraz();
    return exporty_.back().Id;
  }
  Vysledok<void> OznacPresunute(const std::vector<std::int64_t>&) override { return {}; }
  Vysledok<int> PoslednyVypis() override {
    for (auto e = exporty_.rbegin(); e != exporty_.rend(); ++e)
      if (!e->Vypisy.empty()) return e->Vypisy.back().Cislo;
    return skutocna_.PoslednyVypis();
  }
  std::string Identita() const override { return skutocna_.Identita(); }

 private:
  EvidenciaKonverzii& skutocna_;
  std::vector<ExportVEvidencii> exporty_;
  // The items of each statement of exporty_, sorted.
  std::vector<std::vector<std::vector<PolozkaVEvidencii>>> polozky_;
};

class RamecKonverzie {
 public:
  RamecKonverzie(Konverzia& konverzia, const NastaveniaBehu& nastavenia,
                 EvidenciaKonverzii& evidencia, PozorovatelBehu& pozorovatel,
                 VysledokBehu& vysledok)
      : konverzia_(konverzia),
        nastavenia_(nastavenia),
        citac_(*konverzia.Citac),
        zapisovac_(*konverzia.Zapisovac),
        vstup_(CestaZUtf8(nastavenia.PriecinokVstup)),
        vystup_(CestaZUtf8(nastavenia.PriecinokVystup)),
        denne_(nastavenia.Periodicita == 1),
        evidencia_(evidencia),
        pozorovatel_(pozorovatel),
        vysledok_(vysledok),
        cislo_(vysledok.DalsieCislo) {
    // The run takes its own part first; the other profiles of its
    // conversion in the folder take theirs.
    prijemcovia_.push_back({{}, nastavenia.CisloUctu, nastavenia.Mena});
    for (const ProfilPriecinka& p : nastavenia.KonverzieInychProfilov)
      if (p.Format == nastavenia.Format) {
        const Vysledok<VlastnyUcet> ucet = CitajVlastnyUcet(p.CisloUctu);
        prijemcovia_.push_back({p.Nazov, ucet ? ucet->Text() : p.CisloUctu, p.Mena});
      }
  }

  void Spusti() {
    if (skuska_) {
      Riadok("Skúšobný beh: výpisy sa nezapíšu, súbory sa nepresunú a nič sa neuloží.");
    } else {
      if (const int odstranene = OdstranDocasneSubory(vystup_); odstranene > 0)
        Riadok("Z výstupného priečinka sa odstránili dočasné súbory prerušeného behu (" +
               std::to_string(odstranene) + ").");
      PrevezmiPrerusene();
      if (vysledok_.Zastaveny) return;
    }
    KonvertujPriecinok();
    if (!skuska_) OdlozNeprevzate();
  }

  void KonvertujPriecinok() {
    const std::vector<PolozkaZoznamu> zoznam = ZoznamPriecinka(vstup_, konverzia_.Pripona);
    if (zoznam.empty()) {
      Riadok(std::string(konverzia_.SpravaBezSuborov));
      NavrhniPrePriecinok();
      return;
    }
    std::vector<KlucZoradenia> kluce = PrezriSubory(zoznam);
    Zorad(kluce);
    if (!kluce.empty()) SkontrolujNajvyssie();
    for (std::size_t i = 0; i < kluce.size() && !vysledok_.Zastaveny && !vysledok_.Vycerpane; ++i) {
      pozorovatel_.Postup(static_cast<int>(i + 1), static_cast<int>(kluce.size()), kluce[i].Nazov);
      KonvertujSubor(kluce[i], i + 1 < kluce.size() ? &kluce[i + 1] : nullptr);
    }
    dalsia_.reset();
    if (!presunute_.empty() && evidencia_.OznacPresunute(presunute_)) {
      presunute_.clear();
      pozorovatel_.Krok();
    }
    if (preskocene_ > kNajviacVymenovanych)
      Riadok(NevypisaneSubory(kNespracovane, preskocene_ - kNajviacVymenovanych));
    if (zadrzane_ > kNajviacVymenovanych)
      Riadok(NevypisaneSubory(kZadrzane, zadrzane_ - kNajviacVymenovanych));
    OznamSucet();
    OznamOdmietnute();
    if (vysledok_.Zadrzane > 0)
      Riadok(
          "Súbory, ktoré už boli skonvertované, sa skonvertujú znova, len ak to výslovne "
          "zvolíte (v okne „Skonvertovať aj súbory, ktoré už boli skonvertované“, "
          "v mirvano-cli voľba --again).");
    if (skuska_)
      Riadok(
          "Skúšobný beh sa skončil: žiadny súbor sa nezapísal ani nepresunul a nič sa "
          "neuložilo.");
  }

  // One line for the whole run: statements, items, and per currency the
  // credits and debits.
  void OznamSucet() {
    if (vratene_ > 0)
      Riadok("Výpisy, ktoré sa z výstupného priečinka znova odstránili (" +
             std::to_string(vratene_) + "), sa do súčtu nezapočítali.");
    if (pocetVypisov_ == 0) return;
    std::string riadok = "Spolu " + Pocet(pocetVypisov_, "výpis", "výpisy", "výpisov") + ", " +
                         Pocet(pocetPoloziek_, "položka", "položky", "položiek");
    for (const auto& [mena, sucty] : sucty_)
      riadok += "; " + mena + ": príjmy " + SumaSlovensky(sucty.kredit) + ", výdavky " +
                SumaSlovensky(sucty.debet);
    Riadok(riadok + ".");
  }

 private:
  // Every line is shown as a file name is: the bytes of an export that a
  // line quotes (a reason, a currency) reach no terminal and no log raw.
  void Riadok(const std::string& riadok) { pozorovatel_.Riadok(CitatelnyNazov(riadok)); }

  // The intents (Zamer) that a stopped run of this record left in the
  // output folder: statement files that it put in place and no transaction
  // recorded. Those of an export that no longer gives the same bytes (or is
  // gone) are set aside at once; those of an unchanged export wait for its
  // conversion, which takes over what it writes again byte for byte, and are
  // set aside when it does not. An intent of an export the record holds is
  // only removed; one of another record is left alone.
  void PrevezmiPrerusene() {
    // Listed first: what follows renames and removes files of the folder.
    std::vector<fs::path> subory;
    std::error_code kod;
    for (fs::directory_iterator it(vystup_, kod), koniec; !kod && it != koniec; it.increment(kod))
      if (JeNazovZameru(NazovUtf8(it->path()))) subory.push_back(it->path());
    std::sort(subory.begin(), subory.end());
    for (const fs::path& subor : subory) {
      std::string text;
      Vysledok<Zamer> zamer = Chyba{};
      if (NacitajSubor(subor, text)) zamer = CitajZamer(text);
      // Cut short while it was written: nothing was put in place after it.
      if (!zamer) {
        OdstranZamer(subor);
        continue;
      }
      if (zamer->Evidencia != evidencia_.Identita()) continue;
      Preruseny p{std::move(*zamer), subor};
      const Vysledok<bool> zaznamenany = Zaznamenany(p.zamer);
      if (!zaznamenany) {
        Zastav("Záznam o konverziách sa nepodarilo prečítať (" + zaznamenany.dovod() + ").");
        return;
      }
      const fs::path exportCesta = CestaZUtf8(p.zamer.PriecinokVstup) / CestaZUtf8(p.zamer.Nazov);
      if (*zaznamenany || Stojace(p.zamer).empty())
        OdstranZamer(p.subor);
      else if (!MaOdtlacok(exportCesta, p.zamer.Odtlacok))
        OdlozAZrus(p, "súbor " + CitatelnyNazov(p.zamer.Nazov) + " sa odvtedy zmenil alebo zmizol");
      else
        prerusene_.push_back(std::move(p));
    }
  }

  // True when the record holds the export of an intent with the statements
  // it names.
  Vysledok<bool> Zaznamenany(const Zamer& zamer) {
    const Vysledok<std::vector<ExportVEvidencii>> zaznamy =
        evidencia_.PodlaOdtlacku(zamer.Odtlacok);
    if (!zaznamy) return zaznamy.chyba();
    std::set<std::string> nazvy;
    for (const VypisVEvidencii& v : zamer.Vypisy) nazvy.insert(v.Nazov);
    for (const ExportVEvidencii& e : *zaznamy) {
      std::set<std::string> zaznamenane;
      for (const VypisVEvidencii& v : e.Vypisy) zaznamenane.insert(v.Nazov);
      if (zaznamenane == nazvy) return true;
    }
    return false;
  }

  void OdstranZamer(const fs::path& subor) {
    std::error_code ignoruj;
    fs::remove(subor, ignoruj);
  }

  // The statements of an intent that stand in the output folder with the
  // bytes it named.
  std::vector<VypisVEvidencii> Stojace(const Zamer& zamer) const {
    std::vector<VypisVEvidencii> stoja;
    for (const VypisVEvidencii& v : zamer.Vypisy)
      if (MaOdtlacok(vystup_ / CestaZUtf8(v.Nazov), v.Odtlacok)) stoja.push_back(v);
    return stoja;
  }

  // Sets the standing statements of an intent aside, `preco` said, and
  // removes the intent once none of them stands any more.
  void OdlozAZrus(const Preruseny& p, const std::string& preco) {
    bool vsetky = true;
    for (const VypisVEvidencii& v : Stojace(p.zamer)) vsetky = Odloz(v, preco) && vsetky;
    if (vsetky) OdstranZamer(p.subor);
  }

  // Renames a statement file of a stopped run that no transaction recorded
  // to a name that the accounting system does not import.
  bool Odloz(const VypisVEvidencii& vypis, const std::string& preco) {
    const fs::path cesta = vystup_ / CestaZUtf8(vypis.Nazov);
    std::error_code kod;
    for (int poradie = 1; poradie < 100; ++poradie) {
      const std::string novy =
          vypis.Nazov + ".prerusene" + (poradie == 1 ? "" : std::to_string(poradie));
      if (PlatformaPremenujBezNahradenia(cesta, vystup_ / CestaZUtf8(novy), kod)) {
        std::error_code ignoruj;
        PlatformaSynchronizujPriecinok(vystup_, ignoruj);
        pozorovatel_.Krok();
        Riadok("Výpis č. " + std::to_string(vypis.Cislo) + " (" + CitatelnyNazov(vypis.Nazov) +
               ") zapísal prerušený beh, ktorý ho už nezaznamenal, a " + preco +
               "; výpis sa odložil ako " + CitatelnyNazov(novy) +
               ", aby sa nenaimportoval a jeho číslo nebolo dvakrát.");
        return true;
      }
      if (kod != std::errc::file_exists) break;
    }
    ++vysledok_.Preskocene;
    Riadok("Výpis č. " + std::to_string(vypis.Cislo) + " (" + CitatelnyNazov(vypis.Nazov) +
           ") zapísal prerušený beh, ktorý ho už nezaznamenal, ale nepodarilo sa ho odložiť (" +
           PopisChyby(kod) + "). Neimportujte ho.");
    return false;
  }

  // A file at `nazov` that a stopped run wrote and that is to be taken by a
  // statement with other bytes: set aside. True when the name is free now.
  bool UvolniPreruseny(const std::string& nazov) {
    for (const Preruseny& p : prerusene_)
      for (const VypisVEvidencii& v : p.zamer.Vypisy)
        if (MaleAscii(v.Nazov) == MaleAscii(nazov) &&
            MaOdtlacok(vystup_ / CestaZUtf8(v.Nazov), v.Odtlacok))
          return Odloz(v, "teraz ho nahrádza nový výpis");
    return false;
  }

  // The intents left for the export of fingerprint `odtlacok`, now that it
  // stands again as `vypisy`: what it did not write again is set aside, and
  // their files are answered, to be removed once it is recorded.
  std::vector<fs::path> PrevzateZamery(const std::string& odtlacok,
                                       const std::vector<HotovyVypis>& vypisy) {
    std::set<std::string> nazvy;
    for (const HotovyVypis& v : vypisy) nazvy.insert(MaleAscii(v.Nazov));
    std::vector<fs::path> subory;
    for (auto p = prerusene_.begin(); p != prerusene_.end();) {
      if (p->zamer.Odtlacok != odtlacok) {
        ++p;
        continue;
      }
      for (const VypisVEvidencii& v : Stojace(p->zamer))
        if (!nazvy.count(MaleAscii(v.Nazov))) Odloz(v, "súbor sa teraz skonvertoval inak");
      subory.push_back(p->subor);
      p = prerusene_.erase(p);
    }
    return subory;
  }

  // At the end of a run: the files of stopped runs that no conversion took
  // over are set aside.
  void OdlozNeprevzate() {
    for (const Preruseny& p : prerusene_)
      OdlozAZrus(p, "súbor " + CitatelnyNazov(p.zamer.Nazov) + " sa v tomto behu neskonvertoval");
    prerusene_.clear();
  }

  // The highest number is stored as the next one both before and after it
  // is given: the last statement that the record holds for this profile
  // tells which.
  void SkontrolujNajvyssie() {
    if (cislo_ != kNajvyssieCisloVypisu) return;
    const Vysledok<int> posledny = evidencia_.PoslednyVypis();
    if (!posledny)
      Zastav("Záznam o konverziách sa nepodarilo prečítať (" + posledny.dovod() + ").");
    else if (*posledny == kNajvyssieCisloVypisu)
      cislo_ = DalsieCislo(cislo_);
  }

  // An export whose statements would need numbers past the highest stays
  // whole in the input folder, and the run stops there.
  void Vycerpane() {
    vysledok_.Vycerpane = true;
    Riadok(std::string(kCisloVycerpane));
  }

  // What the scan found of one listed file.
  struct Nahlad {
    std::string Preskocit;  // why it is not processed; empty: its reader looked into it
    Prehliadka Pohlad;
    OdmietnutySubor Ina;  // another conversion or profile, for a file that fails the test
  };

  // Reads one listed file into `subor` and looks into it. Touches nothing
  // of the run's state: the scan looks into several files at once.
  Nahlad Nahliadni(const PolozkaZoznamu& polozka, BajtySuboru& subor) const {
    Nahlad n;
    if (polozka.Typ == PolozkaZoznamu::Druh::Priecinok) {
      n.Preskocit = "je to priečinok, nie súbor";
    } else if (polozka.Typ == PolozkaZoznamu::Druh::Iny) {
      n.Preskocit = "nie je to obyčajný súbor";
    } else if (std::optional<std::string> velky = PrilisVelky(polozka.Cesta)) {
      n.Preskocit = std::move(*velky);
    } else {
      try {
        if (const Vysledok<void> v = subor.Otvor(polozka.Cesta, kNajvacsiExport); !v) {
          n.Preskocit = "nepodarilo sa ho prečítať (" + v.dovod() + ")";
          return n;
        }
        const Riadky riadky(Riadky::kPohlad, subor.Bajty());
        n.Pohlad = citac_.Prezri(riadky);
        n.Ina.Nazov = polozka.Nazov;
        if (!n.Pohlad.Test.JePlatny) InaKonverzia(riadky, n.Ina);
      } catch (const std::exception&) {
        n.Preskocit = "pri jeho čítaní nastala neočakávaná chyba";
      }
    }
    return n;
  }

  // Looks into every listed file: the calling thread and a few beside it
  // each take the next file of the listing, each into a buffer of its own.
  std::vector<Nahlad> NahliadniVsetky(const std::vector<PolozkaZoznamu>& zoznam) {
    std::vector<Nahlad> nahlady(zoznam.size());
    std::atomic<std::size_t> dalsi{0};
    auto prezeraj = [&](BajtySuboru& subor) {
      for (std::size_t i; (i = dalsi.fetch_add(1)) < zoznam.size();)
        nahlady[i] = Nahliadni(zoznam[i], subor);
    };
    // Each holds a buffer as large as an export: two keep the scan within
    // the memory that the conversion after it takes; one where a reading
    // holds the whole file again.
    const std::size_t najviac = citac_.CitaCelySubor() ? 1 : 2;
    const std::size_t vlakien = std::min(
        {najviac, std::size_t{std::max(1u, std::thread::hardware_concurrency())}, zoznam.size()});
    std::vector<BajtySuboru> buffre(vlakien > 0 ? vlakien - 1 : 0);
    std::vector<std::unique_ptr<PracaVedla>> vedla;
    for (BajtySuboru& b : buffre)
      vedla.push_back(std::make_unique<PracaVedla>([&prezeraj, &b] { prezeraj(b); }));
    prezeraj(citane_);
    for (const std::unique_ptr<PracaVedla>& v : vedla) v->Pockaj();
    return nahlady;
  }

  // Reads every listed file once and keeps those that pass the reader's test.
  std::vector<KlucZoradenia> PrezriSubory(const std::vector<PolozkaZoznamu>& zoznam) {
    std::vector<KlucZoradenia> kluce;
    std::vector<Nahlad> nahlady = NahliadniVsetky(zoznam);
    for (std::size_t i = 0; i < zoznam.size(); ++i) {
      const PolozkaZoznamu& polozka = zoznam[i];
      Nahlad& n = nahlady[i];
      if (!n.Preskocit.empty()) {
        Preskoc(polozka.Nazov, n.Preskocit);
        continue;
      }
      Prehliadka& prehliadka = n.Pohlad;
      if (!prehliadka.Test.JePlatny) {
        n.Ina.Kontrola = std::move(prehliadka.Test);
        odmietnute_.push_back(std::move(n.Ina));
        vysledok_.OdmietnuteSubory.push_back(polozka.Nazov);
        ++vysledok_.Odmietnute;
        continue;
      }
      if (!prehliadka.VlastneUcty.empty() && !MaVlastnyUcet(prehliadka.VlastneUcty)) {
        // Another account's export: its own profile takes it.
        odmietnute_.push_back(
            {polozka.Nazov,
             Kontrola::Neplatny(
                 0,
                 (prehliadka.VlastneUcty.size() == 1 ? "je to výpis účtu " : "je to výpis účtov ") +
                     ZoznamUctov(prehliadka.VlastneUcty) + ", tento profil konvertuje účet " +
                     CitatelnyNazov(nastavenia_.CisloUctu)),
             nullptr,
             {}});
        vysledok_.OdmietnuteSubory.push_back(polozka.Nazov);
        ++vysledok_.Odmietnute;
        continue;
      }
      vysledok_.PrijateSubory.push_back(polozka.Nazov);
      if (!prehliadka.Kluc) {
        Preskoc(polozka.Nazov, prehliadka.Kluc.dovod());
        continue;
      }
      kluce.push_back(
          {std::move(prehliadka.Kluc->Datum), prehliadka.Kluc->Znacka, polozka.Nazov,
           prehliadka.VlastneUcty.size() == 1 ? prehliadka.VlastneUcty.front() : std::string()});
    }
    return kluce;
  }

  // A profile that takes a part of the exports of the run's folder: the run
  // itself (the first), or another profile of its conversion.
  struct Prijemca {
    std::string Nazov;      // empty for the run itself
    std::string CisloUctu;  // as the record keeps it
    std::string Mena;       // empty: any
  };

  // Which taker (an index of prijemcovia_) takes the items of own account
  // `ucet` (as the export writes it; empty: the file states none, so it is
  // every taker's) in currency `mena`: one that takes that currency before
  // one that takes any, the run before the others; -1 when none does.
  int PrijemcaPolozky(const std::string& ucet, const std::string& mena) const {
    for (const bool lenMena : {true, false})
      for (std::size_t i = 0; i < prijemcovia_.size(); ++i) {
        const Prijemca& p = prijemcovia_[i];
        if (lenMena ? p.Mena != mena : !p.Mena.empty()) continue;
        if (ucet.empty() || TenIstyUcet(ucet, p.CisloUctu)) return static_cast<int>(i);
      }
    return -1;
  }

  // Why a file is refused whose items of these own accounts and currencies
  // (with their counts) no profile of the folder takes.
  std::string BezPrijemcu(const std::map<std::pair<std::string, std::string>, int>& bez) const {
    std::string casti;
    for (const auto& [kde, pocet] : bez) {
      // Named, not bound: clang before 16 captures no structured binding.
      const std::string& ucet = kde.first;
      const std::string& mena = kde.second;
      const bool znamyUcet =
          ucet.empty() || std::any_of(prijemcovia_.begin(), prijemcovia_.end(), [&](const auto& p) {
            return TenIstyUcet(ucet, p.CisloUctu);
          });
      casti += (casti.empty() ? "" : ", ") +
               (znamyUcet ? std::string() : "účtu " + CitatelnyNazov(ucet) + " ") + "v mene " +
               CitatelnyNazov(mena.empty() ? "bez meny" : mena) + " (" +
               Pocet(pocet, "položka", "položky", "položiek") + ")";
    }
    return "obsahuje položky, ktoré neberie žiadny profil tohto vstupného priečinka s touto "
           "konverziou: " +
           casti +
           "; výpis nesmie vynechať žiadnu položku, preto sa nekonvertuje. Pre každý účet a menu "
           "nastavte profil s týmto vstupným priečinkom, touto konverziou a jeho číslom účtu a na "
           "záložke Nastavenie mu zadajte menu účtu (alebo mirvano-cli --save --profile NÁZOV "
           "--account ČÍSLO --currency KÓD)";
  }

  // True when one of the own accounts that a file states is the run's.
  bool MaVlastnyUcet(const std::vector<std::string>& ucty) const {
    return std::any_of(ucty.begin(), ucty.end(),
                       [&](const std::string& u) { return TenIstyUcet(u, nastavenia_.CisloUctu); });
  }

  // "SK31…, 2000145399/2010": accounts as an export writes them.
  static std::string ZoznamUctov(const std::vector<std::string>& ucty) {
    std::string zoznam;
    for (const std::string& u : ucty) zoznam += (zoznam.empty() ? "" : ", ") + CitatelnyNazov(u);
    return zoznam;
  }

  // The other profile of the same folder that makes conversion `format`;
  // nullptr when none does.
  const ProfilPriecinka* InyProfil(std::string_view format) const {
    for (const ProfilPriecinka& p : nastavenia_.KonverzieInychProfilov)
      if (p.Format == format) return &p;
    return nullptr;
  }

  // Another conversion that accepts a refused file of these lines and lists
  // files of its name's extension, into `subor`: another profile of the
  // folder that makes it, or else the conversion to suggest.
  void InaKonverzia(const Riadky& riadky, OdmietnutySubor& subor) const {
    try {
      for (const std::string_view format : KonverziePreObsah(riadky)) {
        const PopisKonverzie& k = *NajdiKonverziu(format);
        if (format == nastavenia_.Format || !MaPriponu(subor.Nazov, k.Pripona)) continue;
        if (const ProfilPriecinka* p = InyProfil(format))
          subor.Profil = p->Nazov;
        else
          subor.Navrh = &k;
        return;
      }
    } catch (const std::exception&) {
      // A reader that cannot look into the file suggests nothing.
    }
  }

  // The input folder holds none of the run's files: one line for each other
  // conversion that would take some of its files, naming the profile of the
  // folder that makes it.
  void NavrhniPrePriecinok() {
    for (const PopisKonverzie& k : kKonverzie)
      if (k.Kluc != nastavenia_.Format && MaleAscii(k.Pripona) != MaleAscii(konverzia_.Pripona) &&
          PrijmeNiektory(k)) {
        const ProfilPriecinka* p = InyProfil(k.Kluc);
        Riadok(p ? ProfilPriecinkaRiadok(p->Nazov) : NavrhKonverziePriecinka(k.Nazov));
      }
  }

  // True when conversion `k` accepts one of the first files of its extension
  // in the input folder.
  bool PrijmeNiektory(const PopisKonverzie& k) const {
    const std::unique_ptr<Citac> citac = k.NovyCitac();
    int nahliadnute = 0;
    for (const PolozkaZoznamu& polozka : ZoznamPriecinka(vstup_, k.Pripona)) {
      if (polozka.Typ != PolozkaZoznamu::Druh::Subor) continue;
      if (++nahliadnute > kNajviacNahliadnutych) break;
      BajtySuboru subor;
      if (!subor.Otvor(polozka.Cesta, kNajvacsiExport)) continue;
      const Riadky riadky(Riadky::kPohlad, subor.Bajty());
      try {
        if (citac->Prezri(riadky).Test.JePlatny) return true;
      } catch (const std::exception&) {
        // A file that its reader cannot look into suggests nothing.
      }
    }
    return false;
  }

  // By date, then marker ("<" before ">"), then name without regard to case.
  static void Zorad(std::vector<KlucZoradenia>& kluce) {
    std::stable_sort(kluce.begin(), kluce.end(),
                     [](const KlucZoradenia& a, const KlucZoradenia& b) {
                       if (a.Datum != b.Datum) return a.Datum < b.Datum;
                       if (a.Znacka != b.Znacka) return a.Znacka < b.Znacka;
                       return PorovnajNazvy(a.Nazov, b.Nazov) < 0;
                     });
  }

  // The building of one export's statements from its bytes in citane_, on a
  // thread of its own, numbered from `Cislo`.
  struct Stavba {
    const KlucZoradenia* Kluc = nullptr;
    int Cislo = 0;
    IdentitaSuboru Identita;  // of the export as it was read
    std::vector<HotovyVypis> Vypisy;
    std::vector<std::string> Poznamky;  // the reader's lines about the export
    std::vector<CastExportu> Ine;       // its items that other profiles take
    // What PripravVypisy answered; a failure too when it threw, which stays
    // on the building's thread.
    Vysledok<void> Odpoved = Chyba{};
    bool Zrusena = false;  // stopped unfinished
    std::atomic<bool> Zrus{false};
    std::string Odtlacok;  // of the export's bytes, once Odtlacovanie is done
    // Declared last: waited for first.
    std::optional<PracaVedla> Odtlacovanie;  // the fingerprint, beside the building
    std::optional<PracaVedla> Praca;

    // A building that is not needed any more stops.
    ~Stavba() { Zrus = true; }
  };

  // Starts building the statements of `kluc`, whose bytes citane_ holds.
  std::unique_ptr<Stavba> ZacniStavbu(const KlucZoradenia& kluc, int cislo) {
    auto stavba = std::make_unique<Stavba>();
    stavba->Kluc = &kluc;
    stavba->Cislo = cislo;
    stavba->Identita = citane_.Identita();
    Stavba* s = stavba.get();
    s->Odtlacovanie.emplace(
        [this, s, bajty = citane_.Bajty()] { s->Odtlacok = evidencia_.Odtlacok(bajty); });
    s->Praca.emplace([this, s, bajty = citane_.Bajty()] {
      try {
        s->Odpoved =
            PripravVypisy(*s->Kluc, bajty, s->Cislo, s->Vypisy, s->Poznamky, s->Ine, &s->Zrus);
      } catch (const Zrusenie&) {
        s->Zrusena = true;
      } catch (...) {
        s->Odpoved = Chyba{std::string(kNeocakavanaChybaKonverzie)};
      }
    });
    return stavba;
  }

  // Starts building the next export's statements while this one's are
  // written and recorded, numbered as if all of them take their numbers. A
  // file that cannot be read now is read again, and its failure told, in its
  // turn.
  void ZacniDalsiuStavbu(const KlucZoradenia& kluc, int cislo) {
    try {
      if (citane_.Otvor(vstup_ / CestaZUtf8(kluc.Nazov), kNajvacsiExport))
        dalsia_ = ZacniStavbu(kluc, cislo);
    } catch (const std::exception&) {
      dalsia_.reset();
    }
  }

  // One export, from its look-up in the record to its move. `dalsi` is the
  // export after it, if any.
  void KonvertujSubor(const KlucZoradenia& kluc, const KlucZoradenia* dalsi) {
    // Built ahead for another number, when the export before took fewer:
    // built again.
    std::unique_ptr<Stavba> stavba = std::move(dalsia_);
    if (stavba && (stavba->Kluc != &kluc || stavba->Cislo != cislo_)) stavba.reset();
    std::string odtlacok;
    Vysledok<std::vector<ExportVEvidencii>> zaznamy = Chyba{};
    try {
      if (!stavba) {
        if (const Vysledok<void> v =
                citane_.Otvor(vstup_ / CestaZUtf8(kluc.Nazov), kNajvacsiExport);
            !v)
          return Preskoc(kluc.Nazov, "nepodarilo sa ho prečítať (" + v.dovod() + ")");
        stavba = ZacniStavbu(kluc, cislo_);
      }
      zaznamy = Vyhladaj(*stavba, odtlacok);
      if (!zaznamy) {
        Zastav("Záznam o konverziách sa nepodarilo prečítať (" + zaznamy.dovod() + ").");
        return;
      }
      if (!PosudZaznam(kluc, *stavba, odtlacok, *zaznamy)) return;
      if (stavba->Zrusena) {
        stavba->Vypisy.clear();
        stavba->Odpoved = PripravVypisy(kluc, citane_.Bajty(), cislo_, stavba->Vypisy,
                                        stavba->Poznamky, stavba->Ine);
      }
      const bool konvertovat =
          stavba->Odpoved && (nastavenia_.Znova || PosudPolozky(kluc, *stavba));
      citane_.Zatvor();
      if (!stavba->Odpoved) return Preskoc(kluc.Nazov, stavba->Odpoved.dovod());
      if (!konvertovat) return;
    } catch (const std::exception&) {
      return Preskoc(kluc.Nazov, std::string(kNeocakavanaChybaKonverzie));
    }
    std::vector<HotovyVypis>& vypisy = stavba->Vypisy;
    // Other profiles take every item of it: nothing of this run's to write.
    if (vypisy.empty()) return PresunCeleho(kluc, *stavba, odtlacok, *zaznamy, std::nullopt);
    if (vypisy.back().Cislo > kNajvyssieCisloVypisu) return Vycerpane();
    // Its bytes are done with: the next export's statements are built while
    // these are written and recorded.
    if (dalsi) ZacniDalsiuStavbu(*dalsi, DalsieCislo(vypisy.back().Cislo));
    // The fingerprints of the statements, computed while they are written.
    std::vector<std::string> odtlacky(vypisy.size());
    PracaVedla odtlackyVypisov([&] {
      for (std::size_t i = 0; i < vypisy.size(); ++i)
        odtlacky[i] = evidencia_.Odtlacok(vypisy[i].Text);
    });
    // The intent to put them in place is written with them, and made
    // durable together with them before the first is put there.
    auto zamer = [&] {
      odtlackyVypisov.Pockaj();
      return ZapisZamer(kluc.Nazov, odtlacok, vypisy, odtlacky);
    };
    if (!ZapisVypisy(kluc.Nazov, vypisy, zamer)) return;
    for (const std::string& poznamka : stavba->Poznamky) Riadok("  " + poznamka);
    odtlackyVypisov.Pockaj();
    // Written and fingerprinted: the texts make room for the next export's.
    for (HotovyVypis& vypis : vypisy) std::string().swap(vypis.Text);
    std::vector<fs::path> zamery = PrevzateZamery(odtlacok, vypisy);
    const std::optional<std::int64_t> id = Zaznamenaj(kluc.Nazov, odtlacok, vypisy, odtlacky);
    if (!id) return;
    // Recorded: the intents have done their work.
    zamery.push_back(std::exchange(zamer_, fs::path()));
    for (const fs::path& z : zamery) OdstranZamer(z);
    PresunCeleho(kluc, *stavba, odtlacok, *zaznamy, *id);
  }

  // The export whose part this run has recorded (as export `id`; none when
  // the run took no item of it) moves once every item of it stands in
  // recorded statements, and every record of it counts as moved; until the
  // other profiles of its folder have converted their parts it waits in the
  // input folder, with a line that names them.
  void PresunCeleho(const KlucZoradenia& kluc, const Stavba& stavba, const std::string& odtlacok,
                    const std::vector<ExportVEvidencii>& zaznamy, std::optional<std::int64_t> id) {
    const Vysledok<std::vector<std::size_t>> chybajuce = ChybajuceCasti(stavba.Ine);
    if (!chybajuce) {
      Zastav("Záznam o konverziách sa nepodarilo prečítať (" + chybajuce.dovod() + ").");
      return;
    }
    if (!chybajuce->empty()) return Riadok(CakaNa(kluc.Nazov, stavba.Ine, *chybajuce));
    if (!PresunExport(kluc.Nazov, stavba.Identita, odtlacok)) return;
    if (id) presunute_.push_back(*id);
    if (prijemcovia_.size() > 1)
      for (const ExportVEvidencii& z : zaznamy)
        if (!z.Presunuty) presunute_.push_back(z.Id);
  }

  // A moved export: its record `zaznam` is marked, and where other profiles
  // took parts of it, every record of it (`zaznamy`).
  void OznacPresunute(const ExportVEvidencii& zaznam,
                      const std::vector<ExportVEvidencii>& zaznamy) {
    if (prijemcovia_.size() == 1) return presunute_.push_back(zaznam.Id);
    for (const ExportVEvidencii& z : zaznamy)
      if (!z.Presunuty) presunute_.push_back(z.Id);
  }

  // The parts of `ine` (their indices) not all of whose items stand in the
  // record of their profile's account.
  Vysledok<std::vector<std::size_t>> ChybajuceCasti(const std::vector<CastExportu>& ine) {
    std::vector<std::size_t> chybajuce;
    for (std::size_t i = 0; i < ine.size(); ++i) {
      std::vector<PolozkaVEvidencii> kluce;
      std::vector<int> pocty;
      RozlisPolozky(ine[i].Polozky, kluce, pocty);
      const Vysledok<std::vector<ZaznamenanaPolozka>> zaznamenane =
          evidencia_.Polozky(kluce, nastavenia_.Format, prijemcovia_[ine[i].Prijemca].CisloUctu);
      if (!zaznamenane) return zaznamenane.chyba();
      for (std::size_t k = 0; k < kluce.size(); ++k)
        if ((*zaznamenane)[k].Pocet < pocty[k]) {
          chybajuce.push_back(i);
          break;
        }
    }
    return chybajuce;
  }

  // The distinct items of `polozky` into `kluce`, sorted, with how often
  // each stands there.
  static void RozlisPolozky(std::span<const PolozkaVEvidencii> polozky,
                            std::vector<PolozkaVEvidencii>& kluce, std::vector<int>& pocty) {
    std::vector<PolozkaVEvidencii> zoradene;
    if (!std::is_sorted(polozky.begin(), polozky.end())) {
      zoradene.assign(polozky.begin(), polozky.end());
      std::sort(zoradene.begin(), zoradene.end());
      polozky = zoradene;
    }
    for (const PolozkaVEvidencii& p : polozky) {
      if (kluce.empty() || kluce.back() != p) {
        kluce.push_back(p);
        pocty.push_back(0);
      }
      ++pocty.back();
    }
  }

  // The line of an export that waits for the parts `chybajuce` of `ine`.
  std::string CakaNa(const std::string& nazov, const std::vector<CastExportu>& ine,
                     const std::vector<std::size_t>& chybajuce) const {
    std::string kto;
    for (const std::size_t i : chybajuce) {
      const Prijemca& p = prijemcovia_[ine[i].Prijemca];
      kto +=
          (kto.empty() ? "" : ", ") + std::string("profil „") + p.Nazov + "“ (" +
          Pocet(static_cast<long long>(ine[i].Polozky.size()), "položka", "položky", "položiek") +
          (p.Mena.empty() ? " účtu " + p.CisloUctu : " v mene " + p.Mena) + ")";
    }
    return "Súbor " + CitatelnyNazov(nazov) +
           " zostáva vo vstupnom priečinku, kým ďalšie jeho položky neskonvertuje " + kto +
           "; potom sa presunie do výstupného priečinka.";
  }

  // Takes the fingerprint of the export being built (of its bytes in
  // citane_, computed beside the building) into `odtlacok` and answers its
  // records, then waits for the building.
  // An export that the record knows as moved is seldom converted again, so
  // finding it stops the building; not in a folder where other profiles
  // take parts of the run's exports, whose records do not tell this run's
  // part, nor for an export not yet moved, whose parts tell whether it may
  // move.
  Vysledok<std::vector<ExportVEvidencii>> Vyhladaj(Stavba& stavba, std::string& odtlacok) {
    Vysledok<std::vector<ExportVEvidencii>> zaznamy = Chyba{};
    try {
      stavba.Odtlacovanie->Pockaj();
      odtlacok = stavba.Odtlacok;
      zaznamy = evidencia_.PodlaOdtlacku(odtlacok);
    } catch (...) {
      stavba.Zrus = true;
      throw;
    }
    if (!zaznamy || (!zaznamy->empty() && prijemcovia_.size() == 1 &&
                     std::all_of(zaznamy->begin(), zaznamy->end(),
                                 [](const ExportVEvidencii& z) { return z.Presunuty; })))
      stavba.Zrus = true;
    stavba.Praca->Pockaj();
    return zaznamy;
  }

  // True when a record of the export is of another profile's part: of the
  // conversion (a mapping imported again included), account and currency
  // of another taker, told as the export's items are told (PrijemcaPolozky:
  // a taker of the currency before a taker of any), so that a profile of any
  // currency never takes the record of another's currency for its own.
  bool JeCastInehoProfilu(const ExportVEvidencii& zaznam) const {
    if (prijemcovia_.size() < 2 ||
        RodinaKonverzie(zaznam.Format) != RodinaKonverzie(nastavenia_.Format))
      return false;
    return std::any_of(zaznam.Vypisy.begin(), zaznam.Vypisy.end(), [&](const VypisVEvidencii& v) {
      return PrijemcaPolozky(zaznam.CisloUctu, v.Mena) > 0;
    });
  }

  // Looks the export up in the record (its `zaznamy`): an interrupted run is
  // completed, a repeat held back. Answers true when the export is to be
  // converted. Where other profiles of the folder take parts of the export,
  // only the records of the run's part count, and the export is complete
  // only once every part stands: until then a repeat of the run's part only
  // waits for the others.
  bool PosudZaznam(const KlucZoradenia& kluc, const Stavba& stavba, const std::string& odtlacok,
                   const std::vector<ExportVEvidencii>& zaznamy) {
    const std::string& nazov = kluc.Nazov;
    std::vector<const ExportVEvidencii*> moje;
    for (const ExportVEvidencii& z : zaznamy)
      if (!JeCastInehoProfilu(z)) moje.push_back(&z);
    if (moje.empty()) return true;
    // A move is completed only once every part of the export stands, which
    // its building tells; so is a repeat told from a part that waits.
    const bool nepresunuty = std::any_of(moje.begin(), moje.end(),
                                         [](const ExportVEvidencii* z) { return !z->Presunuty; });
    if (prijemcovia_.size() > 1 || nepresunuty) {
      // Its parts cannot be told now (items that no profile takes, say):
      // the building says why.
      if (!stavba.Odpoved || nastavenia_.Znova) return true;
      const Vysledok<std::vector<std::size_t>> chybajuce = ChybajuceCasti(stavba.Ine);
      if (!chybajuce) {
        Zastav("Záznam o konverziách sa nepodarilo prečítať (" + chybajuce.dovod() + ").");
        return false;
      }
      if (!chybajuce->empty()) {
        Riadok(CakaNa(nazov, stavba.Ine, *chybajuce));
        return false;
      }
    }
    for (const ExportVEvidencii* zaznam : moje) {
      if (zaznam->Nazov != nazov || zaznam->Presunuty || !VypisyStoja(*zaznam)) continue;
      Riadok("Súbor " + CitatelnyNazov(nazov) + " sa skonvertoval " + ZobrazenyCas(zaznam->Kedy) +
             " " + DoVypisov(zaznam->Vypisy) +
             ", ale beh sa prerušil pred jeho presunom; presun sa teraz dokončí.");
      if (PresunExport(nazov, stavba.Identita, odtlacok)) OznacPresunute(*zaznam, zaznamy);
      return false;
    }
    if (nastavenia_.Znova) return true;
    const ExportVEvidencii& posledny = *moje.front();
    Zadrz("Súbor " + CitatelnyNazov(nazov) + " už bol skonvertovaný " +
          ZobrazenyCas(posledny.Kedy) + " " + DoVypisov(posledny.Vypisy) +
          "; znova sa nekonvertuje.");
    return false;
  }

  // True when every statement of a recorded export stands in the output
  // folder with the bytes it was written with.
  bool VypisyStoja(const ExportVEvidencii& zaznam) const {
    if (zaznam.Vypisy.empty()) return false;
    return std::all_of(zaznam.Vypisy.begin(), zaznam.Vypisy.end(), [&](const VypisVEvidencii& v) {
      return MaOdtlacok(vystup_ / CestaZUtf8(v.Nazov), v.Odtlacok);
    });
  }

  bool MaOdtlacok(const fs::path& cesta, const std::string& odtlacok) const {
    std::error_code kod;
    if (!fs::is_regular_file(cesta, kod)) return false;
    BajtySuboru subor;
    return subor.Otvor(cesta) && evidencia_.Odtlacok(subor.Bajty()) == odtlacok;
  }

  // Looks up the items of the export being built (its bytes in citane_) in
  // the record of the same conversion and account. An export whose items
  // all stand in earlier statements is held back; one of which only some
  // do (an overlapping download) is built again of its new items alone,
  // counted with multiplicity. Answers true when it is to be converted; a
  // failed rebuild is left in the building's answer.
  bool PosudPolozky(const KlucZoradenia& kluc, Stavba& stavba) {
    // One statement's items as they stand, several statements' put together.
    std::vector<PolozkaVEvidencii> spolu;
    std::span<const PolozkaVEvidencii> vsetky;
    if (stavba.Vypisy.size() == 1) {
      vsetky = stavba.Vypisy.front().Polozky;
    } else {
      for (const HotovyVypis& vypis : stavba.Vypisy)
        spolu.insert(spolu.end(), vypis.Polozky.begin(), vypis.Polozky.end());
      vsetky = spolu;
    }
    std::vector<PolozkaVEvidencii> kluce;  // distinct, with how often the export holds each
    std::vector<int> pocty;
    RozlisPolozky(vsetky, kluce, pocty);
    const Vysledok<std::vector<ZaznamenanaPolozka>> zaznamenane =
        evidencia_.Polozky(kluce, nastavenia_.Format, nastavenia_.CisloUctu);
    if (!zaznamenane) {
      Zastav("Záznam o konverziách sa nepodarilo prečítať (" + zaznamenane.dovod() + ").");
      return false;
    }
    int opakovane = 0;
    std::map<PolozkaVEvidencii, int> vynechat;
    std::vector<VypisVEvidencii> kde;
    std::set<std::pair<int, std::string>> videne;
    for (std::size_t i = 0; i < kluce.size(); ++i) {
      const ZaznamenanaPolozka& z = (*zaznamenane)[i];
      if (z.Pocet <= 0) continue;
      const int pocet = std::min(pocty[i], z.Pocet);
      opakovane += pocet;
      vynechat[kluce[i]] = pocet;
      for (const VypisVEvidencii& v : z.Vypisy)
        if (videne.insert({v.Cislo, v.Nazov}).second) kde.push_back(v);
    }
    if (opakovane == 0) return true;
    std::sort(kde.begin(), kde.end(), [](const VypisVEvidencii& a, const VypisVEvidencii& b) {
      return a.Cislo != b.Cislo ? a.Cislo < b.Cislo : a.Nazov < b.Nazov;
    });
    const std::string uz = "Súbor " + CitatelnyNazov(kluc.Nazov) + " obsahuje " +
                           PocetPoloziek(opakovane) +
                           ", ktoré už boli skonvertované z iného súboru " + DoVypisov(kde);
    if (opakovane == static_cast<int>(vsetky.size())) {
      // The run's part is converted already; the export as a whole, only
      // once the other profiles' parts are too.
      const Vysledok<std::vector<std::size_t>> chybajuce = ChybajuceCasti(stavba.Ine);
      if (!chybajuce) {
        Zastav("Záznam o konverziách sa nepodarilo prečítať (" + chybajuce.dovod() + ").");
      } else if (!chybajuce->empty()) {
        Riadok(uz + ".");
        Riadok(CakaNa(kluc.Nazov, stavba.Ine, *chybajuce));
      } else {
        Zadrz(uz + "; nekonvertuje sa.");
      }
      return false;
    }
    Riadok(uz + "; skonvertujú sa len jeho ďalšie položky (" +
           std::to_string(vsetky.size() - static_cast<std::size_t>(opakovane)) + ").");
    stavba.Vypisy.clear();
    stavba.Odpoved = PripravVypisy(kluc, citane_.Bajty(), stavba.Cislo, stavba.Vypisy,
                                   stavba.Poznamky, stavba.Ine, nullptr, &vynechat);
    return stavba.Odpoved.ok();
  }

  // Builds the statements of the run's part of one file (its bytes) in
  // memory, numbered from `prveCislo`: the items that PrijemcaPolozky gives
  // this run, each statement with the opening balance that the file states
  // (NastavPociatocnyZostatok). The items that other profiles of the folder
  // take go into `ine`, by profile; the reader's lines about the file into
  // `poznamky`. Fails with why the file cannot be converted: an export's name
  // or a statement's date that no file name is made of, items that no
  // profile of the folder takes, several currencies in the run's part, a
  // balance that the file states and its items before it do not give. A
  // part without items fails only when no other profile takes any either.
  // `zrus`, when given and set meanwhile, stops it by throwing Zrusenie.
  // `vynechat`, when given, holds items (with how many of each) that are
  // left out, the first ones of the file's order; they count in the balances
  // all the same. `pociatocne`: the opening balance of each currency of the
  // part whose file states only a later one (found by a first building).
  Vysledok<void> PripravVypisy(const KlucZoradenia& kluc, std::string_view bajty, int prveCislo,
                               std::vector<HotovyVypis>& vypisy, std::vector<std::string>& poznamky,
                               std::vector<CastExportu>& ine,
                               const std::atomic<bool>* zrus = nullptr,
                               const std::map<PolozkaVEvidencii, int>* vynechat = nullptr,
                               const std::map<std::string, std::int64_t>* pociatocne = nullptr) {
    // A statement's file name is made of the export's name and the
    // statement's date alone, and both are checked first.
    if (const Vysledok<void> v = SkontrolujNazovExportu(kluc.Nazov); !v) return v;
    const Riadky riadky(Riadky::kPohlad, bajty);
    if (!citac_.Skontroluj(riadky).JePlatny)
      return Chyba{"od prezretia priečinka sa zmenil a už nie je platným výpisom"};

    int cislo = prveCislo;
    std::string predchadzajuciDen;
    std::vector<PolozkaVEvidencii> polozky;
    std::string klucPolozky;  // one buffer for the key of every item
    // The items' fingerprints come from a reading of their own beside this
    // one; until it ends, an item's fingerprint holds its place in the
    // reader's order. Items left out are known by their fingerprints, so
    // those are taken at once where some are, and so are they where a
    // reading holds the whole file.
    std::vector<std::int64_t> odtlackyPoloziek;
    std::optional<PracaVedla> odtlacovanie;
    if (!vynechat && !citac_.CitaCelySubor())
      odtlacovanie.emplace([&] { odtlackyPoloziek = OdtlackyPoloziek(riadky, kluc.Znacka, zrus); });
    std::size_t poradie = 0;  // the items handed on so far
    // A statement holds one currency: an account in the books has one.
    std::set<std::string> meny;
    std::map<PolozkaVEvidencii, int> zvysok;  // what is still to be left out
    if (vynechat) zvysok = *vynechat;
    ine.clear();
    std::map<std::size_t, std::size_t> castiPrijemcov;               // taker -> its part in `ine`
    std::map<std::pair<std::string, std::string>, int> bezPrijemcu;  // (account, currency)
    // The balances of the run's part, by currency, as the file states them.
    std::map<std::string, StavZostatku> zostatky;
    if (pociatocne)
      for (const auto& [mena, suma] : *pociatocne) zostatky[mena].Beziaci = suma;
    std::map<std::string, std::int64_t> odvodene;  // openings found from a later balance
    // The balance of an item's currency: the last one kept at hand, as an
    // export's items mostly share theirs.
    std::pair<const std::string, StavZostatku>* poslednyZostatok = nullptr;
    auto zostatokMeny = [&](const std::string& mena) -> StavZostatku& {
      if (!poslednyZostatok || poslednyZostatok->first != mena)
        poslednyZostatok = &*zostatky.try_emplace(mena).first;
      return poslednyZostatok->second;
    };
    // Who takes what, by account and currency: asked once per pair, and the
    // last pair kept at hand, as an export's items mostly share theirs.
    std::map<std::pair<std::string, std::string>, int> prijemcovia;
    const std::pair<std::string, std::string>* posledny = nullptr;
    int poslednyPrijemca = 0;
    auto prijemca = [&](const std::string& ucet, const std::string& mena) {
      if (posledny && posledny->first == ucet && posledny->second == mena) return poslednyPrijemca;
      const auto [i, novy] = prijemcovia.try_emplace({ucet, mena}, 0);
      if (novy) i->second = PrijemcaPolozky(ucet, mena);
      posledny = &i->first;
      poslednyPrijemca = i->second;
      return poslednyPrijemca;
    };
    Vysledok<void> nesedi;  // the first balance the items do not give
    Vysledok<void> datumy;  // the first date that no name may be made of
    auto uzavri = [&] {
      if (const Vysledok<void> v = SkontrolujDatumVypisu(zapisovac_.DatumVypisu()); !v && datumy)
        datumy = v;
      const Vypis& stav = zapisovac_.StavVypisu();
      if (const auto z = zostatky.find(stav.MenaVypisu); z != zostatky.end() && z->second.Beziaci)
        zapisovac_.NastavPociatocnyZostatok(z->second.PoPoslednej -
                                            (stav.ObratKredit - stav.ObratDebet));
      HotovyVypis vypis;
      vypis.Text = std::move(zapisovac_.Uzavri(cislo));
      vypis.Stav = zapisovac_.StavVypisu();
      vypis.Datum = zapisovac_.DatumVypisu();
      vypis.Cislo = cislo;
      vypis.Polozky = std::move(polozky);
      polozky.clear();
      vypisy.push_back(std::move(vypis));
      cislo = DalsieCislo(cislo);
      zapisovac_.Zacni();
    };

    zapisovac_.Zacni();
    poznamky.clear();
    PrijemcaBehu citane(
        poznamky,
        [&](std::string_view den, const PolozkaVypisu& p) {
          if (zrus && zrus->load(std::memory_order_relaxed)) throw Zrusenie{};
          const auto miesto = static_cast<std::int64_t>(poradie++);
          const std::string& ucet = p.VlastnyUcet.empty() ? kluc.Ucet : p.VlastnyUcet;
          const int kto = prijemca(ucet, p.Mena);
          if (kto < 0) {
            ++bezPrijemcu[{ucet, p.Mena}];
            return;
          }
          if (!odtlacovanie) KlucPolozky(p, klucPolozky);
          const PolozkaVEvidencii polozka = PolozkaDoEvidencie(
              p, odtlacovanie ? miesto : evidencia_.OdtlacokPolozky(klucPolozky));
          if (kto > 0) {
            const auto [cast, nova] =
                castiPrijemcov.try_emplace(static_cast<std::size_t>(kto), ine.size());
            if (nova) ine.push_back({static_cast<std::size_t>(kto), {}});
            ine[cast->second].Polozky.push_back(polozka);
            return;
          }
          if (meny.empty() || *meny.begin() != p.Mena || meny.size() > 1) meny.insert(p.Mena);
          StavZostatku& zostatok = zostatokMeny(p.Mena);
          const std::int64_t suma = HodnotaPolozky(p);
          zostatok.MaPolozky = true;
          zostatok.Sucet = SucetBezPretecenia(zostatok.Sucet, suma);
          if (zostatok.Beziaci) zostatok.Beziaci = SucetBezPretecenia(*zostatok.Beziaci, suma);
          if (const auto v = zvysok.find(polozka); v != zvysok.end() && v->second > 0) {
            --v->second;
            return;
          }
          if (denne_) {
            if (!polozky.empty() && den != predchadzajuciDen) uzavri();
            predchadzajuciDen = den;
          }
          zostatok.PoPoslednej = zostatok.Beziaci.value_or(0);
          zapisovac_.Pridaj(p);
          polozky.push_back(polozka);
        },
        [&](const ZostatokExportu& z) {
          if (prijemca(z.VlastnyUcet.empty() ? kluc.Ucet : z.VlastnyUcet, z.Mena) != 0) return;
          StavZostatku& zostatok = zostatky[z.Mena];
          if (zostatok.Beziaci) {
            if (*zostatok.Beziaci != z.Suma && nesedi)
              nesedi = Chyba{ZostatokNesedi(z, *zostatok.Beziaci)};
          } else if (!zostatok.MaPolozky) {
            zostatok.Beziaci = z.Suma;
          } else if (!odvodene.count(z.Mena)) {
            odvodene[z.Mena] = SucetBezPretecenia(z.Suma, -zostatok.Sucet);
          }
        });
    const Vysledok<void> citanie = citac_.Citaj(riadky, kluc.Znacka, citane);
    if (!citanie) return citanie;
    if (!bezPrijemcu.empty()) return Chyba{BezPrijemcu(bezPrijemcu)};
    if (meny.size() > 1) {
      std::string zoznam;
      for (const std::string& m : meny)
        zoznam += (zoznam.empty() ? "" : ", ") + CitatelnyNazov(m.empty() ? "bez meny" : m);
      return Chyba{"obsahuje položky vo viacerých menách (" + zoznam +
                   "); výpis má len jednu menu, preto sa nekonvertuje. " + std::string(kAkoMeny)};
    }
    if (!nesedi) return nesedi;
    // A file that states its balances only after its items: built again from
    // the opening balance they give.
    if (!odvodene.empty() && !pociatocne) {
      vypisy.clear();
      return PripravVypisy(kluc, bajty, prveCislo, vypisy, poznamky, ine, zrus, vynechat,
                           &odvodene);
    }
    if (!polozky.empty()) uzavri();
    if (vypisy.empty() && ine.empty()) return Chyba{"neobsahuje žiadnu položku"};
    if (odtlacovanie) {
      odtlacovanie->Pockaj();
      // Both readings of the same bytes hand on the same items.
      if (odtlackyPoloziek.size() != poradie) return Chyba{std::string(kNeocakavanaChybaKonverzie)};
      auto dopln = [&](std::vector<PolozkaVEvidencii>& v) {
        for (PolozkaVEvidencii& p : v)
          p.Odtlacok = odtlackyPoloziek[static_cast<std::size_t>(p.Odtlacok)];
      };
      for (HotovyVypis& v : vypisy) dopln(v.Polozky);
      for (CastExportu& c : ine) dopln(c.Polozky);
    }
    for (HotovyVypis& v : vypisy) ZoradPolozky(v.Polozky);
    return datumy;
  }

  // The fingerprints (OdtlacokPolozky) of the items that the reader hands on
  // from `riadky`, in its order; its balances and lines are the building's.
  // Throws Zrusenie once `zrus` is set. A reading that fails answers the
  // items before the failure, which the building tells.
  std::vector<std::int64_t> OdtlackyPoloziek(const Riadky& riadky, char znacka,
                                             const std::atomic<bool>* zrus) const {
    class Odtlacky final : public PrijemcaExportu {
     public:
      Odtlacky(const EvidenciaKonverzii& evidencia, const std::atomic<bool>* zrus)
          : evidencia_(evidencia), zrus_(zrus) {}
      void Polozka(std::string_view, const PolozkaVypisu& p) override {
        if (zrus_ && zrus_->load(std::memory_order_relaxed)) throw Zrusenie{};
        KlucPolozky(p, kluc_);
        odtlacky.push_back(evidencia_.OdtlacokPolozky(kluc_));
      }
      void Zostatok(const ZostatokExportu&) override {}
      void Poznamka(std::string) override {}
      std::vector<std::int64_t> odtlacky;

     private:
      const EvidenciaKonverzii& evidencia_;
      const std::atomic<bool>* zrus_;
      std::string kluc_;
    };
    Odtlacky odtlacky(evidencia_, zrus);
    (void)citac_.Citaj(riadky, znacka, odtlacky);
    return std::move(odtlacky.odtlacky);
  }

  // Writes the statements of one export under temporary names, makes them
  // durable together, then puts them in place one by one. Answers false, with
  // nothing of the export left in the output folder, when one cannot be
  // written.
  bool ZapisVypisy(const std::string& vstupnyNazov, std::vector<HotovyVypis>& vypisy,
                   const std::function<Vysledok<fs::path>()>& zamer) {
    if (skuska_) {
      // The names a real run would give, and nothing written.
      for (HotovyVypis& vypis : vypisy) {
        ZvolNazov(vstupnyNazov, vypis);
        OznamVypis(vypis);
      }
      return true;
    }
    for (HotovyVypis& vypis : vypisy) {
      ZvolNazov(vstupnyNazov, vypis);
      if (vypis.UzStoji) continue;
      const Vysledok<fs::path> docasny = ZapisDocasnySubor(vystup_, vypis.Text, false);
      if (!docasny) return ZlyhanieZapisu(vstupnyNazov, vypisy, vypis.Nazov, docasny.dovod());
      vypis.Docasny = *docasny;
      pozorovatel_.Krok();
    }
    std::vector<fs::path> docasne;
    for (const HotovyVypis& vypis : vypisy)
      if (!vypis.Docasny.empty()) docasne.push_back(vypis.Docasny);
    const Vysledok<fs::path> subor = zamer();
    if (!subor) return ZlyhanieZapisu(vstupnyNazov, vypisy, vypisy.front().Nazov, subor.dovod());
    docasne.push_back(*subor);
    if (const Vysledok<void> v = SynchronizujSubory(docasne); !v)
      return ZlyhanieZapisu(vstupnyNazov, vypisy, vypisy.front().Nazov, v.dovod());
    pozorovatel_.Krok();

    for (HotovyVypis& vypis : vypisy) {
      if (!vypis.UzStoji && !Umiestni(vstupnyNazov, vypis, vypisy)) return false;
      OznamVypis(vypis);
      pozorovatel_.Krok();
    }
    // The new names, durable together before the record counts on them.
    if (const Vysledok<void> v = SynchronizujPriecinok(vystup_); !v) {
      return ZlyhanieZapisu(vstupnyNazov, vypisy, vypisy.front().Nazov, v.dovod());
    }
    return true;
  }

  // Puts one written statement in place under the first free name.
  bool Umiestni(const std::string& vstupnyNazov, HotovyVypis& vypis,
                std::vector<HotovyVypis>& vypisy) {
    for (;;) {
      std::error_code kod;
      if (UmiestniSubor(vypis.Docasny, vystup_ / CestaZUtf8(vypis.Nazov), kod)) {
        vypis.Docasny.clear();
        vypis.Umiestneny = true;
        return true;
      }
      if (kod != std::errc::file_exists)
        return ZlyhanieZapisu(vstupnyNazov, vypisy, vypis.Nazov, PopisChyby(kod));
      // Another program took the name meanwhile: the next free one, named
      // in the intent before it is taken.
      zapisane_.insert(MaleAscii(vypis.Nazov));
      ZvolNazov(vstupnyNazov, vypis);
      if (!ObnovZamer(vypis)) return ZlyhanieZapisu(vstupnyNazov, vypisy, vypis.Nazov, "");
      if (vypis.UzStoji) {
        std::error_code ignoruj;
        fs::remove(vypis.Docasny, ignoruj);
        vypis.Docasny.clear();
        return true;
      }
    }
  }

  void OznamVypis(HotovyVypis& vypis) {
    vypis.Oznameny = true;
    const Vypis& v = vypis.Stav;
    Riadok(std::string(kVygenerovanyVypis) + std::to_string(vypis.Cislo) + ": " +
           CitatelnyNazov(vypis.Nazov));
    // A statement that starts from 0 states the change of the balance, not
    // the account's balance: the line says so, so that it is never compared
    // with the bank's balance.
    const std::string zostatok =
        v.MaPociatocnyZostatok ? ", počiatočný zostatok " + SumaSlovensky(v.PociatocnyZostatok) +
                                     " " + v.MenaVypisu + ", konečný zostatok "
                               : ", zmena zostatku ";
    Riadok("  " + Pocet(v.PocetPoloziek, "položka", "položky", "položiek") + ", príjmy " +
           SumaSlovensky(v.ObratKredit) + " " + v.MenaVypisu + ", výdavky " +
           SumaSlovensky(v.ObratDebet) + " " + v.MenaVypisu + zostatok +
           SumaSlovensky(v.KonecnyZostatok()) + " " + v.MenaVypisu);
    ++pocetVypisov_;
    pocetPoloziek_ += v.PocetPoloziek;
    SuctyMeny& sucty = sucty_[v.MenaVypisu];
    sucty.kredit = SucetBezPretecenia(sucty.kredit, v.ObratKredit);
    sucty.debet = SucetBezPretecenia(sucty.debet, v.ObratDebet);
    ++sucty.vypisy;
    if (!vypis.ObsadenyNazov.empty())
      Riadok("  Názov " + CitatelnyNazov(vypis.ObsadenyNazov) +
             " už má vo výstupnom priečinku iný súbor, preto sa výpis zapísal ako " +
             CitatelnyNazov(vypis.Nazov) + ".");
    ++vysledok_.Vypisy;
    if (!skuska_) pozorovatel_.VypisZapisany(vypis.Cislo, UlozeneCislo(DalsieCislo(vypis.Cislo)));
    if (vypis.Cislo == kNajvyssieCisloVypisu)
      Riadok("Výpis dostal najvyššie číslo " + std::to_string(kNajvyssieCisloVypisu) +
             "; ďalší výpis sa zapíše, až keď nastavíte nižšie číslo ďalšieho výpisu.");
  }

  // The output name of a statement. A statement never takes the place of
  // another file: a name that this run gave already, or that a file with
  // other bytes holds, makes it take the date followed by " 2" (then " 3",
  // ...) inside the parentheses. A file that holds exactly its bytes stands
  // for it (an interrupted run wrote it).
  void ZvolNazov(const std::string& vstupnyNazov, HotovyVypis& vypis) {
    const std::string prvy = zapisovac_.VystupnyNazov(vstupnyNazov, vypis.Datum);
    for (int poradie = 1;; ++poradie) {
      const std::string nazov =
          poradie == 1
              ? prvy
              : zapisovac_.VystupnyNazov(vstupnyNazov, vypis.Datum + ' ' + std::to_string(poradie));
      if (zapisane_.count(MaleAscii(nazov))) continue;
      const fs::path cesta = vystup_ / CestaZUtf8(nazov);
      std::error_code kod;
      if (fs::exists(fs::symlink_status(cesta, kod))) {
        if (MaObsah(cesta, vypis.Text)) {
          vypis.UzStoji = true;
        } else if (skuska_ || !UvolniPreruseny(nazov)) {
          if (vypis.ObsadenyNazov.empty()) vypis.ObsadenyNazov = nazov;
          continue;
        }
      }
      vypis.Nazov = nazov;
      zapisane_.insert(MaleAscii(nazov));
      return;
    }
  }

  // The statements of an export that were told and counted, then taken
  // back: the run's totals count only what stands.
  void ZrusOznamenie(std::vector<HotovyVypis>& vypisy) {
    for (HotovyVypis& vypis : vypisy) {
      if (!vypis.Oznameny) continue;
      vypis.Oznameny = false;
      const Vypis& v = vypis.Stav;
      --vysledok_.Vypisy;
      --pocetVypisov_;
      ++vratene_;
      pocetPoloziek_ -= v.PocetPoloziek;
      SuctyMeny& sucty = sucty_[v.MenaVypisu];
      sucty.kredit = SucetBezPretecenia(sucty.kredit, -v.ObratKredit);
      sucty.debet = SucetBezPretecenia(sucty.debet, -v.ObratDebet);
      if (--sucty.vypisy == 0) sucty_.erase(v.MenaVypisu);
    }
  }

  bool ZlyhanieZapisu(const std::string& vstupnyNazov, std::vector<HotovyVypis>& vypisy,
                      const std::string& nazov, const std::string& chyba) {
    OdstranDocasne(vypisy);
    OdstranUmiestnene(vypisy);
    ZrusOznamenie(vypisy);
    Preskoc(vstupnyNazov,
            "výpis " + CitatelnyNazov(nazov) + " sa nepodarilo zapísať (" + chyba + ")");
    return false;
  }

  // Statement files that this export put in place, taken back; its intent
  // goes too once none of what it names stands.
  void OdstranUmiestnene(std::vector<HotovyVypis>& vypisy) {
    for (HotovyVypis& vypis : vypisy) {
      if (!vypis.Umiestneny) continue;
      std::error_code ignoruj;
      fs::remove(vystup_ / CestaZUtf8(vypis.Nazov), ignoruj);
      vypis.Umiestneny = false;
    }
    if (!zamer_.empty() && Stojace(zamerData_).empty()) OdstranZamer(std::exchange(zamer_, {}));
  }

  // Writes the intent to put the statements of export `nazov` in place,
  // not yet flushed (it is, with the statements). Answers its file.
  Vysledok<fs::path> ZapisZamer(const std::string& nazov, const std::string& odtlacok,
                                const std::vector<HotovyVypis>& vypisy,
                                const std::vector<std::string>& odtlacky) {
    zamerData_ = Zamer{};
    zamerData_.Evidencia = evidencia_.Identita();
    zamerData_.PriecinokVstup = nastavenia_.PriecinokVstup;
    zamerData_.Nazov = nazov;
    zamerData_.Odtlacok = odtlacok;
    for (std::size_t i = 0; i < vypisy.size(); ++i)
      zamerData_.Vypisy.push_back(
          NovyVypisVEvidencii(vypisy[i].Cislo, vypisy[i].Nazov, vypisy[i].Datum, odtlacky[i]));
    const fs::path subor = NovyNazovZameru(vystup_);
    if (const Vysledok<void> v = ZapisSubor(subor, TextZameru(zamerData_), false); !v)
      return v.chyba();
    zamer_ = subor;
    return subor;
  }

  // The intent again, with the name a statement takes now in place of the
  // one it named, on the disk before that name is taken.
  bool ObnovZamer(const HotovyVypis& vypis) {
    for (VypisVEvidencii& v : zamerData_.Vypisy)
      if (v.Cislo == vypis.Cislo && v.Datum == vypis.Datum) v.Nazov = vypis.Nazov;
    const fs::path subor = NovyNazovZameru(vystup_);
    if (!ZapisSubor(subor, TextZameru(zamerData_), true)) return false;
    OdstranZamer(std::exchange(zamer_, subor));
    return true;
  }

  // One transaction: the export, its statements and the next number. On
  // failure the statements go again and the run stops.
  // `odtlacky` are the fingerprints of the statements, in their order.
  std::optional<std::int64_t> Zaznamenaj(const std::string& nazov, const std::string& odtlacok,
                                         std::vector<HotovyVypis>& vypisy,
                                         const std::vector<std::string>& odtlacky) {
    ExportVEvidencii zaznam;
    zaznam.Nazov = nazov;
    zaznam.Odtlacok = odtlacok;
    zaznam.Format = nastavenia_.Format;
    zaznam.CisloUctu = nastavenia_.CisloUctu;
    zaznam.PriecinokVystup = nastavenia_.PriecinokVystup;
    for (std::size_t i = 0; i < vypisy.size(); ++i) {
      const HotovyVypis& v = vypisy[i];
      VypisVEvidencii z = NovyVypisVEvidencii(v.Cislo, v.Nazov, v.Datum, odtlacky[i], v.Polozky);
      z.PocetPoloziek = v.Stav.PocetPoloziek;
      z.Kredit = v.Stav.ObratKredit;
      z.Debet = v.Stav.ObratDebet;
      z.Zostatok = v.Stav.KonecnyZostatok();
      z.Mena = v.Stav.MenaVypisu;
      zaznam.Vypisy.push_back(std::move(z));
    }
    const int dalsie = DalsieCislo(vypisy.back().Cislo);
    const Vysledok<std::int64_t> id =
        evidencia_.Zapis(zaznam, nastavenia_.UlozitCislo ? UlozeneCislo(dalsie) : 0, presunute_);
    if (!id) {
      OdstranUmiestnene(vypisy);
      ZrusOznamenie(vypisy);
      Zastav("Záznam o konverzii súboru " + CitatelnyNazov(nazov) +
             " sa nepodarilo uložiť do databázy nastavení (" + id.dovod() +
             "). Jeho výpisy sa z výstupného priečinka odstránili, súbor zostáva vo vstupnom "
             "priečinku a konverzia sa zastavila.");
      pozorovatel_.VypisZapisany(0, UlozeneCislo(cislo_));
      return std::nullopt;
    }
    presunute_.clear();
    cislo_ = dalsie;
    pozorovatel_.Krok();
    return *id;
  }

  // True when the file at `cesta` holds the bytes of the export read with
  // `identita` whose fingerprint is `odtlacok`.
  bool TenIstyExport(const fs::path& cesta, const IdentitaSuboru& identita,
                     const std::string& odtlacok) const {
    return MaTieIsteBajty(cesta, identita, odtlacok,
                          [this](std::string_view bajty) { return evidencia_.Odtlacok(bajty); });
  }

  // Moves a converted export into the output folder under the first free
  // name: "vypis.csv", then "vypis (2).csv", ... A file there with the same
  // bytes is the export itself (a move to another disk was cut short): then
  // the copy in the input folder goes. Only the bytes that were converted
  // move: an export that changed since it was read (`identita`, `odtlacok`)
  // stays in the input folder, and one that changed while it moved goes
  // back there; what it gained is converted by the next run.
  bool PresunExport(const std::string& nazov, const IdentitaSuboru& identita,
                    const std::string& odtlacok) {
    const fs::path zdroj = vstup_ / CestaZUtf8(nazov);
    if (!skuska_ && !TenIstyExport(zdroj, identita, odtlacok)) {
      ++vysledok_.Nepresunute;
      Riadok("Súbor " + CitatelnyNazov(nazov) +
             " sa počas konverzie zmenil, preto zostáva vo vstupnom priečinku; položky, ktoré "
             "doň pribudli, skonvertuje ďalší beh.");
      return false;
    }
    for (int poradie = 1;; ++poradie) {
      const std::string cielNazov = poradie == 1 ? nazov : NazovSPoradim(nazov, poradie);
      const fs::path ciel = vystup_ / CestaZUtf8(cielNazov);
      std::error_code kod;
      if (fs::exists(fs::symlink_status(ciel, kod))) {
        if (!MaOdtlacok(ciel, odtlacok)) continue;
        if (skuska_ || fs::remove(zdroj, kod)) {
          Riadok("Súbor " + CitatelnyNazov(nazov) + " už vo výstupnom priečinku je" +
                 (poradie == 1 ? "" : " ako " + CitatelnyNazov(cielNazov)) +
                 "; jeho kópia vo vstupnom priečinku sa odstránila.");
          pozorovatel_.Krok();
          return true;
        }
      } else if (skuska_ || PresunSubor(zdroj, ciel, kod, [this] { pozorovatel_.Krok(); })) {
        if (!skuska_ && !TenIstyExport(ciel, identita, odtlacok))
          return VratZmeneny(nazov, cielNazov);
        if (poradie > 1)
          Riadok("Súbor " + CitatelnyNazov(nazov) + " sa presunul do výstupného priečinka ako " +
                 CitatelnyNazov(cielNazov) + ", lebo jeho názov tam už má iný súbor.");
        pozorovatel_.Krok();
        return true;
      } else if (kod == std::errc::file_exists) {
        continue;
      }
      ++vysledok_.Nepresunute;
      Riadok("Súbor " + CitatelnyNazov(nazov) +
             " sa nepodarilo presunúť do výstupného priečinka (" + PopisChyby(kod) +
             "). Zostáva vo vstupnom priečinku; ďalší beh jeho presun dokončí.");
      return false;
    }
  }

  // An export that changed while it was moved, back into the input folder
  // under its own name or the first free one. Answers false: it is not moved.
  bool VratZmeneny(const std::string& nazov, const std::string& cielNazov) {
    ++vysledok_.Nepresunute;
    const fs::path ciel = vystup_ / CestaZUtf8(cielNazov);
    std::error_code kod;
    for (int poradie = 1; poradie < 1000; ++poradie) {
      const std::string spatNazov = poradie == 1 ? nazov : NazovSPoradim(nazov, poradie);
      if (PresunSubor(ciel, vstup_ / CestaZUtf8(spatNazov), kod)) {
        pozorovatel_.Krok();
        Riadok("Súbor " + CitatelnyNazov(nazov) +
               " sa počas presunu zmenil, preto sa vrátil do vstupného priečinka" +
               (poradie == 1 ? "" : " ako " + CitatelnyNazov(spatNazov)) +
               "; položky, ktoré doň pribudli, skonvertuje ďalší beh.");
        return false;
      }
      if (kod != std::errc::file_exists) break;
    }
    Riadok("Súbor " + CitatelnyNazov(nazov) +
           " sa počas presunu zmenil a nepodarilo sa ho vrátiť do vstupného priečinka (" +
           PopisChyby(kod) + "); zostal vo výstupnom priečinku ako " + CitatelnyNazov(cielNazov) +
           ". Presuňte ho do vstupného priečinka, aby ďalší beh skonvertoval položky, ktoré doň "
           "pribudli.");
    return false;
  }

  // A file of the listing that this run does not process, told when it is
  // one of the first kNajviacVymenovanych so told.
  void Preskoc(const std::string& nazov, const std::string& dovod) {
    ++vysledok_.Preskocene;
    if (++preskocene_ <= kNajviacVymenovanych)
      Riadok("Súbor " + CitatelnyNazov(nazov) + " nebol spracovaný: " + dovod + ".");
  }

  // An export held back as converted before, told as Preskoc tells.
  void Zadrz(const std::string& riadok) {
    ++vysledok_.Zadrzane;
    if (++zadrzane_ <= kNajviacVymenovanych) Riadok(riadok);
  }

  void Zastav(const std::string& riadok) {
    vysledok_.Zastaveny = true;
    Riadok(riadok);
  }

  // The refused files: the first kNajviacVymenovanych by name in one line,
  // then each of them with its reason, then the count of the rest.
  void OznamOdmietnute() {
    if (odmietnute_.empty()) return;
    const std::size_t vymenovane = std::min(odmietnute_.size(), kNajviacVymenovanych);
    std::string riadok(kOdmietnuteSubory);
    for (std::size_t i = 0; i < vymenovane; ++i) {
      if (i > 0) riadok += ", ";
      riadok += CitatelnyNazov(odmietnute_[i].Nazov);
    }
    Riadok(riadok);
    for (std::size_t i = 0; i < vymenovane; ++i) {
      const OdmietnutySubor& subor = odmietnute_[i];
      Riadok("  " + CitatelnyNazov(subor.Nazov) + ": " + subor.Kontrola.Popis() +
             (!subor.Profil.empty() ? "; " + ProfilSuboru(subor.Profil)
              : subor.Navrh         ? "; " + NavrhKonverzieSuboru(subor.Navrh->Nazov)
                                    : std::string()));
    }
    if (odmietnute_.size() > vymenovane)
      Riadok(NevypisaneSubory(kNieSuVypismi, odmietnute_.size() - vymenovane));
  }

 public:
  int Cislo() const { return cislo_; }

 private:
  Konverzia& konverzia_;
  const NastaveniaBehu& nastavenia_;
  const Citac& citac_;
  Zapisovac& zapisovac_;
  const fs::path vstup_;
  const fs::path vystup_;
  const bool denne_;
  EvidenciaKonverzii& evidencia_;
  PozorovatelBehu& pozorovatel_;
  VysledokBehu& vysledok_;
  int cislo_;  // the number of the next statement, as stored
  std::vector<OdmietnutySubor> odmietnute_;
  // Files not processed and exports held back so far: past
  // kNajviacVymenovanych only counted.
  std::size_t preskocene_ = 0, zadrzane_ = 0;
  std::set<std::string> zapisane_;       // names this run gave, in lower case
  std::vector<std::int64_t> presunute_;  // moved exports not yet marked in the record
  // Intents of stopped runs whose export still gives the same bytes: their
  // statement files wait for its conversion.
  std::vector<Preruseny> prerusene_;
  // The intent of the export being put in place, and its file (empty: none).
  Zamer zamerData_;
  fs::path zamer_;
  const bool skuska_ = nastavenia_.Skuska;
  std::vector<Prijemca> prijemcovia_;
  int pocetVypisov_ = 0;
  int vratene_ = 0;  // statements told, then taken back
  long long pocetPoloziek_ = 0;
  std::map<std::string, SuctyMeny> sucty_;
  // The file being read; one buffer serves every file of the run.
  BajtySuboru citane_;
  // The next export's statements, being built while the last export's are
  // written and recorded. Declared after citane_, whose bytes it reads.
  std::unique_ptr<Stavba> dalsia_;
};

}  // namespace

std::string ZobrazenyCas(const std::string& kedy) {
  if (kedy.size() < 16) return kedy;
  return kedy.substr(8, 2) + "." + kedy.substr(5, 2) + "." + kedy.substr(0, 4) + " " +
         kedy.substr(11, 5);
}

namespace {

// The first 16 hexadecimal digits of a fingerprint as one number.
std::int64_t PrvychSestnast(std::string_view odtlacok) {
  std::uint64_t bity = 0;
  for (const char c : odtlacok.substr(0, 16)) {
    const int cifra = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0);
    bity = bity << 4 | static_cast<std::uint64_t>(cifra);
  }
  return static_cast<std::int64_t>(bity);
}

}  // namespace

std::int64_t EvidenciaKonverzii::OdtlacokPolozky(std::string_view kluc) const {
  return PrvychSestnast(Odtlacok(kluc));
}

PolozkaVEvidencii PolozkaDoEvidencie(const PolozkaVypisu& polozka, std::string_view odtlacok) {
  return PolozkaDoEvidencie(polozka, PrvychSestnast(odtlacok));
}

PolozkaVEvidencii PolozkaDoEvidencie(const PolozkaVypisu& polozka, std::int64_t odtlacok) {
  PolozkaVEvidencii v;
  v.Datum = CeleCislo(polozka.DatumSpracovania).value_or(0);
  v.Odtlacok = odtlacok;
  return v;
}

std::string KlucPolozky(const PolozkaVypisu& p) {
  std::string kluc;
  KlucPolozky(p, kluc);
  return kluc;
}

void KlucPolozky(const PolozkaVypisu& p, std::string& kluc) {
  // Each field as its length, ':', and its bytes, written in place into
  // room made once for the longest such key.
  auto pridaj = [](char*& z, std::string_view pole) {
    z = std::to_chars(z, z + 20, pole.size()).ptr;
    *z++ = ':';
    std::memcpy(z, pole.data(), pole.size());
    z += pole.size();
  };
  // The export's own identifier of a transaction is its key: two equal
  // payments are two items. Keys of fields start with a digit, so no key of
  // one kind is ever a key of the other.
  if (!p.IdTransakcie.empty()) {
    kluc.resize(2 + 21 + p.IdTransakcie.size());
    char* z = kluc.data();
    *z++ = 'i';
    *z++ = 'd';
    pridaj(z, p.IdTransakcie);
    kluc.resize(static_cast<std::size_t>(z - kluc.data()));
    return;
  }
  const std::string_view polia[] = {p.DatumSpracovania,
                                    p.DatumZuctovania,
                                    p.Suma,
                                    p.Mena,
                                    p.Debet ? "D" : "K",
                                    p.PrefixProtiuctu,
                                    p.CisloProtiuctu,
                                    p.KodBankyProtiuctu,
                                    p.KonstantnySymbol,
                                    p.VariabilnySymbol,
                                    p.SpecifickySymbol,
                                    p.TextPolozky};
  std::size_t najviac = 0;
  for (const std::string_view pole : polia) najviac += 21 + pole.size();
  kluc.resize(najviac);
  char* z = kluc.data();
  for (const std::string_view pole : polia) pridaj(z, pole);
  kluc.resize(static_cast<std::size_t>(z - kluc.data()));
}

void Konvertuj(Konverzia& konverzia, const NastaveniaBehu& nastavenia,
               EvidenciaKonverzii& evidencia, PozorovatelBehu& pozorovatel,
               VysledokBehu& vysledok) {
  if (!konverzia.Citac || !konverzia.Zapisovac) {
    pozorovatel.Riadok("Zvolená konverzia nie je v tejto verzii programu k dispozícii.");
    return;
  }
  RamecKonverzie ramec(konverzia, nastavenia, evidencia, pozorovatel, vysledok);
  try {
    ramec.Spusti();
  } catch (...) {
    vysledok.DalsieCislo = UlozeneCislo(ramec.Cislo());
    throw;
  }
  vysledok.DalsieCislo = UlozeneCislo(ramec.Cislo());
}

namespace {

// Takes the lock of a folder of the run (`ktory`: "vstupnom", "výstupnom")
// when the folder exists. Answers false, with the line said, when another
// run holds it or it cannot be made.
bool ZamkniPriecinok(const std::string& priecinok, std::string_view ktory, ZamokSuboru& zamok,
                     PozorovatelBehu& pozorovatel, VysledokBehu& vysledok) {
  std::error_code kod;
  // Nothing is done in a folder that does not exist: the run says so in its
  // own words.
  if (!fs::is_directory(CestaZUtf8(priecinok), kod)) return true;
  if (zamok.Zamkni(CestaZUtf8(priecinok) / CestaZUtf8(kZamokPriecinka), kod)) return true;
  if (kod == std::errc::resource_unavailable_try_again) {
    vysledok.Obsadeny = true;
    pozorovatel.Riadok("Vo " + std::string(ktory) + " priečinku " + CitatelnyNazov(priecinok) +
                       " už prebieha iná konverzia (napríklad programu Mirvano inej inštalácie); "
                       "konverzia sa nespustila.");
  } else {
    ++vysledok.Preskocene;
    pozorovatel.Riadok("Zámok vo " + std::string(ktory) + " priečinku " +
                       CitatelnyNazov(priecinok) + " sa nepodarilo vytvoriť (" + PopisChyby(kod) +
                       "); konverzia sa nespustila.");
  }
  return false;
}

}  // namespace

VysledokBehu VykonajBeh(const NastaveniaBehu& nastavenia, EvidenciaKonverzii& evidencia,
                        PozorovatelBehu& pozorovatel) {
  VysledokBehu vysledok;
  vysledok.DalsieCislo = std::clamp(nastavenia.CisloVypisu, 1, kNajvyssieCisloVypisu);
  pozorovatel.Riadok(std::string(100, '-'));
  // The settings check of both hosts once more as the run starts: a run
  // never works on settings that the run tab would refuse, whatever changed
  // since they were shown.
  const KontrolaNastaveni kontrola = SkontrolujNastavenia(
      {nastavenia.PriecinokVstup, nastavenia.PriecinokVystup, nastavenia.CisloUctu,
       nastavenia.Format, nastavenia.Periodicita, nastavenia.Mapovanie, nastavenia.Mena});
  if (!kontrola.Spustitelne()) {
    for (const ProblemNastavenia& p : kontrola.Problemy) {
      if (const std::string sprava = SpravaSuhrnu(p); !sprava.empty()) pozorovatel.Riadok(sprava);
      if (const std::string zadany = ZadanyPriecinok(p); !zadany.empty())
        pozorovatel.Riadok(zadany);
    }
    pozorovatel.Riadok("Konverzia sa nespustila.");
    ++vysledok.Preskocene;
    pozorovatel.Riadok(std::string(kCisloDalsiehoVypisu) + std::to_string(vysledok.DalsieCislo));
    return vysledok;
  }
  // A trial changes nothing and waits for no lock.
  ZamokSuboru zamokVstupu, zamokVystupu;
  if (!nastavenia.Skuska && (!ZamkniPriecinok(nastavenia.PriecinokVstup, "vstupnom", zamokVstupu,
                                              pozorovatel, vysledok) ||
                             !ZamkniPriecinok(nastavenia.PriecinokVystup, "výstupnom", zamokVystupu,
                                              pozorovatel, vysledok))) {
    pozorovatel.Riadok(std::string(kCisloDalsiehoVypisu) + std::to_string(vysledok.DalsieCislo));
    return vysledok;
  }
  try {
    // The account as the check read it: blanks, an IBAN or a prefix of
    // zeros never reach a statement or the record.
    NastaveniaBehu beh = nastavenia;
    beh.CisloUctu = kontrola.CisloUctu;
    Konverzia konverzia = VyberKonverziu(beh);
    if (beh.Skuska) {
      SkusobnaEvidencia skusobna(evidencia);
      Konvertuj(konverzia, beh, skusobna, pozorovatel, vysledok);
    } else {
      Konvertuj(konverzia, beh, evidencia, pozorovatel, vysledok);
    }
  } catch (const std::exception&) {
    ++vysledok.Preskocene;
    pozorovatel.Riadok("Konverziu prerušila neočakávaná chyba.");
  }
  pozorovatel.Riadok(std::string(kCisloDalsiehoVypisu) + std::to_string(vysledok.DalsieCislo));
  return vysledok;
}

}  // namespace mirvano
