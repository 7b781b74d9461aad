// The foreign minister: when the best action goes out, which countries it looks at, its silence
// without diplomacy, the peace it offers and accepts, the trade offers it answers and its spies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ThreeCountryMap.h"
#include "ai/ComputerLeader.h"
#include "ai/agents/ForeignMinister.h"
#include "ai/agents/King.h"
#include "core/Identity.h"
#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/WarDesire.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/ConsoleSwitches.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/War.h"
#include "support/ComputerCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kOwn = 4, kEnemy = 5, kHuman = 6, kOther = 7;

float WorthOne(uint32_t, uint32_t) { return 1.0f; }

// Country 4 (computer) owns provinces 1-10, capital 1; country 5 (computer) owns 11-20, capital
// 11, and is at war with 4, each leading its side since two years. Country 6 is a human's, 7 a
// computer's, both at peace.
class ForeignMinisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateProvinceArray();
    InstallProvinceWorthQuery(&WorthOne);
    timer.date = GameDate(0, 10, 5, 1938);
    own = qortest::MakeComputerCountry(kOwn);
    enemy = qortest::MakeComputerCountry(kEnemy);
    ownLeader = ComputerLeader::Of(own);
    CountryTable[kOwn] = own;
    CountryTable[kEnemy] = enemy;
    CountryTable[kHuman] = new Country(kHuman);
    CountryTable[kOther] = qortest::MakeComputerCountry(kOther);
    CountryControllerTable[kHuman] = 1;
    for (uint32_t id = 1; id <= 20; ++id) Hold(id, id <= 10 ? own : enemy);
    own->capital = 1;
    enemy->capital = 11;
    own->money = enemy->money = 1000.0f;
    war = new War(NewTypedId());
    auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
    auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
    attackers->GetMembers().AddTail(kOwn);
    defenders->GetMembers().AddTail(kEnemy);
    war->SetAttackers(attackers);
    war->SetDefenders(defenders);
    war->startDate = GameDate(0, 10, 5, 1936);
    globals.wars.AddTail(war);
    own->relations.Get(kEnemy).war = enemy->relations.Get(kOwn).war = 1;
    own->relations.UpdateAtWarFlag();
    enemy->relations.UpdateAtWarFlag();
    minister = std::make_unique<ForeignMinister>(ownLeader->GetKing());
  }
  void TearDown() override {
    minister.reset();
    for (uint32_t i : {kOwn, kEnemy, kHuman, kOther}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    CountryControllerTable[kHuman] = 0;
    AIEventRouter::Clear();
    InstallProvinceWorthQuery(nullptr);
    DestroyProvinceArray();
  }
  static void Hold(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    p->terrain = 0;
    holder->owned_provinces.AddTail(id);
    holder->controlled_provinces.AddTail(id);
    p->owner = p->controller = holder;
  }
  // The enemy takes one of our ten provinces: a war score of exactly -10.
  void LoseOneProvince() {
    Province* p = GetProvince(5);
    p->controller = enemy;
    own->controlled_provinces.Remove(5u);
    enemy->controlled_provinces.AddTail(5);
  }
  size_t SentEvents(const RecordingSink& sink, uint16_t type) const {
    size_t n = 0;
    for (const RecordedEvent& e : sink.events) n += e.type == type;
    return n;
  }

  qortest::ScopedIdRegistries registries;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country* own = nullptr;
  ComputerLeader* ownLeader = nullptr;
  Country* enemy = nullptr;
  War* war = nullptr;
  std::unique_ptr<ForeignMinister> minister;
};

