#include "net/NetSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "core/DataPath.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "country/PreferenceSync.h"
#include "data/PlayerTable.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/TrafficStatistics.h"
#include "rules/RequestSenders.h"

NetSession* TheNetSession = nullptr;
// Read when a NetSession is constructed; a later change reaches only sessions made after it.
uint16_t SessionPort = NetSession::kDefaultPort;
uint32_t NetDataChecksum = 0;
// EnumSessions asks here when InitConnection was given no address.
std::string LocalNetworkQueryAddress;

namespace {

constexpr size_t kMaxChatLine = 99;

void (*g_hostDropDialog)() = nullptr;

// Returns only once the transport answers something other than Busy, so a busy transport holds the
// calling thread here.
bool SendRetryingWhileBusy(NetTransport* transport, uint32_t to, uint32_t length, const void* data) {
  if (!transport) return false;
  // The padded size is what goes out: a length of 13 sends 16 bytes, so data must be readable up
  // to the rounded size.
  const uint32_t size = NetworkEvent::RoundUp4(length);
  NetSendResult result;
  do {
    result = transport->Send(to, static_cast<const uint8_t*>(data), size);
  } while (result == NetSendResult::Busy);
  return result == NetSendResult::Ok;
}

// The texts come from the language files: only %s (each taking the next name) and %% are
// formatting; anything else stays as written, so a stray %d cannot read past the names.
std::string FormatNames(const char* format, std::initializer_list<std::string_view> names) {
  std::string line;
  auto next = names.begin();
  for (const char* p = format ? format : ""; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      line += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 's') {
      // A %s after the last name adds nothing: "%s met %s" with the single name Ann gives "Ann met
      // ".
      if (next != names.end()) line += *next++;
      ++p;
    } else {
      line += *p;
    }
  }
  // The limit applies to the finished line, after the names have been filled in.
  if (line.size() > kMaxChatLine) line.resize(kMaxChatLine);
  return line;
}

void PostNotice(const std::string& line) {
  // Sender and recipient slot are both 0xFFFFFFFF, which is no slot's index: the notice comes from
  // no player.
  PostEvent(new ChatStringEvent(line.c_str(), static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), 0));
}

void OpenHostDropDialog() {
  if (g_hostDropDialog) g_hostDropDialog();
}

// Looks at no more than room bytes, so a field without a terminator can be tested.
bool EndsWithin(const char* text, size_t room) { return std::memchr(text, '\0', room) != nullptr; }

}  // namespace

void SetHostDropDialog(void (*open)()) { g_hostDropDialog = open; }

// True says only that the file was found and summed; comparing size and sum with the sender's
// values is left to the caller. Both are set before the first check, so a failure leaves 0 and the
// seed in them.
bool CheckReceivedScenario(const char (&path)[128], uint32_t seed, uint32_t& size, uint32_t& sum) {
  size = 0;
  sum = seed;
  if (!EndsWithin(path, sizeof path)) {
    SaveDebugLog("Network scenario path not ended inside its field\n");
    return false;
  }
  // OpenDataFile never leaves the data folder: a path that tries finds no file.
  std::FILE* file = OpenDataFile(std::string(path) + ".kqg", "rb");
  if (!file) {
    SaveDebugLog("Network scenario %s not found in the data folder\n", path);
    return false;
  }
  SumFileBytes(file, size, sum);
  std::fclose(file);
  return true;
}

// Adds to the values passed in, so the caller sets the starting size and sum.
void SumFileBytes(std::FILE* file, uint32_t& size, uint32_t& sum) {
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    // Bytes count as signed and the sum wraps at 32 bits: from a seed of 5, the bytes 0x01 and
    // 0xFF add 1 and -1 and give 5 again. Sender and receiver must add alike for their sums to
    // agree.
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    ++size;
  }
}

NetSession::NetSession() : port(SessionPort) { playerCount = 1; }

// Destroying a session that is not the current one leaves the pointer alone.
NetSession::~NetSession() {
  if (TheNetSession == this) TheNetSession = nullptr;
}

