#include <gtest/gtest.h>

#include "support/SampleDataRoot.h"
#include "data/Minister.h"

#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"
#include "platform/GameRandom.h"
#include "platform/PathResolver.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "core/TypedId.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/TestControllers.h"

namespace {

// The whole array, as the map allocates it.
class ProvinceTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override { DestroyProvinceArray(); }

  // Gives the province usable neighbour entries of kind 0.
  static void Link(Province* p, const std::vector<int32_t>& ids) {
    // The record's own array is replaced, so the old one is released first and the new one comes
    // from new[] as well.
    delete[] p->neighbours;
    p->neighbours = new NeighbourEntry[ids.size()];
    for (size_t i = 0; i < ids.size(); ++i) p->neighbours[i].id = ids[i];
    // Both counts are set: the stored count is the length of the array, the other the part that
    // may be used. A test can lower the second to hide entries.
    p->neighbour_count = p->stored_neighbour_count = static_cast<int32_t>(ids.size());
  }
};

// ---------------------------------------------------------------------------------------
// The record

TEST_F(ProvinceTest, ArrayHoldsTheRecordsOfIds0To2611) {
  // Ids 0 to 2611 make 2612 records, though record 0 stands for no province in play. An id past
  // the end gives null, including -1 read as unsigned.
  EXPECT_EQ(ProvinceArraySize, 2612u);
  ASSERT_NE(GetProvince(2611), nullptr);
  EXPECT_EQ(GetProvince(2611)->GetTypedId()->type, 4);
  EXPECT_EQ(GetProvince(2611)->GetId(), 2611u);
  EXPECT_EQ(GetProvince(2612), nullptr);
  EXPECT_EQ(GetProvince(0xFFFFFFFFu), nullptr);
}

TEST_F(ProvinceTest, NewRecordIsEmptyPlainsWithTheSharedEmptyBuildingInEverySlot) {
  const Province& p = *GetProvince(7);
  EXPECT_STREQ(p.GetName(), "d");
  EXPECT_FALSE(p.IsForest() || p.IsMountain() || p.IsMarsh() || p.IsHills() || p.IsJungle() || p.IsUrban());
  EXPECT_TRUE(p.IsLand());
  EXPECT_EQ(p.owner, nullptr);
  EXPECT_EQ(p.controller, nullptr);
  EXPECT_EQ(p.combats, nullptr);
  EXPECT_FALSE(p.HasCombat());
  EXPECT_FALSE(p.HasUnits());
  EXPECT_EQ(p.GetPort(), nullptr);
  EXPECT_EQ(p.colour_level, 15);
  EXPECT_EQ(p.naval_index, -1);
  // No slot is null in a new record. They all point to one shared building, so a caller can read a
  // kind or level without a check but must not change or delete it.
  for (int32_t kind = 0; kind < kImprovementKindCount; ++kind)
    EXPECT_EQ(p.GetImprovement(kind), ProvinceImprovement::GetEmpty()) << "slot " << kind;
  // The base getters do give null here, although the slot itself holds the empty building.
  EXPECT_EQ(p.GetAirBase(), nullptr);
  EXPECT_EQ(p.GetNavalBase(), nullptr);
  EXPECT_TRUE(p.HasNoInfrastructure());
}

TEST_F(ProvinceTest, ResetDeletesAnAirBaseAndKeepsTheUnits) {
  Country a(5);
  Province* p = GetProvince(7);
  auto* airBase = new ProvinceImprovement();
  airBase->SetKind(kAirBase);
  p->SetImprovement(kAirBase, airBase);
  ASSERT_EQ(p->GetAirBase(), airBase);
  LandUnit army(kNullId, &a);
  // The army is a local of the test. Reset may clear the record's values, but the unit has to stay
  // listed and must not be deleted.
  army.PlaceIn(7);
  p->points = 5;

  p->Reset();  // the sanitizer sees the air base deleted, not lost

  EXPECT_EQ(p->GetImprovement(kAirBase), ProvinceImprovement::GetEmpty());
  EXPECT_EQ(p->GetAirBase(), nullptr);
  EXPECT_EQ(p->points, 0);
  EXPECT_TRUE(p->GetUnits()->Contains(&army));
}

