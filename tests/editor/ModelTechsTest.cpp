// Model techs: the technologies behind every unit model, a model's status for a country and
// the division counts of scenario countries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModelTechs.h"
#include "ScenarioTestUtil.h"
#include "Tech.h"
#include "Units.h"
#include "World.h"

namespace {

// Class index that the status test passes to GetStatus directly; it also asserts that infantry has
// a lower index, which its check of the default army class relies on.
constexpr int kMilitia = 11;

// The sample's world, units and technologies, loaded once; the tests only read them, apart
// from models added in memory.
class ModelTechs : public ::testing::Test {
 protected:
  // The world has to load first, because units and technologies both take its export names before
  // they read the same root folder.
  static void SetUpTestSuite() {
    world = new TWorld(nullptr);
    units = new TUnits(nullptr);
    tech = new TTech(nullptr);
    const std::string root = edtest::kSample.string();
    world->Load(root);
    units->SetExpNames(world->GetExpNames());
    units->Load(root);
    tech->SetExpNames(world->GetExpNames());
    tech->Load(root);
  }
  // Deleted in the reverse order of creation, so the world, whose export names were handed to the
  // other two, goes last.
  static void TearDownTestSuite() {
    delete tech;
    delete units;
    delete world;
  }
  // Tops infantry up to three models, so numbers 0 to 2 exist for the tests, and only then builds
  // the entries, because a model created later would have none. The units are shared by the suite,
  // so added models stay for the tests that follow and the loop then has nothing left to do.
  void SetUp() override {
    infantry = UnitClassIndex("infantry", true);
    ASSERT_GE(infantry, 0);
    while (units->GetUnitCount(infantry) < 3) ASSERT_NE(units->CreateModel(units->GetModel(infantry, 0)), nullptr);
    techs.Initialize(units, nullptr);
    researched.reset(new TTxtList);
  }
  // Searches the entries linearly by class and model number. The tests dereference the result at
  // once, so the model must already have existed when techs was last initialized.
  SModelTech* Entry(int u, int m) {
    for (int i = 0; i < techs.GetInt(); ++i)
      if (techs.GetModelClassIndex(i) == u && techs.GetModelNo(i) == m) return techs.GetEntry(i);
    return nullptr;
  }
  static TWorld* world;
  static TUnits* units;
  static TTech* tech;
  // From here on the members belong to the fixture object, which googletest creates anew for each
  // test; research and deactivations made in one test therefore do not reach the next.
  int infantry = -1;
  TModelTechs techs{nullptr};
  std::unique_ptr<TTxtList> researched;
  vcl::TStringList deactivated;
};

TWorld* ModelTechs::world = nullptr;
TUnits* ModelTechs::units = nullptr;
TTech* ModelTechs::tech = nullptr;

}  // namespace

TEST_F(ModelTechs, OneEntryPerModelInClassAndNumberOrder) {
  ASSERT_EQ(techs.GetInt(), units->GetInt(3));
  for (int i = 1; i < techs.GetInt(); ++i) {
    const int a = techs.GetModelClassIndex(i - 1), b = techs.GetModelClassIndex(i);
    // Class index decides first and the model number only within the same class. The comparison is
    // strict, so a model entered twice would fail too.
    EXPECT_TRUE(a < b || (a == b && techs.GetModelNo(i - 1) < techs.GetModelNo(i))) << i;
  }
  EXPECT_EQ(techs.GetModelObj(0), units->GetModel(0, 0));
  // Positions before the first and after the last entry are answered with -1 or null.
  EXPECT_EQ(techs.GetModelClassIndex(-1), -1);
  EXPECT_EQ(techs.GetModelObj(techs.GetInt()), nullptr);
  EXPECT_EQ(techs.GetModelToken(0), UnitClassName(0, false));
  EXPECT_TRUE(techs.GetIsBrigade(techs.GetInt() - 1));
}

