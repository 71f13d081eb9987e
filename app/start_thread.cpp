#include "app/start_thread.h"

#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/profily.h"
#include "common/subory.h"

namespace mirvano {

namespace {

QString ZUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns the run's events into the worker's signals.
class PozorovatelVlakna final : public PozorovatelProfilov {
 public:
  explicit PozorovatelVlakna(TStartThread& vlakno) : vlakno_(vlakno) {}

  void Riadok(const std::string& riadok) override { emit vlakno_.riadok(ZUtf8(riadok)); }
  void VypisZapisany(int cislo, int dalsieCislo) override {
    emit vlakno_.vypisZapisany(cislo, dalsieCislo);
  }
  void ZaciatokProfilu(const Profil& profil) override { emit vlakno_.profilBehu(profil.Id); }
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    emit vlakno_.postup(poradie, pocet, ZUtf8(CitatelnyNazov(nazov)));
  }

 private:
  TStartThread& vlakno_;
};

}  // namespace

TStartThread::TStartThread(NastaveniaBehu nastavenia, std::int64_t profil,
                           std::filesystem::path databaza, std::string heslo, bool vsetky)
    : nastavenia_(std::move(nastavenia)),
      profil_(profil),
      databaza_(std::move(databaza)),
      heslo_(std::move(heslo)),
      vsetky_(vsetky) {
  vysledok_.dalsieCislo = nastavenia_.CisloVypisu;
}

void TStartThread::Execute() {
  PozorovatelVlakna pozorovatel(*this);
  Databaza db(heslo_);
  if (!db.Pripoj(databaza_)) {
    pozorovatel.Riadok(std::string(100, '-'));
    pozorovatel.Riadok("Databázu nastavení " + CestaUtf8(databaza_) +
                       " sa nepodarilo otvoriť; konverzia sa nespustila.");
    vysledok_.zastaveny = true;
    return;
  }
  if (vsetky_) {
    vysledok_ = VykonajProfily(db, nastavenia_, pozorovatel);
    return;
  }
  EvidenciaDatabazy evidencia(db, profil_);
  vysledok_ = VykonajBeh(nastavenia_, evidencia, pozorovatel);
}

}  // namespace mirvano
