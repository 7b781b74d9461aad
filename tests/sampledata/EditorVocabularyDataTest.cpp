// The sample's province table as the editor reads it: its continent names are the editor's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DataChecks.h"
#include "WorldVocabulary.h"

namespace {

namespace fs = std::filesystem;
using namespace sampletest;

TEST(EditorVocabularyData, EveryProvinceContinentIsAVocabularyName) {
  const Bytes bytes = ReadAll(fs::path(QOR_TEST_DATA_DIR) / "db" / "province.csv");
  const auto table = SplitTable(std::string(bytes.begin(), bytes.end()));
  ASSERT_GT(table.size(), 2u);
  ASSERT_EQ(table[0][4], "Continent");
  std::map<std::string, int> provinces;
  for (size_t r = 1; r < table.size(); ++r) {
    ASSERT_GT(table[r].size(), 4u) << r;
    const std::string& continent = table[r][4];
    EXPECT_GE(ContinentIndex(continent), 0) << "province " << table[r][0] << ": " << continent;
    ++provinces[continent];
    // The game's Oceania is filed under Asia, which the game counts it with.
    if (table[r][3] == "Australia") {
      EXPECT_EQ(continent, "Asia") << table[r][0];
    }
  }
  EXPECT_EQ(provinces["-"], 1);  // the empty province 0
  for (const char* name : {"Europe", "Asia", "North America", "South America", "Africa"})
    EXPECT_GT(provinces[name], 0) << name;
}

}  // namespace
