#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EventWorld.h"
#include "engine/PriorityList.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/GameReceiver.h"
#include "rules/SessionReceiver.h"
#include "scripting/GameEvent.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"

namespace {

using qortest::CountingElement;
using qortest::EventWorld;
using qortest::Heard;
using qortest::Simple;

// Every receiver writes its name into one shared trace, so the order of a chain shows.
std::vector<std::string> trace;

// The destructor reports through a flag owned by the test, so a deletion can be checked without
// touching the freed object. The flag must outlive the unit.
class TracedUnit : public RegisteredObject {
 public:
  explicit TracedUnit(bool* deleted) : deleted(deleted) { AssignNewId(); }
  ~TracedUnit() override { *deleted = true; }
  int HandleEvent(CKQEvent*) override {
    trace.push_back("unit");
    return 3;
  }
  bool* deleted;
};

// The same probe on the other base class, so that deletion is checked for both kinds of run-time
// object.
class TracedAgent : public IdentifiedObject {
 public:
  explicit TracedAgent(bool* deleted) : deleted(deleted) { AssignNewId(); }
  ~TracedAgent() override { *deleted = true; }
  int HandleEvent(CKQEvent*) override {
    trace.push_back("agent");
    return 3;
  }
  bool* deleted;
};

// The name comes from the caller, which lets one class stand for several servers in the same
// trace.
class TracedServer : public FixedIdObject {
 public:
  explicit TracedServer(std::string name) : name(std::move(name)) {}
  int HandleEvent(CKQEvent*) override {
    trace.push_back(name);
    return 3;
  }
  std::string name;
};

class TracedSessionReceiver : public SessionReceiver {
 public:
  int HandleEvent(CKQEvent*) override {
    trace.push_back("session receiver");
    return 3;
  }
};

class TracedScriptedEvent : public GameEvent {
 public:
  using GameEvent::GameEvent;
  int HandleEvent(CKQEvent*) override {
    trace.push_back("scripted event");
    return 3;
  }
};

class TracedTimer : public GameTimer {
 public:
  int HandleEvent(CKQEvent*) override {
    trace.push_back("timer");
    return 0;
  }
};

// Records the call and then runs the real handler, so the session's own reaction to an event is
// kept.
class TracedGameSession : public GameSession {
 public:
  int HandleEvent(CKQEvent* e) override {
    trace.push_back("game session");
    return GameSession::HandleEvent(e);
  }
};

// Passes on the real handler's answer as well, because that answer can end a broadcast, as it does
// for CKQEVT_BOOTUP_READY.
class TracedNetSession : public NetSession {
 public:
  int HandleEvent(CKQEvent* e) override {
    trace.push_back("net session");
    return NetSession::HandleEvent(e);
  }
};

class TracedMap : public Map {
 public:
  int HandleEvent(CKQEvent*) override {
    trace.push_back("map");
    return 3;  // ignored
  }
};

// With the default answer of 0 a broadcast goes on to the countries; a test sets 3 to stop it
// here. Input has its own entry in the trace, so the two routes can be told apart.
class TracedScreen : public GameScreen {
 public:
  int HandleEvent(CKQEvent*) override {
    trace.push_back("screen");
    return answer;
  }
  int HandleInput(CKQEvent*) override {
    trace.push_back("screen input");
    return 3;
  }
  int answer = 0;
};

class TracedMenu : public InGameMenu {
 public:
  int HandleEvent(CKQEvent*) override {
    trace.push_back("menu");
    return answer;
  }
  int answer = 0;
};

class TracedFrontEnd : public FrontEndManager {
 public:
  int Update(CKQEvent*) override {
    trace.push_back("front end");
    return 3;
  }
};

// A country's controller: the country's rules have no part here.
class TracedLeader : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent*) override {
    trace.push_back("country " + std::to_string(GetCountry().GetIndex()));
    return answer;
  }
  int answer = 0;
};

class ProcessingTest : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // The trace is shared by the whole file, so names left by an earlier test would show up in
    // this one.
    trace.clear();
    InitIdRegistries(kNullId, 0);
  }
  void TearDown() override {
    DestroyIdRegistries();
    scheduler.SendOutgoing();
    EventWorld::TearDown();
  }
};

