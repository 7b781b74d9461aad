// The agents' life: attaching, ticking, ending by their own kill event, plan trees and the
// pointers that units, provinces and the router hold to an agent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/Agent.h"
#include "ai/agents/CAIMinister.h"
#include "ai/agents/CAIPlan.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "support/DateCases.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

std::vector<std::string> g_order;

// A top agent that counts what comes back to it.
class Owner : public CAIAgent {
 public:
  explicit Owner(Country* c) : CAIAgent(c) {}
  CAIAgent* GetOwner() override { return this; }
  void NotifyTick(int param) override { ticks.push_back(param); }
  void AddManpower(float amount) override { manpower += amount; }
  void AddMoney(float amount) override { money += amount; }
  void NotifyPeace(Country*, Country*) override { g_order.push_back("owner"); }
  std::vector<int> ticks;
  float manpower = 0.0f;
  float money = 0.0f;
};

class TestPlan : public CAIPlan {
 public:
  TestPlan(CAIAgent* owner, int planType = 16) : CAIPlan(owner), type(planType) {}
  int GetPlanType() const override { return type; }
  void NotifyPeace(Country*, Country*) override { g_order.push_back("plan"); }
  float GetManpower() const override { return manpower; }
  int type;
  float manpower = 0.0f;
};

class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timer.date = GameDate(23, 29, 11, 1939);
    owner = std::make_unique<Owner>(&country);
    owner->AssignNewId();
    owner->Activate();
  }
  void TearDown() override { AIEventRouter::Clear(); }

  // What the scheduler holds now, as (type, receiver id).
  std::vector<std::pair<uint16_t, TypedId>> Queued() {
    std::vector<std::pair<uint16_t, TypedId>> out;
    scheduler.ForEach([&](CKQEvent* e) { out.emplace_back(e->GetType(), e->GetReceiver()); });
    return out;
  }
  // Attaches a new plan under a parent as its creator does.
  template <class T>
  T* Attach(CAIAgent* parent, std::unique_ptr<T> child) {
    T* raw = child.release();
    raw->SetParent(parent);
    parent->AddChild(raw);
    raw->Activate();
    return raw;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country country{5};
  std::unique_ptr<Owner> owner;
};

TEST_F(AgentTest, CancelWithoutParentPostsItsKillFinishDoesNot) {
  struct Case {
    bool cancel;
    bool killed;
  } const cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    auto* plan = new TestPlan(owner.get());
    plan->AssignNewId();
    plan->Activate();
    const TypedId id = *plan->GetTypedId();
    if (c.cancel)
      plan->Cancel();
    else
      plan->Finish();
    EXPECT_FALSE(plan->IsActive());
    const auto queued = Queued();
    EXPECT_EQ(queued.size(), c.killed ? 1u : 0u) << c.cancel;
    if (c.killed) {
      EXPECT_EQ(queued[0], std::make_pair(CKQEVT_KILL, id));
    }
    scheduler.RunAll();
    // The event processor deletes it, and only it.
    EXPECT_EQ(FindReceiver(id) == nullptr, c.killed);
    if (!c.killed) delete plan;
  }
}

