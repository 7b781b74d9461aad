#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EventWorld.h"
#include "engine/PriorityList.h"
#include "data/Globals.h"
#include "engine/UIElement.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/Posting.h"
#include "platform/ErrorPrompt.h"
#include "platform/TickSource.h"
#include "rules/SessionReceiver.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "core/UserSettings.h"

namespace {

using qortest::CountingElement;
using qortest::EventWorld;

// Notes the broadcast events of a running game, with the hours and values they carry.
class ClockSession : public GameSession {
 public:
  int HandleEvent(CKQEvent* e) override {
    types.push_back(e->GetType());
    if (e->GetType() == CKQEVT_TIMER_HOUR)
      hourValues.push_back(static_cast<uint32_t>(reinterpret_cast<TimerHourPayload*>(e->GetPayload())->randomValue));
    // The base class still gets the event, so the recorder changes nothing in how the session
    // answers.
    return GameSession::HandleEvent(e);
  }
  std::vector<uint16_t> types;
  std::vector<uint32_t> hourValues;
};

class GameClockTest : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // Create shuts down any timer it finds: the world's own must not be found.
    noTimer.emplace(TheGameTimer, nullptr);
    ASSERT_TRUE(GameTimer::Create(15, &ticks));
    clock = TheGameTimer;
    clock->date = GameDate(0, 0, 0, 1936);
    session.running = true;
    sessionService.emplace(TheGameSession, &session);
    settingsService.emplace(TheUserSettings, &settings);
    playerService.emplace(TheLocalPlayer, &player);
    receiverService.emplace(TheSessionReceiver, &receiver);
    animationsService.emplace(AnimationList, &animations);
    animations.Insert(&element, 1, 0);
    clock->Resume();
  }
  void TearDown() override {
    animations.Remove(&element, 0);
    animationsService.reset();
    receiverService.reset();
    playerService.reset();
    settingsService.reset();
    sessionService.reset();
    GameTimer::Shutdown();
    noTimer.reset();
    EventWorld::TearDown();
  }

  // The timer-date events queued by the clock, taken off the queue.
  std::vector<uint32_t> TakeTimerDates() {
    std::vector<uint32_t> hours;
    // Events taken off the queue belong to the caller, hence the delete for other types too. They
    // are dropped without being run, so clock->date stays where it was however many hours are
    // taken.
    while (CKQEvent* e = scheduler.GetNextDue()) {
      if (e->GetType() == CKQEVT_TIMER_DATE) {
        // Both flags are set: the hour runs on this machine and also goes out to the other
        // players.
        EXPECT_EQ(e->sendFlag, 1);
        EXPECT_EQ(e->localFlag, 1);
        EXPECT_TRUE(e->GetReceiver() == kSessionReceiverId);
        hours.push_back(static_cast<uint32_t>(reinterpret_cast<TimerHourPayload*>(e->GetPayload())->hours));
      }
      delete e;
    }
    return hours;
  }

  platform::ManualTickSource ticks;
  GameTimer* clock = nullptr;
  ClockSession session;
  UserSettings settings;
  qortest::LedCountry<> playerCountry{1};
  LocalPlayer& player = *playerCountry;
  SessionReceiver receiver;
  PriorityList animations;
  CountingElement element;
  std::optional<ScopedService<GameTimer>> noTimer;
  std::optional<ScopedService<GameSession>> sessionService;
  std::optional<ScopedService<UserSettings>> settingsService;
  std::optional<ScopedService<LocalPlayer>> playerService;
  std::optional<ScopedService<SessionReceiver>> receiverService;
  std::optional<ScopedService<PriorityList>> animationsService;
};

