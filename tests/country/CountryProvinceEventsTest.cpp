// Provinces changing hands (ownership passed or given, control taken, a battle won there) and
// the country's small handlers: revolt-risk modifiers, cores, unit switches, white peace.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "WarWorld.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/War.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

using wartest::WarWorld;

// Sends events to countries about provinces, battles and their own small switches, then checks the
// provinces, war scores and collected messages. Each test starts with province 12 owned and
// controlled by kA, entered both in the province and in the country's lists. Tests that need a war
// make one first, since a won battle scores in the war between winner and loser. Messages pile up
// in one shared list, so a test that looks at several cases clears it between them. Which country
// is the local player decides which messages appear.
class CountryProvinceEvents : public WarWorld {
 protected:
  static constexpr uint32_t kProvince = 12;

  void SetUp() override {
    WarWorld::SetUp();
    Province* p = GetProvince(kProvince);
    p->table_id = static_cast<int32_t>(kProvince);
    p->owner = p->controller = &C(kA);
    // Ownership is kept on both sides, as pointers in the province and as ids in the country.
    // Filling one side alone would start the handlers from a contradictory state.
    C(kA).owned_provinces.AddTail(kProvince);
    C(kA).controlled_provinces.AddTail(kProvince);
  }
  // The event is addressed to the country that gains the province or core, not to the one that
  // loses it.
  static void ToCountry(uint16_t type, uint32_t country, uint32_t province, uint8_t peaceful = 0) {
    auto* e = new ProvinceEvent(type, TypedId(3, country));
    e->Record().provinceId = province;
    e->Record().peaceful = peaceful;
    ExecEvent(e);
  }
  static void BattleWon(uint32_t winner, const TypedId& battle, std::vector<uint32_t> losers, uint8_t report) {
    ExecEvent(new ProvbattlewonEvent(CKQEVT_PROVBATTLEWON, TypedId(3, winner), kProvince, 0, battle, report, losers));
  }
  std::vector<int32_t> MessageTypes() const {
    std::vector<int32_t> out;
    for (const auto& m : messages) out.push_back(m.type);
    return out;
  }
};

TEST_F(CountryProvinceEvents, OwnershipPassedToTheOwnerChangesNothingAndToAnotherClearsTheRevoltBase) {
  Province* p = GetProvince(kProvince);
  // The 7 and the date are markers. Passing the province to its present owner must leave both,
  // while a real change of owner clears both.
  p->province_revoltrisk = 7;
  const GameDate changed(0, 3, 2, 1937);
  p->nationalism = changed;
  ToCountry(CKQEVT_PROVCHANGEOWNER, kA, kProvince);
  EXPECT_EQ(p->owner, &C(kA));
  EXPECT_EQ(p->province_revoltrisk, 7);
  EXPECT_EQ(p->nationalism, changed);
  ToCountry(CKQEVT_PROVCHANGEOWNER, kD, kProvince);
  EXPECT_EQ(p->owner, &C(kD));
  EXPECT_EQ(p->province_revoltrisk, 0);
  EXPECT_TRUE(p->nationalism.IsUndated());
}

TEST_F(CountryProvinceEvents, AGivenProvinceKeepsItsDateAndLosesItsRevoltBaseOnlyWhereItIsNational) {
  for (const bool national : {true, false}) {
    Province* p = GetProvince(kProvince);
    // The round before handed the province to kD and may have cleared its risk, so owner, risk and
    // date are set again.
    p->owner = &C(kA);
    p->province_revoltrisk = 9;
    const GameDate changed(0, 3, 2, 1937);
    p->nationalism = changed;
    // Emptied first, otherwise the entry from the national round would still be there in the
    // second. With it the risk drops from 9 to 0, without it the 9 stays.
    C(kD).national_provinces.RemoveAll();
    if (national) C(kD).national_provinces.AddTail(kProvince);
    ToCountry(CKQEVT_PROVGIVEN, kD, kProvince);
    EXPECT_EQ(p->owner, &C(kD)) << national;
    EXPECT_EQ(p->nationalism, changed) << national;
    EXPECT_EQ(p->province_revoltrisk, national ? 0 : 9) << national;
  }
}

