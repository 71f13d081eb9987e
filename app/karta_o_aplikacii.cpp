#include "app/karta_o_aplikacii.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>
#include <utility>

#include "app/frm_hlavny.h"
#include "ui_karta_o_aplikacii.h"

namespace mirvano {

namespace {

// The web address as the tab shows it: without its scheme and final slash.
QString ZobrazenaAdresa(QString adresa) {
  for (const QString& schema : {QStringLiteral("https://"), QStringLiteral("http://")})
    if (adresa.startsWith(schema)) adresa.remove(0, schema.size());
  if (adresa.endsWith(QLatin1Char('/'))) adresa.chop(1);
  return adresa;
}

}  // namespace

TKartaOAplikacii::TKartaOAplikacii(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::KartaOAplikacii>()) {
  ui_->setupUi(this);
  ui_->imgIkona->setPixmap(QPixmap(QStringLiteral(":/mirvano/ikona.png")));
  ui_->imgLogo->setPixmap(QPixmap(QStringLiteral(":/mirvano/logo.png")));

  QFont nadpis = font();
  nadpis.setPixelSize(27);
  ui_->lblNadpis->setFont(nadpis);

  // The maker's name in a heavy face, silver and grey.
  QFont logo = font();
  logo.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Arial"),
                    QStringLiteral("Nimbus Sans"), logo.family()});
  logo.setWeight(QFont::Black);
  logo.setPixelSize(21);
  ui_->lblLogoMir->setFont(logo);
  ui_->lblLogoVano->setFont(logo);
  QPalette striebro = ui_->lblLogoMir->palette();
  striebro.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  ui_->lblLogoMir->setPalette(striebro);
  QPalette siva = ui_->lblLogoVano->palette();
  siva.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  ui_->lblLogoVano->setPalette(siva);

  // Links in the system's highlight colour.
  for (QLabel* odkaz : {ui_->lblPohoda, ui_->lblWeb}) {
    QPalette farby = odkaz->palette();
    farby.setColor(QPalette::WindowText, farby.color(QPalette::Highlight));
    odkaz->setPalette(farby);
  }

  ui_->lblWeb->setText(ZobrazenaAdresa(kAdresaVyrobcu));
  ui_->lblCopyright->setText(kPoznamkaVyrobcu + QStringLiteral(", všetky práva vyhradené"));
  ui_->lblPohoda->setToolTip(kAdresaPohody);
  for (QWidget* vyrobca :
       {static_cast<QWidget*>(ui_->imgLogo), static_cast<QWidget*>(ui_->lblLogoMir),
        static_cast<QWidget*>(ui_->lblLogoVano), static_cast<QWidget*>(ui_->lblWeb)})
    vyrobca->setToolTip(kAdresaVyrobcu);

  for (QLabel* klikatelny : {ui_->lblVerziaCislo, ui_->lblPohoda, ui_->imgLogo, ui_->lblLogoMir,
                             ui_->lblLogoVano, ui_->lblWeb, ui_->lblVzdialenaPomoc})
    klikatelny->installEventFilter(this);
}

TKartaOAplikacii::~TKartaOAplikacii() = default;

void TKartaOAplikacii::Pripoj(const SluzbyOkna& sluzby, QString pomoc) {
  sluzby_ = &sluzby;
  pomoc_ = std::move(pomoc);
}

void TKartaOAplikacii::NastavVerziu(const QString& verzia) { ui_->lblVerziaCislo->setText(verzia); }

bool TKartaOAplikacii::eventFilter(QObject* objekt, QEvent* udalost) {
  if (udalost->type() != QEvent::MouseButtonRelease || sluzby_ == nullptr)
    return QWidget::eventFilter(objekt, udalost);
  auto* mys = static_cast<QMouseEvent*>(udalost);
  auto* widget = qobject_cast<QWidget*>(objekt);
  if (mys->button() != Qt::LeftButton || !widget || !widget->rect().contains(mys->pos()))
    return QWidget::eventFilter(objekt, udalost);
  if (objekt == ui_->lblVerziaCislo) emit poznamky();
  if (objekt == ui_->lblPohoda) sluzby_->OtvorAdresu(QUrl(kAdresaPohody));
  if (objekt == ui_->imgLogo || objekt == ui_->lblLogoMir || objekt == ui_->lblLogoVano ||
      objekt == ui_->lblWeb)
    sluzby_->OtvorAdresu(QUrl(kAdresaVyrobcu));
  if (objekt == ui_->lblVzdialenaPomoc) sluzby_->SpustiProgram(pomoc_);
  return QWidget::eventFilter(objekt, udalost);
}

}  // namespace mirvano
