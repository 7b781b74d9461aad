/*
 * Checks how land, naval and air units and lists of them behave: construction and removal,
 * ownership and lending, flags, supply, movement, readiness, combat strength, battles, selection
 * and orders. The fixtures build on each other: UnitTest supplies provinces and a country in slot
 * 5, UnitOwnershipTest adds a possible lender in slot 8, and UnitRulesTest adds owned provinces
 * and supply networks. Much of the state is global, such as the country table, console switches
 * and input state, so tests restore what they change through scoped helpers or by hand. Lists
 * refer to units that live on the stack, and are emptied before those units go away.
 */
#include "military/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "country/AIEventRouter.h"
#include "support/RecordingAgent.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "engine/Input.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/MapPlayer.h"
#include "world/PathSearch.h"
#include "world/Province.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

using qortest::ScopedIdRegistries;

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override { DestroyProvinceArray(); }

  // Links both directions, the division's unit pointer and the unit's list, because code may start
  // from either end. Fleets get ArmyDivision objects too, so a test that needs a real ship builds
  // a Ship itself. The division is allocated here and left to the unit.
  static Division* AddDivision(Unit& unit, int32_t type, float organisation = 0.0f) {
    Division* d = unit.IsAir() ? static_cast<Division*>(new AirWing(kNullId, unit.owner))
                               : static_cast<Division*>(new ArmyDivision(kNullId, unit.owner));
    d->type = type;
    d->organisation = organisation;
    d->unit = &unit;
    unit.divisions.AddTail(d);
    return d;
  }

  Country country{5};
  // Declared after the country, so the table entry is withdrawn before the country it points to is
  // destroyed.
  ScopedService<Country> inTable{CountryTable[5], &country};
};

TEST_F(UnitTest, EachKindIsBuiltPlacedAndDestroyedWithoutTraces) {
  const int32_t before = Unit::GetLiveCount();
  auto make = [&](int kind) -> Unit* {
    if (kind == 0) return new LandUnit(kNullId, &country);
    if (kind == 1) return new NavalUnit(kNullId, &country);
    return new AirUnit(kNullId, &country);
  };
  for (int kind = 0; kind < 3; ++kind) {
    // Counted before the unit is built, because the unit brings its own default leader. The count
    // after the delete must therefore be free of both that one and the general.
    const int32_t leaders = Leader::GetLiveCount();
    Unit* unit = make(kind);
    EXPECT_EQ(Unit::GetLiveCount(), before + 1);
    country.units.AddTail(unit);
    AddDivision(*unit, kind == 2 ? kTacticalBomber : kInfantry);
    unit->PlaceIn(7);
    // The leader in command belongs to the unit and goes with it.
    auto* general = new Leader(kNullId);
    unit->SetLeader(general);
    // Command is a link in two directions, and each side has to be set by its own call.
    general->SetUnit(unit);
    // A unit may be listed in the province itself or in the province's port, so either place will
    // do.
    ASSERT_TRUE(GetProvince(7)->GetUnits()->Contains(unit) ||
                (GetProvince(7)->GetPort() && GetProvince(7)->GetPort()->units.Contains(unit)));
    delete unit;
    // The test never takes the unit out of the country's list, so the destructor has to do it;
    // otherwise the country would keep a dangling pointer.
    EXPECT_FALSE(country.units.Contains(unit)) << kind;
    EXPECT_FALSE(GetProvince(7)->GetUnits()->Contains(unit)) << kind;
    EXPECT_EQ(Leader::GetLiveCount(), leaders) << kind;
    EXPECT_EQ(Unit::GetLiveCount(), before) << kind;
  }
}

TEST_F(UnitTest, EmptyUnitQueries) {
  LandUnit unit(kNullId, &country);
  // With no divisions the averages are 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisation(), 0.0f);
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisationRatio(), 0.0f);
  EXPECT_FLOAT_EQ(unit.GetAverageMaxSpeed(), 0.0f);
  // An empty unit does not count as all paratroopers, although no division contradicts it.
  EXPECT_FALSE(unit.IsAllParatroopers());
  EXPECT_EQ(unit.GetMobilityClass(), 1);
  // The destination is the last entry of the move path, or the unit's own location when the path
  // is empty: first 0, then 9, then 11.
  EXPECT_EQ(unit.GetDestination(), 0u);
  unit.location = 9;
  EXPECT_EQ(unit.GetDestination(), 9u);
  unit.movePath.AddTail(10);
  unit.movePath.AddTail(11);
  EXPECT_EQ(unit.GetDestination(), 11u);
}

TEST_F(UnitTest, MobilityClassAndAverages) {
  LandUnit unit(kNullId, &country);
  AddDivision(unit, kArmor, 10.0f);
  AddDivision(unit, kGarrison, 30.0f);
  // One garrison next to armour gives class 2 for the whole unit, while the fleet below, with no
  // divisions, reports the same 1 as an empty land unit.
  EXPECT_EQ(unit.GetMobilityClass(), 2);
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisation(), 20.0f);
  NavalUnit fleet(kNullId, &country);
  EXPECT_EQ(fleet.GetMobilityClass(), 1);
}

