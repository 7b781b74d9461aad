#pragma once
// The network session; one global pointer, none when no session exists.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "events/SessionState.h"

class CKQEvent;
class NetworkEvent;
class NetTransport;
struct NetMessage;

// Its facts (active, host, player count) are the ones the session questions read.
class NetSession : public NetworkFacts {
 public:
  virtual ~NetSession() = default;

  // The start-up synchronisation events end the broadcast here (3); 0 for all others.
  virtual int HandleEvent(CKQEvent* event);

  // The length is rounded up to a multiple of 4; repeated while the transport is busy.
  // True when the transport took it.
  bool SendToAll(uint32_t length, const void* data);
  bool SendTo(uint32_t length, const void* data, uint32_t player);

  // Sends the message and counts it; to all players this may write traffic.csv.
  void SendEvent(NetworkEvent* event);
  void SendEventTo(NetworkEvent* event, uint32_t player);

  // Takes every waiting message: a player's message is checked, rebuilt into its event and
  // posted to run here; a bad one is logged and dropped.
  void ReceiveAll();

  // Which player index a player id has (the number in the type of the ids it makes).
  void SetPlayerIndex(uint32_t playerId, uint32_t index) { playerIndices[playerId] = index; }

  uint32_t localPlayerId = 0;
  uint32_t hostPlayerId = 0;
  NetTransport* transport = nullptr;  // not owned

 protected:
  virtual void HandleSystemMessage(const NetMessage& /*message*/) {}

 private:
  // False for an event the sender has no right to send; the receiver checks what it can.
  bool IsAllowedFrom(const CKQEvent& event, uint32_t senderId) const;

  std::unordered_map<uint32_t, uint32_t> playerIndices;
};

extern NetSession* TheNetSession;
