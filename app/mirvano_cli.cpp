// mirvano-cli: the conversion run of the window, for scripted and scheduled
// use. It works on the settings of the window's settings database in the
// program folder (checked and created at start just as the window does);
// options override them for one run, or --save stores them. Every run-log
// line goes to standard output, and into the kept log file that the window
// writes too.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/volby_cli.h"
#include "common/dennik.h"
#include "common/subory.h"
#include "common/text.h"
#include "conversion/beh.h"
#include "conversion/kontrola_nastaveni.h"
#include "conversion/konverzie.h"
#include "conversion/mapovanie.h"
#include "conversion/texty.h"
#include "conversion/vlastny_ucet.h"
#include "conversion/zaznam_behu.h"
#include "settings/databaza.h"
#include "settings/evidencia_databazy.h"
#include "settings/mapovania.h"
#include "settings/nastavenia.h"
#include "settings/profily.h"
#include "settings/spustenie.h"
#include "sluzby/beh_profilov.h"
#include "sluzby/kontrola_profilov.h"
#include "sluzby/start.h"
#include "sluzby/suhrn.h"

namespace {

using namespace mirvano;

constexpr int kKodChybySuborov = 1;
constexpr int kKodChybnehoPouzitia = 2;
constexpr int kKodVynimiek = 3;
constexpr int kKodInejKonverzie = 4;
constexpr int kKodZastavenia = 5;
constexpr int kKodZapisuZaznamu = 6;

// The console as the run's listener: the log goes to standard output, line
// by line. A log that cannot be written (a closed pipe) does not stop the
// run; it is remembered for the exit code.
// True when the program started with standard output closed: then no line
// of the log reaches anybody, and the exit code says so.
bool vystupZatvoreny = false;

// The test seams' stop: the process ends dead, as a kill or a power cut
// would end it.
[[noreturn]] void ZastavNaMieste() {
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

// The exit code of a command that printed to standard output: 0, or
// kKodZapisuZaznamu when its lines could not be written.
int KodVypisu() {
  std::cout.flush();
  return std::cout && !vystupZatvoreny ? 0 : kKodZapisuZaznamu;
}

class KonzolovyPozorovatel final : public PozorovatelBehu {
 public:
  KonzolovyPozorovatel()
      : postupNaTerminal_(PlatformaChybovyVystupJeTerminal()), chybaVypisu_(vystupZatvoreny) {
    // Test seams: at the given step of the run the process stops dead, or
    // another program changes an export (writes the bytes of one file over
    // another, in place or by a rename).
    if (const char* k = std::getenv("MIRVANO_TEST_ZASTAV_PO_KROKU")) zastavPo_ = std::atoi(k);
    if (const char* k = std::getenv("MIRVANO_TEST_ZMEN_PO_KROKU")) zmenPo_ = std::atoi(k);
  }
  ~KonzolovyPozorovatel() override { ZmazPostup(); }

  void Riadok(const std::string& riadok) override {
    ZmazPostup();
    std::cout << riadok << '\n' << std::flush;
    if (!std::cout) {
      chybaVypisu_ = true;
      std::cout.clear();
    }
    UkazPostup();
  }
  // On a terminal, the export being converted stands on one line of
  // standard error, below the log; in a pipe or a file nothing is written.
  void Postup(int poradie, int pocet, const std::string& nazov) override {
    if (!postupNaTerminal_) return;
    ZmazPostup();
    postup_ = ZaciatokPostupu(poradie, pocet) + CitatelnyNazov(nazov);
    UkazPostup();
  }
  void Krok() override {
    ++kroky_;
    if (zmenPo_ > 0 && kroky_ == zmenPo_) ZmenExport();
    if (zastavPo_ > 0 && kroky_ == zastavPo_) ZastavNaMieste();
  }
  bool ChybaVypisu() const { return chybaVypisu_; }

 private:
  static void ZmenExport() {
    const char* subor = std::getenv("MIRVANO_TEST_ZMEN_SUBOR");
    const char* na = std::getenv("MIRVANO_TEST_ZMEN_NA");
    const char* ako = std::getenv("MIRVANO_TEST_ZMEN_AKO");
    std::string obsah;
    if (!subor || !na || !NacitajSubor(CestaZUtf8(na), obsah)) return;
    const fs::path ciel = CestaZUtf8(subor);
    if (ako && std::string_view(ako) == "nahrad") {
      const fs::path novy = fs::path(ciel) += ".novy";
      std::ofstream(novy, std::ios::binary) << obsah;
      std::error_code ignoruj;
      fs::rename(novy, ciel, ignoruj);
    } else {
      std::ofstream(ciel, std::ios::binary | std::ios::trunc) << obsah;
    }
  }

  void UkazPostup() {
    if (!postup_.empty()) std::cerr << postup_ << std::flush;
  }
  void ZmazPostup() {
    if (!postup_.empty()) std::cerr << "\r\033[K" << std::flush;
  }

  const bool postupNaTerminal_;
  std::string postup_;
  bool chybaVypisu_;
  int zastavPo_ = 0;
  int zmenPo_ = 0;
  int kroky_ = 0;
};

// The message may quote a mapping file or a sample export: shown as a file
// name is, so that none of their bytes reaches the terminal raw.
int ChybnePouzitie(const std::string& sprava) {
  std::cerr << "mirvano-cli: " << CitatelnyNazov(sprava) << "\nPomoc: mirvano-cli --help\n";
  return kKodChybnehoPouzitia;
}

// The settings check of the run tab; the console refuses an unknown
// conversion or periodicity as well. Answers the exit code, or 0 with the
// account in the form that statements take.
int OverNastavenia(ZadaneNastavenia& n) {
  const KontrolaNastaveni kontrola = SkontrolujNastavenia(n);
  if (kontrola.Problemy.empty()) {
    n.CisloUctu = kontrola.CisloUctu;
    return 0;
  }
  const ProblemNastavenia& p = kontrola.Problemy.front();
  switch (p.Kde) {
    case Nastavenie::PriecinokVstup:
      if (p.Co == Nedostatok::Nezadany)
        return ChybnePouzitie("nebol zadaný vstupný priečinok (--input)");
      return ChybnePouzitie("vstupný priečinok neexistuje: " + p.Zadane);
    case Nastavenie::PriecinokVystup:
      if (p.Co == Nedostatok::Nezadany)
        return ChybnePouzitie("nebol zadaný výstupný priečinok (--output)");
      if (p.Co == Nedostatok::RovnakyAkoVstup)
        return ChybnePouzitie("výstupný priečinok sa musí líšiť od vstupného");
      return ChybnePouzitie("výstupný priečinok neexistuje: " + p.Zadane);
    case Nastavenie::CisloUctu:
      if (p.Co == Nedostatok::Neplatny)
        return ChybnePouzitie("číslo účtu nie je platné (--account): " + p.Dovod);
      return ChybnePouzitie("nebolo zadané číslo účtu (--account)");
    case Nastavenie::Format:
      if (p.Zadane.empty())
        return ChybnePouzitie("v nastaveniach nie je zvolená konverzia (--format KONVERZIA)");
      return ChybnePouzitie("program nepozná konverziu " + p.Zadane +
                            " uloženú v nastaveniach (--format KONVERZIA)");
    case Nastavenie::Periodicita:
      return ChybnePouzitie("v nastaveniach nie je zvolená periodicita (--periodicity 0|1)");
    case Nastavenie::Mena:
      return ChybnePouzitie("mena účtu v nastaveniach nie je kód meny (--currency): " + p.Zadane);
  }
  return 0;
}

// A mapping file read and checked; fails with why, naming the file.
Vysledok<std::shared_ptr<const Mapovanie>> NacitajSuborMapovania(const std::string& subor) {
  std::string obsah;
  if (const Vysledok<void> v = NacitajSubor(CestaZUtf8(subor), obsah); !v)
    return Chyba{"súbor mapovania " + subor + " sa nedá prečítať (" + v.dovod() + ")"};
  Vysledok<Mapovanie> m = NacitajMapovanie(obsah);
  if (!m) return Chyba{"súbor mapovania " + subor + ": " + m.dovod()};
  return std::shared_ptr<const Mapovanie>(std::make_shared<Mapovanie>(std::move(*m)));
}

// --check-mapping: the sample's items and reasons, and the statement they
// would make; nothing written or stored.
int SkontrolujMapovanie(const VolbyCli& v) {
  const Vysledok<std::shared_ptr<const Mapovanie>> m =
      NacitajSuborMapovania(v.KontrolaMapovania->first);
  if (!m) return ChybnePouzitie(m.dovod());
  std::string vzorka;
  if (const Vysledok<void> precitana =
          NacitajSubor(CestaZUtf8(v.KontrolaMapovania->second), vzorka, kNajvacsiExport);
      !precitana)
    return ChybnePouzitie("vzorka " + v.KontrolaMapovania->second + " sa nedá prečítať (" +
                          precitana.dovod() + ")");
  const NahladMapovania nahlad =
      Nahlad(**m, std::move(vzorka), v.Ucet.value_or(""), v.Cislo.value_or(1));
  for (const std::string& riadok : RiadkyNahladu(**m, nahlad)) std::cout << riadok << '\n';
  if (const int kod = KodVypisu()) return kod;
  return nahlad.Rozbor.Test().JePlatny && nahlad.ZostatkyNesedia.empty() ? 0 : kKodVynimiek;
}

// The record of conversions, newest first: of every profile, or of
// `profil`, and with `od`/`po` only the exports with a statement in those
// days. Printed as it is read, page by page, so that its memory does not
// grow with the record.
int VypisHistoriu(Databaza& db, std::int64_t profil, const VolbyCli& v) {
  VyberHistorie vyber;
  vyber.IdProfilu = profil;
  vyber.Od = v.Od.value_or(0);
  vyber.Do = v.Do.value_or(0);
  bool nieco = false;
  const Vysledok<void> historia = CitajHistoriu(db, vyber, [&](ExportVEvidencii&& e) {
    nieco = true;
    std::cout << ZobrazenyCas(e.Kedy) << "  " << CitatelnyNazov(e.Nazov) << "  ("
              << (e.Profil.empty() ? "" : "profil " + e.Profil + ", ") << "účet " << e.CisloUctu
              << ")\n";
    for (const VypisVEvidencii& s : e.Vypisy)
      std::cout << "    č. " << s.Cislo << ": " << CitatelnyNazov(s.Nazov) << '\n';
    // A closed pipe ends the listing.
    return static_cast<bool>(std::cout);
  });
  if (!historia) {
    std::cerr << "mirvano-cli: záznam o konverziách sa nepodarilo prečítať (" << historia.dovod()
              << ")\n";
    return kKodChybySuborov;
  }
  if (!nieco)
    std::cout << (profil == 0 && !v.Od && !v.Do
                      ? "Záznam o konverziách je prázdny.\n"
                      : "V zázname o konverziách nie je nič, čo by zodpovedalo voľbám.\n");
  return KodVypisu();
}

// The command that confirms the next number of profile `nazov`, its name
// quoted for a shell where it needs quotes.
std::string PrikazPotvrdenia(const std::string& nazov) {
  const bool holy = std::all_of(nazov.begin(), nazov.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '.';
  });
  std::string profil = holy ? nazov : "\"";
  if (!holy) {
    for (const char c : nazov) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') profil += '\\';
      profil += c;
    }
    profil += '"';
  }
  return "mirvano-cli --save --profile " + profil + " --number N";
}