// A kill handed to an agent's own handler deletes the object it names at offset 14, but
// never the agent itself (the event processor deletes a kill's receiver) nor a fixed object.
TEST_F(AgentTest, AKillHandedToAnAgentDeletesTheObjectItNames) {
  const auto kill = [&](const TypedId& named) {
    OrderIdEvent event(CKQEVT_KILL, *owner->GetTypedId());
    event.Record().object = named;
    event.Record().value = 0;
    return owner->HandleEvent(&event);
  };
  auto* victim = new TestPlan(owner.get());
  victim->AssignNewId();
  const TypedId id = *victim->GetTypedId();
  ASSERT_NE(FindReceiver(id), nullptr);
  EXPECT_EQ(kill(id), 3);
  EXPECT_EQ(FindReceiver(id), nullptr) << "deleted";
  EXPECT_EQ(kill(id), 3) << "gone already: only consumed";
  EXPECT_EQ(kill(*owner->GetTypedId()), 3);
  EXPECT_EQ(FindReceiver(*owner->GetTypedId()), owner.get()) << "the agent itself stays";
  EXPECT_EQ(kill(TypedId(3, 5)), 3) << "a country is no run-time object";
  EXPECT_EQ(kill(kNullId), 3);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(AgentTest, ASecondSetParentLeavesTheOldTickBehind) {
  struct Counter : public Agent {
    using Agent::Agent;
    void NotifyTick(int p) override { got.push_back(p); }
    std::vector<int> got;
  };
  auto counter = std::make_unique<Counter>(owner.get());
  counter->SetParent(owner.get());
  const TypedId first = *counter->GetTypedId();
  counter->Activate();
  counter->ScheduleTickHours(0, 1);
  counter->SetParent(owner.get());
  EXPECT_NE(*counter->GetTypedId(), first);
  counter->ScheduleTickHours(0, 2);
  scheduler.RunAll();
  EXPECT_EQ(counter->got, std::vector<int>{2});
  // An inactive agent's tick is consumed without effect.
  counter->Deactivate();
  counter->ScheduleTickHours(0, 3);
  scheduler.RunAll();
  EXPECT_EQ(counter->got, std::vector<int>{2});
}

TEST_F(AgentTest, TicksComeAtTheSameHourDaysLater) {
  struct Case {
    GameDate now;
    int days;
    GameDate due;
  } const cases[] = {
      {GameDate(23, 29, 11, 1939), 1, GameDate(23, 0, 0, 1940)},
      {GameDate(23, 29, 4, 1941), 1, GameDate(23, 0, 5, 1941)},
      {GameDate(7, 3, 2, 1942), 5, GameDate(7, 8, 2, 1942)},
  };
  for (const Case& c : cases) {
    timer.date = c.now;
    owner->ScheduleTick(c.days, 9);
    CKQEvent* tick = scheduler.PeekDated();
    ASSERT_NE(tick, nullptr);
    const GameDate& stamp = tick->GetPayload()->stamp;
    EXPECT_EQ(stamp.hour, c.due.hour);
    EXPECT_EQ(stamp.day, c.due.day);
    EXPECT_EQ(stamp.month, c.due.month);
    EXPECT_EQ(stamp.year, c.due.year);
    EXPECT_EQ(tick->GetReceiver(), *owner->GetTypedId());
    scheduler.Clear();
  }
  // Two ticks for one hour both arrive.
  timer.date = GameDate(5, 1, 1, 1940);
  owner->ScheduleTickHours(0, 4);
  owner->ScheduleTickHours(0, 4);
  scheduler.RunAll();
  EXPECT_EQ(owner->ticks, (std::vector<int>{4, 4}));
}

// A tick is due where the calendar's count of hours puts it, whatever the date and distance:
// within the day, across days, months and years, backwards, and from dates out of range.
TEST_F(AgentTest, TickDatesAreTheCalendarsSumsForEveryDateAndDistance) {
  const std::vector<GameDate> dates = qortest::CalendarSumDates();
  const auto& distances = qortest::kCalendarSumDistances;
  // Every queued event's stamp as bytes: a calendar sum leaves the spare byte as it was.
  auto onlyStamp = [&]() {
    std::vector<GameDate> stamps;
    scheduler.ForEach([&](CKQEvent* e) { stamps.push_back(e->GetPayload()->stamp); });
    scheduler.Clear();
    return stamps;
  };
  const auto same = qortest::SameDateBytes;
  for (const GameDate& now : dates) {
    for (int n : distances) {
      timer.date = now;
      GameDate hours = now;
      hours.AddHours(n);
      owner->ScheduleTickHours(n, 1);
      std::vector<GameDate> got = onlyStamp();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_TRUE(same(got[0], hours)) << now.ToHours() << " + " << n << " hours";

      GameDate days = now;
      days.AddDays(n);
      owner->ScheduleTick(n, 1);
      got = onlyStamp();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_TRUE(same(got[0], days)) << now.ToHours() << " + " << n << " days";

      // A tick planned later already moves nothing: the new one is dated from today, and
      // both stay.
      GameDate later = now;
      later.AddDays(n + 3);
      owner->ScheduleTick(n + 3, 2);
      owner->ScheduleTick(n, 1);
      got = onlyStamp();
      ASSERT_EQ(got.size(), 2u);
      EXPECT_TRUE((same(got[0], days) && same(got[1], later)) || (same(got[0], later) && same(got[1], days)))
          << now.ToHours() << " + " << n << " days with a tick planned later";
    }
  }
}

// The tick's value reaches the agent; a tick of another event class wakes it with 0.
TEST_F(AgentTest, ATickWakesWithItsValueAndAnyOtherEventOfItsTypeWithNone) {
  owner->ScheduleTickHours(0, 41);
  scheduler.RunAll();
  auto* foreign = new SimpleEvent(CKQEVT_AI_TICK, *owner->GetTypedId());
  EXPECT_EQ(ExecEvent(foreign), 3);
  auto* other = new IntValueEvent(CKQEVT_PING, *owner->GetTypedId(), 7u);
  EXPECT_EQ(ExecEvent(other), 0);
  EXPECT_EQ(owner->ticks, (std::vector<int>{41, 0}));
}

TEST_F(AgentTest, PlansHearFirstAndTwiceWhenSubscribedTwice) {
  owner->Subscribe(AIEventRouter::kPeace, owner->IsPlan());
  owner->Subscribe(AIEventRouter::kPeace, owner->IsPlan());
  TestPlan* plan = Attach(owner.get(), std::make_unique<TestPlan>(owner.get()));
  plan->Subscribe(AIEventRouter::kPeace, plan->IsPlan());
  g_order.clear();
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(g_order, (std::vector<std::string>{"plan", "owner", "owner"}));
  // The plan is gone before the agents are told again: its entry went with it.
  plan->Cancel();
  scheduler.RunAll();
  g_order.clear();
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(g_order, (std::vector<std::string>{"owner", "owner"}));
}

TEST_F(AgentTest, CancellingTheDeepestOfThreePlansCancelsAllFinishingItNone) {
  for (bool cancel : {true, false}) {
    TestPlan* top = Attach(owner.get(), std::make_unique<TestPlan>(owner.get()));
    TestPlan* middle = Attach(top, std::make_unique<TestPlan>(owner.get()));
    TestPlan* deepest = Attach(middle, std::make_unique<TestPlan>(owner.get()));
    EXPECT_EQ(deepest->GetRoot(), top);
    EXPECT_EQ(middle->GetRoot(), top);
    const TypedId ids[] = {*top->GetTypedId(), *middle->GetTypedId(), *deepest->GetTypedId()};
    if (cancel)
      deepest->Cancel();
    else
      deepest->Finish();
    EXPECT_EQ(top->IsCanceled(), cancel);
    EXPECT_EQ(middle->IsCanceled(), cancel);
    EXPECT_EQ(top->IsActive(), !cancel);
    scheduler.RunAll();
    // Every ended plan was deleted once, by its own kill.
    EXPECT_EQ(FindReceiver(ids[2]), nullptr);
    EXPECT_EQ(FindReceiver(ids[1]) == nullptr, cancel);
    EXPECT_EQ(FindReceiver(ids[0]) == nullptr, cancel);
    if (!cancel) {
      top->Cancel();
      scheduler.RunAll();
    }
    EXPECT_TRUE(owner->GetChildren().IsEmpty());
  }
}

TEST_F(AgentTest, PlanNamesTreesAndPriorities) {
  struct Case {
    int type;
    const char* name;
  } const cases[] = {{16, "_CAI_PLAN_INVASION_"}, {0, "_CAI_PLAN_GATHERARMIES_"}, {83, "_CAI_PLAN_AIR_AIR_SUPPLY_"},
                     {84, "_CAI_PLAN_UNDEFINED_"}, {-1, "_CAI_PLAN_UNDEFINED_"}};
  for (const Case& c : cases) EXPECT_STREQ(TestPlan(owner.get(), c.type).GetName(), c.name) << c.type;
  EXPECT_STREQ(Agent(owner.get()).GetName(), "Agent");

  TestPlan top(owner.get()), sub(owner.get());
  EXPECT_EQ(sub.GetRoot(), &sub);
  sub.SetParent(&top);
  EXPECT_EQ(sub.GetRoot(), &top);
  top.SetPriority(3.0f);
  EXPECT_EQ(sub.ComparePriority(&top), 0.0f) << "one tree";
  sub.SetParent(owner.get());
  EXPECT_EQ(sub.GetRoot(), &sub);
  EXPECT_EQ(top.ComparePriority(&sub), 1.0f);

  CAIMinister minister(owner.get());
  EXPECT_TRUE(minister.IsMinister());
  EXPECT_FALSE(minister.IsPlan());
  EXPECT_FALSE(minister.IsGeneral());
  EXPECT_EQ(minister.GetOwner(), owner.get());
  EXPECT_EQ(minister.GetCountry(), owner->GetCountry());
}

TEST_F(AgentTest, ADeletedAgentLeavesNoPointerBehindAndADeletedUnitLeavesItsWatchers) {
  CountryTable[5] = &country;
  CreateProvinceArray(8);
  auto army = std::make_unique<LandUnit>(kNullId, &country);
  country.units.AddTail(army.get());
  army->retreat = 1;  // usable at once
  TestPlan* plan = Attach(owner.get(), std::make_unique<TestPlan>(owner.get()));
  TestPlan* sub = Attach(plan, std::make_unique<TestPlan>(owner.get()));
  sub->WatchUnit(army.get());
  EXPECT_TRUE(plan->IsWatchingUnit(army.get())) << "a tree watches at its root";
  EXPECT_EQ(army->GetWatchingAgents().GetCount(), 1u);
  army->SetAIAgent(plan);
  // Provinces are handed over as the game hands them: the plan a land one, its sub-plan a port.
  owner->HandOverLandProvince(plan, GetProvince(3));
  owner->HandOverPortProvince(sub, GetProvince(4));
  ASSERT_EQ(AIMapMemory::Of(GetProvince(3)).responsibleAgent, plan);
  ASSERT_EQ(AIMapMemory::Of(GetProvince(4)).responsibleAgent, sub);
  plan->Subscribe(AIEventRouter::kPeace, true);

  owner->RemoveChild(plan);
  delete plan;  // and with it its sub-plan
  EXPECT_EQ(army->GetAIAgent(), nullptr);
  EXPECT_TRUE(army->GetWatchingAgents().IsEmpty());
  EXPECT_EQ(AIMapMemory::Of(GetProvince(3)).responsibleAgent, nullptr);
  EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).responsibleAgent, nullptr);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);  // no call into freed memory

  TestPlan* watcher = Attach(owner.get(), std::make_unique<TestPlan>(owner.get()));
  watcher->WatchUnit(army.get());
  country.units.Remove(army.get());
  army.reset();
  EXPECT_TRUE(watcher->GetWatchedUnits().IsEmpty());
  DestroyProvinceArray();
  CountryTable[5] = nullptr;
}

