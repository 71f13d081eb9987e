#include "docasne.h"

#include <fstream>
#include <iterator>
#include <random>

namespace mirvano::test {

DocasnyPriecinok::DocasnyPriecinok() {
  std::random_device nahoda;
  do {
    cesta_ = fs::temp_directory_path() /
             ("mirvano-test-" + std::to_string(nahoda()) + "-" + std::to_string(nahoda()));
  } while (!fs::create_directory(cesta_));
}

fs::path DocasnyPriecinok::operator/(const std::string& nazov) const {
  return cesta_ / fs::path(std::u8string(nazov.begin(), nazov.end()));
}

DocasnyPriecinok::~DocasnyPriecinok() {
  std::error_code ignoruj;
  fs::permissions(cesta_, fs::perms::owner_all, fs::perm_options::add, ignoruj);
  fs::remove_all(cesta_, ignoruj);
}

void ZapisSubor(const fs::path& cesta, std::string_view obsah) {
  std::ofstream subor(cesta, std::ios::binary | std::ios::trunc);
  subor.write(obsah.data(), static_cast<std::streamsize>(obsah.size()));
}

std::string CitajSubor(const fs::path& cesta) {
  std::ifstream subor(cesta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(subor), std::istreambuf_iterator<char>());
}

}  // namespace mirvano::test
