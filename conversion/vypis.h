// The statement model shared by the readers and the writers, the writer
// interface of the run, and the writer of .clr statements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/vysledok.h"

namespace mirvano {

// Every line of a statement file ends in CR LF on disk, on every platform.
inline constexpr std::string_view kKoniecRiadku = "\r\n";

// One transaction. Texts are bytes as the input file holds them.
struct PolozkaVypisu {
  int PoradoveCislo = 0;         // assigned by the writer, 1-based
  std::string DatumSpracovania;  // yyyymmdd
  std::string DatumZuctovania;   // yyyymmdd
  std::string Suma;              // hundredths as decimal digits, no separator
  std::string Mena;              // currency code
  bool Debet = false;            // true: money leaves the own account
  std::string PrefixProtiuctu;
  std::string CisloProtiuctu;
  std::string KodBankyProtiuctu;
  std::string KonstantnySymbol;
  std::string VariabilnySymbol;
  std::string SpecifickySymbol;
  std::string TextPolozky;  // at most 20 bytes
  // The export's own identifier of the transaction (a bank's reference),
  // UTF-8; empty when the export gives none. No statement format writes it:
  // the record of conversions tells items apart by it.
  std::string IdTransakcie;
  // The own account that the item is of, as the export writes it, for a
  // file that holds several accounts' items; empty when the file states
  // one account for all its items (Prehliadka::VlastneUcty) or none. No
  // statement format writes it, and it is no part of the item's key: the
  // record keeps items by account already.
  std::string VlastnyUcet = {};
  friend bool operator==(const PolozkaVypisu&, const PolozkaVypisu&) = default;
};

// One output statement. Totals and balances are 64-bit hundredths, so a large
// statement cannot wrap into a wrong amount or sign.
struct Vypis {
  int CisloVypisu = 0;            // 1 to 999
  std::string DatumVypisu;        // DatumSpracovania of the last item appended
  std::string DatumPrvejPolozky;  // DatumSpracovania of the first item appended
  std::string KodBanky;           // own bank code
  std::string CisloUctu;          // own account number as entered
  std::string MenaVypisu;         // Mena of the last item appended
  int PocetPoloziek = 0;
  std::int64_t SumaPoloziek = 0;
  std::int64_t ObratDebet = 0;
  std::int64_t ObratKredit = 0;
  std::int64_t PociatocnyZostatok = 0;
  // True when the export states the opening balance; otherwise the
  // statement starts from 0 and its closing balance is the change alone.
  bool MaPociatocnyZostatok = false;
  std::int64_t KonecnyZostatok() const;
};

// The code page of a statement's texts: Windows-1250, or UTF-8 where the
// export's texts are UTF-8 and reach the statement as they are.
enum class KodovanieVypisu { Windows1250, Utf8 };

// The item as a statement in code page `kodovanie` takes it: `polozka`
// itself when none of its texts holds a control character, else its copy
// in `kopia` with a blank for each control byte (0x00 to 0x1F and 0x7F, and
// in UTF-8 both bytes of a C1 control, C2 80 to C2 9F). Every other byte
// stays as it is, so a field keeps its width in bytes.
const PolozkaVypisu& BezRiadiacich(const PolozkaVypisu& polozka, KodovanieVypisu kodovanie,
                                   PolozkaVypisu& kopia);

// What the run asks of an output format. A writer is made once per run and
// builds one statement at a time.
class Zapisovac {
 public:
  virtual ~Zapisovac() = default;
  // Starts an empty statement.
  virtual void Zacni() = 0;
  // Appends one item to the open statement.
  virtual void Pridaj(const PolozkaVypisu& polozka) = 0;
  // Gives the open statement the opening balance that the export states
  // (hundredths, negative for a debit balance): its closing balance is then
  // that and its items. A statement that is given none starts from 0.
  virtual void NastavPociatocnyZostatok(std::int64_t zostatok) = 0;
  // Completes the statement with its number and answers its whole text, every
  // line ended by CR LF. The text stays valid until the next Zacni; the caller
  // may take it (move it out) instead of copying it.
  virtual std::string& Uzavri(int cisloVypisu) = 0;
  // Date of the statement: the processing date of its last item.
  virtual const std::string& DatumVypisu() const = 0;
  // The statement as it stands: its items counted and totalled.
  virtual const Vypis& StavVypisu() const = 0;
  // Output file name of a statement of the input file `vstupnyNazov` with
  // the date text `datum`. Reads nothing but what construction set: the run
  // asks it while another thread builds the next export's statements.
  virtual std::string VystupnyNazov(std::string_view vstupnyNazov,
                                    std::string_view datum) const = 0;
};

// The two parts that a statement file's name is built from, each checked
// before a name is made of it; both change nothing.
// The export's own name, as the listing of the input folder gives it: fails
// with the reason for one that is not a plain file name: empty, "." or "..",
// a slash or a backslash, a control character (C1 controls of UTF-8 too),
// or on Windows a character that it refuses in a name (< > : " | ? *).
Vysledok<void> SkontrolujNazovExportu(std::string_view nazov);
// The statement date: fails with the reason unless it is eight digits.
Vysledok<void> SkontrolujDatumVypisu(std::string_view datum);

// The Tatra Banka InternetBanking statement (.clr): an item block of tagged
// lines per item, then a trailer of six lines. Its texts are in `kodovanie`,
// which tells which of their bytes are control characters (BezRiadiacich).
class ClrZapisovac final : public Zapisovac {
 public:
  ClrZapisovac(std::string kodBanky, std::string cisloUctu,
               KodovanieVypisu kodovanie = KodovanieVypisu::Windows1250);

  void Zacni() override;
  void Pridaj(const PolozkaVypisu& polozka) override;
  // The trailer then states it as the opening balance, and the closing
  // balance as that and the items.
  void NastavPociatocnyZostatok(std::int64_t zostatok) override;
  std::string& Uzavri(int cisloVypisu) override;
  const std::string& DatumVypisu() const override { return vypis_.DatumVypisu; }
  const Vypis& StavVypisu() const override { return vypis_; }
  std::string VystupnyNazov(std::string_view vstupnyNazov, std::string_view datum) const override;

 private:
  Vypis vypis_;
  std::string text_;
  std::size_t dlzkaPoslednej_ = 0;  // of the text of the last statement
  const KodovanieVypisu kodovanie_;
  PolozkaVypisu cista_;  // an item whose control bytes became blanks
};

}  // namespace mirvano
