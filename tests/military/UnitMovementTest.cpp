// The unit's movement hooks, its path and its movement rights.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"
#include "world/UnitPathOverlay.h"
#include "world/UnitSprite.h"

namespace {

// Sends hand-built movement events to single units over a bare province array, then reads back the
// unit's place, remaining path, current hook and return value. The fixture creates the array
// before it hands out provinces 1 to 11, and registers its countries in CountryTable under the
// index they were made with. MovementEvent chooses the payload by event type; a path event gets
// two consecutive provinces, so 8 gives 8 and 9. The last two tests send no events: they set
// owners, relations or links by hand and ask the unit what it may enter or reach.
std::unique_ptr<CKQEvent> MovementEvent(uint16_t type, const Unit& unit, uint32_t province) {
  const TypedId id = *unit.GetTypedId();
  if (type == CKQEVT_UNITMOVE) {
    auto e = std::make_unique<UnitAddDestinationEvent>(type, id);
    e->Record().province = static_cast<uint16_t>(province);
    return e;
  }
  if (type == CKQEVT_UNITMOVEPATH) {
    const std::vector<uint16_t> ids{static_cast<uint16_t>(province), static_cast<uint16_t>(province + 1)};
    return std::make_unique<UnitmovepathEvent>(id, 1, ids);
  }
  if (type == CKQEVT_SET_IN_PROVINCE) {
    auto e = std::make_unique<ProvinceEvent>(type, id);
    e->Record().provinceId = province;
    return e;
  }
  auto e = std::make_unique<IntValueEvent>(type, id);
  e->Record().value = province;
  return e;
}

class UnitMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    for (uint32_t id = 1; id < 12; ++id) Hold(id, &us);
  }
  // Runs before the fixture's members are destroyed, so the provinces go while the countries they
  // point at still exist.
  void TearDown() override { DestroyProvinceArray(); }

  // Rewrites owner, controller and terrain together, so a second call on a province also resets
  // what an earlier one set. A null controller falls back to the owner; with both null the
  // province belongs to nobody, which is how the seas are made.
  static Province* Hold(uint32_t id, Country* owner, Country* controller = nullptr, int32_t terrain = 0) {
    Province* p = GetProvince(id);
    p->owner = owner;
    p->controller = controller ? controller : owner;
    p->terrain = terrain;
    return p;
  }
  // The class follows the unit, so a naval unit gets an ArmyDivision as well and just the type
  // number tells its kind. Both links are made by hand: the division points at its unit, and the
  // unit's list holds the division.
  static Division* AddDivision(Unit& unit, int32_t type) {
    Division* d = unit.IsAir() ? static_cast<Division*>(new AirWing(kNullId, unit.owner))
                               : static_cast<Division*>(new ArmyDivision(kNullId, unit.owner));
    d->type = type;
    d->unit = &unit;
    unit.divisions.AddTail(d);
    return d;
  }
  // War is a flag on each side's own relation. Tests that need a one-sided war set a single flag
  // instead of calling this.
  static void War(Country& a, Country& b) {
    a.relations.Get(b.GetIndex()).war = 1;
    b.relations.Get(a.GetIndex()).war = 1;
  }

  Country us{5};
  Country them{6};
  Country third{7};
  Country rebels{kRebelCountry};
  // Declared after the countries, so these table entries are destroyed before the objects they
  // refer to.
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
  ScopedService<Country> s3{CountryTable[7], &third};
  ScopedService<Country> s4{CountryTable[kRebelCountry], &rebels};
};

