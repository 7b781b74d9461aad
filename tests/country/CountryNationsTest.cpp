// Nations coming into play, civil war, the tag change and the inner politics of a country,
// on both machines of a game.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "../core/DataDirFixture.h"
#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "data/Minister.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomacyServer.h"
#include "rules/GameReceiver.h"
#include "rules/RuleRequests.h"
#include "rules/War.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/Weather.h"
#include "world/Province.h"

namespace {

// Plays events that create, split, rename, purge or break a country and checks the result, on host
// and client where the event is sent to both. The fixture lays six provinces in a row, five of
// them A's and the last B's, and prepares the revolt records of two offshoots of A. OnBoth gives
// the machines the same starting state, and ExecuteOnHost runs an event on the host and lets the
// client catch up before anything is compared. Tests of purges, loyalty and tag changes stay on
// the host and execute their events there directly.
constexpr uint32_t kA = 1, kB = 2;       // led by the host's and the client's player
constexpr uint32_t kOffshoot = 50;       // A's civil-war offshoot
constexpr uint32_t kSecondOffshoot = 40;  // a lower free index of the same parent
constexpr uint32_t kRow = 6;             // provinces 1..5 A's, 6 B's

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// A fresh data folder: the new countries look for their pictures and people files there.
class CountryNations : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Both records name A as parent, but just the first offshoot gets land below. The other stays
    // without provinces until the civil war test adds them.
    for (uint32_t r : {kOffshoot, kSecondOffshoot}) {
      Clear(RevoltDefinitions[r]);
      RevoltDefinitions[r].regularId = kA;
    }
    RevoltDefinitions[kOffshoot].minimum.AddTail(4);
    RevoltDefinitions[kOffshoot].minimum.AddTail(5);
    world.StartTwoCountries(GameDate(0, 1, 0, 1936), kA, kB, kRow, [](int) {
      for (uint32_t id = 1; id <= kRow; ++id) {
        Country* holder = CountryTable[id == kRow ? kB : kA];
        GetProvince(id)->SetOwner(holder);
        GetProvince(id)->SetControllerOnLoad(holder);
        CountryTable[id == kRow ? kB : kA]->national_provinces.AddTail(id);
      }
      // Links 1-2 up to 5-6, so the land is one chain and A's province 5 borders on B's 6.
      for (uint32_t id = 1; id < kRow; ++id) TwoMachines::Link(id, id + 1);
    });
  }
  void TearDown() override {
    // The records outlive the fixture, so a parent or province left in them would reach the next
    // test.
    for (uint32_t r : {kOffshoot, kSecondOffshoot}) Clear(RevoltDefinitions[r]);
    // The palettes the new countries asked for are shared by name and kept until freed.
    DeleteAllPalettes();
    DataDirTest::TearDown();
  }
  static void Clear(RevoltDefinition& d) {
    d.minimum.RemoveAll();
    d.extra.RemoveAll();
    d.capital = 0;
    d.regularId = 0;
    d.intrinsicGovType = 4;
  }
  // Runs on both machines.
  void OnBoth(const std::function<void()>& step) {
    // The step has to look its countries, provinces and units up itself, because each machine has
    // its own objects and a pointer taken on one is wrong on the other.
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      step();
    }
    // Leaves the host in use, whichever machine was chosen before the call.
    world.Use(TwoMachines::kHost);
  }
  // An event to country A executed on the host and sent to the client.
  void ExecuteOnHost(CKQEvent* event) {
    // The host must be in use when the event is executed, and the client sees its effect no
    // earlier than Settle. Checks on the client before that would read the old state.
    world.Use(TwoMachines::kHost);
    ExecEventNetLocal(event);
    world.Settle();
  }
  TypedId Army(uint32_t province, uint32_t divisions = 1) {
    // The callback enters the army in A's own unit list on both machines; the civil war test later
    // expects to find a unit in the list of whoever owns it.
    return world.AddUnit(kA, province, TwoMachines::kArmy, divisions, kInfantry,
                         [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  }
  // The new country made by A with the provinces, as a release (peaceful) or not.
  void Release(uint32_t index, std::vector<uint32_t> provinces, bool peaceful = true) {
    auto* e = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, *CountryTable[kA]->GetTypedId(), provinces);
    e->Record().newCountry = index;
    e->Record().parent = kA;
    e->Record().peacefulRelease = peaceful ? 1 : 0;
    ExecuteOnHost(e);
  }

  TwoMachines world{16};
};

