// The mapping editor driven as a bookkeeper drives it, on a sample export in
// a temporary folder. With MIRVANO_SNIMKA_DIALOGU=FILE.png in the environment
// the test also saves a picture of the editor on the sample.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/dialog_mapovania.h"
#include "conversion/mapovanie.h"
#include "pomocnik.h"

namespace mirvano {
namespace {

const char* const kVzorka =
    "Dátum;Suma;Mena;Protiúčet;Popis;Typ\r\n"
    "01.02.2024;1 250,50;EUR;SK3112000000198742637541;Platba faktúry VS123;K\r\n"
    "02.02.2024;7,00;EUR;;Poplatok za vedenie VS9;D\r\n"
    "xx.02.2024;1,00;EUR;;Zlý dátum;K\r\n";

const char* const kMapovanie = R"j({"name": "Skúšobná brána", "extension": ".csv",
  "encoding": "utf-8", "separator": ";", "decimal": ",", "thousands": " ",
  "date_format": "dd.mm.yyyy", "output": "abo",
  "columns": {"date": "Dátum", "amount": "Suma", "currency": "Mena",
    "direction": {"column": "Typ", "debit": ["D"], "credit": ["K"]},
    "counter_account": "Protiúčet", "vs": {"column": "Popis", "pattern": "VS(\\d+)"},
    "text": "Popis"}})j";

QString Q(const std::string& text) { return QString::fromStdString(text); }

template <typename T>
T* W(const DialogMapovania& d, const char* meno) {
  T* w = d.findChild<T*>(QString::fromLatin1(meno));
  if (!w) qFatal("no widget %s", meno);
  return w;
}

QStringList Polozky(const DialogMapovania& d) {
  QStringList p;
  const QListWidget* zoznam = W<QListWidget>(d, "lwPolozky");
  for (int i = 0; i < zoznam->count(); ++i) p << zoznam->item(i)->text();
  return p;
}

QComboBox* Rola(const DialogMapovania& d, int stlpec) {
  return qobject_cast<QComboBox*>(W<QTableWidget>(d, "twVzorka")->cellWidget(0, stlpec));
}

bool OkPovolene(const DialogMapovania& d) {
  return W<QDialogButtonBox>(d, "bbTlacidla")->button(QDialogButtonBox::Ok)->isEnabled();
}

}  // namespace

class TestDialogMapovania : public QObject {
  Q_OBJECT

 private slots:
  void mapovanieNaVzorke();
  void noveMapovanie();
  void idAVlastnyUcet();
  void otazkyAVzorkaMapovania();

 private:
  test::DocasnyPriecinok tmp;
};

