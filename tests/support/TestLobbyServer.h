#pragma once
// A lobby service of our own on 127.0.0.1 for tests: a name server answering commands 1
// and 3, and one channel's lobby server that announces itself, records every call it
// receives, and sends what the test scripts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/ClientLobby.h"
#include "net/LobbyProtocol.h"
#include "net/RpcDispatcher.h"
#include "platform/BSocket.h"
#include "support/LoopbackPeer.h"

class TestLobbyServer {
 public:
  static constexpr int kWaitMs = 5000;

  TestLobbyServer(std::string gameName, std::vector<std::string> channels)
      : gameName(std::move(gameName)), channels(std::move(channels)) {
    nameThread = std::thread([this] { ServeNames(); });
  }
  ~TestLobbyServer() {
    CloseChannel();
    stopNames = true;
    // Wakes the name server's accept.
    BSocket wake(0, 0, 1000);
    wake.Connect(names.Port(), "127.0.0.1");
    nameThread.join();
  }
  TestLobbyServer(const TestLobbyServer&) = delete;
  TestLobbyServer& operator=(const TestLobbyServer&) = delete;

  int NameServerPort() const { return names.Port(); }
  int ChannelPort() const { return channel.Port(); }
  int NameRequests() const { return nameRequests.load(); }

  // Takes the client's connection; with announce, the first call on it is Announce(serial).
  bool AcceptChannel(bool announce = true, int32_t serial = 1) {
    if (!channel.Accept()) return false;
    if (announce) Announce(serial);
    stopReading = false;
    reader = std::thread([this] { ReadCalls(); });
    return true;
  }
  bool Announce(int32_t serial) { return Send(::Announce, {serial}); }

  static std::string Frame(const std::vector<uint8_t>& message) {
    return std::to_string(message.size()) + '\0' + std::string(message.begin(), message.end());
  }
  // A call to the client's object, or to any other id.
  bool Send(LobbyMethod method, const std::vector<CallArgument>& arguments, LobbyId target = lobby::kClientLobbyId) {
    std::vector<uint8_t> message = BuildCall(target, method, arguments);
    return !message.empty() && channel.Send(Frame(message));
  }
  bool SendRaw(const std::string& bytes) { return channel.Send(bytes); }
  // Ends the connection from the server's side.
  void CloseChannel() {
    if (reader.joinable()) {
      stopReading = true;
      reader.join();
    }
    channel.ClosePeer();
  }

  // The calls received so far, once there are at least count of them or the wait ran out.
  std::vector<DecodedCall> WaitCalls(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return calls.size() >= count; });
    return calls;
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> hold(lock);
    return messages;
  }
  // Whether the client closed the connection (or sent what is no frame) within the wait.
  bool WaitClientGone() {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return clientGone; });
  }
  // Frames received that did not decode as calls.
  int BrokenFrames() {
    std::lock_guard<std::mutex> hold(lock);
    return brokenFrames;
  }

 private:
  static std::string BE32(uint32_t value) {
    uint8_t word[4];
    PutBE32(word, value);
    return std::string(reinterpret_cast<char*>(word), 4);
  }
  static std::string Framed(const std::string& text) { return std::to_string(text.size() + 1) + '\0' + text + '\0'; }
  static bool ReadFramedText(LoopbackPeer& peer, std::string& text) {
    std::string length = peer.ReceiveText();
    int count = std::atoi(length.c_str());
    if (length.empty() || length.back() != '\0' || count < 1 || count > lobby::kMaxNameServerText) return false;
    std::string bytes = peer.Receive(static_cast<size_t>(count));
    if (bytes.size() != static_cast<size_t>(count)) return false;
    text = bytes.c_str();
    return true;
  }

  void ServeNames() {
    while (!stopNames) {
      if (!names.Accept()) continue;
      if (!stopNames) AnswerNameRequest();
      names.ClosePeer();
    }
  }
  void AnswerNameRequest() {
    std::string command = names.Receive(4), game, channelName;
    if (command.size() != 4 || !ReadFramedText(names, game)) return;
    ++nameRequests;
    bool gameKnown = game == gameName;
    if (command == BE32(lobby::kListChannels)) {
      std::string reply = BE32(0) + BE32(gameKnown ? static_cast<uint32_t>(channels.size()) : 0);
      for (size_t i = 0; gameKnown && i < channels.size(); ++i) reply += Framed(channels[i]);
      names.Send(reply);
    } else if (command == BE32(lobby::kLocateChannel) && ReadFramedText(names, channelName)) {
      bool channelKnown = std::find(channels.begin(), channels.end(), channelName) != channels.end();
      uint32_t status = !gameKnown ? 4 : !channelKnown ? 5 : 0;
      names.Send(BE32(status) + Framed(status == 0 ? "127.0.0.1" : "") +
                 BE32(status == 0 ? static_cast<uint32_t>(channel.Port()) : 0));
    }
  }

  // Frames out of the bytes as they come; stops on the client's close or a broken frame.
  void ReadCalls() {
    std::string bytes;
    char chunk[4096];
    bool gone = false;
    while (!stopReading && !gone) {
      if (!platform::WaitReadable(channel.Handle(), 20)) continue;
      long got = platform::ReceiveSome(channel.Handle(), chunk, sizeof chunk);
      if (got <= 0) {
        gone = true;
        break;
      }
      bytes.append(chunk, static_cast<size_t>(got));
      for (size_t end; (end = bytes.find('\0')) != std::string::npos;) {
        int length = std::atoi(bytes.c_str());
        if (length < 1 || length > lobby::kMaxFrame) {
          gone = true;
          break;
        }
        if (bytes.size() < end + 1 + static_cast<size_t>(length)) break;
        std::string message = bytes.substr(end + 1, static_cast<size_t>(length));
        bytes.erase(0, end + 1 + static_cast<size_t>(length));
        auto call = DecodeCall(reinterpret_cast<const uint8_t*>(message.data()), message.size());
        std::lock_guard<std::mutex> hold(lock);
        if (call) {
          calls.push_back(*call);
          messages.push_back(message);
        } else {
          ++brokenFrames;
        }
        changed.notify_all();
      }
    }
    std::lock_guard<std::mutex> hold(lock);
    clientGone = gone;
    changed.notify_all();
  }

  std::string gameName;
  std::vector<std::string> channels;
  LoopbackPeer names;
  LoopbackPeer channel;
  std::atomic<bool> stopNames{false};
  std::atomic<bool> stopReading{false};
  std::atomic<int> nameRequests{0};
  std::thread nameThread;
  std::thread reader;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<DecodedCall> calls;
  std::vector<std::string> messages;
  int brokenFrames = 0;
  bool clientGone = false;
};

// The client's next event, waiting for the receive thread to deliver it; {-1, -1} when none
// came within the server's wait.
inline LobbyEvent WaitLobbyEvent(ClientLobby& client) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestLobbyServer::kWaitMs);
  LobbyEvent event = client.PollEvent();
  while (event.code == -1 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    event = client.PollEvent();
  }
  return event;
}

// The program-wide handler table filled for a scope, as the lobby screen fills it.
struct ScopedRpcHandlers {
  ScopedRpcHandlers() { RpcDispatcher::RegisterHandlers(); }
  ~ScopedRpcHandlers() { RpcDispatcher::ClearHandlers(); }
  ScopedRpcHandlers(const ScopedRpcHandlers&) = delete;
  ScopedRpcHandlers& operator=(const ScopedRpcHandlers&) = delete;
};
