// The province graph's search: its strategies on a small fixture graph, travel times, the
// province distance and the naval distance table.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "WorldFiles.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/MapFiles.h"
#include "world/NavalDistances.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// Builds small province graphs by hand in the global province table and runs the path strategies
// on them, comparing the listed routes with ones worked out from distances. A test sets points
// with At and joins them with Link before it searches, and the order of the links matters because
// equal routes go to the earlier neighbour. Routes are read with Ids, which lists the goal but not
// the start. After a search the tests check that no search marks are left in the shared provinces.
// The second half repeats the idea on the sample world, comparing shortened searches with full
// ones and with recorded digests.
class PathSearch : public worldtest::WorldFiles {
 protected:
  // A province at an army point; land of terrain 0 or the given code.
  static Province* At(uint32_t id, int32_t x, int32_t y, int32_t terrain = 0) {
    Province* p = GetProvince(id);
    p->army_point = {x, y};
    p->terrain = terrain;
    return p;
  }
  // Both ends get an entry with the same kind and through province, so a link can be walked either
  // way. Entries are expected in call order: later tests read neighbours[0] as the first link made
  // and count on the first neighbour winning ties.
  static void Link(uint32_t a, uint32_t b, int32_t kind = 0, int32_t through = 0) {
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), kind, through});
    GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), kind, through});
  }
  static std::vector<uint32_t> Ids(const PathStrategy& s) {
    std::vector<uint32_t> ids;
    for (auto* n = s.GetHead(); n; n = n->next) ids.push_back(n->value->GetId());
    return ids;
  }
  // The search state lives in shared records, not in the strategy, so marks left by one search
  // could steer the next. ASSERT in the loop leaves this helper at the first dirty province
  // instead of reporting the whole table, but the calling test goes on.
  static void ExpectNoSearchState() {
    EXPECT_EQ(ThePathOpenSet.GetCount(), 0u);
    EXPECT_TRUE(PathFinder::HasNoSearchState());
    for (uint32_t id = 0; id < kProvinceRecordCount; ++id) {
      const Province* p = GetProvince(id);
      ASSERT_TRUE(!p->search_parent && !p->sea_mark) << "province " << id;
    }
  }
  // Puts in a new improvement on each call. Tests that want to change a level without replacing
  // the improvement write currentLevel through GetImprovement instead, which is a different path
  // for a search to notice.
  static void SetInfrastructure(uint32_t id, float level) {
    auto* infra = new ProvinceImprovement();
    infra->SetKind(kInfrastructure);
    infra->currentLevel = level;
    GetProvince(id)->SetImprovement(kInfrastructure, infra);
  }
  // War is stored per side, so the flag goes into both countries' relations; with one side only, a
  // rule that asks the other country would still see peace.
  static void MakeWar(Country& a, Country& b) {
    a.relations.Get(b.GetIndex()).war = 1;
    b.relations.Get(a.GetIndex()).war = 1;
  }
};

TEST_F(PathSearch, ProvinceDistanceWrapsRoundTheMap) {
  At(1, 10, 500);
  At(2, 29910, 500);
  At(3, 10, 600);
  EXPECT_FLOAT_EQ(GetProvinceDistance(1, 2), 0.3432f);
  EXPECT_FLOAT_EQ(GetProvinceDistance(2, 1), 0.3432f);
  EXPECT_FLOAT_EQ(GetProvinceDistance(1, 3), 0.66f);
  EXPECT_EQ(GetProvinceDistance(2, 2), 0.0f);
  // An id beyond the records has no province, and the distance then is 0 rather than a failure.
  // The same 0 stands for a province's distance to itself.
  EXPECT_EQ(GetProvinceDistance(1, 99999), 0.0f);
  EXPECT_EQ(GetProvinceRecord(99999), nullptr);
}

TEST_F(PathSearch, ArmyPointsFarOutsideTheMapGiveTheirTrueDistance) {
  // Spans whose squares overflow 32 and 64 bits, and the largest points there are.
  struct Case {
    int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {0, 0, 0, 100000},
      {-2000000000, 0, 2000000000, 0},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {10, 3000000, 29910, -3000000},
  };
  Country a(5);
  LandUnit army(kNullId, &a);
  // Each case takes two fresh provinces, 1 and 2, then 3 and 4 and so on, so links made for an
  // earlier case offer no other way.
  uint32_t first = 1;
  for (const Case& c : cases) {
    const uint32_t second = first + 1;
    At(first, c.x1, c.y1);
    At(second, c.x2, c.y2);
    // Widened to double before subtracting: -2000000000 minus 2000000000 does not fit into 32
    // bits.
    double dx = std::abs(static_cast<double>(c.x1) - c.x2);
    // The wrap is applied once, so for a gap of 4000000000 the result is far below zero. That does
    // no harm to the expected value, as dx is squared and the sign drops out.
    if (dx > 14976) dx = 29952 - dx;
    const double dy = static_cast<double>(c.y1) - c.y2;
    const auto expected = static_cast<float>(std::sqrt(dx * dx + dy * dy) * 0.01 * 0.66);
    EXPECT_FLOAT_EQ(GetProvinceDistance(first, second), expected) << c.x1 << "," << c.y1;
    EXPECT_GT(GetProvinceDistance(first, second), 0.0f);
    // The search's step costs take the same distance: a path is still found.
    Link(first, second);
    LandPathStrategy land;
    EXPECT_TRUE(PathFinder::FindPath(land, &army, GetProvince(first), GetProvince(second)));
    EXPECT_EQ(Ids(land), (std::vector<uint32_t>{second}));
    ExpectNoSearchState();
    first += 2;
  }
}

TEST_F(PathSearch, OpenSetTakesTheSmallestTotalAndTheLeftChildOnTies) {
  PathOpenSet set;
  // The ids are the positions plus one, so 2, 3 and 6 share the total 3. They show what happens to
  // ties both on insertion and when the last slot is moved to the top.
  const float totals[] = {5, 3, 3, 8, 1, 3};
  for (uint32_t i = 0; i < 6; ++i) set.Insert(i + 1, totals[i]);
  std::vector<uint32_t> out;
  while (!set.IsEmpty()) out.push_back(set.RemoveTop());
  // When 5 leaves, the last entry, 6, moves to the top and sinks past 2 although both have the
  // total 3, so 2 comes out before 6. The next removal brings 6 up ahead of 3, because the left
  // child wins. A heap that stopped at equal totals would give another order and other routes.
  EXPECT_EQ(out, (std::vector<uint32_t>{5, 2, 6, 3, 1, 4}));
  // An empty set answers kNone instead of failing, and it can be filled again without a Reset, as
  // the next lines do.
  EXPECT_EQ(set.RemoveTop(), PathOpenSet::kNone);
  // Equal totals: 2 and 3 sit as the top's children; the left one comes up first.
  const float tied[] = {0, 4, 4, 9};
  for (uint32_t id = 1; id <= 4; ++id) set.Insert(id, tied[id - 1]);
  std::vector<uint32_t> ids;
  while (!set.IsEmpty()) ids.push_back(set.RemoveTop());
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4}));
  // A total lowered in place keeps its slot, as a heap of totals read where they lie would:
  // 4, lowered below 2 while under it, comes up after 2.
  const float six[] = {0, 4, 5, 9, 6, 7};
  for (uint32_t id = 1; id <= 6; ++id) set.Insert(id, six[id - 1]);
  EXPECT_TRUE(set.Contains(4));
  // Only the stored total changes; 4 stays in slot 4 under 2, so for a while the parent has a
  // larger total than its child.
  set.SetTotal(4, 1);
  ids.clear();
  while (!set.IsEmpty()) ids.push_back(set.RemoveTop());
  // Removing 1 moves 6 to the top, and 6 sinks down the left side: 2 goes to the top and 4 into
  // slot 2. So 2, with total 4, comes out before 4, with total 1, and only then is the order by
  // totals restored.
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 4, 3, 5, 6}));
  EXPECT_FALSE(set.Contains(4));
}


