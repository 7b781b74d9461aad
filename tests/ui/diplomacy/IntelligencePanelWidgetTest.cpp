// The intelligence panel of a player country on the sample world: a research team's row at
// the levels its thresholds part (3, 6, 9), the row of a team gone, the tooltip over the
// action list while the wait for the shown country lasts, and a shown country gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "support/ScopedSeams.h"
#include "ui/UiSeams.h"
#include "ui/diplomacy/EspionageActionPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "world/LocalPlayerSide.h"
#include "ui/diplomacy/IntelligenceTeamItem.h"

namespace {

class IntelligencePanelWidget : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    technology.SetIdParts(kTechIdType, 9100);
    technology.SetName("Test technology");
    technology.componentCount = 1;
    team.SetId(TypedId(kTechTeamIdType, 4711));
    team.SetName("Test bureau");
    project = std::make_unique<ResearchProject>(countries[kEnemy]);
    project->SetApplication(&technology);
    project->SetTeam(&team);
  }
  void TearDown() override {
    project.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  IntelligencePanel& Panel() { return *dynamic_cast<IntelligencePanel*>(player->panels[22].get()); }
  // Pixels of the colour in one text line of a row drawn at (0, 0).
  int Count(int32_t y, int32_t h, uint16_t colour) {
    int n = 0;
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = 60; i < 256; ++i) n += ScreenPixel(i, j) == colour;
    return n;
  }
  void Clear() {
    for (int32_t j = 0; j < 60; ++j)
      for (int32_t i = 0; i < 256; ++i) ScreenPixel(i, j) = 0;
  }
  // The research line overlaps the name's lower part: its white and the orange below the name.
  struct Seen {
    int name, research, researchOrange, progress;
  };
  Seen DrawRow(int32_t level) {
    IntelligenceTeamItem row(project.get(), level);
    return Draw(row);
  }
  Seen Draw(IntelligenceTeamItem& row) {
    Clear();
    row.SetPosition(0, 0);
    row.Draw(0);
    const uint16_t orange = RgbTo16(255, 189, 0), white = RgbTo16(255, 255, 255);
    return {Count(4, 10, orange), Count(14, 12, white), Count(19, 8, orange), Count(28, 14, orange)};
  }

  TechApplication technology;
  TechTeam team;
  std::unique_ptr<ResearchProject> project;
};

TEST_F(IntelligencePanelWidget, ATeamRowRevealsNameResearchAndProgressByItsThresholds) {
  const Seen low = DrawRow(-100), three = DrawRow(3), six = DrawRow(6), nine = DrawRow(9);
  EXPECT_GT(three.name, low.name) << "level 3 shows the name, below it a question mark";
  EXPECT_EQ(three.research, 0) << "no research line at level 3";
  EXPECT_GT(six.research, 0) << "level 6 names the technology";
  EXPECT_GT(three.progress, 0) << "a question mark for the progress";
  EXPECT_EQ(six.progress, three.progress) << "still the question mark at 6";
  EXPECT_NE(nine.progress, six.progress) << "level 9 shows the progress";
  // The project has ended: a question mark for the research and no progress line.
  IntelligenceTeamItem row(project.get(), 9);
  project.reset();
  const Seen ended = Draw(row);
  EXPECT_EQ(ended.research, 0) << "no technology to name";
  EXPECT_GT(ended.researchOrange, three.researchOrange) << "a question mark in its place";
  EXPECT_EQ(ended.progress, 0);
}

TEST_F(IntelligencePanelWidget, ARowOfATeamGoneDrawsNothing) {
  auto row = std::make_unique<IntelligenceTeamItem>(project.get(), 100);
  project.reset();
  team.SetId(TypedId(kTechTeamIdType, 4712));
  Clear();
  row->SetPosition(0, 0);
  row->Draw(0);
  EXPECT_EQ(Count(0, 60, RgbTo16(255, 189, 0)), 0);
}

TEST_F(IntelligencePanelWidget, WhileTheWaitLastsTheActionListTellsWhenItEnds) {
  player->ShowPanel(22);
  Panel().SetSubjectCountry(countries[kEnemy]);
  player->GetCountry()->spy_report_dates[kEnemy] = GetGameDate();
  player->GetCountry()->spy_report_dates[kEnemy].AddDays(3);
  Panel().Draw(0);
  const WidgetList& list = *Panel().actionList;
  const char* text = Panel().GetTooltip(list.x + 20, list.y + 5);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).rfind(GetText("SPY_NO_INSTANT"), 0), 0u) << text;
  EXPECT_NE(std::string(text).find('\n'), std::string::npos) << "then the date";
}

TEST_F(IntelligencePanelWidget, AShownCountryGoneFallsBackToTheOwnCountry) {
  player->ShowPanel(22);
  Panel().SetSubjectCountry(countries[kEnemy]);
  EXPECT_EQ(Panel().GetSubjectCountry(), countries[kEnemy]);
  inTable.clear();
  // Only the player's own country is left in the table.
  ScopedService<Country> own(CountryTable[kPlayer], player->GetCountry());
  Panel().Draw(0);
  EXPECT_EQ(Panel().GetSubjectCountry(), player->GetCountry());
  EXPECT_EQ(Panel().actionList->GetCount(), 2u) << "funding and counter-espionage at home";
}

// A funding mission's answer refreshes the estimates through the local player's side: the
// report counts the new agent, and a mission panel opened meanwhile stays open.
TEST_F(IntelligencePanelWidget, TheReportFollowsANewAgentAndLeavesAnOpenMissionPanel) {
  ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
  player->ShowPanel(22);
  player->GetCountry()->per_country_value[kEnemy] = 2;
  Panel().SetSubjectCountry(countries[kEnemy]);
  const auto firstLine = [&] {
    for (auto* n = Panel().infoList->GetHead(); n; n = n->next)
      if (auto* label = dynamic_cast<TextLabel*>(n->value)) return std::string(label->fullText);
    return std::string();
  };
  const std::string before = firstLine();
  ASSERT_NE(before.find('2'), std::string::npos) << before;
  Panel().actionPanel = CreateEspionageActionPanel(2, kEnemy, false);
  player->GetCountry()->per_country_value[kEnemy] = 3;
  GetLocalPlayerSide()->RefreshSpyEstimates();
  const std::string after = firstLine();
  EXPECT_NE(after, before);
  EXPECT_NE(after.find('3'), std::string::npos) << after;
  EXPECT_NE(Panel().actionPanel, nullptr) << "the open panel stays";
}

}  // namespace
