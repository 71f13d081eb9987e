// The window driven as a user drives it, on the offscreen platform: a real
// program folder in a temporary folder (copies of the shipped default.dat and
// release.nfo), the real settings store, and real input and output folders
// for a run. Dialogs and the desktop are replaced through SluzbyOkna, so that
// nothing waits for a person.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

#include "app/dialog_priecinka.h"
#include "app/frm_hlavny.h"
#include "app/frm_info.h"
#include "app/jedina_instancia.h"
#include "app/karta_historie.h"
#include "app/skracujuci_combo_box.h"
#include "common/dennik.h"
#include "common/subory.h"
#include "pomocnik.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/nastavenia.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "sluzby/kontrola_profilov.h"

namespace mirvano {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& cesta) { return QString::fromStdString(cesta.string()); }

// One program folder with its window.
class Program {
 public:
  Program() {
    fs::create_directories(priecinok());
    fs::copy_file(fs::path(MIRVANO_BIN_DIR) / "default.dat", priecinok() / "default.dat");
    fs::copy_file(fs::path(MIRVANO_BIN_DIR) / "release.nfo", priecinok() / "release.nfo");
  }
  ~Program() { Zavri(); }

  fs::path priecinok() const { return tmp.cesta() / "program"; }
  fs::path userDat() const { return priecinok() / "user.dat"; }
  fs::path operator/(const std::string& nazov) const { return tmp / nazov; }

  // Settings that user.dat holds before the window starts.
  void PredNastav(const Nastavenia& n) {
    fs::copy_file(priecinok() / "default.dat", userDat(), fs::copy_options::overwrite_existing);
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(userDat()));
    QVERIFY(UlozNastavenia(db, n));
  }

  // Process start as the program does it: the main window, then the
  // release-notes window; then the window is shown.
  void Spusti() {
    SluzbyOkna sluzby;
    sluzby.PriecinokProgramu = priecinok();
    sluzby.ZobrazChybu = [this](QWidget*, const QString& nadpis, const QString& text) {
      chyby.push_back({nadpis, text});
    };
    sluzby.ZobrazInformaciu = [this](QWidget* vlastnik, const QString& nadpis,
                                     const QString& text) {
      // Only over the window that is already on the screen.
      if (vlastnik == okno.get() && okno->isVisible()) informacie.push_back({nadpis, text});
    };
    sluzby.PriecinokDat = tmp / "dáta";
    sluzby.VyberPriecinok = [this](QWidget*, const QString& vyzva, const QString& zaciatok) {
      vyzvy.push_back(vyzva);
      zaciatky.push_back(zaciatok);
      return vybranyPriecinok;
    };
    sluzby.Otazka = [this](QWidget*, const QString&, const QString& otazka) {
      otazky.push_back(otazka);
      return odpoved;
    };
    sluzby.OtvorAdresu = [this](const QUrl& adresa) { adresy.push_back(adresa); };
    sluzby.SpustiProgram = [this](const QString& program) { programy.push_back(program); };
    sluzby.ZadajText = [this](QWidget*, const QString&, const QString& vyzva, const QString&) {
      vyzvy.push_back(vyzva);
      return zadanyText;
    };
    sluzby.OtvorSubor = [this](QWidget*, const QString&, const QString&) { return otvorenySubor; };
    sluzby.UlozSubor = [this](QWidget*, const QString&, const QString& navrh, const QString&) {
      navrhy.push_back(navrh);
      return ulozenySubor;
    };
    sluzby.UpravMapovanie = [this](QWidget*, const std::string& json) {
      upravovane.push_back(json);
      return upraveneMapovanie;
    };
    okno = std::make_unique<TfrmHlavny>(std::move(sluzby));
    info = std::make_unique<TfrmInfo>(*okno);
    okno->NastavOknoInfo(info.get());
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
  }

  void Zavri() {
    info.reset();
    okno.reset();
  }

  template <typename T>
  T* w(const char* meno) const {
    T* widget = okno->findChild<T*>(QString::fromLatin1(meno));
    if (!widget) qFatal("no widget %s", meno);
    return widget;
  }
  QLineEdit* edit(const char* meno) const { return w<QLineEdit>(meno); }
  // The statement number, and the editor inside it that takes what is typed.
  QSpinBox* cislo() const { return w<QSpinBox>("edtCisloVypisu"); }
  QLineEdit* editorCisla() const { return cislo()->findChild<QLineEdit*>(); }
  QString Stav() const { return w<QLabel>("panelStav")->text(); }

  QStringList Zaznam() const {
    return w<QPlainTextEdit>("mmStart")->toPlainText().split(QLatin1Char('\n'));
  }

  // The window activated, as a switch back from another program does it.
  void Aktivuj() {
    QWidget iny;
    iny.show();
    QApplication::setActiveWindow(&iny);
    QVERIFY(QTest::qWaitForWindowActive(&iny));
    QApplication::setActiveWindow(okno.get());
    QVERIFY(QTest::qWaitForWindowActive(okno.get()));
  }

  // Changes user.dat over a connection of its own, as mirvano-cli does.
  template <typename Zmena>
  void Konzola(Zmena zmena) {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(userDat()));
    zmena(db);
  }

  // What user.dat holds now, read over a connection of its own.
  Nastavenia Ulozene() const {
    Databaza db(HesloDatabazy());
    if (!db.Pripoj(userDat())) return {};
    return NacitajNastavenia(db).value_or(Nastavenia{});
  }

  test::DocasnyPriecinok tmp;
  std::unique_ptr<TfrmHlavny> okno;
  std::unique_ptr<TfrmInfo> info;
  std::vector<std::pair<QString, QString>> chyby;
  std::vector<std::pair<QString, QString>> informacie;
  std::optional<QString> vybranyPriecinok;
  std::optional<QString> zadanyText;                   // the answer to a question for a name
  std::optional<QString> otvorenySubor, ulozenySubor;  // the file dialogs' answers
  QStringList navrhy;                                  // names the save dialog offered
  std::vector<std::string> upravovane;                 // the texts the mapping editor opened on
  std::optional<std::string> upraveneMapovanie;        // the editor's answer
  QStringList vyzvy;
  QStringList zaciatky;  // where the folder dialog was to open
  QStringList otazky;
  bool odpoved = true;  // to every question
  std::vector<QUrl> adresy;
  QStringList programy;
};

Nastavenia VsetkoVPoriadku(const Program& p) {
  Nastavenia n;
  n.PriecinokVstup = (p / "vstup").string();
  n.PriecinokVystup = (p / "vystup").string();
  n.Format = "tatra_txt";
  n.CisloUctu = "2612345678";
  n.CisloVypisu = 12;
  n.Periodicita = 0;
  return n;
}

const QString kFormat0 =
    QStringLiteral("Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr");

}  // namespace

class TestOkno : public QObject {
  Q_OBJECT

 private slots:
  void suhrnNastaveni_data();
  void suhrnNastaveni();
  void upravaCislaVypisu_data();
  void upravaCislaVypisu();
  void cisloVypisuBezSkoku();
  void pravidloUctu_data();
  void pravidloUctu();
  void opravaCislaVypisu_data();
  void opravaCislaVypisu();
  void upDownNaKrajochRozsahu();
  void menaUctu();
  void zmenaFormatu();
  void priecinkyZEditoraADialogu();
  void chybajuciPriecinok();
  void behZTlacidla_data();
  void behZTlacidla();
  void zatvorenieAzPoBehu();
  void ponukyPoBehu();
  void dialogPriecinka();
  void zaciatokDialogu_data();
  void zaciatokDialogu();
  void priecinokDat();
  void akordyVEditoroch_data();
  void akordyVEditoroch();
  void skratkaOknaZCiselnehoEditora();
  void ulozeneHodnotyPriSpusteni_data();
  void ulozeneHodnotyPriSpusteni();
  void upDownKlavesami();
  void priecinkyPriOdchode();
  void neulozeneNastavenie();
  void opakovanieAZamok();
  void historia();
  void zlyhanieSpustenia_data();
  void zlyhanieSpustenia();
  void poskodenaDatabaza_data();
  void poskodenaDatabaza();
  void obsadenaDatabaza();
  void spustenieVedlaBehu();
  void nepotvrdeneCislo();
  void zmenyMimoOkna();
  void zmenaPredBehom_data();
  void zmenaPredBehom();
  void profilyMimoOkna();
  void nahradenySuborNastaveni();
  void jedinaInstancia();
  void databazaSaNedaVytvorit();
  void sukromneSubory();
  void poznamkyVydania();
  void profily();
  void spustitVsetky();
  void mapovania();
  void odkazyOAplikacii();
  void rozlozenieOkna();
  void geometriaOkna();
  void klavesnica();
  void dlhyNazovProfilu();

 private:
  // One window for the editor tests, started once.
  Program& Editory() {
    if (!editory_) {
      editory_ = std::make_unique<Program>();
      editory_->Spusti();
    }
    return *editory_;
  }
  std::unique_ptr<Program> editory_;
};

// --- Run tab: the settings summary --------------------------------------

// The run tab shows the summary of the editors' settings (SuhrnBehu, whose
// cases the service tests go through) and enables Štart as it allows.
void TestOkno::suhrnNastaveni_data() {
  // Folder texts: "$IN" and "$OUT" existing folders, "$NIE" one that is not.
  QTest::addColumn<QString>("vstup");
  QTest::addColumn<QString>("vystup");
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("ucet");
  QTest::addColumn<QStringList>("riadky");
  QTest::addColumn<bool>("start");

  const QStringList chvost = {
      QStringLiteral("Periodicita výpisov: podľa vstupu"),
      QStringLiteral("Číslo ďalšieho výpisu: 12"),
      QStringLiteral("Uvedené parametre môžete zmeniť na záložke Nastavenie.")};
  const QString vstupOk = QStringLiteral("Vstupný priečinok: $IN");
  const QString vystupOk = QStringLiteral("Výstupný priečinok: $OUT");
  const QString formatOk = QStringLiteral("Formát: ") + kFormat0;
  const QString ucetOk = QStringLiteral("Číslo účtu: 2612345678/1100");
  const QString bezVstupu = QStringLiteral(
      "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.");
  const QString start = QStringLiteral("Operáciu spustíte kliknutím na tlačidlo Štart!");
  const QString nieJe = QStringLiteral("Zadaný priečinok „$NIE“ neexistuje.");

  QTest::newRow("all in order") << "$IN"
                                << "$OUT"
                                << "tatra_txt"
                                << "2612345678"
                                << (QStringList{vstupOk, vystupOk, formatOk, ucetOk} + chvost +
                                    QStringList{start})
                                << true;
  QTest::newRow("input missing, no account")
      << "$NIE"
      << "$OUT"
      << "tatra_txt"
      << ""
      << (QStringList{
              bezVstupu, nieJe, vystupOk, formatOk,
              QStringLiteral("Nebolo zadané číslo bankového účtu spracovávaných výpisov.")} +
          chvost)
      << false;
}

void TestOkno::suhrnNastaveni() {
  QFETCH(QString, vstup);
  QFETCH(QString, vystup);
  QFETCH(QString, format);
  QFETCH(QString, ucet);
  QFETCH(QStringList, riadky);
  QFETCH(bool, start);

  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  auto dosad = [&](QString text) {
    return text.replace(QStringLiteral("$IN"), Q(p / "vstup"))
        .replace(QStringLiteral("$OUT"), Q(p / "vystup"))
        .replace(QStringLiteral("$NIE"), Q(p / "nie je"));
  };
  Nastavenia n = VsetkoVPoriadku(p);
  n.PriecinokVstup = dosad(vstup).toStdString();
  n.PriecinokVystup = dosad(vystup).toStdString();
  n.Format = format.toStdString();
  n.CisloUctu = ucet.toStdString();
  p.PredNastav(n);
  p.Spusti();

  QCOMPARE(p.w<QTabWidget>("PageControl")->currentWidget()->objectName(),
           QStringLiteral("tsSpustenie"));
  // The profile first, then the settings.
  QStringList ocakavane{QStringLiteral("Profil: Hlavný")};
  for (const QString& riadok : riadky) ocakavane << dosad(riadok);
  QCOMPARE(p.Zaznam(), ocakavane);
  QCOMPARE(p.w<QPushButton>("btnStart")->isEnabled(), start);
}

// --- Settings tab: the statement number ---------------------------------

// The number edits as any number does: a digit goes where it is typed, what
// would make no number of 1 to 999 is refused, and the store gets every
// number it comes to.
void TestOkno::upravaCislaVypisu_data() {
  QTest::addColumn<QString>("pred");
  QTest::addColumn<int>("zaciatok");
  QTest::addColumn<int>("vyber");  // selected characters from zaciatok; 0: the caret
  QTest::addColumn<int>("klaves");
  QTest::addColumn<int>("modifikatory");
  QTest::addColumn<QString>("po");
  QTest::addColumn<int>("ulozene");  // CisloVypisu in the store afterwards

  const int ziadne = Qt::NoModifier;
  const int ctrl = Qt::ControlModifier;
  QTest::newRow("letter") << "12" << 2 << 0 << int(Qt::Key_A) << ziadne << "12" << 12;
  QTest::newRow("blank") << "12" << 1 << 0 << int(Qt::Key_Space) << ziadne << "12" << 12;
  QTest::newRow("minus") << "12" << 0 << 0 << int(Qt::Key_Minus) << ziadne << "12" << 12;
  QTest::newRow("Enter") << "12" << 2 << 0 << int(Qt::Key_Return) << ziadne << "12" << 12;
  QTest::newRow("digit inserted at the caret")
      << "12" << 1 << 0 << int(Qt::Key_9) << ziadne << "192" << 192;
  QTest::newRow("digit replaces the selection")
      << "123" << 1 << 1 << int(Qt::Key_9) << ziadne << "193" << 193;
  QTest::newRow("a fourth digit is refused")
      << "123" << 1 << 0 << int(Qt::Key_4) << ziadne << "123" << 123;
  QTest::newRow("Backspace") << "123" << 2 << 0 << int(Qt::Key_Backspace) << ziadne << "13" << 13;
  QTest::newRow("Backspace with a selection")
      << "123" << 1 << 2 << int(Qt::Key_Backspace) << ziadne << "1" << 1;
  QTest::newRow("Backspace at the start")
      << "123" << 0 << 0 << int(Qt::Key_Backspace) << ziadne << "123" << 123;
  QTest::newRow("Delete") << "123" << 1 << 0 << int(Qt::Key_Delete) << ziadne << "13" << 13;
  // The last digit deleted leaves the editor empty, and the store at the
  // number it had, until a number is typed.
  QTest::newRow("the last digit deleted")
      << "5" << 1 << 0 << int(Qt::Key_Backspace) << ziadne << "" << 5;
  QTest::newRow("0 over everything is no number yet")
      << "12" << 0 << 2 << int(Qt::Key_0) << ziadne << "0" << 12;
  // The clipboard holds 77.
  QTest::newRow("Ctrl+V over everything") << "12" << 0 << 2 << int(Qt::Key_V) << ctrl << "77" << 77;
  QTest::newRow("Ctrl+V beyond 999 is refused")
      << "12" << 2 << 0 << int(Qt::Key_V) << ctrl << "12" << 12;
  QTest::newRow("up key") << "41" << 1 << 0 << int(Qt::Key_Up) << ziadne << "42" << 42;
  QTest::newRow("down key") << "41" << 1 << 0 << int(Qt::Key_Down) << ziadne << "40" << 40;
}

