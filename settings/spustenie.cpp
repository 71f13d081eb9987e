#include "settings/spustenie.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

#include "common/subory.h"
#include "common/text.h"
#include "common/vedla.h"
#include "conversion/konverzie.h"
#include "mirvano_heslo.h"
#include "mirvano_verzia.h"
#include "settings/evidencia_databazy.h"
#include "settings/profily.h"
#include "settings/zaloha.h"

namespace mirvano {

namespace fs = std::filesystem;

const std::string_view kChybaSuborov =
    "Súbory aplikácie nie sú v poriadku, preto nemožno využívať jej funkcie v plnom rozsahu.\n\n"
    "Odporúčame uskutočniť novú inštaláciu, čím sa chýbajúce alebo poškodené súbory nahradia.";

const std::array<std::string_view, 32> ZnameVerzie = {
    "1.0.1.0",  "1.0.2.0",  "1.0.2.1",  "1.0.3.0",  "1.1.0.0",  "1.1.1.0",  "1.1.2.0",  "1.1.3.0",
    "1.1.4.0",  "1.1.4.1",  "1.1.4.2",  "1.1.5.0",  "1.1.6.0",  "1.1.6.1",  "1.1.7.0",  "1.1.8.0",
    "1.1.9.0",  "1.1.10.0", "1.1.11.0", "1.1.11.1", "1.1.12.0", "1.1.12.1", "1.1.13.0", "1.1.14.0",
    "1.1.14.1", "1.1.15.0", "1.1.16.0", "1.1.16.1", "1.1.17.1", "1.1.18.1", "1.1.19.1", "1.1.20.1"};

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

// The key of the conversion that a version without profiles stored as the
// number `cislo`, as KlucZoStarehoCislaSql gives it: such a version kept no
// mappings, and read an empty number as 0.
std::string KlucZoStarehoCisla(const std::string& cislo) {
  const std::optional<int> c = Trim(cislo).empty() ? 0 : CeleCislo(Trim(cislo));
  return c ? std::string(KlucCisla(*c)) : std::string();
}

// Into the fresh copy open in `db`: the settings of user.dat `stara` as
// `prenos` says. Answers the profile that a record kept before profiles
// belongs to.
Vysledok<std::int64_t> PrenesNastavenia(Databaza& db, const fs::path& stara, const Prenos& prenos) {
  if (prenos.druh == Prenos::Druh::Profily) {
    if (Vysledok<void> v = PrenesProfily(db, stara); !v) return v.chyba();
    return std::int64_t{0};
  }
  const Vysledok<std::int64_t> profil = VybranyProfil(db);
  if (!profil) return Chyba{"šablóna nemá profil (" + profil.dovod() + ")", profil.kod()};
  // In this order, each as the text read; a value that the fresh profile does
  // not take leaves the template's value there. A store that fails keeps the
  // old file: its settings would be lost otherwise.
  for (std::size_t i = 0; i < prenos.hodnoty.size(); ++i) {
    std::string hodnota = prenos.hodnoty[i];
    if (kVsetkyStlpce[i] == Stlpec::Format) hodnota = KlucZoStarehoCisla(hodnota);
    if (!HodnotaStlpca(kVsetkyStlpce[i], hodnota)) continue;
    if (Vysledok<void> v = UlozNastavenie(db, *profil, kVsetkyStlpce[i], hodnota); !v)
      return v.chyba();
  }
  // The one profile is named after its account; a name that no profile can
  // take leaves the template's.
  const std::string& ucet = prenos.hodnoty[static_cast<std::size_t>(Stlpec::CisloUctu)];
  if (NazovProfilu(ucet)) (void)PremenujProfil(db, *profil, ucet);
  return *profil;
}

// Puts the new user database together beside user.dat: a copy of `zaklad`
// (the template, or a kept copy of user.dat), with the settings and the
// record of the database file `zdroj` carried across as `prenos` says, and
// with every profile's number unconfirmed when `nepotvrdene`; flushed to the
// disk, it takes the place of user.dat in one rename, and the folder is
// flushed. Until that rename user.dat stays as it was. Fails with the
// sentence that says why (KodChyby::Subor).
Vysledok<void> NahradDatabazu(Databaza& db, const CestyAplikacie& cesty, const fs::path& zaklad,
                              const Prenos& prenos, const fs::path& zdroj, bool nepotvrdene) {
  const fs::path& nova = cesty.CestaNovaDatabaza;
  // Left over by a start that was cut short: the file, and the journal of its
  // unfinished changes, which must never be played back into the fresh copy.
  std::error_code kod;
  fs::remove(nova, kod);
  fs::remove(fs::path(nova) += "-journal", kod);
  kod.clear();
  // The settings are the user's alone, from the first byte on; a template
  // installed read-only or open to all gives neither of that to the copy.
  if (PlatformaVytvorSukromny(nova, kod) && !KopirujSubor(zaklad, nova))
    kod = std::make_error_code(std::errc::io_error);
  if (!kod && (prenos.druh != Prenos::Druh::Nic || nepotvrdene)) {
    if (db.Pripoj(nova)) {
      // The profiles and the record of conversions of a version that keeps
      // them come along whole, or the old file stays.
      if (prenos.druh != Prenos::Druh::Nic) {
        const Vysledok<std::int64_t> profil = PrenesNastavenia(db, zdroj, prenos);
        if (!profil || !PrenesEvidenciu(db, zdroj, *profil))
          kod = std::make_error_code(std::errc::io_error);
      }
      // Settings that start over from the template run nothing until the
      // bookkeeper confirms where the numbering goes on.
      if (!kod && nepotvrdene && (db.JePripojena() || db.Pripoj(nova)) && !ZrusPotvrdenieCisel(db))
        kod = std::make_error_code(std::errc::io_error);
      db.Zavri();
    } else {
      kod = std::make_error_code(std::errc::io_error);
    }
  }
  if (!kod) PlatformaSynchronizuj(nova, kod);
  if (!kod) fs::rename(nova, cesty.CestaDatabaza, kod);
  if (kod) {
    std::error_code ignoruj;
    fs::remove(nova, ignoruj);
    std::string chyba = "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) +
                        " sa nepodarilo vytvoriť zo šablóny (" + PopisChyby(kod) + ").";
    if (fs::exists(cesty.CestaDatabaza, ignoruj)) chyba += " Pôvodný súbor zostal nezmenený.";
    if (kod == std::errc::permission_denied || kod == std::errc::read_only_file_system)
      chyba += " Program si ukladá nastavenia do svojho priečinka, preto doň musí môcť zapisovať.";
    return Chyba{std::move(chyba), KodChyby::Subor};
  }
  // The new name is on the disk before anything goes on from it.
  std::error_code ignoruj;
  PlatformaSynchronizujPriecinok(cesty.CestaDatabaza.parent_path(), ignoruj);
  return {};
}

// The local time `cas` as `format` of strftime shows it.
std::string MiestnyCas(std::chrono::system_clock::time_point cas, const char* format) {
  const std::time_t sekundy = std::chrono::system_clock::to_time_t(cas);
  std::tm miestny{};
#ifdef _WIN32
  localtime_s(&miestny, &sekundy);
#else
  localtime_r(&sekundy, &miestny);
#endif
  char text[32] = {};
  std::strftime(text, sizeof text, format, &miestny);
  return text;
}

// The local time as the name of a kept copy shows it: "2026-12-16-1403".
std::string CasVNazve(std::chrono::system_clock::time_point cas) {
  return MiestnyCas(cas, "%Y-%m-%d-%H%M");
}

std::string NastaveniaObsadene(const fs::path& databaza) {
  return "Nastavenia v súbore " + CestaUtf8(databaza) +
         " práve používa iný program (napríklad ďalšie spustené okno programu Mirvano alebo "
         "zálohovací program). Počkajte, kým ho uvoľní, a spustite program znova; "
         "nastavenia zostali nezmenené.";
}

// What befell user.dat of version `verzia` (empty: unreadable), as the
// middle of a sentence that begins with its name.
std::string CoSaStalo(const std::string& verzia) {
  return verzia.empty() ? " sa nedal prečítať (je poškodený alebo bol uložený s iným heslom)"
                        : " patrí neznámej verzii programu (" + verzia + ")";
}

// The sentence that names the kept copies that were there but did not read;
// empty when there were none.
std::string NecitatelneZalohy(const std::vector<fs::path>& zalohy) {
  if (zalohy.empty()) return {};
  std::string mena;
  for (const fs::path& z : zalohy) mena += (mena.empty() ? "" : ", ") + CestaUtf8(z);
  return (zalohy.size() == 1 ? " Ani záložná kópia nastavení " + mena + " sa nedala"
                             : " Ani záložné kópie nastavení " + mena + " sa nedali") +
         " prečítať.";
}

// Settings that start over from the template: every number is unconfirmed.
constexpr std::string_view kNepotvrdeneCisla =
    " Pôvodné číslovanie výpisov sa stratilo, preto sa žiadny výpis nezapíše, kým nepotvrdíte "
    "číslo ďalšieho výpisu každého profilu (na záložke Nastavenie tlačidlom Potvrdiť číslo alebo "
    "príkazom mirvano-cli --save --profile NÁZOV --number N). Zistite ho v účtovníctve podľa "
    "posledného zaúčtovaného výpisu.";

std::string UpozornenieNaZalohu(const fs::path& databaza, const std::string& verzia,
                                const fs::path& zaloha) {
  return "Súbor nastavení " + CestaUtf8(databaza) + CoSaStalo(verzia) +
         ", preto program začína s predvolenými nastaveniami. Skontrolujte ich, najmä číslo "
         "ďalšieho výpisu. Pôvodný súbor zostal uložený ako " +
         CestaUtf8(zaloha) + "; ak chcete pôvodné nastavenia obnoviť, odovzdajte ho podpore.";
}

// A user.dat restored from a kept copy.
struct Obnova {
  fs::path Zaloha;                             // the copy
  std::chrono::system_clock::time_point Kedy;  // when the copy was made
  bool Nepotvrdene = false;  // a copy that misses the last change: every number unconfirmed
};

std::string UpozornenieNaObnovu(const fs::path& databaza, const std::string& coSaStalo,
                                const Obnova& obnova, const fs::path& povodny) {
  std::string text = "Súbor nastavení " + CestaUtf8(databaza) + coSaStalo +
                     ", preto program obnovil nastavenia zo záložnej kópie " +
                     CestaUtf8(obnova.Zaloha) + " z " + MiestnyCas(obnova.Kedy, "%d.%m.%Y %H:%M") +
                     ".";
  if (!povodny.empty()) text += " Pôvodný súbor zostal uložený ako " + CestaUtf8(povodny) + ".";
  text +=
      " Výpisy a zmeny nastavení z času po vytvorení kópie (napríklad zmeny v okne programu) "
      "v nej môžu chýbať: skontrolujte číslo ďalšieho výpisu.";
  if (obnova.Nepotvrdene)
    text +=
        " Posledná kópia po zmene nastavení sa nepodarila, preto kópia nemá výpisy zapísané "
        "odvtedy." +
        std::string(kNepotvrdeneCisla);
  return text;
}

// What is wrong with user.dat when a start-up that may not change it would
// have to.
std::string TrebaPripravit(const fs::path& databaza, const std::string& verzia, bool existuje) {
  const std::string subor = "Súbor nastavení " + CestaUtf8(databaza);
  if (!existuje) return subor + " neexistuje.";
  if (verzia.empty() ||
      std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) == ZnameVerzie.end())
    return subor + CoSaStalo(verzia) + ".";
  return subor + " patrí staršej verzii programu (" + verzia +
         ") a nastavenia z neho treba preniesť do tejto verzie.";
}

