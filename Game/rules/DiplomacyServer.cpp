#include "rules/DiplomacyServer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/RequestSenders.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

// Action numbers as DiplomaticPayload carries them and as CanPerformDiplomaticAction expects them,
// so a changed value would alter both the message and the test applied to it.
constexpr uint32_t kDeclareWarAction = 0;
constexpr uint32_t kInfluenceAction = 6;
constexpr uint32_t kAskForAccessAction = 8;
constexpr uint32_t kCancelAccessAction = 9;
constexpr uint32_t kRevokeAccessAction = 10;
constexpr uint32_t kMilitaryControlAction = 11;
constexpr uint32_t kGuaranteeAction = 14;
constexpr uint32_t kDemandTerritoryAction = 17;
constexpr uint32_t kTradeAction = 18;
constexpr uint32_t kNonAggressionAction = 19;
constexpr uint32_t kTradeAgreementAction = 21;
constexpr uint32_t kCancelTradeAgreementAction = 22;
constexpr uint32_t kCancelPeaceTreatyAction = 23;
constexpr uint32_t kSueForPeaceAction = 24;
constexpr uint32_t kPuppetRegimeAction = 16;
// The three values of a message's reply field. A remote message holding any other value is refused
// in MayRelayMessage.
constexpr uint32_t kProposal = 0;
constexpr uint32_t kDeclined = 1;
constexpr uint32_t kAccepted = 2;
constexpr int32_t kInfluenceDifficulty = 8;
// The country the factions never pull in, the nation whose liberation breaks up its
// liberator's forces, and the region where that happens.
constexpr uint32_t kUnalignedCountry = 163;
// HandleLiberation compares the liberated nation with this index twice: once to mark the release
// as peaceful, once to run BreakUpForces.
constexpr uint32_t kBreakUpNation = 47;
constexpr int32_t kBreakUpRegion = 33;
// Upper bound on the province entries of one peace offer, tested in HandlePeaceOffer before
// anything is copied out of the message.
constexpr uint16_t kMaxPeaceEntries = 2608;

// A country in play; none for an index outside the table.
Country* CountryIn(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }
// Weaker than CountryIn: the index fits the country table, but the country need not be in play.
// Because the comparison is unsigned, a negative number stored in the index fails as well.
bool InTable(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount); }

TypedId CountryId(uint32_t index) { return TypedId(3, index); }
// A missing group becomes the null id, so callers can fill an event without testing the pointer
// first.
TypedId IdOf(const CountryGroup* group) { return group ? *group->GetTypedId() : kNullId; }

// Gives null for the null id, for an id nothing is registered under, and, through the cast, for an
// id that belongs to some other kind of object.
CountryGroup* FindGroup(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<CountryGroup*>(FindObject(id));
}

// Works on a local copy, so adding the seven days leaves the game's own date alone.
GameDate WeekAhead() {
  GameDate date = GetGameDate();
  date.AddDays(7);
  return date;
}

// The sender may not act on the target again before a week has passed.
CKQEvent* SendDate(uint32_t sender, uint32_t target) {
  // The event is addressed to the sender, whose send date it sets; the target travels as plain
  // data.
  return new SetSendDateEvent(CKQEVT_SET_SEND_DATE, CountryId(sender), target, WeekAhead());
}

// ---------------------------------------------------------------------------------------
// Another machine's requests: the sender's own tests, asked again here

// The actions whose test leaves the sender's week towards the target out.
bool WaitsForTheWeek(uint32_t action) {
  // The numbers must stay in step with the tests in CanPerformDiplomaticAction: an action missing
  // here would be refused during the week although the sender's screen offers it.
  return action != 12 && action != 13 && action != 15 && action != 26 && action != 27;
}

// The diplomatic action as the sender's screen would let him send it now; a send date still
// queued counts as landed.
bool SenderMay(const DiplomacyServer& server, const Country& sender, uint32_t action, uint32_t target,
               uint32_t variant = 0) {
  // The queue is asked first because the country itself does not yet know of a send date that is
  // posted but not executed. Without this, a second request arriving in between would pass.
  if (WaitsForTheWeek(action) && server.IsWaiting(sender.GetIndex(), target)) return false;
  return sender.CanPerformDiplomaticAction(action, variant, target);
}

// The sender's week towards the target is over, and the target is one diplomacy reaches.
bool PlainTargetOf(const DiplomacyServer& server, const Country& sender, uint32_t target) {
  // For requests that have no action number to test. Both halves must hold: no queued wait for
  // this pair, and a target the sender accepts as valid.
  return !server.IsWaiting(sender.GetIndex(), target) && sender.IsValidDiplomaticTarget(target);
}

// The offers whose answer another machine may send: the roles of the answer to military
// control and to a territorial demand are exchanged, the answerer acting.
bool IsAnsweredOffer(uint32_t action) {
  // For these three actions HandleMessage notes the proposal and matches the answer against it.
  // Trades have answers too, but go through TakeRelayedTrade because their goods must match as
  // well.
  return action == kMilitaryControlAction || action == kDemandTerritoryAction ||
         action == kNonAggressionAction;
}
// Finds who made the offer from the answer to it. If country 3 demands territory from 5, the offer
// is noted as 3 to 5; the answer has proposer 5 and addressed 3, so the asker is the addressed
// one. A non-aggression answer keeps the proposal's roles, so there it is the proposer.
uint32_t AskerOf(const DiplomaticPayload& d) {
  return d.action == kNonAggressionAction ? d.proposer : d.addressed;
}
// The mirror of AskerOf: the two together give the from and to under which NoteOffer stored the
// proposal.
uint32_t AnswererOf(const DiplomaticPayload& d) {
  return d.action == kNonAggressionAction ? d.addressed : d.proposer;
}

// A trade agreement's cancellation: the agreement it names is one the sender may cancel with
// the target, as the production screen's menu and the diplomacy panel both send it.
bool MayCancelTradeAgreement(const DiplomaticPayload& d) {
  // A null id skips the lookup and ends as a null treaty, as does an id naming something that is
  // not a treaty.
  const auto* treaty = dynamic_cast<const Treaty*>(d.object.IsNull() ? nullptr : FindObject(d.object));
  if (!treaty || !treaty->IsTradeAgreementOf(d.proposer)) return false;
  // Whichever side of the treaty the proposer holds, the other side must be the country addressed;
  // otherwise the message would name one partner and cancel the agreement of another.
  return (treaty->first == d.proposer ? treaty->second : treaty->first) == d.addressed;
}

