#include "ui/ScenarioGoalWindow.h"

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/TypedId.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "ui/HintsWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/RowLayoutWindow.h"

ScenarioGoalWindow* TheScenarioGoalWindow = nullptr;

std::string ComposeGoalText(const char* key) {
  const std::string joined =
      JoinKeyTexts(key, 4) + ";" + GetText("SCENARIO_STANDSUP_INFO1") + "\n\n";
  return FormatChecked(joined.c_str(), LocalPlayer::FormatDateTime(GoalEndDate()).c_str());
}

// The goal's rows with their OK button. It never closes by itself: only the player's
// answer lets the clock go.
class ScenarioGoalDialog : public RowLayoutWindow {
 public:
  ScenarioGoalDialog(ScenarioGoalWindow* owner, const char* key)
      : RowLayoutWindow(owner->country, RowLayoutKind::Goal), owner_(owner) {
    SetRowTexts(ComposeGoalText(key), {3});
    if (std::string(key) == ScenarioGoalWindow::kMissionKey) AddWinningConditions();
    LayoutRows(0, true, false);
    SaveImage();
    MakeButton("BOX_BUTTON");
    if (WindowHost* host = GetWindowHost()) host->AddWindow(this);
  }

  ~ScenarioGoalDialog() override {
    if (owner_) owner_->dialog = nullptr;
  }

  int HandleEvent(CKQEvent* event) override {
    bool clicked = false;
    const int result = OfferToButton(event, &clicked);
    if (clicked) {
      // The game screen deletes the window on this answer.
      ScenarioGoalWindow* owner = owner_;
      owner_ = nullptr;
      if (owner) {
        owner->dialog = nullptr;
        owner->Answer();
      }
      return kCloseMe;
    }
    if (result) return result;
    if (int scrolled = OfferToConditions(event)) return scrolled;
    return Dialog::HandleEvent(event);
  }

  int Draw(uint32_t arg) override {
    RestoreImage();
    rows[kConditionsRow]->Draw(arg);
    DrawButton(arg);
    return Dialog::Draw(arg);
  }

  void Detach() { owner_ = nullptr; }

 private:
  ScenarioGoalWindow* owner_;
};

ScenarioGoalWindow::ScenarioGoalWindow(uint32_t countryId) : country(countryId) {}

ScenarioGoalWindow::~ScenarioGoalWindow() {
  if (!dialog) return;
  dialog->Detach();
  if (WindowHost* host = GetWindowHost()) host->RemoveWindow(dialog);
  delete dialog;
}

void ScenarioGoalWindow::SetTextKey(const char* key) { CopyString(key ? key : "", textKey); }

void ScenarioGoalWindow::Show() {
  shown = 1;
  if (dialog || answered) return;
  // Without a screen to show it on nobody could answer: the clock goes at once.
  if (!GetWindowHost()) {
    Answer();
    return;
  }
  dialog = new ScenarioGoalDialog(this, textKey);
}

void ScenarioGoalWindow::Answer() {
  // A second answer would resume a clock the player has since paused.
  if (answered) return;
  answered = 1;
  shown = 0;
  if (IsMultiplayerGame()) {
    auto* start = new BootupReadyEvent(CKQEVT_PLAYER_START, kBroadcastId);
    const NetworkFacts* net = GetNetworkFacts();
    start->Record().player = net ? static_cast<uint32_t>(net->ownSlot) : 0;
    start->Record().checkWord = 0;
    // The host counts its own start; a client tells every machine.
    if (IsAuthority()) PostEventLocal(start);
    else PostEventNetLocal(start);
  } else {
    PostEventLocal(new SimpleEvent(CKQEVT_START_GAME_TIMER, kBroadcastId));
  }
  OpenHintsAtGameStart();
}
