/*
 * Runs a message channel over a real loopback connection to a scripted lobby server and checks
 * both directions. Outgoing calls are queued by any thread and written by the channel's sender;
 * incoming frames are read by its receiver and handed through the registered handlers to the
 * client object, where they show up as events or chat text. Either side closing, or a malformed
 * frame, must end both threads, so the tests join receiver and sender before they look at what was
 * left behind.
 */
#include "net/MessageChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/ClientLobby.h"
#include "net/RpcDispatcher.h"
#include "platform/BSocket.h"
#include "support/LoopbackPeer.h"
#include "support/TestLobbyServer.h"

namespace {

using namespace std::string_literals;

// A channel on its own socket, delivering to a client object that took the client's id.
class MessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { target.SetId(lobby::kClientLobbyId); }

  // Connecting before accepting works on one thread because the listening socket completes the
  // connection by itself. A failed assertion here leaves only this helper, not the calling test.
  void Open(bool announce = true) {
    ASSERT_EQ(socket.Connect(server.ChannelPort(), "127.0.0.1"), 1);
    socket.SetTimeout(0);
    ASSERT_TRUE(server.AcceptChannel(announce, 5));
    ASSERT_TRUE(channel.Start());
  }
  std::string Text(const DecodedCall& call) { return std::get<std::string>(call.arguments.at(0)); }

  ScopedRpcHandlers handlers;
  TestLobbyServer server{"Qor2", {"Europe"}};
  ClientLobby target;
  BSocket socket{0, 0, 10000};
  // Declared last so that it is destroyed first, while the socket and the client object it was
  // built on still exist.
  MessageChannel channel{socket, lobby::kMaxFrame, target};
};

