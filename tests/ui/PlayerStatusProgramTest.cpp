// The player's interface layers in a running game, through input only: the 1936 scenario as
// Germany, the status bar's stocks and date, a selected army's marker, a tooltip after the
// mouse rests, and the map's keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/CorpsInView.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "world/GeographyNames.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// Pixels of the status bar's value colours in the box: green or red text.
int ValuePixels(const std::vector<uint16_t>& pixels, int w, int x, int y, int width, int height) {
  int found = 0;
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i) {
      const Rgb p = qortest::PixelAt(pixels, w, i, j);
      if (qortest::Near(p, Rgb{100, 255, 100}) || qortest::Near(p, Rgb{255, 144, 144})) ++found;
    }
  return found;
}

// Both tests ask this first and skip, rather than fail, where the scenario file is absent.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

TEST(PlayerStatusProgram, TheStatusBarShowsTheStocksAndASelectedArmyIsMarked) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Shown, Scrolled, Clicked, Done } step = Step::Starting;
  int waited = 0;
  std::vector<int> values;
  qortest::CorpsInView corps;
  bool selected = false;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    ++waited;
    switch (step) {
      case Step::Starting:
        if (!start.Step()) return;
        step = Step::Shown;
        waited = 0;
        return;
      case Step::Shown: {
        if (waited < 4) return;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_status_bar.png", pixels, w, h));
        // The six stocks, the manpower: each value right of its icon.
        for (int x : {222, 294, 366, 438, 510, 582, 654}) values.push_back(ValuePixels(pixels, w, x, 8, 44, 16));
        // Around the capital the player finds a corps to select.
        const Province* capital = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetCapitalProvince() : nullptr;
        ASSERT_NE(capital, nullptr);
        ASSERT_TRUE(GameHarness::ClickMinimapAt(capital->army_point.x, capital->army_point.y));
        step = Step::Scrolled;
        waited = 0;
        return;
      }
      case Step::Scrolled: {
        if (waited < 6) return;
        const auto found = qortest::FindCorpsInView(*LocalPlayerCountry());
        ASSERT_FALSE(found.empty()) << "no German corps in view";
        corps = found.front();
        GameHarness::MovePointer(corps.x, corps.y);
        GameHarness::Click(corps.x, corps.y);
        step = Step::Clicked;
        waited = 0;
        return;
      }
      case Step::Clicked: {
        if (waited < 6) return;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_selected_army.png", pixels, w, h));
        selected = TheLocalPlayer && TheLocalPlayer->selectedUnits &&
                   TheLocalPlayer->selectedUnits->Contains(corps.unit);
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      }
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 3000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  ASSERT_EQ(step, Step::Done);
  ASSERT_EQ(values.size(), 7u);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_GT(values[i], 4) << "stock " << i << " is drawn in green or red";
  EXPECT_TRUE(selected) << "a click on the corps selects it";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// A sea zone of the open ocean with no units: a click there shows the sea panel and leaves the
// selection empty.
Province* EmptySea() {
  // Returns the lowest matching id, starting at 1 so that id 0 is never considered.
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    // A zone in the lake area is passed over even when IsSea holds, and one without a unit list or
    // neighbour table is skipped, not taken as empty or open.
    if (p && p->IsSea() && p->area != kLakeArea && p->GetUnits() && p->GetUnits()->IsEmpty() && p->neighbours) {
      bool open = true;
      // One land or missing neighbour rules the zone out and ends the loop, which keeps the later
      // click well away from a coast.
      for (int32_t i = 0; i < p->neighbour_count && open; ++i)
        if (const Province* n = GetProvince(static_cast<uint32_t>(p->neighbours[i].id)); !n || !n->IsSea()) open = false;
      if (open) return p;
    }
  }
  return nullptr;
}

