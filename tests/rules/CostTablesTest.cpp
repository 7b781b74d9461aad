/*
 * Writes a convoy_costs.txt into a test data directory, loads it and reads the costs back by kind
 * number. The fixture swaps the parse error exit for one that throws, so a bad file ends in an
 * exception the test can catch. That exit is set after the base set-up and cleared before the base
 * tear-down.
 */
#include "rules/CostTables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/ScriptReader.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class CostTablesTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
};

TEST_F(CostTablesTest, ConvoyCostsByBlockName) {
  Put("db/convoy_costs.txt",
      "transports = { cost = 2.5 buildtime = 60 manpower = 0.1 size = 5 }\n"
      "escorts = { cost = 3 buildtime = 90 manpower = 0.2 size = 4 }\n"
      "barges = { cost = 7 buildtime = 11 }\n");
  LoadConvoyCosts();
  struct Case {
    int32_t kind;
    float cost;
    uint16_t days;
    float manpower, size;
  };
  // The barges block names no manpower or size, so both read 0. Kinds 3 and -1 have no block and
  // give an entry of zeros.
  for (const Case& c : {Case{0, 2.5f, 60, 0.1f, 5.0f}, Case{1, 3.0f, 90, 0.2f, 4.0f}, Case{2, 7.0f, 11, 0.0f, 0.0f},
                        Case{3, 0.0f, 0, 0.0f, 0.0f}, Case{-1, 0.0f, 0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.kind);
    const CostEntry& e = GetConvoyCostEntry(c.kind);
    EXPECT_FLOAT_EQ(e.cost, c.cost);
    EXPECT_EQ(e.buildtime, c.days);
    EXPECT_FLOAT_EQ(e.manpower, c.manpower);
    EXPECT_FLOAT_EQ(e.size, c.size);
    EXPECT_FLOAT_EQ(GetConvoyCost(c.kind), c.cost);
  }
}

TEST_F(CostTablesTest, AnUnknownKeyStopsTheLoad) {
  Put("db/convoy_costs.txt", "escorts = { cost = 3 speed = 2 }\n");
  try {
    LoadConvoyCosts();
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unknown Type in convoy_costs.txt"), std::string::npos);
  }
}

}  // namespace
