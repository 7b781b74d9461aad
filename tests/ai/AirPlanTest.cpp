// The air plans: the measures every plan weighs a base by, the marshal's choice between
// plans, and the plans' own steps.
#include "ai/agents/AIMapMemory.h"
#include "ai/plans/AirPlanRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/AirOobOptimiser.h"
#include "ai/plans/AirMissionPlan.h"
#include "ai/plans/AirPlan.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/AirTaskForceType.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

TEST(AirPlanRulesTest, MapDistanceSumsTheSpansAndWrapsRoundTheSeam) {
  struct Case {
    int32_t x1, y1, x2, y2, distance;
  };
  const Case cases[] = {
      {20000, 100, 0, 0, 10052},        // the x span round the seam is the shorter: 9952 + 100
      {0, 0, 20000, 100, 10052},        // either way round
      {14976, 0, 0, 0, 14976},          // exactly half the world is not wrapped
      {14977, 0, 0, 0, 14975},          // one more is
      {100, 200, 100, 200, 0},
      {-5, 7, 5, -3, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AirPlanRules::GetMapDistance(c.x1, c.y1, c.x2, c.y2), c.distance)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(AirPlanRulesTest, ProximityIsOneAtTheBaseAndFallsWithTheFlight) {
  EXPECT_FLOAT_EQ(AirPlanRules::GetProximity(0), 1.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetProximity(10052), 10000.0f / (0.66f * 10052.0f + 10000.0f));
  EXPECT_LT(AirPlanRules::GetProximity(2000), AirPlanRules::GetProximity(1000));
}

TEST(AirPlanRulesTest, AnIdlePlanAtAnEmptyBaseIsWorthTwoTenths) {
  struct Case {
    float planLoad, proximity, value;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.2f},   // empty base: the load counts as 0.5
      {0.5f, 1.0f, 0.2f},   // at the floor
      {0.25f, 1.0f, 0.2f},  // below it
      {2.0f, 1.0f, 0.05f},
      {0.0f, 0.5f, 0.1f},   // half as near, half the worth
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(AirPlanRules::GetIdleValue(c.planLoad, c.proximity), c.value) << c.planLoad;
  }
}

TEST(AirPlanRulesTest, MissionValueIsTheMeanSharedByTheLoad) {
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 10, 0.0f, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 1, 4.0f, 0.5f), 6.25f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetMissionValue(50.0f, 0, 1.0f, 1.0f), 0.0f);
}