// The routes depend on the exact order among equal totals and after totals lowered in place:
// the open set gives the order of a plain array heap over long runs of inserts, removals and
// lowered totals drawn from a few values.
TEST_F(PathSearch, OpenSetKeepsThePlainHeapsOrderOverLongRuns) {
  // A reference heap with slots counted from 1, so the children of slot i are 2i and 2i + 1. Its
  // comparisons at ties are the specification that the open set has to match, so changing a < to
  // <= here would change the expected order.
  struct Plain {
    std::vector<std::pair<float, uint32_t>> h{{0.0f, 0u}};  // slot 0 unused
    void Insert(uint32_t id, float total) {
      h.emplace_back(total, id);
      // The comparison is strict: a new entry does not climb past a parent with an equal total.
      for (size_t i = h.size() - 1; i > 1 && h[i].first < h[i / 2].first; i /= 2) std::swap(h[i], h[i / 2]);
    }
    // Needs at least one entry besides slot 0. With a single entry the last slot is the top
    // itself, so after the pop n is 0 and the loop does not run.
    uint32_t RemoveTop() {
      const uint32_t top = h[1].second;
      h[1] = h.back();
      h.pop_back();
      const size_t n = h.size() - 1;
      for (size_t i = 1; 2 * i <= n;) {
        size_t child = 2 * i;
        // The right child is taken only when it is strictly smaller, so the left one wins ties.
        if (child + 1 <= n && h[child + 1].first < h[child].first) ++child;
        // The moved entry stops only above a strictly larger child. On equal totals it sinks on,
        // which is why the last inserted of several equals does not stay at the top.
        if (h[i].first < h[child].first) break;
        std::swap(h[i], h[child]);
        i = child;
      }
      return top;
    }
    // Overwrites the total and does no sifting, like SetTotal. The new total can in fact be higher
    // or lower than the old one here; either way the entry keeps its slot.
    void Lower(uint32_t id, float total) {
      for (auto& e : h)
        if (e.second == id) e.first = total;
    }
  };
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    // A linear congruential generator with a fixed seed, so each run makes the same steps and a
    // failing step number can be reproduced. The unsigned product wraps by definition, and the
    // upper bits are used because the low bits of such a generator repeat quickly.
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) % bound;
  };
  PathOpenSet set;
  Plain plain;
  std::vector<uint32_t> open;
  uint32_t removed = 0;
  for (int step = 0; step < 20000; ++step) {
    const uint32_t what = next(10);
    // Half the draws insert, two in ten change a total and three in ten remove. With 300 ids open,
    // an insert draw falls through to the next branch and changes a total instead; with none open,
    // the other draws do nothing.
    if (what < 5 && open.size() < 300) {
      uint32_t id = 1 + next(kProvinceCount - 1);
      // An id can be in the set only once, so a draw of one already open ends the step with both
      // heaps untouched.
      if (set.Contains(id)) continue;
      // Whole totals from 0 to 11 over up to 300 entries make ties common, and ties are what this
      // run is about. Changed totals run from -1 to 10, so some fall below anything inserted.
      const float total = static_cast<float>(next(12));
      set.Insert(id, total);
      plain.Insert(id, total);
      open.push_back(id);
    } else if (what < 7 && !open.empty()) {
      const uint32_t id = open[next(static_cast<uint32_t>(open.size()))];
      const float total = static_cast<float>(next(12)) - 1.0f;
      set.SetTotal(id, total);
      plain.Lower(id, total);
    } else if (!open.empty()) {
      const uint32_t id = set.RemoveTop();
      // The two heaps are compared only through what they give out. The first difference ends the
      // test, since after it the two would hold different ids and further mismatches would say
      // nothing.
      ASSERT_EQ(id, plain.RemoveTop()) << "step " << step;
      ASSERT_FALSE(set.Contains(id));
      open.erase(std::find(open.begin(), open.end(), id));
      ++removed;
    }
  }
  // Checks that the run exercised removals at all; a drift in the generator or the limits could
  // otherwise leave the comparison nearly empty.
  EXPECT_GT(removed, 5000u);
  // Entries may still be open at this point, so this also checks that Reset empties a set that was
  // not drained.
  set.Reset();
  EXPECT_TRUE(set.IsEmpty());
}
TEST_F(PathSearch, LandSearchCasesLeaveNoState) {
  Country a(5);
  LandUnit army(kNullId, &a);
  // 1 - 2 - 3 - 4 on land, 2 - 6 - 4 around, 5 hidden between 1 and 4.
  for (uint32_t id = 1; id <= 6; ++id) At(id, 100 * static_cast<int32_t>(id), 100);
  Link(1, 2);
  Link(2, 3);
  Link(3, 4);
  Link(2, 6);
  Link(6, 4);
  Link(1, 5);
  Link(5, 4);
  GetProvince(5)->hidden = 1;
  struct Case {
    uint32_t start, goal;
    bool hideGoal;
    bool found;
    std::vector<uint32_t> path;
  };
  // By the x coordinates, 2, 3, 4 is 300 long from 1, while the way over 6 is 100 + 400 + 200 =
  // 700. So the route over 3 is expected in both directions.
  const Case cases[] = {
      {1, 1, false, false, {}},         // start = goal
      {1, 4, false, true, {2, 3, 4}},   // the hidden 5 is never entered
      {1, 3, true, false, {}},          // a hidden goal: no search
      {4, 1, false, true, {3, 2, 1}},
      {1, 0, false, false, {}},
  };
  for (const Case& c : cases) {
    // Sets the flag only for a row that asks for it and otherwise keeps what the province has, so
    // 5 stays hidden throughout.
    GetProvince(c.goal)->hidden = c.hideGoal ? 1 : GetProvince(c.goal)->hidden;
    LandPathStrategy land;
    EXPECT_EQ(PathFinder::FindPath(land, &army, GetProvince(c.start), GetProvince(c.goal)), c.found) << c.start << ">" << c.goal;
    EXPECT_EQ(Ids(land), c.path) << c.start << ">" << c.goal;
    ExpectNoSearchState();
    // Opens the goal again, or province 3 would still be hidden when the next row expects its
    // route from 4 to 1 to pass through it.
    if (c.hideGoal) GetProvince(c.goal)->hidden = 0;
  }
  LandPathStrategy land;
  // A unit that is already there still gets one hour, the same answer as for a goal it cannot
  // reach. A caller cannot tell the two apart by the time alone.
  EXPECT_EQ(land.GetTravelTime(&army, GetProvince(2), GetProvince(2)), 1);
  // No way at all: one hour.
  At(7, 900, 900);
  EXPECT_EQ(land.GetTravelTime(&army, GetProvince(1), GetProvince(7)), 1);
  ExpectNoSearchState();
}

TEST_F(PathSearch, TheStartNeverTakesAParent) {
  // Start and goal share an army point, so the start's estimate is 0.
  At(1, 100, 100);
  At(2, 200, 100);
  At(3, 100, 100);
  Link(1, 2);
  Link(2, 3);
  UnitPathStrategy plain;
  // The link between 1 and 2 runs both ways, so the search meets the start again from 2. A parent
  // on the start would turn the chain 3, 2, 1 into a loop between 1 and 2. The strategy is also
  // run here without a unit.
  ASSERT_TRUE(PathFinder::FindPath(plain, nullptr, GetProvince(1), GetProvince(3)));
  EXPECT_EQ(Ids(plain), (std::vector<uint32_t>{2, 3}));
  ExpectNoSearchState();
}

TEST_F(PathSearch, LandStepTimesFollowInfrastructureAndEmbarking) {
  Country a(5), other(6);
  LandUnit army(kNullId, &a);
  At(1, 0, 100);
  At(2, 1000, 100);  // 6.6 apart: 660 before the factors
  At(3, 2000, 100);
  At(10, 1000, 300, kTerrainOcean);
  At(11, 2000, 300, kTerrainOcean);
  Link(1, 2);
  Link(2, 3);
  Link(2, 10);
  Link(3, 11);
  GetProvince(2)->CreatePort();
  // The three settings belong together: a port, the sea zone it opens into and a holder whose
  // ports the army may use. Without them the step from 2 to 10 would cost the full 100 / 4 hours.
  GetProvince(2)->port_sea_zone = 10;
  GetProvince(2)->controller = &a;
  LandPathStrategy land;
  struct Case {
    uint32_t from, to;
    float infra;
    int32_t hours;
  };
  // The distance from 1 to 2 is 1000 x 0.01 x 0.66 = 6.6, taken as 660. Level 0 multiplies it by
  // 2.4 and level 1 by 1.4. The steps out to sea are expected at fixed times that do not follow
  // the distance.
  const Case cases[] = {
      {1, 2, 0.0f, 1584},  // 2.4 x 660 at speed 1
      {1, 2, 1.0f, 924},   // 1.4 x 660
      {2, 10, 0.0f, 12},   // port of its own country: 50 / 4
      {3, 11, 0.0f, 25},   // no port: 100 / 4
  };
  for (const Case& c : cases) {
    // The level is set on the province entered, not on the one left, because that is the one the
    // step time looks at in these rows.
    SetInfrastructure(c.to, c.infra);
    // One hour of slack covers the turning of a float time into whole hours, such as 12.5 into 12.
    EXPECT_NEAR(land.GetTravelTime(&army, GetProvince(c.from), GetProvince(c.to)), c.hours, 1) << c.from << ">" << c.to;
  }
  // A port of a country that lets no units pass counts as none.
  GetProvince(2)->controller = &other;
  EXPECT_EQ(land.GetTravelTime(&army, GetProvince(2), GetProvince(10)), 25);
  // The flag is set only in the port holder's relation to country 5. That side alone decides, and
  // the time drops from 25 back to 12.
  other.relations.Get(5).coBelligerent = 1;
  EXPECT_EQ(land.GetTravelTime(&army, GetProvince(2), GetProvince(10)), 12);
}

