#pragma once
// How the rest of the game reaches the network session: thin operations on the one global
// session, which the owner creates.
#include <cstdint>

class NetworkEvent;

class NetworkOwner {
 public:
  // With flag 0 creates the session.
  explicit NetworkOwner(uint32_t flag = 0);
  virtual ~NetworkOwner() = default;

  // Creates a session when none exists; always 1.
  int NetCreateSession();
  void NetDestroySession();
  bool NetIsHost();
  bool NetInitConnection(uint32_t kind, uint32_t command, const char* address);
  bool NetEnumConnections();
  uint8_t NetEnumSessions();
  void NetSetSessionCount(uint32_t count);
  uint32_t NetGetSessionCount();
  bool NetHostSession(const char* name, uint32_t second = 0);
  uint32_t NetJoinSession(const char* playerName, int32_t sessionIndex);
  bool NetRefreshPlayers();
  void NetResetPlayers();
  bool NetDropPlayer(uint32_t dpid);
  void NetSendLoadGame();
  void NetSendScenario(const char* path, uint32_t seed);
  void NetSendCountryOf(uint32_t dpid);
  void NetApplyCountryControllers();
  void NetLockSession();
  void NetSetBootupPending();
  void NetClearBootupPending();
  void NetUpdateBootup(uint32_t checkWord);
  void NetSendEvent(NetworkEvent* event);
  void NetSendEventTo(NetworkEvent* event, uint32_t player);
  bool NetUpdateLag(uint32_t previousTicks, uint32_t currentTicks);
  void NetResetLag(int32_t index);
};

extern NetworkOwner* TheNetworkOwner;