TEST_F(GameClockTest, SpeedTableTurnsTicksIntoHourFractions) {
  settings.gameSpeed = 0;  // 500 ticks an hour: 7.5 s at 15 ms
  // The running counter starts at 1.
  ticks.Tick(498);
  // The starting 1 and these 498 make 499 ticks, one short of the 500 for an hour; the next tick
  // completes it.
  GameClock::Tick();
  EXPECT_EQ(clock->ticksPerHour, 500u);
  EXPECT_TRUE(TakeTimerDates().empty());
  ticks.Tick(1);
  GameClock::Tick();
  EXPECT_EQ(TakeTimerDates(), (std::vector<uint32_t>{1}));
  EXPECT_FLOAT_EQ(clock->hourFraction, 0.0f);
  // Animations get the 498 and 1 ticks fed in, without the running counter's initial 1.
  EXPECT_EQ(element.ticks, 499u);
}

TEST_F(GameClockTest, AtMostOneHourAFrameAndTheRestOfTheWholeHoursIsDropped) {
  settings.gameSpeed = 5;  // 10 ticks an hour
  ticks.Tick(33);  // and the counter's first 1
  GameClock::Tick();
  EXPECT_EQ(TakeTimerDates(), (std::vector<uint32_t>{1}));
  // 34 ticks at 10 an hour are 3.4 hours: one is posted, two are dropped and only the 0.4 is
  // carried over.
  EXPECT_NEAR(clock->hourFraction, 0.4f, 1e-5);

  settings.gameSpeed = 7;  // 2 ticks an hour: hours would come every 30 ms
  ticks.Tick(20);
  GameClock::Tick();
  // 20 ticks at 2 an hour add 10 hours to the carried 0.4, and again a single hour goes out. The
  // frame after it finds just the fraction, which shows that the other nine were not saved up.
  EXPECT_EQ(TakeTimerDates(), (std::vector<uint32_t>{1}));
  GameClock::Tick();  // no new ticks: nothing more
  EXPECT_TRUE(TakeTimerDates().empty());
}

TEST_F(GameClockTest, ADueDatedEventHoldsTheClockAndItsTicksAreDropped) {
  settings.gameSpeed = 5;
  ticks.Tick(9);
  GameClock::Tick();
  EXPECT_FLOAT_EQ(clock->hourFraction, 0.0f);  // the first hour went out
  // Running the first hour moves the date and empties the queue, so the event posted next is the
  // only one left to be counted below.
  scheduler.RunAll();
  PostEventLocalAt(new SimpleEvent(1, TypedId(3, 1)), clock->date);  // due now, not yet run
  ticks.Tick(25);
  GameClock::Tick();
  // The 25 ticks would be 2.5 hours, but the waiting event holds the date: no hour is queued and
  // no fraction is kept.
  EXPECT_FLOAT_EQ(clock->hourFraction, 0.0f);
  EXPECT_EQ(scheduler.GetCount(), 1u);
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);

  scheduler.RunAll();
  ticks.Tick(5);
  GameClock::Tick();
  // Had the 25 held ticks been saved, 30 ticks would have made 3 whole hours and left a fraction
  // of 0 instead of 0.5.
  EXPECT_NEAR(clock->hourFraction, 0.5f, 1e-6);  // only the ticks since the wait
}

TEST_F(GameClockTest, AClientPostsNoHoursButAnimates) {
  NetSession client;
  // An active session that is not the host makes this machine a client. Its ticks would be worth
  // several hours at speed 7, yet it posts none, since a client takes its hours from the host.
  client.active = true;
  ScopedService clientSession(TheNetSession, &client);
  settings.gameSpeed = 7;
  ticks.Tick(10);
  GameClock::Tick();
  EXPECT_TRUE(scheduler.IsIdle());
  EXPECT_EQ(element.ticks, 10u);
}

// The computer leads every country: nobody can pause, the running clock posts its hours.
TEST_F(GameClockTest, WithoutALocalPlayerTheRunningClockCountsGameTime) {
  playerService.reset();
  ScopedService noPlayer(TheLocalPlayer, static_cast<LocalPlayer*>(nullptr));
  ASSERT_EQ(GetLocalPlayer(), nullptr);
  settings.gameSpeed = 7;
  ticks.Tick(GameClock::kTicksPerHour[7]);
  GameClock::Tick();
  EXPECT_EQ(TakeTimerDates(), std::vector<uint32_t>{1});
  clock->Stop();
  ticks.Tick(GameClock::kTicksPerHour[7]);
  GameClock::Tick();
  EXPECT_TRUE(TakeTimerDates().empty());
}

