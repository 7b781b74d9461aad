// A month of the computer opponent's pulse: 70 countries of 10 agents ticking daily, and one
// notice per army per hour through the router (its agent first, then two subscribers), next to
// as many dated events to plain receivers through the same scheduler in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ai/agents/Agent.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/Unit.h"

namespace {

constexpr int kCountries = 70;
constexpr int kAgentsPerCountry = 10;
constexpr int kDays = 30;

class Root : public CAIAgent {
 public:
  explicit Root(Country* c) : CAIAgent(c) {}
  CAIAgent* GetOwner() override { return this; }
};

class Ticking : public Agent {
 public:
  using Agent::Agent;
  // Each tick posts the next one, so the single ScheduleTickHours call at set-up keeps an agent
  // going for the whole run.
  void NotifyTick(int) override { ScheduleTick(1, 0); }
  void NotifyArmyArrived(LandUnit*) override { ++heard; }
  long heard = 0;
};

// The baseline's receiver: the same rescheduling, no agent behind it.
class Plain : public IdentifiedObject {
 public:
  int HandleEvent(CKQEvent* event) override {
    // Value 0 is the daily tick and posts its successor; value 1 stands for a notice and stops
    // here, since rescheduling it would make the queue grow every hour.
    if (event->GetType() == CKQEVT_AI_TICK && static_cast<IntValueEvent*>(event)->Record().value == 0) {
      GameDate due = TheGameTimer->date;
      due.AddDays(1);
      PostEventLocalAt(new IntValueEvent(CKQEVT_AI_TICK, *GetTypedId(), 0), due);
    }
    return 3;
  }
};

// Members are destroyed in reverse order: armies, then roots, then the countries whose pointers
// both were given.
struct World {
  std::vector<std::unique_ptr<Country>> countries;
  std::vector<std::unique_ptr<Root>> roots;
  std::vector<std::unique_ptr<LandUnit>> armies;
};

void Advance(GameTimer& timer, Scheduler& scheduler) {
  timer.date.AddHours(1);
  while (scheduler.RunOne()) {
  }
}

double AgentSeconds(GameTimer& timer, Scheduler& scheduler) {
  World w;
  for (int c = 0; c < kCountries; ++c) {
    w.countries.push_back(std::make_unique<Country>(static_cast<uint32_t>(c + 1)));
    auto root = std::make_unique<Root>(w.countries.back().get());
    root->AssignNewId();
    root->Activate();
    for (int a = 0; a < kAgentsPerCountry; ++a) {
      auto* agent = new Ticking(root.get());
      agent->SetParent(root.get());
      root->AddChild(agent);
      agent->Activate();
      // Spreads the first due times over hours 0 to 9, so a country's ten ticks do not all come at
      // once.
      agent->ScheduleTickHours(a % 24, 0);
      // Agents 0 and 1 subscribe and agent 2 gets the army, so one broadcast is heard by three
      // different agents.
      if (a < 2) agent->Subscribe(AIEventRouter::kArmyArrived, false);
      if (a == 2) {
        w.armies.push_back(std::make_unique<LandUnit>(kNullId, w.countries.back().get()));
        w.armies.back()->SetAIAgent(agent);
      }
    }
    w.roots.push_back(std::move(root));
  }
  const auto start = std::chrono::steady_clock::now();
  for (int hour = 0; hour < kDays * 24; ++hour) {
    Advance(timer, scheduler);
    for (auto& army : w.armies) AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, army.get());
  }
  const auto end = std::chrono::steady_clock::now();
  // Armies go while their agents still exist. The queue and the router's subscriptions outlive
  // this function, so both are emptied before the agents are destroyed and the next run starts
  // without leftovers.
  w.armies.clear();
  scheduler.Clear();
  AIEventRouter::Clear();
  return std::chrono::duration<double>(end - start).count();
}

double PlainSeconds(GameTimer& timer, Scheduler& scheduler) {
  std::vector<std::unique_ptr<Plain>> receivers;
  for (int i = 0; i < kCountries * kAgentsPerCountry; ++i) {
    receivers.push_back(std::make_unique<Plain>());
    receivers.back()->AssignNewId();
    GameDate due = timer.date;
    due.AddHours(i % 24);
    PostEventLocalAt(new IntValueEvent(CKQEVT_AI_TICK, *receivers.back()->GetTypedId(), 0), due);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int hour = 0; hour < kDays * 24; ++hour) {
    Advance(timer, scheduler);
    // One dated event per army in place of its notice: to its agent and to two subscribers.
    for (int c = 0; c < kCountries; ++c)
      for (int k = 0; k < 3; ++k)
        PostEventLocalAt(new IntValueEvent(CKQEVT_AI_TICK, *receivers[static_cast<size_t>(c * kAgentsPerCountry + k)]->GetTypedId(), 1),
                         timer.date);
    // The notices are dated with the current hour, so a second drain runs them before the clock
    // moves on.
    while (scheduler.RunOne()) {
    }
  }
  const auto end = std::chrono::steady_clock::now();
  scheduler.Clear();
  return std::chrono::duration<double>(end - start).count();
}

void BM_AgentTicksAndNotices(benchmark::State& state) {
  InitIdRegistries(kNullId, 0);
  GameTimer timer;
  GameTimer* const savedTimer = TheGameTimer;
  TheGameTimer = &timer;
  Scheduler scheduler;
  Scheduler* const savedScheduler = TheScheduler;
  TheScheduler = &scheduler;
  double agents = 0, baseline = 0;
  for (auto _ : state) {
    timer.date = GameDate(0, 0, 0, 1940);
    const double a = AgentSeconds(timer, scheduler);
    // The agents' run has moved the clock 720 hours on; the baseline must start from the same
    // date.
    timer.date = GameDate(0, 0, 0, 1940);
    baseline += PlainSeconds(timer, scheduler);
    agents += a;
    state.SetIterationTime(a);
  }
  // Computed, not counted: 30 * (700 ticks + 24 * 70 * 3 notices) = 30 * 5740 = 172200 events for
  // each side of a run.
  const double events = static_cast<double>(kDays) * (kCountries * kAgentsPerCountry + 24.0 * kCountries * 3);
  const double runs = static_cast<double>(state.iterations());
  state.counters["agent_events_per_s"] = events * runs / agents;
  state.counters["plain_events_per_s"] = events * runs / baseline;
  // With equal event counts the ratio of the rates reduces to seconds: baseline 2 s over agents 4
  // s gives 0.5.
  state.counters["agents_to_plain"] = baseline / agents;
  // Restored before the local timer and scheduler go out of scope, or the globals would be left
  // dangling.
  TheScheduler = savedScheduler;
  TheGameTimer = savedTimer;
  DestroyIdRegistries();
}

BENCHMARK(BM_AgentTicksAndNotices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
