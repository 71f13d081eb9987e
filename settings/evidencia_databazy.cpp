#include "settings/evidencia_databazy.h"

// The one-call SHA-256 of libcrypto: no allocation and no look-up of the
// algorithm per digest, which matters when every item of a run is hashed.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <limits>
#include <span>

#include "common/subory.h"
#include "settings/nastavenia.h"

namespace mirvano {

const std::vector<std::string> kSchemaEvidencie = {
    "CREATE TABLE Konverzie (Id INTEGER PRIMARY KEY, Nazov TEXT NOT NULL, "
    "Odtlacok TEXT NOT NULL, Format TEXT NOT NULL, CisloUctu TEXT NOT NULL, "
    "Kedy TEXT NOT NULL, Presunuty INTEGER NOT NULL DEFAULT 0, "
    "PriecinokVystup TEXT NOT NULL DEFAULT '', IdProfilu INTEGER NOT NULL DEFAULT 0);",
    "CREATE INDEX KonverzieOdtlacok ON Konverzie (Odtlacok);",
    // A profile's exports, newest first: its last statement and its history.
    "CREATE INDEX KonverzieProfil ON Konverzie (IdProfilu);",
    // The exports not yet moved, few among many: the copies of user.dat
    // find their flags that changed since without reading the whole table.
    "CREATE INDEX KonverzieNepresunute ON Konverzie (Id) WHERE Presunuty = 0;",
    // Polozky: the statement's items, 12 bytes each (the date as 4 bytes,
    // the fingerprint as 8, both little-endian), sorted; DatumOd and DatumDo
    // the first and last of their dates.
    "CREATE TABLE VypisyKonverzii (Id INTEGER PRIMARY KEY, "
    "IdKonverzie INTEGER NOT NULL REFERENCES Konverzie (Id), Cislo INTEGER NOT NULL, "
    "Nazov TEXT NOT NULL, Datum TEXT NOT NULL, Odtlacok TEXT NOT NULL, "
    "DatumOd INTEGER NOT NULL, DatumDo INTEGER NOT NULL, Polozky BLOB NOT NULL, "
    "PocetPoloziek INTEGER NOT NULL DEFAULT 0, Kredit INTEGER NOT NULL DEFAULT 0, "
    "Debet INTEGER NOT NULL DEFAULT 0, Zostatok INTEGER NOT NULL DEFAULT 0, "
    "Mena TEXT NOT NULL DEFAULT '');",
    "CREATE INDEX VypisyKonverziiKonverzia ON VypisyKonverzii (IdKonverzie);",
    // The statements whose days meet a range: the look-up of an export's
    // items reads the index entries from its first day on and fetches only
    // the statements that begin by its last.
    "CREATE INDEX VypisyKonverziiDni ON VypisyKonverzii (DatumDo, DatumOd);",
    // The rows of each of the two tables, kept by the engine as rows come
    // and go: the copies of user.dat compare them without counting.
    "CREATE TABLE PoctyZaznamu (Tabulka TEXT NOT NULL UNIQUE, Pocet INTEGER NOT NULL);",
    "INSERT INTO PoctyZaznamu (Tabulka, Pocet) VALUES ('Konverzie', 0), ('VypisyKonverzii', 0);",
    "CREATE TRIGGER KonverziePridana AFTER INSERT ON Konverzie BEGIN UPDATE PoctyZaznamu SET "
    "Pocet = Pocet + 1 WHERE Tabulka = 'Konverzie'; END;",
    "CREATE TRIGGER KonverzieOdstranena AFTER DELETE ON Konverzie BEGIN UPDATE PoctyZaznamu SET "
    "Pocet = Pocet - 1 WHERE Tabulka = 'Konverzie'; END;",
    "CREATE TRIGGER VypisKonverziePridany AFTER INSERT ON VypisyKonverzii BEGIN UPDATE "
    "PoctyZaznamu SET Pocet = Pocet + 1 WHERE Tabulka = 'VypisyKonverzii'; END;",
    "CREATE TRIGGER VypisKonverzieOdstraneny AFTER DELETE ON VypisyKonverzii BEGIN UPDATE "
    "PoctyZaznamu SET Pocet = Pocet - 1 WHERE Tabulka = 'VypisyKonverzii'; END;",
};

namespace {

// The columns of a statement that VypisZRiadku reads, in its order.
#define MIRVANO_STLPCE_VYPISU(v)                                                        \
  v "Cislo, " v "Nazov, " v "Datum, " v "Odtlacok, " v "PocetPoloziek, " v "Kredit, " v \
    "Debet, " v "Zostatok, " v "Mena"
constexpr int kStlpcovVypisu = 9;
// The columns of an export that ExportZRiadku reads, in its order.
#define MIRVANO_STLPCE_EXPORTU(k)                                                               \
  k "Id, " k "Nazov, " k "Odtlacok, " k "Format, " k "CisloUctu, " k "Kedy, " k "Presunuty, " k \
    "PriecinokVystup, " k "IdProfilu"
constexpr int kStlpcovExportu = 9;

constexpr char kVypisyExportu[] =
    "SELECT " MIRVANO_STLPCE_VYPISU("") " FROM VypisyKonverzii WHERE IdKonverzie = ?1 ORDER BY Id;";

constexpr char kExportyPodlaOdtlacku[] =
    "SELECT " MIRVANO_STLPCE_EXPORTU("") " FROM Konverzie WHERE Odtlacok = ?1 ORDER BY Id DESC;";

// The statements of one conversion and account whose days meet ?1 to ?2,
// outside the Ids ?5 to ?6. The index is named: without statistics the
// engine's planner would rather walk the whole table in the order of Id
// than sort the few statements it finds.
constexpr char kPolozkyVDnoch[] =
    "SELECT " MIRVANO_STLPCE_VYPISU("v.") ", v.Polozky FROM VypisyKonverzii v "
    "INDEXED BY VypisyKonverziiDni JOIN Konverzie k ON k.Id = v.IdKonverzie "
    "WHERE v.DatumDo >= ?1 AND v.DatumOd <= ?2 "
    "AND (k.Format = ?3 OR (?3 = ?7 AND k.Format GLOB ?8)) AND k.CisloUctu = ?4 "
    "AND (v.Id < ?5 OR v.Id > ?6) ORDER BY v.Id;";

// The last statement of profile ?1: the last of the newest of its exports
// that gave statements. Ids only grow, and an export's statements are
// stored with it in one transaction, so no older export holds a later one.
constexpr char kPoslednyVypis[] =
    "SELECT v.Cislo FROM VypisyKonverzii v WHERE v.IdKonverzie = (SELECT k.Id FROM Konverzie k "
    "WHERE k.IdProfilu = ?1 AND EXISTS (SELECT 1 FROM VypisyKonverzii s WHERE s.IdKonverzie = "
    "k.Id) ORDER BY k.Id DESC LIMIT 1) ORDER BY v.Id DESC LIMIT 1;";

ExportVEvidencii ExportZRiadku(const Databaza::Riadok& r) {
  ExportVEvidencii e;
  e.Id = r.Cislo(0);
  e.Nazov = r.Text(1);
  e.Odtlacok = r.Text(2);
  e.Format = r.Text(3);
  e.CisloUctu = r.Text(4);
  e.Kedy = r.Text(5);
  e.Presunuty = r.Cislo(6) != 0;
  e.PriecinokVystup = r.Text(7);
  e.IdProfilu = r.Cislo(8);
  return e;
}

VypisVEvidencii VypisZRiadku(const Databaza::Riadok& r, int od) {
  VypisVEvidencii v = NovyVypisVEvidencii(static_cast<int>(r.Cislo(od)), r.Text(od + 1),
                                          r.Text(od + 2), r.Text(od + 3));
  v.PocetPoloziek = static_cast<int>(r.Cislo(od + 4));
  v.Kredit = r.Cislo(od + 5);
  v.Debet = r.Cislo(od + 6);
  v.Zostatok = r.Cislo(od + 7);
  v.Mena = r.Text(od + 8);
  return v;
}

constexpr std::size_t kDlzkaPolozky = 12;

void PridajLittleEndian(std::string& bajty, std::uint64_t hodnota, int pocet) {
  for (int i = 0; i < pocet; ++i) bajty += static_cast<char>(hodnota >> (8 * i) & 0xFF);
}

std::uint64_t CitajLittleEndian(std::string_view bajty) {
  std::uint64_t hodnota = 0;
  for (std::size_t i = bajty.size(); i-- > 0;)
    hodnota = hodnota << 8 | static_cast<unsigned char>(bajty[i]);
  return hodnota;
}

// The items of a statement (sorted) as the record keeps them.
std::string PolozkyNaBajty(std::span<const PolozkaVEvidencii> polozky) {
  std::string bajty;
  bajty.reserve(polozky.size() * kDlzkaPolozky);
  for (const PolozkaVEvidencii& p : polozky) {
    PridajLittleEndian(bajty, static_cast<std::uint32_t>(p.Datum), 4);
    PridajLittleEndian(bajty, static_cast<std::uint64_t>(p.Odtlacok), 8);
  }
  return bajty;
}

PolozkaVEvidencii PolozkaZBajtov(std::string_view bajty) {
  return {static_cast<std::int32_t>(CitajLittleEndian(bajty.substr(0, 4))),
          static_cast<std::int64_t>(CitajLittleEndian(bajty.substr(4, 8)))};
}

std::vector<PolozkaVEvidencii> PolozkyZBajtov(std::string_view bajty) {
  std::vector<PolozkaVEvidencii> polozky;
  polozky.reserve(bajty.size() / kDlzkaPolozky);
  for (std::size_t i = 0; i + kDlzkaPolozky <= bajty.size(); i += kDlzkaPolozky)
    polozky.push_back(PolozkaZBajtov(bajty.substr(i)));
  return polozky;
}

// The items looked for, sorted as a statement keeps its own, each with its
// place in the answer.
using Hladane = std::vector<std::pair<PolozkaVEvidencii, std::size_t>>;

// Counts the items of one statement (sorted) that are looked for: walks them
// once beside the sorted items looked for.
void Porovnaj(const Hladane& hladane, std::span<const PolozkaVEvidencii> polozky,
              const VypisVEvidencii& vypis, std::vector<ZaznamenanaPolozka>& vysledok) {
  auto h = hladane.begin();
  for (const PolozkaVEvidencii& p : polozky) {
    while (h != hladane.end() && h->first < p) ++h;
    if (h == hladane.end()) return;
    if (p < h->first) continue;
    ZaznamenanaPolozka& z = vysledok[h->second];
    if (z.Vypisy.empty() || z.Vypisy.back().Nazov != vypis.Nazov ||
        z.Vypisy.back().Cislo != vypis.Cislo)
      z.Vypisy.push_back(vypis);
    ++z.Pocet;
  }
}

// The same count for a statement kept in memory: its fingerprints
// `odtlacky`, sorted within each of its days `dni` (a day and the end of its
// items). Each item looked for is sought among those of its day, which
// costs little when few are looked for, as the filter of the items kept
// leaves it.
void Porovnaj(const Hladane& hladane, const std::vector<std::int64_t>& odtlacky,
              const std::vector<std::pair<std::int32_t, std::uint32_t>>& dni,
              const VypisVEvidencii& vypis, std::vector<ZaznamenanaPolozka>& vysledok) {
  auto den = dni.begin();
  std::uint32_t zaciatok = 0;  // of the day `den` in odtlacky
  for (const auto& [h, miesto] : hladane) {
    while (den != dni.end() && den->first < h.Datum) zaciatok = (den++)->second;
    if (den == dni.end()) return;
    if (den->first != h.Datum) continue;
    const auto [od, po] =
        std::equal_range(odtlacky.begin() + zaciatok, odtlacky.begin() + den->second, h.Odtlacok);
    if (od == po) continue;
    ZaznamenanaPolozka& z = vysledok[miesto];
    if (z.Vypisy.empty() || z.Vypisy.back().Nazov != vypis.Nazov ||
        z.Vypisy.back().Cislo != vypis.Cislo)
      z.Vypisy.push_back(vypis);
    z.Pocet += static_cast<int>(po - od);
  }
}

std::string Hex(const unsigned char* bajty, std::size_t dlzka) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * dlzka);
  for (std::size_t i = 0; i < dlzka; ++i) {
    text += kHex[bajty[i] >> 4];
    text += kHex[bajty[i] & 15];
  }
  return text;
}

