#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/EventClasses.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "net/NetSession.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "rules/RequestWorld.h"
#include "rules/War.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "support/ScopedLocalPlayerSide.h"

namespace {

// Keeps the units a test makes in one list, so that they outlive the requests naming them and are
// deleted once at the end.
class CountryRequestsTest : public RequestWorld {
 protected:
  void TearDown() override {
    // The units are deleted before the base class takes its world down, because they were built
    // with pointers to its countries.
    for (Unit* u : made) delete u;
    RequestWorld::TearDown();
  }

  // Places the unit and takes over its deletion, so a caller must not delete the returned pointer
  // or register it a second time.
  Unit* Make(Unit* unit, uint32_t provinceId) {
    unit->PlaceIn(provinceId);
    made.push_back(unit);
    return unit;
  }
  Unit* Land(Country& owner, uint32_t provinceId) { return Make(new LandUnit(kNullId, &owner), provinceId); }

  std::vector<Unit*> made;
};

TEST_F(CountryRequestsTest, MergeStopsAtTheFirstUnitOutsideTheCountry) {
  List<Unit*> list;
  Unit* units[4] = {Land(A(), 5), Land(A(), 5), Land(B(), 5), Land(A(), 5)};
  for (Unit* u : units) list.AddTail(u);
  // The third unit belongs to B and is left out, so the list reads ours, ours, foreign, ours. The
  // request is built from the units before the foreign one, here the first two.
  for (int i : {0, 1, 3}) A().units.AddTail(units[i]);

  A().PostMergeRequest(list);

  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 73);
  EXPECT_EQ(delivered[0].receiver, kAllServersId);
  EXPECT_EQ(delivered[0].Id(14), *units[0]->GetTypedId());
  EXPECT_EQ(delivered[0].Id(20), *units[1]->GetTypedId());