// The four weather pictures move on with the animation ticks, one frame every five; the
// building markers stand still.
TEST_F(ProvinceTest, WeatherMarkersAnimateWithTheTicks) {
  // The marker pictures and palettes of the sample data.
  platform::SetDataRoot(qortest::SampleDataRoot());
  platform::ClearPathCache();
  Province* p = GetProvince(12);
  // The set of markers is made at this call, which is why the sample data root is set before it.
  ProvinceMarkers* m = p->GetMarkers();
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  // Five ticks make one frame, so the weather sprites go from frame 0 to frame 1.
  tick.Record().ticks = 5;
  EXPECT_EQ(p->HandleEvent(&tick), 0);
  for (const Sprite* weather : {&m->storm, &m->snow, &m->blizzard, &m->rain}) EXPECT_EQ(weather->currentFrame, 1);
  // 95 ticks are 19 frames, which brings each weather sprite back to frame 1.
  tick.Record().ticks = 5 * 19;  // a whole loop
  p->HandleEvent(&tick);
  for (const Sprite* weather : {&m->storm, &m->snow, &m->blizzard, &m->rain}) EXPECT_EQ(weather->currentFrame, 1);
  EXPECT_EQ(m->harbour.currentFrame, 0);
  DestroyProvinceArray();  // the markers go with their provinces, then the palettes they used
  CreateProvinceArray();
  DeleteAllPalettes();
  platform::SetDataRoot(".");
  platform::ClearPathCache();
}

// A record with room for any event's fields, all zero.
struct WidePayload {
  // The common header comes first, where a handler expects it. The 64 zero bytes behind it give a
  // handler that reads fields of its own type something valid to read.
  EventPayload header;
  uint8_t fields[64];
};
class WideEvent : public PayloadEvent<WidePayload> {
 public:
  using PayloadEvent::PayloadEvent;
};

// The map hands its provinces only the event types they take: every other type must leave a
// record as it was and go on to the next receiver.
TEST_F(ProvinceTest, AnEventTypeItDoesNotTakeLeavesTheRecordAsItWas) {
  Province* p = GetProvince(12);
  // Values other than a new record's, so that an overwrite with zeros or defaults would show.
  p->weather = 1;
  p->manpower = 5;
  p->max_manpower = 6;
  p->province_revoltrisk = 7;
  p->SetControlDate(GameDate(0, 1, 0, 1937));
  int taken = 0;
  // Sends each of the first 512 types the province does not claim, addressed to it by type 4 and
  // id 12. TakesEventType and HandleEvent must agree, because the map asks the first before it
  // calls the second.
  for (uint32_t type = 0; type < 512; ++type) {
    if (Province::TakesEventType(static_cast<uint16_t>(type))) {
      ++taken;
      continue;
    }
    WideEvent event(static_cast<uint16_t>(type), TypedId(4, 12));
    // The answer 0 lets the event go on to the next receiver.
    EXPECT_EQ(p->HandleEvent(&event), 0) << "type " << type;
    EXPECT_EQ(p->weather, 1) << "type " << type;
    EXPECT_EQ(p->manpower, 5) << "type " << type;
    EXPECT_EQ(p->max_manpower, 6) << "type " << type;
    EXPECT_EQ(p->province_revoltrisk, 7) << "type " << type;
    EXPECT_EQ(p->GetControlDate().ToHours(), GameDate(0, 1, 0, 1937).ToHours()) << "type " << type;
  }
  // A type added to or dropped from the ones the province takes changes this number, so the
  // handler and the list have to be revised together.
  EXPECT_EQ(taken, 18);
  for (uint16_t type : {CKQEVT_TIMER_HOUR, CKQEVT_TIMER_TICK_LOOP, CKQEVT_SET_GROUND, CKQEVT_COMBAT_CREATE,
                        CKQEVT_BOMBARD_DAMAGE, CKQEVT_START_PATTERN})
    EXPECT_TRUE(Province::TakesEventType(type)) << type;
}