void Sha256(std::string_view bajty, unsigned char (&odtlacok)[SHA256_DIGEST_LENGTH]) {
  SHA256_CTX kontext;
  SHA256_Init(&kontext);
  SHA256_Update(&kontext, bajty.data(), bajty.size());
  SHA256_Final(odtlacok, &kontext);
}

}  // namespace

EvidenciaDatabazy::EvidenciaDatabazy(Databaza& db, std::int64_t profil)
    : db_(db), profil_(profil) {}

EvidenciaDatabazy::~EvidenciaDatabazy() = default;

std::string EvidenciaDatabazy::Odtlacok(std::string_view bajty) const {
  unsigned char odtlacok[SHA256_DIGEST_LENGTH];
  Sha256(bajty, odtlacok);
  return Hex(odtlacok, sizeof odtlacok);
}

std::int64_t EvidenciaDatabazy::OdtlacokPolozky(std::string_view kluc) const {
  unsigned char odtlacok[SHA256_DIGEST_LENGTH];
  Sha256(kluc, odtlacok);
  std::uint64_t bity = 0;
  for (int i = 0; i < 8; ++i) bity = bity << 8 | odtlacok[i];
  return static_cast<std::int64_t>(bity);
}

Vysledok<std::vector<ExportVEvidencii>> EvidenciaDatabazy::PodlaOdtlacku(
    const std::string& odtlacok) {
  std::vector<ExportVEvidencii> exporty;
  Vysledok<void> v = db_.Dotaz(kExportyPodlaOdtlacku, {odtlacok}, [&](const Databaza::Riadok& r) {
    exporty.push_back(ExportZRiadku(r));
  });
  if (!v) return v.chyba();
  for (ExportVEvidencii& e : exporty) {
    v = db_.Dotaz(kVypisyExportu, {std::to_string(e.Id)},
                  [&](const Databaza::Riadok& r) { e.Vypisy.push_back(VypisZRiadku(r, 0)); });
    if (!v) return v.chyba();
  }
  return exporty;
}