// One combination of A's first policy slider and the worth of the land given away, with the
// dissent that the release should cause.
struct CreationCase {
  int32_t democracy;
  int32_t points;  // victory points of province 4
  float dissent;
};

class CountryCreation : public CountryNations, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CountryCreation, ANewNationTakesATenthAndThePoorerItIsTheLessThePeopleMind) {
  const CreationCase c = GetParam();
  // Stocks, slider and points have to be the same on both machines before the release, as the
  // checks below run on each with the same numbers.
  OnBoth([&] {
    Country* a = CountryTable[kA];
    a->supplies = 1000.0f;
    a->oil = 50.0f;
    a->money = 300.0f;
    a->policy->sliders[0] = c.democracy;
    GetProvince(4)->points = c.points;
  });
  // Hands over the two provinces that the offshoot's record lists as its minimum. The record names
  // no capital, and the new nation ends up with 4, the first of them.
  Release(kOffshoot, {4, 5});
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Country* a = CountryTable[kA];
    Country* made = CountryTable[kOffshoot];
    ASSERT_NE(made, nullptr);
    // A tenth of the stock changes hands: 1000 splits into 900 and 100, and oil falls from 50 to
    // 45. Money is left out of the sharing and stays at 300.
    EXPECT_FLOAT_EQ(a->supplies, 900.0f);
    EXPECT_FLOAT_EQ(made->supplies, 100.0f);
    EXPECT_FLOAT_EQ(a->oil, 45.0f);
    EXPECT_FLOAT_EQ(a->money, 300.0f);
    EXPECT_FLOAT_EQ(a->dissent, c.dissent);
    EXPECT_EQ(GetProvince(4)->owner, made);
    EXPECT_EQ(made->capital, 4u);
    EXPECT_TRUE(made->national_provinces.Contains(5u));
    EXPECT_EQ(made->policy->sliders[0], CountryTable[kA]->policy->sliders[0]);
  }
}

// Slider 9 leaves a tenth of the dissent of slider 0, 0.5 against 5. Land worth 2 or 0 points
// costs half as much as land worth 5: 2.5 against 5, and 0.25 against 0.5.
INSTANTIATE_TEST_SUITE_P(BySliderAndPoints, CountryCreation,
                         ::testing::Values(CreationCase{0, 5, 5.0f}, CreationCase{0, 2, 2.5f},
                                           CreationCase{9, 5, 0.5f}, CreationCase{9, 0, 0.25f}));

