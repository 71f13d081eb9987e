#include "app/dialog_mapovania.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "app/kodovanie.h"
#include "common/subory.h"
#include "common/text.h"
#include "ui_dialog_mapovania.h"

namespace mirvano {

namespace {

// Sample rows that the table shows.
constexpr std::size_t kRiadkovVzorky = 20;
// The widest and the narrowest a column of the table starts.
constexpr int kSirkaStlpca = 220;
constexpr int kNajuzsiStlpec = 96;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) { return text.toStdString(); }

// Texts split at `oddelovac`, each trimmed, the empty ones left out.
std::vector<std::string> Rozdel(const QString& text, QChar oddelovac) {
  std::vector<std::string> casti;
  for (const QString& cast : text.split(oddelovac)) {
    const QString t = cast.trimmed();
    if (!t.isEmpty()) casti.push_back(S(t));
  }
  return casti;
}

QString Spoj(const std::vector<std::string>& casti, const QString& oddelovac) {
  QStringList zoznam;
  for (const std::string& c : casti) zoznam << Q(c);
  return zoznam.join(oddelovac);
}

const QString kTab = QStringLiteral("Tab");

struct Tisicky {
  const char* Nazov;
  const char* Znak;
};
constexpr Tisicky kTisicky[] = {
    {"žiadne", ""}, {"medzera", " "}, {".", "."}, {",", ","}, {"'", "'"}};
}  // namespace

DialogMapovania::DialogMapovania(const std::string& json, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::dialogMapovania>()) {
  ui_->setupUi(this);
  ui_->bbTlacidla->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  ui_->bbTlacidla->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušiť"));
  ui_->mmVypis->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ui_->splNahlad->setStretchFactor(0, 3);
  ui_->splNahlad->setStretchFactor(1, 2);
  ui_->splNahlad->setStretchFactor(2, 2);
  ui_->twVzorka->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  ui_->twVzorka->horizontalHeader()->setToolTip(
      QStringLiteral("Pravým tlačidlom pridáte stĺpcu ďalšiu rolu (napríklad text aj VS)"));

  povodne_.Nazov.clear();
  povodne_.Pripona = ".csv";
  povodne_.FormatyDatumu = {"dd.mm.yyyy"};
  povodne_.PevnaMena = "EUR";
  if (!json.empty()) {
    if (Vysledok<Mapovanie> m = NacitajMapovanie(json))
      povodne_ = std::move(*m);
    else
      chybaNacitania_ = m.dovod();
  }
  NaplnOvladace(povodne_);
  stlpce_ = RozlozStlpce(povodne_, {}, 0);
  Otazka = [](QWidget* vlastnik, const QString& otazka) {
    return QMessageBox::question(vlastnik, QStringLiteral("Mapovanie"), otazka,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };

  connect(ui_->bbTlacidla, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->bbTlacidla, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ui_->btnVzorka, &QPushButton::clicked, this, &DialogMapovania::btnVzorkaClick);
  connect(ui_->twVzorka->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& bod) {
            const int stlpec = ui_->twVzorka->horizontalHeader()->logicalIndexAt(bod);
            if (stlpec < 0) return;
            QMenu menu(this);
            connect(menu.addAction(QStringLiteral("Pridať stĺpcu ďalšiu rolu")),
                    &QAction::triggered, this, [this, stlpec] { PridajRolu(stlpec); });
            menu.exec(ui_->twVzorka->horizontalHeader()->mapToGlobal(bod));
          });

  // The reading formats change the table; the rest only the preview.
  const auto vzorka = [this] {
    if (!plnenie_) ObnovVzorku();
  };
  const auto nahlad = [this] {
    if (!plnenie_) ObnovNahlad();
  };
  connect(ui_->cbKodovanie, &QComboBox::currentIndexChanged, this, vzorka);
  connect(ui_->cbOddelovac, &QComboBox::currentTextChanged, this, vzorka);
  connect(ui_->edtUvodzovka, &QLineEdit::textChanged, this, vzorka);
  connect(ui_->sbPreskoc, &QSpinBox::valueChanged, this, vzorka);
  connect(ui_->chkHlavicka, &QCheckBox::toggled, this, vzorka);
  for (QLineEdit* e : {ui_->edtNazov, ui_->edtPripona, ui_->edtFormatDatumu, ui_->edtKodBanky,
                       ui_->edtMena, ui_->edtUcet, ui_->edtSlovaDebet, ui_->edtSlovaKredit})
    connect(e, &QLineEdit::textChanged, this, nahlad);
  for (QComboBox* c : {ui_->cbDesatinna, ui_->cbTisicky, ui_->cbVystup})
    connect(c, &QComboBox::currentIndexChanged, this, nahlad);

  ObnovVzorku();
  // The sample it was last edited on, where it still is.
  if (!povodne_.Vzorka.empty() && !OtvorVzorku(povodne_.Vzorka))
    ui_->lblVzorka->setText(
        QStringLiteral("Vzorka %1, na ktorej sa mapovanie upravovalo, sa nedá otvoriť: otvorte "
                       "vzorku tlačidlom Otvoriť vzorku…")
            .arg(Q(povodne_.Vzorka)));
  povodnyPodpis_ = Podpis();

  // The whole dialog, its buttons among it, on a small screen too.
  if (const QScreen* obrazovka = screen()) {
    const QRect plocha = obrazovka->availableGeometry();
    resize(std::min(width(), plocha.width() - 16), std::min(height(), plocha.height() - 48));
  }
}