// The map's load owes the marker sets: the cosmetic generator stands as if every set had been
// made, a set made later draws nothing of it, and its weather runs in step with the sets made
// at the load.
TEST_F(ProvinceTest, OwedMarkersLookAsIfMadeAtTheLoad) {
  platform::SetDataRoot(qortest::SampleDataRoot());
  platform::ClearPathCache();
  platform::RandomGenerator& cosmetic = platform::CosmeticRandom();
  // The generator is shared by the whole program, so its state is kept and put back at the end.
  const uint32_t saved = cosmetic.State();
  // Every set made at once, as the load did before.
  cosmetic.Seed(77);
  // Runs from id 1, as record 0 has no place on the map. Making the sets draws random numbers, and
  // the state reached is the mark the owed way has to hit.
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) GetProvince(id)->GetMarkers();
  const uint32_t eager = cosmetic.State();
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  // Seven ticks are one frame of five and two left over, so a sprite that keeps step stands at
  // frame 1 with a tick count of 2.
  tick.Record().ticks = 7;
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) GetProvince(id)->HandleEvent(&tick);
  // What a set shows: per sprite its frame, tick count, frame count and picture.
  auto state = [](const ProvinceMarkers& m) {
    std::vector<std::string> out;
    for (const Sprite* sprite : {&m.storm, &m.blizzard, &m.rain, &m.snow, &m.city, &m.harbour, &m.beach, &m.circle})
      out.push_back(std::to_string(sprite->currentFrame) + " " + std::to_string(sprite->tickCounter) + " " +
                    std::to_string(sprite->frameCount) + " " + sprite->GetImageFileName());
    return out;
  };
  // Copied out as text, because the markers themselves go with the array destroyed next.
  const std::vector<std::string> made = state(*GetProvince(40)->GetMarkers());

  DestroyProvinceArray();
  CreateProvinceArray();
  cosmetic.Seed(77);
  // Moves the generator on as far as making all the sets would have, without making them.
  OweProvinceMarkers();
  EXPECT_EQ(cosmetic.State(), eager);
  // The provinces get the ticks before their markers exist. A set made later has to catch up with
  // them.
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) GetProvince(id)->HandleEvent(&tick);
  // The first request makes the set. It must use what was put aside for province 40 and leave the
  // generator alone.
  const ProvinceMarkers* owed = GetProvince(40)->GetMarkers();
  EXPECT_EQ(cosmetic.State(), eager) << "a set made late draws nothing";
  EXPECT_EQ(state(*owed), made);
  EXPECT_EQ(owed->storm.currentFrame, 1);
  EXPECT_EQ(owed->storm.tickCounter, 2);
  cosmetic.Seed(saved);
  DestroyProvinceArray();
  CreateProvinceArray();
  DeleteAllPalettes();
  platform::SetDataRoot(".");
  platform::ClearPathCache();
}

TEST_F(ProvinceTest, BasesOfKindZeroAreNone) {
  Province* p = GetProvince(7);
  // A building without SetKind has kind 0. The slot is filled, yet the getters treat it as no
  // base, so callers need just the null check.
  p->SetImprovement(kAirBase, new ProvinceImprovement());
  p->SetImprovement(kNavalBase, new ProvinceImprovement());
  EXPECT_EQ(p->GetAirBase(), nullptr);
  EXPECT_EQ(p->GetNavalBase(), nullptr);
}

TEST_F(ProvinceTest, AntiAirCountsOnlyInAnOwnedProvince) {
  Country a(5);
  Province* p = GetProvince(7);
  auto* guns = new ProvinceImprovement();
  guns->SetKind(kAntiAir);
  guns->currentLevel = 6.0f;
  p->SetImprovement(kAntiAir, guns);
  // The guns have level 6 already, but without an owner they count as 0.
  EXPECT_EQ(p->GetAntiAirLevel(), 0.0f);
  p->owner = &a;
  EXPECT_EQ(p->GetAntiAirLevel(), 6.0f);
}

TEST_F(ProvinceTest, NavalUnitsLieInThePortAndLandUnitsInTheStack) {
  Country a(5);
  Province* p = GetProvince(7);
  // The port has to exist before the fleet arrives, since a fleet goes into the port if there is
  // one and into the stack if not.
  PortMarker* port = p->CreatePort();
  EXPECT_EQ(port->GetLevel(), kPortEmpty);
  NavalUnit fleet(kNullId, &a);
  LandUnit army(kNullId, &a);
  fleet.PlaceIn(7);
  army.PlaceIn(7);
  EXPECT_TRUE(port->units.Contains(&fleet));
  EXPECT_FALSE(p->GetUnits()->Contains(&fleet));
  EXPECT_TRUE(p->GetUnits()->Contains(&army));
  EXPECT_EQ(port->GetLevel(), kPortOccupied);
  // Leaving must take the fleet out of the port's own list and set the port back to empty.
  // Province 8 has no port, so the fleet ends up in its stack.
  fleet.PlaceIn(8);
  EXPECT_TRUE(port->units.IsEmpty());
  EXPECT_EQ(port->GetLevel(), kPortEmpty);
  EXPECT_TRUE(GetProvince(8)->GetUnits()->Contains(&fleet));
}

