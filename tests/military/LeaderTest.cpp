/*
 * Checks the leader rules from the single object up to whole script files. The first tests build a
 * leader without an id and pin its numeric rules: experience, promotion, rank by year, skill and
 * traits. The table and record tests then push script text through Read or Load, look at the
 * fields, and write the result out to be read again. Tests that depend on looking a leader up by
 * id need the process-wide id registries, so they create them only when none exist and destroy
 * only what they created. Text, history and global data are shared services too, and are put in
 * place for one test at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "ScriptTestSupport.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "military/BattleHistory.h"
#include "military/Leader.h"
#include "support/ScopedService.h"

namespace {

using qortest::ScriptTest;

// The live count is compared with its value before the block, not with zero, so leaders alive
// elsewhere in the process don't disturb it. The inner scope is what makes the destructor run
// before the last check. In rankYear the index is a rank: 0 is the highest and has the latest
// year, 3 the lowest and the earliest.
TEST(LeaderTest, ConstructionDefaults) {
  const int32_t before = Leader::GetLiveCount();
  {
    Leader l(kNullId);
    EXPECT_EQ(Leader::GetLiveCount(), before + 1);
    EXPECT_EQ(l.rank, 3);
    EXPECT_EQ(l.loyalty, 100);
    EXPECT_EQ(l.startYear, 1930);
    EXPECT_EQ(l.endYear, 1973);
    EXPECT_EQ(l.picture, "gfx\\interface\\pics\\unknown.bmp");
    EXPECT_EQ(l.rankYear[0], 1990);
    EXPECT_EQ(l.rankYear[3], 1930);
  }
  EXPECT_EQ(Leader::GetLiveCount(), before);
}

// The gain is scaled before it is added: with rank 0 and three levels left between skill 2 and
// maxSkill 5, 10 points come to 2.8. The total of 22.8 is not enough for the next level, so the
// skill stays at 2.
TEST(LeaderTest, GainExperienceByRankAndSkillGap) {
  Leader l(kNullId);
  l.rank = 0;
  l.skill = 2;
  l.maxSkill = 5;
  l.experience = 20.0f;
  l.GainExperience(10.0f);
  EXPECT_NEAR(l.experience - 20.0f, 2.8f, 1e-4f);
  EXPECT_EQ(l.skill, 2);
}

// A single call raises the skill by one level however large the gain, so 1000 points take skill 1
// to 2 and not to 9. At skill 10 there is no next level to measure against, and the progress has
// to come out as about zero.
TEST(LeaderTest, GainsAtMostOneLevelAndNoneAtTheTop) {
  Leader l(kNullId);
  l.skill = 1;
  l.maxSkill = 9;
  l.GainExperience(1000.0f);
  EXPECT_EQ(l.skill, 2);
  Leader top(kNullId);
  top.skill = 10;
  top.maxSkill = 10;
  top.experience = 600.0f;
  top.GainExperience(100.0f);
  EXPECT_EQ(top.skill, 10);
  EXPECT_LT(top.GetExperienceProgress(), 0.001f);
}

// A promotion lowers the rank number, since 0 is the top. Here rank 1 becomes 0, skill 4 becomes
// 3, and experience falls from 95 to 40, so the points don't buy the lost level straight back. At
// rank 0 the call must return before it takes the skill cost.
TEST(LeaderTest, PromotionCostsOneSkillLevel) {
  Leader l(kNullId);
  l.rank = 1;
  l.skill = 4;
  l.maxSkill = 6;
  l.experience = 95.0f;
  l.Promote(false);
  EXPECT_EQ(l.rank, 0);
  EXPECT_EQ(l.skill, 3);
  EXPECT_FLOAT_EQ(l.experience, 40.0f);
  l.Promote(false);  // rank 0 stays as it is
  EXPECT_EQ(l.rank, 0);
  EXPECT_EQ(l.skill, 3);
}

// The best rank whose year has been reached wins. In 1939 the year 1938 has passed but 1940 has
// not, which gives rank 1; in 1941 rank 0 is open as well. When no year has been reached, as with
// 2000 in all four places, the present rank is kept.
TEST(LeaderTest, RankFromYears) {
  Leader l(kNullId);
  const int32_t years[4] = {1940, 1938, 1935, 1930};
  for (int i = 0; i < 4; ++i) l.rankYear[i] = years[i];
  l.UpdateRankFromYears(1939);
  EXPECT_EQ(l.rank, 1);
  l.UpdateRankFromYears(1941);
  EXPECT_EQ(l.rank, 0);
  l.rank = 2;
  for (int32_t& y : l.rankYear) y = 2000;
  l.UpdateRankFromYears(1939);
  EXPECT_EQ(l.rank, 2);
}

// The first SetSkill on a new leader only establishes the skill and leaves the history empty; the
// change from 3 to 4 is the first one recorded. Values are clamped to 0 through 10, and experience
// is lifted along with the skill, to at least 600 for skill 10.
TEST(LeaderTest, SetSkillClampsAndRecordsOnlyFromAKnownSkill) {
  Leader l(kNullId);
  BattleHistory history;
  // The history is a local object, so the scoped service must take it out of the global again
  // before it dies. Being declared after the history, the scope ends first.
  ScopedService<BattleHistory> installed{TheBattleHistory, &history};
  l.SetSkill(3);
  EXPECT_EQ(history.GetCount(), 0u);
  l.SetSkill(4);
  EXPECT_EQ(history.GetCount(), 1u);
  l.SetSkill(15);
  EXPECT_EQ(l.skill, 10);
  EXPECT_GE(l.experience, 600.0f);
  l.SetSkill(-3);
  EXPECT_EQ(l.skill, 0);
}

// The two directions have different fallbacks: an unknown keyword reads as trait 13, the same as
// spotter, while a number outside the table writes as engineer. Engineer itself reads as 5, so an
// invalid number does not survive a round trip.
TEST(LeaderTest, TraitTable) {
  EXPECT_EQ(TraitFromKeyword(KW_spotter), 13);
  EXPECT_EQ(TraitFromKeyword(KW_yes), 13);
  EXPECT_EQ(TraitFromKeyword(KW_engineer), 5);
  EXPECT_EQ(TraitFromKeyword(KW_breakthrough_expert), 30);
  EXPECT_EQ(TraitToKeyword(0), static_cast<uint32_t>(KW_logistics_wizard));
  EXPECT_EQ(TraitToKeyword(31), static_cast<uint32_t>(KW_engineer));
  EXPECT_EQ(TraitToKeyword(-1), static_cast<uint32_t>(KW_engineer));
  EXPECT_STREQ(GetTraitName(31), "");
  Leader l(kNullId);
  // Traits are bits of one 32-bit word, so an index such as 40 has to be refused before any shift;
  // the word stays zero.
  l.AddTrait(40);
  EXPECT_EQ(l.traits, 0u);
  l.AddTrait(30);
  EXPECT_TRUE(l.HasTrait(30));
}

TEST(LeaderTest, CategoryOutsideTheTableIsLand) {
  Leader l(kNullId);
  l.SetCategory(2);
  EXPECT_EQ(l.category, 2);
  l.SetCategory(7);
  EXPECT_EQ(l.category, 0);
}

class LeaderTableTest : public ScriptTest {};

// The first leader carries values out of range on purpose: rank 9 is held to 3, skill 14 to 10,
// and experience -5 is raised to 600. The rank years come lowest rank first, so 1930 lands in
// rankYear[3] and 1940 in rankYear[0].
TEST_F(LeaderTableTest, ReadsLeadersAndWritesThemBack) {
  LeaderTable table;
  ASSERT_EQ(table.Read(Reader("historicalleader = { name = \"Gen A-1\" category = admiral rank = 9 skill = 14 "
                              "trait = spotter trait = engineer rank_year = 1930 rank_year = 1935 rank_year = 1938 "
                              "rank_year = 1940 experience = -5 }\n"
                              "leader = { name = \"Gen B-2\" category = general } }")),
            0);
  ASSERT_EQ(table.GetCount(), 2u);
  const Leader* a = table.GetHead()->value;
  EXPECT_STREQ(a->GetName(), "Gen A-1");
  EXPECT_EQ(a->category, 1);
  EXPECT_EQ(a->rank, 3);
  EXPECT_EQ(a->skill, 10);
  EXPECT_TRUE(a->HasTrait(13));
  EXPECT_TRUE(a->HasTrait(5));
  EXPECT_EQ(a->rankYear[0], 1940);
  EXPECT_EQ(a->rankYear[3], 1930);
  EXPECT_FLOAT_EQ(a->experience, 600.0f);  // no lower than skill 10's threshold
  EXPECT_EQ(table.GetHead()->next->value->category, 0);

  const std::string written = WrittenAndReleased(table.Write());
  EXPECT_NE(written.find("historicalleader"), std::string::npos);
  LeaderTable again;
  // The written text includes the enclosing block, while Read expects to start inside one, so the
  // outer part is taken off first. The years checked afterwards show that writing uses the same
  // order as reading.
  ASSERT_EQ(again.Read(Reader(Inside(written))), 0);
  ASSERT_EQ(again.GetCount(), 2u);
  EXPECT_EQ(again.GetHead()->value->rankYear[0], 1940);
  EXPECT_EQ(again.GetHead()->value->traits, a->traits);
}

TEST_F(LeaderTableTest, UnexpectedKeyEndsTheRead) {
  LeaderTable table;
  try {
    table.Read(Reader("admiral = { name = \"X\" } }"));
    FAIL() << "no parse error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("LeaderTable : unexpected field"), std::string::npos);
  }
}

// Input that ends inside a leader's block gives -1 instead of an exception, and the half-read
// leader stays in the table. A caller therefore can't take a failed read to mean an empty table.
TEST_F(LeaderTableTest, EndOfInputInsideABlockStops) {
  LeaderTable table;
  EXPECT_EQ(table.Read(Reader("leader = { name = \"Cut\" skill = 3")), -1);
  EXPECT_EQ(table.GetCount(), 1u);
}

}  // namespace

#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "military/Unit.h"
#include "support/ScopedService.h"

namespace {

// The category must match the kind of unit exactly: 0 for land, 1 for naval, 2 for air. Writing 5
// straight into the field goes around the fallback to land in SetCategory, and such a leader can
// command nothing, not even an army.
TEST(LeaderCommandTest, CategoryDecidesTheKindOfUnit) {
  Leader l(kNullId);
  LandUnit army(kNullId, nullptr);
  NavalUnit fleet(kNullId, nullptr);
  AirUnit air(kNullId, nullptr);
  struct Case {
    int32_t category;
    bool land, naval, airUnit;
  };
  for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true}}) {
    l.category = c.category;
    EXPECT_EQ(l.CanCommand(&army), c.land) << c.category;
    EXPECT_EQ(l.CanCommand(&fleet), c.naval) << c.category;
    EXPECT_EQ(l.CanCommand(&air), c.airUnit) << c.category;
  }
  l.category = 5;
  EXPECT_FALSE(l.CanCommand(&army));
}

// A unit makes the leader active even when his start year is still far off. Without one, a start
// year already reached is not enough while the dormant flag is set.
TEST(LeaderCommandTest, ActiveWhileCommandingOrFromItsStartYear) {
  Leader l(kNullId);
  l.startYear = 3000;
  EXPECT_FALSE(l.IsActive());
  LandUnit army(kNullId, nullptr);
  l.SetUnit(&army);
  EXPECT_TRUE(l.IsActive());
  l.SetUnit(nullptr);
  l.startYear = 0;
  l.dormant = 1;
  EXPECT_FALSE(l.IsActive());
}

// Assigning by id links both sides and wakes a dormant leader, and releasing clears both sides. An
// id that doesn't match changes nothing in either direction. The inner block ends the army's life
// before the registries are destroyed.
TEST(LeaderCommandTest, AssignAndReleaseByRegisteredId) {
  const bool made = !IdRegistriesExist();
  if (made) InitIdRegistries(kNullId, 0);
  {
    auto* general = new Leader(TypedId(6, 4711));
    general->dormant = 1;
    LandUnit army(kNullId, nullptr);
    army.AssignLeader(TypedId(6, 9999));  // unknown: nothing changes
    EXPECT_EQ(army.GetLeader(), &army.defaultLeader);
    army.AssignLeader(TypedId(6, 4711));
    EXPECT_EQ(army.leader, general);
    EXPECT_EQ(general->unit, &army);
    EXPECT_EQ(general->dormant, 0);
    army.ReleaseLeader(TypedId(6, 9999));
    EXPECT_EQ(army.leader, general);
    army.ReleaseLeader(TypedId(6, 4711));
    EXPECT_EQ(army.leader, nullptr);
    EXPECT_EQ(general->unit, nullptr);  // released: the caller keeps him
    army.SetLeader(general);
    general->SetUnit(&army);
    delete general;  // the unit falls back on its default leader
    EXPECT_EQ(army.GetLeader(), &army.defaultLeader);
  }
  if (made) DestroyIdRegistries();
}

// The rank name's key is built from category and rank, so naval rank 1 uses RANKNAME_N2. The limit
// shows as 0 because no global data is installed, and 15 points at skill 1 count as 50% of the way
// to the next level.
TEST(LeaderCommandTest, DescriptionFormatsThroughTheCheckedFormatter) {
  for (auto [key, text] : {std::pair{"RANKNAME_N2", "Vice admiral"}, {"CANCOMMAND", "Up to %d"},
                           {"LEADER_SKILL", " skill %s"}, {"LEADER_EXP", " exp %.0f%%"},
                           {"TRAIT_SPOTTE", "Spotter"}}) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TheTextDatabase.Insert(key, copy);
  }
  Leader l(kNullId);
  l.SetName("Adm C-3");
  l.category = 1;
  l.rank = 1;
  l.skill = 1;
  l.experience = 15.0f;
  l.AddTrait(13);
  // The mod's "%s" for the skill is shown as it stands.
  EXPECT_EQ(l.GetDescription(), "Vice admiral Adm C-3\nUp to 0\n skill %s exp 50%Spotter\n");
  TheTextDatabase.ClearAll();
}

}  // namespace

namespace {

// Each table slot holds its own index plus 0.7, so the limit reveals which slot was read and that
// the value is truncated, not rounded. Land starts at slot 26, air at 30 and naval at 34, with the
// rank added. Rank 25 is held to 3, giving 29, and a category outside the three gives 1.
TEST(LeaderCommandTest, CommandLimitsByCategoryAndRank) {
  Leader l(kNullId);
  EXPECT_EQ(l.GetMaxDivisions(), 0);  // no global data yet
  Globals globals;
  for (int32_t i = 0; i < kCombatValueCount; ++i) globals.combatValues[i] = static_cast<float>(i) + 0.7f;
  ScopedService<Globals> globalsService(TheGlobals, &globals);
  struct Case {
    int32_t category, rank, limit;
  } cases[] = {{0, 0, 26}, {0, 1, 27}, {0, 3, 29}, {0, 25, 29}, {1, 0, 34},
               {1, 2, 36}, {2, 1, 31}, {2, 3, 33}, {7, 0, 1}};
  for (const Case& c : cases) {
    l.category = c.category;
    l.rank = c.rank;
    EXPECT_EQ(l.GetMaxDivisions(), c.limit) << c.category << " " << c.rank;
  }
}

// The second block names the first leader's id, so it changes his skill to 5 and leaves the name
// it doesn't mention. Four blocks thus make three leaders, the empty block being one of them. The
// live count also proves that the object made for reading a repeated block doesn't stay behind.
TEST_F(LeaderTableTest, ARepeatedIdUpdatesTheLeaderItNames) {
  const bool made = !IdRegistriesExist();
  if (made) InitIdRegistries(kNullId, 0);
  const int32_t before = Leader::GetLiveCount();
  {
    LeaderTable table;
    ASSERT_EQ(table.Read(Reader("leader = { id = { type = 6 id = 4101 } name = \"Gen C-3\" skill = 2 }\n"
                                "historicalleader = { id = { type = 6 id = 4101 } skill = 5 }\n"
                                "leader = { }\n"
                                "leader = { name = \"Gen D-4\" } }")),
              0);
    ASSERT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(Leader::GetLiveCount(), before + 3);
    const Leader* c = table.GetHead()->value;
    EXPECT_STREQ(c->GetName(), "Gen C-3");
    EXPECT_EQ(c->skill, 5);
    EXPECT_EQ(FindLeaderById(TypedId(6, 4101)), c);
    EXPECT_STREQ(table.GetHead()->next->next->value->GetName(), "Gen D-4");

    // A leader kept by another table is updated there, not taken over.
    LeaderTable other;
    ASSERT_EQ(other.Read(Reader("leader = { id = { type = 6 id = 4101 } skill = 7 } }")), 0);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(c->skill, 7);
    EXPECT_EQ(Leader::GetLiveCount(), before + 3);
  }
  if (made) DestroyIdRegistries();
}

}  // namespace

namespace {

class LeaderRecordTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    made = !IdRegistriesExist();
    if (made) InitIdRegistries(kNullId, 0);
  }
  void TearDown() override {
    if (made) DestroyIdRegistries();
    ScriptTest::TearDown();
  }
  bool made = false;
};

// Skill 4 needs at least 80 points, so the 50 given are raised. The first four rank years fill the
// slots from 3 down to 0 and further ones are dropped, which keeps the writes inside the array. A
// block without an id gets a runtime one, while an unknown category throws.
TEST_F(LeaderRecordTest, ExperienceFloorRankYearsAndANewId) {
  Leader l(kNullId);
  ASSERT_EQ(l.Load(Reader("name = \"Gen E-5\" skill = 4 experience = 50 rank_year = 1 rank_year = 2 "
                          "rank_year = 3 rank_year = 4 rank_year = 5 rank_year = 6 special = x remark = y }")),
            0);
  EXPECT_FLOAT_EQ(l.experience, 80.0f);
  EXPECT_EQ(l.rankYear[3], 1);
  EXPECT_EQ(l.rankYear[2], 2);
  EXPECT_EQ(l.rankYear[1], 3);
  EXPECT_EQ(l.rankYear[0], 4);
  EXPECT_EQ(l.GetTypedId()->type, kFirstRuntimeIdType);
  try {
    Leader bad(kNullId);
    bad.Load(Reader("category = flyer }"));
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("unknown leader type"), std::string::npos);
  }
}

// Load redirects the whole record to the registered leader and reports this by its return value.
// The object it was called on keeps its defaults and its null id, so the caller has to look at the
// result before keeping that object.
TEST_F(LeaderRecordTest, AnIdOfARegisteredLeaderUpdatesIt) {
  Leader existing(TypedId(kLeaderIdType, 77));
  Leader spare(kNullId);
  EXPECT_EQ(spare.Load(Reader("id = { type = 6 id = 77 } name = \"Gen F-6\" rank = 1 skill = 3 "
                              "rank_year = 1941 }")),
            kLeaderNamedExisting);
  EXPECT_STREQ(existing.GetName(), "Gen F-6");
  EXPECT_EQ(existing.rank, 1);
  EXPECT_EQ(existing.skill, 3);
  EXPECT_EQ(existing.rankYear[3], 1941);  // the years go with the other keys
  EXPECT_EQ(spare.rankYear[3], 1930);
  EXPECT_TRUE(spare.GetTypedId()->IsNull());
}

// A saved game writes a leader's last text again while what it writes stays: after each change
// of a field the record shows, the kept writing gives the text of a fresh one.
TEST_F(LeaderRecordTest, AKeptRecordFollowsEveryChangeOfWhatItShows) {
  Leader l(TypedId(kLeaderIdType, 91));
  l.SetName("Gen H-8");
  l.SetSkill(3);
  const auto kept = [&](int indent, bool crlf) {
    return Streamed([&](ScriptChildSink& block) { l.WriteKeptRecord(block, KW_historicalleader); }, indent,
                    crlf);
  };
  const auto fresh = [&](int indent, bool crlf) {
    return Streamed(
        [&](ScriptChildSink& block) {
          block.AddBlock(KW_historicalleader, [&](ScriptChildSink& record) { l.WriteRecord(record); });
        },
        indent, crlf);
  };
  std::string last = fresh(0, true);
  EXPECT_EQ(kept(0, true), last);
  // The changes add up from one entry to the next, so the order matters: clearing the location
  // alters the text only because the entry before it set 12.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"name", [&] { l.SetName("Gen I-9"); }},
      {"picture", [&] { l.SetPicture("gfx\\interface\\pics\\other.bmp"); }},
      {"no picture", [&] { l.SetPicture(""); }},
      {"category", [&] { l.SetCategory(1); }},
      {"location", [&] { l.location = 12; }},
      {"no location", [&] { l.location = 0; }},
      {"rank", [&] { l.rank = 1; }},
      {"first rank year", [&] { l.rankYear[0] = 1950; }},
      {"last rank year", [&] { l.rankYear[3] = 1931; }},
      {"max skill", [&] { l.maxSkill = 7; }},
      {"dormant", [&] { l.dormant = 1; }},
      {"awake", [&] { l.dormant = 0; }},
      {"start year", [&] { l.startYear = 1935; }},
      {"end year", [&] { l.endYear = 1960; }},
      {"skill", [&] { l.skill = 5; }},
      {"experience", [&] { l.experience = 33.5f; }},
      {"no experience", [&] { l.experience = 0.0f; }},
      {"a trait", [&] { l.AddTrait(4); }},
      {"no traits", [&] { l.traits = 0; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    const std::string want = fresh(0, true);
    // A change that didn't show in the text would let the comparisons below pass without testing
    // anything.
    EXPECT_NE(want, last) << what << " left the text as it was";
    EXPECT_EQ(kept(0, true), want) << what;
    EXPECT_EQ(kept(0, true), want) << what << ", written again";
    last = want;
  }
  // Indent and line ending are part of the text, so a kept writing made for one pair can't serve
  // another. Going back to indent 0 at the end checks the return to an earlier layout.
  for (const int indent : {0, 1, 2, 3, 0})
    for (const bool crlf : {false, true}) EXPECT_EQ(kept(indent, crlf), fresh(indent, crlf));
}

TEST_F(LeaderRecordTest, WrittenInTheRecordsOrderAndReadBack) {
  std::string written;
  {
    // This leader must be gone before the text is loaded again. While id 90 is still registered,
    // Load would update him and leave the new object untouched.
    Leader l(TypedId(kLeaderIdType, 90));
    l.SetName("Gen G-7");
    l.SetCategory(2);
    l.rank = 2;
    l.SetSkill(2);
    l.AddTrait(3);
    written = WrittenAndReleased(l.Save());
  }
  EXPECT_EQ(written.find("location"), std::string::npos) << written;
  EXPECT_LT(written.find("category"), written.find("rank"));
  // The blank in front of skill keeps the search from stopping at a longer key that ends in the
  // same letters.
  EXPECT_LT(written.find("endyear"), written.find(" skill ="));
  EXPECT_LT(written.find("experience"), written.find("trait"));
  Leader back(kNullId);
  ASSERT_EQ(back.Load(Reader(Inside(written))), 0);
  EXPECT_EQ(WrittenAndReleased(back.Save()), written);
}

}  // namespace
