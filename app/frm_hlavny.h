// The program's one window: the run tab with its log and start button, the
// settings tab whose editors are the live copy of the settings, and the about
// tab. The window owns the connection to the settings database for its whole
// life.
#pragma once

#include <QPointer>
#include <QRect>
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
#include <system_error>
#include <utility>

#include "common/subory.h"
#include "conversion/beh.h"
#include "conversion/vlastny_ucet.h"
#include "settings/databaza.h"
#include "settings/mapovania.h"
#include "settings/nastavenia.h"
#include "settings/spustenie.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QModelIndex;
class QThread;

namespace Ui {
class frmHlavny;
}

namespace mirvano {

class TfrmInfo;
class TKartaHistorie;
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

  // The settings check of the run tab: clears the run log, writes a summary
  // of the selected profile's settings (its name first) or the problems
  // found into it, and enables the start button only when nothing is
  // missing and the number is confirmed (the trial button whatever the
  // number), and "Spustiť všetky" only when some profile can run; then
  // warns of profiles that would share an output folder and an account.
  // With `suhrn` false it only sets the buttons and leaves the log as it is
  // (after a run).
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
  // Puts a profile's stored settings into the editors; they are then the
  // settings the window knows as stored (ulozene_).
  void NaplnEditory(const Nastavenia& nastavenia);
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

  // Profiles: the selector over the tabs and its buttons.
  // Fills the selector from the store, `profil` selected; false when the
  // profiles cannot be read.
  bool NaplnProfily(std::int64_t profil);
  void cbProfilChange(int index);
  // Selects `profil`: noted in the store, its settings into the editors, a
  // fresh summary when the run tab shows.
  void VyberProfil(std::int64_t profil);
  void btnNovyProfilClick();
  void btnPremenovatProfilClick();
  void btnOdstranitProfilClick();
  // The name of the selected profile as the selector shows it.
  QString NazovProfilu() const;
  // A box that says why a profile could not be changed.
  void ChybaProfilu(const QString& co, const std::string& dovod);
  void PripravOAplikacii();
  void PrisposobRozlozenie();
  void PrisposobRiadokVerzie();

  // Run tab.
  void tsSpustenieShow();
  void btnStartClick();
  void btnSkuskaClick();
  void btnSpustitVsetkyClick();
  // Starts a run of the selected profile, or a trial run that changes
  // nothing; with `vsetky`, a run of every profile in turn.
  void SpustiBeh(bool skuska, bool vsetky = false);
  void KoniecBehu(TStartThread* vlakno);
  // The run tab's offers: the log file of runs, and the output folder of the
  // last run (from its end on).
  void OtvorDennik();
  void OtvorVystupnyPriecinok();
  // The next statement number as the store holds it, into the up-down;
  // false when the store cannot be read.
  bool NacitajCisloVypisu();

  // Settings tab.
  // The folder dialog, opening at `cesta`; a chosen folder replaces it.
  bool VyberPriecinok(const QString& vyzva, QString& cesta);
  // A chosen folder into its editor, stored at once.
  void VyberPriecinokDoEditora(const QString& vyzva, QLineEdit* editor, Stlpec stlpec);
  // Marks each folder editor whose folder does not exist: a warning icon at
  // its end and the reason as its tooltip; the output editor then also
  // offers to create its folder. Follows every edit, a profile's settings
  // put in, and the showing of the settings tab.
  void OznacPriecinky();
  // Creates the folder that the output editor names, with its parents, and
  // stores it; a failure is told in an error box.
  void VytvorVystupnyPriecinok();
  void edtPriecinokVstupExit();
  void btnPriecinokVstupClick();
  void edtPriecinokVystupExit();
  void btnPriecinokVystupClick();
  // The conversion list: the built-in conversions, then the stored mappings
  // by name, each item with its conversion's key as its data; the profile's
  // conversion selected again. False when the mappings cannot be read.
  bool NaplnKonverzie();
  // Selects the item of the profile's conversion, the one whose key is the
  // stored one (ulozene_.Format); none for a key that no item carries.
  void VyberKonverziuProfilu();
  // The stored mapping selected in the list; nullopt for a built-in
  // conversion or none.
  std::optional<std::int64_t> VybraneMapovanie() const;
  // Stores the key that the item carries: a built-in conversion's, or a
  // mapping's while that mapping is stored.
  void cbFormatChange(int index);
  // The bank code label: the conversion's own, or the chosen mapping's.
  void NastavKodBanky();

