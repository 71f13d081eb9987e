#include "app/start_thread.h"

#include <optional>

#include "common/dennik.h"
#include "common/subory.h"
#include "conversion/texty.h"
#include "conversion/zaznam_behu.h"
#include "settings/databaza.h"
#include "settings/spustenie.h"
#include "sluzby/beh_profilov.h"

namespace mirvano {

namespace {

QString ZUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns the run's events into the worker's signals.
class PozorovatelVlakna final : public PozorovatelBehu {
 public:
  explicit PozorovatelVlakna(TStartThread& vlakno) : vlakno_(vlakno) {}

  void Riadok(const std::string& riadok) override { emit vlakno_.riadok(ZUtf8(riadok)); }
  void VypisZapisany(int cislo, int dalsieCislo) override {
    emit vlakno_.vypisZapisany(cislo, dalsieCislo);
  }
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    emit vlakno_.postup(poradie, pocet, ZUtf8(CitatelnyNazov(nazov)));
  }

 private:
  TStartThread& vlakno_;
};

// A run of every profile: its events on, each profile's start to the
// window, and the settings of each profile's run to the log file.
class PozorovatelProfilovVlakna final : public PozorovatelProfilovSDennikom {
 public:
  PozorovatelProfilovVlakna(TStartThread& vlakno, PozorovatelSDennikom& dalsi)
      : PozorovatelProfilovSDennikom(dalsi), vlakno_(vlakno) {}

  void ZaciatokProfilu(const Profil& profil, const NastaveniaBehu& nastavenia) override {
    emit vlakno_.profilBehu(profil.Id);
    for (const std::string& r : RiadkyNastaveniBehu(nastavenia)) dalsi_.RiadokDennika(r);
  }

 private:
  TStartThread& vlakno_;
};

}  // namespace

TStartThread::TStartThread(NastaveniaBehu nastavenia, std::int64_t profil,
                           std::filesystem::path databaza, std::string heslo,
                           std::filesystem::path dennik, std::filesystem::path priecinokProgramu,
                           bool vsetky)
    : nastavenia_(std::move(nastavenia)),
      profil_(profil),
      databaza_(std::move(databaza)),
      heslo_(std::move(heslo)),
      dennik_(std::move(dennik)),
      priecinokProgramu_(std::move(priecinokProgramu)),
      vsetky_(vsetky) {
  vysledok_.DalsieCislo = nastavenia_.CisloVypisu;
}

void TStartThread::Execute() {
  PozorovatelVlakna vlakno(*this);
  std::optional<DennikBehov> dennik;
  if (!dennik_.empty()) dennik.emplace(dennik_);
  PozorovatelSDennikom pozorovatel(vlakno, dennik ? &*dennik : nullptr);
  // The window shows the settings above the run; the log file is told them.
  pozorovatel.RiadokDennika("Konverzia z okna programu, priečinok programu " +
                            CestaUtf8(priecinokProgramu_));
  if (!vsetky_)
    for (const std::string& riadok : RiadkyNastaveniBehu(nastavenia_))
      pozorovatel.RiadokDennika(riadok);
  Databaza db(heslo_);
  if (!db.Pripoj(databaza_)) {
    pozorovatel.Riadok(std::string(100, '-'));
    pozorovatel.Riadok("Databázu nastavení " + CestaUtf8(databaza_) +
                       " sa nepodarilo otvoriť; konverzia sa nespustila.");
    vysledok_.Zastaveny = true;
    return;
  }
  if (vsetky_) {
    PozorovatelProfilovVlakna profily(*this, pozorovatel);
    vysledok_ = VykonajProfily(db, nastavenia_, profily);
  } else {
    vysledok_ = VykonajProfil(db, profil_, nastavenia_, pozorovatel);
  }
  // While the window still holds the program folder: a verified copy of
  // what the run stored (or, for a page that did not read, the mark that
  // has the next start-up check it). A copy that fails is told, and the run
  // stands.
  if (nastavenia_.Skuska) return;
  if (const mirvano::Vysledok<void> zaloha =
          ZalohujPoZmene(db, CestyAplikacie::Z(databaza_.parent_path()));
      !zaloha)
    pozorovatel.Riadok(zaloha.dovod());
}

}  // namespace mirvano
