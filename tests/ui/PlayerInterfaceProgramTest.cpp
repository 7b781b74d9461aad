// The player's interface in a running game, through input only: the 1936 scenario as Germany,
// the buttons around the map in their places, and a map-mode button clicked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "world/Map.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

using Rgb = qortest::PixelRgb;
using qortest::Near;
using qortest::PixelAt;

// The sample pictures' faces: steel when up, darker when pressed, greyed when disabled (the
// button of the map mode shown, a zoom button at the end of the zoom).
constexpr Rgb kUp{70, 84, 96};
constexpr Rgb kPressed{49, 58, 67};
constexpr Rgb kDisabled{114, 117, 120};

// A button's face a few pixels inside its top-left corner, clear of its outline, bevel and mark.
Rgb FaceOf(const std::vector<uint16_t>& pixels, int w, int x, int y) { return PixelAt(pixels, w, x + 4, y + 4); }

struct Spot {
  const char* name;
  int x, y;
};

// Where the layout puts the buttons on a map panel, and the faces there.
const Spot kPlaces[] = {
    {"terrain map mode", 8, 744},   {"political map mode", 32, 744}, {"tenth map mode", 224, 744},
    {"zoom in", 230, 672},          {"zoom out", 230, 720},         {"army list", 48, 62},
    {"arrows", 185, 24},            {"technology", 380, 24},        {"statistics", 860, 24},
    {"intelligence", 220, 24},      {"menu", 952, 48},
};

TEST(PlayerInterfaceProgram, TheButtonsStandInTheirPlacesAndAMapModeButtonStaysDown) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Shown, PoliticalClicked, TerrainClicked, Done } step = Step::Starting;
  int waited = 0;
  std::vector<Rgb> faces;
  Rgb politicalDown{}, politicalAfter{}, terrainDown{};
  int32_t startMode = -1, startZoom = -1, modeAfterFirst = -1;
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
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        ASSERT_EQ(w, 1024);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_buttons.png", pixels, w, h));
        for (const Spot& s : kPlaces) faces.push_back(FaceOf(pixels, w, s.x, s.y));
        startMode = TheMap ? TheMap->GetMapMode() : -1;
        startZoom = TheMap ? TheMap->GetZoom() : -1;
        GameHarness::Click(32 + 11, 744 + 11);
        step = Step::PoliticalClicked;
        waited = 0;
        return;
      }
      case Step::PoliticalClicked:
      case Step::TerrainClicked: {
        // The pointer leaves the button, so that the picture shows its state, not the hover.
        if (waited == 2) GameHarness::CentrePointer();
        if (waited < 6) return;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        waited = 0;
        if (step == Step::PoliticalClicked) {
          politicalDown = FaceOf(pixels, w, 32, 744);
          modeAfterFirst = TheMap ? TheMap->GetMapMode() : -1;
          GameHarness::Click(8 + 11, 744 + 11);
          step = Step::TerrainClicked;
          return;
        }
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "interface_map_mode_down.png", pixels, w, h));
        terrainDown = FaceOf(pixels, w, 8, 744);
        politicalAfter = FaceOf(pixels, w, 32, 744);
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
  ASSERT_EQ(faces.size(), std::size(kPlaces));
  // The button of the map mode shown is disabled: the first along the bottom shows mode 1,
  // the second mode 0.
  ASSERT_EQ(startMode, 1) << "the game opens in map mode 1";
  for (size_t i = 0; i < faces.size(); ++i) {
    const std::string name = kPlaces[i].name;
    const bool disabled = name == "terrain map mode" || (name == "zoom in" && startZoom == 0) ||
                          (name == "zoom out" && startZoom == 3);
    EXPECT_TRUE(Near(faces[i], disabled ? kDisabled : kUp))
        << kPlaces[i].name << " is not at (" << kPlaces[i].x << ", " << kPlaces[i].y << ") as "
        << (disabled ? "disabled" : "up") << ": " << faces[i].r << "," << faces[i].g << "," << faces[i].b;
  }
  // The second button clicked stays down, or is disabled once its command has shown its mode.
  const bool switched = modeAfterFirst == 0;
  EXPECT_TRUE(Near(politicalDown, switched ? kDisabled : kPressed)) << "the clicked map-mode button";
  // The first one: disabled while mode 1 is shown, and again once its command brought it back.
  EXPECT_TRUE(Near(terrainDown, kDisabled)) << "the button of the mode shown";
  EXPECT_TRUE(Near(politicalAfter, switched ? kUp : kPressed)) << "released with its group once its mode is left";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
