#include "rules/DiplomacyServer.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kInfluenceAction = 6;
constexpr uint32_t kTradeAction = 18;
constexpr uint32_t kTradeAgreementAction = 21;
constexpr uint32_t kPuppetRegimeAction = 16;
constexpr int32_t kInfluenceDifficulty = 8;
// The country the factions never pull in, the nation whose liberation breaks up its
// liberator's forces, and the region where that happens.
constexpr uint32_t kUnalignedCountry = 163;
constexpr uint32_t kBreakUpNation = 47;
constexpr int32_t kBreakUpRegion = 33;
constexpr uint16_t kMaxPeaceEntries = 2608;

// A country in play; none for an index outside the table.
Country* CountryIn(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }
bool InTable(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount); }

TypedId CountryId(uint32_t index) { return TypedId(3, index); }
TypedId IdOf(const CountryGroup* group) { return group ? *group->GetTypedId() : kNullId; }

CountryGroup* FindGroup(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<CountryGroup*>(FindObject(id));
}

GameDate WeekAhead() {
  GameDate date = GetGameDate();
  date.AddDays(7);
  return date;
}

// The sender may not act on the target again before a week has passed.
CKQEvent* SendDate(uint32_t sender, uint32_t target) {
  return new SetSendDateEvent(CKQEVT_SET_SEND_DATE, CountryId(sender), target, WeekAhead());
}

// The acting country executes its send date towards the index, then the answer.
void ExecDiplomatic(uint32_t acting, CKQEvent* answer, uint32_t towards) {
  if (Country* country = CountryIn(acting))
    country->PostWithSendDate(answer, towards);
  else
    delete answer;
}

CKQEvent* AllianceAnswer(uint16_t type, uint32_t to, const TypedId& alliance, uint32_t acting, uint8_t flag = 0) {
  auto* event = new AllianceMemberEvent(type, CountryId(to));
  event->Record().country = to;
  event->Record().alliance = alliance;
  event->Record().requester = acting;
  event->Record().flag = flag;
  return event;
}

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

