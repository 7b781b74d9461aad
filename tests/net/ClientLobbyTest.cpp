/*
 * Drives a ClientLobby over loopback connections against a scripted TestLobbyServer. A session
 * runs in a fixed order: Connect asks the name server and opens the channel, the server accepts
 * it, StartChannel starts the client's threads, and WaitAnnounced waits for the server's id,
 * without which calls are dropped. Calls are checked as the server received them. What the server
 * sends comes back as queued LobbyEvent pairs of code and value, as chat text, or as changes to
 * the mirrored users and games, which tests read under the provider's lock.
 */
#include "net/ClientLobby.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackPeer.h"
#include "support/TestLobbyServer.h"

namespace {

using namespace std::string_literals;

// Expected bytes of an integer argument or a string's count, both of which travel most significant
// byte first.
std::string BE32Bytes(uint32_t value) {
  uint8_t word[4];
  PutBE32(word, value);
  return std::string(reinterpret_cast<char*>(word), 4);
}

class ClientLobbyTest : public ::testing::Test {
 protected:
  // Connected to the channel with its threads running; announced as serial 7 when asked.
  void Enter(bool announce = true) {
    ASSERT_EQ(client.Connect("127.0.0.1", server.NameServerPort(), "Qor2", "Europe"), 0);
    ASSERT_TRUE(server.AcceptChannel(announce, 7));
    ASSERT_TRUE(client.StartChannel());
    if (announce) {
      ASSERT_TRUE(client.WaitAnnounced(TestLobbyServer::kWaitMs));
    }
  }
  // Sends a fence call after what the test scripted and takes its event: everything before
  // it has been handled.
  void Settle() {
    // Messages are handled in the order sent, so once {11, 77} arrives the earlier ones are done,
    // including those that queue no event. A code of -1 also ends the loop, so a missing fence
    // fails the assertion below instead of looping forever. A test must not script {11, 77}
    // itself.
    ASSERT_TRUE(server.Send(LaunchGameResult, {77}));
    LobbyEvent event;
    while ((event = WaitLobbyEvent(client)).code != -1 && event != LobbyEvent{11, 77}) seen.push_back(event);
    ASSERT_EQ(event, (LobbyEvent{11, 77}));
  }

  // Members are destroyed in reverse order, so the client goes first, then the server, and the
  // handlers outlast both.
  ScopedRpcHandlers handlers;
  TestLobbyServer server{"Qor2", {"Europe", "Asia"}};
  ClientLobby client;
  // Events Settle took before its fence, in order. They pile up over several calls, so a test that
  // settles twice clears them in between.
  std::vector<LobbyEvent> seen;
};

TEST_F(ClientLobbyTest, WithoutANameServerConnectReturnsOneAndStaysUnconnected) {
  ClientLobby lone;
  EXPECT_EQ(lone.Connect("127.0.0.1", UnusedLoopbackPort(), "Qor2", "Europe"), 1);
  EXPECT_FALSE(lone.IsConnected());
  EXPECT_TRUE(lone.GetId().IsNull());
  EXPECT_EQ(lone.GetAddress().status, 1);
}

TEST_F(ClientLobbyTest, TheNameServersRefusalsAreReturned) {
  // An unknown first name gives 4; a known one with a channel that is not in the server's list
  // gives 5.
  EXPECT_EQ(client.Connect("127.0.0.1", server.NameServerPort(), "Other", "Europe"), 4);
  EXPECT_EQ(client.Connect("127.0.0.1", server.NameServerPort(), "Qor2", "Africa"), 5);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.ListChannels("127.0.0.1", server.NameServerPort(), "Qor2"), 0);
  EXPECT_EQ(client.GetChannelNames(), (std::vector<std::string>{"Europe", "Asia"}));
  // A failed listing also empties the names kept from the successful one before it.
  EXPECT_EQ(client.ListChannels("127.0.0.1", UnusedLoopbackPort(), "Qor2"), 1);
  EXPECT_TRUE(client.GetChannelNames().empty());
}

TEST_F(ClientLobbyTest, NothingIsSentToAServerThatHasNotAnnouncedItself) {
  Enter(false);
  EXPECT_FALSE(client.WaitAnnounced(30));
  client.Login("Anna");
  client.SendChat("hi");
  client.JoinGame(40);
  // Login remembers the name even when the call itself is not sent.
  EXPECT_EQ(client.GetUserName(), "Anna");
  ASSERT_TRUE(server.Announce(7));
  ASSERT_TRUE(client.WaitAnnounced(TestLobbyServer::kWaitMs));
  client.Login("Anna");
  // The three calls made before the announce were dropped, not held back: exactly one call
  // arrives, and it carries the announced id.
  std::vector<DecodedCall> calls = server.WaitCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, Login);
  EXPECT_EQ(calls[0].target, (LobbyId{3334, 7}));
}

