#include "app/jedina_instancia.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace mirvano {

namespace {

// What a later start sends: come to the front.
constexpr char kZobraz[] = "zobraz\n";
// How long a later start tries to reach the first one, which takes its lock
// a moment before it listens.
constexpr qint64 kCakanieMs = 3000;
constexpr int kPokusMs = 500;

}  // namespace

QString JedinaInstancia::NazovServera(const QString& priecinokProgramu, const QString& domov) {
  // The same folder by another spelling is the same installation.
  QString priecinok = QFileInfo(priecinokProgramu).canonicalFilePath();
  if (priecinok.isEmpty()) priecinok = QDir::cleanPath(QDir(priecinokProgramu).absolutePath());
#ifdef Q_OS_WIN
  priecinok = priecinok.toLower();
#endif
  const QByteArray odtlacok =
      QCryptographicHash::hash((priecinok + QLatin1Char('\n') + domov).toUtf8(),
                               QCryptographicHash::Sha256)
          .toHex()
          .left(20);
  return QStringLiteral("mirvano-") + QString::fromLatin1(odtlacok);
}

JedinaInstancia::JedinaInstancia(const QString& priecinokProgramu, const QString& priecinokZamku,
                                 QObject* parent)
    : QObject(parent),
      nazov_(NazovServera(priecinokProgramu, QDir::homePath())),
      zamok_(QDir(priecinokZamku).filePath(nazov_ + QStringLiteral(".lock"))) {
  // A window stays open for days: only a lock whose process no longer runs
  // is stale, never one that is merely old.
  zamok_.setStaleLockTime(0);
}

JedinaInstancia::~JedinaInstancia() {
  // The socket goes before the lock, so that a start that finds the lock
  // free finds no socket of this one either.
  delete server_;
}

JedinaInstancia::Stav JedinaInstancia::Zacni() {
  QElapsedTimer cas;
  cas.start();
  for (;;) {
    // A lock whose process no longer runs is removed here and taken.
    if (zamok_.tryLock(0)) {
      server_ = new QLocalServer(this);
      server_->setSocketOptions(QLocalServer::UserAccessOption);
      // The socket of a start that was killed may stay behind; the lock
      // says that no other start uses it.
      QLocalServer::removeServer(nazov_);
      if (!server_->listen(nazov_)) return Stav::Bez;
      connect(server_, &QLocalServer::newConnection, this, &JedinaInstancia::PrijmiSpojenia);
      return Stav::Prva;
    }
    if (zamok_.error() != QLockFile::LockFailedError) return Stav::Bez;
    QLocalSocket spojenie;
    spojenie.connectToServer(nazov_);
    if (spojenie.waitForConnected(kPokusMs)) {
      spojenie.write(kZobraz);
      if (spojenie.waitForBytesWritten(kPokusMs)) {
        spojenie.disconnectFromServer();
        if (spojenie.state() != QLocalSocket::UnconnectedState)
          spojenie.waitForDisconnected(kPokusMs);
        return Stav::Druha;
      }
    }
    if (cas.elapsed() >= kCakanieMs) return Stav::Bez;
    QThread::msleep(100);
  }
}

void JedinaInstancia::PrijmiSpojenia() {
  while (QLocalSocket* spojenie = server_->nextPendingConnection()) {
    connect(spojenie, &QLocalSocket::disconnected, spojenie, &QObject::deleteLater);
    auto pocuj = [this, spojenie] {
      if (!spojenie->canReadLine()) return;
      if (spojenie->readLine() == kZobraz) emit zobrazit();
      spojenie->disconnectFromServer();
    };
    connect(spojenie, &QLocalSocket::readyRead, this, pocuj);
    pocuj();  // what came before the connection was taken
  }
}

}  // namespace mirvano
