// What each kind of unit adds: armies boarding and landing, digging in and keeping their
// balance; fleets spotting, engaging and keeping theirs; who may fight whom; where each kind
// falls back to; what an air group carries.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "military/UnitMarker.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// Tests the rules that land, naval and air units each add, on a small map of provinces joined by
// land and sea. The fixture sets up a war between two countries, a clock, combat values and the
// map; Make then places units and Add fills them with divisions. Most tests run a table of cases
// through one question, such as whether a fleet may engage or an army accept a division. Others
// follow a unit through a sequence such as boarding and landing, where the steps build on each
// other.
constexpr int32_t kMechanized = 3;
constexpr int32_t kLightArmor = 4;
constexpr int32_t kMilitia = 11;
constexpr int32_t kHeavyCruiser = 23;
constexpr int32_t kTransportPlane = 18;

// Make hands ownership of each unit to the fixture, so tests work with plain pointers that stay
// valid until TearDown. Units from earlier rows of a table therefore remain on the map while later
// rows run.
class UnitKindsTest : public ::testing::Test {
 protected:
  // 1 - 2 - 3 on land, 4 a sea off 3, 5 and 7 seas off 4, 6 a port off 4.
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(10);
    timer.date = GameDate(12, 1, 0, 1936);
    us.relations.Get(6).war = 1;
    them.relations.Get(5).war = 1;
    // This general flag is separate from the war flag kept for each country; the digging test has
    // to clear both to make peace.
    us.relations.atWar = them.relations.atWar = 1;
    for (int32_t i = 26; i < 38; ++i) globals.combatValues[i] = 12.0f;  // every leader commands 12
    // The terrain must be set before the ownership loop below, which asks each province whether it
    // is land.
    for (uint32_t sea : {4u, 5u, 7u}) GetProvince(sea)->terrain = kTerrainOcean;
    // A neighbour entry works in one direction, so each pair is entered from both ends.
    for (auto [a, b] : {std::pair{1u, 2u}, {2u, 3u}, {3u, 4u}, {4u, 5u}, {4u, 7u}, {4u, 6u}}) {
      GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
      GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), 0, 0});
    }
    // Only provinces 1, 2, 3 and 6 get an owner here; the seas keep none.
    for (uint32_t id = 1; id <= 6; ++id)
      if (GetProvince(id)->IsLand()) GetProvince(id)->owner = GetProvince(id)->controller = &us;
    GetProvince(6)->CreatePort();
  }
  void TearDown() override {
    // The units are destroyed first, while the provinces and registries they belong to still
    // exist.
    units.clear();
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  template <class U>
  U* Make(Country& owner, uint32_t province) {
    // Province 0 leaves the unit unplaced. The vector owns the unit from here on.
    auto* u = new U(kNullId, &owner);
    units.emplace_back(u);
    if (province) u->PlaceIn(province);
    return u;
  }
  // The class follows the unit, not the type, so the caller must pass a type that suits the unit.
  // Strength starts at its maximum of 100.
  static Division* Add(Unit& unit, int32_t type) {
    Division* d = unit.IsNaval() ? static_cast<Division*>(new Ship(kNullId, unit.owner))
                  : unit.IsAir() ? static_cast<Division*>(new AirWing(kNullId, unit.owner))
                                 : static_cast<Division*>(new ArmyDivision(kNullId, unit.owner));
    d->type = type;
    d->unit = &unit;
    d->strength = d->max_strength = 100.0f;
    unit.divisions.AddTail(d);
    return d;
  }
  static void AddMany(Unit& unit, int32_t type, int count) {
    for (int i = 0; i < count; ++i) Add(unit, type);
  }

  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country us{5};
  Country them{6};
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
  // Declared last: the units go before the countries and the provinces.
  std::vector<std::unique_ptr<Unit>> units;
};

TEST_F(UnitKindsTest, EachKindNamesItselfAsACastFindsIt) {
  // The hourly upkeep asks the unit instead of casting it: both must agree for every kind.
  std::vector<Unit*> all = {Make<LandUnit>(us, 1), Make<NavalUnit>(us, 6), Make<AirUnit>(us, 2)};
  // For each unit two of the three answers must be null, so this also catches a kind that answers
  // for another.
  for (Unit* u : all) {
    EXPECT_EQ(u->AsLandUnit(), dynamic_cast<LandUnit*>(u));
    EXPECT_EQ(u->AsNavalUnit(), dynamic_cast<NavalUnit*>(u));
    EXPECT_EQ(u->AsAirUnit(), dynamic_cast<AirUnit*>(u));
    EXPECT_EQ(u->AsLandUnit() != nullptr, u->IsLand());
  }
}

