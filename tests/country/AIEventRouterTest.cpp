// The notices the state publishes to the computer opponent: each kind reaches only its own
// subscribers, plans first, the unit's own agent before them, and only on the machine with
// authority.
#include "country/AIEventRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "support/RecordingAgent.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Area.h"

namespace {

// Global because HeardTarget is a plain function and has no object to keep its list in; SetUp
// empties it before each test.
std::vector<std::string> g_heard;
// What the session reports as its network state during a test. A test writes its fields before a
// broadcast to play another kind of machine, and SetUp puts it back to zeros.
NetworkFacts g_network;

void HeardTarget(Country* c, CountryArea*) { g_heard.push_back("target " + std::to_string(c->GetIndex())); }

// Leaves its kind while it is told: the others of the same kind are still told.
class LeavesWhenTold : public RecordingAgent {
 public:
  LeavesWhenTold() : RecordingAgent({3}) {}
  void NotifyArmyStopped(LandUnit* u) override {
    // Records first and leaves afterwards, so the notice that makes it leave is still found in its
    // own heard list.
    RecordingAgent::NotifyArmyStopped(u);
    AIEventRouter::Unsubscribe(3, this);
  }
};

// Tells its order of hearing into one shared list.
class NamedAgent : public AIObject {
 public:
  NamedAgent(std::vector<std::string>& log, std::string n) : out(log), name(std::move(n)) {}
  // The tests subscribe these agents by hand, but leaving is done here: whatever entries remain,
  // of any kind, go with the agent, so a later walk finds no pointer to it.
  ~NamedAgent() override { AIEventRouter::Forget(this); }
  void NotifyArmyArrived(LandUnit*) override { out.push_back(name); }
  void NotifyPeace(Country*, Country*) override { out.push_back(name); }
  // Shared by several agents and held by reference, so a test must declare the list before the
  // agents that write to it.
  std::vector<std::string>& out;
  std::string name;
};

// Takes back what it is offered.
class TakingAgent : public RecordingAgent {
 public:
  using RecordingAgent::RecordingAgent;
  // Returning true accepts the army; the pointer is noted so that a test can see how often and
  // with what the agent was asked.
  bool ReceiveArmy(LandUnit* army) override {
    offered.push_back(army);
    return true;
  }
  void ReleaseArmy(LandUnit* army) override { released.push_back(army); }
  std::vector<Unit*> offered;
  std::vector<Unit*> released;
};

class AIEventRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    g_network = {};
    AIEventRouter::SubscribeTargetNotices(HeardTarget);
  }
  void TearDown() override {
    AIEventRouter::UnsubscribeTargetNotices(HeardTarget);
    AIEventRouter::Clear();
  }
  // The unary plus turns the lambda into the plain function pointer that the session state holds.
  // It can capture nothing, which is why it returns the address of a global.
  ScopedValue<NetworkFacts* (*)()> network_{TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; }};
};

TEST_F(AIEventRouterTest, EachKindReachesItsOwnSubscribers) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  LeavesWhenTold once;
  RecordingAgent units({0, 3, 10});
  RecordingAgent peace({22});
  // The values of a two-country notice are indices of the country table.
  Country three(3), seven(7);
  // The slots are declared after the two countries, so they are given back before the countries
  // are destroyed.
  ScopedValue<Country*> slot3(CountryTable[3], &three);
  ScopedValue<Country*> slot7(CountryTable[7], &seven);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, &army);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, &army);
  // The second stop separates the two listeners: the one that left during the first walk stays at
  // one notice, while units reaches two.
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, &army);
  AIEventRouter::NotifyArmyDeleted(&army);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 3, 7);
  const std::vector<HeardNotice> unitsHeard = {{0, &army}, {3, &army}, {3, &army}};
  EXPECT_EQ(units.heard, unitsHeard) << "an army's deletion is kind 9, not the fleet's 10";
  EXPECT_EQ(once.heard, (std::vector<HeardNotice>{{3, &army}})) << "it left after the first stop";
  EXPECT_EQ(peace.heard, (std::vector<HeardNotice>{{22, nullptr, 3, 7}}));
}

