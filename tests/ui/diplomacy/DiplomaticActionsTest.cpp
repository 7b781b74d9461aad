// The diplomacy panel's actions as plain functions on three countries: which rows the list
// offers, what each of the 28 actions sends (type and bytes), why an action is explained as
// it is, and the chance line's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Deal.h"
#include "data/Minister.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/RequestWorld.h"
#include "rules/Treaty.h"
#include "support/RecordingSink.h"
#include "support/ScopedLocalPlayerSide.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/ExpeditionaryForcePanel.h"
#include "ui/diplomacy/LiberationPanel.h"
#include "ui/diplomacy/PeaceOfferPanel.h"
#include "ui/diplomacy/TradeAgreementPanels.h"
#include "ui/diplomacy/TradeNegotiationPanel.h"

namespace {

// What a panel composed, as the later panels will hand it over.
class ComposedPanel : public DiplomaticActionPanel {
 public:
  // The tests hand this panel to SendDiplomaticAction only for what it composed; it is not drawn
  // here.
  ComposedPanel(uint32_t action, uint32_t target) : DiplomaticActionPanel(action, target, "gfx\\none.bmp") {}
  // The three overrides return the public pointers as they are. The panel owns none of them: the
  // test that sets them also keeps the objects alive and frees them.
  Unit* GetSelectedUnit() override { return unit; }
  Deal* GetDeal() override { return deal; }
  Treaty* GetTradeAgreement() override { return treaty; }
  // Null, the default, stands for nothing composed, and a request that needs the object is then
  // not sent.
  Unit* unit = nullptr;
  Deal* deal = nullptr;
  Treaty* treaty = nullptr;
};

// Runs the actions of A on B in a small world of countries A, B and C. Send collects the requests
// that come out, messages collects the keys of the refusals, and groups keeps the alliances alive
// that the countries point to.
class DiplomaticActionsTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The refusal's key is recorded instead of shown, so a test can compare which refusals came
    // and in what order.
    side.requestMessage = [this](const char* key) { messages.emplace_back(key); };
  }
  void TearDown() override {
    // The countries' pointers are cleared before the groups are freed in groups.clear(); the other
    // way round they would point at deleted alliances for a while.
    for (Country* c : {static_cast<Country*>(&A()), static_cast<Country*>(&B()), static_cast<Country*>(&C())})
      c->alliance = nullptr;
    groups.clear();
    // The costs and the texts are global. Left filled, they would change the explanations in the
    // tests that run later.
    DiplomaticActionCosts.RemoveAll();
    TheTextDatabase.ClearAll();
    RequestWorld::TearDown();
  }
  // An alliance of the members, the first its leader.
  CountryGroup& Alliance(std::initializer_list<Country*> members) {
    // The number of the id is the size before the insertion plus one, so the alliances of one test
    // get 1, 2 and so on and can be told apart in a request.
    groups.push_back(std::make_unique<CountryGroup>(TypedId(4951, static_cast<uint32_t>(groups.size() + 1)),
                                                    CountryGroup::kAlliance));
    // Membership is kept in two places, the group's list of indices and the country's pointer, and
    // both are set. An older alliance is not left by this, so tests clear the pointers before they
    // regroup.
    for (Country* c : members) {
      groups.back()->GetMembers().AddTail(c->GetIndex());
      c->alliance = groups.back().get();
    }
    // The reference outlasts later calls: the vector may move its unique_ptrs, but the groups stay
    // where they are.
    return *groups.back();
  }
  // The receiver is always B. The function's own result goes out through sent, because an empty
  // list of events alone does not show that the action was refused.
  std::vector<Delivered> Send(uint32_t action, DiplomaticActionPanel* panel = nullptr, bool* sent = nullptr) {
    // Cleared first, so the returned events are those of this action alone.
    delivered.clear();
    const bool result = SendDiplomaticAction(A(), action, kB, panel);
    if (sent) *sent = result;
    // Requests wait in a queue, and delivered would still be empty without this.
    RunQueued();
    return delivered;
  }

  static void Text(const char* key, const char* text) {
    // The database gets its own heap copy, so the caller may pass a literal; the extra byte holds
    // the terminator.
    TheTextDatabase.Insert(key, std::strcpy(new char[std::strlen(text) + 1], text));
  }

  qortest::ScopedLocalPlayerSide side;
  std::vector<std::string> messages;
  std::vector<std::unique_ptr<CountryGroup>> groups;
};

