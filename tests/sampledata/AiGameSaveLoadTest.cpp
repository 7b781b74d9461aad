// The sample 1936 game under the computer opponent, Germany at war with Czechoslovakia and its
// allies, every country computer-run: saved, loaded and saved again before the loaded game's first hour, the two saved
// games are the same bytes. The agents of a loaded game start anew and learn of the running wars
// at its start; what they make of them waits for the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "core/Identity.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/SavedGameDiff.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Country* Tagged(const char* tag) { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(tag))); }

// The war as the diplomacy server sets it up on the authority.
void DeclareWar(uint32_t attacker, uint32_t defender) {
  ExecEvent(new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, TypedId(3, attacker), NewTypedId(), NewTypedId(), NewTypedId(),
                              attacker, defender, 0));
}

TEST(AiGameSaveLoad, ALoadedGameSavesTheSameBytesBeforeItsFirstHour) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("aigame-save-load");
  qortest::MakeDataFolder(root);
  const fs::path saves = root / "scenarios" / "save games";
  Scheduler* const programScheduler = TheScheduler;
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.RunDays(5));
    const uint32_t ger = FindCountryByTag("GER"), cze = FindCountryByTag("CZE");
    Country* czechs = Tagged("CZE");
    ASSERT_TRUE(Tagged("GER") && czechs);
    DeclareWar(ger, cze);
    ASSERT_TRUE(czechs->IsAtWarWith(ger));
    // Long enough for the fronts to be manned and the garrisons to take what is left over.
    ASSERT_TRUE(game.RunDays(20));
    // Czechoslovakia may be gone by now; its allies fight on.
    ASSERT_TRUE(Tagged("GER")->IsAtWar()) << "the war runs on";
    ASSERT_TRUE(game.Save("scenarios\\save games\\first.kqg"));
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  EXPECT_EQ(TheScheduler, programScheduler) << "the program's scheduler is back once the game is gone";
  const std::string first = ReadBytes(saves / "first.kqg");
  ASSERT_GT(first.size(), 100000u);
  {
    qortest::AiGame loaded((root / "").string(), true, qortest::AiGame::kSeed, 4, "scenarios\\save games\\first.kqg");
    ASSERT_TRUE(loaded.Started());
    EXPECT_TRUE(Tagged("GER")->IsAtWar()) << "the war is read back";
    // Under the name it was read from: the header names the file.
    ASSERT_TRUE(loaded.Save("scenarios\\save games\\first.kqg"));
    for (const std::string& prompt : loaded.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  const std::string second = ReadBytes(saves / "first.kqg");
  if (first != second) std::ofstream(saves / "as-saved.kqg", std::ios::binary) << first;
  EXPECT_EQ(qortest::FirstDifference(first, second), "") << "the saved game read back and written again";
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