TEST_F(ProcessingTest, KillDeletesRunTimeObjectsOnlyAndOtherEventsAreDispatched) {
  bool unitGone = false, agentGone = false;
  auto* unit = new TracedUnit(&unitGone);
  auto* agent = new TracedAgent(&agentGone);
  const TypedId unitId = *unit->GetTypedId(), agentId = *agent->GetTypedId();
  ASSERT_GE(unitId.type, kFirstRuntimeIdType);

  EXPECT_EQ(ExecEvent(Simple(50, unitId)), 3);
  EXPECT_EQ(ExecEvent(Simple(50, agentId)), 3);
  EXPECT_EQ(trace, (std::vector<std::string>{"unit", "agent"}));

  EXPECT_EQ(ExecEvent(Simple(CKQEVT_KILL, unitId)), 3);
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_KILL, agentId)), 3);
  EXPECT_TRUE(unitGone);
  EXPECT_TRUE(agentGone);
  // A queued event for a deleted object finds nobody.
  EXPECT_EQ(ExecEvent(Simple(50, unitId)), 0);

  Country country(5);
  auto& heard = Heard(country);
  CountryTable[5] = &country;
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_KILL, TypedId(3, 5))), 3);
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{CKQEVT_KILL}));
}

// Within type 2 the id selects the target: 7 goes to the session receiver, the others to the game
// receiver's server in the slot of that number, so 2.9 reaches server 9. Type 7 looks up a
// scripted event by id. An empty slot such as 2.4, or an id nobody holds, gives 0 and leaves the
// trace empty.
TEST_F(ProcessingTest, FixedReceiversAreRoutedByTheirType) {
  TracedSessionReceiver sessionReceiver;
  ScopedService sessionReceiverService(TheSessionReceiver, &sessionReceiver);
  GameReceiver gameReceiver;
  ScopedService gameReceiverService(TheGameReceiver, &gameReceiver);
  TracedServer first("server 1"), combat("server 2"), diplomacy("server 9");
  gameReceiver.SetServer(1, &first);
  gameReceiver.SetServer(2, &combat);
  gameReceiver.SetServer(9, &diplomacy);
  TracedScriptedEvent scripted(12);

  struct Case {
    TypedId receiver;
    int result;
    const char* reached;
  };
  const Case cases[] = {
      {TypedId(8, 1), 3, "session receiver"}, {TypedId(2, 7), 3, "session receiver"},
      {TypedId(2, 1), 3, "server 1"},         {TypedId(2, 2), 3, "server 2"},
      {TypedId(2, 9), 3, "server 9"},         {TypedId(2, 4), 0, nullptr},
      {TypedId(7, 12), 3, "scripted event"},  {TypedId(7, 13), 0, nullptr},
      {TypedId(4, 3), 0, nullptr},            {TypedId(3, 200), 0, nullptr},
  };
  for (const Case& c : cases) {
    trace.clear();
    EXPECT_EQ(ExecEvent(Simple(50, c.receiver)), c.result) << c.receiver.type << "." << c.receiver.id;
    EXPECT_EQ(trace, c.reached ? std::vector<std::string>{c.reached} : std::vector<std::string>{})
        << c.receiver.type << "." << c.receiver.id;
  }

  // Off the authority the rule servers take nothing.
  NetSession client;
  // Active but not host makes this machine a client; server 2 is still in its slot, yet the event
  // returns 0.
  client.active = true;
  ScopedService clientSession(TheNetSession, &client);
  trace.clear();
  EXPECT_EQ(ExecEvent(Simple(50, TypedId(2, 2))), 0);
  EXPECT_TRUE(trace.empty());
}

TEST_F(ProcessingTest, FlagsDecideSendingAndDelivery) {
  NetSession hosted;
  hosted.active = true;
  hosted.host = true;
  ScopedService hostedSession(TheNetSession, &hosted);
  Country country(1);
  auto& heard = Heard(country);
  CountryTable[1] = &country;
  auto* nobody = Simple(50, kNullId);
  nobody->sendFlag = 1;
  EXPECT_EQ(ExecEvent(nobody), 0);
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);

  EXPECT_EQ(ExecEventNetOnly(Simple(50, TypedId(3, 1))), 0);
  EXPECT_EQ(scheduler.GetOutgoingCount(), 1u);
  EXPECT_TRUE(heard.seen.empty());
  scheduler.SendOutgoing();
}

// A copy for the other players is made only while a session is open: alone, a sent event is
// delivered here as ever and leaves nothing queued for the end of the frame.
TEST_F(ProcessingTest, WithoutAnOpenSessionNoCopyIsQueued) {
  Country country(1);
  auto& heard = Heard(country);
  CountryTable[1] = &country;
  EXPECT_EQ(ExecEventNetLocal(Simple(50, TypedId(3, 1))), 3);
  EXPECT_EQ(ExecEventNetOnly(Simple(51, TypedId(3, 1))), 0);
  PostEventNetLocal(Simple(52, TypedId(3, 1)));
  scheduler.RunAll();
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{50, 52}));
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);

  NetSession closed;
  ScopedService closedSession(TheNetSession, &closed);
  EXPECT_EQ(ExecEventNetLocal(Simple(53, TypedId(3, 1))), 3);
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);

  closed.active = true;
  closed.host = true;
  EXPECT_EQ(ExecEventNetLocal(Simple(54, TypedId(3, 1))), 3);
  EXPECT_EQ(scheduler.GetOutgoingCount(), 1u);
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{50, 52, 53, 54}));
  scheduler.SendOutgoing();
}