TEST_F(ProvinceTest, TheLocalPlayersUnitsStandFirst) {
  Country computer(5), player(6), ally(7);
  // Marks country 6 as run by the local player until the test ends.
  ScopedValue<uint32_t> local(CountryControllerTable[6], 1);
  LandUnit first(kNullId, &computer), second(kNullId, &computer), own(kNullId, &player), allied(kNullId, &ally);
  // The player's unit comes last and still takes the head. The others keep their order of arrival,
  // so the second stays at the tail.
  for (Unit* u : {static_cast<Unit*>(&first), static_cast<Unit*>(&second), static_cast<Unit*>(&own)}) u->PlaceIn(7);
  EXPECT_EQ(GetProvince(7)->GetUnits()->GetHead()->value, &own);
  EXPECT_EQ(GetProvince(7)->GetUnits()->GetTail()->value, &second);

  // A unit the local player may command also goes first.
  struct CommandsTheAlly : MapPlayer {
    bool IsMapPanelActive() const override { return true; }
    bool CanCommandUnit(const Unit* u) const override { return u->owner->GetIndex() == 7; }
  };
  // Static, because the lambda below captures nothing and can name just an object that needs no
  // capture.
  static CommandsTheAlly commander;
  {
    qortest::ScopedLocalPlayerSide side;
    side.player = [] { return static_cast<MapPlayer*>(&commander); };
    allied.PlaceIn(7);
  }
  // The latest preferred unit goes to the very front, ahead of the player's own unit that was
  // there before.
  EXPECT_EQ(GetProvince(7)->GetUnits()->GetHead()->value, &allied);
}

TEST_F(ProvinceTest, NoProvinceTakesAUnitBeingRemovedOrStandsInRecordZero) {
  Country a(5);
  LandUnit leaving(kNullId, &a);
  // Marks the unit as being removed. Were it still listed, the province would keep a pointer to a
  // unit about to go.
  leaving.ignoreEvents = 1;
  leaving.PlaceIn(7);
  EXPECT_FALSE(GetProvince(7)->HasUnits());
  LandUnit army(kNullId, &a);
  // Record 0 means no province, so a unit added there is dropped.
  GetProvince(0)->AddUnit(&army);
  EXPECT_FALSE(GetProvince(0)->HasUnits());
  GetProvince(7)->AddUnit(&army);
  // Adding a unit twice must leave one entry; with two, a single RemoveUnit would leave a stale
  // pointer behind.
  GetProvince(7)->AddUnit(&army);
  EXPECT_EQ(GetProvince(7)->GetUnits()->GetCount(), 1u);
  // The army was put in by AddUnit directly and ends before the array does, so it is taken out by
  // hand.
  GetProvince(7)->RemoveUnit(&army);
}

TEST_F(ProvinceTest, ClearForNewGameEmptiesTheStackAndDeletesThePort) {
  Country a(5);
  Province* p = GetProvince(7);
  p->CreatePort();
  NavalUnit fleet(kNullId, &a);
  LandUnit army(kNullId, &a);
  fleet.PlaceIn(7);
  army.PlaceIn(7);
  // Empties the lists and deletes the port, but the units belong to others and stay alive.
  p->ClearForNewGame();
  EXPECT_FALSE(p->HasUnits());
  EXPECT_EQ(p->GetPort(), nullptr);
  // Province 7 no longer lists the two units, so they are set to stand nowhere before they are
  // destroyed.
  fleet.location = army.location = 0;
}

// ---------------------------------------------------------------------------------------
// Neighbours

