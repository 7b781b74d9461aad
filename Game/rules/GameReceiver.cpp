#include "rules/GameReceiver.h"

#include "core/Log.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitRequests.h"
#include "data/Research.h"
#include "rules/Combat.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/LeaderServer.h"

GameReceiver* TheGameReceiver = nullptr;

namespace {
constexpr uint32_t kServerIds[] = {1, 2, 3, 5, 6, 9, 10};

bool IsServerId(uint32_t id) {
  for (uint32_t s : kServerIds)
    if (s == id) return true;
  return false;
}

bool SenderLeads(const CKQEvent& event, const Country* country) {
  return country && IsRequestSenderAllowed(event, country->GetIndex());
}

// The country a request names, or the owner of the unit, convoy, order or project it names.
const Country* OwnerOfNamed(const TypedId& id) {
  if (id.type == 3) return GetCountryByIndex(static_cast<int32_t>(id.id));
  RegisteredObject* named = FindObject(id);
  if (const auto* unit = dynamic_cast<const Unit*>(named)) return unit->owner;
  if (const auto* convoy = dynamic_cast<const Convoy*>(named)) return convoy->GetOwner();
  if (const auto* order = dynamic_cast<const Development*>(named)) return order->owner;
  if (const auto* project = dynamic_cast<const ResearchProject*>(named)) return project->country;
  return nullptr;
}

}  // namespace

bool IsRequestFromItsOwner(const CKQEvent& event) {
  const UnitRequestRow* row = FindUnitRequest(event.GetType(), UnitRequestReceiver::Servers);
  if (!row) return true;
  // A received request shorter than its record names nothing.
  if (event.GetPayloadCapacity() < row->recordSize) return false;
  const TypedId id = row->named(event);
  if (row->namesBattle) {
    const Combat* battle = FindCombat(id);
    return battle && (SenderLeads(event, battle->attacker->GetCountry()) ||
                      SenderLeads(event, battle->defender->GetCountry()));
  }
  if (SenderLeads(event, OwnerOfNamed(id))) return true;
  return row->alsoNamed && SenderLeads(event, OwnerOfNamed(row->alsoNamed(event)));
}

bool GameReceiver::SetServer(uint32_t id, FixedIdObject* server) {
  if (!IsServerId(id)) return false;
  servers[id] = server;
  return true;
}

int GameReceiver::HandleEvent(CKQEvent* event) {
  if (!IsAuthority()) return 0;
  // Only a request a player received from elsewhere is judged; the machine's own are its own.
  if (event->fromPlayer != 0 && !IsRequestFromItsOwner(*event)) {
    SaveDebugLog("Request %d (%s) from player %u dropped: the sender does not lead its owner\n", event->GetType(),
                 event->GetName(), event->fromPlayer);
    return 0;
  }
  const uint32_t id = event->GetReceiver().id;
  if (id == 0xFFFFFFFF) {
    for (uint32_t s : kServerIds)
      if (servers[s]) servers[s]->HandleEvent(event);
    return 0;
  }
  if (!IsServerId(id) || !servers[id]) return 0;
  return servers[id]->HandleEvent(event);
}
