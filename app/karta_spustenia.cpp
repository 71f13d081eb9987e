/*
 * Turns clicks on the run buttons into the spustit signal and opens the log of runs or the last
 * output folder through the desktop services. It runs no conversion itself: whoever receives the
 * signals feeds lines and button states back through the public methods. Pripoj has to come before
 * a menu entry is triggered, because both entries use sluzby_ unchecked.
 */
#include "app/karta_spustenia.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <system_error>
#include <utility>

#include "app/frm_hlavny.h"
#include "app/kodovanie.h"
#include "ui_karta_spustenia.h"

namespace mirvano {

TKartaSpustenia::TKartaSpustenia(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::KartaSpustenia>()) {
  ui_->setupUi(this);
  connect(ui_->btnStart, &QPushButton::clicked, this, [this] { emit spustit(false, false); });
  connect(ui_->btnSkuska, &QPushButton::clicked, this, [this] { emit spustit(true, false); });
  connect(ui_->btnSpustitVsetky, &QPushButton::clicked, this,
          [this] { emit spustit(false, true); });

  // What there is to open: the log of runs and, after a run, its output
  // folder.
  auto* ponuka = new QMenu(ui_->btnOtvorit);
  // The path is read when the entry is triggered, so Pripoj may set it after construction.
  actZaznamBehov_ = ponuka->addAction(QStringLiteral("&Záznam behov"), this, [this] {
    sluzby_->OtvorAdresu(QUrl::fromLocalFile(TextZCesty(dennik_)));
  });
  actZaznamBehov_->setObjectName(QStringLiteral("actZaznamBehov"));
  actVystupnyPriecinok_ = ponuka->addAction(
      QStringLiteral("&Výstupný priečinok posledného behu"), this,
      [this] { sluzby_->OtvorAdresu(QUrl::fromLocalFile(vystupPoslednehoBehu_)); });
  actVystupnyPriecinok_->setObjectName(QStringLiteral("actVystupnyPriecinok"));
  actVystupnyPriecinok_->setEnabled(false);
  // Checked at each opening, since the log may appear or vanish while the tab lives. With the
  // error code nothing is thrown; a failed check just disables the entry.
  connect(ponuka, &QMenu::aboutToShow, this, [this] {
    std::error_code kod;
    actZaznamBehov_->setEnabled(std::filesystem::is_regular_file(dennik_, kod));
  });
  ui_->btnOtvorit->setMenu(ponuka);
}

// Defined here, where the Ui class is complete, as the unique_ptr needs to delete it.
TKartaSpustenia::~TKartaSpustenia() = default;

void TKartaSpustenia::Pripoj(const SluzbyOkna& sluzby, std::filesystem::path dennik) {
  sluzby_ = &sluzby;
  dennik_ = std::move(dennik);
}

void TKartaSpustenia::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  // A spontaneous event comes from the window system, such as a minimized window restored; it
  // emits nothing.
  if (!udalost->spontaneous()) emit zobrazena();
}

void TKartaSpustenia::Vycisti() { ui_->mmStart->clear(); }

void TKartaSpustenia::PridajRiadok(const QString& riadok) { ui_->mmStart->appendPlainText(riadok); }

void TKartaSpustenia::Povol(bool start, bool skuska, bool vsetky, bool znova) {
  ui_->btnStart->setEnabled(start);
  ui_->btnSkuska->setEnabled(skuska);
  ui_->btnSpustitVsetky->setEnabled(vsetky);
  ui_->chbZnova->setEnabled(znova);
}

bool TKartaSpustenia::Znova() const { return ui_->chbZnova->isChecked(); }

void TKartaSpustenia::ZrusZnova() { ui_->chbZnova->setChecked(false); }

// An empty folder disables the menu entry again.
void TKartaSpustenia::NastavVystupPoslednehoBehu(const QString& priecinok) {
  vystupPoslednehoBehu_ = priecinok;
  actVystupnyPriecinok_->setEnabled(!priecinok.isEmpty());
}

}  // namespace mirvano