TEST_F(PathSearch, FleetsKeepToOpenSeaAndTheirPortsZone) {
  Country a(5);
  NavalUnit fleet(kNullId, &a);
  At(1, 0, 0);
  At(2, 100, 0);
  At(10, 0, 100, kTerrainOcean);
  At(11, 100, 100, kTerrainOcean);
  At(12, 200, 100, kTerrainRiver);
  for (uint32_t port : {1u, 2u}) GetProvince(port)->CreatePort();
  GetProvince(1)->port_sea_zone = 10;
  GetProvince(2)->port_sea_zone = 11;
  Link(1, 2);
  Link(1, 10);
  Link(2, 11);
  Link(10, 11);
  Link(11, 12);
  NavalPathStrategy naval;
  // CanEnter is called directly with a blank entry, so pairs without a link, such as 1 to 11, can
  // be asked about and the answer has to come from the provinces.
  const NeighbourEntry plain{};
  struct Case {
    uint32_t from, to;
    bool enter;
  };
  // Ports 1 and 2 are neighbours, but a fleet may not go from land to land. Port 1 opens into 10
  // in both directions and is closed towards 11. Province 12 is refused because a river is not
  // open sea.
  const Case cases[] = {{1, 2, false}, {1, 10, true}, {10, 1, true}, {10, 11, true}, {11, 12, false}, {1, 11, false}};
  for (const Case& c : cases)
    EXPECT_EQ(naval.CanEnter(&fleet, GetProvince(c.to), GetProvince(c.from), GetProvince(c.to), plain), c.enter)
        << c.from << ">" << c.to;
  ASSERT_TRUE(PathFinder::FindPath(naval, &fleet, GetProvince(1), GetProvince(2)));
  // The direct link from 1 to 2 is shorter, but closed to a fleet, so the route leaves by the zone
  // of the first port and comes in by the zone of the second.
  EXPECT_EQ(Ids(naval), (std::vector<uint32_t>{10, 11, 2}));
  EXPECT_FALSE(PathFinder::FindPath(naval, &fleet, GetProvince(10), GetProvince(12)));
  ExpectNoSearchState();
}

// The search keeps a step's distance in the neighbour entry: a province that moves between
// searches moves the routes with it.
TEST_F(PathSearch, FleetRoutesFollowAMovedArmyPoint) {
  Country a(5);
  NavalUnit fleet(kNullId, &a);
  At(10, 0, 0, kTerrainOcean);
  At(11, 100, 0, kTerrainOcean);
  At(12, 100, 200, kTerrainOcean);
  At(13, 200, 0, kTerrainOcean);
  Link(10, 11);
  Link(11, 13);
  Link(10, 12);
  Link(12, 13);
  struct Case {
    int32_t y11;
    std::vector<uint32_t> path;
  };
  // With 11 at y 0 the way over it is 200 long, and over 12 about 224 + 224 = 447. At y 1000 the
  // way over 11 grows to about 1005 + 1005, so 12 wins. The third row moves it back, to catch a
  // distance kept from the second.
  const Case cases[] = {{0, {11, 13}}, {1000, {12, 13}}, {0, {11, 13}}};
  for (const Case& c : cases) {
    // The point is written straight into the field with no call to announce it, so a kept distance
    // has to be checked against the points themselves.
    GetProvince(11)->army_point.y = c.y11;
    NavalPathStrategy naval;
    ASSERT_TRUE(PathFinder::FindPath(naval, &fleet, GetProvince(10), GetProvince(13))) << c.y11;
    EXPECT_EQ(Ids(naval), c.path) << c.y11;
    // Entry 0 is the step to 11 because that link was made first.
    const NeighbourEntry& step = GetProvince(10)->neighbours[0];
    // Compares the cost the search uses with one worked out from the present distance, so a stale
    // kept distance shows up even where the route happens to stay the same.
    EXPECT_FLOAT_EQ(naval.GetStepCost(&fleet, GetProvince(10), GetProvince(11), step),
                    GetProvinceDistance(10, 11) * naval.GetDefaultStepCost(&fleet, GetProvince(10), GetProvince(11), step))
        << c.y11;
    ExpectNoSearchState();
  }
}

// The naval search keeps each entry's sea passage test: a terrain code a saved game loads,
// a port made or dropped for a new game and a list copied to another province change the
// routes as they would without it.
TEST_F(PathSearch, FleetPassagesFollowTerrainPortAndListChanges) {
  Country a(5);
  NavalUnit fleet(kNullId, &a);
  At(10, 0, 0, kTerrainOcean);
  At(12, 100, 0);  // land on the short way
  At(13, 200, 0, kTerrainOcean);
  At(14, 100, 1000, kTerrainOcean);
  At(16, 0, 50, kTerrainOcean);
  Link(10, 12);
  Link(12, 13);
  Link(10, 14);
  Link(14, 13);
  // The zone is set before there is a port. The rows without a port expect no route to 12, so a
  // zone number alone must not open the province.
  GetProvince(12)->port_sea_zone = 10;
  // The block goes through a file and the usual reader, the way a saved game does. It has no
  // opening brace, only the closing one, as Load takes over inside the block. An ASSERT here ends
  // the lambda, not the test.
  auto load = [this](uint32_t id, const std::string& block) {
    Put("province.txt", block);
    ScriptFile file("province.txt", "r");
    ScriptReader reader(&file);
    ASSERT_EQ(GetProvince(id)->Load(reader), 0) << block;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    uint32_t from, goal;
    std::vector<uint32_t> path;  // empty: none
  };
  // The rows build on each other and must stay in this order: terrain, port and lists carry over
  // from one to the next. Over 12 the way from 10 to 13 is 200 long, over 14 about 2010, so 12 is
  // used whenever a fleet may pass it.
  const Case cases[] = {
      {"land between", [] {}, 10, 13, {14, 13}},
      {"saved as ocean", [&] { load(12, "terrain = ocean }"); }, 10, 13, {12, 13}},
      {"saved as forest", [&] { load(12, "terrain = forest }"); }, 10, 13, {14, 13}},
      {"no port", [] {}, 10, 12, {}},
      {"port into 10", [] { GetProvince(12)->CreatePort(); }, 10, 12, {12}},
      // A copy of 10's list for 16: its memos were taken for 10, into whose sea the port opens.
      {"list copied",
       [] {
         const Province* p = GetProvince(10);
         // Province 16 now has entries for 12 and 14. The one for 12 would be open if its kept
         // answer came along from 10, but the port opens into 10 only. So the route goes round by
         // 14 and 10.
         GetProvince(16)->SetNeighbours(p->neighbours, p->neighbour_count, p->neighbour_count);
       },
       16, 12, {14, 10, 12}},
      {"new game", [] { GetProvince(12)->ClearForNewGame(); }, 10, 12, {}},
      {"port again", [] { GetProvince(12)->CreatePort(); }, 10, 12, {12}},
  };
  for (const Case& c : cases) {
    c.apply();
    NavalPathStrategy naval;
    // An empty expected path also means that FindPath must return false; the two are checked
    // together in every row.
    EXPECT_EQ(PathFinder::FindPath(naval, &fleet, GetProvince(c.from), GetProvince(c.goal)), !c.path.empty())
        << c.change;
    EXPECT_EQ(Ids(naval), c.path) << c.change;
    ExpectNoSearchState();
  }
}

// Sea routes, convoys and armies pass over the neighbours they may not enter by each entry's
// kept sea facts: a terrain code a saved game loads changes their routes as it would without
// them.
TEST_F(PathSearch, SeaRoutesConvoysAndArmiesFollowSavedTerrain) {
  Country a(5);
  LandUnit army(kNullId, &a);
  // Sea 30 - 31 - 32 the short way, 30 - 33 - 34 - 32 the long one; land 40 - 31 - 41 the
  // short way, 40 - 42 - 43 - 41 the long one. 31 is ocean at first.
  At(30, 0, 0, kTerrainOcean);
  At(31, 100, 0, kTerrainOcean);
  At(32, 200, 0, kTerrainOcean);
  At(33, 50, 300, kTerrainOcean);
  At(34, 150, 300, kTerrainOcean);
  At(40, 0, -100);
  At(41, 200, -100);
  At(42, 50, -400);
  At(43, 150, -400);
  // 31 is the hub of both nets: sea provinces 30 and 32 and land provinces 40 and 41 all border
  // it. One change of its terrain therefore closes the short way for one kind of traveller and
  // opens it for the other.
  for (uint32_t n : {30u, 32u, 40u, 41u}) Link(31, n);
  Link(30, 33);
  Link(33, 34);
  Link(34, 32);
  Link(40, 42);
  Link(42, 43);
  Link(43, 41);
  auto load = [this](uint32_t id, const std::string& block) {
    Put("province.txt", block);
    ScriptFile file("province.txt", "r");
    ScriptReader reader(&file);
    ASSERT_EQ(GetProvince(id)->Load(reader), 0) << block;
  };
  struct Case {
    const char* change;
    const char* terrain;  // of 31; none: unchanged
    uint32_t seaGoal;
    std::vector<uint32_t> seaPath, landPath;  // empty: none
  };
  // While 31 is ocean, the sea way over it is 200 long against about 304 + 100 + 304 = 708 over 33
  // and 34. Land can be the last step of a sea route but not a step on the way, so once 31 is
  // forest it can be reached, but 40 behind it cannot.
  const Case cases[] = {
      {"ocean", nullptr, 32, {31, 32}, {42, 43, 41}},
      {"a land goal behind", nullptr, 40, {31, 40}, {42, 43, 41}},
      {"saved as forest", "terrain = forest }", 32, {33, 34, 32}, {31, 41}},
      {"the land goal", nullptr, 31, {31}, {31, 41}},
      {"no way to the land goal", nullptr, 40, {}, {31, 41}},
      {"saved as ocean", "terrain = ocean }", 32, {31, 32}, {42, 43, 41}},
  };
  for (const Case& c : cases) {
    // A row without terrain keeps 31 as the last load left it, so the rows depend on their order.
    if (c.terrain) load(31, c.terrain);
    SeaRouteStrategy sea;
    EXPECT_EQ(PathFinder::FindPath(sea, nullptr, GetProvince(30), GetProvince(c.seaGoal)), !c.seaPath.empty())
        << c.change;
    EXPECT_EQ(Ids(sea), c.seaPath) << c.change;
    // Convoys are searched without a unit, for a country given by index, and in this peaceful net
    // they have to agree with the plain sea route.
    ConvoyPathStrategy convoy(5);
    EXPECT_EQ(PathFinder::FindPath(convoy, nullptr, GetProvince(30), GetProvince(c.seaGoal)),
              !c.seaPath.empty())
        << c.change;
    EXPECT_EQ(Ids(convoy), c.seaPath) << c.change;
    LandPathStrategy land;
    EXPECT_EQ(PathFinder::FindPath(land, &army, GetProvince(40), GetProvince(41)), !c.landPath.empty())
        << c.change;
    EXPECT_EQ(Ids(land), c.landPath) << c.change;
    ExpectNoSearchState();
  }
}

