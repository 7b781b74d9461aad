#pragma once
// The online lobby's TCP client socket: connects to a host and port, writes whole buffers,
// reads up to a terminator or an exact count. The time-out (milliseconds, 0: none) limits
// the connect and each wait for bytes to read, so that a host that does not answer cannot
// hold the program. Every failing call leaves its error (errno)
// as the socket's last error. Set-up failures are reported through the installed socket
// error reporter.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Socket.h"

// Where the socket reports set-up failures (message, source file, line). The network layer
// installs its error report; nothing is reported while none is installed.
using SocketErrorReporter = void (*)(const char* message, const char* file, int line);
void SetSocketErrorReporter(SocketErrorReporter reporter);

class BSocket {
 public:
  enum State : uint32_t { New = 1, Created = 2, Connected = 4, Listening = 8, Closed = 16 };
  static constexpr int kNoError = -12345;

  BSocket(uint32_t port, uint8_t reuseAddress, uint32_t timeout);
  virtual ~BSocket();
  BSocket(const BSocket&) = delete;
  BSocket& operator=(const BSocket&) = delete;

  // 1 connected, -1 failed (ETIMEDOUT when the host did not answer within the time-out).
  int Connect(int port, const std::string& host);
  // Closes an open socket, then connects; always 0 (callers look at the state).
  int Reconnect(int port, const std::string& host);
  // 0 closed, -1 nothing to close or the close failed.
  int Close();
  // Wakes a thread blocked reading this socket (it sees the connection closed) without
  // releasing the handle: shut down, join that thread, then Close.
  bool Shutdown();

  // Reads single bytes until the terminator: the count read with the terminator, -1 on
  // failure (also when the terminator has not come within capacity - 2 bytes, or no byte
  // within the time-out), 0 when not connected. The buffer is not terminated.
  int ReadUntil(void* buffer, int capacity, uint8_t terminator);
  // Reads count bytes; fewer when the peer closes first, a read fails or nothing comes
  // within the time-out.
  int ReadExactly(void* buffer, uint32_t count);
  // Writes count bytes, resuming after partial sends; fewer when a send fails.
  int WriteAll(const void* buffer, uint32_t count);

  uint32_t GetState() const { return state; }
  int GetLastError() const { return lastError; }
  uint32_t GetPort() const { return port; }
  uint32_t GetTimeout() const { return timeout; }
  // A long-lived connection waits for its peer's next message without limit: set 0 once
  // connected, before any other thread reads.
  void SetTimeout(uint32_t milliseconds) { timeout = milliseconds; }
  const std::string& GetHost() const { return host; }

 protected:
  // One send of a WriteAll: the bytes taken, -1 on error.
  virtual long SendSome(const void* data, size_t size);

 private:
  bool CreateSocket();
  // One receive after waiting at most the time-out for bytes: as platform::ReceiveSome,
  // -1 with ETIMEDOUT when none came.
  long ReceiveSome(void* data, size_t size);

  uint32_t port;
  uint8_t reuseAddress;
  uint32_t timeout;  // limits the connect and the reads; writes block without limit
  std::string host;
  uint32_t state = New;
  platform::SocketHandle handle = platform::kNoSocket;
  uint32_t address = 0;  // network byte order
  // A reading and a writing thread may fail at the same time.
  std::atomic<int> lastError{kNoError};
};
