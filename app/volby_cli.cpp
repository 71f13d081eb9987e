/*
 * Turns the arguments of a command line into a VolbyCli, or into one Slovak sentence saying why
 * they are refused. CLI11 only splits the text: the options are declared loosely, so that a
 * missing, repeated or stray value reaches the checks here. Switches are written straight into the
 * VolbyCli during parsing; the texts of the other options are fetched afterwards, converted and
 * stored in it. Then come the rules on which options may stand together, which read only the
 * filled VolbyCli. The first failure ends the reading, and the half-filled VolbyCli is dropped
 * with it.
 */
#include "app/volby_cli.h"

#include <CLI/CLI.hpp>
#include <tuple>
#include <utility>

#include "common/text.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/vlastny_ucet.h"

namespace mirvano {

// Written by hand and not derived from the options declared to CLI11 or from kKonverzie, so a new
// option or conversion has to be described here too. Being a raw string, it keeps its line breaks
// and column spacing exactly as typed. The extern declaration in the header gives this const
// external linkage; without that it would be local to this source file.
const std::string_view kPomocCli =
    R"(Použitie: mirvano-cli [--input PRIEČINOK] [--output PRIEČINOK] [--format KONVERZIA]
                   [--account ČÍSLO] [--currency MENA] [--number N]
                   [--periodicity 0|1] [--again] [--dry-run] [--profile NÁZOV]
                   [--mapping SÚBOR]
       mirvano-cli --all-profiles [--again] [--dry-run]
       mirvano-cli --save [--profile NÁZOV [--new-profile]] [--input PRIEČINOK]
                   [--output PRIEČINOK] [--format KONVERZIA | --mapping SÚBOR]
                   [--account ČÍSLO] [--currency MENA] [--number N]
                   [--periodicity 0|1]
       mirvano-cli --settings [--profile NÁZOV]
       mirvano-cli --profiles
       mirvano-cli --check-mapping SÚBOR VZORKA [--account ČÍSLO]
       mirvano-cli --history [--profile NÁZOV] [--from DD.MM.RRRR] [--to DD.MM.RRRR]
       mirvano-cli --version

Skonvertuje bankové výpisy zo vstupného priečinka do výstupného priečinka
rovnako ako tlačidlo Štart v okne programu Mirvano. Každý riadok záznamu
o behu vypíše na štandardný výstup.

Pracuje s nastaveniami programu Mirvano uloženými v databáze nastavení
user.dat v priečinku programu; pri spustení skontroluje súbory programu
a databázu nastavení rovnako ako okno programu (chýbajúcu databázu vytvorí
zo šablóny, nastavenia zo staršej verzie prenesie). Voľby prepíšu nastavenia
len pre tento beh a neuložia sa. Číslo ďalšieho výpisu sa po každom
zapísanom výpise uloží do databázy nastavení, takže ďalší beh bez voľby
--number pokračuje nasledujúcim číslom. Každý profil (účet) má vlastné
nastavenia aj vlastné číslovanie výpisov; bez voľby --profile pracuje
s profilom, ktorý bol naposledy vybraný v okne programu. Beh s voľbou --number čísluje výpisy
len pre seba a uložené číslo ďalšieho výpisu nezmení. Voľba --save uloží
zadané voľby ako nastavenia.

Po každom behu a po voľbe --save si ponechá overenú kópiu databázy
nastavení (user.dat.zaloha a o jednu staršiu user.dat.zaloha.2). Poškodenú
alebo chýbajúcu databázu nastavení pri spustení obnoví z najnovšej kópie,
ktorá sa dá prečítať, a povie to. Ak sa nedá prečítať žiadna, začne zo
šablóny a nezapíše žiadny výpis, kým číslo ďalšieho výpisu nepotvrdí voľba
--save --number N (s voľbou --profile pre ďalšie profily). Voľby --history,
--settings, --profiles a --dry-run databázu nastavení nikdy nevytvoria,
neobnovia ani neprenesú.

Pred čiarou záznamu o behu vypíše priečinky, konverziu, účet a číslo prvého
výpisu, s ktorými beh pracuje. Každý záznam o behu pridá aj s dátumom a časom
do súboru mirvano.log v priečinku údajov programu (v Linuxe
~/.local/share/Mirvano, vo Windows %APPDATA%\Mirvano), rovnako ako okno.

