// The hourly production pass keeps a division's and a convoy's build figures from hour to
// hour: after every change of what they are made of (the cabinet, a minister behind the same
// id, the policy's factor, the type's and the model's tables, the convoy modifiers, the order's
// model) the pass gives what the country's tables give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "ProductionWorld.h"
#include "data/Minister.h"
#include "support/ScopedService.h"

namespace {

using namespace countrytest;

class BuildFigureMemoTest : public ProductionWorld {
 protected:
  Country& A() { return *CountryTable[kA]; }

  template <class T>
  T* AddOrder(int8_t type) {
    auto* order = new T();
    order->type = type;
    order->owner = &A();
    order->size = 1;
    A().developments.AddTail(order);
    return order;
  }

  // The figures the tables give, as the pass writes them for a player's order.
  void ExpectPlainFigures(const char* after) {
    SCOPED_TRACE(after);
    // Twice: the second pass takes what the first kept.
    for (int pass = 0; pass < 2; ++pass) {
      A().UpdateProductionFigures();
      int32_t days = 0;
      float cost = 0.0f;
      A().GetUnitBuildFigures(division->type, division->model, days, cost);
      EXPECT_EQ(division->days, days) << pass;
      EXPECT_EQ(division->cost, cost) << pass;
      EXPECT_EQ(second->days, A().GetUnitBuildDays(second->type, 0, second->model, 0, 1)) << pass;
      EXPECT_EQ(second->cost, A().GetUnitBuildCost(second->type, 0, second->model, 0)) << pass;
      for (const Development* convoy : {transports, escorts}) {
        EXPECT_EQ(convoy->days, A().GetConvoyBuildDays(convoy->type, 1)) << pass;
        EXPECT_EQ(convoy->cost, GetConvoyCost(convoy->type)) << pass;
      }
    }
  }

  Minister* Appoint(int32_t post, uint32_t id, int32_t personality) {
    auto* m = new Minister();
    m->SetId(TypedId(kMinisterIdType, id));
    m->personality = personality;
    A().ministers[post] = TypedId(kMinisterIdType, id);
    return m;
  }

