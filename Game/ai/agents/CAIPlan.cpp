/*
 * Gives plans their place in a tree and the behaviour that follows from it. SetParent records the
 * topmost plan as root; the watched units and the priority used in comparisons are then taken from
 * that root, so a whole tree acts as one plan towards its units and rivals. The cancellation of a
 * child also ends an active parent plan. The remaining methods name the plan, date its start and
 * sort units to the filter for their kind.
 */
#include "ai/agents/CAIPlan.h"

#include "events/SessionState.h"
#include "military/Unit.h"

namespace {

// Indexed by plan type, so the order is binding: an entry inserted in the middle renames the types
// after it. Types without an entry would be null and fall back to the plan's own name in GetName.
constexpr const char* kPlanTypeNames[CAIPlan::kPlanTypeCount] = {
    "_CAI_PLAN_GATHERARMIES_",
    "_CAI_PLAN_GATHERFLEETS_",
    "_CAI_PLAN_LANDATTACK_",
    "_CAI_PLAN_NAVALATTACK_",
    "_CAI_PLAN_MOVEARMY_",
    "_CAI_PLAN_MOVEFLEET_",
    "_CAI_PLAN_TRANSPORT_",
    "_CAI_PLAN_BUILDARMY_",
    "_CAI_PLAN_BUILDFLEET_",
    "_CAI_PLAN_LANDCOMBAT_",
    "_CAI_PLAN_NAVALCOMBAT_",
    "_CAI_PLAN_CONQUER_",
    "_CAI_PLAN_DEFEND_",
    "_CAI_PLAN_NAVALDEFEND_",
    "_CAI_PLAN_BREAKBLOCKADE_",
    "_CAI_PLAN_BLOCKADE_",
    "_CAI_PLAN_INVASION_",
    "_CAI_PLAN_GARRISON_",
    "_CAI_PLAN_BOOST_STABILITY_",
    "_CAI_PLAN_BOOST_TRADE_",
    "_CAI_PLAN_BOOST_PRODUCTION_",
    "_CAI_PLAN_BOOST_LANDTECH_",
    "_CAI_PLAN_BOOST_NAVALTECH_",
    "_CAI_PLAN_SEND_COLONIST_",
    "_CAI_PLAN_SEND_MERCHANT_",
    "_CAI_PLAN_SEND_TRADER_",
    "_CAI_PLAN_BUILD_MANUFACTORY_",
    "_CAI_PLAN_DECLARE_WAR_",
    "_CAI_PLAN_OFFER_ROYAL_MARRIAGE_",
    "_CAI_PLAN_OFFER_VASSALIZATION_",
    "_CAI_PLAN_CANCEL_ROYAL_MARRIAGE_",
    "_CAI_PLAN_CANCEL_VASSALIZATION_",
    "_CAI_PLAN_OFFER_ANNEXATION_",
    "_CAI_PLAN_EXCHANGE_DISCOVERIES_",
    "_CAI_PLAN_REFUSE_TRADE_",
    "_CAI_PLAN_ALLOW_TRADE_",
    "_CAI_PLAN_ASK_FOR_LOAN_",
    "_CAI_PLAN_ASK_REFUSE_TRADE_",
    "_CAI_PLAN_ASK_OFFER_PEACE_",
    "_CAI_PLAN_ASK_LEAVE_NATION_",
    "_CAI_PLAN_ASK_DECLARE_WAR_",
    "_CAI_PLAN_INVITE_ALLIANCE_",
    "_CAI_PLAN_JOIN_ALLIANCE_",
    "_CAI_PLAN_LEAVE_ALLIANCE_",
    "_CAI_PLAN_BAN_ALLIANCE_",
    "_CAI_PLAN_ASK_LEAVE_AREA_",
    "_CAI_PLAN_ASK_HOLD_AREA_",
    "_CAI_PLAN_SEND_ECONOMIC_AID_",
    "_CAI_PLAN_OFFER_PEACE_",
    "_CAI_PLAN_ALLY_AGAINST_",
    "_CAI_PLAN_EXPLORE_SEAZONE_",
    "_CAI_PLAN_EXPLORE_PROVINCE_",
    "_CAI_PLAN_GENOCIDE_",
    "_CAI_PLAN_BUILD_BAILIFF_",
    "_CAI_PLAN_BUILD_CITYRIGHTS_",
    "_CAI_PLAN_BUILD_COURTHOUSE_",
    "_CAI_PLAN_BUILD_FORTRESS_",
    "_CAI_PLAN_BUILD_BARRACK_",
    "_CAI_PLAN_BUILD_SHIPYARD_",
    "_CAI_PLAN_INSULT_",
    "_CAI_PLAN_CLAIM_THRONE_",
    "_CAI_PLAN_OFFER_AGREEMENT_",
    "_CAI_PLAN_CANCEL_AGREEMENT_",
    "_CAI_PLAN_MILITARY_ACCESS_",
    "_CAI_PLAN_REVOKE_ACCESS_",
    "_CAI_PLAN_CANCEL_ACCESS_",
    "_CAI_PLAN_GUARANTEE_",
    "_CAI_PLAN_WARNING_",
    "_CAI_PLAN_AIR_IDLE_",
    "_CAI_PLAN_AIR_PEACETIME_REBASE_",
    "_CAI_PLAN_AIR_REORGANIZE_",
    "_CAI_PLAN_AIR_AIR_SUPREMACY_",
    "_CAI_PLAN_AIR_INTERDICTION_",
    "_CAI_PLAN_AIR_GROUND_ATTACK_",
    "_CAI_PLAN_AIR_LOGISTICAL_STRIKE_",
    "_CAI_PLAN_AIR_RUNWAY_CRATERING_",
    "_CAI_PLAN_AIR_STRATEGIC_STRIKE_",
    "_CAI_PLAN_AIR_NUKE_STRIKE_",
    "_CAI_PLAN_AIR_INSTALLATION_STRIKE_",
    "_CAI_PLAN_AIR_NAVAL_STRIKE_",
    "_CAI_PLAN_AIR_PORT_STRIKE_",
    "_CAI_PLAN_AIR_BOMB_CONVOYS_",
    "_CAI_PLAN_AIR_AIRBORNE_ASSULT_",
    "_CAI_PLAN_AIR_AIR_SUPPLY_",
};

}  // namespace

