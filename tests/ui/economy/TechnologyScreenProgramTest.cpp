// The technology screen in a running game, through input only: the 1936 scenario as Germany,
// the top bar's technology button, the infantry tree and one of its technologies, a team hired
// into the empty slot, a project started and followed for some days, the overview; and the
// same scenario with the rules' research switch off. Screenshots under the build tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/GenericButton.h"
#include "rules/Relation.h"
#include "events/GameClock.h"
#include "support/GameHarness.h"
#include "support/RuleOffScenario.h"
#include "support/MessageBoxes.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ResearchTeamCard.h"
#include "ui/economy/TechDetailViews.h"
#include "ui/economy/TechOverview.h"
#include "ui/economy/TechTreeView.h"
#include "ui/economy/TechnologyScreen.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kTechnologyButton = 2, kTechnologyPanel = 15;
constexpr int32_t kInfantryTree = 0;
// The light mortar: its rifle is known, and Germany holds its plans.
const TypedId kMortar(17, 1030);
// The sample's flat colours: the screen's background, the overlay while research is off; the
// overview's headings.
const Rgb kBackground{46, 58, 72}, kOverlay{96, 32, 32}, kHeading{255, 189, 0};

bool HasScenario(const char* file) { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / file); }

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

TechnologyScreen* Screen() { return GetLocalTechnologyScreen(); }

std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

ResearchTeamCard* Card(int32_t slot) {
  TechnologyScreen* screen = Screen();
  int32_t k = 0;
  for (auto* n = screen ? screen->GetTeamList()->GetHead() : nullptr; n; n = n->next, ++k)
    if (k == slot) return static_cast<ResearchTeamCard*>(n->value);
  return nullptr;
}

TechButton* TreeButtonOf(const TypedId& technology) {
  TechnologyScreen* screen = Screen();
  if (!screen || !screen->treeView) return nullptr;
  for (auto& button : screen->treeView->techButtons)
    if (button->technology == technology) return button.get();
  return nullptr;
}

// The rectangle's one-pixel border is all one colour, the given one.
bool FramedBy(const std::vector<uint16_t>& shot, int w, int left, int top, int right, int bottom, uint16_t colour) {
  const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * w + x]; };
  for (int x = left; x <= right; ++x)
    if (at(x, top) != colour || at(x, bottom) != colour) return false;
  for (int y = top; y <= bottom; ++y)
    if (at(left, y) != colour || at(right, y) != colour) return false;
  return true;
}

int ProjectCount(const Country& c) {
  int n = 0;
  for (auto* p = c.research_projects.GetHead(); p; p = p->next) n += !p->deleted;
  return n;
}

// Any pixel of the colour in the rectangle.
bool AnyPixel(const std::vector<uint16_t>& shot, int w, int x0, int y0, int x1, int y1, const Rgb& colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (qortest::Near(qortest::PixelAt(shot, w, x, y), colour)) return true;
  return false;
}

// Opens the screen and waits for it to be drawn with its cards.
void OpenScreen(qortest::ScreenSteps& steps) {
  steps.list.push_back([] {
    qortest::ClickTopBar(kTechnologyButton);
    return true;
  });
  steps.list.push_back([] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, kTechnologyPanel) << "the technology button shows the screen";
    GameHarness::MovePointer(600, 740);
    return true;
  });
}

// The infantry tree, then the mortar's button in it.
void ChooseMortar(qortest::ScreenSteps& steps) {
  steps.list.push_back([] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    qortest::ClickCentre(*screen->treeButtons[kInfantryTree]);
    return true;
  });
  steps.list.push_back([] {
    TechButton* mortar = TreeButtonOf(kMortar);
    if (!mortar) return ADD_FAILURE() << "the infantry tree shows no mortar", true;
    // The tree places its buttons on itself only while drawing and asking them.
    const Point tree = Screen()->treeView->GetPosition();
    const int32_t x = tree.x + mortar->place.x + mortar->GetWidth() / 2;
    const int32_t y = tree.y + mortar->place.y + mortar->GetHeight() / 2;
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
    return true;
  });
}

