#pragma once
// The payload-owning layer between CKQEvent and the event classes: one instance per payload
// record, which allocates, sizes and frees the record.
#include <algorithm>
#include <cstring>

#include "events/CKQEvent.h"

template <class P>
class PayloadEvent : public CKQEvent {
 public:
  using PayloadType = P;

  // A zeroed record with the type and receiver set; the stamp stays zero (undated).
  PayloadEvent(uint16_t type, const TypedId& receiver) : PayloadEvent(type, receiver, sizeof(P)) {}

  // Copies the source's payload whole, whatever its length; a short source leaves the rest of
  // the record zero so every field reads inside the block.
  explicit PayloadEvent(const CKQEvent& source) : PayloadEvent(source, source.GetSize()) {}
  PayloadEvent(const PayloadEvent& other) : PayloadEvent(static_cast<const CKQEvent&>(other)) {}

  ~PayloadEvent() override { FreePayloadBlock(payload); }

  uint16_t GetSize() const override { return sizeof(P); }

  P& Record() { return *reinterpret_cast<P*>(payload); }
  const P& Record() const { return *reinterpret_cast<const P*>(payload); }

 protected:
  // For records with a counted array: a block of blockSize bytes (at least the record).
  PayloadEvent(uint16_t type, const TypedId& receiver, size_t blockSize)
      : CKQEvent(AllocatePayloadBlock(std::max(blockSize, sizeof(P))),
                 static_cast<uint32_t>(std::max(blockSize, sizeof(P)))) {
    rawPayload = blockSize > sizeof(P) ? 1 : 0;
    payload->type = type;
    payload->receiver = receiver;
  }

 private:
  PayloadEvent(const CKQEvent& source, uint16_t size)
      : CKQEvent(AllocatePayloadBlock(std::max<size_t>(size, sizeof(P))),
                 static_cast<uint32_t>(std::max<size_t>(size, sizeof(P)))) {
    rawPayload = 1;
    std::memcpy(payload, source.GetPayload(), size);
  }
};
