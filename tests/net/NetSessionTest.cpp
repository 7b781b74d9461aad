// A host and two clients in one process on 127.0.0.1, each with its own scheduler: the
// player table, the start handshake, chat, departures and the host's checks of senders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/Identity.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSeams.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "platform/PathResolver.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"

namespace {

struct Seen {
  uint16_t type;
  std::vector<uint8_t> payload;
};

struct Machine;
Machine* g_current = nullptr;
int g_dialogs = 0;

struct Machine {
  Scheduler scheduler;
  NetSession session;
  FrontEndFacts frontEnd;
  GameFacts game;
  std::vector<Seen> seen;

  Machine() {
    frontEnd.active = 1;
    session.waitMs = 0;  // the host answers in this same thread
  }
  void Activate() {
    g_current = this;
    TheScheduler = &scheduler;
    TheNetSession = &session;
  }
  void Frame() {
    Activate();
    session.Poll();
    scheduler.RunAll();
    scheduler.SendOutgoing();
  }
  size_t Count(uint16_t type) const {
    size_t n = 0;
    for (const auto& s : seen) n += s.type == type;
    return n;
  }
};

// What the set-up screens do with the session's events, and a record of them.
int Observe(CKQEvent* event) {
  Machine& m = *g_current;
  const auto* bytes = reinterpret_cast<const uint8_t*>(event->GetPayload());
  m.seen.push_back({event->GetType(), std::vector<uint8_t>(bytes, bytes + event->GetSize())});
  if (event->GetType() == 8 && !m.session.host)
    m.session.SetPlayerData(*reinterpret_cast<const PlayerDataPayload*>(event->GetPayload()));
  if (event->GetType() == 7 && m.session.host) m.session.RefreshPlayers();
  return m.session.HandleEvent(event);
}

class NetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallNetSeams();
    SetBroadcastHandler(BroadcastSlot::FrontEnd, Observe);
    SetBroadcastHandler(BroadcastSlot::NetSession, Observe);
    TheSessionState.frontEnd = []() -> FrontEndFacts* { return g_current ? &g_current->frontEnd : nullptr; };
    TheSessionState.game = []() -> GameFacts* { return g_current ? &g_current->game : nullptr; };
    SetHostDropDialog([] { ++g_dialogs; });
    g_dialogs = 0;
    for (auto& m : machines) m = std::make_unique<Machine>();
  }
  void TearDown() override {
    for (auto& m : machines) m.reset();
    SetHostDropDialog(nullptr);
    TheSessionState.frontEnd = nullptr;
    TheSessionState.game = nullptr;
    RemoveNetSeams();
    g_current = nullptr;
  }

  Machine& Host() { return *machines[0]; }

  // Every machine runs frames until the sockets are quiet (bounded).
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      for (auto& m : machines)
        if (m) m->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void HostAndJoin(size_t clients) {
    Host().Activate();
    Host().session.listenAddress = "127.0.0.1";
    Host().session.port = 0;
    Host().session.EnumConnections();
    ASSERT_TRUE(Host().session.Host("host"));
    Host().session.ResetPlayers();
    Host().session.RefreshPlayers();
    for (size_t c = 1; c <= clients; ++c) {
      Machine& m = *machines[c];
      AskHost(m, 50, true);
      ASSERT_EQ(m.session.sessions.size(), 1u);
      EXPECT_EQ(m.session.sessions[0].name, "host");
      EXPECT_EQ(m.session.sessions[0].maxPlayers, 32u);
      EXPECT_EQ(m.session.sessions[0].version, 60405u);
      ASSERT_EQ(m.session.Join(("client" + std::to_string(c)).c_str(), 0), 0u);
      Settle();
    }
  }

  uint16_t hostPort() const { return machines[0]->session.ListeningPort(); }

  // The machine asks the host on 127.0.0.1 for its session, for a number of rounds or until
  // it is found: asked, answered on the host's next frame, collected on the next ask.
  void AskHost(Machine& m, int rounds, bool untilFound) {
    m.Activate();
    m.session.port = hostPort();
    ASSERT_TRUE(m.session.EnumConnections());
    ASSERT_TRUE(m.session.InitConnection(1, NetSession::kInitProvider, "127.0.0.1"));
    for (int round = 0; round < rounds && !(untilFound && !m.session.sessions.empty()); ++round) {
      m.session.EnumSessions();
      Host().Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      m.Activate();
    }
  }

  std::unique_ptr<Machine> machines[5];
};

