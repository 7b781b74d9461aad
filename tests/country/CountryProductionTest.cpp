// Production orders of a country: started, merged, scaled by infrastructure, reordered,
// cancelled and placed; convoy ships from orders, divisions and convoys; bad requests and
// the requests of a player who does not lead the country.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "rules/Convoy.h"
#include "support/TestControllers.h"

namespace {

using namespace countrytest;

// Drives a country's production by executing events and reading back what they left behind in
// orders, manpower, division pool and convoy pools. A test draws its ids with NextId first and
// puts them into the events, so the objects the handlers make can be looked up by id afterwards.
// The usual path is Start for a new order, then Prio, Deploy or Cancel on it, with Orders giving
// the list as it now stands. Expected manpower counts down from a starting stock of 100. The
// network test works on two machines and must call world.Settle after posting, before it compares
// them.
class CountryProduction : public ProductionWorld {
 protected:
  Country& A() { return *CountryTable[kA]; }
  // Walks the list from its head, so the result keeps production priority. Nodes marked deleted
  // can still be linked in and are skipped; counting them would make a cancelled order look alive.
  std::vector<Development*> Orders(uint32_t country) {
    std::vector<Development*> out;
    for (auto* n = CountryTable[country]->developments.GetHead(); n; n = n->next)
      if (!n->deleted) out.push_back(n->value);
    return out;
  }
  // The code is signed but travels in an unsigned field, so -1 is sent wrapped around and has to
  // be read back as signed to mean a move down.
  static void Prio(const TypedId& order, int32_t code) {
    auto* e = new PrioDevelopmentEvent(CKQEVT_PRIO_DEVELOPMENT, *CountryTable[kA]->GetTypedId());
    e->Record().order = order;
    e->Record().value = static_cast<uint32_t>(code);
    ExecEvent(e);
  }
  static void Cancel(const TypedId& order) {
    auto* e = new OrderIdEvent(CKQEVT_CANCEL_DEVELOPMENT, *CountryTable[kA]->GetTypedId());
    e->Record().object = order;
    ExecEvent(e);
  }
  // Serves the three placement events used here: pool, map and convoys. Unit and province keep
  // their null defaults where the target is no place on the map.
  static void Deploy(uint16_t type, const TypedId& order, const TypedId& division, const TypedId& unit = kNullId,
                     uint32_t province = 0) {
    auto* e = new DeployDevelopmentEvent(type, *CountryTable[kA]->GetTypedId());
    e->Record().country = *CountryTable[kA]->GetTypedId();
    e->Record().order = order;
    e->Record().division = division;
    e->Record().unit = unit;
    e->Record().provinceId = province;
    ExecEvent(e);
  }
};

TEST_F(CountryProduction, ThreeICAddedToTwoUnderWayMakeOneOrderOfFiveWithoutMoreManpower) {
  // With infrastructure at 1.0 the building time is not stretched, so the 30 and 20 days below can
  // be compared exactly.
  SetImprovement(1, kInfrastructure, 1.0f);
  const TypedId first = NextId();
  // Kind 2 is a building order: 2 industries in province 1 for 4 manpower and 30 days. The
  // manpower is taken at once, 100 - 4 = 96.
  ExecEvent(Start(kA, first, 2, kIndustry, 2, 1, 4.0f, 30));
  ASSERT_EQ(Orders(kA).size(), 1u);
  EXPECT_FLOAT_EQ(A().manpower, 96.0f);
  GameDate due = kProductionStart;
  due.AddDays(30);
  EXPECT_EQ(Order(first)->date, due);
  EXPECT_TRUE(GetProvince(1)->developments.Contains(Order(first)));
  // The second request merges into the first order, which keeps its id: size 2 + 3 = 5, due 30 +
  // 20 = 50 days after the start. Its own 4 manpower is not charged, so the stock stays at 96.
  ExecEvent(Start(kA, NextId(), 2, kIndustry, 3, 1, 4.0f, 20));
  ASSERT_EQ(Orders(kA).size(), 1u);
  EXPECT_EQ(Order(first)->size, 5);
  // The time for the first item is worked out anew for the merged size of 5, not carried over from
  // the order of 2.
  EXPECT_EQ(Order(first)->days_for_first, A().GetBuildingBuildDays(kIndustry, 5));
  due.AddDays(20);
  EXPECT_EQ(Order(first)->date, due);
  EXPECT_FLOAT_EQ(A().manpower, 96.0f);
  // A land fort past its maximum level of 10 is not merged at all.
  const TypedId fort = NextId();
  // 8 + 3 = 11 would pass the maximum of 10. The second request neither enlarges the fort order
  // nor starts one of its own, so the two orders counted below are the industry and the first
  // fort.
  ExecEvent(Start(kA, fort, 2, kLandFort, 8, 1));
  ExecEvent(Start(kA, NextId(), 2, kLandFort, 3, 1));
  EXPECT_EQ(Order(fort)->size, 8);
  EXPECT_EQ(Orders(kA).size(), 2u);
}

TEST_F(CountryProduction, InfrastructureSlowsFortsButNeverAirBases) {
  // The factor multiplies both the days for the first item and the days to the due date. It is 1.9
  // at 0.05 and also at 0.0, so it stops growing at the low end. An air base at 0.05 keeps factor
  // 1.0.
  struct Case {
    int32_t kind;
    float infrastructure, factor;
  } cases[] = {{kLandFort, 0.05f, 1.9f}, {kLandFort, 1.0f, 1.0f}, {kAirBase, 0.05f, 1.0f}, {kIndustry, 0.0f, 1.9f}};
  for (const Case& c : cases) {
    SetImprovement(2, kInfrastructure, c.infrastructure);
    const TypedId id = NextId();
    ExecEvent(Start(kA, id, 2, c.kind, 1, 2, 0.0f, 100));
    Development* order = Order(id);
    ASSERT_NE(order, nullptr) << c.kind;
    const float base = static_cast<float>(A().GetBuildingBuildDays(c.kind, 1));
    EXPECT_EQ(order->days_for_first, static_cast<int32_t>(base * c.factor)) << c.kind << " " << c.infrastructure;
    GameDate due = kProductionStart;
    // The cast drops any fraction, as in the check above. A land fort at 0.05 is due after 100 *
    // 1.9 = 190 days, an air base after the plain 100.
    due.AddDays(static_cast<int32_t>(100.0f * c.factor));
    EXPECT_EQ(order->date, due) << c.kind;
    // Without this the second land fort case would meet the first one's order in the same province
    // and merge with it instead of being timed on its own.
    Cancel(id);
  }
}

TEST_F(CountryProduction, PriorityMovesOrdersButNotPastTheEnds) {
  const TypedId a = NextId(), b = NextId(), c = NextId();
  for (const TypedId& id : {a, b, c}) ExecEvent(Start(kA, id, 0, kInfantry, 1));
  auto order = [&] {
    std::vector<TypedId> ids;
    for (Development* d : Orders(kA)) ids.push_back(*d->GetTypedId());
    return ids;
  };
  // Each step starts from the list the one before it left. A code of 1 moves one place up, -1 one
  // place down, 999 to the head and -999 to the tail. For example c with 999 turns a, b, c into c,
  // a, b, and c with -1 then gives a, c, b. The first two steps and the last push against an end
  // and change nothing.
  struct Step {
    TypedId id;
    int32_t code;
    std::vector<TypedId> after;
  } steps[] = {{a, 1, {a, b, c}},   {c, -1, {a, b, c}},  {c, 999, {c, a, b}}, {c, -1, {a, c, b}},
               {b, 1, {a, b, c}},   {a, -999, {b, c, a}}, {b, 5, {b, c, a}}};
  for (const Step& s : steps) {
    Prio(s.id, s.code);
    EXPECT_EQ(order(), s.after) << s.code;
  }
}

TEST_F(CountryProduction, AHaltedOrderCancelledReturnsNoManpower) {
  // 3 men in stock against the 5 the order asks for: it is accepted but halted, and nothing is
  // taken.
  A().manpower = 3.0f;
  const TypedId halted = NextId();
  ExecEvent(Start(kA, halted, 0, kInfantry, 1, 0, 5.0f));
  ASSERT_NE(Order(halted), nullptr);
  EXPECT_EQ(Order(halted)->halted, 1);
  EXPECT_FLOAT_EQ(A().manpower, 3.0f);
  // Waiting for its men it uses no IC.
  EXPECT_FLOAT_EQ(A().GetProductionICInUse(), 0.0f);
  // A refund here would invent 5 men who were never paid, so the stock must still read 3.
  Cancel(halted);
  EXPECT_EQ(Order(halted), nullptr);
  EXPECT_FLOAT_EQ(A().manpower, 3.0f);
  const TypedId running = NextId();
  // 2 of the 3 men are there, so this order runs and leaves 1. Cancelling it later gives the 2
  // back and the stock returns to 3.
  ExecEvent(Start(kA, running, 0, kInfantry, 1, 0, 2.0f));
  EXPECT_FLOAT_EQ(A().manpower, 1.0f);
  EXPECT_FLOAT_EQ(A().GetProductionICInUse(), 2.0f);
  EXPECT_FALSE(A().HasUndeployedOrFinished());
  Order(running)->state = 1;  // a finished item waits for a place
  EXPECT_TRUE(A().HasUndeployedOrFinished());
  // Put back to unfinished, so that the cancel below acts on an order still being built.
  Order(running)->state = 0;
  Cancel(running);
  EXPECT_FLOAT_EQ(A().manpower, 3.0f);
  EXPECT_TRUE(Orders(kA).empty());
}

// A computer-run country on the authority plans its next production once a series ends.
class Planning : public qortest::ComputerController {
 public:
  using ComputerController::ComputerController;
  void OnSeriesFinished() override { ++planned; }
  int planned = 0;
};

TEST_F(CountryProduction, ASeriesOfOneEndsWithItsFirstDivisionInThePool) {
  delete CountryTable[kA];
  auto* computer = new Country(kA);
  Planning& planner = qortest::Lead<Planning>(*computer);
  CountryTable[kA] = computer;
  computer->manpower = 100.0f;
  computer->policy->sliders[kSliderProfessionalArmy] = 9;
  const TypedId order = NextId(), division = NextId();
  ExecEvent(Start(kA, order, 0, kInfantry, 1));
  Deploy(CKQEVT_DEPLOY_TO_POOL, order, division);
  EXPECT_EQ(Order(order), nullptr);
  EXPECT_TRUE(computer->developments.IsEmpty());
  Division* d = DivisionOf(division);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(computer->division_pool.Contains(d));
  EXPECT_EQ(d->unit, nullptr);
  EXPECT_FLOAT_EQ(d->organisation, 0.0f);
  EXPECT_FLOAT_EQ(d->experience, 20.0f);
  EXPECT_EQ(d->type, kInfantry);
  EXPECT_EQ(planner.planned, 1);
  // The same placement again finds no order: nothing more.
  Deploy(CKQEVT_DEPLOY_TO_POOL, order, NextId());
  EXPECT_EQ(computer->division_pool.GetCount(), 1u);
}

TEST_F(CountryProduction, ADivisionPlacedOnTheMapMakesItsUnitWhenThereIsNone) {
  const TypedId order = NextId(), division = NextId(), unit = NextId();
  // A series of 2, so that one placement leaves the order in being with one item done.
  ExecEvent(Start(kA, order, 0, kInfantry, 2));
  Deploy(CKQEVT_DEPLOY_DEVELOPMENT, order, division, unit, 2);
  // Nothing bore this id before the placement. The handler makes the unit under the id sent in the
  // event, which is why it can be found here.
  auto* u = dynamic_cast<Unit*>(FindObject(unit));
  ASSERT_NE(u, nullptr);
  // Registered before the next ASSERT, which would leave the test at once on failure and skip a
  // plain delete at the end. The id is captured, not the pointer, and the unit is looked up again
  // when the cleanup runs.
  world.AtEnd(TwoMachines::kHost, [unit] { delete TwoMachines::UnitOf(unit); });
  EXPECT_TRUE(u->IsLand());
  EXPECT_EQ(u->location, 2u);
  ASSERT_EQ(u->divisions.GetCount(), 1u);
  EXPECT_EQ(u->divisions.GetHead()->value, DivisionOf(division));
  EXPECT_EQ(DivisionOf(division)->unit, u);
  ASSERT_NE(Order(order), nullptr);
  EXPECT_EQ(Order(order)->done, 1);
}

TEST_F(CountryProduction, ConvoyShipsComeFromOrdersAndDivisionsAndGoBack) {
  const TypedId transports = NextId();
  ExecEvent(Start(kA, transports, 3, 0, 2));
  Deploy(CKQEVT_DEPLOY_DEVELOPMENT, transports, kNullId);
  EXPECT_FLOAT_EQ(A().transports, 5.0f);
  const TypedId destroyers = NextId();
  ExecEvent(Start(kA, destroyers, 0, kDestroyer, 1));
  Deploy(CKQEVT_DEPLOY_TO_CONVOYS, destroyers, kNullId);
  EXPECT_FLOAT_EQ(A().escorts, 10.0f);
  EXPECT_EQ(Order(destroyers), nullptr);
  // A transport division from the pool, sent twice: the second finds nothing to send.
  const TypedId pooled = *PoolDivision(kA, kTransport)->GetTypedId();
  // The first pass moves the division out of the pool and adds 20 to the 5 transports, giving 25.
  // Were the second to count as well, the total would be 45.
  for (int i = 0; i < 2; ++i) {
    auto* send = new SendToConvoysEvent(CKQEVT_SEND_TO_CONVOYS, *A().GetTypedId());
    send->Record().division = pooled;
    ExecEvent(send);
  }
  EXPECT_FLOAT_EQ(A().transports, 25.0f);
  EXPECT_TRUE(A().division_pool.IsEmpty());
  // A convoy takes no more ships than the pools hold, and gives them back when dissolved.
  const TypedId convoy = NextId();
  auto* make = new CreateConvoyEvent(CKQEVT_CREATE_CONVOY, *A().GetTypedId());
  make->Record().convoy = convoy;
  // 50 escorts are asked for but the pool holds 10, so the convoy gets 10 and the pool drops to 0.
  // The 20 transports are covered by 25, which leaves 5.
  make->Record().escorts = 50;
  make->Record().transports = 20;
  make->Record().startProvince = 1;
  make->Record().endProvince = 2;
  make->Record().flag = 1;
  ExecEvent(make);
  auto* made = dynamic_cast<Convoy*>(FindObject(convoy));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->escorts, 10);
  EXPECT_EQ(made->transports, 20);
  EXPECT_TRUE(made->IsSupplyConvoy());
  EXPECT_FLOAT_EQ(A().escorts, 0.0f);
  EXPECT_FLOAT_EQ(A().transports, 5.0f);
  auto* cancel = new ConvoyEvent(CKQEVT_CONVOY_CANCEL, *A().GetTypedId());
  cancel->Record().convoy = convoy;
  ExecEvent(cancel);
  EXPECT_TRUE(A().convoys.IsEmpty());
  // Dissolving adds the convoy's ships to what was left: 0 + 10 escorts and 5 + 20 transports.
  EXPECT_FLOAT_EQ(A().escorts, 10.0f);
  EXPECT_FLOAT_EQ(A().transports, 25.0f);
}