TEST_F(ProvinceTest, IslandIsLandWithOnlySeaNeighbours) {
  struct Case {
    int32_t terrain;
    std::vector<int32_t> neighbourTerrains;
    bool island;
  };
  // One neighbour on land is enough to make it no island. Terrain 8 and 9 both count as water, for
  // the neighbours and for the province itself.
  const Case cases[] = {
      {0, {9}, true},      // only a river or lake
      {0, {}, true},       // no neighbours
      {0, {8, 2}, false},  // a land neighbour
      {8, {}, false},      // a sea province
      {9, {8}, false},
  };
  for (const Case& c : cases) {
    // The same records serve each case, so their terrain and links are set anew each time.
    Province* p = GetProvince(10);
    p->terrain = c.terrain;
    std::vector<int32_t> ids;
    for (size_t i = 0; i < c.neighbourTerrains.size(); ++i) {
      GetProvince(static_cast<uint32_t>(11 + i))->terrain = c.neighbourTerrains[i];
      ids.push_back(static_cast<int32_t>(11 + i));
    }
    Link(p, ids);
    EXPECT_EQ(p->IsIsland(), c.island) << "terrain " << c.terrain << ", neighbours " << ids.size();
  }
}

TEST_F(ProvinceTest, NeighbourTestsReadTheUsableEntries) {
  Country a(5), b(6);
  Province* p = GetProvince(10);
  // Entry 11 keeps kind 0, an ordinary land link. The other kinds are set by position: index 1 is
  // province 12 and index 2 is province 13.
  Link(p, {11, 12, 13, 14});
  p->neighbours[1].kind = 4;  // impassable
  p->neighbours[2].kind = 1;  // river crossing
  p->neighbour_count = 3;     // 14 is stored but not usable
  // Plain adjacency counts an impassable link too; the passable test leaves it out.
  EXPECT_TRUE(p->IsAdjacentTo(12));
  EXPECT_FALSE(p->IsAdjacentTo(14));
  EXPECT_TRUE(p->IsPassablyAdjacentTo(11));
  EXPECT_FALSE(p->IsPassablyAdjacentTo(12));
  EXPECT_TRUE(p->IsAdjacentAcrossWater(13));
  EXPECT_FALSE(p->IsAdjacentAcrossWater(11));

  p->owner = &a;
  for (uint32_t id : {11u, 12u, 13u}) GetProvince(id)->owner = &a;
  // All usable neighbours have the same owner. Province 14 has none, but it lies beyond the usable
  // count and is not looked at.
  EXPECT_FALSE(p->IsBorderProvince());
  GetProvince(12)->terrain = 8;
  GetProvince(12)->owner = nullptr;  // a sea neighbour does not count
  EXPECT_FALSE(p->IsBorderProvince());
  GetProvince(13)->owner = nullptr;  // an unowned land neighbour does
  EXPECT_TRUE(p->IsBorderProvince());
}

TEST_F(ProvinceTest, BorderValueIsHalfTheNeighboursPlusTwoForALoneAreaPlusOnePerForeignController) {
  struct Case {
    int foreignNeighbours;
    float fortLevel;
    int32_t value;
  };
  // Five neighbours give 5 / 2 = 2, and an area of one province adds 2, which makes 4. Each
  // foreign neighbour adds 1 and 0.02 per fort level: with one fort of level 50 that is 4 + 1 + 1
  // = 6.
  const Case cases[] = {
      {0, 0.0f, 4},   // 5 / 2 + 2
      {1, 0.0f, 5},
      {2, 10.0f, 6},  // 0.2 a neighbour is lost to truncation at each step
      {1, 50.0f, 6},  // 1.0 from the fort
  };
  Country a(5), b(6);
  Area area;
  for (const Case& c : cases) {
    CreateProvinceArray();
    Province* p = GetProvince(10);
    p->owner = p->controller = &a;
    p->area_object = &area;
    // The area is shared by all cases and would still hold a record of the array before, so it is
    // emptied first.
    area.provinces.RemoveAll();
    area.provinces.AddTail(p);
    Link(p, {11, 12, 13, 14, 15});
    // All five start under the province's own controller; the loop below then gives the first few
    // to the other country.
    for (uint32_t id = 11; id <= 15; ++id) GetProvince(id)->controller = &a;
    for (int i = 0; i < c.foreignNeighbours; ++i) {
      Province* n = GetProvince(static_cast<uint32_t>(11 + i));
      n->controller = &b;
      auto* fort = new ProvinceImprovement();
      fort->SetKind(kLandFort);
      fort->currentLevel = c.fortLevel;
      n->SetImprovement(kLandFort, fort);
    }
    p->UpdateBorderValue();
    EXPECT_EQ(p->border_value, c.value) << c.foreignNeighbours << " foreign, fort " << c.fortLevel;
  }
  area.provinces.AddTail(GetProvince(11));  // an area of two: 5 / 2, then the last case's neighbour
  GetProvince(10)->UpdateBorderValue();
  // The area now has two provinces, so the 2 for a lone one is gone: 2 from the neighbours and 1 +
  // 1 from the foreign one with a fort of level 50.
  EXPECT_EQ(GetProvince(10)->border_value, 2 + 2);
  // Without an owner the value is set back to 0 and does not keep the old figure.
  GetProvince(10)->owner = nullptr;
  GetProvince(10)->UpdateBorderValue();
  EXPECT_EQ(GetProvince(10)->border_value, 0);
}