TEST_F(NetSessionTest, HostAndTwoClientsShareSlotsStartAndChat) {
  HostAndJoin(2);
  for (int c = 0; c < 3; ++c) {
    NetSession& s = machines[c]->session;
    ASSERT_EQ(s.playerCount, 3u) << c;
    EXPECT_EQ(s.slots[0].name, "host");
    EXPECT_EQ(s.slots[1].name, "client1");
    EXPECT_EQ(s.slots[2].name, "client2");
    EXPECT_EQ(s.ownSlot, c);
  }
  // Country choice: client 2 picks 5; the host and client 1 hear it, without authority.
  const size_t heard[2] = {Host().Count(3), machines[1]->Count(3)};
  machines[2]->Activate();
  machines[2]->session.slots[2].country = 5;
  machines[2]->session.PostCountryChoice();
  Settle();
  for (int c : {0, 1}) {
    ASSERT_EQ(machines[c]->Count(3), heard[c] + 1) << c;
    AppmsgCountryPayload record;
    std::memcpy(&record, machines[c]->seen.back().payload.data(), sizeof record);
    EXPECT_EQ(uint32_t{record.playerId}, machines[2]->session.localPlayerId);
    EXPECT_EQ(uint32_t{record.country}, 5u);
    EXPECT_EQ(int{record.authority}, 0);
  }
  // Scenario check: a missing file sums to the seed on both ends.
  Host().Activate();
  Host().session.SendScenario("scenarios/none", 77);
  Settle();
  for (int c : {1, 2}) {
    ASSERT_EQ(machines[c]->Count(2), 1u);
    AppmsgScenarioPayload record;
    std::memcpy(&record, machines[c]->seen.back().payload.data(), sizeof record);
    EXPECT_EQ(uint32_t{record.checksum}, 77u);
    uint32_t size = 0, sum = 0;
    EXPECT_FALSE(CheckReceivedScenario(record.fileName, 77, size, sum));
    EXPECT_EQ(sum, 77u);
  }
  // Load and boot-up: once all three are ready, one game-started on every machine.
  Host().Activate();
  Host().session.SendLoadGame();
  Settle();
  for (auto& m : machines)
    if (m) {
      m->frontEnd.active = 0;
      m->game.running = true;
      m->session.bootupPending = 1;
    }
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 3; ++c) {
      machines[c]->Activate();
      machines[c]->session.UpdateBootup(1234);
    }
    Settle(5);
  }
  for (int c = 0; c < 3; ++c) EXPECT_EQ(machines[c]->Count(CKQEVT_GAME_STARTED), 1u) << c;
  EXPECT_EQ(Host().session.bootupPending, 0);
  // Each player's start: the clock starts once, everywhere.
  for (int c = 0; c < 3; ++c) {
    machines[c]->Activate();
    auto* start = new BootupReadyEvent(CKQEVT_PLAYER_START, kBroadcastId);
    start->Record().player = static_cast<uint32_t>(machines[c]->session.ownSlot);
    PostEventNetLocal(start);
    Settle(5);
  }
  Settle();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(machines[c]->Count(CKQEVT_START_GAME_TIMER), 1u) << c;
  // A chat line to group 3 goes out once per member, addressed to the member's slot; every
  // machine sees each line (its chat log shows those addressed to it). No group in slot 10.
  const size_t chats[3] = {machines[0]->Count(0), machines[1]->Count(0), machines[2]->Count(0)};
  machines[1]->Activate();
  machines[1]->session.CreateGroup("three", 3);
  machines[1]->session.AddPlayerToGroup(machines[0]->session.localPlayerId, 3);
  machines[1]->session.AddPlayerToGroup(machines[2]->session.localPlayerId, 3);
  machines[1]->session.SendToGroup("hello all", 3);
  machines[1]->session.SendToGroup("ignored", 10);
  Settle();
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(machines[c]->Count(0), chats[c] + 2) << c;
    std::vector<uint32_t> recipients;
    for (size_t i = machines[c]->seen.size() - 2; i < machines[c]->seen.size(); ++i) {
      const auto& line = machines[c]->seen[i].payload;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data()) + 28), "hello all");
      ChatStringPayload record;
      std::memcpy(&record, line.data(), sizeof record);
      EXPECT_EQ(uint32_t{record.senderSlot}, 1u);
      recipients.push_back(uint32_t{record.recipientSlot});
    }
    std::sort(recipients.begin(), recipients.end());
    EXPECT_EQ(recipients, (std::vector<uint32_t>{0, 2})) << c;
  }
  // Every other player of the session gets a line of its own.
  const size_t before[3] = {machines[0]->Count(0), machines[1]->Count(0), machines[2]->Count(0)};
  machines[0]->Activate();
  machines[0]->session.SendToAllPlayers("to all");
  Settle();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(machines[c]->Count(0), before[c] + 2) << c;
}

