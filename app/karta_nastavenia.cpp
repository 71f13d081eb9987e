/*
 * Shows the conversion settings of one profile in editors and stores an edit field by field, with
 * no separate save step. Edits go through Uloz to the settings database and, once stored, into
 * ulozene_, the tab's copy of what the store holds; PrevezmiZmeny compares a fresh reading with
 * that copy to find changes made elsewhere. The flag plnenieZUlozenych_ keeps values that came
 * from the store from being written back. Pripoj must come first, since it hands over the database
 * and the desktop services, and Pripravene next, before which the conversion list is filled
 * without touching the store.
 */
#include "app/karta_nastavenia.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/frm_hlavny.h"
#include "app/kodovanie.h"
#include "app/validator_uctu.h"
#include "common/subory.h"
#include "common/text.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "settings/databaza.h"
#include "sluzby/suhrn.h"
#include "ui_karta_nastavenia.h"

namespace mirvano {

namespace {

const QString kVyzvaVstup =
    QStringLiteral("Vyberte priečinok so vstupnými súbormi pre konverziu výpisov:");
const QString kVyzvaVystup =
    QStringLiteral("Vyberte priečinok pre výstupné súbory z konverzie výpisov:");

}  // namespace

// The database arrives later, through Pripoj, so nothing run from here may reach the store; the
// closing NaplnKonverzie relies on pripravene_ for that.
TKartaNastavenia::TKartaNastavenia(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::KartaNastavenia>()) {
  ui_->setupUi(this);
  // Set before valueChanged is connected further down, so that a value the range itself corrects
  // is not taken for an edit and stored.
  ui_->edtCisloVypisu->setRange(1, kNajvyssieCisloVypisu);

  // Beside the conversion list: the mappings' menu.
  auto* mapovania = new QMenu(ui_->btnMapovania);
  // The object name lets an action be found by findChild; with the tab as the receiver, the
  // connection ends together with the tab.
  auto akcia = [&](const char* meno, const QString& text, auto slot) {
    QAction* a = mapovania->addAction(text, this, slot);
    a->setObjectName(QString::fromLatin1(meno));
    return a;
  };
  actNoveMapovanie_ = akcia("actNoveMapovanie", QStringLiteral("&Nové mapovanie…"),
                            [this] { OtvorEditorMapovania(true); });
  actUpravitMapovanie_ = akcia("actUpravitMapovanie", QStringLiteral("&Upraviť mapovanie…"),
                               [this] { OtvorEditorMapovania(false); });
  mapovania->addSeparator();
  actImportovatMapovanie_ =
      akcia("actImportovatMapovanie", QStringLiteral("&Importovať mapovanie…"),
            [this] { ImportujMapovanie(); });
  actExportovatMapovanie_ =
      akcia("actExportovatMapovanie", QStringLiteral("&Exportovať mapovanie…"),
            [this] { ExportujMapovanie(); });
  mapovania->addSeparator();
  actOdstranitMapovanie_ = akcia("actOdstranitMapovanie", QStringLiteral("&Odstrániť mapovanie"),
                                 [this] { OdstranMapovanieClick(); });
  // Checked again at each opening of the menu, so that its actions match the conversion selected
  // at that moment.
  connect(mapovania, &QMenu::aboutToShow, this, &TKartaNastavenia::PovolMapovania);
  ui_->btnMapovania->setMenu(mapovania);
  PovolMapovania();

  connect(ui_->btnPotvrditCislo, &QPushButton::clicked, this,
          &TKartaNastavenia::btnPotvrditCisloClick);
  // The account takes what its rule allows, however it comes in.
  auto* validatorUctu = new ValidatorUctu([this] { return CielUctuEditorov(); }, this);
  // The validator gets a function, not a finished target, because the target depends on the
  // conversion and the mapping selected in the list, which change while the tab lives.
  ui_->edtCisloUctu->setValidator(validatorUctu);
  connect(validatorUctu, &ValidatorUctu::Odmietnute, this, [this](const QString& dovod) {
    QLineEdit* e = ui_->edtCisloUctu;
    QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())), dovod, e);
  });
  // The folders are filtered for their focus-out, which stores them; the number is filtered for
  // its keys and the mouse wheel.
  ui_->edtPriecinokVstup->installEventFilter(this);
  ui_->edtPriecinokVystup->installEventFilter(this);
  ui_->edtCisloVypisu->installEventFilter(this);
  // A spin box by default also takes the focus from the wheel, which would defeat the hasFocus
  // test in eventFilter; StrongFocus leaves the Tab key and a click.
  ui_->edtCisloVypisu->setFocusPolicy(Qt::StrongFocus);
  const QIcon varovanie = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  actChybaVstup_ = ui_->edtPriecinokVstup->addAction(varovanie, QLineEdit::TrailingPosition);
  actChybaVstup_->setObjectName(QStringLiteral("actChybaVstup"));
  actChybaVystup_ = ui_->edtPriecinokVystup->addAction(varovanie, QLineEdit::TrailingPosition);
  actChybaVystup_->setObjectName(QStringLiteral("actChybaVystup"));
  actVytvoritVystup_ = ui_->edtPriecinokVystup->addAction(
      style()->standardIcon(QStyle::SP_FileDialogNewFolder), QLineEdit::TrailingPosition);
  actVytvoritVystup_->setObjectName(QStringLiteral("actVytvoritVystup"));
  connect(actVytvoritVystup_, &QAction::triggered, this,
          &TKartaNastavenia::VytvorVystupnyPriecinok);
  for (QLineEdit* editor : {ui_->edtPriecinokVstup, ui_->edtPriecinokVystup})
    connect(editor, &QLineEdit::textChanged, this, &TKartaNastavenia::OznacPriecinky);
  // Run once by hand, because the new actions are visible until told otherwise and no text has
  // changed yet.
  OznacPriecinky();
  connect(ui_->btnPriecinokVstup, &QPushButton::clicked, this, [this] {
    VyberPriecinokDoEditora(kVyzvaVstup, ui_->edtPriecinokVstup, Stlpec::PriecinokVstup);
  });
  connect(ui_->btnPriecinokVystup, &QPushButton::clicked, this, [this] {
    VyberPriecinokDoEditora(kVyzvaVystup, ui_->edtPriecinokVystup, Stlpec::PriecinokVystup);
  });
  // The signal activated comes from the user's choice and not from setCurrentIndex, so filling the
  // lists or showing a profile stores nothing. Code that selects a conversion for the profile must
  // therefore call cbFormatChange itself.
  connect(ui_->cbFormat, &QComboBox::activated, this, &TKartaNastavenia::cbFormatChange);
  connect(ui_->cbPeriodicita, &QComboBox::activated, this, &TKartaNastavenia::cbPeriodicitaChange);
  // Unlike activated, textChanged and the number's valueChanged also fire when code sets the
  // value; their handlers look at plnenieZUlozenych_ to tell the two apart.
  connect(ui_->edtCisloUctu, &QLineEdit::textChanged, this, &TKartaNastavenia::edtCisloUctuChange);
  connect(ui_->edtCisloVypisu, &QSpinBox::valueChanged, this,
          &TKartaNastavenia::edtCisloVypisuChange);
  // A currency is three letters, written in capitals; it is stored once it
  // is whole (or empty: any currency).
  ui_->edtMena->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[A-Za-z]{0,3}")), ui_->edtMena));
  // The signal textEdited is silent on setText, so neither showing a profile nor the rewriting in
  // capitals inside the handler calls the handler again.
  connect(ui_->edtMena, &QLineEdit::textEdited, this, &TKartaNastavenia::edtMenaChange);
  NaplnKonverzie();
}

