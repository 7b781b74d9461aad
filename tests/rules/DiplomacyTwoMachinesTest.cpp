// Diplomacy and espionage over two machines: what the client's player asks is answered by the
// host alone and carried out on both, which then hold the same relations, alliances, wars,
// peace offers and send dates; what he asks in another country's name changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomacyServer.h"
#include "rules/EspionageServer.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/War.h"
#include "support/RecordingSink.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 4;  // led by the host's player
constexpr uint32_t kB = 5;  // led by the client's player
constexpr uint32_t kC = 8;  // computer-run; leads an alliance with D
constexpr uint32_t kD = 9;
constexpr uint32_t kAll[] = {kA, kB, kC, kD};
const GameDate kStart(0, 10, 2, 1938);
const GameDate kWeekOn(0, 18, 2, 1938);
const TypedId kAllianceId(600, 4);

struct Snapshot {
  std::vector<float> values;
  std::vector<int> flags;
  std::vector<TypedId> ids;
  std::vector<GameDate> dates;
  bool operator==(const Snapshot&) const = default;
};

class DiplomacyTwoMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t i = 0; i < 28; ++i) DiplomaticActionCosts.AddTail(-30.0f);
    world.StartTwoCountries(kStart, kA, kB, 10, [&](int i) {
      TheGameReceiver->SetServer(9, &diplomacy[i]);
      TheGameReceiver->SetServer(10, &espionage[i]);
      for (uint32_t c : {kC, kD}) {
        CountryTable[c] = new Country(c);
        CountryControllerTable[c] = 0;
      }
      for (uint32_t c : kAll) {
        Country& country = *CountryTable[c];
        country.capital = c;
        country.money = 500.0f;
        country.belligerence = 100.0f;
        if (country.policy) country.policy->sliders[kSliderInterventionism] = 10;
      }
      auto* alliance = new CountryGroup(kAllianceId, CountryGroup::kAlliance);
      alliance->GetMembers().AddTail(kC);
      alliance->GetMembers().AddTail(kD);
      TheGlobals->alliances.AddTail(alliance);
      CountryTable[kC]->SetAlliance(alliance);
      CountryTable[kD]->SetAlliance(alliance);
    });
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      world.Use(i);
      for (uint32_t c : kAll)
        if (CountryTable[c]) CountryTable[c]->SetAlliance(nullptr);
    }
    DiplomaticActionCosts.RemoveAll();
  }

  // What both machines must agree on.
  static Snapshot Take() {
    Snapshot s;
    for (uint32_t c : kAll) {
      const Country& country = *CountryTable[c];
      s.values.insert(s.values.end(), {country.money, country.belligerence, country.dissent});
      for (uint32_t o : kAll) {
        const Relation& r = country.relations.Get(o);
        s.values.push_back(r.GetValue());
        s.flags.insert(s.flags.end(), {r.war, r.warDeclared, r.access});
        s.dates.insert(s.dates.end(), {country.diplomatic_dates[o], r.date});
      }
      s.ids.push_back(country.alliance ? *country.alliance->GetTypedId() : kNullId);
    }
    for (auto* n = TheGlobals->alliances.GetHead(); n; n = n->next) {
      if (n->deleted) continue;
      s.ids.push_back(*n->value->GetTypedId());
      s.flags.push_back(n->value->pendingOffers);
      for (auto* m = n->value->GetMembers().GetHead(); m; m = m->next) s.flags.push_back(static_cast<int>(m->value));
    }
    for (auto* n = TheGlobals->wars.GetHead(); n; n = n->next) {
      if (n->deleted) continue;
      const War& war = *n->value;
      s.ids.insert(s.ids.end(), {*war.GetTypedId(), *war.GetAttackers()->GetTypedId(), *war.GetDefenders()->GetTypedId()});
      for (uint32_t c : kAll) s.flags.insert(s.flags.end(), {war.GetAttackers()->IsMember(c), war.GetDefenders()->IsMember(c)});
    }
    for (auto* n = TheGlobals->peaceOffers.GetHead(); n; n = n->next)
      if (!n->deleted) {
        s.ids.push_back(*n->value->GetTypedId());
        s.flags.insert(s.flags.end(), {static_cast<int>(n->value->from), static_cast<int>(n->value->to),
                                       n->value->recipients});
      }
    return s;
  }
  // Both machines agree; the host's view.
  Snapshot Agreed() {
    world.Use(TwoMachines::kHost);
    const Snapshot host = Take();
    world.Use(TwoMachines::kClient);
    EXPECT_TRUE(Take() == host) << "the machines disagree";
    world.Use(TwoMachines::kHost);
    return host;
  }

  static CKQEvent* Request(uint16_t type, uint32_t requester, uint32_t target, uint8_t third = 0) {
    auto* e = new EventDiplomaticRequest(type, type >= 443 ? kRequestReceiverId : kDiplomacyReceiverId);
    e->Record().target = target;
    e->Record().requester = requester;
    e->Record().firstFlag = 1;
    e->Record().thirdFlag = third;
    return e;
  }
  static Country& Of(uint32_t c) { return *CountryTable[c]; }

  TwoMachines world;
  DiplomacyServer diplomacy[2];
  EspionageServer espionage[2];
};

