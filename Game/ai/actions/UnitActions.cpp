// The unit actions of every agent: merging its units, moving a unit along a found path,
// sending an army by sea, halting, counting enemy divisions and the redeployment choice.
// Orders are the player's own events, sent by authority so that every machine runs them.
#include "ai/actions/UnitActions.h"

#include <algorithm>

#include "ai/agents/CAIAgent.h"
#include "ai/plans/AITransport.h"
#include "core/Identity.h"
#include "core/UserSettings.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/UnitServer.h"
#include "world/PathSearch.h"
#include "world/PortMarker.h"
#include "world/Province.h"

int AIRandomDelay(int base, int span) {
  int level = TheUserSettings ? TheUserSettings->aiAggressiveness : 1;
  level = std::clamp(level, 0, 4);
  const int b = std::max(1, base - (level * base) / 10);
  const int s = std::max(1, span - (level * span) / 10);
  return platform::AuthorityRand() % s + b;
}

namespace {

// Looks the unit up by id instead of reading a pointer: an order may end the unit, and then its
// pointer must not be touched. Callers copy the id before the first order.
bool UnitExists(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)) != nullptr; }

// The order of the arguments decides which unit survives: the first stays, the second is merged
// into it.
void RequestMerge(Unit* stays, Unit* merged) {
  auto* event = new RequestMergeEvent(CKQEVT_REQUEST_MERGE, kAllServersId);
  event->Record().unit = *stays->GetTypedId();
  event->Record().otherUnit = *merged->GetTypedId();
  ExecEventByAuthority(event);
}

// Goes by the owner of a unit, not its controller, and counts divisions, so two hostile units of 3
// and 4 give 7. A missing country, province or unit list gives 0.
int EnemyDivisions(const CAIAgent& agent, Province* province) {
  const Country* country = agent.GetCountry();
  if (!country || !province || !province->GetUnits()) return 0;
  int count = 0;
  for (ListNode<Unit*>* n = province->GetUnits()->GetHead(); n; n = n->next) {
    const Unit* u = n->deleted ? nullptr : n->value;
    if (u && u->owner && country->IsAtWarWith(u->owner->GetIndex())) count += static_cast<int>(u->divisions.GetCount());
  }
  return count;
}

}  // namespace

// Asks for every matching unit beside this one to be merged into it. Matching means led by this
// agent, not retreating, with the same destination and controller, and land with land. Nothing
// happens during a battle in the province, while the unit retreats or while another country
// controls it. Returns whether at least one merge was requested.
template <class T>
bool CAIAgent::MergeSimilarUnits(Unit* unit, List<T*>* group) {
  if (!group || !unit || unit->location == 0) return false;
  Province* province = unit->GetProvince();
  if (!province || province->HasCombat() || unit->retreat || unit->GetController() != unit->owner) return false;
  List<Unit*>* units = province->GetUnits();
  // Fleets in harbour are listed at the port marker, not among the units of the land province.
  if (unit->IsNaval() && province->IsLand() && province->GetPort()) units = &province->GetPort()->units;
  if (!units) return false;
  // Collected first: each merge takes a unit out of the list being walked.
  List<Unit*> chosen;
  for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u || u == unit || u->GetAIAgent() != this || u->retreat) continue;
    if (u->GetDestination() != unit->GetDestination() || u->IsLand() != unit->IsLand()) continue;
    if (u->GetController() != unit->GetController()) continue;
    chosen.AddTail(u);
  }
  bool merged = false;
  for (ListNode<Unit*>* n = chosen.GetHead(); n; n = n->next) {
    Unit* u = n->value;
    // The merged unit leaves its agent and the group before the request goes out; afterwards the
    // loop does not touch it again.
    u->SetAIAgent(nullptr);
    group->Remove(static_cast<T*>(u));
    RequestMerge(unit, u);
    merged = true;
  }
  return merged;
}

// The template body lives in this file, so other files can link only against the kinds
// instantiated here. A new unit kind needs a line of its own.
template bool CAIAgent::MergeSimilarUnits<LandUnit>(Unit*, List<LandUnit*>*);
template bool CAIAgent::MergeSimilarUnits<NavalUnit>(Unit*, List<NavalUnit*>*);
template bool CAIAgent::MergeSimilarUnits<AirUnit>(Unit*, List<AirUnit*>*);