void HandleMessage(const CKQEvent& event, const std::function<bool(const DiplomaticPayload&)>& takeTrade) {
  const auto* d = RecordOf<DiplomaticPayload>(&event);
  Country* s = d ? CountryIn(d->proposer) : nullptr;
  Country* t = d ? CountryIn(d->addressed) : nullptr;
  if (!s || !t) return;
  if ((d->action == kTradeAction || d->action == kTradeAgreementAction) && !takeTrade(*d)) {
    NetworkRefusals().Refuse("Trade answer of %u to %u matches no proposal: dropped\n", d->addressed, d->proposer);
    return;
  }
  int response = platform::AuthorityRand() % 5 + 1;
  if (d->action == kInfluenceAction && s->money > 0.0f) response = InfluenceResponse(*s, *t);
  PostEventNetLocal(SendDate(d->proposer, d->addressed));
  if (d->action == kTradeAction || d->action == kTradeAgreementAction) {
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

void HandleGetTech(const CKQEvent& event) {
  const auto* r = RecordOf<GetTechPayload>(&event);
  // Only between countries in play.
  if (!r || !CountryIn(r->giver) || !CountryIn(r->target)) return;
  auto* answer = new GetTechEvent(CKQEVT_GET_TECH, CountryId(r->target));
  answer->Record().technology = r->technology;
  answer->Record().giver = r->giver;
  answer->Record().target = r->target;
  ExecEventNetLocal(answer);
  PostEventNetLocal(SendDate(r->giver, r->target));
}

enum class SendDateWhen { Never, Queued, AtOnce };

struct Forwarding {
  uint16_t request;
  uint16_t answer;
  SendDateWhen sendDate;
};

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

void HandleForwarding(const CKQEvent& event, const Forwarding& row) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(&event);
  if (!r || !CountryIn(r->target) || !CountryIn(r->requester)) return;
  auto* answer = new EventDiplomaticRequest(row.answer, CountryId(r->target));
  answer->Record().target = r->target;
  answer->Record().requester = r->requester;
  answer->Record().firstFlag = 1;
  answer->Record().secondFlag = 0;
  answer->Record().thirdFlag = 0;
  ExecEventNetLocal(answer);
  if (row.sendDate == SendDateWhen::Queued) PostEventNetLocal(SendDate(r->requester, r->target));
  if (row.sendDate == SendDateWhen::AtOnce) ExecEventNetLocal(SendDate(r->requester, r->target));
}

void HandleAnnexation(const CKQEvent& event) {
  const auto* r = RecordOf<ReqOfferAnnexationPayload>(&event);
  Country* a = r ? CountryIn(r->offerer) : nullptr;
  if (!a || !CountryIn(r->other)) return;
  uint16_t answer = 0;
  uint32_t to = r->offerer;
  switch (event.GetType()) {
    case CKQEVT_REQ_OFFER_ANNEXATION:
      if (!a->CanOfferAnnexation(r->other)) return;
      answer = CKQEVT_EXEC_OFFER_ANNEXATION;
      to = r->other;
      break;
    case CKQEVT_REQ_SET_ANNEXATION:
      if (!a->CanOfferAnnexation(r->other)) return;
      answer = CKQEVT_EXEC_SET_ANNEXATION;
      break;
    default:
      answer = CKQEVT_EXEC_DECLINE_ANNEXATION;
      break;
  }
  auto* out = new ReqOfferAnnexationEvent(answer, CountryId(to));
  out->Record().offerer = r->offerer;
  out->Record().other = r->other;
  ExecEventNetLocal(out);
}

// ---------------------------------------------------------------------------------------
// Alliances

void HandleAlliance(const CKQEvent& event) {
  const auto* r = RecordOf<AllianceMemberPayload>(&event);
  CountryGroup* g = r ? FindGroup(r->alliance) : nullptr;
  if (!g || g->kind != CountryGroup::kAlliance) return;
  const size_t members = LiveCount(*g);
  if (members == 0) return;
  const uint32_t c = r->country;
  const uint32_t x = r->requester;
  Country* actor = CountryIn(x);
  const uint32_t leader = g->GetLeader();
  const TypedId gid = *g->GetTypedId();
  switch (event.GetType()) {
    case CKQEVT_REQ_DESTROY_ALLIANCE:
      if (x != leader || !actor) return;
      ExecDiplomatic(leader, AllianceAnswer(CKQEVT_EXEC_DESTROY_ALLIANCE, x, gid, x), leader);
      return;
    case CKQEVT_REQ_JOIN_ALLIANCE: {
      if (!actor || !CountryIn(c) || !actor->CanJoinAllianceByPolicy(g)) return;
      if (CountryGroup* old = actor->alliance)
        ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_LEAVE_ALLIANCE, x, IdOf(old), old->GetLeader()));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_JOIN_ALLIANCE, c, gid, x));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      StartWar(x, c, true);
      return;
    }
    case CKQEVT_REQ_LEAVE_ALLIANCE:
      if (members <= 1 || !actor || !actor->CanLeaveAlliance(g)) return;
      ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_LEAVE_ALLIANCE, x, gid, x, r->flag), leader);
      return;
    case CKQEVT_REQ_INVITE_ALLIANCE: {
      Country* invited = CountryIn(c);
      if (!invited || !actor) return;
      if (invited->CanJoinAllianceByPolicy(g)) {
        actor->relations.Get(c).invitationPending = 1;
        ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_INVITE_ALLIANCE, c, gid, x), c);
        ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_ADD_OFFER, c, gid, x));
      }
      if (members < 2) ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      return;
    }
    case CKQEVT_REQ_ASKJOIN_ALLIANCE: {
      Country* joiner = CountryIn(c);
      if (!joiner || !CountryIn(leader) || !joiner->CanJoinAllianceByPolicy(g)) return;
      joiner->relations.Get(leader).invitationPending = 1;
      ExecDiplomatic(c, AllianceAnswer(CKQEVT_EXEC_ASKJOIN_ALLIANCE, leader, gid, c), leader);
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_ADD_OFFER, c, gid, c));
      PostEventNetLocal(SendDate(c, leader));
      return;
    }
    case CKQEVT_REQ_BANNED_FROM_ALLIANCE:
      if (members <= 1 || !actor || !CountryIn(c) || !actor->CanBanFromAlliance(g, c)) return;
      ExecDiplomatic(x, AllianceAnswer(CKQEVT_EXEC_BANNED_FROM_ALLIANCE, c, gid, x), c);
      return;
    case CKQEVT_REQ_DECLINE_ALLIANCE_OFFER:
      if (!actor || !CountryIn(c) || !actor->CanJoinAllianceByPolicy(g)) return;
      ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_DECLINE_ALLIANCE_OFFER, c, gid, x));
      ExecEventNetLocal(AllianceAnswer(CKQEVT_ALLIANCE_SUB_OFFER, c, gid, x));
      return;
    case CKQEVT_REQ_DECLINE_ALLIANCE_JOIN:
      if (!CountryIn(c)) return;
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
  for (const ListNode<uint32_t>* m = group.GetMembers().GetHead(); m; m = m->next)
    if (!m->deleted && InTable(m->value) && country.relations.Get(m->value).war) return true;
  return false;
}

