/*
 * Keeps the built-in conversions as rows of data with pointers to the functions that create their
 * reader and writer, and turns a key or a mapping into such a pair for one run. VyberKonverziu
 * takes the mapping when there is one and otherwise finds the row by its key. KonverziePreObsah
 * goes the other way, from a file's contents to keys, by letting the reader of each row look at
 * the lines.
 */
#include "conversion/konverzie.h"

#include "conversion/abo.h"
#include "conversion/beh.h"
#include "conversion/camt053.h"
#include "conversion/mapovanie.h"
#include "conversion/mt940.h"
#include "conversion/tatra_csv.h"
#include "conversion/tatra_txt.h"
#include "conversion/trustpay.h"

namespace mirvano {

namespace {

constexpr std::string_view kBezTxt = "Vstupný priečinok neobsahuje žiadne *.txt súbory.";
constexpr std::string_view kBezCsv = "Vstupný priečinok neobsahuje žiadne *.csv súbory.";
constexpr std::string_view kBezXml = "Vstupný priečinok neobsahuje žiadne *.xml súbory.";
constexpr std::string_view kBezMt940 =
    "Vstupný priečinok neobsahuje žiadne *.sta, *.mt940 ani *.txt súbory.";

// Gives each reader class a function of the one signature that NovyCitac can point to; the address
// of std::make_unique<C> would not fit, as it returns a pointer to C itself.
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

std::unique_ptr<Zapisovac> NovyAbo(const std::string&, const std::string& cisloUctu) {
  return std::make_unique<AboZapisovac>(cisloUctu);
}

// ABO statements of files of several extensions, each dropped from its dot.
std::unique_ptr<Zapisovac> NovyAboPoBodku(const std::string&, const std::string& cisloUctu) {
  return std::make_unique<AboZapisovac>(cisloUctu, AboZapisovac::kPoBodku);
}

}  // namespace

// The values follow the member order of PopisKonverzie, and a row that ends early leaves
// UvadzaVlastnyUcet false. The array size must match the rows: a missing one would be an empty row
// with null function pointers, which KonverziePreObsah would call.
const std::array<PopisKonverzie, 5> kKonverzie = {{
    {kKlucTatraTxt, "Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr", ".txt",
     "1100", kBezTxt, &Novy<CitacTatraTxt>, &NovyClr},
    {kKlucTrustPay, "Trust Pay *.csv -> Tatra Banka InternetBanking *.clr", ".csv", "9952", kBezCsv,
     &Novy<CitacTrustPay>, &NovyClrUtf8},
    {kKlucTatraCsv, "Tatra banka (nový IB) *.csv -> formát ABO *.gpc", ".csv", "1100", kBezCsv,
     &Novy<CitacTatraCsv>, &NovyAbo},
    // The banks' standard statements name any Slovak or Czech bank's account.
    {kKlucCamt053, "Výpis ISO 20022 camt.053 *.xml -> formát ABO *.gpc", ".xml", "", kBezXml,
     &Novy<CitacCamt053>, &NovyAbo, true},
    {kKlucMt940, "Výpis MT940 *.sta -> formát ABO *.gpc", ".sta|.mt940|.txt", "", kBezMt940,
     &Novy<CitacMt940>, &NovyAboPoBodku, true},
}};

Konverzia PopisKonverzie::Vytvor(const std::string& kodBanky, const std::string& cisloUctu) const {
  return {std::string(Pripona), std::string(SpravaBezSuborov), NovyCitac(),
          NovyZapisovac(kodBanky, cisloUctu)};
}

bool PopisKonverzie::ZapisujeClr() const {
  // The kind of statement is told by the function's address, so a further function that creates a
  // ClrZapisovac must be added here, or CielUctuKonverzie would treat its account as one for ABO.
  return NovyZapisovac == &NovyClr || NovyZapisovac == &NovyClrUtf8;
}

Konverzia KonverziaMapovania(std::shared_ptr<const Mapovanie> mapovanie,
                             const std::string& cisloUctu) {
  Konverzia k;
  k.Pripona = mapovanie->Pripona;
  k.SpravaBezSuborov = "Vstupný priečinok neobsahuje žiadne *" + mapovanie->Pripona + " súbory.";
  // The writer is made before the reader, because the next line moves the mapping away and leaves
  // the pointer null.
  k.Zapisovac = ZapisovacMapovania(*mapovanie, cisloUctu);
  k.Citac = std::make_unique<CitacMapovania>(std::move(mapovanie));
  return k;
}

const PopisKonverzie* NajdiKonverziu(std::string_view kluc) {
  for (const PopisKonverzie& k : kKonverzie)
    if (k.Kluc == kluc) return &k;
  return nullptr;
}

std::string KlucMapovania(std::int64_t id) {
  return std::string(kKlucMapovania) + ":" + std::to_string(id);
}

bool JeKlucMapovania(std::string_view kluc) {
  return kluc == kKlucMapovania || IdMapovaniaKluca(kluc).has_value();
}

std::optional<std::int64_t> IdMapovaniaKluca(std::string_view kluc) {
  // For "mapping" alone the substr starts at the very end and gives an empty text, not an
  // exception; "mappings" fails on its "s".
  if (!kluc.starts_with(kKlucMapovania) || kluc.substr(kKlucMapovania.size(), 1) != ":")
    return std::nullopt;
  const std::string_view cislo = kluc.substr(kKlucMapovania.size() + 1);
  // Digits as KlucMapovania writes them, no more than an Id can have.
  if (!LenCislice(cislo) || cislo.size() > 18 || (cislo.size() > 1 && cislo.front() == '0'))
    return std::nullopt;
  // At most 18 digits get here, so the number fits in 64 bits and stoll cannot overflow.
  return std::stoll(std::string(cislo));
}

bool ZnamyKluc(std::string_view kluc) {
  return NajdiKonverziu(kluc) != nullptr || JeKlucMapovania(kluc);
}

std::string_view RodinaKonverzie(std::string_view kluc) {
  // A key of no mapping comes back as the caller's own view, so its text must outlive the result.
  return JeKlucMapovania(kluc) ? kKlucMapovania : kluc;
}

std::string_view KlucCisla(int cislo) {
  switch (cislo) {
    case 0:
      return kKlucTatraTxt;
    case 1:
      return kKlucTrustPay;
    case 2:
      return kKlucTatraCsv;
    default:
      return {};
  }
}

std::string_view KodBankyNastavenia(std::string_view kluc) {
  const PopisKonverzie* k = NajdiKonverziu(kluc);
  // A row's empty code is returned as it is: "camt053" gives an empty text, not "9952".
  return k != nullptr ? k->KodBanky : "9952";
}

Konverzia VyberKonverziu(const NastaveniaBehu& n) {
  // The mapping outranks Format, as in CielUctuKonverzie, and n.KodBanky is then not used.
  if (n.Mapovanie) return KonverziaMapovania(n.Mapovanie, n.CisloUctu);
  const PopisKonverzie* k = NajdiKonverziu(n.Format);
  // The settings check refuses such a key before a run gets here; a run
  // given one all the same says that the conversion is not there.
  if (k == nullptr) return {};
  return k->Vytvor(n.KodBanky, n.CisloUctu);
}

std::vector<std::string_view> KonverziePreObsah(std::string obsah) {
  return KonverziePreObsah(Riadky(std::move(obsah)));
}

std::vector<std::string_view> KonverziePreObsah(const Riadky& riadky) {
  std::vector<std::string_view> formaty;
  // Several readers may accept the same lines, so the result can hold more than one key, or none.
  for (const PopisKonverzie& k : kKonverzie)
    if (k.NovyCitac()->Prezri(riadky).Test.JePlatny) formaty.push_back(k.Kluc);
  return formaty;
}

}  // namespace mirvano
