// The host's player-drop window: who is listed, when the drop button wakes, what each
// button does to the session's lag counters, and the drop save's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Globals.h"
#include "engine/GenericButton.h"
#include "events/EventClasses.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/GameSession.h"
#include "shell/PlayerDropWindow.h"
#include "support/DataFolder.h"
#include "ui/PlayerFixture.h"

using namespace dialogtest;

namespace {

// Feeds hand-set lag counters to the window through ServicePlayerDropWindow, whose arguments are
// whether anyone lags and the ticks passed since the last call. Each such call stands for a game
// frame: it opens the window, adds to its wait, or closes it. The open window is reached through
// ActivePlayerDropWindow, which is null once it has closed, so a reference kept from Open must not
// be used after that. A recording link and a recording save writer take the place of the network
// and the disk. The session hook's lambda captures nothing and so finds the fixture's session
// through g_session.
NetSession* g_session = nullptr;

// Every game-winner event the link is asked to send.
class WinnerLink : public NetworkLink {
 public:
  // The decoded event belongs to this method, so the winner is copied out of the payload before
  // the delete. An event that does not decode is skipped.
  void SendEvent(NetworkEvent* event) override {
    if (CKQEvent* e = DecodeNetworkEvent(*event)) {
      if (e->GetType() == CKQEVT_GAME_WINNER)
        winners.push_back(uint32_t{reinterpret_cast<const GameWinnerPayload*>(e->GetPayload())->winner});
      delete e;
    }
  }
  // The receiver is ignored: a winner event sent to two players one by one would be recorded
  // twice.
  void SendEventTo(NetworkEvent* event, uint32_t) override { SendEvent(event); }
  std::vector<uint32_t> winners;
};

std::vector<std::string> g_saved;
int32_t RecordSave(const char* path) {
  g_saved.emplace_back(path);
  return 0;
}

class PlayerDropWindowTest : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    g_saved.clear();
    session.active = true;
    session.host = true;
    session.playerCount = 3;
    session.ownSlot = 0;
    session.localPlayerId = 1;
    for (uint32_t k = 0; k < 3; ++k) {
      PlayerSlot& slot = session.slots[k];
      slot.inUse = 1;
      // Ids are the slot number plus one, so slot 0 has id 1 and matches localPlayerId.
      slot.dpid = k + 1;
      slot.name = "player" + std::to_string(k);
      slot.country = static_cast<int32_t>(10 + k);
    }
    session.slots[0].lagTicks = 20000;  // the local player is never listed
    session.slots[1].lagTicks = 10000;
    // One tick short of being listed, so by default only player1 is in the window.
    session.slots[2].lagTicks = 999;
    g_session = &session;
    TheSessionState.network = []() -> NetworkFacts* { return g_session; };
    game.running = true;
    TheSessionState.game = []() -> GameFacts* { return TheGameSession; };
    globals.startDate = GameDate(0, 0, 0, 1936);
    timer->date = GameDate(0, 0, 0, 1941);
    // The clock must run beforehand, or finding it stopped later would not show that the window
    // stopped it.
    timer->Resume();
    SetNetworkLink(&link);
    SetPendingSaveWriter(RecordSave);
  }
  void TearDown() override {
    // The window goes first, while the screen and the session still exist. Deleting null is
    // harmless when a test has already closed it.
    delete ActivePlayerDropWindow;
    SetPendingSaveWriter(nullptr);
    SetNetworkLink(nullptr);
    TheSessionState.network = nullptr;
    TheSessionState.game = nullptr;
    g_session = nullptr;
    PlayerFixture::TearDown();
  }
  PlayerDropWindow& Open() {
    // Zero ticks, so the drop button's wait starts from nothing and the tests can count it
    // exactly.
    ServicePlayerDropWindow(true, 0);
    EXPECT_TRUE(ActivePlayerDropWindow);
    return *ActivePlayerDropWindow;
  }
  void Click(GenericButton& button) {
    // The centre is worked out before either event, because the click may close the window and
    // take the button with it.
    const int32_t cx = button.x + button.GetWidth() / 2, cy = button.y + button.GetHeight() / 2;
    screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  }
  std::vector<std::string> Listed(const PlayerDropWindow& window) const {
    std::vector<std::string> names;
    for (const auto& row : window.rows) names.push_back(row->name);
    return names;
  }

  NetSession session;
  NetworkOwner owner{1};
  Globals globals;
  GameSession game;
  WinnerLink link;
  Scheduler scheduler;
  // Declared after the objects they point to: members are destroyed in reverse order, so each
  // service ends before its object does.
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  ScopedService<NetSession> sessionService{TheNetSession, &session};
  ScopedService<NetworkOwner> ownerService{TheNetworkOwner, &owner};
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  ScopedService<GameSession> gameService{TheGameSession, &game};
};

TEST_F(PlayerDropWindowTest, ListsOtherPlayersPastAThousandTicksOnceAndStopsTheClock) {
  // Exactly 1000 is already enough to be listed.
  session.slots[2].lagTicks = 1000;
  PlayerDropWindow& window = Open();
  EXPECT_EQ(Listed(window), (std::vector<std::string>{"player1", "player2"}));
  EXPECT_EQ(session.slots[1].lagTicks, 10000u) << "the lag check's ticks are counted once";
  EXPECT_TRUE(screen->windows.Contains(&window));
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_TRUE(window.dropContinueButton->disabled);
  // A second lagging frame keeps the one window.
  ServicePlayerDropWindow(true, 5);
  EXPECT_EQ(ActivePlayerDropWindow, &window);
}

