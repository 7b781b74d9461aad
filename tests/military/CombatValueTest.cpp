// The force summary: merging records and a unit's hourly cache.
#include "military/CombatValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Power and capacity are the same 1.5 and 2.0 whatever the count, so a merged total tells how many
// records went in, not how many wings. Surface vulnerability is twice the air one, so a mix-up of
// the two averages shows.
CombatValue Wings(int32_t count, float airVulnerability, uint32_t country = CombatValue::kNoCountry) {
  CombatValue v;
  v.country = country;
  v.airWingCount = count;
  v.airVulnerability = airVulnerability;
  v.surfaceVulnerability = airVulnerability * 2.0f;
  v.airKillPower = 1.5f;
  v.transportCapacity = 2.0f;
  return v;
}

TEST(CombatValueTest, AveragesMergeByTheirCounts) {
  CombatValue one = Wings(1, 4.0f);
  one.province = 12;
  one.date = GameDate(3, 0, 0, 1936);
  // The vulnerabilities merge weighted by wing count: (1 x 4 + 2 x 10) / 3 = 8, and for the
  // surface (1 x 8 + 2 x 20) / 3 = 16. Kill power and transport capacity are already totals and
  // are simply added: 1.5 + 1.5 = 3 and 2 + 2 = 4.
  one.Add(Wings(2, 10.0f));
  EXPECT_FLOAT_EQ(one.airVulnerability, 8.0f);
  EXPECT_FLOAT_EQ(one.surfaceVulnerability, 16.0f);
  EXPECT_EQ(one.airWingCount, 3);
  EXPECT_FLOAT_EQ(one.airKillPower, 3.0f);
  EXPECT_FLOAT_EQ(one.transportCapacity, 4.0f);
  // Province and date belong to the receiving record.
  EXPECT_EQ(one.province, 12u);
  EXPECT_TRUE(one.date == GameDate(3, 0, 0, 1936));
}

TEST(CombatValueTest, EmptyGroupsKeepTheirAverages) {
  CombatValue a;
  a.navalVulnerability = 5.0f;
  a.landSoftVulnerability = 7.0f;
  // Both records count no ships and no divisions, so a weighted average would divide 0 by 0. The
  // receiver's own averages must come through unchanged instead.
  a.Add(CombatValue());
  EXPECT_FLOAT_EQ(a.navalVulnerability, 5.0f);
  EXPECT_FLOAT_EQ(a.landSoftVulnerability, 7.0f);
  EXPECT_EQ(a.shipCount, 0);
  EXPECT_EQ(a.landDivisionCount, 0);
}

// A record without a country leaves the receiver without one, the first real index is taken over,
// and later ones no longer replace it. A merged record can therefore hold forces of several
// countries under a single index.
TEST(CombatValueTest, TheFirstCountryStays) {
  CombatValue v;
  v.Add(Wings(1, 1.0f));
  EXPECT_EQ(v.country, CombatValue::kNoCountry);
  v.Add(Wings(1, 1.0f, 9));
  EXPECT_EQ(v.country, 9u);
  v.Add(Wings(1, 1.0f, 4));
  EXPECT_EQ(v.country, 9u);
}

TEST(CombatValueTest, TheForcesOfCountry164KeepTheirOwnIdentity) {
  CombatValue v;
  v.Add(Wings(1, 1.0f, 164));
  v.Add(Wings(1, 1.0f, 9));
  EXPECT_EQ(v.country, 164u);
  // The marker for no country lies at or above the number of countries, so no valid index equals
  // it. If 164 were the marker, the second Add would replace it with 9.
  EXPECT_GE(CombatValue::kNoCountry, static_cast<uint32_t>(kCountryCount));
}