TEST(AirPlanRulesTest, AUnitAlreadyOneTaskForceGainsNothingByReorganising) {
  EXPECT_LE(AirPlanRules::GetReorganizeValue(3000.0f, 3000.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(AirPlanRules::GetReorganizeValue(13000.0f, 3000.0f, 1.0f, 1.0f), 1.0f);
}

TEST(AirPlanRulesTest, ATieBetweenMissionAndBasePlanGoesToTheBasePlan) {
  struct Case {
    bool hasMission;
    float mission;
    bool hasBase;
    float base;
    bool mission_wins;
  };
  const Case cases[] = {
      {true, 5.0f, true, 5.0f, false},  // tie: the base plan
      {true, 5.1f, true, 5.0f, true},   // strictly better: the mission
      {true, 4.0f, true, 5.0f, false},
      {true, 0.3f, false, 0.0f, true},  // only a mission
      {false, 0.0f, true, 0.2f, false},
      {false, 0.0f, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AirPlanRules::PrefersMission(c.hasMission, c.mission, c.hasBase, c.base), c.mission_wins)
        << c.mission << " vs " << c.base;
  }
}

TEST(AirPlanRulesTest, NothingValuedZeroOrLessIsChosenAndTheFirstOfEqualsStays) {
  struct Case {
    float value, best;
    bool kept;
  };
  const Case cases[] = {
      {0.0f, 0.0f, false}, {-1.0f, 0.0f, false}, {0.01f, 0.0f, true}, {2.0f, 2.0f, false}, {2.5f, 2.0f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(AirPlanRules::IsBetterCandidate(c.value, c.best), c.kept) << c.value;
}

TEST(AirPlanRulesTest, ANewPlanReplacesOnlyWhenBetterByMoreThanOne) {
  struct Case {
    float newValue, current;
    bool replaces;
  };
  const Case cases[] = {
      {6.0f, 5.0f, false},  // exactly 1.0 better: stays
      {6.01f, 5.0f, true},  // more than 1.0
      {1.0f, 0.0f, false},  // no plan counts 0.0
      {1.5f, 0.0f, true},
      {3.0f, 5.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AirPlanRules::Replaces(c.newValue, c.current), c.replaces) << c.newValue;
}

}  // namespace

// ---- The plans themselves

namespace {

// The country's top agent: the plans' owner.
class Owner : public CAIAgent {
 public:
  explicit Owner(Country* c) : CAIAgent(c) {}
  CAIAgent* GetOwner() override { return nullptr; }
};

class AirPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(16);
    for (uint32_t id = 1; id <= 8; ++id) {
      Province* p = GetProvince(id);
      p->terrain = 0;
      p->owner = p->controller = &us;
    }
    owner.AssignNewId();
    owner.Activate();
  }
  void TearDown() override {
    for (Unit* u : units) {
      us.units.Remove(u);
      delete u;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
  }
  AirUnit* MakeAirUnit(uint32_t province, std::initializer_list<int32_t> wingTypes) {
    auto* unit = new AirUnit(kNullId, &us);
    for (int32_t type : wingTypes) {
      auto* wing = new AirWing(kNullId, &us);
      wing->type = type;
      wing->unit = unit;
      unit->divisions.AddTail(wing);
    }
    unit->PlaceIn(province);
    // On the country's list, so an agent that goes forgets the unit.
    us.units.AddTail(unit);
    units.push_back(unit);
    return unit;
  }

  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country us{5};
  ScopedService<Country> s1{CountryTable[5], &us};
  Owner owner{&us};
  std::vector<Unit*> units;
};

TEST_F(AirPlanTest, TheTaskForceTypeLetsThroughOnlyThePlansItAllows) {
  const auto make = [&] {
    auto* plans = new List<AirPlan*>;
    plans->AddTail(new AirIdlePlan(&owner));
    plans->AddTail(new AirReorganizePlan(&owner));
    plans->AddTail(new AirSupremacyPlan(&owner));
    plans->AddTail(new AirGroundAttackPlan(&owner));
    plans->AddTail(new AirSupplyPlan(&owner));
    return std::unique_ptr<List<AirPlan*>>(plans);
  };
  const auto types = [](const List<AirPlan*>& plans) {
    std::vector<int> out;
    for (const ListNode<AirPlan*>* n = plans.GetHead(); n; n = n->next) out.push_back(n->value->GetPlanType());
    return out;
  };
  AirTaskForceType none;
  AirTaskForceType fighters;
  fighters.allowed[68 - 68] = fighters.allowed[70 - 68] = fighters.allowed[71 - 68] = 1;
  struct Case {
    const AirTaskForceType* type;
    std::vector<int> left;
  } const cases[] = {{&none, {}}, {&fighters, {68, 70, 71}}};
  for (const Case& c : cases) {
    auto plans = make();
    c.type->AllowsPlan(*plans);
    EXPECT_EQ(types(*plans), c.left);
    for (ListNode<AirPlan*>* n = plans->GetHead(); n; n = n->next) delete n->value;
  }
}

TEST_F(AirPlanTest, AnIdlePlanAtAnEmptyBaseWhereTheUnitStandsIsWorthTwoTenths) {
  AirUnit* unit = MakeAirUnit(3, {0});
  auto base = std::unique_ptr<AirBase>(static_cast<AirBase*>(NewImprovement(6)));
  base->province = 3;
  base->baseLevel = base->currentLevel = 4.0f;
  AirIdlePlan plan(&owner);
  plan.SetTaskForce(AirTaskForce(unit), base.get());
  EXPECT_FLOAT_EQ(plan.Evaluate(), 0.2f);
  // The same base seen from a unit 20000 x 100 map units away: scaled by the flight.
  GetProvince(3)->army_point = {20000, 100};
  GetProvince(4)->army_point = {0, 0};
  unit->PlaceIn(4);
  EXPECT_FLOAT_EQ(plan.Evaluate(), 0.2f * 10000.0f / (0.66f * 10052.0f + 10000.0f));
}

TEST_F(AirPlanTest, ReorganisingSplitsTheUnitByPlannedTaskForce) {
  // Wings A1 and A2 of planned task force A, then B1 of B, in one unit; no other unit holds
  // them. A1 goes to a new unit with its own pending plan, A2 finds that unit as A's home and
  // joins it, B1 finds the old unit (now B1 alone) as B's home and stays.
  AddFinishedBuilding(*GetProvince(3), 6);
  ASSERT_NE(GetProvince(3)->GetAirBase(), nullptr);
  AirUnit* unit = MakeAirUnit(3, {0, 0, 0});
  std::vector<AirWing*> wings;
  for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next) wings.push_back(static_cast<AirWing*>(n->value));
  AirTaskForceType typeA, typeB;
  PlannedTaskForce a(&typeA), b(&typeB);
  const std::pair<AirWing*, PlannedTaskForce*> plan[] = {{wings[0], &a}, {wings[1], &a}, {wings[2], &b}};
  for (auto [wing, planned] : plan) {
    planned->AddWing(*wing);
    wing->SetPlannedTaskForce(planned);
  }
  auto* base = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  AirReorganizePlan reorganize(&owner);
  reorganize.SetTaskForce(AirTaskForce(unit), base);
  reorganize.Reorganize();

  ASSERT_EQ(unit->divisions.GetCount(), 1u);
  EXPECT_EQ(unit->divisions.GetHead()->value, wings[2]);
  EXPECT_FALSE(unit->ignoreEvents) << "the old unit is not disbanded";
  Unit* fresh = wings[0]->GetUnit();
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, unit);
  EXPECT_EQ(wings[1]->GetUnit(), fresh);
  EXPECT_EQ(fresh->divisions.GetCount(), 2u);
  AirUnit* freshAir = fresh->AsAirUnit();
  ASSERT_NE(freshAir, nullptr);
  auto* pending = dynamic_cast<AirReorganizePlan*>(freshAir->GetPendingPlan());
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->GetTaskForce().GetUnit(), freshAir);
  EXPECT_EQ(a.FindHomeUnit(), fresh);
  EXPECT_EQ(b.FindHomeUnit(), unit);
  for (auto [wing, planned] : plan) wing->SetPlannedTaskForce(nullptr);
  // The new unit goes with the test's units.
  units.push_back(fresh);
}

TEST_F(AirPlanTest, AnIdlePlanRestsAtItsBaseUntilAPendingPlanOrAStrangerTakesTheBase) {
  AddFinishedBuilding(*GetProvince(3), 6);
  auto* base = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  ASSERT_NE(base, nullptr);
  Country stranger{6};
  ScopedService<Country> s2{CountryTable[6], &stranger};
  struct Case {
    bool pending, lost, canceled;
  } const cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    AirUnit* unit = MakeAirUnit(3, {0});
    unit->base = 3;
    AirIdlePlan plan(&owner);
    plan.SetTaskForce(AirTaskForce(unit), base);
    plan.Activate();
    plan.ReceiveAir(unit);
    if (c.pending) unit->SetPendingPlan(new AirIdlePlan(&owner));
    GetProvince(3)->controller = c.lost ? &stranger : &us;
    plan.NotifyTick(0);
    EXPECT_EQ(plan.IsCanceled(), c.canceled) << c.pending << c.lost;
    // A unit already at its base rests there: no order, state 2.
    EXPECT_EQ(plan.state, c.canceled ? 0u : 2u) << c.pending << c.lost;
    EXPECT_EQ(unit->mission.type, static_cast<uint32_t>(MISSION_NONE));
    GetProvince(3)->controller = &us;
    EXPECT_EQ(base->assignedPlans.Contains(&plan), !c.canceled) << "only a plan still running is on its base";
  }
  EXPECT_TRUE(base->assignedPlans.IsEmpty()) << "an ended plan leaves its base";
}