TEST_F(ForeignMinisterTest, OnlyABestAboveFiftyIsSent) {
  struct Case {
    float score;
    bool sent;
  } const cases[] = {{50.0f, false}, {50.0001f, true}, {-1.0f, false}, {1e13f, true}};
  for (const Case& c : cases) {
    minister = std::make_unique<ForeignMinister>(ownLeader->GetKing());
    RecordingSink sink;
    minister->Consider(ForeignMinister::kInfluence, kOther, c.score);
    minister->SendBestIfWorth();
    scheduler.RunAll();
    EXPECT_EQ(!sink.events.empty(), c.sent) << c.score;
    EXPECT_EQ(minister->lastAction, c.sent ? ForeignMinister::kInfluence : 0) << c.score;
  }
  // A best it cannot pay stays at home.
  minister = std::make_unique<ForeignMinister>(ownLeader->GetKing());
  minister->Consider(ForeignMinister::kInfluence, kOther, 80.0f);
  minister->best.cost = own->money + 1.0f;
  RecordingSink sink;
  minister->SendBestIfWorth();
  scheduler.RunAll();
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(ForeignMinisterTest, EqualScoresKeepTheFirstCandidate) {
  minister->Consider(ForeignMinister::kInfluence, kOther, 60.0f);
  minister->Consider(ForeignMinister::kGuarantee, kHuman, 60.0f);
  minister->Consider(ForeignMinister::kOfferAlliance, kEnemy, 59.0f);
  EXPECT_EQ(minister->best.target, kOther);
  EXPECT_EQ(minister->best.action, ForeignMinister::kInfluence);
  minister->Consider(ForeignMinister::kOfferAlliance, kHuman, 60.5f);
  EXPECT_EQ(minister->best.target, kHuman);
  EXPECT_EQ(minister->best.action, ForeignMinister::kOfferAlliance);
}

// A puppet's gift to its master carries a technology the master lacks: the known list's ids are
// found in the technology database.
TEST_F(ForeignMinisterTest, APuppetsGiftOffersATechnologyItsMasterLacks) {
  TechApplication tech;
  tech.SetIdParts(kTechIdType, 9001);
  tech.category = 0;
  tech.year = 1900;
  GetTechnologyArea(0)->applications.AddTail(&tech);
  own->GetKnownTechs()->AddTail(*tech.GetTypedId());
  own->relations.master = kOther;
  int sent = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    minister->lastAction = 0;
    const float s = minister->Score(ForeignMinister::kTrade, kOther);
    if (s <= 50.0f) continue;
    ++sent;
    EXPECT_EQ(minister->tradeOffer.techsGiven[0], 9001) << seed;
  }
  own->relations.master = 0;
  own->GetKnownTechs()->Remove(*tech.GetTypedId());
  GetTechnologyArea(0)->applications.Remove(&tech);
  EXPECT_GT(sent, 0) << "a gift above 50 in 40 draws";
}

TEST_F(ForeignMinisterTest, ATradeJustSentScoresNoTradeWithAnyone) {
  minister->lastAction = ForeignMinister::kTrade;
  for (uint32_t i : {0u, kOwn, kEnemy, kHuman, kOther, 200u})
    EXPECT_EQ(minister->Score(ForeignMinister::kTrade, i), -1.0f) << i;
}

TEST_F(ForeignMinisterTest, CountriesWithoutStrengthScoreNumbers) {
  for (Country* c : {static_cast<Country*>(own), CountryTable[kOther], CountryTable[kHuman]})
    c->land_strength = c->naval_strength = c->air_strength = 0.0f;
  minister->accessList = {kOther, kHuman};
  minister->claimList = {kOther, kHuman};
  own->ai_preferences->demand_claims = {kOther, kHuman};
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    for (int32_t action : {ForeignMinister::kAskAccess, ForeignMinister::kGuarantee, ForeignMinister::kDemandTerritory,
                           ForeignMinister::kOfferAlliance, ForeignMinister::kInfluence})
      for (uint32_t target : {kOther, kHuman}) {
        const float score = minister->Score(action, target);
        EXPECT_TRUE(std::isfinite(score)) << action << " " << target;
      }
  }
}

TEST_F(ForeignMinisterTest, AHumanContactedUnderFortyFiveDaysAgoIsSkippedAComputerIsNot) {
  struct Case {
    uint32_t country;
    int daysAgo;
    bool skipped;
  } const cases[] = {
      {kHuman, 44, true}, {kHuman, 45, false}, {kHuman, 0, true},  {kHuman, -1, true},
      {kOther, 0, false}, {kOther, 44, false}, {kOther, -1, true}, {kOwn, 100, true},
      {9, 100, true},  // nobody there
  };
  const int32_t today = AbsoluteDay(timer.date);
  for (const Case& c : cases) {
    GameDate& date = own->diplomatic_dates[c.country];
    date = GameDate();
    date.FromHours((today - c.daysAgo) * GameDate::kHoursPerDay);
    EXPECT_EQ(minister->IsSkipped(c.country), c.skipped) << c.country << " " << c.daysAgo;
  }
}