void TestDialogMapovania::mapovanieNaVzorke() {
  test::ZapisSubor(tmp / "vzorka.csv", kVzorka);
  DialogMapovania d(kMapovanie);
  QVERIFY(OkPovolene(d));
  QVERIFY(d.OtvorVzorku((tmp / "vzorka.csv").string()).ok());
  W<QLineEdit>(d, "edtUcet")->setText(QStringLiteral("2612345678"));

  // The sample's rows under its header; the description twice, for the
  // text and for the variable symbol taken out of it.
  const QTableWidget* t = W<QTableWidget>(d, "twVzorka");
  QCOMPARE(t->rowCount(), 2 + 3);
  QCOMPARE(t->columnCount(), 7);
  QStringList nadpisy, roly;
  for (int c = 0; c < t->columnCount(); ++c) {
    nadpisy << t->horizontalHeaderItem(c)->text();
    roly << Rola(d, c)->currentText();
  }
  QCOMPARE(nadpisy,
           (QStringList{QStringLiteral("Dátum"), QStringLiteral("Suma"), QStringLiteral("Mena"),
                        QStringLiteral("Protiúčet"), QStringLiteral("Popis"),
                        QStringLiteral("Popis"), QStringLiteral("Typ")}));
  QCOMPARE(roly,
           (QStringList{QStringLiteral("Dátum"), QStringLiteral("Suma"), QStringLiteral("Mena"),
                        QStringLiteral("Protiúčet"), QStringLiteral("VS"), QStringLiteral("Text"),
                        QStringLiteral("Smer")}));
  QCOMPARE(t->item(3, 4)->text(), QStringLiteral("Poplatok za vedenie VS9"));
  QCOMPARE(qobject_cast<QLineEdit*>(t->cellWidget(1, 4))->text(), QStringLiteral("VS(\\d+)"));

  // The items as a run reads them, the bad row with its reason, and the
  // statement lines.
  QStringList polozky = Polozky(d);
  QCOMPARE(polozky.size(), 3);
  QCOMPARE(polozky[0], QStringLiteral("riadok 2: 01.02.2024  1 250,50 EUR  protiúčet "
                                      "19-8742637541/1200  VS 123  text Platba faktúry VS123"));
  QCOMPARE(polozky[1], QStringLiteral("riadok 3: 02.02.2024  -7,00 EUR  VS 9  text Poplatok "
                                      "za vedenie "));
  QCOMPARE(polozky[2], QStringLiteral("riadok 4: CHYBA dátum (stĺpec „Dátum“): „xx.02.2024“ "
                                      "nie je dátum v tvare dd.mm.yyyy"));
  QCOMPARE(W<QLabel>(d, "lblNahlad")->text(),
           QStringLiteral("Riadkov: 3, prečítaných: 2, chybných: 1"));
  const QStringList abo = W<QPlainTextEdit>(d, "mmVypis")->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(abo.size(), 3);
  QVERIFY2(abo[0].startsWith(QStringLiteral("074")), qPrintable(abo[0]));
  QVERIFY2(abo[1].startsWith(QStringLiteral("075")), qPrintable(abo[1]));
  QVERIFY(abo[2].contains(QStringLiteral("Poplatok za vedenie")));

  if (const QByteArray snimka = qgetenv("MIRVANO_SNIMKA_DIALOGU"); !snimka.isEmpty()) {
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::qWait(200);
    QVERIFY(d.grab().save(QString::fromLocal8Bit(snimka)));
  }

  // Without the direction column the amount is read as signed.
  Rola(d, 6)->setCurrentIndex(Rola(d, 6)->findText(QStringLiteral("—")));
  polozky = Polozky(d);
  QVERIFY2(polozky[1].startsWith(QStringLiteral("riadok 3: 02.02.2024  7,00 EUR")),
           qPrintable(polozky[1]));
  QVERIFY(!W<QLineEdit>(d, "edtSlovaDebet")->isEnabled());
  const Vysledok<Mapovanie> m = NacitajMapovanie(d.Json());
  QVERIFY2(m.ok(), m.dovod().c_str());
  Vysledok<Mapovanie> ocakavane = NacitajMapovanie(kMapovanie);
  ocakavane->Smer.reset();
  ocakavane->Vzorka = (tmp / "vzorka.csv").string();
  QVERIFY2(*m == *ocakavane, d.Json().c_str());

  // Without a date there is no mapping.
  Rola(d, 0)->setCurrentIndex(0);
  QVERIFY(!OkPovolene(d));
  QVERIFY(d.Json().empty());
  QVERIFY(
      W<QLabel>(d, "lblNahlad")->text().contains(QStringLiteral("chýba stĺpec s rolou „Dátum“")));
  QVERIFY(Polozky(d).isEmpty());
}

// OK with rows that show CHYBA and Esc with changes ask first; the mapping
// keeps its sample, which editing it again opens; the dialog and its
// buttons fit the screen.
void TestDialogMapovania::otazkyAVzorkaMapovania() {
  test::ZapisSubor(tmp / "vzorka.csv", kVzorka);
  std::string json;
  {
    DialogMapovania d(kMapovanie);
    QStringList otazky;
    bool odpoved = false;
    d.Otazka = [&](QWidget*, const QString& otazka) {
      otazky << otazka;
      return odpoved;
    };
    QVERIFY(d.OtvorVzorku((tmp / "vzorka.csv").string()).ok());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QRect plocha = d.screen()->availableGeometry();
    QVERIFY2(plocha.contains(d.frameGeometry()), "the dialog is larger than the screen");
    const QPushButton* ok = W<QDialogButtonBox>(d, "bbTlacidla")->button(QDialogButtonBox::Ok);
    QVERIFY(d.rect().contains(QRect(ok->mapTo(&d, QPoint(0, 0)), ok->size())));

    // One row of the sample is CHYBA: No keeps the dialog open.
    d.accept();
    QCOMPARE(otazky.size(), 1);
    QVERIFY2(otazky[0].contains(QStringLiteral("1 z riadkov vzorky (CHYBA)")),
             qPrintable(otazky[0]));
    QVERIFY(d.isVisible());
    // Esc with a change asks too; No keeps it.
    W<QLineEdit>(d, "edtNazov")->setText(QStringLiteral("Iný názov"));
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(otazky.size(), 2);
    QCOMPARE(otazky[1], QStringLiteral("Mapovanie sa zmenilo. Zahodiť zmeny?"));
    QVERIFY(d.isVisible());
    odpoved = true;
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    json = d.Json();
  }
  const Vysledok<Mapovanie> m = NacitajMapovanie(json);
  QVERIFY2(m.ok(), m.dovod().c_str());
  QCOMPARE(Q(m->Vzorka), Q((tmp / "vzorka.csv").string()));

  // Opened again: its sample, its columns, no question on Esc without a change.
  DialogMapovania znova(json);
  bool opytal = false;
  znova.Otazka = [&](QWidget*, const QString&) { return opytal = true; };
  QCOMPARE(W<QTableWidget>(znova, "twVzorka")->rowCount(), 2 + 3);
  QVERIFY(!W<QTableWidget>(znova, "twVzorka")
               ->horizontalHeaderItem(0)
               ->text()
               .contains(QStringLiteral("nie je vo vzorke")));
  znova.reject();
  QVERIFY(!opytal);
  // A sample that is gone is said, and the dialog opens all the same.
  test::ZapisSubor(tmp / "vzorka.csv", "");
  std::filesystem::remove(tmp / "vzorka.csv");
  DialogMapovania bezVzorky(json);
  QVERIFY2(W<QLabel>(bezVzorky, "lblVzorka")->text().contains(QStringLiteral("sa nedá otvoriť")),
           qPrintable(W<QLabel>(bezVzorky, "lblVzorka")->text()));
}

