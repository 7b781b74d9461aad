// What lies under the mouse on the map, which units the player may command, and what a
// release of the left button on the map selects.
#include <cstdlib>
#include <utility>

#include "core/ChangeCount.h"
#include "core/Identity.h"
#include "core/UserSettings.h"
#include "engine/Drawable.h"
#include "engine/Input.h"
#include "engine/SoundInterface.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitMarker.h"
#include "rules/Construction.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/MessageLogWindow.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"
#include "world/UnitSprite.h"

namespace {

constexpr int32_t kDragDistance = 17;
constexpr uint32_t kUnitsLayer = 1u;
constexpr uint32_t kConstructionsLayer = 16u;
constexpr int32_t kSidebarEdge = 256;
constexpr int32_t kTopBarEdge = 68;
constexpr int32_t kDiplomaticMapMode = 3;
constexpr int32_t kProvinceSound = 25, kAirSound = 27, kLandSound = 29, kNavalSound = 31;
constexpr int32_t kSeaPanel = 1, kProvincePanel = 4, kUnitPanel = 5, kUnitsPanel = 6;
constexpr int32_t kCargoButton = 16;

// Ids from the map's lookup and the neighbour lists: only real provinces.
Province* RealProvince(int64_t id) {
  return id >= 1 && id < static_cast<int64_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

bool Counters() { return TheUserSettings && TheUserSettings->counters; }

int32_t KindSound(const Unit& unit) { return unit.IsAir() ? kAirSound : unit.IsNaval() ? kNavalSound : kLandSound; }

// A fleet stands in port when its province is land.
bool IsInPort(const Unit& unit) {
  const Province* p = unit.GetProvince();
  return unit.IsNaval() && p && !p->IsSea();
}

// The picture the player clicks: the counter with the counters option, else the figure; a
// fleet in port by its counter, else by the port's figure.
bool HitsUnit(Unit& unit, int32_t x, int32_t y) {
  Province* p = RealProvince(unit.location);
  if (!p) return false;
  if (Counters()) return unit.HasPictures() && unit.GetPictures().counterStrip.HitTest(x, y);
  if (IsInPort(unit)) return p->GetPort() && p->GetPort()->HitTest(x, y);
  return unit.GetFigure() && unit.GetFigure()->HitTest(x, y);
}

bool UnitInRect(Unit& unit, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Province* p = RealProvince(unit.location);
  if (!p) return false;
  if (Counters()) return unit.HasPictures() && unit.GetPictures().counterStrip.HitTestRect(x1, y1, x2, y2);
  if (IsInPort(unit)) return p->GetPort() && p->GetPort()->HitTestRect(x1, y1, x2, y2);
  return unit.GetFigure() && unit.GetFigure()->HitTestRect(x1, y1, x2, y2);
}

// An air group by its province's points, strictly inside the box.
bool AirUnitInRect(const Unit& unit, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const Province* p = RealProvince(unit.location);
  if (!p || !TheMap) return false;
  for (const GamePoint& point : {p->army_point, p->city_point}) {
    MapPoint s;
    if (TheMap->MapToScreen(point.x, point.y, &s) && s.x > x1 && s.x < x2 && s.y > y1 && s.y < y2) return true;
  }
  return false;
}

// The flag of a unit in battle.
bool HitsBattleFlag(Unit& unit, int32_t x, int32_t y) {
  if (!unit.IsInCombat() || !unit.HasPictures() || !RealProvince(unit.location)) return false;
  Sprite& flag = unit.GetPictures().flagSprite;
  return !flag.hidden && flag.HitTest(x, y);
}

bool IsSeenAt(const Unit& unit) {
  const Province* p = RealProvince(unit.location);
  return p && p->visible;
}

template <typename F>
void ForEachUnit(const List<Unit*>& list, F&& f) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// The first unit of the list for which the test holds; none.
template <typename P>
Unit* FindUnit(const List<Unit*>& list, P&& test) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && test(*n->value)) return n->value;
  return nullptr;
}

Unit* FirstUnit(const List<Unit*>& list) {
  return FindUnit(list, [](const Unit&) { return true; });
}

// The stacks beside the selected units: their provinces', and the port's for a fleet in port.
template <typename F>
Unit* SearchSelectionStacks(const UnitList& selection, F&& search) {
  Unit* found = nullptr;
  ForEachUnit(selection, [&](Unit& selected) {
    Province* p = found ? nullptr : RealProvince(selected.location);
    if (!p) return;
    if (p->GetUnits()) found = search(*p->GetUnits());
    if (!found && IsInPort(selected) && p->GetPort()) found = search(p->GetPort()->units);
  });
  return found;
}

}  // namespace

