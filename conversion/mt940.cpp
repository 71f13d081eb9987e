#include "conversion/mt940.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#include "common/text.h"
#include "conversion/citanie.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"
#include "conversion/vypis_banky.h"
#include "conversion/windows1250.h"

namespace mirvano {

namespace {

// --- Code pages ----------------------------------------------------------

// The characters of bytes 0x80 to 0xFF; 0 where the code page has none.
constexpr std::array<char16_t, 128> kIso8859_2 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0104, 0x02D8, 0x0141,
    0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

constexpr std::array<char16_t, 128> kCp852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151,
    0x00EE, 0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557,
    0x255D, 0x017B, 0x017C, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB,
    0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170,
    0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0};

// The character of byte `b` (at least 0x80) in a single-byte code page; 0
// where it has none.
char32_t ZnakBajtu(KodovanieMt940 kodovanie, unsigned char b) {
  switch (kodovanie) {
    case KodovanieMt940::Iso8859_2:
      return kIso8859_2[b - 0x80u];
    case KodovanieMt940::Cp852:
      return kCp852[b - 0x80u];
    case KodovanieMt940::Windows1250: {
      static const std::array<char32_t, 128> kWindows1250 = [] {
        std::array<char32_t, 128> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
          const auto bajt = static_cast<unsigned char>(0x80 + i);
          // The five bytes that Windows-1250 leaves unassigned.
          if (bajt == 0x81 || bajt == 0x83 || bajt == 0x88 || bajt == 0x90 || bajt == 0x98)
            continue;
          const std::string utf8 = Windows1250NaUtf8(std::string(1, static_cast<char>(bajt)));
          std::size_t k = 0;
          t[i] = DalsiZnakUtf8(utf8, k).value_or(0);
        }
        return t;
      }();
      return kWindows1250[b - 0x80u];
    }
    default:
      return 0;
  }
}

// A letter of the Slovak and Czech alphabets, or of the German names that
// payments carry as often.
bool JeSlovenskeCeskePismeno(char32_t z) {
  static constexpr std::u32string_view kPismena = U"áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽöüÖÜ";
  return kPismena.find(z) != kPismena.npos;
}

bool JePismeno(char32_t z) { return z >= 0xC0 && z <= 0x17F && z != 0xD7 && z != 0xF7; }

// How well a code page reads the bytes above 127, of which `pocty` counts
// each: every one counts 3 as a Slovak or Czech letter
// (JeSlovenskeCeskePismeno), 2 as another letter, 1 as another printable
// character; -1 when one is none of these (a control character, or no
// character of the code page).
std::int64_t Zhoda(KodovanieMt940 kodovanie, const std::array<std::size_t, 128>& pocty) {
  std::int64_t zhoda = 0;
  for (std::size_t b = 0; b < pocty.size(); ++b) {
    if (pocty[b] == 0) continue;
    const char32_t z = ZnakBajtu(kodovanie, static_cast<unsigned char>(0x80 + b));
    if (z < 0xA0) return -1;
    const int vaha = JeSlovenskeCeskePismeno(z) ? 3 : JePismeno(z) ? 2 : 1;
    zhoda += vaha * static_cast<std::int64_t>(pocty[b]);
  }
  return zhoda;
}

std::string ZnakUtf8(char32_t z) {
  std::string t;
  if (z < 0x80) {
    t += static_cast<char>(z);
  } else if (z < 0x800) {
    t += static_cast<char>(0xC0 | (z >> 6));
    t += static_cast<char>(0x80 | (z & 0x3F));
  } else {
    t += static_cast<char>(0xE0 | (z >> 12));
    t += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    t += static_cast<char>(0x80 | (z & 0x3F));
  }
  return t;
}

std::string Hex(unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[b >> 4] + kHex[b & 15];
}

