#pragma once
// What the console's session commands ask of the network session and the game session,
// which sit beside and above the interface. The shell installs it; without one there is no
// network session and nothing to load or save.
#include <cstdint>
#include <string>
#include <vector>

class ConsoleHost {
 public:
  struct Player {
    uint32_t id = 0;
    std::string name;
    int32_t country = -1;
  };
  virtual ~ConsoleHost() = default;

  // A network session exists and is active.
  virtual bool IsSessionActive() { return false; }
  // The session's players in its order.
  virtual std::vector<Player> Players() { return {}; }
  // The chat groups, slots 0..10.
  virtual void CreateGroup(const char* /*name*/, int32_t /*group*/) {}
  virtual void CloseGroup(int32_t /*group*/) {}
  virtual void AddPlayerToGroup(uint32_t /*playerId*/, int32_t /*group*/) {}
  virtual void RemovePlayerFromGroup(uint32_t /*playerId*/, int32_t /*group*/) {}
  // A chat line to every member of the group, or to every other player.
  virtual void SendToGroup(const char* /*text*/, int32_t /*group*/) {}
  virtual void SendToAll(const char* /*text*/) {}
  // "scenarios\<name>.kqg": the running game ends and that one starts at the frame's end.
  // False when refused.
  virtual bool Load(const char* /*name*/) { return false; }
  // Writes the game there now; false when it failed.
  virtual bool Save(const char* /*name*/) { return false; }
};

// Null removes it.
void InstallConsoleHost(ConsoleHost* host);
ConsoleHost& GetConsoleHost();
