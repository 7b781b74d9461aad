// A scenario's starting technologies take their lasting effects as the country block is read;
// a saved game, which holds them already, posts nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "engine/Palette.h"
#include "events/EventTypes.h"
#include "scenario/ScenarioTestSupport.h"
#include "scripting/EventDatabase.h"
#include "support/RecordingSink.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Reads country blocks against two made-up technologies and records the events that come out. Each
// technology carries a single command, so one event stands for one technology and the order of
// events shows the order of processing.
class StartingTechnologies : public qortest::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    CreateProvinceArray();
    InitIdRegistries(kNullId, 0);
    // Technology 5 raises the infantry's soft attack, 6 sets the carrier level.
    AddTechnology(5, 98, 1.5f);
    AddTechnology(6, 157, 2.9f);
  }
  void TearDown() override {
    // The countries were created by the reading, so the fixture deletes them through the table and
    // nulls each slot before the table is cleared.
    for (Country*& c : CountryTable) {
      delete c;
      c = nullptr;
    }
    ClearCountryTable();
    for (TechApplication* t : techs) delete t;
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    DestroyProvinceArray();
    DestroyIdRegistries();
    DeleteAllPalettes();
    ScenarioTest::TearDown();
  }
  void AddTechnology(uint32_t id, int32_t type, float value) {
    auto* tech = new TechApplication();
    // A techapps list holds bare numbers, so this id is what ties a number to the object: 5 in the
    // script means TypedId(17, 5). The techs vector keeps the pointer for TearDown to delete.
    tech->SetId(TypedId(17, id));
    auto* command = new EventCommand();
    command->type = type;
    command->value = value;
    tech->effects.commands.AddTail(command);
    techs.push_back(tech);
  }
  // Skips nodes marked as deleted, so the result is the same whether a removed id has left the
  // list or is only flagged.
  static std::vector<uint32_t> Known(const Country& c) {
    std::vector<uint32_t> ids;
    for (const ListNode<TypedId>* n = c.known_techs.GetHead(); n; n = n->next)
      if (!n->deleted) ids.push_back(uint32_t{n->value.id});  // a copy: the field is packed
    return ids;
  }

  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  std::vector<TechApplication*> techs;
  RecordingSink sink;
};

TEST_F(StartingTechnologies, EachKnownTechnologyPostsItsEffectsInOrderAndUnknownIdsLeave) {
  ASSERT_EQ(ReadAll("country = { tag = GER techapps = { 6 9999 5 9999 } }"), "");
  const uint32_t ger = FindCountryByTag("GER");
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0].type, CKQEVT_CARRIER_LEVEL);
  // The carrier level is a whole number and 2.9 is cut to 2, not rounded to 3. The soft attack
  // below stays a float at 1.5.
  EXPECT_EQ(sink.events[0].I32(14), 2);
  EXPECT_EQ(sink.events[1].type, CKQEVT_UPDATE_DIVISION_VALUE);
  EXPECT_FLOAT_EQ(sink.events[1].F32(14), 1.5f);
  for (const RecordedEvent& e : sink.events) {
    EXPECT_EQ(e.receiver, TypedId(3, ger));
    EXPECT_EQ(e.sendFlag, 0) << "processed here, never sent";
  }
  // File order is kept, not sorted, and 9999 is gone both from the middle and from the end of the
  // list.
  EXPECT_EQ(Known(*CountryTable[ger]), (std::vector<uint32_t>{6, 5}));
}

TEST_F(StartingTechnologies, ASavedGamePostsNothing) {
  // The header comes first so that the saved flag is already set when the country's techapps are
  // read.
  ASSERT_EQ(ReadAll("header = { saved = yes } country = { tag = GER techapps = { 6 5 9999 } }"), "");
  EXPECT_TRUE(sink.events.empty());
  // Even the unknown 9999 stays, since a saved game's list is taken as it stands.
  EXPECT_EQ(Known(*CountryTable[FindCountryByTag("GER")]), (std::vector<uint32_t>{6, 5, 9999}));
}

}  // namespace
