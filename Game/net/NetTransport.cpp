#include "net/NetTransport.h"

LoopbackNetwork::Endpoint* LoopbackNetwork::Join(uint32_t playerId) {
  if (playerId == NetTransport::kAllPlayers) return nullptr;
  endpoints.push_back(std::make_unique<Endpoint>(*this, playerId));
  return endpoints.back().get();
}

NetSendResult LoopbackNetwork::Endpoint::Send(uint32_t to, const uint8_t* data, size_t size) {
  if (busyAnswers > 0) {
    --busyAnswers;
    return NetSendResult::Busy;
  }
  bool delivered = false;
  for (auto& endpoint : network.endpoints) {
    if (endpoint.get() == this) continue;
    if (to != kAllPlayers && endpoint->playerId != to) continue;
    endpoint->inbox.push_back(NetMessage{playerId, false, std::vector<uint8_t>(data, data + size)});
    delivered = true;
  }
  return delivered || to == kAllPlayers ? NetSendResult::Ok : NetSendResult::Failed;
}

bool LoopbackNetwork::Endpoint::Receive(NetMessage& message) {
  if (inbox.empty()) return false;
  message = std::move(inbox.front());
  inbox.pop_front();
  return true;
}
