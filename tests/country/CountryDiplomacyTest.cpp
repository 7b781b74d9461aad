#include <gtest/gtest.h>

#include <cstring>

#include "ai/ComputerLeader.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/ComputerCountry.h"
#include "WarWorld.h"

namespace {

using wartest::WarWorld;

// The event record carries its oil and money amounts as raw 32-bit patterns, so the float is
// copied bit for bit; a plain conversion would turn 10.0f into the integer 10 and lose the sign of
// -5.0f.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

class CountryDiplomacyTest : public WarWorld {
 protected:
  // A offers 10 oil and asks 5 money; R = D answers.
  std::unique_ptr<EventDiplomatic> Trade(uint32_t reply, uint8_t aRecurring = 0, uint8_t rRecurring = 0) {
    auto event = Diplomatic(18, reply, kA, kD, NewTypedId());
    event->Record().oil = Bits(10.0f);
    event->Record().money = Bits(-5.0f);
    event->Record().proposerRecurring = aRecurring;
    event->Record().addressedRecurring = rRecurring;
    return event;
  }
  // Each side keeps its own factor for the other, so a deal between A and D has two of them, which
  // may differ.
  void Factors(float rForA, float aForR) {
    C(kD).per_country_factor[kA] = rForA;
    C(kA).per_country_factor[kD] = aForR;
  }
};

// The payer loses the full amount and the receiver gets a scaled one. The expected numbers fit the
// mean of both factors, (0.8 + 1.0) / 2 = 0.9: of 10 oil D gets 9, of 5 money A gets 4.5. Neither
// side is recurring, so no treaty or trade flag remains.
TEST_F(CountryDiplomacyTest, AnAcceptedTradeGivesTheReceiverTheFactorOfWhatWasPaid) {
  Factors(0.8f, 1.0f);
  C(kA).oil = 50.0f;
  C(kA).money = 20.0f;
  C(kD).oil = 0.0f;
  C(kD).money = 30.0f;
  Run(Trade(2));
  EXPECT_FLOAT_EQ(C(kA).oil, 40.0f);
  EXPECT_FLOAT_EQ(C(kD).oil, 9.0f);
  EXPECT_FLOAT_EQ(C(kD).money, 25.0f);
  EXPECT_FLOAT_EQ(C(kA).money, 24.5f);
  EXPECT_EQ(FindTreatyBetween(kA, kD), nullptr);
  EXPECT_EQ(C(kA).relations.Get(kD).trade, 0);
}

// Factors of 1 keep scaling out of the numbers. A has 4 of the 10 oil promised, so 4 leave and 4
// arrive; D has 2 money but pays all 5 and ends at -3.
TEST_F(CountryDiplomacyTest, AShortStockGivesOnlyWhatLeftItButMoneyIsPaidInFull) {
  Factors(1.0f, 1.0f);
  C(kA).oil = 4.0f;
  C(kA).money = 0.0f;
  C(kD).money = 2.0f;
  Run(Trade(2));
  EXPECT_FLOAT_EQ(C(kA).oil, 0.0f);
  EXPECT_FLOAT_EQ(C(kD).oil, 4.0f);
  EXPECT_FLOAT_EQ(C(kD).money, -3.0f);
  EXPECT_FLOAT_EQ(C(kA).money, 5.0f);
}

// The two flags act separately: a recurring side puts its own goods into the treaty, and the other
// side's amount stays 0 there. The signs are seen from D, the treaty's first party: +10 oil comes
// in, -5 money goes out.
TEST_F(CountryDiplomacyTest, ARecurringSideBecomesAStandingAgreement) {
  const struct {
    uint8_t a, r;
    float oil, money;
  } cases[] = {{1, 0, 10.0f, 0.0f}, {0, 1, 0.0f, -5.0f}, {1, 1, 10.0f, -5.0f}};
  for (const auto& c : cases) {
    C(kA).oil = 100.0f;
    auto event = Trade(2, c.a, c.r);
    // The treaty takes the id the event carries, so it is copied before the event is moved into
    // Run.
    const TypedId id = event->Record().object;
    Run(std::move(event));
    auto* treaty = dynamic_cast<Treaty*>(FindObject(id));
    ASSERT_NE(treaty, nullptr);
    EXPECT_EQ(treaty->type, Treaty::kTrade);
    EXPECT_EQ(treaty->first, kD);
    EXPECT_EQ(treaty->second, kA);
    EXPECT_FLOAT_EQ(treaty->oil, c.oil);
    EXPECT_FLOAT_EQ(treaty->money, c.money);
    EXPECT_EQ(treaty->expiryDate.year, timer.date.year + 100);
    EXPECT_EQ(C(kA).relations.Get(kD).trade, 1);
    EXPECT_EQ(C(kD).relations.Get(kA).trade, 1);
    // Without this the next case would start with a trade treaty already standing between A and D.
    RemoveTreaty(treaty);
  }
}

TEST_F(CountryDiplomacyTest, AProposalCostsOnArrivalAndTheAnswersCostNothing) {
  for (const uint32_t action : {17u, 18u, 19u, 11u}) {
    for (const uint32_t reply : {0u, 1u, 2u}) {
      C(kA).money = 500.0f;
      C(kD).money = 500.0f;
      // Read before the event runs, so the price comes from the same state the charge is made in.
      const float cost = CostOf(kA, action, kD);
      auto event = Diplomatic(action, reply, kA, kD, NewTypedId());
      Run(std::move(event));
      if (action == 18 && reply == 2) continue;  // the deal itself moves nothing here
      EXPECT_FLOAT_EQ(C(kA).money, reply == 0 ? 500.0f - cost : 500.0f) << action << "/" << reply;
      EXPECT_FLOAT_EQ(C(kD).money, 500.0f) << action << "/" << reply;
    }
    DeleteAllTreaties();
  }
  // A price of zero would let the comparisons above pass without any charge being made.
  EXPECT_GT(CostOf(kA, 18, kD), 0.0f);
}

// One division is taken from each of two units. The first unit held nothing else and is deleted;
// the second keeps its other division and stays. The traded ones land in D's pool without a unit,
// at 1% of their maximum strength, so 100 becomes 1.
TEST_F(CountryDiplomacyTest, ATradedDivisionArrivesWeakAndItsEmptiedUnitGoes) {
  auto* unit = new LandUnit(NewTypedId(), &C(kA));
  C(kA).units.AddTail(unit);
  auto* division = new ArmyDivision(NewTypedId(), &C(kA));
  division->strength = division->max_strength = 100.0f;
  division->organisation = 50.0f;
  division->unit = unit;
  unit->divisions.AddTail(division);
  auto* kept = new LandUnit(NewTypedId(), &C(kA));
  C(kA).units.AddTail(kept);
  auto* other = new ArmyDivision(NewTypedId(), &C(kA));
  other->unit = kept;
  kept->divisions.AddTail(other);
  auto* second = new ArmyDivision(NewTypedId(), &C(kA));
  second->unit = kept;
  kept->divisions.AddTail(second);

  auto event = Diplomatic(18, 2, kA, kD);
  // Row 4 holds the id and row 5 the type of each traded division, with one column per division;
  // both halves are needed to name the object.
  for (auto [slot, d] : {std::pair{0, division}, std::pair{1, second}}) {
    event->Record().tradeAmounts[4][slot] = d->GetTypedId()->id;
    event->Record().tradeAmounts[5][slot] = d->GetTypedId()->type;
  }
  // Copied while the unit still exists: Run deletes it, and from then on its pointer serves just
  // for comparison.
  const TypedId unitId = *unit->GetTypedId();
  Run(std::move(event));

  for (Division* d : {division, second}) {
    EXPECT_EQ(d->owner, &C(kD));
    EXPECT_FLOAT_EQ(d->strength, d->max_strength * 0.01f);
    EXPECT_FLOAT_EQ(d->organisation, 0.0f);
    EXPECT_EQ(d->unit, nullptr);
    EXPECT_TRUE(C(kD).division_pool.Contains(d));
    EXPECT_EQ(d->transferState, 0);
  }
  EXPECT_EQ(FindObject(unitId), nullptr);
  EXPECT_FALSE(C(kA).units.Contains(unit));
  EXPECT_TRUE(C(kA).units.Contains(kept));
  EXPECT_TRUE(kept->divisions.Contains(other));
  EXPECT_FALSE(kept->divisions.Contains(second));
  C(kA).units.Remove(kept);
  delete kept;
}

TEST_F(CountryDiplomacyTest, ADeclinedDealResetsTheComputersRecordOnlyOnTheAuthority) {
  Country offerer(kC);
  ComputerLeader& leader = qortest::LeadBy<ComputerLeader>(offerer);
  ScopedService<Country> slot(CountryTable[kC], &offerer);
  leader.declinedDeals.push_back({kE, 7});
  leader.declinedDeals.push_back({kD, 9});
  Run(Diplomatic(18, 1, kC, kD));
  Run(Diplomatic(21, 1, kC, kE));
  Run(Diplomatic(21, 1, kC, kF));
  ASSERT_EQ(leader.declinedDeals.size(), 3u);
  EXPECT_EQ(leader.declinedDeals[0].value, 0);
  EXPECT_EQ(leader.declinedDeals[1].value, 0);
  EXPECT_EQ(leader.declinedDeals[2].country, kF);
}

// The form depends on who sits at this machine: the addressed D, the acting A, or a bystander. The
// message names the other party, or D for a bystander. Bystanders get three texts instead of two,
// and an accepted demand adds the province list: 17/2 gives D form 66 with 3 texts and a bystander
// form 65 with 4.
TEST_F(CountryDiplomacyTest, EachAgreementTellsExactlyOneForm) {
  const struct {
    uint32_t action, reply;
    int32_t toR, toA, other;
  } cases[] = {{11, 2, 72, 70, 71}, {11, 1, 75, 73, 74}, {12, 0, 78, 76, 77}, {17, 2, 66, 64, 65},
               {17, 1, 69, 67, 68}, {18, 2, 80, 82, 81}, {21, 1, 83, 85, 84}, {19, 2, 89, 87, 88},
               {19, 1, 90, 92, 91}};
  for (const auto& c : cases) {
    for (const int who : {0, 1, 2}) {
      // Both entries are written on each pass, so the seat chosen in the previous pass does not
      // linger.
      CountryControllerTable[kD] = who == 0 ? 1 : 0;
      CountryControllerTable[kA] = who == 1 ? 1 : 0;
      messages.clear();
      Run(Diplomatic(c.action, c.reply, kA, kD, NewTypedId()));
      ASSERT_EQ(messages.size(), 1u) << c.action << "/" << c.reply << " form " << who;
      const wartest::Message& m = messages[0];
      EXPECT_EQ(m.type, who == 0 ? c.toR : who == 1 ? c.toA : c.other) << c.action << "/" << c.reply;
      EXPECT_EQ(m.country, who == 0 ? kA : kD) << c.action << "/" << c.reply;
      EXPECT_EQ(m.province, kD) << c.action << "/" << c.reply;  // R's capital
      const size_t list = c.action == 17 && c.reply == 2 ? 1 : 0;
      EXPECT_EQ(m.texts.size(), (who == 2 ? 3u : 2u) + list) << c.action << "/" << c.reply;
      DeleteAllTreaties();
    }
  }
}

TEST_F(CountryDiplomacyTest, MilitaryControlIsGrantedOneWayAndCancelledBothWays) {
  Run(Diplomatic(11, 2, kA, kD));  // A accepted D's request
  EXPECT_EQ(C(kA).military_control[kD], 1);
  EXPECT_EQ(C(kD).military_control[kA], 0);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -20.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), -20.0f);
  Run(Diplomatic(11, 1, kA, kD));
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetFrustration(), 5.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetFrustration(), 5.0f);
  // Set by hand, since the grant above ran one way; the cancellation then has both directions to
  // clear.
  C(kD).military_control[kA] = 1;
  Run(Diplomatic(12, 0, kA, kD));
  EXPECT_EQ(C(kA).military_control[kD], 0);
  EXPECT_EQ(C(kD).military_control[kA], 0);
}

