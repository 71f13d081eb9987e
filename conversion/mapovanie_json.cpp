// Reading a mapping file: every key checked, the first fault named by its path.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>

#include "conversion/mapovanie.h"

namespace mirvano {

namespace {

using Json = nlohmann::json;

// Only formats the quoted key; callers pass the full dotted path, so a nested fault reads like
// „columns.vs“ rather than a bare „vs“.
std::string Kluc(std::string_view cesta) { return "kľúč „" + std::string(cesta) + "“"; }

Chyba Chybajuci(std::string_view cesta) { return Chyba{"chýba " + Kluc(cesta)}; }

Chyba Zly(std::string_view cesta, std::string_view aky) {
  return Chyba{Kluc(cesta) + " musí byť " + std::string(aky)};
}

// The keys of a mapping file, and of its "columns".
constexpr std::string_view kKluceMapovania[] = {
    "name",        "extension", "encoding",         "separator", "quote",
    "skip_lines",  "header",    "find_header",      "decimal",   "thousands",
    "date_format", "columns",   "own_account_line", "balances",  "rows_end",
    "skip_rows",   "fees",      "output",           "bank_code", "comment",
    "sample"};
// LenZname rejects whatever is not listed here before any reader sees it, so a new column key must
// be added both here and in the function that reads it. KluceMapovania publishes the same entries
// with the prefix "columns.".
constexpr std::string_view kKluceStlpcov[] = {
    "date",     "settlement_date", "amount",       "debit", "credit", "direction",
    "currency", "counter_account", "counter_bank", "vs",    "ks",     "ss",
    "id",       "own_account",     "text",         "fee",   "balance"};

// Keys that the object at `cesta` may hold; any other is a typo worth saying.
Vysledok<void> LenZname(const Json& j, std::string_view cesta,
                        std::span<const std::string_view> zname) {
  // The path is joined only for nested objects: "vz" inside "columns" is reported as "columns.vz",
  // while at the top level, where `cesta` is empty, it stays "vz".
  for (const auto& [kluc, hodnota] : j.items())
    if (std::find(zname.begin(), zname.end(), kluc) == zname.end())
      return Chyba{"neznámy " + Kluc(cesta.empty() ? kluc : std::string(cesta) + "." + kluc)};
  return {};
}
// Lets callers write the allowed keys as a braced list. The list lives until the end of the
// calling expression, which is long enough for the span made from it. The explicit span also
// selects the overload above instead of calling this one again.
Vysledok<void> LenZname(const Json& j, std::string_view cesta,
                        std::initializer_list<std::string_view> zname) {
  return LenZname(j, cesta, std::span<const std::string_view>(zname.begin(), zname.size()));
}

// An empty parent stands for the top level, so no leading dot appears: ("", "name") gives "name"
// and ("columns", "vs") gives "columns.vs".
std::string Cesta(std::string_view rodic, std::string_view kluc) {
  return rodic.empty() ? std::string(kluc) : std::string(rodic) + "." + std::string(kluc);
}

// A text of the object, or `predvolene` when it is absent and may be.
Vysledok<std::string> Text(const Json& j, std::string_view rodic, const char* kluc,
                           std::optional<std::string> predvolene = std::nullopt) {
  const std::string cesta = Cesta(rodic, kluc);
  // The presence test has to come before any indexing, because operator[] on a const JSON object
  // requires the key to exist. A key holding null counts as present, so it fails as "not a text"
  // and does not fall back to the default.
  if (!j.contains(kluc)) {
    if (predvolene) return *predvolene;
    return Chybajuci(cesta);
  }
  if (!j[kluc].is_string()) return Zly(cesta, "text");
  return j[kluc].get<std::string>();
}

// One character, or none when `mozePrazdny`.
Vysledok<char> Znak(const Json& j, const char* kluc, std::optional<std::string> predvolene,
                    bool mozePrazdny = false) {
  // A default passes through the same checks as a value from the file, so an empty default would
  // work only together with `mozePrazdny`. The parent path is empty, which limits this helper to
  // top-level keys.
  Vysledok<std::string> t = Text(j, "", kluc, std::move(predvolene));
  if (!t) return t.chyba();
  // The size counts UTF-8 bytes, not letters: ";" or a tab is one byte and passes, while "§" takes
  // two and is refused. Line breaks are refused although they are single ASCII bytes.
  if (t->size() == 1 && static_cast<unsigned char>((*t)[0]) < 0x80 && (*t)[0] != '\n' &&
      (*t)[0] != '\r')
    return (*t)[0];
  // '\0' is the marker for "no character"; ZapisMapovanie turns it back into an empty text.
  if (mozePrazdny && t->empty()) return '\0';
  return Zly(kluc, mozePrazdny ? "jeden znak ASCII alebo prázdny text" : "jeden znak ASCII");
}

// The pattern at `cesta`: a non-empty text that compiles.
Vysledok<std::shared_ptr<const PrelozenyVzor>> Vzor(const Json& j, const std::string& cesta) {
  // Refusing an empty pattern matters beyond this check: the writing functions treat an empty
  // VzorText as "there is no pattern".
  if (!j.is_string() || j.get<std::string>().empty())
    return Zly(cesta, "neprázdny regulárny výraz");
  Vysledok<std::shared_ptr<const PrelozenyVzor>> vzor = PrelozVzor(j.get<std::string>());
  if (!vzor)
    return Chyba{Kluc(cesta) + " nie je platný regulárny výraz: " + j.get<std::string>() + " – " +
                 vzor.dovod()};
  return vzor;
}

// COLUMN: a header name, a 1-based index, or {"column": …, "pattern": …}.
Vysledok<StlpecMapovania> Stlpec(const Json& j, const std::string& cesta, bool hlavicka) {
  // On success either Index is from 1 to 1000 or Nazov is a non-empty name, and ZapisStlpca tells
  // the two apart by Index. VzorText and Vzor are set together, and only for the object form.
  StlpecMapovania s;
  if (j.is_object()) {
    if (Vysledok<void> v = LenZname(j, cesta, {"column", "pattern"}); !v) return v.chyba();
    if (!j.contains("column")) return Chybajuci(cesta + ".column");
    // Keeps the recursion to one level. Without it {"column": {"column": 3, "pattern": "a"},
    // "pattern": "b"} would be accepted and the outer pattern would overwrite the inner one.
    if (j["column"].is_object()) return Zly(cesta + ".column", "názov alebo číslo stĺpca");
    // The inner call handles only a name or a number, and its faults carry the longer path, for
    // example "columns.vs.column".
    Vysledok<StlpecMapovania> vnutorny = Stlpec(j["column"], cesta + ".column", hlavicka);
    if (!vnutorny) return vnutorny;
    s = std::move(*vnutorny);
    if (j.contains("pattern")) {
      Vysledok<std::shared_ptr<const PrelozenyVzor>> vzor = Vzor(j["pattern"], cesta + ".pattern");
      if (!vzor) return vzor.chyba();
      s.VzorText = j["pattern"].get<std::string>();
      s.Vzor = std::move(*vzor);
    }
    return s;
  }
  if (j.is_number_integer() || j.is_number_unsigned()) {
    const auto index = j.get<long long>();
    // An unsigned value too large for long long turns negative in the conversion and so fails the
    // lower bound. A number written as 3.0 is a float, never gets here and ends at the last error
    // of the function.
    if (index < 1 || index > 1000) return Zly(cesta, "číslo stĺpca od 1");
    s.Index = static_cast<std::size_t>(index);
    return s;
  }
  if (j.is_string() && !j.get<std::string>().empty()) {
    // A name can be matched only against a header row, so with "header": false columns have to be
    // given by number.
    if (!hlavicka)
      return Chyba{Kluc(cesta) +
                   " menuje stĺpec názvom, ale export nemá hlavičku (\"header\": false)"};
    s.Nazov = j.get<std::string>();
    return s;
  }
  return Zly(cesta, "názov stĺpca, číslo stĺpca od 1 alebo {\"column\": …, \"pattern\": …}");
}

// An optional COLUMN of `stlpce`.
Vysledok<void> Volitelny(const Json& stlpce, const char* kluc, bool hlavicka,
                         std::optional<StlpecMapovania>& ciel) {
  // Absence is a success that leaves `ciel` untouched; callers that need the column must test for
  // the key themselves.
  if (!stlpce.contains(kluc)) return {};
  Vysledok<StlpecMapovania> s = Stlpec(stlpce[kluc], Cesta("columns", kluc), hlavicka);
  if (!s) return s.chyba();
  ciel = std::move(*s);
  return {};
}

// A fault in one element is reported under the path of the whole list. Elements are kept exactly
// as written, in order, with duplicates and surrounding spaces.
Vysledok<std::vector<std::string>> Slova(const Json& j, const std::string& cesta) {
  if (!j.is_array() || j.empty()) return Zly(cesta, "neprázdny zoznam textov");
  std::vector<std::string> slova;
  for (const Json& s : j) {
    if (!s.is_string() || s.get<std::string>().empty())
      return Zly(cesta, "neprázdny zoznam textov");
    slova.push_back(s.get<std::string>());
  }
  return slova;
}

Vysledok<void> Suma(const Json& c, bool hlavicka, Mapovanie& m) {
  const bool suma = c.contains("amount"), debet = c.contains("debit"),
             kredit = c.contains("credit");
  // The tests up to the missing-half check leave two possible shapes: "amount" alone, or "debit"
  // and "credit" together. Their order decides the message: "amount" with "debit" is a conflict,
  // not a missing "credit".
  if (suma && (debet || kredit))
    return Chyba{"kľúče „columns.amount“ a „columns.debit“/„columns.credit“ sa vylučujú"};
  if (!suma && !debet && !kredit)
    return Chyba{"chýba kľúč „columns.amount“ (alebo „columns.debit“ a „columns.credit“)"};
  // Here at least one half is known to exist, so the absent one can be named: with only "debit"
  // present the fault is "columns.credit".
  if (!suma && !(debet && kredit)) return Chybajuci(debet ? "columns.credit" : "columns.debit");
  if (c.contains("direction") && !suma)
    return Chyba{"kľúč „columns.direction“ patrí k „columns.amount“"};
  // Which keys may be present is already settled, so all three go through the optional reader and
  // the absent ones are skipped. std::pair turns each literal into const char*, which gives the
  // entries one common type for the loop.
  for (const auto& [kluc, ciel] :
       {std::pair{"amount", &m.Suma}, std::pair{"debit", &m.Debet}, std::pair{"credit", &m.Kredit}})
    if (Vysledok<void> v = Volitelny(c, kluc, hlavicka, *ciel); !v) return v;
  if (!c.contains("direction")) return {};
  const Json& d = c["direction"];
  if (!d.is_object()) return Zly("columns.direction", "objekt s kľúčmi column, debit a credit");
  if (Vysledok<void> v = LenZname(d, "columns.direction", {"column", "debit", "credit"}); !v)
    return v;
  for (const char* k : {"column", "debit", "credit"})
    if (!d.contains(k)) return Chybajuci(Cesta("columns.direction", k));
  // "column" is a full COLUMN here, so it may itself be an object with a "pattern".
  Vysledok<StlpecMapovania> s = Stlpec(d["column"], "columns.direction.column", hlavicka);
  if (!s) return s.chyba();
  Vysledok<std::vector<std::string>> de = Slova(d["debit"], "columns.direction.debit");
  if (!de) return de.chyba();
  Vysledok<std::vector<std::string>> kr = Slova(d["credit"], "columns.direction.credit");
  if (!kr) return kr.chyba();
  // Assigned only once the column and both word lists have been read, so Smer never holds a partly
  // read direction.
  m.Smer = SmerMapovania{std::move(*s), std::move(*de), std::move(*kr)};
  return {};
}

Vysledok<void> Mena(const Json& c, bool hlavicka, Mapovanie& m) {
  if (!c.contains("currency")) return Chybajuci("columns.currency");
  const Json& j = c["currency"];
  // The key "fixed" is what separates a constant currency from a COLUMN object. {"fixed": "EUR",
  // "column": 3} therefore counts as a constant and fails on the unknown key
  // "columns.currency.column".
  if (j.is_object() && j.contains("fixed")) {
    if (Vysledok<void> v = LenZname(j, "columns.currency", {"fixed"}); !v) return v;
    if (!j["fixed"].is_string() || !JeKodMeny(j["fixed"].get<std::string>()))
      return Zly("columns.currency.fixed", "kód meny z troch veľkých písmen, napríklad EUR");
    // m.Mena is left alone in this branch; ZapisStlpcov writes the fixed code exactly when m.Mena
    // is empty.
    m.PevnaMena = j["fixed"].get<std::string>();
    return {};
  }
  return Volitelny(c, "currency", hlavicka, m.Mena);
}

// "columns.<kluc>": a COLUMN or a list of them, appended to `ciel`.
// `dlzka` answers why a list of that length cannot be; none when it can.
Vysledok<void> StlpecAleboZoznam(const Json& c, const char* kluc, bool hlavicka,
                                 std::vector<StlpecMapovania>& ciel,
                                 const std::function<std::optional<Chyba>(std::size_t)>& dlzka) {
  if (!c.contains(kluc)) return {};
  const Json& j = c[kluc];
  const std::string cesta = Cesta("columns", kluc);
  // A single column is taken without asking `dlzka`, which judges lists only.
  if (!j.is_array()) {
    Vysledok<StlpecMapovania> s = Stlpec(j, cesta, hlavicka);
    if (!s) return s.chyba();
    ciel.push_back(std::move(*s));
    return {};
  }
  // Checked before any element is parsed, so a list of a wrong length is reported as such even
  // when its columns are faulty too.
  if (std::optional<Chyba> zla = dlzka(j.size())) return *zla;
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Positions in messages count from 1: the second element of "text" is "columns.text[2]".
    // Columns read before a fault stay in `ciel`, but NacitajMapovanie then returns the error and
    // drops the whole mapping.
    Vysledok<StlpecMapovania> s = Stlpec(j[i], cesta + "[" + std::to_string(i + 1) + "]", hlavicka);
    if (!s) return s.chyba();
    ciel.push_back(std::move(*s));
  }
  return {};
}

// Shares its name with the reader of one text value; the argument types choose between them. The
// key is optional, and without it m.Text gets no columns.
Vysledok<void> Text(const Json& c, bool hlavicka, Mapovanie& m) {
  return StlpecAleboZoznam(c, "text", hlavicka, m.Text, [](std::size_t n) -> std::optional<Chyba> {
    if (n == 0) return Zly("columns.text", "stĺpec alebo neprázdny zoznam stĺpcov");
    if (n > kNajviacTextov)
      return Chyba{Kluc("columns.text") + " môže mať najviac " + std::to_string(kNajviacTextov) +
                   " stĺpcov"};
    return std::nullopt;
  });
}

// "columns.fee": a COLUMN or a list of up to kNajviacPoplatkov of them.
Vysledok<void> Poplatky(const Json& c, bool hlavicka, Mapovanie& m) {
  return StlpecAleboZoznam(
      c, "fee", hlavicka, m.Poplatky, [](std::size_t n) -> std::optional<Chyba> {
        if (n > 0 && n <= kNajviacPoplatkov) return std::nullopt;
        return Zly("columns.fee",
                   "stĺpec alebo zoznam najviac " + std::to_string(kNajviacPoplatkov) + " stĺpcov");
      });
}

// "fees": {"booking": "item" | "amount", "text": …}, beside "columns.fee" only.
Vysledok<void> Uctovanie(const Json& j, Mapovanie& m) {
  if (!j.contains("fees")) return {};
  // Depends on Stlpce having filled m.Poplatky. If this step ran earlier, every mapping with
  // "fees" would be refused here.
  if (m.Poplatky.empty()) return Chyba{"kľúč „fees“ patrí k stĺpcom poplatkov „columns.fee“"};
  const Json& f = j["fees"];
  if (!f.is_object()) return Zly("fees", "objekt s kľúčmi booking a text");
  if (Vysledok<void> v = LenZname(f, "fees", {"booking", "text"}); !v) return v;
  Vysledok<std::string> uctovanie = Text(f, "fees", "booking", "item");
  if (!uctovanie) return uctovanie.chyba();
  if (*uctovanie != "item" && *uctovanie != "amount")
    return Zly("fees.booking", "„item“ (vlastná položka) alebo „amount“ (odpočíta sa zo sumy)");
  m.PoplatokDoSumy = *uctovanie == "amount";
  // The default is the text the mapping already holds, so leaving the key out keeps it. The blank
  // test below applies to that default as well.
  Vysledok<std::string> text = Text(f, "fees", "text", m.TextPoplatku);
  if (!text) return text.chyba();
  // Trimming serves only the test; the text is stored with its spaces as written.
  if (Trim(*text).empty()) return Zly("fees.text", "neprázdny text");
  m.TextPoplatku = *text;
  return {};
}

// Citanie must have run first, because m.Hlavicka decides whether columns may be given by name.
// Only "date", "currency" and one form of the amount are required; the remaining columns go
// through readers that accept their absence.
Vysledok<void> Stlpce(const Json& j, Mapovanie& m) {
  if (!j.contains("columns")) return Chybajuci("columns");
  const Json& c = j["columns"];
  if (!c.is_object()) return Zly("columns", "objekt");
  if (Vysledok<void> v = LenZname(c, "columns", kKluceStlpcov); !v) return v;
  if (!c.contains("date")) return Chybajuci("columns.date");
  Vysledok<StlpecMapovania> datum = Stlpec(c["date"], "columns.date", m.Hlavicka);
  if (!datum) return datum.chyba();
  m.Datum = std::move(*datum);
  if (Vysledok<void> v = Suma(c, m.Hlavicka, m); !v) return v;
  if (Vysledok<void> v = Mena(c, m.Hlavicka, m); !v) return v;
  for (const auto& [kluc, ciel] :
       {std::pair{"settlement_date", &m.DatumZuctovania},
        std::pair{"counter_account", &m.Protiucet}, std::pair{"counter_bank", &m.BankaProtiuctu},
        std::pair{"vs", &m.Vs}, std::pair{"ks", &m.Ks}, std::pair{"ss", &m.Ss},
        std::pair{"id", &m.IdTransakcie}, std::pair{"own_account", &m.VlastnyUcet},
        std::pair{"balance", &m.Zostatok}})
    if (Vysledok<void> v = Volitelny(c, kluc, m.Hlavicka, *ciel); !v) return v;
  if (Vysledok<void> v = Poplatky(c, m.Hlavicka, m); !v) return v;
  return Text(c, m.Hlavicka, m);
}

Vysledok<void> FormatyDatumu(const Json& j, Mapovanie& m) {
  if (!j.contains("date_format")) return Chybajuci("date_format");
  const Json& f = j["date_format"];
  std::vector<std::string> formaty;
  if (f.is_string()) {
    formaty.push_back(f.get<std::string>());
  } else if (f.is_array() && !f.empty()) {
    for (const Json& t : f) {
      if (!t.is_string()) return Zly("date_format", "text alebo zoznam textov");
      formaty.push_back(t.get<std::string>());
    }
  } else {
    return Zly("date_format", "text alebo zoznam textov");
  }
  // Only the presence of lowercase letters is tested, not their order or what else the format
  // holds. "dd.mm.yyyy" and "yymmdd" pass; "yyyy-mm" fails for want of a day, "d.m.y" because a
  // single "y" is not a year, and "DD.MM.YYYY" because of its case.
  for (const std::string& format : formaty)
    if (format.find('d') == format.npos || format.find('m') == format.npos ||
        format.find("yy") == format.npos)
      return Chyba{Kluc("date_format") + ": „" + format +
                   "“ nemá deň (d, dd), mesiac (m, mm) a rok (yy, yyyy)"};
  m.FormatyDatumu = std::move(formaty);
  return {};
}

Vysledok<void> Zaklad(const Json& j, Mapovanie& m) {
  Vysledok<std::string> nazov = Text(j, "", "name");
  if (!nazov) return nazov.chyba();
  // Blank means empty after trimming, but the name is stored untrimmed.
  if (Trim(*nazov).empty()) return Zly("name", "neprázdny text");
  m.Nazov = *nazov;
  Vysledok<std::string> pripona = Text(j, "", "extension");
  if (!pripona) return pripona.chyba();
  // The search for forbidden characters starts after the leading dot. ".csv" and ".tar.gz" pass;
  // "csv" has no dot, "." is too short and ".c v" contains a space.
  if (pripona->size() < 2 || (*pripona)[0] != '.' ||
      pripona->find_first_of("/\\*?:<>|\" ", 1) != std::string::npos)
    return Zly("extension", "prípona súboru s bodkou, napríklad .csv");
  m.Pripona = *pripona;
  Vysledok<std::string> kodovanie = Text(j, "", "encoding");
  if (!kodovanie) return kodovanie.chyba();
  // The comparison is exact, so "UTF-8" in capitals is refused.
  if (*kodovanie == "utf-8")
    m.Kodovanie = KodovanieMapovania::Utf8;
  else if (*kodovanie == "windows-1250")
    m.Kodovanie = KodovanieMapovania::Windows1250;
  else
    return Zly("encoding", "„utf-8“ alebo „windows-1250“");
  return {};
}

// Stores m.Hlavicka, m.HladatHlavicku and m.PreskocRiadky, which later steps consult when they
// judge columns and line numbers.
Vysledok<void> Citanie(const Json& j, Mapovanie& m) {
  // Without a default the separator is required, unlike the quote below, which falls back to " and
  // may be empty to mean that there is none.
  Vysledok<char> oddelovac = Znak(j, "separator", std::nullopt);
  if (!oddelovac) return oddelovac.chyba();
  Vysledok<char> uvodzovka = Znak(j, "quote", "\"", true);
  if (!uvodzovka) return uvodzovka.chyba();
  if (*uvodzovka == *oddelovac) return Chyba{"kľúče „separator“ a „quote“ musia byť rôzne znaky"};
  m.Oddelovac = *oddelovac;
  m.Uvodzovka = *uvodzovka;
  if (j.contains("skip_lines")) {
    // The type test must stay first: get<long long>() on a text or a list would throw, and
    // NacitajMapovanie catches exceptions only around parsing.
    if (!j["skip_lines"].is_number_integer() || j["skip_lines"].get<long long>() < 0 ||
        j["skip_lines"].get<long long>() > 1000)
      return Zly("skip_lines", "celé číslo od 0 do 1000");
    m.PreskocRiadky = j["skip_lines"].get<std::size_t>();
  }
  if (j.contains("header")) {
    if (!j["header"].is_boolean()) return Zly("header", "true alebo false");
    m.Hlavicka = j["header"].get<bool>();
  }
  if (j.contains("find_header")) {
    if (!j["find_header"].is_boolean()) return Zly("find_header", "true alebo false");
    m.HladatHlavicku = j["find_header"].get<bool>();
    // Compared only after "header" has been read, so the conflict is found whichever key comes
    // first in the file.
    if (m.HladatHlavicku && !m.Hlavicka)
      return Chyba{
          "kľúč „find_header“ hľadá hlavičku, ale export nemá hlavičku (\"header\": false)"};
  }
  Vysledok<char> desatinna = Znak(j, "decimal", ",");
  if (!desatinna) return desatinna.chyba();
  if (*desatinna != ',' && *desatinna != '.') return Zly("decimal", "„,“ alebo „.“");
  m.DesatinnaCiarka = *desatinna;
  // Read as a text rather than through Znak, because empty is the default and means no thousands
  // separator.
  Vysledok<std::string> tisicky = Text(j, "", "thousands", "");
  if (!tisicky) return tisicky.chyba();
  // The limit is one byte, so a no-break space, two bytes in UTF-8, is refused. With decimal ","
  // the separators "." and " " pass, but "," would be ambiguous and a digit would merge with the
  // number. The cast is needed because std::isdigit is undefined for negative char values.
  if (tisicky->size() > 1 ||
      (!tisicky->empty() &&
       ((*tisicky)[0] == *desatinna || std::isdigit(static_cast<unsigned char>((*tisicky)[0])))))
    return Zly("thousands", "jeden znak iný ako desatinný oddeľovač, alebo prázdny text");
  m.Tisicky = *tisicky;
  return FormatyDatumu(j, m);
}

// A value on a line of its own at `cesta`: {"line": N, "pattern": …}, N one
// of the lines that "skip_lines" passes over (any line when the header is
// found by its columns), or {"key": …} with an optional "pattern".
Vysledok<UdajExportu> Udaj(const Json& r, const std::string& cesta, const Mapovanie& m) {
  if (!r.is_object()) return Zly(cesta, "objekt {\"line\": …, \"pattern\": …} alebo {\"key\": …}");
  if (Vysledok<void> v = LenZname(r, cesta, {"line", "key", "pattern"}); !v) return v.chyba();
  // The two tests are equal when both keys are present or both are absent, so exactly one of them
  // gets past this line.
  if (r.contains("line") == r.contains("key"))
    return Chyba{Kluc(cesta) + " musí mať buď kľúč „line“ (s kľúčom „pattern“), alebo kľúč „key“"};
  UdajExportu u;
  if (r.contains("key")) {
    Vysledok<std::string> kluc = Text(r, cesta, "key");
    if (!kluc) return kluc.chyba();
    // A non-empty Kluc is also what tells ZapisUdaja to write "key" instead of "line".
    if (Trim(*kluc).empty()) return Zly(Cesta(cesta, "key"), "neprázdny text");
    u.Kluc = *kluc;
  } else {
    // With "line" the pattern is required; with "key" it stays optional and is read further down.
    if (!r.contains("pattern")) return Chybajuci(Cesta(cesta, "pattern"));
    if (!r["line"].is_number_integer() || r["line"].get<long long>() < 1 ||
        r["line"].get<long long>() > 100000)
      return Zly(Cesta(cesta, "line"), "číslo riadku od 1");
    u.Riadok = r["line"].get<std::size_t>();
    if (!m.HladatHlavicku && u.Riadok > m.PreskocRiadky)
      return Chyba{Kluc(Cesta(cesta, "line")) + " musí byť jeden z riadkov pred " +
                   (m.Hlavicka ? "hlavičkou" : "prvým riadkom s údajmi") +
                   ", ktoré preskakuje kľúč „skip_lines“ (" + std::to_string(m.PreskocRiadky) +
                   ")"};
  }
  if (r.contains("pattern")) {
    Vysledok<std::shared_ptr<const PrelozenyVzor>> vzor =
        Vzor(r["pattern"], Cesta(cesta, "pattern"));
    if (!vzor) return vzor.chyba();
    u.VzorText = r["pattern"].get<std::string>();
    u.Vzor = std::move(*vzor);
  }
  return u;
}

// "own_account_line": a value on a line of its own; never beside
// "columns.own_account".
Vysledok<void> RiadokUctu(const Json& j, Mapovanie& m) {
  if (!j.contains("own_account_line")) return {};
  // Relies on Stlpce having already read "columns.own_account".
  if (m.VlastnyUcet) return Chyba{"kľúče „columns.own_account“ a „own_account_line“ sa vylučujú"};
  Vysledok<UdajExportu> u = Udaj(j["own_account_line"], "own_account_line", m);
  if (!u) return u.chyba();
  m.RiadokVlastnehoUctu = std::move(*u);
  return {};
}

// "balances": {"opening": …, "closing": …}, each a value on a line of its
// own, one of them at least.
Vysledok<void> Zostatky(const Json& j, Mapovanie& m) {
  if (!j.contains("balances")) return {};
  const Json& z = j["balances"];
  // The object is not empty and LenZname admits just two keys, so at least one balance is set when
  // the function succeeds.
  if (!z.is_object() || z.empty())
    return Zly("balances", "objekt s kľúčom opening, closing alebo oboma");
  if (Vysledok<void> v = LenZname(z, "balances", {"opening", "closing"}); !v) return v;
  for (const auto& [kluc, ciel] :
       {std::pair{"opening", &m.PociatocnyZostatok}, std::pair{"closing", &m.KonecnyZostatok}}) {
    if (!z.contains(kluc)) continue;
    Vysledok<UdajExportu> u = Udaj(z[kluc], Cesta("balances", kluc), m);
    if (!u) return u.chyba();
    *ciel = std::move(*u);
  }
  return {};
}

// One rule of "skip_rows": {"column": COLUMN, "values": […]} or
// {"column": COLUMN, "pattern": "…"}, the column by name or number.
Vysledok<VynechanieMapovania> PravidloVynechania(const Json& j, const std::string& cesta,
                                                 bool hlavicka) {
  if (!j.is_object())
    return Zly(cesta,
               "objekt {\"column\": …, \"values\": […]} alebo {\"column\": …, "
               "\"pattern\": \"…\"}");
  if (Vysledok<void> v = LenZname(j, cesta, {"column", "values", "pattern"}); !v) return v.chyba();
  if (!j.contains("column")) return Chybajuci(cesta + ".column");
  // The column of a rule cannot carry its own pattern; the rule has a "pattern" of its own beside
  // it.
  if (j["column"].is_object()) return Zly(cesta + ".column", "názov alebo číslo stĺpca");
  // True when both keys are given or neither is; a rule works with exactly one of them.
  if (j.contains("values") == j.contains("pattern"))
    return Chyba{Kluc(cesta) + " musí mať buď kľúč „values“, alebo kľúč „pattern“"};
  Vysledok<StlpecMapovania> s = Stlpec(j["column"], cesta + ".column", hlavicka);
  if (!s) return s.chyba();
  VynechanieMapovania r;
  r.Stlpec = std::move(*s);
  if (j.contains("values")) {
    Vysledok<std::vector<std::string>> hodnoty = Slova(j["values"], cesta + ".values");
    if (!hodnoty) return hodnoty.chyba();
    r.Hodnoty = std::move(*hodnoty);
    return r;
  }
  auto vzor = Vzor(j["pattern"], cesta + ".pattern");
  if (!vzor) return vzor.chyba();
  // Stays empty for a rule with "values", which is how ZapisVynechania tells the two kinds apart.
  r.VzorText = j["pattern"].get<std::string>();
  r.Vzor = std::move(*vzor);
  return r;
}

// "skip_rows": a non-empty list of rules; "rows_end": a pattern.
Vysledok<void> Vynechanie(const Json& j, Mapovanie& m) {
  if (j.contains("skip_rows")) {
    const Json& pravidla = j["skip_rows"];
    if (!pravidla.is_array() || pravidla.empty())
      return Zly("skip_rows", "neprázdny zoznam pravidiel");
    for (std::size_t i = 0; i < pravidla.size(); ++i) {
      // Rules are kept in file order and numbered from 1 in messages, so a fault in the first one
      // begins with "skip_rows[1]".
      Vysledok<VynechanieMapovania> r =
          PravidloVynechania(pravidla[i], "skip_rows[" + std::to_string(i + 1) + "]", m.Hlavicka);
      if (!r) return r.chyba();
      m.Vynechat.push_back(std::move(*r));
    }
  }
  if (!j.contains("rows_end")) return {};
  auto vzor = Vzor(j["rows_end"], "rows_end");
  if (!vzor) return vzor.chyba();
  m.KoniecZaznamov = KoniecZaznamovMapovania{j["rows_end"].get<std::string>(), std::move(*vzor)};
  return {};
}

Vysledok<void> Vystup(const Json& j, Mapovanie& m) {
  Vysledok<std::string> vystup = Text(j, "", "output");
  if (!vystup) return vystup.chyba();
  if (*vystup == "abo")
    m.Vystup = VystupMapovania::Abo;
  else if (*vystup == "clr")
    m.Vystup = VystupMapovania::Clr;
  else
    return Zly("output", "„abo“ alebo „clr“");
  // "clr" requires a bank code. For "abo" it may be left out, but one that is given is still
  // checked below.
  if (m.Vystup == VystupMapovania::Clr && !j.contains("bank_code"))
    return Chyba{"chýba kľúč „bank_code“ (vlastný kód banky pre výstup „clr“)"};
  if (!j.contains("bank_code")) return {};
  Vysledok<std::string> kod = Text(j, "", "bank_code");
  if (!kod) return kod.chyba();
  if (!JeKodBanky(*kod)) return Zly("bank_code", "štvorciferný kód banky");
  m.KodBanky = *kod;
  return {};
}

// The bounds of the text, checked on its bytes before the parser sees it: the
// parser and the copies of a parsed value work level by level, so a text
// nested deep enough would exhaust the stack.
Vysledok<void> VMedziach(std::string_view text) {
  // The size is tested first, which also bounds the length of the scan below.
  if (text.size() > kNajvacsieMapovanie)
    return Chyba{"mapovanie má " + std::to_string(text.size()) + " bajtov, najviac môže mať " +
                 std::to_string(kNajvacsieMapovanie) + " (1 MB)"};
  // Counts the brackets open at the moment, not all brackets seen: [[],[]] reaches depth 2.
  // Whether they match in kind is left to the parser.
  std::size_t hlbka = 0;
  bool vTexte = false, zaLomkou = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The byte after a backslash is consumed unread, so in "a\"[" the escaped quote does not end
    // the text and the bracket behind it is not counted. Bytes of multi-byte UTF-8 characters are
    // all above 0x7F and cannot be mistaken for quotes or brackets.
    if (zaLomkou) {
      zaLomkou = false;
    } else if (vTexte) {
      zaLomkou = c == '\\';
      vTexte = c != '"';
    } else if (c == '"') {
      vTexte = true;
    } else if (c == '{' || c == '[') {
      // Exactly kNajhlbsieMapovanie open levels are allowed; the next opening bracket fails, with
      // its position counted from 1.
      if (++hlbka > kNajhlbsieMapovanie)
        return Chyba{"mapovanie je vnorené hlbšie ako " + std::to_string(kNajhlbsieMapovanie) +
                     " úrovní (pri bajte " + std::to_string(i + 1) + ")"};
    } else if ((c == '}' || c == ']') && hlbka > 0) {
      --hlbka;
    }
  }
  return {};
}

}  // namespace

