// The diplomacy and espionage servers on one machine: each request and the answers it gets,
// in order and to whom; nothing on a client; the influence chance; alliances, wars, the
// faction rule and StartWar; liberation; the spy notices.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "country/RevoltDefinition.h"
#include "country/WarWorld.h"
#include "events/ConsoleSwitches.h"
#include "events/EventRouting.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/DiplomacyServer.h"
#include "rules/DiplomaticChanges.h"
#include "rules/EspionageServer.h"
#include "rules/GameReceiver.h"
#include "rules/RuleServers.h"
#include "rules/SessionReceiver.h"
#include "rules/UnitServer.h"
#include "support/RecordingSink.h"

namespace {

using wartest::WarWorld;

// One recorded event cut down to its type and receiver, so that a whole exchange can be compared
// as a list. The comparison is exact: an extra event, a missing one or a changed order fails the
// test.
struct Answer {
  uint16_t type;
  uint32_t to;  // the receiving country's index
  bool operator==(const Answer&) const = default;
};

// Gives failure messages a readable list. With kA as 4 and kD as 5, the answers to an insult print
// as 255->5 167->4.
std::string Describe(const std::vector<Answer>& answers) {
  std::string text;
  for (const Answer& a : answers) text += std::to_string(a.type) + "->" + std::to_string(a.to) + " ";
  return text;
}

// Each test hands a request straight to one of the two servers held here, lets the scheduler work
// off what was queued, and looks at the recorded events and the countries afterwards. The global
// rule servers play no part except in the test that creates them.
class DiplomacyServerTest : public WarWorld {
 protected:
  void SetUp() override {
    WarWorld::SetUp();
    for (uint32_t i : kAll) {
      C(i).policy->sliders[kSliderInterventionism] = 10;
      // An influence message from a country without money skips the chance altogether, so each
      // country starts with some.
      C(i).money = 100.0f;
    }
  }
  void TearDown() override {
    // The switch is global, so it is put back here however the test ended.
    ConsoleSwitches.acceptAll = 0;
    WarWorld::TearDown();
  }

  // The request handled by the server, then everything queued; the answers processed, in order.
  std::vector<Answer> Handle(CKQEvent* request) {
    // Handle takes ownership of the request and frees it on return, so a caller builds a new event
    // for each call.
    std::unique_ptr<CKQEvent> owned(request);
    RecordingSink sink;
    // The receiver id picks the server. The request itself is not sent through the event queue, so
    // the returned list holds only what came of it.
    if (request->GetReceiver() == kRequestReceiverId)
      spies.HandleEvent(request);
    else
      server.HandleEvent(request);
    // The answers wait in the queue until this runs, and processing one may queue more. The sink
    // has to be alive throughout, or those later events would be lost to the list.
    TheScheduler->RunAll();
    std::vector<Answer> out;
    for (const RecordedEvent& e : sink.events) out.push_back({e.type, e.receiver.id});
    // Kept whole for tests that look into the payload. The next call replaces it, so read it
    // before handling another request.
    last = sink.events;
    return out;
  }

  static CKQEvent* Request(uint16_t type, uint32_t requester, uint32_t target, uint8_t first = 1, uint8_t second = 0,
                           uint8_t third = 0) {
    // Types from 443 up are addressed to the espionage server and lower ones to the diplomacy
    // server. Handle goes by this address, so the type alone decides which server a test
    // exercises.
    auto* e = new EventDiplomaticRequest(type, type >= 443 ? kRequestReceiverId : kDiplomacyReceiverId);
    e->Record().target = target;
    e->Record().requester = requester;
    e->Record().firstFlag = first;
    e->Record().secondFlag = second;
    e->Record().thirdFlag = third;
    return e;
  }
  static CKQEvent* Message(uint32_t action, uint32_t from, uint32_t to) {
    return new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, action, 0, from, to, 0,
                               TypedId(4712, 77));
  }
  // The part played by the country depends on the type. In an invitation it is the one invited and
  // the requester is the inviter; in the joining test it is the leader, kE, and the requester kC
  // is the one who joins.
  static CKQEvent* Alliance(uint16_t type, uint32_t country, const CountryGroup& group, uint32_t requester) {
    auto* e = new AllianceMemberEvent(type, kDiplomacyReceiverId);
    e->Record().country = country;
    e->Record().alliance = *group.GetTypedId();
    e->Record().requester = requester;
    return e;
  }
  static CKQEvent* SetupWar(uint32_t attacker, uint32_t target) {
    return new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId, kNullId, attacker, target,
                             0);
  }
  // The response the server gave a message (the executed 137).
  uint32_t Response() const {
    for (const RecordedEvent& e : last)
      if (e.type == CKQEVT_DIPLOMATIC_EVENT) return e.U32(30);
    // 99 lies above any response the tests accept, so a missing answer also fails the caller's own
    // check instead of passing for a low response.
    ADD_FAILURE() << "no answer to the message";
    return 99;
  }
  // The first member is the leader. The group goes on the global list and each member points at it
  // as well, so the tests that call this clear those pointers themselves before they end.
  CountryGroup& NewAlliance(std::initializer_list<uint32_t> members) {
    auto* g = new CountryGroup(NewTypedId(), CountryGroup::kAlliance);
    for (uint32_t m : members) g->GetMembers().AddTail(m);
    globals.alliances.AddTail(g);
    for (uint32_t m : members) C(m).SetAlliance(g);
    return *g;
  }
  // Sets only the flags between the two countries. It creates no War object and leaves atWar
  // alone, so a test can have a war without its flags or flags without a war; several tests below
  // depend on that.
  static void SetWar(Country& a, Country& b) {
    a.relations.Get(b.GetIndex()).war = 1;
    b.relations.Get(a.GetIndex()).war = 1;
  }

  DiplomacyServer server;
  EspionageServer spies;
  std::vector<RecordedEvent> last;
};

