// The preference file a country binds while a game runs: the upgrade permissions it passes on
// once the game has started, and the handlers that look for a new file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "country/AIPreferences.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "core/DataPath.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "rules/RequestWorld.h"
#include "support/TestDir.h"

namespace {

GameFacts g_game;

class CountryAIFileTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    root = qortest::FreshDir();
    platform::SetDataRoot(root.string());
    ModFolder[0] = '\0';
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    Put("ai/GER_1935.ai", "war = 35");
    Put("ai/ITA.ai", "war = 1");
    Put("ai/minor_default.ai", "war = 2");
    std::snprintf(A().tag, sizeof A().tag, "GER");
    std::snprintf(B().tag, sizeof B().tag, "ITA");
    g_game = {};
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    RequestWorld::TearDown();
  }
  void Put(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << bytes;
    platform::ClearPathCache();
  }

  std::filesystem::path root;
  std::vector<std::string> prompts;
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, +[]() -> GameFacts* { return &g_game; }};
};

TEST_F(CountryAIFileTest, AComputerRunCountryOfAStartedGamePassesItsUpgradePermissions) {
  struct Case {
    bool computer, started;
    size_t events;
  } const cases[] = {{true, true, 58}, {true, false, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    delivered.clear();
    TheScheduler->Clear();
    TheScheduler->SendOutgoing();
    LeaderOf(kA).computer = c.computer;
    g_game.started = c.started;
    A().LoadAIFile("GER_1935.ai");
    EXPECT_STREQ(A().ai_file, "GER_1935.ai");
    ASSERT_EQ(delivered.size(), c.events) << c.computer << c.started;
    // Each is marked to be sent (below); with no session open no copy is queued.
    EXPECT_EQ(TheScheduler->GetOutgoingCount(), 0u);
    for (size_t i = 0; i < delivered.size(); ++i) {
      const Delivered& d = delivered[i];
      const bool division = i < 31;
      EXPECT_EQ(d.type, division ? 426 : 427) << i;
      EXPECT_EQ(d.U32(14), static_cast<uint32_t>(division ? i : i - 31)) << i;
      EXPECT_EQ(d.bytes[18], 1) << i;  // the preferences allow every upgrade
      EXPECT_EQ(d.receiver, TypedId(3, kA)) << i;
      EXPECT_EQ(d.send, 1);
      EXPECT_EQ(d.local, 1);
      EXPECT_EQ(d.bytes.size(), 20u);
      EXPECT_EQ(d.U32(2) | d.U16(6), 0u) << "undated";
    }
  }
  EXPECT_TRUE(prompts.empty());
}

TEST_F(CountryAIFileTest, YearChangeCreationAndTagChangeLookForTheFile) {
  struct Case {
    const char* what;
    bool computer;
    bool yearly;         // the preferences' switch
    const char* boundA;  // the file A holds after the handler
    const char* boundB;
  } const cases[] = {
      {"year", true, true, "GER_1935.ai", "minor_default.ai"},
      {"year", true, false, "", "minor_default.ai"},  // the preferences do not ask for it
      {"year", false, true, "", "minor_default.ai"},  // the player's file stays
      // Another country holds index C and B: the tag change and the creation are refused
      // and bind nothing.
      {"tag", false, true, "", "minor_default.ai"},
      {"create", false, true, "", "minor_default.ai"},
  };
  for (const Case& c : cases) {
    std::snprintf(A().ai_file, sizeof A().ai_file, "%s", "");
    std::snprintf(B().ai_file, sizeof B().ai_file, "%s", "minor_default.ai");
    LeaderOf(kA).computer = c.computer;
    A().ai_preferences->switch_ = c.yearly;
    A().ai_preferences->war = 50;
    const uint32_t relationEvents = A().relations.eventsOffered;
    const std::string what = c.what;
    if (what == "year") {
      SimpleEvent year(CKQEVT_TIMER_YEAR, kBroadcastId);
      EXPECT_EQ(A().OnTimerYear(&year), 0);
      EXPECT_EQ(A().relations.eventsOffered, relationEvents + 1) << "still forwarded";
    } else if (what == "tag") {
      BreakGuaranteeEvent tag(264, TypedId(3, kA));
      EXPECT_EQ(A().OnChangeTag(&tag), 3) << "no new country: nothing changes";
      EXPECT_STREQ(A().ai_file, "");
      tag.Record().country = kC;
      EXPECT_EQ(A().OnChangeTag(&tag), 3);
    } else {
      CreateCountryEvent create(161, TypedId(3, kA));
      create.Record().newCountry = kB;
      create.Record().parent = kA;
      EXPECT_EQ(A().OnCreateCountry(&create), 3);
    }
    EXPECT_STREQ(A().ai_file, c.boundA) << c.what << " " << c.computer << c.yearly;
    EXPECT_EQ(A().ai_preferences->war, *c.boundA ? 35 : 50) << c.what;
    EXPECT_STREQ(B().ai_file, c.boundB) << c.what;
  }
  // A creation of an index no country may take (none, the rebels) makes and binds nothing.
  CreateCountryEvent create(161, TypedId(3, kA));
  create.Record().newCountry = 0;
  EXPECT_EQ(A().OnCreateCountry(&create), 3);
  create.Record().newCountry = kRebelCountry;
  EXPECT_EQ(A().OnCreateCountry(&create), 3);
  EXPECT_EQ(CountryTable[0], nullptr);
  EXPECT_EQ(CountryTable[kRebelCountry], nullptr);
  EXPECT_TRUE(prompts.empty());
}

// A computer-run country whose file forbids upgrading armor stops upgrading its armor once the
// file is read in a running game; its infantry still upgrades.
TEST_F(CountryAIFileTest, AFileForbiddingArmorUpgradesStopsThemInARunningGame) {
  Country& own = C();
  std::snprintf(own.tag, sizeof own.tag, "FRA");
  Put("ai/noarmor.ai", "upgrade = { armor = no heavy_armor = maybe }");
  LeaderOf(kC).computer = true;
  g_game.started = true;
  ASSERT_EQ(CountryControllerTable[kC], 0u) << "led by the computer";
  ArmyDivision armor(kNullId, &own), infantry(kNullId, &own);
  armor.type = kArmor;
  infantry.type = kInfantry;
  own.AddDivisionModel(kArmor, 1);
  own.AddDivisionModel(kInfantry, 1);
  EXPECT_TRUE(own.CanUpgrade(&armor));
  EXPECT_TRUE(own.CanUpgrade(&infantry));
  own.LoadAIFile("noarmor.ai");
  // The recording controller keeps what the country was sent: the country's own dispatch takes it here.
  for (const Delivered& d : delivered)
    if (d.receiver == TypedId(3, kC) && (d.type == CKQEVT_CAN_UPGRADE_UNIT_TYPE || d.type == CKQEVT_CAN_UPGRADE_BRIGADE_TYPE)) {
      CanUpgradeUnitTypeEvent permission(d.type, TypedId(3, kC));
      permission.Record().unitType = d.U32(14);
      permission.Record().permission = d.bytes[18];
      own.Dispatch(&permission);
    }
  EXPECT_FALSE(own.CanUpgrade(&armor));
  EXPECT_TRUE(own.CanUpgrade(&infantry));
  EXPECT_EQ(own.can_upgrade_brigade_type[8], 0) << "heavy_armor = maybe forbids too";
  EXPECT_TRUE(prompts.empty());
}

}  // namespace
