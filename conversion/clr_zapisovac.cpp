#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/text.h"
#include "conversion/texty.h"
#include "conversion/vypis.h"

namespace mirvano {

std::int64_t Vypis::KonecnyZostatok() const {
  return SucetBezPretecenia(SucetBezPretecenia(PociatocnyZostatok, ObratKredit), -ObratDebet);
}

namespace {

// Characters that the system refuses in a file name, besides the control
// characters and the slashes: only Windows refuses more.
#ifdef _WIN32
constexpr std::string_view kZakazaneVNazve = "<>:\"|?*";
#else
constexpr std::string_view kZakazaneVNazve = "";
#endif

// The length of the control character at byte `i` of `text`: 1 for a C0
// control or DEL, 2 for a C1 control of UTF-8 (C2 80 to C2 9F), 0 for any
// other byte.
std::size_t Riadiaci(std::string_view text, std::size_t i, KodovanieVypisu kodovanie) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7F) return 1;
  if (kodovanie == KodovanieVypisu::Utf8 && c == 0xC2 && i + 1 < text.size() &&
      static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
      static_cast<unsigned char>(text[i + 1]) <= 0x9F)
    return 2;
  return 0;
}

// True when one of the 8 bytes of `x` may begin a control character: a
// byte below 0x20, DEL, or 0xC2 (which only UTF-8 asks about). May be true
// for a word without one (a borrow across bytes), never false for one with.
bool MozeMatRiadiaci(std::uint64_t x) {
  constexpr std::uint64_t k01 = 0x0101010101010101ull, k80 = 0x8080808080808080ull;
  auto nula = [&](std::uint64_t v) { return (v - k01) & ~v & k80; };
  return (((x - 0x20 * k01) & ~x & k80) | nula(x ^ (0x7F * k01)) | nula(x ^ (0xC2 * k01))) != 0;
}

bool MaRiadiaci(std::string_view text, KodovanieVypisu kodovanie) {
  // Eight bytes at a time; a word that may hold one is looked at byte by
  // byte, from its start, so that a C1 control across two words is seen.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    if (MozeMatRiadiaci(x)) break;
  }
  for (; i < text.size(); ++i)
    if (Riadiaci(text, i, kodovanie) != 0) return true;
  return false;
}

void ZaMedzery(std::string& text, KodovanieVypisu kodovanie) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Riadiaci(text, i, kodovanie);
    if (n == 0) {
      ++i;
      continue;
    }
    text.replace(i, n, n, ' ');
    i += n;
  }
}

// Calls `f` on every text of an item that a statement writes; true when
// every call answered true.
template <typename P, typename F>
bool KazdyText(P& p, F&& f) {
  bool vsetky = true;
  for (auto* text : {&p.DatumSpracovania, &p.DatumZuctovania, &p.Suma, &p.Mena, &p.PrefixProtiuctu,
                     &p.CisloProtiuctu, &p.KodBankyProtiuctu, &p.KonstantnySymbol,
                     &p.VariabilnySymbol, &p.SpecifickySymbol, &p.TextPolozky})
    vsetky = f(*text) && vsetky;
  return vsetky;
}

}  // namespace

Vysledok<void> SkontrolujNazovExportu(std::string_view nazov) {
  if (nazov.empty() || nazov == "." || nazov == "..")
    return Chyba{"„" + CitatelnyNazov(nazov) + "“ nie je názov súboru"};
  for (std::size_t i = 0; i < nazov.size(); ++i) {
    // Names are UTF-8: its C1 controls are controls too.
    const std::size_t riadiaci = Riadiaci(nazov, i, KodovanieVypisu::Utf8);
    const char c = nazov[i];
    if (riadiaci > 0 || c == '/' || c == '\\' || kZakazaneVNazve.find(c) != kZakazaneVNazve.npos)
      return Chyba{"názov súboru obsahuje znak „" +
                   CitatelnyNazov(nazov.substr(i, std::max<std::size_t>(riadiaci, 1))) +
                   "“, ktorý v názve výpisu nemôže byť"};
  }
  return {};
}

