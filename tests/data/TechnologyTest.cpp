/*
 * Checks how technology scripts become area trees and how a country's state decides whether an
 * application can be researched. The fixture tests go from ReadTechnologyFiles to lookups by id,
 * one over the sample data and two over small infantry files they write themselves. The technology
 * tables are shared by the whole process, so the fixture empties them after each test. The two
 * tests at the end need no script files and check the keyword tables, including how unknown words
 * and numbers are answered.
 */
#include "support/SampleDataRoot.h"
#include "data/Technology.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Research.h"
#include "military/ScriptTestSupport.h"
#include "platform/PathResolver.h"
#include "support/ScopedService.h"

namespace {

class TechnologyTest : public qortest::ScriptTest {
 protected:
  void TearDown() override {
    ClearTechnologyDatabase();
    ScriptTest::TearDown();
  }
};

TEST_F(TechnologyTest, SampleTreeLoadsAndAnswersForACountry) {
  // The root now points at the sample tree, so the path cache is emptied too; a path resolved
  // under the earlier root must not answer for the new one.
  platform::SetDataRoot(qortest::SampleDataRoot());
  platform::ClearPathCache();
  // A name without a text falls back to its key, as the next test shows, so the texts must be
  // loaded for the display names expected below.
  TheTextDatabase.LoadAll(0);
  ReadTechnologyFiles();
  // The message part runs only when the check fails, so front() is reached only when there is a
  // prompt to show.
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  for (int32_t a = 0; a < kTechAreaCount; ++a) {
    const Technology* area = GetTechnologyArea(a);
    EXPECT_GE(area->applications.GetCount(), 6u) << a;
    EXPECT_LE(area->applications.GetCount(), 12u) << a;
    EXPECT_EQ(area->category, static_cast<uint32_t>(a));
    for (auto* n = area->applications.GetHead(); n; n = n->next) {
      const TechApplication* app = n->value;
      EXPECT_EQ(app->category, area->category);
      EXPECT_GE(app->componentCount, 1u) << app->GetName();
      EXPECT_GE(app->year, 1933u) << app->GetName();
      EXPECT_LE(app->year, 1946u) << app->GetName();
    }
  }
  TechApplication* rifle = FindTechApplication({kTechIdType, 1010});
  ASSERT_NE(rifle, nullptr);
  EXPECT_STREQ(rifle->GetName(), "Bolt-action rifle 1936");
  EXPECT_EQ(rifle->shortName, "Rifle 36");
  EXPECT_EQ(rifle->componentCount, 5u);
  EXPECT_EQ(rifle->effects.commands.GetCount(), 2u);
  EXPECT_EQ(TechComponentAt(FindTechApplication({kTechIdType, 6010}), 4)->GetTarget(), 200.0f);
  EXPECT_STREQ(GetResearchTypeName(0), "Artillery");
  // Successors are the applications that follow this one. Their order is checked as well, so
  // positions 0 and 1 are compared separately.
  List<TypedId>& next = rifle->GetSuccessors();
  ASSERT_EQ(next.GetCount(), 2u);
  EXPECT_EQ(next.GetAt(0), TypedId(kTechIdType, 1020));
  EXPECT_EQ(next.GetAt(1), TypedId(kTechIdType, 1030));

  // The country is set up so that each case reaches a different state: 1010 is known, 1030 is
  // deactivated, 1020 sits in a running project, and 1040 and 2010 are left untouched so that the
  // tree alone decides.
  Country country(7);
  country.GetKnownTechs()->AddTail({kTechIdType, 1010});
  country.GetDeactivatedTechs()->AddTail({kTechIdType, 1030});
  auto* project = new ResearchProject(&country);
  project->SetApplication(FindTechApplication({kTechIdType, 1020}));
  country.research_projects.AddTail(project);
  const struct {
    uint32_t id;
    uint32_t state;
  } cases[] = {{1010, kTechKnown}, {1030, kTechDeactivated}, {1040, kTechRequirementsMissing},
               {1020, kTechBeingResearched}, {2010, kResearchable}};
  for (const auto& c : cases)
    EXPECT_EQ(FindTechApplication({kTechIdType, c.id})->CheckResearchable(&country), c.state) << c.id;
  // TearDown in this fixture names only the technology tables, so the texts loaded here are
  // dropped here.
  TheTextDatabase.ClearAll();
}

TEST_F(TechnologyTest, NamesFallBackAndALateCategoryStaysWithTheArea) {
  // Component 92 gives only an id to show the defaults, 93 sets more fields, 97 is one component
  // too many, both requirement lists are empty, and the category comes after the application.
  Put("db/tech/infantry_tech.txt",
      "technology = {\n id = 90\n application = { id = 91 name = NO_TEXT_KEY year = 1938\n"
      "  component = { id = 92 }\n component = { id = 93 type = rocketry difficulty = 4 double_time = yes }\n"
      "  component = { id = 94 } component = { id = 95 } component = { id = 96 }\n"
      "  component = { id = 97 name = sixth }\n"
      "  required = { } OR_required = { }\n"
      "  effects = { command = { type = new_model which = infantry value = 1 } }\n"
      " }\n category = armor\n}\n");
  ReadTechnologyFiles();
  // Area 0 is still the slot filled from the infantry file; the late category changes its field,
  // not its place in the table.
  const Technology* area = GetTechnologyArea(0);
  EXPECT_EQ(area->category, kTechArmor);
  TechApplication* app = FindTechApplication({kTechIdType, 91});
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->category, kTechInfantry) << "a category after the applications does not reach them";
  EXPECT_STREQ(app->GetName(), "NO_TEXT_KEY");
  // The short name does not fall back to the key as the name does; it becomes this fixed text,
  // line feed included.
  EXPECT_EQ(app->shortName, "UNKNOWN STRING WANTED\n");
  EXPECT_EQ(app->componentCount, 5u) << "a sixth component block is passed over";
  // Component 92 names no type and no difficulty, so it gets general equipment and difficulty 1.
  EXPECT_EQ(TechComponentAt(app, 0)->researchType, static_cast<uint32_t>(kGeneralEquipment));
  EXPECT_EQ(TechComponentAt(app, 0)->difficulty, 1u);
  EXPECT_EQ(TechComponentAt(app, 1)->researchType, 6u);
  EXPECT_EQ(TechComponentAt(app, 1)->GetTarget(), 200.0f);
  // An index past the end gives the last component: with five components, 9 answers like 4.
  EXPECT_EQ(TechComponentAt(app, 9), TechComponentAt(app, 4));
  EXPECT_EQ(TechComponentAt(app, 4)->owner, TypedId(kTechIdType, 91));
  const EventCommand* command = app->effects.commands.GetHead()->value;
  EXPECT_EQ(command->type, kCommandNewModel);
  // The word infantry in the command is stored as its number, 0.
  EXPECT_EQ(command->which, 0);
  EXPECT_EQ(command->value, 1.0f);
  EXPECT_EQ(command->brigadeFlag, 0);

