#include "events/Posting.h"

#include <utility>

#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"

namespace {

void SetFlags(CKQEvent* event, uint8_t send, uint8_t local) {
  event->sendFlag = send;
  event->localFlag = local;
}

// A creator's send flag survives on the authority: the event is then delivered and sent.
void SetByAuthorityKeepingSend(CKQEvent* event) {
  event->localFlag = 0;
  if (IsAuthority())
    event->localFlag = 1;
  else
    event->sendFlag = 1;
}

void Stamp(CKQEvent* event, const GameDate& date) { event->GetPayload()->stamp = date; }

// The host's own step, queued in turn: it carries no record and reaches no receiver.
class AuthorityStep final : public SimpleEvent {
 public:
  explicit AuthorityStep(std::function<void()> step)
      : SimpleEvent(CKQEVT_TIMER_TICK_LOOP, kNullId), step_(std::move(step)) {}
  int Process() override {
    if (step_) step_();
    return 0;
  }

 private:
  std::function<void()> step_;
};

// The result is saved before the delete; the caller's pointer is dead on return.
int RunAndDelete(CKQEvent* event) {
  int result = event->Process();
  delete event;
  return result;
}

}  // namespace

bool HostRunsSharedEvent() {
  const CKQEvent* outer = TheScheduler->GetRunning();
  return IsAuthority() && IsNetworkActive() && outer && outer->sendFlag && outer->localFlag;
}

void PostEventLocal(CKQEvent* event) {
  if (!event) return;
  SetFlags(event, 0, 1);
  TheScheduler->Post(event, true);
}

void PostEventLocalAt(CKQEvent* event, const GameDate& date) {
  if (event) TheScheduler->PostLocalAt(event, date);
}

void PostEventNetLocalAt(CKQEvent* event, const GameDate& date) {
  if (!event) return;
  SetFlags(event, 1, 1);
  Stamp(event, date);
  // False lets Post use the stamp; an undated one still lands in an undated list.
  TheScheduler->Post(event, false);
}

void PostEventByAuthorityAt(CKQEvent* event, const GameDate& date) {
  if (!event) return;
  SetByAuthorityKeepingSend(event);
  Stamp(event, date);
  TheScheduler->Post(event, false);
}

void PostEventNetLocal(CKQEvent* event) {
  if (!event) return;
  SetFlags(event, 1, 1);
  TheScheduler->Post(event, true);
}

void PostEventByAuthority(CKQEvent* event) {
  if (!event) return;
  // Unlike SetByAuthorityKeepingSend, this overwrites a send flag the creator set.
  if (IsAuthority())
    SetFlags(event, 0, 1);
  else
    SetFlags(event, 1, 0);
  TheScheduler->Post(event, true);
}

void PostEvent(CKQEvent* event) {
  // True makes Post ignore any stamp when it picks the queue.
  if (event) TheScheduler->Post(event, true);
}

int ExecEventNetLocal(CKQEvent* event) {
  if (!event) return 0;
  SetFlags(event, 1, 1);
  return RunAndDelete(event);
}

int ExecEventByAuthority(CKQEvent* event) {
  if (!event) return 0;
  SetByAuthorityKeepingSend(event);
  return RunAndDelete(event);
}

int ExecEventByAuthorityInTurn(CKQEvent* event) {
  if (!event) return 0;
  if (!HostRunsSharedEvent()) return ExecEventByAuthority(event);
  SetFlags(event, 0, 1);
  TheScheduler->PostInTurn(event);
  return 0;
}

void RunByAuthorityInTurn(std::function<void()> step) {
  if (!step) return;
  if (!HostRunsSharedEvent()) {
    step();
    return;
  }
  auto* event = new AuthorityStep(std::move(step));
  SetFlags(event, 0, 1);
  TheScheduler->PostInTurn(event);
}

int ExecEventNetOnly(CKQEvent* event) {
  if (!event) return 0;
  SetFlags(event, 1, 0);
  return RunAndDelete(event);
}

int ExecEvent(CKQEvent* event) {
  if (!event) return 0;
  return RunAndDelete(event);
}

// Does not delete the event: Scheduler::SendOutgoing calls this and frees the copy itself.
int CKQEvent::ProcessAtCurrentDate(CKQEvent* event) {
  if (!event) return 0;
  Stamp(event, GetGameDate());
  return event->Process();
}
