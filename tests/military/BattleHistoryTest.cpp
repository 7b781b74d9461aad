// The history log: battles recorded as they start and end (merged with the one they continue,
// air battles left out), the saved block, the texts of its entries and the leader tooltip's
// most important battles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "military/BattleHistory.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/ScriptTestSupport.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;

class BattleHistoryTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    world = std::make_unique<TwoMachines>();
    world->StartTwoCountries(GameDate(0, 0, 1, 1936), kA, kB, 4, [](int) {});
    for (auto [key, text] :
         {std::pair{"HIST_WINNING", "won"}, {"HIST_LOSING", "lost"}, {"HIST_FLOTTILA", "flotilla"},
          {"HIST_SMALLFLEET", "small fleet"}, {"HIST_LARGEFLEET", "large fleet"}, {"HIST_DIVISION", "division"},
          {"HIST_CORPS", "corps"}, {"HIST_ARMY", "army"}, {"HIST_ARMYG", "army group"}, {"HIST_LEAD", "led"},
          {"HIST_PART", "took part"}, {"HIST_ATTACK", "attack"}, {"HIST_DEFENSE", "defence"}, {"HIST_DATE", "on %s"},
          {"HIST_DATE2", "from %s to %s"}, {"HIST_LEADERNAVAL", "%s|%s|%s|%s|%s|%s"},
          {"HIST_LEADERLAND", "%s|%s|%s|%s|%s|%s|%s"}, {"HIST_LOSTSHIP", " %s lost "}, {"HIST_WE", "we"},
          {"HIST_THEY", "they"}}) {
      // Each text goes in as a heap copy of its own; the fixture keeps no pointer to it and
      // empties the database in TearDown.
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  void TearDown() override {
    // The battles hold units of the world, so they go before it does.
    battles.clear();
    world.reset();
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }

  // Days and months count from zero: SetDay(0, 2) is 1 March.
  void SetDay(int day, int month) { world->SetDate(GameDate(0, day, month, 1936)); }
  // Everything but a fleet is made of infantry, air groups included.
  TypedId Add(uint32_t owner, int kind, uint32_t divisions) {
    return world->AddUnit(owner, 1, kind, divisions, kind == TwoMachines::kFleet ? kDestroyer : kInfantry);
  }
  // A battle in the province between the units, set up as the battle code does.
  Combat* Fight(uint32_t province, uint32_t kind, const std::vector<TypedId>& attackers,
                const std::vector<TypedId>& defenders) {
    // The battle starts on the current game date, so SetDay has to come before Fight. The running
    // number gives each battle an id of its own, which the first test uses to tell a continued
    // record from the old one.
    battles.emplace_back(NewCombat(kind, TypedId(4800, ++lastBattle), province, GetGameDate()));
    Combat* b = battles.back().get();
    for (const TypedId& u : attackers) b->OnAddUnit(TwoMachines::UnitOf(u), true);
    for (const TypedId& u : defenders) b->OnAddUnit(TwoMachines::UnitOf(u), false);
    // Both sides must be complete by now; a unit added to the returned battle afterwards counts as
    // joining later.
    b->PrepareStart();
    return b;
  }
  // Entries hold either a battle or a leader event; this keeps the battles, in the order of the
  // log. The pointers belong to the history and do not survive a Clear or Read.
  std::vector<const RecordedBattle*> Battles() const {
    std::vector<const RecordedBattle*> out;
    for (const auto& e : history.GetEntries())
      if (e->battle) out.push_back(e->battle.get());
    return out;
  }
  std::string Written() { return WrittenAndReleased(history.Write()); }

  // Declared before the world and the battles, so the history is still installed while those are
  // destroyed.
  BattleHistory history;
  ScopedService<BattleHistory> installed{TheBattleHistory, &history};
  std::unique_ptr<TwoMachines> world;
  std::vector<std::unique_ptr<Combat>> battles;
  uint32_t lastBattle = 0;
};

