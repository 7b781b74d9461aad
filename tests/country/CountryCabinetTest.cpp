// Relation and dissent helpers, the ministers' modifiers, the government category with its
// slider limits and cabinet refit, and the four cabinet events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "events/EventClasses.h"
#include "events/SessionState.h"
#include "military/Division.h"

namespace {

// The object registry for a test's scope: the cabinet finds its ministers through it.
struct Registries {
  Registries() { InitIdRegistries(kNullId, 0); }
  ~Registries() { DestroyIdRegistries(); }
};

// A minister registered for the test's scope.
std::unique_ptr<Minister> MakeMinister(uint32_t id, int32_t personality, int32_t ideology = 4, int32_t position = 0) {
  auto m = std::make_unique<Minister>();
  m->SetId(TypedId(kMinisterIdType, 80000 + id));
  m->personality = personality;
  m->ideology = ideology;
  m->position = position;
  return m;
}

// Sets the country's sliders 0 and 1 to a cell whose category is given, restoring it after.
class Category {
 public:
  Category(Country& c, int32_t category) : saved(GetIdeologyMatrixValue(9, 9)) {
    c.policy->sliders[0] = c.policy->sliders[1] = 9;
    SetIdeologyMatrixValue(9, 9, category);
  }
  ~Category() { SetIdeologyMatrixValue(9, 9, saved); }

