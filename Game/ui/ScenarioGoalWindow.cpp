#include "ui/ScenarioGoalWindow.h"

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/TypedId.h"
#include "engine/GenericButton.h"
#include "engine/MessageDialog.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"

ScenarioGoalWindow* TheScenarioGoalWindow = nullptr;

// The goal's text with its OK button. Unlike a message it never closes by itself: only
// the player's answer lets the clock go.
class ScenarioGoalDialog : public MessageDialog {
 public:
  ScenarioGoalDialog(ScenarioGoalWindow* owner, const char* text) : MessageDialog(text, 0), owner_(owner) {}

  ~ScenarioGoalDialog() override {
    if (owner_) owner_->dialog = nullptr;
  }

  int HandleEvent(CKQEvent* event) override {
    okButton->HandleEvent(event);
    if (okButton->clicked) {
      // The game screen deletes the window on this answer.
      ScenarioGoalWindow* owner = owner_;
      owner_ = nullptr;
      if (owner) {
        owner->dialog = nullptr;
        owner->Answer();
      }
      return kCloseMe;
    }
    return Dialog::HandleEvent(event);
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
  dialog = new ScenarioGoalDialog(this, GetText(textKey));
}

void ScenarioGoalWindow::Answer() {
  // A second answer would resume a clock the player has since paused.
  if (answered) return;
  answered = 1;
  shown = 0;
  PostEventLocal(new SimpleEvent(CKQEVT_START_GAME_TIMER, kBroadcastId));
}
