// A player's message on arbitrary bytes, received by the host: the message check and the
// decoder must stay inside the message, an event the host takes must relay unchanged (its
// wire form decodes to the same wire form again), and no client message may delete an
// object another player made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameData.h"
#include "core/TypedId.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"

namespace {

struct Host {
  LoopbackNetwork network;
  LoopbackNetwork::Endpoint* hostEnd = network.Join(1);
  LoopbackNetwork::Endpoint* peerEnd = network.Join(2);
  NetSession session;
  Scheduler scheduler;
  GameTimer timer;

  Host() {
    fuzzsupport::DataFolder();  // the drop log goes to the private folder
    session.active = true;
    session.host = true;
    session.localPlayerId = 1;
    session.hostPlayerId = 1;
    session.transport = hostEnd;
    session.SetPlayerIndex(2, 1);
    session.slots[0].dpid = 1;
    session.slots[0].inUse = 1;
    session.slots[1].dpid = 2;
    session.slots[1].inUse = 1;
    TheNetSession = &session;
    TheScheduler = &scheduler;
    TheGameTimer = &timer;
  }
};

std::vector<uint8_t> WireOf(const CKQEvent& event) {
  NetworkEvent wire(event);
  return std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  host.peerEnd->Send(1, data, size);
  host.session.ReceiveAll();
  const uint16_t peerType = kFirstRuntimeIdType + 1;  // the ids player 2 makes
  host.scheduler.ForEach([&](CKQEvent* event) {
    const TypedId& receiver = event->GetReceiver();
    if (event->GetType() == CKQEVT_KILL && receiver.type >= kFirstRuntimeIdType && receiver != kBroadcastId &&
        receiver.type != peerType)
      std::abort();
    if (event->GetType() == CKQEVT_TIMER_DATE) std::abort();  // a client's hours are refused
    // Relayed to the others, the event must arrive as it left.
    const std::vector<uint8_t> first = WireOf(*event);
    if (!CheckNetworkMessage(first.data(), first.size())) std::abort();
    NetworkEvent again(first.data(), first.size());
    CKQEvent* decoded = DecodeNetworkEvent(again);
    if (!decoded) std::abort();
    const std::vector<uint8_t> second = WireOf(*decoded);
    delete decoded;
    if (first != second) std::abort();
  });
  host.scheduler.Clear();
  NetMessage sent;
  while (host.peerEnd->Receive(sent)) {
  }
  fuzzsupport::TrimLogs();
  return 0;
}
