// The colour table of db\country.csv, the revolt blocks of db\revolt.txt and the playlist a
// country event may name.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "../core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "country/RevoltDefinition.h"
#include "engine/MusicPlayer.h"
#include "events/EventClasses.h"
#include "support/ScopedService.h"

namespace {

class CountryTablesTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    std::memcpy(saved, CountryTagTable, sizeof saved);
  }
  void TearDown() override {
    std::memcpy(CountryTagTable, saved, sizeof saved);
    DataDirTest::TearDown();
  }
  unsigned char saved[sizeof CountryTagTable];
};

TEST_F(CountryTablesTest, ColoursNames) {
  struct Case {
    const char* name;
    uint32_t index;
  } const cases[] = {{"DarkOrange", 22}, {"darkorange", 22}, {"Black", 0}, {"Red", 16}, {"Mauve", 18}, {"", 18}};
  for (const Case& c : cases) EXPECT_EQ(ParseColourName(c.name), c.index) << c.name;
}

TEST_F(CountryTablesTest, ColourLineGoesToTheCountryIndexPosition) {
  Put("db/country.csv", "Tag;Colour;Leaders;Sprites;\r\nENG;Red;GER;ENG;\r\nEND;\r\nFRA;Blue;FRA;FRA;\r\n");
  LoadCountryColours();
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(GetCountryColour(1), 255u);
  EXPECT_EQ(CountryTagTable[1].leaderPoolCountry, 3u);
  EXPECT_EQ(CountryTagTable[1].spriteCountry, 1u);
  EXPECT_STREQ(CountryTagTable[1].tag, "MIN");
  EXPECT_EQ(CountryTagTable[2].colour, 0u);  // after END nothing is read
}

TEST_F(CountryTablesTest, LineEndingAfterItsFourthFieldKeepsTheNextLine) {
  Put("db/country.csv", "Tag;Colour;Leaders;Sprites;\nENG;Red;ENG;ENG\nFRA;Blue;FRA;FRA;extra;\nGER;Gray;GER;GER;\n");
  LoadCountryColours();
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(CountryTagTable[1].colour, 16u);
  EXPECT_EQ(CountryTagTable[2].colour, 12u);
  EXPECT_EQ(CountryTagTable[3].colour, 10u);  // read to the end without END
}

TEST_F(CountryTablesTest, AnEmptyOrCutFileIsNamed) {
  struct Case {
    const char* what;
    const char* text;
    uint32_t englandColour;
  } const cases[] = {
      {"empty", "", 0},
      {"the header alone", "Tag;Colour;Leaders;Sprites;\r\n", 0},
      {"END at once", "Tag;Colour;Leaders;Sprites;\r\nEND;;;;\r\n", 0},
      {"cut inside a line", "Tag;Colour;Leaders;Sprites;\r\nENG;Red;ENG;ENG;\r\nFRA;Blue", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(CountryTagTable, saved, sizeof saved);
    prompts.clear();
    Put("db/country.csv", c.text);
    LoadCountryColours();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("Countryfile corrupt: db\\country.csv"), std::string::npos) << prompts[0];
    EXPECT_EQ(CountryTagTable[1].colour, c.englandColour);
  }
}

TEST_F(CountryTablesTest, UnknownTagPromptsAndFallsToIndexZero) {
  Put("db/country.csv", "Tag;Colour;Leaders;Sprites;\nXYZ;Blue;ENG;ENG;\nEND;\n");
  LoadCountryColours();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Error in DB"), std::string::npos);
  EXPECT_EQ(CountryTagTable[0].colour, 12u);
}

struct ParseErrorThrown : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST_F(CountryTablesTest, RevoltBlocks) {
  SetParseErrorExit([](const char* message) { throw ParseErrorThrown(message); });
  Put("db/revolt.txt",
      "POL = { revolt = no capital = 12 minimum = { 226 0 9999 -3 227 } extra = { 2607 2608 } "
      "regular_id = ger intrinsic_gov_type = stalinist no = SOV }\n"
      "QQQ = { capital = 5 }\n");
  LoadRevoltDefinitions();
  const RevoltDefinition& pol = RevoltDefinitions[13];
  EXPECT_EQ(pol.revolt, 0);
  EXPECT_EQ(pol.liberate, 1);
  EXPECT_EQ(pol.capital, 12);
  EXPECT_EQ(pol.regularId, 3u);
  EXPECT_EQ(pol.noCountry, 7u);
  EXPECT_EQ(pol.intrinsicGovType, 9u);
  EXPECT_EQ(pol.minimum.GetCount(), 2u);  // 0, 9999 and -3 name no province
  EXPECT_EQ(pol.extra.GetCount(), 1u);
  EXPECT_EQ(RevoltDefinitions[0].capital, 5);
  for (uint32_t i : {0u, 13u}) {
    RevoltDefinitions[i].minimum.RemoveAll();
    RevoltDefinitions[i].extra.RemoveAll();
    RevoltDefinitions[i].capital = 0;
  }