TEST_F(CountryNations, ACivilWarLeavesBothMachinesAlike) {
  std::vector<TypedId> armies;
  for (uint32_t province : {1u, 2u, 3u, 4u, 5u, 5u}) armies.push_back(Army(province));
  OnBoth([] {
    CountryTable[kA]->oil = 101.0f;
    CountryTable[kA]->transports = 10.0f;
    CountryTable[kA]->dissent = 40.0f;
  });
  platform::AuthorityRandom().Seed(7);
  auto* e = new CivilWarEvent(CKQEVT_CIVIL_WAR, *CountryTable[kA]->GetTypedId());
  e->Record().breakaway = 0;
  ExecuteOnHost(e);
  // The lowest free index of the parent nation, although its revolt record gives it no land:
  // nothing happens then.
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(CountryTable[kSecondOffshoot], nullptr);
  EXPECT_EQ(CountryTable[kOffshoot], nullptr);

  RevoltDefinitions[kSecondOffshoot].minimum.AddTail(4);
  RevoltDefinitions[kSecondOffshoot].minimum.AddTail(5);
  e = new CivilWarEvent(CKQEVT_CIVIL_WAR, *CountryTable[kA]->GetTypedId());
  ExecuteOnHost(e);
  std::vector<uint32_t> owners[2];
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Country* a = CountryTable[kA];
    Country* rebel = CountryTable[kSecondOffshoot];
    ASSERT_NE(rebel, nullptr);
    EXPECT_TRUE(a->IsAtWarWith(kSecondOffshoot));
    // A tenth goes with the new country, then the split halves what the parent kept.
    EXPECT_NEAR(a->oil, 45.45f, 1e-3f);
    EXPECT_NEAR(rebel->oil, 55.55f, 1e-3f);
    EXPECT_FLOAT_EQ(a->transports, 25.0f);
    EXPECT_FLOAT_EQ(rebel->transports, 25.0f);
    EXPECT_FLOAT_EQ(a->dissent, 0.0f);
    for (uint32_t id = 1; id <= kRow; ++id) {
      owners[i].push_back(GetProvince(id)->owner ? GetProvince(id)->owner->GetIndex() : 0);
      owners[i].push_back(GetProvince(id)->controller ? GetProvince(id)->controller->GetIndex() : 0);
    }
    for (const TypedId& id : armies) {
      Unit* unit = TwoMachines::UnitOf(id);
      ASSERT_NE(unit, nullptr);
      owners[i].push_back(unit->owner->GetIndex());
      EXPECT_TRUE(unit->owner->units.Contains(unit));
    }
  }
  EXPECT_EQ(owners[0], owners[1]);
  EXPECT_EQ(GetProvince(4)->owner, CountryTable[kSecondOffshoot]);
}

// The rebels hold the offshoot's provinces 4 and 5 of A, with an army in 4: within a month of
// the host's clock the nation rises there on both machines, takes the land and the army, and
// is at war with A. Its chances are drawn from the host's own generator.
TEST_F(CountryNations, ANationRisesOnRebelLandWithinAMonthOnBothMachines) {
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
  DiplomacyServer diplomacy[2];
  OnBoth([&] {
    auto* rebels = new Country(kRebelCountry);
    CountryTable[kRebelCountry] = rebels;
    for (uint32_t id : {4u, 5u}) {
      GetProvince(id)->SetControllerOnLoad(rebels);
      GetProvince(id)->revoltCandidates.AddTail(kOffshoot);
    }
    TheGameReceiver->SetServer(9, &diplomacy[world.Current()]);
    TwoMachines::ListCountries();
  });
  const TypedId rising = world.AddUnit(kRebelCountry, 4, TwoMachines::kArmy, 1, 11,
                                       [](Unit& u) { CountryTable[kRebelCountry]->units.AddTail(&u); });
  // The host's own generator: three quiet draws for A's provinces at the first pass, then the
  // nation's chance; seeded where it comes up.
  platform::AuthorityRandom().Seed(8);
  const uint32_t seeded = platform::AuthorityRandom().State();
  int risenOn[2] = {-1, -1};
  world.RunHours(30 * 24, [&](int m, const GameDate& now) {
    if (risenOn[m] < 0 && CountryTable[kOffshoot]) risenOn[m] = now.day;
  });
  ClearWeatherPatterns();
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    SCOPED_TRACE(m);
    world.Use(m);
    Country* nation = CountryTable[kOffshoot];
    ASSERT_NE(nation, nullptr);
    EXPECT_GE(risenOn[m], 0);
    for (uint32_t id : {4u, 5u}) {
      EXPECT_EQ(GetProvince(id)->owner, nation) << id;
      EXPECT_EQ(GetProvince(id)->controller, nation) << id;
    }
    EXPECT_EQ(TwoMachines::UnitOf(rising)->owner, nation);
    EXPECT_TRUE(nation->IsAtWarWith(kA));
    EXPECT_TRUE(CountryTable[kA]->IsAtWarWith(kOffshoot));
  }
  EXPECT_EQ(risenOn[0], risenOn[1]);
  // The rising's chances were drawn from the host's own generator.
  EXPECT_NE(platform::AuthorityRandom().State(), seeded);
  OnBoth([] {
    for (uint32_t id : {4u, 5u}) GetProvince(id)->revoltCandidates.RemoveAll();
    TheGameReceiver->SetServer(9, nullptr);
  });
}

