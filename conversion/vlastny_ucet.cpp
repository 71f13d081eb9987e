#include "conversion/vlastny_ucet.h"

#include "common/text.h"
#include "conversion/mapovanie.h"

namespace mirvano {

namespace {

constexpr std::size_t kSirkaPrefixu = 6;
constexpr std::size_t kSirkaCisla = 10;
// An IBAN of a Slovak or Czech account: country, check digits, bank code,
// prefix and number.
constexpr std::size_t kDlzkaIban = 24;

// The text without its blanks: spaces, tabs, line breaks and no-break
// spaces (UTF-8), wherever they stand.
std::string BezMedzier(std::string_view text) {
  std::string t;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (text.substr(i).starts_with("\xC2\xA0")) {
      ++i;
      continue;
    }
    t += c;
  }
  return t;
}

bool JePismeno(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Velke(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Uvodzovky(std::string_view text) { return "„" + std::string(text) + "“"; }

constexpr std::string_view kPrefixPreClr =
    " má predčíslie, ale konverzia do formátu .clr zapisuje len 10-miestne číslo účtu bez "
    "predčíslia";

}  // namespace

std::string VlastnyUcet::Text() const { return Prefix.empty() ? Cislo : Prefix + "-" + Cislo; }

Vysledok<VlastnyUcet> CitajVlastnyUcet(std::string_view text, const CielUctu& ciel) {
  const std::string t = BezMedzier(text);
  const std::string zadany = Uvodzovky(Trim(text));
  if (t.empty()) return Chyba{"nebolo zadané číslo účtu"};
  VlastnyUcet u;
  if (t.size() >= 2 && JePismeno(t[0]) && JePismeno(t[1])) {
    const Vysledok<Protiucet> iban = CitajProtiucet(t);
    if (!iban) return iban.chyba();
    // A valid IBAN of another country gives no account.
    if (iban->KodBanky.empty()) return Chyba{zadany + " nie je slovenský ani český IBAN"};
    if (iban->Cislo.empty()) return Chyba{"IBAN " + zadany + " neuvádza číslo účtu"};
    if (!ciel.KodBanky.empty() && iban->KodBanky != ciel.KodBanky)
      return Chyba{"IBAN " + zadany + " je účet banky s kódom " + iban->KodBanky +
                   ", zvolená konverzia je pre banku s kódom " + ciel.KodBanky};
    u.Prefix = iban->Prefix;
    u.Cislo = iban->Cislo;
  } else {
    const std::size_t pomlcka = t.find('-');
    const std::string_view prefix =
        pomlcka == t.npos ? std::string_view() : std::string_view(t).substr(0, pomlcka);
    const std::string_view cislo =
        pomlcka == t.npos ? std::string_view(t) : std::string_view(t).substr(pomlcka + 1);
    if ((!prefix.empty() && !LenCislice(prefix)) || (!cislo.empty() && !LenCislice(cislo)))
      return Chyba{zadany + " nie je číslo účtu v tvare [predčíslie-]číslo ani slovenský či " +
                   "český IBAN"};
    // Zeros alone are the prefix of an account that has none.
    if (prefix.find_first_not_of('0') != prefix.npos) u.Prefix = prefix;
    // For .clr a prefix is the reason, whatever else the text lacks.
    if (ciel.Clr && !u.Prefix.empty()) return Chyba{zadany + std::string(kPrefixPreClr)};
    if (pomlcka == 0) return Chyba{zadany + ": pred pomlčkou chýba predčíslie"};
    if (cislo.empty()) return Chyba{zadany + ": za predčíslím chýba číslo účtu"};
    if (prefix.size() > kSirkaPrefixu)
      return Chyba{zadany + ": predčíslie má viac ako " + std::to_string(kSirkaPrefixu) +
                   " číslic"};
    if (cislo.size() > kSirkaCisla)
      return Chyba{pomlcka == t.npos ? zadany + " má viac ako " + std::to_string(kSirkaCisla) +
                                           " číslic (predčíslie sa od čísla účtu oddeľuje pomlčkou)"
                                     : zadany + ": číslo účtu za predčíslím má viac ako " +
                                           std::to_string(kSirkaCisla) + " číslic"};
    u.Cislo = cislo;
  }
  if (ciel.Clr && !u.Prefix.empty()) return Chyba{zadany + std::string(kPrefixPreClr)};
  return u;
}

bool ZaciatokVlastnehoUctu(std::string_view text, const CielUctu& ciel) {
  const std::string t = BezMedzier(text);
  if (t.empty()) return true;
  if (CitajVlastnyUcet(t, ciel)) return false;
  if (JePismeno(t[0])) {
    const char krajina = Velke(t[0]);
    if (krajina != 'S' && krajina != 'C') return false;
    if (t.size() >= 2 && Velke(t[1]) != (krajina == 'S' ? 'K' : 'Z')) return false;
    return t.size() < kDlzkaIban && (t.size() <= 2 || LenCislice(std::string_view(t).substr(2)));
  }
  const std::string_view prefix = std::string_view(t).substr(0, t.size() - 1);
  return !ciel.Clr && t.back() == '-' && LenCislice(prefix) && prefix.size() <= kSirkaPrefixu;
}

}  // namespace mirvano
