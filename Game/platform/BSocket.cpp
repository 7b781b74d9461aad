/*
 * Runs a blocking TCP client connection on top of the platform socket calls. Connect opens a fresh
 * handle, resolves the host and connects; reads and writes then loop over partial transfers until
 * they are done or fail. The state gates the reads and Close, and only a successful Connect sets
 * it to Connected. The last error is atomic, but the state, handle and time-out are plain fields,
 * so threads sharing a socket must order their changes to those themselves.
 */
#include "platform/BSocket.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>

namespace {

std::atomic<SocketErrorReporter> g_reporter{nullptr};

// Loads the pointer once, so the one tested is the one called even if another thread replaces the
// reporter in between.
void Report(const char* message, int line) {
  if (SocketErrorReporter reporter = g_reporter.load()) reporter(message, __FILE__, line);
}

// The socket's time-out as a wait: 0 waits without limit.
int WaitLimit(uint32_t timeout) {
  // The cap keeps the cast from turning negative: 3000000000 becomes 2147483647 ms.
  return timeout == 0 ? -1 : static_cast<int>(std::min<uint32_t>(timeout, INT_MAX));
}

}  // namespace

void SetSocketErrorReporter(SocketErrorReporter reporter) { g_reporter.store(reporter); }

BSocket::BSocket(uint32_t port, uint8_t reuseAddress, uint32_t timeout)
    : port(port), reuseAddress(reuseAddress), timeout(timeout) {}

BSocket::~BSocket() {
  if (state != New && state != Closed) Close();
}

bool BSocket::CreateSocket() {
  // A socket left open by an earlier attempt is closed, not leaked.
  if (handle != platform::kNoSocket) {
    platform::CloseSocket(handle);
    handle = platform::kNoSocket;
  }
  handle = platform::OpenTcpSocket();
  if (handle == platform::kNoSocket) {
    lastError = platform::LastSocketError();
    return false;
  }
  if (reuseAddress == 1 && !platform::SetReuseAddress(handle)) {
    lastError = platform::LastSocketError();
    Report("setsockopt reusable", __LINE__);
    return false;
  }
  // Turns off the delay that gathers small writes, so short messages leave at once.
  if (!platform::SetNoDelay(handle)) {
    lastError = platform::LastSocketError();
    Report("setsockopt nodelay", __LINE__);
    return false;
  }
  state = Created;
  return true;
}

// Returns 1 only after every step has succeeded. When resolving or connecting fails, the state
// stays Created with the handle open, and Close, the next attempt or the destructor releases it.
int BSocket::Connect(int port, const std::string& host) {
  this->host = host;
  if (!CreateSocket()) return -1;
  if (port < 1) Report("Port not set to valid portnumber! (Port is zero)\n", __LINE__);
  if (host.empty()) Report("No host specified", __LINE__);
  // A port from the wire that does not fit in 16 bits would be cut to another port.
  if (port > 65535) {
    // Set by hand, since no socket call has failed here to supply an error. Without this check,
    // 65616 would be cut to port 80.
    lastError = EINVAL;
    Report("Port not set to valid portnumber!", __LINE__);
    return -1;
  }
  this->port = static_cast<uint32_t>(port < 0 ? 0 : port);
  if (!platform::ResolveIPv4(host, address)) {
    lastError = platform::LastSocketError();
    return -1;
  }
  if (!platform::ConnectWithin(handle, address, static_cast<uint16_t>(this->port), WaitLimit(timeout))) {
    lastError = platform::LastSocketError();
    return -1;
  }
  state = Connected;
  return 1;
}

int BSocket::Reconnect(int port, const std::string& host) {
  // Closing first also resets the state, so a failed attempt cannot leave an old Connected behind
  // for callers who judge by the state.
  if (state != New && state != Closed) Close();
  Connect(port, host);
  return 0;
}

int BSocket::Close() {
  if (state == New || state == Closed) return -1;
  // The handle and state are cleared before the platform call, so even a failed close leaves the
  // object Closed and the same handle is not closed twice.
  platform::SocketHandle closing = handle;
  handle = platform::kNoSocket;
  state = Closed;
  if (!platform::CloseSocket(closing)) {
    lastError = platform::LastSocketError();
    Report("The socket should be a closeable socket", __LINE__);
    return -1;
  }
  return 0;
}

bool BSocket::Shutdown() {
  if (handle == platform::kNoSocket) return false;
  if (platform::ShutdownSocket(handle)) return true;
  lastError = platform::LastSocketError();
  return false;
}

// The time-out starts anew on each call, so it limits the silence between bytes and not the length
// of a whole read.
long BSocket::ReceiveSome(void* data, size_t size) {
  if (!platform::WaitReadable(handle, WaitLimit(timeout))) return -1;
  return platform::ReceiveSome(handle, data, size);
}

int BSocket::ReadUntil(void* buffer, int capacity, uint8_t terminator) {
  if (state != Connected) return 0;
  // Below 2 the capacity check would never stop the reads.
  if (capacity < 2) return -1;
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (int k = 1;; ++k) {
    // One byte at a time, because anything read past the terminator would have no place to wait
    // for the next read.
    long got = ReceiveSome(&bytes[k - 1], 1);
    if (got < 0) lastError = platform::LastSocketError();
    if (got <= 0) return -1;
    // Tested before the terminator: with capacity 10 the ninth byte fails the call even if it is
    // the terminator, so the longest success is 8 bytes.
    if (k == capacity - 1) return -1;
    if (bytes[k - 1] == terminator) return k;
  }
}

// Collects pieces until count is reached: for 10 bytes arriving as 4 and 6 it receives twice, and
// if the peer closes after the 4 it returns 4. Callers must compare the result with count.
int BSocket::ReadExactly(void* buffer, uint32_t count) {
  if (count == 0 || state != Connected) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    long got = ReceiveSome(bytes + done, count - done);
    if (got < 0) lastError = platform::LastSocketError();
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  return static_cast<int>(done);
}

long BSocket::SendSome(const void* data, size_t size) { return platform::SendSome(handle, data, size); }

// If 6 of 10 bytes are taken, the next send starts at offset 6 with 4 left. Each send goes through
// the virtual SendSome, so a derived class can replace it.
int BSocket::WriteAll(const void* buffer, uint32_t count) {
  if (count == 0) return 0;
  // Nothing of the bytes is echoed anywhere: they carry user names, chat and passwords.
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    long sent = SendSome(bytes + done, count - done);
    if (sent <= 0) {
      // A send that takes nothing sets no error of its own, so EPIPE is recorded; stopping here
      // also keeps the loop from spinning without progress.
      lastError = sent < 0 ? platform::LastSocketError() : EPIPE;
      break;
    }
    done += static_cast<uint32_t>(sent);
  }
  return static_cast<int>(done);
}