// A plan that makes provinces name it as the plans of the game do: the front holding a
// province, a nuclear target reserved, a base its wings fly from.
class NamingPlan : public TestPlan {
 public:
  using TestPlan::TestPlan;
  void HoldAsFront(Province& p) {
    AIMapMemory::Of(p).front = this;
    MarkNamedByProvince(p.GetId());
  }
  void Reserve(Province& p) {
    AIMapMemory::Of(p).nukeReservation = this;
    MarkNamedByProvince(p.GetId());
  }
  void FlyFrom(AirBase& base) {
    base.AddPlan(this);
    MarkNamedByProvince(base.province);
  }
  void FlyFromUnknownProvince(AirBase& base) {
    base.AddPlan(this);
    MarkNamedByAnyProvince();
  }
};

// An agent's end clears what names it in the provinces it was named by, and only that: many
// plans name provinces in every way, again and again and over each other's names, and end one
// by one; after each end every province names exactly whom it last named, if still alive.
TEST_F(AgentTest, AnEndedAgentIsNamedByNoProvinceAndTheOthersKeepTheirNames) {
  constexpr uint32_t kProvinces = 300;
  CreateProvinceArray(kProvinces);
  for (uint32_t id = 0; id < kProvinces; id += 3) AddFinishedBuilding(*GetProvince(id), kAirBase);
  auto baseOf = [](uint32_t id) {
    ProvinceImprovement* slot = GetProvince(id)->GetImprovement(kAirBase);
    return slot->IsAirBase() ? static_cast<AirBase*>(slot) : nullptr;
  };
  std::mt19937 random(5);
  std::vector<NamingPlan*> plans;
  for (int i = 0; i < 12; ++i)
    plans.push_back(Attach(owner.get(), std::make_unique<NamingPlan>(owner.get())));
  // What each province should name: [0] responsible, [1] front, [2] reservation; and each
  // base's plans.
  std::vector<std::array<const void*, 3>> want(kProvinces, {nullptr, nullptr, nullptr});
  std::vector<std::vector<const void*>> wantBase(kProvinces);
  for (int step = 0; step < 3000; ++step) {
    // The first plan names a few provinces again and again, as a King does.
    NamingPlan* plan = plans[step % 3 == 0 ? 0 : random() % plans.size()];
    const uint32_t id = step % 3 == 0 ? random() % 20 : random() % kProvinces;
    Province& p = *GetProvince(id);
    switch (random() % 4) {
      case 0:
        owner->HandOverLandProvince(plan, &p);
        want[id][0] = plan;
        break;
      case 1:
        plan->HoldAsFront(p);
        want[id][1] = plan;
        break;
      case 2:
        plan->Reserve(p);
        want[id][2] = plan;
        break;
      default:
        if (AirBase* base = baseOf(id)) {
          plan->FlyFrom(*base);
          if (std::find(wantBase[id].begin(), wantBase[id].end(), plan) == wantBase[id].end())
            wantBase[id].push_back(plan);
        }
    }
  }
  // A plan named by nothing else flies from a base whose province it cannot tell.
  plans.push_back(Attach(owner.get(), std::make_unique<NamingPlan>(owner.get())));
  plans.back()->FlyFromUnknownProvince(*baseOf(297));
  wantBase[297].push_back(plans.back());
  while (!plans.empty()) {
    const size_t at = random() % plans.size();
    NamingPlan* ending = plans[at];
    plans.erase(plans.begin() + static_cast<std::ptrdiff_t>(at));
    owner->RemoveChild(ending);
    delete ending;
    for (auto& names : want)
      for (const void*& name : names)
        if (name == ending) name = nullptr;
    for (auto& names : wantBase) std::erase(names, static_cast<const void*>(ending));
    SCOPED_TRACE(plans.size());
    for (uint32_t id = 0; id < kProvinces; ++id) {
      const Province& p = *GetProvince(id);
      ASSERT_EQ(AIMapMemory::Of(p).responsibleAgent, want[id][0]) << id;
      ASSERT_EQ(AIMapMemory::Of(p).front, want[id][1]) << id;
      ASSERT_EQ(AIMapMemory::Of(p).nukeReservation, want[id][2]) << id;
      if (AirBase* base = baseOf(id)) {
        std::vector<const void*> names;
        for (const ListNode<AIObject*>* n = base->assignedPlans.GetHead(); n; n = n->next)
          if (!n->deleted) names.push_back(n->value);
        ASSERT_EQ(names, wantBase[id]) << id;
      }
    }
  }
  DestroyProvinceArray();
}

