#include "net/NetSession.h"

#include <mutex>

#include "core/Identity.h"
#include "core/Log.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/TrafficStatistics.h"
#include "net/NetTransport.h"

NetSession* TheNetSession = nullptr;

namespace {

bool SendRetryingWhileBusy(NetTransport* transport, uint32_t to, uint32_t length, const void* data) {
  if (!transport) return false;
  const uint32_t size = NetworkEvent::RoundUp4(length);
  NetSendResult result;
  do {
    result = transport->Send(to, static_cast<const uint8_t*>(data), size);
  } while (result == NetSendResult::Busy);
  return result == NetSendResult::Ok;
}

}  // namespace

int NetSession::HandleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  return type == CKQEVT_BOOTUP_READY || type == CKQEVT_PLAYER_START ? 3 : 0;
}

bool NetSession::SendToAll(uint32_t length, const void* data) {
  return SendRetryingWhileBusy(transport, NetTransport::kAllPlayers, length, data);
}

bool NetSession::SendTo(uint32_t length, const void* data, uint32_t player) {
  if (player == NetTransport::kAllPlayers) return false;
  return SendRetryingWhileBusy(transport, player, length, data);
}

void NetSession::SendEvent(NetworkEvent* event) {
  std::lock_guard lock(NetlogMutex);
  // A lost message is still counted.
  SendToAll(event->GetLength(), event->GetBuffer());
  Traffic.Count(event->GetType(), event->GetLength());
  Traffic.ReportOnceWhenDue();
}

void NetSession::SendEventTo(NetworkEvent* event, uint32_t player) {
  std::lock_guard lock(NetlogMutex);
  SendTo(event->GetLength(), event->GetBuffer(), player);
  Traffic.Count(event->GetType(), event->GetLength());
}

bool NetSession::IsAllowedFrom(const CKQEvent& event, uint32_t senderId) const {
  if (senderId == hostPlayerId) return true;
  // Game hours are the host's to give: a client's would move everyone's clock.
  if (event.GetType() == CKQEVT_TIMER_DATE) return false;
  // A client may delete only the run-time objects it made itself: their id type carries
  // the maker's player index.
  const TypedId& receiver = event.GetReceiver();
  if (event.GetType() == CKQEVT_KILL && receiver.type >= kFirstRuntimeIdType && receiver != kBroadcastId) {
    auto it = playerIndices.find(senderId);
    return it != playerIndices.end() && receiver.type == kFirstRuntimeIdType + it->second;
  }
  return true;
}

void NetSession::ReceiveAll() {
  if (!transport) return;
  NetMessage message;
  while (transport->Receive(message)) {
    if (message.system) {
      HandleSystemMessage(message);
      continue;
    }
    if (!CheckNetworkMessage(message.data.data(), message.data.size())) continue;
    NetworkEvent received(message.data.data(), message.data.size());
    CKQEvent* event = DecodeNetworkEvent(received);
    if (!event) continue;
    if (!IsAllowedFrom(*event, message.from)) {
      SaveDebugLog("Network message dropped: event %d (%s) from player %u to %d.%d not allowed\n", event->GetType(),
                   event->GetName(), message.from, event->GetReceiver().type, static_cast<int>(event->GetReceiver().id));
      delete event;
      continue;
    }
    PostEvent(event);
  }
}