TEST_F(UnitTest, CommandHQNeedsALeaderAboveTheDefault) {
  LandUnit unit(kNullId, &country);
  AddDivision(unit, 10);
  EXPECT_TRUE(unit.HasHQ());
  // GetLeader falls back to the leader embedded in the unit while none is assigned, which is why a
  // headquarters division alone does not make a command headquarters.
  EXPECT_EQ(unit.GetLeader(), &unit.defaultLeader);
  EXPECT_FALSE(unit.IsCommandHQ());
  {
    Leader general(kNullId);
    general.rank = 1;
    unit.SetLeader(&general);
    general.SetUnit(&unit);
    EXPECT_TRUE(unit.IsCommandHQ());
  }
  // A leader that goes away leaves the unit to its default one.
  EXPECT_EQ(unit.leader, nullptr);
  // The general was destroyed at the end of the block and cleared the unit's pointer on his way
  // out, so this call does not touch a dead object.
  EXPECT_FALSE(unit.IsCommandHQ());
}

// The range question skips its walk while no headquarters division lives: every way a type
// is written or a division goes must keep that count, or a neighbour's answer goes wrong.
TEST_F(UnitTest, HeadquartersRangeFollowsEveryTypeWriteAndRemoval) {
  const int32_t before = DivisionTypeField::LiveHeadquarters();
  // Province 10 has 11 as its neighbour, so the unit near stands one step away from the
  // headquarters unit.
  const NeighbourEntry next[] = {{11, 0, 0}};
  GetProvince(10)->SetNeighbours(next, 1, 1);
  auto* hq = new LandUnit(kNullId, &country);
  hq->PlaceIn(11);
  // This leader lives on the stack, although a unit deletes the leader it has in command; the last
  // case has to part the two first.
  Leader general(kNullId);
  general.rank = 1;
  hq->SetLeader(&general);
  general.SetUnit(hq);
  LandUnit near(kNullId, &country);
  near.PlaceIn(10);
  Division* d = AddDivision(*hq, kInfantry);
  LandDivision headquartersModel;
  headquartersModel.type = kHeadquarters;
  LandDivision infantryModel;
  infantryModel.type = kInfantry;
  // The cases run in order and each starts from the state the one before left, so they cannot be
  // reordered or run alone.
  struct Case {
    const char* write;
    std::function<void()> apply;
    bool inRange;
  } cases[] = {
      {"infantry", [] {}, false},
      {"assigned", [&] { d->type = kHeadquarters; }, true},
      {"assigned again", [&] { d->type = kHeadquarters; }, true},
      {"assigned away", [&] { d->type = kInfantry; }, false},
      {"model", [&] { d->ApplyModel(headquartersModel); }, true},
      {"lone brigade", [&] { d->SetModel(infantryModel, 0, 0, true); }, false},
      {"model again", [&] { d->SetModel(headquartersModel, kNoBrigadeType, 0, false); }, true},
      {"second", [&] { AddDivision(*hq, kHeadquarters); }, true},
      {"first goes",
       [&] {
         // The second headquarters division is still in the unit, so the answer stays true. A
         // count that fell to zero here would wrongly skip the walk.
         hq->divisions.Remove(d);
         delete d;
       },
       true},
      {"unit goes",
       [&] {
         // Both ends of the link are cut before the delete, because the unit would otherwise
         // delete a leader that is on the stack.
         hq->SetLeader(nullptr);
         general.SetUnit(nullptr);
         delete hq;
       },
       false},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(near.IsInHQRange(), c.inRange) << c.write;
  }
  // A count left too high would only cost a needless walk and give correct answers all the same,
  // so the number itself is compared. Assigning the same type twice must not count twice, and
  // headquartersModel, which is still alive here, must not count at all.
  EXPECT_EQ(DivisionTypeField::LiveHeadquarters(), before);
}

TEST_F(UnitTest, HomeSearchComparesWithTheWholePartOfTheBest) {
  // The best distance 12.9 is cut to 12 before the comparison: 12.7 is not below 12, but 11.9 is.
  EXPECT_FALSE(Unit::IsCloser(12.7f, 12.9f));
  EXPECT_TRUE(Unit::IsCloser(11.9f, 12.9f));
}

TEST_F(UnitTest, HomeCountryIsTheLenderWhileItExists) {
  LandUnit unit(kNullId, &country);
  EXPECT_EQ(unit.GetController(), &country);
  Country lender(8);
  unit.control = 8;
  // An index without a country in the table cannot name a controller, so the owner answers until
  // the lender is entered.
  EXPECT_EQ(unit.GetController(), &country);  // not in the table
  ScopedService<Country> lenderInTable(CountryTable[8], &lender);
  EXPECT_EQ(unit.GetController(), &lender);
}

