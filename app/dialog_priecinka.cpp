#include "app/dialog_priecinka.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <utility>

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

namespace {

// The standard buttons of dialogs and message boxes (Cancel, Yes, No, ...),
// which Qt's Slovak catalog leaves untranslated.
class TlacidlaSlovensky final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* kontext, const char* text, const char*, int) const override {
    if (std::strcmp(kontext, "QPlatformTheme") != 0) return {};
    static const std::pair<const char*, const char*> kTlacidla[] = {
        {"OK", "OK"},
        {"Save", "Uložiť"},
        {"Save All", "Uložiť všetko"},
        {"Open", "Otvoriť"},
        {"&Yes", "&Áno"},
        {"Yes to &All", "Áno pre &všetky"},
        {"&No", "&Nie"},
        {"N&o to All", "Ni&e pre všetky"},
        {"Abort", "Prerušiť"},
        {"Retry", "Opakovať"},
        {"Ignore", "Ignorovať"},
        {"Close", "Zavrieť"},
        {"Cancel", "Zrušiť"},
        {"Discard", "Zahodiť"},
        {"Help", "Pomocník"},
        {"Apply", "Použiť"},
        {"Reset", "Obnoviť"},
        {"Restore Defaults", "Obnoviť predvolené"}};
    for (const auto& [anglicky, slovensky] : kTlacidla)
      if (std::strcmp(text, anglicky) == 0) return QString::fromUtf8(slovensky);
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool NacitajPrekladyQt(QCoreApplication& aplikacia) {
  QCoreApplication::installTranslator(new TlacidlaSlovensky(&aplikacia));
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