// Clear resets counts, averages and totals but keeps what says where, whose and when the record
// is. Ageing a province goes further and drops the country as well.
TEST(CombatValueTest, ClearKeepsPlaceCountryAndDate) {
  CombatValue v = Wings(2, 3.0f, 7);
  v.province = 5;
  v.date = GameDate(1, 2, 3, 1940);
  v.Clear();
  EXPECT_EQ(v.province, 5u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_TRUE(v.date == GameDate(1, 2, 3, 1940));
  EXPECT_EQ(v.airWingCount, 0);
  EXPECT_FLOAT_EQ(v.airVulnerability, 0.0f);
  EXPECT_FLOAT_EQ(v.transportCapacity, 0.0f);
}

class UnitCombatStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both set-up calls come before a test body makes a unit, and TearDown undoes them in reverse.
    // Units local to a body are gone by then, but the fixture's own members are built before SetUp
    // and destroyed after TearDown.
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(8);
    timer.date = GameDate(5, 1, 0, 1936);
  }
  void TearDown() override {
    DestroyProvinceArray();
    DestroyIdRegistries();
  }
  // The wing is linked both ways, through its unit pointer and the unit's list. Strength 100 gives
  // a strength factor of 1, so the unit's sums equal the plain attack and transport numbers passed
  // in.
  AirWing* AddWing(Unit& unit, float airattack, float transport) {
    auto* w = new AirWing(kNullId, &country);
    w->strength = 100.0f;
    w->airattack = airattack;
    w->transportcapability = transport;
    w->unit = &unit;
    unit.divisions.AddTail(w);
    return w;
  }

  // The clock is declared before the service that takes its address, so it is built first and
  // outlives it.
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country country{7};
};

TEST_F(UnitCombatStatsTest, SumsTheDivisionsOncePerHour) {
  AirUnit unit(kNullId, &country);
  unit.location = 3;
  AirWing* first = AddWing(unit, 2.0f, 1.5f);
  AddWing(unit, 3.0f, 0.0f);
  // The first call builds the record: kill power 2 + 3 = 5 and transport 1.5 + 0, stamped with the
  // timer's date. That date decides whether later calls rebuild it.
  const CombatValue& v = unit.GetCombatStats();
  EXPECT_EQ(v.province, 3u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_EQ(v.airWingCount, 2);
  EXPECT_FLOAT_EQ(v.airKillPower, 5.0f);  // strength factor 1
  EXPECT_FLOAT_EQ(v.transportCapacity, 1.5f);
  EXPECT_TRUE(v.date == timer.date);

  // Within the hour the cache answers, whatever changed.
  first->airattack = 10.0f;
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 5.0f);
  // A new hour rebuilds it.
  timer.date = GameDate(6, 1, 0, 1936);
  // 10 + 3: the attack changed during the last hour only shows now.
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 13.0f);
  // So does the same hour of another day.
  first->airattack = 0.0f;
  // The hour is still 6 and only the day moves from 1 to 2. A cache that compared hours alone
  // would go on answering 13 instead of 0 + 3.
  timer.date = GameDate(6, 2, 0, 1936);
  EXPECT_FLOAT_EQ(unit.GetCombatStats().airKillPower, 3.0f);
}

TEST_F(UnitCombatStatsTest, AnEmptyUnitAnswersAnEmptyRecordAtItsPlace) {
  // A date comparison alone could take a record never filled for a current one here, as both dates
  // may be the default. The unit's province and country in the answer show that it was built.
  timer.date = GameDate();  // even at the zero date the first call builds it
  LandUnit unit(kNullId, &country);
  unit.location = 4;
  const CombatValue& v = unit.GetCombatStats();
  EXPECT_EQ(v.province, 4u);
  EXPECT_EQ(v.country, 7u);
  EXPECT_EQ(v.landDivisionCount, 0);
}

class ProvinceCombatStatsTest : public UnitCombatStatsTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, for the registries, provinces and clock. The relations are
    // set on the viewer's side only and found by country index; the neutral country gets neither
    // flag.
    UnitCombatStatsTest::SetUp();
    viewer.relations.Get(ally.GetIndex()).allied = 1;
    viewer.relations.Get(enemy.GetIndex()).war = 1;
  }
  // Soft kill power equals the number of divisions, so it can be checked as a sum. The date stays
  // at its default; a caller that adds the record as a snapshot sets it, since ageing goes by it.
  CombatValue Land(const Country& owner, int32_t divisions, uint32_t province = 3) {
    CombatValue v;
    v.province = province;
    v.country = owner.GetIndex();
    v.landDivisionCount = divisions;
    v.softKillPower = static_cast<float>(divisions);
    return v;
  }

  // The countries come before their table entries, so each is built before its address is stored
  // and outlives the entry.
  Country ally{20}, enemy{21}, neutral{22}, viewer{23};
  ScopedService<Country> allyInTable{CountryTable[20], &ally};
  ScopedService<Country> enemyInTable{CountryTable[21], &enemy};
  ScopedService<Country> neutralInTable{CountryTable[22], &neutral};
  ScopedService<Country> viewerInTable{CountryTable[23], &viewer};
};

