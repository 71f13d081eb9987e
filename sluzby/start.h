// The start of a host (the window or mirvano-cli) on a program folder: the
// folder's lock (user.dat.lock), under which alone user.dat is made,
// restored or carried across, then the start-up of the settings store
// (SpustenieAplikacie), and what each outcome means to the host, in the
// words it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/subory.h"
#include "settings/databaza.h"
#include "settings/spustenie.h"

namespace mirvano {

// The line of a run refused because another run holds the program folder.
inline constexpr std::string_view kInaKonverzia =
    "V tomto priečinku programu už prebieha iná konverzia.";
// Why the program folder's lock `cesty.CestaZamku` could not be made (a
// failure `kod` other than another run holding it), for the caller's
// sentence: "zámok konverzie … sa nepodarilo vytvoriť (…)".
std::string DovodZamku(const CestyAplikacie& cesty, std::error_code kod);
// The line of the run log for a lock that could not be taken: kInaKonverzia
// when another run holds it, else DovodZamku as a sentence.
std::string RiadokZamku(const CestyAplikacie& cesty, std::error_code kod);

// How a start uses the program folder's lock.
enum class ZamokStartu {
  // Takes none, and changes no user.dat: a command that only reads.
  Ziadny,
  // Takes it when it can; without it the start-up only reads: the window,
  // which a run from the console may be holding the folder for.
  AkSaDa,
  // Cannot start without it: a run, or --save.
  Povinny,
};

// How a start ended.
struct VysledokStartu {
  enum class Stav {
    Pripravene,      // the settings of the profile last selected came
    InyBeh,          // another run holds the program folder (ZamokStartu::Povinny)
    ZamokZlyhal,     // the lock could not be made (ZamokStartu::Povinny)
    ChybneSubory,    // the shipped files are not in order: the "Chyba" box
    Obsadene,        // user.dat is held locked by another program: the "Chyba" box
    BezNastaveni,    // no settings came: the general error box
    TrebaPripravit,  // user.dat needs preparing, which this start may not do
  };
  Stav Stav = Stav::ChybneSubory;
  // What the host shows for every state but Pripravene: TextChybySuborov,
  // kInaKonverzia, DovodZamku, or the start-up's reason; for TrebaPripravit
  // of a start whose lock was taken by another run (or could not be made),
  // first why the program could not prepare its settings and when to try
  // again, then, after an empty line, the reason.
  std::string Sprava;
  // The start-up's own answer, when it ran.
  VysledokSpustenia Spustenie;
};

// One start of a host: the lock taken as asked when it is made, the
// start-up of the settings store when asked for, the lock let go with it.
class StartProgramu {
 public:
  // Takes the lock of `cesty` as `zamok` asks, on the caller's thread.
  StartProgramu(CestyAplikacie cesty, ZamokStartu zamok);
  StartProgramu(const StartProgramu&) = delete;
  StartProgramu& operator=(const StartProgramu&) = delete;

  // Why a start that cannot go on without the lock does not go on
  // (InyBeh, ZamokZlyhal); none when it may.
  std::optional<VysledokStartu> ZlyhanieZamku() const;
  // The start-up of the settings store into `db` (SpustenieAplikacie) for
  // program version `verzia`, on any one thread: user.dat is made,
  // restored, carried across or replaced only while the lock is held and
  // when `mozeMenit` (not a trial run). On success `db` stays connected to
  // user.dat. Not to be called after ZlyhanieZamku said no.
  VysledokStartu Spusti(Databaza& db, std::string_view verzia, bool mozeMenit = true);
  // The lock, held from the constructor on when it could be taken; it goes
  // with this object, or when let go.
  ZamokSuboru& Zamok() { return zamok_; }

 private:
  CestyAplikacie cesty_;
  ZamokStartu rezim_;
  ZamokSuboru zamok_;
  std::error_code chybaZamku_;
};

}  // namespace mirvano
