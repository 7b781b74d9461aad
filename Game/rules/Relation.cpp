/*
 * Holds how one country stands with the others: relation and frustration values, trade and access
 * marks, dates of warnings and guarantees, and answers drawn from wars and alliances. A
 * RelationTable keeps one Relation per country index and looks its owner up by index when it needs
 * the Country. HandleEvent drives the drift of the values as game days pass. Saving and loading go
 * through each record's own WriteRecord and Load, which also carry the owner's
 * dont_want_exp_forces flag although it lives in Country.
 */
#include "rules/Relation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticScript.h"
#include "rules/GuaranteeWindow.h"
#include "rules/War.h"

// Clamped on reading as well as in SetValue, because Load stores the number from the file as it
// is.
float Relation::GetValue() const { return std::clamp(value, kMinRelationValue, kMaxRelationValue); }

void Relation::SetValue(float newValue) { value = std::clamp(newValue, kMinRelationValue, kMaxRelationValue); }

float Relation::GetFrustration() const { return std::clamp(frustration, kMinRelationValue, kMaxRelationValue); }

void Relation::SetFrustration(float newValue) {
  frustration = std::clamp(newValue, kMinRelationValue, kMaxRelationValue);
}

namespace {

bool WithinFiveYears(const GameDate& when) { return WithinFiveYearsOf(when, GetGameDate().ToHours()); }

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

bool IsRegular(uint32_t index) { return index != 0 && index != 163 && index != kRebelCountry; }

using diplo::IsNameToken;

}  // namespace

bool Relation::IsGuaranteeing() const { return WithinFiveYears(date); }
bool Relation::IsWarnedRecently() const { return WithinFiveYears(warned); }

// The war mark that UpdateAtWarFlag reads is not among the copied fields, so a loaded record
// leaves the table's mark as it was.
void Relation::CopyFrom(const Relation& other) {
  refuseTrade = other.refuseTrade;
  frustration = other.frustration;
  value = other.value;
  trade = other.trade;
  nonAggression = other.nonAggression;
  access = other.access;
  date = other.date;
  warned = other.warned;
  country = other.country;
}

ScriptBlockNode* Relation::Save(const Country* owner) const {
  return BlockOf([&](ScriptChildSink& block) { WriteRecord(owner, block); });
}

void Relation::WriteRecord(const Country* owner, ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_tag, TypedId(3, country));
  block.AddFloat(KW_value, value);
  block.AddFloat(KW_frustration, frustration);
  if (refuseTrade) block.AddWord(KW_refusetrade, KW_yes);
  if (trade) block.AddWord(KW_trade, KW_yes);
  if (access) block.AddWord(KW_access, KW_yes);
  if (warned.year > 0) Date::Write(block, KW_warned, warned);
  if (date.year > 0) Date::Write(block, KW_guaranteed, date);
  const bool noForces = owner && country < RelationTable::kCount && owner->dont_want_exp_forces[country];
  block.AddWord(KW_dont_want_exp_forces, noForces ? KW_yes : KW_no);
}

int32_t Relation::Load(ScriptReader& reader, Country* owner) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const bool number = v.id == TOK_NUMBER || v.id == TOK_FLOAT;
    switch (reader.key.id) {
      case KW_tag:
        // The tag has to come before dont_want_exp_forces in the block, since that key files its
        // flag under the country read so far; WriteRecord writes the tag first.
        country = FindCountryByTag(IsNameToken(v.id) ? v.text : "");
        break;
      case KW_value:
        if (number) value = static_cast<float>(ParseFloat(v.text));
        break;
      case KW_frustration:
        if (number) frustration = static_cast<float>(ParseFloat(v.text));
        break;
      case KW_refusetrade:
        // Here no leaves the mark alone and any word but yes and no is reported, while for trade
        // and access every word but yes clears the mark.
        if (v.id == KW_yes) refuseTrade = 1;
        else if (v.id != KW_no) reader.ReportParseError("Illegal argument");
        break;
      case KW_trade: trade = v.id == KW_yes ? 1 : 0; break;
      case KW_access: access = v.id == KW_yes ? 1 : 0; break;
      case KW_non_aggression: break;  // rebuilt from the treaties
      case KW_warned:
      case KW_guaranteed:
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
        if (Date::Load(reader.key.id == KW_warned ? warned : date, reader) != 0) return -1;
        break;
      case KW_dont_want_exp_forces:
        if (owner && country < RelationTable::kCount) owner->dont_want_exp_forces[country] = v.id == KW_yes ? 1 : 0;
        break;
      default: reader.ReportParseError("Relation : Unexpected field");
    }
    return kReadOn;
  });
}