TEST_F(ModelTechs, ModelNumbersFrom100SortAfter99) {
  // As text "100" would sort before "99". Growing militia to 102 models provides numbers 100 and
  // 101, which tell numeric order from text order.
  const int u = UnitClassIndex("militia", true);
  while (units->GetUnitCount(u) < 102) ASSERT_NE(units->CreateModel(units->GetModel(u, 0)), nullptr);
  // The entries made in SetUp may predate the models just added, so they are built again;
  // otherwise Entry could return null for model 100. Without a technology object, the id added
  // below is the only one in play.
  techs.Initialize(units, nullptr);
  Entry(u, 100)->AddActivationTech("9000");
  researched->AddValue("9000", false, false);
  // Model 100 is active and the last of its class with technologies: 101 has none.
  EXPECT_EQ(techs.MostAdvancedModel(u, researched.get(), nullptr), 100);
  EXPECT_EQ(techs.GetStatus(researched.get(), u, 100, nullptr), mtsMostAdvanced);
  EXPECT_EQ(techs.GetStatus(researched.get(), u, 99, nullptr), mtsNoTech);
}

TEST_F(ModelTechs, StatusesFollowTheResearchedAndDeactivatedTechnologies) {
  // Without technologies: militia model 0 is active (and the most advanced), others have none.
  EXPECT_EQ(techs.GetStatus(nullptr, kMilitia, 0, nullptr), mtsMostAdvanced);
  EXPECT_EQ(techs.GetStatus(nullptr, kMilitia, 1, nullptr), mtsNoTech);
  EXPECT_EQ(techs.GetStatus(nullptr, 999, 0, nullptr), mtsUnknownModel);
  EXPECT_EQ(techs.DefaultActivatedClass(msArmy, nullptr, nullptr), "militia");
  // No infantry model has a technology yet, so none is active and the search gives -1. That is
  // also why militia, whose model 0 needs no technology, is the default army class above.
  EXPECT_EQ(techs.MostAdvancedModel(infantry, nullptr, nullptr), -1);

  Entry(infantry, 0)->AddActivationTech("1000");
  SModelTech* second = Entry(infantry, 1);
  second->AddActivationTech("1010");
  second->AddActivationTech("1020");
  // Repeats the first id on purpose: the model must still end up with two ids, not three.
  second->AddActivationTech("1010");
  Entry(infantry, 2)->AddActivationTech("1030");
  Entry(infantry, 2)->AddObsoleteTech("1040");
  // Once a model has several activation ids they are kept in ActivationTechs, and the single text
  // field stays empty.
  EXPECT_EQ(second->ActivationTech, "");
  ASSERT_NE(second->ActivationTechs, nullptr);
  EXPECT_EQ(second->ActivationTechs->Count(), 2);

  EXPECT_EQ(techs.GetStatus(researched.get(), "infantry", 1, nullptr), mtsPrototype);
  // Nothing is researched, yet the answer is model 0 and not -1 as before, because infantry models
  // now have technologies.
  EXPECT_EQ(techs.MostAdvancedModel("infantry", researched.get(), nullptr), 0);
  deactivated.Add("1010");
  // One of the two activation ids is still usable, so the model remains a prototype, and
  // ActivationTechId passes over 1010 to give 1020. Only when both are deactivated does the status
  // change.
  EXPECT_EQ(techs.GetStatus(researched.get(), "infantry", "1", &deactivated), mtsPrototype);
  EXPECT_EQ(techs.ActivationTechId("infantry", 1, &deactivated), "1020");
  deactivated.Add("1020");
  EXPECT_EQ(techs.GetStatus(researched.get(), "infantry", 1, &deactivated), mtsDeactivatedTech);
  EXPECT_EQ(techs.ActivationTechId(infantry, 1, &deactivated), "");

  // Of the two ids of model 1 only 1020 is researched, which is enough to activate it. Models 0, 1
  // and 2 are then all active, and the highest number counts as the most advanced.
  for (const char* id : {"1000", "1020", "1030"}) researched->AddValue(id, false, false);
  EXPECT_EQ(techs.GetStatus(researched.get(), infantry, 0, nullptr), mtsActive);
  EXPECT_EQ(techs.GetStatus(researched.get(), infantry, 1, nullptr), mtsActive);
  EXPECT_EQ(techs.GetStatus(researched.get(), infantry, 2, nullptr), mtsMostAdvanced);
  EXPECT_EQ(techs.MostAdvancedModel(infantry, researched.get(), nullptr), 2);
  EXPECT_EQ(techs.ObsoleteTechId(infantry, 2, nullptr), "1040");
  // Researching 1040 makes model 2 obsolete, so the rank of most advanced falls back to model 1.
  researched->AddValue("1040", false, false);
  EXPECT_EQ(techs.GetStatus(researched.get(), infantry, 2, nullptr), mtsObsolete);
  EXPECT_EQ(techs.GetStatus(researched.get(), infantry, 1, nullptr), mtsMostAdvanced);
  deactivated.Add("1040");
  EXPECT_EQ(techs.ObsoleteTechId(infantry, 2, &deactivated), "");
  // Infantry comes before militia among the army classes.
  ASSERT_LT(infantry, kMilitia);
  EXPECT_EQ(techs.DefaultActivatedClass(msArmy, researched.get(), nullptr), "infantry");
  EXPECT_EQ(ModelTechStatusName(mtsDeactivatedTech), "Deactivated tech");
}