void TestDialogMapovania::noveMapovanie() {
  test::ZapisSubor(tmp / "nova.csv", "Dátum;Suma;Popis\r\n03.03.2024;-5,10;Nájom VS77\r\n");
  DialogMapovania d("");
  QVERIFY(!OkPovolene(d));
  QVERIFY(!d.OtvorVzorku((tmp / "chyba.csv").string()).ok());
  QVERIFY(W<QLabel>(d, "lblVzorka")->text().startsWith(QStringLiteral("Vzorku ")));
  QVERIFY(d.OtvorVzorku((tmp / "nova.csv").string()).ok());
  QCOMPARE(W<QTableWidget>(d, "twVzorka")->columnCount(), 3);
  // Roles proposed by the header's names, in italics until chosen, and the
  // preview at once.
  QCOMPARE(Rola(d, 0)->currentText(), QStringLiteral("Dátum"));
  QCOMPARE(Rola(d, 1)->currentText(), QStringLiteral("Suma"));
  QCOMPARE(Rola(d, 2)->currentText(), QStringLiteral("Text"));
  QVERIFY(Rola(d, 1)->font().italic());
  QVERIFY(W<QLabel>(d, "lblNahlad")->text().contains(QStringLiteral("kurzíve sú návrhy")));
  // The bookkeeper takes back the amount and the text.
  Rola(d, 1)->setCurrentIndex(0);
  Rola(d, 2)->setCurrentIndex(0);
  QVERIFY(!Rola(d, 1)->font().italic());
  QVERIFY(Rola(d, 0)->font().italic());
  W<QLineEdit>(d, "edtNazov")->setText(QStringLiteral("Nová banka"));
  QVERIFY(!OkPovolene(d));
  Rola(d, 1)->setCurrentIndex(Rola(d, 1)->findText(QStringLiteral("Suma")));
  QVERIFY(OkPovolene(d));
  QCOMPARE(Polozky(d), QStringList{QStringLiteral("riadok 2: 03.03.2024  -5,10 EUR")});

  const Vysledok<Mapovanie> m = NacitajMapovanie(d.Json());
  QVERIFY2(m.ok(), m.dovod().c_str());
  QCOMPARE(Q(m->Nazov), QStringLiteral("Nová banka"));
  QCOMPARE(Q(m->Pripona), QStringLiteral(".csv"));
  QVERIFY(m->Kodovanie == KodovanieMapovania::Utf8 && m->Oddelovac == ';' && m->Uvodzovka == '"' &&
          m->Hlavicka && m->DesatinnaCiarka == ',' && m->Vystup == VystupMapovania::Abo &&
          m->PevnaMena == "EUR");
  QCOMPARE(Q(m->FormatyDatumu.at(0)), QStringLiteral("dd.mm.yyyy"));
  QCOMPARE(Q(m->Datum.Nazov), QStringLiteral("Dátum"));

  // Another separator reads the sample anew (the decimal comma now splits
  // the row in two), and the roles stay on their columns.
  QTableWidget* t = W<QTableWidget>(d, "twVzorka");
  W<QComboBox>(d, "cbOddelovac")->setCurrentText(QStringLiteral(","));
  QCOMPARE(t->columnCount(), 2);
  QCOMPARE(Rola(d, 1)->currentText(), QStringLiteral("Suma"));
  W<QComboBox>(d, "cbOddelovac")->setCurrentText(QStringLiteral(";"));
  QCOMPARE(t->columnCount(), 3);
  QCOMPARE(Rola(d, 0)->currentText(), QStringLiteral("Dátum"));

  // The header's menu gives the description a second role: the text, and
  // the variable symbol taken out of it.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) qFatal("the header's menu did not open");
    menu->actions().at(0)->trigger();
    menu->close();
  });
  emit t->horizontalHeader()->customContextMenuRequested(
      QPoint(t->columnViewportPosition(2) + 5, 5));
  QCOMPARE(t->columnCount(), 4);
  QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Popis"));
  Rola(d, 2)->setCurrentIndex(Rola(d, 2)->findText(QStringLiteral("Text")));
  Rola(d, 3)->setCurrentIndex(Rola(d, 3)->findText(QStringLiteral("VS")));
  qobject_cast<QLineEdit*>(t->cellWidget(1, 3))->setText(QStringLiteral("VS(\\d+)"));
  QCOMPARE(Polozky(d),
           QStringList{QStringLiteral("riadok 2: 03.03.2024  -5,10 EUR  VS 77  text Nájom VS77")});
  const Vysledok<Mapovanie> s = NacitajMapovanie(d.Json());
  QVERIFY2(s.ok(), s.dovod().c_str());
  QCOMPARE(Q(s->Vs->Nazov), QStringLiteral("Popis"));
  QCOMPARE(Q(s->Vs->VzorText), QStringLiteral("VS(\\d+)"));
  QCOMPARE(s->Text.size(), std::size_t{1});
}

