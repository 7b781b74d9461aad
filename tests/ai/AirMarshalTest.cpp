// The air marshal of a computer-run country: when it starts deploying, how often it re-plans a
// unit, its bonus tables, and the optimiser that groups the wings into task forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "ai/plans/AirMissionPlan.h"
#include "ai/plans/AirPlan.h"
#include "ai/plans/AirPlanRules.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "data/Globals.h"
#include "military/CombatValue.h"
#include "platform/GameRandom.h"
#include "support/ScopedService.h"
#include "world/PathSearch.h"

namespace {

constexpr int32_t kInterceptor = 13;
constexpr int32_t kStrategicBomber = 14;
constexpr int32_t kNavalBomber = 16;

// A plan of a given type and value.
class FixedPlan : public AirPlan {
 public:
  FixedPlan(CAIAgent* owner, int planType, float planValue) : AirPlan(owner), type(planType), value(planValue) {}
  int GetPlanType() const override { return type; }
  float Evaluate() override { return value; }

  int type;
  float value;
};

class AirMarshalTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    globals.combatValues[41] = 3.0f;
    for (uint32_t id : {1u, 3u}) {
      ProvinceImprovement* base = NewImprovement(kAirBase);
      base->SetKind(kAirBase);
      base->province = id;
      base->baseLevel = base->currentLevel = 2.0f;
      GetProvince(id)->SetImprovement(kAirBase, base);
    }
  }
  AirMarshal* Marshal() { return king->GetAirMarshal(); }
  // An air unit the King holds itself, as those it takes over when it starts, before its
  // marshal is made: a unit the King receives later goes to the marshal at once.
  void HeldByKing(AirUnit* air) {
    king->AddUnit(air);
    ASSERT_EQ(air->GetAIAgent(), king);
  }
  AirUnit* NewAir(uint32_t province, std::vector<int32_t> types, float attack = 10.0f) {
    auto* air = new AirUnit(NewTypedId(), computer);
    for (int32_t type : types) {
      auto* wing = new AirWing(kNullId, computer);
      wing->type = type;
      wing->airattack = attack;
      wing->range = 1000.0f;
      wing->maxspeed = 400.0f;
      wing->unit = air;
      air->divisions.AddTail(wing);
    }
    air->PlaceIn(province);
    air->SetBase(province);
    computer->units.AddTail(air);
    return air;
  }
  // The preferences' task-force types become these, each valuing a wing by its air attack.
  void UseTypes(const std::vector<const char*>& names) {
    AirMarshalPrefs& prefs = computer->ai_preferences->air_marshal;
    prefs.ClearTaskForceTypes();
    for (const char* name : names) {
      auto type = std::make_unique<AirTaskForceType>();
      std::snprintf(type->name, sizeof type->name, "%s", name);
      type->desiredratio = 1.0f;
      type->airkillpowerweight = 1.0f;
      type->allowed[0] = 1;
      prefs.taskForceTypes.push_back(std::move(type));
    }
    prefs.SetTaskForceTypesDate(GameDate(5, 2, 1, 1936));
  }

  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(AirMarshalTest, TheKingMakesItsMarshalWhichDeploysFromItsSecondTick) {
  AirMarshal* marshal = Marshal();
  ASSERT_NE(marshal, nullptr);
  EXPECT_TRUE(marshal->IsActive());
  EXPECT_NE(marshal->GetOptimiser(), nullptr) << "activation computes the optimiser";
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor});
  HeldByKing(air);
  auto* plan = new FixedPlan(king, 71, 50.0f);
  air->SetPendingPlan(plan);

  const uint32_t before = scheduler.GetTotalCount();
  marshal->NotifyTick(0);
  EXPECT_FALSE(marshal->IsFirstTick());
  EXPECT_EQ(scheduler.GetTotalCount(), before + 1) << "the next tick an hour on";
  EXPECT_EQ(air->GetAIAgent(), king) << "the first tick takes over nothing";
  EXPECT_EQ(air->GetPendingPlan(), plan);

  marshal->NotifyTick(0);
  EXPECT_EQ(air->GetPendingPlan(), nullptr);
  EXPECT_EQ(air->GetCurrentPlan(), plan);
  EXPECT_EQ(air->GetAIAgent(), plan) << "the plan commands the unit";
  EXPECT_TRUE(plan->IsActive());
  EXPECT_EQ(plan->GetParent(), marshal);
  EXPECT_TRUE(marshal->GetChildren().Contains(plan));
  EXPECT_TRUE(marshal->GetAirUnits()->IsEmpty()) << "the unit left the marshal's own units";
  EXPECT_TRUE(king->GetAirUnits()->IsEmpty());
}

// A computer opponent that stops leaves its units no plan of its King's: neither a running one
// nor one still waiting, which no marshal could start any more.
TEST_F(AirMarshalTest, AStoppedMarshalLeavesTheUnitsNoPlanOfItsKing) {
  AirUnit* running = NewAir(1, {kInterceptor});
  AirUnit* waiting = NewAir(3, {kInterceptor});
  king->ReceiveAir(running);
  king->ReceiveAir(waiting);
  auto* plan = new FixedPlan(king, 71, 50.0f);
  running->SetPendingPlan(plan);
  Marshal()->NotifyTick(0);
  Marshal()->NotifyTick(0);
  ASSERT_EQ(running->GetCurrentPlan(), plan);
  waiting->SetPendingPlan(new FixedPlan(king, 68, 5.0f));
  const int32_t live = CAIAgent::GetLiveCount();
  computer->DestroyAI();
  EXPECT_EQ(running->GetCurrentPlan(), nullptr);
  EXPECT_EQ(waiting->GetPendingPlan(), nullptr);
  EXPECT_LT(CAIAgent::GetLiveCount(), live - 1) << "both plans went with the King";
  king = nullptr;
}

TEST_F(AirMarshalTest, UnderAPlayersMilitaryControlItGivesNoOrdersButKeepsItsHour) {
  AirMarshal* marshal = Marshal();
  ScopedValue<uint32_t> controller{CountryControllerTable[6], 1u};
  // The flags are written through their count: set here and put back as they were.
  struct Control {
    Country* country;
    uint8_t was;
    ~Control() { country->military_control[6] = was; }
  } control{computer, computer->military_control[6]};
  computer->military_control[6] = 1;
  AirUnit* air = NewAir(1, {kInterceptor});
  HeldByKing(air);
  auto* plan = new FixedPlan(king, 71, 50.0f);
  air->SetPendingPlan(plan);
  for (int hour = 0; hour < 3; ++hour) {
    const uint32_t before = scheduler.GetTotalCount();
    marshal->NotifyTick(0);
    EXPECT_EQ(scheduler.GetTotalCount(), before + 1);
  }
  EXPECT_TRUE(marshal->IsFirstTick());
  EXPECT_EQ(air->GetPendingPlan(), plan);
  EXPECT_EQ(air->GetAIAgent(), king);
}

TEST_F(AirMarshalTest, AUnitIsReplannedEvery8_24Or168HoursByItsPlan) {
  AirUnit* air = NewAir(1, {kInterceptor});
  EXPECT_EQ(AirMarshal::GetReplanInterval(*air), 168) << "no plan";
  struct Case {
    int type;
    float value;
    int32_t interval;
  };
  const Case cases[] = {
      {68, 12.0f, 8}, {68, 10.0f, 8}, {68, 9.9f, 24}, {71, 5.0f, 24}, {71, 10.0f, 168}, {70, 200.0f, 168},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " worth " << c.value);
    FixedPlan plan(king, c.type, c.value);
    air->SetCurrentPlan(&plan);
    EXPECT_EQ(AirMarshal::GetReplanInterval(*air), c.interval);
    air->SetCurrentPlan(nullptr);
  }
  struct Due {
    GameDate date;
    uint32_t id;
    int32_t interval;
    bool due;
  };
  const Due dues[] = {
      {GameDate(0, 0, 0, 0), 8, 8, true},        {GameDate(0, 0, 0, 0), 9, 8, false},
      {GameDate(7, 0, 0, 0), 1, 8, true},        {GameDate(23, 6, 0, 0), 1, 168, true},
      {GameDate(22, 6, 0, 0), 1, 168, false},    {GameDate(0, 0, 0, 1936), 0, 24, true},
      {GameDate(5, 0, 0, 1936), 19, 24, true},   {GameDate(5, 0, 0, 1936), 20, 24, false},
  };
  for (const Due& d : dues) {
    SCOPED_TRACE(testing::Message() << d.date.ToHours() << " + " << d.id << " mod " << d.interval);
    EXPECT_EQ(AirMarshal::IsReplanDue(d.date, d.id, d.interval), d.due);
  }
}