void TestOkno::upravaCislaVypisu() {
  QFETCH(QString, pred);
  QFETCH(int, zaciatok);
  QFETCH(int, vyber);
  QFETCH(int, klaves);
  QFETCH(int, modifikatory);
  QFETCH(QString, po);
  QFETCH(int, ulozene);

  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QApplication::clipboard()->setText(QStringLiteral("77"));
  QSpinBox* cislo = p.cislo();
  cislo->setValue(pred.toInt());
  QLineEdit* e = p.editorCisla();
  if (vyber > 0)
    e->setSelection(zaciatok, vyber);
  else
    e->setCursorPosition(zaciatok);

  QTest::keyClick(cislo, static_cast<Qt::Key>(klaves), Qt::KeyboardModifiers(modifikatory));

  QCOMPARE(cislo->text(), po);
  QCOMPARE(p.Ulozene().CisloVypisu, ulozene);
}

// Typing 4 where the last digit was deleted gives 4; a text that is no
// number goes back to the last number when the editor is left.
void TestOkno::cisloVypisuBezSkoku() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  QSpinBox* cislo = p.cislo();
  cislo->setValue(5);
  cislo->setFocus();
  p.editorCisla()->setCursorPosition(1);
  QTest::keyClick(cislo, Qt::Key_Backspace);
  QTest::keyClick(cislo, Qt::Key_4);
  QCOMPARE(cislo->text(), QStringLiteral("4"));
  QCOMPARE(p.Ulozene().CisloVypisu, 4);
  QTest::keyClick(cislo, Qt::Key_Backspace);
  QCOMPARE(cislo->text(), QString());
  QTest::keyClick(cislo, Qt::Key_Tab);
  QCOMPARE(cislo->text(), QStringLiteral("4"));
  QCOMPARE(p.Ulozene().CisloVypisu, 4);
}

// --- Settings tab: the account editor's rule ----------------------------

void TestOkno::pravidloUctu_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("pred");   // the editor's text before, the caret at its end
  QTest::addColumn<QString>("akcia");  // how the text comes in
  QTest::addColumn<QString>("vstup");  // typed, or on the clipboard
  QTest::addColumn<QString>("po");     // the editor's text and the stored account after
  QTest::addColumn<QString>("tip");    // a part of the tooltip shown; empty: none

  const QString iban = QStringLiteral("SK19 1100 0000 0026 2598 7654");
  const QString zlyIban = QStringLiteral("SK31 1100 0000 0026 2598 7654");
  QTest::newRow("menu Vložiť: an IBAN with a wrong digit is refused") << 0 << ""
                                                                      << "menu" << zlyIban << ""
                                                                      << "nie je platný IBAN";
  QTest::newRow("Shift+Insert: a wrong IBAN is refused") << 0 << ""
                                                         << "Shift+Insert" << zlyIban << ""
                                                         << "nie je platný IBAN";
  QTest::newRow("menu Vložiť: the bank's IBAN gives its account") << 0 << ""
                                                                  << "menu" << iban << "2625987654"
                                                                  << "";
  QTest::newRow("Ctrl+V: the bank's IBAN gives its account") << 0 << ""
                                                             << "Ctrl+V" << iban << "2625987654"
                                                             << "";
  QTest::newRow("Ctrl+V: an IBAN of another bank is refused") << 0 << ""
                                                              << "Ctrl+V"
                                                              << "SK72 0900 0000 0026 2598 7654"
                                                              << ""
                                                              << "s kódom 0900";
  QTest::newRow("Ctrl+V: blanks dropped") << 0 << ""
                                          << "Ctrl+V"
                                          << "26 1234 5678"
                                          << "2612345678"
                                          << "";
  QTest::newRow("ABO: an IBAN with a prefix gives prefix and number")
      << 2 << ""
      << "Ctrl+V"
      << "SK18 1100 0001 2345 6789 0217"
      << "123-4567890217"
      << "";
  QTest::newRow("ABO: a prefix typed") << 2 << ""
                                       << "type"
                                       << "123-4567890217"
                                       << "123-4567890217"
                                       << "";
  QTest::newRow(".clr: a prefix stays to be mended, with the reason") << 0 << ""
                                                                      << "Ctrl+V"
                                                                      << "123-4567890217"
                                                                      << "123-4567890217"
                                                                      << "má predčíslie";
  QTest::newRow("a letter typed is refused") << 0 << "12"
                                             << "type"
                                             << "a"
                                             << "12"
                                             << "ostáva bez zmeny";
  QTest::newRow("an eleventh digit is refused") << 0 << "1234567890"
                                                << "type"
                                                << "1"
                                                << "1234567890"
                                                << "viac ako 10 číslic";
  QTest::newRow("an IBAN typed letter by letter") << 0 << ""
                                                  << "type"
                                                  << "SK1911000000002625987654"
                                                  << "2625987654"
                                                  << "";
  QTest::newRow("Ctrl+A, then typing replaces all") << 0 << "2612345678"
                                                    << "Ctrl+A"
                                                    << "77"
                                                    << "77"
                                                    << "";
}

void TestOkno::pravidloUctu() {
  QFETCH(int, format);
  QFETCH(QString, pred);
  QFETCH(QString, akcia);
  QFETCH(QString, vstup);
  QFETCH(QString, po);
  QFETCH(QString, tip);

  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  auto* cb = p.w<QComboBox>("cbFormat");
  const int povodnyFormat = cb->currentIndex();
  cb->setCurrentIndex(format);
  QLineEdit* e = p.edit("edtCisloUctu");
  e->setText(pred);
  e->setFocus();
  QApplication::clipboard()->setText(vstup);
  QSignalSpy odmietnute(const_cast<QValidator*>(e->validator()), SIGNAL(Odmietnute(QString)));

  if (akcia == QStringLiteral("type")) {
    QTest::keyClicks(e, vstup);
  } else if (akcia == QStringLiteral("Ctrl+V")) {
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  } else if (akcia == QStringLiteral("Shift+Insert")) {
    QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
  } else if (akcia == QStringLiteral("Ctrl+A")) {
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, vstup);
  } else {
    // The context menu's own paste item, as a right click offers it.
    std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    QAction* vlozit = nullptr;
    for (QAction* a : menu->actions())
      if (a->shortcut() == QKeySequence(QKeySequence::Paste) || a->text().contains("Paste") ||
          a->text().contains(QStringLiteral("Vložiť")))
        vlozit = a;
    QVERIFY(vlozit != nullptr);
    QVERIFY(vlozit->isEnabled());
    vlozit->trigger();
  }

  QCOMPARE(e->text(), po);
  QCOMPARE(QString::fromStdString(p.Ulozene().CisloUctu), po);
  // The reason is told where the bookkeeper looks: over the editor.
  QCOMPARE(odmietnute.isEmpty(), tip.isEmpty());
  if (!tip.isEmpty()) {
    QVERIFY2(QToolTip::isVisible(), "no tooltip");
    QVERIFY2(QToolTip::text().contains(tip), qPrintable(QToolTip::text()));
  }
  QToolTip::hideText();
  cb->setCurrentIndex(povodnyFormat);
}

// --- Settings tab: the statement number ---------------------------------

// A text pasted over the whole number: a number of 1 to 999 is taken and
// stored; anything else is refused, or, left as no number, gives way to the
// number before once Enter is pressed.
void TestOkno::opravaCislaVypisu_data() {
  QTest::addColumn<QString>("text");  // on the clipboard
  QTest::addColumn<QString>("po");    // the editor's text after Enter
  QTest::addColumn<int>("ulozene");   // CisloVypisu in the store

  QTest::newRow("0") << "0"
                     << "33" << 33;
  QTest::newRow("negative") << "-5"
                            << "33" << 33;
  QTest::newRow("1000") << "1000"
                        << "33" << 33;
  QTest::newRow("far beyond") << "123456"
                              << "33" << 33;
  QTest::newRow("leading zeros") << "007"
                                 << "7" << 7;
  QTest::newRow("in range") << "250"
                            << "250" << 250;
  QTest::newRow("no number") << "12a"
                             << "33" << 33;
}

void TestOkno::opravaCislaVypisu() {
  QFETCH(QString, text);
  QFETCH(QString, po);
  QFETCH(int, ulozene);

  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QSpinBox* cislo = p.cislo();
  cislo->setValue(33);
  QCOMPARE(p.Ulozene().CisloVypisu, 33);
  QApplication::clipboard()->setText(text);

  QTest::keyClick(cislo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(cislo, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(cislo, Qt::Key_Return);

  QCOMPARE(cislo->text(), po);
  QCOMPARE(cislo->value(), ulozene);
  QCOMPARE(p.Ulozene().CisloVypisu, ulozene);
}

// The currency of the account: typed in any case, shown and stored in
// capitals once it is whole, refused when it is no letters; emptied, the
// profile takes any currency. The run tab names a currency that is set.
void TestOkno::menaUctu() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  auto* karty = p.w<QTabWidget>("PageControl");
  karty->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  QLineEdit* e = p.edit("edtMena");
  QCOMPARE(e->placeholderText(), QStringLiteral("ľubovoľná"));
  e->setFocus();
  QTest::keyClicks(e, QStringLiteral("u1s"));
  QCOMPARE(e->text(), QStringLiteral("US"));
  QCOMPARE(p.Ulozene().Mena, std::string());  // not yet a code
  QTest::keyClicks(e, QStringLiteral("d"));
  QCOMPARE(e->text(), QStringLiteral("USD"));
  QCOMPARE(p.Ulozene().Mena, std::string("USD"));
  karty->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY2(p.Zaznam().contains(QStringLiteral("Mena účtu: USD")),
           qPrintable(p.Zaznam().join('\n')));

  karty->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QCOMPARE(p.Ulozene().Mena, std::string());
  karty->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(!p.Zaznam().join('\n').contains(QStringLiteral("Mena")));
}

// The arrows of the number step it within 1 to 999 and store it.
void TestOkno::upDownNaKrajochRozsahu() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QSpinBox* cislo = p.cislo();
  // Where the style draws the arrows.
  auto sipka = [&](QStyle::SubControl ktora) {
    QStyleOptionSpinBox moznosti;
    moznosti.initFrom(cislo);
    moznosti.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    moznosti.buttonSymbols = cislo->buttonSymbols();
    moznosti.frame = cislo->hasFrame();
    return cislo->style()->subControlRect(QStyle::CC_SpinBox, &moznosti, ktora, cislo).center();
  };
  auto klik = [&](QStyle::SubControl ktora) {
    QTest::mouseClick(cislo, Qt::LeftButton, {}, sipka(ktora));
  };

  cislo->setValue(1);
  klik(QStyle::SC_SpinBoxDown);
  QCOMPARE(cislo->text(), QStringLiteral("1"));
  klik(QStyle::SC_SpinBoxUp);
  QCOMPARE(cislo->text(), QStringLiteral("2"));
  QCOMPARE(p.Ulozene().CisloVypisu, 2);

  cislo->setValue(998);
  klik(QStyle::SC_SpinBoxUp);
  QCOMPARE(cislo->text(), QStringLiteral("999"));
  QCOMPARE(p.Ulozene().CisloVypisu, 999);
  klik(QStyle::SC_SpinBoxUp);
  QCOMPARE(cislo->text(), QStringLiteral("999"));
  QCOMPARE(p.Ulozene().CisloVypisu, 999);
}

void TestOkno::zmenaFormatu() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  auto* cb = p.w<QComboBox>("cbFormat");
  QLabel* kod = p.w<QLabel>("lblKodBanky");

  cb->setCurrentIndex(0);
  QTest::keyClick(cb, Qt::Key_Down);
  QCOMPARE(cb->currentIndex(), 1);
  QCOMPARE(p.Ulozene().Format, "trustpay");
  QCOMPARE(kod->text(), QStringLiteral("9952"));

  QTest::keyClick(cb, Qt::Key_Down);
  QCOMPARE(p.Ulozene().Format, "tatra_csv");
  QCOMPARE(kod->text(), QStringLiteral("1100"));

  // The periodicity list stores its index the same way.
  auto* periodicita = p.w<QComboBox>("cbPeriodicita");
  periodicita->setCurrentIndex(0);
  QTest::keyClick(periodicita, Qt::Key_Down);
  QCOMPARE(p.Ulozene().Periodicita, 1);
}

void TestOkno::priecinkyZEditoraADialogu() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  QLineEdit* vstup = p.edit("edtPriecinokVstup");
  QLineEdit* vystup = p.edit("edtPriecinokVystup");

  // Typed text is stored when the focus leaves the editor, not before.
  vstup->setFocus();
  QTest::keyClicks(vstup, QStringLiteral("/tmp/vstup d'Artagnan"));
  QCOMPARE(p.Ulozene().PriecinokVstup, std::string());
  vystup->setFocus();
  QCOMPARE(p.Ulozene().PriecinokVstup, std::string("/tmp/vstup d'Artagnan"));

  // Cancelling the dialog changes nothing; a chosen folder is put in and
  // stored.
  p.vybranyPriecinok.reset();
  QTest::mouseClick(p.w<QPushButton>("btnPriecinokVystup"), Qt::LeftButton);
  QCOMPARE(vystup->text(), QString());
  p.vybranyPriecinok = QStringLiteral("/tmp/výstup");
  QTest::mouseClick(p.w<QPushButton>("btnPriecinokVystup"), Qt::LeftButton);
  QCOMPARE(vystup->text(), QStringLiteral("/tmp/výstup"));
  // The dialog opens at the editor's folder.
  QCOMPARE(p.zaciatky, (QStringList{QString(), QString()}));
  QCOMPARE(p.Ulozene().PriecinokVystup, std::string("/tmp/výstup"));
  QTest::mouseClick(p.w<QPushButton>("btnPriecinokVstup"), Qt::LeftButton);
  QCOMPARE(p.vyzvy,
           (QStringList{
               QStringLiteral("Vyberte priečinok pre výstupné súbory z konverzie výpisov:"),
               QStringLiteral("Vyberte priečinok pre výstupné súbory z konverzie výpisov:"),
               QStringLiteral("Vyberte priečinok so vstupnými súbormi pre konverziu výpisov:")}));
  QCOMPARE(p.zaciatky.last(), QStringLiteral("/tmp/vstup d'Artagnan"));
}

