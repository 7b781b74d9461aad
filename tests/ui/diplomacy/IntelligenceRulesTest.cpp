// The intelligence panel's rules as plain functions on four countries: the levels of the
// report's texts, the estimates' noise and distortion, the groups of the report, the mission
// events a sender composes (types, bytes, rolls) and the placing of the send buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/GameTimer.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/EspionageServer.h"
#include "rules/Relation.h"
#include "rules/SpyMissions.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/diplomacy/EspionageActionPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "ui/diplomacy/SpyReport.h"
#include "world/Province.h"

namespace {

// The constants are country indices and also serve as indices into the fixture's arrays. Those
// have five places for this reason, with place 0 left empty.
constexpr uint32_t kPlayer = 1, kSubject = 2, kAlly = 3, kSpying = 4;
// Fifteen costs, then fifteen chances: a spy adds 10, counter-espionage has 50.
constexpr float kCosts[30] = {200, 300, 100, 150, 500, 250, 400, 200, 150, 150, 150, 100, 250, 0,  100,
                              20,  10,  60,  30,  5,   25,  15,  20,  25,  25,  25,  30,  20,  10, 50};

// Builds a small world without a running game: four bare countries, of which kPlayer and kAlly
// share an alliance while kSubject and kSpying stand outside it. No country has spies at first, so
// each test sets the numbers it needs.
class IntelligenceRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray(8);
    // The month value 3 is part of the expected noise: with country index 2 it gives the seed 5.
    timer.date = GameDate(0, 0, 3, 1936);
    timerScope.emplace(TheGameTimer, &timer);
    globalsScope.emplace(TheGlobals, &globals);
    for (uint32_t i = 1; i <= 4; ++i) {
      countries[i] = std::make_unique<Country>(i);
      // The rules find countries by index through CountryTable, so each one must be entered there
      // and not just created.
      slots[i].emplace(CountryTable[i], countries[i].get());
    }
    // The list is read by position: action a has its cost at a and its chance at 15 + a. Action 3
    // thus has the chance 30 from place 18.
    for (float c : kCosts) SpyActionCosts.AddTail(c);
    alliance = std::make_unique<CountryGroup>(TypedId(4951, 1), CountryGroup::kAlliance);
    for (uint32_t m : {kPlayer, kAlly}) {
      alliance->GetMembers().AddTail(m);
      // Membership is kept on both sides, in the group's list and in the country's pointer, and
      // both have to agree.
      countries[m]->alliance = alliance.get();
    }
  }
  // Undoes SetUp in an order that leaves nothing dangling: a country drops its alliance pointer
  // and its table entry before it is freed, and the alliance goes after all of them.
  void TearDown() override {
    // The switch and the cost list are global, so a value left behind would change the rolls of
    // the next test.
    ConsoleSwitches.acceptAll = 0;
    SpyActionCosts.RemoveAll();
    for (uint32_t i = 1; i <= 4; ++i) {
      countries[i]->alliance = nullptr;
      slots[i].reset();
      countries[i].reset();
    }
    alliance.reset();
    globalsScope.reset();
    DestroyProvinceArray();
    timerScope.reset();
    TheTextDatabase.ClearAll();
  }
  Country& P() { return *countries[kPlayer]; }
  Country& C(uint32_t i) { return *countries[i]; }

  // The mission with a generator whose next draws are the given values' sources: the seed.
  std::vector<std::unique_ptr<CKQEvent>> Compose(int32_t action, uint32_t subject, uint32_t seed, uint32_t area = 0,
                                                 uint32_t minister = 0) {
    // A new generator for each call makes the result depend on the seed alone. A test can
    // therefore repeat the same draws with a generator of its own and predict the bytes.
    platform::RandomGenerator random(seed);
    return ComposeSpyMission(action, P(), subject, area, minister, random);
  }
  // Copies the payload so that tests can check it by offset: target at 14, actor at 18, success at
  // 22, the second roll at 23 and, in the plain missions, the variant at 24.
  static std::vector<uint8_t> Bytes(const CKQEvent& e) {
    const auto* p = reinterpret_cast<const uint8_t*>(e.GetPayload());
    return {p, p + e.GetSize()};
  }
  static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    // Copied with memcpy because offsets such as 14 and 18 are not multiples of four, where a
    // direct 32-bit read could be misaligned.
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }

  // Declared first and therefore destroyed last, after the countries and the alliance.
  qortest::ScopedIdRegistries ids;
  GameTimer timer;
  // Optional, so that SetUp can open the scope and TearDown can close it at a chosen point instead
  // of at the fixture's destruction.
  std::optional<ScopedService<GameTimer>> timerScope;
  Globals globals;
  std::optional<ScopedService<Globals>> globalsScope;
  std::unique_ptr<Country> countries[5];
  std::optional<ScopedService<Country>> slots[5];
  std::unique_ptr<CountryGroup> alliance;
};

