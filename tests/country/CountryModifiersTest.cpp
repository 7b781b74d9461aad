// The modifiers scripted effects and technologies change, and the handlers that give
// resources, hand over a division, make peace and settle a captured port's ships.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "support/TwoMachines.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

// Feeds hand-built events to a country's handler and checks the fields, pools and ships they
// change. The three senders store a float as its raw bits in the event record and expect
// HandleEvent to return 3, even for a selector or index that changes nothing. The modifier and
// resource tests need no more than a standalone Country. The division and port tests start a
// two-machine world, because their events name a second country, a division or a province. There,
// Use picks the machine whose tables are read next, so it has to come before a lookup.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// A value event (the f32 at 14) of the type, handled by the country.
void SendValue(Country& c, uint16_t type, float v) {
  // The class is picked for its record layout alone; the type given to the constructor decides
  // which handler runs. That is why one class can carry all the plain value events.
  CounterattackChanceEvent e(type, *c.GetTypedId());
  e.Record().value = Bits(v);
  EXPECT_EQ(c.HandleEvent(&e), 3) << type;
}
// A value with its selector at 18.
void SendWhich(Country& c, uint16_t type, float v, uint32_t which) {
  SurpriseEvent e(type, *c.GetTypedId());
  e.Record().value = Bits(v);
  e.Record().kind = which;
  EXPECT_EQ(c.HandleEvent(&e), 3) << type;
}
// A selector or index at 14 and the value at 18.
void SendKindValue(Country& c, uint16_t type, uint32_t kind, float v) {
  TaskEfficiencyEvent e(type, *c.GetTypedId());
  e.Record().kind = kind;
  e.Record().value = Bits(v);
  EXPECT_EQ(c.HandleEvent(&e), 3) << type;
}

// The pointer to member lets a table row name the Country field that its event type should change.
struct FieldCase {
  uint16_t type;
  float start;
  float value;
  float expected;
  float Country::*field;
};

TEST(CountryModifiers, ScaledModifiersKeepTheirFloorsAndRawOnesDoNot) {
  // Scaled types add a hundredth of the value: 1 + 20/100 gives 1.2, while 1 - 150/100 = -0.5 is
  // lifted to the floor of 0.01. Type 434 adds the raw value and stops at zero: 3 - 10 = -7
  // becomes 0.
  const FieldCase cases[] = {
      {397, 1.0f, -150.0f, 0.01f, &Country::tc_mod},
      {397, 1.0f, 20.0f, 1.2f, &Country::tc_mod},
      {399, 1.0f, -99.5f, 0.01f, &Country::attrition_mod},
      {404, 1.0f, -50.0f, 0.5f, &Country::research_mod},
      {415, 1.0f, -200.0f, 0.01f, &Country::peacetime_ic_mod},
      {356, 0.01f, -10.0f, -0.09f, &Country::hq_supply_eff},  // no floor, one hundredth
      {357, 1.0f, 5.0f, 6.0f, &Country::sce_frequency},       // the raw value
      {369, 0.1f, 50.0f, 0.6f, &Country::AA_efficiency},
      {350, 10.0f, 5.0f, 15.0f, &Country::transports},
      {437, 1.0f, 0.5f, 1.5f, &Country::nuke_damage},
      {434, 3.0f, -10.0f, 0.0f, &Country::belligerence},
  };
  for (const FieldCase& c : cases) {
    // A new country per row keeps two rows on the same field, such as those of 397, from adding
    // up.
    Country country(5);
    country.*c.field = c.start;
    SendValue(country, c.type, c.value);
    EXPECT_NEAR(country.*c.field, c.expected, 1e-5f) << c.type;
  }
}

TEST(CountryModifiers, SelectorsPickTheirFieldAndOthersChangeNothing) {
  // One country serves all the sends, so a value that landed in the wrong field would still be
  // there for the later checks.
  Country c(5);
  SendWhich(c, CKQEVT_SURPRISE, 50.0f, 1);
  EXPECT_FLOAT_EQ(c.naval_surprise, 1.5f);
  SendWhich(c, CKQEVT_SURPRISE, 50.0f, 3);  // no surprise of "us"
  EXPECT_FLOAT_EQ(c.land_surprise, 1.0f);
  EXPECT_FLOAT_EQ(c.air_surprise, 1.0f);
  // The value is added unscaled, 50 + 5 = 55, and the neighbouring field keeps its 50.
  SendWhich(c, CKQEVT_INTELLIGENCE, 5.0f, 4);
  EXPECT_FLOAT_EQ(c.enemy_intelligence, 55.0f);
  EXPECT_FLOAT_EQ(c.intelligence, 50.0f);
  // The conversion rate is replaced, not added to.
  SendWhich(c, CKQEVT_INDUSTRIAL_MULTIPLIER, 0.4f, 5);
  // Sent on top of 0.4, this would give 0.7 if the handler added it.
  SendWhich(c, CKQEVT_INDUSTRIAL_MULTIPLIER, 0.3f, 5);
  EXPECT_FLOAT_EQ(c.energy_to_oil, 0.3f);
  SendWhich(c, CKQEVT_INDUSTRIAL_MODIFIER, 10.0f, 8);
  EXPECT_FLOAT_EQ(c.supply_modifier, 10.0f);
  SendWhich(c, CKQEVT_EFFICIENCY_MODIFIER, 0.5f, 3);
  EXPECT_FLOAT_EQ(c.ground_def_eff, 0.5f);
}

