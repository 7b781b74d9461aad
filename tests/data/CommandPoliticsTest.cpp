// Politics, diplomacy and territory commands: the events each posts, to whom, with what.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "core/GameDate.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "support/ListedTreaty.h"

namespace {

using namespace commandtest;

// Byte offsets into the recorded event. The country's four bytes run from 14, the alliance's id
// takes the six from 18, and the named country starts at 24, which leaves the flag checked in
// ExpectMember at 28.
constexpr size_t kMemberCountry = 14, kMemberAlliance = 18, kMemberNamed = 24;

class CommandPolitics : public CommandWorld {
 protected:
  // An alliance of the kind with the members, the first leading; made on the host.
  template <class Group = CountryGroup>
  CountryGroup* Alliance(std::initializer_list<uint32_t> members) {
    CountryGroup* group = nullptr;
    // A plain group is given its kind in the constructor, while the derived alliances are built
    // without arguments.
    if constexpr (std::is_same_v<Group, CountryGroup>)
      group = new CountryGroup(kNullId, CountryGroup::kAlliance);
    else
      group = new Group();
    for (uint32_t m : members) {
      group->GetMembers().AddTail(m);
      // A number with no country in the table still counts as a member, so tests can pad an
      // alliance with 7. Countries hold only a plain pointer to the group, and the action
      // registered below deletes it.
      if (CountryTable[m]) CountryTable[m]->alliance = group;
    }
    world.AtEnd(TwoMachines::kHost, [group] { delete group; });
    return group;
  }
  std::vector<RecordedEvent> Alliances(int32_t target) {
    return OfType(Execute({{6, 0, target}}),
                  {CKQEVT_CREATE_ALLIANCE, CKQEVT_EXEC_JOIN_ALLIANCE, CKQEVT_EXEC_LEAVE_ALLIANCE});
  }
  // `to` is both the receiver and the country in the record. For a leave it is the country going
  // and `named` is that alliance's leader; for a join it is the member being allied with and
  // `named` is the newcomer.
  static void ExpectMember(const RecordedEvent& e, uint16_t type, uint32_t to, const CountryGroup* group,
                           uint32_t named) {
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.receiver, TypedId(3, to));
    EXPECT_EQ(e.U32(kMemberCountry), to);
    EXPECT_EQ(e.Id(kMemberAlliance), *group->GetTypedId());
    EXPECT_EQ(e.U32(kMemberNamed), named);
    EXPECT_EQ(e.U8(28), 0);
    EXPECT_EQ(e.sendFlag, 1);
  }
};

TEST_F(CommandPolitics, ATargetLeadingTheAlliesTakesTheExecutingCountryIn) {
  CountryGroup* ours = Alliance({kC, kA});
  CountryGroup* allies = Alliance<AlliesAlliance>({kB, 7});
  // A sits in an alliance led by C, so it has to leave that one first and is then taken into B's.
  // The order of the two events is part of the check.
  const auto seen = Alliances(kB);
  ASSERT_EQ(seen.size(), 2u);
  ExpectMember(seen[0], CKQEVT_EXEC_LEAVE_ALLIANCE, kA, ours, kC);  // the leader of the alliance left
  ExpectMember(seen[1], CKQEVT_EXEC_JOIN_ALLIANCE, kB, allies, kA);
}

TEST_F(CommandPolitics, ATargetLeadingACominternOfSeveralLeavesItForOurs) {
  CountryGroup* ours = Alliance({kA, kC});
  CountryGroup* comintern = Alliance<CominternAlliance>({kB, 7});
  // The direction is reversed from the Allies case: here the target B gives up its own alliance
  // and joins the one A leads.
  const auto seen = Alliances(kB);
  ASSERT_EQ(seen.size(), 2u);
  ExpectMember(seen[0], CKQEVT_EXEC_LEAVE_ALLIANCE, kB, comintern, kB);
  ExpectMember(seen[1], CKQEVT_EXEC_JOIN_ALLIANCE, kA, ours, kB);
}

TEST_F(CommandPolitics, AllianceWithOneSideInAnAllianceJoinsTheOtherToIt) {
  CountryGroup* ours = Alliance({kA, kC});
  auto seen = Alliances(kB);
  ASSERT_EQ(seen.size(), 1u);
  ExpectMember(seen[0], CKQEVT_EXEC_JOIN_ALLIANCE, kA, ours, kB);

  // With A unallied, only the target has an alliance. C leads it, yet the join goes to B, the
  // country that was asked, and not to the leader.
  A().alliance = nullptr;
  CountryGroup* theirs = Alliance({kC, kB});
  seen = Alliances(kB);
  ASSERT_EQ(seen.size(), 1u);
  ExpectMember(seen[0], CKQEVT_EXEC_JOIN_ALLIANCE, kB, theirs, kA);
}