// A faction member attacking a country of no alliance pushes it into the other faction and
// that faction's war; true when it did.
bool PushIntoFaction(uint32_t a, Country& target) {
  Globals* g = TheGlobals;
  const uint32_t t = target.GetIndex();
  if (!g || target.alliance || t == kUnalignedCountry || !g->axis || !g->allies || !g->AreFactionLeadersAtWar())
    return false;
  CountryGroup* f = nullptr;
  if (g->axis->IsMember(a))
    f = g->allies;
  else if (g->allies->IsMember(a))
    f = g->axis;
  if (!f) return false;
  War* w = g->GetFactionWar();
  if (!w || AtWarWithAnyMember(target, *f)) return false;
  ExecEventNetLocal(AllianceAnswer(CKQEVT_EXEC_JOIN_ALLIANCE, t, *f->GetTypedId(), t, 1));
  StartWar(t, f->GetLeader(), true);
  // Every machine hears of it, not the host alone.
  ExecEventNetLocal(new EventSetupWar(CKQEVT_THEY_DECLARE_WAR, CountryId(t), *w->GetTypedId(), kNullId, kNullId, a,
                                      t, 0));
  return true;
}

void HandleSetupWar(const CKQEvent& event) {
  const auto* r = RecordOf<SetupWarPayload>(&event);
  Country* a = r ? CountryIn(r->requester) : nullptr;
  Country* t = r ? CountryIn(r->target) : nullptr;
  if (!a || !t || !a->CanDeclareWarOn(r->target, r->forced != 0)) return;
  if (PushIntoFaction(r->requester, *t)) return;
  a->relations.Get(r->target).warDeclared = 1;
  const TypedId war = NewTypedId();
  const TypedId attackers = NewTypedId();
  const TypedId defenders = NewTypedId();
  ExecDiplomatic(r->requester,
                 new EventSetupWar(CKQEVT_EXEC_SETUP_WAR, CountryId(r->requester), war, attackers, defenders,
                                   r->requester, r->target, 0),
                 r->target);
}

