/*
 * Covers a minister's path through script text, its clamping setters, its wording and the lookup
 * functions around it. Blocks go through Reader into Load, and ToScriptNode turns the result back
 * into text that a second Minister must read alike. The wording tests depend on global state
 * instead: a country in CountryTable, texts in TheTextDatabase and costs in DiplomaticActionCosts.
 * Their fixture fills the first two before a test and empties all three afterwards, so nothing
 * carries over.
 */
#include "data/Minister.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "military/ScriptTestSupport.h"
#include "rules/Relation.h"

namespace {

// Hands the database a heap copy with room for the terminator. The copy is not freed here, so it
// stays with the database until the fixture calls ClearAll.
void PutText(const char* key, const char* text) {
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  TheTextDatabase.Insert(key, copy);
}

class MinisterScriptTest : public qortest::ScriptTest {
 protected:
  // The registries open after the base fixture and close before it. Ministers local to a test body
  // are destroyed before TearDown runs, so they end while the registries still exist.
  void SetUp() override {
    ScriptTest::SetUp();
    InitIdRegistries(kNullId, 0);
  }
  void TearDown() override {
    DestroyIdRegistries();
    ScriptTest::TearDown();
  }
};

TEST_F(MinisterScriptTest, LoyaltyClampsAndTheFirstCategoryLeads) {
  struct Case {
    const char* block;
    int32_t loyalty;
  };
  // Each block starts just past its opening brace, hence the lone closing one. Values read are
  // held to 0 to 4, so 7 gives 4 and -2 gives 0, while a block with no loyalty keeps the default
  // 5, which lies outside that range.
  for (const Case& c : {Case{"loyalty = 7 }", 4}, Case{"loyalty = -2 }", 0}, Case{"}", 5}}) {
    Minister m;
    ASSERT_EQ(m.Load(Reader(c.block)), 0) << c.block;
    EXPECT_EQ(m.loyalty, c.loyalty) << c.block;
    // With no category the ideology is 4 although the list is empty, so the two must not be
    // assumed to agree.
    EXPECT_EQ(m.ideology, 4);
    EXPECT_EQ(m.ideologies.GetCount(), 0u);
    EXPECT_EQ(m.GetTypedId()->type, kMinisterIdType);  // a fresh id of type 9
    EXPECT_EQ(m.ownerCountry, kNoMinisterOwner);       // read outside a country block
  }
  Minister m;
  // The repeated fascist adds no second entry: the list becomes 1, 9 and its first entry is also
  // the ideology. The second argument of Load, 12, becomes the owner.
  ASSERT_EQ(m.Load(Reader("category = fascist category = stalinist category = fascist }"), 12), 0);
  EXPECT_EQ(m.ideology, 1);
  ASSERT_EQ(m.ideologies.GetCount(), 2u);
  EXPECT_EQ(m.ideologies.GetAt(0), 1);
  EXPECT_EQ(m.ideologies.GetAt(1), 9);
  EXPECT_EQ(m.ownerCountry, 12);
}

TEST_F(MinisterScriptTest, TraitRangeAndBadInput) {
  Minister m;
  ASSERT_EQ(m.Load(Reader("trait = 80 }")), 0);
  EXPECT_EQ(m.personality, 80);
  struct Case {
    const char* block;
    const char* message;
  };
  // A personality of 81 in a block throws, whereas SetPersonality pulls a number that is too high
  // down to 80.
  for (const Case& c : {Case{"trait = 81 }", "unknown personality type in scenario file (minister)"},
                        Case{"position = Chancellor }", "unknown government position in scenario file (minister)"},
                        Case{"mood = 3 }", "unknown lhs in scenario file (minister)"}}) {
    Minister bad;
    try {
      bad.Load(Reader(c.block));
      ADD_FAILURE() << c.block;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Text that ends before the closing brace is reported by the return value -1, not by an
  // exception.
  Minister cut;
  EXPECT_EQ(cut.Load(Reader("name = \"Cut Short\" year = 1936")), -1);
}

TEST_F(MinisterScriptTest, BlockRoundTripsAndWritesOnlyItsCabinetsYears) {
  Minister m;
  m.SetId(TypedId(kMinisterIdType, 4001));
  m.SetName("Orrin Vale");
  m.SetPicture("m_4001");
  m.position = 2;
  m.AddIdeology(8);
  m.AddIdeology(3);
  // The minister sits in cabinet B and a shadow cabinet but not in A. The 1936 in aYears is
  // therefore left out of the text, and the minister read back has no such years.
  m.cabinets.AddTail(kCabinetB);
  m.cabinets.AddTail(kCabinetShadowLC);
  m.personality = 5;
  m.year = 1938;
  m.aYears.AddTail(1936);
  m.bYears.AddTail(1940);
  m.bYears.AddTail(1941);
  const std::string written = WrittenAndReleased(m.ToScriptNode());
  EXPECT_EQ(written.find("a_years"), std::string::npos) << written;
  EXPECT_NE(written.find("b_years"), std::string::npos) << written;
  // Loyalty was not set, so it still holds its default and the key is not written.
  EXPECT_EQ(written.find("loyalty"), std::string::npos) << written;
  // Ideologies are written in the order they were added. The order matters because the first one
  // read becomes the leading ideology, here 8.
  EXPECT_LT(written.find("leninist"), written.find("social_conservative")) << written;

  Minister back;
  ASSERT_EQ(back.Load(Reader(Inside(written))), 0);
  EXPECT_EQ(*back.GetTypedId(), TypedId(kMinisterIdType, 4001));
  EXPECT_STREQ(back.GetName(), "Orrin Vale");
  EXPECT_STREQ(back.picture, "m_4001");
  EXPECT_EQ(back.position, 2);
  EXPECT_EQ(back.ideology, 8);
  EXPECT_TRUE(back.HasIdeology(3));
  EXPECT_EQ(back.cabinets.GetCount(), 2u);
  EXPECT_EQ(back.cabinets.GetAt(1), kCabinetShadowLC);
  EXPECT_EQ(back.personality, 5);
  EXPECT_EQ(back.year, 1938);
  EXPECT_EQ(back.aYears.GetCount(), 0u);
  EXPECT_EQ(back.bYears.GetCount(), 2u);
  // Writing the copy again must give the same text, which also catches order and formatting that
  // the field checks miss.
  EXPECT_EQ(WrittenAndReleased(back.ToScriptNode()), written);
}

TEST(MinisterTest, SettersClamp) {
  Minister m;
  m.SetPersonality(95);
  EXPECT_EQ(m.personality, 80);
  m.SetPersonality(-3);
  EXPECT_EQ(m.personality, 0);
  m.SetLoyalty(9);
  EXPECT_EQ(m.loyalty, 4);
  // A name of 64 characters leaves the picture empty instead of being cut short; 63 are stored
  // whole.
  m.SetPicture(std::string(64, 'p').c_str());
  EXPECT_STREQ(m.picture, "");
  m.SetPicture(std::string(63, 'p').c_str());
  EXPECT_EQ(std::strlen(m.picture), 63u);
  EXPECT_EQ(PositionToKeyword(10), static_cast<uint32_t>(KW_tag));
  EXPECT_EQ(PositionFromKeyword(KW_ChiefOfAir), 9);
  EXPECT_EQ(CabinetFromKeyword(KW_tag), kCabinetReplacement);
  EXPECT_EQ(ShadowCabinetCode(2), kCabinetShadowLC);
}

class MinisterWordsTest : public qortest::DataDirTest {};

TEST_F(MinisterWordsTest, SpellingVariantsAndUnknownWords) {
  struct Case {
    const char* word;
    int32_t personality;
  };
  // The odd spellings are input that must be recognised, and letter case does not matter. NA is a
  // known word for 0, so unlike an unknown word it raises no prompt.
  for (const Case& c : {Case{"Iron-Fisted Brute", 4}, Case{"LAISSEZ FAIREZ CAPITALIST", 10},
                        Case{"croocked plutocrat", 56}, Case{"school of maneouvre", 33}, Case{"NA", 0},
                        Case{"undistiguished suit", 53}, Case{"corporate suit", 80}}) {
    EXPECT_EQ(ParsePersonality(c.word), c.personality) << c.word;
  }
  EXPECT_EQ(ParseMinisterLoyalty("Undying"), 5);
  EXPECT_EQ(ParseMinisterLoyalty("very high"), 4);
  // Checked before the unknown words below, since each of those adds a prompt.
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(ParsePersonality("Grumpy Poet"), 0);
  EXPECT_EQ(ParseMinisterLoyalty("Fickle"), 0);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[0].find("Unknown minister personality: Grumpy Poet"), std::string::npos);
  EXPECT_NE(prompts[1].find("Unknown minister loyalty: Fickle"), std::string::npos);
}

TEST(MinisterTest, DiplomaticModifiers) {
  struct Case {
    int32_t personality, action;
    bool sameGroup, smallTarget;
    float value;
  };
  // The flags decide some rows: personality 1 changes action 18 by -0.75 only when the groups
  // differ, and personality 4 changes action 17 only for a small target. The comparison is exact,
  // so the function has to return these very float values.
  const Case cases[] = {
      {1, 18, false, false, -0.75f}, {1, 18, true, false, 0.0f},   {2, 21, true, false, -0.75f},
      {3, 6, true, false, 0.333f},   {6, 11, true, false, -0.3333f}, {4, 17, true, true, -0.3333f},
      {4, 17, true, false, 0.0f},    {64, 0, true, false, 0.1f},   {69, 27, false, true, 0.2f},
      {73, 7, false, false, -0.1f},  {7, 16, true, false, 1.0f},   {8, 1, false, false, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetDiplomaticPersonalityModifier(c.personality, c.action, c.sameGroup, c.smallTarget), c.value)
        << c.personality << " " << c.action;
  EXPECT_EQ(GetDiplomaticModifierCase(1, 3), 1);
  EXPECT_EQ(GetDiplomaticModifierCase(4, 17), 2);
  EXPECT_EQ(GetDiplomaticModifierCase(4, 16), 3);
}

class PersonalityTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CountryTable[3] = &country;
    for (auto [key, text] : {std::pair{"T_IC", "Industry"}, {"DIP_COUP_NATION", "Coup"},
                             {"COUP_VS_US", "- Coups: %s%d%%\n"}, {"DPERSONALITY_ADMINISTRATIVE_GENIUS", "Tidy."},
                             {"DPERSONALITY_UNDISTINGUISHED_SUIT", "Grey."}, {"EPERSONALITY_OTHER_GOV", "Other:"},
                             {"DIP_TRADE", "Trade"}}) {
      PutText(key, text);
    }
  }
  void TearDown() override {
    // The slot points at a member of this fixture, so it is emptied before that member is
    // destroyed.
    CountryTable[3] = nullptr;
    DiplomaticActionCosts.RemoveAll();
    TheTextDatabase.ClearAll();
  }
  Country country{3};
};

TEST_F(PersonalityTextTest, LinesByPersonality) {
  Minister m;
  m.ownerCountry = 3;
  m.personality = 8;
  // The industry line keeps a backslash before its percent sign, while the coup line further down,
  // built from a format text, shows a plain one.
  EXPECT_EQ(m.DescribePersonalityEffects(), "- Industry:  +10\\%");
  EXPECT_EQ(m.Describe(), "Tidy.\n \n- Industry:  +10\\%");
  m.personality = 53;
  EXPECT_EQ(m.DescribePersonalityEffects(), "Grey.");
  m.personality = 0;
  EXPECT_EQ(m.Describe(), "");

  // Costs are looked up by position, so seven zeros put -50 at action 7. Personality 73 takes a
  // tenth off: -50 becomes -45, with the plain cost in brackets.
  for (int i = 0; i < 8; ++i) DiplomaticActionCosts.AddTail(i == 7 ? -50.0f : 0.0f);
  m.personality = 73;
  EXPECT_EQ(m.DescribePersonalityEffects(), "- Industry: -5\\%\n- Coups: -30%\nCoup:  -45 (-50)\n");

  // Personality 1 shows the other-government line before each of its cost lines.
  for (int i = 8; i < 28; ++i) DiplomaticActionCosts.AddTail(i == 18 ? -20.0f : 0.0f);
  m.personality = 1;
  const std::string lines = m.DescribePersonalityEffects();
  EXPECT_NE(lines.find("Other:\nTrade:  -5 (-20)\n"), std::string::npos) << lines;
  size_t others = 0;
  // The search resumes one character past the last hit. Lines appear for zero costs too, since
  // only action 18 of those counted has a cost.
  for (size_t at = lines.find("Other:"); at != std::string::npos; at = lines.find("Other:", at + 1)) ++others;
  EXPECT_EQ(others, 7u);  // actions 1, 2, 3, 14, 18, 21 and 24

  m.ownerCountry = 4;  // no such country
  EXPECT_EQ(m.DescribePersonalityEffects(), "");
}

}  // namespace