// The air search passes over a reached province without asking the step where no step into
// it costs less than nothing: the same routes as the full search, with an enemy's
// anti-aircraft level below 0 (a step shorter than its share costs less than nothing) and
// above.
TEST_F(PathSearch, AirRoutesAreTheFullSearchsWhateverTheEnemyAntiAircraft) {
  // Overrides nothing, so its rules are those of AirPathStrategy and only its type differs. A
  // difference between the two results can then come only from the search treating the types
  // differently.
  struct FullAir : AirPathStrategy {};
  Country a(5), enemy(6);
  MakeWar(a, enemy);
  AirUnit wing(kNullId, &a);
  // A grid of 4 by 4, and 17 close by 6 and linked to 6, 7 and 10: the enemy's.
  for (uint32_t id = 1; id <= 16; ++id) {
    // Rows of four from the top left: 6 gives x = 100 x (5 % 4) = 100 and y = 100 x (5 / 4) = 100.
    // The links go right except at the end of a row, and down except from the last row.
    At(id, 100 * static_cast<int32_t>((id - 1) % 4), 100 * static_cast<int32_t>((id - 1) / 4));
    GetProvince(id)->controller = &a;
    if (id % 4 != 0) Link(id, id + 1);
    if (id <= 12) Link(id, id + 4);
  }
  // Only 15 from province 6 but 85 from 7, so the short step is the one that a small negative
  // share can push below zero.
  At(17, 115, 100);
  for (uint32_t n : {6u, 7u, 10u}) Link(17, n);
  Province* guarded = GetProvince(17);
  guarded->controller = guarded->owner = &enemy;
  auto* antiAir = new ProvinceImprovement();
  antiAir->SetKind(kAntiAir);
  guarded->SetImprovement(kAntiAir, antiAir);
  uint32_t through[5] = {};
  const float levels[] = {2.0f, 0.0f, -0.2f, -0.4f, -0.6f};
  for (size_t k = 0; k < std::size(levels); ++k) {
    antiAir->currentLevel = levels[k];
    // Makes sure that a level below 0 comes back unchanged; if it were cut off at 0, the negative
    // rows would test nothing new.
    ASSERT_EQ(guarded->GetAntiAirLevel(), levels[k]);
    for (uint32_t from = 1; from <= 17; ++from)
      for (uint32_t to = 1; to <= 17; ++to) {
        if (from == to) continue;
        AirPathStrategy fast;
        FullAir full;
        const bool found = PathFinder::FindPath(fast, &wing, GetProvince(from), GetProvince(to));
        EXPECT_EQ(PathFinder::FindPath(full, &wing, GetProvince(from), GetProvince(to)), found)
            << levels[k] << ": " << from << ">" << to;
        EXPECT_EQ(Ids(fast), Ids(full)) << levels[k] << ": " << from << ">" << to;
        const std::vector<uint32_t> ids = Ids(fast);
        // Counts the routes that pass through 17 on the way. Those that end there are left out,
        // and those that start there do not count by themselves, because the path leaves out the
        // start.
        through[k] += std::count(ids.begin(), ids.end(), 17u) != 0 && to != 17 ? 1 : 0;
      }
    ExpectNoSearchState();
  }
  // The levels below 0 draw routes through the guarded province.
  EXPECT_LT(through[0], through[4]);
}

TEST_F(PathSearch, AnAmphibiousPathDoesNotPutToSeaTwice) {
  Country a(5);
  LandUnit army(kNullId, &a);
  // land 40 - sea 41 - land 42 - sea 43 - land 44
  for (uint32_t id = 40; id <= 44; ++id) At(id, 100 * static_cast<int32_t>(id), 100, id % 2 ? kTerrainOcean : 0);
  for (uint32_t id = 40; id < 44; ++id) Link(id, id + 1);
  AmphibiousPathStrategy amphibious;
  ASSERT_TRUE(PathFinder::FindPath(amphibious, &army, GetProvince(40), GetProvince(42)));
  EXPECT_EQ(Ids(amphibious), (std::vector<uint32_t>{41, 42}));
  ExpectNoSearchState();
  // The same strategy object is used again after a successful search. The chain is linked all the
  // way, so only the rule against a second embarkation can refuse it.
  EXPECT_FALSE(PathFinder::FindPath(amphibious, &army, GetProvince(40), GetProvince(44)));
  ExpectNoSearchState();
}

TEST_F(PathSearch, AnEnemyFleetBlocksTheCrossingThroughItsProvince) {
  Country a(5), enemy(6);
  MakeWar(a, enemy);
  LandUnit army(kNullId, &a);
  At(1, 0, 0);
  At(2, 300, 0);
  At(11, 150, 100, kTerrainOcean);
  Link(1, 2, 2, 11);  // a sea crossing through 11
  NavalUnit fleet(kNullId, &enemy);
  // An empty fleet would prove nothing either way, so it gets one ship of a type that is not a
  // transport.
  auto* ship = new Ship(kNullId, &enemy);
  ship->type = 1;
  fleet.divisions.AddTail(ship);
  struct Case {
    bool placed;
    uint8_t retreating;
    bool found;
  };
  // The fleet, once placed, stays in 11 for the last row. There only its retreat flag differs, so
  // that flag alone reopens the crossing.
  const Case cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}};
  for (const Case& c : cases) {
    if (c.placed) fleet.PlaceIn(11);
    fleet.retreat = c.retreating;
    LandPathStrategy land;
    EXPECT_EQ(PathFinder::FindPath(land, &army, GetProvince(1), GetProvince(2)), c.found) << c.placed << int(c.retreating);
    ExpectNoSearchState();
  }
  fleet.PlaceIn(0);
  // A fleet of transports only does not block.
  ship->type = kTransport;
  fleet.PlaceIn(11);
  LandPathStrategy land;
  EXPECT_TRUE(PathFinder::FindPath(land, &army, GetProvince(1), GetProvince(2)));
  // The fleet is a local object, so it is taken off the map before it goes out of scope.
  fleet.PlaceIn(0);
}

// Controllers, buildings and units change between two searches without telling anyone: the
// next search sees each change. Two equal ways lead from 1 to 4, over 2 or over 3.
TEST_F(PathSearch, TheNextSearchSeesWhatChangedSinceTheLast) {
  Country own(5), enemy(6);
  MakeWar(own, enemy);
  LandUnit army(kNullId, &own);
  LandUnit hostile(kNullId, &enemy);
  At(1, 0, 500);
  At(2, 300, 200);
  At(3, 300, 800);
  At(4, 600, 500);
  Link(1, 2);
  Link(1, 3);
  Link(2, 4);
  Link(3, 4);
  // Both start at level 0, which keeps the two ways equal: each is two legs of about 424. A
  // difference in level, holder or unit then decides the route alone.
  SetInfrastructure(2, 0.0f);
  SetInfrastructure(3, 0.0f);
  struct Case {
    const char* change;
    std::function<void()> apply;
    uint32_t over;
  };
  // The changes add up from row to row. With the two ways equal again the route goes back to 2,
  // the first link of 1, so the rows alternate between breaking the tie and restoring it, and an
  // outdated kept value would show as the wrong way.
  const Case cases[] = {
      {"nothing yet: the first neighbour on ties", [] {}, 2},
      {"roads built in 3", [] { SetInfrastructure(3, 1.0f); }, 3},
      {"roads in 2, raised in place", [] { GetProvince(2)->GetImprovement(kInfrastructure)->currentLevel = 1.0f; }, 2},
      {"roads in 2 bombed in place", [] { GetProvince(2)->GetImprovement(kInfrastructure)->currentLevel = 0.5f; }, 3},
      {"roads in 3 bombed alike", [] { GetProvince(3)->GetImprovement(kInfrastructure)->currentLevel = 0.5f; }, 2},
      {"2 taken by the enemy", [&] { GetProvince(2)->controller = &enemy; }, 3},
      {"3 taken too", [&] { GetProvince(3)->controller = &enemy; }, 2},
      {"an enemy army seen in 2",
       [&] {
         // Both provinces are made visible at once, so that the army counts as seen here and also
         // after it moves to 3 in the next row.
         GetProvince(2)->visible = 1;
         GetProvince(3)->visible = 1;
         hostile.PlaceIn(2);
       },
       3},
      {"the army moved on to 3", [&] { hostile.PlaceIn(3); }, 2},
      {"the army gone", [&] { hostile.PlaceIn(0); }, 2},
      {"2 back in own hands", [&] { GetProvince(2)->controller = &own; }, 2},
      {"and 3 as well, with better roads", [&] {
         GetProvince(3)->controller = &own;
         // Province 2 has level 0.5 at this point. Giving 3 the same would be a tie and lead over
         // 2 again, so 3 needs a better level for its return to show.
         GetProvince(3)->GetImprovement(kInfrastructure)->currentLevel = 0.9f;
       }, 3},
  };
  for (const Case& c : cases) {
    c.apply();
    LandPathStrategy land;
    ASSERT_TRUE(PathFinder::FindPath(land, &army, GetProvince(1), GetProvince(4))) << c.change;
    EXPECT_EQ(Ids(land), (std::vector<uint32_t>{c.over, 4})) << c.change;
    ExpectNoSearchState();
  }
}

