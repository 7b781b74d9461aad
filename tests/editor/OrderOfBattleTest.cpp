// Order of battle and province assignment of scenario countries.
#include <gtest/gtest.h>

#include <string>

#include "OOB.h"
#include "ProvinceAssignment.h"
#include "ScenarioTestUtil.h"
#include "World.h"

namespace {

// Adds an object under key to the country and returns it for further values. A location or base of
// 0 writes no key at all, which is how the tests get a unit without a place.
TTxtObject* Unit(TTxtObject* country, const char* key, int location, int base = 0) {
  TTxtObject* unit = country->GetItemObject(country->AddObject(key));
  if (location != 0) unit->AddValue("location", location);
  if (base != 0) unit->AddValue("base", base);
  return unit;
}

}  // namespace

TEST(OrderOfBattle, UnitsListedByLocationText) {
  TTxtObject country("country", nullptr, nullptr);
  country.AddValue("tag", "GER", false);
  Unit(&country, "landunit", 2)->AddValue("name", "First", true);
  Unit(&country, "navalunit", 1000, 7);
  Unit(&country, "landdivision", 5);
  Unit(&country, "airunit", 30, 30);
  Unit(&country, "division_development", 6);
  Unit(&country, "landunit", 2);
  TTxtObject* noPlace = Unit(&country, "landunit", 0);

  TOOB oob(nullptr);
  oob.SetCountry(&country);
  // Seven objects were added but five are listed: the loose land division and the division in
  // development are not units.
  ASSERT_EQ(oob.GetInt(), 5);
  // Locations are ordered as text, so 1000 comes before 2 and 2 before 30. The unit without a
  // location is treated as "0" and comes first.
  const struct {
    int location;
    TModelService service;
    int base;
  } expected[] = {{0, msArmy, 0}, {1000, msNavy, 7}, {2, msArmy, 0}, {2, msArmy, 0}, {30, msAirForce, 30}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(oob.GetProvince(i), expected[i].location) << i;
    EXPECT_EQ(oob.GetService(i), expected[i].service) << i;
    EXPECT_EQ(oob.GetBase(i), expected[i].base) << i;
  }
  EXPECT_EQ(oob.Units->Get(0), "0");
  EXPECT_EQ(oob.GetUnit(0), noPlace);
  EXPECT_EQ(oob.GetUnitName(0), "");
  // The name is written through to the unit's own object, which had no name key before; the new
  // value is not marked as quoted.
  oob.SetUnitName(0, "Reserve");
  EXPECT_EQ(noPlace->GetValue("name", 0), "Reserve");
  EXPECT_FALSE(noPlace->FindValueKey("name", 0)->WasQuoted);
  EXPECT_EQ(oob.GetUnitName(0), "Reserve");

  // Indices outside the list give msNone, null or an empty name, and setting a name there is
  // ignored.
  EXPECT_EQ(oob.GetService(9), msNone);
  EXPECT_EQ(oob.GetUnit(-1), nullptr);
  EXPECT_EQ(oob.GetUnitName(9), "");
  oob.SetUnitName(9, "x");
  // A null country empties the list.
  oob.SetCountry(nullptr);
  EXPECT_EQ(oob.GetInt(), 0);
}

class Assignment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = new TWorld(nullptr);
    world->Load(edtest::kSample.string());
  }
  static void TearDownTestSuite() { delete world; }
  static TWorld* world;
};

TWorld* Assignment::world = nullptr;

