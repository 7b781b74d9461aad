// The game session's names, end-date choices, scenario check and pending saves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DataDirFixture.h"
#include "country/Country.h"
#include "core/TypedId.h"
#include "data/ScenarioHeader.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "platform/ErrorPrompt.h"
#include "rules/GameReceiver.h"
#include "rules/SessionReceiver.h"
#include "rules/UnitServer.h"
#include "scripting/EventDatabase.h"
#include "shell/GameSession.h"
#include "support/ScopedService.h"
#include "ui/MessageLogWindow.h"
#include "ui/ScenarioGoalWindow.h"
#include "world/Province.h"

namespace {

// SetName strips the wildcards, then judges what remains, and a refusal leaves Path as it was. So
// "scenarios\.+.\x.kqg" turns into "scenarios\..\x.kqg" and is refused. An empty name is accepted
// and clears the path.
TEST(GameSession, NamesLoseTheirWildcardsAndMayNotLeaveTheScenarios) {
  // 260 characters in all: refused for its length, though it stays inside the scenarios folder.
  const std::string longName = "scenarios\\" + std::string(250, 'a');
  struct Case {
    const char* name;
    bool accepted;
    const char* path;  // after SetName; "old" stays on refusal
  };
  for (const Case& c : {
           Case{"scenarios\\save games\\a+b?c*d.kqg", true, "scenarios\\save games\\abcd.kqg"},
           Case{"", true, ""},
           Case{"..\\settings.cfg", false, "old"},
           Case{"scenarios\\..\\..\\x.kqg", false, "old"},
           Case{"scenarios\\.+.\\x.kqg", false, "old"},  // the wildcards go first
           Case{"/etc/passwd", false, "old"},
           Case{"\\x.kqg", false, "old"},
           Case{"scenarios\\c:\\x.kqg", false, "old"},
           Case{"db\\misc.txt", false, "old"},
           Case{longName.c_str(), false, "old"},
       }) {
    GameSession session;
    std::strcpy(session.Path, "old");
    EXPECT_EQ(session.SetName(c.name), c.accepted) << c.name;
    EXPECT_STREQ(session.Path, c.path) << c.name;
  }
}

// The name is relative to the scenarios folder, which RequestLoad puts in front after dropping the
// wildcards: "1936.kqg*" becomes "scenarios\1936.kqg".
TEST(GameSession, RequestLoadNamesAFileOfTheScenariosOrNothing) {
  const std::string longName(250, 'b');
  struct Case {
    const char* name;
    bool accepted;
    const char* path;
  };
  for (const Case& c : {
           Case{"1936.kqg*", true, "scenarios\\1936.kqg"},
           Case{"save games\\t+u?rn.kqg", true, "scenarios\\save games\\turn.kqg"},
           Case{"..\\..\\etc\\passwd", false, "old"},
           Case{"save games\\..\\..\\x", false, "old"},
           Case{longName.c_str(), false, "old"},
       }) {
    GameSession session;
    std::strcpy(session.Path, "old");
    EXPECT_EQ(session.RequestLoad(c.name, 7, 1), c.accepted) << c.name;
    EXPECT_STREQ(session.Path, c.path);
    // A refused request must leave no trace: a pending flag set beside the old path would load the
    // wrong file.
    EXPECT_EQ(session.LoadPending, c.accepted ? 1 : 0);
    EXPECT_EQ(session.ChangePlayerPending, c.accepted ? 1 : 0);
    EXPECT_EQ(session.NewPlayerCountry, c.accepted ? 7u : 0u);
    EXPECT_EQ(session.ReadTempSave, c.accepted ? 1 : 0);
  }
}

// A choice may be an index from 0 to 4 or a year. Index 2 and year 1952 both give 1952. Indices 7
// and -1 return 1965 and leave GameLastYear alone, while year 1970 also returns 1965 but sets
// GameLastYear to 1964.
TEST(GameSession, EndDateChoices) {
  struct Case {
    int32_t choice, endYear, lastYear;  // lastYear 0: unchanged
  };
  for (const Case& c : {Case{0, 1940, 1940}, Case{2, 1952, 1952}, Case{4, 1964, 1964}, Case{7, 1965, 0},
                        Case{-1, 1965, 0}, Case{1952, 1952, 1952}, Case{1958, 1958, 1958}, Case{1970, 1965, 1964}}) {
    // 1111 is a year no case produces, so an untouched GameLastYear can be told from one that was
    // set.
    ScopedValue last(GameLastYear, 1111);
    EXPECT_EQ(ApplyEndDateChoice(c.choice), c.endYear) << c.choice;
    EXPECT_EQ(GameLastYear, c.lastYear ? c.lastYear : 1111) << c.choice;
  }
}

TEST(GameSession, TheScenarioNameIsCutToItsBuffer) {
  EXPECT_TRUE(SetScenarioName("The Storm"));
  EXPECT_STREQ(ScenarioName, "The Storm");
  const std::string longName(400, 'n');
  // False reports the cut; the shortened name is stored all the same.
  EXPECT_FALSE(SetScenarioName(longName.c_str()));
  EXPECT_EQ(std::strlen(ScenarioName), sizeof ScenarioName - 1);
  // ScenarioName is global, so it is emptied again for the tests that follow.
  SetScenarioName("");
}

// The objects a game lives with belong to the session's table: made at their step, and all
// freed at once, those the game made itself included.
TEST(GameSession, ItsTableOwnsTheGamesObjects) {
  // The enum values serve as indices into the entries, so the two must agree in number and order.
  ASSERT_EQ(GameObjectEntries().size(), static_cast<size_t>(GameObject::kCount));
  EXPECT_STREQ(GameObjectEntries()[static_cast<size_t>(GameObject::kRuleServers)].name, "rule servers");
  ServiceTable table(GameObjectEntries());
  ScopedService<EventDatabase> database(TheEventDatabase, nullptr);
  ScopedService<ScenarioHeader> header(TheScenarioHeader, nullptr);
  ScopedService<ScenarioGoalWindow> goal(TheScenarioGoalWindow, nullptr);
  ScopedService<MessageLogWindow> log(TheMessageLogWindow, nullptr);
  EXPECT_FALSE(table.Start(static_cast<size_t>(GameObject::kScenarioHeader))) << "made by the load";
  EXPECT_TRUE(table.Start(static_cast<size_t>(GameObject::kRuleServers)));
  EXPECT_TRUE(table.Start(static_cast<size_t>(GameObject::kEventDatabase)));
  EXPECT_NE(TheGameReceiver, nullptr);
  EXPECT_NE(TheSessionReceiver, nullptr);
  EXPECT_NE(TheUnitServer, nullptr);
  EXPECT_NE(TheEventDatabase, nullptr);
  // These are made with new because the table's Shutdown frees whatever the globals point at, even
  // entries it did not start.
  TheScenarioHeader = new ScenarioHeader;
  TheScenarioGoalWindow = new ScenarioGoalWindow(3);
  TheMessageLogWindow = new MessageLogWindow;
  table.Shutdown();
  EXPECT_EQ(TheEventDatabase, nullptr);
  EXPECT_EQ(TheScenarioHeader, nullptr);
  EXPECT_EQ(TheGameReceiver, nullptr);
  EXPECT_EQ(TheSessionReceiver, nullptr);
  EXPECT_EQ(TheUnitServer, nullptr);
  EXPECT_EQ(TheScenarioGoalWindow, nullptr);
  EXPECT_EQ(TheMessageLogWindow, nullptr);
  EXPECT_FALSE(table.AnyStarted());
}

TEST(GameSession, HandleEventAnswersZeroAndNotesStartAndEnd) {
  GameSession session;
  // One session takes the events in turn, so both flags are read at the end, after a tick that
  // must not clear them.
  for (uint16_t type : {CKQEVT_GAME_STARTED, CKQEVT_GAME_END, CKQEVT_TIMER_TICK_LOOP}) {
    SimpleEvent event(type, kBroadcastId);
    EXPECT_EQ(session.HandleEvent(&event), 0);
  }
  EXPECT_TRUE(session.started);
  EXPECT_TRUE(session.gameOver);
}

TEST(GameSession, TheGameStartingTurnsTheFogBackOnAndNothingElse) {
  // The switches are global; the whole set is put back when the test ends.
  ScopedValue<ConsoleSwitchSet> saved(ConsoleSwitches, ConsoleSwitchSet{});
  ConsoleSwitches.noFog = ConsoleSwitches.handsOff = ConsoleSwitches.showIds = 1;
  GameSession session;
  SimpleEvent started(CKQEVT_GAME_STARTED, kBroadcastId);
  session.HandleEvent(&started);
  EXPECT_EQ(ConsoleSwitches.noFog, 0);
  EXPECT_EQ(ConsoleSwitches.handsOff, 1);
  EXPECT_EQ(ConsoleSwitches.showIds, 1);
}

// Gives tests a data folder of their own and collects the text of error prompts in place of
// showing them.
class SessionDataTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    platform::SetPromptHandler(nullptr);
    SetPendingSaveWriter(nullptr);
    DataDirTest::TearDown();
  }
  std::vector<std::string> prompts;
};