// The stored settings of a profile as the lines of a run name them, with
// the stored next number, and how to confirm it while it is unconfirmed;
// each line behind `odsadenie`. A stored mapping that cannot be used is
// named with the reason.
void VypisNastaveniaProfilu(Databaza& db, const Profil& profil, const std::string& odsadenie) {
  const UlozeneNastavenia ulozene = UlozeneNastaveniaProfilu(db, profil);
  for (const std::string& riadok : ulozene.Riadky) std::cout << odsadenie << riadok << '\n';
  if (ulozene.Nepotvrdene)
    std::cout << odsadenie
              << "Číslo ďalšieho výpisu treba potvrdiť (nastavenia sa obnovili zo šablóny alebo z "
                 "kópie bez posledných výpisov): "
              << PrikazPotvrdenia(profil.Nazov) << '\n';
}

// The stored settings of a profile, its name first.
int VypisNastavenia(Databaza& db, const Profil& profil) {
  std::cout << NadpisProfilu(profil.Nazov) << '\n';
  VypisNastaveniaProfilu(db, profil, "");
  return KodVypisu();
}

// Every profile with its settings; the one selected in the window marked,
// and the profiles that would share an output folder under one account.
int VypisProfily(Databaza& db, std::int64_t vybrany) {
  const Vysledok<std::vector<Profil>> profily = NacitajProfily(db);
  if (!profily) {
    std::cerr << "mirvano-cli: profily sa nepodarilo prečítať (" << profily.dovod() << ")\n";
    return kKodChybySuborov;
  }
  for (const Profil& p : *profily) {
    std::cout << p.Nazov << (p.Id == vybrany ? "  (vybraný v okne)" : "") << '\n';
    VypisNastaveniaProfilu(db, p, "  ");
  }
  for (const std::string& riadok : UpozorneniaProfilov(db, *profily)) std::cout << riadok << '\n';
  return KodVypisu();
}