TEST_F(ProcessingTest, DebugFlagTracesStartAndFinishOfEachEvent) {
  DebugFlag = 1;
  Country country(1);
  Heard(country);
  CountryTable[1] = &country;
  ExecEvent(Simple(46, TypedId(3, 1)));
  TracedMenu menu;
  menu.answer = 3;
  ScopedService menuService(TheInGameMenu, &menu);
  ExecEvent(Simple(78, kBroadcastId));
  EXPECT_EQ(ReadFile("savedebug.txt"),
            "Processing an 46 (_CKQEVT_UNITMOVE_) to 3.1\n"
            "  >>>< Finished 46 (_CKQEVT_UNITMOVE_) to 3.1\n"
            "Processing an 78 (_CKQEVT_GAME_END_) to 65535.-1\n");
}

struct BroadcastWorld {
  TracedTimer timer;
  TracedGameSession session;
  GameReceiver gameReceiver;
  TracedServer allServers{"servers"};
  TracedNetSession net;
  TracedMap map;
  TracedScreen screen;
  OwningList<Country> countries;
  Country* first = new Country(1);
  Country* second = new Country(2);
  TracedLeader& firstLeader = qortest::Lead<TracedLeader>(*first);
  TracedLeader& secondLeader = qortest::Lead<TracedLeader>(*second);
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  ScopedService<GameSession> sessionService{TheGameSession, &session};
  ScopedService<GameReceiver> gameReceiverService{TheGameReceiver, &gameReceiver};
  ScopedService<NetSession> netService{TheNetSession, &net};
  ScopedService<Map> mapService{TheMap, &map};
  ScopedService<GameScreen> screenService{TheGameScreen, &screen};
  ScopedService<OwningList<Country>> countriesService{CountryList, &countries};

  BroadcastWorld() {
    gameReceiver.SetServer(1, &allServers);
    // Running without being started is the state before the game begins, in which a broadcast goes
    // no further than the net session.
    session.running = true;
    // Added as 1 then 2, but a broadcast asks 2 before 1, so the list is walked from its tail.
    countries.AddTail(first);
    countries.AddTail(second);
  }
};

TEST_F(ProcessingTest, BroadcastReachesTheWorldOnlyOnceTheGameHasStarted) {
  BroadcastWorld w;
  EXPECT_EQ(ExecEvent(Simple(50, kBroadcastId)), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"timer", "game session", "servers", "net session"}));

  trace.clear();
  ExecEvent(Simple(CKQEVT_GAME_STARTED, kBroadcastId));
  EXPECT_EQ(trace, (std::vector<std::string>{"timer", "game session", "servers", "net session", "map", "screen",
                                             "country 2", "country 1"}));

  trace.clear();
  w.secondLeader.answer = 3;
  EXPECT_EQ(ExecEvent(Simple(50, kBroadcastId)), 3);
  EXPECT_EQ(trace.back(), "country 2");

  trace.clear();
  w.screen.answer = 3;
  EXPECT_EQ(ExecEvent(Simple(50, kBroadcastId)), 3);
  EXPECT_EQ(trace.back(), "screen");
}

