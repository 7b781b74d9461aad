// The King of a computer-run country: its reviews, its values per country, the requests of
// its plans (money taken from lower plans, armies pulled from the country), the force pool it
// deploys while a player commands its military, and what deactivation leaves.
#include "ai/agents/King.h"
#include "ai/plans/Garrison.h"

#include <gtest/gtest.h>

#include "ArmyHoldingPlan.h"

#include <memory>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/AirMarshal.h"
#include "ai/agents/CAIPlan.h"
#include "ai/agents/ResourceRequest.h"
#include "ai/plans/Front.h"
#include "country/AIEventRouter.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// A plan that keeps money, ranks as told and may let its units go.
class TestPlan : public ArmyHoldingPlan {
 public:
  TestPlan(CAIAgent* owner, float rank, int planType = 16, bool releases = true)
      : ArmyHoldingPlan(owner, rank, planType), mayRelease(releases) {}
  bool AllowsRelease() const override { return mayRelease; }
  float GetMoney() const override { return money; }
  void AddMoney(float amount) override { money += amount; }
  void RemoveMoney(float amount) override { money -= amount; }
  bool mayRelease;
  float money = 0.0f;
};

// A plan that also keeps manpower and air units.
class WaitingPlan : public TestPlan {
 public:
  using TestPlan::TestPlan;
  float GetManpower() const override { return manpower; }
  void AddManpower(float amount) override { manpower += amount; }
  void RemoveManpower(float amount) override { manpower -= amount; }
  bool HasAirWork() const override { return true; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  bool ReceiveAir(AirUnit* air) override {
    AddUnit(air);
    return true;
  }
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  float manpower = 0.0f;
  List<AirUnit*> airUnits;
};

class KingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(16);
    timer.date = GameDate(10, 4, 2, 1938);
    for (uint32_t i : {1u, 2u, 3u, 6u}) CountryTable[i] = new Country(i);
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    computer->capital = 3;
    king = ComputerLeader::Of(computer)->GetKing();
    computer->StartAI();
    scheduler.RunAll();  // nothing is due yet
  }
  void TearDown() override {
    for (TestPlan* plan : plans) {
      king->ReleaseRequests(plan);
      king->RemoveChild(plan);
      delete plan;
    }
    computer->DestroyAI();
    while (ListNode<Unit*>* n = computer->units.GetHead()) {
      Unit* unit = n->value;
      computer->units.RemoveNode(n);
      delete unit;
    }
    for (uint32_t i : {1u, 2u, 3u, 4u, 6u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    AIEventRouter::Clear();
    DestroyProvinceArray();
  }

  TestPlan* Plan(float rank, int type = 16, bool releases = true) {
    auto* plan = new TestPlan(king, rank, type, releases);
    plan->SetParent(king);
    king->AddChild(plan);
    plan->Activate();
    plans.push_back(plan);
    return plan;
  }
  int QueuedReviews(uint32_t kind) {
    int n = 0;
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() == CKQEVT_TICK_RESOURCE && e->GetReceiver() == *king->GetTypedId())
        if (auto* review = dynamic_cast<TickResourceEvent*>(e); review && review->Record().requestKind == kind) ++n;
    });
    return n;
  }
  void PassHours(int hours) {
    for (int i = 0; i < hours; ++i) {
      timer.date.AddHours(1);
      scheduler.RunAll();
    }
  }
  template <class P = TestPlan>
  P* PlanOf(float rank) {
    auto* plan = new P(king, rank);
    plan->SetParent(king);
    king->AddChild(plan);
    plan->Activate();
    plans.push_back(plan);
    return plan;
  }
  AirUnit* Air(uint32_t province) {
    auto* air = new AirUnit(kNullId, computer);
    air->location = province;
    air->base = province;
    auto* wing = new AirWing(kNullId, computer);
    wing->organisation = 30.0f;
    wing->unit = air;
    air->divisions.AddTail(wing);
    computer->units.AddTail(air);
    return air;
  }
  LandUnit* Army(int divisions, uint32_t province, AIObject* agent) {
    auto* army = new LandUnit(kNullId, computer);
    army->location = province;
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, computer);
      d->organisation = 30.0f;
      d->unit = army;
      army->divisions.AddTail(d);
    }
    computer->units.AddTail(army);
    army->SetAIAgent(agent);
    return army;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country* computer = nullptr;
  King* king = nullptr;
  std::vector<TestPlan*> plans;
};