TEST_F(SessionDataTest, CheckScenarioReportsOwnershipFaults) {
  CreateProvinceArray(kProvinceCount);
  // Terrain 8 counts as not land here, so unowned provinces give nothing to report until the
  // faults below are planted.
  for (uint32_t id = 0; id < kProvinceCount; ++id) GetProvince(id)->terrain = 8;
  Country owner(5);
  owner.SetName("Owner");
  // An owned ocean, a hidden unowned land province, an unowned land province 0.
  GetProvince(10)->owner = &owner;
  GetProvince(10)->controller = &owner;
  // Provinces 11 and 0 are land without an owner, which the check must pass over: one is hidden,
  // the other has id 0.
  GetProvince(11)->terrain = 0;
  GetProvince(11)->hidden = 1;
  GetProvince(0)->terrain = 0;
  struct Case {
    uint8_t tutorial;
    bool clean;
  };
  // Both passes see the same provinces. With the tutorial flag set the check reports nothing and
  // answers true.
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    prompts.clear();
    // Emptied for each pass, or the first pass's finding would still be found in the second.
    Put("savedebug.txt", "");
    ScenarioHeader header;
    header.tutorial = c.tutorial;
    ScopedService h(TheScenarioHeader, &header);
    GameSession session;
    EXPECT_EQ(session.CheckScenario(), c.clean);
    const std::string log = Get("savedebug.txt");
    EXPECT_EQ(log.find("Province 10 is specified as owned by Owner, but is not land") != std::string::npos, !c.clean);
    EXPECT_EQ(log.find("Province 11"), std::string::npos);
    EXPECT_EQ(log.find("Province 0 "), std::string::npos);
    EXPECT_EQ(prompts.size(), c.clean ? 0u : 1u);
  }
  // The owner is a local of this test, so the provinces let go of it before the array is
  // destroyed.
  GetProvince(10)->owner = GetProvince(10)->controller = nullptr;
  DestroyProvinceArray();
}