// Built from the same arrays that LenZname checks against, so the list follows what the reader
// accepts. It covers the top level and "columns"; deeper keys such as those of "fees" are not in
// it.
std::vector<std::string> KluceMapovania() {
  std::vector<std::string> kluce(std::begin(kKluceMapovania), std::end(kKluceMapovania));
  for (const std::string_view k : kKluceStlpcov) kluce.push_back("columns." + std::string(k));
  return kluce;
}

Vysledok<Mapovanie> NacitajMapovanie(std::string_view text) {
  if (Vysledok<void> v = VMedziach(text); !v) return v.chyba();
  Json j;
  try {
    j = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Of the library's exception only the byte position is used, so the message stays in the
    // language of the others.
    return Chyba{"mapovanie nie je platný JSON (chyba pri bajte " + std::to_string(e.byte) + ")"};
  } catch (const Json::out_of_range&) {
    // A number beyond what a double or a 64-bit integer holds.
    return Chyba{"mapovanie nie je platný JSON (číslo mimo rozsahu)"};
  }
  if (!j.is_object()) return Chyba{"mapovanie musí byť objekt JSON { … }"};
  // Runs before the check for missing keys, so a misspelt "seperator" is reported as an unknown
  // key and not as a missing "separator".
  if (Vysledok<void> v = LenZname(j, "", kKluceMapovania); !v) return v.chyba();
  Mapovanie m;
  // The comment may be any JSON value and is kept as its serialized text, which ZapisMapovanie
  // parses again. nlohmann::json sorts object keys, so a comment that is an object comes back in
  // alphabetical order.
  if (j.contains("comment")) m.Komentar = j["comment"].dump();
  if (j.contains("sample")) {
    if (!j["sample"].is_string()) return Chyba{Kluc("sample") + " musí byť text (cesta k vzorke)"};
    m.Vzorka = j["sample"].get<std::string>();
  }
  // The order matters: Citanie sets the header and skipped lines used by Stlpce, RiadokUctu,
  // Zostatky and Vynechanie, and Stlpce sets the columns tested by Uctovanie and RiadokUctu. The
  // first fault ends the loop, so a partly filled mapping is never returned.
  for (auto krok :
       {&Zaklad, &Citanie, &Stlpce, &Uctovanie, &RiadokUctu, &Zostatky, &Vynechanie, &Vystup})
    if (Vysledok<void> v = krok(j, m); !v) return v.chyba();
  return m;
}