TEST_F(ForeignMinisterTest, WithoutDiplomacyItTicksOnceAndNeverAgain) {
  GameRules.diplomacy = 0;
  const uint32_t before = scheduler.GetTotalCount();
  minister->NotifyTick(0);
  EXPECT_EQ(scheduler.GetTotalCount(), before);
  GameRules.diplomacy = 1;
  minister->NotifyTick(0);
  EXPECT_GE(scheduler.GetTotalCount(), before + 1);
}

TEST_F(ForeignMinisterTest, AWarScoreOfMinusTenOffersConcessionsAndZeroNever) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    minister = std::make_unique<ForeignMinister>(ownLeader->GetKing());
    minister->ConsiderPeace(kEnemy);
    // Even: a winning offer demands; never a concession.
    EXPECT_TRUE(minister->lastOfferTarget == 0 || minister->lastOfferWasDemand) << seed;
  }
  LoseOneProvince();
  ASSERT_EQ(war->GetWarScore(kOwn, 0, 0, false), -10);
  int concessions = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    minister = std::make_unique<ForeignMinister>(ownLeader->GetKing());
    if (minister->ConsiderPeace(kEnemy)) {
      EXPECT_EQ(minister->lastOfferTarget, kEnemy);
      EXPECT_FALSE(minister->lastOfferWasDemand) << seed;
      ++concessions;
    }
  }
  // Two years of war push the losing side's wish far above certainty.
  EXPECT_EQ(concessions, 20);
}

TEST_F(ForeignMinisterTest, ADemandAtANegativeWarScoreAsksOneToThree) {
  LoseOneProvince();
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    RecordingSink sink;
    ASSERT_TRUE(minister->OfferPeaceWithDemands(kEnemy, false, false, false));
    scheduler.RunAll();
    EXPECT_TRUE(minister->lastOfferWasDemand);
    EXPECT_GE(minister->lastOfferValue, 0.0f) << seed;
    EXPECT_LE(minister->lastOfferValue, 3.0f) << seed;
    EXPECT_EQ(SentEvents(sink, CKQEVT_REQ_CREATE_PEACE_OFFER), 1u);
  }
}

TEST_F(ForeignMinisterTest, AWhitePeaceFromTheCountryWeOfferedOneIsAccepted) {
  LoseOneProvince();
  Peace offer(kNullId);
  offer.war = *war->GetTypedId();
  offer.from = kEnemy;
  offer.to = kOwn;
  minister->lastOfferTarget = kEnemy;
  minister->lastOfferValue = 0.0f;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    EXPECT_TRUE(minister->EvaluatePeaceOffer(kEnemy, *offer.GetTypedId())) << seed;
  }
  EXPECT_EQ(minister->receivedOfferFrom, kEnemy);
  // Ferocity refuses whatever was offered before.
  own->ai_preferences->ferocity = 1;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    EXPECT_FALSE(minister->EvaluatePeaceOffer(kEnemy, *offer.GetTypedId())) << seed;
  }
}

TEST_F(ForeignMinisterTest, GoneOffersAndSendersAreRefusedAcceptAllFavoursOnlyHumans) {
  Peace offer(kNullId);
  offer.war = *war->GetTypedId();
  EXPECT_FALSE(minister->EvaluatePeaceOffer(kEnemy, TypedId(5, 999999)));
  EXPECT_FALSE(minister->EvaluatePeaceOffer(9, *offer.GetTypedId()));
  EXPECT_FALSE(minister->EvaluateDealOffer(9, Deal()));
  // A war gone before the offer is weighed.
  Peace orphan(kNullId);
  EXPECT_FALSE(minister->EvaluatePeaceOffer(kEnemy, *orphan.GetTypedId()));
  own->ai_preferences->ferocity = 1;
  ConsoleSwitches.acceptAll = 1;
  EXPECT_TRUE(minister->EvaluatePeaceOffer(kHuman, *offer.GetTypedId()));
  EXPECT_FALSE(minister->EvaluatePeaceOffer(kEnemy, *offer.GetTypedId()));
  EXPECT_TRUE(minister->EvaluateDealOffer(kHuman, Deal()));
  ConsoleSwitches.acceptAll = 0;
  // A puppet trades with its master only.
  own->relations.master = kOther;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    EXPECT_FALSE(minister->EvaluateDealOffer(kHuman, Deal())) << seed;
  }
  own->relations.master = 0;
}