// The id has its role; the line of the own account, which the editor does
// not show, stays in the mapping through every change.
void TestDialogMapovania::idAVlastnyUcet() {
  test::ZapisSubor(
      tmp / "ucet.csv",
      "Účet: SK78 1100 0000 0011 1111 1111\r\nDátum;Suma;ID\r\n01.02.2024;-5,00;A1\r\n");
  const char* const kSRiadkom = R"j({"name": "Banka s účtom", "extension": ".csv",
    "encoding": "utf-8", "separator": ";", "skip_lines": 1, "date_format": "dd.mm.yyyy",
    "own_account_line": {"line": 1, "pattern": "^Účet: (.+)"}, "output": "abo",
    "columns": {"date": "Dátum", "amount": "Suma", "currency": {"fixed": "EUR"}, "id": "ID"}})j";
  DialogMapovania d(kSRiadkom);
  QVERIFY(d.OtvorVzorku((tmp / "ucet.csv").string()).ok());
  QCOMPARE(Rola(d, 2)->currentText(), QStringLiteral("ID transakcie"));
  QCOMPARE(Polozky(d), QStringList{QStringLiteral("riadok 3: 01.02.2024  -5,00 EUR  ID A1")});
  QCOMPARE(W<QLabel>(d, "lblNahlad")->text(),
           QStringLiteral("Riadkov: 1, prečítaných: 1, chybných: 0\n"
                          "Vlastný účet: SK78 1100 0000 0011 1111 1111"));

  W<QLineEdit>(d, "edtNazov")->setText(QStringLiteral("Iná banka"));
  const Vysledok<Mapovanie> m = NacitajMapovanie(d.Json());
  QVERIFY2(m.ok(), m.dovod().c_str());
  QCOMPARE(Q(m->Nazov), QStringLiteral("Iná banka"));
  QVERIFY(m->RiadokVlastnehoUctu == NacitajMapovanie(kSRiadkom)->RiadokVlastnehoUctu);
  QCOMPARE(Q(m->IdTransakcie->Nazov), QStringLiteral("ID"));

  // Not from a column as well.
  Rola(d, 2)->setCurrentIndex(Rola(d, 2)->findText(QStringLiteral("Vlastný účet")));
  QVERIFY(!OkPovolene(d));
  QVERIFY(W<QLabel>(d, "lblNahlad")
              ->text()
              .contains(QStringLiteral("rolu „Vlastný účet“ nemôže mať žiadny stĺpec")));
}

}  // namespace mirvano

QTEST_MAIN(mirvano::TestDialogMapovania)
#include "test_dialog_mapovania.moc"