TEST_F(PathSearch, ATableOffByOneIsRebuiltAndRewritten) {
  // Three sea provinces in a row and a port on the last.
  At(10, 0, 0, kTerrainOcean);
  At(11, 1000, 0, kTerrainOcean);
  At(12, 2000, 0, kTerrainOcean);
  At(1, 2000, 200);
  Link(10, 11);
  Link(11, 12);
  Link(12, 1);
  GetProvince(1)->port_sea_zone = 12;
  uint32_t index = 0;
  // The indices follow the order of this list: 1 gets 0, 10 gets 1, 11 gets 2 and 12 gets 3.
  for (uint32_t id : {1u, 10u, 11u, 12u}) GetProvince(id)->naval_index = static_cast<int32_t>(index++);
  // The count is global, so it is set only for this test and put back when the test ends. It has
  // to match the four indices given out, since the table's check value is compared with it.
  ScopedValue<int32_t> navalIndices(NavalIndexCount, 4);
  std::string bytes;
  AddU32(bytes, 3);  // off by one
  // The table has its full size and only the check value is wrong, so the rebuild cannot be put
  // down to a short file.
  bytes.append(static_cast<size_t>(kMaxNavalIndices) * kMaxNavalIndices * sizeof(float), '\0');
  Put("map/navaldist.tbl", bytes);
  LoadNavalDistances();
  const float step = GetProvinceDistance(10, 11);
  EXPECT_FLOAT_EQ(GetProvince(10)->GetNavalDistance(12), 2 * step);
  EXPECT_FLOAT_EQ(GetProvince(12)->GetNavalDistance(10), 2 * step);
  // Two sea steps of 6.6 and the last one of 200 x 0.01 x 0.66 = 1.32 into the port: 14.52 in all.
  EXPECT_FLOAT_EQ(GetProvince(10)->GetNavalDistance(1), 2 * step + GetProvinceDistance(12, 1));
  EXPECT_EQ(GetProvince(11)->GetNavalDistance(11), 0.0f);
  ExpectNoSearchState();
  // Rewritten with the right check value, read back as it stands.
  std::ifstream in(root / "map" / "navaldist.tbl", std::ios::binary);
  uint32_t check = 0;
  in.read(reinterpret_cast<char*>(&check), 4);
  EXPECT_EQ(check, 4u);
  // Four bytes of check value and a square of 1500 by 1500 floats: 4 + 1500 x 1500 x 4 = 9000004.
  // The file has its full size however few indices are in use.
  EXPECT_EQ(std::filesystem::file_size(root / "map" / "navaldist.tbl"), 9000004u);
  // The table is written under this second name first, so a leftover would mean that the last step
  // of replacing the old file did not happen.
  EXPECT_FALSE(std::filesystem::exists(root / "map" / "navaldist.tbl.new"));
  // Spoils the table in memory, so the 0 found after the next load must have been put there by
  // that load.
  NavalDistances[0] = 99.0f;
  LoadNavalDistances();
  EXPECT_EQ(NavalDistances[0], 0.0f);
  EXPECT_FLOAT_EQ(GetProvince(12)->GetNavalDistance(10), 2 * step);
}

// With a mod on, the rebuilt table goes into the mod's folder, where the next start reads
// it first; the game's own table is left as it was.
TEST_F(PathSearch, AModsTableIsWrittenIntoTheModFolder) {
  At(10, 0, 0, kTerrainOcean);
  At(11, 1000, 0, kTerrainOcean);
  Link(10, 11);
  GetProvince(10)->naval_index = 0;
  GetProvince(11)->naval_index = 1;
  ScopedValue<int32_t> navalIndices(NavalIndexCount, 2);
  // Too short for a table, and its four bytes do not give the check value 2, so a rebuild is
  // forced. The text also makes it easy to see that this file was not written to.
  Put("map/navaldist.tbl", "game");
  // The mod is switched off in the destructor, so an ASSERT that leaves the test early does not
  // leave it on for the tests that follow.
  struct ModOn {
    ModOn() {
      std::strcpy(ModFolder, "mymod");
      std::strcpy(ModPrefix, "mymod\\");
    }
    ~ModOn() { ModFolder[0] = ModPrefix[0] = '\0'; }
  } mod;
  LoadNavalDistances();
  EXPECT_FLOAT_EQ(GetProvince(10)->GetNavalDistance(11), GetProvinceDistance(10, 11));
  std::ifstream game(root / "map" / "navaldist.tbl", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(game), {}), "game");
  const auto table = root / "mymod" / "map" / "navaldist.tbl";
  ASSERT_TRUE(std::filesystem::exists(table));
  EXPECT_EQ(std::filesystem::file_size(table), 9000004u);
  EXPECT_FALSE(std::filesystem::exists(root / "mymod" / "map" / "navaldist.tbl.new"));
  // Read back as it stands: no rebuild overwrites a value changed in the file.
  {
    std::fstream f(table, std::ios::binary | std::ios::in | std::ios::out);
    const float marked = 7.0f;
    // Offset 4 is just behind the check value and holds the first entry of the table. The check
    // value stays right, so the load has to accept the file with the 7 in it. The block closes the
    // stream, and so writes it out, before the reload.
    f.seekp(4);
    f.write(reinterpret_cast<const char*>(&marked), 4);
  }
  platform::ClearPathCache();
  LoadNavalDistances();
  EXPECT_EQ(NavalDistances[0], 7.0f);
}

#ifdef __linux__
TEST_F(PathSearch, AFailedTableWriteKeepsTheTableInMemoryAndLogs) {
  At(10, 0, 0, kTerrainOcean);
  At(11, 1000, 0, kTerrainOcean);
  Link(10, 11);
  GetProvince(10)->naval_index = 0;
  GetProvince(11)->naval_index = 1;
  ScopedValue<int32_t> navalIndices(NavalIndexCount, 2);
  Put("map/navaldist.tbl", "old");
  // /dev/full opens but fails every write.
  std::filesystem::create_symlink("/dev/full", root / "map" / "navaldist.tbl.new");
  platform::ClearPathCache();
  LoadNavalDistances();
  // The values come from the rebuilt table in memory: a failed write must cost the file only, not
  // the distances of the running game.
  EXPECT_FLOAT_EQ(GetProvince(10)->GetNavalDistance(11), GetProvinceDistance(10, 11));
  EXPECT_FLOAT_EQ(GetProvince(11)->GetNavalDistance(10), GetProvinceDistance(10, 11));
  std::ifstream table(root / "map" / "navaldist.tbl", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(table), {}), "old");
  // symlink_status looks at the link itself, so a link left behind would be found even if its
  // target were missing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root / "map" / "navaldist.tbl.new")));
  std::ifstream log(root / "savedebug.txt", std::ios::binary);
  // The message is searched for in the whole log, with the path in its backslash form, so other
  // entries around it do not matter.
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(log), {}).find("map\\navaldist.tbl could not be written"),
            std::string::npos);
}
#endif

// The generated sample world, read as a game start reads it.
void ExpectNoSearchStateInSample() {
  // The same check as in the other fixture, as a free function because SamplePaths does not derive
  // from PathSearch. It uses EXPECT in the loop, so it reports every province that still has
  // marks.
  EXPECT_EQ(ThePathOpenSet.GetCount(), 0u);
  EXPECT_TRUE(PathFinder::HasNoSearchState());
  for (uint32_t id = 0; id < kProvinceRecordCount; ++id)
    EXPECT_TRUE(!GetProvince(id)->search_parent && !GetProvince(id)->sea_mark) << id;
}

// Loads the generated world for each test and keeps the time stamp of its distance table from
// before the load. The provinces are global, so tests that point controllers at their own local
// countries have to undo that before they end.
class SamplePaths : public worldtest::WorldFiles {
 protected:
  void SetUp() override {
    WorldFiles::SetUp();
    UseDataRoot(QOR_TEST_DATA_DIR);
    table = std::filesystem::path(QOR_TEST_DATA_DIR) / "map" / "navaldist.tbl";
    ASSERT_TRUE(std::filesystem::exists(table));
    // Taken before ReloadProvinces, because that is the step that would rebuild the table; a stamp
    // taken afterwards would hide the rewrite.
    written = std::filesystem::last_write_time(table);
    ASSERT_TRUE(map.ReloadProvinces());
  }
  void TearDown() override {
    // The geography lists are cleared before the base fixture takes down the rest.
    ClearGeographyLists();
    WorldFiles::TearDown();
  }
  // The first province of the area (or of the sea region, with terrain code 8).
  static Province* First(int32_t area, int32_t seaRegion = 0) {
    // A sea region other than 0 decides alone and the area is then ignored; otherwise the first
    // land province of the area is taken. The search runs by ascending id, so the answer is
    // stable. Callers have to check for null when nothing fits.
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      if (seaRegion ? (p->region == seaRegion && p->terrain == kTerrainOcean) : (p->area == area && p->IsLand()))
        return p;
    }
    return nullptr;
  }
  Map map;
  std::filesystem::path table;
  std::filesystem::file_time_type written;
};

