#include "net/MessageChannel.h"

#include "core/Log.h"
#include "net/ClientLobby.h"
#include "net/LobbyProtocol.h"
#include "net/RpcDispatcher.h"
#include "platform/BSocket.h"

MessageChannel::MessageChannel(BSocket& socket, int maxFrame, ClientLobby& client)
    : socket(socket),
      maxFrame(maxFrame),
      client(client),
      receiver([this] { ReceiveLoop(); }),
      sender([this] { SendLoop(); }) {}

MessageChannel::~MessageChannel() {
  if (receiver.GetState() == PThread::Started || sender.GetState() == PThread::Started) {
    socket.Shutdown();
    // The send thread may never have seen a marker when the receiver did not start.
    PushStopMarker();
  }
  JoinReceiver();
  JoinSender();
}

bool MessageChannel::Enqueue(std::vector<uint8_t> message) {
  if (message.empty() || ended.load()) return false;
  ++waiting;
  sendQueue.PushBack(std::move(message));
  queued.Post();
  return true;
}

bool MessageChannel::Start() {
  running = 1;
  if (!receiver.Start()) return false;
  return sender.Start();
}

bool MessageChannel::JoinReceiver() { return receiver.Join(); }

bool MessageChannel::JoinSender() { return sender.Join(); }

void MessageChannel::PushStopMarker() {
  sendQueue.PushBack({});
  queued.Post();
}

void MessageChannel::ReceiveLoop() {
  std::vector<uint8_t> frame;
  bool failed = false;
  while (running.load() == 1) {
    if (!ReadFrame(socket, maxFrame, frame)) {
      failed = true;
      break;
    }
    Dispatch(frame);
  }
  ended = true;
  if (failed) {
    running = 0;
    PushStopMarker();
  }
  client.OnConnectionLost();
  PushStopMarker();
}

void MessageChannel::Dispatch(const std::vector<uint8_t>& frame) {
  std::optional<DecodedCall> call = DecodeCall(frame.data(), frame.size());
  if (!call) {
    DebugTrace("Lobby call dropped: %zu bytes that do not decode\n", frame.size());
    return;
  }
  // Only the client itself takes calls: any other object, the server's own included,
  // has no member functions to receive them.
  if (call->target != lobby::kClientLobbyId || client.GetId() != lobby::kClientLobbyId) {
    DebugTrace("Lobby call %u dropped: not addressed to the client\n", call->method);
    return;
  }
  std::shared_ptr<const RpcHandler> handler = RpcDispatcher::Handler(call->method);
  int result = 0;
  if (!handler || !handler->Invoke(client, call->arguments, result))
    DebugTrace("Lobby call %u dropped: no handler\n", call->method);
}

void MessageChannel::SendLoop() {
  while (running.load() == 1) {
    queued.Wait(PSemaphore::kInfinite);
    std::vector<uint8_t> message;
    // Taken under the queue's lock, written outside it: a stalled peer never holds up
    // the threads that queue calls.
    if (!sendQueue.PopFront(message)) continue;
    if (message.empty()) return;
    --waiting;
    int count = static_cast<int>(message.size());
    if (WriteFramed(socket, message.data(), count) != count) {
      ended = true;
      return;
    }
  }
}
