/*
 * Gives events their base behaviour: handing themselves to a receiver, copying a payload and
 * sizing counted arrays. CountedSize and BoundedCount both start from ReadU16, and all three hold
 * to payloadCapacity, so a count larger than the block is cut back. AllocatePayloadBlock and
 * FreePayloadBlock form a pair, since both treat the block as a uint8_t array.
 */
#include "events/CKQEvent.h"

#include <algorithm>
#include <cstring>

#include "core/Identity.h"
#include "events/EventCatalogue.h"

CKQEvent::CKQEvent(EventPayload* payload, uint32_t capacity) : payload(payload), payloadCapacity(capacity) {}

CKQEvent::~CKQEvent() = default;

uint16_t CKQEvent::GetSize() const { return sizeof(EventPayload); }

TypedId CKQEvent::GetSender() const { return kNullId; }

int CKQEvent::DispatchA(RegisteredObject* handler) { return handler->HandleEvent(this); }

int CKQEvent::DispatchB(FixedIdObject* handler) { return handler->HandleEvent(this); }

int CKQEvent::DispatchC(IdentifiedObject* handler) { return handler->HandleEvent(this); }

void SetRecordReadObserver(RecordReadObserver observer) { g_recordReadObserver = observer; }

const char* CKQEvent::GetName() const { return GetEventName(GetType()); }

bool CKQEvent::CopyFrom(const CKQEvent& source) {
  const uint16_t size = source.GetSize();
  if (size > payloadCapacity) return false;
  std::memcpy(payload, source.GetPayload(), size);
  return true;
}

EventPayload* CKQEvent::AllocatePayloadBlock(size_t size) {
  // Zeroed so that bytes no builder writes never carry stale memory onto the network.
  return reinterpret_cast<EventPayload*>(new uint8_t[size]());
}

void CKQEvent::FreePayloadBlock(EventPayload* block) { delete[] reinterpret_cast<uint8_t*>(block); }

uint16_t CKQEvent::ReadU16(size_t offset) const {
  uint16_t v = 0;
  if (offset + sizeof v <= payloadCapacity)
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(payload) + offset, sizeof v);
  return v;
}

uint16_t CKQEvent::CountedSize(size_t countOffset, size_t base, size_t perItem) const {
  const size_t size = base + perItem * ReadU16(countOffset);
  // Cut before the cast: 65535 entries of 4 bytes would otherwise wrap in 16 bits.
  return static_cast<uint16_t>(std::min<size_t>({size, payloadCapacity, kMaxPayloadSize}));
}

uint16_t CKQEvent::BoundedCount(size_t countOffset, size_t arrayOffset, size_t perItem) const {
  // With capacity 38, an array at 30 and 2-byte entries, room is 4, so a stored count of 9 gives
  // 4. The test keeps the unsigned subtraction from wrapping.
  const size_t room = payloadCapacity > arrayOffset ? (payloadCapacity - arrayOffset) / perItem : 0;
  return static_cast<uint16_t>(std::min<size_t>(ReadU16(countOffset), room));
}
