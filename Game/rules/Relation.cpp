#include "rules/Relation.h"

#include <algorithm>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "rules/CountryGroup.h"

float Relation::GetValue() const { return std::clamp(value, kMinRelationValue, kMaxRelationValue); }

void Relation::SetValue(float newValue) { value = std::clamp(newValue, kMinRelationValue, kMaxRelationValue); }

RelationTable::RelationTable(uint32_t ownerIndex) : owner(ownerIndex) {
  for (uint32_t i = 0; i < kCount; ++i) records[i].country = i;
}

int RelationTable::HandleEvent(CKQEvent* event) {
  if (event) ++eventsOffered;
  return 0;
}

CountryGroup* RelationTable::GetCommonAlliance(uint32_t country) const {
  const Country* self = GetCountryByIndex(static_cast<int32_t>(owner));
  if (!self || !self->alliance) return nullptr;
  return self->alliance->IsMember(country) ? self->alliance : nullptr;
}

void RelationTable::UpdateAtWarFlag() {
  atWar = 0;
  for (uint32_t i = 0; i < kCount; ++i)
    if (records[i].war && GetCountryByIndex(static_cast<int32_t>(i))) {
      atWar = 1;
      return;
    }
}

namespace {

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
  if (action >= std::size(kActionKeys)) return "";
  return GetText(kActionKeys[action]);
}
