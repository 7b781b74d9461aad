// The computer countries of the sample 1936 game manage themselves for a week, and what
// they think of their neighbours stays within the chances' range.
#include <gtest/gtest.h>

#include "Scenario1936Fixture.h"
#include "ai/AISeams.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/Deal.h"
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
  // The scenario keeps its preferences inline (empty); a new year binds the country's file.
  germany->ChooseAIFile();
  const AIPreferences& prefs = *germany->ai_preferences;
  EXPECT_EQ(prefs.war, 70);
  EXPECT_GT(prefs.GetCombatValue(FindCountryByTag("POL")), 0);
  EXPECT_GT(prefs.trade.values[0], 0.0f);
  for (int k = 1; k <= AIPreferences::kAirWeights; ++k) EXPECT_NE(prefs.GetAirWeight(k), 0.0f) << k;
  for (const auto& ratios : prefs.leader_ratio)
    for (float r : ratios) EXPECT_GT(r, 0.0f);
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