TEST_F(AirPlanTest, TheMarshalChoosesTheBestPlanAboveNothingAtUnthreatenedBasesOnly) {
  timer.date = GameDate(10, 4, 2, 1938);  // the country's base list is made once a day
  AddFinishedBuilding(*GetProvince(3), 6);
  us.controlled_provinces.AddTail(3);
  auto* base = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  ASSERT_NE(base, nullptr);
  AirUnit* unit = MakeAirUnit(3, {0});
  unit->base = 3;
  AirMarshal marshal(&owner);
  // Reorganising a single wing gains nothing; resting at the empty base is worth 0.2, and a
  // mission is taken only when worth more.
  for (bool threatened : {false, true}) {
    base->threatened = threatened ? 1 : 0;
    AirTaskForce taskForce(unit);
    std::unique_ptr<AirPlan> plan(marshal.FindBestPlan(taskForce));
    if (threatened) {
      EXPECT_EQ(plan, nullptr) << "a threatened base is no base for new plans";
      continue;
    }
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetAirBase(), base);
    if (auto* mission = dynamic_cast<AirMissionPlan*>(plan.get())) {
      EXPECT_GT(mission->Evaluate(), 0.2f);
      EXPECT_NE(mission->GetTarget(), nullptr);
    } else {
      EXPECT_EQ(plan->GetPlanType(), 68);
      EXPECT_FLOAT_EQ(plan->Evaluate(), 0.2f);
    }
  }
  // The base's province has no supply source: the assessment marks it threatened.
  base->threatened = 0;
  marshal.AssessAirBases();
  EXPECT_EQ(base->threatened, 1);
}