namespace {

using Zapis = nlohmann::ordered_json;

// The inverse of Stlpec: Index 0 means the column is known by name. Index 3 alone gives 3; with
// the pattern "a+" it gives {"column": 3, "pattern": "a+"}.
Zapis ZapisStlpca(const StlpecMapovania& s) {
  Zapis stlpec = s.Index != 0 ? Zapis(s.Index) : Zapis(s.Nazov);
  if (s.VzorText.empty()) return stlpec;
  Zapis j = Zapis::object();
  j["column"] = std::move(stlpec);
  j["pattern"] = s.VzorText;
  return j;
}

// The ordered JSON type keeps keys as inserted, so the order of these statements is the order of
// keys in the written text.
Zapis ZapisStlpcov(const Mapovanie& m) {
  Zapis c = Zapis::object();
  c["date"] = ZapisStlpca(m.Datum);
  if (m.DatumZuctovania) c["settlement_date"] = ZapisStlpca(*m.DatumZuctovania);
  if (m.Suma) c["amount"] = ZapisStlpca(*m.Suma);
  if (m.Debet) c["debit"] = ZapisStlpca(*m.Debet);
  if (m.Kredit) c["credit"] = ZapisStlpca(*m.Kredit);
  if (m.Smer) {
    Zapis d = Zapis::object();
    d["column"] = ZapisStlpca(m.Smer->Stlpec);
    d["debit"] = m.Smer->Debet;
    d["credit"] = m.Smer->Kredit;
    c["direction"] = std::move(d);
  }
  // Mena requires a currency in one of two forms, so an empty optional here means the fixed code.
  if (m.Mena) {
    c["currency"] = ZapisStlpca(*m.Mena);
  } else {
    Zapis pevna = Zapis::object();
    pevna["fixed"] = m.PevnaMena;
    c["currency"] = std::move(pevna);
  }
  for (const auto& [kluc, stlpec] :
       {std::pair{"counter_account", &m.Protiucet}, std::pair{"counter_bank", &m.BankaProtiuctu},
        std::pair{"vs", &m.Vs}, std::pair{"ks", &m.Ks}, std::pair{"ss", &m.Ss},
        std::pair{"id", &m.IdTransakcie}, std::pair{"own_account", &m.VlastnyUcet},
        std::pair{"balance", &m.Zostatok}})
    if (*stlpec) c[kluc] = ZapisStlpca(**stlpec);
  // One column as a value, more as a list.
  for (const auto& [kluc, stlpce] : {std::pair{"text", &m.Text}, std::pair{"fee", &m.Poplatky}}) {
    // An empty vector writes no key, because the reader refuses an empty "text" or "fee" list. A
    // list of one is written as a plain value, which reads back as the same mapping.
    if (stlpce->size() == 1) {
      c[kluc] = ZapisStlpca(stlpce->front());
    } else if (!stlpce->empty()) {
      Zapis zoznam = Zapis::array();
      for (const StlpecMapovania& s : *stlpce) zoznam.push_back(ZapisStlpca(s));
      c[kluc] = std::move(zoznam);
    }
  }
  return c;
}

Zapis ZapisUdaja(const UdajExportu& u) {
  Zapis j = Zapis::object();
  // Udaj never stores a blank key, so an empty Kluc means that the value was given by line number.
  if (u.Kluc.empty())
    j["line"] = u.Riadok;
  else
    j["key"] = u.Kluc;
  if (!u.VzorText.empty()) j["pattern"] = u.VzorText;
  return j;
}

Zapis ZapisVynechania(const std::vector<VynechanieMapovania>& pravidla) {
  Zapis zoznam = Zapis::array();
  for (const VynechanieMapovania& r : pravidla) {
    Zapis j = Zapis::object();
    j["column"] = ZapisStlpca(r.Stlpec);
    // Each rule holds either values or a non-empty pattern, and this writes back the one it has.
    if (r.VzorText.empty())
      j["values"] = r.Hodnoty;
    else
      j["pattern"] = r.VzorText;
    zoznam.push_back(std::move(j));
  }
  return zoznam;
}

}  // namespace

