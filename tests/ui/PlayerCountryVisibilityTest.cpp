// The local player's fog of war on the sample world.
#include <gtest/gtest.h>

#include <cstring>

#include "PlayerWorldFixture.h"
#include "engine/DialogTestSupport.h"
#include "ui/ConsoleWindow.h"

namespace {

using playertest::PlayerWorldFixture;

// Each test arranges the world (controllers, units, improvements, map mode), runs
// player->UpdateVisibility() and then asks Seen(). A change to the world needs another such call
// before Seen() can be asked about it. Find and Neighbour return a province id, and 0 counts as
// none found.
class FogOfWar : public PlayerWorldFixture {
 protected:
  // A coastal land province without any base, with a land and an ocean neighbour.
  static uint32_t BareCoast() {
    // The excluded improvements are the ones the test builds itself, so the search must not start
    // from a coast that has one. Bases are ruled out by pointer, the radar by a kind of 0 on an
    // improvement that is dereferenced and so must exist.
    return Find([](const Province& p) {
      return p.IsLand() && !p.GetAirBase() && !p.GetNavalBase() && p.GetImprovement(kRadarStation)->GetKind() == 0 &&
             Neighbour(p.GetId(), IsOcean) && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); });
    });
  }
};

TEST_F(FogOfWar, AnOwnCoastShowsItsSeaZoneOnlyWithAnAirBaseNavalBaseOrRadar) {
  const uint32_t coast = BareCoast();
  ASSERT_GT(coast, 0u);
  const uint32_t sea = Neighbour(coast, IsOcean);
  const uint32_t land = Neighbour(coast, [](const Province& n) { return n.IsLand(); });
  GetProvince(coast)->controller = player->GetCountry();
  player->UpdateVisibility();
  EXPECT_TRUE(Seen(coast));
  EXPECT_TRUE(Seen(land));
  EXPECT_FALSE(Seen(sea)) << "a sea zone by a bare own coast stays fogged";
  for (int32_t kind : {kAirBase, kNavalBase, kRadarStation}) {
    Build(coast, kind);
    player->UpdateVisibility();
    EXPECT_TRUE(Seen(sea)) << kind;
    GetProvince(coast)->SetImprovement(kind, nullptr);
    player->UpdateVisibility();
    EXPECT_FALSE(Seen(sea)) << kind;
  }
}

TEST_F(FogOfWar, UnitsRevealTheirProvinceAndItsLandNeighboursOnlyLakesOfTheSea) {
  const uint32_t lakeShore = Find([](const Province& p) { return p.IsLand() && Neighbour(p.GetId(), IsLake); });
  const uint32_t seaShore = Find([](const Province& p) { return p.IsLand() && Neighbour(p.GetId(), IsOcean); });
  ASSERT_GT(lakeShore, 0u) << "the sample world has lakes";
  ASSERT_GT(seaShore, 0u);
  Add(kPlayer, kArmy, lakeShore, kInfantry);
  Add(kPlayer, kArmy, seaShore, kInfantry);
  player->UpdateVisibility();
  EXPECT_TRUE(Seen(lakeShore));
  EXPECT_TRUE(Seen(Neighbour(lakeShore, IsLake))) << "a lake beside an army shows";
  EXPECT_TRUE(Seen(seaShore));
  EXPECT_FALSE(Seen(Neighbour(seaShore, IsOcean))) << "a sea zone beside an army does not";
}

TEST_F(FogOfWar, ASubmarineFleetRevealsOnlyItsZoneAnotherFleetItsLandNeighbours) {
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p) && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); }); });
  ASSERT_GT(sea, 0u);
  const uint32_t shore = Neighbour(sea, [](const Province& n) { return n.IsLand(); });
  struct Case {
    int32_t type;
    bool shoreSeen;
  };
  for (const Case& c : {Case{kSubmarine, false}, Case{kNuclearSubmarine, false}, Case{kDestroyer, true}}) {
    Unit* fleet = Add(kPlayer, kFleet, sea, c.type, 2);
    player->UpdateVisibility();
    EXPECT_TRUE(Seen(sea)) << c.type;
    EXPECT_EQ(Seen(shore), c.shoreSeen) << c.type;
    // The units list owns the fleet, so erasing destroys it and the pointer must not be used
    // afterwards. Left in place, the first fleet would keep the zone visible and later checks of
    // it would prove nothing.
    std::erase_if(units, [&](const std::unique_ptr<Unit>& u) { return u.get() == fleet; });
  }
}

