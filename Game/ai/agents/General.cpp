/*
 * Turns control changes and revolts inside one area into invasion targets, and hands armies to the
 * nearest plan. StartForArea sets up the prototype and the subscriptions that the notices rely on,
 * and Deactivate takes them away again.
 */
#include "ai/agents/General.h"

#include "ai/plans/InvasionPlan.h"
#include "country/AIEventRouter.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

constexpr int kRouterKinds[] = {AIEventRouter::kProvinceControlChanged, AIEventRouter::kRebelArmyCreated};

}  // namespace

void General::StartForArea(Area* forArea) {
  SetPrototype(kInvasionKind, new AIInvasion(GetOwner()));
  StartSequence(forArea);
  for (int kind : kRouterKinds) Subscribe(kind, IsPlan());
}

void General::Deactivate() {
  for (int kind : kRouterKinds) Unsubscribe(kind);
  DeletePrototypes();
  CAIMilitaryMinister::Deactivate();
}

void General::NotifyProvinceControlChanged(Country*, Province* province) {
  // GetArea() is tested on its own because a province without an area would otherwise match a
  // General without one.
  if (IsActive() && province && GetArea() && province->area_object == GetArea()) ProposeTarget(kInvasionKind, province);
}

void General::NotifyRevolt(Province* province) {
  if (IsActive() && province && GetArea() && province->area_object == GetArea()) ProposeTarget(kInvasionKind, province);
}

bool General::ReceiveArmy(LandUnit* army) {
  if (AssignArmyToNearestPlan(army)) return true;
  WatchUnit(army);
  return false;
}
