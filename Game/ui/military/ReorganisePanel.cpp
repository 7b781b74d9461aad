#include "ui/military/ReorganisePanel.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"

class Country;

namespace {

constexpr int32_t kOffScreen = -1000;
// The wing limit of an air unit in the misc combat list.
constexpr int32_t kAirStackLimit = 41;

// One text buffer for the tooltips of every row: valid until the next call.
std::string g_rowTooltip;

// Null for a null id, for an object that is gone and for one that is not a unit, so each caller
// has a single case to test.
Unit* FindUnit(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(id)); }

// The first two units of the selection, skipping removed nodes.
void FirstTwo(const List<Unit*>& selection, Unit*& a, Unit*& b) {
  // Both are cleared first: a selection of one unit leaves b null, an empty one leaves both null.
  a = b = nullptr;
  for (const ListNode<Unit*>* n = selection.GetHead(); n && !b; n = n->next) {
    if (n->deleted || !n->value) continue;
    (a ? b : a) = n->value;
  }
}

// Rows by ship class, highest first; one class keeps the unit's order.
void FillList(WidgetList& list, const Unit& unit, const TypedId& target, bool plus, void* owner) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next) {
    Division* d = n->deleted ? nullptr : n->value;
    if (!d) continue;
    auto* row = new ReorganiseItem(d, target, plus, owner);
    ListNode<Widget*>* before = list.GetHead();
    // Stops at the first row of a strictly lower class, so equals stay in the order they came.
    // Classes 3, 1, 3, 2 are listed as 3, 3, 2, 1.
    for (; before; before = before->next) {
      const Division* other = static_cast<ReorganiseItem*>(before->value)->GetDivision();
      if (other && other->GetShipClassIndex() < d->GetShipClassIndex()) break;
    }
    if (before)
      list.InsertBefore(row, before);
    else
      list.AddTail(row);
  }
}

void Empty(WidgetList& list) {
  // The rows are deleted first, then each list pointer that could still refer to one of them or
  // its node is cleared.
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next) delete n->value;
  list.RemoveAll();
  list.currentItem = nullptr;
  list.firstVisible = nullptr;
  list.tooltipOwner = nullptr;
}

// Remembers the scroll position as a division id, because the row and its node do not survive a
// rebuild.
TypedId FirstVisibleDivision(const WidgetList& list) {
  const ListNode<Widget*>* top = list.firstVisible;
  return top && top->value ? static_cast<const ReorganiseItem*>(top->value)->division : kNullId;
}

// Leaves the list as it is when the id is null or the division is no longer listed, as after its
// own transfer.
void KeepAtTop(WidgetList& list, const TypedId& division) {
  if (division.IsNull()) return;
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next)
    if (static_cast<ReorganiseItem*>(n->value)->division == division) {
      list.SetFirstVisible(n);
      return;
    }
}

}  // namespace

// ---- The division row

ReorganiseItem::ReorganiseItem(Division* shown, const TypedId& targetUnit, bool plusRow, void* plateOwner)
    : DivisionPlate(shown, plateOwner), target(targetUnit), plus(plusRow ? 1 : 0) {
  transferButton = std::make_unique<Button>(
      plus ? "gfx\\interface\\button area\\btn_plus.bmp" : "gfx\\interface\\button area\\btn_minus.bmp", 0,
      static_cast<char>(-1));
  transferButton->solid = true;
  transferButton->SetPosition(kOffScreen, kOffScreen);
}

ReorganiseItem::~ReorganiseItem() = default;

Unit* ReorganiseItem::GetTarget() const { return FindUnit(target); }

void ReorganiseItem::SetPosition(int32_t newX, int32_t newY) {
  DivisionPlate::SetPosition(newX, newY);
  // Uses x and y after the base has set them, so the button moves along with its plate.
  transferButton->SetPosition(x + 40, y + 16);
}

