#pragma once
// A fingerprint of a game's events, a line per game day: every event as its processing starts
// (type, receiver, flags, payload bytes) into one FNV-1a hash, with the day's count. Two builds
// that play the same game write the same file; the first line that differs names the day where
// they parted. One digest at a time; it stops observing when it goes.
#include <cstdint>
#include <cstdio>

#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"

namespace bench {

class EventDigest {
 public:
  explicit EventDigest(const char* path) : out_(path ? std::fopen(path, "w") : nullptr) {
    if (!out_) return;
    Current() = this;
    SetProcessObserver(&Observe);
  }
  ~EventDigest() {
    if (!out_) return;
    SetProcessObserver(nullptr);
    Current() = nullptr;
    Flush();
    std::fclose(out_);
  }
  EventDigest(const EventDigest&) = delete;
  EventDigest& operator=(const EventDigest&) = delete;

  bool Open() const { return out_ != nullptr; }

 private:
  static EventDigest*& Current() {
    static EventDigest* digest = nullptr;
    return digest;
  }
  void Mix(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void Flush() {
    if (count_ == 0) return;
    std::fprintf(out_, "%d-%02d-%02d %llu %016llx\n", year_, month_ + 1, day_ + 1,
                 static_cast<unsigned long long>(count_), static_cast<unsigned long long>(hash_));
    count_ = 0;
    hash_ = kOffset;
  }
  static void Observe(const CKQEvent* event) {
    EventDigest* self = Current();
    if (!self || !event) return;
    if (TheGameTimer) {
      const GameDate& d = TheGameTimer->date;
      if (d.year != self->year_ || d.month != self->month_ || d.day != self->day_) {
        self->Flush();
        self->year_ = d.year;
        self->month_ = d.month;
        self->day_ = d.day;
      }
    }
    const uint16_t type = event->GetType();
    const TypedId receiver = event->GetReceiver();
    self->Mix(&type, sizeof type);
    self->Mix(&receiver.type, sizeof receiver.type);
    self->Mix(&receiver.id, sizeof receiver.id);
    self->Mix(&event->sendFlag, 1);
    self->Mix(&event->localFlag, 1);
    if (event->GetPayload()) self->Mix(event->GetPayload(), event->GetSize());
    ++self->count_;
  }

  static constexpr uint64_t kOffset = 14695981039346656037ull;
  std::FILE* out_;
  uint64_t hash_ = kOffset;
  uint64_t count_ = 0;
  int year_ = -1, month_ = -1, day_ = -1;
};

}  // namespace bench