// Another machine's message: a proposal the sender may make, or the answer to one of the
// offers that have answers (whether the offer stands is asked after).
bool MayRelayMessage(const DiplomacyServer& server, const CKQEvent& event, const DiplomaticPayload& d,
                     const Country& sender) {
  // A proposal is judged by what the sender may do now. An answer is judged just by its form here;
  // HandleMessage then looks for the offer it belongs to.
  if (d.reply == kProposal) {
    // This action is tested through the treaty it names instead of through SenderMay, so neither
    // the sender's week nor CanPerformDiplomaticAction is asked.
    if (d.action == kCancelTradeAgreementAction) {
      if (!MayCancelTradeAgreement(d))
        return RefuseRequest(event, "no trade agreement of the sender's to cancel");
      return true;
    }
    // Cancelling a peace treaty needs to say which treaty, so its id goes along as the variant;
    // the other actions are tested with variant 0.
    const uint32_t variant = d.action == kCancelPeaceTreatyAction ? d.object.id : 0;
    if (!SenderMay(server, sender, d.action, d.addressed, variant))
      return RefuseRequest(event, "the sender may not take the action now");
    return true;
  }
  // An answer must be a refusal or an acceptance, and its action must be a trade, a trade
  // agreement or one of the answered offers.
  const bool trade = d.action == kTradeAction || d.action == kTradeAgreementAction;
  if ((d.reply != kDeclined && d.reply != kAccepted) || !(trade || IsAnsweredOffer(d.action)))
    return RefuseRequest(event, "an answer to nothing that is answered");
  return true;
}

// The acting country executes its send date towards the index, then the answer.
void ExecDiplomatic(uint32_t acting, CKQEvent* answer, uint32_t towards) {
  // Takes over the answer: it goes to the acting country, or is deleted here when that country is
  // not in play. Callers must not touch the event afterwards.
  if (Country* country = CountryIn(acting))
    country->PostWithSendDate(answer, towards);
  else
    delete answer;
}

// Builds an alliance event whose country field and address are the same country, the one named by
// to; the acting country goes into the requester field.
CKQEvent* AllianceAnswer(uint16_t type, uint32_t to, const TypedId& alliance, uint32_t acting, uint8_t flag = 0) {
  auto* event = new AllianceMemberEvent(type, CountryId(to));
  event->Record().country = to;
  event->Record().alliance = alliance;
  event->Record().requester = acting;
  event->Record().flag = flag;
  return event;
}

// Walks the list because removed members stay in it as nodes marked deleted, and counting those
// would make a dissolved alliance look populated.
size_t LiveCount(const CountryGroup& group) {
  size_t n = 0;
  for (const ListNode<uint32_t>* m = group.GetMembers().GetHead(); m; m = m->next)
    if (!m->deleted) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Messages

int InfluenceResponse(const Country& s, const Country& t) {
  int32_t modulus = 5;
  const float chance = GetInfluenceChance(s, t, &modulus);
  if (ConsoleSwitches.acceptAll && CountryControllerTable[t.GetIndex()] == 0) return 5;
  const int c = static_cast<int>(std::lround(chance));
  if (platform::AuthorityRand() % 100 < c) return platform::AuthorityRand() % modulus;
  return 1;
}

void HandleMessage(DiplomacyServer& server, const CKQEvent& event) {
  const auto* d = RecordOf<DiplomaticPayload>(&event);
  Country* s = d ? CountryIn(d->proposer) : nullptr;
  Country* t = d ? CountryIn(d->addressed) : nullptr;
  if (!s || !t) return;
  const bool remote = IsFromAnotherMachine(event);
  if (remote && !MayRelayMessage(server, event, *d, *s)) return;
  const bool trade = d->action == kTradeAction || d->action == kTradeAgreementAction;
  if (trade && !server.TakeRelayedTrade(*d) && (d->reply == kAccepted || remote)) {
    if (remote)
      RefuseRequest(event, "an answer to a trade never proposed");
    else
      NetworkRefusals().Refuse("Trade answer of %u to %u matches no proposal: dropped\n", d->addressed,
                               d->proposer);
    return;
  }
  if (IsAnsweredOffer(d->action)) {
    if (d->reply == kProposal)
      server.NoteOffer(static_cast<uint16_t>(d->action), d->proposer, d->addressed);
    else if (!server.TakeOffer(static_cast<uint16_t>(d->action), AskerOf(*d), AnswererOf(*d)) && remote)
      return static_cast<void>(RefuseRequest(event, "an answer to an offer that does not stand"));
  }
  int response = platform::AuthorityRand() % 5 + 1;
  if (d->action == kInfluenceAction && s->money > 0.0f) response = InfluenceResponse(*s, *t);
  server.QueueSendDate(d->proposer, d->addressed);
  if (trade) {
    auto* copy = new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, CountryId(d->addressed));
    DiplomaticPayload body = *d;
    body.header = copy->Record().header;
    body.object = NewTypedId();
    copy->Record() = body;
    ExecEventNetLocal(copy);
    return;
  }
  ExecEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, CountryId(d->addressed), d->action, d->reply,
                                        d->proposer, d->addressed, static_cast<uint32_t>(response), d->object));
}

void HandleGetTech(DiplomacyServer& server, const CKQEvent& event) {
  const auto* r = RecordOf<GetTechPayload>(&event);
  // Only between countries in play.
  if (!r || !CountryIn(r->giver) || !CountryIn(r->target)) return;
  // The answer has the same type as the request; what makes it a new event is that it is built
  // here, addressed to the target, with the three fields copied over.
  auto* answer = new GetTechEvent(CKQEVT_GET_TECH, CountryId(r->target));
  answer->Record().technology = r->technology;
  answer->Record().giver = r->giver;
  answer->Record().target = r->target;
  ExecEventNetLocal(answer);
  server.QueueSendDate(r->giver, r->target);
}

// Queued goes through QueueSendDate, which remembers the wait and posts the event. AtOnce executes
// the event directly and leaves no entry for IsWaiting. Never is used by the two answers to a
// request for access.
enum class SendDateWhen { Never, Queued, AtOnce };

// One row per plain request: the type that comes in, the type sent out in its place, and how the
// sender's week is started.
struct Forwarding {
  uint16_t request;
  uint16_t answer;
  SendDateWhen sendDate;
};

