/*
 * Shows the record of conversions as exports with their statements, filters it and writes it out
 * as CSV. A loader thread reads the database, turns exports into rows with their search text
 * ready, and passes them in blocks to the window's thread by queued calls. The model keeps the
 * blocks unchanged and shows them through lists of export indices, so a text filter can read the
 * same blocks on a second thread. A generation counter discards the answers of filters that were
 * overtaken. The views are touched on the window's thread alone.
 */
#include "app/karta_historie.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QRunnable>
#include <QStyle>
#include <QThread>
#include <QTreeView>
#include <algorithm>
#include <string_view>
#include <utility>

#include "common/subory.h"
#include "common/text.h"
#include "conversion/texty.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/profily.h"
#include "ui_karta_historie.h"

namespace mirvano {

namespace {

QString ZUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Letter case aside, as the filter compares: the folded text in UTF-8, so
// that a byte search finds whole characters.
std::string Zlozene(const QString& text) { return text.toCaseFolded().toStdString(); }

std::string Suma(std::int64_t stotiny, const std::string& mena) {
  return SumaSlovensky(stotiny) + " " + mena;
}

// The sums of an export's statements when they share a currency.
struct Sucty {
  // An export without statements keeps these values: zero sums, an empty currency and JednaMena
  // true.
  int Polozky = 0;
  std::int64_t Kredit = 0, Debet = 0;
  bool JednaMena = true;
  std::string Mena;
};

// Compares each statement's currency with the first one's; a single different one turns JednaMena
// off for good. The amounts are added up even then, so Kredit and Debet mean something only while
// JednaMena is true: EUR and CZK together give a sum that callers must not show.
Sucty SuctyExportu(const RiadokHistorie& e) {
  Sucty s;
  if (!e.Vypisy.empty()) s.Mena = e.Vypisy.front().Mena;
  for (const RiadokHistorie::Vypis& v : e.Vypisy) {
    s.Polozky += v.PocetPoloziek;
    s.Kredit = SucetBezPretecenia(s.Kredit, v.Kredit);
    s.Debet = SucetBezPretecenia(s.Debet, v.Debet);
    s.JednaMena = s.JednaMena && v.Mena == s.Mena;
  }
  return s;
}

// The search text and the table cell both take the statement's label from here, so what the user
// reads in the row is also what the filter finds.
QString CisloVypisu(const RiadokHistorie::Vypis& v) {
  return QStringLiteral("č. %1 z %2").arg(v.Cislo).arg(ZUtf8(v.Datum));
}

}  // namespace

// Turns eight digits, year first, into the Slovak order: "20240315" becomes "15.03.2024". Text of
// another length or with a character that is no digit comes back as it is; whether the digits make
// a real day is not checked.
std::string ZobrazenyDatum(const std::string& d) {
  if (d.size() != 8 ||
      !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return d;
  return d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4);
}

// Makes the finished row on the loader's thread: the texts are formatted and the search text is
// built here once, so that filtering later needs no more than a byte search.
RiadokHistorie RiadokZExportu(const ExportVEvidencii& e) {
  RiadokHistorie r;
  r.Id = e.Id;
  r.IdProfilu = e.IdProfilu;
  r.Kedy = ZobrazenyCas(e.Kedy);
  r.Profil = e.Profil;
  r.Nazov = CitatelnyNazov(e.Nazov);
  r.CisloUctu = e.CisloUctu;
  r.PriecinokVystup = e.PriecinokVystup;
  r.Vypisy.reserve(e.Vypisy.size());
  for (const VypisVEvidencii& v : e.Vypisy)
    r.Vypisy.push_back({v.Cislo, ZobrazenyDatum(v.Datum), CitatelnyNazov(v.Nazov), v.PocetPoloziek,
                        v.Kredit, v.Debet, v.Zostatok, v.Mena});
  // Every text that the rows show, each apart, so that no match runs from
  // one into the next.
  std::string texty = r.Kedy + "\n" + r.Profil + "\n" + r.Nazov + "\n" + r.CisloUctu;
  // The statements must be in the row by now, since the sums are taken from them. Mixed currencies
  // leave the totals out of the search text, just as Bunka leaves their cells blank.
  const Sucty s = SuctyExportu(r);
  if (s.JednaMena) texty += "\n" + Suma(s.Kredit, s.Mena) + "\n" + Suma(s.Debet, s.Mena);
  for (const RiadokHistorie::Vypis& v : r.Vypisy)
    texty += "\n" + CisloVypisu(v).toStdString() + "\n" + v.Nazov + "\n" + Suma(v.Kredit, v.Mena) +
             "\n" + Suma(v.Debet, v.Mena) + "\n" + Suma(v.Zostatok, v.Mena);
  // The account number can be found as well, though no column shows it; the number of items
  // cannot.
  r.Hladanie = Zlozene(ZUtf8(texty));
  return r;
}

// --- Model -------------------------------------------------------------

ModelHistorie::ModelHistorie(QObject* parent)
    : QAbstractItemModel(parent), generacia_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
  // Filters run one after another. One that was overtaken gives up at its next block, so the
  // newest soon gets the thread.
  filtre_.setMaxThreadCount(1);
}