// Each index's count of units naming it as lender is the count over the live units, whichever
// way the lender is set: made, set, written directly, copied, reset by a new owner or by the
// hour without one, and the unit destroyed.
TEST_F(UnitTest, LenderCountsAreTheLiveUnitsNamingEachIndex) {
  // The counts are shared by the whole program, so each index is compared with its value at the
  // start and not with zero.
  std::vector<uint32_t> before(kCountryCount);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) before[i] = UnitLender::CountNaming(i);
  std::vector<std::unique_ptr<Unit>> units;
  // Recounts from the units themselves and compares this with the growth of the kept count for
  // every index, so a change booked under the wrong index shows up as well.
  auto expectCounts = [&](const char* when) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
      uint32_t fresh = 0;
      for (const auto& u : units) fresh += u->control == i ? 1 : 0;
      EXPECT_EQ(UnitLender::CountNaming(i) - before[i], fresh) << when << ", index " << i;
    }
  };
  units.push_back(std::make_unique<LandUnit>(kNullId, &country));
  units.push_back(std::make_unique<NavalUnit>(kNullId, &country));
  units.push_back(std::make_unique<AirUnit>(kNullId, &country));
  // A unit without an owner is needed for the hourly reset further down.
  units.push_back(std::make_unique<LandUnit>(kNullId, nullptr));
  expectCounts("made");
  Country lender(6);
  ScopedService<Country> lenderInTable(CountryTable[6], &lender);
  units[0]->SetControllerIndex(8);
  units[1]->control = 6;
  // Copying the field from another unit has to count as one more unit naming index 6, which then
  // stands at two.
  units[2]->control = units[1]->control;
  units[3]->control = 9;
  expectCounts("lent");
  // One past the last index is a valid question and answers 0.
  EXPECT_EQ(UnitLender::CountNaming(kCountryCount), 0u);
  units[2]->control = static_cast<uint32_t>(kCountryCount) + 3;  // outside the table: counted nowhere
  expectCounts("outside the table");
  units[0]->SetOwner(&country);  // 8 is not in the table: the loan ends
  units[1]->SetOwner(&country);  // 6 is: it stays
  // This unit has no owner, so recovering organisation also ends its loan from index 9.
  units[3]->RecoverOrganisation();
  expectCounts("owners set");
  EXPECT_EQ(units[0]->control, Unit::kNoCountryIndex);
  EXPECT_EQ(units[1]->control, 6u);
  EXPECT_EQ(units[3]->control, Unit::kNoCountryIndex);
  // Takes out the one unit still lent by 6. The unit that once copied this lender has moved
  // outside the table, so the count for 6 returns to its starting value.
  units.erase(units.begin() + 1);
  expectCounts("a lent unit destroyed");
  units.clear();
  expectCounts("all destroyed");
}

TEST_F(UnitTest, ListQueries) {
  UnitList empty;
  // The yes-or-no questions answer false for an empty list, even those about all units, so a
  // caller may not read them as true for want of a counterexample.
  EXPECT_FALSE(empty.HasLandUnit());
  EXPECT_FALSE(empty.AllAtSameLocation());
  EXPECT_FALSE(empty.AreAllIdleTogether());
  EXPECT_FALSE(empty.AreAllAtWarWith(&country));
  EXPECT_EQ(empty.GetDominantOwner(), nullptr);
  EXPECT_EQ(empty.GetTopLeader(nullptr), nullptr);
  EXPECT_FLOAT_EQ(empty.GetAverageMorale(), 0.0f);
  EXPECT_FLOAT_EQ(empty.GetAverageMaxSpeed(), 0.0f);
  // The minimum starts from this huge value and keeps it when no unit lowers it, so it means no
  // limit and not a real range. The land units below give the same result.
  EXPECT_FLOAT_EQ(empty.GetMinAirRange(), 100000000.0f);

  Country other(6);
  ScopedService<Country> otherInTable(CountryTable[6], &other);
  LandUnit a(kNullId, &other), b(kNullId, &country), c(kNullId, &country);
  for (int i = 0; i < 5; ++i) AddDivision(a, kInfantry);
  for (int i = 0; i < 3; ++i) AddDivision(b, kInfantry);
  for (int i = 0; i < 2; ++i) AddDivision(c, kInfantry);
  UnitList tie;
  for (Unit* u : {static_cast<Unit*>(&a), static_cast<Unit*>(&b), static_cast<Unit*>(&c)}) tie.AddTail(u);
  // Both countries have five divisions, one in a single unit and the other as 3 + 2. The tie goes
  // to the owner of the unit at the head of the list.
  EXPECT_EQ(tie.GetDominantOwner(), &other);
  EXPECT_FLOAT_EQ(tie.GetMinAirRange(), 100000000.0f);
  EXPECT_EQ(tie.GetTotalDivisionCount(), 10u);
  EXPECT_FLOAT_EQ(tie.GetAverageMorale(), 0.0f);
  b.control = 6;  // lent: left out of the own count
  EXPECT_EQ(tie.CountLandDivisions(false), 10);
  // Without the unit lent to 6, the three divisions of b drop out: 10 - 3 = 7.
  EXPECT_EQ(tie.CountLandDivisions(true), 7);
  // The list only refers to units on the stack, so it lets go of them before they are destroyed.
  tie.RemoveAll();
}

TEST_F(UnitTest, FleetsWithOneFreeTransportHaveRoom) {
  LandUnit army(kNullId, &country);
  for (int i = 0; i < 4; ++i) AddDivision(army, kInfantry);
  // Neither fleet has ships at first, and full stays that way, so it can offer no room.
  NavalUnit full(kNullId, &country), spare(kNullId, &country);
  auto* transport = new Ship(kNullId, &country);
  transport->type = kTransport;
  transport->unit = &spare;
  spare.divisions.AddTail(transport);
  UnitList fleets;
  fleets.AddTail(&full);
  EXPECT_FALSE(fleets.HaveFleetsRoomFor(&army));
  fleets.AddTail(&spare);
  // One transport is enough for this general question, even for an army of four divisions.
  // FindFleetWithRoomFor below is stricter and finds no single fleet that can take it.
  EXPECT_TRUE(fleets.HaveFleetsRoomFor(&army));
  EXPECT_FALSE(fleets.FindFleetWithRoomFor(&army));
  spare.battles.AddTail(TypedId(9, 1));
  // A fleet in battle is passed over, so its free transport no longer counts.
  EXPECT_FALSE(fleets.HaveFleetsRoomFor(&army));
  fleets.RemoveAll();
}

