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

// The texts of Qt's own that its Slovak catalog leaves in English: the
// standard buttons of dialogs and message boxes (Cancel, Yes, No, ...) and
// the kinds of files that the file dialog names in its column "Typ".
class TextySlovensky final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* kontext, const char* text, const char*, int) const override {
    static const struct {
      const char* kontext;
      const char* anglicky;
      const char* slovensky;
    } kTexty[] = {{"QPlatformTheme", "OK", "OK"},
                  {"QPlatformTheme", "Save", "Uložiť"},
                  {"QPlatformTheme", "Save All", "Uložiť všetko"},
                  {"QPlatformTheme", "Open", "Otvoriť"},
                  {"QPlatformTheme", "&Yes", "&Áno"},
                  {"QPlatformTheme", "Yes to &All", "Áno pre &všetky"},
                  {"QPlatformTheme", "&No", "&Nie"},
                  {"QPlatformTheme", "N&o to All", "Ni&e pre všetky"},
                  {"QPlatformTheme", "Abort", "Prerušiť"},
                  {"QPlatformTheme", "Retry", "Opakovať"},
                  {"QPlatformTheme", "Ignore", "Ignorovať"},
                  {"QPlatformTheme", "Close", "Zavrieť"},
                  {"QPlatformTheme", "Cancel", "Zrušiť"},
                  {"QPlatformTheme", "Discard", "Zahodiť"},
                  {"QPlatformTheme", "Help", "Pomocník"},
                  {"QPlatformTheme", "Apply", "Použiť"},
                  {"QPlatformTheme", "Reset", "Obnoviť"},
                  {"QPlatformTheme", "Restore Defaults", "Obnoviť predvolené"},
                  {"QAbstractFileIconProvider", "Folder", "Priečinok"},
                  {"QAbstractFileIconProvider", "File Folder", "Priečinok súborov"},
                  {"QAbstractFileIconProvider", "Drive", "Jednotka"},
                  {"QAbstractFileIconProvider", "File", "Súbor"},
                  {"QAbstractFileIconProvider", "%1 File", "Súbor %1"},
                  {"QAbstractFileIconProvider", "Shortcut", "Odkaz"},
                  {"QAbstractFileIconProvider", "Alias", "Alias"},
                  {"QAbstractFileIconProvider", "Symbolic Link", "Symbolický odkaz"}};
    for (const auto& t : kTexty)
      if (std::strcmp(kontext, t.kontext) == 0 && std::strcmp(text, t.anglicky) == 0)
        return QString::fromUtf8(t.slovensky);
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool NacitajPrekladyQt(QCoreApplication& aplikacia) {
  QCoreApplication::installTranslator(new TextySlovensky(&aplikacia));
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

TDialogPriecinka::TDialogPriecinka(QWidget* vlastnik, const QString& vyzva, const QString& zaciatok)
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
