// The game receiver's own requests: what it answers, with what, and what it drops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/ConvoyWorld.h"
#include "rules/Development.h"
#include "rules/RuleRequests.h"
#include "support/RecordingSink.h"

namespace {

// Requests are passed straight to the receiver's function, and a test then looks at the convoy,
// the pools or the events delivered.
class ConvoyUnitRequests : public ConvoyWorld {
 protected:
  void TearDown() override {
    // The units go before the base world, since they point to its countries as their owners.
    units.clear();
    ConvoyWorld::TearDown();
  }
  int Ask(uint16_t type, const Convoy& convoy, uint32_t value) {
    // Addressed to the servers, not to the convoy, which is named only in the record. Just its id
    // is read, so a convoy no longer registered can be asked for too.
    ConvoyEvent request(type, kAllServersId);
    request.Record().convoy = *convoy.GetTypedId();
    request.Record().value = value;
    return HandleConvoyAndUnitRequest(&request);
  }
  Unit& MakeUnit(Country& owner, int divisions) {
    // The vector holds pointers, so a unit returned earlier keeps its address when the vector
    // grows.
    units.push_back(std::make_unique<LandUnit>(NewTypedId(), &owner));
    Unit& u = *units.back();
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(NewTypedId(), &owner);
      // The link is set on both sides, the division's unit and the unit's list.
      d->unit = &u;
      u.divisions.AddTail(d);
    }
    return u;
  }
  // The types in the order of delivery, so a comparison checks order and number at once.
  std::vector<uint16_t> DeliveredTypes() const {
    std::vector<uint16_t> out;
    for (const Delivered& d : delivered) out.push_back(d.type);
    return out;
  }

  std::vector<std::unique_ptr<Unit>> units;
};

TEST_F(ConvoyUnitRequests, ShipsComeOnlyFromWholeShipsInThePool) {
  struct Case {
    uint16_t type;
    float pool;
    int32_t held;
    uint32_t asked;
    // 3.9 in the pool covers 3 and leaves 0.9. At 2.9 a request for 3 is refused outright, not cut
    // to 2; likewise 5 cannot be taken from a convoy that has 4.
    int32_t after;  // the convoy's count after the request
  } cases[] = {
      {CKQEVT_ADD_ESCORTS, 3.9f, 0, 3, 3},
      {CKQEVT_ADD_ESCORTS, 2.9f, 0, 3, 0},
      {CKQEVT_ADD_TRANSPORTS, 5.0f, 1, 5, 6},
      {CKQEVT_REM_ESCORTS, 0.0f, 4, 4, 0},
      {CKQEVT_REM_ESCORTS, 0.0f, 4, 5, 4},
      {CKQEVT_REM_TRANSPORTS, 0.0f, 4, 4, 0},
      {CKQEVT_REM_TRANSPORTS, 0.0f, 4, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.pool << " " << c.asked);
    const bool escorts = c.type == CKQEVT_ADD_ESCORTS || c.type == CKQEVT_REM_ESCORTS;
    Convoy& convoy = Make({10, 4, 5, 2}, escorts ? 0 : c.held);
    if (escorts) convoy.escorts = c.held;
    A().escorts = A().transports = c.pool;
    // The answer is 0 for refused requests too, so only the counts tell whether anything moved.
    EXPECT_EQ(Ask(c.type, convoy, c.asked), 0);
    EXPECT_EQ(escorts ? convoy.escorts : convoy.transports, c.after);
    // Negative when ships go back: from 4 to 0 is -4, and the pool rises from 0 to 4.
    const float moved = static_cast<float>(c.after - c.held);
    EXPECT_FLOAT_EQ(escorts ? A().escorts : A().transports, c.pool - moved) << "the pool pays what the convoy takes";
  }
}

TEST_F(ConvoyUnitRequests, RouteAndCargoRequestsOnlyForAConvoyAndProvincesOfTheMap) {
  Convoy& convoy = Make({10, 4, 5, 2}, 5);
  // 0 and kProvinceCount lie just outside the ids on either side, so the start stays at 10.
  Ask(CKQEVT_CONVOY_SET_START, convoy, 0);
  Ask(CKQEVT_CONVOY_SET_START, convoy, kProvinceCount);
  EXPECT_EQ(convoy.GetStartProvince(), 10u);
  Ask(CKQEVT_CONVOY_SET_START, convoy, 11);
  EXPECT_EQ(convoy.GetStartProvince(), 11u);
  Ask(CKQEVT_CONVOY_ADD_WAYPOINT, convoy, 6);
  EXPECT_TRUE(convoy.waypoints.Contains(6u));
  Ask(CKQEVT_CONVOY_TOGGLE_ENERGY, convoy, 0);
  EXPECT_EQ(convoy.energy, 0);
  // A convoy that is gone gets nothing: its id names no receiver.
  Convoy gone(kA);
  gone.SetId(TypedId(4712, 999));
  // The object still exists and has an id, but looking that id up finds nothing any more.
  gone.Unregister();
  RecordingSink sink;
  Ask(CKQEVT_CONVOY_SET_END, gone, 3);
  Ask(CKQEVT_CONVOY_TOGGLE_OIL, gone, 1);
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(ConvoyUnitRequests, ACancelGoesToTheOwnerCountry) {
  Convoy& convoy = Make({10, 4, 5, 2}, 5);
  Ask(CKQEVT_CONVOY_CANCEL, convoy, 0);
  ASSERT_EQ(DeliveredTypes(), std::vector<uint16_t>{CKQEVT_CONVOY_CANCEL});
  // Type 3 with the country's number is the owner's own receiver; the convoy stands in the record
  // at offset 14.
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kA));
  EXPECT_EQ(delivered[0].Id(14), *convoy.GetTypedId());
}