int ReorganiseItem::HandleEvent(CKQEvent* event) {
  transferButton->Enable();
  Unit* into = GetTarget();
  Division* d = GetDivision();
  if (!into || !d) return 0;
  const Country* judge = TheLocalPlayer ? LocalPlayerCountry() : d->owner;
  if (judge && !judge->CanUnitAcceptDivision(into, d)) transferButton->Disable();
  const int r = transferButton->HandleEvent(event);
  if (transferButton->clicked && d->owner) {
    PostAddDivision(*d->owner->GetTypedId(), target, d);
    return kTransferred;
  }
  return r;
}

int ReorganiseItem::Draw(uint32_t arg) {
  DivisionPlate::Draw(arg);
  if (GetDivision()) transferButton->MoveToAndDraw(x + 40, y + 16);
  return 0;
}

const char* ReorganiseItem::GetTooltip(int32_t px, int32_t py) {
  Unit* into = GetTarget();
  // With the target or the division gone the row has nothing to explain, not even through its
  // plate.
  if (!into || !GetDivision()) return nullptr;
  // The button lies on the plate, so it is asked before the plate's own tooltip.
  if (!transferButton->hidden && transferButton->HitTest(px, py)) {
    if (transferButton->disabled)
      g_rowTooltip =
          FormatCheckedArgs(GetText("REORG_AIR_CAP_SIZE"), {static_cast<int>(GetMiscCombat(kAirStackLimit))});
    else
      g_rowTooltip = FormatCheckedArgs(GetText("REORG_TO"), {into->GetName() ? into->GetName() : ""});
    return g_rowTooltip.c_str();
  }
  return DivisionPlate::GetTooltip(px, py);
}

const char* ReorganiseItem::GetTooltipDetail(int32_t px, int32_t py) {
  return DivisionPlate::GetTooltipDetail(px, py);
}

// ---- The panel

ReorganisePanel::ReorganisePanel(LocalPlayer* panelOwner) : SelectionPanel(panelOwner) {
  upperList = std::make_unique<WidgetList>(224, kListHeight, 0, 0);
  lowerList = std::make_unique<WidgetList>(224, kListHeight, 0, 0);
  divider = std::make_unique<Drawable>("gfx\\interface\\hr.bmp");
  divider->SetPosition(kOffScreen, kOffScreen);
}

ReorganisePanel::~ReorganisePanel() = default;

Unit* ReorganisePanel::GetUnitA() const { return FindUnit(unitA); }
Unit* ReorganisePanel::GetUnitB() const { return FindUnit(unitB); }

void ReorganisePanel::Update() {
  if (TheMap) TheMap->ClearSelection();
  Unit* a = nullptr;
  Unit* b = nullptr;
  if (owner && owner->selectedUnits) FirstTwo(*owner->selectedUnits, a, b);
  // Ids, not pointers, are kept between events: a unit that disappears is then found as null
  // instead of being reached through a stale pointer.
  unitA = a ? *a->GetTypedId() : kNullId;
  unitB = b ? *b->GetTypedId() : kNullId;
  unitAItem = std::make_unique<UnitListItem>(a, nullptr);
  unitBItem = std::make_unique<UnitListItem>(b, nullptr);
  BuildLists();
}

void ReorganisePanel::BuildLists() {
  // The positions must be read before the lists are emptied, since they are taken from the rows
  // about to be deleted.
  const TypedId upperTop = FirstVisibleDivision(*upperList);
  const TypedId lowerTop = FirstVisibleDivision(*lowerList);
  Empty(*upperList);
  Empty(*lowerList);
  Unit* a = GetUnitA();
  Unit* b = GetUnitB();
  // Rows need a unit to send to, so both lists stay empty unless both units exist.
  if (a && b) {
    FillList(*upperList, *a, unitB, true, this);
    FillList(*lowerList, *b, unitA, false, this);
  }
  // The top is the fallback; KeepAtTop then restores the old position where its division is still
  // listed. If the upper list's first visible division was just transferred, that list starts from
  // the top again while the lower one stays where it was.
  upperList->ScrollToTop();
  lowerList->ScrollToTop();
  KeepAtTop(*upperList, upperTop);
  KeepAtTop(*lowerList, lowerTop);
}

