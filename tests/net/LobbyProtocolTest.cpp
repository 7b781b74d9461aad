/*
 * Pins down the lobby protocol at two levels. On the socket, a frame is a decimal length as text,
 * a NUL and then that many bytes; WriteFramed, ReadFrame and ReadFramedString are run over a
 * loopback connection. Inside a frame, BuildCall and DecodeCall convert between a method with its
 * arguments and a binary message, and each must refuse what does not fit the method. The last test
 * shows how to stop a blocked reader: shut the socket down, join the thread, then close.
 */
#include "net/LobbyProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "net/LobbyThreads.h"
#include "platform/BSocket.h"
#include "support/LoopbackPeer.h"

namespace {

using namespace std::string_literals;

// A fresh connected pair for each case, so that unread bytes of one case cannot reach the next.
// The checks are EXPECT because the ASSERT macros return from the function and cannot be used in a
// constructor.
struct Connection {
  LoopbackPeer peer;
  BSocket socket{0, 0, 10000};
  Connection() {
    EXPECT_EQ(socket.Connect(peer.Port(), "127.0.0.1"), 1);
    EXPECT_TRUE(peer.Accept());
  }
};

// Built from the whole range, so NUL bytes inside the data are kept.
std::string Bytes(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

TEST(LobbyProtocolTest, BE32IsMostSignificantFirst) {
  uint8_t word[4];
  PutBE32(word, 0x01020304);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(word), 4), "\x01\x02\x03\x04"s);
  EXPECT_EQ(GetBE32(word), 0x01020304u);
  // Negative integers travel as their two's complement bits and come back through the signed cast.
  PutBE32(word, static_cast<uint32_t>(-5));
  EXPECT_EQ(static_cast<int32_t>(GetBE32(word)), -5);
}

