#pragma once
// A small layer over the system's TCP sockets (IPv4), shared by the lobby socket and the
// multiplayer session. Only this layer includes the system's socket headers. Every call
// that fails leaves its error in LastSocketError(). Writes never raise a signal when the
// peer has gone: they fail with an error instead.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

// The error of the last failing call on this thread (errno).
int LastSocketError();

// A new TCP socket, or kNoSocket.
SocketHandle OpenTcpSocket();
bool SetReuseAddress(SocketHandle socket);
// Sends small writes at once (no Nagle delay).
bool SetNoDelay(SocketHandle socket);

// The IPv4 address of a host name or dotted address, in network byte order; the empty host
// is any address. False when it cannot be resolved.
bool ResolveIPv4(const std::string& host, uint32_t& address);

// Connects to address (network byte order) and port (host byte order).
bool ConnectTo(SocketHandle socket, uint32_t address, uint16_t port);

// A connect in steps, so that a caller can go on drawing while a host does not answer.
enum class ConnectState { Connected, Pending, Failed };
// Starts connecting without waiting; the socket is left non-blocking.
ConnectState BeginConnect(SocketHandle socket, uint32_t address, uint16_t port);
// Waits at most timeoutMs for a begun connect: Pending while it still goes on.
ConnectState AwaitConnect(SocketHandle socket, int timeoutMs);
// Connects, giving up after timeoutMs (negative: no limit but the system's own) with the
// error ETIMEDOUT. The socket's blocking mode is as before.
bool ConnectWithin(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMs);

// Binds to address and port (0: any free port) and listens.
bool ListenOn(SocketHandle socket, uint32_t address, uint16_t port, int backlog);
// The local port a socket is bound to, 0 when unknown.
uint16_t LocalPort(SocketHandle socket);
// Waits at most timeoutMs for a connection and accepts it; kNoSocket on time-out or error.
SocketHandle AcceptWithin(SocketHandle listener, int timeoutMs);
// Whether data (or the peer's close) can be read within timeoutMs.
bool WaitReadable(SocketHandle socket, int timeoutMs);
// Whether the last failing call on this thread only found a non-blocking socket not ready.
bool LastErrorWouldBlock();

// One send or receive, restarted when a signal interrupts it before any byte moved. The
// number of bytes moved, 0 for a receive that met the peer's close, -1 on error.
long SendSome(SocketHandle socket, const void* data, size_t size);
long ReceiveSome(SocketHandle socket, void* data, size_t size);

// Ends both directions without releasing the handle: a thread blocked reading the socket
// wakes up and sees the connection closed.
bool ShutdownSocket(SocketHandle socket);
// Reads and writes never block once set: a receive with nothing waiting, or a send with no
// room, fails with EAGAIN.
bool SetNonBlocking(SocketHandle socket);

// A new UDP socket, or kNoSocket; broadcast allows sending to the local network's
// broadcast address (255.255.255.255).
SocketHandle OpenUdpSocket(bool broadcast);
// Binds a UDP socket to address and port (0: any free port).
bool BindTo(SocketHandle socket, uint32_t address, uint16_t port);
// One datagram to address (network byte order) and port; false unless all of it went.
bool SendDatagram(SocketHandle socket, uint32_t address, uint16_t port, const void* data, size_t size);
// One waiting datagram, its sender's address and port; -1 when none waits (the socket
// being non-blocking) or on error. A longer datagram is cut to size.
long ReceiveDatagram(SocketHandle socket, void* data, size_t size, uint32_t& fromAddress, uint16_t& fromPort);
// The broadcast address of the local network, network byte order.
uint32_t BroadcastAddress();
bool CloseSocket(SocketHandle socket);

// Owns a listening socket on a local address: accepts connections for the session host and
// for tests.
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Listens on host (dotted address; empty: any address) and port (0: any free port).
  bool Listen(const std::string& host, uint16_t port);
  uint16_t Port() const;
  // The accepted connection, owned by the caller; kNoSocket on time-out or error.
  SocketHandle Accept(int timeoutMs);
  void Close();

 private:
  SocketHandle handle = kNoSocket;
};

}  // namespace platform
