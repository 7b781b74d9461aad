#include "rules/GameReceiver.h"

#include <cstring>

#include "core/Log.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/LeaderServer.h"

GameReceiver* TheGameReceiver = nullptr;

namespace {
constexpr uint32_t kServerIds[] = {1, 2, 3, 5, 6, 9, 10};

bool IsServerId(uint32_t id) {
  for (uint32_t s : kServerIds)
    if (s == id) return true;
  return false;
}

// Where a request names its unit (or, for a battle's end, its battle); 0 for no request.
struct RequestShape {
  uint16_t type;
  uint16_t offset;
  bool battle;
};
constexpr RequestShape kRequests[] = {
    {44, 14, false}, {48, 14, false}, {52, 14, false}, {56, 14, false},  {136, 14, false}, {230, 14, false},
    {231, 14, false}, {232, 14, false}, {33, 20, false}, {36, 18, true},
};

TypedId IdAt(const CKQEvent& event, uint16_t offset) {
  TypedId id;
  std::memcpy(&id.type, reinterpret_cast<const uint8_t*>(event.GetPayload()) + offset, sizeof id.type);
  std::memcpy(&id.id, reinterpret_cast<const uint8_t*>(event.GetPayload()) + offset + sizeof id.type, sizeof id.id);
  return id;
}

bool SenderLeads(const CKQEvent& event, const Country* country) {
  return country && IsRequestSenderAllowed(event, country->GetIndex());
}

}  // namespace

bool IsRequestFromItsOwner(const CKQEvent& event) {
  for (const RequestShape& shape : kRequests) {
    if (shape.type != event.GetType()) continue;
    // A received request shorter than its named id carries no id at all.
    if (event.GetPayloadCapacity() < shape.offset + 6u) return false;
    const TypedId id = IdAt(event, shape.offset);
    if (shape.battle) {
      const Combat* battle = FindCombat(id);
      return battle && (SenderLeads(event, battle->attackers.GetCountry()) ||
                        SenderLeads(event, battle->defenders.GetCountry()));
    }
    const Unit* unit = dynamic_cast<const Unit*>(FindObject(id));
    return unit && SenderLeads(event, unit->owner);
  }
  return true;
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
