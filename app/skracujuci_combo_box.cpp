/*
 * Shortens the current item's text only while painting, so currentText() and the tooltip built
 * from it stay whole however narrow the closed list is.
 */
#include "app/skracujuci_combo_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace mirvano {

SkracujuciComboBox::SkracujuciComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentTextChanged, this, &SkracujuciComboBox::NastavTip);
}

void SkracujuciComboBox::showPopup() {
  // Set before the base class opens the popup: the widest item plus the frame on both sides, so a
  // hint of 300 with a frame of 1 gives 302.
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
  QComboBox::showPopup();
}

void SkracujuciComboBox::NastavPopis(const QString& popis) {
  popis_ = popis;
  NastavTip();
}

void SkracujuciComboBox::NastavTip() {
  const QString text = currentText();
  if (popis_.isEmpty())
    setToolTip(text);
  else
    setToolTip(text.isEmpty() ? popis_ : text + QStringLiteral("\n\n") + popis_);
}

QString SkracujuciComboBox::ZobrazenyText() const {
  QStyleOptionComboBox moznosti;
  initStyleOption(&moznosti);
  const QRect pole =
      style()->subControlRect(QStyle::CC_ComboBox, &moznosti, QStyle::SC_ComboBoxEditField, this);
  // A field 120 pixels wide leaves 116 for the text; text that fits comes back unchanged.
  return fontMetrics().elidedText(moznosti.currentText, Qt::ElideRight, pole.width() - 4);
}

void SkracujuciComboBox::paintEvent(QPaintEvent*) {
  QStylePainter malovanie(this);
  malovanie.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox moznosti;
  initStyleOption(&moznosti);
  malovanie.drawComplexControl(QStyle::CC_ComboBox, moznosti);
  moznosti.currentText = ZobrazenyText();
  malovanie.drawControl(QStyle::CE_ComboBoxLabel, moznosti);
}

}  // namespace mirvano
