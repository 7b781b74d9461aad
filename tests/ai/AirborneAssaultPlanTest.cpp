// The airborne assault plan: its worth, its steps from loading to the drop, and the request it
// serves or gives back.
#include "ai/plans/AirborneAssaultPlan.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/AirMarshal.h"
#include "ai/plans/AirPlan.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "military/Mission.h"
#include "support/RecordingSink.h"
#include "ThreeCountryMap.h"

namespace {

// Drives an airborne assault plan by hand on a small map with one transport at an air base. One
// test asks only for the plan's worth; the others start the plan and then tick it, moving the
// timer and the troops aboard themselves. The request is shared: plan and request point to each
// other and the marshal finds it by province, so the tests check it from both ends. Step 3 waits
// at the base, 4 is under way, and 5 waits for the troops after the request is given back.
constexpr int32_t kParatroopers = 6;
constexpr uint32_t kTarget = 5;

// An air base in the computer's capital, province 1.
class AirborneAssaultPlanTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    ProvinceImprovement* base = NewImprovement(kAirBase);
    base->SetKind(kAirBase);
    base->province = 1;
    base->baseLevel = base->currentLevel = 2.0f;
    GetProvince(1)->SetImprovement(kAirBase, base);
  }
  // Active plans are deactivated while the map still stands, and deleted only after its own
  // teardown. The transport is emptied in between, so that no army is still listed aboard it while
  // the map is taken down.
  void TearDown() override {
    for (AirborneAssaultPlan* plan : plans) {
      if (plan->IsActive()) plan->Deactivate();
    }
    if (transport) transport->carried.RemoveAll();
    ThreeCountryMap::TearDown();
    for (AirborneAssaultPlan* plan : plans) delete plan;
  }
  AirMarshal* Marshal() { return king->GetAirMarshal(); }
  AirBase* Base() { return static_cast<AirBase*>(GetProvince(1)->GetAirBase()); }
  // A transport wing with room for `room` divisions, at the base.
  AirUnit* Transport(float room = 4.0f) {
    transport = new AirUnit(NewTypedId(), computer);
    auto* wing = new AirWing(kNullId, computer);
    wing->type = 18;
    wing->transportcapability = room;
    wing->range = 1000.0f;
    wing->unit = transport;
    transport->divisions.AddTail(wing);
    transport->PlaceIn(1);
    transport->SetBase(1);
    computer->units.AddTail(transport);
    return transport;
  }
  AirborneAssaultPlan* NewPlan(AirUnit* unit) {
    auto* plan = new AirborneAssaultPlan(king);
    plan->SetTaskForce(AirTaskForce(unit), Base());
    plans.push_back(plan);
    return plan;
  }
  // The tests look for the request right after this call, so a request or mission target the plan
  // should pick up has to be set before it.
  AirborneAssaultPlan* Start(AirUnit* unit) {
    AirborneAssaultPlan* plan = NewPlan(unit);
    plan->Activate();
    plan->ReceiveAir(unit);
    return plan;
  }

  // TearDown empties only this one, the last that Transport() made.
  AirUnit* transport = nullptr;
  std::vector<AirborneAssaultPlan*> plans;
};

TEST_F(AirborneAssaultPlanTest, WorthIsForTroopsAboardOrOwnParatroopersWithAFreeRequest) {
  struct Case {
    const char* name;
    bool aboard;
    Country* owner;
    int divisions;
    int32_t type;
    bool freeRequest;
    float value;
  };
  // With room for 4 divisions, 2 can be worth something and 5 cannot. The first row files no
  // request and still expects the higher worth: troops aboard are enough by themselves.
  const Case cases[] = {
      {"troops aboard", true, nullptr, 0, 0, false, 110000.0f},
      {"own paratroopers and a free request", false, computer, 2, kParatroopers, true, 100000.0f},
      {"no free request", false, computer, 2, kParatroopers, false, 0.0f},
      {"another country's paratroopers", false, player, 2, kParatroopers, true, 0.0f},
      {"too many to carry", false, computer, 5, kParatroopers, true, 0.0f},
      {"not paratroopers", false, computer, 2, kInfantry, true, 0.0f},
      {"nobody at the base", false, nullptr, 0, 0, true, 0.0f},
  };
  AirUnit* unit = Transport(4.0f);
  for (const Case& c : cases) {
    LandUnit* army = c.owner ? Army(c.owner, 1, c.divisions, c.type) : nullptr;
    LandUnit* aboard = c.aboard ? Army(computer, 2, 1, kParatroopers) : nullptr;
    if (aboard) unit->carried.AddTail(aboard);
    if (c.freeRequest) Marshal()->AddAirborneRequest(kTarget, timer.date);
    AirborneAssaultPlan* plan = NewPlan(unit);
    EXPECT_FLOAT_EQ(plan->Evaluate(), c.value) << c.name;
    // The transport and the marshal serve every row, so the load, the request and the armies are
    // taken away again. A request left over from the second row would spoil the third, which
    // expects 0 for want of one.
    unit->carried.RemoveAll();
    Marshal()->CancelAirborneRequest(kTarget);
    for (LandUnit* gone : {army, aboard})
      if (gone) {
        gone->owner->units.Remove(gone);
        delete gone;
      }
  }
}

