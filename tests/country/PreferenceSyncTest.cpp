// The computer opponent's preferences on two machines: only the host reads the ai files, and
// what it read reaches the client whole, so that both hold the same preferences (and the
// rules that read them decide alike). Bad parts are dropped without a trace in the
// preferences.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/PreferenceSync.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "military/DivisionTypes.h"
#include "platform/PathResolver.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kHuman = 3;     // led by the host's player
constexpr uint32_t kGuest = 4;     // led by the client's player
constexpr uint32_t kComputer = 5;  // run by the computer: its agents live on the host
const GameDate kStart(0, 0, 0, 1936);


class PreferenceSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = qortest::FreshDir();
    platform::SetDataRoot(root.string());
    platform::ClearPathCache();
    world.StartTwoCountries(kStart, kHuman, kGuest, 4, [](int i) {
      CountryTable[kComputer] = new Country(kComputer);
      // The host's copy of a computer-run country has the computer's controller, as made there.
      if (i == TwoMachines::kHost) qortest::Lead<qortest::ComputerController>(*CountryTable[kComputer]);
      CountryControllerTable[kComputer] = 0;
    });
  }
  void TearDown() override { platform::SetDataRoot("."); }

  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root / "ai");
    std::ofstream(root / "ai" / name, std::ios::binary) << bytes;
    platform::ClearPathCache();
  }
  // The computer's preferences on machine i, as a saved game writes them.
  std::string Block(int i) {
    world.Use(i);
    return PreferenceSync::BlockText(*CountryTable[kComputer]->ai_preferences);
  }
  AIPreferences& Prefs(int i) {
    world.Use(i);
    return *CountryTable[kComputer]->ai_preferences;
  }

  std::filesystem::path root;
  TwoMachines world;
};

TEST_F(PreferenceSyncTest, BeforeTheStartEveryBlockTheHostReadReachesTheClient) {
  // Prices with more decimals than a written block keeps: both machines must hold the same
  // rounded value, the host too.
  Put("computer.ai",
      "war = 77\r\nair_marshal = { icxdayscostfactor = 3.1415926 manpowercostfactor = 42 }\r\n"
      "construction = { AA_provs = { 2 3 } }\r\nupgrade = { armor = no }\r\n");
  world.Use(TwoMachines::kHost);
  CountryTable[kComputer]->LoadAIFile("computer.ai");
  EXPECT_EQ(Prefs(TwoMachines::kHost).war, 77);
  EXPECT_EQ(Prefs(TwoMachines::kClient).war, 50) << "the client reads no file";
  const std::string read = Block(TwoMachines::kHost);
  ASSERT_NE(read, Block(TwoMachines::kClient));

  world.Use(TwoMachines::kHost);
  PreferenceSync::ShareAllBlocks();
  world.Settle();
  EXPECT_EQ(Block(TwoMachines::kHost), read);
  EXPECT_EQ(Block(TwoMachines::kClient), read);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    const AIPreferences& p = Prefs(i);
    EXPECT_EQ(p.war, 77) << i;
    EXPECT_FLOAT_EQ(p.air_marshal.icxdayscostfactor, 3.1416f) << i;
    EXPECT_EQ(p.air_marshal.manpowercostfactor, 42.0f) << i;
    EXPECT_EQ(p.construction.AA_provs, (std::vector<int32_t>{2, 3})) << "read after a reset, not added: " << i;
    EXPECT_EQ(p.CanUpgradeDivision(kArmor), 0) << i;
    EXPECT_EQ(p.CanUpgradeDivision(kInfantry), 1) << i;
  }
  // The players' own countries went too.
  EXPECT_EQ(Block(TwoMachines::kClient).empty(), false);
  world.Use(TwoMachines::kClient);
  EXPECT_EQ(PreferenceSync::BlockText(*CountryTable[kHuman]->ai_preferences),
            (world.Use(TwoMachines::kHost), PreferenceSync::BlockText(*CountryTable[kHuman]->ai_preferences)));
}