TEST_F(UnitTest, AirRangeIsTheShortestWingsInHundreds) {
  AirUnit air(kNullId, &country);
  // Without wings the range is 1000, not 0. With a wing it is the wing's range divided by 100, so
  // 800 becomes 8.
  EXPECT_FLOAT_EQ(air.GetRange(), 1000.0f);
  auto* wing = static_cast<AirWing*>(AddDivision(air, kTacticalBomber));
  wing->range = 800.0f;
  EXPECT_FLOAT_EQ(air.GetRange(), 8.0f);
  UnitList list;
  list.AddTail(&air);
  EXPECT_FLOAT_EQ(list.GetMinAirRange(), 8.0f);
  list.RemoveAll();
}

}  // namespace

namespace {

// The tags become part of the flag file names, which is how the tests see whose flag was picked.
class UnitOwnershipTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    std::strcpy(country.tag, "AAA");
    std::strcpy(lender.tag, "LLL");
  }
  Country lender{8};
  ScopedService<Country> lenderInTable{CountryTable[8], &lender};
};

TEST_F(UnitOwnershipTest, ALentUnitShowsItsLendersFlag) {
  LandUnit unit(kNullId, nullptr);
  AddDivision(unit, kInfantry);
  unit.SetControllerIndex(8);
  unit.retreat = 1;
  // The lender was set before the owner and its country is in the table, so the loan survives the
  // new owner. SetOwner also ends the retreat, picks the flag and hands the owner on to the
  // divisions and the default leader.
  EXPECT_EQ(unit.SetOwner(&country), &country);
  EXPECT_EQ(unit.retreat, 0);
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_LLL.bmp");
  EXPECT_EQ(unit.divisions.GetHead()->value->owner, &country);
  EXPECT_EQ(unit.defaultLeader.country, &country);
  // The default leader's category follows the kind of unit: 0 for land here, 2 for air below.
  EXPECT_EQ(unit.defaultLeader.category, 0);
  unit.SetControllerIndex(Unit::kNoCountryIndex);
  unit.UpdateFlag();
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_AAA.bmp");
  AirUnit air(kNullId, nullptr);
  air.SetOwner(&country);
  EXPECT_EQ(air.defaultLeader.category, 2);
}

TEST_F(UnitOwnershipTest, ExileFlagOnlyOutOfBattle) {
  LandUnit unit(kNullId, &country);
  unit.SetControllerIndex(8);
  unit.isExiled = 1;
  unit.UpdateFlag();
  // Exile comes before the lender's flag, but only while the list of battles is empty; one entry
  // in it brings the lender's flag back.
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_exiled.bmp");
  EXPECT_TRUE(unit.IsExiledFlagShown());
  unit.battles.AddTail(TypedId(9, 1));
  unit.UpdateFlag();
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_LLL.bmp");
  EXPECT_FALSE(unit.IsExiledFlagShown());
}

TEST_F(UnitOwnershipTest, RetreatDropsALandUnitsMission) {
  LandUnit unit(kNullId, &country);
  unit.location = 12;
  unit.mission.Set(7, 40, 0.5f, true, true, GameDate(), GameDate());
  unit.StartRetreat();
  EXPECT_EQ(unit.retreat, 1);
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_retreat.bmp");
  EXPECT_EQ(unit.mission.type, 0u);
  // The dropped mission is replaced by one of type 0 aimed at the unit's own location, so the old
  // target 40 does not linger. The fleet below keeps its mission through the retreat.
  EXPECT_EQ(unit.mission.target, 12u);
  EXPECT_FLOAT_EQ(unit.mission.percentage, 0.02f);
  NavalUnit fleet(kNullId, &country);
  fleet.mission.Set(22, 40, 0.5f, true, true, GameDate(), GameDate());
  fleet.StartRetreat();
  EXPECT_EQ(fleet.mission.type, 22u);
}

TEST_F(UnitOwnershipTest, RebelsAndCarriedUnitsAreSupplied) {
  Country rebels(kRebelCountry);
  LandUnit rebel(kNullId, &rebels);
  EXPECT_TRUE(rebel.IsInSupply());
  LandUnit carried(kNullId, &country);
  // The unit stands nowhere and so has no supply. Being aboard something is enough to change that,
  // whatever the hold contains.
  EXPECT_FALSE(carried.IsInSupply());
  UnitStack hold;
  carried.aboard = &hold;
  EXPECT_TRUE(carried.IsInSupply());
  // hold is declared later and so destroyed first; the pointer is cleared so that the unit's
  // destructor does not meet a dead object.
  carried.aboard = nullptr;
}


TEST_F(UnitOwnershipTest, EnemyFleetAtSeaIsHiddenUnlessFogIsOff) {
  Country rebels(kRebelCountry);  // at war with everyone
  NavalUnit fleet(kNullId, &rebels);
  LandUnit army(kNullId, &rebels);
  EXPECT_FALSE(fleet.IsVisibleTo(&country));
  EXPECT_TRUE(army.IsVisibleTo(&country));
  ConsoleSwitches.noFog = 1;
  EXPECT_TRUE(fleet.IsVisibleTo(&country));
  // The switch is global and has to go back, or later tests would see through the fog.
  ConsoleSwitches.noFog = 0;
  fleet.retreat = 1;
  // Retreat alone reveals an enemy fleet, with the fog on again.
  EXPECT_TRUE(fleet.IsVisibleTo(&country));
  NavalUnit own(kNullId, &lender);
  EXPECT_TRUE(own.IsVisibleTo(&country));
}

}  // namespace