// Every unit notice kind given an army, a fleet and an air group: the kinds of the unit's own
// sort reach its commander and then the subscriber through that very notice, the others no one.
TEST_F(AIEventRouterTest, AUnitNoticeGoesOnlyThroughTheNoticeOfItsKindAndSort) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  NavalUnit fleet(kNullId, &owner);
  AirUnit air(kNullId, &owner);
  const std::vector<uint32_t> kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20};
  RecordingAgent everyone;
  for (uint32_t kind : kinds) AIEventRouter::Subscribe(static_cast<int>(kind), &everyone, false);
  struct Case {
    Unit* unit;
    uint32_t sort;  // the kinds of this sort of unit are those with this remainder by 3
  };
  for (const Case& c : {Case{&army, 0}, Case{&fleet, 1}, Case{&air, 2}}) {
    RecordingAgent commander;
    c.unit->SetAIAgent(&commander);
    everyone.heard.clear();
    std::vector<HeardNotice> expected;
    for (uint32_t kind : kinds) {
      AIEventRouter::BroadcastUnit(kind, c.unit);
      if (kind % 3 == c.sort) expected.push_back({kind, c.unit});
    }
    c.unit->SetAIAgent(nullptr);
    EXPECT_EQ(commander.heard, expected) << "sort " << c.sort;
    EXPECT_EQ(everyone.heard, expected) << "sort " << c.sort;
  }
}

TEST_F(AIEventRouterTest, PlansFirstThenOthersInOrderAndTwiceForADoubleSubscription) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  std::vector<std::string> order;
  NamedAgent first(order, "first"), second(order, "second"), plan(order, "plan"), commander(order, "own");
  AIEventRouter::Subscribe(0, &first, false);
  AIEventRouter::Subscribe(0, &second, false);
  AIEventRouter::Subscribe(0, &plan, true);
  AIEventRouter::Subscribe(0, &first, false);
  AIEventRouter::Subscribe(0, &commander, false);
  army.SetAIAgent(&commander);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, &army);
  // The army's own agent is told before the lists are walked. The plan comes next though it
  // subscribed third, then the others in order of subscription, with first twice for its two
  // entries. The commander closes the walk because it is a subscriber as well.
  EXPECT_EQ(order, (std::vector<std::string>{"own", "plan", "first", "second", "first", "own"}));
  order.clear();
  AIEventRouter::Unsubscribe(0, &first);  // the first entry only
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, &army);
  // The entry that is left for first is the later one, so it now speaks after second.
  EXPECT_EQ(order, (std::vector<std::string>{"own", "plan", "second", "first", "own"}));
  order.clear();
  AIEventRouter::Clear();
  // The unit's own agent is reached through the unit and not through the subscriptions, so it is
  // detached apart from Clear.
  army.SetAIAgent(nullptr);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, &army);
  EXPECT_TRUE(order.empty()) << "nobody is told after Clear";
}

TEST_F(AIEventRouterTest, FinishedAndDeletedUnitsGoBackAndLeaveTheirAgent) {
  Country owner(4);
  qortest::Lead<qortest::ComputerController>(owner);
  LandUnit army(kNullId, &owner);
  TakingAgent commander({6, 9});
  army.SetAIAgent(&commander);
  AIEventRouter::NotifyArmyFinished(&army);
  EXPECT_EQ(commander.offered, std::vector<Unit*>{&army});
  AIEventRouter::NotifyArmyDeleted(&army);
  EXPECT_EQ(army.GetAIAgent(), nullptr);
  EXPECT_EQ(commander.released, std::vector<Unit*>{&army});
  // Owner step (the commander) and subscriber walk for the finish; subscriber only for the deletion.
  const std::vector<HeardNotice> expected = {{6, &army}, {6, &army}, {9, &army}};
  EXPECT_EQ(commander.heard, expected);
}

TEST_F(AIEventRouterTest, NothingOnAMachineWithoutAuthority) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  // The three kinds match the three real broadcasts below, so an empty list means that none of
  // them got through.
  RecordingAgent all({3, 9, 22});
  g_network = {true, false, 2u};  // a client of a network game
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, &army);
  AIEventRouter::NotifyArmyDeleted(&army);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, nullptr);
  EXPECT_TRUE(all.heard.empty());
}

