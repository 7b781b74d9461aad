// The technology screen on a country fixture: its cards follow the research slots, the start
// button posts one project, the tree's buttons select and outline, and the abandon dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "support/RecordingSink.h"
#include "ui/economy/AbandonDoctrineDialog.h"
#include "ui/economy/ResearchTeamCard.h"
#include "ui/economy/TechDetailViews.h"
#include "ui/economy/TechOverview.h"
#include "ui/economy/TechTreeView.h"
#include "ui/economy/TechnologyScreen.h"

namespace {

using dialogtest::Mouse;
using playertest::PlayerWorldFixture;

// Second part of each test technology's typed id, beside kTechIdType. SetUp places the first two,
// and only the abandon test adds kDrill.
constexpr uint32_t kRifle = 9100, kCarbine = 9110, kDrill = 9120;

class TechnologyScreenTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    player->GetCountry()->gross_ic = 80;
    // Two technologies of the infantry tree: the carbine requires the rifle and stands twice.
    rifle = Technology(kRifle, 0, {{10, 10}});
    carbine = Technology(kCarbine, 0, {{10, 80}, {200, 80}});
    carbine->required.AddTail(*rifle->GetTypedId());
  }
  void TearDown() override {
    for (auto& [area, technology] : added) GetTechnologyArea(area)->applications.Remove(technology.get());
    added.clear();
    // The country only lists its teams; the test owns them.
    player->GetCountry()->research_teams.RemoveAll();
    teams.clear();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  TechApplication* Technology(uint32_t id, int32_t area, std::vector<TechPosition> places) {
    auto technology = std::make_unique<TechApplication>();
    technology->SetIdParts(kTechIdType, id);
    technology->SetName("Test technology");
    technology->category = static_cast<uint32_t>(area);
    technology->componentCount = 1;
    for (const TechPosition& p : places) technology->positions.AddTail(p);
    GetTechnologyArea(area)->applications.AddTail(technology.get());
    added.emplace_back(area, std::move(technology));
    return added.back().second.get();
  }
  TechTeam* Team(uint32_t id, int32_t slot) {
    auto team = std::make_unique<TechTeam>();
    team->SetId(TypedId(kTechTeamIdType, id));
    team->country = kPlayer;
    player->GetCountry()->research_teams.AddTail(team.get());
    if (slot >= 0) player->GetCountry()->SetResearchTeam(slot, *team->GetTypedId());
    teams.push_back(std::move(team));
    return teams.back().get();
  }
  static void Click(UIElement& target, int32_t x, int32_t y) {
    target.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    target.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  }
  // The dialog puts itself on the game screen; the test takes it back.
  std::unique_ptr<AbandonDoctrineDialog> Open(TechApplication* technology) {
    auto* dialog = new AbandonDoctrineDialog(technology);
    screen->RemoveWindow(dialog);
    return std::unique_ptr<AbandonDoctrineDialog>(dialog);
  }
  static int32_t CurrentSlot(TechnologyScreen& tech) {
    const ResearchTeamCard* card = tech.GetTeamList()->GetCurrentCard();
    return card ? card->slot : -1;
  }

  TechApplication* rifle = nullptr;
  TechApplication* carbine = nullptr;
  // The area index is kept with the technology because TearDown needs it to find the list to
  // unlink from.
  std::vector<std::pair<int32_t, std::unique_ptr<TechApplication>>> added;
  std::vector<std::unique_ptr<TechTeam>> teams;
};

TEST_F(TechnologyScreenTest, OneCardPerResearchSlotAtMostFive) {
  const struct {
    int32_t baseIc;
    uint32_t cards;
  } cases[] = {{0, 1}, {19, 1}, {20, 2}, {80, 5}, {200, 5}};
  TechnologyScreen tech(player);
  for (const auto& c : cases) {
    player->GetCountry()->gross_ic = c.baseIc;
    tech.Update();
    EXPECT_EQ(tech.GetTeamList()->GetCount(), c.cards) << c.baseIc;
  }
}

