// A unit's hourly and per-frame work and its daily losses: organisation, supplies,
// attrition, the mission step, retreats, occupation and expulsion.
#include <cstring>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/RegistrationWatch.h"
#include "military/Unit.h"
#include "military/UnitKindRules.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitServer.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr float kSupplyLossPerDay = 0.5f;
constexpr float kMinimumStrength = 1.0f;
constexpr float kRetreatHoldRatio = 0.5f;
constexpr float kBreakThroughRatio = 0.499f;
constexpr uint32_t kOverdueStepHours = 99999;
constexpr int32_t kDailyHour = 1;
constexpr int32_t kManpowerReturn = 21;

void AskToBeDeleted(Unit& unit, Country* to) {
  if (!to) return;
  auto* loss = new EventSize22(CKQEVT_UNITDELETE, *to->GetTypedId());
  loss->Record().unit = *unit.GetTypedId();
  loss->Record().leaderGoes = 1;
  loss->Record().convert = 0;
  PostEventNetLocal(loss);
}

float MeanOrganisationRatio(const Unit& unit) {
  float sum = 0.0f;
  int32_t n = 0;
  ForEachLiveDivision(unit, [&](const Division& d) {
    const float max = d.GetMaxOrganisation();
    sum += max > 0.0f ? d.organisation / max : 0.0f;
    ++n;
  });
  return n ? sum / static_cast<float>(n) : 0.0f;
}

bool IsHostile(const Unit& unit, const Province* p) {
  return p && p->controller && unit.owner && p->controller->IsAtWarWith(unit.owner->GetIndex());
}

// One carried division an hour goes down with a fleet that has fewer transports than
// divisions aboard; an empty fleet in enemy waters goes itself.
void LoseOverload(NavalUnit& fleet) {
  if (fleet.HasCarriedLandUnits()) {
    if (fleet.CountTransports() >= fleet.GetCarriedDivisionCount()) return;
    Unit* first = nullptr;
    for (ListNode<Unit*>* n = fleet.carried.GetHead(); n && !first; n = n->next)
      if (!n->deleted && n->value && n->value->IsLand()) first = n->value;
    const ListNode<Division*>* head = first ? first->divisions.GetHead() : nullptr;
    while (head && (head->deleted || !head->value)) head = head->next;
    if (!head || !fleet.owner) return;
    PostKillDivision(*fleet.owner->GetTypedId(), head->value, nullptr, 0);
    if (first->divisions.IsEmpty() && !first->deleteRequested) {
      first->deleteRequested = 1;
      AskToBeDeleted(*first, fleet.owner);
    }
    return;
  }
  if (!fleet.divisions.IsEmpty() || fleet.deleteRequested) return;
  if (IsHostile(fleet, fleet.GetProvince())) {
    fleet.deleteRequested = 1;
    AskToBeDeleted(fleet, fleet.owner);
  }
}

// The first province of the path whose neighbour entry the land rules refuse makes the unit
// stay where it is. Only the host looks: the stop waits behind the hour, so that the host's own
// hour (this unit's organisation among it) sees the unit under way as the others' does.
void StopAtBlockedStep(Unit& unit) {
  Province* here = unit.GetProvince();
  const uint32_t next = unit.GetNextPathProvince();
  if (!here || !here->neighbours || next == 0) return;
  for (int32_t i = 0; i < here->neighbour_count; ++i) {
    const NeighbourEntry& entry = here->neighbours[i];
    if (static_cast<uint32_t>(entry.id) != next) continue;
    LandPathStrategy rules;
    if (!rules.CanEnter(&unit, GetProvince(unit.GetDestination()), here, GetProvince(next), entry)) {
      auto* stop = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, kUnitServerId);
      stop->Record().unit = *unit.GetTypedId();
      stop->Record().destination = static_cast<uint16_t>(unit.location);
      stop->Record().replace = 1;
      stop->Record().startDate = GameDate();
      ExecEventByAuthorityInTurn(stop);
    }
    return;
  }
}

bool HasWarship(const Unit& fleet) {
  for (const ListNode<Division*>* n = fleet.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->type != kTransport) return true;
  return false;
}

// A raiding fleet in a sea province, out of battle, an hour past its next raid date.
bool IsRaidDue(const NavalUnit& fleet) {
  const Province* here = fleet.GetProvince();
  return !fleet.IsInCombat() && fleet.currentCombat.IsNull() && here && here->IsSea() && HasGameStarted() &&
         GetGameDate().ToHours() - fleet.nextRaidDate.ToHours() >= 1 &&
         fleet.mission.type == MISSION_CONVOY_RAIDING && HasWarship(fleet);
}

void StopRetreat(Unit& unit) {
  unit.retreat = 0;
  unit.UpdateFlag();
}