// HandleEvent searches this table before its switch, so a type listed here never reaches a case
// there. A new plain request needs a row here and, if a panel action governs it, a case in
// MayForward.
constexpr Forwarding kForwardings[] = {
    {CKQEVT_REQ_INSULT, CKQEVT_EXEC_INSULT, SendDateWhen::Queued},
    {CKQEVT_REQ_CLAIM_THRONE, CKQEVT_EXEC_CLAIM_THRONE, SendDateWhen::Queued},
    {CKQEVT_REQ_OFFER_MILITARY_ACCESS, CKQEVT_EXEC_OFFER_MILITARY_ACCESS, SendDateWhen::Queued},
    {CKQEVT_REQ_ACCEPT_MILITARY_ACCESS, CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS, SendDateWhen::Never},
    {CKQEVT_REQ_DECLINE_MILITARY_ACCESS, CKQEVT_EXEC_DECLINE_MILITARY_ACCESS, SendDateWhen::Never},
    {CKQEVT_REQ_CANCEL_MILITARY_ACCESS, CKQEVT_EXEC_CANCEL_MILITARY_ACCESS, SendDateWhen::Queued},
    {CKQEVT_REQ_REVOKE_MILITARY_ACCESS, CKQEVT_EXEC_REVOKE_MILITARY_ACCESS, SendDateWhen::Queued},
    {CKQEVT_REQ_WARNING, CKQEVT_EXEC_WARNING, SendDateWhen::AtOnce},
    {CKQEVT_REQ_GUARANTEE, CKQEVT_EXEC_GUARANTEE, SendDateWhen::Queued},
};

// Another machine's plain request by the sender's own test.
bool MayForward(const DiplomacyServer& server, const CKQEvent& event, const DiplomaticRequestPayload& r,
                const Country& sender) {
  // Translates the request type into the action number the sender's panel would test. The returns
  // use the result of RefuseRequest as the verdict, so they depend on it being false.
  uint32_t action = 0;
  switch (event.GetType()) {
    case CKQEVT_REQ_OFFER_MILITARY_ACCESS:
      action = kAskForAccessAction;
      break;
    case CKQEVT_REQ_CANCEL_MILITARY_ACCESS:
      action = kCancelAccessAction;
      break;
    case CKQEVT_REQ_REVOKE_MILITARY_ACCESS:
      action = kRevokeAccessAction;
      break;
    case CKQEVT_REQ_GUARANTEE:
      action = kGuaranteeAction;
      break;
    default:
      // An insult, a claim to the throne, a warning: no action of the panels, only the week.
      return PlainTargetOf(server, sender, r.target) || RefuseRequest(event, "the sender's week is not over");
  }
  return SenderMay(server, sender, action, r.target) ||
         RefuseRequest(event, "the sender may not take the action now");
}

// These two run against the direction of the request, so HandleForwarding matches them against a
// noted offer instead of asking MayForward.
bool IsAccessAnswer(uint16_t type) {
  return type == CKQEVT_REQ_ACCEPT_MILITARY_ACCESS || type == CKQEVT_REQ_DECLINE_MILITARY_ACCESS;
}

void HandleForwarding(DiplomacyServer& server, const CKQEvent& event, const Forwarding& row) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(&event);
  Country* sender = r ? CountryIn(r->requester) : nullptr;
  if (!r || !CountryIn(r->target) || !sender) return;
  const bool remote = IsFromAnotherMachine(event);
  // If country 4 asks 9 for access, the offer is noted as 4 to 9. The answer from 9 has requester
  // 9 and target 4, so the lookup takes target first and requester second.
  if (IsAccessAnswer(row.request)) {
    // The answer goes back to the country that asked: the target here.
    if (!server.TakeOffer(CKQEVT_REQ_OFFER_MILITARY_ACCESS, r->target, r->requester) && remote)
      return static_cast<void>(RefuseRequest(event, "an answer to a request for access never made"));
  } else if (remote && !MayForward(server, event, *r, *sender)) {
    return;
  }
  // Noted after the checks above, so that a refused request cannot be answered later.
  if (row.request == CKQEVT_REQ_OFFER_MILITARY_ACCESS)
    server.NoteOffer(CKQEVT_REQ_OFFER_MILITARY_ACCESS, r->requester, r->target);
  auto* answer = new EventDiplomaticRequest(row.answer, CountryId(r->target));
  answer->Record().target = r->target;
  answer->Record().requester = r->requester;
  // The flags are set to fixed values; whatever the request carried in them is not passed on.
  answer->Record().firstFlag = 1;
  answer->Record().secondFlag = 0;
  answer->Record().thirdFlag = 0;
  ExecEventNetLocal(answer);
  if (row.sendDate == SendDateWhen::Queued) server.QueueSendDate(r->requester, r->target);
  if (row.sendDate == SendDateWhen::AtOnce) ExecEventNetLocal(SendDate(r->requester, r->target));
}

// Handles the offer and both answers. Offerer and other keep their meaning in all three, so the
// answers are looked up under the same pair as the offer was noted.
void HandleAnnexation(DiplomacyServer& server, const CKQEvent& event) {
  const auto* r = RecordOf<ReqOfferAnnexationPayload>(&event);
  Country* a = r ? CountryIn(r->offerer) : nullptr;
  if (!a || !CountryIn(r->other)) return;
  uint16_t answer = 0;
  // An answer goes back to the offerer; the offer case redirects it to the other country.
  uint32_t to = r->offerer;
  switch (event.GetType()) {
    case CKQEVT_REQ_OFFER_ANNEXATION:
      if (!a->CanOfferAnnexation(r->other)) return;
      server.NoteOffer(CKQEVT_REQ_OFFER_ANNEXATION, r->offerer, r->other);
      answer = CKQEVT_EXEC_OFFER_ANNEXATION;
      to = r->other;
      break;
    case CKQEVT_REQ_SET_ANNEXATION:
      // Asked again on acceptance because the situation may have changed since the offer was made.
      // A refusal needs no such test.
      if (!a->CanOfferAnnexation(r->other)) return;
      answer = CKQEVT_EXEC_SET_ANNEXATION;
      break;
    default:
      answer = CKQEVT_EXEC_DECLINE_ANNEXATION;
      break;
  }
  // An answer, from the country the offer was made to.
  if (answer != CKQEVT_EXEC_OFFER_ANNEXATION &&
      !server.TakeOffer(CKQEVT_REQ_OFFER_ANNEXATION, r->offerer, r->other) && IsFromAnotherMachine(event))
    return static_cast<void>(RefuseRequest(event, "an answer to an annexation never offered"));
  // Reached by an offer that passed its test, by an answer that used up its offer, and by a local
  // answer for which no offer was noted.
  auto* out = new ReqOfferAnnexationEvent(answer, CountryId(to));
  out->Record().offerer = r->offerer;
  out->Record().other = r->other;
  ExecEventNetLocal(out);
}

