#include "net/NetSeams.h"

#include "country/Country.h"
#include "country/CountryMessages.h"
#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "events/SessionState.h"
#include "net/NetErrorReport.h"
#include "net/NetSession.h"
#include "rules/LeaderServer.h"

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

int32_t SlotHolding(uint32_t country) {
  if (!TheNetSession) return -1;
  for (size_t i = 0; i < TheNetSession->slots.size(); ++i)
    if (TheNetSession->slots[i].country == static_cast<int32_t>(country))
      return static_cast<int32_t>(i) == TheNetSession->ownSlot ? 1 : 0;
  return -1;
}

// A request may come from any player of the session for the country that player's machine
// leads; which player sent it is not kept with the event yet, so a remote-led country counts.
bool SessionRequestSender(const CKQEvent& event, uint32_t countryIndex) {
  if (IsLocalRequestSender(event, countryIndex)) return true;
  return countryIndex < kCountryCount && CountryControllerTable[countryIndex] == 2 && TheNetSession;
}

}  // namespace

void InstallNetSeams() {
  TheSessionState.network = []() -> NetworkFacts* { return TheNetSession; };
  SetNetworkLink(&g_link);
  InstallPlayerSlotLookup(SlotHolding);
  SetBroadcastHandler(BroadcastSlot::NetSession,
                      [](CKQEvent* event) { return TheNetSession ? TheNetSession->HandleEvent(event) : 0; });
  InstallLobbySocketReports();
  InstallRequestSenderCheck(SessionRequestSender);
}

void RemoveNetSeams() {
  TheSessionState.network = nullptr;
  SetNetworkLink(nullptr);
  InstallPlayerSlotLookup(nullptr);
  SetBroadcastHandler(BroadcastSlot::NetSession, nullptr);
  RemoveLobbySocketReports();
  InstallRequestSenderCheck(nullptr);
}