TEST_F(DiplomacyServerTest, EachRequestIsAnsweredInItsOrderAndToItsCountry) {
  // The target hears first, then the requester gets 167 with its new send date. Accepting or
  // declining access brings one event and no 167, and a declined annexation is answered to the
  // offerer alone. Among the bad indices, 77 is a slot with no country in play, while 284, 300 and
  // 0xFFFFFFFF lie past the table.
  const struct {
    const char* name;
    std::function<CKQEvent*()> request;
    std::vector<Answer> answers;
  } cases[] = {
      {"insult", [] { return Request(CKQEVT_REQ_INSULT, kA, kD); }, {{255, kD}, {167, kA}}},
      {"claim throne", [] { return Request(CKQEVT_REQ_CLAIM_THRONE, kA, kD); }, {{256, kD}, {167, kA}}},
      {"offer access", [] { return Request(CKQEVT_REQ_OFFER_MILITARY_ACCESS, kA, kD); }, {{257, kD}, {167, kA}}},
      {"accept access", [] { return Request(CKQEVT_REQ_ACCEPT_MILITARY_ACCESS, kA, kD); }, {{258, kD}}},
      {"decline access", [] { return Request(CKQEVT_REQ_DECLINE_MILITARY_ACCESS, kA, kD); }, {{259, kD}}},
      {"cancel access", [] { return Request(CKQEVT_REQ_CANCEL_MILITARY_ACCESS, kA, kD); }, {{260, kD}, {167, kA}}},
      {"revoke access", [] { return Request(CKQEVT_REQ_REVOKE_MILITARY_ACCESS, kA, kD); }, {{261, kD}, {167, kA}}},
      {"warning", [] { return Request(CKQEVT_REQ_WARNING, kA, kD); }, {{262, kD}, {167, kA}}},
      {"guarantee", [] { return Request(CKQEVT_REQ_GUARANTEE, kA, kD); }, {{224, kD}, {167, kA}}},
      {"message", [] { return Message(3, kA, kD); }, {{137, kD}, {167, kA}}},
      {"get tech",
       [] {
         auto* e = new GetTechEvent(CKQEVT_GET_TECH, kDiplomacyReceiverId);
         e->Record().technology = TypedId(9, 1010);
         e->Record().giver = kA;
         e->Record().target = kD;
         return e;
       },
       {{324, kD}, {167, kA}}},
      {"decline annexation",
       [] {
         auto* e = new ReqOfferAnnexationEvent(CKQEVT_REQ_DECLINE_ANNEXATION, kDiplomacyReceiverId);
         e->Record().offerer = kA;
         e->Record().other = kD;
         return e;
       },
       {{211, kA}}},
      // Requests naming a country that is not in play, or outside the table, get nothing.
      {"insult to nobody", [] { return Request(CKQEVT_REQ_INSULT, kA, 77); }, {}},
      {"insult past the table", [] { return Request(CKQEVT_REQ_INSULT, kA, 0xFFFFFFFF); }, {}},
      {"message from past the table", [] { return Message(3, 284, kD); }, {}},
      {"tech to nobody",
       [] {
         auto* e = new GetTechEvent(CKQEVT_GET_TECH, kDiplomacyReceiverId);
         e->Record().giver = kA;
         e->Record().target = 300;
         return e;
       },
       {}},
  };
  for (const auto& c : cases) {
    const std::vector<Answer> got = Handle(c.request());
    EXPECT_EQ(got, c.answers) << c.name << ": " << Describe(got);
  }
  // The forwarded request names the target and its sender with the flags 1, 0, 0, and the send
  // date is a week on.
  Handle(Request(CKQEVT_REQ_INSULT, kA, kD, 0, 1, 1));
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].U32(14), kD);
  EXPECT_EQ(last[0].U32(18), kA);
  // The request above carried the flags 0, 1, 1, the opposite in each place, so 1, 0, 0 can only
  // have been written by the server.
  EXPECT_EQ((std::vector<uint8_t>{last[0].U8(22), last[0].U8(23), last[0].U8(24)}), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_EQ(last[1].U32(14), kD);
  // The same date has to stand in the event and in the requester's own table, filed under the
  // target's index.
  GameDate week = timer.date;
  week.AddDays(7);
  EXPECT_EQ(last[1].At<GameDate>(18), week);
  EXPECT_EQ(C(kA).diplomatic_dates[kD], week);
}