// The 1-based line of byte `posun`, lines ending as Riadky ends them.
std::size_t RiadokBajtu(std::string_view text, std::size_t posun) {
  std::size_t riadok = 1;
  for (std::size_t i = 0; i < posun && i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++riadok;
  return riadok;
}

// --- Fields --------------------------------------------------------------

// One field of a message: its tag ("61", "60F") and its lines.
struct Pole {
  std::string Znacka;
  std::vector<std::string> Riadky;
  std::size_t Riadok = 0;  // of its first line
};

// One message: from :20: to its end.
struct Sprava {
  std::vector<Pole> Polia;
};

// A message's fields as one text, to tell a message sent twice.
std::string TextSpravy(const Sprava& s) {
  std::string text;
  for (const Pole& p : s.Polia) {
    text += ":" + p.Znacka + ":";
    for (const std::string& r : p.Riadky) text += r + "\n";
  }
  return text;
}

// The tag of a line that starts a field (":61:…" gives "61"); empty for
// any other line.
std::string ZnackaRiadku(std::string_view riadok) {
  if (riadok.size() < 4 || riadok[0] != ':') return {};
  const std::size_t koniec = riadok.find(':', 1);
  if (koniec == riadok.npos || koniec < 3 || koniec > 4) return {};
  const std::string_view znacka = riadok.substr(1, koniec - 1);
  if (!LenCislice(znacka.substr(0, 2))) return {};
  if (znacka.size() == 3 && !(znacka[2] >= 'A' && znacka[2] <= 'Z')) return {};
  return std::string(znacka);
}

// The messages of the file: lines before a :20: (the headers some banks
// send, the blocks of a SWIFT envelope) and after a message's end ("-")
// are passed over.
std::vector<Sprava> Spravy(const Riadky& riadky) {
  std::vector<Sprava> spravy;
  bool vSprave = false;
  for (std::size_t i = 1; i <= riadky.size(); ++i) {
    const std::string_view riadok = riadky.Riadok(i);
    const std::string znacka = ZnackaRiadku(riadok);
    if (znacka == "20") {
      spravy.emplace_back();
      vSprave = true;
    }
    if (!vSprave) continue;
    if (riadok.starts_with("-")) {
      vSprave = false;
      continue;
    }
    if (!znacka.empty()) {
      spravy.back().Polia.push_back({znacka, {std::string(riadok.substr(znacka.size() + 2))}, i});
    } else if (!Trim(riadok).empty()) {
      spravy.back().Polia.back().Riadky.emplace_back(riadok);
    }
  }
  return spravy;
}

// --- Values --------------------------------------------------------------

// YYMMDD as yyyymmdd (20YY), checked against the calendar.
std::optional<std::string> DatumYymmdd(std::string_view t) {
  if (t.size() != 6 || !LenCislice(t)) return std::nullopt;
  const std::string datum = "20" + std::string(t);
  if (!JeDenKalendara(*CeleCislo(datum.substr(0, 4)), *CeleCislo(datum.substr(4, 2)),
                      *CeleCislo(datum.substr(6, 2))))
    return std::nullopt;
  return datum;
}

// Days since 1.1.1970 of a date yyyymmdd that DatumYymmdd has read.
long long DenDatumu(const std::string& datum) {
  using namespace std::chrono;
  const year_month_day d{year{*CeleCislo(datum.substr(0, 4))},
                         month{static_cast<unsigned>(*CeleCislo(datum.substr(4, 2)))},
                         day{static_cast<unsigned>(*CeleCislo(datum.substr(6, 2)))}};
  return sys_days{d}.time_since_epoch().count();
}

// The entry date MMDD of an item whose value date is `valuta`, in a
// statement whose balances are dated `od` and `po` (all yyyymmdd): of the
// year that puts it within the statement's days, or nearest to them, and
// of those the nearest to the value date. So across the year's end (a
// statement from 31.12.2024, entry 0102: 2.1.2025) and for an item valued
// long before (value 15.1.2024 in a statement of August 2024, entry 0805:
// 5.8.2024) alike. None for a MMDD that is no day of any such year.
std::optional<std::string> DatumZauctovania(std::string_view mmdd, const std::string& valuta,
                                            const std::string& od, const std::string& po) {
  if (mmdd.size() != 4 || !LenCislice(mmdd)) return std::nullopt;
  const int rokValuty = *CeleCislo(valuta.substr(0, 4));
  const long long zaciatok = DenDatumu(od), koniec = DenDatumu(po), denValuty = DenDatumu(valuta);
  std::optional<std::string> najblizsi;
  std::pair<long long, long long> odchylka;  // from the statement's days, from the value date
  for (int rok = rokValuty - 1; rok <= rokValuty + 1; ++rok) {
    if (rok < 2000 || rok > 2099) continue;
    const std::optional<std::string> datum =
        DatumYymmdd(std::to_string(rok).substr(2) + std::string(mmdd));
    if (!datum) continue;
    const long long den = DenDatumu(*datum);
    const std::pair<long long, long long> o{std::max({0LL, zaciatok - den, den - koniec}),
                                            std::llabs(den - denValuty)};
    if (!najblizsi || o < odchylka) {
      najblizsi = datum;
      odchylka = o;
    }
  }
  return najblizsi;
}

// The own account of :25:: an IBAN (with a currency code after it, as some
// banks write it), or a bank code and a number ("1100/2612345678", and
// "2612345678/1100" as Slovak and Czech banks write accounts). Answers it as
// TenIstyUcet reads it; empty when it is none of these.
std::string UcetPola(std::string_view t) {
  std::string ucet;
  for (const char c : Trim(t))
    if (c != ' ') ucet += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (ucet.size() >= 2 && ucet[0] >= 'A' && ucet[0] <= 'Z') {
    if (CitajProtiucet(ucet)) return ucet;
    if (ucet.size() > 3 && JeKodMeny(std::string_view(ucet).substr(ucet.size() - 3)) &&
        CitajProtiucet(ucet.substr(0, ucet.size() - 3)))
      return ucet.substr(0, ucet.size() - 3);
    return {};
  }
  const std::size_t lomka = ucet.find('/');
  if (lomka == ucet.npos) return CitajProtiucet(ucet) ? ucet : std::string();
  const std::string a = ucet.substr(0, lomka), b = ucet.substr(lomka + 1);
  // The part of four digits is the bank's code; when both are, the first
  // (bank/number, as MT940 writes it).
  const bool prvyJeBanka = a.size() == 4 && LenCislice(a);
  const std::string kandidat = prvyJeBanka ? b + "/" + a : a + "/" + b;
  const Vysledok<Protiucet> u = CitajProtiucet(kandidat);
  return u && !u->KodBanky.empty() ? kandidat : std::string();
}

// The subfields ?00 to ?63 of a structured :86:, joined from its lines.
struct Info86 {
  bool Strukturovane = false;
  // ?20–?29 and ?60–?63 joined, or the lines of a free text (SpojRiadky).
  std::string Ucel;
  std::string Nazov;           // ?32 and ?33
  std::string KodBanky, Ucet;  // ?30, ?31
  std::string Text00;          // ?00, the booking's kind
};

// Where the next subfield of a structured :86: starts ("?" and two digits)
// from `od` on; npos when none does.
std::size_t DalsiePodpole(std::string_view t, std::size_t od) {
  for (std::size_t i = t.find('?', od); i != t.npos; i = t.find('?', i + 1))
    if (i + 2 < t.size() && LenCislice(t.substr(i + 1, 2))) return i;
  return t.npos;
}

// The width of a line of :86: (6 lines of 65 characters).
constexpr std::size_t kSirkaRiadku86 = 65;

Info86 CitajInfo(const Pole& pole) {
  Info86 info;
  std::string spolu;
  for (const std::string& r : pole.Riadky) spolu += r;
  // "166?00…" (the booking's code and the subfields) or "?20…"; the lines
  // are joined first, as the subfields go on across them.
  std::size_t kod = 0;
  while (kod < 3 && kod < spolu.size() && spolu[kod] >= '0' && spolu[kod] <= '9') ++kod;
  info.Strukturovane = DalsiePodpole(spolu, kod) == kod;
  if (!info.Strukturovane) {
    info.Ucel = SpojRiadky(pole.Riadky, kSirkaRiadku86);
    return info;
  }
  for (std::size_t i = kod; i != spolu.npos;) {
    const std::size_t dalsi = DalsiePodpole(spolu, i + 3);
    const int k = *CeleCislo(std::string_view(spolu).substr(i + 1, 2));
    const std::string_view hodnota =
        std::string_view(spolu).substr(i + 3, dalsi == spolu.npos ? spolu.npos : dalsi - i - 3);
    if ((k >= 20 && k <= 29) || (k >= 60 && k <= 63)) info.Ucel += hodnota;
    if (k == 32 || k == 33) info.Nazov += hodnota;
    if (k == 30) info.KodBanky = Trim(hodnota);
    if (k == 31) info.Ucet = Trim(hodnota);
    if (k == 0) info.Text00 = Trim(hodnota);
    i = dalsi;
  }
  return info;
}

// --- Reading -------------------------------------------------------------

// A balance field as written.
struct PoleZostatku {
  bool Debet = false;
  std::string Datum, Mena, Stotiny;
};

// An item's entry date MMDD, given a year once its statement's days are known.
struct CakajuciDatum {
  std::size_t Polozka;  // its index in the statement's items
  std::string Mmdd;
  std::size_t Riadok;  // of its :61:
};

class Citanie {
 public:
  std::optional<Kontrola> Odmietnutie;
  std::size_t BezProtiuctu = 0, NeplatneSymboly = 0;

  bool Vypis(const Sprava& s, ExportBanky& e) {
    VypisBanky v;
    std::string mena;
    bool vPolozkach = false, poKonci = false;
    const Pole* predosla = nullptr;  // a :61: that waits for its :86:
    std::string od, po;              // the dates of the opening and closing balance
    std::vector<CakajuciDatum> cakajuce;
    for (const Pole& p : s.Polia) {
      const std::string& z = p.Znacka;
      if (predosla && z != "86") return Zly(predosla->Riadok, "pole :61: nemá za sebou pole :86:");
      if (z == "25") {
        if (!v.Ucet.empty()) return Zly(p.Riadok, "výpis má dve polia :25: s účtom");
        v.Ucet = UcetPola(Spojene(p));
        if (v.Ucet.empty())
          return Zly(p.Riadok, "pole :25: neuvádza účet ako IBAN ani ako kód banky a číslo účtu (" +
                                   CitatelnyNazov(Spojene(p)) + ")");
      } else if (z == "60F" || z == "60M") {
        if (v.Pociatocny || vPolozkach)
          return Zly(p.Riadok, "pole :" + z + ": nie je prvým zostatkom výpisu");
        const std::optional<PoleZostatku> b = CitajZostatok(p);
        if (!b) return false;
        mena = b->Mena;
        od = b->Datum;
        v.Pociatocny = ZostatokVypisu(*b, p);
      } else if (z == "61") {
        if (!v.Pociatocny) return Zly(p.Riadok, "pole :61: je pred počiatočným zostatkom :60F:");
        if (poKonci) return Zly(p.Riadok, "pole :61: je za konečným zostatkom výpisu");
        vPolozkach = true;
        predosla = &p;
      } else if (z == "86") {
        if (predosla) {
          if (!Polozka(*predosla, p, mena, v, cakajuce)) return false;
          predosla = nullptr;
        }
      } else if (z == "62F" || z == "62M") {
        if (!v.Pociatocny) return Zly(p.Riadok, "pole :" + z + ": je pred počiatočným zostatkom");
        if (poKonci) return Zly(p.Riadok, "výpis má dva konečné zostatky");
        const std::optional<PoleZostatku> b = CitajZostatok(p);
        if (!b) return false;
        if (b->Mena != mena)
          return Zly(p.Riadok,
                     "konečný zostatok je v mene " + b->Mena + ", počiatočný v mene " + mena);
        po = b->Datum;
        v.Konecny = ZostatokVypisu(*b, p);
        poKonci = true;
      }
    }
    const std::size_t prvy = s.Polia.front().Riadok;
    if (predosla) return Zly(predosla->Riadok, "pole :61: nemá za sebou pole :86:");
    if (v.Ucet.empty()) return Zly(prvy, "výpis nemá pole :25: s účtom");
    if (!v.Pociatocny) return Zly(prvy, "výpis nemá počiatočný zostatok (:60F: ani :60M:)");
    if (!v.Konecny) return Zly(prvy, "výpis nemá konečný zostatok (:62F: ani :62M:)");
    // The entry dates, once the statement's days are known.
    for (const CakajuciDatum& c : cakajuce) {
      PolozkaVypisu& polozka = v.Polozky[c.Polozka];
      const std::optional<std::string> d =
          DatumZauctovania(c.Mmdd, polozka.DatumZuctovania, od, po);
      if (!d) return Zly(c.Riadok, "pole :61: nemá platný dátum zaúčtovania v tvare MMDD");
      polozka.DatumSpracovania = *d;
    }
    e.Vypisy.push_back(std::move(v));
    return true;
  }

 private:
  bool Zly(std::size_t riadok, std::string dovod) {
    Odmietnutie = Kontrola::Neplatny(riadok, std::move(dovod));
    return false;
  }

  static std::string Spojene(const Pole& p) {
    std::string t;
    for (const std::string& r : p.Riadky) t += r;
    return t;
  }

  static ZostatokBanky ZostatokVypisu(const PoleZostatku& b, const Pole& p) {
    const std::int64_t h = HodnotaStotin(b.Stotiny);
    return {b.Mena, b.Debet ? -h : h,
            "riadok " + std::to_string(p.Riadok) + " (:" + p.Znacka + ":)"};
  }

  // "C240131EUR1234,56": the mark, the date, the currency, the amount.
  std::optional<PoleZostatku> CitajZostatok(const Pole& p) {
    const std::string t(Trim(Spojene(p)));
    const std::string pole = ":" + p.Znacka + ":";
    PoleZostatku z;
    if (t.empty() || (t[0] != 'C' && t[0] != 'D')) {
      Zly(p.Riadok, "pole " + pole + " nezačína znakom C ani D");
      return std::nullopt;
    }
    z.Debet = t[0] == 'D';
    const std::optional<std::string> datum = DatumYymmdd(std::string_view(t).substr(1, 6));
    if (!datum) {
      Zly(p.Riadok, "pole " + pole + " nemá platný dátum v tvare RRMMDD");
      return std::nullopt;
    }
    z.Datum = *datum;
    z.Mena = t.substr(std::min<std::size_t>(7, t.size()), 3);
    if (!JeKodMeny(z.Mena)) {
      Zly(p.Riadok, "pole " + pole + " nemá kód meny");
      return std::nullopt;
    }
    Vysledok<std::string> suma =
        SumaVStotinach(std::string_view(t).substr(std::min<std::size_t>(10, t.size())), ',');
    if (!suma) {
      Zly(p.Riadok, "pole " + pole + ": " + suma.dovod());
      return std::nullopt;
    }
    z.Stotiny = std::move(*suma);
    return z;
  }

  // ":61:2401310131CR1250,00NTRFNONREF//BANK123", then an optional line of
  // supplementary details.
  bool Polozka(const Pole& p61, const Pole& p86, const std::string& mena, VypisBanky& v,
               std::vector<CakajuciDatum>& cakajuce) {
    const std::string_view t = p61.Riadky.front();
    const std::size_t r = p61.Riadok;
    const std::optional<std::string> valuta = DatumYymmdd(t.substr(0, 6));
    if (!valuta) return Zly(r, "pole :61: nemá platný dátum valuty v tvare RRMMDD");
    std::size_t i = 6;
    // The entry date, where given, takes its year from the statement's days.
    if (t.size() >= i + 4 && LenCislice(t.substr(i, 4))) {
      cakajuce.push_back({v.Polozky.size(), std::string(t.substr(i, 4)), r});
      i += 4;
    }
    // C credit, D debit; RC the reversal of a credit (money out), RD of a
    // debit (money in): each booked by its effect on the balance.
    bool debet = false;
    if (t.substr(i, 2) == "RC" || t.substr(i, 2) == "RD") {
      debet = t[i + 1] == 'C';
      i += 2;
    } else if (t.substr(i, 1) == "C" || t.substr(i, 1) == "D") {
      debet = t[i] == 'D';
      ++i;
    } else {
      return Zly(r, "pole :61: nemá za dátumom znak C, D, RC ani RD");
    }
    // The funds code: the third letter of the currency code, where a bank
    // writes it.
    if (i < t.size() && t[i] >= 'A' && t[i] <= 'Z') ++i;
    const std::size_t koniecSumy = t.find_first_not_of("0123456789,", i);
    const Vysledok<std::string> suma =
        SumaVStotinach(t.substr(i, koniecSumy == t.npos ? t.npos : koniecSumy - i), ',');
    if (!suma) return Zly(r, "pole :61: " + suma.dovod());
    i = koniecSumy == t.npos ? t.size() : koniecSumy;
    // The kind of the transaction: N, F or S and three characters.
    if (t.size() < i + 4 || (t[i] != 'N' && t[i] != 'F' && t[i] != 'S'))
      return Zly(r, "pole :61: nemá za sumou druh transakcie (napríklad NTRF)");
    i += 4;
    const std::string_view referencie = t.substr(i);
    const std::size_t lomky = referencie.find("//");
    const std::string_view klienta = Trim(referencie.substr(0, lomky));
    const std::string_view banky =
        lomky == referencie.npos ? std::string_view() : Trim(referencie.substr(lomky + 2));
    std::string doplnok;
    for (std::size_t k = 1; k < p61.Riadky.size(); ++k) doplnok += p61.Riadky[k];

    PolozkaVypisu polozka;
    polozka.DatumSpracovania = *valuta;
    polozka.DatumZuctovania = *valuta;
    polozka.Suma = *suma;
    polozka.Mena = mena;
    polozka.Debet = debet;
    polozka.IdTransakcie = banky == "NONREF" ? std::string() : std::string(banky);

    const Info86 info = CitajInfo(p86);
    if (!info.Ucet.empty() || !info.KodBanky.empty()) {
      if (const Vysledok<Protiucet> u = CitajProtiucetPolozky(info.Ucet, info.KodBanky); u) {
        polozka.PrefixProtiuctu = u->Prefix;
        polozka.CisloProtiuctu = u->Cislo;
        polozka.KodBankyProtiuctu = u->KodBanky;
      } else {
        ++BezProtiuctu;
      }
    }
    // The symbols: in the purpose (its subfields joined first, as a symbol
    // may go on in the next), then in the references of :61:.
    Symboly symboly;
    CitajSymboly(info.Ucel, symboly);
    CitajSymboly(klienta, symboly);
    CitajSymboly(doplnok, symboly);
    NeplatneSymboly += symboly.Neplatne;
    PouziSymboly(symboly, polozka);
    std::string text;
    for (const std::string* kandidat :
         std::initializer_list<const std::string*>{&info.Ucel, &info.Nazov, &info.Text00})
      if (text.empty()) text = BezSymbolov(*kandidat);
    polozka.TextPolozky = TextPolozky(text);
    v.Polozky.push_back(std::move(polozka));
    return true;
  }
};

// The file read whole; fails with the line and the reason.
Vysledok<ExportBanky> Rozober(const Riadky& surove, Kontrola& test) {
  std::size_t riadokChyby = 0;
  const Vysledok<TextMt940> text = DekodujMt940(surove.Text(), riadokChyby);
  if (!text) {
    test = Kontrola::Neplatny(riadokChyby, text.dovod());
    return Chyba{};
  }
  const Riadky riadky(Riadky::kPohlad, text->Utf8);
  const std::vector<Sprava> spravy = Spravy(riadky);
  if (spravy.empty()) {
    test = Kontrola::Neplatny(0, "súbor nemá žiadny výpis MT940 (pole :20:)");
    return Chyba{};
  }
  ExportBanky e;
  Citanie citanie;
  // A message sent twice in one file would book its items twice: its
  // balances cannot tell (it starts from where it ends).
  std::set<std::string> videne;
  for (const Sprava& s : spravy) {
    if (!videne.insert(TextSpravy(s)).second) {
      test = Kontrola::Neplatny(s.Polia.front().Riadok,
                                "výpis (pole :20: až :62F:) je v súbore znova celý");
      return Chyba{};
    }
    if (!citanie.Vypis(s, e)) {
      test = *citanie.Odmietnutie;
      return Chyba{};
    }
  }
  if (text->Kodovanie != KodovanieMt940::Ascii)
    e.Poznamky.push_back("Kódovanie súboru: " + std::string(NazovKodovania(text->Kodovanie)));
  PridajPoznamkyCitania(citanie.BezProtiuctu, citanie.NeplatneSymboly, e.Poznamky);
  test = Kontrola::Platny();
  return e;
}

}  // namespace

