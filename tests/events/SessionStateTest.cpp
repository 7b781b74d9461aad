// The session questions answered from the owners' facts alone, and the event routing table
// with stand-in handlers: no subsystem above the foundation takes part.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EventWorld.h"
#include "core/Log.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "support/ScopedService.h"

namespace {

using qortest::EventWorld;
using qortest::Simple;

// The facts the tests write to directly. They are globals because the lookups installed in SetUp
// are lambdas without captures, stored as plain function pointers, and so can reach only objects
// with static storage.
NetworkFacts g_network;
GameFacts g_game;
FrontEndFacts g_frontEnd;
// Null stands for no local player. SetUp does not reset it, so a test that sets it must put it
// back before its player goes out of scope.
LocalPlayerFacts* g_player = nullptr;

// Every owner present, with the facts above; the lookups are put back afterwards.
class SessionStateTest : public EventWorld {
 protected:
  // The facts outlive each test, so they are cleared here; otherwise a started game or a client
  // session would leak into the next test.
  void SetUp() override {
    EventWorld::SetUp();
    g_network = {};
    g_game = {};
    g_frontEnd = {};
    TheSessionState.network = [] { return &g_network; };
    TheSessionState.game = [] { return &g_game; };
    TheSessionState.frontEnd = [] { return &g_frontEnd; };
    // This lookup is changed through exchange and store rather than plain assignment, so its old
    // value is kept by hand and TearDown has to store it back.
    oldPlayer = TheSessionState.localPlayer.exchange([] { return g_player; });
  }
  void TearDown() override {
    TheSessionState.localPlayer.store(oldPlayer);
    EventWorld::TearDown();
  }
  // These three remember the lookups when the fixture is constructed, before SetUp replaces them,
  // and restore them when it is destroyed, after TearDown. A test may therefore overwrite any of
  // the three without cleaning up.
  ScopedValue<NetworkFacts* (*)()> network{TheSessionState.network};
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game};
  ScopedValue<FrontEndFacts* (*)()> frontEnd{TheSessionState.frontEnd};
  LocalPlayerFacts* (*oldPlayer)() = nullptr;
};

TEST_F(SessionStateTest, QuestionsReadTheOwnersFacts) {
  // The rows below fill this by position: the owners' facts first, then the eight expected answers
  // in the order the loop asks for them.
  struct Case {
    const char* name;
    NetworkFacts network;
    GameFacts game;
    uint8_t frontEnd;
    bool authority, networkActive, multiplayer, running, frontEndShown, tutorial, started, waiting;
  };
  // The second network flag counts only while the session is active: the client row {true, false,
  // 2} is no authority, yet the closed session {false, false, 2} is. The multiplayer answer
  // follows the count alone, so it is true for the closed session with 2 and false for the active
  // session of 1.
  const Case cases[] = {
      {"all clear", {}, {}, 0, true, false, false, false, false, false, false, false},
      {"host", {true, true, 3}, {}, 0, true, true, true, false, false, false, false, false},
      {"client", {true, false, 2}, {}, 0, false, true, true, false, false, false, false, false},
      {"closed session keeps its count", {false, false, 2}, {}, 0, true, false, true, false, false, false, false,
       false},
      {"session of one", {true, true, 1}, {}, 0, true, true, false, false, false, false, false, false},
      {"running", {}, {true, false, false, true, false}, 0, true, false, false, true, false, false, true, false},
      {"running behind the front end", {}, {false, false, false, true, true}, 1, true, false, false, false, true,
       true, false, false},
      {"waiting", {}, {true, false, true, true, false}, 0, true, false, false, true, false, false, true, true},
  };
  // Whole structs are assigned on each pass, so no fact carries over from the row before.
  for (const Case& c : cases) {
    g_network = c.network;
    g_game = c.game;
    g_frontEnd.active = c.frontEnd;
    EXPECT_EQ(IsAuthority(), c.authority) << c.name;
    EXPECT_EQ(IsNetworkActive(), c.networkActive) << c.name;
    EXPECT_EQ(IsMultiplayerGame(), c.multiplayer) << c.name;
    EXPECT_EQ(IsGameRunning(), c.running) << c.name;
    EXPECT_EQ(IsFrontEndActive(), c.frontEndShown) << c.name;
    EXPECT_EQ(IsTutorialGame(), c.tutorial) << c.name;
    EXPECT_EQ(HasGameStarted(), c.started) << c.name;
    EXPECT_EQ(IsWaitingForPlayers(), c.waiting) << c.name;
  }
  // The getters must return the owner's own object, not a copy, since callers change facts through
  // it.
  EXPECT_EQ(GetGameFacts(), &g_game);
  EXPECT_EQ(GetNetworkFacts(), &g_network);
  // The facts are still those of the last row, "waiting", so there is a set flag to clear. A row
  // added after it without that flag would make this check pass for nothing.
  StopWaitingForPlayers();
  EXPECT_FALSE(g_game.waitingForPlayers);
}

