// The province's clock upkeep and the events addressed to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "AreaWorld.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "rules/Construction.h"
#include "rules/CountryGroup.h"
#include "support/ScopedService.h"

using worldtest::AreaWorld;

namespace {

// Copies the four bytes of the float unchanged, so an event record's integer word can carry it.
// Assigning the float would convert its value instead: 1.0f must travel as 0x3F800000, not as 1.
// Copying with memcpy also avoids reading a float through an integer pointer, which the language
// leaves undefined.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Runs each test in an AreaWorld with this fixture's own timer as the game clock, so a test can
// choose the date. The helpers send events straight to Province::HandleEvent and hand back its
// result, which the tests compare with 0 or 3.
class ProvinceUpkeepTest : public AreaWorld {
 protected:
  void SetUp() override {
    AreaWorld::SetUp();
    timer_service = std::make_unique<ScopedService<GameTimer>>(TheGameTimer, &timer);
  }
  void TearDown() override {
    // The service goes first, while the base world still stands, in the reverse order of SetUp.
    timer_service.reset();
    AreaWorld::TearDown();
  }
  // Base and current levels are set apart, so that a test can start with a damaged building. The
  // building is handed over as a raw pointer and not deleted here.
  static void Build(Province* p, int32_t kind, float base, float current) {
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = base;
    building->currentLevel = current;
    p->SetImprovement(kind, building);
  }
  int Send(Province* p, uint16_t type) {
    TimerDayEvent event(type, *p->GetTypedId());
    return p->HandleEvent(&event);
  }
  int SendFloat(Province* p, uint16_t type, float x) {
    ChangeIncomeProvinceEvent event(type, *p->GetTypedId());
    event.Record().value = Bits(x);
    return p->HandleEvent(&event);
  }

  // Declared before timer_service, so it is destroyed after the service that holds its address.
  GameTimer timer;
  std::unique_ptr<ScopedService<GameTimer>> timer_service;
};

TEST_F(ProvinceUpkeepTest, SeaProvincesSkipTheDay) {
  // The sea province gets an oil maximum and a revolt risk, so a day wrongly run on it would have
  // something to change.
  Province* sea = Sea(2, 100);
  sea->max_oil = 5.0f;
  sea->revolt_risk = 9;
  EXPECT_EQ(Send(sea, CKQEVT_TIMER_DAY), 0);
  EXPECT_FLOAT_EQ(sea->oil, 0.0f);
  EXPECT_EQ(sea->revolt_risk, 9);
}

// Every building kind keeps its own slot, whichever the record holds it in: filled, read,
// emptied one by one, the others stay as they were.
TEST_F(ProvinceUpkeepTest, EveryBuildingKindKeepsItsOwnSlot) {
  Country& a = MakeCountry(1);
  Province* p = Land(1, &a);
  // Mirrors what the province should hold; a null entry stands for an emptied slot.
  ProvinceImprovement* built[kImprovementKindCount] = {};
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) {
    built[kind] = NewImprovement(kind);
    built[kind]->SetKind(kind);
    // A different level for each kind (0.1, 0.2, and so on) makes a mix-up between slots visible.
    built[kind]->baseLevel = built[kind]->currentLevel = static_cast<float>(kind) / 10.0f;
    p->SetImprovement(kind, built[kind]);
  }
  // Captures by reference, so clearing an entry of built changes what the next call expects. The
  // kinds just below and just above the valid range must yield the shared empty building.
  const auto check = [&](const char* when) {
    EXPECT_EQ(p->GetImprovement(0), ProvinceImprovement::GetEmpty()) << when;
    EXPECT_EQ(p->GetImprovement(kImprovementKindCount), ProvinceImprovement::GetEmpty()) << when;
    for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) {
      ProvinceImprovement* expected = built[kind] ? built[kind] : ProvinceImprovement::GetEmpty();
      EXPECT_EQ(p->GetImprovement(kind), expected) << when << " kind " << kind;
    }
    EXPECT_EQ(p->GetInfrastructure(), built[kInfrastructure] ? built[kInfrastructure]->currentLevel : 0.0f)
        << when;
    EXPECT_EQ(p->GetIndustry(), built[kIndustry] ? built[kIndustry]->currentLevel : 0.0f) << when;
    EXPECT_EQ(p->GetLandFortLevel(), built[kLandFort] ? built[kLandFort]->currentLevel : 0.0f) << when;
    EXPECT_EQ(p->GetAirBase(), built[kAirBase]) << when;
    EXPECT_EQ(p->GetNavalBase(), built[kNavalBase]) << when;
  };
  check("all built");
  // A raid that names every kind, the empty kind 0 too, damages each building once.
  BombardDamagePayload raid{};
  // By index: the record is packed, its words unaligned.
  for (size_t kind = 0; kind < std::extent_v<decltype(raid.improvementDamage)>; ++kind)
    raid.improvementDamage[kind] = Bits(0.05f);
  // Even the lowest level survives the raid: kind 1 falls from 0.10 to 0.05, so no result is
  // hidden by a floor at zero.
  p->ApplyBombingDamage(raid);
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind)
    EXPECT_NEAR(p->GetImprovement(kind)->currentLevel, static_cast<float>(kind) / 10.0f - 0.05f, 1e-6)
        << kind;
  // The empty building is shared, so damage to it through kind 0 would show in every empty slot.
  EXPECT_EQ(ProvinceImprovement::GetEmpty()->currentLevel, 0.0f);
  for (int32_t kind : {kAirBase, kIndustry, kInfrastructure, kRocketTest, kNavalBase, kLandFort}) {
    p->SetImprovement(kind, ProvinceImprovement::GetEmpty());
    built[kind] = nullptr;
    check(GetImprovementName(kind));
  }
}

