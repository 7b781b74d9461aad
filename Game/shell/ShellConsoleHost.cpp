/*
 * Connects the console to the network session and the game session. Chat and group calls go
 * straight to the session and do nothing without one, while loading and saving turn a bare name
 * into a scenario path. Both session pointers are looked up again on every call, so the static
 * host keeps nothing between calls.
 */
#include "shell/ShellConsoleHost.h"

#include <string>

#include "net/NetSession.h"
#include "shell/GameSession.h"
#include "ui/ConsoleHost.h"

namespace {

class ShellConsoleHost : public ConsoleHost {
 public:
  bool IsSessionActive() override { return TheNetSession && TheNetSession->active; }
  std::vector<Player> Players() override {
    std::vector<Player> players;
    if (!TheNetSession) return players;
    // The count is capped at kMaxPlayers as well, so a larger playerCount does not lead past that
    // many slots.
    for (uint32_t i = 0; i < TheNetSession->playerCount && i < static_cast<uint32_t>(NetSession::kMaxPlayers); ++i) {
      const PlayerSlot& slot = TheNetSession->slots[i];
      players.push_back({slot.dpid, slot.name, slot.country});
    }
    return players;
  }
  void CreateGroup(const char* name, int32_t group) override {
    if (TheNetSession) TheNetSession->CreateGroup(name, group);
  }
  void CloseGroup(int32_t group) override {
    if (TheNetSession) TheNetSession->CloseGroup(group);
  }
  void AddPlayerToGroup(uint32_t playerId, int32_t group) override {
    if (TheNetSession) TheNetSession->AddPlayerToGroup(playerId, group);
  }
  void RemovePlayerFromGroup(uint32_t playerId, int32_t group) override {
    if (TheNetSession) TheNetSession->RemovePlayerFromGroup(playerId, group);
  }
  void SendToGroup(const char* text, int32_t group) override {
    if (TheNetSession) TheNetSession->SendToGroup(text, group);
  }
  void SendToAll(const char* text) override {
    if (TheNetSession) TheNetSession->SendToAllPlayers(text);
  }
  // The game ends at the frame's end, outside the event that carried the Enter key.
  bool Load(const char* name) override {
    // A name such as "test" becomes "scenarios\test.kqg". If the session refuses it, LoadPending
    // stays as it was and the console gets false.
    if (!TheGameSession || !TheGameSession->SetName(("scenarios\\" + std::string(name) + ".kqg").c_str())) return false;
    TheGameSession->LoadPending = 1;
    return true;
  }
  // The same path form as in Load, so a game saved under a name is found again by that name.
  bool Save(const char* name) override {
    return TheGameSession && TheGameSession->Save(("scenarios\\" + std::string(name) + ".kqg").c_str());
  }
};

ShellConsoleHost g_host;

}  // namespace

void InstallShellConsoleHost() { InstallConsoleHost(&g_host); }
void RemoveShellConsoleHost() { InstallConsoleHost(nullptr); }
