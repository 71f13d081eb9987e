#include "conversion/vypis_banky.h"

#include <algorithm>

#include "common/text.h"
#include "conversion/windows1250.h"

namespace mirvano {

namespace {

// The own accounts of the file, each once, in the order of their first
// statement.
std::vector<std::string> UctyExportu(const ExportBanky& e) {
  std::vector<std::string> ucty;
  for (const VypisBanky& v : e.Vypisy)
    if (!v.Ucet.empty() && std::find(ucty.begin(), ucty.end(), v.Ucet) == ucty.end())
      ucty.push_back(v.Ucet);
  return ucty;
}

// The value of a symbol behind its mark: up to the next "/", blank or end.
std::string_view HodnotaZnacky(std::string_view text, std::size_t od) {
  const std::size_t koniec = text.find_first_of("/ \t\r\n", od);
  return text.substr(od, koniec == text.npos ? text.npos : koniec - od);
}

constexpr std::string_view kZnacky[] = {"/VS", "/SS", "/KS"};

}  // namespace

Prehliadka PrehliadkaExportu(const ExportBanky& e) {
  Prehliadka p;
  p.VlastneUcty = UctyExportu(e);
  std::string datum;
  for (const VypisBanky& v : e.Vypisy)
    for (const PolozkaVypisu& polozka : v.Polozky)
      datum = std::max(datum, polozka.DatumSpracovania);
  if (!datum.empty()) {
    p.Kluc = KlucSuboru{datum, ' '};
    return p;
  }
  std::string dovod = "výpis nemá žiadnu zaúčtovanú položku";
  for (const std::string& poznamka : e.Poznamky)
    dovod += "; " + MaleAscii(poznamka.substr(0, 1)) + poznamka.substr(1);
  p.Kluc = Chyba{dovod};
  return p;
}

void OdovzdajExport(const ExportBanky& e, PrijemcaExportu& prijemca) {
  const bool viacUctov = UctyExportu(e).size() > 1;
  PolozkaVypisu polozka;
  for (const VypisBanky& v : e.Vypisy) {
    const std::string ucet = viacUctov ? v.Ucet : std::string();
    if (v.Pociatocny)
      prijemca.Zostatok({ucet, v.Pociatocny->Mena, v.Pociatocny->Suma, v.Pociatocny->Kde});
    for (const PolozkaVypisu& p : v.Polozky) {
      polozka = p;
      polozka.VlastnyUcet = ucet;
      prijemca.Polozka(polozka.DatumSpracovania, polozka);
    }
    if (v.Konecny) prijemca.Zostatok({ucet, v.Konecny->Mena, v.Konecny->Suma, v.Konecny->Kde});
  }
  for (const std::string& poznamka : e.Poznamky) prijemca.Poznamka(poznamka);
}

void OdovzdajPolozky(const ExportBanky& e, const PrijemcaPoloziek& prijemca) {
  class Len final : public PrijemcaExportu {
   public:
    explicit Len(const PrijemcaPoloziek& p) : p_(p) {}
    void Polozka(std::string_view den, const PolozkaVypisu& polozka) override { p_(den, polozka); }
    void Zostatok(const ZostatokExportu&) override {}
    void Poznamka(std::string) override {}

   private:
    const PrijemcaPoloziek& p_;
  } len(prijemca);
  OdovzdajExport(e, len);
}

void CitajSymboly(std::string_view text, Symboly& symboly) {
  struct Znacka {
    std::string_view Text;
    std::string Symboly::*Pole;
    std::size_t Najviac;
  };
  for (const Znacka& z :
       {Znacka{"/VS", &Symboly::Variabilny, 10}, Znacka{"/SS", &Symboly::Specificky, 10},
        Znacka{"/KS", &Symboly::Konstantny, 4}}) {
    std::string& pole = symboly.*z.Pole;
    for (std::size_t i = text.find(z.Text); i != text.npos && pole.empty();
         i = text.find(z.Text, i + 1)) {
      const std::string_view hodnota = HodnotaZnacky(text, i + z.Text.size());
      if (hodnota.empty()) continue;  // "/SS/": no symbol given
      if (!LenCislice(hodnota) || hodnota.size() > z.Najviac) {
        ++symboly.Neplatne;
        continue;
      }
      pole = hodnota;
    }
  }
}

std::string BezSymbolov(std::string_view text) {
  std::string vysledok;
  for (std::size_t i = 0; i < text.size();) {
    const auto znacka =
        std::find_if(std::begin(kZnacky), std::end(kZnacky),
                     [&](std::string_view z) { return text.substr(i).starts_with(z); });
    if (znacka == std::end(kZnacky)) {
      // Blanks once each, none at the front.
      const bool medzera = text[i] == ' ' || text[i] == '\t';
      if (!medzera || (!vysledok.empty() && vysledok.back() != ' '))
        vysledok += medzera ? ' ' : text[i];
      ++i;
      continue;
    }
    i += znacka->size() + HodnotaZnacky(text, i + znacka->size()).size();
  }
  return std::string(Trim(vysledok));
}

std::string SpojRiadky(const std::vector<std::string>& riadky, std::size_t sirka) {
  std::string text;
  std::size_t predosla = 0;  // the length of the line before, as written
  for (const std::string& r : riadky) {
    const std::string_view riadok = Trim(r);
    if (riadok.empty()) continue;
    // Does the text so far end in a mark and digits, the value going on: the
    // line before wrapped at the width, or this one goes on with digits to
    // the notation's next mark or its end ("24017/KS0308")?
    std::size_t i = text.size();
    while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') --i;
    const bool poZnacke = std::any_of(
        std::begin(kZnacky), std::end(kZnacky),
        [&](std::string_view z) { return std::string_view(text).substr(0, i).ends_with(z); });
    const std::size_t cislice = riadok.find_first_not_of("0123456789");
    const bool cisliceDoZnacky = cislice > 0 && (cislice == riadok.npos || riadok[cislice] == '/');
    const bool pokracuje = poZnacke && (predosla >= sirka || cisliceDoZnacky);
    if (!text.empty() && !pokracuje) text += ' ';
    text += riadok;
    predosla = r.size();
  }
  return text;
}

void PouziSymboly(const Symboly& symboly, PolozkaVypisu& polozka) {
  polozka.VariabilnySymbol = symboly.Variabilny;
  polozka.SpecifickySymbol = symboly.Specificky;
  polozka.KonstantnySymbol = symboly.Konstantny;
}

Vysledok<std::string> SumaVStotinach(std::string_view text, char oddelovac) {
  const std::size_t bodka = text.find(oddelovac);
  const std::string_view cele = text.substr(0, bodka);
  const std::string_view desatinne =
      bodka == text.npos ? std::string_view() : text.substr(bodka + 1);
  if (cele.empty() || !LenCislice(cele) || (!desatinne.empty() && !LenCislice(desatinne)) ||
      desatinne.size() > 5)
    return Chyba{"„" + std::string(text) + "“ nie je suma"};
  if (desatinne.size() > 2 && desatinne.find_first_not_of('0', 2) != desatinne.npos)
    return Chyba{"suma „" + std::string(text) + "“ má viac ako dve desatinné miesta"};
  std::string stotiny(cele.substr(std::min(cele.find_first_not_of('0'), cele.size())));
  if (stotiny.size() > 15) return Chyba{"suma „" + std::string(text) + "“ je príliš veľká"};
  stotiny += desatinne.substr(0, 2);
  stotiny.append(2 - std::min<std::size_t>(desatinne.size(), 2), '0');
  stotiny.erase(0, std::min(stotiny.find_first_not_of('0'), stotiny.size() - 1));
  return stotiny;
}

std::int64_t HodnotaStotin(std::string_view stotiny) { return CitajSumu(stotiny); }

bool JeDenKalendara(int rok, int mesiac, int den) {
  static constexpr int kDni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mesiac < 1 || mesiac > 12 || den < 1 || den > kDni[mesiac - 1]) return false;
  return mesiac != 2 || den != 29 || (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
}

std::string TextPolozky(std::string_view utf8) {
  const std::string text = Utf8NaWindows1250(Trim(utf8));
  return std::string(Trim(Copy(text, 1, 20)));
}

std::string PoznamkaVynechanych(const std::vector<std::pair<std::string, std::size_t>>& stavy) {
  std::size_t spolu = 0;
  std::string rozpis;
  for (const auto& [stav, pocet] : stavy) {
    spolu += pocet;
    rozpis += (rozpis.empty() ? "" : ", ") + stav + ": " + std::to_string(pocet);
  }
  if (spolu == 0) return {};
  return "Vynechané položky, ktoré nie sú zaúčtované: " + std::to_string(spolu) + " (" + rozpis +
         ")";
}

void PripocitajStav(std::vector<std::pair<std::string, std::size_t>>& stavy,
                    std::string_view stav) {
  auto s = std::find_if(stavy.begin(), stavy.end(), [&](const auto& i) { return i.first == stav; });
  if (s == stavy.end()) s = stavy.insert(stavy.end(), {std::string(stav), 0});
  ++s->second;
}

void PridajPoznamkyCitania(std::size_t bezProtiuctu, std::size_t neplatneSymboly,
                           std::vector<std::string>& poznamky) {
  if (bezProtiuctu > 0)
    poznamky.push_back("Položky bez protiúčtu, lebo nie je domácim účtom s kódom banky: " +
                       std::to_string(bezProtiuctu));
  if (neplatneSymboly > 0)
    poznamky.push_back(
        "Symboly, ktoré nie sú číslom s najviac 10 číslicami (KS so 4), sa nevzali: " +
        std::to_string(neplatneSymboly));
}

}  // namespace mirvano
