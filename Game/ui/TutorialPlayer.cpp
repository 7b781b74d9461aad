// The tutorial player's state, its step machine, its input filter and its drawing. What each
// command does is in TutorialCommands.cpp.
#include "ui/TutorialPlayer.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/GameScreen.h"
#include "ui/InfoMarkers.h"

namespace {

constexpr const char* kBoxFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kBoxTextWidth = 900, kBoxTextHeight = 136;

}  // namespace

TutorialPlayer* GetTutorialPlayer() {
  return IsTutorialGame() && TheLocalPlayer ? TheLocalPlayer->AsTutorial() : nullptr;
}

TutorialPlayer::TutorialPlayer(Country& country)
    : LocalPlayer(country),
      darkOverlay(std::make_unique<Drawable>(kBoxPicture)),
      boxPicture(std::make_unique<Drawable>(kBoxPicture)),
      enterButton(std::make_unique<Button>(kEnterPicture, 0, static_cast<char>(-1))) {
  enterButton->hotkey = kEnterKey;
}

TutorialPlayer::~TutorialPlayer() {
  // The pop-ups belong to the game screen; only the list of them goes.
  messages.clear();
  arrows.clear();
}

void TutorialPlayer::LoadScript(const char* fileName) {
  std::vector<TutorialStep> loaded = TutorialScript::Load(fileName);
  steps.assign(loaded.begin(), loaded.end());
}

void TutorialPlayer::SkipToStep(uint32_t n) {
  uint32_t removed = 0;
  while (removed + 1 < n && !steps.empty()) {
    steps.pop_front();
    ++removed;
  }
  stepNumber = static_cast<int32_t>(removed);
}

bool TutorialPlayer::IsWindowOpen(const UIElement* window) {
  if (!window || !TheGameScreen) return false;
  for (const ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == window) return true;
  return false;
}

void TutorialPlayer::CompleteStep() {
  currentStep.reset();
  messageStepStarted = 0;
}

void TutorialPlayer::RunStep() {
  // Nothing runs before the clock is let go.
  if (IsWaitingForPlayers()) return;
  if (!currentStep) {
    if (steps.empty()) return;
    ++stepNumber;
    currentStep = std::make_unique<TutorialStep>(std::move(steps.front()));
    steps.pop_front();
  }
  RunCommand(*currentStep);
}

bool TutorialPlayer::IsInHotSpot(int32_t x, int32_t y) const {
  return std::any_of(hotSpots.begin(), hotSpots.end(),
                     [&](const HotSpot& s) { return s.x1 <= x && x <= s.x2 && s.y1 <= y && y <= s.y2; });
}

int TutorialPlayer::Receive(CKQEvent* event) {
  if (int result = FilterEvent(event)) return result;
  return LocalPlayer::Receive(event);
}

int TutorialPlayer::FilterEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_TIMER_TICK_LOOP) {
    // Steps that complete at once run back to back, up to a hundred a frame.
    for (int runs = 0; runs < kMaxRunsPerFrame; ++runs) {
      RunStep();
      if (currentStep || steps.empty() || IsWaitingForPlayers()) break;
    }
    for (auto& arrow : arrows) arrow->HandleEvent(event);
  }
  if (enterShown) {
    const int answer = enterButton->HandleEvent(event);
    if (enterButton->clicked) {
      enterButton->clicked = false;
      CompleteStep();
      enterShown = 0;
    }
    if (answer) return answer;
  }
  switch (type) {
    case CKQEVT_KEYUP:
      if (currentStep && EventKeyCode(event) == kEscapeKey) {
        EndTutorial();
        CompleteStep();
        return 3;
      }
      return 0;
    case CKQEVT_MOUSELBUP:
      if (!hotSpots.empty() && !IsInHotSpot(EventX(event), EventY(event))) return 3;
      if (currentStep && currentStep->command == kTutWaitForHotSpotClick) CompleteStep();
      return 0;
    case CKQEVT_MOUSERBUP:
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSELBDOUBLECLICK:
      return !hotSpots.empty() && !IsInHotSpot(EventX(event), EventY(event)) ? 3 : 0;
    default:
      return 0;
  }
}

void TutorialPlayer::DrawScreenBox() {
  CImage* buffer = Display::backBuffer;
  if (!buffer || !darkOverlay) return;
  darkOverlay->SetTarget(buffer);
  darkOverlay->Draw(0);
  if (boxTitle.empty()) return;
  const int32_t y = boxPicture->y + 2;
  Font* font = GetFont(kBoxFont);
  if (font) font->DrawText(GetText(boxTitle.c_str()), 32, y + 8, buffer, 0xFFFF, nullptr);
  WidgetList text(kBoxTextWidth, kBoxTextHeight, 0, 0);
  text.font = font;
  text.textColour = RgbTo16(255, 189, 0);
  text.SetDestination(buffer);
  text.SetPosition(32, y + 32);
  if (!boxText.empty()) text.AddWrappedTextDefault(GetText(boxText.c_str()));
  text.Draw(0);
  if (enterShown) {
    enterButton->SetTarget(buffer);
    enterButton->MoveToAndDraw(900, y + 50);
  }
}

int TutorialPlayer::DrawInterface(uint32_t phase) {
  if (messageWindow && currentStep && IsWindowOpen(messageWindow) && (currentStep->x1 != 0 || currentStep->y1 != 0)) {
    messageWindow->x = currentStep->x1;
    messageWindow->y = currentStep->y1;
  }
  if (phase == 5) {
    for (auto& arrow : arrows) arrow->Draw(5);
    if (darkScreen) DrawScreenBox();
  }
  const int result = LocalPlayer::DrawInterface(phase);
  if (phase == 2 && currentStep &&
      (currentStep->command == kTutAddArrows || currentStep->command == kTutAddArrowsPos ||
       currentStep->command == kTutAddArrowsPid)) {
    CreateArrows(*currentStep);
    CompleteStep();
  }
  return result;
}
