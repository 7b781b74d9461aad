#include "net/NetTransport.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/Log.h"
#include "core/MessagePump.h"
#include "events/RefusalLog.h"

// The id that addresses everybody cannot belong to one endpoint. The network keeps ownership of
// the endpoint it returns.
LoopbackNetwork::Endpoint* LoopbackNetwork::Join(uint32_t playerId) {
  if (playerId == NetTransport::kAllPlayers) return nullptr;
  endpoints.push_back(std::make_unique<Endpoint>(*this, playerId));
  return endpoints.back().get();
}

// Only the endpoint that joined first gets the list, in the role of the host; the others get an
// empty one, as a TCP client does.
std::vector<NetPlayer> LoopbackNetwork::Endpoint::Players() const {
  std::vector<NetPlayer> players;
  if (network.endpoints.empty() || network.endpoints.front().get() != this) return players;
  for (const auto& endpoint : network.endpoints) players.push_back({endpoint->playerId, endpoint->name});
  return players;
}

// While busyAnswers is above zero, each call uses one up and delivers nothing, so with 2 the third
// attempt goes through. A message to all succeeds even when nobody else is there; one to an
// unknown id, or to the endpoint's own, fails.
NetSendResult LoopbackNetwork::Endpoint::Send(uint32_t to, const uint8_t* data, size_t size) {
  if (busyAnswers > 0) {
    --busyAnswers;
    return NetSendResult::Busy;
  }
  bool delivered = false;
  for (auto& endpoint : network.endpoints) {
    if (endpoint.get() == this) continue;
    if (to != kAllPlayers && endpoint->playerId != to) continue;
    endpoint->inbox.push_back(NetMessage{playerId, false, std::vector<uint8_t>(data, data + size), to});
    delivered = true;
  }
  return delivered || to == kAllPlayers ? NetSendResult::Ok : NetSendResult::Failed;
}

bool LoopbackNetwork::Endpoint::Receive(NetMessage& message) {
  if (inbox.empty()) return false;
  message = std::move(inbox.front());
  inbox.pop_front();
  return true;
}

// Lays out three 32-bit words, then the name with its closing zero: "Ann" gives 12 + 3 + 1 = 16
// bytes, an empty name 13. The words are in the machine's own byte order, unlike the frame header,
// which PutU32 writes.
NetMessage MakeSystemMessage(uint32_t type, uint32_t playerId, const std::string& name) {
  NetMessage message;
  message.system = true;
  const uint32_t words[3] = {type, kPlayerKindPlayer, playerId};
  message.data.resize(sizeof words + name.size() + 1);
  std::memcpy(message.data.data(), words, sizeof words);
  std::memcpy(message.data.data() + sizeof words, name.c_str(), name.size() + 1);
  return message;
}

namespace {

// Frame kinds on the wire: u32 body length, u32 kind, u32 from, u32 to, then the body.
constexpr uint32_t kFrameMessage = 1;
// Host to client: the body is the data of a MakeSystemMessage, passed on unchanged.
constexpr uint32_t kFrameSystem = 2;
constexpr uint32_t kFrameHello = 3;    // client to host: application id, name
constexpr uint32_t kFrameWelcome = 4;  // host to client: to = the client's id
constexpr uint32_t kFrameHeader = 16;
constexpr size_t kMaxNameLength = 63;

// The tags differ in their last character, so a query is not taken for an answer. A whole query is
// the tag and the application id, 4 + 16 = 20 bytes.
constexpr char kQueryTag[4] = {'Q', 'R', '2', '?'};
constexpr char kAnswerTag[4] = {'Q', 'R', '2', '!'};
// Tag, application id, five words, the port, a name of at most 63 characters.
constexpr size_t kAnswerFixed = 4 + 16 + 20 + 2;

// Lowest byte first whatever the machine: 60405 (0xEBF5) goes out as F5 EB 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads what PutU32 wrote; the caller makes sure that four bytes are there. The casts come before
// the shifts because a byte of 128 or more shifted by 24 would not fit a signed int.
uint32_t GetU32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

// Waits in slices this long while the window's messages are pumped.
constexpr int kPumpSliceMs = 15;

// Negative once the deadline has passed, and 0 already in its last fraction of a millisecond, so
// callers take 0 or less as expired.
long long MsUntil(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
      .count();
}

std::string CutName(const std::string& name) { return name.substr(0, std::min(name.size(), kMaxNameLength)); }

}  // namespace

