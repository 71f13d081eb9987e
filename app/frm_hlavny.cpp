#include "app/frm_hlavny.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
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
#include "app/karta_nastavenia.h"
#include "app/karta_o_aplikacii.h"
#include "app/karta_spustenia.h"
#include "app/kodovanie.h"
#include "app/panel_profilov.h"
#include "app/start_thread.h"
#include "common/dennik.h"
#include "settings/nastavenia.h"
#include "settings/profily.h"
#include "sluzby/beh_profilov.h"
#include "sluzby/suhrn.h"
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

// The window's own state in the user's data folder, and its key there.
constexpr char kSuborOkna[] = "okno.ini";
const QString kKlucGeometrie = QStringLiteral("okno/geometria");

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
  setWindowIcon(QIcon(QStringLiteral(":/mirvano/ikona-256.png")));
  kartaSpustenia_ = ui_->tsSpustenie;
  kartaNastavenia_ = ui_->tsNastavenie;
  panelProfilov_ = ui_->panelProfilov;

  // Status bar: the maker's notice, then the run status aligned to the right.
  panelVyrobca_ = new QLabel(kPoznamkaVyrobcu, ui_->StatusBar);
  panelVyrobca_->setObjectName(QStringLiteral("panelVyrobca"));
  panelStav_ = new QLabel(ui_->StatusBar);
  panelStav_->setObjectName(QStringLiteral("panelStav"));
  panelStav_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_->StatusBar->addWidget(panelVyrobca_);
  ui_->StatusBar->addWidget(panelStav_, 1);

  // Profiles.
  panelProfilov_->Pripoj(db_, sluzby_);
  connect(panelProfilov_, &TPanelProfilov::vybrany, this, [this](qint64 profil) {
    if (profil != profil_) VyberProfil(profil);
  });
  connect(panelProfilov_, &TPanelProfilov::pridany, this, [this](qint64 profil) {
    VyberProfil(profil);
    ui_->PageControl->setCurrentWidget(kartaNastavenia_);
  });
  connect(panelProfilov_, &TPanelProfilov::premenovany, this, [this] {
    if (ui_->PageControl->currentWidget() == kartaSpustenia_) KontrolaNastaveni();
  });
  connect(panelProfilov_, &TPanelProfilov::odstraneny, this, &TfrmHlavny::VyberProfil);

  // Run tab.
  kartaSpustenia_->Pripoj(sluzby_, suborDennika_);
  connect(kartaSpustenia_, &TKartaSpustenia::zobrazena, this, [this] { KontrolaNastaveni(); });
  connect(kartaSpustenia_, &TKartaSpustenia::spustit, this, &TfrmHlavny::SpustiBeh);

  // Settings tab.
  kartaNastavenia_->Pripoj(db_, sluzby_, [this] { return panelProfilov_->Nazov(); });
  connect(kartaNastavenia_, &TKartaNastavenia::ulozenie, this, &TfrmHlavny::OznacUlozenie);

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
    kartaHistorie_ = new TKartaHistorie(std::move(historia), ui_->tsHistoria);
    ui_->tsHistoria->layout()->addWidget(kartaHistorie_);
    ui_->tsHistoria->installEventFilter(this);
  }

  // About tab.
  ui_->tsOaplikacii->Pripoj(sluzby_, TextZCesty(cesty_.CestaPomoc));
  connect(ui_->tsOaplikacii, &TKartaOAplikacii::poznamky, this, [this] {
    if (frmInfo_) frmInfo_->exec();
  });

  // Enter on a focused button presses it, as in a dialog.
  for (QPushButton* tlacidlo : findChildren<QPushButton*>()) tlacidlo->setAutoDefault(true);

  ObnovGeometriu();
  FormCreate();
}

TfrmHlavny::~TfrmHlavny() {
  // A run in progress needs this window's thread to finish.
  while (behBezi_) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (kurzorCakania_) QApplication::restoreOverrideCursor();
  FormDestroy();
}

