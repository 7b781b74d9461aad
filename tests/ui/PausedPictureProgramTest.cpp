// A paused game keeps its picture while nothing it shows changes, through input only: the 1936
// scenario as Germany, paused with the Pause key. After many idle frames the picture on the
// screen is the one a whole redraw makes at that moment; the pointer moving over another
// province and a click selecting it for the province panel each show, and the picture then
// kept is again the whole redraw's. The console opened with F12 shows, and closed again it is
// gone at once, with the pointer resting.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GamePictureKeeper.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// Frames left alone before a picture is compared: more than the delayed tooltip's wait at two
// timer ticks a frame, so that a timed change would have had to show.
constexpr int kIdleFrames = 60;

struct Sample {
  std::string what;
  std::vector<uint16_t> kept;    // the picture after the idle frames
  std::vector<uint16_t> redrawn;  // the same frame's picture drawn whole
  uint64_t keptFrames = 0;        // frames among the idle ones that kept their picture
  std::string tooltip;            // the tooltip's first text then
  uint32_t selected = 0;          // the province selected then
};

size_t Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  if (a.size() != b.size()) return a.size() + b.size();
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

TEST(PausedPictureProgram, AnIdlePausedGameKeepsTheWholeRedrawsPictureAndShowsEachChange) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  // What the player does before each sample: rest, move over another province, click it.
  const std::vector<std::string> actions = {"rest", "move", "click", "console", "closed"};
  constexpr int kRestX = 640, kRestY = 360, kOtherX = 560, kOtherY = 330;
  std::vector<Sample> samples;
  bool paused = false;
  int stage = 0, waited = 0, width = 0, height = 0;
  uint64_t keptAtStart = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step()) return;
    ++waited;
    if (stage == 0) {
      if (waited < 8) return;
      GameHarness::MovePointer(kRestX, kRestY);
      GameHarness::PressKey(SDLK_PAUSE);
      stage = 1;
      waited = 0;
      return;
    }
    const size_t index = static_cast<size_t>(stage - 1) / 2;
    if (index >= actions.size()) {
      GameHarness::PushQuit();
      return;
    }
    if ((stage - 1) % 2 == 0) {
      // The action, then the idle frames, then the picture kept and a whole redraw asked.
      if (waited == 1) {
        paused = TheLocalPlayer && TheLocalPlayer->pauseWindow && TheLocalPlayer->pauseWindow->IsPaused();
        if (actions[index] == "move") GameHarness::MovePointer(kOtherX, kOtherY);
        if (actions[index] == "click") GameHarness::Click(kOtherX, kOtherY);
        // F12 opens the console and closes it again; the pointer stays where it is.
        if (actions[index] == "console" || actions[index] == "closed") GameHarness::PressKey(SDLK_F12);
        keptAtStart = TheGamePictureKeeper.KeptFrames();
        return;
      }
      if (waited < kIdleFrames) return;
      Sample s;
      s.what = actions[index];
      s.kept = GameHarness::BackBuffer(&width, &height);
      s.keptFrames = TheGamePictureKeeper.KeptFrames() - keptAtStart;
      if (TheLocalPlayer) {
        s.tooltip = TheLocalPlayer->tooltipText;
      }
      if (TheMap) s.selected = TheMap->GetSelectedProvince();
      samples.push_back(std::move(s));
      TheGamePictureKeeper.Forget();
    } else {
      // The frame after Forget drew whole.
      samples.back().redrawn = GameHarness::BackBuffer();
    }
    ++stage;
    waited = 0;
  };
  EXPECT_EQ(game.Run("", 6000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_TRUE(paused) << "the Pause key paused the game";
  ASSERT_EQ(samples.size(), actions.size());
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    ASSERT_FALSE(s.kept.empty());
    // The open console's caret blinks: its picture is never kept.
    if (s.what == "console") continue;
    EXPECT_EQ(Differing(s.kept, s.redrawn), 0u) << "the kept picture is the whole redraw's";
    // Most idle frames drew nothing: the action's own frames and the settling ones drew.
    EXPECT_GT(s.keptFrames, static_cast<uint64_t>(kIdleFrames) / 2);
  }
  EXPECT_NE(samples[0].tooltip, samples[1].tooltip) << "the pointer moved over another province";
  EXPECT_GT(Differing(samples[0].kept, samples[1].kept), 0u) << "the pointer over another province shows";
  EXPECT_NE(samples[1].selected, samples[2].selected) << "the click selected the province for its panel";
  EXPECT_GT(Differing(samples[1].kept, samples[2].kept), 0u) << "the click's panel shows";
  EXPECT_GT(Differing(samples[2].kept, samples[3].kept), 0u) << "the console shows";
  EXPECT_EQ(Differing(samples[2].kept, samples[4].kept), 0u)
      << "the closed console is gone without a pointer move";
  EXPECT_TRUE(qortest::WritePng565(kShotDir / "paused_picture_clicked.png", samples[2].kept, width, height));
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