RelationTable::RelationTable(uint32_t ownerIndex) { Init(ownerIndex); }

void RelationTable::Init(uint32_t ownerIndex) {
  owner = ownerIndex;
  for (uint32_t i = 0; i < kCount; ++i) {
    records[i].country = i;
    records[i].Reset();
  }
  master = 0;
}

// The counter takes in events of every type, as it rises before the type is looked at. Game start
// goes on to the same drift test as a new day unless the game is a saved one.
int RelationTable::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  ++eventsOffered;
  const uint16_t type = event->GetType();
  if (type != CKQEVT_GAME_STARTED && type != CKQEVT_TIMER_DAY) return 0;
  if (type == CKQEVT_GAME_STARTED) {
    RecomputeAtWarAny();
    // A saved game had its day's step before it was saved: its load is no new day.
    if (TheScenarioHeader && TheScenarioHeader->IsSavedGame()) return 0;
  }
  // A step falls on day numbers divisible by six: day 12 drifts, day 13 does not.
  if (GetGameDate().day % 6 == 0) DriftStep();
  return 0;
}

void RelationTable::DriftStep() {
  const Country* self = CountryAt(owner);
  auto category = [](const Country* c) { return c && c->policy ? c->policy->GetIdeology() : 0; };
  auto factor = [](const Country* c) { return c && c->policy ? c->policy->GetInterventionismDriftFactor() : 1.0f; };
  const float ownFactor = factor(self);
  for (uint32_t i = 0; i < kCount; ++i) {
    if (!IsRegular(i)) continue;
    const Country* other = CountryAt(i);
    float target = 0.0f;
    float step = ownFactor;
    if (other) {
      // Equal ideologies aim at 80 and each point of distance takes off 20: a distance of 4 aims
      // at 0, one of 6 at -40. A country without a policy counts as ideology 0.
      target = static_cast<float>((4 - std::abs(category(self) - category(other))) * 20);
      // The step is the mean of both factors: 1.0 and 2.0 give 1.5. An index without a Country
      // keeps the target 0 and the owner's factor alone.
      step = (ownFactor + factor(other)) * 0.5f;
    }
    Relation& r = records[i];
    // A value falls by 1 whatever the factors are and rises by step, so the factors act only on
    // the way up.
    if (r.value > target)
      r.SetValue(r.value - 1.0f);
    else if (r.value < target)
      r.SetValue(r.value + step);
    // This looks at the value as just changed above. Frustration above 0 falls first; only at 0 or
    // below, and with a negative value, does it grow.
    if (r.frustration > 0.0f)
      r.SetFrustration(r.frustration - 3.0f);
    else if (r.value < 0.0f)
      r.SetFrustration(r.frustration + 3.0f);
  }
}

// The two countries must be on opposite sides; partners in the same war give no match. The first
// such war in list order is returned, and a war that lacks a side is skipped.
War* RelationTable::FindWarWith(uint32_t c) const {
  if (!TheGlobals) return nullptr;
  for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
    War* w = n->value;
    if (n->deleted || !w || !w->GetAttackers() || !w->GetDefenders()) continue;
    const bool ownA = w->GetAttackers()->GetMembers().Contains(owner);
    const bool ownD = w->GetDefenders()->GetMembers().Contains(owner);
    if ((ownA && w->GetDefenders()->GetMembers().Contains(c)) || (ownD && w->GetAttackers()->GetMembers().Contains(c)))
      return w;
  }
  return nullptr;
}

TypedId RelationTable::GetWarIdWith(uint32_t c) const {
  const War* w = FindWarWith(c);
  return w ? *w->GetTypedId() : kNullId;
}

