// The console's interpreter: lines in, the console's answers out, for the session commands
// (with a network session of the test's own) and the game commands of a single-player game.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/agents/AIWorkStatistics.h"
#include "country/Country.h"
#include "core/Identity.h"
#include "country/CountryTag.h"
#include "events/ConsoleSwitches.h"
#include "events/EventPayloads.h"
#include "data/EventAction.h"
#include "data/Technology.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/ConsoleCommands.h"
#include "ui/ConsoleHost.h"
#include "ui/ConsoleWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerFixture.h"
#include "world/Province.h"

using dialogtest::Key;
using Lines = std::vector<std::string>;

namespace {

// Types command lines into a console window and compares what comes back: the printed lines, the
// calls made on the session host, the events posted and the country fields changed. The fixture
// puts three countries into the global tables, opens the console and enters each line through the
// key handler. Commands that act by event have an effect only once the scheduler has run, so some
// tests look at the recorded events and others deliver them. Which commands exist depends on the
// session's network function, which tests swap for a while. Tables, switches, timer and provinces
// are global, so each change has to be undone before the next test.
constexpr uint32_t kPlayer = 10, kGermany = 3, kFrance = 4;

// A network session as the console sees it: its players, groups and lines.
class FakeHost : public ConsoleHost {
 public:
  bool IsSessionActive() override { return active; }
  std::vector<Player> Players() override { return players; }
  // The recording methods turn a call into one string, the verb and then the arguments in the
  // order received, so a test can compare the whole traffic with a list such as "create friends
  // 3".
  void CreateGroup(const char* name, int32_t group) override { calls.push_back("create " + std::string(name) + " " + std::to_string(group)); }
  void CloseGroup(int32_t group) override { calls.push_back("close " + std::to_string(group)); }
  void AddPlayerToGroup(uint32_t id, int32_t group) override {
    calls.push_back("add " + std::to_string(id) + " " + std::to_string(group));
  }
  void RemovePlayerFromGroup(uint32_t id, int32_t group) override {
    calls.push_back("remove " + std::to_string(id) + " " + std::to_string(group));
  }
  void SendToGroup(const char* text, int32_t group) override {
    calls.push_back("group " + std::to_string(group) + " " + text);
  }
  void SendToAll(const char* text) override { calls.push_back(std::string("all ") + text); }
  // Loading succeeds whatever the name is, so a test learns from the recorded call alone whether
  // the console accepted the name.
  bool Load(const char* name) override {
    calls.push_back(std::string("load ") + name);
    return true;
  }
  // The call is recorded before the result is given, so a save made to fail still shows up in the
  // list.
  bool Save(const char* name) override {
    calls.push_back(std::string("save ") + name);
    return saves;
  }
  bool active = false;
  bool saves = true;
  std::vector<Player> players;
  // Grows in call order until a test clears it; a test that runs several lines must clear it
  // between them or compare the sum.
  std::vector<std::string> calls;
};

class ConsoleCommandsTest : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    InstallConsoleHost(&host);
    ids.emplace();
    playerObject.emplace(kPlayer);
    local.emplace(TheLocalPlayer, &player());
    inTable.emplace(CountryTable[kPlayer], player().GetCountry());
    germanyObject.emplace(kGermany);
    franceObject.emplace(kFrance);
    germanyInTable.emplace(CountryTable[kGermany], &germany());
    franceInTable.emplace(CountryTable[kFrance], &france());
    std::strcpy(player().GetCountry()->tag, "TST");
    player().GetCountry()->SetName("Testland");
    std::strcpy(germany().tag, "GER");
    germany().SetName("Germany");
    std::strcpy(france().tag, "FRA");
    france().SetName("France");
    console.HandleEvent(dialogtest::EventPtr(MakeInputEvent(CKQEVT_TOGGLE_CONSOLE, 0, 0, 0, 0)).get());
  }
  void TearDown() override {
    germanyInTable.reset();
    franceInTable.reset();
    germanyObject.reset();
    franceObject.reset();
    inTable.reset();
    local.reset();
    playerObject.reset();
    ids.reset();
    InstallConsoleHost(nullptr);
    ConsoleSwitches = ConsoleSwitchSet{};
    PlayerFixture::TearDown();
  }

  // The console's answer to the line, oldest first.
  Lines Run(const std::string& line) {
    // The line is written straight into the input buffer and only Enter goes through the event
    // handler. snprintf cuts a line longer than the buffer, and the length is then taken from what
    // really fits.
    std::snprintf(console.input, sizeof console.input, "%s", line.c_str());
    console.inputLength = static_cast<int32_t>(std::strlen(console.input));
    // New lines enter at index 0 and push the older ones up, so the count before Enter tells which
    // lines are new. If 4 lines were there and 7 are now, the entered line stands at index 7 - 4 -
    // 1 = 2 and its answer at 1 and 0, read downwards to give the oldest first.
    const int32_t before = console.lineCount;
    console.HandleEvent(Key(13).get());
    Lines out;
    EXPECT_EQ(console.lines[console.lineCount - before - 1].text, line) << "the entered line comes first";
    for (int32_t i = console.lineCount - before - 2; i >= 0; --i) out.push_back(console.lines[i].text);
    return out;
  }

  // The line, then the events it posted, as the game's next frame runs them.
  Lines RunAndDeliver(const std::string& line) {
    // The answer is collected before the events run, so anything the events themselves print is
    // not part of it.
    Lines out = Run(line);
    scheduler.RunAll();
    return out;
  }

  // Overwrites the global record for good; only the records of the player and France are put back
  // by the fixture, through playerTag and franceTag.
  static void SetTag(uint32_t index, const char* tag) {
    std::strcpy(CountryTagTable[index].tag, tag);
    CountryTagTable[index].id = index;
  }

  // A network session with more than one player: the game words are none.
  static NetworkFacts* Multiplayer() {
    // Static because the session state holds a plain function that returns a pointer, and the
    // facts must still exist after the call.
    static NetworkFacts facts{true, true, 2, 1, {}};
    return &facts;
  }

  FakeHost host;
  ConsoleWindow console;
  std::optional<qortest::LedCountry<>> playerObject;
  LocalPlayer& player() { return **playerObject; }
  std::optional<Country> germanyObject, franceObject;
  Country& germany() { return *germanyObject; }
  Country& france() { return *franceObject; }
  std::optional<qortest::ScopedIdRegistries> ids;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  std::optional<ScopedService<LocalPlayer>> local;
  std::optional<ScopedService<Country>> inTable;
  std::optional<ScopedService<Country>> germanyInTable, franceInTable;
  ScopedValue<NetworkFacts* (*)()> network{TheSessionState.network, nullptr};
  ScopedValue<CountryTag> playerTag{CountryTagTable[kPlayer]};
  ScopedValue<CountryTag> franceTag{CountryTagTable[kFrance]};
};