// The marshal values a unit's plan only on the hours its worth could change the unit's turn;
// on the others the plan is passed over. The turn must be the one the worth gives, and the
// game's generator must end where the valuation leaves it, for every kind of plan, with and
// without snapshots to sample at the target.
TEST_F(AirMarshalTest, AUnitsTurnAndTheGameGeneratorAreThoseOfValuingItsPlanEveryHour) {
  AirUnit* air = NewAir(1, {kInterceptor, kStrategicBomber});
  ProvinceCombatStats& stats = *globals.GetProvinceCombatStats();
  for (int i = 0; i < 13; ++i) {
    CombatValue seen;
    seen.province = 3;
    seen.country = 7;
    seen.airKillPower = static_cast<float>(i);
    seen.date = timer.date;
    stats.AddAirSnapshot(seen);
  }
  ASSERT_EQ(stats.GetSampleDraws(3), 13u);
  ASSERT_EQ(stats.GetSampleDraws(2), 0u);
  ASSERT_EQ(stats.GetSampleDraws(-1), 0u);
  auto* base = static_cast<AirBase*>(GetProvince(1)->GetAirBase());
  std::vector<std::unique_ptr<AirPlan>> plans;
  for (uint32_t target : {3u, 2u}) {
    std::vector<AirMissionPlan*> missions = {new AirSupremacyPlan(king),
                                             new AirInterdictionPlan(king),
                                             new AirGroundAttackPlan(king),
                                             new AirLogisticalStrikePlan(king),
                                             new AirRunwayCrateringPlan(king),
                                             new AirStrategicStrikePlan(king),
                                             new AirInstallationStrikePlan(king),
                                             new AirNavalStrikePlan(king),
                                             new AirPortStrikePlan(king),
                                             new AirBombConvoysPlan(king),
                                             new AirSupplyPlan(king),
                                             new AirNukeStrikePlan(king)};
    for (AirMissionPlan* mission : missions) {
      mission->SetTarget(AirTaskForce(air), base, GetProvince(target));
      plans.emplace_back(mission);
    }
  }
  auto* idle = new AirIdlePlan(king);
  idle->SetTaskForce(AirTaskForce(air), base);
  plans.emplace_back(idle);
  for (float value : {5.0f, 10.0f, 50.0f}) {
    plans.emplace_back(new FixedPlan(king, 68, value));
    plans.emplace_back(new FixedPlan(king, 71, value));
  }
  plans.emplace_back(nullptr);  // no plan
  const uint32_t id = air->GetTypedId()->id;
  for (const auto& plan : plans) {
    SCOPED_TRACE(testing::Message() << (plan ? plan->GetPlanType() : 0) << " at "
                                    << (plan && dynamic_cast<AirMissionPlan*>(plan.get())
                                            ? static_cast<AirMissionPlan*>(plan.get())->GetTarget()->GetId()
                                            : 0));
    air->SetCurrentPlan(plan.get());
    GameDate date = timer.date;
    int due = 0;
    for (int hour = 0; hour < 2 * AirMarshal::kDefaultInterval; ++hour, date.AddHours(1)) {
      platform::AuthorityRandom().Seed(1936u + static_cast<uint32_t>(hour));
      const bool valued = AirMarshal::IsReplanDue(date, id, AirMarshal::GetReplanInterval(*air));
      const uint32_t afterValuing = platform::AuthorityRandom().State();
      platform::AuthorityRandom().Seed(1936u + static_cast<uint32_t>(hour));
      const bool passed = AirMarshal::IsReplanDue(date, *air);
      ASSERT_EQ(passed, valued) << "hour " << hour;
      ASSERT_EQ(platform::AuthorityRandom().State(), afterValuing) << "hour " << hour;
      due += valued ? 1 : 0;
    }
    EXPECT_GE(due, 2) << "every interval comes round within two of the longest";
    air->SetCurrentPlan(nullptr);
  }
}

// Province 9 is the computer's, a few map units from its base at 1, and linked to the map only
// through country 7's province 7, which the computer's air units may not cross and which lies
// as near; the test links it further where it asks.
class AirMarshalReachTest : public AirMarshalTest {
 protected:
  static constexpr uint32_t kExclave = 9;
  void AddToMap() override {
    AirMarshalTest::AddToMap();
    Land(kExclave, computer);
    GetProvince(kExclave)->army_point = GetProvince(kExclave)->city_point = {110, 100};
    GetProvince(7)->army_point = GetProvince(7)->city_point = {120, 100};
    Connect(7, kExclave);
  }
};

TEST_F(AirMarshalReachTest, AMissionIsNeverPlannedAgainstATargetItsUnitCannotFlyTo) {
  AirUnit* air = NewAir(1, {kInterceptor});
  // In range of the base at 1: itself, the exclave and 7; the rest of the line lies beyond.
  static_cast<AirWing*>(air->divisions.GetHead()->value)->range = 20.0f;
  int32_t inRange = 0;
  const uint16_t* ids = static_cast<AirBase*>(GetProvince(1)->GetAirBase())->GetProvincesInRange(20.0f, inRange);
  ASSERT_EQ(inRange, 3);
  ASSERT_EQ(ids[1], kExclave);
  // The fight for the exclave's sky is worth far more than anything else.
  Marshal()->AddAirSupremacyBonus(kExclave, timer.date, timer.date, 1.0f, 1000.0f);
  Marshal()->UpdateProvinceTables();
  struct Case {
    const char* route;
    uint32_t linkedTo;  // a further link of the exclave's, 0 for none
    bool chosen;
  };
  // With the same draws each time: chosen only where the unit can fly to it within its range.
  const Case cases[] = {
      {"only across country 7", 0, false},
      {"round by 4, beyond the range", 4, false},
      {"straight from the base", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    if (c.linkedTo) {
      Connect(c.linkedTo, kExclave);
      ApplyGraph();
    }
    platform::AuthorityRandom().Seed(1936);
    int overExclave = 0;
    for (int i = 0; i < 30; ++i) {
      AirTaskForce taskForce(air);
      std::unique_ptr<AirPlan> plan(Marshal()->FindBestPlan(taskForce));
      const auto* mission = dynamic_cast<const AirMissionPlan*>(plan.get());
      if (mission && mission->GetTarget() == GetProvince(kExclave)) ++overExclave;
    }
    EXPECT_EQ(overExclave > 0, c.chosen) << overExclave << " of 30 plans over the exclave";
  }
}

// Whether the unit can fly to a target is asked only of the best valued ones: the worth of a
// target it cannot reach must never change which plan is chosen, nor the game's generator.
TEST_F(AirMarshalReachTest, AnUnreachableTargetsWorthChangesNeitherTheChoiceNorTheDraws) {
  AirUnit* air = NewAir(1, {kInterceptor});
  static_cast<AirWing*>(air->divisions.GetHead()->value)->range = 20.0f;
  air->GetCombatStats();  // the hour's values, made before either choice
  GameDate later = timer.date;
  later.AddDays(5);
  // A record that changes nothing, so both choices read the tables the same way.
  Marshal()->AddAirSupremacyBonus(kExclave, timer.date, later, 1.0f, 0.0f);
  struct Choice {
    int type = 0;
    uint32_t target = 0;
    uint32_t base = 0;
    uint32_t generator = 0;
  };
  auto choose = [&](uint32_t seed) {
    Marshal()->UpdateProvinceTables();
    platform::AuthorityRandom().Seed(seed);
    AirTaskForce taskForce(air);
    std::unique_ptr<AirPlan> plan(Marshal()->FindBestPlan(taskForce));
    Choice c;
    if (plan) {
      c.type = plan->GetPlanType();
      c.base = plan->GetAirBase() ? plan->GetAirBase()->province : 0;
      if (const auto* mission = dynamic_cast<const AirMissionPlan*>(plan.get()))
        c.target = mission->GetTarget() ? mission->GetTarget()->GetId() : 0;
    }
    c.generator = platform::AuthorityRandom().State();
    return c;
  };
  std::vector<Choice> plain;
  for (uint32_t seed = 1; seed <= 12; ++seed) plain.push_back(choose(seed));
  Marshal()->AddAirSupremacyBonus(kExclave, timer.date, later, 1.0f, 1000000.0f);
  int missions = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Choice c = choose(seed);
    EXPECT_NE(c.target, kExclave);
    EXPECT_EQ(c.type, plain[seed - 1].type);
    EXPECT_EQ(c.target, plain[seed - 1].target);
    EXPECT_EQ(c.base, plain[seed - 1].base);
    EXPECT_EQ(c.generator, plain[seed - 1].generator);
    missions += c.target != 0 ? 1 : 0;
  }
  EXPECT_GT(missions, 0) << "some choice is a mission over a reachable target";
}