  Country country(7);
  EXPECT_EQ(app->CheckResearchable(&country), kResearchable) << "empty lists ask for nothing";
}

TEST_F(TechnologyTest, BadInputStopsOrEnds) {
  // Both blocks are left open. The half-read application can still be found by its id.
  Put("db/tech/infantry_tech.txt", "technology = { id = 80 application = { id = 81 name = cut\n");
  ReadTechnologyFiles();
  EXPECT_NE(FindTechApplication({kTechIdType, 81}), nullptr) << "the end of input stops the reader";
  // Without this the second read would start with technology 80 still in the tables.
  ClearTechnologyDatabase();
  Put("db/tech/infantry_tech.txt", "technology = { id = 80 colour = red }\n");
  // An unknown key is an error, unlike the surplus component block above, which is skipped.
  EXPECT_THROW(ReadTechnologyFiles(), std::runtime_error);
}

TEST(ResearchTypes, KeywordsBothWays) {
  EXPECT_EQ(ResearchTypeFromText("artillery"), 0);
  EXPECT_EQ(ResearchTypeFromText("piloting"), 33);
  // An unknown word gives general equipment rather than -1, the same type a component without one
  // receives.
  EXPECT_EQ(ResearchTypeFromText("no_such_field"), kGeneralEquipment);
  EXPECT_STREQ(ResearchTypeToKeyword(13), "mathematics");
  // Piloting is 33, so 34 is the first number past the list; both ends answer null instead of
  // reading outside it.
  EXPECT_EQ(GetResearchTypeName(34), nullptr);
  EXPECT_EQ(GetResearchTypeName(-1), nullptr);
}

// Several keywords may share a type: defensiveness and ground_defense both give 105, in either
// letter case. The way back yields a single word, so a keyword read and written again can change
// its spelling.
TEST(EventCommandKeywords, EffectNamesOfTheTechnologyEditorAreKnown) {
  const struct {
    const char* keyword;
    int32_t type;
  } cases[] = {{"soft_attack", 98},      {"hard_attack", 99},    {"air_attack", 100},  {"defensiveness", 105},
               {"ground_defense", 105},  {"Ground_Defense", 105}, {"air_defense", 110}, {"speed", 115},
               {"no_such_effect", -1}};
  for (const auto& c : cases) EXPECT_EQ(CommandTypeFromKeyword(c.keyword), c.type) << c.keyword;
  EXPECT_STREQ(CommandTypeToKeyword(105), "defensiveness") << "a type keeps the one name it is written with";
}

}  // namespace
