// Mirvano: converts bank-statement exports into statement files that the
// POHODA accounting system imports. One window, started here.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdlib>

#include "app/dialog_priecinka.h"
#include "app/frm_hlavny.h"
#include "app/frm_info.h"
#include "app/jedina_instancia.h"
#include "common/subory.h"

namespace {

// Ends the program once the window it watches has been painted: with
// MIRVANO_MERAJ_SPUSTENIE set, the benchmark times the start-up to a visible
// window so.
class KoniecPoVykresleni : public QObject {
 public:
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    if (udalost->type() == QEvent::Paint && !hotovo_) {
      hotovo_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(objekt, udalost);
  }

 private:
  bool hotovo_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  mirvano::PlatformaPodrzUvolnenuPamat();
  QApplication aplikacia(argc, argv);
  // Also names the user's data folder (QStandardPaths::AppDataLocation).
  QApplication::setApplicationName(QStringLiteral("Mirvano"));
  // One window per program folder: a second start brings the open window to
  // the front and ends here, before it touches user.dat.
  mirvano::JedinaInstancia instancia(QCoreApplication::applicationDirPath(), QDir::tempPath());
  if (instancia.Zacni() == mirvano::JedinaInstancia::Stav::Druha) return 0;
  // Qt's own dialogs and context menus speak the program's language.
  mirvano::NacitajPrekladyQt(aplikacia);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/mirvano/ikona-256.png")));

  // The main window first: its creation runs the start-up of the settings
  // store and sets the paths that the release-notes window reads.
  mirvano::TfrmHlavny frmHlavny;
  mirvano::TfrmInfo frmInfo(frmHlavny);
  frmHlavny.NastavOknoInfo(&frmInfo);
  QObject::connect(&instancia, &mirvano::JedinaInstancia::zobrazit, &frmHlavny,
                   &mirvano::TfrmHlavny::PrinesDopredu);
  KoniecPoVykresleni meranie;
  if (std::getenv("MIRVANO_MERAJ_SPUSTENIE") != nullptr) frmHlavny.installEventFilter(&meranie);
  frmHlavny.show();
  return aplikacia.exec();
}
