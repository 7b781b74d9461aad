#include "ui/ScenarioGoalWindow.h"

#include "core/TextHelpers.h"
#include "core/TypedId.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"

ScenarioGoalWindow* TheScenarioGoalWindow = nullptr;

ScenarioGoalWindow::ScenarioGoalWindow(uint32_t countryId) : country(countryId) {}

void ScenarioGoalWindow::SetTextKey(const char* key) { CopyString(key ? key : "", textKey); }

void ScenarioGoalWindow::Answer() {
  // A second answer would resume a clock the player has since paused.
  if (answered) return;
  answered = 1;
  shown = 0;
  PostEventLocal(new SimpleEvent(CKQEVT_START_GAME_TIMER, kBroadcastId));
}
