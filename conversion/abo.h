// The ABO statement (.gpc): a "074" header record for the statement, then one
// "075" record per item; every record 128 bytes of fixed-width fields.
#pragma once

#include <string>
#include <string_view>

#include "conversion/vypis.h"

namespace mirvano {

// Its texts are Windows-1250: a control byte in one is written as a blank
// (BezRiadiacich).
class AboZapisovac final : public Zapisovac {
 public:
  // The length of the extension for a writer whose output name drops the
  // input's extension from its last dot on, whatever its length
  // (".sta", ".mt940").
  static constexpr std::size_t kPoBodku = static_cast<std::size_t>(-1);

  // `cisloUctu` is the own account number as entered in the settings; it is
  // put into ABO order here, once for the whole run. The output name drops
  // the input's last `dlzkaPripony` characters (its extension with the dot),
  // or with kPoBodku everything from the name's last dot on.
  explicit AboZapisovac(std::string cisloUctu, std::size_t dlzkaPripony = 4);

  void Zacni() override;
  void Pridaj(const PolozkaVypisu& polozka) override;
  // The header then states it as the old balance, and the new balance as
  // that and the items.
  void NastavPociatocnyZostatok(std::int64_t zostatok) override;
  std::string& Uzavri(int cisloVypisu) override;
  const std::string& DatumVypisu() const override { return vypis_.DatumVypisu; }
  const Vypis& StavVypisu() const override { return vypis_; }
  // The input name less its extension (its last four characters unless the
  // writer was told another length or kPoBodku), " (",
  // the date and ").gpc": export.csv gives "export (20120331).gpc".
  std::string VystupnyNazov(std::string_view vstupnyNazov, std::string_view datum) const override;

  // Field forms of the records.
  // `text` with "0" put in front up to `sirka`; a longer text stays whole.
  static std::string VyplnNulami(std::string_view text, std::size_t sirka);
  // A yyyymmdd date as DDMMYY.
  static std::string DatumAbo(std::string_view datum);
  // A 6-character prefix and a 10-character number as the 16 characters of
  // an ABO account field: the number reordered, then the prefix.
  static std::string UcetAbo(std::string_view prefix, std::string_view cislo);

 private:
  const std::string vlastnyUcet_;  // own account in ABO order
  const std::size_t dlzkaPripony_;
  Vypis vypis_;
  std::string polozky_;  // the "075" records so far
  std::string text_;     // the finished statement
  PolozkaVypisu cista_;  // an item whose control bytes became blanks
};

}  // namespace mirvano