TEST_F(ClientLobbyTest, ASecondAnnounceReaddressesLaterCalls) {
  Enter();
  EXPECT_EQ(client.GetId(), lobby::kClientLobbyId);
  // Issued while serial 7 is current, so it must keep that address although the server announces 9
  // right after it.
  client.Login("Anna");
  ASSERT_TRUE(server.Announce(9));
  ASSERT_TRUE(client.WaitAnnounced(TestLobbyServer::kWaitMs));
  client.SendChat("hi");
  client.LaunchGame();
  std::vector<DecodedCall> calls = server.WaitCalls(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].target, (LobbyId{3334, 7}));
  EXPECT_EQ(calls[0].route, (LobbyId{3334, 7}));
  EXPECT_EQ(calls[1].target, (LobbyId{3334, 9}));
  EXPECT_EQ(calls[2].target, (LobbyId{3334, 9}));
  EXPECT_EQ(client.GetServerId(), (LobbyId{3334, 9}));
}

TEST_F(ClientLobbyTest, CallsCarryTheirArgumentsInWireOrder) {
  Enter();
  client.Login("Anna");
  client.SendChat("hi");
  client.CreateGame("Europe 1936", "N:1.2 P:", 32, "N:1.2 P:");
  client.JoinGame(40);
  client.LaunchGame();
  // Used only to wait until all five calls have arrived; the raw bytes are then read through
  // Messages.
  server.WaitCalls(5);
  std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 5u);
  // Login and Chat: 29 + the string's length; the chat text is "<Anna>: hi", counted 11.
  EXPECT_EQ(messages[0].size(), 33u);
  // The first 24 bytes are the header: length 4, route 8, target 8, method 4. The count 5 is
  // "Anna" plus its NUL.
  EXPECT_EQ(messages[0].substr(24), BE32Bytes(5) + "Anna\0"s);
  EXPECT_EQ(messages[1].size(), 39u);
  EXPECT_EQ(messages[1].substr(24), BE32Bytes(11) + "<Anna>: hi\0"s);
  // 43 is the 24-byte header, 4 for the integer and 5 for each of three strings (count and NUL);
  // the texts add 11, 8 and 8, which makes 70.
  EXPECT_EQ(messages[2].size(), 43u + 11 + 8 + 8);
  EXPECT_EQ(messages[2].substr(24), BE32Bytes(12) + "Europe 1936\0"s + BE32Bytes(9) + "N:1.2 P:\0"s + BE32Bytes(32) +
                                        BE32Bytes(9) + "N:1.2 P:\0"s);
  // 0x1c is the length 28, and 06 0d is 3334 with its low byte first, once for the route and once
  // for the target. Method 2 follows, and then the game id 40 in the opposite byte order.
  EXPECT_EQ(messages[3], std::string("\x1c\0\0\0\x06\x0d\0\0\x07\0\0\0\x06\x0d\0\0\x07\0\0\0\x02\0\0\0"s) + BE32Bytes(40));
  EXPECT_EQ(messages[4].size(), 24u);
}

TEST_F(ClientLobbyTest, AChatWithoutAUserNameClosesTheBracketAtOnce) {
  Enter();
  client.SendChat("hi");
  std::vector<DecodedCall> calls = server.WaitCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<std::string>(calls[0].arguments[0]), "<>: hi");
}

TEST_F(ClientLobbyTest, ResultsQueueAsEventsOldestFirst) {
  EXPECT_EQ(client.PollEvent(), (LobbyEvent{-1, -1}));
  Enter();
  ASSERT_TRUE(server.Send(LoginResult, {12}));
  EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{13, 12}));
  // Each value is ten times its method number, so a pair such as {3, 30} shows that code and value
  // came from the same message.
  for (LobbyMethod method : {CreateGameResult, JoinGameResult, LeaveGameResult, CloseGameResult})
    ASSERT_TRUE(server.Send(method, {static_cast<int32_t>(method) * 10}));
  Settle();
  EXPECT_EQ(seen, (std::vector<LobbyEvent>{{1, 10}, {3, 30}, {5, 50}, {7, 70}}));
  EXPECT_EQ(client.PollEvent(), (LobbyEvent{-1, -1}));
}

