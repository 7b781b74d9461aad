/*
 * The do-nothing base of a marker: it draws nothing, leaves events unhandled, and SetTimeout
 * switches its tick limit on.
 */
#include "engine/InfoMarker.h"

#include "engine/Input.h"
#include "engine/UiTimer.h"

InfoMarker::InfoMarker(const GameDate& duration) : expiry(duration) {}

int InfoMarker::HandleEvent(CKQEvent* /*event*/) { return kNotHandled; }

int InfoMarker::Draw(uint32_t /*arg*/) { return 0; }

void InfoMarker::SetTimeout(uint32_t n) {
  dueTick = GetTimerTick() + n * kUiTimerTicksPerUnit;
  noTickLimit = 0;
}