void CAIAgent::MergeWithSimilar(Unit* unit) {
  if (!unit) return;
  if (unit->IsLand())
    MergeArmyWithSimilar(static_cast<LandUnit*>(unit));
  else if (NavalUnit* fleet = unit->AsNavalUnit())
    MergeFleetWithSimilar(fleet);
  else if (AirUnit* air = unit->AsAirUnit())
    MergeSimilarUnits(air, GetAirUnits());
}

void CAIAgent::MergeArmyWithSimilar(LandUnit* army) { MergeSimilarUnits(army, GetArmies()); }
void CAIAgent::MergeFleetWithSimilar(NavalUnit* fleet) { MergeSimilarUnits(fleet, GetFleets()); }

// Unlike MergeSimilarUnits, the candidates come from the caller's list and only their location is
// compared. Agent, destination and controller go unchecked, so the caller must have filtered them.
// Merged units are removed from that list, which is why they are collected before the first
// removal.
template <class T>
bool CAIAgent::MergeUnitsInto(Unit* unit, List<T*>* units) {
  if (!units || !unit || unit->location == 0) return false;
  Province* province = unit->GetProvince();
  if (!province || province->HasCombat() || unit->retreat) return false;
  List<T*> chosen;
  for (ListNode<T*>* n = units->GetHead(); n; n = n->next) {
    T* u = n->deleted ? nullptr : n->value;
    if (u && static_cast<Unit*>(u) != unit && u->location == unit->location) chosen.AddTail(u);
  }
  bool merged = false;
  for (ListNode<T*>* n = chosen.GetHead(); n; n = n->next) {
    T* u = n->value;
    auto* agent = dynamic_cast<CAIAgent*>(u->GetAIAgent());
    if (agent && agent->IsFront() && u->IsLand()) ReleaseArmy(static_cast<LandUnit*>(static_cast<Unit*>(u)));
    u->SetAIAgent(nullptr);
    units->Remove(u);
    RequestMerge(unit, u);
    merged = true;
  }
  return merged;
}

template bool CAIAgent::MergeUnitsInto<LandUnit>(Unit*, List<LandUnit*>*);
template bool CAIAgent::MergeUnitsInto<NavalUnit>(Unit*, List<NavalUnit*>*);
template bool CAIAgent::MergeUnitsInto<Unit>(Unit*, List<Unit*>*);

// Returns the same codes as MoveAlongPath: 0 for started, 1 for already there, 2 when the
// transport plan declines and 3 for an army that is missing or cannot be used.
int CAIAgent::ShipArmyTo(LandUnit* army, Province* target) {
  if (!army || !target) return 3;
  if (army->location == target->GetId()) return 1;
  if (!army->IsUsable()) return 3;
  auto* plan = new AITransport(GetOwner());
  plan->SetParent(this);
  plan->Init(army, static_cast<int>(target->GetId()));
  // A priority below zero after Init is the plan's refusal. It is deleted before AddChild, so the
  // list of children does not keep a dead plan.
  if (plan->GetPriority() < -0.1f) {
    delete plan;
    return 2;
  }
  AddChild(plan);
  // The former agent lets go before the plan starts, or two agents would hold the same army.
  if (auto* current = dynamic_cast<CAIAgent*>(army->GetAIAgent())) current->ReleaseArmy(army);
  plan->Start(army);
  return 0;
}

// Turns a found path into one move order per province. Returns 0 when orders went out, 1 when
// there is nowhere left to go, 2 without a path and 3 for a missing or unusable unit. stopShort
// cuts provinces off the far end: a path of four with stopShort 1 keeps the first three, and a
// path cut to nothing halts the unit.
int CAIAgent::MoveAlongPath(Unit* unit, Province* target, PathStrategy& strategy, int stopShort) {
  if (!unit || !target) return 3;
  if (unit->location == target->GetId()) return 1;
  if (!unit->IsUsable()) return 3;
  Province* start = unit->GetProvince();
  if (!start || !PathFinder::FindPath(strategy, unit, start, target)) return 2;
  for (int i = 0; i < stopShort && !strategy.IsEmpty(); ++i) strategy.RemoveNode(strategy.GetTail());
  if (strategy.IsEmpty()) {
    HaltUnit(unit);
    return 1;
  }
  const TypedId id = *unit->GetTypedId();
  bool first = true;
  for (ListNode<Province*>* n = strategy.GetHead(); n; n = n->next) {
    Province* p = n->value;
    if (!p) continue;
    if (first) {
      const uint32_t kind = unit->mission.GetKind();
      // A running mission other than an attack is ended before the first leg. Ending it may cost
      // the unit its life, hence the check by id before the task is posted.
      if (kind != MISSION_NONE && kind != MISSION_ATTACK) unit->mission.IssueNoMission(unit);
      if (!UnitExists(id)) break;
      PostSetTask(unit, 1, p->GetId());
    }
    // The first order carries 1 and the later legs 0, so the legs must go out in path order.
    ExecMoveOrder(unit, p->GetId(), first ? 1 : 0, GameDate(), true);
    first = false;
    if (!UnitExists(id)) break;
  }
  return 0;
}

