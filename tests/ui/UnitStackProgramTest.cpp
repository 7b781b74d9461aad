// The map's unit stacks in the running program: the sample 1936 game as Germany, drawn once
// with figures and once with counters (the user's counters option in config.kq), with
// Germany's stacks, its neighbours' and the building site near Berlin in view.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// The map view's pixels after the game has run a few frames with the option.
std::vector<uint16_t> MapShot(bool counters, const char* name) {
  const fs::path root = qortest::FreshDir(counters ? "counters" : "figures");
  GameHarness game(root);
  {
    UserSettings settings;
    settings.counters = counters ? 1 : 0;
    const std::vector<uint8_t> record = settings.ToRecord();
    std::ofstream(root / "config.kq", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }
  game.manualClock = true;
  qortest::StartAsGermany start;
  std::vector<uint16_t> shot;
  int waited = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step() || !shot.empty()) return;
    if (++waited == 2) {
      // The player centres the map on Berlin with a click on the minimap.
      const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
      const Province* berlin = germany ? germany->GetCapitalProvince() : nullptr;
      ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
    }
    if (waited < 12) return;
    int w = 0, h = 0;
    shot = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, w, h));
    GameHarness::PushQuit();
  };
  EXPECT_EQ(game.Run("", 4000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  return shot;
}

TEST(UnitStackProgram, TheMapShowsTheStacksAsFiguresOrAsCounters) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const std::vector<uint16_t> figures = MapShot(false, "unit_stacks_figures.png");
  const std::vector<uint16_t> counters = MapShot(true, "unit_stacks_counters.png");
  ASSERT_FALSE(figures.empty());
  ASSERT_EQ(figures.size(), counters.size());
  // The option changes what the map shows.
  size_t differing = 0;
  for (size_t i = 0; i < figures.size(); ++i) differing += figures[i] != counters[i] ? 1 : 0;
  EXPECT_GT(differing, 200u);
}

}  // namespace