TEST_F(AirborneAssaultPlanTest, OnlyOwnParatroopersAreLoadedAndTheDropWaitsForTheWishedDate) {
  AirUnit* unit = Transport(4.0f);
  LandUnit* own = Army(computer, 1, 2, kParatroopers);
  // This division would fit as well, 2 + 1 in a room of 4, so only its owner keeps it off the
  // transport.
  Army(player, 1, 1, kParatroopers);
  const GameDate start = timer.date;
  GameDate wished = start;
  wished.AddDays(5);
  Marshal()->AddAirborneRequest(kTarget, wished);
  AirborneAssaultPlan* plan = Start(unit);
  ASSERT_NE(plan->GetRequest(), nullptr);
  EXPECT_EQ(plan->GetRequest()->plan, plan);
  {
    RecordingSink sink;
    plan->NotifyTick(0);
    scheduler.RunAll();
    std::vector<TypedId> loaded;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_LOAD_PARATROOPER) loaded.push_back(e.Id(offsetof(LoadOnShipPayload, cargo)));
    EXPECT_EQ(loaded, std::vector<TypedId>{*own->GetTypedId()});
  }
  EXPECT_EQ(plan->GetStep(), 3u) << "loaded at the base, waiting";
  // Keep the troops aboard whatever the unit server did with the loading.
  unit->carried.RemoveAll();
  unit->carried.AddTail(own);
  for (int day = 0; day < 5; ++day) {
    plan->NotifyTick(0);
    EXPECT_NE(unit->mission.type, static_cast<uint32_t>(MISSION_AIRBORNE_ASSAULT)) << "day " << day;
    timer.date.AddDays(1);
  }
  // The loop has moved the date on to the wished one, so it is set back to hour 23 of the day
  // before. This checks the wait to the hour, not only to the day.
  timer.date = start;
  timer.date.AddDays(4);
  timer.date.hour = 23;
  plan->NotifyTick(0);
  EXPECT_NE(unit->mission.type, static_cast<uint32_t>(MISSION_AIRBORNE_ASSAULT)) << "an hour early";
  timer.date = wished;
  plan->NotifyTick(0);
  EXPECT_EQ(unit->mission.type, static_cast<uint32_t>(MISSION_AIRBORNE_ASSAULT));
  EXPECT_EQ(unit->mission.target, kTarget);
  EXPECT_EQ(plan->GetStep(), 4u);
  // The troops jumped: the request is closed and the plan ends.
  unit->carried.RemoveAll();
  plan->NotifyTick(0);
  EXPECT_TRUE(plan->IsCanceled());
  EXPECT_EQ(Marshal()->FindRequest(kTarget), nullptr);
}

TEST_F(AirborneAssaultPlanTest, APendingPlanTakesTheRequestAwayButTheTroopsAboardAreWaitedFor) {
  AirUnit* unit = Transport(4.0f);
  LandUnit* own = Army(computer, 2, 1, kParatroopers);
  // Wished for today, so the date gives the plan no reason to wait.
  Marshal()->AddAirborneRequest(kTarget, timer.date);
  AirborneAssaultPlan* plan = Start(unit);
  unit->carried.AddTail(own);
  unit->SetPendingPlan(new AirIdlePlan(king));
  plan->NotifyTick(0);
  EXPECT_FALSE(plan->IsCanceled());
  EXPECT_EQ(plan->GetStep(), 5u);
  EXPECT_EQ(plan->GetRequest(), nullptr);
  // The request stays with the marshal but names no plan, which leaves it free for another one to
  // take.
  ASSERT_NE(Marshal()->FindRequest(kTarget), nullptr);
  EXPECT_EQ(Marshal()->FindRequest(kTarget)->plan, nullptr);
  // The request given up may be freed at once: the plan no longer reaches it.
  Marshal()->CancelAirborneRequest(kTarget);
  plan->NotifyTick(0);
  EXPECT_FALSE(plan->IsCanceled());
  unit->carried.RemoveAll();
  plan->NotifyTick(0);
  EXPECT_TRUE(plan->IsCanceled());
}

TEST_F(AirborneAssaultPlanTest, WithoutAFreeRequestItFilesOneForTheMissionTargetAndIsUnderWay) {
  AirUnit* unit = Transport(4.0f);
  unit->mission.target = kTarget;
  AirborneAssaultPlan* plan = Start(unit);
  ASSERT_NE(plan->GetRequest(), nullptr);
  EXPECT_EQ(plan->GetRequest()->province, kTarget);
  EXPECT_EQ(plan->GetStep(), 4u);
  EXPECT_FLOAT_EQ(plan->Evaluate(), 110000.0f) << "a plan with a request";
  // Nothing aboard: the first tick closes the request and ends the plan.
  ResetAIWorkStatistics();
  plan->NotifyTick(0);
  ASSERT_EQ(GetAIWorkStatistics().byTag.count(1502), 1u);
  EXPECT_EQ(GetAIWorkStatistics().byTag.at(1502).count, 1);
  StopAIWorkStatistics();
  EXPECT_TRUE(plan->IsCanceled());
  EXPECT_EQ(Marshal()->FindRequest(kTarget), nullptr);
}

}  // namespace