// An ally's bases serve the choice as the country's own would, unless the country keeps its
// forces out of that ally; the country's own bases serve it inside an alliance too.
TEST_F(AirPlanTest, TheMarshalChoosesAtAnAllysBaseUnlessItKeepsItsForcesOutOfThatAlly) {
  timer.date = GameDate(10, 4, 2, 1938);  // the countries' base lists are made once a day
  Country ally{6};
  ScopedService<Country> s2{CountryTable[6], &ally};
  Province& allied = *GetProvince(7);
  allied.owner = allied.controller = &ally;
  AddFinishedBuilding(allied, 6);
  ally.controlled_provinces.AddTail(7);
  auto* allyBase = static_cast<AirBase*>(allied.GetAirBase());
  ASSERT_NE(allyBase, nullptr);
  CountryGroup alliance{NewTypedId(), CountryGroup::kAlliance};
  alliance.GetMembers().AddTail(5);
  alliance.GetMembers().AddTail(6);
  us.SetAlliance(&alliance);
  ally.SetAlliance(&alliance);
  AirUnit* unit = MakeAirUnit(7, {0});
  unit->base = 7;
  AirMarshal marshal(&owner);
  struct Case {
    bool keptOut;
    bool ownBase;
    uint32_t chosenAt;  // 0: no plan
  } const cases[] = {{false, false, 7}, {true, false, 0}, {true, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kept out " << c.keptOut << ", own base " << c.ownBase);
    us.ai_preferences->no_exp_forces_to.assign(c.keptOut ? 1 : 0, 6);
    if (c.ownBase) {
      AddFinishedBuilding(*GetProvince(3), 6);
      us.controlled_provinces.AddTail(3);
      timer.date.AddDays(1);
    }
    AirTaskForce taskForce(unit);
    std::unique_ptr<AirPlan> plan(marshal.FindBestPlan(taskForce));
    if (c.chosenAt == 0) {
      EXPECT_EQ(plan, nullptr) << "the ally's base is no base of the country's";
      continue;
    }
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(plan->GetAirBase(), nullptr);
    EXPECT_EQ(plan->GetAirBase()->province, c.chosenAt);
  }
  us.SetAlliance(nullptr);
  ally.SetAlliance(nullptr);
}

TEST_F(AirPlanTest, AMissionPlanCountsTheUnitsBaseAndUnloadsABombBeforeItsOrder) {
  AddFinishedBuilding(*GetProvince(3), 6);
  auto* base = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  ASSERT_NE(base, nullptr);
  // Based at 3 but standing at 4: the mission plan goes by the base alone.
  AirUnit* unit = MakeAirUnit(4, {0, 0});
  unit->base = 3;
  auto* bomber = static_cast<AirWing*>(unit->divisions.GetTail()->value);
  bomber->nuke = 1;
  AirGroundAttackPlan plan(&owner);
  plan.SetTarget(AirTaskForce(unit), base, GetProvince(6));
  plan.Activate();
  plan.ReceiveAir(unit);
  RecordingSink sink;
  plan.NotifyTick(0);
  EXPECT_EQ(plan.state, 2u);
  plan.NotifyTick(0);
  EXPECT_EQ(plan.state, 3u);
  std::vector<uint16_t> order;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_UNLOAD_NUKE || e.type == CKQEVT_SET_MISSION) order.push_back(e.type);
  // The bomb first, then the ground attack, in the same tick.
  ASSERT_EQ(order, (std::vector<uint16_t>{CKQEVT_UNLOAD_NUKE, CKQEVT_SET_MISSION}));
  EXPECT_FALSE(plan.IsCanceled());
}