TEST_F(DiplomacyServerTest, AClientAnswersNoRequest) {
  static NetworkFacts client{true, false, 2, 1, {}};
  ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &client; });
  ASSERT_FALSE(IsAuthority());
  CountryGroup& alliance = NewAlliance({kA, kC});
  std::vector<CKQEvent*> requests = {
      Request(CKQEVT_REQ_INSULT, kA, kD),        Request(CKQEVT_REQ_WARNING, kA, kD),
      Message(6, kA, kD),                        SetupWar(kA, kD),
      Request(CKQEVT_LIBERATE_VASSAL, kA, 40),   Alliance(CKQEVT_REQ_INVITE_ALLIANCE, kD, alliance, kA),
      Alliance(CKQEVT_REQ_ASKJOIN_ALLIANCE, kD, alliance, kD), Request(449, kA, kD),
      Request(456, kA, kD),
  };
  const uint32_t seed = platform::AuthorityRandom().State();
  for (CKQEvent* r : requests) EXPECT_TRUE(Handle(r).empty()) << r->GetType();
  EXPECT_EQ(platform::AuthorityRandom().State(), seed);
  EXPECT_EQ(C(kA).relations.Get(kD).warDeclared, 0);
  EXPECT_EQ(C(kA).relations.Get(kD).invitationPending, 0);
  for (uint32_t m : {kA, kC}) C(m).SetAlliance(nullptr);
}

TEST_F(DiplomacyServerTest, InfluenceWithoutMoneyIsOneDrawOfOneToFive) {
  C(kA).money = 0.0f;
  for (uint32_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
    platform::AuthorityRandom().Seed(seed);
    const uint32_t expected = static_cast<uint32_t>(platform::AuthorityRand() % 5 + 1);
    const uint32_t afterOne = platform::AuthorityRandom().State();
    platform::AuthorityRandom().Seed(seed);
    Handle(Message(6, kA, kD));
    EXPECT_EQ(Response(), expected) << seed;
    EXPECT_EQ(platform::AuthorityRandom().State(), afterOne) << "no chance is drawn";
  }
}

TEST_F(DiplomacyServerTest, AFarIdeologyAnswersOnlyZeroOrOne) {
  C(kD).dissent = 1000.0f;  // the chance is always won
  const auto responses = [&](int32_t targetCategory) {
    SetCategory(C(kA), 0);
    SetCategory(C(kD), targetCategory);
    std::vector<uint32_t> out;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      C(kA).money = 100.0f;  // each message is paid for
      platform::AuthorityRandom().Seed(seed);
      Handle(Message(6, kA, kD));
      out.push_back(Response());
    }
    return out;
  };
  for (uint32_t r : responses(5)) EXPECT_LE(r, 1u);
  for (uint32_t r : responses(6)) EXPECT_LE(r, 1u);
  // Four categories apart the whole range is drawn.
  const std::vector<uint32_t> near = responses(4);
  EXPECT_NE(std::find(near.begin(), near.end(), 4u), near.end());
}

TEST_F(DiplomacyServerTest, TheInfluenceChanceByAlliancesWarsAndIdeology) {
  SetCategory(C(kA), 3);
  SetCategory(C(kD), 3);
  int32_t modulus = 0;
  // The cases are measured against this plain pair, so they state only what one circumstance adds
  // or takes away. Distance in ideology costs 10 a category: 20 for two, 50 for five, and at five
  // the modulus falls from 5 to 2 as well.
  const float base = GetInfluenceChance(C(kA), C(kD), &modulus);
  EXPECT_EQ(modulus, 5);
  const struct {
    const char* name;
    std::function<void()> arrange;
    float change;
    int32_t modulus;
  } cases[] = {
      {"the sender's alliance", [&] { NewAlliance({kA, kD}); }, 20.0f, 5},
      {"leads another alliance", [&] { NewAlliance({kD, kC}); }, -150.0f, 5},
      {"member of another", [&] { NewAlliance({kC, kD}); }, -99.0f, 5},
      {"at war with the sender", [&] { SetWar(C(kD), C(kA)); }, -85.0f, 5},
      {"at war elsewhere", [&] { C(kD).relations.atWar = 1; }, -10.0f, 5},
      {"two categories apart", [&] { SetCategory(C(kD), 5); }, -20.0f, 5},
      {"five categories apart", [&] { SetCategory(C(kD), 8); }, -50.0f, 2},
      {"dissent and belligerence", [&] { C(kD).dissent = 12.0f; C(kA).belligerence = 5.0f; }, 7.0f, 5},
      {"more industry", [&] { C(kA).gross_ic = 57; }, 11.0f, 5},
  };
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_FLOAT_EQ(GetInfluenceChance(C(kA), C(kD), &modulus) - base, c.change) << c.name;
    EXPECT_EQ(modulus, c.modulus) << c.name;
    // Back to the plain pair.
    for (uint32_t i : kAll) {
      C(i).SetAlliance(nullptr);
      C(i).relations.atWar = 0;
      for (uint32_t j : kAll) C(i).relations.Get(j).war = 0;
    }
    // The alliance pointers are cleared before the lists are emptied, so no country is left
    // pointing at a group that is gone. A new case that touches another field needs its own reset
    // here, or the differences of later cases will be off.
    globals.ClearDiplomacy();
    SetCategory(C(kD), 3);
    C(kD).dissent = 0.0f;
    C(kA).belligerence = 0.0f;
    C(kA).gross_ic = 0;
  }
}

