/*
 * Draws the closed combo box itself, so that the style's frame and arrow stay while the label is
 * cut to the edit field. The tooltip follows currentTextChanged, and the popup's view is widened
 * before the base class opens it.
 */
#include "app/skracujuci_combo_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace mirvano {

SkracujuciComboBox::SkracujuciComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void SkracujuciComboBox::showPopup() {
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
  QComboBox::showPopup();
}

void SkracujuciComboBox::paintEvent(QPaintEvent*) {
  QStylePainter malovanie(this);
  malovanie.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox moznosti;
  // The option is filled anew at every paint, so shortening its text leaves the item whole.
  initStyleOption(&moznosti);
  malovanie.drawComplexControl(QStyle::CC_ComboBox, moznosti);
  const QRect pole =
      style()->subControlRect(QStyle::CC_ComboBox, &moznosti, QStyle::SC_ComboBoxEditField, this);
  moznosti.currentText =
      fontMetrics().elidedText(moznosti.currentText, Qt::ElideRight, pole.width() - 4);
  malovanie.drawControl(QStyle::CE_ComboBoxLabel, moznosti);
}

}  // namespace mirvano
