// Peace offers: created from the offer event, counted, declined and accepted; the terms and
// the end of the war once every recipient accepted.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PeaceWorld.h"

namespace {

using peacetest::PeaceWorld;

// The tests run with D as owner of all three named provinces, so a province that ends with A must
// have moved through the peace terms.
class CountryPeaceTest : public PeaceWorld {
 protected:
  void SetUp() override {
    PeaceWorld::SetUp();
    // The expected message texts are put together from these short templates. The first %s takes
    // the province or the loser, the second the gaining country. PEACETERM_ACCESS begins with a
    // space of its own, which is why the list test expects two spaces before "Access".
    for (auto [key, text] : {std::pair{"PEACETERM_PROV", "%s>%s"}, {"PEACETERM_QUO", "Quo."},
                             {"PEACETERM_ANNEX", "%s into %s."}, {"PEACETERM_ACCESS", " Access %s>%s."}})
      InsertText(key, text);
    // Province ids start at 1 and the name array at 0, so province 3 gets element 2, "Gamma".
    for (uint32_t id : {1u, 2u, 3u}) GetProvince(id)->SetName(std::array{"Alpha", "Beta", "Gamma"}[id - 1]);
    Own(1, kD);
    Own(2, kD);
    Own(3, kD);
  }

  // A war of A (and the extra attackers) against D (and the extra defenders), each side at
  // war with the other.
  War* Fight(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders) {
    // The war starts with empty sides; the members are added by country index below, so a test can
    // give either side as many as it needs.
    War* war = MakeWar({}, {});
    for (uint32_t a : attackers) war->GetAttackers()->GetMembers().AddTail(a);
    for (uint32_t d : defenders) war->GetDefenders()->GetMembers().AddTail(d);
    // The flag is set in both directions for each pair across the sides. With A against D and C
    // that gives A-D, D-A, A-C and C-A, while D and C stay at peace with each other.
    for (uint32_t a : attackers)
      for (uint32_t d : defenders) C(a).relations.Get(d).war = C(d).relations.Get(a).war = 1;
    return war;
  }

  // The offer of from to to, as the diplomacy server creates it, put to `recipients`.
  TypedId Offer(const War& war, uint32_t from, uint32_t to, std::vector<uint32_t> provinces,
                void (*terms)(ReqCreatePeaceOfferPayload&) = nullptr, int recipients = 1) {
    // The id is picked here and carried in the event, so the test can look up the offer once the
    // event has run.
    const TypedId id = NewTypedId();
    // There must be one new owner entry for each province. They are all 0, which names no country;
    // with `demanding` set such provinces go to the proposer.
    std::vector<uint32_t> owners(provinces.size(), 0);
    auto* create = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, TypedId(3, to), id,
                                                *war.GetTypedId(), from, to, provinces, owners);
    // The extra terms have to be in the record before the event runs, because the offer is built
    // from that record.
    if (terms) terms(create->Record());
    ExecEvent(create);
    // Each of these events puts the offer to one more recipient. The peace takes effect when the
    // acceptances reach that number, so a count of 2 needs two answers.
    for (int i = 0; i < recipients; ++i) ExecEvent(new OfferPeaceEvent(CKQEVT_OFFER_PEACE, TypedId(3, to), id, from));
    return id;
  }
  // The same country is both the target of the event and the one named in its record. The tests
  // pass the proposer A, since the answer is handled on the proposer's side.
  void Answer(uint16_t type, uint32_t x, const TypedId& offer) {
    ExecEvent(new OfferPeaceEvent(type, TypedId(3, x), offer, x));
  }
  // A null result covers both an id with no object and an object of another class, so it serves as
  // the check that an offer is gone.
  static Peace* OfferOf(const TypedId& id) { return dynamic_cast<Peace*>(FindObject(id)); }
};