TEST_F(ForeignMinisterTest, MassMediaAloneCountsTwice) {
  SpyPrefsData entry;
  entry.massmedia = 1.0f;
  int seen[2] = {0, 0};
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    platform::AuthorityRandom().Seed(seed);
    platform::RandomGenerator probe = platform::AuthorityRandom();
    const int r = probe.Next() % 2;
    ++seen[r];
    EXPECT_EQ(ForeignMinister::ChooseSpyAction(entry), r == 0 ? 11u : 3u) << seed;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  // Nothing weighed: one draw, and the smear campaign.
  SpyPrefsData none;
  platform::AuthorityRandom().Seed(7);
  platform::RandomGenerator probe = platform::AuthorityRandom();
  probe.Next();
  EXPECT_EQ(ForeignMinister::ChooseSpyAction(none), 3u);
  EXPECT_EQ(platform::AuthorityRandom().State(), probe.State());
}

TEST_F(ForeignMinisterTest, PartisansArePaidForAndSendNothing) {
  List<float> saved;
  for (const ListNode<float>* n = SpyActionCosts.GetHead(); n; n = n->next) saved.AddTail(n->value);
  SpyActionCosts.RemoveAll();
  for (int i = 0; i < 15; ++i) SpyActionCosts.AddTail(static_cast<float>(i + 1));
  minister->spyMoney = 100.0f;
  const float partisans = own->relations.GetSpyActionCost(7, 0, enemy);
  const float smear = own->relations.GetSpyActionCost(3, 0, enemy);
  ASSERT_GT(partisans, 0.0f);
  {
    RecordingSink sink;
    minister->DoSpyAction(7, kEnemy, kOwn);
    scheduler.RunAll();
    EXPECT_EQ(minister->spyMoneySpent, partisans);
    EXPECT_TRUE(sink.events.empty());
  }
  {
    RecordingSink sink;
    minister->DoSpyAction(3, kEnemy, kOwn);
    scheduler.RunAll();
    EXPECT_EQ(minister->spyMoneySpent, partisans + smear);
    EXPECT_EQ(SentEvents(sink, 444), 1u);
  }
  // The budget spent: nothing more goes out, nor is counted.
  minister->spyMoney = minister->spyMoneySpent;
  {
    RecordingSink sink;
    minister->DoSpyAction(3, kEnemy, kOwn);
    scheduler.RunAll();
    EXPECT_EQ(minister->spyMoneySpent, partisans + smear);
    EXPECT_TRUE(sink.events.empty());
  }
  SpyActionCosts.RemoveAll();
  for (const ListNode<float>* n = saved.GetHead(); n; n = n->next) SpyActionCosts.AddTail(n->value);
}

// The costs 1..15 and a chance of 50 for every action, for the scope of a test.
class SpyTables {
 public:
  SpyTables() {
    for (const ListNode<float>* n = SpyActionCosts.GetHead(); n; n = n->next) saved.AddTail(n->value);
    SpyActionCosts.RemoveAll();
    for (int i = 0; i < 15; ++i) SpyActionCosts.AddTail(static_cast<float>(i + 1));
    for (int i = 0; i < 15; ++i) SpyActionCosts.AddTail(50.0f);
  }
  ~SpyTables() {
    SpyActionCosts.RemoveAll();
    for (const ListNode<float>* n = saved.GetHead(); n; n = n->next) SpyActionCosts.AddTail(n->value);
  }

 private:
  List<float> saved;
};

// Both generators from one seed: the minister's draws come out alike whichever it draws from.
platform::RandomGenerator SeedBoth(uint32_t seed) {
  platform::GameSrand(seed);
  platform::AuthorityRandom().Seed(seed);
  return platform::GameRandom();
}

