/*
 * Shows numbered hint texts in a small window and steps through them both ways. The hint cursor
 * holds the next number in the direction last walked, and lastStepForward tells that direction.
 * After hint 5 the cursor is 6 when going forward and 4 when going back, so ShowNext and
 * ShowPrevious correct it when the direction turns. The controls keep screen positions for input,
 * while drawing goes into the window's own picture.
 */
#include "ui/HintsWindow.h"

#include <cstdio>
#include <string>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kBoxPicture = "gfx\\interface\\btn_kryssruta_small.bmp";
// The newline at the end is part of the text, as IsUsableHint compares the whole string.
constexpr const char* kMissingText = "UNKNOWN STRING WANTED\n";
constexpr int32_t kButtonTop = 136;
constexpr int32_t kTextLeft = 18, kTextTop = 36, kTextMiddle = 83;
constexpr int32_t kBoxCentre = 18, kBoxTop = 162;

const char* HintText(int64_t n) {
  // The prefix, the longest 64-bit number and the ending null need 26 bytes, so no key is cut
  // short.
  char key[32];
  std::snprintf(key, sizeof key, "HINT_%lld", static_cast<long long>(n));
  return GetText(key);
}

// Returns a reference so that callers can store through it. Without settings a stand-alone cursor
// starting at 1 serves, and lasts until the program ends.
int32_t& HintCursor() {
  static int32_t none = 1;
  return TheUserSettings ? TheUserSettings->hintCursor : none;
}

}  // namespace

bool IsUsableHint(const char* text) { return text && *text && CompareNoCase(text, kMissingText) != 0; }

HintsWindow::HintsWindow() {
  // Must come first, because the controls made below take the window's background as their target.
  Init(nullptr, kWidth, kHeight, kFrameKind16, 255, false);
  Font* font = GetFont(kPlainFont);
  auto make = [&](const char* key) {
    auto button = std::make_unique<GenericButton>(GetText(key), font, 0);
    button->SetTarget(background);
    return button;
  };
  closeButton = make("HINT_BTN_CLOSE");
  closeButton->hotkey = 13;
  nextButton = make("HINT_BTN_NEXT");
  previousButton = make("HINT_BTN_PREVIOUS");
  showHintsBox = std::make_unique<Button>(kBoxPicture, 0, static_cast<char>(-1));
  // The box has to stay down after a press, since the destructor reads IsDown as the player's
  // choice.
  showHintsBox->momentary = false;
  showHintsBox->SetTarget(background);
  if (TheUserSettings && TheUserSettings->showHints != 0) showHintsBox->Press();
  PlaceControls();
  // Makes ShowNext take the stored cursor as it is, without the correction for a turn.
  lastStepForward = true;
  ShowNext();
  if (TheGameScreen) TheGameScreen->AddWindow(this);
}

HintsWindow::~HintsWindow() {
  if (TheUserSettings) {
    TheUserSettings->showHints = showHintsBox->IsDown() ? 1 : 0;
    TheUserSettings->Save();
  }
}

void HintsWindow::NewTextList() {
  textList = std::make_unique<WidgetList>(364, 94, 0, 0);
  textList->SetDestination(background);
  textList->font = GetFont(kPlainFont);
  textList->textColour = 0xFFFF;
  textList->SetPosition(kTextLeft, kTextTop);
}

void HintsWindow::ShowNext() {
  NewTextList();
  // Wider than the cursor, so adding 2 can't overflow.
  int64_t n = HintCursor();
  // Hint 5 reached backwards left the cursor at 4, and 4 + 2 gives 6.
  if (!lastStepForward) n += 2;
  const char* text = HintText(n);
  // With ten hints, the step after 10 finds no HINT_11 and starts again at 1. A gap in the
  // numbering ends the run in the same way.
  if (!IsUsableHint(text)) {
    text = HintText(1);
    n = 1;
  }
  HintCursor() = static_cast<int32_t>(n + 1);
  hintNumber = static_cast<int32_t>(n);
  if (IsUsableHint(text)) textList->AddWrappedTextDefault(text);
  // Centres the text on row 83 once its height is known: 60 rows start at 53.
  textList->SetPosition(kTextLeft, kTextMiddle - textList->GetTotalHeight() / 2);
  lastStepForward = true;
}

