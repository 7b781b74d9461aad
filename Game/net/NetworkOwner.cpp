/*
 * Forwards the game's network calls to the one global session, TheNetSession, and keeps no state
 * of its own. The session has to be created first, by the constructor or by NetCreateSession,
 * because every other method here except NetDestroySession goes through the pointer without a null
 * check. Results come back as the session gives them, and arguments are passed on unchecked.
 */
#include "net/NetworkOwner.h"

#include <new>

#include "net/NetSession.h"

NetworkOwner* TheNetworkOwner = nullptr;

// Any flag but 0 leaves the session to a later NetCreateSession. The destructor is defaulted, so
// the session outlives its owner until NetDestroySession is called.
NetworkOwner::NetworkOwner(uint32_t flag) {
  if (flag == 0) NetCreateSession();
}

// A session that already exists is kept with its state, so repeated calls are harmless. The result
// is 1 even when the allocation yields null.
int NetworkOwner::NetCreateSession() {
  if (!TheNetSession) TheNetSession = new (std::nothrow) NetSession();
  return 1;
}

void NetworkOwner::NetDestroySession() { delete TheNetSession; }

bool NetworkOwner::NetIsHost() { return TheNetSession->host; }
bool NetworkOwner::NetInitConnection(uint32_t kind, uint32_t command, const char* address) {
  return TheNetSession->InitConnection(kind, command, address);
}
bool NetworkOwner::NetEnumConnections() { return TheNetSession->EnumConnections(); }
uint8_t NetworkOwner::NetEnumSessions() { return TheNetSession->EnumSessions(); }
// Only ever shortens the list: with 5 sessions found, a count of 3 keeps the first three, while a
// count of 8 changes nothing and adds no blank entries.
void NetworkOwner::NetSetSessionCount(uint32_t count) {
  if (count < TheNetSession->sessions.size()) TheNetSession->sessions.resize(count);
}
uint32_t NetworkOwner::NetGetSessionCount() { return static_cast<uint32_t>(TheNetSession->sessions.size()); }
bool NetworkOwner::NetHostSession(const char* name, uint32_t second) { return TheNetSession->Host(name, second); }
uint32_t NetworkOwner::NetJoinSession(const char* playerName, int32_t sessionIndex) {
  return TheNetSession->Join(playerName, sessionIndex);
}
bool NetworkOwner::NetRefreshPlayers() { return TheNetSession->RefreshPlayers(); }
void NetworkOwner::NetResetPlayers() { TheNetSession->ResetPlayers(); }
bool NetworkOwner::NetDropPlayer(uint32_t dpid) { return TheNetSession->DestroyPlayer(dpid); }
void NetworkOwner::NetSendLoadGame() { TheNetSession->SendLoadGame(); }
void NetworkOwner::NetSendScenario(const char* path, uint32_t seed) { TheNetSession->SendScenario(path, seed); }
void NetworkOwner::NetSendCountryOf(uint32_t dpid) { TheNetSession->SendCountryOf(dpid); }
void NetworkOwner::NetApplyCountryControllers() { TheNetSession->ApplyCountryControllers(); }
void NetworkOwner::NetLockSession() { TheNetSession->LockSession(); }
void NetworkOwner::NetSetBootupPending() { TheNetSession->bootupPending = 1; }
void NetworkOwner::NetClearBootupPending() { TheNetSession->bootupPending = 0; }
void NetworkOwner::NetUpdateBootup(uint32_t checkWord) { TheNetSession->UpdateBootup(checkWord); }
void NetworkOwner::NetSendEvent(NetworkEvent* event) { TheNetSession->SendEvent(event); }
void NetworkOwner::NetSendEventTo(NetworkEvent* event, uint32_t player) { TheNetSession->SendEventTo(event, player); }
bool NetworkOwner::NetUpdateLag(uint32_t previousTicks, uint32_t currentTicks) {
  return TheNetSession->UpdateLag(previousTicks, currentTicks);
}
void NetworkOwner::NetResetLag(int32_t index) { TheNetSession->ResetLag(index); }
