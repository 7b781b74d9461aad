// Country::OnDiplomaticEvent: the agreements two countries make through the diplomacy
// server (military control, territorial demands, trades, pacts and their cancellations),
// then the common tail that charges a proposal and rebuilds the relation flags.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryEvents.h"
#include "country/CountryMessages.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/RelationFlags.h"
#include "rules/ResourceBundle.h"
#include "rules/Treaty.h"
#include "world/LocalPlayerSide.h"
#include "world/Province.h"

namespace {

enum DiplomaticAction : uint32_t {
  kInfluenceNation = 6,
  kCoupNation = 7,
  kAssumeMilitaryControl = 11,
  kCancelMilitaryControl = 12,
  kAnnexNation = 15,
  kPuppetRegime = 16,
  kDemandTerritory = 17,
  kTrade = 18,
  kOfferNonAggression = 19,
  kCancelNonAggression = 20,
  kOfferTradeAgreement = 21,
  kCancelTradeAgreement = 22,
  kCancelPeaceTreaty = 23,
  kReleasePuppet = 25,
};

constexpr uint32_t kDeclined = 1;
constexpr uint32_t kAccepted = 2;
// The days a traded division waits before it may serve its new owner.
constexpr int32_t kTradeTransferDays = 29;

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

float FloatBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The sender's and the receiver's view of one agreement: every message names R's capital.
struct Parties {
  Country& r;
  Country& a;
  uint32_t R() const { return r.GetIndex(); }
  uint32_t A() const { return a.GetIndex(); }
  std::string NameR() const { return r.GetName(); }
  std::string NameA() const { return a.GetName(); }
};

// The frustration changes on R's entry and is copied to A's, like the relation value.
void AddFrustration(const Parties& p, float delta) {
  Relation& mine = p.r.relations.Get(p.A());
  mine.SetFrustration(mine.GetFrustration() + delta);
  p.a.relations.Get(p.R()).SetFrustration(mine.GetFrustration());
}

void Tell(int32_t type, uint32_t country, std::vector<std::string> texts, uint32_t province) {
  NotifyPlayerTexts(type, country, texts, province);
}

// The three forms of a message of an agreement: R's player, A's player, or neither.
struct MessageForms {
  int32_t toR, toA, other;
};

// The "us" form for R's player, the "we" form for A's player, else the "other" form; the
// first two name the other party, the third both, and the extras follow.
void TellAgreement(const Parties& p, const MessageForms& forms, bool aFirst, const std::vector<std::string>& extra,
                   const char* lead = "") {
  const uint32_t cap = p.r.GetCapital();
  auto with = [&](std::vector<std::string> texts) {
    texts.insert(texts.end(), extra.begin(), extra.end());
    return texts;
  };
  const bool rLocal = p.r.IsLocalPlayer();
  const bool aLocal = p.a.IsLocalPlayer();
  if (aFirst && aLocal)
    Tell(forms.toA, p.R(), with({lead, p.NameR()}), cap);
  else if (rLocal)
    Tell(forms.toR, p.A(), with({lead, p.NameA()}), cap);
  else if (!aFirst && aLocal)
    Tell(forms.toA, p.R(), with({lead, p.NameR()}), cap);
  else
    Tell(forms.other, p.R(), with({"", p.NameA(), p.NameR()}), cap);
}

// R's national provinces that A owns, as "PEACEPROV" names joined by ", " and "INVAND".
std::vector<uint32_t> NationalProvincesHeldBy(const Country& r, const Country& a) {
  std::vector<uint32_t> ids;
  for (const ListNode<uint32_t>* n = r.national_provinces.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    const Province* province = GetProvince(n->value);
    if (province && province->owner == &a) ids.push_back(n->value);
  }
  return ids;
}

std::vector<uint32_t> DemandedProvinces(const Parties& p) { return NationalProvincesHeldBy(p.r, p.a); }

std::string ProvinceListText(const std::vector<uint32_t>& ids) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += i + 1 == ids.size() ? GetText("INVAND") : ", ";
    const Province* province = GetProvince(ids[i]);
    text += FormatCheckedArgs(GetText("PEACEPROV"), {province ? province->GetName() : ""});
  }
  return text;
}

