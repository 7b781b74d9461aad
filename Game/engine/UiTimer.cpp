#include "engine/UiTimer.h"

#include "engine/Input.h"

UiTimer::UiTimer(int32_t delay, const char* label) : text(label ? label : "") {
  dueTick = GetTimerTick() + static_cast<uint32_t>(delay) * kUiTimerTicksPerUnit;
}

// Compared as a difference, so a tick count that wraps past zero still expires on time.
bool UiTimer::HasExpired() const { return static_cast<int32_t>(GetTimerTick() - dueTick) >= 0; }
