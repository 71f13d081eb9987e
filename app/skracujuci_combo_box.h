// A drop-down list that shows its selected item shortened with an ellipsis
// when the item is wider than the closed list, and whole as its tooltip; the
// opened list shows every item whole.
#pragma once

#include <QComboBox>
#include <QString>

namespace mirvano {

class SkracujuciComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit SkracujuciComboBox(QWidget* parent = nullptr);

  void showPopup() override;
  // What the tooltip says below the selected item's whole text; none when
  // empty.
  void NastavPopis(const QString& popis);
  // The selected item as the closed list shows it: whole, or shortened with
  // "…" to the room it has.
  QString ZobrazenyText() const;

 protected:
  void paintEvent(QPaintEvent* udalost) override;

 private:
  void NastavTip();

  QString popis_;
};

}  // namespace mirvano
