#include "shell/PlayerRow.h"

#include <cstdio>
#include <cstring>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/UIEventTypes.h"
#include "events/EventTypes.h"
#include "net/NetSession.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"

namespace {

// Null until installed; Draw then behaves as if no transfer were running.
TransferProgressQuery TransferProgress = nullptr;
constexpr int32_t kHostSetupScreenId = 7;

}  // namespace

void InstallTransferProgressQuery(TransferProgressQuery query) { TransferProgress = query; }

void ShortenPlayerName(const Font* font, const char* name, char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  out[0] = '\0';
  if (!name) return;
  int32_t width = 0;
  size_t n = 0;
  // The bound keeps one byte for the terminator. Without a font every width counts as 0, so only
  // the buffer size cuts the name.
  for (size_t i = 0; name[i] && n + 1 < outSize; ++i) {
    width += font ? font->CharWidth(static_cast<uint8_t>(name[i])) : 0;
    // With glyphs 10 pixels wide, the 22nd brings the sum to 220, so 21 characters and the dots
    // remain. The width of the dots is not counted.
    if (width >= PlayerRow::kNameWidth) {
      std::snprintf(out + n, outSize - n, "...");
      return;
    }
    out[n++] = name[i];
    out[n] = '\0';
  }
}

PlayerRow::PlayerRow(Font* rowFont, const char* name, uint32_t rowSlot) : slot(rowSlot), font(rowFont) {
  std::snprintf(text, sizeof text, "%s", name ? name : "");
  ShortenPlayerName(font, text, shortText, sizeof shortText);
}

PlayerRow::~PlayerRow() = default;

void PlayerRow::SetText(const char* name) { ShortenPlayerName(font, name, shortText, sizeof shortText); }

int32_t PlayerRow::GetHeight() { return font ? font->cellHeight : 0; }

int32_t PlayerRow::GetWidth() { return font ? font->GetTextWidth(shortText) : 0; }

bool PlayerRow::HitTest(int32_t px, int32_t py) {
  return px >= x && px <= x + GetWidth() + 20 && py >= y && py <= y + GetHeight();
}

int PlayerRow::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_MOUSELBUP && HitTest(EventX(event), EventY(event))) selected = 1;
  return 0;
}

int PlayerRow::Draw(uint32_t /*arg*/) {
  CImage* screen = backBuffer;
  if (!screen || !font) return 0;
  if (selected) screen->RecolorRect(Rect{x, y, x + kNameWidth, y + font->cellHeight}, 20);
  font->DrawText(shortText, x, y, screen, RgbTo16(224, 224, 224));
  const int32_t right = x + kNameWidth;
  const bool onHostScreen = TheFrontEndManager && TheFrontEndManager->currentScreen &&
                            TheFrontEndManager->currentScreen->GetScreenId() == kHostSetupScreenId;
  const int32_t progress = onHostScreen && slot != 0 && TransferProgress ? TransferProgress(slot) : -1;
  if (progress >= 0) {
    char line[32];
    std::snprintf(line, sizeof line, "%d/100", progress);
    font->DrawTextRight(line, right, y, screen, RgbTo16(216, 80, 0));
    return 0;
  }
  const int32_t country = TheNetSession && slot < TheNetSession->slots.size() ? TheNetSession->slots[slot].country : -1;
  if (country >= 0) {
    char name[256];
    ToUpperText(GetCountryName(static_cast<uint32_t>(country)), name);
    font->DrawTextRight(name, right, y, screen, 0xFFFF);
  } else {
    font->DrawTextRight(GetText("FESTR_NOSELECTION"), right, y, screen, RgbTo16(216, 80, 0));
  }
  return 0;
}