TEST_F(CountryProvinceEvents, ProvinceEventsOutsideTheMapOrAtSeaAreDropped) {
  GetProvince(3)->terrain = kTerrainOcean;
  // 0 lies before the first province, 3 has just been made sea and 99999 lies beyond the map. The
  // result can be read back for province 3 alone; for the others the events just have to run
  // through.
  for (const uint32_t bad : {0u, 3u, 99999u}) {
    ToCountry(CKQEVT_PROVCHANGEOWNER, kD, bad);
    ToCountry(CKQEVT_PROVCHANGECONTROL, kD, bad);
  }
  EXPECT_EQ(GetProvince(3)->owner, nullptr);
  EXPECT_EQ(GetProvince(3)->controller, nullptr);
}

TEST_F(CountryProvinceEvents, ARebelVictoryWhereTheOwnerLostControlHandsItBack) {
  Country rebels(kRebelCountry);
  // Declared after the country it points to, so it is destroyed first and the table entry is given
  // up while the country still exists.
  ScopedService<Country> slot(CountryTable[kRebelCountry], &rebels);
  Province* p = GetProvince(kProvince);
  // The owner is still kA but control is with kD. The rebels' win therefore returns control to the
  // owner kA and not to the rebels.
  p->controller = &C(kD);
  ToCountry(CKQEVT_PROVCHANGECONTROL, kRebelCountry, kProvince);
  EXPECT_EQ(p->controller, &C(kA));
  // Anyone else who takes it keeps it.
  ToCountry(CKQEVT_PROVCHANGECONTROL, kC, kProvince);
  EXPECT_EQ(p->controller, &C(kC));
}

TEST_F(CountryProvinceEvents, AWonBattleRaisesTheScoreByThreeUpToNinetyFive) {
  War* war = MakeWar({kA}, {kD});
  // 50 + 3 = 53 shows the plain step. 92 + 3 lands exactly on the limit, 94 is cut from 97 to 95,
  // and 95 stays.
  const struct {
    uint8_t before;
    uint8_t after;
  } cases[] = {{0, 3}, {50, 53}, {92, 95}, {94, 95}, {95, 95}};
  for (const auto& c : cases) {
    war->GetScoreRecord(kA).SetScore(kD, c.before);
    // Set to an old date, so that the check below proves the battle moved it to today.
    war->endDate = GameDate(0, 0, 0, 1936);
    BattleWon(kA, kNullId, {kD}, 1);
    EXPECT_EQ(war->GetScoreRecord(kA).GetScore(kD), c.after) << int(c.before);
    EXPECT_EQ(war->endDate, timer.date);
  }
  // Without a battle object there is no message.
  EXPECT_TRUE(messages.empty());
}

TEST_F(CountryProvinceEvents, ALoserCountBeyondTheEventIsReadOnlyAsFarAsTheEventGoes) {
  War* war = MakeWar({kA}, {kD});
  for (const uint16_t claimed : {uint16_t{2}, uint16_t{284}, uint16_t{60000}}) {
    auto* e = new ProvbattlewonEvent(CKQEVT_PROVBATTLEWON, TypedId(3, kA), kProvince, 0, kNullId, 1,
                                     std::vector<uint32_t>{kD});
    // The event is built with one loser and then claims more. Each of the three must still score 3
    // for kD, once, giving 9: dropping the event would give less and counting kD twice would give
    // more.
    e->Record().loserCount = claimed;
    ExecEvent(e);
  }
  EXPECT_EQ(war->GetScoreRecord(kA).GetScore(kD), 9);
}