TEST_F(NetSessionTest, LeavesPackSlotsInSetUpAndMarkThemInAGame) {
  HostAndJoin(4);
  ASSERT_EQ(Host().session.playerCount, 5u);
  // Slot 3 leaves during set-up: 0, 1, 2, 4 remain, on the host and the others.
  machines[3]->Activate();
  machines[3]->session.CloseSession();
  machines[3].reset();
  Settle();
  for (int c : {0, 1, 2, 4}) {
    NetSession& s = machines[c]->session;
    ASSERT_EQ(s.playerCount, 4u) << c;
    EXPECT_EQ(s.slots[3].name, "client4") << c;
    EXPECT_EQ(s.slots[4].inUse, 0) << c;
  }
  // In a game a departure marks the slot, which gathers no lag.
  for (auto& m : machines)
    if (m) m->game.running = true, m->frontEnd.active = 0;
  machines[4]->Activate();
  machines[4]->session.CloseSession();
  machines[4].reset();
  Settle();
  Host().Activate();
  EXPECT_EQ(Host().session.slots[3].left, 1);
  EXPECT_EQ(Host().session.playerCount, 4u);
  EXPECT_FALSE(Host().session.UpdateLag(0, 9999));
  EXPECT_TRUE(Host().session.UpdateLag(9999, 20000));
  EXPECT_EQ(Host().session.slots[3].lagTicks, 0u);
  // The host leaving opens the dialog on the clients.
  Host().session.CloseSession();
  machines[0].reset();
  Settle();
  EXPECT_EQ(g_dialogs, 2);
}

TEST_F(NetSessionTest, ForgedMessagesChangeNothingButTheLog) {
  HostAndJoin(2);
  const size_t before1 = machines[1]->seen.size(), before0 = Host().seen.size();
  machines[2]->Activate();
  auto send = [&](CKQEvent* event) {
    NetworkEvent message(*event);
    machines[2]->session.SendEvent(&message);
    delete event;
  };
  // Host-only types from a client.
  for (uint16_t type : {1, 2, 8, 77, 294}) {
    const EventTypeInfo* info = GetEventTypeInfo(type);
    send(info->create(type, kBroadcastId));
  }
  // Another player's id and slot.
  auto* country = new AppmsgCountryEvent(3, kBroadcastId);
  country->Record().playerId = 1;
  send(country);
  auto* ready = new BootupReadyEvent(CKQEVT_BOOTUP_READY, kBroadcastId);
  ready->Record().player = 1;
  send(ready);
  auto* start = new BootupReadyEvent(CKQEVT_PLAYER_START, kBroadcastId);
  start->Record().player = 0;
  send(start);
  send(new ChatStringEvent("forged", 0, 0, 0));
  Settle();
  EXPECT_EQ(Host().seen.size(), before0);
  EXPECT_EQ(machines[1]->seen.size(), before1);
  // Its own country passes, its authority cleared by the receiver.
  machines[2]->Activate();
  auto* own = new AppmsgCountryEvent(3, kBroadcastId);
  own->Record().playerId = machines[2]->session.localPlayerId;
  own->Record().authority = 1;
  send(own);
  Settle();
  ASSERT_EQ(Host().Count(3), 1u);
  AppmsgCountryPayload record;
  std::memcpy(&record, Host().seen.back().payload.data(), sizeof record);
  EXPECT_EQ(int{record.authority}, 0);
}