// A folder editor whose folder does not exist is marked and says why, as
// the folders stand at each edit and each time the settings tab shows; the
// output folder can be created from its editor.
void TestOkno::chybajuciPriecinok() {
  Program p;
  fs::create_directories(p / "vstup");
  Nastavenia n = VsetkoVPoriadku(p);
  n.PriecinokVystup = (p / "vystup" / "2024").string();
  p.PredNastav(n);
  p.Spusti();
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto* nastavenie = p.w<QWidget>("tsNastavenie");
  stranky->setCurrentWidget(nastavenie);
  QLineEdit* vstup = p.edit("edtPriecinokVstup");
  QLineEdit* vystup = p.edit("edtPriecinokVystup");
  auto* chybaVstup = p.w<QAction>("actChybaVstup");
  auto* chybaVystup = p.w<QAction>("actChybaVystup");
  auto* vytvorit = p.w<QAction>("actVytvoritVystup");
  const QString chyba =
      QStringLiteral("Zadaný priečinok „%1“ neexistuje.").arg(Q(p / "vystup" / "2024"));
  QVERIFY(!chybaVstup->isVisible());
  QCOMPARE(vstup->toolTip(), QString());
  QVERIFY(chybaVystup->isVisible());
  QCOMPARE(chybaVystup->toolTip(), chyba);
  QVERIFY(vystup->toolTip().startsWith(chyba));
  QVERIFY(vytvorit->isVisible());

  // Each edit; nothing typed is no missing folder.
  vstup->setText(Q(p / "vstupp"));
  QVERIFY(chybaVstup->isVisible());
  QCOMPARE(vstup->toolTip(),
           QStringLiteral("Zadaný priečinok „%1“ neexistuje.").arg(Q(p / "vstupp")));
  vstup->setText(QString());
  QVERIFY(!chybaVstup->isVisible());
  vstup->setText(Q(p / "vstup"));
  QVERIFY(!chybaVstup->isVisible());

  // A folder gone while another tab showed.
  stranky->setCurrentIndex(0);
  fs::remove(p / "vstup");
  stranky->setCurrentWidget(nastavenie);
  QVERIFY(chybaVstup->isVisible());
  fs::create_directories(p / "vstup");

  // A folder that cannot be created is told; one that can is stored.
  test::ZapisSubor(p / "subor", "x");
  vystup->setText(Q(p / "subor" / "a"));
  vytvorit->trigger();
  QCOMPARE(p.chyby.size(), std::size_t{1});
  QVERIFY2(p.chyby[0].second.startsWith(
               QStringLiteral("Priečinok „%1“ sa nepodarilo vytvoriť (").arg(Q(p / "subor" / "a"))),
           qPrintable(p.chyby[0].second));
  QVERIFY(vytvorit->isVisible());
  vystup->setText(Q(p / "vystup" / "2024"));
  vytvorit->trigger();
  QVERIFY(fs::is_directory(p / "vystup" / "2024"));
  QVERIFY(!chybaVystup->isVisible());
  QVERIFY(!vytvorit->isVisible());
  QCOMPARE(vystup->toolTip(), QString());
  QCOMPARE(p.Ulozene().PriecinokVystup, (p / "vystup" / "2024").string());
  stranky->setCurrentIndex(0);
  QVERIFY(p.w<QPushButton>("btnStart")->isEnabled());
}

// --- A whole run from the start button ----------------------------------

void TestOkno::behZTlacidla_data() {
  QTest::addColumn<int>("cislo");
  QTest::addColumn<int>("periodicita");
  QTest::addColumn<QStringList>("vypisy");
  QTest::addColumn<int>("dalsie");

  QTest::newRow("daily statements from 12")
      << 12 << 1
      << QStringList{QStringLiteral("Vygenerovaný výpis č. 12: a.txt (20110103).clr"),
                     QStringLiteral("Vygenerovaný výpis č. 13: a.txt (20110104).clr"),
                     QStringLiteral("Vygenerovaný výpis č. 14: b.txt (20110105).clr")}
      << 15;
  QTest::newRow("the number reaches 999")
      << 997 << 1
      << QStringList{QStringLiteral("Vygenerovaný výpis č. 997: a.txt (20110103).clr"),
                     QStringLiteral("Vygenerovaný výpis č. 998: a.txt (20110104).clr"),
                     QStringLiteral("Vygenerovaný výpis č. 999: b.txt (20110105).clr"),
                     QStringLiteral("Výpis dostal najvyššie číslo 999; ďalší výpis sa zapíše, až "
                                    "keď nastavíte nižšie číslo ďalšieho výpisu.")}
      << 999;
}

void TestOkno::behZTlacidla() {
  QFETCH(int, cislo);
  QFETCH(int, periodicita);
  QFETCH(QStringList, vypisy);
  QFETCH(int, dalsie);

  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011", "04.01.2011"}));
  test::ZapisSubor(p / "vstup" / "b.txt", test::SuborTatraTxt({"05.01.2011"}));
  test::ZapisSubor(p / "vstup" / "zly.txt", "nie je to výpis\r\n");
  Nastavenia n = VsetkoVPoriadku(p);
  n.CisloVypisu = cislo;
  n.Periodicita = periodicita;
  p.PredNastav(n);
  p.Spusti();

  auto* stranky = p.w<QTabWidget>("PageControl");
  auto* start = p.w<QPushButton>("btnStart");
  auto* stav = p.w<QLabel>("panelStav");
  QVERIFY(start->isEnabled());
  const QStringList suhrn = p.Zaznam();

  // The state of the window each time the run writes a line.
  struct Stav {
    bool nastavenie, profil, start, zaznam, cakanie;
    QString stav;
  };
  std::vector<Stav> pocasBehu;
  auto* log = p.w<QPlainTextEdit>("mmStart");
  connect(log, &QPlainTextEdit::textChanged, this, [&] {
    const QCursor* kurzor = QApplication::overrideCursor();
    pocasBehu.push_back({p.w<QWidget>("tsNastavenie")->isEnabled(),
                         p.w<QWidget>("cbProfil")->isEnabled(), start->isEnabled(),
                         log->isEnabled() && log->verticalScrollBar()->isEnabled(),
                         kurzor && kurzor->shape() == Qt::WaitCursor, stav->text()});
  });

  QTest::mouseClick(start, Qt::LeftButton);
  QVERIFY(p.okno->BehPrebieha());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);

  QVERIFY(!pocasBehu.empty());
  QStringList stavy;
  // The settings, the profiles and the run buttons are locked; the log
  // stays scrollable.
  for (const Stav& s : pocasBehu) {
    QVERIFY(!s.nastavenie);
    QVERIFY(!s.profil);
    QVERIFY(!s.start);
    QVERIFY(s.zaznam);
    QVERIFY(s.cakanie);
    if (stavy.isEmpty() || stavy.last() != s.stav) stavy << s.stav;
  }
  // First the wait, then which export of how many.
  QCOMPARE(stavy, (QStringList{QStringLiteral("Čakajte na dokončenie operácie... "),
                               QStringLiteral("Konvertujem 1 z 2: a.txt"),
                               QStringLiteral("Konvertujem 2 z 2: b.txt")}));
  QVERIFY(p.w<QWidget>("tsNastavenie")->isEnabled());
  QVERIFY(start->isEnabled());
  QCOMPARE(stav->text(), QString());
  QCOMPARE(QApplication::overrideCursor(), nullptr);

  // The run writes below the summary.
  QStringList ocakavane = suhrn;
  ocakavane << QString(100, QLatin1Char('-')) << vypisy;
  // What was converted in which order; the totals have tests of their own.
  QStringList zaznam = p.Zaznam();
  zaznam.removeIf([](const QString& r) {
    return r.startsWith(QStringLiteral("Spolu ")) ||
           (r.startsWith(QStringLiteral("  ")) && r.contains(QStringLiteral(", príjmy ")));
  });
  QCOMPARE(zaznam.mid(0, ocakavane.size()), ocakavane);
  QVERIFY(
      zaznam.contains(QStringLiteral("Súbory, ktoré nie sú platnými bankovými výpismi: zly.txt")));
  QCOMPARE(zaznam.last(), QStringLiteral("Číslo ďalšieho výpisu: %1").arg(dalsie));

  QCOMPARE(p.cislo()->text(), QString::number(dalsie));
  QCOMPARE(p.Ulozene().CisloVypisu, dalsie);
  QVERIFY(fs::exists(p / "vystup" / "a.txt (20110104).clr"));
  QVERIFY(fs::exists(p / "vystup" / "b.txt"));
  QVERIFY(fs::exists(p / "vstup" / "zly.txt"));

  // The run is kept in the log file: the program folder and the settings it
  // worked on, then the run's own lines as the window shows them, each with
  // its date and time.
  QStringList dennik;
  const std::regex cas("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ");
  for (const QString& riadok : QString::fromStdString(test::CitajSubor(p.okno->SuborDennika()))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QVERIFY2(std::regex_search(riadok.toStdString(), cas, std::regex_constants::match_continuous),
             qPrintable(riadok));
    dennik << riadok.mid(21);
  }
  QCOMPARE(p.okno->SuborDennika(), p / "dáta" / "mirvano.log");
  QCOMPARE(dennik.first(),
           QStringLiteral("Konverzia z okna programu, priečinok programu ") + Q(p.priecinok()));
  QCOMPARE(dennik.mid(1, 2),
           (QStringList{QStringLiteral("Vstupný priečinok: ") + Q(p / "vstup"),
                        QStringLiteral("Výstupný priečinok: ") + Q(p / "vystup")}));
  QCOMPARE(dennik.at(6), QStringLiteral("Číslo prvého výpisu: %1").arg(cislo));
  const QStringList behVOkne = p.Zaznam().mid(suhrn.size());
  QCOMPARE(dennik.mid(7), behVOkne);

  // Coming back to the run tab replaces the run's log by a fresh summary.
  stranky->setCurrentIndex(1);
  stranky->setCurrentIndex(0);
  QCOMPARE(p.Zaznam().first(), suhrn.first());
  QCOMPARE(p.Zaznam().size(), suhrn.size());
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo ďalšieho výpisu: %1").arg(dalsie)));
}

// Closing the window while a run lasts closes it once the run has ended, so
// that the run never works on a window that is gone.
void TestOkno::zatvorenieAzPoBehu() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();

  // Asked, and told to stay: the window stays after the run.
  p.odpoved = false;
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QVERIFY(!p.okno->close());
  QCOMPARE(
      p.otazky,
      QStringList{QStringLiteral("Konverzia ešte prebieha. Zatvoriť program, keď sa skončí?")});
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QTest::qWait(50);
  QVERIFY(p.okno->isVisible());

  // Told to close: the window closes once the run has ended.
  test::ZapisSubor(p / "vstup" / "b.txt", test::SuborTatraTxt({"04.01.2011"}));
  p.odpoved = true;
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QVERIFY(!p.okno->close());
  QVERIFY(p.okno->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->isVisible(), 20000);
  QVERIFY(!p.okno->BehPrebieha());
  QCOMPARE(p.otazky.size(), 2);
  QCOMPARE(p.Zaznam().last(), QStringLiteral("Číslo ďalšieho výpisu: 14"));
  QCOMPARE(p.Ulozene().CisloVypisu, 14);
}

// The run tab offers the log of runs, and after a run its output folder.
void TestOkno::ponukyPoBehu() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  auto* zaznam = p.okno->findChild<QAction*>(QStringLiteral("actZaznamBehov"));
  auto* vystup = p.okno->findChild<QAction*>(QStringLiteral("actVystupnyPriecinok"));
  QVERIFY(zaznam && vystup);
  QVERIFY(!vystup->isEnabled());

  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(vystup->isEnabled());
  vystup->trigger();
  zaznam->trigger();
  QCOMPARE(p.adresy, (std::vector<QUrl>{QUrl::fromLocalFile(Q(p / "vystup")),
                                        QUrl::fromLocalFile(Q(p / "dáta" / "mirvano.log"))}));
  QVERIFY(fs::is_regular_file(p / "dáta" / "mirvano.log"));
}

// Qt's own folder dialog, in Slovak (the kinds of files too): it opens at
// the nearest existing folder of the editor's text, and Enter on a typed
// folder chooses that folder.
void TestOkno::dialogPriecinka() {
  QVERIFY(NacitajPrekladyQt(*QCoreApplication::instance()));
  test::DocasnyPriecinok tmp;
  fs::create_directories(tmp / "výpisy" / "2024");
  fs::create_directories(tmp / "ine" / "2025");
  TDialogPriecinka dialog(nullptr, QStringLiteral("Vyberte priečinok"),
                          Q(tmp / "výpisy" / "chýba" / "aj toto"));
  QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(Q(tmp / "výpisy")).canonicalPath());
  auto* hladat = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  QVERIFY(hladat);
  QCOMPARE(hladat->text(), QStringLiteral("Hľadať v:"));
  auto* tlacidla = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QVERIFY(tlacidla);
  QCOMPARE(tlacidla->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušiť"));

  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The kind of a folder in the column "Typ" is Slovak too.
  auto* zoznam = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  QVERIFY(zoznam);
  QCOMPARE(zoznam->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Typ"));
  QTRY_COMPARE(zoznam->model()->rowCount(zoznam->rootIndex()), 1);
  QCOMPARE(zoznam->model()->index(0, 2, zoznam->rootIndex()).data().toString(),
           QStringLiteral("Priečinok"));
  auto* nazov = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(nazov);
  // Typed as a person types it, the completion of the name field included.
  nazov->setFocus();
  QTest::keyClicks(nazov, Q(tmp / "ine" / "2025") + QLatin1Char('/'));
  QTest::keyClick(nazov, Qt::Key_Return);
  QTRY_VERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Vybrany(), QDir::toNativeSeparators(Q(tmp / "ine" / "2025")));
}

void TestOkno::zaciatokDialogu_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("zaciatok");  // under the test's folder; "/" for the top
  QTest::newRow("existing folder") << "a/b"
                                   << "a/b";
  QTest::newRow("with a trailing separator") << "a/b/"
                                             << "a/b";
  QTest::newRow("missing folder") << "a/b/nie"
                                  << "a/b";
  QTest::newRow("missing two levels") << "a/nie/ani"
                                      << "a";
  QTest::newRow("a file") << "a/subor.txt"
                          << "a";
  QTest::newRow("empty") << ""
                         << "/";
}

void TestOkno::zaciatokDialogu() {
  QFETCH(QString, text);
  QFETCH(QString, zaciatok);
  test::DocasnyPriecinok tmp;
  fs::create_directories(tmp / "a" / "b");
  test::ZapisSubor(tmp / "a" / "subor.txt", "x");
  const QString koren = Q(tmp.cesta()) + QLatin1Char('/');
  const QString ocakavany = zaciatok == QStringLiteral("/") ? QDir::rootPath() : koren + zaciatok;
  QCOMPARE(ZaciatokDialogu(text.isEmpty() ? text : koren + text),
           QDir::toNativeSeparators(QDir(ocakavany).absolutePath()));
}

// The window's data folder is the one mirvano-cli computes without Qt.
void TestOkno::priecinokDat() {
  const QString meno = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("Mirvano"));
  const QString qt = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QCoreApplication::setApplicationName(meno);
  QCOMPARE(qt, Q(PriecinokDatProgramu()));
}

// --- Settings tab: chords in the number editors -------------------------

void TestOkno::akordyVEditoroch_data() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<int>("klaves");
  QTest::addColumn<int>("modifikatory");
  QTest::addColumn<QString>("po");  // from "12" with the caret at the end

  const struct {
    const char* nazov;
    Qt::Key klaves;
    Qt::KeyboardModifiers modifikatory;
    const char* po;
  } pripady[] = {
      {"Alt+A", Qt::Key_A, Qt::AltModifier, "12"},
      {"Alt+5", Qt::Key_5, Qt::AltModifier, "12"},
      {"Alt+minus", Qt::Key_Minus, Qt::AltModifier, "12"},
      {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, "12"},
      {"Meta+7", Qt::Key_7, Qt::MetaModifier, "12"},
      {"Meta+A", Qt::Key_A, Qt::MetaModifier, "12"},
      {"AltGr+5", Qt::Key_5, Qt::GroupSwitchModifier, "12"},
      {"AltGr as Ctrl+Alt, +7", Qt::Key_7, Qt::ControlModifier | Qt::AltModifier, "12"},
      {"Ctrl+5", Qt::Key_5, Qt::ControlModifier, "12"},
      {"Alt+Shift+5", Qt::Key_5, Qt::AltModifier | Qt::ShiftModifier, "12"},
      // Digits on a Slovak keyboard come with Shift, and from the keypad.
      {"Shift+5 types 5", Qt::Key_5, Qt::ShiftModifier, "125"},
      {"keypad 5 types 5", Qt::Key_5, Qt::KeypadModifier, "125"},
      {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "12"},
      {"Shift+Backspace is Backspace", Qt::Key_Backspace, Qt::ShiftModifier, "1"},
  };
  for (const char* editor : {"edtCisloVypisu"})
    for (const auto& p : pripady)
      QTest::addRow("%s, %s", editor, p.nazov) << QString::fromLatin1(editor) << int(p.klaves)
                                               << int(p.modifikatory) << QString::fromLatin1(p.po);
}

