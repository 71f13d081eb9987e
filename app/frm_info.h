// The release-notes window: shows release.nfo as it stood when the program
// started.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmInfo;
}

namespace mirvano {

class TfrmHlavny;

class TfrmInfo : public QDialog {
  Q_OBJECT

 public:
  // Reads the release notes from the path that the main window holds; a file
  // that exists but cannot be read is reported through the main window's
  // general error box, and the window stays empty.
  explicit TfrmInfo(TfrmHlavny& hlavny);
  ~TfrmInfo() override;

 private:
  void FormCreate(TfrmHlavny& hlavny);

  std::unique_ptr<Ui::frmInfo> ui_;
};

}  // namespace mirvano