// Returns 3 for the two event types it acts on and 0 for the rest.
int NetSession::HandleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  if (type == CKQEVT_BOOTUP_READY) {
    const auto& record = *reinterpret_cast<const BootupReadyPayload*>(event->GetPayload());
    for (auto& slot : slots)
      if (slot.inUse && slot.dpid == record.player) {
        slot.ready = 1;
        slot.readyValue = record.checkWord;
      }
    return 3;
  }
  if (type == CKQEVT_PLAYER_START) {
    const auto& record = *reinterpret_cast<const BootupReadyPayload*>(event->GetPayload());
    // Here the player field is a slot index, while in the branch above the same field holds a
    // dpid.
    if (record.player < static_cast<uint32_t>(kMaxPlayers)) slots[record.player].started = 1;
    if (host) {
      // A player who leaves during the game keeps the slot and stays in playerCount, so the
      // departed are taken off: with a count of 4 and one gone, 3 starts are enough.
      int notLeft = static_cast<int>(playerCount), started = 0;
      for (const auto& slot : slots) {
        if (slot.left) --notLeft;
        if (slot.inUse && slot.started) ++started;
      }
      if (started >= notLeft) PostEventNetLocal(new SimpleEvent(CKQEVT_START_GAME_TIMER, kBroadcastId));
    }
    return 3;
  }
  return 0;
}

bool NetSession::SendToAll(uint32_t length, const void* data) {
  return SendRetryingWhileBusy(transport, NetTransport::kAllPlayers, length, data);
}

bool NetSession::SendTo(uint32_t length, const void* data, uint32_t player) {
  // The broadcast id is refused, so that a message meant for one player cannot go out to all.
  if (player == NetTransport::kAllPlayers) return false;
  return SendRetryingWhileBusy(transport, player, length, data);
}

void NetSession::SendEvent(NetworkEvent* event) {
  // Held through the send as well as the counting, so messages from several threads go out one at
  // a time and the statistics stay in step.
  std::lock_guard lock(NetlogMutex);
  // A lost message is still counted.
  SendToAll(event->GetLength(), event->GetBuffer());
  Traffic.Count(event->GetType(), event->GetLength());
  Traffic.ReportOnceWhenDue();
}

// Counts the message as SendEvent does, but leaves the due report to SendEvent.
void NetSession::SendEventTo(NetworkEvent* event, uint32_t player) {
  std::lock_guard lock(NetlogMutex);
  SendTo(event->GetLength(), event->GetBuffer(), player);
  Traffic.Count(event->GetType(), event->GetLength());
}

int32_t NetSession::SlotOf(uint32_t dpid) const {
  // The inUse test matters because a cleared slot holds dpid 0, which would otherwise match an id
  // not yet assigned.
  for (int32_t i = 0; i < kMaxPlayers; ++i)
    if (slots[i].inUse && slots[i].dpid == dpid) return i;
  return -1;
}

// Judges in stages: field bounds, the sender table, then rules for single types. It also writes to
// the event: fromPlayer is set for the sender table, and a country choice gets its authority flag
// from the sender's id, so the caller must pass on this same event afterwards.
bool NetSession::IsAllowedFrom(CKQEvent& event, uint32_t senderId) const {
  const uint16_t type = event.GetType();
  EventPayload* payload = event.GetPayload();
  // Bounds hold whoever sent the message.
  if (type == CKQEVT_PLAYER_DATA) {
    const auto& record = *reinterpret_cast<const PlayerDataPayload*>(payload);
    // The player number is an index and must stay below kMaxPlayers; the player count may equal
    // it.
    if (record.playerNumber >= static_cast<uint32_t>(kMaxPlayers) ||
        record.playerCount > static_cast<uint32_t>(kMaxPlayers) ||
        !EndsWithin(record.playerName, sizeof record.playerName))
      return false;
  }
  if (type == APPMSG_SCENARIO) {
    const auto& record = *reinterpret_cast<const AppmsgScenarioPayload*>(payload);
    if (!EndsWithin(record.fileName, sizeof record.fileName)) return false;
  }
  if (type == CKQEVT_PACKET) {
    // A packet may fill the data field exactly, but an empty one is refused.
    const uint32_t n = reinterpret_cast<const PacketPayload*>(payload)->dataLength;
    if (n == 0 || n > sizeof PacketPayload::data) return false;
  }
  // Who may send what is the sender table's to say: the set-up and the game's answers only the
  // host, a player's requests only for the country it leads. What it cannot tell before the
  // message's turn comes (a unit made by an earlier message) processing judges again.
  event.fromPlayer = senderId;
  if (senderId != hostPlayerId && !IsSenderAllowed(event, false)) return false;
  // A chat line speaks for its sender's own slot, the host's too, and its text ends inside it.
  if (type == APPMSG_CHATSTRING) return IsChatLineFrom(event, senderId);
  // A pause or a player's start speaks for its sender's own slot; the host holds slot 0.
  if (type == CKQEVT_PAUSE || type == CKQEVT_UNPAUSE || type == CKQEVT_PAUSEADD || type == CKQEVT_PLAYER_START) {
    const int32_t slot = senderId == hostPlayerId ? 0 : SlotOf(senderId);
    const uint32_t claimed = type == CKQEVT_PLAYER_START ? reinterpret_cast<const BootupReadyPayload*>(payload)->player
                                                        : reinterpret_cast<const PausePayload*>(payload)->playerSlot;
    // The sign is tested first: an unknown sender's -1 would otherwise become 0xFFFFFFFF and match
    // a claim of that value.
    return slot >= 0 && claimed == static_cast<uint32_t>(slot);
  }
  // Only the host has authority over a country choice; whatever the flag said on the way.
  if (type == APPMSG_COUNTRY)
    reinterpret_cast<AppmsgCountryPayload*>(payload)->authority = senderId == hostPlayerId ? 1 : 0;
  if (senderId == hostPlayerId) return true;
  // A player's own message speaks for itself alone: its id, its slot, the objects it made.
  switch (type) {
    case APPMSG_COUNTRY:
      return reinterpret_cast<const AppmsgCountryPayload*>(payload)->playerId == senderId;
    case CKQEVT_I_WANT_SCENARIO:
    case CKQEVT_PACKET_RECIVED:
    case CKQEVT_PING: {
      // These three messages carry a slot index, so the sender's dpid is translated first; the
      // country and boot-up messages carry the dpid itself.
      const int32_t slot = SlotOf(senderId);
      return slot >= 0 && reinterpret_cast<const IntValuePayload*>(payload)->value == static_cast<uint32_t>(slot);
    }
    case CKQEVT_BOOTUP_READY:
      return reinterpret_cast<const BootupReadyPayload*>(payload)->player == senderId;
    case CKQEVT_KILL: {
      // A run-time object's id type carries its maker's player index.
      const TypedId& receiver = event.GetReceiver();
      auto it = playerIndices.find(senderId);
      // For a sender with player index 2, the receiver's type must be kFirstRuntimeIdType + 2. A
      // sender without an entry in playerIndices is refused.
      return it != playerIndices.end() && receiver.type >= kFirstRuntimeIdType &&
             receiver.type == kFirstRuntimeIdType + it->second;
    }
    default:
      // Types without a rule of their own have already passed the sender table above.
      return true;
  }
}