TcpTransport::~TcpTransport() { Close(); }

bool TcpTransport::Host(const std::string& address, uint16_t port, const SessionDescription& desc,
                        const std::string& playerName) {
  Close();
  uint32_t bound = 0;
  platform::ResolveIPv4(address, bound);
  // Queries come by datagram to the listening port's number. With any port asked for, the
  // one the system picks may be taken for datagrams by another program: pick again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (!listener.Listen(address, port)) return false;
    queries = platform::OpenUdpSocket(false);
    if (queries != platform::kNoSocket &&
        platform::BindTo(queries, bound, listener.Port()) && platform::SetNonBlocking(queries))
      break;
    // Without the query socket the session is still joined by address.
    if (queries != platform::kNoSocket) platform::CloseSocket(queries);
    queries = platform::kNoSocket;
    if (port != 0) break;
    listener.Close();
  }
  if (port == 0 && queries == platform::kNoSocket && !listener.Listen(address, port)) return false;
  description = desc;
  description.port = listener.Port();
  hosting = true;
  joinable = true;
  localId = kHostPlayerId;
  localName = CutName(playerName);
  return true;
}

// Connects, sends the hello and waits for the welcome. With timeoutMs of 0 or less it returns true
// right after the hello, while localId is still 0; a later Poll then takes the welcome. After a
// failure everything is closed again.
bool TcpTransport::Join(uint32_t address, uint16_t port, const std::string& playerName, int timeoutMs) {
  Close();
  Peer host;
  host.socket = platform::OpenTcpSocket();
  if (host.socket == platform::kNoSocket) return false;
  host.id = kHostPlayerId;
  peers.push_back(std::move(host));
  platform::SetNoDelay(peers[0].socket);
  // A host that does not answer must not hold the window for the system's time-out.
  platform::ConnectState state = platform::BeginConnect(peers[0].socket, address, port);
  const auto connectBy = std::chrono::steady_clock::now() + connectTime;
  while (state == platform::ConnectState::Pending) {
    PumpPendingMessage();
    const long long left = MsUntil(connectBy);
    if (left <= 0) break;
    state =
        platform::AwaitConnect(peers[0].socket, static_cast<int>(std::min<long long>(left, kPumpSliceMs)));
  }
  if (state != platform::ConnectState::Connected) {
    Close();
    return false;
  }
  localName = CutName(playerName);
  // The name follows the application id without a closing zero; the frame's length tells where it
  // ends.
  std::vector<uint8_t> hello(kApplicationId, kApplicationId + sizeof kApplicationId);
  hello.insert(hello.end(), localName.begin(), localName.end());
  WriteFrame(peers[0], kFrameHello, 0, kHostPlayerId, hello.data(), hello.size());
  if (peers[0].broken) {
    Close();
    return false;
  }
  if (timeoutMs <= 0) return true;
  // The welcome carries our id; whatever comes with it stays queued.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // ReadPeer changes localId through HandleFrame when the welcome arrives. Each round waits at
  // most 15 ms, so the window's messages are still pumped during a long time-out.
  while (localId == 0) {
    PumpPendingMessage();
    const long long left = MsUntil(deadline);
    Flush(peers[0]);
    if (left <= 0 || peers[0].broken ||
        (platform::WaitReadable(peers[0].socket, static_cast<int>(std::min<long long>(left, kPumpSliceMs))) &&
         !ReadPeer(peers[0]))) {
      Close();
      return false;
    }
  }
  return true;
}

// Unread messages are discarded and no departures are reported, unlike in DropPeer and LoseHost.
// Resetting nextId lets the next session number its clients from the start again.
void TcpTransport::Close() {
  for (auto& peer : peers) {
    // What the socket takes at once still goes; nothing waits for the rest.
    Flush(peer);
    platform::CloseSocket(peer.socket);
  }
  peers.clear();
  listener.Close();
  if (queries != platform::kNoSocket) platform::CloseSocket(queries);
  queries = platform::kNoSocket;
  inbox.clear();
  hosting = false;
  localId = 0;
  nextId = kHostPlayerId + 1;
}

