#include "ai/plans/NavalAswPlan.h"

#include <vector>

#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "ai/agents/King.h"
#include "ai/plans/FrontUnits.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

constexpr int kFleetCombatStartedKind = 16;
constexpr int kConvoyAttackedKind = static_cast<int>(AIEventRouter::kConvoyAttacked);

using frontunits::Snapshot;

}  // namespace

Admiral* NavalAswPlan::GetAdmiral() const {
  if (auto* admiral = dynamic_cast<Admiral*>(parent)) return admiral;
  // Without an Admiral as parent, the King's Admiral is used; the result may be null, so callers
  // test it.
  auto* king = dynamic_cast<King*>(const_cast<NavalAswPlan*>(this)->GetOwner());
  return king ? king->GetAdmiral() : nullptr;
}

void NavalAswPlan::Activate() {
  ScheduleTickHours(platform::AuthorityRand() % 7 + 2, 0);
  MilitaryPlan::Activate();
  SubscribeKind(kFleetCombatStartedKind);
  SubscribeKind(kConvoyAttackedKind);
}

void NavalAswPlan::Deactivate() {
  CAIAgent* back = parent;
  // Walks a copy, because handing over or removing a fleet changes the list. A fleet that an
  // active parent does not accept is simply dropped from the plan.
  for (NavalUnit* fleet : Snapshot(fleets))
    if (!back || !back->IsActive() || !back->ReceiveFleet(fleet)) fleets.Remove(fleet);
  Unsubscribe(kFleetCombatStartedKind);
  Unsubscribe(kConvoyAttackedKind);
  CAIAgent::Deactivate();
}

bool NavalAswPlan::ReceiveFleet(NavalUnit* fleet) {
  if (!fleet) return true;
  AddUnit(fleet);
  // The preference is a percentage and the order takes a fraction: the fallback of 25 becomes
  // 0.25.
  const float returnOrg = country && country->ai_preferences ? country->ai_preferences->admiral.return_org : 25.0f;
  GameDate end;
  end.year = 1999;
  fleet->mission.IssueOrder(fleet, MISSION_ASW, static_cast<uint32_t>(GetTargetId()), returnOrg * 0.01f, 1, 1,
                            GameDate(), end, 1);
  return true;
}

void NavalAswPlan::NotifyFleetCombatStarted(NavalUnit* fleet) {
  if (!fleet || !fleets.Contains(fleet)) return;
  if (Admiral* admiral = GetAdmiral()) admiral->Scramble(fleet->location, false);
}

void NavalAswPlan::NotifyConvoyAttacked(Country* convoyOwner, Province* province) {
  if (!active || !province || !target || convoyOwner != country || !country) return;
  const AIPreferences* prefs = country->ai_preferences;
  if (prefs && prefs->admiral.IgnoresArea(province->area)) return;
  // Attacks beyond the target's own area and its direct neighbours are ignored.
  if (province->area != target->area && !AreasAreNeighbours(target->area, province->area)) return;
  // Membership is checked again for each fleet in the copy, since an order may change the list
  // during the walk.
  for (NavalUnit* fleet : Snapshot(fleets))
    if (fleets.Contains(fleet) && !fleet->IsInCombat() && !fleet->IsMoving())
      Mission::MoveTo(fleet, province->GetId());
}

void NavalAswPlan::NotifyTick(int) {
  TraceTick("naval-asw");
  if (!active) return;
  if (fleets.IsEmpty() || !country) {
    Cancel();
    return;
  }
  Admiral* admiral = GetAdmiral();
  // A patrol lying in a friendly port is never called off for its ships' state.
  const bool friendlyPort = target && target->GetPort() &&
                            !(target->controller && country->IsAtWarWith(target->controller->GetIndex()));
  if (!friendlyPort)
    for (NavalUnit* fleet : Snapshot(fleets))
      if (admiral::IsBeyondRange(*fleet) || (admiral && admiral->NeedsRefit(*fleet))) {
        Cancel();
        return;
      }
  if (!country->IsAtWar()) {
    Cancel();
    return;
  }
  if (admiral) admiral->ReviewAswPlan(this);
  if (active) ScheduleTickHours(platform::AuthorityRand() % 36 + 24, 0);
}
