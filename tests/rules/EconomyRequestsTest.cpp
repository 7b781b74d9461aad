// The economy server: which requests it answers, to whom, and with what.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/DomesticPolicy.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "rules/ConvoyWorld.h"
#include "rules/Development.h"
#include "rules/RuleRequests.h"
#include "support/RecordingSink.h"

namespace {

using EconomyRequests = ConvoyWorld;

// Keeps only the type of each delivery, in order, so that one comparison checks how many events
// went out, of what kind and in what sequence. Tests assert it, or the size, before they index
// into the list.
std::vector<uint16_t> TypesOf(const std::vector<Delivered>& delivered) {
  std::vector<uint16_t> out;
  for (const Delivered& d : delivered) out.push_back(d.type);
  return out;
}

// The force flag lifts the check on the value but not the one on the country: value 10 is dropped
// with force 0 and delivered with force 1, while country 200 gets nothing even with force 1.
TEST_F(EconomyRequests, APolicyChangeNeedsACountryAndAnAllowedValueUnlessForced) {
  struct Case {
    uint32_t country, value;
    uint8_t force;
    bool answered;
  } cases[] = {
      {kA, 6, 0, true},
      {kA, 10, 0, false},  // off the slider
      {kA, 10, 1, true},   // forced
      {200, 3, 1, false},  // no such country, even forced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.country << " " << c.value << " " << int{c.force});
    // Emptied for each case, because the count below must be of this request alone.
    delivered.clear();
    EventPolicyRequest request(CKQEVT_REQ_CHANGE_POLICY, kEconomyReceiverId, 4, c.value, c.country, c.force);
    // The handler returns 0 for a dropped request too, so a refusal shows only in what was
    // delivered.
    EXPECT_EQ(HandleEconomyRequest(&request), 0);
    ASSERT_EQ(delivered.size(), c.answered ? 1u : 0u);
    if (!c.answered) continue;
    EXPECT_EQ(delivered[0].type, CKQEVT_EXEC_CHANGE_POLICY);
    EXPECT_EQ(delivered[0].receiver, TypedId(3, c.country));
    // A forced value is passed on as it came: the third case must read 10 here, not a value
    // brought back onto the slider.
    EXPECT_EQ(delivered[0].U32(18), c.value);
    EXPECT_EQ(delivered[0].bytes[26], c.force);
  }
}

TEST_F(EconomyRequests, ANewOrderIsCopiedToItsCountryWithItsNameEndingInItsField) {
  StartDevelopmentEvent request(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId);
  // Dated on purpose: the zero read at byte 2 of the copy then shows that the server cleared the
  // stamp.
  request.Record().header.stamp = GameDate(3, 1, 1, 1936);
  request.Record().country = TypedId(3, kB);
  request.Record().order = TypedId(4713, 9);
  // Fills the whole field and leaves no terminating zero, so the zero found at byte 34 + 39 must
  // come from the server. The x still at 34 + 38 shows that no more than the end was cut.
  std::memset(request.Record().name, 'x', sizeof request.Record().name);
  request.Record().days = 77;
  HandleEconomyRequest(&request);
  ASSERT_EQ(TypesOf(delivered), std::vector<uint16_t>{CKQEVT_START_DEVELOPMENT});
  const Delivered& d = delivered[0];
  EXPECT_EQ(d.receiver, TypedId(3, kB));
  EXPECT_EQ(d.U32(2), 0u) << "undated";
  EXPECT_EQ(d.Id(20), TypedId(4713, 9));
  EXPECT_EQ(d.U32(82), 77u);
  EXPECT_EQ(d.bytes[34 + 38], 'x');
  EXPECT_EQ(d.bytes[34 + 39], 0) << "the name ends inside its field";
}

// Only the screen's buttons keep a reactor within the free allowance: the server refuses a
// request that would pass it, whoever sent it; other buildings are not limited here.
TEST_F(EconomyRequests, AReactorOrderBeyondTheFreeAllowanceIsRefused) {
  // This order lives on the stack while the country's list points to it, so it has to leave the
  // list before the test returns.
  ProvinceDevelopment queued;
  queued.AssignNewId();
  queued.kind = queued.type = 9;
  queued.size = 1;
  queued.owner = &B();
  B().developments.AddTail(&queued);
  struct Case {
    int32_t allowance;
    uint8_t type, size;
    bool answered;
  } cases[] = {
      {2, 9, 1, true},   // one queued, one more free
      {2, 9, 2, false},  // two would pass it
      {1, 9, 1, false},  // the queued one fills it
      {3, 9, 0, true},   // a count of none builds one
      {1, 6, 5, true},   // an air base: no allowance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowance << " " << int{c.type} << " " << int{c.size});
    delivered.clear();
    // The size asked for is added to what is already queued: with an allowance of 2, 1 + 1 = 2
    // still fits, and 1 + 2 = 3 does not.
    B().max_reactor_size = c.allowance;
    StartDevelopmentEvent request(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId);
    request.Record().country = TypedId(3, kB);
    request.Record().order = TypedId(4713, 21);
    request.Record().type = c.type;
    request.Record().size = c.size;
    request.Record().orderKind = 2;
    HandleEconomyRequest(&request);
    // An EXPECT, since a failing ASSERT would return at once and skip the removal of the queued
    // order below.
    EXPECT_EQ(delivered.size(), c.answered ? 1u : 0u);
  }
  B().developments.Remove(&queued);
}

// These requests name an object and no country, so the receiver has to be found through the
// object's owner. The last case uses an id that does exist but belongs to an order, which shows
// that the kind of object is checked as well as its presence.
TEST_F(EconomyRequests, OrderAndProjectRequestsNeedTheirObject) {
  ProvinceDevelopment order;
  order.AssignNewId();
  order.owner = &B();
  ResearchProject project(&C());
  project.AssignNewId();
  struct Case {
    uint16_t type;
    TypedId object;
    uint32_t to;  // 0: dropped
  } cases[] = {
      {CKQEVT_CANCEL_DEVELOPMENT, *order.GetTypedId(), kB},
      {CKQEVT_CANCEL_DEVELOPMENT, TypedId(4712, 5000), 0},
      {CKQEVT_CANCEL_PROJECT, *project.GetTypedId(), kC},
      {CKQEVT_CANCEL_PROJECT, *order.GetTypedId(), 0},  // not a project
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    delivered.clear();
    OrderIdEvent request(c.type, kEconomyReceiverId);
    request.Record().object = c.object;
    // Set to something other than zero so that the zero at byte 20 of the delivery proves a
    // cancellation does not carry it along.
    request.Record().value = 55;
    HandleEconomyRequest(&request);
    ASSERT_EQ(delivered.size(), c.to ? 1u : 0u);
    if (!c.to) continue;
    EXPECT_EQ(delivered[0].receiver, TypedId(3, c.to));
    EXPECT_EQ(delivered[0].Id(14), c.object);
    EXPECT_EQ(delivered[0].U32(20), 0u);
  }
  delivered.clear();
  PrioDevelopmentEvent prio(CKQEVT_PRIO_DEVELOPMENT, kEconomyReceiverId);
  prio.Record().order = *order.GetTypedId();
  // Travels as unsigned, 4294966297, and must read as -999 again when cast back. Unlike a
  // cancellation, a priority request keeps its value.
  prio.Record().value = static_cast<uint32_t>(-999);
  HandleEconomyRequest(&prio);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kB));
  EXPECT_EQ(static_cast<int32_t>(delivered[0].U32(20)), -999);
}

