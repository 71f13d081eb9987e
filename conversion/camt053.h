// Bank statements in ISO 20022 XML, BankToCustomerStatement (camt.053),
// versions camt.053.001.02 to .08 told by their namespace: every statement
// of the file with its own account, its opening (OPBD, or PRCD) and closing
// booked balance (CLBD), and its booked entries, an item per transaction
// detail where the details state their amounts.
#pragma once

#include <cstdint>

#include "conversion/citac.h"

namespace mirvano {

// The largest camt.053 file that is read: a year of a busy account is a few
// MB. A larger file is refused by its size, before it is parsed.
inline constexpr std::uintmax_t kNajvacsiCamt053 = std::uintmax_t{64} << 20;

// Its XML is read by pugixml, which loads no DTD and no external entity and
// expands no entity but XML's own five and character references. A file
// with a DOCTYPE is refused all the same, as are one nested deeper, or with
// a text or attribute longer, than any statement has.
class CitacCamt053 final : public Citac {
 public:
  // A file that reads as a statement of this kind; refused with the line and
  // the element's path ("Stmt[1]/Ntry[3]/Amt") and why.
  Kontrola Skontroluj(const Riadky& riadky) const override;
  // Every account the statements are of, in the order of their first
  // statement; the key: the latest booking date of a booked item, in file
  // order (' ').
  Prehliadka Prezri(const Riadky& riadky) const override;
  // The booked items in the file's order, the booking date as the day text.
  Vysledok<void> Polozky(const Riadky& riadky, char znacka,
                         const PrijemcaPoloziek& prijemca) const override;
  // The same, with each statement's opening balance before its items and its
  // closing balance after them, and the count of entries left out (pending
  // and the others that are not booked) for the log.
  Vysledok<void> Citaj(const Riadky& riadky, char znacka, PrijemcaExportu& prijemca) const override;
  // The file is read as a tree of its elements.
  bool CitaCelySubor() const override { return true; }
};

}  // namespace mirvano