DialogMapovania::~DialogMapovania() = default;

std::string DialogMapovania::Podpis() const {
  const Vysledok<Mapovanie> zaklad = Zaklad();
  std::string podpis = zaklad ? ZapisMapovanie(*zaklad) : zaklad.dovod();
  for (const StlpecEditora& s : stlpce_)
    podpis += "\n" + std::to_string(s.Index) + ":" + std::to_string(static_cast<int>(s.Rola)) +
              ":" + s.Vzor;
  return podpis + "\n" + S(ui_->edtSlovaDebet->text()) + "|" + S(ui_->edtSlovaKredit->text());
}

void DialogMapovania::accept() {
  if (mapovanie_ && chybneRiadky_ > 0 &&
      !Otazka(this, QStringLiteral("Mapovanie nevie prečítať %1 z riadkov vzorky (CHYBA). Uložiť "
                                   "ho aj tak?")
                        .arg(chybneRiadky_)))
    return;
  QDialog::accept();
}

void DialogMapovania::reject() {
  if (Podpis() != povodnyPodpis_ &&
      !Otazka(this, QStringLiteral("Mapovanie sa zmenilo. Zahodiť zmeny?")))
    return;
  QDialog::reject();
}

std::string DialogMapovania::Json() const {
  return mapovanie_ ? ZapisMapovanie(*mapovanie_) : std::string();
}

