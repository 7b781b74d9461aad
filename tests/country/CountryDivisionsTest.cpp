// Divisions between units and the pool: joining a unit, leaving it to redeploy, killed and
// sunk, brigades detached and attached, a unit dissolved, and a new division in the pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "military/GameLists.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "world/PlayerMessage.h"

namespace {

using namespace countrytest;

// Sends events about country A's divisions through ExecEvent and checks where each division ends
// up. Divisions are named by id across events, because a handler may move or delete the object
// behind a pointer.
class CountryDivisions : public ProductionWorld {
 protected:
  void TearDown() override {
    // The list of sunk ships is not part of the country and would otherwise carry one test's
    // losses into the count of the next.
    ClearSunkShips();
    ProductionWorld::TearDown();
  }
  Country& A() { return *CountryTable[kA]; }
  TypedId AddUnit(uint32_t province, int kind = TwoMachines::kArmy, uint32_t divisions = 1, int32_t type = kInfantry) {
    // The callback looks up CountryTable when it runs instead of capturing a country, so the unit
    // joins the list of whichever A is current then.
    return world.AddUnit(kA, province, kind, divisions, type, [](Unit& u) { CountryTable[kA]->units.AddTail(&u); });
  }
  static Unit* UnitOf(const TypedId& id) { return TwoMachines::UnitOf(id); }
  // One record serves four events, and the meaning of holder changes with the type: the receiving
  // unit for ADD_DIVISION, the division itself for REMOVE_DIVISION, the id the brigade will take
  // for REMOVE_BRIGADE, and the receiving division for ADD_BRIGADE.
  static void Exec(uint16_t type, const TypedId& holder, const TypedId& division, uint16_t province = 0,
                   int32_t days = 0) {
    auto* e = new AddDivisionEvent(type, *CountryTable[kA]->GetTypedId());
    e->Record().holder = holder;
    e->Record().division = division;
    e->Record().province = province;
    e->Record().days = static_cast<uint32_t>(days);
    ExecEvent(e);
  }
  // Flag 0 is a loss in battle, which records a ship as sunk and returns half the manpower. Flag 1
  // is a division given up, with the full return and no record.
  static void Kill(const TypedId& division, uint8_t flag) {
    auto* e = new KillDivisionEvent(CKQEVT_KILL_DIVISION, *CountryTable[kA]->GetTypedId());
    e->Record().division = division;
    e->Record().flag = flag;
    ExecEvent(e);
  }
};

TEST_F(CountryDivisions, APoolDivisionArrivesWithHalfItsOrganisationAndSharesTheDigIn) {
  const TypedId unit = AddUnit(1, TwoMachines::kArmy, 2);
  auto* land = dynamic_cast<LandUnit*>(UnitOf(unit));
  land->digIn = 10.0f;
  Division* pooled = PoolDivision(kA);
  pooled->organisation = 40.0f;
  // Under way by redeployment: the machines that did not decide the arrival forget it too.
  pooled->redeployTarget = 1;
  pooled->SetRedeployUnitName("2nd Corps");
  pooled->redeployUnitLeader = TypedId(6, 10003);
  Exec(CKQEVT_ADD_DIVISION, unit, *pooled->GetTypedId());
  EXPECT_EQ(pooled->redeployTarget, 0);
  EXPECT_EQ(pooled->redeployUnitName, "");
  EXPECT_EQ(pooled->redeployUnitLeader, kNullId);
  EXPECT_FALSE(A().division_pool.Contains(pooled));
  EXPECT_EQ(pooled->unit, land);
  EXPECT_EQ(land->divisions.GetCount(), 3u);
  EXPECT_FLOAT_EQ(pooled->organisation, 20.0f);
  // The newcomer brings a dig-in of 0 and the average is taken over the three divisions now in the
  // unit: 10 + (0 - 10) / 3 is about 6.67.
  EXPECT_FLOAT_EQ(land->digIn, 10.0f + (0.0f - 10.0f) / 3.0f);
}

TEST_F(CountryDivisions, ADivisionMovesBetweenUnitsOnlyInOneProvince) {
  const TypedId from = AddUnit(1), here = AddUnit(1), away = AddUnit(2);
  Division* d = UnitOf(from)->divisions.GetHead()->value;
  d->organisation = 30.0f;
  // The other unit stands in province 2, so the event changes nothing and the division stays where
  // it was.
  Exec(CKQEVT_ADD_DIVISION, away, *d->GetTypedId());
  EXPECT_EQ(d->unit, UnitOf(from));
  EXPECT_EQ(UnitOf(away)->divisions.GetCount(), 1u);
  Exec(CKQEVT_ADD_DIVISION, here, *d->GetTypedId());
  EXPECT_EQ(d->unit, UnitOf(here));
  EXPECT_TRUE(UnitOf(from)->divisions.IsEmpty());
  // A move between units keeps the organisation; only a division coming from the pool loses half.
  EXPECT_FLOAT_EQ(d->organisation, 30.0f);
}

// The player hears of a division joining a unit in three texts (the division, the unit, where
// it came from), which the message's wording joins; from the pool the third is empty, so no
// empty place shows between separators. The message leads to the division's panel.
TEST_F(CountryDivisions, TheDeployedDivisionsMessageNamesItsUnitAndWhereItCameFrom) {
  ScopedValue<uint32_t> local(CountryControllerTable[kA], 1u);
  std::vector<PlayerMessage> told;
  qortest::ScopedLocalPlayerSide side;
  side.notifyMessage = [&](const PlayerMessage& message) { told.push_back(message); };
  const TypedId from = AddUnit(1), to = AddUnit(1);
  UnitOf(from)->SetName("1st Corps");
  UnitOf(to)->SetName("2nd Corps");
  Division* pooled = PoolDivision(kA);
  pooled->SetName("9th Division");
  Exec(CKQEVT_ADD_DIVISION, to, *pooled->GetTypedId());
  Division* moved = UnitOf(from)->divisions.GetHead()->value;
  moved->SetName("4th Division");
  Exec(CKQEVT_ADD_DIVISION, to, *moved->GetTypedId());
  ASSERT_EQ(told.size(), 2u);
  auto texts = [](const PlayerMessage& m) {
    std::vector<std::string> out;
    for (const MessageArg& a : m.args) out.push_back(a.text);
    return out;
  };
  EXPECT_EQ(told[0].type, 107);
  EXPECT_EQ(texts(told[0]), (std::vector<std::string>{"", "9th Division", "2nd Corps", ""})) << "from the pool";
  EXPECT_EQ(told[0].subject, *pooled->GetTypedId());
  EXPECT_EQ(told[0].panel, 20);
  EXPECT_EQ(texts(told[1]),
            (std::vector<std::string>{"", "4th Division", "2nd Corps", FormatChecked(GetTextOrKey("DIVFROM"), "1st Corps")}));
}

TEST_F(CountryDivisions, AShipLeavingItsFleetIsRepairedAtTheTargetsNavalBase) {
  SetImprovement(2, kNavalBase, 10.0f);
  const TypedId fleet = AddUnit(4, TwoMachines::kFleet, 1, kDestroyer);
  Division* ship = UnitOf(fleet)->divisions.GetHead()->value;
  ship->strength = 60.0f;
  // The ship goes from strength 60 to 100 as soon as it enters the pool. The event carries 12
  // days, and the date is set 11 days after the start.
  Exec(CKQEVT_REMOVE_DIVISION, *ship->GetTypedId(), *ship->GetTypedId(), 2, 12);
  GameDate ready = kProductionStart;
  ready.AddDays(11);
  EXPECT_EQ(ship->date, ready);
  EXPECT_FLOAT_EQ(ship->strength, 100.0f);
  EXPECT_TRUE(A().division_pool.Contains(ship));
}

TEST_F(CountryDivisions, AnOrdinaryLossReturnsHalfTheManpowerOfAFullOne) {
  float returned[2] = {};
  for (uint8_t flag : {0, 1}) {
    Division* d = PoolDivision(kA, kInfantry, 80.0f);
    // The id is copied because the division is gone after Kill, and the lookup below needs it.
    const TypedId id = *d->GetTypedId();
    // Read after the division has been made, so that the difference holds nothing but what its
    // loss gives back.
    const float before = A().manpower;
    Kill(id, flag);
    returned[flag] = A().manpower - before;
    EXPECT_EQ(DivisionOf(id), nullptr);
    EXPECT_TRUE(A().division_pool.IsEmpty());
  }
  // With the 80 given to PoolDivision, the full return is 80 * 2 / 100 = 1.6 and the ordinary loss
  // gives 0.8.
  EXPECT_NEAR(returned[1], 80.0f * 2.0f / 100.0f, 1e-4f);
  EXPECT_NEAR(returned[0] * 2.0f, returned[1], 1e-4f);
}

TEST_F(CountryDivisions, AShipLostInBattleIsRecordedAsSunkOnce) {
  const TypedId fleet = AddUnit(4, TwoMachines::kFleet, 2, kDestroyer);
  // Copied before the loss: the ship leaves the fleet's list, and the head is then the second
  // ship, which is scrapped further down.
  const TypedId ship = *UnitOf(fleet)->divisions.GetHead()->value->GetTypedId();
  Kill(ship, 0);
  EXPECT_EQ(UnitOf(fleet)->divisions.GetCount(), 1u);
  ASSERT_EQ(SunkShipList().GetCount(), 1u);
  // The ship itself is kept: its id still names it, without an owner or unit.
  const Division* sunk = SunkShipList().GetHead()->value->ship;
  ASSERT_NE(sunk, nullptr);
  EXPECT_EQ(*sunk->GetTypedId(), ship);
  EXPECT_EQ(FindObject(ship), sunk);
  EXPECT_EQ(sunk->country, kA);
  EXPECT_EQ(sunk->owner, nullptr);
  EXPECT_EQ(sunk->GetUnit(), nullptr);
  // Scrapped rather than sunk: no record.
  Kill(*UnitOf(fleet)->divisions.GetHead()->value->GetTypedId(), 1);
  EXPECT_EQ(SunkShipList().GetCount(), 1u);
}

TEST_F(CountryDivisions, RedeployingAUnitOfThreeLeavesThreePoolDivisionsAlike) {
  const TypedId unit = AddUnit(1, TwoMachines::kArmy, 3);
  std::vector<TypedId> divisions;
  // The ids are gathered now because the unit and its list no longer exist once the redeployment
  // is done.
  for (auto* n = UnitOf(unit)->divisions.GetHead(); n; n = n->next) divisions.push_back(*n->value->GetTypedId());
  auto* e = new RedeployUnitEvent(CKQEVT_REDEPLOY_UNIT, *A().GetTypedId());
  e->Record().unit = unit;
  e->Record().destination = 2;
  ExecEvent(e);
  // The unit is gone only after the events that follow from the redeployment have run too.
  world.Pump();
  EXPECT_EQ(UnitOf(unit), nullptr);
  EXPECT_TRUE(A().units.IsEmpty());
  ASSERT_EQ(A().division_pool.GetCount(), 3u);
  // The first division's date is the measure for all three; the test fixes no exact day, only that
  // it is not before the start.
  const GameDate ready = DivisionOf(divisions[0])->date;
  EXPECT_TRUE(ready.IsNotBefore(kProductionStart));
  for (const TypedId& id : divisions) {
    Division* d = DivisionOf(id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->unit, nullptr);
    EXPECT_EQ(d->date, ready);
    EXPECT_EQ(d->redeployTarget, 2);
  }
}

// A redeployment from a peer counts only from the host or the player leading the country.
TEST_F(CountryDivisions, ARedeploymentFromAPlayerWhoDoesNotLeadTheCountryIsDropped) {
  world.Use(TwoMachines::kHost);
  const TypedId unit = AddUnit(1);
  auto* e = new RedeployUnitEvent(CKQEVT_REDEPLOY_UNIT, *A().GetTypedId());
  e->Record().unit = unit;
  e->Record().destination = 2;
  e->fromPlayer = 2;  // the client, who leads the other country
  ExecEvent(e);
  world.Pump();
  // Pumping first shows that no later event carries out the move either.
  EXPECT_NE(UnitOf(unit), nullptr);
  EXPECT_TRUE(A().division_pool.IsEmpty());
}

TEST_F(CountryDivisions, ABrigadeDetachedWaitsInThePoolAndJoinsAgain) {
  const TypedId unit = AddUnit(1);
  Division* d = UnitOf(unit)->divisions.GetHead()->value;
  d->AddBrigade(kArtilleryBrigade, 0);
  ASSERT_TRUE(d->HasBrigade());
  // The sender picks the id of the future brigade division and the handler uses it, so the brigade
  // can be found by that id afterwards.
  const TypedId detached = NextId();
  Exec(CKQEVT_REMOVE_BRIGADE, detached, *d->GetTypedId());
  EXPECT_FALSE(d->HasBrigade());
  Division* brigade = DivisionOf(detached);
  ASSERT_NE(brigade, nullptr);
  EXPECT_TRUE(A().division_pool.Contains(brigade));
  EXPECT_EQ(brigade->GetBrigadeType(), kArtilleryBrigade);
  EXPECT_EQ(brigade->location, 1);
  GameDate ready = kProductionStart;
  ready.AddDays(7);
  EXPECT_EQ(brigade->date, ready);
  d->organisation = 50.0f;
  Exec(CKQEVT_ADD_BRIGADE, *d->GetTypedId(), detached);
  // Attaching uses the pool division up: its id names nothing any more, and only the brigade type
  // lives on in the receiving division.
  EXPECT_EQ(DivisionOf(detached), nullptr);
  EXPECT_TRUE(A().division_pool.IsEmpty());
  EXPECT_EQ(d->GetBrigadeType(), kArtilleryBrigade);
  // Taking a brigade in costs a tenth of the organisation, 50 to 45.
  EXPECT_FLOAT_EQ(d->organisation, 45.0f);
}

TEST_F(CountryDivisions, ANewDivisionWaitsInThePoolWithItsNameOrAMadeOne) {
  struct Case {
    const char* name;
    uint8_t type;
    bool made;
  } cases[] = {{"Guards", kInfantry, true}, {"", kInfantry, true}, {"Bad", 31, false}};
  // A division type of 31 is refused and leaves no object under the id, while an empty name is
  // accepted and replaced by a made one.
  for (const Case& c : cases) {
    const TypedId id = NextId();
    auto* e = new CreateDivisionEvent(CKQEVT_CREATE_DIVISION, *A().GetTypedId());
    e->Record().division = id;
    e->Record().divisionType = c.type;
    std::snprintf(e->Record().name, sizeof e->Record().name, "%s", c.name);
    ExecEvent(e);
    Division* d = DivisionOf(id);
    ASSERT_EQ(d != nullptr, c.made) << c.name;
    if (!d) continue;
    EXPECT_TRUE(A().division_pool.Contains(d));
    if (*c.name) {
      EXPECT_STREQ(d->GetName(), c.name);
    } else {
      EXPECT_STRNE(d->GetName(), "");
    }
  }
}

}  // namespace