void TestOkno::akordyVEditoroch() {
  QFETCH(QString, editor);
  QFETCH(int, klaves);
  QFETCH(int, modifikatory);
  QFETCH(QString, po);

  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QSpinBox* cislo = p.cislo();
  cislo->setValue(12);
  p.editorCisla()->setCursorPosition(2);

  QTest::keyClick(cislo, static_cast<Qt::Key>(klaves), Qt::KeyboardModifiers(modifikatory));

  QCOMPARE(cislo->text(), po);
  const Nastavenia ulozene = p.Ulozene();
  QCOMPARE(editor == QStringLiteral("edtCisloUctu") ? QString::fromStdString(ulozene.CisloUctu)
                                                    : QString::number(ulozene.CisloVypisu),
           po);
}

// The window's Alt shortcuts are not kept from it by the number editors.
void TestOkno::skratkaOknaZCiselnehoEditora() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  QShortcut skratka(QKeySequence(Qt::ALT | Qt::Key_S), p.okno.get());
  QSignalSpy aktivovana(&skratka, &QShortcut::activated);
  QLineEdit* ucet = p.edit("edtCisloUctu");
  ucet->setFocus();
  ucet->setText(QStringLiteral("12"));
  QTest::keyClick(ucet, Qt::Key_S, Qt::AltModifier);
  QCOMPARE(ucet->text(), QStringLiteral("12"));
  QSpinBox* cislo = p.cislo();
  cislo->setFocus();
  cislo->setValue(12);
  QTest::keyClick(cislo, Qt::Key_S, Qt::AltModifier);
  QCOMPARE(cislo->text(), QStringLiteral("12"));
  QCOMPARE(aktivovana.count(), 2);
}

// --- Settings tab: stored values loaded at start ------------------------

void TestOkno::ulozeneHodnotyPriSpusteni_data() {
  QTest::addColumn<int>("cislo");  // stored before the start
  QTest::addColumn<QString>("format");
  QTest::addColumn<int>("periodicita");
  QTest::addColumn<QString>("text");  // the statement number editor afterwards
  QTest::addColumn<int>("ulozene");   // CisloVypisu stored back at once
  QTest::addColumn<int>("zoznamFormat");
  QTest::addColumn<int>("zoznamPeriodicita");
  QTest::addColumn<QString>("kod");

  QTest::newRow("0, format 7, periodicity 5") << 0 << "7" << 5 << "1" << 1 << -1 << -1 << "9952";
  QTest::newRow("-1, no format, periodicity 2") << -1 << "" << 2 << "1" << 1 << -1 << -1 << "9952";
  QTest::newRow("1000, format trustpay, periodicity 1")
      << 1000 << "trustpay" << 1 << "999" << 999 << 1 << 1 << "9952";
  // The up-down holds 16 bits: 70000 comes in as 4464.
  QTest::newRow("70000, format tatra_csv, periodicity 0")
      << 70000 << "tatra_csv" << 0 << "999" << 999 << 2 << 0 << "1100";
  QTest::newRow("7, format tatra_txt, periodicity 0")
      << 7 << "tatra_txt" << 0 << "7" << 7 << 0 << 0 << "1100";
}

void TestOkno::ulozeneHodnotyPriSpusteni() {
  QFETCH(int, cislo);
  QFETCH(QString, format);
  QFETCH(int, periodicita);
  QFETCH(QString, text);
  QFETCH(int, ulozene);
  QFETCH(int, zoznamFormat);
  QFETCH(int, zoznamPeriodicita);
  QFETCH(QString, kod);

  Program p;
  Nastavenia n = VsetkoVPoriadku(p);
  n.CisloVypisu = cislo;
  n.Format = format.toStdString();
  n.Periodicita = periodicita;
  p.PredNastav(n);
  p.Spusti();

  QCOMPARE(p.cislo()->text(), text);
  QCOMPARE(p.w<QComboBox>("cbFormat")->currentIndex(), zoznamFormat);
  QCOMPARE(p.w<QComboBox>("cbPeriodicita")->currentIndex(), zoznamPeriodicita);
  QCOMPARE(p.w<QLabel>("lblKodBanky")->text(), kod);
  // The number is written back at once; the lists store nothing until picked.
  Nastavenia ocakavane = n;
  ocakavane.CisloVypisu = ulozene;
  QCOMPARE(p.Ulozene(), ocakavane);
  QCOMPARE(p.Stav(), QString());
  // The number written back is the window's own: no change from outside.
  p.Aktivuj();
  QCOMPARE(p.Zaznam().filter(QStringLiteral("mimo okna")), QStringList());
}

// The arrow keys step the number and store it, within 1..999; Page Up and
// Page Down by ten; the mouse wheel once the number has the focus.
void TestOkno::upDownKlavesami() {
  Program& p = Editory();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  QSpinBox* cislo = p.cislo();
  const struct {
    int pred;
    Qt::Key klaves;
    const char* po;
  } kroky[] = {{41, Qt::Key_Up, "42"},    {41, Qt::Key_Down, "40"}, {999, Qt::Key_Up, "999"},
               {1, Qt::Key_Down, "1"},    {998, Qt::Key_Up, "999"}, {998, Qt::Key_PageUp, "999"},
               {5, Qt::Key_PageDown, "1"}};
  for (const auto& k : kroky) {
    cislo->setValue(k.pred);
    QTest::keyClick(cislo, k.klaves);
    QCOMPARE(cislo->text(), QString::fromLatin1(k.po));
    QCOMPARE(p.Ulozene().CisloVypisu, QString::fromLatin1(k.po).toInt());
  }
  // The mouse wheel over the number steps it only while it has the focus.
  auto koliesko = [&] {
    const QPointF stred = QPointF(cislo->rect().center());
    QWheelEvent udalost(stred, cislo->mapToGlobal(stred), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cislo, &udalost);
  };
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  cislo->setValue(20);
  p.edit("edtMena")->setFocus();
  koliesko();
  QCOMPARE(cislo->value(), 20);
  cislo->setFocus();
  koliesko();
  QCOMPARE(cislo->value(), 21);
  QCOMPARE(p.Ulozene().CisloVypisu, 21);
}

// A typed folder is stored when the focus leaves its editor by Tab or by a
// switch to another tab, and not when the window is closed.
void TestOkno::priecinkyPriOdchode() {
  Program p;
  p.Spusti();
  auto* stranky = p.w<QTabWidget>("PageControl");
  stranky->setCurrentIndex(1);
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  QLineEdit* vstup = p.edit("edtPriecinokVstup");
  QLineEdit* vystup = p.edit("edtPriecinokVystup");

  vstup->setFocus();
  QTest::keyClicks(vstup, QStringLiteral("/tmp/vstup"));
  QTest::keyClick(vstup, Qt::Key_Tab);
  QVERIFY(!vstup->hasFocus());
  QCOMPARE(p.Ulozene().PriecinokVstup, std::string("/tmp/vstup"));

  vystup->setFocus();
  QTest::keyClicks(vystup, QStringLiteral("/tmp/vystup 2"));
  QCOMPARE(p.Ulozene().PriecinokVystup, std::string());
  QTabBar* listy = stranky->tabBar();
  QTest::mouseClick(listy, Qt::LeftButton, {}, listy->tabRect(0).center());
  QCOMPARE(stranky->currentIndex(), 0);
  QCOMPARE(p.Ulozene().PriecinokVystup, std::string("/tmp/vystup 2"));

  stranky->setCurrentIndex(1);
  vstup->setFocus();
  QTest::keyClicks(vstup, QStringLiteral("/zmena"));
  QVERIFY(p.okno->close());
  p.Zavri();
  QCOMPARE(p.Ulozene().PriecinokVstup, std::string("/tmp/vstup"));
}

// A read-only user.dat: every store fails and says so in the status bar,
// and the editors keep what was put into them.
void TestOkno::neulozeneNastavenie() {
  Program p;
  p.PredNastav(VsetkoVPoriadku(p));
  const Nastavenia pred = p.Ulozene();
  test::LenNaCitanie lenNaCitanie(p.userDat());
  if (!lenNaCitanie.Funguje()) QSKIP("user.dat cannot be made read-only here");
  p.Spusti();
  // Loading writes the statement number back, which fails already.
  QCOMPARE(p.Stav(), kNeulozene);
  QVERIFY(p.w<QLabel>("panelStav")->toolTip().contains(Q(p.userDat())));

  p.w<QTabWidget>("PageControl")->setCurrentIndex(1);
  auto* stav = p.w<QLabel>("panelStav");
  QLineEdit* ucet = p.edit("edtCisloUctu");
  ucet->setCursorPosition(static_cast<int>(ucet->text().size()));
  stav->clear();
  QTest::keyClick(ucet, Qt::Key_Backspace);
  QCOMPARE(ucet->text(), QStringLiteral("261234567"));
  QCOMPARE(p.Stav(), kNeulozene);

  stav->clear();
  p.vybranyPriecinok = QStringLiteral("/tmp/iný");
  QTest::mouseClick(p.w<QPushButton>("btnPriecinokVstup"), Qt::LeftButton);
  QCOMPARE(p.edit("edtPriecinokVstup")->text(), QStringLiteral("/tmp/iný"));
  QCOMPARE(p.Stav(), kNeulozene);

  stav->clear();
  auto* format = p.w<QComboBox>("cbFormat");
  QTest::keyClick(format, Qt::Key_Down);
  QCOMPARE(format->currentIndex(), 1);
  QCOMPARE(p.Stav(), kNeulozene);

  QCOMPARE(p.Ulozene(), pred);
  QVERIFY(p.chyby.empty());
}

// A repeat is held back until the check box asks for it, the check box is
// cleared after every run, the number that a console run stored meanwhile is
// shown by the click that finds it and taken by the next, and a second run
// in the same program folder is refused.
void TestOkno::opakovanieAZamok() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  const std::string vypis = test::SuborTatraTxt({"03.01.2011"});
  test::ZapisSubor(p / "vstup" / "a.txt", vypis);
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  auto* start = p.w<QPushButton>("btnStart");
  auto* znova = p.w<QCheckBox>("chbZnova");
  auto spusti = [&] {
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  };
  spusti();
  QCOMPARE(p.Ulozene().CisloVypisu, 13);

  // The same export again, and a console run that stored 40 meanwhile.
  test::ZapisSubor(p / "vstup" / "a(1).txt", vypis);
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QVERIFY(UlozCisloVypisu(db, *VybranyProfil(db), 40));
  }
  spusti();
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo ďalšieho výpisu: 40")));
  QVERIFY(fs::exists(p / "vstup" / "a(1).txt"));
  spusti();
  QVERIFY(p.Zaznam().last() == QStringLiteral("Číslo ďalšieho výpisu: 40"));
  QVERIFY(p.Zaznam().filter(QStringLiteral("Súbor a(1).txt už bol skonvertovaný")).size() == 1);
  QCOMPARE(p.cislo()->text(), QStringLiteral("40"));
  QVERIFY(fs::exists(p / "vstup" / "a(1).txt"));

  // A trial with the box ticked tells what the run will do, and does nothing.
  znova->setChecked(true);
  QTest::mouseClick(p.w<QPushButton>("btnSkuska"), Qt::LeftButton);
  QVERIFY(p.okno->BehPrebieha());
  QVERIFY(!start->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 40: a(1).txt (20110103).clr")));
  QVERIFY(p.Zaznam().filter(QStringLiteral("Skúšobný beh")).size() == 2);
  QVERIFY(fs::exists(p / "vstup" / "a(1).txt"));
  QCOMPARE(p.Ulozene().CisloVypisu, 40);
  QCOMPARE(p.cislo()->text(), QStringLiteral("40"));
  QVERIFY(znova->isChecked());
  spusti();
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 40: a(1).txt (20110103).clr")));
  QVERIFY(!znova->isChecked());
  QCOMPARE(p.Ulozene().CisloVypisu, 41);

  // Another run holds the program folder: nothing starts.
  test::ZapisSubor(p / "vstup" / "b.txt", test::SuborTatraTxt({"04.01.2011"}));
  ZamokSuboru zamok;
  std::error_code kod;
  QVERIFY(zamok.Zamkni(p.priecinok() / "user.dat.lock", kod));
  QTest::mouseClick(start, Qt::LeftButton);
  QVERIFY(!p.okno->BehPrebieha());
  QCOMPARE(p.Zaznam().last(),
           QStringLiteral("V tomto priečinku programu už prebieha iná konverzia."));
  QVERIFY(fs::exists(p / "vstup" / "b.txt"));
  zamok.Uvolni();
  spusti();
  QVERIFY(!fs::exists(p / "vstup" / "b.txt"));
}

