#include "ui/military/ShipsSunkPanel.h"

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/GameLists.h"
#include "ui/LocalPlayer.h"
#include "ui/military/DivisionPlate.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kEmptyPanel = 0;

}  // namespace

ShipsSunkPanel::ShipsSunkPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  rule = std::make_unique<Drawable>("gfx\\interface\\hr.bmp");
  list = std::make_unique<WidgetList>(kListWidth, kListHeight, 0, 0);
}

ShipsSunkPanel::~ShipsSunkPanel() {
  // The rows are plain pointers made by BuildList, so they are deleted while the nodes that hold
  // them still exist.
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
}

Division* ShipsSunkPanel::GetShip() const {
  return ship.IsNull() ? nullptr : dynamic_cast<Division*>(FindObject(ship));
}

void ShipsSunkPanel::Update() {
  Division* current = owner ? owner->GetCurrentDivision() : nullptr;
  shipPlate.reset();
  // Opened from a ship in a unit only: otherwise there is no ship to show.
  if (!current || !current->GetUnit()) {
    // The id is cleared before BuildList, which then leaves the list empty instead of keeping an
    // earlier ship's victims.
    ship = kNullId;
    BuildList();
    if (owner) owner->ShowPanel(kEmptyPanel);
    return;
  }
  ship = *current->GetTypedId();
  shipPlate = std::make_unique<DivisionPlate>(current, nullptr);
  BuildList();
}

void ShipsSunkPanel::BuildList() {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  // Both refer to rows, which have just been deleted.
  list->currentItem = nullptr;
  list->firstVisible = nullptr;
  if (!ship.IsNull())
    for (ListNode<SunkShip*>* n = SunkShipList().GetHead(); n; n = n->next) {
      Division* victim = n->deleted || !n->value ? nullptr : n->value->ship;
      if (victim && victim->sunkBy == ship) list->AddTail(new DivisionPlate(victim, nullptr));
    }
  list->ScrollToTop();
}

int ShipsSunkPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (shipPlate) {
    shipPlate->SetPosition(8, 128);
    shipPlate->Draw(arg);
  }
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetText("SHIPS_SUNK_BY"), 8, 192, Display::backBuffer, RgbTo16(255, 255, 255));
  rule->MoveToAndDraw(0, 208);
  list->SetPosition(8, 216);
  list->Draw(arg);
  rule->MoveToAndDraw(0, 552);
  return 0;
}

int ShipsSunkPanel::HandleEvent(CKQEvent* event) {
  if (const int r = SidebarPanel::HandleEvent(event)) return r;
  if (const int r = list->HandleEvent(event)) return r;
  return shipPlate ? shipPlate->HandleEvent(event) : 0;
}
