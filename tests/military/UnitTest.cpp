#include "military/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/UnitList.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override { DestroyProvinceArray(); }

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
  ScopedService<Country> inTable{CountryTable[5], &country};
};

TEST_F(UnitTest, EachKindIsBuiltPlacedAndDestroyedWithoutTraces) {
  const int32_t before = Unit::GetLiveCount();
  Leader general(kNullId);
  auto make = [&](int kind) -> Unit* {
    if (kind == 0) return new LandUnit(kNullId, &country);
    if (kind == 1) return new NavalUnit(kNullId, &country);
    return new AirUnit(kNullId, &country);
  };
  for (int kind = 0; kind < 3; ++kind) {
    Unit* unit = make(kind);
    EXPECT_EQ(Unit::GetLiveCount(), before + 1);
    country.units.AddTail(unit);
    AddDivision(*unit, kind == 2 ? kTacticalBomber : kInfantry);
    unit->PlaceIn(7);
    unit->SetLeader(&general);
    general.SetUnit(unit);
    ASSERT_TRUE(GetProvince(7)->GetUnits()->Contains(unit) ||
                (GetProvince(7)->GetPort() && GetProvince(7)->GetPort()->units.Contains(unit)));
    delete unit;
    EXPECT_FALSE(country.units.Contains(unit)) << kind;
    EXPECT_FALSE(GetProvince(7)->GetUnits()->Contains(unit)) << kind;
    EXPECT_EQ(general.unit, nullptr) << kind;
    EXPECT_EQ(Unit::GetLiveCount(), before) << kind;
  }
}

TEST_F(UnitTest, EmptyUnitQueries) {
  LandUnit unit(kNullId, &country);
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisation(), 0.0f);
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisationRatio(), 0.0f);
  EXPECT_FLOAT_EQ(unit.GetAverageMaxSpeed(), 0.0f);
  EXPECT_FALSE(unit.IsAllParatroopers());
  EXPECT_EQ(unit.GetMobilityClass(), 1);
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
  EXPECT_EQ(unit.GetMobilityClass(), 2);
  EXPECT_FLOAT_EQ(unit.GetAverageOrganisation(), 20.0f);
  NavalUnit fleet(kNullId, &country);
  EXPECT_EQ(fleet.GetMobilityClass(), 1);
}

TEST_F(UnitTest, CommandHQNeedsALeaderAboveTheDefault) {
  LandUnit unit(kNullId, &country);
  AddDivision(unit, 10);
  EXPECT_TRUE(unit.HasHQ());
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
  EXPECT_FALSE(unit.IsCommandHQ());
}

TEST_F(UnitTest, HomeSearchComparesWithTheWholePartOfTheBest) {
  EXPECT_FALSE(Unit::IsCloser(12.7f, 12.9f));
  EXPECT_TRUE(Unit::IsCloser(11.9f, 12.9f));
}

TEST_F(UnitTest, HomeCountryIsTheLenderWhileItExists) {
  LandUnit unit(kNullId, &country);
  EXPECT_EQ(unit.GetController(), &country);
  Country lender(8);
  unit.control = 8;
  EXPECT_EQ(unit.GetController(), &country);  // not in the table
  ScopedService<Country> lenderInTable(CountryTable[8], &lender);
  EXPECT_EQ(unit.GetController(), &lender);
}

