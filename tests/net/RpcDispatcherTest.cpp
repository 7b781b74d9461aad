/*
 * Checks which method numbers have a handler in the table behind RpcDispatcher, and how a handler
 * treats its argument list. ScopedRpcHandlers fills that shared table for one scope, so each test
 * declares it before asking for a handler.
 */
#include "net/RpcDispatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "net/ClientLobby.h"
#include "support/TestLobbyServer.h"

namespace {

using namespace std::string_literals;

TEST(RpcDispatcherTest, OnlyTheMethodsTheClientReceivesHaveHandlers) {
  {
    ScopedRpcHandlers handlers;
    for (uint32_t method = 0; method < RpcDispatcher::kSlots + 2; ++method) {
      // Expected are the odd numbers except 9, plus 14, 16, 18 and 20; the two numbers from kSlots
      // on must give null.
      bool received = method < RpcDispatcher::kSlots && method != 9 && (method == 23 || (method % 2 == 1) ||
                                                                        (method >= 14 && method <= 21));
      EXPECT_EQ(RpcDispatcher::Handler(method) != nullptr, received) << method;
    }
  }
  for (uint32_t method = 0; method < RpcDispatcher::kSlots; ++method)
    EXPECT_EQ(RpcDispatcher::Handler(method), nullptr) << method;
}

TEST(RpcDispatcherTest, AHandlerRefusesArgumentsThatAreNotItsList) {
  ScopedRpcHandlers handlers;
  ClientLobby client;
  auto chatLine = RpcDispatcher::Handler(ChatLine);
  ASSERT_NE(chatLine, nullptr);
  // Starts at -1 so that the 0 checked below must have been written by Invoke.
  int result = -1;
  EXPECT_FALSE(chatLine->Invoke(client, {7}, result));
  EXPECT_FALSE(chatLine->Invoke(client, {"a"s, "b"s}, result));
  EXPECT_EQ(client.GetLastChatLine(), "");
  EXPECT_TRUE(chatLine->Invoke(client, {"<Bob>: hi"s}, result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(client.GetLastChatLine(), "<Bob>: hi");
  // A handler taken before the table was cleared stays usable.
  RpcDispatcher::ClearHandlers();
  EXPECT_TRUE(chatLine->Invoke(client, {"<Bob>: again"s}, result));
}

}  // namespace