TKartaNastavenia::~TKartaNastavenia() = default;

// Both objects are kept by address and must outlive their use by the tab. The profile's name is
// kept as a function and asked for at each question, so that a renamed profile shows its current
// name.
void TKartaNastavenia::Pripoj(Databaza& db, const SluzbyOkna& sluzby,
                              std::function<QString()> nazovProfilu) {
  db_ = &db;
  sluzby_ = &sluzby;
  nazovProfilu_ = std::move(nazovProfilu);
}

// Lifts the guard on reading the store but refreshes nothing by itself: stored mappings enter the
// list at the next NaplnKonverzie, the bank code at the next NastavKodBanky.
void TKartaNastavenia::Pripravene() { pripravene_ = true; }

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored, and does not repeat the check of the folders.
void TKartaNastavenia::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  // A folder may have come or gone while another tab showed.
  if (!udalost->spontaneous()) OznacPriecinky();
}

bool TKartaNastavenia::eventFilter(QObject* objekt, QEvent* udalost) {
  if (udalost->type() == QEvent::KeyPress && objekt == ui_->edtCisloVypisu) {
    // A digit with Ctrl, Alt, Meta or AltGr is a chord, not a digit typed:
    // the window's shortcuts have had it, and the number takes nothing.
    const auto* klaves = static_cast<QKeyEvent*>(udalost);
    // Ctrl+5 may carry the text "5", which the number would otherwise insert. A chord whose text
    // is not a single digit, such as Ctrl+C, passes on to the editor.
    const bool akord = klaves->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                              Qt::MetaModifier | Qt::GroupSwitchModifier);
    const QString znak = klaves->text();
    if (akord && znak.size() == 1 && znak.at(0).isDigit()) return true;
  }
  // The mouse wheel steps the number only once the number has the focus, so
  // that scrolling over the tab never renumbers the statements.
  if (udalost->type() == QEvent::Wheel && objekt == ui_->edtCisloVypisu &&
      !ui_->edtCisloVypisu->hasFocus()) {
    // An ignored wheel event goes on to the parent widget, which may scroll; returning true merely
    // keeps it from the number.
    udalost->ignore();
    return true;
  }
  if (udalost->type() == QEvent::FocusOut) {
    // Switching to another program or opening a context menu is no exit.
    const Qt::FocusReason dovod = static_cast<QFocusEvent*>(udalost)->reason();
    // Folders are stored on leaving the editor rather than at each keystroke, so a half-typed path
    // does not reach the store. The event itself still goes on to the editor.
    if (!zatvara_ && dovod != Qt::ActiveWindowFocusReason && dovod != Qt::PopupFocusReason) {
      if (objekt == ui_->edtPriecinokVstup)
        Uloz(Stlpec::PriecinokVstup, ui_->edtPriecinokVstup->text());
      if (objekt == ui_->edtPriecinokVystup)
        Uloz(Stlpec::PriecinokVystup, ui_->edtPriecinokVystup->text());
    }
  }
  return QWidget::eventFilter(objekt, udalost);
}

