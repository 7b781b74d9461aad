#pragma once
// The event types screen elements look at, and safe reads of their payload fields.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "events/CKQEvent.h"

inline constexpr uint16_t kEventMouseWheel = 12;          // _CKQEVT_MOUSEWHEEL_
inline constexpr uint16_t kEventMouseMove = 13;           // _CKQEVT_MOUSEMOVE_
inline constexpr uint16_t kEventMouseLButtonUp = 14;      // _CKQEVT_MOUSELBUP_
inline constexpr uint16_t kEventMouseRButtonUp = 15;      // _CKQEVT_MOUSERBUP_
inline constexpr uint16_t kEventMouseLButtonDown = 17;    // _CKQEVT_MOUSELBDOWN_
inline constexpr uint16_t kEventMouseRButtonDown = 18;    // _CKQEVT_MOUSERBDOWN_
inline constexpr uint16_t kEventMouseLButtonHeld = 19;    // _CKQEVT_MOUSELBHELD_
inline constexpr uint16_t kEventMouseLDoubleClick = 20;   // _CKQEVT_MOUSELBDOUBLECLICK_
inline constexpr uint16_t kEventKey = 22;                 // _CKQEVT_KEYUP_
inline constexpr uint16_t kEventTimerTickLoop = 27;       // _CKQEVT_TIMER_TICK_LOOP_
inline constexpr uint16_t kEventTickAnimations = 28;      // _CKQEVT_TICK_ANIMATIONS_
inline constexpr uint16_t kEventToggleConsole = 80;       // _CKQEVT_TOGGLE_CONSOLE_

// Payload offsets of the input events.
inline constexpr size_t kInputKeyCodeOffset = 14;
inline constexpr size_t kInputParamOffset = 18;
inline constexpr size_t kInputXOffset = 22;
inline constexpr size_t kInputYOffset = 26;
inline constexpr size_t kTickCountOffset = 14;

// A 32-bit payload field; 0 when the event's block does not reach it.
inline int32_t EventField32(const CKQEvent* event, size_t offset) {
  if (!event || !event->GetPayload() || offset + 4 > event->GetPayloadCapacity()) return 0;
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(event->GetPayload()) + offset, 4);
  return v;
}

inline int32_t EventX(const CKQEvent* event) { return EventField32(event, kInputXOffset); }
inline int32_t EventY(const CKQEvent* event) { return EventField32(event, kInputYOffset); }
inline int32_t EventKeyCode(const CKQEvent* event) { return EventField32(event, kInputKeyCodeOffset); }