TEST_F(KingTest, TwoReviewsOfOneKindWithinAnHourPostOneEvent) {
  king->ScheduleReview(0);
  king->ScheduleReview(0);
  king->ScheduleReview(5);
  king->ScheduleReview(10);  // no such kind
  EXPECT_EQ(QueuedReviews(0), 1);
  EXPECT_EQ(QueuedReviews(5), 1);
  PassHours(1);
  EXPECT_EQ(QueuedReviews(0), 0) << "reviewed an hour later";
  king->ScheduleReview(0);
  EXPECT_EQ(QueuedReviews(0), 1) << "the review cleared its mark";
}

TEST_F(KingTest, CountryValuesAreKeptOnePerCountryAndTidiedOnTheTick) {
  EXPECT_EQ(king->GetCountryValue(2), -1.0f);
  EXPECT_FALSE(king->HasCountryValue(2));
  king->SetCountryValue(2, 0.5f);
  king->SetCountryValue(2, 0.75f);
  EXPECT_EQ(king->GetCountryValue(2), 0.75f);
  EXPECT_EQ(king->GetCountryValues().size(), 1u);
  king->RemoveCountryValue(2);
  EXPECT_EQ(king->GetCountryValue(2), -1.0f);

  struct Case {
    uint32_t country;
    bool kept;
  } const cases[] = {{1, false}, {2, false}, {3, false}, {9, false}, {6, true}};
  for (const Case& c : cases) king->SetCountryValue(c.country, 1.0f);
  computer->relations.Get(1).war = 1;  // at war
  computer->relations.Get(2).allied = 1;
  computer->relations.Get(3).date = timer.date;  // guaranteed
  // 9 does not exist.
  king->NotifyTick(0);
  for (const Case& c : cases) EXPECT_EQ(king->HasCountryValue(c.country), c.kept) << c.country;
}

TEST_F(KingTest, AHolderWithinATenthKeepsItsMoneyOneFurtherBelowGivesItUp) {
  struct Case {
    float requester;
    bool taken;
  } const cases[] = {{1.1f, false}, {1.11f, true}, {3.0f, true}};
  for (const Case& c : cases) {
    king->AddMoney(10.0f);
    TestPlan* holder = Plan(1.0f);
    king->RequestMoney(holder, 10.0f);
    PassHours(1);
    ASSERT_EQ(holder->money, 10.0f);
    ASSERT_TRUE(king->GetHolders(0).Contains(holder));

    TestPlan* requester = Plan(c.requester);
    king->RequestMoney(requester, 4.0f);
    EXPECT_EQ(QueuedReviews(0), 1) << "a holder exists: reviewed though the King has nothing";
    PassHours(1);
    EXPECT_EQ(requester->money, c.taken ? 4.0f : 0.0f) << c.requester;
    EXPECT_EQ(holder->money, c.taken ? 6.0f : 10.0f) << c.requester;
    // The holder at once asks for what it gave up.
    ResourceRequest* again = holder->requests[0];
    EXPECT_EQ(again != nullptr, c.taken) << c.requester;
    if (again) {
      EXPECT_EQ(again->GetAmount(), 4.0f);
    }
    king->ReleaseRequests(holder);
    king->ReleaseRequests(requester);
    king->RemoveMoney(king->GetMoney());
    PassHours(1);
  }
}

TEST_F(KingTest, EqualPrioritiesAreServedInTheOrderOfTheirRequests) {
  TestPlan* first = Plan(2.0f);
  TestPlan* second = Plan(2.0f);
  TestPlan* higher = Plan(2.5f);
  king->RequestMoney(first, 3.0f);
  king->RequestMoney(second, 3.0f);
  king->RequestMoney(higher, 3.0f);
  std::vector<CAIPlan*> order;
  for (const ListNode<ResourceRequest*>* n = king->GetRequestQueue(0).GetHead(); n; n = n->next)
    order.push_back(n->value->requester);
  EXPECT_EQ(order, (std::vector<CAIPlan*>{higher, first, second}));
  king->AddMoney(7.0f);
  PassHours(1);
  EXPECT_EQ(higher->money, 3.0f);
  EXPECT_EQ(first->money, 3.0f);
  EXPECT_EQ(second->money, 1.0f) << "what is left";
  EXPECT_EQ(second->requests[0]->GetAmount(), 2.0f);
}

