// Carrying and retreats on the sample world, over two machines: a fleet sails an army into a
// port and lands it, an air group carries paratroopers and drops them, and a unit of each
// kind falls back. After every hour both machines agree on where the units are, who carries
// whom and what the owner has left in stock; only the host draws from its generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitServer.h"
#include "support/SampleGameScope.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace {

// Moves carried and retreating units on a host and a client in one process and compares the two
// after each hour. SetUp finds a port with a sea and a land neighbour and gives both machines the
// same owner and stocks. The tests create units, post orders on the host and let the machines
// settle before RunAgreeing advances the clock. RunAgreeing compares a Look at each machine and
// returns the host's last view, on which the tests check the outcome.
constexpr uint32_t kA = 3;   // led by the host's player
constexpr uint32_t kB = 13;  // led by the client's player
constexpr int32_t kTransportPlane = 18;
const GameDate kStart(0, 1, 0, 1936);

struct UnitSeen {
  uint32_t location;
  uint32_t carrier;  // the carrier's id number; 0 on the map
  std::vector<uint32_t> carried;
  // Empty when the unit has nowhere left to go, which RunAgreeing takes as standing still.
  std::vector<uint32_t> path;
  bool operator==(const UnitSeen&) const = default;
};

// Units appear in the order of the ids given to Look. Stocks are compared exactly, so a cost
// charged on one machine alone shows at once.
struct Seen {
  std::vector<UnitSeen> units;
  float oil, supplies;
  bool operator==(const Seen&) const = default;
};

class UnitCarryingTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    game = std::make_unique<SampleGameScope>();
    world.StartTwoCountries(kStart, kA, kB, 0, [&](int i) {
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
    ASSERT_TRUE(world.LoadSampleWorld());
    ChooseCoast();
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      // Written on both machines, so the port and the land behind it belong to the units' own
      // country on each.
      for (uint32_t id : {port, inland})
        GetProvince(id)->owner = GetProvince(id)->controller = CountryTable[kA];
      // Round starting stocks, from which the transport test subtracts the expected cost.
      CountryTable[kA]->oil = 100.0f;
      CountryTable[kA]->supplies = 100.0f;
    }
    world.Use(TwoMachines::kHost);
  }

  // A land province with a port, a sea next to it and a land neighbour behind it.
  void ChooseCoast() {
    // Here the port must already exist in the sample world. The three numbers are stored together
    // once a province has both neighbours, so a partial match leaves nothing behind.
    for (uint32_t id = 1; id < kProvinceCount && !port; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand() || !p->GetPort()) continue;
      // Reset for each candidate; a sea found beside one province must not be paired with land
      // beside another.
      uint32_t sea = 0, land = 0;
      for (int32_t i = 0; i < p->neighbour_count; ++i) {
        const NeighbourEntry& e = p->neighbours[i];
        const Province* n = GetProvince(static_cast<uint32_t>(e.id));
        // Neighbour entries of any other kind are passed over, so both chosen neighbours are
        // linked to the port by an entry of kind 0.
        if (!n || e.kind != 0) continue;
        if (n->terrain == kTerrainOcean && !sea) sea = static_cast<uint32_t>(e.id);
        // The inland province has no port, which keeps it distinct from the landing place.
        if (n->IsLand() && !n->GetPort() && !land) land = static_cast<uint32_t>(e.id);
      }
      if (!sea || !land) continue;
      port = id;
      offshore = sea;
      inland = land;
    }
    ASSERT_NE(port, 0u);
  }

  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // The packed id's number, copied out.
  static uint32_t IdNumber(const Unit& u) {
    const uint32_t n = u.GetTypedId()->id;
    return n;
  }

  // Reads whichever machine is current, so the caller selects it first. Every id must name an
  // existing unit there, including units that are being carried.
  Seen Look(const std::vector<TypedId>& ids) const {
    Seen s{{}, CountryTable[kA]->GetStockpile(0), CountryTable[kA]->GetStockpile(5)};
    for (const TypedId& id : ids) {
      const Unit* u = UnitOf(id);
      uint32_t carrier = 0;
      if (const Unit* c = u->GetCarrier()) carrier = IdNumber(*c);
      UnitSeen us{u->location, carrier, {}, TwoMachines::Path(u)};
      // Fleets and air groups each have a hold of their own; for an army both casts fail and the
      // carried list stays empty.
      const UnitStack* hold = nullptr;
      if (const auto* fleet = dynamic_cast<const NavalUnit*>(u)) hold = &fleet->carried;
      if (const auto* plane = dynamic_cast<const AirUnit*>(u)) hold = &plane->carried;
      for (auto* n = hold ? hold->GetHead() : nullptr; n; n = n->next) us.carried.push_back(IdNumber(*n->value));
      s.units.push_back(us);
    }
    return s;
  }
  // Runs the clock hour by hour until the units stand still (at most `hours`), both machines
  // agreeing after every hour; the host's last view.
  Seen RunAgreeing(const std::vector<TypedId>& ids, int hours) {
    // Continues from the current game date, so a test can call this several times in a row.
    GameDate now = GetGameDate();
    Seen host;
    for (int hour = 0; hour < hours; ++hour) {
      now.AddHours(1);
      world.SetDate(now);
      world.Settle();
      world.Use(TwoMachines::kHost);
      host = Look(ids);
      world.Use(TwoMachines::kClient);
      const Seen client = Look(ids);
      world.Use(TwoMachines::kHost);
      EXPECT_EQ(host, client) << "hour " << hour;
      if (host != client) break;
      // Checked after the hour has run, so at least one hour passes even when nobody is moving.
      // Running out of hours is not a failure in itself; the tests notice it by the final
      // locations.
      bool still = true;
      for (const UnitSeen& u : host.units) still = still && u.path.empty();
      if (still) break;
    }
    return host;
  }
  // Posts the order on the current machine, which is the host in these tests. The callers settle
  // the world afterwards, before the clock moves on.
  static void Order(const TypedId& unit, uint32_t target) {
    auto* order = new UnitOrderEvent(52, TypedId(2, 3));
    order->Record().unit = unit;
    // The record holds the province number in 16 bits.
    order->Record().destination = static_cast<uint16_t>(target);
    order->Record().replace = 1;
    PostEventByAuthority(order);
  }

  std::unique_ptr<SampleGameScope> game;  // made first, gone last
  TwoMachines world{kProvinceRecordCount};
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  uint32_t port = 0, offshore = 0, inland = 0;
};

