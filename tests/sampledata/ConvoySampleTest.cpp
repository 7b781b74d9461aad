// Britain's convoy in the 1936 scenario and the texts of orders and convoys in the sample
// language file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "core/FormatArgs.h"
#include "rules/Convoy.h"

namespace fs = std::filesystem;

namespace {

using sampletest::Scenario1936;

// The route is checked from its ends inwards: two British ports on different continents, the last
// in the capital's region, with nothing but sea between them.
TEST_F(Scenario1936, BritainShipsHomeFromAnOverseasPortBySea) {
  Read("scenarios\\1936.kqg");
  const Country* britain = Tagged("ENG");
  ASSERT_NE(britain, nullptr);
  ASSERT_EQ(britain->convoys.GetCount(), 1u);
  const auto* convoy = dynamic_cast<const Convoy*>(britain->convoys.GetHead()->value);
  ASSERT_NE(convoy, nullptr);
  // Three stops are the least for port, sea, port. This also guarantees that the loop over the
  // middle of the route checks at least one province.
  ASSERT_GE(convoy->route.GetCount(), 3u);
  const Province* start = GetProvince(convoy->GetStartProvince());
  const Province* end = GetProvince(convoy->GetEndProvince());
  for (const Province* port : {start, end}) {
    EXPECT_TRUE(port->IsLand());
    EXPECT_GT(port->port_sea_zone, 0) << "a port";
    EXPECT_EQ(port->owner, britain);
  }
  EXPECT_NE(start->continent, end->continent) << "from overseas";
  EXPECT_EQ(end->region, GetProvince(britain->capital)->region) << "home";
  // Starts after the head and stops before the tail, since those two are the land ports.
  for (auto* n = convoy->route.GetHead()->next; n != convoy->route.GetTail(); n = n->next)
    EXPECT_TRUE(GetProvince(n->value)->IsSea()) << n->value;
  EXPECT_GE(convoy->transports, convoy->GetTransportsNeeded());
  EXPECT_EQ(convoy->GetOwner(), britain);
}

// Needs no scenario, only the language file, so it runs without the fixture.
TEST(OrderTextsSample, EveryTextTakesTheArgumentsTheGameGives) {
  std::map<std::string, std::string> texts;
  const sampletest::Bytes b = sampletest::ReadAll(fs::path(QOR_TEST_DATA_DIR) / "config" / "text.csv");
  // Lines with a single field have no text and are skipped. If a key is repeated, emplace keeps
  // its first text.
  for (const auto& fields : sampletest::SplitTable(std::string(b.begin(), b.end())))
    if (fields.size() > 1) texts.emplace(fields[0], fields[1]);
  // A key absent from the table counts as a failure, just like a text whose format does not match.
  const auto fits = [&](const char* key, std::initializer_list<FormatArg> args) {
    const auto it = texts.find(key);
    return it != texts.end() && IsFormatForArgs(it->second.c_str(), args);
  };
  EXPECT_TRUE(fits("NEXTPART", {"1 May 1936"}));
  EXPECT_TRUE(fits("SERIESFINISHED", {"1 May 1936"}));
  EXPECT_TRUE(fits("CURR_GEARINGBONUS", {25.0, 50.0}));
  EXPECT_TRUE(fits("CONVOYLOSSES", {2, 1}));
  EXPECT_TRUE(fits("CONVOYWHERE", {"Gibraltar", "London", "Biscay"}));
  // These labels are checked against an empty argument list, and the key is printed to tell which
  // one failed.
  for (const char* key : {"CIW_TRANSPORTS", "CIW_ESCORTS", "HPROV_IC", "HPROV_CFORT", "HPROV_FORT", "HPROV_AA",
                          "HPROV_INFRA", "HPROV_AIR_BASE", "HPROV_NAVAL_BASE", "HPROV_RADAR_STATION",
                          "HPROV_NUCLEAR_REACTOR", "HPROV_ROCKET_TEST"})
    EXPECT_TRUE(fits(key, {})) << key;
}

}  // namespace
