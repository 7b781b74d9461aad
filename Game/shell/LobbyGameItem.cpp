/*
 * Shows one game name in the lobby's list, shortened once when the entry is made, while the full
 * name stays available for finding the game again. Drawing puts the selection mark under the text.
 */
#include "shell/LobbyGameItem.h"

#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Rect.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"

namespace {

constexpr const char* kItemFont = "gfx\\fonts\\eurostilecond14.bmp";

}  // namespace

std::string CutToWidth(const Font* font, const std::string& text, int32_t maxWidth) {
  if (!font) return text;
  int32_t sum = 0;
  std::string shown;
  for (char c : text) {
    sum += font->CharWidth(static_cast<uint8_t>(c));
    // The dots come on top of the limit: with 10-pixel characters and a limit of 150, the 15th
    // reaches 150, so 14 characters and the dots remain.
    if (sum >= maxWidth) return shown + "...";
    shown.push_back(c);
  }
  return shown;
}

LobbyGameItem::LobbyGameItem(const std::string& gameName, int32_t id, bool isSelected)
    : gameId(id), font(GetFont(kItemFont)), selected(isSelected ? 1 : 0), name(gameName) {
  flag = true;
  displayText = CutToWidth(font, name, kMaxTextWidth);
}

int32_t LobbyGameItem::GetHeight() { return font ? font->cellHeight : 0; }

int32_t LobbyGameItem::GetWidth() { return font ? font->GetTextWidth(displayText.c_str()) : 0; }

bool LobbyGameItem::HitTest(int32_t px, int32_t py) {
  return x <= px && px <= x + GetWidth() + kClickSlack && y <= py && py <= y + GetHeight();
}

// This sets the mark but does not clear it; the lobby screen unmarks the other entries.
int LobbyGameItem::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_MOUSELBUP && HitTest(EventX(event), EventY(event))) selected = 1;
  return 0;
}

int LobbyGameItem::Draw(uint32_t) {
  CImage* target = Display::backBuffer;
  if (!target) return 0;
  if (selected) target->RecolorRect(Rect{x, y, x + kMarkWidth, y + GetHeight()}, kMarkLevel);
  if (font) font->DrawText(displayText.c_str(), x, y, target, 0xFFFF);
  return 0;
}
