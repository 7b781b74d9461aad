// Alliances founded, joined, left, destroyed and banned from; annexation by treaty; the war
// setup.
#include <gtest/gtest.h>

#include "PeaceWorld.h"

namespace {

using peacetest::PeaceWorld;

// Drives alliances and wars by events sent to one country, then reads the groups, their members
// and the relations between them.
class CountryAllianceTest : public PeaceWorld {
 protected:
  // The event carries the alliance's id, not a pointer to it. The requester is a different party
  // from event to event: the leaver, the joiner or the country that sent the invitation.
  void Member(uint16_t type, uint32_t receiver, const CountryGroup& g, uint32_t other, uint8_t flag = 0) {
    auto* event = new AllianceMemberEvent(type, TypedId(3, receiver));
    event->Record().alliance = *g.GetTypedId();
    event->Record().requester = other;
    event->Record().flag = flag;
    ExecEvent(event);
  }
  // The caller picks the war's id so that it can look the war up afterwards; the two ids that
  // follow it are new for each call.
  void SetupWar(const TypedId& war, uint32_t a, uint32_t d) {
    ExecEvent(new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, TypedId(3, a), war, NewTypedId(), NewTypedId(), a, d, 0));
  }
};

TEST_F(CountryAllianceTest, ALeaverLosesItsControlMarksTakesItsPuppetsAndPays) {
  CountryGroup* g = Alliance({kA, kD, kC, kE});
  C(kE).relations.master = kD;  // D's puppet in the alliance
  C(kD).military_control[kA] = 1;
  C(kD).military_control[kC] = 1;
  C(kD).money = 100.0f;
  const float cost = CostOf(kD, 4, kD);
  Member(CKQEVT_EXEC_LEAVE_ALLIANCE, kD, *g, kD);
  // E is gone too although the event named only D: a puppet follows its master out.
  EXPECT_EQ(MembersOf(g), (std::vector<uint32_t>{kA, kC}));
  EXPECT_EQ(C(kD).alliance, nullptr);
  EXPECT_EQ(C(kE).alliance, nullptr);
  EXPECT_EQ(C(kD).military_control[kA], 0);
  EXPECT_EQ(C(kD).military_control[kC], 0);
  EXPECT_FLOAT_EQ(C(kD).relations.Get(kA).GetValue(), -100.0f);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), -100.0f);
  EXPECT_FLOAT_EQ(C(kD).money, 100.0f - cost);
}

TEST_F(CountryAllianceTest, ALeavingLeaderHandsTheLeadOn) {
  CountryGroup* g = Alliance({kA, kD, kC});
  Member(CKQEVT_EXEC_LEAVE_ALLIANCE, kA, *g, kA);
  // The lead passes to D, the next in the member list after A.
  EXPECT_EQ(g->GetLeader(), kD);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), -100.0f);
}

TEST_F(CountryAllianceTest, DestroyingTheStandingAlliesLeavesAnEmptyOneAndAnOrdinaryAllianceLeavesNoTrace) {
  auto* standing = new AlliesAlliance();
  globals.allies = standing;
  Alliance({kA, kD}, standing);
  CountryGroup* ordinary = Alliance({kC, kE});
  Member(CKQEVT_EXEC_DESTROY_ALLIANCE, kA, *standing, kA);
  Member(CKQEVT_EXEC_DESTROY_ALLIANCE, kC, *ordinary, kC);
  // Checked first because the lines below follow the pointer, which must be set again once the
  // event is done.
  ASSERT_NE(globals.allies, nullptr);
  EXPECT_TRUE(globals.allies->IsAllies());
  EXPECT_TRUE(globals.allies->GetMembers().IsEmpty());
  // A count of 1, together with the Allies being in the list, shows that the ordinary alliance was
  // taken out of it.
  EXPECT_EQ(globals.alliances.GetCount(), 1u);
  EXPECT_TRUE(globals.alliances.Contains(globals.allies));
  for (uint32_t c : {kA, kD, kC, kE}) EXPECT_EQ(C(c).alliance, nullptr);
}

