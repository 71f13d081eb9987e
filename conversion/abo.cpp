#include "conversion/abo.h"

#include <cstdint>

#include "common/text.h"

namespace mirvano {

namespace {

constexpr std::size_t kSirkaPrefixu = 6;
constexpr std::size_t kSirkaCisla = 10;
constexpr std::size_t kSirkaTextu = 20;
constexpr std::size_t kSirkaSumy = 14;

// The own account in ABO order. "prefix-number" gives each part zero-filled
// to its width; digits alone are zero-filled to 16, of which the first six
// characters are the prefix and the next ten the number.
std::string VlastnyUcetAbo(std::string_view cisloUctu) {
  if (const std::size_t pomlcka = cisloUctu.find('-'); pomlcka != cisloUctu.npos)
    return AboZapisovac::UcetAbo(
        AboZapisovac::VyplnNulami(cisloUctu.substr(0, pomlcka), kSirkaPrefixu),
        AboZapisovac::VyplnNulami(cisloUctu.substr(pomlcka + 1), kSirkaCisla));
  const std::string ucet = AboZapisovac::VyplnNulami(cisloUctu, kSirkaPrefixu + kSirkaCisla);
  return AboZapisovac::UcetAbo(Copy(ucet, 1, kSirkaPrefixu), Copy(ucet, 7, kSirkaCisla));
}

// The amount text without its sign. A signed amount still takes its direction
// from the item's type; the sign is not written.
std::string_view CisliceSumy(std::string_view suma) {
  if (!suma.empty() && (suma.front() == '+' || suma.front() == '-')) suma.remove_prefix(1);
  return suma;
}

// The value an amount adds to a turnover: the absolute value of its digits,
// so that the header's turnovers agree with the amounts written in the items.
std::int64_t HodnotaSumy(std::string_view suma) {
  const std::int64_t hodnota = CitajSumu(suma);
  return hodnota < 0 ? -hodnota : hodnota;
}

std::string Stotiny(std::int64_t hodnota) {
  return AboZapisovac::VyplnNulami(std::to_string(hodnota), kSirkaSumy);
}

// A balance as the header writes it: its magnitude in hundredths, then its
// sign.
std::string ZostatokAbo(std::int64_t hodnota) {
  const std::uint64_t velkost =
      hodnota < 0 ? 0 - static_cast<std::uint64_t>(hodnota) : static_cast<std::uint64_t>(hodnota);
  return AboZapisovac::VyplnNulami(std::to_string(velkost), kSirkaSumy) + (hodnota < 0 ? '-' : '+');
}

std::string Text20(std::string_view text) {
  std::string vysledok(Copy(text, 1, kSirkaTextu));
  vysledok.resize(kSirkaTextu, ' ');
  return vysledok;
}

}  // namespace

std::string AboZapisovac::VyplnNulami(std::string_view text, std::size_t sirka) {
  std::string vysledok;
  if (text.size() < sirka) vysledok.assign(sirka - text.size(), '0');
  vysledok += text;
  return vysledok;
}

std::string AboZapisovac::DatumAbo(std::string_view datum) {
  std::string vysledok(Copy(datum, 7, 2));
  vysledok += Copy(datum, 5, 2);
  vysledok += Copy(datum, 3, 2);
  return vysledok;
}

std::string AboZapisovac::UcetAbo(std::string_view prefix, std::string_view cislo) {
  // Number N1..N10 is written N10 N8 N9 N6 N1 N2 N3 N4 N5 N7, then the prefix.
  std::string vysledok;
  for (const int n : {10, 8, 9, 6, 1, 2, 3, 4, 5, 7}) vysledok += Copy(cislo, n, 1);
  vysledok += prefix;
  return vysledok;
}

AboZapisovac::AboZapisovac(std::string cisloUctu, std::size_t dlzkaPripony)
    : vlastnyUcet_(VlastnyUcetAbo(cisloUctu)), dlzkaPripony_(dlzkaPripony) {
  vypis_.CisloUctu = std::move(cisloUctu);
  Zacni();
}

void AboZapisovac::Zacni() {
  Vypis novy;
  novy.CisloUctu = std::move(vypis_.CisloUctu);
  vypis_ = std::move(novy);
  polozky_.clear();
}

void AboZapisovac::Pridaj(const PolozkaVypisu& polozka) {
  const PolozkaVypisu& p = BezRiadiacich(polozka, KodovanieVypisu::Windows1250, cista_);
  if (++vypis_.PocetPoloziek == 1) vypis_.DatumPrvejPolozky = p.DatumSpracovania;
  vypis_.DatumVypisu = p.DatumSpracovania;
  vypis_.MenaVypisu = p.Mena;
  std::int64_t& obrat = p.Debet ? vypis_.ObratDebet : vypis_.ObratKredit;
  obrat = SucetBezPretecenia(obrat, HodnotaSumy(p.Suma));

  const std::string protiucet =
      UcetAbo(VyplnNulami(p.PrefixProtiuctu, kSirkaPrefixu),
              Copy(VyplnNulami(p.CisloProtiuctu, kSirkaCisla), 1, kSirkaCisla));
  std::string& t = polozky_;
  t += "075";
  t += vlastnyUcet_;
  t += protiucet;
  t += "0000000000000";
  t += VyplnNulami(CisliceSumy(p.Suma), 12);
  t += p.Debet ? '1' : '2';
  t += VyplnNulami(p.VariabilnySymbol, 10);
  t += VyplnNulami(p.KodBankyProtiuctu, 6);
  t += VyplnNulami(p.KonstantnySymbol, 4);
  t += VyplnNulami(p.SpecifickySymbol, 10);
  t += DatumAbo(p.DatumZuctovania);
  t += Text20(p.TextPolozky);
  t += "00000";
  t += DatumAbo(p.DatumSpracovania);
  t += kKoniecRiadku;
}

void AboZapisovac::NastavPociatocnyZostatok(std::int64_t zostatok) {
  vypis_.PociatocnyZostatok = zostatok;
  vypis_.MaPociatocnyZostatok = true;
}

std::string& AboZapisovac::Uzavri(int cisloVypisu) {
  vypis_.CisloVypisu = cisloVypisu;
  const Vypis& v = vypis_;

  std::string& t = text_;
  t.clear();
  t.reserve(130 + polozky_.size());
  t += "074";
  t += vlastnyUcet_;
  t += v.MenaVypisu;
  t += std::string(17, ' ');
  t += DatumAbo(v.DatumPrvejPolozky);
  t += ZostatokAbo(v.PociatocnyZostatok);
  t += ZostatokAbo(v.KonecnyZostatok());
  t += Stotiny(v.ObratDebet);
  t += '+';
  t += Stotiny(v.ObratKredit);
  t += '+';
  t += VyplnNulami(std::to_string(v.CisloVypisu), 3);
  t += DatumAbo(v.DatumVypisu);
  t += std::string(14, ' ');
  t += kKoniecRiadku;
  t += polozky_;
  polozky_.clear();
  return text_;
}

std::string AboZapisovac::VystupnyNazov(std::string_view vstupnyNazov,
                                        std::string_view datum) const {
  const std::size_t pripona =
      dlzkaPripony_ != kPoBodku
          ? dlzkaPripony_
          : vstupnyNazov.size() - std::min(vstupnyNazov.rfind('.'), vstupnyNazov.size());
  std::string nazov(
      vstupnyNazov.substr(0, vstupnyNazov.size() >= pripona ? vstupnyNazov.size() - pripona : 0));
  nazov += " (";
  nazov += datum;
  nazov += ").gpc";
  return nazov;
}

}  // namespace mirvano
