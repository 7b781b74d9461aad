/*
 * Tests how a research project gains progress from its team, its country's money and the shared
 * research values, and how teams and projects survive a trip through script text. The fixture
 * links one country, one application with a single component, one team and one project, and a test
 * then varies a few inputs and runs DailyProgress. The script tests open the id registries
 * themselves, since blocks refer to teams and applications by id, and they unregister an object
 * before another takes over its id.
 */
#include "data/Research.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Identity.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/SessionState.h"
#include "military/ScriptTestSupport.h"
#include "support/ScopedService.h"

namespace {

class ResearchTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    component = new TechComponent();
    component->difficulty = 3;  // divisor 1.0
    app.components[0] = component;
    app.componentCount = 1;
    // An early year keeps the ahead-of-time reduction out of the way until a test raises it.
    app.year = 1930;
    team.skill = 5.0f;
    project.SetApplication(&app);
    project.SetTeam(&team);
  }
  // Members are destroyed in reverse order, so the project goes before the team, application and
  // country it uses, and each scoped slot ends before the object it points to.
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country country{7};
  ScopedService<Country> inPlay{CountryTable[7], &country};
  ScopedValue<uint32_t> controller{CountryControllerTable[7], 1};
  TechApplication app;
  TechComponent* component = nullptr;
  TechTeam team;
  ResearchProject project{&country};
};

TEST_F(ResearchTest, DailyProgressByFundingAndSpeciality) {
  team.country = 7;
  globals.researchValues[2] = 0.8f;
  const float cost = team.GetDailyCost();
  // Keeps the money in the unfunded rows above zero: those rows are one short of the cost, not
  // penniless.
  ASSERT_GT(cost, 1.0f);
  const struct {
    const char* label;
    float money;
    uint32_t controllerKind;
    bool specialised;
    float gain;
    uint8_t funded;
    float moneyAfter;
  } cases[] = {
      {"unfunded", cost - 1.0f, 1, false, 1.8f, 0, cost - 1.0f},
      {"unfunded, specialised", cost - 1.0f, 1, true, 3.6f, 0, cost - 1.0f},
      {"funded", cost + 1.0f, 1, false, 3.3f, 1, 1.0f},
      {"computer-run pays nothing", 0.0f, 0, false, 3.3f, 1, 0.0f},
  };
  for (const auto& c : cases) {
    country.money = c.money;
    CountryControllerTable[7] = c.controllerKind;
    team.specialities[kGeneralEquipment] = c.specialised ? 1 : 0;
    // Gains add up, so each row starts again from zero.
    project.progress[0] = 0.0f;
    project.DailyProgress(0, GetGameDate());
    EXPECT_NEAR(project.progress[0], c.gain, 1e-4) << c.label;
    EXPECT_EQ(project.funded, c.funded) << c.label;
    EXPECT_NEAR(country.money, c.moneyAfter, 1e-4) << c.label;
  }
}

TEST_F(ResearchTest, TargetsAheadOfTimeAndNoFactor) {
  // With this controller kind no money is needed, so funding plays no part below.
  CountryControllerTable[7] = 0;
  component->doubleTime = 1;
  project.SetProgress(0, 250.0f);
  EXPECT_EQ(project.GetProgress(0), 200) << "a double-time component needs 200";
  EXPECT_TRUE(project.IsComplete());
  project.SetProgress(0, 100.0f);
  EXPECT_FALSE(project.IsComplete());
  EXPECT_FLOAT_EQ(TechAverageProgress(&project), 0.5f);

  // Far ahead of its year with a negative research value 1: a tenth of the rate at least.
  project.SetProgress(0, 0.0f);
  app.year = 3000;
  globals.researchValues[1] = -5.0f;
  project.DailyProgress(0, GetGameDate());
  // A tenth of the 3.3 that a funded project gains in the test above.
  EXPECT_NEAR(project.progress[0], 0.33f, 1e-4);

  project.SetProgress(0, 0.0f);
  // The year is still 3000 here, so a zero factor also overrides the minimum of a tenth.
  country.research_mod = 0.0f;
  project.DailyProgress(0, GetGameDate());
  EXPECT_EQ(project.progress[0], 0.0f) << "no research factor, no progress";
}

TEST_F(ResearchTest, ReduceProgressAndSkillClamp) {
  project.progress[0] = 55.7f;
  project.ReduceProgress();
  EXPECT_EQ(project.progress[0], 49.0f);
  const float cases[][2] = {{12.5f, 10.0f}, {0.5f, 1.0f}, {6.5f, 6.5f}};
  for (const auto& c : cases) {
    team.SetSkill(c[0]);
    EXPECT_EQ(team.skill, c[1]) << c[0];
  }
  team.SetPicture(std::string(64, 'p').c_str());
  EXPECT_STREQ(team.picture, "");
}

