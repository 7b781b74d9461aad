// A land battle of twenty divisions (ten infantry a side), refreshed after every phase so it
// never ends, fought hour by hour through the scheduler: battle hours per second, next to a
// baseline measured in the same run of a phase's own traffic alone (one dated event and
// twenty loss events through the scheduler, and as many draws from the generator).
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <cstring>
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/GameReceiver.h"
#include "shell/Seams.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kA = 1, kB = 2, kProvince = 1;
constexpr int kDivisionsPerSide = 10;
// Draws a phase of this battle takes, about: shots, parries, hits and target picks.
constexpr int kDrawsPerPhase = 440;

struct World {
  GameTimer timer;
  Scheduler scheduler;
  // The baseline's own clock and queue, so the battle waits untouched meanwhile.
  GameTimer trafficTimer;
  Scheduler trafficScheduler;
  Globals globals;
  GameReceiver receiver;
  CombatServer combatServer;
  GameTimer* savedTimer = TheGameTimer;
  Scheduler* savedScheduler = TheScheduler;
  Globals* savedGlobals = TheGlobals;
  GameReceiver* savedReceiver = TheGameReceiver;
  std::vector<Unit*> units;

  World() {
    InstallSeams();
    TheGameTimer = &timer;
    TheScheduler = &scheduler;
    TheGlobals = &globals;
    TheGameReceiver = &receiver;
    receiver.SetServer(2, &combatServer);
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(4);
    timer.date = GameDate(0, 1, 8, 1939);
    trafficTimer.date = timer.date;
    globals.combatValues[52] = 0.75f;
    globals.combatValues[53] = 0.5f;
    globals.combatValues[54] = 0.1f;
    for (uint32_t c : {kA, kB}) CountryTable[c] = new Country(c);
    CountryTable[kA]->relations.Get(kB).war = 1;
    CountryTable[kB]->relations.Get(kA).war = 1;
    Province* p = GetProvince(kProvince);
    p->owner = p->controller = CountryTable[kB];
    for (uint32_t c : {kA, kB}) {
      auto* unit = new LandUnit(kNullId, CountryTable[c]);
      for (int i = 0; i < kDivisionsPerSide; ++i) {
        auto* d = new ArmyDivision(kNullId, CountryTable[c]);
        d->type = kInfantry;
        d->softattack = 4.0f;
        d->hardattack = 1.0f;
        d->defensiveness = 6.0f;
        d->toughness = 4.0f;
        d->softness = 100.0f;
        d->defaultorganisation = 30.0f;
        d->unit = unit;
        unit->divisions.AddTail(d);
      }
      unit->SetOwner(CountryTable[c]);
      unit->PlaceIn(kProvince);
      units.push_back(unit);
    }
    Refresh();
    CreateBattle(*p, kLandCombat, NewTypedId(), units[0], units[1]);
  }
  ~World() {
    scheduler.Clear();
    scheduler.SendOutgoing();
    trafficScheduler.Clear();
    trafficScheduler.SendOutgoing();
    GetProvince(kProvince)->DeleteCombats();
    for (Unit* u : units) delete u;
    for (uint32_t c : {kA, kB}) {
      delete CountryTable[c];
      CountryTable[c] = nullptr;
    }
    DestroyProvinceArray();
    DestroyIdRegistries();
    TheGameTimer = savedTimer;
    TheScheduler = savedScheduler;
    TheGlobals = savedGlobals;
    TheGameReceiver = savedReceiver;
    RemoveSeams();
  }
  // Back to full strength and organisation: nobody retreats, nobody dies.
  void Refresh() {
    for (Unit* u : units)
      for (auto* n = u->divisions.GetHead(); n; n = n->next) {
        n->value->strength = 100.0f;
        n->value->organisation = 30.0f;
        n->value->attackers.RemoveAll();
      }
  }
  // One game hour: the phase event is due and runs.
  void Hour() {
    timer.date.AddHours(1);
    scheduler.RunAll();
    scheduler.SendOutgoing();
  }
};

// A phase's traffic without the battle: the dated phase event (to a receiver that takes
// nothing), twenty loss events run at once, and the draws.
void Traffic(World& w, const std::vector<Division*>& divisions) {
  w.trafficTimer.date.AddHours(1);
  GameDate next = w.trafficTimer.date;
  next.AddHours(1);
  auto* dated = new CombatCreateEvent(CKQEVT_COMBAT_PHASE, TypedId(2, 2));
  PostEventLocalAt(dated, next);
  int sum = 0;
  for (int i = 0; i < kDrawsPerPhase; ++i) sum += platform::GameRand();
  benchmark::DoNotOptimize(sum);
  const float small = 0.01f;
  for (Division* d : divisions) {
    auto* losses = new DivisionLossesEvent(CKQEVT_DIVISION_LOSSES, *d->GetTypedId());
    std::memcpy(&losses->Record().organisationLoss, &small, sizeof small);
    ExecEventNetLocal(losses);
  }
  w.trafficScheduler.RunAll();
  w.trafficScheduler.SendOutgoing();
}

void BM_BattleHours(benchmark::State& state) {
  World w;
  std::vector<Division*> divisions;
  for (Unit* u : w.units)
    for (auto* n = u->divisions.GetHead(); n; n = n->next) divisions.push_back(n->value);
  constexpr int kHours = 1000;
  double battle = 0, baseline = 0;
  for (auto _ : state) {
    double start = bench::ThreadSeconds();
    for (int h = 0; h < kHours; ++h) {
      w.Hour();
      w.Refresh();
    }
    const double b = bench::ThreadSeconds() - start;
    battle += b;
    TheScheduler = &w.trafficScheduler;
    TheGameTimer = &w.trafficTimer;
    start = bench::ThreadSeconds();
    for (int h = 0; h < kHours; ++h) Traffic(w, divisions);
    baseline += bench::ThreadSeconds() - start;
    TheScheduler = &w.scheduler;
    TheGameTimer = &w.timer;
    w.Refresh();
    state.SetIterationTime(b);
  }
  const double hours = static_cast<double>(kHours) * static_cast<double>(state.iterations());
  state.counters["battle_hours_per_s"] = hours / battle;
  state.counters["traffic_hours_per_s"] = hours / baseline;
  state.counters["battle_to_traffic"] = baseline / battle;
}

BENCHMARK(BM_BattleHours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
