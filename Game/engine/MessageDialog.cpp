/*
 * Sizes a window to its text, draws the text once into the background, and adds an OK button and a
 * closing timer. The constructors all end in Finish, which needs the background already made
 * because the button draws into it. After that HandleEvent polls button and timer.
 */
#include "engine/MessageDialog.h"

#include "engine/PriorityList.h"
#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/TextArea.h"
#include "engine/UiTimer.h"
#include "engine/WindowHost.h"

namespace {

inline constexpr const char* kMessageFont = "gfx\\fonts\\eurostilecond14.bmp";
inline constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
inline constexpr int32_t kWrapWidth = 300;
inline constexpr int32_t kOkDialogDelay = 666;
inline constexpr int32_t kEnterKey = 13;

}  // namespace

MessageDialog::MessageDialog(const char* text, int32_t delay) {
  Layout(nullptr, text, false);
  Finish(delay);
}

MessageDialog::MessageDialog(const char* title, const char* text, int32_t delay) {
  Layout(title ? title : "", text, true);
  Finish(delay);
}

MessageDialog::MessageDialog(int32_t w, int32_t h, const Point* position) : Dialog(position, w, h, kFrameKind8) {
  Finish(kOkDialogDelay);
}

MessageDialog::~MessageDialog() {
  delete closeTimer;
  delete okButton;
}

void MessageDialog::Layout(const char* title, const char* text, bool alwaysWrap) {
  if (!text) text = "";
  Font* font = GetFont(kMessageFont);
  const int32_t fontHeight = font ? font->cellHeight : 0;
  const int32_t n = font ? font->CountWrappedLines(text, kWrapWidth) : 0;
  if (n == 0 && !alwaysWrap) {
    // The 64 extra pixels leave 32 on each side: a text 100 wide gets a window of 164.
    Init(nullptr, (font ? font->GetTextWidth(text) : 0) + 64, 64, kFrameKind16, 255, false);
    if (font) font->DrawTextCenteredShadowed(text, width / 2, 16, background, RgbTo16(255, 255, 255));
    return;
  }
  // With a font 14 high and n = 3 the height is 14 * 4 + 80 = 136.
  Init(nullptr, 364, fontHeight * (n + 1) + 80, kFrameKind16, 255, false);
  auto* area = new TextArea(16, 0, kWrapWidth, n + 2, title ? title : "", font, font, nullptr, nullptr, !alwaysWrap);
  // The area serves this one drawing only, so it must not stay in AnimationList after the delete
  // below.
  if (AnimationList) AnimationList->RemoveValue(area);
  area->WrapText(text, "%777", false);
  area->SetTarget(background);
  area->Draw(0);
  delete area;
}

void MessageDialog::Finish(int32_t delay) {
  okButton = new GenericButton(GetText("OK"), GetFont(kButtonFont), 64);
  okButton->hotkey = kEnterKey;
  okButton->SetTarget(background);
  closeTimer = new UiTimer(delay, nullptr);
  // Comes last, so that the host gets a window that already has its button and timer.
  if (WindowHost* host = GetWindowHost()) host->AddWindowFirst(this);
}

int MessageDialog::HandleEvent(CKQEvent* event) {
  okButton->HandleEvent(event);
  if (okButton->clicked) return kCloseMe;
  if (closeTimer->IsExpired()) return kCloseMe;
  return Dialog::HandleEvent(event);
}

int MessageDialog::Draw(uint32_t arg) {
  const int32_t bx = width / 2 - okButton->GetWidth() / 2;
  const int32_t by = height - okButton->GetHeight() - 8;
  // Window coordinates, because the button draws into the background.
  okButton->SetPosition(bx, by);
  okButton->Draw(arg);
  // Screen coordinates for the pointer tests in HandleEvent: a button at 150 in a window at x =
  // 200 is moved to 350.
  okButton->SetPosition(x + bx, y + by);
  return Dialog::Draw(arg);
}
