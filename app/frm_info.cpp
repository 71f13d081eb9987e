#include "app/frm_info.h"

#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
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
  setFont(hlavny.font());  // a window of its own takes no font from its parent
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
    if (i > 0) text += '\n';
    text += riadky[i];
  }
  const QString poznamky = ZWindows1250(text);
  ui_->Memo->setPlainText(poznamky);

  // The window is made for lines of Tahoma 8; where the font draws them wider,
  // it grows so that the lines of the notes are not broken.
  const QFontMetrics metriky(ui_->Memo->font());
  int najsirsi = 0;
  for (const QString& riadok : poznamky.split(QLatin1Char('\n')))
    najsirsi = std::max(najsirsi, metriky.horizontalAdvance(riadok));
  const int okraje = 2 * ui_->Memo->frameWidth() +
                     2 * static_cast<int>(ui_->Memo->document()->documentMargin()) +
                     ui_->Memo->verticalScrollBar()->sizeHint().width() + 4;
  int sirka = std::max(width(), najsirsi + okraje);
  if (const QScreen* obrazovka = hlavny.screen())
    sirka = std::min(sirka, obrazovka->availableGeometry().width() * 9 / 10);
  resize(sirka, height());
}

}  // namespace mirvano
