// The up-down beside the statement number editor: two arrows that step the
// number in the editor (its buddy) within a range. Its position is the
// editor's number; it keeps no number of its own apart from the last number
// the editor held, which stands in while the editor holds no number.
#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace mirvano {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void NastavBuddy(QLineEdit* buddy);
  void NastavRozsah(int minimum, int maximum);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

  // The number in the buddy editor; the last readable one while the editor
  // holds no decimal number.
  int Pozicia() const;
  // Puts the number into the buddy editor, taken as a 16-bit signed number
  // and not limited to the range (the editor's own rule corrects it).
  void NastavPoziciu(int pozicia);
  // One arrow step: the position plus `smer`, kept within the range. Nothing
  // changes when the position is already at that end of the range.
  void Krok(int smer);

  QToolButton* Hore() const { return hore_; }
  QToolButton* Dole() const { return dole_; }

 protected:
  void keyPressEvent(QKeyEvent* udalost) override;
  void resizeEvent(QResizeEvent* udalost) override;

 private:
  QPointer<QLineEdit> buddy_;
  QToolButton* hore_;
  QToolButton* dole_;
  int minimum_ = 0;
  int maximum_ = 100;
  mutable int posledna_ = 0;
};

}  // namespace mirvano