// The host's occupation check of the hour: the province taken, a battle begun and the computer's
// answer to either reach the host where the other machines run them, after the hour, not amid
// the hour of the units that follow (whose organisation and supplies would see them first).
// `registered` watches the unit: while no entry of its id's type came or went since the unit was
// known to be registered under its id, it still is, and the check need not look it up.
void CheckOccupationInTurn(Unit& unit, uint32_t provinceId, RegistrationWatch& registered) {
  const TypedId id = *unit.GetTypedId();
  const uint64_t knownAt = registered() ? ObjectRegistryTypeStamp(id.type) : 0;
  Unit* const known = &unit;
  RunByAuthorityInTurn([id, provinceId, known, knownAt] {
    const uint64_t stamp = ObjectRegistryTypeStamp(id.type);
    Unit* u = knownAt != 0 && stamp == knownAt ? known : dynamic_cast<Unit*>(FindObject(id));
    if (u) CheckProvinceOccupation(u, provinceId, *u->GetTypedId() == id ? stamp : 0);
  });
}

}  // namespace

bool Unit::IsUnderWay() const { return IsMoving() && GetGameDate().IsNotBefore(departureDate); }

bool Unit::IsFightingIn(uint32_t provinceId) const {
  for (const ListNode<TypedId>* n = battles.GetHead(); n; n = n->next)
    if (!n->deleted)
      if (const Combat* battle = FindCombat(n->value); battle && battle->province == provinceId) return true;
  return false;
}

int Unit::OnTimerHour(CKQEvent* event) {
  const TypedId self = *GetTypedId();
  // Whether the unit is still the object its id names, asked after each step of the hour that
  // may have destroyed it.
  RegistrationWatch exists(self, this, registeredAt, &registeredAt);
  const bool authority = IsAuthority();
  const bool bombards = !currentCombat.IsNull();
  // The gain reads the battles' state as the hour's phases leave it: the host posts it and
  // every machine runs it at the same place among the host's events.
  if (authority && (IsInCombat() || bombards)) {
    auto* experience = new IntValueEvent(CKQEVT_GAIN_UNIT_EXP, self);
    experience->Record().value = 0;
    PostEventNetLocal(experience);
  }
  if (NavalUnit* fleet = AsNavalUnit(); fleet && authority) LoseOverload(*fleet);
  if (owner && owner->IsLocalPlayer()) RefreshInterface();
  if (IsLand()) {
    if (location != 0 && prevprov == 0 && !IsInCombat()) prevprov = location;
    if (!IsInCombat()) paratrooper = 0;
    if (authority && IsMoving()) StopAtBlockedStep(*this);
  }
  if (IsMoving() && IsInCombat()) lastActivity = GetGameDate();
  RecoverOrganisation();
  UpdateHome();
  LandUnit* army = AsLandUnit();
  if (army && IsUnderWay()) army->digIn = 0.0f;
  if (GetGameDate().hour == kDailyHour) {
    DailyUpkeep();
    if (army) {
      if (owner && owner->allow_dig_in) army->UpdateDigIn();
    } else if (NavalUnit* fleet = AsNavalUnit()) {
      // Armies first, then air groups; the list may lose entries during the walk.
      for (bool land : {true, false})
        for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next)
          if (!n->deleted && n->value && n->value->IsLand() == land) n->value->DailyUpkeep();
    } else if (AirUnit* group = AsAirUnit()) {
      for (ListNode<Unit*>* n = group->carried.GetHead(); n; n = n->next)
        if (!n->deleted && n->value) n->value->DailyUpkeep();
    }
  }

  // Retreat and occupation.
  const Province* here = GetProvince();
  const bool hostileHere = IsHostile(*this, here);
  const bool fights = IsInCombat();
  if (retreat) {
    if (!fights && !bombards && IsMoving()) {
      if (!hostileHere) {
        StopRetreat(*this);
      } else if (IsLand()) {
        if (divisions.IsEmpty() || MeanOrganisationRatio(*this) < kRetreatHoldRatio) {
          if (authority && !deleteRequested) {
            deleteRequested = 1;
            AskToBeDeleted(*this, owner);
          }
        } else {
          StopRetreat(*this);
        }
      }
    }
  } else if (!ignoreEvents) {
    if (!IsMoving()) {
      if (!fights && !bombards && authority) CheckOccupationInTurn(*this, location, exists);
    } else if (!fights && !bombards) {
      if (hostileHere && !divisions.IsEmpty()) {
        isExiled = 0;
        StopRetreat(*this);
        if (authority) CheckOccupationInTurn(*this, location, exists);
      } else if (hostileHere && IsLand()) {
        if (authority && !deleteRequested) {
          deleteRequested = 1;
          AskToBeDeleted(*this, owner);
        }
        return FinishEvent(event);
      } else if (authority) {
        CheckOccupationInTurn(*this, location, exists);
      }
    }
  }
  if (!exists()) return 0;
  // The mission's orders come after the hour's upkeep: the other machines get them after
  // their own hour, so the organisation, supplies and moves of this hour must not see them
  // here either, or the machines' units part.
  mission.Execute(this);
  if (!exists()) return 0;

  // Strike aircraft idle away from their base go home.
  if (authority && mission.IsBombingMission() && currentCombat.IsNull() && !IsInCombat() && !IsMoving() &&
      base != 0 && location != base) {
    PostSetTask(this, 1, base);
    ExecMoveOrder(this, base, 1, GameDate(), false);
  }

  // Breaking through, being trapped, or an overdue retreat step pushed on.
  const uint32_t next = GetNextPathProvince();
  Province* nextProvince = ::GetProvince(next);
  // Asked last, of moving armies only: most units stand still.
  const auto enemyAhead = [&] {
    return nextProvince && HasHostileArmyIn(nextProvince) && !IsFightingIn(next);
  };
  if (IsLand() && retreat && IsMoving() && !divisions.IsEmpty() &&
      MeanOrganisationRatio(*this) > kBreakThroughRatio && enemyAhead()) {
    if (Province* own = GetProvince(); own && HasHostileArmyIn(own)) {
      if (authority && !deleteRequested) {
        deleteRequested = 1;
        AskToBeDeleted(*this, owner);
      }
    } else {
      StopRetreat(*this);
      if (authority) CheckOccupationInTurn(*this, next, exists);
    }
  } else if (authority && IsLand() && IsMoving() && !retreat && enemyAhead()) {
    CheckOccupationInTurn(*this, next, exists);
  } else if (authority && retreat && GetGameDate().IsAfter(movetime)) {
    if (nextProvince) {
      stepTarget = next;
      stepHours = kOverdueStepHours;
      UnitServer::ResumeMoveStep(this);
    } else if (next == 0 && location == 0) {
      Stop();
    }
  }
  if (!exists()) return 0;

  // A unit where its owner may not stand, and whose land is not at war, is sent home.
  if (authority && !IsNaval() && owner && here && here->IsLand() && here->controller) {
    const uint32_t own = owner->GetIndex();
    const bool war = here->controller->IsAtWarWith(own) || (here->owner && here->owner->IsAtWarWith(own));
    if (!war && !owner->CanEnterProvince(here, 0)) {
      Country* homeCountry = GetController();
      const Province* capital = homeCountry ? homeCountry->GetCapitalProvince() : nullptr;
      if (homeCountry && capital && (!IsAir() || capital->GetAirBase())) {
        auto* redeploy = new RedeployUnitEvent(CKQEVT_REDEPLOY_UNIT, *homeCountry->GetTypedId());
        redeploy->Record().unit = self;
        redeploy->Record().destination = static_cast<uint16_t>(capital->GetId());
        ExecEventNetLocal(redeploy);
        return 0;
      }
    }
  }
  return FinishEvent(event);
}