// The line of another profile that takes the exports of the input folder of
// a run of `profil` with `zadane` by the same conversion; empty when none
// does. A run by a mapping file of its own shares its conversion with no
// profile.
std::string SpolocnyVstupBehu(Databaza& db, const Profil& profil, const ZadaneNastavenia& zadane,
                              bool vlastneMapovanie) {
  Vysledok<std::vector<Profil>> profily = NacitajProfily(db);
  if (!profily || vlastneMapovanie) return {};
  for (Profil& p : *profily)
    if (p.Id == profil.Id) {
      p.Nastavenia.PriecinokVstup = zadane.PriecinokVstup;
      p.Nastavenia.Format = zadane.Format;
      p.Nastavenia.Mena = zadane.Mena;
    }
  for (const SpolocnyVstup& d : SpolocneVstupy(db, *profily))
    if (JeVDvojici(d, profil.Nazov)) return PopisSpolocnehoVstupu(d);
  return {};
}

int ChybaNastaveni(const Databaza& db) {
  std::cerr << "mirvano-cli: nastavenia sa nepodarilo načítať zo súboru " << CestaUtf8(db.Subor())
            << "\n";
  return kKodChybySuborov;
}

// The profile of that Id with its name.
Vysledok<Profil> ProfilPodlaId(Databaza& db, std::int64_t id) {
  const Vysledok<std::vector<Profil>> profily = NacitajProfily(db);
  if (!profily) return profily.chyba();
  for (const Profil& p : *profily)
    if (p.Id == id) return p;
  return Chyba{"vybraný profil neexistuje"};
}