TEST_F(CountryProduction, AConvoyBetweenIdsThatAreNoProvincesIsNeverMade) {
  A().transports = A().escorts = 10.0f;
  // Valid ids run from 1 to 2607: 2607 is accepted, while 0, 2608 and the largest unsigned value
  // are refused. Start and end are both tried with a bad id, since either alone must stop the
  // convoy.
  const struct {
    uint32_t start, end;
    bool made;
  } cases[] = {{1, 2, true}, {0, 2, false}, {1, 0, false}, {2607, 5, true}, {2608, 5, false}, {5, 0xFFFFFFFFu, false}};
  for (const auto& c : cases) {
    const TypedId convoy = NextId();
    auto* make = new CreateConvoyEvent(CKQEVT_CREATE_CONVOY, *A().GetTypedId());
    make->Record().convoy = convoy;
    make->Record().transports = 1;
    make->Record().startProvince = c.start;
    make->Record().endProvince = c.end;
    ExecEvent(make);
    EXPECT_EQ(FindObject(convoy) != nullptr, c.made) << c.start << " to " << c.end;
  }
  // 10 - 2 = 8. A refused request that had already taken its ship would show up here.
  EXPECT_FLOAT_EQ(A().transports, 8.0f) << "only the two convoys made took a transport";
}