// Every mission is one request to the espionage server, of the action's type, with the roll
// drawn from the game's numbers: a spy bought stands in for a coup, an assassination and the
// raids on bases, and a hunt for foreign spies is one request.
TEST_F(ForeignMinisterTest, EachMissionIsOneRequestOfItsTypeRolledOnce) {
  SpyTables tables;
  struct Case {
    uint32_t action;
    uint16_t type;
  } const cases[] = {{0, 449},  {1, 443},  {2, 443},  {3, 444},  {4, 443},  {5, 445},  {6, 451},
                     {8, 443},  {9, 443},  {10, 443}, {11, 447}, {12, 450}, {13, 452}, {14, 448}};
  bool succeeded = false, failed = false, seen = false, unseen = false;
  for (uint32_t seed = 1; seed <= 12; ++seed)
    for (const Case& c : cases) {
      minister->spyMoney = 1e6f;
      platform::RandomGenerator probe = SeedBoth(seed);
      int r = probe.Next();
      if (r == 0) r = 1;
      // No spies there: the action's chance of 50 alone.
      const uint8_t success = 50.0f > static_cast<float>(r % 100) ? 1 : 0;
      const uint8_t undetected = probe.Next() % 10 < 5 ? 1 : 0;
      RecordingSink sink;
      minister->DoSpyAction(c.action, kEnemy, kOwn);
      ASSERT_EQ(sink.events.size(), 1u) << "action " << c.action;
      const RecordedEvent& e = sink.events[0];
      EXPECT_EQ(e.type, c.type) << "action " << c.action;
      EXPECT_EQ(e.receiver, TypedId(2, 10));
      EXPECT_EQ(e.U32(offsetof(DiplomaticRequestPayload, target)), kEnemy);
      EXPECT_EQ(e.U32(offsetof(DiplomaticRequestPayload, requester)), kOwn);
      EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, firstFlag)), success) << seed << " " << c.action;
      EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, secondFlag)), undetected) << seed << " " << c.action;
      EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, thirdFlag)), 1u);
      EXPECT_TRUE(platform::GameRandom().State() == probe.State() ||
                  platform::AuthorityRandom().State() == probe.State())
          << "two draws: the roll and the second flag";
      (success ? succeeded : failed) = true;
      (undetected ? unseen : seen) = true;
    }
  EXPECT_TRUE(succeeded && failed && seen && unseen);
}

TEST_F(ForeignMinisterTest, ASpyBoughtAtHomeAlwaysArrives) {
  SpyTables tables;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    minister->spyMoney = 1e6f;
    SeedBoth(seed);
    RecordingSink sink;
    minister->DoSpyAction(2, kOwn, kOwn);
    ASSERT_EQ(sink.events.size(), 1u);
    const RecordedEvent& e = sink.events[0];
    EXPECT_EQ(e.type, 443u);
    EXPECT_EQ(e.U32(offsetof(DiplomaticRequestPayload, target)), kOwn);
    EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, firstFlag)), 1u);
    EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, secondFlag)), 0u);
    EXPECT_EQ(e.U8(offsetof(DiplomaticRequestPayload, thirdFlag)), 1u);
  }
}

// Its handlers of these happenings do nothing yet: a minister that records them shows what it
// hears.
class ListeningMinister : public ForeignMinister {
 public:
  using ForeignMinister::ForeignMinister;
  void NotifyCombatOutcome(Unit*, Combat*, int) override { heard.push_back(21); }
  void NotifyPeace(Country*, Country*) override { heard.push_back(22); }
  void NotifyWar(Country*, Country*) override { heard.push_back(23); }
  void NotifyProvinceControlChanged(Country*, Province*) override { heard.push_back(25); }
  void NotifyRevolt(Province*) override { heard.push_back(27); }
  void NotifyJoinedAlliance(uint32_t first, uint32_t) override { heard.push_back(first == 1 ? 29 : 30); }
  std::vector<int> heard;
};

TEST_F(ForeignMinisterTest, ItHearsItsHappeningsWhileActiveAndNoneOnceDeactivated) {
  ListeningMinister listener(ownLeader->GetKing());
  listener.AssignNewId();
  LandUnit army(kNullId, own);
  const auto tellAll = [&] {
    listener.heard.clear();
    AIEventRouter::NotifyCombatOutcome(&army, nullptr, 0);
    AIEventRouter::Broadcast2(AIEventRouter::kPeace, kOwn, kEnemy);
    AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, kOwn, kEnemy);
    AIEventRouter::Broadcast2(AIEventRouter::kProvinceControlChanged, kOwn, 3);
    AIEventRouter::Broadcast2(AIEventRouter::kRebelArmyCreated, 283, 3);
    AIEventRouter::Broadcast2(AIEventRouter::kJoinedAlliance, 1, 0);
    AIEventRouter::Broadcast2(AIEventRouter::kLeftAlliance, 2, 0);
    return listener.heard;
  };
  EXPECT_TRUE(tellAll().empty()) << "not yet active";
  listener.Activate();
  EXPECT_EQ(tellAll(), (std::vector<int>{21, 22, 23, 25, 27, 29, 30}));
  listener.Deactivate();
  EXPECT_TRUE(tellAll().empty());
  scheduler.Clear();
}

