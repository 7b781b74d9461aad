// A right click on the map as an order for the selected units: checked against the
// selection and the target, marked where the player clicked, then given at once, completed
// in the order dialog or a confirmation, or refused with its reason.
#include <set>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/SoundInterface.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "ui/GameScreen.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Map.h"
#include "world/Minimap.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/Sprite.h"

namespace {

constexpr int32_t kUnitPanel = 5;
constexpr int32_t kIllegalSound = 21, kArmyOrderSound = 28, kOtherOrderSound = 30;
constexpr int32_t kMarkerPriority = 401;
// Refusals stay until the player closes them.
constexpr int32_t kRefusalDelay = 1000000;
const GameDate kNoDate{};

Province* RealProvince(int64_t id) {
  return id >= 1 && id < static_cast<int64_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

Unit* FirstOf(const List<Unit*>& list) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return n->value;
  return nullptr;
}

template <typename P>
bool Every(const List<Unit*>& list, P&& test) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !test(*n->value)) return false;
  return true;
}

template <typename P>
bool Some(const List<Unit*>& list, P&& test) {
  return !Every(list, [&](Unit& u) { return !test(u); });
}

// The marks made and not yet deleted: the draw list deletes one once it has played, the game's
// end the others.
std::set<Sprite*>& LiveOrderMarkers() {
  static std::set<Sprite*> live;
  return live;
}

class OrderMarker : public Sprite {
 public:
  explicit OrderMarker(const char* file) : Sprite(file) { LiveOrderMarkers().insert(this); }
  ~OrderMarker() override { LiveOrderMarkers().erase(this); }
};

// The animated mark where the order was given.
void ShowOrderMarker(bool legal, const MapPoint& at) {
  if (!AnimationList) return;
  auto* marker = new OrderMarker(legal ? "gfx\\interface\\moveorderanim.bmp" : "gfx\\interface\\illegalmoveorder.bmp");
  marker->SetFrameCount(legal ? 21 : 10);
  marker->SetImagePalette(GetPalette("armypalette 3.bmp"));
  marker->SetFrame(0);
  marker->tickCounter = 0;
  marker->ticksPerFrame = 4;
  marker->oneShot = true;
  marker->SetPosition(at.x, at.y);
  AnimationList->Insert(marker, kMarkerPriority, 0);
}

}  // namespace

void LocalPlayer::DeleteOrderMarkers() {
  while (!LiveOrderMarkers().empty()) {
    Sprite* marker = *LiveOrderMarkers().begin();
    if (AnimationList) AnimationList->RemoveValue(marker);
    delete marker;
  }
}

int32_t LocalPlayer::PickAt(int32_t x, int32_t y) {
  // A unit's pick leaves hoverProvince alone: the province under the point is taken first.
  PickProvinceAt(x, y);
  return PickAtPoint(x, y);
}

void LocalPlayer::RefuseOrder(const char* textKey, const char* text) {
  lastOrderRefusal = textKey;
  // The game screen owns and frees its windows; without one there is nowhere to show it.
  if (TheGameScreen) new MessageDialog(text ? text : GetText(textKey), kRefusalDelay);
}

