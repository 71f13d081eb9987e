// The profile bar over the window's tabs: the selector of the profile shown
// and its buttons "Nový", "Premenovať" and "Odstrániť". It adds, renames and
// removes profiles in the store, asking and telling through the window's
// services; what the window then shows is the window's matter, told by
// signals.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "settings/nastavenia.h"

namespace Ui {
class PanelProfilov;
}

namespace mirvano {

class Databaza;
struct SluzbyOkna;

class TPanelProfilov : public QWidget {
  Q_OBJECT

 public:
  explicit TPanelProfilov(QWidget* parent = nullptr);
  ~TPanelProfilov() override;

  // The store the profiles are read from and changed in, and the desktop
  // the bar asks and tells through; both outlive the bar.
  void Pripoj(Databaza& db, const SluzbyOkna& sluzby);
  // Fills the selector from the store, `profil` selected; false (and the
  // bar disabled) when the profiles cannot be read.
  bool Napln(std::int64_t profil);
  // The name of the selected profile as the selector shows it.
  QString Nazov() const;
  // The profiles the selector holds, by Id and name, in its order.
  std::vector<std::pair<std::int64_t, QString>> Zobrazene() const;
  // Enables the selector and its buttons; "Odstrániť" only while more than
  // one profile stands. Nothing is enabled before Napln has filled it.
  void Povol(bool povolit);

 signals:
  // The bookkeeper chose another profile in the selector.
  void vybrany(qint64 profil);
  // A new profile `profil` was stored (NastaveniaNovehoProfilu of the one
  // shown): the window shows it.
  void pridany(qint64 profil);
  // The profile shown got another name; the selector shows it already.
  void premenovany();
  // The profile shown was removed; `vybrany` is the one the store selects
  // now.
  void odstraneny(qint64 vybrany);

 private:
  std::int64_t Profil() const;
  void NovyClick();
  void PremenovatClick();
  void OdstranitClick();
  // A box that says why a profile could not be changed.
  void Chyba(const QString& co, const std::string& dovod);

  std::unique_ptr<Ui::PanelProfilov> ui_;
  Databaza* db_ = nullptr;
  const SluzbyOkna* sluzby_ = nullptr;
  bool naplneny_ = false;
};

}  // namespace mirvano