bool NetSession::IsChatLineFrom(const CKQEvent& event, uint32_t senderId) const {
  // The event type alone does not prove the class; an event of another class is refused before its
  // record is read.
  const auto* chat = dynamic_cast<const ChatStringEvent*>(&event);
  if (!chat) return false;
  // The host holds slot 0 on every machine, also before its player data has arrived.
  const int32_t slot = senderId == hostPlayerId ? 0 : SlotOf(senderId);
  const ChatStringPayload& record = chat->Record();
  if (slot < 0 || record.senderSlot != static_cast<uint32_t>(slot)) return false;
  // The length counts the terminator: the message must carry all of it, ending in a zero.
  const uint16_t length = record.textLength;
  if (length == 0 || length > chat->GetCount()) return false;
  // For "Hello" the length is 6 and the byte tested is text[5]. An earlier zero is harmless, since
  // it only shortens the text.
  return reinterpret_cast<const uint8_t*>(&record)[offsetof(ChatStringPayload, text) + length - 1u] == 0;
}

void NetSession::Poll() {
  if (!transport) return;
  transport->Poll();
  // A client's id comes with the host's welcome.
  if (tcp && transport == tcp.get() && !host && tcp->GetLocalPlayerId() != 0) localPlayerId = tcp->GetLocalPlayerId();
  // The local id is updated before this call because ReceiveAll compares it with a message's
  // addressee; with a stale id, a message for this player would be deleted.
  ReceiveAll();
  // Comes after receiving, so that refusals from this round are already recorded.
  if (host) DropFloodingPlayers();
  NetworkRefusals().Flush();
}

void NetSession::DropFloodingPlayers() {
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    PlayerSlot& slot = slots[static_cast<size_t>(i)];
    // The id is compared as well as the index, because ownSlot is right only after FindOwnSlot has
    // found this machine in the table.
    if (!slot.inUse || slot.left || i == ownSlot || slot.dpid == localPlayerId) continue;
    if (!NetworkRefusals().IsFlooding(slot.dpid)) continue;
    SaveDebugLog("Player %s dropped: a flood of refused messages\n", slot.name.c_str());
    NetworkRefusals().Forget(slot.dpid);
    // As the drop window drops a stalled player.
    if (!DestroyPlayer(slot.dpid)) continue;
    // The slot stays in use and is only marked, so the other players keep their indices.
    slot.left = 1;
    slot.ready = 0;
    slot.lagTicks = 0;
  }
}

