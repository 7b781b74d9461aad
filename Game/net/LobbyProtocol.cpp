/*
 * Turns lobby requests and remote calls into bytes and back. Name-server queries open a socket of
 * their own, write a command number and framed strings, then read the reply in a fixed order.
 * Remote calls are built and decoded purely in memory: BuildCall and DecodeCall both follow the
 * signature table, so the two ends agree on argument types without tags on the wire. ReadFrame
 * supplies the kind of byte block that DecodeCall checks, and WriteFramed puts a block on the
 * socket.
 */
#include "net/LobbyProtocol.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "net/NetErrorReport.h"
#include "platform/BSocket.h"

// The most significant byte goes first: 258 becomes 0, 0, 1, 2.
void PutBE32(uint8_t* buffer, uint32_t value) {
  buffer[0] = static_cast<uint8_t>(value >> 24);
  buffer[1] = static_cast<uint8_t>(value >> 16);
  buffer[2] = static_cast<uint8_t>(value >> 8);
  buffer[3] = static_cast<uint8_t>(value);
}

// Bytes are widened to unsigned before shifting, since a byte of 128 or more shifted by 24 would
// not fit a signed int.
uint32_t GetBE32(const uint8_t* buffer) {
  return (uint32_t{buffer[0]} << 24) | (uint32_t{buffer[1]} << 16) | (uint32_t{buffer[2]} << 8) | buffer[3];
}