// A province moves when it is both national to D and owned by A. 11 and 13 meet both conditions;
// 12 belongs to C, and 14 is not national to D, so they stay. The message lists just the two that
// moved.
TEST_F(CountryDiplomacyTest, AnAcceptedDemandTakesOnlyTheNationalProvincesTheOtherOwns) {
  for (uint32_t id : {11u, 12u, 13u}) C(kD).national_provinces.AddTail(id);
  GetProvince(11)->ChangeOwner(&C(kA), 0);
  GetProvince(12)->ChangeOwner(&C(kC), 0);
  GetProvince(13)->ChangeOwner(&C(kA), 0);
  GetProvince(14)->ChangeOwner(&C(kA), 0);
  GetProvince(11)->SetName("Tyrol");
  GetProvince(13)->SetName("Styria");
  MakeLocalPlayer(kA);
  Run(Diplomatic(17, 2, kA, kD));
  EXPECT_EQ(GetProvince(11)->owner, &C(kD));
  EXPECT_EQ(GetProvince(12)->owner, &C(kC));
  EXPECT_EQ(GetProvince(13)->owner, &C(kD));
  EXPECT_EQ(GetProvince(14)->owner, &C(kA));
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -100.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 64);
  EXPECT_EQ(messages[0].texts, (std::vector<std::string>{"", "Denmark", "[Tyrol] and [Styria]"}));
}