TEST_F(AIEventRouterTest, AnAgentGoneWhileAWalkRunsIsNotCalled) {
  std::vector<std::string> order;
  auto* leaving = new NamedAgent(order, "leaving");
  NamedAgent stays(order, "stays");
  // The first subscriber deletes the second one's neighbour mid-walk.
  class Deleter : public AIObject {
   public:
    // Holds a reference to the test's pointer, so setting it to null is seen there too and a
    // second notice would delete nothing.
    explicit Deleter(NamedAgent*& v) : victim(v) {}
    ~Deleter() override { AIEventRouter::Forget(this); }
    void NotifyPeace(Country*, Country*) override {
      // Runs the victim's destructor, and with it Forget, while the router is still inside its
      // walk over kind 22.
      delete victim;
      victim = nullptr;
    }
    NamedAgent*& victim;
  } deleter(leaving);
  // The deleter has to subscribe first: the victim must still lie ahead in the walk when it is
  // destroyed.
  AIEventRouter::Subscribe(22, &deleter, false);
  AIEventRouter::Subscribe(22, leaving, false);
  AIEventRouter::Subscribe(22, &stays, false);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(order, std::vector<std::string>{"stays"});
}

// What a subscriber changes while it is told: a plan subscribed at the front is not told by the
// running walk, an agent subscribed at the back is; one that left is not told again, not even
// by the walk that was past it; a nested walk of the kind sees the changes at once.
TEST_F(AIEventRouterTest, SubscriptionsChangedWhileAWalkRunsKeepTheWalksOrder) {
  std::vector<std::string> order;
  NamedAgent plan(order, "plan"), newPlan(order, "new plan"), late(order, "late"), left(order, "left");
  class Changer : public AIObject {
   public:
    Changer(std::vector<std::string>& log, AIObject& front, AIObject& back, AIObject& gone)
        : out(log), front(front), back(back), gone(gone) {}
    ~Changer() override { AIEventRouter::Forget(this); }
    void NotifyPeace(Country*, Country*) override {
      out.push_back("changer");
      if (changed) return;
      changed = true;
      AIEventRouter::Subscribe(22, &front, true);
      AIEventRouter::Subscribe(22, &back, false);
      AIEventRouter::Unsubscribe(22, &gone);
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
    }
    std::vector<std::string>& out;
    AIObject &front, &back, &gone;
    bool changed = false;
  } changer(order, newPlan, late, left);
  AIEventRouter::Subscribe(22, &plan, true);
  AIEventRouter::Subscribe(22, &changer, false);
  AIEventRouter::Subscribe(22, &left, false);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"plan", "changer", "new plan", "plan", "changer", "late", "late"}));
  order.clear();
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"new plan", "plan", "changer", "late"}));
  order.clear();
  // Outside a walk an entry goes at once, and a new one is told last.
  AIEventRouter::Unsubscribe(22, &late);
  AIEventRouter::Subscribe(22, &left, false);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"new plan", "plan", "changer", "left"}));
}

TEST_F(AIEventRouterTest, AnAgentThatLeftOneKindIsStillForgottenInTheOther) {
  std::vector<std::string> order;
  auto* leaving = new NamedAgent(order, "leaving");
  NamedAgent stays(order, "stays");
  AIEventRouter::Subscribe(0, leaving, false);
  AIEventRouter::Subscribe(22, leaving, false);
  AIEventRouter::Subscribe(22, &stays, false);
  AIEventRouter::Unsubscribe(0, leaving);
  AIEventRouter::Unsubscribe(0, leaving);  // nothing left there: its entry of kind 22 still counts
  delete leaving;  // forgets itself
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 1, 2);
  // An entry left behind in kind 22 would make this broadcast call a destroyed object.
  EXPECT_EQ(order, std::vector<std::string>{"stays"});
}

TEST_F(AIEventRouterTest, ATargetGoneIsToldOnlyToAComputerRunCountry) {
  Country human(5);
  Country computer(6);
  qortest::Lead<qortest::ComputerController>(computer);
  CountryArea area;
  AIEventRouter::NotifyTargetGone(&human, &area);
  AIEventRouter::NotifyTargetGone(&computer, nullptr);
  AIEventRouter::NotifyTargetGone(&computer, &area);
  EXPECT_EQ(g_heard, std::vector<std::string>{"target 6"});
}

}  // namespace
