#pragma once
// A scripted event. Its identity is a part of its own, (7, event id), found in the receiver
// registry; events for it reach the scripted event's own handler, not the identity's.
#include <cstdint>

#include "core/Identity.h"
#include "core/NamedObject.h"

class GameEvent;

class GameEventIdentity : public IdentifiedObject {
 public:
  explicit GameEventIdentity(GameEvent* owner) : owner(owner) {}
  GameEvent* GetOwner() const { return owner; }

 private:
  GameEvent* owner;
};

class GameEvent : public NamedObject {
 public:
  explicit GameEvent(uint32_t eventId) : identity(this) { identity.SetIdParts(7, eventId); }

  GameEventIdentity& GetIdentity() { return identity; }

 private:
  GameEventIdentity identity;
};