TEST_F(CountryPeaceTest, TheOfferTakesOnlyThePairsTheMessageHolds) {
  War* war = Fight({kA}, {kD});
  const TypedId id = NewTypedId();
  auto* create = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, TypedId(3, kD), id,
                                              *war->GetTypedId(), kA, kD, std::vector<uint32_t>{1, 2},
                                              std::vector<uint32_t>{0, kC});
  create->Record().access = 1;
  // The pair count is overwritten after the event was built with two pairs, so the record now
  // claims more than its own size can carry.
  create->Record().pairCount = 60000;  // far more than the message holds
  // The bounded count is read before the event is handed over; after ExecEvent the test does not
  // touch the event again.
  const uint32_t held = create->GetCount();
  ASSERT_LT(held, 8u);
  ExecEvent(create);
  const Peace* offer = OfferOf(id);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->provinceCount, held);
  EXPECT_EQ(offer->provinces[1], 2u);
  EXPECT_EQ(offer->newOwners[1], kC);
  EXPECT_EQ(offer->access, 1);
  // Creating an offer does not put it to anyone. No OfferPeaceEvent was sent here, so the count is
  // still 0, yet the offer is already listed.
  EXPECT_EQ(offer->recipients, 0);
  EXPECT_TRUE(globals.peaceOffers.Contains(const_cast<Peace*>(offer)));
}

TEST_F(CountryPeaceTest, WithTwoRecipientsTheFirstAcceptanceChangesNothingAndARefusalEndsTheOffer) {
  War* war = Fight({kA}, {kD});
  const TypedId id = Offer(*war, kA, kD, {1}, nullptr, 2);
  // One acceptance of two: the offer, the war and the owner of province 1 must all stay as they
  // were.
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  EXPECT_NE(OfferOf(id), nullptr);
  EXPECT_TRUE(IsWarListed(war));
  EXPECT_EQ(GetProvince(1)->owner, &C(kD));
  // A single refusal is enough, even after an acceptance was counted. It removes the offer and
  // leaves the war running.
  Answer(CKQEVT_EXEC_DECLINE_PEACE, kA, id);
  EXPECT_EQ(OfferOf(id), nullptr);
  EXPECT_TRUE(IsWarListed(war));
  EXPECT_EQ(C(kA).relations.Get(kD).war, 1);
}

TEST_F(CountryPeaceTest, AcceptedTermsEndTheWarAndNameTheProvincesLastFirst) {
  War* war = Fight({kA}, {kD});
  const TypedId id = Offer(*war, kA, kD, {1, 2, 3}, [](ReqCreatePeaceOfferPayload& p) {
    // `demanding` sets the direction: the provinces go to the proposer A. Without it the same list
    // would mean that A gives.
    p.demanding = 1;
    p.access = 1;
  });
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  EXPECT_EQ(OfferOf(id), nullptr);
  EXPECT_FALSE(IsWarListed(war));
  EXPECT_EQ(C(kA).relations.Get(kD).war, 0);
  for (uint32_t p : {1u, 2u, 3u}) EXPECT_EQ(GetProvince(p)->owner, &C(kA));
  EXPECT_EQ(C(kA).relations.Get(kD).HasAccess(), 1);
  // This must stop the test on failure, since back() on an empty vector is undefined.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, 43);
  ASSERT_EQ(messages.back().texts.size(), 4u);
  // The provinces were offered as 1, 2, 3 and are named as 3, 2, 1. Names are parted by a comma,
  // except that the last two are joined by "&".
  EXPECT_EQ(messages.back().texts[3], "Gamma>Austria, Beta>Austria & Alpha>Austria.  Access Denmark>Austria.");
}

TEST_F(CountryPeaceTest, TheAcceptedPeaceNamesTheOtherSideThenTheOwnToItsProposersPlayer) {
  // A sues D for a white peace: A's player hears of D's acceptance, the others' players of
  // both sides' peace.
  const struct {
    bool proposersPlayer;
    int type;
    std::vector<std::string> texts;
  } cases[] = {
      {true, 20, {"Denmark", "Denmark", "Austria"}},
      {false, 43, {"Denmark", "Denmark", "Austria", "Quo."}},
  };
  for (const auto& c : cases) {
    CountryControllerTable[kA] = c.proposersPlayer ? 1 : 0;
    CountryControllerTable[kD] = c.proposersPlayer ? 0 : 1;
    // The fixture keeps collecting messages, so without this the second case would also find the
    // peace message of the first.
    messages.clear();
    War* war = Fight({kA}, {kD});
    // The inner Offer call is evaluated first, so the offer exists and has been put to its one
    // recipient when the acceptance runs.
    Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, Offer(*war, kA, kD, {}));
    std::vector<std::vector<std::string>> peace;
    // Other message types are passed over. Exactly one of the two peace messages may remain, so a
    // player who got both would fail the size check.
    for (const auto& m : messages)
      if (m.type == 20 || m.type == 43) peace.push_back(m.texts);
    ASSERT_EQ(peace.size(), 1u) << c.proposersPlayer;
    EXPECT_EQ(peace[0], c.texts) << c.type;
    EXPECT_EQ(messages.front().type, c.type);
  }
}

