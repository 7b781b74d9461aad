#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EventWorld.h"
#include "RawTestEvent.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/TrafficStatistics.h"
#include "net/NetTransport.h"
#include "platform/ErrorPrompt.h"
#include "platform/TickSource.h"
#include "rules/SessionReceiver.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "core/UserSettings.h"

namespace {

using qortest::EventWorld;
using qortest::Heard;
using qortest::Simple;

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// The refusal log's clock, a window ahead for each case: every case logs its own refusals.
std::chrono::seconds g_refusalShift{0};
RefusalLog::Clock::time_point RefusalNow() { return RefusalLog::Clock::now() + g_refusalShift; }

// Two sessions joined by a loopback; this machine is the host, player 1.
class NetworkTest : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // The counters are kept for the whole run: each case starts from none.
    traffic.emplace(Traffic, TrafficStatistics{});
    g_refusalShift += RefusalLog::kWindow;
    NetworkRefusals().SetClock(RefusalNow);
    hostEnd = network.Join(1);
    peerEnd = network.Join(2);
    session.active = true;
    session.host = true;
    session.localPlayerId = 1;
    session.hostPlayerId = 1;
    session.transport = hostEnd;
    session.SetPlayerIndex(2, 1);
    // The players' slots: a chat line must come from its sender's own slot.
    session.slots[0].dpid = 1;
    session.slots[0].inUse = 1;
    session.slots[1].dpid = 2;
    session.slots[1].inUse = 1;
    sessionService.emplace(TheNetSession, &session);
  }
  void TearDown() override {
    NetworkRefusals().SetClock(nullptr);
    traffic.reset();
    sessionService.reset();
    EventWorld::TearDown();
  }

  std::vector<NetMessage> PeerInbox() {
    std::vector<NetMessage> all;
    NetMessage m;
    while (peerEnd->Receive(m)) all.push_back(m);
    return all;
  }

  // What the peer sends arrives here; the session checks and posts it.
  void FromPeer(const std::vector<uint8_t>& bytes) {
    peerEnd->Send(1, bytes.data(), bytes.size());
    session.ReceiveAll();
  }

  LoopbackNetwork network;
  LoopbackNetwork::Endpoint* hostEnd = nullptr;
  LoopbackNetwork::Endpoint* peerEnd = nullptr;
  NetSession session;
  std::optional<ScopedService<NetSession>> sessionService;
  std::optional<ScopedValue<TrafficStatistics>> traffic;
};