// The mission chosen is the one a walk through the valuations in their order keeps: the first
// of the highest values above 0 whose target the unit can fly to within its reach, found by a
// route search of its own. The valuations are made as the walk makes them, so the generator
// ends where the walk leaves it.
TEST_F(AirMarshalReachTest, TheMissionChosenIsTheOneAWalkInTheOrderOfValuationKeeps) {
  // The route of an air unit's missions, kept within its reach of the base.
  class RouteInReach : public AirPathStrategy {
   public:
    RouteInReach(uint32_t baseProvince, float reach) : base(baseProvince), limit(reach) {}
    bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to,
                  const NeighbourEntry& entry) override {
      return GetProvinceDistance(base, to->GetId()) <= limit &&
             AirPathStrategy::CanEnter(unit, goal, from, to, entry);
    }

   private:
    uint32_t base;
    float limit;
  };
  AirUnit* air = NewAir(1, {kInterceptor});
  static_cast<AirWing*>(air->divisions.GetHead()->value)->range = 30.0f;
  air->GetCombatStats();
  GameDate later = timer.date;
  later.AddDays(5);
  // Worth most where the unit cannot fly, then at 2 and 3: the walk must pass the exclave over.
  Marshal()->AddAirSupremacyBonus(kExclave, timer.date, later, 1.0f, 1000000.0f);
  Marshal()->AddAirSupremacyBonus(2, timer.date, later, 1.0f, 500000.0f);
  Marshal()->AddAirSupremacyBonus(3, timer.date, later, 1.0f, 500000.0f);
  Marshal()->UpdateProvinceTables();
  struct Choice {
    int type = 0;
    uint32_t base = 0;
    uint32_t target = 0;
  };
  auto walk = [&](AirTaskForce& taskForce) {
    const int kinds[] = {71, 73, 72, 74, 75, 76, 78, 79, 80, 81, 83};
    const AirTaskForceType* type = taskForce.GetType();
    std::vector<std::unique_ptr<AirMissionPlan>> plans;
    for (int kind : kinds)
      if (!type || type->Allows(kind)) {
        if (kind == 71) plans.emplace_back(new AirSupremacyPlan(king));
        if (kind == 73) plans.emplace_back(new AirGroundAttackPlan(king));
        if (kind == 72) plans.emplace_back(new AirInterdictionPlan(king));
        if (kind == 74) plans.emplace_back(new AirLogisticalStrikePlan(king));
      }
    EXPECT_FALSE(plans.empty());
    Choice best;
    float bestValue = 0.0f;
    const float range = taskForce.GetRange();
    for (const ListNode<uint32_t>* n = computer->GetAirBaseProvinces().GetHead(); n; n = n->next) {
      auto* base = static_cast<AirBase*>(GetProvince(n->value)->GetAirBase());
      if (base->threatened) continue;
      int32_t count = 0;
      const uint16_t* inRange = base->GetProvincesInRange(range, count);
      for (int32_t i = 0; i < count; i += platform::AuthorityRand() % 10 + 1) {
        Province* target = GetProvince(inRange[i]);
        for (auto& plan : plans) {
          plan->SetTarget(taskForce, base, target);
          const float value = plan->Evaluate();
          if (!(value > bestValue)) continue;
          RouteInReach route(base->province, range * 0.01f);
          const bool reached =
              target->GetId() == base->province ||
              (PathFinder::FindPath(route, air, GetProvince(base->province), target) && !route.IsEmpty());
          if (!reached) continue;
          best = Choice{plan->GetPlanType(), base->province, target->GetId()};
          bestValue = value;
        }
      }
    }
    return best;
  };
  int overTwoOrThree = 0;
  for (bool linked : {false, true}) {
    if (linked) {
      Connect(1, kExclave);
      ApplyGraph();
    }
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (linked ? ", the exclave linked" : ""));
      AirTaskForce taskForce(air);
      platform::AuthorityRandom().Seed(seed);
      const Choice walked = walk(taskForce);
      const uint32_t afterWalk = platform::AuthorityRandom().State();
      platform::AuthorityRandom().Seed(seed);
      std::unique_ptr<AirPlan> plan(Marshal()->CreateMissionPlan(taskForce));
      EXPECT_EQ(platform::AuthorityRandom().State(), afterWalk);
      ASSERT_EQ(plan != nullptr, walked.type != 0);
      if (!plan) continue;
      const auto* mission = dynamic_cast<const AirMissionPlan*>(plan.get());
      ASSERT_NE(mission, nullptr);
      EXPECT_EQ(mission->GetPlanType(), walked.type);
      EXPECT_EQ(mission->GetAirBase()->province, walked.base);
      EXPECT_EQ(mission->GetTarget()->GetId(), walked.target);
      if (!linked) {
        EXPECT_NE(walked.target, kExclave);
      }
      if (walked.target == 2 || walked.target == 3) ++overTwoOrThree;
    }
  }
  EXPECT_GT(overTwoOrThree, 0) << "the walk passed the exclave over for the next best";
}

TEST_F(AirMarshalTest, BonusesKeepTheNewestTwentyAndActiveOnesMultiplyAndAdd) {
  AirMarshal* marshal = Marshal();
  const GameDate today = timer.date;
  GameDate yesterday = today, soon = today, later = today;
  yesterday.AddDays(-1);
  soon.AddDays(2);
  later.AddDays(5);
  for (uint32_t i = 0; i < 21; ++i) marshal->AddNavalStrikeBonus(100 + i, yesterday, later, 2.0f, 0.0f);
  ASSERT_EQ(marshal->GetNavalStrikeBonuses().GetCount(), 20u);
  EXPECT_EQ(marshal->GetNavalStrikeBonuses().GetHead()->value->province, 101u) << "the oldest went";

  marshal->AddAirSupremacyBonus(2, yesterday, later, 2.0f, 1.0f);
  marshal->AddAirSupremacyBonus(2, today, today, 3.0f, 4.0f);
  marshal->AddAirSupremacyBonus(2, soon, later, 10.0f, 100.0f);  // not yet
  marshal->AddAirSupremacyBonus(3, yesterday, yesterday, 5.0f, 5.0f);  // over
  marshal->UpdateProvinceTables();
  const AirMarshal::Bonus two = marshal->GetAirSupremacyBonus(2);
  EXPECT_FLOAT_EQ(two.factor, 6.0f);
  EXPECT_FLOAT_EQ(two.addend, 5.0f);
  const AirMarshal::Bonus three = marshal->GetAirSupremacyBonus(3);
  EXPECT_FLOAT_EQ(three.factor, 1.0f);
  EXPECT_FLOAT_EQ(three.addend, 0.0f);
  EXPECT_EQ(marshal->GetAirSupremacyBonuses().GetCount(), 3u) << "the expired record is gone";
  EXPECT_FLOAT_EQ(marshal->GetNavalStrikeBonus(101).factor, 2.0f);
  EXPECT_FLOAT_EQ(marshal->GetNavalStrikeBonus(100).factor, 1.0f);
  EXPECT_FLOAT_EQ(marshal->GetAirSupremacyBonus(5000).factor, 1.0f) << "off the map";
}

