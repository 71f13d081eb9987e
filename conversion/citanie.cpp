#include "conversion/citanie.h"

#include <algorithm>

namespace mirvano {

std::string Datum(std::string_view text, long long zaciatok, long long odstup) {
  std::string datum;
  Datum(datum, text, zaciatok, odstup);
  return datum;
}

void Datum(std::string& datum, std::string_view text, long long zaciatok, long long odstup) {
  const std::string_view rok = Copy(text, zaciatok + 2 * odstup, 4);
  const std::string_view mesiac = Copy(text, zaciatok + odstup, 2);
  const std::string_view den = Copy(text, zaciatok, 2);
  datum.resize(rok.size() + mesiac.size() + den.size());
  char* z = datum.data();
  z = std::copy(rok.begin(), rok.end(), z);
  z = std::copy(mesiac.begin(), mesiac.end(), z);
  std::copy(den.begin(), den.end(), z);
}

std::string CisliceDatumu(std::string_view text, long long zaciatok, long long odstup) {
  std::string cislice(Copy(text, zaciatok, 2));
  cislice += Copy(text, zaciatok + odstup, 2);
  cislice += Copy(text, zaciatok + 2 * odstup, 4);
  return cislice;
}

}  // namespace mirvano