  --input PRIEČINOK     vstupný priečinok s výpismi na konverziu
  --output PRIEČINOK    výstupný priečinok (musí sa líšiť od vstupného);
                        skonvertované vstupné súbory sa presunú doň
  --format KONVERZIA    konverzia podľa jej kľúča (čísla 0, 1 a 2 starších
                        verzií platia ďalej):
                          tatra_txt  Tatra banka (pôvodný IB) *.txt -> Tatra Banka InternetBanking *.clr
                          trustpay   Trust Pay *.csv -> Tatra Banka InternetBanking *.clr
                          tatra_csv  Tatra banka (nový IB) *.csv -> formát ABO *.gpc
                          camt053    Výpis ISO 20022 camt.053 *.xml -> formát ABO *.gpc
                          mt940      Výpis MT940 *.sta -> formát ABO *.gpc
                                     (aj súbory *.mt940 a *.txt)
                          mapping:ČÍSLO  mapovanie uložené v nastaveniach pod týmto číslom
  --mapping SÚBOR       konverzia podľa súboru mapovania (JSON) namiesto
                        voľby --format: ktorý stĺpec exportu CSV je čo
                        a či vznikne výpis ABO *.gpc alebo *.clr
  --check-mapping SÚBOR VZORKA
                        prečíta vzorku exportu podľa súboru mapovania
                        a vypíše položky, dôvod pri každom riadku, ktorý
                        sa nedá prečítať, a výpis, ktorý by vznikol;
                        nič nezapíše ani neuloží (návratový kód 3, keď
                        niektorý riadok nemožno prečítať)
  --account ČÍSLO       číslo vlastného bankového účtu: [predčíslie-]číslo
                        (do 6 a do 10 číslic) alebo slovenský či český IBAN;
                        výpisy *.clr berú číslo bez predčíslia
  --currency MENA       mena účtu v účtovníctve, kód z troch písmen (EUR):
                        profil vezme z každého exportu len položky v nej,
                        takže export vo viacerých menách skonvertujú profily
                        s tým istým vstupným priečinkom, každý svoju menu;
                        "-" položky v ktorejkoľvek (jednej) mene
  --number N            číslo prvého výpisu len pre tento beh, 1 až 999
                        (s voľbou --save číslo ďalšieho výpisu, ktoré sa uloží
                        a potvrdí)
  --periodicity 0|1     0 podľa vstupu (výpis za každý vstupný súbor),
                        1 denné výpisy (výpis za každý deň)
  --profile NÁZOV       profil, s ktorým beh pracuje (s voľbou --save profil,
                        do ktorého sa nastavenia uložia)
  --new-profile         s voľbami --save --profile vytvorí nový profil, ak
                        profil s takým názvom ešte nie je
  --all-profiles        skonvertuje výpisy všetkých profilov po rade, každý
                        s jeho nastaveniami a pod nadpisom s jeho názvom
  --profiles            vypíše profily s ich priečinkami, konverziou, účtom
                        a číslom ďalšieho výpisu
  --again               skonvertuje aj súbory, ktoré už boli skonvertované
                        (inak ich záznam o konverziách zadrží)
  --dry-run             skúšobný beh: vypíše záznam o behu ako skutočný beh
                        (so súčtami výpisov), ale nič nezapíše, nepresunie
                        ani neuloží
  --save                uloží zadané voľby ako nastavenia a vypíše uložené
                        nastavenia; nič neskonvertuje (priečinok, ktorý
                        neexistuje, odmietne; s voľbou --mapping uloží
                        mapovanie a profil bude konvertovať podľa neho)
  --settings            vypíše uložené nastavenia
  --history             vypíše záznam o konverziách, najnovšie najskôr
                        (s voľbou --profile len konverzie toho profilu)
  --from DD.MM.RRRR     s voľbou --history len konverzie s výpisom, ktorého
  --to DD.MM.RRRR       položky patria do dní od --from do --to (vrátane)
  --version             vypíše verziu programu
  --help                zobrazí tento text

Všetky voľby sú nepovinné; čo chýba, sa vezme z nastavení. Hodnotu voľby
možno zapísať aj za znak =, napríklad --input=PRIEČINOK.

Návratový kód: 0 beh prebehol a nič nebolo odmietnuté ani preskočené,
3 niektorý súbor bol odmietnutý, preskočený, zadržaný ako už skonvertovaný,
sa počas konverzie zmenil alebo sa nedal presunúť, alebo číslo výpisu
dosiahlo 999,
2 chybná voľba alebo hodnota, chýbajúci alebo rovnaký priečinok,
chýbajúce číslo účtu alebo iný profil s tým istým vstupným priečinkom
a konverziou (žiadny výpis sa nezapísal a žiadny súbor sa nepresunul),
1 súbory programu nie sú v poriadku, nedajú sa načítať či uložiť
nastavenia, číslo ďalšieho výpisu nie je potvrdené alebo databázu nastavení
treba najprv pripraviť,
4 v tom istom priečinku programu alebo vo vstupnom či výstupnom priečinku
už prebieha iná konverzia (nič sa nezmenilo),
5 záznam o konverzii sa nepodarilo uložiť a beh sa zastavil,
6 záznam o behu sa nepodarilo vypísať (beh prebehol do konca).
)";