TEST_F(BattleHistoryTest, ABattleStartingWithinThreeDaysOfTheLastEndContinuesIt) {
  const TypedId army = Add(kA, TwoMachines::kArmy, 2);
  const TypedId enemy = Add(kB, TwoMachines::kArmy, 1);
  // Days from zero again, with the first battle ending on 1 March: day 3 is 4 March, three days
  // later, and continues the record, while day 4 is one day too late and opens a second.
  const struct {
    int startDay;  // in March
    size_t records;
  } cases[] = {{3, 1}, {4, 2}};
  for (const auto& c : cases) {
    history.Clear();
    SetDay(20, 1);
    Combat* first = Fight(1, kLandCombat, {army}, {enemy});
    SetDay(0, 2);  // 1 March
    first->OnEnded();
    ASSERT_EQ(Battles().size(), 1u);
    EXPECT_EQ(Battles()[0]->stillactive, 0);
    EXPECT_EQ(Battles()[0]->attackers.nation, static_cast<int32_t>(kA));
    SetDay(c.startDay, 2);
    Combat* second = Fight(1, kLandCombat, {army}, {enemy});
    ASSERT_EQ(Battles().size(), c.records) << "start on day " << c.startDay + 1;
    const RecordedBattle* newest = Battles().back();
    // A continued record takes the id of the new battle and becomes active again, but keeps its
    // old start date.
    EXPECT_EQ(newest->id, second->GetId());
    EXPECT_EQ(newest->stillactive, 1);
    if (c.records == 1) {
      EXPECT_TRUE(newest->startdate == GameDate(0, 20, 1, 1936)) << "the older record goes on";
    }
  }
  // Another province or another attacker starts a record of its own.
  history.Clear();
  // All three battles fall on one day, so time cannot keep them apart: the second differs from the
  // first in its province, the third in who attacks.
  SetDay(0, 3);
  Fight(1, kLandCombat, {army}, {enemy})->OnEnded();
  Fight(2, kLandCombat, {army}, {enemy});
  Fight(1, kLandCombat, {enemy}, {army});
  EXPECT_EQ(Battles().size(), 3u);
}

TEST_F(BattleHistoryTest, AirUnitsAndEmptyBattlesAreNeverRecorded) {
  const TypedId army = Add(kA, TwoMachines::kArmy, 2);
  const TypedId planes = Add(kA, TwoMachines::kAirGroup, 1);
  const TypedId enemy = Add(kB, TwoMachines::kArmy, 1);
  // One air unit among land units is enough to keep a land battle out, just as the air battle
  // below is kept out.
  Fight(1, kLandCombat, {army, planes}, {enemy});
  Fight(1, kAirCombat, {planes}, {enemy});
  EXPECT_TRUE(Battles().empty());
  // An air unit joining later drops the record at the end.
  Combat* b = Fight(1, kLandCombat, {army}, {enemy});
  // The record exists at first because only land units took part when the battle started.
  ASSERT_EQ(Battles().size(), 1u);
  b->OnAddUnit(TwoMachines::UnitOf(planes), true);
  b->OnEnded();
  EXPECT_TRUE(Battles().empty());
  EXPECT_EQ(Written().find("recordedbattle"), std::string::npos);
}

TEST_F(BattleHistoryTest, TheEndNamesTheWinnerAndWeighsTheBattle) {
  const TypedId army = Add(kA, TwoMachines::kArmy, 3);
  const TypedId enemy = Add(kB, TwoMachines::kArmy, 2);
  SetDay(5, 4);
  Combat* same = Fight(1, kLandCombat, {army}, {enemy});
  // The retreat of the defender is what makes the attacker the winner. In the longer battle below
  // nobody retreats, and the attacker is not marked as winner.
  same->defender->retreating = 1;
  same->OnEnded();
  const RecordedBattle* r = Battles().back();
  EXPECT_EQ(r->attackers.winner, 1);
  EXPECT_EQ(r->defenders.winner, 0);
  EXPECT_EQ(r->attackers.maxdivisions, 3);
  EXPECT_EQ(r->defenders.maxdivisions, 2);
  // Importance is the square root of the length in days times the 2 divisions of the smaller side:
  // about 2.83 here, and for the nine days from 10 to 19 below 3 * 2 = 6.
  EXPECT_FLOAT_EQ(r->importance, std::sqrt(2.0f) * 2.0f) << "a battle of one day counts two";
  SetDay(10, 4);
  Combat* longer = Fight(3, kLandCombat, {army}, {enemy});
  SetDay(19, 4);
  longer->OnEnded();
  EXPECT_FLOAT_EQ(Battles().back()->importance, 3.0f * 2.0f);
  EXPECT_EQ(Battles().back()->attackers.winner, 0);
}