TEST_F(CommandPolitics, AllianceDoesNothingForAOneMemberTargetTheSameAllianceOrNoTarget) {
  Alliance({kA, kC});
  Alliance({kB});
  EXPECT_TRUE(Alliances(kB).empty()) << "a target alone in its alliance";
  // Both countries now point to the same group object. B's former group is still deleted at the
  // end, as its cleanup holds its own pointer.
  B().alliance = A().alliance;
  EXPECT_TRUE(Alliances(kB).empty()) << "already allied";
  // A negative number, a slot without a country, 284 and the executing country itself must each
  // post nothing.
  for (int32_t target : {-1, static_cast<int32_t>(kEmptySlot), 284, static_cast<int32_t>(kA)})
    EXPECT_TRUE(Alliances(target).empty()) << target;
}

TEST_F(CommandPolitics, AllianceOfTwoUnalliedCountriesFoundsOneDatedToday) {
  const GameDate today(5, 12, 3, 1938);
  // The date is moved off the start date first, so a record that carried the start date would fail
  // the comparison with `today`.
  world.SetDate(today);
  const auto seen = Alliances(kB);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, CKQEVT_CREATE_ALLIANCE);
  EXPECT_EQ(seen[0].receiver, TypedId(3, kA));
  // The id made for the new alliance is kept, because the join that follows must name the same
  // one. Creation has to come first for that id to mean anything to the join.
  const TypedId founded = seen[0].Id(18);
  EXPECT_FALSE(founded.IsNull());
  EXPECT_EQ(seen[0].U32(24), kA) << "founded by the executing country";
  EXPECT_TRUE(seen[0].At<GameDate>(30) == today);
  EXPECT_EQ(seen[1].type, CKQEVT_EXEC_JOIN_ALLIANCE);
  EXPECT_EQ(seen[1].receiver, TypedId(3, kA));
  EXPECT_EQ(seen[1].Id(kMemberAlliance), founded);
  EXPECT_EQ(seen[1].U32(kMemberNamed), kB);
}

TEST_F(CommandPolitics, SetRelationPostsTheDifferenceToTheWantedValue) {
  const struct {
    float current;
    // The change is the wanted 50 less the current value: 80 gives -30. For -12.5 the exact
    // difference is 62.5, but the event carries 62. A relation already at 50 still posts an event,
    // with a change of 0.
    float change;
  } cases[] = {{80.0f, -30.0f}, {-12.5f, 62.0f}, {50.0f, 0.0f}};
  for (const auto& k : cases) {
    A().relations.Get(kB).SetValue(k.current);
    const auto seen = Execute({{12, 50.0f, static_cast<int32_t>(kB)}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, CKQEVT_EXEC_RELATION);
    EXPECT_FLOAT_EQ(seen[0].F32(14), k.change) << k.current;
    EXPECT_EQ(seen[0].U32(22), kA);
    EXPECT_EQ(seen[0].U32(26), kB);
  }
}

TEST_F(CommandPolitics, RevoltRiskLastsItsMonthsOrAYear) {
  const struct {
    int32_t which;
    // A month counts as 30 days, so 3 gives 90 days, or 2160 hours. Zero and negative months fall
    // back to 360 days. The risk itself is cut to a whole number, 7.9 to 7.
    int days;
  } cases[] = {{0, 360}, {-2, 360}, {3, 90}, {1, 30}};
  for (const auto& k : cases) {
    const auto seen = Execute({{1, 7.9f, k.which}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, CKQEVT_CHANGE_MODIFIER);
    EXPECT_EQ(seen[0].I32(14), 7);
    EXPECT_EQ(seen[0].At<GameDate>(18).ToHours(), k.days * 24) << k.which;
  }
}

TEST_F(CommandPolitics, ConvoyTogglesEveryGoodByItsBit) {
  // `when` is the bit mask: 5 is binary 101, so the first and third goods, oil and energy, are
  // switched on. The other three still get a toggle event, carrying 0.
  const auto seen = Execute({{72, 4.0f, 2, 0, 5}});
  const auto created = OfType(seen, {CKQEVT_CREATE_CONVOY});
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].U32(28), 2u);
  EXPECT_EQ(created[0].U32(32), 4u);
  const auto toggles = OfType(seen, {318, 319, 320, 321, 322});
  ASSERT_EQ(toggles.size(), 5u);
  const uint16_t order[] = {CKQEVT_CONVOY_TOGGLE_OIL, CKQEVT_CONVOY_TOGGLE_METAL, CKQEVT_CONVOY_TOGGLE_ENERGY,
                            CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS, CKQEVT_CONVOY_TOGGLE_SUPPLIES};
  const uint32_t on[] = {1, 0, 1, 0, 0};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(toggles[i].type, order[i]);
    EXPECT_EQ(toggles[i].U32(20), on[i]) << i;
    EXPECT_EQ(toggles[i].Id(14), created[0].Id(14)) << "the new convoy";
  }
}

