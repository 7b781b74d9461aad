#include "rules/RulesSeams.h"

#include "core/Identity.h"
#include "events/EventRouting.h"
#include "military/Leader.h"
#include "rules/GameReceiver.h"
#include "rules/RandomLeaders.h"
#include "rules/RelationFlags.h"
#include "rules/SessionReceiver.h"

void InstallRulesSeams() {
  SetFixedObjectResolver(2, [](const TypedId&) -> FixedIdObject* { return TheGameReceiver; });
  SetBroadcastHandler(BroadcastSlot::GameReceiver,
                      [](CKQEvent* event) { return TheGameReceiver ? TheGameReceiver->HandleEvent(event) : 0; });
  SetSessionReceiverLookup([]() -> IdentifiedObject* { return TheSessionReceiver; });
  SetGameStartedStep(GameStartedStep::RelationFlags, RecomputeRelationFlags);
  // A unit's built-in leader takes a random surname drawn by the unit's id.
  Leader::InstallDefaultNameBuilder(
      [](uint32_t countryIndex, const TypedId& unitId) { return GetRandomLeaderName(countryIndex, unitId.id); });
}

void RemoveRulesSeams() {
  SetFixedObjectResolver(2, nullptr);
  SetBroadcastHandler(BroadcastSlot::GameReceiver, nullptr);
  SetSessionReceiverLookup(nullptr);
  SetGameStartedStep(GameStartedStep::RelationFlags, nullptr);
  Leader::InstallDefaultNameBuilder(nullptr);
}