TEST_F(UnitMovementTest, FourEventsThroughThreeHooks) {
  using Hook = Unit::MoveHook;
  struct Case {
    Hook hook;
    uint16_t type;
    int result;
  };
  const Hook onPath = &Unit::MoveHookOnPath;
  const Hook idle = &Unit::MoveHookIdle;
  const Hook inBattle = &Unit::MoveHookInBattle;
  // The return value does not tell whether the unit reacted: the idle hook answers 0 to a move, a
  // cancel and a new path, yet the checks below expect the unit to obey in those cases too.
  const Case cases[] = {
      {onPath, CKQEVT_UNITMOVE, 3},        {idle, CKQEVT_UNITMOVE, 0},        {inBattle, CKQEVT_UNITMOVE, 0},
      {onPath, CKQEVT_UNITMOVECANCEL, 3},  {idle, CKQEVT_UNITMOVECANCEL, 0},  {inBattle, CKQEVT_UNITMOVECANCEL, 3},
      {onPath, CKQEVT_UNITMOVEPATH, 3},    {idle, CKQEVT_UNITMOVEPATH, 0},    {inBattle, CKQEVT_UNITMOVEPATH, 0},
      {onPath, CKQEVT_SET_IN_PROVINCE, 0},   {idle, CKQEVT_SET_IN_PROVINCE, 0},   {inBattle, CKQEVT_SET_IN_PROVINCE, 0},
  };
  // Each case straight into the hook, then through the unit's own handler, which hands the
  // movement events to the current hook and takes the set-in-province event itself.
  for (const bool handler : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.type << " hook " << (c.hook == onPath ? "path" : c.hook == idle ? "idle" : "battle") << (handler ? " by the handler" : ""));
    // A new army for each case, standing in 2 with 3 and 4 ahead, so no case sees the path or hook
    // left by another.
    LandUnit army(kNullId, &us);
    army.PlaceIn(2);
    army.movePath.AddTail(3);
    army.movePath.AddTail(4);
    army.SetMoveHook(c.hook);
    // A move goes to 3, the head of the path, so it counts as the next step. The other events
    // carry 8, which is not on the path.
    auto event = MovementEvent(c.type, army, c.type == CKQEVT_UNITMOVE ? 3 : 8);
    EXPECT_EQ(handler ? army.HandleEvent(event.get()) : army.CallMoveHook(event.get()), c.result);
    switch (c.type) {
      case CKQEVT_UNITMOVE:  // a step along the path, whatever the hook
        EXPECT_EQ(army.location, 3u);
        EXPECT_EQ(army.prevprov, 2u);
        // The step used up the 3 at the head, which leaves 4 as the next province.
        EXPECT_EQ(army.GetNextPathProvince(), 4u);
        EXPECT_TRUE(GetProvince(3)->GetUnits()->Contains(&army));
        EXPECT_FALSE(GetProvince(2)->GetUnits()->Contains(&army));
        break;
      case CKQEVT_UNITMOVECANCEL:
        EXPECT_FALSE(army.IsMoving());
        EXPECT_EQ(army.location, 2u);
        break;
      case CKQEVT_UNITMOVEPATH:  // replaced; a new path walks
        EXPECT_EQ(army.GetNextPathProvince(), 8u);
        // Two, not four: the new 8 and 9 took the place of 3 and 4 instead of being added behind
        // them.
        EXPECT_EQ(army.movePath.GetCount(), 2u);
        EXPECT_TRUE(army.moveHook == onPath);
        break;
      case CKQEVT_SET_IN_PROVINCE: {  // the battle hook refuses it; the handler never asks the hook
        const bool refused = c.hook == inBattle && !handler;
        EXPECT_EQ(army.location, refused ? 2u : 8u);
        // Being set down in 8 also drops the path, while a refusal leaves both the place and the
        // path alone. That is why moving and refused must be equal here.
        EXPECT_EQ(army.IsMoving(), refused);
        break;
      }
    }
  }
}

TEST_F(UnitMovementTest, AFinishedUnitStandsIdle) {
  LandUnit army(kNullId, &us);
  army.PlaceIn(2);
  // Starts from the battle hook, so finding the idle one afterwards proves that the finish event
  // changed it.
  army.SetMoveHook(&Unit::MoveHookInBattle);
  army.development = 1;
  UnitFinishEvent finished(72, *army.GetTypedId());
  finished.Record().builtByFactory = 1;
  EXPECT_EQ(army.HandleEvent(&finished), 3);
  EXPECT_TRUE(army.moveHook == &Unit::MoveHookIdle);
  EXPECT_EQ(army.development, 0u);
}