TEST_F(ProvinceUpkeepTest, RegrowthFollowsTheInfrastructure) {
  Country& a = MakeCountry(1);
  Province* p = Land(1, &a);
  Build(p, kInfrastructure, 1.0f, 0.9f);
  Build(p, kIndustry, 10.0f, 4.0f);
  p->max_oil = p->max_metal = p->max_energy = 0.5f;
  // Far above two days of growth, so rare materials show the uncut sum while oil stops at 0.5.
  p->max_rare_materials = 5.0f;
  EXPECT_EQ(Send(p, CKQEVT_TIMER_DAY), 0);
  // Growth is (infrastructure + 0.1) * 0.33, here (0.9 + 0.1) * 0.33. It uses the level from
  // before the day's repair; the repaired level would give about 0.341.
  EXPECT_NEAR(p->oil, 0.33f, 1e-6);
  EXPECT_NEAR(p->rare_materials, 0.33f, 1e-6);
  // Industry regains a thirtieth of its base level times the same factor of 1.0: 4 + 10/30, about
  // 4.333.
  EXPECT_NEAR(p->GetIndustry(), 4.0f + 10.0f / 30.0f * 1.0f, 1e-5);
  Send(p, CKQEVT_TIMER_DAY);
  EXPECT_FLOAT_EQ(p->oil, 0.5f) << "cut to the maximum";
  // The infrastructure was repaired by 1/30 the day before.
  EXPECT_NEAR(p->rare_materials, 0.33f + (0.9f + 1.0f / 30.0f + 0.1f) * 0.33f, 1e-5);
}

TEST_F(ProvinceUpkeepTest, SupplyLinkEverySeventhDay) {
  struct Case {
    int day;
    bool relinked;
  };
  const Case cases[] = {{14, true}, {15, false}};
  Country& a = MakeCountry(1);
  Land(1, &a);
  Land(2, &a);
  Connect(1, 2);
  FinishGraph();
  a.capital = 1;
  BuildControlAreas();
  Province* p = GetProvince(2);
  for (const Case& c : cases) {
    timer.date = GameDate(0, c.day, 3, 1937);
    // 77 is a marker put back for each case: day 14, a multiple of 7, must overwrite it, and day
    // 15 must leave it.
    p->supply_link = 77;
    Send(p, CKQEVT_TIMER_DAY);
    EXPECT_EQ(p->supply_link != 77, c.relinked) << c.day;
  }
}

