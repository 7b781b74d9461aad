// Annexation: what the absorber gets in an ordinary annexation and in a reunion, what the
// annexed country's allies get, and that nothing keeps pointing at the dead country.
#include <gtest/gtest.h>

#include <memory>

#include "country/CountryRemoval.h"
#include "military/Leader.h"
#include "military/Division.h"
#include "rules/Development.h"
#include "support/ScopedLocalPlayerSide.h"
#include "PeaceWorld.h"

namespace {

using peacetest::PeaceWorld;

// Runs annexations in a small peace world and reads what is left on both sides. The fixture gives
// A province 1, D provinces 2 and 3 and C province 4, plus stocks whose sums can be recognised
// afterwards. Pointing D's regular_id at A before the call turns an ordinary annexation into a
// reunion, which passes on more than stocks and land. The last test reaches the annexation through
// a diplomatic event instead of calling AnnexCountry directly.
class CountryAnnexTest : public PeaceWorld {
 protected:
  // W = A absorbs L = D; C is D's ally.
  void SetUp() override {
    PeaceWorld::SetUp();
    Own(1, kA);
    Own(2, kD);
    Own(3, kD);
    Own(4, kC);
    // Both sides start with something, so adding can be told from overwriting: oil must end at 10
    // + 1 = 11 and money at 7 + 3 = 10.
    C(kD).oil = 10.0f;
    C(kD).money = 7.0f;
    C(kA).oil = 1.0f;
    C(kA).money = 3.0f;
  }
  void MakeReunion() { C(kD).regular_id = kA; }
};

TEST_F(CountryAnnexTest, AnOrdinaryAnnexationGivesStocksAndProvincesAndFleetsGoToTheFirstAlly) {
  CountryGroup* alliance = Alliance({kD, kC});
  Unit* army = AddUnit(kD, 2);
  // The id is copied out because the army does not survive this annexation; afterwards it can only
  // be looked up by id, never through the pointer.
  const TypedId armyId = *army->GetTypedId();
  Unit* fleet = AddUnit<NavalUnit>(kD, 3);
  C(kD).division_pool.AddTail(new ArmyDivision(NewTypedId(), &C(kD)));
  C(kA).AnnexCountry(kD, 0, 0);

  EXPECT_TRUE(Gone(kD));
  EXPECT_EQ(GetProvince(2)->owner, &C(kA));
  EXPECT_EQ(GetProvince(3)->owner, &C(kA));
  EXPECT_FLOAT_EQ(C(kA).oil, 11.0f);
  EXPECT_FLOAT_EQ(C(kA).money, 10.0f);
  // D held provinces 2 and 3, so 2 x 0.5 = 1.0.
  EXPECT_FLOAT_EQ(C(kA).belligerence, 1.0f);  // 0.5 a province
  EXPECT_EQ(UnitOf(armyId), nullptr);
  EXPECT_EQ(fleet->owner, &C(kC));
  EXPECT_TRUE(C(kC).units.Contains(fleet));
  // The pooled division is not handed over here, unlike in a reunion.
  EXPECT_TRUE(C(kA).division_pool.IsEmpty());
  EXPECT_FALSE(alliance->GetMembers().Contains(kD));
  EXPECT_FALSE(Country::IsAnnexationInProgress());
}

// The annexed country's leaders, its free ones and those of its destroyed units, join the
// scenario's free leaders, and a country that takes up the index again gets them back.
TEST_F(CountryAnnexTest, TheLoserLeadersJoinTheFreePoolAndComeBackWithTheirNation) {
  Unit* army = AddUnit(kD, 2);
  auto* free = new Leader(NewTypedId());
  free->SetCountry(&C(kD));
  C(kD).leaders.AddTail(free);
  auto* general = new Leader(NewTypedId());
  general->SetCountry(&C(kD));
  general->SetUnit(army);
  army->SetLeader(general);
  C(kA).AnnexCountry(kD, 0, 0);
  ASSERT_TRUE(Gone(kD));
  for (Leader* l : {free, general}) {
    EXPECT_TRUE(globals.leaders.Contains(l));
    EXPECT_EQ(l->country, nullptr);
    EXPECT_EQ(l->unit, nullptr);
    EXPECT_EQ(l->countryIndex, kD);
    EXPECT_FALSE(C(kA).leaders.Contains(l));
  }
  auto again = std::make_unique<Country>(kD);
  CountryTable[kD] = again.get();
  globals.AssignCountryLeaders(kD);
  CountryTable[kD] = nullptr;
  EXPECT_TRUE(again->leaders.Contains(free));
  EXPECT_TRUE(again->leaders.Contains(general));
  EXPECT_TRUE(globals.leaders.IsEmpty());
}

TEST_F(CountryAnnexTest, AReunionPassesUnitsPoolDivisionsAndOrdersWithoutBelligerence) {
  MakeReunion();
  Unit* army = AddUnit(kD, 2);
  auto* division = new ArmyDivision(NewTypedId(), &C(kD));
  division->type = 0;
  C(kD).division_pool.AddTail(division);
  auto* order = new Development(NewTypedId());
  order->owner = &C(kD);
  C(kD).developments.AddTail(order);
  C(kD).manpower = 5.0f;
  C(kA).manpower = 1.0f;
  C(kA).AnnexCountry(kD, 0, 0);

  EXPECT_TRUE(Gone(kD));
  EXPECT_EQ(army->owner, &C(kA));
  EXPECT_TRUE(C(kA).units.Contains(army));
  EXPECT_TRUE(C(kA).division_pool.Contains(division));
  // List membership and the owner pointer are separate links, so a transfer has to change both.
  EXPECT_EQ(division->owner, &C(kA));
  EXPECT_TRUE(C(kA).developments.Contains(order));
  EXPECT_EQ(order->owner, &C(kA));
  EXPECT_FLOAT_EQ(C(kA).manpower, 6.0f);
  EXPECT_FLOAT_EQ(C(kA).belligerence, 0.0f);
}

TEST_F(CountryAnnexTest, IndexFortySevenKeepsItsUnitsOutOfAReunion) {
  constexpr uint32_t k47 = 47;
  countries[k47] = std::make_unique<Country>(k47);
  watchers[k47] = &qortest::Lead<qortest::EventRecorder>(*countries[k47]);
  slots[k47].emplace(CountryTable[k47], countries[k47].get());
  controllers[k47].emplace(CountryControllerTable[k47], 0u);
  countries[k47]->regular_id = kA;
  Unit* army = new LandUnit(NewTypedId(), countries[k47].get());
  const TypedId armyId = *army->GetTypedId();
  countries[k47]->units.AddTail(army);
  army->PlaceIn(5);
  auto* division = new ArmyDivision(NewTypedId(), countries[k47].get());
  countries[k47]->division_pool.AddTail(division);
  C(kA).AnnexCountry(k47, 0, 0);
  EXPECT_TRUE(Gone(k47));
  EXPECT_EQ(UnitOf(armyId), nullptr);
  EXPECT_TRUE(C(kA).division_pool.Contains(division));
  EXPECT_FLOAT_EQ(C(kA).belligerence, 0.0f);
}

TEST_F(CountryAnnexTest, TheRebelsAreNeverAnnexedAndAMissingCountryOnlyReviews) {
  C(kA).AnnexCountry(kRebelCountry, 0, 0);
  C(kA).AnnexCountry(200, 0, 0);
  EXPECT_FALSE(Gone(kD));
  EXPECT_FLOAT_EQ(C(kA).oil, 1.0f);
}

TEST_F(CountryAnnexTest, TreatiesWarsAndQueuedEventsOfTheAnnexedCountryGo) {
  // D is the only defender here, so its removal leaves a side empty and the war goes. The shared
  // war below still has E against F and must survive with D struck out.
  War* lost = MakeWar({kA}, {kD});
  War* shared = MakeWar({kE, kD}, {kF});
  // War flags are kept by each country about the other, so both directions are set for each pair.
  C(kA).relations.Get(kD).war = C(kD).relations.Get(kA).war = 1;
  C(kF).relations.Get(kD).war = C(kD).relations.Get(kF).war = 1;
  auto* pact = new Treaty(NewTypedId());
  pact->Init(Treaty::kNonAggression);
  pact->first = kD;
  pact->second = kC;
  AddTreaty(pact);
  C(kC).relations.Get(kD).warOverride = 1;
  // One event is addressed to D, the other to E but naming D in its data; neither may stay
  // deliverable.
  auto* queued = new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, kD), kNullId, kNullId, kNullId, kD, kA, 0);
  PostEventLocal(queued);
  auto* fromIt = new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, kE), kNullId, kNullId, kNullId, kD, kA, 0);
  PostEventLocal(fromIt);
  C(kA).AnnexCountry(kD, 0, 0);

  EXPECT_TRUE(Gone(kD));
  EXPECT_FALSE(IsWarListed(lost));
  ASSERT_TRUE(IsWarListed(shared));
  EXPECT_FALSE(shared->GetAttackers()->GetMembers().Contains(kD));
  EXPECT_EQ(C(kF).relations.Get(kD).war, 0);
  EXPECT_EQ(FindTreatyBetween(kD, kC), nullptr);
  uint32_t live = 0;
  // Counts events that still have a receiver. An event may remain in the queue as long as its
  // receiver has been nulled.
  TheScheduler->ForEach([&](CKQEvent* e) { live += e->GetReceiver().IsNull() ? 0 : 1; });
  EXPECT_EQ(live, 0u);
}

