// The run tab: the run log (the settings summary, then what a run tells),
// which grows with the window and stays scrollable during a run, and the
// buttons that start a trial, a run of the profile shown or of every
// profile, with the choice to convert repeats too, and "Otvoriť" with the
// log of runs and the last run's output folder.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>

class QAction;

namespace Ui {
class KartaSpustenia;
}

namespace mirvano {

struct SluzbyOkna;

class TKartaSpustenia : public QWidget {
  Q_OBJECT

 public:
  explicit TKartaSpustenia(QWidget* parent = nullptr);
  ~TKartaSpustenia() override;

  // The desktop that "Otvoriť" opens through, and the log file of runs it
  // offers; the services outlive the tab.
  void Pripoj(const SluzbyOkna& sluzby, std::filesystem::path dennik);

  // The log emptied, and one line appended to it.
  void Vycisti();
  void PridajRiadok(const QString& riadok);
  // The run buttons and the choice to convert repeats, enabled as given.
  void Povol(bool start, bool skuska, bool vsetky, bool znova);
  // Whether exports converted before are to be converted again; the choice
  // holds for one run.
  bool Znova() const;
  void ZrusZnova();
  // The output folder of the last run, which "Otvoriť" offers from now on.
  void NastavVystupPoslednehoBehu(const QString& priecinok);

 signals:
  // The tab is shown (a switch to it, or the window shown on it): the
  // window writes a fresh summary.
  void zobrazena();
  // Štart, Skúška (`skuska`) or "Spustiť všetky" (`vsetky`) was clicked.
  void spustit(bool skuska, bool vsetky);

 protected:
  void showEvent(QShowEvent* udalost) override;

 private:
  std::unique_ptr<Ui::KartaSpustenia> ui_;
  const SluzbyOkna* sluzby_ = nullptr;
  std::filesystem::path dennik_;
  QString vystupPoslednehoBehu_;
  QAction* actZaznamBehov_ = nullptr;
  QAction* actVystupnyPriecinok_ = nullptr;
};

}  // namespace mirvano
