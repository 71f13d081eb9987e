// The about tab: the program's name, what it does, its version, and the
// links to the release notes, the accounting system's and the maker's web
// sites and the remote-support program. It works without the settings
// store, so it is the tab shown when the start-up fails.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class KartaOAplikacii;
}

namespace mirvano {

struct SluzbyOkna;

class TKartaOAplikacii : public QWidget {
  Q_OBJECT

 public:
  explicit TKartaOAplikacii(QWidget* parent = nullptr);
  ~TKartaOAplikacii() override;

  // The desktop the links open through, and the remote-support program's
  // path; the services outlive the tab.
  void Pripoj(const SluzbyOkna& sluzby, QString pomoc);
  // The program's version, shown on the version link.
  void NastavVerziu(const QString& verzia);

 signals:
  // The version was clicked: the release notes are to be shown.
  void poznamky();

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  std::unique_ptr<Ui::KartaOAplikacii> ui_;
  const SluzbyOkna* sluzby_ = nullptr;
  QString pomoc_;
};

}  // namespace mirvano