// ---------------------------------------------------------------------------------------
// Production

TEST_F(ProvinceTest, ProductionForTheController) {
  struct Case {
    const char* what;
    bool computer;
    bool national;
    bool owned;
    bool atWar;
    float peaceFactor;
    bool oilMinister;
    int32_t difficulty;  // per cent, category 1, level 0
    float oil;
    float metal;
  };
  const Case cases[] = {
      {"national", false, true, true, true, 1.0f, false, 0, 100.0f, 100.0f},
      {"computer-run, owned", true, false, true, true, 1.0f, false, 0, 75.0f, 75.0f},
      {"computer-run, occupied", true, false, false, true, 1.0f, false, 0, 75.0f, 75.0f},
      {"player, owned", false, false, true, true, 1.0f, false, 0, 50.0f, 50.0f},
      {"player, occupied", false, false, false, true, 1.0f, false, 0, 40.0f, 40.0f},
      {"peace-time factor at peace", false, true, true, false, 0.5f, false, 0, 50.0f, 50.0f},
      {"no peace-time factor at war", false, true, true, true, 0.5f, false, 0, 100.0f, 100.0f},
      {"oil minister", false, true, true, true, 1.0f, true, 0, 110.0f, 100.0f},
      {"difficulty", false, true, true, true, 1.0f, false, 20, 120.0f, 120.0f},
  };
  ScopedValue<DifficultyTable> difficulty(TheDifficultyTable);
  // The computer's share follows the controller table, which every machine holds alike.
  ScopedValue<uint32_t> playerKind(CountryControllerTable[5], 1);
  ScopedValue<uint32_t> computerKind(CountryControllerTable[6], 0);
  for (const Case& c : cases) {
    Country player(5);
    Country computer(6);
    qortest::Lead<qortest::ComputerController>(computer);
    Country other(7);
    Country& k = c.computer ? computer : player;
    Province* p = GetProvince(20);
    p->table_id = 20;
    p->oil = p->metal = 100.0f;
    p->controller = &k;
    p->owner = c.owned ? &k : &other;
    if (c.national) k.national_provinces.AddTail(20);
    k.relations.atWar = c.atWar ? 1 : 0;
    k.SetPeaceProductionFactor(c.peaceFactor);
    InitIdRegistries(kNullId, 0);
    Minister oilman;
    oilman.SetId(TypedId(kMinisterIdType, 90003));
    oilman.personality = 74;
    k.SetMinister(1, c.oilMinister ? *oilman.GetTypedId() : kNullId);
    TheDifficultyTable.values[0][1][0] = TheDifficultyTable.values[1][1][0] = static_cast<int16_t>(c.difficulty);
    EXPECT_FLOAT_EQ(p->GetOilProduction(), c.oil) << c.what;
    EXPECT_FLOAT_EQ(p->GetMetalProduction(), c.metal) << c.what;
    EXPECT_FLOAT_EQ(p->GetEnergyProduction(50.0f), c.metal / 2) << c.what;
    p->controller = p->owner = nullptr;
  }
  DestroyIdRegistries();
}

TEST(CountryFactors, PeaceTimeFactorStaysAtLeastOneHundredth) {
  Country a(5);
  // A factor of 0 is raised to 0.01, so production in peace cannot vanish altogether.
  a.SetPeaceProductionFactor(0.0f);
  EXPECT_FLOAT_EQ(a.GetPeaceProductionFactor(), 0.01f);
  // With no minister appointed the factor is 1 and changes nothing.
  EXPECT_FLOAT_EQ(a.GetMinisterFactor(3), 1.0f);
}