TEST_F(DiplomacyServerTest, AcceptAllGivesAComputerRunTargetFive) {
  C(kD).dissent = -1000.0f;  // no chance at all
  ConsoleSwitches.acceptAll = 1;
  for (uint32_t seed : {3u, 5u, 8u}) {
    platform::AuthorityRandom().Seed(seed);
    Handle(Message(6, kA, kD));
    EXPECT_EQ(Response(), 5u);
  }
  CountryControllerTable[kD] = 1;
  Handle(Message(6, kA, kD));
  EXPECT_EQ(Response(), 1u);
}

TEST_F(DiplomacyServerTest, ATradeOfferGoesOnWhole) {
  auto* offer = new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, 18, 0, kA, kD, 6,
                                    TypedId(4712, 77));
  offer->Record().tradeAmounts[3][2] = 555;
  offer->Record().oil = 0x40400000;
  offer->Record().proposerRecurring = 1;
  Handle(offer);
  ASSERT_FALSE(last.empty());
  const RecordedEvent& copy = last[0];
  ASSERT_EQ(copy.type, CKQEVT_DIPLOMATIC_EVENT);
  // A country's receiver id has type 3 and the country's index as its number, which is why Handle
  // can take that number as the country answered.
  EXPECT_EQ(copy.receiver, TypedId(3, kD));
  EXPECT_EQ(copy.U32(14), 18u);
  EXPECT_EQ(copy.U32(30), 6u);  // no response set
  // The amounts start at offset 40 in rows of five 4-byte values, so row 3, column 2 lies at 40 +
  // 60 + 8 = 108.
  EXPECT_EQ(copy.U32(40 + 20 * 3 + 4 * 2), 555u);
  EXPECT_EQ(copy.U32(204), 0x40400000u);
  EXPECT_EQ(copy.U8(224), 1);
  EXPECT_NE(copy.Id(34), TypedId(4712, 77));  // a new message id
  EXPECT_FALSE(copy.Id(34).IsNull());
}

TEST_F(DiplomacyServerTest, ATradeIsCarriedOutOnlyForTheGoodsItsProposalRelayed) {
  // Reply 0 builds a proposal under action 21; 1 refuses and 2 accepts, both under action 18. An
  // answer repeats the proposal's from and to without swapping them, since the server matches it
  // to the proposal by these as well as by the goods.
  const auto trade = [](uint32_t reply, uint32_t from, uint32_t to, uint32_t oil, uint8_t first, uint8_t second) {
    auto* e = new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, reply == 0 ? 21 : 18, reply, from,
                                  to, 0, kNullId);
    e->Record().tradeAmounts[0][0] = 7;
    e->Record().oil = oil;
    e->Record().proposerRecurring = first;
    e->Record().addressedRecurring = second;
    return e;
  };
  // True if the message was passed on. A dropped answer leaves no 137 among the recorded events.
  const auto relayed = [&](CKQEvent* e) {
    Handle(e);
    for (const RecordedEvent& r : last)
      if (r.type == CKQEVT_DIPLOMATIC_EVENT) return true;
    return false;
  };
  // The record holds oil as the raw bits of a float, here 3.0 and 4.0.
  constexpr uint32_t kThree = 0x40400000, kFour = 0x40800000;
  // Nothing proposed: an acceptance is dropped, a refusal goes on.
  EXPECT_FALSE(relayed(trade(2, kA, kD, kThree, 1, 1)));
  EXPECT_TRUE(relayed(trade(1, kA, kD, kThree, 1, 1)));
  // The agreement proposed with one flag; accepted as a trade with both.
  EXPECT_TRUE(relayed(trade(0, kA, kD, kThree, 0, 1)));
  // Each of these three differs from the proposal in one respect and is dropped. The proposal has
  // to survive them, because the matching answer that follows still needs it; that one uses it up,
  // so a repeat finds nothing.
  EXPECT_FALSE(relayed(trade(2, kA, kD, kFour, 1, 1))) << "other goods";
  EXPECT_FALSE(relayed(trade(2, kC, kD, kThree, 1, 1))) << "another proposer";
  EXPECT_FALSE(relayed(trade(2, kA, kD, kThree, 0, 0))) << "not as an agreement";
  EXPECT_TRUE(relayed(trade(2, kA, kD, kThree, 1, 1)));
  EXPECT_FALSE(relayed(trade(2, kA, kD, kThree, 1, 1))) << "answered once";
  EXPECT_TRUE(server.relayedTrades.empty());
  // A proposal past its keeping days is gone.
  EXPECT_TRUE(relayed(trade(0, kA, kD, kThree, 1, 1)));
  // One day beyond the limit. The late acceptance is dropped, and the expired entry has left the
  // list by the time it has been handled.
  timer.date.AddDays(DiplomacyServer::kRelayedTradeDays + 1);
  EXPECT_FALSE(relayed(trade(2, kA, kD, kThree, 1, 1)));
  EXPECT_TRUE(server.relayedTrades.empty());
}

