// Areas, regions, continents and climates: names, keys, neighbour lists and colours.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

// Pins down the geography tables and the global lists built on them: name lookup, text keys,
// neighbour lists, map colours and the epoch shared by the province lists. The first two tests
// read only constant tables and loaded texts. The others use a fixture that creates the provinces
// and empties the global lists around each test, since those lists would otherwise carry over.
// This helper copies a list in order, so the comparisons check order and duplicates as well as
// content.
std::vector<int32_t> Values(const List<int32_t>& list) {
  std::vector<int32_t> out;
  for (auto* n = list.GetHead(); n; n = n->next) out.push_back(n->value);
  return out;
}

TEST(Geography, NamesAreFoundWithoutRegardToCase) {
  struct Case {
    int32_t (*find)(const char*);
    const char* name;
    int32_t index;
  };
  // Index 0 stands for no match: an unknown name, the placeholder "-" and a null pointer all give
  // it. Apart from case a name must match the table's own spelling, which can differ from the
  // key's, as region 108 shows here and in the next test.
  const Case cases[] = {
      {FindAreaIndex, "adelaide", 1},        {FindAreaIndex, "ADELAIDE", 1},
      {FindAreaIndex, "Atlantis", 0},        {FindAreaIndex, "-", 0},
      {FindAreaIndex, nullptr, 0},           {FindAreaIndex, "lake", 441},
      {FindAreaIndex, "east north sea", 592}, {FindRegionIndex, "black sea", 95},
      {FindRegionIndex, "North Atlatic", 108}, {FindRegionIndex, "Lakes", 0},
      {FindContinentIndex, "europe", 3},     {FindContinentIndex, "Antarctica", 0},
      {FindClimateIndex, "ARID", 8},         {FindClimateIndex, "-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.find(c.name), c.index) << (c.name ? c.name : "(null)");
  // The counts include the placeholder at 0, so 593 areas means indices 0 to 592, the last being
  // the sea found above.
  EXPECT_EQ(kAreaTable.count, 593);
  EXPECT_EQ(kRegionTable.count, 148);
  EXPECT_EQ(kContinentTable.count, 7);
  EXPECT_EQ(kClimateTable.count, 9);
  EXPECT_STREQ(GetAreaName(33), "Bavaria");
  EXPECT_STREQ(GetAreaName(9999), "-");
}

TEST(Geography, KeysFollowTheNameRuleAndItsExceptions) {
  struct Case {
    const GeographyTable* table;
    int32_t index;
    const char* key;
  };
  // Besides a plain entry or two per table, these are the keys a general rule would get wrong:
  // region 0 has no "-", regions 51 and 60 end in an underscore, and areas 516 and 520 lack the
  // AREA_ prefix. Keys look up the language texts, so they must match to the letter.
  const Case cases[] = {
      {&kContinentTable, 0, "CON_-"},          {&kContinentTable, 1, "CON_NAmerica"},
      {&kClimateTable, 0, "CLIMATE_-"},        {&kClimateTable, 5, "CLIMATE_MEDITERRANEAN"},
      {&kRegionTable, 0, "REG"},               {&kRegionTable, 34, "REGION_GERMANY"},
      {&kRegionTable, 51, "REGION_KRASNOYARSK_"}, {&kRegionTable, 60, "REGION_NORTHEAST_US_"},
      {&kRegionTable, 94, "REG_Lake"},         {&kRegionTable, 95, "SEAREGION_BLACK_SEA"},
      {&kRegionTable, 108, "SEAREGION_NORTH_ATLANTIC"}, {&kRegionTable, 119, "SEAREGION_CENTRAL_MID_ATLANTIC_RIDGE"},
      {&kAreaTable, 0, "AREA_-"},              {&kAreaTable, 10, "AREA_ALPES_PROVENCE"},
      {&kAreaTable, 79, "AREA_CONNECTICUT_RHODE_ISLAND"}, {&kAreaTable, 115, "AREA_GEORGIA"},
      {&kAreaTable, 360, "AREA_ST.HELENA"},    {&kAreaTable, 441, "AREA_Lake"},
      {&kAreaTable, 516, "NORTHERN_SEA_OF_LABRADOR"}, {&kAreaTable, 520, "CANADA_MARITIMES"},
      {&kAreaTable, 590, "AREA_PERNANBUCO_PLAIN"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.table->Key(c.index), c.key) << c.index;
  // The texts are the language texts of those keys.
  EXPECT_EQ(std::string(GetRegionText(94)), GetText("REG_Lake"));
  EXPECT_EQ(std::string(GetRegionText(0)), GetText("REG"));
}

class GeographyLists : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    ClearGeographyLists();
  }
  void TearDown() override {
    // The lists can hold pointers to provinces, so they are emptied while the province array still
    // exists.
    ClearGeographyLists();
    DestroyProvinceArray();
  }
  // Describes one side of a border only; a test that wants two provinces to touch names each in
  // the other's list.
  static void Place(uint32_t id, int32_t area, int32_t region, const std::vector<int32_t>& neighbours) {
    Province& p = *GetProvince(id);
    p.area = area;
    p.region = region;
    std::vector<NeighbourEntry> entries;
    for (int32_t n : neighbours) entries.push_back({n, 0, 0});
    p.SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()), static_cast<int32_t>(entries.size()));
  }
};