  DivisionDevelopment* division = nullptr;
  DivisionDevelopment* second = nullptr;
  ConvoyDevelopment* transports = nullptr;
  ConvoyDevelopment* escorts = nullptr;
};

TEST_F(BuildFigureMemoTest, ThePassGivesTheTablesFiguresAfterEveryChangeOfWhatTheyAreMadeOf) {
  world.Use(TwoMachines::kHost);
  ASSERT_NE(CountryTable[kA], nullptr);
  division = AddOrder<DivisionDevelopment>(kInfantry);
  second = AddOrder<DivisionDevelopment>(kDestroyer);
  transports = AddOrder<ConvoyDevelopment>(0);
  escorts = AddOrder<ConvoyDevelopment>(1);
  ExpectPlainFigures("at first");
  const int32_t firstDays = division->days;

  constexpr int32_t kHeadOfState = 0, kHeadOfGovernment = 1;
  // A head of state who cheapens infantry, then another in his post.
  std::unique_ptr<Minister> head(Appoint(kHeadOfState, 801, 60));
  ExpectPlainFigures("a head of state appointed");
  EXPECT_LT(division->days, firstDays);
  std::unique_ptr<Minister> next(Appoint(kHeadOfState, 802, 59));
  ExpectPlainFigures("another head of state");
  // The same id for another minister with another personality.
  head.reset();
  next.reset();
  next.reset(Appoint(kHeadOfState, 802, 60));
  ExpectPlainFigures("the same id, another minister");
  std::unique_ptr<Minister> government(Appoint(kHeadOfGovernment, 803, 80));
  ExpectPlainFigures("a head of government");
  A().ministers[kHeadOfGovernment] = kNullId;
  ExpectPlainFigures("a post vacated");

  // The policy's factor.
  A().policy->sliders[3] = 8;
  ExpectPlainFigures("the production slider moved");
  A().policy->sliders[5] = 3;
  ExpectPlainFigures("the other slider moved");

  // The tables of the type and the model.
  A().division_values[kInfantry]->buildtime += 40;
  ExpectPlainFigures("the type's days");
  A().division_values[kInfantry]->cost += 1.5f;
  ExpectPlainFigures("the type's cost");
  DivisionModel* model = A().GetUnitModel(kInfantry, 0);
  ASSERT_NE(model, nullptr);
  model->buildtime -= 30;
  ExpectPlainFigures("the model's days");
  model->cost *= 2.0f;
  ExpectPlainFigures("the model's cost");
  division->model = 1;
  ExpectPlainFigures("the order's model");

  // The convoy modifiers.
  A().convoy_prod_mod = 0.7f;
  ExpectPlainFigures("the transports' modifier");
  A().escort_prod_mod = 1.3f;
  ExpectPlainFigures("the escorts' modifier");

  A().ministers[kHeadOfState] = kNullId;
  ExpectPlainFigures("the cabinet emptied");
  for (Development* order : {static_cast<Development*>(division), static_cast<Development*>(second),
                             static_cast<Development*>(transports), static_cast<Development*>(escorts)})
    A().RemoveOrder(order);
}

// Three hours of the pass: the later two meet the figures the first wrote. A player's orders
// hold the tables' figures, the computer's the best it was ever offered.
template <class Figures>
void ExpectThreeHours(Country& country, std::span<Development* const> orders, const Figures& figures, bool player,
                      std::vector<int32_t>& days, std::vector<float>& costs) {
  for (int hour = 0; hour < 3; ++hour) {
    country.UpdateProductionFigures();
    for (size_t i = 0; i < orders.size(); ++i) {
      float d = 0.0f, c = 0.0f;
      figures(*orders[i], d, c);
      if (player) {
        days[i] = static_cast<int32_t>(std::lround(d));
        costs[i] = c;
      } else {
        days[i] = std::min(days[i], static_cast<int32_t>(d));
        costs[i] = std::min(costs[i], c);
      }
      EXPECT_EQ(orders[i]->days, days[i]) << i << " hour " << hour;
      EXPECT_EQ(orders[i]->cost, costs[i]) << i << " hour " << hour;
    }
  }
}

// A building's and a convoy's order is written only when its figures or its writer differ
// from the last ones the pass wrote: after every step the orders hold what writing them every
// hour gives (a player's the tables' figures, the computer's the best it was ever offered).
TEST_F(BuildFigureMemoTest, BuildingAndConvoyOrdersHoldWhatEveryHourWouldWrite) {
  world.Use(TwoMachines::kHost);
  ASSERT_NE(CountryTable[kA], nullptr);
  constexpr int32_t kIndustry = 1, kLandFort = 3;
  Development* orders[] = {AddOrder<ProvinceDevelopment>(kIndustry), AddOrder<ProvinceDevelopment>(kLandFort),
                           AddOrder<ConvoyDevelopment>(0), AddOrder<ConvoyDevelopment>(1)};
  const auto figures = [&](const Development& order, float& days, float& cost) {
    if (order.IsConvoyDevelopment()) {
      days = static_cast<float>(A().GetConvoyBuildDays(order.type, 1));
      cost = GetConvoyCost(order.type);
    } else {
      days = static_cast<float>(A().GetBuildingBuildDays(order.type, 1));
      cost = GetBuildingCost(order.type);
    }
  };
  ScopedValue<uint32_t> controller(CountryControllerTable[kA]);
  constexpr uint32_t kPlayer = 1, kComputer = 0;
  struct Step {
    const char* what;
    uint32_t leader;
    void (*change)(Country&);
  };
  const Step steps[] = {
      {"a player's first pass", kPlayer, [](Country&) {}},
      {"the computer takes the same figures", kComputer, [](Country&) {}},
      {"cheaper for the computer", kComputer, [](Country& c) { c.policy->sliders[3] = 8; }},
      {"dearer again for the computer", kComputer, [](Country& c) { c.policy->sliders[3] = 0; }},
      {"the player back on the same figures", kPlayer, [](Country&) {}},
      {"the transports' modifier", kPlayer, [](Country& c) { c.convoy_prod_mod = 0.7f; }},
      {"the escorts' modifier", kPlayer, [](Country& c) { c.escort_prod_mod = 1.3f; }},
      {"the buildings' modifiers", kPlayer,
       [](Country& c) {
         c.building_prod_mod[kIndustry] = 0.5f;
         c.building_prod_mod[kLandFort] = 1.5f;
       }},
      {"the computer on dearer figures", kComputer, [](Country& c) { c.convoy_prod_mod = 1.4f; }},
      {"the player on them", kPlayer, [](Country&) {}},
      {"an order added", kPlayer,
       [](Country& c) {
         auto* order = new ConvoyDevelopment();
         order->owner = &c;
         order->size = 1;
         c.developments.AddTail(order);
       }},
  };
  std::vector<int32_t> days(std::size(orders), 0);
  std::vector<float> costs(std::size(orders), 0.0f);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    CountryControllerTable[kA] = step.leader;
    step.change(A());
    ExpectThreeHours(A(), orders, figures, step.leader == kPlayer, days, costs);
  }
  while (!A().developments.IsEmpty()) A().RemoveOrder(A().developments.GetHead()->value);
}

