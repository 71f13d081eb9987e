// One window per installation: a second start of the program brings the
// window that is open to the front instead of opening another over it.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace mirvano {

// The guard of one program folder for one user. The first start holds a lock
// file, which decides between starts without a race, and listens on a local
// socket named after the folder; a later start finds the lock held, tells
// the first one through the socket to come to the front, and ends.
class JedinaInstancia : public QObject {
  Q_OBJECT

 public:
  // How Zacni ended.
  enum class Stav {
    // This start is the first: it holds the lock and hears later starts.
    Prva,
    // Another start holds the lock and has been told to come to the front.
    Druha,
    // Neither could be settled (the lock file cannot be made, or the start
    // that holds it does not answer): the program goes on without a guard.
    Bez,
  };

  // The guard of the program folder `priecinokProgramu`, its lock file in
  // the folder `priecinokZamku` (the user's temporary folder).
  JedinaInstancia(const QString& priecinokProgramu, const QString& priecinokZamku,
                  QObject* parent = nullptr);
  ~JedinaInstancia() override;

  // Takes the lock and listens for later starts; when another start holds
  // the lock, tells it to come to the front instead. A lock left by a start
  // that no longer runs (a killed one) is taken over, and so is its socket.
  // A start that holds the lock but does not listen yet is waited for a
  // few seconds.
  Stav Zacni();

  // The local socket's name for the program folder `priecinokProgramu` and
  // the user whose home is `domov`: a hash of both, short, and valid as a
  // Windows pipe's name and a Unix socket's alike.
  static QString NazovServera(const QString& priecinokProgramu, const QString& domov);

 signals:
  // A later start asked this one to come to the front.
  void zobrazit();

 private:
  // Takes the later starts' connections and hears their request.
  void PrijmiSpojenia();

  QString nazov_;
  QLockFile zamok_;
  QLocalServer* server_ = nullptr;
};

}  // namespace mirvano