TEST_F(SessionStateTest, WithoutOwnersTheMachineIsAnAuthorityWithNoGame) {
  // These facts say the opposite of every answer expected below, a client in a game of four with
  // every game flag set, so the answers can come only from the missing lookups.
  g_network = {true, false, 4};
  g_game = {true, true, true, true, true};
  g_frontEnd.active = 1;
  // No lookup installed, or one that finds no session.
  NetworkFacts* (*const lookups[])() = {nullptr, [] { return static_cast<NetworkFacts*>(nullptr); }};
  for (auto lookup : lookups) {
    TheSessionState.network = lookup;
    EXPECT_TRUE(IsAuthority());
    EXPECT_FALSE(IsNetworkActive());
    EXPECT_FALSE(IsMultiplayerGame());
  }
  TheSessionState.game = nullptr;
  TheSessionState.frontEnd = nullptr;
  EXPECT_EQ(GetGameFacts(), nullptr);
  EXPECT_FALSE(IsGameRunning());
  EXPECT_FALSE(IsTutorialGame());
  EXPECT_FALSE(HasGameStarted());
  EXPECT_FALSE(IsWaitingForPlayers());
  EXPECT_FALSE(IsFrontEndActive());
  StopWaitingForPlayers();  // nobody to tell
  // With no game lookup the call cannot reach g_game, so the flag set at the top has to survive.
  EXPECT_TRUE(g_game.waitingForPlayers);
}

TEST_F(SessionStateTest, TheLocalPlayersPauseIsCounted) {
  EXPECT_EQ(GetLocalPlayer(), nullptr);
  EXPECT_FALSE(IsLocalPlayerPaused());
  LocalPlayerFacts player;
  // Declared after the player, so it is undone first and g_player never points at a destroyed
  // object.
  ScopedValue p(g_player, &player);
  EXPECT_EQ(GetLocalPlayer(), &player);
  player.SetPause(true);
  player.SetPause(true);
  player.SetPause(false);
  EXPECT_TRUE(IsLocalPlayerPaused());  // one pause still held
  player.SetPause(false);
  EXPECT_FALSE(IsLocalPlayerPaused());
  // If this took the count to -1, the next pause would only bring it back to 0 and the player
  // would wrongly read as running.
  player.SetPause(false);  // an extra off does not count below zero
  player.SetPause(true);
  EXPECT_TRUE(IsLocalPlayerPaused());
}

// A date needs both a started game and the installed seams: the first line lacks the start, the
// last one the seams. Day and month are printed as stored, so GameDate(5, 3, 2, 1939) becomes
// 1939-02-03, and the hour is left out.
TEST_F(SessionStateTest, HistoryLinesCarryTheGameDateOnceTheGameHasStarted) {
  InstallEventsSeams();
  HistoryLog("loading");
  g_game.started = true;
  timer.date = GameDate(5, 3, 2, 1939);
  HistoryLog("Germany declares war on %s", "Poland");
  RemoveEventsSeams();
  HistoryLog("no source");
  EXPECT_EQ(ReadFile("history.txt"),
            "loading\n"
            "1939-02-03 : Germany declares war on Poland\n"
            "no source\n");
}

// ---------------------------------------------------------------------------------------

std::vector<std::string> trace;
// What the menu, screen and net session handlers return; read at each call, so a test can change
// them without installing handlers again.
int g_menuAnswer = 0, g_screenAnswer = 0, g_netAnswer = 0;

// A handler is given only the event, so the slot number is built into the function: each slot gets
// an instance of its own.
template <int Slot>
int Record(CKQEvent*) {
  // Indexed directly by slot number, so the names must keep the order of BroadcastSlot and cover
  // every value below Count.
  static const char* const names[] = {"menu",          "local player", "front end", "game session", "game receiver",
                                      "net session",   "map",          "globals",   "screen",       "countries"};
  // Recorded before the answer is chosen, so a handler that ends the broadcast still shows up as
  // the last one reached.
  trace.push_back(names[Slot]);
  if (Slot == static_cast<int>(BroadcastSlot::InGameMenu)) return g_menuAnswer;
  if (Slot == static_cast<int>(BroadcastSlot::GameScreen)) return g_screenAnswer;
  if (Slot == static_cast<int>(BroadcastSlot::NetSession)) return g_netAnswer;
  // The fixed 5 makes it visible in the result that the local player or the front end had the last
  // word.
  return Slot == static_cast<int>(BroadcastSlot::LocalPlayer) || Slot == static_cast<int>(BroadcastSlot::FrontEnd) ? 5
                                                                                                                    : 0;
}

