/*
 * Brings the outcome of the folder's lock and of the settings start-up to one state and one text
 * for the host. The constructor tries the lock once and keeps its error code, which ZlyhanieZamku
 * and Spusti read later, so both explain that one attempt.
 */
#include "sluzby/start.h"

#include <utility>

namespace mirvano {

namespace {

// std::errc names a portable condition, so the system's own code, such as EAGAIN on POSIX, matches
// through its category.
bool InyBeh(std::error_code kod) { return kod == std::errc::resource_unavailable_try_again; }

}  // namespace

std::string DovodZamku(const CestyAplikacie& cesty, std::error_code kod) {
  return "zámok konverzie " + CestaUtf8(cesty.CestaZamku) + " sa nepodarilo vytvoriť (" +
         PopisChyby(kod) + ")";
}

std::string RiadokZamku(const CestyAplikacie& cesty, std::error_code kod) {
  if (InyBeh(kod)) return std::string(kInaKonverzia);
  // Swaps the first byte for a capital: "zámok …" becomes "Zámok …". This holds only while
  // DovodZamku begins with a one-byte "z".
  return "Z" + DovodZamku(cesty, kod).substr(1) + ".";
}

StartProgramu::StartProgramu(CestyAplikacie cesty, ZamokStartu zamok)
    : cesty_(std::move(cesty)), rezim_(zamok) {
  // With Ziadny nothing is tried and chybaZamku_ stays clear, so its later readers check the mode
  // first.
  if (rezim_ != ZamokStartu::Ziadny) zamok_.Zamkni(cesty_.CestaZamku, chybaZamku_);
}

std::optional<VysledokStartu> StartProgramu::ZlyhanieZamku() const {
  // AkSaDa passes here even without the lock; Spusti then forbids changes instead.
  if (rezim_ != ZamokStartu::Povinny || zamok_.Drzi()) return std::nullopt;
  VysledokStartu v;
  v.Stav = InyBeh(chybaZamku_) ? VysledokStartu::Stav::InyBeh : VysledokStartu::Stav::ZamokZlyhal;
  v.Sprava = InyBeh(chybaZamku_) ? std::string(kInaKonverzia) : DovodZamku(cesty_, chybaZamku_);
  return v;
}

VysledokStartu StartProgramu::Spusti(Databaza& db, std::string_view verzia, bool mozeMenit) {
  VysledokStartu v;
  v.Spustenie = SpustenieAplikacie(db, cesty_, verzia, mozeMenit && zamok_.Drzi());
  const VysledokSpustenia& s = v.Spustenie;
  // The default text; ChybneSubory replaces it, and TrebaPripravit may put the lock's reason
  // before it.
  v.Sprava = s.Dovod;
  switch (s.Stav) {
    case StavSpustenia::Pripravene:
      v.Stav = VysledokStartu::Stav::Pripravene;
      break;
    case StavSpustenia::ChybneSubory:
      v.Stav = VysledokStartu::Stav::ChybneSubory;
      v.Sprava = TextChybySuborov(s);
      break;
    case StavSpustenia::Obsadene:
      v.Stav = VysledokStartu::Stav::Obsadene;
      break;
    case StavSpustenia::BezNastaveni:
      v.Stav = VysledokStartu::Stav::BezNastaveni;
      break;
    case StavSpustenia::TrebaPripravit:
      v.Stav = VysledokStartu::Stav::TrebaPripravit;
      // A start that wanted the lock and did not get it says why first.
      if (rezim_ != ZamokStartu::Ziadny && !zamok_.Drzi())
        v.Sprava = (InyBeh(chybaZamku_)
                        ? std::string("V tomto priečinku programu práve prebieha konverzia, preto "
                                      "program teraz nemôže pripraviť svoje nastavenia. Spustite "
                                      "ho znova, keď sa konverzia skončí.")
                        : "Z" + DovodZamku(cesty_, chybaZamku_).substr(1) +
                              ", preto program nemôže pripraviť svoje nastavenia.") +
                   "\n\n" + s.Dovod;
      break;
  }
  return v;
}

}  // namespace mirvano
