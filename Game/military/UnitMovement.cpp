// The unit's side of a move: the path it holds, the hooks that take the unit server's
// movement events, and one step into the next province.
#include <vector>

#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "world/UnitPathOverlay.h"
#include "world/UnitSprite.h"

namespace {
constexpr uint32_t kMissionRebase = 2;

bool OnMap(uint32_t province) { return province != 0 && province < static_cast<uint32_t>(kProvinceCount); }

// The u32 province of a set-in-province event; 0 when the event is too short.
uint32_t ProvinceOf57(const CKQEvent* event) {
  const auto* record = RecordOf<ProvincePayload>(event);
  return record ? record->provinceId : 0;
}

// The path event's provinces, cut to what the received block holds.
int SetPathFrom(Unit& unit, CKQEvent* event) {
  auto* path = dynamic_cast<UnitmovepathEvent*>(event);
  if (!path) return 0;
  std::vector<uint16_t> ids;
  const uint16_t count = path->GetCount();
  for (uint16_t i = 0; i < count; ++i) ids.push_back(path->GetProvince(i));
  return unit.SetMovePathFromArray(path->Record().replace != 0, ids.data(), static_cast<int32_t>(ids.size()));
}
}  // namespace

int Unit::SetMoveHook(MoveHook hook) {
  moveHook = hook ? hook : &Unit::MoveHookIdle;
  return 0;
}

void Unit::ResetMoveHook() {
  moveHook = &Unit::MoveHookIdle;
  development = 0;
}

int Unit::MoveHookOnPath(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_UNITMOVE:
      MoveStep(event);
      return 3;
    case CKQEVT_UNITMOVECANCEL:
      Stop();
      return 3;
    case CKQEVT_UNITMOVEPATH:
      SetPathFrom(*this, event);
      return 3;
    case CKQEVT_SET_IN_PROVINCE:
      return SetInProvince(event);
    default:
      return 0;
  }
}

int Unit::MoveHookIdle(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_UNITMOVE:
      return MoveStep(event);
    case CKQEVT_UNITMOVECANCEL:
      Stop();
      return 0;
    case CKQEVT_UNITMOVEPATH:
      SetPathFrom(*this, event);
      return 0;
    case CKQEVT_SET_IN_PROVINCE:
      return SetInProvince(event);
    default:
      return 0;
  }
}

int Unit::MoveHookInBattle(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_UNITMOVE:
      return MoveStep(event);
    case CKQEVT_UNITMOVECANCEL:
      Stop();
      return 3;
    case CKQEVT_UNITMOVEPATH:
      SetPathFrom(*this, event);
      return 0;
    default:
      return 0;
  }
}

int Unit::SetMovePathFromArray(bool replace, const uint16_t* provinces, int32_t count) {
  List<uint16_t> path;
  for (int32_t i = 0; provinces && i < count; ++i)
    if (OnMap(provinces[i])) path.AddTail(provinces[i]);
  return SetMovePath(replace, path);
}

int Unit::SetMovePath(bool replace, const List<uint16_t>& provinces) {
  const bool wasEmpty = !IsMoving();
  if (!wasEmpty && replace) {
    ClearPathArrows();
    movePath.RemoveAll();
  }
  const ListNode<uint16_t>* last = movePath.GetTail();
  for (const ListNode<uint16_t>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted) movePath.AddTail(n->value);
  if (!wasEmpty && !replace) {
    // Extended: the facing and counter stay, the new part gains arrows.
    AppendPathArrows(last ? last->next : movePath.GetHead(), true);
    return 0;
  }
  UpdateFacing();
  PlaceCounter(0);
  moveHook = &Unit::MoveHookOnPath;
  if (isSelected && IsMoving()) RefreshPathOverlay();
  return 0;
}