namespace {

// Written byte by byte, least significant first, so the layout does not depend on the machine: 258
// becomes 2, 1, 0, 0.
void PutHost32(uint8_t* buffer, uint32_t value) {
  buffer[0] = static_cast<uint8_t>(value);
  buffer[1] = static_cast<uint8_t>(value >> 8);
  buffer[2] = static_cast<uint8_t>(value >> 16);
  buffer[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetHost32(const uint8_t* buffer) {
  return buffer[0] | (uint32_t{buffer[1]} << 8) | (uint32_t{buffer[2]} << 16) | (uint32_t{buffer[3]} << 24);
}

// The length text of a framed block, read up to its NUL; false when the connection closes
// or no NUL comes within the capacity.
bool ReadLengthText(BSocket& socket, int& length) {
  char text[lobby::kLengthTextCapacity];
  int got = socket.ReadUntil(text, sizeof text, '\0');
  if (got <= 0) return false;
  length = ParseLengthText(text);
  return true;
}

bool WriteBE32(BSocket& socket, uint32_t value) {
  uint8_t word[4];
  PutBE32(word, value);
  return socket.WriteAll(word, 4) == 4;
}

bool ReadBE32(BSocket& socket, uint32_t& value) {
  uint8_t word[4];
  if (socket.ReadExactly(word, 4) != 4) return false;
  value = GetBE32(word);
  return true;
}

// The count includes the NUL, so "ab" travels as the length text "3" with its NUL, then three
// bytes.
bool WriteFramedString(BSocket& socket, const std::string& text) {
  int count = static_cast<int>(text.size()) + 1;
  return WriteFramed(socket, text.c_str(), count) == count;
}

}  // namespace

// Digits gather in a long long, which has room for one more digit past the int range before the
// value is tested.
int ParseLengthText(const char* text) {
  const char* at = text;
  while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  long long value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    if (value > INT_MAX) {
      // A negative number keeps reading digits, but is pinned one above INT_MAX at each step, so a
      // long run of digits cannot overflow value.
      value = INT_MAX + 1LL;
      if (!negative) return INT_MAX;
    }
  }
  // Only a pinned value exceeds INT_MAX here, and it gives INT_MIN; -2147483648 arrives the same
  // way and is exact.
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return static_cast<int>(value);
}

// The result counts the data bytes only, not the length text; a failure may come after part of the
// frame has gone out.
int WriteFramed(BSocket& socket, const void* data, int count) {
  if (count < 0) return -1;
  char text[lobby::kLengthTextCapacity];
  int size = std::snprintf(text, sizeof text, "%d", count);
  if (size < 0 || size >= static_cast<int>(sizeof text)) {
    NetErrorReport("sprintf error", "Unknown method", __FILE__, __LINE__);
    return -1;
  }
  // The extra byte is the NUL that snprintf put after the digits; the reader needs it to find the
  // end of the length.
  if (socket.WriteAll(text, static_cast<uint32_t>(size) + 1) != size + 1) return -1;
  if (socket.WriteAll(data, static_cast<uint32_t>(count)) != count) return -1;
  return count;
}

int ReadFramedString(BSocket& socket, std::string& text, int maximum) {
  text.clear();
  int count = 0;
  // The range is checked before the buffer is allocated, so the peer's number cannot force a huge
  // allocation.
  if (!ReadLengthText(socket, count) || count < 1 || count > maximum) return -1;
  std::string bytes(static_cast<size_t>(count), '\0');
  if (socket.ReadExactly(bytes.data(), static_cast<uint32_t>(count)) != count || bytes.back() != '\0') return -1;
  // Copying stops at the first NUL, so the text can be shorter than count - 1 when the block holds
  // an earlier one.
  text.assign(bytes.c_str());
  return count;
}

bool ReadFrame(BSocket& socket, int maximum, std::vector<uint8_t>& message) {
  message.clear();
  int length = 0;
  if (!ReadLengthText(socket, length) || length < 1 || length > maximum) return false;
  message.resize(static_cast<size_t>(length));
  if (socket.ReadExactly(message.data(), static_cast<uint32_t>(length)) != length) {
    message.clear();
    return false;
  }
  return true;
}

ChannelAddress QueryChannelAddress(const std::string& host, int port, const std::string& gameName,
                                   const std::string& channelName) {
  ChannelAddress reply;
  BSocket socket(static_cast<uint32_t>(port < 0 ? 0 : port), 0, 10000);
  if (socket.Connect(port, host) != 1) {
    reply.status = lobby::kNoNameServer;
    return reply;
  }
  uint32_t status = 0, replyPort = 0;
  // The chain stops at the first failed step. Its order is the order on the wire: command, game
  // and channel out, then status, address and port in. Address and port are read whatever the
  // status says.
  bool ok = WriteBE32(socket, lobby::kLocateChannel) && WriteFramedString(socket, gameName) &&
            WriteFramedString(socket, channelName) && ReadBE32(socket, status) &&
            ReadFramedString(socket, reply.address, lobby::kMaxNameServerText) > 0 && ReadBE32(socket, replyPort);
  socket.Close();
  // A fresh reply is returned so that an address already read does not escape with a broken
  // exchange.
  if (!ok) return ChannelAddress{"", 0, lobby::kConnectionBroke};
  reply.status = static_cast<int32_t>(status);
  reply.port = static_cast<int32_t>(replyPort);
  return reply;
}

bool QueryChannelList(const std::string& host, int port, const std::string& gameName,
                      std::vector<std::string>& names) {
  BSocket socket(static_cast<uint32_t>(port < 0 ? 0 : port), 0, 10000);
  if (socket.Connect(port, host) != 1) return false;
  uint32_t status = 0, count = 0;
  bool ok = WriteBE32(socket, lobby::kListChannels) && WriteFramedString(socket, gameName) &&
            ReadBE32(socket, status) && ReadBE32(socket, count);
  int32_t channels = static_cast<int32_t>(count);
  // More channels than any name server lists is a broken reply, not a reason to read on.
  if (ok && channels > lobby::kMaxChannels) ok = false;
  // A broken name ends the loop with ok false, and the names read before it stay in the caller's
  // list.
  for (int32_t i = 0; ok && i < channels; ++i) {
    std::string name;
    ok = ReadFramedString(socket, name, lobby::kMaxNameServerText) > 0;
    if (ok) names.push_back(std::move(name));
  }
  socket.Close();
  return ok;
}

// An empty signature is a known method without arguments, such as LeaveGame; a null entry, ids 8
// and 9, is no method. The range test must come first because it guards the table index.
std::optional<std::string_view> MethodSignature(uint32_t method) {
  static constexpr const char* kSignatures[lobby::kMethodCount] = {
      "SSIS", "I", "I", "I", "", "I", "", "I", nullptr, nullptr, "", "I",
      "S",    "I", "I", "IISSSIS", "I", "II", "I", "I", "SSI", "II", "S", "S",
  };
  if (method >= lobby::kMethodCount || !kSignatures[method]) return std::nullopt;
  return std::string_view(kSignatures[method]);
}

// Works in two passes: the first checks the argument types and adds up the size, the second writes
// into a buffer of exactly that size. Login with "Bob" takes 24 + 4 + 3 + 1 = 32 bytes. Both
// passes must count a string alike, or the writes would run past the buffer.
std::vector<uint8_t> BuildCall(const LobbyId& target, uint32_t method, const std::vector<CallArgument>& arguments) {
  auto signature = MethodSignature(method);
  if (!signature || signature->size() != arguments.size()) return {};
  size_t total = lobby::kCallHeader;
  for (size_t i = 0; i < arguments.size(); ++i) {
    bool integer = (*signature)[i] == 'I';
    if (integer != std::holds_alternative<int32_t>(arguments[i])) return {};
    total += integer ? 4 : 4 + std::get<std::string>(arguments[i]).size() + 1;
    // The receiver refuses longer frames and ends the connection.
    if (total > static_cast<size_t>(lobby::kMaxFrame)) return {};
  }
  std::vector<uint8_t> message(total);
  uint8_t* at = message.data();
  PutHost32(at, static_cast<uint32_t>(total));
  PutHost32(at + 4, target.owner);
  PutHost32(at + 8, target.serial);
  // The target goes in twice, as route at offset 4 and as target at 12, where DecodeCall reads
  // them.
  PutHost32(at + 12, target.owner);
  PutHost32(at + 16, target.serial);
  PutHost32(at + 20, method);
  at += lobby::kCallHeader;
  for (const CallArgument& argument : arguments) {
    if (const int32_t* value = std::get_if<int32_t>(&argument)) {
      PutBE32(at, static_cast<uint32_t>(*value));
      at += 4;
    } else {
      const std::string& text = std::get<std::string>(argument);
      PutBE32(at, static_cast<uint32_t>(text.size() + 1));
      std::memcpy(at + 4, text.c_str(), text.size() + 1);
      at += 4 + text.size() + 1;
    }
  }
  return message;
}

// The offset at never passes size: the header is checked first, and each argument is checked
// against the bytes left before at moves. That keeps size - at from wrapping.
std::optional<DecodedCall> DecodeCall(const uint8_t* message, size_t size) {
  if (size < lobby::kCallHeader || GetHost32(message) != size) return std::nullopt;
  DecodedCall call;
  call.route = {GetHost32(message + 4), GetHost32(message + 8)};
  call.target = {GetHost32(message + 12), GetHost32(message + 16)};
  call.method = GetHost32(message + 20);
  auto signature = MethodSignature(call.method);
  if (!signature) return std::nullopt;
  size_t at = lobby::kCallHeader;
  for (char kind : *signature) {
    if (size - at < 4) return std::nullopt;
    uint32_t word = GetBE32(message + at);
    at += 4;
    if (kind == 'I') {
      call.arguments.emplace_back(static_cast<int32_t>(word));
      continue;
    }
    // A string's count includes its NUL, which must be its last byte.
    if (word < 1 || word > size - at || message[at + word - 1] != '\0') return std::nullopt;
    call.arguments.emplace_back(std::string(reinterpret_cast<const char*>(message + at)));
    at += word;
  }
  return call;
}
