// The program's one window: a shell of layouts that holds the profile bar,
// the tabs (run, settings, history, about), each a class of its own, and
// the status bar, and that runs the start-up and the runs. The window owns
// the connection to the settings database for its whole life.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "common/subory.h"
#include "settings/databaza.h"
#include "settings/spustenie.h"
#include "sluzby/start.h"

class QLabel;

namespace Ui {
class frmHlavny;
}

namespace mirvano {

class TfrmInfo;
class TKartaHistorie;
class TKartaNastavenia;
class TKartaSpustenia;
class TPanelProfilov;
class TStartThread;

// What the window asks of the desktop. The program takes the system's own
// (Systemove); the tests put in theirs, so that no dialog waits for a person.
struct SluzbyOkna {
  // The folder of the program's files; empty means the folder of the
  // executable.
  std::filesystem::path PriecinokProgramu;
  // The user's data folder, which holds the log of runs; empty means Qt's
  // QStandardPaths::AppDataLocation (the same folder that mirvano-cli
  // computes without Qt, PriecinokDatProgramu).
  std::filesystem::path PriecinokDat;
  // A modal error box over `vlastnik`.
  std::function<void(QWidget* vlastnik, const QString& nadpis, const QString& text)> ZobrazChybu;
  // A modal information box over `vlastnik`.
  std::function<void(QWidget* vlastnik, const QString& nadpis, const QString& text)>
      ZobrazInformaciu;
  // The folder dialog, opening at the folder `zaciatok` (an editor's text) or
  // its nearest existing parent: the chosen folder, or nothing when it was
  // cancelled.
  std::function<std::optional<QString>(QWidget* vlastnik, const QString& vyzva,
                                       const QString& zaciatok)>
      VyberPriecinok;
  // A modal question with Yes and No over `vlastnik`, No the default button
  // (Enter never removes or closes by accident): true for Yes.
  std::function<bool(QWidget* vlastnik, const QString& nadpis, const QString& otazka)> Otazka;
  // Opens a web address in the user's browser.
  std::function<void(const QUrl& adresa)> OtvorAdresu;
  // Starts a program by its path.
  std::function<void(const QString& program)> SpustiProgram;
  // Asks for a line of text, offering `text`: the text, or nothing when the
  // question was cancelled.
  std::function<std::optional<QString>(QWidget* vlastnik, const QString& nadpis,
                                       const QString& vyzva, const QString& text)>
      ZadajText;
  // The file dialog for a file to read, showing the files of `filter`
  // ("Mapovania (*.json)"): the chosen file, or nothing when cancelled.
  std::function<std::optional<QString>(QWidget* vlastnik, const QString& nadpis,
                                       const QString& filter)>
      OtvorSubor;
  // The file dialog for a file to write, offering the name `navrh`: the
  // chosen file (a file there is to be replaced, as the dialog asked), or
  // nothing when cancelled.
  std::function<std::optional<QString>(QWidget* vlastnik, const QString& nadpis,
                                       const QString& navrh, const QString& filter)>
      UlozSubor;
  // The mapping editor on the mapping text `json` (empty: a new mapping):
  // the text as the bookkeeper confirmed it, or nothing when cancelled.
  std::function<std::optional<std::string>(QWidget* vlastnik, const std::string& json)>
      UpravMapovanie;

  static SluzbyOkna Systemove();
};

// The accounting system's web site, and the maker's (a build setting).
extern const QString kAdresaPohody;
extern const QString kAdresaVyrobcu;
// The maker's notice in the status bar.
extern const QString kPoznamkaVyrobcu;
// The status bar's run panel after a setting could not be stored, and the
// title of the box that tells of a user.dat replaced at start-up.
extern const QString kNeulozene;
extern const QString kNadpisUpozornenia;

class TfrmHlavny : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmHlavny(SluzbyOkna sluzby = SluzbyOkna::Systemove(), QWidget* parent = nullptr);
  ~TfrmHlavny() override;

  const CestyAplikacie& Cesty() const { return cesty_; }
  // The log file that every run of this window appends to.
  const std::filesystem::path& SuborDennika() const { return suborDennika_; }
  // The release-notes window that the version label shows.
  void NastavOknoInfo(TfrmInfo* info);
  // The application's general error box: a failure that nothing else reports.
  void ZobrazVseobecnuChybu(const QString& sprava);
  // True from the click on the start button until the run has unlocked the
  // window.
  bool BehPrebieha() const { return behBezi_; }

  // The settings check of the run tab: clears the run log, writes the
  // summary of the profile shown (SuhrnBehu of the editors' settings) and
  // below it what changed outside the window, and enables Štart, Skúška and
  // "Spustiť všetky" as the summary allows. With `suhrn` false it only sets
  // the buttons and leaves the log as it is (after a run). Answers whether
  // Štart may run.
  bool KontrolaNastaveni(bool suhrn = true);
  // The Id of the profile selected in the window.
  std::int64_t Profil() const { return profil_; }
  // Brings the window to the front, as a second start of the program asks:
  // shown, no longer minimized, raised and active.
  void PrinesDopredu();

