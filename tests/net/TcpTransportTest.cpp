// The TCP session on 127.0.0.1: a slow or silent connection never holds the host, and a
// host that does not answer never holds a joining player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/MessagePump.h"
#include "net/NetTransport.h"
#include "platform/Socket.h"
#include "support/LoopbackPeer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

uint32_t Loopback() {
  uint32_t address = 0;
  platform::ResolveIPv4("127.0.0.1", address);
  return address;
}

// A host and its clients, polled by hand on the test's own thread. The vector owns the clients
// through pointers, so what Join returns stays valid when the vector grows and until the struct
// goes.
struct Hosted {
  TcpTransport host;
  std::vector<std::unique_ptr<TcpTransport>> clients;

  bool Start() {
    SessionDescription description;
    description.name = "host";
    // Port 0 lets the system pick a free port; clients then take the real one from host.Port().
    return host.Host("127.0.0.1", 0, description, "host");
  }
  // A client whose welcome has come; it is read only when the test polls it.
  TcpTransport* Join(const std::string& name) {
    auto client = std::make_unique<TcpTransport>();
    // The welcome time of 0 lets Join return before any welcome has come: the host answers only
    // when it is polled, on this same thread. The loop polls both sides until the id is set, for
    // at most 200 rounds.
    if (!client->Join(Loopback(), host.Port(), name, 0)) return nullptr;
    for (int i = 0; i < 200 && client->GetLocalPlayerId() == 0; ++i) {
      host.Poll();
      client->Poll();
      std::this_thread::sleep_for(2ms);
    }
    if (client->GetLocalPlayerId() == 0) return nullptr;
    clients.push_back(std::move(client));
    return clients.back().get();
  }
};

// The system messages of one type a transport holds, by player id; the others are kept.
std::vector<uint32_t> Take(NetTransport& transport, uint32_t type, std::vector<NetMessage>* rest = nullptr) {
  std::vector<uint32_t> ids;
  NetMessage message;
  // This empties the whole queue, so messages of other types are lost unless the caller passes
  // rest.
  while (transport.Receive(message)) {
    // Word 0 is the type and word 2 the player id. A system message shorter than these 12 bytes
    // leaves the words at 0 and is not taken for one of the types asked for.
    uint32_t words[3] = {};
    if (message.system && message.data.size() >= sizeof words) std::memcpy(words, message.data.data(), sizeof words);
    if (message.system && words[0] == type)
      ids.push_back(words[2]);
    else if (rest)
      rest->push_back(std::move(message));
  }
  return ids;
}