// ---- A country's change of tag.
void NetSession::MoveCountry(uint32_t oldIndex, uint32_t newIndex) {
  for (PlayerSlot& slot : slots)
    if (slot.country == static_cast<int32_t>(oldIndex)) slot.country = static_cast<int32_t>(newIndex);
  // The leaders list holds copies of the slots' countries and has to be rebuilt when they change.
  RefreshLeaders();
}

void NetSession::RefreshLeaders() {
  leaders.clear();
  for (const PlayerSlot& slot : slots)
    if (slot.inUse && slot.dpid != 0) leaders.push_back({slot.dpid, slot.country});
}

void NetSession::ReceiveAll() {
  if (!transport) return;
  // Slots may have changed since the last round, so the list is rebuilt before any message is
  // judged.
  RefreshLeaders();
  NetMessage message;
  while (transport->Receive(message)) {
    if (message.system) {
      HandleSystemMessage(message);
      continue;
    }
    if (!CheckNetworkMessage(message.data.data(), message.data.size())) {
      NetworkRefusals().CountFrom(message.from);
      continue;
    }
    // With a length of 10, the test below lets a message of up to 12 bytes through and drops one
    // of 13.
    uint16_t length = 0;
    std::memcpy(&length, message.data.data(), sizeof length);
    // Every sender rounds the message up to 4 bytes: more room than that is not its own.
    if (NetworkEvent::RoundUp4(length) < message.data.size()) {
      NetworkRefusals().RefuseFrom(message.from, "Network message dropped: length %d in a %d-byte message\n",
                                   length, static_cast<int>(message.data.size()));
      continue;
    }
    NetworkEvent received(message.data.data(), message.data.size());
    // The decoded event belongs to this loop until it is posted; the paths that do not post it
    // delete it.
    CKQEvent* event = DecodeNetworkEvent(received);
    if (!event) {
      NetworkRefusals().CountFrom(message.from);
      continue;
    }
    if (!IsAllowedFrom(*event, message.from)) {
      NetworkRefusals().RefuseFrom(
          message.from, "Network message dropped: event %d (%s) from player %u to %d.%d not allowed\n",
          event->GetType(), event->GetName(), message.from, event->GetReceiver().type,
          static_cast<int>(event->GetReceiver().id));
      delete event;
      continue;
    }
    // Judged, a client's message goes on to the other players it is for; the receivers here
    // judge it by its sender again when its turn comes.
    if (host) transport->Relay(message);
    event->fromPlayer = message.from;
    // The host also receives messages addressed to another player. Those have been relayed above,
    // and the local copy is freed.
    if (message.to == NetTransport::kAllPlayers || message.to == localPlayerId)
      PostEvent(event);
    else
      delete event;
  }
}