ModelHistorie::~ModelHistorie() {
  // A filter still running stops at its next block; then the pool's end
  // waits for it, so that it never calls back into a model that is gone.
  ++*generacia_;
  // The task uses the model to post its answer, so the members must outlive it. An answer already
  // posted is dropped by Qt together with the model.
  filtre_.waitForDone();
}

// Finds the block by the index of its first export: the last start that is not above i. With
// starts 0 and 64, index 64 gives block 1, offset 0, and index 63 gives block 0, offset 63. The
// index must be below pocet_, and Pridaj keeps empty blocks out, so no two starts are equal.
const RiadokHistorie& ModelHistorie::Export(std::uint32_t i) const {
  const std::size_t b =
      static_cast<std::size_t>(std::upper_bound(zaciatky_.begin(), zaciatky_.end(), i) -
                               zaciatky_.begin()) -
      1;
  return (*bloky_[b])[i - zaciatky_[b]];
}

// Profile 0 and an empty search text each let everything through. The filter thread in Filtruj
// repeats this test on its own copies, so a change here has to be made there too.
bool ModelHistorie::Prijaty(const RiadokHistorie& r) const {
  return (profil_ == 0 || r.IdProfilu == profil_) &&
         (hladanie_.empty() || r.Hladanie.find(hladanie_) != std::string::npos);
}

QModelIndex ModelHistorie::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= PocetStlpcov || row >= rowCount(parent)) return {};
  // A statement's row of the tree carries its export's row (plus one).
  return createIndex(row, column,
                     parent.isValid() ? static_cast<quintptr>(parent.row()) + 1 : quintptr{0});
}

// An internal id of 0 marks a top-level row. Otherwise the id less one is the export's row: the
// statements under row 3 carry 4 and lead back to row 3.
QModelIndex ModelHistorie::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int ModelHistorie::rowCount(const QModelIndex& parent) const {
  // An error takes the place of the whole list as a single row without children; the exports stay
  // stored behind it.
  if (!chyba_.isEmpty()) return parent.isValid() ? 0 : 1;
  if (!parent.isValid()) return static_cast<int>(plochy_ ? ploche_.size() : zobrazene_.size());
  // The flat list has no children, a statement has none in the tree either, and by Qt's convention
  // they hang on column 0 alone.
  if (plochy_ || parent.internalId() != 0 || parent.column() != 0) return 0;
  return static_cast<int>(Export(zobrazene_[static_cast<std::size_t>(parent.row())]).Vypisy.size());
}

int ModelHistorie::columnCount(const QModelIndex&) const { return PocetStlpcov; }

QVariant ModelHistorie::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Indexed by the column number, so the headings must follow the order of the columns and be as
  // many as PocetStlpcov.
  static const QString kNazvy[] = {QStringLiteral("Kedy / výpis"),    QStringLiteral("Profil"),
                                   QStringLiteral("Položky"),         QStringLiteral("Príjmy"),
                                   QStringLiteral("Výdavky"),         QStringLiteral("Súbor"),
                                   QStringLiteral("Konečný zostatok")};
  return section >= 0 && section < PocetStlpcov ? kNazvy[section] : QVariant();
}

