// The folder dialog of the settings tab: Qt's own dialog (in Slovak once
// Qt's translations are loaded), the same on every system, opening where the
// editor's folder is.
#pragma once

#include <QFileDialog>
#include <QString>

class QCoreApplication;

namespace mirvano {

// Where the dialog opens for the text of a folder editor: the folder itself
// when it exists, else its nearest existing parent; a relative text counts
// from the working folder. The top of the file system for an empty text or
// when nothing of the path exists.
QString ZaciatokDialogu(const QString& text);

// Loads Qt's own Slovak texts (standard dialogs and buttons, context menus of
// editors) into the application: from the folder of translations that the Qt
// installation names, or else from the folder "translations" beside the
// program (where Qt's deployment tool puts them on Windows); and the texts
// that catalog lacks: of the standard buttons (Cancel, Yes, No, ...) and of
// the kinds of files in the file dialog (Folder, File, ...).
// Answers whether Qt's catalog was found.
bool NacitajPrekladyQt(QCoreApplication& aplikacia);

class TDialogPriecinka : public QFileDialog {
  Q_OBJECT

 public:
  // Shows folders only; the title is `vyzva`, and it opens at
  // ZaciatokDialogu(`zaciatok`).
  TDialogPriecinka(QWidget* vlastnik, const QString& vyzva, const QString& zaciatok);

  // The chosen folder with the system's separators; empty until one is chosen.
  QString Vybrany() const { return vybrany_; }

 public slots:
  // The dialog's "choose" (its button, or Enter): a path typed into the name
  // field that names an existing folder is chosen as it is, rather than
  // opened; otherwise the dialog's own handling.
  void accept() override;

 private:
  QString vybrany_;
};

}  // namespace mirvano
