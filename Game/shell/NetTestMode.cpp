/*
 * Runs a small host or client session from a text setting, step by step with the main loop.
 * ReadNetTestMode must come first, as StartNetTestMode acts on the role and port it stores. Once
 * the start succeeds, ServiceNetTestMode moves the session on at each call until the host has sent
 * its line or the client has joined.
 */
#include "shell/NetTestMode.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Identity.h"
#include "core/Log.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/FrontEndManager.h"
#include "shell/MainWindow.h"

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr int32_t kChatGroup = 3;

NetTestMode g_mode;
// Set only after a successful start; the service and end calls do nothing without it. The next two
// flags make the join and the chat line happen once.
bool g_started = false;
bool g_joined = false;
bool g_chatSent = false;

// Takes the text only if all of it is a number up to 65535: "80x" and "70000" fail, "0" passes. On
// failure port is left unchanged.
bool ParsePort(const char* text, uint16_t& port) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

// The set-up screens' part of the session's events, while there are none.
int ObserveSetUp(CKQEvent* event) {
  const uint16_t type = event->GetType();
  // Only a client stores the record it is sent; the host instead refreshes its own list below.
  if (TheNetSession && type == CKQEVT_PLAYER_DATA && !TheNetSession->host) {
    const auto& record = *reinterpret_cast<const PlayerDataPayload*>(event->GetPayload());
    TheNetSession->SetPlayerData(record);
    SaveDebugLog("Test network player data: slot %u name %.63s\n", record.playerNumber, record.playerName);
  }
  if (TheNetSession && type == CKQEVT_UPDATE_PLAYERS && TheNetSession->host) TheNetSession->RefreshPlayers();
  if (type == APPMSG_CHATSTRING) {
    if (auto* chat = dynamic_cast<ChatStringEvent*>(event)) {
      const std::string text(chat->GetText());
      SaveDebugLog("Test network chat: %s\n", text.c_str());
    }
  }
  // Every event goes on to the front end, whether or not it was noted above.
  return TheFrontEndManager ? TheFrontEndManager->Update(event) : 0;
}

// The receiver of "session removed" (type 1), which the set-up screens will be.
class SessionRemovedReceiver : public FixedIdObject {
 public:
  int HandleEvent(CKQEvent* event) override {
    if (event->GetType() != CKQEVT_SESSION_REMOVED) return 0;
    SaveDebugLog("Test network: session removed\n");
    // Nothing more to see: end the program as closing the window does.
    PostMainMessage({WM_DESTROY, 0, 0});
    return 3;
  }
};

SessionRemovedReceiver g_removedReceiver;

}  // namespace

NetTestMode ParseNetTestMode(const char* setting) {
  NetTestMode mode;
  if (!setting) return mode;
  const std::string text(setting);
  const std::string joinPrefix = std::string("join:") + kLoopback + ":";
  // Port 0 is good for a host, which can listen on any free port, but not for a join, which must
  // know where to go.
  if (text.rfind("host:", 0) == 0 && ParsePort(text.c_str() + 5, mode.port))
    mode.role = NetTestMode::Role::Host;
  else if (text.rfind(joinPrefix, 0) == 0 && ParsePort(text.c_str() + joinPrefix.size(), mode.port) && mode.port != 0)
    mode.role = NetTestMode::Role::Join;
  else
    mode = {};
  return mode;
}

void ReadNetTestMode() {
  g_mode = ParseNetTestMode(std::getenv("QOR2_TEST_NET"));
  g_started = g_joined = g_chatSent = false;
}

void StartNetTestMode() {
  if (g_mode.role == NetTestMode::Role::None || !TheNetworkOwner || !TheNetSession) return;
  NetSession& session = *TheNetSession;
  // Both receivers are in place before the session opens, so its first events find them.
  SetBroadcastHandler(BroadcastSlot::FrontEnd, ObserveSetUp);
  SetFixedObjectResolver(1, [](const TypedId&) -> FixedIdObject* { return &g_removedReceiver; });
  session.EnumConnections();
  session.port = g_mode.port;
  if (g_mode.role == NetTestMode::Role::Host) {
    session.listenAddress = kLoopback;
    if (!session.Host("host")) {
      SaveDebugLog("Test network host failed\n");
      // g_started is still false here, so later service calls leave the failed session alone.
      return;
    }
    session.ResetPlayers();
    session.RefreshPlayers();
    session.CreateGroup("all", kChatGroup);
    // The session is asked for the port, since with "host:0" the setting does not tell it.
    SaveDebugLog("Test network host on port %u\n", static_cast<unsigned>(session.ListeningPort()));
  } else {
    session.InitConnection(1, NetSession::kInitProvider, kLoopback);
  }
  g_started = true;
}

void ServiceNetTestMode() {
  if (!g_started || !TheNetSession) return;
  NetSession& session = *TheNetSession;
  if (g_mode.role == NetTestMode::Role::Host) {
    // Waits for a second player, so that the single line has someone to reach. All players present
    // join the group before it is sent.
    if (!g_chatSent && session.playerCount >= 2) {
      for (const PlayerSlot& player : session.slots)
        if (player.inUse) session.AddPlayerToGroup(player.dpid, kChatGroup);
      session.SendToGroup("hello from the host", kChatGroup);
      g_chatSent = true;
    }
    return;
  }
  if (g_joined) return;
  session.EnumSessions();
  if (session.sessions.empty()) return;
  // Here 0 means success. After a failure g_joined stays false, and the next pass searches and
  // tries again.
  if (session.Join("client", 0) == 0) {
    g_joined = true;
    SaveDebugLog("Test network joined as player %u\n", session.localPlayerId);
  }
}

void EndNetTestMode() {
  if (!g_started) return;
  SetFixedObjectResolver(1, nullptr);
  g_started = false;
}