Vysledok<std::vector<ZaznamenanaPolozka>> EvidenciaDatabazy::Polozky(
    const std::vector<PolozkaVEvidencii>& kluce, std::string_view format,
    const std::string& cisloUctu) {
  std::vector<ZaznamenanaPolozka> vysledok(kluce.size());
  if (kluce.empty()) return vysledok;
  const auto [prvy, posledny] = std::minmax_element(
      kluce.begin(), kluce.end(),
      [](const PolozkaVEvidencii& a, const PolozkaVEvidencii& b) { return a.Datum < b.Datum; });
  const std::int32_t od = prvy->Datum, po = posledny->Datum;
  // The items looked for, sorted, with their places; `vsetky` false while
  // they hold only those that the filter of the items kept holds. Every one
  // is put there only once a statement of the file is to be compared.
  Hladane hladane;
  auto zorad = [&] {
    if (!std::is_sorted(hladane.begin(), hladane.end())) std::sort(hladane.begin(), hladane.end());
  };
  bool vsetky = false;
  // Only statements whose days meet the export's days can hold its items;
  // those this object stored are walked in memory below.
  const std::int64_t vlastneOd =
      prvyUlozeny_ > 0 ? prvyUlozeny_ : std::numeric_limits<std::int64_t>::max();
  // The conversion's family: its own key, or for a mapping every mapping's
  // ("mapping", and "mapping:N" of any N).
  const std::string rodina(RodinaKonverzie(format));
  const Vysledok<void> v = db_.Dotaz(
      kPolozkyVDnoch,
      {std::to_string(od), std::to_string(po), rodina, cisloUctu, std::to_string(vlastneOd),
       std::to_string(poslednyUlozeny_), std::string(kKlucMapovania),
       std::string(kKlucMapovania) + ":*"},
      [&](const Databaza::Riadok& r) {
        if (!vsetky) {
          hladane.reserve(kluce.size());
          for (std::size_t i = 0; i < kluce.size(); ++i) hladane.emplace_back(kluce[i], i);
          zorad();
          vsetky = true;
        }
        Porovnaj(hladane, PolozkyZBajtov(r.Bajty(kStlpcovVypisu)), VypisZRiadku(r, 0), vysledok);
      });
  if (!v) return v.chyba();
  // Only the items that a statement kept here may hold are compared with
  // them: the same answer as all of them, for the others match nothing.
  if (vsetky) {
    std::erase_if(hladane, [&](const auto& h) { return !VoFiltri(h.first.Odtlacok); });
  } else {
    for (std::size_t i = 0; i < kluce.size(); ++i)
      if (VoFiltri(kluce[i].Odtlacok)) hladane.emplace_back(kluce[i], i);
    zorad();
  }
  if (hladane.empty()) return vysledok;
  for (const UlozenyVypis& u : ulozene_)
    if (u.po >= od && u.od <= po && RodinaKonverzie(u.format) == rodina && u.cisloUctu == cisloUctu)
      Porovnaj(hladane, u.odtlacky, u.dni, u.vypis, vysledok);
  return vysledok;
}

