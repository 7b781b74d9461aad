#pragma once
// What the network session sends through: reliable, ordered messages between players,
// with system messages for players joining and leaving. The real transport speaks TCP;
// the loopback joins several sessions in one process.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Socket.h"

struct NetMessage {
  uint32_t from = 0;    // the sending player's id
  bool system = false;  // a join or leave notice, not a player's message
  std::vector<uint8_t> data;
  uint32_t to = 0;  // the player it is for; 0: every player
};

enum class NetSendResult { Ok, Busy, Failed };

// A system message's data: u32 type, u32 player kind (1 a player), u32 player id, the
// player's name with its terminator.
inline constexpr uint32_t kSysCreatePlayer = 3;
inline constexpr uint32_t kSysDestroyPlayer = 5;
inline constexpr uint32_t kSysSessionLost = 0x31;
inline constexpr uint32_t kPlayerKindPlayer = 1;
NetMessage MakeSystemMessage(uint32_t type, uint32_t playerId, const std::string& name);

// Session flags of a description.
inline constexpr uint32_t kSessionNewPlayersDisabled = 0x1;
inline constexpr uint32_t kSessionKeepAlive = 0x2;
inline constexpr uint32_t kSessionJoinDisabled = 0x20;

// What a host tells a query about its session.
struct SessionDescription {
  std::string name;
  uint32_t flags = 0;
  uint32_t maxPlayers = 0;
  uint32_t currentPlayers = 0;
  uint32_t checksum = 0;  // user word 1: the data checksum
  uint32_t version = 0;   // user word 2: the version word
  uint32_t address = 0;   // the host, network byte order
  uint16_t port = 0;      // its TCP port
};

// Every copy of the game shares this application id; a query or join carrying another is
// not answered.
inline constexpr uint8_t kApplicationId[16] = {0x51, 0x4f, 0x52, 0x32, 0x9d, 0x3e, 0x41, 0x7a,
                                               0xb0, 0x5c, 0x62, 0x18, 0xe7, 0x04, 0xc9, 0x33};

// A player of the session as its host's transport knows it.
struct NetPlayer {
  uint32_t id = 0;
  std::string name;
};

class NetTransport {
 public:
  static constexpr uint32_t kAllPlayers = 0;

  virtual ~NetTransport() = default;
  // To one player, or to every other player with kAllPlayers.
  virtual NetSendResult Send(uint32_t to, const uint8_t* data, size_t size) = 0;
  // The next waiting message; false when none waits.
  virtual bool Receive(NetMessage& message) = 0;
  virtual uint32_t GetLocalPlayerId() const = 0;
  // Moves what the sockets hold into the waiting messages; nothing for the loopback.
  virtual void Poll() {}
  // On the host: its players, itself first. Empty elsewhere.
  virtual std::vector<NetPlayer> Players() const { return {}; }
  // On a host that stands between its players: passes a player's message on to the other
  // players it is for, stamped with its sender. Nothing where every player hears every other.
  virtual void Relay(const NetMessage& /*message*/) {}
};

// The session over TCP: the host accepts the players, numbers them (the host 1, then 2,
// 3, ... never reused) and tells everyone of arrivals and departures. A client's message
// waits on the host, stamped with its true id, until the session has judged it and relays it
// (Relay). No threads: Poll drains the sockets. The host also answers session queries by UDP
// on its port.
// Nothing waits on a slow peer: what its socket cannot take at once waits in its own queue,
// sent on by the next Send or Poll; a peer whose queue passes the bound is dropped and its
// departure told as if it had left (a client whose host falls that far behind loses the
// session).
class TcpTransport : public NetTransport {
 public:
  // A frame larger than this drops its sender.
  static constexpr uint32_t kMaxFrameBody = 65536;
  static constexpr uint32_t kHostPlayerId = 1;
  // The bytes that may wait for one peer.
  static constexpr size_t kDefaultQueueBound = size_t{4} << 20;
  // How long a connection may take to send its hello.
  static constexpr std::chrono::milliseconds kDefaultHelloTime{5000};
  // How long a join waits for the host to take the connection.
  static constexpr std::chrono::milliseconds kDefaultConnectTime{5000};

  using Player = NetPlayer;

  TcpTransport() = default;
  ~TcpTransport() override;
  TcpTransport(const TcpTransport&) = delete;
  TcpTransport& operator=(const TcpTransport&) = delete;

  // Listens on address (dotted; empty: any) and port (0: any free port).
  bool Host(const std::string& address, uint16_t port, const SessionDescription& description,
            const std::string& playerName);
  // Connects to the host (waiting at most the connect time) and then waits at most timeoutMs for
  // its welcome (0: the welcome is taken by a later Poll). The window's messages are pumped
  // meanwhile.
  bool Join(uint32_t address, uint16_t port, const std::string& playerName, int timeoutMs);
  void Close();

