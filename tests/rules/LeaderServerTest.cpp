#include "rules/LeaderServer.h"

#include <gtest/gtest.h>

#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "rules/RequestWorld.h"

namespace {

class LeaderServerTest : public RequestWorld {
 protected:
  // A province of the country, its centre at x.
  void Place(uint32_t id, int32_t x, Country* controller) {
    Province* p = GetProvince(id);
    p->bounding_box[0] = x - 10;
    p->bounding_box[2] = x + 10;
    p->bounding_box[1] = 100;
    p->bounding_box[3] = 120;
    p->controller = controller;
    if (controller) controller->controlled_provinces.AddTail(id);
  }

  Leader* MakeLeader(int32_t category) {
    auto* leader = new Leader(kNullId);
    leader->AssignNewId();
    leader->SetCategory(category);
    leader->SetCountry(&A());
    leaders.emplace_back(leader);
    return leader;
  }

  size_t Count(uint16_t type) const {
    size_t n = 0;
    for (const auto& d : delivered) n += d.type == type ? 1 : 0;
    return n;
  }

  void TearDown() override {
    leaders.clear();
    RequestWorld::TearDown();
  }

  std::vector<std::unique_ptr<Leader>> leaders;
};

TEST_F(LeaderServerTest, NearestProvinceCountsAcrossTheSeam) {
  Place(1, 29800, &B());  // the enemy's, at the east edge
  Place(2, 200, &A());    // just across the seam
  Place(3, 14000, &A());  // nearer without the wrap
  Leader* leader = MakeLeader(0);
  EXPECT_EQ(FindLeaderProvince(leader, 1), 2u);
  // An own province is kept.
  EXPECT_EQ(FindLeaderProvince(leader, 3), 3u);
}

TEST_F(LeaderServerTest, AirLeaderWithoutAirUnitsOrdersOne) {
  Place(2, 200, &A());
  Leader* leader = MakeLeader(2);
  leader->location = 2;
  const TypedId unit = ChooseUnitForLeader(leader);
  EXPECT_FALSE(unit.IsNull());
  ASSERT_EQ(Count(CKQEVT_CREATE_AIR), 1u);
  for (const auto& d : delivered)
    if (d.type == CKQEVT_CREATE_AIR) {
      EXPECT_EQ(d.receiver, TypedId(3, kA));
      EXPECT_EQ(d.U32(14), 2u);
      EXPECT_EQ(d.Id(24), unit);
      EXPECT_EQ(d.Id(30), *leader->GetTypedId());
      EXPECT_EQ(d.send, 1);
    }
}

TEST_F(LeaderServerTest, DormantOrUnknownLeadersAreIgnored) {
  LeaderServer server;
  Place(2, 200, &A());
  Leader* leader = MakeLeader(2);
  leader->location = 2;
  leader->dormant = 1;
  KillLeaderEvent arrive(CKQEVT_ARRIVE_LEADER, TypedId(2, kLeaderServerId));
  arrive.Record().leader = *leader->GetTypedId();
  EXPECT_EQ(server.HandleEvent(&arrive), 0);
  EXPECT_TRUE(delivered.empty());
  leader->dormant = 0;
  server.HandleEvent(&arrive);
  EXPECT_EQ(Count(CKQEVT_CREATE_AIR), 1u);
  EXPECT_EQ(Count(CKQEVT_ACTIVATE_LEADER), 1u);
  // A replacement for a leader nobody knows does nothing.
  delivered.clear();
  RequestReplacementLeaderEvent replace(CKQEVT_REQUEST_REPLACEMENT_LEADER, TypedId(2, kLeaderServerId));
  replace.Record().country = kA;
  replace.Record().leader = TypedId(kLeaderIdType, 999);
  server.HandleEvent(&replace);
  EXPECT_TRUE(delivered.empty());
}

TEST_F(LeaderServerTest, RequestsCountOnlyFromTheirCountrysMachine) {
  LeaderServer server;
  Leader* leader = MakeLeader(0);
  RequestReplacementLeaderEvent replace(CKQEVT_REQUEST_REPLACEMENT_LEADER, TypedId(2, kLeaderServerId));
  replace.Record().leader = *leader->GetTypedId();
  // A session hosted here: player 2 leads kB, player 3 nobody.
  static NetworkFacts facts;
  facts = {true, true, 3, 1, {{1, static_cast<int32_t>(kA)}, {2, static_cast<int32_t>(kB)}}};
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &facts; });
  struct Case {
    uint32_t controller;
    uint32_t fromPlayer;
    size_t kills;
  } cases[] = {
      {1, 0, 1},  // the local player's country
      {0, 0, 1},  // a computer-led one on the authority
      {2, 0, 0},  // another machine's player's country, asked from here
      {2, 2, 1},  // asked by the player who leads it
      {2, 3, 0},  // by one who does not
  };
  for (const Case& c : cases) {
    delivered.clear();
    ScopedValue controller(CountryControllerTable[kB], c.controller);
    replace.Record().country = kB;
    replace.fromPlayer = c.fromPlayer;
    server.HandleEvent(&replace);
    EXPECT_EQ(Count(CKQEVT_KILL_LEADER), c.kills) << c.controller << " from " << c.fromPlayer;
  }
}

}  // namespace