TEST_F(PreferenceSyncTest, ABlockLongerThanOneMessageArrivesWhole) {
  std::string flags = "flags = {\r\n";
  for (int i = 0; i < 4000; ++i) flags += "\tlocal_flag_with_a_long_name_number_" + std::to_string(i) + " = 1\r\n";
  flags += "}\r\n";
  Put("long.ai", flags);
  world.Use(TwoMachines::kHost);
  CountryTable[kComputer]->LoadAIFile("long.ai");
  const std::string read = Block(TwoMachines::kHost);
  ASSERT_GT(read.size(), 2 * AIPrefsTextEvent::kMaxText) << "three parts at least";
  world.Use(TwoMachines::kHost);
  PreferenceSync::ShareAllBlocks();
  world.Settle();
  EXPECT_EQ(Block(TwoMachines::kClient), read);
  EXPECT_TRUE(Prefs(TwoMachines::kClient).localFlags.Contains("local_flag_with_a_long_name_number_3999"));
}

TEST_F(PreferenceSyncTest, AFileReadInAStartedGameChangesEveryMachineAtTheSamePoint) {
  ScopedValue<GameFacts* (*)()> game(TheSessionState.game, &TwoMachines::RunningGame);
  Put("yearly.ai", "war = 12\r\nconstruction = { AA_provs = { 3 } }\r\nupgrade = { armor = no }\r\n");
  Put("start.ai", "construction = { AA_provs = { 2 } }\r\n");
  world.Use(TwoMachines::kHost);
  PreferenceSync::ShareAllBlocks();
  world.Settle();
  // The same start on both: a file read before, shared whole.
  world.Use(TwoMachines::kHost);
  CountryTable[kComputer]->LoadAIFile("start.ai");
  world.Settle();
  ASSERT_EQ(Block(TwoMachines::kHost), Block(TwoMachines::kClient));

  world.Use(TwoMachines::kHost);
  CountryTable[kComputer]->LoadAIFile("yearly.ai");
  EXPECT_STREQ(CountryTable[kComputer]->ai_file, "yearly.ai");
  EXPECT_EQ(Prefs(TwoMachines::kHost).war, 50) << "not before its turn comes on every machine";
  world.Settle();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    const AIPreferences& p = Prefs(i);
    EXPECT_EQ(p.war, 12) << i;
    EXPECT_EQ(p.construction.AA_provs, (std::vector<int32_t>{2, 3})) << "added to, as a file is read: " << i;
    // The upgrade permissions reach the country on each machine by themselves.
    EXPECT_EQ(CountryTable[kComputer]->can_upgrade_unit_type[kArmor], 0) << i;
    EXPECT_EQ(CountryTable[kComputer]->can_upgrade_unit_type[kInfantry], 1) << i;
  }
  EXPECT_EQ(Block(TwoMachines::kHost), Block(TwoMachines::kClient));

  // A player's own country keeps the permissions it had: only the computer's are passed.
  Put("player.ai", "upgrade = { infantry = no }\r\n");
  world.Use(TwoMachines::kHost);
  CountryTable[kHuman]->LoadAIFile("player.ai");
  world.Settle();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    EXPECT_EQ(CountryTable[kHuman]->ai_preferences->CanUpgradeDivision(kInfantry), 0) << i;
    EXPECT_EQ(CountryTable[kHuman]->can_upgrade_unit_type[kInfantry], 1) << i;
  }
}