std::string_view NazovKodovania(KodovanieMt940 kodovanie) {
  switch (kodovanie) {
    case KodovanieMt940::Ascii:
      return "ASCII";
    case KodovanieMt940::Utf8:
      return "UTF-8";
    case KodovanieMt940::Windows1250:
      return "Windows-1250";
    case KodovanieMt940::Iso8859_2:
      return "ISO-8859-2";
    case KodovanieMt940::Cp852:
      return "CP852";
  }
  return {};
}

Vysledok<TextMt940> DekodujMt940(std::string_view bajty, std::size_t& riadok) {
  riadok = 0;
  TextMt940 t;
  const bool bom = ZacinaBom(bajty);
  const std::string_view obsah = BezBom(bajty);
  // UTF-8 when every byte above 127 is part of a UTF-8 character.
  bool ziadne = true;
  std::size_t prvyZly = obsah.npos;
  for (std::size_t i = 0; i < obsah.size() && prvyZly == obsah.npos;) {
    if (static_cast<unsigned char>(obsah[i]) < 0x80) {
      ++i;
      continue;
    }
    ziadne = false;
    const std::size_t od = i;
    if (!DalsiZnakUtf8(obsah, i)) prvyZly = od;
  }
  if (prvyZly == obsah.npos) {
    t.Kodovanie = ziadne && !bom ? KodovanieMt940::Ascii : KodovanieMt940::Utf8;
    t.Utf8 = obsah;
    return t;
  }
  if (bom) {
    riadok = RiadokBajtu(obsah, prvyZly);
    return Chyba{"súbor začína značkou kódovania UTF-8 (BOM), ale nie je v UTF-8"};
  }
  std::array<std::size_t, 128> vysoke{};
  for (const char c : obsah)
    if (static_cast<unsigned char>(c) >= 0x80) ++vysoke[static_cast<unsigned char>(c) - 0x80u];
  // The single-byte code page that reads the bytes best; two that read them
  // as well must read every byte alike.
  constexpr KodovanieMt940 kMoznosti[] = {KodovanieMt940::Windows1250, KodovanieMt940::Iso8859_2,
                                          KodovanieMt940::Cp852};
  std::int64_t najlepsia = -1;
  for (const KodovanieMt940 k : kMoznosti) najlepsia = std::max(najlepsia, Zhoda(k, vysoke));
  if (najlepsia < 0) {
    riadok = RiadokBajtu(obsah, prvyZly);
    return Chyba{"súbor nie je v kódovaní UTF-8, Windows-1250, ISO-8859-2 ani CP852"};
  }
  std::vector<KodovanieMt940> zhodne;
  for (const KodovanieMt940 k : kMoznosti)
    if (Zhoda(k, vysoke) == najlepsia) zhodne.push_back(k);
  for (std::size_t k = 1; k < zhodne.size(); ++k)
    for (std::size_t b = 0; b < vysoke.size(); ++b) {
      const auto bajt = static_cast<unsigned char>(0x80 + b);
      if (vysoke[b] == 0 || ZnakBajtu(zhodne[0], bajt) == ZnakBajtu(zhodne[k], bajt)) continue;
      riadok = RiadokBajtu(obsah, obsah.find(static_cast<char>(bajt)));
      return Chyba{"kódovanie súboru sa nedá určiť: bajt " + Hex(bajt) + " je v " +
                   std::string(NazovKodovania(zhodne[0])) + " „" +
                   ZnakUtf8(ZnakBajtu(zhodne[0], bajt)) + "“, v " +
                   std::string(NazovKodovania(zhodne[k])) + " „" +
                   ZnakUtf8(ZnakBajtu(zhodne[k], bajt)) + "“ (uložte súbor v kódovaní UTF-8)"};
    }
  t.Kodovanie = zhodne[0];
  t.Utf8.reserve(obsah.size() + obsah.size() / 8);
  for (const char c : obsah) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      t.Utf8 += c;
    else
      t.Utf8 += ZnakUtf8(ZnakBajtu(t.Kodovanie, b));
  }
  return t;
}

Kontrola CitacMt940::Skontroluj(const Riadky& riadky) const { return Prezri(riadky).Test; }

Prehliadka CitacMt940::Prezri(const Riadky& riadky) const {
  Prehliadka p;
  const Vysledok<ExportBanky> e = Rozober(riadky, p.Test);
  if (!e) return p;
  return PrehliadkaExportu(*e);
}

Vysledok<void> CitacMt940::Polozky(const Riadky& riadky, char,
                                   const PrijemcaPoloziek& prijemca) const {
  Kontrola test;
  const Vysledok<ExportBanky> e = Rozober(riadky, test);
  if (!e) return Chyba{test.Popis()};
  OdovzdajPolozky(*e, prijemca);
  return {};
}

Vysledok<void> CitacMt940::Citaj(const Riadky& riadky, char, PrijemcaExportu& prijemca) const {
  Kontrola test;
  const Vysledok<ExportBanky> e = Rozober(riadky, test);
  if (!e) return Chyba{test.Popis()};
  OdovzdajExport(*e, prijemca);
  return {};
}

}  // namespace mirvano
