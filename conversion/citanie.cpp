#include "conversion/citanie.h"

namespace mirvano {

std::string Datum(std::string_view text, long long zaciatok, long long odstup) {
  std::string datum(Copy(text, zaciatok + 2 * odstup, 4));
  datum += Copy(text, zaciatok + odstup, 2);
  datum += Copy(text, zaciatok, 2);
  return datum;
}

std::string CisliceDatumu(std::string_view text, long long zaciatok, long long odstup) {
  std::string cislice(Copy(text, zaciatok, 2));
  cislice += Copy(text, zaciatok + odstup, 2);
  cislice += Copy(text, zaciatok + 2 * odstup, 4);
  return cislice;
}

}  // namespace mirvano
