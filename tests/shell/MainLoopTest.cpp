#include "shell/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/PriorityList.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "net/NetworkOwner.h"
#include "shell/GameSession.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"

namespace {

class CountingElement : public ConsoleWindow {
 public:
  int Draw(uint32_t) override {
    ++draws;
    return 0;
  }
  int draws = 0;
};

class RunFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessionService.emplace(TheGameSession, &session);
    consoleService.emplace(TheConsoleWindow, &console);
    overlaysService.emplace(AnimationList, &overlays);
    overlays.Insert(&overlay, 100, 0);
  }
  void TearDown() override {
    overlays.RemoveValue(&overlay);
    overlaysService.reset();
    consoleService.reset();
    sessionService.reset();
    FrameGuard = 0;
    SetFramePacing(true);
    SetFramePacingClock(nullptr);
  }
  GameSession session;
  CountingElement console;
  CountingElement overlay;
  PriorityList overlays;
  std::optional<ScopedService<GameSession>> sessionService;
  std::optional<ScopedService<ConsoleWindow>> consoleService;
  std::optional<ScopedService<PriorityList>> overlaysService;
};

TEST_F(RunFrameTest, DrawsOverlaysAndConsoleOnlyOnceTheGameHasStarted) {
  RunFrame();
  EXPECT_EQ(overlay.draws, 0);
  EXPECT_EQ(console.draws, 0);
  session.started = true;
  RunFrame();
  EXPECT_EQ(overlay.draws, 1);
  EXPECT_EQ(console.draws, 1);
  EXPECT_EQ(FrameGuard, 0);
  // The console is drawn even before the overlay list exists.
  ScopedService noOverlays(AnimationList, nullptr);
  RunFrame();
  EXPECT_EQ(console.draws, 2);
}

TEST_F(RunFrameTest, NestedCallReturnsAtOnce) {
  session.started = true;
  // Stands for a frame already under way. The nested call must leave the guard at 1, since the
  // outer frame still holds it.
  FrameGuard = 1;
  RunFrame();
  EXPECT_EQ(overlay.draws, 0);
  EXPECT_EQ(console.draws, 0);
  EXPECT_EQ(FrameGuard, 1);
}

// A loop without pauses builds the frames of a running clock at most every 8 ms; a frame in
// which the clock stood is built at once, and without pacing every frame is. The pacing reads a
// clock the test steps, so the count is exact on any machine.
TEST_F(RunFrameTest, FramesOfARunningClockComeAtMostEvery8Ms) {
  GameTimer timer;
  ScopedService timerService(TheGameTimer, &timer);
  session.started = true;
  auto now = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
  SetFramePacingClock([&now] { return now; });
  const auto hourFrames = [&](int count, std::chrono::milliseconds step) {
    for (int i = 0; i < count; ++i) {
      now += step;
      timer.date.AddHours(1);
      RunFrame();
    }
  };
  const struct {
    std::chrono::milliseconds step;
    int built;  // of 300 frames of a running clock
  } cases[] = {
      {std::chrono::milliseconds(1), 37},  // at 8, 16, ... 296 ms
      {std::chrono::milliseconds(3), 100},  // every third: at 9, 18, ... 900 ms
      {std::chrono::milliseconds(8), 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step.count());
    SetFramePacing(true);
    overlay.draws = 0;
    RunFrame();
    ASSERT_EQ(overlay.draws, 1) << "the first frame is built at once";
    hourFrames(300, c.step);
    EXPECT_EQ(overlay.draws, 1 + c.built);
    const int drawn = overlay.draws;
    RunFrame();
    EXPECT_EQ(overlay.draws, drawn + 1) << "the clock stood: built at once";
    SetFramePacing(false);
    hourFrames(10, std::chrono::milliseconds(1));
    EXPECT_EQ(overlay.draws, drawn + 11) << "no pacing: every frame";
  }
}

// A two-player session in a running game, seen from one of its machines.
class RunFrameNetTest : public RunFrameTest {
 protected:
  void SetUp() override {
    RunFrameTest::SetUp();
    session.started = true;
    LastPingTick = 0;
    for (uint32_t i = 0; i < 2; ++i) {
      net.slots[i].inUse = 1;
      net.slots[i].dpid = i + 1;
    }
    net.active = true;
    net.playerCount = 2;
    net.hostPlayerId = 1;
  }
  void FrameAt(uint32_t ticks) {
    timer.totalTicks = ticks;
    RunFrame();
  }
  GameTimer timer;
  NetworkOwner owner{1};
  NetSession net;
  // These are declared after the objects they point to, so they are destroyed first.
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  ScopedService<NetworkOwner> ownerService{TheNetworkOwner, &owner};
  ScopedService<NetSession> netService{TheNetSession, &net};
};

TEST_F(RunFrameNetTest, ClientServicesBootupAndPingsTheHostEvery100Ticks) {
  LoopbackNetwork wire;
  auto* hostEnd = wire.Join(1);
  net.transport = wire.Join(2);
  net.localPlayerId = 2;
  net.ownSlot = 1;
  net.bootupPending = 1;
  FrameAt(0);
  EXPECT_EQ(net.bootupPending, 0) << "a client sends its ready once";
  // Empties the host's queue of what the first frame sent, so that a later Receive can only return
  // newer messages.
  NetMessage message;
  while (hostEnd->Receive(message)) {
  }
  FrameAt(100);
  EXPECT_FALSE(hostEnd->Receive(message)) << "no ping within 100 ticks";
  // The gap must exceed 100: from LastPingTick 0, tick 100 is too early and 101 sends.
  FrameAt(101);
  ASSERT_TRUE(hostEnd->Receive(message));
  NetworkEvent received(message.data.data(), message.data.size());
  EXPECT_EQ(received.GetType(), CKQEVT_PING);
  std::unique_ptr<CKQEvent> ping(DecodeNetworkEvent(received));
  ASSERT_NE(ping, nullptr);
  EXPECT_EQ(ping->GetReceiver(), TypedId(8, 1));
  uint32_t slot = 0;
  std::memcpy(&slot, reinterpret_cast<const uint8_t*>(ping->GetPayload()) + offsetof(IntValuePayload, value), 4);
  // The expected 1 is ownSlot; the player id, 2, would fail here.
  EXPECT_EQ(slot, 1u) << "the sender's slot";
  EXPECT_EQ(LastPingTick, 101);
  EXPECT_EQ(net.slots[0].lagTicks, 0u) << "only the authority counts lag";
}

TEST_F(RunFrameNetTest, HostCountsTheLagOfTheOtherPlayers) {
  net.host = true;
  net.localPlayerId = 1;
  FrameAt(0);
  FrameAt(400);
  EXPECT_EQ(net.slots[1].lagTicks, 400u);
  EXPECT_EQ(net.slots[0].lagTicks, 0u);
  // Without this the 500 further ticks would bring the lag to 900.
  net.slots[1].left = 1;
  FrameAt(900);
  EXPECT_EQ(net.slots[1].lagTicks, 400u) << "a player that left never lags";
}

}  // namespace
