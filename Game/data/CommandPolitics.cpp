// Politics and diplomacy commands: ministers, policy and government, relations, treaties,
// wars, puppets and alliances.
#include "core/FloatConversion.h"
#include "core/GameDate.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/CommandHost.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/Treaty.h"

namespace {

// Commands give only a person's number; these constants supply the type half of the identity, so
// leader 12 and minister 12 stay apart.
constexpr uint16_t kLeaderIdType = 6;
constexpr uint16_t kMinisterIdType = 9;

// Diplomatic action codes the commands send.
constexpr uint32_t kActionCoup = 7;
constexpr uint32_t kActionPuppet = 16;
constexpr uint32_t kActionNonAggression = 19;
constexpr uint32_t kActionCancelNonAggression = 20;
constexpr uint32_t kActionCancelTrade = 22;
// Diplomatic puts this answer into the events it builds, so they carry a finished agreement rather
// than an open offer.
constexpr uint32_t kAnswerConcluded = 2;

TypedId Person(uint16_t type, int32_t which) { return TypedId(type, static_cast<uint32_t>(which)); }
uint32_t U32(int32_t v) { return static_cast<uint32_t>(v); }

// The receiver's index is also written into the payload beside the proposer's, so `to` sets both
// the address and the second party.
CKQEvent* Diplomatic(const Country& to, uint32_t action, uint32_t proposer, uint32_t value, const TypedId& object) {
  return new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, *to.GetTypedId(), action, kAnswerConcluded, proposer,
                             to.GetIndex(), value, object);
}

// The record's `country` is the receiver, while the `country` argument lands in `requester`: the
// newcomer for a join, the alliance's leader for a leave.
CKQEvent* AllianceMember(uint16_t type, const Country& to, const TypedId& alliance, uint32_t country) {
  auto* event = new AllianceMemberEvent(type, *to.GetTypedId());
  event->Record().country = to.GetIndex();
  event->Record().alliance = alliance;
  event->Record().requester = country;
  event->Record().flag = 0;
  return event;
}

// Four cases by who belongs to an alliance. Everything the cases decide on is read before
// the first join or leave changes the member lists.
void Alliance(const EventCommand& c, Country& self) {
  // An index outside the country table, or the country itself, ends the command with no event.
  Country* target = CommandCountry(c.which);
  if (!target || target == &self) return;
  const uint32_t C = self.GetIndex(), T = target->GetIndex();
  CountryGroup* const ours = self.alliance;
  CountryGroup* const theirs = target->alliance;
  const TypedId ourId = ours ? *ours->GetTypedId() : kNullId;
  const TypedId theirId = theirs ? *theirs->GetTypedId() : kNullId;
  // The zeros for a country without an alliance are placeholders; the leaders and the count are
  // used only where the alliance exists.
  const uint32_t ourLeader = ours ? ours->GetLeader() : 0;
  const uint32_t theirLeader = theirs ? theirs->GetLeader() : 0;
  const uint32_t theirCount = theirs ? theirs->GetMembers().GetCount() : 0;
  // True only if the target itself leads the Axis or the Allies; an ordinary member of either does
  // not count.
  const bool targetLeadsFaction = theirs && theirLeader == T && (theirs->IsAxis() || theirs->IsAllies());
  // `to` receives the event and `joining` is the country that enters. The event is processed at
  // once, so the membership has changed before the next step runs.
  const auto join = [](Country& to, const TypedId& alliance, uint32_t joining) {
    ExecEventNetLocal(AllianceMember(CKQEVT_EXEC_JOIN_ALLIANCE, to, alliance, joining));
  };
  const auto leave = [](Country& to, const TypedId& alliance, uint32_t leader) {
    ExecEventNetLocal(AllianceMember(CKQEVT_EXEC_LEAVE_ALLIANCE, to, alliance, leader));
  };
  if (ours && theirs) {
    // Nothing to do inside one shared alliance; a target whose alliance has a single member is
    // left alone too.
    if (ours == theirs || theirCount == 1) return;
    // Decides who moves: towards a target leading the Axis or the Allies this country changes
    // sides, otherwise the target does. The mover leaves its old alliance before it joins the new
    // one.
    if (targetLeadsFaction) {
      leave(self, ourId, ourLeader);
      join(*target, theirId, C);
      // In all the cases here the first argument is the country that has just joined and the
      // second the one it joined.
      StartWar(C, T, true);
    } else {
      leave(*target, theirId, theirLeader);
      join(self, ourId, T);
      StartWar(T, C, true);
    }
  } else if (ours) {
    join(self, ourId, T);
    StartWar(T, C, true);
  } else if (theirs) {
    join(*target, theirId, C);
    StartWar(C, T, true);
  } else {
    // The identity is made first so that the creation and the join name the same alliance. The
    // creation has to be processed before the join, which refers to it.
    const TypedId fresh = NewTypedId();
    ExecEventNetLocal(new CreateAllianceEvent(CKQEVT_CREATE_ALLIANCE, *self.GetTypedId(), fresh, C, GetGameDate(), 0, 0));
    join(self, fresh, T);
    StartWar(T, C, true);
  }
}