namespace {

// The bits that fingerprint `odtlacok` sets in a filter of `bitov` bits (a
// power of two), by double hashing of its mixed bits: neighbouring keys
// spread, and a crafted item gains nothing.
template <typename F>
void BityFiltra(std::int64_t odtlacok, std::size_t bitov, F&& bit) {
  std::uint64_t x = static_cast<std::uint64_t>(odtlacok);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  const std::uint64_t krok = (x >> 32) | 1;
  for (int i = 0; i < 3; ++i) bit(static_cast<std::size_t>(x + i * krok) & (bitov - 1));
}

}  // namespace

void EvidenciaDatabazy::DoFiltra(std::int64_t odtlacok) {
  BityFiltra(odtlacok, 64 * filter_.size(),
             [&](std::size_t b) { filter_[b / 64] |= std::uint64_t{1} << (b % 64); });
}

bool EvidenciaDatabazy::VoFiltri(std::int64_t odtlacok) const {
  if (filter_.empty()) return false;
  bool drzi = true;
  BityFiltra(odtlacok, 64 * filter_.size(),
             [&](std::size_t b) { drzi = drzi && (filter_[b / 64] >> (b % 64) & 1) != 0; });
  return drzi;
}

void EvidenciaDatabazy::ZvacsiFilter(std::size_t poloziek) {
  std::size_t slov = std::max<std::size_t>(filter_.size(), 1024);
  while (64 * slov < 16 * poloziek) slov *= 2;
  if (slov == filter_.size()) return;
  filter_.assign(slov, 0);
  for (const UlozenyVypis& u : ulozene_)
    for (const std::int64_t o : u.odtlacky) DoFiltra(o);
}