TEST_F(ResearchTest, TeamAndProjectBlocksRoundTrip) {
  InitIdRegistries(kNullId, 0);
  Put("db/tech/infantry_tech.txt",
      "technology = { id = 70 application = { id = 71 component = { id = 72 } component = { id = 73 } } }\n");
  // Has to run before a project is loaded, because the project block names application 71 by id.
  // Its two components match the two progress values.
  ReadTechnologyFiles();
  {
    TechTeam first;
    ASSERT_EQ(first.Load(Reader("id = { type = 10 id = 44 } name = \"Bureau 4\" picture = \"team_4\" skill = 6.5\n"
                                "research_types = { rocketry, artillery } startyear = 1934 endyear = 1948 active = yes }"),
                         7),
              0);
    EXPECT_EQ(first.country, 7u);
    EXPECT_EQ(first.SpecialityCount(), 2);
    const std::string text = WrittenAndReleased(first.Save());
    // Both teams are alive in this block, so the first gives up id 44 before the second loads it.
    first.Unregister();
    TechTeam second;
    ASSERT_EQ(second.Load(Reader(Inside(text)), 7), 0);
    EXPECT_EQ(WrittenAndReleased(second.Save()), text);

    // Hides the fixture's project of the same name, which is linked to other objects.
    ResearchProject project(nullptr);
    ASSERT_EQ(project.Load(Reader("id = { type = 17 id = 500 } project = { type = 17 id = 71 }\n"
                                  "tech_team = { type = 10 id = 44 } progress = 12.5 progress = 3 status = ongoing }")),
              0);
    EXPECT_EQ(project.GetTeam(), &second);
    EXPECT_EQ(second.project, &project);
    // The first progress value belongs to the first component, and 12.5 is reported as 12.
    EXPECT_EQ(project.GetProgress(0), 12);
    EXPECT_EQ(project.ongoing, 1);
    const std::string saved = WrittenAndReleased(project.Save());
    project.Unregister();
    ResearchProject again(nullptr);
    ASSERT_EQ(again.Load(Reader(Inside(saved))), 0);
    EXPECT_EQ(WrittenAndReleased(again.Save()), saved);
    again.SetTeam(nullptr);
  }
  // Runs after the block, once its teams and projects are gone, and while the registries still
  // exist.
  ClearTechnologyDatabase();
  DestroyIdRegistries();
}

// A scenario names teams read only after it: the project takes its team once the team exists,
// and never one that already works on another project.
TEST_F(ResearchTest, AProjectTakesTheTeamItNamedOnceTheTeamIsRead) {
  InitIdRegistries(kNullId, 0);
  ResearchProject early(nullptr), rival(nullptr), unnamed(nullptr);
  ASSERT_EQ(early.Load(Reader("tech_team = { type = 10 id = 45 } progress = 4 }")), 0);
  ASSERT_EQ(rival.Load(Reader("tech_team = { type = 10 id = 45 } }")), 0);
  ASSERT_EQ(unnamed.Load(Reader("progress = 1 }")), 0);
  EXPECT_EQ(early.GetTeam(), nullptr);
  // A failed attempt must not forget the named id, since the same call succeeds once the team is
  // there.
  early.ResolveTeam();
  EXPECT_EQ(early.GetTeam(), nullptr) << "no such team yet";
  {
    TechTeam late;
    ASSERT_EQ(late.Load(Reader("id = { type = 10 id = 45 } skill = 5 }"), 7), 0);
    // The order decides the outcome: early asks first and gets the team, so rival, which named the
    // same id, is refused.
    for (ResearchProject* p : {&early, &rival, &unnamed}) p->ResolveTeam();
    EXPECT_EQ(early.GetTeam(), &late);
    EXPECT_EQ(late.project, &early);
    EXPECT_EQ(rival.GetTeam(), nullptr) << "the team works for the first project that named it";
    EXPECT_EQ(unnamed.GetTeam(), nullptr);
    // The team ends with this block but the project lives on, so the link is cut first or the
    // project would keep a dangling pointer.
    early.SetTeam(nullptr);
    late.Unregister();
  }
  for (ResearchProject* p : {&early, &rival, &unnamed}) p->Unregister();
  DestroyIdRegistries();
}

}  // namespace
