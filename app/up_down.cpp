/*
 * Keeps an editor and two arrow buttons on one number. Clicks and the Up and Down keys both end in
 * Krok, which reads the position from the editor's text, clamps the step and writes the result
 * back as text.
 */
#include "app/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdint>

#include "common/text.h"

namespace mirvano {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), hore_(new QToolButton(this)), dole_(new QToolButton(this)) {
  hore_->setObjectName(QStringLiteral("hore"));
  dole_->setObjectName(QStringLiteral("dole"));
  for (QToolButton* tlacidlo : {hore_, dole_}) {
    // A click on an arrow leaves the keyboard focus where it was; the widget itself is reached by
    // Tab.
    tlacidlo->setFocusPolicy(Qt::NoFocus);
    tlacidlo->setAutoRepeat(true);
    tlacidlo->setAutoRaise(false);
  }
  hore_->setArrowType(Qt::UpArrow);
  dole_->setArrowType(Qt::DownArrow);
  connect(hore_, &QToolButton::clicked, this, [this] { Krok(+1); });
  connect(dole_, &QToolButton::clicked, this, [this] { Krok(-1); });
  setFocusPolicy(Qt::TabFocus);
}

void UpDown::NastavBuddy(QLineEdit* buddy) {
  buddy_ = buddy;
  // Every number the editor shows becomes the last readable position.
  connect(buddy, &QLineEdit::textChanged, this, [this] { Pozicia(); });
}

void UpDown::NastavRozsah(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, because std::clamp requires ordered bounds.
  maximum_ = std::max(minimum, maximum);
  posledna_ = std::clamp(posledna_, minimum_, maximum_);
}

int UpDown::Pozicia() const {
  if (buddy_) {
    if (const std::optional<std::int32_t> cislo = CeleCislo(buddy_->text().toStdString()))
      posledna_ = *cislo;
  }
  return posledna_;
}

void UpDown::NastavPoziciu(int pozicia) {
  // Only the low 16 bits count: 40000 becomes -25536.
  posledna_ = static_cast<std::int16_t>(static_cast<std::uint16_t>(pozicia & 0xFFFF));
  if (buddy_) buddy_->setText(QString::number(posledna_));
}

void UpDown::Krok(int smer) {
  if (!isEnabled()) return;
  const int stara = Pozicia();
  // An editor number outside the range is pulled in: 150 with a maximum of 100 steps up to 100.
  const int nova = std::clamp(stara + smer, minimum_, maximum_);
  if (nova != stara) NastavPoziciu(nova);
}

void UpDown::keyPressEvent(QKeyEvent* udalost) {
  switch (udalost->key()) {
    case Qt::Key_Up:
      Krok(+1);
      break;
    case Qt::Key_Down:
      Krok(-1);
      break;
    default:
      QWidget::keyPressEvent(udalost);
  }
}

void UpDown::resizeEvent(QResizeEvent*) {
  const int horna = height() / 2;
  hore_->setGeometry(0, 0, width(), horna);
  dole_->setGeometry(0, horna, width(), height() - horna);
}

}  // namespace mirvano