// The payload's amount of a resource kind (0 oil .. 5 supplies); a value that is no number
// counts as nothing.
float TradeAmount(const DiplomaticPayload& d, int32_t kind) {
  const uint32_t bits[] = {d.oil, d.energy, d.metal, d.rareMaterials, d.money, d.supplies};
  const float amount = FloatBits(bits[kind]);
  return std::isfinite(amount) ? amount : 0.0f;
}

// The payer gives amount; the receiver gets factor times what actually left the payer's
// stock (a short stock gives less; money may go below zero and is paid in full).
void Transfer(Country& payer, Country& receiver, int32_t kind, float amount, float factor) {
  const float before = payer.GetStockpile(kind);
  payer.AddToStockpile(kind, -amount);
  const float paid = kind == 4 ? amount : before - payer.GetStockpile(kind);
  receiver.AddToStockpile(kind, paid * factor);
}

void GiveProvince(uint32_t province, Country& to) {
  if (province == 0 || province > 0x7FFFFFFFu || !GetProvince(province)) return;
  auto* event = new ProvinceEvent(CKQEVT_PROVGIVEN, *to.GetTypedId());
  event->Record().provinceId = province;
  event->Record().peaceful = 0;
  ExecEvent(event);
}

void GiveTechnology(uint32_t technology, Country& to) {
  if (technology == 0 || technology > 0x7FFFFFFFu) return;
  to.GetBlueprints()->AddTail(TypedId(17, technology));
}

// Every division of the giver's units with that id moves to the receiver at 1 % strength
// and no organisation; a unit left empty goes.
void MoveDivision(Country& giver, Country& receiver, uint32_t type, uint32_t id) {
  if (id == 0 || id > 0x7FFFFFFFu || type > 0xFFFFu) return;
  const TypedId wanted(static_cast<uint16_t>(type), id);
  struct Found {
    Unit* unit;
    Division* division;
  };
  std::vector<Found> found;
  for (ListNode<Unit*>* u = giver.units.GetHead(); u; u = u->next) {
    if (u->deleted || !u->value) continue;
    for (ListNode<Division*>* d = u->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && *d->value->GetTypedId() == wanted) found.push_back({u->value, d->value});
  }
  for (const Found& f : found) {
    Division& division = *f.division;
    const bool alone = f.unit->divisions.GetCount() == 1;
    if (division.max_strength > 0.0f)
      giver.AddManpower(division.GetModelManpower() * division.strength / division.max_strength);
    division.owner = &receiver;
    division.country = receiver.GetIndex();
    auto* remove = new DivisionEvent(CKQEVT_REMOVE_DIVISION, *receiver.GetTypedId());
    remove->Record().holder = wanted;
    remove->Record().division = wanted;
    remove->Record().province = 0;
    remove->Record().days = 30;
    ExecEvent(remove);
    GameDate ready = GetGameDate();
    ready.AddDays(static_cast<int32_t>(std::lround(GetMiscEconomy(kTradeTransferDays))));
    division.transferDate = ready;
    division.transferState = 0;
    if (const DivisionModel* model = receiver.GetUnitModel(division.type, division.model)) division.ApplyModel(*model);
    division.SetStrength(division.max_strength * 0.01f);
    division.SetOrganisation(0.0f);
    if (alone) {
      f.unit->deleteRequested = 1;
      giver.DeleteUnit(f.unit);
    }
  }
}

Treaty* FindTreaty(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<Treaty*>(FindObject(id));
}

Treaty* NewTreaty(const TypedId& id, uint32_t type, uint32_t first, uint32_t second) {
  auto* treaty = new Treaty(id);
  treaty->Init(type);
  treaty->first = first;
  treaty->second = second;
  return treaty;
}

