/*
 * Fills the release-notes dialog once, during construction: the file at the main window's
 * CestaInfo is read whole, split into lines, joined again with single newlines and put into the
 * memo. A file that cannot be read is told through the main window's error box.
 */
#include "app/frm_info.h"

#include <string>

#include "app/frm_hlavny.h"
#include "app/kodovanie.h"
#include "common/subory.h"
#include "common/text.h"
#include "settings/spustenie.h"
#include "ui_frm_info.h"

namespace mirvano {

TfrmInfo::TfrmInfo(TfrmHlavny& hlavny) : QDialog(&hlavny), ui_(std::make_unique<Ui::frmInfo>()) {
  ui_->setupUi(this);
  // A resizable frame with the system menu and the maximize box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  FormCreate(hlavny);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::FormCreate(TfrmHlavny& hlavny) {
  const std::filesystem::path& cesta = hlavny.Cesty().CestaInfo;
  // An empty path, or one that KontrolaSuboru refuses, leaves the memo untouched and raises no
  // box.
  if (cesta.empty() || !KontrolaSuboru(cesta)) return;
  std::string obsah;
  if (const Vysledok<void> v = NacitajSubor(cesta, obsah); !v) {
    hlavny.ZobrazVseobecnuChybu(
        QStringLiteral("Súbor %1 sa nepodarilo otvoriť: %2")
            .arg(QString::fromStdString(NazovUtf8(cesta)), QString::fromStdString(v.dovod())));
    return;
  }
  // Line by line, whatever line ends the file uses.
  const Riadky riadky(std::move(obsah));
  std::string text;
  for (std::size_t i = 0; i < riadky.size(); ++i) {
    // The separator goes before each line but the first, so no newline is added at the end.
    if (i > 0) text += '\n';
    text += riadky[i];
  }
  ui_->Memo->setPlainText(ZWindows1250(text));
}

}  // namespace mirvano