namespace {

// Provinces point to control areas owned by this fixture. TearDown clears those pointers while
// areas and provinces both still exist, then lets the base classes take the provinces down.
class UnitRulesTest : public UnitOwnershipTest {
 protected:
  // The province is owned and controlled by the country (null for none).
  static Province* Own(uint32_t id, Country* c) {
    Province* p = GetProvince(id);
    p->owner = c;
    p->controller = c;
    return p;
  }
  // Puts the provinces, the first being the country's capital, in one control area and group,
  // so that the country's supply network reaches them.
  void Network(Country* c, std::initializer_list<uint32_t> ids) {
    auto area = std::make_unique<CountryArea>();
    auto group = std::make_unique<AreaGroup>();
    c->capital = *ids.begin();
    for (uint32_t id : ids) {
      Province* p = Own(id, c);
      area->AddProvince(p);
      p->area_object = area.get();
      p->supply_link = static_cast<int32_t>(c->capital);
      networked.push_back(p);
    }
    area->group = group.get();
    group->areas.AddTail(area.get());
    // Moving the owning pointers does not move the objects, so the addresses handed to the
    // provinces above stay valid.
    areas.push_back(std::move(area));
    groups.push_back(std::move(group));
  }
  void TearDown() override {
    for (Province* p : networked) p->area_object = nullptr;
    UnitOwnershipTest::TearDown();
  }
  std::vector<std::unique_ptr<CountryArea>> areas;
  std::vector<std::unique_ptr<AreaGroup>> groups;
  std::vector<Province*> networked;
};

TEST_F(UnitRulesTest, SupplyByOwnerCommanderAndBattleNeighbours) {
  LandUnit army(kNullId, &country);
  army.location = 10;
  EXPECT_FALSE(army.IsInSupply());
  Own(10, &country);
  EXPECT_FALSE(army.IsInSupply());  // held, but no supply network reaches it
  Network(&country, {10});
  EXPECT_TRUE(army.IsInSupply());  // the owner supplies its own province

  // Fleets and air units are supplied at their base, not where they stand.
  NavalUnit fleet(kNullId, &country);
  fleet.location = 11;
  fleet.base = 12;
  Network(&country, {10, 11});
  // The network covers province 11, where the fleet stands, but not its base 12, so it has no
  // supply until 12 is joined.
  EXPECT_FALSE(fleet.IsInSupply());
  Network(&country, {10, 11, 12});
  EXPECT_TRUE(fleet.IsInSupply());

  // A lent unit draws on its lender's supply too.
  LandUnit lent(kNullId, &country);
  lent.location = 13;
  Network(&lender, {13});
  EXPECT_FALSE(lent.IsInSupply());
  lent.SetControllerIndex(8);
  EXPECT_TRUE(lent.IsInSupply());
  // The networks are taken away so that the battle cases below rest only on the areas set up by
  // hand.
  for (Province* p : networked) p->area_object = nullptr;
  networked.clear();

  // In battle, a neighbour of the owner in its capital's area, one whose area hub holds
  // supplies, or an ally's province in the ally's capital area.
  LandUnit fighting(kNullId, &country);
  fighting.location = 20;
  // With nobody holding the unit's own province, the ordinary supply check fails, and any yes
  // below has to come from the neighbour.
  Own(20, nullptr);
  const NeighbourEntry next[] = {{21, 0, 0}};
  GetProvince(20)->SetNeighbours(next, 1, 1);
  // The capitals' control areas.
  CountryArea capitalArea, allyArea;
  Area farArea;
  country.capital = 30;
  Own(30, &country)->area_object = &capitalArea;
  lender.capital = 31;
  Own(31, &lender)->area_object = &allyArea;
  Own(40, &country)->area_object = &farArea;
  farArea.hub = 40;
  Province* n = Own(21, &country);
  EXPECT_FALSE(fighting.IsInSupply());  // not in battle: no second chance
  fighting.battles.AddTail(TypedId(9, 1));
  // The supplies in the hub matter only through the neighbour's area: a pool of 5 helps with
  // farArea but not without an area. For an ally the area must hold his own capital, so his
  // province in the owner's capital area fails even with the alliance.
  struct Case {
    Country* controller;
    Area* area;
    float hubPool;
    bool allied;
    bool supplied;
  } cases[] = {
      {&country, &capitalArea, 0.0f, false, true}, {&country, &farArea, 0.0f, false, false},
      {&country, &farArea, 5.0f, false, true},     {&country, nullptr, 5.0f, false, false},
      {&lender, &allyArea, 0.0f, true, true},      {&lender, &allyArea, 0.0f, false, false},
      {&lender, &capitalArea, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    n->controller = c.controller;
    n->area_object = c.area;
    GetProvince(40)->supplypool = c.hubPool;
    lender.allies[5] = c.allied ? 1 : 0;
    EXPECT_EQ(fighting.IsInSupply(), c.supplied) << (c.controller == &country) << " " << c.hubPool;
  }
  lender.allies[5] = 0;
}

// The path search's distance: army points 0.0066 apart per map pixel.
void AtDistanceFromOrigin(uint32_t id, float distance) {
  // Half a pixel is added so that the cast rounds to the nearest pixel. For 12.9 this gives 1955
  // pixels, or about 12.903, so the whole part that the tests depend on stays 12.
  GetProvince(id)->army_point = {static_cast<int32_t>(distance / 0.0066f + 0.5f), 0};
}

TEST_F(UnitRulesTest, HomeIsTheNearestOwnProvinceByWholeDistances) {
  LandUnit unit(kNullId, &country);
  unit.location = 5;
  GetProvince(5)->army_point = {0, 0};
  Own(5, &lender);  // not the owner's, not an ally's
  country.current_capital = 77;
  EXPECT_EQ(unit.GetHome(), 77u);  // nothing qualifies: the supply capital
  // A home of 0 means not known yet; without this reset the next call would keep the answer
  // already found.
  unit.home = 0;
  Own(20, &country);
  AtDistanceFromOrigin(20, 12.9f);
  Own(30, &country);
  AtDistanceFromOrigin(30, 12.7f);  // not below 12, the best's whole part
  unit.UpdateHome();
  // Province 20 at 12.9 is found first, and 30 at 12.7 would have to be below 12 to replace it.
  EXPECT_EQ(unit.home, 20u);
  unit.UpdateHome();  // known already: no new search
  Own(40, &country);
  AtDistanceFromOrigin(40, 11.9f);
  EXPECT_EQ(unit.GetHome(), 20u);
  unit.home = 0;
  EXPECT_EQ(unit.GetHome(), 40u);
  country.allies[8] = 1;  // the location belongs to an ally now
  unit.UpdateHome();
  // The home was 40 until now, so standing in an ally's province overrides even a home already
  // known.
  EXPECT_EQ(unit.home, 5u);
  country.allies[8] = 0;
}

TEST_F(UnitRulesTest, ArrivalAddsTheUnitServersStepTimesAfterTheNextStep) {
  LandUnit unit(kNullId, &country);
  GameDate arrival(1, 1, 1, 1900);
  unit.GetArrivalDate(arrival);
  // A unit with no path has already arrived, so the value passed in is overwritten with the
  // current date.
  EXPECT_TRUE(arrival == GetGameDate());
  unit.movetime = GameDate(6, 10, 3, 1939);
  unit.movePath.AddTail(5);
  unit.GetArrivalDate(arrival);
  // movetime is the date on which the next step is reached, so a path of one province needs
  // nothing added. Two more provinces at one hour each then take hour 6 to hour 8.
  EXPECT_TRUE(arrival == unit.movetime);
  unit.movePath.AddTail(6);
  unit.movePath.AddTail(7);
  unit.GetArrivalDate(arrival);  // no way between them: one hour a step
  EXPECT_TRUE(arrival == GameDate(8, 10, 3, 1939));
  // Neighbours far apart: the step times of the unit's path search.
  for (uint32_t id : {5u, 6u, 7u}) GetProvince(id)->army_point = {static_cast<int32_t>(id) * 2000, 0};
  for (auto [a, b] : {std::pair{5u, 6u}, {6u, 7u}}) {
    // The link is entered on both sides, as neighbours are stored per province.
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
    GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), 0, 0});
  }
  const int32_t hours = GetUnitStepHours(&unit, 5, 6) + GetUnitStepHours(&unit, 6, 7);
  // Makes sure the real step times differ from the fallback of one hour a step, or the check below
  // would prove nothing.
  EXPECT_GT(hours, 2);
  GameDate expected = unit.movetime;
  expected.AddHours(hours);
  unit.GetArrivalDate(arrival);
  EXPECT_TRUE(arrival == expected);
}