TEST_F(CountryNations, TheSplitHalvesStocksAndGivesFreshShips) {
  OnBoth([] {
    // The split works on two countries that already exist; here B is marked as an offshoot of A
    // and takes the rebels' part without a creation step before it.
    CountryTable[kB]->regular_id = kA;
    CountryTable[kA]->oil = 101.0f;
    CountryTable[kA]->manpower = 10.0f;
    CountryTable[kA]->escorts = 4.0f;
  });
  auto* e = new CivilWarSplitEvent(CKQEVT_CIVIL_WAR_SPLIT, *CountryTable[kA]->GetTypedId());
  e->Record().breakaway = kB;
  ExecuteOnHost(e);
  OnBoth([] {
    EXPECT_FLOAT_EQ(CountryTable[kA]->oil, 50.5f);
    EXPECT_FLOAT_EQ(CountryTable[kB]->oil, 50.5f);
    EXPECT_FLOAT_EQ(CountryTable[kA]->manpower, 5.0f);
    // Escorts are halved like the stocks, but both sides also receive five: 4 / 2 + 5 = 7.
    EXPECT_FLOAT_EQ(CountryTable[kA]->escorts, 7.0f);
    EXPECT_FLOAT_EQ(CountryTable[kB]->escorts, 7.0f);
    // A's national provinces are added to the breakaway's list, so B now claims province 1 as
    // well.
    EXPECT_TRUE(CountryTable[kB]->national_provinces.Contains(1u));
  });
}

TEST_F(CountryNations, NuclearDissentTakesAwayOnlyWhatStrikesCaused) {
  struct Case {
    float dissent, nuke, change, expectedDissent, expectedNuke;
  };
  // A reduction can take no more than the share strikes caused: with 4 of 30, a change of -10
  // removes 4 and leaves 26. An increase counts in full as strike dissent though the total stops
  // at 100. In the last case 3 - 5 stops at 0 while the strike share goes from 10 to 5.
  for (const Case& c : {Case{30, 4, -10, 26, 0}, Case{95, 0, 10, 100, 10}, Case{3, 10, -5, 0, 5}}) {
    Country country(7);
    country.dissent = c.dissent;
    country.nuke_dissent = c.nuke;
    DissentEvent e(CKQEVT_NUKEDISSENT, *country.GetTypedId());
    e.Record().change = Bits(c.change);
    country.HandleEvent(&e);
    EXPECT_FLOAT_EQ(country.dissent, c.expectedDissent);
    EXPECT_FLOAT_EQ(country.nuke_dissent, c.expectedNuke);
  }
  // Plain dissent has the same lower end: 3 - 5 gives 0.
  Country country(7);
  country.dissent = 3.0f;
  DissentEvent e(CKQEVT_DISSENT, *country.GetTypedId());
  e.Record().change = Bits(-5.0f);
  country.HandleEvent(&e);
  EXPECT_FLOAT_EQ(country.dissent, 0.0f);
}

