#include "ui/diplomacy/ExpeditionaryForcePanel.h"

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitListItem.h"

class Country;

namespace {

constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";

}  // namespace

ExpeditionaryForcePanel::ExpeditionaryForcePanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap), unitList(std::make_unique<WidgetList>(224, 164, 0, 0)) {
  // The choice must outlive the click on the send button, which reaches the list first.
  unitList->clearCurrentOnRelease = false;
  FillUnitList();
}

ExpeditionaryForcePanel::~ExpeditionaryForcePanel() = default;

void ExpeditionaryForcePanel::FillUnitList() {
  unitList->DeleteItems();
  if (Country* player = LocalPlayerCountry())
    for (ListNode<Unit*>* n = player->units.GetHead(); n; n = n->next) {
      const Unit* unit = n->deleted ? nullptr : n->value;
      // Ships cannot serve another country, nor can units another country already commands.
      if (!unit || unit->GetController() != player || unit->IsNaval()) continue;
      auto* item = new UnitListItem(unit, unitList.get());
      unitList->AddTail(item);
      item->SetFlag(true);
    }
  unitList->ScrollToTop();
  unitList->ClearCurrent();
}

// The cast gives null for no current row, and a row whose unit has gone answers null too, so
// callers need one check.
Unit* ExpeditionaryForcePanel::GetSelectedUnit() {
  const auto* item = dynamic_cast<const UnitListItem*>(unitList->currentItem);
  return item ? item->GetUnit() : nullptr;
}

int ExpeditionaryForcePanel::HandleEvent(CKQEvent* event) {
  // Looks for rows without a unit before the list sees the event, so a click cannot choose one of
  // them.
  for (const auto* n = unitList->GetHead(); n; n = n->next)
    if (const auto* item = dynamic_cast<const UnitListItem*>(n->value); item && !item->GetUnit()) {
      FillUnitList();
      // Filling the list deleted the item just looked at, so the walk must not go on from its
      // node.
      break;
    }
  const int r = unitList->HandleEvent(event);
  return r != kNotHandled ? r : Drawable::HandleEvent(event);
}

int ExpeditionaryForcePanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Country* partner = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!partner || !backBuffer) return 0;
  const Point at = GetPosition();
  const int32_t cx = at.x + GetWidth() / 2;
  if (Font* font = GetFont(kLargeFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText("SEND_EXP_TITLE"), partner->GetName()).c_str(), cx, at.y + 36,
                                   backBuffer, 0xFFFF);
  // Placed from the panel's position on each draw, so the list follows the panel.
  unitList->SetPosition(at.x + 80, at.y + 64);
  unitList->Draw(arg);
  // The line naming the choice appears only for a living unit with a name.
  if (const Unit* unit = GetSelectedUnit(); unit && unit->GetName())
    if (Font* font = GetFont(kPlainFont))
      font->DrawTextCenteredShadowed(FormatChecked(GetText("EXP_SEND"), unit->GetName()).c_str(), cx, at.y + 244,
                                     backBuffer, RgbTo16(255, 255, 255));
  return 0;
}