TEST_F(GeographyLists, LakesAddNothingToTheirOwnListsButCountAsNeighbours) {
  Place(1, 5, 10, {2, 3, 4});
  Place(2, kLakeArea, kLakeRegion, {1});
  Place(3, 6, 11, {1});
  Place(4, 6, 11, {1});
  BuildGeographyNeighbours();
  // Province 1 meets the lake first and then 3 and 4, both of area 6, so the list keeps that order
  // and holds 6 once. Province 2 also touches area 5, yet the lake's own list stays empty.
  EXPECT_EQ(Values(AreaNeighbours[5]), (std::vector<int32_t>{kLakeArea, 6}));
  EXPECT_EQ(Values(AreaNeighbours[6]), (std::vector<int32_t>{5}));
  EXPECT_TRUE(AreaNeighbours[kLakeArea].IsEmpty());
  EXPECT_EQ(Values(RegionNeighbours[10]), (std::vector<int32_t>{kLakeRegion, 11}));
  EXPECT_TRUE(RegionNeighbours[kLakeRegion].IsEmpty());
  EXPECT_TRUE(AreasAreNeighbours(5, 6));
  EXPECT_FALSE(AreasAreNeighbours(6, kLakeArea));
  // An index below the table answers false instead of being used to read a list.
  EXPECT_FALSE(AreasAreNeighbours(-1, 5));
  // Each game starts with empty lists, the region lists too.
  ClearGeographyLists();
  EXPECT_TRUE(AreaNeighbours[5].IsEmpty());
  EXPECT_TRUE(RegionNeighbours[10].IsEmpty());
}

TEST_F(GeographyLists, GreedyColoursGoByTheLowerIndices) {
  // 1 alone; 2 beside 1; 3 beside 1 and 2; 4 beside only the higher 5, which holds 0 then.
  AreaNeighbours[2].AddTail(1);
  AreaNeighbours[3].AddTail(1);
  AreaNeighbours[3].AddTail(2);
  AreaNeighbours[4].AddTail(5);
  AreaNeighbours[5].AddTail(4);
  RegionNeighbours[7].AddTail(6);
  // Colours start at 3 and each index takes the lowest one its listed neighbours do not hold. Area
  // 2 sees 3 on area 1 and takes 4; area 3 sees 3 and 4 and takes 5. Area 4 sees only a 0 on area
  // 5 and takes 3, after which area 5 must take 4. Index 0 is no area and keeps 0.
  AssignGeographyColours();
  EXPECT_EQ(AreaColours[0], 0);
  EXPECT_EQ(AreaColours[1], 3);
  EXPECT_EQ(AreaColours[2], 4);
  EXPECT_EQ(AreaColours[3], 5);
  EXPECT_EQ(AreaColours[4], 3);
  EXPECT_EQ(AreaColours[5], 4);
  // The last area has no neighbours here, so its 3 shows that the colouring reaches the end of the
  // table.
  EXPECT_EQ(AreaColours[kAreaCount - 1], 3);
  EXPECT_EQ(RegionColours[0], 0);
  EXPECT_EQ(RegionColours[6], 3);
  EXPECT_EQ(RegionColours[7], 4);
}