TEST_F(ProcessingTest, BroadcastStopsEarlyAtTheMenuTheNetSessionAndTheWinner) {
  BroadcastWorld w;
  w.session.started = true;
  TracedMenu menu;
  ScopedService menuService(TheInGameMenu, &menu);

  // The network session ends the start-up synchronisation events.
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_BOOTUP_READY, kBroadcastId)), 3);
  EXPECT_EQ(trace, (std::vector<std::string>{"menu", "timer", "game session", "servers", "net session"}));

  // The menu keeps the frame's tick it answers from the game beneath it.
  trace.clear();
  menu.answer = 2;
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_TIMER_TICK_LOOP, kBroadcastId)), 2);
  EXPECT_EQ(trace, (std::vector<std::string>{"menu"}));

  // The game's own events go on beneath it, whatever it answers (a closing menu answers 1):
  // an hour it kept would be lost to this machine alone.
  for (const uint16_t type : {CKQEVT_TIMER_HOUR, CKQEVT_TIMER_DAY, CKQEVT_UNITCONTINUE}) {
    trace.clear();
    menu.answer = 1;
    ExecEvent(Simple(type, kBroadcastId));
    EXPECT_EQ(trace, (std::vector<std::string>{"menu", "timer", "game session", "servers", "net session", "map",
                                               "screen", "country 2", "country 1"}))
        << "event " << type;
  }

  trace.clear();
  ScopedService noMenu(TheInGameMenu, nullptr);
  std::optional<qortest::LedCountry<>> player;
  {
    // The country alone, without the interface a game screen would give it.
    ScopedService<GameScreen> noScreen(TheGameScreen, nullptr);
    player.emplace(7);
  }
  ScopedService playerService(TheLocalPlayer, player->get());
  // The local player's country takes it: the game is over.
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_GAME_WINNER, kBroadcastId)), 3);
  EXPECT_TRUE(trace.empty());  // only the local player's country was asked
}

// No game session is installed here. The menu is asked twice and answers 0 both times, so the
// event falls through to the front end, whose 3 becomes the result.
TEST_F(ProcessingTest, WithoutARunningGameTheFrontEndAnswers) {
  TracedFrontEnd frontEnd;
  frontEnd.active = true;
  ScopedService frontEndService(TheFrontEndManager, &frontEnd);
  TracedMenu menu;
  ScopedService menuService(TheInGameMenu, &menu);
  EXPECT_EQ(ExecEvent(Simple(50, kBroadcastId)), 3);
  EXPECT_EQ(trace, (std::vector<std::string>{"menu", "menu", "front end"}));
}

// TracedTimer does not call the base handler, so the clock must be resumed by the processing
// itself and not by the timer receiving the event.
TEST_F(ProcessingTest, StartGameTimerReleasesTheWaitAndResumesTheClock) {
  BroadcastWorld w;
  w.session.waitingForPlayers = true;
  w.timer.timerId = 9;
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_START_GAME_TIMER, kBroadcastId)), 3);
  EXPECT_FALSE(w.session.waitingForPlayers);
  EXPECT_TRUE(w.timer.IsRunning());
}

TEST_F(ProcessingTest, AnimationTicksAndInputGoStraightToTheirHandlers) {
  PriorityList animations;
  ScopedService animationsService(AnimationList, &animations);
  CountingElement element;
  animations.Insert(&element, 10, 0);
  auto* tick = new TickAnimationsEvent(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  tick->Record().ticks = 4;
  tick->sendFlag = 1;  // never sent
  EXPECT_EQ(ExecEvent(tick), 0);
  EXPECT_EQ(element.ticks, 4u);
  // The element is declared after the list and so destroyed before it; without this removal the
  // list would hold a dangling pointer.
  animations.Remove(&element, 0);

  TracedScreen screen;
  ScopedService screenService(TheGameScreen, &screen);
  EXPECT_EQ(ExecEvent(new InputEvent(13, kBroadcastId)), 3);
  EXPECT_EQ(trace, (std::vector<std::string>{"screen input"}));
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);

  // The tick is addressed to country 99, which this test never sets up, yet the screen's hover
  // token still goes up to 1.
  ExecEvent(Simple(CKQEVT_TIMER_TICK_LOOP, TypedId(3, 99)));
  EXPECT_EQ(screen.hoverToken, 1);
}

TEST_F(ProcessingTest, GameStartedRecomputesTheRelationFlagsUnlessTheMenuConsumedIt) {
  Country first(1), second(2);
  Heard(first);
  Heard(second);
  CountryTable[1] = &first;
  CountryTable[2] = &second;
  first.relations.Get(2).war = 1;

  // The common end follows delivery to any receiver.
  ExecEvent(Simple(CKQEVT_GAME_STARTED, TypedId(3, 2)));
  EXPECT_TRUE(first.relations.IsAtWar());

  // An event the open menu consumes ends at once: no common end.
  first.relations.atWar = 0;
  TracedMenu menu;
  menu.answer = 3;
  ScopedService menuService(TheInGameMenu, &menu);
  EXPECT_EQ(ExecEvent(Simple(CKQEVT_GAME_STARTED, kBroadcastId)), 3);
  EXPECT_FALSE(first.relations.IsAtWar());

  // Nor does an event that is only sent.
  ScopedService noMenu(TheInGameMenu, nullptr);
  ExecEventNetOnly(Simple(CKQEVT_GAME_STARTED, TypedId(3, 2)));
  EXPECT_FALSE(first.relations.IsAtWar());
}

}  // namespace
