/*
 * Copies ids and dates bit for bit into and out of six raw bytes, which keep no record of which
 * they hold.
 */
#include "events/EventPayload.h"

#include <cstring>

Opaque6 Opaque6::From(const TypedId& id) {
  Opaque6 v;
  std::memcpy(v.bytes, &id, sizeof v.bytes);
  return v;
}

Opaque6 Opaque6::From(const GameDate& date) {
  Opaque6 v;
  std::memcpy(v.bytes, &date, sizeof v.bytes);
  return v;
}

TypedId Opaque6::AsTypedId() const {
  TypedId id;
  // Copying avoids the aliasing and alignment trouble of a pointer cast.
  std::memcpy(&id, bytes, sizeof bytes);
  return id;
}

GameDate Opaque6::AsGameDate() const {
  GameDate date;
  std::memcpy(&date, bytes, sizeof bytes);
  return date;
}