TEST_F(SamplePaths, TheStartReadsTheShippedTableWithoutARebuild) {
  EXPECT_EQ(std::filesystem::last_write_time(table), written);
  std::ifstream in(table, std::ios::binary);
  uint32_t check = 0;
  in.read(reinterpret_cast<char*>(&check), 4);
  // The check value in the file is the number of naval indices. If the sample world gains or loses
  // one, the shipped table no longer fits and would be rebuilt.
  EXPECT_EQ(check, static_cast<uint32_t>(NavalIndexCount));
  EXPECT_GT(NavalIndexCount, 0);
}

TEST_F(SamplePaths, RoutesAcrossTheSampleWorld) {
  Country a(5);
  LandUnit army(kNullId, &a);
  NavalUnit fleet(kNullId, &a);
  Province* paris = First(290);
  Province* moscow = First(233);
  ASSERT_TRUE(paris && moscow);
  LandPathStrategy land;
  ASSERT_TRUE(PathFinder::FindPath(land, &army, paris, moscow));
  // An army without a need to embark should stay on land all the way; the loop checks each step
  // rather than a fixed route, so small changes of the sample do not break it.
  for (auto* n = land.GetHead(); n; n = n->next) EXPECT_TRUE(n->value->IsLand()) << n->value->GetId();
  Province* northSea = First(0, 106);
  Province* blackSea = First(0, 95);
  ASSERT_TRUE(northSea && blackSea);
  NavalPathStrategy naval;
  ASSERT_TRUE(PathFinder::FindPath(naval, &fleet, northSea, blackSea));
  for (auto* n = naval.GetHead(); n; n = n->next) EXPECT_TRUE(n->value->IsSea()) << n->value->GetId();
  EXPECT_GT(northSea->GetNavalDistance(blackSea->GetId()), 0.0f);
  ExpectNoSearchStateInSample();
}

// The search asks the rules of the two common strategies straight and skips the neighbours
// it has reached more cheaply: the same paths as the full search that asks every time.
TEST_F(SamplePaths, TheShortCutsFindTheSamePathsAsTheFullSearch) {
  struct FullLand : LandPathStrategy {
    // Declares that steps may cost less than nothing, which denies the search its grounds for
    // skipping neighbours already reached. The rules themselves stay the same, so the paths must
    // too.
    bool HasNoNegativeSteps() const override { return false; }
  };
  struct FullNaval : NavalPathStrategy {
    bool HasNoNegativeSteps() const override { return false; }
  };
  // The air rules kept within a reach, asked as a derived strategy would ask them.
  struct FullAirInReach : AirPathStrategy {
    FullAirInReach(uint32_t from, float reach) : base(from), limit(reach) {}
    bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to,
                  const NeighbourEntry& entry) override {
      // The reach is measured from the fixed base to the province entered, not along the route. It
      // is asked before the ordinary air rules, which are then applied unchanged.
      return GetProvinceDistance(base, to->GetId()) <= limit &&
             AirPathStrategy::CanEnter(unit, goal, from, to, entry);
    }
    uint32_t base;
    float limit;
  };
  auto PathIds = [](const PathStrategy& s) {
    std::vector<uint32_t> ids;
    for (auto* n = s.GetHead(); n; n = n->next) ids.push_back(n->value->GetId());
    return ids;
  };
  Country a(5);
  LandUnit army(kNullId, &a);
  NavalUnit fleet(kNullId, &a);
  AirUnit wing(kNullId, &a);
  std::vector<Province*> land, sea, ports;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    (GetProvince(id)->terrain == kTerrainOcean ? sea : land).push_back(GetProvince(id));
    if (GetProvince(id)->GetPort()) ports.push_back(GetProvince(id));
  }
  ASSERT_GT(land.size(), 100u);
  ASSERT_GT(sea.size(), 100u);
  ASSERT_GT(ports.size(), 20u);
  uint32_t found = 0;
  uint32_t airFound[3] = {};
  for (size_t i = 0; i < 40; ++i) {
    // Fixed strides modulo the list size spread the pairs over the world and repeat exactly on
    // each run. Round 0 goes from entry 0 to entry 17, round 1 from entry 37 to entry 118, as long
    // as the list is longer than that.
    Province* from = land[i * 37 % land.size()];
    Province* to = land[(i * 101 + 17) % land.size()];
    LandPathStrategy fast;
    FullLand full;
    const bool a1 = PathFinder::FindPath(fast, &army, from, to);
    EXPECT_EQ(PathFinder::FindPath(full, &army, from, to), a1) << from->GetId() << " " << to->GetId();
    EXPECT_EQ(PathIds(fast), PathIds(full)) << from->GetId() << " " << to->GetId();
    Province* s1 = sea[i * 31 % sea.size()];
    Province* s2 = sea[(i * 89 + 5) % sea.size()];
    NavalPathStrategy fastNaval;
    FullNaval fullNaval;
    const bool b1 = PathFinder::FindPath(fastNaval, &fleet, s1, s2);
    EXPECT_EQ(PathFinder::FindPath(fullNaval, &fleet, s1, s2), b1) << s1->GetId() << " " << s2->GetId();
    EXPECT_EQ(PathIds(fastNaval), PathIds(fullNaval)) << s1->GetId() << " " << s2->GetId();
    // Into and out of ports, which open into one sea zone each.
    Province* port = ports[(i * 53 + 3) % ports.size()];
    Province* ends[2][2] = {{s1, port}, {port, s2}};
    for (auto& end : ends) {
      NavalPathStrategy fastPort;
      FullNaval fullPort;
      const bool c1 = PathFinder::FindPath(fastPort, &fleet, end[0], end[1]);
      EXPECT_EQ(PathFinder::FindPath(fullPort, &fleet, end[0], end[1]), c1) << end[0]->GetId() << " " << end[1]->GetId();
      EXPECT_EQ(PathIds(fastPort), PathIds(fullPort)) << end[0]->GetId() << " " << end[1]->GetId();
      found += c1 ? 1 : 0;
    }
    found += (a1 ? 1 : 0) + (b1 ? 1 : 0);
    // Within reaches that stop some routes short and let others through.
    for (const float reach : {15.0f, 60.0f, 400.0f}) {
      // New and zeroed for each reach, so nothing noted for one limit is used for the next. It has
      // one byte per province and is declared before the strategy, so it outlives it.
      std::vector<uint8_t> known(kProvinceCount);
      AirPathStrategy fastAir;
      fastAir.KeepWithin(from->GetId(), reach, known);
      FullAirInReach fullAir(from->GetId(), reach);
      const bool d1 = PathFinder::FindPath(fastAir, &wing, from, to);
      EXPECT_EQ(PathFinder::FindPath(fullAir, &wing, from, to), d1)
          << from->GetId() << " " << to->GetId() << " " << reach;
      EXPECT_EQ(PathIds(fastAir), PathIds(fullAir)) << from->GetId() << " " << to->GetId() << " " << reach;
      // Sorts the three reaches into their counters: 15 goes to 0, 60 to 1 and 400 to 2.
      airFound[reach < 20.0f ? 0 : reach < 100.0f ? 1 : 2] += d1 ? 1 : 0;
    }
  }
  // The reaches matter: the shortest stops more routes than the longest.
  EXPECT_LT(airFound[0], airFound[2]);
  EXPECT_GT(airFound[2], 0u);
  // Each round can add four routes, so 160 is the most possible. Asking for more than half keeps
  // the comparison from passing on pairs where neither search finds anything.
  EXPECT_GT(found, 80u);
  ExpectNoSearchStateInSample();
}