void AcceptTrade(const Parties& p, const DiplomaticPayload& d) {
  const float factor = (p.r.per_country_factor[p.A()] + p.a.per_country_factor[p.R()]) * 0.5f;
  for (int32_t kind = 0; kind < kResourceKinds; ++kind) {
    const float amount = TradeAmount(d, kind);
    if (amount < 0.0f)
      Transfer(p.r, p.a, kind, -amount, factor);
    else if (amount > 0.0f)
      Transfer(p.a, p.r, kind, amount, factor);
  }
  if (d.proposerRecurring || d.addressedRecurring) {
    Treaty* treaty = NewTreaty(d.object, Treaty::kTrade, p.R(), p.A());
    float* recurring[] = {&treaty->oil, &treaty->energy, &treaty->metal, &treaty->rareMaterials, &treaty->money,
                          &treaty->supplies};
    for (int32_t kind = 0; kind < kResourceKinds; ++kind) {
      const float amount = TradeAmount(d, kind);
      if ((d.proposerRecurring && amount > 0.0f) || (d.addressedRecurring && amount < 0.0f)) *recurring[kind] = amount;
    }
    AddTreaty(treaty);
    p.r.relations.Get(p.A()).trade = 1;
    p.a.relations.Get(p.R()).trade = 1;
  }
  // Slots of five: provinces, technologies, then divisions (id and type halves apart).
  for (int s = 0; s < 5; ++s) {
    GiveProvince(d.tradeAmounts[0][s], p.r);
    GiveProvince(d.tradeAmounts[1][s], p.a);
    GiveTechnology(d.tradeAmounts[2][s], p.r);
    GiveTechnology(d.tradeAmounts[3][s], p.a);
    MoveDivision(p.a, p.r, d.tradeAmounts[5][s], d.tradeAmounts[4][s]);
    MoveDivision(p.r, p.a, d.tradeAmounts[7][s], d.tradeAmounts[6][s]);
  }
}

}  // namespace

std::string Country::FormatNationalProvincesHeldBy(const Country& holder) const {
  return ProvinceListText(NationalProvincesHeldBy(*this, holder));
}

