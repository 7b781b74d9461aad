#include "shell/FrontEndScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "FrontEndFixture.h"
#include "engine/Drawable.h"
#include "engine/SharedImage.h"
#include "shell/VersionBlock.h"
#include "shell/Seams.h"
#include "support/ScopedSeams.h"

namespace {

using frontendtest::FrontEndFixture;

class FrontEndScreenTest : public FrontEndFixture {
 protected:
  // The last row holding a pixel of the colour in the corner area; -1 when none.
  static int LastRowOf(uint16_t colour) {
    int last = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 700; x < 1024; ++x)
        if (Screen(x, y) == colour) last = y;
    return last;
  }
};

TEST_F(FrontEndScreenTest, TheFirstFiveEventsAreSwallowed) {
  FrontEndScreen screen(nullptr);
  auto click = Mouse(CKQEVT_MOUSELBUP, 10, 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(screen.Update(click.get()), 3) << i;
  EXPECT_EQ(screen.Update(click.get()), 0) << "the sixth reaches the controls";
  EXPECT_EQ(screen.ignoreCount, 0u);
  EXPECT_EQ(screen.forward, 1);
  EXPECT_EQ(screen.GetScreenId(), -1);
  EXPECT_EQ(screen.GetNextScreen(), -1);
  EXPECT_STREQ(screen.GetScenarioPath(), "scenarios\\Race For The Gold");
}

TEST_F(FrontEndScreenTest, CornerTextsByDebugFlagAndModFolder) {
  const uint16_t light = RgbTo16(208, 232, 248);
  struct Case {
    uint8_t debug;
    const char* mod;
    int minLast, maxLast;  // where the last light row may lie
  } cases[] = {
      {0, "", -1, -1},   // nothing but the version
      {0, "mymod", 17, 34},  // the mod folder on the second line
      {1, "", 17, 34},       // the debug line there instead
      {1, "mymod", 33, 50},  // the mod folder moves to the third line
  };
  std::snprintf(TheVersionBlock.text, sizeof TheVersionBlock.text, "Version 1.2 (ABCD)");
  for (const Case& c : cases) {
    DebugFlag = c.debug;
    std::strcpy(ModFolder, c.mod);
    Display::backBuffer->Fill(0);
    FrontEndScreen screen(nullptr);
    EXPECT_EQ(screen.Draw(0), 0);
    const int last = LastRowOf(light);
    EXPECT_GE(last, c.minLast) << int(c.debug) << c.mod;
    EXPECT_LE(last, c.maxLast) << int(c.debug) << c.mod;
    EXPECT_NE(LastRowOf(0xFFFF), -1) << "the version text";
    // Without a background nothing else is drawn.
    EXPECT_EQ(Screen(10, 400), 0);
    EXPECT_EQ(Screen(1023, 767), 0);
  }
}

TEST_F(FrontEndScreenTest, BackgroundCoversTheScreen) {
  Display::backBuffer->Fill(RgbTo16(255, 0, 255));
  FrontEndScreen screen("GFX\\interface\\frontend\\bg_start.bmp");
  ASSERT_NE(screen.background, nullptr);
  screen.Draw(0);
  for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 700}, {0, 767}})
    EXPECT_NE(Screen(x, y), RgbTo16(255, 0, 255)) << x << "," << y;
}

TEST_F(FrontEndScreenTest, ShadowsAreSharedFreedAndReloaded) {
  FreeFrontEndShadows();
  EXPECT_EQ(FrontEndShadows.bigButton, nullptr);
  auto first = std::make_unique<FrontEndScreen>(nullptr);
  Drawable* big = FrontEndShadows.bigButton;
  ASSERT_NE(big, nullptr);
  ASSERT_NE(FrontEndShadows.tripleBox, nullptr);
  EXPECT_EQ(big->image->memoryKind, kMemoryDarken);
  EXPECT_NE(big->image->rleFrames, nullptr);
  auto second = std::make_unique<FrontEndScreen>(nullptr);
  EXPECT_EQ(FrontEndShadows.bigButton, big) << "loaded once for all screens";
  FreeFrontEndShadows();
  EXPECT_EQ(FrontEndShadows.button, nullptr);
  FrontEndScreen third(nullptr);
  EXPECT_NE(FrontEndShadows.button, nullptr) << "a screen built later loads them again";

  // The shadow darkens what it covers, 8 pixels left of the element.
  const uint16_t grey = RgbTo16(200, 200, 200);
  Display::backBuffer->Fill(grey);
  DrawFrontEndShadow(FrontEndShadows.bigButton, 300, 300);
  EXPECT_NE(Screen(300 - 8 + 4, 300 + 20), grey);
  EXPECT_EQ(Screen(300 - 8 + 4, 299), grey);
  EXPECT_EQ(Screen(300 - 9, 320), grey);
}

TEST_F(FrontEndScreenTest, ADisplayResetFreesTheShadowsThroughItsSeam) {
  FrontEndScreen screen(nullptr);
  ASSERT_NE(FrontEndShadows.button, nullptr);
  {
    // Taken out for the scope: the display then knows nothing of the shadows.
    ScopedSeams removed(RemoveShellSeams, InstallShellSeams);
    Display::Reset();
    EXPECT_NE(FrontEndShadows.button, nullptr);
  }
  // Installed around every test of this program, as around the game.
  Display::Reset();
  EXPECT_EQ(FrontEndShadows.button, nullptr);
  EXPECT_EQ(FrontEndShadows.tripleBox, nullptr);
}

}  // namespace
