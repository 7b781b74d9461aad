// The multiplayer set-up and transfer messages: their sizes on the wire, and who may send
// each of them (a host and two clients over the loopback).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/RefusalLog.h"
#include "support/LoopbackSession.h"

namespace {

using qortest::LoopbackSession;

std::vector<uint8_t> Bytes(const CKQEvent& event) {
  const auto* p = reinterpret_cast<const uint8_t*>(event.GetPayload());
  return std::vector<uint8_t>(p, p + event.GetSize());
}

// A fresh event of the type with every field byte set, the header left as built.
std::unique_ptr<CKQEvent> Filled(uint16_t type) {
  std::unique_ptr<CKQEvent> event(GetEventTypeInfo(type)->create(type, kBroadcastId));
  auto* p = reinterpret_cast<uint8_t*>(event->GetPayload());
  for (size_t i = sizeof(EventPayload); i < event->GetSize(); ++i) p[i] = static_cast<uint8_t>(i * 7 + 1);
  return event;
}

TEST(SetupMessages, EachTypeRoundTripsAtItsSize) {
  const uint8_t options[3] = {1, 0, 1};
  struct Case {
    uint16_t type;
    uint16_t size;
    std::unique_ptr<CKQEvent> event;
  };
  std::vector<Case> cases;
  // The text "hello" and its terminator: n = 6.
  cases.push_back({APPMSG_CHATSTRING, 32 + 6, std::make_unique<ChatStringEvent>("hello", 1, 1, 0)});
  cases.push_back({CKQEVT_SET_OPTIONS, 20 + 3, std::make_unique<SetOptionsEvent>(kBroadcastId, options, 3)});
  for (auto [type, size] : std::initializer_list<std::pair<uint16_t, uint16_t>>{
           {APPMSG_LOADGAME, 14}, {APPMSG_SCENARIO, 154}, {APPMSG_COUNTRY, 24}, {APPSET_OPTIONS, 124},
           {CKQEVT_PLAYER_DATA, 102}, {CKQEVT_PLAYER_REMOVE, 18}, {CKQEVT_SESSION_REMOVED, 14},
           {CKQEVT_FRONTEND_COUNTRY_CHANGE, 26}, {CKQEVT_KICKOUT_PLAYER, 18}, {CKQEVT_I_WANT_SCENARIO, 18},
           {CKQEVT_INIT_PACKET, 22}, {CKQEVT_PACKET, 2070}, {CKQEVT_PACKET_RECIVED, 18}})
    cases.push_back({type, size, Filled(type)});
  for (auto& c : cases) {
    SCOPED_TRACE(GetEventName(c.type));
    ASSERT_EQ(c.event->GetType(), c.type);
    ASSERT_EQ(c.event->GetSize(), c.size);
    NetworkEvent wire(*c.event);
    EXPECT_EQ(wire.GetLength(), c.size + 2);
    std::unique_ptr<CKQEvent> back(DecodeNetworkEvent(wire));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), c.type);
    EXPECT_EQ(Bytes(*back), Bytes(*c.event));
  }
  // The block is 2072 bytes on the wire; the players' list update never leaves the host.
  EXPECT_EQ(NetworkEvent(*Filled(CKQEVT_PACKET)).GetLength(), 2072);
  SimpleEvent update(CKQEVT_UPDATE_PLAYERS, kBroadcastId);
  EXPECT_EQ(update.GetSize(), 14);
  EXPECT_FALSE(IsNetworkEventType(CKQEVT_UPDATE_PLAYERS));
}

TEST(SetupMessages, CountsThatClaimMoreThanThePayloadAreDropped) {
  const uint8_t options[4] = {1, 1, 1, 1};
  SetOptionsEvent set(kBroadcastId, options, 4);
  ChatStringEvent chat("line", 0, 0, 0);
  for (CKQEvent* event : std::initializer_list<CKQEvent*>{&set, &chat}) {
    NetworkEvent wire(*event);
    // The count field (first after the fixed part's values) raised past the bytes sent.
    uint8_t* p = const_cast<uint8_t*>(wire.GetBuffer()) + 2;
    const size_t countAt = event->GetType() == CKQEVT_SET_OPTIONS ? 14 : 26;
    uint16_t count;
    std::memcpy(&count, p + countAt, 2);
    count = static_cast<uint16_t>(count + 40);
    std::memcpy(p + countAt, &count, 2);
    EXPECT_EQ(DecodeNetworkEvent(wire), nullptr) << event->GetType();
  }
}