void DialogMapovania::NaplnOvladace(const Mapovanie& m) {
  plnenie_ = true;
  ui_->edtNazov->setText(Q(m.Nazov));
  ui_->edtPripona->setText(Q(m.Pripona));
  ui_->cbKodovanie->setCurrentIndex(m.Kodovanie == KodovanieMapovania::Windows1250 ? 1 : 0);
  ui_->cbOddelovac->setCurrentText(m.Oddelovac == '\t' ? kTab : QString(QLatin1Char(m.Oddelovac)));
  ui_->edtUvodzovka->setText(m.Uvodzovka == '\0' ? QString() : QString(QLatin1Char(m.Uvodzovka)));
  ui_->sbPreskoc->setValue(static_cast<int>(m.PreskocRiadky));
  ui_->chkHlavicka->setChecked(m.Hlavicka);
  ui_->cbDesatinna->setCurrentIndex(m.DesatinnaCiarka == '.' ? 1 : 0);
  ui_->cbTisicky->clear();
  for (const Tisicky& t : kTisicky) ui_->cbTisicky->addItem(Q(t.Nazov), Q(t.Znak));
  int tisicky = ui_->cbTisicky->findData(Q(m.Tisicky));
  if (tisicky < 0) {
    ui_->cbTisicky->addItem(Q(m.Tisicky), Q(m.Tisicky));
    tisicky = ui_->cbTisicky->count() - 1;
  }
  ui_->cbTisicky->setCurrentIndex(tisicky);
  ui_->edtFormatDatumu->setText(Spoj(m.FormatyDatumu, QStringLiteral(" | ")));
  ui_->cbVystup->setCurrentIndex(m.Vystup == VystupMapovania::Clr ? 1 : 0);
  ui_->edtKodBanky->setText(Q(m.KodBanky));
  ui_->edtMena->setText(Q(m.Mena ? std::string("EUR") : m.PevnaMena));
  if (m.Smer) {
    ui_->edtSlovaDebet->setText(Spoj(m.Smer->Debet, QStringLiteral(", ")));
    ui_->edtSlovaKredit->setText(Spoj(m.Smer->Kredit, QStringLiteral(", ")));
  }
  plnenie_ = false;
}

Vysledok<Mapovanie> DialogMapovania::Zaklad() const {
  Mapovanie m = povodne_;
  m.Nazov = S(ui_->edtNazov->text());
  m.Pripona = S(ui_->edtPripona->text().trimmed());
  m.Kodovanie = ui_->cbKodovanie->currentIndex() == 1 ? KodovanieMapovania::Windows1250
                                                      : KodovanieMapovania::Utf8;
  const QString oddelovac = ui_->cbOddelovac->currentText();
  if (oddelovac == kTab)
    m.Oddelovac = '\t';
  else if (oddelovac.size() == 1 && oddelovac[0].unicode() > 32 && oddelovac[0].unicode() < 127)
    m.Oddelovac = static_cast<char>(oddelovac[0].unicode());
  else
    return Chyba{"oddeľovač stĺpcov musí byť jeden znak ASCII (alebo Tab)"};
  const QString uvodzovka = ui_->edtUvodzovka->text();
  if (uvodzovka.isEmpty())
    m.Uvodzovka = '\0';
  else if (uvodzovka[0].unicode() > 32 && uvodzovka[0].unicode() < 127)
    m.Uvodzovka = static_cast<char>(uvodzovka[0].unicode());
  else
    return Chyba{"úvodzovka musí byť jeden znak ASCII, alebo nič"};
  m.PreskocRiadky = static_cast<std::size_t>(ui_->sbPreskoc->value());
  m.Hlavicka = ui_->chkHlavicka->isChecked();
  m.DesatinnaCiarka = ui_->cbDesatinna->currentIndex() == 1 ? '.' : ',';
  m.Tisicky = S(ui_->cbTisicky->currentData().toString());
  m.FormatyDatumu = Rozdel(ui_->edtFormatDatumu->text(), QLatin1Char('|'));
  if (m.FormatyDatumu.empty()) return Chyba{"chýba formát dátumu"};
  m.Vystup = ui_->cbVystup->currentIndex() == 1 ? VystupMapovania::Clr : VystupMapovania::Abo;
  m.KodBanky = S(ui_->edtKodBanky->text().trimmed());
  // ABO has no bank code of its own: one that is kept must be valid, a bad one goes.
  if (m.Vystup == VystupMapovania::Abo && (m.KodBanky.size() != 4 || !LenCislice(m.KodBanky)))
    m.KodBanky.clear();
  m.PevnaMena = S(ui_->edtMena->text().trimmed());
  if (!cestaVzorky_.empty()) m.Vzorka = cestaVzorky_;
  return m;
}