// A new profile of that name, with the template's settings, for --save.
Vysledok<Profil> NovyProfil(Databaza& db, const std::string& nazov) {
  Nastavenia sablona;
  sablona.Format = kKonverzie.front().Kluc;
  const Vysledok<std::int64_t> id = PridajProfil(db, nazov, NastaveniaNovehoProfilu(sablona));
  if (!id) return id.chyba();
  return ProfilPodlaId(db, *id);
}

// Why the profile named by --profile is not there: `dovod`, the profiles
// with the closest name first, and for --save the option that makes one.
std::string NeznamyProfil(Databaza& db, const VolbyCli& v, const std::string& dovod) {
  std::string text = dovod;
  if (const Vysledok<std::vector<Profil>> profily = NacitajProfily(db); profily) {
    std::string nazvy;
    for (const std::string& nazov : NazvyPodlaPodobnosti(*profily, *v.Profil))
      nazvy += (nazvy.empty() ? "" : ", ") + std::string("„") + nazov + "“";
    text += "; profily: " + nazvy;
  }
  if (v.Uloz) text += "; nový profil vytvorí voľba --new-profile";
  return text;
}

// The folders that --save is given, checked as a run checks them: one that
// does not exist, or the output folder that is the input one. Answers the
// exit code, or 0.
int OverUkladanePriecinky(const VolbyCli& v, const Nastavenia& ulozene) {
  if (!v.Vstup && !v.Vystup) return 0;
  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = v.Vstup.value_or(ulozene.PriecinokVstup);
  zadane.PriecinokVystup = v.Vystup.value_or(ulozene.PriecinokVystup);
  for (const ProblemNastavenia& p : SkontrolujNastavenia(zadane).Problemy) {
    const bool zadany = p.Kde == Nastavenie::PriecinokVstup    ? v.Vstup.has_value()
                        : p.Kde == Nastavenie::PriecinokVystup ? v.Vystup || v.Vstup
                                                               : false;
    if (!zadany || p.Co == Nedostatok::Nezadany) continue;
    if (p.Co == Nedostatok::RovnakyAkoVstup)
      return ChybnePouzitie("výstupný priečinok sa musí líšiť od vstupného");
    return ChybnePouzitie(
        std::string(p.Kde == Nastavenie::PriecinokVstup ? "vstupný" : "výstupný") +
        " priečinok neexistuje: " + p.Zadane);
  }
  return 0;
}

// --save --mapping: the mapping file stored as an import stores it (the
// stored one of that name when its text is the same) and chosen for
// `profil`. Answers the exit code, or 0.
int UlozMapovanieZoSuboru(Databaza& db, std::int64_t profil, const std::string& subor) {
  std::string json;
  if (const Vysledok<void> v = NacitajSubor(CestaZUtf8(subor), json); !v)
    return ChybnePouzitie("súbor mapovania " + subor + " sa nedá prečítať (" + v.dovod() + ")");
  Vysledok<std::int64_t> id = PridajMapovanie(db, json);
  // Stored before with this very text: that one.
  if (const Vysledok<std::vector<UlozeneMapovanie>> ulozene = NacitajMapovania(db); !id && ulozene)
    for (const UlozeneMapovanie& u : *ulozene)
      if (u.Json == json) id = u.Id;
  if (!id) return ChybnePouzitie("súbor mapovania " + subor + ": " + id.dovod());
  if (!UlozMapovanieProfilu(db, profil, *id)) {
    std::cerr << "mirvano-cli: nastavenia sa nepodarilo uložiť do súboru " << CestaUtf8(db.Subor())
              << "\n";
    return kKodChybySuborov;
  }
  return 0;
}