TEST_F(PlayerDropWindowTest, TheDropButtonWakesAfter990TicksAndOnlyOnTheHost) {
  for (bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "client");
    session.host = host;
    PlayerDropWindow& window = Open();
    // The ticks add up over the calls: 0 + 989 leaves the button asleep, and one more makes 990
    // and wakes it on the host.
    ServicePlayerDropWindow(true, 989);
    EXPECT_TRUE(window.dropContinueButton->disabled);
    ServicePlayerDropWindow(true, 1);
    EXPECT_EQ(window.dropContinueButton->disabled, !host);
    ServicePlayerDropWindow(true, 5000);
    EXPECT_EQ(window.dropContinueButton->disabled, !host);
    // The second round needs a fresh window, with its wait back at zero.
    delete ActivePlayerDropWindow;
  }
}

TEST_F(PlayerDropWindowTest, AChangedPlayerCountOrTheLagsEndClosesItAndResetsTheListed) {
  struct Case {
    const char* name;
    bool lagging;
    uint32_t players;
  } cases[] = {{"a player left", true, 2}, {"the lag is over", false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closing the window in the round before set this counter to 0, and without lag nobody would
    // be listed.
    session.slots[1].lagTicks = 10000;
    Open();
    session.playerCount = c.players;
    ServicePlayerDropWindow(c.lagging, 1);
    EXPECT_FALSE(ActivePlayerDropWindow);
    EXPECT_EQ(screen->windows.GetCount(), 0u);
    EXPECT_EQ(session.slots[1].lagTicks, 0u);
    EXPECT_EQ(session.slots[0].lagTicks, 20000u) << "the local player's counter is not its";
    EXPECT_TRUE(timer->IsRunning()) << "the clock runs again past the start date";
    // Otherwise the second round would open with 2 players, and the change to 3 would close the
    // window instead of the lag's end.
    session.playerCount = 3;
  }
}

TEST_F(PlayerDropWindowTest, WaitResetsTheCountersOfTheListedAndCloses) {
  PlayerDropWindow& window = Open();
  ServicePlayerDropWindow(true, 1);
  Click(*window.waitButton);
  EXPECT_FALSE(ActivePlayerDropWindow);
  EXPECT_EQ(session.slots[1].lagTicks, 0u);
  EXPECT_EQ(session.slots[2].lagTicks, 999u) << "not listed";
  EXPECT_EQ(session.slots[1].left, 0);
}

TEST_F(PlayerDropWindowTest, AFailedDropKeepsThePlayerListedAndInTheGame) {
  // No transport: the session cannot drop anyone.
  PlayerDropWindow& window = Open();
  ServicePlayerDropWindow(true, 1000);
  ASSERT_FALSE(window.dropContinueButton->disabled);
  Click(*window.dropContinueButton);
  // Must stop the test on failure: the lines below read the window, which would be gone.
  ASSERT_EQ(ActivePlayerDropWindow, &window) << "the window stays open";
  EXPECT_EQ(Listed(window), std::vector<std::string>{"player1"});
  EXPECT_STREQ(window.rows[0]->mark, "??????");
  EXPECT_EQ(session.slots[1].left, 0);
  // The counter starts again from 0 even though the drop failed; only the row stays.
  EXPECT_EQ(session.slots[1].lagTicks, 0u);
}

TEST_F(PlayerDropWindowTest, SaveAndQuitSavesUnderTheYearThenEndsTheGameEverywhere) {
  PlayerDropWindow& window = Open();
  // Saving does not wait for the 990 ticks: one is enough here.
  ServicePlayerDropWindow(true, 1);
  Click(*window.saveQuitButton);
  EXPECT_EQ(window.saveRequested, 1);
  EXPECT_STREQ(game.Path, "scenarios\\save games\\playerdrop1941.kqg");
  EXPECT_EQ(game.SavePending, 1);
  // The click only marks the save as pending; the writer is called here.
  game.ProcessPending();
  EXPECT_EQ(g_saved, std::vector<std::string>{"scenarios\\save games\\playerdrop1941.kqg"});
  // The next event ends the game on every machine.
  ServicePlayerDropWindow(true, 1);
  EXPECT_FALSE(ActivePlayerDropWindow);
  // The winner event passes through the scheduler, so it reaches the link only after both calls.
  TheScheduler->RunAll();
  TheScheduler->SendOutgoing();
  EXPECT_EQ(link.winners, std::vector<uint32_t>{0xFFFFFFFFu});
}

TEST_F(PlayerDropWindowTest, ASecondDropSaveInOneYearTakesANewName) {
  EXPECT_EQ(PlayerDropSaveName(1941), "scenarios\\save games\\playerdrop1941.kqg");
  Put("scenarios/save games/playerdrop1941.kqg", "first");
  // The first name has no number, so the second save of a year gets _2. The check is for files on
  // disk, and 1942 is still free.
  EXPECT_EQ(PlayerDropSaveName(1941), "scenarios\\save games\\playerdrop1941_2.kqg");
  Put("scenarios/save games/playerdrop1941_2.kqg", "second");
  EXPECT_EQ(PlayerDropSaveName(1941), "scenarios\\save games\\playerdrop1941_3.kqg");
  EXPECT_EQ(PlayerDropSaveName(1942), "scenarios\\save games\\playerdrop1942.kqg");
}

}  // namespace