// A democracy lets a puppet go by telling the puppet itself, agreed, as the released country's
// own diplomatic event; no server weighs it and no reply is drawn.
TEST_F(ForeignMinisterTest, APuppetIsReleasedByAnEventToThePuppet) {
  own->relations.Get(kEnemy).war = enemy->relations.Get(kOwn).war = 0;
  own->relations.UpdateAtWarFlag();
  enemy->relations.UpdateAtWarFlag();
  ASSERT_FALSE(own->IsAtWar());
  const int32_t matrixBefore = GetIdeologyMatrixValue(8, 3);
  SetIdeologyMatrixValue(8, 3, 6);
  own->policy->sliders[kSliderDemocratic] = 8;
  own->policy->sliders[kSliderPoliticalLeft] = 3;
  ASSERT_TRUE(own->IsDemocratic());
  Country* puppet = CountryTable[kOther];
  puppet->relations.master = kOwn;
  // Far above any draw of 0..299.
  own->ai_preferences->protect = {{kOther, 2000}};
  RecordingSink sink;
  minister->ConsiderLiberation();
  scheduler.RunAll();
  std::vector<RecordedEvent> sent;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_DIPLOMATIC_EVENT) sent.push_back(e);
  ASSERT_EQ(sent.size(), 1u);
  const RecordedEvent& e = sent[0];
  EXPECT_EQ(e.receiver, TypedId(3, kOther));
  EXPECT_EQ(e.U32(offsetof(DiplomaticPayload, action)), 25u);
  EXPECT_EQ(e.U32(offsetof(DiplomaticPayload, reply)), 2u);
  EXPECT_EQ(e.U32(offsetof(DiplomaticPayload, proposer)), kOwn);
  EXPECT_EQ(e.U32(offsetof(DiplomaticPayload, addressed)), kOther);
  EXPECT_EQ(e.U32(offsetof(DiplomaticPayload, value)), 0u);
  EXPECT_EQ(e.Id(offsetof(DiplomaticPayload, object)), kNullId);
  EXPECT_EQ(e.sendFlag, 1u);
  EXPECT_EQ(e.localFlag, 1u);
  puppet->relations.master = 0;
  SetIdeologyMatrixValue(8, 3, matrixBefore);
}

}  // namespace

namespace {

// Whether a country is on a side of a war of the game's list, asked of the list itself.
bool OnASideOfTheList(const Globals& globals, uint32_t index) {
  for (const ListNode<War*>* n = globals.wars.GetHead(); n; n = n->next) {
    const War* w = n->deleted ? nullptr : n->value;
    if (!w) continue;
    if ((w->GetAttackers() && w->GetAttackers()->GetMembers().Contains(index)) ||
        (w->GetDefenders() && w->GetDefenders()->GetMembers().Contains(index)))
      return true;
  }
  return false;
}

// A round reads the wars' sides once; every new round reads them again, so the answer follows
// wars begun, joined, left and ended between rounds, as the list itself gives it.
TEST_F(ForeignMinisterTest, TheWarSidesOfARoundAreThoseOfTheList) {
  const auto expectSame = [&](const char* what) {
    SCOPED_TRACE(what);
    const ForeignMinister::DecisionRound round(*minister);
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t i = 0; i <= 282; ++i)
        EXPECT_EQ(minister->OnAWarSide(i), OnASideOfTheList(globals, i)) << i;
  };
  expectSame("one war");
  auto* second = new War(NewTypedId());
  auto* attackers = new CountryGroup(kNullId, CountryGroup::kWarSide);
  auto* defenders = new CountryGroup(kNullId, CountryGroup::kWarSide);
  attackers->GetMembers().AddTail(kOther);
  defenders->GetMembers().AddTail(kHuman);
  second->SetAttackers(attackers);
  second->SetDefenders(defenders);
  globals.wars.AddTail(second);
  expectSame("a second war");
  defenders->GetMembers().AddTail(282);
  expectSame("a country joins");
  war->GetDefenders()->GetMembers().Remove(kEnemy);
  expectSame("a country leaves");
  globals.wars.Remove(second);
  delete second;
  expectSame("the second war ends");
  // Outside a round nothing is read ahead: every country may be on a side.
  EXPECT_TRUE(minister->OnAWarSide(kHuman));
}