TEST_F(KingTest, AnArmyRequestTakesTheNearestArmyThatMayGo) {
  GetProvince(3)->army_point = {0, 0};
  GetProvince(5)->army_point = {10, 0};
  GetProvince(7)->army_point = {500, 0};
  struct Case {
    const char* what;
    int agentType;      // -1: the King commands it
    float agentRank;
    bool releases;
    bool taken;
  } const cases[] = {
      {"the King's own", -1, 0.0f, true, true},
      {"a transport plan's", 6, 0.0f, true, false},
      {"a lower plan's", 16, 1.0f, true, true},
      {"a plan within 1.0", 16, 1.5f, true, false},
      {"a plan that keeps its units", 16, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    TestPlan* requester = Plan(2.0f);
    AIObject* agent = c.agentType < 0 ? static_cast<AIObject*>(king) : Plan(c.agentRank, c.agentType, c.releases);
    LandUnit* army = Army(4, 5, agent);
    std::unique_ptr<ResourceRequest> request(ResourceRequest::Create(requester, ResourceRequest::kArmies));
    request->SetAmount(3.0f);
    request->target = GetProvince(3);
    request->FulfilFromCountry(*king);
    EXPECT_EQ(army->GetAIAgent() == requester, c.taken) << c.what;
    // Four divisions for three: nothing more is wanted, and never less than nothing.
    EXPECT_EQ(request->GetAmount(), c.taken ? 0.0f : 3.0f) << c.what;
    EXPECT_EQ(request->IsSatisfied(), c.taken) << c.what;
    computer->units.Remove(army);
    delete army;
    king->ReleaseRequests(requester);
  }
}

TEST_F(KingTest, AnArmyRequestIsServedByTheReviewAndDeleted) {
  TestPlan* requester = Plan(2.0f);
  LandUnit* near = Army(2, 5, king);
  LandUnit* far = Army(2, 7, king);
  GetProvince(5)->army_point = {10, 0};
  GetProvince(7)->army_point = {300, 0};
  king->RequestArmies(requester, 2.0f, GetProvince(3), 0);
  ASSERT_NE(requester->requests[ResourceRequest::kArmies], nullptr);
  PassHours(1);
  EXPECT_EQ(near->GetAIAgent(), requester);
  EXPECT_EQ(far->GetAIAgent(), king);
  EXPECT_EQ(requester->requests[ResourceRequest::kArmies], nullptr);
  EXPECT_TRUE(king->GetRequestQueue(ResourceRequest::kArmies).IsEmpty());
}

TEST_F(KingTest, APlayerCommandedCountryDeploysItsReadyPool) {
  // Ready now: a land division, an air wing and a ship; an army ready in three days; a locked
  // one. Only the ready ones are deployed.
  const auto pool = [&](Division* d, int daysAhead = 0, bool locked = false) {
    d->date = timer.date;
    d->date.AddDays(daysAhead);
    d->locked = locked;
    d->type = 0;
    computer->division_pool.AddTail(d);
    return d;
  };
  Division* const entries[] = {
      pool(new ArmyDivision(NewTypedId(), computer)),
      pool(new AirWing(NewTypedId(), computer)),
      pool(new Ship(NewTypedId(), computer)),
      pool(new ArmyDivision(NewTypedId(), computer), 3),
      pool(new ArmyDivision(NewTypedId(), computer), 0, true),
  };
  const auto created = [&](const RecordingSink& sink) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_CREATE_ARMY || e.type == CKQEVT_CREATE_AIR || e.type == CKQEVT_CREATE_FLEET)
        out.emplace_back(e.type, e.U32(offsetof(CreateArmyPayload, provinceId)));
    return out;
  };
  GetProvince(3)->owner = GetProvince(3)->controller = computer;
  ASSERT_EQ(computer->GetSupplyCapital(), 3u);
  // A computer-run country holding the control: it plans as usual and deploys nothing.
  computer->military_control[2] = 1;
  {
    RecordingSink sink;
    king->NotifyTick(0);
    scheduler.RunAll();
    EXPECT_TRUE(created(sink).empty());
  }
  // A player's country holding it: the ready land and air divisions go on the map at the
  // supply capital; the ship waits for a port at the capital area's hub.
  computer->military_control[2] = 0;
  computer->military_control[0] = 1;
  RecordingSink sink;
  king->NotifyTick(0);
  scheduler.RunAll();
  EXPECT_EQ(created(sink), (std::vector<std::pair<uint16_t, uint32_t>>{{CKQEVT_CREATE_ARMY, 3}, {CKQEVT_CREATE_AIR, 3}}));
  // The capital area's hub: without a port the ship stays, with one it sails from there. (No
  // unit comes of the requests here, so the divisions stay in the pool.)
  CountryArea capitalArea;
  GetProvince(3)->area_object = &capitalArea;
  struct Hub {
    int32_t province;
    bool port;
    std::vector<std::pair<uint16_t, uint32_t>> created;
  } const hubs[] = {
      {5, false, {{CKQEVT_CREATE_ARMY, 3}, {CKQEVT_CREATE_AIR, 3}}},
      {6, true, {{CKQEVT_CREATE_ARMY, 3}, {CKQEVT_CREATE_AIR, 3}, {CKQEVT_CREATE_FLEET, 6}}},
  };
  for (const Hub& hub : hubs) {
    capitalArea.hub = hub.province;
    if (hub.port) GetProvince(static_cast<uint32_t>(hub.province))->CreatePort();
    sink.Clear();
    king->NotifyTick(0);
    scheduler.RunAll();
    EXPECT_EQ(created(sink), hub.created) << hub.province;
  }
  for (Division* d : entries) EXPECT_TRUE(computer->division_pool.Contains(d));
  GetProvince(3)->area_object = nullptr;
}