// The tables are rebuilt every hour from the fronts' enemy provinces and the bonus records,
// keeping only what changed since the last build. Through fronts gaining and losing targets
// and records arriving, starting and running out (down to none, and new ones after that),
// every entry must read as a plain rebuild from the records would give it.
TEST_F(AirMarshalTest, TheTablesReadAsAPlainRebuildWhateverChangesBetweenHours) {
  AirMarshal* marshal = Marshal();
  Front* front = Front::Open(king, {1, 2});
  ASSERT_NE(front, nullptr);
  auto target = [&](uint32_t id) { front->GetEnemyProvinces().AddTail(new FrontProvince(id)); };
  auto drop = [&](uint32_t id) {
    for (ListNode<FrontProvince*>* n = front->GetEnemyProvinces().GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->GetProvinceId() == id) {
        delete n->value;
        front->GetEnemyProvinces().RemoveNode(n);
        return;
      }
  };
  auto day = [](const GameDate& d) { return d.day + 30 * (d.month + 12 * d.year); };
  auto expectPlainTables = [&](const char* step) {
    SCOPED_TRACE(step);
    std::set<uint32_t> priority;
    for (ListNode<FrontProvince*>* n = front->GetEnemyProvinces().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) priority.insert(n->value->GetProvinceId());
    const int today = day(timer.date);
    for (uint32_t id = 0; id < AirMarshal::kProvinces + 3; ++id) {
      ASSERT_EQ(marshal->IsPriorityProvince(id), priority.count(id) && id < AirMarshal::kProvinces ? 1u : 0u)
          << id;
      for (bool naval : {false, true}) {
        AirMarshal::Bonus plain;
        const List<ProvinceBonus*>& records =
            naval ? marshal->GetNavalStrikeBonuses() : marshal->GetAirSupremacyBonuses();
        for (const ListNode<ProvinceBonus*>* n = records.GetHead(); n; n = n->next) {
          const ProvinceBonus* r = n->deleted ? nullptr : n->value;
          if (!r || r->province != id || id >= AirMarshal::kProvinces) continue;
          EXPECT_GE(day(r->until), today) << "an expired record is kept";
          if (today < day(r->from)) continue;
          plain.factor *= r->factor;
          plain.addend += r->addend;
        }
        const AirMarshal::Bonus read =
            naval ? marshal->GetNavalStrikeBonus(id) : marshal->GetAirSupremacyBonus(id);
        ASSERT_EQ(std::memcmp(&read.factor, &plain.factor, sizeof plain.factor), 0)
            << id << (naval ? " naval" : "");
        ASSERT_EQ(std::memcmp(&read.addend, &plain.addend, sizeof plain.addend), 0)
            << id << (naval ? " naval" : "");
      }
    }
  };
  auto hour = [&](const char* step) {
    marshal->UpdateProvinceTables();
    expectPlainTables(step);
  };
  auto inDays = [&](int days) {
    GameDate d = timer.date;
    d.AddDays(days);
    return d;
  };

  hour("nothing");
  target(5);
  target(2600);
  target(63);
  target(64);
  hour("three targets, one beyond the bits of the first word");
  drop(63);
  hour("one target gone");
  marshal->AddAirSupremacyBonus(5, timer.date, inDays(2), 1.5f, 3.0f);
  marshal->AddAirSupremacyBonus(5, inDays(1), inDays(3), 0.5f, 7.0f);
  marshal->AddNavalStrikeBonus(4, timer.date, timer.date, 2.0f, 1.0f);
  marshal->AddNavalStrikeBonus(5000, timer.date, inDays(9), 2.0f, 1.0f);
  hour("records on a target, at sea and off the map");
  hour("the same again");
  for (int d = 1; d <= 4; ++d) {
    timer.date = inDays(1);
    if (d == 2) drop(5);
    hour("a day on");
  }
  marshal->AddNavalStrikeBonus(6, timer.date, inDays(1), 4.0f, 0.5f);
  hour("a new record after the others ran out");
  timer.date = inDays(2);
  hour("all run out again");
  for (uint32_t i = 0; i < 25; ++i)
    marshal->AddAirSupremacyBonus(i % 7, timer.date, inDays(i % 3), 1.1f, 0.25f);
  hour("more records than are kept");
  timer.date = inDays(1);
  hour("some of them over");
}

// An hour may leave the tables as they are only while nothing can value a mission of the
// country before the next: every hour after which something can, they read as this hour's
// fronts and records give them, whatever hours were left out before.
TEST_F(AirMarshalTest, TheTablesAreThisHoursWheneverAMissionMayBeValued) {
  AirMarshal* marshal = Marshal();
  Front* front = Front::Open(king, {1, 2});
  ASSERT_NE(front, nullptr);
  marshal->NotifyTick(0);  // the first tick builds nothing
  auto retarget = [&](uint32_t id) {
    while (ListNode<FrontProvince*>* n = front->GetEnemyProvinces().GetHead()) {
      delete n->value;
      front->GetEnemyProvinces().RemoveNode(n);
    }
    front->GetEnemyProvinces().AddTail(new FrontProvince(id));
  };
  std::unique_ptr<AirMissionPlan> waiting;  // a mission plan of the country, not a candidate
  AirUnit* air = nullptr;
  struct Case {
    const char* what;
    bool plan, stray, unit, record;  // stray: a mission plan of no country
    bool valued;                     // something may value a mission of the country
  };
  const Case cases[] = {
      {"nothing", false, false, false, false, false},
      {"a mission plan of the country", true, false, false, false, true},
      {"nothing again", false, false, false, false, false},
      {"a mission plan of no country", false, true, false, false, false},
      {"a bonus record for the day", false, false, false, true, true},
      {"the record ran out", false, false, false, false, true},
      {"nothing left", false, false, false, false, false},
      {"an air unit", false, false, true, false, true},
      {"a plan and a unit", true, false, true, false, true},
  };
  uint32_t target = 10, built = 0, recorded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    waiting.reset(c.plan ? new AirInterdictionPlan(king) : nullptr);
    const std::unique_ptr<AirMissionPlan> stray(c.stray ? new AirInterdictionPlan(nullptr) : nullptr);
    if (c.unit && !air) {
      air = NewAir(1, {kInterceptor});
      king->ReceiveAir(air);
    }
    if (c.record) marshal->AddAirSupremacyBonus(recorded = 100, timer.date, timer.date, 2.0f, 1.0f);
    retarget(++target);
    marshal->NotifyTick(0);
    if (c.valued) {
      EXPECT_EQ(marshal->IsPriorityProvince(target), 1u);
      EXPECT_EQ(marshal->IsPriorityProvince(built), 0u) << "the last built hour's target is left";
      EXPECT_FLOAT_EQ(marshal->GetAirSupremacyBonus(recorded).factor, c.record ? 2.0f : 1.0f);
      built = target;
    }
    if (c.record) timer.date.AddDays(1);
  }
}

