// The host drops a real client joined over 127.0.0.1 once it has lagged: the client's
// connection goes, its slot stays marked as left, and the game goes on without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "data/Globals.h"
#include "engine/GenericButton.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "net/NetworkOwner.h"
#include "shell/GameSession.h"
#include "shell/PlayerDropWindow.h"
#include "support/ScopedService.h"
#include "ui/PlayerFixture.h"
#include "ui/QuestionDialog.h"

using namespace dialogtest;

namespace {

class PlayerDropJoinedClientTest : public playertest::PlayerFixture {
 protected:
  struct Machine {
    NetSession session;
    Scheduler scheduler;
  };

  void SetUp() override {
    PlayerFixture::SetUp();
    globals.startDate = GameDate(0, 0, 0, 1936);
    timer->date = GameDate(0, 0, 0, 1941);
    timer->Resume();
    client.session.waitMs = 0;  // the host answers in this same thread
    Use(host);
    host.session.listenAddress = "127.0.0.1";
    host.session.port = 0;
    host.session.EnumConnections();
    ASSERT_TRUE(host.session.Host("host"));
    host.session.ResetPlayers();
    host.session.RefreshPlayers();
    // The client finds the session on 127.0.0.1 and joins it.
    Use(client);
    client.session.port = host.session.ListeningPort();
    ASSERT_TRUE(client.session.EnumConnections());
    ASSERT_TRUE(client.session.InitConnection(1, NetSession::kInitProvider, "127.0.0.1"));
    for (int round = 0; round < 50 && client.session.sessions.empty(); ++round) {
      Use(client);
      client.session.EnumSessions();
      Frame(host);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Use(client);
    ASSERT_EQ(client.session.sessions.size(), 1u);
    ASSERT_EQ(client.session.Join("client", 0), 0u);
    Settle();
    Use(host);
    host.session.RefreshPlayers();
    ASSERT_EQ(host.session.playerCount, 2u);
    clientId = host.session.slots[1].dpid;
    ASSERT_NE(clientId, 0u);
    ASSERT_EQ(client.session.localPlayerId, clientId);
    // Both see the same table, and the game runs.
    client.session.slots = host.session.slots;
    client.session.playerCount = 2;
    client.session.ownSlot = 1;
    for (Machine* m : {&host, &client})
      for (uint32_t k = 0; k < 2; ++k) m->session.slots[k].ready = 1;
    game.running = true;
    TheSessionState.game = []() -> GameFacts* { return TheGameSession; };
  }
  void TearDown() override {
    delete ActivePlayerDropWindow;
    TheSessionState.game = nullptr;
    client.session.CloseSession();
    host.session.CloseSession();
    Use(host);
    PlayerFixture::TearDown();
  }

  void Use(Machine& m) {
    TheNetSession = &m.session;
    TheScheduler = &m.scheduler;
  }
  void Frame(Machine& m) {
    Use(m);
    m.session.Poll();
    m.scheduler.RunAll();
    m.scheduler.SendOutgoing();
  }
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      Frame(host);
      Frame(client);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Use(host);
  }
  void Click(GenericButton& button) {
    const int32_t cx = button.x + button.GetWidth() / 2, cy = button.y + button.GetHeight() / 2;
    screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  }
  QuestionDialog* Question() const {
    for (auto* node = screen->windows.GetHead(); node; node = node->next)
      if (auto* question = dynamic_cast<QuestionDialog*>(node->value)) return question;
    return nullptr;
  }

  Machine host, client;
  uint32_t clientId = 0;
  NetworkOwner owner{1};
  Globals globals;
  GameSession game;
  ScopedValue<Scheduler*> schedulerBefore{TheScheduler};
  ScopedValue<NetSession*> sessionBefore{TheNetSession};
  ScopedService<NetworkOwner> ownerService{TheNetworkOwner, &owner};
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  ScopedService<GameSession> gameService{TheGameSession, &game};
};

TEST_F(PlayerDropJoinedClientTest, TheHostDropsTheLaggingClientAndTheGameGoesOn) {
  // The client has not been heard from: the host's lag check reports it.
  ASSERT_TRUE(host.session.UpdateLag(0, 10000));
  ServicePlayerDropWindow(true, 0);
  ASSERT_TRUE(ActivePlayerDropWindow);
  PlayerDropWindow& window = *ActivePlayerDropWindow;
  ASSERT_EQ(window.laggingPlayers.size(), 1u);
  EXPECT_EQ(window.laggingPlayers[0].playerId, clientId);
  EXPECT_FALSE(timer->IsRunning()) << "the game waits while the window is up";
  ServicePlayerDropWindow(true, PlayerDropWindow::kDropDelay);
  ASSERT_FALSE(window.dropContinueButton->disabled);
  Click(*window.dropContinueButton);
  EXPECT_FALSE(ActivePlayerDropWindow) << "a successful drop closes the window";

  // The slot stays in the table, marked as left and not ready, and gathers no more lag.
  const PlayerSlot& slot = host.session.slots[1];
  EXPECT_EQ(slot.inUse, 1);
  EXPECT_EQ(slot.dpid, clientId);
  EXPECT_EQ(slot.left, 1);
  EXPECT_EQ(slot.ready, 0);
  EXPECT_EQ(slot.lagTicks, 0u);
  EXPECT_EQ(host.session.playerCount, 2u);
  EXPECT_FALSE(host.session.UpdateLag(10000, 30000));
  EXPECT_EQ(slot.lagTicks, 0u);
  // The connection is gone: the transport no longer lists the client.
  const auto players = host.session.transport->Players();
  EXPECT_TRUE(std::none_of(players.begin(), players.end(), [&](const auto& p) { return p.id == clientId; }));

  // The game goes on on the host: the clock runs and nothing ends it.
  EXPECT_TRUE(timer->IsRunning());
  Settle();
  EXPECT_TRUE(host.session.active);
  EXPECT_FALSE(game.gameOver);
  EXPECT_EQ(game.ReturnToFrontEnd, 0u);
  ServicePlayerDropWindow(host.session.UpdateLag(30000, 40000), 100);
  EXPECT_FALSE(ActivePlayerDropWindow) << "no lag is left to show";
  // The dropped client has lost its host and is asked what to do.
  QuestionDialog* question = Question();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->keyPrefix, "HOST_DROP_MSG_CLIENT");
}

}  // namespace
