// An air group read with more wings than the misc table allows: the host makes a second group
// and moves the extra wings there, and both machines end with the same two groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/ScriptTestSupport.h"
#include "military/Unit.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;
const GameDate kStart(0, 1, 0, 1936);
constexpr uint32_t kGroupId = 500, kFirstWing = 600;

class CountryAirGroup : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    world.StartTwoCountries(kStart, kA, kB, 8, [this](int machine) {
      TheGlobals->combatValues[41] = 41.0f;
      world.AtEnd(machine, [] {
        std::vector<Unit*> all;
        for (ListNode<Unit*>* n = CountryTable[kA]->units.GetHead(); n; n = n->next)
          if (!n->deleted) all.push_back(n->value);
        CountryTable[kA]->units.RemoveAll();
        for (Unit* u : all) delete u;
      });
    });
  }

  // The group's block as a saved game holds it: its id, place and `wings` wings with ids.
  static std::string Block(int wings) {
    std::string block = "id = { type = 4712 id = " + std::to_string(kGroupId) + " } location = 7 ";
    for (int i = 0; i < wings; ++i)
      block += "division = { id = { type = 4712 id = " + std::to_string(kFirstWing + i) + " } strength = 100.0000 } ";
    return block + "}";
  }
  // The current machine reads the group for A, as the scenario reader does.
  void Read(int wings) {
    auto* group = new AirUnit(kNullId, CountryTable[kA]);
    group->SetOwner(CountryTable[kA]);
    CountryTable[kA]->units.AddTail(group);
    ASSERT_EQ(group->Load(Reader(Block(wings))), 0);
  }
  // A's air groups on the current machine: id and wing ids, in list order.
  static std::vector<std::pair<uint32_t, std::vector<uint32_t>>> Groups() {
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> out;
    for (ListNode<Unit*>* n = CountryTable[kA]->units.GetHead(); n; n = n->next) {
      if (n->deleted || !n->value->IsAir()) continue;
      std::vector<uint32_t> wings;
      for (ListNode<Division*>* d = n->value->divisions.GetHead(); d; d = d->next)
        if (!d->deleted) wings.push_back(uint32_t{d->value->GetTypedId()->id});
      EXPECT_EQ(n->value->location, 7u);
      out.push_back({uint32_t{n->value->GetTypedId()->id}, wings});
    }
    return out;
  }

  TwoMachines world;
};

TEST_F(CountryAirGroup, TheHostSplitsAnOverFullGroupAndBothMachinesHoldTheSameTwo) {
  world.Use(TwoMachines::kClient);
  Read(43);
  world.Use(TwoMachines::kHost);
  Read(43);
  world.Settle();
  world.Use(TwoMachines::kHost);
  const auto host = Groups();
  ASSERT_EQ(host.size(), 2u);
  EXPECT_EQ(host[0].first, kGroupId);
  EXPECT_EQ(host[0].second.size(), 41u);
  EXPECT_EQ(host[1].second, (std::vector<uint32_t>{kFirstWing + 41, kFirstWing + 42}));
  world.Use(TwoMachines::kClient);
  EXPECT_EQ(Groups(), host) << "the client follows the host's word only";
}

TEST_F(CountryAirGroup, AGroupAtTheLimitStaysWhole) {
  Read(41);
  world.Settle();
  world.Use(TwoMachines::kHost);
  const auto groups = Groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].second.size(), 41u);
  EXPECT_TRUE(world.machine(TwoMachines::kClient).inbox.empty());
}

}  // namespace