TEST_F(KingTest, DeactivationEmptiesThePoolsAndNoUnitNamesTheKing) {
  LandUnit* army = Army(1, 5, nullptr);
  king->NotifyTick(0);
  ASSERT_NE(king->GetGarrison(), nullptr);
  // An army without agent comes to the King; this map has no control areas, so no theatre
  // to share it out in, and the King keeps it.
  ASSERT_EQ(army->GetAIAgent(), king);
  const int fronts = static_cast<int>(king->GetFronts().GetCount());
  king->AddMoney(5.0f);
  computer->manpower = 50.0f;
  king->AddManpower(20.0f);
  king->AddPool2(1.0f);
  king->AddPool3(2.0f);
  king->AddPool4(3.0f);
  king->SetCountryValue(6, 0.5f);
  king->Deactivate();
  for (float pool : {king->GetMoney(), king->GetManpower(), king->GetPool2(), king->GetPool3(), king->GetPool4()})
    EXPECT_EQ(pool, 0.0f);
  EXPECT_EQ(army->GetAIAgent(), nullptr);
  EXPECT_TRUE(king->GetArmies()->IsEmpty());
  EXPECT_EQ(king->GetCountryValue(6), -1.0f);
  // The ministers it made are gone with their kills.
  EXPECT_EQ(king->GetResearcher(), nullptr);
  EXPECT_EQ(king->GetForeignMinister(), nullptr);
  EXPECT_EQ(king->GetProductionAgent(), nullptr);
  EXPECT_EQ(king->GetTrader(), nullptr);
  EXPECT_EQ(king->GetGarrison(), nullptr);
  EXPECT_EQ(king->GetAirMarshal(), nullptr);
  EXPECT_EQ(king->GetAdmiral(), nullptr);
  const int32_t live = CAIAgent::GetLiveCount();
  scheduler.RunAll();
  EXPECT_EQ(CAIAgent::GetLiveCount(), live - 7 - fronts) << "the ministers and the fronts end with the King";
}

