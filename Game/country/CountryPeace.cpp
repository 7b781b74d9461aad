// Peace offers: created (222), put to a country (192), accepted (220) and declined (221).
// Once every recipient accepted, the terms are carried out and the war ends or the separate
// parties leave it.
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/Peace.h"
#include "rules/RelationFlags.h"
#include "rules/RequestHelpers.h"
#include "rules/War.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kPoliticalMapMode = 3;
constexpr uint32_t kPuppetRegimeAction = 16;
constexpr uint32_t kReturnNationalProvincesType = 1;
const TypedId kDiplomacyServerId(2, 9);

// Indices arrive in messages and offers, so they are checked as unsigned before the cast; a bad
// one becomes null and callers skip it.
Country* CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

// Besides finding the object, it requires the offer to be in the global list still. An answer that
// arrives after the offer was settled therefore finds nothing and is ignored.
Peace* FindOffer(const CKQEvent* event) {
  const auto* record = RecordOf<OfferPeacePayload>(event);
  if (!record || record->offer.IsNull()) return nullptr;
  auto* offer = dynamic_cast<Peace*>(FindObject(record->offer));
  return offer && TheGlobals && TheGlobals->peaceOffers.Contains(offer) ? offer : nullptr;
}

// The list owns the offers, and only an offer really taken out of it is deleted. The caller's
// pointer is dead afterwards, so whatever is still needed must be read before.
void DestroyOffer(Peace* offer) {
  if (TheGlobals && TheGlobals->peaceOffers.Remove(offer)) delete offer;
}

std::string NameOf(uint32_t index) {
  const Country* c = CountryAt(index);
  return c ? std::string(c->GetName()) : std::string();
}

// One side of the offer as it is carried out.
PeaceParty PartyOf(War& war, uint32_t country, uint8_t separate) {
  // A country in neither group gets no side, which OnExecAcceptPeace tests for. The side and
  // scores point into the war, so the party must not be used after the war is deleted.
  PeaceParty party;
  party.separate = separate;
  party.country = country;
  if (war.GetAttackers() && war.GetAttackers()->GetMembers().Contains(country)) {
    party.side = war.GetAttackers();
    party.scores = &war.attackerScores;
  } else if (war.GetDefenders() && war.GetDefenders()->GetMembers().Contains(country)) {
    party.side = war.GetDefenders();
    party.scores = &war.defenderScores;
  }
  return party;
}

// Someone making a separate peace speaks for itself; otherwise the side's leader does.
uint32_t Representative(const PeaceParty& party) {
  return party.separate || !party.side ? party.country : party.side->GetLeader();
}

// The terms as other players read them.
std::string TermsText(const Peace& offer, const PeaceParty& giving, const PeaceParty& taking) {
  const std::string giver = NameOf(giving.country);
  const std::string taker = NameOf(taking.country);
  if (offer.annexation) return FormatCheckedArgs(GetText("PEACETERM_ANNEX"), {giver.c_str(), taker.c_str()});
  const uint32_t count = offer.provinceCount < Peace::kMaxProvinces ? offer.provinceCount : Peace::kMaxProvinces;
  if (count == 0) return GetText("PEACETERM_QUO");
  const uint32_t givingLeader = giving.side ? giving.side->GetLeader() : 0;
  std::string text;
  // Runs backwards, and the test before the decrement keeps the unsigned counter from wrapping.
  // Three provinces read as third, second and first, joined by a comma and an ampersand and closed
  // by a full stop.
  for (uint32_t i = count; i-- > 0;) {
    const Province* p = GetProvince(offer.provinces[i]);
    std::string name = p ? p->GetName() : "";
    if (p && p->owner && p->owner->GetIndex() != givingLeader && !giving.separate)
      name = FormatCheckedArgs("%s (%s)", {name.c_str(), p->owner->GetName()});
    // A new owner of 0 stands for the taking country, as it does when the provinces are handed
    // over.
    const uint32_t newOwner = offer.newOwners[i] ? offer.newOwners[i] : taking.country;
    text += FormatCheckedArgs(GetText("PEACETERM_PROV"), {name.c_str(), NameOf(newOwner).c_str()});
    text += i >= 2 ? ", " : i == 1 ? " & " : ". ";
  }
  const std::string takingRep = NameOf(Representative(taking));
  for (auto [set, key] : {std::pair{offer.access, "PEACETERM_ACCESS"}, std::pair{offer.puppet, "PEACETERM_PUPPET"},
                          std::pair{offer.disarm, "PEACETERM_DISARM"}})
    if (set) text += FormatCheckedArgs(GetText(key), {giver.c_str(), takingRep.c_str()});
  return text;
}

}  // namespace

