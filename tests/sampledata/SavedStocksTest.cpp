// The sample 1936 game saved at its first hour and loaded again: every country's stocks come
// back as the saved game wrote them, a decimal number with four decimals. A float near 1000
// has finer steps than that, so a loaded stock may differ from the one saved by less than half
// of the fourth decimal, and by nothing more.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStockNames[] = {"money", "manpower", "supplies", "oil", "metal", "energy", "rare_materials"};
constexpr int kStocks = 7;

struct Stocks {
  int32_t index = 0;
  float value[kStocks] = {};
  float copy[kStocks] = {};  // the copies a load sets with each
};

std::vector<Stocks> Gather() {
  std::vector<Stocks> out;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* c = GetCountryByIndex(i);
    if (!c) continue;
    Stocks s{i, {c->money, c->manpower, c->supplies, c->oil, c->metal, c->energy, c->rare_materials}, {}};
    static constexpr int kCopy[kStocks] = {5, 6, 4, 0, 1, 2, 3};  // the copies' places
    for (int k = 0; k < kStocks; ++k) s.copy[k] = c->previous_stockpiles[kCopy[k]];
    out.push_back(s);
  }
  return out;
}

// The value as written and read back: "%.4f", then the nearest float to that text.
float AsWritten(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return static_cast<float>(std::strtod(text, nullptr));
}

TEST(SavedStocks, ALoadedGameHasTheStocksAsTheSavedGameWroteThem) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("saved-stocks");
  qortest::MakeDataFolder(root);
  std::vector<Stocks> saved, loaded;
  {
    qortest::AiGame game((root / "").string(), false);
    ASSERT_TRUE(game.Started());
    saved = Gather();
    ASSERT_TRUE(game.Save("scenarios\\save games\\hour0.kqg"));
  }
  {
    qortest::AiGame game((root / "").string(), false, qortest::AiGame::kSeed, 4, "scenarios\\save games\\hour0.kqg");
    ASSERT_TRUE(game.Started());
    loaded = Gather();
  }
  ASSERT_GT(saved.size(), 20u);
  ASSERT_EQ(saved.size(), loaded.size()) << "the same countries in play";
  int rounded = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    ASSERT_EQ(saved[i].index, loaded[i].index);
    const std::string tag = GetCountryTagRecord(static_cast<uint32_t>(saved[i].index)).tag;
    for (int k = 0; k < kStocks; ++k) {
      EXPECT_EQ(loaded[i].value[k], AsWritten(saved[i].value[k])) << tag << ' ' << kStockNames[k];
      EXPECT_EQ(loaded[i].copy[k], loaded[i].value[k]) << tag << ' ' << kStockNames[k] << "'s copy";
      rounded += loaded[i].value[k] != saved[i].value[k];
    }
  }
  // Stocks near 1000 at the game's start: some of them do lose their last binary digits.
  EXPECT_GT(rounded, 0);
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