// --- Profile ------------------------------------------------------------

int TKartaNastavenia::CisloZUlozeneho(int cislo) {
  // Keeps the low 16 bits read as a signed number, then brings the result into the editor's range.
  // So 65537 becomes 1, and 40000 becomes -25536 and then 1. The result fits the range set in the
  // constructor, so setValue takes it unchanged.
  const int pozicia = static_cast<std::int16_t>(static_cast<std::uint16_t>(cislo & 0xFFFF));
  return std::clamp(pozicia, 1, kNajvyssieCisloVypisu);
}

// With ulozitZnova the handlers of the account and the number run as for an edit and store what
// the editors made of the values; without it they are held back until the flag is rolled back on
// return.
void TKartaNastavenia::ZobrazProfil(std::int64_t profil, const Nastavenia& n, bool ulozitZnova) {
  const QScopedValueRollback<bool> plnenie(plnenieZUlozenych_, !ulozitZnova);
  // Set before any editor changes, because the handlers store under profil_ and would otherwise
  // write the new values into the previous profile.
  profil_ = profil;
  ui_->edtPriecinokVstup->setText(ZUtf8(n.PriecinokVstup));
  ui_->edtPriecinokVystup->setText(ZUtf8(n.PriecinokVystup));
  // A long folder shows from its beginning.
  ui_->edtPriecinokVstup->setCursorPosition(0);
  ui_->edtPriecinokVystup->setCursorPosition(0);
  // Must precede the account and the number: their handlers may store through Uloz, which updates
  // ulozene_, and copying n afterwards would undo that.
  ulozene_ = n;
  // The account and the number are stored as the editors take them, as an
  // edit would store them.
  ui_->edtCisloUctu->setText(ZUtf8(n.CisloUctu));
  ui_->edtMena->setText(ZUtf8(n.Mena));
  const int cislo = CisloZUlozeneho(n.CisloVypisu);
  // Setting the value already shown emits no signal. If the store holds 0 and the editor already
  // shows 1, setValue(1) would stay silent, so the handler is called directly to store the
  // corrected number.
  if (ui_->edtCisloVypisu->value() != cislo)
    ui_->edtCisloVypisu->setValue(cislo);
  else if (cislo != n.CisloVypisu && ulozitZnova)
    edtCisloVypisuChange(cislo);
  VyberKonverziuProfilu();
  // A stored position outside the list selects nothing instead of a wrong item; with 3 items, 0 to
  // 2 are taken and 3 gives -1.
  ui_->cbPeriodicita->setCurrentIndex(
      n.Periodicita >= 0 && n.Periodicita < ui_->cbPeriodicita->count() ? n.Periodicita : -1);
  ZobrazPotvrdenie();
}