void HandleSplitWar(const CKQEvent& event) {
  const auto* r = RecordOf<RequestSplitWarPayload>(&event);
  War* war = r ? dynamic_cast<War*>(FindObject(r->war.AsTypedId())) : nullptr;
  if (!war || !war->GetAttackers() || !war->GetDefenders()) return;
  const uint32_t x = r->attacker;
  const uint32_t y = r->defender;
  if (!InTable(x) || !InTable(y)) return;
  if (!war->GetAttackers()->GetMembers().Contains(x) || !war->GetDefenders()->GetMembers().Contains(y)) return;
  auto* split = new SplitWarEvent(CKQEVT_SPLIT_WAR, CountryId(x));
  SplitWarPayload& p = split->Record();
  p.oldWar = r->war;
  for (Opaque6* id : {&p.firstWar, &p.secondWar, &p.firstAttackingSide, &p.secondAttackingSide,
                      &p.firstDefendingSide, &p.secondDefendingSide})
    *id = Opaque6::From(NewTypedId());
  p.firstCountry = x;
  p.secondCountry = y;
  ExecEventNetLocal(split);
}

void HandlePeaceAnswer(const CKQEvent& event) {
  const auto* r = RecordOf<OfferPeacePayload>(&event);
  Country* first = r ? CountryIn(r->proposer) : nullptr;
  if (!first || !InTable(r->requester) || !first->relations.Get(r->requester).war) return;
  const uint16_t answer =
      event.GetType() == CKQEVT_REQ_ACCEPT_PEACE ? CKQEVT_EXEC_ACCEPT_PEACE : CKQEVT_EXEC_DECLINE_PEACE;
  auto* out = new OfferPeaceEvent(answer, CountryId(r->proposer), r->offer, r->requester);
  out->Record().proposer = r->proposer;
  ExecEventNetLocal(out);
}

void HandlePeaceOffer(const CKQEvent& event) {
  const auto* offer = dynamic_cast<const ReqCreatePeaceOfferEvent*>(&event);
  const auto* r = offer ? RecordOf<ReqCreatePeaceOfferPayload>(&event) : nullptr;
  if (!r || !CountryIn(r->from) || !CountryIn(r->to)) return;
  // The count must match the entries the message carries and stay within the map.
  if (r->pairCount != offer->GetCount() || r->pairCount > kMaxPeaceEntries) {
    NetworkRefusals().Refuse("Peace offer of %u with %u entries dropped\n", r->from, r->pairCount);
    return;
  }
  std::vector<uint32_t> provinces, owners;
  for (size_t i = 0; i < offer->GetCount(); ++i) {
    provinces.push_back(offer->GetProvince(i));
    owners.push_back(offer->GetOwner(i));
  }
  auto* answer = new ReqCreatePeaceOfferEvent(CKQEVT_EXEC_CREATE_PEACE_OFFER, CountryId(r->from), r->offer,
                                              r->war, r->from, r->to, provinces, owners);
  ReqCreatePeaceOfferPayload& p = answer->Record();
  uint8_t fromFlag = r->seperateFrom;
  uint8_t toFlag = r->seperateTo;
  if (War* war = dynamic_cast<War*>(FindObject(r->war)); war && war->GetAttackers() && war->GetDefenders()) {
    CountryGroup* own = war->GetAttackers();
    CountryGroup* other = war->GetDefenders();
    const uint32_t from = r->from;
    if (!own->GetMembers().Contains(from)) std::swap(own, other);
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
  ExecEventNetLocal(answer);
  auto* notice = new OfferPeaceEvent(CKQEVT_OFFER_PEACE, CountryId(r->to), r->offer, r->from);
  notice->Record().proposer = r->from;
  PostEventNetLocal(notice);
  PostEventNetLocal(SendDate(r->from, r->to));
}

// ---------------------------------------------------------------------------------------
// Liberation

std::vector<uint32_t> LiberatedProvinces(const Country& o, const RevoltDefinition& nation) {
  const uint32_t capital = o.GetCapital();
  const uint32_t supplyCapital = o.GetSupplyCapital();
  std::vector<uint32_t> out;
  const auto take = [&](const List<int32_t>& list, bool foreignOnly) {
    for (const ListNode<int32_t>* n = list.GetHead(); n; n = n->next) {
      const auto id = static_cast<uint32_t>(n->value);
      if (n->deleted || id == capital || id == supplyCapital) continue;
      const Province* p = GetProvince(id);
      if (!p || p->controller != &o || (foreignOnly && p->IsNationalOf(&o))) continue;
      out.push_back(id);
    }
  };
  take(nation.minimum, false);
  take(nation.extra, true);
  return out;
}

void SwitchUnit(uint32_t to, const Unit& unit, uint8_t leaderGoes, uint8_t convert) {
  auto* event = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, CountryId(to));
  event->Record().unit = *unit.GetTypedId();
  event->Record().leaderGoes = leaderGoes;
  event->Record().convert = convert;
  ExecEventNetLocal(event);
}

