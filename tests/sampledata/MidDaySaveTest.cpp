// The sample 1936 game saved at an odd hour of the day, when the hourly updates have moved the
// provinces, units and countries since midnight: read back, it stands at the same hour and
// writes the same bytes again. A day later, in the loaded game as in the game that ran on, the
// ids drawn since the save all named the weather's new patterns (the loaded game's start
// redraws the weather): reading the units and divisions back drew none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/GameDate.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/SavedGameDiff.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMidDay = "scenarios\\save games\\midday.kqg";
constexpr const char* kDayAfter = "scenarios\\save games\\dayafter.kqg";

// The numbers of the runtime ids of this machine in the saved text after the marker.
std::set<uint32_t> IdsAfter(const std::string& text, const std::string& marker) {
  static const std::string kId = "id = { type = 4712 id = ";
  std::set<uint32_t> ids;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const size_t id = text.find(kId, at + marker.size());
    if (id != std::string::npos && id - at < marker.size() + 32)
      ids.insert(static_cast<uint32_t>(std::stoul(text.substr(id + kId.size(), 10))));
  }
  return ids;
}

// The last id the header gives for this machine's type: the numbering goes on from it.
uint32_t LastId(const std::string& text) {
  const size_t at = text.find("    id = { type = 4712 id = ");
  return at == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(text.substr(at + 28, 10)));
}

// The ids drawn since the saved last id, and those of them that name weather patterns.
void ExpectOnlyPatternsDrawn(const std::string& dayAfter, uint32_t savedLast, const char* game) {
  const uint32_t last = LastId(dayAfter);
  ASSERT_GE(last, savedLast) << game;
  std::set<uint32_t> patterns;
  for (uint32_t id : IdsAfter(dayAfter, "pattern = {"))
    if (id > savedLast) patterns.insert(id);
  EXPECT_EQ(patterns.size(), last - savedLast)
      << game << ": of the " << last - savedLast << " ids drawn since the save, " << patterns.size()
      << " name weather patterns";
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MidDaySave, AGameSavedAtThirteenHoursLoadsAndRunsItsNextDayAsTheUnsavedOne) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("midday-save");
  qortest::MakeDataFolder(root);
  const fs::path saves = root / "scenarios" / "save games";
  GameDate savedAt;
  std::string unsavedDayAfter;
  {
    qortest::AiGame game((root / "").string(), false);
    ASSERT_TRUE(game.Started());
    GameDate until = game.Date();
    until.AddHours(2 * 24 + 13);
    ASSERT_TRUE(game.RunUntil(until));
    savedAt = game.Date();
    ASSERT_EQ(int{savedAt.hour}, 13) << "saved in the middle of the day";
    ASSERT_TRUE(game.Save(kMidDay));
    ASSERT_TRUE(game.RunDays(1));
    ASSERT_TRUE(game.Save(kDayAfter));
    unsavedDayAfter = ReadBytes(saves / "dayafter.kqg");
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  const std::string midDay = ReadBytes(saves / "midday.kqg");
  ASSERT_GT(midDay.size(), 100000u);
  ASSERT_GT(unsavedDayAfter.size(), 100000u);
  {
    qortest::AiGame loaded((root / "").string(), false, qortest::AiGame::kSeed, 4, kMidDay);
    ASSERT_TRUE(loaded.Started());
    const GameDate at = loaded.Date();
    EXPECT_TRUE(at.year == savedAt.year && at.month == savedAt.month && at.day == savedAt.day &&
                at.hour == savedAt.hour)
        << "read back at day " << int{at.day} << " of month " << int{at.month} << ", " << int{at.hour} << "h";
    ASSERT_TRUE(loaded.Save(kMidDay));
    EXPECT_EQ(qortest::FirstDifference(midDay, ReadBytes(saves / "midday.kqg")), "")
        << "the mid-day game read back and written again";
    ASSERT_TRUE(loaded.RunDays(1));
    ASSERT_TRUE(loaded.Save(kDayAfter));
    for (const std::string& prompt : loaded.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  const std::string loadedDayAfter = ReadBytes(saves / "dayafter.kqg");
  const uint32_t savedLast = LastId(midDay);
  ASSERT_GT(savedLast, 0u) << "the mid-day save gives its last id";
  ExpectOnlyPatternsDrawn(unsavedDayAfter, savedLast, "the game that ran on");
  ExpectOnlyPatternsDrawn(loadedDayAfter, savedLast, "the loaded game");
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