// The two countries of a treaty command: A = which, B = where; both required.
bool TreatyParties(const EventCommand& c, Country*& a, Country*& b) {
  // Both pointers are written even on failure, and either may then be null.
  a = CommandCountry(c.which);
  b = CommandCountry(c.where);
  return a && b;
}

// Takes both parties from the command, so the country running the list plays no part. The events
// are queued behind the list.
void Treaties(const EventCommand& c) {
  Country *a = nullptr, *b = nullptr;
  if (!TreatyParties(c, a, b)) return;
  const uint32_t A = a->GetIndex(), B = b->GetIndex();
  switch (c.type) {
    // A guarantees B, and the event goes to B. Breaking the guarantee, below, is addressed to A
    // with B in the record.
    case 232: {
      auto* event = new EventDiplomaticRequest(CKQEVT_EXEC_GUARANTEE, *b->GetTypedId());
      event->Record().target = B;
      event->Record().requester = A;
      event->Record().firstFlag = 1;
      PostEventNetLocal(event);
      return;
    }
    case 233: {
      auto* event = new BreakGuaranteeEvent(CKQEVT_BREAK_GUARANTEE, *a->GetTypedId());
      event->Record().country = B;
      event->Record().nationalProvinces = 1;
      PostEventNetLocal(event);
      return;
    }
    case 238: {
      CKQEvent* event = Diplomatic(*b, kActionNonAggression, A, 0, kNullId);
      // Diplomatic was given the null id, and a new identity is put in its place here. The cast
      // holds because Diplomatic creates exactly this class.
      static_cast<EventDiplomatic*>(event)->Record().object = NewTypedId();
      PostEventNetLocal(event);
      return;
    }
    case 239: PostEventNetLocal(Diplomatic(*b, kActionCancelNonAggression, A, 0, kNullId)); return;
    case 240: {
      List<Treaty*>* treaties = GetTreatyList();
      if (!treaties) return;
      // Sends one cancellation for each live trade treaty joining A and B. They are queued, not
      // processed here, so the list does not change under the loop and reading the next node stays
      // valid.
      for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next) {
        const Treaty* t = n->value;
        if (n->deleted || !t || t->type != Treaty::kTrade || !t->Joins(A, B)) continue;
        PostEventNetLocal(Diplomatic(*b, kActionCancelTrade, A, 0, *t->GetTypedId()));
      }
      return;
    }
    default: return;
  }
}

// Borrows the guarantee event's payload for tag changes and the end of a puppet or mastery;
// `nationalProvinces` then merely holds the flag.
CKQEvent* Flagged(uint16_t type, const TypedId& to, uint32_t country, uint8_t flag) {
  auto* event = new BreakGuaranteeEvent(type, to);
  event->Record().country = country;
  event->Record().nationalProvinces = flag;
  return event;
}

// One builder for skill and loyalty events of both leaders and ministers. The event class is
// chosen by the caller and must match the event type passed with it.
template <class E>
CKQEvent* PersonValue(uint16_t type, const TypedId& to, const TypedId& person, int32_t value) {
  auto* event = new E(type, to);
  // Settled at compile time by the payload's fields: one with a `leader` field takes the person
  // there, any other must have a `minister` field or the code does not compile.
  if constexpr (requires { event->Record().leader; })
    event->Record().leader = person;
  else
    event->Record().minister = person;
  event->Record().value = U32(value);
  return event;
}

