#pragma once
// The wire form of an event: a u16 length L (payload size + 2) followed by the payload bytes
// as they lie in memory, padded to a multiple of 4. NetworkEvent holds such a message on its
// way out (processing sends it) and on its way in (it is decoded into an event of its class).
#include <cstddef>
#include <cstdint>

#include "events/CKQEvent.h"

class NetworkEvent : public CKQEvent {
 public:
  // The outgoing copy of an event's payload.
  explicit NetworkEvent(const CKQEvent& event);
  // The incoming copy of a received message. The message must have passed
  // CheckNetworkMessage; bytes past the received size read as zero.
  NetworkEvent(const uint8_t* message, size_t receivedSize);
  ~NetworkEvent() override;

  uint16_t GetSize() const override;
  // Sends the message when a session is active. Returns 0.
  int Process() override;

  const uint8_t* GetBuffer() const { return buffer; }
  // L: payload size + 2, the value of the length prefix.
  uint16_t GetLength() const;

  static uint32_t RoundUp4(uint32_t n) { return (n + 3u) & ~3u; }

 private:
  uint8_t* buffer;
};

// Smallest message: the length prefix and the payload header.
inline constexpr size_t kMinNetworkMessage = 2 + sizeof(EventPayload);

// True when the received bytes can be read as a message: at least the length prefix and the
// header, and a length that the received bytes cover. A bad message is logged to
// savedebug.txt.
bool CheckNetworkMessage(const uint8_t* message, size_t receivedSize);

// True for the types that may arrive from another machine.
bool IsNetworkEventType(uint32_t type);

// A new event of the type's class rebuilt from the message (send 0, local 1), or null when
// the type cannot be received or the payload does not fit its record; those are logged to
// savedebug.txt and dropped. The caller owns the result.
CKQEvent* DecodeNetworkEvent(const NetworkEvent& message);

// The way out to the other players; the network session installs it.
class NetworkLink {
 public:
  virtual ~NetworkLink() = default;
  virtual void SendEvent(NetworkEvent* event) = 0;
  virtual void SendEventTo(NetworkEvent* event, uint32_t player) = 0;
};

// Null: nothing is sent.
void SetNetworkLink(NetworkLink* link);

// Sends through the link to all players, or to one.
void NetSendEvent(NetworkEvent* event);
void NetSendEventTo(NetworkEvent* event, uint32_t player);