TEST_F(PreferenceSyncTest, BadPartsAndOtherSendersChangeNothing) {
  world.Use(TwoMachines::kClient);
  const std::string before = Block(TwoMachines::kClient);
  Country& client = *CountryTable[kComputer];
  // One part, edited after it was made.
  auto part = [&](const std::string& text, auto&& edit) {
    AIPrefsTextEvent event(*client.GetTypedId(), text);
    AIPrefsTextPayload& r = event.Record();
    r.country = kComputer;
    r.whole = 0;
    r.part = 0;
    r.parts = 1;
    edit(r);
    return client.HandleEvent(&event);
  };
  struct Case {
    const char* what;
    void (*edit)(AIPrefsTextPayload&);
  } const cases[] = {
      {"another country", [](AIPrefsTextPayload& r) { r.country = kHuman; }},
      {"no parts", [](AIPrefsTextPayload& r) { r.parts = 0; }},
      {"a part past the last", [](AIPrefsTextPayload& r) { r.part = 1; }},
      {"too many parts", [](AIPrefsTextPayload& r) { r.parts = PreferenceSync::kMaxParts + 1; }},
      {"a second part first", [](AIPrefsTextPayload& r) { r.part = 1, r.parts = 2; }},
      {"more text than carried", [](AIPrefsTextPayload& r) { r.textLength = 400; }},
      {"a whole block that is none", [](AIPrefsTextPayload& r) { r.whole = 1; }},
  };
  const uint64_t refused = NetworkRefusals().Count();
  for (const Case& c : cases) {
    world.Use(TwoMachines::kClient);
    EXPECT_EQ(part("war = 99", c.edit), 3) << c.what;
    EXPECT_EQ(Block(TwoMachines::kClient), before) << c.what;
  }
  EXPECT_EQ(NetworkRefusals().Count(), refused + std::size(cases));
  // A first part whose second never comes changes nothing either; the next text starts anew.
  world.Use(TwoMachines::kClient);
  part("war = 98", [](AIPrefsTextPayload& r) { r.parts = 2; });
  EXPECT_EQ(Block(TwoMachines::kClient), before);
  world.Use(TwoMachines::kClient);
  part("war = 97", [](AIPrefsTextPayload&) {});
  EXPECT_EQ(Prefs(TwoMachines::kClient).war, 97);

  // Only the host may send preferences: the client's own text stays its own.
  world.Use(TwoMachines::kClient);
  PreferenceSync::ShareFileText(*CountryTable[kComputer], "war = 3", false);
  world.Settle();
  EXPECT_EQ(Prefs(TwoMachines::kHost).war, 50);
}

// What a host sends that the client cannot read ends neither program: the client refuses it
// with one line, keeps its preferences as they were and leaves the game; the host plays on.
TEST_F(PreferenceSyncTest, AHostsTextTheClientCannotReadIsRefusedAndTheClientLeaves) {
  qortest::ScopedLocalPlayerSide side;
  world.Use(TwoMachines::kHost);
  PreferenceSync::ShareAllBlocks();
  world.Settle();
  const std::string hostBefore = Block(TwoMachines::kHost);
  const std::string clientBefore = Block(TwoMachines::kClient);
  std::string deep = "war = 61\r\nflags = ";
  for (int i = 0; i < 200000; ++i) deep += "{ ";
  struct Case {
    const char* what;
    std::string text;
    uint16_t parts;
  } const cases[] = {
      {"an unknown key", "war = 61\r\nnever_a_preference = 4\r\n", 1},
      {"an unknown key in a block", "war = 61\r\ntrade = { no_such_trade_key = 1 }\r\n", 1},
      {"a block too deep", deep, 1},
      {"a count of parts out of range", "war = 61\r\n", PreferenceSync::kMaxParts + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t refused = NetworkRefusals().Count();
    const int left = side.gamesLeft;
    // A rogue host's text goes to the client alone, as one part.
    world.Use(TwoMachines::kHost);
    auto* part = new AIPrefsTextEvent(*CountryTable[kComputer]->GetTypedId(),
                                      c.text.substr(0, AIPrefsTextEvent::kMaxText));
    part->Record().country = kComputer;
    part->Record().part = 0;
    part->Record().parts = c.parts;
    ExecEventNetOnly(part);
    world.Settle();
    EXPECT_EQ(NetworkRefusals().Count(), refused + 1) << "one refusal";
    EXPECT_EQ(side.gamesLeft, left + 1) << "the client leaves";
    EXPECT_EQ(Block(TwoMachines::kClient), clientBefore);
    EXPECT_EQ(Block(TwoMachines::kHost), hostBefore);
  }
  // A text the client can read it takes, and stays.
  const int left = side.gamesLeft;
  world.Use(TwoMachines::kHost);
  PreferenceSync::ShareFileText(*CountryTable[kComputer], "war = 62\r\n", false);
  world.Settle();
  EXPECT_EQ(Prefs(TwoMachines::kClient).war, 62);
  EXPECT_EQ(side.gamesLeft, left);
}

}  // namespace
