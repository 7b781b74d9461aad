#include "rules/RulesSeams.h"

#include "core/Identity.h"
#include "country/CountryTable.h"
#include "events/EventRouting.h"
#include "military/Leader.h"
#include "rules/GameReceiver.h"
#include "rules/RandomLeaders.h"
#include "rules/RelationFlags.h"
#include "rules/RequestSenders.h"
#include "rules/SessionReceiver.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {
// The war score and peace offers value a province by what it is worth to the country.
float ProvinceValue(uint32_t province, uint32_t country) {
  // A province that is not found is worth 0.
  const Province* p = GetProvince(province);
  return p ? p->GetValueFor(GetCountryByIndex(static_cast<int32_t>(country))) : 0.0f;
}
}  // namespace

void InstallRulesSeams() {
  // The pointer is read at each call and not captured, so the hook follows a replaced receiver and
  // gives null while there is none.
  SetFixedObjectResolver(2, [](const TypedId&) -> FixedIdObject* { return TheGameReceiver; });
  SetBroadcastHandler(BroadcastSlot::GameReceiver,
                      [](CKQEvent* event) { return TheGameReceiver ? TheGameReceiver->HandleEvent(event) : 0; });
  SetSessionReceiverLookup([]() -> IdentifiedObject* { return TheSessionReceiver; });
  SetGameStartedStep(GameStartedStep::RelationFlags, RecomputeRelationFlags);
  // A unit's built-in leader takes a random surname drawn by the unit's id.
  Leader::InstallDefaultNameBuilder(
      [](uint32_t countryIndex, const TypedId& unitId) { return GetRandomLeaderName(countryIndex, unitId.id); });
  InstallProvinceWorthQuery(ProvinceValue);
  SetReceivedEventJudge(AcceptReceivedEvent);
}

void RemoveRulesSeams() {
  SetFixedObjectResolver(2, nullptr);
  SetBroadcastHandler(BroadcastSlot::GameReceiver, nullptr);
  SetSessionReceiverLookup(nullptr);
  SetGameStartedStep(GameStartedStep::RelationFlags, nullptr);
  Leader::InstallDefaultNameBuilder(nullptr);
  InstallProvinceWorthQuery(nullptr);
  SetReceivedEventJudge(nullptr);
}
