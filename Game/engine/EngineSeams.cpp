#include "engine/EngineSeams.h"

#include "engine/PatternPlayer.h"
#include "engine/PriorityList.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"

void InstallEngineSeams() {
  // Runs on the timer thread; the pattern player locks its own state.
  GameTimer::SetTickHook([] { ThePatternPlayer.Update(); });
  SetAnimationTickHandler([](CKQEvent* event) { return AnimationList ? AnimationList->HandleEvent(event) : 0; });
}

void RemoveEngineSeams() {
  GameTimer::SetTickHook(nullptr);
  SetAnimationTickHandler(nullptr);
}
