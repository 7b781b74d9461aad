// The computer's controller of a country: its King, its answers to proposals, the military-control
// test and the wars told again once a game starts.
#include "ai/ComputerLeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "support/RecordingAgent.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"

namespace {

class ComputerLeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t i : {1u, 2u, 3u}) CountryTable[i] = new Country(i);
    computer = qortest::MakeComputerCountry(4);
    CountryTable[4] = computer;
    leader = ComputerLeader::Of(computer);
  }
  void TearDown() override {
    for (uint32_t i : {1u, 2u, 3u, 4u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    AIEventRouter::Clear();
  }
  // The diplomatic answers sent to the diplomacy server, as (action, reply).
  std::vector<std::pair<uint32_t, uint32_t>> Answers(const RecordingSink& sink) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_DIPLOMATIC_EVENT && e.receiver == kDiplomacyReceiverId)
        out.emplace_back(e.U32(offsetof(DiplomaticPayload, action)), e.U32(offsetof(DiplomaticPayload, reply)));
    return out;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  Country* computer = nullptr;
  ComputerLeader* leader = nullptr;
};

TEST_F(ComputerLeaderTest, ChanceZeroNeverAndHundredAlways) {
  platform::AuthorityRandom().Seed(12345);
  int zero = 0, hundred = 0;
  for (int i = 0; i < 500; ++i) {
    zero += ComputerLeader::Accepts(0);
    hundred += ComputerLeader::Accepts(100);
  }
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(hundred, 500);
}

TEST_F(ComputerLeaderTest, ProposalsAreAnsweredOnlyAtStageZero) {
  struct Case {
    uint32_t action;
    uint32_t stage;
    std::vector<std::pair<uint32_t, uint32_t>> answers;
  } const cases[] = {
      {11, 0, {{11, 1}}},  // equal industry: military control refused
      {21, 0, {{18, 1}}},  // a trade agreement is answered as a trade (declined without a minister)
      {18, 0, {{18, 1}}},
      {11, 1, {}},
      {11, 2, {}},
      {21, 2, {}},
      {5, 0, {}},
  };
  CountryTable[3]->ic = computer->ic = 40;
  for (const Case& c : cases) {
    RecordingSink sink;
    EventDiplomatic proposal(CKQEVT_DIPLOMATIC_EVENT, *computer->GetTypedId(), c.action, c.stage, 3, 4, 0, kNullId);
    EXPECT_EQ(computer->HandleEvent(&proposal), 3);
    scheduler.RunAll();
    EXPECT_EQ(Answers(sink), c.answers) << "action " << c.action << " stage " << c.stage;
  }
  // More industry in use on the proposer's side: accepted.
  CountryTable[3]->ic = 41;
  RecordingSink sink;
  EventDiplomatic proposal(CKQEVT_DIPLOMATIC_EVENT, *computer->GetTypedId(), 11, 0, 3, 4, 0, kNullId);
  computer->HandleEvent(&proposal);
  scheduler.RunAll();
  EXPECT_EQ(Answers(sink), (std::vector<std::pair<uint32_t, uint32_t>>{{11, 2}}));
}

TEST_F(ComputerLeaderTest, TradeOffersAreWeighedByTheForeignMinisterOnceItRuns) {
  ASSERT_EQ(leader->Start(), 0);
  ASSERT_NE(leader->GetKing()->GetForeignMinister(), nullptr);
  // The accept-all switch folds to a human's offer: the minister's answer, not a refusal.
  ConsoleSwitches.acceptAll = 1;
  RecordingSink sink;
  EventDiplomatic proposal(CKQEVT_DIPLOMATIC_EVENT, *computer->GetTypedId(), 18, 0, 3, 4, 0, kNullId);
  computer->HandleEvent(&proposal);
  ConsoleSwitches.acceptAll = 0;
  EXPECT_EQ(Answers(sink), (std::vector<std::pair<uint32_t, uint32_t>>{{18, 2}}));
  leader->Destroy();
}

TEST_F(ComputerLeaderTest, AProposalFromNoCountryIsNotAnswered) {
  for (uint32_t proposer : {0u, 9u, 284u, 0xFFFFFFFFu}) {
    RecordingSink sink;
    EventDiplomatic proposal(CKQEVT_DIPLOMATIC_EVENT, *computer->GetTypedId(), 11, 0, proposer, 4, 0, kNullId);
    computer->HandleEvent(&proposal);
    scheduler.RunAll();
    EXPECT_TRUE(Answers(sink).empty()) << proposer;
  }
}

TEST_F(ComputerLeaderTest, TheKingStartsTicksAndStops) {
  King* king = leader->GetKing();
  ASSERT_NE(king, nullptr);
  EXPECT_TRUE(computer->IsKingPresent());
  EXPECT_FALSE(king->IsActive());
  EXPECT_EQ(leader->Start(), 0);
  EXPECT_TRUE(king->IsActive());
  // Its own first tick and the first ticks of the researcher, the air marshal, the foreign
  // minister, the production agent, the trader, the garrison and the transport minister it made,
  // and the admiral's two (planning and operations).
  EXPECT_EQ(scheduler.GetTotalCount(), 10u) << "the first ticks";
  leader->Destroy();
  EXPECT_FALSE(computer->IsKingPresent());
  EXPECT_EQ(leader->GetKing(), nullptr);
  scheduler.RunAll();  // the orphaned tick finds nobody
}

TEST_F(ComputerLeaderTest, ManpowerGainsGoToTheKingLossesDoNot) {
  leader->Start();
  computer->manpower = 10.0f;
  computer->AddManpower(5.0f);
  EXPECT_EQ(leader->GetKing()->GetManpower(), 5.0f);
  computer->AddManpower(-3.0f);
  EXPECT_EQ(leader->GetKing()->GetManpower(), 5.0f);
}

TEST_F(ComputerLeaderTest, OnlyAPlayerFirstInLineHoldsMilitaryControl) {
  constexpr uint32_t kLast = kCountryCount - 1;  // the very end of the table is looked at too
  struct Case {
    std::vector<uint32_t> controllers;
    bool player;
  } const cases[] = {{{}, false},   {{7, 40}, false}, {{40}, true}, {{0}, true}, {{7}, false},
                     {{kLast}, true}, {{7, kLast}, false}};
  CountryControllerTable[7] = 0;
  CountryControllerTable[40] = 1;
  CountryControllerTable[kLast] = 1;
  for (const Case& c : cases) {
    Country country(5);
    for (uint32_t i : c.controllers) country.military_control[i] = 1;
    EXPECT_EQ(country.IsUnderPlayerMilitaryControl(), c.player) << c.controllers.size();
  }
  CountryControllerTable[40] = 0;
  CountryControllerTable[kLast] = 0;
}

TEST_F(ComputerLeaderTest, ReplayWarsTellsEveryPairFirstSideAgainstSecond) {
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  auto* war = new War(kNullId);
  auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
  auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
  attackers->GetMembers().AddTail(1);
  attackers->GetMembers().AddTail(2);
  defenders->GetMembers().AddTail(3);
  war->SetAttackers(attackers);
  war->SetDefenders(defenders);
  globals.wars.AddTail(war);
  RecordingAgent listener({AIEventRouter::kWarStarted});
  AIEventRouter::ReplayWars();
  const std::vector<HeardNotice> expected = {{23, nullptr, 1, 3}, {23, nullptr, 2, 3}};
  EXPECT_EQ(listener.heard, expected);
}

}  // namespace