Vysledok<std::int64_t> EvidenciaDatabazy::Zapis(const ExportVEvidencii& vypis, int dalsieCislo,
                                                const std::vector<std::int64_t>& presunute) {
  ZoradenePolozky zoradene;
  for (const VypisVEvidencii& s : vypis.Vypisy) {
    zoradene.push_back(s.Polozky);
    if (!std::is_sorted(zoradene.back().begin(), zoradene.back().end()))
      std::sort(zoradene.back().begin(), zoradene.back().end());
  }
  std::int64_t id = 0;
  std::vector<std::int64_t> idVypisov;
  const Vysledok<void> v = db_.Transakcia(
      [&] { return ZapisVTransakcii(vypis, zoradene, dalsieCislo, presunute, id, idVypisov); });
  if (!v) return v.chyba();
  const auto [prvyVypis, poslednyVypis] = std::minmax_element(idVypisov.begin(), idVypisov.end());
  if (prvyVypis != idVypisov.end())
    ZapamatajUlozene(vypis, std::move(zoradene), *prvyVypis, *poslednyVypis);
  return id;
}

void EvidenciaDatabazy::ZapamatajUlozene(const ExportVEvidencii& vypis, ZoradenePolozky zoradene,
                                         std::int64_t prvyVypis, std::int64_t poslednyVypis) {
  // Memory for the items stays bounded: past it, statements are read back.
  constexpr std::size_t kNajviacPoloziek = 1 << 19;  // 4 MB, and 1 MB of filter
  std::size_t poloziek = 0;
  for (const VypisVEvidencii& s : vypis.Vypisy) poloziek += s.Polozky.size();
  if (prvyVypis <= 0 || plna_ || polozkyVPamati_ + poloziek > kNajviacPoloziek) {
    plna_ = true;
    return;
  }
  polozkyVPamati_ += poloziek;
  ZvacsiFilter(polozkyVPamati_);
  if (prvyUlozeny_ == 0) prvyUlozeny_ = prvyVypis;
  poslednyUlozeny_ = std::max(poslednyUlozeny_, poslednyVypis);
  for (std::size_t i = 0; i < vypis.Vypisy.size(); ++i) {
    const VypisVEvidencii& s = vypis.Vypisy[i];
    UlozenyVypis u;
    u.vypis = NovyVypisVEvidencii(s.Cislo, s.Nazov, s.Datum, s.Odtlacok);
    u.vypis.PocetPoloziek = s.PocetPoloziek;
    u.vypis.Kredit = s.Kredit;
    u.vypis.Debet = s.Debet;
    u.vypis.Zostatok = s.Zostatok;
    u.vypis.Mena = s.Mena;
    const std::vector<PolozkaVEvidencii>& polozky = zoradene[i];  // by date first
    u.odtlacky.reserve(polozky.size());
    for (const PolozkaVEvidencii& p : polozky) {
      if (u.dni.empty() || u.dni.back().first != p.Datum) u.dni.emplace_back(p.Datum, 0);
      u.odtlacky.push_back(p.Odtlacok);
      u.dni.back().second = static_cast<std::uint32_t>(u.odtlacky.size());
      DoFiltra(p.Odtlacok);
    }
    std::vector<PolozkaVEvidencii>().swap(zoradene[i]);
    if (!u.dni.empty()) {
      u.od = u.dni.front().first;
      u.po = u.dni.back().first;
    }
    u.format = vypis.Format;
    u.cisloUctu = vypis.CisloUctu;
    ulozene_.push_back(std::move(u));
  }
}