TEST_F(NetworkTest, MessagesArePaddedToFourBytesAndCountedByTheirLength) {
  RawTestEvent header(14), odd(15);
  header.PutU16(0, 27);
  odd.PutU16(0, 27);
  odd.Data()[14] = 0xAB;
  NetworkEvent(header).Process();
  NetworkEvent(odd).Process();

  auto inbox = PeerInbox();
  ASSERT_EQ(inbox.size(), 2u);
  EXPECT_EQ(inbox[0].data.size(), 16u);
  EXPECT_EQ(U16(inbox[0].data, 0), 16);
  EXPECT_EQ(U16(inbox[0].data, 2), 27);
  EXPECT_EQ(inbox[1].data.size(), 20u);
  EXPECT_EQ(U16(inbox[1].data, 0), 17);
  EXPECT_EQ(inbox[1].data[16], 0xAB);
  EXPECT_EQ(std::vector<uint8_t>(inbox[1].data.begin() + 17, inbox[1].data.end()), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(Traffic.totalBytes, 33u);
  EXPECT_EQ(Traffic.totalMessages, 2u);
  EXPECT_EQ(Traffic.bytesPerType[27], 33u);
}

TEST_F(NetworkTest, QueuedCopiesLeaveWithTheSendersDateAtTheDrain) {
  Country country(3);
  auto& heard = Heard(country);
  CountryTable[3] = &country;
  timer.date = GameDate(0, 9, 4, 1936);
  auto* e = Simple(46, TypedId(3, 3));
  e->GetPayload()->stamp = GameDate(0, 0, 0, 1937);
  ExecEventNetLocal(e);
  EXPECT_EQ(heard.seen.size(), 1u);
  EXPECT_TRUE(PeerInbox().empty());  // only at the end of the frame

  scheduler.SendOutgoing();
  auto inbox = PeerInbox();
  ASSERT_EQ(inbox.size(), 1u);
  GameDate sent;
  std::memcpy(&sent, inbox[0].data.data() + 4, sizeof sent);
  EXPECT_TRUE(sent == GameDate(0, 9, 4, 1936));
}

TEST_F(NetworkTest, BusyTransportIsRetriedUntilItTakesTheMessage) {
  hostEnd->busyAnswers = 3;
  SimpleEvent e(27, kBroadcastId);
  NetworkEvent(e).Process();
  EXPECT_EQ(PeerInbox().size(), 1u);
}

TEST_F(NetworkTest, TrafficReportIsWrittenOnceWhenTheTotalFirstPassesAMillion) {
  RawTestEvent e(18);
  e.PutU16(0, 302);
  Traffic.totalBytes = 999980;
  NetworkEvent copy(e);  // L = 20
  session.SendEventTo(&copy, 2);
  EXPECT_EQ(Traffic.totalBytes, 1000000u);
  session.SendEvent(&copy);  // exactly past: 1,000,020
  ASSERT_EQ(Traffic.reportWritten, 1);
  const std::string report = ReadFile("traffic.csv");

  std::istringstream lines(report);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_EQ(all.size(), 459u);
  EXPECT_EQ(all[302], "_CKQEVT_PING_;40;2");
  EXPECT_EQ(all[443], "Uknown event 443;0;0");
  EXPECT_EQ(all[457], "_CKQEVT_AI_PREFS_TEXT_;0;0");
  EXPECT_EQ(all[458], "_CKQEVT_REFUSE_EXP_FORCES_;0;0");
  EXPECT_EQ(report.find('\r'), std::string::npos);

  std::remove((dataDir + "/traffic.csv").c_str());
  session.SendEvent(&copy);
  EXPECT_TRUE(ReadFile("traffic.csv").empty());  // never twice in a run
}

TEST_F(NetworkTest, AThresholdReachedExactlyOrBySendEventToWritesNothing) {
  RawTestEvent e(18);
  e.PutU16(0, 302);
  NetworkEvent copy(e);
  Traffic.totalBytes = 999980;
  session.SendEvent(&copy);
  EXPECT_EQ(Traffic.totalBytes, 1000000u);
  EXPECT_EQ(Traffic.reportWritten, 0);
  session.SendEventTo(&copy, 2);
  EXPECT_EQ(Traffic.reportWritten, 0);
  session.SendEvent(&copy);
  EXPECT_EQ(Traffic.reportWritten, 1);
}

TEST_F(NetworkTest, AReceivedEventRunsHereAndIsNeverSentOn) {
  // This machine a client, the peer its host.
  session.host = false;
  session.hostPlayerId = 2;
  Country country(4);
  auto& heard = Heard(country);
  CountryTable[4] = &country;
  auto* copy = new UnitAddDestinationEvent(46, TypedId(3, 4));
  copy->sendFlag = 1;
  NetworkEvent wire(*copy);
  delete copy;
  FromPeer(std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength())));

  CKQEvent* posted = scheduler.PeekNext();
  ASSERT_NE(posted, nullptr);
  EXPECT_FALSE(scheduler.IsImmediateEmpty());
  EXPECT_EQ(posted->sendFlag, 0);
  EXPECT_EQ(posted->localFlag, 1);
  EXPECT_EQ(posted->rawPayload, 1);
  EXPECT_NE(dynamic_cast<UnitAddDestinationEvent*>(posted), nullptr);
  scheduler.RunAll();
  EXPECT_EQ(heard.seen, (std::vector<uint16_t>{46}));
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);
}

// A message of the given length prefix and type with a payload of `size` bytes.
std::vector<uint8_t> Message(uint16_t length, uint16_t type, size_t size) {
  std::vector<uint8_t> m(size, 0);
  if (size >= 2) std::memcpy(m.data(), &length, 2);
  if (size >= 4) std::memcpy(m.data() + 2, &type, 2);
  return m;
}

// The message addressed to `to`, as its real senders address it.
std::vector<uint8_t> To(std::vector<uint8_t> m, const TypedId& to) {
  const size_t at = 2 + offsetof(EventPayload, receiver);
  if (m.size() >= at + sizeof to) std::memcpy(m.data() + at, &to, sizeof to);
  return m;
}

// A ping to the session in the peer's own slot, its record `length` - 2 bytes long.
std::vector<uint8_t> PeerPing(uint16_t length) {
  std::vector<uint8_t> m = To(Message(length, 302, 20), kSessionReceiverId);
  const uint32_t peerSlot = 1;
  std::memcpy(m.data() + 2 + sizeof(EventPayload), &peerSlot, sizeof peerSlot);
  return m;
}

TEST_F(NetworkTest, BadMessagesAreDroppedAndLoggedWithoutAPrompt) {
  bool prompted = false;
  platform::SetPromptHandler([&](const std::string&, const std::string&) {
    prompted = true;
    return platform::PromptAnswer::Ignore;
  });
  std::vector<uint8_t> chatTooLong = Message(34, 0, 36);  // 32-byte chat record with its count
  const uint16_t claimed = 9;                              // claims nine text bytes, carries two
  std::memcpy(chatTooLong.data() + 2 + 26, &claimed, 2);

  const std::vector<std::vector<uint8_t>> bad = {
      Message(16, 27, 3),        // shorter than a header
      Message(40, 27, 16),       // longer than what arrived
      Message(10, 27, 16),       // a length below the header
      Message(32, 13, 32),       // mouse input: never from the network
      Message(16, 459, 16),      // no such type
      PeerPing(20),              // a good ping (18-byte record) among the bad ones
      PeerPing(18),              // ping record cut short
      Message(26, 46, 28),       // a 22-byte record sent with 24
      chatTooLong,
  };
  for (const auto& m : bad) FromPeer(m);
  // The one good message among them (the ping of the right size) was posted.
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
  EXPECT_FALSE(prompted);
  const std::string log = ReadFile("savedebug.txt");
  EXPECT_NE(log.find("Event 13 has no network support! Needs fix"), std::string::npos);
  EXPECT_NE(log.find("Event 459 has no network support! Needs fix"), std::string::npos);
  size_t dropped = 0;
  for (size_t at = 0; (at = log.find("dropped", at)) != std::string::npos; ++at) ++dropped;
  EXPECT_EQ(dropped, 6u);
  platform::SetPromptHandler(nullptr);
}

