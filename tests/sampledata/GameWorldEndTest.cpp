// The end of a game takes every unit with it, also one whose deletion was asked for in the game's
// last moment: it has left its owner's list, and its kill event was still queued.
#include <gtest/gtest.h>

#include <filesystem>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Unit.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

TEST(GameWorldEnd, AUnitWhoseDeletionIsStillQueuedGoesWithTheGame) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("game-world-end");
  qortest::MakeDataFolder(root);
  const int32_t before = Unit::GetLiveCount();
  {
    qortest::AiGame game((root / "").string(), false);
    ASSERT_TRUE(game.Started());
    Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
    ASSERT_NE(germany, nullptr);
    Unit* unit = nullptr;
    for (ListNode<Unit*>* n = germany->units.GetHead(); n && !unit; n = n->next)
      if (!n->deleted && n->value && n->value->IsLand()) unit = n->value;
    ASSERT_NE(unit, nullptr);
    const int32_t listed = static_cast<int32_t>(germany->units.GetCount());
    germany->DeleteUnit(*unit->GetTypedId());
    // Off the list at once; the unit itself waits for its kill event, which never runs here.
    EXPECT_EQ(static_cast<int32_t>(germany->units.GetCount()), listed - 1);
    EXPECT_GT(Unit::GetLiveCount(), before);
  }
  EXPECT_EQ(Unit::GetLiveCount(), before);
}

}  // namespace