TEST_F(UnitMovementTest, TheLastStepEndsTheWalkAndAStrayStepKeepsThePath) {
  AirUnit air(kNullId, &us);
  air.PlaceIn(2);
  const uint16_t ids[] = {3};
  // The mission's target is the same province as the end of the path, so the arrival there can
  // also make it the new base.
  air.mission.type = 2;  // rebase
  air.mission.target = 3;
  air.SetMovePathFromArray(false, ids, 1);
  // Exiled and retreating until it reaches a province its owner may enter.
  air.isExiled = 1;
  air.retreat = 1;
  ASSERT_TRUE(air.moveHook == &Unit::MoveHookOnPath);
  // Province 9 is not on the path. The unit still goes there, but 3 stays at the head because the
  // step did not match it. The owner holds 9, so arriving ends both the exile and the retreat.
  auto stray = MovementEvent(CKQEVT_UNITMOVE, air, 9);
  air.CallMoveHook(stray.get());
  EXPECT_EQ(air.location, 9u);
  EXPECT_EQ(air.isExiled, 0);
  EXPECT_EQ(air.retreat, 0);
  EXPECT_EQ(air.GetNextPathProvince(), 3u);
  auto step = MovementEvent(CKQEVT_UNITMOVE, air, 3);
  air.CallMoveHook(step.get());
  EXPECT_EQ(air.location, 3u);
  // Zero stands for no next province, since the path is now empty.
  EXPECT_EQ(air.GetNextPathProvince(), 0u);
  EXPECT_TRUE(air.moveHook == &Unit::MoveHookIdle);
  EXPECT_EQ(air.base, 3u);
}

// An army's figure walks while a path lies ahead and stands where the last step brought it: the
// player tells a marching corps from an idle one by its figure.
TEST_F(UnitMovementTest, TheFigureWalksAlongThePathAndStandsAtItsEnd) {
  qortest::ScopedIdRegistries registries;
  LandUnit army(kNullId, &us);
  army.PlaceIn(2);
  const uint16_t ids[] = {3, 4};
  army.SetMovePathFromArray(false, ids, 2);
  ASSERT_EQ(army.GetFigure()->GetKey().action, kActionWalk);
  for (const uint32_t step : {3u, 4u}) {
    auto event = MovementEvent(CKQEVT_UNITMOVE, army, step);
    army.CallMoveHook(event.get());
    EXPECT_EQ(army.location, step);
    EXPECT_EQ(army.GetFigure()->GetKey().action, step == 4u ? kActionStand : kActionWalk) << "after the step to " << step;
  }
}

// An air group put aboard a fleet leaves the map, is based where the fleet is and keeps the
// fleet's id; the move step that takes it off the deck forgets both, and remembers the fleet's
// province as where it came from.
TEST_F(UnitMovementTest, AnAirGroupAboardAFleetTakesOffFromTheDeck) {
  // The fleet needs a real id: the carrier id is later compared with the null id, and with a null
  // fleet the two states could not be told apart.
  NavalUnit fleet(TypedId(11, 701), &us);
  fleet.PlaceIn(8);
  AirUnit air(kNullId, &us);
  air.PlaceIn(2);
  air.SetBase(2);
  // The fleet has no divisions and the check says no, yet the load below succeeds. LoadAirUnit
  // does not depend on this answer, so a caller that cares has to ask first.
  EXPECT_FALSE(fleet.CanCarryAirUnit(&air));
  ASSERT_TRUE(fleet.LoadAirUnit(&air));
  ASSERT_TRUE(fleet.LoadAirUnit(&air));  // aboard already: nothing changes
  EXPECT_EQ(fleet.carried.GetCount(), 1u);
  EXPECT_EQ(air.GetCarrier(), &fleet);
  EXPECT_TRUE(air.IsBusy());
  EXPECT_EQ(air.location, 0u);
  EXPECT_EQ(air.base, 8u);
  EXPECT_EQ(air.prevprov, 0u);
  EXPECT_EQ(air.GetCarrierId(), *fleet.GetTypedId());
  // A province may have no unit list at all, so the pointer is tested before the list is searched.
  EXPECT_FALSE(GetProvince(2)->GetUnits() && GetProvince(2)->GetUnits()->Contains(&air));

  const uint16_t ids[] = {3};
  air.SetMovePathFromArray(false, ids, 1);
  auto step = MovementEvent(CKQEVT_UNITMOVE, air, 3);
  air.CallMoveHook(step.get());
  EXPECT_EQ(air.location, 3u);
  EXPECT_EQ(air.GetCarrier(), nullptr);
  EXPECT_TRUE(fleet.carried.IsEmpty());
  EXPECT_EQ(air.prevprov, 8u);
  EXPECT_EQ(air.GetCarrierId(), kNullId);
  EXPECT_FALSE(air.IsBusy());
  air.PlaceIn(0);
  fleet.PlaceIn(0);
}