TEST_F(NetworkTest, ACountedRecordIsTakenWhenItsCountMatchesItsLength) {
  ChatStringEvent chat("hi", 1, 2, 3);
  NetworkEvent wire(chat);
  FromPeer(std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength())));
  ASSERT_EQ(scheduler.GetTotalCount(), 1u);
  auto* got = dynamic_cast<ChatStringEvent*>(scheduler.PeekNext());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetText(), "hi");
}

TEST_F(NetworkTest, AClientMayKillOnlyTheObjectsItMade) {
  const uint16_t peerType = kFirstRuntimeIdType + 1;  // player index 1 made these
  for (TypedId target : {TypedId(peerType, 5), TypedId(kFirstRuntimeIdType, 5), TypedId(kFirstRuntimeIdType + 3, 5),
                         TypedId(3, 5)}) {
    OrderIdEvent kill(CKQEVT_KILL, target);
    NetworkEvent wire(kill);
    FromPeer(std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength())));
  }
  // Its own object passes; the host's, a third player's and a country (no object to kill) do not.
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
  EXPECT_NE(ReadFile("savedebug.txt").find("not allowed"), std::string::npos);

  // What the host sends is taken on a client.
  scheduler.Clear();
  session.host = false;
  session.hostPlayerId = 2;
  OrderIdEvent kill(CKQEVT_KILL, TypedId(kFirstRuntimeIdType, 5));
  NetworkEvent wire(kill);
  FromPeer(std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength())));
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
}

TEST_F(NetworkTest, OnlyTheHostGivesGameHours) {
  auto hourFrom = [&] {
    TimerHourEvent hour(CKQEVT_TIMER_DATE, kSessionReceiverId);
    NetworkEvent wire(hour);
    FromPeer(std::vector<uint8_t>(wire.GetBuffer(), wire.GetBuffer() + NetworkEvent::RoundUp4(wire.GetLength())));
  };
  hourFrom();  // a client's hours reach no one
  EXPECT_EQ(scheduler.GetTotalCount(), 0u);
  EXPECT_NE(ReadFile("savedebug.txt").find("not allowed"), std::string::npos);

  session.host = false;
  session.hostPlayerId = 2;
  hourFrom();  // the host's are taken
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
}

TEST_F(NetworkTest, WithoutAnActiveSessionQueuedCopiesAreDroppedUnsentAndUncounted) {
  ExecEventNetOnly(Simple(46, TypedId(3, 3)));
  ExecEventNetOnly(Simple(46, TypedId(3, 3)));
  ASSERT_EQ(scheduler.GetOutgoingCount(), 2u);
  session.active = false;
  scheduler.SendOutgoing();
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u);
  EXPECT_TRUE(PeerInbox().empty());
  EXPECT_EQ(Traffic.totalMessages, 0u);

  // Nor does a copy processed by hand go out.
  SimpleEvent e(46, TypedId(3, 3));
  EXPECT_EQ(NetworkEvent(e).Process(), 0);
  EXPECT_TRUE(PeerInbox().empty());

  session.active = true;
  ExecEventNetOnly(Simple(46, TypedId(3, 3)));
  scheduler.SendOutgoing();
  EXPECT_EQ(PeerInbox().size(), 1u);
  EXPECT_EQ(Traffic.totalMessages, 1u);
}

}  // namespace

// The pause window's unpause goes out header only: it arrives, its slot read as zero (the
// host's own); a pause of that size is still refused.
TEST_F(NetworkTest, AHeaderOnlyUnpauseIsTakenAndZeroExtended) {
  session.host = false;
  session.hostPlayerId = 2;
  FromPeer(To(Message(16, 175, 16), kBroadcastId));
  ASSERT_EQ(scheduler.GetTotalCount(), 1u);
  CKQEvent* got = scheduler.PeekNext();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetType(), 175);
  EXPECT_EQ(got->GetSize(), 18u);
  uint32_t slot = 1;
  std::memcpy(&slot, reinterpret_cast<const uint8_t*>(got->GetPayload()) + 14, sizeof slot);
  EXPECT_EQ(slot, 0u);
  FromPeer(To(Message(16, 174, 16), kBroadcastId));
  EXPECT_EQ(scheduler.GetTotalCount(), 1u);
}