TEST_F(DiplomacyTwoMachines, TheClientsRequestsAreAnsweredByTheHostAndCarriedOutOnBoth) {
  RecordingSink sink;
  const Snapshot before = Agreed();
  world.Use(TwoMachines::kClient);
  Of(kB).PostSetupWarRequest(kA);
  world.Settle();
  Snapshot after = Agreed();
  EXPECT_FALSE(after == before);
  War* war = Of(kB).relations.FindWarWith(kA);
  ASSERT_NE(war, nullptr) << "the war stands on the host";
  const TypedId warId = *war->GetTypedId();
  // The declaration's week over, B may act on A again; the peace offers A's own province 3.
  world.SetDate(kWeekOn);
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    GetProvince(3)->owner = GetProvince(3)->controller = CountryTable[kA];
  }

  world.Use(TwoMachines::kClient);
  // Not A: an insult starts B's week towards A, in which no peace could be offered to it.
  Of(kB).PostInsultRequest(kD);
  Of(kB).PostGuaranteeRequest(kC);
  Of(kB).PostAskJoinAllianceRequest(kAllianceId);
  ExecEventByAuthority(Request(449, kB, kA));
  world.Settle();
  after = Agreed();

  world.Use(TwoMachines::kClient);
  ASSERT_NE(Of(kB).relations.FindWarWith(kA), nullptr) << "and on the client";
  const TypedId offer = NewTypedId();
  ExecEventByAuthority(new ReqCreatePeaceOfferEvent(CKQEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyReceiverId, offer, warId,
                                                    kB, kA, std::vector<uint32_t>{3}, std::vector<uint32_t>{kB}));
  world.Settle();
  after = Agreed();
  for (int i = 0; i < 2; ++i) {
    world.Use(i);
    EXPECT_NE(dynamic_cast<Peace*>(FindObject(offer)), nullptr) << i;
    EXPECT_TRUE(Of(kB).IsAtWarWith(kA)) << i;
    EXPECT_EQ(Of(kB).diplomatic_dates[kA], GameDate(0, 25, 2, 1938)) << i;
    EXPECT_EQ(Of(kB).diplomatic_dates[kC], GameDate(0, 25, 2, 1938)) << i;
  }

  // Each request reached the servers on the host alone; each answer ran once on each machine.
  for (uint16_t answer : {CKQEVT_EXEC_INSULT, CKQEVT_EXEC_GUARANTEE, CKQEVT_EXEC_ASKJOIN_ALLIANCE,
                          uint16_t{449}, uint16_t{453}, CKQEVT_EXEC_SETUP_WAR, CKQEVT_EXEC_CREATE_PEACE_OFFER,
                          CKQEVT_OFFER_PEACE}) {
    int onHost = 0, onClient = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == answer && e.receiver.type == 3) (e.authority ? onHost : onClient)++;
    EXPECT_EQ(onHost, 1) << answer;
    EXPECT_EQ(onClient, 1) << answer;
  }
}

TEST_F(DiplomacyTwoMachines, AForgedRequestInAnotherCountrysNameChangesNothingAnywhere) {
  const Snapshot before = Agreed();
  world.Use(TwoMachines::kClient);
  // The client's player asks in the names of the host's country and of the computer's.
  ExecEventByAuthority(Request(CKQEVT_REQ_INSULT, kA, kB));
  ExecEventByAuthority(Request(CKQEVT_REQ_GUARANTEE, kC, kB));
  ExecEventByAuthority(Request(CKQEVT_LIBERATE_VASSAL, kA, 40));
  ExecEventByAuthority(Request(449, kA, kB));
  ExecEventByAuthority(Request(456, kC, kB));
  ExecEventByAuthority(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId, kNullId, kA,
                                         kC, 1));
  ExecEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, 6, 0, kA, kC, 0, kNullId));
  // Pact and trade answers are the addressed country's: B may not answer for A.
  ExecEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, 19, 2, kB, kA, 0, kNullId));
  auto* leave = new AllianceMemberEvent(CKQEVT_REQ_LEAVE_ALLIANCE, kDiplomacyReceiverId);
  leave->Record().alliance = kAllianceId;
  leave->Record().requester = kD;
  ExecEventByAuthority(leave);
  auto* join = new AllianceMemberEvent(CKQEVT_REQ_JOIN_ALLIANCE, kDiplomacyReceiverId);
  join->Record().country = kA;  // no leader of that alliance
  join->Record().alliance = kAllianceId;
  join->Record().requester = kA;
  ExecEventByAuthority(join);
  auto* split = new RequestSplitWarEvent(CKQEVT_REQUEST_SPLIT_WAR, kDiplomacyReceiverId);
  split->Record().attacker = kA;
  split->Record().defender = kC;
  ExecEventByAuthority(split);
  world.Settle();
  EXPECT_TRUE(Agreed() == before);
  // A send date in another's name: the client fools only itself.
  world.Use(TwoMachines::kClient);
  PostEventNetLocal(new SetSendDateEvent(CKQEVT_SET_SEND_DATE, TypedId(3, kA), kC, GameDate(0, 1, 0, 1950)));
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_TRUE(Take() == before);
}

