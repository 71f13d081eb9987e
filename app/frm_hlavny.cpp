#include "app/frm_hlavny.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "app/dialog_mapovania.h"
#include "app/dialog_priecinka.h"
#include "app/frm_info.h"
#include "app/karta_historie.h"
#include "app/start_thread.h"
#include "app/up_down.h"
#include "app/validator_uctu.h"
#include "common/dennik.h"
#include "common/text.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/profily.h"
#include "ui_frm_hlavny.h"

// Resources of a static library are registered by name, outside any namespace.
static void RegistrujZdroje() { Q_INIT_RESOURCE(mirvano); }

namespace mirvano {

const QString kAdresaPohody = QStringLiteral("https://www.stormware.sk/pohoda/");
const QString kAdresaVyrobcu = QStringLiteral(MIRVANO_WEB_ADDRESS);
const QString kPoznamkaVyrobcu = QStringLiteral("© Mirvano");
// The trailing blank keeps the text off the window edge, as the run status does.
const QString kNeulozene = QStringLiteral("Nastavenie sa nepodarilo uložiť! ");
const QString kNadpisUpozornenia = QStringLiteral("Upozornenie");

namespace {

// As many digits as the highest statement number has.
constexpr int kLimitCislaVypisu = [] {
  int cislice = 0;
  for (int n = kNajvyssieCisloVypisu; n > 0; n /= 10) ++cislice;
  return cislice;
}();

const QString kVyzvaVstup =
    QStringLiteral("Vyberte priečinok so vstupnými súbormi pre konverziu výpisov:");
const QString kVyzvaVystup =
    QStringLiteral("Vyberte priečinok pre výstupné súbory z konverzie výpisov:");

QString ZUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path CestaZTextu(const QString& text) {
#ifdef _WIN32
  return std::filesystem::path(text.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

QString TextZCesty(const std::filesystem::path& cesta) {
#ifdef _WIN32
  return QString::fromStdWString(cesta.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(cesta.native()));
#endif
}

// The web address as the about tab shows it: without its scheme and final
// slash.
QString ZobrazenaAdresa(QString adresa) {
  for (const QString& schema : {QStringLiteral("https://"), QStringLiteral("http://")})
    if (adresa.startsWith(schema)) adresa.remove(0, schema.size());
  if (adresa.endsWith(QLatin1Char('/'))) adresa.chop(1);
  return adresa;
}

// A label sizes itself to its text as the font draws it; a right-aligned
// label keeps its right edge.
void PrisposobStitok(QLabel* stitok) {
  const QRect povodne = stitok->geometry();
  const int sirka = stitok->sizeHint().width();
  if (stitok->alignment() & Qt::AlignRight)
    stitok->setGeometry(povodne.right() + 1 - sirka, povodne.y(), sirka, povodne.height());
  else
    stitok->setGeometry(povodne.x(), povodne.y(), sirka, povodne.height());
}

}  // namespace

SluzbyOkna SluzbyOkna::Systemove() {
  SluzbyOkna sluzby;
  sluzby.ZobrazChybu = [](QWidget* vlastnik, const QString& nadpis, const QString& text) {
    QMessageBox::critical(vlastnik, nadpis, text, QMessageBox::Ok);
  };
  sluzby.ZobrazInformaciu = [](QWidget* vlastnik, const QString& nadpis, const QString& text) {
    QMessageBox::information(vlastnik, nadpis, text, QMessageBox::Ok);
  };
  sluzby.VyberPriecinok = [](QWidget* vlastnik, const QString& vyzva,
                             const QString& zaciatok) -> std::optional<QString> {
    TDialogPriecinka dialog(vlastnik, vyzva, zaciatok);
    if (dialog.exec() != QDialog::Accepted || dialog.Vybrany().isEmpty()) return std::nullopt;
    return dialog.Vybrany();
  };
  sluzby.Otazka = [](QWidget* vlastnik, const QString& nadpis, const QString& otazka) {
    return QMessageBox::question(vlastnik, nadpis, otazka, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  sluzby.ZadajText = [](QWidget* vlastnik, const QString& nadpis, const QString& vyzva,
                        const QString& text) -> std::optional<QString> {
    QInputDialog dialog(vlastnik);
    dialog.setWindowTitle(nadpis);
    dialog.setLabelText(vyzva);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Zrušiť"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  };
  sluzby.OtvorSubor = [](QWidget* vlastnik, const QString& nadpis,
                         const QString& filter) -> std::optional<QString> {
    const QString subor = QFileDialog::getOpenFileName(vlastnik, nadpis, QString(), filter);
    if (subor.isEmpty()) return std::nullopt;
    return subor;
  };
  sluzby.UlozSubor = [](QWidget* vlastnik, const QString& nadpis, const QString& navrh,
                        const QString& filter) -> std::optional<QString> {
    const QString subor = QFileDialog::getSaveFileName(vlastnik, nadpis, navrh, filter);
    if (subor.isEmpty()) return std::nullopt;
    return subor;
  };
  sluzby.UpravMapovanie = [](QWidget* vlastnik,
                             const std::string& json) -> std::optional<std::string> {
    DialogMapovania dialog(json, vlastnik);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Json();
  };
  sluzby.OtvorAdresu = [](const QUrl& adresa) { QDesktopServices::openUrl(adresa); };
  sluzby.SpustiProgram = [](const QString& program) {
    if (QFileInfo(program).isFile()) QProcess::startDetached(program, {});
  };
  return sluzby;
}

TfrmHlavny::TfrmHlavny(SluzbyOkna sluzby, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::frmHlavny>()),
      sluzby_(std::move(sluzby)),
      db_(HesloDatabazy()) {
  ZacniSpustenie();
  RegistrujZdroje();
  ui_->setupUi(this);

  // The layout is made for an 8-point user interface font.
  QFont pismo = QApplication::font();
  pismo.setPointSize(8);
  setFont(pismo);

  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The profile row stands over the tabs, and "Spustiť všetky" below the
  // run tab's row of buttons.
  setFixedSize(444, 362);
  setWindowIcon(QIcon(QStringLiteral(":/mirvano/ikona-256.png")));
  if (const QScreen* obrazovka = screen()) {
    const QRect plocha = obrazovka->availableGeometry();
    move(plocha.center() - QPoint(width() / 2, height() / 2));
  }

  // Status bar: the maker's notice, then the run status aligned to the right.
  panelVyrobca_ = new QLabel(kPoznamkaVyrobcu, ui_->StatusBar);
  panelVyrobca_->setObjectName(QStringLiteral("panelVyrobca"));
  panelVyrobca_->setFixedWidth(145);
  panelStav_ = new QLabel(ui_->StatusBar);
  panelStav_->setObjectName(QStringLiteral("panelStav"));
  panelStav_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_->StatusBar->addWidget(panelVyrobca_);
  ui_->StatusBar->addWidget(panelStav_, 1);

  // Settings tab.
  ui_->udCisloVypisu->NastavBuddy(ui_->edtCisloVypisu);
  ui_->udCisloVypisu->NastavRozsah(1, kNajvyssieCisloVypisu);
  ui_->udCisloVypisu->NastavPoziciu(1);
  NaplnKonverzie();
  // Beside the conversion list: the mappings' menu.
  auto* mapovania = new QMenu(ui_->btnMapovania);
  auto akcia = [&](const char* meno, const QString& text, auto slot) {
    QAction* a = mapovania->addAction(text, this, slot);
    a->setObjectName(QString::fromLatin1(meno));
    return a;
  };
  actNoveMapovanie_ = akcia("actNoveMapovanie", QStringLiteral("Nové mapovanie…"),
                            [this] { OtvorEditorMapovania(true); });
  actUpravitMapovanie_ = akcia("actUpravitMapovanie", QStringLiteral("Upraviť mapovanie…"),
                               [this] { OtvorEditorMapovania(false); });
  mapovania->addSeparator();
  actImportovatMapovanie_ = akcia("actImportovatMapovanie", QStringLiteral("Importovať mapovanie…"),
                                  [this] { ImportujMapovanie(); });
  actExportovatMapovanie_ = akcia("actExportovatMapovanie", QStringLiteral("Exportovať mapovanie…"),
                                  [this] { ExportujMapovanie(); });
  mapovania->addSeparator();
  actOdstranitMapovanie_ = akcia("actOdstranitMapovanie", QStringLiteral("Odstrániť mapovanie"),
                                 [this] { OdstranMapovanieClick(); });
  connect(mapovania, &QMenu::aboutToShow, this, &TfrmHlavny::PovolMapovania);
  ui_->btnMapovania->setMenu(mapovania);
  PovolMapovania();
  ui_->cbPeriodicita->setCurrentIndex(0);
  // Beside the statement number, only while it is unconfirmed.
  btnPotvrditCislo_ = new QPushButton(QStringLiteral("Potvrdiť číslo"), ui_->gbVypis);
  btnPotvrditCislo_->setObjectName(QStringLiteral("btnPotvrditCislo"));
  btnPotvrditCislo_->setToolTip(QStringLiteral(
      "Nastavenia sa obnovili zo šablóny a pôvodné číslovanie výpisov sa stratilo. Zistite v "
      "účtovníctve číslo posledného výpisu, nastavte číslo ďalšieho výpisu a potvrďte ho týmto "
      "tlačidlom; dovtedy sa výpisy tohto profilu nezapíšu."));
  btnPotvrditCislo_->hide();
  QWidget::setTabOrder(ui_->edtCisloVypisu, btnPotvrditCislo_);
  QWidget::setTabOrder(btnPotvrditCislo_, ui_->cbPeriodicita);
  connect(btnPotvrditCislo_, &QPushButton::clicked, this, &TfrmHlavny::btnPotvrditCisloClick);
  {
    // Only the filter puts typed characters in: no input method, no drops.
    QLineEdit* editor = ui_->edtCisloVypisu;
    editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    editor->setAcceptDrops(false);
    editor->installEventFilter(this);
  }
  // The account takes what its rule allows, however it comes in.
  auto* validatorUctu = new ValidatorUctu([this] { return CielUctuEditorov(); }, this);
  ui_->edtCisloUctu->setValidator(validatorUctu);
  connect(validatorUctu, &ValidatorUctu::Odmietnute, this, [this](const QString& dovod) {
    QLineEdit* e = ui_->edtCisloUctu;
    QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())), dovod, e);
  });
  ui_->edtPriecinokVstup->installEventFilter(this);
  ui_->edtPriecinokVystup->installEventFilter(this);
  const QIcon varovanie = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  actChybaVstup_ = ui_->edtPriecinokVstup->addAction(varovanie, QLineEdit::TrailingPosition);
  actChybaVstup_->setObjectName(QStringLiteral("actChybaVstup"));
  actChybaVystup_ = ui_->edtPriecinokVystup->addAction(varovanie, QLineEdit::TrailingPosition);
  actChybaVystup_->setObjectName(QStringLiteral("actChybaVystup"));
  actVytvoritVystup_ = ui_->edtPriecinokVystup->addAction(
      style()->standardIcon(QStyle::SP_FileDialogNewFolder), QLineEdit::TrailingPosition);
  actVytvoritVystup_->setObjectName(QStringLiteral("actVytvoritVystup"));
  connect(actVytvoritVystup_, &QAction::triggered, this, &TfrmHlavny::VytvorVystupnyPriecinok);
  for (QLineEdit* editor : {ui_->edtPriecinokVstup, ui_->edtPriecinokVystup})
    connect(editor, &QLineEdit::textChanged, this, &TfrmHlavny::OznacPriecinky);
  ui_->tsNastavenie->installEventFilter(this);
  OznacPriecinky();
  connect(ui_->btnPriecinokVstup, &QPushButton::clicked, this, &TfrmHlavny::btnPriecinokVstupClick);
  connect(ui_->btnPriecinokVystup, &QPushButton::clicked, this,
          &TfrmHlavny::btnPriecinokVystupClick);
  connect(ui_->cbFormat, &QComboBox::activated, this, &TfrmHlavny::cbFormatChange);
  connect(ui_->cbPeriodicita, &QComboBox::activated, this, &TfrmHlavny::cbPeriodicitaChange);
  connect(ui_->edtCisloUctu, &QLineEdit::textChanged, this, &TfrmHlavny::edtCisloUctuChange);
  connect(ui_->edtCisloVypisu, &QLineEdit::textChanged, this, &TfrmHlavny::edtCisloVypisuChange);
  // A currency is three letters, written in capitals; it is stored once it
  // is whole (or empty: any currency).
  ui_->edtMena->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[A-Za-z]{0,3}")), ui_->edtMena));
  connect(ui_->edtMena, &QLineEdit::textEdited, this, &TfrmHlavny::edtMenaChange);

  // History tab.
  {
    SluzbyHistorie historia;
    historia.OtvorAdresu = [this](const QUrl& adresa) { sluzby_.OtvorAdresu(adresa); };
    historia.UlozSubor = [this](QWidget* vlastnik, const QString& nadpis, const QString& navrh,
                                const QString& filter) {
      return sluzby_.UlozSubor(vlastnik, nadpis, navrh, filter);
    };
    historia.ZobrazChybu = [this](QWidget* vlastnik, const QString& nadpis, const QString& text) {
      sluzby_.ZobrazChybu(vlastnik, nadpis, text);
    };
    auto* rozlozenie = new QVBoxLayout(ui_->tsHistoria);
    rozlozenie->setContentsMargins(0, 0, 0, 0);
    kartaHistorie_ = new TKartaHistorie(std::move(historia), ui_->tsHistoria);
    rozlozenie->addWidget(kartaHistorie_);
    ui_->tsHistoria->installEventFilter(this);
  }

  // Profiles.
  connect(ui_->cbProfil, &QComboBox::activated, this, &TfrmHlavny::cbProfilChange);
  connect(ui_->btnNovyProfil, &QPushButton::clicked, this, &TfrmHlavny::btnNovyProfilClick);
  connect(ui_->btnPremenovatProfil, &QPushButton::clicked, this,
          &TfrmHlavny::btnPremenovatProfilClick);
  connect(ui_->btnOdstranitProfil, &QPushButton::clicked, this,
          &TfrmHlavny::btnOdstranitProfilClick);

  // Run tab.
  ui_->tsSpustenie->installEventFilter(this);
  connect(ui_->btnSpustitVsetky, &QPushButton::clicked, this, &TfrmHlavny::btnSpustitVsetkyClick);
  connect(ui_->btnStart, &QPushButton::clicked, this, &TfrmHlavny::btnStartClick);
  connect(ui_->btnSkuska, &QPushButton::clicked, this, &TfrmHlavny::btnSkuskaClick);
  // Left of the run buttons: what there is to open, the log of runs and,
  // after a run, its output folder.
  auto* btnOtvorit = new QToolButton(ui_->tsSpustenie);
  btnOtvorit->setObjectName(QStringLiteral("btnOtvorit"));
  btnOtvorit->setText(QStringLiteral("Otvoriť"));
  btnOtvorit->setToolTip(
      QStringLiteral("Otvorí záznam všetkých behov alebo výstupný priečinok posledného behu."));
  btnOtvorit->setPopupMode(QToolButton::InstantPopup);
  btnOtvorit->setGeometry(3, ui_->btnStart->y(), ui_->btnSkuska->x() - 9, ui_->btnStart->height());
  auto* ponuka = new QMenu(btnOtvorit);
  actZaznamBehov_ =
      ponuka->addAction(QStringLiteral("Záznam behov"), this, &TfrmHlavny::OtvorDennik);
  actZaznamBehov_->setObjectName(QStringLiteral("actZaznamBehov"));
  actVystupnyPriecinok_ = ponuka->addAction(QStringLiteral("Výstupný priečinok posledného behu"),
                                            this, &TfrmHlavny::OtvorVystupnyPriecinok);
  actVystupnyPriecinok_->setObjectName(QStringLiteral("actVystupnyPriecinok"));
  actVystupnyPriecinok_->setEnabled(false);
  connect(ponuka, &QMenu::aboutToShow, this, [this] {
    std::error_code kod;
    actZaznamBehov_->setEnabled(std::filesystem::is_regular_file(suborDennika_, kod));
  });
  btnOtvorit->setMenu(ponuka);

  PripravOAplikacii();
  for (QLabel* stitok : findChildren<QLabel*>())
    if (!stitok->text().isEmpty() && stitok->parentWidget() != ui_->StatusBar)
      PrisposobStitok(stitok);
  PrisposobRozlozenie();

  FormCreate();
}

TfrmHlavny::~TfrmHlavny() {
  // A run in progress needs this window's thread to finish.
  while (behBezi_) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (kurzorCakania_) QApplication::restoreOverrideCursor();
  FormDestroy();
}

void TfrmHlavny::PripravOAplikacii() {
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

// The places of the controls are made for an 8-point Tahoma. Another font
// may draw some texts wider: then an editor gives way to its label or button,
// and a label to its neighbour, so that every text shows whole.
void TfrmHlavny::PrisposobRozlozenie() {
  constexpr int kMedzera = 4;
  // Keeps the right edge and moves the left one.
  auto zacniOd = [](QWidget* w, int x) {
    const QRect g = w->geometry();
    if (x > g.x()) w->setGeometry(x, g.y(), g.right() + 1 - x, g.height());
  };

  // Folder rows: the buttons grow to the left, the editors end before them.
  for (QPushButton* tlacidlo : {ui_->btnPriecinokVstup, ui_->btnPriecinokVystup}) {
    const QRect g = tlacidlo->geometry();
    const int sirka = std::max(g.width(), tlacidlo->sizeHint().width());
    tlacidlo->setGeometry(g.right() + 1 - sirka, g.y(), sirka, g.height());
  }
  // Editors begin behind the widest label of their column (both group
  // boxes stand at the same x).
  int stlpec = 0;
  for (QLabel* stitok : {ui_->lblPriecinokVstup, ui_->lblPriecinokVystup, ui_->lblFormat,
                         ui_->lblCisloUctu, ui_->lblCisloVypisu, ui_->lblMena}) {
    const QRect g = stitok->geometry();
    stitok->setGeometry(g.x(), g.y(), std::max(g.width(), stitok->sizeHint().width()), g.height());
    stlpec = std::max(stlpec, stitok->geometry().right() + 1 + kMedzera);
  }
  for (QWidget* editor : std::initializer_list<QWidget*>{
           ui_->edtPriecinokVstup, ui_->edtPriecinokVystup, ui_->cbFormat, ui_->edtCisloUctu,
           ui_->edtCisloVypisu, ui_->edtMena})
    zacniOd(editor, stlpec);
  for (auto [editor, tlacidlo] : {std::pair{ui_->edtPriecinokVstup, ui_->btnPriecinokVstup},
                                  std::pair{ui_->edtPriecinokVystup, ui_->btnPriecinokVystup}}) {
    const QRect g = editor->geometry();
    const int koniec = std::min(g.right() + 1, tlacidlo->x() - 6);
    editor->setGeometry(g.x(), g.y(), koniec - g.x(), g.height());
  }
  // The mappings' button grows to the left, the conversion list ends before it.
  {
    QToolButton* tlacidlo = ui_->btnMapovania;
    const QRect g = tlacidlo->geometry();
    // The arrow of its menu is drawn inside, beside the text.
    const int sirka =
        std::max(g.width(), tlacidlo->sizeHint().width() +
                                tlacidlo->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));
    tlacidlo->setGeometry(g.right() + 1 - sirka, g.y(), sirka, g.height());
    const QRect zoznam = ui_->cbFormat->geometry();
    ui_->cbFormat->setGeometry(zoznam.x(), zoznam.y(), tlacidlo->x() - 4 - zoznam.x(),
                               zoznam.height());
  }
  zacniOd(ui_->cbPeriodicita, ui_->lblPeriodicita->geometry().right() + 1 + kMedzera);
  // The confirmation of the statement number ends before "Periodicita:";
  // while it shows, the number editor and its up-down end before it.
  {
    const QRect editor = ui_->edtCisloVypisu->geometry();
    const QRect sipky = ui_->udCisloVypisu->geometry();
    const int sirka = btnPotvrditCislo_->sizeHint().width();
    const int vyska = ui_->btnMapovania->height();
    btnPotvrditCislo_->setGeometry(ui_->lblPeriodicita->x() - kMedzera - sirka,
                                   editor.y() + (editor.height() - vyska) / 2, sirka, vyska);
    const int koniecSipok = btnPotvrditCislo_->x() - kMedzera;
    geometriaCisla_ = {editor, sipky};
    geometriaCislaSPotvrdenim_ = {
        QRect(editor.x(), editor.y(), koniecSipok - sipky.width() - editor.x(), editor.height()),
        QRect(koniecSipok - sipky.width(), sipky.y(), sipky.width(), sipky.height())};
  }

  // About tab: "POHODA" stands over the blanks of the second line, and the
  // second half of the maker's name right behind the first.
  const QString druhyRiadok = ui_->lblText2->text();
  const QString predMedzerami = druhyRiadok.left(druhyRiadok.indexOf(QStringLiteral("  ")) + 1);
  ui_->lblPohoda->move(
      ui_->lblText2->x() + QFontMetrics(ui_->lblText2->font()).horizontalAdvance(predMedzerami),
      ui_->lblPohoda->y());
  ui_->lblLogoVano->move(ui_->lblLogoMir->geometry().right() + 1, ui_->lblLogoVano->y());
  // The web address ends before "Vzdialená pomoc".
  const int koniecAdresy = ui_->lblVzdialenaPomoc->x() - 2 * kMedzera;
  if (ui_->lblWeb->geometry().right() + 1 > koniecAdresy)
    ui_->lblWeb->move(koniecAdresy - ui_->lblWeb->width(), ui_->lblWeb->y());
  PrisposobRiadokVerzie();
}

// "Verzia:" ends before the version number, whatever its length.
void TfrmHlavny::PrisposobRiadokVerzie() {
  const int koniec = ui_->lblVerziaCislo->x() - 3;
  if (ui_->lblVerzia->geometry().right() + 1 > koniec)
    ui_->lblVerzia->move(koniec - ui_->lblVerzia->width(), ui_->lblVerzia->y());
}

// --- Creation and destruction -------------------------------------------

void TfrmHlavny::ZacniSpustenie() {
  const std::filesystem::path priecinok = sluzby_.PriecinokProgramu.empty()
                                              ? CestaZTextu(QCoreApplication::applicationDirPath())
                                              : sluzby_.PriecinokProgramu;
  cesty_ = CestyAplikacie::Z(priecinok);
  suborDennika_ = mirvano::SuborDennika(
      sluzby_.PriecinokDat.empty()
          ? CestaZTextu(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
          : sluzby_.PriecinokDat);
  // The kept log holds the runs' accounts and sums: its owner's alone.
  ZuzPristupKDenniku(suborDennika_);
  verzia_ = VerziaProgramu();
  // user.dat is made, restored or carried across only under the program
  // folder's lock, taken here on the window's thread and let go in
  // FormCreate once the start-up has answered. Without it the start-up only
  // reads: another run holds the folder.
  const bool zamknute = zamok_.Zamkni(cesty_.CestaZamku, chybaZamkuSpustenia_);
  auto spusti = [this, zamknute] { return SpustenieAplikacie(db_, cesty_, verzia_, zamknute); };
  try {
    spustenie_ = std::async(std::launch::async, spusti);
  } catch (const std::system_error&) {
    spustenie_ = std::async(std::launch::deferred, spusti);  // no thread to be had
  }
}

void TfrmHlavny::FormCreate() {
  ui_->lblVerziaCislo->setText(ZUtf8(verzia_));
  PrisposobStitok(ui_->lblVerziaCislo);
  PovolProfily(false);
  PrisposobRiadokVerzie();

  try {
    VysledokSpustenia vysledok = spustenie_.get();
    // The start-up is over: the program folder is free for runs again.
    zamok_.Uvolni();
    switch (vysledok.Stav) {
      case StavSpustenia::ChybneSubory:
        ChybaSpustenia(ZUtf8(TextChybySuborov(vysledok)));
        return;
      case StavSpustenia::Obsadene:
        ChybaSpustenia(ZUtf8(vysledok.Dovod));
        return;
      case StavSpustenia::TrebaPripravit:
        ChybaSpustenia(
            (chybaZamkuSpustenia_ == std::errc::resource_unavailable_try_again
                 ? QStringLiteral("V tomto priečinku programu práve prebieha konverzia, preto "
                                  "program teraz nemôže pripraviť svoje nastavenia. Spustite ho "
                                  "znova, keď sa konverzia skončí.")
                 : QStringLiteral("Zámok konverzie %1 sa nepodarilo vytvoriť (%2), preto program "
                                  "nemôže pripraviť svoje nastavenia.")
                       .arg(TextZCesty(cesty_.CestaZamku),
                            ZUtf8(PopisChyby(chybaZamkuSpustenia_)))) +
            QStringLiteral("\n\n") + ZUtf8(vysledok.Dovod));
        return;
      case StavSpustenia::BezNastaveni:
        ZobrazVseobecnuChybu(ZUtf8(vysledok.Dovod));
        return;
      case StavSpustenia::Pripravene:
        break;
    }
    upozornenie_ = ZUtf8(vysledok.Upozornenie);
    profil_ = vysledok.Profil;
    spustenieUspesne_ = true;
    std::error_code kod;
    PlatformaIdentita(cesty_.CestaDatabaza, identitaDatabazy_, kod);
    NaplnKonverzie();
    NaplnEditory(*vysledok.Nastavenia);
    NaplnProfily(profil_);
    ui_->PageControl->setCurrentWidget(ui_->tsSpustenie);
  } catch (const std::exception& chyba) {
    zamok_.Uvolni();
    ZobrazVseobecnuChybu(QString::fromUtf8(chyba.what()));
  }
}

void TfrmHlavny::ChybaSpustenia(const QString& text) {
  sluzby_.ZobrazChybu(this, ZUtf8(kNadpisChyby), text);
  ui_->PageControl->setTabEnabled(ui_->PageControl->indexOf(ui_->tsSpustenie), false);
  ui_->PageControl->setTabEnabled(ui_->PageControl->indexOf(ui_->tsNastavenie), false);
  ui_->PageControl->setTabEnabled(ui_->PageControl->indexOf(ui_->tsHistoria), false);
  ui_->PageControl->setCurrentWidget(ui_->tsOaplikacii);
  PovolProfily(false);
}

void TfrmHlavny::FormDestroy() { db_.Zavri(); }

void TfrmHlavny::NaplnEditory(const Nastavenia& n) {
  ui_->edtPriecinokVstup->setText(ZUtf8(n.PriecinokVstup));
  ui_->edtPriecinokVystup->setText(ZUtf8(n.PriecinokVystup));
  // A long folder shows from its beginning.
  ui_->edtPriecinokVstup->setCursorPosition(0);
  ui_->edtPriecinokVystup->setCursorPosition(0);
  ui_->edtCisloUctu->setText(ZUtf8(n.CisloUctu));
  ui_->edtMena->setText(ZUtf8(n.Mena));
  ui_->udCisloVypisu->NastavPoziciu(n.CisloVypisu);
  ulozene_ = n;
  VyberKonverziuProfilu();
  ui_->cbPeriodicita->setCurrentIndex(
      n.Periodicita >= 0 && n.Periodicita < ui_->cbPeriodicita->count() ? n.Periodicita : -1);
  ZobrazPotvrdenie();
}

bool TfrmHlavny::CisloNepotvrdene() {
  if (!spustenieUspesne_) return false;
  const Vysledok<bool> potvrdene = CisloPotvrdene(db_, profil_);
  return potvrdene && !*potvrdene;
}

void TfrmHlavny::ZobrazPotvrdenie() {
  const bool nepotvrdene = CisloNepotvrdene();
  btnPotvrditCislo_->setVisible(nepotvrdene);
  const auto& [editor, sipky] = nepotvrdene ? geometriaCislaSPotvrdenim_ : geometriaCisla_;
  ui_->edtCisloVypisu->setGeometry(editor);
  ui_->udCisloVypisu->setGeometry(sipky);
}

void TfrmHlavny::btnPotvrditCisloClick() {
  // The number shown is the one confirmed.
  const int cislo = ui_->udCisloVypisu->Pozicia();
  if (!OznacUlozenie(PotvrdCislo(db_, profil_, cislo).ok())) return;
  ulozene_.CisloVypisu = cislo;
  ZobrazPotvrdenie();
}

void TfrmHlavny::ZobrazVseobecnuChybu(const QString& sprava) {
  sluzby_.ZobrazChybu(this, QApplication::applicationName(), sprava);
}

void TfrmHlavny::PrinesDopredu() {
  showNormal();
  raise();
  activateWindow();
}

bool TfrmHlavny::event(QEvent* udalost) {
  // Back from the console (or any other program): what it stored meanwhile
  // shows before anything else is done here. A store that cannot be read is
  // told when a run is asked for.
  if (udalost->type() == QEvent::WindowActivate) (void)PrevezmiZmenyMimoOkna();
  return QWidget::event(udalost);
}

void TfrmHlavny::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  if (upozornenie_.isEmpty()) return;
  // Over the window once it stands on the screen, not while it is coming up.
  QTimer::singleShot(0, this, [this, text = std::exchange(upozornenie_, QString())] {
    sluzby_.ZobrazInformaciu(this, kNadpisUpozornenia, text);
  });
}

void TfrmHlavny::closeEvent(QCloseEvent* udalost) {
  if (behBezi_) {
    // The run must end first; asked, the window closes as soon as it has.
    const bool zatvorit =
        sluzby_.Otazka(this, QApplication::applicationName(),
                       QStringLiteral("Konverzia ešte prebieha. Zatvoriť program, keď sa skončí?"));
    if (!zatvorit || behBezi_) {
      zatvorPoBehu_ = zatvorit;
      udalost->ignore();
      return;
    }
    // The run ended while the question was open.
  }
  zatvara_ = true;
  udalost->accept();
}

bool TfrmHlavny::eventFilter(QObject* objekt, QEvent* udalost) {
  switch (udalost->type()) {
    case QEvent::Show:
      if (objekt == ui_->tsSpustenie && !udalost->spontaneous()) tsSpustenieShow();
      if (objekt == ui_->tsHistoria && !udalost->spontaneous()) tsHistoriaShow();
      // A folder may have come or gone while another tab showed.
      if (objekt == ui_->tsNastavenie && !udalost->spontaneous()) OznacPriecinky();
      break;
    case QEvent::FocusOut: {
      // Switching to another program or opening a context menu is no exit.
      const Qt::FocusReason dovod = static_cast<QFocusEvent*>(udalost)->reason();
      if (zatvara_ || dovod == Qt::ActiveWindowFocusReason || dovod == Qt::PopupFocusReason) break;
      if (objekt == ui_->edtPriecinokVstup) edtPriecinokVstupExit();
      if (objekt == ui_->edtPriecinokVystup) edtPriecinokVystupExit();
      break;
    }
    case QEvent::KeyPress: {
      auto* klaves = static_cast<QKeyEvent*>(udalost);
      if (objekt == ui_->edtCisloVypisu &&
          (klaves->key() == Qt::Key_Up || klaves->key() == Qt::Key_Down) &&
          !(klaves->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        ui_->udCisloVypisu->Krok(klaves->key() == Qt::Key_Up ? +1 : -1);
        return true;
      }
      if (objekt == ui_->edtCisloVypisu)
        return FilterZnakov(ui_->edtCisloVypisu, kLimitCislaVypisu, klaves);
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mys = static_cast<QMouseEvent*>(udalost);
      auto* widget = qobject_cast<QWidget*>(objekt);
      if (mys->button() != Qt::LeftButton || !widget || !widget->rect().contains(mys->pos())) break;
      if (objekt == ui_->lblVerziaCislo) lblVerziaCisloClick();
      if (objekt == ui_->lblPohoda) lblPohodaClick();
      if (objekt == ui_->imgLogo || objekt == ui_->lblLogoMir || objekt == ui_->lblLogoVano ||
          objekt == ui_->lblWeb)
        VyrobcaClick();
      if (objekt == ui_->lblVzdialenaPomoc) lblVzdialenaPomocClick();
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(objekt, udalost);
}

// --- Run tab ------------------------------------------------------------

void TfrmHlavny::tsSpustenieShow() { KontrolaNastaveni(); }

bool TfrmHlavny::KontrolaNastaveni(bool suhrn) {
  if (suhrn) ui_->mmStart->clear();
  auto pridaj = [this, suhrn](const QString& riadok) {
    if (suhrn) ui_->mmStart->appendPlainText(riadok);
  };
  pridaj(ZUtf8(NadpisProfilu(NazovProfilu().toStdString())));

  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = ui_->edtPriecinokVstup->text().toStdString();
  zadane.PriecinokVystup = ui_->edtPriecinokVystup->text().toStdString();
  zadane.CisloUctu = ui_->edtCisloUctu->text().toStdString();
  const Nastavenia zEditorov = NastaveniaZEditorov();
  zadane.Format = zEditorov.Format;
  zadane.Periodicita = ui_->cbPeriodicita->currentIndex();
  zadane.Mena = zEditorov.Mena;
  // A profile that converts by a stored mapping names it, or why it cannot
  // be used.
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db_, zEditorov);
  if (mapovanie) zadane.Mapovanie = *mapovanie;
  const mirvano::KontrolaNastaveni kontrola = SkontrolujNastavenia(zadane);
  // The summary's line for a problem, and the text of a folder that does not
  // exist, so that a typo shows.
  auto problem = [&](Nastavenie kde) {
    const ProblemNastavenia* p = kontrola.Problem(kde);
    if (p == nullptr) return false;
    pridaj(ZUtf8(SpravaSuhrnu(*p)));
    if (const std::string zadany = ZadanyPriecinok(*p); !zadany.empty()) pridaj(ZUtf8(zadany));
    return true;
  };

  if (!problem(Nastavenie::PriecinokVstup))
    pridaj(QStringLiteral("Vstupný priečinok: ") + ui_->edtPriecinokVstup->text());
  if (!problem(Nastavenie::PriecinokVystup))
    pridaj(QStringLiteral("Výstupný priečinok: ") + ui_->edtPriecinokVystup->text());
  if (mapovanie && *mapovanie)
    pridaj(QStringLiteral("Formát: mapovanie ") + ZUtf8((*mapovanie)->Nazov));
  else
    pridaj(QStringLiteral("Formát: ") + ui_->cbFormat->currentText());
  problem(Nastavenie::Format);
  if (!mapovanie) pridaj(ZUtf8(mapovanie.dovod()));
  if (!problem(Nastavenie::CisloUctu))
    pridaj(QStringLiteral("Číslo účtu: ") + ui_->edtCisloUctu->text() + QLatin1Char('/') +
           ui_->lblKodBanky->text());
  if (!problem(Nastavenie::Mena) && !ui_->edtMena->text().isEmpty())
    pridaj(QStringLiteral("Mena účtu: ") + ui_->edtMena->text());
  pridaj(QStringLiteral("Periodicita výpisov: ") + ui_->cbPeriodicita->currentText());
  pridaj(QStringLiteral("Číslo ďalšieho výpisu: ") +
         QString::number(ui_->udCisloVypisu->Pozicia()));
  // A trial writes nothing, so an unconfirmed number holds back the run
  // alone.
  const bool nepotvrdene = CisloNepotvrdene();
  if (nepotvrdene) pridaj(ZUtf8(kNepotvrdeneCislo));
  pridaj(QStringLiteral("Uvedené parametre môžete zmeniť na záložke Nastavenie."));

  // A profile that shares its input folder and conversion with another
  // cannot tell its exports from the other's: it does not run either.
  const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
  bool spolocnyVstup = false;
  if (profily)
    for (const SpolocnyVstup& d : SpolocneVstupy(db_, *profily)) {
      pridaj(ZUtf8(PopisSpolocnehoVstupu(d)));
      const std::string nazov = NazovProfilu().toStdString();
      spolocnyVstup = spolocnyVstup || d.prvy == nazov || d.druhy == nazov;
    }

  skuskaPovolena_ = kontrola.Spustitelne() && mapovanie.ok();
  const bool vysledok = skuskaPovolena_ && !nepotvrdene && !spolocnyVstup;
  startPovoleny_ = vysledok;
  // A run of every profile when one of them can run.
  vsetkyPovolene_ = false;
  if (profily) {
    const std::vector<SpolocnyVstup> spolocne = SpolocneVstupy(db_, *profily);
    for (const mirvano::Profil& p : *profily) {
      const bool vDvojici = std::any_of(spolocne.begin(), spolocne.end(), [&](const auto& d) {
        return d.prvy == p.Nazov || d.druhy == p.Nazov;
      });
      if (!vDvojici && ChybyProfilu(db_, p, false).empty()) vsetkyPovolene_ = true;
    }
  }
  ui_->btnSpustitVsetky->setEnabled(vsetkyPovolene_);
  ui_->btnStart->setEnabled(vysledok);
  ui_->btnSkuska->setEnabled(skuskaPovolena_);
  if (vysledok) pridaj(QStringLiteral("Operáciu spustíte kliknutím na tlačidlo Štart!"));

  if (profily)
    for (const SpolocnyVystup& s : SpolocneVystupy(*profily))
      pridaj(QStringLiteral("Upozornenie: profily „%1“ a „%2“ by presúvali výpisy účtu %3 do "
                            "toho istého výstupného priečinka.")
                 .arg(ZUtf8(s.prvy), ZUtf8(s.druhy), ZUtf8(s.cisloUctu)));
  for (const QString& zmena : zmenyMimoOkna_) pridaj(zmena);
  return vysledok;
}

void TfrmHlavny::btnStartClick() { SpustiBeh(false); }

void TfrmHlavny::btnSkuskaClick() { SpustiBeh(true); }

void TfrmHlavny::btnSpustitVsetkyClick() { SpustiBeh(false, true); }

void TfrmHlavny::SpustiBeh(bool skuska, bool vsetky) {
  if (behBezi_) return;
  // One run at a time in this program folder, from the window or the console.
  std::error_code kod;
  if (!zamok_.Zamkni(cesty_.CestaZamku, kod)) {
    PridajRiadok(kod == std::errc::resource_unavailable_try_again
                     ? QStringLiteral("V tomto priečinku programu už prebieha iná konverzia.")
                     : QStringLiteral("Zámok konverzie %1 sa nepodarilo vytvoriť (%2).")
                           .arg(TextZCesty(cesty_.CestaZamku), ZUtf8(PopisChyby(kod))));
    return;
  }
  // Under the lock the console stores nothing more: a run starts only on the
  // settings the window shows. Settings changed meanwhile are shown first,
  // and the next click runs them.
  const Vysledok<bool> zmenene = PrevezmiZmenyMimoOkna();
  if (!zmenene)
    PridajRiadok(QStringLiteral("Nastavenia sa nepodarilo načítať zo súboru %1 (%2); konverzia "
                                "sa nespustila.")
                     .arg(TextZCesty(cesty_.CestaDatabaza), ZUtf8(zmenene.dovod())));
  if (!zmenene || *zmenene) {
    zamok_.Uvolni();
    return;
  }
  // A run of every profile reads each profile's mapping itself.
  const Vysledok<NastaveniaBehu> zEditorov = NastaveniaBehuZEditorov();
  if (!zEditorov && !vsetky) {
    zamok_.Uvolni();
    PridajRiadok(ZUtf8(zEditorov.dovod()));
    return;
  }
  // The run numbers from the stored number, also when the editor holds one
  // that could not be stored.
  NacitajCisloVypisu();
  zmenyMimoOkna_.clear();
  behBezi_ = true;
  NastavStavBehu(ZUtf8(kStavBehu));
  NastavKurzorCakania(true);
  PovolOkno(false);

  NastaveniaBehu nastavenia = zEditorov ? *zEditorov : NastaveniaBehu{};
  // The other profiles of the input folder: their exports are named as theirs.
  if (const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
      profily && !vsetky)
    nastavenia.KonverzieInychProfilov = KonverzieInychProfilov(
        *profily, mirvano::Profil{profil_, NazovProfilu().toStdString(), NastaveniaZEditorov()});
  nastavenia.CisloVypisu = ui_->udCisloVypisu->Pozicia();
  nastavenia.Znova = ui_->chbZnova->isChecked();
  nastavenia.Skuska = skuska;
  nastavenia.UlozitCislo = !skuska;
  skuska_ = skuska;
  profilBehu_ = profil_;
  if (vsetky) ui_->mmStart->clear();
  vystupPoslednehoBehu_ = ui_->edtPriecinokVystup->text();
  auto* vlakno = new TStartThread(std::move(nastavenia), profil_, cesty_.CestaDatabaza, db_.Heslo(),
                                  suborDennika_, cesty_.CestaDatabaza.parent_path(), vsetky);
  connect(vlakno, &TStartThread::riadok, this, &TfrmHlavny::PridajRiadok);
  connect(vlakno, &TStartThread::profilBehu, this, &TfrmHlavny::ProfilBehu);
  connect(vlakno, &TStartThread::vypisZapisany, this, &TfrmHlavny::VypisZapisany);
  connect(vlakno, &TStartThread::postup, this, &TfrmHlavny::Postup);
  connect(vlakno, &QThread::finished, this, [this, vlakno] { KoniecBehu(vlakno); });
  connect(vlakno, &QThread::finished, vlakno, &QObject::deleteLater);
  vlakno->start();
}

void TfrmHlavny::KoniecBehu(TStartThread* vlakno) {
  behBezi_ = false;
  // The store holds the number of the last export recorded; should it not
  // answer, the run's own count stands in for it.
  if (!NacitajCisloVypisu() && !skuska_) {
    ulozene_.CisloVypisu = vlakno->Vysledok().DalsieCislo;
    ui_->udCisloVypisu->NastavPoziciu(ulozene_.CisloVypisu);
  }
  NastavStavBehu({});
  // The buttons as the settings allow them now, not as before the run: a
  // run of every profile may have run while the profile shown cannot.
  if (spustenieUspesne_) KontrolaNastaveni(false);
  PovolOkno(true);
  NastavKurzorCakania(false);
  // The choice holds for one run; a trial leaves it for the run it tried.
  if (!skuska_) ui_->chbZnova->setChecked(false);
  zamok_.Uvolni();
  actVystupnyPriecinok_->setEnabled(!vystupPoslednehoBehu_.isEmpty());
  // The window stays open: what the run's buffers held goes back.
  PlatformaVratUvolnenuPamat();
  if (zatvorPoBehu_) close();
}

void TfrmHlavny::OtvorDennik() {
  sluzby_.OtvorAdresu(QUrl::fromLocalFile(TextZCesty(suborDennika_)));
}

void TfrmHlavny::OtvorVystupnyPriecinok() {
  sluzby_.OtvorAdresu(QUrl::fromLocalFile(vystupPoslednehoBehu_));
}

bool TfrmHlavny::NacitajCisloVypisu() {
  const std::optional<Nastavenia> ulozene = NacitajNastavenia(db_, profil_);
  if (!ulozene) return false;
  ulozene_.CisloVypisu = ulozene->CisloVypisu;
  ui_->udCisloVypisu->NastavPoziciu(ulozene->CisloVypisu);
  return true;
}

void TfrmHlavny::VypisZapisany(int, int dalsieCislo) {
  // The editors show the selected profile; another profile's numbering is
  // its own.
  if (profilBehu_ == profil_) ui_->udCisloVypisu->NastavPoziciu(dalsieCislo);
}

void TfrmHlavny::ProfilBehu(qint64 profil) { profilBehu_ = profil; }

void TfrmHlavny::Postup(int poradie, int pocet, const QString& nazov) {
  const QString zaciatok = QStringLiteral("Konvertujem %1 z %2: ").arg(poradie).arg(pocet);
  const QFontMetrics miera(panelStav_->font());
  const int miesto = std::max(0, panelStav_->width() - miera.horizontalAdvance(zaciatok) - 8);
  NastavStavBehu(zaciatok + miera.elidedText(nazov, Qt::ElideMiddle, miesto));
}

void TfrmHlavny::NastavStavBehu(const QString& text) { panelStav_->setText(text); }

void TfrmHlavny::NastavKurzorCakania(bool cakanie) {
  if (cakanie == kurzorCakania_) return;
  kurzorCakania_ = cakanie;
  if (cakanie)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TfrmHlavny::PovolOkno(bool povolit) {
  if (povolit) {
    ui_->PageControl->setEnabled(true);
    // As the last settings check left them: a run of every profile may have
    // run while the profile shown cannot.
    ui_->btnStart->setEnabled(startPovoleny_);
    ui_->btnSkuska->setEnabled(skuskaPovolena_);
    ui_->btnSpustitVsetky->setEnabled(vsetkyPovolene_);
    PovolProfily(true);
  } else {
    ui_->btnStart->setEnabled(false);
    ui_->btnSkuska->setEnabled(false);
    ui_->btnSpustitVsetky->setEnabled(false);
    PovolProfily(false);
    ui_->PageControl->setEnabled(false);
  }
}

void TfrmHlavny::PovolProfily(bool povolit) {
  // Without a store that started there are no profiles to work on.
  povolit = povolit && spustenieUspesne_;
  ui_->cbProfil->setEnabled(povolit);
  ui_->btnNovyProfil->setEnabled(povolit);
  ui_->btnPremenovatProfil->setEnabled(povolit);
  // The last profile stays.
  ui_->btnOdstranitProfil->setEnabled(povolit && ui_->cbProfil->count() > 1);
}

void TfrmHlavny::PridajRiadok(const QString& riadok) { ui_->mmStart->appendPlainText(riadok); }

Nastavenia TfrmHlavny::NastaveniaZEditorov() const {
  Nastavenia n;
  n.PriecinokVstup = ui_->edtPriecinokVstup->text().toStdString();
  n.PriecinokVystup = ui_->edtPriecinokVystup->text().toStdString();
  // The key of the item chosen in the list, or the profile's own when the
  // list holds no item of it (a mapping removed, a key of no conversion).
  n.Format = ui_->cbFormat->currentIndex() >= 0
                 ? ui_->cbFormat->currentData().toString().toStdString()
                 : ulozene_.Format;
  n.CisloUctu = ui_->edtCisloUctu->text().toStdString();
  n.Periodicita = ui_->cbPeriodicita->currentIndex();
  n.Mena = ui_->edtMena->text().toStdString();
  return n;
}

Vysledok<NastaveniaBehu> TfrmHlavny::NastaveniaBehuZEditorov() {
  const Nastavenia zEditorov = NastaveniaZEditorov();
  Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db_, zEditorov);
  if (!mapovanie) return Chyba{mapovanie.dovod()};
  NastaveniaBehu n;
  n.PriecinokVstup = zEditorov.PriecinokVstup;
  n.PriecinokVystup = zEditorov.PriecinokVystup;
  n.Format = zEditorov.Format;
  n.CisloUctu = zEditorov.CisloUctu;
  n.KodBanky = ui_->lblKodBanky->text().toStdString();
  n.Periodicita = zEditorov.Periodicita;
  n.Mena = zEditorov.Mena;
  if (*mapovanie) {
    n.KodBanky = (*mapovanie)->KodBanky;
    n.Mapovanie = std::move(*mapovanie);
  }
  return n;
}

// --- Settings tab -------------------------------------------------------

bool TfrmHlavny::Uloz(Stlpec stlpec, const QString& hodnota) {
  const std::string text = hodnota.toStdString();
  if (!OznacUlozenie(UlozNastavenie(db_, profil_, stlpec, text).ok())) return false;
  // Stored, the value is the one a change outside the window is told from.
  const int cislo = CeleCislo(text).value_or(0);
  switch (stlpec) {
    case Stlpec::PriecinokVstup:
      ulozene_.PriecinokVstup = text;
      break;
    case Stlpec::PriecinokVystup:
      ulozene_.PriecinokVystup = text;
      break;
    case Stlpec::Format:
      ulozene_.Format = text;
      break;
    case Stlpec::CisloUctu:
      ulozene_.CisloUctu = text;
      break;
    case Stlpec::CisloVypisu:
      ulozene_.CisloVypisu = cislo;
      break;
    case Stlpec::Periodicita:
      ulozene_.Periodicita = cislo;
      break;
    case Stlpec::Mena:
      ulozene_.Mena = text;
      break;
  }
  return true;
}

bool TfrmHlavny::OznacUlozenie(bool ulozene) {
  if (!ulozene) {
    panelStav_->setText(kNeulozene);
    panelStav_->setToolTip(
        QStringLiteral("Zmenu nastavenia sa nepodarilo zapísať do súboru %1 (súbor je len na "
                       "čítanie, disk je plný alebo súbor práve používa iný program). Editor "
                       "zmenu drží, ale po ďalšom spustení programu sa stratí.")
            .arg(TextZCesty(cesty_.CestaDatabaza)));
  } else if (panelStav_->text() == kNeulozene) {
    panelStav_->clear();
    panelStav_->setToolTip(QString());
  }
  return ulozene;
}

bool TfrmHlavny::VyberPriecinok(const QString& vyzva, QString& cesta) {
  QWidget* vlastnik = QApplication::activeWindow() ? QApplication::activeWindow() : this;
  const std::optional<QString> vybrany = sluzby_.VyberPriecinok(vlastnik, vyzva, cesta);
  if (!vybrany) return false;
  cesta = *vybrany;
  return true;
}

void TfrmHlavny::OznacPriecinky() {
  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = ui_->edtPriecinokVstup->text().toStdString();
  zadane.PriecinokVystup = ui_->edtPriecinokVystup->text().toStdString();
  const mirvano::KontrolaNastaveni kontrola = SkontrolujNastavenia(zadane);
  // The text of a folder that does not exist; empty when it exists or
  // nothing is typed.
  auto chyba = [&](Nastavenie kde) {
    const ProblemNastavenia* p = kontrola.Problem(kde);
    return p ? ZUtf8(ZadanyPriecinok(*p)) : QString();
  };
  const QString vstup = chyba(Nastavenie::PriecinokVstup);
  const QString vystup = chyba(Nastavenie::PriecinokVystup);
  // The text of a missing folder in red, so that the typo shows.
  for (auto [editor, chyba] :
       {std::pair{ui_->edtPriecinokVstup, &vstup}, std::pair{ui_->edtPriecinokVystup, &vystup}}) {
    QPalette farby = editor->palette();
    farby.setColor(QPalette::Text,
                   chyba->isEmpty() ? palette().color(QPalette::Text) : QColor(0xC0, 0x00, 0x00));
    editor->setPalette(farby);
  }
  actChybaVstup_->setVisible(!vstup.isEmpty());
  actChybaVstup_->setToolTip(vstup);
  ui_->edtPriecinokVstup->setToolTip(vstup);
  actChybaVystup_->setVisible(!vystup.isEmpty());
  actChybaVystup_->setToolTip(vystup);
  actVytvoritVystup_->setVisible(!vystup.isEmpty());
  actVytvoritVystup_->setToolTip(
      QStringLiteral("Vytvoriť priečinok „%1“").arg(ui_->edtPriecinokVystup->text()));
  ui_->edtPriecinokVystup->setToolTip(
      vystup.isEmpty() ? QString()
                       : vystup + QStringLiteral(" Vytvoríte ho tlačidlom na konci editora."));
}

void TfrmHlavny::VytvorVystupnyPriecinok() {
  const QString text = ui_->edtPriecinokVystup->text();
  std::error_code kod;
  std::filesystem::create_directories(CestaZUtf8(text.toStdString()), kod);
  if (kod) {
    sluzby_.ZobrazChybu(this, QApplication::applicationName(),
                        QStringLiteral("Priečinok „%1“ sa nepodarilo vytvoriť (%2).")
                            .arg(text, ZUtf8(PopisChyby(kod))));
  } else {
    Uloz(Stlpec::PriecinokVystup, text);
  }
  OznacPriecinky();
}

void TfrmHlavny::edtPriecinokVstupExit() {
  Uloz(Stlpec::PriecinokVstup, ui_->edtPriecinokVstup->text());
}

void TfrmHlavny::VyberPriecinokDoEditora(const QString& vyzva, QLineEdit* editor, Stlpec stlpec) {
  QString cesta = editor->text();
  if (!VyberPriecinok(vyzva, cesta)) return;
  editor->setText(cesta);
  editor->setCursorPosition(0);
  Uloz(stlpec, editor->text());
}

void TfrmHlavny::btnPriecinokVstupClick() {
  VyberPriecinokDoEditora(kVyzvaVstup, ui_->edtPriecinokVstup, Stlpec::PriecinokVstup);
}

void TfrmHlavny::edtPriecinokVystupExit() {
  Uloz(Stlpec::PriecinokVystup, ui_->edtPriecinokVystup->text());
}

void TfrmHlavny::btnPriecinokVystupClick() {
  VyberPriecinokDoEditora(kVyzvaVystup, ui_->edtPriecinokVystup, Stlpec::PriecinokVystup);
}

bool TfrmHlavny::NaplnKonverzie() {
  QComboBox* cb = ui_->cbFormat;
  cb->clear();
  // Every item carries the key of its conversion, the one the profile stores.
  for (const PopisKonverzie& konverzia : kKonverzie)
    cb->addItem(ZUtf8(konverzia.Nazov), ZUtf8(konverzia.Kluc));
  // The store is the start-up's until the window has its answer; until then
  // nothing is selected.
  if (!spustenieUspesne_) {
    cb->setCurrentIndex(-1);
    return true;
  }
  const Vysledok<std::vector<UlozeneMapovanie>> mapovania = NacitajMapovania(db_);
  if (mapovania)
    for (const UlozeneMapovanie& m : *mapovania)
      cb->addItem(ZUtf8(m.Nazov), ZUtf8(KlucMapovania(m.Id)));
  VyberKonverziuProfilu();
  return mapovania.ok();
}

void TfrmHlavny::VyberKonverziuProfilu() {
  QComboBox* cb = ui_->cbFormat;
  cb->setCurrentIndex(ulozene_.Format.empty() ? -1 : cb->findData(ZUtf8(ulozene_.Format)));
  NastavKodBanky();
  PovolMapovania();
}

std::optional<std::int64_t> TfrmHlavny::VybraneMapovanie() const {
  return IdMapovaniaKluca(ui_->cbFormat->currentData().toString().toStdString());
}

void TfrmHlavny::cbFormatChange(int index) {
  const QString kluc = ui_->cbFormat->itemData(index).toString();
  if (const std::optional<std::int64_t> id = IdMapovaniaKluca(kluc.toStdString())) {
    // A mapping: stored only while it is there.
    if (OznacUlozenie(UlozMapovanieProfilu(db_, profil_, *id).ok()))
      ulozene_.Format = kluc.toStdString();
  } else {
    Uloz(Stlpec::Format, kluc);
  }
  NastavKodBanky();
  PovolMapovania();
}

void TfrmHlavny::NastavKodBanky() {
  QString kod;
  if (const std::optional<std::int64_t> id = VybraneMapovanie()) {
    // The mapping's own code; none while its text does not read.
    if (const Vysledok<UlozeneMapovanie> m = NajdiMapovanie(db_, *id); m)
      if (const Vysledok<Mapovanie> mapovanie = NacitajMapovanie(m->Json); mapovanie)
        kod = ZUtf8(mapovanie->KodBanky);
  } else {
    kod = ZUtf8(KodBankyNastavenia(NastaveniaZEditorov().Format));
  }
  ui_->lblKodBanky->setText(kod);
  PrisposobStitok(ui_->lblKodBanky);
}

// --- Settings tab: mappings --------------------------------------------

void TfrmHlavny::PovolMapovania() {
  const bool mapovanie = VybraneMapovanie().has_value();
  for (QAction* a : {actUpravitMapovanie_, actExportovatMapovanie_, actOdstranitMapovanie_})
    if (a) a->setEnabled(mapovanie);
}

std::optional<UlozeneMapovanie> TfrmHlavny::NacitajVybraneMapovanie() {
  const std::optional<std::int64_t> id = VybraneMapovanie();
  if (!id) return std::nullopt;
  Vysledok<UlozeneMapovanie> m = NajdiMapovanie(db_, *id);
  if (!m) {
    sluzby_.ZobrazChybu(
        this, QStringLiteral("Mapovanie"),
        QStringLiteral("Mapovanie sa nepodarilo načítať: %1.").arg(ZUtf8(m.dovod())));
    return std::nullopt;
  }
  return std::move(*m);
}

void TfrmHlavny::OtvorEditorMapovania(bool nove) {
  std::optional<std::int64_t> id;
  std::string json;
  if (!nove) {
    const std::optional<UlozeneMapovanie> m = NacitajVybraneMapovanie();
    if (!m) return;
    id = m->Id;
    json = m->Json;
  }
  const std::optional<std::string> upravene = sluzby_.UpravMapovanie(this, json);
  if (!upravene) return;
  const QString co = QStringLiteral("Mapovanie sa nepodarilo uložiť");
  if (!id) {
    PridajAVyberMapovanie(*upravene, co);
    return;
  }
  if (const Vysledok<void> v = NahradMapovanie(db_, *id, *upravene); !v) {
    sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                        co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
    return;
  }
  // The list shows the name the edit gave; the profile keeps the mapping.
  NaplnKonverzie();
}

bool TfrmHlavny::PridajAVyberMapovanie(const std::string& json, const QString& co) {
  const Vysledok<std::int64_t> id = PridajMapovanie(db_, json);
  if (!id) {
    sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                        co + QStringLiteral(": ") + ZUtf8(id.dovod()) + QLatin1Char('.'));
    return false;
  }
  NaplnKonverzie();
  const int index = ui_->cbFormat->findData(ZUtf8(KlucMapovania(*id)));
  ui_->cbFormat->setCurrentIndex(index);
  cbFormatChange(index);
  return true;
}

void TfrmHlavny::ImportujMapovanie() {
  const std::optional<QString> subor =
      sluzby_.OtvorSubor(this, QStringLiteral("Importovať mapovanie"),
                         QStringLiteral("Súbory mapovania (*.json);;Všetky súbory (*)"));
  if (!subor) return;
  const QString co = QStringLiteral("Mapovanie zo súboru %1 sa nepodarilo importovať").arg(*subor);
  std::string json;
  if (const Vysledok<void> v = NacitajSubor(CestaZTextu(*subor), json); !v) {
    sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                        co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
    return;
  }
  Vysledok<std::int64_t> id = PridajMapovanie(db_, json);
  // A mapping of that name is there already: replaced only when asked to,
  // No by default. Profiles that convert by it go on by the new text.
  if (const std::optional<UlozeneMapovanie> ulozene = MapovanieRovnakehoMena(json);
      !id && ulozene) {
    if (!sluzby_.Otazka(this, QStringLiteral("Mapovanie"),
                        QStringLiteral("Mapovanie s názvom „%1“ už existuje. Nahradiť ho "
                                       "importovaným?")
                            .arg(ZUtf8(ulozene->Nazov))))
      return;
    if (const Vysledok<void> v = NahradMapovanie(db_, ulozene->Id, json); !v) {
      sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                          co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
      return;
    }
    NaplnKonverzie();
    return;
  }
  if (!id) {
    sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                        co + QStringLiteral(": ") + ZUtf8(id.dovod()) + QLatin1Char('.'));
    return;
  }
  // Stored, and the profile's conversion stays: choosing the mapping for it
  // is a step of its own, asked with No as the default.
  NaplnKonverzie();
  const int index = ui_->cbFormat->findData(ZUtf8(KlucMapovania(*id)));
  if (!sluzby_.Otazka(this, QStringLiteral("Mapovanie"),
                      QStringLiteral("Mapovanie „%1“ sa importovalo. Má ho profil „%2“ odteraz "
                                     "používať na konverziu výpisov?")
                          .arg(ui_->cbFormat->itemText(index), NazovProfilu())))
    return;
  ui_->cbFormat->setCurrentIndex(index);
  cbFormatChange(index);
}

std::optional<UlozeneMapovanie> TfrmHlavny::MapovanieRovnakehoMena(const std::string& json) {
  const Vysledok<Mapovanie> m = NacitajMapovanie(json);
  const Vysledok<std::vector<UlozeneMapovanie>> ulozene = NacitajMapovania(db_);
  if (!m || !ulozene) return std::nullopt;
  for (const UlozeneMapovanie& u : *ulozene)
    if (Trim(u.Nazov) == Trim(m->Nazov)) return u;
  return std::nullopt;
}

void TfrmHlavny::ExportujMapovanie() {
  const std::optional<UlozeneMapovanie> m = NacitajVybraneMapovanie();
  if (!m) return;
  // The mapping's name as a file name: no character that a file system refuses.
  QString navrh = ZUtf8(m->Nazov);
  for (QChar& znak : navrh)
    if (QStringLiteral("/\\:*?\"<>|").contains(znak) || znak.unicode() < 32)
      znak = QLatin1Char('_');
  const std::optional<QString> subor = sluzby_.UlozSubor(
      this, QStringLiteral("Exportovať mapovanie"), navrh + QStringLiteral(".json"),
      QStringLiteral("Súbory mapovania (*.json);;Všetky súbory (*)"));
  if (!subor) return;
  // The file is the old one or the whole mapping, never a part.
  const Vysledok<void> zapis = NahradSubor(CestaZTextu(*subor), m->Json);
  if (!zapis)
    sluzby_.ZobrazChybu(this, QStringLiteral("Mapovanie"),
                        QStringLiteral("Mapovanie sa nepodarilo exportovať do súboru %1: %2.")
                            .arg(*subor, ZUtf8(zapis.dovod())));
}

void TfrmHlavny::OdstranMapovanieClick() {
  const std::optional<std::int64_t> id = VybraneMapovanie();
  if (!id) return;
  if (!sluzby_.Otazka(this, QStringLiteral("Odstrániť mapovanie"),
                      QStringLiteral("Odstrániť mapovanie „%1“? Profil „%2“ potom nebude mať "
                                     "zvolenú konverziu.")
                          .arg(ui_->cbFormat->currentText(), NazovProfilu())))
    return;
  if (const Vysledok<void> v = OdstranMapovanie(db_, *id, profil_); !v) {
    sluzby_.ZobrazChybu(
        this, QStringLiteral("Mapovanie"),
        QStringLiteral("Mapovanie sa nepodarilo odstrániť: %1.").arg(ZUtf8(v.dovod())));
    return;
  }
  if (const std::optional<Nastavenia> n = NacitajNastavenia(db_, profil_))
    ulozene_.Format = n->Format;
  NaplnKonverzie();
}

bool TfrmHlavny::FilterZnakov(QLineEdit* editor, int limit, QKeyEvent* udalost) {
  const int klaves = udalost->key();
  // Focus keys belong to the window; keys that type no character (Delete,
  // the cursor keys, Shift+Insert, ...) to the editor.
  if (klaves == Qt::Key_Tab || klaves == Qt::Key_Backtab || klaves == Qt::Key_Delete) return false;
  // Ctrl, Alt, Meta or AltGr with any key is a chord and types nothing here.
  // The window's shortcuts are matched before a key press reaches the editor,
  // so a chord that gets here is no shortcut.
  const bool akord = udalost->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                             Qt::MetaModifier | Qt::GroupSwitchModifier);
  const bool pismeno = klaves >= Qt::Key_A && klaves <= Qt::Key_Z;
  const QString znak = udalost->text();
  if (klaves != Qt::Key_Backspace && znak.isEmpty() && !(akord && pismeno)) return false;

  // A typed character: the filter alone changes the text.
  if (akord) return true;
  const QString text = editor->text();
  const qsizetype zaciatok =
      editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
  const qsizetype vybrane = editor->hasSelectedText() ? editor->selectedText().size() : 0;

  if (klaves == Qt::Key_Backspace) {
    if (vybrane > 0) {
      editor->setText(text.left(zaciatok) + text.mid(zaciatok + vybrane));
      editor->setCursorPosition(static_cast<int>(zaciatok));
    } else if (zaciatok > 0) {
      editor->setText(text.left(zaciatok - 1) + text.mid(zaciatok));
      editor->setCursorPosition(static_cast<int>(zaciatok - 1));
    }
    return true;
  }
  if (znak.size() == 1 && znak.at(0) >= QLatin1Char('0') && znak.at(0) <= QLatin1Char('9')) {
    if (text.size() == limit && vybrane == 0) return true;
    editor->setText(text.left(zaciatok) + znak + text.mid(zaciatok + vybrane));
    editor->setCursorPosition(static_cast<int>(zaciatok + 1));
    return true;
  }
  return true;  // every other typed character is dropped
}

CielUctu TfrmHlavny::CielUctuEditorov() {
  const Nastavenia n = NastaveniaZEditorov();
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(db_, n);
  return CielUctuKonverzie(n.Format, mapovanie ? mapovanie->get() : nullptr);
}

void TfrmHlavny::edtCisloUctuChange() {
  if (!plnenieZUlozenych_) Uloz(Stlpec::CisloUctu, ui_->edtCisloUctu->text());
}

void TfrmHlavny::edtCisloVypisuChange() {
  QLineEdit* editor = ui_->edtCisloVypisu;
  const QString text = editor->text();
  if (!text.isEmpty()) {
    const std::optional<std::int32_t> hodnota = CeleCislo(text.toStdString());
    if (!hodnota) {
      // Pasted text that is no number: nothing is stored; say why, without
      // holding the user up.
      QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())),
                         QStringLiteral("'%1' nie je platné celé číslo.").arg(text), editor);
      return;
    }
    if (*hodnota > kNajvyssieCisloVypisu) editor->setText(QString::number(kNajvyssieCisloVypisu));
    if (*hodnota <= 0) editor->setText(QStringLiteral("1"));
  } else {
    editor->setText(QStringLiteral("1"));
  }
  // While a run lasts the run stores the number, with the record of each
  // export; the editor only shows it. Neither is a number that the store
  // has just given back stored again.
  if (behBezi_ || plnenieZUlozenych_) return;
  Uloz(Stlpec::CisloVypisu, editor->text());
}

