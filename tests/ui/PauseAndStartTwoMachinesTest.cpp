// The pause and the players' start across the machines of one session: three players joined
// by the loopback, each with its own player country and game clock; the events cross the real
// network session, which checks whose slot they speak for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "shell/ChatSeams.h"
#include "support/LedCountry.h"
#include "support/LoopbackSession.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/ScenarioGoalWindow.h"
#include "PlayerFixture.h"

namespace {

constexpr uint32_t kGermany = 10;
constexpr uint32_t kItaly = 11;
// Slot 0 (the host) and slot 2 play Germany, slot 1 Italy.
constexpr std::array<uint32_t, 3> kCountries = {kGermany, kItaly, kGermany};
// Timer ticks in one unit of the pause's waiting time, so the thirty units of the tests are 30 *
// 70 = 2100 ticks.
constexpr uint32_t kTicksPerUnit = 70;

// The broadcast handler captures nothing. It finds the machine it runs for through g_current and
// records here the event types that arrived there.
std::array<std::vector<uint16_t>, 3> g_seen;
int g_current = 0;

class PauseAndStartTwoMachines : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    session = std::make_unique<qortest::LoopbackSession>(3);
    InstallChatSeams();
    for (uint32_t c : {kGermany, kItaly}) CountryTable[c] = new Country(c);
    for (auto& seen : g_seen) seen.clear();
    SetBroadcastHandler(BroadcastSlot::Countries, [](CKQEvent* event) {
      g_seen[static_cast<size_t>(g_current)].push_back(event->GetType());
      return TheLocalPlayer ? TheLocalPlayer->GetCountry()->HandleEvent(event) : 0;
    });
    outsideTimer = TheGameTimer;
    for (int i = 0; i < 3; ++i) {
      auto& m = (*session)[i];
      m.frontEnd.active = 0;
      m.game.running = m.game.started = true;
      for (int k = 0; k < 3; ++k) m.session.slots[k].country = static_cast<int32_t>(kCountries[k]);
      timers[i].running.store(1);
    }
    for (int i = 0; i < 3; ++i) {
      Use(i);
      ScopedService<GameScreen> noInterface(TheGameScreen, nullptr);
      players[i] = qortest::LedCountry<>(kCountries[i]);
    }
    Use(0);
  }
  void TearDown() override {
    TheLocalPlayer = nullptr;
    for (int i = 0; i < 3; ++i) {
      Use(i);
      players[i].reset();
    }
    TheGameTimer = outsideTimer;
    SetBroadcastHandler(BroadcastSlot::Countries, nullptr);
    for (uint32_t c : {kGermany, kItaly}) {
      delete CountryTable[c];
      CountryTable[c] = nullptr;
    }
    RemoveChatSeams();
    session.reset();
    PlayerFixture::TearDown();
  }

  void Use(int i) {
    session->Use(i);
    g_current = i;
    TheLocalPlayer = players[i].get();
    TheGameTimer = &timers[i];
  }
  void Settle() {
    for (int round = 0; round < 6; ++round)
      for (int i = 0; i < 3; ++i) {
        Use(i);
        (*session)[i].session.ReceiveAll();
        (*session)[i].scheduler.RunAll();
        (*session)[i].scheduler.SendOutgoing();
      }
  }
  // The pause button of machine i: its own slot, to every machine.
  void PressPause(int i, uint32_t slot) {
    Use(i);
    auto* pause = new PauseEvent(CKQEVT_PAUSE, kBroadcastId);
    pause->Record().playerSlot = slot;
    PostEventNetLocal(pause);
    Settle();
  }
  void PressPause(int i) { PressPause(i, static_cast<uint32_t>(i)); }
  // The next frame on every machine, after the given timer ticks.
  void Frame(uint32_t ticks = 0) {
    for (int i = 0; i < 3; ++i) {
      Use(i);
      timers[i].totalTicks.fetch_add(ticks);
      SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
      players[i]->GetCountry()->HandleEvent(&tick);
    }
    Settle();
  }
  std::vector<bool> Running() {
    std::vector<bool> out;
    for (auto& t : timers) out.push_back(t.IsRunning());
    return out;
  }
  std::vector<bool> Paused() {
    std::vector<bool> out;
    for (auto& p : players) out.push_back(p->pauseWindow->IsPaused());
    return out;
  }

  std::unique_ptr<qortest::LoopbackSession> session;
  std::array<qortest::LedCountry<>, 3> players;
  std::array<GameTimer, 3> timers;
  GameTimer* outsideTimer = nullptr;
};

const std::vector<bool> kAll{true, true, true};
const std::vector<bool> kNone{false, false, false};

