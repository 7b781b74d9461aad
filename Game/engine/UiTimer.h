#pragma once
// A countdown in real time for interface elements: the game timer's tick count runs on
// while the game is paused, so a delay does too. A unit is 70 ticks (1.05 s).
#include <cstdint>
#include <string>

#include "engine/InfoMarker.h"

inline constexpr uint32_t kUiTimerTicksPerUnit = 70;

class UiTimer : public InfoMarker {
 public:
  // n = 0 gives a timer that has run out at once.
  UiTimer(uint32_t n, const char* label);

  // 1 once the tick count has reached the due time; the event is not looked at. As the
  // marker's answer, 1 takes it out of a marker list.
  int IsExpired(CKQEvent* event = nullptr) const;
  int HandleEvent(CKQEvent* event) override { return IsExpired(event); }
  // Whole units left, rounded toward zero: 0 in the last unit, negative once run out.
  int32_t GetRemaining() const;

  std::string text;
  int32_t due = 0;

 private:
  // Ticks until the due time, as a wrapping difference.
  int32_t GetRemainingTicks() const;
};
