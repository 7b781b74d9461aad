// New armies, fleets, air groups and convoys of a country, and the review of its units when
// its wars change.
#include <string>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/Convoy.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitNames.h"
#include "rules/UnitServer.h"
#include "world/Province.h"

namespace {
constexpr int32_t kRevoltMessage = 122;

// Unset ids arrive as the null id or as an id of number 0.
bool IsGiven(const TypedId& id) { return !id.IsNull() && id.id != 0; }

// Tells the local player that rebels rise in the province: it is under the player's
// control, or the rebels hold a province the player owns.
void ReportRevolt(uint32_t rebels, uint32_t provinceId) {
  const Province* province = GetProvince(provinceId);
  if (!province) return;
  const bool playerControls = province->controller && province->controller->IsLocalPlayer();
  const bool rebelsHoldPlayersOwn = province->controller && province->controller->GetIndex() == kRebelCountry &&
                                    province->owner && province->owner->IsLocalPlayer();
  if (playerControls || rebelsHoldPlayersOwn)
    NotifyPlayer(kRevoltMessage, rebels, "", province->GetName(), provinceId);
}
}  // namespace

template <class UnitKind>
UnitKind* Country::CreateUnitOfKind(uint32_t province, const TypedId& unitId, const GameDate& date,
                                    const TypedId& agent, const TypedId& leader, const char* name) {
  const uint32_t index = GetIndex();
  if (index == kRebelCountry) ReportRevolt(index, province);
  auto* unit = new UnitKind(unitId, this);
  unit->developmentDate = date;
  unit->SetOwner(this);
  unit->readiness = IsRegularCountryIndex(index) ? 0.5f : 1.0f;
  unit->RecomputeValues();
  // The agent that asked for the unit takes it, when it is still there.
  if (IsAuthority() && IsGiven(agent))
    if (auto* taker = dynamic_cast<AIObject*>(FindReceiver(agent))) taker->ReceiveUnit(unit);
  if (IsGiven(leader)) {
    auto* replace = new EventSize26(CKQEVT_REPLACE_LEADER, *GetTypedId());
    replace->Record().unit = *unit->GetTypedId();
    replace->Record().leader = leader;
    ExecEvent(replace);
  }
  units.AddTail(unit);
  if (unit->IsLand()) {
    unit->PlaceIn(province);
  } else if (unit->IsAir()) {
    unit->base = province;
    unit->PlaceIn(unit->base);
  } else {
    // A fleet stands in its port at once: what is split off a fleet or built for it is found
    // there by the ships that join it.
    unit->base = province;
    unit->PlaceIn(province);
  }
  // Made here, not loaded: a new unit beside an idle one of its kind is kept (an empty corps
  // split off for a reorganisation would otherwise be disbanded at once).
  auto* finish = new UnitFinishEvent(CKQEVT_UNIT_FINISH, *unit->GetTypedId());
  finish->Record().builtByFactory = 1;
  ExecEvent(finish);
  if (name && *name) {
    unit->SetName(name);
  } else {
    // Every machine makes the same name: no event is needed.
    if (const char* made = MakeUnitName(unit)) unit->SetName(made);
    if (IsAuthority() && index == kRebelCountry && unit->IsLand())
      AIEventRouter::Broadcast2(AIEventRouter::kRebelArmyCreated, index, province);
  }
  return unit;
}

LandUnit* Country::CreateArmy(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                              const TypedId& leader, const char* name) {
  return CreateUnitOfKind<LandUnit>(province, unit, date, agent, leader, name);
}

NavalUnit* Country::CreateFleet(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                                const TypedId& leader, const char* name) {
  return CreateUnitOfKind<NavalUnit>(province, unit, date, agent, leader, name);
}

AirUnit* Country::CreateAirUnit(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                                const TypedId& leader, const char* name) {
  return CreateUnitOfKind<AirUnit>(province, unit, date, agent, leader, name);
}

Convoy* Country::CreateConvoy(const TypedId& id) {
  auto* convoy = new Convoy(GetIndex());
  convoy->SetId(id);
  convoys.AddTail(convoy);
  return convoy;
}

void Country::ReviewUnitsAfterWarChange() {
  UnitServer::OnWarStateChanged(*this);
  for (auto* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->isExiled = 0;
  // Deletions below may take units off the list while it is walked.
  const bool wasLocked = units.IsLocked();
  if (!wasLocked) units.Lock();
  for (auto* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->value;
    if (n->deleted || !unit) continue;
    if (unit->abroad && !unit->locked) {
      if (!unit->IsMoving() && !unit->retreat) {
        unit->scrapped = 1;
        if (IsAuthority()) {
          // The removal may take the division off the unit's list: the ids are taken first.
          std::vector<Division*> divisions;
          for (auto* d = unit->divisions.GetHead(); d; d = d->next)
            if (!d->deleted && d->value) divisions.push_back(d->value);
          for (Division* division : divisions) PostRemoveDivision(*GetTypedId(), division, 0);
          auto* gone = new EventSize22(CKQEVT_UNITDELETE, *GetTypedId());
          gone->Record().unit = *unit->GetTypedId();
          gone->Record().leaderGoes = 1;
          gone->Record().convert = 0;
          ExecEventNetLocal(gone);
          continue;
        }
      } else if (!unit->IsMoving() && IsAuthority()) {
        CheckProvinceOccupation(unit, unit->location);
      }
    }
    Country* controller = unit->GetController();
    if (controller && controller != this &&
        (controller->GetIndex() == kRebelCountry || IsAtWarWith(controller->GetIndex())))
      PostSetUnitControl(unit, this);
  }
  if (!wasLocked) units.Unlock();
}