// What the save saw of the clock.
bool g_runningDuringSave = true;
// What the writer returns: 0 for a save that worked, anything else for a failure.
int32_t g_saveResult = 0;
std::vector<std::string> g_saved;
// Takes the place of the save writer. It is handed only a path, so what it sees goes into globals,
// including whether the clock was running at that moment.
int32_t RecordingWriter(const char* path) {
  g_runningDuringSave = TheGameTimer && TheGameTimer->IsRunning();
  g_saved.emplace_back(path);
  return g_saveResult;
}

// ProcessPending stops the clock, calls the writer, then starts the clock again unless the pause
// window is shown or the session waits for players. A failed save, here -2, still restarts it, but
// adds one prompt and a line in savedebug.txt.
TEST_F(SessionDataTest, APendingSaveStopsTheClockAndReportsAFailure) {
  struct Case {
    bool pauseWindow, awaitingStart;
    int32_t result;
    bool runningAfter;
  };
  for (const Case& c : {Case{false, false, 0, true}, Case{true, false, 0, false}, Case{false, true, 0, false},
                        Case{false, false, -2, true}}) {
    prompts.clear();
    g_saved.clear();
    Put("savedebug.txt", "");
    GameSession session;
    session.running = true;
    session.waitingForPlayers = c.awaitingStart;
    ScopedService s(TheGameSession, &session);
    LocalPlayerFacts player;
    player.pauseWindowShown = c.pauseWindow ? 1 : 0;
    // The lookup is a plain function pointer, so its lambda cannot capture; a static is how it
    // reaches this pass's player.
    static LocalPlayerFacts* current = nullptr;
    current = &player;
    LocalPlayerFacts* (*oldLookup)() = TheSessionState.localPlayer.exchange(+[]() -> LocalPlayerFacts* { return current; });
    GameTimer timer;
    // Set running first, so that a stop during the save can be seen.
    timer.running = 1;
    ScopedService t(TheGameTimer, &timer);
    g_saveResult = c.result;
    SetPendingSaveWriter(RecordingWriter);
    ASSERT_TRUE(session.SetName("scenarios\\save games\\autosave.kqg"));
    session.SavePending = 1;
    session.ProcessPending();
    EXPECT_EQ(g_saved, std::vector<std::string>{"scenarios\\save games\\autosave.kqg"});
    EXPECT_FALSE(g_runningDuringSave);
    EXPECT_EQ(timer.IsRunning(), c.runningAfter);
    // The request is used up even when the save fails, so it is not tried again on the next call.
    EXPECT_EQ(session.SavePending, 0);
    const bool failed = c.result != 0;
    EXPECT_EQ(prompts.size(), failed ? 1u : 0u);
    EXPECT_EQ(Get("savedebug.txt").find("autosave.kqg failed") != std::string::npos, failed);
    // The player ends with this pass, so the pointer is cleared and the earlier lookup put back
    // before the next.
    current = nullptr;
    TheSessionState.localPlayer.store(oldLookup);
  }
}

}  // namespace