// Before user.dat of version `verzia` (VerziaDatabazy's answer, or why it
// does not read) is replaced: answers false, with the reason in `vysledok`,
// when it must stay as it is (held locked by another program, not to be
// opened for another reason than being no database under the password, or
// `mozeMenit` false); keeps a copy of a user.dat whose settings are not
// carried across.
bool PripravNahradu(const CestyAplikacie& cesty, const Vysledok<std::string>& citana,
                    bool mozeMenit, VysledokSpustenia& vysledok) {
  const bool existuje = KontrolaSuboru(cesty.CestaDatabaza);
  const std::string verzia = citana ? *citana : std::string();
  if (existuje && !citana && citana.kod() == KodChyby::Obsadene) {
    vysledok.Stav = StavSpustenia::Obsadene;
    vysledok.Dovod = NastaveniaObsadene(cesty.CestaDatabaza);
    return false;
  }
  if (existuje && !citana && citana.kod() == KodChyby::Subor) {
    vysledok.Dovod = "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) +
                     " sa nepodarilo otvoriť. Pôvodný súbor zostal nezmenený.";
    return false;
  }
  if (!mozeMenit) {
    vysledok.Stav = StavSpustenia::TrebaPripravit;
    vysledok.Dovod = TrebaPripravit(cesty.CestaDatabaza, verzia, existuje);
    return false;
  }
  if (!existuje) return true;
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

// Reads from the database open in `db` (a user.dat of a known earlier
// version) what its replacement carries across: its profiles, or the six
// settings of its one row (empty texts when it has none). Fails with why it
// cannot be read.
Vysledok<void> CitajPrenos(Databaza& db, Prenos& prenos) {
  if (MaProfily(db)) {
    prenos.druh = Prenos::Druh::Profily;
    return {};
  }
  HodnotyNastaveni hodnoty;
  bool prvy = true;
  const Vysledok<void> v = db.Dotaz(
      "SELECT PriecinokVstup, PriecinokVystup, Format, CisloUctu, CisloVypisu, Periodicita "
      "FROM Nastavenia;",
      {}, [&](const Databaza::Riadok& r) {
        for (std::size_t i = 0; prvy && i < hodnoty.size(); ++i)
          hodnoty[i] = r.Text(static_cast<int>(i));
        prvy = false;
      });
  if (!v) return v;
  prenos.druh = Prenos::Druh::Nastavenia;
  prenos.hodnoty = std::move(hodnoty);
  return {};
}

// Puts the newest of the kept copies that reads in the place of user.dat:
// one of this version as it is, one of a known earlier version carried
// across as a user.dat of that version would be. A copy reads when it passes
// OverZalohu and its settings read. Answers which copy it was and when it
// was made; nothing when none could be used, and then `necitatelne` names
// the copies that were there.
std::optional<Obnova> ObnovZoZalohy(Databaza& db, const CestyAplikacie& cesty,
                                    std::string_view verziaProgramu,
                                    std::vector<fs::path>& necitatelne) {
  for (const fs::path& zaloha : cesty.CestyZaloh) {
    if (!KontrolaSuboru(zaloha)) continue;
    const Vysledok<std::string> verzia = OverZalohu(zaloha, db.Heslo());
    const bool tejtoVerzie = verzia && *verzia == verziaProgramu;
    Prenos prenos;
    bool citatelna = false;
    if (verzia && (tejtoVerzie || std::find(ZnameVerzie.begin(), ZnameVerzie.end(), *verzia) !=
                                      ZnameVerzie.end())) {
      Databaza kopia(db.Heslo());
      if (kopia.Pripoj(zaloha)) {
        const Vysledok<std::int64_t> profil = VybranyProfil(kopia);
        citatelna = tejtoVerzie ? profil && NacitajNastavenia(kopia, *profil).ok()
                                : CitajPrenos(kopia, prenos).ok();
      }
    }
    std::error_code kod;
    const auto cas = fs::last_write_time(zaloha, kod);
    // The copies miss the last change when the copy after it failed.
    const bool zastarana = KontrolaSuboru(cesty.CestaZastaranychZaloh);
    if (citatelna && !kod &&
        NahradDatabazu(db, cesty, tejtoVerzie ? zaloha : cesty.CestaSablona, prenos, zaloha,
                       zastarana))
      return Obnova{zaloha,
                    std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                        std::chrono::file_clock::to_sys(cas)),
                    zastarana};
    necitatelne.push_back(zaloha);
  }
  return std::nullopt;
}

