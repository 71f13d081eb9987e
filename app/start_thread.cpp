#include "start_thread.h"

#include <QMetaObject>
#include <QString>

#include "frm_hlavny.h"

namespace mirvano {

template <typename Funkcia>
void HostOkna::NaVlakneOkna(Funkcia&& funkcia) {
  QMetaObject::invokeMethod(&okno_, std::forward<Funkcia>(funkcia), Qt::BlockingQueuedConnection);
}

void HostOkna::NastavStav(const std::string& text) {
  const QString t = QString::fromStdString(text);
  NaVlakneOkna([&] { okno_.NastavStavBehu(t); });
}

void HostOkna::NastavKurzorCakania(bool cakanie) {
  NaVlakneOkna([&] { okno_.NastavKurzorCakania(cakanie); });
}

void HostOkna::PovolOkno(bool povolit) {
  NaVlakneOkna([&] { okno_.PovolOkno(povolit); });
}

void HostOkna::PridajRiadok(const std::string& riadok) {
  const QString r = QString::fromStdString(riadok);
  NaVlakneOkna([&] { okno_.PridajRiadok(r); });
}

NastaveniaBehu HostOkna::Nastavenia() {
  NastaveniaBehu nastavenia;
  NaVlakneOkna([&] { nastavenia = okno_.NastaveniaBehuZEditorov(); });
  return nastavenia;
}

int HostOkna::CisloVypisu() {
  int cislo = 0;
  NaVlakneOkna([&] { cislo = okno_.CisloVypisu(); });
  return cislo;
}

void HostOkna::NastavCisloVypisu(int cislo) {
  NaVlakneOkna([&] { okno_.NastavCisloVypisu(cislo); });
}

void HostOkna::UlozCisloVypisu(int cislo) {
  NaVlakneOkna([&] { okno_.UlozCisloVypisuZBehu(cislo); });
}

TStartThread::TStartThread(TfrmHlavny& okno) : okno_(okno) {}

void TStartThread::Execute() {
  HostOkna host(okno_);
  VykonajBeh(host);
}

}  // namespace mirvano