TEST(LobbyProtocolTest, LengthTextsReadAsAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted, reading stops at the first other character, and text
  // without digits gives 0. Values too large for an int stop at its limits instead of wrapping.
  const Case cases[] = {{"10000", 10000}, {"0", 0}, {"-5", -5}, {"abc", 0}, {" 12x", 12},
                        {"+7", 7},        {"", 0},  {"99999999999999999999", INT_MAX},
                        {"-99999999999999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(ParseLengthText(c.text), c.value) << c.text;
}

TEST(LobbyProtocolTest, AFramedStringCountsItsNul) {
  Connection connection;
  // The count passed in is 4 because the NUL is sent too; with the length text "4" and its own
  // NUL, six bytes arrive.
  EXPECT_EQ(WriteFramed(connection.socket, "abc", 4), 4);
  EXPECT_EQ(connection.peer.Receive(6), "4\0abc\0"s);
}

TEST(LobbyProtocolTest, FrameLengthsFromOneToTheMaximumPass) {
  struct Case {
    std::string lengthText;
    size_t bytesSent;
    bool passes;
  };
  const Case cases[] = {
      {"10000\0"s, 10000, true},
      {"1\0"s, 1, true},
      {"10001\0"s, 10001, false},
      {"0\0"s, 0, false},
      {"-5\0"s, 5, false},
      {"abc\0"s, 3, false},
      {"4294967297\0"s, 1, false},        // would wrap to 1 in 32 bits
      {std::string(40, '1'), 0, false},   // no NUL in the first 30 bytes
      {"100\0"s, 60, false},              // closed after 60 of 100 bytes
  };
  for (const Case& c : cases) {
    Connection connection;
    ASSERT_TRUE(connection.peer.Send(c.lengthText + std::string(c.bytesSent, 'm')));
    // Closing the peer ends the stream, so a frame that is cut short fails instead of leaving the
    // read waiting for more.
    connection.peer.ClosePeer();
    std::vector<uint8_t> message;
    EXPECT_EQ(ReadFrame(connection.socket, lobby::kMaxFrame, message), c.passes) << c.lengthText;
    // A failed read leaves the message empty, even when 60 of 100 bytes had already arrived.
    EXPECT_EQ(message.size(), c.passes ? c.bytesSent : 0u);
  }
}

TEST(LobbyProtocolTest, AFramedStringNeedsItsCountInRangeAndItsNul) {
  struct Case {
    std::string bytes;
    int count;
    std::string text;
  };
  // The empty string is sent with count 1 for its NUL, which is why count 0 is refused. On failure
  // the result is -1 and the old text is cleared.
  const Case cases[] = {
      {"4\0abc\0"s, 4, "abc"},
      {"1\0\0"s, 1, ""},
      {"4\0abcd"s, -1, ""},                        // last byte not NUL
      {"0\0"s, -1, ""},
      {"101\0"s + std::string(100, 'a') + '\0', -1, ""},  // above the maximum of 100
      {"5\0ab\0"s, -1, ""},                        // closed early
  };
  for (const Case& c : cases) {
    Connection connection;
    ASSERT_TRUE(connection.peer.Send(c.bytes));
    connection.peer.ClosePeer();
    std::string text = "old";
    EXPECT_EQ(ReadFramedString(connection.socket, text, 100), c.count) << c.bytes;
    EXPECT_EQ(text, c.text);
  }
}

TEST(LobbyProtocolTest, CallsHaveTheirFixedSizes) {
  const LobbyId server{3334, 7};
  struct Case {
    uint32_t method;
    std::vector<CallArgument> arguments;
    size_t size;
  };
  // A call takes 24 bytes, plus 4 for each integer and 5 plus its length for each string.
  // CreateGame has one integer and three strings: 24 + 4 + 15 = 43, and its texts add 4, 10 and 0.
  const Case cases[] = {
      {LaunchGame, {}, 24},
      {JoinGame, {int32_t{9}}, 28},
      {Login, {"Anna"s}, 29 + 4},
      {Chat, {"<Anna>: hi"s}, 29 + 10},
      {CreateGame, {"game"s, "N:1.0 P:pw"s, int32_t{8}, ""s}, 43 + 4 + 10 + 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> call = BuildCall(server, c.method, c.arguments);
    ASSERT_EQ(call.size(), c.size) << c.method;
    auto decoded = DecodeCall(call.data(), call.size());
    ASSERT_TRUE(decoded) << c.method;
    EXPECT_EQ(decoded->method, c.method);
    EXPECT_EQ(decoded->target, server);
    EXPECT_EQ(decoded->route, server);
    EXPECT_EQ(decoded->arguments, c.arguments);
  }
}

TEST(LobbyProtocolTest, ACallsLayoutIsAHostHeaderAndBigEndianArguments) {
  std::vector<uint8_t> call = BuildCall({3334, 2}, Chat, {"<Anna>: hi"s});
  // Two byte orders meet in one message: the header stores 3334 as 06 0d, low byte first, while
  // the string's count 11 ends in 0b, high byte first.
  std::string expected = "\x27\0\0\0"s                  // 39 bytes
                         "\x06\x0d\0\0\x02\0\0\0"s      // route {3334, 2}
                         "\x06\x0d\0\0\x02\0\0\0"s      // target
                         "\x16\0\0\0"s                  // method 22
                         "\0\0\0\x0b"s "<Anna>: hi\0"s;  // count 11 with the NUL
  EXPECT_EQ(Bytes(call), expected);
}

TEST(LobbyProtocolTest, CallsThatDoNotFitTheirMethodAreNotBuilt) {
  EXPECT_TRUE(BuildCall({3334, 1}, 8, {}).empty());
  EXPECT_TRUE(BuildCall({3334, 1}, 24, {}).empty());
  EXPECT_TRUE(BuildCall({3334, 1}, Login, {int32_t{1}}).empty());
  EXPECT_TRUE(BuildCall({3334, 1}, Login, {}).empty());
  EXPECT_TRUE(BuildCall({3334, 1}, Chat, {std::string(lobby::kMaxFrame, 'x')}).empty());
  // 29 + 9971 is exactly the maximum of 10000, the longest chat call that can still be built.
  EXPECT_EQ(BuildCall({3334, 1}, Chat, {std::string(lobby::kMaxFrame - 29, 'x')}).size(), 10000u);
}

TEST(LobbyProtocolTest, BrokenCallsAreDropped) {
  const std::vector<uint8_t> good = BuildCall({3333, 666}, UserJoined, {"10.0.0.2"s, "Anna"s, int32_t{4}});
  ASSERT_EQ(good.size(), 24u + 4 + 9 + 4 + 5 + 4);
  // Makes a bare header whose length field agrees with its 24 bytes, so the method number at
  // offset 20 decides the result. Setting one byte is enough because the values are below 256.
  auto withMethod = [&](uint32_t method) {
    std::vector<uint8_t> call(good.begin(), good.begin() + 24);
    call[0] = 24;
    call[20] = static_cast<uint8_t>(method);
    return call;
  };
  // Rewrites the length to match the shortened call; otherwise it would be dropped for its length
  // and never reach the argument checks.
  auto cut = [&](size_t size) {
    std::vector<uint8_t> call(good.begin(), good.begin() + static_cast<long>(size));
    call[0] = static_cast<uint8_t>(size);
    return call;
  };
  std::vector<uint8_t> noNul = good;
  noNul[24 + 4 + 8] = 'x';  // the address's NUL
  std::vector<uint8_t> longCount = good;
  // Offset 27 is the low byte of the count, so it now claims 200 bytes in a call of 50.
  longCount[24 + 3] = 200;  // the address's count runs past the end
  std::vector<uint8_t> zeroCount = good;
  zeroCount[24 + 3] = 0;
  std::vector<uint8_t> wrongLength = good;
  wrongLength[0] += 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> call;
  };
  const Case cases[] = {
      {"under 24 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 23)},
      {"header length is not the frame's", wrongLength},
      {"method 8", withMethod(8)},
      {"method 9", withMethod(9)},
      {"method 24", withMethod(24)},
      {"integer past the end", cut(good.size() - 2)},
      {"string past the end", cut(24 + 4 + 9 + 4 + 3)},
      {"string without its NUL", noNul},
      {"count beyond the call", longCount},
      {"count 0", zeroCount},
  };
  // The unchanged call must decode, or the refusals below would prove nothing about the damage
  // done to each copy.
  ASSERT_TRUE(DecodeCall(good.data(), good.size()));
  for (const Case& c : cases) EXPECT_FALSE(DecodeCall(c.call.data(), c.call.size())) << c.what;
}

TEST(LobbyProtocolTest, EveryMethodOfTheTableHasItsArguments) {
  EXPECT_EQ(MethodSignature(GameAdded), "IISSSIS");
  EXPECT_EQ(MethodSignature(UserJoined), "SSI");
  EXPECT_EQ(MethodSignature(GameNotice), "II");
  EXPECT_EQ(MethodSignature(PlayerJoinedGame), "II");
  EXPECT_EQ(MethodSignature(ChatLine), "S");
  EXPECT_EQ(MethodSignature(Announce), "I");
  // An empty signature is a known method without arguments; the numbers below have no signature at
  // all.
  EXPECT_EQ(MethodSignature(LeaveGame), "");
  EXPECT_FALSE(MethodSignature(8));
  EXPECT_FALSE(MethodSignature(9));
  EXPECT_FALSE(MethodSignature(24));
}

TEST(LobbyProtocolTest, AReaderThreadIsShutDownJoinedAndThenItsSocketClosed) {
  Connection connection;
  std::vector<std::vector<uint8_t>> frames;
  // Only the reader writes frames, and the test looks at them after Join, so no lock is needed.
  PThread reader([&] {
    std::vector<uint8_t> message;
    while (ReadFrame(connection.socket, lobby::kMaxFrame, message)) frames.push_back(message);
  });
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(connection.peer.Send("3\0abc"s));
  // The peer stays open: only the shutdown ends the reader's wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Wakes the blocked ReadFrame, which then fails and ends the loop. Close waits until after Join,
  // so the socket is not closed while the reader still uses it.
  EXPECT_TRUE(connection.socket.Shutdown());
  EXPECT_TRUE(reader.Join());
  EXPECT_EQ(connection.socket.Close(), 0);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Bytes(frames[0]), "abc");
}

}  // namespace