TEST_F(CountryPeaceTest, AProvinceForAnAttackerWithoutClaimRaisesItOneAndAHalf) {
  War* war = Fight({kA}, {kD});
  // D needs a value above zero for its drop from 3.0 to 2.0 to show.
  C(kD).belligerence = 3.0f;
  const TypedId id = Offer(*war, kA, kD, {1}, [](ReqCreatePeaceOfferPayload& p) { p.demanding = 1; });
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  EXPECT_FLOAT_EQ(C(kA).belligerence, 1.5f);
  EXPECT_FLOAT_EQ(C(kD).belligerence, 2.0f);
}

TEST_F(CountryPeaceTest, ASideOfOneMemberCannotMakeASeparatePeace) {
  War* war = Fight({kA}, {kD, kC});
  // The proposer asks to leave its side alone, but A is the only attacker, so nobody would be left
  // to carry on the war.
  const TypedId id = Offer(*war, kA, kD, {}, [](ReqCreatePeaceOfferPayload& p) { p.seperateFrom = 1; });
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  // A alone on its side: the whole war ends, C makes peace too.
  EXPECT_FALSE(IsWarListed(war));
  EXPECT_EQ(C(kA).relations.Get(kC).war, 0);
  EXPECT_EQ(messages.back().texts[3], "Quo.");
}

TEST_F(CountryPeaceTest, ASeparateReceiverLeavesItsSideAlone) {
  War* war = Fight({kA}, {kD, kC});
  // Here the receiver's side has two members. D can go while C stays to fight on, so the war
  // remains listed.
  const TypedId id = Offer(*war, kA, kD, {}, [](ReqCreatePeaceOfferPayload& p) { p.seperateTo = 1; });
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  ASSERT_TRUE(IsWarListed(war));
  EXPECT_FALSE(war->GetDefenders()->GetMembers().Contains(kD));
  EXPECT_EQ(C(kA).relations.Get(kD).war, 0);
  EXPECT_EQ(C(kA).relations.Get(kC).war, 1);
}

TEST_F(CountryPeaceTest, AnAnnexationTermEndsTheLoser) {
  War* war = Fight({kA}, {kD});
  const TypedId id = Offer(*war, kA, kD, {}, [](ReqCreatePeaceOfferPayload& p) {
    p.annexation = 1;
    p.demanding = 1;
  });
  Answer(CKQEVT_EXEC_ACCEPT_PEACE, kA, id);
  EXPECT_TRUE(Gone(kD));
  // No province was named in the offer; province 2 changes hands through the annexation alone.
  EXPECT_EQ(GetProvince(2)->owner, &C(kA));
  ASSERT_FALSE(messages.empty());
  // The peace message is looked for at the front because the end of D may add messages after it.
  EXPECT_EQ(messages.front().type, 43);
  EXPECT_EQ(messages.front().texts[3], "Denmark into Austria.");
}

TEST_F(CountryPeaceTest, AnOfferFromAnotherPlayerThanTheHostIsDropped) {
  War* war = Fight({kA}, {kD});
  auto* create = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, TypedId(3, kD), NewTypedId(),
                                              *war->GetTypedId(), kA, kD, std::vector<uint32_t>{1},
                                              std::vector<uint32_t>{0});
  // The sender is changed after construction and before execution, so the event is complete and
  // valid in everything but its origin.
  create->fromPlayer = 7;  // neither this machine nor the host
  ExecEvent(create);
  EXPECT_TRUE(globals.peaceOffers.IsEmpty());
}

}  // namespace
