#include "pomocnik.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "subory.h"
#include "tatra_txt.h"

namespace mirvano::test {

std::vector<std::string> Subory(const fs::path& priecinok) {
  std::vector<std::string> nazvy;
  for (const auto& e : fs::directory_iterator(priecinok)) nazvy.push_back(NazovUtf8(e.path()));
  std::sort(nazvy.begin(), nazvy.end());
  return nazvy;
}

bool PravaBraniaCitaniu() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() != 0;
#endif
}

std::string SCrLf(const std::vector<std::string>& riadky) {
  std::string text;
  for (const auto& r : riadky) text += r + "\r\n";
  return text;
}

std::string RiadokTatraTxt(const RiadokTxt& r) {
  std::string riadok(278, ' ');
  for (int p : {13, 26, 45, 52, 61, 70, 83, 93, 106, 119, 132, 205, 278}) riadok[p - 1] = '|';
  auto vloz = [&](int pozicia, const std::string& text) {
    riadok.replace(pozicia - 1, text.size(), text);
  };
  vloz(1, r.spracovanie);
  vloz(15, r.zuctovanie);
  vloz(44 - static_cast<int>(r.suma.size()), r.suma);
  vloz(47, r.mena);
  vloz(54, r.typ);
  vloz(63, r.prefix);
  vloz(72, r.cislo);
  vloz(85, r.kod);
  vloz(95, r.ks);
  vloz(108, r.vs);
  vloz(121, r.ss);
  vloz(134, r.ucel);
  vloz(207, r.popis);
  return riadok;
}

std::string SuborTatraTxt(const std::vector<RiadokTxt>& riadky) {
  std::vector<std::string> r{
      std::string(CitacTatraTxt::kCiara), std::string(CitacTatraTxt::kHlavicka1),
      std::string(CitacTatraTxt::kHlavicka2), std::string(CitacTatraTxt::kCiara)};
  for (const auto& riadok : riadky) r.push_back(RiadokTatraTxt(riadok));
  r.emplace_back(CitacTatraTxt::kCiara);
  return SCrLf(r);
}

std::string SuborTatraTxt(std::initializer_list<const char*> datumy) {
  std::vector<RiadokTxt> riadky;
  for (const char* d : datumy) {
    RiadokTxt r;
    r.spracovanie = r.zuctovanie = d;
    r.cislo = "1234567890";
    r.kod = "0200";
    r.ucel = std::string("Platba ") + d;
    riadky.push_back(r);
  }
  return SuborTatraTxt(riadky);
}

}  // namespace mirvano::test
