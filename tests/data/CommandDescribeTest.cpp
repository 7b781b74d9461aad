// The player's line for each effect command: numbers, signs and the texts that fill them.
#include <gtest/gtest.h>

#include <string>

#include "core/TextDatabase.h"
#include "data/EventAction.h"
#include "military/ScriptTestSupport.h"

namespace {

class CommandDescribeTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Put("config/text.csv",
        "#;English;x\nEE_NOW;now;x\nEE_ON_UPGRADE;on upgrade;x\nEE_COUNTERATTACK;Counterattack %s%.1f;x\n"
        "EE_MANPOWER;Manpower %s%d;x\nEE_RRISK;Revolt risk %s%d for %d months;x\nEE_US;us;x\n"
        "EE_SURPRISE;Surprise;x\nEE_RESOURCE;%s %s%.0f;x\nRESOURCE_OIL;Oil;x\nRESOURCE_ENERGY;Energy;x\n"
        "EE_N_CONVOY;Convoy of [%s] from %s to %s;x\nEE_TRADE_RESOURCE_NEG;Sell %d %s;x\n"
        "EE_TRADE_RESOURCE_POS;Buy %d %s;x\nEE_NO_EFFECT;No effect;x\nEE_MONEY;Money %.1f;x\n"
        "EE_BROKEN;Broken %s %s %s;x\nEE_SPEED;Speed;x\nEE_SOFT_ATTACK;Soft attack;x\nWHICH_TYPE_LAND;Land units;x\nEE_DELETE_UNIT;Unit %s "
        "disbanded;x\n");
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }
};

TEST_F(CommandDescribeTest, ValuesKeepFiveDigitsAndThePoint) {
  const struct {
    float value;
    const char* text;
  } rows[] = {{12.0f, "12."},       {0.25f, "0.25"},  {0.5f, "0.5"},      {-3.0f, "-3."},
              {1234567.0f, "1.2346e+006"}, {0.001f, "1.e-003"}, {12345.0f, "12345."}, {0.0f, "0."}};
  for (const auto& row : rows) EXPECT_EQ(EventCommand::ValueText(row.value), row.text) << row.value;
}

TEST_F(CommandDescribeTest, SignsRoundingAndTheFixedFormats) {
  const struct {
    int32_t type;
    float value;
    int32_t which, when;
    const char* text;
  } rows[] = {
      {215, 0.4f, 0, 0, "Counterattack 0.4"},        // nearest gives 0: no sign
      {8, 0.4f, 0, 0, "Manpower +0"},                 // strictly above 0
      {1, 3.0f, 0, 0, "Revolt risk +3 for 12 months"},
      {1, -2.0f, 4, 0, "Revolt risk -2 for 4 months"},
      {145, 5.0f, 3, 0, "Surprise us +5%"},
      {145, 5.0f, 12, 0, "Surprise Unknown Which Type +5%"},
      {72, 0.0f, 0, 5, "Convoy of [Oil, Energy] from  to "},
      {72, 0.0f, 0, 0, "Convoy of [] from  to "},
      {242, -300.0f, 1, 0, "Sell 300 Energy"},
      {243, 40.0f, 0, 0, "Oil +40"},
      {269, 1.0f, 0, 0, "No effect"},
      {90, 12.5f, 0, 0, "Money 12.5"},
      {115, 12.0f, 0, 0, "Land units: Speed 12. now"},
      {97, 0.0f, -1, 0, "Unit -1 disbanded"},
      {2, 0.0f, 0, 0, "A Not-yet described Event Command"},
      {300, 0.0f, 0, 0, "A Not-yet described Event Command"},
      {33, 0.0f, 0, 0, ""},
  };
  for (const auto& row : rows) {
    EventCommand c;
    c.type = row.type;
    c.value = row.value;
    c.which = row.which;
    c.when = row.when;
    c.categoryFlag = row.type == 115;
    EXPECT_EQ(c.Describe(), row.text) << row.type;
  }
}

TEST_F(CommandDescribeTest, HalvesGoToTheEvenNeighbour) {
  EventCommand c;
  c.type = 98;  // soft_attack
  c.categoryFlag = 1;
  c.which = 0;
  c.when = 1;
  c.value = 2.5f;
  EXPECT_EQ(c.Describe(), "Land units: Soft attack +2 on upgrade");
  c.value = 3.5f;
  c.when = 2;
  EXPECT_EQ(c.Describe(), "Land units: Soft attack +4 now");
}

}  // namespace
