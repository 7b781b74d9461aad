// Division and unit blocks: what the game writes it reads back the same.
#include <gtest/gtest.h>

#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/CKQEvent.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "world/Province.h"
#include "ScriptTestSupport.h"

#include <vector>

namespace {

class UnitRecordTest : public qortest::ScriptTest {};

TEST_F(UnitRecordTest, LandStrengthAboveHundredSurvivesReload) {
  ArmyDivision saved(TypedId(9, 501));
  saved.max_strength = 120.0f;
  saved.strength = 110.0f;
  const std::string text = Written(saved.Save());
  ArmyDivision loaded(TypedId(9, 502));
  loaded.Load(Reader(Inside(text)));
  EXPECT_FLOAT_EQ(loaded.strength, 110.0f);
  EXPECT_FLOAT_EQ(loaded.max_strength, 120.0f);
}

TEST_F(UnitRecordTest, LandStrengthIsHeldToItsMaximum) {
  ArmyDivision loaded(TypedId(9, 503));
  loaded.Load(Reader("strength = 110.0000\n}"));
  EXPECT_FLOAT_EQ(loaded.strength, 100.0f);
}

TEST_F(UnitRecordTest, KeysOfOtherClassesAreNotWritten) {
  ArmyDivision army(TypedId(9, 504));
  army.sunkBy = TypedId(3, 1);
  Ship ship(TypedId(9, 505));
  ship.locked = 1;
  const std::string shipText = Written(ship.Save());
  EXPECT_EQ(shipText.find("locked"), std::string::npos);
  EXPECT_EQ(Written(army.Save()).find("sunk_by_country"), std::string::npos);
}

TEST_F(UnitRecordTest, DivisionRereadWritesTheSameBytes) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    auto make = [kind](uint32_t n) -> Division* {
      if (kind == 0) return new ArmyDivision(TypedId(9, n));
      if (kind == 1) return new Ship(TypedId(9, n));
      return new AirWing(TypedId(9, n));
    };
    Division* first = make(510 + kind * 3);
    first->SetName("1st Test");
    first->organisation = 12.5f;
    first->maxspeed = 4.0f;
    const std::string once = Written(first->Save());
    delete first;
    Division* second = make(511 + kind * 3);
    second->Load(Reader(Inside(once)));
    EXPECT_EQ(Written(second->Save()), once);
    delete second;
  }
}

TEST_F(UnitRecordTest, EndOfInputInsideABlockEndsTheLoad) {
  Ship ship(TypedId(9, 530));
  EXPECT_EQ(ship.Load(Reader("strength = 50.0000\n")), 0);
  EXPECT_FLOAT_EQ(ship.strength, 50.0f);
}

// Units stand in provinces and belong to a country of the table.
class UnitBlockTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    CreateProvinceArray();
  }
  void TearDown() override {
    DestroyProvinceArray();
    ScriptTest::TearDown();
  }
  static void DeleteUnits(Country& c) {
    std::vector<Unit*> all;
    for (ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
      if (!n->deleted) all.push_back(n->value);
    c.units.RemoveAll();
    for (Unit* u : all) delete u;
  }

  Country country{5};
  ScopedService<Country> inTable{CountryTable[5], &country};
  Country ally{6};
  ScopedService<Country> allyInTable{CountryTable[6], &ally};
};

NetworkFacts* g_facts = nullptr;
NetworkFacts* Facts() { return g_facts; }

TEST_F(UnitBlockTest, MovingUnitSchedulesItsStepOnlyOnTheHost) {
  LandUnit moving(TypedId(4712, 9001), &country);
  moving.SetName("Moving");
  moving.PlaceIn(7);
  moving.movePath.AddTail(8);
  moving.movePath.AddTail(9);
  moving.movetime = GameDate(6, 3, 4, 1940);
  moving.StartRetreat();
  const std::string once = Written(moving.Save());
  const std::string inside = Inside(once);
  moving.movePath.RemoveAll();
  moving.PlaceIn(0);
  moving.SetId(TypedId(4712, 9002));

  struct Case {
    bool host;
    uint32_t events;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    NetworkFacts facts{true, c.host, 2};
    g_facts = &facts;
    auto old = std::exchange(TheSessionState.network, Facts);
    Scheduler scheduler;
    ScopedService<Scheduler> queue(TheScheduler, &scheduler);
    {
      LandUnit loaded(kNullId, &country);
      loaded.SetOwner(&country);
      loaded.Load(Reader(inside));
      EXPECT_EQ(scheduler.GetTotalCount(), c.events);
      EXPECT_EQ(loaded.pendingStep != nullptr, c.host);
      if (loaded.pendingStep) {
        EXPECT_EQ(loaded.pendingStep->GetType(), 60);
        EXPECT_EQ(loaded.pendingStep->GetPayload()->stamp, moving.movetime);
      }
      EXPECT_EQ(loaded.location, 7u);
      EXPECT_EQ(loaded.retreat, 1);
      EXPECT_EQ(Written(loaded.Save()), once);
      loaded.PlaceIn(0);
      loaded.pendingStep = nullptr;
    }
    TheSessionState.network = old;
    g_facts = nullptr;
  }
}

TEST_F(UnitBlockTest, OutOfPlayLocationGivesTheCapital) {
  country.capital = 30;
  GetProvince(12)->hidden = 1;
  LandUnit unit(kNullId, &country);
  unit.SetOwner(&country);
  unit.Load(Reader("location = 12 }"));
  EXPECT_EQ(unit.location, 30u);
  unit.PlaceIn(0);
}

TEST_F(UnitBlockTest, CarriedAllyUnitWritesItsOwner) {
  NavalUnit fleet(kNullId, &country);
  LandUnit passenger(kNullId, &ally);
  fleet.carried.AddTail(&passenger);
  const std::string text = Written(fleet.Save());
  EXPECT_NE(text.find("owner = \"" + std::string(GetCountryTagRecord(6).tag) + "\""), std::string::npos) << text;
  LandUnit own(kNullId, &country);
  fleet.carried.RemoveAll();
  fleet.carried.AddTail(&own);
  EXPECT_EQ(Written(fleet.Save()).find("owner"), std::string::npos);
  fleet.carried.RemoveAll();
}

}  // namespace
