// The intro film in the running program: played once before the main menu, in its own time,
// with its sound, and ended by Escape or a click, through keys and clicks only.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Display.h"
#include "engine/VideoPlayer.h"
#include "platform/AudioBackend.h"
#include "platform/RecordingAudioBackend.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

constexpr int32_t kFilmFrames = 30;
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

bool HasFilm() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "avi" / "kqintro.avi"); }

// The screen's centre is the film's: its first picture is a deep blue there.
bool IsFilmBlue(uint16_t pixel) {
  const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 0x3F) << 2, b = (pixel & 0x1F) << 3;
  return b > 90 && b > g && g > r;
}

struct FilmRun {
  int framesShown = 0;
  bool blueAtFirstFrame = false;
  bool heardWhilePlaying = false;
  platform::WaveFormat heardFormat;
  bool menuShown = false;
  bool playingAtMenu = true;
  size_t buffersAtMenu = 0;
  platform::SoundBufferId heard = 0;
  bool heardBufferLeft = true;
  // Another front-end screen than the main menu came up.
  bool otherScreen = false;
};

// Runs the program with the film in its own time; the stop is sent at the fifth picture.
FilmRun RunWithStopAtFifthFrame(GameHarness& game, const std::function<void()>& stop) {
  FilmRun run;
  auto owned = std::make_unique<platform::RecordingAudioBackend>();
  platform::RecordingAudioBackend* audio = owned.get();
  platform::InstallAudioBackend(std::move(owned));
  game.pacedFilm = true;
  VideoPlayer::SetScreenFrameObserver([&](int32_t frame) {
    run.framesShown = frame;
    if (frame == 1) {
      int w = 0, h = 0;
      const auto pixels = GameHarness::BackBuffer(&w, &h);
      run.blueAtFirstFrame = !pixels.empty() && IsFilmBlue(pixels[static_cast<size_t>(h / 2) * w + w / 2]);
      EXPECT_TRUE(qortest::WritePng565(kShotDir / "intro_film.png", pixels, w, h));
    }
    if (frame == 5) {
      if (TheVideoPlayer && TheVideoPlayer->sound) {
        run.heard = TheVideoPlayer->sound;
        const auto buffer = audio->GetBuffer(run.heard);
        run.heardWhilePlaying = buffer.playing;
        run.heardFormat = buffer.format;
      }
      stop();
    }
  });
  game.everyPass = [&] {
    const int32_t id = GameHarness::CurrentScreenId();
    if (id != 0 && id != -1) run.otherScreen = true;
  };
  game.WhenScreen(0, [&] {
    run.menuShown = true;
    run.playingAtMenu = TheVideoPlayer && TheVideoPlayer->IsPlaying();
    run.heardBufferLeft = run.heard != 0 && audio->HasBuffer(run.heard);
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("", 600), 0);
  VideoPlayer::SetScreenFrameObserver(nullptr);
  platform::CloseAudio();
  return run;
}

TEST(IntroFilmProgram, TheFilmIsHeardAndEscapeEndsItWithoutLeavingTheMainMenu) {
  if (!HasFilm()) GTEST_SKIP() << "the sample data has no intro film";
  GameHarness game(qortest::FreshDir("introescape"));
  const FilmRun run = RunWithStopAtFifthFrame(game, [] { GameHarness::PressKey(SDLK_ESCAPE); });
  EXPECT_TRUE(run.blueAtFirstFrame) << "the film's picture, centred on the screen";
  EXPECT_TRUE(run.heardWhilePlaying) << "the sound track plays with the pictures";
  EXPECT_EQ(run.heardFormat.channels, 1);
  EXPECT_EQ(run.heardFormat.samplesPerSec, 22050u);
  EXPECT_GE(run.framesShown, 5);
  EXPECT_LT(run.framesShown, kFilmFrames) << "Escape ended the film before its last picture";
  EXPECT_TRUE(run.menuShown) << "the main menu follows, and the Escape did not end the program there";
  EXPECT_FALSE(run.otherScreen);
  EXPECT_FALSE(run.playingAtMenu);
  EXPECT_FALSE(run.heardBufferLeft) << "its sound stopped with it";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

TEST(IntroFilmProgram, AClickEndsTheFilmAndReachesNoButtonOfTheMenu) {
  if (!HasFilm()) GTEST_SKIP() << "the sample data has no intro film";
  GameHarness game(qortest::FreshDir("introclick"));
  // Where the menu's first button will stand.
  const FilmRun run = RunWithStopAtFifthFrame(game, [] { GameHarness::Click(512, 350 + 16); });
  EXPECT_LT(run.framesShown, kFilmFrames);
  EXPECT_TRUE(run.menuShown);
  EXPECT_FALSE(run.otherScreen) << "the click's release opened none of the menu's screens";
  EXPECT_FALSE(run.playingAtMenu);
}

TEST(IntroFilmProgram, AFolderWithoutTheFilmGoesStraightToTheMenu) {
  GameHarness game(qortest::FreshDir("nofilm"));
  // The folder's own avi folder, empty.
  fs::remove(game.root() / "avi");
  fs::create_directories(game.root() / "avi");
  int frames = 0;
  VideoPlayer::SetScreenFrameObserver([&](int32_t) { ++frames; });
  bool menu = false;
  game.WhenScreen(0, [&] {
    menu = true;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("", 400), 0);
  VideoPlayer::SetScreenFrameObserver(nullptr);
  EXPECT_TRUE(menu);
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
