// The trade reasoning the player's automation and the computer's trade minister share: the
// day's estimate of a need, the worth of a sale, wishes that end with the need, and offers
// to and cancellations with the players as with any country.
#include "country/TradeDesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "WarWorld.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "rules/Treaty.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"

namespace {

TEST(TradeDesk, SmallSurplusesCountForNothingLargeOnesNineTenths) {
  struct Case {
    float demand, average, own, oil, estimate;
  } const cases[] = {
      {0.0f, 3.0f, 3.0f, 0.0f, 0.0f},    // -3 becomes -2.7, above -4: nothing
      {0.0f, 5.0f, 5.0f, 0.0f, -4.5f},   // -5 gives -4.5
      {2.0f, 0.0f, 0.0f, 0.0f, 2.2f},    // a shortfall counts 1.1 times
      {0.0f, 10.0f, 4.0f, 0.0f, 0.0f},   // 6 of the 10 come by trade: a surplus of 4 is left, too small
      {0.0f, 20.0f, 10.0f, 0.0f, -9.0f}, // 10 by trade: 10 spare
      {1.0f, 0.0f, 0.0f, -3.0f, -0.0f},  // the oil stock's correction turns a need into a small surplus
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(TradeDesk::Estimate(c.demand, c.average, c.own, c.oil), c.estimate)
        << c.demand << " " << c.average << " " << c.own << " " << c.oil;
}

TEST(TradeDesk, ASurplusBeyondThePartnersShortfallSellsAtSixTenths) {
  struct Case {
    float surplus, shortfall, sale;
  } const cases[] = {{10.0f, 4.0f, 7.6f}, {4.0f, 10.0f, 4.0f}, {5.0f, 5.0f, 5.0f}, {3.0f, 0.0f, 1.8f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TradeDesk::Sale(c.surplus, c.shortfall), c.sale) << c.surplus;
}

TEST(TradeDesk, TheWishToBuyEndsWithTheNeedForTheAutomationAndTheMinister) {
  qortest::ScopedIdRegistries registries;
  Country country(7);
  // The country's own needs (the automation) and a minister's, side by side.
  float minister[TradeDesk::kResources] = {};
  uint8_t buy = 0, aid = 0;
  struct Step {
    float energyNeed;
    uint8_t wants;
  } const steps[] = {{5.0f, 1}, {-10.0f, 0}, {0.0f, 0}, {1.0f, 1}};
  for (const Step& s : steps) {
    country.trade_needs[1] = s.energyNeed;
    minister[1] = s.energyNeed;
    country.UpdateTradeNeeds();
    TradeDesk(country, minister, buy, aid, TradeDesk::Style::kMinister).UpdateNeeds();
    EXPECT_EQ(country.wants_to_buy, s.wants) << s.energyNeed;
    EXPECT_EQ(buy, s.wants) << s.energyNeed;
    EXPECT_FLOAT_EQ(country.trade_needs[1], minister[1]);
  }
  // Money is not bought while ten or more are in stock.
  country.money = 10.0f;
  country.trade_needs[1] = 0.0f;
  country.trade_needs[4] = 5.0f;
  country.UpdateTradeNeeds();
  EXPECT_EQ(country.wants_to_buy, 0);
  country.money = 9.0f;
  country.trade_needs[4] = 5.0f;
  country.UpdateTradeNeeds();
  EXPECT_EQ(country.wants_to_buy, 1);
}

// A computer country that lacks energy and has metal to spare, beside partners that have
// energy to spare and lack metal.
class TradeDeskPartners : public wartest::WarWorld {
 protected:
  void SetUp() override {
    WarWorld::SetUp();
    for (float& v : globals.resourceValues) v = 1.0f;
    C(kA).money = 1000.0f;
    for (uint32_t k : {kD, kC}) {
      C(k).res_produced[1] = 50.0f;  // energy to spare
      C(k).res_ic_planned[2] = 20.0f;  // metal lacking
    }
    need[1] = 10.0f;
    need[2] = -20.0f;
  }
  // The country indices the trade offers of this country went to.
  std::vector<uint32_t> OffersSent(const RecordingSink& sink) const {
    std::vector<uint32_t> to;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_DIPLOMATIC_EVENT && e.U32(14) == 21u && e.U32(18) == 0u && e.U32(22) == kA)
        to.push_back(e.U32(26));
    return to;
  }
  TradeDesk Desk() { return TradeDesk(C(kA), need, buy, aid, TradeDesk::Style::kMinister); }

  float need[TradeDesk::kResources] = {};
  uint8_t buy = 1, aid = 0;
};

// The minister offers to the best partner whoever leads it; a human asked less than a
// fortnight ago ends the search for this tick, a class of the computer's own does not.
TEST_F(TradeDeskPartners, ThePlayersAreOfferedTradeUnlessAskedWithinAFortnight) {
  struct Case {
    const char* what;
    uint32_t controller;  // of the better partner, kD
    int daysSinceAsked;   // -1: never asked
    std::vector<uint32_t> offeredTo;
  } const cases[] = {
      {"a computer partner", 0, -1, {kD}},
      {"the local player", 1, -1, {kD}},
      {"a player on another machine", 2, -1, {kD}},
      {"the local player asked 20 days ago", 1, 20, {kD}},
      {"the local player asked 5 days ago", 1, 5, {}},
      {"a remote player asked 5 days ago", 2, 5, {}},
      {"the rebels' class asked 5 days ago", 4, 5, {kD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountryControllerTable[kD] = c.controller;
    // The nearer partner scores higher.
    C(kA).capital_distance[kD] = 10.0f;
    C(kA).capital_distance[kC] = 90.0f;
    GameDate asked = timer.date;
    if (c.daysSinceAsked >= 0) asked.AddDays(-c.daysSinceAsked);
    C(kA).diplomatic_dates[kD] = c.daysSinceAsked >= 0 ? asked : GameDate();
    float before[TradeDesk::kResources];
    std::copy(std::begin(need), std::end(need), before);
    RecordingSink sink;
    EXPECT_EQ(Desk().OfferTrade(), static_cast<int32_t>(c.offeredTo.size()));
    EXPECT_EQ(OffersSent(sink), c.offeredTo);
    std::copy(before, before + TradeDesk::kResources, need);
  }
}

// The offer goes to the partner that scores best, the sale of the surplus included: a partner
// that also lacks the surplus may outscore a nearer one, before it or after it.
TEST_F(TradeDeskPartners, TheOfferGoesToTheBestScoreWithTheSaleWeighed) {
  struct Case {
    float distanceD, distanceC;
    bool dLacksMetal, cLacksMetal;
    uint32_t offeredTo;
  } const cases[] = {
      {0.0f, 50.0f, false, true, kD}, {0.0f, 30.0f, false, true, kC},  {30.0f, 0.0f, true, false, kD},
      {0.0f, 0.0f, true, false, kD},  {50.0f, 0.0f, false, false, kC}, {0.0f, 0.0f, false, true, kC},
  };
  need[1] = 40.0f;
  need[2] = -20.0f;
  for (const Case& c : cases) {
    C(kA).capital_distance[kD] = c.distanceD;
    C(kA).capital_distance[kC] = c.distanceC;
    C(kA).per_country_factor[kD] = C(kA).per_country_factor[kC] = 1.0f;
    C(kD).res_ic_planned[2] = c.dLacksMetal ? 20.0f : 0.0f;
    C(kC).res_ic_planned[2] = c.cLacksMetal ? 20.0f : 0.0f;
    float before[TradeDesk::kResources];
    std::copy(std::begin(need), std::end(need), before);
    RecordingSink sink;
    EXPECT_EQ(Desk().OfferTrade(), 1);
    EXPECT_EQ(OffersSent(sink), std::vector<uint32_t>{c.offeredTo}) << c.distanceD << " " << c.distanceC;
    std::copy(before, before + TradeDesk::kResources, need);
  }
}

// An agreement with a player that no longer pays is asked to be canceled like any other.
TEST_F(TradeDeskPartners, AnAgreementWithAPlayerThatNoLongerPaysIsAskedToBeCanceled) {
  MakeLocalPlayer(kD);
  // The player gives A 30 energy a day, which A no longer counts on.
  auto* t = new Treaty(NewTypedId());
  t->Init(Treaty::kTrade);
  t->first = kD;
  t->second = kA;
  t->energy = 30.0f;
  AddTreaty(t);
  const TypedId id = *t->GetTypedId();
  need[1] = 20.0f;
  need[2] = 0.0f;
  Desk().ReviewDeals();
  int asked = 0;
  TheScheduler->ForEach([&](CKQEvent* e) {
    const auto* d = e->GetType() == CKQEVT_DIPLOMATIC_EVENT ? RecordOf<DiplomaticPayload>(e) : nullptr;
    if (d && d->action == 22u && d->proposer == kA && d->addressed == kD && d->object == id) ++asked;
  });
  EXPECT_EQ(asked, 1) << "the cancellation was asked for";
  EXPECT_FLOAT_EQ(need[1], 20.0f + 30.0f) << "what the agreement gave is counted as lacking again";
}

// The agreements a minister's reviews keep between ticks follow every change of the game's
// list, and the country that reviews: every agreement of that country there now is reviewed,
// and none other.
TEST_F(TradeDeskPartners, TheKeptAgreementsFollowEveryChangeOfTheList) {
  using Make = Treaty* (*)(uint32_t giver, uint32_t receiver);
  // The receiver no longer counts on the 30 energy a day the giver hands over.
  const Make make = [](uint32_t giver, uint32_t receiver) {
    auto* t = new Treaty(NewTypedId());
    t->Init(Treaty::kTrade);
    t->first = giver;
    t->second = receiver;
    t->energy = 30.0f;
    return t;
  };
  // How often the reviewer has asked for the agreement to be canceled so far.
  const auto asked = [](uint32_t reviewer, const TypedId& id) {
    int n = 0;
    TheScheduler->ForEach([&](CKQEvent* e) {
      const auto* d = e->GetType() == CKQEVT_DIPLOMATIC_EVENT ? RecordOf<DiplomaticPayload>(e) : nullptr;
      if (d && d->action == 22u && d->proposer == reviewer && d->object == id) ++n;
    });
    return n;
  };
  struct Case {
    const char* what;
    // Changes the list after A's first review, which saw D give A and D give C; gives the
    // agreement to look for at the second review.
    Treaty* (*change)(Treaty* dGivesA, Treaty* dGivesC, Make make);
    uint32_t reviewer;  // of the second review
    int asked;          // for that agreement
    int askedForFirst;  // for the reviewer's first: D gives A, or D gives C
  } const cases[] = {
      {"one of its own added behind",
       [](Treaty*, Treaty*, Make make) {
         Treaty* t = make(kC, kA);
         AddTreaty(t);
         return t;
       },
       kA, 1, 1},
      {"one of its own added before the others",
       [](Treaty*, Treaty*, Make make) {
         Treaty* t = make(kC, kA);
         GetTreatyList()->AddHead(t);
         return t;
       },
       kA, 1, 1},
      {"its own removed and another of its own added",
       [](Treaty* dGivesA, Treaty*, Make make) {
         RemoveTreaty(dGivesA);
         Treaty* t = make(kC, kA);
         AddTreaty(t);
         return t;
       },
       kA, 1, 0},
      {"its own marked in the locked list and another of its own added",
       [](Treaty* dGivesA, Treaty*, Make make) {
         GetTreatyList()->Lock();
         RemoveTreaty(dGivesA);
         Treaty* t = make(kC, kA);
         AddTreaty(t);
         return t;
       },
       kA, 1, 0},
      {"the list emptied and one of its own added",
       [](Treaty*, Treaty*, Make make) {
         DeleteAllTreaties();
         Treaty* t = make(kE, kA);
         AddTreaty(t);
         return t;
       },
       kA, 1, 0},
      {"another pair's added",
       [](Treaty*, Treaty*, Make make) {
         Treaty* t = make(kE, kC);
         AddTreaty(t);
         return t;
       },
       kA, 0, 1},
      {"nothing changed, another country reviews", [](Treaty*, Treaty* dGivesC, Make) { return dGivesC; }, kC,
       1, 1},
      {"another country's own added behind, that country reviews",
       [](Treaty*, Treaty*, Make make) {
         Treaty* t = make(kE, kC);
         AddTreaty(t);
         return t;
       },
       kC, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteAllTreaties();
    Treaty* dGivesA = make(kD, kA);
    Treaty* dGivesC = make(kD, kC);
    AddTreaty(dGivesA);
    AddTreaty(dGivesC);
    const TypedId first = *dGivesA->GetTypedId();
    const TypedId reviewersFirst = *(c.reviewer == kA ? dGivesA : dGivesC)->GetTypedId();
    TradeDesk::KeptAgreements kept;
    float needs[TradeDesk::kResources] = {0.0f, 20.0f};
    int before = asked(kA, first);
    TradeDesk(C(kA), needs, buy, aid, TradeDesk::Style::kMinister, &kept).ReviewDeals();
    EXPECT_EQ(asked(kA, first) - before, 1);
    const TypedId id = *c.change(dGivesA, dGivesC, make)->GetTypedId();
    const int earlier = asked(c.reviewer, id);
    before = asked(c.reviewer, reviewersFirst);
    float again[TradeDesk::kResources] = {0.0f, 20.0f};
    TradeDesk(C(c.reviewer), again, buy, aid, TradeDesk::Style::kMinister, &kept).ReviewDeals();
    EXPECT_EQ(asked(c.reviewer, id) - earlier, c.asked);
    EXPECT_EQ(asked(c.reviewer, reviewersFirst) - before, c.askedForFirst);
    if (GetTreatyList()->IsLocked()) GetTreatyList()->Unlock();
  }
  DeleteAllTreaties();
}

}  // namespace