TEST_F(BattleHistoryTest, TheSizeTextWeighsTheSmallerSideAtSeaAndOnLand) {
  Leader leader(TypedId(kLeaderIdType, 77));
  leader.SetName("Smith");
  const struct {
    int isnaval, attackers, defenders;
    const char* size;
  } cases[] = {{0, 12, 4, "corps"}, {1, 12, 4, "small fleet"}, {0, 2, 2, "division"},  {0, 20, 15, "army group"},
               {1, 4, 4, "flotilla"}, {1, 20, 14, "large fleet"}, {0, 10, 10, "army"}};
  for (const auto& c : cases) {
    // The text starts inside the history block, so it ends with one closing brace more than the
    // battle needs. Start and end share a day, which selects the "on" date text instead of "from
    // ... to".
    const std::string block =
        "recordedbattle = { id = { type = 4800 id = 1 } startdate = { year = 1936 month = may day = 3 } "
        "enddate = { year = 1936 month = may day = 3 } province = 2 stillactive = 0 isnaval = " +
        std::to_string(c.isnaval) + " attackers = { maxdivisions = " + std::to_string(c.attackers) +
        " winner = 1 nation = 1 leader = { type = 6 id = 77 } unitleader = { type = 6 id = 77 } } defenders = { "
        "maxdivisions = " + std::to_string(c.defenders) + " nation = 2 } }\n}\n";
    ASSERT_EQ(history.Read(Reader(block)), 0);
    ASSERT_EQ(history.GetCount(), 1u);
    const std::string text = history.GetEntryText(leader, *history.GetEntries()[0], false);
    // Only the land text has the attack or defence field.
    const std::string fields = c.isnaval ? "led|won|" : "led|won|attack|";
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(text.rfind(fields, 0), 0u) << text;
    EXPECT_NE(text.find("|" + std::string(c.size) + "|on "), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    const std::string coloured = history.GetEntryText(leader, *history.GetEntries()[0], true);
    // The colour mark is wrapped around the outcome alone. The hex escape ends before the M, which
    // is no hex digit.
    EXPECT_NE(coloured.find("\xA7Mwon\xA7\xA7"), std::string::npos) << coloured;
  }
  Leader other(TypedId(kLeaderIdType, 78));
  EXPECT_EQ(history.GetEntryText(other, *history.GetEntries()[0], false), "") << "not his battle";
}

TEST_F(BattleHistoryTest, TheBlockReadsBackAsWrittenAndASecondReadReplacesTheFirst) {
  const std::string first =
      "recordedleaderevent = { date = { year = 1937 month = june day = 1 } leader = { type = 6 id = 5 } "
      "rank = 2 skill = 4 }\n"
      "recordedbattle = { id = { type = 4800 id = 9 } province = 7 stillactive = 0 importance = 12.5 isnaval = 1 "
      "tobedeleted = 1 attackers = { maxdivisions = 3 winner = 1 nation = 1 leader = { type = 6 id = 5 } "
      "unitleader = { type = 6 id = 5 } unitleader = { type = 6 id = 6 } sunk = { type = 4712 id = 3 } } "
      "defenders = { maxdivisions = 1 nation = 2 } }\n}\n";
  ASSERT_EQ(history.Read(Reader(first)), 0);
  ASSERT_EQ(history.GetCount(), 2u);
  const RecordedLeaderEvent& e = *history.GetEntries()[0]->leaderEvent;
  EXPECT_EQ(e.rank, 2);
  EXPECT_EQ(e.skill, 4);
  // A field missing from the text must read as -1, not 0, so that it cannot be taken for a real
  // value.
  EXPECT_EQ(e.trait, -1);
  const RecordedBattle& b = *history.GetEntries()[1]->battle;
  // The file holds the bare number 7; reading adds the id type 4 for provinces.
  EXPECT_EQ(b.province, TypedId(4, 7));
  EXPECT_EQ(b.attackers.unitleaders.size(), 2u);
  EXPECT_EQ(b.attackers.sunk, std::vector<TypedId>{TypedId(4712, 3)});
  // Each side points back at its battle, so the pointer must lead to the stored record and not to
  // a temporary one used while reading.
  EXPECT_EQ(b.attackers.battle, &b);
  const std::string written = Written();
  // Read expects the inside of the block, hence the wrapper is stripped. Comparing two written
  // texts avoids depending on the layout of the hand-made one.
  ASSERT_EQ(history.Read(Reader(Inside(written))), 0);
  EXPECT_EQ(Written(), written);

  ASSERT_EQ(history.Read(Reader("recordedleaderevent = { leader = { type = 6 id = 8 } trait = 3 }\n}\n")), 0);
  ASSERT_EQ(history.GetCount(), 1u) << "only the second block's entries";
  EXPECT_EQ(history.GetEntries()[0]->leaderEvent->trait, 3);
  EXPECT_EQ(history.GetEntries()[0]->leaderEvent->rank, -1);

  // Four ways to fail: an unknown entry, an unknown field, a text that stops in the middle of a
  // side, and a plain value where a block belongs.
  for (const char* broken : {"battle = { }\n}\n", "recordedbattle = { colour = 1 }\n}\n",
                             "recordedbattle = { attackers = { maxdivisions = 1 ", "recordedleaderevent = 5\n}\n"}) {
    EXPECT_NE(history.Read(Reader(broken)), 0) << broken;
  }
}

TEST_F(BattleHistoryTest, ARunningBattleWithoutDivisionsIsNotWritten) {
  const TypedId army = Add(kA, TwoMachines::kArmy, 1);
  // Made without Fight, so no unit has joined; setting a leader is enough to create the record.
  battles.emplace_back(NewCombat(kLandCombat, TypedId(4800, 50), 1, GetGameDate()));
  Leader leader(TypedId(kLeaderIdType, 3));
  history.OnLeaderSet(*battles.back(), leader, true);
  EXPECT_EQ(Battles().size(), 1u);
  EXPECT_EQ(Written().find("recordedbattle"), std::string::npos);
  // The check is made at each writing: the record was only skipped before, not dropped, and
  // appears as soon as a division is there.
  battles.back()->OnAddUnit(TwoMachines::UnitOf(army), true);
  EXPECT_NE(Written().find("recordedbattle"), std::string::npos);
}

TEST_F(BattleHistoryTest, LeaderEventsReadAsPromotionSkillAndTrait) {
  Leader leader(TypedId(kLeaderIdType, 5));
  leader.SetName("Jones");
  // Four changes follow but only three entries: the first skill given is not recorded, the rise to
  // 5 is. The leader is never handed the history; its entries arrive because the fixture installs
  // it as TheBattleHistory.
  leader.SetSkill(3);
  leader.SetSkill(5);
  leader.AddTrait(1);
  leader.rank = 3;
  leader.Promote(true);
  ASSERT_EQ(history.GetCount(), 3u);
  std::vector<std::string> texts;
  for (const auto& e : history.GetEntries()) texts.push_back(history.GetEntryText(leader, *e, false));
  EXPECT_EQ(texts[0].rfind("Jones attained skill 5 at ", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1].rfind("Jones got the trait ", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2].rfind("Jones was promoted to ", 0), 0u) << texts[2];
  // Rank and skill both set: a promotion.
  ASSERT_EQ(history.Read(Reader("recordedleaderevent = { leader = { type = 6 id = 5 } rank = 1 skill = 2 }\n}\n")), 0);
  // With both fields set the rank decides, and the skill is not mentioned.
  EXPECT_EQ(history.GetEntryText(leader, *history.GetEntries()[0], false).rfind("Jones was promoted", 0), 0u);
}

TEST_F(BattleHistoryTest, TheTooltipListsTheFiveMostImportantBattles) {
  Leader leader(TypedId(kLeaderIdType, 77));
  leader.SetName("Smith");
  std::string block;
  // The importances come out as 11, 12, 1, 14, 15 and 16. The third battle also gets 30 defenders,
  // so that its size text differs from the others and its absence can be seen.
  for (int i = 1; i <= 6; ++i)
    block += "recordedbattle = { id = { type = 4800 id = " + std::to_string(i) + " } importance = " +
             std::to_string(i == 3 ? 1 : 10 + i) + " stillactive = 0 province = " + std::to_string(i) +
             " attackers = { maxdivisions = 1 nation = 1 unitleader = { type = 6 id = 77 } } defenders = { "
             "maxdivisions = " + std::to_string(i == 3 ? 30 : 1) + " nation = 2 } }\n";
  // The seventh battle is still running and has no nation, so neither the leader's nor the
  // country's list may hold it. Its last brace closes the whole block.
  block += "recordedbattle = { id = { type = 4800 id = 7 } stillactive = 1 attackers = { maxdivisions = 1 "
           "unitleader = { type = 6 id = 77 } } defenders = { maxdivisions = 1 } }\n}\n";
  ASSERT_EQ(history.Read(Reader(block)), 0);
  std::vector<const BattleHistoryEntry*> entries;
  history.CollectLeaderEntries(leader, entries);
  EXPECT_EQ(entries.size(), 6u) << "the running battle is not collected";
  const std::string tooltip = leader.GetDescription();
  size_t separators = 0;
  // Each listed battle brings one separator, so counting them counts the battles.
  for (size_t at = tooltip.find("---\n"); at != std::string::npos; at = tooltip.find("---\n", at + 1)) ++separators;
  EXPECT_EQ(separators, 5u) << tooltip;
  // The least important (the third, the only corps) is the one left out.
  EXPECT_EQ(tooltip.find("|corps|"), std::string::npos) << tooltip;
  std::vector<const BattleSide*> sides;
  // The limit of five belongs to the tooltip: the country's list holds all six finished battles,
  // the least important included.
  history.CollectCountryBattles(2, sides);
  EXPECT_EQ(sides.size(), 6u);
}

}  // namespace
