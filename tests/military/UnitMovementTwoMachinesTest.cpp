// A client's move order walked out on two machines: the unit server on the host drives the
// steps, the unit's own event handler hands them to its move hooks on both, and both agree
// every hour.
#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "shell/Seams.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "support/ScopedSeams.h"
#include "support/TwoMachines.h"
#include "world/PathSearch.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(0, 1, 0, 1936);

struct Seen {
  uint32_t location, prevprov;
  std::vector<uint32_t> path;
  GameDate departure, arrival;
  std::vector<bool> listed;
  std::vector<uint32_t> controllers;
  bool operator==(const Seen&) const = default;
};

class UnitMovementTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      // 1 - 2 - 3 - 4 in a row, all the client's country's.
      for (uint32_t id = 1; id <= 4; ++id) {
        GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kB];
        if (id > 1) Link(id - 1, id);
      }
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
      auto* army = new LandUnit(kArmy, CountryTable[kB]);
      auto* division = new ArmyDivision(kNullId, CountryTable[kB]);
      division->type = kInfantry;
      army->divisions.AddTail(division);
      army->PlaceIn(1);
      world.AtEnd(i, [] { delete Army(); });
    });
  }
  static void Link(uint32_t a, uint32_t b) { TwoMachines::Link(a, b); }
  static LandUnit* Army() { return dynamic_cast<LandUnit*>(FindObject(kArmy)); }
  static Seen Look() {
    const LandUnit* a = Army();
    Seen s{a->location, a->prevprov, {}, a->departureDate, a->movetime, {}, {}};
    for (auto* n = a->movePath.GetHead(); n; n = n->next) s.path.push_back(n->value);
    for (uint32_t id = 1; id <= 4; ++id) {
      s.listed.push_back(GetProvince(id)->GetUnits()->Contains(const_cast<LandUnit*>(a)));
      s.controllers.push_back(GetProvince(id)->controller ? GetProvince(id)->controller->GetIndex() : 0);
    }
    return s;
  }
  // Both machines' view, the host's first.
  std::pair<Seen, Seen> LookBoth() {
    world.Use(TwoMachines::kHost);
    const Seen host = Look();
    world.Use(TwoMachines::kClient);
    const Seen client = Look();
    world.Use(TwoMachines::kHost);
    return {host, client};
  }


 public:
  static constexpr TypedId kArmy{4712, 7};

 protected:
  // The game's wiring: receivers by id, the check that a request comes from its owner's leader.
  ScopedSeams seams{InstallSeams, RemoveSeams};
  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
};

// An order as the client's machine makes it: sent to the host's unit server.
void Order(uint16_t target) {
  auto* order = new UnitOrderEvent(52, TypedId(2, 3));
  order->Record().unit = UnitMovementTwoMachines::kArmy;
  order->Record().destination = target;
  order->Record().replace = 1;
  PostEventByAuthority(order);
}

TEST_F(UnitMovementTwoMachines, AClientsOrdersWalkProvinceByProvince) {
  struct Case {
    const char* what;
    uint16_t target;
    bool patrol;
    uint16_t reorderAt2;  // a replacing order once the unit stands in 2; 0 for none
    std::vector<uint32_t> walk;
  };
  const Case cases[] = {
      {"move", 4, false, 0, {1, 2, 3, 4}},
      {"replaced on the way", 4, false, 1, {1, 2, 1}},
      {"patrol", 2, true, 0, {1, 2, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDate now = kStart;
    world.SetDate(now);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Army()->PlaceIn(1);
      Army()->isPatrolling = c.patrol ? 1 : 0;
    }
    world.Use(TwoMachines::kClient);
    Order(c.target);
    world.Settle();
    auto [host, client] = LookBoth();
    EXPECT_EQ(host.path.front(), 2u);
    EXPECT_EQ(host, client);
    std::vector<uint32_t> walked{host.location};
    bool reordered = false;
    for (int hour = 0; hour < 1000 && walked.size() < c.walk.size(); ++hour) {
      now.AddHours(1);
      world.SetDate(now);
      world.Settle();
      std::tie(host, client) = LookBoth();
      ASSERT_EQ(host, client) << "hour " << hour;
      if (host.location == walked.back()) continue;
      // Each step reached both machines as its own move event, once: a second one within
      // the hour would leave the unit's previous province its current one.
      walked.push_back(host.location);
      EXPECT_EQ(host.prevprov, walked[walked.size() - 2]);
      if (c.reorderAt2 && host.location == 2 && !reordered) {
        reordered = true;
        world.Use(TwoMachines::kClient);
        Order(c.reorderAt2);
        world.Settle();
      }
    }
    EXPECT_EQ(walked, c.walk);
    if (!c.patrol) {
      std::tie(host, client) = LookBoth();
      EXPECT_TRUE(host.path.empty());
      EXPECT_EQ(host.listed[c.walk.back() - 1], true);
      for (int i = 0; i < 2; ++i) {
        world.Use(i);
        EXPECT_TRUE(Army()->moveHook == &Unit::MoveHookIdle) << i;
      }
    }
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Army()->isPatrolling = 0;
    }
    world.Use(TwoMachines::kClient);
    Order(static_cast<uint16_t>(walked.back()));  // stop where it stands
    world.Settle();
  }
}

}  // namespace
