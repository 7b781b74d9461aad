#pragma once
// The seams through which event processing reaches the subsystems above the foundation: the
// session-wide receivers of a broadcast in their fixed order, the lookups that delivery
// needs, and the steps that follow some events. Each subsystem installs its own at start-up;
// an empty slot or hook takes nothing and answers 0.
#include <cstdint>

#include "core/TypedId.h"

class CKQEvent;
class IdentifiedObject;
class NamedObject;

using EventHook = int (*)(CKQEvent* event);

// The session-wide receivers, in the order a broadcast is offered to them. Processing keeps
// the stop rules: see Broadcast in EventProcessing.cpp.
enum class BroadcastSlot : uint8_t {
  InGameMenu,    // ui: the open menu has the first refusal
  LocalPlayer,   // ui: the local player's country, alone, takes the winner event
  FrontEnd,      // shell: while no game runs, what the menu left
  GameSession,   // shell
  GameReceiver,  // rules
  NetSession,    // net: 3 ends the broadcast at once
  Map,           // world: once the game has started; its result is not used
  Globals,       // data: likewise
  GameScreen,    // ui
  Countries,     // country: unless the screen took the event
  Count
};

void SetBroadcastHandler(BroadcastSlot slot, EventHook handler);
// The slot's answer; 0 when it is empty.
int OfferBroadcast(BroadcastSlot slot, CKQEvent* event);

// The session receiver, which takes the type-8 ids and the scripted-event server (rules).
void SetSessionReceiverLookup(IdentifiedObject* (*lookup)());
IdentifiedObject* FindSessionReceiver();
// The scripted event whose identity has the id; it handles the events, not its identity
// (scripting).
void SetScriptedEventLookup(NamedObject* (*lookup)(const TypedId& id));
NamedObject* FindScriptedEvent(const TypedId& id);

// What follows a delivered game-started event, in this order.
enum class GameStartedStep : uint8_t {
  RelationFlags,  // rules: rebuilds every country's relation flags
  ReplayWars,     // ai, on the authority only: tells the computer opponent every war
  SavedDraws,     // shell: a saved game's authority draws go on where they stood, the start's made
  Count
};
void SetGameStartedStep(GameStartedStep step, void (*run)());
void RunGameStartedStep(GameStartedStep step);

// The animation ticks' receiver (engine).
void SetAnimationTickHandler(EventHook handler);
int RunAnimationTickHandler(CKQEvent* event);
// The input events' receiver (ui).
void SetInputHandler(EventHook handler);
int RunInputHandler(CKQEvent* event);
// Run for every tick-loop event before it is routed (ui: re-arms the hover token).
void SetTickLoopHook(void (*hook)());
void RunTickLoopHook();

// Judges an event received from another machine before it is delivered (rules: who may send
// what); a refused one reaches no receiver. Without a judge every received event is delivered.
// Returns the judge it replaces.
using ReceivedEventJudge = bool (*)(const CKQEvent& event);
ReceivedEventJudge SetReceivedEventJudge(ReceivedEventJudge judge);
bool JudgeReceivedEvent(const CKQEvent& event);

// Empties every slot and hook above.
void ClearEventRouting();

// Shown each event as its processing starts, with the flags it is processed with, before it
// is sent or delivered; a trace of what the game posts (tests record with it). Not emptied by
// ClearEventRouting: its installer removes it.
void SetProcessObserver(void (*observer)(const CKQEvent* event));
// Inline: asked for every event run, and nearly always there is none.
inline void (*g_processObserver)(const CKQEvent* event) = nullptr;
inline void ObserveProcessing(const CKQEvent* event) {
  if (g_processObserver) g_processObserver(event);
}