TEST_F(ConsoleCommandsTest, SessionLinesAndTheirAnswers) {
  // The first word must match whole but in any case: "HELP" and "Help me please" both give this
  // list, "hel" does not.
  const Lines help = {"%070     Help\n",
                      "%070----------------\n",
                      "%070creategroup %077name (0-9)\n",
                      "%070closegroup %077(0-9)\n",
                      "%070messall %077'text'\n",
                      "%070messgroup %077'text'\n",
                      "%070addplayer %077 Group(0-9) CountryTag\n",
                      "%070removeplayer %077CountryTag\n",
                      "%070listplayers\n",
                      "%070load %077filename\n",
                      "%070save %077filename\n",
                      "%070----------------\n",
                      "%070READY.\n"};
  const Lines unknown = {"%007?unknown %006command %005error\n", "\n"};
  const Lines notNetwork = {"%007Not A Network Game\n"};
  // One row is a line, whether a session is active, the expected answer and the expected host
  // calls. The rows also fix the order of the checks: "messgroup 3" without a session gives the
  // usage, so the words are counted before the session is looked at, while "messgroup 3 hi" gets
  // as far as the network answer. Messages carry one word only: "messall hello world" sends
  // "hello".
  struct Case {
    const char* line;
    bool active;
    Lines answer;
    std::vector<std::string> calls;
  } cases[] = {
      {"HELP", false, help, {}},
      {"Help me please", false, help, {}},
      {"hel", false, unknown, {}},
      {"", false, {"\n"}, {}},
      {"   ", false, {"\n"}, {}},
      {"messall hello world", true, {"%070 Message sent to all players\n"}, {"all hello"}},
      {"messall hello", false, notNetwork, {}},
      {"messall", true, {"%007Usage: %077messall message\n"}, {}},
      {"creategroup friends 12", true, notNetwork, {}},
      {"creategroup friends", true, {"%007Usage: %077creategroup name 0-9\n"}, {}},
      {"creategroup friends 3", true, {"%770Group Created\n"}, {"create friends 3"}},
      {"closegroup 3", true, {"%770Group %007Closed\n"}, {"close 3"}},
      {"closegroup 3", false, notNetwork, {}},
      {"messgroup 3 hi there", true, {"%070Message sent to all players in group %550#3\n"}, {"group 3 hi"}},
      {"messgroup 3 hi", false, notNetwork, {}},
      {"messgroup 3", false, {"%007Usage: %077messgroup num mess\n"}, {}},
      {"messgroup 3", true, {"%007Usage: %077messgroup num mess\n"}, {}},
      {"messgroup 10 hi", true, {"%007Usage: %077messgroup num mess\n"}, {}},
      {"addplayer 2 XYZ", true, {"%007 Wrong CountryTAG\n"}, {}},
      {"addplayer 2 QTS", true, {"%007 Can't add ai or local player in group\n"}, {}},
      {"addplayer 2 QFR", true, {"%070player added to group %550#2\n"}, {"add 77 2"}},
      {"removeplayer 2 qfr", true, {"%070player has been removed from group %550#2\n"}, {"remove 77 2"}},
      {"addplayer 2 QFR", false, notNetwork, {}},
      {"removeplayer QFR", true, {"%007Usage: %077removeplayer group COUNTRYTAG\n"}, {}},
      {"language 10", false, {"%007usage :  %077language num should be between 0 - 9\n"}, {}},
      {"language x", false, {"%007usage :  %077language num should be between 0 - 9\n"}, {}},
      {"load", false, {"\n%007Usage :  %077load %077filename\n", "\n"}, {}},
      {"load ..", false, {"\n%007Usage :  %077load %077filename\n", "\n"}, {}},
      {"load save\\x", false, {"\n%007Usage :  %077load %077filename\n", "\n"}, {}},
      {"load games/x", false, {"\n%007Usage :  %077load %077filename\n", "\n"}, {}},
      {"load autosave", false, {"\n"}, {"load autosave"}},
      {"save ../x", false, {"\n%007Usage :  %077save %077filename\n", "\n"}, {}},
      {"save mine", false, {"\n"}, {"save mine"}},
      {"goto 100", false, {"\n"}, {}},
      {"AT", false, {"\n"}, {}},
      {"listplayers", false, notNetwork, {}},
  };
  // Tags of the test's own: the sample table holds the real ones.
  SetTag(kPlayer, "QTS");
  SetTag(kFrance, "QFR");
  // The controller entries decide who may join a group: with these values QTS is refused as the
  // local player and QFR is accepted as another machine's.
  ScopedValue<uint32_t> playerKind{CountryControllerTable[kPlayer], 1};
  ScopedValue<uint32_t> franceKind{CountryControllerTable[kFrance], 2};
  // The console has to go from tag to country to session player: QFR is country 4, which belongs
  // to player 77, and 77 is the id the host must receive. The lower-case "qfr" has to find the
  // same player.
  host.players = {{5, "me", static_cast<int32_t>(kPlayer)}, {77, "pierre", static_cast<int32_t>(kFrance)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host.active = c.active;
    host.calls.clear();
    EXPECT_EQ(Run(c.line), c.answer);
    EXPECT_EQ(host.calls, c.calls);
  }
  // An empty line is recalled as an empty command.
  Run("help");
  // Recall walks backwards from the newest entry. The first step finds the empty line, leaving the
  // input at length 0 with the position at 1, and the second step finds "help"; if empty lines
  // were not stored, the first step would already show "help".
  Run("");
  console.HandleEvent(Key(1).get());
  EXPECT_EQ(console.inputLength, 0);
  EXPECT_EQ(console.historyPosition, 1);
  console.HandleEvent(Key(1).get());
  EXPECT_EQ(std::string(console.input), "help");
}

TEST_F(ConsoleCommandsTest, AFailedSaveGivesOnlyTheClosingLineAndAClientDoesNotLoad) {
  host.saves = false;
  EXPECT_EQ(Run("save mine"), (Lines{"\n"})) << "the save's result is not reported";
  // Static so that the lambda can name it without a capture; only a lambda without captures
  // converts to the plain function pointer the session state holds.
  static NetworkFacts client{true, false, 2, 1, {}};
  ScopedValue<NetworkFacts* (*)()> asClient{TheSessionState.network, [] { return &client; }};
  // A client gets the usage text for a name that loads in single-player, and the host is not
  // called: the list below still holds the save alone.
  EXPECT_EQ(Run("load autosave"), (Lines{"\n%007Usage :  %077load %077filename\n", "\n"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save mine"}));
}

TEST_F(ConsoleCommandsTest, ListPlayersNamesEachPlayersCountry) {
  host.active = true;
  // With no players the heading is the whole answer; this command adds no closing empty line.
  EXPECT_EQ(Run("listplayers"), (Lines{"%070Name        %770Tag       %707Country"}));
  SetTag(kFrance, "QFR");
  host.players = {{77, "pierre", static_cast<int32_t>(kFrance)}};
  const Lines out = Run("listplayers");
  ASSERT_EQ(out.size(), 2u);
  // The tag comes from the tag table, hence SetTag above, and the country's name from
  // GetCountryName, not from the name given to the test's France.
  EXPECT_EQ(out[1], "%070pierre        %770QFR       %707" + std::string(GetCountryName(kFrance)));
}

TEST_F(ConsoleCommandsTest, GameWordsAreUnknownInAMultiplayerGame) {
  ScopedValue<NetworkFacts* (*)()> multiplayer{TheSessionState.network, Multiplayer};
  for (const char* word : {"nofog", "money", "event 1000", "savestats", "teleport 5", "nuke", "dump x"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Run(word), (Lines{"%007?unknown %006command %005error\n", "\n"}));
  }
  EXPECT_EQ(ConsoleSwitches.noFog, 0);
  EXPECT_EQ(player().GetCountry()->money, 0.0f);
}

TEST_F(ConsoleCommandsTest, JstartEmptiesTheWorkStatisticsAndJstopWritesThemOnlyOutsideMultiplayer) {
  // What the commands below append: the folder may hold a log from before.
  const auto wholeLog = [&] {
    std::ifstream in(root / "savedebug.txt", std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  const size_t before = wholeLog().size();
  const auto debugLog = [&] { return wholeLog().substr(before); };
  { const ProfileSample sample(264, nullptr, &germany()); }
  EXPECT_EQ(Run("jstart"), (Lines{"\n"}));
  EXPECT_EQ(Run("jstop"), (Lines{"\n"}));
  EXPECT_EQ(debugLog(), "") << "nothing measured since jstart";
  { const ProfileSample sample(811, nullptr, &germany()); }
  {
    ScopedValue<NetworkFacts* (*)()> multiplayer{TheSessionState.network, Multiplayer};
    for (const char* word : {"jstart", "jstop"}) EXPECT_EQ(Run(word), (Lines{"%007?unknown %006command %005error\n", "\n"}));
  }
  EXPECT_EQ(debugLog(), "");
  EXPECT_EQ(GetAIWorkStatistics().byTag.count(811), 1u) << "kept in a multiplayer game";
  Run("jstop");
  EXPECT_EQ(debugLog().rfind("LineSample\t811\t1\t", 0), 0u) << debugLog();
  EXPECT_NE(debugLog().find("CountrySample\tGermany\t1\t"), std::string::npos);
  EXPECT_NE(debugLog().find("CountrySample\tNo unit\t1\t"), std::string::npos);
  StopAIWorkStatistics();
}

TEST_F(ConsoleCommandsTest, SwitchesFlipAndNoLimitStaysOn) {
  EXPECT_EQ(Run("nofog"), (Lines{"[CHEAT ON] The fog of war is now gone!\n", "\n"}));
  EXPECT_EQ(ConsoleSwitches.noFog, 1);
  // The same word in another case flips the same switch back, from 1 to 0, and the answer changes
  // with the new state.
  EXPECT_EQ(Run("NoFog"), (Lines{"[CHEAT OFF] A misty fog of war suddenly appears!\n", "\n"}));
  EXPECT_EQ(ConsoleSwitches.noFog, 0);
  // Run twice because a flipping switch would be 0 after the second line; this one gives the same
  // answer and remains 1.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Run("nolimit"), (Lines{"[CHEAT] No troop limits!\n", "\n"}));
    EXPECT_EQ(ConsoleSwitches.noLimit, 1);
  }
  EXPECT_EQ(Run("handsoff"), (Lines{"[CHEAT ON] Hand Offs!\n", "\n"}));
  EXPECT_EQ(Run("handsoff"), (Lines{"[CHEAT OFF] Hands Off!\n", "\n"}));
  // The extra word is ignored.
  EXPECT_EQ(Run("showid now"), (Lines{"[CHEAT ON] Province ID's now shown!\n", "\n"}));
  EXPECT_EQ(ConsoleSwitches.showIds, 1);
  Run("acceptall");
  Run("fullcontrol");
  Run("norevolts");
  EXPECT_TRUE(IsAcceptAll());
  EXPECT_TRUE(IsFullControl());
  EXPECT_EQ(ConsoleSwitches.noRevolts, 1);
}

TEST_F(ConsoleCommandsTest, GiftsGoToThePlayersCountryAndDissentStaysWithinAHundred) {
  player().GetCountry()->dissent = 90.0f;
  EXPECT_EQ(Run("dissent"), (Lines{"[CHEAT] Thanks for the dissent!\n", "\n"}));
  EXPECT_EQ(player().GetCountry()->dissent, 100.0f);
  Run("dissent");
  EXPECT_EQ(player().GetCountry()->dissent, 100.0f);
  const float money = player().GetCountry()->money;
  EXPECT_EQ(Run("money"), (Lines{"[CHEAT] Thanks for the dough!\n", "\n"}));
  EXPECT_EQ(player().GetCountry()->money, money + 500.0f);
  Run("escorts");
  Run("transports");
  EXPECT_EQ(player().GetCountry()->escorts, 100.0f);
  EXPECT_EQ(player().GetCountry()->transports, 100.0f);
  EXPECT_EQ(germany().money, 0.0f);
}

TEST_F(ConsoleCommandsTest, NukeByTagIgnoresCaseAndAloneGoesToThePlayer) {
  EXPECT_EQ(Run("nuke ger"), (Lines{"[CHEAT] Germany is happy with the nuclear bomb!\n", "\n"}));
  EXPECT_EQ(germany().nuke, 1);
  EXPECT_EQ(Run("nuke XYZ"), (Lines{"\n"}));
  EXPECT_EQ(Run("nuke"), (Lines{"[CHEAT] Thanks for the nuclear bomb!\n", "\n"}));
  EXPECT_EQ(player().GetCountry()->nuke, 1);
  EXPECT_EQ(germany().nuke, 1);
}

TEST_F(ConsoleCommandsTest, TeleportTakesOnlyProvincesOfTheMap) {
  const Lines usage = {"\n%007Usage :  %077teleport %077prov\n", "\n"};
  // The accepted range is 1 to 2607, so 0 and 2608 are its nearest misses; a missing or
  // non-numeric argument gets the same usage text.
  for (const char* line : {"teleport 0", "teleport 2608", "teleport -5", "teleport", "teleport x"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(line), usage);
  }
  EXPECT_EQ(Run("teleport 100"), (Lines{"\n%777Ok\n", "\n"})) << "nothing selected: nothing moves";
  EXPECT_EQ(Run("teleport 2607"), (Lines{"\n%777Ok\n", "\n"}));
}

TEST_F(ConsoleCommandsTest, AlienAttackLeavesTheSeaTheCapitalAndFalseIdsAlone) {
  CreateProvinceArray(kProvinceCount);
  GetProvince(5)->terrain = 8;
  GetProvince(5)->controller = &germany();
  GetProvince(6)->controller = player().GetCountry();
  player().GetCountry()->capital = 6;
  for (const char* line : {"alienattack 5", "alienattack 6", "alienattack 0", "alienattack 9000", "alienattack -3",
                           "alienattack", "alienattack 7 8"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(line), (Lines{"\n"}));
  }
  EXPECT_EQ(CountryTable[163], nullptr);
  // They came before: the second attack is told so.
  Country aliens(163);
  ScopedService<Country> alienTable{CountryTable[163], &aliens};
  GetProvince(7)->controller = &germany();
  EXPECT_EQ(Run("alienattack 7"), (Lines{"\n%007But they are already here!\n", "\n"}));
  DestroyProvinceArray();
}

TEST_F(ConsoleCommandsTest, EventFiresForTheTagsCountryOrElseThePlayers) {
  EventDatabase database;
  ScopedService<EventDatabase> databaseService{TheEventDatabase, &database};
  // The id has to be in the database for "event 1000" to fire anything.
  database.AddEvent(new GameEvent(1000));
  RecordingSink sink;
  const struct {
    const char* line;
    uint32_t country;
  } cases[] = {{"event 1000 XYZ", kPlayer}, {"event 1000", kPlayer}, {"event 1000 ger", kGermany}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Without clearing, the event of the previous row would be found again and a row that fired
    // nothing could pass.
    sink.Clear();
    EXPECT_EQ(Run(c.line), (Lines{"\n"}));
    const RecordedEvent* fired = nullptr;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_EXECUTE_EVENT) fired = &e;
    ASSERT_NE(fired, nullptr);
    const uint32_t event = fired->Id(offsetof(SetEventselectionPayload, event)).id;
    const uint32_t country = fired->Id(offsetof(SetEventselectionPayload, country)).id;
    EXPECT_EQ(event, 1000u);
    EXPECT_EQ(country, c.country);
    EXPECT_EQ(console.echo, 0) << "echo only while the event runs";
  }
  EXPECT_EQ(Run("event"), (Lines{"\n%007Usage :  %077event eid (cid)\n", "\n"}));
  EXPECT_EQ(Run("tech"), (Lines{"\n%007Usage :  %077tech eid (cid)\n", "\n"}));
}

TEST_F(ConsoleCommandsTest, StatisticsFileIsWrittenByteForByte) {
  germany().gross_ic = 120;
  germany().raw_production[0] = 10.9f;   // oil
  germany().raw_production[1] = 20.5f;   // metal
  germany().raw_production[2] = 300.99f;  // energy
  germany().raw_production[3] = 4.2f;    // rare materials
  player().GetCountry()->gross_ic = 7;
  EXPECT_EQ(Run("savestats"), (Lines{"\n%077Stats saved to statistics.csv\n", "\n"}));
  std::ifstream in(root / "statistics.csv", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text,
            "Tag;Country;TotalIC;Coal;Oil;Steel;RareMaterials;\r\n"
            "GER;Germany;120;300;10;20;4;\r\n"
            "FRA;France;0;0;0;0;0;\r\n"
            "TST;Testland;7;0;0;0;0;\r\n");
}

TEST_F(ConsoleCommandsTest, InfoNamesTheCountryAndDumpAndAiTakeTheirWords) {
  EXPECT_EQ(Run("info fra"), (Lines{"%777Country: France\n", "\n"}));
  EXPECT_EQ(Run("info XYZ"), (Lines{"%007Unknown country!\n", "\n"}));
  EXPECT_EQ(Run("info"), (Lines{"\n%007Usage :  %077info cid\n", "\n"}));
  EXPECT_EQ(Run("dump GER"), (Lines{"\n"}));
  EXPECT_EQ(Run("dump"), (Lines{"\n%007Usage :  %077dump cid\n", "\n"}));
  const std::string aiFile = player().GetCountry()->ai_file;
  for (const char* name : {"..\\x", "../x", "/etc/x", "sub\\x.ai", "..", "c:x"})
    EXPECT_EQ(Run(std::string("ai ") + name), (Lines{"\n"})) << name;
  EXPECT_EQ(player().GetCountry()->ai_file, aiFile) << "a name out of the ai folder is refused";
  const char* const refused[] = {"Can't open 'ai\\..\\x'",     "Can't open 'ai\\../x'", "Can't open 'ai\\/etc/x'",
                                 "Can't open 'ai\\sub\\x.ai'", "Can't open 'ai\\..'",   "Can't open 'ai\\c:x'"};
  ASSERT_EQ(prompts.size(), std::size(refused));
  for (size_t i = 0; i < prompts.size(); ++i) EXPECT_NE(prompts[i].find(refused[i]), std::string::npos) << prompts[i];
}

TEST_F(ConsoleCommandsTest, TechSendsTheStealEventToTheTagsCountryOrElseThePlayers) {
  RecordingSink sink;
  const struct {
    const char* line;
    uint32_t country, tech;
  } cases[] = {{"tech 5010 ger", kGermany, 5010}, {"tech 5020", kPlayer, 5020}, {"tech 5030 XYZ", kPlayer, 5030}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sink.Clear();
    EXPECT_EQ(Run(c.line), (Lines{"\n"}));
    // Exactly one event may be sent, and it is only recorded here: without RunAll no country
    // learns anything.
    ASSERT_EQ(sink.events.size(), 1u);
    const RecordedEvent& e = sink.events[0];
    EXPECT_EQ(e.type, CKQEVT_STEAL_TECH);
    const uint32_t receiver = e.receiver.id, value = e.U32(14);
    EXPECT_EQ(receiver, c.country);
    EXPECT_EQ(value, c.tech);
    EXPECT_EQ(e.sendFlag, 1) << "every machine runs it";
  }
}

// The technology the console hands out, with one effect: the chance of combat events + 5.
class ConsoleTechTest : public ConsoleCommandsTest {
 protected:
  static constexpr uint32_t kTech = 5010;
  static constexpr int32_t kCombatEventChanceCommand = 156;
  void SetUp() override {
    ConsoleCommandsTest::SetUp();
    // The id parts are what "tech 5010" is matched against, so they are set before the technology
    // is listed in its area.
    technology.SetIdParts(kTechIdType, kTech);
    auto* command = new EventCommand();
    command->type = kCombatEventChanceCommand;
    command->value = 5.0f;
    technology.effects.commands.AddTail(command);
    GetTechnologyArea(0)->applications.AddTail(&technology);
  }
  void TearDown() override {
    // The area is global and holds the address of a member of this fixture, so it must be unhooked
    // before the fixture is destroyed.
    GetTechnologyArea(0)->applications.Remove(&technology);
    ConsoleCommandsTest::TearDown();
  }
  TechApplication technology;
};

TEST_F(ConsoleTechTest, TechHandsTheCountryTheTechnologyWithItsEffectsOnce) {
  germany().sce_frequency = 1.0f;
  EXPECT_EQ(RunAndDeliver("tech 5010 ger"), (Lines{"\n"}));
  const TypedId id(kTechIdType, kTech);
  EXPECT_TRUE(germany().known_techs.Contains(id));
  EXPECT_FLOAT_EQ(germany().sce_frequency, 6.0f);
  EXPECT_FALSE(player().GetCountry()->known_techs.Contains(id));
  // Known already: nothing changes; an unknown id is passed on and ignored.
  RunAndDeliver("tech 5010 ger");
  EXPECT_EQ(germany().known_techs.GetCount(), 1u);
  EXPECT_FLOAT_EQ(germany().sce_frequency, 6.0f);
  EXPECT_EQ(RunAndDeliver("tech 5011"), (Lines{"\n"}));
  EXPECT_TRUE(player().GetCountry()->known_techs.IsEmpty());
  RunAndDeliver("tech 5010 XYZ");
  EXPECT_TRUE(player().GetCountry()->known_techs.Contains(id)) << "an unknown tag gives it to the player";
}

TEST_F(ConsoleCommandsTest, AlienAttackBringsTheInvadersOnceAndTheyDeclareWar) {
  CreateProvinceArray(kProvinceCount);
  GetProvince(7)->controller = &germany();
  GetProvince(7)->owner = &germany();
  // Ownership is kept twice, on the province and in the country's lists, and both sides are filled
  // so that the handover starts from a consistent state.
  germany().owned_provinces.AddTail(7u);
  germany().controlled_provinces.AddTail(7u);
  // The invaders' computer ministers tick by the hour, and a stamp of hours alone is immediate:
  // on the zero date their ticks would never fall due later, so the game has begun.
  ASSERT_NE(TheGameTimer, nullptr);
  const GameDate before = TheGameTimer->date;
  TheGameTimer->date.year = 1936;
  RecordingSink sink;
  EXPECT_EQ(RunAndDeliver("alienattack 7"), (Lines{"\n"}));
  // Put back before the first assertion that can end the test, so a failure does not leave the
  // changed year to later tests.
  TheGameTimer->date = before;
  Country* aliens = CountryTable[163];
  ASSERT_NE(aliens, nullptr);
  EXPECT_EQ(GetProvince(7)->owner, aliens);
  EXPECT_EQ(GetProvince(7)->controller, aliens);
  EXPECT_EQ(aliens->capital, 7u);
  // The invaders ask for war on the province's former controller.
  const RecordedEvent* request = nullptr;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_REQ_SETUP_WAR) request = &e;
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->receiver, kDiplomacyReceiverId);
  EXPECT_EQ(request->U32(offsetof(SetupWarPayload, requester)), 163u);
  // Germany no longer controls the province by now, so the target must have been noted before the
  // handover.
  EXPECT_EQ(request->U32(offsetof(SetupWarPayload, target)), kGermany);
  EXPECT_EQ(RunAndDeliver("alienattack 7"), (Lines{"\n%007But they are already here!\n", "\n"}));
  // The command created this country and the table is the only holder here, so the test deletes it
  // and empties the slot; otherwise the next attack would find the invaders present.
  delete CountryTable[163];
  CountryTable[163] = nullptr;
  DestroyProvinceArray();
}

}  // namespace
