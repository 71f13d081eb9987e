#include "conversion/mapovanie.h"

#include <re2/re2.h>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "common/text.h"
#include "conversion/abo.h"
#include "conversion/citanie.h"
#include "conversion/texty.h"
#include "conversion/windows1250.h"

namespace mirvano {

namespace {

// A text from an export or a mapping file as a reason quotes it: in Slovak
// quotes, with what is no text written out (CitatelnyNazov).
std::string Citat(std::string_view text) { return "„" + CitatelnyNazov(text) + "“"; }

}  // namespace

// RE2 compiles a pattern into a program that it runs without recursion, in
// time linear in the text; its memory is bounded when it is built.
class PrelozenyVzor {
 public:
  explicit PrelozenyVzor(const std::string& text) : re_(text, Volby()) {}
  const re2::RE2& Re() const { return re_; }

 private:
  static re2::RE2::Options Volby() {
    re2::RE2::Options volby;  // UTF-8, case-sensitive, leftmost first
    volby.set_max_mem(kPamatVzoru);
    volby.set_log_errors(false);  // the reason goes to the caller, never to stderr
    return volby;
  }

  re2::RE2 re_;
};

namespace {

// Slovak words for the engine's reason, with a hint where a pattern written
// for another engine uses what RE2 lacks.
std::string DovodVzoru(const re2::RE2& re) {
  using E = re2::RE2::ErrorCode;
  static constexpr std::pair<E, const char*> kDovody[] = {
      {E::ErrorBadEscape, "neznáma úniková sekvencia"},
      {E::ErrorBadCharClass, "zlá trieda znakov"},
      {E::ErrorBadCharRange, "zlý rozsah znakov"},
      {E::ErrorMissingBracket, "chýba zátvorka „]“"},
      {E::ErrorMissingParen, "chýba zátvorka „(“ alebo „)“"},
      {E::ErrorTrailingBackslash, "vzor končí spätnou lomkou"},
      {E::ErrorRepeatArgument, "znak opakovania nemá čo opakovať"},
      {E::ErrorRepeatSize, "počet opakovaní je nad 1000 (aj vnorených spolu)"},
      {E::ErrorRepeatOp, "zlý znak opakovania"},
      {E::ErrorBadPerlOp, "neznáma skupina (?…)"},
      {E::ErrorBadUTF8, "vzor nie je v kódovaní UTF-8"},
      {E::ErrorBadNamedCapture, "zlý názov skupiny"},
      {E::ErrorPatternTooLarge, "vzor by potreboval viac ako 1 MB pamäte"},
  };
  std::string dovod = "vzor sa nedá preložiť";
  for (const auto& [kod, text] : kDovody)
    if (re.error_code() == kod) dovod = text;
  const std::string& miesto = re.error_arg();
  if (miesto.size() == 2 && miesto[0] == '\\' && miesto[1] >= '1' && miesto[1] <= '9')
    dovod += "; spätné odkazy (\\1, \\2…) vzory nepoznajú";
  if (miesto.starts_with("(?=") || miesto.starts_with("(?!") || miesto.starts_with("(?<"))
    dovod += "; pohľad dopredu ani dozadu ((?=…), (?!…), (?<=…), (?<!…)) vzory nepoznajú";
  if (miesto.starts_with("(?<")) dovod += ", skupina s menom sa píše (?P<meno>…)";
  return dovod + "; RE2 hlási „" + re.error() + "“";
}

bool JeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (!DalsiZnakUtf8(text, i)) return false;
  return true;
}

}  // namespace

Vysledok<std::shared_ptr<const PrelozenyVzor>> PrelozVzor(const std::string& text) {
  auto vzor = std::make_shared<const PrelozenyVzor>(text);
  if (!vzor->Re().ok()) return Chyba{DovodVzoru(vzor->Re())};
  return std::shared_ptr<const PrelozenyVzor>(std::move(vzor));
}

Vysledok<std::optional<std::string>> VyberVzorom(const PrelozenyVzor& vzor, std::string_view text) {
  if (!JeUtf8(text)) return Chyba{"text nie je v kódovaní UTF-8"};
  const re2::RE2& re = vzor.Re();
  const int pocet = re.NumberOfCapturingGroups() > 0 ? 2 : 1;
  re2::StringPiece zhoda[2];
  if (!re.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), re2::RE2::UNANCHORED,
                zhoda, pocet))
    return std::optional<std::string>();
  // An unmatched group is one that points nowhere.
  const re2::StringPiece& vybrana = pocet == 2 && zhoda[1].data() != nullptr ? zhoda[1] : zhoda[0];
  return std::optional<std::string>(Trim(std::string_view(vybrana.data(), vybrana.size())));
}

std::string StlpecMapovania::Popis() const {
  return Index != 0 ? "stĺpec " + std::to_string(Index) : "stĺpec " + Citat(Nazov);
}

std::string VynechanieMapovania::Popis(std::string_view hodnota) const {
  if (!VzorText.empty()) return Stlpec.Popis() + " zodpovedá vzoru „" + VzorText + "“";
  return Stlpec.Popis() + " je „" + std::string(hodnota) + "“";
}

namespace {

bool JeCislica(char c) { return c >= '0' && c <= '9'; }

// The digits of `text` from `i`, at least `od` and at most `po` of them.
std::optional<int> Cislice(std::string_view text, std::size_t& i, std::size_t od, std::size_t po) {
  std::size_t n = 0;
  int hodnota = 0;
  while (n < po && i + n < text.size() && JeCislica(text[i + n]))
    hodnota = hodnota * 10 + (text[i + n++] - '0');
  if (n < od) return std::nullopt;
  i += n;
  return hodnota;
}

bool JeDatum(int rok, int mesiac, int den) {
  constexpr std::array<int, 12> kDni = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mesiac < 1 || mesiac > 12 || den < 1 || den > kDni[static_cast<std::size_t>(mesiac - 1)])
    return false;
  const bool priestupny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
  return !(mesiac == 2 && den == 29 && !priestupny);
}

// A letter of a month's name: an ASCII letter, or a byte of a UTF-8 letter
// (a no-break space is none).
bool JePismeno(std::string_view t, std::size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xA0) return false;
  return c >= 0x80;
}

