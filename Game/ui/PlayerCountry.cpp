#include "ui/PlayerCountry.h"

PlayerCountry* LocalPlayerCountry = nullptr;

void PlayerCountry::SetPause(bool on) {
  if (on) {
    ++pauseCount;
    paused.store(1, std::memory_order_release);
  } else {
    if (pauseCount > 0) --pauseCount;
    if (pauseCount == 0) paused.store(0, std::memory_order_release);
  }
}
