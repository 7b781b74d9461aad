#include "shell/Seams.h"

#include "ai/AIEventSeams.h"
#include "core/GameDate.h"
#include "core/MessagePump.h"
#include "country/CountryEventSeams.h"
#include "country/CountryTagSeams.h"
#include "data/DataEventSeams.h"
#include "data/Globals.h"
#include "engine/PatternPlayer.h"
#include "engine/PriorityList.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "net/NetEventSeams.h"
#include "rules/RulesEventSeams.h"
#include "scripting/ScriptingEventSeams.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainLoop.h"
#include "shell/ShellEventSeams.h"
#include "ui/RequestMessages.h"
#include "ui/UiEngineSeams.h"
#include "ui/UiEventSeams.h"
#include "world/MapView.h"
#include "world/WorldEventSeams.h"

namespace {

// The calendar's tick count runs from the scenario's start date at the clock's rate.
TickScale GameTickScale() {
  return {TheGlobals ? TheGlobals->startDate.ToHours() : 0,
          TheGameTimer ? static_cast<int>(TheGameTimer->ticksPerHour) : 0};
}

void InstallEngineEventSeams() {
  // Runs on the timer thread; the pattern player locks its own state.
  GameTimer::SetTickHook([] { ThePatternPlayer.Update(); });
  SetAnimationTickHandler([](CKQEvent* event) { return AnimationList ? AnimationList->HandleEvent(event) : 0; });
}

void RemoveEngineEventSeams() {
  GameTimer::SetTickHook(nullptr);
  SetAnimationTickHandler(nullptr);
}

}  // namespace

void InstallSeams() {
  InstallMessagePump(PumpWindowMessage);
  InstallTickScaleSource(GameTickScale);
  InstallCountryTagSeams();
  InstallMapViewSeams();
  InstallUiEngineSeams();
  InstallFrontEndSeams();
  InstallRequestMessageSeam();
  InstallEventWiring();
}

void RemoveSeams() {
  RemoveEventWiring();
  RemoveRequestMessageSeam();
  RemoveFrontEndSeams();
  RemoveUiEngineSeams();
  RemoveMapViewSeams();
  RemoveCountryTagSeams();
  InstallTickScaleSource(nullptr);
  InstallMessagePump(nullptr);
}

void InstallEventWiring() {
  InstallEventsSeams();
  InstallEngineEventSeams();
  InstallWorldEventSeams();
  InstallCountryEventSeams();
  InstallRulesEventSeams();
  InstallDataEventSeams();
  InstallScriptingEventSeams();
  InstallAIEventSeams();
  InstallUiEventSeams();
  InstallNetEventSeams();
  InstallShellEventSeams();
}

void RemoveEventWiring() {
  RemoveShellEventSeams();
  RemoveNetEventSeams();
  RemoveUiEventSeams();
  RemoveAIEventSeams();
  RemoveScriptingEventSeams();
  RemoveDataEventSeams();
  RemoveRulesEventSeams();
  RemoveCountryEventSeams();
  RemoveWorldEventSeams();
  RemoveEngineEventSeams();
  RemoveEventsSeams();
}
