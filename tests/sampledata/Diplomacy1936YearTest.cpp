// The computer countries of the 1936 sample world conduct their diplomacy for a year on the one
// machine with authority: alliances, guarantees, military access and trade are asked for, and
// Poland, given a wish for war with Germany, declares it once its garrison stands. The kinds of
// request the diplomacy server receives are counted and printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RunningScenario1936.h"
#include "ai/ComputerLeader.h"
#include "country/AIPreferences.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "rules/CountryGroup.h"
#include "events/EventClasses.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "rules/DiplomacyServer.h"
#include "rules/EspionageServer.h"
#include "rules/RequestHelpers.h"
#include "rules/RuleRequests.h"
#include "support/LandMap.h"

namespace {

std::map<std::string, int>& Sent() {
  static std::map<std::string, int> sent;
  return sent;
}

// The requests the diplomacy receiver takes, by kind.
void CountRequest(const CKQEvent* event) {
  if (!event || event->GetReceiver() != kDiplomacyReceiverId) return;
  switch (event->GetType()) {
    case CKQEVT_REQ_SETUP_WAR: ++Sent()["war"]; break;
    case CKQEVT_REQ_INVITE_ALLIANCE:
    case CKQEVT_REQ_ASKJOIN_ALLIANCE: ++Sent()["alliance"]; break;
    case CKQEVT_REQ_GUARANTEE: ++Sent()["guarantee"]; break;
    case CKQEVT_REQ_OFFER_MILITARY_ACCESS: ++Sent()["access"]; break;
    case CKQEVT_DIPLOMATIC_EVENT:
      if (const auto* d = dynamic_cast<const EventDiplomatic*>(event); d && d->Record().action == DIP_TRADE && d->Record().reply == 0)
        ++Sent()["trade"];
      break;
    default: break;
  }
}

class Diplomacy1936Year : public sampletest::RunningScenario1936 {
 protected:
  void SetUp() override {
    // The technology database a game reads at start-up, before the scenario: trade offers share
    // the technologies the countries know.
    withTechnologies = true;
    sampletest::RunningScenario1936::SetUp();
    if (HasFatalFailure()) return;
    receiver.SetServer(1, &convoyAndUnitRequests);
    receiver.SetServer(6, &economyServer);
    receiver.SetServer(9, &diplomacyServer);
    receiver.SetServer(10, &espionageServer);
    Sent().clear();
    SetProcessObserver(&CountRequest);
    // The rule a new game sets; off, the ministers fall silent.
    rulesBefore = GameRules;
    GameRules.diplomacy = 1;
  }
  void TearDown() override {
    SetProcessObserver(nullptr);
    GameRules = rulesBefore;
    for (uint32_t id : {1u, 6u, 9u, 10u}) receiver.SetServer(id, nullptr);
    sampletest::RunningScenario1936::TearDown();
    ClearTechnologyDatabase();
  }
  RequestServer convoyAndUnitRequests{&HandleConvoyAndUnitRequest};
  RequestServer economyServer{&HandleEconomyRequest};
  DiplomacyServer diplomacyServer;
  EspionageServer espionageServer;
  GameRuleSwitches rulesBefore{};
};

TEST_F(Diplomacy1936Year, ComputerCountriesAskForAlliancesGuaranteesAccessAndTradeAndAWarIsDeclared) {
  Country* poland = Tagged("POL");
  Country* germany = Tagged("GER");
  ASSERT_NE(poland, nullptr);
  ASSERT_NE(germany, nullptr);
  ASSERT_NE(poland->ai_preferences, nullptr);
  // Poland wants war with Germany above all else.
  poland->ai_preferences->war = 100;
  poland->ai_preferences->neutrality = 0.0f;
  poland->ai_preferences->combat = {{germany->GetIndex(), 3000}};
  poland->ai_preferences->befriend.clear();
  // And the army it wants before it asks for the war: six more divisions in each of its
  // provinces, a garrison that holds the border and outnumbers the Germans beside it.
  std::vector<uint32_t> polish;
  for (const ListNode<uint32_t>* n = poland->controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) polish.push_back(n->value);
  for (const uint32_t province : polish) qortest::NewArmy(poland, province, 6);
  // The strengths the game measures at its start and every week: this clock sends no day.
  const auto measure = [] {
    for (Country* c : CountryTable)
      if (c) c->UpdateMilitaryStrength();
  };
  measure();
  // The scenario's alliances joined as the game's start joins them.
  for (auto it = globals.alliances.Begin(); it.IsValid(); it.Next())
    for (Country* c : CountryTable)
      if (c && it.Get() && it.Get()->IsMember(c->GetIndex())) c->SetAlliance(it.Get());
  for (Country* c : CountryTable)
    if (ComputerLeader* computer = ComputerLeader::Of(c)) computer->Start();
  const auto began = std::chrono::steady_clock::now();
  bool polishWar = false;
  for (int hour = 0; hour < 365 * 24; ++hour) {
    if (hour % (7 * 24) == 0) measure();
    Hour();
    polishWar = polishWar || poland->relations.IsAtWarWith(germany->GetIndex());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("a year of diplomacy in %.1f s:", seconds);
  for (const auto& [kind, count] : Sent()) std::printf(" %s %d", kind.c_str(), count);
  std::printf("\n");
  // Access comes from Ethiopia above all: landlocked and at war with Italy, it asks the countries
  // on the land route from Rome to its own land for passage.
  for (const char* kind : {"alliance", "guarantee", "access", "trade", "war"}) EXPECT_GT(Sent()[kind], 0) << kind;
  EXPECT_TRUE(polishWar) << "Poland went to war with Germany";
}

}  // namespace
