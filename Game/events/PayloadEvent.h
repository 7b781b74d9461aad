#pragma once
// The payload-owning layer between CKQEvent and the event classes: one instance per payload
// record, which allocates, sizes and frees the record. A record of its own size lies inside
// the event itself (one allocation per event, and the record on the event's own lines); a
// larger block (a counted array, a longer copy) is allocated beside it.
#include <algorithm>
#include <cstring>

#include "events/CKQEvent.h"

// The byte count of a payload block with a counted array; a type of its own, so that a
// builder taking a number after the receiver never competes with the sized constructor.
struct PayloadBlockSize {
  size_t bytes;
};

template <class P>
class PayloadEvent : public CKQEvent {
 public:
  using PayloadType = P;

  // A zeroed record with the type and receiver set; the stamp stays zero (undated).
  PayloadEvent(uint16_t type, const TypedId& receiver) : PayloadEvent(type, receiver, PayloadBlockSize{sizeof(P)}) {}

  // Copies the source's payload whole, whatever its length; a short source leaves the rest of
  // the record zero so every field reads inside the block.
  explicit PayloadEvent(const CKQEvent& source) : PayloadEvent(source, source.GetSize()) {}
  PayloadEvent(const PayloadEvent& other) : PayloadEvent(static_cast<const CKQEvent&>(other)) {}

  ~PayloadEvent() override {
    if (!HoldsRecordInline()) FreePayloadBlock(payload);
  }

  uint16_t GetSize() const override { return sizeof(P); }

  P& Record() { return *reinterpret_cast<P*>(payload); }
  const P& Record() const { return *reinterpret_cast<const P*>(payload); }

 protected:
  // For records with a counted array: a block of that many bytes (at least the record).
  PayloadEvent(uint16_t type, const TypedId& receiver, PayloadBlockSize block)
      : CKQEvent(block.bytes > sizeof(P) ? AllocatePayloadBlock(block.bytes) : nullptr,
                 static_cast<uint32_t>(std::max(block.bytes, sizeof(P)))) {
    if (!payload) payload = InlineRecord();
    rawPayload = block.bytes > sizeof(P) ? 1 : 0;
    payload->type = type;
    payload->receiver = receiver;
  }

 private:
  PayloadEvent(const CKQEvent& source, uint16_t size)
      : CKQEvent(size > sizeof(P) ? AllocatePayloadBlock(size) : nullptr,
                 static_cast<uint32_t>(std::max<size_t>(size, sizeof(P)))) {
    if (!payload) payload = InlineRecord();
    rawPayload = 1;
    std::memcpy(payload, source.GetPayload(), size);
  }

  EventPayload* InlineRecord() { return reinterpret_cast<EventPayload*>(inlineRecord); }
  bool HoldsRecordInline() { return payload == InlineRecord(); }

  // Zeroed, as an allocated block is: bytes no builder writes never carry stale memory.
  uint8_t inlineRecord[sizeof(P)] = {};
};
