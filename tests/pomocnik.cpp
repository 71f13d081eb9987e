/*
 * Gives the tests sample bank exports, a recorder of what a reader reports, and a register of
 * exports held in memory. The sample texts can be read by the real readers, while VykonajBeh puts
 * a host's settings and its register through the real run. The register appends each export and
 * derives its Id from its position, so entries must not be removed or reordered. The host carries
 * the next statement number from one run to the next.
 */
#include "pomocnik.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "common/subory.h"
#include "conversion/tatra_csv.h"
#include "conversion/tatra_txt.h"

namespace mirvano::test {

void ZachytenyExport::Polozka(std::string_view den, const PolozkaVypisu& polozka) {
  Polozky.push_back(polozka);
  Poradie += "P";
  // The day is added only where it differs from the item's processing date. An item, a balance and
  // an item under the differing day 20120331 give "PZP(20120331)", so one string shows the order
  // of calls.
  if (den != polozka.DatumSpracovania) Poradie += "(" + std::string(den) + ")";
}

void ZachytenyExport::Zostatok(const ZostatokExportu& zostatok) {
  Zostatky.push_back(zostatok);
  Poradie += "Z";
}

std::string ZachytenyExport::TextZostatkov() const {
  std::string text;
  for (const ZostatokExportu& z : Zostatky)
    text += (text.empty() ? "" : "; ") + z.VlastnyUcet + (z.VlastnyUcet.empty() ? "" : " ") +
            z.Mena + " " + std::to_string(z.Suma) + " (" + z.Kde + ")";
  return text;
}

std::vector<std::string> Subory(const fs::path& priecinok) {
  std::vector<std::string> nazvy;
  for (const auto& e : fs::directory_iterator(priecinok))
    if (NazovUtf8(e.path()) != kZamokPriecinka) nazvy.push_back(NazovUtf8(e.path()));
  // directory_iterator promises no order, so the names are sorted to make lists comparable.
  std::sort(nazvy.begin(), nazvy.end());
  return nazvy;
}

bool PravaBraniaCitaniu() {
#ifdef _WIN32
  return false;
#else
  // A superuser reads files whatever their permission bits say, so taking the read permission away
  // proves nothing there.
  return ::geteuid() != 0;
#endif
}

KlucSuboru Kluc(const Citac& citac, const Riadky& riadky) {
  const Prehliadka p = citac.Prezri(riadky);
  // An invalid file and a valid one without a key both give this same substitute key, so the
  // result does not tell them apart.
  return p.Test.JePlatny && p.Kluc ? *p.Kluc : KlucSuboru{{}, '<'};
}

std::string SCrLf(const std::vector<std::string>& riadky) {
  std::string text;
  for (const auto& r : riadky) text += r + "\r\n";
  return text;
}

std::string RiadokTatraTxt(const RiadokTxt& r) {
  std::string riadok(278, ' ');
  for (int p : {13, 26, 45, 52, 61, 70, 83, 93, 106, 119, 132, 205, 278}) riadok[p - 1] = '|';
  // Positions count from 1, as in the list of bars above. The text replaces as many bytes as it
  // has, so the columns after it stay in place, but a value too long for its column overwrites the
  // next bar.
  auto vloz = [&](int pozicia, const std::string& text) {
    riadok.replace(pozicia - 1, text.size(), text);
  };
  vloz(1, r.Spracovanie);
  vloz(15, r.Zuctovanie);
  // Aligned right to end at position 43: "80,50" has 5 bytes, starts at 39 and fills 39 to 43. Up
  // to 17 bytes fit after the bar at 26.
  vloz(44 - static_cast<int>(r.Suma.size()), r.Suma);
  vloz(47, r.Mena);
  vloz(54, r.Typ);
  vloz(63, r.Prefix);
  vloz(72, r.Cislo);
  vloz(85, r.Kod);
  vloz(95, r.Ks);
  vloz(108, r.Vs);
  vloz(121, r.Ss);
  vloz(134, r.Ucel);
  vloz(207, r.Popis);
  return riadok;
}

std::string SuborTatraTxt(const std::vector<RiadokTxt>& riadky) {
  // An empty list still gives five lines: a rule, two headings, a rule and the closing rule.
  std::vector<std::string> r{
      std::string(CitacTatraTxt::kCiara), std::string(CitacTatraTxt::kHlavicka1),
      std::string(CitacTatraTxt::kHlavicka2), std::string(CitacTatraTxt::kCiara)};
  for (const auto& riadok : riadky) r.push_back(RiadokTatraTxt(riadok));
  r.emplace_back(CitacTatraTxt::kCiara);
  return SCrLf(r);
}

std::string SuborTatraTxt(std::initializer_list<const char*> datumy) {
  std::vector<RiadokTxt> riadky;
  for (const char* d : datumy) {
    RiadokTxt r;
    // One date serves as both dates and goes into the purpose, so rows of different dates differ,
    // while a repeated date makes two identical rows.
    r.Spracovanie = r.Zuctovanie = d;
    r.Cislo = "1234567890";
    r.Kod = "0200";
    r.Ucel = std::string("Platba ") + d;
    riadky.push_back(r);
  }
  return SuborTatraTxt(riadky);
}

std::string PametovaEvidencia::Odtlacok(std::string_view bajty) const {
  // FNV-1a, twice with other seeds: enough to tell test files apart.
  std::string text;
  // Each starting value adds a block of 16 hex digits, so the text has 64 characters for input of
  // any length. Empty input leaves the starting values themselves, the third block being
  // 0000000000000007.
  for (std::uint64_t zaklad : {14695981039346656037ull, 1099511628211ull, 7ull, 11ull}) {
    std::uint64_t h = zaklad;
    // The cast keeps a byte above 0x7F from being sign-extended where char is signed, which would
    // change the upper bits of the hash.
    for (const char c : bajty) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char blok[17];
    std::snprintf(blok, sizeof blok, "%016llx", static_cast<unsigned long long>(h));
    text += blok;
  }
  return text;
}

Vysledok<std::vector<ExportVEvidencii>> PametovaEvidencia::PodlaOdtlacku(
    const std::string& odtlacok) {
  std::vector<ExportVEvidencii> najdene;
  // Exports are appended as they are written, so walking backwards gives the newest first.
  for (auto it = exporty.rbegin(); it != exporty.rend(); ++it)
    if (it->Odtlacok == odtlacok) najdene.push_back(*it);
  return najdene;
}

Vysledok<std::vector<ZaznamenanaPolozka>> PametovaEvidencia::Polozky(
    const std::vector<PolozkaVEvidencii>& kluce, std::string_view format,
    const std::string& cisloUctu) {
  // One result for each key, in the order of `kluce`; a key found nowhere keeps its default entry.
  std::vector<ZaznamenanaPolozka> vysledok(kluce.size());
  for (std::size_t i = 0; i < kluce.size(); ++i)
    for (const ExportVEvidencii& e : exporty) {
      // Formats are compared by family, so an export of a related format counts too, but only
      // under the same account.
      if (RodinaKonverzie(e.Format) != RodinaKonverzie(format) || e.CisloUctu != cisloUctu)
        continue;
      for (const VypisVEvidencii& v : e.Vypisy) {
        const auto pocet = std::count(v.Polozky.begin(), v.Polozky.end(), kluce[i]);
        if (pocet == 0) continue;
        // An item that stands twice in one statement adds 2 to the count, yet the statement is
        // listed once.
        vysledok[i].Pocet += static_cast<int>(pocet);
        vysledok[i].Vypisy.push_back(NovyVypisVEvidencii(v.Cislo, v.Nazov, v.Datum, v.Odtlacok));
      }
    }
  return vysledok;
}

Vysledok<std::int64_t> PametovaEvidencia::Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                                                const std::vector<std::int64_t>& presunute) {
  // A positive `uspesneZapisy` is the number of writes still to succeed: 2 lets two through and
  // refuses the third. A negative one sets no limit. The refusal comes before any change, so a
  // failed write leaves the register as it was.
  if (zlyhaZapis || uspesneZapisy == 0) return Chyba{"do databázy nastavení nemožno zapisovať"};
  if (uspesneZapisy > 0) --uspesneZapisy;
  ExportVEvidencii novy = vypis;
  // Ids run from 1, one above the index; OznacPresunute relies on this to find the export.
  novy.Id = static_cast<std::int64_t>(exporty.size()) + 1;
  novy.Kedy = "2026-12-16 14:03:00";
  exporty.push_back(std::move(novy));
  if (dalsieCislo > 0) ulozene.push_back(dalsieCislo);
  (void)OznacPresunute(presunute);
  return exporty.back().Id;
}

