// The computer countries of the sample 1936 game manage themselves for a week, and what
// they think of their neighbours stays within the chances' range.
#include <gtest/gtest.h>

#include <vector>

#include "Scenario1936Fixture.h"
#include "ai/AISeams.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/Deal.h"
#include "data/Technology.h"
#include "world/Province.h"
#include "support/ScopedSeams.h"

namespace {

class AutomationSample : public sampletest::Scenario1936 {
 protected:
  ScopedSeams aiSeams{InstallAISeams, RemoveAISeams};
};

TEST_F(AutomationSample, PreferenceFilesGiveEveryValueTheEvaluationsRead) {
  Read("scenarios\\1936.kqg");
  Country* germany = Tagged("GER");
  ASSERT_NE(germany, nullptr);
  // The scenario holds no preferences: reading it binds each country's file.
  EXPECT_STREQ(germany->ai_file, "GER_1934.ai");
  const AIPreferences& prefs = *germany->ai_preferences;
  // No war wish of Germany's own before 1939: the events of those years make its wars.
  EXPECT_EQ(prefs.war, 0);
  EXPECT_GT(prefs.GetCombatValue(FindCountryByTag("POL")), 0);
  EXPECT_GT(prefs.trade.values[0], 0.0f);
  const AirMarshalPrefs& air = prefs.air_marshal;
  for (float w : {air.icxdayscostfactor, air.manpowercostfactor, air.destructionriskthreashold,
                  air.convoyraiddesirability, air.nukestriketolerance, air.min_mission_strength_org})
    EXPECT_NE(w, 0.0f);
  for (const auto& ratios : prefs.leader_ratio.ratio)
    for (float r : ratios) EXPECT_GT(r, 0.0f);
}

// Germany's file of 1934 is its file at the 1936 start; its wanted provinces, landing
// targets, staging and naval provinces lie on our coasts, its research goals are our own
// technologies, its sea areas to leave alone are ours; and every block writes back as read.
TEST_F(AutomationSample, TheSampleFilesHoldEveryBlockOnOurMapAndTree) {
  Read("scenarios\\1936.kqg");
  Country* germany = Tagged("GER");
  ASSERT_NE(germany, nullptr);
  EXPECT_STREQ(germany->ai_file, "GER_1934.ai");
  const AIPreferences& prefs = *germany->ai_preferences;
  EXPECT_FLOAT_EQ(prefs.max_front_ratio, 3.5f);
  EXPECT_EQ(prefs.switch_, 1);
  auto coastal = [](int32_t id) { return GetProvince(id) && GetProvince(id)->port_allowed != 0; };
  std::vector<int32_t> provinces;
  for (const auto* list : {&prefs.target, &prefs.admiral.target, &prefs.invasion.targets}) {
    EXPECT_FALSE(list->empty());
    for (const ProvinceTarget& t : *list) provinces.push_back(t.province);
  }
  for (const auto* list : {&prefs.invasion.staging_provinces, &prefs.admiral.base, &prefs.admiral.core}) {
    EXPECT_FALSE(list->empty());
    provinces.insert(provinces.end(), list->begin(), list->end());
  }
  for (int32_t id : provinces) EXPECT_TRUE(coastal(id)) << id;
  ASSERT_FALSE(prefs.endgoals.empty());
  ReadTechnologyFiles();
  for (const auto* list : {&prefs.endgoals, &prefs.preferred_techs, &prefs.ignored_techs})
    for (const TypedId& tech : *list) EXPECT_NE(FindTechApplication(tech), nullptr) << tech.id;
  ClearTechnologyDatabase();
  EXPECT_EQ(prefs.admiral.ignore.size(), 2u);
  EXPECT_EQ(prefs.invasion.redirect, InvasionPrefs::kPriority);
  EXPECT_FALSE(prefs.max_front_ratios.empty());
  EXPECT_FALSE(prefs.exp_force_ratios.empty());
  EXPECT_FALSE(prefs.liberate.empty());
  EXPECT_FALSE(prefs.demand_claims.empty());
  EXPECT_FALSE(prefs.no_exp_forces_to.empty());
  // The planners' blocks: two task-force types of its own, lists on our map and our countries,
  // spies abroad and at home.
  ASSERT_EQ(prefs.air_marshal.taskForceTypes.size(), 2u);
  EXPECT_STREQ(prefs.air_marshal.taskForceTypes[1]->GetName(), "Close Support");
  EXPECT_FLOAT_EQ(prefs.military.division_weights[kArmor], 15.0f);
  EXPECT_EQ(prefs.front.distrib_vs_ai, FrontPrefs::kOffensive);
  EXPECT_FALSE(prefs.garrison.country_priorities.empty());
  EXPECT_FALSE(prefs.construction.fort_borders.empty());
  for (uint32_t tag : prefs.construction.fort_borders) EXPECT_NE(tag, 0u);
  for (const auto* list : {&prefs.construction.IC_provs, &prefs.construction.naval_base_provs,
                           &prefs.construction.fort_provs})
    for (int32_t id : *list) EXPECT_EQ(GetProvince(id)->owner, germany) << id;
  EXPECT_EQ(prefs.spyprefs.records.size(), 3u);
  ASSERT_NE(prefs.spyprefs.home, nullptr);
  EXPECT_EQ(prefs.spyprefs.home->country, germany->GetIndex());
  // Every other country of the game has bound a file too; the majors' keeps the six types.
  for (Country* c : CountryTable) {
    if (c) {
      EXPECT_NE(c->ai_file[0], '\0') << c->tag;
    }
  }
  // France has no file of its own; Britain's, with its landings, keeps the types as well.
  Country* france = Tagged("FRA");
  ASSERT_NE(france, nullptr);
  EXPECT_STREQ(france->ai_file, "default.ai");
  EXPECT_EQ(france->ai_preferences->air_marshal.taskForceTypes.size(), 6u);
  Country* england = Tagged("ENG");
  ASSERT_NE(england, nullptr);
  EXPECT_STREQ(england->ai_file, "ENG.ai");
  EXPECT_EQ(england->ai_preferences->air_marshal.taskForceTypes.size(), 6u);
  EXPECT_TRUE(england->ai_preferences->invasion.invasion);
}

TEST_F(AutomationSample, EveryComputerCountryRunsAWeekAndJudgesItsNeighboursWithinRange) {
  Read("scenarios\\1936.kqg");
  int computers = 0;
  for (Country* c : CountryTable)
    if (c) {
      c->RecomputeBorderStatistics();
      if (c->IsComputerControlled()) c->ChooseAIFile();
    }
  for (int day = 0; day < 7; ++day) {
    timer.SetDate(GameDate(0, day, 0, 1936));
    for (Country* c : CountryTable) {
      if (!c || !c->IsComputerControlled()) continue;
      c->UpdateMilitaryStrength();
      c->RunAutomation(day == 0);
      c->DailyRevoltPass();
    }
  }
  Deal deal;
  deal.money = 50.0f;
  deal.oil = -5.0f;
  for (Country* c : CountryTable) {
    if (!c || !c->IsComputerControlled() || !Country::IsRegularCountryIndex(c->GetIndex())) continue;
    ++computers;
    const int32_t standing = c->GetWarStanding();
    EXPECT_TRUE(standing >= 0 && standing <= 100) << c->tag;
    for (uint32_t k = 0; k < kCountryCount; ++k) {
      const Country* other = CountryTable[k];
      if (!other || !c->neighbours[k]) continue;
      const int32_t chances[] = {c->EvaluateAllianceOffer(k),       c->EvaluateJoinRequest(k),
                                 c->EvaluateNonAggressionOffer(k),  c->EvaluateTerritoryDemand(k),
                                 c->EvaluateMilitaryAccessRequest(k), c->EvaluateCoup(k),
                                 other->EvaluateDeal(c, deal)};
      for (int32_t chance : chances) EXPECT_TRUE(chance >= 0 && chance <= 100) << c->tag << " of " << other->tag;
    }
  }
  EXPECT_GT(computers, 10);
}

}  // namespace
