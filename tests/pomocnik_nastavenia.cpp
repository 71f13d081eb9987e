#include "pomocnik_nastavenia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace mirvano {

void PrintTo(const Nastavenia& n, std::ostream* os) {
  *os << "{PriecinokVstup \"" << n.PriecinokVstup << "\", PriecinokVystup \"" << n.PriecinokVystup
      << "\", Format " << n.Format << ", CisloUctu \"" << n.CisloUctu << "\", CisloVypisu "
      << n.CisloVypisu << ", Periodicita " << n.Periodicita << "}";
}

namespace test {

fs::path Sablona() { return MIRVANO_SABLONA; }
fs::path Info() { return MIRVANO_INFO; }

Nastavenia SablonoveNastavenia() { return Nastavenia{"", "", 0, "", 1, 0}; }

void VytvorDatabazu(const fs::path& cesta, std::string_view verzia, const Nastavenia& n,
                    const std::string& heslo) {
  ASSERT_TRUE(VytvorDatabazuNastaveni(cesta, heslo, verzia)) << cesta;
  Databaza db(heslo);
  ASSERT_TRUE(db.Pripoj(cesta));
  ASSERT_TRUE(UlozNastavenia(db, n));
  const auto ulozene = NacitajNastavenia(db);
  ASSERT_TRUE(ulozene.has_value());
  ASSERT_EQ(*ulozene, n);
}

Zamok::Zamok(const fs::path& cesta) {
  EXPECT_TRUE(db_.Pripoj(cesta)) << cesta;
  db_.SQL("BEGIN EXCLUSIVE;");
  EXPECT_TRUE(db_.PoslednyUspech()) << "no lock on " << cesta;
}

Zamok::~Zamok() { db_.SQL("ROLLBACK;"); }

std::string VerziaSuboru(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  return VerziaDatabazy(db, cesta);
}

Nastavenia NastaveniaSuboru(const fs::path& cesta) {
  Databaza db(HesloDatabazy());
  if (!db.Pripoj(cesta)) return Nastavenia{"<nedá sa otvoriť>", "", -1, "", -1, -1};
  return NacitajNastavenia(db).value_or(Nastavenia{"<nedá sa načítať>", "", -1, "", -1, -1});
}

}  // namespace test
}  // namespace mirvano