TEST_F(UnitRulesTest, Readiness) {
  Country enemy(9);
  ScopedService<Country> enemyInTable(CountryTable[9], &enemy);
  // War is recorded separately in each country's relations, so both sides are set.
  country.relations.Get(9).war = 1;
  enemy.relations.Get(5).war = 1;
  Own(10, &country);
  Own(11, &enemy);
  Own(12, &lender);
  enum Where : uint32_t { kOwn = 10, kEnemy = 11, kNeutral = 12, kNowhere = 0 };
  // An organisation of 1.0 is enough nearly anywhere, while 0.5 is enough only in the neutral
  // province without access. Running out of fuel spoils readiness in enemy and neutral land, but
  // not at home.
  struct Case {
    int kind;  // 0 land, 1 naval
    uint32_t where;
    float organisation;
    bool access;
    bool outOfFuel;
    bool retreat;
    bool ready;
  } cases[] = {
      {0, kOwn, 0.0f, false, false, true, true},     // retreating
      {0, kOwn, -1.0f, false, false, false, false},  // no divisions
      {1, kEnemy, 0.0f, false, false, false, true},  // fleets
      {0, kOwn, 1.0f, false, false, false, true},    // organised
      {0, kEnemy, 1.0f, false, true, false, false},  // out of fuel behind the front
      {0, kNeutral, 1.0f, true, true, false, false},
      {0, kOwn, 1.0f, false, true, false, true},     // out of fuel at home counts only by organisation
      {0, kOwn, 0.5f, false, false, false, false},   // friendly territory
      {0, kEnemy, 0.5f, false, false, false, false},
      {0, kNowhere, 0.5f, false, false, false, false},
      {0, kNeutral, 0.5f, false, false, false, true},
      {0, kNeutral, 0.5f, true, false, false, false},  // access makes it friendly
  };
  for (const Case& c : cases) {
    std::unique_ptr<Unit> unit(c.kind == 0 ? static_cast<Unit*>(new LandUnit(kNullId, &country))
                                           : static_cast<Unit*>(new NavalUnit(kNullId, &country)));
    unit->location = c.where;
    unit->retreat = c.retreat ? 1 : 0;
    // A negative organisation stands for a unit without divisions, so none is added.
    if (c.organisation >= 0.0f) AddDivision(*unit, kInfantry, c.organisation)->outOfFuel = c.outOfFuel;
    // Access belongs to the country and not to the unit, so each case has to set it anew, off as
    // well as on.
    country.relations.Get(8).SetAccess(c.access ? 1 : 0);
    EXPECT_EQ(unit->TestReadiness(), c.ready) << c.where << " " << c.organisation;
  }
  country.relations.Get(8).SetAccess(0);
}