// ---- The rows

TEST_F(DiplomaticActionsTest, RowsFollowTheStateOfTheTwoCountries) {
  EXPECT_EQ(ListDiplomaticActions(A(), A()), std::vector<uint32_t>{LIBERATE_NATION}) << "the own country";

  // At peace, no alliance on either side, no access, no pact.
  EXPECT_EQ(ListDiplomaticActions(A(), B()),
            (std::vector<uint32_t>{DIP_DECLARE_WAR, DIP_INFLUENCE_NATION, DIP_OFFER_TA, DIP_TRADE,
                                   DIP_OFFER_NON_AGGRESSION, DIP_OFFER_ALLIANCE, DIP_SEND_EXPEDITIONARY_FORCE,
                                   DIP_ASK_FOR_MILITARY_ACCESS, DIP_GUARANTEE_INDEPENDENCE}));

  // At war, with a claim, a pact, mutual access, a trade agreement, control and a puppet.
  A().relations.Get(kB).war = 1;
  A().claims[kB] = 1;
  A().relations.Get(kB).nonAggression = 1;
  // Access is recorded with the country that enjoys it: A's entry for B is A's right in B's land,
  // which A can cancel. B's entry for A, set next, is B's right in A's land, which A can revoke.
  // Hence the two separate rows below.
  A().relations.Get(kB).access = 1;
  B().relations.Get(kA).access = 1;
  A().relations.Get(kB).trade = 1;
  // Control is stored with the controlled country, indexed by the controller, so this gives A
  // control over B.
  B().military_control[kA] = 1;
  B().relations.master = kA;
  // An alliance of C alone: it concerns neither of the two countries and must add no alliance row.
  Alliance({&C()});
  EXPECT_EQ(ListDiplomaticActions(A(), B()),
            (std::vector<uint32_t>{DIP_SUE_FOR_PEACE, DIP_ANNEX_NATION, DIP_INFLUENCE_NATION, DIP_CANCEL_NA,
                                   DIP_OFFER_ALLIANCE, DIP_CANCEL_MILITARY_CONTROL, DIP_SEND_EXPEDITIONARY_FORCE,
                                   DIP_CANCEL_MILITARY_ACCESS, DIP_REVOKE_MILITARY_ACCESS,
                                   DIP_GUARANTEE_INDEPENDENCE, DIP_CANCEL_TA, DIP_RELEASE_PUPPET}))
      << "no trade rows and no claim at war; no join while the chosen country stands alone";
}

TEST_F(DiplomaticActionsTest, AllianceRowsDependOnMembershipAndLeadership) {
  const auto has = [](const std::vector<uint32_t>& rows, uint32_t action) {
    return std::find(rows.begin(), rows.end(), action) != rows.end();
  };
  // The chosen country's alliance: the player, in none, may ask to join; never take control.
  Alliance({&B(), &C()});
  // A is still in no alliance here, so offering a new one and asking to join B's appear side by
  // side.
  auto rows = ListDiplomaticActions(A(), B());
  EXPECT_TRUE(has(rows, DIP_OFFER_ALLIANCE));
  EXPECT_TRUE(has(rows, DIP_JOIN_ALLIANCE));
  EXPECT_FALSE(has(rows, DIP_ASSUME_MILITARY_CONTROL));
  EXPECT_FALSE(has(rows, DIP_BRING_TO_ALLIANCE));

  // An ally in the alliance the player leads.
  B().alliance = C().alliance = nullptr;
  // The first member leads, so this order makes A the leader, which the ban row needs.
  Alliance({&A(), &B()});
  rows = ListDiplomaticActions(A(), B());
  for (uint32_t action : {DIP_BRING_TO_ALLIANCE, DIP_LEAVE_ALLIANCE, DONTSENDFORCES, DIP_BAN_FROM_ALLIANCE,
                          DIP_ASSUME_MILITARY_CONTROL})
    EXPECT_TRUE(has(rows, action)) << action;
  EXPECT_FALSE(has(rows, DIP_OFFER_ALLIANCE));
  // Led by the ally: no ban.
  A().alliance = B().alliance = nullptr;
  // The same two members in the other order: only the leadership changes, and with it the ban row
  // goes while the leave row stays.
  Alliance({&B(), &A()});
  rows = ListDiplomaticActions(A(), B());
  EXPECT_TRUE(has(rows, DIP_LEAVE_ALLIANCE));
  EXPECT_FALSE(has(rows, DIP_BAN_FROM_ALLIANCE));
  // Control already held: no second offer of it.
  B().military_control[kA] = 1;
  rows = ListDiplomaticActions(A(), B());
  EXPECT_FALSE(has(rows, DIP_ASSUME_MILITARY_CONTROL));
  EXPECT_TRUE(has(rows, DIP_CANCEL_MILITARY_CONTROL));
}

