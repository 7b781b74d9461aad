#pragma once
// The local player's country on the sample world: the map loaded as at start-up, the
// province table and graph, the player and four other countries (an ally, an enemy at war, a
// country under the player's military control and one granting military access) and units
// made by the test, all gone when the test ends.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "PlayerFixture.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "events/ConsoleSwitches.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitMarker.h"
#include "rules/ProvinceImprovement.h"
#include "support/LedCountry.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "world/Area.h"
#include "world/GeographyNames.h"
#include "world/Map.h"
#include "world/Province.h"

namespace playertest {

class PlayerWorldFixture : public PlayerFixture {
 protected:
  static constexpr uint32_t kPlayer = 10, kAlly = 11, kEnemy = 12, kPuppet = 13, kHost = 14;
  enum Kind { kArmy, kAirGroup, kFleet };

  void SetUp() override {
    PlayerFixture::SetUp();
    ids.emplace();
    theMap.emplace(TheMap, &map);
    map.CreateViewBuffer();
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.ReloadProvinces());
    player = qortest::NewLocalPlayer(kPlayer);
    countries[kPlayer] = player->GetCountry();
    for (uint32_t c : {kAlly, kEnemy, kPuppet, kHost}) countries[c] = new Country(c);
    for (uint32_t c : {kPlayer, kAlly, kEnemy, kPuppet, kHost})
      inTable.push_back(std::make_unique<ScopedService<Country>>(CountryTable[c], countries[c]));
    player->GetCountry()->relations.Get(kAlly).allied = 1;
    countries[kAlly]->relations.Get(kPlayer).allied = 1;
    player->GetCountry()->relations.Get(kEnemy).war = 1;
    countries[kEnemy]->relations.Get(kPlayer).war = 1;
    countries[kPuppet]->military_control[kPlayer] = 1;
    player->GetCountry()->relations.Get(kHost).access = 1;
    map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  }
  void TearDown() override {
    ConsoleSwitches.noFog = ConsoleSwitches.fullControl = 0;
    // The areas are the countries' own: they go while the countries are still in the table.
    if (areasBuilt) DestroyControlAreas();
    areasBuilt = false;
    for (uint32_t id : held) {
      GetProvince(id)->SetOwner(nullptr);
      GetProvince(id)->SetControllerOnLoad(nullptr);
    }
    held.clear();
    units.clear();
    inTable.clear();
    for (Country*& c : countries) {
      delete c;
      c = nullptr;
    }
    map.Shutdown();
    theMap.reset();
    ids.reset();
    PlayerFixture::TearDown();
  }

  // The country holds the province: owner and controller, in the country's own lists too, as
  // the control areas are built from those lists.
  void Hold(uint32_t province, uint32_t country) {
    Province& p = *GetProvince(province);
    p.SetOwner(countries[country]);
    p.SetControllerOnLoad(countries[country]);
    held.push_back(province);
  }
  // The player's capital in the province it holds, with the control areas and area groups
  // built: the capital, and what its area joins, is supplied.
  void MakeCapital(uint32_t province) {
    Hold(province, kPlayer);
    player->GetCountry()->capital = province;
    BuildControlAreas();
    areasBuilt = true;
  }

  // A unit of the country in the province with divisions of the type; owned by the fixture.
  Unit* Add(uint32_t country, Kind kind, uint32_t province, int32_t type, int divisions = 1) {
    Country* owner = countries[country];
    Unit* unit = kind == kArmy      ? static_cast<Unit*>(new LandUnit(kNullId, owner))
                 : kind == kFleet   ? static_cast<Unit*>(new NavalUnit(kNullId, owner))
                                    : static_cast<Unit*>(new AirUnit(kNullId, owner));
    for (int i = 0; i < divisions; ++i) {
      Division* d = kind == kFleet      ? static_cast<Division*>(new Ship(kNullId, owner))
                    : kind == kAirGroup ? static_cast<Division*>(new AirWing(kNullId, owner))
                                        : static_cast<Division*>(new ArmyDivision(kNullId, owner));
      d->type = type;
      d->unit = unit;
      unit->divisions.AddTail(d);
    }
    owner->units.AddTail(unit);
    unit->PlaceIn(province);
    units.emplace_back(unit);
    return unit;
  }

  // A unit at its counter's place, its counter solid so that any pixel of it is hit.
  Unit* Placed(uint32_t country, Kind kind, uint32_t province, int32_t type = kInfantry) {
    Unit* unit = Add(country, kind, province, type);
    unit->PlaceCounter(0);
    unit->GetPictures().counterStrip.solid = true;
    return unit;
  }
  // The screen point of the province's army point, the view centred on it.
  MapPoint At(uint32_t province) {
    const GamePoint point = GetProvince(province)->army_point;
    map.ScrollTo(point.x, point.y);
    MapPoint s{};
    EXPECT_TRUE(map.MapToScreen(point.x, point.y, &s));
    return s;
  }

  static void Build(uint32_t province, int32_t kind) {
    auto* building = kind == kAirBase     ? new AirBase()
                     : kind == kNavalBase ? static_cast<ProvinceImprovement*>(new NavalBase())
                                          : new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = 1.0f;
    GetProvince(province)->SetImprovement(kind, building);
  }

  // The first province for which the test holds; 0 when none.
  template <typename P>
  static uint32_t Find(P&& test) {
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (test(*GetProvince(id))) return id;
    return 0;
  }
  // The first neighbour of the province for which the test holds, of all its entries (the
  // lakes and rivers stand after the usable ones); 0 when none.
  template <typename P>
  static uint32_t Neighbour(uint32_t province, P&& test) {
    const Province& p = *GetProvince(province);
    for (int32_t i = 0; i < p.stored_neighbour_count; ++i)
      if (const Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)); n && test(*n))
        return n->GetId();
    return 0;
  }
  static bool IsOcean(const Province& p) { return p.IsSea() && p.area != kLakeArea; }
  static bool IsLake(const Province& p) { return p.area == kLakeArea; }
  static bool Seen(uint32_t province) { return GetProvince(province)->visible != 0; }

  std::optional<qortest::ScopedIdRegistries> ids;
  Map map;
  std::optional<ScopedService<Map>> theMap;
  LocalPlayer* player = nullptr;
  std::array<Country*, kCountryCount> countries{};
  std::vector<std::unique_ptr<ScopedService<Country>>> inTable;
  std::vector<std::unique_ptr<Unit>> units;
  bool areasBuilt = false;
  std::vector<uint32_t> held;
};

}  // namespace playertest