TEST_F(TechnologyScreenTest, AReplacedTeamRebuildsTheCardsAndKeepsTheSlotSelected) {
  Team(1, 0);
  Team(2, 1);
  TechTeam* newcomer = Team(3, -1);
  TechnologyScreen tech(player);
  tech.Update();
  auto* second = static_cast<ResearchTeamCard*>(tech.GetTeamList()->GetHead()->next->value);
  tech.GetTeamList()->SetCurrentItem(second);
  EXPECT_TRUE(second->selected);
  player->GetCountry()->PostActivateTeam(*newcomer->GetTypedId(), 1);
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  EXPECT_EQ(CurrentSlot(tech), 1);
  const ResearchTeamCard* card = tech.GetTeamList()->GetCurrentCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetTeam(), newcomer);
  EXPECT_TRUE(card->selected);
  // A team gone leaves its card empty; selecting an empty card never marks it.
  newcomer->SetId(TypedId(kTechTeamIdType, 77));
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  EXPECT_EQ(tech.GetTeamList()->GetCurrentCard()->GetTeam(), nullptr);
  tech.GetTeamList()->SetCurrentItem(tech.GetTeamList()->GetCurrentCard());
  EXPECT_FALSE(tech.GetTeamList()->GetCurrentCard()->selected);
}

TEST_F(TechnologyScreenTest, TwoPlacesGiveTwoButtonsThatSelectOneTechnologyAndToggle) {
  TechTreeView view(0);
  std::vector<TechButton*> carbines;
  TechButton* rifleButton = nullptr;
  // Buttons are matched by technology id, so both places of the carbine are collected, whatever
  // their order in the view.
  for (auto& button : view.techButtons) {
    if (button->technology == *carbine->GetTypedId()) carbines.push_back(button.get());
    if (button->technology == *rifle->GetTypedId()) rifleButton = button.get();
  }
  ASSERT_EQ(carbines.size(), 2u);
  ASSERT_NE(rifleButton, nullptr);
  // The picture depends on the technology's state, which both buttons share.
  EXPECT_STREQ(carbines[0]->GetImageFileName(), carbines[1]->GetImageFileName());
  view.SetPosition(368, 176);
  const auto centre = [&](const TechButton& b) {
    // A button's place is relative to the view, so the view's own origin is added to get the point
    // to click.
    return std::pair{368 + b.place.x + b.GetWidth() / 2, 176 + b.place.y + b.GetHeight() / 2};
  };
  auto [x, y] = centre(*carbines[1]);
  Click(view, x, y);
  EXPECT_EQ(view.GetSelectedTech(), carbine);
  // Reuses x and y for the rifle; they keep this value for the second click further down.
  std::tie(x, y) = centre(*rifleButton);
  Click(view, x, y);
  EXPECT_EQ(view.GetSelectedTech(), rifle);
  // Selecting another technology has to release both carbine buttons, including the one that was
  // not clicked.
  EXPECT_FALSE(carbines[0]->IsDown() || carbines[1]->IsDown());
  Click(view, x, y);
  EXPECT_EQ(view.GetSelectedTech(), nullptr) << "a click on the pressed button deselects";
}

TEST_F(TechnologyScreenTest, TheButtonPictureTellsTheResearchState) {
  const struct {
    uint32_t state;
    const char* picture;
  } cases[] = {{kResearchable, "button_tech_normal"},  {kTechKnown, "button_tech_done"},
               {kTechDeactivated, "button_tech_disabled"}, {kTechRequirementsMissing, "button_tech_bad"},
               {kTechBeingResearched, "button_tech_active"}, {3, "button_tech_normal"}};
  // Only part of the file name is compared, so a folder or an ending around it does not matter.
  // The bare 3 in the table is expected to fall back to the normal picture.
  for (const auto& c : cases) EXPECT_NE(std::string(TechButtonImage(c.state)).find(c.picture), std::string::npos);
}

