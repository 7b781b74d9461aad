#include "ui/diplomacy/ActionListItems.h"

#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr uint32_t kFoundPartisans = 7;

}  // namespace

ActionListItem::ActionListItem(uint32_t itemKey, const char* itemText, uint32_t itemTarget, bool isEnabled)
    : key(itemKey), enabled(isEnabled ? 1 : 0), text(itemText ? itemText : ""), target(itemTarget) {
  highlight = std::make_unique<Drawable>("gfx\\interface\\hl_diplomaticaction.bmp");
}

ActionListItem::~ActionListItem() = default;

uint16_t ActionListItem::EnabledColour(bool highlit) const {
  // The action lists' gold is their own, not the country rows'.
  return highlit ? RgbTo16(255, 255, 255) : RgbTo16(255, 198, 0);
}

uint16_t ActionListItem::UnavailableColour() { return RgbTo16(168, 168, 168); }

int ActionListItem::Draw(uint32_t /*arg*/) {
  if (current) highlight->MoveToAndDraw(x, y);
  enabled = IsPossibleNow() ? 1 : 0;
  const uint16_t colour = enabled ? EnabledColour(highlighted) : UnavailableColour();
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawTextShadowed(text.c_str(), x, y, Display::backBuffer, colour);
  return 0;
}

bool DiplomaticActionItem::IsPossibleNow() const {
  return TheLocalPlayer && TheLocalPlayer->GetCountry()->CanPerformDiplomaticAction(key, 0, target);
}

bool EspionageActionItem::IsPossibleNow() const {
  return TheLocalPlayer && TheLocalPlayer->GetCountry()->CanDoEspionageAction(key, 0, target);
}

bool PartisanAreaItem::IsPossibleNow() const {
  return TheLocalPlayer && TheLocalPlayer->GetCountry()->CanDoEspionageAction(kFoundPartisans, 0, target);
}

// White with or without the mouse, unlike the base's gold and white.
uint16_t PartisanAreaItem::EnabledColour(bool /*highlit*/) const { return RgbTo16(255, 255, 255); }
