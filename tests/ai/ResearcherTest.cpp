// The research minister: the technologies and teams it starts, in the order its scores give.
#include "ai/agents/Researcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"

namespace {

class ResearcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timer.date = GameDate(0, 0, 0, 1938);
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    leader = ComputerLeader::Of(computer);
    computer->gross_ic = 100;
    researcher = new Researcher(leader->GetKing());
  }
  void TearDown() override {
    delete researcher;
    for (auto& [area, technology] : added) GetTechnologyArea(area)->applications.Remove(technology.get());
    computer->research_teams.RemoveAll();
    delete CountryTable[4];
    CountryTable[4] = nullptr;
    AIEventRouter::Clear();
  }
  TechApplication* Tech(uint32_t id, int32_t area, uint32_t year, int32_t speciality = 0) {
    auto technology = std::make_unique<TechApplication>();
    technology->SetIdParts(kTechIdType, id);
    technology->category = static_cast<uint32_t>(area);
    technology->year = year;
    if (speciality > 0) {
      // The technology owns its components.
      technology->components[0] = new TechComponent();
      technology->components[0]->researchType = static_cast<uint32_t>(speciality);
      technology->componentCount = 1;
    }
    GetTechnologyArea(area)->applications.AddTail(technology.get());
    added.emplace_back(area, std::move(technology));
    return added.back().second.get();
  }
  TechTeam* Team(uint32_t id, float skill, int32_t speciality = 0) {
    auto team = std::make_unique<TechTeam>();
    team->SetId(TypedId(kTechTeamIdType, id));
    team->country = 4;
    team->skill = skill;
    if (speciality > 0) team->specialities[speciality] = 1;
    computer->research_teams.AddTail(team.get());
    teams.push_back(std::move(team));
    return teams.back().get();
  }
  void Know(uint32_t id) { computer->known_techs.AddTail(TypedId(kTechIdType, id)); }
  // The projects started, as (technology, team) ids.
  static std::vector<std::pair<uint32_t, uint32_t>> Started(const RecordingSink& sink) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_START_PROJECT)
        out.emplace_back(static_cast<uint32_t>(e.Id(offsetof(StartProjectPayload, technology)).id),
                         static_cast<uint32_t>(e.Id(offsetof(StartProjectPayload, team)).id));
    return out;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Country* computer = nullptr;
  ComputerLeader* leader = nullptr;
  Researcher* researcher = nullptr;
  std::vector<std::pair<int32_t, std::unique_ptr<TechApplication>>> added;
  std::vector<std::unique_ptr<TechTeam>> teams;
};

// The expected values fit one slot plus one for each full 20 IC, up to five: 99 gives 4 + 1 = 5,
// and 200 would give 11 but stays at 5.
TEST_F(ResearcherTest, TheSlotsFollowTheIndustry) {
  struct Case {
    int32_t ic, slots;
  } const cases[] = {{19, 1}, {20, 2}, {40, 3}, {99, 5}, {200, 5}, {0, 1}};
  for (const Case& c : cases) {
    computer->gross_ic = c.ic;
    EXPECT_EQ(computer->GetResearchSlotCount(), c.slots) << c.ic;
  }
}

// The tie is between 9001 and 9002. Area 0 has three technologies and one known, so both score (3
// + 1) / 1 = 4, ahead of 9003 in area 1 with (2 + 1) / 1 = 3.
TEST_F(ResearcherTest, EqualScoresKeepTheEarlierTechnology) {
  Tech(9001, 0, 1938);
  Tech(9002, 0, 1938);
  Tech(9003, 1, 1938);
  Know(8000);  // nothing known of an area would put it first
  Tech(8000, 0, 1936);
  Tech(8001, 1, 1936);
  Know(8001);
  computer->gross_ic = 0;  // one slot
  Team(1, 5.0f);
  RecordingSink sink;
  researcher->ChooseResearch();
  EXPECT_EQ(Started(sink), (std::vector<std::pair<uint32_t, uint32_t>>{{9001, 1}}));
}

// The arguments 4 and 2 give a base score of 4 / 2 = 2, which the divisor then cuts: a technology
// of 1941, three years ahead, gets 2 / 95. One from a past year gains nothing over one of the
// current year.
TEST_F(ResearcherTest, TechnologiesAheadOfTheirTimeLoseWeight) {
  struct Case {
    uint32_t year;
    float divisor;
  } const cases[] = {{1938, 1.0f}, {1937, 1.0f}, {1939, 12.0f}, {1940, 22.0f}, {1941, 95.0f}, {1943, 155.0f}};
  TechApplication* technology = Tech(9010, 0, 1938);
  for (const Case& c : cases) {
    technology->year = c.year;
    EXPECT_FLOAT_EQ(researcher->Score(*technology, 4.0f, 2.0f), 2.0f / c.divisor) << c.year;
  }
}

TEST_F(ResearcherTest, AnAreaWithNothingKnownGoesFirstUnlessItsWeightIsZero) {
  TechApplication* technology = Tech(9020, 2, 1938);
  AIPreferences& prefs = *computer->ai_preferences;
  prefs.technology[2] = 1.0f;
  const float unknown = researcher->Score(*technology, 4.0f, 0.0f);
  // Infinity would also pass the comparison below, so a plain division by zero known technologies
  // is ruled out here.
  EXPECT_TRUE(std::isfinite(unknown));
  EXPECT_GT(unknown, researcher->Score(*technology, 1000.0f, 1.0f));
  prefs.technology[2] = 0.0f;
  // Zero weight must win over the boost for an unknown area; a NaN from zero times infinity would
  // fail this too, as it equals nothing.
  EXPECT_EQ(researcher->Score(*technology, 4.0f, 0.0f), 0.0f);
  EXPECT_EQ(researcher->Score(*technology, 4.0f, 1.0f), 0.0f);
}

TEST_F(ResearcherTest, EachFreeSlotGetsItsBestTeamAndTheAreaCountsDouble) {
  // Area 0 scores 3 (size 2 + 1, one known), area 1 scores 4 (size 3 + 1, one known): the first
  // pick is area 1's; then area 1 counts two known (4 / 2 = 2) and area 0 wins the second slot.
  Tech(8100, 0, 1936);
  Know(8100);
  Tech(9100, 0, 1938, 7);
  Tech(8200, 1, 1936);
  Know(8200);
  Tech(9200, 1, 1938);
  Tech(9201, 1, 1938);
  computer->gross_ic = 20;  // two slots
  // 9200 asks for no speciality, so the highest skill, team 3, takes it. For 9100 team 2 with
  // skill 2 beats team 1 with skill 3, because it has speciality 7.
  Team(1, 3.0f);
  Team(2, 2.0f, 7);  // the specialist for 9100
  Team(3, 9.0f);
  RecordingSink sink;
  researcher->ChooseResearch();
  EXPECT_EQ(Started(sink), (std::vector<std::pair<uint32_t, uint32_t>>{{9200, 3}, {9100, 2}}));
}

TEST_F(ResearcherTest, NoIdleTeamOrNoFreeSlotStartsNothing) {
  Tech(9300, 0, 1938);
  TechTeam* team = Team(1, 5.0f);
  // An end year equal to the current year already counts as retired. With gross_ic at 100 there
  // are free slots, so the team alone holds the research back.
  team->endYear = 1938;  // retired
  RecordingSink sink;
  researcher->ChooseResearch();
  EXPECT_TRUE(Started(sink).empty());
}

}  // namespace