TEST_F(MessageChannelTest, CallsFromTwoThreadsArriveWholeInEachThreadsOrder) {
  Open();
  // Long calls, so that interleaved writes would tear frames apart.
  auto caller = [&](char tag) {
    // The tag is copied because the outer lambda's parameter is gone once this routine has been
    // returned.
    return [&, tag] {
      for (int i = 1; i <= 3; ++i)
        channel.Enqueue(BuildCall({3334, 5}, Chat, {tag + std::to_string(i) + std::string(3000, tag)}));
    };
  };
  PThread first(caller('a')), second(caller('b'));
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  first.Join();
  second.Join();
  std::vector<DecodedCall> calls = server.WaitCalls(6);
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(server.BrokenFrames(), 0);
  // Order is promised per calling thread only, so the calls are split by tag before comparing: a1,
  // b1, a2 is as good as a1, a2, b1.
  std::vector<std::string> a, b;
  for (const DecodedCall& call : calls) {
    EXPECT_EQ(call.target, (LobbyId{3334, 5}));
    std::string text = Text(call);
    (text[0] == 'a' ? a : b).push_back(text.substr(0, 2));
  }
  EXPECT_EQ(a, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(b, (std::vector<std::string>{"b1", "b2", "b3"}));
}

TEST_F(MessageChannelTest, CallsNotForTheClientOrWithoutHandlerAreDroppedAndReadingGoesOn) {
  Open();
  LobbyId serverObject{lobby::kServerObjectOwner, 5};
  // The dropped calls carry results 1, 2 and 3, unlike the final 12, so one delivered by mistake
  // would be seen first as a different event.
  ASSERT_TRUE(server.Send(LoginResult, {1}, {5, 5}));
  ASSERT_TRUE(server.Send(LoginResult, {2}, serverObject));
  // Method 9 has no handler (and no call layout): header only.
  std::vector<uint8_t> nine = BuildCall(lobby::kClientLobbyId, LaunchGame, {});
  // Byte 20 holds the method number, so this turns a valid LaunchGame call into method 9.
  nine[20] = 9;
  ASSERT_TRUE(server.SendRaw(TestLobbyServer::Frame(nine)));
  // A method the client only sends.
  ASSERT_TRUE(server.Send(Chat, {"<Bob>: hi"s}));
  // Arguments that do not fit their method.
  std::vector<uint8_t> shortCall = BuildCall(lobby::kClientLobbyId, LoginResult, {3});
  shortCall.resize(26);
  // The leading size is changed to match the cut, so the frame is consistent and only the
  // arguments are too short.
  shortCall[0] = 26;
  ASSERT_TRUE(server.SendRaw(TestLobbyServer::Frame(shortCall)));
  ASSERT_TRUE(server.Send(LoginResult, {12}));
  // Frames are read in order, so finding this event first shows that the earlier calls left none
  // and did not stop the reader.
  EXPECT_EQ(WaitLobbyEvent(target), (LobbyEvent{13, 12}));
  EXPECT_EQ(target.PollEvent(), LobbyEvent{});
  EXPECT_EQ(target.GetLastChatLine(), "");
  EXPECT_TRUE(channel.IsRunning());
}

TEST_F(MessageChannelTest, AfterClearHandlersEveryCallIsDropped) {
  Open();
  RpcDispatcher::ClearHandlers();
  ASSERT_TRUE(server.Send(LoginResult, {0}));
  ASSERT_TRUE(server.Send(ChatLine, {"lost"s}));
  server.CloseChannel();
  // Both calls were read before the close ended the reader.
  EXPECT_TRUE(channel.JoinReceiver());
  EXPECT_TRUE(channel.JoinSender());
  EXPECT_EQ(target.PollEvent(), LobbyEvent{});
  EXPECT_EQ(target.GetLastChatLine(), "");
}

TEST_F(MessageChannelTest, ThePeerClosingEndsBothThreadsAndLaterCallsAreFreed) {
  Open();
  server.CloseChannel();
  EXPECT_TRUE(channel.JoinReceiver());
  EXPECT_TRUE(channel.JoinSender());
  EXPECT_FALSE(channel.IsRunning());
  EXPECT_TRUE(channel.HasEnded());
  EXPECT_FALSE(channel.Enqueue(BuildCall({3334, 5}, LaunchGame, {})));
  EXPECT_EQ(channel.QueuedCount(), 0u);
}

TEST_F(MessageChannelTest, BrokenFramesEndTheConnection) {
  // The length prefix is decimal text ended by a NUL, which the s suffix keeps in these strings.
  // The last entry is 31 digits with no NUL of its own.
  const std::string broken[] = {"x\0"s, "10001\0"s, "0\0"s, "-5\0"s, std::string(31, '7')};
  for (const std::string& bytes : broken) {
    TestLobbyServer peer{"Qor2", {}};
    ClientLobby client;
    client.SetId(lobby::kClientLobbyId);
    BSocket connection{0, 0, 0};
    MessageChannel broke{connection, lobby::kMaxFrame, client};
    ASSERT_EQ(connection.Connect(peer.ChannelPort(), "127.0.0.1"), 1);
    ASSERT_TRUE(peer.AcceptChannel(false));
    ASSERT_TRUE(broke.Start());
    // A valid call follows the bad prefix: a reader that skipped the damage and carried on would
    // deliver it as an event.
    ASSERT_TRUE(peer.SendRaw(bytes + TestLobbyServer::Frame(BuildCall(lobby::kClientLobbyId, LoginResult, {0}))));
    EXPECT_TRUE(broke.JoinReceiver()) << bytes;
    EXPECT_TRUE(broke.JoinSender()) << bytes;
    EXPECT_EQ(client.PollEvent(), LobbyEvent{}) << bytes;
  }
}

TEST_F(MessageChannelTest, ClosingTheSocketWhileTheSenderWaitsEndsBothThreads) {
  Open();
  // Nothing has been queued, so the sender is idle and must be woken by the connection's end
  // rather than by a call.
  EXPECT_TRUE(socket.Shutdown());
  EXPECT_TRUE(channel.JoinReceiver());
  EXPECT_TRUE(channel.JoinSender());
  EXPECT_TRUE(server.WaitClientGone());
}

TEST(MessageChannelStallTest, QueueingNeverWaitsForAStalledPeer) {
  LoopbackPeer peer;
  ClientLobby client;
  BSocket socket{0, 0, 0};
  MessageChannel channel{socket, lobby::kMaxFrame, client};
  ASSERT_EQ(socket.Connect(peer.Port(), "127.0.0.1"), 1);
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(channel.Start());
  // The peer reads nothing: far more than the connection's buffers hold.
  PSemaphore done(0, "done");
  PThread caller([&] {
    // 2000 texts of 9000 bytes make about 18 MB.
    for (int i = 0; i < 2000; ++i) channel.Enqueue(BuildCall({3334, 1}, Chat, {std::string(9000, 'x')}));
    done.Post();
  });
  ASSERT_TRUE(caller.Start());
  // Checked without an assertion that returns, so that the shutdown below still runs and frees the
  // blocked threads if queueing did stall.
  bool queued = done.Wait(20000);
  EXPECT_TRUE(queued);
  EXPECT_GT(channel.QueuedCount(), 0u);
  // The writer blocked in its send wakes when the socket is shut down.
  socket.Shutdown();
  EXPECT_TRUE(channel.JoinReceiver());
  EXPECT_TRUE(channel.JoinSender());
  caller.Join();
}

}  // namespace