Vysledok<void> EvidenciaDatabazy::ZapisVTransakcii(const ExportVEvidencii& vypis,
                                                   const ZoradenePolozky& zoradene, int dalsieCislo,
                                                   const std::vector<std::int64_t>& presunute,
                                                   std::int64_t& id,
                                                   std::vector<std::int64_t>& idVypisov) {
  // OR FAIL: a row refused ends the transaction, which is rolled back
  // whole, so no statement needs a journal of its own (which would encrypt
  // a copy of every page that the row and the count of rows change).
  Vysledok<void> v = db_.Vykonaj(
      "INSERT OR FAIL INTO Konverzie (Nazov, Odtlacok, Format, CisloUctu, Kedy, PriecinokVystup, "
      "IdProfilu) VALUES (?1, ?2, ?3, ?4, datetime('now', 'localtime'), ?5, ?6);",
      {vypis.Nazov, vypis.Odtlacok, vypis.Format, vypis.CisloUctu, vypis.PriecinokVystup,
       std::to_string(profil_)});
  if (!v) return v;
  id = db_.PoslednyRiadok();
  for (std::size_t i = 0; i < vypis.Vypisy.size(); ++i) {
    const VypisVEvidencii& s = vypis.Vypisy[i];
    const std::vector<PolozkaVEvidencii>& polozky = zoradene[i];  // by date first
    const std::int32_t od = polozky.empty() ? 0 : polozky.front().Datum;
    const std::int32_t po = polozky.empty() ? 0 : polozky.back().Datum;
    v = db_.Vykonaj(
        "INSERT OR FAIL INTO VypisyKonverzii (IdKonverzie, Cislo, Nazov, Datum, Odtlacok, DatumOd, "
        "DatumDo, Polozky, PocetPoloziek, Kredit, Debet, Zostatok, Mena) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13);",
        {std::to_string(id), std::to_string(s.Cislo), s.Nazov, s.Datum, s.Odtlacok,
         std::to_string(od), std::to_string(po), Parameter::Blob(PolozkyNaBajty(polozky)),
         std::to_string(s.PocetPoloziek), std::to_string(s.Kredit), std::to_string(s.Debet),
         std::to_string(s.Zostatok), s.Mena});
    if (!v) return v;
    idVypisov.push_back(db_.PoslednyRiadok());
  }
  if (dalsieCislo > 0) {
    v = db_.Zmen("UPDATE Profily SET CisloVypisu = ?1 WHERE Id = ?2;",
                 {std::to_string(dalsieCislo), std::to_string(profil_)},
                 "v databáze nastavení chýba profil tejto konverzie");
    if (!v) return v;
  }
  return OznacVTransakcii(presunute);
}