Vysledok<void> SkontrolujDatumVypisu(std::string_view datum) {
  if (datum.size() == 8 && LenCislice(datum)) return {};
  return Chyba{"dátum výpisu „" + CitatelnyNazov(datum) + "“ nie je osem číslic rrrrmmdd"};
}

const PolozkaVypisu& BezRiadiacich(const PolozkaVypisu& polozka, KodovanieVypisu kodovanie,
                                   PolozkaVypisu& kopia) {
  if (KazdyText(polozka, [&](const std::string& t) { return !MaRiadiaci(t, kodovanie); }))
    return polozka;
  kopia = polozka;
  KazdyText(kopia, [&](std::string& t) {
    ZaMedzery(t, kodovanie);
    return true;
  });
  return kopia;
}

namespace {

// A balance as its absolute value followed by its sign marker.
std::string Zostatok(std::int64_t hodnota) {
  const bool zaporny = hodnota < 0;
  const std::uint64_t absolutna =
      zaporny ? std::uint64_t(0) - static_cast<std::uint64_t>(hodnota) : hodnota;
  return std::to_string(absolutna) + (zaporny ? " - R" : " + R");
}

void Riadok(std::string& text, std::string_view obsah) {
  text += obsah;
  text += kKoniecRiadku;
}

}  // namespace

ClrZapisovac::ClrZapisovac(std::string kodBanky, std::string cisloUctu, KodovanieVypisu kodovanie)
    : kodovanie_(kodovanie) {
  vypis_.KodBanky = std::move(kodBanky);
  vypis_.CisloUctu = std::move(cisloUctu);
  Zacni();
}

void ClrZapisovac::Zacni() {
  Vypis novy;
  novy.KodBanky = std::move(vypis_.KodBanky);
  novy.CisloUctu = std::move(vypis_.CisloUctu);
  vypis_ = std::move(novy);
  text_.clear();
  // The caller may have taken the last text: room for one as long and an
  // eighth, so that a statement a little longer is neither copied as it
  // grows nor given twice the room.
  text_.reserve(dlzkaPoslednej_ + dlzkaPoslednej_ / 8);
}

