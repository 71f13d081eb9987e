// A drop-down list that shows its selected item shortened with an ellipsis
// when the item is wider than the closed list, and whole as its tooltip; the
// opened list shows every item whole.
#pragma once

#include <QComboBox>

namespace mirvano {

class SkracujuciComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit SkracujuciComboBox(QWidget* parent = nullptr);

  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace mirvano
