/*
 * Draws a panel with a masked text line and turns events into the answers the owner acts on. The
 * text line sees each event first, and the box then decides whether to close.
 */
#include "shell/PasswordBox.h"

#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/UIEventTypes.h"

namespace {

inline constexpr int32_t kKeyLineFeed = 10;
inline constexpr int32_t kKeyEnter = 13;
inline constexpr int32_t kKeyEscape = 14;

}  // namespace

PasswordBox::PasswordBox()
    : panel(kPanelImage),
      input(0, 0, kInputWidth, kMaxPasswordLength, GetFont(kFontPath), Display::backBuffer, nullptr),
      title(GetText("PASSWORDBOX")) {
  input.SetColorCode("%777");
  input.maskChar = '*';
}

int PasswordBox::HandleEvent(CKQEvent* event) {
  input.HandleEvent(event);
  // Tested before the null check, so a confirmed entry closes the box even when no event came.
  if (input.entered) return kCloseMe;
  if (!event) return kNotHandled;
  switch (event->GetType()) {
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSELBUP:
      return kConsumed;
    case CKQEVT_KEYUP: {
      const int32_t key = EventKeyCode(event);
      // Escape empties the text before closing, while Enter keeps it for GetPassword.
      if (key == kKeyEscape) {
        input.Clear();
        return kCloseMe;
      }
      if (key == kKeyLineFeed || key == kKeyEnter) return kCloseMe;
      return kConsumed;
    }
    default:
      return kNotHandled;
  }
}

void PasswordBox::Draw() {
  const int32_t w = GetScreenWidth(), h = GetScreenHeight();
  // All places are relative to the screen's middle: at 1024 x 768 the panel is at 212, 352 and the
  // input at 262, 384.
  panel.MoveToAndDraw(w / 2 - 300, h / 2 - 32);
  // The back buffer is rebuilt when the display mode changes.
  input.destination = Display::backBuffer;
  input.SetPosition(w / 2 - 250, h / 2);
  input.Draw(0);
  if (title.empty()) return;
  if (Font* font = GetFont(kFontPath))
    font->DrawTextShadowed(title.c_str(), w / 2 - 290, h / 2 - 21, Display::backBuffer, RgbTo16(208, 232, 248));
}