TEST_F(IntelligenceRulesTest, LevelValuesFallIntoFourBands) {
  const struct {
    // The cases sit on the edges of the bands: -5 is still level 0, -4 to -1 give level 1, 0 to 10
    // give level 2, and 11 starts level 3.
    int32_t value, level;
  } cases[] = {{-12, 0}, {-5, 0}, {-4, 1}, {-1, 1}, {0, 2}, {10, 2}, {11, 3}, {13, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(SpyLevel(c.value), c.level) << c.value;
    EXPECT_EQ(SpyLevelKey(SpyText::Ship, c.value), "SPY_SHIP_LVL" + std::to_string(c.level));
  }
  EXPECT_EQ(SpyLevelKey(SpyText::OwerSpy, 10), "SPY_OWER_SPY_LVL2") << "the spy lines' fixed value";
}

TEST_F(IntelligenceRulesTest, AnAllyWithoutSpiesIsKnownExactlyAtLevelsThreeAndTwo) {
  const SpyEstimates e = EstimateDivisions(P(), C(kAlly));
  // An ally has the error value 10 for each division type, although the player has no spies there.
  for (int32_t t = 0; t < kSpyDivisionTypes; ++t) EXPECT_EQ(e.errors[t], 10) << "type " << t;
  const SpyGroups g = GroupEstimates(e);
  // Types 6 to 8 are averaged to 10 and five more tens are added: 60 / 5 = 12, which is above 10
  // and so level 3. The ships reach 40 / 3 = 13 in the same way.
  EXPECT_EQ(SpyLevel(g.infantryLevel), 3) << "(10 + 50) / 5";
  EXPECT_EQ(SpyLevel(g.shipLevel), 3) << "40 / 3";
  EXPECT_EQ(SpyLevel(g.armourLevel), 2);
  EXPECT_EQ(SpyLevel(g.fighterLevel), 2);
  EXPECT_EQ(SpyLevel(g.bomberLevel), 2);
  // The values 100 and -100 lie far outside the thresholds, so an ally's teams are shown in full
  // and those of a country without spies not at all.
  EXPECT_EQ(TeamInformationLevel(P(), C(kAlly), 5), 100);
  EXPECT_EQ(TeamInformationLevel(P(), P(), 5), 100) << "the own country";
  EXPECT_EQ(TeamInformationLevel(P(), C(kSubject), 5), -100) << "no spies";
}

TEST_F(IntelligenceRulesTest, NoiseIsThePrimeTimesTheSeedAndNeverOverflows) {
  // Month 3 + index 2 and no research: seed 5.
  EXPECT_EQ(SpySeed(C(kSubject)), 5u);
  const struct {
    int32_t k, noise;
  } cases[] = {{0, 0}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {26, 0}, {25, 5}};
  // The first values match the last digit of prime times seed: 2 x 5 = 10 gives 0, while 3 x 5 =
  // 15 and 5 x 5 = 25 give 5.
  for (const auto& c : cases) EXPECT_EQ(SpyNoise(P(), C(kSubject), c.k), c.noise) << c.k;
  EXPECT_EQ(SpyNoise(P(), C(kAlly), 7), 10) << "an ally's noise";
  P().per_country_value[kSubject] = 4;
  const SpyEstimates e = EstimateDivisions(P(), C(kSubject));
  EXPECT_EQ(e.errors[0], 4) << "4 spies - noise 0";
  EXPECT_EQ(e.errors[1], -1) << "4 spies - noise 5";
  // The noise is added for teams, 4 + 5 = 9, whereas the division estimates above subtract it.
  EXPECT_EQ(TeamInformationLevel(P(), C(kSubject), 5), 4 + 5) << "prime 13 x 5 = 65";
}

TEST_F(IntelligenceRulesTest, ACountSeenThroughTheDistortionLiesBetweenSixTenthsAndOneAndAHalf) {
  const struct {
    int32_t count, f, seen;
  } cases[] = {{10, 0, 0}, {10, 1, 15}, {10, 2, 10}, {10, 9, 6}, {10, 10, 6}, {7, 3, 5}, {0, 5, 0}};
  // The results fit count x (1/2 + 1/f) cut to a whole number: 7 with f = 3 is 5.83 and gives 5.
  // The factor 0 is a case of its own and shows nothing.
  for (const auto& c : cases) EXPECT_EQ(DistortCount(c.count, c.f), c.seen) << c.count << " / " << c.f;
}

TEST_F(IntelligenceRulesTest, TheReportsGroupsSumAndDivideAsWritten) {
  SpyEstimates e;
  // Each count equals its type number, so a wrong or missing type changes the sum.
  for (int32_t t = 0; t < kSpyDivisionTypes; ++t) e.counts[t] = t;
  e.errors.fill(-7);
  e.errors[6] = e.errors[7] = e.errors[8] = 2;
  const SpyGroups g = GroupEstimates(e);
  EXPECT_EQ(g.infantry, 0 + 1 + 2 + 6 + 7 + 8 + 9 + 11);
  EXPECT_EQ(g.armour, 3 + 4 + 5);
  // Fighters and bombers are divided by their number of types, 25 / 2 = 12 and 45 / 3 = 15, while
  // armour and infantry stay plain sums.
  EXPECT_EQ(g.fighters, (12 + 13) / 2);
  EXPECT_EQ(g.bombers, (14 + 15 + 16) / 3);
  EXPECT_EQ(g.battleships, 21);
  EXPECT_EQ(g.carriers, 26);
  EXPECT_EQ(g.battlecruisers, 24);
  EXPECT_EQ(g.smallShips, 22 + 23 + 25 + 27 + 28 + 29);
  // The inner third is 6 / 3 = 2, so the level is -33 / 5 = -6. Adding all eight errors without
  // that step would give -29 / 5 = -5, so the values tell the two orders apart.
  EXPECT_EQ(g.infantryLevel, (2 - 35) / 5) << "the inner third first, then five terms over 5";
  EXPECT_EQ(g.shipLevel, -28 / 3);
}

TEST_F(IntelligenceRulesTest, TheOwnCountryCountsOnlyAwakeForeignSpies) {
  C(kSubject).per_country_value[kPlayer] = 3;
  C(kSpying).per_country_value[kPlayer] = 2;
  // A nonzero entry in allies marks these two spies as dormant: they drop out of the count, but
  // their country stays in the list of spying countries. The player's own five at home appear in
  // neither.
  C(kSpying).allies[kPlayer] = 1;
  P().per_country_value[kPlayer] = 5;
  EXPECT_EQ(CountActiveForeignSpies(P()), 3);
  EXPECT_EQ(ListSpyingCountries(P()), (std::vector<uint32_t>{kSubject, kSpying}));
}

TEST_F(IntelligenceRulesTest, EachActionPostsItsEventWithTargetActorAndVariant) {
  P().per_country_value[kSubject] = 1;
  const struct {
    int32_t action;
    std::vector<uint16_t> types;
    uint8_t variant;
  } cases[] = {{0, {449}, 0},  {2, {443}, 1},  {3, {444}, 0},       {4, {454}, 0},  {5, {445}, 0},
               {6, {451}, 0},  {11, {447}, 0}, {12, {450}, 0},      {13, {452}, 0}, {14, {448, 456}, 1},
               {8, {443}, 0},  {10, {443}, 0}, {99, {443}, 0}};
  // The last three cases, 8, 10 and 99, have no event of their own and fall back to 443 with
  // variant 0. Action 14 abroad is the one that posts two events, and both carry the same variant.
  for (const auto& c : cases) {
    const auto events = Compose(c.action, kSubject, 77);
    ASSERT_EQ(events.size(), c.types.size()) << c.action;
    for (size_t i = 0; i < events.size(); ++i) {
      const auto b = Bytes(*events[i]);
      EXPECT_EQ(events[i]->GetType(), c.types[i]) << c.action;
      ASSERT_EQ(b.size(), 26u) << c.action;
      EXPECT_EQ(events[i]->GetReceiver(), TypedId(2, 10));
      EXPECT_EQ(U32(b, 14), kSubject);
      EXPECT_EQ(U32(b, 18), kPlayer);
      EXPECT_EQ(b[24], c.variant) << c.action;
      EXPECT_EQ(b[25], 0) << "the unused byte";
      for (size_t k = 2; k < 8; ++k) EXPECT_EQ(b[k], 0) << "an empty time stamp";
    }
  }
  // Aimed at the own country, these actions compose no event, so callers must cope with an empty
  // result.
  for (int32_t action : {0, 1, 3, 5, 7, 13}) EXPECT_TRUE(Compose(action, kPlayer, 5).empty()) << action;
}

TEST_F(IntelligenceRulesTest, PartisansCarryTheAreaAndAssassinationTheCabinetPosition) {
  P().per_country_value[kSubject] = 1;
  auto partisans = Compose(7, kSubject, 3, 1234567, 0);
  ASSERT_EQ(partisans.size(), 1u);
  auto b = Bytes(*partisans[0]);
  EXPECT_EQ(partisans[0]->GetType(), 446);
  ASSERT_EQ(b.size(), 30u);
  EXPECT_EQ(U32(b, 14), kSubject);
  EXPECT_EQ(U32(b, 18), kPlayer);
  EXPECT_EQ(b[24], 0);
  EXPECT_EQ(b[25], 0);
  // The area follows the usual 26 bytes, which makes the payload 30 long.
  EXPECT_EQ(U32(b, 26), 1234567u);
  auto murder = Compose(1, kSubject, 3, 0, 5);
  ASSERT_EQ(murder.size(), 1u);
  b = Bytes(*murder[0]);
  EXPECT_EQ(murder[0]->GetType(), 455);
  ASSERT_EQ(b.size(), 28u);
  EXPECT_EQ(U32(b, 18), kPlayer);
  // The position takes four bytes from offset 24, replacing the variant and the unused byte, so
  // the size is 24 + 4 = 28.
  EXPECT_EQ(U32(b, 24), 5u) << "the position where the variant would be";
}

TEST_F(IntelligenceRulesTest, AMissionSucceedsOnlyWhenTheTotalExceedsTheRoll) {
  // Action 3 lists 30 and a spy adds 10: a total of 40 against the roll r mod 100.
  P().per_country_value[kSubject] = 1;
  for (uint32_t seed = 1; seed < 400; ++seed) {
    platform::RandomGenerator probe(seed);
    int r = probe.Next();
    // Repeats the rule that a roll of 0 counts as 1.
    if (r == 0) r = 1;
    // The second draw sets byte 23 when its last digit is 6 to 9. It has to come after the first,
    // since both use the same sequence.
    const bool second = probe.Next() % 10 > 5;
    const auto events = Compose(3, kSubject, seed);
    const auto b = Bytes(*events[0]);
    EXPECT_EQ(b[22], r % 100 < 40 ? 1 : 0) << "roll " << r % 100;
    EXPECT_EQ(b[23], second ? 1 : 0);
  }
  // The listed chance 30 plus 10 for the one spy.
  EXPECT_EQ(GetSpyMissionChance(P(), 3, kSubject), 40);
  // A total equal to the roll fails: roll 40 exactly.
  for (uint32_t seed = 1; seed < 5000; ++seed) {
    platform::RandomGenerator probe(seed);
    // Looks for the first seed whose roll is exactly 40, because this edge case separates
    // "greater" from "greater or equal".
    if (probe.Next() % 100 != 40) continue;
    EXPECT_EQ(Bytes(*Compose(3, kSubject, seed)[0])[22], 0) << "40 is not above 40";
    break;
  }
}

TEST_F(IntelligenceRulesTest, AcceptAllMakesEveryMissionSucceedAndStillDrawsTheSecondRoll) {
  ConsoleSwitches.acceptAll = 1;
  for (uint32_t seed = 1; seed < 50; ++seed) {
    platform::RandomGenerator probe(seed);
    // The first draw is thrown away: its value no longer matters, but it still moves the sequence
    // on.
    probe.Next();
    const bool second = probe.Next() % 10 > 5;
    const auto b = Bytes(*Compose(4, kSubject, seed)[0]);
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(b[23], second ? 1 : 0);
  }
}

TEST_F(IntelligenceRulesTest, FundingAtHomeAlwaysSucceedsUnseen) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    const auto events = Compose(2, kPlayer, seed);
    ASSERT_EQ(events.size(), 1u);
    const auto b = Bytes(*events[0]);
    EXPECT_EQ(events[0]->GetType(), 443);
    EXPECT_EQ(U32(b, 14), kPlayer);
    EXPECT_EQ(U32(b, 18), kPlayer);
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(b[23], 1);
    // At home the variant is 0; the same action abroad carries 1.
    EXPECT_EQ(b[24], 0);
  }
}

