// Where an event takes effect: routing to the network, then delivery to its receiver.
#include "ai/AIEventRouter.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "engine/PriorityList.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "rules/GameReceiver.h"
#include "rules/RelationFlags.h"
#include "rules/SessionReceiver.h"
#include "scripting/GameEvent.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/PlayerCountry.h"
#include "world/Map.h"

namespace {

enum class Ending { Common, AtOnce };

// The session-wide receivers, in their fixed order.
int Broadcast(CKQEvent* event, Ending& ending) {
  ending = Ending::AtOnce;
  const uint16_t type = event->GetType();
  if (TheInGameMenu) {
    if (int result = TheInGameMenu->HandleEvent(event)) return result;
  }
  if (type == CKQEVT_GAME_WINNER) return LocalPlayerCountry ? LocalPlayerCountry->HandleEvent(event) : 0;

  ending = Ending::Common;
  if (!IsGameRunning()) {
    int result = TheInGameMenu ? TheInGameMenu->HandleEvent(event) : 0;
    if (result == 0 && TheFrontEndManager) result = TheFrontEndManager->Update(event);
    return result;
  }

  int result = 0;
  if (TheGameTimer) TheGameTimer->HandleEvent(event);
  if (TheGameSession) TheGameSession->HandleEvent(event);
  if (TheGameReceiver) TheGameReceiver->HandleEvent(event);
  if (TheNetSession && TheNetSession->HandleEvent(event) == 3) {
    ending = Ending::AtOnce;
    return 3;
  }
  if (TheGameSession && TheGameSession->started) {
    if (TheMap) TheMap->HandleEvent(event);
    if (TheGlobals) TheGlobals->HandleEvent(event);
    if (TheGameScreen) result = TheGameScreen->HandleEvent(event);
    if (result == 0 && CountryList) result = CountryList->HandleEvent(event);
  }
  if (type == CKQEVT_START_GAME_TIMER && TheGameTimer && TheGameTimer->HasTimer()) {
    if (TheGameSession) TheGameSession->waitingForPlayers = false;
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
  if (receiver.type == 8 || receiver == kScriptedEventReceiverId)
    return TheSessionReceiver ? event->DispatchC(TheSessionReceiver) : 0;
  if (receiver.type == 4) {
    IdentifiedObject* province = FindReceiver(receiver);
    return province ? event->DispatchC(province) : 0;
  }
  if (receiver.type == 7) {
    // The scripted event itself handles it, not its identity part.
    auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(receiver));
    return identity ? identity->GetOwner()->HandleEvent(event) : 0;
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
  if (receiver.IsNull()) return 0;
  if (type == CKQEVT_TIMER_TICK_LOOP && TheGameScreen) TheGameScreen->hoverToken = 1;
  if (sendFlag) TheScheduler->QueueOutgoing(new NetworkEvent(*this));
  if (!localFlag) return 0;

  Ending ending;
  const int result = receiver == kBroadcastId ? Broadcast(this, ending) : Deliver(this, receiver, ending);
  if (ending == Ending::AtOnce) return result;

  if (type == CKQEVT_GAME_STARTED) {
    RecomputeRelationFlags();
    if (IsAuthority()) AIEventRouter::ReplayWars();
  }
  if (DebugFlag)
    SaveDebugLog("  >>>< Finished %d (%s) to %d.%d\n", type, GetEventName(type), receiver.type,
                 static_cast<int>(receiver.id));
  return result;
}

int TickAnimationsEvent::Process() { return AnimationList ? AnimationList->HandleEvent(this) : 0; }

int InputEvent::Process() { return TheGameScreen ? TheGameScreen->HandleInput(this) : 0; }