TEST_F(DiplomacyTwoMachines, APeaceOfferWithAFalseCountIsDropped) {
  world.Use(TwoMachines::kClient);
  Of(kB).PostSetupWarRequest(kA);
  world.Settle();
  world.Use(TwoMachines::kClient);
  War* war = Of(kB).relations.FindWarWith(kA);
  ASSERT_NE(war, nullptr);
  const Snapshot before = Agreed();
  world.Use(TwoMachines::kClient);
  auto* offer = new ReqCreatePeaceOfferEvent(CKQEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyReceiverId, NewTypedId(),
                                             *war->GetTypedId(), kB, kA, std::vector<uint32_t>{3, 4},
                                             std::vector<uint32_t>{kB, kB});
  offer->Record().pairCount = 9000;  // claims more than it carries
  ExecEventByAuthority(offer);
  world.Settle();
  EXPECT_TRUE(Agreed() == before);
  EXPECT_TRUE(TheGlobals->peaceOffers.IsEmpty());
}

// A mission acts on its target, its executing event goes to the acting country, and the host
// alone rolls a mission another machine sent: a changed client cannot claim success.
TEST_F(DiplomacyTwoMachines, AMissionActsOnItsTargetWithTheRollOfTheHost) {
  RecordingSink sink;
  struct Step {
    const char* what;
    int sender;
    uint32_t actor, target;
    bool acceptAll;                 // the console's switch, which a game of two players ignores
    bool sure;                      // the smear campaign's listed chance is 100
    float actorDissent, targetDissent;  // afterwards, on both machines
  };
  // No spy chances are listed: every roll the host draws fails unless the chance is sure.
  const Step steps[] = {
      {"the client claims success the host does not roll", TwoMachines::kClient, kB, kA, false, false, 0.0f, 0.0f},
      {"accepting all changes no roll between machines", TwoMachines::kClient, kB, kA, true, false, 0.0f, 0.0f},
      {"the host rolls it a success", TwoMachines::kClient, kB, kA, false, true, 0.0f, 2.0f},
      {"the host's own mission keeps the roll it sent", TwoMachines::kHost, kA, kB, false, false, 2.0f, 2.0f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ConsoleSwitches.acceptAll = s.acceptAll ? 1 : 0;
    SpyActionCosts.RemoveAll();
    if (s.sure)
      for (int i = 0; i <= 18; ++i) SpyActionCosts.AddTail(i == 18 ? 100.0f : 0.0f);
    const uint32_t shared[2] = {world.RandomState(TwoMachines::kHost), world.RandomState(TwoMachines::kClient)};
    const uint32_t hostAuthority = world.AuthorityState(TwoMachines::kHost);
    world.Use(s.sender);
    auto* smear = static_cast<EventDiplomaticRequest*>(Request(444, s.actor, s.target));
    smear->Record().secondFlag = 1;  // unseen
    ExecEventByAuthority(smear);
    world.Settle();
    // The host's roll is the authority's own draw, kept with its saved games; the sequence every
    // machine draws stays where it was on both.
    EXPECT_EQ(world.RandomState(TwoMachines::kHost), shared[0]);
    EXPECT_EQ(world.RandomState(TwoMachines::kClient), shared[1]);
    if (s.sender == TwoMachines::kClient && !s.acceptAll) {
      EXPECT_NE(world.AuthorityState(TwoMachines::kHost), hostAuthority);
    }
    if (s.sender == TwoMachines::kHost) {
      EXPECT_EQ(world.AuthorityState(TwoMachines::kHost), hostAuthority);
    }
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(i);
      EXPECT_FLOAT_EQ(Of(s.actor).dissent, s.actorDissent) << i;
      EXPECT_FLOAT_EQ(Of(s.target).dissent, s.targetDissent) << i;
    }
  }
  SpyActionCosts.RemoveAll();
  ConsoleSwitches.acceptAll = 0;
  Agreed();
  // Each executing event went to its acting country, once on each machine: B's three, A's one.
  std::vector<uint32_t> receivers;
  for (const RecordedEvent& e : sink.events)
    if (e.type == 444 && e.receiver.type == 3) receivers.push_back(e.receiver.id);
  EXPECT_EQ(receivers, (std::vector<uint32_t>{kB, kB, kB, kB, kB, kB, kA, kA}));
}

}  // namespace
