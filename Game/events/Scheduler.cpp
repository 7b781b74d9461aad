#include "events/Scheduler.h"

#include "core/Log.h"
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
  else if (event->fromPlayer != 0)
    received.AddTail(event);
  else
    immediate.AddTail(event);
}

bool Scheduler::IsTopDue() const {
  return DatedHeap::GetCount() != 0 && EventStampLess::KeyOfDate(GetGameDate()) >= TopKey();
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

bool Scheduler::RunOne() {
  CKQEvent* event = GetNextDue();
  if (!event) return false;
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