int Unit::OnTimerTickLoop(CKQEvent* event) {
  if (NavalUnit* fleet = AsNavalUnit(); fleet && IsMoving() && IsAuthority()) {
    std::vector<Unit*> aboard;
    for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsLand() &&
          (n->value->mission.type != MISSION_NONE || n->value->IsMoving()))
        aboard.push_back(n->value);
    for (Unit* u : aboard) {
      u->mission.IssueNoMission(u);
      PostSetTask(u, 1, u->location);
      ExecMoveOrder(u, u->location, 1, GameDate(), false);
    }
  }
  if (NavalUnit* fleet = AsNavalUnit(); fleet && IsAuthority() && IsRaidDue(*fleet)) {
    GameDate next = GetGameDate();
    next.AddHours(platform::AuthorityRand() % 5 + 24 - GetLeader()->skill);
    fleet->nextRaidDate = next;
    RaidConvoys();
    if (divisions.IsEmpty()) return 0;
  }
  if (IsLand() && IsMoving() && IsInCombat()) lastActivity = GetGameDate();
  // A unit read for another owner is handed over once that country exists.
  if (pendingOwner != 0 && pendingOwner < static_cast<uint32_t>(kCountryCount)) {
    if (Country* real = CountryTable[pendingOwner]) {
      pendingOwner = 0;
      if (real != owner) {
        auto* handOver = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *real->GetTypedId());
        handOver->Record().unit = *GetTypedId();
        handOver->Record().leaderGoes = 1;
        handOver->Record().convert = 1;
        ExecEvent(handOver);
      }
    }
  }
  return FinishEvent(event);
}

