#include "data/ScenarioHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/DataDirFixture.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "events/SessionState.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "scenario/ScenarioReader.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

// Hands the database a heap copy, with one byte more than strlen for the terminator, and keeps no
// pointer to it. Callers can therefore pass literals.
void PutText(const char* key, const char* text) {
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  TheTextDatabase.Insert(key, copy);
}

uint32_t Tag(const char* tag) { return FindCountryByTag(tag); }

class ScenarioHeaderTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
  }
  // Undoes what a read leaves behind. The header pointer is nulled after the delete so that the
  // next test doesn't start with a dangling one, and GameLastYear goes back to 1965 because some
  // enddate values change it.
  void TearDown() override {
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    DestroyIdRegistries();
    TheTextDatabase.ClearAll();
    GameLastYear = 1965;
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // Reads `header = { <body> }` as the scenario reader does; the header read.
  ScenarioHeader& Read(const std::string& body) {
    // The spaces inside the braces keep the first and last words of the body apart from them. The
    // same file name is written again on each call, so a test can read several bodies in turn.
    Put("h.kqg", "header = { " + body + " }");
    ScriptFile file("h.kqg", "r");
    ScenarioReader reader(&file);
    EXPECT_EQ(ReadScenarioFile(reader), 0) << body;
    return *TheScenarioHeader;
  }

  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  // Declared before settingsService, which holds its address, so it is destroyed after it. The
  // option blocks in a header are looked up here afterwards.
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
};

TEST_F(ScenarioHeaderTest, EndDateOptionsAndFixedOptions) {
  struct Case {
    const char* value;
    int32_t endYear;
    int32_t lastYear;
  } cases[] = {{"2", 1952, 1952}, {"0", 1940, 1940}, {"1950", 1950, 1965}, {"1999", 1964, 1965}};
  for (const auto& c : cases) {
    // Option 2 leaves GameLastYear at 1952 and option 0 at 1940, which would otherwise carry over
    // into the next case.
    GameLastYear = 1965;
    ScenarioHeader& header = Read(std::string("enddate = ") + c.value);
    EXPECT_EQ(header.endYear, c.endYear) << c.value;
    EXPECT_EQ(GameLastYear, c.lastYear) << c.value;
    // The body sets no difficulty, and -1 marks that. Zero can't serve as the mark, because
    // set_gamespeed = 0 below is a real setting.
    EXPECT_EQ(header.difficulty, -1);
  }
  ScenarioHeader& header = Read(
      "set_difficulty = 3 set_gamespeed = 0 teamtakeover = 1 startyear = 1 tutorialfile = \"t.txt\" "
      "optionfile = \"o.cfg\" tutorial = yes combat = yes free = no saved = yes which = \"v\"");
  EXPECT_EQ(header.difficulty, 3);
  EXPECT_EQ(header.gameSpeed, 0);
  EXPECT_EQ(header.teamTakeover, 1);
  EXPECT_EQ(header.aiAggressiveness, -1);
  EXPECT_EQ(header.optionMode, 1);
  EXPECT_STREQ(header.tutorialFile, "t.txt");
  EXPECT_STREQ(header.optionFile, "o.cfg");
  EXPECT_TRUE(header.IsTutorial() && header.IsSavedGame() && header.combat && !header.free);
  EXPECT_TRUE(IdRegistriesExist()) << "a header read makes the id registries";
}

TEST_F(ScenarioHeaderTest, DescriptionKeysFollowTheStartYear) {
  // Only GER gets a picture file, so its nation takes the path with its tag, while ENG at the end
  // of the test falls back to propaganda_min.bmp.
  Put("scenarios/data/propaganda_GER.bmp", "x");
  struct Case {
    const char* body;
    const char* knownText;  // a language text that exists, or null
    const char* key;
  } cases[] = {
      {"startdate = { year = 1940 } GER = { }", "GER_39_DESC", "GER_39_DESC"},
      {"startdate = { year = 1940 } GER = { }", nullptr, "GER_DESC"},
      {"startdate = { year = 1938 } GER = { }", "GER_39_DESC", "GER_DESC"},
      {"startdate = { year = 1936 } GER = { }", "GER_36_DESC", "GER_36_DESC"},
      {"startdate = { year = 1950 } GER = { }", "GER_45_DESC", "GER_45_DESC"},
      {"GER = { } startdate = { year = 1940 }", "GER_39_DESC", "GER_DESC"},  // the nation came first
  };
  for (const auto& c : cases) {
    // Without this the GER_39_DESC text of the first case would still exist in the second, which
    // expects the plain GER_DESC because no dated text is known.
    TheTextDatabase.ClearAll();
    if (c.knownText) PutText(c.knownText, "text");
    SelectableNation* nation = Read(c.body).GetNation(Tag("GER"));
    ASSERT_NE(nation, nullptr) << c.body;
    EXPECT_STREQ(nation->description, c.key) << c.body;
    EXPECT_STREQ(nation->countryTactics, c.key) << c.body;
    EXPECT_STREQ(nation->picture, "scenarios\\data\\propaganda_GER.bmp");
  }
  EXPECT_STREQ(Read("ENG = { }").GetNation(Tag("ENG"))->picture, "scenarios\\data\\propaganda_min.bmp");
}

