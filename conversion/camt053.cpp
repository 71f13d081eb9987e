#include "conversion/camt053.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"
#include "conversion/vypis_banky.h"
#include "conversion/windows1250.h"

namespace mirvano {

namespace {

constexpr std::string_view kMenny = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.";
// The versions read: .02 to .08.
constexpr std::array<std::string_view, 7> kVerzie = {"02", "03", "04", "05", "06", "07", "08"};
// No statement nests deeper (Document/…/TxDtls/RltdPties/CdtrAcct/Id/Othr/
// SchmeNm/Cd is 14), nor has a longer text than its 500 characters of
// additional information; what passes these bounds is no statement.
constexpr std::size_t kNajvacsiaHlbka = 40;
constexpr std::size_t kNajdlhsiText = 1 << 16;

// What a statement file failed on: the line and why.
struct ChybaCamt {
  std::size_t Riadok = 0;
  std::string Dovod;
};

// The 1-based line of byte `posun` of `text`, lines ending as Riadky ends
// them (CR LF, LF or CR).
std::size_t RiadokPosunu(std::string_view text, std::size_t posun) {
  std::size_t riadok = 1;
  posun = std::min(posun, text.size());
  for (std::size_t i = 0; i < posun; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++riadok;
  return riadok;
}

std::string NazovStavu(pugi::xml_parse_status stav) {
  switch (stav) {
    case pugi::status_end_element_mismatch:
      return "koncová značka nezodpovedá začiatočnej alebo chýba";
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
    case pugi::status_unrecognized_tag:
      return "chybná značka";
    case pugi::status_bad_attribute:
      return "chybný atribút";
    case pugi::status_bad_pcdata:
    case pugi::status_bad_cdata:
      return "chybný text";
    case pugi::status_bad_comment:
      return "chybný komentár";
    case pugi::status_bad_pi:
      return "chybná deklarácia";
    case pugi::status_bad_doctype:
      return "chybná deklarácia DOCTYPE";
    case pugi::status_no_document_element:
      return "súbor nemá koreňový prvok";
    default:
      return "súbor sa nedá prečítať";
  }
}

// The element's name without its namespace prefix.
std::string_view MiestneMeno(const pugi::xml_node& n) {
  const std::string_view meno = n.name();
  const std::size_t dvojbodka = meno.find(':');
  return dvojbodka == meno.npos ? meno : meno.substr(dvojbodka + 1);
}

// The reading of one file: its document, its elements found by their names
// in the statement's namespace, and where each stands.
class Camt {
 public:
  Camt(std::string_view text, std::string predpona) : text_(text), predpona_(std::move(predpona)) {}

  // The child `meno` of `n` (in the statement's namespace); empty when none.
  pugi::xml_node Dieta(const pugi::xml_node& n, std::string_view meno) const {
    for (pugi::xml_node d = n.first_child(); d; d = d.next_sibling())
      if (d.type() == pugi::node_element && JeMeno(d, meno)) return d;
    return {};
  }
  // Every child `meno` of `n`.
  std::vector<pugi::xml_node> Deti(const pugi::xml_node& n, std::string_view meno) const {
    std::vector<pugi::xml_node> deti;
    for (pugi::xml_node d = n.first_child(); d; d = d.next_sibling())
      if (d.type() == pugi::node_element && JeMeno(d, meno)) deti.push_back(d);
    return deti;
  }
  // The element at the path of names below `n` ("Acct/Id/IBAN"); empty when
  // one is missing.
  pugi::xml_node Cesta(pugi::xml_node n, std::string_view cesta) const {
    while (n && !cesta.empty()) {
      const std::size_t lomka = cesta.find('/');
      n = Dieta(n, cesta.substr(0, lomka));
      cesta = lomka == cesta.npos ? std::string_view() : cesta.substr(lomka + 1);
    }
    return n;
  }
  // The text of the element at `cesta` below `n`, blanks at both ends
  // removed; empty when it is missing.
  std::string Text(const pugi::xml_node& n, std::string_view cesta) const {
    const pugi::xml_node e = Cesta(n, cesta);
    return e ? std::string(Trim(e.child_value())) : std::string();
  }

  ChybaCamt ChybaPri(const pugi::xml_node& n, const std::string& kde, std::string dovod) const {
    return {RiadokPosunu(text_, static_cast<std::size_t>(
                                    std::max<std::ptrdiff_t>(0, n ? n.offset_debug() : 0))),
            kde + ": " + std::move(dovod)};
  }

 private:
  bool JeMeno(const pugi::xml_node& n, std::string_view meno) const {
    const std::string_view cele = n.name();
    return cele.size() == predpona_.size() + meno.size() && cele.starts_with(predpona_) &&
           cele.ends_with(meno);
  }

  std::string_view text_;
  std::string predpona_;  // "" or "ns:"
};

// An ISO date (a date and time, or a date with a zone) as yyyymmdd, the date
// as written.
std::optional<std::string> DatumIso(std::string_view t) {
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  const std::string_view r = t.substr(0, 4), m = t.substr(5, 2), d = t.substr(8, 2);
  if (!LenCislice(r) || !LenCislice(m) || !LenCislice(d)) return std::nullopt;
  if (!JeDenKalendara(*CeleCislo(r), *CeleCislo(m), *CeleCislo(d))) return std::nullopt;
  const std::string_view zvysok = t.substr(10);
  if (!zvysok.empty() && zvysok.front() != 'T' && zvysok.front() != 'Z' && zvysok.front() != '+' &&
      zvysok.front() != '-')
    return std::nullopt;
  return std::string(r) + std::string(m) + std::string(d);
}

// The most characters of one remittance text (Ustrd).
constexpr std::size_t kSirkaUstrd = 140;

// The amount of an element written <Amt Ccy="EUR">12.50</Amt>.
struct Suma {
  std::string Stotiny;
  std::string Mena;
};

// A transaction detail as it is read, before it becomes an item.
struct Detail {
  std::optional<Suma> Ciastka;  // its amount, where it states one
  std::optional<bool> Debet;    // its direction, where it states one
  std::string Referencia;       // Refs/AcctSvcrRef
  std::string EndToEnd;
  std::string Nazov;  // the counterparty's name
  std::string Ucet;   // the counterparty's account as written
  std::vector<std::string> Nestrukturovane, Referencie;
  std::string DalsieInfo;  // AddtlTxInf
};

// Reads the statements of the file. Each step answers false when the file
// is refused, the line and the reason then in Chyba.
class Citanie {
 public:
  explicit Citanie(const Camt& camt) : c_(camt) {}

  bool Vypis(const pugi::xml_node& stmt, std::size_t poradie, ExportBanky& e) {
    const std::string kde = "Stmt[" + std::to_string(poradie) + "]";
    VypisBanky v;
    const pugi::xml_node id = c_.Cesta(stmt, "Acct/Id");
    if (const pugi::xml_node iban = c_.Dieta(id, "IBAN")) {
      for (const char z : std::string_view(iban.child_value()))
        if (z != ' ') v.Ucet += z >= 'a' && z <= 'z' ? static_cast<char>(z - 'a' + 'A') : z;
    } else {
      v.Ucet = c_.Text(id, "Othr/Id");
    }
    if (v.Ucet.empty()) return Zly(stmt, kde + "/Acct/Id", "výpis neuvádza svoj účet");
    const std::string nazov = c_.Text(stmt, "Id");
    // A statement given twice in one file would book its items twice: its
    // balances cannot tell (it starts from where it ends).
    if (!nazov.empty() && !videne_.emplace(v.Ucet, nazov).second)
      return Zly(stmt, kde + "/Id",
                 "výpis " + CitatelnyNazov(nazov) + " účtu " + CitatelnyNazov(v.Ucet) +
                     " je v súbore druhýkrát");
    const std::string menoVypisu =
        "výpis " + (nazov.empty() ? std::to_string(poradie) : CitatelnyNazov(nazov));

    // The balances: the opening one booked (OPBD, or PRCD, the closing of
    // the statement before, as Slovak and Czech banks write it), the
    // closing one booked.
    std::optional<ZostatokBanky> opbd, prcd;
    std::size_t b = 0;
    for (const pugi::xml_node& bal : c_.Deti(stmt, "Bal")) {
      const std::string kdeBal = kde + "/Bal[" + std::to_string(++b) + "]";
      const std::string typ = c_.Text(bal, "Tp/CdOrPrtry/Cd");
      if (typ != "OPBD" && typ != "PRCD" && typ != "CLBD") continue;
      const std::optional<Suma> suma = SumaPrvku(c_.Dieta(bal, "Amt"), bal, kdeBal + "/Amt");
      const std::optional<bool> debet = suma ? Smer(bal, kdeBal) : std::nullopt;
      if (!debet) return false;
      const std::int64_t hodnota = HodnotaStotin(suma->Stotiny);
      std::optional<ZostatokBanky>& miesto = typ == "OPBD"   ? opbd
                                             : typ == "PRCD" ? prcd
                                                             : v.Konecny;
      if (miesto) return Zly(bal, kdeBal, "výpis uvádza zostatok " + typ + " dvakrát");
      miesto = ZostatokBanky{suma->Mena, *debet ? -hodnota : hodnota, menoVypisu + ", " + typ};
    }
    v.Pociatocny = opbd ? opbd : prcd;

    std::size_t n = 0;
    for (const pugi::xml_node& ntry : c_.Deti(stmt, "Ntry"))
      if (!Polozka(ntry, kde + "/Ntry[" + std::to_string(++n) + "]", v)) return false;
    e.Vypisy.push_back(std::move(v));
    return true;
  }

  ChybaCamt Odmietnutie;
  std::vector<std::pair<std::string, std::size_t>> Vynechane;
  std::size_t BezProtiuctu = 0, NeplatneSymboly = 0;

 private:
  std::set<std::pair<std::string, std::string>> videne_;  // account and Id of each statement
  bool Zly(const pugi::xml_node& n, const std::string& kde, std::string dovod) {
    Odmietnutie = c_.ChybaPri(n, kde, std::move(dovod));
    return false;
  }

  // The amount of element `amt` (of `rodic`) with its currency.
  std::optional<Suma> SumaPrvku(const pugi::xml_node& amt, const pugi::xml_node& rodic,
                                const std::string& kde) {
    if (!amt) {
      Zly(rodic, kde, "chýba suma");
      return std::nullopt;
    }
    const std::string mena(Trim(amt.attribute("Ccy").value()));
    if (!JeKodMeny(mena)) {
      Zly(amt, kde, "chýba kód meny (Ccy) alebo nie je z troch veľkých písmen");
      return std::nullopt;
    }
    Vysledok<std::string> stotiny = SumaVStotinach(Trim(amt.child_value()), '.');
    if (!stotiny) {
      Zly(amt, kde, stotiny.dovod());
      return std::nullopt;
    }
    return Suma{std::move(*stotiny), mena};
  }

  // The direction that CdtDbtInd of `n` gives: true for a debit.
  std::optional<bool> Smer(const pugi::xml_node& n, const std::string& kde) {
    const pugi::xml_node ind = c_.Dieta(n, "CdtDbtInd");
    const std::string_view smer = Trim(ind.child_value());
    if (smer == "DBIT") return true;
    if (smer == "CRDT") return false;
    if (!ind)
      Zly(n, kde + "/CdtDbtInd", "chýba smer (CdtDbtInd)");
    else
      Zly(ind, kde + "/CdtDbtInd",
          "neznámy smer „" + CitatelnyNazov(smer) + "“ (má byť CRDT alebo DBIT)");
    return std::nullopt;
  }

  // The date of element `prvok` of `n` (its Dt or DtTm) as yyyymmdd; empty
  // when there is no such element.
  std::optional<std::string> Datum(const pugi::xml_node& n, std::string_view prvok,
                                   const std::string& kde) {
    const pugi::xml_node d = c_.Dieta(n, prvok);
    if (!d) return std::string();
    const pugi::xml_node hodnota = c_.Dieta(d, "Dt") ? c_.Dieta(d, "Dt") : c_.Dieta(d, "DtTm");
    const std::string_view text = Trim(hodnota.child_value());
    if (std::optional<std::string> datum = DatumIso(text)) return datum;
    Zly(hodnota ? hodnota : d, kde + "/" + std::string(prvok),
        "neplatný dátum „" + CitatelnyNazov(text) + "“");
    return std::nullopt;
  }

  // The entry's status: a code (BOOK, PDNG, INFO, …), written as the text of
  // Sts up to .07 and as Sts/Cd from .08 on.
  std::string Stav(const pugi::xml_node& ntry) const {
    const pugi::xml_node sts = c_.Dieta(ntry, "Sts");
    if (const pugi::xml_node cd = c_.Dieta(sts, "Cd")) return std::string(Trim(cd.child_value()));
    if (const pugi::xml_node prtry = c_.Dieta(sts, "Prtry"))
      return std::string(Trim(prtry.child_value()));
    return std::string(Trim(sts.child_value()));
  }

  Detail CitajDetail(const pugi::xml_node& tx, bool debetPolozky, bool storno) const {
    Detail d;
    d.Referencia = c_.Text(tx, "Refs/AcctSvcrRef");
    d.EndToEnd = c_.Text(tx, "Refs/EndToEndId");
    // The other party of the payment: the debtor of a credit, the creditor
    // of a debit; a reversal's parties are those of the payment it reverses.
    const std::string strana = debetPolozky == storno ? "Dbtr" : "Cdtr";
    const pugi::xml_node strany = c_.Dieta(tx, "RltdPties");
    d.Nazov = c_.Text(strany, strana + "/Nm");
    if (d.Nazov.empty()) d.Nazov = c_.Text(strany, strana + "/Pty/Nm");  // from .08 on
    const pugi::xml_node ucet = c_.Cesta(strany, strana + "Acct/Id");
    d.Ucet = c_.Text(ucet, "IBAN");
    if (d.Ucet.empty()) d.Ucet = c_.Text(ucet, "Othr/Id");
    const pugi::xml_node rmt = c_.Dieta(tx, "RmtInf");
    for (const pugi::xml_node& u : c_.Deti(rmt, "Ustrd"))
      d.Nestrukturovane.emplace_back(Trim(u.child_value()));
    for (const pugi::xml_node& s : c_.Deti(rmt, "Strd"))
      if (std::string ref = c_.Text(s, "CdtrRefInf/Ref"); !ref.empty())
        d.Referencie.push_back(std::move(ref));
    d.DalsieInfo = c_.Text(tx, "AddtlTxInf");
    return d;
  }

  // An item of the entry or of one of its details: the dates, amount and
  // direction given, the rest from the detail (none: the entry alone).
  PolozkaVypisu NovaPolozka(const std::string& zauctovanie, const std::string& valuta,
                            const Suma& suma, bool debet, const Detail* d,
                            const std::string& dalsieInfoPolozky) {
    PolozkaVypisu p;
    p.DatumSpracovania = zauctovanie;
    p.DatumZuctovania = valuta.empty() ? zauctovanie : valuta;
    p.Suma = suma.Stotiny;
    p.Mena = suma.Mena;
    p.Debet = debet;
    Symboly symboly;
    std::string text;
    if (d != nullptr) {
      if (!d->Ucet.empty()) {
        if (const Vysledok<Protiucet> u = CitajProtiucetPolozky(d->Ucet, ""); u) {
          p.PrefixProtiuctu = u->Prefix;
          p.CisloProtiuctu = u->Cislo;
          p.KodBankyProtiuctu = u->KodBanky;
        } else {
          ++BezProtiuctu;
        }
      }
      // The symbols where Slovak and Czech banks write them: the end-to-end
      // reference, the remittance texts joined (a symbol may go on in the
      // next one), the structured references.
      CitajSymboly(d->EndToEnd, symboly);
      const std::string medzerou = SpojRiadky(d->Nestrukturovane, kSirkaUstrd);
      CitajSymboly(medzerou, symboly);
      for (const std::string& r : d->Referencie) CitajSymboly(r, symboly);
      // The text: the remittance texts, else the first structured
      // reference, the other party's name, the detail's information; each
      // without the symbols, which have fields of their own.
      const std::string referencia = d->Referencie.empty() ? std::string() : d->Referencie.front();
      for (const std::string* t : std::initializer_list<const std::string*>{
               &medzerou, &referencia, &d->Nazov, &d->DalsieInfo})
        if (text.empty()) text = BezSymbolov(*t);
    }
    if (text.empty()) text = BezSymbolov(dalsieInfoPolozky);
    CitajSymboly(dalsieInfoPolozky, symboly);
    NeplatneSymboly += symboly.Neplatne;
    PouziSymboly(symboly, p);
    p.TextPolozky = TextPolozky(text);
    return p;
  }

  bool Polozka(const pugi::xml_node& ntry, const std::string& kde, VypisBanky& v) {
    const std::string stav = Stav(ntry);
    if (stav.empty()) return Zly(ntry, kde + "/Sts", "chýba stav položky");
    if (stav != "BOOK") {
      // Pending and informative entries are no bookings: counted, left out.
      PripocitajStav(Vynechane, CitatelnyNazov(stav));
      return true;
    }
    const std::optional<Suma> suma = SumaPrvku(c_.Dieta(ntry, "Amt"), ntry, kde + "/Amt");
    const std::optional<bool> debet = suma ? Smer(ntry, kde) : std::nullopt;
    if (!debet) return false;
    const std::string storno = c_.Text(ntry, "RvslInd");
    if (!storno.empty() && storno != "true" && storno != "false" && storno != "1" && storno != "0")
      return Zly(c_.Dieta(ntry, "RvslInd"), kde + "/RvslInd",
                 "neplatná hodnota „" + CitatelnyNazov(storno) + "“");
    // A reversal is booked by its effect on the balance, which CdtDbtInd
    // states.
    const bool jeStorno = storno == "true" || storno == "1";
    const std::optional<std::string> zauctovanie = Datum(ntry, "BookgDt", kde);
    if (!zauctovanie) return false;
    if (zauctovanie->empty()) return Zly(ntry, kde + "/BookgDt", "chýba dátum zaúčtovania");
    const std::optional<std::string> valuta = Datum(ntry, "ValDt", kde);
    if (!valuta) return false;
    const std::string referencia = c_.Text(ntry, "AcctSvcrRef");
    const std::string dalsieInfo = c_.Text(ntry, "AddtlNtryInf");

    std::vector<Detail> detaily;
    std::size_t t = 0;
    for (const pugi::xml_node& dtls : c_.Deti(ntry, "NtryDtls"))
      for (const pugi::xml_node& tx : c_.Deti(dtls, "TxDtls")) {
        const std::string kdeTx = kde + "/NtryDtls/TxDtls[" + std::to_string(++t) + "]";
        // Its own direction, where it states one (a fee debited within a
        // credit), decides which party is the other.
        std::optional<bool> smer;
        if (c_.Dieta(tx, "CdtDbtInd")) {
          smer = Smer(tx, kdeTx);
          if (!smer) return false;
        }
        Detail d = CitajDetail(tx, smer.value_or(*debet), jeStorno);
        d.Debet = smer;
        // Its amount: TxDtls/Amt from .03 on, AmtDtls/TxAmt/Amt in .02.
        pugi::xml_node amt = c_.Dieta(tx, "Amt");
        if (!amt) amt = c_.Cesta(tx, "AmtDtls/TxAmt/Amt");
        if (amt) {
          d.Ciastka = SumaPrvku(amt, tx, kdeTx + "/Amt");
          if (!d.Ciastka) return false;
        }
        detaily.push_back(std::move(d));
      }

    // An item per detail when every detail states its amount in the entry's
    // currency; one item of the entry otherwise.
    const bool poDetailoch =
        detaily.size() > 1 && std::all_of(detaily.begin(), detaily.end(), [&](const Detail& d) {
          return d.Ciastka && d.Ciastka->Mena == suma->Mena;
        });
    if (!poDetailoch) {
      const Detail* jediny = detaily.size() == 1 ? &detaily.front() : nullptr;
      PolozkaVypisu p = NovaPolozka(*zauctovanie, *valuta, *suma, *debet, jediny, dalsieInfo);
      p.IdTransakcie = referencia.empty() && jediny ? jediny->Referencia : referencia;
      v.Polozky.push_back(std::move(p));
      return true;
    }
    // The details must add up to the entry: a split that does not is no
    // booking to be sure of.
    std::int64_t sucet = 0;
    for (const Detail& d : detaily) {
      const std::int64_t h = HodnotaStotin(d.Ciastka->Stotiny);
      sucet += d.Debet.value_or(*debet) ? -h : h;
    }
    const std::int64_t celkom = HodnotaStotin(suma->Stotiny);
    const std::int64_t hodnota = *debet ? -celkom : celkom;
    if (sucet != hodnota)
      return Zly(ntry, kde,
                 "sumy transakcií (NtryDtls/TxDtls) dávajú spolu " + SumaSlovensky(sucet) + " " +
                     suma->Mena + ", položka má " + SumaSlovensky(hodnota) + " " + suma->Mena);
    // Each detail's own reference where every one has its own; else the
    // entry's with the detail's place.
    std::vector<std::string> refs;
    for (const Detail& d : detaily) refs.push_back(d.Referencia);
    std::sort(refs.begin(), refs.end());
    const bool vlastne =
        !refs.front().empty() && std::adjacent_find(refs.begin(), refs.end()) == refs.end();
    for (std::size_t i = 0; i < detaily.size(); ++i) {
      const Detail& d = detaily[i];
      PolozkaVypisu p =
          NovaPolozka(*zauctovanie, *valuta, *d.Ciastka, d.Debet.value_or(*debet), &d, dalsieInfo);
      p.IdTransakcie = vlastne              ? d.Referencia
                       : referencia.empty() ? std::string()
                                            : referencia + "/" + std::to_string(i + 1);
      v.Polozky.push_back(std::move(p));
    }
    return true;
  }

  const Camt& c_;
};

// The bounds of the tree that no statement passes: its depth, and the
// length of every text and attribute. Walks the tree without recursion.
std::optional<ChybaCamt> PrekrocenieMedzi(const pugi::xml_document& doc, std::string_view text) {
  std::size_t hlbka = 0;
  pugi::xml_node n = doc.first_child();
  auto chyba = [&](const pugi::xml_node& kde, std::string dovod) {
    return ChybaCamt{RiadokPosunu(text, static_cast<std::size_t>(
                                            std::max<std::ptrdiff_t>(0, kde.offset_debug()))),
                     std::move(dovod)};
  };
  while (n) {
    if (n.type() == pugi::node_element) {
      if (hlbka + 1 > kNajvacsiaHlbka)
        return chyba(n, "prvky sú vnorené hlbšie, ako výpis camt.053 dovoľuje (viac ako " +
                            std::to_string(kNajvacsiaHlbka) + " úrovní)");
      for (const pugi::xml_attribute& a : n.attributes())
        if (std::strlen(a.value()) > kNajdlhsiText)
          return chyba(n, "atribút prvku " + std::string(MiestneMeno(n)) + " je dlhší ako " +
                              std::to_string(kNajdlhsiText) + " bajtov");
      if (std::strlen(n.value()) > kNajdlhsiText)  // its own text (parse_embed_pcdata)
        return chyba(n, "text prvku " + std::string(MiestneMeno(n)) + " je dlhší ako " +
                            std::to_string(kNajdlhsiText) + " bajtov");
    } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
               std::strlen(n.value()) > kNajdlhsiText) {
      return chyba(n.parent(), "text prvku " + std::string(MiestneMeno(n.parent())) +
                                   " je dlhší ako " + std::to_string(kNajdlhsiText) + " bajtov");
    }
    if (n.first_child()) {
      n = n.first_child();
      ++hlbka;
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (hlbka > 0) --hlbka;
      if (n.type() == pugi::node_document) n = {};
    }
    if (n) n = n.next_sibling();
  }
  return std::nullopt;
}

// Why the bytes are not UTF-8 text; nothing when they are.
std::optional<ChybaCamt> NieJeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t od = i;
    if (static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\0') {
      ++i;
      continue;
    }
    if (text[i] == '\0' || !DalsiZnakUtf8(text, i))
      return ChybaCamt{RiadokPosunu(text, od),
                       "súbor nie je v kódovaní UTF-8, ktoré výpis ISO 20022 predpisuje"};
  }
  return std::nullopt;
}

