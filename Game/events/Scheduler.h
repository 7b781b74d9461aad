#pragma once
// The one event queue of the game: a dated heap of events due at a game date, a first-in
// first-out list of immediate events, the network copies waiting for the end of the frame
// and the input events waiting for the next frame. Every machine of a game must run the
// same dated events in the same order, so the heap's rules for equal stamps are fixed.
// Events from another machine wait in a list of their own behind both: the sender ran its
// dated events of the hour before it made them (a timer date among them, whose hour's dated
// events this machine then runs before the next of the sender's). The host of a session queues
// there too what it posts for every machine, so that it runs each where its clients run it:
// behind its own immediate and due dated events, after the local events the one before brought.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "core/FloatHeap.h"
#include "core/List.h"
#include "events/CKQEvent.h"

class NetworkEvent;

// Strictly earlier stamp first; an equal stamp never rises above its parent.
struct EventStampLess {
  bool operator()(const CKQEvent* a, const CKQEvent* b) const { return KeyOf(a) < KeyOf(b); }
  // The stamp as one number that orders as the calendar does: year, month, day, hour,
  // each signed field biased to unsigned so that a plain comparison of the whole works.
  static uint64_t KeyOf(const CKQEvent* e) { return KeyOfDate(e->GetPayload()->stamp); }
  static uint64_t KeyOfDate(const GameDate& d) {
    const uint64_t year = static_cast<uint16_t>(d.year) ^ 0x8000u;
    if constexpr (kHourDayMonthInOneWord) {
      // Hour, day and month, read as one little-endian word, already weigh as the calendar
      // does: three bytes biased at once (the fourth, reserved, is masked off). The key is made
      // for every dated event posted and for the clock at every event run.
      uint32_t low;
      std::memcpy(&low, &d, sizeof low);
      return (year << 24) | ((low ^ 0x808080u) & 0xFFFFFFu);
    } else {
      return (year << 24) | (static_cast<uint64_t>(static_cast<uint8_t>(d.month) ^ 0x80u) << 16) |
             (static_cast<uint64_t>(static_cast<uint8_t>(d.day) ^ 0x80u) << 8) |
             static_cast<uint64_t>(static_cast<uint8_t>(d.hour) ^ 0x80u);
    }
  }

 private:
  static constexpr bool kHourDayMonthInOneWord =
      std::endian::native == std::endian::little && offsetof(GameDate, hour) == 0 &&
      offsetof(GameDate, day) == 1 && offsetof(GameDate, month) == 2;
};

using DatedHeap = TreeHeap<CKQEvent, EventStampLess>;

class Scheduler : public DatedHeap {
 public:
  using Visitor = std::function<void(CKQEvent*)>;
  using Predicate = std::function<bool(CKQEvent*)>;

  Scheduler() = default;
  // Deletes whatever is still queued.
  ~Scheduler() override;

  // Takes ownership. A stamp without day, month and year is queued as immediate.
  void Post(CKQEvent* event, bool immediate);
  // Takes ownership: queued behind the received events, as an event from another machine.
  void PostInTurn(CKQEvent* event) {
    if (event) received.AddTail(event);
  }
  // Delivered here only, stamped with the date, then posted as dated (PostEventLocalAt), inline:
  // the computer's agents post their ticks so thousands of times a game day.
  void PostLocalAt(CKQEvent* event, const GameDate& date) {
    event->sendFlag = 0;
    event->localFlag = 1;
    event->GetPayload()->stamp = date;
    if (IsDatedStamp(date))
      Insert(event);
    else
      Post(event, false);
  }

  // The immediate head, else the heap top once the game date has reached it, else the head
  // of the events from other machines; the caller owns the result. Null when nothing is due.
  CKQEvent* GetNextDue();
  // Runs one due event and deletes it, unless its handler took it; false when none was due.
  bool RunOne();
  // The event RunOne is running. A handler that would post an event like it may take it and
  // post it again instead of a new one; RunOne then leaves it alone.
  CKQEvent* GetRunning() const { return running; }
  CKQEvent* TakeRunning() {
    CKQEvent* event = running;
    running = nullptr;
    return event;
  }
  void RunAll();

  CKQEvent* PeekNext() const;
  CKQEvent* PeekDated() const { return Top(); }
  uint32_t GetTotalCount() const { return immediate.GetCount() + received.GetCount() + GetCount(); }
  bool IsIdle() const { return immediate.IsEmpty() && received.IsEmpty() && IsEmpty(); }
  bool IsImmediateEmpty() const { return immediate.IsEmpty() && received.IsEmpty(); }

  // Every queued event: the immediate list from head to tail, the received list, then the
  // heap in pre-order.
  // The visitor may change events but not their stamps, and must not add or remove any.
  void ForEach(const Visitor& visitor);

  // Gives every queued event of this type and receiver that the predicate accepts (an
  // empty predicate accepts all) the null receiver, so that it is dropped when it runs.
  // The events stay queued. Returns how many were neutralised.
  uint32_t RemoveMatching(uint32_t eventType, const TypedId& receiver, const Predicate& predicate);

  // Deletes every immediate and dated event. Outgoing copies and input stay.
  void Clear();

  // Processing queues the copy of an event to be sent only while a network session is open.
  void QueueOutgoing(NetworkEvent* copy);
  // Sends each copy when a session is active, then deletes it either way.
  void SendOutgoing();
  uint32_t GetOutgoingCount() const { return outgoing.GetCount(); }

  void QueueInput(CKQEvent* event);
  void RunInput();
  uint32_t GetInputCount() const { return input.GetCount(); }

 private:
  // An event the host posts for every machine, which waits with the received ones.
  static bool IsRunWhereThePeersRunIt(const CKQEvent& event);
  // The heap top is due once the game date is not before its stamp: compared by the keys the
  // heap keeps, without reading the event.
  bool IsTopDue() const;
  // Hints only, while an event is about to run: the memory the next events will read is
  // fetched meanwhile.
  void LookAhead() const;
  // The hour does not count: an event stamped with an hour alone is immediate.
  static bool IsDatedStamp(const GameDate& stamp) {
    return (stamp.year * 12 + stamp.month) * 30 + stamp.day >= 1;
  }

  List<CKQEvent*> immediate;
  List<CKQEvent*> received;
  List<NetworkEvent*> outgoing;
  List<CKQEvent*> input;
  CKQEvent* running = nullptr;
};

// The scheduler of this machine: a static object made before start-up. Tests that run two
// machines in one process point it at each machine's own scheduler in turn.
extern Scheduler* TheScheduler;
