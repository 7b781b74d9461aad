// Victory points, provinces, the capital and countries in play.
#include <gtest/gtest.h>

#include <memory>

#include "ConditionWorld.h"
#include "rules/CountryGroup.h"

namespace {

using namespace conditiontest;

class TerritoryConditionsTest : public ConditionWorld {
 protected:
  // Membership has two halves, the index in the group's member list and the country's pointer to
  // the group, and both are set here. The country keeps pointing at the group, so a group that
  // dies earlier than the country must be detached first.
  static void Join(CountryGroup& group, Country& c) {
    group.GetMembers().AddTail(c.GetIndex());
    c.SetAlliance(&group);
  }
};

TEST_F(TerritoryConditionsTest, VictoryPointsOfACountryAndOfTheStandingAlliances) {
  Country& ger = MakeCountry(kGer);
  Country& ita = MakeCountry(kIta);
  Country& eng = MakeCountry(kEng);
  Country& usa = MakeCountry(kUsa);
  Land(1, &ger, 6);
  Land(2, &ger, 4);
  Land(3, &ger, 50, &eng);  // owned, but not controlled: it counts for the controller
  // The fraction lies above one half to tell cutting from rounding: 6 + 4 + 2.7 is 12.7, which
  // must count as 12, where rounding would give 13.
  ger.base_vp.points[5] = 2.7f;
  Land(4, &ita, 7);
  Land(5, &usa, 30);
  Join(*globals.axis, ger);
  Join(*globals.axis, ita);
  // This group has the alliance kind but is not one of the groups in globals. Its member controls
  // 30 points, so "allies = 1" would hold if alliances were found by kind.
  auto lookalike = std::make_unique<CountryGroup>(kNullId, CountryGroup::kAlliance);
  Join(*lookalike, usa);

  // Single values are thresholds, so 0 holds even for the comintern without members. Both range
  // bounds are inclusive: 12 to 12 takes 12, and England's 50 from province 3 lies in 0 to 60.
  // Without a country even a threshold of 0 fails.
  const struct {
    const char* trigger;
    Country* country;
    bool holds;
  } cases[] = {
      {"vp = 12", &ger, true},  // 10 controlled + 2.7 event points, cut
      {"vp = 13", &ger, false},
      {"range = { min = 12 max = 12 }", &ger, true},
      {"range = { min = 5 }", &ger, false},  // max stays 0
      {"range = { min = 0 max = 60 }", &eng, true},
      {"axis = 19", &eng, true},  // Germany 12 and Italy 7, whoever asks
      {"axis = 20", &ger, false},
      {"allies = 1", &ger, false},  // a group like an alliance is not the allies
      {"comintern = 0", &ger, true},
      {"vp = 0", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.trigger, c.country), c.holds) << c.trigger;
  EXPECT_EQ(Describe("vp = 12 range = { min = 5 } axis = 30", &ger),
            kGreen + "12 VP|" + kRed + "5 to 0 VP|" + kRed + "Axis 30 VP|");
  ger.SetAlliance(nullptr);
  // The lookalike is destroyed at the end of this body while the fixture's country lives on, so
  // the pointer to it has to go now.
  usa.SetAlliance(nullptr);
}

TEST_F(TerritoryConditionsTest, OwnedAndControlTestTheRightCountryAndTellWhy) {
  Country& ger = MakeCountry(kGer);
  Country& eng = MakeCountry(kEng);
  // Owner and controller differ, so a trigger that looked at the wrong one of the two would swap
  // the results below.
  Land(1234, &ger, 0, &eng);
  GetProvince(7)->SetName("P7");  // nobody's
  // A data operand names the country to test; left out or -1, the asking country is tested. A test
  // that fails on usable operands names the country in its line, while a missing country, an
  // unowned province or a bad province number gives the invalid arguments line.
  const struct {
    const char* trigger;
    Country* country;
    bool holds;
    const char* line;  // the console line, "" for none
  } cases[] = {
      {"owned = { province = 1234 }", &ger, true, ""},
      {"owned = { province = 1234 data = -1 }", &ger, true, ""},
      {"owned = { province = 1234 data = GER }", &eng, true, ""},
      {"owned = { province = 1234 }", &eng, false, "Province P1234 is not owned by England"},
      {"owned = { province = 1234 data = HOL }", &ger, false, "Invalid arguments in owned."},
      {"owned = { province = 7 }", &ger, false, "Invalid arguments in owned."},
      {"owned = { province = 2608 }", &ger, false, "Invalid arguments in owned."},
      {"owned = { province = -3 }", &ger, false, "Invalid arguments in owned."},
      {"control = { province = 1234 }", &eng, true, ""},
      {"control = { province = 1234 data = ENG }", &ger, true, ""},
      {"control = { province = 1234 }", &ger, false, "Province P1234 is not controlled by Germany"},
      {"control = { province = 1234 }", nullptr, false, "Invalid arguments in control."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Holds(c.trigger, c.country), c.holds) << c.trigger;
    // Reading the lines also empties the console, so each case sees only its own output. This has
    // to happen for the passing cases too.
    const std::vector<std::string> lines = Lines();
    if (*c.line) {
      EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.trigger;
    } else {
      EXPECT_TRUE(lines.empty()) << c.trigger;
    }
  }
  // Under the not, green means that the inner condition is false: England asks, and Germany owns
  // the province.
  EXPECT_EQ(Describe("owned = { province = 1234 data = GER } not = { owned = { province = 1234 } }", &eng),
            kGreen + "P1234 owned by Germany|" + kGreen + "P1234 not owned by Ourselves|")
      << "a data of 0 or below names the country of index 0 in the line";
  EXPECT_EQ(Describe("owned = { province = 2608 }", &eng), "") << "no province, no line";
}

TEST_F(TerritoryConditionsTest, CapitalExistenceAndIdentity) {
  Country& ger = MakeCountry(kGer);
  Land(10, &ger)->continent = 3;
  ger.capital = 10;
  EXPECT_TRUE(Holds("continent = Europe", ger));
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(Holds("continent = asia", ger));
  EXPECT_EQ(Lines(), std::vector<std::string>{"The capital of Germany is not in desired continent."});
  EXPECT_FALSE(Holds("continent = Atlantis", ger)) << "no continent is continent 0";
  // Drops what the Atlantis case wrote, or the comparison after the exists cases would find more
  // than its two lines.
  Lines();

  // The tag alone decides here, so no asking country is needed. An unknown tag becomes index 0,
  // which the console shows as "---".
  EXPECT_TRUE(Holds("exists = GER", nullptr));
  EXPECT_FALSE(Holds("exists = HOL", ger));
  EXPECT_FALSE(Holds("exists = XYZ", ger));
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Country HOL does not exist.", "Country --- does not exist."}));

  EXPECT_TRUE(Holds("country = GER", ger));
  EXPECT_FALSE(Holds("country = ENG", ger));
  EXPECT_FALSE(Holds("country = XYZ", ger)) << "index 0 never matches";

  // Four conditions give three lines: exists describes Holland although it is out of play, while
  // country = ENG writes nothing.
  EXPECT_EQ(Describe("continent = Europe exists = HOL country = GER country = ENG", &ger),
            kGreen + "Capital in Europe|" + kRed + "Holland exists|" + kGreen + "We are Germany|")
      << "country names no country out of play";
}

TEST_F(TerritoryConditionsTest, RevoltRiskOfAProvince) {
  Country& ger = MakeCountry(kGer);
  // The risk must reach the value, fraction included: 30 meets 30 but not 30.5, which it would if
  // the value were cut to a whole number. A province that cannot be found fails even at 0.
  Land(12, &ger)->effective_revolt_risk = 30;
  EXPECT_TRUE(Holds("province_revoltrisk = { province = 12 value = 30 }", ger));
  EXPECT_FALSE(Holds("province_revoltrisk = { province = 12 value = 30.5 }", ger));
  EXPECT_FALSE(Holds("province_revoltrisk = { province = 4000 value = 0 }", ger));
  EXPECT_FALSE(Holds("province_revoltrisk = { value = 0 }", ger)) << "no province, province 0";
  EXPECT_EQ(Describe("province_revoltrisk = { province = 12 value = 2.5 }", &ger), kGreen + "P12 risk 2.5|");
}

}  // namespace