// ---- Sending: the request type and bytes of every action

TEST_F(DiplomaticActionsTest, EveryActionSendsItsRequest) {
  // The numbers are chosen to be found again: the unit's 7 is expected at offset 16 of the unit
  // control request and the treaty's 9 at offset 36 of the cancelled agreement.
  auto* unit = new LandUnit(TypedId(4712, 7), &A());
  Deal deal;
  Treaty treaty(TypedId(4953, 9));
  // Each case gives the expected type, receiver and a few 32-bit words at byte offsets, not the
  // whole record. In the general diplomatic event the word at 14 is the action's number, 6 for
  // influence and 18 for trade, with the sender at 22 and the target at 26. The access and
  // guarantee requests have a type of their own and carry the target at 14 and the sender at 18.
  const struct {
    uint32_t action;
    uint16_t type;
    TypedId receiver;
    std::vector<std::pair<size_t, uint32_t>> words;  // u32 at an offset
  } cases[] = {
      {DIP_DECLARE_WAR, CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, {{32, kA}, {36, kB}}},
      {DIP_INFLUENCE_NATION, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 6}, {18, 0}, {22, kA}, {26, kB}}},
      {DIP_COUP_NATION, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 7}, {22, kA}, {26, kB}}},
      {DIP_ASK_FOR_MILITARY_ACCESS, CKQEVT_REQ_OFFER_MILITARY_ACCESS, kDiplomacyReceiverId, {{14, kB}, {18, kA}}},
      {DIP_CANCEL_MILITARY_ACCESS, CKQEVT_REQ_CANCEL_MILITARY_ACCESS, kDiplomacyReceiverId, {{14, kB}, {18, kA}}},
      {DIP_REVOKE_MILITARY_ACCESS, CKQEVT_REQ_REVOKE_MILITARY_ACCESS, kDiplomacyReceiverId, {{14, kB}, {18, kA}}},
      {DIP_ASSUME_MILITARY_CONTROL, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 11}, {26, kB}}},
      {DIP_CANCEL_MILITARY_CONTROL, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 12}, {26, kB}}},
      {DIP_SEND_EXPEDITIONARY_FORCE, CKQEVT_SET_UNIT_CONTROL, kUnitServerId, {{16, 7}, {20, kB}}},
      {DIP_GUARANTEE_INDEPENDENCE, CKQEVT_REQ_GUARANTEE, kDiplomacyReceiverId, {{14, kB}, {18, kA}}},
      {DIP_ANNEX_NATION, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 15}, {22, kA}, {26, kB}}},
      {DIP_PUPPET_REGIME, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 16}, {26, kB}}},
      {DIP_DEMAND_TERRITORY, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 17}, {26, kB}}},
      {DIP_TRADE, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 18}, {22, kA}, {26, kB}}},
      {DIP_OFFER_NON_AGGRESSION, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 19}, {26, kB}}},
      {DIP_CANCEL_NA, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 20}, {26, kB}}},
      {DIP_OFFER_TA, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 21}, {22, kA}, {26, kB}}},
      {DIP_CANCEL_TA, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 22}, {26, kB}, {36, 9}}},
      {DIP_CANCEL_PT, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 23}, {26, kB}}},
      {DIP_RELEASE_PUPPET, CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, {{14, 25}, {26, kB}}},
      {LIBERATE_NATION, CKQEVT_LIBERATE_VASSAL, kDiplomacyReceiverId, {{14, kC}, {18, kA}, {22, 0}}},
      {DONTSENDFORCES, CKQEVT_REFUSE_EXP_FORCES, TypedId(3, kA), {{14, kB}, {18, kA}, {22, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Liberation takes its nation from the panel's target, not from the country passed to the send
    // function. Send passes B, the panel names C, and C is what the case expects at offset 14.
    ComposedPanel panel(c.action, c.action == LIBERATE_NATION ? kC : kB);
    panel.unit = unit;
    panel.deal = &deal;
    panel.treaty = &treaty;
    bool sent = false;
    const auto out = Send(c.action, &panel, &sent);
    EXPECT_TRUE(sent);
    // An assertion rather than an expectation, because the lines below read the first event.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, c.type);
    EXPECT_EQ(out[0].receiver, c.receiver);
    for (auto [offset, value] : c.words) EXPECT_EQ(out[0].U32(offset), value) << "at " << offset;
  }
  // The panels that pointed at the unit were local to the loop and are gone by now.
  delete unit;
  EXPECT_TRUE(messages.empty());
}

TEST_F(DiplomaticActionsTest, AllianceActionsNameTheAllianceOrAreRefusedWithTheirMessage) {
  // No alliance of the player's: an invitation is refused with its message and sends nothing.
  bool sent = true;
  // sent starts as true, so the false checked next must come from the call itself.
  EXPECT_TRUE(Send(DIP_BRING_TO_ALLIANCE, nullptr, &sent).empty());
  EXPECT_FALSE(sent);
  EXPECT_TRUE(Send(DIP_JOIN_ALLIANCE, nullptr, &sent).empty()) << "the chosen country has no alliance";
  // The list holds one key per refusal in the order of the calls: the invitation first, the
  // request to join second.
  EXPECT_EQ(messages, (std::vector<std::string>{"DWCANTINVITE", "DWCANTJOIN"}));

  // A new alliance: made on the player's machine, then the invitation.
  auto out = Send(DIP_OFFER_ALLIANCE);
  // Two events, and their order matters: the alliance has to exist before an invitation can name
  // it.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, CKQEVT_CREATE_ALLIANCE);
  EXPECT_EQ(out[1].type, CKQEVT_REQ_INVITE_ALLIANCE);
  EXPECT_EQ(out[1].U32(14), kB);
  EXPECT_EQ(out[1].Id(18), out[0].Id(18)) << "the invitation names the alliance just made";

  // C is the other member, so A has an alliance of its own while B stands outside and can be
  // invited.
  CountryGroup& own = Alliance({&A(), &C()});
  out = Send(DIP_BRING_TO_ALLIANCE);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, CKQEVT_REQ_INVITE_ALLIANCE);
  EXPECT_EQ(out[0].U32(14), kB);
  // The request names the alliance by its id at offset 18 and the inviting country at 24.
  EXPECT_EQ(out[0].Id(18), *own.GetTypedId());
  EXPECT_EQ(out[0].U32(24), kA);
  for (uint32_t action : {DIP_LEAVE_ALLIANCE, DIP_BAN_FROM_ALLIANCE}) {
    out = Send(action);
    ASSERT_EQ(out.size(), 1u) << action;
    EXPECT_EQ(out[0].type, action == DIP_LEAVE_ALLIANCE ? CKQEVT_REQ_LEAVE_ALLIANCE : CKQEVT_REQ_BANNED_FROM_ALLIANCE);
    EXPECT_EQ(out[0].Id(18), *own.GetTypedId());
  }

  // The chosen country's alliance, while the player is in none.
  A().alliance = C().alliance = nullptr;
  // B is the only member, and A's pointer was cleared just before, so the alliance named in the
  // request can only be B's.
  CountryGroup& theirs = Alliance({&B()});
  out = Send(DIP_JOIN_ALLIANCE);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, CKQEVT_REQ_ASKJOIN_ALLIANCE);
  EXPECT_EQ(out[0].Id(18), *theirs.GetTypedId());
  EXPECT_EQ(out[0].U32(24), kA);
  // messages is not cleared between the calls, so a size still at 2 shows that none of the later
  // ones was refused.
  EXPECT_EQ(messages.size(), 2u) << "no further refusal";
}