  NetSendResult Send(uint32_t to, const uint8_t* data, size_t size) override;
  bool Receive(NetMessage& message) override;
  uint32_t GetLocalPlayerId() const override { return localId; }
  void Poll() override;

  uint16_t Port() const { return listener.Port(); }
  uint32_t HostPlayerId() const { return kHostPlayerId; }
  std::vector<Player> Players() const override;
  void Relay(const NetMessage& message) override;
  // The host refuses newcomers (and queries show it) from now on.
  void SetJoinable(bool joinable);
  // The host ends a client's connection; its departure is told as if it had left.
  bool DropPlayer(uint32_t id);

  void SetQueueBound(size_t bytes) { queueBound = bytes; }
  void SetHelloTime(std::chrono::milliseconds time) { helloTime = time; }
  void SetConnectTime(std::chrono::milliseconds time) { connectTime = time; }
  // The bytes waiting for the peers: the host's clients, or the client's host.
  size_t QueuedBytes() const;

 private:
  struct Peer {
    platform::SocketHandle socket = platform::kNoSocket;
    uint32_t id = 0;  // 0 until its hello arrived
    std::string name;
    std::vector<uint8_t> pending;
    std::deque<std::vector<uint8_t>> outbox;  // frames its socket has not taken yet
    size_t outboxBytes = 0;
    size_t frontSent = 0;  // of the first frame
    std::chrono::steady_clock::time_point accepted;
    bool broken = false;  // to be dropped at the next sweep
  };

  // Queues the frame for the peer and sends what its socket takes; a peer that fails or
  // falls too far behind is marked broken.
  void WriteFrame(Peer& peer, uint32_t kind, uint32_t from, uint32_t to, const uint8_t* data, size_t size);
  void Flush(Peer& peer);
  // False when the peer's connection is gone or it broke the frame rules.
  bool ReadPeer(Peer& peer);
  void HandleFrame(Peer& peer, uint32_t kind, uint32_t from, uint32_t to, std::vector<uint8_t> body);
  void DropPeer(size_t index);
  // Drops the broken peers, and those whose departure notice broke in turn; a client whose
  // host broke loses the session.
  void SweepPeers();
  void AnswerQueries();
  void LoseHost();

  bool hosting = false;
  bool joinable = true;
  uint32_t localId = 0;
  uint32_t nextId = kHostPlayerId + 1;
  std::string localName;
  SessionDescription description;
  platform::TcpListener listener;
  platform::SocketHandle queries = platform::kNoSocket;
  std::vector<Peer> peers;  // the host's clients, or the client's host
  std::deque<NetMessage> inbox;
  size_t queueBound = kDefaultQueueBound;
  std::chrono::milliseconds helloTime = kDefaultHelloTime;
  std::chrono::milliseconds connectTime = kDefaultConnectTime;
};

// Asks for sessions without waiting: Ask sends a query to address and port (the local
// network by broadcast when address is empty); Collect takes the answers that have come
// since, at most max of them.
class SessionQuery {
 public:
  SessionQuery() = default;
  ~SessionQuery();
  SessionQuery(const SessionQuery&) = delete;
  SessionQuery& operator=(const SessionQuery&) = delete;

  bool Ask(const std::string& address, uint16_t port);
  void Collect(size_t max, std::vector<SessionDescription>& found);

 private:
  platform::SocketHandle socket = platform::kNoSocket;
  bool broadcast = false;
};

// Sessions in one process joined by queues: what one endpoint sends, the others receive in
// order on their next Receive.
class LoopbackNetwork {
 public:
  class Endpoint : public NetTransport {
   public:
    Endpoint(LoopbackNetwork& network, uint32_t playerId) : network(network), playerId(playerId) {}
    NetSendResult Send(uint32_t to, const uint8_t* data, size_t size) override;
    bool Receive(NetMessage& message) override;
    uint32_t GetLocalPlayerId() const override { return playerId; }
    // The first endpoint hosts: it knows every endpoint by its name.
    std::vector<NetPlayer> Players() const override;

    std::string name;
    // Busy answers to give before the next send is taken.
    uint32_t busyAnswers = 0;

   private:
    friend class LoopbackNetwork;
    LoopbackNetwork& network;
    uint32_t playerId;
    std::deque<NetMessage> inbox;
  };

  // A new endpoint for the player id (never 0); the network owns it.
  Endpoint* Join(uint32_t playerId);

 private:
  std::vector<std::unique_ptr<Endpoint>> endpoints;
};