// The history tab lists the record newest first with each export's profile
// and totals, its statements collapsed below it; a filter by any text it
// shows (a statement's number, a date as the bookkeeper writes it, a
// profile's name) or by profile shows the matching exports with their
// statements; the rows shown go into a CSV file; a double-click opens the
// output folder; the next showing adds what was recorded since.
void TestOkno::historia() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011", "04.01.2011"}));
  test::ZapisSubor(p / "vstup" / "b.txt", test::SuborTatraTxt({"05.01.2011"}));
  Nastavenia n = VsetkoVPoriadku(p);
  n.Periodicita = 1;
  p.PredNastav(n);
  std::int64_t druhy = 0;
  p.Konzola([&](Databaza& db) { druhy = *PridajProfil(db, "Druhý klient", Nastavenia{}); });
  p.Spusti();
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);

  auto* stranky = p.w<QTabWidget>("PageControl");
  stranky->setCurrentWidget(p.w<QWidget>("tsHistoria"));
  auto* strom = p.w<QTreeView>("tvHistoria");
  const QAbstractItemModel* m = strom->model();
  QTRY_COMPARE(m->rowCount(), 2);
  constexpr int kProfil = 1, kPrijmy = 3, kVydavky = 4, kSubor = 5;
  QCOMPARE(m->index(0, kSubor).data().toString(), QStringLiteral("b.txt"));  // newest first
  QCOMPARE(m->index(1, kSubor).data().toString(), QStringLiteral("a.txt"));
  QCOMPARE(m->index(1, kProfil).data().toString(), QStringLiteral("Hlavný"));
  QVERIFY(QRegularExpression(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d$)"))
              .match(m->index(1, 0).data().toString())
              .hasMatch());
  const QModelIndex a = m->index(1, 0);
  QCOMPARE(m->rowCount(a), 2);
  QVERIFY(!strom->isExpanded(a));
  QCOMPARE(m->index(0, 0, a).data().toString(), QStringLiteral("č. 12 z 03.01.2011"));
  QCOMPARE(m->index(1, kSubor, a).data().toString(), QStringLiteral("a.txt (20110104).clr"));
  QCOMPARE(m->index(1, kPrijmy, a).data().toString(), QStringLiteral("150,00 EUR"));
  // Every total of an export shows in the tab's default size, with room for
  // a vertical scroll bar.
  const QHeaderView* hlavicka = strom->header();
  QVERIFY(hlavicka->sectionViewportPosition(kVydavky) + hlavicka->sectionSize(kVydavky) +
              strom->style()->pixelMetric(QStyle::PM_ScrollBarExtent) <=
          strom->viewport()->width());

  // A statement's number, a date, a profile's name in any case: the
  // matching exports, each followed by its statements.
  auto hladaj = [&](const QString& text) {
    p.edit("edtHladat")->setText(text);
    QTRY_VERIFY(!p.okno->findChild<TKartaHistorie*>()->Model().Filtruje());
  };
  hladaj(QStringLiteral("č. 14"));
  QCOMPARE(m->rowCount(), 2);
  QCOMPARE(m->index(0, kSubor).data().toString(), QStringLiteral("b.txt"));
  QCOMPARE(m->index(1, kSubor).data().toString(), QStringLiteral("b.txt (20110105).clr"));
  hladaj(QStringLiteral("04.01.2011"));
  QCOMPARE(m->rowCount(), 3);
  QCOMPARE(m->index(0, kSubor).data().toString(), QStringLiteral("a.txt"));
  QCOMPARE(m->index(2, 0).data().toString().trimmed(), QStringLiteral("č. 13 z 04.01.2011"));
  hladaj(QStringLiteral("HLAVNÝ"));
  QCOMPARE(m->rowCount(), 5);
  hladaj(QStringLiteral("nič také"));
  QCOMPARE(m->rowCount(), 0);
  hladaj(QString());
  QCOMPARE(m->rowCount(), 2);

  // One profile's exports: the other profile has none.
  auto* profil = p.w<QComboBox>("cbProfilHistorie");
  QCOMPARE(profil->count(), 3);
  QCOMPARE(profil->itemText(0), QStringLiteral("Všetky profily"));
  profil->setCurrentIndex(profil->findData(qint64{druhy}));
  emit profil->activated(profil->currentIndex());
  QTRY_COMPARE(m->rowCount(), 0);
  profil->setCurrentIndex(0);
  emit profil->activated(0);
  QTRY_COMPARE(m->rowCount(), 2);

  // The rows shown, a line per statement.
  hladaj(QStringLiteral("a.txt"));
  p.ulozenySubor = Q(p / "historia.csv");
  QTest::mouseClick(p.w<QPushButton>("btnExportHistorie"), Qt::LeftButton);
  const std::string csv = test::CitajSubor(p / "historia.csv");
  QVERIFY(csv.starts_with("\xEF\xBB\xBFSkonvertované;Profil;Súbor;Účet;Číslo výpisu;"));
  QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 3);
  QVERIFY2(csv.find(";Hlavný;a.txt;2612345678;13;04.01.2011;a.txt (20110104).clr;1;150,00;0,00;") !=
               std::string::npos,
           csv.c_str());
  hladaj(QString());

  emit strom->doubleClicked(m->index(1, kSubor, a));
  QCOMPARE(p.adresy.size(), 1u);
  QCOMPARE(p.adresy[0], QUrl::fromLocalFile(Q(p / "vystup")));

  // Shown again after another run: the new export comes on top.
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  test::ZapisSubor(p / "vstup" / "c.txt", test::SuborTatraTxt({"06.01.2011"}));
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  stranky->setCurrentWidget(p.w<QWidget>("tsHistoria"));
  QTRY_COMPARE(m->rowCount(), 3);
  QCOMPARE(m->index(0, kSubor).data().toString(), QStringLiteral("c.txt"));
  QCOMPARE(m->index(2, kSubor).data().toString(), QStringLiteral("a.txt"));
}

// --- Start-up failure ---------------------------------------------------

void TestOkno::zlyhanieSpustenia_data() {
  QTest::addColumn<QString>("chybajuci");
  QTest::newRow("no default.dat") << "default.dat";
  QTest::newRow("no release.nfo") << "release.nfo";
}

void TestOkno::zlyhanieSpustenia() {
  QFETCH(QString, chybajuci);
  Program p;
  fs::remove(p.priecinok() / chybajuci.toStdString());
  p.Spusti();

  QCOMPARE(p.chyby.size(), std::size_t{1});
  QCOMPARE(p.chyby[0].first, QStringLiteral("Chyba"));
  // The box's text, then the missing file named.
  QCOMPARE(
      p.chyby[0].second,
      QString::fromUtf8(kChybaSuborov.data(), static_cast<qsizetype>(kChybaSuborov.size())) +
          QStringLiteral("\n\nChýba súbor %1.").arg(Q(p.priecinok() / chybajuci.toStdString())));
  auto* stranky = p.w<QTabWidget>("PageControl");
  QCOMPARE(stranky->currentWidget()->objectName(), QStringLiteral("tsOaplikacii"));
  QVERIFY(!stranky->isTabEnabled(0));
  QVERIFY(!stranky->isTabEnabled(1));
  QVERIFY(!stranky->isTabEnabled(stranky->indexOf(p.w<QWidget>("tsHistoria"))));
  QVERIFY(stranky->isTabEnabled(stranky->indexOf(p.w<QWidget>("tsOaplikacii"))));
  QVERIFY(!fs::exists(p.userDat()));
  // The version is shown all the same, and the editors keep their initial
  // state.
  QCOMPARE(p.w<QLabel>("lblVerziaCislo")->text(), QStringLiteral("1.1.21.1"));
  QCOMPARE(p.cislo()->text(), QStringLiteral("1"));
  QCOMPARE(p.w<QComboBox>("cbFormat")->currentIndex(), -1);
  QCOMPARE(p.w<QLabel>("lblKodBanky")->text(), QString());
}

// The kept log and the settings hold accounts and sums: the window's start
// narrows those that an earlier version left open to all, the log's files
// put aside included.
void TestOkno::sukromneSubory() {
#ifdef _WIN32
  QSKIP("a file on Windows has the access of its folder");
#else
  Program p;
  p.PredNastav(VsetkoVPoriadku(p));
  const fs::path dennik = p / "dáta" / "mirvano.log";
  fs::create_directories(dennik.parent_path());
  const std::vector<fs::path> subory = {p.userDat(), dennik, fs::path(dennik) += ".3"};
  for (const fs::path& subor : subory) {
    if (!fs::exists(subor))
      test::ZapisSubor(subor, "2024-05-02 10:00:00  Číslo účtu: 2612345678\n");
    test::NastavPrava(subor, 0644);
  }
  p.Spusti();
  QVERIFY(p.chyby.empty());
  for (const fs::path& subor : subory) QCOMPARE(test::Prava(subor), 0600u);
#endif
}

// A program folder in which user.dat cannot be made: the start-up says why,
// the window opens on the about tab, and nothing is written.
void TestOkno::databazaSaNedaVytvorit() {
  Program p;
  // A folder stands where the new database is put together.
  fs::create_directories(p.priecinok() / "user.dat.novy" / "obsah");
  p.Spusti();

  QCOMPARE(p.chyby.size(), std::size_t{1});
  QVERIFY2(p.chyby[0].second.startsWith(QStringLiteral("Databázu nastavení ")),
           qPrintable(p.chyby[0].second));
  auto* stranky = p.w<QTabWidget>("PageControl");
  QCOMPARE(stranky->currentWidget()->objectName(), QStringLiteral("tsOaplikacii"));
  QVERIFY(!fs::exists(p.userDat()));
  QCOMPARE(p.edit("edtPriecinokVstup")->text(), QString());
}

// A damaged user.dat: kept beside the fresh one, told once in a box over the
// shown window, and the program works on the template's settings.
void TestOkno::poskodenaDatabaza_data() {
  QTest::addColumn<int>("dlzka");    // the file cut to this many bytes; -1: whole
  QTest::addColumn<int>("zmenene");  // bytes turned over from the middle on; -1: all
  QTest::newRow("truncated to 1000 bytes") << 1000 << 0;
  QTest::newRow("zero-length") << 0 << 0;
  QTest::newRow("garbage") << -1 << -1;
  QTest::newRow("4 bytes changed in the middle") << -1 << 4;
}

void TestOkno::poskodenaDatabaza() {
  QFETCH(int, dlzka);
  QFETCH(int, zmenene);

  Program p;
  p.PredNastav(VsetkoVPoriadku(p));
  std::string obsah = test::CitajSubor(p.userDat());
  if (dlzka >= 0) obsah.resize(static_cast<std::size_t>(dlzka));
  const std::size_t od = zmenene < 0 ? 0 : obsah.size() / 2;
  const std::size_t pocet = zmenene < 0 ? obsah.size() : static_cast<std::size_t>(zmenene);
  for (std::size_t i = od; i < obsah.size() && i < od + pocet; ++i)
    obsah[i] = static_cast<char>(~obsah[i]);
  test::ZapisSubor(p.userDat(), obsah);
  p.Spusti();

  std::vector<fs::path> zalohy;
  for (const auto& polozka : fs::directory_iterator(p.priecinok()))
    if (polozka.path().extension() == ".bak") zalohy.push_back(polozka.path());
  QCOMPARE(zalohy.size(), std::size_t{1});
  QCOMPARE(test::CitajSubor(zalohy[0]), obsah);

  QTRY_COMPARE(p.informacie.size(), std::size_t{1});
  QCOMPARE(p.informacie[0].first, QStringLiteral("Upozornenie"));
  QVERIFY2(p.informacie[0].second.contains(Q(zalohy[0])), qPrintable(p.informacie[0].second));
  QVERIFY(p.chyby.empty());

  // A working program on the template's settings.
  auto* stranky = p.w<QTabWidget>("PageControl");
  QCOMPARE(stranky->currentWidget()->objectName(), QStringLiteral("tsSpustenie"));
  QVERIFY(stranky->isTabEnabled(1));
  QCOMPARE(p.edit("edtCisloUctu")->text(), QString());
  QCOMPARE(p.cislo()->text(), QStringLiteral("1"));
  stranky->setCurrentIndex(1);
  QTest::keyClick(p.edit("edtCisloUctu"), Qt::Key_7);
  QCOMPARE(p.Ulozene().CisloUctu, std::string("7"));

  // Told once: showing the window again tells nothing more.
  p.okno->hide();
  p.okno->show();
  QTest::qWait(20);
  QCOMPARE(p.informacie.size(), std::size_t{1});
}

// Another program holds user.dat locked: the start-up error box says so,
// the tabs stay disabled, and user.dat is neither replaced nor kept aside.
void TestOkno::obsadenaDatabaza() {
  Program p;
  p.PredNastav(VsetkoVPoriadku(p));
  const std::string pred = test::CitajSubor(p.userDat());
  {
    Databaza zamok(HesloDatabazy());
    QVERIFY(zamok.Pripoj(p.userDat()));
    QVERIFY(zamok.Vykonaj("BEGIN EXCLUSIVE;"));
    p.Spusti();
    QVERIFY(zamok.Vykonaj("ROLLBACK;"));
  }
  QCOMPARE(p.chyby.size(), std::size_t{1});
  QCOMPARE(p.chyby[0].first, QStringLiteral("Chyba"));
  QVERIFY2(p.chyby[0].second.contains(QStringLiteral("práve používa iný program")),
           qPrintable(p.chyby[0].second));
  auto* stranky = p.w<QTabWidget>("PageControl");
  QCOMPARE(stranky->currentWidget()->objectName(), QStringLiteral("tsOaplikacii"));
  QVERIFY(!stranky->isTabEnabled(0));
  QVERIFY(!stranky->isTabEnabled(1));
  QCOMPARE(test::CitajSubor(p.userDat()), pred);
  // Beside default.dat, release.nfo and user.dat, only the start-up's lock.
  QCOMPARE(std::distance(fs::directory_iterator(p.priecinok()), fs::directory_iterator()), 4);
  QVERIFY(fs::exists(p.priecinok() / "user.dat.lock"));
  QVERIFY(p.informacie.empty());
}

// Another run holds the program folder: a user.dat that needs preparing is
// left alone with a box that says to start again once the run has ended;
// one in order is used. The window holds the folder only while it starts.
void TestOkno::spustenieVedlaBehu() {
  Program p;
  const fs::path zamok = p.priecinok() / "user.dat.lock";
  ZamokSuboru beh;
  std::error_code kod;
  QVERIFY(beh.Zamkni(zamok, kod));
  p.Spusti();
  QCOMPARE(p.chyby.size(), std::size_t{1});
  QCOMPARE(p.chyby[0].first, QStringLiteral("Chyba"));
  QCOMPARE(p.chyby[0].second,
           QStringLiteral("V tomto priečinku programu práve prebieha konverzia, preto program "
                          "teraz nemôže pripraviť svoje nastavenia. Spustite ho znova, keď sa "
                          "konverzia skončí.\n\nSúbor nastavení %1 neexistuje.")
               .arg(Q(p.userDat())));
  QCOMPARE(p.w<QTabWidget>("PageControl")->currentWidget()->objectName(),
           QStringLiteral("tsOaplikacii"));
  QVERIFY(!fs::exists(p.userDat()));
  p.Zavri();

  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  p.chyby.clear();
  p.Spusti();
  QVERIFY(p.chyby.empty());
  QVERIFY(p.w<QPushButton>("btnStart")->isEnabled());
  p.Zavri();

  beh.Uvolni();
  p.Spusti();
  QVERIFY(beh.Zamkni(zamok, kod));
}