// The file read whole; fails with the line and the reason.
Vysledok<ExportBanky> Rozober(const Riadky& riadky, ChybaCamt& chyba) {
  std::string_view text = riadky.Text();
  auto zly = [&](std::size_t riadok, std::string dovod) {
    chyba = {riadok, std::move(dovod)};
    return Chyba{};
  };
  if (text.size() > kNajvacsiCamt053)
    return zly(0, "súbor má " + std::to_string(text.size() >> 20) +
                      " MB, výpis camt.053 sa číta najviac do " +
                      std::to_string(kNajvacsiCamt053 >> 20) + " MB");
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // A file of another kind is told at once, before it is read through.
  if (const std::size_t prvy = text.find_first_not_of(" \t\r\n");
      prvy == text.npos || text[prvy] != '<')
    return zly(1, "súbor nie je XML (nezačína znakom <)");
  if (const std::optional<ChybaCamt> c = NieJeUtf8(text)) {
    chyba = *c;
    return Chyba{};
  }
  pugi::xml_document doc;
  // An element's text is kept in the element itself: an element of a
  // statement holds a text or elements, never both, and half the nodes take
  // half the memory.
  const pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(),
                      pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration |
                          pugi::parse_embed_pcdata,
                      pugi::encoding_utf8);
  if (!r)
    return zly(RiadokPosunu(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, r.offset))),
               "súbor nie je platný XML (" + NazovStavu(r.status) + ")");
  pugi::xml_node koren;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_doctype)
      return zly(RiadokPosunu(text, static_cast<std::size_t>(n.offset_debug())),
                 "súbor obsahuje deklaráciu DOCTYPE, ktorú výpis ISO 20022 nemá");
    if (n.type() == pugi::node_declaration) {
      const std::string kodovanie = MaleAscii(n.attribute("encoding").value());
      if (!kodovanie.empty() && kodovanie != "utf-8")
        return zly(1, "súbor je podľa deklarácie v kódovaní " +
                          CitatelnyNazov(n.attribute("encoding").value()) +
                          ", výpis ISO 20022 je v UTF-8");
    }
    if (n.type() == pugi::node_element) koren = n;
  }
  if (const std::optional<ChybaCamt> c = PrekrocenieMedzi(doc, text)) {
    chyba = *c;
    return Chyba{};
  }
  if (!koren || MiestneMeno(koren) != "Document")
    return zly(1, "súbor nie je výpis ISO 20022 (koreňový prvok nie je Document)");
  const std::string_view meno = koren.name();
  const std::string predpona(meno.substr(0, meno.size() - std::string_view("Document").size()));
  const std::string xmlns =
      predpona.empty() ? "xmlns" : "xmlns:" + predpona.substr(0, predpona.size() - 1);
  const std::string_view menny = koren.attribute(xmlns.c_str()).value();
  const std::size_t riadokKorena =
      RiadokPosunu(text, static_cast<std::size_t>(koren.offset_debug()));
  if (!menny.starts_with(kMenny))
    return zly(riadokKorena,
               "súbor nie je výpis camt.053 (menný priestor „" + CitatelnyNazov(menny) + "“)");
  if (std::find(kVerzie.begin(), kVerzie.end(), menny.substr(kMenny.size())) == kVerzie.end())
    return zly(riadokKorena, "výpis camt.053 verzie " +
                                 CitatelnyNazov(menny.substr(kMenny.size() - 4)) +
                                 " sa nečíta (čítajú sa verzie 001.02 až 001.08)");

  const Camt camt(text, predpona);
  const pugi::xml_node spravy = camt.Dieta(koren, "BkToCstmrStmt");
  if (!spravy) return zly(riadokKorena, "Document: chýba prvok BkToCstmrStmt");
  ExportBanky e;
  Citanie citanie(camt);
  std::size_t poradie = 0;
  for (const pugi::xml_node& stmt : camt.Deti(spravy, "Stmt"))
    if (!citanie.Vypis(stmt, ++poradie, e)) {
      chyba = citanie.Odmietnutie;
      return Chyba{};
    }
  if (e.Vypisy.empty()) return zly(riadokKorena, "BkToCstmrStmt: súbor nemá žiadny výpis (Stmt)");
  if (std::string p = PoznamkaVynechanych(citanie.Vynechane); !p.empty())
    e.Poznamky.push_back(std::move(p));
  PridajPoznamkyCitania(citanie.BezProtiuctu, citanie.NeplatneSymboly, e.Poznamky);
  return e;
}