// Gathers what the editors show at this moment, whether stored yet or not; a periodicity that is
// not chosen comes out as -1.
Nastavenia TKartaNastavenia::NastaveniaZEditorov() const {
  Nastavenia n;
  n.PriecinokVstup = ui_->edtPriecinokVstup->text().toStdString();
  n.PriecinokVystup = ui_->edtPriecinokVystup->text().toStdString();
  // With nothing selected the stored key stands in, so a profile whose mapping is not in the list,
  // as before the mappings are read, does not lose its conversion here.
  n.Format = ui_->cbFormat->currentIndex() >= 0
                 ? ui_->cbFormat->currentData().toString().toStdString()
                 : ulozene_.Format;
  n.CisloUctu = ui_->edtCisloUctu->text().toStdString();
  n.CisloVypisu = ui_->edtCisloVypisu->value();
  n.Periodicita = ui_->cbPeriodicita->currentIndex();
  n.Mena = ui_->edtMena->text().toStdString();
  return n;
}

// Shows a number without storing it. With ulozene the caller says that the store holds it already;
// the copy then takes the raw number, not the one fitted to the editor, because PrevezmiZmeny
// compares it with the store's raw value.
void TKartaNastavenia::UkazCisloVypisu(int cislo, bool ulozene) {
  const QScopedValueRollback<bool> plnenie(plnenieZUlozenych_, true);
  ui_->edtCisloVypisu->setValue(CisloZUlozeneho(cislo));
  if (ulozene) ulozene_.CisloVypisu = cislo;
}

// Takes over settings changed outside the tab and returns the names of those that changed, for a
// message. The comparison is with ulozene_, not with the editors, so text being typed in a field
// that did not change in the store is left alone.
QStringList TKartaNastavenia::PrevezmiZmeny(const Nastavenia& n) {
  const QScopedValueRollback<bool> plnenie(plnenieZUlozenych_, true);
  QStringList zmeny;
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
  // Remembered now and applied after ulozene_ takes n, because VyberKonverziuProfilu selects by
  // ulozene_.Format.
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
    ui_->edtCisloVypisu->setValue(CisloZUlozeneho(n.CisloVypisu));
  }
  ulozene_ = n;
  if (format) VyberKonverziuProfilu();
  // A number confirmed from the console (or unconfirmed by a restore).
  if (const Vysledok<bool> potvrdene = CisloPotvrdene(*db_, profil_);
      potvrdene && *potvrdene == !ui_->btnPotvrditCislo->isHidden()) {
    // Reached when the button contradicts the store: shown although the number is confirmed, or
    // hidden although it is not. The test uses isHidden because isVisible would also be false
    // whenever another tab is in front.
    zmeny << QStringLiteral("potvrdenie čísla");
    ZobrazPotvrdenie();
  }
  return zmeny;
}

// --- Storing ------------------------------------------------------------

