// The settings tab: the editors of the profile shown, which are the live
// copy of its settings (each change is stored at once), the conversion list
// with the mappings' menu, the statement number with its confirmation, and
// the marks of folders that do not exist.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "conversion/vlastny_ucet.h"
#include "settings/mapovania.h"
#include "settings/nastavenia.h"

class QAction;
class QLineEdit;

namespace Ui {
class KartaNastavenia;
}

namespace mirvano {

class Databaza;
struct SluzbyOkna;

class TKartaNastavenia : public QWidget {
  Q_OBJECT

 public:
  explicit TKartaNastavenia(QWidget* parent = nullptr);
  ~TKartaNastavenia() override;

  // The store the editors store into, the desktop they ask through, and the
  // name of the profile shown (for questions that name it); all outlive the
  // tab. Until Pripravene the store is the start-up's: nothing touches it.
  void Pripoj(Databaza& db, const SluzbyOkna& sluzby, std::function<QString()> nazovProfilu);
  // The start-up has answered with settings: the store is the tab's to use.
  void Pripravene();

  // The conversion list: the built-in conversions, then (once Pripravene)
  // the stored mappings by name, each item with its conversion's key as its
  // data; the profile's conversion selected again. False when the mappings
  // cannot be read.
  bool NaplnKonverzie();
  // Shows profile `profil` with its stored settings `n`; the editors store
  // into it from now on. With `ulozitZnova`, the account and the number are
  // stored again as the editors take them (a stored number outside 1 to 999
  // comes back within them), as an edit would store them; without it
  // nothing is stored (what the store has just given).
  void ZobrazProfil(std::int64_t profil, const Nastavenia& n, bool ulozitZnova = true);
  // The settings the editors hold, the number shown among them. The
  // conversion is the key of the item chosen, or the profile's own when the
  // list holds no item of it (a mapping removed, a key of no conversion).
  Nastavenia NastaveniaZEditorov() const;
  // The profile's settings as the tab last read them from the store or
  // stored them itself: what a change made outside the window is told from.
  const Nastavenia& Ulozene() const { return ulozene_; }
  // Shows `cislo` as the next statement number without storing it: the
  // number that a run gave (during a run), or that the store holds
  // (`ulozene`: the number a change outside is told from).
  void UkazCisloVypisu(int cislo, bool ulozene);
  // Takes into the editors what the store `n` holds and the tab did not
  // read or store itself, without storing it back; an edit that could not
  // be stored stays. Answers the names of the settings that changed, and
  // "potvrdenie čísla" when the number was confirmed or unconfirmed.
  QStringList PrevezmiZmeny(const Nastavenia& n);
  // While a run lasts the run stores the number with the record of each
  // export; the tab only shows it.
  void NastavBehBezi(bool bezi) { behBezi_ = bezi; }
  // The window is closing: a folder typed and not yet stored is let go.
  void NastavZatvaranie() { zatvara_ = true; }

 signals:
  // A setting was stored (`ulozene`), or could not be.
  void ulozenie(bool ulozene);

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
  void showEvent(QShowEvent* udalost) override;

 private:
  // Stores one setting and notes it as stored; answers and signals whether
  // it went through.
  bool Uloz(Stlpec stlpec, const QString& hodnota);
  bool OznacUlozenie(bool ulozene);
  // The number as the store keeps it, from a stored value: the 16 bits of
  // a signed number, within 1 to 999.
  static int CisloZUlozeneho(int cislo);

  // Folders.
  // The folder dialog, opening at the editor's text; a chosen folder goes
  // into the editor and is stored at once.
  void VyberPriecinokDoEditora(const QString& vyzva, QLineEdit* editor, Stlpec stlpec);
  // Marks each folder editor whose folder does not exist: a warning icon at
  // its end and the reason as its tooltip; the output editor then also
  // offers to create its folder. Follows every edit, a profile's settings
  // put in, and the showing of the tab.
  void OznacPriecinky();
  // Creates the folder that the output editor names, with its parents, and
  // stores it; a failure is told in an error box.
  void VytvorVystupnyPriecinok();

  // The conversion and its mappings.
  // Selects the item of the profile's conversion, the one whose key is the
  // stored one (ulozene_.Format); none for a key that no item carries.
  void VyberKonverziuProfilu();
  // The stored mapping selected in the list; nullopt for a built-in
  // conversion or none.
  std::optional<std::int64_t> VybraneMapovanie() const;
  // Stores the key that the item carries: a built-in conversion's, or a
  // mapping's while that mapping is stored.
  void cbFormatChange(int index);
  // The bank code label (KodBankyNastaveni of the editors' settings).
  void NastavKodBanky();
  // What the conversion chosen in the editors does with the own account:
  // the rule of the account editor.
  CielUctu CielUctuEditorov();
  // The "Mapovania" button's menu: its actions on the selected mapping are
  // enabled only while one is selected.
  void PovolMapovania();
  // The stored mapping chosen in the list; nothing when a built-in
  // conversion is chosen, or (after an error box) when it cannot be read.
  std::optional<UlozeneMapovanie> NacitajVybraneMapovanie();
  // "Nové mapovanie…" (`nove`) and "Upraviť mapovanie…": the mapping editor;
  // what it confirms is stored, a new mapping chosen for the profile.
  void OtvorEditorMapovania(bool nove);
  // Stores the mapping text `json` as a new mapping and makes the profile
  // convert by it; a refusal is told in an error box that begins with `co`.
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
  // A box about a mapping.
  void ChybaMapovania(const QString& text);

  // The account, the number and the currency.
  // Store the account at every change, and the number at every number it
  // comes to (not while a run shows its own).
  void edtCisloUctuChange();
  void edtCisloVypisuChange(int cislo);
  // True when the number of the profile shown is unconfirmed (the settings
  // started over from the template); false when it is confirmed or cannot
  // be read.
  bool CisloNepotvrdene();
  // Shows "Potvrdiť číslo" beside the number while it is unconfirmed.
  void ZobrazPotvrdenie();
  // Stores the number shown as the next statement number and confirms it.
  void btnPotvrditCisloClick();
  // Stores the currency once it is a whole code, in capitals, or empty.
  void edtMenaChange(const QString& text);
  // Stores the periodicity picked.
  void cbPeriodicitaChange(int index);

  std::unique_ptr<Ui::KartaNastavenia> ui_;
  Databaza* db_ = nullptr;
  const SluzbyOkna* sluzby_ = nullptr;
  std::function<QString()> nazovProfilu_;
  bool pripravene_ = false;
  std::int64_t profil_ = 0;
  Nastavenia ulozene_;
  // True while the editors are filled with what the store holds: their
  // change handlers then store nothing.
  bool plnenieZUlozenych_ = false;
  bool behBezi_ = false;
  bool zatvara_ = false;
  QAction* actChybaVstup_ = nullptr;      // the input folder does not exist
  QAction* actChybaVystup_ = nullptr;     // the output folder does not exist
  QAction* actVytvoritVystup_ = nullptr;  // creates the output folder
  QAction* actNoveMapovanie_ = nullptr;
  QAction* actUpravitMapovanie_ = nullptr;
  QAction* actImportovatMapovanie_ = nullptr;
  QAction* actExportovatMapovanie_ = nullptr;
  QAction* actOdstranitMapovanie_ = nullptr;
};

}  // namespace mirvano