Kontrola KontrolaZChyby(const ChybaCamt& c) { return Kontrola::Neplatny(c.Riadok, c.Dovod); }

}  // namespace

Kontrola CitacCamt053::Skontroluj(const Riadky& riadky) const { return Prezri(riadky).Test; }

Prehliadka CitacCamt053::Prezri(const Riadky& riadky) const {
  ChybaCamt chyba;
  const Vysledok<ExportBanky> e = Rozober(riadky, chyba);
  if (!e) {
    Prehliadka p;
    p.Test = KontrolaZChyby(chyba);
    return p;
  }
  return PrehliadkaExportu(*e);
}

Vysledok<void> CitacCamt053::Polozky(const Riadky& riadky, char,
                                     const PrijemcaPoloziek& prijemca) const {
  ChybaCamt chyba;
  const Vysledok<ExportBanky> e = Rozober(riadky, chyba);
  if (!e) return Chyba{KontrolaZChyby(chyba).Popis()};
  OdovzdajPolozky(*e, prijemca);
  return {};
}

Vysledok<void> CitacCamt053::Citaj(const Riadky& riadky, char, PrijemcaExportu& prijemca) const {
  ChybaCamt chyba;
  const Vysledok<ExportBanky> e = Rozober(riadky, chyba);
  if (!e) return Chyba{KontrolaZChyby(chyba).Popis()};
  OdovzdajExport(*e, prijemca);
  return {};
}

}  // namespace mirvano