// ---------------------------------------------------------------------------------------
// Alliances

// An answer of another machine's to an invitation or to a request to join: only from the
// country it was put to, and only while it stands.
bool AnswersAllianceOffer(DiplomacyServer& server, const CKQEvent& event, uint32_t c, uint32_t x) {
  // In each case TakeOffer comes before the remote test, so a local answer removes the offer as
  // well, yet passes whether or not one was found.
  const bool remote = IsFromAnotherMachine(event);
  switch (event.GetType()) {
    // A join reaches the same handler from two directions. An invitation from C was noted as C to
    // X, a request by X as X to C, so both orders are tried and the first hit is used up.
    case CKQEVT_REQ_JOIN_ALLIANCE:
      // Accepting C's invitation, or C granting X's request.
      return server.TakeOffer(CKQEVT_REQ_INVITE_ALLIANCE, c, x) ||
             server.TakeOffer(CKQEVT_REQ_ASKJOIN_ALLIANCE, x, c) || !remote ||
             RefuseRequest(event, "a join nobody invited or asked for");
    case CKQEVT_REQ_DECLINE_ALLIANCE_OFFER:
      return server.TakeOffer(CKQEVT_REQ_INVITE_ALLIANCE, c, x) || !remote ||
             RefuseRequest(event, "a refusal of an invitation never made");
    // Here C is the country that asked to join and X the one refusing, so the request is found as
    // C to X, the reverse of its order in the join case.
    case CKQEVT_REQ_DECLINE_ALLIANCE_JOIN:
      return server.TakeOffer(CKQEVT_REQ_ASKJOIN_ALLIANCE, c, x) || !remote ||
             RefuseRequest(event, "a refusal of a request never made");
    default:
      return true;
  }
}

// The roles of country and requester shift with the type: in an invitation the requester invites
// the country, in a join the requester is the one who joins, and in a request to join the country
// is the one asking.
void HandleAlliance(DiplomacyServer& server, const CKQEvent& event) {
  const auto* r = RecordOf<AllianceMemberPayload>(&event);
  CountryGroup* g = r ? FindGroup(r->alliance) : nullptr;
  // An id that names a group of another kind is ignored, as is an alliance left without live
  // members below.
  if (!g || g->kind != CountryGroup::kAlliance) return;
  const size_t members = LiveCount(*g);
  if (members == 0) return;
  const uint32_t c = r->country;
  const uint32_t x = r->requester;
  Country* actor = CountryIn(x);
  const uint32_t leader = g->GetLeader();
  // Copied by value so that the events built below do not depend on the group object.
  const TypedId gid = *g->GetTypedId();
  switch (event.GetType()) {
    case CKQEVT_REQ_DESTROY_ALLIANCE:
      // The country asking must be the alliance's leader, and in play.
      if (x != leader || !actor) return;
      ExecDiplomatic(leader, AllianceAnswer(CKQEVT_EXEC_DESTROY_ALLIANCE, x, gid, x), leader);
      return;
    case CKQEVT_REQ_JOIN_ALLIANCE: {
      if (!actor || !CountryIn(c) || !actor->CanJoinAllianceByPolicy(g)) return;
      if (!AnswersAllianceOffer(server, event, c, x)) return;
      // The joiner leaves its old alliance first; the event for that names the old leader as
      // requester. Executed after the join, it could take the country out of the wrong group.
      if (CountryGroup* old = actor->alliance)
        ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_LEAVE_ALLIANCE, x, IdOf(old), old->GetLeader()));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_JOIN_ALLIANCE, c, gid, x));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      StartWar(x, c, true);
      return;
    }
    case CKQEVT_REQ_LEAVE_ALLIANCE:
      // The last member cannot leave; dissolving the alliance is a separate request. The flag of
      // the request is passed on, which the other answers here do not do.
      if (members <= 1 || !actor || !actor->CanLeaveAlliance(g)) return;
      ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_LEAVE_ALLIANCE, x, gid, x, r->flag), leader);
      return;
    case CKQEVT_REQ_INVITE_ALLIANCE: {
      Country* invited = CountryIn(c);
      if (!invited || !actor) return;
      if (invited->CanJoinAllianceByPolicy(g)) {
        // The mark is kept in the inviter's relation to the invited country, the same direction in
        // which the offer is noted on the next line.
        actor->relations.Get(c).invitationPending = 1;
        server.NoteOffer(CKQEVT_REQ_INVITE_ALLIANCE, x, c);
        ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_INVITE_ALLIANCE, c, gid, x), c);
        ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_ADD_OFFER, c, gid, x));
      }
      if (members < 2) ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      return;
    }
    case CKQEVT_REQ_ASKJOIN_ALLIANCE: {
      Country* joiner = CountryIn(c);
      // The request is put to the leader, so the leader must be in play, and the joiner's own
      // policy must allow this alliance.
      if (!joiner || !CountryIn(leader) || !joiner->CanJoinAllianceByPolicy(g)) return;
      joiner->relations.Get(leader).invitationPending = 1;
      server.NoteOffer(CKQEVT_REQ_ASKJOIN_ALLIANCE, c, leader);
      ExecDiplomatic(c, AllianceAnswer(CKQEVT_EXEC_ASKJOIN_ALLIANCE, leader, gid, c), leader);
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_ADD_OFFER, c, gid, c));
      server.QueueSendDate(c, leader);
      return;
    }
    case CKQEVT_REQ_BANNED_FROM_ALLIANCE:
      // Needs at least two live members, both countries in play, and the requester's right to
      // expel this particular member.
      if (members <= 1 || !actor || !CountryIn(c) || !actor->CanBanFromAlliance(g, c)) return;
      ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_BANNED_FROM_ALLIANCE, c, gid, x), c);
      return;
    case CKQEVT_REQ_DECLINE_ALLIANCE_OFFER:
      if (!actor || !CountryIn(c) || !actor->CanJoinAllianceByPolicy(g)) return;
      if (!AnswersAllianceOffer(server, event, c, x)) return;
      ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_DECLINE_ALLIANCE_OFFER, c, gid, x));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      return;
    case CKQEVT_REQ_DECLINE_ALLIANCE_JOIN:
      if (!CountryIn(c)) return;
      if (!AnswersAllianceOffer(server, event, c, x)) return;
      // The answer names the leader as requester, whoever sent the refusal; the offer count event
      // after it repeats the country in both roles, as the one sent with the request did.
      ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_DECLINE_ALLIANCE_JOIN, c, gid, leader));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, c));
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------
// War and peace