class SetupSenders : public ::testing::Test {
 protected:
  // What client 2 (slot 2) sends; what the host and client 1 then see of the type.
  void FromClient(std::unique_ptr<CKQEvent> event) {
    session.Use(2);
    NetworkEvent wire(*event);
    session[2].session.SendEvent(&wire);
    session.Settle();
  }
  void FromHost(std::unique_ptr<CKQEvent> event) {
    session.Use(0);
    NetworkEvent wire(*event);
    session[0].session.SendEvent(&wire);
    session.Settle();
  }
  static std::unique_ptr<CKQEvent> Slot(uint16_t type, uint32_t slot) {
    auto event = std::make_unique<IntValueEvent>(type, kBroadcastId);
    event->Record().value = slot;
    return event;
  }

  LoopbackSession session{3};
};

TEST_F(SetupSenders, HostOnlyMessagesCountOnlyFromTheHost) {
  const uint16_t hostOnly[] = {APPMSG_LOADGAME,      APPMSG_SCENARIO,       APPSET_OPTIONS,
                               CKQEVT_PLAYER_DATA,   CKQEVT_PLAYER_REMOVE,  CKQEVT_SESSION_REMOVED,
                               CKQEVT_FRONTEND_COUNTRY_CHANGE, CKQEVT_KICKOUT_PLAYER, CKQEVT_INIT_PACKET,
                               CKQEVT_PACKET,        CKQEVT_SET_OPTIONS};
  const uint64_t refusedBefore = NetworkRefusals().Count();
  for (uint16_t type : hostOnly) {
    SCOPED_TRACE(GetEventName(type));
    std::unique_ptr<CKQEvent> event(GetEventTypeInfo(type)->create(type, kBroadcastId));
    if (type == CKQEVT_PACKET) static_cast<PacketEvent&>(*event).Record().dataLength = 10;
    if (type == CKQEVT_PLAYER_DATA) static_cast<PlayerDataEvent&>(*event).Record().playerCount = 3;
    FromClient(std::unique_ptr<CKQEvent>(GetEventTypeInfo(type)->copy(*event)));
    EXPECT_EQ(session[0].Count(type), 0u);
    EXPECT_EQ(session[1].Count(type), 0u);
    FromHost(std::move(event));
    EXPECT_EQ(session[1].Count(type), 1u);
    EXPECT_EQ(session[2].Count(type), 1u);
  }
  // Each forged message was refused by both machines that got it.
  EXPECT_EQ(NetworkRefusals().Count() - refusedBefore, 2 * std::size(hostOnly));
}

TEST_F(SetupSenders, TransferRequestsAndAnswersSpeakOnlyForTheSendersSlot) {
  for (uint16_t type : {CKQEVT_I_WANT_SCENARIO, CKQEVT_PACKET_RECIVED}) {
    SCOPED_TRACE(GetEventName(type));
    FromClient(Slot(type, 1));
    EXPECT_EQ(session[0].Count(type), 0u);
    FromClient(Slot(type, 2));
    EXPECT_EQ(session[0].Count(type), 1u);
    EXPECT_EQ(session[1].Count(type), 1u);
  }
}

TEST_F(SetupSenders, TheReceiverSetsTheCountryChoicesAuthority) {
  auto choice = [](uint32_t player, uint8_t authority) {
    auto event = std::make_unique<AppmsgCountryEvent>(APPMSG_COUNTRY, kBroadcastId);
    event->Record().playerId = player;
    event->Record().country = 7;
    event->Record().authority = authority;
    return event;
  };
  auto lastAuthority = [&](int machine) {
    AppmsgCountryPayload record;
    std::memcpy(&record, session[machine].seen.back().payload.data(), sizeof record);
    return int{record.authority};
  };
  FromClient(choice(3, 1));
  ASSERT_EQ(session[0].Count(APPMSG_COUNTRY), 1u);
  EXPECT_EQ(lastAuthority(0), 0);
  // The host answers for client 2 (its id 3); a flag lost on the way is its all the same.
  FromHost(choice(3, 0));
  ASSERT_EQ(session[2].Count(APPMSG_COUNTRY), 1u);
  EXPECT_EQ(lastAuthority(2), 1);
  // Another player's choice is not a client's to send.
  FromClient(choice(2, 0));
  EXPECT_EQ(session[0].Count(APPMSG_COUNTRY), 1u);
}

TEST_F(SetupSenders, ABlockCountsOnlyWithOneTo2048Bytes) {
  for (uint32_t n : {0u, 1u, 2048u, 2049u, 0xFFFFFFFFu}) {
    auto block = std::make_unique<PacketEvent>(CKQEVT_PACKET, kBroadcastId);
    block->Record().player = 1;
    block->Record().dataLength = n;
    const size_t before = session[1].Count(CKQEVT_PACKET);
    FromHost(std::move(block));
    EXPECT_EQ(session[1].Count(CKQEVT_PACKET) - before, n >= 1 && n <= 2048 ? 1u : 0u) << n;
  }
}

}  // namespace
