// What a country reads of a stack of units: its own and its allies' in full, foreign ones as
// its intelligence allows.
#include "military/UnitDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/ConsoleSwitches.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Compares the text a unit list gives country 5 with the exact wording expected for its own,
// allied and foreign stacks. Add builds a unit and enters it in the list to be described and in a
// vector that keeps it for deletion. SeeWith then fixes how well country 5 sees country 6, and
// Describe asks the list for the text. Units can thus leave the list and return to it within a
// test.
constexpr uint32_t kViewer = 5, kOther = 6;

class UnitDescription : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override {
    // The list lets go of the units before they are deleted, and they are deleted while the
    // provinces, countries and registries still exist.
    list.RemoveAll();
    for (Unit* u : units) delete u;
    DestroyProvinceArray();
  }
  // A unit of the country with divisions of the types, standing in province 1.
  template <class Kind>
  Unit* Add(Country& country, const std::vector<int32_t>& types, const char* name = "Unit") {
    // The division's class follows its type, but only air types are told apart: the ships of the
    // fleet test are army division objects with a ship's type.
    auto* unit = new Kind(kNullId, &country);
    unit->SetName(name);
    for (int32_t type : types) {
      Division* d = IsAirDivisionType(type) ? static_cast<Division*>(new AirWing(kNullId, &country))
                                            : static_cast<Division*>(new ArmyDivision(kNullId, &country));
      d->type = type;
      d->SetName("Div");
      d->strength = 90.0f;
      d->organisation = 40.0f;
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    units.push_back(unit);
    list.AddTail(unit);
    return unit;
  }
  // The other country seen with exactly the estimate e.
  void SeeWith(float e) {
    // The figures tested below fit the sum of both values less 100: 60 + 40 gives 0 and 60 + 90
    // gives 50. With 100 on the other side, the estimate is e itself.
    viewer.intelligence = e;
    other.enemy_intelligence = 100.0f;
  }
  std::string Describe() { return list.GetDescription(&viewer); }
  std::string Heading() const { return std::string(GetCountryName(kOther)) + ":\n"; }

  qortest::ScopedIdRegistries ids;
  Country viewer{kViewer};
  Country other{kOther};
  ScopedService<Country> viewerInTable{CountryTable[kViewer], &viewer};
  ScopedService<Country> otherInTable{CountryTable[kOther], &other};
  UnitList list;
  std::vector<Unit*> units;
};

TEST_F(UnitDescription, TheEstimateWeighsIntelligenceAgainstCounterIntelligence) {
  viewer.intelligence = 60.0f;
  other.enemy_intelligence = 40.0f;
  EXPECT_FLOAT_EQ(GetIntelligenceEstimate(&viewer, &other), 0.0f);
  other.enemy_intelligence = 90.0f;
  EXPECT_FLOAT_EQ(GetIntelligenceEstimate(&viewer, &other), 50.0f);
  EXPECT_FLOAT_EQ(GetIntelligenceEstimate(&viewer, &viewer), 100.0f);
  viewer.relations.Get(kOther).allied = 1;
  EXPECT_FLOAT_EQ(GetIntelligenceEstimate(&viewer, &other), 100.0f);
  // Cleared again so that the full estimate below can come only from the viewer being the other's
  // master.
  viewer.relations.Get(kOther).allied = 0;
  other.relations.master = kViewer;
  EXPECT_FLOAT_EQ(GetIntelligenceEstimate(&viewer, &other), 100.0f);
}

TEST_F(UnitDescription, AnEmptyListSaysNothing) { EXPECT_EQ(Describe(), ""); }

TEST_F(UnitDescription, OnesOwnStackHasNoHeadingAndFullDetail) {
  // Strength is summed, 90 + 90 = 180, while organisation stays at 40 and is not added up to 80.
  Add<LandUnit>(viewer, {kInfantry, kArmor}, "1st Army");
  EXPECT_EQ(Describe(),
            "1st Army       (180/40)\n- Div (90/40)  " + std::string(GetDivisionTypeShortName(kInfantry)) +
                "\n- Div (90/40)  " + GetDivisionTypeShortName(kArmor));
}

TEST_F(UnitDescription, AnAlliedStackShowsInFullUnderTheAllysName) {
  viewer.relations.Get(kOther).allied = 1;
  Add<LandUnit>(other, {kInfantry}, "Allied Army");
  const std::string text = Describe();
  // Searching backwards from position 0 can match only at the start, so this checks the opening of
  // the text and leaves the division lines open.
  EXPECT_EQ(text.rfind(Heading() + "Allied Army       (90/40)", 0), 0u) << text;
}

TEST_F(UnitDescription, SevenEnemyInfantryDivisionsByTheEstimate) {
  Add<LandUnit>(other, std::vector<int32_t>(7, kInfantry));
  struct Case {
    float e;
    std::string body;
  } cases[] = {
      {50.0f, "- 7 T_DIVISIONS NAME_INFANTRY\n"},
      {30.0f, "- 7 T_DIVISIONS\n"},
      {15.0f, "- 2 T_ARMY_CORPS\n"},
      {5.0f, "- 1 T_ARMY_CORPS\n"},
      {-5.0f, "- > 3 T_DIVISIONS\n"},
      {-25.0f, ""},
  };
  // One stack serves every row; only the estimate changes. At -25 the body is gone but the heading
  // remains.
  for (const Case& c : cases) {
    SeeWith(c.e);
    EXPECT_EQ(Describe(), Heading() + c.body) << c.e;
  }
}

TEST_F(UnitDescription, AForeignFleetIsCountedExactlyAndGarrisonsNever) {
  other.relations.Get(kViewer).war = 0;
  Add<NavalUnit>(other, {kBattleship, kDestroyer, kDestroyer, kTransport});
  Add<LandUnit>(other, {kGarrison, 10 /* hq */});
  // At this estimate infantry gets only a rough lower bound, yet the ships are counted: one
  // battleship, and two destroyers and a transport as three squadrons.
  SeeWith(-5.0f);
  EXPECT_EQ(Describe(), Heading() + "- 1 T_CAPITAL_SHIP\n- 3 T_SQUADRONS\n");
  // Emptying the list leaves the units alive in the vector, so the garrison stack, added second,
  // can be listed alone.
  list.RemoveAll();
  list.AddTail(units[1]);
  SeeWith(50.0f);
  EXPECT_EQ(Describe(), Heading());
}

TEST_F(UnitDescription, NoFogShowsEverythingInFull) {
  ConsoleSwitches.noFog = 1;
  Add<LandUnit>(other, {kInfantry}, "Foreign");
  SeeWith(-50.0f);
  EXPECT_EQ(Describe(), Heading() + "Foreign       (90/40)\n- Div (90/40)  " +
                            GetDivisionTypeShortName(kInfantry));
  // The switch is global and would carry over into later tests. The check above does not abort on
  // failure, so this line is still reached.
  ConsoleSwitches.noFog = 0;
}

}  // namespace
