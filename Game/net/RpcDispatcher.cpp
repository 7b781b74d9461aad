/*
 * Keeps the handlers in one locked table that is replaced as a whole and read one slot at a time.
 * RegisterHandlers has to run before Handler can return anything but null. The lock covers the
 * table alone: a caller invokes the handler it got after the lock is released, so a slow call into
 * the lobby client does not hold up other lookups.
 */
#include "net/RpcDispatcher.h"

#include <array>
#include <mutex>
#include <new>

#include "net/ClientLobby.h"

namespace {

struct Table {
  std::mutex lock;
  std::array<std::shared_ptr<const RpcHandler>, RpcDispatcher::kSlots> slots;
};

// Allocated once and never deleted, so the table and its mutex stay usable while other static
// objects are destroyed at exit.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

template <typename Handler>
void Register(std::array<std::shared_ptr<const RpcHandler>, RpcDispatcher::kSlots>& slots, LobbyMethod method,
              typename Handler::Function function) {
  // A failed allocation leaves the slot null, which Handler returns just as it does for an
  // unregistered method.
  slots[method] = std::shared_ptr<const RpcHandler>(new (std::nothrow) Handler(function));
}

}  // namespace

void RpcDispatcher::RegisterHandlers() {
  std::array<std::shared_ptr<const RpcHandler>, kSlots> slots;
  Register<RpcCallI>(slots, LoginResult, &ClientLobby::OnLoginResult);
  Register<RpcCallI>(slots, CreateGameResult, &ClientLobby::OnCreateGameResult);
  Register<RpcCallI>(slots, JoinGameResult, &ClientLobby::OnJoinGameResult);
  Register<RpcCallI>(slots, LeaveGameResult, &ClientLobby::OnLeaveGameResult);
  Register<RpcCallI>(slots, CloseGameResult, &ClientLobby::OnCloseGameResult);
  Register<RpcCallI>(slots, LaunchGameResult, &ClientLobby::OnLaunchGameResult);
  Register<RpcCallIISSSIS>(slots, GameAdded, &ClientLobby::OnGameAdded);
  Register<RpcCallI>(slots, GameClosed, &ClientLobby::OnGameClosed);
  Register<RpcCallII>(slots, PlayerJoinedGame, &ClientLobby::OnPlayerJoinedGame);
  Register<RpcCallI>(slots, PlayerLeftGame, &ClientLobby::OnPlayerLeftGame);
  Register<RpcCallSSI>(slots, UserJoined, &ClientLobby::OnUserJoined);
  Register<RpcCallI>(slots, UserLeft, &ClientLobby::OnUserLeft);
  Register<RpcCallII>(slots, GameNotice, &ClientLobby::OnGameNotice);
  Register<RpcCallI>(slots, Announce, &ClientLobby::OnAnnounce);
  Register<RpcCallS>(slots, ChatLine, &ClientLobby::OnChatLine);
  // The lock is taken only once the new table is complete, so a concurrent lookup finds the old
  // set or the new one, never a mixture.
  Table& table = TheTable();
  std::lock_guard<std::mutex> hold(table.lock);
  table.slots = std::move(slots);
}

void RpcDispatcher::ClearHandlers() {
  Table& table = TheTable();
  // Declared before the lock guard and so destroyed after it: the table's references are dropped
  // once the mutex is free.
  std::array<std::shared_ptr<const RpcHandler>, kSlots> old;
  std::lock_guard<std::mutex> hold(table.lock);
  old.swap(table.slots);
}

std::shared_ptr<const RpcHandler> RpcDispatcher::Handler(uint32_t method) {
  // The id is checked before it is used as an index, so an id equal to kSlots already gives null.
  if (method >= kSlots) return nullptr;
  Table& table = TheTable();
  std::lock_guard<std::mutex> hold(table.lock);
  return table.slots[method];
}