bool LocalPlayer::CanCommandUnit(const Unit* unit) const {
  if (!unit) return false;
  // Troops aboard transport planes wait for their drop.
  if (unit->IsLand() && unit->GetCarrierAirUnit()) return false;
  if (IsFullControl()) return true;
  if (selectedUnits && selectedUnits->CanAddToSelection(unit)) return true;
  return unit->owner == GetCountry();
}

bool LocalPlayer::IsDragSelecting() const {
  if (dragStarted) return true;
  const Point at = GetMousePosition();
  if (std::abs(at.x - mouseDownX) + std::abs(at.y - mouseDownY) < kDragDistance) return false;
  return leftButtonState == 1;
}

bool LocalPlayer::IsOverInterface(int32_t x, int32_t y) const {
  if (TheInGameMenu) return true;
  if (TheMessageLogWindow && IsMapPanelActive() && TheMessageLogWindow->HitTest(x, y)) return true;
  if (x < kSidebarEdge || y < kTopBarEdge) return true;
  if (!IsMapPanelActive() || currentPanel > 20) return true;
  // An open mission window of the unit panel may reach over the map.
  if (currentPanel == kUnitPanel)
    if (auto* panel = dynamic_cast<UnitInfoPanel*>(panels[kUnitPanel].get()); panel && panel->IsOverMissionWindow(x, y))
      return true;
  return hoverPicture && !hoverPicture->hidden && hoverPicture->HitTest(x, y);
}

int32_t LocalPlayer::PickProvinceAt(int32_t x, int32_t y) {
  hoverConstructionId = kNullId;
  hoverProvince = 0;
  if (!TheMap) return kPickNothing;
  const MapPoint at = TheMap->ScreenToMap(x, y);
  hoverProvince = static_cast<int32_t>(TheMap->GetProvinceAt(at.x, at.y));
  Province* p = RealProvince(hoverProvince);
  if (!p) return kPickNothing;
  const int32_t count = p->neighbours ? p->neighbour_count : 0;
  if (p->IsSea())
    for (int32_t i = 0; i < count; ++i) {
      Province* next = RealProvince(p->neighbours[i].id);
      PortMarker* port = next ? next->GetPort() : nullptr;
      if (port && next->visible && !port->units.IsEmpty() && port->HitTest(x, y)) {
        hoverProvince = p->neighbours[i].id;
        return kPickPort;
      }
    }
  if (p->controller && p->controller->HasMilitaryAccessTo(GetCountry()->GetIndex()) && p->GetAirBase() &&
      p->GetMarkers()->airfield.HitTest(x, y))
    return kPickAirBase;
  if (TheMap->GetDrawFlags() & kConstructionsLayer) {
    auto siteAt = [&](const Province& where) -> const Construction* {
      return where.visible ? where.constructions.HitTest(x, y) : nullptr;
    };
    const Construction* site = siteAt(*p);
    for (int32_t i = 0; !site && i < count; ++i)
      if (const Province* next = RealProvince(p->neighbours[i].id)) site = siteAt(*next);
    if (site) {
      hoverConstructionId = *site->GetTypedId();
      return kPickConstruction;
    }
  }
  if (p->IsLand()) return !p->owner ? kPickFreeProvince : p->owner == GetCountry() ? kPickOwnProvince : kPickOtherProvince;
  for (int32_t i = 0; i < count; ++i) {
    Province* next = RealProvince(p->neighbours[i].id);
    if (next && next->GetPort() && next->GetPort()->HitTest(x, y)) {
      hoverProvince = p->neighbours[i].id;
      return kPickPort;
    }
  }
  return kPickSeaZone;
}

