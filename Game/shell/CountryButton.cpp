/*
 * Draws a country's shield and decides anew at each drawing whether it can be chosen. Draw first
 * enables or disables the button from unavailable, then disables it if another player in the
 * active session holds the country, showing that player's lag through LagDotCount. The shield and
 * name come last, so they reflect the state just set.
 */
#include "shell/CountryButton.h"

#include "country/CountryTag.h"
#include "data/ScenarioHeader.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "events/SessionState.h"
#include "net/NetSession.h"

namespace {

constexpr const char* kNameFont = "gfx\\fonts\\eurostilecond14.bmp";

void DisableShield(Button& button) {
  if (button.IsDown()) button.Release();
  button.ShowDisabled();
  button.disabled = true;
}

}  // namespace

// The limits are tested in order: 1100 ticks give 3 dots, and 1801 to 2000 give 0. Above 2000 the
// result is kLagging even with authority, as that test comes first.
int32_t LagDotCount(uint32_t lagTicks, bool authority) {
  if (lagTicks > 2000) return kLagging;
  if (lagTicks <= 200 || authority) return 5;
  if (lagTicks <= 1000) return 4;
  if (lagTicks <= 1200) return 3;
  if (lagTicks <= 1400) return 2;
  if (lagTicks <= 1800) return 1;
  return 0;
}

CountryButton::CountryButton(const char* picturePath, uint32_t countryIndex)
    : Button(picturePath, 0, static_cast<char>(-1)), country(countryIndex) {
  lagDots = new Drawable("gfx\\interface\\prickar.bmp");
  lagDots->SetFrameCount(kLagDotFrames);
}

CountryButton::~CountryButton() { delete lagDots; }

const char* CountryButton::GetCountryName() const { return ::GetCountryName(country); }

int CountryButton::Draw(uint32_t arg) {
  const Point at = GetPosition();
  const int32_t w = GetWidth(), h = GetHeight();
  const int32_t cx = at.x + w / 2, bottom = at.y + h;
  if (unavailable) DisableShield(*this);
  else Enable();
  CImage* screen = backBuffer;
  Font* font = GetFont(kNameFont);
  if (TheNetSession && TheNetSession->active) {
    for (size_t i = 0; i < TheNetSession->slots.size(); ++i) {
      const PlayerSlot& slot = TheNetSession->slots[i];
      // The own slot is skipped so that the player's own choice stays enabled. Negative countries
      // are dropped before the cast, which would turn them into huge indices.
      if (static_cast<int32_t>(i) == TheNetSession->ownSlot || slot.country < 0 ||
          static_cast<uint32_t>(slot.country) != country)
        continue;
      DisableShield(*this);
      const int32_t dots = LagDotCount(slot.lagTicks, IsAuthority());
      if (dots == kLagging) {
        if (font && screen) font->DrawTextCenteredShadowed("Lagging", cx, at.y - 12, screen, RgbTo16(255, 0, 0));
        continue;
      }
      const int32_t d = lagDots->GetWidth();
      lagDots->SetFrame(dots > 0 ? dots - 1 : 0);
      for (int32_t k = 0; k < dots; ++k) {
        // The row is centred on the shield: 3 dots of width 8 around 100 start at 88, 96 and 104.
        lagDots->SetPosition(cx - dots * d / 2 + k * d, at.y - 12);
        lagDots->Draw(0);
      }
    }
  }
  Button::Draw(arg);
  if (!font || !screen) return 0;
  // With more than 10 nations, names of neighbouring shields could collide, so some drop 12 pixels
  // lower: a centre at 72 gives 0 and is lowered, one at 108 gives 36 and is not.
  const bool crowded = TheScenarioHeader && TheScenarioHeader->nationCount > 10 && cx % 72 < 36;
  uint16_t colour = 0;
  switch (currentFrame) {
    case 0:
      colour = RgbTo16(255, 255, 255);
      break;
    case 1:
    case 2:
      colour = RgbTo16(255, 255, 0);
      break;
    case 3:
      colour = RgbTo16(128, 128, 128);
      break;
    default:
      return 0;
  }
  font->DrawTextCenteredShadowed(GetCountryName(), cx, bottom + (crowded ? 15 : 3), screen, colour);
  return 0;
}