TEST_F(CountryNations, APurgeTakesTheLeastLoyalAndLeavesNoDestroyedOneBehind) {
  world.Use(TwoMachines::kHost);
  Country* a = CountryTable[kA];
  // A leader in the pool, one in command of a unit (less loyal), and a unit with only its
  // built-in leader.
  auto* pooled = new Leader(TypedId(kLeaderIdType, 901));
  pooled->loyalty = 50;
  pooled->SetCountry(a);
  a->leaders.AddTail(pooled);
  Unit* led = TwoMachines::UnitOf(Army(1));
  auto* commander = new Leader(TypedId(kLeaderIdType, 902));
  commander->loyalty = 10;
  commander->SetCountry(a);
  // Leader and unit point at each other, so both sides are set here, and the purge has to clear
  // the unit's side before the leader is destroyed.
  commander->SetUnit(led);
  led->SetLeader(commander);
  // Its built-in leader is not in A's list, and the purge must get past such a unit without
  // counting or removing anyone.
  Army(2);
  auto* e = new PurgeEvent(CKQEVT_PURGE, *a->GetTypedId());
  // More than the two leaders there are, so the purge has to stop when it runs out of them.
  e->Record().leaders = 5;
  ExecEvent(e);
  EXPECT_EQ(led->leader, nullptr);
  EXPECT_TRUE(a->leaders.IsEmpty());
  // The commander can no longer be found by id either, so he is destroyed and not just dismissed.
  EXPECT_EQ(FindLeaderById(TypedId(kLeaderIdType, 902)), nullptr);

  // A minister in the cabinet with nobody waiting: the post falls vacant.
  auto* minister = new Minister();
  minister->SetId(TypedId(kMinisterIdType, 903));
  minister->loyalty = 1;
  minister->ownerCountry = kA;
  // The cabinet holds the minister's id, not a pointer, so a vacant post is a null id.
  a->SetMinister(4, TypedId(kMinisterIdType, 903));
  e = new PurgeEvent(CKQEVT_PURGE, *a->GetTypedId());
  e->Record().ministers = 1;
  ExecEvent(e);
  EXPECT_TRUE(a->ministers[4].IsNull());
  EXPECT_TRUE(a->minister_pool.IsEmpty());
}

// Counts and amounts that came from a command list or the network bound what they do: a purge
// ends with the last leader, and the revolt risk stops at its field's ends.
TEST_F(CountryNations, APurgeOfEveryoneEndsWithTheLastAndTheRevoltRiskStopsAtItsEnds) {
  world.Use(TwoMachines::kHost);
  Country* a = CountryTable[kA];
  for (uint32_t id : {911u, 912u, 913u}) {
    auto* leader = new Leader(TypedId(kLeaderIdType, id));
    leader->SetCountry(a);
    a->leaders.AddTail(leader);
  }
  auto* purge = new PurgeEvent(CKQEVT_PURGE, *a->GetTypedId());
  // The largest signed 32-bit count, against three leaders and no minister. A loop that trusted
  // the count would go on with empty lists.
  purge->Record().leaders = 0x7FFFFFFF;
  purge->Record().ministers = 0x7FFFFFFF;
  ExecEvent(purge);
  EXPECT_TRUE(a->leaders.IsEmpty());

  // The amounts add up in the same field from row to row. The second maximum stays at the top
  // instead of wrapping, the first minimum then gives INT32_MAX + INT32_MIN = -1, and the next one
  // stops at the bottom, where the last leaves it.
  for (const auto& [amount, expected] : {std::pair<int32_t, int32_t>{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX},
                                         {INT32_MIN, -1}, {INT32_MIN, INT32_MIN}, {INT32_MIN, INT32_MIN}}) {
    auto* modifier = new ChangeModifierEvent(CKQEVT_CHANGE_MODIFIER, *a->GetTypedId());
    modifier->Record().amount = static_cast<uint32_t>(amount);
    // Five such durations are added one after another, and the year has to stay at 32767, the end
    // of a signed 16-bit number.
    modifier->Record().duration = GameDate(0, 0, 0, 32767);
    ExecEvent(modifier);
    EXPECT_EQ(a->revoltrisk, expected) << amount;
  }
  EXPECT_EQ(a->revoltriskdate.year, 32767) << "the duration too stops at the calendar's end";
}