int32_t LocalPlayer::PickAtPoint(int32_t x, int32_t y) {
  if (!TheMap || !(TheMap->GetDrawFlags() & kUnitsLayer)) return PickProvinceAt(x, y);
  if (selectedUnits && !selectedUnits->IsEmpty()) {
    Unit* carried = SearchSelectionStacks(*selectedUnits, [&](UnitStack& s) { return s.HitTestCarriedTroops(x, y); });
    if (carried && CanCommandUnit(carried)) {
      hoverUnit = carried;
      return kPickCargo;
    }
    Unit* boxed = SearchSelectionStacks(*selectedUnits, [&](UnitStack& s) { return s.HitTestUnit(x, y); });
    if (boxed && CanCommandUnit(boxed)) {
      hoverUnit = boxed;
      return kPickUnit;
    }
  }
  int32_t result = kPickNothing;
  auto flagTest = [&](Unit& unit) {
    if (!HitsBattleFlag(unit, x, y)) return false;
    hoverUnit = &unit;
    if (CanCommandUnit(&unit)) result = kPickBattleFlag;
    else if (IsSeenAt(unit)) result = kPickForeignBattleFlag;
    return result != kPickNothing;
  };
  for (Country* country : CountryTable)
    if (country && FindUnit(country->units, flagTest)) return result;
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (p && p->GetPort() && p->visible && FindUnit(p->GetPort()->units, flagTest)) return result;
  }
  auto ownTest = [&](Unit& unit) {
    if (!CanCommandUnit(&unit)) return false;
    if (AirUnit* air = unit.AsAirUnit(); air && air->IsAtBaseAndIdle()) return false;
    return HitsUnit(unit, x, y);
  };
  if (Unit* own = FindUnit(GetCountry()->units, ownTest)) {
    hoverUnit = own;
    return kPickUnit;
  }
  for (bool joining : {true, false})
    for (Country* country : CountryTable) {
      if (!country || country == GetCountry()) continue;
      auto otherTest = [&](Unit& unit) {
        if (!HitsUnit(unit, x, y)) return false;
        hoverUnit = &unit;
        const bool joins = selectedUnits && selectedUnits->CanAddToSelection(&unit);
        return joining ? joins : !joins && IsSeenAt(unit);
      };
      if (FindUnit(country->units, otherTest)) return joining ? kPickUnit : kPickForeignUnit;
    }
  return PickProvinceAt(x, y);
}

int32_t LocalPlayer::PickUnderPointer(int32_t x, int32_t y) {
  auto inputs = [&] {
    HoverPick pick;
    pick.x = x;
    pick.y = y;
    pick.changes = ChangeCount();
    if (TheMap) {
      pick.mapChanges = TheMap->GetChangeCounter();
      pick.drawFlags = TheMap->GetDrawFlags();
      const MapPoint origin = TheMap->GetOrigin();
      pick.originX = origin.x;
      pick.originY = origin.y;
      pick.zoom = TheMap->GetZoom();
    }
    pick.unit = hoverUnit;
    pick.province = hoverProvince;
    pick.construction = hoverConstructionId;
    return pick;
  };
  // While the clock runs, units move between provinces without an event.
  const bool clockStands = TheGameTimer && !TheGameTimer->IsRunning();
  if (clockStands && lastHoverPick && inputs() == *lastHoverPick) return lastHoverPickResult;
  lastHoverPickResult = PickAtPoint(x, y);
  lastHoverPick = inputs();
  return lastHoverPickResult;
}

void LocalPlayer::UpdateHover() {
  const Point at = GetMousePosition();
  PickUnderPointer(at.x, at.y);
  if (TheGameScreen) TheGameScreen->SetCursor(0);
}

Construction* LocalPlayer::GetHoverConstruction() const {
  return hoverConstructionId.IsNull() ? nullptr : dynamic_cast<Construction*>(FindObject(hoverConstructionId));
}

void LocalPlayer::ShowSelectionPanel() {
  const uint32_t count = selectedUnits ? selectedUnits->GetCount() : 0;
  ShowPanel(count == 0 ? 0 : count == 1 ? kUnitPanel : kUnitsPanel);
}

void LocalPlayer::SetTooltipOverride(const char* first, const char* second) {
  tooltipOverride1 = first ? std::optional<std::string>(first) : std::nullopt;
  tooltipOverride2 = second ? std::optional<std::string>(second) : std::nullopt;
}

void LocalPlayer::PushMapMode() {
  if (TheMap) mapModeStack.push_back({TheMap->GetMapMode(), TheMap->GetDrawFlags(), TheMap->GetMapModeCountry()});
}

void LocalPlayer::PopMapMode() {
  if (mapModeStack.empty() || !TheMap) return;
  const SavedMapMode saved = mapModeStack.back();
  mapModeStack.pop_back();
  TheMap->SetDrawFlags(saved.flags);
  TheMap->ApplyMapMode(saved.mode, static_cast<int32_t>(GetCountry()->GetIndex()));
  TheMap->Invalidate();
  UpdateVisibility();
}

void LocalPlayer::SelectUnit(Unit* unit) {
  if (!unit || !selectedUnits) return;
  // The open move or attack order dialog closes first: its order was for the old selection.
  if (MoveOrderDialog* open = orderDialog) {
    if (TheGameScreen) TheGameScreen->RemoveWindow(open);
    delete open;
  }
  selectedUnits->RemoveFromSelection(unit);
  selectedUnits->AddToSelection(unit);
  lastGroupRecalled = -1;
  for (auto& marker : selectMarkers) {
    if (!marker) continue;
    marker->SetFrame(1);
    marker->tickCounter = 0;
    marker->ticksPerFrame = 4;
    marker->finished = false;
  }
}

