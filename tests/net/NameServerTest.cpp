/*
 * Checks the two name server queries, locating a channel and listing channels, against a one-shot
 * server that replays scripted bytes. Numbers travel as 32-bit big-endian words and strings as a
 * decimal length, a NUL, then the text with its own NUL. Each case starts a fresh server, runs one
 * query, and compares both the parsed result and the exact request bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "net/LobbyProtocol.h"
#include "support/LoopbackPeer.h"

namespace {

using namespace std::string_literals;

std::string BE32(uint32_t value) {
  uint8_t word[4];
  PutBE32(word, value);
  return std::string(reinterpret_cast<char*>(word), 4);
}

// The length counts the closing NUL: "Qor2" becomes 5, NUL, Qor2, NUL, and an empty text has
// length 1.
std::string Framed(const std::string& text) { return std::to_string(text.size() + 1) + '\0' + text + '\0'; }

// A name server of our own on 127.0.0.1 that takes one request, records it and answers with
// the scripted bytes, then closes the connection.
class FakeNameServer {
 public:
  explicit FakeNameServer(std::string reply) : reply(std::move(reply)) {
    // Started in the body, after all members are built, because the thread uses them at once.
    thread = std::thread([this] { Serve(); });
  }
  ~FakeNameServer() {
    if (thread.joinable()) thread.join();
  }
  int Port() const { return peer.Port(); }
  // The request as it arrived; read it after the query returned.
  const std::string& Request() {
    // Joining first ensures the serving thread has finished writing the request; the destructor
    // then finds nothing left to join.
    if (thread.joinable()) thread.join();
    return request;
  }

 private:
  void Serve() {
    if (!peer.Accept()) return;
    std::string command = peer.Receive(4);
    request = command;
    // Command 1 carries two strings, command 3 one. The count must be known because the client
    // keeps the connection open for the reply, so there is no end of input to read up to.
    int strings = command == BE32(1) ? 2 : command == BE32(3) ? 1 : 0;
    for (int i = 0; i < strings; ++i) {
      std::string length = peer.ReceiveText();
      request += length;
      request += peer.Receive(static_cast<size_t>(std::atoi(length.c_str())));
    }
    peer.Send(reply);
    // Closing right after the reply lets a cut-off script reach the client as an early end instead
    // of a wait for more.
    peer.ClosePeer();
  }

  LoopbackPeer peer;
  std::string reply;
  std::string request;
  std::thread thread;
};

TEST(NameServerTest, LocatingAChannelReadsStatusAddressAndPort) {
  struct Case {
    const char* what;
    std::string reply;
    int32_t status;
    std::string address;
    int32_t port;
  };
  // A reply that is cut short or malformed gives status 3 with no address or port, even when its
  // own status word was 0. The limit includes the NUL: 100 letters are framed as 101 bytes and
  // refused.
  const Case cases[] = {
      {"found", BE32(0) + Framed("127.0.0.1") + BE32(4321), 0, "127.0.0.1", 4321},
      {"channel not known", BE32(5) + Framed("") + BE32(0), 5, "", 0},
      {"closed after the status", BE32(0), 3, "", 0},
      {"address longer than 100 bytes", BE32(0) + Framed(std::string(100, 'a')) + BE32(1), 3, "", 0},
      {"garbage length", BE32(0) + "x9\0abc"s + BE32(1), 3, "", 0},
      {"address without its NUL", BE32(0) + "3\0abc"s + BE32(1), 3, "", 0},
      {"closed before the port", BE32(0) + Framed("host") + "\0\0"s, 3, "", 0},
  };
  for (const Case& c : cases) {
    FakeNameServer server(c.reply);
    ChannelAddress address = QueryChannelAddress("127.0.0.1", server.Port(), "Qor2", "Europe");
    EXPECT_EQ(address.status, c.status) << c.what;
    EXPECT_EQ(address.address, c.address) << c.what;
    EXPECT_EQ(address.port, c.port) << c.what;
    EXPECT_EQ(server.Request(), BE32(1) + "5\0Qor2\0"s + "7\0Europe\0"s) << c.what;
  }
}

TEST(NameServerTest, ListingChannelsAppendsWhatArrived) {
  struct Case {
    const char* what;
    std::string reply;
    bool ok;
    std::vector<std::string> names;
  };
  // The status word does not decide the outcome, as 7 still succeeds. Names read before a break
  // are kept although the query fails, while a count over the maximum is refused before any name
  // is taken.
  const Case cases[] = {
      {"empty list", BE32(0) + BE32(0), true, {}},
      {"negative count", BE32(0) + BE32(static_cast<uint32_t>(-3)), true, {}},
      {"two channels", BE32(7) + BE32(2) + Framed("Europe") + Framed("Asia"), true, {"Europe", "Asia"}},
      {"closed after one of two", BE32(0) + BE32(2) + Framed("Europe"), false, {"Europe"}},
      {"closed after the status", BE32(0), false, {}},
      {"count beyond the maximum", BE32(0) + BE32(lobby::kMaxChannels + 1) + Framed("Europe"), false, {}},
      {"name above 100 bytes", BE32(0) + BE32(1) + "500\0"s, false, {}},
  };
  for (const Case& c : cases) {
    FakeNameServer server(c.reply);
    // An entry already present shows that the query appends and does not clear the list, even on
    // failure.
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(QueryChannelList("127.0.0.1", server.Port(), "Qor2", names), c.ok) << c.what;
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(names, expected) << c.what;
    EXPECT_EQ(server.Request(), BE32(3) + "5\0Qor2\0"s) << c.what;
  }
}

TEST(NameServerTest, NoNameServerIsStatusOneOrFailure) {
  int port = UnusedLoopbackPort();
  EXPECT_EQ(QueryChannelAddress("127.0.0.1", port, "Qor2", "Europe").status, lobby::kNoNameServer);
  std::vector<std::string> names;
  EXPECT_FALSE(QueryChannelList("127.0.0.1", port, "Qor2", names));
  EXPECT_TRUE(names.empty());
}

}  // namespace
