/*
 * Turns a stored conversion number into a table row, and a row into the reader and writer that a
 * run uses. NajdiKonverziu is the strict lookup; FormatBehu and Popis build on it and fall back to
 * the third row. VyberKonverziu puts a mapping ahead of the table. KonverziePreObsah works the
 * other way, from a file's content to the rows whose readers accept it.
 */
#include "conversion/konverzie.h"

#include "conversion/abo.h"
#include "conversion/beh.h"
#include "conversion/mapovanie.h"
#include "conversion/tatra_csv.h"
#include "conversion/tatra_txt.h"
#include "conversion/trustpay.h"

namespace mirvano {

namespace {

constexpr std::string_view kBezTxt = "Vstupný priečinok neobsahuje žiadne *.txt súbory.";
constexpr std::string_view kBezCsv = "Vstupný priečinok neobsahuje žiadne *.csv súbory.";

template <typename C>
std::unique_ptr<Citac> Novy() {
  return std::make_unique<C>();
}

std::unique_ptr<Zapisovac> NovyClr(const std::string& kodBanky, const std::string& cisloUctu) {
  return std::make_unique<ClrZapisovac>(kodBanky, cisloUctu);
}

// The .clr statement of a UTF-8 export, whose texts stay UTF-8.
std::unique_ptr<Zapisovac> NovyClrUtf8(const std::string& kodBanky, const std::string& cisloUctu) {
  return std::make_unique<ClrZapisovac>(kodBanky, cisloUctu, KodovanieVypisu::Utf8);
}

// The bank code goes unused; the parameter is there to fit the NovyZapisovac pointer type.
std::unique_ptr<Zapisovac> NovyAbo(const std::string&, const std::string& cisloUctu) {
  return std::make_unique<AboZapisovac>(cisloUctu);
}

}  // namespace

// A row's position must equal its Format number, because Popis uses that number as the index.
const std::array<PopisKonverzie, 3> kKonverzie = {{
    {Format::TatraTxt, "Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr",
     ".txt", "1100", kBezTxt, &Novy<CitacTatraTxt>, &NovyClr},
    {Format::TrustPay, "Trust Pay *.csv -> Tatra Banka InternetBanking *.clr", ".csv", "9952",
     kBezCsv, &Novy<CitacTrustPay>, &NovyClrUtf8},
    {Format::TatraCsv, "Tatra banka (nový IB) *.csv -> formát ABO *.gpc", ".csv", "1100", kBezCsv,
     &Novy<CitacTatraCsv>, &NovyAbo},
}};

Konverzia PopisKonverzie::Vytvor(const std::string& kodBanky, const std::string& cisloUctu) const {
  return {std::string(Pripona), std::string(SpravaBezSuborov), NovyCitac(),
          NovyZapisovac(kodBanky, cisloUctu)};
}

// Recognises .clr by the factory's address, so a new .clr factory must be added here too, or
// CielUctuKonverzie will report its rows as not .clr.
bool PopisKonverzie::ZapisujeClr() const {
  return NovyZapisovac == &NovyClr || NovyZapisovac == &NovyClrUtf8;
}

Konverzia KonverziaMapovania(std::shared_ptr<const Mapovanie> mapovanie,
                             const std::string& cisloUctu) {
  Konverzia k;
  k.Pripona = mapovanie->Pripona;
  k.SpravaBezSuborov = "Vstupný priečinok neobsahuje žiadne *" + mapovanie->Pripona + " súbory.";
  // The writer is made first, since the next line moves `mapovanie` away and leaves it null.
  k.Zapisovac = ZapisovacMapovania(*mapovanie, cisloUctu);
  k.Citac = std::make_unique<CitacMapovania>(std::move(mapovanie));
  return k;
}

const PopisKonverzie& Popis(Format format) {
  // FormatBehu keeps the index within 0 to 2: Format::Mapovanie (3) becomes 2.
  return kKonverzie[static_cast<std::size_t>(FormatBehu(static_cast<int>(format)))];
}

const PopisKonverzie* NajdiKonverziu(int cislo) {
  for (const PopisKonverzie& k : kKonverzie)
    if (static_cast<int>(k.Format) == cislo) return &k;
  return nullptr;
}

Format FormatBehu(int cislo) {
  const PopisKonverzie* k = NajdiKonverziu(cislo);
  return k != nullptr ? k->Format : Format::TatraCsv;
}

std::string_view KodBankyNastavenia(int cislo) {
  const PopisKonverzie* k = NajdiKonverziu(cislo);
  return k != nullptr ? k->KodBanky : "9952";
}

Konverzia VyberKonverziu(const NastaveniaBehu& n) {
  // With a mapping, the run's Format and KodBanky are ignored; the bank code comes from the
  // mapping.
  if (n.Mapovanie) return KonverziaMapovania(n.Mapovanie, n.CisloUctu);
  return Popis(n.Format).Vytvor(n.KodBanky, n.CisloUctu);
}

std::vector<Format> KonverziePreObsah(std::string obsah) {
  return KonverziePreObsah(Riadky(std::move(obsah)));
}

std::vector<Format> KonverziePreObsah(const Riadky& riadky) {
  std::vector<Format> formaty;
  // Each row gets a fresh reader just for this test; several may accept the same lines, or none,
  // which gives an empty list.
  for (const PopisKonverzie& k : kKonverzie)
    if (k.NovyCitac()->Prezri(riadky).Test.JePlatny) formaty.push_back(k.Format);
  return formaty;
}

}  // namespace mirvano