// Convoy routes are searched with the convoy rules asked straight: the same routes as the
// full search that asks the strategy every time, as raiders come and go, convoys are attacked
// and the straits close to the goal's holder.
TEST_F(SamplePaths, ConvoyRoutesAreTheFullSearchsAsRaidersAttacksAndHoldersChange) {
  struct FullConvoy : ConvoyPathStrategy {
    using ConvoyPathStrategy::ConvoyPathStrategy;
    bool HasNoNegativeSteps() const override { return false; }
  };
  GameTimer timer;
  timer.date = GameDate(0, 10, 5, 1936);
  // The date is set through a service that lasts for this test only; the last stage moves the same
  // timer on, so the search sees the later date without a new object.
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country own(5), enemy(6), holder(7);
  own.relations.Get(6).war = 1;
  enemy.relations.Get(5).war = 1;
  std::vector<Province*> sea, ports;
  std::vector<Country*> controllers;
  std::vector<GameDate> attacks;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    // The state is saved for province 0 too, before the loop skips it, so that the position in
    // both lists is the province id when they are restored.
    controllers.push_back(p->controller);
    attacks.push_back(p->convoy);
    if (id == 0) continue;
    if (p->terrain == kTerrainOcean) sea.push_back(p);
    if (p->GetPort()) ports.push_back(p);
  }
  ASSERT_GT(sea.size(), 100u);
  ASSERT_GT(ports.size(), 20u);
  // Raiders of the enemy, of several sizes, a fleet of the enemy on another mission and a
  // raider of a country at peace with the convoys' country.
  constexpr uint32_t kConvoyRaiding = 21;
  std::vector<std::unique_ptr<NavalUnit>> fleets;
  // Builds a fleet of ordinary ships and gives it a mission, but does not place it. The fleets are
  // held by pointer, so their addresses stay the same as the list grows.
  auto fleet = [&fleets](Country& owner, int ships, uint32_t mission) {
    fleets.push_back(std::make_unique<NavalUnit>(kNullId, &owner));
    for (int k = 0; k < ships; ++k) {
      auto* ship = new Ship(kNullId, &owner);
      ship->type = 1;
      fleets.back()->divisions.AddTail(ship);
    }
    fleets.back()->mission.Set(mission, 0, 100.0f, true, true, GameDate(), GameDate());
  };
  // Sizes 1 to 4, three fleets of each. The two that follow are larger but should not count as
  // raiders against country 5: one has another mission and the other belongs to a country at
  // peace.
  for (int k = 0; k < 12; ++k) fleet(enemy, 1 + k % 4, kConvoyRaiding);
  fleet(enemy, 6, 0);
  fleet(holder, 6, kConvoyRaiding);
  auto pathIds = [](const PathStrategy& s) {
    std::vector<uint32_t> ids;
    for (auto* n = s.GetHead(); n; n = n->next) ids.push_back(n->value->GetId());
    return ids;
  };
  // Stages are applied in turn and add up. The first changes nothing and gives the routes that the
  // later ones are compared with.
  const std::function<void(size_t)> stages[] = {
      [](size_t) {},
      // The raiders put to sea.
      [&](size_t) {
        for (size_t k = 0; k < fleets.size(); ++k)
          fleets[k]->PlaceIn(sea[(k * 41 + 7) % sea.size()]->GetId());
      },
      // Convoys were attacked lately here and there, some days ago or today.
      [&](size_t) {
        for (size_t k = 0; k < sea.size(); k += 9)
          sea[k]->convoy = GameDate(0, static_cast<int>(k % 15), 5, 1936);
      },
      // The goal ports change hands, and the straits' guards go to a country at war with the
      // new holder.
      [&](size_t) {
        holder.relations.Get(6).war = 1;
        enemy.relations.Get(7).war = 1;
        for (uint32_t guard : {348u, 900u, 889u, 294u, 409u}) GetProvince(guard)->controller = &enemy;
        for (size_t k = 0; k < ports.size(); k += 2) ports[k]->controller = &holder;
      },
      // The raiders move on, the attacks age.
      [&](size_t) {
        for (size_t k = 0; k < fleets.size(); ++k)
          fleets[k]->PlaceIn(sea[(k * 67 + 3) % sea.size()]->GetId());
        timer.date = GameDate(0, 20, 6, 1936);
      },
  };
  // Routes of the first stage by pair number. The pairs are formed alike in each stage, so entry i
  // is the same start and goal.
  std::vector<std::vector<uint32_t>> first;
  uint32_t found = 0, changed = 0;
  for (size_t stage = 0; stage < std::size(stages); ++stage) {
    stages[stage](stage);
    for (size_t i = 0; i < 30; ++i) {
      Province* from = ports[(i * 53 + 3) % ports.size()];
      Province* to = ports[(i * 29 + 11) % ports.size()];
      ConvoyPathStrategy fast(5);
      FullConvoy full(5);
      const bool ok = PathFinder::FindPath(fast, nullptr, from, to);
      EXPECT_EQ(PathFinder::FindPath(full, nullptr, from, to), ok)
          << stage << ": " << from->GetId() << " " << to->GetId();
      EXPECT_EQ(pathIds(fast), pathIds(full)) << stage << ": " << from->GetId() << " " << to->GetId();
      found += ok ? 1 : 0;
      if (stage == 0)
        first.push_back(pathIds(fast));
      else
        changed += pathIds(fast) != first[i] ? 1 : 0;
    }
    ExpectNoSearchStateInSample();
  }
  // The changes did move routes, and most pairs have one.
  EXPECT_GT(changed, 10u);
  EXPECT_GT(found, 100u);
  for (auto& f : fleets) f->PlaceIn(0);
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    // The provinces outlast this test while the three countries do not, so controllers that point
    // at them must be replaced. The fleets are taken off the map just before for the same reason.
    GetProvince(id)->controller = controllers[id];
    GetProvince(id)->convoy = attacks[id];
  }
}

// Routes over many pairs of the sample world, for the search's rule sets, with some
// provinces held by an enemy and some by a friend: each route's digest as it was recorded.
// QOR_RECORD_ROUTES=1 prints the digests to record again after a deliberate change.
uint32_t Fnv(uint32_t h, uint32_t v) {
  // FNV-1a over the four bytes of a value, lowest first. The shifts fix the byte order, so the
  // digests are the same on any machine, and the product wraps at 32 bits by definition.
  for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFFu)) * 16777619u;
  return h;
}

// The world's shape the routes were recorded on.
uint32_t WorldDigest() {
  uint32_t h = 2166136261u;
  for (uint32_t id = 0; id < kProvinceRecordCount; ++id) {
    const Province* p = GetProvince(id);
    h = Fnv(h, static_cast<uint32_t>(p->terrain));
    h = Fnv(h, static_cast<uint32_t>(p->army_point.x));
    h = Fnv(h, static_cast<uint32_t>(p->army_point.y));
    h = Fnv(h, static_cast<uint32_t>(p->port_sea_zone));
    h = Fnv(h, p->GetPort() ? 1u : 0u);
    // A province without neighbours may have no list at all. The order of the entries goes into
    // the digest, which is wanted: the order decides between equal routes, so a reordered list can
    // change routes too.
    for (int32_t i = 0; p->neighbours && i < p->neighbour_count; ++i) {
      h = Fnv(h, static_cast<uint32_t>(p->neighbours[i].id));
      h = Fnv(h, static_cast<uint32_t>(p->neighbours[i].kind));
      h = Fnv(h, static_cast<uint32_t>(p->neighbours[i].through));
    }
  }
  return h;
}

constexpr uint32_t kRecordedWorld = 2655416772u;
// One digest per route in the order the test searches them: five per round and five more in every
// third round, so 60 x 5 + 20 x 5 = 400. Inserting a search in the middle shifts everything behind
// it.
constexpr uint32_t kRecordedRoutes[] = {
    2676531926u, 1689970438u, 1901523671u, 686879057u, 3668024889u, 703555281u, 3705979918u, 1689970438u,
    1065458239u, 2676531926u, 947954148u, 2512302452u, 788519365u, 4258639911u, 2900678867u, 1022201074u,
    2324639778u, 1617430788u, 351331267u, 2711196114u, 2285537580u, 1103764316u, 2010642218u, 2133782394u,
    968373175u, 796429656u, 185606834u, 1103764316u, 3927399912u, 2285537580u, 2940790515u, 2405841223u,
    2434490155u, 4178463823u, 3547216370u, 3812173484u, 2849784036u, 3201393907u, 3474804246u, 1251157155u,
    392912830u, 3964883618u, 1857098230u, 1977831427u, 4241411386u, 1406573467u, 33819951u, 3964883618u,
    3183303720u, 392912830u, 4018553979u, 3900173715u, 2231488985u, 3944927277u, 4207735666u, 1648781446u,
    1236010156u, 1819465243u, 120466541u, 4240936099u, 1269947717u, 3450648069u, 832962126u, 1528531730u,
    350862654u, 2252374670u, 1791788736u, 3450648069u, 1619182335u, 1269947717u, 2663972998u, 98195202u,
    2188088347u, 478175112u, 2206395771u, 1339657918u, 1605333868u, 68897170u, 2944285174u, 1430052941u,
    736148585u, 562721857u, 914545601u, 723918322u, 2419584834u, 3058797689u, 578020155u, 562721857u,
    1539161735u, 736148585u, 609851684u, 4003003880u, 3687528188u, 2267048943u, 4211205567u, 3503904612u,
    1098062925u, 3702159314u, 3545100003u, 817965590u, 2369575844u, 3174315128u, 2142450745u, 1684569953u,
    116693513u, 529409497u, 1675292586u, 2340306554u, 2218459411u, 2369575844u, 1563019478u, 1692146379u,
    1932329232u, 3802058419u, 496538288u, 2844093583u, 4277379574u, 1625563489u, 1372879508u, 453401856u,
    2733281890u, 3960754988u, 1180570649u, 4087583702u, 1460430275u, 592138832u, 3397809005u, 4249906640u,
    242103837u, 2733281890u, 780794447u, 1621447167u, 3050523339u, 4284637730u, 937270695u, 1513513696u,
    1824617928u, 2681252742u, 3168470413u, 2680324579u, 3187531080u, 3430097676u, 2040122666u, 1937336728u,
    3487697627u, 549522725u, 3053140731u, 3079263999u, 3921646542u, 3187531080u, 70011949u, 3975166233u,
    3128967424u, 2374459242u, 1845587803u, 635302061u, 1329615001u, 3557990481u, 666674246u, 3235565930u,
    1210052822u, 4130783762u, 1654231145u, 680603395u, 2900630250u, 352828510u, 1654432494u, 4130783762u,
    1492773574u, 1210052822u, 2356219369u, 2968825373u, 2716872143u, 2350118134u, 1579187800u, 1197380419u,
    4215546497u, 1787591356u, 1713150548u, 543387043u, 7538135u, 4058013590u, 300823073u, 427301399u,
    3129710017u, 54779141u, 1162722076u, 3024028876u, 946674889u, 7538135u, 2885983033u, 4235268141u,
    2383673746u, 4195720146u, 4101271237u, 1661061083u, 1599373619u, 1058561061u, 2256738543u, 2925405583u,
    1155300355u, 1655062199u, 890481414u, 3841360680u, 2572411315u, 1419350887u, 3759900987u, 464741852u,
    2256864331u, 1155300355u, 2428750726u, 1779325254u, 9393365u, 2136196152u, 2211392816u, 2099091807u,
    539369807u, 298307390u, 2837584522u, 586113536u, 2857403013u, 486276013u, 3284872384u, 2617203621u,
    3094977235u, 816234508u, 2683443295u, 486276013u, 2196228603u, 2857403013u, 1970908232u, 2457291232u,
    2019717649u, 3587799046u, 3639532257u, 2792378000u, 1136125419u, 228596035u, 3491005208u, 1191494287u,
    3395287003u, 2046117050u, 2715390005u, 4026704452u, 3817032280u, 2280944489u, 816064693u, 1979902458u,
    4176824886u, 3395287003u, 287304996u, 2865690028u, 2082406607u, 1175493829u, 1051164823u, 826716946u,
    1766607106u, 3576040312u, 180527001u, 1782731630u, 1270988789u, 754896849u, 1083297022u, 2023861073u,
    2768461260u, 3480153694u, 2050040668u, 754896849u, 1733648079u, 1270988789u, 3654048412u, 3282207894u,
    3508614636u, 893914236u, 1896295754u, 3465507717u, 2874815909u, 377044604u, 4107272183u, 3914837764u,
    1691607u, 1295403375u, 3217637008u, 1105747331u, 3899798788u, 1973718938u, 943878848u, 380519795u,
    1950481326u, 1691607u, 2427299241u, 1871180241u, 1091964137u, 4221802400u, 919326956u, 244263898u,
    1294411542u, 1287600599u, 2249736190u, 177183611u, 2860262527u, 3740974540u, 3588217717u, 2768204309u,
    1363751892u, 3208240128u, 2733721616u, 2763621460u, 2884480161u, 2860262527u, 3681365215u, 3061564923u,
    3988908373u, 3258749871u, 2838141757u, 2080492027u, 4248058027u, 3562753948u, 2308076544u, 3322369333u,
    4224012301u, 3802306305u, 1287873593u, 42313496u, 6420255u, 2790596841u, 1942531605u, 3802306305u,
    636182537u, 4224012301u, 1077388649u, 2660414313u, 2026815234u, 3532167447u, 4151761371u, 3345559130u,
    3271593074u, 3900478128u, 1634393701u, 597363671u, 830110159u, 1907000343u, 996955516u, 1776125746u,
    2389526459u, 2307138822u, 318607545u, 3894364194u, 2093799394u, 830110159u, 929899688u, 3212807608u,
    2582923481u, 3103922372u, 3042833524u, 1645346470u, 3970723286u, 1525448815u, 207904304u, 3871010905u,
    2700220090u, 430660083u, 410204653u, 1416952216u, 2798505808u, 2037691621u, 2516454859u, 2136560630u,
    92297567u, 2700220090u, 478855474u, 3452011094u, 1881773573u, 3160044007u, 856690191u, 2614042864u,
    3295634116u, 2998011806u, 884262909u, 919950392u, 4284306401u, 99499313u, 2884842665u, 1163146765u,
    1740230797u, 2674865383u, 1220442735u, 99499313u, 1183705070u, 4284306401u, 3950437967u, 2517847343u,
    3151873685u, 3750617730u, 2658455205u, 3783849360u, 247852448u, 2825661945u, 1999387696u, 891962267u};

