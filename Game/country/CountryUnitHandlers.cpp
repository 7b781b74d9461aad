// The handlers that remove a country's units, take a division out of its unit, and hand a
// unit to another country. They run on every machine with the same data.
#include <vector>

#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

Unit* FindUnit(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

// The unit a 22-byte unit event names; null when the event is short or the unit is gone.
Unit* UnitOfEvent(CKQEvent* event) {
  const auto* record = RecordOf<Size22Payload>(event);
  return record ? FindUnit(record->unit) : nullptr;
}

// The unit's leader goes back to the pool of its home country and commands nothing.
void ReturnLeader(Unit& unit, Country* home) {
  Leader* leader = unit.leader;
  if (!leader) return;
  if (home && !home->leaders.Contains(leader)) home->leaders.AddTail(leader);
  leader->SetUnit(nullptr);
  unit.SetLeader(nullptr);
}

constexpr int32_t kTransitDays = 7;
constexpr int32_t kTransitTransportCost = 2;

}  // namespace

int Country::OnUnitDelete(CKQEvent* event) {
  Unit* unit = UnitOfEvent(event);
  if (unit && !unit->ignoreEvents) DeleteUnit(*unit->GetTypedId());
  return 0;
}

int Country::OnDisbandUnit(CKQEvent* event) {
  Unit* unit = UnitOfEvent(event);
  // A unit already on its way out is not removed twice.
  if (!unit || unit->ignoreEvents) return 3;
  if (unit->divisions.GetCount() < 1) unit->scrapped = 1;
  ReturnLeader(*unit, unit->GetController());
  DeleteUnit(*unit->GetTypedId());
  return 3;
}

int Country::OnRemoveDivision(CKQEvent* event) {
  const auto* record = RecordOf<AddDivisionPayload>(event);
  auto* division = record ? dynamic_cast<Division*>(FindObject(record->division)) : nullptr;
  if (!division) return 3;
  const uint32_t province = record->province;
  const auto days = static_cast<int32_t>(record->days);
  if (Unit* unit = division->unit) {
    unit->divisions.Remove(division);
    unit->RecomputeValues();
    if (const Country* home = unit->GetController()) division->country = home->GetIndex();
    const Province* here = unit->GetProvince();
    uint32_t origin = unit->location;
    if (here && here->area_object && unit->owner && here->area_object == unit->owner->GetCapitalArea())
      origin = unit->owner->GetSupplyCapital();
    if (!unit->CanEnterProvince(here) || !here || !here->controller ||
        here->controller->IsAtWarWith(GetIndex()))
      origin = 0;
    division->location = static_cast<int32_t>(origin);
    if (province != 0) {
      division->redeployTarget = static_cast<int32_t>(province);
      division->SetRedeployUnitName(unit->GetName());
      if (unit->leader) division->redeployUnitLeader = *unit->leader->GetTypedId();
    }
  }
  GameDate ready = GetGameDate();
  if (division->IsShip()) {
    // Repaired while it waits, faster at a naval base.
    const float damage = division->max_strength - division->strength;
    float rate = 1.0f;
    const Province* target = ::GetProvince(static_cast<uint32_t>(division->redeployTarget));
    if (const ProvinceImprovement* base = target ? target->GetNavalBase() : nullptr)
      rate = 1.0f + base->currentLevel * 0.3f;
    ready.AddDays(static_cast<int32_t>(damage / rate + 1.0f));
    division->SetStrength(division->max_strength);
  } else {
    ready.AddDays(province != 0 ? days : kTransitDays);
  }
  division->date = ready;
  // A division in transit takes transport capacity.
  tc_used += kTransitTransportCost;
  tc_undeployed_part += static_cast<float>(kTransitTransportCost);
  division->unit = nullptr;
  division_pool.AddTail(division);
  return 3;
}

int Country::OnSwitchAllegiance(CKQEvent* event) {
  const auto* record = RecordOf<Size22Payload>(event);
  Unit* unit = record ? FindUnit(record->unit) : nullptr;
  if (!unit || unit->ignoreEvents || !unit->owner) return 3;
  Country* old = unit->owner;
  // What a fleet carries changes sides with it.
  if (NavalUnit* fleet = unit->AsNavalUnit()) {
    std::vector<TypedId> carried;
    for (auto* n = fleet->carried.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && (n->value->IsLand() || n->value->IsAir()))
        carried.push_back(*n->value->GetTypedId());
    for (const TypedId& id : carried) {
      auto* passOn = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *GetTypedId());
      passOn->Record().unit = id;
      passOn->Record().leaderGoes = record->leaderGoes;
      passOn->Record().convert = record->convert;
      ExecEvent(passOn);
    }
  }
  if (!record->leaderGoes) ReturnLeader(*unit, old);
  old->units.Remove(unit);
  if (!old->IsComputerControlled()) old->OnUnitReleased(unit);
  unit->SetOwner(this);
  if (record->convert) {
    unit->SetControllerIndex(Unit::kNoCountryIndex);
    for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
      Division* d = n->deleted ? nullptr : n->value;
      if (!d) continue;
      d->country = GetIndex();
      const DivisionModel* model = GetUnitModel(d->type, d->model);
      if (!model) continue;
      const float strength = d->strength;
      const float organisation = d->organisation;
      d->SetModel(*model, d->brigadeType, d->brigadeModel, false);
      d->SetStrength(strength);
      d->organisation = organisation;
    }
  }
  if (!units.Contains(unit)) units.AddTail(unit);
  // The old side's agents let it go; the new side's King adopts units without an agent.
  unit->LeaveAgents();
  const uint32_t here = unit->location;
  if (here != 0) {
    // Placed again where it stands, so the province's lists see the new side.
    const uint32_t left = unit->prevprov;
    unit->prevprov = here;
    unit->PlaceIn(here);
    unit->prevprov = left;
    if (unit->battles.IsEmpty()) CheckProvinceOccupation(unit, here);
  }
  return 3;
}