TEST_F(ModelTechs, TheSampleTechnologiesActivateModels) {
  techs.Initialize(units, tech);
  // Makes sure that the sample attaches technologies to at least one model.
  int withTechs = 0;
  for (int i = 0; i < techs.GetInt(); ++i)
    if (techs.GetEntry(i)->HasTechs()) ++withTechs;
  EXPECT_GT(withTechs, 0);
  // Every new_model command of the technologies is found on its model.
  for (int t = 0; t < tech->GetInt(0); ++t) {
    const TTxtObject* app = tech->GetTechApp(t);
    const TTxtObject* effects = app ? app->FindObjectKey("effects", 0) : nullptr;
    for (int k = 0; effects && k < effects->GetInt(0); ++k) {
      const TTxtObject* command = effects->AsObjectKey(k, "command");
      if (!command || command->GetValue("type", 0) != "new_model") continue;
      const int u = UnitClassIndex(command->GetValue("which", 0), true);
      const int m = command->GetIntValue("value");
      // Commands that name an unknown class or a model number beyond the loaded ones have no entry
      // to check.
      if (u < 0 || m >= units->GetUnitCount(u)) continue;
      TTxtList list;
      list.AddValue(app->GetValue("id", 0), false, false);
      // With only this technology researched the model may have one of several statuses, but not
      // prototype, which would mean that the command was not linked to it.
      EXPECT_NE(techs.GetStatus(&list, u, m, nullptr), mtsPrototype) << app->GetValue("id", 0);
    }
  }
}

TEST_F(ModelTechs, CountsAddUpToTheSampleCountriesDivisionsAndBrigades) {
  const auto dir = edtest::CopySample1936();
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "1936"), 0);
  int countries = 0;
  for (int c = 0; c < scenario.GetInt(0); ++c) {
    const TTxtObject* country = scenario.GetCountry(c);
    if (!country || !country->HasKey("tag")) continue;
    ++countries;
    int expected = 0;
    // Adds up to two per division: a type with a real brigade gives 2, a type with extra "none"
    // gives 1, and a loose brigade gives 1.
    const auto add = [&](const TTxtObject* division) {
      // A loose brigade of the pool has no division type: only its brigade counts. "none" is no brigade.
      const std::string extra = division->GetValue("extra", 0);
      expected += (division->HasKey("type") ? 1 : 0) + (extra.empty() || extra == "none" ? 0 : 1);
    };
    for (int i = 0; i < country->GetInt(0); ++i) {
      const TTxtObject* item = country->GetItemObject(i);
      const std::string key = country->GetItemKey(i);
      if (!item) continue;
      // Units hold their divisions as nested objects, while the keys in the other branch are
      // themselves a single division or brigade.
      if (key == "landunit" || key == "navalunit" || key == "airunit") {
        for (int k = 0; k < item->GetInt(0); ++k)
          if (const TTxtObject* division = item->AsObjectKey(k, "division")) add(division);
      } else if (key == "landdivision" || key == "navaldivision" || key == "airdivision" ||
                 key == "division_development" || key == "brigade_development") {
        add(item);
      }
    }
    // Cleared for each country, since the sum below is compared with the divisions of this country
    // alone.
    techs.ResetCounts();
    techs.CountModels(country);
    int counted = 0;
    // Both counters are needed, because expected includes the two development keys as well as the
    // existing units.
    for (int i = 0; i < techs.GetInt(); ++i) counted += techs.GetDivisionCount(i) + techs.GetBuildCount(i);
    EXPECT_EQ(counted, expected) << country->GetValue("tag", 0);
  }
  EXPECT_GT(countries, 0);
  // A null country must be accepted; the call only has to return.
  techs.CountModels(nullptr);
}