// Gives the text of one cell: of the statement when v is set, else of the export. A statement's
// profile and an export's closing balance stay blank.
QString ModelHistorie::Bunka(const RiadokHistorie& e, const RiadokHistorie::Vypis* v,
                             int stlpec) const {
  if (v != nullptr) {
    switch (stlpec) {
      case Kedy:
        // The flat list draws no branches, so four spaces set a statement off from its export.
        return (plochy_ ? QStringLiteral("    ") : QString()) + CisloVypisu(*v);
      case Polozky:
        return QString::number(v->PocetPoloziek);
      case Prijmy:
        return ZUtf8(Suma(v->Kredit, v->Mena));
      case Vydavky:
        return ZUtf8(Suma(v->Debet, v->Mena));
      case Zostatok:
        return ZUtf8(Suma(v->Zostatok, v->Mena));
      case Subor:
        return ZUtf8(v->Nazov);
      default:
        return {};
    }
  }
  const Sucty s = SuctyExportu(e);
  switch (stlpec) {
    case Kedy:
      return ZUtf8(e.Kedy);
    case Profil:
      return ZUtf8(e.Profil);
    case Polozky:
      return QString::number(s.Polozky);
    case Prijmy:
      // Amounts in different currencies cannot be added, so the totals stay blank.
      return s.JednaMena ? ZUtf8(Suma(s.Kredit, s.Mena)) : QString();
    case Vydavky:
      return s.JednaMena ? ZUtf8(Suma(s.Debet, s.Mena)) : QString();
    case Subor:
      return ZUtf8(e.Nazov);
    default:
      return {};
  }
}

QVariant ModelHistorie::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (!chyba_.isEmpty()) {
    // The message stands in the first column. Other roles answer nothing, so a double click on
    // this row finds no folder to open.
    if (role == Qt::DisplayRole && index.column() == 0)
      return QStringLiteral("Záznam o konverziách sa nepodarilo načítať: ") + chyba_;
    return {};
  }
  // Three ways lead to the row: the flat list names export and statement itself, a top-level tree
  // row is an export, and a deeper one finds its export through the internal id and its statement
  // through its own row number.
  const RiadokHistorie* e = nullptr;
  const RiadokHistorie::Vypis* v = nullptr;
  const auto riadok = static_cast<std::size_t>(index.row());
  if (plochy_) {
    const Plochy& p = ploche_[riadok];
    e = &Export(p.Export);
    // A Vypis of -1 marks the export's own row in the flat list.
    if (p.Vypis >= 0) v = &e->Vypisy[static_cast<std::size_t>(p.Vypis)];
  } else if (index.internalId() == 0) {
    e = &Export(zobrazene_[riadok]);
  } else {
    e = &Export(zobrazene_[index.internalId() - 1]);
    v = &e->Vypisy[riadok];
  }
  switch (role) {
    case Qt::DisplayRole:
      return Bunka(*e, v, index.column());
    case Qt::ToolTipRole:
      if (index.column() == Subor || index.column() == Profil) return Bunka(*e, v, index.column());
      return {};
    case Qt::UserRole:
      // The output folder, which the tab opens on a double click; a statement answers with its
      // export's.
      return ZUtf8(e->PriecinokVystup);
    case Qt::TextAlignmentRole:
      // Relies on the columns from Polozky to Vydavky having consecutive numbers.
      if ((index.column() >= Polozky && index.column() <= Vydavky) || index.column() == Zostatok)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      return {};
    default:
      return {};
  }
}

// The reset is needed because rowCount and data answer quite differently with an error set. An
// empty text takes the error away and shows the stored exports again.
void ModelHistorie::NastavChybu(const QString& chyba) {
  beginResetModel();
  chyba_ = chyba;
  endResetModel();
}

// The first export of the first block, which holds as long as blocks come newest first. It is 0
// while nothing is loaded, which Nacitaj takes as the sign to read the whole record.
std::int64_t ModelHistorie::Najnovsie() const {
  return bloky_.empty() || bloky_.front()->empty() ? 0 : bloky_.front()->front().Id;
}

// Each shown export stands here once, in the flat list too. The pointers lead into the blocks and
// must not be kept past Vycisti.
std::vector<const RiadokHistorie*> ModelHistorie::Zobrazene() const {
  std::vector<const RiadokHistorie*> exporty;
  exporty.reserve(zobrazene_.size());
  for (const std::uint32_t i : zobrazene_) exporty.push_back(&Export(i));
  return exporty;
}

void ModelHistorie::Vycisti() {
  beginResetModel();
  // A filter still running has counted its indices over the blocks removed below, so its answer
  // must no longer be taken. The search text and the profile stay in force for the blocks to come.
  ++*generacia_;
  cakaNaFilter_ = false;
  bloky_.clear();
  zaciatky_.clear();
  pocet_ = 0;
  zobrazene_.clear();
  ploche_.clear();
  chyba_.clear();
  endResetModel();
}