const char* CAIPlan::GetPlanTypeName(int type) {
  return type >= 0 && type < kPlanTypeCount ? kPlanTypeNames[type] : nullptr;
}

// A plan is its own root until it is attached below another plan.
CAIPlan::CAIPlan(CAIAgent* creator)
    : CAIAgent(creator ? creator->GetCountry() : nullptr), owner(creator), root(this) {}

// The root is read from the new parent at this moment, so a tree is built from the top down. Under
// a minister or a null parent the plan becomes its own root.
void CAIPlan::SetParent(CAIAgent* newParent) {
  CAIPlan* parentPlan = newParent && newParent->IsPlan() ? newParent->AsPlan() : nullptr;
  root = parentPlan ? parentPlan->GetRoot() : this;
  CAIAgent::SetParent(newParent);
}

// Requests are dropped before the base call begins the plan's end, so the owner keeps none for a
// plan that is going away.
void CAIPlan::Dismiss() {
  if (owner) owner->ReleaseRequests(this);
  CAIAgent::Dismiss();
}

// Activating again restarts the date.
void CAIPlan::Activate() {
  startDate = GetGameDate();
  CAIAgent::Activate();
}

// Sends the unit to the filter for its kind, which a subclass can override separately; a unit of
// no known kind passes unchanged.
Unit* CAIPlan::FilterUnit(Unit* unit) {
  if (!unit) return nullptr;
  if (unit->IsLand()) return FilterArmy(static_cast<LandUnit*>(unit));
  if (NavalUnit* fleet = unit->AsNavalUnit()) return FilterFleet(fleet);
  if (AirUnit* air = unit->AsAirUnit()) return FilterAirUnit(air);
  return unit;
}

const char* CAIPlan::GetName() const {
  const char* typeName = GetPlanTypeName(GetPlanType());
  return typeName ? typeName : name;
}

// Unlike the base, which only releases the child, this cancels the plan too, since it has lost one
// of its steps. An inactive plan is left as it is.
void CAIPlan::OnChildCanceled(CAIAgent* child) {
  ReleaseChild(child);
  if (IsActive()) Cancel();
}

// A plan tree keeps one watched list, at its root.
void CAIPlan::WatchUnit(Unit* unit) {
  if (IsOwnRoot())
    CAIAgent::WatchUnit(unit);
  else
    root->WatchUnit(unit);
}

// Called on any plan of the tree, this lets go of the units of the whole tree, not just those its
// own branch asked for.
void CAIPlan::UnwatchAllUnits() {
  if (IsOwnRoot())
    CAIAgent::UnwatchAllUnits();
  else
    root->UnwatchAllUnits();
}

// True when any plan of the tree had the unit watched, as the list does not record which one.
bool CAIPlan::IsWatchingUnit(Unit* unit) const {
  return IsOwnRoot() ? CAIAgent::IsWatchingUnit(unit) : root->IsWatchingUnit(unit);
}

// Removes the unit from the root's list only; the unit's own list of watchers is not touched here.
void CAIPlan::UnwatchUnit(Unit* unit) {
  if (IsOwnRoot())
    CAIAgent::UnwatchUnit(unit);
  else
    root->UnwatchUnit(unit);
}

void CAIPlan::AddWatchedUnit(Unit* unit) {
  if (IsOwnRoot())
    CAIAgent::AddWatchedUnit(unit);
  else
    root->AddWatchedUnit(unit);
}

// Yields 1 only when this tree's root ranks strictly higher: 5 against 3 gives 1, while 5 against
// 5, a null plan or two plans of one tree give 0.
float CAIPlan::ComparePriority(CAIPlan* other) const {
  if (!other) return 0.0f;
  return other->GetRoot()->GetPriority() < root->GetPriority() ? 1.0f : 0.0f;
}