TEST(TcpTransportTest, APlayerThatStopsReadingHoldsNoOneElse) {
  struct Case {
    const char* what;
    size_t bound;  // 0: the default
    bool dropped;
  } cases[] = {{"a bound the stalled player passes", size_t{1} << 20, true}, {"the default bound", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hosted session;
    ASSERT_TRUE(session.Start());
    if (c.bound) session.host.SetQueueBound(c.bound);
    TcpTransport* stalled = session.Join("stalled");
    TcpTransport* sender = session.Join("sender");
    TcpTransport* listener = session.Join("listener");
    ASSERT_TRUE(stalled && sender && listener);
    const uint32_t stalledId = stalled->GetLocalPlayerId(), senderId = sender->GetLocalPlayerId();

    // Each receiver is due 160 blocks of 60 KiB, 9600 KiB in all. The stalled client is not polled
    // while they are sent, so what the system's socket buffers do not take must wait in the host's
    // queue: past the 1 MiB bound in the first case, within the default one in the second.
    const std::vector<uint8_t> block(60 * 1024, 0x5A);
    size_t heard = 0, hostHeard = 0;
    std::vector<uint32_t> left;
    auto drain = [&] {
      std::vector<NetMessage> messages;
      listener->Poll();
      const auto gone = Take(*listener, kSysDestroyPlayer, &messages);
      left.insert(left.end(), gone.begin(), gone.end());
      // A block counts only if it arrives whole and still carries the sender's id after the host
      // has relayed it.
      for (const auto& m : messages) heard += !m.system && m.from == senderId && m.data == block;
    };
    // The host hears each message and passes it on, as its session does once it has judged it.
    auto hostTakes = [&] {
      std::vector<NetMessage> messages;
      Take(session.host, kSysDestroyPlayer, &messages);
      for (const auto& m : messages) {
        if (m.system) continue;
        hostHeard += m.from == senderId;
        session.host.Relay(m);
      }
    };
    Clock::duration longestPoll{};
    const auto start = Clock::now();
    for (int i = 0; i < 160; ++i) {
      ASSERT_EQ(sender->Send(NetTransport::kAllPlayers, block.data(), block.size()), NetSendResult::Ok);
      sender->Poll();
      const auto before = Clock::now();
      session.host.Poll();
      // A host that waited for the stalled player inside Poll would show up here as one very long
      // call.
      longestPoll = std::max(longestPoll, Clock::now() - before);
      hostTakes();
      drain();
    }
    // Blocks may still be under way when the last one is sent; these rounds let them arrive and
    // stop early once all 160 are heard.
    for (int i = 0; i < 500 && heard < 160; ++i) {
      sender->Poll();
      session.host.Poll();
      hostTakes();
      drain();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(heard, 160u);
    EXPECT_EQ(hostHeard, 160u);
    EXPECT_LT(longestPoll, 5s);
    EXPECT_LT(Clock::now() - start, 120s);
    if (c.dropped) {
      EXPECT_EQ(left, std::vector<uint32_t>{stalledId});
      // The host counts itself, so the three are the host, the sender and the listener.
      EXPECT_EQ(session.host.Players().size(), 3u);
      // The dropped player finds its connection closed.
      bool lost = false;
      // The stalled client may first have to read through blocks that were already delivered
      // before it meets the close, so one poll need not be enough.
      for (int i = 0; i < 2000 && !lost; ++i) {
        stalled->Poll();
        lost = !Take(*stalled, kSysSessionLost).empty();
      }
      EXPECT_TRUE(lost);
    } else {
      EXPECT_LE(session.host.QueuedBytes(), TcpTransport::kDefaultQueueBound);
    }
  }
}

TEST(TcpTransportTest, ConnectionsWithoutAHelloAreDroppedAfterTheHelloTime) {
  EXPECT_GE(TcpTransport::kDefaultHelloTime, 2s);
  EXPECT_LE(TcpTransport::kDefaultHelloTime, 10s);
  Hosted session;
  ASSERT_TRUE(session.Start());
  // Short enough to wait out, yet longer than the roughly 100 ms (50 rounds of 2 ms) for which the
  // locked-out client is polled below, so that the idle connections still hold their places then.
  session.host.SetHelloTime(400ms);
  TcpTransport* early = session.Join("early");
  ASSERT_NE(early, nullptr);
  // Idle connections take every place that is left.
  std::vector<platform::SocketHandle> idle;
  for (int i = 0; i < 30; ++i) {
    platform::SocketHandle socket = platform::OpenTcpSocket();
    ASSERT_TRUE(platform::ConnectWithin(socket, Loopback(), session.host.Port(), 2000));
    idle.push_back(socket);
    session.host.Poll();
  }
  session.host.Poll();
  TcpTransport locked;
  // Join succeeds because the connection itself is made and no welcome is waited for; being locked
  // out shows only in the player id, which stays 0.
  ASSERT_TRUE(locked.Join(Loopback(), session.host.Port(), "locked", 0));
  for (int i = 0; i < 50; ++i) {
    session.host.Poll();
    locked.Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(locked.GetLocalPlayerId(), 0u);

  // With 450 ms gone even the newest idle connection is past its 400 ms, and the Poll that follows
  // drops them.
  std::this_thread::sleep_for(450ms);
  session.host.Poll();
  for (platform::SocketHandle socket : idle) {
    char byte;
    EXPECT_TRUE(platform::WaitReadable(socket, 2000));
    EXPECT_EQ(platform::ReceiveSome(socket, &byte, 1), 0) << "closed by the host";
    platform::CloseSocket(socket);
  }
  // A player that said its hello stays; newcomers get in again.
  EXPECT_TRUE(Take(session.host, kSysDestroyPlayer).empty());
  EXPECT_NE(session.Join("late"), nullptr);
  // The host, "early" and "late": neither the idle connections nor "locked" count as players.
  EXPECT_EQ(session.host.Players().size(), 3u);
}

// Global because the pump installed below is a lambda without captures.
int g_pumped = 0;

// A join to the port gives up after the connect time and the welcome wait, and the window's
// messages are pumped meanwhile.
void ExpectJoinEndsInTimeAndPumps(uint16_t port, std::chrono::milliseconds connectTime, int welcomeMs) {
  g_pumped = 0;
  InstallMessagePump([] { ++g_pumped; });
  TcpTransport client;
  client.SetConnectTime(connectTime);
  const auto start = Clock::now();
  EXPECT_FALSE(client.Join(Loopback(), port, "player", welcomeMs));
  const auto took = Clock::now() - start;
  InstallMessagePump(nullptr);
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 3s);
  EXPECT_GE(g_pumped, 5);
  EXPECT_EQ(client.GetLocalPlayerId(), 0u);
}

TEST(TcpTransportTest, AJoinEndsInTimeWhenTheHostNeverTakesTheConnection) {
  UnansweredPort unanswered;
  if (!unanswered.Filled()) GTEST_SKIP() << "this system answers a full backlog";
  ExpectJoinEndsInTimeAndPumps(unanswered.Port(), 300ms, 1000);
}

TEST(TcpTransportTest, AJoinEndsInTimeWhenTheHostTakesTheConnectionButNeverWelcomes) {
  LoopbackPeer quiet;
  ExpectJoinEndsInTimeAndPumps(quiet.Port(), TcpTransport::kDefaultConnectTime, 300);
}

}  // namespace