// Readers of many province lists ask the one epoch they share: it must move with every change
// to any area, region or continent list, whichever writer makes it, and only then.
TEST_F(GeographyLists, EveryChangeToAProvinceListMovesTheSharedEpoch) {
  Province* a = GetProvince(1);
  Province* b = GetProvince(2);
  Province* c = GetProvince(3);
  // A source for AddAll, filled before the loop first reads the epoch so that its own change is
  // not counted.
  ProvinceFiling other;
  other.AddTail(c);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool changes;
  };
  // The cases run in order on the same lists, and each relies on what the earlier ones left. The
  // first four make area 450 read b, c, c, a, which gives the later removals something to find,
  // while area 451 holds only c when b is removed from it. Moving or dropping a case can change
  // what the following ones should expect.
  const Case cases[] = {
      {"added at an area's tail", [&] { AreaProvinces[450].AddTail(a); }, true},
      {"added at its head", [&] { AreaProvinces[450].AddHead(b); }, true},
      {"inserted before the tail", [&] { AreaProvinces[450].InsertBefore(c, AreaProvinces[450].GetTail()); },
       true},
      {"inserted after the head", [&] { AreaProvinces[450].InsertAfter(c, AreaProvinces[450].GetHead()); },
       true},
      {"another list's provinces added", [&] { AreaProvinces[451].AddAll(other); }, true},
      {"a province removed", [&] { AreaProvinces[450].Remove(c); }, true},
      {"a province not listed removed", [&] { AreaProvinces[451].Remove(b); }, false},
      {"a node removed", [&] { AreaProvinces[450].RemoveNode(AreaProvinces[450].GetHead()); }, true},
      {"no node removed", [&] { AreaProvinces[450].RemoveNode(nullptr); }, false},
      {"locked: nothing yet", [&] { AreaProvinces[450].Lock(); }, false},
      {"a province marked while locked", [&] { AreaProvinces[450].Remove(a); }, true},
      {"unlocked: the marked one freed", [&] { AreaProvinces[450].Unlock(); }, true},
      {"a region's list added to", [&] { RegionProvinces[10].AddTail(a); }, true},
      {"a continent's list added to", [&] { ContinentProvinces[3].AddTail(a); }, true},
      {"an area's list emptied", [&] { AreaProvinces[451].RemoveAll(); }, true},
      {"a region's list cleared", [&] { RegionProvinces[10].Clear(); }, true},
      {"every list emptied", [] { ClearGeographyLists(); }, true},
  };
  // Covers the four lists that the cases name. A case that uses another list needs it added here,
  // or the second check below cannot see that list's version move.
  const auto versions = [] {
    std::vector<uint64_t> out;
    for (const auto* lists :
         {&AreaProvinces[450], &AreaProvinces[451], &RegionProvinces[10], &ContinentProvinces[3]})
      out.push_back(lists->GetVersion());
    return out;
  };
  for (const Case& k : cases) {
    const uint64_t epoch = ProvinceFiling::GetEpoch();
    const std::vector<uint64_t> before = versions();
    k.change();
    // Only a difference is tested, not its size, so one change may move the epoch by more than one
    // step, as emptying many lists might.
    EXPECT_EQ(ProvinceFiling::GetEpoch() != epoch, k.changes) << k.what;
    // The epoch answers for the lists: whenever one's version moved, it moved too.
    if (versions() != before) {
      EXPECT_NE(ProvinceFiling::GetEpoch(), epoch) << k.what;
    }
  }
  EXPECT_TRUE(AreaProvinces[450].IsEmpty());
}

}  // namespace