TEST_F(IntelligenceRulesTest, CounterEspionageAtHomeDrawsOwnSpiesPlusFiveTimes) {
  // Nobody spies: one 448 naming the player, then 456.
  auto events = Compose(14, kPlayer, 8);
  ASSERT_EQ(events.size(), 2u);
  auto b = Bytes(*events[0]);
  EXPECT_EQ(events[0]->GetType(), 448);
  EXPECT_EQ(U32(b, 14), kPlayer);
  EXPECT_EQ(b[22], 0);
  EXPECT_EQ(events[1]->GetType(), 456);
  EXPECT_EQ(Bytes(*events[1])[24], 1);
  // Three own spies and a sure hunt: eight catches, each its own 448, then 456.
  P().per_country_value[kPlayer] = 3;
  C(kSpying).per_country_value[kPlayer] = 1;
  SpyActionCosts.RemoveAll();
  for (int i = 0; i < 30; ++i) SpyActionCosts.AddTail(i == 29 ? 100.0f : kCosts[i]);
  // Three own spies plus five make eight hunts. With the chance raised to 100 none can fail, as a
  // roll goes up to 99 at most, and the closing 456 makes nine events.
  events = Compose(14, kPlayer, 8);
  ASSERT_EQ(events.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    b = Bytes(*events[i]);
    EXPECT_EQ(events[i]->GetType(), 448);
    EXPECT_EQ(U32(b, 14), kSpying) << "the caught country";
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(b[24], 0);
  }
  EXPECT_EQ(events[8]->GetType(), 456);
  // The draws: the first roll (2), then eight times a pick, a roll and the second roll.
  platform::RandomGenerator used(8), expected(8);
  ComposeSpyMission(14, P(), kPlayer, 0, 0, used);
  // That is 2 + 24 = 26 draws. Comparing the states catches a draw too many or too few even when
  // the events look right.
  for (int i = 0; i < 2 + 8 * 3; ++i) expected.Next();
  EXPECT_EQ(used.State(), expected.State());
}