  // The "Mapovania" button's menu. Its actions on the selected mapping are
  // enabled only while one is selected.
  void PovolMapovania();
  // The stored mapping chosen in the conversion list; nothing when a
  // built-in conversion is chosen, or (after an error box) when it cannot be
  // read.
  std::optional<UlozeneMapovanie> NacitajVybraneMapovanie();
  // "Nové mapovanie…" (`nove`) and "Upraviť mapovanie…": the mapping editor;
  // what it confirms is stored, a new mapping chosen for the profile.
  void OtvorEditorMapovania(bool nove);
  // Stores the mapping text `json` as a new mapping and makes the profile
  // convert by it; a refusal is told in an error box that begins with `co`.
  // Answers whether it was stored.
  bool PridajAVyberMapovanie(const std::string& json, const QString& co);
  // Reads a mapping file chosen in the file dialog and stores it.
  void ImportujMapovanie();
  // Writes the selected mapping's stored text into a file chosen in the
  // save dialog, whole and on the disk, or not at all.
  void ExportujMapovanie();
  // The stored mapping whose name the mapping file's text `json` bears.
  std::optional<UlozeneMapovanie> MapovanieRovnakehoMena(const std::string& json);
  // Removes the selected mapping after a question (No by default); the
  // profile is then left without a conversion. Refused while another
  // profile converts by it.
  void OdstranMapovanieClick();
  // The typed-character filter of the statement number editor: answers true when
  // the key press was a typed character, which the filter alone handles.
  bool FilterZnakov(QLineEdit* editor, int limit, QKeyEvent* udalost);
  void edtCisloUctuChange();
  // What the conversion chosen in the editors does with the own account: the
  // rule of the account editor.
  CielUctu CielUctuEditorov();
  void edtCisloVypisuChange();
  // True when the number of the selected profile is unconfirmed (the
  // settings started over from the template); false when it is confirmed or
  // cannot be read.
  bool CisloNepotvrdene();
  // Shows "Potvrdiť číslo" beside the statement number while it is
  // unconfirmed, and gives it room.
  void ZobrazPotvrdenie();
  // Stores the number shown as the next statement number and confirms it; a
  // store that fails is told as every setting's.
  void btnPotvrditCisloClick();
  // Stores the currency once it is a whole code, in capitals, or empty.
  void edtMenaChange(const QString& text);
  void cbPeriodicitaChange(int index);
  // Stores one setting; a store that fails puts kNeulozene into the status
  // bar's run panel (the editor keeps its text), one that goes through takes
  // it away again. Answers whether it went through.
  bool Uloz(Stlpec stlpec, const QString& hodnota);
  // The status bar's run panel after a store: kNeulozene when it failed,
  // taken away again when one goes through. Answers `ulozene`.
  bool OznacUlozenie(bool ulozene);

  // History tab: the record of conversions, read on a thread of its own
  // when the tab is first shown, and what was recorded since each time
  // after (TKartaHistorie).
  void tsHistoriaShow();

  // About tab.
  void lblVerziaCisloClick();
  void lblPohodaClick();
  void VyrobcaClick();
  void lblVzdialenaPomocClick();

