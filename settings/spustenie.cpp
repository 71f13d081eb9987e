#include "spustenie.h"

#include <algorithm>
#include <system_error>

#include "evidencia_databazy.h"
#include "mirvano_heslo.h"
#include "mirvano_verzia.h"
#include "subory.h"

namespace mirvano {

namespace fs = std::filesystem;

const std::string_view kChybaSuborov =
    "Súbory aplikácie nie sú v poriadku, preto nemožno využívať jej funkcie v plnom rozsahu.\n\n"
    "Odporúčame uskutočniť novú inštaláciu, čím sa chýbajúce alebo poškodené súbory nahradia.";

const std::array<std::string_view, 28> ZnameVerzie = {
    "1.0.1.0",  "1.0.2.0",  "1.0.2.1",  "1.0.3.0",  "1.1.0.0",  "1.1.1.0",  "1.1.2.0",
    "1.1.3.0",  "1.1.4.0",  "1.1.4.1",  "1.1.4.2",  "1.1.5.0",  "1.1.6.0",  "1.1.6.1",
    "1.1.7.0",  "1.1.8.0",  "1.1.9.0",  "1.1.10.0", "1.1.11.0", "1.1.11.1", "1.1.12.0",
    "1.1.12.1", "1.1.13.0", "1.1.14.0", "1.1.14.1", "1.1.15.0", "1.1.16.0", "1.1.16.1"};

namespace {

constexpr char kCitajVerziu[] = "SELECT Cislo FROM Verzia;";

// Four dot-separated numbers, each one that a version resource can hold.
bool JeVerzia(std::string_view text) {
  int casti = 0;
  while (true) {
    const std::size_t bodka = std::min(text.find('.'), text.size());
    const std::string_view cast = text.substr(0, bodka);
    if (cast.empty() || cast.size() > 5 ||
        !std::all_of(cast.begin(), cast.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoul(std::string(cast)) > 65535)
      return false;
    ++casti;
    if (bodka == text.size()) break;
    text.remove_prefix(bodka + 1);
  }
  return casti == 4;
}

using HodnotyNastaveni = std::array<std::string, std::size(kVsetkyStlpce)>;

// Puts the new user database together beside user.dat: a copy of the template,
// with `prenesene` stored into it when given; then it takes the place of
// user.dat in one rename. Until that rename user.dat stays as it was.
bool NahradDatabazu(Databaza& db, const CestyAplikacie& cesty,
                    const std::optional<HodnotyNastaveni>& prenesene, std::string& chyba) {
  const fs::path& nova = cesty.CestaNovaDatabaza;
  // Left over by a start that was cut short: the file, and the journal of its
  // unfinished changes, which must never be played back into the fresh copy.
  std::error_code kod;
  fs::remove(nova, kod);
  fs::remove(fs::path(nova) += "-journal", kod);
  kod.clear();
  fs::copy_file(cesty.CestaSablona, nova, fs::copy_options::overwrite_existing, kod);
  if (!kod) {
    // A template installed read-only must not give a user database that
    // silently refuses every change.
    std::error_code ignoruj;
    fs::permissions(nova, fs::perms::owner_write, fs::perm_options::add, ignoruj);
  }
  if (!kod && prenesene) {
    if (db.Pripoj(nova)) {
      // In this order, each as the text read; a value that the fresh row does
      // not take leaves the template's value there.
      for (std::size_t i = 0; i < prenesene->size(); ++i)
        UlozNastavenie(db, kVsetkyStlpce[i], (*prenesene)[i]);
      // The record of conversions of a version that keeps one comes along
      // whole, or the old file stays.
      if (const Vysledok<void> v = PrenesEvidenciu(db, cesty.CestaDatabaza, db.Heslo()); !v)
        kod = std::make_error_code(std::errc::io_error);
      db.Zavri();
    } else {
      kod = std::make_error_code(std::errc::io_error);
    }
  }
  if (!kod) fs::rename(nova, cesty.CestaDatabaza, kod);
  if (kod) {
    std::error_code ignoruj;
    fs::remove(nova, ignoruj);
    chyba = "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) +
            " sa nepodarilo vytvoriť zo šablóny (" + PopisChyby(kod) + ").";
    if (fs::exists(cesty.CestaDatabaza, ignoruj)) chyba += " Pôvodný súbor zostal nezmenený.";
    if (kod == std::errc::permission_denied || kod == std::errc::read_only_file_system)
      chyba += " Program si ukladá nastavenia do svojho priečinka, preto doň musí môcť zapisovať.";
    return false;
  }
  return true;
}

}  // namespace

CestyAplikacie CestyAplikacie::Z(const fs::path& priecinokProgramu) {
  CestyAplikacie c;
  if (priecinokProgramu.empty()) return c;
  c.CestaSablona = priecinokProgramu / "default.dat";
  c.CestaDatabaza = priecinokProgramu / "user.dat";
  c.CestaInfo = priecinokProgramu / "release.nfo";
  c.CestaPomoc = priecinokProgramu / "TeamViewerQS_sk.exe";
  c.CestaNovaDatabaza = priecinokProgramu / "user.dat.novy";
  c.CestaZamku = priecinokProgramu / "user.dat.lock";
  return c;
}

std::string HesloDatabazy() { return MIRVANO_HESLO_DATABAZY; }

std::string VerziaProgramu() {
  const std::string_view verzia = MIRVANO_VERZIA;
  return JeVerzia(verzia) ? std::string(verzia) : std::string(kNezistena);
}

bool KontrolaSuboru(const fs::path& cesta) {
  std::error_code kod;
  return !cesta.empty() && fs::is_regular_file(cesta, kod);
}

std::string VerziaDatabazy(Databaza& db, const fs::path& cesta) {
  if (!KontrolaSuboru(cesta)) return {};
  if (!db.Pripoj(cesta) || db.SQL(kCitajVerziu) < 0) return {};
  return db.Text("Cislo").value_or(std::string());
}

bool KontrolaDatabazy(Databaza& db, const fs::path& cesta, std::string_view verziaProgramu) {
  const std::string verzia = VerziaDatabazy(db, cesta);
  return !verzia.empty() && verziaProgramu != kNezistena && verzia == verziaProgramu;
}

VysledokSpustenia SpustenieAplikacie(Databaza& db, const CestyAplikacie& cesty,
                                     std::string_view verziaProgramu) {
  VysledokSpustenia vysledok;

  // The shipped files. The template is only ever read.
  if (!KontrolaDatabazy(db, cesty.CestaSablona, verziaProgramu) ||
      !KontrolaSuboru(cesty.CestaInfo)) {
    db.Zavri();
    return vysledok;
  }
  vysledok.ok = true;

  // The user database. Its version is read once: a database of this version
  // stays connected and is used as it is.
  const std::string verzia = VerziaDatabazy(db, cesty.CestaDatabaza);
  if (verzia.empty() || verzia != verziaProgramu) {
    std::optional<HodnotyNastaveni> prenesene;
    if (std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) != ZnameVerzie.end()) {
      // The version was read, so the connection is on user.dat.
      if (!db.JePripojena() || db.Subor() != cesty.CestaDatabaza) db.Pripoj(cesty.CestaDatabaza);
      int riadky = db.SQL(
          "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita "
          "FROM Nastavenia;");
      HodnotyNastaveni hodnoty;
      for (std::size_t i = 0; riadky > 0 && i < hodnoty.size(); ++i) {
        std::optional<std::string> text = db.Text(NazovStlpca(kVsetkyStlpce[i]));
        if (!text) {
          riadky = -1;
          break;
        }
        hodnoty[i] = std::move(*text);
      }
      if (riadky < 0) {
        vysledok.chyba =
            "Nastavenia sa nepodarilo prečítať zo súboru " + CestaUtf8(cesty.CestaDatabaza) + ".";
        return vysledok;
      }
      prenesene = std::move(hodnoty);
    }
    db.Zavri();
    if (!NahradDatabazu(db, cesty, prenesene, vysledok.chyba)) return vysledok;
    if (!db.Pripoj(cesty.CestaDatabaza)) {
      vysledok.chyba =
          "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) + " sa nepodarilo otvoriť.";
      return vysledok;
    }
  }

  vysledok.nastavenia = NacitajNastavenia(db);
  if (!vysledok.nastavenia)
    vysledok.chyba =
        "Nastavenia sa nepodarilo načítať zo súboru " + CestaUtf8(cesty.CestaDatabaza) + ".";
  return vysledok;
}

}  // namespace mirvano
