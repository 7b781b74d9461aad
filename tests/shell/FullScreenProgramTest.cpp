// The program as a player starts it (full screen, the default) on an X server with no window
// manager: the screen shows the whole main menu, and a click on SINGLE PLAYER where the screen
// shows it opens the set-up screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/FrontEndScreen.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "support/GameHarness.h"
#include "support/TestDir.h"
#include "support/Xvfb.h"

namespace {

using qortest::GameHarness;

// How many pixels of the window the screen shows other than the back buffer holds; -1 when the
// window is not shown whole. The cursor, drawn over the picture in full screen, may differ.
int PixelsNotAsDrawn() {
  qortest::ShownWindow shown;
  int w = 0, h = 0;
  const std::vector<uint16_t> back = GameHarness::BackBuffer(&w, &h);
  if (!qortest::ReadShownWindow(GameHarness::Window(), shown) || shown.width != w || shown.height != h) {
    std::fprintf(stderr, "the screen shows %dx%d of the window at %d,%d\n", shown.width, shown.height, shown.x,
                 shown.y);
    return -1;
  }
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differ += shown.At(x, y) != qortest::Widened565(back[static_cast<size_t>(y) * w + x]);
  return differ;
}

// The player's steps, in the child that has the X server as its display; its exit code says
// whether the menu showed whole (1 if not) and the click opened the set-up screen (2 if not).
[[noreturn]] void PlayerOnX(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  GameHarness game(qortest::FreshDir());
  int notAsDrawn = -1;
  bool setupOpened = false;
  game.WhenScreen(kMainMenuScreenId, [&] {
    notAsDrawn = PixelsNotAsDrawn();
    // SINGLE PLAYER, where the screen shows it: the window shows the picture at its own size.
    GameHarness::Click(512, 350 + 40 + 16);
  }, 10);
  game.WhenScreen(SinglePlayerSetupScreen::kScreenId, [&] {
    setupOpened = true;
    GameHarness::PushQuit();
  });
  const int result = game.Run("", 4000);
  std::fprintf(stderr, "program result %d, %d pixels not as drawn, set-up screen %s\n", result, notAsDrawn,
               setupOpened ? "opened" : "not opened");
  const bool wholeMenu = notAsDrawn >= 0 && notAsDrawn <= 32 * 32;
  _exit(result != 0 ? 3 : !wholeMenu ? 1 : !setupOpened ? 2 : 0);
}

TEST(FullScreenProgram, WithoutAWindowManagerTheMenuShowsWholeAndTakesClicks) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  // The X11 driver's libraries keep memory past the program's end: the player runs in a child
  // that ends without the leak check.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) PlayerOnX(server.display());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "the screen does not show the whole main menu";
  EXPECT_NE(WEXITSTATUS(status), 2) << "a click on SINGLE PLAYER did not open the set-up screen";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