// True means the type belongs here, even if nothing was sent; false lets Diplomacy try it.
bool Government(const EventCommand& c, Country& self) {
  const TypedId& me = *self.GetTypedId();
  // Ten consecutive types map to 0 through 9: 39 passes 0 and 48 passes 9. They share one call and
  // so are handled ahead of the switch.
  if (c.type >= 39 && c.type <= 48) {
    self.PostChangeMinister(U32(c.type - 39), Person(kMinisterIdType, c.which), 0);
    return true;
  }
  switch (c.type) {
    // Here the position comes from the truncated value, not from the command type, and `which` is
    // the minister.
    case 49: self.PostAddMinister(U32(TruncateToInt32(c.value)), Person(kMinisterIdType, c.which)); return true;
    case 51: {
      auto* event = new PurgeEvent(CKQEVT_PURGE, me);
      event->Record().ministers = U32(c.which);
      event->Record().leaders = U32(NearestToInt32(c.value));
      PostEventNetLocal(event);
      return true;
    }
    case 52: {
      auto* event = new DissentEvent(CKQEVT_DISSENT, me);
      // The payload stores the float's bits, so fractions survive; a plain integer conversion
      // would lose them.
      event->Record().change = PayloadBits(c.value);
      PostEventNetLocal(event);
      return true;
    }
    case 53: {
      auto* event = new RegimeFallsEvent(CKQEVT_REGIME_FALLS, me);
      event->Record().value14 = U32(c.which);
      PostEventNetLocal(event);
      return true;
    }
    case 54:
      PostEventNetLocal(PersonValue<SetLeaderSkillEvent>(CKQEVT_SET_LEADER_SKILL, me, Person(kLeaderIdType, c.which),
                                                         NearestToInt32(c.value)));
      return true;
    case 55:
      PostEventNetLocal(PersonValue<SetMinisterSkillEvent>(CKQEVT_SET_MINISTER_SKILL, me,
                                                           Person(kMinisterIdType, c.which), NearestToInt32(c.value)));
      return true;
    case 65:
      PostEventNetLocal(PersonValue<SetLeaderLoyaltyEvent>(CKQEVT_SET_LEADER_LOYALTY, me,
                                                           Person(kLeaderIdType, c.which), NearestToInt32(c.value)));
      return true;
    case 66:
      PostEventNetLocal(PersonValue<SetMinisterLoyaltyEvent>(CKQEVT_SET_MINISTER_LOYALTY, me,
                                                             Person(kMinisterIdType, c.which), NearestToInt32(c.value)));
      return true;
    case 57: {
      auto* event = new CivilWarEvent(CKQEVT_CIVIL_WAR, me);
      // A zero token sends 0 whatever `which` holds.
      event->Record().breakaway = c.GetWhichToken() != 0 ? U32(c.which) : 0;
      PostEventNetLocal(event);
      return true;
    }
    case 62: {
      auto* event = new DetectUnitsEvent(CKQEVT_DETECT_UNITS, me);
      // The two operands swap order: the rounded value fills the first field and `which` the
      // second.
      event->Record().value14 = U32(NearestToInt32(c.value));
      event->Record().value18 = U32(c.which);
      PostEventNetLocal(event);
      return true;
    }
    case 63:
    case 64: {
      // The cast to the shared payload base gives both arms of the conditional one type, so the
      // record can be filled in once below.
      auto* event = c.type == 63 ? static_cast<PayloadEvent<OrderIdPayload>*>(
                                       new RevealLeaderLoyaltyEvent(CKQEVT_REVEAL_LEADER_LOYALTY, me))
                                 : new RevealMinisterLoyaltyEvent(CKQEVT_REVEAL_MINISTER_LOYALTY, me);
      event->Record().object = Person(c.type == 63 ? kLeaderIdType : kMinisterIdType, c.which);
      PostEventNetLocal(event);
      return true;
    }
    case 10: ExecEventNetLocal(Flagged(CKQEVT_CHANGE_TAG, me, U32(c.which), 1)); return true;
    case 1: {
      // A duration counted from the zero date; no months given means a year.
      GameDate duration;
      duration.AddMonths(c.which < 1 ? 12 : c.which);
      auto* event = new ChangeModifierEvent(CKQEVT_CHANGE_MODIFIER, me);
      // Truncated toward zero and sent as unsigned bits: -2.5 travels as the pattern of -2.
      event->Record().amount = U32(TruncateToInt32(c.value));
      event->Record().duration = duration;
      PostEventNetLocal(event);
      return true;
    }
    case 206:
      // The name stays a file of the ai folder: the loader refuses anything else.
      if (self.IsComputerControlled()) self.LoadAIFile(c.GetName());
      return true;
    case 33:
      // Without an installed host, or with a negative index, the command does nothing but still
      // counts as handled.
      if (CommandHost* host = GetCommandHost(); host && c.which >= 0)
        host->SetKingCountryValue(self, U32(c.which), 10000.0f);
      return true;
    default: return false;
  }
}