// A number that start-up left unconfirmed: the run tab says why and keeps
// Štart disabled (a trial may run); the settings tab offers "Potvrdiť
// číslo" beside the number, which an edit of the number does not replace;
// its click stores the number shown and lets the run start, and the run
// ends with a copy of user.dat.
void TestOkno::nepotvrdeneCislo() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  p.PredNastav(VsetkoVPoriadku(p));
  auto potvrdene = [&](const fs::path& subor) {
    Databaza db(HesloDatabazy());
    if (!db.Pripoj(subor)) return false;
    const Vysledok<std::int64_t> profil = VybranyProfil(db);
    const Vysledok<bool> v = profil ? CisloPotvrdene(db, *profil) : profil.chyba();
    return v && *v;
  };
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QVERIFY(ZrusPotvrdenieCisel(db));
  }
  p.Spusti();
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto* start = p.w<QPushButton>("btnStart");
  auto* skuska = p.w<QPushButton>("btnSkuska");
  auto* potvrdit = p.w<QPushButton>("btnPotvrditCislo");
  const QString riadok =
      QString::fromUtf8(kNepotvrdeneCislo.data(), static_cast<qsizetype>(kNepotvrdeneCislo.size()));
  QVERIFY(p.Zaznam().contains(riadok));
  QVERIFY(!start->isEnabled());
  QVERIFY(skuska->isEnabled());
  QTest::mouseClick(skuska, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(!start->isEnabled());
  QVERIFY(fs::exists(p / "vstup" / "a.txt"));
  QVERIFY(!fs::exists(p.priecinok() / "user.dat.zaloha"));

  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  QVERIFY(potvrdit->isVisible());
  QVERIFY(potvrdit->toolTip().contains(QStringLiteral("pôvodné číslovanie výpisov sa stratilo")));
  // Beside the number, clear of its neighbours, the number still whole.
  QSpinBox* cislo = p.cislo();
  for (QWidget* sused : {static_cast<QWidget*>(cislo), p.w<QWidget>("lblPeriodicita"),
                         p.w<QWidget>("cbPeriodicita")})
    QVERIFY2(!potvrdit->geometry().intersects(sused->geometry()), qPrintable(sused->objectName()));
  QVERIFY(p.editorCisla()->width() > cislo->fontMetrics().horizontalAdvance(QStringLiteral("999")));
  cislo->setValue(57);
  QCOMPARE(p.Ulozene().CisloVypisu, 57);
  QVERIFY(!potvrdene(p.userDat()));
  QVERIFY(potvrdit->isVisible());
  QTest::mouseClick(potvrdit, Qt::LeftButton);
  QVERIFY(!potvrdit->isVisible());
  QVERIFY(potvrdene(p.userDat()));
  QCOMPARE(p.Ulozene().CisloVypisu, 57);

  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(!p.Zaznam().contains(riadok));
  QVERIFY(start->isEnabled());
  QTest::mouseClick(start, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 57: a.txt (20110103).clr")));
  Databaza kopia(HesloDatabazy());
  QVERIFY(kopia.Pripoj(p.priecinok() / "user.dat.zaloha"));
  QCOMPARE(NacitajNastavenia(kopia)->CisloVypisu, 58);
}

// --- Settings changed outside the window --------------------------------

QString ZmenaMimoOkna(const QString& profil, const QString& co) {
  return QStringLiteral(
             "Nastavenia profilu „%1“ sa medzitým zmenili mimo okna (%2); okno "
             "ukazuje uložené hodnoty.")
      .arg(profil, co);
}

// The window's own edits are no change from outside. What the console
// stored meanwhile shows on the window's activation, in the editors and the
// summary, with one line that names it, and nothing is stored back; a
// folder typed but not yet stored stays.
void TestOkno::zmenyMimoOkna() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto mimoOkna = [&] { return p.Zaznam().filter(QStringLiteral("mimo okna")); };

  // Every kind of edit that the window stores itself.
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  p.edit("edtCisloUctu")->setText(QStringLiteral("2699999999"));
  p.cislo()->stepUp();
  for (auto* zoznam : {p.w<QComboBox>("cbFormat"), p.w<QComboBox>("cbPeriodicita")}) {
    zoznam->setCurrentIndex(1);
    emit zoznam->activated(1);
  }
  p.vybranyPriecinok = Q(p / "vystup");
  QTest::mouseClick(p.w<QPushButton>("btnPriecinokVystup"), Qt::LeftButton);
  p.Aktivuj();
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo ďalšieho výpisu: 13")));
  QCOMPARE(mimoOkna(), QStringList());

  // Typed, not yet stored: the focus went to another program.
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  p.edit("edtPriecinokVstup")->setText(QStringLiteral("/tmp/písané"));
  p.Konzola([](Databaza& db) {
    const std::int64_t profil = *VybranyProfil(db);
    QVERIFY(UlozNastavenie(db, profil, Stlpec::CisloUctu, "1111111111"));
    QVERIFY(UlozCisloVypisu(db, profil, 40));
  });
  // Whatever the window writes, another connection sees as a new version.
  Databaza pozorovatel(HesloDatabazy());
  QVERIFY(pozorovatel.Pripoj(p.userDat()));
  auto verzia = [&] {
    std::int64_t v = -1;
    (void)pozorovatel.Dotaz("PRAGMA data_version;", {},
                            [&](const Databaza::Riadok& r) { v = r.Cislo(0); });
    return v;
  };
  const std::int64_t pred = verzia();
  p.Aktivuj();
  QCOMPARE(verzia(), pred);
  QCOMPARE(p.edit("edtCisloUctu")->text(), QStringLiteral("1111111111"));
  QCOMPARE(p.cislo()->text(), QStringLiteral("40"));
  QCOMPARE(p.edit("edtPriecinokVstup")->text(), QStringLiteral("/tmp/písané"));
  const QString riadok =
      ZmenaMimoOkna(QStringLiteral("Hlavný"), QStringLiteral("číslo účtu, číslo ďalšieho výpisu"));
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo účtu: 1111111111/9952")));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo ďalšieho výpisu: 40")));
  QCOMPARE(p.Zaznam().last(), riadok);
  // Told once.
  p.Aktivuj();
  QCOMPARE(mimoOkna(), QStringList{riadok});
}

void TestOkno::zmenaPredBehom_data() {
  QTest::addColumn<QString>("tlacidlo");
  QTest::newRow("Štart") << QStringLiteral("btnStart");
  QTest::newRow("Skúška") << QStringLiteral("btnSkuska");
  QTest::newRow("Spustiť všetky") << QStringLiteral("btnSpustitVsetky");
}

// A number that the console stored while the window was open and not
// activated since: the click that finds it starts nothing and shows it, and
// the next click runs from it.
void TestOkno::zmenaPredBehom() {
  QFETCH(QString, tlacidlo);
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  auto* tlacidloBehu = p.okno->findChild<QPushButton*>(tlacidlo);
  QVERIFY(tlacidloBehu);
  p.Konzola([](Databaza& db) { QVERIFY(UlozCisloVypisu(db, *VybranyProfil(db), 40)); });

  QTest::mouseClick(tlacidloBehu, Qt::LeftButton);
  QVERIFY(!p.okno->BehPrebieha());
  QVERIFY(fs::exists(p / "vstup" / "a.txt"));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo ďalšieho výpisu: 40")));
  QCOMPARE(p.Zaznam().last(),
           ZmenaMimoOkna(QStringLiteral("Hlavný"), QStringLiteral("číslo ďalšieho výpisu")));
  QCOMPARE(p.cislo()->text(), QStringLiteral("40"));

  QTest::mouseClick(tlacidloBehu, Qt::LeftButton);
  QVERIFY(p.okno->BehPrebieha());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 40: a.txt (20110103).clr")));
  // The run has taken the change: the next summary no longer tells of it.
  auto* stranky = p.w<QTabWidget>("PageControl");
  stranky->setCurrentIndex(1);
  stranky->setCurrentIndex(0);
  QCOMPARE(p.Zaznam().filter(QStringLiteral("mimo okna")), QStringList());
}

// Profiles added, renamed or removed from the console: the selector follows
// on activation, and the run log says so. A removed profile's place goes to
// the one the store selects now, and the editors store into that one.
void TestOkno::profilyMimoOkna() {
  Program p;
  p.PredNastav(VsetkoVPoriadku(p));
  std::int64_t hlavny = 0, druhy = 0;
  p.Konzola([&](Databaza& db) {
    hlavny = *VybranyProfil(db);
    Nastavenia n = VsetkoVPoriadku(p);
    n.CisloUctu = "1111111111";
    druhy = *PridajProfil(db, "Druhý", n);
    QVERIFY(UlozVybranyProfil(db, druhy));
  });
  p.Spusti();
  auto* profil = p.w<QComboBox>("cbProfil");
  QCOMPARE(profil->currentText(), QStringLiteral("Druhý"));

  p.Konzola([&](Databaza& db) { QVERIFY(PridajProfil(db, "Tretí", Nastavenia{}).ok()); });
  p.Aktivuj();
  QCOMPARE(profil->count(), 3);
  QCOMPARE(profil->currentText(), QStringLiteral("Druhý"));
  QCOMPARE(p.Zaznam().last(), QStringLiteral("Zoznam profilov sa medzitým zmenil mimo okna; okno "
                                             "ukazuje uložené profily."));

  p.Konzola([&](Databaza& db) { QVERIFY(PremenujProfil(db, druhy, "Klient").ok()); });
  p.Aktivuj();
  QCOMPARE(profil->currentText(), QStringLiteral("Klient"));
  QCOMPARE(p.Zaznam().first(), QStringLiteral("Profil: Klient"));
  QCOMPARE(p.Zaznam().last(), ZmenaMimoOkna(QStringLiteral("Klient"), QStringLiteral("názov")));

  p.Konzola([&](Databaza& db) { QVERIFY(OdstranProfil(db, druhy).ok()); });
  p.Aktivuj();
  QCOMPARE(p.okno->Profil(), hlavny);
  QCOMPARE(profil->currentText(), QStringLiteral("Hlavný"));
  QCOMPARE(profil->count(), 2);
  QCOMPARE(p.edit("edtCisloUctu")->text(), QStringLiteral("2612345678"));
  QCOMPARE(p.Zaznam().last(), QStringLiteral("Profil „Klient“ bol medzitým odstránený mimo okna; "
                                             "okno ukazuje profil „Hlavný“."));
  p.edit("edtCisloUctu")->setText(QStringLiteral("2600000000"));
  QCOMPARE(p.Ulozene().CisloUctu, std::string("2600000000"));
}

// A user.dat that another start put in the place of the one the window
// opened (a copy restored): the window reads and stores the new file from
// its activation on. One that does not open lets no run start.
void TestOkno::nahradenySuborNastaveni() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  p.PredNastav(VsetkoVPoriadku(p));
  p.Spusti();
  const fs::path kopia = p.priecinok() / "kópia.dat";
  fs::copy_file(p.userDat(), kopia);
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(kopia));
    QVERIFY(UlozNastavenie(db, *VybranyProfil(db), Stlpec::CisloUctu, "1111111111"));
  }
  fs::rename(kopia, p.userDat());
  p.Aktivuj();
  QCOMPARE(p.edit("edtCisloUctu")->text(), QStringLiteral("1111111111"));
  QCOMPARE(p.Zaznam().last(),
           ZmenaMimoOkna(QStringLiteral("Hlavný"), QStringLiteral("číslo účtu")));
  p.cislo()->setValue(30);
  QCOMPARE(p.Ulozene().CisloVypisu, 30);

  test::ZapisSubor(kopia, "nie je to databáza");
  fs::rename(kopia, p.userDat());
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QVERIFY(!p.okno->BehPrebieha());
  QVERIFY(fs::exists(p / "vstup" / "a.txt"));
  QCOMPARE(p.Zaznam().last(), QStringLiteral("Nastavenia sa nepodarilo načítať zo súboru %1 "
                                             "(súbor nie je databázou nastavení tohto programu "
                                             "alebo je poškodený); konverzia sa nespustila.")
                                  .arg(Q(p.userDat())));
}

// --- One window per installation ----------------------------------------

// The first start of a program folder holds it: a second start of the same
// folder, by any spelling, brings its window to the front and is told to
// end, while another folder's start is a first one of its own. The lock and
// the socket of a start that was killed are taken over.
void TestOkno::jedinaInstancia() {
  Program p;
  p.Spusti();
  const QString program = Q(p.priecinok());
  const QString zamky = Q(p.tmp.cesta());
  auto prva = std::make_unique<JedinaInstancia>(program, zamky);
  QCOMPARE(prva->Zacni(), JedinaInstancia::Stav::Prva);
  QSignalSpy zobrazit(prva.get(), &JedinaInstancia::zobrazit);
  connect(prva.get(), &JedinaInstancia::zobrazit, p.okno.get(), &TfrmHlavny::PrinesDopredu);
  p.okno->showMinimized();
  QVERIFY(p.okno->isMinimized());
  {
    JedinaInstancia druha(program + QStringLiteral("/../program/"), zamky);
    QCOMPARE(druha.Zacni(), JedinaInstancia::Stav::Druha);
  }
  QVERIFY(zobrazit.wait(5000));
  QVERIFY(!p.okno->isMinimized());
  QVERIFY(p.okno->isVisible());
  {
    JedinaInstancia ina(Q(p / "iný program"), zamky);
    QCOMPARE(ina.Zacni(), JedinaInstancia::Stav::Prva);
  }

  // Killed: its lock names a process that no longer runs, and on Unix its
  // socket stays behind.
  const QString nazov = JedinaInstancia::NazovServera(program, QDir::homePath());
  const QString cestaZamku = QDir(zamky).filePath(nazov + QStringLiteral(".lock"));
  prva.reset();
  QByteArray obsah;
  {
    QLockFile zamok(cestaZamku);
    QVERIFY(zamok.tryLock(0));
    QFile subor(cestaZamku);
    QVERIFY(subor.open(QIODevice::ReadOnly));
    obsah = subor.readAll();
  }
  // The lock file's first line is its process.
  QFile subor(cestaZamku);
  QVERIFY(subor.open(QIODevice::WriteOnly));
  subor.write("2147483646" + obsah.mid(obsah.indexOf('\n')));
  subor.close();
#ifndef _WIN32
  const std::string soket = QDir(QDir::tempPath()).filePath(nazov).toStdString();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresa{};
  adresa.sun_family = AF_UNIX;
  std::strncpy(adresa.sun_path, soket.c_str(), sizeof adresa.sun_path - 1);
  QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&adresa), sizeof adresa), 0);
  ::close(fd);
  QVERIFY(fs::exists(soket));
#endif
  JedinaInstancia nova(program, zamky);
  QCOMPARE(nova.Zacni(), JedinaInstancia::Stav::Prva);
  QSignalSpy zobrazitNovu(&nova, &JedinaInstancia::zobrazit);
  {
    JedinaInstancia druha(program, zamky);
    QCOMPARE(druha.Zacni(), JedinaInstancia::Stav::Druha);
  }
  QVERIFY(zobrazitNovu.wait(5000));
}

// --- About tab and release notes ----------------------------------------

void TestOkno::poznamkyVydania() {
  Program p;
  // Windows-1250: "Čo je nové" / "ľahšie ťahy" with CR LF, LF and CR ends.
  test::ZapisSubor(p.priecinok() / "release.nfo",
                   "\xC8o je nov\xE9\r\n\xBE"
                   "ah\x9A"
                   "ie \x9D"
                   "ahy\nkoniec\r");
  p.Spusti();
  test::ZapisSubor(p.priecinok() / "release.nfo", "zmenene\r\n");

  // The version number opens the notes modally, as they stood at start.
  QString text;
  bool modalne = false;
  QTimer zatvor;
  connect(&zatvor, &QTimer::timeout, this, [&] {
    QWidget* okno = QApplication::activeModalWidget();
    if (!okno) return;
    modalne = okno == p.info.get() && okno->windowTitle() == QStringLiteral("Poznámky k vydaniu");
    text = p.info->findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText();
    okno->close();
    zatvor.stop();
  });
  zatvor.start(10);
  p.w<QTabWidget>("PageControl")->setCurrentIndex(2);
  QTest::mouseClick(p.w<QLabel>("lblVerziaCislo"), Qt::LeftButton);
  QVERIFY(modalne);
  QCOMPARE(text, QStringLiteral("Čo je nové\nľahšie ťahy\nkoniec"));
}