  Put("db/bad.txt", "{ capital = 12 revolt = no surprise = 1 }");
  ScriptFile file("db\\bad.txt", "r");
  ScriptReader reader(&file);
  file.Next();  // the opening brace
  RevoltDefinition bad;
  EXPECT_THROW(bad.Read(reader), ParseErrorThrown);
  SetParseErrorExit(nullptr);
}

TEST_F(CountryTablesTest, SongsOnlyFromAPlainFileOfThePlaylistFolder) {
  Put("music/songs.txt", "first.mp3\nsecond.mp3\n");
  Put("secret.txt", "third.mp3\n");
  MusicPlayer player;
  ScopedService music(TheMusicPlayer, &player);
  ScopedValue human(CountryControllerTable[9], 1u);
  Country country(9);
  struct Case {
    const char* name;
    uint32_t tracks;
  } const cases[] = {{"songs.txt", 2}, {"..\\secret.txt", 0}, {"../secret.txt", 0}, {"c:secret.txt", 0}, {"", 0}};
  for (const Case& c : cases) {
    player.ClearPlaylist(MusicPlayer::kCustom);
    RenameObjectEvent songs(59, TypedId(3, 9));
    std::strncpy(songs.Record().name, c.name, sizeof songs.Record().name - 1);
    EXPECT_EQ(country.HandleEvent(&songs), 0);
    EXPECT_EQ(player.playlists[MusicPlayer::kCustom].GetCount(), c.tracks) << c.name;
  }
}

}  // namespace

namespace {

// The index gives every country id the record the table's search gives: the table as shipped,
// one with an id repeated earlier than its own record, one with an id beyond those kept and one
// with an index no record holds any more.
TEST_F(CountryTablesTest, TheTagIndexFindsWhatTheSearchFinds) {
  const auto expectSame = [](const char* table) {
    std::vector<const CountryTag*> searched;
    for (uint32_t id = 0; id < 1200; ++id) searched.push_back(&GetCountryTagRecord(id));
    const CountryTagIndex index;
    for (uint32_t id = 0; id < 1200; ++id) {
      EXPECT_EQ(&GetCountryTagRecord(id), searched[id]) << table << ": id " << id;
      if (const CountryTag* found = index.Find(id)) {
        EXPECT_EQ(found, searched[id]) << table << ": id " << id;
      }
    }
    EXPECT_STREQ(GetCountryTagRecord(7).tag, searched[7]->tag) << table;
  };
  expectSame("as shipped");
  EXPECT_STREQ(GetCountryTagRecord(164).tag, "MIN");
  EXPECT_STREQ(GetCountryTagRecord(9999).tag, "MIN");
  CountryTagTable[5].id = 40;    // before the record of 40
  CountryTagTable[60].id = 700;  // beyond those kept
  CountryTagTable[8].id = 1000;  // index 7 has no record now
  expectSame("changed");
  {
    const CountryTagIndex index;
    EXPECT_EQ(&GetCountryTagRecord(40), &CountryTagTable[5]);
    EXPECT_EQ(&GetCountryTagRecord(700), &CountryTagTable[60]);
    EXPECT_STREQ(GetCountryTagRecord(7).tag, "MIN");
    {
      // A nested index, then the outer one again.
      const CountryTagIndex inner;
      EXPECT_EQ(&GetCountryTagRecord(40), &CountryTagTable[5]);
    }
    EXPECT_EQ(&GetCountryTagRecord(1000), &CountryTagTable[8]);
  }
  // Without an index a change shows at once.
  CountryTagTable[5].id = 4;
  EXPECT_EQ(&GetCountryTagRecord(40), &CountryTagTable[41]);
}

// The index gives every text the country the table's search gives: the table as shipped, one
// with a tag repeated before its own record, and one with a tag other than three ASCII characters.
TEST_F(CountryTablesTest, TheTagIndexFindsWhatTheTagSearchFinds) {
  const char* const texts[] = {"GER", "ger", "gEr",  "---",    "MIN",  "REB",     "U05",    "XYZ",
                               "",    "GE",  "GERM", "G\xC9R", "GER ", "Longtag", "LONGTAG"};
  const auto expectSame = [&texts](const char* table) {
    std::vector<uint32_t> searched;
    for (const char* text : texts) searched.push_back(FindCountryByTag(text));
    const CountryTagIndex index;
    for (size_t i = 0; i < std::size(texts); ++i)
      EXPECT_EQ(FindCountryByTag(texts[i]), searched[i]) << table << ": \"" << texts[i] << '"';
  };
  expectSame("as shipped");
  EXPECT_EQ(FindCountryByTag("ger"), 3u);
  std::strcpy(CountryTagTable[3].tag, "gEr");  // France's record, before Germany's
  expectSame("repeated");
  std::strcpy(CountryTagTable[20].tag, "LongTag");
  expectSame("a longer tag");
  const CountryTagIndex index;
  EXPECT_EQ(FindCountryByTag("GER"), 2u);
  EXPECT_EQ(FindCountryByTag("longtag"), CountryTagTable[20].id);
  EXPECT_EQ(FindCountryByTag("XYZ"), 0u);
}

}  // namespace