// The settings of the profile last selected, into `vysledok`; or why they
// do not read, in its Dovod (another program holding user.dat locked makes
// the state Obsadene).
void NacitajVybrany(Databaza& db, const CestyAplikacie& cesty, VysledokSpustenia& vysledok) {
  Vysledok<Nastavenia> nastavenia = Chyba{};
  const Vysledok<std::int64_t> profil = VybranyProfil(db);
  if (profil) {
    vysledok.Profil = *profil;
    nastavenia = NacitajNastavenia(db, *profil);
  }
  const Chyba& chyba = profil ? nastavenia.chyba() : profil.chyba();
  if (profil && nastavenia) {
    vysledok.Nastavenia = std::move(*nastavenia);
    vysledok.Stav = StavSpustenia::Pripravene;
  } else if (chyba.kod == KodChyby::Obsadene) {
    vysledok.Stav = StavSpustenia::Obsadene;
    vysledok.Dovod = NastaveniaObsadene(cesty.CestaDatabaza);
  } else {
    vysledok.Dovod = "Nastavenia sa nepodarilo načítať zo súboru " +
                     CestaUtf8(cesty.CestaDatabaza) + " (" + chyba.dovod + ").";
  }
}

// True when a page of the database open in `db` does not read under the
// password or its structure is broken. Fails, with the cause, when the
// check cannot run for another reason (a lock, an I/O error).
Vysledok<bool> Poskodena(Databaza& db) {
  const Vysledok<bool> cela = db.SkontrolujStrany();
  if (cela) return !*cela;
  if (cela.kod() == KodChyby::Necitatelne) return true;
  return cela.chyba();
}

