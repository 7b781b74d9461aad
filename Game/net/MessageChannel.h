#pragma once
// Moves the lobby's remote calls over one connection: a receive thread reads frames and
// delivers each call to the lobby client at once, a send thread writes the queued calls
// in the order they were queued.
#include <atomic>
#include <cstdint>
#include <vector>

#include "net/LobbyThreads.h"

class BSocket;
class ClientLobby;

class MessageChannel {
 public:
  // Calls are delivered to client; the socket is the client's, already connected when the
  // channel starts.
  MessageChannel(BSocket& socket, int maxFrame, ClientLobby& client);
  // Wakes and joins threads still running (the socket is shut down for that).
  ~MessageChannel();
  MessageChannel(const MessageChannel&) = delete;
  MessageChannel& operator=(const MessageChannel&) = delete;

  // Queues a call message for the send thread and never waits for a write. False (the
  // message is freed) when it is empty or the connection has ended.
  bool Enqueue(std::vector<uint8_t> message);
  // Starts the receive thread, then the send thread; false when one could not be made.
  bool Start();
  bool JoinReceiver();
  bool JoinSender();

  bool IsRunning() const { return running.load() == 1; }
  // Whether the connection has ended: later calls are no longer queued.
  bool HasEnded() const { return ended.load(); }
  // Calls queued and not yet taken by the send thread.
  size_t QueuedCount() const { return waiting.load(); }
  int GetMaxFrame() const { return maxFrame; }

 private:
  void ReceiveLoop();
  void SendLoop();
  void Dispatch(const std::vector<uint8_t>& frame);
  // A null message wakes the send thread and ends it.
  void PushStopMarker();

  BSocket& socket;
  int maxFrame;
  ClientLobby& client;
  PThread receiver;
  PThread sender;
  ThreadSafeList<std::vector<uint8_t>> sendQueue;
  PSemaphore queued{0, "Noname semaphore"};
  std::atomic<int> running{0};
  std::atomic<bool> ended{false};
  std::atomic<size_t> waiting{0};
};
