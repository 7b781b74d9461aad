#pragma once
// The client of the online lobby: asks the name server for channels, connects to a
// channel's lobby server, logs in, chats, hosts, joins and launches games. It is also the
// target of the server's calls, which update its mirror of the channel, its chat line and
// its event queue; the lobby screen drains the queue on its main thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "net/CGLIdentity.h"
#include "net/GameProvider.h"
#include "net/LobbyProtocol.h"
#include "net/LobbyThreads.h"
#include "net/MessageChannel.h"
#include "platform/BSocket.h"

struct LobbyEvent {
  int32_t code = -1;  // the method whose result or notice it is
  int32_t value = -1;
  bool operator==(const LobbyEvent&) const = default;
};

class ClientLobby : public CGLIdentity {
 public:
  explicit ClientLobby(int maxFrame = lobby::kMaxFrame);
  // Ends the connection and joins both channel threads before anything goes.
  ~ClientLobby() override;

  // Replaces the channel names with the name server's list: 0, or 1 on failure (the
  // names that came before it are kept).
  int32_t ListChannels(const std::string& host, int port, const std::string& gameName);
  std::vector<std::string> GetChannelNames();
  // 0 when connected to the channel's lobby server, else the name server's status, or 3
  // when the lobby server cannot be reached.
  int32_t Connect(const std::string& host, int port, const std::string& gameName, const std::string& channelName);
  bool StartChannel() { return channel.Start(); }
  // Waits at most timeoutMs for the server's announcement; false when none came.
  bool WaitAnnounced(uint32_t timeoutMs);

  // Login, SendChat and JoinGame send nothing before the server has announced itself.
  void Login(const std::string& name);
  // Sends "<userName>: text".
  void SendChat(const std::string& text);
  void CreateGame(const std::string& name, const std::string& description, int32_t maxPlayers,
                  const std::string& thirdText);
  void JoinGame(int32_t gameId);
  void LaunchGame();

  // The oldest event, or {-1, -1}.
  LobbyEvent PollEvent();
  std::string GetLastChatLine();
  // Whether a chat line came since the flag was last lowered; lowers it.
  bool TakeChatFlag();
  std::string GetLaunchAddress();
  std::string GetUserName();
  bool IsConnected() const { return connected.load() == 1; }
  ChannelAddress GetAddress();
  LobbyId GetServerId();
  GameProvider& GetProvider() { return provider; }
  MessageChannel& GetChannel() { return channel; }

  // The server's calls, run on the channel's receive thread.
  int OnCreateGameResult(int32_t result) { return OnResult(CreateGameResult, result); }
  int OnJoinGameResult(int32_t result) { return OnResult(JoinGameResult, result); }
  int OnLeaveGameResult(int32_t result) { return OnResult(LeaveGameResult, result); }
  int OnCloseGameResult(int32_t result) { return OnResult(CloseGameResult, result); }
  int OnLaunchGameResult(int32_t result) { return OnResult(LaunchGameResult, result); }
  int OnLoginResult(int32_t result) { return OnResult(LoginResult, result); }
  int OnAnnounce(int32_t serial);
  int OnGameAdded(int32_t hostId, int32_t gameId, const std::string& ignored, const std::string& name,
                  const std::string& description, int32_t maxPlayers, const std::string& thirdText);
  int OnGameClosed(int32_t userId);
  int OnPlayerJoinedGame(int32_t gameId, int32_t userId);
  int OnPlayerLeftGame(int32_t userId);
  int OnUserLeft(int32_t userId);
  int OnUserJoined(const std::string& address, const std::string& name, int32_t userId);
  int OnGameNotice(int32_t code, int32_t gameId);
  int OnChatLine(const std::string& text);
  // The receive thread has ended: the connection is gone.
  void OnConnectionLost() { connected = 0; }

 private:
  // A copy of a field the provider's lock guards.
  template <typename T>
  T Guarded(const T& field) {
    std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
    return field;
  }
  int OnResult(int32_t code, int32_t value);
  // Under the provider's lock: events of the mirror's changes go out in the order made.
  void PushEvent(int32_t code, int32_t value);
  void Send(LobbyMethod method, const std::vector<CallArgument>& arguments, bool needsServer);

  uint8_t chatFlag = 0;
  CGLIdentity serverObject;
  BSocket socket;
  Mutex eventLock{"ThreadSafeList Mutex"};
  std::deque<LobbyEvent> events;
  MessageChannel channel;
  PSemaphore announced{0, "Noname semaphore"};
  GameProvider provider;
  std::string launchAddress;
  std::vector<std::string> channelNames;
  std::string userName;
  std::string chatLine;
  std::atomic<uint8_t> connected{0};
  ChannelAddress address;
};
