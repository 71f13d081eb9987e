// Mirvano: converts bank-statement exports into statement files that the
// POHODA accounting system imports. One window, started here.
#include <QApplication>
#include <QIcon>

#include "app/dialog_priecinka.h"
#include "app/frm_hlavny.h"
#include "app/frm_info.h"

int main(int argc, char** argv) {
  QApplication aplikacia(argc, argv);
  // Also names the user's data folder (QStandardPaths::AppDataLocation).
  QApplication::setApplicationName(QStringLiteral("Mirvano"));
  // Qt's own dialogs and context menus speak the program's language.
  mirvano::NacitajPrekladyQt(aplikacia);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/mirvano/ikona-256.png")));

  // The main window first: its creation runs the start-up of the settings
  // store and sets the paths that the release-notes window reads.
  mirvano::TfrmHlavny frmHlavny;
  mirvano::TfrmInfo frmInfo(frmHlavny);
  frmHlavny.NastavOknoInfo(&frmInfo);
  frmHlavny.show();
  return aplikacia.exec();
}
