// The country record, its factory and the controllers it makes by kind, and what a destroyed
// country leaves.
#include "country/Country.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "../core/DataDirFixture.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "country/CountryController.h"
#include "country/CountryEvents.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/DivisionModel.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/Sprite.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"

namespace {

class CountryFactoryTest : public qortest::DataDirTest {};

// What a lent controller saw of its country as it went.
struct Farewell {
  int maker = 0;
  bool inTable = false;
  bool flagKept = false;
  std::string tag;
};
Farewell LastFarewell;

// A controller of a layer above the state, made for the kinds a test lends its maker to.
class LentController : public CountryController {
 public:
  LentController(Country& country, int maker) : CountryController(country), maker(maker) {}
  ~LentController() override {
    const Country& c = GetCountry();
    LastFarewell = {maker, CountryTable[c.GetIndex()] == &c, c.flag_image != nullptr, c.tag};
  }
  int maker;
};

template <int Maker>
std::unique_ptr<CountryController> MakeLent(Country& country) {
  return std::make_unique<LentController>(country, Maker);
}

// The makers of every controller kind for a test's scope: none but those it lends.
class ScopedMakers {
 public:
  ScopedMakers() { Clear(); }
  ~ScopedMakers() { Clear(); }
  ScopedMakers(const ScopedMakers&) = delete;
  ScopedMakers& operator=(const ScopedMakers&) = delete;
  void Lend(uint32_t kind, ControllerMaker maker) { InstallControllerMaker(kind, maker); }

 private:
  static void Clear() {
    for (uint32_t kind = 0; kind < 8; ++kind) InstallControllerMaker(kind, nullptr);
  }
};

// The maker of the controller the country got; 0 for none.
int MakerOf(const Country& country) {
  const auto* lent = qortest::ControllerOf<LentController>(&country);
  if (!lent) return 0;
  EXPECT_EQ(&lent->GetCountry(), &country);
  return lent->maker;
}

TEST_F(CountryFactoryTest, ControllerByKindFromTheLentMakersGoesBeforeTheRecord) {
  ScopedMakers makers;
  makers.Lend(2, &MakeLent<1>);
  makers.Lend(3, [](Country&) -> std::unique_ptr<CountryController> { return nullptr; });  // declines: none
  makers.Lend(9, &MakeLent<9>);  // no such kind
  struct Case {
    const char* what;
    std::function<void()> lend;
    uint32_t kind;
    int maker;
  } const cases[] = {
      {"the computer's kind, no maker", [] {}, 0, 0},
      {"the local player's kind, no maker", [] {}, 1, 0},
      {"lent", [] {}, 2, 1},
      {"a maker that declines", [] {}, 3, 0},
      {"the rebels' kind, no maker", [] {}, 4, 0},
      {"the invader's kind, no maker", [] {}, 5, 0},
      {"the last kind, no maker", [] {}, 7, 0},
      {"beyond the kinds", [] {}, 9, 0},
      {"replaced", [&makers] { makers.Lend(2, &MakeLent<2>); }, 2, 2},
      {"removed", [&makers] { makers.Lend(2, nullptr); }, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lend();
    ScopedValue kind(CountryControllerTable[3], c.kind);
    LastFarewell = {};
    std::unique_ptr<Country> made(CreateCountry(3));
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(Country));
    EXPECT_EQ(MakerOf(*made), c.maker);
    EXPECT_EQ(made->GetCountryController() != nullptr, c.maker != 0);
    EXPECT_EQ(CountryTable[3], made.get());
    EXPECT_EQ(*made->GetTypedId(), TypedId(3, 3));
    EXPECT_STREQ(made->tag, "GER");
    EXPECT_STREQ(made->flag_image->GetImageFileName(), "gfx\\map\\flags\\flag_GER.bmp");
    // Its shield pair: the first shows the shield file's first of four pictures.
    ASSERT_NE(made->shield_sprites, nullptr);
    EXPECT_STREQ(made->shield_sprites[0].GetImageFileName(), "gfx\\map\\shields\\shield_GER.bmp");
    EXPECT_EQ(made->shield_sprites[0].frameCount, 4);
    EXPECT_EQ(made->shield_sprites[0].currentFrame, 0);
    EXPECT_FALSE(made->IsComputerControlled());
    made.reset();
    EXPECT_EQ(CountryTable[3], nullptr);
    // The controller went first, while the record it leads was whole and in the table.
    EXPECT_EQ(LastFarewell.maker, c.maker);
    if (c.maker) {
      EXPECT_TRUE(LastFarewell.inTable);
      EXPECT_TRUE(LastFarewell.flagKept);
      EXPECT_EQ(LastFarewell.tag, "GER");
    }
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

TEST(Country, UnitValuesComeFromTheGamesTableAndTheValueRecordsByKind) {
  // Without the game's table the values stay 0; with it each type's 45 values are copied.
  {
    ScopedService<Globals> none(TheGlobals, nullptr);
    Country bare(5);
    EXPECT_EQ(bare.unit_values[3][7], 0);
  }
  Globals globals;
  globals.unitModifiers[3][7] = 25;
  globals.unitModifiers[30][44] = static_cast<uint16_t>(-10);
  ScopedService<Globals> scope(TheGlobals, &globals);
  Country c(5);
  EXPECT_EQ(c.unit_values[3][7], 25);
  EXPECT_EQ(static_cast<int16_t>(c.unit_values[30][44]), -10);
  EXPECT_EQ(c.unit_values[0][0], 0);
  // Land below 12, air to 20, naval above; brigades land below 14, air 15, else naval.
  for (int32_t t = 0; t < kDivisionTypes; ++t) {
    const DivisionModel* values = c.GetDivisionValues(t);
    ASSERT_NE(values, nullptr) << t;
    EXPECT_EQ(values->type, t);
    EXPECT_EQ(values->IsLand(), t < 12) << t;
    EXPECT_EQ(values->IsAir(), t >= 12 && t <= 20) << t;
    EXPECT_EQ(values->IsNaval(), t > 20) << t;
    EXPECT_EQ(c.division_type_active[t], t == 11 || t == 30 ? 1 : 0) << t;
  }
  for (int32_t t = 0; t < kBrigadeTypes; ++t) {
    const DivisionModel* values = c.GetBrigadeValues(t);
    ASSERT_NE(values, nullptr) << t;
    EXPECT_EQ(values->IsLand(), t < 14) << t;
    EXPECT_EQ(values->IsAir(), t == 15) << t;
    EXPECT_EQ(values->IsNaval(), t == 14 || t > 15) << t;
    EXPECT_EQ(c.brigade_type_active[t], 0) << t;
  }
  EXPECT_EQ(c.GetDivisionValues(31), nullptr);
  EXPECT_EQ(c.GetBrigadeValues(-1), nullptr);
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