// An order of one part at the list's end, and in the test's list.
void AddTo(Country& c, std::vector<Development*>& list, Development* order, int8_t type) {
  order->type = type;
  order->owner = &c;
  order->size = 1;
  c.developments.AddTail(order);
  list.push_back(order);
}

// While a country's only buildings and convoys are transports and escorts, the pass leaves
// them unwalked as long as the list, the writer and what their figures are made of stay: after
// every step, each hour, every order holds what writing them every hour gives, and a division
// order beside them is still walked.
TEST_F(BuildFigureMemoTest, SettledConvoysHoldWhatEveryHourWouldWrite) {
  world.Use(TwoMachines::kHost);
  ASSERT_NE(CountryTable[kA], nullptr);
  std::vector<Development*> orders = {AddOrder<ConvoyDevelopment>(0),
                                      AddOrder<DivisionDevelopment>(kInfantry),
                                      AddOrder<ConvoyDevelopment>(1), AddOrder<ConvoyDevelopment>(0)};
  const auto figures = [&](const Development& order, float& days, float& cost) {
    if (order.IsConvoyDevelopment()) {
      days = static_cast<float>(A().GetConvoyBuildDays(order.type, 1));
      cost = GetConvoyCost(order.type);
    } else if (order.IsProvinceDevelopment()) {
      days = static_cast<float>(A().GetBuildingBuildDays(order.type, 1));
      cost = GetBuildingCost(order.type);
    } else {
      int32_t whole = 0;
      A().GetUnitBuildFigures(order.type, order.model, whole, cost);
      days = static_cast<float>(whole);
    }
  };
  ScopedValue<uint32_t> controller(CountryControllerTable[kA]);
  constexpr uint32_t kPlayer = 1, kComputer = 0;
  struct Step {
    const char* what;
    uint32_t leader;
    void (*change)(Country&, std::vector<Development*>&);
  };
  const Step steps[] = {
      {"a player's first hours", kPlayer, [](Country&, std::vector<Development*>&) {}},
      {"the computer on the same figures", kComputer, [](Country&, std::vector<Development*>&) {}},
      {"cheaper for the computer", kComputer,
       [](Country& c, std::vector<Development*>&) { c.policy->sliders[3] = 8; }},
      {"the player back on dearer ones", kPlayer,
       [](Country& c, std::vector<Development*>&) { c.policy->sliders[3] = 0; }},
      {"the other slider", kPlayer, [](Country& c, std::vector<Development*>&) { c.policy->sliders[5] = 3; }},
      {"the transports' modifier", kPlayer,
       [](Country& c, std::vector<Development*>&) { c.convoy_prod_mod = 0.7f; }},
      {"the escorts' modifier", kPlayer,
       [](Country& c, std::vector<Development*>&) { c.escort_prod_mod = 1.3f; }},
      {"the division's model", kPlayer,
       [](Country&, std::vector<Development*>& list) { list[1]->model = 1; }},
      {"a transport order added", kPlayer,
       [](Country& c, std::vector<Development*>& list) { AddTo(c, list, new ConvoyDevelopment(), 0); }},
      {"an escort order placed first", kPlayer,
       [](Country& c, std::vector<Development*>& list) {
         AddTo(c, list, new ConvoyDevelopment(), 1);
         c.developments.Remove(list.back());
         c.developments.AddHead(list.back());
       }},
      {"a building beside them", kPlayer,
       [](Country& c, std::vector<Development*>& list) { AddTo(c, list, new ProvinceDevelopment(), 1); }},
      {"the transports' modifier with the building", kPlayer,
       [](Country& c, std::vector<Development*>&) { c.convoy_prod_mod = 1.2f; }},
      {"the building gone", kPlayer,
       [](Country& c, std::vector<Development*>& list) {
         c.RemoveOrder(list.back());
         list.pop_back();
       }},
      {"the escorts' modifier without it", kPlayer,
       [](Country& c, std::vector<Development*>&) { c.escort_prod_mod = 0.8f; }},
      {"the computer on dearer figures", kComputer,
       [](Country& c, std::vector<Development*>&) { c.convoy_prod_mod = 1.5f; }},
      {"the player on them", kPlayer, [](Country&, std::vector<Development*>&) {}},
  };
  std::vector<int32_t> days;
  std::vector<float> costs;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    CountryControllerTable[kA] = step.leader;
    step.change(A(), orders);
    days.resize(orders.size(), 0);
    costs.resize(orders.size(), 0.0f);
    ExpectThreeHours(A(), orders, figures, step.leader == kPlayer, days, costs);
  }
  while (!A().developments.IsEmpty()) A().RemoveOrder(A().developments.GetHead()->value);
}