// A plan deactivated while its request waits: the review drops the request and the plan's
// slot with it, so the plan's next request is a new one (the slot never names a freed one).
TEST_F(KingTest, ARequestDroppedByTheReviewLeavesNoSlotBehind) {
  TestPlan* plan = Plan(2.0f);
  Army(2, 5, king);
  king->RequestArmies(plan, 2.0f, GetProvince(3), 0);
  plan->Deactivate();
  PassHours(1);
  EXPECT_EQ(plan->requests[ResourceRequest::kArmies], nullptr);
  EXPECT_TRUE(king->GetRequestQueue(ResourceRequest::kArmies).IsEmpty());
  plan->Activate();
  king->RequestArmies(plan, 1.0f, GetProvince(3), 0);
  const ResourceRequest* again = plan->requests[ResourceRequest::kArmies];
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->requester, plan);
  EXPECT_EQ(again->GetAmount(), 1.0f);
  ASSERT_EQ(king->GetRequestQueue(ResourceRequest::kArmies).GetCount(), 1u);
  EXPECT_EQ(king->GetRequestQueue(ResourceRequest::kArmies).GetHead()->value, again);
}

// Nothing but a review gives a plan manpower or air units: the next review with the means
// serves them.
TEST_F(KingTest, ManpowerAndAirUnitRequestsAreServedByTheirReviews) {
  WaitingPlan* plan = PlanOf<WaitingPlan>(2.0f);
  computer->manpower = 50.0f;
  king->RequestManpower(plan, 10.0f);
  PassHours(1);
  EXPECT_EQ(plan->manpower, 0.0f) << "the King has none yet";
  king->AddManpower(30.0f);
  PassHours(1);
  EXPECT_EQ(plan->manpower, 10.0f);
  EXPECT_EQ(king->GetManpower(), 20.0f);
  EXPECT_EQ(plan->requests[ResourceRequest::kManpower], nullptr);

  // Held by a plan ranked well below, which lets it go.
  WaitingPlan* lower = PlanOf<WaitingPlan>(0.5f);
  AirUnit* air = Air(5);
  lower->ReceiveAir(air);
  king->RequestAirUnits(plan, 1.0f, GetProvince(3), 0);
  PassHours(1);
  EXPECT_EQ(air->GetAIAgent(), plan);
  EXPECT_EQ(plan->requests[ResourceRequest::kAirUnits], nullptr);
  EXPECT_TRUE(king->GetRequestQueue(ResourceRequest::kAirUnits).IsEmpty());
}

TEST_F(KingTest, ANewAirUnitGoesToTheAirMarshalAtOnce) {
  ASSERT_NE(king->GetAirMarshal(), nullptr);
  AirUnit* given = Air(5);
  EXPECT_TRUE(king->ReceiveAir(given));
  EXPECT_EQ(given->GetAIAgent(), king->GetAirMarshal());
  EXPECT_FALSE(king->GetAirUnits()->Contains(given));
  // One without an agent is adopted on the tick the same way.
  AirUnit* orphan = Air(5);
  king->NotifyTick(0);
  EXPECT_EQ(orphan->GetAIAgent(), king->GetAirMarshal());
}

// A child that is canceled ends for good: it is dismissed, and its kill deletes it.
TEST_F(KingTest, ACanceledChildIsDismissed) {
  auto* plan = new TestPlan(king, 1.0f);
  plan->SetParent(king);
  king->AddChild(plan);
  plan->Activate();
  const TypedId id = *plan->GetTypedId();
  const TypedId garrison = *king->GetGarrison()->GetTypedId();
  plan->Cancel();
  king->GetGarrison()->Cancel();
  EXPECT_EQ(king->GetGarrison(), nullptr);
  EXPECT_FALSE(king->GetChildren().Contains(plan));
  scheduler.RunAll();
  EXPECT_EQ(FindReceiver(id), nullptr);
  EXPECT_EQ(FindReceiver(garrison), nullptr);
}

// Deactivated, the King leaves no unit of its country naming any agent of its tree: its
// ministers and plans are about to go with their kills.
TEST_F(KingTest, DeactivationLeavesNoUnitNamingAnAgent) {
  AirUnit* air = Air(5);
  king->ReceiveAir(air);
  ASSERT_EQ(air->GetAIAgent(), king->GetAirMarshal());
  LandUnit* guarded = Army(1, 5, nullptr);
  king->GetGarrison()->ReceiveArmy(guarded);
  ASSERT_EQ(guarded->GetAIAgent(), king->GetGarrison());
  LandUnit* own = Army(1, 5, king);
  king->Deactivate();
  for (const Unit* unit : std::vector<const Unit*>{air, guarded, own}) EXPECT_EQ(unit->GetAIAgent(), nullptr);
  scheduler.RunAll();
}

}  // namespace
