#pragma once
// The online lobby's wire formats: big-endian numbers, framed blocks and strings, the
// name server's two requests, and remote calls (a 24-byte little-endian header, then
// big-endian integers and counted strings). Every length read from the wire is bounded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/CGLIdentity.h"

class BSocket;

namespace lobby {

inline constexpr int kMaxFrame = 10000;         // a remote call's frame on the lobby connection
inline constexpr int kMaxNameServerText = 100;  // a name-server string with its NUL
inline constexpr int kMaxChannels = 1000;       // channels in one name-server reply
inline constexpr int kLengthTextCapacity = 32;  // the length text: at most 30 bytes with its NUL
inline constexpr size_t kCallHeader = 24;
inline constexpr uint32_t kMethodCount = 24;

// The client's lobby object, the one target of the server's calls, and the owner word of
// the server's objects.
inline constexpr LobbyId kClientLobbyId{3333, 666};
inline constexpr uint32_t kServerObjectOwner = 3334;

// Name-server commands.
inline constexpr uint32_t kLocateChannel = 1;
inline constexpr uint32_t kListChannels = 3;

// Command-1 statuses the client sets itself.
inline constexpr int32_t kChannelFound = 0;
inline constexpr int32_t kNoNameServer = 1;
inline constexpr int32_t kConnectionBroke = 3;

}  // namespace lobby

void PutBE32(uint8_t* buffer, uint32_t value);
uint32_t GetBE32(const uint8_t* buffer);

// The decimal length text as the runtime's atoi reads it (blanks, a sign, digits, anything
// after ignored; no digits is 0), held to the int range instead of overflowing.
int ParseLengthText(const char* text);

// Writes count as decimal text with its NUL, then the count bytes: count, or -1 when a write
// is short or fails.
int WriteFramed(BSocket& socket, const void* data, int count);
// Reads a framed string of 1 to maximum bytes whose last byte is NUL: the count, with the
// text (without its NUL) in text; -1 otherwise, and then text is empty.
int ReadFramedString(BSocket& socket, std::string& text, int maximum);
// Reads one frame of 1 to maximum bytes; false on a closed connection, a broken or too long
// length text, a length out of range, or missing bytes.
bool ReadFrame(BSocket& socket, int maximum, std::vector<uint8_t>& message);

// Command 1's reply.
struct ChannelAddress {
  std::string address;
  int32_t port = 0;
  int32_t status = lobby::kNoNameServer;
};

// Asks the name server at host:port where a channel's lobby server runs. Status 1 when the
// name server cannot be reached, 3 when the exchange breaks off (the fields then empty).
ChannelAddress QueryChannelAddress(const std::string& host, int port, const std::string& gameName,
                                   const std::string& channelName);
// Asks the name server for the game's channels and appends them to names (also those that
// came before a failure). False when it cannot be reached or the reply is broken.
bool QueryChannelList(const std::string& host, int port, const std::string& gameName,
                      std::vector<std::string>& names);

// The remote-call methods by id.
enum LobbyMethod : uint32_t {
  CreateGame = 0, CreateGameResult = 1, JoinGame = 2, JoinGameResult = 3, LeaveGame = 4,
  LeaveGameResult = 5, CloseGame = 6, CloseGameResult = 7, LaunchGame = 10, LaunchGameResult = 11,
  Login = 12, LoginResult = 13, Announce = 14, GameAdded = 15, GameClosed = 16, PlayerJoinedGame = 17,
  PlayerLeftGame = 18, UserLeft = 19, UserJoined = 20, GameNotice = 21, Chat = 22, ChatLine = 23,
};

// A method's arguments in wire order, 'I' an integer and 'S' a string; none for an unused
// or unknown id.
std::optional<std::string_view> MethodSignature(uint32_t method);

using CallArgument = std::variant<int32_t, std::string>;

// Builds one call message: the header (total length, the target as route and target id, the
// method) and the arguments. Empty when the arguments do not match the method or the message
// would be longer than a frame may be.
std::vector<uint8_t> BuildCall(const LobbyId& target, uint32_t method, const std::vector<CallArgument>& arguments);

struct DecodedCall {
  LobbyId route;
  LobbyId target;
  uint32_t method = 0;
  std::vector<CallArgument> arguments;
};

// Decodes a received frame. None (the call is dropped) when it is shorter than a header,
// its header length is not the frame's, its method is unknown, or an argument runs past its
// end or a string lacks its NUL.
std::optional<DecodedCall> DecodeCall(const uint8_t* message, size_t size);