std::string EvidenciaDatabazy::Identita() const { return CestaUtf8(db_.Subor()); }

Vysledok<void> EvidenciaDatabazy::OznacVTransakcii(const std::vector<std::int64_t>& presunute) {
  for (const std::int64_t p : presunute) {
    Vysledok<void> v =
        db_.Vykonaj("UPDATE Konverzie SET Presunuty = 1 WHERE Id = ?1;", {std::to_string(p)});
    if (!v) return v;
  }
  return {};
}

Vysledok<void> EvidenciaDatabazy::OznacPresunute(const std::vector<std::int64_t>& presunute) {
  return db_.Transakcia([&] { return OznacVTransakcii(presunute); });
}

Vysledok<int> EvidenciaDatabazy::PoslednyVypis() {
  int cislo = 0;
  const Vysledok<void> v =
      db_.Dotaz(kPoslednyVypis, {std::to_string(profil_)},
                [&](const Databaza::Riadok& r) { cislo = static_cast<int>(r.Cislo(0)); });
  if (!v) return v.chyba();
  return cislo;
}

namespace {

// A page of the record, newest export first: the exports below Id ?1 and
// above ?6, at most ?2 of them, with their profiles' names; of profile ?3
// and with a
// statement whose days meet ?4 to ?5 when `vyber` asks for them. Each
// reading walks the Ids downwards (or a profile's, on its index), so no
// page reads what the pages before it read.
std::string DotazStranyHistorie(const VyberHistorie& vyber) {
  std::string dotaz = "SELECT " MIRVANO_STLPCE_EXPORTU(
      "k.") ", p.Nazov FROM Konverzie k LEFT JOIN Profily p ON p.Id = k.IdProfilu "
            "WHERE k.Id < ?1 AND k.Id > ?6";
  dotaz += vyber.IdProfilu != 0 ? " AND k.IdProfilu = ?3" : " AND ?3 = ?3";
  if (vyber.Od != 0 || vyber.Do != 0)
    dotaz +=
        " AND EXISTS (SELECT 1 FROM VypisyKonverzii v WHERE v.IdKonverzie = k.Id AND "
        "v.DatumDo >= ?4 AND v.DatumOd <= ?5)";
  else
    dotaz += " AND ?4 = ?4 AND ?5 = ?5";
  return dotaz + " ORDER BY k.Id DESC LIMIT ?2;";
}

}  // namespace

std::vector<std::string> DotazyEvidencie() {
  std::vector<std::string> dotazy = {kExportyPodlaOdtlacku, kVypisyExportu, kPolozkyVDnoch,
                                     kPoslednyVypis};
  for (const VyberHistorie& vyber :
       {VyberHistorie{}, VyberHistorie{1, 0, 0, 0}, VyberHistorie{0, 20250301, 20250331, 0},
        VyberHistorie{1, 20250301, 20250331, 7}})
    dotazy.push_back(DotazStranyHistorie(vyber));
  return dotazy;
}

