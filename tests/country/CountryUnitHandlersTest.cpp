// The country handlers that remove, disband and hand over units, and take a division out of
// its unit, driven by the host's unit server and seen on both machines.
#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Area.h"

namespace {

// Runs a unit server and a combat server on each of two simulated machines and checks what a
// country's unit events leave behind. Most tests set up units, and often a leader, on both
// machines, send one event from the host, let world.Settle() carry the effects across and then
// repeat their checks on each machine. The tests of removed divisions skip the settling and look
// at the host alone. Lookups answer for the machine in use, so a loop that switches machines must
// be followed by a return to the host before an event is sent.
constexpr uint32_t kA = 1, kB = 2;  // led by players 1 (the host) and 2 (the client)
const GameDate kStart(0, 1, 0, 1936);
constexpr uint16_t kUnitMoveAddDest = 52;
constexpr uint16_t kGotoFriendlyProvince = 56;
constexpr uint16_t kSetUnitControl = 136;

class CountryUnitHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int i) {
      // 1 - 2 - 3 on land, A's, A's and B's; 4 a sea province off 3.
      for (uint32_t id = 1; id <= 3; ++id) {
        Country* holder = CountryTable[id == 3 ? kB : kA];
        GetProvince(id)->owner = GetProvince(id)->controller = holder;
      }
      GetProvince(4)->terrain = kTerrainOcean;
      TwoMachines::Link(1, 2);
      TwoMachines::Link(2, 3);
      TwoMachines::Link(3, 4);
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }

  // The same listed unit on both machines.
  TypedId AddUnit(uint32_t owner, uint32_t province, int kind = TwoMachines::kArmy, uint32_t divisions = 1) {
    // Fleets are filled with transports so that they can take an army aboard. CountryTable is read
    // inside the callback, so each machine lists its own copy of the unit with its own country.
    return world.AddUnit(owner, province, kind, divisions, kind == TwoMachines::kFleet ? kTransport : kInfantry,
                         [owner](Unit& u) { CountryTable[owner]->units.AddTail(&u); });
  }
  // A leader of the owner's in command of the unit, on both machines.
  TypedId GiveLeader(const TypedId& unit) {
    // Taken once, outside the loop, so that both machines know the leader by the same id.
    const TypedId id(kLeaderIdType, 900 + ++lastLeader);
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      Unit* u = UnitOf(unit);
      auto* leader = new Leader(id);
      leader->SetCountry(u->owner);
      leader->SetUnit(u);
      u->SetLeader(leader);
    }
    world.Use(TwoMachines::kHost);
    return id;
  }
  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // Null when the id is unknown on the machine in use or belongs to something other than a leader.
  static Leader* LeaderOf(const TypedId& id) { return dynamic_cast<Leader*>(FindObject(id)); }
  static bool Lists(uint32_t country, const Unit* unit) {
    return CountryTable[country]->units.Contains(const_cast<Unit*>(unit));
  }
  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  uint32_t lastLeader = 0;
};

// A's army in province 1 is ordered to 2, where B's army stands in wartime. The retreat flag is
// set only after the order has settled on both machines; the march step is then run by hand on the
// host, and the deletion it causes is settled afterwards.
TEST_F(CountryUnitHandlers, ARetreatingUnitThatMeetsAnArmyIsGoneOnBoth) {
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    CountryTable[kA]->relations.Get(kB).war = 1;
    CountryTable[kB]->relations.Get(kA).war = 1;
  }
  AddUnit(kB, 2);
  const TypedId id = AddUnit(kA, 1);
  const TypedId leader = GiveLeader(id);
  auto* order = new UnitOrderEvent(kUnitMoveAddDest, TypedId(2, 3));
  order->Record().unit = id;
  order->Record().destination = 2;
  order->Record().replace = 1;
  PostEventByAuthority(order);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    UnitOf(id)->retreat = 1;
  }
  world.Use(TwoMachines::kHost);
  TheScheduler->RunAll();
  CKQEvent* step = TheScheduler->PeekDated();
  ASSERT_NE(step, nullptr);
  // The clock is set to the step's own date, so that the step is due when RunOne takes it.
  world.SetDate(step->GetPayload()->stamp);
  TheScheduler->RunOne();
  // The step is spent: the unit waits for its deletion with no path left.
  ASSERT_NE(UnitOf(id), nullptr);
  EXPECT_FALSE(UnitOf(id)->IsMoving());
  // A step still pending here would refer to a unit that is about to be deleted.
  EXPECT_EQ(UnitOf(id)->pendingStep, nullptr);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_EQ(UnitOf(id), nullptr) << i;
    EXPECT_EQ(CountryTable[kA]->units.GetCount(), 0u) << i;
    EXPECT_EQ(GetProvince(1)->GetUnits()->GetCount(), 0u) << i;
    // Losing the unit does not cost the leader, who goes back to A's list of leaders with no unit.
    ASSERT_NE(LeaderOf(leader), nullptr) << i;
    EXPECT_TRUE(CountryTable[kA]->leaders.Contains(LeaderOf(leader))) << i;
    EXPECT_EQ(LeaderOf(leader)->unit, nullptr) << i;
  }
}