TEST_F(UnitCarryingTwoMachines, AFleetSailsAnArmyIntoPortAndLandsIt) {
  const TypedId fleet = world.AddUnit(kA, offshore, TwoMachines::kFleet, 2, kTransport, [](Unit& u) {
    u.mission.type = MISSION_SEA_TRANSPORT;
    for (auto* n = u.divisions.GetHead(); n; n = n->next) n->value->maxspeed = 10.0f;
  });
  const TypedId army = world.AddUnit(kA, port, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) {
    for (auto* n = u.divisions.GetHead(); n; n = n->next) {
      n->value->fuelconsumption = 1.5f;
      n->value->supplyconsumption = 0.5f;
      n->value->organisation = 40.0f;
    }
  });
  // The army is aboard before the fleet gets its order, so the voyage begins with it as cargo.
  world.Board(army, fleet);
  // Saved before the order, so the whole voyage and the landing are covered by the check at the
  // end.
  const uint32_t seedBefore = world.RandomState(TwoMachines::kClient);
  Order(fleet, port);
  world.Settle();
  const Seen end = RunAgreeing({fleet, army}, 200);
  EXPECT_EQ(end.units[0].location, port);
  EXPECT_EQ(end.units[1].location, port) << "landed where the voyage ended";
  EXPECT_EQ(end.units[1].carrier, 0u);
  EXPECT_TRUE(end.units[0].carried.empty());
  // The two divisions use 2 x 1.5 = 3 fuel and 2 x 0.5 = 1 supply between them. The expected costs
  // are seven times that, 21 oil and 7 supplies, leaving 79 and 93.
  EXPECT_FLOAT_EQ(end.oil, 100.0f - 21.0f);
  EXPECT_FLOAT_EQ(end.supplies, 100.0f - 7.0f);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    // Landing from the sea is expected to halve organisation, from 40 to 20, on both machines.
    for (auto* n = UnitOf(army)->divisions.GetHead(); n; n = n->next)
      EXPECT_FLOAT_EQ(n->value->organisation, 20.0f) << i;
  }
  EXPECT_EQ(world.RandomState(TwoMachines::kClient), seedBefore) << "the client never draws";
}