Vysledok<void> DialogMapovania::OtvorVzorku(const std::string& cesta) {
  std::string obsah;
  if (Vysledok<void> v = NacitajSubor(CestaZUtf8(cesta), obsah, kNajvacsiExport); !v) {
    ui_->lblVzorka->setText(
        QStringLiteral("Vzorku %1 sa nepodarilo otvoriť: %2").arg(Q(cesta), Q(v.dovod())));
    return v;
  }
  vzorka_ = std::move(obsah);
  cestaVzorky_ = cesta;
  ui_->lblVzorka->setText(QStringLiteral("Vzorka: %1").arg(Q(cesta)));
  ui_->lblVzorka->setToolTip(Q(cesta));
  ObnovVzorku();
  NavrhniRolyVzorky();
  return {};
}

void DialogMapovania::NavrhniRolyVzorky() {
  // Only a mapping that has no role yet: roles given are the bookkeeper's.
  if (std::any_of(stlpce_.begin(), stlpce_.end(),
                  [](const StlpecEditora& s) { return s.Rola != RolaStlpca::Ziadna; }))
    return;
  const std::vector<RolaStlpca> navrh = NavrhniRoly(rozborVzorky_.Hlavicka);
  navrhy_.clear();
  for (std::size_t i = 0; i < stlpce_.size(); ++i) {
    StlpecEditora& s = stlpce_[i];
    if (s.MimoVzorky || s.Index == 0 || s.Index > navrh.size()) continue;
    if (navrh[s.Index - 1] == RolaStlpca::Ziadna) continue;
    s.Rola = navrh[s.Index - 1];
    navrhy_.insert(i);
  }
  if (navrhy_.empty()) return;
  PostavTabulku();
  ObnovNahlad();
}

void DialogMapovania::btnVzorkaClick() {
  const QString cesta =
      QFileDialog::getOpenFileName(this, QStringLiteral("Otvoriť vzorku exportu"), QString(),
                                   QStringLiteral("Všetky súbory (*)"));
  if (!cesta.isEmpty()) (void)OtvorVzorku(S(cesta));
}

void DialogMapovania::ObnovVzorku() {
  const Vysledok<Mapovanie> zaklad = Zaklad();
  // Formats that cannot be read leave the table as it was; the preview says why.
  if (zaklad) {
    rozborVzorky_ = vzorka_ ? RozdelVzorku(*zaklad, *vzorka_) : RozborMapovania{};
    std::size_t pocet = 0;
    for (const RiadokMapovania& r : rozborVzorky_.Riadky) pocet = std::max(pocet, r.Polia.size());
    stlpce_ = RozlozStlpce(stlpce_, rozborVzorky_.Hlavicka, pocet);
    PostavTabulku();
  }
  ObnovNahlad();
}

