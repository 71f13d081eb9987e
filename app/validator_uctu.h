// The rule of the own account editor. Every change of the editor's text
// (typed, pasted by any shortcut or the context menu, dropped, from an input
// method) passes validate(); setText() does not, so that a stored value that
// breaks the rule still shows and the settings check names why.
#pragma once

#include <QValidator>
#include <functional>

#include "conversion/vlastny_ucet.h"

namespace mirvano {

class ValidatorUctu : public QValidator {
  Q_OBJECT

 public:
  // `ciel` answers what the conversion chosen at that moment does with the
  // own account; it is asked at every change.
  explicit ValidatorUctu(std::function<CielUctu()> ciel, QObject* rodic = nullptr);

  // Acceptable: an account that the conversion writes, put in the form that
  // the settings store (blanks dropped, an IBAN turned into its prefix and
  // number, a prefix of zeros dropped), the caret after it.
  // Intermediate: the beginning of an account, or an account with a prefix
  // where the statements are .clr (put in the stored form and told by
  // Odmietnute: the settings check refuses it until it is mended).
  // Invalid: anything else; the change is not made and Odmietnute tells why.
  State validate(QString& text, int& pozicia) const override;

 signals:
  // Why the text just given is not taken as it stands, in Slovak.
  void Odmietnute(const QString& dovod);

 private:
  std::function<CielUctu()> ciel_;
};

}  // namespace mirvano