TEST_F(ConvoyUnitRequests, ARouteComesBackFromTheStartToTheEnd) {
  const uint32_t chain[] = {2, 4, 5, 6, 10};
  for (uint32_t i = 0; i < 5; ++i) {
    Province* p = GetProvince(chain[i]);
    // The points lie in a row 100 apart, in the order of the chain, so the way through 4, 5 and 6
    // is the one to find.
    p->army_point = p->city_point = {static_cast<int32_t>(100 * i), 100};
    // Neighbours are entered in both directions, each pair once; the first province has none
    // before it.
    if (i) {
      p->AddNeighbour({static_cast<int32_t>(chain[i - 1]), 0, 0});
      GetProvince(chain[i - 1])->AddNeighbour({static_cast<int32_t>(chain[i]), 0, 0});
    }
  }
  Convoy& convoy = Make({2, 10}, 5);
  Ask(CKQEVT_CONVOY_REQ_PATH, convoy, 1);
  std::vector<uint32_t> route;
  for (auto* n = convoy.route.GetHead(); n; n = n->next) route.push_back(n->value);
  EXPECT_EQ(route, (std::vector<uint32_t>{2, 4, 5, 6, 10})) << "four found after the start: five ids";
  // Without a way by sea nothing is sent.
  Convoy& inland = Make({1, 2}, 5);
  RecordingSink sink;
  Ask(CKQEVT_CONVOY_REQ_PATH, inland, 1);
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(inland.route.GetCount(), 2u);
}

TEST_F(ConvoyUnitRequests, NoDisbandingOrMergingInBattleOrAcrossOwners) {
  // Two units of A, so that a merge is possible, and one of B for the case across owners.
  Unit& a1 = MakeUnit(A(), 2);
  Unit& a2 = MakeUnit(A(), 1);
  Unit& b1 = MakeUnit(B(), 1);
  const auto merge = [](const Unit& stays, const Unit& merged) {
    RequestMergeEvent event(CKQEVT_REQUEST_MERGE, kAllServersId);
    event.Record().unit = *stays.GetTypedId();
    event.Record().otherUnit = *merged.GetTypedId();
    return HandleConvoyAndUnitRequest(&event);
  };
  const auto disband = [](const Unit& u) {
    EventSize22 event(CKQEVT_REQUEST_DISBAND_UNIT, kAllServersId);
    event.Record().unit = *u.GetTypedId();
    return HandleConvoyAndUnitRequest(&event);
  };
  EXPECT_EQ(merge(a1, b1), 0);
  a2.battles.AddTail(TypedId(4712, 77));  // in a battle
  EXPECT_EQ(merge(a1, a2), 0);
  disband(a2);
  // Covers the three attempts above together: another owner, a merge in battle and a disbanding in
  // battle.
  EXPECT_TRUE(delivered.empty());
  a2.battles.RemoveAll();
  a2.deleteRequested = 1;
  // A unit already marked for deletion is answered with 3, while the refusals before gave 0;
  // nothing is sent either way.
  EXPECT_EQ(merge(a1, a2), 3);
  EXPECT_TRUE(delivered.empty());
  a2.deleteRequested = 0;
  EXPECT_EQ(merge(a1, a2), 0);
  // a2 has one division, so there is one ADD_DIVISION. The disbanding comes last, when divisions,
  // leaders and armies have been passed on.
  EXPECT_EQ(DeliveredTypes(), (std::vector<uint16_t>{CKQEVT_ADD_DIVISION, CKQEVT_TRANSFER_ALL_LEADERS,
                                                     CKQEVT_TRANSFER_ALL_ARMIES, CKQEVT_DISBAND_UNIT}));
  for (const Delivered& d : delivered) EXPECT_EQ(d.receiver, TypedId(3, kA));
  // The merged unit stands at offset 14 as the source, the one that stays at offset 20 as the
  // target.
  EXPECT_EQ(delivered[1].Id(14), *a2.GetTypedId());
  EXPECT_EQ(delivered[1].Id(20), *a1.GetTypedId());
  EXPECT_FALSE(a2.divisions.IsLocked()) << "the list is free again";
  // Emptied so that the first entry is the next request's.
  delivered.clear();
  disband(b1);
  ASSERT_EQ(DeliveredTypes(), std::vector<uint16_t>{CKQEVT_DISBAND_UNIT});
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kB));
  EXPECT_EQ(delivered[0].bytes[20], 1);
}

TEST_F(ConvoyUnitRequests, ACancelledConstructionOrderGoesToItsOwner) {
  ProvinceDevelopment order;
  order.AssignNewId();
  order.owner = &B();
  OrderIdEvent request(CKQEVT_REQUEST_CANCEL_CONSTRUCTION, kAllServersId);
  // An id that no order has: the request is dropped without an event.
  request.Record().object = TypedId(4712, 4242);
  HandleConvoyAndUnitRequest(&request);
  EXPECT_TRUE(delivered.empty());
  request.Record().object = *order.GetTypedId();
  HandleConvoyAndUnitRequest(&request);
  ASSERT_EQ(DeliveredTypes(), std::vector<uint16_t>{CKQEVT_CANCEL_CONSTRUCTION});
  // The receiver follows from the order's owner, here B; the request itself names only the order.
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kB));
  EXPECT_EQ(delivered[0].Id(14), *order.GetTypedId());
}

}  // namespace