void DialogMapovania::PostavTabulku() {
  const RozborMapovania& rozbor = rozborVzorky_;
  QTableWidget& t = *ui_->twVzorka;
  t.clear();
  const std::size_t riadkov = std::min(rozbor.Riadky.size(), kRiadkovVzorky);
  t.setColumnCount(static_cast<int>(stlpce_.size()));
  t.setRowCount(static_cast<int>(riadkov) + 2);
  QStringList riadky{QStringLiteral("Rola"), QStringLiteral("Vzor")};
  for (std::size_t r = 0; r < riadkov; ++r) riadky << QString::number(rozbor.Riadky[r].Riadok);
  t.setVerticalHeaderLabels(riadky);
  for (std::size_t i = 0; i < stlpce_.size(); ++i) {
    const StlpecEditora& s = stlpce_[i];
    const int c = static_cast<int>(i);
    QString nadpis = s.Nazov.empty() ? QString::number(s.Index) : Q(s.Nazov);
    if (s.MimoVzorky) nadpis += QStringLiteral(" (nie je vo vzorke)");
    t.setHorizontalHeaderItem(c, new QTableWidgetItem(nadpis));

    auto* rola = new QComboBox(&t);
    rola->setObjectName(QStringLiteral("cbRola%1").arg(c));
    rola->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const RolaStlpca r : VsetkyRoly()) rola->addItem(Q(NazovRoly(r)), static_cast<int>(r));
    rola->setCurrentIndex(rola->findData(static_cast<int>(s.Rola)));
    if (navrhy_.count(i)) {
      QFont kurziva = rola->font();
      kurziva.setItalic(true);
      rola->setFont(kurziva);
      rola->setToolTip(QStringLiteral("Návrh podľa názvu stĺpca v hlavičke; skontrolujte ho"));
    }
    t.setCellWidget(0, c, rola);
    auto* vzor = new QLineEdit(Q(s.Vzor), &t);
    vzor->setObjectName(QStringLiteral("edtVzor%1").arg(c));
    vzor->setPlaceholderText(QStringLiteral("vzor"));
    vzor->setToolTip(
        QStringLiteral("Regulárny výraz, ktorý z bunky vyberie hodnotu: jeho prvú skupinu v "
                       "zátvorkách, inak celú zhodu"));
    vzor->setEnabled(s.Rola != RolaStlpca::Ziadna);
    t.setCellWidget(1, c, vzor);
    connect(rola, &QComboBox::currentIndexChanged, this, [this, rola, vzor, i] {
      stlpce_[i].Rola = static_cast<RolaStlpca>(rola->currentData().toInt());
      // Chosen: no longer a proposal.
      if (navrhy_.erase(i)) {
        QFont pismo = rola->font();
        pismo.setItalic(false);
        rola->setFont(pismo);
        rola->setToolTip(QString());
      }
      vzor->setEnabled(stlpce_[i].Rola != RolaStlpca::Ziadna);
      ObnovNahlad();
    });
    connect(vzor, &QLineEdit::textChanged, this, [this, i](const QString& text) {
      stlpce_[i].Vzor = S(text);
      ObnovNahlad();
    });

    for (std::size_t r = 0; r < riadkov; ++r) {
      const std::vector<std::string>& polia = rozbor.Riadky[r].Polia;
      if (s.MimoVzorky || s.Index == 0 || s.Index > polia.size()) continue;
      t.setItem(static_cast<int>(r) + 2, c, new QTableWidgetItem(Q(polia[s.Index - 1])));
    }
  }
  // As wide as the header and the data, within bounds; the role choosers
  // and pattern editors take that width.
  const QFontMetrics pismo(t.font());
  for (int c = 0; c < t.columnCount(); ++c) {
    int sirka = pismo.horizontalAdvance(t.horizontalHeaderItem(c)->text()) + 24;
    for (int r = 2; r < t.rowCount(); ++r)
      if (const QTableWidgetItem* bunka = t.item(r, c))
        sirka = std::max(sirka, pismo.horizontalAdvance(bunka->text()) + 16);
    t.setColumnWidth(c, std::clamp(sirka, kNajuzsiStlpec, kSirkaStlpca));
  }
}

void DialogMapovania::PridajRolu(int stlpec) {
  StlpecEditora dalsi = stlpce_[static_cast<std::size_t>(stlpec)];
  dalsi.Rola = RolaStlpca::Ziadna;
  dalsi.Vzor.clear();
  dalsi.PoradieTextu = 0;
  stlpce_.insert(stlpce_.begin() + stlpec + 1, dalsi);
  // Proposals after the new column move one place on.
  std::set<std::size_t> posunute;
  for (const std::size_t n : navrhy_)
    posunute.insert(n > static_cast<std::size_t>(stlpec) ? n + 1 : n);
  navrhy_ = std::move(posunute);
  PostavTabulku();
  ObnovNahlad();
}

QString DialogMapovania::PoznamkaNavrhov() const {
  if (navrhy_.empty()) return QString();
  return QStringLiteral("\nRoly v kurzíve sú návrhy podľa názvov stĺpcov; skontrolujte ich.");
}