void TellUnitLost(Country& o, Unit* unit) {
  if (!o.IsComputerControlled()) o.OnUnitReleased(unit);
}

bool Even() { return platform::AuthorityRand() % 2 == 0; }

bool InBreakUpRegion(const Unit& unit) {
  const Province* p = unit.GetProvince();
  return p && p->region == kBreakUpRegion;
}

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

void HandleLiberation(const CKQEvent& event) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(&event);
  Country* o = r ? CountryIn(r->requester) : nullptr;
  const uint32_t l = r ? r->target : 0;
  if (!o || !InTable(l) || CountryIn(l)) return;
  const uint32_t oi = r->requester;
  const uint8_t unitsChangeSides = r->firstFlag;
  const uint8_t noPuppet = r->secondFlag;
  const std::vector<uint32_t> provinces = LiberatedProvinces(*o, RevoltDefinitions[l]);
  if (provinces.empty()) return;
  auto* create = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, CountryId(oi), provinces);
  CreateCountryPayload& c = create->Record();
  c.newCountry = l;
  c.parent = oi;
  c.byte22 = 1;
  c.peacefulRelease = l == kBreakUpNation ? 1 : 0;
  c.neutralGovernment = r->thirdFlag;
  c.noDissent = noPuppet;
  ExecEventNetLocal(create);
  Country* n = CountryIn(l);
  o = CountryIn(oi);
  if (!n || !o) return;
  for (uint32_t id : provinces) {
    auto* change = new ProvinceEvent(CKQEVT_PROVCHANGECONTROL, CountryId(l));
    change->Record().provinceId = id;
    change->Record().peaceful = 0;
    ExecEventNetLocal(change);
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
  if (l == kBreakUpNation) BreakUpForces(*o, l, provinces);
  const Province* capital = GetProvince(o->GetCapital());
  std::vector<TypedId> doomed;
  for (ListNode<Division*>* d = o->division_pool.GetHead(); d; d = d->next) {
    if (d->deleted || !d->value) continue;
    const Province* p = GetProvince(static_cast<uint32_t>(d->value->location));
    if ((p && p->controller == n) || (p && p == capital)) doomed.push_back(*d->value->GetTypedId());
  }
  for (const TypedId& id : doomed)
    PostEventNetLocal(new KillDivisionEvent(CKQEVT_KILL_DIVISION, CountryId(oi), id, kNullId, 0));
  if (!noPuppet)
    PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, CountryId(l), kPuppetRegimeAction, 2, oi, l, 1,
                                          kNullId));
}

}  // namespace