TEST_F(ProvinceUpkeepTest, EventsAddressedToTheProvince) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    uint16_t type;
    float x;
    int32_t before, after;  // manpower and max_manpower, or the base revolt risk
  };
  // The change is added and the result cut to a whole number within limits: 40 + 2.9 gives 42, 50
  // + 250 stops at 100, 3 - 10 stops at 0. NaN leaves the value alone. 3e9 does not fit an
  // int32_t, and converting it directly would be undefined, so the largest value is expected.
  const Case cases[] = {
      {270, -2.5f, 1, 0},      // the integer part of -1.5 is -1, raised to 0
      {270, 2.9f, 40, 42},
      {270, 250.0f, 50, 100},  // a saved game refuses manpower above 100
      {270, nan, 5, 5},
      {273, 2.7f, 3, 5},
      {273, -10.0f, 3, 0},
      {273, 3e9f, 3, std::numeric_limits<int32_t>::max()},
  };
  Province* p = Land(1, nullptr);
  for (const Case& c : cases) {
    // All three fields start equal, so one table serves both event types.
    p->manpower = p->max_manpower = p->province_revoltrisk = c.before;
    EXPECT_EQ(SendFloat(p, c.type, c.x), 3);
    if (c.type == 270) {
      EXPECT_EQ(p->manpower, c.after) << c.x;
      EXPECT_EQ(p->max_manpower, c.after) << c.x;
    } else {
      EXPECT_EQ(p->province_revoltrisk, c.after) << c.x;
    }
  }
}

TEST_F(ProvinceUpkeepTest, GroundWeatherIsTruncatedAndChecked) {
  struct Case {
    float x;
    int32_t weather;
  };
  const Case cases[] = {{2.9f, 2}, {0.0f, 0}, {99.0f, 0}, {-1.0f, 0}, {std::nanf(""), 0}};
  Province* p = Land(1, nullptr);
  for (const Case& c : cases) {
    // Reset for each row, or the 2 stored by the first would still be there. The rows with 99, -1
    // and NaN must therefore end at 0.
    p->weather = 0;
    TaskEfficiencyEvent event(433, *p->GetTypedId());
    event.Record().value = Bits(c.x);
    EXPECT_EQ(p->HandleEvent(&event), 3);
    EXPECT_EQ(p->weather, c.weather) << c.x;
  }
}

TEST_F(ProvinceUpkeepTest, CapitalExpiryAndUnknownEvents) {
  Country& a = MakeCountry(1);
  Province* p = Land(7, &a);
  // The event makes the province the capital of its owner, writing its id, 7, to both capital
  // fields.
  EXPECT_EQ(Send(p, 274), 3);
  EXPECT_EQ(a.capital, 7u);
  EXPECT_EQ(a.current_capital, 7u);

  // An expiry naming an object outside the province's constructions deletes nothing.
  auto* site = new Construction();
  p->constructions.AddTail(site);
  // The registries must exist before the group below, which is then looked up by its id.
  InitIdRegistries(kNullId, 0);
  {
    const TypedId other(6, 903);
    CountryGroup group{other, CountryGroup::kAlliance};
    // Proves that the id names a live object, so the expiry is ignored because the object is not
    // in this province's list, not because the id is unknown.
    ASSERT_NE(FindObject(other), nullptr);
    EventSize24 expire(139, *p->GetTypedId());
    expire.Record().construction = other;
    EXPECT_EQ(p->HandleEvent(&expire), 3);
    EXPECT_EQ(p->constructions.GetCount(), 1u);
    EXPECT_NE(FindObject(other), nullptr);
  }
  // Called after the inner block ends, so the group is destroyed while the registries still exist.
  DestroyIdRegistries();

  // An unknown type returns 0, where the events handled above return 3.
  EXPECT_EQ(Send(p, 399), 0);
}

TEST_F(ProvinceUpkeepTest, GameStartFillsTheMissingHolder) {
  Country& a = MakeCountry(1);
  Province* owned = GetProvince(1);
  Province* held = GetProvince(2);
  // Each province is given only one of its two holders; the event must copy it to the other field,
  // in either direction.
  owned->owner = &a;
  held->controller = &a;
  EXPECT_EQ(Send(owned, CKQEVT_GAME_STARTED), 0);
  EXPECT_EQ(Send(held, CKQEVT_GAME_STARTED), 0);
  EXPECT_EQ(owned->controller, &a);
  EXPECT_EQ(held->owner, &a);
}

}  // namespace