void Unit::RecoverOrganisation() {
  if (!owner && (control >= static_cast<uint32_t>(kCountryCount) || !CountryTable[control])) control = kNoCountryIndex;
  // The level averages every division's efficiency: asked once, not once per division; so are
  // the figures the divisions share.
  Division::HourFigures figures;
  figures.supplyLevel = divisions.IsEmpty() ? 0.0f : GetSupplyLevel();
  ForEachLiveDivision(*this, [&](Division& d) {
    const bool ours = d.unit == this;
    const float change = ours ? d.GetHourlyOrganisationChange(true, figures) : d.GetHourlyOrganisationChange(true);
    float value = d.organisation + change;
    const float max = ours ? d.GetMaxOrganisation(figures) : d.GetMaxOrganisation();
    if (value > max) value = max;
    d.SetOrganisation(value);
  });
}

void Unit::DailyUpkeep() {
  if (!owner || owner->GetIndex() == kRebelCountry) return;
  const bool computerRun = CountryControllerTable[owner->GetIndex()] == 0;
  const bool supplied = IsInSupply();
  const bool inAction = IsInCombat() || !currentCombat.IsNull();
  const Province* here = GetProvince();
  const bool carriedByAir = GetCarrierAirUnit() != nullptr;
  Country* homeCountry = GetController();
  // Worn-out divisions are gathered first and removed after the walk.
  std::vector<Division*> wornOut;
  ForEachLiveDivision(*this, [&](Division& d) {
    float lost = 0.0f;
    if (!supplied && ((IsNaval() && !computerRun) || (IsLand() && location > 0))) {
      d.SetStrength(d.strength - kSupplyLossPerDay);
      lost = kSupplyLossPerDay;
    }
    if (IsLand() && here && !carriedByAir) {
      const float a = here->GetDivisionAttrition(&d) * d.strength * 0.01f;
      d.SetStrength(d.strength - a);
      lost += a;
    }
    if (supplied && homeCountry)
      if (const DivisionModel* model = homeCountry->GetUnitModel(d.type, d.model))
        homeCountry->AddManpower(model->manpower * lost * 0.01f * GetMiscEconomy(kManpowerReturn));
    if (d.reinforcing > 0) --d.reinforcing;
    if (!inAction && d.strength < kMinimumStrength) wornOut.push_back(&d);
  });
  for (Division* d : wornOut) {
    divisions.Remove(d);
    UpdateCounter();
    d->unit = nullptr;
    delete d;
  }
  if (IsMoving() || inAction || !divisions.IsEmpty() || deleteRequested) return;
  if (IsNaval() && here && here->IsLand()) return;  // an empty fleet in port stays
  const bool ask = (owner->IsComputerControlled() && IsAuthority()) || (owner->IsLocalPlayerInControl() && !isSelected);
  if (!ask) return;
  if (!wornOut.empty()) wastedAway = 1;
  deleteRequested = 1;
  AskToBeDeleted(*this, owner);
}

float Unit::GetSupplyLevel() const {
  if (divisions.IsEmpty()) return 0.0f;
  float sum = 0.0f;
  int32_t n = 0;
  ForEachLiveDivision(*this, [&](const Division& d) {
    sum += d.GetSupplyEfficiency(false);
    ++n;
  });
  float level = n ? sum / static_cast<float>(n) : 0.0f;
  if (const Province* p = GetProvince(); p && p->IsLand()) level = (level + p->GetInfrastructure()) * 0.5f;
  if (owner && IsInHQRange()) level += owner->hq_supply_eff;
  return level;
}

std::string Unit::GetSupplyEfficiencyText() const {
  const Province* looked = GetProvince();
  if (looked && looked->IsSea()) looked = ::GetProvince(base);
  if (divisions.IsEmpty() || !looked || looked->IsSea()) return {};
  float sum = 0.0f;
  int32_t n = 0;
  ForEachLiveDivision(*this, [&](const Division& d) {
    sum += d.GetSupplyEfficiency(false);
    ++n;
  });
  const double a = 100.0 * (n ? sum / static_cast<float>(n) : 0.0f);
  const Province* at = GetProvince();
  const double i = location > 0 && at && looked->IsLand() ? 100.0 * at->GetInfrastructure() : 0.0;
  const double h = owner && IsInHQRange() ? 100.0 * owner->hq_supply_eff : 0.0;
  std::string out = FormatCheckedArgs(GetText("ESE_AVERAGE"), {a});
  out += FormatCheckedArgs(GetText("ESE_INFRA"), {i});
  out += FormatCheckedArgs(GetText("ESE_HQ"), {h});
  out += FormatCheckedArgs(GetText("ESE_TOTAL"), {a, i, h});
  return out;
}

float LandUnit::GetSupplyDistanceFactor() {
  const uint32_t nearest = GetHome();
  const float d = nearest == location ? 0.0f : GetProvinceDistance(location, nearest);
  float factor = (100.0f - d) * 0.01f;
  if (owner) factor *= owner->supply_dist_mod;
  return factor < 0.1f ? 0.1f : factor > 1.0f ? 1.0f : factor;
}