TEST_F(FogOfWar, SidesAndControlDecideWhichProvincesAndNeighboursShow) {
  // Land provinces with a land neighbour that is not next to the other test provinces.
  const uint32_t allied = Find([](const Province& p) { return p.IsLand() && Neighbour(p.GetId(), [](const Province& n) { return n.IsLand(); }); });
  ASSERT_GT(allied, 0u);
  const uint32_t beside = Neighbour(allied, [](const Province& n) { return n.IsLand(); });
  GetProvince(allied)->controller = countries[kAlly];
  // This army stays for the whole test, so in the enemy round below the province is fogged in
  // spite of an ally's army standing in it.
  Add(kAlly, kArmy, allied, kInfantry);
  player->UpdateVisibility();
  EXPECT_TRUE(Seen(allied)) << "an ally's province shows";
  EXPECT_FALSE(Seen(beside)) << "its neighbours show only through units of a country granting access";
  struct Case {
    uint32_t country;
    bool neighboursSeen;
  };
  for (const Case& c : {Case{kEnemy, false}, Case{kPuppet, true}, Case{kHost, true}}) {
    GetProvince(allied)->controller = countries[c.country];
    Unit* army = Add(c.country, kArmy, allied, kInfantry);
    player->UpdateVisibility();
    EXPECT_EQ(Seen(allied), c.country != kEnemy) << c.country;
    EXPECT_EQ(Seen(beside), c.neighboursSeen) << c.country;
    std::erase_if(units, [&](const std::unique_ptr<Unit>& u) { return u.get() == army; });
  }
  // A unit the player commands in a foreign province shows it.
  GetProvince(allied)->controller = countries[kEnemy];
  Unit* lent = Add(kEnemy, kArmy, allied, kInfantry);
  // The unit still belongs to kEnemy and stands in a province kEnemy controls, which stayed fogged
  // in the enemy round above. The controller index is the one difference that makes it show.
  lent->SetControllerIndex(kPlayer);
  player->UpdateVisibility();
  EXPECT_TRUE(Seen(allied));
}

TEST_F(FogOfWar, ModesSevenAndEightShowAllButExcludedProvincesNoFogShowsEverything) {
  const uint32_t excluded = Find([](const Province& p) { return p.IsLand(); });
  const uint32_t other = Find([&](const Province& p) { return p.IsLand() && p.GetId() != excluded; });
  GetProvince(excluded)->hidden = 1;
  for (int32_t mode : {7, 8, 16, 17}) {
    // Mode 0 brings the fog back first, so each of the four modes has to lift it itself and cannot
    // inherit an earlier round's view.
    map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
    player->UpdateVisibility();
    EXPECT_FALSE(Seen(other));
    map.ApplyMapMode(mode, static_cast<int32_t>(kPlayer));
    player->UpdateVisibility();
    EXPECT_TRUE(Seen(other)) << mode;
    EXPECT_TRUE(Seen(0)) << mode;
    EXPECT_FALSE(Seen(excluded)) << mode;
    EXPECT_EQ(GetProvince(excluded)->colour, 25u | 32u) << mode;
    EXPECT_EQ(GetProvince(excluded)->colour_level, 0) << mode;
  }
  map.ApplyMapMode(0, static_cast<int32_t>(kPlayer));
  // The map is back in mode 0 and hidden is still 1, so it is this switch that shows the excluded
  // province along with the first and last ids.
  ConsoleSwitches.noFog = 1;
  player->UpdateVisibility();
  for (uint32_t id : {0u, other, excluded, kProvinceCount - 1}) EXPECT_TRUE(Seen(id)) << id;
}

TEST_F(FogOfWar, NofogTwiceFromTheConsoleBringsTheFogBack) {
  const uint32_t other = Find([](const Province& p) { return p.IsLand() && !p.controller; });
  ASSERT_GT(other, 0u);
  ConsoleWindow console;
  auto enter = [&console](const char* line) {
    // The line must be shorter than console.input: snprintf cuts a longer one, while inputLength
    // is taken from the uncut line.
    std::snprintf(console.input, sizeof console.input, "%s", line);
    console.inputLength = static_cast<int32_t>(std::strlen(line));
    console.open = 1;
    // 13 is the Enter key, which submits the typed line; the event is a temporary that lives until
    // this statement ends.
    console.HandleEvent(dialogtest::Key(13).get());
    console.open = 0;
  };
  player->UpdateVisibility();
  EXPECT_FALSE(Seen(other));
  enter("nofog");
  player->UpdateVisibility();
  EXPECT_TRUE(Seen(other));
  enter("nofog");
  EXPECT_EQ(console.lines[1].text, "[CHEAT OFF] A misty fog of war suddenly appears!\n");
  player->UpdateVisibility();
  EXPECT_FALSE(Seen(other)) << "the fog is back";
}

}  // namespace