TEST_F(ProvinceCombatStatsTest, SnapshotsLiveOneHundredHours) {
  ProvinceCombatStats stats;
  struct Case {
    int hoursAgo;
    bool kept;
  } const cases[] = {{101, false}, {100, true}, {99, true}, {0, true}};
  for (const Case& c : cases) {
    CombatValue v = Land(enemy, 1, 4);
    v.date = timer.date;
    // An age of exactly 100 hours is still kept and 101 is dropped. The list keeps the order of
    // adding, so the ages left read 100, 99, 0.
    v.date.AddHours(-c.hoursAgo);
    stats.AddAirSnapshot(v);
  }
  stats.AddLandValue(Land(enemy, 2, 4));
  stats.AgeAll();
  std::vector<int> kept;
  for (const ListNode<CombatValue*>* n = stats.GetRecord(4)->snapshots.GetHead(); n; n = n->next)
    kept.push_back(static_cast<int>(timer.date.ToHours() - n->value->date.ToHours()));
  EXPECT_EQ(kept, (std::vector<int>{100, 99, 0}));
  EXPECT_EQ(stats.GetRecord(4)->landValue.landDivisionCount, 0) << "the land value is of one hour";
  // Ageing resets the land value's country too, which Clear alone would keep. Otherwise the first
  // owner would stay on the province's next forces.
  EXPECT_EQ(stats.GetRecord(4)->landValue.country, CombatValue::kNoCountry);
}

// Only provinces that hold something age; one that still holds a snapshot keeps ageing until
// it goes, and one emptied takes new forces again.
TEST_F(ProvinceCombatStatsTest, AProvinceAgesWhileItHoldsSomethingAndAgainWhenItHoldsMore) {
  ProvinceCombatStats stats;
  CombatValue snapshot = Land(enemy, 1, 8);
  snapshot.date = timer.date;
  stats.AddAirSnapshot(snapshot);
  stats.AddLandValue(Land(enemy, 2, 9));
  struct Case {
    int hour;
    size_t snapshots;
  } const cases[] = {{1, 1}, {2, 1}, {100, 1}, {101, 0}, {102, 0}};
  int hour = 0;
  for (const Case& c : cases) {
    // The hour carries over from case to case, so the cases must ascend. Ageing runs once for each
    // hour passed, and the step at 102 shows that ageing a province already emptied changes
    // nothing.
    while (hour < c.hour) {
      timer.date.AddHours(1);
      stats.AgeAll();
      ++hour;
    }
    EXPECT_EQ(stats.GetRecord(8)->snapshots.GetCount(), c.snapshots) << c.hour;
    EXPECT_EQ(stats.GetRecord(9)->landValue.landDivisionCount, 0) << c.hour;
  }
  // Province 8 was emptied at hour 101. If new forces did not bring it back among the ageing
  // provinces, these 3 divisions and the snapshot would stay for good.
  stats.AddLandValue(Land(enemy, 3, 8));
  snapshot.date = timer.date;
  stats.AddAirSnapshot(snapshot);
  EXPECT_EQ(stats.GetRecord(8)->landValue.landDivisionCount, 3);
  // One call after a jump of 101 hours is enough, because age is the difference of dates and not a
  // count of calls.
  timer.date.AddHours(101);
  stats.AgeAll();
  EXPECT_EQ(stats.GetRecord(8)->landValue.landDivisionCount, 0);
  EXPECT_EQ(stats.GetRecord(8)->snapshots.GetCount(), 0u);
}

TEST_F(ProvinceCombatStatsTest, APairSortsForcesByTheViewersRelations) {
  struct Case {
    const Country* owner;
    int32_t friendly;
    int32_t enemy;
  } const cases[] = {{&ally, 2, 0}, {&enemy, 0, 2}, {&neutral, 0, 0}};
  for (const Case& c : cases) {
    CombatValuePair pair(&viewer);
    // Allied forces go to the friendly side, those at war to the enemy side, and the neutral
    // country's 2 divisions to neither.
    pair.AddByRelation(Land(*c.owner, 2));
    EXPECT_EQ(pair.friendly.landDivisionCount, c.friendly) << c.owner->GetIndex();
    EXPECT_EQ(pair.enemy.landDivisionCount, c.enemy) << c.owner->GetIndex();
  }
  // A province's land value always counts; snapshots only now and then.
  ProvinceCombatStats stats;
  stats.AddLandValue(Land(enemy, 3, 6));
  EXPECT_EQ(stats.Sample(6, &viewer).enemy.landDivisionCount, 3);
  // An index below zero or one past the last province gives an empty pair rather than reading
  // outside the table.
  EXPECT_EQ(stats.Sample(-1, &viewer).enemy.landDivisionCount, 0);
  EXPECT_EQ(stats.Sample(ProvinceCombatStats::kProvinceCount, &viewer).enemy.landDivisionCount, 0);
}