TEST_F(CountryNations, LoyaltyAndSkillChangesKeepTheirBounds) {
  world.Use(TwoMachines::kHost);
  Country* a = CountryTable[kA];
  auto* leader = new Leader(TypedId(kLeaderIdType, 904));
  leader->loyalty = 2;
  leader->SetCountry(a);
  a->leaders.AddTail(leader);
  auto* loyalty = new SetLeaderLoyaltyEvent(CKQEVT_SET_LEADER_LOYALTY, *a->GetTypedId());
  loyalty->Record().leader = TypedId(kLeaderIdType, 904);
  // The record's value is unsigned and carries a signed change in its bits. It is added to the
  // loyalty, not stored as it is: 2 - 5 stops at 0.
  loyalty->Record().value = static_cast<uint32_t>(-5);
  ExecEvent(loyalty);
  EXPECT_EQ(leader->loyalty, 0);
  auto* minister = new Minister();
  minister->SetId(TypedId(kMinisterIdType, 905));
  minister->loyalty = 3;
  auto* change = new SetMinisterLoyaltyEvent(CKQEVT_SET_MINISTER_LOYALTY, *a->GetTypedId());
  change->Record().minister = TypedId(kMinisterIdType, 905);
  // Also a change and not a new value: 3 + 2 = 5 is cut to 4, the highest loyalty expected for a
  // minister.
  change->Record().value = 2;
  ExecEvent(change);
  EXPECT_EQ(minister->loyalty, 4);
  // This minister was given to no cabinet or pool, so the test itself has to free him.
  delete minister;
}

TEST_F(CountryNations, ATagChangeKeepsOnlyTheNewIndexsPeopleAndItsScheduledEvents) {
  world.Use(TwoMachines::kHost);
  Country* a = CountryTable[kA];
  auto* old = new Leader(TypedId(kLeaderIdType, 906));
  old->SetCountry(a);
  a->leaders.AddTail(old);
  Unit* led = TwoMachines::UnitOf(Army(1));
  auto* commander = new Leader(TypedId(kLeaderIdType, 907));
  commander->SetCountry(a);
  commander->SetUnit(led);
  led->SetLeader(commander);
  // A send date towards A, due later.
  auto* later = new SetSendDateEvent(CKQEVT_SET_SEND_DATE, *CountryTable[kB]->GetTypedId());
  later->Record().value = kA;
  later->Record().date = GameDate(0, 2, 0, 1936);
  GameDate due = GetGameDate();
  due.AddDays(1);
  // Posted for the next day, so it is still waiting in the scheduler while the tag changes.
  PostEventLocalAt(later, due);

  // This event class lends its record, whose country field holds the new index; the type makes it
  // a tag change.
  auto* change = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, *a->GetTypedId());
  change->Record().country = kOffshoot;
  ExecEvent(change);
  // The same Country object moves from slot 1 to slot 50, so pointers to it stay good while stored
  // indices do not.
  EXPECT_EQ(CountryTable[kOffshoot], a);
  EXPECT_EQ(CountryTable[kA], nullptr);
  EXPECT_EQ(a->GetIndex(), kOffshoot);
  EXPECT_TRUE(a->leaders.IsEmpty());
  EXPECT_EQ(led->leader, nullptr);
  EXPECT_EQ(FindLeaderById(TypedId(kLeaderIdType, 906)), nullptr);
  // The scheduled event now names the new index.
  world.SetDate(due);
  // Runs what has fallen due, which is why the date was moved first. B's entry under 50 shows that
  // the waiting event was rewritten.
  TheScheduler->RunAll();
  EXPECT_EQ(CountryTable[kB]->diplomatic_dates[kOffshoot], GameDate(0, 2, 0, 1936));

  // Taken indices and indices outside 1..282 are refused.
  for (const uint32_t taken : {kB, 0u, 283u, 300u}) {
    auto* refused = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, *a->GetTypedId());
    refused->Record().country = taken;
    ExecEvent(refused);
    EXPECT_EQ(a->GetIndex(), kOffshoot);
  }
  // Put back, so the fixture finds its countries where it made them.
  CountryTable[kA] = a;
  CountryTable[kOffshoot] = nullptr;
}

