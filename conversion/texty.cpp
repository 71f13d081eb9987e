/*
 * Builds Slovak phrases and log-ready text from counts, sums and names handed in by the caller.
 * Each function works only on its arguments and returns a new string, so no order of calls is
 * needed. The sentence builders insert names exactly as given; escaping happens only in
 * CitatelnyNazov, which walks the bytes once and copies or escapes them.
 */
#include "conversion/texty.h"

namespace mirvano {

// Only the values 2 to 4 themselves take the second form: 0, 22 and negative counts all fall to
// `pat`.
std::string Pocet(long long pocet, const char* jeden, const char* dva, const char* pat) {
  return std::to_string(pocet) + " " + (pocet == 1 ? jeden : pocet >= 2 && pocet <= 4 ? dva : pat);
}

std::string PocetPoloziek(int pocet) {
  const char* tvar = pocet == 1 ? "položku" : (pocet >= 2 && pocet <= 4 ? "položky" : "položiek");
  return std::to_string(pocet) + " " + tvar;
}

std::string Vymenuj(const std::vector<std::string>& casti) {
  std::string text;
  for (std::size_t i = 0; i < casti.size(); ++i) {
    // The last part is joined by " a " and earlier ones by a comma, so two parts give "17 a 18"
    // with no comma.
    if (i > 0) text += i + 1 == casti.size() ? " a " : ", ";
    text += casti[i];
  }
  return text;
}

std::string CitatelnyNazov(std::string_view nazov) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(nazov.size());
  // The unsigned parameter keeps both indexes within 0 to 15; a signed char above 0x7F would shift
  // to a negative index.
  auto hex = [&](unsigned char c) {
    text += "\\x";
    text += kHex[c >> 4];
    text += kHex[c & 15];
  };
  for (std::size_t i = 0; i < nazov.size();) {
    const auto c = static_cast<unsigned char>(nazov[i]);
    if (c == '\n' || c == '\r' || c == '\t') {
      text += c == '\n' ? "\\n" : (c == '\r' ? "\\r" : "\\t");
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      hex(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence stays; any other byte is written out.
    const std::size_t dlzka = c >= 0xC2 && c <= 0xDF   ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
    // The length is checked first, so a sequence cut off at the end of the name is never read past
    // it.
    bool platna = dlzka > 0 && i + dlzka <= nazov.size();
    for (std::size_t k = 1; platna && k < dlzka; ++k)
      platna = (static_cast<unsigned char>(nazov[i + k]) & 0xC0) == 0x80;
    if (platna && dlzka >= 3) {
      const auto d = static_cast<unsigned char>(nazov[i + 1]);
      if (c == 0xE0 && d < 0xA0) platna = false;   // overlong
      if (c == 0xED && d >= 0xA0) platna = false;  // surrogates
      if (c == 0xF0 && d < 0x90) platna = false;   // overlong
      if (c == 0xF4 && d >= 0x90) platna = false;  // beyond U+10FFFF
    }
    // Only one byte is consumed, so reading resumes at the very next one: E1 followed by "t" gives
    // "\xE1t", and the "t" is not lost.
    if (!platna) {
      hex(c);
      ++i;
      continue;
    }
    // The C1 control characters (U+0080 to U+009F) are controls too: a
    // terminal may take U+009B for the start of a command.
    if (c == 0xC2 && static_cast<unsigned char>(nazov[i + 1]) <= 0x9F) {
      hex(c);
      hex(static_cast<unsigned char>(nazov[i + 1]));
      i += 2;
      continue;
    }
    text.append(nazov.substr(i, dlzka));
    i += dlzka;
  }
  return text;
}

std::string NavrhKonverzieSuboru(std::string_view nazov) {
  return "vyzerá ako výpis pre konverziu „" + std::string(nazov) +
         "“; zvoľte ju na záložke Nastavenie";
}

std::string NavrhKonverziePriecinka(std::string_view nazov) {
  return "Priečinok obsahuje súbory, ktoré vyzerajú ako výpisy pre konverziu „" +
         std::string(nazov) + "“; zvoľte ju na záložke Nastavenie.";
}

std::string ProfilSuboru(std::string_view profil) {
  return "je to výpis, ktorý berie profil „" + std::string(profil) +
         "“ z toho istého vstupného priečinka";
}

std::string NevypisaneSubory(std::string_view ktore, std::size_t pocet) {
  return "Ďalšie súbory, " + std::string(ktore) + ", sa nevypisujú (" + std::to_string(pocet) +
         ").";
}

std::string ProfilPriecinkaRiadok(std::string_view profil) {
  return "Priečinok je vstupným priečinkom aj profilu „" + std::string(profil) +
         "“ a obsahuje jeho výpisy.";
}

std::string SumaSlovensky(std::int64_t stotiny) {
  const bool zaporna = stotiny < 0;
  // The magnitude without overflow for the smallest value.
  const std::uint64_t velkost = zaporna ? std::uint64_t{0} - static_cast<std::uint64_t>(stotiny)
                                        : static_cast<std::uint64_t>(stotiny);
  std::string cele = std::to_string(velkost / 100);
  // Groups are cut from the right: "1234567" becomes "1234 567", then "1 234 567". The strict
  // comparison keeps a blank from landing in front of "123".
  for (std::size_t i = cele.size(); i > 3; i -= 3) cele.insert(i - 3, " ");
  const std::uint64_t centy = velkost % 100;
  // The sign is added separately because the whole part may be zero: -5 gives "0" and 05, hence
  // "-0,05".
  return (zaporna ? "-" : "") + cele + "," + static_cast<char>('0' + centy / 10) +
         static_cast<char>('0' + centy % 10);
}

}  // namespace mirvano