TEST(CountryModifiers, EfficiencyAndProductionModifiersStayInTheirLimits) {
  struct Case {
    uint16_t type;
    uint32_t kind;
    float value;
    float expected;
  };
  // Task efficiency takes the raw value and stays within 0.05 and 10: 1 + 20 is cut to 10, 1 - 5
  // is raised to 0.05. The production modifiers subtract a hundredth of it, so a positive value
  // makes them smaller: 1 - 0.95 = 0.05 is raised to 0.1, and -20 gives 1.2.
  const Case cases[] = {
      {CKQEVT_TASK_EFFICIENCY, 3, 20.0f, 10.0f}, {CKQEVT_TASK_EFFICIENCY, 3, -5.0f, 0.05f},
      {CKQEVT_BUILDING_PROD_MOD, 2, 95.0f, 0.1f}, {CKQEVT_BUILDING_PROD_MOD, 2, -20.0f, 1.2f},
      {CKQEVT_CONVOY_PROD_MOD, 1, 30.0f, 0.7f},
  };
  for (const Case& k : cases) {
    Country c(5);
    c.task_efficiency[3] = 1.0f;
    c.building_prod_mod[2] = 1.0f;
    SendKindValue(c, k.type, k.kind, k.value);
    const float got = k.type == CKQEVT_TASK_EFFICIENCY     ? c.task_efficiency[3]
                      : k.type == CKQEVT_BUILDING_PROD_MOD ? c.building_prod_mod[2]
                                                           : c.escort_prod_mod;
    EXPECT_NEAR(got, k.expected, 1e-5f) << k.type << " " << k.value;
  }
  // Out-of-range indices change nothing.
  Country c(5);
  // The two constants are themselves refused as indices, so the handlers' bounds must exclude
  // them. The event still counts as handled.
  SendKindValue(c, CKQEVT_TASK_EFFICIENCY, kMissionIds, 3.0f);
  SendKindValue(c, CKQEVT_BUILDING_PROD_MOD, kBuildingKinds, 3.0f);
  IntValueEvent task(CKQEVT_ENABLE_TASK, *c.GetTypedId());
  task.Record().value = 1000;
  EXPECT_EQ(c.HandleEvent(&task), 3);
}

TEST(CountryModifiers, UnitModifierTruncatesTowardZeroAndChecksItsIndices) {
  Country c(5);
  struct Case {
    int16_t start;
    float value;
    int16_t expected;
  };
  // The sum is truncated, not the value: 10 - 0.5 = 9.5 gives 9, where truncating -0.5 first would
  // leave 10. And -3 + 0.9 = -2.1 gives -2, where rounding down would give -3.
  for (const Case& k : {Case{10, -0.5f, 9}, Case{-3, 0.9f, -2}, Case{0, 12.7f, 12}}) {
    c.unit_values[kInfantry][16] = k.start;
    UnitModifierEvent e(CKQEVT_UNIT_MODIFIER, *c.GetTypedId());
    e.Record().value = Bits(k.value);
    e.Record().divisionType = kInfantry;
    e.Record().modifierIndex = 16;
    c.HandleEvent(&e);
    EXPECT_EQ(c.unit_values[kInfantry][16], k.expected) << k.start << " " << k.value;
  }
  // One index is out of range in each pair while the other is valid, so both checks are tested
  // separately.
  for (const auto& [type, index] : {std::pair<uint32_t, uint32_t>{kDivisionTypes, 0}, {0, kUnitValueCount}}) {
    UnitModifierEvent e(CKQEVT_UNIT_MODIFIER, *c.GetTypedId());
    e.Record().value = Bits(5.0f);
    e.Record().divisionType = type;
    e.Record().modifierIndex = index;
    EXPECT_EQ(c.HandleEvent(&e), 3);
  }
}

TEST(CountryModifiers, ResourcesClampAtZeroButMoneyDoesNot) {
  Country c(5);
  c.oil = 200.0f;
  c.money = 200.0f;
  // Both stocks start at 200 and lose 1000; oil stops at 0 and money goes into debt at -800.
  for (const uint16_t type : {CKQEVT_OIL, CKQEVT_MONEY}) {
    SuppliesEvent e(type, *c.GetTypedId());
    e.Record().amount = Bits(-1000.0f);
    e.Record().province = 0;
    c.HandleEvent(&e);
  }
  EXPECT_FLOAT_EQ(c.oil, 0.0f);
  EXPECT_FLOAT_EQ(c.money, -800.0f);
}