TEST_F(CountryNations, UnitsUnderTheCountrysCommandFollowItsNewIndex) {
  // B's army lent to A, in B's province; B's own army stays B's.
  const TypedId lent = world.AddUnit(kB, kRow, TwoMachines::kArmy, 1, kInfantry, [](Unit& u) {
    // The army stays B's property and in B's list; just its command passes to A.
    CountryTable[kB]->units.AddTail(&u);
    u.SetControllerIndex(kA);
  });
  const TypedId home = world.AddUnit(kB, kRow, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { CountryTable[kB]->units.AddTail(&u); });
  world.Use(TwoMachines::kHost);
  Country* a = CountryTable[kA];
  auto* change = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, *a->GetTypedId());
  change->Record().country = kOffshoot;
  ExecEvent(change);
  ASSERT_EQ(a->GetIndex(), kOffshoot);
  // A unit keeps its commander as an index. Left at 1, it would refer to a slot that A has moved
  // out of, so the tag change must go through other countries' units as well.
  EXPECT_EQ(TwoMachines::UnitOf(lent)->control, kOffshoot);
  EXPECT_EQ(TwoMachines::UnitOf(lent)->GetController(), a);
  // B's own army is the counter-check: an index other than A's old one must not be touched.
  EXPECT_EQ(TwoMachines::UnitOf(home)->GetController(), CountryTable[kB]);
  CountryTable[kA] = a;
  CountryTable[kOffshoot] = nullptr;
}

// A battle the country fights goes on under its new index, on every side it stands; battles of
// others keep their sides.
TEST_F(CountryNations, ItsBattlesGoOnUnderItsNewIndex) {
  OnBoth([] {
    Combat* fought = GetProvince(kRow)->StartCombat(kNullId, kLandCombat, TypedId(4712, 700));
    fought->attacker->countries = {kA};
    fought->defender->countries = {kB, kA};
    Combat* others = GetProvince(3)->StartCombat(kNullId, kLandCombat, TypedId(4712, 701));
    others->attacker->countries = {kB};
    others->defender->countries = {7};
    auto* change = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, *CountryTable[kA]->GetTypedId());
    change->Record().country = kOffshoot;
    ExecEvent(change);
  });
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    const Combat* fought = FindCombat(TypedId(4712, 700));
    const Combat* others = FindCombat(TypedId(4712, 701));
    ASSERT_TRUE(fought && others);
    EXPECT_EQ(fought->attacker->countries, std::vector<uint32_t>{kOffshoot});
    EXPECT_EQ(fought->defender->countries, (std::vector<uint32_t>{kB, kOffshoot}));
    EXPECT_EQ(others->attacker->countries, std::vector<uint32_t>{kB});
    EXPECT_EQ(others->defender->countries, std::vector<uint32_t>{7});
    Country* a = CountryTable[kOffshoot];
    CountryTable[kA] = a;
    CountryTable[kOffshoot] = nullptr;
    GetProvince(kRow)->DeleteCombats();
    GetProvince(3)->DeleteCombats();
  }
  world.Use(TwoMachines::kHost);
}