int Unit::MoveStep(CKQEvent* event) {
  const auto* record = RecordOf<UnitAddDestinationPayload>(event);
  if (!record || !OnMap(record->province)) return 0;
  const uint32_t target = record->province;
  stepTarget = 0;
  prevprov = location;
  const ListNode<uint16_t>* first = movePath.GetHead();
  const bool onPath = first && first->value == target;
  if (onPath) {
    movePath.RemoveNode(movePath.GetHead());
    if (isPatrolling && IsAuthority()) {
      // The province left goes back on the path: a patrol walks back and forth. The step
      // runs on every machine; the authority alone asks, or the path would grow once per
      // machine.
      auto* back = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, kUnitServerId);
      back->Record().unit = *GetTypedId();
      back->Record().destination = static_cast<uint16_t>(location);
      back->Record().replace = 0;
      PostEventByAuthority(back);
    }
    PopPathArrow();
  }
  if (!IsMoving()) {
    moveHook = &Unit::MoveHookIdle;
    if (retreat) UpdateFlag();
    if (mission.type == kMissionRebase && mission.target == target && (IsAir() || IsNaval())) SetBase(target);
  }
  const Province* p = ::GetProvince(target);
  if (isExiled && owner && owner->CanEnterProvince(p, 0)) {
    isExiled = 0;
    retreat = 0;
    UpdateFlag();
  }
  Unit* carrier = dynamic_cast<Unit*>(FindObject(record->carrier.AsTypedId()));
  const bool ocean = p && p->terrain == kTerrainOcean;
  // The arrival tells a step of the path from a landing or a drop; a deleted unit is not
  // touched again.
  struct StepUnderWay {
    Unit& unit;
    const TypedId id;
    StepUnderWay(Unit& u, bool on) : unit(u), id(*u.GetTypedId()) { unit.arrivingByStep = on ? 1 : 0; }
    ~StepUnderWay() {
      if (FindObject(id) == &unit) unit.arrivingByStep = 0;
    }
  } underWay(*this, onPath);
  if (auto* army = dynamic_cast<LandUnit*>(this)) {
    NavalUnit* fleet = location == 0 ? GetCarrierFleet() : (carrier && ocean ? carrier->AsNavalUnit() : nullptr);
    if (fleet) {
      // Aboard it lands; on the map it boards the fleet the event names.
      army->EnterProvince(target, fleet);
    } else if (location == 0 || ocean) {
      AirUnit* plane = location == 0 ? GetCarrierAirUnit() : (carrier ? carrier->AsAirUnit() : nullptr);
      if (location == 0) {
        // Carried by air: it comes down where the step leads.
        if (plane) plane->carried.Remove(this);
        aboard = nullptr;
        army->EnterProvince(target, nullptr);
      } else if (plane) {
        plane->LoadUnit(this);
      }
      // Without a carrier it does not put to sea.
    } else {
      ArriveInProvince(target);
    }
  } else if (AirUnit* plane = AsAirUnit(); plane && location == 0 && aboard) {
    // Off the carrier's deck.
    plane->SetCarrierId(kNullId);
    plane->EnterProvince(target, nullptr);
  } else {
    ArriveInProvince(target);
  }
  // The figure faces its next step, or stands once the path is done; an arrival that removed
  // the unit leaves nothing to face.
  if (FindObject(underWay.id) == this && (battles.IsEmpty() || IsLand())) UpdateFacing();
  return 0;
}

int Unit::SetInProvince(CKQEvent* event) {
  const uint32_t target = ProvinceOf57(event);
  if (!OnMap(target)) return 0;
  const uint32_t task = mission.task;
  const uint32_t taskProvince = mission.location;
  Stop();
  mission.SetTask(task, taskProvince);
  if (location == 0 && aboard) {
    if (NavalUnit* fleet = GetCarrierFleet(); fleet && IsLand()) {
      static_cast<LandUnit*>(this)->EnterProvince(target, fleet);
      return 0;
    }
    if (AirUnit* plane = AsAirUnit()) {
      plane->EnterProvince(target, nullptr);
      return 0;
    }
    aboard->Remove(this);
    aboard = nullptr;
  }
  ArriveInProvince(target);
  return 0;
}

uint32_t Unit::GetNextPathProvince() const {
  for (const ListNode<uint16_t>* n = movePath.GetHead(); n; n = n->next)
    if (!n->deleted) return n->value;
  return 0;
}

void Unit::AppendPathArrows(const ListNode<uint16_t>* from, bool show) {
  if (!isSelected) return;
  for (const ListNode<uint16_t>* n = from; n; n = n->next) {
    if (n->deleted) continue;
    if (const Province* p = ::GetProvince(n->value)) pathOverlay->AddPoint(p->army_point.x, p->army_point.y, true);
  }
  pathOverlay->BuildCurve();
  pathOverlay->Show(show);
}

void Unit::ClearPathArrows() {
  pathOverlay->Hide();
  pathOverlay->Clear();
}

void Unit::PopPathArrow() {
  if (HasPathArrows()) OnPathStepDone();
}

bool Unit::HasPathArrows() const { return !pathOverlay->GetPoints().empty(); }
