// The unit panel's commands as a country takes them from another machine: only from the
// host or from the player who leads the country, and only for a unit of that country.
#include <gtest/gtest.h>

#include <string>

#include "ProductionWorld.h"

namespace {

using namespace countrytest;

class CountryUnitCommands : public ProductionWorld {
 protected:
  TypedId AddUnit(uint32_t country, uint32_t province) {
    return world.AddUnit(country, province, TwoMachines::kArmy, 2, kInfantry,
                         [country](Unit& u) { CountryTable[country]->units.AddTail(&u); });
  }
  // Run on the host as received from the given player (2 is the client, who leads B).
  static void Receive(CKQEvent* e, uint8_t player) {
    e->fromPlayer = player;
    ExecEvent(e);
  }
  static CKQEvent* Rename(uint32_t receiver, const TypedId& unit, const char* name) {
    return new RenameObjectEvent(CKQEVT_RENAME_OBJECT, *CountryTable[receiver]->GetTypedId(), unit, name);
  }
  static CKQEvent* Prio(uint32_t receiver, const TypedId& unit) {
    auto* e = new EventSize22(CKQEVT_PRIO_UNIT, *CountryTable[receiver]->GetTypedId());
    e->Record().unit = unit;
    e->Record().leaderGoes = 1;
    return e;
  }
};

TEST_F(CountryUnitCommands, ARenameOrSettingCountsOnlyFromTheLeaderOfTheUnitsOwner) {
  world.Use(TwoMachines::kHost);
  const TypedId mine = AddUnit(kA, 1), theirs = AddUnit(kB, 3);
  struct Case {
    const char* what;
    uint32_t receiver;
    TypedId unit;
    bool taken;
  };
  const Case cases[] = {
      {"the client renames a unit of the host's country", kA, mine, false},
      {"the client names the host's unit to its own country", kB, mine, false},
      {"the client renames its own unit", kB, theirs, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* unit = TwoMachines::UnitOf(c.unit);
    ASSERT_NE(unit, nullptr);
    unit->SetName("Old Name");
    unit->prioritized = 0;
    Receive(Rename(c.receiver, c.unit, "New Name"), 2);
    Receive(Prio(c.receiver, c.unit), 2);
    world.Pump();
    EXPECT_EQ(std::string(unit->GetName()), c.taken ? "New Name" : "Old Name");
    EXPECT_EQ(unit->prioritized, c.taken ? 1 : 0);
  }
}

TEST_F(CountryUnitCommands, AnArmyMadeAboardAFleetCountsOnlyFromTheLeaderAndOnlyOnHisOwnFleet) {
  world.Use(TwoMachines::kHost);
  const TypedId fleetA = world.AddUnit(kA, 1, TwoMachines::kFleet, 1, kTransport,
                                       [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  const TypedId fleetB = world.AddUnit(kB, 3, TwoMachines::kFleet, 1, kTransport,
                                       [](Unit& u) { CountryTable[kB]->units.AddTail(&u); });
  struct Case {
    const char* what;
    uint32_t receiver;
    TypedId fleet;
    bool made;
  };
  const Case cases[] = {
      {"the client makes an army aboard a fleet of the host's country", kA, fleetA, false},
      {"the client puts its new army aboard the host's fleet", kB, fleetA, false},
      {"the client puts its new army aboard its own fleet", kB, fleetB, true},
  };
  uint32_t next = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TypedId army(4712, ++next);
    auto* e = new CreateArmyOnFleetEvent(CKQEVT_CREATE_ARMY_ON_FLEET, *CountryTable[c.receiver]->GetTypedId());
    e->Record().unit = army;
    e->Record().fleet = c.fleet;
    Receive(e, 2);
    world.Pump();
    Unit* made = TwoMachines::UnitOf(army);
    EXPECT_EQ(made != nullptr, c.made);
    if (made) {
      EXPECT_TRUE(TwoMachines::UnitOf(c.fleet)->AsNavalUnit()->carried.Contains(made));
      delete made;
    }
  }
}

TEST_F(CountryUnitCommands, TheOffensivesStockDrawFromAPeerWhoDoesNotLeadTheCountryIsDropped) {
  world.Use(TwoMachines::kHost);
  Country& a = *CountryTable[kA];
  a.supplies = 500.0f;
  Receive(new SuppliesEvent(CKQEVT_SUPPLIES, *a.GetTypedId(), -100.0f, -1), 2);
  world.Pump();
  EXPECT_FLOAT_EQ(a.supplies, 500.0f) << "the client leads B, not A";
  Receive(new SuppliesEvent(CKQEVT_SUPPLIES, *a.GetTypedId(), -100.0f, -1), 0);
  world.Pump();
  EXPECT_FLOAT_EQ(a.supplies, 400.0f) << "the host's own draw counts";
}

TEST_F(CountryUnitCommands, ALongNameIsCutToTheFieldAndEnded) {
  world.Use(TwoMachines::kHost);
  const TypedId unit = AddUnit(kA, 1);
  const std::string longName(80, 'x');
  auto* e = static_cast<RenameObjectEvent*>(Rename(kA, unit, longName.c_str()));
  EXPECT_EQ(e->Record().name[63], '\0');
  ExecEvent(e);
  world.Pump();
  EXPECT_EQ(std::string(TwoMachines::UnitOf(unit)->GetName()), std::string(63, 'x'));
}

}  // namespace