TEST_F(TechnologyScreenTest, StartPostsOneProjectForTheSelectedTeamAndNoCancel) {
  TechTeam* team = Team(1, 0);
  TechnologyScreen tech(player);
  tech.Update();
  tech.currentTree = 0;
  tech.treeView = std::make_unique<TechTreeView>(0);
  for (auto& button : tech.treeView->techButtons)
    if (button->technology == *rifle->GetTypedId()) button->Press();
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  ASSERT_NE(tech.detail, nullptr);
  EXPECT_EQ(tech.detail->GetTechnology(), rifle);
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  EXPECT_TRUE(tech.startButton->disabled) << "no card selected";
  // A technology that is not researchable now keeps it disabled too.
  tech.GetTeamList()->SetCurrentItem(tech.GetTeamList()->GetHead()->value);
  player->GetCountry()->known_techs.AddTail(*rifle->GetTypedId());
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  EXPECT_TRUE(tech.startButton->disabled) << "known already";
  player->GetCountry()->known_techs.RemoveAll();
  tech.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  EXPECT_FALSE(tech.startButton->disabled);

  tech.Draw(0);
  const int32_t x = tech.startButton->GetPosition().x + 10, y = tech.startButton->GetPosition().y + 5;
  RecordingSink sink;
  tech.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
  tech.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  std::vector<RecordedEvent> starts;
  for (const RecordedEvent& e : sink.events) {
    EXPECT_NE(e.type, CKQEVT_CANCEL_PROJECT);
    if (e.type == CKQEVT_START_PROJECT) starts.push_back(e);
  }
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Id(14), *player->GetCountry()->GetTypedId());
  EXPECT_EQ(starts[0].Id(20), *rifle->GetTypedId());
  EXPECT_NE(starts[0].Id(26), kNullId);
  EXPECT_EQ(starts[0].Id(32), *team->GetTypedId());
}

TEST_F(TechnologyScreenTest, WithResearchOffCardsTakeNoClicks) {
  Team(1, 0);
  TechnologyScreen tech(player);
  tech.Update();
  tech.Draw(0);
  // A global rule, switched off after the cards are built and drawn. The checks below are EXPECTs,
  // which do not leave the function, so the line restoring it is reached even when they fail.
  GameRules.technology = 0;
  const ResearchTeamCard* first = static_cast<ResearchTeamCard*>(tech.GetTeamList()->GetHead()->value);
  Click(tech, first->x + 20, first->y + 20);
  EXPECT_EQ(tech.GetTeamList()->GetCurrentCard(), nullptr);
  EXPECT_FALSE(tech.teamSelection);
  GameRules.technology = 1;
}

TEST_F(TechnologyScreenTest, TheAbandonDialogIsItsQuestionPlus64RoundedDownAndAtLeast48) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  ASSERT_NE(font, nullptr);
  const std::string names[] = {"", "A", "A much longer name of a doctrine that widens the dialog"};
  for (const std::string& name : names) {
    // Declared before the dialog, so it is destroyed after it and the dialog's technology outlives
    // the dialog.
    TechApplication doctrine;
    doctrine.SetName(name.c_str());
    auto dialog = Open(&doctrine);
    // Measures the same formatted question in the same font. A text 75 wide gives 75 + 64 = 139,
    // and 139 / 16 * 16 in integers gives 128.
    const int32_t asked =
        font->GetTextWidth(FormatCheckedArgs(GetText("ABONDON_DOCTRINE_Q2"), {name.c_str()}).c_str()) + 64;
    EXPECT_EQ(dialog->width, std::max(asked, 48) / 16 * 16) << name;
  }
}

TEST_F(TechnologyScreenTest, ConfirmingGivesUpTheDoctrineOnceAndCancellingNever) {
  TechApplication* drill = Technology(kDrill, 5, {{10, 10}});
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    player->GetCountry()->known_techs.RemoveAll();
    player->GetCountry()->known_techs.AddTail(*drill->GetTypedId());
    auto dialog = Open(drill);
    dialog->Draw(0);
    GenericButton& button = confirm ? *dialog->confirmButton : *dialog->cancelButton;
    const int32_t x = button.GetPosition().x + button.GetWidth() / 2;
    const int32_t y = button.GetPosition().y + button.GetHeight() / 2;
    RecordingSink sink;
    dialog->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    EXPECT_EQ(dialog->HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get()), 1);
    int removals = 0;
    for (const RecordedEvent& e : sink.events) removals += e.type == CKQEVT_REMOVE_TECH;
    EXPECT_EQ(removals, confirm ? 1 : 0);
    EXPECT_EQ(player->GetCountry()->known_techs.Contains(*drill->GetTypedId()), !confirm);
  }
}

