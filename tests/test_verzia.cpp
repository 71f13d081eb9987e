// The version of the build, as every file that names it outside the code
// names it: the README's package, vcpkg's manifest, the release notes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Citaj(const char* cesta) {
  std::ifstream subor(cesta, std::ios::binary);
  std::stringstream text;
  text << subor.rdbuf();
  return text.str();
}

struct Miesto {
  const char* subor;
  const char* vzor;  // its first group is the version the file names
};

TEST(Verzia, EveryFileNamesTheVersionOfTheBuild) {
  const std::string verzia = MIRVANO_VERZIA_PROJEKTU;
  const Miesto miesta[] = {
      {MIRVANO_README, R"(mirvano_([0-9.]+)_amd64\.deb)"},
      {MIRVANO_VCPKG, R"re("version"\s*:\s*"([0-9.]+)")re"},
      {MIRVANO_POZNAMKY, R"(^Mirvano ([0-9.]+)\n)"},
      {MIRVANO_POZNAMKY, R"(Novinky vo verzii ([0-9.]+)\n)"},
  };
  for (const Miesto& m : miesta) {
    SCOPED_TRACE(std::string(m.subor) + ": " + m.vzor);
    const std::string text = Citaj(m.subor);
    if (text.empty()) GTEST_SKIP() << "no " << m.subor << " here";
    const std::regex vzor(m.vzor);
    std::smatch zhoda;
    ASSERT_TRUE(std::regex_search(text, zhoda, vzor));
    EXPECT_EQ(zhoda[1].str(), verzia);  // the first is the newest
    // A package name never names another version.
    if (std::string(m.vzor).find("amd64") != std::string::npos) {
      for (auto it = std::sregex_iterator(text.begin(), text.end(), vzor);
           it != std::sregex_iterator(); ++it) {
        EXPECT_EQ((*it)[1].str(), verzia);
      }
    }
  }
}

}  // namespace