// The settings of this run: the stored ones, with the options over them.
ZadaneNastavenia ZadaneZVolieb(const VolbyCli& v, const Nastavenia& ulozene) {
  ZadaneNastavenia zadane;
  zadane.PriecinokVstup = v.Vstup.value_or(ulozene.PriecinokVstup);
  zadane.PriecinokVystup = v.Vystup.value_or(ulozene.PriecinokVystup);
  zadane.Format = v.Format.value_or(ulozene.Format);
  zadane.CisloUctu = v.Ucet.value_or(ulozene.CisloUctu);
  zadane.Periodicita = v.Periodicita.value_or(ulozene.Periodicita);
  zadane.Mena = v.Mena.value_or(ulozene.Mena);
  return zadane;
}

// The mapping that a run with `zadane` converts by: the mapping file given
// (`mapovanie`), or else the stored one of a profile that converts by a
// mapping; none for a built-in conversion or a stored mapping that does not
// read (NastaveniaZVolieb refuses that one with the reason).
std::shared_ptr<const Mapovanie> MapovanieBehu(Databaza& db, const ZadaneNastavenia& zadane,
                                               const Nastavenia& ulozene,
                                               std::shared_ptr<const Mapovanie> mapovanie) {
  if (mapovanie) return mapovanie;
  Nastavenia n = ulozene;
  n.Format = zadane.Format;
  Vysledok<std::shared_ptr<const Mapovanie>> m = MapovanieNastaveni(db, n);
  return m ? *m : nullptr;
}

// The account that --save stores: --account as the rule reads it for the
// conversion that the profile has once the options are stored (the mapping
// file given, `mapovanie`, among them). Fails with the exit code of a wrong
// use when the rule refuses it; answers none when no account is given.
Vysledok<std::optional<std::string>> UkladanyUcet(Databaza& db, const Profil& ulozeny,
                                                  const VolbyCli& v,
                                                  std::shared_ptr<const Mapovanie> mapovanie) {
  if (!v.Ucet) return std::optional<std::string>();
  const ZadaneNastavenia zadane = ZadaneZVolieb(v, ulozeny.Nastavenia);
  const std::shared_ptr<const Mapovanie> m =
      MapovanieBehu(db, zadane, ulozeny.Nastavenia, std::move(mapovanie));
  const Vysledok<VlastnyUcet> ucet =
      CitajVlastnyUcet(*v.Ucet, CielUctuKonverzie(zadane.Format, m.get()));
  if (!ucet) return ucet.chyba();
  return std::optional<std::string>(ucet->Text());
}

// --save: the options given become the stored settings, then the stored
// settings are printed as they now read. Folders that do not exist and an
// account that the rule refuses are refused before anything is stored.
int UlozVolby(Databaza& db, const Profil& ulozeny, const VolbyCli& v,
              std::shared_ptr<const Mapovanie> mapovanie) {
  const std::int64_t profil = ulozeny.Id;
  if (const int kod = OverUkladanePriecinky(v, ulozeny.Nastavenia)) return kod;
  const Vysledok<std::optional<std::string>> ucet = UkladanyUcet(db, ulozeny, v, mapovanie);
  if (!ucet) return ChybnePouzitie("číslo účtu nie je platné (--account): " + ucet.dovod());
  if (v.Mapovanie)
    if (const int kod = UlozMapovanieZoSuboru(db, profil, *v.Mapovanie)) return kod;
  // A stored mapping's key is taken only for a mapping that is there.
  std::optional<std::string> format = v.Format;
  if (const std::optional<std::int64_t> id = IdMapovaniaKluca(v.Format.value_or(""))) {
    if (const Vysledok<void> u = UlozMapovanieProfilu(db, profil, *id); !u) {
      if (u.kod() == KodChyby::Neexistuje)
        return ChybnePouzitie("mapovanie " + *v.Format +
                              " (--format) nie je uložené v nastaveniach");
      std::cerr << "mirvano-cli: nastavenia sa nepodarilo uložiť do súboru "
                << CestaUtf8(db.Subor()) << "\n";
      return kKodChybySuborov;
    }
    format.reset();
  }
  auto text = [](const std::optional<int>& cislo) {
    return cislo ? std::optional<std::string>(std::to_string(*cislo)) : std::nullopt;
  };
  const std::pair<Stlpec, std::optional<std::string>> dane[] = {
      {Stlpec::PriecinokVstup, v.Vstup},
      {Stlpec::PriecinokVystup, v.Vystup},
      {Stlpec::Format, format},
      {Stlpec::CisloUctu, *ucet},
      {Stlpec::CisloVypisu, text(v.Cislo)},
      {Stlpec::Periodicita, text(v.Periodicita)},
      {Stlpec::Mena, v.Mena}};
  bool ulozene = true;
  for (const auto& [stlpec, hodnota] : dane)
    if (hodnota) ulozene = UlozNastavenie(db, profil, stlpec, *hodnota) && ulozene;
  // A number given is the bookkeeper's own: it confirms an unconfirmed one.
  if (v.Cislo) ulozene = PotvrdCislo(db, profil, *v.Cislo) && ulozene;
  const Vysledok<Profil> nastavenia = ProfilPodlaId(db, profil);
  if (!ulozene || !nastavenia) {
    std::cerr << "mirvano-cli: nastavenia sa nepodarilo uložiť do súboru " << CestaUtf8(db.Subor())
              << "\n";
    return kKodChybySuborov;
  }
  return VypisNastavenia(db, *nastavenia);
}