  // The window's side of a run: its state while a run lasts, and the run's
  // events.
  void NastavStavBehu(const QString& text);
  void NastavKurzorCakania(bool cakanie);
  void PovolOkno(bool povolit);
  // The profile selector and its buttons; "Odstrániť" only while more than
  // one profile stands.
  void PovolProfily(bool povolit);
  void PridajRiadok(const QString& riadok);
  // The run of the editors' settings, with the profile's mapping read from
  // the store; fails with the reason line when that mapping cannot be used.
  Vysledok<NastaveniaBehu> NastaveniaBehuZEditorov();
  // The settings of the editors as the store keeps them (the number aside).
  Nastavenia NastaveniaZEditorov() const;
  void VypisZapisany(int cislo, int dalsieCislo);
  void ProfilBehu(qint64 profil);
  // Which export of how many the run converts, in the status bar.
  void Postup(int poradie, int pocet, const QString& nazov);

  std::unique_ptr<Ui::frmHlavny> ui_;
  QLabel* panelVyrobca_ = nullptr;
  QLabel* panelStav_ = nullptr;
  QAction* actZaznamBehov_ = nullptr;
  QAction* actVystupnyPriecinok_ = nullptr;
  QAction* actChybaVstup_ = nullptr;         // the input folder does not exist
  QAction* actChybaVystup_ = nullptr;        // the output folder does not exist
  QAction* actVytvoritVystup_ = nullptr;     // creates the output folder
  QPushButton* btnPotvrditCislo_ = nullptr;  // confirms an unconfirmed number
  // The number editor and its up-down, without and with that button shown.
  std::pair<QRect, QRect> geometriaCisla_, geometriaCislaSPotvrdenim_;
  // The "Mapovania" button's menu.
  QAction* actNoveMapovanie_ = nullptr;
  QAction* actUpravitMapovanie_ = nullptr;
  QAction* actImportovatMapovanie_ = nullptr;
  QAction* actExportovatMapovanie_ = nullptr;
  QAction* actOdstranitMapovanie_ = nullptr;
  // The selected profile's settings as the window last read them from the
  // store or stored them itself: what a change made outside the window is
  // told from. Its conversion (the key in Format) is shown even when the
  // list has no item for it.
  Nastavenia ulozene_;
  // The identity of user.dat when the window connected to it: another
  // file at that path (a restored copy) is connected to again.
  IdentitaSuboru identitaDatabazy_;
  // True while the editors are filled with what changed outside the
  // window: their change handlers then store nothing.
  bool plnenieZUlozenych_ = false;
  // The lines that tell of changes made outside the window; the settings
  // check repeats them below its summary until a run starts or another
  // profile is selected.
  QStringList zmenyMimoOkna_;
  std::filesystem::path suborDennika_;
  QString vystupPoslednehoBehu_;  // the output folder of the last run
  SluzbyOkna sluzby_;
  CestyAplikacie cesty_;
  Databaza db_;
  bool spustenieUspesne_ = false;
  // Why the start-up could not take the program folder's lock; empty when it
  // took it.
  std::error_code chybaZamkuSpustenia_;
  // What the last settings check allowed: a run, and a trial run.
  bool startPovoleny_ = false;
  bool skuskaPovolena_ = false;
  bool vsetkyPovolene_ = false;
  std::string verzia_;  // the program's version, read once
  // The start-up running beside the building of the window; it alone uses
  // db_ until FormCreate has its answer.
  std::future<VysledokSpustenia> spustenie_;
  bool kurzorCakania_ = false;
  bool behBezi_ = false;
  bool zatvorPoBehu_ = false;
  bool zatvara_ = false;
  bool skuska_ = false;          // the run in progress is a trial
  std::int64_t profil_ = 0;      // the profile selected
  std::int64_t profilBehu_ = 0;  // the profile whose run is in progress
  QPointer<TfrmInfo> frmInfo_;
  // What the start-up has to tell once the window shows; empty when nothing.
  QString upozornenie_;
  // Held during the start-up, and from the click on the start button until
  // the run has ended.
  ZamokSuboru zamok_;
  TKartaHistorie* kartaHistorie_ = nullptr;
};

}  // namespace mirvano