void TestOkno::odkazyOAplikacii() {
  Program p;
  p.Spusti();
  p.w<QTabWidget>("PageControl")->setCurrentIndex(2);
  QTest::mouseClick(p.w<QLabel>("lblPohoda"), Qt::LeftButton);
  QTest::mouseClick(p.w<QLabel>("lblLogoMir"), Qt::LeftButton);
  QTest::mouseClick(p.w<QLabel>("lblWeb"), Qt::LeftButton);
  QCOMPARE(p.adresy, (std::vector<QUrl>{QUrl(QStringLiteral("https://www.stormware.sk/pohoda/")),
                                        QUrl(kAdresaVyrobcu), QUrl(kAdresaVyrobcu)}));
  QTest::mouseClick(p.w<QLabel>("lblVzdialenaPomoc"), Qt::LeftButton);
  QCOMPARE(p.programy, QStringList{Q(p.priecinok() / "TeamViewerQS_sk.exe")});
  QCOMPARE(p.w<QLabel>("lblVerziaCislo")->toolTip(), QStringLiteral("Poznámky k vydaniu"));
  QCOMPARE(p.w<QLabel>("lblVzdialenaPomoc")->toolTip(), QStringLiteral("TeamViewer"));
  QCOMPARE(p.w<QLabel>("lblPohoda")->toolTip(), QStringLiteral("https://www.stormware.sk/pohoda/"));
  // "… systém POHODA." with one blank before the link and none after it.
  QVERIFY(!p.w<QLabel>("lblText2")->text().endsWith(QLatin1Char(' ')));
  QCOMPARE(p.w<QLabel>("lblPohoda")->x(), p.w<QLabel>("lblText2")->geometry().right() + 1);
  QCOMPARE(p.w<QLabel>("lblBodka")->x(), p.w<QLabel>("lblPohoda")->geometry().right() + 1);
  QCOMPARE(p.w<QLabel>("lblBodka")->text(), QStringLiteral("."));

  // The system's own way of starting the remote-support program does
  // nothing when the program is not there.
  SluzbyOkna::Systemove().SpustiProgram(Q(p.priecinok() / "TeamViewerQS_sk.exe"));
}

// --- Profiles -------------------------------------------------------------

// Two profiles, each with its own numbering: a run numbers from the selected
// profile's number and stores the next one into it alone; switching fills
// the editors, and an edit goes to the profile shown. Renaming keeps the
// record's history, removal asks and keeps the record; the last profile
// stays.
void TestOkno::profily() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));  // "Hlavný", number 12
  p.Spusti();
  auto* profil = p.w<QComboBox>("cbProfil");
  auto* stranky = p.w<QTabWidget>("PageControl");
  QCOMPARE(profil->currentText(), QStringLiteral("Hlavný"));
  QVERIFY(!p.w<QPushButton>("btnOdstranitProfil")->isEnabled());
  const std::int64_t hlavny = p.okno->Profil();

  // A new one: the conversion and periodicity of the one shown; folders,
  // account and numbering its own, so that it never runs on the first one's
  // folders.
  p.zadanyText = QStringLiteral("Druhý");
  QTest::mouseClick(p.w<QPushButton>("btnNovyProfil"), Qt::LeftButton);
  QCOMPARE(profil->currentText(), QStringLiteral("Druhý"));
  QCOMPARE(stranky->currentWidget()->objectName(), QStringLiteral("tsNastavenie"));
  QCOMPARE(p.edit("edtPriecinokVstup")->text(), QString());
  QCOMPARE(p.edit("edtPriecinokVystup")->text(), QString());
  QCOMPARE(p.edit("edtCisloUctu")->text(), QString());
  QCOMPARE(p.cislo()->text(), QStringLiteral("1"));
  QVERIFY(p.w<QPushButton>("btnOdstranitProfil")->isEnabled());
  const std::int64_t druhy = p.okno->Profil();
  QVERIFY(druhy != hlavny);
  p.edit("edtCisloUctu")->setText(QStringLiteral("1111111111"));
  fs::create_directories(p / "vstup2");
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  for (const auto& [editor, priecinok] : {std::pair{"edtPriecinokVstup", p / "vstup2"},
                                          std::pair{"edtPriecinokVystup", p / "vystup"}}) {
    QLineEdit* e = p.edit(editor);
    e->setFocus();
    QTest::keyClicks(e, Q(priecinok));
    QTest::keyClick(e, Qt::Key_Tab);
  }

  // The same name again is refused, whatever its letter case.
  p.zadanyText = QStringLiteral("hlavný ");
  QTest::mouseClick(p.w<QPushButton>("btnNovyProfil"), Qt::LeftButton);
  QCOMPARE(profil->count(), 2);
  QCOMPARE(p.chyby.size(), std::size_t{1});

  auto cislo = [&](std::int64_t id) {
    Databaza db(HesloDatabazy());
    return db.Pripoj(p.userDat()) ? NacitajNastavenia(db, id).value_or(Nastavenia{}).CisloVypisu
                                  : -1;
  };
  auto spusti = [&] {
    stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
    QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  };
  test::ZapisSubor(p / "vstup2" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QCOMPARE(p.Zaznam().first(), QStringLiteral("Profil: Druhý"));
  spusti();
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 1: a.txt (20110103).clr")));
  QCOMPARE(p.cislo()->text(), QStringLiteral("2"));
  QCOMPARE(cislo(druhy), 2);
  QCOMPARE(cislo(hlavny), 12);

  // Back to the first: its settings, and its numbering goes on from 12.
  profil->setCurrentIndex(profil->findText(QStringLiteral("Hlavný")));
  emit profil->activated(profil->currentIndex());
  QCOMPARE(p.edit("edtCisloUctu")->text(), QStringLiteral("2612345678"));
  QCOMPARE(p.cislo()->text(), QStringLiteral("12"));
  QCOMPARE(p.Zaznam().first(), QStringLiteral("Profil: Hlavný"));
  test::ZapisSubor(p / "vstup" / "b.txt", test::SuborTatraTxt({"04.01.2011"}));
  spusti();
  QVERIFY(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 12: b.txt (20110104).clr")));
  QCOMPARE(cislo(hlavny), 13);
  QCOMPARE(cislo(druhy), 2);
  {  // the profile last selected is the one of the next start
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QCOMPARE(VybranyProfil(db), std::optional<std::int64_t>(hlavny));
  }

  // Two profiles moving one account's exports into one folder are warned of.
  profil->setCurrentIndex(profil->findText(QStringLiteral("Druhý")));
  emit profil->activated(profil->currentIndex());
  p.edit("edtCisloUctu")->setText(QStringLiteral("2612345678"));
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QCOMPARE(p.Zaznam().last(),
           QStringLiteral("Upozornenie: profily „Druhý“ a „Hlavný“ by presúvali výpisy účtu "
                          "2612345678 do toho istého výstupného priečinka."));

  // Renamed: the record names its exports by the new name.
  p.zadanyText = QStringLiteral("Klient");
  QTest::mouseClick(p.w<QPushButton>("btnPremenovatProfil"), Qt::LeftButton);
  QCOMPARE(profil->currentText(), QStringLiteral("Klient"));
  QCOMPARE(p.Zaznam().first(), QStringLiteral("Profil: Klient"));
  auto historia = [&] {
    Databaza db(HesloDatabazy());
    if (!db.Pripoj(p.userDat())) return std::vector<ExportVEvidencii>{};
    return HistoriaKonverzii(db).ok() ? *HistoriaKonverzii(db) : std::vector<ExportVEvidencii>{};
  };
  QCOMPARE(historia().size(), std::size_t{2});
  QCOMPARE(historia().back().Profil, std::string("Klient"));

  // Removal asks first; "no" keeps the profile.
  p.odpoved = false;
  QTest::mouseClick(p.w<QPushButton>("btnOdstranitProfil"), Qt::LeftButton);
  QCOMPARE(p.otazky.size(), 1);
  QVERIFY(p.otazky.back().contains(QStringLiteral("„Klient“")));
  QCOMPARE(profil->count(), 2);
  p.odpoved = true;
  QTest::mouseClick(p.w<QPushButton>("btnOdstranitProfil"), Qt::LeftButton);
  QCOMPARE(profil->count(), 1);
  QCOMPARE(profil->currentText(), QStringLiteral("Hlavný"));
  QCOMPARE(p.okno->Profil(), hlavny);
  QCOMPARE(p.cislo()->text(), QStringLiteral("13"));
  QVERIFY(!p.w<QPushButton>("btnOdstranitProfil")->isEnabled());
  const std::vector<ExportVEvidencii> zostala = historia();
  QCOMPARE(zostala.size(), std::size_t{2});
  QCOMPARE(zostala.back().IdProfilu, druhy);
  QCOMPARE(zostala.back().Profil, std::string());
  QCOMPARE(zostala.front().Profil, std::string("Hlavný"));
}

// "Spustiť všetky": every profile in turn under a heading with its name, in
// one folder of mixed exports, each export converted once by the profile
// whose conversion takes it; a profile that cannot run is passed over.
void TestOkno::spustitVsetky() {
  Program p;
  fs::create_directories(p / "vstup");
  for (const char* vystup : {"txt", "trustpay", "csv"}) fs::create_directories(p / vystup);
  p.PredNastav(VsetkoVPoriadku(p));
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QVERIFY(PremenujProfil(db, *VybranyProfil(db), "A txt").ok());
    QVERIFY(UlozNastavenie(db, *VybranyProfil(db), Stlpec::PriecinokVystup, (p / "txt").string()));
    Nastavenia n = VsetkoVPoriadku(p);
    n.PriecinokVystup = (p / "trustpay").string();
    n.Format = "trustpay";
    n.CisloVypisu = 50;
    QVERIFY(PridajProfil(db, "B trustpay", n).ok());
    n.PriecinokVystup = (p / "csv").string();
    n.Format = "tatra_csv";
    n.CisloVypisu = 70;
    QVERIFY(PridajProfil(db, "C tatra csv", n).ok());
    n.PriecinokVstup = (p / "nie je").string();
    QVERIFY(PridajProfil(db, "D bez priečinka", n).ok());
  }
  test::ZapisSubor(p / "vstup" / "a.txt", test::SuborTatraTxt({"03.01.2011"}));
  test::ZapisSubor(p / "vstup" / "t.csv", test::SuborTrustPay());
  test::ZapisSubor(p / "vstup" / "n.csv", test::SuborTatraCsv());
  p.Spusti();

  QTest::mouseClick(p.w<QPushButton>("btnSpustitVsetky"), Qt::LeftButton);
  QVERIFY(!p.w<QComboBox>("cbProfil")->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(p.w<QComboBox>("cbProfil")->isEnabled());

  const QStringList zaznam = p.Zaznam();
  QStringList nadpisy = zaznam.filter(QRegularExpression(QStringLiteral("^Profil: ")));
  QCOMPARE(nadpisy,
           (QStringList{QStringLiteral("Profil: A txt"), QStringLiteral("Profil: B trustpay"),
                        QStringLiteral("Profil: C tatra csv"),
                        QStringLiteral("Profil: D bez priečinka")}));
  QVERIFY(zaznam.indexOf(QStringLiteral("Vygenerovaný výpis č. 12: a.txt (20110103).clr")) >
          zaznam.indexOf(QStringLiteral("Profil: A txt")));
  QVERIFY(zaznam.contains(QStringLiteral(
      "Nebol zadaný existujúci priečinok so vstupnými súbormi pre konverziu výpisov.")));
  QVERIFY(test::Subory(p / "vstup").empty());
  QCOMPARE(test::Subory(p / "txt").size(), std::size_t{2});
  QCOMPARE(test::Subory(p / "trustpay").size(), std::size_t{2});
  QCOMPARE(test::Subory(p / "csv").size(), std::size_t{2});
  QVERIFY(fs::exists(p / "trustpay" / "t.csv"));
  QVERIFY(fs::exists(p / "csv" / "n.csv"));
  // The editors show the selected profile, whose numbering moved on.
  QCOMPARE(p.cislo()->text(), QStringLiteral("13"));
  Databaza db(HesloDatabazy());
  QVERIFY(db.Pripoj(p.userDat()));
  const auto profily = NacitajProfily(db);
  QVERIFY(profily.ok());
  QCOMPARE(profily->at(1).Nastavenia.CisloVypisu, 51);
  QCOMPARE(profily->at(2).Nastavenia.CisloVypisu, 71);

  // The profile shown cannot run: after a run of every profile Štart stays
  // off for it, as the settings check says; "Spustiť všetky" is on while
  // some profile can run.
  auto* cb = p.w<QComboBox>("cbProfil");
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto* start = p.w<QPushButton>("btnStart");
  auto* vsetky = p.w<QPushButton>("btnSpustitVsetky");
  cb->setCurrentIndex(cb->findText(QStringLiteral("D bez priečinka")));
  emit cb->activated(cb->currentIndex());
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(!start->isEnabled());
  QVERIFY(vsetky->isEnabled());
  QTest::mouseClick(vsetky, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(!start->isEnabled());
  QVERIFY(vsetky->isEnabled());
  // No profile can run.
  fs::remove_all(p / "vstup");
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(!vsetky->isEnabled());
}

// Mappings in the conversion list: imported from a file (a refused one says
// why), chosen for the profile, run, exported byte for byte, and removed
// after a question; a stored mapping that no longer reads keeps the run
// from starting.
void TestOkno::mapovania() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  const std::string json =
      "{\"name\": \"Brána X\", \"comment\": \"exportu brány\",\r\n"
      "  \"extension\": \".txt\", \"encoding\": \"utf-8\", \"separator\": \";\",\r\n"
      "  \"header\": false, \"date_format\": \"dd.mm.yyyy\", \"output\": \"clr\",\r\n"
      "  \"bank_code\": \"8360\", \"columns\": {\"date\": 1, \"amount\": 2,\r\n"
      "  \"currency\": {\"fixed\": \"EUR\"}, \"text\": 3}}\r\n";
  test::ZapisSubor(p / "brána.json", json);
  test::ZapisSubor(p / "zlé.json", "{\"name\": \"Zlé\"}");
  p.Spusti();
  auto* stranky = p.w<QTabWidget>("PageControl");
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  auto* cb = p.w<QComboBox>("cbFormat");
  // The built-in conversions come first; the mappings follow them.
  const int vstavane = static_cast<int>(kKonverzie.size());
  auto akcia = [&](const char* meno) { return p.w<QAction>(meno); };
  QStringList texty;
  for (const QAction* a : p.w<QPushButton>("btnMapovania")->menu()->actions())
    if (!a->isSeparator()) texty << a->text();
  QCOMPARE(texty,
           (QStringList{QStringLiteral("&Nové mapovanie…"), QStringLiteral("&Upraviť mapovanie…"),
                        QStringLiteral("&Importovať mapovanie…"),
                        QStringLiteral("&Exportovať mapovanie…"),
                        QStringLiteral("&Odstrániť mapovanie")}));
  QCOMPARE(cb->count(), vstavane);
  for (const char* meno :
       {"actUpravitMapovanie", "actExportovatMapovanie", "actOdstranitMapovanie"})
    QVERIFY2(!akcia(meno)->isEnabled(), meno);  // a built-in conversion is chosen

  p.otvorenySubor = Q(p / "zlé.json");
  akcia("actImportovatMapovanie")->trigger();
  QCOMPARE(p.chyby.size(), std::size_t{1});
  QCOMPARE(p.chyby.back().second,
           QStringLiteral("Mapovanie zo súboru %1 sa nepodarilo importovať: chýba kľúč "
                          "„extension“.")
               .arg(Q(p / "zlé.json")));
  QCOMPARE(cb->count(), vstavane);

  // Imported, it is stored; the profile keeps its conversion unless it is
  // asked to take the mapping (No is the default).
  p.otvorenySubor = Q(p / "brána.json");
  p.odpoved = false;
  akcia("actImportovatMapovanie")->trigger();
  QCOMPARE(p.chyby.size(), std::size_t{1});
  QCOMPARE(cb->count(), vstavane + 1);
  QCOMPARE(p.otazky.back(), QStringLiteral("Mapovanie „Brána X“ sa importovalo. Má ho profil "
                                           "„Hlavný“ odteraz používať na konverziu výpisov?"));
  QCOMPARE(cb->currentIndex(), 0);
  QCOMPARE(p.Ulozene().Format, "tatra_txt");
  // Chosen in the list: the item carries the mapping's key.
  cb->setCurrentIndex(vstavane);
  emit cb->activated(vstavane);
  QCOMPARE(cb->currentIndex(), vstavane);
  QCOMPARE(cb->currentText(), QStringLiteral("Brána X"));
  QCOMPARE(p.w<QLabel>("lblKodBanky")->text(), QStringLiteral("8360"));
  const std::string kluc = p.Ulozene().Format;
  QVERIFY2(IdMapovaniaKluca(kluc).has_value(), kluc.c_str());
  QCOMPARE(cb->currentData().toString().toStdString(), kluc);
  QVERIFY(akcia("actExportovatMapovanie")->isEnabled());
  // The name is taken now: replaced only when asked to, No by default.
  const std::size_t chyb = p.chyby.size();
  akcia("actImportovatMapovanie")->trigger();
  QCOMPARE(p.otazky.back(),
           QStringLiteral("Mapovanie s názvom „Brána X“ už existuje. Nahradiť ho importovaným?"));
  QCOMPARE(p.chyby.size(), chyb);
  QCOMPARE(cb->count(), vstavane + 1);
  // Yes replaces its text; the profile goes on converting by it.
  std::string nova = json;
  nova.replace(nova.find("\"8360\""), 6, "\"8361\"");
  test::ZapisSubor(p / "brána.json", nova);
  p.odpoved = true;
  akcia("actImportovatMapovanie")->trigger();
  p.odpoved = false;
  QCOMPARE(cb->count(), vstavane + 1);
  QCOMPARE(p.Ulozene().Format, kluc);
  QCOMPARE(p.w<QLabel>("lblKodBanky")->text(), QStringLiteral("8361"));
  test::ZapisSubor(p / "brána.json", json);
  p.odpoved = true;
  akcia("actImportovatMapovanie")->trigger();
  p.odpoved = false;

  // The run tab names the mapping, and the run converts by it.
  test::ZapisSubor(p / "vstup" / "p.txt", "01.02.2024;-5,00;Poplatok\n");
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Formát: mapovanie Brána X")));
  QVERIFY(p.Zaznam().contains(QStringLiteral("Číslo účtu: 2612345678/8360")));
  QTest::mouseClick(p.w<QPushButton>("btnStart"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY2(p.Zaznam().contains(QStringLiteral("Vygenerovaný výpis č. 12: p.txt (20240201).clr")),
           qPrintable(p.Zaznam().join(QLatin1Char('\n'))));
  QVERIFY(fs::exists(p / "vystup" / "p.txt (20240201).clr"));

  // Exported as it was imported, over the file chosen.
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  test::ZapisSubor(p / "export.json", "starý obsah");
  p.ulozenySubor = Q(p / "export.json");
  akcia("actExportovatMapovanie")->trigger();
  QCOMPARE(p.navrhy, QStringList{QStringLiteral("Brána X.json")});
  QCOMPARE(test::CitajSubor(p / "export.json"), json);
  for (const std::string& nazov : test::Subory(p.tmp.cesta()))
    QVERIFY2(!JeDocasnyNazov(nazov), nazov.c_str());  // no temporary file left

  // The editor opens on the stored text; its answer replaces it, and a new
  // mapping from it is stored and chosen. A cancelled editor changes nothing.
  p.upraveneMapovanie = std::nullopt;
  akcia("actUpravitMapovanie")->trigger();
  QCOMPARE(p.upravovane, std::vector<std::string>{json});
  QCOMPARE(cb->currentText(), QStringLiteral("Brána X"));
  std::string upraveny = json;
  upraveny.replace(upraveny.find("Brána X"), std::string_view("Brána X").size(), "Brána Y");
  p.upraveneMapovanie = upraveny;
  akcia("actUpravitMapovanie")->trigger();
  QCOMPARE(cb->count(), vstavane + 1);
  QCOMPARE(cb->currentText(), QStringLiteral("Brána Y"));
  p.upraveneMapovanie = json;
  akcia("actNoveMapovanie")->trigger();
  QCOMPARE(p.upravovane.back(), std::string());
  QCOMPARE(cb->count(), vstavane + 2);
  QCOMPARE(cb->currentText(), QStringLiteral("Brána X"));
  QVERIFY(IdMapovaniaKluca(p.Ulozene().Format).has_value());
  QVERIFY(p.Ulozene().Format != kluc);   // a mapping of its own
  akcia("actNoveMapovanie")->trigger();  // the name is taken now
  QVERIFY(p.chyby.back().second.startsWith(QStringLiteral("Mapovanie sa nepodarilo uložiť: ")));
  QCOMPARE(cb->count(), vstavane + 2);
  // The new one removed (Yes), and the first one edited back to its text:
  // the checks below break and remove it.
  p.odpoved = true;
  akcia("actOdstranitMapovanie")->trigger();
  QCOMPARE(cb->count(), vstavane + 1);
  cb->setCurrentIndex(cb->findText(QStringLiteral("Brána Y")));
  emit cb->activated(cb->currentIndex());
  akcia("actUpravitMapovanie")->trigger();
  QCOMPARE(cb->currentText(), QStringLiteral("Brána X"));
  p.otazky.clear();

  // A stored text that no longer reads: the reason, and no start.
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QVERIFY(db.Vykonaj("UPDATE Mapovania SET Json = '{\"name\": \"Brána X\"}';").ok());
  }
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QVERIFY(p.Zaznam().contains(
      QStringLiteral("Mapovanie „Brána X“ nie je platné (chýba kľúč „extension“).")));
  QVERIFY(!p.w<QPushButton>("btnStart")->isEnabled());

  // Removal asks; No keeps it, Yes leaves the profile without a conversion.
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  p.odpoved = false;
  akcia("actOdstranitMapovanie")->trigger();
  QCOMPARE(p.otazky.size(), 1);
  QCOMPARE(p.otazky.back(), QStringLiteral("Odstrániť mapovanie „Brána X“? Profil „Hlavný“ potom "
                                           "nebude mať zvolenú konverziu."));
  QCOMPARE(cb->count(), vstavane + 1);
  p.odpoved = true;
  akcia("actOdstranitMapovanie")->trigger();
  QCOMPARE(cb->count(), vstavane);
  QCOMPARE(cb->currentIndex(), -1);
  QCOMPARE(p.Ulozene().Format, "");
  QVERIFY(!akcia("actOdstranitMapovanie")->isEnabled());
}

// --- The window on layouts -------------------------------------------------

namespace {

// The name of a widget, or of the nearest ancestor that has one of the
// window's own (a spin box's editor, a tab widget's tab row).
QString MenoOvladaca(const QWidget* w) {
  while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_"))))
    w = w->parentWidget();
  return w ? w->objectName() : QString();
}

// The Alt letter of a control's text, in lower case; empty when it has none.
QString Mnemotechnika(const QString& text) {
  const qsizetype i = text.indexOf(QLatin1Char('&'));
  return i >= 0 && i + 1 < text.size() ? text.mid(i + 1, 1).toLower() : QString();
}

}  // namespace

// Resizable from today's size on, which holds every control whole; the log
// grows with the window. At the smallest size and at a large one every
// button's and label's text fits on every tab.
void TestOkno::rozlozenieOkna() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  {
    Databaza db(HesloDatabazy());
    QVERIFY(db.Pripoj(p.userDat()));
    QVERIFY(ZrusPotvrdenieCisel(db));  // "Potvrdiť číslo" shows too
  }
  p.Spusti();
  TfrmHlavny& okno = *p.okno;
  QCOMPARE(okno.minimumSize(), QSize(444, 362));
  QVERIFY(okno.maximumSize().width() >= 1280 && okno.maximumSize().height() >= 800);
  QVERIFY2(okno.minimumSizeHint().width() <= 444 && okno.minimumSizeHint().height() <= 362,
           qPrintable(QStringLiteral("%1x%2")
                          .arg(okno.minimumSizeHint().width())
                          .arg(okno.minimumSizeHint().height())));
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto* zaznam = p.w<QPlainTextEdit>("mmStart");
  std::vector<QSize> velkostiZaznamu;
  for (const QSize velkost : {QSize(444, 362), QSize(1280, 800)}) {
    okno.resize(velkost);
    QTRY_COMPARE(okno.size(), velkost);
    for (int i = 0; i < stranky->count(); ++i) {
      stranky->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QString text = qobject_cast<QAbstractButton*>(w)
                                 ? qobject_cast<QAbstractButton*>(w)->text()
                             : qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                        : QString();
        if (text.isEmpty()) continue;
        QVERIFY2(w->width() >= w->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 at %2x%3: %4 < %5")
                                .arg(w->objectName())
                                .arg(velkost.width())
                                .arg(velkost.height())
                                .arg(w->width())
                                .arg(w->sizeHint().width())));
      }
    }
    velkostiZaznamu.push_back(zaznam->size());
  }
  QVERIFY(velkostiZaznamu[1].width() > velkostiZaznamu[0].width() + 700);
  QVERIFY(velkostiZaznamu[1].height() > velkostiZaznamu[0].height() + 300);
}

