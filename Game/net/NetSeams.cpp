#include "net/NetSeams.h"

#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "events/SessionState.h"
#include "net/NetErrorReport.h"
#include "net/NetSession.h"

namespace {

// Sends through whichever session is current; nothing without one.
class SessionLink : public NetworkLink {
 public:
  void SendEvent(NetworkEvent* event) override {
    if (TheNetSession) TheNetSession->SendEvent(event);
  }
  void SendEventTo(NetworkEvent* event, uint32_t player) override {
    if (TheNetSession) TheNetSession->SendEventTo(event, player);
  }
};

SessionLink g_link;

}  // namespace

void InstallNetSeams() {
  TheSessionState.network = []() -> NetworkFacts* { return TheNetSession; };
  SetNetworkLink(&g_link);
  SetBroadcastHandler(BroadcastSlot::NetSession,
                      [](CKQEvent* event) { return TheNetSession ? TheNetSession->HandleEvent(event) : 0; });
  InstallLobbySocketReports();
}

void RemoveNetSeams() {
  TheSessionState.network = nullptr;
  SetNetworkLink(nullptr);
  SetBroadcastHandler(BroadcastSlot::NetSession, nullptr);
  RemoveLobbySocketReports();
}
