// Two machines in one process, joined by the loopback network: the host runs the clock and
// the client follows it hour by hour.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "platform/TickSource.h"
#include "rules/SessionReceiver.h"
#include "shell/GameSession.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "core/UserSettings.h"

namespace {

// Keeps the random value of each hour in order and counts the days, so that two machines can be
// compared hour by hour.
class HourLog : public GameSession {
 public:
  int HandleEvent(CKQEvent* e) override {
    if (e->GetType() == CKQEVT_TIMER_HOUR)
      hourValues.push_back(static_cast<uint32_t>(reinterpret_cast<TimerHourPayload*>(e->GetPayload())->randomValue));
    if (e->GetType() == CKQEVT_TIMER_DAY) ++days;
    return GameSession::HandleEvent(e);
  }
  std::vector<uint32_t> hourValues;
  int days = 0;
};

// Holds all that one machine owns. The event system works through globals, so just one machine is
// current at a time, and Activate must come before any work on it.
struct Machine {
  platform::ManualTickSource ticks;
  GameTimer* timer = nullptr;
  Scheduler scheduler;
  NetSession session;
  SessionReceiver receiver;
  HourLog game;

  Machine(LoopbackNetwork& network, uint32_t playerId, bool host) {
    session.active = true;
    session.host = host;
    session.localPlayerId = playerId;
    session.hostPlayerId = 1;
    session.transport = network.Join(playerId);
    game.running = true;
    game.started = true;
    // Create shuts down a timer it finds, so without this the second machine would free the first
    // one's.
    TheGameTimer = nullptr;
    GameTimer::Create(15, &ticks);
    timer = TheGameTimer;
    // Day 20 of the last month: 10 days, or 240 hours, before the year boundary the test must
    // cross.
    timer->date = GameDate(0, 20, 11, 1936);
  }
  ~Machine() {
    // Shutdown works on the global, which may hold the other machine's timer by now.
    TheGameTimer = timer;
    GameTimer::Shutdown();
  }

  void Activate() {
    TheGameTimer = timer;
    TheScheduler = &scheduler;
    TheNetSession = &session;
    TheSessionReceiver = &receiver;
    TheGameSession = &game;
  }

  // One pass of the game frame.
  void Frame(uint32_t elapsedTicks) {
    Activate();
    ticks.Tick(elapsedTicks);
    // Received hours are queued before RunAll, so they run in this frame; sending comes last, so
    // the hours just run leave in it too.
    session.ReceiveAll();
    GameClock::Tick();
    scheduler.RunAll();
    scheduler.SendOutgoing();
  }
};

TEST(LoopbackGame, TwoMachinesStayInStepOverManyHours) {
  // The machines swap these every frame; what was there before comes back at the end.
  ScopedValue ownTimer(TheGameTimer);
  ScopedValue ownScheduler(TheScheduler);
  ScopedValue ownNetSession(TheNetSession);
  ScopedValue ownReceiver(TheSessionReceiver);
  ScopedValue ownGameSession(TheGameSession);
  UserSettings settings;
  settings.gameSpeed = 7;
  ScopedService settingsService(TheUserSettings, &settings);
  qortest::LedCountry<> playerCountry(1);
  LocalPlayer& player = *playerCountry;
  ScopedService playerService(TheLocalPlayer, &player);
  {
    LoopbackNetwork network;
    Machine host(network, 1, true), client(network, 2, false);
    host.Activate();
    host.timer->Resume();
    client.Activate();
    client.timer->Resume();

    std::mt19937 jitter(3);
    for (int frame = 0; frame < 3000; ++frame) {
      host.Frame(1 + jitter() % 5);
      client.Frame(1 + jitter() % 5);
    }
    client.Frame(0);  // takes the host's last hour

    EXPECT_TRUE(host.timer->date == client.timer->date);
    EXPECT_GT(host.game.hourValues.size(), 2000u);
    EXPECT_EQ(host.game.hourValues, client.game.hourValues);
    EXPECT_EQ(host.game.days, client.game.days);
    EXPECT_TRUE(host.timer->date.IsAfter(GameDate(0, 0, 0, 1937)));  // a year boundary crossed
    EXPECT_EQ(client.timer->hourFraction, 0.0f);                     // the client never counts hours
  }
}

}  // namespace