bool AtWarWithAnyMember(const Country& country, const CountryGroup& group) {
  // The table check comes before the relation is read, because the member's number is used as an
  // index there.
  for (const ListNode<uint32_t>* m = group.GetMembers().GetHead(); m; m = m->next)
    if (!m->deleted && InTable(m->value) && country.relations.Get(m->value).war) return true;
  return false;
}

// A faction member attacking a country of no alliance pushes it into the other faction and
// that faction's war; true when it did.
bool PushIntoFaction(uint32_t a, Country& target) {
  Globals* g = TheGlobals;
  const uint32_t t = target.GetIndex();
  // Applies when the target has no alliance, is not the exempt country, both factions exist and
  // their leaders are at war with each other. Otherwise the declaration takes its normal course.
  if (!g || target.alliance || t == kUnalignedCountry || !g->axis || !g->allies || !g->AreFactionLeadersAtWar())
    return false;
  // The target goes to the faction opposed to the attacker's. An attacker in neither faction
  // leaves this null, and nothing is pushed.
  CountryGroup* f = nullptr;
  if (g->axis->IsMember(a))
    f = g->allies;
  else if (g->allies->IsMember(a))
    f = g->axis;
  if (!f) return false;
  War* w = g->GetFactionWar();
  // Without a faction war there is nothing to join, and a target already fighting a member of that
  // faction cannot be put on its side.
  if (!w || AtWarWithAnyMember(target, *f)) return false;
  ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_JOIN_ALLIANCE, t, *f->GetTypedId(), t, 1));
  StartWar(t, f->GetLeader(), true);
  // Every machine hears of it, not the host alone.
  ExecEventNetLocal(new EventSetupWar(CKQEVT_THEY_DECLARE_WAR, CountryId(t), *w->GetTypedId(), kNullId, kNullId, a,
                                      t, 0));
  // Tells HandleSetupWar to stop: the target has entered the existing faction war, so no separate
  // war is set up for the pair.
  return true;
}

// Checks the declaration, tries the faction rule, and otherwise sets up a new war between the two
// countries. The faction rule must come first, or the target would end up with a war of its own as
// well.
void HandleSetupWar(const DiplomacyServer& server, const CKQEvent& event) {
  const auto* r = RecordOf<SetupWarPayload>(&event);
  Country* a = r ? CountryIn(r->requester) : nullptr;
  Country* t = r ? CountryIn(r->target) : nullptr;
  if (!a || !t) return;
  // A declaration is forced only by this machine's own rules; another machine's player
  // declares as his diplomacy panel lets him.
  if (IsFromAnotherMachine(event)) {
    if (!SenderMay(server, *a, kDeclareWarAction, r->target))
      return static_cast<void>(RefuseRequest(event, "the sender may not declare war now"));
  } else if (!a->CanDeclareWarOn(r->target, r->forced != 0)) {
    return;
  }
  if (PushIntoFaction(r->requester, *t)) return;
  a->relations.Get(r->target).warDeclared = 1;
  // The war and its two sides each need an id. They are drawn here and travel in the event, so the
  // machines that execute it use the same ones.
  const TypedId war = NewTypedId();
  const TypedId attackers = NewTypedId();
  const TypedId defenders = NewTypedId();
  ExecDiplomatic(r->requester,
                 new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, CountryId(r->requester), war, attackers, defenders,
                                   r->requester, r->target, 0),
                 r->target);
}

// Splits one attacker and one defender off a war. The request is dropped unless the war exists
// with both sides present.
void HandleSplitWar(const CKQEvent& event) {
  const auto* r = RecordOf<RequestSplitWarPayload>(&event);
  War* war = r ? dynamic_cast<War*>(FindObject(r->war.AsTypedId())) : nullptr;
  if (!war || !war->GetAttackers() || !war->GetDefenders()) return;
  const uint32_t x = r->attacker;
  const uint32_t y = r->defender;
  if (!InTable(x) || !InTable(y)) return;
  // The two countries must stand on opposite sides as named; the same pair in reversed roles is
  // rejected.
  if (!war->GetAttackers()->GetMembers().Contains(x) || !war->GetDefenders()->GetMembers().Contains(y)) return;
  auto* split = new SplitWarEvent(CKQEVT_SPLIT_WAR, CountryId(x));
  SplitWarPayload& p = split->Record();
  p.oldWar = r->war;
  // Two wars result, each with an attacking and a defending side, so six new ids are drawn. The
  // old war's id travels beside them.
  for (Opaque6* id : {&p.firstWar, &p.secondWar, &p.firstAttackingSide, &p.secondAttackingSide,
                      &p.firstDefendingSide, &p.secondDefendingSide})
    *id = Opaque6::From(NewTypedId());
  p.firstCountry = x;
  p.secondCountry = y;
  ExecEventNetLocal(split);
}

// The proposer made the offer and the requester answers it. Both acceptance and refusal need the
// two to be at war still, so an answer arriving after the war has ended does nothing.
void HandlePeaceAnswer(const CKQEvent& event) {
  const auto* r = RecordOf<OfferPeacePayload>(&event);
  Country* first = r ? CountryIn(r->proposer) : nullptr;
  if (!first || !InTable(r->requester) || !first->relations.Get(r->requester).war) return;
  // Another machine answers only an offer that stands, made to the country it answers for.
  if (IsFromAnotherMachine(event) && !FindPendingOffer(r->offer, r->proposer, r->requester))
    return static_cast<void>(RefuseRequest(event, "an answer to a peace never offered to the sender"));
  const uint16_t answer =
      event.GetType() == CKQEVT_REQ_ACCEPT_PEACE ? CKQEVT_EXEC_ACCEPT_PEACE : CKQEVT_EXEC_DECLINE_PEACE;
  auto* out = new OfferPeaceEvent(answer, CountryId(r->proposer), r->offer, r->requester);
  out->Record().proposer = r->proposer;
  ExecEventNetLocal(out);
}