 protected:
  // The window's activation takes over what changed in user.dat meanwhile
  // (PrevezmiZmenyMimoOkna).
  bool event(QEvent* udalost) override;
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
  // Closing waits for a run to end; the window's size and place are kept.
  void closeEvent(QCloseEvent* udalost) override;
  // The first showing tells what the start-up left to be told.
  void showEvent(QShowEvent* udalost) override;

 private:
  // Starts the start-up of the settings store (its key derivation takes long)
  // on a thread of its own, while the window is being built. It may make,
  // restore or carry across user.dat only when the program folder's lock
  // could be taken for it; otherwise another run holds the folder, and it
  // only reads.
  void ZacniSpustenie();
  // Completes the creation: waits for the start-up and lets go of the lock,
  // then loads the settings into the editors or tells what failed (a
  // user.dat that needs preparing while another run holds the folder: come
  // back when it has ended).
  void FormCreate();
  // The "Chyba" box of the start-up with `text`; the run, settings and
  // history tabs are then disabled and the about tab is shown.
  void ChybaSpustenia(const QString& text);
  void FormDestroy();
  // The window's size and place as the last closing left them, on a screen
  // that is there; today's size, centred, the first time.
  void ObnovGeometriu();
  void UlozGeometriu();
  // Reads the profiles and the selected profile's settings from user.dat,
  // connecting again first when another file has taken its place (a copy
  // that a console start-up restored). What changed there since the window
  // last read or stored it goes into the editors and the profile selector,
  // without being stored back; an edit of the window's own that is not
  // stored stays. The settings are then checked again, and the run log
  // names what changed. Answers whether anything changed; fails with the
  // reason when user.dat cannot be read. Does nothing (answers false) while
  // a run lasts or when the start-up failed.
  Vysledok<bool> PrevezmiZmenyMimoOkna();

  // Selects `profil`: noted in the store, its settings into the editors, a
  // fresh summary when the run tab shows.
  void VyberProfil(std::int64_t profil);

  // Starts a run of the selected profile, or a trial run that changes
  // nothing; with `vsetky`, a run of every profile in turn.
  void SpustiBeh(bool skuska, bool vsetky);
  void KoniecBehu(TStartThread* vlakno);
  // The next statement number as the store holds it, shown; false when the
  // store cannot be read.
  bool NacitajCisloVypisu();

  // The window's side of a run: its state while a run lasts, and the run's
  // events.
  void NastavStavBehu(const QString& text);
  void NastavKurzorCakania(bool cakanie);
  // While a run lasts: the run tab alone, its log scrollable, its buttons,
  // the profile bar and the other tabs disabled.
  void PovolOkno(bool povolit);
  void PridajRiadok(const QString& riadok);
  void VypisZapisany(int cislo, int dalsieCislo);
  void ProfilBehu(qint64 profil);
  // Which export of how many the run converts, in the status bar.
  void Postup(int poradie, int pocet, const QString& nazov);
  // The status bar's run panel after a store: kNeulozene when it failed,
  // taken away again when one goes through.
  void OznacUlozenie(bool ulozene);

  std::unique_ptr<Ui::frmHlavny> ui_;
  TKartaSpustenia* kartaSpustenia_ = nullptr;
  TKartaNastavenia* kartaNastavenia_ = nullptr;
  TKartaHistorie* kartaHistorie_ = nullptr;
  TPanelProfilov* panelProfilov_ = nullptr;
  QLabel* panelVyrobca_ = nullptr;
  QLabel* panelStav_ = nullptr;
  // The identity of user.dat when the window connected to it: another
  // file at that path (a restored copy) is connected to again.
  IdentitaSuboru identitaDatabazy_;
  // True while what changed outside the window goes into it.
  bool preberanie_ = false;
  // The lines that tell of changes made outside the window; the settings
  // check repeats them below its summary until a run starts or another
  // profile is selected.
  QStringList zmenyMimoOkna_;
  std::filesystem::path suborDennika_;
  QString vystupBehu_;  // the output folder of the run in progress, or of the last
  // The file of the window's own state (its size and place) in the user's
  // data folder.
  std::filesystem::path suborOkna_;
  SluzbyOkna sluzby_;
  CestyAplikacie cesty_;
  Databaza db_;
  bool spustenieUspesne_ = false;
  // What the last settings check allowed: a run, a trial run, a run of
  // every profile.
  bool startPovoleny_ = false;
  bool skuskaPovolena_ = false;
  bool vsetkyPovolene_ = false;
  std::string verzia_;  // the program's version, read once
  // The start under the program folder's lock, and the start-up running
  // beside the building of the window; it alone uses db_ until FormCreate
  // has its answer.
  std::unique_ptr<StartProgramu> start_;
  std::future<VysledokStartu> spustenie_;
  bool kurzorCakania_ = false;
  bool behBezi_ = false;
  bool zatvorPoBehu_ = false;
  bool skuska_ = false;          // the run in progress is a trial
  std::int64_t profil_ = 0;      // the profile selected
  std::int64_t profilBehu_ = 0;  // the profile whose run is in progress
  QPointer<TfrmInfo> frmInfo_;
  // What the start-up has to tell once the window shows; empty when nothing.
  QString upozornenie_;
  // Held from the click on the start button until the run has ended.
  ZamokSuboru zamok_;
};

}  // namespace mirvano