TypedId RelationTable::GetAllianceId() const {
  const Country* self = CountryAt(owner);
  return self && self->alliance ? *self->alliance->GetTypedId() : kNullId;
}

bool RelationTable::IsInAlliance() const {
  const Country* self = CountryAt(owner);
  return self && self->alliance;
}

ScriptBlockNode* RelationTable::Save() const {
  return BlockOf([&](ScriptChildSink& block) { WriteRecord(block); });
}

void RelationTable::WriteRecord(ScriptChildSink& block) const {
  const Country* self = CountryAt(owner);
  for (uint32_t i = 0; i < kCount; ++i) {
    const Relation& r = records[i];
    if (!CountryAt(i)) continue;
    if (!r.refuseTrade && !r.trade && !r.access && r.value == 0.0f && r.frustration == 0.0f) continue;
    block.AddBlock(KW_relation, [&](ScriptChildSink& relation) { r.WriteRecord(self, relation); });
  }
}

int32_t RelationTable::Load(ScriptReader& reader) {
  Country* self = CountryAt(owner);
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const bool block = reader.value.id == TOK_OPEN_BRACE;
    if (reader.key.id != KW_relation) {
      if (block) reader.SkipBlock();
      return kReadOn;
    }
    if (!block) reader.ReportParseError("No left curly");
    // Read into a local first, because the slot is known only once the tag is read; a record that
    // fails returns before the copy. The owner's dont_want_exp_forces flag is the exception: Load
    // writes it straight to the Country.
    Relation read;
    if (read.Load(reader, self) != 0) return -1;
    // The remainder keeps the index inside the table whatever number the tag gave.
    records[read.country % kCount].CopyFrom(read);
    return kReadOn;
  });
}

CountryGroup* RelationTable::GetCommonAlliance(uint32_t country) const {
  const Country* self = GetCountryByIndex(static_cast<int32_t>(owner));
  if (!self || !self->alliance) return nullptr;
  return self->alliance->IsMember(country) ? self->alliance : nullptr;
}

// Looks only at the records' war marks, not at the list of wars, so the marks must be up to date
// before the call. A mark on an index without a Country does not count.
void RelationTable::UpdateAtWarFlag() {
  atWar = 0;
  for (uint32_t i = 0; i < kCount; ++i)
    if (records[i].war && GetCountryByIndex(static_cast<int32_t>(i))) {
      atWar = 1;
      return;
    }
}

namespace {

// The position is the action number: 0 is DIP_DECLARE_WAR, 24 is DIP_SUE_FOR_PEACE. A new key
// belongs at the end, or the numbers after it shift.
const char* const kActionKeys[] = {
    "DIP_DECLARE_WAR",           "DIP_OFFER_ALLIANCE",
    "DIP_BRING_TO_ALLIANCE",     "DIP_JOIN_ALLIANCE",
    "DIP_LEAVE_ALLIANCE",        "DIP_BAN_FROM_ALLIANCE",
    "DIP_INFLUENCE_NATION",      "DIP_COUP_NATION",
    "DIP_ASK_FOR_MILITARY_ACCESS", "DIP_CANCEL_MILITARY_ACCESS",
    "DIP_REVOKE_MILITARY_ACCESS", "DIP_ASSUME_MILITARY_CONTROL",
    "DIP_CANCEL_MILITARY_CONTROL", "DIP_SEND_EXPEDITIONARY_FORCE",
    "DIP_GUARANTEE_INDEPENDENCE", "DIP_ANNEX_NATION",
    "DIP_PUPPET_REGIME",         "DIP_DEMAND_TERRITORY",
    "DIP_TRADE",                 "DIP_OFFER_NON_AGGRESSION",
    "DIP_CANCEL_NA",             "DIP_OFFER_TA",
    "DIP_CANCEL_TA",             "DIP_CANCEL_PT",
    "DIP_SUE_FOR_PEACE",         "DIP_RELEASE_PUPPET",
    "LIBERATE_NATION",           "DONTSENDFORCES",
};

}  // namespace

const char* GetDiplomaticActionText(uint32_t action) {
  // The table holds 28 keys, so action 28 and above give an empty text instead of reading past it.
  if (action >= std::size(kActionKeys)) return "";
  return GetText(kActionKeys[action]);
}
