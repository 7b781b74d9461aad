#pragma once
// What the network session sends through: reliable, ordered messages between players,
// with system messages for players joining and leaving. The real transport speaks TCP;
// the loopback joins several sessions in one process.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct NetMessage {
  uint32_t from = 0;    // the sending player's id
  bool system = false;  // a join or leave notice, not a player's message
  std::vector<uint8_t> data;
};

enum class NetSendResult { Ok, Busy, Failed };

class NetTransport {
 public:
  static constexpr uint32_t kAllPlayers = 0;

  virtual ~NetTransport() = default;
  // To one player, or to every other player with kAllPlayers.
  virtual NetSendResult Send(uint32_t to, const uint8_t* data, size_t size) = 0;
  // The next waiting message; false when none waits.
  virtual bool Receive(NetMessage& message) = 0;
  virtual uint32_t GetLocalPlayerId() const = 0;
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