// The data holds up to three 32-bit words (type, player kind, dpid) followed by an optional name.
// The lost-session message needs only the first word, so it is handled before the full size is
// required.
void NetSession::HandleSystemMessage(const NetMessage& message) {
  if (message.data.size() < sizeof(uint32_t)) return;
  uint32_t words[3] = {};
  // Copies at most 12 bytes; words that a shorter message does not carry stay 0.
  std::memcpy(words, message.data.data(), std::min(sizeof words, message.data.size()));
  const uint32_t type = words[0];
  if (type == kSysSessionLost) {
    if (IsFrontEndActive()) PostEvent(new SimpleEvent(CKQEVT_SESSION_REMOVED, TypedId(1, 0xFFFFFFFF)));
    return;
  }
  if (message.data.size() < sizeof words) return;
  const bool player = words[1] == kPlayerKindPlayer;
  const uint32_t dpid = words[2];
  std::string name;
  if (message.data.size() > sizeof words) {
    const char* text = reinterpret_cast<const char*>(message.data.data()) + sizeof words;
    // The name need not end in a zero: without one it runs to the end of the data.
    name.assign(text, strnlen(text, message.data.size() - sizeof words));
  }
  if (name.empty()) name = "unknown";

  if (type == kSysCreatePlayer) {
    // Text put in through %s is not scanned again, so the two percent signs of the group text both
    // stay in the line.
    const std::string line =
        player ? FormatNames(GetText("JOINMPGAME"), {name}) : FormatNames("%s\n", {"%%707Group Created"});
    if (IsFrontEndActive()) {
      PostNotice(line);
      SaveDebugLog("%s joined\n", name.c_str());
    }
    if (host && IsFrontEndActive()) {
      PostEvent(new SimpleEvent(CKQEVT_UPDATE_PLAYERS, kBroadcastId));
      // The newcomer has missed the earlier records, so the host's country and the used slots are
      // broadcast again.
      if (active) SendOwnCountry();
      if (player)
        for (int32_t i = 0; i < kMaxPlayers; ++i)
          if (slots[i].inUse) SendPlayerData(i);
    }
    return;
  }
  if (type != kSysDestroyPlayer) return;
  // Departures are matched by id: two players may share a name.
  if (!IsGameRunning()) {
    // Outside a running game the slot is taken out and later ones move down. During a game, in the
    // loop further below, slots keep their places and are only marked as left.
    int32_t index = -1;
    for (int32_t i = 0; i < kMaxPlayers; ++i)
      if (slots[i].inUse && slots[i].dpid == dpid) index = i;
    if (index < 0) return;
    // Copied before RemovePlayer, which overwrites this slot with the next one.
    const std::string left = slots[index].name.empty() ? name : slots[index].name;
    RemovePlayer(index, host != 0);
    if (IsFrontEndActive()) PostNotice(FormatNames(GetText("LEFTMPGAME"), {left}));
    playersChanged = 1;
    return;
  }
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    PlayerSlot& slot = slots[i];
    if (!slot.inUse || slot.dpid != dpid) continue;
    // Slot 0 is the host's. Its loss opens the dialog, and the slot is not marked as left.
    if (i == 0) {
      PostNotice(FormatNames(GetText("HOSTLEFT"), {}));
      OpenHostDropDialog();
      continue;
    }
    // The lookup may give null, from which no string_view can be made; an empty text takes its
    // place below.
    const char* country = slot.country >= 0 ? GetCountryName(static_cast<uint32_t>(slot.country)) : "";
    PostNotice(FormatNames(GetText("CLIENTLEFT"), {slot.name, country ? country : ""}));
    slot.ready = 0;
    slot.left = 1;
    if (i == ownSlot) OpenHostDropDialog();
  }
}

bool NetSession::EnumConnections() {
  providerMask = kProviderTcp;
  return true;
}

bool NetSession::InitConnection(uint32_t kind, uint32_t command, const char* address) {
  // The player table is emptied whatever the command, even when it only asks about a provider.
  ResetPlayers();
  // The remainder keeps the shift within the 32 bits of the mask: kind 1 and kind 33 both test bit
  // 1.
  if (command == kCheckProvider) return (providerMask >> (kind % 32)) & 1u;
  if (command != kInitProvider || kind != 1 || !(providerMask & kProviderTcp)) return false;
  connectionAddress = address ? address : "";
  return true;
}

// Takes in the answers that have already arrived and then asks again, so a host's answer to this
// question is picked up by a later call. Returns 0 when the question was sent and 2 when it was
// not.
uint8_t NetSession::EnumSessions() {
  std::vector<SessionDescription> found;
  query.Collect(kMaxSessions, found);
  for (auto& session : found) {
    if (session.flags & (kSessionJoinDisabled | kSessionNewPlayersDisabled)) continue;
    // A host answers every query: its newest answer replaces the one stored.
    auto same = std::find_if(sessions.begin(), sessions.end(), [&](const SessionDescription& s) {
      return s.address == session.address && s.port == session.port;
    });
    if (same != sessions.end())
      *same = std::move(session);
    else if (sessions.size() < static_cast<size_t>(kMaxSessions))
      sessions.push_back(std::move(session));
  }
  return query.Ask(connectionAddress.empty() ? LocalNetworkQueryAddress : connectionAddress, port) ? 0 : 2;
}

bool NetSession::Host(const char* name, uint32_t) {
  SessionDescription description;
  description.name = name ? name : "QOR2";
  description.flags = kSessionKeepAlive;
  description.maxPlayers = kMaxPlayers;
  description.checksum = NetDataChecksum;
  description.version = kVersionWord;
  // Built apart from the member, so a failed attempt leaves the present transport and slots as
  // they were.
  auto hosted = std::make_unique<TcpTransport>();
  if (!hosted->Host(listenAddress, port, description, description.name)) return false;
  tcp = std::move(hosted);
  // The unique_ptr owns the transport and this plain pointer is what the sending code uses. It has
  // to follow each change of tcp, since the assignment above frees the former object.
  transport = tcp.get();
  localPlayerId = hostPlayerId = tcp->HostPlayerId();
  slots = {};
  host = true;
  active = true;
  SaveDebugLog("Session hosted on port %u\n", static_cast<unsigned>(tcp->Port()));
  return true;
}