TEST_F(PauseAndStartTwoMachines, OnlyThePauserLiftsItsPauseForThirtyUnitsThenAnyoneMay) {
  PressPause(1);
  EXPECT_EQ(Paused(), kAll);
  EXPECT_EQ(Running(), kAll) << "the pause takes hold at the next event";
  Frame();
  EXPECT_EQ(Running(), kNone);
  PressPause(0);
  EXPECT_EQ(Paused(), kAll) << "another player's pause in the first thirty units does nothing";
  // 29 * 70 = 2030 ticks, just short of the limit of 2100, so the press from machine 2 must still
  // be ignored.
  Frame(29 * kTicksPerUnit);
  PressPause(2);
  EXPECT_EQ(Paused(), kAll);
  PressPause(1);
  EXPECT_EQ(Paused(), kNone) << "the pauser lifts it at any time";
  EXPECT_EQ(Running(), kAll);

  // A new pause starts the wait afresh. Its first frame stops the clocks and the second adds the
  // full 2100 ticks.
  PressPause(1);
  Frame();
  Frame(30 * kTicksPerUnit);
  EXPECT_EQ(Running(), kNone);
  PressPause(0);
  EXPECT_EQ(Paused(), kNone) << "after thirty units anyone lifts it";
  EXPECT_EQ(Running(), kAll);
}

TEST_F(PauseAndStartTwoMachines, OnlyThePausersMachinesAreToldAPauseIsAvailableAgain) {
  PressPause(1);
  Frame();
  // The reminder is dated five years on, on the machines that play the pauser's country.
  for (int i = 0; i < 3; ++i) {
    Use(i);
    size_t reminders = 0;
    (*session)[i].scheduler.ForEach([&](CKQEvent* e) { reminders += e->GetType() == CKQEVT_PAUSEADD; });
    // Machine 1 alone plays Italy, the pauser's country; the other two play Germany.
    EXPECT_EQ(reminders, i == 1 ? 1u : 0u) << "machine " << i;
  }
}

TEST_F(PauseAndStartTwoMachines, APauseReminderForAnotherSlotPassesOnUntaken) {
  for (int i = 0; i < 3; ++i) {
    Use(i);
    for (uint32_t slot = 0; slot < 3; ++slot) {
      PauseEvent reminder(CKQEVT_PAUSEADD, kBroadcastId);
      reminder.Record().playerSlot = slot;
      // A result of 3 means the window took the event, and 0 that it passes on to others.
      EXPECT_EQ(players[i]->pauseWindow->HandleEvent(&reminder), slot == static_cast<uint32_t>(i) ? 3 : 0)
          << "machine " << i << ", slot " << slot;
    }
  }
}

TEST_F(PauseAndStartTwoMachines, APauseClaimingAnotherPlayersSlotIsDropped) {
  PressPause(1, 0);
  EXPECT_EQ(Paused(), (std::vector<bool>{false, true, false})) << "only the sender's own machine took it";
  // Slot 7 is beyond the three slots of the session. Machine 2 pauses itself and the others drop
  // the event; machine 1 is still paused from the first press.
  PressPause(2, 7);
  EXPECT_EQ(Paused(), (std::vector<bool>{false, true, true}));
}

TEST_F(PauseAndStartTwoMachines, AnUnpauseDoesNotRestartTheClockWhileWaitingForPlayers) {
  PressPause(0);
  Frame();
  // Set on every machine after the pause has taken hold, so the second press lifts the pause while
  // the clocks must stay stopped.
  for (int i = 0; i < 3; ++i) (*session)[i].game.waitingForPlayers = true;
  PressPause(0);
  EXPECT_EQ(Paused(), kNone);
  EXPECT_EQ(Running(), kNone);
}

TEST_F(PauseAndStartTwoMachines, AClientsStartGoesToAllTheHostsStaysHomeAndTheLastStartsEveryClock) {
  // What one machine knows about all three slots; the machines' tables may differ.
  auto started = [this](int machine) {
    std::vector<bool> out;
    for (int k = 0; k < 3; ++k) out.push_back((*session)[machine].session.slots[k].started != 0);
    return out;
  };
  auto timerStarts = [](int machine) {
    return std::count(g_seen[machine].begin(), g_seen[machine].end(), CKQEVT_START_GAME_TIMER);
  };
  for (int i : {0, 1}) {
    Use(i);
    // Answering the goal window is what posts the player's start. The host goes first, then
    // machine 1.
    ScenarioGoalWindow goal(kCountries[i]);
    goal.Answer();
    Settle();
  }
  EXPECT_EQ(started(0), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(started(1), (std::vector<bool>{false, true, false})) << "the host counts its own start alone";
  EXPECT_EQ(started(2), (std::vector<bool>{false, true, false}));
  // Slot 2 has not started yet, so no machine may have been told to start its clock.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(timerStarts(i), 0);
  Use(2);
  ScenarioGoalWindow goal(kCountries[2]);
  goal.Answer();
  Settle();
  // The host's table is now full, and the order to start must reach each machine exactly once, the
  // host included.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(timerStarts(i), 1) << "machine " << i;
}

TEST_F(PauseAndStartTwoMachines, AStartClaimingAnotherSlotIsDropped) {
  Use(1);
  auto* start = new BootupReadyEvent(CKQEVT_PLAYER_START, kBroadcastId);
  // Machine 1 speaks for slot 2. Neither the host nor machine 2 itself may count that as a start.
  start->Record().player = 2;
  PostEventNetLocal(start);
  Settle();
  EXPECT_EQ((*session)[0].session.slots[2].started, 0);
  EXPECT_EQ((*session)[2].session.slots[2].started, 0);
}

}  // namespace
