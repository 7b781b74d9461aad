// The console's `event` branch over two machines: run on the host (the interpreter itself
// refuses game words in a multiplayer session), the sample event fires for a computer-run
// country, whose war command goes to the host's diplomacy server; both machines end at war
// with the same relations.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "rules/DiplomacyServer.h"
#include "rules/EspionageServer.h"
#include "rules/Relation.h"
#include "scripting/EventDatabase.h"
#include "scripting/ScriptingSeams.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "ui/ConsoleCommands.h"
#include "ui/ConsoleWindow.h"
#include "ui/PlayerFixture.h"

namespace {

constexpr uint32_t kGermany = 3;  // led by the host's player
constexpr uint32_t kFrance = 5;   // computer-run: the event's country
constexpr uint32_t kEnglish = 4;  // led by the client's player
constexpr uint32_t kConsoleEvent = 1900;
const GameDate kStart(0, 10, 2, 1938);

// The private data folder of the player fixtures holds the sample event files.
class ConsoleTwoMachines : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    InstallScriptingSeams();
    for (auto [index, tag] : {std::pair{kGermany, "GER"}, {kFrance, "FRA"}, {kEnglish, "ENG"}}) {
      saved[index] = CountryTagTable[index];
      std::strcpy(CountryTagTable[index].tag, tag);
      CountryTagTable[index].id = index;
    }
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(-30.0f);
    world.StartTwoCountries(kStart, kGermany, kEnglish, 10, [&](int i) {
      TheGameReceiver->SetServer(9, &diplomacy[i]);
      TheGameReceiver->SetServer(10, &espionage[i]);
      CountryTable[kFrance] = new Country(kFrance);
      CountryControllerTable[kFrance] = 0;
      for (uint32_t c : {kGermany, kFrance, kEnglish}) {
        Country& country = *CountryTable[c];
        std::strcpy(country.tag, CountryTagTable[c].tag);
        country.capital = c;
        country.money = 500.0f;
        country.belligerence = 100.0f;
        if (country.policy) country.policy->sliders[kSliderInterventionism] = 10;
      }
      // Each machine's copy of the event answers to its own registry.
      databases[i] = std::make_unique<EventDatabase>();
      databases[i]->Read("db\\events\\1936_console.txt");
      world.AtEnd(i, [this, i] { databases[i].reset(); });
    });
  }
  void TearDown() override {
    DiplomaticActionCosts.RemoveAll();
    RemoveScriptingSeams();
    for (uint32_t index : {kGermany, kFrance, kEnglish}) CountryTagTable[index] = saved[index];
    PlayerFixture::TearDown();
  }

  struct Snapshot {
    std::vector<float> values;
    std::vector<int> flags;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Take() {
    Snapshot s;
    for (uint32_t c : {kGermany, kFrance, kEnglish})
      for (uint32_t o : {kGermany, kFrance, kEnglish}) {
        const Relation& r = CountryTable[c]->relations.Get(o);
        s.values.push_back(r.GetValue());
        s.flags.insert(s.flags.end(), {r.war, r.warDeclared});
      }
    return s;
  }

  std::vector<CountryTag> saved = std::vector<CountryTag>(kCountryTagRecords, CountryTagTable[0]);
  // Declared before the machines, which release them at their end: members go in reverse order.
  DiplomacyServer diplomacy[2];
  EspionageServer espionage[2];
  std::unique_ptr<EventDatabase> databases[2];
  TwoMachines world;
};

TEST_F(ConsoleTwoMachines, TheEventBranchOnTheHostLeavesBothMachinesAtWar) {
  world.Use(TwoMachines::kHost);
  ASSERT_NE(databases[0]->FindEvent(kConsoleEvent), nullptr) << "the sample data holds the console's event";
  ScopedService<EventDatabase> database(TheEventDatabase, databases[0].get());
  ConsoleWindow console;
  console::FireEventFor(console, kConsoleEvent, static_cast<int32_t>(kFrance));
  world.Settle();
  Snapshot host, client;
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(CountryTable[kFrance]->IsAtWarWith(kGermany));
  host = Take();
  world.Use(TwoMachines::kClient);
  EXPECT_TRUE(CountryTable[kFrance]->IsAtWarWith(kGermany)) << "and on the client";
  EXPECT_TRUE(CountryTable[kGermany]->IsAtWarWith(kFrance));
  client = Take();
  EXPECT_TRUE(host == client) << "the machines disagree";
  EXPECT_EQ(console.echo, 0);
  EXPECT_TRUE(prompts.empty());
}

}  // namespace
