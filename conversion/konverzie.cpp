// The three conversions: which files, which reader, which writer.
#include "conversion/abo.h"
#include "conversion/beh.h"
#include "conversion/tatra_csv.h"
#include "conversion/tatra_txt.h"
#include "conversion/trustpay.h"

namespace mirvano {

Konverzia KonverziaTatraTxt(const NastaveniaBehu& n) {
  return {".txt", "Vstupný priečinok neobsahuje žiadne *.txt súbory.",
          std::make_unique<CitacTatraTxt>(),
          std::make_unique<ClrZapisovac>(n.KodBanky, n.CisloUctu)};
}

Konverzia KonverziaTrustPay(const NastaveniaBehu& n) {
  return {".csv", "Vstupný priečinok neobsahuje žiadne *.csv súbory.",
          std::make_unique<CitacTrustPay>(),
          std::make_unique<ClrZapisovac>(n.KodBanky, n.CisloUctu)};
}

Konverzia KonverziaTatraCsv(const NastaveniaBehu& n) {
  return {".csv", "Vstupný priečinok neobsahuje žiadne *.csv súbory.",
          std::make_unique<CitacTatraCsv>(), std::make_unique<AboZapisovac>(n.CisloUctu)};
}

Konverzia VyberKonverziu(const NastaveniaBehu& n) {
  switch (n.Format) {
    case 0:
      return KonverziaTatraTxt(n);
    case 1:
      return KonverziaTrustPay(n);
    default:
      return KonverziaTatraCsv(n);
  }
}

}  // namespace mirvano