TEST_F(EconomyRequests, AProjectStartsOnlyForAFreeTeamAndAResearchableTechnology) {
  TechApplication technology;
  technology.SetIdParts(17, 4321);
  TechTeam free, busy;
  free.SetId(TypedId(10, 1));
  busy.SetId(TypedId(10, 2));
  ResearchProject running(&A());
  // A team counts as busy through this pointer; the other team has none set and is free.
  busy.project = &running;
  struct Case {
    TypedId technology, team;
    bool answered;
  } cases[] = {
      {TypedId(17, 4321), TypedId(10, 1), true},
      {TypedId(17, 4321), TypedId(10, 2), false},  // the team is busy
      {TypedId(17, 9999), TypedId(10, 1), false},  // no such technology
  };
  for (const Case& c : cases) {
    delivered.clear();
    StartProjectEvent request(CKQEVT_START_PROJECT, kEconomyReceiverId, TypedId(3, kA), c.technology,
                              TypedId(4712, 70), c.team);
    HandleEconomyRequest(&request);
    ASSERT_EQ(delivered.size(), c.answered ? 1u : 0u);
    if (c.answered) {
      EXPECT_EQ(delivered[0].receiver, TypedId(3, kA));
    }
  }
  // The project is declared after the team and so is destroyed first; clearing the pointer keeps
  // the team from pointing at a dead object.
  busy.project = nullptr;
}

// Two convoys are made so that the request has to pick out the one it names. That one must head
// the country's list afterwards, although the other was made before it.
TEST_F(EconomyRequests, AConvoysPriorityReachesTheConvoyItself) {
  Convoy& first = Make({10, 4, 2}, 0);
  Convoy& second = Make({11, 4, 2}, 0);
  (void)first;
  // In place before the request is handled, because the event is addressed to the convoy and does
  // not appear among the country's deliveries.
  RecordingSink sink;
  OrderIdEvent request(CKQEVT_PRIO_CONVOY, kEconomyReceiverId);
  request.Record().object = *second.GetTypedId();
  HandleEconomyRequest(&request);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].receiver, *second.GetTypedId());
  EXPECT_EQ(A().convoys.GetHead()->value, &second);
  EXPECT_TRUE(delivered.empty()) << "not its country";
}

// Each request names its country in a different field, requester in one and country in the other,
// and each must become the receiver.
TEST_F(EconomyRequests, InvestmentAndMaintenanceGoToTheCountryUnchecked) {
  RequestInvestmentChangeEvent investment(CKQEVT_REQUEST_INVESTMENT_CHANGE, kEconomyReceiverId);
  investment.Record().requester = kC;
  investment.Record().upgrading = 1234;
  HandleEconomyRequest(&investment);
  RequestSetMaintenanceEvent maintenance(CKQEVT_REQUEST_SET_MAINTENANCE, kEconomyReceiverId);
  maintenance.Record().country = kB;
  maintenance.Record().value22 = 9;
  HandleEconomyRequest(&maintenance);
  ASSERT_EQ(TypesOf(delivered), (std::vector<uint16_t>{CKQEVT_INVESTMENT_CHANGE, CKQEVT_SET_MAINTENANCE}));
  EXPECT_EQ(delivered[0].receiver, TypedId(3, kC));
  // The sizes pin the layout: the value checked next fills the last four bytes, 34 to 37 of 38
  // here and 22 to 25 of 26 in the maintenance event.
  EXPECT_EQ(delivered[0].bytes.size(), 38u);
  EXPECT_EQ(delivered[0].U32(34), 1234u);
  EXPECT_EQ(delivered[1].receiver, TypedId(3, kB));
  EXPECT_EQ(delivered[1].bytes.size(), 26u);
  EXPECT_EQ(delivered[1].U32(22), 9u);
}

}  // namespace
