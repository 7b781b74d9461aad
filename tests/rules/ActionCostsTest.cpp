/*
 * Checks what diplomatic and spy actions cost, and the chances of spy actions, on lists of numbers
 * the tests write themselves. PutCosts writes a script file, a loader reads it into a global list,
 * and the actor's relations turn an entry into a price by way of the interventionism slider, the
 * controller and a minister. The country table, the cost lists and the ideology matrix are global,
 * so a test must undo what TearDown does not. Tests with a minister open the id registries first
 * and destroy them after the minister is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "military/ScriptTestSupport.h"
#include "rules/DiplomaticCostMemo.h"
#include "rules/Relation.h"

namespace {

class ActionCostsTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    CountryTable[1] = &actor;
    CountryTable[2] = &target;
    savedController = CountryControllerTable[1];
  }
  // The table entries point at members of this fixture, and the loaded lists are global: left in
  // place, they would give later tests dangling countries and foreign costs.
  void TearDown() override {
    CountryTable[1] = CountryTable[2] = nullptr;
    CountryControllerTable[1] = savedController;
    DiplomaticActionCosts.RemoveAll();
    SpyActionCosts.RemoveAll();
    ScriptTest::TearDown();
  }
  // The spy file is written under the diplomacy key as well; another key makes the diplomatic
  // loader throw, as UnknownKeyEndsTheRead shows.
  void PutCosts(const char* file, const std::string& numbers) { Put(file, "diplomacy = { " + numbers + " }\n"); }

  Country actor{1};
  Country target{2};
  uint32_t savedController = 0;
};

TEST_F(ActionCostsTest, ListedCostByControllerAndInterventionism) {
  PutCosts("db/diplo_costs.txt", "-50 -50 -50 -50 -50 -50 -50 -50 -50 -50");
  ASSERT_TRUE(LoadDiplomaticActionCosts());
  ASSERT_EQ(DiplomaticActionCosts.GetCount(), 10u);
  actor.policy->sliders[kSliderInterventionism] = 5;
  struct Case {
    uint32_t controller;
    int32_t interventionism;
    uint32_t variant;
    int32_t cost;
  };
  // The listed -50 is a price of 50, times the slider's factor, and halved when the controller is
  // 0. So {0, 0, 0, 37} is 50 * 1.5 / 2 = 37.5, cut to a whole number. Variants 17 and 21 are free
  // under controller 0, while variant 17 costs the full 50 under controller 1.
  const Case cases[] = {
      {1, 5, 0, 50}, {0, 5, 0, 25}, {0, 5, 17, 0}, {0, 5, 21, 0}, {1, 5, 17, 50},
      {1, 10, 0, 25}, {1, 1, 0, 70}, {1, 9, 0, 30}, {0, 0, 0, 37},
  };
  for (const Case& c : cases) {
    CountryControllerTable[1] = c.controller;
    actor.policy->sliders[kSliderInterventionism] = c.interventionism;
    EXPECT_EQ(actor.relations.GetDiplomaticActionCost(3, c.variant, &target), c.cost)
        << c.controller << " " << c.interventionism << " " << c.variant;
  }
  EXPECT_EQ(actor.relations.GetDiplomaticActionCost(3, 0, nullptr), 0);
  // Ten costs were listed, so actions from 10 on lie past the end of the list and cost nothing.
  for (uint32_t action = 10; action < 28; ++action)
    EXPECT_EQ(actor.relations.GetDiplomaticActionCost(action, 0, &target), 0) << action;
  // A reload reads afresh rather than appending.
  ASSERT_TRUE(LoadDiplomaticActionCosts());
  EXPECT_EQ(DiplomaticActionCosts.GetCount(), 10u);
}

TEST_F(ActionCostsTest, InterventionismFactorEnds) {
  struct Case {
    int32_t slider;
    float factor;
  };
  // The factor falls by a tenth for each step of the slider, from 1.5 at 0 to 0.5 at 10.
  for (const Case& c : {Case{10, 0.5f}, Case{1, 1.4f}, Case{9, 0.6f}, Case{0, 1.5f}, Case{5, 1.0f}}) {
    actor.policy->sliders[kSliderInterventionism] = c.slider;
    EXPECT_FLOAT_EQ(actor.policy->GetInterventionismCostFactor(), c.factor) << c.slider;
  }
}

// One list serves both lookups: element i holds i * 10, costs are read from the front and chances
// from element 15 on. Action 4 therefore has chance 190 from element 19, and action 5 would need
// element 20, which is not there, so it gets 0.
TEST_F(ActionCostsTest, SpyCostsAndChances) {
  std::string numbers;
  for (int i = 0; i < 20; ++i) numbers += std::to_string(i * 10) + " ";
  PutCosts("db/spy_costs.txt", numbers);
  ASSERT_TRUE(LoadSpyActionCosts());
  EXPECT_EQ(GetSpyActionChance(4, &actor), 190.0f);  // element 19
  EXPECT_EQ(GetSpyActionChance(5, &actor), 0.0f);
  actor.policy->sliders[kSliderInterventionism] = 9;
  EXPECT_FLOAT_EQ(actor.relations.GetSpyActionCost(2, 0, &target), 20.0f * 0.6f);
  EXPECT_EQ(actor.relations.GetSpyActionCost(2, 0, nullptr), 0.0f);

  // Ministers are found through their ids, so the registries must stand before SetId. Personality
  // 31 adds 5 to the chance of action 0 (150 to 155) and of the unlisted action 5 (0 to 5), but
  // leaves action 4 at 190.
  InitIdRegistries(kNullId, 0);
  {
    Minister spymaster;
    spymaster.SetId(TypedId(kMinisterIdType, 77));
    spymaster.personality = 31;
    actor.ministers[5] = TypedId(kMinisterIdType, 77);
    EXPECT_EQ(GetSpyActionChance(0, &actor), 155.0f);
    EXPECT_EQ(GetSpyActionChance(5, &actor), 5.0f);
    EXPECT_EQ(GetSpyActionChance(4, &actor), 190.0f);
    // The slot is emptied before the minister goes out of scope, so the actor never names one that
    // no longer exists.
    actor.ministers[5] = kNullId;
  }
  DestroyIdRegistries();
}

TEST_F(ActionCostsTest, ForeignMinisterChangesTheCost) {
  PutCosts("db/diplo_costs.txt", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -40");
  ASSERT_TRUE(LoadDiplomaticActionCosts());
  CountryControllerTable[1] = 1;
  InitIdRegistries(kNullId, 0);
  {
    Minister foreign;
    foreign.SetId(TypedId(kMinisterIdType, 78));
    foreign.personality = 1;  // cheaper trade with governments of another group
    actor.ministers[2] = TypedId(kMinisterIdType, 78);
    actor.policy->sliders[kSliderInterventionism] = 5;
    actor.policy->sliders[kSliderDemocratic] = 9;  // matrix all 0: both right authoritarian
    EXPECT_EQ(actor.relations.GetDiplomaticActionCost(18, 0, &target), 40);
    // With the slider at 5 the factor is 1, so the whole drop from 40 to 10 is the minister's
    // doing once the two groups differ.
    SetIdeologyMatrixValue(9, 4, 4);  // the actor becomes democratic
    EXPECT_EQ(actor.relations.GetDiplomaticActionCost(18, 0, &target), 10);
    // The matrix is shared by later tests, and TearDown does not reset it.
    SetIdeologyMatrixValue(9, 4, 0);
    actor.ministers[2] = kNullId;
  }
  DestroyIdRegistries();
}

// A walk over many targets prices an action once for each kind of target: the memo must give
// every target the cost the plain computation gives it, for partners of the same and of another
// ideology group, small and large, and again after the cabinet changes between walks.
TEST_F(ActionCostsTest, AMemoOfCostsGivesEachTargetThePlainCost) {
  PutCosts("db/diplo_costs.txt", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -30 -40 0 0 -60");
  ASSERT_TRUE(LoadDiplomaticActionCosts());
  CountryControllerTable[1] = 1;
  InitIdRegistries(kNullId, 0);
  {
    Country others[4] = {Country(3), Country(4), Country(5), Country(6)};
    std::vector<Country*> targets = {&target};
    for (Country& c : others) {
      CountryTable[c.GetIndex()] = &c;
      targets.push_back(&c);
    }
    // The actor's eight provinces are the measure for size: six count as large, one or none as
    // small. With the groups below, the five targets cover large and small in both groups, and
    // countries 3 and 5 are of the same kind.
    for (uint32_t p = 1; p <= 8; ++p) actor.owned_provinces.AddTail(p);
    // Target 2 and 4 large, 3 5 6 small; 2, 3 and 5 share the actor's democratic group.
    for (uint32_t p = 10; p < 16; ++p) target.owned_provinces.AddTail(p);
    for (uint32_t p = 20; p < 26; ++p) others[1].owned_provinces.AddTail(p);
    others[2].owned_provinces.AddTail(30);
    SetIdeologyMatrixValue(9, 4, 4);
    for (Country* c : {&actor, &target, &others[0], &others[2]}) c->policy->sliders[kSliderDemocratic] = 9;
    Minister foreign;
    foreign.SetId(TypedId(kMinisterIdType, 79));
    actor.ministers[2] = TypedId(kMinisterIdType, 79);
    std::vector<int32_t> seen;
    for (int32_t personality : {0, 1, 2, 4, 64}) {
      foreign.personality = personality;
      for (uint32_t action : {17u, 18u, 21u}) {
        for (uint32_t variant : {0u, 21u}) {
          for (uint32_t controller : {0u, 1u}) {
            CountryControllerTable[1] = controller;
            // The memo is made anew after the personality and the controller are set, since both
            // change the price it remembers.
            DiplomaticCostMemo memo(actor.relations, action, variant);
            // The second round asks again for targets already priced, so a remembered answer is
            // compared too.
            for (int round = 0; round < 2; ++round)
              for (Country* t : targets) {
                const int32_t plain = actor.relations.GetDiplomaticActionCost(action, variant, t);
                EXPECT_EQ(memo.CostAgainst(t), plain) << personality << " " << action << " " << variant << " "
                                                      << controller << " target " << t->GetIndex();
                if (std::find(seen.begin(), seen.end(), plain) == seen.end()) seen.push_back(plain);
              }
            EXPECT_EQ(memo.CostAgainst(nullptr), 0);
          }
        }
      }
    }
    // The targets differ in what they cost: the memo is keyed by something that matters.
    EXPECT_GE(seen.size(), 5u);
    SetIdeologyMatrixValue(9, 4, 0);
    actor.ministers[2] = kNullId;
    // TearDown clears entries 1 and 2 alone; these countries are locals and would leave dangling
    // pointers.
    for (Country& c : others) CountryTable[c.GetIndex()] = nullptr;
  }
  DestroyIdRegistries();
}

TEST_F(ActionCostsTest, UnknownKeyEndsTheRead) {
  Put("db/diplo_costs.txt", "costs = { 1 2 }\n");
  try {
    LoadDiplomaticActionCosts();
    // Reached only when the loader returns without throwing.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unknown Type in 'diplo_costs.txt'"), std::string::npos);
  }
}

// Both sides go through GetText, so the check does not depend on which texts are loaded. Action 99
// shows the fallback for an action without a text of its own.
TEST(SpyActionTextTest, KeysByAction) {
  EXPECT_STREQ(GetSpyActionText(13, 0), GetText("SPY_CHANGE_MODE_SLEEP"));
  EXPECT_STREQ(GetSpyActionText(99, 0), GetText("SPY_COUNTER_ESPIONAGE"));
}

}  // namespace