// What the machines process, in order.
std::vector<std::pair<Machine*, uint16_t>> g_processed;

TEST_F(NetSessionTest, TheHostPassesOnOnlyWhatItHasLetThrough) {
  HostAndJoin(2);
  // The host's player table: the first client leads country 7, the second country 8.
  for (PlayerSlot& slot : Host().session.slots) {
    if (slot.inUse && slot.dpid == machines[1]->session.localPlayerId) slot.country = 7;
    if (slot.inUse && slot.dpid == machines[2]->session.localPlayerId) slot.country = 8;
  }
  g_processed.clear();
  SetProcessObserver([](const CKQEvent* event) { g_processed.push_back({g_current, event->GetType()}); });
  const uint64_t refusedBefore = NetworkRefusals().Count();
  machines[2]->Activate();
  auto send = [&](CKQEvent* event) {
    NetworkEvent message(*event);
    machines[2]->session.SendEvent(&message);
    delete event;
  };
  // The second client's player asks for the first's country, gives itself the host's answers,
  // and says something in the chat.
  auto* priority = new EventSize22(CKQEVT_PRIO_UNIT, TypedId(3, 7));
  send(priority);
  send(new ChangeModifierEvent(CKQEVT_CHANGE_MODIFIER, TypedId(3, 8)));
  send(new EventDiplomaticRequest(CKQEVT_EXEC_INSULT, TypedId(3, 7)));
  send(new ChatStringEvent("hello", static_cast<uint32_t>(machines[2]->session.ownSlot), 0, 0));
  Settle();
  SetProcessObserver(nullptr);
  EXPECT_EQ(NetworkRefusals().Count() - refusedBefore, 3u) << "refused once each, on the host";
  const auto heard = [](Machine* m, uint16_t type) {
    return std::count(g_processed.begin(), g_processed.end(), std::make_pair(m, type));
  };
  for (uint16_t forged : {CKQEVT_PRIO_UNIT, CKQEVT_CHANGE_MODIFIER, CKQEVT_EXEC_INSULT})
    for (Machine* m : {&Host(), machines[1].get()}) EXPECT_EQ(heard(m, forged), 0) << forged;
  EXPECT_EQ(heard(&Host(), APPMSG_CHATSTRING), 1);
  EXPECT_EQ(heard(machines[1].get(), APPMSG_CHATSTRING), 1) << "the chat line went on to the other client";
}

TEST_F(NetSessionTest, TruncatedAndOversizedFramesAreDropped) {
  HostAndJoin(1);
  const size_t before = Host().seen.size();
  // A length field larger than the message, and one much smaller.
  machines[1]->Activate();
  uint8_t longer[16] = {40, 0};
  uint8_t shorter[32] = {16, 0};
  EXPECT_TRUE(machines[1]->session.SendToAll(sizeof longer, longer));
  EXPECT_TRUE(machines[1]->session.SendToAll(sizeof shorter, shorter));
  Settle();
  EXPECT_EQ(Host().seen.size(), before);
  EXPECT_EQ(Host().session.playerCount, 2u);
  // A frame over the limit drops its sender.
  std::vector<uint8_t> huge(TcpTransport::kMaxFrameBody + 4, 0);
  EXPECT_FALSE(machines[1]->session.SendToAll(static_cast<uint32_t>(huge.size()), huge.data()));
}