TEST_F(CountryDiplomacyTest, APactAndItsCancellation) {
  const TypedId id = NewTypedId();
  Run(Diplomatic(19, 2, kA, kD, id));
  auto* pact = dynamic_cast<Treaty*>(FindObject(id));
  ASSERT_NE(pact, nullptr);
  EXPECT_EQ(pact->type, Treaty::kNonAggression);
  EXPECT_EQ(pact->expiryDate.year, timer.date.year + 2);
  EXPECT_EQ(C(kA).relations.Get(kD).nonAggression, 1);
  EXPECT_EQ(C(kD).relations.Get(kA).nonAggression, 1);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), 50.0f);

  // D cancels: R is A, the canceller pays and grows restless.
  C(kD).money = 100.0f;
  C(kD).SetDissent(1.0f);
  MakeLocalPlayer(kA);
  const float cost = CostOf(kD, 20, kA);
  // The roles are swapped here, D acting on A. The relation falls by the 50 the pact had brought,
  // back to 0, and D's dissent rises from 1 to 6.
  Run(Diplomatic(20, 0, kD, kA));
  EXPECT_EQ(FindTreatyBetween(kA, kD, Treaty::kNonAggression), nullptr);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), 0.0f);
  EXPECT_EQ(C(kA).relations.Get(kD).nonAggression, 0);
  EXPECT_FLOAT_EQ(C(kD).dissent, 6.0f);
  EXPECT_FLOAT_EQ(C(kD).money, 100.0f - cost);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, 34);
  EXPECT_EQ(messages.back().province, kD);  // the canceller's capital
}

