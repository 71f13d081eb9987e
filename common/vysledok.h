// One way to answer "done" or "failed": a value, or the reason why there is
// none, in Slovak words for a bookkeeper.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace mirvano {

// Why something failed.
struct Chyba {
  std::string dovod;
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
  // The reason; empty for a success.
  const std::string& dovod() const {
    static const std::string kZiadny;
    return ok() ? kZiadny : std::get<1>(obsah_).dovod;
  }

 private:
  std::variant<T, Chyba> obsah_;
};

template <>
class [[nodiscard]] Vysledok<void> {
 public:
  Vysledok() = default;
  Vysledok(Chyba chyba) : dovod_(std::move(chyba.dovod)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& dovod() const { return dovod_; }

 private:
  std::string dovod_;
  bool ok_ = true;
};

}  // namespace mirvano
