#include "ui/military/BrigadePopup.h"

#include <string>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/military/ForcePoolItem.h"

class Country;

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kLooseBrigade = 31;

// The brigade the player may put into the division now.
bool IsOffered(const Country& player, const Division* current, const Division* entry) {
  // The null checks come first because the rest reads the entry and passes both divisions on.
  return entry && current && !entry->dormant && entry->type == kLooseBrigade && player.CanAttachBrigade(current, entry);
}

}  // namespace

// ---- The pop-up

BrigadePopup::BrigadePopup() : Drawable("gfx\\interface\\bg_brigade.bmp") {
  list = std::make_unique<WidgetList>(kListWidth, kListHeight, 0, 0);
  closeButton = std::make_unique<GenericButton>(GetText("CLOSE"), GetFont(kBoldFont), 120);
  LocalPlayer* player = TheLocalPlayer;
  Division* current = player ? player->GetCurrentDivision() : nullptr;
  if (!player || !current) return;
  for (ListNode<Division*>* n = player->GetCountry()->division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && IsOffered(*player->GetCountry(), current, n->value)) list->AddTail(new ForcePoolItem(n->value, nullptr));
}

BrigadePopup::~BrigadePopup() {
  // The rows are freed first and their nodes dropped afterwards, so the list is left with no
  // pointer to a freed row.
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
}

int BrigadePopup::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Point at = GetPosition();
  list->SetPosition(at.x, at.y + 40);
  list->Draw(arg);
  if (Division* current = TheLocalPlayer ? TheLocalPlayer->GetCurrentDivision() : nullptr)
    if (Font* bold = GetFont(kBoldFont); bold && Display::backBuffer)
      bold->DrawTextCentered(current->GetName(), 128, 116, Display::backBuffer, RgbTo16(0, 0, 0));
  closeButton->MoveToAndDraw(64, 600);
  return 0;
}

int BrigadePopup::HandleEvent(CKQEvent* event) {
  int r = list->HandleEvent(event);
  if (r == kNotHandled) r = closeButton->HandleEvent(event);
  // The button's flag decides, not its return value, so a click closes the pop-up whatever the
  // button answered.
  if (closeButton->clicked) return kCloseMe;
  // A release outside closes the pop-up only when neither the list nor the button has handled it.
  if (r == kNotHandled && event && event->GetType() == CKQEVT_MOUSELBUP && !HitTest(EventX(event), EventY(event)))
    return kCloseMe;
  return r;
}

const char* BrigadePopup::GetTooltip(int32_t px, int32_t py) {
  return list->HitTest(px, py) ? list->GetTooltip(px, py) : nullptr;
}

const char* BrigadePopup::GetTooltipDetail(int32_t px, int32_t py) {
  return list->HitTest(px, py) ? list->GetTooltipDetail(px, py) : nullptr;
}