void HandlePeaceOffer(DiplomacyServer& server, const CKQEvent& event) {
  // The cast is needed because the province entries sit in the event and not in its fixed record;
  // they are read through the event's own accessors.
  const auto* offer = dynamic_cast<const ReqCreatePeaceOfferEvent*>(&event);
  const auto* r = offer ? RecordOf<ReqCreatePeaceOfferPayload>(&event) : nullptr;
  if (!r || !CountryIn(r->from) || !CountryIn(r->to)) return;
  // The count must match the entries the message carries and stay within the map.
  if (r->pairCount != offer->GetCount() || r->pairCount > kMaxPeaceEntries) {
    NetworkRefusals().RefuseFrom(event.fromPlayer, "Peace offer of %u with %u entries dropped\n", r->from,
                                 r->pairCount);
    return;
  }
  // Two parallel lists: the owner at a position belongs to the province at the same position, and
  // both go into the new event in that order.
  std::vector<uint32_t> provinces, owners;
  for (size_t i = 0; i < offer->GetCount(); ++i) {
    provinces.push_back(offer->GetProvince(i));
    owners.push_back(offer->GetOwner(i));
  }
  if (IsFromAnotherMachine(event)) {
    // The war is looked up for the remote test, and a missing one is a refusal there. Further
    // down, a local offer with no war is still sent, with its flags unchanged.
    const auto* war = dynamic_cast<const War*>(FindObject(r->war));
    if (!SenderMay(server, *CountryIn(r->from), kSueForPeaceAction, r->to))
      return static_cast<void>(RefuseRequest(event, "the sender may not sue for peace now"));
    if (!war || !IsPeaceWithinWar(*war, r->from, r->to, provinces, owners))
      return static_cast<void>(RefuseRequest(event, "a peace outside the war it names"));
  }
  auto* answer = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, CountryId(r->from), r->offer,
                                              r->war, r->from, r->to, provinces, owners);
  ReqCreatePeaceOfferPayload& p = answer->Record();
  // The two separate-peace flags are copied because they may be cleared below, while the request
  // itself is read-only.
  uint8_t fromFlag = r->seperateFrom;
  uint8_t toFlag = r->seperateTo;
  if (War* war = dynamic_cast<War*>(FindObject(r->war)); war && war->GetAttackers() && war->GetDefenders()) {
    CountryGroup* own = war->GetAttackers();
    CountryGroup* other = war->GetDefenders();
    const uint32_t from = r->from;
    // Afterwards own is the side the offering country fights on. A country not found among the
    // attackers is taken to be a defender.
    if (!own->GetMembers().Contains(from)) std::swap(own, other);
    // A side with one live member has no allies to make a separate peace from. With one member on
    // the offering side and three on the other, the first flag is cleared and the second keeps the
    // value from the request.
    if (LiveCount(*own) <= 1) fromFlag = 0;
    if (LiveCount(*other) <= 1) toFlag = 0;
  }
  p.offerType = r->offerType;
  p.furtherWord = r->furtherWord;
  p.seperateFrom = fromFlag;
  p.seperateTo = toFlag;
  p.demanding = r->demanding;
  p.value = r->value;
  p.worth = r->worth;
  p.annexation = r->annexation;
  p.puppet = r->puppet;
  p.access = r->access;
  p.disarm = r->disarm;
  // The offer is executed before the notice is posted, since the notice refers to it by its id.
  ExecEventNetLocal(answer);
  auto* notice = new OfferPeaceEvent(CKQEVT_OFFER_PEACE, CountryId(r->to), r->offer, r->from);
  notice->Record().proposer = r->from;
  PostEventNetLocal(notice);
  server.QueueSendDate(r->from, r->to);
}

// ---------------------------------------------------------------------------------------
// Liberation

std::vector<uint32_t> LiberatedProvinces(const Country& o, const RevoltDefinition& nation) {
  // The liberator's capital and supply capital are left out even when the nation's lists contain
  // them.
  const uint32_t capital = o.GetCapital();
  const uint32_t supplyCapital = o.GetSupplyCapital();
  std::vector<uint32_t> out;
  // Applies one set of tests to both lists: the province must exist and be controlled by the
  // liberator. With foreignOnly set, provinces national to the liberator are skipped too.
  const auto take = [&](const List<int32_t>& list, bool foreignOnly) {
    for (const ListNode<int32_t>* n = list.GetHead(); n; n = n->next) {
      const auto id = static_cast<uint32_t>(n->value);
      if (n->deleted || id == capital || id == supplyCapital) continue;
      const Province* p = GetProvince(id);
      if (!p || p->controller != &o || (foreignOnly && p->IsNationalOf(&o))) continue;
      out.push_back(id);
    }
  };
  // The nation's minimum is taken regardless of national claims; the extra provinces are taken
  // when the liberator has no such claim to them.
  take(nation.minimum, false);
  take(nation.extra, true);
  return out;
}

// In the calls here the leader goes along each time; convert is 1 just where BreakUpForces hands a
// unit to the liberated nation.
void SwitchUnit(uint32_t to, const Unit& unit, uint8_t leaderGoes, uint8_t convert) {
  auto* event = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, CountryId(to));
  event->Record().unit = *unit.GetTypedId();
  event->Record().leaderGoes = leaderGoes;
  event->Record().convert = convert;
  ExecEventNetLocal(event);
}

// Called before a unit is handed over or deleted, while the pointer still refers to it. Countries
// run by the computer are not told.
void TellUnitLost(Country& o, Unit* unit) {
  if (!o.IsComputerControlled()) o.OnUnitReleased(unit);
}

bool Even() { return platform::AuthorityRand() % 2 == 0; }

// A unit without a province counts as outside the region.
bool InBreakUpRegion(const Unit& unit) {
  const Province* p = unit.GetProvince();
  return p && p->region == kBreakUpRegion;
}

