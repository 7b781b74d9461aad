// Where an event takes effect: routing to the network, then delivery to its receiver.
#include "core/ChangeCount.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "core/NamedObject.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"

namespace {

enum class Ending { Common, AtOnce };

// What the in-game menu over a running game may keep from the game beneath it: this machine's
// input and its frame's ticks. The game's own events (the clock's hours and days, what every
// machine runs) go on beneath the menu: an hour it kept would be lost to this machine alone.
bool MenuMayKeep(uint16_t type) {
  switch (type) {
    case CKQEVT_MOUSEWHEEL:
    case CKQEVT_MOUSEMOVE:
    case CKQEVT_MOUSELBUP:
    case CKQEVT_MOUSERBUP:
    case CKQEVT_MOUSEMBUP:
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSERBDOWN:
    case CKQEVT_MOUSELBHELD:
    case CKQEVT_MOUSELBDOUBLECLICK:
    case CKQEVT_KEYUP:
    case CKQEVT_TIMER_TICK_LOOP:
    case CKQEVT_TICK_ANIMATIONS:
      return true;
    default:
      return false;
  }
}

// The session-wide receivers, in their fixed order.
int Broadcast(CKQEvent* event, Ending& ending) {
  ending = Ending::AtOnce;
  const uint16_t type = event->GetType();
  if (int result = OfferBroadcast(BroadcastSlot::InGameMenu, event); result && (!IsGameRunning() || MenuMayKeep(type)))
    return result;
  if (type == CKQEVT_GAME_WINNER) return OfferBroadcast(BroadcastSlot::LocalPlayer, event);

  ending = Ending::Common;
  if (!IsGameRunning()) {
    int result = OfferBroadcast(BroadcastSlot::InGameMenu, event);
    if (result == 0) result = OfferBroadcast(BroadcastSlot::FrontEnd, event);
    return result;
  }

  int result = 0;
  if (TheGameTimer) TheGameTimer->HandleEvent(event);
  OfferBroadcast(BroadcastSlot::GameSession, event);
  OfferBroadcast(BroadcastSlot::GameReceiver, event);
  if (OfferBroadcast(BroadcastSlot::NetSession, event) == 3) {
    ending = Ending::AtOnce;
    return 3;
  }
  if (HasGameStarted()) {
    OfferBroadcast(BroadcastSlot::Map, event);
    OfferBroadcast(BroadcastSlot::Globals, event);
    result = OfferBroadcast(BroadcastSlot::GameScreen, event);
    if (result == 0) result = OfferBroadcast(BroadcastSlot::Countries, event);
  }
  if (type == CKQEVT_START_GAME_TIMER && TheGameTimer && TheGameTimer->HasTimer()) {
    StopWaitingForPlayers();
    TheGameTimer->Resume();
    ending = Ending::AtOnce;
    return 3;
  }
  return result;
}

// One receiver, found by its id; a kill of a run-time object deletes it instead.
int Deliver(CKQEvent* event, const TypedId& receiver, Ending& ending) {
  ending = Ending::Common;
  const bool kill = event->GetType() == CKQEVT_KILL;
  if (receiver.type >= kFirstRuntimeIdType) {
    if (RegisteredObject* object = FindObject(receiver)) {
      if (!kill) return event->DispatchA(object);
      delete object;
      ending = Ending::AtOnce;
      return 3;
    }
    if (IdentifiedObject* object = FindReceiver(receiver)) {
      if (!kill) return event->DispatchC(object);
      delete object;
      ending = Ending::AtOnce;
      return 3;
    }
    return 0;
  }
  if (receiver.type == 8 || receiver == kScriptedEventReceiverId) {
    IdentifiedObject* session = FindSessionReceiver();
    return session ? event->DispatchC(session) : 0;
  }
  if (receiver.type == 4) {
    IdentifiedObject* province = FindReceiver(receiver);
    return province ? event->DispatchC(province) : 0;
  }
  if (receiver.type == 7) {
    // The scripted event itself handles it, not its identity part.
    NamedObject* scripted = FindScriptedEvent(receiver);
    return scripted ? scripted->HandleEvent(event) : 0;
  }
  FixedIdObject* fixed = FindFixedObject(receiver);
  return fixed ? event->DispatchB(fixed) : 0;
}

}  // namespace

int CKQEvent::Process() {
  const uint16_t type = GetType();
  const TypedId receiver = payload->receiver;
  if (DebugFlag)
    SaveDebugLog("Processing an %d (%s) to %d.%d\n", type, GetEventName(type), receiver.type,
                 static_cast<int>(receiver.id));
  ObserveProcessing(this);
  if (receiver.IsNull()) return 0;
  // What another machine sent is judged before anything of this one sees it.
  if (fromPlayer != 0 && !JudgeReceivedEvent(*this)) return 0;
  if (type == CKQEVT_TIMER_TICK_LOOP) RunTickLoopHook();
  // Any event but the per-frame tick may change what the game holds and shows.
  else MarkChanged();
  // The copy for the other players is made only while a session is open: without one it
  // would be dropped unsent at the end of the frame, and the computer's countries send
  // thousands of requests a day.
  if (sendFlag && IsNetworkActive()) TheScheduler->QueueOutgoing(new NetworkEvent(*this));
  if (!localFlag) return 0;

  Ending ending;
  const int result = receiver == kBroadcastId ? Broadcast(this, ending) : Deliver(this, receiver, ending);
  if (ending == Ending::AtOnce) return result;

  if (type == CKQEVT_GAME_STARTED) {
    RunGameStartedStep(GameStartedStep::RelationFlags);
    if (IsAuthority()) RunGameStartedStep(GameStartedStep::ReplayWars);
    RunGameStartedStep(GameStartedStep::SavedDraws);
  }
  if (DebugFlag)
    SaveDebugLog("  >>>< Finished %d (%s) to %d.%d\n", type, GetEventName(type), receiver.type,
                 static_cast<int>(receiver.id));
  return result;
}

int TickAnimationsEvent::Process() { return RunAnimationTickHandler(this); }

int InputEvent::Process() {
  MarkChanged();
  return RunInputHandler(this);
}