TEST_F(ScenarioHeaderTest, SelectableCountriesAreSortedByName) {
  PutText("ENG", "Zulu");
  PutText("FRA", "Mike");
  PutText("GER", "Alpha");
  // The names run against the tags: Alpha, Mike, Zulu belong to GER, FRA, ENG. Sorting by tag or
  // keeping the file's order would both give ENG first, so only a sort by name passes. QQQ is no
  // known tag and drops out.
  ScenarioHeader& header = Read("selectable = { ENG QQQ FRA GER }");
  std::string order;
  // The loop has no increment of its own because Next() both returns the entry and moves on.
  for (auto it = header.selectable.Begin(); it.IsValid();) order += CountryTagOfIndex(it.Next().Get()) + std::string(" ");
  EXPECT_EQ(order, "GER FRA ENG ");
}

TEST_F(ScenarioHeaderTest, NationBlocksAreBounded) {
  // Longer than the 255 characters that songs keeps, so the text must come out cut and still
  // terminated.
  const std::string longText(400, 's');
  ScenarioHeader& header = Read(
      "GER = { songs = \"first\" } ENG = { countrydifficulty = 2 bottom = yes playername = \"p\" } "
      "GER = { songs = \"" + longText + "\" vpcondition = 1 vpcondition = 2 vpcondition = 3 vpcondition = 4 "
      "vpcondition = 5 vpcondition = 6 vpcondition = 7 vpcondition = 8 vpcondition = 9 vpcondition = x } "
      "option = { name = \"Fog\" tag = \"fog\" status = yes } option = { name = \"Again\" tag = \"FOG\" status = no }");
  EXPECT_EQ(header.nationCount, 2u) << "a repeated tag replaces its nation";
  EXPECT_EQ(header.nationList[0], Tag("GER"));
  EXPECT_EQ(header.nationList[1], Tag("ENG"));
  const SelectableNation* ger = header.GetNation(Tag("GER"));
  EXPECT_EQ(std::strlen(ger->songs), 255u);
  // Ten conditions are given and the first seven stay in order, so index 6 holds 7.
  EXPECT_EQ(ger->victoryConditionCount, 7u);
  EXPECT_EQ(ger->victoryConditions[6], 7);
  EXPECT_EQ(ger->countryIndex, Tag("GER"));
  const SelectableNation* eng = header.GetNation(Tag("ENG"));
  EXPECT_TRUE(eng->bottom && eng->difficultyRating == 2 && std::strcmp(eng->playerName, "p") == 0);
  // The tags fog and FOG count as the same, and the first option's status yes survives the later
  // no.
  EXPECT_EQ(settings.GetOptionStatus("fog"), 1) << "an option with the same tag is not added again";
}

TEST_F(ScenarioHeaderTest, MoveNationRewritesEveryUsedPosition) {
  ScenarioHeader& header = Read("ITA = { songs = \"s\" }");
  const uint32_t ita = Tag("ITA");
  const uint32_t eng = Tag("ENG");
  // The read put ITA at position 0. This fills positions 1 to 39 with zeros except for a second
  // ITA at 35, which brings nationCount to 40.
  for (uint32_t i = 1; i < 40; ++i) header.nationList[header.nationCount++] = i == 35 ? ita : 0;
  // The new tag comes first, the old one second. The nation keeps its songs, but its index and
  // description key are made anew for ENG.
  header.MoveNation(eng, ita);
  EXPECT_EQ(header.nationList[0], eng);
  EXPECT_EQ(header.nationList[35], eng) << "past the first 32 as well";
  EXPECT_EQ(header.GetNation(ita), nullptr);
  ASSERT_NE(header.GetNation(eng), nullptr);
  EXPECT_EQ(header.GetNation(eng)->countryIndex, eng);
  EXPECT_STREQ(header.GetNation(eng)->description, "ENG_DESC");
  EXPECT_STREQ(header.GetNation(eng)->songs, "s");
  // Moving a nation onto itself must not drop it, and the move from the now empty ITA below must
  // not overwrite ENG with nothing.
  header.MoveNation(eng, eng);
  header.MoveNation(eng, ita);  // nothing offered there any more
  EXPECT_NE(header.GetNation(eng), nullptr);
}

