// The History tab: the record of conversions, newest export first, for
// every profile or one, filtered by any text it shows, and the rows shown
// saved as CSV. The record is read on a thread of its own and shown as it
// comes; the model holds compact rows and lays out nothing it does not
// show, so that a record of years stays quick to open and to filter.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "conversion/evidencia.h"

class QThread;

namespace Ui {
class KartaHistorie;
}

namespace mirvano {

// One export as the history shows it: its texts as shown (UTF-8), and the
// case-folded texts of it and its statements that a filter looks in.
struct RiadokHistorie {
  struct Vypis {
    int Cislo = 0;
    std::string Datum;  // "14.03.2025"
    std::string Nazov;
    int PocetPoloziek = 0;
    std::int64_t Kredit = 0, Debet = 0, Zostatok = 0;
    std::string Mena;
  };
  std::int64_t Id = 0, IdProfilu = 0;
  std::string Kedy;  // "14.03.2025 10:22"
  std::string Profil, Nazov, CisloUctu, PriecinokVystup;
  std::vector<Vypis> Vypisy;
  std::string Hladanie;
};

// The row of an export of the record, its texts as the tab shows them.
RiadokHistorie RiadokZExportu(const ExportVEvidencii& e);
// The date of a statement (yyyymmdd) as a bookkeeper writes it
// ("14.03.2025"); any other text as it is.
std::string ZobrazenyDatum(const std::string& yyyymmdd);

// The rows of the tab: without a filter text, a row per export (newest
// first) with its statements below it, collapsed; with one, the exports
// whose texts hold it, each followed by its statements, all shown (a flat
// list: nothing to expand). Every cell holds the output folder as
// Qt::UserRole.
class ModelHistorie : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The totals of an export come first, so that they show in the tab's
  // default size; a statement's closing balance (its credits less its
  // debits: statements start from 0) comes last.
  enum Stlpec { Kedy, Profil, Polozky, Prijmy, Vydavky, Subor, Zostatok, PocetStlpcov };

  explicit ModelHistorie(QObject* parent = nullptr);
  ~ModelHistorie() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  using Blok = std::vector<RiadokHistorie>;
  // Adds exports older than every one held (`naKoniec`), or newer than every
  // one held; each block newest first. The filter in force takes them.
  void Pridaj(std::shared_ptr<const Blok> blok, bool naKoniec);
  // Drops every export; the filter stays.
  void Vycisti();
  // Shows the exports of profile `profil` (0: of every one) whose texts
  // hold `text` (letter case aside; empty: every one). The exports are
  // looked through on a thread of their own; the rows change when it
  // answers, unless another filter was asked for meanwhile.
  void Filtruj(const QString& text, std::int64_t profil);
  // True while the answer to the last filter is awaited.
  bool Filtruje() const { return cakaNaFilter_; }
  // The exports shown, in their order.
  std::vector<const RiadokHistorie*> Zobrazene() const;
  // The Id of the newest export held; 0 when none is.
  std::int64_t Najnovsie() const;
  // Exports held.
  std::size_t Pocet() const { return pocet_; }
  // The row of the export with the error `chyba` in place of the record.
  void NastavChybu(const QString& chyba);

 signals:
  // The rows shown changed after a filter answered.
  void Prefiltrovane();

 private:
  // What a row of the flat list is: an export, or its statement.
  struct Plochy {
    std::uint32_t Export;
    std::int32_t Vypis;  // -1: the export's own row
  };
  const RiadokHistorie& Export(std::uint32_t i) const;
  bool Prijaty(const RiadokHistorie& r) const;
  // Shows the exports `zobrazene` (indices, newest first) under the filter.
  void Zobraz(std::vector<std::uint32_t> zobrazene);
  // The rows of the flat list for the exports shown.
  void RozlozPloche();
  QString Bunka(const RiadokHistorie& e, const RiadokHistorie::Vypis* v, int stlpec) const;

  std::vector<std::shared_ptr<const Blok>> bloky_;
  std::vector<std::size_t> zaciatky_;  // the index of each block's first export
  std::size_t pocet_ = 0;
  std::vector<std::uint32_t> zobrazene_;
  std::vector<Plochy> ploche_;
  bool plochy_ = false;
  std::string hladanie_;  // case-folded, UTF-8
  std::int64_t profil_ = 0;
  // Asked filters are numbered; an answer to an older one is dropped.
  std::shared_ptr<std::atomic<std::uint64_t>> generacia_;
  bool cakaNaFilter_ = false;
  QString chyba_;
  // The filters' own thread; its end waits for a filter still running.
  QThreadPool filtre_;
};

// What the tab asks of the desktop; the window gives its own (SluzbyOkna).
struct SluzbyHistorie {
  std::function<void(const QUrl& adresa)> OtvorAdresu;
  std::function<std::optional<QString>(QWidget* vlastnik, const QString& nadpis,
                                       const QString& navrh, const QString& filter)>
      UlozSubor;
  std::function<void(QWidget* vlastnik, const QString& nadpis, const QString& text)> ZobrazChybu;
};

// The rows shown as CSV for a spreadsheet: UTF-8 with its byte-order mark,
// semicolons, CR LF, a line per statement (an export without one gets one
// line), amounts as numbers with a decimal comma, texts quoted where they
// need it, and a text that a spreadsheet would take for a formula (=, +, -,
// @ in front) behind an apostrophe.
std::string CsvHistorie(const std::vector<const RiadokHistorie*>& exporty);

class TKartaHistorie : public QWidget {
  Q_OBJECT

 public:
  explicit TKartaHistorie(SluzbyHistorie sluzby, QWidget* parent = nullptr);
  // Stops a reading in progress and waits for its thread.
  ~TKartaHistorie() override;

  // Reads the record of the settings database `databaza` on a thread of its
  // own: the first time whole, newest first, the first exports shown at
  // once and the rest as they come; afterwards only the exports recorded
  // since (or whole again when a profile was renamed). The profile list of
  // the filter follows the profiles. Does nothing while a reading runs. A
  // read that fails shows the reason in place of the record.
  void Nacitaj(const std::filesystem::path& databaza, const std::string& heslo);
  // True from Nacitaj until its reading has ended.
  bool Nacitava() const { return nacitavac_ != nullptr; }
  ModelHistorie& Model() { return *model_; }

 private:
  void PridajBlok(std::shared_ptr<const ModelHistorie::Blok> blok, bool naKoniec, bool prvy);
  using Profily = std::vector<std::pair<std::int64_t, std::string>>;
  void KoniecNacitania(const QString& chyba, Profily profily);
  void NaplnProfily();
  void Filtruj();
  void PrisposobStlpce();
  void ExportujCsv();

  std::unique_ptr<Ui::KartaHistorie> ui_;
  SluzbyHistorie sluzby_;
  ModelHistorie* model_ = nullptr;
  QThread* nacitavac_ = nullptr;
  std::shared_ptr<std::atomic<bool>> zastav_;
  Profily profily_;  // Id and name, as NacitajProfily orders them
  bool stlpcePrisposobene_ = false;
};

}  // namespace mirvano
