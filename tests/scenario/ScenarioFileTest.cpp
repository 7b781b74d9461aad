#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "country/AIPreferences.h"
#include "core/DataDirFixture.h"
#include "core/Date.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "core/Identity.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Palette.h"
#include "scenario/ScenarioReader.h"
#include "scenario/ScenarioSections.h"
#include "scenario/SaveGameWriter.h"
#include "scenario/LedgerSection.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "core/KeywordIds.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/MapPlayer.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

// The parse error exit must not return to the parser. Throwing unwinds the half-finished read up
// to the catch in ReadAll.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class TestPlayer : public MapPlayer {
 public:
  bool IsMapPanelActive() const override { return true; }
  bool CanCommandUnit(const Unit*) const override { return true; }
};
// The lookup is a plain function and cannot capture a test's local player, so it goes through this
// pointer. A test that sets it puts it back to null before its player ends.
TestPlayer* g_player = nullptr;

// No country list in these tests: the table's countries are theirs to delete.
void DeleteCountries() {
  // The texts in these tests give their countries no units, so the countries can be deleted
  // directly. Clearing the table lets TearDown call this again after a test has done so.
  for (Country* c : CountryTable) delete c;
  ClearCountryTable();
}
MapPlayer* LookUpPlayer() { return g_player; }

class ScenarioFileTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // The exit is installed before a test can parse. A header left in the global would make the
    // first read look like part of an earlier game.
    SetParseErrorExit(Throw);
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
  }
  void TearDown() override {
    // The player side is ended by hand, before the global state goes, instead of waiting for the
    // members' destruction after TearDown.
    side.reset();
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    DestroyIdRegistries();  // a header read makes them
    DeleteCountries();
    for (uint32_t& c : CountryControllerTable) c = 0;
    DeleteAllPalettes();  // the countries' shared palettes
    // Files and tests switch these rules, and they are global, so they return to their defaults
    // here.
    GameRules = GameRuleSwitches();
    FreeSettingFlag = 0;
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // Reads the whole file; the parse error text, or "" when none.
  std::string ReadAll(const std::string& text, int32_t* result = nullptr) {
    Put("s.kqg", text);
    ScriptFile file("s.kqg", "r");
    ScenarioReader reader(&file);
    try {
      // The result is stored just when reading returns normally. After a fatal error the caller's
      // value stays as it was, and the message is what counts.
      int32_t r = ReadWholeScenarioFile(reader);
      if (result) *result = r;
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
  int32_t Save(const char* name = "save.kqg") { return SaveGameFile(name); }

  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  // Empty until a test calls emplace, so by default there is no local player.
  std::optional<qortest::ScopedLocalPlayerSide> side;
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(ScenarioFileTest, PreviewReadsThreeEntriesAndNameResetsPanelAndSaved) {
  // The preview stops after three entries, here panel, saved and the first name. The name clears
  // the panel and the saved country read before it, so both are checked as empty although the file
  // gave them.
  Put("s.kqg", "panel = \"p.bmp\" saved = GER name = \"First\" panel = \"late.bmp\" name = \"Never\"");
  ScriptFile file("s.kqg", "r");
  ScenarioReader reader(&file);
  EXPECT_EQ(ReadScenarioPreview(reader), 0);
  EXPECT_STREQ(globals.scenarioName, "First");
  EXPECT_STREQ(reader.name, "First");
  EXPECT_STREQ(globals.panelPicture, "");
  EXPECT_EQ(globals.savedCountry, 0u);
  // The same reader goes on with the fourth entry. The later panel is taken, but the second name
  // does not replace the first.
  EXPECT_EQ(ReadScenarioFile(reader), 0);
  EXPECT_STREQ(globals.panelPicture, "late.bmp");
  EXPECT_STREQ(globals.scenarioName, "First");

  // Here name comes first, so the saved country behind it survives. The header is the third entry,
  // and the unknown tag XXX is left for the full read, which turns it into index 0.
  Put("h.kqg", "name = \"Save\" saved = GER header = { name = \"Hdr\" saved = yes tutorial = yes } saved = XXX");
  ScriptFile save("h.kqg", "r");
  ScenarioReader preview(&save);
  EXPECT_EQ(ReadScenarioPreview(preview), 0);
  EXPECT_EQ(globals.savedCountry, FindCountryByTag("GER"));
  ASSERT_NE(TheScenarioHeader, nullptr);
  EXPECT_TRUE(TheScenarioHeader->IsSavedGame());
  EXPECT_TRUE(TheScenarioHeader->IsTutorial());
  EXPECT_STREQ(TheScenarioHeader->name, "Hdr");
  EXPECT_EQ(ReadScenarioFile(preview), 0);
  EXPECT_EQ(globals.savedCountry, 0u);  // an unknown tag

  // A world section ends the preview unread: the game reads it when it loads the file.
  Put("w.kqg", "name = \"World\" globaldata = { } saved = GER");
  ScriptFile world("w.kqg", "r");
  ScenarioReader worldPreview(&world);
  // The result -1 tells the caller that the preview met a world section. What was read before it,
  // the name, stays in place, and the saved entry behind it is not reached.
  EXPECT_EQ(ReadScenarioPreview(worldPreview), -1);
  EXPECT_STREQ(globals.scenarioName, "World");
  EXPECT_EQ(globals.savedCountry, 0u);
}

TEST_F(ScenarioFileTest, FatalErrorsEndWithTheirMessage) {
  struct Case {
    const char* text;
    const char* context;
  } cases[] = {
      {"globaldata = 5", "No left curly"},
      {"header = x", "No left curly"},
      {"header = { foo = 1 }", "ScenarioInfo : Unexpected field"},
      {"header = { GER = { colour = 1 } }", "Selectable Nation : Unexpected field"},
      {"name = \"a\" weather = 3", "Illegal top level object"},
      {"12 = 3", "Illegal top level object"},
      {"country = { capital = 5 }", "tag HAS to be first in country"},
      {"country = { tag = QQQ }", "unknown tag"},
      {"country = { tag = GER colour = 1 }", "Country : Unexpected field"},
      {"province = { points = 3 }", "id HAS to be first in province"},
      {"province = { id = 2608 }", "illegal province id"},
      {"province = { id = -1 }", "illegal province id"},
      {"eyr = { pages = { } }", "unknown EYR page"},
      {"interface = { scroll = 3 }", "unknown interface data"},
      {"interface = { group1 = { unit = 3 } }", "not id field in unitlist"},
  };
  // The two interface rows need a local player; without one the section would be skipped and their
  // errors would not arise.
  TestPlayer player;
  g_player = &player;
  side.emplace();
  side->player = LookUpPlayer;
  for (const auto& c : cases) {
    const std::string message = ReadAll(c.text);
    // The parentheses belong to the search, so the context has to match from its start to its end.
    EXPECT_NE(message.find(std::string("ERROR : (") + c.context + ")"), std::string::npos) << c.text << ": " << message;
  }
  // The player is a local of this test, so the pointer must not outlive it.
  g_player = nullptr;
}

TEST_F(ScenarioFileTest, NonFatalInputEndsOrSkipsWithoutAMessage) {
  struct Case {
    const char* text;
    int32_t result;
  } cases[] = {
      {"province = { id = 0 }", 0},              // id 0 is a province id
      {"province = { id = x }", -2},  // the rest is read at the top level: '}' there
      {"province = 5 country = word", 0},
      {"name = \"a\" }", -2},                     // '}' where a key belongs
      {"name \"a\"", -2},                         // a key without '='
      {"country = { tag = GER ai = { war = 1 ", 0},  // the input ends inside a block
      {"country = { }", 0},
      {"interface = { mouse = { x = 1 } { } } eyr = { history = { 1 2 } }", 0},  // no local player
      {"name =", 0},
      {"include = \"none.kqg\"", 0},  // a file that does not open reads as empty
  };
  for (const auto& c : cases) {
    // 99 is no result of the reader. It shows up if the read ends without storing one.
    int32_t r = 99;
    EXPECT_EQ(ReadAll(c.text, &r), "") << c.text;
    EXPECT_EQ(r, c.result) << c.text;
  }
  // The block cut off inside its ai entry still left a GER country in the table, under its own
  // index.
  EXPECT_EQ(GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")))->GetIndex(), FindCountryByTag("GER"));
}

TEST_F(ScenarioFileTest, IncludesReadTheirEntriesAndRefuseFilesAlreadyOpen) {
  // A file that includes itself is refused the second time, so self.kqg adds just its 4. The pair
  // below does the same over two files: a opens b, and b's include of a is refused because a is
  // still open.
  Put("self.kqg", "include = \"self.kqg\" history = { 4 }");
  Put("a.kqg", "include = \"b.kqg\" history = { 1 }");
  Put("b.kqg", "include = \"a.kqg\" history = { 2 } }");  // its error ends only this file
  Put("far.kqg", "include = \"../outside.kqg\" history = { 3 }");
  int32_t r = 99;
  // The order follows the nesting: 4 from self, 2 from b before a goes on with its own 1, then 3
  // from far.
  EXPECT_EQ(ReadAll("include = \"self.kqg\" include = \"a.kqg\" include = \"far.kqg\" sleepevent = { 9 }", &r), "");
  EXPECT_EQ(r, 0);
  std::string history;
  for (auto it = events.GetHistory().Begin(); it.IsValid();) history += std::to_string(it.Next().Get().id) + " ";
  EXPECT_EQ(history, "4 2 1 3 ");
  // The entry behind the three includes was read too, so neither the refusals nor the stray brace
  // in b ended the outer file.
  EXPECT_EQ(events.GetSleeping().GetCount(), 1u);
}

TEST_F(ScenarioFileTest, WriterLayout) {
  auto written = [this](ScriptNode* node, int indent = 0) {
    ScriptFileRef file;
    file.file = new ScriptFile("layout.txt", "w");
    file->crlf = true;
    // The tests pass in new nodes and do not free them. The reference taken here and released
    // after the write does that.
    node->AddRef();
    node->Write(file, indent);
    node->Release();
    // The file is closed before it is read back, so that buffered text has reached the disk.
    file.Close();
    return Get("layout.txt");
  };
  auto block = [](int children) {
    auto* b = new ScriptBlockNode;
    for (int i = 0; i < children; ++i) b->AddChild(new ScriptAssignmentNode(KW_year, new ScriptIntNode(i)));
    return b;
  };
  // Three assignments still fit on one line, and a fourth moves each to its own. Bare numbers do
  // not count towards this, so forty of them stay on one line.
  EXPECT_EQ(written(block(3)), "{ year = 0 year = 1 year = 2 } ");
  EXPECT_EQ(written(block(4)),
            "{ \r\n    year = 0 \r\n    year = 1 \r\n    year = 2 \r\n    year = 3 \r\n    } ");
  auto* numbers = new ScriptBlockNode;
  for (int i = 0; i < 40; ++i) numbers->AddChild(new ScriptIntNode(i));
  EXPECT_EQ(written(numbers).find('\n'), std::string::npos);
  // A date has four assignments and still stays on one line, even at indent 3. The values are
  // hour, day, month and year; months count from 0, so 5 is written as june.
  EXPECT_EQ(written(Date::Save(GameDate(4, 3, 5, 1941)), 3), "{ year = 1941 month = june day = 3 hour = 4 } ");
}

TEST_F(ScenarioFileTest, SectionOrderInterfaceOnlyInSinglePlayerAndTheCarryOverFile) {
  TestPlayer player;
  g_player = &player;
  side.emplace();
  side->player = LookUpPlayer;
  CountryControllerTable[FindCountryByTag("GER")] = 1;
  ASSERT_EQ(ReadAll("name = \"Test\" country = { tag = GER ai = { flags = { } } capital = 7 }"), "");
  events.Read("events/a.txt");
  // The id has a type and a number, but the history block holds just the number, 12.
  events.GetHistory().AddTailId(TypedId(7, 12));
  ASSERT_EQ(Save(), 0);
  const std::string text = Get("save.kqg");
  // Searching backwards from position 0 can match at the start alone, so this is a test for the
  // beginning of the file.
  EXPECT_EQ(text.rfind("name = \"Test\" saved = GER header = { \r\n", 0), 0u) << text;
  size_t at = 0;
  for (const char* section : {"\r\n\r\nglobaldata = { ", "\r\n\r\ncountry = { ", "\r\n\r\nhistory = { 12 } ",
                              "\r\n\r\nsleepevent = { } event = \"events/a.txt\" ", "\r\n\r\ninterface = { "}) {
    size_t found = text.find(section, at);
    // The search position moves on with each section found, so a section that exists but stands
    // too early fails as well.
    ASSERT_NE(found, std::string::npos) << section << " after " << at << " in " << text;
    at = found;
  }
  EXPECT_NE(text.find("group0 = { } \r\n    } "), std::string::npos);
  EXPECT_EQ(text.find('\n', text.size() - 3), std::string::npos);  // nothing after the last section

  NetworkFacts net{true, true, 2};
  SessionState saved = {};
  saved.network = TheSessionState.network;
  // The hook takes no captures, so the facts are reached through a static pointer.
  static NetworkFacts* facts;
  facts = &net;
  TheSessionState.network = [] { return facts; };
  ASSERT_EQ(Save("mp.kqg"), 0);
  // The hook goes back before the next save, and before net, to which the pointer refers, ends.
  TheSessionState.network = saved.network;
  EXPECT_EQ(Get("mp.kqg").find("interface"), std::string::npos);
  // In this save no country is named as the player's: the place of the tag holds three dashes,
  // where the first save had GER.
  EXPECT_EQ(Get("mp.kqg").rfind("name = \"Test\" saved = --- ", 0), 0u) << Get("mp.kqg").substr(0, 40);

  ASSERT_EQ(SaveTempFile(), 0);
  EXPECT_EQ(Get("temp.kqg"), "globaldata = {\r\nflags = { } \r\n}\r\n\r\ncountry = {\r\n   tag = GER\r\n   ai = {\r\n"
                             "flags = { } \r\n}\r\n}\r\n");
  // The carry-over file has its own layout and starts without a name, yet the ordinary reader must
  // accept it.
  EXPECT_EQ(ReadAll(Get("temp.kqg")), "");
  g_player = nullptr;
}

// Each player's ledger history holds his own messages: the game saves it, but two machines in
// step differ in it from their first message on, so their comparison leaves it out.
TEST_F(ScenarioFileTest, TheLocalLedgerHistoryIsSavedButLeftOutOfTheMachinesChecksum) {
  ASSERT_EQ(ReadAll("name = \"Test\" country = { tag = GER ai = { flags = { } } capital = 7 }"), "");
  // The hook has no captures, so the text it writes is switched through this static variable.
  static const char* entry;
  LedgerSectionHooks hooks;
  hooks.writeHistory = []() -> ScriptBlockNode* {
    auto* block = new ScriptBlockNode;
    block->AddChild(new ScriptAssignmentNode(KW_name, new ScriptStringNode(entry)));
    return block;
  };
  InstallLedgerSectionHooks(hooks);
  // Two machines are played one after the other: the state stays the same and just the ledger text
  // changes between the two checksums.
  entry = "War declared: Germany, France";
  const uint32_t host = GameStateChecksum();
  ASSERT_EQ(Save(), 0);
  // The save in between proves that the hook was in use, so equal checksums do not come from a
  // ledger that was missing altogether.
  EXPECT_NE(Get("save.kqg").find("eyr = { history = { name = \"War declared: Germany, France\" } } "),
            std::string::npos);
  entry = "War!: Germany";
  const uint32_t client = GameStateChecksum();
  // Empty hooks remove the static entry's writer before later tests save a game.
  InstallLedgerSectionHooks({});
  EXPECT_NE(host, 0u);
  EXPECT_EQ(host, client);
  // The shared state still counts.
  CountryTable[FindCountryByTag("GER")]->capital = 8;
  EXPECT_NE(GameStateChecksum(), host);
}

// Only the machine with authority draws from its own generator: a saved game keeps where its
// draws stood and a load goes on from there, a game saved without the key still loads (the
// generator keeps the start the game's seed gave it), and the machines' comparison leaves the
// key out, since the other machines never draw from it.
TEST_F(ScenarioFileTest, ASavedGameKeepsWhereTheAuthoritysOwnDrawsStood) {
  ASSERT_EQ(ReadAll("name = \"Test\" country = { tag = GER ai = { flags = { } } capital = 7 }"), "");
  platform::AuthorityRandom().Seed(4711);
  for (int i = 0; i < 5; ++i) platform::AuthorityRand();
  // A state that writes as a negative number.
  while (static_cast<int32_t>(platform::AuthorityRandom().State()) >= 0) platform::AuthorityRand();
  const uint32_t stood = platform::AuthorityRandom().State();
  GameRules.diplomacy = 0;
  const uint32_t compared = GameStateChecksum();
  ASSERT_EQ(Save(), 0);
  const std::string saved = Get("save.kqg");
  const std::string key = "authority_random = " + std::to_string(static_cast<int32_t>(stood)) + " ";
  const size_t rules = saved.find("rules = { ");
  ASSERT_NE(rules, std::string::npos) << saved;
  EXPECT_NE(saved.find(key, rules), std::string::npos) << saved.substr(rules, 200);
  platform::AuthorityRand();
  EXPECT_EQ(GameStateChecksum(), compared) << "the machines' comparison leaves it out";

  DeleteCountries();
  ASSERT_EQ(ReadAll(saved), "");
  EXPECT_EQ(platform::AuthorityRandom().State(), stood);

  // An older save, without the key.
  std::string older = saved;
  older.erase(older.find(key), key.size());
  DeleteCountries();
  GameRules = GameRuleSwitches();
  platform::AuthorityRandom().Seed(99);
  ASSERT_EQ(ReadAll(older), "");
  EXPECT_EQ(platform::AuthorityRandom().State(), 99u);
  EXPECT_EQ(GameRules.diplomacy, 0) << "the rules around it read as before";
}

TEST_F(ScenarioFileTest, ASavedGameReadsBackToTheSameBytesAndAFullDiskKeepsTheOldSave) {
  CountryControllerTable[FindCountryByTag("ENG")] = 1;
  // The scenario fills the header, the global data, two countries and the event lists with values
  // unlike the defaults, so that a key lost on the way shows in the comparison.
  const std::string scenario =
      "name = \"Round\" header = { name = \"R\" startdate = { year = 1936 } optionmode = 2 enddate = 2 "
      "selectable = { GER ENG } ENG = { songs = \"rule\" bottom = yes } GER = { desc = \"texts/g.txt\" } } "
      "globaldata = { startdate = { year = 1936 } enddate = { year = 1948 month = march } "
      "rules = { convoy = no production = no } desc = \"x\" flags = { rising = 2 } dormant_leaders = yes } "
      "country = { tag = ENG ai = { flags = { a = 1 } garrison = { ignore = { 3 4 } capital = 9 } max_front_ratio = 0.5 "
      "combat = { GER = 3 } } capital = 12 "
      "belligerence = 0.25 war = { year = 1939 month = september } } country = { tag = GER ai = { war = 1 } } "
      "history = { 1 5 } sleepevent = { 7 } event = \"events/one.txt\"";
  globals.CreateFlags();
  ASSERT_EQ(ReadAll(scenario), "");
  // The object must stay alive through the save. Its number, 9, is the highest of its type and is
  // written as the counter.
  RegisteredObject made(TypedId(4712, 9));  // an object the game made: the counter is saved
  ASSERT_EQ(Save("one.kqg"), 0);
  const std::string first = Get("one.kqg");
  // Countries, flags, rules and events are all replaced, so what the second save contains has to
  // come from the first file.
  DeleteCountries();
  globals.DeleteFlags();
  globals.CreateFlags();
  GameRules = GameRuleSwitches();
  EventDatabase again;
  ScopedService<EventDatabase> swap(TheEventDatabase, &again);
  ASSERT_EQ(ReadAll(first), "");
  EXPECT_TRUE(TheScenarioHeader->IsSavedGame());
  // The next id is one above the saved 9. Asking for it registers no object, so the second save
  // must still write 9.
  EXPECT_EQ(NewTypedId(), TypedId(4712, 10));
  // The header names an option file after the save, one.kqg.cfg, so another name would change the
  // bytes.
  ASSERT_EQ(Save("one.kqg"), 0);
  EXPECT_EQ(Get("one.kqg"), first);
  for (const char* part : {"max_front_ratio = 0.5000", "combat = { GER = 3 } ", "ignore = { 3 4 } ", "capital = 9 ",
                           "id = { type = 4712 id = 9 } ", "ENG = { ", "bottom = yes",
                           "selectable = { GER ENG } ", "desc = \"fantasy\"", "optionfile = \"one.kqg.cfg\"",
                           "convoy = no", "rising = 2"})
    EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;

#ifdef __linux__
  // /dev/full takes the file but fails every write.
  std::filesystem::create_symlink("/dev/full", root / "full.kqg.tmp");
  // The save goes to full.kqg.tmp first, which here leads to the full device. The writes fail, the
  // result is -2, and the old file has not been replaced.
  Put("full.kqg", "old");
  EXPECT_EQ(Save("full.kqg"), -2);
  EXPECT_EQ(Get("full.kqg"), "old");
#endif
}

// An event's trigger that tests flags which do not exist adds them with 0, the game-wide one
// and the country's own, and the saved game lists them; the comparison of machines, where only
// the machine with authority tests triggers, is the same before and after.
TEST_F(ScenarioFileTest, ASavedGameListsTheFlagsATriggerTestedWithZero) {
  Put("events/flags.txt",
      "event = { id = 5 country = GER name = \"Tested\" trigger = { or = { flag = tested local_flag = mine } } "
      "action_a = { name = \"A\" command = { type = setflag which = never } } }\r\n");
  globals.CreateFlags();
  ASSERT_EQ(ReadAll("name = \"Flags\" globaldata = { flags = { kept = 1 } } "
                    "country = { tag = GER ai = { flags = { own = 2 } } capital = 7 } event = \"events/flags.txt\""),
            "");
  GameEvent* event = events.FindEvent(5);
  ASSERT_NE(event, nullptr);
  const uint32_t untested = GameStateChecksum();
  ASSERT_EQ(Save("before.kqg"), 0);
  EXPECT_EQ(Get("before.kqg").find("tested"), std::string::npos);
  event->firingCountry = CountryTable[FindCountryByTag("GER")];
  EXPECT_FALSE(event->EvaluateTrigger());
  ASSERT_EQ(Save("after.kqg"), 0);
  const std::string text = Get("after.kqg");
  EXPECT_NE(text.find("flags = { kept = 1 tested = 0 } "), std::string::npos) << text;
  EXPECT_NE(text.find("flags = { mine = 0 own = 2 } "), std::string::npos) << text;
  EXPECT_EQ(GameStateChecksum(), untested) << "the machines are compared without the flags at 0";
}

TEST_F(ScenarioFileTest, AGameLoadReadsItsTablesAndResetsTheRulesFirst) {
  Put("db/misc.txt", "economy = { 3 }\n");
  Put("db/resource_values.csv", "resource;value\noil;1.5\n");
  // These tables may be empty but must exist, since the test ends by checking that no prompt was
  // raised.
  for (const char* empty : {"db/building_costs.txt", "db/convoy_costs.txt", "db/diplo_costs.txt", "db/spy_costs.txt"})
    Put(empty, "");
  Put("db/difficulty.csv", "section\n");
  Put("db/ideology_matrix.csv", "#\nEOF\n");
  Put("g.kqg", "name = \"Loaded\" globaldata = { rules = { technology = no } }");
  // The rules and the free setting start with values that the load should change, so a reset that
  // does not happen is seen.
  GameRules.production = GameRules.convoy = GameRules.technology = 0;
  FreeSettingFlag = 1;
  ScriptFile file("g.kqg", "r");
  ScenarioReader reader(&file);
  EXPECT_EQ(ReadGameFile(reader), 0);
  EXPECT_FLOAT_EQ(globals.GetMiscEconomy(0), 3.0f);
  EXPECT_FLOAT_EQ(globals.GetResourceValue(0), 1.5f);
  // The file does not mention production, so the 1 comes from the reset alone.
  EXPECT_EQ(GameRules.production, 1);
  EXPECT_EQ(GameRules.convoy, 0) << "convoy keeps its value";
  EXPECT_EQ(GameRules.technology, 0) << "the file's rules come after the reset";
  EXPECT_EQ(FreeSettingFlag, 0);
  EXPECT_STREQ(globals.scenarioName, "Loaded");
  EXPECT_TRUE(prompts.empty()) << prompts.front();
}

// The loading window moves on one point per country entry, whatever its value, up to 95.
TEST_F(ScenarioFileTest, EachCountryMovesTheLoadingWindowOnAPointUpTo95) {
  // It is static so that the two hooks below, which capture nothing, can reach it.
  static struct {
    bool open;
    int32_t progress;
    int shown;
    std::string text;
  } window;
  LoadingProgress progress;
  progress.get = [](int32_t* value) {
    *value = window.progress;
    // A closed window makes the reader skip the show call, as the last row expects with 0 calls.
    return window.open;
  };
  progress.show = [](int32_t value, const char* text) {
    window.progress = value;
    window.text = text;
    ++window.shown;
  };
  InstallLoadingProgress(progress);
  // Three country entries count, with a block, a word and an empty block as their values; the
  // province does not.
  const std::string countries = "country = { tag = GER ai = { } } country = ITA country = { } province = { id = 5 }";
  struct Case {
    bool open;
    int32_t from, to;
    int shown;
  } const cases[] = {{true, 15, 18, 3}, {true, 93, 95, 3}, {true, 97, 95, 3}, {false, 15, 15, 0}};
  // From 15 three steps give 18. From 93 they give 94, 95 and 95 again. A window already at 97 is
  // set back to 95, and still shown three times.
  for (const Case& c : cases) {
    window = {c.open, c.from, 0, ""};
    ASSERT_EQ(ReadAll(countries), "");
    EXPECT_EQ(window.progress, c.to) << c.from;
    EXPECT_EQ(window.shown, c.shown) << c.from;
    if (c.shown) {
      EXPECT_EQ(window.text, GetText("INIT_SCENARIO"));
    }
    DeleteCountries();
  }
  InstallLoadingProgress({});
  // The window is open again, so a count of 0 can come just from the removed hooks.
  window = {true, 15, 0, ""};
  ASSERT_EQ(ReadAll(countries), "");
  EXPECT_EQ(window.shown, 0) << "removed";
}

TEST_F(ScenarioFileTest, AIFileBindingByTagAndYearOnlyOnTheAuthority) {
  GameTimer timer;
  // The year decides which file is tried first; the search then goes back one year at a time to
  // 1930, nine years before.
  timer.date = GameDate(0, 0, 0, 1939);
  ScopedService clock(TheGameTimer, &timer);
  Put("ai/GER_1937.ai", "war = 11");
  Put("ai/GER_1929.ai", "war = 10");
  Put("ai/GER.ai", "war = 12");
  Put("ai/default.ai", "war = 13");
  Put("ai/minor_default.ai", "war = 14");
  Put("ai/GER_1939.ai", "war = 15");
  Put("ai/GER_1930.ai", "war = 16");
  // Indexes 5 and 6 are neighbours that fall on different sides of the choice between the minor
  // and the general default file.
  const std::string index5 = GetCountryTagRecord(5).tag, index6 = GetCountryTagRecord(6).tag;
  struct Case {
    std::string tag;
    const char* removedBefore;
    const char* bound;
    int32_t war;
  } cases[] = {
      {"GER", nullptr, "GER_1939.ai", 15},  // the game's own year first
      {"GER", "ai/GER_1939.ai", "GER_1937.ai", 11},
      {"GER", "ai/GER_1937.ai", "GER_1930.ai", 16},  // nine years back
      {"GER", "ai/GER_1930.ai", "GER.ai", 12},  // 1929 lies ten years back
      {"ITA", nullptr, "default.ai", 13},
      {"HOL", nullptr, "minor_default.ai", 14},
      {index5, nullptr, "minor_default.ai", 14},
      {index6, nullptr, "default.ai", 13},
  };
  for (const auto& c : cases) {
    // The rows build on each other: each removes the file that the row before had bound, so the
    // next choice in line comes up. Their order matters.
    if (c.removedBefore) std::filesystem::remove(root / c.removedBefore);
    // Remembered paths could still report the file that was just removed.
    platform::ClearPathCache();
    Country country(FindCountryByTag(c.tag.c_str()));
    // The tag is set directly, because the file name is made from it and this country has read no
    // block.
    std::snprintf(country.tag, sizeof country.tag, "%s", c.tag.c_str());
    country.ChooseAIFile();
    EXPECT_STREQ(country.ai_file, c.bound) << c.tag;
    EXPECT_EQ(country.ai_preferences->war, c.war) << c.tag;
  }
  prompts.clear();
  Country missing(FindCountryByTag("GER"));
  // The name is bound even though the file can't be opened, and the failure is reported in a
  // single prompt.
  missing.LoadAIFile("none.ai");
  EXPECT_STREQ(missing.ai_file, "none.ai");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Can't open 'ai\\none.ai'"), std::string::npos) << prompts[0];

  // These facts describe a machine without authority.
  NetworkFacts client{true, false, 2};
  static NetworkFacts* facts;
  facts = &client;
  auto old = TheSessionState.network;
  TheSessionState.network = [] { return facts; };
  Country country(FindCountryByTag("GER"));
  country.LoadAIFile("GER.ai");
  country.ChooseAIFile();
  // Neither call reads a file here, and the binding ends at the minor default, although GER.ai
  // exists and GER is no minor country in the rows above.
  EXPECT_STREQ(country.ai_file, "minor_default.ai");
  EXPECT_EQ(country.ai_preferences->war, 50) << "nothing read";
  // The hook refers to a local through the static pointer, so the old one must be back before the
  // test ends.
  TheSessionState.network = old;
}

TEST_F(ScenarioFileTest, DateBlocksClampAndWriteAllFourFields) {
  // The expected dates list hour, day, month and year. Months and hours stop at their last value,
  // so 14 gives month 11 and 24 gives hour 23. A day of 45 stops at 29, but 200 gives 0 and not
  // the limit.
  struct Case {
    const char* text;
    GameDate expected;
  } cases[] = {
      {"month = march }", {0, 0, 2, 0}}, {"month = 14 }", {0, 0, 11, 0}}, {"day = 45 }", {0, 29, 0, 0}},
      {"day = 200 }", {0, 0, 0, 0}},     {"hour = 24 }", {23, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Put("d.txt", c.text);
    ScriptFile file("d.txt", "r");
    ScriptReader reader(&file);
    GameDate d;
    // A value out of range is corrected without failing the load, so the result is 0 in these
    // cases too. Fields the text leaves out stay 0.
    EXPECT_EQ(Date::Load(d, reader), 0) << c.text;
    EXPECT_EQ(d, c.expected) << c.text;
  }
}

}  // namespace
