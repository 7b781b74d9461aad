#pragma once
// The program-wide table through which a received remote call reaches the lobby client:
// one slot per method id, each empty or holding the handler that decodes the method's
// arguments and calls the client's member function.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/LobbyProtocol.h"

class ClientLobby;

class RpcHandler {
 public:
  virtual ~RpcHandler() = default;
  // The member function's result; false when the arguments are not the handler's list.
  virtual bool Invoke(ClientLobby& target, const std::vector<CallArgument>& arguments, int& result) const = 0;
};

namespace rpc_detail {
template <typename T>
using Parameter = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;
}

// A handler of one argument list; integers arrive as int32_t, strings as the decoded text.
template <typename... Args>
class RpcCall : public RpcHandler {
 public:
  using Function = int (ClientLobby::*)(rpc_detail::Parameter<Args>...);
  explicit RpcCall(Function function) : function(function) {}

  bool Invoke(ClientLobby& target, const std::vector<CallArgument>& arguments, int& result) const override {
    if (arguments.size() != sizeof...(Args)) return false;
    return Call(target, arguments, result, std::index_sequence_for<Args...>{});
  }

 private:
  template <size_t... I>
  bool Call(ClientLobby& target, const std::vector<CallArgument>& arguments, int& result,
            std::index_sequence<I...>) const {
    if (!(std::holds_alternative<Args>(arguments[I]) && ...)) return false;
    result = (target.*function)(std::get<Args>(arguments[I])...);
    return true;
  }

  Function function;
};

using RpcCallS = RpcCall<std::string>;
using RpcCallI = RpcCall<int32_t>;
using RpcCallIISSSIS = RpcCall<int32_t, int32_t, std::string, std::string, std::string, int32_t, std::string>;
using RpcCallII = RpcCall<int32_t, int32_t>;
using RpcCallSSI = RpcCall<std::string, std::string, int32_t>;

class RpcDispatcher {
 public:
  static constexpr uint32_t kSlots = lobby::kMethodCount;

  // Empties the table, then fills the slots of the methods the client receives.
  static void RegisterHandlers();
  static void ClearHandlers();
  // The slot's handler, kept alive for the caller even when the table is cleared meanwhile;
  // null for an empty slot or an id out of range.
  static std::shared_ptr<const RpcHandler> Handler(uint32_t method);
};
