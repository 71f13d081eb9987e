#include "common/text.h"
#include "conversion/vypis.h"

namespace mirvano {

std::int64_t Vypis::KonecnyZostatok() const {
  return SucetBezPretecenia(SucetBezPretecenia(PociatocnyZostatok, ObratKredit), -ObratDebet);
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

ClrZapisovac::ClrZapisovac(std::string kodBanky, std::string cisloUctu) {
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
  // The caller may have taken the last text: room for one as long, so that
  // a long statement is not copied over and over as it grows.
  text_.reserve(dlzkaPoslednej_);
}

void ClrZapisovac::Pridaj(const PolozkaVypisu& p) {
  const int poradie = ++vypis_.PocetPoloziek;
  const std::string& odoslal = p.Debet ? vypis_.KodBanky : p.KodBankyProtiuctu;
  const std::string& prijal = p.Debet ? p.KodBankyProtiuctu : vypis_.KodBanky;

  std::string& t = text_;
  t += "HD:11 ";
  t += p.DatumSpracovania;
  t += ' ';
  t += odoslal;
  t += ' ';
  t += std::to_string(poradie);
  t += ' ';
  t += prijal;
  t += kKoniecRiadku;

  t += "KC:";
  t += p.Suma;
  t += ' ';
  t += p.DatumZuctovania;
  t += ' ';
  t += p.Mena;
  t += kKoniecRiadku;

  t += "ID:";
  Riadok(t, p.DatumSpracovania);

  if (!p.KonstantnySymbol.empty()) {
    t += "EC:";
    Riadok(t, p.KonstantnySymbol);
  }

  // The own account: no prefix, no text; the counterparty keeps both blanks.
  auto vlastny = [&] {
    t += ' ';
    Riadok(t, vypis_.CisloUctu);
  };
  auto protiucet = [&] {
    t += p.PrefixProtiuctu;
    t += ' ';
    t += p.CisloProtiuctu;
    t += ' ';
    Riadok(t, p.TextPolozky);
  };
  t += "UD:";
  p.Debet ? vlastny() : protiucet();
  t += "UK:";
  p.Debet ? protiucet() : vlastny();

  if (!p.SpecifickySymbol.empty()) {
    t += "AD:";
    Riadok(t, p.SpecifickySymbol);
    t += "AK:";
    Riadok(t, p.SpecifickySymbol);
  }
  if (!p.VariabilnySymbol.empty()) {
    t += "ZD:";
    Riadok(t, p.VariabilnySymbol);
    t += "ZK:";
    Riadok(t, p.VariabilnySymbol);
  }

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
