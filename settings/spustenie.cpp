#include "settings/spustenie.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

#include "common/subory.h"
#include "common/vedla.h"
#include "settings/evidencia_databazy.h"
#include "settings/profily.h"
#include "mirvano_heslo.h"
#include "mirvano_verzia.h"

namespace mirvano {

namespace fs = std::filesystem;

const std::string_view kChybaSuborov =
    "Súbory aplikácie nie sú v poriadku, preto nemožno využívať jej funkcie v plnom rozsahu.\n\n"
    "Odporúčame uskutočniť novú inštaláciu, čím sa chýbajúce alebo poškodené súbory nahradia.";

const std::array<std::string_view, 31> ZnameVerzie = {
    "1.0.1.0",  "1.0.2.0",  "1.0.2.1",  "1.0.3.0",  "1.1.0.0",  "1.1.1.0",  "1.1.2.0",  "1.1.3.0",
    "1.1.4.0",  "1.1.4.1",  "1.1.4.2",  "1.1.5.0",  "1.1.6.0",  "1.1.6.1",  "1.1.7.0",  "1.1.8.0",
    "1.1.9.0",  "1.1.10.0", "1.1.11.0", "1.1.11.1", "1.1.12.0", "1.1.12.1", "1.1.13.0", "1.1.14.0",
    "1.1.14.1", "1.1.15.0", "1.1.16.0", "1.1.16.1", "1.1.17.1", "1.1.18.1", "1.1.19.1"};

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

// What a replacement of user.dat carries across from it.
struct Prenos {
  enum class Druh {
    Nic,         // nothing: the template as it is
    Nastavenia,  // the six settings of a version without profiles, as read
    Profily,     // every profile of a version with profiles
  } druh = Druh::Nic;
  HodnotyNastaveni hodnoty;
};

// Into the fresh copy open in `db`: the settings of user.dat `stara` as
// `prenos` says. Answers the profile that a record kept before profiles
// belongs to.
Vysledok<std::int64_t> PrenesNastavenia(Databaza& db, const fs::path& stara, const Prenos& prenos) {
  if (prenos.druh == Prenos::Druh::Profily) {
    if (Vysledok<void> v = PrenesProfily(db, stara); !v) return Chyba{v.dovod()};
    return std::int64_t{0};
  }
  const std::optional<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return Chyba{"šablóna nemá profil"};
  // In this order, each as the text read; a value that the fresh profile does
  // not take leaves the template's value there. A store that fails keeps the
  // old file: its settings would be lost otherwise.
  for (std::size_t i = 0; i < prenos.hodnoty.size(); ++i) {
    if (!HodnotaStlpca(kVsetkyStlpce[i], prenos.hodnoty[i])) continue;
    if (Vysledok<void> v = UlozNastavenie(db, *profil, kVsetkyStlpce[i], prenos.hodnoty[i]); !v)
      return Chyba{v.dovod()};
  }
  // The one profile is named after its account; a name that no profile can
  // take leaves the template's.
  const std::string& ucet = prenos.hodnoty[static_cast<std::size_t>(Stlpec::CisloUctu)];
  if (NazovProfilu(ucet)) (void)PremenujProfil(db, *profil, ucet);
  return *profil;
}

// Puts the new user database together beside user.dat: a copy of the template,
// with the settings and the record of user.dat carried across as `prenos`
// says; then it takes the place of user.dat in one rename. Until that rename
// user.dat stays as it was.
bool NahradDatabazu(Databaza& db, const CestyAplikacie& cesty, const Prenos& prenos,
                    std::string& chyba) {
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
  if (!kod && prenos.druh != Prenos::Druh::Nic) {
    if (db.Pripoj(nova)) {
      // The profiles and the record of conversions of a version that keeps
      // them come along whole, or the old file stays.
      const Vysledok<std::int64_t> profil = PrenesNastavenia(db, cesty.CestaDatabaza, prenos);
      if (!profil || !PrenesEvidenciu(db, cesty.CestaDatabaza, db.Heslo(), *profil))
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

// The local time as the name of a kept copy shows it: "2026-12-16-1403".
std::string CasVNazve(std::chrono::system_clock::time_point cas) {
  const std::time_t sekundy = std::chrono::system_clock::to_time_t(cas);
  std::tm miestny{};
#ifdef _WIN32
  localtime_s(&miestny, &sekundy);
#else
  localtime_r(&sekundy, &miestny);
#endif
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M", &miestny);
  return text;
}

std::string NastaveniaObsadene(const fs::path& databaza) {
  return "Nastavenia v súbore " + CestaUtf8(databaza) +
         " práve používa iný program (napríklad ďalšie spustené okno programu Mirvano alebo "
         "zálohovací program). Počkajte, kým ho uvoľní, a spustite program znova; "
         "nastavenia zostali nezmenené.";
}

std::string UpozornenieNaZalohu(const fs::path& databaza, const std::string& verzia,
                                const fs::path& zaloha) {
  const std::string dovod =
      verzia.empty() ? " sa nedal prečítať (je poškodený alebo bol uložený s iným heslom)"
                     : " patrí neznámej verzii programu (" + verzia + ")";
  return "Súbor nastavení " + CestaUtf8(databaza) + dovod +
         ", preto program začína s predvolenými nastaveniami. Skontrolujte ich, najmä číslo "
         "ďalšieho výpisu. Pôvodný súbor zostal uložený ako " +
         CestaUtf8(zaloha) + "; ak chcete pôvodné nastavenia obnoviť, odovzdajte ho podpore.";
}

// Before user.dat of version `verzia` (empty: unreadable) is replaced, with
// `db` as VerziaDatabazy left it: answers false, with the reason in
// `vysledok`, when it must stay as it is (held locked by another program, or
// not to be opened for another reason than being no database under the
// password); keeps a copy of a user.dat whose settings are not carried across.
bool PripravNahradu(const Databaza& db, const CestyAplikacie& cesty, const std::string& verzia,
                    VysledokSpustenia& vysledok) {
  if (!KontrolaSuboru(cesty.CestaDatabaza)) return true;
  if (verzia.empty() && db.PoslednyStav() == Databaza::Stav::Obsadena) {
    vysledok.Stav = StavSpustenia::Obsadene;
    vysledok.Dovod = NastaveniaObsadene(cesty.CestaDatabaza);
    return false;
  }
  if (verzia.empty() && db.PoslednyStav() == Databaza::Stav::ChybaSuboru) {
    vysledok.Dovod = "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) +
                     " sa nepodarilo otvoriť. Pôvodný súbor zostal nezmenený.";
    return false;
  }
  if (std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) != ZnameVerzie.end()) return true;

  const Vysledok<fs::path> zaloha =
      ZalohujSubor(cesty.CestaDatabaza, std::chrono::system_clock::now());
  if (!zaloha) {
    vysledok.Dovod = "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) +
                     " treba nahradiť šablónou, ale jej kópiu sa nepodarilo odložiť (" +
                     zaloha.dovod() + "). Pôvodný súbor zostal nezmenený.";
    return false;
  }
  vysledok.ZalohaPovodnej = *zaloha;
  vysledok.Upozornenie = UpozornenieNaZalohu(cesty.CestaDatabaza, verzia, vysledok.ZalohaPovodnej);
  return true;
}

// After a failed replacement user.dat is as it was: its copy is not needed,
// and there is nothing to tell.
VysledokSpustenia ZahodZalohu(VysledokSpustenia vysledok) {
  std::error_code ignoruj;
  if (!vysledok.ZalohaPovodnej.empty()) fs::remove(vysledok.ZalohaPovodnej, ignoruj);
  vysledok.ZalohaPovodnej.clear();
  vysledok.Upozornenie.clear();
  return vysledok;
}

// The settings of the profile last selected, into `vysledok`.
void NacitajVybrany(Databaza& db, VysledokSpustenia& vysledok) {
  const std::optional<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return;
  vysledok.Profil = *profil;
  vysledok.Nastavenia = NacitajNastavenia(db, *profil);
  if (vysledok.Nastavenia) vysledok.Stav = StavSpustenia::Pripravene;
}

// True when a page of the database open in `db` does not read under the
// password or its structure is broken; a check that cannot run for another
// reason (a lock, an I/O error) finds nothing.
bool Poskodena(Databaza& db) {
  std::string odpoved;
  const Vysledok<void> v = db.Dotaz("PRAGMA quick_check(1);", {}, [&](const Databaza::Riadok& r) {
    if (odpoved.empty()) odpoved = r.Text(0);
  });
  return v ? odpoved != "ok" : db.PoslednyStav() == Databaza::Stav::Necitatelna;
}

// A user.dat of this version that is damaged past its version: kept,
// replaced by the template, and its settings loaded.
void NahradPoskodenu(Databaza& db, const CestyAplikacie& cesty, VysledokSpustenia& vysledok) {
  db.Zavri();
  if (!PripravNahradu(db, cesty, std::string(), vysledok)) return;
  if (!NahradDatabazu(db, cesty, Prenos{}, vysledok.Dovod)) {
    vysledok = ZahodZalohu(std::move(vysledok));
    return;
  }
  if (db.Pripoj(cesty.CestaDatabaza)) NacitajVybrany(db, vysledok);
}

// Which shipped file is not in order, after their check failed.
std::string ChybnySuborProgramu(const CestyAplikacie& cesty, std::string_view verziaProgramu) {
  std::vector<std::string> chybaju;
  for (const fs::path* subor : {&cesty.CestaSablona, &cesty.CestaInfo})
    if (!KontrolaSuboru(*subor)) chybaju.push_back(CestaUtf8(*subor));
  if (chybaju.size() == 1) return "Chýba súbor " + chybaju[0] + ".";
  if (chybaju.size() == 2) return "Chýbajú súbory " + chybaju[0] + " a " + chybaju[1] + ".";
  if (verziaProgramu == kNezistena) return "Verziu programu sa nepodarilo zistiť.";
  return "Súbor " + CestaUtf8(cesty.CestaSablona) +
         " je poškodený alebo nepatrí tejto verzii programu (" + std::string(verziaProgramu) +
         ").";
}

}  // namespace

std::string TextChybySuborov(const VysledokSpustenia& vysledok) {
  std::string text(kChybaSuborov);
  if (!vysledok.Dovod.empty()) text += "\n\n" + vysledok.Dovod;
  return text;
}

Vysledok<fs::path> ZalohujSubor(const fs::path& subor, std::chrono::system_clock::time_point cas) {
  std::string obsah;
  if (Vysledok<void> v = NacitajSubor(subor, obsah); !v) return Chyba{v.dovod()};
  const Vysledok<fs::path> zapisany = ZapisDocasnySubor(subor.parent_path(), obsah);
  if (!zapisany) return Chyba{zapisany.dovod()};
  const fs::path& docasny = *zapisany;
  const std::string kedy = "." + CasVNazve(cas);
  std::error_code kod;
  for (int poradie = 1; poradie <= 1000; ++poradie) {
    fs::path zaloha = subor;
    zaloha += kedy + (poradie > 1 ? "-" + std::to_string(poradie) : std::string()) + ".bak";
    kod.clear();
    if (PlatformaPremenujBezNahradenia(docasny, zaloha, kod)) {
      // The copy's name is on the disk before user.dat is replaced.
      std::error_code ignoruj;
      PlatformaSynchronizujPriecinok(subor.parent_path(), ignoruj);
      return zaloha;
    }
    if (kod != std::errc::file_exists) break;
  }
  const std::string dovod = PopisChyby(kod);
  fs::remove(docasny, kod);
  return Chyba{dovod};
}

CestyAplikacie CestyAplikacie::Z(const fs::path& priecinokProgramu) {
  CestyAplikacie c;
  if (priecinokProgramu.empty()) return c;
  c.CestaSablona = priecinokProgramu / "default.dat";
  c.CestaDatabaza = priecinokProgramu / "user.dat";
  c.CestaInfo = priecinokProgramu / "release.nfo";
  c.CestaPomoc = priecinokProgramu / "TeamViewerQS_sk.exe";
  c.CestaNovaDatabaza = priecinokProgramu / "user.dat.novy";
  c.CestaZamku = priecinokProgramu / "user.dat.lock";
  c.CestyZaloh = {priecinokProgramu / "user.dat.zaloha", priecinokProgramu / "user.dat.zaloha.2"};
  c.CestaNovejZalohy = priecinokProgramu / "user.dat.zaloha.novy";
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
  if (!db.Pripoj(cesta) || !db.Prikaz(kCitajVerziu)) return {};
  return db.Text("Cislo").value_or(std::string());
}

bool KontrolaDatabazy(Databaza& db, const fs::path& cesta, std::string_view verziaProgramu) {
  const std::string verzia = VerziaDatabazy(db, cesta);
  return !verzia.empty() && verziaProgramu != kNezistena && verzia == verziaProgramu;
}

VysledokSpustenia SpustenieAplikacie(Databaza& db, const CestyAplikacie& cesty,
                                     std::string_view verziaProgramu) {
  VysledokSpustenia vysledok;

  // The shipped files, and the version of the user database (read once: a
  // database of this version stays connected and is used as it is). Opening
  // an encrypted file costs the derivation of its key, so the template is
  // checked on a thread of its own meanwhile; it is only ever read, and
  // nothing is changed before both answered.
  bool sablonaPlatna = false;
  std::string verzia;
  {
    PracaVedla sablona([&] {
      Databaza dbSablony(db.Heslo());
      sablonaPlatna = KontrolaDatabazy(dbSablony, cesty.CestaSablona, verziaProgramu);
    });
    verzia = VerziaDatabazy(db, cesty.CestaDatabaza);
    sablona.Pockaj();
  }
  if (!sablonaPlatna || !KontrolaSuboru(cesty.CestaInfo)) {
    db.Zavri();
    vysledok.Dovod = ChybnySuborProgramu(cesty, verziaProgramu);
    return vysledok;
  }
  vysledok.Stav = StavSpustenia::BezNastaveni;

  // The user database.
  if (verzia.empty() || verzia != verziaProgramu) {
    if (!PripravNahradu(db, cesty, verzia, vysledok)) {
      db.Zavri();
      return vysledok;
    }
    Prenos prenos;
    if (std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) != ZnameVerzie.end()) {
      // The version was read, so the connection is on user.dat.
      if (!db.JePripojena() || db.Subor() != cesty.CestaDatabaza) db.Pripoj(cesty.CestaDatabaza);
      const bool sProfilmi = MaProfily(db);
      const Vysledok<int> riadky = sProfilmi ? Vysledok<int>(1) : db.Prikaz(
          "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita "
          "FROM Nastavenia;");
      bool precitane = riadky.ok();
      HodnotyNastaveni hodnoty;
      for (std::size_t i = 0; !sProfilmi && precitane && *riadky > 0 && i < hodnoty.size(); ++i) {
        std::optional<std::string> text = db.Text(NazovStlpca(kVsetkyStlpce[i]));
        precitane = text.has_value();
        if (precitane) hodnoty[i] = std::move(*text);
      }
      if (!precitane && db.PoslednyStav() == Databaza::Stav::Necitatelna) {
        // Damaged past its version: replaced as an unreadable file is.
        if (!PripravNahradu(db, cesty, std::string(), vysledok)) return vysledok;
      } else if (!precitane) {
        const bool obsadena = db.PoslednyStav() == Databaza::Stav::Obsadena;
        if (obsadena) vysledok.Stav = StavSpustenia::Obsadene;
        vysledok.Dovod = obsadena ? NastaveniaObsadene(cesty.CestaDatabaza)
                                  : "Nastavenia sa nepodarilo prečítať zo súboru " +
                                                 CestaUtf8(cesty.CestaDatabaza) + ".";
        return vysledok;
      } else {
        prenos.druh = sProfilmi ? Prenos::Druh::Profily : Prenos::Druh::Nastavenia;
        prenos.hodnoty = std::move(hodnoty);
      }
    }
    db.Zavri();
    if (!NahradDatabazu(db, cesty, prenos, vysledok.Dovod))
      return ZahodZalohu(std::move(vysledok));
    if (!db.Pripoj(cesty.CestaDatabaza)) {
      vysledok.Dovod =
          "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) + " sa nepodarilo otvoriť.";
      return vysledok;
    }
  }

  if (vysledok.ZalohaPovodnej.empty() && Poskodena(db))
    NahradPoskodenu(db, cesty, vysledok);
  else
    NacitajVybrany(db, vysledok);
  if (vysledok.Stav != StavSpustenia::Pripravene && vysledok.Dovod.empty())
    vysledok.Dovod =
        "Nastavenia sa nepodarilo načítať zo súboru " + CestaUtf8(cesty.CestaDatabaza) + ".";
  return vysledok;
}

}  // namespace mirvano