TEST_F(CountryAllianceTest, AnAnnexationCostsRelationWithThoseWhoLikedTheAnnexedAndWithNeighbours) {
  struct Case {
    // Liking is what the country thinks of the annexed D, and the two flags say whose neighbour it
    // is. C, at 160 and beside D, ends at -140 with A; F, at 60 and beside neither, still ends at
    // -25.
    uint32_t c;
    float liking;
    bool neighbourOfY, neighbourOfX;
    float expected;
  };
  // X = A annexes Y = D.
  const Case cases[] = {{kC, 160.0f, true, false, -140.0f}, {kE, 120.0f, false, true, -75.0f},
                        {kF, 60.0f, false, false, -25.0f}};
  for (const Case& k : cases) {
    C(k.c).relations.Get(kD).SetValue(k.liking);
    C(k.c).neighbours[kD] = k.neighbourOfY;
    C(k.c).neighbours[kA] = k.neighbourOfX;
  }
  auto* event = new PayloadEvent<ReqOfferAnnexationPayload>(CKQEVT_EXEC_SET_ANNEXATION, TypedId(3, kA));
  event->Record().offerer = kA;
  event->Record().other = kD;
  ExecEvent(event);
  EXPECT_TRUE(Gone(kD));
  // The loss is mutual: A's view of each country and that country's view of A must end at the same
  // value.
  for (const Case& k : cases) {
    EXPECT_FLOAT_EQ(C(kA).relations.Get(k.c).GetValue(), k.expected) << k.c;
    EXPECT_FLOAT_EQ(C(k.c).relations.Get(kA).GetValue(), k.expected) << k.c;
  }
  EXPECT_EQ(messages.front().type, 39);
}

TEST_F(CountryAllianceTest, AJoinerBringsItsPuppetsInAndIntoTheMembersWars) {
  CountryGroup* g = Alliance({kA, kC});
  War* war = MakeWar({kA}, {kF});
  C(kE).relations.master = kD;  // D's puppet, outside every alliance
  // The event goes to A, already a member, and names D as the joiner.
  Member(CKQEVT_EXEC_JOIN_ALLIANCE, kA, *g, kD);
  EXPECT_EQ(MembersOf(g), (std::vector<uint32_t>{kA, kC, kD, kE}));
  EXPECT_EQ(C(kE).alliance, g);
  EXPECT_FLOAT_EQ(C(kA).relations.Get(kD).GetValue(), 20.0f);
  // Membership is complete once the event has run, but the war is checked only after the scheduler
  // has worked off what the joining queued.
  TheScheduler->RunAll();
  EXPECT_TRUE(war->GetAttackers()->GetMembers().Contains(kE));
  EXPECT_EQ(C(kE).relations.Get(kF).war, 1);
}

TEST_F(CountryAllianceTest, AWarSetupOpensAWarOnceOnly) {
  const TypedId id = NewTypedId();
  SetupWar(id, kA, kD);
  War* war = dynamic_cast<War*>(FindObject(id));
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(MembersOf(war->GetAttackers()), std::vector<uint32_t>{kA});
  EXPECT_EQ(MembersOf(war->GetDefenders()), std::vector<uint32_t>{kD});
  EXPECT_EQ(C(kA).relations.Get(kD).war, 1);
  EXPECT_EQ(Heard(kA).Count(CKQEVT_WE_DECLARE_WAR), 1u);
  EXPECT_EQ(Heard(kD).Count(CKQEVT_THEY_DECLARE_WAR), 1u);
  SetupWar(NewTypedId(), kA, kD);
  EXPECT_EQ(globals.wars.GetCount(), 1u);
}

TEST_F(CountryAllianceTest, AFoundedAllianceCountsItsOpenOffers) {
  const TypedId id = NewTypedId();
  ExecEvent(new CreateAllianceEvent(CKQEVT_CREATE_ALLIANCE, TypedId(3, kA), id, kA, timer.date, 1, kF));
  auto* g = dynamic_cast<CountryGroup*>(FindObject(id));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MembersOf(g), std::vector<uint32_t>{kA});
  EXPECT_EQ(g->defensive, 1);
  EXPECT_EQ(g->exception, kF);
  // The founding itself counts one open offer. The added offer makes it 2, and the two answers
  // bring it to 1 and then 0.
  EXPECT_EQ(g->pendingOffers, 1);
  Member(CKQEVT_ALLIANCE_ADD_OFFER, kA, *g, kA);
  Member(CKQEVT_ALLIANCE_SUB_OFFER, kA, *g, kA);
  Member(CKQEVT_ALLIANCE_SUB_OFFER, kA, *g, kA);
  EXPECT_EQ(g->pendingOffers, 0);
  C(kA).SetAlliance(nullptr);
}