// Takes a block over in the window's thread. At the end it only adds rows, so the view keeps its
// selection and scroll position; in front it shifts the indices and filters anew. Empty blocks are
// refused, as Export and Najnovsie count on.
void ModelHistorie::Pridaj(std::shared_ptr<const Blok> blok, bool naKoniec) {
  if (!blok || blok->empty()) return;
  if (!chyba_.isEmpty()) NastavChybu({});
  const auto velkost = static_cast<std::uint32_t>(blok->size());
  if (!naKoniec) {
    // Newer exports come before all: every index moves, and so the rows are
    // laid out anew.
    bloky_.insert(bloky_.begin(), std::move(blok));
    // The new block starts at 0 and the others move by its size: starts 0 and 64 with three newer
    // exports become 0, 3 and 67.
    zaciatky_.insert(zaciatky_.begin(), 0);
    for (std::size_t i = 1; i < zaciatky_.size(); ++i) zaciatky_[i] += velkost;
    pocet_ += velkost;
    Filtruj(QString::fromStdString(hladanie_), profil_);
    return;
  }
  const auto od = static_cast<std::uint32_t>(pocet_);
  zaciatky_.push_back(pocet_);
  bloky_.push_back(std::move(blok));
  pocet_ += velkost;
  // An answer awaited takes them in (below); else the filter in force
  // looks at the new exports alone, which come after every row.
  if (cakaNaFilter_) return;
  std::vector<std::uint32_t> nove;
  for (std::uint32_t i = od; i < od + velkost; ++i)
    if (Prijaty(Export(i))) nove.push_back(i);
  if (nove.empty()) return;
  if (!plochy_) {
    const int prvy = static_cast<int>(zobrazene_.size());
    // Qt wants the exact range of rows announced before the list changes, which is why the
    // accepted exports are collected first.
    beginInsertRows({}, prvy, prvy + static_cast<int>(nove.size()) - 1);
    zobrazene_.insert(zobrazene_.end(), nove.begin(), nove.end());
    endInsertRows();
    return;
  }
  std::size_t riadkov = 0;
  // In the flat list an export takes one row and one more for each statement: two exports with 2
  // and 0 statements make 4 rows. The count must match what is pushed below.
  for (const std::uint32_t i : nove) riadkov += 1 + Export(i).Vypisy.size();
  const int prvy = static_cast<int>(ploche_.size());
  beginInsertRows({}, prvy, prvy + static_cast<int>(riadkov) - 1);
  for (const std::uint32_t i : nove) {
    zobrazene_.push_back(i);
    ploche_.push_back({i, -1});
    for (std::size_t v = 0; v < Export(i).Vypisy.size(); ++v)
      ploche_.push_back({i, static_cast<std::int32_t>(v)});
  }
  endInsertRows();
}

// Lays the shown exports out as single rows, each export followed by its statements. Pridaj
// appends in the same pattern.
void ModelHistorie::RozlozPloche() {
  ploche_.clear();
  for (const std::uint32_t i : zobrazene_) {
    ploche_.push_back({i, -1});
    for (std::size_t v = 0; v < Export(i).Vypisy.size(); ++v)
      ploche_.push_back({i, static_cast<std::int32_t>(v)});
  }
}

void ModelHistorie::Zobraz(std::vector<std::uint32_t> zobrazene) {
  beginResetModel();
  zobrazene_ = std::move(zobrazene);
  // A search shows the flat list, so that matching statements are seen without opening branches;
  // without a search text the tree comes back.
  plochy_ = !hladanie_.empty();
  if (plochy_)
    RozlozPloche();
  else
    ploche_.clear();
  endResetModel();
}

