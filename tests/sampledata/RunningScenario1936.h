#pragma once
// The started 1936 scenario as a running game on the one machine with authority: the servers
// that move units and fight battles, the seams of the rules and the computer opponent, and
// the clock stepped hour by hour with every event that falls due.
#include <memory>
#include <optional>

#include "Scenario1936Fixture.h"
#include "ai/AISeams.h"
#include "core/UserSettings.h"
#include "country/AIEventRouter.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "rules/CombatServer.h"
#include "rules/GameReceiver.h"
#include "rules/RulesSeams.h"
#include "rules/UnitServer.h"
#include "world/WorldSeams.h"

namespace sampletest {

class RunningScenario1936 : public StartedScenario1936 {
 protected:
  void SetUp() override {
    StartedScenario1936::SetUp();
    Start();
    if (HasFatalFailure()) return;
    unitServer = std::make_unique<UnitServer>();
    combatServer = std::make_unique<CombatServer>();
    receiver.SetServer(2, combatServer.get());
    receiver.SetServer(3, unitServer.get());
  }
  void TearDown() override {
    for (Country* c : CountryTable)
      if (c) c->DestroyAI();
    scheduler.Clear();
    scheduler.SendOutgoing();
    AIEventRouter::Clear();
    receiver.SetServer(2, nullptr);
    receiver.SetServer(3, nullptr);
    unitServer.reset();
    combatServer.reset();
    StartedScenario1936::TearDown();
  }
  // Both countries at war with each other, and the computer opponent told.
  static void DeclareWar(Country& a, Country& b) {
    a.BeginWarWith(b.GetIndex());
    b.BeginWarWith(a.GetIndex());
    AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, a.GetIndex(), b.GetIndex());
  }
  // From here on each hour, and one tick of it, also reach every country and its units as the
  // game's clock sends them (upkeep, missions, the hourly occupation check that starts battles
  // against what stands in a unit's province, raids that fall due), and the provinces take the
  // battles made in them.
  void RunWholeHours() {
    wholeHours = true;
    if (!worldSeams) worldSeams.emplace(InstallWorldSeams, RemoveWorldSeams);
  }
  void Hour() {
    GameDate now = timer.date;
    now.AddHours(1);
    timer.SetDate(now);
    if (wholeHours) {
      TimerHourEvent hour(CKQEVT_TIMER_HOUR, kBroadcastId);
      hour.Record().hours = 1;
      for (Country* c : CountryTable)
        if (c) c->HandleEvent(&hour);
      // One of the clock's ticks within the hour: the raiders' searches fall due on it.
      SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
      for (Country* c : CountryTable)
        if (c) c->HandleEvent(&tick);
    }
    scheduler.RunAll();
    scheduler.SendOutgoing();
  }

  ScopedSeams aiSeams{InstallAISeams, RemoveAISeams};
  ScopedSeams rulesSeams{InstallRulesSeams, RemoveRulesSeams};
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameReceiver receiver;
  ScopedService<GameReceiver> receiverService{TheGameReceiver, &receiver};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  // A game runs: arrivals reach the computer opponent.
  static GameFacts* Running() {
    static GameFacts facts;
    facts.running = true;
    return &facts;
  }
  ScopedValue<GameFacts* (*)()> runningGame{TheSessionState.game, &RunningScenario1936::Running};
  std::unique_ptr<UnitServer> unitServer;
  std::unique_ptr<CombatServer> combatServer;
  bool wholeHours = false;
  std::optional<ScopedSeams> worldSeams;
};

}  // namespace sampletest
