// What the player sees of the top bar, the right-click menu and the quit question in the running
// program, through input only: the 1936 game as Germany. The date stands clear of the buttons
// beside it; a German province's menu offers the plain buildings and an industry order goes
// out; no tooltip lies over the open menu; the quit question opens over a window already open
// and its Yes ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "shell/DateText.h"
#include "support/GameHarness.h"
#include "support/GermanMapPoints.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/ContextMenu.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/QuestionDialog.h"
#include "ui/ScenarioInfoWindow.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kMenuButton = 23;
constexpr int32_t kDateTop = 51;
constexpr uint32_t kBuildIndustry = 15;

void Shot(const char* name) {
  int w = 0, h = 0;
  const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, w, h)) << name;
}

void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// The buttons shown across the date's rows.
std::vector<const InterfaceButton*> ButtonsBesideTheDate(int32_t bottom) {
  std::vector<const InterfaceButton*> out;
  for (const auto& b : TheLocalPlayer->buttons->buttons)
    if (b && !b->hidden && b->x > -1000 && b->y < bottom && b->y + b->GetHeight() > kDateTop)
      out.push_back(b.get());
  return out;
}

// Steps that each wait for their condition, a few frames apart, once the game runs.
struct Step {
  // Asked on each pass after the minimum wait until it holds; the action then runs once, in that
  // same pass.
  std::function<bool()> ready;
  std::function<void()> action;
};