template <int... Slots>
void FillTable(std::integer_sequence<int, Slots...>) {
  (SetBroadcastHandler(static_cast<BroadcastSlot>(Slots), &Record<Slots>), ...);
}

class RoutingTest : public SessionStateTest {
 protected:
  // The routing is cleared before it is filled, so that hooks and game-started steps left by
  // another test cannot write to the trace. The game is set running because broadcasts take the
  // front end's path otherwise.
  void SetUp() override {
    SessionStateTest::SetUp();
    ClearEventRouting();
    FillTable(std::make_integer_sequence<int, static_cast<int>(BroadcastSlot::Count)>());
    trace.clear();
    g_menuAnswer = g_screenAnswer = g_netAnswer = 0;
    g_game.running = true;
  }
  void TearDown() override {
    ClearEventRouting();
    SessionStateTest::TearDown();
  }
};

TEST_F(RoutingTest, BroadcastOffersTheSlotsInTheirOrderWithTheirStops) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    uint16_t type;
    bool started, running;
    int menu, screen, net, result;
    V reached;
  };
  const V early{"menu", "game session", "game receiver", "net session"};
  const V all{"menu", "game session", "game receiver", "net session", "map", "globals", "screen", "countries"};
  const Case cases[] = {
      {"before the start", 50, false, true, 0, 0, 0, 0, early},
      {"started", 50, true, true, 0, 0, 0, 0, all},
      {"the screen takes it", 50, true, true, 0, 3, 0, 3, V(all.begin(), all.end() - 1)},
      {"the menu takes the frame's tick", CKQEVT_TIMER_TICK_LOOP, true, true, 2, 0, 0, 2, {"menu"}},
      {"the game's hour goes on beneath the menu", CKQEVT_TIMER_HOUR, true, true, 1, 0, 0, 0, all},
      {"and so do its other events", 50, true, true, 2, 0, 0, 0, all},
      {"the net session ends it", CKQEVT_BOOTUP_READY, true, true, 0, 0, 3, 3, early},
      {"the net session's other answers go on", 50, true, true, 0, 0, 1, 0, all},
      {"the winner", CKQEVT_GAME_WINNER, true, true, 0, 0, 0, 5, {"menu", "local player"}},
      {"no game runs", 50, true, false, 0, 0, 0, 5, {"menu", "menu", "front end"}},
  };
  for (const Case& c : cases) {
    trace.clear();
    g_game.started = c.started;
    g_game.running = c.running;
    g_menuAnswer = c.menu;
    g_screenAnswer = c.screen;
    g_netAnswer = c.net;
    EXPECT_EQ(ExecEvent(Simple(c.type, kBroadcastId)), c.result) << c.name;
    EXPECT_EQ(trace, c.reached) << c.name;
  }
}

// Undoes the table filled in SetUp and then tries each kind of receiver and hook; an empty trace
// proves that no recording handler survived.
TEST_F(RoutingTest, EmptySlotsAndHooksTakeNothing) {
  ClearEventRouting();
  g_game.started = true;
  EXPECT_EQ(ExecEvent(Simple(50, kBroadcastId)), 0);
  EXPECT_EQ(ExecEvent(Simple(50, TypedId(8, 1))), 0);
  EXPECT_EQ(ExecEvent(Simple(50, TypedId(7, 3))), 0);
  EXPECT_EQ(ExecEvent(new InputEvent(13, kBroadcastId)), 0);
  EXPECT_EQ(ExecEvent(new TickAnimationsEvent(CKQEVT_TICK_ANIMATIONS, kBroadcastId)), 0);
  ExecEvent(Simple(CKQEVT_GAME_STARTED, TypedId(3, 1)));
  EXPECT_TRUE(trace.empty());
}

TEST_F(RoutingTest, TheGameStartedStepsFollowDeliveryAndTheWarsOnlyOnTheAuthority) {
  SetGameStartedStep(GameStartedStep::RelationFlags, [] { trace.push_back("relations"); });
  SetGameStartedStep(GameStartedStep::ReplayWars, [] { trace.push_back("wars"); });
  // Installed from the start, yet missing from the first trace: the game-started event must not
  // set it off.
  SetTickLoopHook([] { trace.push_back("tick loop"); });
  ExecEvent(Simple(CKQEVT_GAME_STARTED, TypedId(3, 1)));
  EXPECT_EQ(trace, (std::vector<std::string>{"relations", "wars"}));

  trace.clear();
  // The steps stay installed; only the network facts change, so the missing "wars" is due to the
  // client role.
  g_network = {true, false, 2};  // a client
  ExecEvent(Simple(CKQEVT_GAME_STARTED, TypedId(3, 1)));
  ExecEvent(Simple(CKQEVT_TIMER_TICK_LOOP, TypedId(3, 1)));
  EXPECT_EQ(trace, (std::vector<std::string>{"relations", "tick loop"}));
}

}  // namespace