// A user.dat that does not read (no database under the password, damaged
// pages, settings that do not read), with `db` as its last read left it:
// kept (ZalohujSubor), then replaced by the newest kept copy that reads, or
// else by the template with every number unconfirmed. False, with the reason
// in `vysledok`, when user.dat stays as it is.
bool NahradNecitatelnu(Databaza& db, const CestyAplikacie& cesty, std::string_view verziaProgramu,
                       const Chyba& preco, bool mozeMenit, VysledokSpustenia& vysledok) {
  if (!PripravNahradu(cesty, preco, mozeMenit, vysledok)) return false;
  db.Zavri();
  const std::string coSaStalo = CoSaStalo(std::string());
  std::vector<fs::path> necitatelne;
  if (const std::optional<Obnova> obnova = ObnovZoZalohy(db, cesty, verziaProgramu, necitatelne)) {
    vysledok.Obnovena = obnova->Zaloha;
    vysledok.Upozornenie =
        UpozornenieNaObnovu(cesty.CestaDatabaza, coSaStalo, *obnova, vysledok.ZalohaPovodnej);
    return true;
  }
  vysledok.Upozornenie += NecitatelneZalohy(necitatelne) + std::string(kNepotvrdeneCisla);
  if (const Vysledok<void> v = NahradDatabazu(db, cesty, cesty.CestaSablona, Prenos{}, {}, true);
      !v) {
    vysledok.Dovod = v.dovod();
    vysledok = ZahodZalohu(std::move(vysledok));
    return false;
  }
  return true;
}