// Returns 0 on success. The host flag is cleared first, so it is off even after a failed attempt.
uint32_t NetSession::Join(const char* playerName, int32_t sessionIndex) {
  host = false;
  if (sessionIndex < 0 || static_cast<size_t>(sessionIndex) >= sessions.size()) return kJoinFailed;
  const SessionDescription& session = sessions[static_cast<size_t>(sessionIndex)];
  auto joined = std::make_unique<TcpTransport>();
  if (!joined->Join(session.address, session.port, playerName ? playerName : "", waitMs)) return kJoinFailed;
  tcp = std::move(joined);
  transport = tcp.get();
  localPlayerId = tcp->GetLocalPlayerId();
  hostPlayerId = tcp->HostPlayerId();
  slots = {};
  active = true;
  playersChanged = 0;
  return 0;
}

void NetSession::CloseSession() {
  if (tcp) {
    // Cleared before the object is freed, so no later send goes through a dangling pointer. A
    // transport that tcp does not own is left in place.
    if (transport == tcp.get()) transport = nullptr;
    tcp.reset();
  }
  active = false;
  host = false;
  playersChanged = 0;
}

// Drops the connection only; marking or removing the player's slot is up to the caller.
bool NetSession::DestroyPlayer(uint32_t dpid) {
  return active && host && tcp && tcp->DropPlayer(dpid);
}

void NetSession::ResetPlayers() {
  for (auto& slot : slots) {
    slot.name.clear();
    slot.country = -1;
    slot.left = slot.ready = slot.started = 0;
    slot.readyValue = 0;
    // The table is refilled from the start: no slot stays claimed.
    slot.inUse = 0;
    slot.dpid = 0;
  }
  // RefreshPlayers uses the count as the next index, so in an active session filling starts at
  // slot 0. Outside one, the count of 1 stands for this machine.
  playerCount = active ? 0 : 1;
}

void NetSession::ClearCountries() {
  for (auto& slot : slots) slot.country = -1;
}

bool NetSession::RefreshPlayers() {
  if (!host) {
    FindOwnSlot();
    return false;
  }
  if (!active || !transport) return false;
  for (const auto& player : transport->Players()) {
    // Id and name must both match for a player to count as known.
    const bool known = std::any_of(slots.begin(), slots.end(), [&](const PlayerSlot& slot) {
      return slot.inUse && slot.dpid == player.id && slot.name == player.name;
    });
    if (known || playerCount >= static_cast<uint32_t>(kMaxPlayers)) continue;
    // The count doubles as the index of the next free slot, which relies on used slots lying
    // together from 0. With 2 players, the newcomer gets slot 2.
    const int32_t index = static_cast<int32_t>(playerCount);
    PlayerSlot& slot = slots[index];
    slot = PlayerSlot{};
    slot.dpid = player.id;
    slot.name = player.name;
    slot.inUse = 1;
    slot.chatRecipient = 1;
    // Raised before SendPlayerData, which writes the count into the record it sends.
    ++playerCount;
    SendPlayerData(index);
    playersChanged = 1;
  }
  FindOwnSlot();
  return true;
}

void NetSession::FindOwnSlot() {
  const int32_t slot = SlotOf(localPlayerId);
  // When the id has no slot, the previous ownSlot is kept.
  if (slot >= 0) ownSlot = slot;
}

void NetSession::SetPlayerData(const PlayerDataPayload& record) {
  if (record.playerNumber >= static_cast<uint32_t>(kMaxPlayers)) return;
  PlayerSlot& slot = slots[record.playerNumber];
  // A newcomer is a chat recipient; a player's own record sent again keeps the choice.
  if (!slot.inUse || slot.dpid != record.playerId) slot.chatRecipient = 1;
  slot.dpid = record.playerId;
  slot.reserved = record.reserved;
  // Reads at most one byte less than the field, so a name without a terminator is cut and never
  // read past its end.
  slot.name.assign(record.playerName, strnlen(record.playerName, sizeof record.playerName - 1));
  slot.flags = record.playerFlags;
  slot.country = static_cast<int32_t>(record.country);
  slot.left = slot.ready = slot.started = 0;
  slot.inUse = 1;
  // A record can raise the count but not lower it, and never beyond kMaxPlayers: with 3 here, a
  // record saying 5 gives 5 and one saying 2 leaves 3.
  playerCount = std::max(playerCount, std::min<uint32_t>(uint32_t{record.playerCount}, kMaxPlayers));
  FindOwnSlot();
}