namespace {

// Both bounds are included. Leading zeros pass as long as the text has at most four characters:
// "007" gives 7, "00007" nothing.
std::optional<int> CisloVRozsahu(std::string_view text, int od, int po) {
  // Must come before CeleCislo, whose answer is dereferenced without a test. The length limit also
  // keeps the number small; "1000" still gets through here and is left to the range test.
  if (!LenCislice(text) || text.size() > 4) return std::nullopt;
  const int hodnota = *CeleCislo(text);
  if (hodnota < od || hodnota > po) return std::nullopt;
  return hodnota;
}

// The key of the conversion that --format names: a key of konverzie.h, or
// a number of earlier versions (0 to 2); nothing for any other text ("mapping"
// alone among them: a mapping file is --mapping).
std::optional<std::string> KlucKonverzie(const std::string& text) {
  // The old numbers are tried first and turned into today's key, so the rest of the program meets
  // keys only.
  if (const std::optional<int> cislo = CisloVRozsahu(text, 0, 2))
    return std::string(KlucCisla(*cislo));
  // A key is passed on as typed. IdMapovaniaKluca is asked as well because the keys of stored
  // mappings are not entries that NajdiKonverziu has to know.
  if (NajdiKonverziu(text) != nullptr || IdMapovaniaKluca(text)) return text;
  return std::nullopt;
}

// An option with one value: its text, nothing when it was not given, or why
// it cannot be taken. Given more than once, the last one counts.
Vysledok<std::optional<std::string>> Hodnota(const CLI::Option& volba) {
  // Not given is a success holding an empty optional, which callers must keep apart from the Chyba
  // of an option given without a value.
  if (volba.count() == 0) return std::optional<std::string>();
  const std::vector<std::string>& hodnoty = volba.results();
  // Only the last text is tested for being empty, since it is the one that counts. An empty text
  // therefore never leaves this function as a value.
  if (hodnoty.size() < volba.count() || hodnoty.back().empty())
    return Chyba{"voľba " + volba.get_name() + " potrebuje hodnotu"};
  // With --number 5 --number 7 this answers "7".
  return std::optional<std::string>(hodnoty.back());
}

// What is left over after the options: the first of it is named.
Chyba Nadbytocne(const std::vector<std::string>& zvysok) {
  // The list must not be empty: its first element is read without a test. The caller asks for that
  // beforehand.
  std::size_t i = 0;
  bool lenArgumenty = false;  // behind "--" nothing is an option
  // For "-- -x" the argument to name is "-x", and it is called a stray argument, not an unknown
  // option. A "--" with nothing behind it is named itself.
  if (zvysok[i] == "--" && zvysok.size() > 1) {
    ++i;
    lenArgumenty = true;
  }
  const std::string& prvy = zvysok[i];
  // The name is cut at "=", so "--foo=1" is reported as "--foo"; without "=", find gives npos and
  // substr keeps the whole text. A lone "-" counts as an argument, hence the length test.
  if (!lenArgumenty && prvy.size() > 1 && prvy[0] == '-')
    return Chyba{"neznáma voľba " + prvy.substr(0, prvy.find('='))};
  return Chyba{"nadbytočný argument " + prvy +
               " (hodnota sa píše za svoju voľbu, napríklad --input PRIEČINOK)"};
}

// A failure of CLI11 itself: a value after a switch ("--again=1") is the one
// it can meet, given how the options are declared.
Chyba ChybaParsera(const CLI::ParseError& chyba, int argc, const char* const* argv,
                   const std::vector<std::string>& prepinace) {
  // The arguments themselves are searched, so that the message can name the switch in our own
  // words. The "=" is part of the comparison, which keeps "--profiles=x" from being taken for a
  // shorter switch name.
  for (int i = 1; i < argc; ++i)
    for (const std::string& prepinac : prepinace)
      if (std::string_view(argv[i]).starts_with(prepinac + "="))
        return Chyba{"voľba " + prepinac + " nemá hodnotu"};
  // Reached when no switch with a value explains the failure; the wording of CLI11 is then shown
  // inside our sentence.
  return Chyba{std::string("chybný príkazový riadok (") + chyba.what() + ")"};
}

// Handles to the declared options, grouped for Skontroluj. The CLI::App owns the options, so these
// pointers are good only while it lives.
struct Hodnoty {
  const CLI::Option *Vstup, *Vystup, *Ucet, *Format, *Cislo, *Periodicita, *Profil, *Mapovanie,
      *KontrolaMapovania, *Mena, *Od, *Do;
};

// A day as a bookkeeper writes it, DD.MM.YYYY (a day or month of one digit
// too): yyyymmdd, or nothing when it is no day of the calendar.
std::optional<std::int32_t> DenZTextu(const std::string& text) {
  // Without a first dot the second search finds none either, and the next line refuses the text.
  const std::size_t b1 = text.find('.'), b2 = text.find('.', b1 == std::string::npos ? 0 : b1 + 1);
  if (b1 == std::string::npos || b2 == std::string::npos) return std::nullopt;
  const std::string d = text.substr(0, b1), m = text.substr(b1 + 1, b2 - b1 - 1),
                    r = text.substr(b2 + 1);
  if (d.empty() || d.size() > 2 || m.empty() || m.size() > 2 || r.size() != 4 || !LenCislice(d) ||
      !LenCislice(m) || !LenCislice(r))
    return std::nullopt;
  const int den = *CeleCislo(d), mesiac = *CeleCislo(m), rok = *CeleCislo(r);
  // February stands with 29 days; the test below takes the 29th away in a common year.
  static constexpr int kDni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year because 400 divides it, 1900 is not.
  const bool prestupny = rok % 4 == 0 && (rok % 100 != 0 || rok % 400 == 0);
  // The month has to be tested before the day, because it is the index into kDni; the
  // short-circuit keeps 0 and 13 out of the array.
  if (mesiac < 1 || mesiac > 12 || den < 1 || den > kDni[mesiac - 1] ||
      (mesiac == 2 && den == 29 && !prestupny))
    return std::nullopt;
  // 5.3.2024 becomes 20240000 + 300 + 5 = 20240305. Numbers built this way sort like the days they
  // stand for, so two days can be compared with a plain ">".
  return rok * 10000 + mesiac * 100 + den;
}

// Needs the switches already parsed into v, since the dates are accepted or refused by v.Historia.
// Options that were not given leave their fields unset.
Vysledok<void> Skontroluj(const Hodnoty& h, VolbyCli& v) {
  struct Volba {
    const CLI::Option* Moznost;
    std::optional<std::string>* Text;
  };
  // These options are stored in another form than typed, so their text waits here until it is
  // converted. The others go straight into v.
  std::optional<std::string> format, cislo, periodicita, od, po;
  // When several options lack a value, the one reported is the first in this table, not the first
  // on the command line.
  for (const Volba& volba :
       {Volba{h.Vstup, &v.Vstup}, Volba{h.Vystup, &v.Vystup}, Volba{h.Ucet, &v.Ucet},
        Volba{h.Format, &format}, Volba{h.Cislo, &cislo}, Volba{h.Periodicita, &periodicita},
        Volba{h.Profil, &v.Profil}, Volba{h.Mapovanie, &v.Mapovanie}, Volba{h.Mena, &v.Mena},
        Volba{h.Od, &od}, Volba{h.Do, &po}}) {
    Vysledok<std::optional<std::string>> text = Hodnota(*volba.Moznost);
    if (!text) return text.chyba();
    *volba.Text = std::move(*text);
  }
  // Read apart from the table above because it takes two texts. A mapping file without a sample is
  // refused.
  if (h.KontrolaMapovania->count() > 0) {
    const std::vector<std::string>& subory = h.KontrolaMapovania->results();
    if (subory.size() != 2 || subory[0].empty() || subory[1].empty())
      return Chyba{"voľba --check-mapping potrebuje dva súbory: mapovanie a vzorku exportu"};
    v.KontrolaMapovania = std::pair{subory[0], subory[1]};
  }
  // The conversion's own demands (its bank, no prefix for .clr) are the
  // settings check's: the conversion may come from the stored settings.
  if (v.Ucet)
    if (const Vysledok<VlastnyUcet> ucet = CitajVlastnyUcet(*v.Ucet); !ucet)
      return Chyba{"číslo účtu nie je platné (--account): " + ucet.dovod()};
  // The assignment runs only when --format was given, and the "!" then asks whether a key was
  // found.
  if (format && !(v.Format = KlucKonverzie(*format))) {
    std::string kluce;
    // Each key brings its own ", ", and the text about stored mappings continues the list, so no
    // comma is left hanging.
    for (const PopisKonverzie& k : kKonverzie) kluce += std::string(k.Kluc) + ", ";
    return Chyba{"neznáma konverzia (--format): " + *format + "; konverzie sú " + kluce +
                 "mapping:ČÍSLO uloženého mapovania a čísla 0, 1, 2 starších verzií"};
  }
  if (cislo && !(v.Cislo = CisloVRozsahu(*cislo, 1, 999)))
    return Chyba{"číslo výpisu musí byť od 1 do 999: " + *cislo};
  // The "!" tests whether the optional holds a number, not the number itself; periodicity 0 is
  // therefore accepted.
  if (periodicita && !(v.Periodicita = CisloVRozsahu(*periodicita, 0, 1)))
    return Chyba{"periodicita musí byť 0 alebo 1: " + *periodicita};
  // Three states come out: unset when not given, "" for "-", or a code in capitals ("eur" becomes
  // "EUR"). An empty string still counts as given in the later checks, which ask only whether the
  // optional is set.
  if (v.Mena) {
    if (*v.Mena == "-") {
      v.Mena = "";
    } else if (JeKodMeny(VelkeAscii(*v.Mena))) {
      v.Mena = VelkeAscii(*v.Mena);
    } else {
      return Chyba{"mena musí byť kód z troch písmen (napríklad EUR) alebo \"-\": " + *v.Mena};
    }
  }
  for (const auto& [text, den, nazov] :
       {std::tuple{&od, &v.Od, "--from"}, std::tuple{&po, &v.Do, "--to"}}) {
    if (!*text) continue;
    // Tested before the form of the date, so a date without --history is reported as misplaced
    // even when it is also misspelt.
    if (!v.Historia) return Chyba{std::string("voľba ") + nazov + " ide len s voľbou --history"};
    if (!(*den = DenZTextu(**text)))
      return Chyba{std::string("dátum voľby ") + nazov +
                   " musí byť deň v tvare DD.MM.RRRR: " + **text};
  }
  // The same day in both is allowed and means that one day.
  if (v.Od && v.Do && *v.Od > *v.Do) return Chyba{"dátum voľby --from je po dátume voľby --to"};
  return {};
}

// --all-profiles runs the stored profiles as they are, and --profiles only
// lists them: what does not go with them.
Vysledok<void> SkontrolujProfily(const VolbyCli& v) {
  if (!v.VsetkyProfily && !v.ZoznamProfilov) return {};
  if (v.VsetkyProfily && v.ZoznamProfilov)
    return Chyba{"voľby --all-profiles a --profiles sa nedajú použiť spolu"};
  const std::string prikaz = v.VsetkyProfily ? "--all-profiles" : "--profiles";
  // Only the first conflict in this order is named.
  for (const auto& [zadana, nazov] :
       {std::pair{v.Historia, "--history"}, std::pair{v.Nastavenia, "--settings"},
        std::pair{v.Uloz, "--save"}, std::pair{v.Profil.has_value(), "--profile"}})
    if (zadana) return Chyba{"voľby " + prikaz + " a " + nazov + " sa nedajú použiť spolu"};
  // --all-profiles goes on with both of these switches; just the listing refuses them.
  if (v.ZoznamProfilov && (v.Znova || v.Skuska))
    return Chyba{"voľba --profiles len vypíše profily"};
  // --mapping is absent here because SkontrolujMapovanie refuses it with both commands, and
  // --new-profile because SkontrolujSpojenia demands --save, refused above.
  if (v.Vstup || v.Vystup || v.Ucet || v.Format || v.Cislo || v.Periodicita || v.Mena)
    return Chyba{"voľba " + prikaz +
                 " pracuje s uloženými nastaveniami profilov; zmení ich voľba --save "
                 "s voľbou --profile"};
  return {};
}

// A mapping replaces the stored conversion of one run; its check runs
// nothing at all.
Vysledok<void> SkontrolujMapovanie(const VolbyCli& v) {
  if (v.Mapovanie && v.Format) return Chyba{"voľby --mapping a --format sa nedajú použiť spolu"};
  // --save is deliberately not in this list: together with --mapping it passes.
  for (const auto& [zadana, nazov] :
       {std::pair{v.Nastavenia, "--settings"}, std::pair{v.Historia, "--history"},
        std::pair{v.VsetkyProfily, "--all-profiles"}, std::pair{v.ZoznamProfilov, "--profiles"}})
    if (zadana && v.Mapovanie)
      return Chyba{std::string("voľby --mapping a ") + nazov + " sa nedajú použiť spolu"};
  if (!v.KontrolaMapovania) return {};
  // An option missing from this condition is accepted beside --check-mapping, so a new one must be
  // added unless it belongs there. --from, --to and --new-profile need none: they depend on
  // --history or --save, which are refused here.
  if (v.Vstup || v.Vystup || v.Format || v.Periodicita || v.Mena || v.Profil || v.Mapovanie ||
      v.Znova || v.Skuska || v.Uloz || v.Nastavenia || v.Historia || v.VsetkyProfily ||
      v.ZoznamProfilov)
    return Chyba{"voľba --check-mapping nič neskonvertuje; ide s ňou len --account a --number"};
  return {};
}

// --save and --settings each do one thing: what does not go with them.
Vysledok<void> SkontrolujSpojenia(const VolbyCli& v) {
  // Has to stand before the early return below, or --new-profile without --save would pass
  // unnoticed.
  if (v.NovyProfil && (!v.Uloz || !v.Profil))
    return Chyba{"voľba --new-profile ide len s voľbami --save a --profile"};
  if (!v.Uloz && !v.Nastavenia) return {};
  if (v.Uloz && v.Nastavenia) return Chyba{"voľby --save a --settings sa nedajú použiť spolu"};
  const std::string prikaz = v.Uloz ? "--save" : "--settings";
  for (const auto& [zadana, nazov] :
       {std::pair{v.Historia, "--history"}, std::pair{v.Znova, "--again"},
        std::pair{v.Skuska, "--dry-run"}})
    if (zadana) return Chyba{"voľby " + prikaz + " a " + nazov + " sa nedajú použiť spolu"};
  // --profile is left out, as --settings may name the profile to print.
  const bool hodnoty =
      v.Vstup || v.Vystup || v.Ucet || v.Format || v.Cislo || v.Periodicita || v.Mena;
  if (v.Nastavenia && hodnoty)
    return Chyba{"voľba --settings len vypíše uložené nastavenia; zmení ich voľba --save"};
  return {};
}

}  // namespace