// The text is put together from the inserted entries: "Agreement: ", then "5.0 oil", " for ", and
// "nothing" because no goods flow the other way.
TEST_F(CountryDiplomacyTest, CancellingATradeAgreementDescribesItsGoods) {
  InsertText("NEG_TA", "Agreement: ");
  InsertText("NEG_FOR", " for ");
  InsertText("NEG_NOTHING", "nothing");
  InsertText("RESOURCE_OIL", "oil");
  auto* agreement = new Treaty(NewTypedId());
  agreement->Init(Treaty::kTrade);
  agreement->first = kA;
  agreement->second = kD;
  agreement->oil = 5.0f;
  AddTreaty(agreement);
  // The treaty is placed by hand rather than through an accepted deal, so the flags the
  // cancellation must clear are set here too.
  C(kA).relations.Get(kD).trade = C(kD).relations.Get(kA).trade = 1;
  MakeLocalPlayer(kD);
  Run(Diplomatic(22, 2, kA, kD, *agreement->GetTypedId()));
  EXPECT_EQ(FindTreatyBetween(kA, kD), nullptr);
  EXPECT_EQ(C(kA).relations.Get(kD).trade, 0);
  EXPECT_EQ(C(kD).relations.Get(kA).trade, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 33);
  EXPECT_EQ(messages[0].texts.back(), "Agreement: 5.0 oil for nothing.");
  // An unknown id changes nothing but the tail.
  Run(Diplomatic(22, 2, kA, kD, NewTypedId()));
  EXPECT_EQ(messages.size(), 1u);
}

// The id matches no treaty, yet both relations drop by 50 and the message is still sent.
TEST_F(CountryDiplomacyTest, CancellingAPeaceLowersTheRelationEvenWithoutTheTreaty) {
  MakeLocalPlayer(kD);
  Run(Diplomatic(23, 2, kA, kD, NewTypedId()));
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -50.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), -50.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, 32);
}

// 19/2 would normally sign a pact, so its absence shows the event was dropped. The last actor is D
// itself: a country cannot deal with itself.
TEST_F(CountryDiplomacyTest, AnEventWithoutAnActingCountryChangesNothing) {
  C(kD).money = 10.0f;
  for (const uint32_t actor : {0u, 77u, 284u, 0xFFFFFFFFu, kD}) Run(Diplomatic(19, 2, actor, kD));
  EXPECT_EQ(FindTreatyBetween(kA, kD), nullptr);
  EXPECT_FLOAT_EQ(C(kD).money, 10.0f);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