TEST_F(CountryProduction, ARequestOutsideTheTablesIsRefusedAndNamesAreCut) {
  // Each row holds a type or an extra value outside its table. Kind 2 is tried at both ends, with
  // 0 and with 11.
  struct Case {
    uint32_t kind;
    int32_t type;
    int32_t extra;
  } refused[] = {{0, 31, 0}, {0, 0, 27}, {1, 0, 27}, {2, 0, 0}, {2, 11, 0}};
  for (const Case& c : refused) {
    auto* e = Start(kA, NextId(), c.kind, c.type, 1);
    e->Record().extra = static_cast<uint8_t>(c.extra);
    ExecEvent(e);
  }
  EXPECT_TRUE(Orders(kA).empty());
  const TypedId named = NextId();
  auto* e = Start(kA, named, 0, kInfantry, 1);
  // Fills the whole field and leaves no terminator, so the handler has to stop by size. The stored
  // name must end after 39 characters, because std::string below reads up to the first null.
  std::memset(e->Record().name, 'x', sizeof e->Record().name);
  ExecEvent(e);
  ASSERT_NE(Order(named), nullptr);
  EXPECT_EQ(std::string(Order(named)->name), std::string(39, 'x'));
}

TEST_F(CountryProduction, TheHostsOrdersForTheClientsCountryAgreeAndAForgedOneIsDropped) {
  const TypedId order = NextId();
  // The order costs 4 men, so both machines must show 100 - 4 = 96. Placing the finished division
  // does not return them.
  ExecEventNetLocal(Start(kB, order, 0, kInfantry, 1, 0, 4.0f));
  world.Settle();
  const TypedId division = NextId();
  auto* deploy = new DeployDevelopmentEvent(CKQEVT_DEPLOY_TO_POOL, *CountryTable[kB]->GetTypedId());
  deploy->Record().order = order;
  deploy->Record().division = division;
  ExecEventNetLocal(deploy);
  world.Settle();
  // The same checks run against each machine's own tables, with Use selecting the machine.
  // DivisionOf must therefore find that machine's own copy of the division.
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_FLOAT_EQ(CountryTable[kB]->manpower, 96.0f) << i;
    EXPECT_EQ(Order(order), nullptr) << i;
    ASSERT_EQ(CountryTable[kB]->division_pool.GetCount(), 1u) << i;
    EXPECT_EQ(CountryTable[kB]->division_pool.GetHead()->value, DivisionOf(division)) << i;
  }
  // The client asks for an order of the host's country: the host drops it.
  world.Use(TwoMachines::kClient);
  ExecEventNetOnly(Start(kA, NextId(), 0, kInfantry, 1, 0, 4.0f));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(CountryTable[kA]->developments.IsEmpty());
  // Still the full 100: the dropped request did not take its 4 men.
  EXPECT_FLOAT_EQ(CountryTable[kA]->manpower, 100.0f);
}