void DialogMapovania::ObnovNahlad() {
  const bool smer = std::any_of(stlpce_.begin(), stlpce_.end(),
                                [](const StlpecEditora& s) { return s.Rola == RolaStlpca::Smer; });
  const bool mena = std::any_of(stlpce_.begin(), stlpce_.end(),
                                [](const StlpecEditora& s) { return s.Rola == RolaStlpca::Mena; });
  ui_->edtSlovaDebet->setEnabled(smer);
  ui_->edtSlovaKredit->setEnabled(smer);
  ui_->edtMena->setEnabled(!mena);
  ui_->edtKodBanky->setEnabled(ui_->cbVystup->currentIndex() == 1);

  ui_->lwPolozky->clear();
  ui_->mmVypis->clear();
  Vysledok<Mapovanie> m = Zaklad();
  if (m)
    m = MapovanieZRol(*m, stlpce_, Rozdel(ui_->edtSlovaDebet->text(), QLatin1Char(',')),
                      Rozdel(ui_->edtSlovaKredit->text(), QLatin1Char(',')));
  const QString uvod = chybaNacitania_.empty()
                           ? QString()
                           : QStringLiteral(
                                 "Otvorený text nie je mapovanie (%1), začína sa "
                                 "nové.\n")
                                 .arg(Q(chybaNacitania_));
  ui_->bbTlacidla->button(QDialogButtonBox::Ok)->setEnabled(m.ok());
  chybneRiadky_ = 0;
  if (!m) {
    mapovanie_.reset();
    ui_->lblNahlad->setText(uvod + QStringLiteral("Mapovanie nie je úplné: %1.").arg(Q(m.dovod())) +
                            PoznamkaNavrhov());
    return;
  }
  mapovanie_ = std::move(*m);
  if (!vzorka_) {
    ui_->lblNahlad->setText(uvod + QStringLiteral("Náhľad ukáže položky vzorky exportu: otvorte ju "
                                                  "tlačidlom Otvoriť vzorku…"));
    return;
  }
  const NahladMapovania n = Nahlad(*mapovanie_, *vzorka_, S(ui_->edtUcet->text().trimmed()));
  const std::vector<std::string> riadky = RiadkyNahladu(*mapovanie_, n);
  // The lines after the mapping's name: a row each (or why the file cannot
  // be read), then the count of rows.
  // Rows and rows left out in the file's order; a row's fees follow it on
  // lines of their own.
  std::size_t riadok = 1;
  auto pridaj = [&](const QBrush* farba) {
    if (riadok >= riadky.size()) return;
    auto* polozka = new QListWidgetItem(Q(riadky[riadok++]), ui_->lwPolozky);
    if (farba) polozka->setForeground(*farba);
  };
  const QBrush cervena(Qt::red), seda(Qt::gray);
  if (!n.Rozbor.Subor.JePlatny) {
    pridaj(&cervena);
    chybneRiadky_ = 1;
  } else {
    for (const RiadokMapovania* r : RiadkyVPoradi(n.Rozbor)) {
      if (!r->Vynechany.empty()) {
        pridaj(&seda);
        continue;
      }
      pridaj(r->Polozka ? nullptr : &cervena);
      if (!r->Polozka) ++chybneRiadky_;
      for (std::size_t f = 0; r->Polozka && f < r->Poplatky.size(); ++f) pridaj(nullptr);
    }
  }
  // Then the count of rows, and the own account that the export states.
  QString suhrn;
  if (n.Rozbor.Subor.JePlatny && riadok < riadky.size()) {
    suhrn = Q(riadky[riadok]);
    if (!n.Rozbor.VlastnyUcet.empty() && riadok + 1 < riadky.size())
      suhrn += QLatin1Char('\n') + Q(riadky[riadok + 1]);
  }
  ui_->lblNahlad->setText(uvod + suhrn + PoznamkaNavrhov());
  QString vypis = ZWindows1250(n.Vypis);
  vypis.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (vypis.endsWith(QLatin1Char('\n'))) vypis.chop(1);
  ui_->mmVypis->setPlainText(vypis);
}

}  // namespace mirvano