TEST_F(DiplomacyServerTest, AnInvitationIntoAOneMemberAllianceSendsTheAddThenTheSubOffer) {
  CountryGroup& g = NewAlliance({kA});
  const std::vector<Answer> got = Handle(Alliance(CKQEVT_REQ_INVITE_ALLIANCE, kD, g, kA));
  // The invitation, 215, comes before the add, 184, and the sub offer, 185, comes last.
  const std::vector<Answer> expected = {{167, kA}, {215, kD}, {184, kD}, {185, kD}};
  EXPECT_EQ(got, expected) << Describe(got);
  // A target the policy keeps out gets no invitation, but the one-member alliance its sub offer.
  SetWar(C(kE), C(kA));
  // The war between kE and kA is what keeps kE out. No 167 is sent either, as the invitation never
  // went out.
  const std::vector<Answer> refused = Handle(Alliance(CKQEVT_REQ_INVITE_ALLIANCE, kE, g, kA));
  EXPECT_EQ(refused, (std::vector<Answer>{{185, kE}})) << Describe(refused);
  C(kA).SetAlliance(nullptr);
}

TEST_F(DiplomacyServerTest, JoiningWhileInAnotherAllianceLeavesJoinsThenGoesToWar) {
  // C is in an alliance led by F and joins the allies, led by E, who fight D.
  globals.CreateFactions();
  globals.allies->GetMembers().AddTail(kE);
  C(kE).SetAlliance(globals.allies);
  CountryGroup& old = NewAlliance({kF, kC});
  War* war = MakeWar({kE}, {kD});
  SetWar(C(kE), C(kD));
  const std::vector<Answer> got = Handle(Alliance(CKQEVT_REQ_JOIN_ALLIANCE, kE, *globals.allies, kC));
  // Only leaving (214), joining (213), the sub offer (185) and entering a war (191) are kept,
  // because their order is the point here. The full list still goes into the failure message.
  std::vector<Answer> ofInterest;
  for (const Answer& a : got)
    if (a.type == 214 || a.type == 213 || a.type == 185 || a.type == 191) ofInterest.push_back(a);
  const std::vector<Answer> expected = {{214, kC}, {213, kE}, {185, kE}, {191, kC}};
  EXPECT_EQ(ofInterest, expected) << Describe(got);
  ASSERT_EQ(last.front().type, 214);
  EXPECT_EQ(last.front().Id(18), *old.GetTypedId());
  EXPECT_EQ(last.front().U32(24), kF);  // the old alliance's leader
  EXPECT_TRUE(globals.allies->GetMembers().Contains(kC));
  EXPECT_EQ(C(kC).alliance, globals.allies);
  // kC had no quarrel with kD. It is at war now only because its new partner kE stands among the
  // attackers.
  EXPECT_TRUE(war->GetAttackers()->IsMember(kC));
  EXPECT_TRUE(C(kC).IsAtWarWith(kD));
  for (uint32_t i : kAll) C(i).SetAlliance(nullptr);
}