// --- Creation and destruction -------------------------------------------

void TfrmHlavny::ZacniSpustenie() {
  const std::filesystem::path priecinok = sluzby_.PriecinokProgramu.empty()
                                              ? CestaZTextu(QCoreApplication::applicationDirPath())
                                              : sluzby_.PriecinokProgramu;
  cesty_ = CestyAplikacie::Z(priecinok);
  const std::filesystem::path priecinokDat =
      sluzby_.PriecinokDat.empty()
          ? CestaZTextu(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
          : sluzby_.PriecinokDat;
  suborDennika_ = mirvano::SuborDennika(priecinokDat);
  suborOkna_ = priecinokDat.empty() ? std::filesystem::path() : priecinokDat / kSuborOkna;
  // The kept log holds the runs' accounts and sums: its owner's alone.
  ZuzPristupKDenniku(suborDennika_);
  verzia_ = VerziaProgramu();
  // user.dat is made, restored or carried across only under the program
  // folder's lock, taken here on the window's thread and let go in
  // FormCreate once the start-up has answered. Without it the start-up only
  // reads: another run holds the folder.
  start_ = std::make_unique<StartProgramu>(cesty_, ZamokStartu::AkSaDa);
  auto spusti = [this] { return start_->Spusti(db_, verzia_); };
  try {
    spustenie_ = std::async(std::launch::async, spusti);
  } catch (const std::system_error&) {
    spustenie_ = std::async(std::launch::deferred, spusti);  // no thread to be had
  }
}

void TfrmHlavny::FormCreate() {
  ui_->tsOaplikacii->NastavVerziu(ZUtf8(verzia_));
  panelProfilov_->Povol(false);

  try {
    const VysledokStartu vysledok = spustenie_.get();
    // The start-up is over: the program folder is free for runs again.
    start_.reset();
    switch (vysledok.Stav) {
      case VysledokStartu::Stav::Pripravene:
        break;
      case VysledokStartu::Stav::BezNastaveni:
        ZobrazVseobecnuChybu(ZUtf8(vysledok.Sprava));
        return;
      default:
        ChybaSpustenia(ZUtf8(vysledok.Sprava));
        return;
    }
    upozornenie_ = ZUtf8(vysledok.Spustenie.Upozornenie);
    profil_ = vysledok.Spustenie.Profil;
    spustenieUspesne_ = true;
    std::error_code kod;
    PlatformaIdentita(cesty_.CestaDatabaza, identitaDatabazy_, kod);
    kartaNastavenia_->Pripravene();
    kartaNastavenia_->NaplnKonverzie();
    kartaNastavenia_->ZobrazProfil(profil_, *vysledok.Spustenie.Nastavenia);
    panelProfilov_->Napln(profil_);
    ui_->PageControl->setCurrentWidget(kartaSpustenia_);
  } catch (const std::exception& chyba) {
    start_.reset();
    ZobrazVseobecnuChybu(QString::fromUtf8(chyba.what()));
  }
}

void TfrmHlavny::ChybaSpustenia(const QString& text) {
  sluzby_.ZobrazChybu(this, ZUtf8(kNadpisChyby), text);
  for (QWidget* karta : {static_cast<QWidget*>(kartaSpustenia_),
                         static_cast<QWidget*>(kartaNastavenia_), ui_->tsHistoria})
    ui_->PageControl->setTabEnabled(ui_->PageControl->indexOf(karta), false);
  ui_->PageControl->setCurrentWidget(ui_->tsOaplikacii);
  panelProfilov_->Povol(false);
}

void TfrmHlavny::FormDestroy() { db_.Zavri(); }

void TfrmHlavny::ObnovGeometriu() {
  if (!suborOkna_.empty()) {
    const QSettings stav(TextZCesty(suborOkna_), QSettings::IniFormat);
    // Qt puts a window whose screen is gone onto one that is there.
    if (restoreGeometry(stav.value(kKlucGeometrie).toByteArray())) return;
  }
  // As the layouts want it: the history's totals show.
  resize(sizeHint().expandedTo(minimumSize()));
  if (const QScreen* obrazovka = screen()) {
    const QRect plocha = obrazovka->availableGeometry();
    move(plocha.center() - QPoint(width() / 2, height() / 2));
  }
}

void TfrmHlavny::UlozGeometriu() {
  if (suborOkna_.empty()) return;
  QSettings stav(TextZCesty(suborOkna_), QSettings::IniFormat);
  stav.setValue(kKlucGeometrie, saveGeometry());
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
  kartaNastavenia_->NastavZatvaranie();
  UlozGeometriu();
  udalost->accept();
}

bool TfrmHlavny::eventFilter(QObject* objekt, QEvent* udalost) {
  // The record is read when the history tab is shown, and what was
  // recorded since each time after.
  if (objekt == ui_->tsHistoria && udalost->type() == QEvent::Show && !udalost->spontaneous() &&
      spustenieUspesne_)
    kartaHistorie_->Nacitaj(cesty_.CestaDatabaza, db_.Heslo());
  return QWidget::eventFilter(objekt, udalost);
}

// --- Run tab ------------------------------------------------------------

bool TfrmHlavny::KontrolaNastaveni(bool suhrn) {
  const mirvano::Profil zobrazeny{profil_, panelProfilov_->Nazov().toStdString(),
                                  kartaNastavenia_->NastaveniaZEditorov()};
  const SuhrnNastaveni kontrola = SuhrnBehu(db_, zobrazeny);
  if (suhrn) {
    kartaSpustenia_->Vycisti();
    for (const std::string& riadok : kontrola.Riadky) kartaSpustenia_->PridajRiadok(ZUtf8(riadok));
    for (const QString& zmena : zmenyMimoOkna_) kartaSpustenia_->PridajRiadok(zmena);
  }
  startPovoleny_ = kontrola.Start;
  skuskaPovolena_ = kontrola.Skuska;
  vsetkyPovolene_ = kontrola.Vsetky;
  kartaSpustenia_->Povol(startPovoleny_, skuskaPovolena_, vsetkyPovolene_, true);
  return startPovoleny_;
}

void TfrmHlavny::SpustiBeh(bool skuska, bool vsetky) {
  if (behBezi_) return;
  // One run at a time in this program folder, from the window or the console.
  std::error_code kod;
  if (!zamok_.Zamkni(cesty_.CestaZamku, kod)) {
    PridajRiadok(ZUtf8(RiadokZamku(cesty_, kod)));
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
  NastaveniaBehu volby;
  volby.Znova = kartaSpustenia_->Znova();
  volby.Skuska = skuska;
  volby.UlozitCislo = !skuska;
  // A run of every profile reads each profile's mapping itself.
  const Nastavenia zEditorov = kartaNastavenia_->NastaveniaZEditorov();
  Vysledok<NastaveniaBehu> beh = NastaveniaBehuProfilu(db_, zEditorov, volby);
  if (!beh && !vsetky) {
    zamok_.Uvolni();
    PridajRiadok(ZUtf8(beh.dovod()));
    return;
  }
  // The run numbers from the stored number, also when the editor holds one
  // that could not be stored.
  NacitajCisloVypisu();
  zmenyMimoOkna_.clear();
  behBezi_ = true;
  kartaNastavenia_->NastavBehBezi(true);
  NastavStavBehu(ZUtf8(kStavBehu));
  NastavKurzorCakania(true);
  PovolOkno(false);

  NastaveniaBehu nastavenia = beh ? std::move(*beh) : volby;
  // The other profiles of the input folder: their exports are named as theirs.
  if (const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
      profily && !vsetky)
    nastavenia.KonverzieInychProfilov = KonverzieInychProfilov(
        *profily, mirvano::Profil{profil_, panelProfilov_->Nazov().toStdString(), zEditorov});
  nastavenia.CisloVypisu = kartaNastavenia_->NastaveniaZEditorov().CisloVypisu;
  skuska_ = skuska;
  profilBehu_ = profil_;
  if (vsetky) kartaSpustenia_->Vycisti();
  vystupBehu_ = ZUtf8(zEditorov.PriecinokVystup);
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
  kartaNastavenia_->NastavBehBezi(false);
  // The store holds the number of the last export recorded; should it not
  // answer, the run's own count stands in for it.
  if (!NacitajCisloVypisu() && !skuska_)
    kartaNastavenia_->UkazCisloVypisu(vlakno->Vysledok().DalsieCislo, true);
  NastavStavBehu({});
  // The buttons as the settings allow them now, not as before the run: a
  // run of every profile may have run while the profile shown cannot.
  if (spustenieUspesne_) KontrolaNastaveni(false);
  PovolOkno(true);
  NastavKurzorCakania(false);
  // The choice holds for one run; a trial leaves it for the run it tried.
  if (!skuska_) kartaSpustenia_->ZrusZnova();
  zamok_.Uvolni();
  kartaSpustenia_->NastavVystupPoslednehoBehu(vystupBehu_);
  // The window stays open: what the run's buffers held goes back.
  PlatformaVratUvolnenuPamat();
  if (zatvorPoBehu_) close();
}

bool TfrmHlavny::NacitajCisloVypisu() {
  const Vysledok<Nastavenia> ulozene = NacitajNastavenia(db_, profil_);
  if (!ulozene) return false;
  kartaNastavenia_->UkazCisloVypisu(ulozene->CisloVypisu, true);
  return true;
}

void TfrmHlavny::VypisZapisany(int, int dalsieCislo) {
  // The editors show the selected profile; another profile's numbering is
  // its own.
  if (profilBehu_ == profil_) kartaNastavenia_->UkazCisloVypisu(dalsieCislo, false);
}

void TfrmHlavny::ProfilBehu(qint64 profil) { profilBehu_ = profil; }

void TfrmHlavny::Postup(int poradie, int pocet, const QString& nazov) {
  const QString zaciatok = ZUtf8(ZaciatokPostupu(poradie, pocet));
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
  // The run tab stays, its log scrollable; no other tab can be gone to and
  // no setting changed while a run reads them.
  for (int i = 0; i < ui_->PageControl->count(); ++i)
    if (ui_->PageControl->widget(i) != kartaSpustenia_) ui_->PageControl->setTabEnabled(i, povolit);
  // As the last settings check left them: a run of every profile may have
  // run while the profile shown cannot.
  if (povolit)
    kartaSpustenia_->Povol(startPovoleny_, skuskaPovolena_, vsetkyPovolene_, true);
  else
    kartaSpustenia_->Povol(false, false, false, false);
  panelProfilov_->Povol(povolit);
}

void TfrmHlavny::PridajRiadok(const QString& riadok) { kartaSpustenia_->PridajRiadok(riadok); }

void TfrmHlavny::OznacUlozenie(bool ulozene) {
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
}

// --- Profiles -----------------------------------------------------------

void TfrmHlavny::VyberProfil(std::int64_t profil) {
  const Vysledok<Nastavenia> nastavenia = NacitajNastavenia(db_, profil);
  if (!nastavenia) {
    sluzby_.ZobrazChybu(this, QStringLiteral("Profil"),
                        QStringLiteral("Nastavenia profilu sa nepodarilo načítať: %1.")
                            .arg(ZUtf8(nastavenia.dovod())));
    panelProfilov_->Napln(profil_);
    return;
  }
  // The editors store into the profile they show, from now on; what was
  // told of another profile's changes is no more the point.
  profil_ = profil;
  zmenyMimoOkna_.clear();
  OznacUlozenie(UlozVybranyProfil(db_, profil).ok());
  panelProfilov_->Napln(profil);
  kartaNastavenia_->ZobrazProfil(profil, *nastavenia);
  if (ui_->PageControl->currentWidget() == kartaSpustenia_) KontrolaNastaveni();
}

Vysledok<bool> TfrmHlavny::PrevezmiZmenyMimoOkna() {
  if (!spustenieUspesne_ || behBezi_ || preberanie_) return false;
  // A console start-up that restored user.dat from a copy put another file
  // at its path, while the connection still reads the one it opened.
  IdentitaSuboru identita;
  std::error_code kod;
  if (!PlatformaIdentita(cesty_.CestaDatabaza, identita, kod)) return Chyba{PopisChyby(kod)};
  const bool inySubor = identita.Zariadenie != identitaDatabazy_.Zariadenie ||
                        identita.Cislo != identitaDatabazy_.Cislo;
  if (inySubor) {
    if (const Vysledok<void> v = db_.Pripoj(cesty_.CestaDatabaza); !v) return v.chyba();
    identitaDatabazy_ = identita;
  }
  const Vysledok<std::vector<mirvano::Profil>> profily = NacitajProfily(db_);
  if (!profily) return profily.chyba();
  if (profily->empty()) return Chyba{"súbor nemá žiaden profil"};
  auto najdi = [&](std::int64_t id) {
    return std::ranges::find(*profily, id, &mirvano::Profil::Id);
  };
  const QScopedValueRollback<bool> preberanie(preberanie_, true);
  if (inySubor) kartaNastavenia_->NaplnKonverzie();

  QStringList riadky;
  auto vybrany = najdi(profil_);
  if (vybrany == profily->end()) {
    // Removed: the profile that the store now names as selected takes its
    // place, or else the first.
    const QString odstraneny = panelProfilov_->Nazov();
    const Vysledok<std::int64_t> ulozeny = VybranyProfil(db_);
    vybrany = ulozeny ? najdi(*ulozeny) : profily->end();
    if (vybrany == profily->end()) vybrany = profily->begin();
    profil_ = vybrany->Id;
    kartaNastavenia_->ZobrazProfil(profil_, vybrany->Nastavenia, false);
    panelProfilov_->Napln(profil_);
    riadky << QStringLiteral(
                  "Profil „%1“ bol medzitým odstránený mimo okna; okno ukazuje "
                  "profil „%2“.")
                  .arg(odstraneny, ZUtf8(vybrany->Nazov));
  } else {
    // Only what changed in the store goes into the editors: an edit that
    // the window could not store stays.
    QStringList zmeny;
    const bool nazov = ZUtf8(vybrany->Nazov) != panelProfilov_->Nazov();
    if (nazov) zmeny << QStringLiteral("názov");
    zmeny << kartaNastavenia_->PrevezmiZmeny(vybrany->Nastavenia);
    if (!zmeny.isEmpty())
      riadky << QStringLiteral(
                    "Nastavenia profilu „%1“ sa medzitým zmenili mimo okna (%2); "
                    "okno ukazuje uložené hodnoty.")
                    .arg(ZUtf8(vybrany->Nazov), zmeny.join(QStringLiteral(", ")));
    // The other profiles, by Id and name: added, removed or renamed.
    std::vector<std::pair<std::int64_t, QString>> zobrazene = panelProfilov_->Zobrazene(), ulozene;
    for (const mirvano::Profil& p : *profily) ulozene.emplace_back(p.Id, ZUtf8(p.Nazov));
    std::erase_if(zobrazene, [&](const auto& p) { return p.first == profil_; });
    std::erase_if(ulozene, [&](const auto& p) { return p.first == profil_; });
    if (zobrazene != ulozene)
      riadky << QStringLiteral(
          "Zoznam profilov sa medzitým zmenil mimo okna; okno ukazuje uložené profily.");
    if (zobrazene != ulozene || nazov) panelProfilov_->Napln(profil_);
  }
  if (riadky.isEmpty()) return false;
  zmenyMimoOkna_ << riadky;
  KontrolaNastaveni();
  return true;
}

// --- About tab ----------------------------------------------------------

void TfrmHlavny::NastavOknoInfo(TfrmInfo* info) { frmInfo_ = info; }

}  // namespace mirvano
