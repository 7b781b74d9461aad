/*
 * Draws a LoadingWindow on the back buffer and reads the pixels back to check the bar, its
 * progress and the text above it. A window is opened first, then given progress and text, and each
 * Draw has to wipe what the draw before it left. The last test goes through the scenario reader,
 * which reaches the window by the global GameLoadingWindow.
 */
#include "shell/LoadingWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrontEndFixture.h"
#include "core/ScriptFile.h"
#include "scenario/ScenarioReader.h"
#include "shell/ProgressBar.h"

namespace {

using frontendtest::FrontEndFixture;

class LoadingWindowTest : public FrontEndFixture {
 protected:
  // Copies whole rows, from included and to excluded, so that two drawings can be compared as
  // plain values after the buffer has changed.
  static std::vector<uint16_t> Rows(int from, int to) {
    std::vector<uint16_t> out;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < Display::backBuffer->width; ++x) out.push_back(Screen(x, y));
    return out;
  }
};

TEST_F(LoadingWindowTest, WhiteLineAt656FilledToTheProgress) {
  const uint16_t blue = RgbTo16(0, 0, 128);
  Display::backBuffer->Fill(blue);
  LoadingWindow window;
  window.Open();
  ASSERT_NE(window.bar, nullptr);
  EXPECT_EQ(window.bar->width, 1024u);
  window.progress = 50;
  // Half of 1024 is 512, and the pixel at 512 is still filled: the line covers 0 to 512 and 513
  // keeps the background.
  window.Draw(0);
  for (int y = 656; y <= 660; ++y) {
    EXPECT_EQ(Screen(0, y), 0xFFFF) << y;
    EXPECT_EQ(Screen(512, y), 0xFFFF) << y;
    EXPECT_EQ(Screen(513, y), blue) << y;
  }
  EXPECT_EQ(Screen(0, 655), blue);
  EXPECT_EQ(Screen(0, 661), blue);
}

TEST_F(LoadingWindowTest, ProgressOutsideZeroToHundred) {
  struct Case {
    int32_t progress;
    // Values outside the range count as the nearest end: -5 draws nothing and 140 a full line. At
    // 1 the line is about 10 pixels long, so only the left edge is lit.
    uint16_t left, right;
  } cases[] = {{0, 0, 0}, {-5, 0, 0}, {100, 0xFFFF, 0xFFFF}, {140, 0xFFFF, 0xFFFF}, {1, 0xFFFF, 0}};
  for (const Case& c : cases) {
    Display::backBuffer->Fill(0);
    LoadingWindow window;
    window.Open();
    window.progress = c.progress;
    window.Draw(0);
    EXPECT_EQ(Screen(0, 656), c.left) << c.progress;
    EXPECT_EQ(Screen(1023, 656), c.right) << c.progress;
  }
}

TEST_F(LoadingWindowTest, EachDrawShowsOnlyItsOwnText) {
  Display::backBuffer->Fill(RgbTo16(30, 40, 50));
  LoadingWindow window;
  window.Open();
  window.progress = 10;
  window.SetText("Loading a very long first text that is wider than the second");
  window.Draw(0);
  // The strip is the lowest 250 rows, 768 - 250 = 518, and holds both the text and the bar.
  const auto first = Rows(518, 768);
  window.progress = 20;
  window.SetText("Second");
  window.Draw(0);
  const auto both = Rows(518, 768);

  // The same background and the second call's values in a new window give the picture to compare
  // with; a leftover of the longer first text would make the two differ.
  Display::backBuffer->Fill(RgbTo16(30, 40, 50));
  LoadingWindow fresh;
  fresh.Open();
  fresh.progress = 20;
  fresh.SetText("Second");
  fresh.Draw(0);
  EXPECT_EQ(Rows(518, 768), both) << "nothing of the first call remains";
  EXPECT_NE(first, both);

  // Without text, or with the text switched off, only the bar is left.
  window.showText = 0;
  // Both windows stand at progress 20, so the bars agree and only the text could make a
  // difference.
  window.Draw(0);
  const auto hidden = Rows(518, 768);
  fresh.SetText(nullptr);
  fresh.Draw(0);
  EXPECT_EQ(Rows(518, 768), hidden);
  EXPECT_NE(hidden, both);
}

TEST_F(LoadingWindowTest, OtherScreenSizes) {
  struct Case {
    int w, h, barY, rows;
    uint32_t barWidth;
  } cases[] = {{1280, 1024, 810, 6, 1280}, {800, 600, 506, 4, 800}};
  // The bar's place and height change with the screen: rows 810 to 815 at 1024 lines, 506 to 509
  // at 600.
  for (const Case& c : cases) {
    OpenDisplay(c.w, c.h);
    Display::backBuffer->Fill(0);
    LoadingWindow window;
    window.Open();
    EXPECT_EQ(window.savedStrip.size(), static_cast<size_t>(c.w) * 250);
    EXPECT_EQ(window.bar->width, c.barWidth);
    EXPECT_EQ(window.bar->solid, 0);
    window.progress = 100;
    window.Draw(0);
    // Shaded green: black at the left, the colour at the right.
    EXPECT_EQ(Screen(0, c.barY), 0);
    EXPECT_EQ(Screen(c.w - 1, c.barY + c.rows - 1), RgbTo16(26, 101, 0)) << c.w;
    EXPECT_EQ(Screen(c.w - 1, c.barY + c.rows), 0) << c.w;
    EXPECT_EQ(Screen(c.w - 1, c.barY - 1), 0) << c.w;
  }
}

// The game's wiring: the scenario reader moves the game's loading window on and draws it.
TEST_F(LoadingWindowTest, ReadingCountriesMovesTheGamesWindowOn) {
  const uint16_t blue = RgbTo16(0, 0, 128);
  Display::backBuffer->Fill(blue);
  LoadingWindow window;
  window.Open();
  window.progress = 15;
  ScopedService game(GameLoadingWindow, &window);
  // Three country entries move the progress from 15 to 18; the one set to none counts as well.
  WriteData("s.kqg", "country = { } country = none country = { }");
  ScriptFile file("s.kqg", "r");
  ScenarioReader reader(&file);
  ASSERT_EQ(ReadWholeScenarioFile(reader), 0);
  EXPECT_EQ(window.progress, 18);
  ASSERT_TRUE(window.text);
  EXPECT_EQ(*window.text, GetText("INIT_SCENARIO"));
  EXPECT_NE(*window.text, "UNKNOWN STRING WANTED\n");
  // At 18 percent the line ends near pixel 184, so the left edge is white and the right one still
  // blue.
  EXPECT_EQ(Screen(0, 656), 0xFFFF) << "drawn";
  EXPECT_EQ(Screen(1023, 656), blue);

  // No window: the read shows nothing.
  GameLoadingWindow = nullptr;
  ScriptFile again("s.kqg", "r");
  ScenarioReader second(&again);
  ASSERT_EQ(ReadWholeScenarioFile(second), 0);
  EXPECT_EQ(window.progress, 18);
}

}  // namespace