// No user.dat: the newest kept copy that reads; else the template, whose
// numbering is confirmed only when no copy was there (a new installation).
bool VytvorChybajucu(Databaza& db, const CestyAplikacie& cesty, std::string_view verziaProgramu,
                     VysledokSpustenia& vysledok) {
  std::vector<fs::path> necitatelne;
  if (const std::optional<Obnova> obnova = ObnovZoZalohy(db, cesty, verziaProgramu, necitatelne)) {
    vysledok.Obnovena = obnova->Zaloha;
    vysledok.Upozornenie = UpozornenieNaObnovu(cesty.CestaDatabaza, " chýbal", *obnova, {});
    return true;
  }
  const bool nepotvrdene = !necitatelne.empty();
  if (nepotvrdene)
    vysledok.Upozornenie = "Súbor nastavení " + CestaUtf8(cesty.CestaDatabaza) +
                           " chýbal, preto program začína s predvolenými nastaveniami." +
                           NecitatelneZalohy(necitatelne) + std::string(kNepotvrdeneCisla);
  const Vysledok<void> v = NahradDatabazu(db, cesty, cesty.CestaSablona, Prenos{}, {}, nepotvrdene);
  if (v) return true;
  vysledok.Dovod = v.dovod();
  vysledok.Upozornenie.clear();
  return false;
}

