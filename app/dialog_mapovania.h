// The editor of a mapping: the formats of an export, a sample export shown as
// a table with a role chooser over every column, and below, live, the items
// as a run would read them (with the reason on every row that does not parse)
// and the statement lines it would write.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/vysledok.h"
#include "conversion/mapovanie.h"
#include "conversion/roly_mapovania.h"

namespace Ui {
class dialogMapovania;
}

namespace mirvano {

class DialogMapovania : public QDialog {
  Q_OBJECT

 public:
  // Opens the editor on a mapping file's text. The empty text starts a new
  // mapping: UTF-8, ";" between columns, "\"" around texts, a header, a
  // decimal comma, dates dd.mm.yyyy, EUR, ABO output, files *.csv. A text
  // that is not a mapping starts a new one too, and the preview says why.
  explicit DialogMapovania(const std::string& json, QWidget* parent = nullptr);
  ~DialogMapovania() override;

  // The mapping as a mapping file's text (ZapisMapovanie); empty while the
  // mapping is not complete (then OK is disabled).
  std::string Json() const;

  // Reads the sample export at `cesta` (UTF-8 path) as bytes and shows its
  // first rows with the roles of the columns; "Otvoriť vzorku…" ends here.
  // A mapping whose columns have no role yet gets roles proposed by the
  // sample's header names (NavrhniRoly), shown in italics until changed.
  // The mapping keeps the path, so that editing it again opens the sample.
  // Fails with the reason, which the dialog shows too; the sample shown
  // before stays.
  Vysledok<void> OtvorVzorku(const std::string& cesta);

  // Asks a yes-or-no question over the dialog, No being the default; a
  // test puts its own answer in.
  std::function<bool(QWidget* vlastnik, const QString& otazka)> Otazka;

  // OK with rows of the sample that the mapping cannot read asks first.
  void accept() override;
  // Zrušiť or Esc with changes asks first.
  void reject() override;

 private:
  // The editor's state as a text: the mapping's controls and every column's
  // role and pattern; a change of any of them changes it.
  std::string Podpis() const;
  // The mapping without its columns, as the controls set it. Fails with the
  // control whose value cannot be one.
  Vysledok<Mapovanie> Zaklad() const;
  void NaplnOvladace(const Mapovanie& m);
  // Reads the sample anew by the controls' formats and lays the roles onto
  // its columns; then the preview.
  void ObnovVzorku();
  // Builds the table of the editor's columns over the sample's rows.
  void PostavTabulku();
  // Builds the mapping from the controls and the roles and shows what it
  // makes of the sample.
  void ObnovNahlad();
  // Repeats the table's column `stlpec` for a further role of its column.
  void PridajRolu(int stlpec);
  void btnVzorkaClick();
  // Proposes roles by the sample's header names when no column has one.
  void NavrhniRolyVzorky();
  // The preview's line about proposed roles; empty when there is none.
  QString PoznamkaNavrhov() const;

  std::unique_ptr<Ui::dialogMapovania> ui_;
  // As opened: what the controls do not show (the comment, the line of the
  // own account) comes from it.
  Mapovanie povodne_;
  std::string chybaNacitania_;         // why the opened text is no mapping; empty when it is
  std::optional<std::string> vzorka_;  // the sample's bytes
  std::string cestaVzorky_;            // where they were read, UTF-8
  std::set<std::size_t> navrhy_;       // columns whose role is a proposal
  std::size_t chybneRiadky_ = 0;       // rows of the sample that the preview shows as CHYBA
  std::string povodnyPodpis_;          // Podpis() as the dialog opened
  RozborMapovania rozborVzorky_;       // the sample as the table shows it
  std::vector<StlpecEditora> stlpce_;
  std::optional<Mapovanie> mapovanie_;  // complete and valid
  bool plnenie_ = false;                // the controls are being filled: no updates
};

}  // namespace mirvano
