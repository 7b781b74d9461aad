#include "events/Scheduler.h"

#include "core/Identity.h"
#include "core/Log.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/SessionState.h"

namespace {
Scheduler g_scheduler;
}  // namespace

Scheduler* TheScheduler = &g_scheduler;

Scheduler::~Scheduler() {
  Clear();
  for (auto* n = outgoing.GetHead(); n; n = n->next) delete n->value;
  outgoing.RemoveAll();
  for (auto* n = input.GetHead(); n; n = n->next) delete n->value;
  input.RemoveAll();
}

void Scheduler::Post(CKQEvent* event, bool isImmediate) {
  if (!event) return;
  if (!isImmediate && IsDatedStamp(event->GetPayload()->stamp))
    Insert(event);
  else if (event->fromPlayer != 0 || IsRunWhereThePeersRunIt(*event))
    received.AddTail(event);
  else
    immediate.AddTail(event);
}

bool Scheduler::IsRunWhereThePeersRunIt(const CKQEvent& event) {
  // Queued for every machine by the host of a session: the clients queue it behind the events
  // they run of their own accord, each with the local events it brings before the next.
  return event.sendFlag && event.localFlag && IsNetworkActive() && IsAuthority();
}

bool Scheduler::IsTopDue() const {
  if (DatedHeap::GetCount() == 0) return false;
  // The clock's key from the timer's own date, as GetGameDate gives it: a copy made field by
  // field and read back as one word would wait on the copy at every event run.
  static const GameDate kNoClock{};
  const GameDate& now = TheGameTimer ? TheGameTimer->date : kNoClock;
  return EventStampLess::KeyOfDate(now) >= TopKey();
}

CKQEvent* Scheduler::GetNextDue() {
  if (auto* head = immediate.GetHead()) {
    CKQEvent* event = head->value;
    immediate.RemoveNode(head);
    return event;
  }
  // The heap's own pop: nothing overrides it, and it runs for every dated event.
  if (IsTopDue()) return DatedHeap::Pop();
  if (auto* head = received.GetHead()) {
    CKQEvent* event = head->value;
    received.RemoveNode(head);
    return event;
  }
  return nullptr;
}

namespace {
// An event block of the pool (at most 64 bytes, aligned to 8) lies on one or two lines.
void PrefetchEventBlock(const CKQEvent* event) {
  __builtin_prefetch(event);
  __builtin_prefetch(reinterpret_cast<const char*>(event) + 56);
}
}  // namespace

void Scheduler::LookAhead() const {
  // Most events are the computer's ticks, each to an agent that has not run for an hour of the
  // game, through an event that has waited as long: both are cold. The next event was a child
  // of the top when the one before ran, and was fetched then: its receiver is found now and
  // fetched while this one runs, and so are the events that may follow it. Nothing is decided
  // here, and the lookup is the one its delivery will make.
  const CKQEvent* next = ElementAt(1);
  if (!next) return;
  if (const CKQEvent* child = ElementAt(2)) PrefetchEventBlock(child);
  if (const CKQEvent* child = ElementAt(3)) PrefetchEventBlock(child);
  const EventPayload* record = next->GetPayload();
  if (record->type != CKQEVT_AI_TICK) return;
  // An agent's tick reads its flags and then the first fields of its own kind.
  if (const IdentifiedObject* receiver = FindReceiver(record->receiver))
    for (int line = 0; line < 4; ++line)
      __builtin_prefetch(reinterpret_cast<const char*>(receiver) + 64 * line);
}

bool Scheduler::RunOne() {
  CKQEvent* event = GetNextDue();
  if (!event) return false;
  LookAhead();
  // A handler may run the queue itself: the outer event is running again once it returns.
  CKQEvent* const outer = running;
  running = event;
  event->Process();
  if (running == event) delete event;
  running = outer;
  return true;
}

void Scheduler::RunAll() {
  while (RunOne()) {
  }
}

CKQEvent* Scheduler::PeekNext() const {
  if (auto* head = immediate.GetHead()) return head->value;
  if (IsTopDue()) return Top();
  if (auto* head = received.GetHead()) return head->value;
  return Top();
}

void Scheduler::ForEach(const Visitor& visitor) {
  for (auto* n = immediate.GetHead(); n; n = n->next) visitor(n->value);
  for (auto* n = received.GetHead(); n; n = n->next) visitor(n->value);
  Visit(visitor);
}

uint32_t Scheduler::RemoveMatching(uint32_t eventType, const TypedId& receiver, const Predicate& predicate) {
  uint32_t removed = 0;
  ForEach([&](CKQEvent* event) {
    EventPayload* p = event->GetPayload();
    if (event->GetType() != eventType || p->receiver != receiver) return;
    if (predicate && !predicate(event)) return;
    DebugTrace("Scheduler: Event removed! (%s, Receiver %d.%d, Timestamp %d-%d-%d\n", event->GetName(),
               p->receiver.type, static_cast<int>(p->receiver.id), p->stamp.year, p->stamp.month, p->stamp.day);
    p->receiver = kNullId;
    ++removed;
  });
  return removed;
}

void Scheduler::Clear() {
  for (auto* n = immediate.GetHead(); n; n = n->next) delete n->value;
  immediate.RemoveAll();
  for (auto* n = received.GetHead(); n; n = n->next) delete n->value;
  received.RemoveAll();
  while (CKQEvent* event = Pop()) delete event;
}

void Scheduler::QueueOutgoing(NetworkEvent* copy) {
  if (copy) outgoing.AddTail(copy);
}

void Scheduler::SendOutgoing() {
  for (auto* n = outgoing.GetHead(); n; n = n->next) {
    if (IsNetworkActive()) CKQEvent::ProcessAtCurrentDate(n->value);
    delete n->value;
  }
  outgoing.RemoveAll();
}

void Scheduler::QueueInput(CKQEvent* event) {
  if (event) input.AddTail(event);
}

void Scheduler::RunInput() {
  // Input queued by a handler during the walk is appended behind it and runs too.
  for (auto* n = input.GetHead(); n; n = n->next) ExecEvent(n->value);
  input.RemoveAll();
}
