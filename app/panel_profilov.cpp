/*
 * Turns the clicks on the profile bar into changes in the store and reports the outcome by
 * signals. Pripoj has to run first, since Napln and the button handlers follow db_ and sluzby_
 * unchecked. Napln then loads the profiles, each item carrying its Id as data, and from that data
 * Profil() tells the handlers which profile they work on. A store change that fails ends in a box
 * from Chyba and no signal.
 */
#include "app/panel_profilov.h"

#include <QComboBox>
#include <QPushButton>
#include <optional>

#include "app/frm_hlavny.h"
#include "app/kodovanie.h"
#include "settings/databaza.h"
#include "settings/profily.h"
#include "sluzby/kontrola_profilov.h"
#include "ui_panel_profilov.h"

namespace mirvano {

TPanelProfilov::TPanelProfilov(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PanelProfilov>()) {
  ui_->setupUi(this);
  // A long name shows shortened with its whole name in the tooltip.
  ui_->cbProfil->NastavPopis(ui_->cbProfil->toolTip());
  // activated fires only when the user picks an item, so the clear and refill in Napln emit no
  // vybrany. Picking the item already shown emits it again.
  connect(ui_->cbProfil, &QComboBox::activated, this, [this](int index) {
    const std::int64_t profil = ui_->cbProfil->itemData(index).toLongLong();
    emit vybrany(profil);
  });
  connect(ui_->btnNovyProfil, &QPushButton::clicked, this, &TPanelProfilov::NovyClick);
  connect(ui_->btnPremenovatProfil, &QPushButton::clicked, this, &TPanelProfilov::PremenovatClick);
  connect(ui_->btnOdstranitProfil, &QPushButton::clicked, this, &TPanelProfilov::OdstranitClick);
  Povol(false);
}

// Defined here because deleting ui_ needs the whole Ui::PanelProfilov, which the header only
// declares.
TPanelProfilov::~TPanelProfilov() = default;

void TPanelProfilov::Pripoj(Databaza& db, const SluzbyOkna& sluzby) {
  db_ = &db;
  sluzby_ = &sluzby;
}

// When no profile has the Id `profil`, the combo box keeps the first one added as current. After a
// failed read the selector is left empty and Profil() gives 0.
bool TPanelProfilov::Napln(std::int64_t profil) {
  const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(*db_);
  QComboBox* cb = ui_->cbProfil;
  cb->clear();
  if (profily)
    for (const mirvano::Profil& p : *profily) {
      cb->addItem(ZUtf8(p.Nazov), QVariant::fromValue<qint64>(p.Id));
      if (p.Id == profil) cb->setCurrentIndex(cb->count() - 1);
    }
  // Set before Povol, which reads it; the items must be in by then too, as Povol counts them.
  naplneny_ = profily.ok();
  Povol(profily.ok());
  return profily.ok();
}

QString TPanelProfilov::Nazov() const { return ui_->cbProfil->currentText(); }

std::int64_t TPanelProfilov::Profil() const { return ui_->cbProfil->currentData().toLongLong(); }

std::vector<std::pair<std::int64_t, QString>> TPanelProfilov::Zobrazene() const {
  std::vector<std::pair<std::int64_t, QString>> zobrazene;
  for (int i = 0; i < ui_->cbProfil->count(); ++i)
    zobrazene.emplace_back(ui_->cbProfil->itemData(i).toLongLong(), ui_->cbProfil->itemText(i));
  return zobrazene;
}

void TPanelProfilov::Povol(bool povolit) {
  // Without profiles read from a store there is nothing to work on.
  povolit = povolit && naplneny_;
  ui_->cbProfil->setEnabled(povolit);
  ui_->btnNovyProfil->setEnabled(povolit);
  ui_->btnPremenovatProfil->setEnabled(povolit);
  // The last profile stays.
  ui_->btnOdstranitProfil->setEnabled(povolit && ui_->cbProfil->count() > 1);
}

void TPanelProfilov::Chyba(const QString& co, const std::string& dovod) {
  sluzby_->ZobrazChybu(window(), QStringLiteral("Profil"),
                       co + QStringLiteral(": ") + ZUtf8(dovod) + QLatin1Char('.'));
}

void TPanelProfilov::NovyClick() {
  const std::optional<QString> nazov = sluzby_->ZadajText(
      window(), QStringLiteral("Nový profil"), QStringLiteral("Názov nového profilu:"), QString());
  if (!nazov) return;
  // A new profile starts from the settings shown; from the defaults when they cannot be read.
  const Vysledok<Nastavenia> zobrazeny = NacitajNastavenia(*db_, Profil());
  const Vysledok<std::int64_t> profil = PridajProfil(
      *db_, nazov->toStdString(), NastaveniaNovehoProfilu(zobrazeny ? *zobrazeny : Nastavenia{}));
  if (!profil) {
    Chyba(QStringLiteral("Profil sa nepodarilo pridať"), profil.dovod());
    return;
  }
  // The selector does not hold the new profile yet; it appears there only after another Napln.
  emit pridany(*profil);
}

void TPanelProfilov::PremenovatClick() {
  const std::optional<QString> nazov =
      sluzby_->ZadajText(window(), QStringLiteral("Premenovať profil"),
                         QStringLiteral("Nový názov profilu:"), Nazov());
  if (!nazov) return;
  if (const Vysledok<void> v = PremenujProfil(*db_, Profil(), nazov->toStdString()); !v) {
    Chyba(QStringLiteral("Profil sa nepodarilo premenovať"), v.dovod());
    return;
  }
  // Profil() is read before Napln clears the selector, so the renamed profile stays selected.
  Napln(Profil());
  emit premenovany();
}

void TPanelProfilov::OdstranitClick() {
  if (ui_->cbProfil->count() <= 1) return;
  if (!sluzby_->Otazka(window(), QStringLiteral("Odstrániť profil"),
                       QStringLiteral("Odstrániť profil „%1“? Jeho nastavenia sa stratia; záznam "
                                      "o konverziách jeho výpisov zostane.")
                           .arg(Nazov())))
    return;
  if (const Vysledok<void> v = OdstranProfil(*db_, Profil()); !v) {
    Chyba(QStringLiteral("Profil sa nepodarilo odstrániť"), v.dovod());
    return;
  }
  // The store is asked which profile is selected now, because the selector still lists the removed
  // one.
  const Vysledok<std::int64_t> vybrany = VybranyProfil(*db_);
  if (!vybrany) {
    Chyba(QStringLiteral("Vybraný profil sa nepodarilo zistiť"), vybrany.dovod());
    return;
  }
  emit odstraneny(*vybrany);
}

}  // namespace mirvano
