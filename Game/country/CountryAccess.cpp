// Military access, guarantees and the puppet link: the executing events the diplomacy
// server sends, applied on every machine; the message comes before the payment.
#include <string>

#include "country/Country.h"
#include "country/CountryMessages.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"

namespace {

// Carries out diplomatic changes that have already been decided: each handler runs on the country
// the event is applied to and takes the other country from the event's record. The state they
// share is the pair's relation entries, the puppet's master field and the military_control table.
// Access and guarantee handlers change or keep the relation, tell the local player, then charge
// one side through Pay. Every handler returns 3, even when a bad record makes it do nothing.
enum AccessAction : uint32_t {
  kAskForMilitaryAccess = 8,
  kCancelMilitaryAccess = 9,
  kRevokeMilitaryAccess = 10,
  kGuaranteeIndependence = 14,
};

// The other country of an execution event; none when it is not in play.
Country* OtherOf(const CKQEvent* event) {
  const auto* record = RecordOf<DiplomaticRequestPayload>(event);
  return record ? GetCountryByIndex(static_cast<int32_t>(record->requester)) : nullptr;
}

// The price comes from the payer's own relations, with the other country as target, and is negated
// for AddMoney: a cost of 5 is booked as -5. Swapping the two countries would charge the wrong
// treasury.
void Pay(Country& payer, uint32_t action, const Country& other) {
  payer.AddMoney(-static_cast<float>(payer.relations.GetDiplomaticActionCost(action, 0, &other)));
}

// The "us" form when R is the player's, else the "other" form when O is not.
void TellAccess(const Country& r, const Country& o, int32_t us, int32_t other, const std::string& lead) {
  const std::string name = o.GetName();
  if (r.IsLocalPlayer())
    NotifyPlayerTexts(us, o.GetIndex(), {lead, name}, 0);
  else if (!o.IsLocalPlayer())
    NotifyPlayerTexts(other, o.GetIndex(), {lead, name, r.GetName()}, 0);
}

}  // namespace

int Country::OnExecAcceptMilitaryAccess(CKQEvent* event) {
  Country* other = OtherOf(event);
  if (!other || other == this) return 3;
  relations.Get(other->GetIndex()).SetAccess(1);
  TellAccess(*this, *other, 97, 99, other->GetName());
  Pay(*this, kAskForMilitaryAccess, *other);
  return 3;
}

// A refusal leaves the relation entry alone but costs the same as an acceptance, since both charge
// kAskForMilitaryAccess.
int Country::OnExecDeclineMilitaryAccess(CKQEvent* event) {
  Country* other = OtherOf(event);
  if (!other || other == this) return 3;
  if (IsLocalPlayer()) NotifyPlayerTexts(98, other->GetIndex(), {other->GetName(), other->GetName()}, 0);
  Pay(*this, kAskForMilitaryAccess, *other);
  return 3;
}

int Country::OnExecCancelMilitaryAccess(CKQEvent* event) {
  Country* other = OtherOf(event);
  if (!other || other == this) return 3;
  // This clears the entry that acceptance set, seen from the other side: accepting on A with B in
  // the record writes A's entry for B, and cancelling on B with A in the record resets it. Hence
  // the payer is also the other country here.
  other->relations.Get(GetIndex()).SetAccess(0);
  TellAccess(*this, *other, 100, 101, other->GetName());
  Pay(*other, kCancelMilitaryAccess, *this);
  return 3;
}

int Country::OnExecRevokeMilitaryAccess(CKQEvent* event) {
  Country* other = OtherOf(event);
  if (!other || other == this) return 3;
  relations.Get(other->GetIndex()).SetAccess(0);
  TellAccess(*this, *other, 102, 103, "");
  Pay(*this, kRevokeMilitaryAccess, *other);
  return 3;
}

int Country::OnExecGuarantee(CKQEvent* event) {
  Country* other = OtherOf(event);
  if (!other || other == this) return 3;
  // The guarantee is kept as a date in the guarantor's entry for this country, and the guarantor
  // pays. OnBreakGuarantee, run on the guarantor, rewrites that same entry.
  other->relations.Get(GetIndex()).date = GetGameDate();
  if (IsLocalPlayer())
    NotifyPlayerTexts(95, other->GetIndex(), {other->GetName(), other->GetName()}, 0);
  else if (other->IsLocalPlayer())
    NotifyPlayerTexts(96, other->GetIndex(), {GetName(), GetName()}, 0);
  Pay(*other, kGuaranteeIndependence, *this);
  return 3;
}

int Country::OnBreakGuarantee(CKQEvent* event) {
  const auto* record = RecordOf<BreakGuaranteePayload>(event);
  // The index is compared unsigned, so a negative number stored in the record shows up as a huge
  // one and is refused along with kCountryCount itself.
  if (!record || record->country >= static_cast<uint32_t>(kCountryCount)) return 3;
  // Moved ten years back rather than removed: the five-year test fails at once.
  GameDate broken = GetGameDate();
  broken.AddYears(-10);
  relations.Get(record->country).date = broken;
  return 3;
}

// Runs on the puppet and needs nothing from the event: it drops the master and empties the whole
// military_control table, whereas OnEndMastery resets one entry of it.
int Country::OnEndPuppet(CKQEvent* event) {
  static_cast<void>(event);
  relations.master = 0;
  military_control.Clear();
  return 3;
}

// The same separation run on the master: the puppet comes from the record, and only this country's
// entry in its military_control is reset.
int Country::OnEndMastery(CKQEvent* event) {
  const auto* record = RecordOf<BreakGuaranteePayload>(event);
  Country* puppet = record ? GetCountryByIndex(static_cast<int32_t>(record->country)) : nullptr;
  if (!puppet) return 3;
  puppet->relations.master = 0;
  puppet->military_control[GetIndex()] = 0;
  return 3;
}