// The own side a round's war wishes keep is read again in every round: the sides weighed in a
// round after wars, strengths or alliances changed are the plain ones. Outside a round no side
// is kept.
TEST_F(ForeignMinisterTest, EveryRoundWeighsTheWarSidesAfresh) {
  EXPECT_EQ(minister->RoundOwnSide(), nullptr);
  Country* other = CountryTable[kOther];
  Country* human = CountryTable[kHuman];
  CountryGroup alliance{NewTypedId(), CountryGroup::kAlliance};
  own->land_strength = 3.0f;
  enemy->land_strength = 5.0f;
  other->land_strength = 7.0f;
  human->land_strength = 11.0f;
  const std::function<void()> changes[] = {
      [] {},
      [&] { own->land_strength = 4.5f; },
      [&] {
        // The human joins the war against the own country.
        war->GetDefenders()->GetMembers().AddTail(kHuman);
        human->relations.Get(kOwn).war = own->relations.Get(kHuman).war = 1;
      },
      [&] {
        alliance.GetMembers().AddTail(kOwn);
        alliance.GetMembers().AddTail(kOther);
        own->SetAlliance(&alliance);
        other->SetAlliance(&alliance);
      },
      [&] { human->relations.Get(kOwn).war = 0; },
  };
  for (const auto& change : changes) {
    change();
    const ForeignMinister::DecisionRound round(*minister);
    ASSERT_NE(minister->RoundOwnSide(), nullptr);
    for (uint32_t target : {kEnemy, kHuman, kOther}) {
      const Country& t = *CountryTable[target];
      const WarSides sides = WarSidesOf(*own, t, *minister->RoundOwnSide(), minister->RoundCountries());
      EXPECT_EQ(sides.own, SideStrengthOf(*own, true, &t)) << target;
      EXPECT_EQ(sides.target, SideStrengthOf(t, false, own)) << target;
    }
  }
  own->SetAlliance(nullptr);
  other->SetAlliance(nullptr);
}