// Air supremacy samples its target ten times; a target with no snapshot takes no draw and is
// sampled once for all ten. The value and the generator must be those of sampling the target
// each time, with snapshots or without, friends and enemies standing there or nobody.
TEST_F(AirMarshalTest, TheSupremacyValueIsThatOfSamplingTheTargetEveryTime) {
  computer->relations.Get(6).war = player->relations.Get(4).war = 1;
  computer->relations.UpdateAtWarFlag();
  player->relations.UpdateAtWarFlag();
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor});
  ProvinceCombatStats& stats = *globals.GetProvinceCombatStats();
  const auto seen = [&](uint32_t province, uint32_t country, float power) {
    CombatValue value;
    value.province = province;
    value.country = country;
    value.airKillPower = power;
    value.airVulnerability = 0.5f;
    value.landDivisionCount = 1;
    value.date = timer.date;
    return value;
  };
  for (int i = 0; i < 300; ++i) stats.AddAirSnapshot(seen(3, i % 2 ? 6u : 4u, static_cast<float>(i)));
  stats.AddLandValue(seen(2, 6, 7.0f));
  stats.AddLandValue(seen(4, 4, 3.0f));
  auto* base = static_cast<AirBase*>(GetProvince(1)->GetAirBase());
  // The marshal's factor and addend bend every sample, the repeated ones too.
  Marshal()->AddAirSupremacyBonus(2, timer.date, timer.date, 1.7f, 3.3f);
  Marshal()->UpdateProvinceTables();
  ASSERT_EQ(Marshal()->GetAirSupremacyBonus(2).factor, 1.7f);
  AirSupremacyPlan plan(king);
  struct Case {
    uint32_t target;
    uint32_t draws;
  };
  for (const Case& c : {Case{3, 300}, Case{2, 0}, Case{4, 0}, Case{5, 0}}) {
    SCOPED_TRACE(c.target);
    Province* target = GetProvince(c.target);
    plan.SetTarget(AirTaskForce(air), base, target);
    ASSERT_EQ(stats.GetSampleDraws(static_cast<int>(c.target)), c.draws);
    const AirMissionPlan::BaseTerms terms = plan.GetBaseTerms();
    platform::AuthorityRandom().Seed(1936 + c.target);
    float sum = 0.0f;
    for (int i = 0; i < 10; ++i) {
      CombatValuePair pair = stats.Sample(static_cast<int>(c.target), computer);
      pair.AddByRelation(air->GetCombatStats());
      sum += plan.ValueTarget(pair.friendly, pair.enemy, target);
    }
    const float each = AirPlanRules::GetMissionValue(sum, 10, terms.planLoad, terms.proximity);
    const uint32_t afterEach = platform::AuthorityRandom().State();
    platform::AuthorityRandom().Seed(1936 + c.target);
    const float value = plan.EvaluateWith(terms);
    EXPECT_EQ(std::memcmp(&each, &value, sizeof value), 0) << each << " " << value;
    EXPECT_EQ(platform::AuthorityRandom().State(), afterEach);
  }
}

// The unit a caller holds is the task force's only when the id still finds that very unit.
TEST_F(AirMarshalTest, ATaskForceGivesTheHeldUnitOnlyWhenItsIdFindsIt) {
  AirUnit* air = NewAir(1, {kInterceptor});
  AirUnit* other = NewAir(3, {kInterceptor});
  auto* gone = new AirUnit(NewTypedId(), computer);
  const AirTaskForce ofGone(gone);
  delete gone;
  struct Case {
    AirTaskForce taskForce;
    AirUnit* held;
    AirUnit* unit;
  };
  const Case cases[] = {{AirTaskForce(air), air, air},
                        {AirTaskForce(air), other, air},
                        {AirTaskForce(other), air, other},
                        {AirTaskForce(nullptr), air, nullptr},
                        {ofGone, air, nullptr}};
  for (const Case& c : cases) {
    const uint32_t of = c.taskForce.GetUnitId().id, held = c.held->GetTypedId()->id;
    SCOPED_TRACE(testing::Message() << of << " held " << held);
    EXPECT_EQ(c.taskForce.GetUnit(), c.unit);
    EXPECT_EQ(c.taskForce.GetUnit(*c.held), c.unit);
  }
}

// Targets valued from one base take the unit, the base's load and the flight there once; the
// value and the generator must end as valuing each target on its own leaves them.
TEST_F(AirMarshalTest, ValuingTargetsWithTheBasesTermsTakenOnceChangesNoValueNorDraw) {
  AirUnit* air = NewAir(3, {kInterceptor, kInterceptor});
  AirUnit* other = NewAir(1, {kInterceptor});
  FixedPlan sharing(king, 68, 1.0f);
  sharing.ReceiveAir(other);
  auto* base = static_cast<AirBase*>(GetProvince(1)->GetAirBase());
  base->AddPlan(&sharing);
  ASSERT_GT(base->GetPlanLoad(), 0.0);
  AirTaskForce taskForce(air);
  std::vector<std::unique_ptr<AirMissionPlan>> plans;
  plans.emplace_back(new AirSupremacyPlan(king));
  plans.emplace_back(new AirInterdictionPlan(king));
  plans.emplace_back(new AirLogisticalStrikePlan(king));
  for (auto& plan : plans) {
    AirMissionPlan::BaseTerms terms;
    bool taken = false;
    for (uint32_t id = 1; id <= 7; ++id) {
      SCOPED_TRACE(testing::Message() << plan->GetPlanType() << " at " << id);
      plan->SetTarget(taskForce, base, GetProvince(id));
      platform::AuthorityRandom().Seed(1936 + id);
      const float alone = plan->Evaluate();
      const int nextAlone = platform::AuthorityRand();
      if (!taken) terms = plan->GetBaseTerms();
      taken = true;
      EXPECT_LT(terms.proximity, 1.0f) << "the unit stands away from the base";
      platform::AuthorityRandom().Seed(1936 + id);
      const float once = plan->EvaluateWith(terms);
      EXPECT_EQ(std::memcmp(&alone, &once, sizeof once), 0) << alone << " " << once;
      EXPECT_EQ(platform::AuthorityRand(), nextAlone);
    }
  }
  base->RemovePlan(&sharing);
}

TEST_F(AirMarshalTest, AnAirborneRequestForAProvinceReplacesTheOldOne) {
  AirMarshal* marshal = Marshal();
  marshal->AddAirborneRequest(5, GameDate(0, 1, 1, 1936));
  marshal->AddAirborneRequest(6, GameDate(0, 1, 1, 1936));
  marshal->AddAirborneRequest(5, GameDate(0, 9, 1, 1936));
  ASSERT_EQ(marshal->GetAirborneRequests().GetCount(), 2u);
  EXPECT_EQ(marshal->GetAirborneRequests().GetHead()->value->province, 6u);
  EXPECT_EQ(marshal->FindRequest(5)->wishedDate.day, 9);
  EXPECT_EQ(marshal->FindUnservedRequest()->province, 6u);
  marshal->CancelAirborneRequest(7);
  marshal->CancelAirborneRequest(6);
  EXPECT_EQ(marshal->GetAirborneRequests().GetCount(), 1u);
}