TEST_F(UnitMovementTest, AnExtendedPathOnlyAddsArrows) {
  LandUnit army(kNullId, &us);
  army.PlaceIn(2);
  army.Select();
  const uint16_t first[] = {3, 4};
  army.SetMovePathFromArray(true, first, 2);
  // A copy, not a reference: the next call extends the overlay, and the old points have to survive
  // to be compared with the new ones.
  const std::vector<PathPoint> drawn = army.GetPathOverlay()->GetPoints();
  ASSERT_EQ(drawn.size(), 3u);  // the unit and two provinces
  const uint16_t more[] = {5, 6, 0, 9999};  // ids off the map are skipped
  // With the flag false the ids go behind the existing path. Two of the four are valid, so three
  // points become five and the path holds 3, 4, 5, 6.
  army.SetMovePathFromArray(false, more, 4);
  const auto& extended = army.GetPathOverlay()->GetPoints();
  ASSERT_EQ(extended.size(), 5u);
  for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(extended[i].x, drawn[i].x) << i;
  EXPECT_EQ(army.movePath.GetCount(), 4u);
  const uint16_t other[] = {7};
  army.SetMovePathFromArray(true, other, 1);
  // With the flag true the old path is thrown away, leaving the unit's own point and the one for
  // 7.
  EXPECT_EQ(army.GetPathOverlay()->GetPoints().size(), 2u);
  EXPECT_EQ(army.GetNextPathProvince(), 7u);
}