TEST_F(CountryAnnexTest, TheDiplomacyPanelIsToldOnceTheCountryIsGone) {
  qortest::ScopedLocalPlayerSide side;
  side.notifyTexts = [](int32_t, uint32_t, const std::vector<std::string>&, const char*, uint32_t) {};
  C(kA).AnnexCountry(kD, 0, 0);
  EXPECT_TRUE(Gone(kD));
  EXPECT_EQ(side.diplomacyRefreshes, 1);
  // The rebels are never annexed: nothing to tell.
  C(kA).AnnexCountry(kRebelCountry, 0, 0);
  EXPECT_EQ(side.diplomacyRefreshes, 1);
}

TEST_F(CountryAnnexTest, ACountryWithoutProvincesDissolvesItself) {
  // Absorber and target are the same country, so there is no heir: province 2 ends without an
  // owner.
  C(kD).AnnexCountry(kD, 0, 0);
  EXPECT_TRUE(Gone(kD));
  EXPECT_EQ(GetProvince(2)->owner, nullptr);
}

TEST_F(CountryAnnexTest, ACountryRemovedDuringAWalkIsDeletedOnlyAfterIt) {
  OwningList<Country> list;
  // Declared after the list it points to, so it is destroyed first, while the list still exists.
  ScopedValue<OwningList<Country>*> listSlot(CountryList, &list);
  list.AddTail(&C(kD));
  list.Lock();
  C(kA).AnnexCountry(kD, 0, 0);
  // Removal has two stages: the table slot empties at once, but the object waits in the removed
  // count while the list is locked.
  EXPECT_EQ(CountryTable[kD], nullptr);
  EXPECT_EQ(GetRemovedCountryCount(), 1u);
  EXPECT_EQ(C(kD).annexed, 1);  // still there to read
  list.Unlock();
  // The deletion comes after Unlock, since a walk over the locked list could still be standing on
  // D.
  DeleteRemovedCountries();
  EXPECT_EQ(GetRemovedCountryCount(), 0u);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(Gone(kD));
}

TEST_F(CountryAnnexTest, AnnexationByDiplomacyEndsTheTargetInsideItsOwnHandler) {
  C(kD).research_teams.RemoveAll();
  Run(Diplomatic(15, 2, kA, kD));
  EXPECT_TRUE(Gone(kD));
  // No walk holds a lock here, so nothing is left waiting for deletion once the event has run.
  EXPECT_EQ(GetRemovedCountryCount(), 0u);
  EXPECT_EQ(GetProvince(2)->owner, &C(kA));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, 39);
}

}  // namespace