TEST_F(CountryUnitHandlers, AUnitThatMayNotStayIsDisbandedOnBothAndItsDivisionsWait) {
  // Locked divisions may stay nowhere.
  const TypedId id = AddUnit(kA, 1, TwoMachines::kArmy, 2);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (auto* n = UnitOf(id)->divisions.GetHead(); n; n = n->next) n->value->locked = 1;
  }
  world.Use(TwoMachines::kHost);
  const TypedId leader = GiveLeader(id);
  std::vector<TypedId> divisions;
  // The ids are noted beforehand, because the unit is gone when the divisions are looked up again,
  // and on the client they are other objects.
  for (auto* n = UnitOf(id)->divisions.GetHead(); n; n = n->next) divisions.push_back(*n->value->GetTypedId());
  auto* check = new EventSize22(kGotoFriendlyProvince, TypedId(2, 3));
  check->Record().unit = id;
  ExecEvent(check);
  world.Settle();
  GameDate ready = kStart;
  ready.AddDays(7);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Country* a = CountryTable[kA];
    EXPECT_EQ(UnitOf(id), nullptr) << i;
    EXPECT_EQ(a->units.GetCount(), 0u) << i;
    EXPECT_EQ(GetProvince(1)->GetUnits()->GetCount(), 0u) << i;
    ASSERT_EQ(a->division_pool.GetCount(), 2u) << i;
    for (const TypedId& d : divisions) {
      auto* division = dynamic_cast<Division*>(FindObject(d));
      ASSERT_NE(division, nullptr) << i;
      EXPECT_TRUE(a->division_pool.Contains(division)) << i;
      EXPECT_EQ(division->unit, nullptr) << i;
      EXPECT_EQ(division->date, ready) << i;
      EXPECT_EQ(division->country, kA) << i;
    }
    // Two for each waiting division: 2 times 2 is 4.
    EXPECT_EQ(a->tc_used, 4) << i;
    ASSERT_NE(LeaderOf(leader), nullptr) << i;
    EXPECT_TRUE(a->leaders.Contains(LeaderOf(leader))) << i;
  }
}

// A loan changes the owner of the unit and its divisions but keeps the lender's index in control.
// A change of allegiance with convert set, tested next, leaves no such trace and makes the
// divisions B's own.
TEST_F(CountryUnitHandlers, ALoanHandsTheUnitOverOnBoth) {
  const TypedId id = AddUnit(kA, 2);
  const TypedId leader = GiveLeader(id);
  auto* loan = new SetUnitControlEvent(kSetUnitControl, TypedId(2, 3));
  loan->Record().unit = id;
  loan->Record().country = kB;
  PostEventByAuthority(loan);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    Unit* unit = UnitOf(id);
    ASSERT_NE(unit, nullptr) << i;
    EXPECT_EQ(unit->owner, CountryTable[kB]) << i;
    EXPECT_EQ(unit->control, kA) << i;  // lent: A stays its home country
    EXPECT_FALSE(Lists(kA, unit)) << i;
    EXPECT_TRUE(Lists(kB, unit)) << i;
    EXPECT_EQ(unit->divisions.GetHead()->value->owner, CountryTable[kB]) << i;
    // The leader goes along.
    EXPECT_EQ(unit->leader, LeaderOf(leader)) << i;
    EXPECT_EQ(LeaderOf(leader)->countryIndex, kB) << i;
    EXPECT_TRUE(GetProvince(2)->GetUnits()->Contains(unit)) << i;
  }
}

// The event names only the fleet, yet the army aboard has to follow it in owner, lists and
// divisions, and stay aboard. Otherwise a B fleet would be carrying an A army.
TEST_F(CountryUnitHandlers, AFleetChangingSidesTakesWhatItCarries) {
  const TypedId fleet = AddUnit(kA, 4, TwoMachines::kFleet);
  const TypedId army = AddUnit(kA, 3);
  const TypedId leader = GiveLeader(fleet);
  world.Board(army, fleet);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    UnitOf(fleet)->SetControllerIndex(kB);
  }
  world.Use(TwoMachines::kHost);
  // Addressed to the receiving country, B, not to A, which still lists the fleet.
  auto* change = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *CountryTable[kB]->GetTypedId());
  change->Record().unit = fleet;
  change->Record().leaderGoes = 0;
  change->Record().convert = 1;
  ExecEventNetLocal(change);
  world.Settle();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    for (const TypedId& id : {fleet, army}) {
      Unit* unit = UnitOf(id);
      ASSERT_NE(unit, nullptr) << i;
      EXPECT_EQ(unit->owner, CountryTable[kB]) << i;
      EXPECT_EQ(unit->control, Unit::kNoCountryIndex) << i;
      EXPECT_TRUE(Lists(kB, unit)) << i;
      EXPECT_FALSE(Lists(kA, unit)) << i;
      EXPECT_EQ(unit->divisions.GetHead()->value->country, kB) << i;
    }
    EXPECT_TRUE(UnitOf(fleet)->AsNavalUnit()->carried.Contains(UnitOf(army))) << i;
    // Without the leader flag the leader stays home.
    EXPECT_EQ(UnitOf(fleet)->leader, nullptr) << i;
    ASSERT_NE(LeaderOf(leader), nullptr) << i;
    EXPECT_TRUE(CountryTable[kA]->leaders.Contains(LeaderOf(leader))) << i;
  }
}

