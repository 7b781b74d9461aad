// New units and merged trade agreements a peer asks for: the host takes them only from
// itself or from the player who leads the country they name.
#include <gtest/gtest.h>

#include <cstddef>

#include "country/Country.h"
#include "military/Unit.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kHostCountry = 1, kClientCountry = 2;
const GameDate kStart(0, 1, 0, 1936);

class ForgedRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kHostCountry, kClientCountry, 3, [](int) {
      for (uint32_t id = 1; id <= 3; ++id) {
        Country* holder = CountryTable[id == 3 ? kClientCountry : kHostCountry];
        GetProvince(id)->owner = GetProvince(id)->controller = holder;
      }
    });
  }
  // Frees the unit of the id on both machines when the fixture ends.
  void Release(const TypedId& id) {
    for (int i : {TwoMachines::kHost, TwoMachines::kClient})
      world.AtEnd(i, [id] { delete TwoMachines::UnitOf(id); });
  }

  TwoMachines world;
};

TEST_F(ForgedRequests, AClientCreatesUnitsOnlyForItsOwnCountryOnTheHost) {
  enum Kind { kArmy, kAir, kFleet };
  uint32_t next = 0;
  for (Kind kind : {kArmy, kAir, kFleet}) {
    const TypedId forged(4800, ++next), own(4800, ++next);
    Release(forged);
    Release(own);
    world.Use(TwoMachines::kClient);
    auto create = [kind](uint32_t country, const TypedId& id, uint32_t province) {
      Country& c = *CountryTable[country];
      if (kind == kArmy) c.PostCreateArmy(id, province, kNullId, "");
      else if (kind == kAir) c.PostCreateAir(id, province, kNullId, "");
      else c.PostCreateFleet(id, province, kNullId, "");
    };
    create(kHostCountry, forged, 1);
    create(kClientCountry, own, 3);
    // An air group without a base is not made anywhere: the host must match the client.
    const bool madeOnClient = TwoMachines::UnitOf(own) != nullptr;
    if (kind == kArmy) {
      ASSERT_TRUE(madeOnClient);
    }
    world.Pump();
    world.Use(TwoMachines::kHost);
    const size_t before = CountryTable[kHostCountry]->units.GetCount();
    world.Deliver(TwoMachines::kHost);
    EXPECT_EQ(TwoMachines::UnitOf(forged), nullptr) << "kind " << kind << ": the forged unit is dropped";
    EXPECT_EQ(CountryTable[kHostCountry]->units.GetCount(), before) << "kind " << kind;
    EXPECT_EQ(TwoMachines::UnitOf(own) != nullptr, madeOnClient) << "kind " << kind << ": the client's own unit";
    if (madeOnClient && TwoMachines::UnitOf(own)) {
      EXPECT_EQ(TwoMachines::UnitOf(own)->owner, CountryTable[kClientCountry]);
    }
  }
}

}  // namespace