int Country::OnDiplomaticEvent(CKQEvent* event) {
  const auto* d = RecordOf<DiplomaticPayload>(event);
  if (!d) return 3;
  Country* actor = d->proposer < static_cast<uint32_t>(kCountryCount) ? CountryAt(d->proposer) : nullptr;
  if (!actor || actor == this) {
    SaveDebugLog("Diplomatic event %u for %u names no other acting country (%u)\n", d->action, GetIndex(),
                 d->proposer);
    return 3;
  }
  const Parties p{*this, *actor};
  const uint32_t reply = d->reply;
  switch (d->action) {
    case kAssumeMilitaryControl:
      if (reply == kAccepted) {
        actor->military_control[GetIndex()] = 1;
        TellAgreement(p, {72, 70, 71}, false, {});
        AddRelation(p.A(), -20.0f);
      } else if (reply == kDeclined) {
        TellAgreement(p, {75, 73, 74}, false, {});
        AddFrustration(p, 5.0f);
      }
      break;
    case kCancelMilitaryControl:
      actor->military_control[GetIndex()] = 0;
      military_control[p.A()] = 0;
      TellAgreement(p, {78, 76, 77}, false, {});
      break;
    case kAnnexNation:
      // Neither a cost nor the statistics of the country that is gone.
      ApplyAnnexNation(*actor);
      return 3;
    case kInfluenceNation: ApplyInfluence(*actor, d->value); break;
    case kCoupNation: ApplyCoup(*actor, d->value); break;
    case kPuppetRegime: ApplyPuppetRegime(*actor, d->addressed, d->value); break;
    case kReleasePuppet: ApplyReleasePuppet(*actor); break;
    case kDemandTerritory:
      if (reply == kAccepted) {
        const std::vector<uint32_t> ids = DemandedProvinces(p);
        TellAgreement(p, {66, 64, 65}, true, {ProvinceListText(ids)});
        AddRelation(p.A(), -100.0f);
        for (uint32_t id : ids)
          if (Province* province = GetProvince(id); province && province->owner == actor) province->ChangeOwner(this, 0);
      } else if (reply == kDeclined) {
        TellAgreement(p, {69, 67, 68}, true, {});
        AddFrustration(p, 5.0f);
        AddRelation(p.A(), -20.0f);
      }
      break;
    case kTrade:
    case kOfferTradeAgreement:
      if (reply == kAccepted) {
        if (IsLocalPlayer())
          Tell(80, p.A(), {p.NameA(), p.NameA()}, GetCapital());
        else if (actor->IsLocalPlayer())
          Tell(82, p.R(), {p.NameR(), p.NameR()}, GetCapital());
        else
          Tell(81, p.R(), {"", p.NameA(), p.NameR()}, GetCapital());
        AcceptTrade(p, *d);
      } else if (reply == kDeclined) {
        if (CountryControllerTable[p.A()] == 0 && IsAuthority()) actor->NoteDeclinedDeal(p.R());
        TellAgreement(p, {83, 85, 84}, true, {});
      }
      break;
    case kOfferNonAggression:
      if (reply == kAccepted) {
        TellAgreement(p, {89, 87, 88}, false, {});
        AddRelation(p.A(), 50.0f);
        AddTreaty(NewTreaty(d->object, Treaty::kNonAggression, p.R(), p.A()));
        relations.Get(p.A()).nonAggression = 1;
        actor->relations.Get(p.R()).nonAggression = 1;
      } else if (reply == kDeclined) {
        TellAgreement(p, {90, 92, 91}, true, {});
      }
      break;
    case kCancelNonAggression:
      if (Treaty* pact = FindTreatyBetween(p.R(), p.A(), Treaty::kNonAggression)) {
        AddRelation(p.A(), -50.0f);
        relations.Get(p.A()).nonAggression = 0;
        actor->relations.Get(p.R()).nonAggression = 0;
        if (IsLocalPlayer()) Tell(34, p.A(), {"", p.NameA()}, actor->GetCapital());
        actor->AddDissent(5.0f);
        RemoveTreaty(pact);
      }
      RebuildTreatyFlags();
      break;
    case kCancelTradeAgreement:
      if (Treaty* agreement = FindTreaty(d->object)) {
        relations.Get(p.A()).trade = 0;
        actor->relations.Get(p.R()).trade = 0;
        if (IsLocalPlayer())
          Tell(33, p.A(), {"", p.NameA(), agreement->GetResources().Describe(true)}, actor->GetCapital());
        RemoveTreaty(agreement);
      }
      break;
    case kCancelPeaceTreaty: {
      Treaty* peace = FindTreaty(d->object);
      AddRelation(p.A(), -50.0f);
      if (IsLocalPlayer()) Tell(32, p.R(), {"", p.NameR()}, GetCapital());
      if (peace) RemoveTreaty(peace);
      break;
    }
    default:
      break;
  }
  if (reply == 0) actor->AddMoney(-static_cast<float>(actor->relations.GetDiplomaticActionCost(d->action, 0, this)));
  RecomputeRelationFlags();
  // Counted again only when what they are counted from moved on (a province changed hands or a
  // core was given): most agreements are trades that move none of it.
  UpdateBorderStatistics();
  actor->UpdateBorderStatistics();
  return 3;
}

// The country may not act on the named one again before the date. Only the host or the
// country's own player sets it.
int Country::OnSetSendDate(CKQEvent* event) {
  const auto* record = RecordOf<SetSendDatePayload>(event);
  if (!record || record->value >= static_cast<uint32_t>(kCountryCount)) return 3;
  diplomatic_dates[record->value] = record->date;
  return 3;
}
