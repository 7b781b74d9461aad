#pragma once
// The event object: owns a payload record and carries the routing flags that posting sets.
// Receivers are reached through the double dispatch, whichever identity base they have.
#include <cstddef>
#include <cstdint>

#include "core/NodePool.h"
#include "core/TypedId.h"
#include "events/EventPayload.h"

class RegisteredObject;
class FixedIdObject;
class IdentifiedObject;

class CKQEvent {
 public:
  // Takes the payload block and its size in bytes; the base never frees it.
  explicit CKQEvent(EventPayload* payload, uint32_t capacity = sizeof(EventPayload));
  CKQEvent(const CKQEvent&) = delete;
  CKQEvent& operator=(const CKQEvent&) = delete;

  virtual ~CKQEvent();

  // Thousands of events are made and run every game hour, most of them small: they come from
  // the thread's pool of small blocks (larger ones from the general allocator).
  static void* operator new(size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, size_t size) { PoolFree(p, size); }
  virtual uint16_t GetSize() const;
  // Read on every offer of every event to every receiver: inline, no event class changes it.
  uint16_t GetType() const { return payload->type; }
  // The country on whose behalf the event was issued; the null id for most events.
  virtual TypedId GetSender() const;
  virtual int DispatchA(RegisteredObject* handler);
  virtual int DispatchB(FixedIdObject* handler);
  virtual int DispatchC(IdentifiedObject* handler);
  virtual int Process();

  // Stamps the event with the current game date and processes it; the caller keeps it.
  static int ProcessAtCurrentDate(CKQEvent* event);

  EventPayload* GetPayload() const { return payload; }
  // Bytes allocated for the payload; GetSize never reports more.
  uint32_t GetPayloadCapacity() const { return payloadCapacity; }
  const char* GetName() const;
  const TypedId& GetReceiver() const { return payload->receiver; }

  // Copies the source's GetSize bytes over this payload; false, and nothing copied, when
  // they do not fit this event's block.
  bool CopyFrom(const CKQEvent& source);

  uint8_t sendFlag = 0;    // send to the other players when processed
  uint8_t localFlag = 1;   // deliver on this machine when processed
  uint8_t rawPayload = 0;  // the block was allocated as bytes (copied or sized for an array)
  // The network player id of the machine that sent it; 0 for this machine's own events.
  uint32_t fromPlayer = 0;

 protected:
  // A zeroed payload block of the given size, and its release.
  static EventPayload* AllocatePayloadBlock(size_t size);
  static void FreePayloadBlock(EventPayload* block);

  uint16_t ReadU16(size_t offset) const;
  // Size of a payload with a counted array: base + perItem * n, n read at countOffset, never
  // more than the block holds.
  uint16_t CountedSize(size_t countOffset, size_t base, size_t perItem) const;
  // The count at countOffset, cut to the entries that lie inside the block.
  uint16_t BoundedCount(size_t countOffset, size_t arrayOffset, size_t perItem) const;

  EventPayload* payload;
  uint32_t payloadCapacity;
};

// Largest count a builder may store so that base + perItem * n stays a valid payload size.
constexpr size_t MaxCountedItems(size_t base, size_t perItem) { return (kMaxPayloadSize - base) / perItem; }

// Told of every record a handler reads with RecordOf, before the read: the event and the
// record's size (tests hold the reads against the sizes the catalogue sends).
using RecordReadObserver = void (*)(const CKQEvent& event, size_t recordSize);
void SetRecordReadObserver(RecordReadObserver observer);
inline RecordReadObserver g_recordReadObserver = nullptr;

// The event's payload read as a record of type P; null when the block is too short for one
// (events also arrive from the network, so a short block is never read past its end).
template <class P>
const P* RecordOf(const CKQEvent* event) {
  if (event && g_recordReadObserver) g_recordReadObserver(*event, sizeof(P));
  if (!event || !event->GetPayload() || event->GetPayloadCapacity() < sizeof(P)) return nullptr;
  return reinterpret_cast<const P*>(event->GetPayload());
}