TEST_F(IntelligenceRulesTest, TheHostRollsAgainFromItsCosmeticGenerator) {
  P().per_country_value[kSubject] = 1;
  const uint32_t gameBefore = platform::GameRandom().State();
  const uint32_t cosmeticBefore = platform::CosmeticRandom().State();
  // The roll must use only the generator it is given, so drawing from the cosmetic one leaves the
  // game's sequence where it was.
  DrawSpyRoll(3, P(), kSubject, platform::CosmeticRandom());
  EXPECT_EQ(platform::GameRandom().State(), gameBefore) << "the game's sequence is untouched";
  EXPECT_NE(platform::CosmeticRandom().State(), cosmeticBefore);
}

TEST_F(IntelligenceRulesTest, SendButtonsStandByThePanelsHeight) {
  const struct {
    int32_t height;
    bool wide;
    int32_t sendX, y;
  } cases[] = {{272, false, 660, 354}, {300, false, 660, 354}, {301, false, 660, 409}, {349, false, 660, 409},
               {350, false, 660, 354}, {350, true, 844, 354},  {351, false, 660, 523}, {440, true, 660, 523}};
  // Up to 300 the buttons stand at 354, from 301 to 349 at 409, at exactly 350 again at 354, and
  // above that at 523. The wide flag moves the send button to 844 at height 350, but has no effect
  // at 440.
  for (const auto& c : cases) {
    const Point send = IntelligencePanel::SendButtonPlace(c.height, c.wide);
    EXPECT_EQ(send.x, c.sendX) << c.height;
    EXPECT_EQ(send.y, c.y) << c.height;
    EXPECT_EQ(IntelligencePanel::CancelButtonPlace(c.height).y, c.y) << c.height;
    EXPECT_EQ(IntelligencePanel::CancelButtonPlace(c.height).x, 400);
  }
}