TEST_F(ClientLobbyTest, GameNoticesSetTheLaunchAddressOnlyForALaunch) {
  Enter();
  // The arguments are address, name and user id. GameAdded below begins with the host's user id
  // and the game id, so Bob, user 2, hosts game 40.
  ASSERT_TRUE(server.Send(UserJoined, {"10.0.0.5"s, "Bob"s, 2}));
  ASSERT_TRUE(server.Send(GameAdded, {2, 40, ""s, "Bob's game"s, "N:1.2 P:"s, 8, "N:1.2 P:"s}));
  ASSERT_TRUE(server.Send(GameNotice, {11, 40}));
  Settle();
  EXPECT_EQ(seen, (std::vector<LobbyEvent>{{20, 0}, {1, 0}, {21, 11}}));
  EXPECT_EQ(client.GetLaunchAddress(), "");
  // Code 10 is the launch: the address becomes that of the game's host, Bob. Code 11 above queued
  // its event but left the address empty.
  ASSERT_TRUE(server.Send(GameNotice, {10, 40}));
  EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{21, 10}));
  EXPECT_EQ(client.GetLaunchAddress(), "10.0.0.5");
  // A game the mirror does not know: no launch address, and no made-up game.
  ASSERT_TRUE(server.Send(GameNotice, {10, 99}));
  EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{21, 10}));
  EXPECT_EQ(client.GetLaunchAddress(), "Invalid ip");
  // The client's threads are still running, so the mirror is read under its lock.
  std::lock_guard<std::recursive_mutex> hold(client.GetProvider().lock.Native());
  EXPECT_EQ(client.GetProvider().games.size(), 1u);
}

TEST_F(ClientLobbyTest, OfTwoChatLinesTheSecondIsKept) {
  Enter();
  // Chat lines queue no event, which is why seen stays empty below. The text and a flag are kept
  // instead, and taking the flag clears it.
  ASSERT_TRUE(server.Send(ChatLine, {"<Bob>: one"s}));
  ASSERT_TRUE(server.Send(ChatLine, {"<Bob>: two"s}));
  Settle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(client.GetLastChatLine(), "<Bob>: two");
  EXPECT_TRUE(client.TakeChatFlag());
  EXPECT_FALSE(client.TakeChatFlag());
}

TEST_F(ClientLobbyTest, TheMirrorFollowsUsersAndGames) {
  Enter();
  ASSERT_TRUE(server.Send(UserJoined, {"10.0.0.5"s, "Bob"s, 2}));
  ASSERT_TRUE(server.Send(UserJoined, {"10.0.0.6"s, "Cleo"s, 3}));
  // The name Bob is taken, so user 4 is not added, yet the event is still {20, 0}.
  ASSERT_TRUE(server.Send(UserJoined, {"10.0.0.7"s, "Bob"s, 4}));
  ASSERT_TRUE(server.Send(GameAdded, {2, 40, "ignored"s, "Europe"s, "N:1.2 P:"s, 8, ""s}));
  ASSERT_TRUE(server.Send(GameAdded, {9, 41, ""s, "Asia"s, ""s, 8, ""s}));
  ASSERT_TRUE(server.Send(PlayerJoinedGame, {40, 3}));
  ASSERT_TRUE(server.Send(PlayerJoinedGame, {41, 3}));
  ASSERT_TRUE(server.Send(PlayerLeftGame, {3}));
  ASSERT_TRUE(server.Send(PlayerJoinedGame, {40, 3}));
  ASSERT_TRUE(server.Send(UserLeft, {3}));
  Settle();
  // Refusals show in the value: host 9 is unknown, so game 41 gives {1, 14}, and joining that
  // missing game gives {3, 3}. PlayerLeftGame queues nothing.
  EXPECT_EQ(seen, (std::vector<LobbyEvent>{{20, 0}, {20, 0}, {20, 0}, {1, 0}, {1, 14}, {3, 0}, {3, 3}, {3, 0}, {19, 0}}));
  {
    // The inner block releases the lock before the next Settle, so this thread does not hold it
    // while the client works on further messages.
    std::lock_guard<std::recursive_mutex> hold(client.GetProvider().lock.Native());
    GameProvider& provider = client.GetProvider();
    // Only Bob is left: the second Bob was refused and Cleo has gone, which also took her out of
    // game 40.
    EXPECT_EQ(provider.users.Size(), 1u);
    ASSERT_EQ(provider.games.size(), 1u);
    EXPECT_EQ(provider.games.at(40).players.Size(), 1u);
    EXPECT_EQ(provider.games.at(40).host.address, "10.0.0.5");
  }
  // The host leaving closes the game; closing again finds none.
  ASSERT_TRUE(server.Send(PlayerLeftGame, {2}));
  ASSERT_TRUE(server.Send(GameClosed, {2}));
  seen.clear();
  Settle();
  // GameClosed names the host, not the game. Bob is in no game by then, hence the value 3.
  EXPECT_EQ(seen, (std::vector<LobbyEvent>{{7, 3}}));
  std::lock_guard<std::recursive_mutex> hold(client.GetProvider().lock.Native());
  EXPECT_TRUE(client.GetProvider().games.empty());
  EXPECT_EQ(client.GetProvider().FindUser(2)->currentGame, 0u);
}