TEST(TechnologyScreenProgram, HireATeamStartAProjectFollowItAndReadTheOverviewAsGermanyIn1936) {
  if (!HasScenario("1936.kqg")) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("technology-screen"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  // Reports of the computer's countries (an influence) come up as boxes over the screen.
  steps.beforeEach = qortest::CloseTopMessageBox;
  GameDate started;
  int w = 0;
  OpenScreen(steps);
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    const auto shot = Shot("technology_screen.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 48 + 300, 96 + 500), kBackground)) << "the background";
    EXPECT_EQ(screen->GetTeamList()->GetCount(), 3u) << "forty IC give three slots";
    const ResearchTeamCard* empty = Card(2);
    EXPECT_TRUE(empty && !empty->GetTeam()) << "the third slot is empty";
    return true;
  });
  ChooseMortar(steps);
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    EXPECT_EQ(screen->currentTree, kInfantryTree);
    const TechApplication* shown = screen->detail ? screen->detail->GetTechnology() : nullptr;
    EXPECT_TRUE(shown && *shown->GetTypedId() == kMortar) << "the mortar's detail";
    Shot("technology_tree.png", &w);
    // The empty slot's card offers the teams free to hire.
    ResearchTeamCard* empty = Card(2);
    if (!empty) return ADD_FAILURE() << "no third card", true;
    qortest::ClickCentre(*empty->noTeamButton);
    return true;
  });
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    EXPECT_TRUE(screen->teamSelection);
    // Bureaus 3 and 4; the fifth is hired only from 1940 and the first two sit in slots.
    EXPECT_EQ(screen->teamChoices->GetCount(), 2u);
    auto* first = screen->teamChoices->GetHead();
    if (!first) return ADD_FAILURE() << "no team to choose", true;
    auto* choice = static_cast<TeamChoiceItem*>(first->value);
    EXPECT_EQ(choice->teamId, TypedId(kTechTeamIdType, 3));
    GameHarness::MovePointer(choice->x + 30, choice->y + 30);
    GameHarness::Click(choice->x + 30, choice->y + 30);
    return true;
  });
  steps.list.push_back([&] {
    // The hired team reaches the slot through the request.
    if (Germany()->GetResearchTeam(2) != TypedId(kTechTeamIdType, 3)) return false;
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    EXPECT_FALSE(screen->teamSelection);
    const ResearchTeamCard* current = screen->GetTeamList()->GetCurrentCard();
    EXPECT_TRUE(current && current->slot == 2 && current->GetTeam()) << "the new team's card stays selected";
    EXPECT_FALSE(screen->startButton->disabled);
    qortest::ClickCentre(*screen->startButton);
    return true;
  });
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    GameHarness::MovePointer(600, 740);  // an event for the screen to follow the card
    const ResearchProject* project = screen->projectView ? screen->projectView->GetProject() : nullptr;
    if (!project) return false;
    EXPECT_EQ(*project->GetApplication()->GetTypedId(), kMortar);
    EXPECT_EQ(screen->treeView, nullptr) << "the project view replaces the tree";
    const auto shot = Shot("technology_project.png", &w);
    // The tree's band at (704, 176) and the 344 x 266 picture at (584, 264) under it, each
    // whole in its own frame: the band ends where the picture begins, both at the tree
    // area's right edge, and nothing of the band shows under the picture.
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * w + x]; };
    const uint16_t band = at(704, 176), picture = at(584, 264);
    EXPECT_TRUE(FramedBy(shot, w, 704, 176, 927, 263, band)) << "the band's frame, 224 x 88 at (704, 176)";
    EXPECT_TRUE(FramedBy(shot, w, 584, 264, 927, 529, picture)) << "the picture's frame, 344 x 266 at (584, 264)";
    EXPECT_NE(band, picture);
    EXPECT_NE(at(583, 400), picture) << "nothing of the picture left of its frame";
    EXPECT_NE(at(928, 400), picture) << "nothing of the picture right of its frame";
    EXPECT_NE(at(700, 530), picture) << "nothing of the picture below its frame";
    started = GetGameDate();
    return true;
  });
  steps.list.push_back([&] {
    // Some game days later the card shows progress.
    game.ticks.Tick(200);
    if (GetGameDate().ToHours() < started.ToHours() + 3 * GameDate::kHoursPerDay) return false;
    const ResearchTeamCard* card = Card(2);
    const TechTeam* team = card ? card->GetTeam() : nullptr;
    if (!team || !team->project) return ADD_FAILURE() << "the new project is gone", true;
    EXPECT_GT(TechAverageProgress(team->project), 0.0);
    Shot("technology_progress.png", &w);
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    qortest::ClickCentre(*screen->overviewButton);
    return true;
  });
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    EXPECT_NE(screen->overview, nullptr);
    EXPECT_EQ(screen->projectView, nullptr) << "the overview replaces the project";
    const auto shot = Shot("technology_overview.png", &w);
    // The three columns' first headings, in gold.
    for (const int x : {366, 534, 736})
      EXPECT_TRUE(AnyPixel(shot, w, x, 180, x + 60, 194, kHeading)) << "a heading at x " << x;
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

TEST(TechnologyScreenProgram, WithResearchOffCardsAndStartChangeNothing) {
  if (!HasScenario("1936.kqg")) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("technology-off"));
  ASSERT_TRUE(qortest::WriteRuleOffScenario(game.root(), "1936 no research", "technology"));
  game.manualClock = true;
  auto start = qortest::StartAsGermany::InScenario("1936 no research");
  qortest::ScreenSteps steps;
  // Reports of the computer's countries (an influence) come up as boxes over the screen.
  steps.beforeEach = qortest::CloseTopMessageBox;
  int projects = 0;
  int w = 0;
  OpenScreen(steps);
  ChooseMortar(steps);
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    projects = ProjectCount(*Germany());
    const auto shot = Shot("technology_off.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 50 + 200, 96 + 600), kOverlay)) << "the overlay";
    // The first card's team has a project: a click would open it; the empty card's button
    // would open the team list.
    ResearchTeamCard* busy = Card(0);
    ResearchTeamCard* empty = Card(2);
    if (!busy || !empty) return ADD_FAILURE() << "the cards are missing", true;
    GameHarness::Click(busy->x + 20, busy->y + 20);
    qortest::ClickCentre(*empty->noTeamButton);
    // Where the start button stands when a card is selected.
    GameHarness::Click(544 + 20, 676 + 8);
    return true;
  });
  steps.list.push_back([&] {
    TechnologyScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no technology screen", true;
    EXPECT_EQ(screen->GetTeamList()->GetCurrentCard(), nullptr) << "no card selected";
    EXPECT_EQ(screen->projectView, nullptr);
    EXPECT_FALSE(screen->teamSelection);
    EXPECT_NE(screen->detail, nullptr) << "the tree and its detail still work";
    EXPECT_EQ(ProjectCount(*Germany()), projects) << "no project started";
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
  // The program ended the game on its way out: what comes next plays by no rule or cost of it.
  EXPECT_EQ(GameRules.technology, 1) << "research allowed again once the game is over";
  EXPECT_EQ(DiplomaticActionCosts.GetCount(), 0u) << "the game's diplomatic costs went with it";
  EXPECT_EQ(SpyActionCosts.GetCount(), 0u) << "and its espionage costs";
}

}  // namespace