void ModelHistorie::Filtruj(const QString& text, std::int64_t profil) {
  hladanie_ = Zlozene(text);
  profil_ = profil;
  // Raised for both ways below, so that an older text filter cannot overwrite the result of a
  // newer choice.
  const std::uint64_t generacia = ++*generacia_;
  if (hladanie_.empty()) {
    // A profile is told by a number: quick enough here.
    cakaNaFilter_ = false;
    std::vector<std::uint32_t> zobrazene;
    zobrazene.reserve(pocet_);
    for (std::uint32_t i = 0; i < pocet_; ++i)
      if (Prijaty(Export(i))) zobrazene.push_back(i);
    Zobraz(std::move(zobrazene));
    emit Prefiltrovane();
    return;
  }
  // The texts of every export are looked through beside the window's
  // thread; the blocks are never changed once made, so the thread reads
  // them as they are while new ones come.
  cakaNaFilter_ = true;
  // Copies the pointers, not the rows. The blocks stay alive for the thread even if Vycisti drops
  // them meanwhile.
  auto bloky = bloky_;
  const std::size_t pocet = pocet_;
  filtre_.start([this, bloky = std::move(bloky), pocet, generacia, hladanie = hladanie_, profil,
                 aktualna = generacia_]() {
    std::vector<std::uint32_t> zobrazene;
    std::uint32_t i = 0;
    for (const std::shared_ptr<const Blok>& blok : bloky) {
      // A later filter makes this one's answer useless.
      if (*aktualna != generacia) return;
      for (const RiadokHistorie& r : *blok) {
        if ((profil == 0 || r.IdProfilu == profil) &&
            r.Hladanie.find(hladanie) != std::string::npos)
          zobrazene.push_back(i);
        // Counts rejected exports too, so that i stays the index that Export expects.
        ++i;
      }
    }
    QMetaObject::invokeMethod(
        this,
        [this, zobrazene = std::move(zobrazene), pocet, generacia]() mutable {
          // Checked again in the window's thread, since a newer filter may have started after this
          // answer was posted. An equal generation also means that no block was put in front or
          // removed, so the indices still fit.
          if (*generacia_ != generacia) return;
          cakaNaFilter_ = false;
          // Exports that came while it ran.
          for (std::uint32_t j = static_cast<std::uint32_t>(pocet); j < pocet_; ++j)
            if (Prijaty(Export(j))) zobrazene.push_back(j);
          Zobraz(std::move(zobrazene));
          emit Prefiltrovane();
        },
        Qt::QueuedConnection);
  });
}

// --- CSV -----------------------------------------------------------------