void HintsWindow::ShowPrevious() {
  NewTextList();
  int64_t n = HintCursor();
  // Hint 5 reached forwards left the cursor at 6, and 6 - 2 gives 4. From hint 1 the result is 0,
  // which sends the search to 100 and down to the last usable hint.
  if (lastStepForward) n -= 2;
  // A cursor beyond the hints (read from the settings file) searches from 100, not from there.
  if (n < 1 || (n > kHighestHint && !IsUsableHint(HintText(n)))) n = kHighestHint;
  // Without HINT_1 the search stops there and the hint stays empty.
  while (n > 1 && !IsUsableHint(HintText(n))) --n;
  const char* text = HintText(n);
  if (!IsUsableHint(text)) SaveDebugLog("Hints: no text for HINT_1\n");
  HintCursor() = static_cast<int32_t>(n - 1);
  hintNumber = static_cast<int32_t>(n);
  if (IsUsableHint(text)) textList->AddWrappedTextDefault(text);
  lastStepForward = false;
}

void HintsWindow::PlaceControls() {
  // On screen, where the window is now: it may have been dragged.
  const std::pair<GenericButton*, int32_t> buttons[] = {
      {nextButton.get(), 346}, {previousButton.get(), 54}, {closeButton.get(), 200}};
  // The width depends on the button, so its centre is fixed instead: a next button 80 wides starts
  // at x + 306.
  for (const auto& [button, centre] : buttons) button->SetPosition(x + centre - button->GetWidth() / 2, y + kButtonTop);
  showHintsBox->SetPosition(x + kBoxCentre - showHintsBox->GetWidth() / 2, y + kBoxTop);
}

int HintsWindow::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  // Input is tested against the controls' screen positions, so they must follow the window before
  // they see the event.
  PlaceControls();
  // A button can answer without having been clicked, so the step depends on the flag, not on the
  // answer.
  if (int answer = nextButton->HandleEvent(event)) {
    if (nextButton->clicked) ShowNext();
    return answer;
  }
  if (int answer = previousButton->HandleEvent(event)) {
    if (previousButton->clicked) ShowPrevious();
    return answer;
  }
  if (int answer = closeButton->HandleEvent(event)) return closeButton->clicked ? kCloseMe : answer;
  if (int answer = showHintsBox->HandleEvent(event)) return answer;
  return Dialog::HandleEvent(event);
}

int HintsWindow::Draw(uint32_t arg) {
  RenderFrame();
  PlaceControls();
  for (GenericButton* b : {nextButton.get(), previousButton.get(), closeButton.get()}) DrawButtonInWindow(b, *this, arg);
  {
    // The box is drawn into the window's picture like the buttons.
    const int32_t sx = showHintsBox->x, sy = showHintsBox->y;
    // The picture's origin is the window's corner: with the window at 300, 200, a box at 310, 362
    // is drawn at 10, 162. The screen position is put back afterwards because the label below is
    // placed from it.
    showHintsBox->SetPosition(sx - x, sy - y);
    showHintsBox->Draw(arg);
    showHintsBox->SetPosition(sx, sy);
  }
  textList->Draw(arg);
  const uint16_t light = RgbTo16(208, 232, 248);
  if (Font* bold = GetFont(kBoldFont)) {
    const std::string header = FormatCheckedArgs(GetText("HINT_HEADER"), {static_cast<int>(hintNumber)});
    bold->DrawTextCenteredShadowed(header.c_str(), 200, 12, background, light);
  }
  if (Font* plain = GetFont(kPlainFont))
    plain->DrawTextShadowed(GetText("HINT_SHOWHINTS"), showHintsBox->x - x + 24, 164, background, light);
  return Dialog::Draw(arg);
}

// The result of new needs no variable, as the constructor itself adds the window to the list.
void OpenHintsAtGameStart() {
  // The game screen's window list owns the window; without it there is nowhere to show it.
  if (TheGameScreen && TheUserSettings && TheUserSettings->showHints != 0) new HintsWindow;
}
