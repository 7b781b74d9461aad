/*
 * Wraps IPv4 TCP and UDP system calls in functions that answer with a handle, a byte count, a
 * state or a bool and take their error from errno. Addresses stay in network byte order
 * throughout, while ports are in host order and are swapped only at the sockaddr_in. A client
 * resolves, opens and connects, either in one call or through BeginConnect and then AwaitConnect.
 * TcpListener does the server side and owns its handle; the free functions leave handles to their
 * callers. Timed waits go through WaitFor.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  in.sin_addr.s_addr = address;
  return in;
}

// True means poll reported something, which can be an error or hang-up as well as the requested
// event, so the next call on the socket has to find out which. A negative timeout waits without
// limit.
bool WaitFor(SocketHandle socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  int result;
  do {
    result = poll(&entry, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  // A poll that runs out of time is no error and sets no errno; AwaitConnect needs this value to
  // tell a time-out from a failure.
  if (result == 0) errno = ETIMEDOUT;
  return result > 0;
}

}  // namespace

int LastSocketError() { return errno; }

SocketHandle OpenTcpSocket() {
  int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return handle < 0 ? kNoSocket : handle;
}

bool SetReuseAddress(SocketHandle socket) {
  int on = 1;
  return setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool SetNoDelay(SocketHandle socket) {
  int on = 1;
  return setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

bool ResolveIPv4(const std::string& host, uint32_t& address) {
  if (host.empty()) {
    address = htonl(INADDR_ANY);
    return true;
  }
  in_addr dotted{};
  // A dotted address is parsed directly and needs no name lookup.
  if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    address = dotted.s_addr;
    return true;
  }
  addrinfo hints{};
  // Limiting the results to AF_INET is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // getaddrinfo reports failure through its own return codes, so an errno value is supplied for
  // LastSocketError.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    errno = EHOSTUNREACH;
    return false;
  }
  // Only the first address found is used, and it is copied out before the list is freed.
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

bool ConnectTo(SocketHandle socket, uint32_t address, uint16_t port) {
  sockaddr_in in = MakeAddress(address, port);
  // A connect interrupted by a signal goes on in the background: wait for its outcome.
  if (connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return true;
  if (errno != EINTR) return false;
  if (!WaitFor(socket, POLLOUT, -1)) return false;
  // Writable means the connect has ended, not that it succeeded: a refused one also wakes the
  // poll, and SO_ERROR then holds ECONNREFUSED.
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
  errno = error;
  return error == 0;
}

ConnectState BeginConnect(SocketHandle socket, uint32_t address, uint16_t port) {
  if (!SetNonBlocking(socket)) return ConnectState::Failed;
  sockaddr_in in = MakeAddress(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return ConnectState::Connected;
  // An interrupted connect carries on in the background just like one in progress, so both are
  // left to AwaitConnect.
  return errno == EINPROGRESS || errno == EINTR ? ConnectState::Pending : ConnectState::Failed;
}

ConnectState AwaitConnect(SocketHandle socket, int timeoutMs) {
  // Running out of time leaves the attempt alive, so the caller may wait again on the same socket.
  if (!WaitFor(socket, POLLOUT, timeoutMs))
    return errno == ETIMEDOUT ? ConnectState::Pending : ConnectState::Failed;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return ConnectState::Failed;
  errno = error;
  return error == 0 ? ConnectState::Connected : ConnectState::Failed;
}

bool ConnectWithin(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMs) {
  // Taken before BeginConnect makes the socket non-blocking, so that the mode can be put back on
  // success and failure alike.
  const int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  ConnectState state = BeginConnect(socket, address, port);
  if (state == ConnectState::Pending) state = AwaitConnect(socket, timeoutMs < 0 ? -1 : timeoutMs);
  // Still pending here means the time ran out. The error is saved first because the fcntl that
  // restores the flags may overwrite errno.
  const int error = state == ConnectState::Pending ? ETIMEDOUT : errno;
  fcntl(socket, F_SETFL, flags);
  errno = error;
  return state == ConnectState::Connected;
}

bool ListenOn(SocketHandle socket, uint32_t address, uint16_t port, int backlog) {
  sockaddr_in in = MakeAddress(address, port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 && listen(socket, backlog) == 0;
}

uint16_t LocalPort(SocketHandle socket) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&in), &size) != 0) return 0;
  return ntohs(in.sin_port);
}

SocketHandle AcceptWithin(SocketHandle listener, int timeoutMs) {
  if (!WaitFor(listener, POLLIN, timeoutMs)) return kNoSocket;
  int handle;
  do {
    // The close-on-exec flag is set as the connection is accepted, leaving no moment in which a
    // program started by another thread could inherit it.
    handle = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  } while (handle < 0 && errno == EINTR);
  return handle < 0 ? kNoSocket : handle;
}

bool WaitReadable(SocketHandle socket, int timeoutMs) { return WaitFor(socket, POLLIN, timeoutMs); }

bool LastErrorWouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

long SendSome(SocketHandle socket, const void* data, size_t size) {
  ssize_t sent;
  do {
    // One send may take only part of the data, say 600 of 1000 bytes; the count tells the caller
    // where to go on.
    sent = send(socket, data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

long ReceiveSome(SocketHandle socket, void* data, size_t size) {
  ssize_t got;
  do {
    got = recv(socket, data, size, 0);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool ShutdownSocket(SocketHandle socket) { return shutdown(socket, SHUT_RDWR) == 0; }

bool CloseSocket(SocketHandle socket) { return close(socket) == 0; }

bool SetNonBlocking(SocketHandle socket) {
  // The present flags are read first so that adding O_NONBLOCK keeps the others.
  const int flags = fcntl(socket, F_GETFL, 0);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

SocketHandle OpenUdpSocket(bool broadcast) {
  int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (handle < 0) return kNoSocket;
  int on = 1;
  if (broadcast && setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    // Saved because close may replace the error that setsockopt left.
    const int error = errno;
    close(handle);
    errno = error;
    return kNoSocket;
  }
  return handle;
}

bool BindTo(SocketHandle socket, uint32_t address, uint16_t port) {
  sockaddr_in in = MakeAddress(address, port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0;
}

bool SendDatagram(SocketHandle socket, uint32_t address, uint16_t port, const void* data, size_t size) {
  sockaddr_in in = MakeAddress(address, port);
  ssize_t sent;
  do {
    sent = sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&in), sizeof in);
  } while (sent < 0 && errno == EINTR);
  return sent == static_cast<ssize_t>(size);
}

long ReceiveDatagram(SocketHandle socket, void* data, size_t size, uint32_t& fromAddress, uint16_t& fromPort) {
  sockaddr_in in{};
  socklen_t length = sizeof in;
  ssize_t got;
  do {
    got = recvfrom(socket, data, size, 0, reinterpret_cast<sockaddr*>(&in), &length);
  } while (got < 0 && errno == EINTR);
  // Zero is a valid empty datagram here, not a close, so it still reports its sender; on error
  // both outputs stay untouched.
  if (got >= 0) {
    fromAddress = in.sin_addr.s_addr;
    fromPort = ntohs(in.sin_port);
  }
  return got;
}

uint32_t BroadcastAddress() { return htonl(INADDR_BROADCAST); }

TcpListener::~TcpListener() { Close(); }

bool TcpListener::Listen(const std::string& host, uint16_t port) {
  // Listening again replaces the former socket, and a failure at any later step leaves the
  // listener holding none.
  Close();
  uint32_t address = 0;
  if (!ResolveIPv4(host, address)) return false;
  handle = OpenTcpSocket();
  if (handle == kNoSocket) return false;
  if (!ListenOn(handle, address, port, 8)) {
    Close();
    return false;
  }
  return true;
}

// Asks the system, so after Listen with port 0 this gives the port actually chosen.
uint16_t TcpListener::Port() const { return handle == kNoSocket ? 0 : LocalPort(handle); }

SocketHandle TcpListener::Accept(int timeoutMs) {
  return handle == kNoSocket ? kNoSocket : AcceptWithin(handle, timeoutMs);
}

void TcpListener::Close() {
  if (handle != kNoSocket) CloseSocket(handle);
  // Makes a second Close, such as the destructor's, do nothing instead of closing a descriptor
  // number that may since belong to something else.
  handle = kNoSocket;
}

}  // namespace platform
