/*
 * Reads, writes, copies, moves and lists files, leaving what differs between systems to the
 * Platforma... functions and turning their error codes into Slovak sentences for the user. New
 * content is mostly written under a temporary name in the target's folder and then renamed into
 * place, so a half-written file does not stand under the final name. BajtySuboru gives a file's
 * bytes from its own buffer or from a mapping, and takes the file's identity before and after
 * reading to notice a change in between. ZamokSuboru holds one lock and gives it up before it
 * takes another.
 */
#include "common/subory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <new>
#include <random>

#include "common/text.h"

namespace mirvano {

// Goes through char8_t, because a path made from plain char text is read in the system's code page
// on Windows, which would spoil names with accents.
fs::path CestaZUtf8(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string CestaUtf8(const fs::path& cesta) {
  const std::u8string text = cesta.u8string();
  return std::string(text.begin(), text.end());
}

std::string NazovUtf8(const fs::path& cesta) { return CestaUtf8(cesta.filename()); }

// Creates first and asks later: the creation itself fails when the file exists, so no other
// program can slip in between a check and the making. An existing file keeps its content and only
// has its access narrowed.
Vysledok<void> ZalozSukromnySubor(const fs::path& cesta) {
  std::error_code kod;
  if (PlatformaVytvorSukromny(cesta, kod)) return {};
  if (kod != std::errc::file_exists) return Chyba{PopisChyby(kod)};
  kod.clear();
  if (!PlatformaZuzNaVlastnika(cesta, kod)) return Chyba{PopisChyby(kod)};
  return {};
}

// A missing file answers true, as there is nothing to narrow.
bool ZuzNaVlastnika(const fs::path& cesta) {
  std::error_code kod;
  if (!fs::exists(cesta, kod)) return true;
  return PlatformaZuzNaVlastnika(cesta, kod);
}

// Compares with std::errc conditions, so an errno value from POSIX and a system code from Windows
// meet the same sentence. A code that matches none is told by its bare number, which means
// something only on the system that gave it.
std::string PopisChyby(std::error_code chyba) {
  using E = std::errc;
  if (chyba == E::no_such_file_or_directory) return "súbor alebo priečinok neexistuje";
  if (chyba == E::permission_denied || chyba == E::operation_not_permitted)
    return "prístup zamietnutý";
  if (chyba == E::file_exists) return "v cieľovom priečinku už je súbor s rovnakým názvom";
  if (chyba == E::is_a_directory) return "je to priečinok, nie súbor";
  if (chyba == E::no_space_on_device) return "na disku nie je voľné miesto";
  if (chyba == E::read_only_file_system) return "disk je len na čítanie";
  if (chyba == E::device_or_resource_busy || chyba == E::text_file_busy)
    return "súbor práve používa iný program";
  if (chyba == E::not_enough_memory) return "súbor je príliš veľký na spracovanie";
  if (chyba == E::filename_too_long) return "názov alebo cesta je príliš dlhá";
  if (chyba == E::io_error) return "chyba pri čítaní alebo zápise na disk";
  if (chyba == E::too_many_files_open) return "je otvorených príliš veľa súborov";
  return "systémová chyba č. " + std::to_string(chyba.value());
}

// Tries the endings between the bars in turn. With ".xml|.csv" the name "vypis.csv" fails on
// ".xml", the view is cut to ".csv", and that matches. An empty ending matches every name.
bool MaPriponu(std::string_view nazov, std::string_view pripona) {
  while (true) {
    const std::size_t zvislica = pripona.find('|');
    // Without a bar `zvislica` is npos, and substr takes all that is left.
    const std::string_view jedna = pripona.substr(0, zvislica);
    if (nazov.size() >= jedna.size() &&
        MaleAscii(nazov.substr(nazov.size() - jedna.size())) == MaleAscii(jedna))
      return true;
    if (zvislica == pripona.npos) return false;
    pripona.remove_prefix(zvislica + 1);
  }
}

// Folders whose names match are listed too, told apart by Typ. A folder that cannot be opened
// gives an empty list, and an error midway ends the list with what was gathered so far; the caller
// gets no error in either case.
std::vector<PolozkaZoznamu> ZoznamPriecinka(const fs::path& priecinok, std::string_view pripona) {
  std::vector<PolozkaZoznamu> zoznam;
  std::error_code chyba;
  fs::directory_iterator it(priecinok, fs::directory_options::skip_permission_denied, chyba);
  if (chyba) return zoznam;
  for (const fs::directory_iterator koniec; it != koniec; it.increment(chyba)) {
    if (chyba) break;
    std::string nazov = NazovUtf8(it->path());
    if (!MaPriponu(nazov, pripona)) continue;
    // Starts as Subor and is changed only when the status says otherwise, so an entry whose status
    // fails stays listed as a file.
    PolozkaZoznamu polozka{std::move(nazov), it->path(), PolozkaZoznamu::Druh::Subor};
    std::error_code chybaDruhu;
    const fs::file_status stav = it->status(chybaDruhu);  // follows links
    if (fs::is_directory(stav))
      polozka.Typ = PolozkaZoznamu::Druh::Priecinok;
    else if (!chybaDruhu && !fs::is_regular_file(stav))
      polozka.Typ = PolozkaZoznamu::Druh::Iny;
    zoznam.push_back(std::move(polozka));
  }
  // The system hands out entries in no promised order.
  std::sort(zoznam.begin(), zoznam.end(), [](const PolozkaZoznamu& a, const PolozkaZoznamu& b) {
    return PorovnajNazvy(a.Nazov, b.Nazov) < 0;
  });
  return zoznam;
}

namespace {

// Why a file of more than `najviac` bytes is not read.
Chyba ViacAko(std::uintmax_t najviac) {
  // Whole megabytes, rounded down: a bound of 1572864 bytes reads "1 MB", one of 500 reads "500
  // B".
  return Chyba{"súbor má viac ako " + (najviac >= (std::uintmax_t{1} << 20)
                                           ? std::to_string(najviac >> 20) + " MB"
                                           : std::to_string(najviac) + " B")};
}

}  // namespace

// Reads the whole file into `obsah`, whose memory is used again from call to call. Once past the
// folder check, each failure leaves `obsah` empty, so part of a file is not taken for the whole.
Vysledok<void> NacitajSubor(const fs::path& cesta, std::string& obsah, std::uintmax_t najviac) {
  std::error_code kod;
  if (fs::is_directory(cesta, kod))
    return Chyba{PopisChyby(std::make_error_code(std::errc::is_a_directory))};
  // An older error left in errno would otherwise be reported as the reason; when the stream sets
  // none, io_error stands in.
  errno = 0;
  std::ifstream subor(cesta, std::ios::binary);
  if (!subor) {
    obsah.clear();
    return Chyba{PopisChyby(errno ? std::error_code(errno, std::generic_category())
                                  : std::make_error_code(std::errc::io_error))};
  }
  try {
    // Read straight into a buffer of the file's size; a file that grows
    // meanwhile is read on to its end, or to one byte past the bound.
    // (A buffer that held a larger file is only cut, not filled again.)
    const auto velkost = fs::file_size(cesta, kod);
    if (!kod && velkost > najviac) {
      obsah.clear();
      return ViacAko(najviac);
    }
    // Without a known size, everything comes through the block loop below.
    if (kod) {
      obsah.clear();
    } else {
      obsah.resize(static_cast<std::size_t>(velkost));
      subor.read(obsah.data(), static_cast<std::streamsize>(obsah.size()));
      // A file that shrank meanwhile gives fewer bytes than asked; the short read also fails the
      // stream, so the loop below is skipped.
      obsah.resize(static_cast<std::size_t>(subor.gcount()));
    }
    // Read on while the file may still be within the bound: one byte past
    // it is enough to know it is not.
    char blok[1 << 16];
    while (subor && obsah.size() <= najviac) {
      const std::uintmax_t zostava = najviac - obsah.size();
      // With a bound of 10 and 10 bytes held, `zostava` is 0 and one byte is asked for; if it
      // comes, the size is 11 and the file is refused. The 1 is added only to a small remainder,
      // so a bound of the largest uintmax_t cannot overflow.
      const auto kolko =
          static_cast<std::streamsize>(zostava >= sizeof blok ? sizeof blok : zostava + 1);
      // The last block is usually short: it fails the stream but still brought bytes, which must
      // be appended before the loop ends.
      if (!subor.read(blok, kolko) && subor.gcount() == 0) break;
      obsah.append(blok, static_cast<std::size_t>(subor.gcount()));
    }
    if (subor.bad()) {
      obsah.clear();
      return Chyba{PopisChyby(std::make_error_code(std::errc::io_error))};
    }
    if (obsah.size() > najviac) {
      obsah.clear();
      return ViacAko(najviac);
    }
  } catch (const std::bad_alloc&) {
    // A new string gives the memory back, which clear() would not.
    obsah = std::string();
    return Chyba{PopisChyby(std::make_error_code(std::errc::not_enough_memory))};
  }
  return {};
}

// A mapping keeps its address when it changes owner, but the bytes of a short string lie inside
// the string object itself, so data_ is taken anew from the moved buffer_. `iny` is left without a
// mapping, or the same one would be undone twice.
BajtySuboru& BajtySuboru::operator=(BajtySuboru&& iny) noexcept {
  if (this == &iny) return *this;
  Uvolni();
  buffer_ = std::move(iny.buffer_);
  mapa_ = iny.mapa_;
  velkost_ = iny.velkost_;
  data_ = mapa_ != -1 ? iny.data_ : buffer_.data();
  identita_ = iny.identita_;
  iny.identita_ = {};
  iny.mapa_ = -1;
  iny.data_ = nullptr;
  iny.velkost_ = 0;
  return *this;
}

// Views of the earlier file's bytes end here. The identity is taken on both sides of the reading,
// and any difference in device, number, size or time of change refuses the bytes, since they may
// mix two states of the file.
Vysledok<void> BajtySuboru::Otvor(const fs::path& cesta, std::uintmax_t najviac) {
  Zatvor();
  std::error_code kod;
  if (fs::is_directory(cesta, kod))
    return Chyba{PopisChyby(std::make_error_code(std::errc::is_a_directory))};
  IdentitaSuboru pred;
  if (!PlatformaIdentita(cesta, pred, kod)) return Chyba{PopisChyby(kod)};
  Vysledok<void> v = Citaj(cesta, najviac);
  if (!v) return v;
  if (!PlatformaIdentita(cesta, identita_, kod) || identita_ != pred) {
    Zatvor();
    return Chyba{"iný program ho práve menil"};
  }
  return {};
}

// Expects the state that Zatvor leaves. Files up to kNajviacCitanych are read into buffer_; larger
// ones, and those of unknown size, are mapped. When mapping fails but `mozeCitat` says that
// reading may work, the file is read after all.
Vysledok<void> BajtySuboru::Citaj(const fs::path& cesta, std::uintmax_t najviac) {
  std::error_code kod;
  const std::uintmax_t velkost = fs::file_size(cesta, kod);
  if (!kod && velkost > najviac) return ViacAko(najviac);
  if (kod || velkost > kNajviacCitanych) {
    bool mozeCitat = false;  // Zatvor left the rest empty
    // An empty file also succeeds here, with no mapping made: data_ stays null and mapa_ stays -1.
    if (PlatformaMapuj(cesta, data_, velkost_, mapa_, mozeCitat, kod)) {
      // Mapped at the size it had then, which may have grown meanwhile.
      if (velkost_ <= najviac) return {};
      Zatvor();
      return ViacAko(najviac);
    }
    data_ = nullptr;
    velkost_ = 0;
    mapa_ = -1;
    if (!mozeCitat) return Chyba{PopisChyby(kod)};
  }
  if (Vysledok<void> v = NacitajSubor(cesta, buffer_, najviac); !v) return v;
  data_ = buffer_.data();
  velkost_ = buffer_.size();
  return {};
}

// Copies in blocks of 1 MB, then reads both files again and compares them. An existing `ciel` is
// overwritten, and after a failure whatever was written stays there for the caller to deal with.
Vysledok<void> KopirujSubor(const fs::path& zdroj, const fs::path& ciel) {
  constexpr std::size_t kBlok = std::size_t{1} << 20;
  std::vector<char> a(kBlok), b(kBlok);
  auto zlyhanie = [] {
    return Chyba{PopisChyby(errno ? std::error_code(errno, std::generic_category())
                                  : std::make_error_code(std::errc::io_error))};
  };
  errno = 0;
  {
    std::ifstream vstup(zdroj, std::ios::binary);
    std::ofstream vystup(ciel, std::ios::binary | std::ios::trunc);
    if (!vstup || !vystup) return zlyhanie();
    while (vstup.read(a.data(), static_cast<std::streamsize>(a.size())) || vstup.gcount() > 0)
      vystup.write(a.data(), vstup.gcount());
    // Closing writes out what the stream still holds, so a full disk may show only now, before the
    // check.
    vystup.close();
    if (vstup.bad() || !vystup) return zlyhanie();
  }
  std::ifstream prvy(zdroj, std::ios::binary), druhy(ciel, std::ios::binary);
  if (!prvy || !druhy) return zlyhanie();
  for (;;) {
    prvy.read(a.data(), static_cast<std::streamsize>(a.size()));
    druhy.read(b.data(), static_cast<std::streamsize>(b.size()));
    // The counts are compared first: past them the buffers hold bytes of an earlier block.
    if (prvy.gcount() != druhy.gcount() ||
        !std::equal(a.begin(), a.begin() + prvy.gcount(), b.begin()))
      return Chyba{"kópia sa líši od pôvodného súboru"};
    if (prvy.gcount() == 0) break;
  }
  if (prvy.bad() || druhy.bad()) return zlyhanie();
  return {};
}

// Goes from cheap to dear: the same identity answers true unread, another size answers false, and
// only a file of equal size with another identity is read and its fingerprint compared. Whatever
// cannot be read answers false.
bool MaTieIsteBajty(const fs::path& cesta, const IdentitaSuboru& identita,
                    const std::string& odtlacok,
                    const std::function<std::string(std::string_view)>& odtlacokBajtov) {
  IdentitaSuboru teraz;
  std::error_code kod;
  if (!PlatformaIdentita(cesta, teraz, kod)) return false;
  if (teraz == identita) return true;
  if (teraz.Velkost != identita.Velkost) return false;
  BajtySuboru subor;
  return subor.Otvor(cesta, identita.Velkost) && odtlacokBajtov(subor.Bajty()) == odtlacok;
}

// A mapping is known by mapa_ other than -1; 0 is a valid handle, the one POSIX mappings carry.
void BajtySuboru::Zatvor() {
  if (mapa_ != -1) PlatformaOdmapuj(mapa_, data_, velkost_);
  mapa_ = -1;
  data_ = nullptr;
  velkost_ = 0;
  identita_ = {};
  // buffer_ keeps its bytes: the next file is read over them, and only what
  // it has beyond them needs filling first.
}

// Unlike Zatvor, gives back the buffer's memory as well.
void BajtySuboru::Uvolni() {
  Zatvor();
  buffer_ = std::string();
}

namespace {

// The random start keeps two running programs apart, the counter two calls in one. The factor is
// odd, so the products repeat only after the counter has gone through all its values: a start of 5
// gives 5, then 2654435766. The name is free when looked at, not reserved.
fs::path NovyDocasnyNazov(const fs::path& priecinok) {
  static std::atomic<unsigned> pocitadlo{0};
  static const unsigned zaklad = std::random_device{}();
  for (;;) {
    const unsigned n = zaklad + pocitadlo.fetch_add(1) * 2654435761u;
    fs::path cesta = priecinok / (".mirvano-" + std::to_string(n) + ".tmp");
    std::error_code kod;
    // Looks at the link itself, so a link that leads nowhere still counts as a taken name.
    if (!fs::exists(fs::symlink_status(cesta, kod))) return cesta;
  }
}

}  // namespace

// On success the file belongs to the caller, who must rename or remove it.
Vysledok<fs::path> ZapisDocasnySubor(const fs::path& priecinok, std::string_view obsah,
                                     bool synchronizovat) {
  const fs::path cesta = NovyDocasnyNazov(priecinok);
  if (Vysledok<void> v = ZapisSubor(cesta, obsah, synchronizovat); !v) return v.chyba();
  return cesta;
}

Vysledok<fs::path> ZapisSukromnyDocasnySubor(const fs::path& priecinok, std::string_view obsah) {
  const fs::path cesta = NovyDocasnyNazov(priecinok);
  std::error_code kod;
  // The narrow access is set while the file is still empty, so no byte of `obsah` is ever open to
  // others.
  if (!PlatformaVytvorSukromny(cesta, kod)) return Chyba{PopisChyby(kod)};
  // Cut to nothing and written, the file keeps its mode.
  if (Vysledok<void> v = ZapisSubor(cesta, obsah, true); !v) return v.chyba();
  return cesta;
}

// Writes over the file in place, and a failed write or flush removes it, old content included. For
// content that must outlive a failure there is NahradSubor.
Vysledok<void> ZapisSubor(const fs::path& cesta, std::string_view obsah, bool synchronizovat) {
  {
    errno = 0;
    std::ofstream subor(cesta, std::ios::binary | std::ios::trunc);
    if (!subor)
      return Chyba{PopisChyby(errno ? std::error_code(errno, std::generic_category())
                                    : std::make_error_code(std::errc::io_error))};
    subor.write(obsah.data(), static_cast<std::streamsize>(obsah.size()));
    subor.close();
    if (!subor) {
      // Kept before the removal, which may set errno anew.
      const std::error_code zapis = errno ? std::error_code(errno, std::generic_category())
                                          : std::make_error_code(std::errc::io_error);
      std::error_code ignoruj;
      fs::remove(cesta, ignoruj);
      return Chyba{PopisChyby(zapis)};
    }
  }
  std::error_code kod;
  // The stream must be closed by now: on Windows the flush opens the file without sharing it for
  // writing, which an open writer would make fail.
  if (synchronizovat && !PlatformaSynchronizuj(cesta, kod)) {
    const std::string dovod = PopisChyby(kod);
    fs::remove(cesta, kod);
    return Chyba{dovod};
  }
  return {};
}

// The temporary file lies in the target's own folder, so the rename stays on one disk and swaps
// the old content for the new in one step. If only the last flush of the folder fails, an error is
// returned although the new content is already in place.
Vysledok<void> NahradSubor(const fs::path& ciel, std::string_view obsah) {
  // A bare name such as "a.txt" has no parent path; its folder is the current one.
  const fs::path priecinok = ciel.has_parent_path() ? ciel.parent_path() : fs::path(".");
  const Vysledok<fs::path> docasny = ZapisDocasnySubor(priecinok, obsah);
  if (!docasny) return docasny.chyba();
  std::error_code kod;
  fs::rename(*docasny, ciel, kod);
  if (kod) {
    const std::string dovod = PopisChyby(kod);
    fs::remove(*docasny, kod);
    return Chyba{dovod};
  }
  return SynchronizujPriecinok(priecinok);
}

Vysledok<void> SynchronizujSubory(const std::vector<fs::path>& subory) {
  if (subory.empty()) return {};
  std::error_code kod;
  if (PlatformaSynchronizujVsetky(subory, kod)) return {};
  return Chyba{PopisChyby(kod)};
}

// Must agree with the names NovyDocasnyNazov makes. At least one character has to stand in the
// middle: ".mirvano-.tmp" with its 13 characters is refused, ".mirvano-7.tmp" is accepted.
bool JeDocasnyNazov(std::string_view nazov) {
  constexpr std::string_view kZaciatok = ".mirvano-", kKoniec = ".tmp";
  return nazov.size() > kZaciatok.size() + kKoniec.size() &&
         nazov.substr(0, kZaciatok.size()) == kZaciatok &&
         nazov.substr(nazov.size() - kKoniec.size()) == kKoniec;
}

// Cannot tell a leftover from a file still being written, so no write may be under way in this
// folder. The paths are gathered first, because removing entries during the walk makes it
// unspecified what the iterator still shows.
int OdstranDocasneSubory(const fs::path& priecinok) {
  int pocet = 0;
  std::error_code kod;
  fs::directory_iterator it(priecinok, fs::directory_options::skip_permission_denied, kod);
  if (kod) return 0;
  std::vector<fs::path> docasne;
  for (const fs::directory_iterator koniec; it != koniec; it.increment(kod)) {
    if (kod) break;
    if (JeDocasnyNazov(NazovUtf8(it->path())) && it->is_regular_file(kod))
      docasne.push_back(it->path());
  }
  for (const fs::path& cesta : docasne)
    if (fs::remove(cesta, kod)) ++pocet;
  return pocet;
}

bool MaObsah(const fs::path& cesta, std::string_view obsah) {
  std::error_code kod;
  // `kod` is asked last because file_size sets it. A different size settles the answer without
  // opening the file.
  if (!fs::is_regular_file(cesta, kod) || fs::file_size(cesta, kod) != obsah.size() || kod)
    return false;
  BajtySuboru bajty;
  return bajty.Otvor(cesta) && bajty.Bajty() == obsah;
}

// Never replaces: an existing `ciel` makes it fail, and `docasny` then still belongs to the
// caller.
bool UmiestniSubor(const fs::path& docasny, const fs::path& ciel, std::error_code& kod) {
  return PlatformaPremenujBezNahradenia(docasny, ciel, kod);
}

Vysledok<void> SynchronizujPriecinok(const fs::path& priecinok) {
  std::error_code kod;
  if (PlatformaSynchronizujPriecinok(priecinok, kod)) return {};
  return Chyba{PopisChyby(kod)};
}

// On one disk this is a single rename and `krok` is not called. Across disks `krok` is called
// twice: once the copy is written, and again once it stands under its final name.
bool PresunSubor(const fs::path& zdroj, const fs::path& ciel, std::error_code& kod,
                 const std::function<void()>& krok) {
  kod.clear();
  if (PlatformaPremenujBezNahradenia(zdroj, ciel, kod)) return true;
  if (kod != std::errc::cross_device_link) return false;
  // Another disk: copy beside the target, put the copy in place, then let the
  // original go. Whatever fails, the original stays.
  std::string obsah;
  kod.clear();
  // Only spares a needless copy; a target that appears later is still refused by UmiestniSubor.
  if (fs::exists(ciel, kod)) {
    kod = std::make_error_code(std::errc::file_exists);
    return false;
  }
  if (!NacitajSubor(zdroj, obsah)) {
    kod = std::make_error_code(std::errc::io_error);
    return false;
  }
  // Written beside the target, so that putting it in place is a rename within one disk.
  const Vysledok<fs::path> zapisany = ZapisDocasnySubor(ciel.parent_path(), obsah);
  if (!zapisany) {
    kod = std::make_error_code(std::errc::io_error);
    return false;
  }
  const fs::path& docasny = *zapisany;
  if (krok) krok();
  if (!UmiestniSubor(docasny, ciel, kod)) {
    std::error_code ignoruj;
    fs::remove(docasny, ignoruj);
    return false;
  }
  // The copy must stand for good before the original goes.
  std::error_code ignoruj;
  PlatformaSynchronizujPriecinok(ciel.parent_path(), ignoruj);
  if (krok) krok();
  // When the original cannot be removed, the copy is taken back, so that the file is not left in
  // both places.
  if (!fs::remove(zdroj, kod) || kod) {
    if (!kod) kod = std::make_error_code(std::errc::io_error);
    std::error_code ignoruj;
    fs::remove(ciel, ignoruj);
    return false;
  }
  return true;
}

Vysledok<void> PresunSubor(const fs::path& zdroj, const fs::path& ciel) {
  std::error_code kod;
  if (PresunSubor(zdroj, ciel, kod)) return {};
  return Chyba{PopisChyby(kod)};
}

// Without the check for itself, an assignment to itself would drop the lock.
ZamokSuboru& ZamokSuboru::operator=(ZamokSuboru&& iny) noexcept {
  if (this != &iny) {
    Uvolni();
    handle_ = iny.handle_;
    iny.handle_ = -1;
  }
  return *this;
}

// The held lock goes first, even if the new one then fails; on POSIX, locking the same file again
// would otherwise be refused by this object's own lock.
bool ZamokSuboru::Zamkni(const fs::path& cesta, std::error_code& kod) {
  Uvolni();
  handle_ = PlatformaZamkni(cesta, kod);
  return handle_ != -1;
}

void ZamokSuboru::Uvolni() {
  if (handle_ == -1) return;
  PlatformaOdomkni(handle_);
  handle_ = -1;
}

}  // namespace mirvano