 private:
  int32_t saved;
};

TEST(CountryHelpers, RelationDissentResources) {
  Country a(5), b(6);
  CountryTable[5] = &a;
  CountryTable[6] = &b;
  a.relations.Get(6).SetValue(195.0f);
  b.relations.Get(5).SetValue(195.0f);
  a.AddRelation(6, 10.0f);
  EXPECT_FLOAT_EQ(a.relations.Get(6).GetValue(), 200.0f);
  EXPECT_FLOAT_EQ(b.relations.Get(5).GetValue(), 200.0f);
  b.AddRelation(5, -30.0f);
  EXPECT_FLOAT_EQ(a.relations.Get(6).GetValue(), 170.0f);
  CountryTable[5] = CountryTable[6] = nullptr;

  a.SetDissent(3.0f);
  a.AddDissent(-5.0f);
  EXPECT_FLOAT_EQ(a.dissent, 0.0f);
  a.SetDissent(140.0f);
  EXPECT_FLOAT_EQ(a.dissent, 100.0f);

  a.energy = 19.8f;
  a.metal = 50.0f;
  a.rare_materials = 50.0f;
  EXPECT_NEAR(a.GetResourceLimitedIC(), 9.9, 1e-5);
  EXPECT_FALSE(a.HasResourcesForIC(10.0f));
  EXPECT_TRUE(a.HasResourcesForIC(9.0f));
  a.res_reserved[2] = 60.0f;
  EXPECT_EQ(a.GetResourceLimitedIC(), 0.0);
  a.ConsumeICResources(20.0f);
  EXPECT_FLOAT_EQ(a.energy, 0.0f);
  EXPECT_FLOAT_EQ(a.metal, 30.0f);
  EXPECT_FLOAT_EQ(a.rare_materials, 40.0f);
  EXPECT_FLOAT_EQ(a.ic_energy_used, 40.0f);
}

TEST(CountryHelpers, InsertByPriorityKeepsDescendingKeys) {
  Country c(5);
  std::vector<std::unique_ptr<ArmyDivision>> made;
  List<Division*> list;
  for (int32_t type : {0, 5, 9, 3, 0, 11, 5}) {
    made.push_back(std::make_unique<ArmyDivision>(kNullId, &c));
    made.back()->type = type;
    made.back()->strength = 100.0f - static_cast<float>(made.size());
    c.InsertByPriority(made.back().get(), list, 0);
  }
  float last = 1e9f;
  uint32_t n = 0;
  for (auto* node = list.GetHead(); node; node = node->next, ++n) {
    const float key = c.GetPriorityKey(node->value, 0);
    EXPECT_LE(key, last);
    last = key;
  }
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(list.GetHead()->value->type, 5);
}

TEST(MinisterModifiers, NoMinistersAndSingleRules) {
  Registries registries;
  Country c(5), other(6);
  CountryTable[6] = &other;
  for (int32_t kind = 0; kind < 4; ++kind) EXPECT_DOUBLE_EQ(c.GetMinisterModifier(kind), 1.0);
  for (int32_t k = -1; k < 8; ++k) EXPECT_DOUBLE_EQ(c.GetResearchModifier(k), 1.0);
  for (uint32_t k : {0u, 6u, 7u, 0xFFFFFFFFu}) EXPECT_FLOAT_EQ(c.GetResearchCategoryModifier(k), 1.0f);
  for (int32_t t = 0; t < 31; ++t) EXPECT_DOUBLE_EQ(c.GetDivisionBuildModifier(t), 1.0);
  for (int32_t t = 0; t < 17; ++t) EXPECT_DOUBLE_EQ(c.GetBrigadeBuildModifier(t), 1.0);
  for (int32_t k : {0, 4, 5}) EXPECT_DOUBLE_EQ(c.GetResourceProductionModifier(k), 1.0);
  EXPECT_DOUBLE_EQ(c.GetActionModifier(6, 6), 1.0);
  EXPECT_DOUBLE_EQ(c.GetActionModifier(6, 7), 0.0);  // not in play
  EXPECT_DOUBLE_EQ(c.GetSuppliesModifier(), 1.0);
  EXPECT_DOUBLE_EQ(c.GetTransportCapacityModifier(), 1.0);
  EXPECT_DOUBLE_EQ(c.GetOrganisationModifier(), 1.0);
  EXPECT_DOUBLE_EQ(c.GetSupplyUseModifier(), 1.0);
  EXPECT_DOUBLE_EQ(c.GetPolicyModifier(), 1.0);
  EXPECT_FLOAT_EQ(c.GetPeacetimeBelligerenceChange(), -0.25f);
  EXPECT_FLOAT_EQ(c.GetWartimeBelligerenceChange(), -0.25f);
  EXPECT_DOUBLE_EQ(c.GetActionCostModifier(3, false, false), 0.0);

  struct Case {
    int32_t position, personality;
    double (*factor)(const Country&);
    double expected;
  } const cases[] = {
      {0, 60, [](const Country& k) { return k.GetDivisionBuildModifier(0); }, 0.75},
      {0, 60, [](const Country& k) { return k.GetDivisionBuildModifier(11); }, 0.75},
      {0, 59, [](const Country& k) { return k.GetDivisionBuildModifier(30); }, 0.9},
      {3, 10, [](const Country& k) { return k.GetMinisterModifier(0); }, 0.8},
      {1, 79, [](const Country& k) { return k.GetMinisterModifier(0); }, 0.85},
      {3, 8, [](const Country& k) { return k.GetMinisterModifier(1); }, 1.1},
      {3, 12, [](const Country& k) { return k.GetMinisterModifier(2); }, 1.2},
      {5, 27, [](const Country& k) { return k.GetResearchModifier(5); }, 0.95},
      {3, 15, [](const Country& k) { return k.GetResearchModifier(1); }, 0.9},
      // The research of a technology category takes the same factor.
      {3, 15, [](const Country& k) { return double{k.GetResearchCategoryModifier(1)}; }, 0.9},
      {3, 15, [](const Country& k) { return double{k.GetResearchCategoryModifier(2)}; }, 1.0},
      {5, 27, [](const Country& k) { return double{k.GetResearchCategoryModifier(99)}; }, 0.95},
      {2, 7, [](const Country& k) { return k.GetActionModifier(7, 6); }, 1.1},
      {2, 7, [](const Country& k) { return k.GetActionModifier(5, 6); }, 1.0},
      {0, 67, [](const Country& k) { return k.GetResourceProductionModifier(4); }, 1.25},
      {1, 74, [](const Country& k) { return k.GetResourceProductionModifier(0); }, 1.1},
      {0, 68, [](const Country& k) { return k.GetSuppliesModifier(); }, 0.5},
      {0, 62, [](const Country& k) { return k.GetTransportCapacityModifier(); }, 1.15},
      {0, 60, [](const Country& k) { return k.GetOrganisationModifier(); }, 0.9},
      {6, 36, [](const Country& k) { return k.GetSupplyUseModifier(); }, 1.2},
      {0, 67, [](const Country& k) { return k.GetPolicyModifier(); }, 1.3},
      {0, 57, [](const Country& k) { return double{k.GetPeacetimeBelligerenceChange()}; }, -0.5},
      {0, 57, [](const Country& k) { return double{k.GetWartimeBelligerenceChange()}; }, 0.2},
      {7, 41, [](const Country& k) { return k.GetBrigadeBuildModifier(6); }, 0.95},
      {1, 76, [](const Country& k) { return k.GetBrigadeBuildModifier(15); }, 1.05},
  };
  for (const Case& k : cases) {
    auto m = MakeMinister(1, k.personality);
    c.SetMinister(static_cast<uint32_t>(k.position), *m->GetTypedId());
    EXPECT_NEAR(k.factor(c), k.expected, 1e-6) << k.position << " " << k.personality;
    c.SetMinister(static_cast<uint32_t>(k.position), kNullId);
  }
  CountryTable[6] = nullptr;
}

TEST(MinisterModifiers, BuildModifierFloor) {
  Registries registries;
  Country c(5);
  // Strategic bombers: armament 19 and air 51 take 0.2; a cheap-everything cabinet stays
  // at or above 0.01 whatever it adds up to.
  auto arm = MakeMinister(2, 19);
  auto air = MakeMinister(3, 51);
  c.SetMinister(3, *arm->GetTypedId());
  c.SetMinister(9, *air->GetTypedId());
  EXPECT_NEAR(c.GetDivisionBuildModifier(14), 0.8, 1e-6);
  for (int32_t t = 0; t < 31; ++t) EXPECT_GE(c.GetDivisionBuildModifier(t), 0.01);
}

// The minister of a post is whatever the registry holds under its id at the time of asking:
// after the object goes, after another takes the id, after the post is written directly, and
// in the registries of another machine with the same country.
TEST(MinisterModifiers, MinisterFoundAsTheRegistryHoldsIt) {
  Registries registries;
  Country c(5);
  auto first = MakeMinister(4, 60);
  c.SetMinister(0, *first->GetTypedId());
  EXPECT_EQ(c.GetMinister(0), first.get());
  EXPECT_NEAR(c.GetDivisionBuildModifier(0), 0.75, 1e-6);
  first.reset();
  EXPECT_EQ(c.GetMinister(0), nullptr);
  EXPECT_DOUBLE_EQ(c.GetDivisionBuildModifier(0), 1.0);
  {
    RegisteredObject notAMinister(TypedId(kMinisterIdType, 80004));
    EXPECT_EQ(c.GetMinister(0), nullptr);
  }
  auto second = MakeMinister(4, 59);
  EXPECT_EQ(c.GetMinister(0), second.get());
  EXPECT_NEAR(c.GetDivisionBuildModifier(30), 0.9, 1e-6);
  auto third = MakeMinister(5, 60);
  c.ministers[0] = *third->GetTypedId();
  EXPECT_EQ(c.GetMinister(0), third.get());

  // A second machine's registries: the same id names its own minister.
  IdRegistryState other;
  ExchangeIdRegistries(other);
  InitIdRegistries(kNullId, 1);
  {
    auto theirs = MakeMinister(5, 59);
    EXPECT_EQ(c.GetMinister(0), theirs.get());
    ExchangeIdRegistries(other);
    EXPECT_EQ(c.GetMinister(0), third.get());
    ExchangeIdRegistries(other);
    EXPECT_EQ(c.GetMinister(0), theirs.get());
  }
  DestroyIdRegistries();
  ExchangeIdRegistries(other);
  EXPECT_EQ(c.GetMinister(0), third.get());
}

TEST(Government, SliderLimits) {
  Country c(5);
  PolicyFreedomSwitch = true;  // the policy's own permission always yes
  struct Case {
    int32_t category, slider, current, value;
    bool allowed;
  } const cases[] = {
      {4, 3, 6, 4, false}, {4, 3, 2, 3, true},  {4, 3, 2, 1, false}, {9, 2, 5, 0, true},
      {9, 2, 5, 1, true},  {9, 2, 1, 2, false}, {9, 2, 5, 4, true},  {9, 2, 5, 9, false},
      {0, 2, 0, 2, false}, {3, 3, 5, 9, false}, {3, 3, 5, 1, false}, {6, 2, 2, 3, true},
      {6, 2, 5, 3, false}, {2, 3, 3, 0, false}, {5, 3, 8, 7, true},  {4, 5, 4, 10, false},
      {4, 6, 4, 0, true},
  };
  for (const Case& k : cases) {
    Category category(c, k.category);
    c.policy->sliders[k.slider] = k.current;
    EXPECT_EQ(c.IsDomesticSliderValueAllowed(k.slider, k.value), k.allowed)
        << k.category << " slider " << k.slider << " " << k.current << "->" << k.value;
  }
  PolicyFreedomSwitch = false;
  Category category(c, 7);
  EXPECT_TRUE(c.IsLeftAuthoritarian());
  EXPECT_EQ(c.GetIdeologyGroup(), 0);
  EXPECT_EQ(c.GetDomesticSlider(0), 9);
}

TEST(Government, RefitReplacesAndLowersDissent) {
  Registries registries;
  Country c(5);
  Category category(c, 5);
  ASSERT_TRUE(c.IsDemocratic());
  c.SetDissent(20.0f);
  // Three unfit ministers (stalinists) and one candidate each for their positions.
  std::vector<std::unique_ptr<Minister>> made;
  for (uint32_t p = 1; p <= 3; ++p) {
    made.push_back(MakeMinister(10 + p, 0, 9, static_cast<int32_t>(p)));
    c.SetMinister(p, *made.back()->GetTypedId());
    made.push_back(MakeMinister(20 + p, 0, 5, static_cast<int32_t>(p)));
    c.minister_pool.AddTail(new MinisterRecord{*made.back()->GetTypedId(), p});
  }
  c.RefitCabinet(0.0f);
  EXPECT_NEAR(c.dissent, 17.1475f, 1e-4f);
  for (uint32_t p = 1; p <= 3; ++p) EXPECT_EQ(c.ministers[p], TypedId(kMinisterIdType, 80020 + p));
  // The replaced ministers joined the pool.
  EXPECT_EQ(c.minister_pool.GetCount(), 6u);
  c.RefitCabinet(0.0f);  // all fit and listed now: nothing changes
  EXPECT_NEAR(c.dissent, 17.1475f, 1e-4f);
}

TEST(Government, FittingCandidateWinsOnlyWithinTen) {
  Registries registries;
  Country c(5);
  Category category(c, 4);
  // Position 0 vacant: a fitting market liberal at distance 0 against an unfitting closer one
  // is no contest; with the minimum distance 12 the fitting one's 12 - 10 = 2 beats an
  // unfitting 12 as well; an unfitting one can only win when the fitting one is more than
  // 10 farther.
  auto fitting = MakeMinister(30, 0, 6, 0);    // distance 2, fits, own position 0
  auto unfitting = MakeMinister(31, 0, 4, 5);  // distance 0, serves in position 5
  c.minister_pool.AddTail(new MinisterRecord{*fitting->GetTypedId(), 0});
  c.minister_pool.AddTail(new MinisterRecord{*unfitting->GetTypedId(), 0});
  c.RefitCabinet(0.0f);
  EXPECT_EQ(c.ministers[0], *fitting->GetTypedId());  // 2 - 10 beats 0

  Country d(6);
  Category category2(d, 4);
  auto far = MakeMinister(32, 0, 0, 6);     // distance 4, head of state fit fails: right vs centre
  auto close = MakeMinister(33, 0, 4, 6);   // distance 0, own position 6: fits
  d.minister_pool.AddTail(new MinisterRecord{*far->GetTypedId(), 6});
  d.minister_pool.AddTail(new MinisterRecord{*close->GetTypedId(), 6});
  d.RefitCabinet(0.0f);
  EXPECT_EQ(d.ministers[6], *close->GetTypedId());
}

TEST(Government, MinisterFit) {
  Registries registries;
  Country c(5);
  Category category(c, 4);
  auto m = MakeMinister(40, 0, 6);
  EXPECT_FALSE(c.IsMinisterFitForGovernment(m.get(), 1));  // tolerance 1
  EXPECT_TRUE(c.IsMinisterFitForGovernment(m.get(), 6));   // tolerance 3
  EXPECT_TRUE(c.IsMinisterFitForGovernment(m.get(), 0));
  m->ideology = 8;
  EXPECT_FALSE(c.IsMinisterFitForGovernment(m.get(), 6));  // a democracy wants 2..7
  m->ideology = 5;
  EXPECT_FALSE(c.IsListedMinisterFitForGovernment(m.get(), 2));
  c.minister_pool.AddTail(new MinisterRecord{*m->GetTypedId(), 2});
  EXPECT_TRUE(c.IsListedMinisterFitForGovernment(m.get(), 2));
  m->year = GetGameDate().year + 1;
  EXPECT_FALSE(c.IsMinisterFitForGovernment(m.get(), 2));
}

int Send(Country& c, uint16_t type, uint32_t position, const TypedId& minister, uint8_t flag) {
  EventMinister event(type, TypedId(3, c.GetIndex()), position, minister, flag);
  return c.HandleEvent(&event);
}

TEST(CabinetEvents, ChangeInitAddShadow) {
  Registries registries;
  Country c(5);
  Category category(c, 4);
  auto first = MakeMinister(50, 0), second = MakeMinister(51, 0), third = MakeMinister(52, 0);
  c.SetMinister(0, *first->GetTypedId());
  c.SetDissent(99.5f);
  EXPECT_EQ(Send(c, 291, 0, *second->GetTypedId(), 1), 3);
  EXPECT_FLOAT_EQ(c.dissent, 100.0f);  // +1, kept at 100
  c.SetDissent(10.0f);
  Send(c, 291, 7, *third->GetTypedId(), 1);  // chief of the army: no dissent
  EXPECT_FLOAT_EQ(c.dissent, 10.0f);
  Send(c, 291, 0, *third->GetTypedId(), 0);  // no flag
  EXPECT_FLOAT_EQ(c.dissent, 10.0f);
  Send(c, 291, 0, *first->GetTypedId(), 1);
  EXPECT_FLOAT_EQ(c.dissent, 11.0f);
  EXPECT_EQ(c.minister_pool.GetCount(), 3u);  // first, second, third: each once
  Send(c, 293, 4, *first->GetTypedId(), 0);  // already there
  EXPECT_EQ(c.minister_pool.GetCount(), 3u);
  {
    Category right(c, 1);
    Send(c, 291, 1, *second->GetTypedId(), 1);
    EXPECT_FLOAT_EQ(c.dissent, 11.0f);
  }

  // INIT_MINISTER: filled position, dormant or future minister change nothing.
  auto fresh = MakeMinister(53, 0), future = MakeMinister(54, 0);
  future->year = GetGameDate().year + 1;
  Send(c, 292, 0, *fresh->GetTypedId(), 0);
  EXPECT_EQ(c.ministers[0], *first->GetTypedId());
  Send(c, 292, 2, *future->GetTypedId(), 0);
  EXPECT_TRUE(c.ministers[2].IsNull());
  c.dormant_ministers.AddTail(*fresh->GetTypedId());
  Send(c, 292, 2, *fresh->GetTypedId(), 0);
  EXPECT_TRUE(c.ministers[2].IsNull());
  Send(c, 292, 3, TypedId(kMinisterIdType, 99999), 0);  // no object: available
  EXPECT_EQ(c.ministers[3], TypedId(kMinisterIdType, 99999));

  // Out of range: dropped.
  Send(c, 291, 10, *fresh->GetTypedId(), 1);
  Send(c, 293, 12, *fresh->GetTypedId(), 0);
  EXPECT_EQ(c.minister_pool.GetCount(), 3u);

  ShadowMinisterEvent shadow(290, TypedId(3, 5));
  shadow.Record().position = 2;
  shadow.Record().minister = *fresh->GetTypedId();
  shadow.Record().list = 4;
  EXPECT_EQ(c.HandleEvent(&shadow), 3);
  EXPECT_EQ(c.HandleEvent(&shadow), 3);
  EXPECT_EQ(c.shadow_ministers[4].GetCount(), 2u);  // no test of duplicates
  shadow.Record().list = 5;
  c.HandleEvent(&shadow);
  for (const auto& list : c.shadow_ministers) EXPECT_LE(list.GetCount(), 2u);
}

}  // namespace