void NetSession::RemovePlayer(int32_t index, bool resend) {
  if (index < 0 || index >= kMaxPlayers) return;
  if (playerCount > 0) --playerCount;
  // Closes the gap: when slot 1 goes, slot 2 becomes 1 and slot 3 becomes 2. The last slot is then
  // blanked, as it would keep a stale copy.
  std::move(slots.begin() + index + 1, slots.end(), slots.begin() + index);
  slots[kMaxPlayers - 1] = PlayerSlot{};
  // Player numbers after the gap have changed, so the table is sent again; SendPlayerData skips
  // slots without a name.
  if (resend)
    for (int32_t i = 0; i < kMaxPlayers; ++i) SendPlayerData(i);
}

void NetSession::ApplyCountryControllers() {
  ResetPlayerTable();
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    const PlayerSlot& slot = slots[i];
    if (!slot.inUse || slot.country < 0 || slot.country >= kCountryCount) continue;
    uint32_t& kind = CountryControllerTable[slot.country];
    // This machine's country gets 1 and another player's gets 2. A 1 is not overwritten, so a
    // country that both hold stays with this machine whatever the slot order.
    if (i == ownSlot)
      kind = 1;
    else if (kind != 1)
      kind = 2;
  }
}

void NetSession::LockSession() {
  if (active && host && tcp) tcp->SetJoinable(false);
}

bool NetSession::UpdateLag(uint32_t previousTicks, uint32_t currentTicks) {
  bool lagging = false;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    PlayerSlot& slot = slots[i];
    if (!slot.inUse || i == ownSlot || slot.left) continue;
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFFFE to 3 it is 5.
    slot.lagTicks += currentTicks - previousTicks;
    // The loop goes on after a lagging slot is found, because the remaining slots still need their
    // ticks added.
    if (slot.lagTicks >= kLagLimit) lagging = true;
  }
  return lagging;
}

// The ping hook set in InstallNetSeams ends here, so lagTicks measures the time since a player's
// last ping.
void NetSession::ResetLag(int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < playerCount && index < kMaxPlayers) slots[index].lagTicks = 0;
}

void NetSession::SendOwnCountry() {
  if (ownSlot < 0 || ownSlot >= kMaxPlayers) return;
  auto* event = new AppmsgCountryEvent(APPMSG_COUNTRY, kBroadcastId);
  event->Record().playerId = localPlayerId;
  event->Record().country = static_cast<uint32_t>(slots[ownSlot].country);
  // A receiver that checks the message with IsAllowedFrom replaces this flag by its own judgement
  // of the sender.
  event->Record().authority = IsAuthority() ? 1 : 0;
  ExecEventNetOnly(event);
}

void NetSession::PostCountryChoice() {
  if (active) SendOwnCountry();
}

void NetSession::SendCountryOf(uint32_t dpid) {
  if (!host || !active) return;
  const int32_t index = SlotOf(dpid);
  if (index < 0) return;
  auto* event = new AppmsgCountryEvent(APPMSG_COUNTRY, kBroadcastId);
  // The host names another player here; IsAllowedFrom accepts that from the host, while other
  // senders may name only themselves.
  event->Record().playerId = dpid;
  event->Record().country = static_cast<uint32_t>(slots[index].country);
  event->Record().authority = IsAuthority() ? 1 : 0;
  ExecEventNetOnly(event);
}

void NetSession::SendPlayerData(int32_t index) {
  // An empty name marks a slot with nothing to send, which lets callers loop over the whole table.
  if (index < 0 || index >= kMaxPlayers || slots[index].name.empty()) return;
  const PlayerSlot& slot = slots[index];
  auto* event = new PlayerDataEvent(CKQEVT_PLAYER_DATA, kBroadcastId);
  PlayerDataPayload& record = event->Record();
  record.playerNumber = static_cast<uint32_t>(index);
  record.playerId = slot.dpid;
  record.reserved = slot.reserved;
  // A longer name is cut and still ends in a zero inside the field, as IsAllowedFrom requires.
  std::snprintf(record.playerName, sizeof record.playerName, "%s", slot.name.c_str());
  record.playerFlags = slot.flags;
  record.country = static_cast<uint32_t>(slot.country);
  record.playerCount = playerCount;
  ExecEventNetOnly(event);
}

void NetSession::SendScenario(const char* path, uint32_t seed) {
  if (!active) return;
  uint32_t size = 0, sum = seed;
  // When the file cannot be opened, the message still goes out, with size 0 and the bare seed as
  // its sum.
  if (std::FILE* file = OpenDataFile(std::string(path ? path : "") + ".kqg", "rb")) {
    SumFileBytes(file, size, sum);
    std::fclose(file);
  }
  ExecEventNetOnly(new AppmsgScenarioEvent(seed, path ? path : "", size, sum));
}