bool TKartaNastavenia::Uloz(Stlpec stlpec, const QString& hodnota) {
  const std::string text = hodnota.toStdString();
  // The store comes first and ulozene_ follows on success only. After a failure the copy still
  // says what the store holds, and the false result has been announced by the signal.
  if (!OznacUlozenie(UlozNastavenie(*db_, profil_, stlpec, text).ok())) return false;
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

// Announces the outcome of a store and hands it back, so that a caller can report and test it in a
// single condition.
bool TKartaNastavenia::OznacUlozenie(bool ulozene) {
  emit ulozenie(ulozene);
  return ulozene;
}

// --- Folders ------------------------------------------------------------

void TKartaNastavenia::VyberPriecinokDoEditora(const QString& vyzva, QLineEdit* editor,
                                               Stlpec stlpec) {
  // The picker starts from the folder in the editor; an empty answer means that nothing was chosen
  // and leaves both the editor and the store as they were.
  const std::optional<QString> vybrany = sluzby_->VyberPriecinok(window(), vyzva, editor->text());
  if (!vybrany) return;
  editor->setText(*vybrany);
  editor->setCursorPosition(0);
  // Stored here because setText is no exit from the editor, and the focus-out that normally stores
  // a folder may not follow.
  Uloz(stlpec, editor->text());
}

// Checks the folders as typed, stored or not. Just the two folders are filled in and just their
// problems are asked for, so gaps in other settings do not matter here.
void TKartaNastavenia::OznacPriecinky() {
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
    // The normal colour is taken from the tab's palette, not from the editor's own, which may
    // still be red from an earlier check.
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
  // Creating is offered for the output folder alone; a missing input folder gets the warning
  // without a remedy.
  actVytvoritVystup_->setVisible(!vystup.isEmpty());
  actVytvoritVystup_->setToolTip(
      QStringLiteral("Vytvoriť priečinok „%1“").arg(ui_->edtPriecinokVystup->text()));
  ui_->edtPriecinokVystup->setToolTip(
      vystup.isEmpty() ? QString()
                       : vystup + QStringLiteral(" Vytvoríte ho tlačidlom na konci editora."));
}

// Missing parent folders are created too, and a folder that has appeared meanwhile is no error.
void TKartaNastavenia::VytvorVystupnyPriecinok() {
  const QString text = ui_->edtPriecinokVystup->text();
  std::error_code kod;
  std::filesystem::create_directories(CestaZUtf8(text.toStdString()), kod);
  if (kod) {
    sluzby_->ZobrazChybu(window(), QApplication::applicationName(),
                         QStringLiteral("Priečinok „%1“ sa nepodarilo vytvoriť (%2).")
                             .arg(text, ZUtf8(PopisChyby(kod))));
  } else {
    Uloz(Stlpec::PriecinokVystup, text);
  }
  // The text has not changed, so textChanged will not repeat the check; without this call the red
  // text and the button would stay after a success.
  OznacPriecinky();
}

// --- The conversion and its mappings -------------------------------------

bool TKartaNastavenia::NaplnKonverzie() {
  QComboBox* cb = ui_->cbFormat;
  cb->clear();
  // Every item carries the key of its conversion, the one the profile stores.
  for (const PopisKonverzie& konverzia : kKonverzie)
    cb->addItem(ZUtf8(konverzia.Nazov), ZUtf8(konverzia.Kluc));
  // The store is the start-up's until the window has its answer; until then
  // nothing is selected.
  if (!pripravene_) {
    // Adding the first item to an empty combo box selects it, so the selection has to be cleared
    // explicitly.
    cb->setCurrentIndex(-1);
    return true;
  }
  // If the mappings cannot be read, the built-in conversions still stand in the list, the
  // profile's selection is still attempted, and the result is false.
  const Vysledok<std::vector<UlozeneMapovanie>> mapovania = NacitajMapovania(*db_);
  if (mapovania)
    for (const UlozeneMapovanie& m : *mapovania)
      cb->addItem(ZUtf8(m.Nazov), ZUtf8(KlucMapovania(m.Id)));
  // Clearing the list lost the selection; it is restored from the stored key, so a choice that was
  // never stored does not survive a refill.
  VyberKonverziuProfilu();
  return mapovania.ok();
}

void TKartaNastavenia::VyberKonverziuProfilu() {
  QComboBox* cb = ui_->cbFormat;
  // A key that the list does not hold, such as that of a removed mapping, makes findData return
  // -1, which selects nothing.
  cb->setCurrentIndex(ulozene_.Format.empty() ? -1 : cb->findData(ZUtf8(ulozene_.Format)));
  NastavKodBanky();
  PovolMapovania();
}

// The item's key alone tells a mapping from a built-in conversion: a mapping's key yields its Id,
// while a built-in conversion yields nothing.
std::optional<std::int64_t> TKartaNastavenia::VybraneMapovanie() const {
  return IdMapovaniaKluca(ui_->cbFormat->currentData().toString().toStdString());
}

// Stores the user's choice; the import and the adding of a mapping also call it after selecting an
// item by code. The bank code and the menu follow the list's selection, so they are refreshed
// after either branch.
void TKartaNastavenia::cbFormatChange(int index) {
  const QString kluc = ui_->cbFormat->itemData(index).toString();
  if (const std::optional<std::int64_t> id = IdMapovaniaKluca(kluc.toStdString())) {
    // A mapping: stored only while it is there.
    if (OznacUlozenie(UlozMapovanieProfilu(*db_, profil_, *id).ok()))
      ulozene_.Format = kluc.toStdString();
  } else {
    Uloz(Stlpec::Format, kluc);
  }
  NastavKodBanky();
  PovolMapovania();
}

// The code follows the editors, not the stored settings, so it matches the conversion and the
// account on screen.
void TKartaNastavenia::NastavKodBanky() {
  ui_->lblKodBanky->setText(pripravene_ ? ZUtf8(KodBankyNastaveni(*db_, NastaveniaZEditorov()))
                                        : QString());
}

CielUctu TKartaNastavenia::CielUctuEditorov() {
  if (!pripravene_) return {};
  const Nastavenia n = NastaveniaZEditorov();
  // A mapping that cannot be read is passed on as a null pointer, leaving the conversion's key to
  // decide the target.
  const Vysledok<std::shared_ptr<const Mapovanie>> mapovanie = MapovanieNastaveni(*db_, n);
  return CielUctuKonverzie(n.Format, mapovanie ? mapovanie->get() : nullptr);
}

// Editing, exporting and removing need a mapping to be selected; creating and importing do not,
// and stay enabled.
void TKartaNastavenia::PovolMapovania() {
  const bool mapovanie = VybraneMapovanie().has_value();
  for (QAction* a : {actUpravitMapovanie_, actExportovatMapovanie_, actOdstranitMapovanie_})
    if (a) a->setEnabled(mapovanie);
}

void TKartaNastavenia::ChybaMapovania(const QString& text) {
  sluzby_->ZobrazChybu(window(), QStringLiteral("Mapovanie"), text);
}

// An empty result needs no message from the caller: either no mapping is selected, or the failure
// to read it has been shown here.
std::optional<UlozeneMapovanie> TKartaNastavenia::NacitajVybraneMapovanie() {
  const std::optional<std::int64_t> id = VybraneMapovanie();
  if (!id) return std::nullopt;
  Vysledok<UlozeneMapovanie> m = NajdiMapovanie(*db_, *id);
  if (!m) {
    ChybaMapovania(QStringLiteral("Mapovanie sa nepodarilo načítať: %1.").arg(ZUtf8(m.dovod())));
    return std::nullopt;
  }
  return std::move(*m);
}

// The empty id marks a new mapping, for which the editor starts from empty text; an existing one
// is read again from the store, so the edit begins from its current content.
void TKartaNastavenia::OtvorEditorMapovania(bool nove) {
  std::optional<std::int64_t> id;
  std::string json;
  if (!nove) {
    const std::optional<UlozeneMapovanie> m = NacitajVybraneMapovanie();
    if (!m) return;
    id = m->Id;
    json = m->Json;
  }
  const std::optional<std::string> upravene = sluzby_->UpravMapovanie(window(), json);
  if (!upravene) return;
  const QString co = QStringLiteral("Mapovanie sa nepodarilo uložiť");
  if (!id) {
    PridajAVyberMapovanie(*upravene, co);
    return;
  }
  // Replaced under the same Id, so the key that profiles store for this mapping stays valid even
  // when the edit renames it.
  if (const Vysledok<void> v = NahradMapovanie(*db_, *id, *upravene); !v) {
    ChybaMapovania(co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
    return;
  }
  // The list shows the name the edit gave; the profile keeps the mapping.
  NaplnKonverzie();
}

// Unlike an import, a mapping created in the editor becomes the profile's conversion at once,
// without a question. The text co begins the error message and the store's reason completes it.
bool TKartaNastavenia::PridajAVyberMapovanie(const std::string& json, const QString& co) {
  const Vysledok<std::int64_t> id = PridajMapovanie(*db_, json);
  if (!id) {
    ChybaMapovania(co + QStringLiteral(": ") + ZUtf8(id.dovod()) + QLatin1Char('.'));
    return false;
  }
  // The list must be refilled before the search below, because the new mapping's key is not in it
  // yet.
  NaplnKonverzie();
  const int index = ui_->cbFormat->findData(ZUtf8(KlucMapovania(*id)));
  ui_->cbFormat->setCurrentIndex(index);
  cbFormatChange(index);
  return true;
}

void TKartaNastavenia::ImportujMapovanie() {
  const std::optional<QString> subor =
      sluzby_->OtvorSubor(window(), QStringLiteral("Importovať mapovanie"),
                          QStringLiteral("Súbory mapovania (*.json);;Všetky súbory (*)"));
  if (!subor) return;
  const QString co = QStringLiteral("Mapovanie zo súboru %1 sa nepodarilo importovať").arg(*subor);
  std::string json;
  if (const Vysledok<void> v = NacitajSubor(CestaZTextu(*subor), json); !v) {
    ChybaMapovania(co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
    return;
  }
  // Adding is tried first, and a name clash is looked for to explain a refusal. The lookup below
  // runs after a successful add as well and then finds the mapping just added, so the test of !id
  // is what prevents a needless question about replacing it.
  Vysledok<std::int64_t> id = PridajMapovanie(*db_, json);
  // A mapping of that name is there already: replaced only when asked to,
  // No by default. Profiles that convert by it go on by the new text.
  if (const std::optional<UlozeneMapovanie> ulozene = MapovanieRovnakehoMena(json);
      !id && ulozene) {
    if (!sluzby_->Otazka(window(), QStringLiteral("Mapovanie"),
                         QStringLiteral("Mapovanie s názvom „%1“ už existuje. Nahradiť ho "
                                        "importovaným?")
                             .arg(ZUtf8(ulozene->Nazov))))
      return;
    // The imported text goes under the existing Id, and the import ends without asking about the
    // profile, whose choice is not touched.
    if (const Vysledok<void> v = NahradMapovanie(*db_, ulozene->Id, json); !v) {
      ChybaMapovania(co + QStringLiteral(": ") + ZUtf8(v.dovod()) + QLatin1Char('.'));
      return;
    }
    NaplnKonverzie();
    return;
  }
  // Refused for a reason other than a name already taken, or the clash could not be established;
  // the store's own reason is shown.
  if (!id) {
    ChybaMapovania(co + QStringLiteral(": ") + ZUtf8(id.dovod()) + QLatin1Char('.'));
    return;
  }
  // Stored, and the profile's conversion stays: choosing the mapping for it
  // is a step of its own, asked with No as the default.
  NaplnKonverzie();
  const int index = ui_->cbFormat->findData(ZUtf8(KlucMapovania(*id)));
  if (!sluzby_->Otazka(window(), QStringLiteral("Mapovanie"),
                       QStringLiteral("Mapovanie „%1“ sa importovalo. Má ho profil „%2“ odteraz "
                                      "používať na konverziu výpisov?")
                           .arg(ui_->cbFormat->itemText(index), nazovProfilu_())))
    return;
  ui_->cbFormat->setCurrentIndex(index);
  cbFormatChange(index);
}

// Names are compared without the blanks around them, and the first match wins. A text that is no
// valid mapping, or a list that cannot be read, gives no match, so the import then reports why the
// add was refused.
std::optional<UlozeneMapovanie> TKartaNastavenia::MapovanieRovnakehoMena(const std::string& json) {
  const Vysledok<Mapovanie> m = NacitajMapovanie(json);
  const Vysledok<std::vector<UlozeneMapovanie>> ulozene = NacitajMapovania(*db_);
  if (!m || !ulozene) return std::nullopt;
  for (const UlozeneMapovanie& u : *ulozene)
    if (Trim(u.Nazov) == Trim(m->Nazov)) return u;
  return std::nullopt;
}

void TKartaNastavenia::ExportujMapovanie() {
  const std::optional<UlozeneMapovanie> m = NacitajVybraneMapovanie();
  if (!m) return;
  // The mapping's name as a file name: no character that a file system refuses.
  QString navrh = ZUtf8(m->Nazov);
  // For example, a mapping named "EUR/USD: 2" is offered as "EUR_USD_ 2.json"; the user may still
  // choose another name.
  for (QChar& znak : navrh)
    if (QStringLiteral("/\\:*?\"<>|").contains(znak) || znak.unicode() < 32)
      znak = QLatin1Char('_');
  const std::optional<QString> subor = sluzby_->UlozSubor(
      window(), QStringLiteral("Exportovať mapovanie"), navrh + QStringLiteral(".json"),
      QStringLiteral("Súbory mapovania (*.json);;Všetky súbory (*)"));
  if (!subor) return;
  // The file is the old one or the whole mapping, never a part.
  const Vysledok<void> zapis = NahradSubor(CestaZTextu(*subor), m->Json);
  if (!zapis)
    ChybaMapovania(QStringLiteral("Mapovanie sa nepodarilo exportovať do súboru %1: %2.")
                       .arg(*subor, ZUtf8(zapis.dovod())));
}

// Asks before removing and names both the mapping and the profile, since the profile loses its
// conversion with it.
void TKartaNastavenia::OdstranMapovanieClick() {
  const std::optional<std::int64_t> id = VybraneMapovanie();
  if (!id) return;
  if (!sluzby_->Otazka(window(), QStringLiteral("&Odstrániť mapovanie"),
                       QStringLiteral("Odstrániť mapovanie „%1“? Profil „%2“ potom nebude mať "
                                      "zvolenú konverziu.")
                           .arg(ui_->cbFormat->currentText(), nazovProfilu_())))
    return;
  if (const Vysledok<void> v = OdstranMapovanie(*db_, *id, profil_); !v) {
    ChybaMapovania(QStringLiteral("Mapovanie sa nepodarilo odstrániť: %1.").arg(ZUtf8(v.dovod())));
    return;
  }
  // The removal may have changed the profile's conversion in the store, so the key is read back.
  // If that fails, the old key stays, but the refilled list no longer offers the mapping and
  // nothing gets selected.
  if (const Vysledok<Nastavenia> n = NacitajNastavenia(*db_, profil_)) ulozene_.Format = n->Format;
  NaplnKonverzie();
}

// --- The account, the number and the currency ----------------------------

void TKartaNastavenia::edtCisloUctuChange() {
  // The account is stored at each change, not on leaving the editor as the folders are.
  if (!plnenieZUlozenych_) Uloz(Stlpec::CisloUctu, ui_->edtCisloUctu->text());
}

void TKartaNastavenia::edtCisloVypisuChange(int cislo) {
  // While a run lasts the run stores the number, with the record of each
  // export; the editor only shows it. Neither is a number that the store
  // has just given back stored again.
  if (behBezi_ || plnenieZUlozenych_) return;
  Uloz(Stlpec::CisloVypisu, QString::number(cislo));
}

// Says true on a definite answer alone: before the store is ready, or when it cannot be read, the
// number does not count as unconfirmed and the button stays hidden.
bool TKartaNastavenia::CisloNepotvrdene() {
  if (!pripravene_) return false;
  const Vysledok<bool> potvrdene = CisloPotvrdene(*db_, profil_);
  return potvrdene && !*potvrdene;
}

void TKartaNastavenia::ZobrazPotvrdenie() { ui_->btnPotvrditCislo->setVisible(CisloNepotvrdene()); }

void TKartaNastavenia::btnPotvrditCisloClick() {
  // The number shown is the one confirmed.
  const int cislo = ui_->edtCisloVypisu->value();
  if (!OznacUlozenie(PotvrdCislo(*db_, profil_, cislo).ok())) return;
  // Kept as the stored number, so that PrevezmiZmeny does not report the user's own confirmation
  // as a change from outside.
  ulozene_.CisloVypisu = cislo;
  ZobrazPotvrdenie();
}

// Typing "eur" goes through "E" and "EU", which are shown but not stored, to "EUR", which is.
// Until the third letter the store keeps the previous currency.
void TKartaNastavenia::edtMenaChange(const QString& text) {
  const QString kod = text.toUpper();
  if (kod != text) {
    // Replacing the text moves the cursor to its end, so its place is kept for an edit in the
    // middle; capitals do not change the length here, as the validator admits plain letters.
    const int kurzor = ui_->edtMena->cursorPosition();
    ui_->edtMena->setText(kod);
    ui_->edtMena->setCursorPosition(kurzor);
  }
  if (kod.isEmpty() || kod.size() == 3) Uloz(Stlpec::Mena, kod);
}

// The position in the list is what gets stored, so reordering the items would change the meaning
// of settings already saved.
void TKartaNastavenia::cbPeriodicitaChange(int index) {
  Uloz(Stlpec::Periodicita, QString::number(index));
}

}  // namespace mirvano