float GetInfluenceChance(const Country& s, const Country& t, int32_t* modulus) {
  const uint32_t si = s.GetIndex();
  const uint32_t ti = t.GetIndex();
  int32_t m = 5;
  float chance = static_cast<float>((s.gross_ic - t.gross_ic) / 5);
  chance += 100.0f * (GetDifficultyModifier(&s, kInfluenceDifficulty) - GetDifficultyModifier(&t, kInfluenceDifficulty));
  chance += t.dissent + 2.0f - s.belligerence;
  if (t.relations.Get(si).war)
    chance -= 85.0f;
  else if (t.IsAtWar())
    chance -= 10.0f;
  if (t.alliance) {
    if (t.alliance == s.alliance)
      chance += 20.0f;
    else
      chance -= t.alliance->GetLeader() == ti ? 150.0f : 99.0f;
  }
  const int32_t d = 4 - std::abs(s.GetIdeologyCategory() - t.GetIdeologyCategory());
  if (d < 0) m = 2;
  chance += 10.0f * static_cast<float>(d);
  chance += 100.0f * static_cast<float>(s.GetActionModifier(static_cast<int32_t>(kInfluenceAction), ti) - 1.0);
  if (CountryControllerTable[ti] == 0 && t.ai_preferences)
    chance -= 9.0f * static_cast<float>(t.ai_preferences->GetResistanceValue(si));
  if (modulus) *modulus = m;
  return chance;
}

bool DiplomacyServer::TakeRelayedTrade(const DiplomaticPayload& d) {
  const GameDate today = GetGameDate();
  std::erase_if(relayedTrades, [&](const RelayedTrade& r) { return today.IsAfter(r.expires); });
  const TradeRecord goods = TradeAnswerTerms(d);
  if (d.reply == 0) {
    if (relayedTrades.size() >= kMaxRelayedTrades) relayedTrades.erase(relayedTrades.begin());
    GameDate expires = today;
    expires.AddDays(kRelayedTradeDays);
    relayedTrades.push_back({d.proposer, d.addressed, goods, expires});
    return true;
  }
  const auto match = std::find_if(relayedTrades.begin(), relayedTrades.end(), [&](const RelayedTrade& r) {
    return r.proposer == d.proposer && r.addressed == d.addressed && SameGoods(r.goods, goods);
  });
  if (match == relayedTrades.end()) return d.reply != 2;
  relayedTrades.erase(match);
  return true;
}

int DiplomacyServer::HandleEvent(CKQEvent* event) {
  if (!event || !IsAuthority()) return 0;
  const uint16_t type = event->GetType();
  for (const Forwarding& row : kForwardings)
    if (row.request == type) {
      HandleForwarding(*event, row);
      return 0;
    }
  switch (type) {
    case CKQEVT_DIPLOMATIC_EVENT:
      HandleMessage(*event, [this](const DiplomaticPayload& d) { return TakeRelayedTrade(d); });
      break;
    case CKQEVT_GET_TECH: HandleGetTech(*event); break;
    case CKQEVT_REQ_OFFER_ANNEXATION:
    case CKQEVT_REQ_SET_ANNEXATION:
    case CKQEVT_REQ_DECLINE_ANNEXATION: HandleAnnexation(*event); break;
    case CKQEVT_REQ_DESTROY_ALLIANCE:
    case CKQEVT_REQ_JOIN_ALLIANCE:
    case CKQEVT_REQ_LEAVE_ALLIANCE:
    case CKQEVT_REQ_INVITE_ALLIANCE:
    case CKQEVT_REQ_ASKJOIN_ALLIANCE:
    case CKQEVT_REQ_BANNED_FROM_ALLIANCE:
    case CKQEVT_REQ_DECLINE_ALLIANCE_OFFER:
    case CKQEVT_REQ_DECLINE_ALLIANCE_JOIN: HandleAlliance(*event); break;
    case CKQEVT_REQ_SETUP_WAR: HandleSetupWar(*event); break;
    case CKQEVT_REQUEST_SPLIT_WAR: HandleSplitWar(*event); break;
    case CKQEVT_REQ_ACCEPT_PEACE:
    case CKQEVT_REQ_DECLINE_PEACE: HandlePeaceAnswer(*event); break;
    case CKQEVT_REQ_CREATE_PEACE_OFFER: HandlePeaceOffer(*event); break;
    case CKQEVT_LIBERATE_VASSAL: HandleLiberation(*event); break;
    default: break;
  }
  return 0;
}
