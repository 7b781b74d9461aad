// The air planners' work statistics: booked per tag, country and unit, written on demand.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/AirMarshal.h"

namespace {

class AIWorkStatisticsTest : public ThreeCountryMap {
 protected:
  void TearDown() override {
    StopAIWorkStatistics();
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

// Outside a recording neither a sample nor a marshal's tick books anything, and nothing is
// written; the next jstart's recording books again.
TEST_F(AIWorkStatisticsTest, SamplesOutsideARecordingBookNothing) {
  ResetAIWorkStatistics();
  StopAIWorkStatistics();
  LandUnit* army = Army(computer, 1, 1);
  ASSERT_NE(army, nullptr);
  { const ProfileSample sample(1772, army, computer); }
  { const ProfileSample sample(811, nullptr, player); }
  AirMarshal* marshal = king->GetAirMarshal();
  ASSERT_NE(marshal, nullptr);
  marshal->NotifyTick(0);
  const AIWorkTables& tables = GetAIWorkStatistics();
  EXPECT_TRUE(tables.byTag.empty());
  EXPECT_TRUE(tables.byCountry.empty());
  EXPECT_TRUE(tables.byUnit.empty());
  WriteAIWorkStatistics();
  EXPECT_EQ(DebugLog(), "");
  ResetAIWorkStatistics();
  { const ProfileSample sample(1772, army, computer); }
  ASSERT_EQ(tables.byTag.count(1772), 1u);
  EXPECT_EQ(tables.byTag.at(1772).count, 1);
  EXPECT_EQ(tables.byUnit.size(), 1u);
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

// Bookings remember where a country or unit booked last: one that is renamed books under its
// new name, and two units of one name share the line.
TEST_F(AIWorkStatisticsTest, SamplesBookUnderTheNamesTheObjectsHaveWhenSampled) {
  ResetAIWorkStatistics();
  LandUnit* first = Army(computer, 1, 1);
  LandUnit* second = Army(computer, 1, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  computer->SetName("Zeta");
  first->SetName("First");
  second->SetName("Other");
  struct Step {
    const char* countryName;
    LandUnit* unit;
    const char* unitName;
  };
  const Step steps[] = {{"Zeta", first, "First"},  {"Zeta", first, "First"},   {"Eta", first, "First"},
                        {"Eta", first, "Renamed"}, {"Eta", second, "Renamed"}, {"Zeta", nullptr, nullptr}};
  for (const Step& step : steps) {
    computer->SetName(step.countryName);
    if (step.unit) step.unit->SetName(step.unitName);
    const ProfileSample sample(1772, step.unit, computer);
  }
  const AIWorkTables& tables = GetAIWorkStatistics();
  std::vector<std::pair<std::string, int32_t>> countries, units;
  for (const auto& [name, entry] : tables.byCountry) countries.emplace_back(name, entry.count);
  for (const auto& [name, entry] : tables.byUnit) units.emplace_back(name, entry.count);
  using Lines = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(countries, (Lines{{"Eta", 3}, {"Zeta", 3}}));
  EXPECT_EQ(units, (Lines{{"First", 3}, {"No unit", 1}, {"Renamed", 2}}));
  EXPECT_EQ(tables.byTag.at(1772).count, 6);
}

// Many units and every country, renamed as they go and sampled in turn: each line counts
// exactly the samples taken under its name, as a plain count by name gives.
TEST_F(AIWorkStatisticsTest, ManyUnitsAndCountriesBookAsAPlainCountByNameDoes) {
  ResetAIWorkStatistics();
  std::vector<LandUnit*> units;
  for (int i = 0; i < 40; ++i) units.push_back(Army(computer, 1, 1));
  const std::vector<Country*> countries = {computer, player, other};
  std::map<std::string, int32_t> byCountry, byUnit;
  for (int round = 0; round < 300; ++round) {
    Country* country = countries[static_cast<size_t>(round * 7) % countries.size()];
    // A few names for many objects: some share a line, some change it between samples.
    country->SetName(("Land " + std::to_string(round % 5)).c_str());
    LandUnit* unit = round % 9 == 0 ? nullptr : units[static_cast<size_t>(round * 13) % units.size()];
    if (unit) unit->SetName(("Unit " + std::to_string((round / 3) % 11)).c_str());
    { const ProfileSample sample(1772 + round % 3, unit, country); }
    ++byCountry[country->GetName()];
    ++byUnit[unit ? unit->GetName() : "No unit"];
  }
  const AIWorkTables& tables = GetAIWorkStatistics();
  std::map<std::string, int32_t> bookedCountries, bookedUnits;
  for (const auto& [name, entry] : tables.byCountry) bookedCountries[name] = entry.count;
  for (const auto& [name, entry] : tables.byUnit) bookedUnits[name] = entry.count;
  EXPECT_EQ(bookedCountries, byCountry);
  EXPECT_EQ(bookedUnits, byUnit);
  EXPECT_EQ(tables.byTag.at(1772).count + tables.byTag.at(1773).count + tables.byTag.at(1774).count, 300);
}

}  // namespace