TEST_F(IntelligenceRulesTest, TheFactoryGivesNoPanelForTheThreeBaseActions) {
  for (uint32_t a : {8u, 9u, 10u}) EXPECT_EQ(CreateEspionageActionPanel(a, kSubject, false), nullptr) << a;
  auto beyond = CreateEspionageActionPanel(15, kSubject, false);
  ASSERT_NE(beyond, nullptr);
  EXPECT_NE(dynamic_cast<StealTechPanel*>(beyond.get()), nullptr);
  EXPECT_EQ(beyond->action, 15u) << "keeps its number";
  // The two pixels added here are the marker's offset from the picture, giving the place the
  // marker takes when minister 5 is picked.
  EXPECT_EQ(MinisterAssassinationPanel::GridPlace(5).x + 2, 556);
  EXPECT_EQ(MinisterAssassinationPanel::GridPlace(5).y, 279);
  auto mode = CreateEspionageActionPanel(13, kSubject, true);
  ASSERT_NE(dynamic_cast<SpyModePanel*>(mode.get()), nullptr);
  // The last argument, true for this panel, becomes spyMode 1.
  EXPECT_EQ(dynamic_cast<SpyModePanel*>(mode.get())->spyMode, 1);
}

TEST_F(IntelligenceRulesTest, NumberedLinesEndAtTheFirstMissingKey) {
  for (const auto& [key, text] : {std::pair{"L0", "a"}, {"L1", "b"}, {"L3", "d"}, {"M1", "x"}})
    TheTextDatabase.Insert(key, std::strcpy(new char[std::strlen(text) + 1], text));
  // L2 is missing, so reading stops there and L3 is not reached.
  EXPECT_EQ(ReadNumberedLines("L"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ReadNumberedLines("M").empty()) << "no line 0: no lines";
}

}  // namespace