TEST_F(CountryProvinceEvents, ANavalBattleWithoutSunkShipsSendsNoMessageButStillScores) {
  War* war = MakeWar({kA}, {kD});
  MakeLocalPlayer(kD);
  // Kinds 7 and 8 leave the list empty although the player is on the losing side. The other three
  // each give two messages, the player's own loss first and the winner's news second.
  const struct {
    uint32_t kind;
    std::vector<int32_t> messages;
  } cases[] = {
      {7, {}},
      {8, {}},
      {1, {117, 124}},  // the player lost a land battle; the winner's news goes out as flagged
      {3, {115, 126}},
      {2, {119, 125}},
  };
  for (const auto& c : cases) {
    messages.clear();
    std::unique_ptr<Combat> battle(NewCombat(c.kind, NewTypedId(), kProvince, timer.date));
    ASSERT_NE(battle, nullptr);
    // Read anew each time because the war goes on through the cases: 0, 3, 6, 9, 12, then 15 at
    // the end, well below the limit of 95.
    const uint8_t before = war->GetScoreRecord(kA).GetScore(kD);
    BattleWon(kA, *battle->GetTypedId(), {kD}, 1);
    EXPECT_EQ(MessageTypes(), c.messages) << c.kind;
    EXPECT_EQ(war->GetScoreRecord(kA).GetScore(kD), before + 3) << c.kind;
  }
}

TEST_F(CountryProvinceEvents, TheWinnersNewsGoesToOthersOnlyWhenTheReportFlagIsSet) {
  MakeWar({kA}, {kD, kC});
  // The player belongs to neither side, so no message of an own victory or loss can mix in and
  // what is left is the winner's news.
  MakeLocalPlayer(kE);
  std::unique_ptr<Combat> battle(NewCombat(1, NewTypedId(), kProvince, timer.date));
  // The flag follows the two losers: it is read clear of the list.
  BattleWon(kA, *battle->GetTypedId(), {kD, kC}, 0);
  EXPECT_TRUE(messages.empty());
  BattleWon(kA, *battle->GetTypedId(), {kD, kC}, 1);
  EXPECT_EQ(MessageTypes(), std::vector<int32_t>{124});
}

TEST_F(CountryProvinceEvents, RevoltRiskAddsUpAndKeepsTheLaterExpiry) {
  // The new expiry is today plus the duration, and the later of the two dates wins. 10 days ahead
  // with 30 more gives 30, not 40, while 60 ahead stays 60. The risk itself does add up, 5 + 10 =
  // 15.
  const struct {
    int32_t aheadDays;
    int32_t forDays;
    int32_t expectedAhead;
  } cases[] = {{60, 30, 60}, {10, 30, 30}, {0, 30, 30}, {30, 30, 30}};
  for (const auto& c : cases) {
    C(kA).revoltrisk = 5;
    GameDate ahead = timer.date;
    ahead.AddDays(c.aheadDays);
    C(kA).revoltriskdate = ahead;
    auto* e = new PayloadEvent<ChangeModifierPayload>(CKQEVT_CHANGE_MODIFIER, TypedId(3, kA));
    e->Record().amount = 10;
    // Starts from a zero date, so adding days to it yields a length of time and not a day in the
    // calendar.
    e->Record().duration = GameDate(0, 0, 0, 0);
    e->Record().duration.AddDays(c.forDays);
    ExecEvent(e);
    GameDate expected = timer.date;
    expected.AddDays(c.expectedAhead);
    EXPECT_EQ(C(kA).revoltrisk, 15);
    EXPECT_EQ(C(kA).revoltriskdate, expected) << c.aheadDays;
  }
}