void LocalPlayer::OnUnitRemoved(Unit* unit) {
  if (!unit) return;
  const bool selected = selectedUnits && selectedUnits->Contains(unit);
  if (selectedUnits) selectedUnits->RemoveFromSelection(unit);
  if (selected) ShowSelectionPanel();
  // The command menu's own unit list forgets it too.
  if (menuUnitList) menuUnitList->Remove(unit);
  if (hoverUnit == unit) hoverUnit = nullptr;
}

void LocalPlayer::ForgetUnit(const Unit* unit) {
  Unit* gone = const_cast<Unit*>(unit);
  if (selectedUnits) selectedUnits->Remove(gone);
  if (menuUnitList) menuUnitList->Remove(gone);
  if (hoverUnit == unit) hoverUnit = nullptr;
}

namespace {

// The unit a plain click on a stack selects: the top one the player may command, of the
// kind and group clicked; with one unit of the stack selected, the one beneath it.
Unit* ChooseInStack(const LocalPlayer& player, Unit* hit, const Unit* selectedHere) {
  Province* p = RealProvince(hit->location);
  if (!p) return hit;
  const List<Unit*>* stack = IsInPort(*hit) && p->GetPort() ? &p->GetPort()->units : p->GetUnits();
  if (!stack) return hit;
  Unit* last = nullptr;
  Unit* beforeSelected = nullptr;
  bool selectedSeen = false;
  ForEachUnit(*stack, [&](Unit& unit) {
    if (&unit == selectedHere) {
      selectedSeen = true;
      beforeSelected = last;
    }
    const bool sameKind = unit.IsLand() == hit->IsLand() && unit.IsNaval() == hit->IsNaval();
    if (sameKind && unit.counterPlacement == hit->counterPlacement && player.CanCommandUnit(&unit)) last = &unit;
  });
  if (selectedSeen && beforeSelected) return beforeSelected;
  return last ? last : hit;
}

}  // namespace