  // An empty list posts nothing, so the count stays at the one message from before.
  List<Unit*> empty;
  A().PostMergeRequest(empty);
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(CountryRequestsTest, StartOffensiveChargesSuppliesThenOilThenStartsEachUnit) {
  List<Unit*> list;
  // Full transport capacity and infrastructure: the supplies reach the units whole.
  A().tc = A().tc_used = 10;
  AddImprovementAmount(*GetProvince(5), 5, 100.0f);
  for (int i = 0; i < 3; ++i) {
    Unit* u = Land(A(), 5);
    auto* d = new ArmyDivision(kNullId, &A());
    // Three divisions use 1.5 supplies and 0.75 fuel together. Both charges below are 60 times
    // those sums, 90 and 45, and are negative because they are taken from the stock.
    d->supplyconsumption = 0.5f;
    d->fuelconsumption = 0.25f;
    u->divisions.AddTail(d);
    list.AddTail(u);
  }

  A().PostStartOffensive(list);
  // Two charges and one start for each of the three units make five. They are counted before
  // RunQueued, while they still wait.
  EXPECT_EQ(TheScheduler->GetTotalCount(), 5u);
  RunQueued();

  ASSERT_EQ(delivered.size(), 5u);
  EXPECT_EQ(delivered[0].type, 345);
  EXPECT_FLOAT_EQ(delivered[0].F32(14), -90.0f);
  EXPECT_EQ(delivered[0].U32(18), 0xFFFFFFFFu);
  EXPECT_EQ(delivered[1].type, 346);
  EXPECT_FLOAT_EQ(delivered[1].F32(14), -45.0f);
  int i = 0;
  // The starts have to come in the order of the list, behind the two charges, which is why the
  // index is offset by 2.
  for (ListNode<Unit*>* n = list.GetHead(); n; n = n->next, ++i) {
    const Delivered& d = delivered[2 + i];
    EXPECT_EQ(d.type, 435);
    EXPECT_EQ(d.Id(14), *n->value->GetTypedId());
    EXPECT_EQ(d.bytes[20], 1);
  }
  for (const Delivered& d : delivered) {
    EXPECT_EQ(d.receiver, TypedId(3, kA));
    EXPECT_EQ(d.send, 1);
  }
}

TEST_F(CountryRequestsTest, CreateConvoyMakesItHereThenAsksTheServersForItsPath) {
  const TypedId convoy{4712, 55};
  // The caller chooses the convoy's id and both messages carry it. The creation has to be first,
  // since the path request names a convoy that must exist by then.
  A().PostCreateConvoy(convoy, 5, 9, 11, 12, 1);
  EXPECT_EQ(TheScheduler->GetTotalCount(), 2u) << "both are queued";
  EXPECT_EQ(TheScheduler->GetOutgoingCount(), 0u) << "nothing is sent before it runs";
  RunQueued();

  ASSERT_EQ(delivered.size(), 2u);
  const Delivered& create = delivered[0];
  EXPECT_EQ(create.type, 135);
  EXPECT_EQ(create.receiver, TypedId(3, kA));
  EXPECT_EQ(create.send, 1) << "every machine creates the convoy";
  EXPECT_EQ(create.bytes.size(), 38u);
  EXPECT_EQ(create.Id(14), convoy);
  // The arguments change places in the payload: 11 and 12 are written first, at 20 and 24, and 5
  // and 9 follow at 28 and 32.
  EXPECT_EQ(create.U32(20), 11u);
  EXPECT_EQ(create.U32(24), 12u);
  EXPECT_EQ(create.U32(28), 5u);
  EXPECT_EQ(create.U32(32), 9u);
  EXPECT_EQ(create.bytes[36], 1);

  const Delivered& path = delivered[1];
  EXPECT_EQ(path.type, 241);
  EXPECT_EQ(path.receiver, kAllServersId);
  EXPECT_EQ(path.send, 0) << "the authority judges the path request";
  EXPECT_EQ(path.Id(14), convoy);
  EXPECT_EQ(path.U32(20), 1u);
}

TEST_F(CountryRequestsTest, OfferAllianceToAnAllyPostsNothingElseFoundsAndInvites) {
  // The group is a local object, so the country's pointer to it has to be cleared at the end of
  // the test, before the group is destroyed.
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(kA);
  alliance.GetMembers().AddTail(kB);
  A().SetAlliance(&alliance);

  // B is already a member of A's alliance, so the offer has nothing to do and is dropped.
  A().PostDiplomaticAction(DIP_OFFER_ALLIANCE, 0, kB, 1, 2, kNullId);
  RunQueued();
  EXPECT_TRUE(delivered.empty());

  // C is outside the alliance. No RunQueued follows, because both messages have been delivered
  // when the call returns.
  A().PostDiplomaticAction(DIP_OFFER_ALLIANCE, 0, kC, 1, 2, kNullId);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].type, 183);
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kA));
  // The new alliance's id is taken from the founding message and must turn up again in the
  // invitation, or C would be invited into some other group.
  const TypedId founded = delivered[0].Id(18);
  EXPECT_EQ(founded.type, 4712);
  EXPECT_EQ(delivered[0].U32(24), kA);
  EXPECT_EQ(delivered[0].bytes[36], 1);
  EXPECT_EQ(delivered[0].U32(38), 2u);
  EXPECT_EQ(delivered[1].type, 199);
  EXPECT_EQ(delivered[1].Id(18), founded);
  EXPECT_EQ(delivered[1].U32(14), kC);
  A().SetAlliance(nullptr);
}

TEST_F(CountryRequestsTest, NonAggressionOfferCarriesAFreshPactId) {
  const TypedId given{4712, 500};
  // The same id is passed twice to show that it is not used: each offer gets an id that differs
  // from the given one and from the other offer's.
  A().PostDiplomaticAction(DIP_OFFER_NON_AGGRESSION, 0, kB, 0, 0, given);
  A().PostDiplomaticAction(DIP_OFFER_NON_AGGRESSION, 0, kB, 0, 0, given);
  RunQueued();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].U32(14), 19u);
  EXPECT_NE(delivered[0].Id(34), given);
  EXPECT_NE(delivered[0].Id(34), delivered[1].Id(34));
}

