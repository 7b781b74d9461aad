// The province graph: entries and their flags, the adjacency table and definitions, the
// neighbour and sea-passage queries and the naval distances.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WorldFiles.h"
#include "country/Country.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

using Entries = std::map<uint32_t, std::vector<NeighbourEntry>>;

// Each graph test writes a file under map, has the real reader load it, and then looks at the
// provinces through GetProvince. Tests of single queries skip the file and set lists directly with
// SetNeighbours.
class ProvinceGraph : public worldtest::WorldFiles {
 protected:
  // map\adjacent.tbl with the given lists.
  static std::string Table(const Entries& lists) {
    // The starts in head count entries, not bytes, and each entry in body takes three 32-bit
    // words. For the small graph below, the starts of provinces 0 to 5 are 0, 0, 2, 3, 5 and 6.
    std::string head, body;
    uint32_t total = 0;
    // The loop runs one step past the last province, so that head ends with a closing start equal
    // to the number of entries in body. The last province's list has its end there.
    for (uint32_t p = 0; p <= kProvinceCount; ++p) {
      AddU32(head, total);
      auto it = lists.find(p);
      if (it == lists.end() || p == kProvinceCount) continue;
      for (const NeighbourEntry& e : it->second) {
        AddU32(body, static_cast<uint32_t>(e.id));
        AddU32(body, static_cast<uint32_t>(e.kind));
        AddU32(body, static_cast<uint32_t>(e.through));
        ++total;
      }
    }
    return head + body;
  }
  static std::vector<int32_t> Ids(const Province& p, bool usableOnly = false) {
    std::vector<int32_t> ids;
    // The usable entries are the leading part of the stored list, so the smaller count simply
    // stops earlier in the same array.
    const int32_t n = usableOnly ? p.neighbour_count : p.stored_neighbour_count;
    for (int32_t i = 0; i < n; ++i) ids.push_back(p.neighbours[i].id);
    return ids;
  }
  // Searches the whole stored list, so entries behind a river province are found too. The answer
  // -1 means no entry and differs from the kinds 0 to 4 used here.
  static int32_t KindOf(const Province& p, int32_t id) {
    for (int32_t i = 0; i < p.stored_neighbour_count; ++i)
      if (p.neighbours[i].id == id) return p.neighbours[i].kind;
    return -1;
  }
  // Reads a table in which 1 borders 2 and 3, 3 is a river, and 4 touches only the river.
  void ReadSmallGraph() {
    // The terrain is set before the table is read, so that 3 already counts as a river when the
    // lists are split into usable and other entries.
    GetProvince(3)->terrain = kTerrainRiver;
    Put("map/adjacent.tbl", Table({{1, {{3, 0, 0}, {2, 1, 0}}},
                                   {2, {{1, 1, 0}}},
                                   {3, {{1, 0, 0}, {4, 0, 0}}},
                                   {4, {{3, 0, 0}}}}));
    // A failed ASSERT leaves only this helper, not the test that called it; the caller's own
    // expectations then run on whatever was loaded.
    ASSERT_TRUE(map.ReadAdjacency("map\\adjacent.tbl"));
  }
  Map map;
};

TEST_F(ProvinceGraph, EntriesSetTheCrossingCoastalAndShoreFlags) {
  struct Case {
    int32_t terrain, neighbourTerrain, neighbourArea, kind;
    uint8_t crossing, coastal, shore;
  };
  const Case cases[] = {
      {0, 8, 500, 0, 0, 1, 0},  // land by the sea
      {0, 8, 441, 0, 0, 0, 0},  // land by a lake area's water
      {0, 9, 500, 0, 0, 0, 0},  // land by a river
      {8, 0, 5, 0, 0, 0, 1},    // sea by land
      {8, 8, 500, 0, 0, 0, 0},  // sea by sea
      {0, 0, 5, 1, 1, 0, 0},    // river crossing
      {0, 0, 5, 2, 1, 0, 0},    // sea crossing
      {0, 0, 5, 3, 0, 0, 0},    // canal
  };
  for (const Case& c : cases) {
    Province& p = *GetProvince(10);
    // All cases share province 10, so flags raised by the case before must be cleared first.
    // Terrain and area of both sides are in place before SetNeighbours, after which the flags are
    // read.
    p.Reset();
    p.terrain = c.terrain;
    GetProvince(11)->terrain = c.neighbourTerrain;
    GetProvince(11)->area = c.neighbourArea;
    const NeighbourEntry e{11, c.kind, 0};
    p.SetNeighbours(&e, 1, 1);
    EXPECT_EQ(p.crossing, c.crossing) << c.terrain << "/" << c.neighbourTerrain << "/" << c.kind;
    EXPECT_EQ(p.coastal, c.coastal) << c.terrain << "/" << c.neighbourTerrain << "/" << c.neighbourArea;
    EXPECT_EQ(p.shore, c.shore) << c.terrain << "/" << c.neighbourTerrain;
  }
}