TEST_F(CountryAllianceTest, AnsweredInvitationsAreChargedToTheAsker) {
  CountryGroup* g = Alliance({kA, kC});
  C(kA).relations.Get(kD).invitationPending = 1;
  C(kA).money = 50.0f;
  const float cost = CostOf(kA, 2, kD);
  // The event goes to D, the country invited, but the pending mark and the charge are both A's.
  Member(CKQEVT_EXEC_INVITE_ALLIANCE, kD, *g, kA);
  EXPECT_EQ(C(kA).relations.Get(kD).invitationPending, 0);
  EXPECT_FLOAT_EQ(C(kA).money, 50.0f - cost);
}

}  // namespace

namespace {

TEST_F(CountryAllianceTest, AOneMemberAllianceLivesWhileAnOfferIsPendingThenDissolves) {
  CountryGroup* g = Alliance({kA});
  Member(CKQEVT_ALLIANCE_ADD_OFFER, kA, *g, kD);
  // One open offer is enough to keep a lone member in the alliance, and HandleEvent returns 0 for
  // a group that lives on.
  EXPECT_TRUE(g->IsMember(kA));
  EXPECT_EQ(g->HandleEvent(nullptr), 0);
  EXPECT_EQ(g->dissolved, 0);
  EXPECT_EQ(C(kA).alliance, g);
  Member(CKQEVT_ALLIANCE_SUB_OFFER, kA, *g, kD);
  // An answer to an offer never made leaves the count at 0, not waiting for ever.
  Member(CKQEVT_ALLIANCE_SUB_OFFER, kA, *g, kD);
  EXPECT_EQ(g->pendingOffers, 0);
  // IsMember turns false as soon as no offer is open, before HandleEvent is called to dissolve the
  // group.
  EXPECT_FALSE(g->IsMember(kA));
  EXPECT_EQ(g->HandleEvent(nullptr), 1);
  // The group can still be read after it dissolves: it is marked and emptied, and A no longer
  // points to it.
  EXPECT_EQ(g->dissolved, 1);
  EXPECT_TRUE(g->GetMembers().IsEmpty());
  EXPECT_EQ(C(kA).alliance, nullptr);
}

TEST_F(CountryAllianceTest, RoleGroupsAndWarSidesStandWithOneMemberAndTheAxisComesBackEmpty) {
  auto* axis = new AxisAlliance();
  globals.axis = axis;
  Alliance({kA}, axis);
  EXPECT_TRUE(axis->IsMember(kA));
  // No offer is open here, so an ordinary alliance of one would dissolve at this call; the Axis
  // stays.
  EXPECT_EQ(axis->HandleEvent(nullptr), 0);
  EXPECT_EQ(axis->dissolved, 0);
  // A war side may also stand with one member. D is a member of it, yet IsListed answers no for
  // such a group.
  CountryGroup side(kNullId, CountryGroup::kWarSide);
  side.GetMembers().AddTail(kD);
  EXPECT_TRUE(side.IsMember(kD));
  EXPECT_EQ(side.HandleEvent(nullptr), 0);
  EXPECT_FALSE(side.IsListed(kD));

  Member(CKQEVT_EXEC_DESTROY_ALLIANCE, kA, *axis, kA);
  ASSERT_NE(globals.axis, nullptr);
  // A new object takes the place of the old one. The old pointer is compared but not followed, as
  // its group may be gone by now.
  EXPECT_NE(globals.axis, axis);
  EXPECT_TRUE(globals.axis->IsAxis());
  EXPECT_FALSE(globals.axis->IsAllies());
  EXPECT_TRUE(globals.axis->GetMembers().IsEmpty());
  // The new Axis must be a full alliance again, with its role, its kind and its place in the list,
  // so that countries can join it later.
  EXPECT_EQ(globals.axis->kind, CountryGroup::kAlliance);
  EXPECT_TRUE(globals.alliances.Contains(globals.axis));
  EXPECT_EQ(C(kA).alliance, nullptr);
}

}  // namespace
