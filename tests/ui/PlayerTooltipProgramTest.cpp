// The tooltip box of a running game, through input only: the 1936 scenario as Germany, the mouse
// rests on a province and the box stands below and right of it in the tooltip frame's colours;
// F11 writes a screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

int CountScreenSaves(const fs::path& root) {
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename().string().rfind("ScreenSave", 0) == 0) ++found;
  return found;
}

TEST(PlayerTooltipProgram, AMouseRestingOnAProvinceShowsTheFramedBoxAndF11WritesAScreenshot) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  constexpr int kMouseX = 640, kMouseY = 360;
  int paper = -1, ink = -1, screenSaves = -1;
  bool texts = false;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    GameHarness::MovePointer(kMouseX, kMouseY);
    game.ticks.Tick(60);
  });
  steps.push_back([&] {
    texts = TheLocalPlayer && TheLocalPlayer->tooltipText[0] != '\0';
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_tooltip_box.png", pixels, w, h));
    // The box's first lines, 32 pixels right of and below the pointer.
    paper = ink = 0;
    for (int y = kMouseY + 33; y < kMouseY + 60; ++y)
      for (int x = kMouseX + 33; x < kMouseX + 90; ++x) {
        const Rgb p = qortest::PixelAt(pixels, w, x, y);
        paper += qortest::Near(p, Rgb{255, 250, 205}) ? 1 : 0;
        ink += qortest::Near(p, Rgb{0, 0, 0}) ? 1 : 0;
      }
    GameHarness::PressKey(SDLK_F11);
  });
  steps.push_back([&] { screenSaves = CountScreenSaves(game.root()); });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_EQ(next, steps.size()) << "every step ran";
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_TRUE(texts) << "the pointer rests on a province";
  EXPECT_GT(paper, 400) << "the frame's ground under the text";
  EXPECT_GT(ink, 10) << "the text in black";
  EXPECT_EQ(screenSaves, 1);
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
