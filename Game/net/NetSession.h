#pragma once
// The network session; one global pointer, none when no session exists.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "events/SessionState.h"
#include "net/NetTransport.h"

class CKQEvent;
class NetworkEvent;
struct NetMessage;
struct PlayerDataPayload;

// One player of the session.
struct PlayerSlot {
  uint32_t dpid = 0;      // the player's id; 0 when empty
  uint32_t reserved = 0;  // carried unchanged in the player data
  std::string name;       // at most 63 characters
  uint32_t flags = 0;
  int32_t country = -1;  // -1: none chosen
  uint8_t left = 0;      // has left the running game
  uint8_t ready = 0;     // its boot-up ready has arrived
  uint32_t readyValue = 0;
  uint8_t started = 0;  // its player start has arrived
  uint8_t inUse = 0;
  uint32_t lagTicks = 0;  // timer ticks since it was last heard of
  // The chat: chat lines go to this player; set when a player fills the slot.
  uint8_t chatRecipient = 0;
};

// A chat group; the session's transport carries no groups, so the session keeps its members.
struct ChatGroup {
  std::string name;
  bool valid = false;
  std::vector<uint32_t> members;  // player ids
};

// Its facts (active, host, player count) are the ones the session questions read.
class NetSession : public NetworkFacts {
 public:
  static constexpr int kMaxPlayers = 32;
  static constexpr int kMaxSessions = 8;
  static constexpr uint32_t kVersionWord = 60405;
  static constexpr uint16_t kDefaultPort = 33945;
  static constexpr uint32_t kProviderIpx = 1u << 0;
  static constexpr uint32_t kProviderTcp = 1u << 1;
  static constexpr uint32_t kCheckProvider = 0x10000;
  static constexpr uint32_t kInitProvider = 0x10001;
  static constexpr uint32_t kJoinFailed = 645;
  // Ticks without word from a player before the drop window opens (150 s).
  static constexpr uint32_t kLagLimit = 10000;
  // Ticks between the host's repeated boot-up ready messages.
  static constexpr uint32_t kBootupRepeatTicks = 100;

  NetSession();
  virtual ~NetSession();

  // The start-up synchronisation events end the broadcast here (3); 0 for all others.
  virtual int HandleEvent(CKQEvent* event);

  // The length is rounded up to a multiple of 4; repeated while the transport is busy.
  // True when the transport took it.
  bool SendToAll(uint32_t length, const void* data);
  bool SendTo(uint32_t length, const void* data, uint32_t player);

  // Sends the message and counts it; to all players this may write traffic.csv.
  void SendEvent(NetworkEvent* event);
  void SendEventTo(NetworkEvent* event, uint32_t player);

  // Drains the transport's sockets, then takes every waiting message.
  void Poll();
  // Takes every waiting message: a player's message is checked, rebuilt into its event and
  // posted to run here; a bad one is logged and dropped.
  void ReceiveAll();
  // A join, a departure or the loss of the session.
  virtual void HandleSystemMessage(const NetMessage& message);

  // Which player index a player id has (the number in the type of the ids it makes).
  void SetPlayerIndex(uint32_t playerId, uint32_t index) { playerIndices[playerId] = index; }

  // Connections: TCP only (bit 1 of the provider mask).
  bool EnumConnections();
  bool InitConnection(uint32_t kind, uint32_t command, const char* address);
  // Takes the answers to the last query and asks the connection's address (the local
  // network when empty) again without waiting: 0, or 2 when the query could not be sent.
  uint8_t EnumSessions();
  bool Host(const char* name, uint32_t unused = 0);
  // 0 when joined, 645 when not.
  uint32_t Join(const char* playerName, int32_t sessionIndex);
  void CloseSession();
  bool DestroyPlayer(uint32_t dpid);

  void ResetPlayers();
  void ClearCountries();
  bool RefreshPlayers();
  void FindOwnSlot();
  void SetPlayerData(const PlayerDataPayload& record);
  void RemovePlayer(int32_t index, bool resend);
  void ApplyCountryControllers();
  void LockSession();
  bool UpdateLag(uint32_t previousTicks, uint32_t currentTicks);
  void ResetLag(int32_t index);

