// The worker of one conversion run. It is started by the start button, runs
// the whole run on its own thread with the main window as the run's host,
// and frees itself when the run has ended.
#pragma once

#include <QThread>

#include "beh.h"

namespace mirvano {

class TfrmHlavny;

// The main window as the run's host. The run calls it from the worker
// thread; every call is carried out on the window's thread while the worker
// waits for it to finish.
class HostOkna final : public HostBehu {
 public:
  explicit HostOkna(TfrmHlavny& okno) : okno_(okno) {}

  void NastavStav(const std::string& text) override;
  void NastavKurzorCakania(bool cakanie) override;
  void PovolOkno(bool povolit) override;
  void PridajRiadok(const std::string& riadok) override;
  NastaveniaBehu Nastavenia() override;
  int CisloVypisu() override;
  void NastavCisloVypisu(int cislo) override;
  void UlozCisloVypisu(int cislo) override;

 private:
  template <typename Funkcia>
  void NaVlakneOkna(Funkcia&& funkcia);

  TfrmHlavny& okno_;
};

class TStartThread : public QThread {
  Q_OBJECT

 public:
  // Whoever starts it connects finished() to deleteLater(), so that the
  // thread frees itself when the run has ended.
  explicit TStartThread(TfrmHlavny& okno);

 protected:
  void run() override { Execute(); }

 private:
  void Execute();

  TfrmHlavny& okno_;
};

}  // namespace mirvano