void TfrmHlavny::edtMenaChange(const QString& text) {
  const QString kod = text.toUpper();
  if (kod != text) {
    const int kurzor = ui_->edtMena->cursorPosition();
    ui_->edtMena->setText(kod);
    ui_->edtMena->setCursorPosition(kurzor);
  }
  if (kod.isEmpty() || kod.size() == 3) Uloz(Stlpec::Mena, kod);
}

void TfrmHlavny::cbPeriodicitaChange(int index) {
  Uloz(Stlpec::Periodicita, QString::number(index));
}

// --- Profiles -----------------------------------------------------------

bool TfrmHlavny::NaplnProfily(std::int64_t profil) {
  const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
  QComboBox* cb = ui_->cbProfil;
  cb->clear();
  if (profily)
    for (const mirvano::Profil& p : *profily) {
      cb->addItem(ZUtf8(p.Nazov), QVariant::fromValue<qint64>(p.Id));
      if (p.Id == profil) cb->setCurrentIndex(cb->count() - 1);
    }
  PovolProfily(profily.ok());
  return profily.ok();
}

QString TfrmHlavny::NazovProfilu() const { return ui_->cbProfil->currentText(); }

void TfrmHlavny::cbProfilChange(int index) {
  const std::int64_t profil = ui_->cbProfil->itemData(index).toLongLong();
  if (profil != profil_) VyberProfil(profil);
}

