// The country record, its class family and its factory, and what a destroyed country leaves.
#include "country/Country.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "../core/DataDirFixture.h"
#include "ai/AICountry.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "country/CountryEvents.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/Sprite.h"
#include "support/ScopedService.h"
#include "ui/PlayerCountry.h"
#include "ui/TutorialCountry.h"

namespace {

NetworkFacts g_network;
GameFacts g_game;

class CountryFactoryTest : public qortest::DataDirTest {};

TEST_F(CountryFactoryTest, ClassByControllerKindAuthorityAndTutorial) {
  struct Case {
    uint32_t kind;
    bool client;  // a network client has no authority
    bool tutorial;
    const std::type_info& made;
  } const cases[] = {
      {0, false, false, typeid(AICountry)},     {0, true, false, typeid(Country)},
      {1, false, false, typeid(PlayerCountry)}, {1, false, true, typeid(TutorialCountry)},
      {2, false, false, typeid(Country)},       {4, false, false, typeid(CountryVariant4)},
      {5, false, false, typeid(AICountryVariant5)}, {7, false, false, typeid(Country)},
  };
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; });
  ScopedValue game(TheSessionState.game, +[]() -> GameFacts* { return &g_game; });
  for (const Case& c : cases) {
    g_network = {c.client, false, c.client ? 2u : 0u};
    g_game = {};
    g_game.tutorial = c.tutorial;
    ScopedValue kind(CountryControllerTable[3], c.kind);
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), c.made) << c.kind << " client " << c.client << " tutorial " << c.tutorial;
    EXPECT_EQ(CountryTable[3], made.get());
    EXPECT_EQ(*made->GetTypedId(), TypedId(3, 3));
    EXPECT_STREQ(made->tag, "GER");
    EXPECT_STREQ(made->flag_image->GetImageFileName(), "gfx\\map\\flags\\flag_GER.bmp");
    // Its shield pair: the first shows the shield file's first of four pictures.
    ASSERT_NE(made->shield_sprites, nullptr);
    EXPECT_STREQ(made->shield_sprites[0].GetImageFileName(), "gfx\\map\\shields\\shield_GER.bmp");
    EXPECT_EQ(made->shield_sprites[0].frameCount, 4);
    EXPECT_EQ(made->shield_sprites[0].currentFrame, 0);
    EXPECT_EQ(made->IsComputerControlled(), c.made == typeid(AICountry) || c.made == typeid(AICountryVariant5));
    made.reset();
    EXPECT_EQ(CountryTable[3], nullptr);
  }
  EXPECT_EQ(CreateCountry(284), nullptr);
  DeleteAllPalettes();
}

TEST(Country, FreshRecordDefaults) {
  Country c(5);
  for (int m = 0; m < kMissionIds; ++m) {
    const bool off = m == 3 || (m >= 9 && m <= 22) || m == 25 || m == 28 || m == 29;
    EXPECT_EQ(c.enabled_tasks[m], off ? 0 : 1) << m;
    const float efficiency = m == 19 ? 0.25f : m == 20 ? 1.0f : off || m == 18 ? 0.5f : 1.0f;
    EXPECT_FLOAT_EQ(c.task_efficiency[m], efficiency) << m;
  }
  EXPECT_STREQ(c.ai_file, "minor_default.ai");
  EXPECT_EQ(c.convoy_replan, 1);
  EXPECT_FLOAT_EQ(c.manpower, 10.0f);
  EXPECT_FLOAT_EQ(c.consumer + c.production + c.supply, 1.0f);
  EXPECT_EQ(c.division_type_active[11] + c.division_type_active[30], 2);
  EXPECT_EQ(c.division_models[0].GetCount(), 1u);
  EXPECT_EQ(c.brigade_models[26].GetCount(), 1u);
  EXPECT_FLOAT_EQ(c.per_country_factor[283], 1.0f);
  EXPECT_FLOAT_EQ(c.max_positioning[30], 0.2f);
  EXPECT_EQ(c.intrinsic_gov_type, 4);
  EXPECT_EQ(c.relations.owner, 5u);
}

TEST(Country, DestroyedCountrysLeaderStaysWithTheCountryWhoseUnitHeCommands) {
  auto* leaving = new Country(7);
  Country staying(8);
  ScopedValue slotA(CountryTable[7], leaving);
  ScopedValue slotB(CountryTable[8], &staying);
  Leader commander(TypedId(0, 0));
  commander.SetCountry(leaving);
  Leader serving(TypedId(0, 0));
  serving.SetCountry(leaving);
  staying.leaders.AddTail(&serving);
  LandUnit unit(TypedId(4800, 1), &staying);
  unit.leader = &commander;
  staying.units.AddTail(&unit);
  delete leaving;
  EXPECT_EQ(CountryTable[7], nullptr);
  EXPECT_EQ(commander.country, &staying);
  EXPECT_EQ(commander.countryIndex, 8u);
  EXPECT_EQ(serving.country, &staying);
  staying.units.RemoveAll();
  staying.leaders.RemoveAll();
}

TEST(CountryEvents, SizesOfTheCountryClasses) {
  const TypedId to(3, 1);
  EXPECT_EQ(LeaderIdEvent(145, to).GetSize(), 20);
  EXPECT_EQ(ConvoyEvent(233, to).GetSize(), 24);
  EXPECT_EQ(OrderIdEvent(173, to).GetSize(), 24);
  EXPECT_EQ(DivisionEvent(107, to).GetSize(), 32);
  EXPECT_EQ(ChangeTagEvent(264, to).GetSize(), 20);
  EXPECT_EQ(AllianceMemberEvent(184, to).GetSize(), 30);
  EXPECT_EQ(WarSplitRequestEvent(186, to).GetSize(), 28);
  EXPECT_EQ(ProvinceEvent(124, to).GetSize(), 20);
  EXPECT_EQ(TechIdEvent(377, to).GetSize(), 18);
  EXPECT_EQ(CountryFlagEvent(353, to).GetSize(), 20);
  EXPECT_EQ(PortTakeoverEvent(388, to).GetSize(), 24);
  EXPECT_EQ(TransferDivisionEvent(336, to).GetSize(), 24);
  EXPECT_EQ(CivilWarSplitEvent(335, to).GetSize(), 18);
  EXPECT_EQ(PersonnelEvent(355, to).GetSize(), 20);
  EXPECT_EQ(CreateCountryEvent(161, to, std::span<const uint32_t>()).GetSize(), 34);
  const uint32_t provinces[] = {226, 227};
  EXPECT_EQ(CreateCountryEvent(161, to, provinces).GetSize(), 42);
}

}  // namespace