TEST_F(DiplomacyServerTest, AFactionMemberAttackingAnUnalignedCountryPushesItIntoTheOtherFaction) {
  globals.CreateFactions();
  globals.axis->GetMembers().AddTail(kA);
  globals.allies->GetMembers().AddTail(kE);
  C(kA).SetAlliance(globals.axis);
  C(kE).SetAlliance(globals.allies);
  War* factionWar = MakeWar({kA}, {kE});
  Declare(*factionWar, kA, kE);
  // The rule under test works on the war between the factions, so the set-up must have produced
  // one that is recognised as such before the attack is tried.
  ASSERT_EQ(globals.GetFactionWar(), factionWar);
  const size_t wars = globals.wars.GetCount();

  const std::vector<Answer> got = Handle(SetupWar(kA, kD));
  std::vector<uint16_t> types;
  for (const Answer& a : got) types.push_back(a.type);
  // kD is taken into the allies and enters the war that already runs between the factions. That is
  // why no war setup is executed and the number of wars stays the same.
  EXPECT_NE(std::find(types.begin(), types.end(), CKQEVT_EXEC_JOIN_ALLIANCE), types.end());
  EXPECT_EQ(std::find(types.begin(), types.end(), CKQEVT_EXEC_SETUP_WAR), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), CKQEVT_THEY_DECLARE_WAR), types.end());
  EXPECT_EQ(globals.wars.GetCount(), wars);
  EXPECT_EQ(C(kD).alliance, globals.allies);
  EXPECT_TRUE(factionWar->GetDefenders()->IsMember(kD));
  EXPECT_TRUE(C(kA).IsAtWarWith(kD));
  // Already at war with a member of the other faction: an ordinary declaration.
  SetWar(C(kC), C(kE));
  // kC fights kE, so it cannot be pushed into kE's faction. It stays without an alliance and gets
  // a war of its own.
  const std::vector<Answer> ordinary = Handle(SetupWar(kA, kC));
  EXPECT_EQ(ordinary.front(), (Answer{167, kA})) << Describe(ordinary);
  ASSERT_GE(ordinary.size(), 2u);
  EXPECT_EQ(ordinary[1], (Answer{CKQEVT_EXEC_SETUP_WAR, kA}));
  EXPECT_EQ(C(kC).alliance, nullptr);
  for (uint32_t i : kAll) C(i).SetAlliance(nullptr);
}

TEST_F(DiplomacyServerTest, TheRuleServersTakeDiplomacyAndSpyRequestsByTheirIds) {
  ScopedService game(TheGameReceiver, nullptr);
  ScopedService session(TheSessionReceiver, nullptr);
  ScopedService units(TheUnitServer, nullptr);
  CreateRuleServers();
  // As the event command `war` sends it: processed here, the server answers.
  ExecEvent(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId, kNullId, kA, kD, 1));
  TheScheduler->RunAll();
  EXPECT_TRUE(C(kA).IsAtWarWith(kD));
  const std::vector<Answer> spy = Handle(Request(449, kA, kD));
  ASSERT_EQ(spy.size(), 2u);
  EXPECT_EQ(spy[1], (Answer{453, kD}));
  RecordingSink sink;
  ExecEvent(Request(449, kA, kD));
  TheScheduler->RunAll();
  std::vector<uint16_t> types;
  for (const RecordedEvent& e : sink.events) types.push_back(e.type);
  // 449 appears twice because the request itself is recorded when it goes through ExecEvent,
  // followed by the mission sent to kA. In the Handle call above it appears once.
  EXPECT_EQ(types, (std::vector<uint16_t>{449, 449, 453}));
  DeleteRuleServers();
}

// The attacker's flag as the war setup is executed.
int g_flagSeen = -1;
// The observer is a plain function, so it leaves its finding in a global: -1 for no war setup
// seen, otherwise the flag at that moment. The indices 4 and 5 are kA and kD, which the
// static_assert in the test holds them to.
void SeeWarDeclared(const CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_EXEC_SETUP_WAR && CountryTable[4])
    g_flagSeen = CountryTable[4]->relations.Get(5).warDeclared;
}

TEST_F(DiplomacyServerTest, ADeclarationSetsTheFlagBeforeTheWarExists) {
  static_assert(kA == 4 && kD == 5);
  g_flagSeen = -1;
  SetProcessObserver(&SeeWarDeclared);
  std::unique_ptr<CKQEvent> request(SetupWar(kA, kD));
  server.HandleEvent(request.get());
  // The observer is removed before the queue runs, so a 1 can only have been noted while
  // HandleEvent was executing the war setup itself. Handle is not used here because it would run
  // the queue in the same call.
  SetProcessObserver(nullptr);
  TheScheduler->RunAll();
  EXPECT_EQ(g_flagSeen, 1);
  // The war now stands, and the flag is down again.
  EXPECT_TRUE(C(kA).IsAtWarWith(kD));
  EXPECT_EQ(C(kA).relations.Get(kD).warDeclared, 0);
  // A country already at war is not attacked again.
  EXPECT_TRUE(Handle(SetupWar(kA, kD)).empty());
}