int Country::OnExecCreatePeaceOffer(CKQEvent* event) {
  const auto* offerEvent = dynamic_cast<const ReqCreatePeaceOfferEvent*>(event);
  const auto* record = offerEvent ? RecordOf<ReqCreatePeaceOfferPayload>(event) : nullptr;
  if (!record || !TheGlobals) return 3;
  // The id comes with the message and the later answers find the offer by it, so a null id or one
  // already in use can't be accepted.
  if (record->offer.IsNull() || FindObject(record->offer)) {
    SaveDebugLog("Peace offer with an unusable id dropped\n");
    return 3;
  }
  auto* offer = new Peace(record->offer);
  offer->war = record->war;
  offer->from = record->from;
  offer->to = record->to;
  offer->type = record->offerType;
  offer->furtherWord = record->furtherWord;
  offer->seperateFrom = record->seperateFrom;
  offer->seperateTo = record->seperateTo;
  offer->demanding = record->demanding;
  offer->value = record->value;
  offer->worth = record->worth;
  offer->annexation = record->annexation;
  offer->puppet = record->puppet;
  offer->access = record->access;
  offer->disarm = record->disarm;
  // The pairs the message really holds, and no more than the offer has room for.
  const size_t pairs = offerEvent->GetCount();
  for (size_t i = 0; i < pairs && offer->AddProvince(offerEvent->GetProvince(i), offerEvent->GetOwner(i)); ++i) {
  }
  TheGlobals->peaceOffers.AddTail(offer);
  RecomputeRelationFlags();
  return 3;
}

int Country::OnOfferPeace(CKQEvent* event) {
  // Counts how many answers to wait for, one for each country asked. The accept and decline
  // handlers compare their totals with it.
  if (Peace* offer = FindOffer(event)) ++offer->recipients;
  return 3;
}

int Country::OnExecDeclinePeace(CKQEvent* event) {
  Peace* offer = FindOffer(event);
  if (!offer) return 3;
  if (IsLocalPlayer())
    if (Country* receiver = CountryAt(offer->to))
      NotifyPlayerTexts(21, offer->to, {receiver->GetName(), receiver->GetName()}, receiver->GetCapital());
  ++offer->declined;
  // One refusal already rules out the peace, but the offer stays until the last answer is in: of
  // three recipients, one yes and two no remove it at the third answer.
  if (offer->accepted + offer->declined >= offer->recipients) DestroyOffer(offer);
  return 3;
}