TEST_F(AirMarshalTest, TheOptimiserNeverExceedsTheLimitAndPrefersTheEarlierTypeOnTies) {
  UseTypes({"First", "Second"});
  NewAir(1, std::vector<int32_t>(4, kInterceptor));
  NewAir(3, std::vector<int32_t>(3, kInterceptor));
  struct Case {
    float limit;
    int forces;
  };
  for (const Case& c : {Case{1.0f, 7}, Case{2.0f, 4}, Case{3.0f, 3}, Case{7.0f, 1}, Case{10.0f, 1}}) {
    SCOPED_TRACE(c.limit);
    globals.combatValues[41] = c.limit;
    AirOobOptimiser optimiser(computer);
    optimiser.Compute(computer);
    EXPECT_EQ(optimiser.GetAllWingCount(), 7);
    EXPECT_EQ(optimiser.GetFreeWingCount(), 0);
    ASSERT_EQ(static_cast<int>(optimiser.GetTaskForces().GetCount()), c.forces);
    int wings = 0;
    for (const ListNode<PlannedTaskForce*>* n = optimiser.GetTaskForces().GetHead(); n; n = n->next) {
      EXPECT_LE(n->value->GetWingCount(), static_cast<int>(c.limit));
      EXPECT_EQ(n->value->GetType(), optimiser.GetType(0)) << "the earlier of two equal types";
      wings += n->value->GetWingCount();
    }
    EXPECT_EQ(wings, 7);
    EXPECT_FLOAT_EQ(optimiser.GetShareOf(optimiser.GetType(0)), 1.0f);
    EXPECT_FLOAT_EQ(optimiser.GetShareOf(optimiser.GetType(1)), 0.0f);
  }
}

TEST_F(AirMarshalTest, TheOptimiserEndsWhenNoTypeCanClaimAWing) {
  NewAir(1, {kInterceptor, kStrategicBomber});
  struct Case {
    const char* what;
    bool types;
    float limit;
  };
  for (const Case& c : {Case{"no types", false, 3.0f}, Case{"limit 0", true, 0.0f}, Case{"limit -1", true, -1.0f}}) {
    SCOPED_TRACE(c.what);
    if (c.types)
      UseTypes({"Only"});
    else
      computer->ai_preferences->air_marshal.ClearTaskForceTypes();
    globals.combatValues[41] = c.limit;
    AirOobOptimiser optimiser(computer);
    optimiser.Compute(computer);
    EXPECT_TRUE(optimiser.GetTaskForces().IsEmpty());
    EXPECT_EQ(optimiser.GetFreeWingCount(), 2) << "the wings stay unplanned";
  }
}

TEST_F(AirMarshalTest, AWingThatWouldLowerTheValueGoesToAnotherType) {
  // The fighters' type loses a million for every bit of transport; the airlift type wants it.
  UseTypes({"Fighters", "Airlift"});
  auto& types = computer->ai_preferences->air_marshal.taskForceTypes;
  types[0]->transportcapacityweight = -1000000.0f;
  types[1]->airkillpowerweight = 0.0f;
  types[1]->transportcapacityweight = 1.0f;
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor, kNavalBomber});
  static_cast<AirWing*>(air->divisions.GetTail()->value)->transportcapability = 2.0f;
  AirOobOptimiser optimiser(computer);
  optimiser.Compute(computer);
  ASSERT_EQ(optimiser.GetTaskForces().GetCount(), 2u);
  const PlannedTaskForce* first = optimiser.GetTaskForces().GetHead()->value;
  const PlannedTaskForce* second = optimiser.GetTaskForces().GetTail()->value;
  EXPECT_EQ(first->GetWingCount(), 2);
  EXPECT_STREQ(const_cast<PlannedTaskForce*>(first)->GetType()->GetName(), "Fighters");
  EXPECT_EQ(second->GetWingCount(), 1);
  EXPECT_STREQ(const_cast<PlannedTaskForce*>(second)->GetType()->GetName(), "Airlift");
  EXPECT_EQ(static_cast<AirWing*>(air->divisions.GetTail()->value)->GetPlannedTaskForce(), second);
  // The unit holds one whole task force and part of another: neither homogeneous nor whole.
  AirTaskForce record(air);
  EXPECT_FALSE(record.IsHomogeneous());
  EXPECT_FALSE(record.IsWholePlannedTaskForce());
}

TEST_F(AirMarshalTest, ARefreshRecomputesOnNewTypesOrAChangedWingCountOnly) {
  UseTypes({"Only"});
  NewAir(1, {kInterceptor, kInterceptor});
  AirOobOptimiser optimiser(computer);
  optimiser.Compute(computer);
  ASSERT_EQ(optimiser.GetTaskForces().GetCount(), 1u);
  const PlannedTaskForce* before = optimiser.GetTaskForces().GetHead()->value;
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetTaskForces().GetHead()->value, before) << "nothing changed";
  NewAir(3, {kInterceptor});
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetAllWingCount(), 3) << "a new wing recomputes";
  UseTypes({"A", "B"});
  GameDate later = computer->ai_preferences->air_marshal.GetTaskForceTypesDate();
  later.hour = 9;
  computer->ai_preferences->air_marshal.SetTaskForceTypesDate(later);
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetTypeCount(), 2) << "new types are copied";
  EXPECT_STREQ(optimiser.GetType(1)->GetName(), "B");
  EXPECT_FLOAT_EQ(AirOobOptimiser(computer).GetType(0)->GetDesiredRatio(), 0.5f) << "ratios normalised";
}

// A wing that joins or leaves a unit the country already had changes no list of the country's:
// the hourly refresh still counts it, as a fresh count does.
TEST_F(AirMarshalTest, ARefreshCountsWingsThatJoinOrLeaveAUnitItKnows) {
  UseTypes({"Only"});
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor});
  NewAir(3, {kInterceptor});
  AirOobOptimiser optimiser(computer);
  optimiser.Compute(computer);
  ASSERT_EQ(optimiser.GetAllWingCount(), 3);
  const auto freshCount = [this] {
    AirOobOptimiser fresh(computer);
    fresh.Compute(computer);
    return fresh.GetAllWingCount();
  };
  optimiser.Refresh(computer);
  const PlannedTaskForce* kept = optimiser.GetTaskForces().GetHead()->value;
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetTaskForces().GetHead()->value, kept) << "nothing changed";
  auto* joined = new AirWing(kNullId, computer);
  joined->type = kInterceptor;
  joined->airattack = 10.0f;
  joined->range = 1000.0f;
  joined->maxspeed = 400.0f;
  joined->unit = air;
  air->divisions.AddTail(joined);
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetAllWingCount(), 4);
  EXPECT_EQ(optimiser.GetAllWingCount(), freshCount());
  air->divisions.Remove(joined);
  delete joined;
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetAllWingCount(), 3);
  EXPECT_EQ(optimiser.GetAllWingCount(), freshCount());
  Division* last = air->divisions.GetTail()->value;
  air->divisions.Remove(last);
  delete last;
  optimiser.Refresh(computer);
  EXPECT_EQ(optimiser.GetAllWingCount(), 2);
  EXPECT_EQ(optimiser.GetAllWingCount(), freshCount());
}

// A marshal whose country has no wing passes over its optimiser between hours; whatever
// changes before the next hour, the optimiser reads afterwards as one made afresh.
struct QuietChange {
  const char* name;
  bool newTypes;
  bool newUnit;
  bool restart;
};

class AirMarshalQuietTest : public AirMarshalTest, public ::testing::WithParamInterface<QuietChange> {};

TEST_P(AirMarshalQuietTest, AQuietOptimiserReadsAsAFreshOneAfterTheNextHour) {
  const QuietChange& c = GetParam();
  UseTypes({"Only"});
  AirMarshal* marshal = Marshal();
  for (int hour = 0; hour < 3; ++hour) marshal->NotifyTick(0);
  ASSERT_EQ(marshal->GetOptimiser()->GetAllWingCount(), 0);
  if (c.restart) {
    marshal->Deactivate();
    marshal->Activate();
    marshal->NotifyTick(0);
  }
  if (c.newTypes) {
    UseTypes({"A", "B"});
    GameDate later = computer->ai_preferences->air_marshal.GetTaskForceTypesDate();
    later.hour = 9;
    computer->ai_preferences->air_marshal.SetTaskForceTypesDate(later);
  }
  if (c.newUnit) NewAir(1, {kInterceptor, kInterceptor});
  marshal->NotifyTick(0);
  AirOobOptimiser fresh(computer);
  fresh.Compute(computer);
  const AirOobOptimiser* kept = marshal->GetOptimiser();
  EXPECT_EQ(kept->GetAllWingCount(), fresh.GetAllWingCount());
  ASSERT_EQ(kept->GetTypeCount(), fresh.GetTypeCount());
  for (int32_t i = 0; i < fresh.GetTypeCount(); ++i)
    EXPECT_STREQ(kept->GetType(i)->GetName(), fresh.GetType(i)->GetName());
  EXPECT_EQ(kept->GetTaskForces().GetCount(), fresh.GetTaskForces().GetCount());
}

