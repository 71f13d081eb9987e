// What the tests of the readers of bank statements share: their samples,
// the item that a reader should hand on, and a file read whole by a reader.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/citac.h"
#include "conversion/windows1250.h"
#include "pomocnik.h"

namespace mirvano::test {

// The sample `nazov` of tests/data.
inline std::string Vzorka(const std::string& nazov) {
  return CitajSubor(std::filesystem::path(MIRVANO_VZORKY) / nazov);
}

// An item as the reader should hand it on; texts in UTF-8.
struct Ocakavana {
  std::string Datum, Valuta, Suma;
  bool Debet;
  std::string Prefix, Cislo, Kod, Vs, Ss, Ks, Text, Id, Ucet = {}, Mena = "EUR";

  PolozkaVypisu Polozka() const {
    PolozkaVypisu p;
    p.DatumSpracovania = Datum;
    p.DatumZuctovania = Valuta;
    p.Suma = Suma;
    p.Mena = Mena;
    p.Debet = Debet;
    p.PrefixProtiuctu = Prefix;
    p.CisloProtiuctu = Cislo;
    p.KodBankyProtiuctu = Kod;
    p.VariabilnySymbol = Vs;
    p.SpecifickySymbol = Ss;
    p.KonstantnySymbol = Ks;
    p.TextPolozky = Utf8NaWindows1250(Text);
    p.IdTransakcie = Id;
    p.VlastnyUcet = Ucet;
    return p;
  }
};

inline void PorovnajPolozky(const std::vector<PolozkaVypisu>& polozky,
                            const std::vector<Ocakavana>& ocakavane) {
  ASSERT_EQ(polozky.size(), ocakavane.size());
  for (std::size_t i = 0; i < polozky.size(); ++i)
    EXPECT_EQ(polozky[i], ocakavane[i].Polozka()) << "item " << i + 1;
}

// The file `obsah` as `citac` hands it on; a failure fails the test.
inline ZachytenyExport Precitaj(const Citac& citac, const std::string& obsah) {
  const Riadky riadky(obsah);
  ZachytenyExport export_;
  const Vysledok<void> v = citac.Citaj(riadky, ' ', export_);
  EXPECT_TRUE(v.ok()) << v.dovod();
  return export_;
}

}  // namespace mirvano::test