// The run's settings: the stored ones with the options over them. A
// conversion given as an option replaces the stored one, a mapping file
// (`mapovanie`) the stored conversion or mapping; fails with the reason
// line when the stored mapping that the run would take cannot be used.
Vysledok<NastaveniaBehu> NastaveniaZVolieb(Databaza& db, const VolbyCli& v,
                                           const ZadaneNastavenia& zadane,
                                           const Nastavenia& ulozene,
                                           std::shared_ptr<const Mapovanie> mapovanie) {
  Nastavenia n;
  n.PriecinokVstup = zadane.PriecinokVstup;
  n.PriecinokVystup = zadane.PriecinokVystup;
  n.Format = zadane.Format;
  n.CisloUctu = zadane.CisloUctu;
  n.CisloVypisu = v.Cislo.value_or(ulozene.CisloVypisu);
  n.Periodicita = zadane.Periodicita;
  n.Mena = zadane.Mena;
  NastaveniaBehu volby;
  volby.Znova = v.Znova;
  volby.Skuska = v.Skuska;
  // A number given for this run numbers this run alone.
  volby.UlozitCislo = !v.Skuska && !v.Cislo;
  if (mapovanie) return NastaveniaBehuProfilu(n, volby, std::move(mapovanie));
  return NastaveniaBehuProfilu(db, n, volby);
}

// The refusal of a run that would write statements of profile `nazov`,
// whose next number is unconfirmed.
std::string NepotvrdeneCislo(const std::string& nazov) {
  return "mirvano-cli: číslo ďalšieho výpisu profilu „" + nazov +
         "“ nie je potvrdené (nastavenia sa obnovili zo šablóny alebo z kópie bez posledných "
         "výpisov). Zistite v účtovníctve číslo "
         "posledného výpisu a potvrďte číslo ďalšieho: " +
         PrikazPotvrdenia(nazov);
}

// After a command that changed user.dat, or met a page of it that does not
// read, while the program folder is still locked: its verified copy (or the
// mark that has the next start-up check it; ZalohujPoZmene). A copy that
// fails is said, and changes no exit code. Test seam:
// MIRVANO_TEST_ZASTAV_V_ZALOHE=N stops the process dead after the copy's
// N-th step.
void Zalohuj(Databaza& db, const CestyAplikacie& cesty) {
  int zastavPo = 0, kroky = 0;
  if (const char* k = std::getenv("MIRVANO_TEST_ZASTAV_V_ZALOHE")) zastavPo = std::atoi(k);
  const auto krok = [&] {
    if (zastavPo > 0 && ++kroky == zastavPo) ZastavNaMieste();
  };
  if (const Vysledok<void> zaloha = ZalohujPoZmene(db, cesty, krok); !zaloha)
    std::cerr << "mirvano-cli: " << zaloha.dovod() << '\n';
}

// Opens the kept log file in the program's data folder into `dennik`; none
// when that folder is unknown.
void OtvorDennik(std::optional<DennikBehov>& dennik) {
  const fs::path priecinokDat = PriecinokDatProgramu();
  if (!priecinokDat.empty()) dennik.emplace(SuborDennika(priecinokDat));
}

// A run of every profile: its events on to the console and the log file,
// and before each profile's run the settings it works on.
class PozorovatelVsetkych final : public PozorovatelProfilovSDennikom {
 public:
  using PozorovatelProfilovSDennikom::PozorovatelProfilovSDennikom;
  void ZaciatokProfilu(const Profil&, const NastaveniaBehu& nastavenia) override {
    for (const std::string& r : RiadkyNastaveniBehu(nastavenia)) dalsi_.Riadok(r);
  }
};

int KodBehu(const KonzolovyPozorovatel& konzola, const VysledokBehu& vysledok) {
  if (konzola.ChybaVypisu()) return kKodZapisuZaznamu;
  if (vysledok.Zastaveny) return kKodZastavenia;
  if (vysledok.Obsadeny) return kKodInejKonverzie;
  return vysledok.BezVynimiek() ? 0 : kKodVynimiek;
}

