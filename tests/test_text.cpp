#include <gtest/gtest.h>

#include "common/text.h"

namespace mirvano {
namespace {

TEST(Text, CopyCutsByOneBasedStartAndCount) {
  struct Pripad {
    long long start, pocet;
    const char* vysledok;
  } pripady[] = {{1, 3, "abc"}, {2, 2, "bc"}, {4, 10, "def"}, {0, 2, "ab"}, {-5, 1, "a"},
                 {7, 1, ""},    {6, 5, "f"},  {1, 0, ""},     {3, -1, ""}};
  for (const auto& p : pripady)
    EXPECT_EQ(Copy("abcdef", p.start, p.pocet), p.vysledok) << p.start << "," << p.pocet;
}

TEST(Text, PosTrimAndWholeNumbers) {
  EXPECT_EQ(Pos("KS:", "VS:1 KS:2"), 6u);
  EXPECT_EQ(Pos("ks:", "VS:1 KS:2"), 0u);
  EXPECT_EQ(Trim("\t  a b \x01\r"), "a b");
  EXPECT_EQ(Trim("   "), "");

  for (const char* dobre : {"0", "+5", "-12", "2147483647", "-2147483648", "007"})
    EXPECT_TRUE(JeCeleCislo(dobre)) << dobre;
  for (const char* zle : {"", "+", "-", " 1", "1 ", "1.5", "2147483648", "-2147483649", "$1F",
                          "0x10", "1e3", "99999999999999999999"})
    EXPECT_FALSE(JeCeleCislo(zle)) << zle;
}

TEST(Text, AmountsReadAsTheTotalsCountThem) {
  EXPECT_EQ(CitajSumu("050"), 50);
  EXPECT_EQ(CitajSumu("  -125000x9"), -125000);
  EXPECT_EQ(CitajSumu("abc"), 0);
  EXPECT_EQ(CitajSumu("99999999999999999999999"), INT64_MAX);
  EXPECT_EQ(SucetBezPretecenia(INT64_MAX, 1), INT64_MAX);
}

TEST(Text, LinesEndAtCrLfLfOrCr) {
  struct Pripad {
    std::string text;
    std::vector<std::string> riadky;
  } pripady[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& p : pripady) {
    // Lines of a text kept inside, and of bytes the caller keeps.
    const Riadky vlastne(p.text), pohlad(Riadky::kPohlad, p.text);
    for (const Riadky* r : {&vlastne, &pohlad}) {
      std::vector<std::string> skutocne;
      for (std::size_t i = 0; i < r->size(); ++i) skutocne.emplace_back((*r)[i]);
      EXPECT_EQ(skutocne, p.riadky) << p.text;
    }
  }
}

TEST(Text, NamesCompareWithoutRegardToCase) {
  EXPECT_LT(PorovnajNazvy("a.txt", "B.txt"), 0);
  EXPECT_GT(PorovnajNazvy("B.txt", "a.txt"), 0);
  EXPECT_NE(PorovnajNazvy("a.txt", "A.txt"), 0);  // still a total order
  EXPECT_EQ(PorovnajNazvy("a.txt", "a.txt"), 0);
  EXPECT_EQ(PrvyRozdiel("abc", "abc"), 0u);
  EXPECT_EQ(PrvyRozdiel("abx", "abc"), 3u);
  EXPECT_EQ(PrvyRozdiel("abc ", "abc"), 4u);
  EXPECT_EQ(PrvyRozdiel("ab", "abc"), 3u);
}

}  // namespace
}  // namespace mirvano
