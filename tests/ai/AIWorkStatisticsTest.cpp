// The air planners' work statistics: booked per tag, country and unit, written on demand.
#include "ai/agents/AIWorkStatistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/agents/AirMarshal.h"
#include "ThreeCountryMap.h"

namespace {

class AIWorkStatisticsTest : public ThreeCountryMap {
 protected:
  void TearDown() override {
    ResetAIWorkStatistics();
    ThreeCountryMap::TearDown();
  }
  std::string DebugLog() const {
    std::ifstream in(dir / "savedebug.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(AIWorkStatisticsTest, WritingRightAfterAResetWritesNothing) {
  { const ProfileSample sample(264, nullptr, computer); }
  ResetAIWorkStatistics();
  WriteAIWorkStatistics();
  EXPECT_EQ(DebugLog(), "");
}

TEST_F(AIWorkStatisticsTest, OneMarshalTickCountsOnceForItsTagItsCountryAndNoUnit) {
  ResetAIWorkStatistics();
  AirMarshal* marshal = king->GetAirMarshal();
  ASSERT_NE(marshal, nullptr);
  marshal->NotifyTick(0);
  const AIWorkTables& tables = GetAIWorkStatistics();
  ASSERT_EQ(tables.byTag.count(264), 1u);
  EXPECT_EQ(tables.byTag.at(264).count, 1);
  ASSERT_EQ(tables.byCountry.count(computer->GetName()), 1u);
  EXPECT_EQ(tables.byCountry.at(computer->GetName()).count, 1);
  ASSERT_EQ(tables.byUnit.count("No unit"), 1u);
  EXPECT_EQ(tables.byUnit.at("No unit").count, 1);
}

TEST_F(AIWorkStatisticsTest, TheTablesAreWrittenTagsFirstThenNamesInByteOrder) {
  ResetAIWorkStatistics();
  computer->SetName("Zeta");
  player->SetName("Alpha");
  for (int tag : {1772, 264, 1772}) {
    const ProfileSample sample(tag, nullptr, tag == 264 ? player : computer);
  }
  WriteAIWorkStatistics();
  const std::string log = DebugLog();
  std::istringstream lines(log);
  std::string line;
  std::vector<std::string> heads;
  while (std::getline(lines, line)) {
    // The cycles differ from run to run: the line up to them.
    heads.push_back(line.substr(0, line.rfind('\t')));
  }
  EXPECT_EQ(heads, (std::vector<std::string>{"LineSample\t264\t1", "LineSample\t1772\t2", "CountrySample\tAlpha\t1",
                                             "CountrySample\tZeta\t2", "CountrySample\tNo unit\t3"}));
}

}  // namespace