Vysledok<VolbyCli> NacitajVolbyCli(int argc, const char* const* argv) {
  // Declared before the parser, which keeps references to its switches while parsing.
  VolbyCli v;
  CLI::App app("", "mirvano-cli");
  app.set_help_flag("-h,--help");
  // Leftovers then collect in remaining() instead of throwing, and Nadbytocne can name them.
  app.allow_extras(true);
  // A value of its own: a missing or repeated value gets a message of ours.
  auto hodnota = [&](const char* nazov) {
    // The lower bound 0 lets a bare "--input" through to Hodnota, and TakeAll keeps every repeated
    // value for it to choose from.
    return app.add_option(nazov)->expected(0, 1)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeAll);
  };
  // Filled by position: the order must match the fields of Hodnoty. All of them have the same
  // type, so two swapped lines would compile and mix up the options.
  const Hodnoty h{hodnota("--input"),
                  hodnota("--output"),
                  hodnota("--account"),
                  hodnota("--format"),
                  hodnota("--number"),
                  hodnota("--periodicity"),
                  hodnota("--profile"),
                  hodnota("--mapping"),
                  app.add_option("--check-mapping")
                      ->expected(0, 2)
                      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll),
                  hodnota("--currency"),
                  hodnota("--from"),
                  hodnota("--to")};
  const std::vector<std::pair<std::string, bool*>> prepinace = {
      {"--version", &v.Verzia},
      {"--again", &v.Znova},
      {"--dry-run", &v.Skuska},
      {"--history", &v.Historia},
      {"--settings", &v.Nastavenia},
      {"--save", &v.Uloz},
      {"--all-profiles", &v.VsetkyProfily},
      {"--profiles", &v.ZoznamProfilov},
      {"--new-profile", &v.NovyProfil}};
  std::vector<std::string> nazvyPrepinacov;
  for (const auto& [nazov, hodnotaPrepinaca] : prepinace) {
    // Makes "--again=1" a ParseError instead of a value for the switch.
    app.add_flag(nazov, *hodnotaPrepinaca)->disable_flag_override();
    nazvyPrepinacov.push_back(nazov);
  }
  // The help flag was declared through set_help_flag and is not in the table, so its name is added
  // separately for ChybaParsera.
  nazvyPrepinacov.push_back("--help");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler must stay first; otherwise a request for
    // help would be reported as a bad command line.
    v.Pomoc = true;
    return v;
  } catch (const CLI::ParseError& chyba) {
    return ChybaParsera(chyba, argc, argv, nazvyPrepinacov);
  }
  if (!app.remaining().empty()) return Nadbytocne(app.remaining());
  // Stray arguments are refused even beside --version, but values are not looked at: "--version
  // --number 5000" is accepted.
  if (v.Verzia) return v;
  if (Vysledok<void> k = Skontroluj(h, v); !k) return k.chyba();
  // This check and the next two do not change v, so their order decides only which message is
  // shown when several rules are broken.
  if (Vysledok<void> k = SkontrolujMapovanie(v); !k) return k.chyba();
  if (Vysledok<void> k = SkontrolujProfily(v); !k) return k.chyba();
  if (Vysledok<void> k = SkontrolujSpojenia(v); !k) return k.chyba();
  return v;
}

}  // namespace mirvano