// A user.dat of this version encrypted as earlier versions did (one that an
// earlier build of it made, or a copy of one restored), open in `db`, is
// written anew as this program encrypts files (Databaza::PrevedNaNove) into
// a file of its owner's alone, flushed, and takes its place in one rename;
// `db` is then connected to it. When that fails user.dat stays as it was
// and is read as it is: its settings are in order either way.
void PrevedSifrovanie(Databaza& db, const CestyAplikacie& cesty) {
  const fs::path& nova = cesty.CestaNovaDatabaza;
  std::error_code kod;
  fs::remove(nova, kod);
  fs::remove(fs::path(nova) += "-journal", kod);
  kod.clear();
  bool prevedena = PlatformaVytvorSukromny(nova, kod) && db.PrevedNaNove(nova).ok() &&
                   PlatformaSynchronizuj(nova, kod);
  db.Zavri();
  if (prevedena) {
    fs::rename(nova, cesty.CestaDatabaza, kod);
    prevedena = !kod;
  }
  if (prevedena) PlatformaSynchronizujPriecinok(cesty.CestaDatabaza.parent_path(), kod);
  if (!prevedena) fs::remove(nova, kod);
  // Open again either way: a file that no longer opens fails the reading of
  // the settings that follows, with its reason.
  static_cast<void>(db.Pripoj(cesty.CestaDatabaza));
}

// Takes every access of others away from the settings and the copies kept
// of them in the program folder: user.dat with the journal of a change cut
// short, the kept copies (CestyZaloh) and the copies of user.dat that a
// replacement kept (user.dat.*.bak). A file that cannot be narrowed
// (another user's) is left as it is.
void ZuzPristupKNastaveniam(const CestyAplikacie& cesty) {
  if (cesty.CestaDatabaza.empty()) return;
  ZuzNaVlastnika(cesty.CestaDatabaza);
  ZuzNaVlastnika(fs::path(cesty.CestaDatabaza) += "-journal");
  for (const fs::path& zaloha : cesty.CestyZaloh) ZuzNaVlastnika(zaloha);
  const std::string zaciatok = NazovUtf8(cesty.CestaDatabaza) + ".";
  std::error_code kod;
  for (fs::directory_iterator it(cesty.CestaDatabaza.parent_path(), kod), koniec;
       !kod && it != koniec; it.increment(kod)) {
    const std::string nazov = NazovUtf8(it->path());
    if (nazov.starts_with(zaciatok) && nazov.ends_with(".bak")) ZuzNaVlastnika(it->path());
  }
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
         " je poškodený alebo nepatrí tejto verzii programu (" + std::string(verziaProgramu) + ").";
}

}  // namespace

std::string TextChybySuborov(const VysledokSpustenia& vysledok) {
  std::string text(kChybaSuborov);
  if (!vysledok.Dovod.empty()) text += "\n\n" + vysledok.Dovod;
  return text;
}