INSTANTIATE_TEST_SUITE_P(Changes, AirMarshalQuietTest,
                         ::testing::Values(QuietChange{"nothing", false, false, false},
                                           QuietChange{"newTypes", true, false, false},
                                           QuietChange{"airUnitJoins", false, true, false},
                                           QuietChange{"both", true, true, false},
                                           QuietChange{"restartThenNewTypes", true, false, true},
                                           QuietChange{"restartThenAirUnit", false, true, true}),
                         [](const ::testing::TestParamInfo<QuietChange>& info) { return info.param.name; });

// A marshal whose country has no air unit does not read its roster while the country's unit
// list stays as it was; whatever changes the list, an air unit the King holds afterwards is
// taken over and counted by the optimiser in the next hour.
struct RosterChange {
  const char* name;
  int quietHours;  // hours without an air unit, the first tick among them
  bool landJoins;  // a land unit joins, and an hour passes, before the air unit
  bool airGoes;    // an air unit joins and goes again, and an hour passes, before it
};

class AirMarshalRosterTest : public AirMarshalTest, public ::testing::WithParamInterface<RosterChange> {};

TEST_P(AirMarshalRosterTest, AnAirUnitJoiningAfterHoursWithoutOneIsTakenOverInTheNext) {
  const RosterChange& c = GetParam();
  UseTypes({"Only"});
  AirMarshal* marshal = Marshal();
  for (int hour = 0; hour < c.quietHours; ++hour) marshal->NotifyTick(0);
  if (c.landJoins) {
    auto* army = new LandUnit(NewTypedId(), computer);
    army->PlaceIn(2);
    computer->units.AddTail(army);
    marshal->NotifyTick(0);
  }
  if (c.airGoes) {
    AirUnit* gone = NewAir(3, {kInterceptor});
    computer->units.Remove(gone);
    delete gone;
    marshal->NotifyTick(0);
  }
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor});
  HeldByKing(air);
  marshal->NotifyTick(0);
  EXPECT_NE(air->GetAIAgent(), king);
  EXPECT_EQ(marshal->GetOptimiser()->GetAllWingCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Changes, AirMarshalRosterTest,
                         ::testing::Values(RosterChange{"afterOneQuietHour", 2, false, false},
                                           RosterChange{"afterManyQuietHours", 5, false, false},
                                           RosterChange{"afterALandUnit", 3, true, false},
                                           RosterChange{"afterAnAirUnitCameAndWent", 3, false, true},
                                           RosterChange{"afterBoth", 3, true, true}),
                         [](const ::testing::TestParamInfo<RosterChange>& info) { return info.param.name; });

// The marshal's hourly walk follows the country's unit list: an air unit that joins after an
// hour is taken over from the King in the next.
TEST_F(AirMarshalTest, AnAirUnitJoiningAfterAnHourIsTakenOverInTheNext) {
  AirMarshal* marshal = Marshal();
  marshal->NotifyTick(0);  // the first tick takes over nothing
  AirUnit* first = NewAir(1, {kInterceptor});
  HeldByKing(first);
  marshal->NotifyTick(0);
  EXPECT_NE(first->GetAIAgent(), king);
  AirUnit* later = NewAir(3, {kInterceptor});
  HeldByKing(later);
  marshal->NotifyTick(0);
  EXPECT_NE(later->GetAIAgent(), king);
}

TEST_F(AirMarshalTest, AUnitsTypeComesFromItsMarshalAndNeedsAnAgent) {
  UseTypes({"Only"});
  AirUnit* air = NewAir(1, {kInterceptor});
  EXPECT_EQ(AirTaskForce(air).GetType(), nullptr) << "no agent: no marshal to ask";
  EXPECT_EQ(AirTaskForce().GetType(), nullptr) << "no unit";
  king->ReceiveAir(air);
  const AirTaskForceType* type = AirTaskForce(air).GetType();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type, Marshal()->FindTypeForUnit(air));
}

TEST_F(AirMarshalTest, TheMarshalsTablesBendTheCountrysMissionValues) {
  CombatValue own, enemy;
  const float interdiction = computer->GetInterdictionValue(own, enemy, 5);
  const float logistical = computer->GetLogisticalStrikeValue(own, enemy, 5);
  Marshal()->AddNavalStrikeBonus(5, timer.date, timer.date, 3.0f, 7.0f);
  Marshal()->UpdateProvinceTables();
  const float naval = computer->GetNavalStrikeValue(own, enemy, 5);
  // Without the marshal the country's values are the model's own, unweighed.
  computer->DestroyAI();
  // No enemy at 5: the plain interdiction value is -1000000; away from a priority province
  // the computer halved it.
  EXPECT_FLOAT_EQ(computer->GetInterdictionValue(own, enemy, 5), -1000000.0f);
  EXPECT_FLOAT_EQ(interdiction, -500000.0f);
  EXPECT_FLOAT_EQ(logistical, computer->GetLogisticalStrikeValue(own, enemy, 5));
  // A naval-strike bonus counts at sea only.
  EXPECT_FLOAT_EQ(naval, computer->GetNavalStrikeValue(own, enemy, 5));
}

TEST_F(AirMarshalTest, TheReservedNuclearStrikesCountFromZeroInTheNextGame) {
  const int32_t before = AirNukeStrikePlan::GetReservedNukeCount();
  auto* strike = new AirNukeStrikePlan(king);
  strike->ReserveTarget(3);
  ASSERT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), before + 1);
  computer->DestroyAI();
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 0);
  // A plan of the ended game that goes later takes nothing off the next game's count.
  delete strike;
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 0);
  AirNukeStrikePlan next(nullptr);
  next.ReserveTarget(4);
  EXPECT_EQ(AirNukeStrikePlan::GetReservedNukeCount(), 1);
}

TEST_F(AirMarshalTest, AnAirUnitsCompositionBaseAndPlans) {
  struct Case {
    std::vector<int32_t> wings;
    bool fighters, strategic, naval, strike;
  };
  const Case cases[] = {
      {{}, false, false, false, false},
      {{kInterceptor, 12}, true, false, false, false},
      {{kStrategicBomber, kStrategicBomber}, false, true, false, true},
      {{kStrategicBomber, kInterceptor}, false, false, false, true},
      {{kInterceptor, kStrategicBomber}, false, false, false, false},
      {{kNavalBomber}, false, false, true, false},
      {{19}, false, false, false, true},
  };
  for (const Case& c : cases) {
    AirUnit* air = NewAir(1, c.wings);
    EXPECT_EQ(air->IsAllFighters(), c.fighters);
    EXPECT_EQ(air->IsAllStrategicBombers(), c.strategic);
    EXPECT_EQ(air->IsAllNavalBombers(), c.naval);
    EXPECT_EQ(air->HasNavalBomber(), c.naval);
    EXPECT_EQ(air->IsStrategicStrikeForce(), c.strike);
  }
  AirUnit* air = NewAir(1, {kInterceptor});
  auto* home = static_cast<AirBase*>(GetProvince(1)->GetAirBase());
  auto* away = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  EXPECT_TRUE(home->stationedUnits.Contains(*air->GetTypedId()));
  EXPECT_EQ(air->RebaseIfBaseLost(), 0u) << "its own base serves";
  EXPECT_EQ(air->SetBase(3), 3u);
  EXPECT_FALSE(home->stationedUnits.Contains(*air->GetTypedId()));
  EXPECT_TRUE(away->stationedUnits.Contains(*air->GetTypedId()));
  EXPECT_EQ(air->GetAirBase(), away);
  // A pending plan is the unit's; it goes with it.
  const int32_t live = CAIAgent::GetLiveCount();
  air->SetPendingPlan(new FixedPlan(king, 68, 1.0f));
  EXPECT_EQ(CAIAgent::GetLiveCount(), live + 1);
  computer->units.Remove(air);
  delete air;
  EXPECT_EQ(CAIAgent::GetLiveCount(), live);
}

