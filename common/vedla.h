// Work done beside the calling thread, on a second core where the machine
// has one: a fingerprint computed while a file is parsed or written.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace mirvano {

// Runs `praca` on a thread of its own from construction on. Pockaj waits for
// it and throws what it threw. With no thread to be had, `praca` runs in
// Pockaj instead. The destructor waits as well, so that whatever the work
// reads may be declared before it and outlive it.
class PracaVedla {
 public:
  explicit PracaVedla(std::function<void()> praca);
  ~PracaVedla();
  PracaVedla(const PracaVedla&) = delete;
  PracaVedla& operator=(const PracaVedla&) = delete;

  // Waits until the work is done; throws what it threw. Once is enough: a
  // second call does nothing.
  void Pockaj();

 private:
  void Vykonaj() noexcept;

  std::function<void()> praca_;
  std::thread vlakno_;
  std::exception_ptr chyba_;
  bool vykonana_ = false;
};

}  // namespace mirvano