// Each snapshot a record holds now draws once per sample: one added or aged out between two
// samples counts in the second, and a table made anew draws for its own snapshots only.
TEST_F(ProvinceCombatStatsTest, EverySampleDrawsOncePerSnapshotHeldNow) {
  const auto drawsOf = [this](const ProvinceCombatStats& stats) {
    platform::AuthorityRandom().Seed(77);
    stats.Sample(6, &viewer);
    platform::RandomGenerator reference(77);
    int draws = 0;
    while (reference.State() != platform::AuthorityRandom().State() && draws < 100) {
      reference.Next();
      ++draws;
    }
    return draws;
  };
  CombatValue snapshot = Wings(1, 1.0f, enemy.GetIndex());
  snapshot.province = 6;
  snapshot.date = timer.date;
  auto stats = std::make_unique<ProvinceCombatStats>();
  stats->AddAirSnapshot(snapshot);
  stats->AddAirSnapshot(snapshot);
  EXPECT_EQ(drawsOf(*stats), 2);
  EXPECT_EQ(drawsOf(*stats), 2);
  stats->AddAirSnapshot(snapshot);
  EXPECT_EQ(drawsOf(*stats), 3) << "one added";
  timer.date.AddHours(101);
  stats->AgeAll();
  EXPECT_EQ(drawsOf(*stats), 0) << "all aged out";
  snapshot.date = timer.date;
  stats = std::make_unique<ProvinceCombatStats>();
  stats->AddAirSnapshot(snapshot);
  EXPECT_EQ(drawsOf(*stats), 1) << "a table made anew";
}

// Sampled between the hours' appends and ageing, sampled once or many times an hour, the
// table picks the same snapshots as a walk of the record's list from the same draws.
TEST_F(ProvinceCombatStatsTest, SamplesPickWhatAWalkOfTheListPicksAsSnapshotsComeAndGo) {
  ProvinceCombatStats stats;
  const auto same = [&](uint32_t seed) {
    platform::AuthorityRandom().Seed(seed);
    const CombatValuePair table = stats.Sample(6, &viewer);
    const uint32_t after = platform::AuthorityRandom().State();
    platform::AuthorityRandom().Seed(seed);
    const CombatValuePair walk = stats.GetRecord(6)->Sample(&viewer);
    return after == platform::AuthorityRandom().State() &&
           table.enemy.softKillPower == walk.enemy.softKillPower &&
           table.enemy.landDivisionCount == walk.enemy.landDivisionCount &&
           table.friendly.softKillPower == walk.friendly.softKillPower &&
           table.friendly.landDivisionCount == walk.friendly.landDivisionCount;
  };
  int next = 1;
  float picked = 0.0f;
  for (int hour = 0; hour < 230; ++hour) {
    for (int i = 0; i < 6; ++i, ++next) {
      // Each its own power, so a sum tells which were picked.
      CombatValue v = Land(next % 3 ? enemy : ally, 1, 6);
      v.softKillPower = static_cast<float>(next);
      v.date = timer.date;
      stats.AddAirSnapshot(v);
    }
    // Some hours sampled several times, some not at all.
    for (int s = 0; s < hour % 3; ++s) {
      ASSERT_TRUE(same(static_cast<uint32_t>(hour * 7 + s))) << hour;
      platform::AuthorityRandom().Seed(static_cast<uint32_t>(hour));
      picked += stats.Sample(6, &viewer).enemy.softKillPower;
    }
    timer.date.AddHours(1);
    stats.AgeAll();
    if (hour % 5 == 0) {
      ASSERT_TRUE(same(static_cast<uint32_t>(hour))) << "after ageing, hour " << hour;
    }
  }
  EXPECT_EQ(stats.GetRecord(6)->snapshots.GetCount(), 100u * 6u);
  EXPECT_GT(picked, 0.0f) << "the draws picked snapshots at all";
}

