#include "net/NetSeams.h"

#include "country/CountryMessages.h"
#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "events/SessionState.h"
#include "net/NetErrorReport.h"
#include "net/NetSession.h"
#include "rules/SessionReceiver.h"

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

// Gives 1 when this machine's own slot has the country, 0 when another slot has it and -1 when
// none does; the lowest matching slot decides.
int32_t SlotHolding(uint32_t country) {
  if (!TheNetSession) return -1;
  for (size_t i = 0; i < TheNetSession->slots.size(); ++i)
    if (TheNetSession->slots[i].country == static_cast<int32_t>(country))
      return static_cast<int32_t>(i) == TheNetSession->ownSlot ? 1 : 0;
  return -1;
}

}  // namespace

void InstallNetSeams() {
  TheSessionState.network = []() -> NetworkFacts* { return TheNetSession; };
  SetNetworkLink(&g_link);
  InstallPlayerSlotLookup(SlotHolding);
  InstallTagChangeHook([](uint32_t oldIndex, uint32_t newIndex) {
    if (TheNetSession) TheNetSession->MoveCountry(oldIndex, newIndex);
  });
  SetBroadcastHandler(BroadcastSlot::NetSession,
                      [](CKQEvent* event) { return TheNetSession ? TheNetSession->HandleEvent(event) : 0; });
  InstallLobbySocketReports();
  SessionReceiver::InstallPingHook([](uint32_t player) {
    if (TheNetSession) TheNetSession->ResetLag(static_cast<int32_t>(player));
  });
}

void RemoveNetSeams() {
  TheSessionState.network = nullptr;
  SetNetworkLink(nullptr);
  InstallPlayerSlotLookup(nullptr);
  InstallTagChangeHook(nullptr);
  SetBroadcastHandler(BroadcastSlot::NetSession, nullptr);
  RemoveLobbySocketReports();
  SessionReceiver::InstallPingHook(nullptr);
}