void TfrmHlavny::VyberProfil(std::int64_t profil) {
  const std::optional<Nastavenia> nastavenia = NacitajNastavenia(db_, profil);
  if (!nastavenia) {
    ChybaProfilu(QStringLiteral("Nastavenia profilu sa nepodarilo načítať"),
                 "databáza nastavení neodpovedá");
    NaplnProfily(profil_);
    return;
  }
  // The editors store into the profile they show, from now on; what was
  // told of another profile's changes is no more the point.
  profil_ = profil;
  zmenyMimoOkna_.clear();
  UlozVybranyProfil(db_, profil);
  NaplnProfily(profil);
  NaplnEditory(*nastavenia);
  if (ui_->PageControl->currentWidget() == ui_->tsSpustenie) KontrolaNastaveni();
}

Vysledok<bool> TfrmHlavny::PrevezmiZmenyMimoOkna() {
  if (!spustenieUspesne_ || behBezi_ || plnenieZUlozenych_) return false;
  // A console start-up that restored user.dat from a copy put another file
  // at its path, while the connection still reads the one it opened.
  IdentitaSuboru identita;
  std::error_code kod;
  if (!PlatformaIdentita(cesty_.CestaDatabaza, identita, kod)) return Chyba{PopisChyby(kod)};
  const bool inySubor = identita.Zariadenie != identitaDatabazy_.Zariadenie ||
                        identita.Cislo != identitaDatabazy_.Cislo;
  if (inySubor) {
    if (!db_.Pripoj(cesty_.CestaDatabaza)) return Chyba{"súbor sa nedá otvoriť"};
    identitaDatabazy_ = identita;
  }
  const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
  if (!profily) return Chyba{profily.dovod()};
  if (profily->empty()) return Chyba{"súbor nemá žiaden profil"};
  auto najdi = [&](std::int64_t id) {
    return std::ranges::find(*profily, id, &mirvano::Profil::Id);
  };
  // The editors' change handlers store nothing of what is put in here.
  const QScopedValueRollback<bool> plnenie(plnenieZUlozenych_, true);
  if (inySubor) NaplnKonverzie();

  QStringList riadky;
  auto vybrany = najdi(profil_);
  if (vybrany == profily->end()) {
    // Removed: the profile that the store now names as selected takes its
    // place, or else the first.
    const QString odstraneny = NazovProfilu();
    const std::optional<std::int64_t> ulozeny = VybranyProfil(db_);
    vybrany = ulozeny ? najdi(*ulozeny) : profily->end();
    if (vybrany == profily->end()) vybrany = profily->begin();
    profil_ = vybrany->Id;
    NaplnEditory(vybrany->Nastavenia);
    NaplnProfily(profil_);
    riadky << QStringLiteral(
                  "Profil „%1“ bol medzitým odstránený mimo okna; okno ukazuje "
                  "profil „%2“.")
                  .arg(odstraneny, ZUtf8(vybrany->Nazov));
  } else {
    // Only what changed in the store goes into the editors: an edit that
    // the window could not store stays.
    const Nastavenia& n = vybrany->Nastavenia;
    QStringList zmeny;
    if (ZUtf8(vybrany->Nazov) != NazovProfilu()) zmeny << QStringLiteral("názov");
    if (n.PriecinokVstup != ulozene_.PriecinokVstup) {
      zmeny << QStringLiteral("vstupný priečinok");
      ui_->edtPriecinokVstup->setText(ZUtf8(n.PriecinokVstup));
      ui_->edtPriecinokVstup->setCursorPosition(0);
    }
    if (n.PriecinokVystup != ulozene_.PriecinokVystup) {
      zmeny << QStringLiteral("výstupný priečinok");
      ui_->edtPriecinokVystup->setText(ZUtf8(n.PriecinokVystup));
      ui_->edtPriecinokVystup->setCursorPosition(0);
    }
    const bool format = n.Format != ulozene_.Format;
    if (format) zmeny << QStringLiteral("formát");
    if (n.CisloUctu != ulozene_.CisloUctu) {
      zmeny << QStringLiteral("číslo účtu");
      ui_->edtCisloUctu->setText(ZUtf8(n.CisloUctu));
    }
    if (n.Mena != ulozene_.Mena) {
      zmeny << QStringLiteral("mena účtu");
      ui_->edtMena->setText(ZUtf8(n.Mena));
    }
    if (n.Periodicita != ulozene_.Periodicita) {
      zmeny << QStringLiteral("periodicita výpisov");
      ui_->cbPeriodicita->setCurrentIndex(
          n.Periodicita >= 0 && n.Periodicita < ui_->cbPeriodicita->count() ? n.Periodicita : -1);
    }
    if (n.CisloVypisu != ulozene_.CisloVypisu) {
      zmeny << QStringLiteral("číslo ďalšieho výpisu");
      ui_->udCisloVypisu->NastavPoziciu(n.CisloVypisu);
    }
    ulozene_ = n;
    if (format) VyberKonverziuProfilu();
    // A number confirmed from the console (or unconfirmed by a restore).
    if (const Vysledok<bool> potvrdene = CisloPotvrdene(db_, profil_);
        potvrdene && *potvrdene == !btnPotvrditCislo_->isHidden()) {
      zmeny << QStringLiteral("potvrdenie čísla");
      ZobrazPotvrdenie();
    }
    if (!zmeny.isEmpty())
      riadky << QStringLiteral(
                    "Nastavenia profilu „%1“ sa medzitým zmenili mimo okna (%2); "
                    "okno ukazuje uložené hodnoty.")
                    .arg(ZUtf8(vybrany->Nazov), zmeny.join(QStringLiteral(", ")));
    // The other profiles, by Id and name: added, removed or renamed.
    std::vector<std::pair<std::int64_t, QString>> zobrazene, ulozene;
    for (int i = 0; i < ui_->cbProfil->count(); ++i)
      zobrazene.emplace_back(ui_->cbProfil->itemData(i).toLongLong(), ui_->cbProfil->itemText(i));
    for (const mirvano::Profil& p : *profily) ulozene.emplace_back(p.Id, ZUtf8(p.Nazov));
    std::erase_if(zobrazene, [&](const auto& p) { return p.first == profil_; });
    std::erase_if(ulozene, [&](const auto& p) { return p.first == profil_; });
    if (zobrazene != ulozene)
      riadky << QStringLiteral(
          "Zoznam profilov sa medzitým zmenil mimo okna; okno ukazuje uložené profily.");
    if (zobrazene != ulozene || zmeny.contains(QStringLiteral("názov"))) NaplnProfily(profil_);
  }
  if (riadky.isEmpty()) return false;
  zmenyMimoOkna_ << riadky;
  KontrolaNastaveni();
  return true;
}

