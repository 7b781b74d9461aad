#pragma once
// The events that name a unit and may come from another machine: one row per event type and
// receiver gives the payload record, who may send it and who takes it. The game receiver
// judges the requests addressed to its servers by it, and a unit the events addressed to it
// (what its country passes on, the country has judged).
#include <cstddef>
#include <cstdint>

#include "core/TypedId.h"

class CKQEvent;

enum class UnitRequestReceiver : uint8_t {
  Servers,  // the game receiver's servers (unit server, combat server)
  Unit,     // the unit itself
};

enum class UnitRequestSenders : uint8_t {
  HostOnly,      // only the machine that runs the servers
  HostOrLeader,  // that machine, or the player leading the unit's owner
  OwnerLeader,   // the player leading the owner of the unit (or of a side of the battle) named
};

struct UnitRequestRow {
  uint16_t type;
  UnitRequestReceiver receiver;
  UnitRequestSenders senders;
  size_t recordSize;  // the payload record's size: a shorter block is refused
  // The unit (or battle) the record names, read through the record; the null id when the block
  // is too short. Null for the rows addressed to the unit itself.
  TypedId (*named)(const CKQEvent& event);
  bool namesBattle;
  // A second country that may send it instead (either party of a pair); null for none.
  TypedId (*alsoNamed)(const CKQEvent& event);
};

// The row of a type for the receiver; null when the type has none (a unit then refuses it
// from another machine).
const UnitRequestRow* FindUnitRequest(uint16_t type, UnitRequestReceiver receiver);

// Does the received event's sender satisfy the unit's row? The machine's own events always
// do; a received one without a row never does.
bool IsUnitEventSenderAllowed(const CKQEvent& event, uint32_t ownerIndex);