// A flood of refused messages is counted, not written line by line, and its sender is dropped
// as a stalled one is; the others stay.
TEST_F(NetSessionTest, AFloodOfRefusedMessagesIsCountedNotWrittenLineByLine) {
  const auto dir = qortest::FreshDir();
  platform::SetDataRoot(dir.string());
  HostAndJoin(2);
  const uint64_t before = NetworkRefusals().Count();
  const auto logSize = [&] {
    std::error_code error;
    const auto size = std::filesystem::file_size(dir / "savedebug.txt", error);
    return error ? 0 : size;
  };
  const auto sizeBefore = logSize();
  const uint32_t flooder = machines[1]->session.localPlayerId;
  // Game hours are the host's to give: every machine refuses a client's.
  TimerHourEvent hour(CKQEVT_TIMER_DATE, kSessionReceiverId);
  NetworkEvent wire(hour);
  int sent = 0;
  for (; sent < 10000; ++sent) {
    if (!machines[1]->session.SendToAll(wire.GetLength(), wire.GetBuffer())) break;
    if (sent % 50 == 0) Settle(1);
  }
  for (int i = 0; i < 200 && Host().session.SlotOf(flooder) >= 0; ++i) Settle(1);
  platform::SetDataRoot(".");
  // The host refused each that came before it dropped their sender, and passed none on.
  const uint64_t refused = NetworkRefusals().Count() - before;
  EXPECT_GE(refused, RefusalLog::kFloodPerWindow);
  EXPECT_LT(refused, 10000u);
  EXPECT_LT(sent, 10000) << "the sender's messages stopped going";
  EXPECT_LT(logSize() - sizeBefore, 8192u);
  EXPECT_EQ(Host().Count(CKQEVT_TIMER_DATE), 0u);
  EXPECT_EQ(machines[2]->Count(CKQEVT_TIMER_DATE), 0u);
  EXPECT_LT(Host().session.SlotOf(flooder), 0) << "dropped";
  EXPECT_GE(Host().session.SlotOf(machines[2]->session.localPlayerId), 0) << "the other client stays";
}

TEST_F(NetSessionTest, AHostAnsweringEveryQueryIsListedOnce) {
  HostAndJoin(0);
  Machine& m = *machines[1];
  AskHost(m, 20, false);
  ASSERT_EQ(m.session.sessions.size(), 1u);
  EXPECT_EQ(m.session.sessions[0].name, "host");
}

TEST_F(NetSessionTest, SlotTableRules) {
  NetSession session;
  EXPECT_EQ(session.playerCount, 1u);
  session.active = true;
  session.ResetPlayers();
  for (uint32_t i = 0; i < 5; ++i) {
    PlayerDataPayload record{};
    record.playerNumber = i;
    record.playerId = 10 + i;
    std::snprintf(record.playerName, sizeof record.playerName, "p%u", i);
    record.country = i;
    record.playerCount = i + 1;
    session.SetPlayerData(record);
  }
  session.RemovePlayer(3, false);
  EXPECT_EQ(session.playerCount, 4u);
  EXPECT_EQ(session.slots[3].name, "p4");
  EXPECT_EQ(session.slots[4].inUse, 0);
  session.ResetLag(4);
  session.CreateGroup("five", 5);
  session.CreateGroup("five", 5);
  EXPECT_TRUE(session.chatGroups[5]);
  session.CreateGroup("ten", 10);
  EXPECT_TRUE(session.InitConnection(33, NetSession::kCheckProvider, nullptr) == false);
  session.EnumConnections();
  EXPECT_TRUE(session.InitConnection(33, NetSession::kCheckProvider, nullptr));
  EXPECT_EQ(session.Join("x", 0), NetSession::kJoinFailed);
}

TEST_F(NetSessionTest, ATagChangeMovesThePlayersSlotAndWhoLeadsIt) {
  NetSession session;
  session.active = true;
  session.ResetPlayers();
  for (uint32_t i = 0; i < 2; ++i) {
    PlayerDataPayload record{};
    record.playerNumber = i;
    record.playerId = 10 + i;
    record.country = 5 + i;
    record.playerCount = i + 1;
    session.SetPlayerData(record);
  }
  session.MoveCountry(5, 50);
  session.MoveCountry(99, 7);  // nobody holds 99
  EXPECT_EQ(session.slots[0].country, 50);
  EXPECT_EQ(session.slots[1].country, 6);
  bool leadsNew = false;
  for (const auto& lead : session.leaders) leadsNew = leadsNew || (lead.country == 50);
  EXPECT_EQ(leadsNew, session.slots[0].dpid != 0);
}

}  // namespace