// The size and place of the window are kept from one start to the next,
// and a place off every screen comes back onto the screen.
void TestOkno::geometriaOkna() {
  Program p;
  p.Spusti();
  const QRect plocha = p.okno->screen()->availableGeometry();
  p.okno->resize(700, 500);
  p.okno->move(plocha.topLeft() + QPoint(30, 40));
  QTRY_COMPARE(p.okno->size(), QSize(700, 500));
  const QRect pred = p.okno->geometry();
  QVERIFY(p.okno->close());
  p.Zavri();
  QVERIFY(fs::is_regular_file(p / "dáta" / "okno.ini"));

  p.Spusti();
  QCOMPARE(p.okno->geometry(), pred);
  p.okno->move(plocha.right() + 3000, plocha.bottom() + 3000);
  QVERIFY(p.okno->close());
  p.Zavri();
  p.Spusti();
  QCOMPARE(p.okno->size(), pred.size());
  QVERIFY2(plocha.contains(p.okno->geometry()),
           qPrintable(QStringLiteral("%1,%2").arg(p.okno->x()).arg(p.okno->y())));
}

// The keyboard reaches the controls in the order they show, Enter presses
// the focused button, and the buttons of what shows have each an Alt letter
// of its own.
void TestOkno::klavesnica() {
  Program p;
  fs::create_directories(p / "vstup");
  fs::create_directories(p / "vystup");
  p.PredNastav(VsetkoVPoriadku(p));
  p.Konzola([&](Databaza& db) { QVERIFY(PridajProfil(db, "Druhý", Nastavenia{}).ok()); });
  p.Spusti();
  QApplication::setActiveWindow(p.okno.get());
  QVERIFY(QTest::qWaitForWindowActive(p.okno.get()));
  auto* stranky = p.w<QTabWidget>("PageControl");
  auto poradie = [&](QWidget* prvy, int pocet) {
    prvy->setFocus();
    QStringList mena;
    for (int i = 0; i < pocet; ++i) {
      mena << MenoOvladaca(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return mena;
  };
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  QCOMPARE(poradie(p.w<QWidget>("cbProfil"), 12),
           (QStringList{"cbProfil", "btnNovyProfil", "btnPremenovatProfil", "btnOdstranitProfil",
                        "PageControl", "mmStart", "btnOtvorit", "btnSkuska", "btnStart",
                        "btnSpustitVsetky", "chbZnova", "cbProfil"}));
  stranky->setCurrentWidget(p.w<QWidget>("tsNastavenie"));
  QCOMPARE(poradie(p.edit("edtPriecinokVstup"), 11),
           (QStringList{"edtPriecinokVstup", "btnPriecinokVstup", "edtPriecinokVystup",
                        "btnPriecinokVystup", "cbFormat", "btnMapovania", "edtCisloUctu",
                        "edtCisloVypisu", "cbPeriodicita", "edtMena", "cbProfil"}));

  // Every button and check box has its Alt letter, and none of what shows
  // at once shares it (nor takes Alt+S, which the tests of the number use).
  for (int i = 0; i < stranky->count(); ++i) {
    stranky->setCurrentIndex(i);
    QCoreApplication::processEvents();
    QStringList pismena;
    for (QAbstractButton* b : p.okno->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || b->text().isEmpty()) continue;
      const QString pismeno = Mnemotechnika(b->text());
      QVERIFY2(!pismeno.isEmpty(), qPrintable(b->text()));
      QVERIFY2(!pismena.contains(pismeno), qPrintable(b->text()));
      pismena << pismeno;
    }
    QVERIFY(!pismena.contains(QStringLiteral("s")));
  }

  // Alt+N asks for a new profile's name, from any tab.
  QTest::keyClick(p.okno.get(), Qt::Key_N, Qt::AltModifier);
  QTRY_COMPARE(p.vyzvy, QStringList{QStringLiteral("Názov nového profilu:")});
  // Enter on a focused button presses it: "Premenovať" asks for the name,
  // Skúška runs the trial.
  auto* premenovat = p.w<QPushButton>("btnPremenovatProfil");
  premenovat->setFocus();
  QTest::keyClick(premenovat, Qt::Key_Return);
  QCOMPARE(p.vyzvy.last(), QStringLiteral("Nový názov profilu:"));
  stranky->setCurrentWidget(p.w<QWidget>("tsSpustenie"));
  auto* skuska = p.w<QPushButton>("btnSkuska");
  skuska->setFocus();
  QTest::keyClick(skuska, Qt::Key_Enter);
  QVERIFY(p.okno->BehPrebieha());
  QTRY_VERIFY_WITH_TIMEOUT(!p.okno->BehPrebieha(), 20000);
  QVERIFY(p.Zaznam().filter(QStringLiteral("Skúšobný beh")).size() >= 1);
}

// A long profile name is shortened with "…" in the selector, which keeps
// the window at its smallest size, and shown whole in its tooltip.
void TestOkno::dlhyNazovProfilu() {
  Program p;
  const QString dlhy =
      QStringLiteral("Klient s veľmi dlhým názvom, účet pre platby od odberateľov z celého sveta");
  p.PredNastav(VsetkoVPoriadku(p));
  p.Konzola([&](Databaza& db) {
    QVERIFY(PremenujProfil(db, *VybranyProfil(db), dlhy.toStdString()).ok());
  });
  p.Spusti();
  p.okno->resize(444, 362);
  QTRY_COMPARE(p.okno->width(), 444);
  auto* cb = p.w<SkracujuciComboBox>("cbProfil");
  QCOMPARE(cb->currentText(), dlhy);
  QVERIFY2(cb->ZobrazenyText().endsWith(QChar(0x2026)), qPrintable(cb->ZobrazenyText()));
  QVERIFY(cb->ZobrazenyText().size() < dlhy.size());
  QVERIFY(cb->toolTip().startsWith(dlhy + QLatin1Char('\n')));
  QVERIFY(p.okno->minimumSizeHint().width() <= 444);
}

}  // namespace mirvano

QTEST_MAIN(mirvano::TestOkno)
#include "test_okno.moc"