TEST_F(DiplomacyServerTest, StartWarBringsTheAllysAllianceInOneLevelDeep) {
  // A (with its partner C) fights D; E, fighting F, joins A.
  CountryGroup& allysAlliance = NewAlliance({kA, kC});
  War* first = MakeWar({kA}, {kD});
  SetWar(C(kA), C(kD));
  War* second = MakeWar({kE}, {kF});
  SetWar(C(kE), C(kF));
  RecordingSink sink;
  StartWar(kE, kA, true);
  TheScheduler->RunAll();
  std::vector<Answer> joins;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_JOIN_WAR) joins.push_back({e.type, e.receiver.id});
  // E joins A's war; A's partners (A itself and C) are brought into E's war, and no further.
  const std::vector<Answer> expected = {{191, kE}, {191, kA}, {191, kC}};
  EXPECT_EQ(joins, expected) << Describe(joins);
  // kE enters on kA's side against kD, while kC enters on kE's side against kF, a country it was
  // not fighting before.
  EXPECT_TRUE(first->GetAttackers()->IsMember(kE));
  EXPECT_TRUE(second->GetAttackers()->IsMember(kC));
  EXPECT_TRUE(C(kC).IsAtWarWith(kF));
  static_cast<void>(allysAlliance);
  for (uint32_t i : kAll) C(i).SetAlliance(nullptr);
}

TEST_F(DiplomacyServerTest, StartWarLeavesAWarWhoseOtherSideHoldsAnEnemyOfTheAlly) {
  // A fights F. E stands against D and F, but holds no war flag towards F: E leaves that war
  // and joins A's.
  War* withA = MakeWar({kA}, {kF});
  SetWar(C(kA), C(kF));
  // The id is kept instead of a pointer because the war ceases to exist once kE has left it.
  // Looking the id up afterwards is then the way to tell that it is gone.
  const TypedId own = *MakeWar({kE}, {kD, kF})->GetTypedId();
  SetWar(C(kE), C(kD));
  RecordingSink sink;
  StartWar(kE, kA, true);
  TheScheduler->RunAll();
  std::vector<uint16_t> types;
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_LEAVE_WAR || e.type == CKQEVT_JOIN_WAR) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<uint16_t>{CKQEVT_LEAVE_WAR, CKQEVT_JOIN_WAR}));
  // Its only attacker gone, that war is over; the walk went on without it.
  EXPECT_EQ(FindObject(own), nullptr);
  EXPECT_FALSE(C(kE).IsAtWarWith(kD));
  EXPECT_TRUE(withA->GetAttackers()->IsMember(kE));
}

TEST_F(DiplomacyServerTest, StartWarSkipsAWarWhereTheJoinerFightsEitherSide) {
  War* withA = MakeWar({kA}, {kF});
  SetWar(C(kA), C(kF));
  SetWar(C(kE), C(kA));  // E already fights A
  RecordingSink sink;
  // kE belongs to no War object here. Its flag against kA, one of the attackers, is enough to
  // leave this war out.
  StartWar(kE, kA, false);
  TheScheduler->RunAll();
  for (const RecordedEvent& e : sink.events) EXPECT_NE(e.type, CKQEVT_JOIN_WAR);
  EXPECT_FALSE(withA->GetAttackers()->IsMember(kE));
}

// Country creation stands in for the liberator's handler: it makes the new nation when its
// event comes.
class Creating : public qortest::EventRecorder {
 public:
  using EventRecorder::EventRecorder;
  int Receive(CKQEvent* event) override {
    if (event->GetType() != CKQEVT_CREATE_COUNTRY) return EventRecorder::Receive(event);
    Note(*event);
    const auto* r = RecordOf<CreateCountryPayload>(event);
    if (r && r->newCountry < static_cast<uint32_t>(kCountryCount) && !CountryTable[r->newCountry])
      CountryTable[r->newCountry] = new Country(r->newCountry);
    return 3;
  }
};

class LiberationTest : public DiplomacyServerTest {
 protected:
  static constexpr uint32_t kNation = 40;
  void SetUp() override {
    DiplomacyServerTest::SetUp();
    slots[kA].reset();
    countries[kA] = std::make_unique<Country>(kA);
    countries[kA]->capital = kA;
    slots[kA].emplace(CountryTable[kA], countries[kA].get());
    Watch<Creating>(kA);
    saved = &RevoltDefinitions[kNation];
    for (uint32_t p = 1; p <= 8; ++p) GetProvince(p)->controller = &C(kA);
  }
  void TearDown() override {
    saved->minimum.RemoveAll();
    saved->extra.RemoveAll();
    RemoveNation();
    DiplomacyServerTest::TearDown();
  }
  static void RemoveNation() {
    delete CountryTable[kNation];
    CountryTable[kNation] = nullptr;
  }
  RevoltDefinition* saved = nullptr;
};

TEST_F(LiberationTest, NoEligibleProvinceDoesNothing) {
  // Only the capital (province 4) is listed, and a province held by another.
  saved->minimum.AddTail(static_cast<int32_t>(kA));
  // Set-up gives kA provinces 1 to 8 only, so 12 is not under its control.
  saved->minimum.AddTail(12);
  EXPECT_TRUE(Handle(Request(CKQEVT_LIBERATE_VASSAL, kA, kNation, 0, 0, 0)).empty());
  // A nation in play is not liberated again.
  saved->minimum.AddTail(6);
  EXPECT_TRUE(Handle(Request(CKQEVT_LIBERATE_VASSAL, kA, kD, 0, 0, 0)).empty());
  EXPECT_TRUE(Handle(Request(CKQEVT_LIBERATE_VASSAL, kA, 284, 0, 0, 0)).empty());
}