void TfrmHlavny::ChybaProfilu(const QString& co, const std::string& dovod) {
  sluzby_.ZobrazChybu(this, QStringLiteral("Profil"),
                      co + QStringLiteral(": ") + ZUtf8(dovod) + QLatin1Char('.'));
}

void TfrmHlavny::btnNovyProfilClick() {
  const std::optional<QString> nazov = sluzby_.ZadajText(
      this, QStringLiteral("Nový profil"), QStringLiteral("Názov nového profilu:"), QString());
  if (!nazov) return;
  // The conversion and periodicity of the profile shown; folders, account
  // and numbering are the new profile's own, so that it never runs on
  // another profile's folders.
  const Nastavenia zobrazeny = NacitajNastavenia(db_, profil_).value_or(Nastavenia{});
  Nastavenia nove;
  nove.Format = zobrazeny.Format;
  nove.Periodicita = zobrazeny.Periodicita;
  nove.CisloVypisu = 1;
  const Vysledok<std::int64_t> profil = PridajProfil(db_, nazov->toStdString(), nove);
  if (!profil) {
    ChybaProfilu(QStringLiteral("Profil sa nepodarilo pridať"), profil.dovod());
    return;
  }
  VyberProfil(*profil);
  ui_->PageControl->setCurrentWidget(ui_->tsNastavenie);
}