int LocalPlayer::HandleLeftClick(int32_t x, int32_t y) {
  if (IsOverInterface(x, y)) return kConsumed;
  if (!selectedUnits || !TheMap) return kNotHandled;
  // The diplomatic map shows the relations of the country clicked; its colours are those of
  // the map-mode country, so the mode is applied again for it.
  if (TheMap->GetMapMode() == kDiplomaticMapMode) {
    const MapPoint at = TheMap->ScreenToMap(x, y);
    if (const Province* p = RealProvince(TheMap->GetProvinceAt(at.x, at.y)); p && p->owner) {
      relationsCountry = p->owner;
      TheMap->ApplyMapMode(kDiplomaticMapMode, static_cast<int32_t>(p->owner->GetIndex()));
    }
  }
  if (IsDragSelecting()) {
    if (!TheInputState.shiftDown) selectedUnits->DeselectAll();
    int32_t x1 = mouseDownX, y1 = mouseDownY, x2 = x, y2 = y;
    if (x1 > x2) std::swap(x1, x2), dragStarted = 1;
    if (y1 > y2) std::swap(y1, y2), dragStarted = 1;
    auto take = [&](Unit& unit) {
      if (!unit.isSelected && selectedUnits->CanAddToSelection(&unit)) SelectUnit(&unit);
    };
    auto sweep = [&](Country& country) {
      ForEachUnit(country.units, [&](Unit& u) {
        if (u.IsLand() && UnitInRect(u, x1, y1, x2, y2)) take(u);
      });
      ForEachUnit(country.units, [&](Unit& u) {
        if (u.IsAir() && AirUnitInRect(u, x1, y1, x2, y2)) take(u);
      });
      ForEachUnit(country.units, [&](Unit& u) {
        if (u.IsNaval() && UnitInRect(u, x1, y1, x2, y2)) take(u);
      });
    };
    sweep(*GetCountry());
    for (Country* country : CountryTable)
      if (country) sweep(*country);
    dragStarted = 0;
    leftButtonState = 0;
    if (Unit* first = FirstUnit(*selectedUnits)) PlaySoundEffect(KindSound(*first));
    ShowSelectionPanel();
    return kConsumed;
  }
  auto provinceClick = [&] {
    PlaySoundEffect(kProvinceSound);
    TheMap->SelectProvinceAtScreen(x, y);
    ShowPanel(kProvincePanel);
    return kNotHandled;
  };
  auto unitClick = [&] {
    Unit* unit = hoverUnit;
    if (TheInputState.shiftDown) {
      if (selectedUnits->Contains(unit)) OnUnitRemoved(unit);
      else if (selectedUnits->CanAddToSelection(unit)) SelectUnit(unit);
      ShowSelectionPanel();
    } else {
      Unit* only = selectedUnits->GetCount() == 1 ? FirstUnit(*selectedUnits) : nullptr;
      if (!only || only->location == unit->location) unit = ChooseInStack(*this, unit, only);
      selectedUnits->DeselectAll();
      if (!unit->IsInCombat()) PlaySoundEffect(KindSound(*unit));
      SelectUnit(unit);
      ShowSelectionPanel();
    }
    leftButtonState = 0;
    return kConsumed;
  };
  const int32_t pick = PickAtPoint(x, y);
  switch (pick) {
    case kPickCargo: {
      Unit* fleet = hoverUnit ? hoverUnit->GetCarrier() : nullptr;
      if (!fleet) return kNotHandled;
      selectedUnits->DeselectAll();
      SelectUnit(fleet);
      ShowSelectionPanel();
      if (InterfaceButton* cargo = buttons ? buttons->GetButton(kCargoButton) : nullptr) {
        for (int32_t other : cargo->releases)
          if (other != kCargoButton) buttons->ReleaseButton(other);
        cargo->Press();
      }
      leftButtonState = 0;
      return kConsumed;
    }
    case kPickUnit:
    case kPickBattleFlag:
      return unitClick();
    case kPickForeignUnit:
    case kPickForeignBattleFlag:
      return hoverUnit && hoverUnit->GetController() == GetCountry() ? unitClick() : provinceClick();
    case kPickOwnProvince:
    case kPickFreeProvince:
      if (static_cast<uint32_t>(hoverProvince) == TheMap->GetSelectedProvince()) return kNotHandled;
      return provinceClick();
    case kPickOtherProvince:
      return provinceClick();
    case kPickPort: {
      Province* p = RealProvince(hoverProvince);
      PortMarker* port = p ? p->GetPort() : nullptr;
      Unit* first = port ? FirstUnit(port->units) : nullptr;
      if (p && p->owner == GetCountry() && first && first->owner == GetCountry()) {
        selectedUnits->DeselectAll();
        SelectUnit(first);
        ShowSelectionPanel();
      }
      return kNotHandled;
    }
    case kPickAirBase: {
      Province* p = RealProvince(hoverProvince);
      Unit* based = p && p->GetUnits() ? FindUnit(*p->GetUnits(), [&](const Unit& u) {
        return u.IsAir() && u.base == static_cast<uint32_t>(hoverProvince) && CanCommandUnit(&u);
      })
                                       : nullptr;
      if (based) {
        selectedUnits->DeselectAll();
        SelectUnit(based);
        PlaySoundEffect(kAirSound);
        ShowSelectionPanel();
        return kNotHandled;
      }
      if (static_cast<uint32_t>(hoverProvince) == TheMap->GetSelectedProvince()) return kNotHandled;
      return provinceClick();
    }
    case kPickSeaZone:
      PlaySoundEffect(kProvinceSound);
      TheMap->SelectProvinceAtScreen(x, y);
      ShowPanel(kSeaPanel);
      return kNotHandled;
    default:
      return kNotHandled;
  }
}

int LocalPlayer::HandleMapInput(CKQEvent* event) {
  if (!event) return kNotHandled;
  if (positionsEditorOn)
    if (const int taken = HandlePositionsEditorEvent(event)) return taken;
  const uint16_t type = event->GetType();
  const int32_t x = EventX(event), y = EventY(event);
  int result = kNotHandled;
  switch (type) {
    case CKQEVT_MOUSEMOVE:
      // The frame names no tooltip areas of its own, so the interface is all there is to leave.
      if (IsOverInterface(x, y)) leftButtonState = 0;
      break;
    case CKQEVT_MOUSELBDOWN:
      if (!IsOverInterface(x, y) && TheMap && (TheMap->GetDrawFlags() & kUnitsLayer)) {
        mouseDownX = x;
        mouseDownY = y;
        leftButtonState = 1;
      }
      break;
    case CKQEVT_MOUSELBUP:
      result = HandleLeftClick(x, y);
      break;
    default:
      break;
  }
  if (type == CKQEVT_MOUSELBUP) leftButtonState = 0;
  return result;
}