TEST_F(AgentTest, DismissHandsBackOnlyWhatItHoldsAndOnlyToAnActiveOwner) {
  for (bool ownerActive : {true, false}) {
    owner->manpower = owner->money = 0.0f;
    if (ownerActive)
      owner->Activate();
    else
      owner->Deactivate();
    auto* plan = new TestPlan(owner.get());
    plan->AssignNewId();
    plan->manpower = 5.0f;
    plan->Dismiss();
    EXPECT_EQ(owner->manpower, ownerActive ? 5.0f : 0.0f);
    EXPECT_EQ(owner->money, 0.0f) << "a pool at 0 is not handed back";
    EXPECT_EQ(Queued().size(), 1u) << "the kill is posted in any case";
    scheduler.RunAll();
  }
}

// Agents exist on the machine with authority only and are never saved, so they must not take
// numbers from the game's own numbering: a game loaded (its agents made anew) would otherwise
// number the player's next objects differently from the game played through, and save apart.
TEST_F(AgentTest, AgentsLeaveTheGameNumberingAloneAndNumberAfreshWhenNoneIsLeft) {
  const TypedId before = NewTypedId();
  auto* plan = new TestPlan(owner.get());
  plan->AssignNewId();
  plan->SetParent(owner.get());
  owner->AddChild(plan);
  auto* sub = new TestPlan(owner.get());
  sub->SetParent(plan);
  plan->AddChild(sub);
  const TypedId after = NewTypedId();
  // The fields are packed: compared as copies.
  const uint16_t beforeType = before.type, afterType = after.type, planType = plan->GetTypedId()->type;
  const uint32_t beforeId = before.id, afterId = after.id;
  EXPECT_EQ(afterType, beforeType);
  EXPECT_EQ(afterId, beforeId + 1) << "making agents drew from the game's numbering";
  EXPECT_NE(planType, beforeType);
  EXPECT_NE(*plan->GetTypedId(), *sub->GetTypedId());
  EXPECT_NE(*owner->GetTypedId(), *plan->GetTypedId());

  // A game taken down and another begun: the agents number as they did the first time.
  const TypedId ownerFirst = *owner->GetTypedId();
  owner.reset();  // and with it its plans
  ASSERT_EQ(CAIAgent::GetLiveCount(), 0);
  owner = std::make_unique<Owner>(&country);
  owner->AssignNewId();
  EXPECT_EQ(*owner->GetTypedId(), ownerFirst);
}

}  // namespace