// Copies the live entries, because handing over or deleting a unit changes the list a caller would
// otherwise be walking.
std::vector<Unit*> UnitsOf(const Country& o) {
  std::vector<Unit*> out;
  for (const ListNode<Unit*>* n = o.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out.push_back(n->value);
  return out;
}

// The liberated nation's own region breaks the liberator's forces up: lent units go home or
// are lost, fleets and the armies of the region or of the handed provinces change sides or
// are lost, each by an even draw. A lost unit is lost on every machine.
void BreakUpForces(Country& o, uint32_t n, const std::vector<uint32_t>& provinces) {
  for (Unit* unit : UnitsOf(o)) {
    // An earlier step may have taken it already.
    if (!FindObject(*unit->GetTypedId())) continue;
    TellUnitLost(o, unit);
    Country* controller = unit->GetController();
    if (controller && controller != &o) {
      if (Even() && InBreakUpRegion(*unit))
        PostUnitDeleteEverywhere(*unit);
      else
        SwitchUnit(controller->GetIndex(), *unit, 1, 0);
      continue;
    }
    if (unit->IsNaval()) {
      if (Even()) SwitchUnit(n, *unit, 1, 1);
      continue;
    }
    if (!unit->IsLand()) continue;
    const bool handed = std::find(provinces.begin(), provinces.end(), unit->location) != provinces.end();
    if (!InBreakUpRegion(*unit) && !handed) continue;
    if (Even())
      SwitchUnit(n, *unit, 1, 1);
    else
      PostUnitDeleteEverywhere(*unit);
  }
}

// One of the nations the sender's liberation panel offers.
bool MayLiberate(const Country& sender, uint32_t nation) {
  // Asks the same source as the panel, so a remote request for a nation not on that list can be
  // told apart.
  List<uint32_t> nations;
  sender.GetLiberatableNations(nations);
  return nations.Contains(nation);
}

// Creates the nation, hands over provinces and, if asked, the units in them, then clears divisions
// from the pool and sends the puppet message. Creation must come first: the later steps need the
// new country in play.
void HandleLiberation(const CKQEvent& event) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(&event);
  Country* o = r ? CountryIn(r->requester) : nullptr;
  const uint32_t l = r ? r->target : 0;
  // The liberated nation must have a place in the table but must not be in play yet, the opposite
  // of what the other handlers ask of a target.
  if (!o || !InTable(l) || CountryIn(l)) return;
  if (IsFromAnotherMachine(event) && !MayLiberate(*o, l))
    return static_cast<void>(RefuseRequest(event, "a nation the sender may not liberate"));
  // Kept as a number because the country is looked up again once the creation event has run.
  const uint32_t oi = r->requester;
  const uint8_t unitsChangeSides = r->firstFlag;
  const uint8_t noPuppet = r->secondFlag;
  const std::vector<uint32_t> provinces = LiberatedProvinces(*o, RevoltDefinitions[l]);
  if (provinces.empty()) return;
  // The new country receives the province list in its creation event; control of each province is
  // then changed separately in the loop below.
  auto* create = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, CountryId(oi), provinces);
  CreateCountryPayload& c = create->Record();
  c.newCountry = l;
  c.parent = oi;
  c.byte22 = 1;
  c.peacefulRelease = l == kBreakUpNation ? 1 : 0;
  c.neutralGovernment = r->thirdFlag;
  c.noDissent = noPuppet;
  ExecEventNetLocal(create);
  // Both pointers are fetched again, since executing the creation may have changed what the table
  // holds. If either is missing, the remaining steps are skipped.
  Country* n = CountryIn(l);
  o = CountryIn(oi);
  if (!n || !o) return;
  for (uint32_t id : provinces) {
    auto* change = new ProvinceEvent(CKQEVT_PROVCHANGECONTROL, CountryId(l));
    change->Record().provinceId = id;
    change->Record().peaceful = 0;
    ExecEventNetLocal(change);
    // The request's first flag decides whether units change sides; without it the loop changes
    // control of the provinces and nothing more.
    if (!unitsChangeSides) continue;
    // Handing a unit over changes the province's stack: walk a copy.
    std::vector<Unit*> here;
    if (Province* p = GetProvince(id); p && p->GetUnits())
      for (ListNode<Unit*>* u = p->GetUnits()->GetHead(); u; u = u->next)
        if (!u->deleted && u->value && u->value->GetController() == o) here.push_back(u->value);
    for (Unit* unit : here) {
      TellUnitLost(*o, unit);
      SwitchUnit(l, *unit, 1, 0);
    }
  }
  // Runs after the provinces have changed hands, and gets their list so that armies standing in
  // them can be recognised.
  if (l == kBreakUpNation) BreakUpForces(*o, l, provinces);
  const Province* capital = GetProvince(o->GetCapital());
  // Ids are gathered first and the events posted in a second loop, so the pool is not altered
  // while it is being walked.
  std::vector<TypedId> doomed;
  for (ListNode<Division*>* d = o->division_pool.GetHead(); d; d = d->next) {
    if (d->deleted || !d->value) continue;
    const Province* p = GetProvince(static_cast<uint32_t>(d->value->location));
    // Chosen are pool divisions whose location the new country now controls, and those located in
    // the liberator's capital.
    if ((p && p->controller == n) || (p && p == capital)) doomed.push_back(*d->value->GetTypedId());
  }
  for (const TypedId& id : doomed)
    PostEventNetLocal(new KillDivisionEvent(CKQEVT_KILL_DIVISION, CountryId(oi), id, kNullId, 0));
  // The message is sent as already accepted, 2 being the accepting reply, unless the request asked
  // for a nation that is no puppet.
  if (!noPuppet)
    PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, CountryId(l), kPuppetRegimeAction, 2, oi, l, 1,
                                          kNullId));
}

}  // namespace

// Adds up percentage points, without limiting the result to 0 to 100. With industry of 100 against
// 50, no dissent, belligerence 4, the same ideology and nothing else in play: 10 - 2 + 40 = 48.
float GetInfluenceChance(const Country& s, const Country& t, int32_t* modulus) {
  const uint32_t si = s.GetIndex();
  const uint32_t ti = t.GetIndex();
  int32_t m = 5;
  float chance = static_cast<float>((s.gross_ic - t.gross_ic) / 5);
  // Difficulty modifiers are fractions, so a lead of 0.1 for the sender is worth 10 points.
  chance += 100.0f * (GetDifficultyModifier(&s, kInfluenceDifficulty) - GetDifficultyModifier(&t, kInfluenceDifficulty));
  chance += t.dissent + 2.0f - s.belligerence;
  // War between the two costs 85 points; a target at war with someone else costs 10. The two do
  // not add up.
  if (t.relations.Get(si).war)
    chance -= 85.0f;
  else if (t.IsAtWar())
    chance -= 10.0f;
  // An ally of the sender is 20 points easier to influence. A member of another alliance costs 99
  // points, and its leader 150.
  if (t.alliance) {
    if (t.alliance == s.alliance)
      chance += 20.0f;
    else
      chance -= t.alliance->GetLeader() == ti ? 150.0f : 99.0f;
  }
  // Equal categories give 4 and so 40 points; four steps apart give 0. Five steps apart give -1,
  // which costs 10 points and lowers the modulus to 2.
  const int32_t d = 4 - std::abs(s.GetIdeologyCategory() - t.GetIdeologyCategory());
  if (d < 0) m = 2;
  chance += 10.0f * static_cast<float>(d);
  // A modifier of 1.0 changes nothing; 1.2 adds 20 points.
  chance += 100.0f * static_cast<float>(s.GetActionModifier(static_cast<int32_t>(kInfluenceAction), ti) - 1.0);
  if (CountryControllerTable[ti] == 0 && t.ai_preferences)
    chance -= 9.0f * static_cast<float>(t.ai_preferences->GetResistanceValue(si));
  // Callers interested in the chance alone may pass null.
  if (modulus) *modulus = m;
  return chance;
}