TEST_F(CountryNations, ABrokenCountryEndsItsWarsAndSettlesItsLandOnBothMachines) {
  // The host's request handler disbands the rebels.
  RequestServer requests[2] = {RequestServer(&HandleConvoyAndUnitRequest),
                               RequestServer(&HandleConvoyAndUnitRequest)};
  // Each machine gets its own server on the receiver, as the two must not share request state.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    TheGameReceiver->SetServer(1, &requests[i]);
    world.AtEnd(i, [] { TheGameReceiver->SetServer(1, nullptr); });
  }
  OnBoth([] {
    Country* a = CountryTable[kA];
    Country* b = CountryTable[kB];
    CountryTable[kRebelCountry] = new Country(kRebelCountry);
    // The war is built on both machines with the same ids, so the event sent to the client finds
    // the same objects there.
    auto* war = new War(TypedId(4712, 900));
    war->SetAttackers(new CountryGroup(TypedId(4712, 901), CountryGroup::kWarSide));
    war->SetDefenders(new CountryGroup(TypedId(4712, 902), CountryGroup::kWarSide));
    war->GetAttackers()->GetMembers().AddTail(kA);
    war->GetDefenders()->GetMembers().AddTail(kB);
    TheGlobals->wars.AddTail(war);
    // War is recorded twice, as a War object with its two sides and as a flag in each country's
    // relations. Both are set here, and both have to be cleared by the event.
    a->relations.Get(kB).war = 1;
    b->relations.Get(kA).war = 1;
    a->relations.Get(kB).refuseTrade = 1;
    a->capital = 1;
    a->victory_points = 150.0f;
    // B holds A's capital and province 2, the rebels province 3; A holds B's 6.
    GetProvince(1)->SetControllerOnLoad(b);
    GetProvince(2)->SetControllerOnLoad(b);
    GetProvince(3)->SetControllerOnLoad(CountryTable[kRebelCountry]);
    GetProvince(kRow)->SetControllerOnLoad(a);
  });
  const TypedId rebels = world.AddUnit(kRebelCountry, 3, TwoMachines::kArmy, 1, kInfantry,
                                       [](Unit& u) { CountryTable[kRebelCountry]->units.AddTail(&u); });
  // A gets its capital 1 back from B and province 3 from the rebels. B becomes owner of 2, which
  // it held, and regains its own province 6 from A.
  ExecuteOnHost(new SimpleEvent(CKQEVT_COUNTRY_BROKEN, *CountryTable[kA]->GetTypedId()));
  std::vector<uint32_t> holders[2];
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    SCOPED_TRACE(i);
    Country* a = CountryTable[kA];
    Country* b = CountryTable[kB];
    EXPECT_TRUE(TheGlobals->wars.IsEmpty());
    EXPECT_FALSE(a->IsAtWarWith(kB));
    EXPECT_FALSE(b->IsAtWarWith(kA));
    EXPECT_EQ(a->relations.Get(kB).refuseTrade, 0);
    EXPECT_EQ(GetProvince(1)->controller, a);
    EXPECT_EQ(GetProvince(1)->owner, a);
    EXPECT_EQ(GetProvince(2)->owner, b);
    EXPECT_EQ(GetProvince(3)->controller, a);
    EXPECT_EQ(GetProvince(kRow)->controller, b);
    // Being broken costs victory points as well: 150 falls to 50.
    EXPECT_FLOAT_EQ(a->victory_points, 50.0f);
    // The rebel army in province 3 has to be gone on both machines, although the disbanding is
    // requested from the host.
    EXPECT_EQ(TwoMachines::UnitOf(rebels), nullptr);
    for (uint32_t id = 1; id <= kRow; ++id) {
      holders[i].push_back(GetProvince(id)->owner->GetIndex());
      holders[i].push_back(GetProvince(id)->controller->GetIndex());
    }
  }
  EXPECT_EQ(holders[0], holders[1]);
}

TEST_F(CountryNations, ASwitchedTransportTakesItsCargo) {
  const TypedId fleet = world.AddUnit(kA, 3, TwoMachines::kFleet, 1, kTransport,
                                      [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  const TypedId army = Army(3);
  world.Board(army, fleet);
  // Sent to B, the country that receives the unit, and it names the fleet alone. The army changes
  // owner just because it is on board.
  auto* e = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *CountryTable[kB]->GetTypedId());
  e->Record().unit = fleet;
  ExecuteOnHost(e);
  OnBoth([&] {
    EXPECT_EQ(TwoMachines::UnitOf(fleet)->owner, CountryTable[kB]);
    EXPECT_EQ(TwoMachines::UnitOf(army)->owner, CountryTable[kB]);
  });
}

}  // namespace