int CAIAgent::MoveArmySafely(LandUnit* army, Province* target, int stopShort) {
  CautiousLandPathStrategy strategy;
  return MoveAlongPath(army, target, strategy, stopShort);
}

int CAIAgent::MoveFleetSafely(NavalUnit* fleet, Province* target, int stopShort) {
  CautiousNavalPathStrategy strategy;
  return MoveAlongPath(fleet, target, strategy, stopShort);
}

// Land and naval units get the cautious path strategies here and the plain ones in OrderUnitMove;
// aircraft use the same one in both. A null unit falls through to the naval branch, where
// MoveAlongPath answers 3.
int CAIAgent::MoveUnitSafely(Unit* unit, Province* target, int stopShort) {
  if (unit && unit->IsLand()) return MoveArmySafely(static_cast<LandUnit*>(unit), target, stopShort);
  if (unit && unit->IsAir()) {
    AirPathStrategy strategy;
    return MoveAlongPath(unit, target, strategy, stopShort);
  }
  CautiousNavalPathStrategy strategy;
  return MoveAlongPath(unit, target, strategy, stopShort);
}

int CAIAgent::OrderUnitMove(Unit* unit, Province* target, int stopShort) {
  if (unit && unit->IsLand()) {
    LandPathStrategy strategy;
    return MoveAlongPath(unit, target, strategy, stopShort);
  }
  if (unit && unit->IsAir()) {
    AirPathStrategy strategy;
    return MoveAlongPath(unit, target, strategy, stopShort);
  }
  NavalPathStrategy strategy;
  return MoveAlongPath(unit, target, strategy, stopShort);
}

// Cancels the move while the unit has no agent and is in none of this agent's lists, then restores
// both. The flags remember which list held it, so a unit that was in none is not added to one.
void CAIAgent::HaltUnit(Unit* unit) {
  if (!unit || !unit->IsMoving() || !unit->IsUsable()) return;
  AIObject* agent = unit->GetAIAgent();
  unit->SetAIAgent(nullptr);
  bool inArmies = false, inFleets = false, inAir = false;
  if (unit->IsLand()) {
    if (List<LandUnit*>* l = GetArmies(); l && l->Contains(static_cast<LandUnit*>(unit))) {
      l->Remove(static_cast<LandUnit*>(unit));
      inArmies = true;
    }
  } else if (NavalUnit* fleet = unit->AsNavalUnit()) {
    if (List<NavalUnit*>* l = GetFleets(); l && l->Contains(fleet)) {
      l->Remove(fleet);
      inFleets = true;
    }
  } else if (AirUnit* air = unit->AsAirUnit()) {
    if (List<AirUnit*>* l = GetAirUnits(); l && l->Contains(air)) {
      l->Remove(air);
      inAir = true;
    }
  }
  const TypedId id = *unit->GetTypedId();
  UnitServer::CancelMove(unit);
  // The cancel may have ended the unit (a retreat with nowhere to go).
  if (!UnitExists(id) || unit->ignoreEvents || unit->GetAIAgent()) return;
  if (inArmies) GetArmies()->AddTail(static_cast<LandUnit*>(unit));
  if (inFleets) GetFleets()->AddTail(unit->AsNavalUnit());
  if (inAir) GetAirUnits()->AddTail(unit->AsAirUnit());
  unit->SetAIAgent(agent);
}

// Goes further than HaltUnit: it also ends the mission and works on a unit that stands still, by
// ordering it to the province it is in. Each step may end the unit, so its id is checked between
// them.
void CAIAgent::StopAndHold(Unit* unit) {
  if (!unit || unit->ignoreEvents) return;
  const TypedId id = *unit->GetTypedId();
  unit->mission.IssueNoMission(unit);
  if (!UnitExists(id)) return;
  PostSetTask(unit, 1, unit->location);
  if (!UnitExists(id)) return;
  ExecMoveOrder(unit, unit->location, 1, GameDate(), false);
}

