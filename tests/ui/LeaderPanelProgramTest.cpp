// The leader panel in a running game, through input only: the 1936 scenario as Germany, the
// 1st Army Corps's leader picture, the candidates sorted by name and one given the corps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/CorpsInView.h"
#include "ui/LocalPlayer.h"
#include "ui/military/LeaderListRow.h"
#include "ui/military/LeaderPanel.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The sample's flat colour of the leader card.
const Rgb kCard{92, 74, 120};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

UnitInfoPanel* UnitPanel() {
  return TheLocalPlayer ? dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[5].get()) : nullptr;
}
LeaderPanel* Panel() {
  return TheLocalPlayer ? dynamic_cast<LeaderPanel*>(TheLocalPlayer->panels[8].get()) : nullptr;
}

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

// Walks Germany's unit list and compares the full name exactly, returning the first match. Nodes
// marked deleted can still be linked into the list, so they are passed over, as are nodes with no
// unit. Null means no Germany or no such unit.
Unit* FindNamed(const char* name) {
  Country* germany = Germany();
  if (!germany) return nullptr;
  for (auto* n = germany->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

// The centre is the top-left corner plus half the size in whole pixels: a widget at x 40 that is
// 25 wide is clicked at 52. The pointer moves there first so that its position agrees with the
// click.
void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  const int x = at.x + d.GetWidth() / 2, y = at.y + d.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// Needs the leader panel to exist, since the result of Panel() is used unchecked, and needs a list
// holding nothing but LeaderListItem, since the cast is unchecked too. The pointers still belong
// to the list; each step that needs rows fetches them anew.
std::vector<LeaderListItem*> Rows() {
  std::vector<LeaderListItem*> rows;
  for (ListNode<Widget*>* n = Panel()->leaderList->GetHead(); n; n = n->next)
    rows.push_back(static_cast<LeaderListItem*>(n->value));
  return rows;
}

TEST(LeaderPanelProgram, TheCorpsLeaderPictureOpensThePanelAndACandidateTakesTheCorps) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("leaderpanel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Unit* corps = nullptr;
  Leader* chosen = nullptr;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    corps = FindNamed("1st Army Corps");
    ASSERT_NE(corps, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(qortest::ClickPointOf(*corps, &x, &y)) << "the corps is not in view";
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 5);
    ASSERT_NE(corps->leader, nullptr) << "the automatic assignment gave the corps a leader";
    ClickCentreOf(*UnitPanel()->leaderPicture);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_EQ(TheLocalPlayer->currentPanel, 8) << "the leader picture opens the leader panel";
    EXPECT_EQ(Panel()->GetLeader(), corps->leader);
  });
  steps.push_back([&] {
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "leader_panel.png", pixels, w, h));
    // Left of the card's texts, right of the picture.
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 71, 140), kCard)) << "the card at (70, 133)";
    // The first row's card stands beside its picture, left of its texts.
    const std::vector<LeaderListItem*> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->x, 32);
    EXPECT_EQ(rows.front()->y, 248);
    const int cardTop = rows.front()->cardBackground->GetPosition().y;
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 70, cardTop + 20), kCard)) << "the first candidate's card";
    // The rows are by rank at first: the highest first.
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(rows[i - 1]->GetLeader()->rank, rows[i]->GetLeader()->rank);
    ClickCentreOf(*Panel()->sortByNameButton);
  });
  steps.push_back([&] {
    const std::vector<LeaderListItem*> rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(CompareNoCase(rows[i - 1]->GetLeader()->GetName(), rows[i]->GetLeader()->GetName()), 0)
          << "sorted by name at row " << i;
    // The first row shown that is free to take the corps.
    for (LeaderListItem* row : rows) {
      Leader* l = row->GetLeader();
      if (l && l != corps->leader && !l->unit && row->y + row->GetHeight() <= 248 + LeaderPanel::kListHeight) {
        chosen = l;
        ClickCentreOf(*row->pictureButton);
        break;
      }
    }
    ASSERT_NE(chosen, nullptr) << "no free candidate in view";
  });
  steps.push_back([&] { GameHarness::MovePointer(120, 420); });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    EXPECT_EQ(corps->leader, chosen) << "the candidate took the corps";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 5) << "the unit panel shows the corps";
    EXPECT_EQ(UnitPanel()->GetUnit(), corps);
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