void ClrZapisovac::Pridaj(const PolozkaVypisu& polozka) {
  const PolozkaVypisu& p = BezRiadiacich(polozka, kodovanie_, cista_);
  const int poradie = ++vypis_.PocetPoloziek;
  const std::string& odoslal = p.Debet ? vypis_.KodBanky : p.KodBankyProtiuctu;
  const std::string& prijal = p.Debet ? p.KodBankyProtiuctu : vypis_.KodBanky;

  // The item's lines are written in place, into room made once for the
  // most they can take: their tags and line ends, the number, each text
  // at most twice.
  const std::size_t najviac =
      128 +
      2 * (p.DatumSpracovania.size() + p.DatumZuctovania.size() + p.Suma.size() + p.Mena.size() +
           p.PrefixProtiuctu.size() + p.CisloProtiuctu.size() + p.KodBankyProtiuctu.size() +
           p.KonstantnySymbol.size() + p.VariabilnySymbol.size() + p.SpecifickySymbol.size() +
           p.TextPolozky.size() + vypis_.KodBanky.size() + vypis_.CisloUctu.size());
  std::string& t = text_;
  const std::size_t dlzka = t.size();
  t.resize(dlzka + najviac);
  char* z = t.data() + dlzka;
  auto pis = [&z](std::string_view s) {
    std::memcpy(z, s.data(), s.size());
    z += s.size();
  };
  auto riadok = [&](std::string_view s) {
    pis(s);
    pis(kKoniecRiadku);
  };

  pis("HD:11 ");
  pis(p.DatumSpracovania);
  *z++ = ' ';
  pis(odoslal);
  *z++ = ' ';
  z = std::to_chars(z, z + 16, poradie).ptr;
  *z++ = ' ';
  riadok(prijal);

  pis("KC:");
  pis(p.Suma);
  *z++ = ' ';
  pis(p.DatumZuctovania);
  *z++ = ' ';
  riadok(p.Mena);

  pis("ID:");
  riadok(p.DatumSpracovania);

  if (!p.KonstantnySymbol.empty()) {
    pis("EC:");
    riadok(p.KonstantnySymbol);
  }

  // The own account: no prefix, no text; the counterparty keeps both blanks.
  auto vlastny = [&] {
    *z++ = ' ';
    riadok(vypis_.CisloUctu);
  };
  auto protiucet = [&] {
    pis(p.PrefixProtiuctu);
    *z++ = ' ';
    pis(p.CisloProtiuctu);
    *z++ = ' ';
    riadok(p.TextPolozky);
  };
  pis("UD:");
  p.Debet ? vlastny() : protiucet();
  pis("UK:");
  p.Debet ? protiucet() : vlastny();

  if (!p.SpecifickySymbol.empty()) {
    pis("AD:");
    riadok(p.SpecifickySymbol);
    pis("AK:");
    riadok(p.SpecifickySymbol);
  }
  if (!p.VariabilnySymbol.empty()) {
    pis("ZD:");
    riadok(p.VariabilnySymbol);
    pis("ZK:");
    riadok(p.VariabilnySymbol);
  }
  t.resize(static_cast<std::size_t>(z - t.data()));

  const std::int64_t suma = CitajSumu(p.Suma);
  vypis_.SumaPoloziek = SucetBezPretecenia(vypis_.SumaPoloziek, suma);
  if (p.Debet)
    vypis_.ObratDebet = SucetBezPretecenia(vypis_.ObratDebet, suma);
  else
    vypis_.ObratKredit = SucetBezPretecenia(vypis_.ObratKredit, suma);
  if (vypis_.PocetPoloziek == 1) vypis_.DatumPrvejPolozky = p.DatumSpracovania;
  vypis_.DatumVypisu = p.DatumSpracovania;
  vypis_.MenaVypisu = p.Mena;
}

void ClrZapisovac::NastavPociatocnyZostatok(std::int64_t zostatok) {
  vypis_.PociatocnyZostatok = zostatok;
  vypis_.MaPociatocnyZostatok = true;
}

std::string& ClrZapisovac::Uzavri(int cisloVypisu) {
  vypis_.CisloVypisu = cisloVypisu;
  const Vypis& v = vypis_;
  const int n = v.PocetPoloziek;
  std::string& t = text_;
  Riadok(t, "HD:51 " + v.DatumVypisu + ' ' + v.KodBanky + ' ' + std::to_string(n + 1) + " 1030");
  Riadok(t, "IN:1 " + std::to_string(n));
  Riadok(t, "S1:" + std::to_string(n) + ' ' + std::to_string(v.SumaPoloziek));
  Riadok(t, "HD:52 " + v.DatumVypisu + ' ' + v.KodBanky + ' ' + std::to_string(n + 2) + ' ' +
                v.KodBanky);
  Riadok(t, "ZV:" + v.MenaVypisu + ' ' + v.KodBanky + " 0 " + v.DatumVypisu + ' ' +
                std::to_string(v.CisloVypisu) + " 1 " + Zostatok(v.PociatocnyZostatok));
  Riadok(t, "KV:" + std::to_string(n + 2) + ' ' + std::to_string(v.ObratDebet) + " + " +
                std::to_string(v.ObratKredit) + " + " + Zostatok(v.KonecnyZostatok()));
  dlzkaPoslednej_ = text_.size();
  return text_;
}

std::string ClrZapisovac::VystupnyNazov(std::string_view vstupnyNazov,
                                        std::string_view datum) const {
  std::string nazov(vstupnyNazov);
  nazov += " (";
  nazov += datum;
  nazov += ").clr";
  return nazov;
}

}  // namespace mirvano
