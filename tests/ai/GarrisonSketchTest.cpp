// The province sketches the land plans walk neighbours through: over every change of the
// province graph and of the array they list what a walk of the records finds, in its order.
#include <gtest/gtest.h>

#include <vector>

#include "ai/plans/Garrison.h"
#include "ai/plans/GarrisonSketch.h"
#include "world/Province.h"

namespace {

std::vector<uint32_t> FromRecord(const Province* p) {
  std::vector<uint32_t> out;
  for (int32_t i = 0; p->neighbours && i < p->neighbour_count; ++i)
    if (p->neighbours[i].kind != kNeighbourImpassable)
      if (const Province* next = GetProvince(static_cast<uint32_t>(p->neighbours[i].id)))
        out.push_back(next->GetId());
  return out;
}

std::vector<uint32_t> FromSketch(const Province* p) {
  std::vector<uint32_t> out;
  garrison::ForEachPassableNeighbour(p, [&](Province& n) { out.push_back(n.GetId()); });
  return out;
}

void ExpectSameWalks(uint32_t size) {
  for (uint32_t id = 0; id < size; ++id) {
    const Province* p = GetProvince(id);
    ASSERT_EQ(FromSketch(p), FromRecord(p)) << "province " << id;
    EXPECT_EQ(garrison::HasPassableNeighbour(p), !FromRecord(p).empty()) << "province " << id;
    const garrison::ProvinceSketch& s = garrison::SketchOf(p);
    if (s.complete) {
      EXPECT_EQ(s.id, id);
    }
    // A test that stops at the second neighbour sees the same one.
    int seen = 0;
    uint32_t second = 0;
    garrison::AnyPassableNeighbour(p, [&](const Province& n) {
      second = n.GetId();
      return ++seen == 2;
    });
    const std::vector<uint32_t> plain = FromRecord(p);
    if (plain.size() >= 2) {
      EXPECT_EQ(second, plain[1]) << "province " << id;
    }
    // What the garrison weighs rides in the same entry: it agrees with the record when asked and
    // when remembered, and leaves the neighbours as they were.
    for (int asked = 0; asked < 2; ++asked) {
      const garrison::ProvinceSketch& facts = garrison::SketchOf(p);
      EXPECT_EQ(garrison::HasBeaches(facts, p), p->beaches > 0) << "province " << id;
      EXPECT_EQ(garrison::WithoutBattles(facts, p), !p->combats) << "province " << id;
      EXPECT_EQ(garrison::RevoltRiskOf(facts, p), p->revolt_risk) << "province " << id;
      EXPECT_EQ(garrison::IsIsland(facts, p), p->IsIsland()) << "province " << id;
      EXPECT_EQ(garrison::HasBeaches(facts, p), p->beaches > 0) << "province " << id;
    }
    EXPECT_EQ(FromSketch(p), plain) << "province " << id;
  }
}

std::vector<NeighbourEntry> Entries(std::initializer_list<std::pair<int32_t, int32_t>> idKinds) {
  std::vector<NeighbourEntry> out;
  for (const auto& [id, kind] : idKinds) out.push_back({id, kind, 0});
  return out;
}

void Set(uint32_t id, const std::vector<NeighbourEntry>& entries, int32_t usable) {
  GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()), usable);
}

TEST(GarrisonSketch, ListsWhatTheRecordsListAcrossGraphAndArrayChanges) {
  CreateProvinceArray(40);
  // Beaches and revolt risks beside the neighbours, some in the entries of neighbouring ids.
  for (uint32_t id : {1u, 2u, 7u, 8u}) GetProvince(id)->beaches = 1;
  GetProvince(1)->revolt_risk = 30;
  GetProvince(7)->revolt_risk = 255;
  GetProvince(2)->revolt_risk = 300;  // beyond what is remembered
  NoteRevoltRiskChanged();
  // Impassable entries, ids outside the array, a river entry beyond the usable ones.
  Set(1, Entries({{2, 0}, {3, kNeighbourImpassable}, {4, 1}, {99, 0}, {-5, 0}, {5, 2}, {6, 3}}), 6);
  Set(2, Entries({{1, 0}}), 1);
  Set(3, Entries({{1, kNeighbourImpassable}}), 1);
  // More passable neighbours than an entry holds.
  std::vector<NeighbourEntry> many;
  for (int32_t i = 10; i < 30; ++i) many.push_back({i, i % 5 == 0 ? kNeighbourImpassable : 0, 0});
  Set(7, many, static_cast<int32_t>(many.size()));
  // Sea around some: 12 has only sea, 8 sea and land behind an impassable entry, 4 is sea.
  for (uint32_t id : {4u, 9u, 20u}) GetProvince(id)->terrain = kTerrainOcean;
  Province::NoteSeaLayoutChanged();
  Set(8, Entries({{4, 1}, {9, 0}, {2, kNeighbourImpassable}}), 3);
  Set(12, Entries({{9, 0}, {20, 1}}), 2);
  ExpectSameWalks(40);
  EXPECT_TRUE(garrison::IsIsland(garrison::SketchOf(GetProvince(12)), GetProvince(12)));
  // Terrain told anew: the island's sea becomes land.
  GetProvince(9)->terrain = 0;
  Province::NoteSeaLayoutChanged();
  ExpectSameWalks(40);
  EXPECT_FALSE(garrison::IsIsland(garrison::SketchOf(GetProvince(12)), GetProvince(12)));

  // Taken once, then changed: replaced, grown, emptied; risks told anew.
  GetProvince(1)->revolt_risk = 5;
  GetProvince(8)->revolt_risk = 12;
  NoteRevoltRiskChanged();
  Set(2, Entries({{8, 0}, {9, kNeighbourImpassable}, {1, 2}}), 3);
  GetProvince(3)->AddNeighbour({4, 0, 0});
  GetProvince(1)->SetNeighbour(0, {9, kNeighbourImpassable, 0});
  Set(5, {}, 0);
  ExpectSameWalks(40);

  // A new, smaller array: ids beyond it are no neighbours any more.
  DestroyProvinceArray();
  CreateProvinceArray(12);
  Set(1, Entries({{2, 0}, {11, 0}, {12, 0}, {30, 0}}), 4);
  Set(11, Entries({{1, 0}, {2, 1}}), 2);
  ExpectSameWalks(12);
  DestroyProvinceArray();
}

TEST(GarrisonSketch, AProvinceOutsideTheArrayIsWalkedThroughItsRecord) {
  CreateProvinceArray(10);
  Set(2, Entries({{1, 0}}), 1);
  Province loose;
  const std::vector<NeighbourEntry> entries = Entries({{2, 0}, {3, kNeighbourImpassable}, {4, 1}});
  loose.SetNeighbours(entries.data(), 3, 3);
  EXPECT_EQ(FromSketch(&loose), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(garrison::SketchOf(&loose).complete, 0);
  ExpectSameWalks(10);
  DestroyProvinceArray();
}

}  // namespace