TEST_F(ClientLobbyTest, ALostConnectionClearsConnectedAndLaterCallsAreNotQueued) {
  Enter();
  EXPECT_TRUE(client.IsConnected());
  server.CloseChannel();
  // Joining both threads first makes the checks below independent of timing, because the client
  // has then finished reacting to the closed connection.
  ASSERT_TRUE(client.GetChannel().JoinReceiver());
  ASSERT_TRUE(client.GetChannel().JoinSender());
  EXPECT_FALSE(client.IsConnected());
  client.Login("Anna");
  client.LaunchGame();
  EXPECT_EQ(client.GetChannel().QueuedCount(), 0u);
}

TEST_F(ClientLobbyTest, AServerThatNeverAnnouncesIsReported) {
  Enter(false);
  EXPECT_FALSE(client.WaitAnnounced(50));
  EXPECT_TRUE(client.GetServerId().IsNull());
}

// Linux lists one entry per thread of the process here, so threads of any other object alive at
// the time are counted too.
size_t ThreadCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

TEST(ClientLobbySessionTest, AWholeSessionWithTheTestServer) {
  ScopedRpcHandlers handlers;
  TestLobbyServer server{"Qor2", {"Europe", "Asia"}};
  // Taken after the server is built, so that threads it already runs belong to the baseline and
  // only the client's can make a difference.
  size_t threadsBefore = ThreadCount();
  {
    ClientLobby client;
    EXPECT_EQ(client.ListChannels("127.0.0.1", server.NameServerPort(), "Qor2"), 0);
    EXPECT_EQ(client.GetChannelNames(), (std::vector<std::string>{"Europe", "Asia"}));
    ASSERT_EQ(client.Connect("127.0.0.1", server.NameServerPort(), "Qor2", "Europe"), 0);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.GetAddress().port, server.ChannelPort());
    ASSERT_TRUE(server.AcceptChannel(true, 21));
    ASSERT_TRUE(client.StartChannel());
    ASSERT_TRUE(client.WaitAnnounced(TestLobbyServer::kWaitMs));

    client.Login("Anna");
    ASSERT_EQ(server.WaitCalls(1).size(), 1u);
    ASSERT_TRUE(server.Send(LoginResult, {0}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{13, 0}));
    ASSERT_TRUE(server.Send(UserJoined, {"127.0.0.1"s, "Anna"s, 1}));
    ASSERT_TRUE(server.Send(UserJoined, {"10.0.0.5"s, "Bob"s, 2}));
    ASSERT_TRUE(server.Send(GameAdded, {2, 40, ""s, "Bob's game"s, "N:1.2 P:"s, 8, "N:1.2 P:"s}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{20, 0}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{20, 0}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{1, 0}));

    client.SendChat("hello");
    // The calls are counted from the start of the session: index 0 is still the login and index 1
    // is the chat.
    std::vector<DecodedCall> calls = server.WaitCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_TRUE(server.Send(ChatLine, {std::get<std::string>(calls[1].arguments[0])}));

    client.JoinGame(40);
    calls = server.WaitCalls(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].method, JoinGame);
    ASSERT_TRUE(server.Send(JoinGameResult, {0}));
    ASSERT_TRUE(server.Send(PlayerJoinedGame, {40, 1}));
    // Two equal events are due, one for the result of Anna's own call and one for the notice that
    // she joined. The chat line was sent before both, so it can be checked without a further wait.
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{3, 0}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{3, 0}));
    EXPECT_EQ(client.GetLastChatLine(), "<Anna>: hello");

    ASSERT_TRUE(server.Send(GameNotice, {10, 40}));
    EXPECT_EQ(WaitLobbyEvent(client), (LobbyEvent{21, 10}));
    EXPECT_EQ(client.GetLaunchAddress(), "10.0.0.5");
    client.LaunchGame();
    calls = server.WaitCalls(4);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].method, LaunchGame);
    for (const DecodedCall& call : calls) EXPECT_EQ(call.target, (LobbyId{3334, 21}));
    {
      std::lock_guard<std::recursive_mutex> hold(client.GetProvider().lock.Native());
      EXPECT_EQ(client.GetProvider().FindUser(1)->currentGame, 40u);
    }
  }
  // The client's end closed the connection and both its threads are gone.
  EXPECT_TRUE(server.WaitClientGone());
  server.CloseChannel();
  // A thread that has returned can stay listed a moment longer on a loaded machine.
  for (int i = 0; i < 200 && ThreadCount() != threadsBefore; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ThreadCount(), threadsBefore);
  EXPECT_EQ(server.BrokenFrames(), 0);
}

}  // namespace