Vysledok<fs::path> ZalohujSubor(const fs::path& subor, std::chrono::system_clock::time_point cas) {
  std::string obsah;
  if (Vysledok<void> v = NacitajSubor(subor, obsah); !v) return v.chyba();
  const Vysledok<fs::path> zapisany = ZapisSukromnyDocasnySubor(subor.parent_path(), obsah);
  if (!zapisany) return zapisany.chyba();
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
  c.CestaKontroly = priecinokProgramu / "user.dat.kontrola";
  c.CestaZastaranychZaloh = priecinokProgramu / "user.dat.zaloha.zastarana";
  c.CestaPoslednejKontroly = priecinokProgramu / "user.dat.skontrolovany";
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

Vysledok<std::string> VerziaDatabazy(Databaza& db, const fs::path& cesta) {
  if (!KontrolaSuboru(cesta))
    return Chyba{"súbor " + CestaUtf8(cesta) + " neexistuje", KodChyby::Neexistuje};
  if (Vysledok<void> v = db.Pripoj(cesta); !v) return v.chyba();
  std::string verzia;
  const Vysledok<void> v = db.Dotaz(kCitajVerziu, {}, [&](const Databaza::Riadok& r) {
    if (verzia.empty()) verzia = r.Text(0);
  });
  if (!v) return v.chyba();
  if (verzia.empty()) return Chyba{"databáza nastavení nemá verziu", KodChyby::Necitatelne};
  return verzia;
}

bool KontrolaDatabazy(Databaza& db, const fs::path& cesta, std::string_view verziaProgramu) {
  const Vysledok<std::string> verzia = VerziaDatabazy(db, cesta);
  return verzia && verziaProgramu != kNezistena && *verzia == verziaProgramu;
}

VysledokSpustenia SpustenieAplikacie(Databaza& db, const CestyAplikacie& cesty,
                                     std::string_view verziaProgramu, bool mozeMenit) {
  VysledokSpustenia vysledok;
  // No change of the settings themselves: made whether or not this start-up
  // may change them.
  ZuzPristupKNastaveniam(cesty);
  // Seen before user.dat is opened, which plays a journal back.
  const bool skontrolovat = KontrolaSuboru(cesty.CestaKontroly) ||
                            KontrolaSuboru(fs::path(cesty.CestaDatabaza) += "-journal") ||
                            !KontrolaSuboru(cesty.CestyZaloh[0]);

  // The shipped files, and the version of the user database (read once: a
  // database of this version stays connected and is used as it is). A
  // user.dat of the earlier encryption costs the derivation of its key to
  // open, so the template is checked on a thread of its own meanwhile; it is
  // only ever read, and nothing is changed before both answered.
  bool sablonaPlatna = false;
  Vysledok<std::string> citana = Chyba{};
  {
    PracaVedla sablona([&] {
      Databaza dbSablony(db.Heslo());
      sablonaPlatna = KontrolaDatabazy(dbSablony, cesty.CestaSablona, verziaProgramu);
    });
    citana = VerziaDatabazy(db, cesty.CestaDatabaza);
    sablona.Pockaj();
  }
  if (!sablonaPlatna || !KontrolaSuboru(cesty.CestaInfo)) {
    db.Zavri();
    vysledok.Dovod = ChybnySuborProgramu(cesty, verziaProgramu);
    return vysledok;
  }
  vysledok.Stav = StavSpustenia::BezNastaveni;

  // The user database.
  const bool existuje = KontrolaSuboru(cesty.CestaDatabaza);
  const std::string verzia = citana ? *citana : std::string();
  const bool znama = std::find(ZnameVerzie.begin(), ZnameVerzie.end(), verzia) != ZnameVerzie.end();
  bool nahradena = false;
  if (!existuje) {
    if (!PripravNahradu(cesty, citana, mozeMenit, vysledok)) return vysledok;
    db.Zavri();
    if (!VytvorChybajucu(db, cesty, verziaProgramu, vysledok)) return vysledok;
    nahradena = true;
  } else if (!citana) {
    if (!NahradNecitatelnu(db, cesty, verziaProgramu, citana.chyba(), mozeMenit, vysledok)) {
      db.Zavri();
      return vysledok;
    }
    nahradena = true;
  } else if (verzia != verziaProgramu && !znama) {
    // A newer program's file is never replaced by an older copy: the
    // template, with every number unconfirmed.
    if (!PripravNahradu(cesty, citana, mozeMenit, vysledok)) {
      db.Zavri();
      return vysledok;
    }
    db.Zavri();
    vysledok.Upozornenie += std::string(kNepotvrdeneCisla);
    if (const Vysledok<void> v = NahradDatabazu(db, cesty, cesty.CestaSablona, Prenos{}, {}, true);
        !v) {
      vysledok.Dovod = v.dovod();
      return ZahodZalohu(std::move(vysledok));
    }
    nahradena = true;
  } else if (verzia != verziaProgramu) {
    if (!PripravNahradu(cesty, citana, mozeMenit, vysledok)) {
      db.Zavri();
      return vysledok;
    }
    // The version was read, so the connection is on user.dat.
    Vysledok<void> otvorena;
    if (!db.JePripojena() || db.Subor() != cesty.CestaDatabaza)
      otvorena = db.Pripoj(cesty.CestaDatabaza);
    Prenos prenos;
    const Vysledok<void> prenesena = otvorena ? CitajPrenos(db, prenos) : otvorena;
    if (prenesena) {
      db.Zavri();
      if (const Vysledok<void> v =
              NahradDatabazu(db, cesty, cesty.CestaSablona, prenos, cesty.CestaDatabaza, false);
          !v) {
        vysledok.Dovod = v.dovod();
        return vysledok;
      }
    } else if (prenesena.kod() == KodChyby::Necitatelne) {
      // Damaged past its version: replaced as an unreadable file is.
      if (!NahradNecitatelnu(db, cesty, verziaProgramu, prenesena.chyba(), mozeMenit, vysledok)) {
        db.Zavri();
        return vysledok;
      }
    } else {
      const bool obsadena = prenesena.kod() == KodChyby::Obsadene;
      db.Zavri();
      if (obsadena) vysledok.Stav = StavSpustenia::Obsadene;
      vysledok.Dovod = obsadena ? NastaveniaObsadene(cesty.CestaDatabaza)
                                : "Nastavenia sa nepodarilo prečítať zo súboru " +
                                      CestaUtf8(cesty.CestaDatabaza) + ".";
      return vysledok;
    }
    nahradena = true;
  }
  if (nahradena && !db.Pripoj(cesty.CestaDatabaza)) {
    vysledok.Dovod =
        "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) + " sa nepodarilo otvoriť.";
    return vysledok;
  }

  // A file of this version, used as it was found, may be damaged past its
  // version row: every page is read where that pays.
  // The mark of a check still owed stays until a check has run.
  const Vysledok<bool> poskodena =
      !nahradena && skontrolovat ? Poskodena(db) : Vysledok<bool>(false);
  if (poskodena && *poskodena) {
    db.Zavri();
    if (!NahradNecitatelnu(db, cesty, verziaProgramu,
                           Chyba{"databáza nastavení je poškodená", KodChyby::Necitatelne},
                           mozeMenit, vysledok))
      return vysledok;
    if (!db.Pripoj(cesty.CestaDatabaza)) {
      vysledok.Dovod =
          "Databázu nastavení " + CestaUtf8(cesty.CestaDatabaza) + " sa nepodarilo otvoriť.";
      return vysledok;
    }
  }
  if (mozeMenit && poskodena.ok()) {
    std::error_code ignoruj;
    fs::remove(cesty.CestaKontroly, ignoruj);
  }
  if (mozeMenit && db.SifrovanieSuboru() == Databaza::Sifrovanie::Povodne)
    PrevedSifrovanie(db, cesty);
  NacitajVybrany(db, cesty, vysledok);
  return vysledok;
}

}  // namespace mirvano