// The host comes first, then the peers whose hello was accepted; a connection still at id 0 is not
// a player yet.
std::vector<TcpTransport::Player> TcpTransport::Players() const {
  std::vector<Player> players;
  if (!hosting) return players;
  players.push_back({localId, localName});
  for (const auto& peer : peers)
    if (peer.id != 0) players.push_back({peer.id, peer.name});
  return players;
}

// The flags tell searchers, while joinable makes Poll close new connections as soon as it has
// accepted them.
void TcpTransport::SetJoinable(bool on) {
  joinable = on;
  description.flags = on ? kSessionKeepAlive : kSessionKeepAlive | kSessionNewPlayersDisabled | kSessionJoinDisabled;
}

size_t TcpTransport::QueuedBytes() const {
  size_t bytes = 0;
  for (const auto& peer : peers) bytes += peer.outboxBytes;
  return bytes;
}

// Queues the frame behind the earlier ones and sends what the socket takes now. The bound is
// checked after that, so only bytes left waiting count against it. A failure only marks the peer:
// callers loop over the peers and must run SweepPeers afterwards. The size has to be within
// kMaxFrameBody, or the receiver drops the connection.
void TcpTransport::WriteFrame(Peer& peer, uint32_t kind, uint32_t from, uint32_t to, const uint8_t* data,
                              size_t size) {
  if (peer.broken) return;
  std::vector<uint8_t> frame;
  frame.reserve(kFrameHeader + size);
  PutU32(frame, static_cast<uint32_t>(size));
  PutU32(frame, kind);
  PutU32(frame, from);
  PutU32(frame, to);
  if (size > 0) frame.insert(frame.end(), data, data + size);
  peer.outboxBytes += frame.size();
  peer.outbox.push_back(std::move(frame));
  Flush(peer);
  if (!peer.broken && peer.outboxBytes > queueBound) {
    SaveDebugLog("Network peer %u dropped: %zu bytes wait to be sent to it\n", peer.id, peer.outboxBytes);
    peer.broken = true;
  }
}

// A frame may go out in pieces: if the socket takes 60 of 100 bytes, frontSent becomes 60 and the
// next call starts there. The frame leaves the queue only when it is complete, since a lost or
// repeated byte would shift every later header.
void TcpTransport::Flush(Peer& peer) {
  while (!peer.broken && !peer.outbox.empty()) {
    const std::vector<uint8_t>& front = peer.outbox.front();
    const long sent =
        platform::SendSome(peer.socket, front.data() + peer.frontSent, front.size() - peer.frontSent);
    if (sent < 0 && platform::LastErrorWouldBlock()) return;
    // At least one byte is on offer here, so a result of 0 is no progress and counts as a failure
    // like an error.
    if (sent <= 0) {
      peer.broken = true;
      return;
    }
    peer.frontSent += static_cast<size_t>(sent);
    peer.outboxBytes -= static_cast<size_t>(sent);
    if (peer.frontSent == front.size()) {
      peer.outbox.pop_front();
      peer.frontSent = 0;
    }
  }
}

// Ok means queued, not arrived: a slow peer fills its outbox, and Busy is never returned. A client
// hands everything to the host with the target in the frame, so it does not learn whether that
// player exists. On the host, a message to all succeeds without any peers, while one to an id
// without a usable connection fails.
NetSendResult TcpTransport::Send(uint32_t to, const uint8_t* data, size_t size) {
  if ((hosting ? localId == 0 : peers.empty()) || size > kMaxFrameBody) return NetSendResult::Failed;
  if (!hosting) {
    WriteFrame(peers[0], kFrameMessage, localId, to, data, size);
    if (!peers[0].broken) return NetSendResult::Ok;
    // For a client this ends in LoseHost, which puts the loss of the session into the inbox.
    SweepPeers();
    return NetSendResult::Failed;
  }
  bool delivered = false;
  for (auto& peer : peers) {
    if (peer.id == 0 || peer.broken || (to != kAllPlayers && peer.id != to)) continue;
    WriteFrame(peer, kFrameMessage, localId, peer.id, data, size);
    delivered = delivered || !peer.broken;
  }
  SweepPeers();
  return delivered || to == kAllPlayers ? NetSendResult::Ok : NetSendResult::Failed;
}

bool TcpTransport::Receive(NetMessage& message) {
  if (inbox.empty()) return false;
  message = std::move(inbox.front());
  inbox.pop_front();
  return true;
}