// A word in ASCII lower case without the Czech and Slovak diacritics;
// nullopt when it holds another letter.
std::optional<std::string> BezDiakritiky(std::string_view slovo) {
  static constexpr std::array<std::pair<std::string_view, char>, 40> kPismena = {{
      {"á", 'a'}, {"ä", 'a'}, {"č", 'c'}, {"ď", 'd'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'},
      {"ĺ", 'l'}, {"ľ", 'l'}, {"ň", 'n'}, {"ó", 'o'}, {"ô", 'o'}, {"ŕ", 'r'}, {"ř", 'r'},
      {"š", 's'}, {"ť", 't'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'}, {"Á", 'a'},
      {"Ä", 'a'}, {"Č", 'c'}, {"Ď", 'd'}, {"É", 'e'}, {"Ě", 'e'}, {"Í", 'i'}, {"Ľ", 'l'},
      {"Ň", 'n'}, {"Ó", 'o'}, {"Ř", 'r'}, {"Š", 's'}, {"Ť", 't'}, {"Ú", 'u'}, {"Ů", 'u'},
      {"Ý", 'y'}, {"Ž", 'z'}, {"Ô", 'o'}, {"Ĺ", 'l'}, {"Ŕ", 'r'},
  }};
  std::string vysledok;
  for (std::size_t i = 0; i < slovo.size();) {
    const char c = slovo[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      vysledok += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      ++i;
      continue;
    }
    const auto p = std::find_if(kPismena.begin(), kPismena.end(), [&](const auto& z) {
      return slovo.substr(i).starts_with(z.first);
    });
    if (p == kPismena.end()) return std::nullopt;
    vysledok += p->second;
    i += p->first.size();
  }
  return vysledok;
}

// The month (1 to 12) that a name gives, without diacritics and in lower
// case: English, Czech and Slovak, full, of the month, and short.
std::optional<int> MesiacPodlaMena(std::string_view meno) {
  static constexpr std::array<std::array<std::string_view, 12>, 9> kMena = {{
      {"january", "february", "march", "april", "may", "june", "july", "august", "september",
       "october", "november", "december"},
      {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
      {"leden", "unor", "brezen", "duben", "kveten", "cerven", "cervenec", "srpen", "zari", "rijen",
       "listopad", "prosinec"},
      {"ledna", "unora", "brezna", "dubna", "kvetna", "cervna", "cervence", "srpna", "zari",
       "rijna", "listopadu", "prosince"},
      {"led", "uno", "bre", "dub", "kve", "cvn", "cvc", "srp", "zar", "rij", "lis", "pro"},
      {"januar", "februar", "marec", "april", "maj", "jun", "jul", "august", "september", "oktober",
       "november", "december"},
      {"januara", "februara", "marca", "aprila", "maja", "juna", "jula", "augusta", "septembra",
       "oktobra", "novembra", "decembra"},
      {"jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
      {"", "", "", "", "", "", "", "", "sept", "", "", ""},
  }};
  for (const auto& jazyk : kMena)
    for (std::size_t m = 0; m < jazyk.size(); ++m)
      if (!jazyk[m].empty() && jazyk[m] == meno) return static_cast<int>(m + 1);
  return std::nullopt;
}

// The month named at `i` of `t` (its letters, and a dot behind them when the
// format has none there); `i` moves past it.
std::optional<int> MesiacMenom(std::string_view t, std::size_t& i, bool bodkaVoFormate) {
  std::size_t koniec = i;
  while (koniec < t.size() && JePismeno(t, koniec)) ++koniec;
  const std::optional<std::string> meno = BezDiakritiky(t.substr(i, koniec - i));
  const std::optional<int> mesiac = meno ? MesiacPodlaMena(*meno) : std::nullopt;
  if (!mesiac) return std::nullopt;
  i = koniec;
  if (!bodkaVoFormate && i < t.size() && t[i] == '.') ++i;
  return mesiac;
}

std::optional<std::string> DatumVoFormate(std::string_view t, std::string_view f) {
  int rok = -1, mesiac = -1, den = -1;
  std::size_t i = 0;
  for (std::size_t k = 0; k < f.size();) {
    auto token = [&](std::string_view tok) { return f.substr(k).starts_with(tok); };
    std::optional<int> hodnota;
    if (token("yyyy")) {
      hodnota = Cislice(t, i, 4, 4), k += 4;
      if (hodnota) rok = *hodnota;
    } else if (token("yy")) {
      hodnota = Cislice(t, i, 2, 2), k += 2;
      if (hodnota) rok = 2000 + *hodnota;
    } else if (token("mmm")) {
      k += token("mmmm") ? 4 : 3;
      hodnota = MesiacMenom(t, i, k < f.size() && f[k] == '.');
      if (hodnota) mesiac = *hodnota;
    } else if (token("dd") || token("mm")) {
      hodnota = Cislice(t, i, 2, 2);
      if (hodnota) (f[k] == 'd' ? den : mesiac) = *hodnota;
      k += 2;
    } else if (token("d") || token("m")) {
      hodnota = Cislice(t, i, 1, 2);
      if (hodnota) (f[k] == 'd' ? den : mesiac) = *hodnota;
      k += 1;
    } else if (f[k] == ' ') {
      if (i >= t.size() || t[i] != ' ') return std::nullopt;
      while (i < t.size() && t[i] == ' ') ++i;
      ++k;
      continue;
    } else {
      if (i >= t.size() || t[i] != f[k]) return std::nullopt;
      ++i, ++k;
      continue;
    }
    if (!hodnota) return std::nullopt;
  }
  if (i < t.size() && t[i] != ' ' && t[i] != 'T') return std::nullopt;
  if (!JeDatum(rok, mesiac, den)) return std::nullopt;
  char text[48];  // room for any int, so the text is never cut
  std::snprintf(text, sizeof text, "%04d%02d%02d", rok, mesiac, den);
  return std::string(text);
}

// IBAN check digits: the number that moves the country and check digits to
// the end, letters as 10 to 35, leaves 1 after division by 97.
bool IbanSedi(std::string_view iban) {
  const std::string otoceny = std::string(iban.substr(4)) + std::string(iban.substr(0, 4));
  int zvysok = 0;
  for (const char c : otoceny) {
    if (JeCislica(c))
      zvysok = (zvysok * 10 + (c - '0')) % 97;
    else if (c >= 'A' && c <= 'Z')
      zvysok = (zvysok * 100 + (c - 'A' + 10)) % 97;
    else
      return false;
  }
  return zvysok == 1;
}

std::string BezNul(std::string_view cislice) {
  const std::size_t prva = cislice.find_first_not_of('0');
  return prva == cislice.npos ? std::string() : std::string(cislice.substr(prva));
}

}  // namespace

Vysledok<std::string> CitajDatumMapovania(std::string_view text,
                                          const std::vector<std::string>& formaty) {
  const std::string_view t = Trim(text);
  for (const std::string& f : formaty)
    if (std::optional<std::string> datum = DatumVoFormate(t, f)) return *datum;
  std::string ocakavane;
  for (const std::string& f : formaty) ocakavane += (ocakavane.empty() ? "" : " alebo ") + f;
  return Chyba{Citat(t) + " nie je dátum v tvare " + CitatelnyNazov(ocakavane)};
}

namespace {

constexpr std::string_view kMinus = "\xE2\x88\x92";  // U+2212, the Unicode minus

// Currency signs as exports write them, with the code each stands for; "$"
// for any dollar. Longer signs first, so that "US$" is never read as "$".
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kZnakyMien = {
    {{"US$", "USD"},
     {"\xE2\x82\xAC", "EUR"},
     {"\xC2\xA3", "GBP"},
     {"K\xC4\x8D", "CZK"},
     {"$", "$"}}};

bool JeAsciiPismeno(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The bytes of a blank (a space, a no-break space or a narrow one) at the
// start, or at the end, of `t`; 0 when there is none.
std::size_t MedzeraNaZaciatku(std::string_view t) {
  for (const std::string_view m : {" ", "\xC2\xA0", "\xE2\x80\xAF"})
    if (t.starts_with(m)) return m.size();
  return 0;
}
std::size_t MedzeraNaKonci(std::string_view t) {
  for (const std::string_view m : {" ", "\xC2\xA0", "\xE2\x80\xAF"})
    if (t.ends_with(m)) return m.size();
  return 0;
}

// A currency that an amount's cell names at its start (`naKonci` false) or
// its end: its code in capitals ("$" for a dollar) and its bytes.
std::optional<std::pair<std::string, std::size_t>> MenaVSume(std::string_view t, bool naKonci) {
  for (const auto& [znak, kod] : kZnakyMien)
    if (naKonci ? t.ends_with(znak) : t.starts_with(znak))
      return std::pair{std::string(kod), znak.size()};
  if (t.size() < 3) return std::nullopt;
  const std::string_view kod = naKonci ? t.substr(t.size() - 3) : t.substr(0, 3);
  const bool oddeleny = t.size() == 3 || !JeAsciiPismeno(naKonci ? t[t.size() - 4] : t[3]);
  if (!oddeleny || !std::all_of(kod.begin(), kod.end(), JeAsciiPismeno)) return std::nullopt;
  return std::pair{VelkeAscii(kod), std::size_t{3}};
}

// "Cr" (credit) or "Dr" (debit), in any case, at the end of `t`: true for a
// debit; nullopt when it holds neither.
std::optional<bool> KreditDebet(std::string_view t) {
  if (t.size() < 2 || (t.size() > 2 && JeAsciiPismeno(t[t.size() - 3]))) return std::nullopt;
  const std::string koniec = MaleAscii(t.substr(t.size() - 2));
  if (koniec == "cr") return false;
  if (koniec == "dr") return true;
  return std::nullopt;
}

// What stands around an amount's number: its signs and its currency.
struct OkolieSumy {
  int Znamienka = 0;  // signs in front, behind, parentheses, Cr/Dr
  bool Zaporna = false;
  bool Zatvorka = false, ZatvorkaKoniec = false;
  std::optional<std::string> Mena;
};

// Takes signs, blanks, an opening parenthesis and a currency off the start
// of `t`.
void OdstranZaciatok(std::string_view& t, OkolieSumy& o) {
  for (;;) {
    std::optional<std::pair<std::string, std::size_t>> mena;
    if (const std::size_t n = MedzeraNaZaciatku(t)) {
      t.remove_prefix(n);
    } else if (t.starts_with('+') || t.starts_with('-') || t.starts_with(kMinus)) {
      ++o.Znamienka;
      o.Zaporna = !t.starts_with('+');
      t.remove_prefix(t.starts_with(kMinus) ? kMinus.size() : 1);
    } else if (t.starts_with('(') && !o.Zatvorka) {
      o.Zatvorka = true;
      t.remove_prefix(1);
    } else if (!o.Mena && (mena = MenaVSume(t, false))) {
      o.Mena = mena->first;
      t.remove_prefix(mena->second);
    } else {
      return;
    }
  }
}

// Takes a minus, blanks, a closing parenthesis, Cr or Dr and a currency off
// the end of `t`.
void OdstranKoniec(std::string_view& t, OkolieSumy& o) {
  for (;;) {
    std::optional<std::pair<std::string, std::size_t>> mena;
    std::optional<bool> debet;
    if (const std::size_t n = MedzeraNaKonci(t)) {
      t.remove_suffix(n);
    } else if (t.ends_with('-') || t.ends_with(kMinus)) {
      ++o.Znamienka;
      o.Zaporna = true;
      t.remove_suffix(t.ends_with(kMinus) ? kMinus.size() : 1);
    } else if (t.ends_with(')') && !o.ZatvorkaKoniec) {
      o.ZatvorkaKoniec = true;
      t.remove_suffix(1);
    } else if ((debet = KreditDebet(t))) {
      ++o.Znamienka;
      o.Zaporna = *debet;
      t.remove_suffix(2);
    } else if (!o.Mena && (mena = MenaVSume(t, true))) {
      o.Mena = mena->first;
      t.remove_suffix(mena->second);
    } else {
      return;
    }
  }
}

// True when the currency of an amount's cell (MenaVSume) is `mena`.
bool TaIstaMena(std::string_view menaSumy, std::string_view mena) {
  if (menaSumy != "$") return menaSumy == mena;
  for (const std::string_view dolar : {"USD", "AUD", "CAD", "NZD", "HKD", "SGD"})
    if (mena == dolar) return true;
  return false;
}

// The digits of an amount without its thousands separators.
std::string BezTisicok(std::string_view cislo, std::string_view tisicky) {
  std::string t;
  for (std::size_t i = 0; i < cislo.size(); ++i) {
    const std::string_view zvysok = cislo.substr(i);
    if (!tisicky.empty() && zvysok.starts_with(tisicky)) continue;
    if (tisicky == " " && zvysok.starts_with("\xC2\xA0")) {  // no-break space
      ++i;
      continue;
    }
    t += cislo[i];
  }
  return t;
}

}  // namespace

Vysledok<std::int64_t> CitajSumuMapovania(std::string_view text, char desatinna,
                                          std::string_view tisicky, std::string_view mena) {
  const std::string povodny(Trim(text));
  auto zla = [&] { return Chyba{Citat(povodny) + " nie je suma"}; };
  std::string_view cislo = povodny;
  OkolieSumy o;
  OdstranZaciatok(cislo, o);
  OdstranKoniec(cislo, o);
  if (o.Zatvorka != o.ZatvorkaKoniec) return zla();
  if (o.Zatvorka) ++o.Znamienka, o.Zaporna = true;
  if (o.Znamienka > 1) return Chyba{Citat(povodny) + " má viac ako jedno znamienko"};
  const std::string t = BezTisicok(cislo, tisicky);
  const std::size_t ciarka = t.find(desatinna);
  const std::string cele = t.substr(0, ciarka);
  std::string desatiny = ciarka == t.npos ? "" : t.substr(ciarka + 1);
  while (desatiny.size() > 2 && desatiny.back() == '0') desatiny.pop_back();
  if (cele.empty() || !LenCislice(cele) || cele.size() > 15 ||
      (!desatiny.empty() && !LenCislice(desatiny)) ||
      (ciarka != t.npos && desatiny.empty() && t.size() == ciarka + 1))
    return zla();
  if (desatiny.size() > 2) return Chyba{Citat(povodny) + " má viac ako dve desatinné miesta"};
  if (o.Mena && !mena.empty() && !TaIstaMena(*o.Mena, mena))
    return Chyba{Citat(povodny) + " je suma v mene " + *o.Mena + ", riadok je v mene " +
                 std::string(mena)};
  desatiny.resize(2, '0');
  const std::int64_t stotiny = std::stoll(cele) * 100 + std::stoll(desatiny);
  return o.Zaporna ? -stotiny : stotiny;
}

bool JeKodMeny(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool JeKodBanky(std::string_view text) { return text.size() == 4 && LenCislice(text); }

Vysledok<Protiucet> CitajProtiucet(std::string_view text) {
  std::string t;
  for (const char c : text)
    if (c != ' ') t += c;
  t = std::string(Trim(t));
  if (t.empty()) return Protiucet{};
  const std::string velke = [&] {
    std::string v = t;
    for (char& c : v)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return v;
  }();
  if (velke.size() >= 2 && velke[0] >= 'A' && velke[0] <= 'Z' && velke[1] >= 'A' &&
      velke[1] <= 'Z') {
    if (velke.size() < 15 || velke.size() > 34 || !IbanSedi(velke))
      return Chyba{Citat(t) + " nie je platný IBAN (nesedí kontrolný súčet alebo dĺžka)"};
    if ((velke.starts_with("SK") || velke.starts_with("CZ"))) {
      if (velke.size() != 24 || !LenCislice(std::string_view(velke).substr(4)))
        return Chyba{Citat(t) + " nie je platný slovenský ani český IBAN"};
      return Protiucet{BezNul(velke.substr(8, 6)), BezNul(velke.substr(14, 10)),
                       velke.substr(4, 4)};
    }
    return Protiucet{};
  }
  Protiucet u;
  std::string_view zvysok = t;
  if (const std::size_t lomka = zvysok.find('/'); lomka != zvysok.npos) {
    u.KodBanky = zvysok.substr(lomka + 1);
    zvysok = zvysok.substr(0, lomka);
  }
  if (const std::size_t pomlcka = zvysok.find('-'); pomlcka != zvysok.npos) {
    u.Prefix = zvysok.substr(0, pomlcka);
    zvysok = zvysok.substr(pomlcka + 1);
  }
  u.Cislo = zvysok;
  const bool dobre =
      LenCislice(u.Cislo) && u.Cislo.size() <= 10 &&
      (u.Prefix.empty() || (LenCislice(u.Prefix) && u.Prefix.size() <= 6)) &&
      (t.find('/') == t.npos || (LenCislice(u.KodBanky) && u.KodBanky.size() == 4)) &&
      (t.find('-') == t.npos || !u.Prefix.empty());
  if (!dobre)
    return Chyba{Citat(t) + " nie je číslo účtu v tvare [predčíslie-]číslo[/kód banky] ani IBAN"};
  u.Prefix = BezNul(u.Prefix);
  return u;
}

Vysledok<Protiucet> CitajProtiucetPolozky(std::string_view ucet, std::string_view kodBanky) {
  const std::string bunka(Trim(ucet));
  const std::string kod(Trim(kodBanky));
  Vysledok<Protiucet> u = CitajProtiucet(bunka);
  if (!u) return u;
  if (!u->KodBanky.empty()) return u;
  if (u->Cislo.empty() && !bunka.empty())
    return Chyba{Citat(bunka) + " je účet inej krajiny ako Slovensko a Česko"};
  if (kod.empty()) {
    if (bunka.empty()) return u;
    return Chyba{Citat(bunka) + " nemá kód banky"};
  }
  if (!LenCislice(kod) || kod.size() > 4) return Chyba{Citat(kod) + " nie je kód banky"};
  u->KodBanky = kod;
  return u;
}

bool TenIstyUcet(std::string_view a, std::string_view b) {
  const Vysledok<Protiucet> u = CitajProtiucet(a), v = CitajProtiucet(b);
  if (!u || !v || u->Cislo.empty() || v->Cislo.empty()) return Trim(a) == Trim(b);
  return BezNul(u->Prefix) == BezNul(v->Prefix) && BezNul(u->Cislo) == BezNul(v->Cislo) &&
         (u->KodBanky.empty() || v->KodBanky.empty() || u->KodBanky == v->KodBanky);
}

namespace {

// The records of an export: cells split at the separator, a quoted cell
// going on over line ends, a doubled quote inside one standing for itself.
struct Zaznam {
  std::size_t Riadok = 0;
  std::vector<std::string> Polia;
};

// The record that starts at line `od`; `od` moves past it. Fails when a
// quoted cell is never closed.
Vysledok<Zaznam> DalsiZaznam(const Riadky& riadky, std::size_t& od, char oddelovac,
                             char uvodzovka) {
  Zaznam z{od, {std::string()}};
  bool vUvodzovkach = false, bolaUvodzovka = false;
  while (od <= riadky.size()) {
    const std::size_t cislo = od++;
    // A byte-order mark is no part of the first cell: a quote behind it opens it.
    const std::string_view riadok =
        cislo == 1 ? BezBom(riadky.Riadok(cislo)) : riadky.Riadok(cislo);
    for (std::size_t i = 0; i < riadok.size(); ++i) {
      const char c = riadok[i];
      std::string& pole = z.Polia.back();
      if (vUvodzovkach) {
        if (c != uvodzovka)
          pole += c;
        else if (i + 1 < riadok.size() && riadok[i + 1] == uvodzovka)
          pole += c, ++i;
        else
          vUvodzovkach = false;
      } else if (uvodzovka != '\0' && c == uvodzovka && !bolaUvodzovka && Trim(pole).empty()) {
        pole.clear();
        vUvodzovkach = bolaUvodzovka = true;
      } else if (c == oddelovac) {
        z.Polia.emplace_back();
        bolaUvodzovka = false;
      } else {
        pole += c;
      }
    }
    if (!vUvodzovkach) return z;
    z.Polia.back() += '\n';
  }
  return Chyba{"text v úvodzovkách otvorený na riadku " + std::to_string(z.Riadok) +
               " nie je nikdy uzavretý"};
}

bool JePrazdny(const Zaznam& z) {
  return std::all_of(z.Polia.begin(), z.Polia.end(),
                     [](const std::string& p) { return Trim(p).empty(); });
}

std::string RoznePismena(std::string_view t) { return MaleAscii(Trim(t)); }

// The columns of the mapping with their indexes in the rows (0-based).
class Citanie {
 public:
  Citanie(const Mapovanie& m) : m_(m) {}

  // Finds the columns named by header. Fails with the first that is absent.
  Vysledok<void> Hlavicka(const std::vector<std::string>& hlavicka) {
    hlavicka_ = &hlavicka;
    for (const StlpecMapovania* s : Vsetky())
      if (s->Index == 0 && !Najdi(*s)) return Chyba{"v hlavičke chýba " + s->Popis()};
    return {};
  }

  // True when the cells `riadok` name every column that the mapping names
  // by its header.
  bool JeHlavicka(const std::vector<std::string>& riadok) const {
    Citanie skuska(m_);
    skuska.hlavicka_ = &riadok;
    const std::vector<const StlpecMapovania*> vsetky = Vsetky();
    return std::all_of(vsetky.begin(), vsetky.end(), [&](const StlpecMapovania* s) {
      return s->Index != 0 || skuska.Najdi(*s).has_value();
    });
  }

  // The columns named by their header, as a message names them.
  std::string NazvaneStlpce() const {
    std::string nazvy;
    for (const StlpecMapovania* s : Vsetky())
      if (s->Index == 0 && nazvy.find(Citat(s->Nazov)) == std::string::npos)
        nazvy += (nazvy.empty() ? "" : ", ") + Citat(s->Nazov);
    return nazvy;
  }

  // The balance after the row that the row states; none when the mapping
  // reads none or the cell is empty. Fails when the cell is no amount in
  // the item's currency `mena`.
  Vysledok<std::optional<std::int64_t>> Zostatok(const std::vector<std::string>& polia,
                                                 const std::string& mena) const;

  // The item of a row; `protiucetVTexte` takes why the counter-account
  // cell went into the item's text, or stays empty; the items of its fees
  // booked on their own go to `poplatky`.
  Vysledok<PolozkaVypisu> Polozka(const std::vector<std::string>& polia,
                                  std::string& protiucetVTexte,
                                  std::vector<PolozkaVypisu>& poplatky) const;

  // Why the mapping's rules leave the row out; empty when none does. Fails
  // when a rule's pattern cannot be applied to its cell.
  Vysledok<std::string> Vynechanie(const std::vector<std::string>& polia) const;

  // Checks the own account that a row states against `ucet`, the one that
  // the rows before it state; the first that states one sets it. Fails when
  // the row states none, one that is no account, or another.
  Vysledok<void> VlastnyUcet(const std::vector<std::string>& polia, std::string& ucet) const;

 private:
  std::vector<const StlpecMapovania*> Vsetky() const {
    std::vector<const StlpecMapovania*> v{&m_.Datum};
    for (const auto* o : {&m_.DatumZuctovania, &m_.Suma, &m_.Debet, &m_.Kredit, &m_.Mena,
                          &m_.Protiucet, &m_.BankaProtiuctu, &m_.Vs, &m_.Ks, &m_.Ss,
                          &m_.IdTransakcie, &m_.VlastnyUcet, &m_.Zostatok})
      if (*o) v.push_back(&**o);
    if (m_.Smer) v.push_back(&m_.Smer->Stlpec);
    for (const StlpecMapovania& s : m_.Text) v.push_back(&s);
    for (const StlpecMapovania& s : m_.Poplatky) v.push_back(&s);
    for (const VynechanieMapovania& r : m_.Vynechat) v.push_back(&r.Stlpec);
    return v;
  }

  std::optional<std::size_t> Najdi(const StlpecMapovania& s) const {
    if (s.Index != 0) return s.Index - 1;
    if (!hlavicka_) return std::nullopt;
    const std::vector<std::string>& h = *hlavicka_;
    for (std::size_t i = 0; i < h.size(); ++i)
      if (Trim(h[i]) == Trim(s.Nazov)) return i;
    for (std::size_t i = 0; i < h.size(); ++i)
      if (RoznePismena(h[i]) == RoznePismena(s.Nazov)) return i;
    return std::nullopt;
  }

  // The value of a column in a row, trimmed, taken out by its pattern.
  Vysledok<std::string> Hodnota(const StlpecMapovania& s,
                                const std::vector<std::string>& polia) const {
    const std::optional<std::size_t> i = Najdi(s);
    if (!i || *i >= polia.size())
      return Chyba{s.Popis() + ": riadok má len " + std::to_string(polia.size()) + " stĺpcov"};
    std::string hodnota(Trim(polia[*i]));
    if (!s.Vzor) return hodnota;
    const Vysledok<std::optional<std::string>> vybrana = VyberVzorom(*s.Vzor, hodnota);
    if (!vybrana)
      return Chyba{s.Popis() + ": vzor " + Citat(s.VzorText) +
                   " sa nedá použiť: " + vybrana.dovod()};
    return vybrana->value_or(std::string());
  }

  const Mapovanie& m_;
  const std::vector<std::string>* hlavicka_ = nullptr;

  friend struct Pole;
};

// A value of a row, or the reason that names the field and its column.
struct Pole {
  const Citanie& citanie;
  const std::vector<std::string>& polia;

  Vysledok<std::string> operator()(std::string_view rola, const StlpecMapovania& s) const {
    Vysledok<std::string> h = citanie.Hodnota(s, polia);
    if (!h) return Chyba{std::string(rola) + " (" + h.dovod() + ")"};
    return h;
  }
  Chyba Zle(std::string_view rola, const StlpecMapovania& s, std::string_view dovod) const {
    return Chyba{std::string(rola) + " (" + s.Popis() + "): " + std::string(dovod)};
  }
};

// The counter-account of a row into `p`. One that is no domestic account
// is no reason to refuse the row: the item has none, `dovod` takes why, and
// the answer is its cells' text for the item's text (empty otherwise).
// Fails when a cell is missing.
Vysledok<std::string> ProtiucetRiadku(const Mapovanie& m, const Pole& pole, PolozkaVypisu& p,
                                      std::string& dovod) {
  dovod.clear();
  std::string ucet, kod;
  if (m.Protiucet) {
    Vysledok<std::string> h = pole("protiúčet", *m.Protiucet);
    if (!h) return h;
    ucet = *h;
  }
  if (m.BankaProtiuctu) {
    Vysledok<std::string> h = pole("kód banky protiúčtu", *m.BankaProtiuctu);
    if (!h) return h;
    kod = *h;
  }
  const Vysledok<Protiucet> u = CitajProtiucetPolozky(ucet, kod);
  if (!u) {
    dovod = u.dovod();
    return ucet.empty() || kod.empty() ? ucet + kod : ucet + " " + kod;
  }
  p.PrefixProtiuctu = u->Prefix;
  p.CisloProtiuctu = u->Cislo;
  p.KodBankyProtiuctu = u->KodBanky;
  return std::string();
}

Vysledok<std::string> Citanie::Vynechanie(const std::vector<std::string>& polia) const {
  for (const VynechanieMapovania& r : m_.Vynechat) {
    const std::optional<std::size_t> i = Najdi(r.Stlpec);
    if (!i || *i >= polia.size()) continue;
    const std::string hodnota(Trim(polia[*i]));
    if (!r.Vzor) {
      for (const std::string& h : r.Hodnoty)
        if (RoznePismena(h) == RoznePismena(hodnota)) return r.Popis(hodnota);
      continue;
    }
    const Vysledok<std::optional<std::string>> zhoda = VyberVzorom(*r.Vzor, hodnota);
    if (!zhoda)
      return Chyba{"vynechanie (" + r.Stlpec.Popis() + "): vzor „" + r.VzorText +
                   "“ sa na tento text nedá použiť"};
    if (*zhoda) return r.Popis(hodnota);
  }
  return std::string();
}

Vysledok<PolozkaVypisu> Citanie::Polozka(const std::vector<std::string>& polia,
                                         std::string& protiucetVTexte,
                                         std::vector<PolozkaVypisu>& poplatky) const {
  poplatky.clear();
  const Pole pole{*this, polia};
  PolozkaVypisu p;
  Vysledok<std::string> datum = pole("dátum", m_.Datum);
  if (!datum) return datum.chyba();
  Vysledok<std::string> d = CitajDatumMapovania(*datum, m_.FormatyDatumu);
  if (!d) return pole.Zle("dátum", m_.Datum, d.dovod());
  p.DatumSpracovania = p.DatumZuctovania = *d;
  if (m_.DatumZuctovania) {
    Vysledok<std::string> z = pole("dátum zúčtovania", *m_.DatumZuctovania);
    if (!z) return z.chyba();
    if (!z->empty()) {
      Vysledok<std::string> dz = CitajDatumMapovania(*z, m_.FormatyDatumu);
      if (!dz) return pole.Zle("dátum zúčtovania", *m_.DatumZuctovania, dz.dovod());
      p.DatumZuctovania = *dz;
    }
  }

  if (m_.Mena) {
    Vysledok<std::string> mena = pole("mena", *m_.Mena);
    if (!mena) return mena.chyba();
    const std::string kod = VelkeAscii(*mena);
    if (!JeKodMeny(kod))
      return pole.Zle("mena", *m_.Mena, Citat(*mena) + " nie je kód meny (napríklad EUR)");
    p.Mena = kod;
  } else {
    p.Mena = m_.PevnaMena;
  }

  auto suma = [&](std::string_view rola, const StlpecMapovania& s,
                  bool prazdnaJeNula) -> Vysledok<std::int64_t> {
    Vysledok<std::string> h = pole(rola, s);
    if (!h) return h.chyba();
    if (h->empty() && prazdnaJeNula) return std::int64_t{0};
    Vysledok<std::int64_t> v = CitajSumuMapovania(*h, m_.DesatinnaCiarka, m_.Tisicky, p.Mena);
    if (!v) return pole.Zle(rola, s, v.dovod());
    return v;
  };
  std::int64_t hodnota = 0;
  if (m_.Suma) {
    Vysledok<std::int64_t> s = suma("suma", *m_.Suma, false);
    if (!s) return s.chyba();
    hodnota = *s;
    if (m_.Smer) {
      Vysledok<std::string> smer = pole("smer", m_.Smer->Stlpec);
      if (!smer) return smer.chyba();
      auto je = [&](const std::vector<std::string>& slova) {
        return std::any_of(slova.begin(), slova.end(), [&](const std::string& slovo) {
          return RoznePismena(slovo) == RoznePismena(*smer);
        });
      };
      if (je(m_.Smer->Debet))
        hodnota = -std::abs(hodnota);
      else if (je(m_.Smer->Kredit))
        hodnota = std::abs(hodnota);
      else
        return pole.Zle("smer", m_.Smer->Stlpec, Citat(*smer) + " nie je ani debet, ani kredit");
    }
  } else {
    Vysledok<std::int64_t> debet = suma("debet", *m_.Debet, true);
    if (!debet) return debet.chyba();
    Vysledok<std::int64_t> kredit = suma("kredit", *m_.Kredit, true);
    if (!kredit) return kredit.chyba();
    if (*debet != 0 && *kredit != 0)
      return Chyba{"suma: riadok má sumu v stĺpci debet aj v stĺpci kredit"};
    hodnota = *debet != 0 ? -std::abs(*debet) : std::abs(*kredit);
  }
  // Fees: money out, whatever sign the export gives them.
  std::vector<std::int64_t> sumyPoplatkov;
  for (const StlpecMapovania& s : m_.Poplatky) {
    Vysledok<std::int64_t> poplatok = suma("poplatok", s, true);
    if (!poplatok) return poplatok.chyba();
    if (*poplatok == 0) continue;
    if (m_.PoplatokDoSumy)
      hodnota -= std::abs(*poplatok);
    else
      sumyPoplatkov.push_back(std::abs(*poplatok));
  }
  p.Debet = hodnota < 0;
  p.Suma = std::to_string(hodnota < 0 ? -hodnota : hodnota);

  const Vysledok<std::string> textProtiuctu = ProtiucetRiadku(m_, pole, p, protiucetVTexte);
  if (!textProtiuctu) return textProtiuctu.chyba();

  struct Symbol {
    std::string_view rola;
    const std::optional<StlpecMapovania>& stlpec;
    std::size_t dlzka;
    std::string& ciel;
  };
  for (const Symbol& s : {Symbol{"variabilný symbol", m_.Vs, 10, p.VariabilnySymbol},
                          Symbol{"konštantný symbol", m_.Ks, 4, p.KonstantnySymbol},
                          Symbol{"špecifický symbol", m_.Ss, 10, p.SpecifickySymbol}}) {
    if (!s.stlpec) continue;
    Vysledok<std::string> h = pole(s.rola, *s.stlpec);
    if (!h) return h.chyba();
    if (!h->empty() && (!LenCislice(*h) || BezNul(*h).size() > s.dlzka))
      return pole.Zle(
          s.rola, *s.stlpec,
          Citat(*h) + " nie je číslo s najviac " + std::to_string(s.dlzka) + " číslicami");
    s.ciel = h->size() > s.dlzka ? BezNul(*h) : *h;
  }

  if (m_.IdTransakcie) {
    Vysledok<std::string> id = pole("ID transakcie", *m_.IdTransakcie);
    if (!id) return id.chyba();
    p.IdTransakcie = *id;
  }

  std::string text;
  for (const StlpecMapovania& s : m_.Text) {
    Vysledok<std::string> h = pole("text", s);
    if (!h) return h.chyba();
    if (h->empty()) continue;
    if (!text.empty()) text += ' ';
    text += *h;
  }
  // Behind the mapping's own text, which a bookkeeper matches items by: it
  // keeps its place, and the counter-account fills the room that is left.
  if (!textProtiuctu->empty()) text += (text.empty() ? "" : " ") + *textProtiuctu;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  p.TextPolozky = Copy(Utf8NaWindows1250(text), 1, 20);

  for (std::size_t i = 0; i < sumyPoplatkov.size(); ++i) {
    PolozkaVypisu f = p;
    f.Debet = true;
    f.Suma = std::to_string(sumyPoplatkov[i]);
    f.PrefixProtiuctu.clear();
    f.CisloProtiuctu.clear();
    f.KodBankyProtiuctu.clear();
    f.TextPolozky = Copy(Utf8NaWindows1250(m_.TextPoplatku), 1, 20);
    // The row's id with the fee's place: a key of its own in the record.
    if (!p.IdTransakcie.empty()) f.IdTransakcie += "/poplatok" + std::to_string(i + 1);
    poplatky.push_back(std::move(f));
  }
  return p;
}

Vysledok<void> Citanie::VlastnyUcet(const std::vector<std::string>& polia,
                                    std::string& ucet) const {
  const Pole pole{*this, polia};
  const StlpecMapovania& s = *m_.VlastnyUcet;
  Vysledok<std::string> h = pole("vlastný účet", s);
  if (!h) return h.chyba();
  if (h->empty()) return Chyba{"chýba vlastný účet (" + s.Popis() + ")"};
  if (Vysledok<Protiucet> u = CitajProtiucet(*h); !u) return pole.Zle("vlastný účet", s, u.dovod());
  if (ucet.empty())
    ucet = *h;
  else if (!TenIstyUcet(*h, ucet))
    return Chyba{"riadok uvádza vlastný účet " + CitatelnyNazov(*h) +
                 ", predchádzajúce riadky účet " + CitatelnyNazov(ucet)};
  return {};
}

Vysledok<std::optional<std::int64_t>> Citanie::Zostatok(const std::vector<std::string>& polia,
                                                        const std::string& mena) const {
  if (!m_.Zostatok) return std::optional<std::int64_t>();
  const Pole pole{*this, polia};
  Vysledok<std::string> h = pole("zostatok", *m_.Zostatok);
  if (!h) return h.chyba();
  if (h->empty()) return std::optional<std::int64_t>();
  Vysledok<std::int64_t> suma = CitajSumuMapovania(*h, m_.DesatinnaCiarka, m_.Tisicky, mena);
  if (!suma) return pole.Zle("zostatok", *m_.Zostatok, suma.dovod());
  return std::optional<std::int64_t>(*suma);
}

std::string DoUtf8(const Mapovanie& m, std::string_view bajty) {
  return m.Kodovanie == KodovanieMapovania::Windows1250 ? Windows1250NaUtf8(bajty)
                                                        : std::string(bajty);
}

// A line of the export as text, UTF-8, without a byte-order mark.
std::string TextRiadku(const Mapovanie& m, const Riadky& riadky, std::size_t cislo) {
  return DoUtf8(m, cislo == 1 ? BezBom(riadky.Riadok(1)) : riadky.Riadok(cislo));
}

// The value of `u` on the lines `od` to `po` (1-based, both included) and,
// when `suhrn` is not 0, from line `suhrn` to the end (the summary below the
// rows); answers it with its line. `co` names the value in the reason of a
// failure: a line beyond those, a key on none of them, a pattern that does
// not match.
Vysledok<std::pair<std::string, std::size_t>> HodnotaUdaja(const Mapovanie& m, const Riadky& riadky,
                                                           const UdajExportu& u, std::size_t od,
                                                           std::size_t po, std::size_t suhrn,
                                                           std::string_view co) {
  auto vzorom = [&](std::string hodnota,
                    std::size_t riadok) -> Vysledok<std::pair<std::string, std::size_t>> {
    if (!u.Vzor) return std::pair{std::string(Trim(hodnota)), riadok};
    const Vysledok<std::optional<std::string>> v = VyberVzorom(*u.Vzor, hodnota);
    if (!v)
      return Chyba{std::string(co) + ": vzor " + Citat(u.VzorText) +
                   " sa nedá použiť: " + v.dovod()};
    if (!*v || (*v)->empty())
      return Chyba{std::string(co) + ": riadok " + std::to_string(riadok) + " nezodpovedá vzoru " +
                   Citat(u.VzorText)};
    return std::pair{**v, riadok};
  };
  auto vRozsahu = [&](std::size_t r) { return (r >= od && r <= po) || (suhrn != 0 && r >= suhrn); };
  if (u.Kluc.empty()) {
    if (u.Riadok > riadky.size())
      return Chyba{std::string(co) + ": súbor končí pred riadkom " + std::to_string(u.Riadok)};
    if (!vRozsahu(u.Riadok))
      return Chyba{std::string(co) + ": riadok " + std::to_string(u.Riadok) +
                   " nie je pred hlavičkou"};
    return vzorom(TextRiadku(m, riadky, u.Riadok), u.Riadok);
  }
  const std::string kluc = RoznePismena(u.Kluc);
  auto hladaj = [&](std::size_t prvy,
                    std::size_t posledny) -> std::optional<std::pair<std::string, std::size_t>> {
    for (std::size_t r = prvy; r <= posledny && r <= riadky.size();) {
      const std::size_t cislo = r;
      Vysledok<Zaznam> z = DalsiZaznam(riadky, r, m.Oddelovac, m.Uvodzovka);
      if (!z) return std::nullopt;
      std::vector<std::string> polia;
      for (const std::string& pole : z->Polia)
        if (!Trim(pole).empty()) polia.push_back(DoUtf8(m, Trim(pole)));
      if (polia.empty()) continue;
      std::string prva = RoznePismena(polia[0]);
      // "Key: value" in one cell, or the key in a cell of its own.
      if (prva.starts_with(kluc)) {
        std::string zvysok(Trim(std::string_view(polia[0]).substr(kluc.size())));
        if (zvysok.starts_with(':')) zvysok = std::string(Trim(std::string_view(zvysok).substr(1)));
        if (prva.size() == kluc.size() || (prva.size() == kluc.size() + 1 && prva.back() == ':'))
          return std::pair{polia.size() > 1 ? polia[1] : std::string(), cislo};
        if (prva[kluc.size()] == ':' || prva[kluc.size()] == ' ') return std::pair{zvysok, cislo};
      }
    }
    return std::nullopt;
  };
  std::optional<std::pair<std::string, std::size_t>> najdeny = hladaj(od, po);
  if (!najdeny && suhrn != 0) najdeny = hladaj(suhrn, riadky.size());
  if (!najdeny)
    return Chyba{std::string(co) + ": súbor nemá riadok s kľúčom " + Citat(u.Kluc) +
                 (suhrn != 0 ? " pred hlavičkou ani v súhrne za záznamami" : " pred hlavičkou")};
  return vzorom(std::move(najdeny->first), najdeny->second);
}

// The own account on the mapping's line of the export (among the lines
// `1` to `predHlavickou`), or the file's fault with that line.
Vysledok<std::string> UcetZRiadku(const Mapovanie& m, const Riadky& riadky,
                                  std::size_t predHlavickou) {
  const UdajExportu& r = *m.RiadokVlastnehoUctu;
  if (r.Kluc.empty() && r.Riadok > riadky.size())
    return Chyba{"súbor končí pred riadkom s vlastným účtom"};
  if (r.Kluc.empty() && r.Riadok <= predHlavickou) {
    // The form that mappings have always had, with its own words.
    const Vysledok<std::optional<std::string>> ucet =
        VyberVzorom(*r.Vzor, TextRiadku(m, riadky, r.Riadok));
    if (!ucet)
      return Chyba{"vzor vlastného účtu " + Citat(r.VzorText) + " sa nedá použiť: " + ucet.dovod()};
    if (!*ucet || (*ucet)->empty())
      return Chyba{"riadok nezodpovedá vzoru vlastného účtu " + Citat(r.VzorText)};
    if (Vysledok<Protiucet> u = CitajProtiucet(**ucet); !u)
      return Chyba{"vlastný účet: " + u.dovod()};
    return **ucet;
  }
  Vysledok<std::pair<std::string, std::size_t>> h =
      HodnotaUdaja(m, riadky, r, 1, predHlavickou, 0, "vlastný účet");
  if (!h) return h.chyba();
  if (Vysledok<Protiucet> u = CitajProtiucet(h->first); !u)
    return Chyba{"vlastný účet: " + u.dovod()};
  return h->first;
}

// The line (1-based) of the header that the mapping finds by its columns:
// the first record from the line after the skipped ones that names every
// column the mapping names by its header. Fails with the columns sought.
Vysledok<std::size_t> NajdiHlavicku(const Mapovanie& m, const Citanie& citanie,
                                    const Riadky& riadky) {
  for (std::size_t od = m.PreskocRiadky + 1; od <= riadky.size();) {
    const std::size_t cislo = od;
    Vysledok<Zaznam> z = DalsiZaznam(riadky, od, m.Oddelovac, m.Uvodzovka);
    if (!z) break;
    for (std::string& pole : z->Polia) pole = DoUtf8(m, pole);
    if (citanie.JeHlavicka(z->Polia)) return cislo;
  }
  return Chyba{"súbor nemá hlavičku so stĺpcami " + citanie.NazvaneStlpce()};
}

// The currency of the balances on lines of their own: the mapping's fixed
// one, or that of every row that reads; empty when no row reads. Fails when
// the rows are in several currencies.
Vysledok<std::string> MenaZostatkov(const Mapovanie& m, const RozborMapovania& rozbor) {
  if (!m.PevnaMena.empty()) return m.PevnaMena;
  std::set<std::string> meny;
  for (const RiadokMapovania& r : rozbor.Riadky)
    if (r.Polozka) meny.insert(r.Polozka->Mena);
  if (meny.size() <= 1) return meny.empty() ? std::string() : *meny.begin();
  std::string zoznam;
  for (const std::string& mena : meny) zoznam += (zoznam.empty() ? "" : ", ") + mena;
  return Chyba{"export uvádza zostatok mimo záznamov, ale jeho položky sú v menách " + zoznam +
               "; zostatok patrí jednej mene"};
}

// The balances that the export states on lines of their own into `rozbor`:
// above the header (the lines `1` to `predHlavickou`), a closing one also in
// the summary from line `koniec` (0: no summary). A missing or wrong one is
// the file's fault.
void CitajZostatky(const Mapovanie& m, const Riadky& riadky, std::size_t predHlavickou,
                   std::size_t koniec, RozborMapovania& rozbor) {
  if (!m.PociatocnyZostatok && !m.KonecnyZostatok) return;
  const Vysledok<std::string> mena = MenaZostatkov(m, rozbor);
  if (!mena) {
    rozbor.Subor = Kontrola::Neplatny(0, mena.dovod());
    return;
  }
  rozbor.MenaZostatkov = *mena;
  for (const auto& [udaj, ciel, co, suhrn] :
       {std::tuple{&m.PociatocnyZostatok, &rozbor.PociatocnyZostatok, "počiatočný zostatok",
                   std::size_t{0}},
        std::tuple{&m.KonecnyZostatok, &rozbor.KonecnyZostatok, "konečný zostatok", koniec}}) {
    if (!*udaj) continue;
    const Vysledok<std::pair<std::string, std::size_t>> h =
        HodnotaUdaja(m, riadky, **udaj, 1, predHlavickou, suhrn, co);
    if (!h) {
      rozbor.Subor = Kontrola::Neplatny((*udaj)->Riadok, h.dovod());
      return;
    }
    const Vysledok<std::int64_t> suma =
        CitajSumuMapovania(h->first, m.DesatinnaCiarka, m.Tisicky, *mena);
    if (!suma) {
      rozbor.Subor = Kontrola::Neplatny(h->second, std::string(co) + ": " + suma.dovod());
      return;
    }
    *ciel = ZostatokRozboru{*suma, "riadok " + std::to_string(h->second)};
  }
}

// True when line `cislo` is where the mapping's rows end.
bool JeKoniecZaznamov(const Mapovanie& m, const Riadky& riadky, std::size_t cislo) {
  if (!m.KoniecZaznamov) return false;
  const std::string riadok =
      DoUtf8(m, cislo == 1 ? BezBom(riadky.Riadok(1)) : riadky.Riadok(cislo));
  const Vysledok<std::optional<std::string>> zhoda = VyberVzorom(*m.KoniecZaznamov->Vzor, riadok);
  return zhoda && zhoda->has_value();
}

// Reads one data row into `rozbor`: left out by a rule; at or after line
// `koniec` where the rows end (0 when they do not), left out as the summary
// unless it reads as an item; else with its item or why it does not read.
void CitajRiadok(const Mapovanie& m, const Citanie& citanie, Zaznam& z, std::size_t koniec,
                 RozborMapovania& rozbor) {
  const Vysledok<std::string> vynechany = citanie.Vynechanie(z.Polia);
  if (vynechany && !vynechany->empty()) {
    rozbor.Vynechane.push_back({z.Riadok, std::move(z.Polia), Chyba{}, {}, *vynechany});
    return;
  }
  std::string protiucetVTexte;
  std::vector<PolozkaVypisu> poplatky;
  Vysledok<PolozkaVypisu> p = citanie.Polozka(z.Polia, protiucetVTexte, poplatky);
  if (koniec != 0 && vynechany && !p) {
    rozbor.Vynechane.push_back(
        {z.Riadok, std::move(z.Polia), Chyba{}, {}, "súhrn za posledným záznamom"});
    return;
  }
  // A summary line that reads as an item may be a booking that the pattern
  // of the end took by mistake: never left out unseen.
  if (koniec != 0 && p)
    p = Chyba{"riadok je za koncom záznamov (riadok " + std::to_string(koniec) +
              " zodpovedá vzoru " + Citat(m.KoniecZaznamov->VzorText) +
              "), no dá sa prečítať ako položka; súhrn nemôže obsahovať platbu"};
  if (!vynechany) p = vynechany.chyba();
  // A row of another account is no row of this statement, whatever it holds.
  if (m.VlastnyUcet)
    if (Vysledok<void> u = citanie.VlastnyUcet(z.Polia, rozbor.VlastnyUcet); !u) p = u.chyba();
  std::optional<std::int64_t> zostatok;
  if (p) {
    if (Vysledok<std::optional<std::int64_t>> b = citanie.Zostatok(z.Polia, p->Mena); b)
      zostatok = *b;
    else
      p = b.chyba();
  }
  if (!p) {
    protiucetVTexte.clear();
    poplatky.clear();
  }
  rozbor.Riadky.push_back({z.Riadok,
                           std::move(z.Polia),
                           std::move(p),
                           std::move(protiucetVTexte),
                           {},
                           std::move(poplatky),
                           zostatok});
}

// An export in another encoding than the mapping's is refused rather than
// read garbled: one that starts with the UTF-8 byte-order mark under a
// Windows-1250 mapping, one with bytes that are not UTF-8 under a UTF-8
// mapping (the first such line named).
Kontrola SkontrolujKodovanie(const Mapovanie& m, const Riadky& riadky) {
  if (m.Kodovanie == KodovanieMapovania::Windows1250) {
    if (!riadky.empty() && ZacinaBom(riadky[0]))
      return Kontrola::Neplatny(
          0, "súbor je v kódovaní UTF-8 (začína značkou BOM), mapovanie čaká windows-1250");
    return Kontrola::Platny();
  }
  for (std::size_t i = 0; i < riadky.size(); ++i)
    if (!JeUtf8(riadky[i]))
      return Kontrola::Neplatny(
          i + 1, "súbor je v kódovaní windows-1250 alebo inom, nie v UTF-8, mapovanie čaká utf-8");
  return Kontrola::Platny();
}

}  // namespace

Kontrola RozborMapovania::Test() const {
  if (!Subor.JePlatny) return Subor;
  for (const RiadokMapovania& r : Riadky)
    if (!r.Polozka) return Kontrola::Neplatny(r.Riadok, r.Polozka.dovod());
  if (Riadky.empty() && !Vynechane.empty())
    return Kontrola::Neplatny(
        0, "mapovanie vynecháva všetky riadky súboru (" + std::to_string(Vynechane.size()) + ")");
  if (Riadky.empty()) return Kontrola::Neplatny(0, "súbor nemá žiadny záznam");
  return Kontrola::Platny();
}

std::vector<std::string> RozborMapovania::Poznamky() const {
  std::vector<std::string> poznamky;
  if (!Vynechane.empty()) {
    // Each reason once, in the order of its first row, with its count.
    std::vector<std::pair<std::string, std::size_t>> dovody;
    for (const RiadokMapovania& r : Vynechane) {
      auto d = std::find_if(dovody.begin(), dovody.end(),
                            [&](const auto& i) { return i.first == r.Vynechany; });
      if (d == dovody.end()) d = dovody.insert(dovody.end(), {r.Vynechany, 0});
      ++d->second;
    }
    std::string text;
    for (const auto& [dovod, pocet] : dovody)
      text += (text.empty() ? "" : "; ") + dovod + ": " + std::to_string(pocet);
    poznamky.push_back("Vynechané riadky, ktoré nie sú platbami: " +
                       std::to_string(Vynechane.size()) + " (" + text + ")");
  }
  const auto vTexte = std::count_if(Riadky.begin(), Riadky.end(), [](const RiadokMapovania& r) {
    return !r.ProtiucetVTexte.empty();
  });
  if (vTexte > 0)
    poznamky.push_back(
        "Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky (jeho text je v texte "
        "položky): " +
        std::to_string(vTexte));
  return poznamky;
}

std::vector<const RiadokMapovania*> RiadkyVPoradi(const RozborMapovania& rozbor) {
  std::vector<const RiadokMapovania*> vsetky;
  for (const RiadokMapovania& r : rozbor.Riadky) vsetky.push_back(&r);
  for (const RiadokMapovania& r : rozbor.Vynechane) vsetky.push_back(&r);
  std::stable_sort(
      vsetky.begin(), vsetky.end(),
      [](const RiadokMapovania* a, const RiadokMapovania* b) { return a->Riadok < b->Riadok; });
  return vsetky;
}

RozborMapovania RozoberExport(const Mapovanie& m, const Riadky& riadky) {
  RozborMapovania rozbor;
  rozbor.Subor = SkontrolujKodovanie(m, riadky);
  if (!rozbor.Subor.JePlatny) return rozbor;
  Citanie citanie(m);
  // The header (or the first row) after the lines skipped, or where the
  // mapping finds it by its columns; the lines above it state values of
  // their own.
  std::size_t od = m.PreskocRiadky + 1;
  if (m.HladatHlavicku) {
    const Vysledok<std::size_t> riadok = NajdiHlavicku(m, citanie, riadky);
    if (!riadok) {
      rozbor.Subor = Kontrola::Neplatny(0, riadok.dovod());
      return rozbor;
    }
    od = *riadok;
  }
  const std::size_t predHlavickou = od - 1;
  if (m.RiadokVlastnehoUctu) {
    Vysledok<std::string> ucet = UcetZRiadku(m, riadky, predHlavickou);
    if (!ucet) {
      rozbor.Subor = Kontrola::Neplatny(m.RiadokVlastnehoUctu->Riadok, ucet.dovod());
      return rozbor;
    }
    rozbor.VlastnyUcet = std::move(*ucet);
  }
  bool hlavicka = m.Hlavicka;
  std::size_t koniec = 0;  // the line where the rows end; 0 until it is found
  while (od <= riadky.size()) {
    if (!hlavicka && koniec == 0 && JeKoniecZaznamov(m, riadky, od)) koniec = od;
    Vysledok<Zaznam> z = DalsiZaznam(riadky, od, m.Oddelovac, m.Uvodzovka);
    if (!z) {
      rozbor.Subor = Kontrola::Neplatny(0, z.dovod());
      return rozbor;
    }
    for (std::string& pole : z->Polia) pole = DoUtf8(m, pole);
    if (JePrazdny(*z)) continue;
    if (hlavicka) {
      hlavicka = false;
      rozbor.Hlavicka = std::move(z->Polia);
      if (Vysledok<void> v = citanie.Hlavicka(rozbor.Hlavicka); !v) {
        rozbor.Subor = Kontrola::Neplatny(z->Riadok, v.dovod());
        return rozbor;
      }
      continue;
    }
    CitajRiadok(m, citanie, *z, koniec, rozbor);
  }
  if (hlavicka) {
    rozbor.Subor = Kontrola::Neplatny(0, "súbor nemá hlavičku");
    return rozbor;
  }
  CitajZostatky(m, riadky, predHlavickou, koniec, rozbor);
  return rozbor;
}

std::unique_ptr<Zapisovac> ZapisovacMapovania(const Mapovanie& m, const std::string& cisloUctu) {
  if (m.Vystup == VystupMapovania::Clr)
    return std::make_unique<ClrZapisovac>(m.KodBanky, cisloUctu);
  return std::make_unique<AboZapisovac>(cisloUctu, m.Pripona.size());
}

namespace {

// The key from the first and last rows' processing dates.
KlucSuboru KlucRozboru(const RozborMapovania& r) {
  const std::string& prvy = r.Riadky.front().Polozka->DatumSpracovania;
  const std::string& posledny = r.Riadky.back().Polozka->DatumSpracovania;
  if (prvy > posledny) return {prvy, '>'};
  if (prvy < posledny) return {posledny, '<'};
  return {prvy, ' '};
}

// The items of the rows in the order a run processes them: each row's item
// followed by its fees.
template <typename F>
void VPoradi(const RozborMapovania& r, char znacka, F&& f) {
  auto riadok = [&](const RiadokMapovania& jeden) {
    f(*jeden.Polozka);
    for (const PolozkaVypisu& poplatok : jeden.Poplatky) f(poplatok);
  };
  if (znacka == '>')
    for (auto i = r.Riadky.rbegin(); i != r.Riadky.rend(); ++i) riadok(*i);
  else
    for (const RiadokMapovania& jeden : r.Riadky) riadok(jeden);
}

// What a row changes the balance by: its item and the items of its fees.
std::int64_t ZmenaRiadku(const RiadokMapovania& r) {
  auto hodnota = [](const PolozkaVypisu& p) {
    const std::int64_t suma = CitajSumu(p.Suma);
    return p.Debet ? -suma : suma;
  };
  std::int64_t zmena = hodnota(*r.Polozka);
  for (const PolozkaVypisu& poplatok : r.Poplatky) zmena -= CitajSumu(poplatok.Suma);
  return zmena;
}

// The items of the rows that read, in the order a run processes them, each
// row's followed by its balance, with the export's opening balance before
// them (or, where the export states only later ones, the balance before the
// first row of a currency that one gives) and its closing balance after.
void PodajSoZostatkami(const RozborMapovania& r, char znacka, PrijemcaExportu& prijemca) {
  std::set<std::string> otvorene;  // currencies whose opening balance is handed on
  const std::string& mena = r.MenaZostatkov;
  if (r.PociatocnyZostatok) {
    prijemca.Zostatok({"", mena, r.PociatocnyZostatok->Suma,
                       r.PociatocnyZostatok->Kde + " (počiatočný zostatok)"});
    otvorene.insert(mena);
  } else if (r.KonecnyZostatok && std::none_of(r.Riadky.begin(), r.Riadky.end(),
                                               [](const auto& i) { return i.Zostatok; })) {
    std::int64_t zmena = 0;
    for (const RiadokMapovania& riadok : r.Riadky)
      if (riadok.Polozka) zmena += ZmenaRiadku(riadok);
    prijemca.Zostatok({"", mena, r.KonecnyZostatok->Suma - zmena,
                       r.KonecnyZostatok->Kde + " (konečný zostatok bez položiek)"});
    otvorene.insert(mena);
  }
  auto riadok = [&](const RiadokMapovania& jeden) {
    if (!jeden.Polozka) return;
    const PolozkaVypisu& p = *jeden.Polozka;
    const std::string kde = "riadok " + std::to_string(jeden.Riadok);
    if (jeden.Zostatok && otvorene.insert(p.Mena).second)
      prijemca.Zostatok(
          {"", p.Mena, *jeden.Zostatok - ZmenaRiadku(jeden), kde + " (zostatok pred ním)"});
    prijemca.Polozka(p.DatumSpracovania, p);
    for (const PolozkaVypisu& poplatok : jeden.Poplatky)
      prijemca.Polozka(poplatok.DatumSpracovania, poplatok);
    if (jeden.Zostatok) prijemca.Zostatok({"", p.Mena, *jeden.Zostatok, kde});
  };
  if (znacka == '>')
    for (auto i = r.Riadky.rbegin(); i != r.Riadky.rend(); ++i) riadok(*i);
  else
    for (const RiadokMapovania& jeden : r.Riadky) riadok(jeden);
  if (r.KonecnyZostatok)
    prijemca.Zostatok(
        {"", mena, r.KonecnyZostatok->Suma, r.KonecnyZostatok->Kde + " (konečný zostatok)"});
}

// Follows the balances of a preview, as a run checks them, each currency
// by itself: the opening balance of each, and the first balance that the
// items before it do not give.
class KontrolaZostatkov final : public PrijemcaExportu {
 public:
  explicit KontrolaZostatkov(Zapisovac& zapisovac) : zapisovac_(zapisovac) {}
  void Polozka(std::string_view, const PolozkaVypisu& p) override {
    zapisovac_.Pridaj(p);
    Mena& m = meny_[p.Mena];
    const std::int64_t suma = p.Debet ? -CitajSumu(p.Suma) : CitajSumu(p.Suma);
    m.zmena += suma;
    if (m.beziaci) *m.beziaci += suma;
  }
  void Zostatok(const ZostatokExportu& z) override {
    Mena& m = meny_[z.Mena];
    if (!m.beziaci) {
      m.pociatocny = z.Suma - m.zmena;
      m.beziaci = z.Suma;
    } else if (*m.beziaci != z.Suma && nesedi_.empty()) {
      nesedi_ = z.Kde + " uvádza zostatok " + SumaSlovensky(z.Suma) + " " + z.Mena +
                ", položky pred ním dávajú " + SumaSlovensky(*m.beziaci) + " " + z.Mena;
    }
  }
  void Poznamka(std::string) override {}
  // The opening balance of the statement: of its one currency, when the
  // export states one.
  std::optional<std::int64_t> Pociatocny() const {
    if (meny_.size() != 1) return std::nullopt;
    return meny_.begin()->second.pociatocny;
  }
  const std::string& Nesedi() const { return nesedi_; }

 private:
  struct Mena {
    std::int64_t zmena = 0;
    std::optional<std::int64_t> beziaci, pociatocny;
  };
  Zapisovac& zapisovac_;
  std::map<std::string, Mena> meny_;
  std::string nesedi_;
};

}  // namespace

std::optional<std::size_t> RiadokHlavicky(const Mapovanie& m, const Riadky& riadky) {
  const Vysledok<std::size_t> riadok = NajdiHlavicku(m, Citanie(m), riadky);
  return riadok ? std::optional<std::size_t>(*riadok) : std::nullopt;
}

std::string UdajExportu::Popis() const {
  return Kluc.empty() ? "riadok " + std::to_string(Riadok) : Citat(Kluc);
}

NahladMapovania Nahlad(const Mapovanie& m, std::string obsah, const std::string& cisloUctu,
                       int cisloVypisu) {
  NahladMapovania n;
  const Riadky riadky(std::move(obsah));
  n.Rozbor = RozoberExport(m, riadky);
  RozborMapovania platne;
  for (const RiadokMapovania& r : n.Rozbor.Riadky)
    if (r.Polozka) platne.Riadky.push_back(r);
  if (platne.Riadky.empty()) return n;
  platne.PociatocnyZostatok = n.Rozbor.PociatocnyZostatok;
  platne.KonecnyZostatok = n.Rozbor.KonecnyZostatok;
  platne.MenaZostatkov = n.Rozbor.MenaZostatkov;
  const std::unique_ptr<Zapisovac> zapisovac = ZapisovacMapovania(m, cisloUctu);
  zapisovac->Zacni();
  KontrolaZostatkov zostatky(*zapisovac);
  PodajSoZostatkami(platne, KlucRozboru(platne).Znacka, zostatky);
  if (zostatky.Pociatocny()) zapisovac->NastavPociatocnyZostatok(*zostatky.Pociatocny());
  n.ZostatkyNesedia = zostatky.Nesedi();
  n.Vypis = zapisovac->Uzavri(cisloVypisu);
  return n;
}

std::string PopisPolozky(const PolozkaVypisu& p) {
  const std::string& d = p.DatumSpracovania;
  std::string text = d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4) + "  " +
                     (p.Debet ? "-" : "") + SumaSlovensky(CitajSumu(p.Suma)) + " " + p.Mena;
  if (!p.CisloProtiuctu.empty() || !p.KodBankyProtiuctu.empty())
    text += "  protiúčet " + (p.PrefixProtiuctu.empty() ? "" : p.PrefixProtiuctu + "-") +
            p.CisloProtiuctu + (p.KodBankyProtiuctu.empty() ? "" : "/" + p.KodBankyProtiuctu);
  for (const auto& [nazov, hodnota] :
       {std::pair{"VS", &p.VariabilnySymbol}, std::pair{"KS", &p.KonstantnySymbol},
        std::pair{"SS", &p.SpecifickySymbol}})
    if (!hodnota->empty()) text += std::string("  ") + nazov + " " + *hodnota;
  if (p.DatumZuctovania != p.DatumSpracovania)
    text += "  zúčtované " + p.DatumZuctovania.substr(6, 2) + "." + p.DatumZuctovania.substr(4, 2) +
            "." + p.DatumZuctovania.substr(0, 4);
  if (!p.IdTransakcie.empty()) text += "  ID " + CitatelnyNazov(p.IdTransakcie);
  if (!p.TextPolozky.empty()) text += "  text " + CitatelnyNazov(Windows1250NaUtf8(p.TextPolozky));
  return text;
}

std::vector<std::string> RiadkyNahladu(const Mapovanie& m, const NahladMapovania& n) {
  std::vector<std::string> riadky{"Mapovanie: " + CitatelnyNazov(m.Nazov)};
  if (!n.Rozbor.Subor.JePlatny) {
    riadky.push_back("Súbor sa nedá prečítať: " + n.Rozbor.Subor.Popis());
    return riadky;
  }
  std::size_t chybne = 0;
  for (const RiadokMapovania* r : RiadkyVPoradi(n.Rozbor)) {
    const std::string riadok = "riadok " + std::to_string(r->Riadok) + ": ";
    if (!r->Vynechany.empty()) {
      riadky.push_back(riadok + "VYNECHANÝ " + r->Vynechany);
    } else if (r->Polozka) {
      riadky.push_back(riadok + PopisPolozky(*r->Polozka) +
                       (r->ProtiucetVTexte.empty()
                            ? ""
                            : "  bez protiúčtu (" + r->ProtiucetVTexte + ", je v texte)"));
      for (const PolozkaVypisu& poplatok : r->Poplatky)
        riadky.push_back(riadok + "poplatok " + PopisPolozky(poplatok));
    } else {
      riadky.push_back(riadok + "CHYBA " + r->Polozka.dovod());
      ++chybne;
    }
  }
  const std::size_t vynechane = n.Rozbor.Vynechane.size();
  riadky.push_back("Riadkov: " + std::to_string(n.Rozbor.Riadky.size() + vynechane) +
                   ", prečítaných: " + std::to_string(n.Rozbor.Riadky.size() - chybne) +
                   ", chybných: " + std::to_string(chybne) +
                   (vynechane == 0 ? "" : ", vynechaných: " + std::to_string(vynechane)));
  if (!n.Rozbor.VlastnyUcet.empty())
    riadky.push_back("Vlastný účet: " + CitatelnyNazov(n.Rozbor.VlastnyUcet));
  for (const auto& [nazov, zostatok] :
       {std::pair{"Počiatočný zostatok: ", &n.Rozbor.PociatocnyZostatok},
        std::pair{"Konečný zostatok: ", &n.Rozbor.KonecnyZostatok}})
    if (*zostatok)
      riadky.push_back(nazov + SumaSlovensky((*zostatok)->Suma) + " " +
                       CitatelnyNazov(n.Rozbor.MenaZostatkov) + " (" + (*zostatok)->Kde + ")");
  if (!n.ZostatkyNesedia.empty())
    riadky.push_back("CHYBA zostatok nesedí s položkami: " + CitatelnyNazov(n.ZostatkyNesedia) +
                     "; beh by súbor odmietol");
  std::set<std::string> meny;
  for (const RiadokMapovania& r : n.Rozbor.Riadky)
    if (r.Polozka) meny.insert(r.Polozka->Mena);
  if (meny.size() > 1) {
    std::string zoznam;
    for (const std::string& mena : meny) zoznam += (zoznam.empty() ? "" : ", ") + mena;
    riadky.push_back("Položky sú v menách " + CitatelnyNazov(zoznam) +
                     ": výpis má jednu menu, preto každú skonvertuje profil, ktorý ju má ako "
                     "menu účtu; ukážka ich ukazuje spolu");
  }
  if (n.Vypis.empty()) return riadky;
  riadky.push_back(m.Vystup == VystupMapovania::Abo ? "Výpis ABO:" : "Výpis .clr:");
  const Riadky vypis(Windows1250NaUtf8(n.Vypis));
  for (std::size_t i = 0; i < vypis.size(); ++i) riadky.emplace_back(vypis[i]);
  return riadky;
}

CitacMapovania::CitacMapovania(std::shared_ptr<const Mapovanie> mapovanie)
    : mapovanie_(std::move(mapovanie)) {}

Kontrola CitacMapovania::Skontroluj(const Riadky& riadky) const {
  return RozoberExport(*mapovanie_, riadky).Test();
}

Prehliadka CitacMapovania::Prezri(const Riadky& riadky) const {
  const RozborMapovania r = RozoberExport(*mapovanie_, riadky);
  Prehliadka p;
  p.Test = r.Test();
  if (p.Test.JePlatny) p.Kluc = KlucRozboru(r);
  if (!r.VlastnyUcet.empty()) p.VlastneUcty.push_back(r.VlastnyUcet);
  return p;
}

Vysledok<void> CitacMapovania::Polozky(const Riadky& riadky, char znacka,
                                       const PrijemcaPoloziek& prijemca) const {
  const RozborMapovania r = RozoberExport(*mapovanie_, riadky);
  if (const Kontrola k = r.Test(); !k.JePlatny) return Chyba{k.Popis()};
  VPoradi(r, znacka, [&](const PolozkaVypisu& p) { prijemca(p.DatumSpracovania, p); });
  return {};
}

Vysledok<void> CitacMapovania::Citaj(const Riadky& riadky, char znacka,
                                     PrijemcaExportu& prijemca) const {
  const RozborMapovania r = RozoberExport(*mapovanie_, riadky);
  if (const Kontrola k = r.Test(); !k.JePlatny) return Chyba{k.Popis()};
  PodajSoZostatkami(r, znacka, prijemca);
  for (std::string& poznamka : r.Poznamky()) prijemca.Poznamka(std::move(poznamka));
  return {};
}

}  // namespace mirvano
