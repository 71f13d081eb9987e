#include "app/dialog_priecinka.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>

namespace mirvano {

QString ZaciatokDialogu(const QString& text) {
  if (text.trimmed().isEmpty()) return QDir::rootPath();
  QString cesta = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(text)).absoluteFilePath());
  while (!QFileInfo(cesta).isDir()) {
    const QString rodic = QFileInfo(cesta).absolutePath();
    if (rodic == cesta) return QDir::rootPath();
    cesta = rodic;
  }
  return QDir::toNativeSeparators(cesta);
}

bool NacitajPrekladyQt(QCoreApplication& aplikacia) {
  const QLocale slovensky(QLocale::Slovak, QLocale::Slovakia);
  for (const QString& priecinok :
       {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
    auto* preklad = new QTranslator(&aplikacia);
    if (preklad->load(slovensky, QStringLiteral("qtbase"), QStringLiteral("_"), priecinok)) {
      QCoreApplication::installTranslator(preklad);
      return true;
    }
    delete preklad;
  }
  return false;
}

TDialogPriecinka::TDialogPriecinka(QWidget* vlastnik, const QString& vyzva,
                                   const QString& zaciatok)
    : QFileDialog(vlastnik, vyzva, ZaciatokDialogu(zaciatok)) {
  setFileMode(QFileDialog::Directory);
  // Qt's own dialog: the system's may neither speak Slovak nor choose a
  // typed folder.
  setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void TDialogPriecinka::accept() {
  const auto* nazov = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString text = nazov ? nazov->text().trimmed() : QString();
  if (!text.isEmpty()) {
    const QFileInfo typed(directory(), QDir::fromNativeSeparators(text));
    if (typed.isDir()) {
      vybrany_ = QDir::toNativeSeparators(QDir::cleanPath(typed.absoluteFilePath()));
      QDialog::accept();
      return;
    }
  }
  QFileDialog::accept();
  if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
    vybrany_ = QDir::toNativeSeparators(selectedFiles().constFirst());
}

}  // namespace mirvano