// To be called regularly: it also sends on what a full socket left in the outboxes. Reading adds
// and removes no peers, so the references in the loop hold until SweepPeers. Because the sweep
// comes last, a peer's final messages stand in the inbox before its departure.
void TcpTransport::Poll() {
  if (hosting ? localId == 0 : peers.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (hosting) {
    AnswerQueries();
    for (;;) {
      platform::SocketHandle socket = listener.Accept(0);
      if (socket == platform::kNoSocket) break;
      // The host counts as one player: 30 peers allow one more, 31 make 32 players and the next is
      // turned away. Connections that have not said hello count too.
      if (!joinable || peers.size() + 1 >= 32 || !platform::SetNonBlocking(socket)) {
        platform::CloseSocket(socket);
        continue;
      }
      platform::SetNoDelay(socket);
      Peer peer;
      peer.socket = socket;
      peer.accepted = now;
      peers.push_back(std::move(peer));
    }
  }
  for (auto& peer : peers) {
    Flush(peer);
    if (!peer.broken && !ReadPeer(peer)) peer.broken = true;
    // A connection that never says hello would hold a player's place for good.
    if (hosting && !peer.broken && peer.id == 0 && now - peer.accepted >= helloTime) {
      NetworkRefusals().Refuse("Network peer dropped: no hello within %lld ms\n",
                               static_cast<long long>(helloTime.count()));
      peer.broken = true;
    }
  }
  SweepPeers();
}

// Takes up to 64 chunks of 4096 bytes, 262144 in all; the rest waits for the next poll. An
// incomplete frame stays in pending between calls. False means that the connection is finished:
// closed, failed, or refused for its content.
bool TcpTransport::ReadPeer(Peer& peer) {
  uint8_t chunk[4096];
  // Bounded per poll, so that a flooding peer cannot hold the frame.
  for (int reads = 0; reads < 64 && platform::WaitReadable(peer.socket, 0); ++reads) {
    const long got = platform::ReceiveSome(peer.socket, chunk, sizeof chunk);
    if (got < 0 && platform::LastErrorWouldBlock()) break;
    if (got <= 0) return false;
    peer.pending.insert(peer.pending.end(), chunk, chunk + got);
    while (peer.pending.size() >= kFrameHeader) {
      const uint32_t size = GetU32(peer.pending.data());
      // Must come before the size is added to the header length: that sum has 32 bits, and 16 +
      // 0xFFFFFFF8 would wrap to 8 and pass as a complete frame.
      if (size > kMaxFrameBody) {
        NetworkRefusals().Refuse("Network peer dropped: frame of %u bytes\n", size);
        return false;
      }
      // A body of 10 bytes needs 26 in pending; until then nothing is removed.
      if (peer.pending.size() < kFrameHeader + size) break;
      const uint32_t kind = GetU32(peer.pending.data() + 4);
      const uint32_t from = GetU32(peer.pending.data() + 8);
      const uint32_t to = GetU32(peer.pending.data() + 12);
      std::vector<uint8_t> body(peer.pending.begin() + kFrameHeader, peer.pending.begin() + kFrameHeader + size);
      peer.pending.erase(peer.pending.begin(), peer.pending.begin() + kFrameHeader + size);
      HandleFrame(peer, kind, from, to, std::move(body));
      // A hello refused ends the peer.
      if (peer.broken) return false;
    }
  }
  return true;
}

// A client accepts one welcome, while it has no id, and ignores later ones. On the host, a peer
// with id 0 must open with a valid hello, and after that only message frames count.
void TcpTransport::HandleFrame(Peer& peer, uint32_t kind, uint32_t from, uint32_t to, std::vector<uint8_t> body) {
  if (!hosting) {
    // Everything a client hears comes from the host, which stamped the sender.
    if (kind == kFrameWelcome && localId == 0 && to > kHostPlayerId) {
      localId = to;
    } else if (kind == kFrameMessage) {
      inbox.push_back(NetMessage{from, false, std::move(body)});
    } else if (kind == kFrameSystem) {
      inbox.push_back(NetMessage{0, true, std::move(body)});
    }
    return;
  }
  if (peer.id == 0) {
    if (kind != kFrameHello || body.size() < sizeof kApplicationId ||
        std::memcmp(body.data(), kApplicationId, sizeof kApplicationId) != 0) {
      NetworkRefusals().Refuse("Network peer dropped: no hello\n");
      peer.broken = true;
      return;
    }
    // Ids rise and are not given again before Close, so a late message cannot be mistaken for one
    // from a newer player.
    peer.id = nextId++;
    std::string name(body.begin() + sizeof kApplicationId, body.end());
    // Ends the name at the first zero byte, if there is one, and then at 63 bytes.
    peer.name = CutName(name.substr(0, name.find('\0')));
    // Queued before anything else for this peer, so the client knows its id before it sees other
    // traffic. The other clients and the host's own inbox then get the same notice of the new
    // player.
    WriteFrame(peer, kFrameWelcome, localId, peer.id, nullptr, 0);
    const NetMessage created = MakeSystemMessage(kSysCreatePlayer, peer.id, peer.name);
    for (auto& other : peers)
      if (other.id != 0 && &other != &peer)
        WriteFrame(other, kFrameSystem, 0, other.id, created.data.data(), created.data.size());
    inbox.push_back(created);
    return;
  }
  if (kind != kFrameMessage) return;
  // The sender is who the connection says, whatever the frame claims. Nothing goes on to the
  // other players before the session has judged it.
  (void)from;
  // The host's inbox gets the message even when it is meant for another player; the target is kept
  // for Relay.
  inbox.push_back(NetMessage{peer.id, false, std::move(body), to});
}

// Passes a client's message on under its sender's id, without echoing it to the sender. One
// addressed to the host matches no peer and goes nowhere. Peers that break here stay marked until
// the next sweep.
void TcpTransport::Relay(const NetMessage& message) {
  if (!hosting || message.system || message.from == localId || message.data.size() > kMaxFrameBody) return;
  for (auto& other : peers) {
    if (other.id == 0 || other.broken || other.id == message.from || (message.to != kAllPlayers && other.id != message.to))
      continue;
    WriteFrame(other, kFrameMessage, message.from, other.id, message.data.data(), message.data.size());
  }
}

// Takes the peer out of the list before telling the others, so that it gets no notice of its own
// departure. A connection without an id leaves silently, as nobody was told that it came. The
// notices can break further peers, so callers sweep afterwards.
void TcpTransport::DropPeer(size_t index) {
  Peer peer = std::move(peers[index]);
  peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(index));
  platform::CloseSocket(peer.socket);
  if (peer.id == 0) return;
  const NetMessage destroyed = MakeSystemMessage(kSysDestroyPlayer, peer.id, peer.name);
  for (auto& other : peers)
    if (other.id != 0)
      WriteFrame(other, kFrameSystem, 0, other.id, destroyed.data.data(), destroyed.data.size());
  inbox.push_back(destroyed);
}