// Outdated proposals are dropped first, on each call. One whose expiry date is today still counts,
// because it goes once today is later than that date.
bool DiplomacyServer::TakeRelayedTrade(const DiplomaticPayload& d) {
  const GameDate today = GetGameDate();
  std::erase_if(relayedTrades, [&](const RelayedTrade& r) { return today.IsAfter(r.expires); });
  const TradeRecord goods = TradeAnswerTerms(d);
  // A proposal is stored and accepted unconditionally. At the limit the entry at the front, the
  // oldest, makes room.
  if (d.reply == 0) {
    if (relayedTrades.size() >= kMaxRelayedTrades) relayedTrades.erase(relayedTrades.begin());
    GameDate expires = today;
    expires.AddDays(kRelayedTradeDays);
    relayedTrades.push_back({d.proposer, d.addressed, goods, expires});
    return true;
  }
  // The answer must name the same two countries in the same roles and the same goods, so altered
  // terms do not match the proposal.
  const auto match = std::find_if(relayedTrades.begin(), relayedTrades.end(), [&](const RelayedTrade& r) {
    return r.proposer == d.proposer && r.addressed == d.addressed && SameGoods(r.goods, goods);
  });
  if (match == relayedTrades.end()) return false;
  // Removed on the first match, so one proposal supports one answer. Two identical proposals are
  // stored as two entries and support two.
  relayedTrades.erase(match);
  return true;
}

// Kind holds either an action number or a request's event type, so the two sets of numbers must
// not overlap for the kinds in use. Repeating an offer replaces the earlier entry and moves it to
// the newest place.
void DiplomacyServer::NoteOffer(uint16_t kind, uint32_t from, uint32_t to) {
  std::erase_if(standingOffers,
                [&](const StandingOffer& o) { return o.kind == kind && o.from == from && o.to == to; });
  // At the limit the oldest offer is forgotten; a remote answer to it is then refused as if it had
  // never been made.
  if (standingOffers.size() >= kMaxStandingOffers) standingOffers.erase(standingOffers.begin());
  standingOffers.push_back({kind, from, to});
}

// Finds and removes in one step, so a second answer to the same offer returns false. Callers must
// therefore ask once per answer.
bool DiplomacyServer::TakeOffer(uint16_t kind, uint32_t from, uint32_t to) {
  const auto match = std::find_if(standingOffers.begin(), standingOffers.end(), [&](const StandingOffer& o) {
    return o.kind == kind && o.from == from && o.to == to;
  });
  if (match == standingOffers.end()) return false;
  standingOffers.erase(match);
  return true;
}

// Remembers the wait here as well as posting the event, because the posted event has not yet
// reached the country when the next request may arrive. Waits that are over are cleared first,
// which keeps the list short.
void DiplomacyServer::QueueSendDate(uint32_t sender, uint32_t target) {
  const GameDate today = GetGameDate();
  std::erase_if(queuedWaits, [&](const QueuedWait& w) { return !w.until.IsAfter(today); });
  if (queuedWaits.size() >= kMaxQueuedWaits) queuedWaits.erase(queuedWaits.begin());
  queuedWaits.push_back({sender, target, WeekAhead()});
  PostEventNetLocal(SendDate(sender, target));
}

// A wait queued on day 10 runs until day 17: it holds while that date lies ahead and no longer
// counts once it is reached. This function changes nothing; expired entries stay until
// QueueSendDate clears them.
bool DiplomacyServer::IsWaiting(uint32_t sender, uint32_t target) const {
  const GameDate today = GetGameDate();
  return std::any_of(queuedWaits.begin(), queuedWaits.end(), [&](const QueuedWait& w) {
    return w.sender == sender && w.target == target && w.until.IsAfter(today);
  });
}

// Returns 0 in every case. On a machine without authority the event is ignored, so the lists of
// trades, offers and waits fill up on the authority alone.
int DiplomacyServer::HandleEvent(CKQEvent* event) {
  if (!event || !IsAuthority()) return 0;
  const uint16_t type = event->GetType();
  for (const Forwarding& row : kForwardings)
    if (row.request == type) {
      HandleForwarding(*this, *event, row);
      return 0;
    }
  // Types handled neither by the table nor by a case fall through to the default and have no
  // effect.
  switch (type) {
    case CKQEVT_DIPLOMATIC_EVENT:
      HandleMessage(*this, *event);
      break;
    case CKQEVT_GET_TECH:
      HandleGetTech(*this, *event);
      break;
    case CKQEVT_REQ_OFFER_ANNEXATION:
    case CKQEVT_REQ_SET_ANNEXATION:
    case CKQEVT_REQ_DECLINE_ANNEXATION:
      HandleAnnexation(*this, *event);
      break;
    case CKQEVT_REQ_DESTROY_ALLIANCE:
    case CKQEVT_REQ_JOIN_ALLIANCE:
    case CKQEVT_REQ_LEAVE_ALLIANCE:
    case CKQEVT_REQ_INVITE_ALLIANCE:
    case CKQEVT_REQ_ASKJOIN_ALLIANCE:
    case CKQEVT_REQ_BANNED_FROM_ALLIANCE:
    case CKQEVT_REQ_DECLINE_ALLIANCE_OFFER:
    case CKQEVT_REQ_DECLINE_ALLIANCE_JOIN:
      HandleAlliance(*this, *event);
      break;
    case CKQEVT_REQ_SETUP_WAR:
      HandleSetupWar(*this, *event);
      break;
    case CKQEVT_REQUEST_SPLIT_WAR: HandleSplitWar(*event); break;
    case CKQEVT_REQ_ACCEPT_PEACE:
    case CKQEVT_REQ_DECLINE_PEACE: HandlePeaceAnswer(*event); break;
    case CKQEVT_REQ_CREATE_PEACE_OFFER:
      HandlePeaceOffer(*this, *event);
      break;
    case CKQEVT_LIBERATE_VASSAL: HandleLiberation(*event); break;
    default: break;
  }
  return 0;
}
