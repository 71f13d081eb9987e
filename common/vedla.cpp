/*
 * Hands one piece of work to a thread and carries its exception back through chyba_, which needs
 * no lock because Pockaj reads it only after the join or after running the work itself.
 */
#include "common/vedla.h"

#include <system_error>
#include <utility>

namespace mirvano {

PracaVedla::PracaVedla(std::function<void()> praca) : praca_(std::move(praca)) {
  try {
    vlakno_ = std::thread([this] { Vykonaj(); });
  } catch (const std::system_error&) {
    // No thread to be had: the work runs in Pockaj.
  }
}

PracaVedla::~PracaVedla() {
  if (vlakno_.joinable()) vlakno_.join();
}

void PracaVedla::Vykonaj() noexcept {
  try {
    praca_();
  } catch (...) {
    chyba_ = std::current_exception();
  }
}

void PracaVedla::Pockaj() {
  if (vykonana_) return;
  // Set before anything can throw, so a later call returns at once.
  vykonana_ = true;
  if (vlakno_.joinable())
    vlakno_.join();
  else
    Vykonaj();
  if (chyba_) std::rethrow_exception(std::exchange(chyba_, nullptr));
}

}  // namespace mirvano