// A convoy kind's days are kept while the policy's factor and the kind's modifier stay: over
// changes of each, back and forth, every pass gives what the tables give.
TEST_F(BuildFigureMemoTest, ConvoyDaysFollowThePolicyAndEachKindsModifier) {
  world.Use(TwoMachines::kHost);
  ASSERT_NE(CountryTable[kA], nullptr);
  transports = AddOrder<ConvoyDevelopment>(0);
  escorts = AddOrder<ConvoyDevelopment>(1);
  ScopedValue<uint32_t> controller(CountryControllerTable[kA]);
  CountryControllerTable[kA] = 1;  // a player's orders hold the figures as they are
  std::vector<int32_t> seen;
  for (const int32_t slider : {0, 8, 3, 8})
    for (const float transport : {1.0f, 0.7f, 1.3f, 0.7f})
      for (const float escort : {1.0f, 1.3f, 1.0f}) {
        A().policy->sliders[3] = slider;
        A().convoy_prod_mod = transport;
        A().escort_prod_mod = escort;
        for (int hour = 0; hour < 2; ++hour) {
          A().UpdateProductionFigures();
          EXPECT_EQ(transports->days, A().GetConvoyBuildDays(0, 1))
              << slider << " " << transport << " " << hour;
          EXPECT_EQ(escorts->days, A().GetConvoyBuildDays(1, 1)) << slider << " " << escort << " " << hour;
        }
        seen.push_back(transports->days);
        seen.push_back(escorts->days);
      }
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 4) << "the changes move the days";
  while (!A().developments.IsEmpty()) A().RemoveOrder(A().developments.GetHead()->value);
}

}  // namespace
