#include "conversion/tatra_csv.h"

#include <algorithm>

#include "conversion/citanie.h"

namespace mirvano {

// The titles of the fifteen columns, in Windows-1250.
const std::string_view CitacTatraCsv::kHlavicka =
    "\"D\xE1tum spracovania\",\"D\xE1tum z\xFA\xE8tovania\",Suma,Mena,Typ,"
    "\"Pred\xE8\xEDslie\",\"\xC8\xEDslo \xFA\xE8tu\",\"K\xF3"
    "d banky\",IBAN,"
    "\"Variabiln\xFD symbol\",\"\x8Apecifick\xFD symbol\",\"Kon\x9Atantn\xFD symbol\","
    "\"Referencia platite\xBE"
    "a\",\"Inform\xE1"
    "cia pre pr\xEDjemcu\",Popis";

namespace {

// The same header after an editor has saved the export in UTF-8.
constexpr std::string_view kHlavickaUtf8 =
    "\"Dátum spracovania\",\"Dátum zúčtovania\",Suma,Mena,Typ,\"Predčíslie\",\"Číslo účtu\","
    "\"Kód banky\",IBAN,\"Variabilný symbol\",\"Špecifický symbol\",\"Konštantný symbol\","
    "\"Referencia platiteľa\",\"Informácia pre príjemcu\",Popis";

constexpr std::size_t kPrvyZaznam = 2;  // line of the first record

// Drops `pocet` bytes from the front of `t`.
std::string_view Odober(std::string_view t, std::size_t pocet) {
  return t.substr(std::min(pocet, t.size()));
}

// Reference and information for the payee: a quoted text closed by a double
// quote and a comma, or a text up to a comma. Drops the element from `t`.
// Answers Uplny when it is there, Pokracuje when its quoted text is still
// open, Ziadny when no comma ends it.
StavZaznamu PreskocTextovyPrvok(std::string_view& t) {
  if (!t.empty() && t.front() == '"') {
    t.remove_prefix(1);
    const std::size_t koniec = Pos("\",", t);
    if (koniec == 0) return StavZaznamu::Pokracuje;
    t = Odober(t, koniec + 1);
    return StavZaznamu::Uplny;
  }
  const std::size_t ciarka = Pos(",", t);
  if (ciarka == 0) return StavZaznamu::Ziadny;
  t = Odober(t, ciarka);
  return StavZaznamu::Uplny;
}

// Up to the next comma; drops that much and the comma from `t`. Without a
// comma, the rest.
std::string_view DoCiarky(std::string_view& t) {
  const std::size_t ciarka = t.find(',');
  const std::string_view prvok = t.substr(0, ciarka);
  t = ciarka == std::string_view::npos ? std::string_view{} : t.substr(ciarka + 1);
  return prvok;
}

// A record put together from its lines, and where its check stopped.
struct Zaznam : ZlozenyZaznam {
  ChybaZaznamuTatraCsv Chyba = ChybaZaznamuTatraCsv::Ziadna;
};

// The record that starts at line `od`.
Zaznam ZaznamDopredu(const Riadky& r, std::size_t od) {
  Zaznam z;
  ZlozZaznam(r, od, z,
             [&z](std::string_view text) { return KontrolaRiadkuTatraCsv(text, z.Chyba); });
  return z;
}

// The record that ends at line `po`, read upwards: the line before and one
// blank are put in front until the check gives a complete record. The header
// line is never taken in; a record that would need it stays incomplete.
Zaznam ZaznamDozadu(const Riadky& r, std::size_t po) {
  Zaznam z;
  z.Text = r.Riadok(po);
  z.PrvyRiadok = z.PoslednyRiadok = po;
  while ((z.Stav = KontrolaRiadkuTatraCsv(z.Text, z.Chyba)) != StavZaznamu::Uplny &&
         z.PrvyRiadok > kPrvyZaznam) {
    --z.PrvyRiadok;
    z.Text.insert(0, 1, ' ');
    z.Text.insert(0, r.Riadok(z.PrvyRiadok));
  }
  return z;
}

// Why the record that starts at `z.PrvyRiadok` makes the file invalid.
Kontrola Dovod(const Zaznam& z) {
  using enum ChybaZaznamuTatraCsv;
  const std::size_t prvy = z.PrvyRiadok;
  const std::string riadok = std::to_string(prvy);
  switch (z.Stav == StavZaznamu::Pokracuje ? NeuzavretyText : z.Chyba) {
    case PrazdnyRiadok:
      return Kontrola::Neplatny(0, "riadok " + riadok + " je prázdny");
    case NeuzavretyText:
      return Kontrola::Neplatny(
          0, "text v úvodzovkách otvorený na riadku " + riadok + " nie je nikdy uzavretý");
    case DatumSpracovania:
      return Kontrola::Neplatny(prvy, "neplatný dátum spracovania");
    case DatumZuctovania:
      return Kontrola::Neplatny(prvy, "neplatný dátum zúčtovania");
    case Suma:
      return Kontrola::Neplatny(prvy, "neplatná suma");
    case Mena:
      return Kontrola::Neplatny(prvy, "neplatný kód meny");
    case Typ:
      return Kontrola::Neplatny(prvy, "neplatný typ (musí byť Debet alebo Kredit)");
    case ChybajuStlpce:
      return Kontrola::Neplatny(prvy, "záznam nemá všetky stĺpce");
    case ChybaPopis:
      return Kontrola::Neplatny(prvy, "chýba popis");
    case Ziadna:
      break;
  }
  return Kontrola::Neplatny(prvy, "nie je záznamom výpisu");
}

}  // namespace

StavZaznamu KontrolaRiadkuTatraCsv(std::string_view riadok) {
  ChybaZaznamuTatraCsv ignoruj;
  return KontrolaRiadkuTatraCsv(riadok, ignoruj);
}

StavZaznamu KontrolaRiadkuTatraCsv(std::string_view t, ChybaZaznamuTatraCsv& chyba) {
  using enum ChybaZaznamuTatraCsv;
  chyba = Ziadna;
  auto nie = [&chyba](ChybaZaznamuTatraCsv c) {
    chyba = c;
    return StavZaznamu::Ziadny;
  };
  if (Trim(t).empty()) return nie(PrazdnyRiadok);

  // Dates: digits where dd, mm and yyyy stand, then the separators.
  if (!JeCeleCislo(CisliceDatumu(t, 1))) return nie(DatumSpracovania);
  if (!JeCeleCislo(CisliceDatumu(t, 12))) return nie(DatumZuctovania);
  if (Copy(t, 3, 1) != "." || Copy(t, 6, 1) != "." || Copy(t, 11, 1) != ",")
    return nie(DatumSpracovania);
  if (Copy(t, 14, 1) != "." || Copy(t, 17, 1) != "." || Copy(t, 22, 1) != ",")
    return nie(DatumZuctovania);
  if (Copy(t, 23, 1) != "\"") return nie(Suma);
  t = Odober(t, 23);

  // Amount: a whole number, a comma, two digits of hundredths, a closing quote.
  const std::size_t p = Pos(",", t);
  if (p < 2) return nie(Suma);
  std::string suma(Copy(t, 1, p - 1));
  suma += Copy(t, p + 1, 2);
  if (!JeCeleCislo(suma)) return nie(Suma);
  if (Copy(t, p + 3, 1) != "\"" || Copy(t, p + 4, 1) != ",") return nie(Suma);
  t = Odober(t, p + 4);

  if (Pos(",", t) != 4) return nie(Mena);
  t = Odober(t, 4);

  const std::size_t ciarka = Pos(",", t);
  if (ciarka == 0) return nie(Typ);
  const std::string_view typ = Copy(t, 1, ciarka - 1);
  if (typ != "Debet" && typ != "Kredit") return nie(Typ);
  t = Odober(t, ciarka);

  // Prefix, number, bank code, IBAN, variable, specific and constant symbol.
  for (int i = 0; i < 7; ++i) {
    const std::size_t q = Pos(",", t);
    if (q == 0) return nie(ChybajuStlpce);
    t = Odober(t, q);
  }

  // Reference, then information for the payee.
  for (int i = 0; i < 2; ++i) {
    const StavZaznamu prvok = PreskocTextovyPrvok(t);
    if (prvok == StavZaznamu::Ziadny) return nie(ChybajuStlpce);
    if (prvok == StavZaznamu::Pokracuje) {
      chyba = NeuzavretyText;
      return StavZaznamu::Pokracuje;
    }
  }

  // Description: the rest, quoted or not.
  if (t.empty()) return nie(ChybaPopis);
  if (t.front() != '"') return StavZaznamu::Uplny;
  if (t.size() >= 2 && t.back() == '"') return StavZaznamu::Uplny;
  chyba = NeuzavretyText;
  return StavZaznamu::Pokracuje;
}

namespace {

// The validity test over the header and every record. For a file that
// passes, `poslednyZaznam` (when given) gets the first line of its last record.
Kontrola Over(const Riadky& r, std::size_t* poslednyZaznam) {
  if (r.empty()) return Kontrola::Neplatny(0, "súbor je prázdny");
  const std::string_view hlavicka = r[0];
  if (hlavicka != CitacTatraCsv::kHlavicka) {
    if (ZacinaBom(hlavicka))
      return Kontrola::Neplatny(0, "súbor začína neviditeľnou značkou kódovania (BOM)");
    if (hlavicka == kHlavickaUtf8)
      return Kontrola::Neplatny(
          0, "súbor je uložený v kódovaní UTF-8, banka ho vydáva v kódovaní Windows-1250");
    return Kontrola::Neplatny(1,
                              "líši sa od hlavičky výpisu na pozícii " +
                                  std::to_string(PrvyRozdiel(hlavicka, CitacTatraCsv::kHlavicka)));
  }
  if (r.size() < kPrvyZaznam) return Kontrola::Neplatny(0, "súbor nemá žiadny záznam");
  for (std::size_t od = kPrvyZaznam; od <= r.size();) {
    const Zaznam z = ZaznamDopredu(r, od);
    if (z.Stav != StavZaznamu::Uplny) return Dovod(z);
    if (poslednyZaznam) *poslednyZaznam = od;
    od = z.PoslednyRiadok + 1;
  }
  return Kontrola::Platny();
}

// The key from the dates of the first data line and of the first line of the
// last record (its last line may be the rest of a quoted text, which holds no
// date).
Vysledok<KlucSuboru> KlucZRiadkov(const Riadky& r, std::size_t poslednyZaznam) {
  const std::string prvyDatum = Datum(r.Riadok(kPrvyZaznam), 1);
  const std::string poslednyDatum = Datum(r.Riadok(poslednyZaznam), 1);
  const auto prvy = CeleCislo(prvyDatum);
  const auto posledny = CeleCislo(poslednyDatum);
  if (!prvy || !posledny)
    return Chyba{"riadok " + std::to_string(prvy ? poslednyZaznam : kPrvyZaznam) +
                 " nemá dátum spracovania v tvare dd.mm.rrrr"};
  if (*prvy > *posledny) return KlucSuboru{prvyDatum, '>'};
  return KlucSuboru{poslednyDatum, '<'};
}

}  // namespace

Kontrola CitacTatraCsv::Skontroluj(const Riadky& r) const { return Over(r, nullptr); }

Prehliadka CitacTatraCsv::Prezri(const Riadky& r) const {
  std::size_t poslednyZaznam = kPrvyZaznam;
  Prehliadka p;
  p.Test = Over(r, &poslednyZaznam);
  if (p.Test.JePlatny) p.Kluc = KlucZRiadkov(r, poslednyZaznam);
  return p;
}

PolozkaVypisu CitacTatraCsv::Polozka(std::string_view zaznam) {
  PolozkaVypisu p;
  p.DatumSpracovania = Datum(zaznam, 1);
  p.DatumZuctovania = Datum(zaznam, 12);

  std::string_view t = Odober(zaznam, 23);
  p.Suma = DoCiarky(t);
  p.Suma += Copy(t, 1, 2);
  t = Odober(t, 4);  // hundredths, closing quote, comma
  p.Mena = Copy(t, 1, 3);
  t = Odober(t, 4);
  p.Debet = DoCiarky(t) == "Debet";
  p.PrefixProtiuctu = Trim(DoCiarky(t));
  p.CisloProtiuctu = Trim(DoCiarky(t));
  p.KodBankyProtiuctu = Trim(DoCiarky(t));
  DoCiarky(t);  // IBAN
  p.VariabilnySymbol = Trim(DoCiarky(t));
  p.SpecifickySymbol = Trim(DoCiarky(t));
  p.KonstantnySymbol = Trim(DoCiarky(t));

  auto textovyPrvok = [&t]() -> std::string_view {
    if (t.empty() || t.front() != '"') return DoCiarky(t);
    const std::size_t koniec = t.find("\",", 1);
    const std::string_view text =
        t.substr(1, koniec == std::string_view::npos ? t.npos : koniec - 1);
    t = koniec == std::string_view::npos ? std::string_view{} : t.substr(koniec + 2);
    return text;
  };
  textovyPrvok();  // reference of the payer
  const std::string_view informacia = Trim(textovyPrvok());
  std::string_view popis = t;
  if (popis.size() >= 2 && popis.front() == '"') popis = popis.substr(1, popis.size() - 2);
  p.TextPolozky = Copy(informacia.empty() ? Trim(popis) : informacia, 1, 20);
  return p;
}

Vysledok<void> CitacTatraCsv::Polozky(const Riadky& r, char znacka,
                                      const PrijemcaPoloziek& prijemca) const {
  auto odovzdaj = [&prijemca](const std::string& zaznam) {
    const PolozkaVypisu p = Polozka(zaznam);
    prijemca(p.DatumSpracovania, p);
  };
  if (znacka == '>') {
    for (std::size_t po = r.size(); po >= kPrvyZaznam;) {
      const Zaznam z = ZaznamDozadu(r, po);
      if (z.Stav != StavZaznamu::Uplny)
        return Chyba{"pri čítaní od konca sa k riadku " + std::to_string(po) +
                     " nenašiel začiatok záznamu"};
      odovzdaj(z.Text);
      po = z.PrvyRiadok - 1;
    }
  } else {
    for (std::size_t od = kPrvyZaznam; od <= r.size();) {
      const Zaznam z = ZaznamDopredu(r, od);
      if (z.Stav != StavZaznamu::Uplny) return Chyba{Dovod(z).Popis()};
      odovzdaj(z.Text);
      od = z.PoslednyRiadok + 1;
    }
  }
  return {};
}

}  // namespace mirvano