namespace {

// A text cell: quoted when it holds a separator, a quote or a line end; a
// text that a spreadsheet would take for a formula gets an apostrophe.
std::string BunkaCsv(const std::string& text) {
  std::string t = text;
  // The apostrophe comes before the test for quoting, so it ends up inside the quotes: -5;a
  // becomes "'-5;a". A quote within the text is doubled.
  if (!t.empty() &&
      (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
    t.insert(0, "'");
  if (t.find_first_of(";\"\r\n") == std::string::npos) return t;
  std::string v = "\"";
  for (const char c : t) {
    if (c == '"') v += '"';
    v += c;
  }
  return v + "\"";
}

// An amount as a spreadsheet of a Slovak locale reads a number: "-1234,50".
std::string CisloCsv(std::int64_t stotiny) {
  // Takes out the spaces between thousands. The result bypasses BunkaCsv, whose apostrophe would
  // turn a negative amount into text.
  std::string text = SumaSlovensky(stotiny);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace

// Writes a line for each statement, with its export's four cells repeated so that every line can
// be sorted or filtered alone. The leading three bytes are the UTF-8 mark by which spreadsheets
// recognise the encoding of the accented letters.
std::string CsvHistorie(const std::vector<const RiadokHistorie*>& exporty) {
  std::string csv =
      "\xEF\xBB\xBFSkonvertované;Profil;Súbor;Účet;Číslo výpisu;Dátum výpisu;Výpis;Položky;"
      "Príjmy;Výdavky;Konečný zostatok;Mena\r\n";
  for (const RiadokHistorie* e : exporty) {
    const std::string export_ = BunkaCsv(e->Kedy) + ";" + BunkaCsv(e->Profil) + ";" +
                                BunkaCsv(e->Nazov) + ";" + BunkaCsv(e->CisloUctu) + ";";
    // Seven semicolons part eight empty cells; with the export's four they make the header's
    // twelve.
    if (e->Vypisy.empty()) csv += export_ + ";;;;;;;\r\n";
    for (const RiadokHistorie::Vypis& v : e->Vypisy)
      csv += export_ + std::to_string(v.Cislo) + ";" + v.Datum + ";" + BunkaCsv(v.Nazov) + ";" +
             std::to_string(v.PocetPoloziek) + ";" + CisloCsv(v.Kredit) + ";" + CisloCsv(v.Debet) +
             ";" + CisloCsv(v.Zostatok) + ";" + BunkaCsv(v.Mena) + "\r\n";
  }
  return csv;
}

// --- Tab -----------------------------------------------------------------

TKartaHistorie::TKartaHistorie(SluzbyHistorie sluzby, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::KartaHistorie>()),
      sluzby_(std::move(sluzby)),
      zastav_(std::make_shared<std::atomic<bool>>(false)) {
  ui_->setupUi(this);
  model_ = new ModelHistorie(this);
  ui_->tvHistoria->setModel(model_);
  ui_->tvHistoria->header()->setStretchLastSection(false);
  ui_->tvHistoria->header()->setSectionResizeMode(QHeaderView::Interactive);
  ui_->tvHistoria->setTextElideMode(Qt::ElideRight);
  // Two levels need little room for their branches.
  ui_->tvHistoria->setIndentation(ui_->tvHistoria->fontMetrics().height());
  ui_->cbProfilHistorie->addItem(QStringLiteral("Všetky profily"), qint64{0});
  connect(ui_->edtHladat, &QLineEdit::textChanged, this, &TKartaHistorie::Filtruj);
  // This signal comes from the user's choice alone, not from changes made in code, so NaplnProfily
  // can refill the box without starting a filter.
  connect(ui_->cbProfilHistorie, &QComboBox::activated, this, &TKartaHistorie::Filtruj);
  connect(ui_->btnExportHistorie, &QPushButton::clicked, this, &TKartaHistorie::ExportujCsv);
  connect(ui_->tvHistoria, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    const QString priecinok = index.data(Qt::UserRole).toString();
    if (!priecinok.isEmpty() && sluzby_.OtvorAdresu)
      sluzby_.OtvorAdresu(QUrl::fromLocalFile(priecinok));
  });
  // No rows exist yet, so the widths come from sample texts; PridajBlok has them measured again
  // once there are some.
  PrisposobStlpce();
}

TKartaHistorie::~TKartaHistorie() {
  *zastav_ = true;
  // The loader posts calls to this tab, so the tab must not go before it ends. It looks at the
  // flag at each export, which has to be set before waiting here.
  if (nacitavac_) nacitavac_->wait();
}

void TKartaHistorie::Filtruj() {
  model_->Filtruj(ui_->edtHladat->text(), ui_->cbProfilHistorie->currentData().toLongLong());
}

// Starts the loader, or does nothing while one is still at work. The first time it reads the whole
// record, later only what is newer than the newest export shown. The thread works with copies and
// a connection of its own; its queued calls arrive in the order posted: clearing, blocks, end.
void TKartaHistorie::Nacitaj(const std::filesystem::path& databaza, const std::string& heslo) {
  if (nacitavac_) return;
  const std::int64_t novsieAko = model_->Najnovsie();
  auto zastav = zastav_;
  auto profilyPred = profily_;
  nacitavac_ = QThread::create([this, databaza, heslo, novsieAko, zastav, profilyPred] {
    Databaza db(heslo);
    QString chyba;
    Profily profily;
    if (!db.Pripoj(databaza)) {
      // Even this failure ends through KoniecNacitania, so that the next showing of the tab can
      // try again.
      QMetaObject::invokeMethod(
          this,
          [this] {
            KoniecNacitania(QStringLiteral("Databázu nastavení sa nepodarilo otvoriť."), {});
          },
          Qt::QueuedConnection);
      return;
    }
    if (const Vysledok<std::vector<Profil>> p = NacitajProfily(db); p)
      for (const Profil& profil : *p) profily.emplace_back(profil.Id, profil.Nazov);
    // A profile renamed since: its exports' rows are read anew.
    const bool cele = novsieAko == 0 || profily != profilyPred;
    // Posted before the first block, so the old rows are gone when the new ones arrive.
    if (cele && novsieAko != 0)
      QMetaObject::invokeMethod(
          this, [this] { model_->Vycisti(); }, Qt::QueuedConnection);
    VyberHistorie vyber;
    vyber.NovsieAko = cele ? 0 : novsieAko;
    // The first exports at once, so that the tab shows them before the
    // rest is read; then in larger blocks.
    auto blok = std::make_shared<ModelHistorie::Blok>();
    // With 5000 exports the blocks hold 64, 4096 and 840.
    std::size_t velkost = 64;
    bool prvy = true;
    auto odovzdaj = [&] {
      if (blok->empty()) return;
      QMetaObject::invokeMethod(
          this,
          [this, b = std::shared_ptr<const ModelHistorie::Blok>(std::move(blok)), cele, prvy] {
            PridajBlok(b, cele, prvy);
          },
          Qt::QueuedConnection);
      // The old block now belongs to the window's thread and must not be written to again; the
      // pointer was moved from, so a new block is needed.
      blok = std::make_shared<ModelHistorie::Blok>();
      prvy = false;
    };
    const Vysledok<void> v = CitajHistoriu(db, vyber, [&](ExportVEvidencii&& e) {
      // Answering false ends the reading when the tab is being destroyed.
      if (*zastav) return false;
      blok->push_back(RiadokZExportu(e));
      // Newer exports are one block, put before the ones shown.
      if (cele && blok->size() >= velkost) {
        odovzdaj();
        velkost = 4096;
      }
      return true;
    });
    // Hands over what did not fill a block, and all of the newer exports when only those were
    // read. It must come before the end is posted below.
    odovzdaj();
    if (!v) chyba = QString::fromStdString(v.dovod());
    QMetaObject::invokeMethod(
        this,
        [this, chyba, profily = std::move(profily)]() mutable {
          KoniecNacitania(chyba, std::move(profily));
        },
        Qt::QueuedConnection);
  });
  // The thread object deletes itself once finished; KoniecNacitania has the tab forget it.
  connect(nacitavac_, &QThread::finished, nacitavac_, &QObject::deleteLater);
  ui_->tvHistoria->setCursor(Qt::BusyCursor);
  nacitavac_->start();
}

void TKartaHistorie::PridajBlok(std::shared_ptr<const ModelHistorie::Blok> blok, bool naKoniec,
                                bool prvy) {
  (void)prvy;
  model_->Pridaj(std::move(blok), naKoniec);
  if (!stlpcePrisposobene_) PrisposobStlpce();
}

void TKartaHistorie::KoniecNacitania(const QString& chyba, Profily profily) {
  // Cleared on failure too, since Nacitaj refuses to start while it is set. After an error the
  // profile names known before are kept.
  nacitavac_ = nullptr;
  ui_->tvHistoria->unsetCursor();
  if (!chyba.isEmpty()) {
    model_->NastavChybu(chyba);
    return;
  }
  profily_ = std::move(profily);
  NaplnProfily();
}

// Refills the box and keeps the choice by the profile's Id, so a renamed profile stays selected.
// When the chosen one is gone, the box falls back to all profiles and the filter is run by hand,
// as setting the index in code does not start it.
void TKartaHistorie::NaplnProfily() {
  QComboBox* cb = ui_->cbProfilHistorie;
  const qint64 vybrany = cb->currentData().toLongLong();
  cb->clear();
  cb->addItem(QStringLiteral("Všetky profily"), qint64{0});
  for (const auto& [id, nazov] : profily_) cb->addItem(ZUtf8(nazov), qint64{id});
  RozdelMiesto();  // the longest name may have changed
  const int index = cb->findData(vybrany);
  cb->setCurrentIndex(index >= 0 ? index : 0);
  if (index < 0 && vybrany != 0) Filtruj();
}

// The widths of the columns: the date and the totals whole in the tab's
// default size, a vertical scroll bar beside them; the profile, the file
// name and a statement's closing balance narrower, behind them or elided
// (the tooltip of a profile and a file name shows it whole).
void TKartaHistorie::PrisposobStlpce() {
  const QFontMetrics pismo(ui_->tvHistoria->font());
  QHeaderView* hlavicka = ui_->tvHistoria->header();
  const int okraj = pismo.horizontalAdvance(QLatin1Char('0'));
  auto sirka = [&](const QString& vzor) { return pismo.horizontalAdvance(vzor) + okraj; };
  // An export's row has the branch's room in front, its statement's one more.
  const int odsadenie = ui_->tvHistoria->indentation();
  hlavicka->resizeSection(ModelHistorie::Kedy,
                          std::max(sirka(QStringLiteral("00.00.0000 00:00")) + odsadenie,
                                   sirka(QStringLiteral("č. 00 z 00.00.0000")) + 2 * odsadenie));
  hlavicka->resizeSection(ModelHistorie::Profil, sirka(QStringLiteral("Profil")));
  hlavicka->resizeSection(ModelHistorie::Polozky, sirka(QStringLiteral("Položky")));
  // As wide as the widest total of the exports shown first.
  int suma = sirka(QStringLiteral("0 000,00 EUR"));
  // No more than 200 rows are measured, so that a long record does not hold up the window.
  const int riadkov = std::min(model_->rowCount(), 200);
  for (int r = 0; r < riadkov; ++r)
    for (int s = ModelHistorie::Prijmy; s <= ModelHistorie::Vydavky; ++s)
      suma = std::max(suma, sirka(model_->index(r, s).data().toString()));
  hlavicka->resizeSection(ModelHistorie::Prijmy, suma);
  hlavicka->resizeSection(ModelHistorie::Vydavky, suma);
  hlavicka->resizeSection(ModelHistorie::Subor,
                          sirka(QStringLiteral("vypis_0000.txt (00000000).clr")));
  hlavicka->resizeSection(ModelHistorie::Zostatok, suma);
  // Stays false while there are no rows, so that the next block has the columns measured again.
  stlpcePrisposobene_ = riadkov > 0;
  // RozdelMiesto starts from these widths each time; starting from the widened ones would let the
  // columns grow with each resize.
  zakladneSirky_.clear();
  for (int s = 0; s < hlavicka->count(); ++s) zakladneSirky_.push_back(hlavicka->sectionSize(s));
  RozdelMiesto();
}

void TKartaHistorie::resizeEvent(QResizeEvent* udalost) {
  QWidget::resizeEvent(udalost);
  RozdelMiesto();
}

// The room beyond the columns' own widths: first what shows the closing
// balance's heading and the longest profile name whole, then the rest to
// the file's name.
void TKartaHistorie::RozdelMiesto() {
  QHeaderView* hlavicka = ui_->tvHistoria->header();
  // Nothing can be shared out until PrisposobStlpce has noted the basic widths.
  if (zakladneSirky_.size() != static_cast<std::size_t>(hlavicka->count())) return;
  int zvysok = ui_->tvHistoria->viewport()->width();
  for (const int sirka : zakladneSirky_) zvysok -= sirka;
  const QFontMetrics pismo(ui_->tvHistoria->font());
  const int okraj = pismo.horizontalAdvance(QLatin1Char('0'));
  // Widens a column towards the wanted width as far as the room allows: with 50 left, a basic
  // width of 80 and 110 wanted, it gets 30 and leaves 20. With no room left the column goes back
  // to its basic width. The order of the calls below is therefore their priority.
  auto pridaj = [&](int stlpec, int chce) {
    const int navyse = std::clamp(chce - zakladneSirky_[stlpec], 0, std::max(zvysok, 0));
    hlavicka->resizeSection(stlpec, zakladneSirky_[stlpec] + navyse);
    zvysok -= navyse;
  };
  const QString nadpis = model_->headerData(ModelHistorie::Zostatok, Qt::Horizontal).toString();
  pridaj(ModelHistorie::Zostatok,
         std::max(zakladneSirky_[ModelHistorie::Zostatok],
                  hlavicka->fontMetrics().horizontalAdvance(nadpis) + 2 * okraj));
  int profil = 0;
  for (const auto& [id, nazov] : profily_)
    profil = std::max(profil, pismo.horizontalAdvance(ZUtf8(nazov)) + okraj);
  pridaj(ModelHistorie::Profil, profil);
  pridaj(ModelHistorie::Subor, zakladneSirky_[ModelHistorie::Subor] + std::max(zvysok, 0));
}

// Asks for the width up to the end of the expenses column, with the scroll bar, frame and margins;
// the columns behind it may need scrolling. The zero height leaves the layout's own height in
// force.
QSize TKartaHistorie::sizeHint() const {
  const QHeaderView* hlavicka = ui_->tvHistoria->header();
  const QMargins okraje = layout()->contentsMargins();
  const int sirka = hlavicka->sectionPosition(ModelHistorie::Vydavky) +
                    hlavicka->sectionSize(ModelHistorie::Vydavky) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                    2 * ui_->tvHistoria->frameWidth() + okraje.left() + okraje.right();
  return QWidget::sizeHint().expandedTo(QSize(sirka, 0));
}

// Saves the exports that the current filter shows, each with all its statements. A cancelled
// dialog changes nothing.
void TKartaHistorie::ExportujCsv() {
  if (!sluzby_.UlozSubor) return;
  const std::optional<QString> subor =
      sluzby_.UlozSubor(this, QStringLiteral("Uložiť históriu"), QStringLiteral("historia.csv"),
                        QStringLiteral("Súbory CSV (*.csv);;Všetky súbory (*)"));
  if (!subor) return;
#ifdef _WIN32
  const std::filesystem::path cesta(subor->toStdWString());
#else
  // A path here is bytes in the system's encoding, so the name goes through Qt's file name
  // encoding to keep accented letters.
  const std::filesystem::path cesta(QFile::encodeName(*subor).toStdString());
#endif
  // The file is the old one or the whole list, never a part.
  const Vysledok<void> zapis = NahradSubor(cesta, CsvHistorie(model_->Zobrazene()));
  if (!zapis && sluzby_.ZobrazChybu)
    sluzby_.ZobrazChybu(this, QStringLiteral("História"),
                        QStringLiteral("Históriu sa nepodarilo uložiť do súboru %1: %2.")
                            .arg(*subor, ZUtf8(zapis.dovod())));
}

}  // namespace mirvano