std::string ZapisMapovanie(const Mapovanie& m) {
  Zapis j = Zapis::object();
  j["name"] = m.Nazov;
  if (!m.Komentar.empty()) {
    // Parsing with exceptions turned off yields a discarded value on bad input. A Komentar that is
    // not valid JSON, such as plain words, is then written as a JSON text instead of failing.
    Zapis komentar = Zapis::parse(m.Komentar, nullptr, false);
    j["comment"] = komentar.is_discarded() ? Zapis(m.Komentar) : std::move(komentar);
  }
  j["extension"] = m.Pripona;
  j["encoding"] = m.Kodovanie == KodovanieMapovania::Windows1250 ? "windows-1250" : "utf-8";
  j["separator"] = std::string(1, m.Oddelovac);
  // An empty text is how the reader expects a missing quote character; writing the '\0' itself
  // would put a control character in the file.
  j["quote"] = m.Uvodzovka == '\0' ? std::string() : std::string(1, m.Uvodzovka);
  j["skip_lines"] = m.PreskocRiadky;
  j["header"] = m.Hlavicka;
  j["decimal"] = std::string(1, m.DesatinnaCiarka);
  j["thousands"] = m.Tisicky;
  // A single format is written as a text and several as a list; FormatyDatumu accepts both.
  j["date_format"] =
      m.FormatyDatumu.size() == 1 ? Zapis(m.FormatyDatumu.front()) : Zapis(m.FormatyDatumu);
  if (m.HladatHlavicku) j["find_header"] = true;
  if (m.RiadokVlastnehoUctu) j["own_account_line"] = ZapisUdaja(*m.RiadokVlastnehoUctu);
  if (m.PociatocnyZostatok || m.KonecnyZostatok) {
    Zapis zostatky = Zapis::object();
    if (m.PociatocnyZostatok) zostatky["opening"] = ZapisUdaja(*m.PociatocnyZostatok);
    if (m.KonecnyZostatok) zostatky["closing"] = ZapisUdaja(*m.KonecnyZostatok);
    j["balances"] = std::move(zostatky);
  }
  if (m.KoniecZaznamov) j["rows_end"] = m.KoniecZaznamov->VzorText;
  if (!m.Vynechat.empty()) j["skip_rows"] = ZapisVynechania(m.Vynechat);
  j["columns"] = ZapisStlpcov(m);
  // Uctovanie refuses "fees" without a fee column, so the object is written only when there is
  // one.
  if (!m.Poplatky.empty()) {
    Zapis poplatky = Zapis::object();
    poplatky["booking"] = m.PoplatokDoSumy ? "amount" : "item";
    poplatky["text"] = m.TextPoplatku;
    j["fees"] = std::move(poplatky);
  }
  j["output"] = m.Vystup == VystupMapovania::Clr ? "clr" : "abo";
  if (!m.KodBanky.empty()) j["bank_code"] = m.KodBanky;
  if (!m.Vzorka.empty()) j["sample"] = m.Vzorka;
  return j.dump(2, ' ', false, Zapis::error_handler_t::replace) + "\n";
}

}  // namespace mirvano