// The draws against the plain rule, one generator step per snapshot: r / 32767 < 0.01. Rows of
// every length around the batches of draws, seeds that pick none, some, and side by side.
TEST_F(ProvinceCombatStatsTest, SamplesPickAsOneDrawPerSnapshotWouldAndLeaveTheGeneratorThere) {
  for (const uint32_t count : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 11u, 12u, 13u, 15u, 16u, 17u, 401u}) {
    ProvinceCombatStats stats;
    for (uint32_t i = 0; i < count; ++i) {
      CombatValue v = Land(i % 2 ? enemy : ally, 1, 6);
      v.softKillPower = static_cast<float>(i + 1);
      v.date = timer.date;
      stats.AddAirSnapshot(v);
    }
    for (uint32_t seed = 0; seed < 600; ++seed) {
      platform::RandomGenerator reference(seed);
      float enemyPower = 0.0f, friendlyPower = 0.0f;
      for (uint32_t i = 0; i < count; ++i)
        if (static_cast<float>(reference.Next()) * (1.0f / 32767.0f) < 0.01f)
          (i % 2 ? enemyPower : friendlyPower) += static_cast<float>(i + 1);
      platform::AuthorityRandom().Seed(seed);
      const CombatValuePair pair = stats.Sample(6, &viewer);
      ASSERT_EQ(platform::AuthorityRandom().State(), reference.State()) << count << " snapshots, seed " << seed;
      ASSERT_EQ(pair.enemy.softKillPower, enemyPower) << count << " snapshots, seed " << seed;
      ASSERT_EQ(pair.friendly.softKillPower, friendlyPower) << count << " snapshots, seed " << seed;
    }
  }
}

TEST_F(ProvinceCombatStatsTest, TheHourlyRebuildRecordsLandAndFlyingAirUnits) {
  // Makes a land unit with one division at the given province. The unit hangs on its owner's list
  // and is deleted at the end of the test.
  auto army = [](Country& owner, uint32_t at) {
    auto* unit = new LandUnit(kNullId, &owner);
    unit->location = at;
    auto* d = new ArmyDivision(kNullId, &owner);
    d->unit = unit;
    unit->divisions.AddTail(d);
    owner.units.AddTail(unit);
    return unit;
  };
  army(ally, 3);
  army(enemy, 3);
  army(enemy, 5);
  auto* idle = new AirUnit(kNullId, &enemy);
  // Location equal to base means the unit is not flying, so it leaves no snapshot. The other air
  // unit shares this base but stands in province 6, and is recorded there.
  idle->location = idle->base = 5;
  AddWing(*idle, 1.0f, 0.0f);
  enemy.units.AddTail(idle);
  auto* flying = new AirUnit(kNullId, &enemy);
  flying->location = 6;
  flying->base = 5;
  AddWing(*flying, 1.0f, 0.0f);
  enemy.units.AddTail(flying);
  auto* fleet = new NavalUnit(kNullId, &enemy);
  fleet->location = 7;
  enemy.units.AddTail(fleet);

  ProvinceCombatStats stats;
  // Ageing goes before rebuilding in each hour, because it empties the land values that Rebuild
  // then fills. That is why province 3 holds 2 divisions again in the second hour and not 4.
  stats.AgeAll();
  stats.Rebuild();
  // Both countries' armies in province 3, under the first country's index.
  EXPECT_EQ(stats.GetRecord(3)->landValue.landDivisionCount, 2);
  EXPECT_EQ(stats.GetRecord(3)->landValue.country, ally.GetIndex());
  EXPECT_EQ(stats.GetRecord(5)->landValue.landDivisionCount, 1);
  EXPECT_EQ(stats.GetRecord(5)->snapshots.GetCount(), 0u) << "idle at its base";
  EXPECT_EQ(stats.GetRecord(6)->snapshots.GetCount(), 1u);
  EXPECT_EQ(stats.GetRecord(7)->snapshots.GetCount(), 0u);
  EXPECT_EQ(stats.GetRecord(7)->landValue.shipCount, 0);
  // The next hour leaves another snapshot of the flying unit; the land value is made anew.
  timer.date.AddHours(1);
  stats.AgeAll();
  stats.Rebuild();
  // Snapshots pile up, one per hour flown, until they are over 100 hours old.
  EXPECT_EQ(stats.GetRecord(6)->snapshots.GetCount(), 2u);
  EXPECT_EQ(stats.GetRecord(3)->landValue.landDivisionCount, 2);
  // The units go here, while the id registries still exist. The countries are fixture members, so
  // units left on their lists would outlast TearDown. Each pointer is read before its node is
  // removed.
  for (Country* c : {&ally, &enemy})
    while (ListNode<Unit*>* n = c->units.GetHead()) {
      Unit* unit = n->value;
      c->units.RemoveNode(n);
      delete unit;
    }
}

}  // namespace
