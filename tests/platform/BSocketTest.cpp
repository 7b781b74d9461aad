/*
 * Runs a BSocket against a peer on the loopback and checks what its calls return, which state and
 * last error they leave, and what reaches the error reporter. Connection gives a test a connected
 * pair, while RecordedReports installs a reporter that fills the list behind Reports(). That list
 * outlives the tests, so each recording scope starts by emptying it. The socket's third
 * constructor argument is its time limit in milliseconds: 10000 where a test should not reach it,
 * 200 or 300 where it should.
 */
#include "platform/BSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackPeer.h"

namespace {

using namespace std::string_literals;

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

// Records the socket's reports for the test's scope.
class RecordedReports {
 public:
  RecordedReports() {
    Reports().clear();
    SetSocketErrorReporter([](const char* message, const char*, int) { Reports().push_back(message); });
  }
  // Takes the reporter out again so that later tests do not add to the list.
  ~RecordedReports() { SetSocketErrorReporter(nullptr); }
};

// A connected client socket and its peer.
struct Connection {
  LoopbackPeer peer;
  BSocket socket{0, 0, 10000};
  // Connect can finish before Accept is called on the same thread, because the system completes
  // the handshake for a listening socket by itself.
  Connection() {
    EXPECT_EQ(socket.Connect(peer.Port(), "127.0.0.1"), 1);
    EXPECT_TRUE(peer.Accept());
  }
};

TEST(BSocketTest, ReadUntilStopsAtTheTerminatorWithinCapacityMinusTwo) {
  struct Case {
    std::string bytes;
    int expected;
  };
  // With a capacity of 32, the terminator must be among the first 30 bytes, and the count returned
  // includes it: "123" and its NUL give 4, 29 digits and a NUL give 30. The s suffix keeps the NUL
  // inside the string.
  const Case cases[] = {
      {"123\0"s, 4},
      {std::string(29, '7') + '\0', 30},
      {std::string(31, 'x'), -1},               // no NUL in 31 bytes
      {std::string(30, 'x') + '\0', -1},        // byte 31 is the NUL: too late
      {"12"s, -1},                              // the peer closes first
  };
  for (const Case& c : cases) {
    Connection connection;
    ASSERT_TRUE(connection.peer.Send(c.bytes));
    // Bytes sent before the close still arrive; the close only makes sure that the "12" case meets
    // the end of the stream and does not wait for the time limit.
    connection.peer.ClosePeer();
    char buffer[32];
    EXPECT_EQ(connection.socket.ReadUntil(buffer, 32, '\0'), c.expected) << c.bytes.size() << " bytes";
  }
}

TEST(BSocketTest, ReadUntilOnASocketThatIsNotConnectedReadsNothing) {
  BSocket socket(0, 0, 10000);
  char buffer[32];
  // Without a connection both reads give 0, not the -1 that ReadUntil gives when a connected peer
  // fails to send a terminator.
  EXPECT_EQ(socket.ReadUntil(buffer, 32, '\0'), 0);
  EXPECT_EQ(socket.ReadExactly(buffer, 4), 0);
}

TEST(BSocketTest, ReadExactlyWaitsForEveryPartOrStopsAtTheClose) {
  for (bool closeEarly : {false, true}) {
    Connection connection;
    std::string sent(60, 'a');
    std::thread writer([&] {
      connection.peer.Send(sent);
      // The pause lets the first 60 bytes be read on their own, so that ReadExactly has to go back
      // for the rest.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (closeEarly) {
        connection.peer.ClosePeer();
      } else {
        connection.peer.Send(std::string(40, 'b'));
      }
    });
    char buffer[100];
    int got = connection.socket.ReadExactly(buffer, 100);
    writer.join();
    // An early close is not turned into -1: the caller gets the 60 bytes that came and must
    // compare the count with what it asked for.
    EXPECT_EQ(got, closeEarly ? 60 : 100);
    EXPECT_EQ(std::string(buffer, 60), sent);
  }
}