TEST_F(UnitMovementTest, MovementRights) {
  // The strait and its guard belong together: whoever holds 294 decides whether a fleet may pass
  // through 290, and war with that holder closes it.
  constexpr uint32_t kStrait = 290, kStraitGuard = 294, kOwnLand = 3, kOtherLand = 20, kRebelLand = 21, kSea = 22;
  Hold(kSea, nullptr, nullptr, kTerrainOcean);
  Hold(kStrait, nullptr, nullptr, kTerrainOcean);
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  struct Case {
    const char* what;
    char kind;  // l land, n naval, a air
    int32_t division;
    uint8_t locked, exiled;
    uint32_t from, to;
    // Sets up the provinces and relations for one case. It runs after the relations have been
    // reset, so whatever it sets lasts until the next case.
    std::function<void()> world;
    bool expected;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"garrison on the map into land", 'l', kGarrison, 0, 0, kOwnLand, 4, none, false},
      {"garrison on the map to sea", 'l', kGarrison, 0, 0, kOwnLand, kSea, none, true},
      {"carried garrison lands", 'l', kGarrison, 0, 0, 0, 4, none, true},
      {"locked division", 'l', kInfantry, 1, 0, kOwnLand, 4, none, false},
      {"own land", 'l', kInfantry, 0, 0, kOwnLand, 4, none, true},
      {"exile into an ally's land", 'l', kInfantry, 0, 1, kOwnLand, kOtherLand,
       [&] { Hold(kOtherLand, &third)->controller->relations.Get(5).allied = 1; }, true},
      {"exile into a neutral's land", 'l', kInfantry, 0, 1, kOwnLand, kOtherLand, [&] { Hold(kOtherLand, &third); },
       false},
      {"strait open", 'n', kInfantry, 0, 0, kSea, kStrait, [&] { Hold(kStraitGuard, &third); }, true},
      {"strait closed by war", 'n', kInfantry, 0, 0, kSea, kStrait,
       [&] {
         Hold(kStraitGuard, &third);
         War(us, third);
       },
       false},
      {"air into a land we are at war with", 'a', kTacticalBomber, 0, 0, kOwnLand, kOtherLand,
       [&] {
         Hold(kOtherLand, &them);
         // One side's flag is enough for an air unit. The army case below has the same one-sided
         // war and is refused, because land units need the flag on both sides.
         us.relations.Get(6).war = 1;
       },
       true},
      {"army there while only we are at war", 'l', kInfantry, 0, 0, kOwnLand, kOtherLand,
       [&] {
         Hold(kOtherLand, &them);
         us.relations.Get(6).war = 1;
       },
       false},
      {"army into an enemy's land", 'l', kInfantry, 0, 0, kOwnLand, kOtherLand,
       [&] {
         Hold(kOtherLand, &them);
         War(us, them);
       },
       true},
      {"rebels in a neutral's land", 'l', kInfantry, 0, 0, kOwnLand, kRebelLand,
       [&] { Hold(kRebelLand, &third, &rebels); }, false},
      {"rebels in an ally's land", 'l', kInfantry, 0, 0, kOwnLand, kRebelLand,
       [&] {
         // The rebels control the province but the third country still owns it, and the answer
         // follows the owner: a neutral's land stays shut, an ally's or an enemy's is open.
         Hold(kRebelLand, &third, &rebels);
         us.alliance = &alliance;
         third.alliance = &alliance;
       },
       true},
      {"rebels in an enemy's land", 'l', kInfantry, 0, 0, kOwnLand, kRebelLand,
       [&] {
         Hold(kRebelLand, &third, &rebels);
         War(us, third);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Country* country : {&us, &them, &third}) {
      // The countries are shared by the cases, so relations and alliances are wiped first.
      // Provinces are not, so a case that enters foreign land or the strait has to call Hold
      // itself.
      for (uint32_t other : {5u, 6u, 7u}) country->relations.Get(other) = Relation();
      country->alliance = nullptr;
    }
    c.world();
    std::unique_ptr<Unit> unit;
    if (c.kind == 'l') unit = std::make_unique<LandUnit>(kNullId, &us);
    if (c.kind == 'n') unit = std::make_unique<NavalUnit>(kNullId, &us);
    if (c.kind == 'a') unit = std::make_unique<AirUnit>(kNullId, &us);
    AddDivision(*unit, c.division)->locked = c.locked;
    unit->isExiled = c.exiled;
    // Written directly instead of through PlaceIn, so no province lists the unit. A value of 0
    // means it is being carried, which lets a garrison land. It goes back to 0 before the unit is
    // destroyed.
    unit->location = c.from;
    EXPECT_EQ(unit->CanEnterProvinceId(c.to), c.expected);
    unit->location = 0;
  }
  // The alliance is a local and the countries outlive it, so no pointer to it may stay behind.
  for (Country* country : {&us, &them, &third}) country->alliance = nullptr;
}