TEST(PlayerScreenProgram, TheDateTheBuildingMenuAndTheQuitQuestionShowAsThePlayerExpects) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("player_screen"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  int x = 0, y = 0;
  uint32_t province = 0;
  size_t ordersBefore = 0;
  Country* germany = nullptr;
  auto always = [] { return true; };
  std::vector<Step> steps;
  steps.push_back({always, [&] {
                     germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
                     ASSERT_NE(germany, nullptr);
                     const Province* berlin = GetProvince(germany->GetCapital());
                     ASSERT_TRUE(GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
                   }});
  // The date: every dot of its text lies clear of the buttons on its rows, none runs up to one.
  steps.push_back({always, [&] {
                     Shot("player_screen_top_bar.png");
                     Font* bold = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
                     ASSERT_NE(bold, nullptr);
                     const int32_t bottom = kDateTop + bold->cellHeight;
                     int w = 0, h = 0;
                     const std::vector<uint16_t> pixels = GameHarness::BackBuffer(&w, &h);
                     const std::vector<const InterfaceButton*> beside = ButtonsBesideTheDate(bottom);
                     auto underButton = [&](int32_t px) {
                       for (const InterfaceButton* b : beside)
                         if (px >= b->x && px < b->x + b->GetWidth()) return true;
                       return false;
                     };
                     const uint16_t black = RgbTo16(0, 0, 0), grey = RgbTo16(80, 80, 80);
                     auto ink = [&](int32_t px) {
                       for (int32_t py = kDateTop; py < bottom; ++py) {
                         const uint16_t c = pixels[static_cast<size_t>(py) * w + px];
                         if (c == black || c == grey) return true;
                       }
                       return false;
                     };
                     int32_t first = -1, last = -1;
                     for (int32_t px = 700; px < w; ++px)
                       if (!underButton(px) && ink(px)) {
                         if (first < 0) first = px;
                         last = px;
                       }
                     ASSERT_GE(first, 0) << "no date on the top bar";
                     char shortest[128];
                     FormatGameDateTimeShort(shortest, sizeof shortest, GetGameDate());
                     EXPECT_GE(last - first + 4, bold->GetTextWidth(shortest)) << "the date is shown whole";
                     for (const InterfaceButton* b : beside) {
                       SCOPED_TRACE(b->id);
                       for (const int32_t edge : {b->x - 1, b->x + b->GetWidth()})
                         if (edge >= first - 1 && edge <= last + 1) {
                           EXPECT_FALSE(ink(edge)) << "the date runs under the button";
                         }
                     }
                   }});
  // A quiet inland German province: the plain buildings on offer, the researched ones not, and
  // nothing drawn over the open menu.
  steps.push_back({always, [&] {
                     // Inland, with enough infrastructure for industry.
                     ASSERT_TRUE(qortest::QuietGermanPoint(x, y, &province, [](const Province& p) {
                       return !p.coastal && p.GetInfrastructure() >= 0.33f;
                     }))
                         << "no inland German province in view";
                     ordersBefore = germany->developments.GetCount();
                     GameHarness::RightClick(x, y);
                   }});
  steps.push_back({[] { return TheLocalPlayer->contextMenu != nullptr; },
                   [&] {
                     Shot("player_screen_province_menu.png");
                     const ContextMenu& menu = *TheLocalPlayer->contextMenu;
                     const bool plain[] = {true, false, true, true, true, true, false, false, false, false};
                     int32_t industryY = -1, top = menu.frame->y + ContextMenu::kListY;
                     for (const auto* n = menu.GetHead(); n; n = n->next) {
                       if (const auto* item = dynamic_cast<const ContextMenuItem*>(n->value)) {
                         const uint32_t command = item->GetCommand();
                         if (command >= kBuildIndustry && command < kBuildIndustry + 10) {
                           SCOPED_TRACE(command);
                           EXPECT_EQ(item->enabled != 0, plain[command - kBuildIndustry]);
                         }
                         if (command == kBuildIndustry) industryY = top + 6;
                       }
                       top += n->value->GetHeight();
                     }
                     ASSERT_GE(industryY, 0) << "the menu offers no industry";
                     // No tooltip lies over the open menu: none of the tooltip's paper within it.
                     const uint16_t paper = RgbTo16(255, 250, 205);
                     int w = 0, h = 0;
                     const std::vector<uint16_t> pixels = GameHarness::BackBuffer(&w, &h);
                     size_t papered = 0;
                     for (int32_t sy = std::max(0, menu.frame->y);
                          sy < std::min(h, menu.frame->y + menu.frame->height); ++sy)
                       for (int32_t sx = std::max(0, menu.frame->x);
                            sx < std::min(w, menu.frame->x + menu.frame->width); ++sx)
                         papered += pixels[static_cast<size_t>(sy) * w + sx] == paper;
                     EXPECT_EQ(papered, 0u) << "a tooltip is drawn over the menu";
                     ClickAt(menu.frame->x + ContextMenu::kListX + 4, industryY);
                   }});
  steps.push_back({[&] { return germany->developments.GetCount() > ordersBefore; },
                   [&] {
                     bool ordered = false;
                     for (const auto* n = germany->developments.GetHead(); n; n = n->next) {
                       const auto* order =
                           n->deleted ? nullptr : dynamic_cast<const ProvinceDevelopment*>(n->value);
                       ordered = ordered || (order && order->kind == 1 && order->province == province);
                     }
                     EXPECT_TRUE(ordered) << "Germany builds industry in the province";
                     GameHarness::CentrePointer();
                   }});
  // F1's information window, then the quit question from the in-game menu: it opens on top,
  // and its Yes, where the player sees it, ends the game.
  steps.push_back({always, [] { GameHarness::PressKey(SDLK_F1); }});
  steps.push_back({[] {
                     auto* tail = TheGameScreen->windows.GetTail();
                     return tail && dynamic_cast<ScenarioInfoWindow*>(tail->value);
                   },
                   [] {
                     const InterfaceButton* menu = TheLocalPlayer->buttons->GetButton(kMenuButton);
                     ASSERT_NE(menu, nullptr);
                     ClickAt(menu->x + menu->GetWidth() / 2, menu->y + menu->GetHeight() / 2);
                   }});
  steps.push_back({[] { return TheInGameMenu != nullptr; },
                   [] {
                     const Button& quit = *TheInGameMenu->buttons[InGameMenu::kQuit];
                     ClickAt(quit.x + quit.GetWidth() / 2, quit.y + quit.GetHeight() / 2);
                   }});
  steps.push_back({[] { return TheInGameMenu == nullptr; },
                   [] {
                     Shot("player_screen_quit_question.png");
                     auto* tail = TheGameScreen->windows.GetTail();
                     auto* question = tail ? dynamic_cast<QuestionDialog*>(tail->value) : nullptr;
                     ASSERT_NE(question, nullptr) << "the question is the top window";
                     const GenericButton& yes = *question->firstButton;
                     ClickAt(yes.x + yes.GetWidth() / 2, yes.y + yes.GetHeight() / 2);
                   }});
  bool ended = false;
  steps.push_back({[] {
                     const int32_t id = GameHarness::CurrentScreenId();
                     return id == 8 || id == 9;
                   },
                   [&] { ended = true; }});

  size_t next = 0;
  int waited = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    // Still true once the game has ended and the front end runs again.
    if (!start.Step()) return;
    if (++waited < 8) return;
    if (next >= steps.size()) {
      GameHarness::PushQuit();
      return;
    }
    if (!steps[next].ready()) {
      if (waited > 600) {
        ADD_FAILURE() << "step " << next << " never came";
        next = steps.size();
      }
      return;
    }
    waited = 0;
    steps[next++].action();
    if (::testing::Test::HasFatalFailure()) next = steps.size();
  };
  EXPECT_EQ(game.Run("", 8000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_TRUE(ended) << "Yes to the quit question ends the game";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