TEST_F(UnitKindsTest, LandingBringsSevenDaysOfFuelAndSuppliesAshore) {
  struct Case {
    const char* what;
    uint32_t mission;
    float oilStock;
    float oilMoved;
    float organisation;
  };
  // Two divisions use 2 * 1.5 * 7 = 21 oil and 2 * 0.5 * 7 = 7 supplies in seven days. A stock of
  // 10 oil moves only those 10, so the country never goes below zero. Landing from a sea transport
  // halves organisation from 30 to 15; the other two missions leave it alone.
  const Case cases[] = {
      {"sea transport", MISSION_SEA_TRANSPORT, 100.0f, 21.0f, 15.0f},
      {"assault landing", MISSION_AMPHIBIOUS_ASSAULT, 100.0f, 21.0f, 30.0f},
      {"little oil left", MISSION_SEA_TRANSPORT, 10.0f, 10.0f, 15.0f},
      {"no oil at all", MISSION_NONE, 0.0f, 0.0f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* fleet = Make<NavalUnit>(us, 4);
    AddMany(*fleet, kTransport, 2);
    fleet->mission.type = c.mission;
    auto* army = Make<LandUnit>(us, 3);
    for (int i = 0; i < 2; ++i) {
      Division* d = Add(*army, kInfantry);
      d->fuelconsumption = 1.5f;
      d->supplyconsumption = 0.5f;
      d->organisation = 30.0f;
    }
    army->digIn = 7.0f;
    // The same call serves both ways: into the sea with a fleet it boards, and later into the
    // shore with that fleet it lands.
    army->EnterProvince(4, fleet);
    ASSERT_EQ(army->GetCarrierFleet(), fleet);
    // Aboard, the army stands in no province; its place is known through its carrier. Two
    // transports carrying two divisions leave no room.
    EXPECT_EQ(army->location, 0u);
    EXPECT_FLOAT_EQ(army->digIn, 0.0f);
    EXPECT_EQ(fleet->GetFreeTransportRoom(), 0u);

    us.oil = c.oilStock;
    us.supplies = 100.0f;
    Province* shore = GetProvince(3);
    // The rows share this province, so its pools are emptied to make the amounts read below those
    // of this landing alone.
    shore->oilpool = 0.0f;
    shore->supplypool = 0.0f;
    army->EnterProvince(3, fleet);
    EXPECT_EQ(army->location, 3u);
    EXPECT_EQ(army->GetCarrier(), nullptr);
    EXPECT_TRUE(fleet->carried.IsEmpty());
    EXPECT_FLOAT_EQ(shore->oilpool, c.oilMoved);
    EXPECT_FLOAT_EQ(us.GetStockpile(0), c.oilStock - c.oilMoved);
    EXPECT_FLOAT_EQ(shore->supplypool, 7.0f);
    EXPECT_FLOAT_EQ(us.GetStockpile(5), 93.0f);
    for (auto* n = army->divisions.GetHead(); n; n = n->next) EXPECT_FLOAT_EQ(n->value->organisation, c.organisation);
    EXPECT_TRUE(army->lastActivity == timer.date);
  }
}

TEST_F(UnitKindsTest, AnArmyOrderedIntoTheSeaWithoutACarrierStays) {
  auto* army = Make<LandUnit>(us, 3);
  Add(*army, kInfantry);
  // With no carrier given, the order is dropped and the army keeps its place instead of ending up
  // in the water.
  army->EnterProvince(4, nullptr);
  EXPECT_EQ(army->location, 3u);
  EXPECT_FALSE(army->CanMoveTo(4)) << "no fleet with room there";
  // One transport is enough for the army's single division, and its arrival alone turns the answer
  // to yes.
  auto* fleet = Make<NavalUnit>(us, 4);
  Add(*fleet, kTransport);
  EXPECT_TRUE(army->CanMoveTo(4));
}

TEST_F(UnitKindsTest, DigInStopsAtTwentyAndResetsOnBoarding) {
  auto* army = Make<LandUnit>(us, 3);
  Add(*army, kInfantry);
  // More days than the limit needs, so the last calls show that digging in stops there.
  for (int day = 0; day < 25; ++day) army->UpdateDigIn();
  EXPECT_FLOAT_EQ(army->digIn, LandUnit::kMaxDigIn);
  auto* fleet = Make<NavalUnit>(us, 4);
  Add(*fleet, kTransport);
  army->EnterProvince(4, fleet);
  EXPECT_FLOAT_EQ(army->digIn, 0.0f);
  army->UpdateDigIn();
  EXPECT_FLOAT_EQ(army->digIn, 0.0f) << "aboard it cannot dig";
  // At peace nobody digs.
  auto* quiet = Make<LandUnit>(them, 2);
  Add(*quiet, kInfantry);
  // Only the digger's own country is put at peace. The other side still holds its war flag, and
  // that must not let this army dig.
  them.relations.Get(5).war = 0;
  them.relations.atWar = 0;
  quiet->UpdateDigIn();
  EXPECT_FLOAT_EQ(quiet->digIn, 0.0f);
}

TEST_F(UnitKindsTest, WhoMayFightWhom) {
  auto* army = Make<LandUnit>(us, 2);
  Add(*army, kInfantry);
  auto* enemyArmy = Make<LandUnit>(them, 2);
  Add(*enemyArmy, kInfantry);
  auto* fleet = Make<NavalUnit>(them, 6);  // in port: no spotting needed
  Add(*fleet, kBattleship);
  auto* bomber = Make<AirUnit>(us, 2);
  Add(*bomber, kTacticalBomber);
  // Based in 1 but standing in 2, this group counts as away from its base. The enemy fighter below
  // is based where it stands and so counts as idle.
  bomber->base = 1;
  auto* enemyBomber = Make<AirUnit>(them, 2);
  Add(*enemyBomber, kTacticalBomber);
  enemyBomber->base = 1;
  auto* fighter = Make<AirUnit>(us, 2);
  Add(*fighter, kMultiRole);
  fighter->base = 1;
  auto* enemyFighter = Make<AirUnit>(them, 2);
  Add(*enemyFighter, kMultiRole);
  enemyFighter->base = 2;
  Landcombat land(TypedId(40, 1), 2, GameDate());
  Bombardment ground(kGroundStrike, TypedId(40, 2), 2, GameDate());
  Bombardment naval(kNavalStrike, TypedId(40, 3), 2, GameDate());

  struct Case {
    const char* what;
    Unit* a;
    Unit* b;
    const Combat* battle;
    bool retreating;
    bool expected;
  };
  // The kind of battle can decide for the same army: retreating, it is spared in a land battle but
  // not in a ground strike. Without a battle, the question is whether the two may start one.
  const Case cases[] = {
      {"two armies at war", army, enemyArmy, nullptr, false, true},
      {"an army and a fleet without a battle", army, fleet, nullptr, false, false},
      {"a retreating army is not attacked on land", army, enemyArmy, &land, true, false},
      {"a retreating army may still be bombed", army, enemyBomber, &ground, true, true},
      {"tactical bombing never hits a fleet", bomber, fleet, &ground, false, false},
      {"naval bombing never hits an army", bomber, enemyArmy, &naval, false, false},
      {"an air group idle at its base", fighter, enemyFighter, nullptr, false, false},
      {"the same unit", army, army, nullptr, false, false},
  };
  for (const Case& c : cases) {
    // The units are shared between rows, so the flag is set for one question and cleared straight
    // after.
    c.a->retreat = c.retreating ? 1 : 0;
    EXPECT_EQ(c.a->CanFight(c.b, c.battle), c.expected) << c.what;
    c.a->retreat = 0;
  }
  // Off its base the enemy's fighters can be met.
  enemyFighter->base = 1;
  // The same pair was refused above; only the enemy's base has changed.
  EXPECT_TRUE(fighter->CanFight(enemyFighter, nullptr));
}

TEST_F(UnitKindsTest, AFleetAtSeaMustBeSpottedAndWorthEngaging) {
  auto* hunter = Make<NavalUnit>(us, 4);
  auto* prey = Make<NavalUnit>(them, 5);
  for (NavalUnit* f : {hunter, prey}) {
    auto* ship = static_cast<Ship*>(Add(*f, kBattleship));
    ship->surfacedetectioncapability = 1000.0f;
    ship->visibility = 1000.0f;
  }
  // Moved into the hunter's sea, since the two were created in neighbouring ones.
  prey->PlaceIn(4);
  // Active by day and by night, so the hour on the clock has no say in the result.
  hunter->mission.day = hunter->mission.night = 1;
  // Spotting draws; the chance here is far above the roll's range, so it always sees.
  EXPECT_TRUE(hunter->TrySpot(prey));
  EXPECT_TRUE(hunter->CanFight(prey, nullptr));
  // Only the mission changes. The earlier sighting does not help either: the fleet that could
  // fight a moment ago now may not.
  hunter->mission.type = MISSION_SEA_TRANSPORT;
  EXPECT_FALSE(hunter->TrySpot(prey)) << "a transport voyage looks for nobody";
  EXPECT_FALSE(hunter->CanFight(prey, nullptr));
}

TEST_F(UnitKindsTest, WhomAFleetEngages) {
  struct Case {
    const char* what;
    int32_t ownType;
    int own;
    int32_t otherType;
    int other;
    bool expected;
  };
  // The pairs of rows mark the limits: three battleships take on six destroyers, two for each, but
  // not seven. Four submarines take on one battleship but not two. Transports never start a fight,
  // yet are a target even for one submarine against nine.
  const Case cases[] = {
      {"three battleships, six destroyers", kBattleship, 3, kDestroyer, 6, true},
      {"three battleships, seven destroyers", kBattleship, 3, kDestroyer, 7, false},
      {"four submarines, one battleship", kSubmarine, 4, kBattleship, 1, true},
      {"four submarines, two battleships", kSubmarine, 4, kBattleship, 2, false},
      {"destroyers hunt submarines", kDestroyer, 1, kSubmarine, 5, true},
      {"destroyers against twice as many battleships", kDestroyer, 2, kBattleship, 2, false},
      {"transports engage nobody", kTransport, 5, kTransport, 1, false},
      {"anybody takes on transports", kSubmarine, 1, kTransport, 9, true},
  };
  for (const Case& c : cases) {
    // The fleets lie in different seas and nobody has spotted anybody: this question weighs only
    // the war and the ships.
    auto* mine = Make<NavalUnit>(us, 4);
    AddMany(*mine, c.ownType, c.own);
    auto* theirs = Make<NavalUnit>(them, 5);
    AddMany(*theirs, c.otherType, c.other);
    EXPECT_EQ(mine->CanEngage(theirs), c.expected) << c.what;
  }
  // A lone transport would be taken on by anyone at war with it, so only the missing war explains
  // the refusal.
  auto* friendly = Make<NavalUnit>(us, 5);
  Add(*friendly, kTransport);
  auto* strong = Make<NavalUnit>(us, 4);
  Add(*strong, kBattleship);
  EXPECT_FALSE(strong->CanEngage(friendly)) << "not at war";
}

TEST_F(UnitKindsTest, AFleetLandsOnItsOwnCoastAndOnAnEnemyBeach) {
  struct Case {
    const char* what;
    Country* holder;
    int32_t beaches;
    uint32_t province;
    // The fleet lies in 4. Province 2 is not next to it, so a beach there does not help, and 5 is
    // sea, so the beach set on it counts for nothing.
    bool expected;
  } const cases[] = {
      {"own coast", &us, 0, 3, true},
      {"nobody's coast", nullptr, 0, 3, true},
      {"enemy coast without a beach", &them, 0, 3, false},
      {"enemy beach", &them, 1, 3, true},
      {"a beach inland, away from the fleet", &them, 1, 2, false},
      {"the sea", nullptr, 1, 5, false},
  };
  auto* fleet = Make<NavalUnit>(us, 4);
  Add(*fleet, kTransport);
  auto* army = Make<LandUnit>(us, 3);
  Add(*army, 0);
  for (const Case& c : cases) GetProvince(c.province)->beaches = 0;
  // The same coast is accepted in the first row once an army is aboard, so the empty hold is the
  // reason here.
  EXPECT_FALSE(fleet->CanUnloadInto(GetProvince(3))) << "nothing aboard";
  ASSERT_TRUE(fleet->LoadUnit(army));
  for (const Case& c : cases) {
    Province* p = GetProvince(c.province);
    p->controller = c.holder;
    p->beaches = c.beaches;
    EXPECT_EQ(fleet->CanUnloadInto(p), c.expected) << c.what;
    p->beaches = 0;
    // Later rows reuse the provinces, so the holder goes back to the fixture's state: our country
    // on land, nobody at sea.
    p->controller = p->IsLand() ? &us : nullptr;
  }
}

TEST_F(UnitKindsTest, FleetBalance) {
  struct Case {
    const char* what;
    std::vector<int32_t> ships;
    int32_t added;
    bool expected;
  };
  // One battleship, two cruisers and one carrier are in balance, and lighter ships may join
  // without upsetting it. Four heavy ships without a carrier are not. Without any heavy ship the
  // answer is no as well.
  const Case cases[] = {
      {"battleship, two cruisers, carrier", {kBattleship, kHeavyCruiser, kLightCruiser, kCarrier}, kNoDivisionType, true},
      {"no carrier", {kBattleship, kBattleship, kHeavyCruiser, kLightCruiser}, kNoDivisionType, false},
      {"screens and transports do not count",
       {kBattleship, kHeavyCruiser, kLightCruiser, kCarrier, kDestroyer, kSubmarine, kTransport},
       kNoDivisionType,
       true},
      {"an escort carrier added counts as a carrier", {kBattleship, kHeavyCruiser, kLightCruiser}, kEscortCarrier, true},
      {"a destroyer added does not", {kBattleship, kHeavyCruiser, kLightCruiser}, kDestroyer, false},
      {"only screens", {kDestroyer, kDestroyer}, kNoDivisionType, false},
  };
  for (const Case& c : cases) {
    auto* fleet = Make<NavalUnit>(us, 4);
    for (int32_t t : c.ships) Add(*fleet, t);
    // Asks how the fleet would stand after the change. With no type added and nothing removed, it
    // judges the fleet as it is.
    EXPECT_EQ(fleet->CanAcceptDivision(c.added, nullptr), c.expected) << c.what;
  }
}

TEST_F(UnitKindsTest, CombinedArms) {
  struct Case {
    const char* what;
    std::vector<int32_t> divisions;
    int32_t toAdd;
    int32_t removedType;  // kNoDivisionType: nothing to remove
  };
  // One armoured of four is too few, so mechanized is wanted and infantry should go. With two
  // mechanized and no armour among nine, the wish turns to armour. All armour wants infantry
  // instead. At one of two nothing need go, since another infantry gives one of three, still
  // within bounds. A garrison is removed before the shares matter.
  const Case cases[] = {
      {"three infantry and one armour", {kInfantry, kInfantry, kInfantry, kArmor}, kMechanized, kInfantry},
      {"more mechanized than armour", {kInfantry, kInfantry, kInfantry, kMechanized, kMechanized, kInfantry, kInfantry,
                                       kInfantry, kInfantry},
       kArmor, kInfantry},
      {"all armour", {kArmor, kLightArmor}, kInfantry, kArmor},
      {"half armour: one more infantry keeps the band", {kInfantry, kArmor}, kInfantry, kNoDivisionType},
      {"a garrison", {kInfantry, kGarrison}, kNoDivisionType, kGarrison},
      {"no divisions", {}, kNoDivisionType, kNoDivisionType},
  };
  for (const Case& c : cases) {
    auto* army = Make<LandUnit>(us, 2);
    for (int32_t t : c.divisions) Add(*army, t);
    EXPECT_EQ(army->GetDivisionTypeToAdd(), c.toAdd) << c.what;
    const Division* out = army->GetDivisionToRemove();
    // Nothing to remove comes back as null and is turned into the "no type" value so that it can
    // be compared with the table.
    EXPECT_EQ(out ? out->type : kNoDivisionType, c.removedType) << c.what;
  }
  auto* army = Make<LandUnit>(us, 2);
  // One armoured of three is in balance. Each question below changes one division: a second armour
  // gives 2 of 4 and is accepted, while another infantry gives 1 of 4 and is refused.
  for (int32_t t : {kInfantry, kInfantry, kArmor}) Add(*army, t);
  EXPECT_TRUE(army->CanAcceptDivision(kNoDivisionType, nullptr));
  EXPECT_FALSE(army->CanAcceptDivision(kMilitia, nullptr)) << "no static divisions";
  EXPECT_TRUE(army->CanAcceptDivision(kArmor, nullptr)) << "2 of 4 armoured";
  EXPECT_FALSE(army->CanAcceptDivision(kInfantry, nullptr)) << "1 of 4 armoured";
  // The armour was added last, so the tail is the only armoured division, and taking it leaves
  // none.
  EXPECT_FALSE(army->CanAcceptDivision(kNoDivisionType, army->divisions.GetTail()->value)) << "no armour left";
}

TEST_F(UnitKindsTest, RetreatsOfEachKind) {
  // A fleet with no port of its own anywhere picks an allowed neighbour at random.
  auto* fleet = Make<NavalUnit>(us, 4);
  Add(*fleet, kDestroyer);
  std::set<uint32_t> picked;
  platform::AuthorityRandom().Seed(1);
  for (int i = 0; i < 40; ++i) picked.insert(fleet->GetRetreatProvince(true));
  EXPECT_TRUE(picked.count(5) && picked.count(7)) << "both seas come up";
  for (uint32_t p : picked) EXPECT_TRUE(p == 5 || p == 7 || p == 6) << p;
  // With a port of its own it heads for the neighbour nearest that port.
  us.controlled_provinces.AddTail(6);
  GetProvince(6)->port_point = {600, 100};
  GetProvince(5)->army_point = {590, 100};
  GetProvince(7)->army_point = {100, 900};
  GetProvince(6)->army_point = {605, 100};
  EXPECT_EQ(fleet->GetRetreatProvince(true), 6u);

  // An army attacking from here into a neighbour stays, unless forced.
  auto* army = Make<LandUnit>(us, 2);
  Add(*army, kInfantry);
  army->prevprov = 1;
  Landcombat ahead(TypedId(40, 9), 3, GameDate());
  army->battles.AddTail(*ahead.GetTypedId());
  EXPECT_EQ(army->GetRetreatProvince(false), 2u);
  const uint32_t forced = army->GetRetreatProvince(true);
  EXPECT_TRUE(forced == 1u || forced == 3u) << "never its own location: " << forced;
  army->battles.RemoveAll();

  // An air group goes home to its base.
  auto* wing = Make<AirUnit>(us, 3);
  Add(*wing, kMultiRole);
  wing->base = 1;
  EXPECT_EQ(wing->GetRetreatProvince(false), 1u);
  // At its base it scores the neighbours: its own land first.
  wing->base = 3;
  EXPECT_EQ(wing->GetRetreatProvince(false), 2u);
}

TEST_F(UnitKindsTest, AirTransportRoomIsWholeDivisions) {
  auto* plane = Make<AirUnit>(us, 2);
  EXPECT_FLOAT_EQ(plane->GetRange(), 1000.0f) << "no wings";
  auto* wing = static_cast<AirWing*>(Add(*plane, kTransportPlane));
  // The fraction is dropped: 2.9 carries two divisions, while rounding up would let three aboard.
  wing->transportcapability = 2.9f;
  auto* two = Make<LandUnit>(us, 2);
  AddMany(*two, kInfantry, 2);
  auto* three = Make<LandUnit>(us, 2);
  AddMany(*three, kInfantry, 3);
  EXPECT_TRUE(plane->HasRoomFor(two));
  EXPECT_FALSE(plane->HasRoomFor(three));
  plane->LoadUnit(two);
  // Two divisions loaded leave 0.9, which counts as no room at all.
  EXPECT_EQ(plane->GetTransportRoom(), 0);
  EXPECT_EQ(two->location, 0u);
  EXPECT_EQ(two->GetCarrierAirUnit(), plane);
  plane->DropUnit(two);
  // Dropped troops come down in the province where the plane stands.
  EXPECT_EQ(two->location, 2u);
  EXPECT_EQ(two->GetCarrier(), nullptr);
}

TEST_F(UnitKindsTest, AFleetThatStopsInPortLandsItsTroops) {
  // At sea, stopping must keep the troops aboard with location 0; in port it must put them ashore
  // in 6.
  for (bool inPort : {false, true}) {
    auto* fleet = Make<NavalUnit>(us, 4);
    AddMany(*fleet, kTransport, 2);
    auto* first = Make<LandUnit>(us, 3);
    // Two armies, so that landing has to empty the whole list of carried units and not just its
    // first entry.
    auto* second = Make<LandUnit>(us, 3);
    for (LandUnit* a : {first, second}) {
      Add(*a, kInfantry);
      a->EnterProvince(4, fleet);
    }
    // Moving the fleet does not land anybody by itself; the troops are still aboard when it stops.
    if (inPort) fleet->PlaceIn(6);
    fleet->Stop();
    EXPECT_EQ(fleet->carried.IsEmpty(), inPort);
    for (LandUnit* a : {first, second}) EXPECT_EQ(a->location, inPort ? 6u : 0u) << inPort;
  }
}

// A fleet lying in port shows its flag at the harbour, where its figure stands; at sea the
// flag follows the figure again.
TEST_F(UnitKindsTest, AFleetInPortShowsItsFlagAtTheHarbour) {
  Province* port = GetProvince(6);
  port->port_point = {640, 320};
  port->army_point = {600, 300};
  auto* fleet = Make<NavalUnit>(us, 4);
  Add(*fleet, kDestroyer);
  fleet->prevprov = 4;
  fleet->ArriveInProvince(6);
  ASSERT_EQ(fleet->location, 6u);
  EXPECT_EQ(fleet->GetPictures().flagInPort, 1);
  const Point at = fleet->GetFigure()->GetPosition();
  EXPECT_EQ(at.x, 640);
  EXPECT_EQ(at.y, 320);
  fleet->prevprov = 6;
  fleet->ArriveInProvince(4);
  EXPECT_EQ(fleet->GetPictures().flagInPort, 0);
}

// A base lost to a change of hands sends the air groups and fleets stationed there to the
// nearest base their owner may use; a base a friend takes over serves on, and with no base
// left the unit keeps the one it had.
TEST_F(UnitKindsTest, UnitsWhoseBaseFallsMoveToTheNearestBaseTheyMayUse) {
  for (uint32_t id : {1u, 2u, 3u}) {
    auto* field = NewImprovement(kAirBase);
    field->SetKind(kAirBase);
    field->province = id;
    field->baseLevel = field->currentLevel = 1.0f;
    GetProvince(id)->SetImprovement(kAirBase, field);
  }
  for (uint32_t id : {6u}) {
    auto* harbour = NewImprovement(kNavalBase);
    harbour->SetKind(kNavalBase);
    harbour->province = id;
    harbour->baseLevel = harbour->currentLevel = 1.0f;
    GetProvince(id)->SetImprovement(kNavalBase, harbour);
    GetProvince(id)->port_sea_zone = 4;
  }
  // Map distances 6 from 2 to 1 and 13 from 2 to 3.
  GetProvince(1)->army_point = {0, 0};
  GetProvince(2)->army_point = {1000, 0};
  GetProvince(3)->army_point = {3000, 0};
  auto* group = Make<AirUnit>(us, 2);
  Add(*group, kMultiRole);
  group->SetBase(2);
  auto* lodger = Make<AirUnit>(us, 2);
  Add(*lodger, kMultiRole);
  lodger->SetBase(3);
  // The country's list is what the change of hands walks.
  us.units.AddTail(group);
  us.units.AddTail(lodger);
  // Their own province taken by a friend: nothing moves.
  Country friendly{7};
  ScopedService<Country> s3{CountryTable[7], &friendly};
  GetProvince(2)->SetController(&friendly, 0);
  EXPECT_EQ(group->base, 2u);
  GetProvince(2)->SetController(&us, 0);
  // Taken by the enemy: the nearest air base it may use, its own province excepted.
  GetProvince(2)->SetController(&them, 1);
  EXPECT_EQ(group->base, 1u);
  EXPECT_EQ(lodger->base, 3u) << "based elsewhere, it stays";
  // A fleet whose port falls with no other naval base left keeps its base.
  auto* fleet = Make<NavalUnit>(us, 6);
  Add(*fleet, kDestroyer);
  fleet->base = 6;
  us.units.AddTail(fleet);
  GetProvince(6)->SetController(&them, 1);
  EXPECT_EQ(fleet->base, 6u);
  // With another port it may enter, the fleet moves its base there.
  GetProvince(3)->CreatePort();
  auto* harbour = NewImprovement(kNavalBase);
  harbour->SetKind(kNavalBase);
  harbour->province = 3;
  harbour->baseLevel = harbour->currentLevel = 1.0f;
  GetProvince(3)->SetImprovement(kNavalBase, harbour);
  GetProvince(3)->port_sea_zone = 4;
  GetProvince(6)->SetController(&us, 1);
  GetProvince(6)->SetController(&them, 1);
  EXPECT_EQ(fleet->base, 3u);
  us.units.RemoveAll();
}

}  // namespace
