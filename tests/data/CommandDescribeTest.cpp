// The player's line for each effect command: numbers, signs and the texts that fill them.
#include <gtest/gtest.h>

#include <string>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/CommandHost.h"
#include "data/EventAction.h"
#include "military/ScriptTestSupport.h"
#include "support/ScopedIdRegistries.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

// Every expected line in these tests is built from the small text table written here, so a changed
// text or key must be changed in the expectations too.
class CommandDescribeTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because Put relies on it, and the table must be written before
    // LoadAll reads it. TearDown goes the other way round.
    ScriptTest::SetUp();
    Put("config/text.csv",
        "#;English;x\nEE_NOW;now;x\nEE_ON_UPGRADE;on upgrade;x\nEE_COUNTERATTACK;Counterattack %s%.1f;x\n"
        "EE_MANPOWER;Manpower %s%d;x\nEE_RRISK;Revolt risk %s%d for %d months;x\nEE_US;us;x\n"
        "EE_SURPRISE;Surprise;x\nEE_RESOURCE;%s %s%.0f;x\nRESOURCE_OIL;Oil;x\nRESOURCE_ENERGY;Energy;x\n"
        "EE_N_CONVOY;Convoy of [%s] from %s to %s;x\nEE_TRADE_RESOURCE_NEG;Sell %d %s;x\n"
        "EE_TRADE_RESOURCE_POS;Buy %d %s;x\nEE_NO_EFFECT;No effect;x\nEE_MONEY;Money %.1f;x\n"
        "EE_BROKEN;Broken %s %s %s;x\nEE_SPEED;Speed;x\nEE_SOFT_ATTACK;Soft attack;x\nWHICH_TYPE_LAND;Land units;x\nEE_DELETE_UNIT;Unit %s "
        "disbanded;x\nSNAME_INFANTRY;Inf;x\nMODEL_0_2;Rifles of 1936;x\nMODEL_GER_0_2;Grenadiers 36;x\n"
        "EE_NEW_MODEL;new model;x\nEE_SCRAP_MODEL;%s %s scrapped;x\nEE_END_PATTERN;%s over %s ends;x\n"
        "WEATHER_RAINING;Rain;x\nEE_CHANGE_CAMPAIGN;On to %s;x\n");
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }
};

// Five significant digits are kept, trailing zeros fall away and the point stays: 12 gives "12.",
// while 1234567 needs an exponent, always written with three digits here. 12345 just fits without
// one; 0.001 already takes one.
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
      {145, 5.0f, 3, 0, "Surprise us +5\\%"},
      {145, 5.0f, 12, 0, "Surprise Unknown Which Type +5\\%"},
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

// 2.5 becomes 2 and 3.5 becomes 4. Rounding halves upwards would give 3 for the first, cutting
// them off 3 for the second, so the pair tells the three ways apart.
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

// The host answers a scenario's name as the game session would read it.
class NamingHost : public CommandHost {
 public:
  int32_t GetEventCountry(const NamedObject&) override { return 0; }
  TypedId GetEventId(const GameEvent&) override { return kNullId; }
  void SleepEvent(NamedObject&) override {}
  // Counts the calls, so that a test can show that describing a command does not carry it out.
  bool SwitchScenario(const char*, int32_t, bool) override {
    ++switches;
    return true;
  }
  void DeclareWinner(int32_t, const TypedId&) override {}
  void SetKingCountryValue(Country&, uint32_t, float) override {}
  // The answer is the same for every name, so the test's text can only have come from the host;
  // asked shows which name was passed.
  std::string PeekScenarioName(const char* name) override {
    asked = name;
    return "Road to War";
  }
  std::string asked;
  int switches = 0;
};

TEST_F(CommandDescribeTest, ModelsWeatherPatternsAndTheNextCampaign) {
  // Declared first, so the registries outlive the pattern, which takes an id from them and is
  // deleted before the end of the test.
  qortest::ScopedIdRegistries ids;
  CreateProvinceArray(8);
  GetProvince(3)->SetName("Ruhr");
  GetProvince(3)->weather = 2;
  auto* pattern = new WeatherPattern();
  pattern->centre = 3;
  const TypedId patternId = *pattern->GetTypedId();
  NamingHost host;
  InstallCommandHost(&host);

  // The name is copied into the command's fixed array; snprintf cuts one that is too long and
  // still ends it with a zero.
  auto describe = [](int32_t type, int32_t which, float value, const char* name = "") {
    EventCommand c;
    c.type = type;
    c.which = which;
    c.value = value;
    std::snprintf(c.name, sizeof c.name, "%s", name);
    return c.Describe();
  };
  // Without a local player the model has no name; with one, the country's own name wins.
  EXPECT_EQ(describe(131, 0, 2.0f), "Inf new model: ");
  EXPECT_EQ(describe(252, 0, 2.0f), "Inf  scrapped");
  auto* ger = new Country(5);
  // The tag is part of the text's key: for type 0 and model 2, MODEL_GER_0_2 is preferred to
  // MODEL_0_2, so "Grenadiers 36" appears and not "Rifles of 1936".
  std::snprintf(ger->tag, sizeof ger->tag, "GER");
  CountryTable[5] = ger;
  CountryControllerTable[5] = 1;
  EXPECT_EQ(describe(131, 0, 2.0f), "Inf new model: Grenadiers 36");
  EXPECT_EQ(describe(252, 0, 2.0f), "Inf Grenadiers 36 scrapped");
  // Searching backwards from position 0 can match only at the start, so this asks whether the line
  // begins with an empty type name. What follows the colon is left open.
  EXPECT_EQ(describe(131, 999, 2.0f).rfind(" new model: ", 0), 0u) << "a number that names no type";

  // The pattern's id travels in two fields, its type in which and its number in the float value.
  EXPECT_EQ(describe(265, patternId.type, static_cast<float>(patternId.id)), "Rain over Ruhr ends");
  EXPECT_EQ(describe(265, patternId.type, static_cast<float>(patternId.id + 1000)), "") << "no such pattern";
  // This value does not fit a 32-bit integer, so it must give an empty line and not a converted
  // number.
  EXPECT_EQ(describe(265, -1, 3.0e10f), "");

  EXPECT_EQ(describe(36, 0, 0.0f, "1939.kqg"), "On to Road to War");
  EXPECT_EQ(host.asked, "1939.kqg");
  EXPECT_EQ(host.switches, 0) << "describing switches nothing";

  // The host is a local object and must be taken out before it goes. The command is still
  // described then, with an empty name.
  InstallCommandHost(nullptr);
  EXPECT_EQ(describe(36, 0, 0.0f, "1939.kqg"), "On to ");
  // The table entry is cleared before the country is deleted, so no later test finds a dangling
  // pointer there.
  CountryControllerTable[5] = 0;
  CountryTable[5] = nullptr;
  delete ger;
  delete pattern;
  DestroyProvinceArray();
}

}  // namespace