TEST_F(AirPlanTest, TwoNuclearStrikesForOneProvinceCountTwoAndTheSecondCancels) {
  ASSERT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 0);
  AirUnit* unit = MakeAirUnit(2, {0, 14});
  auto* first = new AirNukeStrikePlan(&owner);
  auto* second = new AirNukeStrikePlan(&owner);
  first->ReserveTarget(6);
  second->ReserveTarget(6);
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 2);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(6)).nukeReservation, first);
  EXPECT_EQ(second->reservedProvince, 0u);
  // The province is worth nothing to the plan that does not hold it.
  CombatValue own, enemy;
  EXPECT_EQ(second->ValueTarget(own, enemy, GetProvince(6)), 0.0f);
  // The second cancels itself when it would give the order; it gives none.
  second->IssueMission(unit, 6);
  EXPECT_TRUE(second->IsCanceled());
  EXPECT_NE(unit->mission.type, static_cast<uint32_t>(MISSION_NUKE));
  // The first loads its bomb onto the wing that may carry one and is no longer counted.
  first->IssueMission(unit, 6);
  EXPECT_FALSE(first->IsCanceled());
  EXPECT_EQ(first->reservationCounted, 0);
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 1);
  delete second;
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 0);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(6)).nukeReservation, first);
  delete first;
  EXPECT_EQ(AIMapMemory::Of(GetProvince(6)).nukeReservation, nullptr);
  // A chosen strike that goes before loading leaves the count as it found it.
  auto* third = new AirNukeStrikePlan(&owner);
  third->ReserveTarget(7);
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 1);
  delete third;
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 0);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(7)).nukeReservation, nullptr);
}

TEST_F(AirPlanTest, AMissionTickWhoseFirstUnitEntryIsNullEndsThePlan) {
  AirSupremacyPlan plan(&owner);
  plan.GetAirUnits()->AddTail(nullptr);
  plan.Activate();
  plan.NotifyTick(0);
  EXPECT_TRUE(plan.IsCanceled());
  AirIdlePlan idle(&owner);
  idle.Activate();
  idle.NotifyTick(0);  // no unit at all
  EXPECT_TRUE(idle.IsCanceled());
}

}  // namespace
