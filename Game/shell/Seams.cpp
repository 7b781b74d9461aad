#include "shell/Seams.h"

#include "ai/AIEventSeams.h"
#include "core/MessagePump.h"
#include "core/PriorityList.h"
#include "country/CountryEventSeams.h"
#include "data/DataEventSeams.h"
#include "engine/PatternPlayer.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "net/NetEventSeams.h"
#include "rules/RulesEventSeams.h"
#include "scripting/ScriptingEventSeams.h"
#include "shell/MainLoop.h"
#include "shell/ShellEventSeams.h"
#include "ui/UiEventSeams.h"
#include "world/WorldEventSeams.h"

namespace {

// PENDING(engine seams): the engine's own install function takes these two.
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
  InstallEventWiring();
}

void RemoveSeams() {
  RemoveEventWiring();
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