Vysledok<void> PametovaEvidencia::OznacPresunute(const std::vector<std::int64_t>& presunute) {
  // Id 1 is index 0; an id outside the register is passed over without an error.
  for (const std::int64_t id : presunute)
    if (id >= 1 && id <= static_cast<std::int64_t>(exporty.size()))
      exporty[static_cast<std::size_t>(id - 1)].Presunuty = true;
  return {};
}

Vysledok<int> PametovaEvidencia::PoslednyVypis() {
  // Takes the last statement of the newest export that has one, not the highest number; 0 when
  // there is none.
  for (auto e = exporty.rbegin(); e != exporty.rend(); ++e)
    if (!e->Vypisy.empty()) return e->Vypisy.back().Cislo;
  return 0;
}

std::vector<std::string> BezSuctov(std::vector<std::string> riadky) {
  std::erase_if(riadky, [](const std::string& r) {
    // Drops a line such as "  12 …, príjmy …": two spaces, a digit, and the income label further
    // on. The size check comes first so that r[2] exists.
    const bool suctyVypisu = r.size() > 3 && r.compare(0, 2, "  ") == 0 && r[2] >= '0' &&
                             r[2] <= '9' && r.find(", príjmy ") != std::string::npos;
    return suctyVypisu || r.rfind("Spolu ", 0) == 0;
  });
  return riadky;
}

