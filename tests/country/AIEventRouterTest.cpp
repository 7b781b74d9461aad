// The notices the state publishes to the computer opponent: each channel reaches only its
// own subscribers, and the authority and computer-run rules hold.
#include "country/AIEventRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "world/Area.h"

namespace {

class ComputerCountry : public Country {
 public:
  using Country::Country;
  bool IsComputerControlled() const override { return true; }
};

std::vector<std::string> g_heard;
NetworkFacts g_network;

void HeardUnit(uint32_t kind, Unit*) { g_heard.push_back("unit " + std::to_string(kind)); }
void HeardDeletion(uint32_t kind, Unit*) { g_heard.push_back("deleted " + std::to_string(kind)); }
void HeardValues(uint32_t kind, uint32_t a, uint32_t b) {
  g_heard.push_back("values " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
}
void HeardTarget(Country* c, CountryArea*) { g_heard.push_back("target " + std::to_string(c->GetIndex())); }
// Leaves the channel while it is told: the others of the same notice are still told.
void HeardOnce(uint32_t kind, Unit*) {
  g_heard.push_back("once " + std::to_string(kind));
  AIEventRouter::UnsubscribeUnitNotices(HeardOnce);
}

class AIEventRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    g_network = {};
    AIEventRouter::SubscribeUnitNotices(HeardOnce);
    AIEventRouter::SubscribeUnitNotices(HeardUnit);
    AIEventRouter::SubscribeDeletionNotices(HeardDeletion);
    AIEventRouter::SubscribeValueNotices(HeardValues);
    AIEventRouter::SubscribeTargetNotices(HeardTarget);
  }
  void TearDown() override {
    AIEventRouter::UnsubscribeTargetNotices(HeardTarget);
    AIEventRouter::UnsubscribeValueNotices(HeardValues);
    AIEventRouter::UnsubscribeDeletionNotices(HeardDeletion);
    AIEventRouter::UnsubscribeUnitNotices(HeardUnit);
    AIEventRouter::UnsubscribeUnitNotices(HeardOnce);
  }
  ScopedValue<NetworkFacts* (*)()> network_{TheSessionState.network, +[]() -> NetworkFacts* { return &g_network; }};
};

TEST_F(AIEventRouterTest, EachChannelReachesItsOwnSubscribers) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyArrived, &army);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, &army);
  AIEventRouter::NotifyFleetDeleted(&army);
  AIEventRouter::Broadcast2(AIEventRouter::kPeace, 3, 7);
  const std::vector<std::string> expected = {"once 0", "unit 0", "unit 3", "deleted 1", "values 22 3 7"};
  EXPECT_EQ(g_heard, expected) << "an arrival and a deletion of kind 0 must not be confused";
}

TEST_F(AIEventRouterTest, UnitNoticesOnlyOnTheMachineWithAuthority) {
  Country owner(4);
  LandUnit army(kNullId, &owner);
  g_network = {true, false, 2u};  // a client of a network game
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, &army);
  AIEventRouter::NotifyArmyDeleted(&army);
  AIEventRouter::BroadcastUnit(AIEventRouter::kArmyStopped, nullptr);
  EXPECT_TRUE(g_heard.empty());
}

TEST_F(AIEventRouterTest, ATargetGoneIsToldOnlyToAComputerRunCountry) {
  Country human(5);
  ComputerCountry computer(6);
  CountryArea area;
  AIEventRouter::NotifyTargetGone(&human, &area);
  AIEventRouter::NotifyTargetGone(&computer, nullptr);
  AIEventRouter::NotifyTargetGone(&computer, &area);
  EXPECT_EQ(g_heard, std::vector<std::string>{"target 6"});
}

}  // namespace