  // The start handshake.
  void PostCountryChoice();
  void SendCountryOf(uint32_t dpid);
  void SendPlayerData(int32_t index);
  void SendScenario(const char* path, uint32_t seed);
  void SendLoadGame();
  // One step of the start-up synchronisation; checkWord is the game session's.
  void UpdateBootup(uint32_t checkWord);

  // ---- The console's chat groups: 11 slots, numbers 0..10
  static constexpr int kChatGroups = 11;
  // Replaces the slot's group; the new one is kept only while the session is active.
  void CreateGroup(const char* name, int32_t number);
  void CloseGroup(int32_t number);
  void AddPlayerToGroup(uint32_t dpid, int32_t number);
  void RemovePlayerFromGroup(uint32_t dpid, int32_t number);
  // One chat line for each member of the slot's group, addressed to the member's slot.
  void SendToGroup(const char* text, int32_t number);
  // One chat line for each other player of the session, addressed to its slot.
  void SendToAllPlayers(const char* text);

  // The port a hosted session listens on; 0 when not hosting.
  uint16_t ListeningPort() const { return tcp && host ? tcp->Port() : 0; }

  // The slot of a player id, -1 when none.
  int32_t SlotOf(uint32_t dpid) const;

  uint32_t localPlayerId = 0;
  NetTransport* transport = nullptr;  // not owned

  uint8_t bootupPending = 0;
  uint8_t playersChanged = 0;
  uint32_t providerMask = 0;
  std::array<PlayerSlot, kMaxPlayers> slots;
  std::vector<SessionDescription> sessions;
  std::array<std::unique_ptr<ChatGroup>, kChatGroups> chatGroups;
  // The address the connection was made with (empty: the local network) and the port the
  // session uses; a host on port 0 takes any free port.
  std::string connectionAddress;
  std::string listenAddress;
  uint16_t port = kDefaultPort;
  // How long a query or a join waits for the host.
  int waitMs = 1000;

  // ---- A country's change of tag: the slots that held the old index hold the new one.
  void MoveCountry(uint32_t oldIndex, uint32_t newIndex);

 private:
  // False for an event out of bounds, one the sender table (rules/RequestSenders.h) does not
  // let the sender send, or a player's own message that claims another's slot, id or object;
  // sets what only the receiver knows (a country choice's authority) and the sender.
  bool IsAllowedFrom(CKQEvent& event, uint32_t senderId) const;
  // A chat line from its sender's own slot whose text ends inside the message.
  bool IsChatLineFrom(const CKQEvent& event, uint32_t senderId) const;
  void SendOwnCountry();
  // The host drops a player whose refused messages flood in, as a stalled one is dropped.
  void DropFloodingPlayers();
  // The session facts' table of who leads which country, from the player slots.
  void RefreshLeaders();

  std::unordered_map<uint32_t, uint32_t> playerIndices;
  std::unique_ptr<TcpTransport> tcp;
  SessionQuery query;
  uint32_t lastBootupTicks = 0;
  bool bootupSent = false;
};

extern NetSession* TheNetSession;

// The data checksum and version word of this installation, which a hosted session shows
// and a join checks; the shell sets the checksum at start-up.
extern uint32_t NetDataChecksum;

// Where a search for games without an address asks: empty, the local network by broadcast.
// Tests point it at the loopback so that they never reach another machine.
extern std::string LocalNetworkQueryAddress;

// Opens the question dialog of a dropped host or player; ui fills it, via the shell.
void SetHostDropDialog(void (*open)());

// The scenario file a received APPMSG_SCENARIO names, confined to the data folder: the
// path's sum and size as SendScenario forms them; false for a path that leaves the folder
// or is not ended inside its field.
bool CheckReceivedScenario(const char (&path)[128], uint32_t seed, uint32_t& size, uint32_t& sum);

// Adds every byte of the file, from where it stands, to the sum as a signed 8-bit value and
// counts them: the scenario message's checksum and size.
void SumFileBytes(std::FILE* file, uint32_t& size, uint32_t& sum);

// The port a new session hosts on and looks for games at; 0 hosts on any free port (the
// port taken is logged). Tests set it.
extern uint16_t SessionPort;