// Key points add up as a signed amount, of any province whoever holds it, and their sum stays
// within the 32-bit range at both ends.
TEST_F(CountryProvinceEvents, KeyPointsAddUpAndTheirSumStaysInItsRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const struct {
    int32_t start, amount, expected;
  } cases[] = {{1, 4, 5},          {5, -7, -2},          {kMax - 1, 1, kMax}, {kMax - 10, 2000000000, kMax},
               {kMax, kMax, kMax}, {kMin + 3, -4, kMin}, {kMin, kMin, kMin},  {kMax, kMin, -1}};
  for (const auto& c : cases) {
    GetProvince(kProvince)->points = c.start;
    auto* e = new ProvinceKeypointsEvent(CKQEVT_PROVINCE_KEYPOINTS, TypedId(3, kD));
    e->Record().province = kProvince;
    e->Record().points = static_cast<uint32_t>(c.amount);
    ExecEvent(e);
    EXPECT_EQ(GetProvince(kProvince)->points, c.expected) << c.start << " + " << c.amount;
  }
}

TEST_F(CountryProvinceEvents, ACoreIsListedOnceAndRemovingAnotherChangesNothing) {
  ToCountry(CKQEVT_ADD_CORE, kA, 5);
  ToCountry(CKQEVT_ADD_CORE, kA, 5);
  EXPECT_EQ(C(kA).national_provinces.GetCount(), 1u);
  // Province 6 was never a core, so the entry for 5 must survive its removal.
  ToCountry(CKQEVT_REMOVE_CORE, kA, 6);
  EXPECT_EQ(C(kA).national_provinces.GetCount(), 1u);
  ToCountry(CKQEVT_REMOVE_CORE, kA, 5);
  EXPECT_TRUE(C(kA).national_provinces.IsEmpty());
}

TEST_F(CountryProvinceEvents, TheUnitSwitchesToggleSoTwoRequestsLeaveThemAsTheyWere) {
  auto* unit = new LandUnit(NewTypedId(), &C(kA));
  for (const uint16_t type : {CKQEVT_PRIO_UNIT, CKQEVT_CAN_REINFORCE_UNIT, CKQEVT_CAN_UPGRADE_UNIT}) {
    const uint8_t before[] = {unit->prioritized, unit->canReinforce, unit->canUpgrade};
    for (int twice = 0; twice < 2; ++twice) {
      auto* e = new OrderIdEvent(type, TypedId(3, kA));
      e->Record().object = *unit->GetTypedId();
      ExecEvent(e);
      const uint8_t now[] = {unit->prioritized, unit->canReinforce, unit->canUpgrade};
      // The three flags are compared as one set: after the first request they must differ from the
      // start, after the second they must match it again.
      EXPECT_EQ(std::vector<uint8_t>(now, now + 3) != std::vector<uint8_t>(before, before + 3), twice == 0) << type;
    }
  }
  delete unit;
}

TEST_F(CountryProvinceEvents, WhitePeaceBetweenTwoAndThreeMakesSixPairsOfPeace) {
  War* war = MakeWar({kA, kD}, {kC, kE, kF});
  for (uint32_t a : {kA, kD})
    for (uint32_t b : {kC, kE, kF}) {
      // Each country holds its own entry for the other, so both directions are set by hand, and
      // then the flag that sums up being at war is refreshed on both.
      C(a).relations.Get(b).war = C(b).relations.Get(a).war = 1;
      C(a).relations.UpdateAtWarFlag();
      C(b).relations.UpdateAtWarFlag();
    }
  MakeLocalPlayer(kE);
  auto* e = new PayloadEvent<WhitePeacePayload>(CKQEVT_WHITE_PEACE, TypedId(3, kA));
  // The payload has no named field for the war, so its id is copied in as raw bytes.
  std::memcpy(e->Record().opaque, war->GetTypedId(), sizeof(TypedId));
  ExecEvent(e);
  EXPECT_FALSE(IsWarListed(war));
  for (uint32_t a : {kA, kD})
    for (uint32_t b : {kC, kE, kF}) {
      EXPECT_FALSE(C(a).IsAtWarWith(b)) << a << "-" << b;
      EXPECT_FALSE(C(b).IsAtWarWith(a)) << b << "-" << a;
    }
  // kE makes peace with both kA and kD but is told once, not once per pair.
  EXPECT_EQ(MessageTypes(), std::vector<int32_t>{46});
}

}  // namespace