Vysledok<void> CitajHistoriu(Databaza& db, const VyberHistorie& vyber,
                             const std::function<bool(ExportVEvidencii&&)>& export_, int strana) {
  const std::string dotaz = DotazStranyHistorie(vyber);
  const std::int32_t od = vyber.Od != 0 ? vyber.Od : 0;
  const std::int32_t po = vyber.Do != 0 ? vyber.Do : std::numeric_limits<std::int32_t>::max();
  std::int64_t pod = std::numeric_limits<std::int64_t>::max();
  std::vector<ExportVEvidencii> exporty;
  while (true) {
    exporty.clear();
    Vysledok<void> v = db.Dotaz(
        dotaz,
        {std::to_string(pod), std::to_string(std::max(strana, 1)), std::to_string(vyber.IdProfilu),
         std::to_string(od), std::to_string(po), std::to_string(vyber.NovsieAko)},
        [&](const Databaza::Riadok& r) {
          exporty.push_back(ExportZRiadku(r));
          exporty.back().Profil = r.Text(kStlpcovExportu);
        });
    if (!v) return v;
    for (ExportVEvidencii& e : exporty) {
      v = db.Dotaz(kVypisyExportu, {std::to_string(e.Id)},
                   [&](const Databaza::Riadok& r) { e.Vypisy.push_back(VypisZRiadku(r, 0)); });
      if (!v) return v;
    }
    for (ExportVEvidencii& e : exporty) {
      pod = e.Id;
      if (!export_(std::move(e))) return {};
    }
    if (exporty.size() < static_cast<std::size_t>(std::max(strana, 1))) return {};
  }
}

Vysledok<std::vector<ExportVEvidencii>> HistoriaKonverzii(Databaza& db) {
  std::vector<ExportVEvidencii> exporty;
  const Vysledok<void> v = CitajHistoriu(db, {}, [&](ExportVEvidencii&& e) {
    exporty.push_back(std::move(e));
    return true;
  });
  if (!v) return v.chyba();
  return exporty;
}

Vysledok<void> PrenesEvidenciu(Databaza& db, const std::filesystem::path& stara,
                               std::int64_t profil) {
  Vysledok<void> v = db.Priloz(stara, "stara");
  if (!v) return v;
  std::int64_t tabulky = 0;
  v = db.Dotaz(
      "SELECT count(*) FROM stara.sqlite_master WHERE type = 'table' AND name IN "
      "('Konverzie', 'VypisyKonverzii');",
      {}, [&](const Databaza::Riadok& r) { tabulky = r.Cislo(0); });
  // A record kept before profiles has no column for them: every export was
  // the one profile's.
  bool sProfilom = false;
  if (v && tabulky == 2) {
    const Vysledok<void> stlpec =
        db.Dotaz("SELECT IdProfilu FROM stara.Konverzie LIMIT 0;", {}, {});
    sProfilom = stlpec.ok();
    if (!stlpec && stlpec.kod() != KodChyby::Odmietnute)
      v = Chyba{"záznam o konverziách sa nepodarilo prečítať (" + stlpec.dovod() + ")",
                stlpec.kod()};
  }
  if (v && tabulky == 2) {
    const std::string idProfilu = sProfilom ? "IdProfilu" : std::to_string(profil);
    // A record kept before keys numbered its conversions; which mapping a
    // "3" converted by it did not note, so such an export is one of the
    // family of mappings (RodinaKonverzie), as every look-up took it.
    const std::string format =
        KlucZoStarehoCislaSql("Format", "'" + std::string(kKlucMapovania) + "'");
    v = db.Transakcia([&] {
      Vysledok<void> krok;
      for (const std::string& prikaz :
           {"INSERT INTO Konverzie (" MIRVANO_STLPCE_EXPORTU("") ") SELECT Id, Nazov, Odtlacok, " +
                format + ", CisloUctu, Kedy, Presunuty, PriecinokVystup, " + idProfilu +
                " FROM stara.Konverzie;",
            std::string("INSERT INTO VypisyKonverzii (Id, IdKonverzie, DatumOd, DatumDo, "
                        "Polozky, " MIRVANO_STLPCE_VYPISU(
                            "") ") SELECT Id, IdKonverzie, "
                                "DatumOd, DatumDo, Polozky, " MIRVANO_STLPCE_VYPISU(
                                    "") " FROM stara.VypisyKonverzii;")})
        if (krok) krok = db.Vykonaj(prikaz);
      return krok;
    });
  }
  // The attached file is let go whatever happened.
  db.Zavri();
  return v;
}

}  // namespace mirvano
