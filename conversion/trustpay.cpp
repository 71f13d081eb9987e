#include "conversion/trustpay.h"

#include <algorithm>

#include "conversion/citanie.h"

namespace mirvano {

namespace {

// yyyymmdd of a day text dd. mm. yyyy.
std::string DatumZDna(std::string_view den) { return Datum(den, 1, 4); }

// Length of an optional sign and the decimal digits after it.
std::size_t DlzkaCisla(std::string_view text) {
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i;
}

// The records of a file, assembled one after another from its first line.
class Zaznamy {
 public:
  explicit Zaznamy(const Riadky& riadky) : riadky_(riadky) {}

  // Assembles the next record; false when no line is left.
  bool Dalsi() {
    if (dalsi_ > riadky_.size()) return false;
    ZlozZaznam(riadky_, dalsi_, zaznam_, [this](std::string_view text) {
      rozbor_ = RozoberZaznamTrustPay(text);
      return rozbor_.Stav;
    });
    dalsi_ = zaznam_.PoslednyRiadok + 1;
    return true;
  }

  const ZlozenyZaznam& Zaznam() const { return zaznam_; }
  const RozborZaznamuTrustPay& Rozbor() const { return rozbor_; }

 private:
  const Riadky& riadky_;
  std::size_t dalsi_ = 1;  // 1-based number of the next unread line
  ZlozenyZaznam zaznam_;
  RozborZaznamuTrustPay rozbor_;
};

PolozkaVypisu PolozkaZRozboru(const RozborZaznamuTrustPay& r) {
  PolozkaVypisu p;
  p.DatumSpracovania = DatumZDna(r.Datum);
  p.DatumZuctovania = p.DatumSpracovania;
  p.Suma = r.Suma;
  p.Suma += r.Stotiny;
  p.Mena = r.Mena;
  p.Debet = r.Znamienko == "-";
  ProtiucetTrustPay u = CitacTrustPay::Protiucet(r.Protiucet);
  p.PrefixProtiuctu = std::move(u.PrefixProtiuctu);
  p.CisloProtiuctu = std::move(u.CisloProtiuctu);
  p.KodBankyProtiuctu = std::move(u.KodBankyProtiuctu);
  SymbolyTrustPay s = CitacTrustPay::Symboly(r.Popis);
  p.KonstantnySymbol = std::move(s.KonstantnySymbol);
  p.VariabilnySymbol = std::move(s.VariabilnySymbol);
  p.SpecifickySymbol = std::move(s.SpecifickySymbol);
  p.TextPolozky = std::move(s.TextPolozky);
  return p;
}

}  // namespace

RozborZaznamuTrustPay RozoberZaznamTrustPay(std::string_view zaznam) {
  using enum ChybaZaznamuTrustPay;
  RozborZaznamuTrustPay r;
  std::string_view t = zaznam;
  auto zahod = [&t](std::size_t pocet) { t.remove_prefix(std::min(pocet, t.size())); };
  auto nie = [&r](ChybaZaznamuTrustPay chyba) {
    r.Stav = StavZaznamu::Ziadny;
    r.Chyba = chyba;
    return r;
  };
  // The text opened by the double quote just dropped goes on in the next line.
  auto pokracuje = [&] {
    r.Stav = StavZaznamu::Pokracuje;
    r.Chyba = NeuzavretyText;
    r.OtvorenyText = zaznam.size() - t.size() - 1;
    return r;
  };
  // Units, a comma and two characters of hundredths, each a whole number.
  auto suma = [&](std::string_view& cele, std::string_view& stotiny) {
    const std::size_t ciarka = t.find(',');
    if (ciarka == std::string_view::npos) return false;
    cele = t.substr(0, ciarka);
    stotiny = Copy(t, static_cast<long long>(ciarka) + 2, 2);
    if (!JeCeleCislo(cele) || !JeCeleCislo(stotiny)) return false;
    zahod(ciarka + 1);
    return true;
  };

  t = BezBom(t);

  if (Trim(t).empty()) return nie(PrazdnyRiadok);
  if (!JeCeleCislo(CisliceDatumu(t, 1, 4))) return nie(Datum);

  if (Copy(t, 3, 2) != ". " || Copy(t, 7, 2) != ". ") return nie(Datum);
  if (Copy(t, 13, 2) != ";\"") return nie(ProtiucetBezUvodzoviek);
  r.Datum = Copy(t, 1, 12);

  zahod(14);
  std::size_t uvodzovka = t.find('"');
  if (uvodzovka == std::string_view::npos) return pokracuje();
  r.Protiucet = t.substr(0, uvodzovka);
  zahod(uvodzovka + 1);

  if (Copy(t, 1, 1) != ";") return nie(ZaProtiuctom);
  r.Znamienko = Copy(t, 2, 1);
  if (r.Znamienko != "+" && r.Znamienko != "-") return nie(Znamienko);
  zahod(2);

  if (!suma(r.Suma, r.Stotiny)) return nie(Suma);

  if (Copy(t, 3, 1) != ";") return nie(Suma);
  if (Copy(t, 7, 1) != ";") return nie(Mena);
  r.Mena = Copy(t, 4, 3);
  zahod(7);

  std::string_view druhaSuma, druheStotiny;
  if (!suma(druhaSuma, druheStotiny)) return nie(DruhaSuma);

  if (Copy(t, 3, 1) != ";") return nie(DruhaSuma);
  if (Copy(t, 7, 1) != ";") return nie(DruhaMena);
  if (Copy(t, 8, 1) != "\"") return nie(PopisBezUvodzoviek);
  zahod(8);

  uvodzovka = t.find('"');
  if (uvodzovka == std::string_view::npos) return pokracuje();
  r.Popis = t.substr(0, uvodzovka);
  zahod(uvodzovka + 1);
  if (Copy(t, 1, 2) != ";\"") return nie(ZaPopisom);
  zahod(2);

  uvodzovka = t.find('"');
  if (uvodzovka == std::string_view::npos) return pokracuje();
  zahod(uvodzovka + 1);
  if (Copy(t, 1, 1) != ";") return nie(ZaTretimTextom);
  zahod(1);

  if (!JeCeleCislo(t)) {
    const std::size_t dlzka = DlzkaCisla(t);
    return nie(dlzka < t.size() && JeCeleCislo(t.substr(0, dlzka)) ? TextZaCislom : ZaverecneCislo);
  }
  r.Stav = StavZaznamu::Uplny;
  r.Chyba = Ziadna;
  return r;
}

StavZaznamu KontrolaRiadkuTrustPay(std::string_view riadok) {
  return RozoberZaznamTrustPay(riadok).Stav;
}

std::string_view DovodZaznamuTrustPay(ChybaZaznamuTrustPay chyba) {
  using enum ChybaZaznamuTrustPay;
  switch (chyba) {
    case Ziadna:
      return {};
    case PrazdnyRiadok:
      return "prázdny riadok";
    case Datum:
      return "neplatný dátum";
    case ProtiucetBezUvodzoviek:
      return "za dátumom nenasleduje protiúčet v úvodzovkách";
    case ZaProtiuctom:
      return "za protiúčtom v úvodzovkách nenasleduje bodkočiarka";
    case Znamienko:
      return "suma nemá znamienko + alebo -";
    case Suma:
      return "neplatná suma";
    case Mena:
      return "neplatný kód meny";
    case DruhaSuma:
      return "neplatná druhá suma";
    case DruhaMena:
      return "neplatný druhý kód meny";
    case PopisBezUvodzoviek:
      return "za druhým kódom meny nenasleduje popis platby v úvodzovkách";
    case ZaPopisom:
      return "za popisom platby nenasleduje ďalší text v úvodzovkách";
    case ZaTretimTextom:
      return "za posledným textom v úvodzovkách nenasleduje bodkočiarka";
    case ZaverecneCislo:
      return "neplatné záverečné číslo";
    case TextZaCislom:
      return "za záverečným číslom nasleduje ďalší text";
    case NeuzavretyText:
      return "text v úvodzovkách nie je nikdy uzavretý";
  }
  return {};
}

namespace {

// The validity test over every record. For a file that passes, `posledny`
// (when given) gets the date of its last record.
Kontrola Over(const Riadky& riadky, std::string* posledny) {
  if (riadky.empty()) return Kontrola::Neplatny(0, "súbor je prázdny");
  Zaznamy z(riadky);
  while (z.Dalsi()) {
    const RozborZaznamuTrustPay& r = z.Rozbor();
    const ZlozenyZaznam& zaznam = z.Zaznam();
    if (r.Stav == StavZaznamu::Uplny) continue;
    if (r.Stav == StavZaznamu::Pokracuje)
      return Kontrola::Neplatny(zaznam.PrvyRiadok,
                                "text v úvodzovkách otvorený na riadku " +
                                    std::to_string(zaznam.RiadokBajtu(r.OtvorenyText)) +
                                    " nie je nikdy uzavretý");
    std::string dovod(DovodZaznamuTrustPay(r.Chyba));
    if (zaznam.PoslednyRiadok > zaznam.PrvyRiadok)
      dovod += " (záznam pokračuje až po riadok " + std::to_string(zaznam.PoslednyRiadok) + ")";
    return Kontrola::Neplatny(zaznam.PrvyRiadok, std::move(dovod));
  }
  // The assembler still holds the last record.
  if (posledny) *posledny = DatumZDna(z.Rozbor().Datum);
  return Kontrola::Platny();
}

}  // namespace

Kontrola CitacTrustPay::Skontroluj(const Riadky& riadky) const { return Over(riadky, nullptr); }

Prehliadka CitacTrustPay::Prezri(const Riadky& riadky) const {
  std::string datum;
  Prehliadka p;
  p.Test = Over(riadky, &datum);
  if (p.Test.JePlatny) p.Kluc = KlucSuboru{std::move(datum), ' '};
  return p;
}

Vysledok<void> CitacTrustPay::Polozky(const Riadky& riadky, char,
                                      const PrijemcaPoloziek& prijemca) const {
  Zaznamy z(riadky);
  while (z.Dalsi()) {
    const RozborZaznamuTrustPay& r = z.Rozbor();
    if (r.Stav != StavZaznamu::Uplny)
      return Chyba{"riadok " + std::to_string(z.Zaznam().PrvyRiadok) + " nie je platný záznam"};
    prijemca(r.Datum, PolozkaZRozboru(r));
  }
  return {};
}

ProtiucetTrustPay CitacTrustPay::Protiucet(std::string_view text) {
  constexpr long long kCelyText = 1LL << 40;
  std::string_view kod = "0000";
  std::string_view zvysok = text;
  const auto lomka = static_cast<long long>(Pos("/", text));
  if (lomka > 0) {
    const std::string_view pred = Copy(text, 1, lomka - 1);
    const std::string_view za = Copy(text, lomka + 1, kCelyText);
    const bool kodVpredu = lomka < static_cast<long long>(text.size() / 2);
    kod = Trim(kodVpredu ? pred : za);
    zvysok = kodVpredu ? za : pred;
  }

  ProtiucetTrustPay u;
  const auto pomlcka = static_cast<long long>(Pos("-", zvysok));
  if (pomlcka > 0) {
    u.PrefixProtiuctu = Trim(Copy(zvysok, 1, pomlcka - 1));
    u.CisloProtiuctu = Trim(Copy(zvysok, pomlcka + 1, kCelyText));
  } else {
    u.CisloProtiuctu = Trim(zvysok);
  }
  auto poslednych = [](std::string& s, std::size_t n) {
    if (s.size() > n) s.erase(0, s.size() - n);
  };
  poslednych(u.PrefixProtiuctu, 6);
  if (u.CisloProtiuctu.size() < 2) u.CisloProtiuctu.insert(0, 2 - u.CisloProtiuctu.size(), '0');
  poslednych(u.CisloProtiuctu, 10);
  u.KodBankyProtiuctu = kod;
  if (u.KodBankyProtiuctu.size() < 4)
    u.KodBankyProtiuctu.insert(0, 4 - u.KodBankyProtiuctu.size(), '0');
  poslednych(u.KodBankyProtiuctu, 7);
  return u;
}

SymbolyTrustPay CitacTrustPay::Symboly(std::string_view popis) {
  constexpr long long kCelyText = 1LL << 40;
  SymbolyTrustPay s;
  std::string p(popis);
  for (const auto& [znacka, symbol] :
       {std::pair{"KS:", &s.KonstantnySymbol}, std::pair{"VS:", &s.VariabilnySymbol},
        std::pair{"SS:", &s.SpecifickySymbol}}) {
    const auto pozicia = static_cast<long long>(Pos(znacka, p));
    if (pozicia == 0) continue;
    const std::string a(Trim(Copy(p, pozicia + 3, kCelyText)));
    p.erase(static_cast<std::size_t>(pozicia - 1));
    const auto medzera = static_cast<long long>(Pos(" ", a));
    if (medzera > 0) {
      *symbol = Copy(a, 1, medzera - 1);
      p += Copy(a, medzera + 1, kCelyText);
    } else {
      *symbol = a;
    }
    if (symbol->size() > 10) symbol->resize(10);
  }
  s.TextPolozky = Copy(p, 1, 20);
  return s;
}

PolozkaVypisu CitacTrustPay::Polozka(std::string_view zaznam) {
  return PolozkaZRozboru(RozoberZaznamTrustPay(zaznam));
}


}  // namespace mirvano