// A round reads the own country's standing and each candidate's alliance and ideology once, and
// gathers the claim and access lists when first asked: its scores and draws are those asked
// outside a round, round after round across changes made between them.
TEST_F(ForeignMinisterTest, ARoundScoresAsEachScoreAskedAlone) {
  CountryGroup alliance{NewTypedId(), CountryGroup::kAlliance};
  alliance.GetMembers().AddTail(kOwn);
  alliance.GetMembers().AddTail(kOther);
  Country* other = CountryTable[kOther];
  Country* human = CountryTable[kHuman];
  for (uint32_t id : {21u, 22u, 23u}) {
    Hold(id, id == 23 ? human : other);
    own->national_provinces.AddTail(id);
  }
  own->claims[kOther] = own->claims[kHuman] = 1;
  own->ai_preferences->demand_claims = {kOther, kHuman};
  const int32_t matrixBefore[2] = {GetIdeologyMatrixValue(2, 2), GetIdeologyMatrixValue(8, 3)};
  SetIdeologyMatrixValue(2, 2, 1);
  SetIdeologyMatrixValue(8, 3, 6);
  struct Situation {
    int32_t otherDemocratic, ownDemocratic, ownInterventionism;
    float neutrality;
    int32_t befriend;
    bool allied;
    uint32_t master;
  } const situations[] = {
      {0, 0, 0, 0.0f, 0, false, 0},    {8, 0, 0, 0.0f, 0, false, 0}, {8, 2, 1, 0.0f, 0, false, 0},
      {8, 2, 1, 120.0f, 30, false, 0}, {8, 2, 1, 0.0f, 30, true, 0}, {8, 2, 1, 0.0f, 30, false, kOther},
      {0, 0, 0, 0.0f, 0, true, 0},     {0, 0, 0, 0.0f, 0, false, 0},
  };
  const auto apply = [&](const Situation& s) {
    other->policy->sliders[kSliderDemocratic] = s.otherDemocratic;
    other->policy->sliders[kSliderPoliticalLeft] = s.otherDemocratic ? 3 : 0;
    own->policy->sliders[kSliderDemocratic] = own->policy->sliders[kSliderPoliticalLeft] = s.ownDemocratic;
    own->policy->sliders[kSliderInterventionism] = s.ownInterventionism;
    own->ai_preferences->neutrality = s.neutrality;
    own->ai_preferences->befriend = {{kOther, s.befriend}};
    own->SetAlliance(s.allied ? &alliance : nullptr);
    other->SetAlliance(s.allied ? &alliance : nullptr);
    own->relations.master = s.master;
  };
  const int32_t actions[] = {ForeignMinister::kOfferAlliance,  ForeignMinister::kInfluence,
                             ForeignMinister::kGuarantee,      ForeignMinister::kAskAccess,
                             ForeignMinister::kTrade,          ForeignMinister::kLeaveAlliance,
                             ForeignMinister::kDemandTerritory};
  // Every score of every candidate in turn, then the generator's next number: the draws taken.
  // The other country comes first and last, so a round begins with the candidate the one before
  // it ended with.
  const auto scores = [&](uint32_t seed, bool inRound) {
    platform::AuthorityRandom().Seed(seed);
    std::vector<float> out;
    std::optional<ForeignMinister::DecisionRound> round;
    if (inRound) {
      round.emplace(*minister);
      minister->claimListStale = minister->accessListStale = true;
    } else {
      minister->RebuildClaimList();
      minister->accessList.clear();
      minister->CollectAccessCandidates(minister->accessList);
    }
    for (uint32_t target : {kOther, kEnemy, kHuman, 9u, kOther})
      for (int32_t action : actions) {
        minister->lastAction = 0;
        out.push_back(minister->Score(action, target));
      }
    round.reset();
    out.push_back(static_cast<float>(platform::AuthorityRand() % 100000));
    return out;
  };
  // All the rounds one after the other, then every score alone.
  std::vector<std::vector<float>> rounds, plain;
  for (const bool inRound : {true, false})
    for (const Situation& s : situations) {
      apply(s);
      for (uint32_t seed = 1; seed <= 6; ++seed) (inRound ? rounds : plain).push_back(scores(seed, inRound));
    }
  ASSERT_EQ(rounds.size(), plain.size());
  for (size_t k = 0; k < rounds.size(); ++k) EXPECT_EQ(rounds[k], plain[k]) << "situation " << k / 6;
  size_t scored = 0;
  for (const auto& row : plain)
    scored += std::count_if(row.begin(), row.end() - 1, [](float s) { return s != -1.0f; });
  EXPECT_GT(scored, plain.size());
  own->SetAlliance(nullptr);
  other->SetAlliance(nullptr);
  SetIdeologyMatrixValue(2, 2, matrixBefore[0]);
  SetIdeologyMatrixValue(8, 3, matrixBefore[1]);
}

// Country 4 also holds 8, beyond the player's 5 and 6: its land route from the capital's area to
// 8 crosses whoever controls them.
class ForeignMinisterAccessTest : public ThreeCountryMap {
 protected:
  void AddToMap() override {
    Land(8, computer);
    Connect(6, 8);
  }
  std::vector<uint32_t> Candidates(const ForeignMinister& m) const {
    std::vector<uint32_t> out;
    m.CollectAccessCandidates(out);
    return out;
  }
};

// The paths are kept between rounds: each change of an owner or a controller on the way gives
// what a minister that kept nothing finds.
TEST_F(ForeignMinisterAccessTest, TheKeptPathsFollowEveryOwnerAndControllerOnTheWay) {
  const ForeignMinister kept(king);
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<uint32_t> candidates;
  } const cases[] = {
      {"nothing", [] {}, {6}},
      {"5 and 6 lose their owner",
       [] {
         for (uint32_t id : {5u, 6u}) GetProvince(id)->SetOwner(nullptr);
       },
       {}},
      {"the player owns them again",
       [&] {
         for (uint32_t id : {5u, 6u}) GetProvince(id)->SetOwner(player);
       },
       {6}},
      {"country 7 takes 5 and 6",
       [&] {
         for (uint32_t id : {5u, 6u}) GetProvince(id)->SetController(other, 0);
       },
       {7}},
      {"country 4 takes 5", [&] { GetProvince(5)->SetController(computer, 0); }, {7}},
      {"and 6", [&] { GetProvince(6)->SetController(computer, 0); }, {}},
  };
  for (const Case& c : cases) {
    c.apply();
    const ForeignMinister fresh(king);
    EXPECT_EQ(Candidates(fresh), c.candidates) << c.change;
    EXPECT_EQ(Candidates(kept), c.candidates) << c.change;
    EXPECT_EQ(Candidates(kept), c.candidates) << c.change << ", asked again";
  }
}

}  // namespace
