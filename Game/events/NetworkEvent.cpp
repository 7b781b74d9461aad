#include "events/NetworkEvent.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Log.h"
#include "events/EventCatalogue.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "events/TrafficStatistics.h"

namespace {

NetworkLink* g_link = nullptr;

uint16_t ReadLength(const uint8_t* message) {
  uint16_t length;
  std::memcpy(&length, message, sizeof length);
  return length;
}

// A received payload offered to an event class's copy constructor with a size of our
// choosing: the bytes past the message read as zero.
class ReceivedPayload : public CKQEvent {
 public:
  ReceivedPayload(const CKQEvent& message, uint16_t reportedSize)
      : CKQEvent(AllocatePayloadBlock(reportedSize), reportedSize), size(reportedSize) {
    std::memcpy(payload, message.GetPayload(), std::min(message.GetSize(), reportedSize));
  }
  ~ReceivedPayload() override { FreePayloadBlock(payload); }
  uint16_t GetSize() const override { return size; }

 private:
  uint16_t size;
};

}  // namespace

NetworkEvent::NetworkEvent(const CKQEvent& event) : CKQEvent(nullptr, 0) {
  const uint16_t size =
      static_cast<uint16_t>(std::min<uint32_t>({event.GetSize(), event.GetPayloadCapacity(), kMaxPayloadSize}));
  const uint16_t length = static_cast<uint16_t>(size + 2);
  // Zeroed: the padding goes onto the wire and must not carry stale memory.
  buffer = new uint8_t[RoundUp4(length) + 4]();
  std::memcpy(buffer, &length, sizeof length);
  std::memcpy(buffer + 2, event.GetPayload(), size);
  payload = reinterpret_cast<EventPayload*>(buffer + 2);
  payloadCapacity = size;
}

NetworkEvent::NetworkEvent(const uint8_t* message, size_t receivedSize) : CKQEvent(nullptr, 0) {
  const uint16_t length = receivedSize >= 2 ? ReadLength(message) : 0;
  const uint32_t allocated = std::max<uint32_t>(RoundUp4(length), kMinNetworkMessage);
  buffer = new uint8_t[allocated]();
  std::memcpy(buffer, message, std::min<size_t>(allocated, receivedSize));
  payload = reinterpret_cast<EventPayload*>(buffer + 2);
  payloadCapacity = length >= 2 ? length - 2u : 0u;
}

NetworkEvent::~NetworkEvent() { delete[] buffer; }

uint16_t NetworkEvent::GetLength() const { return ReadLength(buffer); }

uint16_t NetworkEvent::GetSize() const {
  const uint16_t length = GetLength();
  return length >= 2 ? static_cast<uint16_t>(length - 2) : 0;
}

int NetworkEvent::Process() {
  if (IsNetworkActive()) NetSendEvent(this);
  return 0;
}

bool CheckNetworkMessage(const uint8_t* message, size_t receivedSize) {
  if (!message || receivedSize < kMinNetworkMessage) {
    NetworkRefusals().Refuse("Network message dropped: %d bytes, shorter than a message header\n",
                             static_cast<int>(receivedSize));
    return false;
  }
  const uint16_t length = ReadLength(message);
  if (length < kMinNetworkMessage || length > receivedSize) {
    NetworkRefusals().Refuse("Network message dropped: length %d, %d bytes received\n", length,
                             static_cast<int>(receivedSize));
    return false;
  }
  return true;
}

bool IsNetworkEventType(uint32_t type) {
  const EventTypeInfo* info = GetEventTypeInfo(type);
  return info && info->network && info->copy;
}

CKQEvent* DecodeNetworkEvent(const NetworkEvent& message) {
  std::lock_guard lock(NetlogMutex);
  const uint16_t type = message.GetType();
  if (!IsNetworkEventType(type)) {
    // Another machine's fault must not stop this one with a prompt: drop and note it.
    NetworkRefusals().Refuse("Event %d has no network support! Needs fix\n", type);
    return nullptr;
  }
  const EventTypeInfo* info = GetEventTypeInfo(type);
  uint16_t size = message.GetSize();
  const uint16_t perItem = info->sizePerItem;
  if (!IsCatalogueSize(type, size)) {
    NetworkRefusals().Refuse("Network message dropped: event %d (%s) of %d bytes, its record takes %d\n",
                             type, GetEventName(type), size, info->sizeBase);
    return nullptr;
  }
  // A shorter form is read with the rest of its record zero.
  if (perItem == 0) size = info->sizeBase;
  // Room for one entry more than the message carries: a count that claims more entries, or
  // fewer, then shows in the rebuilt event's size.
  ReceivedPayload received(message, static_cast<uint16_t>(std::min<uint32_t>(size + perItem, kMaxPayloadSize)));
  CKQEvent* event = info->copy(received);
  if (event->GetSize() != size) {
    NetworkRefusals().Refuse(
        "Network message dropped: event %d (%s) counts %d bytes of entries in a %d-byte payload\n", type,
        GetEventName(type), event->GetSize(), size);
    delete event;
    return nullptr;
  }
  event->sendFlag = 0;
  event->localFlag = 1;
  event->rawPayload = 1;
  return event;
}

void SetNetworkLink(NetworkLink* link) { g_link = link; }

void NetSendEvent(NetworkEvent* event) {
  if (g_link && event) g_link->SendEvent(event);
}

void NetSendEventTo(NetworkEvent* event, uint32_t player) {
  if (g_link && event) g_link->SendEventTo(event, player);
}