// --all-profiles: every profile in turn, each under a heading with its name.
int KonvertujVsetky(Databaza& db, const VolbyCli& v, const fs::path& program) {
  NastaveniaBehu volby;
  volby.Znova = v.Znova;
  volby.Skuska = v.Skuska;
  volby.UlozitCislo = !v.Skuska;
  KonzolovyPozorovatel konzola;
  std::optional<DennikBehov> dennik;
  OtvorDennik(dennik);
  PozorovatelSDennikom sDennikom(konzola, dennik ? &*dennik : nullptr);
  sDennikom.RiadokDennika("Konverzia všetkých profilov z mirvano-cli, priečinok programu " +
                          CestaUtf8(program));
  PozorovatelVsetkych pozorovatel(sDennikom);
  // Those whose number is unconfirmed are passed over; standard error says
  // how to confirm each.
  if (const Vysledok<std::vector<Profil>> profily = NacitajProfily(db); profily && !v.Skuska)
    for (const Profil& p : *profily)
      if (const Vysledok<bool> potvrdene = CisloPotvrdene(db, p.Id); potvrdene && !*potvrdene)
        std::cerr << NepotvrdeneCislo(p.Nazov) << '\n';
  return KodBehu(konzola, VykonajProfily(db, volby, pozorovatel));
}