TEST(CountryModifiers, ADivisionMovesOnlyFromThePool) {
  TwoMachines world;
  world.StartTwoCountries(GameDate(0, 1, 0, 1936), 1, 2, 2, [](int) {});
  Country* a = CountryTable[1];
  auto* pooled = new ArmyDivision(TypedId(4712, 901), a);
  pooled->country = 1;
  a->division_pool.AddTail(pooled);
  const TypedId army = world.AddUnit(1, 1, TwoMachines::kArmy, 1, kInfantry);
  world.Use(TwoMachines::kHost);
  // This division belongs to an army, not to the pool, so the same event has to leave it where it
  // is.
  Division* inside = TwoMachines::UnitOf(army)->divisions.GetHead()->value;
  for (const TypedId& id : {*pooled->GetTypedId(), *inside->GetTypedId()}) {
    TransferDivisionEvent e(CKQEVT_TRANSFER_DIVISION, *a->GetTypedId());
    e.Record().division = id;
    e.Record().country = 2;
    a->HandleEvent(&e);
  }
  EXPECT_TRUE(CountryTable[2]->division_pool.Contains(pooled));
  EXPECT_FALSE(a->division_pool.Contains(pooled));
  EXPECT_EQ(pooled->country, 2u);
  EXPECT_EQ(inside->unit, TwoMachines::UnitOf(army));
  EXPECT_FALSE(CountryTable[2]->division_pool.Contains(inside));
}

// The first draw of the game's generator is r mod 100 from this seed.
uint32_t SeedDrawing(int32_t r) {
  // Tries seeds from 1 upwards until the first draw fits. r must be within 0..99, since no
  // remainder matches another value and the loop would not end.
  for (uint32_t seed = 1;; ++seed) {
    platform::RandomGenerator generator(seed);
    if (generator.Next() % 100 == r) return seed;
  }
}

class PortTakeover : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(GameDate(0, 1, 0, 1936), kA, kB, 2, [this](int i) {
      Province* port = GetProvince(1);
      port->owner = port->controller = CountryTable[kA];
      port->CreatePort();
      world.AtEnd(i, [port] { port->GetPort()->units.RemoveAll(); });
    });
  }
  // A fleet of A's of that many ships in the port, and the fate of it after one draw of r.
  enum Fate { kStays, kGoesOver, kScuttled };
  Fate After(int32_t r, uint32_t ships) {
    const TypedId fleet = world.AddUnit(kA, 1, TwoMachines::kFleet, ships, kDestroyer,
                                        [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
    world.Use(TwoMachines::kHost);
    EXPECT_TRUE(GetProvince(1)->GetPort()->units.Contains(TwoMachines::UnitOf(fleet)));
    platform::AuthorityRandom().Seed(SeedDrawing(r));
    PortTakeoverEvent e(CKQEVT_PORT_TAKEOVER, *CountryTable[kA]->GetTypedId());
    e.Record().province = 1;
    e.Record().country = kB;
    CountryTable[kA]->HandleEvent(&e);
    world.Settle();
    Fate fate = kStays;
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Unit* unit = TwoMachines::UnitOf(fleet);
      const bool gone = !unit || unit->ignoreEvents;
      const Fate here = !gone && unit->owner == CountryTable[kB] && CountryTable[kB]->units.Contains(unit) ? kGoesOver
                        : gone || !CountryTable[kA]->units.Contains(unit)                                  ? kScuttled
                                                                                                           : kStays;
      if (i == 0) fate = here;
      EXPECT_EQ(here, fate) << "the machines disagree for r " << r;
    }
    world.Use(TwoMachines::kHost);
    // Every fleet leaves the port again, for the next case.
    if (Unit* unit = TwoMachines::UnitOf(fleet)) GetProvince(1)->GetPort()->units.Remove(unit);
    world.Use(TwoMachines::kClient);
    if (Unit* unit = TwoMachines::UnitOf(fleet)) GetProvince(1)->GetPort()->units.Remove(unit);
    world.Use(TwoMachines::kHost);
    return fate;
  }
  static constexpr uint32_t kA = 1, kB = 2;
  TwoMachines world;
};

TEST_F(PortTakeover, ShipsGoOverOrAreScuttledByTheirDrawAndSize) {
  struct Case {
    int32_t r;
    uint32_t ships;
    Fate fate;
  };
  // The draws sit on both sides of each limit. A single ship goes over below 5, is scuttled from 5
  // to 9 and stays at 10. Two ships are scuttled below 5 and otherwise stay, and three stay even
  // at 0.
  const Case cases[] = {{0, 1, kGoesOver}, {4, 1, kGoesOver}, {5, 1, kScuttled}, {9, 1, kScuttled},
                        {10, 1, kStays},   {0, 2, kScuttled}, {4, 2, kScuttled}, {5, 2, kStays},
                        {0, 3, kStays}};
  for (const Case& c : cases) EXPECT_EQ(After(c.r, c.ships), c.fate) << c.r << " " << c.ships;
}

}  // namespace
