#pragma once
// Safe reads of the payload fields of the events screen elements look at.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "events/CKQEvent.h"
#include "events/EventTypes.h"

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
