#pragma once
// Records every event as its processing starts, in order: type, receiver, flags, payload bytes,
// event class and whether the machine held authority (with TwoMachines: the host). One sink at
// a time; it stops recording when it goes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "core/TypedId.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/SessionState.h"

struct RecordedEvent {
  uint16_t type = 0;
  TypedId receiver;
  uint8_t sendFlag = 0;
  uint8_t localFlag = 0;
  bool authority = true;
  const std::type_info* eventClass = nullptr;
  std::vector<uint8_t> bytes;  // the payload, GetSize() bytes

  size_t Size() const { return bytes.size(); }
  template <class T>
  T At(size_t offset) const {
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
  int32_t I32(size_t offset) const { return At<int32_t>(offset); }
  uint32_t U32(size_t offset) const { return At<uint32_t>(offset); }
  float F32(size_t offset) const { return std::bit_cast<float>(At<uint32_t>(offset)); }
  uint8_t U8(size_t offset) const { return At<uint8_t>(offset); }
  TypedId Id(size_t offset) const { return TypedId(At<uint16_t>(offset), At<uint32_t>(offset + 2)); }

  // The event as it stands now.
  static RecordedEvent Of(const CKQEvent& event) {
    RecordedEvent r;
    r.type = event.GetType();
    r.receiver = event.GetReceiver();
    r.sendFlag = event.sendFlag;
    r.localFlag = event.localFlag;
    r.authority = IsAuthority();
    r.eventClass = &typeid(event);
    const auto* bytes = reinterpret_cast<const uint8_t*>(event.GetPayload());
    r.bytes.assign(bytes, bytes + event.GetSize());
    return r;
  }
};

class RecordingSink {
 public:
  RecordingSink() {
    EXPECT_EQ(Current(), nullptr) << "one recording sink at a time";
    Current() = this;
    SetProcessObserver(&Observe);
  }
  ~RecordingSink() {
    SetProcessObserver(nullptr);
    Current() = nullptr;
  }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  std::vector<RecordedEvent> events;

  void Clear() { events.clear(); }
  std::vector<uint16_t> Types() const {
    std::vector<uint16_t> out;
    for (const RecordedEvent& e : events) out.push_back(e.type);
    return out;
  }
  // The events processed on the machine with (or without) authority.
  std::vector<RecordedEvent> OnAuthority(bool authority) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events)
      if (e.authority == authority) out.push_back(e);
    return out;
  }

 private:
  static RecordingSink*& Current() {
    static RecordingSink* sink = nullptr;
    return sink;
  }
  static void Observe(const CKQEvent* event) {
    RecordingSink* sink = Current();
    if (!sink || !event) return;
    sink->events.push_back(RecordedEvent::Of(*event));
  }
};