// The multiplayer set-up gave a nation's position another country: the header read for the
// game moves that position's nation there again, at its position in the list; the other
// positions keep theirs.
TEST_F(ScenarioHeaderTest, TheSetUpsReplacedNationMovesToItsCountryWhenTheHeaderIsRead) {
  const uint32_t ger = Tag("GER"), fra = Tag("FRA"), ita = Tag("ITA"), eng = Tag("ENG");
  NationReplacementTable[1] = ita;
  ScenarioHeader& header = Read("GER = { songs = \"g\" } FRA = { songs = \"f\" } ENG = { songs = \"e\" }");
  NationReplacementTable[1] = 0;
  EXPECT_EQ(header.nationCount, 3u);
  EXPECT_EQ(header.nationList[0], ger);
  EXPECT_EQ(header.nationList[1], ita) << "the replaced position";
  EXPECT_EQ(header.nationList[2], eng);
  EXPECT_EQ(header.GetNation(fra), nullptr);
  ASSERT_NE(header.GetNation(ita), nullptr);
  EXPECT_STREQ(header.GetNation(ita)->songs, "f") << "the position's own nation, moved";
  EXPECT_EQ(header.GetNation(ita)->countryIndex, ita);
  EXPECT_STREQ(header.GetNation(ita)->description, "ITA_DESC");
}

// A header read before the game made the id registries (a set-up screen's look at a file, or a
// file without a header first) makes them for this machine's player index in the network
// session: the ids it makes carry that index, so they never meet another machine's. Its id entry
// of this machine's type goes on after the highest; another player's type changes nothing.
TEST_F(ScenarioHeaderTest, IdsMadeBeforeTheGameCarryThisMachinesPlayerIndex) {
  struct Case {
    const char* what;
    int32_t ownSlot;
    bool session;
    const char* body;
    TypedId first;
  } cases[] = {
      {"no session", 2, false, "", TypedId(4712, 1)},
      {"the host", 0, true, "", TypedId(4712, 1)},
      {"the second player", 1, true, "", TypedId(4713, 1)},
      {"the third player", 2, true, "", TypedId(4714, 1)},
      {"its own id entry", 1, true, "id = { type = 4713 id = 40 } id = { type = 4712 id = 90 }", TypedId(4713, 41)},
      {"another player's entry", 1, true, "id = { type = 4712 id = 90 }", TypedId(4713, 1)},
  };
  for (const Case& c : cases) {
    DestroyIdRegistries();
    static NetworkFacts facts;
    facts = NetworkFacts{c.session, c.ownSlot == 0, 3, 1, {}, c.ownSlot};
    ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &facts; });
    Read(c.body);
    ASSERT_TRUE(IdRegistriesExist()) << c.what;
    EXPECT_EQ(NewTypedId(), c.first) << c.what;
  }
}

TEST_F(ScenarioHeaderTest, TheDescriptionFileStaysInTheDataFolder) {
  // The explicit length of 10 keeps the null byte and the four letters after it in the file; a
  // plain literal would end at Hello.
  Put("texts/ger.txt", std::string("Hello\0rest", 10));
  Put("texts/eng.txt", "Whole file");
  const std::filesystem::path outside = root.parent_path() / (root.filename().string() + "_outside.txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadDescription runs. A path that climbs out of the data folder gives an empty text, just as a
  // missing file does.
  std::ofstream(outside) << "secret";
  const std::string escape = "../" + outside.filename().string();
  struct Case {
    std::string desc;
    const char* text;
  } cases[] = {{"texts\\ger.txt", "Hello"}, {"texts/eng.txt", "Whole file"}, {escape, ""}, {"none.txt", ""}};
  SelectableNation nation(Tag("GER"));
  for (const auto& c : cases) {
    std::snprintf(nation.description, sizeof nation.description, "%s", c.desc.c_str());
    EXPECT_STREQ(nation.LoadDescription(), c.text) << c.desc;
  }
  std::filesystem::remove(outside);
}

}  // namespace
