/*
 * Keeps the function pointers through which event processing reaches its receivers. Setters store
 * a pointer, and the Offer, Find, Run and Judge functions test it for null and call through it,
 * mostly on behalf of CKQEvent::Process. Nothing is queued or locked here: a handler runs inside
 * the call that offers the event, and setting a slot again replaces its earlier handler.
 */
#include "events/EventRouting.h"

namespace {

// Null before any constructor of a static object runs, so a handler may be installed that early
// without being wiped later.
EventHook g_broadcast[static_cast<size_t>(BroadcastSlot::Count)] = {};
IdentifiedObject* (*g_sessionReceiver)() = nullptr;
NamedObject* (*g_scriptedEvent)(const TypedId& id) = nullptr;
void (*g_gameStarted[static_cast<size_t>(GameStartedStep::Count)])() = {};
EventHook g_animationTicks = nullptr;
EventHook g_input = nullptr;
void (*g_tickLoop)() = nullptr;
bool (*g_receivedJudge)(const CKQEvent&) = nullptr;

}  // namespace

void SetBroadcastHandler(BroadcastSlot slot, EventHook handler) {
  if (slot < BroadcastSlot::Count) g_broadcast[static_cast<size_t>(slot)] = handler;
}

int OfferBroadcast(BroadcastSlot slot, CKQEvent* event) {
  // Count itself must be refused: the slots run from 0 to 9, so index 10 would read past the
  // array.
  if (slot >= BroadcastSlot::Count) return 0;
  EventHook handler = g_broadcast[static_cast<size_t>(slot)];
  // An empty slot looks the same as a handler that returned 0, so Broadcast carries on to its next
  // receiver.
  return handler ? handler(event) : 0;
}

void SetSessionReceiverLookup(IdentifiedObject* (*lookup)()) { g_sessionReceiver = lookup; }

IdentifiedObject* FindSessionReceiver() { return g_sessionReceiver ? g_sessionReceiver() : nullptr; }

void SetScriptedEventLookup(NamedObject* (*lookup)(const TypedId& id)) { g_scriptedEvent = lookup; }

NamedObject* FindScriptedEvent(const TypedId& id) { return g_scriptedEvent ? g_scriptedEvent(id) : nullptr; }

void SetGameStartedStep(GameStartedStep step, void (*run)()) {
  if (step < GameStartedStep::Count) g_gameStarted[static_cast<size_t>(step)] = run;
}

void RunGameStartedStep(GameStartedStep step) {
  if (step >= GameStartedStep::Count) return;
  if (void (*run)() = g_gameStarted[static_cast<size_t>(step)]) run();
}

void SetAnimationTickHandler(EventHook handler) { g_animationTicks = handler; }

void SetInputHandler(EventHook handler) { g_input = handler; }

void SetTickLoopHook(void (*hook)()) { g_tickLoop = hook; }

int RunAnimationTickHandler(CKQEvent* event) { return g_animationTicks ? g_animationTicks(event) : 0; }
int RunInputHandler(CKQEvent* event) { return g_input ? g_input(event) : 0; }
void RunTickLoopHook() {
  if (g_tickLoop) g_tickLoop();
}

ReceivedEventJudge SetReceivedEventJudge(ReceivedEventJudge judge) {
  // Read before the overwrite, so that the caller can put the earlier judge back.
  const ReceivedEventJudge previous = g_receivedJudge;
  g_receivedJudge = judge;
  return previous;
}

bool JudgeReceivedEvent(const CKQEvent& event) { return !g_receivedJudge || g_receivedJudge(event); }

void ClearEventRouting() {
  for (auto& handler : g_broadcast) handler = nullptr;
  g_sessionReceiver = nullptr;
  g_scriptedEvent = nullptr;
  for (auto& run : g_gameStarted) run = nullptr;
  g_animationTicks = nullptr;
  g_input = nullptr;
  g_tickLoop = nullptr;
  g_receivedJudge = nullptr;
}

// Holds one observer at a time; passing null removes it.
void SetProcessObserver(void (*observer)(const CKQEvent* event)) { g_processObserver = observer; }