TEST_F(UnitMovementTest, ReachByAPathOfTheUnitsKind) {
  for (uint32_t id = 2; id < 4; ++id) {
    GetProvince(id)->AddNeighbour({static_cast<int32_t>(id + 1), 0, 0});
    GetProvince(id + 1)->AddNeighbour({static_cast<int32_t>(id), 0, 0});
  }
  Hold(20, &us);
  struct Case {
    const char* what;
    int32_t division;  // -1: none
    uint8_t locked;
    uint32_t to;
    bool redeployment;  // the owner may redeploy strategically
    bool expected;
  };
  const Case cases[] = {
      {"two provinces away", kInfantry, 0, 4, false, true},
      {"where it stands", kInfantry, 0, 2, false, true},
      {"no path", kInfantry, 0, 20, false, false},
      {"no path by rail either", kInfantry, 0, 20, true, false},
      {"garrison", kGarrison, 0, 3, false, false},
      {"garrison by rail", kGarrison, 0, 3, true, true},
      {"garrison by rail, two away", kGarrison, 0, 4, true, true},
      {"garrison without a line to the target", kGarrison, 0, 20, true, false},
      {"locked", kInfantry, 1, 3, false, false},
      {"locked, not even by rail", kInfantry, 1, 3, true, false},
      {"no divisions", -1, 0, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    us.enabled_tasks[MISSION_STRAT_REDEPLOY] = c.redeployment ? 1 : 0;
    LandUnit army(kNullId, &us);
    if (c.division >= 0) AddDivision(army, c.division)->locked = c.locked;
    army.PlaceIn(2);
    EXPECT_EQ(army.CanReach(c.to), c.expected);
    EXPECT_EQ(army.location, 2u) << "the search puts the unit back";
  }
  us.enabled_tasks[MISSION_STRAT_REDEPLOY] = 0;
}

// An army aboard a fleet may be landed on a friendly coast or on an enemy beach, the beach only
// once its owner may make amphibious assaults; an enemy coast without a beach never.
TEST_F(UnitMovementTest, AnArmyAboardLandsOnAnEnemyBeachOnlyOnceAssaultsAreAllowed) {
  War(us, them);
  Hold(10, nullptr, nullptr, kTerrainOcean);
  for (uint32_t id : {11u, 12u, 13u}) {
    GetProvince(10)->AddNeighbour({static_cast<int32_t>(id), 0, 0});
    GetProvince(id)->AddNeighbour({10, 0, 0});
  }
  Hold(11, &them)->beaches = 1;
  Hold(12, &them)->beaches = 0;
  Hold(13, &us);
  NavalUnit fleet(kNullId, &us);
  auto* transport = new Ship(kNullId, &us);
  transport->type = kTransport;
  transport->unit = &fleet;
  fleet.divisions.AddTail(transport);
  fleet.PlaceIn(10);
  LandUnit army(kNullId, &us);
  AddDivision(army, kInfantry);
  army.PlaceIn(13);
  fleet.LoadUnit(&army);
  ASSERT_EQ(army.location, 0u);
  struct Case {
    uint32_t to;
    bool assaults;
    bool expected;
  };
  const Case cases[] = {{11, false, false}, {11, true, true}, {12, true, false}, {13, false, true}, {13, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    us.enabled_tasks[MISSION_AMPHIBIOUS_ASSAULT] = c.assaults ? 1 : 0;
    EXPECT_EQ(army.CanReach(c.to), c.expected);
  }
  us.enabled_tasks[MISSION_AMPHIBIOUS_ASSAULT] = 0;
  fleet.UnboardUnit(&army);
}

// In battle a unit may break off only where its kind may step: an army to a neighbour it may
// enter, wherever else it would be welcome.
TEST_F(UnitMovementTest, AUnitInBattleBreaksOffOnlyWhereItsKindMayStep) {
  for (uint32_t id = 2; id < 4; ++id) {
    GetProvince(id)->AddNeighbour({static_cast<int32_t>(id + 1), 0, 0});
    GetProvince(id + 1)->AddNeighbour({static_cast<int32_t>(id), 0, 0});
  }
  LandUnit army(kNullId, &us);
  AddDivision(army, kInfantry);
  army.PlaceIn(2);
  EXPECT_TRUE(army.IsValidDestination(4)) << "out of battle: friendly ground anywhere";
  army.battles.AddTail(TypedId(40, 1));
  EXPECT_TRUE(army.IsValidDestination(3));
  EXPECT_FALSE(army.IsValidDestination(4)) << "not a neighbour";
  army.battles.RemoveAll();
}

}  // namespace