TEST(Improvements, GreatestLevelsAndTheReactorsFloor) {
  EXPECT_EQ(GetImprovementMaxLevel(1), 100);
  EXPECT_EQ(GetImprovementMaxLevel(5), 1);
  for (int32_t kind : {2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_EQ(GetImprovementMaxLevel(kind), 10);
  ProvinceImprovement reactor;
  reactor.SetKind(kNuclearReactor);
  // A building gets a small level above 0 as soon as its kind is set, before anyone gives it one.
  EXPECT_FLOAT_EQ(reactor.currentLevel, 0.001f);
}

// ---------------------------------------------------------------------------------------
// Positions

TEST_F(ProvinceTest, TimeZonesCountFrom19AndTruncateTowardZero) {
  // Zones are measured from the city of province 19, so its x is the zero point for the offsets
  // below.
  GetProvince(19)->city_point.x = 10000;
  // The cases fit (dx + 624) / 1248 in whole numbers: 624 gives 1 and 623 gives 0. As division
  // cuts toward zero, -625 gives -1 / 1248 = 0, and the first zone to the west starts at -1872.
  // Zone 0 is therefore wider than the others.
  const struct {
    int32_t dx;
    int32_t zone;
  } cases[] = {{0, 0}, {624, 1}, {623, 0}, {-624, 0}, {-625, 0}, {-1872, -1}};
  for (const auto& c : cases) {
    GetProvince(30)->city_point.x = 10000 + c.dx;
    EXPECT_EQ(GetProvince(30)->GetTimeZone(), c.zone) << c.dx;
  }
}

TEST_F(ProvinceTest, HemisphereChangesAtY7200) {
  Province* p = GetProvince(30);
  // y grows to the south. 7199 is the last row of the north, and 7200 itself belongs to the south.
  p->city_point.y = 7199;
  EXPECT_TRUE(p->IsNorthernHemisphere());
  p->city_point.y = 7200;
  EXPECT_TRUE(p->IsSouthernHemisphere());
  EXPECT_FALSE(p->IsNorthernHemisphere());
}

// At x 0 noon puts the sun at its height (sin 1) and midnight at its depth (sin -1); the
// day's span a = 20760 - 172 n for n days from the nearest equinox.
TEST_F(ProvinceTest, DaylightBySeasonAndHour) {
  // The limit lies at y 5760 - a * sin in summer, with daylight from there on southward, and at
  // 5760 + a * sin in winter, with daylight before it. For a 5280 that gives 480 at summer noon
  // and 11040 at midnight. Each limit is tried on both sides.
  struct Case {
    const char* what;
    // Day and month count from 0, so (12, 1, 0, 1941) is noon on 2 January.
    GameDate date;  // hour, day, month, year
    int32_t x;
    int32_t y;
    bool daylight;
  };
  // x 7488 is a quarter turn, or six hours, so six o'clock there has the same limit of 480 as noon
  // at x 0.
  const Case cases[] = {
      // Summer, n 90, a 5280: daylight from y 480 at noon, from 11040 at midnight.
      {"summer noon", GameDate(12, 19, 5, 1940), 0, 480, true},
      {"summer noon north", GameDate(12, 19, 5, 1940), 0, 479, false},
      {"summer midnight", GameDate(0, 19, 5, 1940), 0, 11040, true},
      {"summer midnight north", GameDate(0, 19, 5, 1940), 0, 11039, false},
      {"summer, a quarter of the map east at six", GameDate(6, 19, 5, 1940), 7488, 480, true},
      // Winter, 270 days on folds to -90: daylight below y 11040 at noon.
      {"winter noon", GameDate(12, 19, 11, 1940), 0, 11039, true},
      {"winter noon south", GameDate(12, 19, 11, 1940), 0, 11040, false},
      // Across the fold: 2 January lies 282 days after the last equinox, so -78: winter,
      // a 7344, daylight below y 13104 at noon.
      {"january noon", GameDate(12, 1, 0, 1941), 0, 13103, true},
      {"january noon south", GameDate(12, 1, 0, 1941), 0, 13104, false},
      // 91 days on folds to 89: summer, a 5452, daylight from y 308.
      {"past the solstice", GameDate(12, 20, 5, 1940), 0, 308, true},
      {"past the solstice north", GameDate(12, 20, 5, 1940), 0, 307, false},
  };
  Province* p = GetProvince(30);
  for (const Case& c : cases) {
    // Daylight is taken at the army point, while time zone and hemisphere use the city point.
    p->army_point.x = c.x;
    p->army_point.y = c.y;
    EXPECT_EQ(p->IsDaylight(c.date), c.daylight) << c.what;
  }
}

}  // namespace
