#include "ui/military/UnitListPanels.h"

#include <algorithm>
#include <vector>

#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/ProvinceImprovement.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kSpacerHeight = 10;
constexpr uint32_t kUnitCountersFlag = 1;
constexpr int32_t kUnitMapMode = 1;

// Id 0 and ids from kProvinceCount up give null, so callers can pass a unit's location or base
// unchecked.
Province* ProvinceOf(uint32_t id) { return id >= 1 && id < kProvinceCount ? GetProvince(id) : nullptr; }

void AddOnce(std::vector<uint32_t>& ids, uint32_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

template <typename F>
void ForEachUnit(const List<Unit*>& units, F f) {
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->deleteRequested) f(*n->value);
}

// The groups of the air list (naval false) or the navy list: the bases of the player's units,
// then the other provinces the player controls with such a base, each with its units.
void FillBaseGroups(WidgetList& list, const Country& player, bool naval) {
  auto isKind = [naval](const Unit& u) { return naval ? u.IsNaval() : u.IsAir(); };
  auto hasBase = [naval](const Province& p) { return naval ? p.GetNavalBase() != nullptr : p.GetAirBase() != nullptr; };
  std::vector<uint32_t> bases;
  ForEachUnit(player.units, [&](Unit& u) {
    if (!isKind(u) || u.base == 0) return;
    // A fleet whose base has no naval base is listed nowhere; an air group keeps its group.
    const Province* p = ProvinceOf(u.base);
    if (naval && !(p && hasBase(*p))) return;
    AddOnce(bases, u.base);
  });
  // These come after the units' own bases, and AddOnce drops those already listed. A base without
  // units of the kind still gets its plate, with no rows below.
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (const Province* p = ProvinceOf(id); p && p->controller == &player && hasBase(*p)) AddOnce(bases, id);
  bool first = true;
  for (uint32_t base : bases) {
    if (!first) list.AddTail(new ListSpacer(kSpacerHeight));
    first = false;
    if (naval) list.AddTail(new NavalBasePlate(static_cast<int32_t>(base)));
    else list.AddTail(new AirBasePlate(static_cast<int32_t>(base)));
    ForEachUnit(player.units, [&](Unit& u) {
      if (isKind(u) && u.base == base) list.AddTail(new UnitListItem(&u, &list));
    });
  }
}

}  // namespace

UnitListPanel::UnitListPanel(LocalPlayer* panelOwner, const char* title) : PlayerPanel(panelOwner), titleKey(title) {
  list = std::make_unique<WidgetList>(230, 500, 0, 0);
}

UnitListPanel::~UnitListPanel() = default;

void UnitListPanel::BuildList() {
  // Read before the rows go, because the fraction is taken from the old content and put back at
  // the end.
  const double fraction = list->GetScrollFraction();
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) delete n->value;
  list->RemoveAll();
  // These could still refer to rows deleted above, so they are cleared before anything new is
  // appended.
  list->currentItem = nullptr;
  list->firstVisible = nullptr;
  list->tooltipOwner = nullptr;
  // The FillList overrides use owner without a test, so this check is what lets a panel without an
  // owner show an empty list.
  if (owner) FillList();
  list->ScrollToTop();
  list->ScrollToFraction(fraction);
}

void ArmyListPanel::FillList() {
  std::vector<uint32_t> places;
  ForEachUnit(owner->GetCountry()->units, [&](Unit& u) {
    if (u.IsLand()) AddOnce(places, u.location);
  });
  bool first = true;
  for (uint32_t place : places) {
    if (!first) list->AddTail(new ListSpacer(kSpacerHeight));
    first = false;
    list->AddTail(new ProvinceListItem(static_cast<int32_t>(place), true));
    Province* p = ProvinceOf(place);
    const UnitStack* here = p ? p->GetUnits() : nullptr;
    if (!here) continue;
    ForEachUnit(*here, [&](Unit& u) {
      if (u.owner == CountryOf(owner) && u.IsLand()) list->AddTail(new UnitListItem(&u, list.get()));
    });
  }
}

void NavyListPanel::FillList() { FillBaseGroups(*list, *owner->GetCountry(), true); }

void AirListPanel::FillList() { FillBaseGroups(*list, *owner->GetCountry(), false); }

void UnitListPanel::Update() {
  if (TheMap && !(TheMap->GetDrawFlags() & kUnitCountersFlag) && owner) {
    TheMap->ApplyMapMode(kUnitMapMode, static_cast<int32_t>(owner->GetCountry()->GetIndex()));
    TheMap->Invalidate();
  }
  BuildList();
}

int UnitListPanel::HandleEvent(CKQEvent* event) {
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next)
    if (n->value->GetKind() == UnitListItem::kKind && !static_cast<UnitListItem*>(n->value)->GetUnit()) {
      // BuildList deletes the rows and empties the list being walked, so the loop must end here.
      // One rebuild replaces every stale row at once.
      BuildList();
      break;
    }
  const int r = list->HandleEvent(event);
  if (r != 0) return r;
  return PlayerPanel::HandleEvent(event);
}

int UnitListPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  if (listHeader) listHeader->MoveToAndDraw(0, 96);
  if (Font* font = GetFont(kPlainFont); font && Display::backBuffer)
    font->DrawText(GetText(titleKey), 8, 104, Display::backBuffer, RgbTo16(255, 255, 255));
  list->SetPosition(8, 128);
  list->Draw(arg);
  return 0;
}

// Outside the list there is no tooltip at all: the base class is not asked.
const char* UnitListPanel::GetTooltip(int32_t px, int32_t py) {
  return list->HitTest(px, py) ? list->GetTooltip(px, py) : nullptr;
}

const char* UnitListPanel::GetTooltipDetail(int32_t px, int32_t py) {
  return list->HitTest(px, py) ? list->GetTooltipDetail(px, py) : nullptr;
}