// Takes at most 60 bytes a send, as a busy system may.
class PartialSocket : public BSocket {
 public:
  PartialSocket() : BSocket(0, 0, 10000) {}
  std::vector<size_t> sends;

 protected:
  // WriteAll sends through this virtual step, so the cap forces a short send: 100 bytes go out as
  // 60 and then 40, and the list records both.
  long SendSome(const void* data, size_t size) override {
    size_t part = size < 60 ? size : 60;
    sends.push_back(part);
    return BSocket::SendSome(data, part);
  }
};

TEST(BSocketTest, WriteAllResumesAfterAPartialSendAndEchoesNothing) {
  LoopbackPeer peer;
  PartialSocket socket;
  ASSERT_EQ(socket.Connect(peer.Port(), "127.0.0.1"), 1);
  ASSERT_TRUE(peer.Accept());
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>('A' + i % 26);

  testing::internal::CaptureStdout();
  int written = socket.WriteAll(bytes.data(), 100);
  std::string echoed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(written, 100);
  EXPECT_EQ(socket.sends, (std::vector<size_t>{60, 40}));
  EXPECT_EQ(peer.Receive(100), bytes);
  EXPECT_EQ(echoed, "");
}

// By default SIGPIPE would end the whole test program, so the write has to report the broken
// connection through its return value and last error.
TEST(BSocketTest, WritingToAClosedPeerFailsWithoutASignal) {
  Connection connection;
  connection.peer.ClosePeer();
  std::vector<char> block(64 * 1024, 'z');
  int written = static_cast<int>(block.size());
  // The first writes may still be taken; once the peer's reset is back they fail.
  for (int i = 0; i < 50 && written == static_cast<int>(block.size()); ++i) {
    written = connection.socket.WriteAll(block.data(), static_cast<uint32_t>(block.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LT(written, static_cast<int>(block.size()));
  // Which of the two errors appears depends on timing: ECONNRESET when the peer's reset is first
  // met, EPIPE when the connection is already known to be gone.
  EXPECT_TRUE(connection.socket.GetLastError() == EPIPE || connection.socket.GetLastError() == ECONNRESET)
      << connection.socket.GetLastError();
}

TEST(BSocketTest, CloseTwiceFailsTheSecondTimeWithoutAReport) {
  RecordedReports reports;
  Connection connection;
  EXPECT_EQ(connection.socket.Close(), 0);
  EXPECT_EQ(connection.socket.GetState(), BSocket::Closed);
  EXPECT_EQ(connection.socket.Close(), -1);
  // A socket that has never tried to connect has nothing to close and answers like one that is
  // already closed.
  BSocket fresh(0, 0, 10000);
  EXPECT_EQ(fresh.Close(), -1);
  EXPECT_TRUE(Reports().empty());
}

TEST(BSocketTest, AFailedConnectKeepsItsErrorAndLeavesTheSocketToClose) {
  RecordedReports reports;
  BSocket socket(0, 1, 10000);
  EXPECT_EQ(socket.GetLastError(), BSocket::kNoError);
  EXPECT_EQ(socket.Connect(UnusedLoopbackPort(), "127.0.0.1"), -1);
  EXPECT_EQ(socket.GetLastError(), ECONNREFUSED);
  // After the refused connect the state is Created, not Closed: there is still a socket to
  // release, which is why the Close below succeeds.
  EXPECT_EQ(socket.GetState(), BSocket::Created);
  EXPECT_EQ(socket.Close(), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST(BSocketTest, ABadPortOrHostIsReported) {
  RecordedReports reports;
  BSocket socket(0, 0, 10000);
  // Port 0 is reported and still tried.
  EXPECT_EQ(socket.Connect(0, "127.0.0.1"), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Port not set to valid portnumber! (Port is zero)\n"});
  // A port beyond 16 bits is not cut down to another port.
  Reports().clear();
  // 65536 + 80 cut to 16 bits would be port 80; the call must fail with EINVAL and not reach for
  // that port.
  EXPECT_EQ(socket.Connect(65536 + 80, "127.0.0.1"), -1);
  EXPECT_EQ(socket.GetLastError(), EINVAL);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Port not set to valid portnumber!"});
  Reports().clear();
  EXPECT_EQ(socket.Connect(UnusedLoopbackPort(), ""), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"No host specified"});
}

TEST(BSocketTest, ReconnectClosesTheOldConnectionAndConnectsAgain) {
  LoopbackPeer first, second;
  BSocket socket(0, 0, 10000);
  ASSERT_EQ(socket.Connect(first.Port(), "127.0.0.1"), 1);
  ASSERT_TRUE(first.Accept());
  // Success is 0 here, whereas Connect returns 1.
  EXPECT_EQ(socket.Reconnect(second.Port(), "127.0.0.1"), 0);
  EXPECT_EQ(socket.GetState(), BSocket::Connected);
  EXPECT_EQ(first.Receive(1), "");  // the old connection was closed
  ASSERT_TRUE(second.Accept());
  EXPECT_EQ(socket.WriteAll("hi", 2), 2);
  EXPECT_EQ(second.Receive(2), "hi");
}

TEST(BSocketTest, AConnectToAHostThatDoesNotAnswerEndsWithTheTimeOut) {
  UnansweredPort silent;
  if (!silent.Filled()) GTEST_SKIP() << "this system answers a full backlog";
  RecordedReports reports;
  BSocket socket(0, 0, 300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(socket.Connect(silent.Port(), "127.0.0.1"), -1);
  const auto took = std::chrono::steady_clock::now() - start;
  // The limit is 300 ms; 50 ms are allowed for coarse timers. The upper bound shows that the
  // socket's own limit ended the attempt and not the system's much longer one.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(socket.GetLastError(), ETIMEDOUT);
  EXPECT_EQ(socket.GetState(), BSocket::Created);
  EXPECT_TRUE(Reports().empty());
}

TEST(BSocketTest, ReadsEndWhenNothingComesWithinTheTimeOut) {
  struct Case {
    std::string bytes;  // sent before the peer falls silent
    bool exact;
    // When time runs out ReadUntil gives -1 even if "ab" has come, while ReadExactly gives the
    // count so far, 0 or 3.
    int expected;
  } cases[] = {{"", false, -1}, {"ab", false, -1}, {"", true, 0}, {"abc", true, 3}};
  for (const Case& c : cases) {
    LoopbackPeer peer;
    BSocket socket(0, 0, 200);
    ASSERT_EQ(socket.Connect(peer.Port(), "127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(peer.Send(c.bytes));
    }
    char buffer[32];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.exact ? socket.ReadExactly(buffer, 8) : socket.ReadUntil(buffer, 32, '\0'), c.expected);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(socket.GetLastError(), ETIMEDOUT);
    // The connection itself stays usable.
    ASSERT_TRUE(peer.Send("z\0"s));
    // The 2 counts "z" and its NUL alone: bytes that came before the time-out were used up by that
    // read and are not handed out again.
    EXPECT_EQ(socket.ReadUntil(buffer, 32, '\0'), 2);
  }
}

TEST(BSocketTest, ShutdownWakesAReaderBeforeTheSocketIsClosed) {
  Connection connection;
  // Starts at 1, a value the read should not give, so that the -1 below must come from the reader.
  std::atomic<int> result{1};
  std::thread reader([&] {
    char buffer[32];
    result = connection.socket.ReadUntil(buffer, 32, '\0');
  });
  // Gives the reader time to block inside ReadUntil before the shutdown comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Shutdown ends the read but keeps the descriptor. Close waits until the reader has been joined,
  // since a descriptor closed under a running read could be reused by the system for another
  // socket.
  EXPECT_TRUE(connection.socket.Shutdown());
  reader.join();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(connection.socket.Close(), 0);
}

}  // namespace