// Gives fixed values that differ by role, so the sums below show which role was asked for and
// leave the leader as the only other influence.
class FixedValueDivision : public ArmyDivision {
 public:
  using ArmyDivision::ArmyDivision;
  float GetCombatValue(bool attacking, bool, uint32_t, bool) const override { return attacking ? 10.0f : 4.0f; }
};

TEST_F(UnitRulesTest, CombatStrengthWithTheLeadersSkillWhileHeCommandsAll) {
  Globals globals;
  globals.combatValues[29] = 2.9f;
  ScopedService<Globals> globalsService(TheGlobals, &globals);
  LandUnit unit(kNullId, &country);
  EXPECT_FLOAT_EQ(unit.GetCombatStrength(false, false, 0, false), 0.0f);
  for (int i = 0; i < 2; ++i) {
    auto* d = new FixedValueDivision(kNullId, &country);
    d->unit = &unit;
    unit.divisions.AddTail(d);
  }
  unit.defaultLeader.skill = 4;  // rank 3: command limit misc 29, 2.9 truncated to 2
  // Two divisions at 10 make 20, and skill 4 raises that by a fifth to 24.
  EXPECT_FLOAT_EQ(unit.GetCombatStrength(false, false, 0, false), 24.0f);
  // With the second argument true the divisions are asked for their defending value: 2 x 4 x 1.2 =
  // 9.6.
  EXPECT_FLOAT_EQ(unit.GetCombatStrength(false, true, 0, false), 9.6f);
  auto* d = new FixedValueDivision(kNullId, &country);
  d->unit = &unit;
  unit.divisions.AddTail(d);
  EXPECT_FLOAT_EQ(unit.GetCombatStrength(false, false, 0, false), 30.0f);  // beyond his command
}

TEST_F(UnitRulesTest, StopEndsTheMoveAndTellsTheComputerOpponent) {
  // Listens to the three stop notices, one for each kind of unit, and keeps them in the order in
  // which they arrive.
  RecordingAgent listener({AIEventRouter::kArmyStopped, AIEventRouter::kFleetStopped, AIEventRouter::kAirStopped});
  LandUnit army(kNullId, &country);
  NavalUnit fleet(kNullId, &country);
  AirUnit air(kNullId, &country);
  Unit* units[] = {&army, &fleet, &air};
  for (Unit* u : units) {
    u->location = 14;
    u->movePath.AddTail(15);
    u->mission.SetTask(1, 15);
    // Sets the retreat mark first, so that its absence after Stop means something.
    u->ShowRetreatFlag();
    u->Stop();
    EXPECT_FALSE(u->IsMoving());
    EXPECT_EQ(u->retreat, 0);
    EXPECT_EQ(u->mission.task, 0u);
    // The mission's place falls back from the target 15 to where the unit stands.
    EXPECT_EQ(u->mission.location, 14u);
  }
  army.Stop();  // not moving: no notice
  const std::vector<HeardNotice> expected = {
      {AIEventRouter::kArmyStopped, &army}, {AIEventRouter::kFleetStopped, &fleet}, {AIEventRouter::kAirStopped, &air}};
  // The whole record is compared, so a notice from the second Stop of the army would show as a
  // fourth entry.
  EXPECT_EQ(listener.heard, expected);
  // In battle the task stays.
  army.battles.AddTail(TypedId(9, 1));
  army.mission.SetTask(1, 15);
  army.Stop();
  EXPECT_EQ(army.mission.task, 1u);
}

TEST_F(UnitRulesTest, ADestroyedUnitLeavesTheBattleSides) {
  // The unit finds its battles by their ids.
  ScopedIdRegistries registries;
  Landcombat battle(TypedId(40, 3), 5, GameDate());
  auto* unit = new LandUnit(kNullId, &country);
  LandUnit other(kNullId, &country);
  // The flag chooses the side: true puts the unit with the attackers, false with the defenders.
  battle.OnAddUnit(unit, true);
  battle.OnAddUnit(&other, false);
  delete unit;
  // The destructor has to remove the unit from its own side only; the other side keeps its unit.
  EXPECT_TRUE(battle.attacker->GetUnits().IsEmpty());
  EXPECT_TRUE(battle.defender->Contains(&other));
}

// Puts both arguments into the name, so a wrong country or unit id becomes visible in the text.
std::string NameFromCountryAndUnit(uint32_t countryIndex, const TypedId& unitId) {
  return "Gen " + std::to_string(countryIndex) + "-" + std::to_string(unitId.id);
}

TEST_F(UnitRulesTest, TheDefaultLeaderIsNamedAndRankedForTheNewOwner) {
  LandUnit unit(kNullId, nullptr);
  unit.SetOwner(&country);
  EXPECT_EQ(unit.defaultLeader.rank, 25);
  EXPECT_FALSE(unit.IsCommandHQ());
  // The builder is shared by all leaders and is not applied to names already given; the next
  // SetOwner makes the new one. It is taken out again at the end so that later tests do not use
  // it.
  Leader::InstallDefaultNameBuilder(NameFromCountryAndUnit);
  unit.SetOwner(&lender);
  EXPECT_EQ(std::string(unit.defaultLeader.GetName()), "Gen 8-" + std::to_string(unit.GetTypedId()->id));
  Leader::InstallDefaultNameBuilder(nullptr);
}

}  // namespace