void TfrmHlavny::btnPremenovatProfilClick() {
  const std::optional<QString> nazov =
      sluzby_.ZadajText(this, QStringLiteral("Premenovať profil"),
                        QStringLiteral("Nový názov profilu:"), NazovProfilu());
  if (!nazov) return;
  if (const Vysledok<void> v = PremenujProfil(db_, profil_, nazov->toStdString()); !v) {
    ChybaProfilu(QStringLiteral("Profil sa nepodarilo premenovať"), v.dovod());
    return;
  }
  NaplnProfily(profil_);
  if (ui_->PageControl->currentWidget() == ui_->tsSpustenie) KontrolaNastaveni();
}

void TfrmHlavny::btnOdstranitProfilClick() {
  if (ui_->cbProfil->count() <= 1) return;
  if (!sluzby_.Otazka(this, QStringLiteral("Odstrániť profil"),
                      QStringLiteral("Odstrániť profil „%1“? Jeho nastavenia sa stratia; záznam "
                                     "o konverziách jeho výpisov zostane.")
                          .arg(NazovProfilu())))
    return;
  if (const Vysledok<void> v = OdstranProfil(db_, profil_); !v) {
    ChybaProfilu(QStringLiteral("Profil sa nepodarilo odstrániť"), v.dovod());
    return;
  }
  const std::optional<std::int64_t> vybrany = VybranyProfil(db_);
  if (vybrany) VyberProfil(*vybrany);
}

// --- History tab --------------------------------------------------------

void TfrmHlavny::tsHistoriaShow() {
  if (!spustenieUspesne_) return;
  kartaHistorie_->Nacitaj(cesty_.CestaDatabaza, db_.Heslo());
}

// --- About tab ----------------------------------------------------------

void TfrmHlavny::NastavOknoInfo(TfrmInfo* info) { frmInfo_ = info; }

void TfrmHlavny::lblVerziaCisloClick() {
  if (frmInfo_) frmInfo_->exec();
}

void TfrmHlavny::lblPohodaClick() { sluzby_.OtvorAdresu(QUrl(kAdresaPohody)); }

void TfrmHlavny::VyrobcaClick() { sluzby_.OtvorAdresu(QUrl(kAdresaVyrobcu)); }

void TfrmHlavny::lblVzdialenaPomocClick() { sluzby_.SpustiProgram(TextZCesty(cesty_.CestaPomoc)); }

}  // namespace mirvano