TEST_F(SamplePaths, RoutesOverManyPairsAreTheRecordedOnes) {
  // The routes were recorded with every terrain factor 1 (the table before it is read): the
  // sample table's rows with that factor, whatever other tests read before.
  {
    std::ifstream in(std::filesystem::path(QOR_TEST_DATA_DIR) / "map" / "terrain types.csv", std::ios::binary);
    std::string line, rows;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t cut = line.rfind(';');
      // The first line is the heading and stays as it is, as does a line without a semicolon. In
      // the others the last column is replaced: "a;b;0.8" becomes "a;b;1.0". The line end taken
      // off above is put back for all.
      rows += (rows.empty() || cut == std::string::npos ? line : line.substr(0, cut + 1) + "1.0") + "\r\n";
    }
    Put("map/terrain types.csv", rows);
    // The data root points to the test's own folder only while the changed table is read, then
    // goes back to the sample data.
    UseDataRoot(root);
    ASSERT_TRUE(LoadTerrainTypes());
    UseDataRoot(QOR_TEST_DATA_DIR);
    for (int32_t t = 0; t < kTerrainTypeCount; ++t) ASSERT_EQ(GetTerrainFactor(t), 1.0) << t;
  }
  Country own(5), enemy(6), friendly(7);
  own.relations.Get(6).war = 1;
  enemy.relations.Get(5).war = 1;
  friendly.relations.Get(5).coBelligerent = 1;
  LandUnit army(kNullId, &own);
  NavalUnit fleet(kNullId, &own);
  AirUnit wing(kNullId, &own);
  std::vector<Province*> land, sea, ports;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    (p->terrain == kTerrainOcean ? sea : land).push_back(p);
    if (p->GetPort()) ports.push_back(p);
    // Whole areas change hands, so that fronts run along their borders.
    if (p->IsLand()) {
      Country* holders[] = {&own, &own, &enemy, &friendly, nullptr};
      // Area 7 gives 7 % 5 = 2, the enemy. Two areas in five are own, one is the enemy's, one
      // friendly and one without a holder. The cast to unsigned keeps the index in range even for
      // a negative area.
      p->controller = holders[static_cast<uint32_t>(p->area) % 5];
    }
  }
  ASSERT_GT(land.size(), 100u);
  ASSERT_GT(sea.size(), 100u);
  ASSERT_GT(ports.size(), 20u);
  const uint32_t world = WorldDigest();
  std::vector<uint32_t> digests;
  uint32_t found = 0;
  auto route = [&](PathStrategy& s, Unit* unit, Province* from, Province* to) {
    const bool ok = PathFinder::FindPath(s, unit, from, to);
    // Start, goal and outcome go in before the steps, so pairs without a route still have digests
    // of their own and a changed pair shows up as well as a changed path.
    uint32_t h = Fnv(Fnv(2166136261u, from->GetId()), to->GetId());
    h = Fnv(h, ok ? 1u : 0u);
    for (auto* n = s.GetHead(); n; n = n->next) h = Fnv(h, n->value->GetId());
    digests.push_back(h);
    found += ok ? 1 : 0;
  };
  for (size_t i = 0; i < 60; ++i) {
    Province* l1 = land[i * 37 % land.size()];
    Province* l2 = land[(i * 101 + 17) % land.size()];
    Province* s1 = sea[i * 31 % sea.size()];
    Province* s2 = sea[(i * 89 + 5) % sea.size()];
    Province* port = ports[(i * 53 + 3) % ports.size()];
    LandPathStrategy landRules;
    route(landRules, &army, l1, l2);
    LandPathStrategy unitless;
    // The same pair the other way round and without a unit, which covers the land rules when there
    // is no army to ask about.
    route(unitless, nullptr, l2, l1);
    NavalPathStrategy naval;
    route(naval, &fleet, s1, s2);
    NavalPathStrategy intoPort;
    route(intoPort, &fleet, s2, port);
    NavalPathStrategy outOfPort;
    route(outOfPort, &fleet, port, s1);
    // The other five rule sets run only in every third round; they add to the digests there, so
    // this condition is part of the recorded order.
    if (i % 3 == 0) {
      AirPathStrategy air;
      route(air, &wing, l1, l2);
      AmphibiousPathStrategy amphibious;
      route(amphibious, &army, l1, port);
      AccessPathStrategy access;
      route(access, &army, l2, l1);
      ConvoyPathStrategy convoy(5);
      route(convoy, nullptr, port, ports[(i * 7 + 1) % ports.size()]);
      CautiousLandPathStrategy aiLand;
      route(aiLand, &army, l1, l2);
    }
  }
  // The holders are local countries, so the pointers are cleared before the checks below, some of
  // which can leave the test early.
  for (uint32_t id = 1; id < kProvinceCount; ++id) GetProvince(id)->controller = nullptr;
  EXPECT_GT(found, 150u);
  ExpectNoSearchStateInSample();
  // Printed before the comparisons, because a failed ASSERT would end the test and the new digests
  // would not be seen just when they are needed.
  if (std::getenv("QOR_RECORD_ROUTES")) {
    std::printf("constexpr uint32_t kRecordedWorld = %uu;\nconstexpr uint32_t kRecordedRoutes[] = {", world);
    for (size_t i = 0; i < digests.size(); ++i) std::printf("%s%uu", i == 0 ? "\n    " : (i % 8 ? ", " : ",\n    "), digests[i]);
    std::printf("};\n");
  }
  // Checked before the routes: on a changed world the routes are bound to differ, and one clear
  // message is better than hundreds of mismatches.
  ASSERT_EQ(world, kRecordedWorld) << "the sample world changed: record the routes again";
  ASSERT_EQ(digests.size(), std::size(kRecordedRoutes));
  // The number leads back to the search: three rounds make 20 routes, ten in the first and five in
  // each of the others. Route 27 is the eighth of round 3, counted from 0, and so the one by
  // AccessPathStrategy.
  for (size_t i = 0; i < digests.size(); ++i) EXPECT_EQ(digests[i], kRecordedRoutes[i]) << "route " << i;
}

}  // namespace