TEST_F(CountryProduction, APolicyChangeStampsTheWaitUnlessForced) {
  // Values are clamped to 0 to 9, so 12 becomes 9 and -3 becomes 0. Slider 7 does not exist; its
  // expected -1 marks a refusal and keeps the test from reading past the sliders.
  struct Case {
    uint32_t slider;
    int32_t value;
    uint8_t force;
    int32_t expected;
  } cases[] = {{3, 12, 0, 9}, {4, -3, 1, 0}, {7, 5, 0, -1}};
  for (const Case& c : cases) {
    // Clears the stamp of the case before. The first case leaves a date one year ahead, which
    // would spoil the check that a forced change stamps nothing.
    A().policy->nextChangeDate = GameDate();
    auto* e = new EventPolicyRequest(CKQEVT_EXEC_CHANGE_POLICY, *A().GetTypedId());
    e->Record().slider = c.slider;
    e->Record().newValue = static_cast<uint32_t>(c.value);
    e->Record().force = c.force;
    ExecEvent(e);
    if (c.expected >= 0) {
      EXPECT_EQ(A().policy->sliders[c.slider], c.expected) << c.slider;
    }
    GameDate wait = kProductionStart;
    wait.AddYears(1);
    EXPECT_EQ(A().policy->nextChangeDate, c.force == 0 && c.expected >= 0 ? wait : GameDate()) << c.slider;
  }
}

}  // namespace