// The run itself, its log on standard output and in the kept log file.
int Konvertuj(Databaza& db, const NastaveniaBehu& n, const Profil& profil,
              const fs::path& program) {
  const int ulozeneCislo = profil.Nastavenia.CisloVypisu;
  KonzolovyPozorovatel konzola;
  std::optional<DennikBehov> dennik;
  OtvorDennik(dennik);
  PozorovatelSDennikom pozorovatel(konzola, dennik ? &*dennik : nullptr);
  pozorovatel.RiadokDennika("Konverzia z mirvano-cli, priečinok programu " + CestaUtf8(program));
  pozorovatel.Riadok(NadpisProfilu(profil.Nazov));
  for (const std::string& riadok : RiadkyNastaveniBehu(n)) pozorovatel.Riadok(riadok);
  if (!n.UlozitCislo && !n.Skuska)
    pozorovatel.Riadok(
        "Číslo výpisu zadané voľbou --number platí len pre tento beh; uložené číslo "
        "ďalšieho výpisu (" +
        std::to_string(ulozeneCislo) + ") sa nezmení.");
  return KodBehu(konzola, VykonajProfil(db, profil.Id, n, pozorovatel));
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard stream gets the null device, so that no file opened
  // later (the lock, the settings) takes its number and the log's lines.
  vystupZatvoreny = (PlatformaOtvorZatvoreneStandardne() & 2) != 0;
  PlatformaPodrzUvolnenuPamat();
#ifdef SIGPIPE
  // A closed pipe (mirvano-cli ... | head) is a failed write, not a stop in
  // the middle of a run.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const Vysledok<VolbyCli> volby = NacitajVolbyCli(argc, argv);
  if (!volby) return ChybnePouzitie(volby.dovod());
  const VolbyCli& v = *volby;
  if (v.Pomoc) {
    std::cout << kPomocCli;
    return KodVypisu();
  }
  if (v.Verzia) {
    std::cout << "mirvano-cli " << VerziaProgramu() << '\n';
    return KodVypisu();
  }

  if (v.KontrolaMapovania) return SkontrolujMapovanie(v);
  std::shared_ptr<const Mapovanie> mapovanie;
  if (v.Mapovanie) {
    Vysledok<std::shared_ptr<const Mapovanie>> m = NacitajSuborMapovania(*v.Mapovanie);
    if (!m) return ChybnePouzitie(m.dovod());
    mapovanie = *m;
  }

  // The kept log holds the runs' accounts and sums: its owner's alone.
  if (const fs::path priecinokDat = PriecinokDatProgramu(); !priecinokDat.empty())
    ZuzPristupKDenniku(SuborDennika(priecinokDat));

  // One run at a time in a program folder: the lock is taken before the
  // settings are read, so the number read is the one to continue from, and
  // settings stored by --save never land in the middle of a run.
  const fs::path program = PlatformaPriecinokProgramu();
  const CestyAplikacie cesty = CestyAplikacie::Z(program);
  // Only a command that may write takes the lock, and only a command that
  // changes the settings (not a trial run) may make, restore or carry
  // across user.dat: it is never changed without the lock.
  const bool zamyka = !v.Historia && !v.Nastavenia && !v.ZoznamProfilov;
  StartProgramu startProgramu(cesty, zamyka ? ZamokStartu::Povinny : ZamokStartu::Ziadny);
  if (const std::optional<VysledokStartu> zamok = startProgramu.ZlyhanieZamku()) {
    if (zamok->Stav == VysledokStartu::Stav::InyBeh) {
      std::cerr << zamok->Sprava << '\n';
      return kKodInejKonverzie;
    }
    std::cerr << "mirvano-cli: " << zamok->Sprava << "\n";
    return kKodChybySuborov;
  }

  // The start-up of the window: shipped files, then the user's database.
  Databaza db(HesloDatabazy());
  const VysledokStartu vysledokStartu = startProgramu.Spusti(db, VerziaProgramu(), !v.Skuska);
  const VysledokSpustenia& start = vysledokStartu.Spustenie;
  if (vysledokStartu.Stav == VysledokStartu::Stav::ChybneSubory) {
    std::cerr << vysledokStartu.Sprava << '\n';
    return kKodChybySuborov;
  }
  if (vysledokStartu.Stav == VysledokStartu::Stav::TrebaPripravit) {
    const std::string volba = v.Historia         ? "--history"
                              : v.Nastavenia     ? "--settings"
                              : v.ZoznamProfilov ? "--profiles"
                                                 : "--dry-run";
    std::cerr << "mirvano-cli: " << start.Dovod << " Pripraví ho skutočný beh konverzie "
              << "(mirvano-cli bez voľby " << volba << ") alebo okno programu; s voľbou " << volba
              << " sa súbor nastavení nemení.\n";
    return kKodChybySuborov;
  }
  if (vysledokStartu.Stav != VysledokStartu::Stav::Pripravene) {
    std::cerr << "mirvano-cli: " << vysledokStartu.Sprava << '\n';
    return kKodChybySuborov;
  }
  // A user.dat replaced by the template: said once, and the run goes on.
  if (!start.Upozornenie.empty()) std::cerr << "mirvano-cli: " << start.Upozornenie << '\n';
  if (v.Historia && !v.Profil) return VypisHistoriu(db, 0, v);
  if (v.ZoznamProfilov) return VypisProfily(db, start.Profil);
  if (v.VsetkyProfily) {
    const int kod = KonvertujVsetky(db, v, program);
    if (!v.Skuska) Zalohuj(db, cesty);
    return kod;
  }

  // The profile named, or the one last selected in the window. A name that
  // no profile has makes a new one only when asked to: a typo never does.
  Vysledok<Profil> profil = v.Profil ? NajdiProfil(db, *v.Profil) : ProfilPodlaId(db, start.Profil);
  if (!profil && v.Profil && v.NovyProfil) profil = NovyProfil(db, *v.Profil);
  if (!profil && v.Profil) return ChybnePouzitie(NeznamyProfil(db, v, profil.dovod()));
  if (!profil) return ChybaNastaveni(db);
  if (v.Nastavenia) return VypisNastavenia(db, *profil);
  if (v.Historia) return VypisHistoriu(db, profil->Id, v);
  if (v.Uloz) {
    const int kod = UlozVolby(db, *profil, v, mapovanie);
    Zalohuj(db, cesty);
    return kod;
  }

  // No statement is written on a number that nobody confirmed.
  if (!v.Skuska) {
    const Vysledok<bool> potvrdene = CisloPotvrdene(db, profil->Id);
    if (!potvrdene) return ChybaNastaveni(db);
    if (!*potvrdene) {
      std::cerr << NepotvrdeneCislo(profil->Nazov) << '\n';
      return kKodChybySuborov;
    }
  }
  ZadaneNastavenia zadane = ZadaneZVolieb(v, profil->Nastavenia);
  zadane.Mapovanie = MapovanieBehu(db, zadane, profil->Nastavenia, mapovanie);
  if (const int kod = OverNastavenia(zadane)) return kod;
  // A trial writes nothing; a run would take the other profile's exports.
  if (const std::string spolocny = SpolocnyVstupBehu(db, *profil, zadane, mapovanie != nullptr);
      !spolocny.empty() && !v.Skuska)
    return ChybnePouzitie(spolocny);
  Vysledok<NastaveniaBehu> n =
      NastaveniaZVolieb(db, v, zadane, profil->Nastavenia, std::move(mapovanie));
  if (!n) return ChybnePouzitie(n.dovod());
  // The other profiles of the input folder: their exports are named as theirs.
  if (const Vysledok<std::vector<Profil>> profily = NacitajProfily(db); profily) {
    Profil behu = *profil;
    behu.Nastavenia.PriecinokVstup = zadane.PriecinokVstup;
    behu.Nastavenia.Mena = zadane.Mena;
    n->KonverzieInychProfilov = KonverzieInychProfilov(*profily, behu);
  }
  const int kod = Konvertuj(db, *n, *profil, program);
  if (!v.Skuska) Zalohuj(db, cesty);
  return kod;
}