int32_t LocalPlayer::HandleMoveOrder(CKQEvent* event) {
  if (!event || orderDialog || !selectedUnits || !TheMap) return kNotHandled;
  Unit* first = FirstOf(*selectedUnits);
  if (!first) return kNotHandled;
  UnitList& selection = *selectedUnits;
  const bool rightRelease = event->GetType() == CKQEVT_MOUSERBUP;
  const int32_t x = EventX(event), y = EventY(event);
  const bool shift = TheInputState.shiftDown, ctrl = TheInputState.ctrlDown;
  auto order = [&](uint32_t kind, uint32_t target, bool route) {
    selection.IssueOrder(kind, target, 0.0f, 1, 1, kNoDate, kNoDate, route ? 1 : 0);
  };

  // Air groups: a mission window on the unit panel, else a rebase to an air base.
  if (selection.HasAirUnit()) {
    if (!rightRelease || IsOverInterface(x, y)) return kNotHandled;
    if (currentPanel == kUnitPanel) {
      PickAt(x, y);
      Province* target = RealProvince(hoverProvince);
      if (!target) return kConsumed;
      const auto id = static_cast<uint32_t>(hoverProvince);
      const bool allReach = Every(selection, [&](Unit& u) {
        const AirUnit* group = u.AsAirUnit();
        return !group || group->IsProvinceInRange(id);
      });
      // A refused target opens no mission window.
      if (!target->GetAirBase() && !allReach) {
        PlaySoundEffect(kIllegalSound);
        RefuseOrder("OUTOFRANGE");
      } else if (first->mission.IsBadWeatherAt(id)) {
        RefuseOrder("BADWEATHER_MSG");
      } else if (auto* panel = dynamic_cast<UnitInfoPanel*>(panels[kUnitPanel].get())) {
        panel->OpenMissionWindow(hoverProvince);
      }
      return kConsumed;
    }
    const Province* base = RealProvince(hoverProvince);
    if (base && base->GetAirBase() && first->IsMissionPossible(MISSION_REBASE, static_cast<uint32_t>(hoverProvince)))
      order(MISSION_REBASE, static_cast<uint32_t>(hoverProvince), true);
    else
      RefuseOrder("SINGLEUNIT");
    return kConsumed;
  }

  // Armies onto a fleet: clicked on the fleet itself, or on a port holding one.
  if (!first->IsNaval() && rightRelease && !IsOverInterface(x, y)) {
    int32_t pick = PickAt(x, y);
    if (pick == kPickPort) {
      Province* port = RealProvince(hoverProvince);
      Unit* docked = port && port->GetPort() ? FirstOf(port->GetPort()->units) : nullptr;
      if (docked) {
        hoverUnit = docked;
        pick = kPickUnit;
      }
    }
    if (pick == kPickUnit && hoverUnit && hoverUnit->IsNaval()) {
      Province* sea = hoverUnit->GetProvince();
      if (!selection.GetCommonProvince() || !sea || !sea->IsSea() || !sea->GetUnits() ||
          !sea->GetUnits()->HasRoomForAll(selection))
        return kConsumed;
      if (shift)
        selection.PostMoveAddDest(sea->GetId(), kNoDate, false);
      else
        selection.AddMoveDestination(sea->GetId(), kNoDate);
      return kConsumed;
    }
  }

  // The map order.
  if (!rightRelease) return kNotHandled;
  const Minimap* minimap = TheMap->GetMinimap();
  const bool onMinimap = minimap && minimap->IsInside(x, y);
  if (IsOverInterface(x, y) && !onMinimap) return kNotHandled;
  const MapPoint at = onMinimap ? minimap->MinimapToMap(x, y) : TheMap->ScreenToMap(x, y);
  int32_t pick = PickAt(x, y);
  // The map beneath the minimap is not what the player pointed at: its map point is.
  if (onMinimap) {
    pick = kPickNothing;
    hoverProvince = static_cast<int32_t>(TheMap->GetProvinceAt(at.x, at.y));
  }
  if (pick == kPickUnit && hoverUnit && hoverUnit->IsNaval() && hoverUnit->GetProvince() &&
      hoverUnit->GetProvince()->IsLand()) {
    pick = kPickPort;
    hoverProvince = static_cast<int32_t>(hoverUnit->location);
  }
  Province* hovered = RealProvince(hoverProvince);
  const auto hoverId = static_cast<uint32_t>(hovered ? hoverProvince : 0);
  bool legal = false;
  if (hovered) {
    legal = first->CanReach(hoverId);
    if (!legal && selection.HasNavalUnit() && hovered->coastal)
      for (uint32_t kind : {MISSION_SHORE_BOMBARDMENT, MISSION_AMPHIBIOUS_ASSAULT, MISSION_NAVAL_PORT_STRIKE,
                            MISSION_NAVAL_AIRBASE_STRIKE})
        legal = legal || first->IsMissionPossible(kind, hoverId);
  }
  if (first->retreat) legal = false;
  if (first->HasGarrison() && !legal && first->owner && !first->owner->enabled_tasks[MISSION_STRAT_REDEPLOY])
    RefuseOrder("NOSTRATREDEP");
  if (!legal) PlaySoundEffect(kIllegalSound);
  ShowOrderMarker(legal, at);
  if (!legal) {
    NavalUnit* fleet = first->AsNavalUnit();
    if (fleet && hovered && hovered->coastal && !fleet->IsProvinceInRange(hoverId)) RefuseOrder("OUTOFRANGE");
    return kConsumed;
  }

  uint32_t target = TheMap->GetProvinceAt(at.x, at.y);
  if (first->IsNaval() && pick == kPickPort) target = hoverId;
  Province* place = RealProvince(target);
  if (!place) target = 0;

  // Paratroopers standing where transport planes wait are asked to board them.
  if (place && first->movePath.IsEmpty() && first->IsAllParatroopers() && first->location == target &&
      place->GetUnits() && HasTransportPlanesFor(*place->GetUnits(), first)) {
    if (!first->IsInSupply()) {
      RefuseOrder("PARANOTSUPPLY");
    } else {
      tooltipText[0] = '\0';
      delayedTooltipText[0] = '\0';
      OpenConfirmation(1);
    }
    return kConsumed;
  }

  bool attack = false, fleetQuery = false, outOfRange = false, queuedRebase = false;
  if (first->IsNaval())
    Every(selection, [&](Unit& u) {
      NavalUnit* fleet = u.AsNavalUnit();
      if (!fleet) return true;
      if (fleet->IsMissionPossible(MISSION_SEA_TRANSPORT, target)) {
        attack = fleetQuery = true;
      } else if (!fleet->IsProvinceInRange(target)) {
        attack = fleetQuery = true;
        if (!fleet->IsMissionPossible(MISSION_CONVOY_RAIDING, target)) outOfRange = true;
      } else if (!fleet->CanTakeMission(MISSION_ATTACK, target)) {
        attack = fleetQuery = true;
      }
      return true;
    });
  if (outOfRange) {
    bool stands = false;
    if (shift) {
      stands = Every(selection, [](Unit& u) { return u.mission.type == MISSION_REBASE; });
      queuedRebase = stands;
    } else {
      stands = Every(selection, [&](Unit& u) { return u.CanTakeMission(MISSION_REBASE, target); });
    }
    if (!stands) {
      PlaySoundEffect(kIllegalSound);
      RefuseOrder("OUTOFRANGE");
      return kConsumed;
    }
  }
  if (!place) {
    PlaySoundEffect(kIllegalSound);
    RefuseOrder("RIKTIGTERRA");
    return kConsumed;
  }

  // A unit that may not act yet holds back a queued order; without Shift it is passed over.
  if (shift)
    for (ListNode<Unit*>* n = selection.GetHead(); n; n = n->next) {
      Unit* unit = n->deleted ? nullptr : n->value;
      if (!unit || unit->CanActNow() || unit->location == target) continue;
      if (unit->IsMoving() && unit->GetNextPathProvince() == target) continue;
      const std::string when = FormatDateTime(unit->GetNextActionDate());
      const std::string text = FormatCheckedArgs(GetText("MAYNOTATTACK"), {when.c_str()});
      RefuseOrder("MAYNOTATTACK", text.c_str());
      return kConsumed;
    }

  if (target == first->location) {
    attack = first->movePath.IsEmpty();
  } else {
    const bool enemy = place->GetUnits() && Some(*place->GetUnits(), [&](Unit& u) {
      return !u.retreat && u.owner && u.owner->IsAtWarWith(GetCountry()->GetIndex()) && (u.IsLand() || !first->IsLand());
    });
    if (first->IsNaval() && place->IsLand()) attack = place->owner != GetCountry();
    if (!first->IsNaval() && enemy) attack = true;
  }
  if (!place->visible && !fleetQuery) attack = false;
  if (selection.HasGarrisonUnit() && place->terrain != kTerrainOcean && Some(selection, [](Unit& u) {
        return u.location != 0;
      }))
    attack = true;

  if (selection.HasLockedUnit()) {
    RefuseOrder("UNITISLOCKED");
    return kConsumed;
  }
  const bool hasFleet = selection.HasNavalUnit();
  if (hasFleet && (ctrl || attack)) {
    if (currentPanel == kUnitPanel) {
      PickAt(x, y);
      if (auto* panel = dynamic_cast<UnitInfoPanel*>(panels[kUnitPanel].get())) panel->OpenMissionWindow(hoverProvince);
    } else {
      RefuseOrder("SINGLEUNITN");
    }
    return kConsumed;
  }
  if (shift && !queuedRebase && (selection.HasLandUnit() || place->IsSea())) {
    order(MISSION_ATTACK, target, false);
    return kConsumed;
  }
  if (ctrl || attack) {
    orderDialog = new MoveOrderDialog(target);
    return kConsumed;
  }

  PlaySoundEffect(first->IsLand() ? kArmyOrderSound : kOtherOrderSound);
  if (!hasFleet || place->IsSea()) {
    order(MISSION_ATTACK, target, true);
    return kConsumed;
  }
  const bool atWar = place->controller && place->controller->IsAtWarWith(GetCountry()->GetIndex());
  if (atWar) {
    const bool landing = first->IsMissionPossible(MISSION_AMPHIBIOUS_ASSAULT, hoverId);
    order(landing ? MISSION_AMPHIBIOUS_ASSAULT : MISSION_SHORE_BOMBARDMENT, target, !shift);
    return kConsumed;
  }
  for (uint32_t kind : {MISSION_SEA_TRANSPORT, MISSION_ATTACK, MISSION_REBASE})
    if (first->IsMissionPossible(kind, hoverId)) {
      order(kind, target, !shift);
      return kConsumed;
    }
  if (target == first->location) order(MISSION_ATTACK, target, !shift);
  return kConsumed;
}