// The id is drawn first so that the new army can be looked up once the creation has run; null
// means none came into being. The army joins this agent before control passes to another country.
LandUnit* CAIAgent::RaiseArmy(uint32_t provinceId, Country* controller) {
  if (!country || !GetProvince(provinceId)) return nullptr;
  const TypedId id = NewTypedId();
  country->PostCreateArmy(id, provinceId, kNullId, "");
  auto* army = dynamic_cast<LandUnit*>(dynamic_cast<Unit*>(FindObject(id)));
  if (!army) return nullptr;
  ReceiveArmy(army);
  if (controller && controller != country) {
    auto* lend = new SetUnitControlEvent(CKQEVT_SET_ORIGINAL_OWNER, id);
    lend->Record().unit = id;
    lend->Record().country = controller->GetIndex();
    lend->Record().flag = 0;
    ExecEventNetLocal(lend);
  }
  return army;
}

int CAIAgent::CountEnemyDivisionsIn(Province* province) { return EnemyDivisions(*this, province); }

// Counts only neighbours of the same kind, land beside land and sea beside sea; the province
// itself is left out.
int CAIAgent::CountEnemyDivisionsAround(Province* province) {
  if (!province) return 0;
  int count = 0;
  for (int32_t i = 0; i < province->neighbour_count; ++i) {
    Province* n = GetProvinceRecord(static_cast<uint32_t>(province->neighbours[i].id));
    if (n && n->IsSea() == province->IsSea()) count += EnemyDivisions(*this, n);
  }
  return count;
}

// Decides between marching and strategic redeployment by a row of tests, cheapest answer first. A
// march of up to one day more than the redeployment is always walked: with 5 days of redeployment
// that is 144 hours.
bool CAIAgent::ShouldRedeploy(LandUnit* army, int target) {
  if (!army || !country || target < 1) return false;
  const int32_t moveHours = UnitServer::GetMoveTime(army, army->location, static_cast<uint32_t>(target));
  const int32_t redeployDays = country->GetRedeployTime(army, static_cast<uint32_t>(target));
  const int32_t pool = static_cast<int32_t>(country->division_pool.GetCount());
  int32_t landDivisions = 0;
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
    if (const Unit* u = n->deleted ? nullptr : n->value; u && u->IsLand())
      landDivisions += static_cast<int32_t>(u->divisions.GetCount());
  const AIPreferences* prefs = country->ai_preferences;
  const float maxRedeploying = prefs ? prefs->max_redeploying : 0.25f;
  const int32_t threshold = prefs ? prefs->strat_redeploy_threshold : 5;
  // The divisions that may still join the pool: 100 land divisions at 0.25 with 10 already in it
  // leave 15. An army for which HasGarrison holds is exempt from this limit.
  const int32_t allowance = static_cast<int32_t>(static_cast<float>(landDivisions) * maxRedeploying) - pool;
  if (moveHours <= 24 * (redeployDays + 1)) return false;
  if (!country->CanStationUnitIn(army, static_cast<uint32_t>(target))) return false;
  if (static_cast<int32_t>(army->divisions.GetCount()) > allowance && !army->HasGarrison()) return false;
  if (moveHours > 24 * threshold) return true;
  float fuel = 0.0f;
  for (ListNode<Division*>* n = army->divisions.GetHead(); n; n = n->next)
    if (const Division* d = n->deleted ? nullptr : n->value) fuel += d->GetDailyFuelConsumption();
  // An army already moving counts a quarter of its fuel, which makes the march look cheaper and a
  // redeployment less likely.
  if (army->IsMoving()) fuel *= 0.25f;
  const float t = static_cast<float>(moveHours) * GetMiscEconomy(10) * fuel;
  const float r = GetMiscEconomy(8) * static_cast<float>(pool) * static_cast<float>(redeployDays);
  // Works out to t above roughly 9.1 times r. With r = 10, t = 100 gives 15.6 < 16.7 and the army
  // redeploys; t = 90 gives 15.1 against 15.0 and it marches.
  return 1.1f * (r + t / 24.0f) < t / 6.0f;
}
