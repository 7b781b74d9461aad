#pragma once
// The posting helpers: the only way code hands an event to the event system. Each fixes the
// routing flags, whether the event is queued or run now, and whether it is stamped. All take
// ownership of the event.
#include <functional>
#include <type_traits>
#include <utility>

#include "core/GameDate.h"

class CKQEvent;

// Queued, immediate: delivered here only.
void PostEventLocal(CKQEvent* event);
// Queued for the date: delivered here only.
void PostEventLocalAt(CKQEvent* event, const GameDate& date);
// Queued for the date: sent to the other players and delivered here.
void PostEventNetLocalAt(CKQEvent* event, const GameDate& date);
// Queued for the date: delivered here on the authority (keeping a send flag its creator
// set), only sent to the host elsewhere.
void PostEventByAuthorityAt(CKQEvent* event, const GameDate& date);
// Queued, immediate: sent and delivered here.
void PostEventNetLocal(CKQEvent* event);
// Queued, immediate: delivered here on the authority, only sent to the host elsewhere.
void PostEventByAuthority(CKQEvent* event);
// Queued, immediate, with the flags as built.
void PostEvent(CKQEvent* event);

// The run helpers process the event at once, delete it and return what Process returned.
int ExecEventNetLocal(CKQEvent* event);
int ExecEventByAuthority(CKQEvent* event);
// As ExecEventByAuthority, except on the host of a session while it runs an event every machine
// runs (the clock's hour and day): its rules' request then waits with what the others sent, so
// that it takes effect where the others run its answer, after the whole event and the local
// events it brought; 0 is returned.
int ExecEventByAuthorityInTurn(CKQEvent* event);
// A step of the authority's own rules that no event carries (a judgement run on the host alone
// and reached within an event every machine runs, the clock's hour among them): on the host of a
// session it waits in turn as ExecEventByAuthorityInTurn's request does, so that what it changes
// reaches this machine where the others run it, after the whole event; elsewhere, and outside
// such an event, it runs at once.
void RunByAuthorityInTurn(std::function<void()> step);
// Whether such a step waits: the host of a session runs an event every machine runs.
bool HostRunsSharedEvent();
// The same for any callable: one that runs at once is called as it is, not wrapped first (the
// units' hours ask this of every unit, and a wrapped step would take memory of its own).
template <class Step>
  requires(!std::is_same_v<std::remove_cvref_t<Step>, std::function<void()>>)
void RunByAuthorityInTurn(Step&& step) {
  if (!HostRunsSharedEvent()) {
    step();
    return;
  }
  RunByAuthorityInTurn(std::function<void()>(std::forward<Step>(step)));
}
int ExecEventNetOnly(CKQEvent* event);
int ExecEvent(CKQEvent* event);
