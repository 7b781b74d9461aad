#pragma once
// An event over a plain byte block of any length, standing in for a received message.
#include <algorithm>
#include <cstring>

#include "events/CKQEvent.h"

class RawTestEvent : public CKQEvent {
 public:
  explicit RawTestEvent(size_t size)
      : CKQEvent(reinterpret_cast<EventPayload*>(new uint8_t[std::max<size_t>(size, 14)]()),
                 static_cast<uint32_t>(std::max<size_t>(size, 14))),
        size(static_cast<uint16_t>(size)) {}
  ~RawTestEvent() override { delete[] reinterpret_cast<uint8_t*>(payload); }

  uint16_t GetSize() const override { return size; }

  uint8_t* Data() { return reinterpret_cast<uint8_t*>(payload); }
  void PutU16(size_t offset, uint16_t v) { std::memcpy(Data() + offset, &v, 2); }
  void PutU32(size_t offset, uint32_t v) { std::memcpy(Data() + offset, &v, 4); }

 private:
  uint16_t size;
};
