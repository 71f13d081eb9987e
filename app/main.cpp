// Mirvano: converts bank-statement exports into statement files that the
// POHODA accounting system imports. One window, started here.
#include <QApplication>
#include <QIcon>

#include "app/frm_hlavny.h"
#include "app/frm_info.h"

int main(int argc, char** argv) {
  QApplication aplikacia(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Mirvano"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/mirvano/ikona-256.png")));

  // The main window first: its creation runs the start-up of the settings
  // store and sets the paths that the release-notes window reads.
  mirvano::TfrmHlavny frmHlavny;
  mirvano::TfrmInfo frmInfo(frmHlavny);
  frmHlavny.NastavOknoInfo(&frmInfo);
  frmHlavny.show();
  return aplikacia.exec();
}