TEST_F(CountryRequestsTest, AllianceActionsWithoutAnAlliancePostNothing) {
  // These four actions need an alliance to act on, and A has none here.
  for (uint32_t action : {2u, 3u, 4u, 5u}) A().PostDiplomaticAction(action, 0, kB, 0, 0, kNullId);
  RunQueued();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(CountryRequestsTest, NoCarrierPostsNothing) {
  Unit* troops = Land(A(), 5);
  troops->divisions.AddTail(new ArmyDivision(kNullId, &A()));
  // This air unit stands in the right province but has no wing, so its capacity is zero and it
  // must be passed over.
  Unit* full = Make(new AirUnit(kNullId, &A()), 5);  // no transport capacity
  (void)full;
  EXPECT_EQ(A().PostLoadParatroopers(troops), nullptr);
  Unit* theirs = Land(B(), 5);
  theirs->divisions.AddTail(new ArmyDivision(kNullId, &B()));
  EXPECT_EQ(B().PostLoadParatroopers(theirs), nullptr);
  EXPECT_EQ(A().PostLoadOnShip(troops), nullptr);
  RunQueued();
  EXPECT_TRUE(delivered.empty());

  // A transport with room, neither moving nor fighting, is taken.
  auto* plane = static_cast<AirUnit*>(Make(new AirUnit(kNullId, &A()), 5));
  auto* wing = new AirWing(kNullId, &A());
  // The troops are a single division, so this one wing offers enough room.
  wing->transportcapability = 2.0f;
  plane->divisions.AddTail(wing);
  EXPECT_EQ(A().PostLoadParatroopers(troops), plane);
  RunQueued();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 231);
  EXPECT_EQ(delivered[0].Id(14), *troops->GetTypedId());
  EXPECT_EQ(delivered[0].Id(20), *plane->GetTypedId());
}

TEST_F(CountryRequestsTest, NoRoomIsToldThroughTheRequestMessageToTheLocalPlayerOnly) {
  // Static, so that the lambda below can reach it without a capture. It keeps its contents between
  // runs in one process and is therefore cleared first.
  static std::vector<std::string> shown;
  shown.clear();
  // Held in an optional so that the test can take the local player's side away halfway, with
  // reset, and go on without it.
  std::optional<qortest::ScopedLocalPlayerSide> side(std::in_place);
  side->requestMessage = [](const char* textKey) { shown.emplace_back(textKey); };
  Unit* troops = Land(A(), 5);
  Unit* theirs = Land(B(), 5);
  EXPECT_EQ(A().PostLoadOnShip(troops), nullptr);
  EXPECT_EQ(A().PostLoadParatroopers(troops), nullptr);
  // B's requests fail for the same reason as A's, but B is not the local player, so they add no
  // text. Only A's two calls show up in the list.
  EXPECT_EQ(B().PostLoadOnShip(theirs), nullptr);
  EXPECT_EQ(B().PostLoadParatroopers(theirs), nullptr);
  side.reset();
  EXPECT_EQ(shown, (std::vector<std::string>{"NOTENOUGHROOM", "NOTENOUGHROOM"}));

  // Without one installed nothing is told.
  EXPECT_EQ(A().PostLoadOnShip(troops), nullptr);
  EXPECT_EQ(shown.size(), 2u);
  RunQueued();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(CountryRequestsTest, LoadOnShipTakesAFleetInThePort) {
  Unit* troops = Land(A(), 5);
  auto* busy = new NavalUnit(kNullId, &A());
  // This fleet has the room and enters the port first, but it has a path to follow. Getting the
  // other fleet back shows that moving ones are skipped.
  busy->movePath.AddTail(6);
  auto* fleet = new NavalUnit(kNullId, &A());
  for (NavalUnit* f : {busy, fleet}) {
    for (int i = 0; i < 5; ++i) {  // five transports of room
      auto* ship = new Ship(kNullId, &A());
      ship->type = kTransport;
      ship->unit = f;
      f->divisions.AddTail(ship);
    }
    f->location = 5;
    // The fleets go into the port's list by hand instead of through Make, so they are also
    // registered for deletion by hand.
    GetProvince(5)->CreatePort()->units.AddTail(f);
    made.push_back(f);
  }
  EXPECT_EQ(A().PostLoadOnShip(troops), fleet);
  RunQueued();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 230);
  EXPECT_EQ(delivered[0].Id(20), *fleet->GetTypedId());
  // The port's list is emptied before TearDown deletes the fleets, so it is not left with pointers
  // to them.
  GetProvince(5)->GetPort()->units.RemoveAll();
}

TEST_F(CountryRequestsTest, UnitControlIsNotHandedToAnEnemy) {
  Unit* u = Land(A(), 5);
  A().relations.Get(kB).war = 1;
  // The result reads the other way round from what one might expect: true comes back when the
  // control is refused and nothing is posted, false when the request went out. Only C's index
  // arrives below.
  EXPECT_TRUE(A().PostSetUnitControl(u, &B()));
  EXPECT_FALSE(A().PostSetUnitControl(u, &C()));
  RunQueued();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].U32(20), kC);
}