TEST_F(LiberationTest, TheNewNationIsHandedItsProvincesAndMadeAPuppetUnlessAsked) {
  saved->minimum.AddTail(static_cast<int32_t>(kA));
  saved->minimum.AddTail(6);
  saved->extra.AddTail(7);
  for (uint8_t noPuppet : {0, 1}) {
    const std::vector<Answer> got = Handle(Request(CKQEVT_LIBERATE_VASSAL, kA, kNation, 0, noPuppet, 1));
    // The listed provinces are 4, 6 and 7. The capital, 4, is held back, which leaves two
    // transfers (124), matching the count of 2 at offset 26. The extra province, 7, goes along
    // too.
    std::vector<Answer> expected = {{161, kA}, {124, kNation}, {124, kNation}};
    if (!noPuppet) expected.push_back({137, kNation});
    EXPECT_EQ(got, expected) << Describe(got);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0].U32(14), kNation);
    EXPECT_EQ(last[0].U32(18), kA);
    EXPECT_EQ(last[0].U8(25), noPuppet);
    EXPECT_EQ(last[0].At<uint16_t>(26), 2);
    if (!noPuppet) {
      // The fields follow the order of the constructor: action 16, reply 2, from kA, to the new
      // nation, response 1. Reply 2 is the value that stands for an acceptance in the trade test.
      const RecordedEvent& puppet = last.back();
      EXPECT_EQ(puppet.U32(14), 16u);
      EXPECT_EQ(puppet.U32(18), 2u);
      EXPECT_EQ(puppet.U32(22), kA);
      EXPECT_EQ(puppet.U32(26), kNation);
      EXPECT_EQ(puppet.U32(30), 1u);
    }
    // A nation in play is not liberated again, and the provinces now belong to it. Both are undone
    // so that the second round starts from the same position as the first.
    RemoveNation();
    for (uint32_t p : {6u, 7u}) GetProvince(p)->controller = &C(kA);
  }
}

TEST_F(DiplomacyServerTest, SpyMissionsAndTheirNotices) {
  // The date is chosen so that the notice falls in the next year, which checks the carry of day,
  // month and year. The hour, 5, is kept.
  timer.date = GameDate(5, 26, 11, 1938);  // 27 December
  const GameDate notice(5, 4, 0, 1939);     // 5 January
  struct Case {
    uint16_t type;
    uint8_t third;
    std::vector<Answer> answers;
    // The country that the notice, 453, names to kD. For 449 it is the actor; for 448 it is the
    // target itself unless the third flag is set, and then the actor. 0 means that no notice is
    // sent.
    uint32_t named;
  };
  const Case cases[] = {
      {449, 0, {{449, kA}, {453, kD}}, kA},
      {456, 0, {{456, kA}}, 0},
      {448, 0, {{448, kA}, {453, kD}}, kD},
      {448, 1, {{448, kA}, {453, kD}}, kA},
  };
  for (const Case& c : cases) {
    const std::vector<Answer> got = Handle(Request(c.type, kA, kD, 1, 1, c.third));
    EXPECT_EQ(got, c.answers) << c.type << ": " << Describe(got);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0].U32(14), kD);
    EXPECT_EQ(last[0].U32(18), kA);
    EXPECT_EQ(last[0].U8(24), c.third);
    if (c.named == 0) continue;
    EXPECT_EQ(last.back().U32(14), c.named) << c.type;
    EXPECT_EQ(last.back().At<GameDate>(18), notice) << c.type;
  }
  // The extra values of 446 and 455 go on unchanged.
  auto* partisans = new Type446Event(446, kRequestReceiverId);
  partisans->Record().target = kD;
  partisans->Record().requester = kA;
  partisans->Record().area = 321;
  Handle(partisans);
  ASSERT_FALSE(last.empty());
  // The area takes the last four bytes, offsets 26 to 29, so the size shows that the event was
  // passed on with its extra value and not cut down to the common part.
  EXPECT_EQ(last[0].Size(), 30u);
  EXPECT_EQ(last[0].U32(26), 321u);
  // An actor not in play, a notice past the table: nothing at all.
  EXPECT_TRUE(Handle(Request(449, 77, kD)).empty());
  EXPECT_TRUE(Handle(Request(449, kA, 9999)).empty());
  // 453 is itself the notice. Handed in as a request it brings no answer, though both countries
  // are in play.
  EXPECT_TRUE(Handle(Request(453, kA, kD)).empty());
}

}  // namespace