TEST_F(GameClockTest, AStoppedOrPausedClockCountsNoGameTimeButAnimationsGoOn) {
  settings.gameSpeed = 7;
  clock->Stop();
  ticks.Tick(6);
  // The first 6 ticks fall while the clock is stopped and the next 6 while the player is paused.
  // Both reach the animations, 12 in all, and neither moves the running counter from its initial
  // 1.
  player.SetPause(true);
  clock->Resume();
  ticks.Tick(6);
  GameClock::Tick();
  EXPECT_EQ(element.ticks, 12u);
  EXPECT_TRUE(scheduler.IsIdle());
  EXPECT_EQ(clock->runningTicks.load(), 1u);

  // The pause count goes from 1 to 2, back to 1, and reaches 0 only with the second release.
  player.SetPause(true);
  player.SetPause(false);
  EXPECT_TRUE(player.IsPaused());  // counted: one pause still held
  player.SetPause(false);
  // The case does not call Resume again: once the last pause is released, these 2 ticks count and
  // make the hour.
  ticks.Tick(2);
  GameClock::Tick();
  EXPECT_EQ(TakeTimerDates(), (std::vector<uint32_t>{1}));
}

TEST_F(GameClockTest, ResumeWaitsForPlayersAndThePauseWindow) {
  clock->Stop();
  session.waitingForPlayers = true;
  clock->Resume();
  EXPECT_FALSE(clock->IsRunning());
  // Cleared before the pause window is shown, so that the second refusal can come only from the
  // window.
  session.waitingForPlayers = false;
  player.pauseWindowShown = 1;
  clock->Resume();
  EXPECT_FALSE(clock->IsRunning());
  player.pauseWindowShown = 0;
  clock->Resume();
  EXPECT_TRUE(clock->IsRunning());
}

TEST_F(GameClockTest, CrossingAYearRaisesDayMonthYearAndAnotherYearInOrder) {
  // Fields are hour, day, month and year, the first three counted from zero: this is the last hour
  // of day 29 of month 11, the end of the year.
  clock->date = GameDate(23, 29, 11, 1935);
  GameClock::AdvanceDate(1);
  EXPECT_TRUE(clock->date == GameDate(0, 0, 0, 1936));
  // The events are here without a scheduler run, so AdvanceDate hands them to the session
  // directly, smallest unit first.
  EXPECT_EQ(session.types, (std::vector<uint16_t>{CKQEVT_TIMER_DAY, CKQEVT_TIMER_MONTH, CKQEVT_TIMER_YEAR,
                                                  CKQEVT_EYR_ADD_ANOTHER_YEAR}));
  session.types.clear();
  GameClock::AdvanceDate(1);
  EXPECT_TRUE(session.types.empty());
  // The date stands at hour 1, so 23 more hours reach hour 0 of day 1: a new day, but no new
  // month.
  GameClock::AdvanceDate(23);
  EXPECT_EQ(session.types, (std::vector<uint16_t>{CKQEVT_TIMER_DAY}));
}

TEST_F(GameClockTest, TheCalendarStaysWithinItsBounds) {
  clock->date = GameDate(0, 0, 0, 1966);
  GameClock::AdvanceDate(1);
  // At the upper bound the step is not taken at all, and no event is raised for it.
  EXPECT_TRUE(clock->date == GameDate(0, 0, 0, 1966));
  EXPECT_TRUE(session.types.empty());

  clock->date = GameDate(5, 3, 2, 1920);
  GameClock::AdvanceDate(1);
  // A date below the range is lifted to the first hour of 1935; the hour asked for is not added on
  // top.
  EXPECT_TRUE(clock->date == GameDate(0, 0, 0, 1935));
}