TEST_F(CountryRequestsTest, RedeployOnlyWhenTheUnitMayGo) {
  Unit* u = Land(A(), 5);
  EXPECT_FALSE(A().PostRedeployUnit(u, 7));  // no divisions
  u->divisions.AddTail(new ArmyDivision(kNullId, &A()));
  GetProvince(5)->controller = &A();
  // The unit's province draws supplies: it lies in the capital's area, in a group.
  CountryArea area;
  AreaGroup group;
  area.AddProvince(GetProvince(5));
  area.group = &group;
  group.areas.AddTail(&area);
  GetProvince(5)->area_object = &area;
  GetProvince(5)->supply_link = 5;
  A().capital = 5;
  EXPECT_TRUE(A().PostRedeployUnit(u, 7));
  // The area is a local object, so the province has to let go of it before the test ends.
  GetProvince(5)->area_object = nullptr;
  RunQueued();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].type, 54);
  EXPECT_EQ(delivered[0].U16(20), 7);
}

TEST_F(CountryRequestsTest, OnAClientARequestIsOnlySentToTheHost) {
  NetSession session;
  session.active = true;
  session.host = false;
  ScopedService net(TheNetSession, &session);
  A().PostChangePolicyRequest(1, 2);
  A().PostPrioUnit(nullptr);
  EXPECT_TRUE(delivered.size() == 1u && delivered[0].type == 423);  // net-and-local still runs here
  // Both requests are sent out to the host, while only one of them also runs on this machine.
  EXPECT_EQ(TheScheduler->GetOutgoingCount(), 2u);
}

TEST_F(CountryRequestsTest, ComputerPeaceOfferLeavesOutProvincesHeldByAThirdCountry) {
  auto* war = new War(NewTypedId());
  auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
  attackers->GetMembers().AddTail(kA);
  auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
  defenders->GetMembers().AddTail(kB);
  defenders->GetMembers().AddTail(kC);
  war->SetAttackers(attackers);
  war->SetDefenders(defenders);
  for (uint32_t id : {6u, 7u, 8u}) GetProvince(id)->owner = &B();
  GetProvince(6)->controller = &B();
  GetProvince(7)->controller = &C();  // a third country holds it
  GetProvince(8)->controller = &A();

  Peace offer(kNullId);
  offer.war = *war->GetTypedId();
  offer.from = kA;
  offer.to = kB;
  offer.seperateFrom = 1;
  offer.value = 2.5f;
  offer.puppet = 1;
  for (uint32_t id : {6u, 7u, 8u}) offer.AddProvince(id, kA);

  for (bool computer : {false, true}) {
    SCOPED_TRACE(computer);
    LeaderOf(kA).computer = computer;
    delivered.clear();
    A().PostPeaceOfferRequest(offer);
    ASSERT_EQ(delivered.size(), 1u);
    const Delivered& d = delivered[0];
    EXPECT_EQ(d.type, 206);
    EXPECT_EQ(d.Id(24), *war->GetTypedId());
    EXPECT_EQ(d.U32(30), kA);
    EXPECT_EQ(d.U32(34), kB);
    EXPECT_FLOAT_EQ(d.F32(54), 2.5f);
    EXPECT_EQ(d.bytes[63], 1);
    EXPECT_EQ(d.bytes[46], 0) << "a side of one makes no separate peace";
    EXPECT_EQ(d.bytes[47], 0);
    const uint16_t n = d.U16(66);
    ASSERT_EQ(n, computer ? 2 : 3);
    EXPECT_EQ(d.U32(68), 6u);
    EXPECT_EQ(d.U32(68 + 8), computer ? 8u : 7u);
    EXPECT_EQ(d.U32(72), kA);
  }

  // Offered by a country that does not lead its side: that side's flag is set.
  attackers->GetMembers().AddHead(kC);
  delivered.clear();
  A().PostPeaceOfferRequest(offer);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].bytes[46], 1);

  const TypedId gone = *war->GetTypedId();
  delete war;
  offer.war = gone;
  delivered.clear();
  A().PostPeaceOfferRequest(offer);
  EXPECT_TRUE(delivered.empty());
}

}  // namespace