namespace {

// Holds a const country so that tests can pass any, and casts that away only because the
// overridden method returns a plain pointer.
class TestPlayer : public MapPlayer {
 public:
  explicit TestPlayer(const Country* c) : country(c) {}
  bool IsMapPanelActive() const override { return true; }
  bool CanCommandUnit(const Unit* unit) const override { return unit && unit->owner == country; }
  bool IsDragSelecting() const override { return boxSelecting; }
  Country* GetCountry() override { return const_cast<Country*>(country); }
  const Country* country;
  bool boxSelecting = false;
};

// The hooks here are plain functions that cannot capture a test's locals, so the player is reached
// through this global, which is set only for the length of a test.
TestPlayer* g_player = nullptr;
MapPlayer* CurrentPlayer() { return g_player; }
GameFacts g_game;
GameFacts* CurrentGame() { return &g_game; }

TEST_F(UnitOwnershipTest, SelectionHelpers) {
  TestPlayer player(&country);
  ScopedService<TestPlayer> current(g_player, &player);
  // Held in an optional so that the local player can be taken away in the middle of the test.
  std::optional<qortest::ScopedLocalPlayerSide> side(std::in_place);
  side->player = CurrentPlayer;
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, CurrentGame);
  ScopedValue<bool> shift(TheInputState.shiftDown, false);
  LandUnit army(kNullId, &country);
  LandUnit second(kNullId, &country);
  NavalUnit fleet(kNullId, &country);
  LandUnit foreign(kNullId, &lender);
  UnitList selection;
  EXPECT_FALSE(selection.CanAddToSelection(&foreign));  // another country's unit
  ConsoleSwitches.fullControl = 1;
  EXPECT_TRUE(selection.CanAddToSelection(&foreign));
  ConsoleSwitches.fullControl = 0;
  // The entry is kept by the owner and indexed by the country that holds the command.
  lender.military_control[country.GetIndex()] = 1;
  EXPECT_TRUE(selection.CanAddToSelection(&foreign));  // its owner is under the player's command
  lender.military_control[country.GetIndex()] = 0;
  EXPECT_TRUE(selection.CanAddToSelection(&fleet));  // an empty selection takes any kind
  selection.AddToSelection(&army);
  EXPECT_EQ(army.isSelected, 1);
  // The army does not stand in the way here, because without Shift the old selection would be
  // dropped.
  EXPECT_TRUE(selection.CanAddToSelection(&fleet));  // a plain click replaces
  TheInputState.shiftDown = true;
  EXPECT_FALSE(selection.CanAddToSelection(&fleet));  // Shift adds only the same kind
  EXPECT_TRUE(selection.CanAddToSelection(&second));
  TheInputState.shiftDown = false;
  player.boxSelecting = true;
  // Dragging a box adds to the selection as Shift does, so the fleet is refused even with the key
  // up.
  EXPECT_FALSE(selection.CanAddToSelection(&fleet));
  selection.RemoveFromSelection(&army);
  EXPECT_EQ(army.isSelected, 0);
  EXPECT_TRUE(selection.IsEmpty());
  side.reset();
  // Even the country's own unit is refused now, so a missing player is answered with no instead of
  // being looked into.
  EXPECT_FALSE(selection.CanAddToSelection(&army));  // no local player
}

TEST_F(UnitOwnershipTest, ExileMarksAndOrdersForTheWholeList) {
  // Orders reach the units as events by their ids: the registries outlive the units.
  ScopedIdRegistries registries;
  LandUnit standing(kNullId, &country), retreating(kNullId, &country), carried(kNullId, &country);
  UnitList list;
  list.AddTail(&standing);
  list.AddTail(&retreating);
  list.AddTail(&carried);
  standing.location = 3;
  retreating.location = 3;
  for (Unit* u : {static_cast<Unit*>(&standing), static_cast<Unit*>(&retreating), static_cast<Unit*>(&carried)}) {
    u->isExiled = 1;
    u->UpdateFlag();
  }
  // Comes after the exile flags are drawn, so that the retreat flag replaces one of them and the
  // next call has to leave it alone.
  retreating.ShowRetreatFlag();
  list.ClearExileMarks();
  EXPECT_EQ(standing.isExiled, 0);
  EXPECT_EQ(standing.GetFlagPicture(), "gfx\\map\\flags\\flag_AAA.bmp");
  EXPECT_EQ(retreating.isExiled, 0);
  EXPECT_EQ(retreating.GetFlagPicture(), "gfx\\map\\flags\\flag_retreat.bmp");
  // The unit was given no location, and one that is off the map keeps its mark.
  EXPECT_EQ(carried.isExiled, 1);  // not on the map

  // The results are read right after the call, so the order events have to reach the units at
  // once. The carried unit takes the order although it is not on the map.
  list.IssueOrder(1, 44, 0.3f, 1, 0, GameDate(), GameDate(), 1);
  EXPECT_EQ(standing.mission.type, 1u);
  EXPECT_EQ(standing.mission.target, 44u);
  EXPECT_FLOAT_EQ(standing.mission.percentage, 0.3f);
  EXPECT_EQ(retreating.mission.type, 0u);  // a retreating unit takes no order
  EXPECT_EQ(carried.mission.type, 1u);
  standing.mission.IssueNoMission(&standing);
  EXPECT_EQ(standing.mission.type, 0u);
  // Without a mission the target becomes the unit's own location again, and the share drops to 0,
  // unlike the 0.02 left by a retreat.
  EXPECT_EQ(standing.mission.target, 3u);
  EXPECT_FLOAT_EQ(standing.mission.percentage, 0.0f);
  EXPECT_EQ(standing.mission.night, 1);
  list.RemoveAll();
}

}  // namespace