TEST_F(CommandPolitics, EndTradesCancelsEveryTradeTreatyOfThePair) {
  const auto treaty = [](uint32_t type, uint32_t first, uint32_t second) {
    return *qortest::ListedTreaty(type, first, second)->GetTypedId();
  };
  world.AtEnd(TwoMachines::kHost, [] { DeleteAllTreaties(); });
  const auto endTrades = [&] {
    return Execute({{240, 0, static_cast<int32_t>(kA), static_cast<int32_t>(kB)}});
  };
  EXPECT_TRUE(endTrades().empty());
  const TypedId t1 = treaty(Treaty::kTrade, kA, kB);
  treaty(Treaty::kNonAggression, kA, kB);
  const TypedId t2 = treaty(Treaty::kTrade, kB, kA);
  treaty(Treaty::kTrade, kA, kC);
  const TypedId t3 = treaty(Treaty::kTrade, kA, kB);
  const auto seen = endTrades();
  ASSERT_EQ(seen.size(), 3u);
  const TypedId expected[] = {t1, t2, t3};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].type, CKQEVT_DIPLOMATIC_EVENT);
    EXPECT_EQ(seen[i].receiver, TypedId(3, kB));
    EXPECT_EQ(seen[i].U32(14), 22u);
    EXPECT_EQ(seen[i].U32(18), 2u);
    EXPECT_EQ(seen[i].U32(22), kA);
    EXPECT_EQ(seen[i].U32(26), kB);
    EXPECT_EQ(seen[i].Id(34), expected[i]);
  }
  EXPECT_TRUE(Execute({{240, 0, static_cast<int32_t>(kA), static_cast<int32_t>(kEmptySlot)}}).empty());
}

TEST_F(CommandPolitics, TerritoryAndTreatyCommandsAddressTheirTargets) {
  // Row 24 posts a control change and then an owner change, with 4.7 cut to province 4, while row
  // 25 posts control alone. The rows with the empty slot and with province 2608 post nothing, and
  // neither does 228, so eight rows give six events.
  const auto seen = Execute({{24, 4.7f, static_cast<int32_t>(kB)},
                             {25, 3.0f, static_cast<int32_t>(kB)},
                             {24, 4.0f, static_cast<int32_t>(kEmptySlot)},
                             {24, 2608.0f, static_cast<int32_t>(kB)},
                             {232, 0, static_cast<int32_t>(kB), static_cast<int32_t>(kC)},
                             {238, 0, static_cast<int32_t>(kC), static_cast<int32_t>(kB)},
                             {94, 0, static_cast<int32_t>(kB)},
                             {228}});
  const std::vector<uint16_t> types = {CKQEVT_PROVCHANGECONTROL, CKQEVT_PROVCHANGEOWNER, CKQEVT_PROVCHANGECONTROL,
                                       CKQEVT_EXEC_GUARANTEE, CKQEVT_DIPLOMATIC_EVENT, CKQEVT_DIPLOMATIC_EVENT};
  ASSERT_EQ(sink.Types(), types) << "leave_alliance without an alliance posts nothing";
  EXPECT_EQ(seen[0].receiver, TypedId(3, kB));
  EXPECT_EQ(seen[0].U32(14), 4u);
  EXPECT_EQ(seen[1].U32(14), 4u);
  EXPECT_EQ(seen[2].U32(14), 3u);
  // The guarantee goes to the country in `where`, C, which also comes first in the record, ahead
  // of B from `which`.
  EXPECT_EQ(seen[3].receiver, TypedId(3, kC));
  EXPECT_EQ(seen[3].U32(14), kC);
  EXPECT_EQ(seen[3].U32(18), kB);
  EXPECT_EQ(seen[4].receiver, TypedId(3, kB)) << "the pact";
  EXPECT_EQ(seen[4].U32(14), 19u);
  EXPECT_FALSE(seen[4].Id(34).IsNull()) << "under a fresh treaty id";
  EXPECT_EQ(seen[5].U32(14), 16u) << "the puppet";
  EXPECT_EQ(seen[5].U32(22), kA);
}

TEST_F(CommandPolitics, SongsAreCutToTheirFieldWithTheTerminator) {
  std::string name(100, 's');
  CommandList songs;
  Fill(songs, {{37}});
  std::snprintf(songs.GetHead()->value->name, kCommandTextSize, "%s", name.c_str());
  sink.Clear();
  songs.Execute(&A(), nullptr, nullptr);
  ASSERT_EQ(sink.events.size(), 1u);
  // 14 bytes before the country's id, 6 for the id and 64 for the name make 84, so the name starts
  // at byte 20.
  EXPECT_EQ(sink.events[0].Size(), 84u);
  EXPECT_EQ(sink.events[0].Id(14), TypedId(3, kA));
  // The string is read up to its terminator, so 63 letters come back only if the 64th byte is
  // zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sink.events[0].bytes.data() + 20)), name.substr(0, 63));
}

}  // namespace
