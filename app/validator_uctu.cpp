#include "app/validator_uctu.h"

#include <utility>

namespace mirvano {

ValidatorUctu::ValidatorUctu(std::function<CielUctu()> ciel, QObject* rodic)
    : QValidator(rodic), ciel_(std::move(ciel)) {}

QValidator::State ValidatorUctu::validate(QString& text, int& pozicia) const {
  const std::string zadany = text.toStdString();
  const CielUctu ciel = ciel_();
  auto ulozenyTvar = [&](const VlastnyUcet& ucet) {
    const QString tvar = QString::fromStdString(ucet.Text());
    if (tvar != text) {
      text = tvar;
      pozicia = static_cast<int>(tvar.size());
    }
  };
  // validate() is const by QValidator's contract; telling why is no change
  // of the rule.
  auto odmietni = [this](const std::string& dovod, const char* uvod) {
    emit const_cast<ValidatorUctu*>(this)->Odmietnute(
        QString::fromUtf8(uvod) + QString::fromStdString(dovod) + QLatin1Char('.'));
  };
  if (const Vysledok<VlastnyUcet> ucet = CitajVlastnyUcet(zadany, ciel)) {
    ulozenyTvar(*ucet);
    return Acceptable;
  }
  // A prefix stays editable under a .clr conversion: the summary refuses it
  // until the prefix is removed or another conversion chosen.
  CielUctu bezClr = ciel;
  bezClr.Clr = false;
  if (const Vysledok<VlastnyUcet> ucet = CitajVlastnyUcet(zadany, bezClr)) {
    ulozenyTvar(*ucet);
    odmietni(CitajVlastnyUcet(text.toStdString(), ciel).dovod(), "Číslo účtu nie je platné: ");
    return Intermediate;
  }
  if (ZaciatokVlastnehoUctu(zadany, bezClr)) return Intermediate;
  odmietni(CitajVlastnyUcet(zadany, ciel).dovod(), "Číslo účtu ostáva bez zmeny: ");
  return Invalid;
}

}  // namespace mirvano
