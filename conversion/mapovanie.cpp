#include "conversion/mapovanie.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "conversion/abo.h"
#include "conversion/beh.h"
#include "conversion/citanie.h"
#include "conversion/windows1250.h"

namespace mirvano {

namespace {

// A text from an export or a mapping file as a reason quotes it: in Slovak
// quotes, with what is no text written out (CitatelnyNazov).
std::string Citat(std::string_view text) { return "„" + CitatelnyNazov(text) + "“"; }

}  // namespace

Vysledok<std::shared_ptr<const std::regex>> PrelozVzor(const std::string& text) {
  try {
    return std::make_shared<const std::regex>(text, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    return Chyba{e.what()};
  }
}

Vysledok<std::optional<std::string>> VyberVzorom(const std::regex& vzor, const std::string& text) {
  try {
    std::smatch zhoda;
    if (!std::regex_search(text, zhoda, vzor)) return std::optional<std::string>();
    return std::optional<std::string>(
        Trim(zhoda.size() > 1 && zhoda[1].matched ? zhoda[1].str() : zhoda[0].str()));
  } catch (const std::regex_error& e) {
    return Chyba{e.what()};
  }
}

std::string StlpecMapovania::Popis() const {
  return Index != 0 ? "stĺpec " + std::to_string(Index) : "stĺpec " + Citat(Nazov);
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

Vysledok<std::int64_t> CitajSumuMapovania(std::string_view text, char desatinna,
                                          std::string_view tisicky) {
  const std::string povodny(Trim(text));
  std::string t;
  for (std::size_t i = 0; i < povodny.size(); ++i) {
    const std::string_view zvysok = std::string_view(povodny).substr(i);
    if (!tisicky.empty() && zvysok.starts_with(tisicky)) continue;
    if (tisicky == " " && zvysok.starts_with("\xC2\xA0")) {  // no-break space
      ++i;
      continue;
    }
    t += povodny[i];
  }
  auto zla = [&] { return Chyba{Citat(povodny) + " nie je suma"}; };
  bool zaporna = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    zaporna = t.front() == '-';
    t.erase(0, 1);
  } else if (!t.empty() && t.back() == '-') {
    zaporna = true;
    t.pop_back();
  }
  const std::size_t ciarka = t.find(desatinna);
  const std::string cele = t.substr(0, ciarka);
  std::string desatiny = ciarka == t.npos ? "" : t.substr(ciarka + 1);
  while (desatiny.size() > 2 && desatiny.back() == '0') desatiny.pop_back();
  if (cele.empty() || !LenCislice(cele) || cele.size() > 15 ||
      (!desatiny.empty() && !LenCislice(desatiny)) ||
      (ciarka != t.npos && desatiny.empty() && t.size() == ciarka + 1))
    return zla();
  if (desatiny.size() > 2) return Chyba{Citat(povodny) + " má viac ako dve desatinné miesta"};
  desatiny.resize(2, '0');
  const std::int64_t stotiny = std::stoll(cele) * 100 + std::stoll(desatiny);
  return zaporna ? -stotiny : stotiny;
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

  Vysledok<PolozkaVypisu> Polozka(const std::vector<std::string>& polia) const;

  // Checks the own account that a row states against `ucet`, the one that
  // the rows before it state; the first that states one sets it. Fails when
  // the row states none, one that is no account, or another.
  Vysledok<void> VlastnyUcet(const std::vector<std::string>& polia, std::string& ucet) const;

 private:
  std::vector<const StlpecMapovania*> Vsetky() const {
    std::vector<const StlpecMapovania*> v{&m_.Datum};
    for (const auto* o :
         {&m_.DatumZuctovania, &m_.Suma, &m_.Debet, &m_.Kredit, &m_.Mena, &m_.Protiucet,
          &m_.BankaProtiuctu, &m_.Vs, &m_.Ks, &m_.Ss, &m_.IdTransakcie, &m_.VlastnyUcet})
      if (*o) v.push_back(&**o);
    if (m_.Smer) v.push_back(&m_.Smer->Stlpec);
    for (const StlpecMapovania& s : m_.Text) v.push_back(&s);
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
      return Chyba{s.Popis() + ": vzor " + Citat(s.VzorText) + " sa na tento text nedá použiť"};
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

Vysledok<PolozkaVypisu> Citanie::Polozka(const std::vector<std::string>& polia) const {
  const Pole pole{*this, polia};
  PolozkaVypisu p;
  Vysledok<std::string> datum = pole("dátum", m_.Datum);
  if (!datum) return Chyba{datum.dovod()};
  Vysledok<std::string> d = CitajDatumMapovania(*datum, m_.FormatyDatumu);
  if (!d) return pole.Zle("dátum", m_.Datum, d.dovod());
  p.DatumSpracovania = p.DatumZuctovania = *d;
  if (m_.DatumZuctovania) {
    Vysledok<std::string> z = pole("dátum zúčtovania", *m_.DatumZuctovania);
    if (!z) return Chyba{z.dovod()};
    if (!z->empty()) {
      Vysledok<std::string> dz = CitajDatumMapovania(*z, m_.FormatyDatumu);
      if (!dz) return pole.Zle("dátum zúčtovania", *m_.DatumZuctovania, dz.dovod());
      p.DatumZuctovania = *dz;
    }
  }

  auto suma = [&](std::string_view rola, const StlpecMapovania& s,
                  bool prazdnaJeNula) -> Vysledok<std::int64_t> {
    Vysledok<std::string> h = pole(rola, s);
    if (!h) return Chyba{h.dovod()};
    if (h->empty() && prazdnaJeNula) return std::int64_t{0};
    Vysledok<std::int64_t> v = CitajSumuMapovania(*h, m_.DesatinnaCiarka, m_.Tisicky);
    if (!v) return pole.Zle(rola, s, v.dovod());
    return v;
  };
  std::int64_t hodnota = 0;
  if (m_.Suma) {
    Vysledok<std::int64_t> s = suma("suma", *m_.Suma, false);
    if (!s) return Chyba{s.dovod()};
    hodnota = *s;
    if (m_.Smer) {
      Vysledok<std::string> smer = pole("smer", m_.Smer->Stlpec);
      if (!smer) return Chyba{smer.dovod()};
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
    if (!debet) return Chyba{debet.dovod()};
    Vysledok<std::int64_t> kredit = suma("kredit", *m_.Kredit, true);
    if (!kredit) return Chyba{kredit.dovod()};
    if (*debet != 0 && *kredit != 0)
      return Chyba{"suma: riadok má sumu v stĺpci debet aj v stĺpci kredit"};
    hodnota = *debet != 0 ? -std::abs(*debet) : std::abs(*kredit);
  }
  p.Debet = hodnota < 0;
  p.Suma = std::to_string(hodnota < 0 ? -hodnota : hodnota);

  if (m_.Mena) {
    Vysledok<std::string> mena = pole("mena", *m_.Mena);
    if (!mena) return Chyba{mena.dovod()};
    if (mena->size() != 3 ||
        !std::all_of(mena->begin(), mena->end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      return pole.Zle("mena", *m_.Mena, Citat(*mena) + " nie je kód meny (napríklad EUR)");
    p.Mena = *mena;
  } else {
    p.Mena = m_.PevnaMena;
  }

  if (m_.Protiucet) {
    Vysledok<std::string> ucet = pole("protiúčet", *m_.Protiucet);
    if (!ucet) return Chyba{ucet.dovod()};
    Vysledok<Protiucet> u = CitajProtiucet(*ucet);
    if (!u) return pole.Zle("protiúčet", *m_.Protiucet, u.dovod());
    p.PrefixProtiuctu = u->Prefix;
    p.CisloProtiuctu = u->Cislo;
    p.KodBankyProtiuctu = u->KodBanky;
  }
  if (m_.BankaProtiuctu && p.KodBankyProtiuctu.empty()) {
    Vysledok<std::string> kod = pole("kód banky protiúčtu", *m_.BankaProtiuctu);
    if (!kod) return Chyba{kod.dovod()};
    if (!kod->empty() && (!LenCislice(*kod) || kod->size() > 4))
      return pole.Zle("kód banky protiúčtu", *m_.BankaProtiuctu, Citat(*kod) + " nie je kód banky");
    p.KodBankyProtiuctu = *kod;
  }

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
    if (!h) return Chyba{h.dovod()};
    if (!h->empty() && (!LenCislice(*h) || BezNul(*h).size() > s.dlzka))
      return pole.Zle(
          s.rola, *s.stlpec,
          Citat(*h) + " nie je číslo s najviac " + std::to_string(s.dlzka) + " číslicami");
    s.ciel = h->size() > s.dlzka ? BezNul(*h) : *h;
  }

  if (m_.IdTransakcie) {
    Vysledok<std::string> id = pole("ID transakcie", *m_.IdTransakcie);
    if (!id) return Chyba{id.dovod()};
    p.IdTransakcie = *id;
  }

  std::string text;
  for (const StlpecMapovania& s : m_.Text) {
    Vysledok<std::string> h = pole("text", s);
    if (!h) return Chyba{h.dovod()};
    if (h->empty()) continue;
    if (!text.empty()) text += ' ';
    text += *h;
  }
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  p.TextPolozky = Copy(Utf8NaWindows1250(text), 1, 20);
  return p;
}

Vysledok<void> Citanie::VlastnyUcet(const std::vector<std::string>& polia,
                                    std::string& ucet) const {
  const Pole pole{*this, polia};
  const StlpecMapovania& s = *m_.VlastnyUcet;
  Vysledok<std::string> h = pole("vlastný účet", s);
  if (!h) return Chyba{h.dovod()};
  if (h->empty()) return Chyba{"chýba vlastný účet (" + s.Popis() + ")"};
  if (Vysledok<Protiucet> u = CitajProtiucet(*h); !u) return pole.Zle("vlastný účet", s, u.dovod());
  if (ucet.empty())
    ucet = *h;
  else if (!TenIstyUcet(*h, ucet))
    return Chyba{"riadok uvádza vlastný účet " + CitatelnyNazov(*h) +
                 ", predchádzajúce riadky účet " + CitatelnyNazov(ucet)};
  return {};
}

std::string DoUtf8(const Mapovanie& m, std::string_view bajty) {
  return m.Kodovanie == KodovanieMapovania::Windows1250 ? Windows1250NaUtf8(bajty)
                                                        : std::string(bajty);
}

// The own account on the mapping's line of the export, or the file's fault
// with that line.
Vysledok<std::string> UcetZRiadku(const Mapovanie& m, const Riadky& riadky) {
  const RiadokUctuMapovania& r = *m.RiadokVlastnehoUctu;
  if (r.Riadok > riadky.size()) return Chyba{"súbor končí pred riadkom s vlastným účtom"};
  const std::string riadok =
      DoUtf8(m, r.Riadok == 1 ? BezBom(riadky.Riadok(1)) : riadky.Riadok(r.Riadok));
  const Vysledok<std::optional<std::string>> ucet = VyberVzorom(*r.Vzor, riadok);
  if (!ucet)
    return Chyba{"vzor vlastného účtu " + Citat(r.VzorText) + " sa na tento riadok nedá použiť"};
  if (!*ucet || (*ucet)->empty())
    return Chyba{"riadok nezodpovedá vzoru vlastného účtu " + Citat(r.VzorText)};
  if (Vysledok<Protiucet> u = CitajProtiucet(**ucet); !u)
    return Chyba{"vlastný účet: " + u.dovod()};
  return **ucet;
}

// True when the whole of `text` is well-formed UTF-8.
bool JeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    if (!DalsiZnakUtf8(text, i)) return false;
  }
  return true;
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
  if (Riadky.empty()) return Kontrola::Neplatny(0, "súbor nemá žiadny záznam");
  return Kontrola::Platny();
}

RozborMapovania RozoberExport(const Mapovanie& m, const Riadky& riadky) {
  RozborMapovania rozbor;
  rozbor.Subor = SkontrolujKodovanie(m, riadky);
  if (!rozbor.Subor.JePlatny) return rozbor;
  if (m.RiadokVlastnehoUctu) {
    Vysledok<std::string> ucet = UcetZRiadku(m, riadky);
    if (!ucet) {
      rozbor.Subor = Kontrola::Neplatny(m.RiadokVlastnehoUctu->Riadok, ucet.dovod());
      return rozbor;
    }
    rozbor.VlastnyUcet = std::move(*ucet);
  }
  Citanie citanie(m);
  std::size_t od = m.PreskocRiadky + 1;
  bool hlavicka = m.Hlavicka;
  while (od <= riadky.size()) {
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
    Vysledok<PolozkaVypisu> p = citanie.Polozka(z->Polia);
    // A row of another account is no row of this statement, whatever it holds.
    if (m.VlastnyUcet)
      if (Vysledok<void> u = citanie.VlastnyUcet(z->Polia, rozbor.VlastnyUcet); !u)
        p = Chyba{u.dovod()};
    rozbor.Riadky.push_back({z->Riadok, std::move(z->Polia), std::move(p)});
  }
  if (hlavicka) rozbor.Subor = Kontrola::Neplatny(0, "súbor nemá hlavičku");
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

// The rows in the order a run processes them.
template <typename F>
void VPoradi(const RozborMapovania& r, char znacka, F&& f) {
  if (znacka == '>')
    for (auto i = r.Riadky.rbegin(); i != r.Riadky.rend(); ++i) f(*i->Polozka);
  else
    for (const RiadokMapovania& riadok : r.Riadky) f(*riadok.Polozka);
}

}  // namespace

NahladMapovania Nahlad(const Mapovanie& m, std::string obsah, const std::string& cisloUctu,
                       int cisloVypisu) {
  NahladMapovania n;
  const Riadky riadky(std::move(obsah));
  n.Rozbor = RozoberExport(m, riadky);
  RozborMapovania platne;
  for (const RiadokMapovania& r : n.Rozbor.Riadky)
    if (r.Polozka) platne.Riadky.push_back(r);
  if (platne.Riadky.empty()) return n;
  const std::unique_ptr<Zapisovac> zapisovac = ZapisovacMapovania(m, cisloUctu);
  zapisovac->Zacni();
  VPoradi(platne, KlucRozboru(platne).Znacka,
          [&](const PolozkaVypisu& p) { zapisovac->Pridaj(p); });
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
  for (const RiadokMapovania& r : n.Rozbor.Riadky) {
    const std::string riadok = "riadok " + std::to_string(r.Riadok) + ": ";
    if (r.Polozka) {
      riadky.push_back(riadok + PopisPolozky(*r.Polozka));
    } else {
      riadky.push_back(riadok + "CHYBA " + r.Polozka.dovod());
      ++chybne;
    }
  }
  riadky.push_back("Riadkov: " + std::to_string(n.Rozbor.Riadky.size()) +
                   ", prečítaných: " + std::to_string(n.Rozbor.Riadky.size() - chybne) +
                   ", chybných: " + std::to_string(chybne));
  if (!n.Rozbor.VlastnyUcet.empty())
    riadky.push_back("Vlastný účet: " + CitatelnyNazov(n.Rozbor.VlastnyUcet));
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
  p.VlastnyUcet = r.VlastnyUcet;
  return p;
}

Vysledok<void> CitacMapovania::Polozky(const Riadky& riadky, char znacka,
                                       const PrijemcaPoloziek& prijemca) const {
  const RozborMapovania r = RozoberExport(*mapovanie_, riadky);
  if (const Kontrola k = r.Test(); !k.JePlatny) return Chyba{k.Popis()};
  VPoradi(r, znacka, [&](const PolozkaVypisu& p) { prijemca(p.DatumSpracovania, p); });
  return {};
}

}  // namespace mirvano
