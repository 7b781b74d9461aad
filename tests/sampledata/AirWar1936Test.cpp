// Germany goes to war with Poland and France on the 1936 sample world and its air marshal runs
// the air force for a month: the air units fly missions within their reach, strikes over enemy or
// contested provinces, and each unit's wings belong to one planned task force. The whole model runs hour by hour on the
// one machine with authority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunningScenario1936.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "ai/plans/AirMissionPlan.h"
#include "country/AIEventRouter.h"
#include "data/Globals.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "support/ComputerCountry.h"
#include "world/Province.h"

namespace {

class AirWar1936 : public sampletest::RunningScenario1936 {
 protected:
  static std::vector<AirUnit*> AirUnitsOf(Country& c) {
    std::vector<AirUnit*> out;
    for (ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
      if (AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr)
        if (!air->divisions.IsEmpty()) out.push_back(air);
    return out;
  }
  // Held by an enemy, or fought over: a battle there, an enemy unit in it, a front's target, or
  // a border of the enemy's.
  static bool IsEnemyOrContested(Province& p, Country& side, AirMarshal& marshal) {
    if (p.controller && p.controller->IsAtWarWith(side.GetIndex())) return true;
    if (p.combats && !p.combats->IsEmpty()) return true;
    if (marshal.IsPriorityProvince(p.GetId())) return true;
    if (UnitStack* units = p.GetUnits())
      for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->owner && n->value->owner->IsAtWarWith(side.GetIndex()))
          return true;
    for (const ListNode<uint32_t>* n = p.adjacent.GetHead(); n; n = n->next) {
      const Province* q = n->deleted ? nullptr : GetProvince(n->value);
      if (q && q->controller && q->controller->IsAtWarWith(side.GetIndex())) return true;
    }
    return false;
  }
};

TEST_F(AirWar1936, GermanAirUnitsFlyMissionsOverTheWarInAMonth) {
  Country* germany = Tagged("GER");
  Country* poland = Tagged("POL");
  Country* france = Tagged("FRA");
  for (Country* c : {germany, poland, france}) ASSERT_TRUE(c && c->IsComputerControlled());
  ASSERT_FALSE(AirUnitsOf(*germany).empty()) << "the sample gives Germany an air force";
  for (Country* c : {germany, poland, france}) c->StartAI();
  DeclareWar(*germany, *poland);
  DeclareWar(*germany, *france);
  ProvinceCombatStats* stats = globals.GetProvinceCombatStats();
  ASSERT_NE(stats, nullptr);
  for (int hour = 0; hour < 30 * 24; ++hour) {
    // The hour's statistics the valuations sample, as the game's hourly step builds them.
    stats->AgeAll();
    stats->Rebuild();
    Hour();
  }

  King* king = qortest::ComputerKing(germany);
  AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr;
  ASSERT_NE(marshal, nullptr);
  ASSERT_NE(marshal->GetOptimiser(), nullptr);
  int onMission = 0;
  for (AirUnit* unit : AirUnitsOf(*germany)) {
    SCOPED_TRACE(std::string(unit->GetName()) + " in " + std::to_string(unit->location));
    EXPECT_TRUE(AirTaskForce(unit).IsHomogeneous()) << "wings of different planned task forces in one unit";
    // Every wing belongs to a planned task force, and all of the unit's to the same one.
    for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next) {
      if (d->value && d->value->IsAirWing()) {
        EXPECT_NE(static_cast<AirWing*>(d->value)->GetPlannedTaskForce(), nullptr) << d->value->GetName();
      }
    }
    auto* plan = dynamic_cast<AirMissionPlan*>(unit->GetCurrentPlan());
    if (!plan || plan->state < 3) continue;
    ++onMission;
    EXPECT_NE(unit->mission.type, static_cast<uint32_t>(MISSION_NONE));
    Province* target = GetProvince(unit->mission.target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(plan->GetTarget(), target);
    EXPECT_TRUE(unit->IsProvinceInRange(target->GetId())) << "mission beyond the unit's reach";
    // The fight for the sky is valued over any province in reach; strikes go where the enemy is.
    if (unit->mission.type != static_cast<uint32_t>(MISSION_AIR_SUPERIORITY)) {
      EXPECT_TRUE(IsEnemyOrContested(*target, *germany, *marshal))
          << "mission " << unit->mission.type << " over " << target->GetId();
    }
  }
  EXPECT_GT(onMission, 0) << "German air units on missions";
}

}  // namespace
