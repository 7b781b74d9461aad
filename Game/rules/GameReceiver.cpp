#include "rules/GameReceiver.h"

#include "events/CKQEvent.h"
#include "events/SessionState.h"

GameReceiver* TheGameReceiver = nullptr;

namespace {
constexpr uint32_t kServerIds[] = {1, 2, 3, 5, 6, 9, 10};

bool IsServerId(uint32_t id) {
  for (uint32_t s : kServerIds)
    if (s == id) return true;
  return false;
}

}  // namespace

bool GameReceiver::SetServer(uint32_t id, FixedIdObject* server) {
  if (!IsServerId(id)) return false;
  servers[id] = server;
  return true;
}

int GameReceiver::HandleEvent(CKQEvent* event) {
  // A request from another machine reaches the servers only once the table of who may send
  // what has let it through (RequestSenders.h).
  if (!IsAuthority()) return 0;
  const uint32_t id = event->GetReceiver().id;
  if (id == 0xFFFFFFFF) {
    for (uint32_t s : kServerIds)
      if (servers[s]) servers[s]->HandleEvent(event);
    return 0;
  }
  if (!IsServerId(id) || !servers[id]) return 0;
  return servers[id]->HandleEvent(event);
}
