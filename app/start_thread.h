// The worker of one conversion run. The window hands it everything the run
// works on when it starts it; the worker runs the whole run on its own
// thread, on a connection of its own to the settings database, and reports
// what happens through signals. It never touches the window.
#pragma once

#include <QString>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <string>

#include "conversion/beh.h"

namespace mirvano {

class TStartThread : public QThread {
  Q_OBJECT

 public:
  // Whoever starts it connects finished() to deleteLater(), so that the
  // thread frees itself when the run has ended. The run of profile `profil`
  // with `nastavenia`; with `vsetky`, every profile in turn with its stored
  // settings, and of `nastavenia` only Znova, Skuska and UlozitCislo count.
  // Every line of the run's log is also appended to the log file `dennik`,
  // after a line naming the program folder and the lines of the run's
  // settings; an empty path keeps no log file. A run that is no trial ends
  // with a verified copy of `databaza` beside it (ZalohujNastavenia), while
  // the window still holds the program folder; a copy that fails adds its
  // line to the log.
  TStartThread(NastaveniaBehu nastavenia, std::int64_t profil, std::filesystem::path databaza,
               std::string heslo, std::filesystem::path dennik = {},
               std::filesystem::path priecinokProgramu = {}, bool vsetky = false);

  // How the run went (of every profile together, with `vsetky`); read it
  // after finished().
  const VysledokBehu& Vysledok() const { return vysledok_; }

 signals:
  // One line of the run log.
  void riadok(const QString& riadok);
  // The run of profile `profil` begins: the statements written from now on
  // are its own.
  void profilBehu(qint64 profil);
  // A statement stands in the output folder; `dalsieCislo` is the number the
  // next one gets.
  void vypisZapisany(int cislo, int dalsieCislo);
  // The run starts on export `poradie` of `pocet`.
  void postup(int poradie, int pocet, const QString& nazov);

 protected:
  void run() override { Execute(); }

 private:
  void Execute();

  const NastaveniaBehu nastavenia_;
  const std::int64_t profil_;
  const std::filesystem::path databaza_;
  const std::string heslo_;
  const std::filesystem::path dennik_;
  const std::filesystem::path priecinokProgramu_;
  const bool vsetky_;
  VysledokBehu vysledok_;
};

}  // namespace mirvano
