#include "engine/UiTimer.h"

#include "engine/Input.h"

UiTimer::UiTimer(uint32_t n, const char* label) : text(label ? label : "") {
  due = static_cast<int32_t>(GetTimerTick() + n * kUiTimerTicksPerUnit);
}

int32_t UiTimer::GetRemainingTicks() const { return static_cast<int32_t>(static_cast<uint32_t>(due) - GetTimerTick()); }

// Compared as a difference, so a tick count that wraps past zero still expires on time.
int UiTimer::IsExpired(CKQEvent* /*event*/) const { return GetRemainingTicks() <= 0 ? 1 : 0; }

int32_t UiTimer::GetRemaining() const { return GetRemainingTicks() / static_cast<int32_t>(kUiTimerTicksPerUnit); }
