// The rebels' monthly orders: stacks merge, a lone unit marches on the owner's lands.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ComputerLeader.h"
#include "country/RevoltDefinition.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "ThreeCountryMap.h"

namespace {

constexpr uint32_t kNotInPlay = 200;
NetworkFacts g_network;

// The rebels hold province 3 of country 4 (which holds 1-2-3-4, capital 1).
class RebelLeaderTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    rebels = new Country(kRebelCountry);
    leader = &qortest::LeadBy<RebelLeader>(*rebels);
    CountryTable[kRebelCountry] = rebels;
    Control(3);
  }
  void TearDown() override {
    qortest::DeleteUnitsOf(rebels);
    GetProvince(3)->revoltCandidates.RemoveAll();
    RevoltDefinitions[kNotInPlay].minimum.RemoveAll();
    RevoltDefinitions[kNotInPlay].extra.RemoveAll();
    ThreeCountryMap::TearDown();
    delete rebels;
    CountryTable[kRebelCountry] = nullptr;
  }
  void Control(uint32_t id) {
    GetProvince(id)->controller = rebels;
    if (!rebels->controlled_provinces.Contains(id)) rebels->controlled_provinces.AddTail(id);
  }
  // The merges and move destinations the month's orders sent.
  struct Orders {
    int merges = 0;
    std::vector<uint32_t> moves;
  };
  Orders RunMonth() {
    RecordingSink sink;
    leader->ManageUnits();
    Orders out;
    for (const RecordedEvent& e : sink.events) {
      if (e.type == CKQEVT_REQUEST_MERGE) ++out.merges;
      if (e.type == CKQEVT_UNITMOVE_ADD_DEST) out.moves.push_back(e.At<uint16_t>(offsetof(UnitOrderPayload, destination)));
    }
    return out;
  }

  Country* rebels = nullptr;
  RebelLeader* leader = nullptr;
};

TEST_F(RebelLeaderTest, TwoUnitsInAProvinceMakeOneMergeRequestAndNoMove) {
  Army(rebels, 3, 1);
  Army(rebels, 3, 2);
  const Orders orders = RunMonth();
  EXPECT_EQ(orders.merges, 1);
  EXPECT_TRUE(orders.moves.empty());
}

TEST_F(RebelLeaderTest, ALoneUnitMarchesOnTheFirstBestProvinceOfTheOwner) {
  struct Case {
    const char* name;
    std::vector<uint32_t> rebelHeld;  // besides 3
    std::vector<int32_t> minimum, extra;
    uint32_t destination;
  } const cases[] = {
      {"the first neighbour of the owner not yet held", {}, {}, {}, 2},
      {"the next one once the first is held", {2}, {}, {}, 4},
      {"no neighbour left: the owner's capital", {2, 4}, {}, {}, 1},
      {"the nation's lands before the neighbours; of equals the first", {}, {4, 2}, {}, 4},
      {"a neighbour on the second list beats a far one on the first", {}, {1}, {2}, 2},
      {"held lands of the nation leave the neighbours", {2, 4}, {2, 4}, {}, 1},
  };
  Army(rebels, 3, 1);
  for (const Case& c : cases) {
    for (uint32_t id : {2u, 4u}) {
      GetProvince(id)->controller = computer;
      rebels->controlled_provinces.Remove(id);
    }
    for (uint32_t id : c.rebelHeld) Control(id);
    GetProvince(3)->revoltCandidates.RemoveAll();
    RevoltDefinitions[kNotInPlay].minimum.RemoveAll();
    RevoltDefinitions[kNotInPlay].extra.RemoveAll();
    if (!c.minimum.empty() || !c.extra.empty()) {
      // A nation in play is passed over.
      GetProvince(3)->revoltCandidates.AddTail(7);
      GetProvince(3)->revoltCandidates.AddTail(kNotInPlay);
      for (int32_t id : c.minimum) RevoltDefinitions[kNotInPlay].minimum.AddTail(id);
      for (int32_t id : c.extra) RevoltDefinitions[kNotInPlay].extra.AddTail(id);
    }
    const Orders orders = RunMonth();
    EXPECT_EQ(orders.merges, 0) << c.name;
    EXPECT_EQ(orders.moves, std::vector<uint32_t>{c.destination}) << c.name;
  }
}

TEST_F(RebelLeaderTest, AnOwnerWithoutACapitalGivesNoDestination) {
  Control(2);
  Control(4);
  computer->capital = 0;
  Army(rebels, 3, 1);
  EXPECT_TRUE(RunMonth().moves.empty());
}

TEST_F(RebelLeaderTest, OnAClientNothingIsMergedOrMoved) {
  Army(rebels, 3, 1);
  Army(rebels, 3, 1);
  Army(rebels, 2, 1);
  Control(2);
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  g_network = {true, false, 2u};
  const Orders orders = RunMonth();
  EXPECT_EQ(orders.merges, 0);
  EXPECT_TRUE(orders.moves.empty());
}

}  // namespace
