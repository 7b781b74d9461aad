#pragma once
// The far end of a test connection on 127.0.0.1: a listener on a free port, the accepted
// socket, and bounded raw reads and writes on it.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Socket.h"

class LoopbackPeer {
 public:
  static constexpr int kWaitMs = 2000;

  LoopbackPeer() { listener.Listen("127.0.0.1", 0); }
  ~LoopbackPeer() { ClosePeer(); }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  uint16_t Port() const { return listener.Port(); }
  bool Accept() {
    peer = listener.Accept(kWaitMs);
    return peer != platform::kNoSocket;
  }
  platform::SocketHandle Handle() const { return peer; }

  bool Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      long sent = platform::SendSome(peer, bytes.data() + done, bytes.size() - done);
      if (sent <= 0) return false;
      done += static_cast<size_t>(sent);
    }
    return true;
  }
  // Up to count bytes, fewer when the connection closes or nothing comes for kWaitMs.
  std::string Receive(size_t count) {
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count && platform::WaitReadable(peer, kWaitMs)) {
      long got = platform::ReceiveSome(peer, bytes.data() + done, count - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
  }
  // Bytes up to and with the first NUL (at most 64).
  std::string ReceiveText() {
    std::string text;
    while (text.size() < 64) {
      std::string byte = Receive(1);
      if (byte.empty()) break;
      text += byte;
      if (byte[0] == '\0') break;
    }
    return text;
  }
  void ClosePeer() {
    if (peer != platform::kNoSocket) platform::CloseSocket(peer);
    peer = platform::kNoSocket;
  }
  void CloseListener() { listener.Close(); }

 private:
  platform::TcpListener listener;
  platform::SocketHandle peer = platform::kNoSocket;
};

// A port on 127.0.0.1 where nothing listens: one that was free a moment ago.
inline uint16_t UnusedLoopbackPort() {
  platform::TcpListener probe;
  probe.Listen("127.0.0.1", 0);
  return probe.Port();
}

// A listener on 127.0.0.1 that never accepts, its backlog filled: a further connect is not
// answered (the system drops its requests) until the caller gives up. Filled() is false on
// a system that answers all the same.
class UnansweredPort {
 public:
  UnansweredPort() {
    uint32_t loopback = 0;
    platform::ResolveIPv4("127.0.0.1", loopback);
    listener = platform::OpenTcpSocket();
    if (listener == platform::kNoSocket || !platform::ListenOn(listener, loopback, 0, 0)) return;
    port = platform::LocalPort(listener);
    for (int i = 0; i < 64 && !filled; ++i) {
      platform::SocketHandle socket = platform::OpenTcpSocket();
      platform::ConnectState state = platform::BeginConnect(socket, loopback, port);
      if (state == platform::ConnectState::Pending) state = platform::AwaitConnect(socket, 300);
      filled = state == platform::ConnectState::Pending;
      if (filled || state == platform::ConnectState::Failed)
        platform::CloseSocket(socket);
      else
        waiting.push_back(socket);
      if (state == platform::ConnectState::Failed) break;
    }
  }
  ~UnansweredPort() {
    for (platform::SocketHandle socket : waiting) platform::CloseSocket(socket);
    if (listener != platform::kNoSocket) platform::CloseSocket(listener);
  }
  UnansweredPort(const UnansweredPort&) = delete;
  UnansweredPort& operator=(const UnansweredPort&) = delete;

  bool Filled() const { return filled; }
  uint16_t Port() const { return port; }

 private:
  platform::SocketHandle listener = platform::kNoSocket;
  std::vector<platform::SocketHandle> waiting;
  uint16_t port = 0;
  bool filled = false;
};