VysledokBehu VykonajBeh(ZaznamovyHost& host) {
  NastaveniaBehu n = host.nastavenia;
  // The host's own number overrides the one in its settings, which stay unchanged because `n` is a
  // copy.
  n.CisloVypisu = host.cislo;
  const VysledokBehu v = mirvano::VykonajBeh(n, host.evidencia, host);
  host.cislo = v.DalsieCislo;
  return v;
}

// Fields are parted by semicolons, so the decimal comma in -1250,00 needs no quotes.
std::string SuborTrustPay() {
  return SCrLf(
      {"31. 03. 2012;\"12-3456789012/5600\";-1250,00;EUR;1250,00;EUR;"
       "\"VS:20120315 Faktura\";\"Obchod\";1"});
}

// Commas part the fields here, so the amount "80,50" is quoted to remain one field.
std::string SuborTatraCsv() {
  return SCrLf({std::string(CitacTatraCsv::kHlavicka),
                "30.03.2012,30.03.2012,\"80,50\",EUR,Kredit,,1234567890,1100,,,,,\"Ref 1\","
                "\"Platba\",Popis"});
}

}  // namespace mirvano::test

// GoogleTest finds PrintTo by argument-dependent lookup, so it must be in the namespace of
// PolozkaVypisu, not in mirvano::test.
void mirvano::PrintTo(const PolozkaVypisu& p, std::ostream* os) {
  *os << "{" << p.PoradoveCislo << ", " << p.DatumSpracovania << ", " << p.DatumZuctovania << ", "
      << p.Suma << " " << p.Mena << (p.Debet ? " D" : " K") << ", " << p.PrefixProtiuctu << "-"
      << p.CisloProtiuctu << "/" << p.KodBankyProtiuctu << ", KS " << p.KonstantnySymbol << ", VS "
      << p.VariabilnySymbol << ", SS " << p.SpecifickySymbol << ", \"" << p.TextPolozky
      << "\", id \"" << p.IdTransakcie << "\", účet \"" << p.VlastnyUcet << "\"}";
}
