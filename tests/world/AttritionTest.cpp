// Attrition of land divisions by terrain, climate, weather, territory, leader and fuel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/ScopedService.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr int32_t kDesert = 3;
constexpr int32_t kPlains = 0;
// Set to 2 rather than 1, so a factor that left out this multiplier would miss the expected value.
constexpr float kCombatValue = 2.0f;

class AttritionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    // The order matters: A(), B() and Rebels() read positions 0, 1 and 2 of the vector, while
    // relations and CountryTable go by the country index.
    for (uint32_t i : {1u, 2u, static_cast<uint32_t>(kRebelCountry)}) {
      countries.push_back(std::make_unique<Country>(i));
      CountryTable[i] = countries.back().get();
      countries.back()->tc = 100;  // transport ratio 1
    }
    globals.combatValues[5] = kCombatValue;
    for (int32_t i = 26; i < 38; ++i) globals.combatValues[i] = 4.0f;  // every leader commands 4
    // Short tagged formats let one string show which parts were reported, in which order and with
    // what numbers.
    for (auto [key, text] : {std::pair{"ATTR_CLIMATE", "C%.2f|"}, {"ATTR_WINTER_L", "WL%.2f|"},
                             {"ATTR_FRIEND", "F%d|"}, {"ATTR_FUEL", "U%d|"}, {"ATTR_MOD", "M%.1f|"}}) {
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  // The table slots are cleared while the countries still exist, since GetIndex is read from them;
  // the vector frees them only later, when the fixture itself is destroyed.
  void TearDown() override {
    TheTextDatabase.ClearAll();
    DestroyProvinceArray();
    for (auto& c : countries) CountryTable[c->GetIndex()] = nullptr;
  }
  Country& A() { return *countries[0]; }
  Country& B() { return *countries[1]; }
  Country& Rebels() { return *countries[2]; }

  // Province 1: the scene; province 2: its land neighbour.
  Province* Scene(Country* owner, int32_t terrain, int32_t climate, int32_t weather, float infrastructure) {
    Province* p = GetProvince(1);
    p->terrain = terrain;
    p->climate = climate;
    p->weather = weather;
    p->owner = p->controller = owner;
    auto* infra = new ProvinceImprovement();
    infra->SetKind(kInfrastructure);
    infra->baseLevel = infra->currentLevel = infrastructure;
    p->SetImprovement(kInfrastructure, infra);
    Province* n = GetProvince(2);
    n->terrain = kPlains;
    NeighbourEntry entries[] = {{2, 0, 0}};
    p->SetNeighbours(entries, 1, 1);
    return p;
  }
  void War(bool on) {
    A().relations.Get(2).war = B().relations.Get(1).war = on ? 1 : 0;
    A().relations.UpdateAtWarFlag();
    B().relations.UpdateAtWarFlag();
  }

  std::vector<std::unique_ptr<Country>> countries;
  Globals globals;
  // Declared after globals, so it is destroyed first, while the object it was given still exists.
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(AttritionTest, FactorAndText) {
  struct Case {
    const char* name;
    bool atWar;
    bool enemyProvince;   // owned by B, else by A
    bool enemyNeighbour;  // province 2 held by B, else by A
    int32_t terrain;
    int32_t weather;
    bool fuel;
    bool winterLeader;
    float factor;
    // Null skips the text comparison, whereas an empty string demands that the text is empty.
    const char* text;
  };
  const float desert = 0.6f + 0.5f;  // infrastructure 0.4 in climate 7
  // With desert = 1.1 and a combat value of 2, enemy desert gives 2.2, lack of fuel halves it to
  // 1.1, and home ground next to the front takes a tenth, 0.22. On plains the 0.5 drops out,
  // leaving 2 * 0.6 = 1.2, and the winter specialist quarters that to 0.3, reported as WL0.15 (0.6
  // * 0.25) ahead of the multiplier M2.0.
  const Case cases[] = {
      {"home away from the front", false, false, false, kDesert, kWeatherClear, true, false, 0.0f, ""},
      {"home at war, no front", true, false, false, kDesert, kWeatherClear, true, false, 0.0f, ""},
      {"home next to the front", true, false, true, kDesert, kWeatherClear, true, false, kCombatValue * desert * 0.1f,
       "C1.10|F10|M2.0|"},
      {"enemy desert", true, true, true, kDesert, kWeatherClear, true, false, kCombatValue * desert, "C1.10|M2.0|"},
      {"enemy desert without fuel", true, true, true, kDesert, kWeatherClear, false, false, kCombatValue * desert * 0.5f,
       "C1.10|U2|M2.0|"},
      {"blizzard", true, true, true, kPlains, kWeatherBlizzard, true, false, kCombatValue * 0.6f, nullptr},
      {"blizzard, winter specialist", true, true, true, kPlains, kWeatherBlizzard, true, true,
       kCombatValue * 0.6f * 0.25f, "WL0.15|M2.0|"},
  };
  for (const Case& c : cases) {
    War(c.atWar);
    Province* p = Scene(c.enemyProvince ? &B() : &A(), c.terrain, 7, c.weather, 0.4f);
    // An enemy-held neighbour without owner: every form of the movement rights lets the unit in.
    GetProvince(2)->owner = c.enemyNeighbour ? nullptr : &A();
    GetProvince(2)->controller = c.enemyNeighbour ? &B() : &A();
    LandUnit unit(kNullId, &A());
    auto* d = new ArmyDivision(kNullId, &A());
    d->unit = &unit;
    d->fuelconsumption = c.fuel ? 1.0f : 0.0f;
    unit.divisions.AddTail(d);
    Leader leader(kNullId);
    leader.traits = c.winterLeader ? 1u << 3 : 0u;
    unit.leader = &leader;
    EXPECT_NEAR(p->GetDivisionAttrition(d), c.factor, 1e-5f) << c.name;
    // With a single division in the unit, the average must equal that division's own factor.
    EXPECT_NEAR(p->GetAverageDivisionModifier(&unit), c.factor, 1e-5f) << c.name;
    if (c.text) {
      EXPECT_STREQ(p->GetAttritionText(d), c.text) << c.name;
    }
    // The leader is declared after the unit and so is destroyed first; clearing the pointer keeps
    // the unit from outliving a leader it still refers to.
    unit.leader = nullptr;
  }
}

TEST_F(AttritionTest, MilitaryAccessMakesTerritoryFriendly) {
  War(false);
  Province* p = Scene(&B(), kDesert, 7, kWeatherClear, 0.4f);
  LandUnit unit(kNullId, &A());
  auto* d = new ArmyDivision(kNullId, &A());
  d->unit = &unit;
  d->fuelconsumption = 1.0f;
  unit.divisions.AddTail(d);
  EXPECT_NEAR(p->GetDivisionAttrition(d), kCombatValue * 1.1f, 1e-5f);  // neutral ground
  // The entry is set on B, the holder of the province, under A's index 1. Nothing else changes
  // between the two checks, so the drop from 2.2 to exactly 0 comes from it alone.
  B().relations.Get(1).access = 1;
  EXPECT_EQ(p->GetDivisionAttrition(d), 0.0f);
}

TEST_F(AttritionTest, NoneForRebelsFleetsAndTheSea) {
  // War, a province held by B and a blizzard are conditions under which FactorAndText expects a
  // loss, so a zero here has to come from the one flag set in the row.
  War(true);
  struct Case {
    const char* name;
    bool rebels;
    bool fleet;
    bool sea;
    bool aboard;
  };
  const Case cases[] = {
      {"rebels", true, false, false, false},
      {"fleet", false, true, false, false},
      {"sea province", false, false, true, false},
      {"carried by a fleet", false, false, false, true},
  };
  for (const Case& c : cases) {
    Province* p = Scene(&B(), c.sea ? kTerrainOcean : kDesert, 7, kWeatherBlizzard, 0.0f);
    Country* owner = c.rebels ? &Rebels() : &A();
    std::unique_ptr<Unit> unit;
    if (c.fleet)
      unit = std::make_unique<NavalUnit>(kNullId, owner);
    else
      unit = std::make_unique<LandUnit>(kNullId, owner);
    UnitStack carrier;
    if (c.aboard) unit->aboard = &carrier;
    auto* d = new ArmyDivision(kNullId, owner);
    d->unit = unit.get();
    unit->divisions.AddTail(d);
    EXPECT_EQ(p->GetDivisionAttrition(d), 0.0f) << c.name;
    EXPECT_EQ(p->GetAverageDivisionModifier(unit.get()), 0.0f) << c.name;
    EXPECT_STREQ(p->GetAttritionText(d), "") << c.name;
    // The carrier is destroyed before the unit, so the pointer to it is dropped first.
    unit->aboard = nullptr;
  }
  EXPECT_STREQ(Province::GetNoAttritionText(), "");
  LandUnit empty(kNullId, &A());
  // An average over no divisions must come out as 0 instead of dividing by a count of zero.
  EXPECT_EQ(GetProvince(1)->GetAverageDivisionModifier(&empty), 0.0f);
}

}  // namespace