TEST_F(Assignment, FirstClaimWinsAndOnlyLandProvincesHaveEntries) {
  TProvinceAssignment provinces(nullptr);
  // Three land provinces are used below, hence more than two entries are required.
  ASSERT_GT(provinces.Initialize(world), 2);
  int sea = -1;
  // Stops at the first existing province that is not land; such a province has no entry, so its
  // index is -1.
  for (int p = 1; p < world->GetInt(1) && sea < 0; ++p)
    if (world->GetProvince(p) && !world->IsLand(p)) sea = p;
  const int first = provinces.GetProvId(0), second = provinces.GetProvId(1), third = provinces.GetProvId(2);
  EXPECT_TRUE(world->IsLand(first));
  EXPECT_LT(first, second);
  EXPECT_EQ(provinces.GetOwnedI(0), "");
  EXPECT_EQ(provinces.IndexOfProvinceId(second), 1);
  EXPECT_EQ(provinces.IndexOfProvinceId(sea), -1);

  // Both countries claim the first province and the same capital, so the order of the AddCountry
  // calls decides those two. ITA alone claims the third province, and its claim on the sea
  // province has no entry to go to.
  TTxtObject ger("country", nullptr, nullptr), ita("country", nullptr, nullptr);
  ger.AddValue("tag", "GER", false);
  ger.AddValue("capital", second);
  ger.GetListKey("ownedprovinces")->AddValue(std::to_string(first), false, false);
  ger.GetListKey("controlledprovinces")->AddValue(std::to_string(second), false, false);
  ita.AddValue("tag", "ITA", false);
  ita.AddValue("capital", second);
  for (const int p : {first, third, sea}) ita.GetListKey("ownedprovinces")->AddValue(std::to_string(p), false, false);

  provinces.AddCountry(&ger, true);
  provinces.AddCountry(&ita, true);
  EXPECT_EQ(provinces.GetOwned(first), "GER");
  EXPECT_EQ(provinces.GetOwned(third), "ITA");
  EXPECT_EQ(provinces.GetControl(second), "GER");
  EXPECT_EQ(provinces.GetCapitol(second), "GER");
  EXPECT_EQ(provinces.GetOwned(sea), "");

  // Re-entering GER drops its claims first; ITA's claims stay.
  provinces.SetOwned(third, "");
  ger.GetListKey("ownedprovinces")->AddValue(std::to_string(third), false, false);
  // Entry 1 is the second province. Its capital now belongs to ITA, so GER does not take it back
  // when it is entered again, although its own capital value still names that province.
  provinces.SetCapitolI(1, "ITA");
  provinces.AddCountry(&ger, false);
  EXPECT_EQ(provinces.GetOwned(third), "GER");
  EXPECT_EQ(provinces.GetCapitol(second), "ITA");
  // The tag is matched without regard to case, and both ownership and control are cleared.
  provinces.ClearCountry("ger");
  EXPECT_EQ(provinces.GetOwned(first), "");
  EXPECT_EQ(provinces.GetControlI(1), "");
  provinces.ResetAssignments();
  EXPECT_EQ(provinces.GetCapitol(second), "");
  EXPECT_EQ(provinces.GetProvId(-1), -1);
  // Without a world there are no land provinces, so the table ends up with no entries.
  EXPECT_EQ(provinces.Initialize(nullptr), 0);
}

// On the sample 1936 every claimed land province has the first claiming country's tags.
TEST_F(Assignment, Sample1936) {
  const auto dir = edtest::CopySample1936();
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "1936"), 0);
  TProvinceAssignment provinces(nullptr);
  provinces.Initialize(world);
  provinces.AddScenario(&scenario);
  // At least one province must have an owner, or the assignment did nothing.
  int owned = 0;
  for (int i = 0; i < provinces.GetInt(); ++i)
    if (!provinces.GetOwnedI(i).empty()) ++owned;
  EXPECT_GT(owned, 0);
  for (int c = 0; c < scenario.GetInt(0); ++c) {
    const TTxtObject* country = scenario.GetCountry(c);
    const TTxtList* list = country ? country->FindListKey("ownedprovinces", 0) : nullptr;
    for (int k = 0; list && k < list->GetInt(0); ++k) {
      const int id = std::stoi(list->GetString(k));
      // Sea provinces in a country's list have no entry and would read as unowned. For land only
      // some owner is required, since a province listed by two countries carries the tag of the
      // first.
      if (world->IsLand(id)) {
        EXPECT_FALSE(provinces.GetOwned(id).empty()) << id;
      }
    }
  }
}