// Runs for the types Government refused. False passes the command on to the territory and then the
// forces commands.
bool Diplomacy(const EventCommand& c, Country& self) {
  const TypedId& me = *self.GetTypedId();
  const uint32_t C = self.GetIndex();
  switch (c.type) {
    case 11:
    case 12:
    case 50:
    case 223:
    case 224:
    case 225: {
      // Shared with a starting technology's effects; during play relations and belligerence
      // wait behind the list.
      CommandEvent built = BuildLoadOnlyEvent(c, self);
      // BuildLoadOnlyEvent marks its events Now. Only these three are moved to the queue; 223 and
      // 224 stay immediate, and 225 has sent its own request. An empty result is ignored by
      // PostCommandEvent.
      if (c.type == 11 || c.type == 12 || c.type == 50) built.posting = CommandPosting::Queued;
      PostCommandEvent(built);
      return true;
    }
    case 7: {
      auto* event = new ReqOfferAnnexationEvent(CKQEVT_EXEC_SET_ANNEXATION, me);
      event->Record().offerer = C;
      event->Record().other = U32(c.which);
      event->Record().setProvinceDate = 1;
      // Any value above 0 sets the flag; 0 and negative values clear it.
      event->Record().annexAll = c.value > 0 ? 1 : 0;
      PostEventNetLocal(event);
      return true;
    }
    case 91:
    case 93: {
      auto* event = c.type == 91 ? static_cast<PayloadEvent<PeacePayload>*>(new PeaceEvent(CKQEVT_PEACE, me))
                                 : new AccessEvent(CKQEVT_ACCESS, me);
      event->Record().country = U32(c.which);
      // Only the peace event has this flag set from the value; the access event is posted with the
      // field as constructed.
      if (c.type == 91) event->Record().thisCountryOnly = c.value > 0 ? 1 : 0;
      PostEventNetLocal(event);
      return true;
    }
    case 32:
      // Processed here only: the diplomacy server of this machine sends what follows.
      ExecEvent(new EventSetupWar(CKQEVT_REQ_SETUP_WAR, kDiplomacyReceiverId, kNullId, kNullId, kNullId, C,
                                  U32(c.which), 1));
      return true;
    case 35:
      // The index is checked before use. The last argument is false here, while the alliance
      // command passes true.
      if (CommandCountry(c.which)) StartWar(C, U32(c.which), false);
      return true;
    case 34:
      // The two tests run opposite ways: the first flag is 1 for a value of 0 or less, the last is
      // 1 for a `when` above 0.
      self.PostLiberateVassal(U32(c.which), c.value <= 0 ? 1 : 0, 1, c.when > 0 ? 1 : 0);
      return true;
    case 94:
    case 95:
      // The event goes to the target with this country as proposer. The payload value is 1 for a
      // coup and 0 for a puppet.
      if (Country* target = CommandCountry(c.which))
        PostEventNetLocal(Diplomatic(*target, c.type == 94 ? kActionPuppet : kActionCoup, C, c.type == 95 ? 1 : 0,
                                     kNullId));
      return true;
    case 228:
      // A country outside any alliance has nothing to leave. The leader is passed as requester, as
      // in the leave step of the alliance command.
      if (const CountryGroup* group = self.alliance)
        ExecEventNetLocal(AllianceMember(CKQEVT_EXEC_LEAVE_ALLIANCE, self, *group->GetTypedId(), group->GetLeader()));
      return true;
    // Ending its own puppet status needs no second country, so 0 is sent; 230 names the other
    // country in `which`.
    case 229: ExecEventNetLocal(Flagged(CKQEVT_END_PUPPET, me, 0, 1)); return true;
    case 230: ExecEventNetLocal(Flagged(CKQEVT_END_MASTERY, me, U32(c.which), 1)); return true;
    case 231: self.PostRevokeMilitaryAccessRequest(U32(c.which)); return true;
    case 232:
    case 233:
    case 238:
    case 239:
    case 240: Treaties(c); return true;
    case 6: Alliance(c, self); return true;
    default: return false;
  }
}

}  // namespace

// The second call is made only if the first refuses the type. The two handle separate types, so a
// command runs once; false makes ExecuteCommand try the territory commands next.
bool RunPoliticsCommand(const EventCommand& c, CommandContext& run) {
  return Government(c, run.country) || Diplomacy(c, run.country);
}
