// Division and unit blocks: what the game writes it reads back the same.
#include <gtest/gtest.h>

#include "core/Identity.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "ScriptTestSupport.h"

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

}  // namespace
