// The size of forces, garrisons and divisions.
#include <gtest/gtest.h>

#include "ConditionWorld.h"
#include "military/DivisionTypes.h"
#include "world/Area.h"

namespace {

using namespace conditiontest;

// Builds armies in a small world and tests the size conditions against them. Holds evaluates a
// trigger's text for a country, and Describe gives the lines it writes, each with a colour in
// front and "|" behind.
class ForceConditionsTest : public ConditionWorld {
 protected:
  // A division of the type in the country's force pool.
  static void Pool(Country& c, int32_t type) {
    // The division gets the null id and joins no unit, so it adds to army totals without standing
    // in a province.
    auto* d = new ArmyDivision(kNullId, &c);
    d->type = type;
    c.division_pool.AddTail(d);
  }
};

// Germany ends up with 3 land and 4 naval divisions and no air, England with 5 land and 2 air. A
// share holds when own count >= ratio * other count: 0.6 * 5 = 3 is met by 3 divisions, 0.61 * 5 =
// 3.05 is not.
TEST_F(ForceConditionsTest, ArmySizeAndShares) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  Land(1, &ger);
  Land(2, &eng);
  Place<LandUnit>(ger, 1, 2);
  Place<NavalUnit>(ger, 1, 3);
  // Pooled divisions are sorted by type: the infantry lifts the land count from 2 to 3, the
  // destroyer the naval count from 3 to 4.
  Pool(ger, kInfantry);
  Pool(ger, kDestroyer);
  Place<LandUnit>(eng, 2, 5);
  Place<AirUnit>(eng, 2, 2);

  const struct {
    const char* trigger;
    Country* country;
    bool holds;
  } cases[] = {
      {"army = 3", &ger, true},  // two in a unit, one in the pool
      {"army = 4", &ger, false},
      {"land_percentage = { country = ENG value = 0.6 }", &ger, true},  // 3 >= 3
      {"land_percentage = { country = ENG value = 0.61 }", &ger, false},
      {"land_percentage = { country = ENG }", &eng, true},               // ratio 1
      {"land_percentage = { country = HOL value = 5 }", &ger, true},     // a country gone has none
      {"naval_percentage = { country = ENG value = 100 }", &ger, true},  // 4 against none
      {"naval_percentage = { country = GER }", &eng, false},
      {"air_percentage = { country = ENG value = 0.5 }", &ger, false},
      {"air_percentage = { country = GER value = 9 }", &eng, true},
      {"army = 0", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, c.country), c.holds) << c.trigger;
  EXPECT_EQ(Describe("army = 3 land_percentage = { country = ENG value = 0.5 }", &ger),
            kGreen + "3 divisions|" + kGreen + "50 per cent of England|");
}

// Province 100 holds 2 German land and 1 English air division, province 101 holds 4 English land
// divisions, so the area of both holds 7.
TEST_F(ForceConditionsTest, GarrisonsByKindOwnerAndArea) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  Land(100, &ger);
  Land(101, &ger);
  Land(102, &ger);
  Area area;
  // The link is made both ways, the area's list and the province's pointer. Province 102 is left
  // out, to test a province without an area.
  for (uint32_t id : {100u, 101u}) {
    area.provinces.AddTail(GetProvince(id));
    GetProvince(id)->area_object = &area;
  }
  Place<LandUnit>(ger, 100, 2);
  Place<AirUnit>(eng, 100, 1);
  Place<LandUnit>(eng, 101, 4);

  // Without a type or country nothing is filtered out, and MIN acts like no country at all: size 3
  // still holds at province 100. A missing province or area fails even for size 0, while an
  // existing empty province passes it.
  const struct {
    const char* trigger;
    bool holds;
  } cases[] = {
      {"garrison = { province = 100 size = 3 }", true},  // every kind and owner
      {"garrison = { province = 100 size = 4 }", false},
      {"garrison = { province = 100 type = land size = 3 }", false},
      {"garrison = { province = 100 type = land size = 2 }", true},
      {"garrison = { province = 100 type = air size = 1 }", true},
      {"garrison = { province = 100 type = naval size = 1 }", false},
      {"garrison = { province = 100 country = MIN size = 3 }", true},
      {"garrison = { province = 100 country = ENG size = 2 }", false},
      {"garrison = { province = 100 country = ENG size = 1 }", true},
      {"garrison = { province = 100 area = yes size = 7 }", true},
      {"garrison = { province = 100 area = yes type = land country = ENG size = 4 }", true},
      {"garrison = { province = 102 area = yes size = 0 }", false},  // no area
      {"garrison = { province = 102 size = 0 }", true},
      {"garrison = { province = 2608 size = 0 }", false},
      {"garrison = { size = 0 }", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, &ger), c.holds) << c.trigger;
  EXPECT_EQ(
      Describe("garrison = { province = 100 size = 3 } garrison = { province = 100 country = MIN size = 9 }"
               " garrison = { province = 100 country = ENG size = 1 } garrison = { province = 3000 }",
               &ger),
      kGreen + "3 in P100|" + kRed + "9 in P100|" + kGreen + "England has 1 in P100|");
  // The area is a local of this test, so the provinces must let go of it before it is destroyed.
  for (uint32_t id : {100u, 101u}) GetProvince(id)->area_object = nullptr;
}

// division_exists works in reverse: it holds when no division has the id.
TEST_F(ForceConditionsTest, DivisionsByIdentityPlaceAndType) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  Land(55, &ger);
  Unit* unit = Place<LandUnit>(ger, 55, 1);
  Division* placed = unit->divisions.GetHead()->value;
  placed->SetId(TypedId(4713, 10));
  // This division is found by its id alone, being in no unit and not in the country's pool.
  ArmyDivision pooled(TypedId(4713, 9), &ger);

  EXPECT_FALSE(Holds("division_exists = { type = 4713 id = 9 }", ger)) << "in play";
  EXPECT_TRUE(Holds("division_exists = { type = 4713 id = 11 }", ger)) << "an id never given out";
  EXPECT_TRUE(Holds("division_in_province = { id = { type = 4713 id = 10 } province = 55 }", ger));
  EXPECT_FALSE(Holds("division_in_province = { id = { type = 4713 id = 10 } province = 56 }", ger));
  EXPECT_FALSE(Holds("division_in_province = { id = { type = 4713 id = 9 } province = 55 }", ger))
      << "no unit";

  // The type conditions read these counters, not the divisions created above.
  ger.division_count[kInfantry] = 3;
  eng.division_count[kArmor] = 2;
  EXPECT_TRUE(Holds("infantry = 3", ger));
  EXPECT_FALSE(Holds("infantry = 4", ger));
  EXPECT_TRUE(Holds("armor = { country = ENG size = 2 }", ger));
  EXPECT_FALSE(Holds("armor = { country = ENG value = 3 }", ger));
  EXPECT_TRUE(Holds("armor = { country = XYZ size = 0 }", ger)) << "no country: the evaluated one";
  // Holland is a known tag with no country in play, so even size 0 fails, and the description
  // below leaves its line out.
  EXPECT_FALSE(Holds("armor = { country = HOL size = 0 }", ger));
  EXPECT_EQ(Describe("division_exists = { type = 4713 id = 9 } infantry = 3"
                     " armor = { country = ENG size = 2 } armor = { country = HOL size = 1 }",
                     &ger),
            kRed + "No 4713/9|" + kGreen + "3 of " + GetDivisionTypeShortName(kInfantry) + "|" + kGreen +
                "England has 2 of " + GetDivisionTypeShortName(kArmor) + "|");
}

}  // namespace
