#pragma once
// The header every event payload starts with; these 14 bytes go onto the network as they lie.
#include <cstddef>
#include <cstdint>

#include "core/GameDate.h"
#include "core/TypedId.h"

#pragma pack(push, 1)
struct EventPayload {
  uint16_t type;     // event type, 0..456
  GameDate stamp;    // all zero: undated
  TypedId receiver;  // null: nobody; broadcast: the session-wide receivers
};

// Six bytes that builders copy whole; the receiver decides whether they hold an id or a date.
struct Opaque6 {
  uint8_t bytes[6];

  static Opaque6 From(const TypedId& id);
  static Opaque6 From(const GameDate& date);
  TypedId AsTypedId() const;
  GameDate AsGameDate() const;
};
#pragma pack(pop)
static_assert(sizeof(EventPayload) == 14);
static_assert(offsetof(EventPayload, stamp) == 2);
static_assert(offsetof(EventPayload, receiver) == 8);
static_assert(sizeof(Opaque6) == 6);

// Event types run from 0 to kEventTypeCount - 1.
inline constexpr uint32_t kEventTypeCount = 459;
// Largest payload whose wire length (size + 2) still fits the u16 length prefix.
inline constexpr uint32_t kMaxPayloadSize = 0xFFFF - 2;