TEST_F(DiplomaticActionsTest, WhatCannotBeSentNowSendsNothing) {
  // A war the rules refuse at sending time is dropped without a word.
  A().relations.Get(kB).access = 1;
  bool sent = true;
  // Access to the target's land stands against a war; the explanation test below meets the same
  // reason as DIPROL_WAR3.
  EXPECT_TRUE(Send(DIP_DECLARE_WAR, nullptr, &sent).empty());
  EXPECT_FALSE(sent);
  // The panels that compose something: nothing composed, nothing sent.
  for (uint32_t action : {DIP_SEND_EXPEDITIONARY_FORCE, DIP_TRADE, DIP_OFFER_TA, DIP_CANCEL_TA, DIP_SUE_FOR_PEACE,
                          LIBERATE_NATION}) {
    ComposedPanel empty(action, kB);
    // Liberation gets no panel at all, since any panel would already name a nation through its
    // target. The others get a panel whose pointers are null.
    EXPECT_TRUE(Send(action, action == LIBERATE_NATION ? nullptr : &empty, &sent).empty()) << action;
    EXPECT_FALSE(sent) << action;
  }
  // Unlike the alliance actions, these are refused without a message.
  EXPECT_TRUE(messages.empty());
}

// ---- Action 27 on every machine

TEST_F(DiplomaticActionsTest, RefusingForcesRunsEverywhereAndTwiceRestoresTheFlag) {
  // A real country beside the recording ones: the event is run here and sent on, so the flag
  // follows the event, not the sending machine alone.
  Country player(4);
  // The country is entered in the table under its own number, 4, for the length of this test.
  ScopedService<Country> slot(CountryTable[4], &player);
  RecordingSink sink;
  // Posting switches the flag over: the first round turns it from 0 to 1, the second back to 0.
  for (uint8_t expected : {1, 0}) {
    sink.Clear();
    player.PostRefuseExpeditionaryForces(2);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].type, CKQEVT_REFUSE_EXP_FORCES);
    EXPECT_EQ(sink.events[0].sendFlag, 1) << "sent to the other machines";
    EXPECT_EQ(sink.events[0].localFlag, 1);
    // The flag has changed by the time the call returns, although the event is also marked for the
    // other machines.
    EXPECT_EQ(player.dont_want_exp_forces[2], expected);
  }
  // A received one carries the value the player chose: repeated, it changes nothing.
  EventDiplomaticRequest received(CKQEVT_REFUSE_EXP_FORCES, TypedId(3, 4));
  received.Record().target = 2;
  // A received event sets the given value instead of switching. The loop left the flag at 0, so
  // two deliveries end at 1; a switch would have ended at 0 again.
  received.Record().firstFlag = 1;
  player.HandleEvent(&received);
  player.HandleEvent(&received);
  EXPECT_EQ(player.dont_want_exp_forces[2], 1);
  // A country index past the table is ignored.
  received.Record().target = 5000;
  EXPECT_EQ(player.HandleEvent(&received), 3);
}