int Country::OnExecAcceptPeace(CKQEvent* event) {
  Peace* offer = FindOffer(event);
  if (!offer) return 3;
  ++offer->accepted;
  if (offer->accepted != offer->recipients) {
    if (offer->accepted + offer->declined >= offer->recipients) DestroyOffer(offer);
    return 3;
  }
  const uint32_t self = GetIndex();
  const uint32_t f = offer->from;
  const uint32_t t = offer->to;
  std::vector<uint32_t> peacemakers;
  if (War* war = relations.FindWarWith(t)) {
    CountryGroup* attackers = war->GetAttackers();
    CountryGroup* defenders = war->GetDefenders();
    auto sideSize = [&](uint32_t c) {
      if (attackers && attackers->GetMembers().Contains(c)) return attackers->GetMembers().GetCount();
      if (defenders && defenders->GetMembers().Contains(c)) return defenders->GetMembers().GetCount();
      return 0u;
    };
    // A side of one member has nobody to leave behind.
    if (sideSize(f) <= 1) offer->seperateFrom = 0;
    if (sideSize(t) <= 1) offer->seperateTo = 0;
    const PeaceParty fParty = PartyOf(*war, f, offer->seperateFrom);
    const PeaceParty tParty = PartyOf(*war, t, offer->seperateTo);
    if (!fParty.side || !tParty.side) {
      DestroyOffer(offer);
      return 3;
    }
    for (const PeaceParty* party : {&fParty, &tParty}) {
      if (party->separate)
        peacemakers.push_back(party->country);
      else
        for (uint32_t m : MembersOf(party->side)) peacemakers.push_back(m);
    }
    const PeaceParty& giving = offer->demanding ? tParty : fParty;
    const PeaceParty& taking = offer->demanding ? fParty : tParty;
    Country* receiver = CountryAt(t);
    const std::string nameT = receiver ? receiver->GetName() : "";
    const uint32_t capT = receiver ? receiver->GetCapital() : 0;
    if (IsLocalPlayer()) {
      // The other side's name heads it; the lines name both sides, as the others' message does.
      NotifyPlayerTexts(20, t, {nameT, nameT, NameOf(f)}, capT);
      // His diplomacy panel shows the peace at once.
      if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshDiplomacyPanel();
    } else {
      NotifyPlayerTexts(43, t, {nameT, nameT, NameOf(f), TermsText(*offer, giving, taking)}, capT);
    }

    // The terms.
    if (offer->annexation && receiver) receiver->annexation_pending = 1;
    if (offer->type == kReturnNationalProvincesType && receiver) {
      std::vector<uint32_t> ids;
      for (const ListNode<uint32_t>* n = receiver->national_provinces.GetHead(); n; n = n->next)
        if (!n->deleted) ids.push_back(n->value);
      for (uint32_t id : ids)
        if (Province* p = GetProvince(id); p && p->owner == this) p->ChangeOwner(receiver, 0);
    }
    const uint32_t count = offer->provinceCount < Peace::kMaxProvinces ? offer->provinceCount : Peace::kMaxProvinces;
    for (uint32_t i = 0; i < count; ++i) {
      Province* p = GetProvince(offer->provinces[i]);
      if (!p) continue;
      Country* n = CountryAt(offer->newOwners[i] ? offer->newOwners[i] : taking.country);
      if (n && !p->IsNationalOf(n)) {
        if (attackers && attackers->GetMembers().Contains(n->GetIndex())) n->AddBelligerence(1.0f);
        n->AddBelligerence(0.5f);
      }
      if (p->owner) p->owner->AddBelligerence(-1.0f);
      if (n) p->ChangeOwner(n, 0);
    }
    const uint32_t givingRep = Representative(giving);
    const uint32_t takingRep = Representative(taking);
    if (offer->access)
      if (Country* taker = CountryAt(takingRep)) taker->relations.Get(givingRep).SetAccess(1);
    if (IsAuthority()) {
      if (offer->puppet)
        PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, givingRep), kPuppetRegimeAction, 2,
                                              self, givingRep, 0, kNullId));
      // The giver's units go on every machine, not on this one alone: their deletion is queued
      // for all, behind the peace.
      if (offer->disarm)
        if (Country* giver = CountryAt(givingRep))
          for (ListNode<Unit*>* n = giver->units.GetHead(); n; n = n->next)
            if (!n->deleted && n->value) PostUnitDeleteEverywhere(*n->value);
    }

    // The peace itself.
    if (!giving.separate && !taking.separate) {
      for (uint32_t m : MembersOf(giving.side))
        for (uint32_t n : MembersOf(taking.side)) {
          if (Country* cm = CountryAt(m)) cm->MakePeaceWith(n);
          if (Country* cn = CountryAt(n)) cn->MakePeaceWith(m);
          ReturnOccupiedProvinces(m, n);
          ReturnOccupiedProvinces(n, m);
          AIEventRouter::Broadcast2(AIEventRouter::kPeace, m, n);
        }
      if (TheGlobals && TheGlobals->wars.Remove(war)) delete war;
    } else if (giving.separate != taking.separate) {
      const PeaceParty& leaving = giving.separate ? giving : taking;
      const PeaceParty& staying = giving.separate ? taking : giving;
      MakeSeparatePeace(leaving, staying);
    } else {
      const bool fAttacks = attackers && attackers->GetMembers().Contains(f);
      const uint32_t a = fAttacks ? f : t;
      const uint32_t d = fAttacks ? t : f;
      ReturnOccupiedProvinces(a, d);
      ReturnOccupiedProvinces(d, a);
      if (Country* ca = CountryAt(a)) ca->MakePeaceWith(d);
      if (Country* cd = CountryAt(d)) cd->MakePeaceWith(a);
      if (IsAuthority()) {
        auto* split = new RequestSplitWarEvent(CKQEVT_REQUEST_SPLIT_WAR, kDiplomacyServerId);
        split->Record().war = Opaque6::From(*war->GetTypedId());
        split->Record().attacker = a;
        split->Record().defender = d;
        ExecEvent(split);
      }
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, a, d);
    }
  }
  if (offer->annexation) AnnexCountry(t, 0, 0);
  DestroyOffer(offer);
  if (TheMap && TheMap->GetMapMode() == kPoliticalMapMode)
    TheMap->ApplyMapMode(kPoliticalMapMode, TheMap->GetMapModeCountry());
  for (Country* c : CountryTable)
    if (c && c->IsLocalPlayer()) c->OnDiplomacyChanged();
  if (TheMap) TheMap->Invalidate();
  RecomputeRelationFlags();
  for (uint32_t m : peacemakers)
    if (Country* c = CountryAt(m)) c->ReviewUnitsAfterWarChange();
  return 3;
}