// Equal distances keep id order: the targets a marshal samples, nearest first, are the same on
// every machine.
TEST_F(AirMarshalTest, TheBaseOrdersEqualDistancesById) {
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) p->army_point = p->city_point = {500, 500};
  const auto place = [](uint32_t id, int x, int y) {
    GetProvince(id)->army_point = GetProvince(id)->city_point = {x, y};
  };
  place(3, 100, 100);
  place(6, 103, 104);  // nearest, at 5
  place(7, 110, 100);  // the next three at 10, the highest id first
  place(2, 100, 90);
  place(5, 94, 108);
  place(1, 100, 130);  // then 30
  auto* base = static_cast<AirBase*>(GetProvince(3)->GetAirBase());
  int32_t all = 0;
  const uint16_t* ids = base->GetProvincesInRange(1.0e9f, all);
  std::vector<uint16_t> expected;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (GetProvince(id)) expected.push_back(static_cast<uint16_t>(id));
  std::stable_sort(expected.begin(), expected.end(), [](uint16_t a, uint16_t b) {
    return GetProvinceDistance(3, a) < GetProvinceDistance(3, b);
  });
  ASSERT_EQ(all, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(std::vector<uint16_t>(ids, ids + all), expected);
  EXPECT_EQ(std::vector<uint16_t>(ids, ids + 6), (std::vector<uint16_t>{3, 6, 2, 5, 7, 1}));
}

TEST_F(AirMarshalTest, TheBaseGivesTheSameNearestFirstOrderWhateverRangesWereAskedBefore) {
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) p->army_point = p->city_point = {500, 500};
  const auto place = [](uint32_t id, int x, int y) {
    GetProvince(id)->army_point = GetProvince(id)->city_point = {x, y};
  };
  place(3, 100, 100);
  place(6, 103, 104);  // 5
  place(7, 110, 100);  // 10, as 2 and 5
  place(2, 100, 90);
  place(5, 94, 108);
  place(1, 100, 130);  // 30
  // The whole map in order, asked of a base no range was asked of before.
  std::vector<uint16_t> whole;
  {
    AirBase fresh;
    fresh.province = 3;
    int32_t all = 0;
    const uint16_t* ids = fresh.GetProvincesInRange(1.0e9f, all);
    whole.assign(ids, ids + all);
  }
  ASSERT_GE(whole.size(), 6u);
  // A range reaches a map distance of a hundredth of it: just short of and just past each
  // step of distance, in rising, falling and mixed orders.
  const auto shortOf = [](uint32_t id) { return GetProvinceDistance(3, id) * 100.0f * 0.999f; };
  const auto pastOf = [](uint32_t id) { return GetProvinceDistance(3, id) * 100.0f * 1.001f; };
  const std::vector<std::vector<float>> orders = {
      {0.0f, pastOf(6), pastOf(7), pastOf(1), 1.0e9f},
      {1.0e9f, pastOf(7), 0.0f},
      {pastOf(7), shortOf(7), pastOf(6), shortOf(1), pastOf(1), 1.0e9f},
      {shortOf(7), pastOf(7), shortOf(1), 0.0f, pastOf(1), pastOf(7)},
  };
  for (size_t o = 0; o < orders.size(); ++o) {
    AirBase base;
    base.province = 3;
    const uint16_t* first = nullptr;
    for (const float range : orders[o]) {
      int32_t count = -1;
      const uint16_t* ids = base.GetProvincesInRange(range, count);
      if (!first) first = ids;
      EXPECT_EQ(ids, first) << "the ids given out stay in place; order " << o << ", range " << range;
      int32_t expected = 0;
      while (expected < static_cast<int32_t>(whole.size()) &&
             GetProvinceDistance(3, whole[static_cast<size_t>(expected)]) <= range * 0.01f)
        ++expected;
      ASSERT_EQ(count, expected) << "order " << o << ", range " << range;
      EXPECT_EQ(std::vector<uint16_t>(ids, ids + count),
                std::vector<uint16_t>(whole.begin(), whole.begin() + expected))
          << "order " << o << ", range " << range;
    }
  }
}

TEST_F(AirMarshalTest, TheBaseOrdersTheMapByDistanceAndCountsThePlansWings) {
  auto* base = static_cast<AirBase*>(GetProvince(1)->GetAirBase());
  int32_t count = -1;
  const uint16_t* ids = base->GetProvincesInRange(0.0f, count);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids[0], 1u) << "the base itself first";
  EXPECT_GE(count, 1);
  int32_t all = 0;
  base->GetProvincesInRange(1.0e9f, all);
  EXPECT_GE(all, 7) << "every province of the map";
  EXPECT_GE(all, count);
  EXPECT_DOUBLE_EQ(base->GetPlanLoad(), 0.0);
  AirUnit* air = NewAir(1, {kInterceptor, kInterceptor, kInterceptor});
  FixedPlan plan(king, 68, 1.0f);
  plan.ReceiveAir(air);
  base->AddPlan(&plan);
  EXPECT_DOUBLE_EQ(base->GetPlanLoad(), 1.5) << "three wings on a level-2 base";
  base->RemovePlan(&plan);
}

// A country without an air base at first: its marshal finds the bases it gains from the day
// they are built or taken.
class AirMarshalGainedBaseTest : public ThreeCountryMap {
 protected:
  static AirBase* Build(uint32_t id) {
    ProvinceImprovement* base = NewImprovement(kAirBase);
    base->SetKind(kAirBase);
    base->province = id;
    base->baseLevel = base->currentLevel = 2.0f;
    GetProvince(id)->SetImprovement(kAirBase, base);
    return static_cast<AirBase*>(base);
  }
  // Hours with no base, a gain, then the next day: the gained base has been assessed (its mark
  // set to what the assessment gives, 0 or 1) and the list holds it.
  void ExpectAssessedAfter(const std::function<AirBase*()>& gain) {
    AirMarshal* marshal = king->GetAirMarshal();
    ASSERT_NE(marshal, nullptr);
    for (int h = 0; h < 3; ++h) {
      timer.date.AddHours(1);
      marshal->NotifyTick(0);
    }
    ASSERT_TRUE(computer->GetAirBaseProvinces().IsEmpty());
    AirBase* base = gain();
    base->threatened = 2;
    timer.date.AddHours(24);
    marshal->NotifyTick(0);
    EXPECT_LE(base->threatened, 1) << "the base was assessed";
    EXPECT_FALSE(computer->GetAirBaseProvinces().IsEmpty());
  }

  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(AirMarshalGainedBaseTest, ABaseBuiltInTheCountryIsAssessedFromTheNextDay) {
  ExpectAssessedAfter([] { return Build(2); });
}

TEST_F(AirMarshalGainedBaseTest, ABaseInAProvinceTheCountryComesToControlIsAssessedFromTheNextDay) {
  AirBase* base = Build(7);
  ExpectAssessedAfter([&] {
    // Control passes with no other change to the map.
    computer->controlled_provinces.AddTail(7);
    GetProvince(7)->controller = computer;
    return base;
  });
}

}  // namespace