// Starting again from the front still comes to an end, since each drop makes the list shorter. A
// client's only peer is the host, so a broken one there means the session is lost.
void TcpTransport::SweepPeers() {
  for (size_t i = 0; i < peers.size();) {
    if (!peers[i].broken) {
      ++i;
      continue;
    }
    if (!hosting) {
      LoseHost();
      return;
    }
    DropPeer(i);
    // Its departure notice may have broken a peer already passed.
    i = 0;
  }
}

// Id 0 is refused because connections that have not said hello share it. The host's own id gives
// false too, as no peer has it.
bool TcpTransport::DropPlayer(uint32_t id) {
  if (!hosting) return false;
  for (size_t i = 0; i < peers.size(); ++i)
    if (peers[i].id == id && id != 0) {
      DropPeer(i);
      SweepPeers();
      return true;
    }
  return false;
}

// Unlike Close it keeps the inbox, so messages that arrived before the loss can still be received,
// followed by these two.
void TcpTransport::LoseHost() {
  // The host's departure comes first, as every other machine would have seen it.
  inbox.push_back(MakeSystemMessage(kSysDestroyPlayer, kHostPlayerId, ""));
  for (auto& peer : peers) platform::CloseSocket(peer.socket);
  peers.clear();
  localId = 0;
  inbox.push_back(MakeSystemMessage(kSysSessionLost, 0, ""));
}

