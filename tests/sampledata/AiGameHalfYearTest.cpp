// The sample 1936 game played by the computer alone for 180 days in this process: under the
// sanitizers every read of freed memory, overflow or other undefined behaviour on the way stops
// the program, so the case passing is the whole check. The end is saved with the game's writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 180;

TEST(AiGameHalfYear, PlaysHalfAYearAndSavesWithoutAReport) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("aigame-half-year");
  qortest::MakeDataFolder(root);
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    const GameDate start = game.Summary().date;
    ASSERT_TRUE(game.RunDays(kDays)) << "the clock stood still";
    const qortest::AiGameSummary summary = game.Summary();
    EXPECT_EQ(summary.date.ToHours() - start.ToHours(), kDays * 24) << "every day was played";
    ASSERT_TRUE(game.Save());
    qortest::AiGame::Print(summary, stdout);
    std::fflush(stdout);
    // Nobody is there to answer: the game raises no prompt.
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  EXPECT_GT(fs::file_size(root / "scenarios" / "save games" / "aigame.kqg"), 100000u);
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
