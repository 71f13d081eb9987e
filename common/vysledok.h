// One way to answer "done" or "failed": a value, or why there is none, as a
// code that a caller acts on and a reason in Slovak words for a bookkeeper.
// Every call that can fail answers this way; none answers by an empty value,
// a -1, a false with the reason kept elsewhere, or an exception.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace mirvano {

// What kind of failure it is, for a caller that acts on it (refuses to go
// on, waits, says what to do); the reason says it to a person.
enum class KodChyby {
  Ine,          // any other failure
  Obsadene,     // another program or run holds the file or folder locked
  Necitatelne,  // a file that reads as nothing it should be: no database under the
                // password, damaged pages, text that is no mapping
  Subor,        // a file or folder that cannot be opened, read, written or made
  Odmietnute,   // the store refused a statement: a missing table or column, an error of ours
  Neexistuje,   // what was asked for is not there: a profile, a mapping, a row
  Neplatne,     // a value that the call does not take
};

// Why something failed: the reason, and what kind of failure it is.
struct Chyba {
  std::string dovod;
  KodChyby kod = KodChyby::Ine;
};

// Either a value of T or a Chyba. Vysledok<void> carries no value.
template <typename T>
class [[nodiscard]] Vysledok {
 public:
  Vysledok(T hodnota) : obsah_(std::move(hodnota)) {}
  Vysledok(Chyba chyba) : obsah_(std::move(chyba)) {}

  bool ok() const { return obsah_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(obsah_); }
  const T& operator*() const { return std::get<0>(obsah_); }
  T* operator->() { return &std::get<0>(obsah_); }
  const T* operator->() const { return &std::get<0>(obsah_); }
  // The value, or `inak` for a failure: for a caller to whom the reason does
  // not matter.
  template <typename U>
  T value_or(U&& inak) const {
    return ok() ? std::get<0>(obsah_) : static_cast<T>(std::forward<U>(inak));
  }
  // A success that holds `hodnota`; a failure equals no value.
  friend bool operator==(const Vysledok& v, const T& hodnota) { return v.ok() && *v == hodnota; }
  // The reason; empty for a success.
  const std::string& dovod() const { return chyba().dovod; }
  // The kind of failure; KodChyby::Ine for a success too.
  KodChyby kod() const { return chyba().kod; }
  // The failure, to be handed on as it is; an empty one for a success.
  const Chyba& chyba() const {
    static const Chyba kZiadna;
    return ok() ? kZiadna : std::get<1>(obsah_);
  }

 private:
  std::variant<T, Chyba> obsah_;
};

template <>
class [[nodiscard]] Vysledok<void> {
 public:
  Vysledok() = default;
  Vysledok(Chyba chyba) : chyba_(std::move(chyba)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& dovod() const { return chyba_.dovod; }
  KodChyby kod() const { return chyba_.kod; }
  const Chyba& chyba() const { return chyba_; }

 private:
  Chyba chyba_;
  bool ok_ = true;
};

}  // namespace mirvano