// ---- Explanations

TEST_F(DiplomaticActionsTest, CostBeforeEverythingAndTheWarReasonsInTheirOrder) {
  // Each text is its own key, so the explanation shows directly which reason was chosen.
  for (const char* key : {"DIPROL_WAR0", "DIPROL_WAR2", "DIPROL_WAR3", "DIPROL_WAR5", "DIPROL_WAR6", "DIPROL_IN_0"})
    Text(key, key);
  // The placeholders take the country's name, the month's name and the year.
  Text("DIPROL_WAR1", "DIPROL_WAR1 %s %s %d");
  Text("DIPROL_COST", "DIPROL_COST %.0f");
  Text("RESOURCE_MONEY", "money");
  Text("MARCH", "March");
  B().SetName("Zembla");
  // The list is read by position, so it needs an entry for each action number from 0 to 27. A
  // price is negative: influence costs 40, the others nothing.
  for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(i == DIP_INFLUENCE_NATION ? -40.0f : 0.0f);
  A().money = 10.0f;
  const std::string poor = ExplainDiplomaticAction(A(), B(), DIP_INFLUENCE_NATION);
  // rfind with position 0 finds only a match at the very start, so this tests how the text begins.
  // With 10 in hand against a price of 40, the cost text comes ahead of the action's own.
  EXPECT_EQ(poor.rfind("DIPROL_COST ", 0), 0u) << poor;
  A().money = 1000.0f;
  const std::string rich = ExplainDiplomaticAction(A(), B(), DIP_INFLUENCE_NATION);
  EXPECT_EQ(rich.rfind("DIPROL_IN_0\n \nmoney: ", 0), 0u) << rich;
  // Money below zero is less than a price of 0 too, so a plain comparison would refuse even a free
  // action.
  A().money = -5.0f;
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR0\n \nmoney: 0")
      << "an action costing nothing is never too dear";

  // Every reason at once; taken away one by one, the next in the order shows.
  Alliance({&A(), &B()});
  // The allied flag and the shared alliance are set together and cleared together below, so
  // DIPROL_WAR2 is not tied to one of them alone.
  A().relations.Get(kB).allied = 1;
  A().relations.Get(kB).access = 1;
  A().relations.Get(kB).nonAggression = A().relations.Get(kB).warOverride = 1;
  B().relations.master = kA;
  // Months count from 0: the 2 is March, as the text DIPROL_WAR1 shows further down.
  A().diplomatic_dates[kB] = GameDate(0, 0, 2, 1940);
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR2");
  A().relations.Get(kB).allied = 0;
  A().alliance = B().alliance = nullptr;
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR3");
  A().relations.Get(kB).access = 0;
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR5");
  A().relations.Get(kB).nonAggression = A().relations.Get(kB).warOverride = 0;
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR6");
  // A master of 0 means none. With B no longer A's puppet, only the date is left as a reason.
  B().relations.master = 0;
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR), "DIPROL_WAR1 Zembla March 1940");
  // A default date sets no limit, and with the last reason gone the text is that of a possible
  // war.
  A().diplomatic_dates[kB] = GameDate();
  EXPECT_EQ(ExplainDiplomaticAction(A(), B(), DIP_DECLARE_WAR).rfind("DIPROL_WAR0", 0), 0u);
  // No explanation for the actions without one.
  for (uint32_t action : {20u, 22u, 23u, 26u, 27u, 28u}) EXPECT_EQ(ExplainDiplomaticAction(A(), B(), action), "");
}