TEST_F(ProvinceGraph, TheTableGivesUsableEntriesBeforeTheRiverProvinces) {
  ReadSmallGraph();
  const Province& p1 = *GetProvince(1);
  // 1's river neighbour stands first in the file: nothing before it is usable.
  EXPECT_EQ(Ids(p1), (std::vector<int32_t>{3, 2}));
  // Province 2 is stored behind the river entry, so it is not counted although it is no river
  // itself.
  EXPECT_EQ(p1.neighbour_count, 0);
  EXPECT_EQ(GetProvince(2)->neighbour_count, 1);
  // Adjacency is answered from the province's own usable entries: 2 reaches 1, while 1 has no
  // usable entry for 2.
  EXPECT_TRUE(GetProvince(2)->IsAdjacentTo(1));
  EXPECT_TRUE(GetProvince(2)->crossing);
  // A province whose neighbours are all river provinces has no usable neighbour.
  EXPECT_EQ(GetProvince(4)->neighbour_count, 0);
  EXPECT_EQ(GetProvince(4)->stored_neighbour_count, 1);
  // The entry for 3 is stored but lies beyond the usable count, and the query does not see it.
  EXPECT_FALSE(GetProvince(4)->IsAdjacentTo(3));
  EXPECT_EQ(GetProvince(0)->stored_neighbour_count, 0);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(ProvinceGraph, ABadTableIsReportedAndLeavesNoList) {
  const Entries good{{1, {{2, 0, 0}}}, {2, {{1, 0, 0}}}};
  std::string descending = Table(good);
  // The starts of provinces 2 and 3 are 1 and 2 in the good table; this byte raises the first of
  // them to 9.
  descending[4 * 2] = 9;  // start of province 2 beyond that of 3
  std::string cut = Table(good);
  // The closing start still promises two entries, 24 bytes, but only 23 are left.
  cut.resize(cut.size() - 1);
  // One byte past the largest table the format holds is refused before it is read.
  std::string huge = Table(good);
  huge.resize(4 * (kProvinceCount + 1) + 12 * 100000 + 1, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const char* report;
  };
  // Each case breaks one rule and names a part of its own report, so a refusal for another reason
  // fails the test. The ids 0 and 2608 probe both ends of the neighbour range.
  const Case cases[] = {
      {"descending starts", descending, "not ascending"},
      {"cut short", cut, "entry count beyond the file"},
      {"header only", std::string(100, '\0'), "missing or short"},
      {"larger than the format", huge, "larger than the format allows"},
      {"neighbour 0", Table({{1, {{0, 0, 0}}}}), "neighbour outside"},
      {"neighbour 2608", Table({{1, {{2608, 0, 0}}}}), "neighbour outside"},
      {"kind 5", Table({{1, {{2, 5, 0}}}}), "unknown kind"},
      {"through 2608", Table({{1, {{2, 3, 2608}}}}), "through-province outside"},
  };
  for (const Case& c : cases) {
    // Lists are loaded anew before each bad table. Without them the empty lists checked below
    // would prove nothing about what the failed read clears.
    ReadSmallGraph();
    prompts.clear();
    Put("map/adjacent.tbl", c.bytes);
    EXPECT_FALSE(map.ReadAdjacency("map\\adjacent.tbl")) << c.what;
    EXPECT_TRUE(Prompted(c.report)) << c.what;
    for (uint32_t p = 0; p < kProvinceCount; ++p) ASSERT_EQ(GetProvince(p)->stored_neighbour_count, 0) << c.what;
  }
}

TEST_F(ProvinceGraph, DefinitionsReKindAdjacentPairsAndAddNewOnesBeforeTheRiverEntries) {
  // Definitions pass over provinces without an area, so every existing province named in the rows
  // needs one.
  for (uint32_t id : {10u, 20u, 30u, 31u, 40u}) GetProvince(id)->area = 1;
  GetProvince(40)->terrain = kTerrainRiver;
  Put("map/adjacent.tbl", Table({{10, {{20, 0, 0}, {40, 0, 0}}}, {20, {{10, 0, 0}}}, {40, {{10, 0, 0}}}}));
  ASSERT_TRUE(map.ReadAdjacency("map\\adjacent.tbl"));
  Country owner(5);
  GetProvince(20)->owner = &owner;
  // The border counts while the entry has kind 0, so its loss further down comes from the
  // definition alone.
  ASSERT_TRUE(GetProvince(10)->BordersOwnedBy(&owner));
  // No terminator: the table ends at the end of the file.
  Put("map/adj-defs.csv",
      "From;To;Type;Through\r\n"
      "10;20;impassable;0\r\n"
      "10;30;Impassable;0\r\n"
      "5000;10;sea;0\r\n"
      "10;2700;sea;0\r\n"
      "10;31;canal;2430\r\n");
  // The two rows with unknown provinces are reported and skipped, and the canal row after them
  // still takes effect. The type is matched in either case of its first letter.
  ReadAdjacencyDefinitions();
  const Province& p10 = *GetProvince(10);
  EXPECT_EQ(KindOf(p10, 20), 4);
  // One row changes the entries on both sides, so the pair cannot differ by direction.
  EXPECT_EQ(KindOf(*GetProvince(20), 10), 4);
  EXPECT_FALSE(p10.BordersOwnedBy(&owner));
  // An impassable neighbour stays adjacent; only the passable query and the border queries leave
  // it out.
  EXPECT_TRUE(p10.IsAdjacentTo(20));
  EXPECT_FALSE(p10.IsPassablyAdjacentTo(20));
  // New pairs join the usable entries, in front of the river province.
  EXPECT_EQ(Ids(p10), (std::vector<int32_t>{20, 30, 31, 40}));
  EXPECT_EQ(p10.neighbour_count, 3);
  // Only 30 and 31 are additions. The entry for 20 existed already and just changed its kind.
  EXPECT_EQ(p10.neighbour_additions, 2);
  EXPECT_EQ(KindOf(p10, 30), 4);
  EXPECT_EQ(KindOf(p10, 31), 3);
  EXPECT_EQ(p10.neighbours[2].through, 2430);
  // Province 30 had no list before; the new pair gave it the entry back to 10.
  EXPECT_EQ(Ids(*GetProvince(30)), (std::vector<int32_t>{10}));
  EXPECT_EQ(GetProvince(31)->neighbour_count, 1);
  EXPECT_TRUE(Prompted("province 5000 does not exist"));
  EXPECT_TRUE(Prompted("province 2700 does not exist"));
}

TEST_F(ProvinceGraph, DefinitionsStopAtANegativeFirstIdAndPassOverProvincesWithoutArea) {
  for (uint32_t id : {10u, 20u, 30u}) GetProvince(id)->area = 1;
  // 11 has no area: its id is passed over and 10 is read as the next first id.
  Put("map/adj-defs.csv", "From;To;Type;Through\r\n11;10;20;sea;0\r\n-1;-1;;-1\r\n10;30;sea;0\r\n");
  // After 11 is passed over, the fields 10, 20, sea and 0 form a whole row. The -1 then ends the
  // reading, so the pair 10 and 30 is not added.
  ReadAdjacencyDefinitions();
  EXPECT_EQ(Ids(*GetProvince(10)), (std::vector<int32_t>{20}));
  EXPECT_EQ(KindOf(*GetProvince(10), 20), 2);
  EXPECT_TRUE(GetProvince(10)->crossing);
  EXPECT_EQ(GetProvince(30)->stored_neighbour_count, 0);
  // Passing over a province without area is silent, unlike an id that does not exist.
  EXPECT_TRUE(prompts.empty());
}

TEST_F(ProvinceGraph, BorderQueriesLookAtPassableUsableNeighbours) {
  Country a(5), b(6);
  GetProvince(11)->owner = &a;
  GetProvince(11)->controller = &a;
  GetProvince(12)->owner = &b;
  GetProvince(12)->controller = &a;
  GetProvince(13)->owner = &b;
  GetProvince(13)->controller = &b;
  const NeighbourEntry entries[] = {{11, 0, 0}, {12, 0, 0}, {13, 4, 0}};
  struct Case {
    int32_t usable;
    bool ownedAndControlledA, controlledA, ownedB, controlledB;
  };
  const Case cases[] = {
      {0, false, false, false, false},
      {1, true, true, false, false},
      {2, true, true, true, false},
      {3, true, true, true, false},  // the impassable entry counts for nothing
  };
  Province& p = *GetProvince(10);
  for (const Case& c : cases) {
    // The same three entries are stored each time and only the usable count grows. At 2, province
    // 12 adds b as owner but not as controller; at 3, province 13 would add b as controller if its
    // kind were not 4.
    p.SetNeighbours(entries, 3, c.usable);
    EXPECT_EQ(p.BordersOwnedAndControlledBy(&a), c.ownedAndControlledA) << c.usable;
    EXPECT_EQ(p.BordersControlledBy(&a), c.controlledA) << c.usable;
    EXPECT_EQ(p.BordersOwnedBy(&b), c.ownedB) << c.usable;
    EXPECT_EQ(p.BordersControlledBy(&b), c.controlledB) << c.usable;
  }
  EXPECT_TRUE(GetProvince(11)->HasSameController(12));
  EXPECT_FALSE(GetProvince(12)->HasSameController(13));
  EXPECT_TRUE(GetProvince(20)->HasSameController(21));  // neither has a controller
  // An id without a province gives false, even though 20 has no controller that could differ.
  EXPECT_FALSE(GetProvince(20)->HasSameController(9999));
}

TEST_F(ProvinceGraph, StraitsFollowTheirGuardsController) {
  Country guard(5), sailor(6);
  auto sea = [](uint32_t id, int32_t region) {
    GetProvince(id)->terrain = kTerrainOcean;
    GetProvince(id)->region = region;
  };
  sea(100, 95);   // Black Sea
  sea(101, 97);   // Western Mediterranean
  sea(102, 96);   // Baltic Sea
  sea(103, 96);
  sea(104, 106);  // North Sea
  // The controller of 409 decides over the passage at 397, and that of 294 over the one at 290.
  GetProvince(409)->controller = &guard;
  GetProvince(294)->controller = &guard;
  // Through the straits when the guard of 397 lets the country's units pass.
  for (uint8_t access : {0, 1}) {
    // Only the guard's relation towards country 6, the sailor, is set; the sailor's own relations
    // stay untouched.
    guard.relations.Get(6).coBelligerent = access;
    EXPECT_EQ(GetProvince(100)->CanSailBetween(&sailor, 101), access == 1) << int(access);
    EXPECT_EQ(GetProvince(101)->CanSailBetween(&sailor, 100), access == 1) << int(access);
    EXPECT_EQ(GetProvince(397)->IsCanalClosedTo(&sailor), access == 0);
  }
  // Out of the Baltic while 290's guard is at peace with the country.
  for (uint8_t war : {0, 1}) {
    // The coBelligerent mark is still 1 from the loop above, so war closes this passage in spite
    // of it.
    guard.relations.Get(6).war = war;
    EXPECT_EQ(GetProvince(102)->CanSailBetween(&sailor, 104), war == 0) << int(war);
    EXPECT_EQ(GetProvince(104)->CanSailBetween(&sailor, 102), war == 0) << int(war);
    // Both provinces are in region 96, so the route passes no strait and war does not matter.
    EXPECT_TRUE(GetProvince(102)->CanSailBetween(&sailor, 103)) << int(war);
  }
  // The guard's own ships, a guard without controller, land provinces.
  EXPECT_FALSE(GetProvince(290)->IsCanalClosedTo(&guard));
  // The war flag is still 1 here; without a controller there is no guard left to close the
  // passage.
  GetProvince(294)->controller = nullptr;
  EXPECT_TRUE(GetProvince(102)->CanSailBetween(&sailor, 104));
  EXPECT_FALSE(GetProvince(102)->CanSailBetween(&sailor, 5));
  EXPECT_FALSE(GetProvince(5)->CanSailBetween(&sailor, 102));
}

TEST_F(ProvinceGraph, NavalDistancesLoadOnlyForTheirNavalIndexCount) {
  NavalIndexCount = 3;
  GetProvince(7)->naval_index = 0;
  GetProvince(8)->naval_index = 2;
  std::vector<float> table(static_cast<size_t>(kMaxNavalIndices) * kMaxNavalIndices, 0.0f);
  // The table is a full square with rows of kMaxNavalIndices, whatever the count in use. The
  // distance between indices 0 and 2 is stored in both directions.
  table[2] = table[2 * kMaxNavalIndices] = 12.5f;
  auto file = [&](uint32_t check, size_t cut) {
    std::string bytes;
    AddU32(bytes, check);
    bytes.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(float));
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  struct Case {
    uint32_t check;
    size_t cut;
    float distance;
  };
  // The first word must equal NavalIndexCount, here 3, and not a byte may be missing. The good
  // file comes first, so the zeros afterwards also show that a refused load drops the 12.5 loaded
  // before.
  const Case cases[] = {{3, 0, 12.5f}, {4, 0, 0.0f}, {2, 0, 0.0f}, {3, 1, 0.0f}};
  for (const Case& c : cases) {
    Put("map/navaldist.tbl", file(c.check, c.cut));
    LoadNavalDistances();
    EXPECT_FLOAT_EQ(GetProvince(7)->GetNavalDistance(8), c.distance) << c.check << "/" << c.cut;
    EXPECT_FLOAT_EQ(GetProvince(8)->GetNavalDistance(7), c.distance) << c.check << "/" << c.cut;
    EXPECT_FLOAT_EQ(GetProvince(7)->GetNavalDistance(7), 0.0f);
    // Province 9 is given no naval index in this test, and its distance is 0.
    EXPECT_FLOAT_EQ(GetProvince(9)->GetNavalDistance(7), 0.0f);
  }
}

}  // namespace