TEST_F(CountryUnitHandlers, ARemovedDivisionWaitsByItsKindAndTarget) {
  // A's own province 1 with a naval base of level 10.
  auto* base = new ProvinceImprovement;
  base->SetKind(kNavalBase);
  // The base exists on the host only, which is enough since the event is run and checked there.
  base->baseLevel = base->currentLevel = 10.0f;
  GetProvince(1)->SetImprovement(kNavalBase, base);
  struct Case {
    int kind;
    uint16_t province;
    uint32_t days;
    float strength;
    // The expected wait in days, which need not be the days asked: both fleet rows ask for 3 but
    // wait 11 and 41, since 40 points of strength are missing.
    int32_t waits;
  };
  const Case cases[] = {
      {TwoMachines::kArmy, 0, 12, 100.0f, 7},   // no target: a week
      {TwoMachines::kArmy, 2, 12, 100.0f, 12},  // a target: the days asked
      {TwoMachines::kFleet, 1, 3, 60.0f, 11},   // repaired at the base: 40 / 4 + 1
      {TwoMachines::kFleet, 0, 3, 60.0f, 41},   // repaired without one: 40 / 1 + 1
  };
  int32_t expectedTc = 0;
  for (const Case& c : cases) {
    const TypedId id = AddUnit(kA, c.kind == TwoMachines::kFleet ? 4 : 1, c.kind);
    world.Use(TwoMachines::kHost);
    Division* division = UnitOf(id)->divisions.GetHead()->value;
    division->strength = c.strength;
    auto* removal = new AddDivisionEvent(CKQEVT_REMOVE_DIVISION, *CountryTable[kA]->GetTypedId());
    removal->Record().holder = *division->GetTypedId();
    removal->Record().division = *division->GetTypedId();
    removal->Record().province = c.province;
    removal->Record().days = c.days;
    ExecEvent(removal);
    GameDate ready = kStart;
    ready.AddDays(c.waits);
    EXPECT_EQ(division->date, ready) << c.waits;
    // Strength is already full at the removal, although the wait stands for the repair time.
    EXPECT_EQ(division->strength, division->max_strength) << c.waits;
    EXPECT_EQ(division->unit, nullptr);
    // The unit itself survives, empty; taking out its last division does not delete it.
    EXPECT_TRUE(UnitOf(id)->divisions.IsEmpty());
    EXPECT_EQ(division->redeployTarget, c.province) << c.waits;
    // A fleet at sea, in nobody's province, leaves from nowhere.
    EXPECT_EQ(division->location, c.kind == TwoMachines::kFleet ? 0 : 1) << c.waits;
    EXPECT_TRUE(CountryTable[kA]->division_pool.Contains(division));
    // The total runs on over the four rows, since the earlier divisions are still waiting: 2, 4,
    // 6, 8.
    expectedTc += 2;
    EXPECT_EQ(CountryTable[kA]->tc_used, expectedTc);
  }
}

}  // namespace

namespace {

// In the first case the army stands in 2, which shares an area with the capital, and its division
// sets out from the capital, 1. In the second it stands in 3, enemy ground outside that area, and
// the origin is 0, nowhere.
TEST_F(CountryUnitHandlers, ARemovedDivisionSetsOutFromTheCapitalOrFromNowhere) {
  // Provinces 1 and 2 form the capital's control area; 3 is held by B, at war with A.
  CountryArea capitalArea;
  GetProvince(1)->area_object = GetProvince(2)->area_object = &capitalArea;
  CountryTable[kA]->capital = 1;
  CountryTable[kA]->relations.Get(kB).war = 1;
  CountryTable[kB]->relations.Get(kA).war = 1;
  struct Case {
    uint32_t province;
    int32_t origin;
  };
  for (const Case& c : {Case{2, 1}, Case{3, 0}}) {
    const TypedId id = AddUnit(kA, c.province);
    world.Use(TwoMachines::kHost);
    Division* division = UnitOf(id)->divisions.GetHead()->value;
    auto* removal = new AddDivisionEvent(CKQEVT_REMOVE_DIVISION, *CountryTable[kA]->GetTypedId());
    removal->Record().division = *division->GetTypedId();
    ExecEvent(removal);
    EXPECT_EQ(division->location, c.origin) << c.province;
  }
  // The area is a local of this test while the provinces outlive it, so they must let go of it
  // before it is destroyed.
  GetProvince(1)->area_object = GetProvince(2)->area_object = nullptr;
}

}  // namespace