TEST(PlayerStatusProgram, KeysCentreOnTheCapitalRecallGroupsAndTheTooltipFollowsTheMouse) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  MapPoint capitalCentre{}, afterHome{}, groupCentre{}, afterRecall{};
  qortest::CorpsInView corps;
  const Province* sea = nullptr;
  size_t groupSize = 0, recalled = 0;
  bool tooltip = false, screenshot = false, selected = false, cleared = false;
  // A digit key as a keyboard sends it: the key goes down, types its character, comes up.
  const auto typeDigit = [](SDL_Keycode key, const char* text) {
    GameHarness::PushKey(key, true);
    GameHarness::TypeText(text);
    GameHarness::PushKey(key, false);
  };
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    // The mouse rests on the map: after 50 ticks the tooltip names the province.
    GameHarness::MovePointer(700, 400);
    game.ticks.Tick(60);
  });
  steps.push_back([&] {
    tooltip = TheLocalPlayer && TheLocalPlayer->tooltipText[0] != '\0';
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_tooltip.png", pixels, w, h));
    const Province* capital = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetCapitalProvince() : nullptr;
    ASSERT_NE(capital, nullptr);
    TheMap->ScrollTo(capital->city_point.x, capital->city_point.y);
    capitalCentre = TheMap->GetCentre();
    GameHarness::ClickMinimapAt(100, 100);
  });
  steps.push_back([&] { GameHarness::PressKey(SDLK_HOME); });
  steps.push_back([&] {
    afterHome = TheMap->GetCentre();
    // Around the capital the player finds a corps to select.
    const Province* capital = TheLocalPlayer->GetCountry()->GetCapitalProvince();
    ASSERT_TRUE(GameHarness::ClickMinimapAt(capital->army_point.x, capital->army_point.y));
  });
  steps.push_back([&] {
    const auto found = qortest::FindCorpsInView(*LocalPlayerCountry());
    ASSERT_FALSE(found.empty()) << "no German corps in view";
    corps = found.front();
    GameHarness::MovePointer(corps.x, corps.y);
    GameHarness::Click(corps.x, corps.y);
  });
  // Ctrl goes down, 1 is pressed, Ctrl goes up: each a frame apart, as fingers do.
  steps.push_back([&] {
    selected = TheLocalPlayer->selectedUnits->Contains(corps.unit);
    ASSERT_TRUE(selected) << "a click on the corps selects it";
    GameHarness::PushKey(SDLK_LCTRL, true);
  });
  steps.push_back([&] { GameHarness::PressKey(SDLK_1); });
  steps.push_back([&] { GameHarness::PushKey(SDLK_LCTRL, false); });
  steps.push_back([&] {
    groupSize = TheLocalPlayer->GetUnitGroup(1)->GetCount();
    const Point at = corps.unit->GetFigure()->GetPosition();
    groupCentre = {at.x, at.y};
    // Far off on the open sea, a click on the water empties the selection.
    sea = EmptySea();
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(GameHarness::ClickMinimapAt(sea->army_point.x, sea->army_point.y));
  });
  steps.push_back([&] {
    MapPoint s{};
    ASSERT_TRUE(TheMap->MapToScreen(sea->army_point.x, sea->army_point.y, &s));
    GameHarness::MovePointer(s.x, s.y);
    GameHarness::Click(s.x, s.y);
  });
  steps.push_back([&] {
    cleared = TheLocalPlayer->selectedUnits->IsEmpty();
    typeDigit(SDLK_1, "1");
  });
  steps.push_back([&] {
    recalled = TheLocalPlayer->selectedUnits->GetCount();
    typeDigit(SDLK_1, "1");
  });
  steps.push_back([&] {
    afterRecall = TheMap->GetCentre();
    GameHarness::PressKey(SDLK_F11);
  });
  steps.push_back([&] {
    screenshot = fs::exists("ScreenSave0.bmp") || fs::exists(game.root() / "ScreenSave0.bmp");
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(tooltip) << "the mouse rested on a province";
  EXPECT_EQ(afterHome.x, capitalCentre.x);
  EXPECT_EQ(afterHome.y, capitalCentre.y);
  ASSERT_TRUE(selected);
  EXPECT_EQ(groupSize, 1u) << "Ctrl+1 stores the selected corps";
  EXPECT_TRUE(cleared) << "the click on the sea empties the selection";
  EXPECT_EQ(recalled, groupSize) << "1 recalls the group";
  EXPECT_NEAR(afterRecall.x, groupCentre.x, 64) << "1 again centres the map on the group";
  EXPECT_NEAR(afterRecall.y, groupCentre.y, 64);
  EXPECT_TRUE(screenshot);
}

}  // namespace