void NetSession::SendLoadGame() {
  if (!host || !active) return;
  ExecEventNetOnly(new SimpleEvent(APPMSG_LOADGAME, kBroadcastId));
  for (auto& slot : slots)
    if (slot.inUse) slot.ready = slot.left = 0;
  // The other players have to report again after loading; the host's own slot counts as ready from
  // the start.
  slots[0].ready = 1;
}

void NetSession::UpdateBootup(uint32_t checkWord) {
  if (!bootupPending || !active) return;
  const uint32_t now = TheGameTimer ? TheGameTimer->totalTicks.load() : 0;
  // Due the first time, after more than kBootupRepeatTicks, or when the tick count has gone back,
  // as it may with a new timer.
  if (!bootupSent || now < lastBootupTicks || now - lastBootupTicks > kBootupRepeatTicks) {
    auto* ready = new BootupReadyEvent(CKQEVT_BOOTUP_READY, kBroadcastId);
    ready->Record().player = localPlayerId;
    ready->Record().checkWord = checkWord;
    PostEventNetLocal(ready);
    lastBootupTicks = now;
    bootupSent = true;
  }
  // A client is finished once it has reported; the host comes back on later calls until enough
  // players are ready.
  if (!host) {
    bootupPending = 0;
    return;
  }
  // With a count of 4 and one player gone, 3 ready slots are needed. Leaving clears a slot's ready
  // mark, so a departed player is not counted on both sides.
  int notLeft = static_cast<int>(playerCount), ready = 0;
  for (const auto& slot : slots) {
    if (slot.left) --notLeft;
    if (slot.inUse && slot.ready) ++ready;
  }
  if (ready < notLeft) return;
  // Every player has loaded: the preferences only this machine read from the ai files go out
  // ahead of the start, which already reads them.
  PreferenceSync::ShareAllBlocks();
  PostEventNetLocal(new SimpleEvent(CKQEVT_GAME_STARTED, kBroadcastId));
  // Cleared so that later calls return at the top and do not announce the start again.
  bootupPending = 0;
  LockSession();
}

void NetSession::CreateGroup(const char* name, int32_t number) {
  if (number < 0 || number >= kChatGroups) return;
  // An existing group with this number is closed first, even when no session is active and no new
  // one is made.
  CloseGroup(number);
  if (!active) return;
  auto group = std::make_unique<ChatGroup>();
  group->name = name ? name : "";
  group->valid = true;
  chatGroups[number] = std::move(group);
}

void NetSession::AddPlayerToGroup(uint32_t dpid, int32_t number) {
  if (number < 0 || number >= kChatGroups || !chatGroups[number] || !chatGroups[number]->valid) return;
  auto& members = chatGroups[number]->members;
  // An id is stored once, so a member added twice still gets each line once.
  if (std::find(members.begin(), members.end(), dpid) == members.end()) members.push_back(dpid);
}

void NetSession::RemovePlayerFromGroup(uint32_t dpid, int32_t number) {
  if (number < 0 || number >= kChatGroups || !chatGroups[number] || !chatGroups[number]->valid) return;
  auto& members = chatGroups[number]->members;
  // Removing an id that is not in the group changes nothing.
  members.erase(std::remove(members.begin(), members.end(), dpid), members.end());
}

void NetSession::CloseGroup(int32_t number) {
  if (number < 0 || number >= kChatGroups) return;
  chatGroups[number].reset();
}

// A chat log shows a line only on the machine whose slot is its recipient: each member gets
// a line of its own, so that the sender's confirmation holds.
void NetSession::SendToGroup(const char* text, int32_t number) {
  if (number < 0 || number >= kChatGroups || !chatGroups[number] || !chatGroups[number]->valid) return;
  for (uint32_t member : chatGroups[number]->members) {
    // Members are kept by id and looked up at each send, because RemovePlayer can shift the slot
    // indices.
    const int32_t slot = SlotOf(member);
    if (slot < 0) continue;
    PostEventNetLocal(new ChatStringEvent(text ? text : "", static_cast<uint32_t>(ownSlot),
                                          static_cast<uint32_t>(slot), 0));
  }
}

void NetSession::SendToAllPlayers(const char* text) {
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const PlayerSlot& player = slots[static_cast<size_t>(slot)];
    // Sent slot by slot, as in SendToGroup; this machine, free slots and departed players get no
    // line.
    if (slot == ownSlot || !player.inUse || player.left) continue;
    PostEventNetLocal(new ChatStringEvent(text ? text : "", static_cast<uint32_t>(ownSlot),
                                          static_cast<uint32_t>(slot), 0));
  }
}