TEST_F(UnitTest, ListQueries) {
  UnitList empty;
  EXPECT_FALSE(empty.HasLandUnit());
  EXPECT_FALSE(empty.AreAllInOneProvince());
  EXPECT_FALSE(empty.AreAllIdleTogether());
  EXPECT_FALSE(empty.AreAllAtWarWith(&country));
  EXPECT_EQ(empty.GetDominantOwner(), nullptr);
  EXPECT_EQ(empty.GetTopLeader(nullptr), nullptr);
  EXPECT_FLOAT_EQ(empty.GetAverageMorale(), 0.0f);
  EXPECT_FLOAT_EQ(empty.GetAverageMaxSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(empty.GetMinAirRange(), 100000000.0f);

  Country other(6);
  ScopedService<Country> otherInTable(CountryTable[6], &other);
  LandUnit a(kNullId, &other), b(kNullId, &country), c(kNullId, &country);
  for (int i = 0; i < 5; ++i) AddDivision(a, kInfantry);
  for (int i = 0; i < 3; ++i) AddDivision(b, kInfantry);
  for (int i = 0; i < 2; ++i) AddDivision(c, kInfantry);
  UnitList tie;
  for (Unit* u : {static_cast<Unit*>(&a), static_cast<Unit*>(&b), static_cast<Unit*>(&c)}) tie.AddTail(u);
  EXPECT_EQ(tie.GetDominantOwner(), &other);
  EXPECT_FLOAT_EQ(tie.GetMinAirRange(), 100000000.0f);
  EXPECT_EQ(tie.GetTotalDivisionCount(), 10u);
  EXPECT_FLOAT_EQ(tie.GetAverageMorale(), 0.0f);
  b.control = 6;  // lent: left out of the own count
  EXPECT_EQ(tie.CountLandDivisions(false), 10);
  EXPECT_EQ(tie.CountLandDivisions(true), 7);
  tie.RemoveAll();
}

TEST_F(UnitTest, FleetsWithOneFreeTransportHaveRoom) {
  LandUnit army(kNullId, &country);
  for (int i = 0; i < 4; ++i) AddDivision(army, kInfantry);
  NavalUnit full(kNullId, &country), spare(kNullId, &country);
  spare.transportRoom = 1;
  UnitList fleets;
  fleets.AddTail(&full);
  EXPECT_FALSE(fleets.HaveFleetsRoomFor(&army));
  fleets.AddTail(&spare);
  EXPECT_TRUE(fleets.HaveFleetsRoomFor(&army));
  EXPECT_FALSE(fleets.FindFleetWithRoomFor(&army));
  spare.battles.AddTail(TypedId(9, 1));
  EXPECT_FALSE(fleets.HaveFleetsRoomFor(&army));
  fleets.RemoveAll();
}

TEST_F(UnitTest, AirRangeIsTheShortestWingsInHundreds) {
  AirUnit air(kNullId, &country);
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
  EXPECT_EQ(unit.SetOwner(&country), &country);
  EXPECT_EQ(unit.retreat, 0);
  EXPECT_EQ(unit.GetFlagPicture(), "gfx\\map\\flags\\flag_LLL.bmp");
  EXPECT_EQ(unit.divisions.GetHead()->value->owner, &country);
  EXPECT_EQ(unit.defaultLeader.country, &country);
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
  EXPECT_FALSE(carried.IsInSupply());
  UnitStack hold;
  carried.aboard = &hold;
  EXPECT_TRUE(carried.IsInSupply());
  carried.aboard = nullptr;
}

bool g_noFog = false;
bool NoFog() { return g_noFog; }

TEST_F(UnitOwnershipTest, EnemyFleetAtSeaIsHiddenUnlessFogIsOff) {
  Country rebels(kRebelCountry);  // at war with everyone
  NavalUnit fleet(kNullId, &rebels);
  LandUnit army(kNullId, &rebels);
  EXPECT_FALSE(fleet.IsVisibleTo(&country));
  EXPECT_TRUE(army.IsVisibleTo(&country));
  Unit::InstallNoFogQuery(NoFog);
  g_noFog = true;
  EXPECT_TRUE(fleet.IsVisibleTo(&country));
  g_noFog = false;
  Unit::InstallNoFogQuery(nullptr);
  fleet.retreat = 1;
  EXPECT_TRUE(fleet.IsVisibleTo(&country));
  NavalUnit own(kNullId, &lender);
  EXPECT_TRUE(own.IsVisibleTo(&country));
}

}  // namespace