TEST_F(GameClockTest, TheSessionReceiverRunsEachHourWithTheSendersRandomValue) {
  NetSession hosted;
  hosted.active = true;
  hosted.host = true;
  ScopedService hostedSession(TheNetSession, &hosted);
  settings.gameSpeed = 7;
  ticks.Tick(2);
  GameClock::Tick();
  CKQEvent* timerDate = scheduler.PeekNext();
  ASSERT_NE(timerDate, nullptr);
  // Copied out now, because RunAll takes the event off the queue.
  const uint32_t value = reinterpret_cast<TimerHourPayload*>(timerDate->GetPayload())->randomValue;
  scheduler.RunAll();
  EXPECT_TRUE(clock->date == GameDate(1, 0, 0, 1936));
  EXPECT_EQ(receiver.randomValue, value);
  EXPECT_EQ(session.hourValues, (std::vector<uint32_t>{value}));
  EXPECT_EQ(scheduler.GetOutgoingCount(), 1u);  // the hour goes to the other players too
  scheduler.SendOutgoing();
}

TEST_F(GameClockTest, TheSessionReceiverRunsOnlyTheHourCountsARealHostSends) {
  // A signed count: zero or less runs nothing; more than a day's hours is dropped.
  const struct {
    uint32_t hours;
    int ran;
  } cases[] = {{0, 0}, {0xFFFFFFFFu, 0}, {0x80000000u, 0}, {25, 0}, {0x7FFFFFFFu, 0}, {3, 3}, {24, 24}};
  for (const auto& c : cases) {
    clock->date = GameDate(0, 0, 0, 1936);
    session.hourValues.clear();
    TimerHourEvent event(CKQEVT_TIMER_DATE, kSessionReceiverId);
    event.Record().hours = c.hours;
    event.Record().randomValue = 7;
    receiver.HandleEvent(&event);
    // Each hour that runs raises its own hour event, so a count of 24 gives 24 entries and moves
    // the date to hour 0 of day 1. A refused count leaves both the list and the date untouched.
    EXPECT_EQ(static_cast<int>(session.hourValues.size()), c.ran) << c.hours;
    GameDate expected(0, 0, 0, 1936);
    expected.AddHours(c.ran);
    EXPECT_TRUE(clock->date == expected) << c.hours;
  }
}

TEST_F(GameClockTest, SetDateMovesTheRunningTicksToTheDate) {
  Globals globals;
  globals.startDate = GameDate(0, 0, 0, 1936);
  ScopedService scenario(TheGlobals, &globals);
  // The calendar counts ticks from the scenario's start at the clock's rate, as the shell's
  // seam tells it.
  struct TickScaleScope {
    TickScaleScope() {
      // The globals are read at each call, not at installation, so the rate of 10 set further down
      // is the one used.
      InstallTickScaleSource([] {
        return TickScale{TheGlobals->startDate.ToHours(), static_cast<int>(TheGameTimer->ticksPerHour)};
      });
    }
    ~TickScaleScope() { InstallTickScaleSource(nullptr); }
  } scale;
  clock->ticksPerHour = 10;
  clock->SetDate(GameDate(0, 2, 0, 1936));
  // Two days are 48 hours, and at 10 ticks an hour that is 480.
  EXPECT_EQ(clock->runningTicks.load(), 480u);
  GameDate back;
  back.FromTicks(480);
  EXPECT_TRUE(back == GameDate(0, 2, 0, 1936));
}