// The overview at the screen's place: each row's value for the country's state.
TEST_F(TechnologyScreenTest, TheOverviewShowsTheCountrysModifiersRowByRow) {
  player->GetCountry()->enabled_tasks[2] = 1;
  player->GetCountry()->task_efficiency[2] = 1.0f;
  player->GetCountry()->enabled_tasks[1] = 0;
  player->GetCountry()->task_efficiency[1] = 0.7f;  // not enabled: its efficiency is not shown
  player->GetCountry()->radar_eff = 1.0f;
  player->GetCountry()->supply_modifier = 0.0f;
  player->GetCountry()->industrial_modifier = 1.25f;
  player->GetCountry()->max_positioning[26] = 0.5f;
  player->GetCountry()->min_positioning[26] = 0.25f;
  player->GetCountry()->max_positioning[27] = 0.9f;  // the escort carrier reads the carrier's
  player->GetCountry()->brigade_type_active[3] = 0;
  player->GetCountry()->allow_dig_in = 1;
  player->GetCountry()->nuclear_carrier = 0;
  player->GetCountry()->intelligence = 55.0f;
  const std::string notech = GetText("NOTECH"), yes = GetText("YESTECH");
  const struct {
    int32_t x, y;
    std::string value;
    bool mission;
  } cases[] = {
      {366, 180 + 14, notech, true},                    // mission 1, not enabled
      {366, 180 + 26, "\xA7" "060100\\%", true},       // mission 2 at efficiency 1.0, green
      {366, 180 + 439, "125\\%", false},                 // production efficiency
      {366, 180 + 451, "100\\%", false},                 // supply production at 0 points
      {534, 180 + 286, "0\\%", false},                   // radar at exactly 1
      {534, 180 + 262, "55\\%", false},                  // intelligence as kept
      {534, 180 + 126 + 12 * 5, "50 <> 25", false},      // carrier
      {534, 180 + 126 + 12 * 6, "50 <> 25", false},      // escort carrier
      {534, 180 + 326 + 12 * 2, "\xA7" "007---", false}, // brigade type 3, not active
      {736, 180 + 369, yes, false},                      // dig-in allowed
      {736, 180 + 380, notech, false},                   // no nuclear carriers
  };
  const std::vector<TechOverviewLine> lines = TechOverview::Lines(*player->GetCountry(), 176);
  for (const auto& c : cases) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const TechOverviewLine& l) {
      return !l.heading && l.x == c.x && l.y == c.y;
    });
    ASSERT_NE(found, lines.end()) << c.x << "," << c.y;
    EXPECT_EQ(found->value, c.value) << c.x << "," << c.y;
    EXPECT_EQ(found->missionValue, c.mission) << c.x << "," << c.y;
  }
  // 29 missions, 8 production rows, 7 combat events and the HQ's, 10 ships, 4 intelligence
  // rows, 26 brigades; 31 divisions and 9 special rows; 8 headings.
  EXPECT_EQ(lines.size(), 29u + 8 + 8 + 10 + 4 + 26 + 31 + 9 + 8);
}

TEST_F(TechnologyScreenTest, TheOverviewButtonReplacesTheTreeAndATreeButtonTheOverview) {
  TechnologyScreen tech(player);
  tech.Update();
  tech.Draw(0);
  const auto centre = [](GenericButton& b) {
    return std::pair{b.GetPosition().x + b.GetWidth() / 2, b.GetPosition().y + b.GetHeight() / 2};
  };
  // Positions are read after Draw. The three clicks go tree, overview, other tree, and after each
  // change just one of treeView and overview may exist.
  auto [x, y] = centre(*tech.treeButtons[0]);
  Click(tech, x, y);
  ASSERT_NE(tech.treeView, nullptr);
  std::tie(x, y) = centre(*tech.overviewButton);
  Click(tech, x, y);
  EXPECT_NE(tech.overview, nullptr);
  EXPECT_EQ(tech.treeView, nullptr);
  // Drawn at the screen's place, its lowest rows run past the screen's foot and are cut there.
  tech.Draw(0);
  // The same top of 176 that the test above hands to Lines.
  EXPECT_EQ(tech.overview->GetPosition().y, 176);
  std::tie(x, y) = centre(*tech.treeButtons[1]);
  Click(tech, x, y);
  EXPECT_EQ(tech.overview, nullptr);
  EXPECT_NE(tech.treeView, nullptr);
}

}  // namespace