// ---- The chance line

TEST(ChanceColour, RedToGreenAndClampedOutside) {
  // Red is (100 - chance) * 250 / 100 and green chance * 250 / 100, both cut to whole numbers. A
  // chance of 1 gives 247 and 2, where 250 - 2 would have made red 248. Values outside 0 to 100
  // take the colour of the nearer end.
  const struct {
    int32_t chance;
    int32_t red, green;
  } cases[] = {{0, 250, 0}, {100, 0, 250}, {50, 125, 125}, {-20, 250, 0}, {140, 0, 250}, {1, 247, 2}};
  for (const auto& c : cases) EXPECT_EQ(ChanceColour(c.chance), RgbTo16(c.red, c.green, 0)) << c.chance;
}

TEST(DiplomaticActionPanelFactory, PanelsByAction) {
  // 23 lies within the range of actions but has no panel; 28 is the first number past it, and -1
  // becomes the largest unsigned value.
  for (uint32_t action : {23u, 28u, static_cast<uint32_t>(-1)}) EXPECT_EQ(CreateDiplomaticActionPanel(action, 2), nullptr);
  for (uint32_t action = 0; action < 28; ++action) {
    if (action == 23) continue;
    auto panel = CreateDiplomaticActionPanel(action, 2);
    ASSERT_NE(panel, nullptr) << action;
    EXPECT_EQ(panel->action, action);
    // The liberation panel starts at target 0 instead of the 2 passed in, because its nation is
    // still to be chosen.
    EXPECT_EQ(panel->target, action == LIBERATE_NATION ? 0u : 2u);
    // Without a player country: nothing chosen, no amounts, no agreements, no units.
    const bool empty = action == 13 || action == 21 || action == 22 || action == 26;
    // The four that cannot send are the expeditionary force, both trade agreement panels and
    // liberation, which need a choice first. Trade and the peace offer can be sent as they open.
    EXPECT_EQ(panel->CanSend(), !empty) << action;
  }
  // The temporary panel lives until the end of the statement, long enough for the cast; only
  // whether the pointer is null is used.
  EXPECT_NE(dynamic_cast<ExpeditionaryForcePanel*>(CreateDiplomaticActionPanel(13, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<TradeNegotiationPanel*>(CreateDiplomaticActionPanel(18, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<OfferTradeAgreementPanel*>(CreateDiplomaticActionPanel(21, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<CancelTradeAgreementPanel*>(CreateDiplomaticActionPanel(22, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<PeaceOfferPanel*>(CreateDiplomaticActionPanel(24, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<LiberationPanel*>(CreateDiplomaticActionPanel(26, 2).get()), nullptr);
  {
    // The inner block ends this panel's life before the palettes are deleted below.
    auto refuse = CreateDiplomaticActionPanel(27, 2);
    EXPECT_NE(dynamic_cast<RefuseForcesPanel*>(refuse.get()), nullptr);
  }
  // The shields' palette is shared by name and stays loaded: it goes with the test.
  DeleteAllPalettes();
}

}  // namespace