// Handles at most 16 datagrams a call, foreign ones included. The buffer is larger than the 20
// bytes of a query, so a longer datagram can be told apart by its length.
void TcpTransport::AnswerQueries() {
  if (queries == platform::kNoSocket) return;
  uint8_t request[64];
  uint32_t address = 0;
  uint16_t port = 0;
  for (int i = 0; i < 16; ++i) {
    const long got = platform::ReceiveDatagram(queries, request, sizeof request, address, port);
    if (got < 0) return;
    if (got != 4 + static_cast<long>(sizeof kApplicationId) || std::memcmp(request, kQueryTag, 4) != 0 ||
        std::memcmp(request + 4, kApplicationId, sizeof kApplicationId) != 0)
      continue;
    std::vector<uint8_t> answer(kAnswerTag, kAnswerTag + 4);
    answer.insert(answer.end(), kApplicationId, kApplicationId + sizeof kApplicationId);
    PutU32(answer, description.flags);
    PutU32(answer, description.maxPlayers);
    // Counted afresh for each answer, as the description's own count does not follow joins and
    // departures.
    PutU32(answer, static_cast<uint32_t>(Players().size()));
    PutU32(answer, description.checksum);
    PutU32(answer, description.version);
    answer.push_back(static_cast<uint8_t>(description.port));
    answer.push_back(static_cast<uint8_t>(description.port >> 8));
    const std::string name = CutName(description.name);
    answer.insert(answer.end(), name.begin(), name.end());
    platform::SendDatagram(queries, address, port, answer.data(), answer.size());
  }
}

SessionQuery::~SessionQuery() {
  if (socket != platform::kNoSocket) platform::CloseSocket(socket);
}

// Returns without waiting; Collect picks up the answers later. The socket is kept between queries
// of the same kind, so late answers still count. Changing between broadcast and a given address
// opens a new one, and answers unread on the old socket are lost.
bool SessionQuery::Ask(const std::string& address, uint16_t port) {
  uint32_t target = platform::BroadcastAddress();
  if (!address.empty() && !platform::ResolveIPv4(address, target)) return false;
  if (socket != platform::kNoSocket && broadcast != address.empty()) {
    platform::CloseSocket(socket);
    socket = platform::kNoSocket;
  }
  if (socket == platform::kNoSocket) {
    broadcast = address.empty();
    socket = platform::OpenUdpSocket(broadcast);
    if (socket == platform::kNoSocket) return false;
    if (!platform::SetNonBlocking(socket)) {
      platform::CloseSocket(socket);
      socket = platform::kNoSocket;
      return false;
    }
  }
  std::vector<uint8_t> request(kQueryTag, kQueryTag + 4);
  request.insert(request.end(), kApplicationId, kApplicationId + sizeof kApplicationId);
  return platform::SendDatagram(socket, target, port, request.data(), request.size());
}

// Appends until found holds max entries, those already in it included; answers beyond that stay in
// the socket. Duplicates are not filtered out.
void SessionQuery::Collect(size_t max, std::vector<SessionDescription>& found) {
  if (socket == platform::kNoSocket) return;
  while (found.size() < max) {
    uint8_t answer[kAnswerFixed + kMaxNameLength];
    uint32_t from = 0;
    uint16_t fromPort = 0;
    const long got = platform::ReceiveDatagram(socket, answer, sizeof answer, from, fromPort);
    if (got < 0) return;
    if (got < static_cast<long>(kAnswerFixed) || std::memcmp(answer, kAnswerTag, 4) != 0 ||
        std::memcmp(answer + 4, kApplicationId, sizeof kApplicationId) != 0)
      continue;
    SessionDescription session;
    session.flags = GetU32(answer + 20);
    session.maxPlayers = GetU32(answer + 24);
    session.currentPlayers = GetU32(answer + 28);
    session.checksum = GetU32(answer + 32);
    session.version = GetU32(answer + 36);
    // The low byte comes first: 153 and 132 give 153 + 132 * 256 = 33945.
    session.port = static_cast<uint16_t>(answer[40] | answer[41] << 8);
    // The answer does not contain the host's address, so it is taken from the datagram's sender.
    session.address = from;
    // The name is whatever follows the 42 fixed bytes: an answer of 47 bytes has a name of 5, one
    // of 42 an empty name.
    session.name.assign(reinterpret_cast<const char*>(answer) + kAnswerFixed, static_cast<size_t>(got) - kAnswerFixed);
    found.push_back(std::move(session));
  }
}