// Cleans up at the place of the first unit now selected, on behalf of that unit's owner; the
// stored ids play no part. An empty selection leaves nothing to do.
void ReorganisePanel::Rebuild() {
  if (!owner || !owner->selectedUnits) return;
  Unit* first = nullptr;
  Unit* second = nullptr;
  FirstTwo(*owner->selectedUnits, first, second);
  if (first && first->owner) RemoveEmptyUnits(first->owner, first->location);
}

// Stale when a row's division is gone or now belongs to another unit, or when the counts differ.
// The count is what reveals a division that joined: four rows against five divisions.
bool ReorganisePanel::IsStale(WidgetList& list, const Unit* unit) {
  uint32_t rows = 0;
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next) {
    const Division* d = static_cast<ReorganiseItem*>(n->value)->GetDivision();
    if (!d || d->unit != unit) return true;
    ++rows;
  }
  uint32_t divisions = 0;
  if (unit)
    for (const ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
      divisions += !n->deleted && n->value;
  return rows != divisions;
}

int ReorganisePanel::HandleEvent(CKQEvent* event) {
  if (!owner || !owner->selectedUnits) return 0;
  Unit* a = GetUnitA();
  Unit* b = GetUnitB();
  // Either unit in a battle closes the panel: its divisions are not free to move.
  if (owner->selectedUnits->GetCount() < 2 || (a && a->IsInCombat()) || (b && b->IsInCombat())) {
    owner->ShowSelectionPanel();
    return 0;
  }
  // Brings the rows up to date before they see the event, for transfers that took effect after the
  // last rebuild.
  if (a && b && (IsStale(*upperList, a) || IsStale(*lowerList, b))) BuildLists();

  if (const int r = owner->HandleMoveOrder(event)) return r;
  for (WidgetList* list : {upperList.get(), lowerList.get()}) {
    const int r = list->HandleEvent(event);
    if (r == ReorganiseItem::kTransferred) {
      // Both lists are rebuilt, since one loses a division and the other may gain it. Returning at
      // once matters, because the rows that handled the event no longer exist.
      BuildLists();
      return r;
    }
    if (r) return r;
  }
  for (UnitListItem* item : {unitAItem.get(), unitBItem.get()})
    if (item)
      if (const int r = item->HandleEvent(event)) return r;
  return PlayerPanel::HandleEvent(event);
}

int ReorganisePanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (unitAItem) {
    // Each unit's plate stands 32 above its list, and the lower pair repeats the upper one 272
    // further down: 128 and 160 become 400 and 432. The divider at 376 lies between the pairs.
    unitAItem->SetPosition(16, 128);
    unitAItem->Draw(arg);
  }
  if (unitBItem) {
    unitBItem->SetPosition(16, 400);
    unitBItem->Draw(arg);
  }
  upperList->SetPosition(16, 160);
  upperList->Draw(arg);
  lowerList->SetPosition(16, 432);
  lowerList->Draw(arg);
  divider->MoveToAndDraw(0, 376);
  return 0;
}

const char* ReorganisePanel::GetTooltip(int32_t px, int32_t py) {
  // Only the two lists offer tooltips; elsewhere on the panel, the unit plates included, the
  // answer is null.
  if (upperList->HitTest(px, py)) return upperList->GetTooltip(px, py);
  if (lowerList->HitTest(px, py)) return lowerList->GetTooltip(px, py);
  return nullptr;
}

const char* ReorganisePanel::GetTooltipDetail(int32_t px, int32_t py) {
  if (upperList->HitTest(px, py)) return upperList->GetTooltipDetail(px, py);
  if (lowerList->HitTest(px, py)) return lowerList->GetTooltipDetail(px, py);
  return nullptr;
}