// A scenario's start date is read after the clock has taken ticks: the count goes back
// below what was taken. At every speed the hours must come on afterwards.
TEST_F(GameClockTest, ADateSetBackBelowTheTakenTicksKeepsTheClockRunningAtEverySpeed) {
  Globals globals;
  globals.startDate = GameDate(0, 0, 0, 1936);
  ScopedService scenario(TheGlobals, &globals);
  InstallTickScaleSource([] {
    return TickScale{TheGlobals->startDate.ToHours(), static_cast<int>(TheGameTimer->ticksPerHour)};
  });
  for (uint32_t speed = 0; speed < 8; ++speed) {
    settings.gameSpeed = speed;
    ticks.Tick(700);
    GameClock::Tick();
    // Throws away the hour made by the 700 ticks, so that posted holds only what comes after the
    // date is set back.
    TakeTimerDates();
    // Read while the clock runs on: the count restarts at the start date's 0.
    clock->SetDate(globals.startDate);
    std::vector<uint32_t> posted;
    for (int frame = 0; frame < 8; ++frame) {
      ticks.Tick(500);
      GameClock::Tick();
      for (uint32_t h : TakeTimerDates()) posted.push_back(h);
    }
    // 500 ticks a frame are at least one hour at every speed: one hour every frame.
    EXPECT_EQ(posted, std::vector<uint32_t>(8, 1u)) << "speed " << speed;
    // A fraction of 1 or more would mean that whole hours were left over from the jump back.
    EXPECT_LT(clock->hourFraction, 1.0f) << "speed " << speed;
  }
  InstallTickScaleSource(nullptr);
}

TEST_F(GameClockTest, ShutdownDisarmsTheTimer) {
  EXPECT_NE(ticks.GetArmedId(), 0u);
  EXPECT_EQ(ticks.GetIntervalMs(), 15u);
  // TearDown calls Shutdown once more with TheGameTimer already null, so a second call must do
  // nothing. The fixture's clock pointer is dangling from here on.
  GameTimer::Shutdown();
  EXPECT_EQ(TheGameTimer, nullptr);
  EXPECT_EQ(ticks.GetArmedId(), 0u);
}

// The timer object on its own, with the real timer thread or a source that cannot arm.
class GameTimerTest : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    noTimer.emplace(TheGameTimer, nullptr);
    // Answers each prompt at once and keeps its text, so a case can check what was reported
    // without waiting for a user.
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is.
    platform::SetPromptHandler(nullptr);
    noTimer.reset();
    EventWorld::TearDown();
  }
  std::vector<std::string> prompts;
  std::optional<ScopedService<GameTimer>> noTimer;
};

TEST_F(GameTimerTest, TheTimerThreadCountsEveryTickAndRunningTicksOnlyWhileRunning) {
  ClockSession session;
  session.running = true;
  ScopedService sessionService(TheGameSession, &session);
  qortest::LedCountry<> playerCountry{1};
  LocalPlayer& player = *playerCountry;
  ScopedService playerService(TheLocalPlayer, &player);
  ASSERT_TRUE(GameTimer::Create(1));
  GameTimer* timer = TheGameTimer;
  EXPECT_EQ(timer->ticksPerHour, 66u);
  EXPECT_EQ(timer->intervalMs, 1u);
  EXPECT_TRUE(timer->HasTimer());

  auto waitForTicks = [&](uint32_t n) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (timer->totalTicks.load() < n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return timer->totalTicks.load() >= n;
  };
  ASSERT_TRUE(waitForTicks(6));
  EXPECT_EQ(timer->runningTicks.load(), 1u);  // the clock is stopped: only the total grows

  timer->Resume();
  const uint32_t before = timer->totalTicks.load();
  ASSERT_TRUE(waitForTicks(before + 6));
  EXPECT_GT(timer->runningTicks.load(), 1u);
  GameTimer::Shutdown();
  EXPECT_EQ(TheGameTimer, nullptr);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(GameTimerTest, NoTimerMeansCreateFailsAndShutdownReportsIt) {
  platform::ManualTickSource broken;
  broken.Stop();  // refuses every arming
  EXPECT_FALSE(GameTimer::Create(15, &broken));
  ASSERT_NE(TheGameTimer, nullptr);
  EXPECT_FALSE(TheGameTimer->HasTimer());
  // A failed Create still leaves its object in TheGameTimer, and this fixture's TearDown does not
  // shut it down, so the case has to.
  GameTimer::Shutdown();
  EXPECT_EQ(TheGameTimer, nullptr);  // freed anyway
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Timer didn't shut down properly\r\n"), std::string::npos);
}

}  // namespace