TEST_F(UnitCarryingTwoMachines, AnAirGroupCarriesParatroopersAndDropsThem) {
  const TypedId plane = world.AddUnit(kA, inland, TwoMachines::kAirGroup, 1, kTransportPlane, [&](Unit& u) {
    auto* wing = static_cast<AirWing*>(u.divisions.GetHead()->value);
    wing->transportcapability = 2.5f;
    wing->maxspeed = 100.0f;
    // Long enough that range should not decide whether the flight to the neighbouring port is
    // possible.
    wing->range = 5000.0f;
    u.base = inland;
  });
  const TypedId army = world.AddUnit(kA, inland, TwoMachines::kArmy, 2, 6);
  // Boarding goes through a posted event here, unlike the direct Board call used for the fleet, so
  // it takes effect once the world has settled.
  PostLoadParatroopersInto(UnitOf(plane), UnitOf(army));
  world.Settle();
  Seen host = RunAgreeing({plane, army}, 1);
  // A carried unit is in no province of its own, which shows as location 0.
  EXPECT_EQ(host.units[1].location, 0u);
  // Plain copies, because the comparison macros take their arguments by reference and a field of a
  // packed record cannot be bound that way.
  const uint32_t planeId = plane.id, armyId = army.id;
  EXPECT_EQ(host.units[1].carrier, planeId);
  EXPECT_EQ(host.units[0].carried, std::vector<uint32_t>{armyId});
  Order(plane, port);
  world.Settle();
  host = RunAgreeing({plane, army}, 300);
  // The drop is expected where the air group stands, so going on without its arrival would make
  // the later checks meaningless.
  ASSERT_EQ(host.units[0].location, port);
  // The paratroopers need an order of their own to leave the aircraft, whereas the fleet's army
  // lands without a further event.
  PostUnloadParatroopers(UnitOf(plane)->AsAirUnit());
  world.Settle();
  host = RunAgreeing({plane, army}, 1);
  EXPECT_EQ(host.units[1].location, port) << "dropped where the air group is";
  EXPECT_EQ(host.units[1].carrier, 0u);
  EXPECT_TRUE(host.units[0].carried.empty());
}

TEST_F(UnitCarryingTwoMachines, AUnitOfEachKindRetreats) {
  const TypedId army = world.AddUnit(kA, port, TwoMachines::kArmy, 1, kInfantry,
                                     [](Unit& u) { u.divisions.GetHead()->value->maxspeed = 10.0f; });
  const TypedId plane = world.AddUnit(kA, port, TwoMachines::kAirGroup, 1, kMultiRole, [&](Unit& u) {
    u.divisions.GetHead()->value->maxspeed = 100.0f;
    static_cast<AirWing*>(u.divisions.GetHead()->value)->range = 5000.0f;
    // The base differs from the group's location, so a retreat to it is a real move.
    u.base = inland;
  });
  const TypedId fleet = world.AddUnit(kA, offshore, TwoMachines::kFleet, 1, kDestroyer,
                                      [](Unit& u) { u.divisions.GetHead()->value->maxspeed = 10.0f; });
  const std::vector<TypedId> all{army, plane, fleet};
  // The flag is set directly, so it has to be raised on both machines before the host acts on it.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (const TypedId& id : all) UnitOf(id)->retreat = 1;
  }
  world.Use(TwoMachines::kHost);
  std::vector<uint32_t> chosen;
  for (const TypedId& id : all) {
    // Asked on the host before the move starts, to have a destination to compare with the final
    // location.
    chosen.push_back(UnitOf(id)->GetRetreatProvince(false));
    EXPECT_NE(chosen.back(), UnitOf(id)->location);
    // With the retreat flag already up, this call is what sets the unit on its way back.
    UnitServer::CancelMove(UnitOf(id));
  }
  EXPECT_EQ(chosen[1], inland) << "the air group goes to its base";
  world.Settle();
  const Seen end = RunAgreeing(all, 2000);
  EXPECT_EQ(end.units[0].location, chosen[0]);
  EXPECT_EQ(end.units[1].location, inland);
  // The fleet is held only to having left its starting sea, not to reaching chosen[2].
  EXPECT_NE(end.units[2].location, offshore) << "the fleet fell back somewhere";
  // The client answers no retreat question: that is the host's to draw.
  world.Use(TwoMachines::kClient);
  // The answer 0 stands for no province.
  EXPECT_EQ(UnitOf(fleet)->GetRetreatProvince(true), 0u);
  world.Use(TwoMachines::kHost);
}

}  // namespace
