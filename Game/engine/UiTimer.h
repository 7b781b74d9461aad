#pragma once
// A small timer that falls due a number of time units after it is made; each unit is 70
// ticks of the game timer.
#include <cstdint>
#include <string>

inline constexpr uint32_t kUiTimerTicksPerUnit = 70;

class UiTimer {
 public:
  UiTimer(int32_t delay, const char* text);
  virtual ~UiTimer() = default;
  // True once the timer tick count has reached the due time.
  virtual bool HasExpired() const;

  uint32_t dueTick = 0;
  std::string text;
};
