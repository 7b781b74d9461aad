// What the computer opponent keeps beside the provinces and the control areas: one slot per
// province id and per living area, emptied with the array of records, fresh for an area new in a
// place, and never moved while it is held.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

AIObject* Marker(int& thing) { return reinterpret_cast<AIObject*>(&thing); }

TEST(AIMapMemory, ASlotPerProvinceEmptiedWhenTheArrayIsMadeAgain) {
  int a = 0, b = 0;
  struct Case {
    const char* what;
    uint32_t before, after;
  };
  for (const Case& c : {Case{"the same size", 10, 10}, Case{"larger", 10, 16}, Case{"smaller", 10, 6}}) {
    CreateProvinceArray(c.before);
    KingMapMemory own;
    AIMapMemory::Of(GetProvince(3)).front = Marker(a);
    AIMapMemory::Of(GetProvince(4)).nukeReservation = Marker(b);
    own.Of(GetProvince(3)).garrisonNeed = 7.0f;
    EXPECT_EQ(AIMapMemory::Of(*GetProvince(3)).front, Marker(a)) << c.what;
    EXPECT_EQ(AIMapMemory::Of(GetProvince(4)).front, nullptr) << c.what << ": a slot of its own";
    EXPECT_EQ(own.Of(GetProvince(3)).garrisonNeed, 7.0f) << c.what;
    EXPECT_EQ(own.Of(GetProvince(4)).garrisonNeed, 0.0f) << c.what;
    CreateProvinceArray(c.after);
    for (uint32_t id = 0; id < c.after; ++id) {
      const AIProvinceMemory& m = AIMapMemory::Of(GetProvince(id));
      EXPECT_TRUE(!m.front && !m.responsibleAgent && !m.nukeReservation) << c.what << ", province " << id;
      EXPECT_EQ(own.Of(GetProvince(id)).garrisonNeed, 0.0f) << c.what << ", province " << id;
    }
    DestroyProvinceArray();
  }
}

TEST(AIMapMemory, AnAreaNewInAFreedPlaceStartsEmpty) {
  auto first = std::make_unique<CountryArea>();
  auto second = std::make_unique<SeaArea>();
  EXPECT_NE(first->GetId(), second->GetId());
  AIMapMemory::Of(first.get()).garrisonLack = 5;
  AIMapMemory::Of(*second).garrisonNeed = 3;
  EXPECT_EQ(AIMapMemory::Of(first.get()).garrisonLack, 5);
  EXPECT_EQ(AIMapMemory::Of(first.get()).garrisonNeed, 0) << "a slot of its own";
  const uint32_t place = first->GetId();
  const uint32_t serial = first->GetSerial();
  first.reset();
  auto next = std::make_unique<CountryArea>();
  EXPECT_EQ(next->GetId(), place) << "the freed place is taken again";
  EXPECT_NE(next->GetSerial(), serial);
  const AIAreaMemory& fresh = AIMapMemory::Of(next.get());
  EXPECT_EQ(fresh.garrisonLack, 0);
  EXPECT_EQ(fresh.garrisonNeed, 0);
  EXPECT_EQ(fresh.garrisonDivisions, 0);
  EXPECT_EQ(AIMapMemory::Of(second.get()).garrisonNeed, 3) << "the other area keeps its own";
}

TEST(AIMapMemory, AnAreasSlotStaysWhereItIsWhileMoreAreasAreMade) {
  auto held = std::make_unique<LakeArea>();
  AIAreaMemory& slot = AIMapMemory::Of(held.get());
  slot.garrisonDivisions = 4;
  std::vector<std::unique_ptr<CountryArea>> more;
  for (int i = 0; i < 2000; ++i) {
    more.push_back(std::make_unique<CountryArea>());
    AIMapMemory::Of(more.back().get()).garrisonLack = i;
  }
  EXPECT_EQ(&AIMapMemory::Of(held.get()), &slot);
  EXPECT_EQ(slot.garrisonDivisions, 4);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(AIMapMemory::Of(more[i].get()).garrisonLack, i) << i;
}

}  // namespace
