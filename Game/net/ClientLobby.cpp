/*
 * Runs the client's side of the lobby: requests are built into calls and queued on the channel,
 * while the server's calls arrive in the On... handlers, which keep a local copy of users and
 * games in provider. A caller learns of changes by polling, from the event queue or the chat flag.
 * Connect comes first, then WaitAnnounced, because a request that needs the server is dropped
 * until OnAnnounce has stored the server's id. provider.lock guards the copy and the strings read
 * by the getters, eventLock only the queue.
 */
#include "net/ClientLobby.h"

#include <mutex>

ClientLobby::ClientLobby(int maxFrame) : socket(0, 1, 10000), channel(socket, maxFrame, *this) {}

ClientLobby::~ClientLobby() {
  // Wakes the receive thread without releasing the handle the threads still use.
  socket.Shutdown();
  channel.JoinReceiver();
  channel.JoinSender();
  socket.Close();
}

// The query runs before the lock is taken, so a slow network does not hold up the handlers. The
// stored names are replaced even when the query fails; 0 means success and 1 failure.
int32_t ClientLobby::ListChannels(const std::string& host, int port, const std::string& gameName) {
  std::vector<std::string> names;
  bool ok = QueryChannelList(host, port, gameName, names);
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  channelNames = std::move(names);
  return ok ? 0 : 1;
}

std::vector<std::string> ClientLobby::GetChannelNames() { return Guarded(channelNames); }

int32_t ClientLobby::Connect(const std::string& host, int port, const std::string& gameName,
                             const std::string& channelName) {
  ChannelAddress reply = QueryChannelAddress(host, port, gameName, channelName);
  if (reply.status != lobby::kChannelFound) return reply.status;
  // The id is set before the socket connects, so the server's first call can already name this
  // object.
  SetId(lobby::kClientLobbyId);
  if (socket.Connect(reply.port, reply.address) != 1) return lobby::kConnectionBroke;
  // The channel's reader waits for the server's next call without limit.
  socket.SetTimeout(0);
  {
    // Reached only once the socket is connected: after a failed attempt GetAddress still gives the
    // earlier address.
    std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
    address = reply;
  }
  connected = 1;
  return lobby::kChannelFound;
}

bool ClientLobby::WaitAnnounced(uint32_t timeoutMs) { return announced.Wait(timeoutMs); }

// With needsServer, the call is silently dropped while the server's id is null; without it, the
// call goes out even with a null target. The caller gets no sign of a dropped call.
void ClientLobby::Send(LobbyMethod method, const std::vector<CallArgument>& arguments, bool needsServer) {
  LobbyId target = GetServerId();
  if (needsServer && target.IsNull()) return;
  std::vector<uint8_t> message = BuildCall(target, method, arguments);
  // Too long for a frame: the server would end the connection on it.
  if (message.empty()) return;
  channel.Enqueue(std::move(message));
}

void ClientLobby::Login(const std::string& name) {
  {
    // The name is kept even if the call below is dropped, and SendChat puts it before each line.
    std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
    userName = name;
  }
  Send(::Login, {name}, true);
}

void ClientLobby::SendChat(const std::string& text) {
  // The sender's name is part of the text: user "Ann" sending "hi" gives "<Ann>: hi".
  Send(Chat, {"<" + GetUserName() + ">: " + text}, true);
}

void ClientLobby::CreateGame(const std::string& name, const std::string& description, int32_t maxPlayers,
                             const std::string& thirdText) {
  Send(::CreateGame, {name, description, maxPlayers, thirdText}, false);
}

void ClientLobby::JoinGame(int32_t gameId) { Send(::JoinGame, {gameId}, true); }

void ClientLobby::LaunchGame() { Send(::LaunchGame, {}, false); }

// Takes the oldest event first; an empty queue gives a default LobbyEvent.
LobbyEvent ClientLobby::PollEvent() {
  std::lock_guard<std::recursive_mutex> hold(eventLock.Native());
  if (events.empty()) return {};
  LobbyEvent event = events.front();
  events.pop_front();
  return event;
}

std::string ClientLobby::GetLastChatLine() { return Guarded(chatLine); }

// Reads and clears under one lock, so a line arriving in between cannot lose its flag. Two lines
// between polls raise it once, and GetLastChatLine then gives only the later one.
bool ClientLobby::TakeChatFlag() {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  bool raised = chatFlag == 1;
  chatFlag = 0;
  return raised;
}

std::string ClientLobby::GetLaunchAddress() { return Guarded(launchAddress); }

std::string ClientLobby::GetUserName() { return Guarded(userName); }

ChannelAddress ClientLobby::GetAddress() { return Guarded(address); }

LobbyId ClientLobby::GetServerId() { return Guarded(serverObject.GetId()); }

// Handlers call this while holding provider.lock, so the order is provider.lock, then eventLock.
// Code holding eventLock must not take provider.lock, or two threads could deadlock.
void ClientLobby::PushEvent(int32_t code, int32_t value) {
  std::lock_guard<std::recursive_mutex> hold(eventLock.Native());
  events.push_back({code, value});
}

int ClientLobby::OnResult(int32_t code, int32_t value) {
  PushEvent(code, value);
  return 0;
}

int ClientLobby::OnAnnounce(int32_t serial) {
  {
    std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
    serverObject.SetId(lobby::kServerObjectOwner, static_cast<uint32_t>(serial));
  }
  // Posted after the id is stored, so a thread woken in WaitAnnounced can send at once.
  announced.Post();
  return 0;
}

int ClientLobby::OnGameAdded(int32_t hostId, int32_t gameId, const std::string&, const std::string& name,
                             const std::string& description, int32_t maxPlayers, const std::string& thirdText) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  LobbyUser* host = provider.FindUser(static_cast<uint32_t>(hostId));
  // The game is stored under the server's gameId, by which later calls look it up.
  int32_t result = provider.AddGame(host, name, description, static_cast<uint32_t>(maxPlayers), thirdText,
                                    static_cast<uint32_t>(gameId));
  PushEvent(CreateGameResult, result);
  return 0;
}

int ClientLobby::OnGameClosed(int32_t userId) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  PushEvent(CloseGameResult, provider.CloseGame(provider.FindUser(static_cast<uint32_t>(userId))));
  return 0;
}

int ClientLobby::OnPlayerJoinedGame(int32_t gameId, int32_t userId) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  int32_t result = provider.JoinGame(static_cast<uint32_t>(gameId), provider.FindUser(static_cast<uint32_t>(userId)));
  PushEvent(JoinGameResult, result);
  return 0;
}

// Queues no event, so a poller is not told of this change.
int ClientLobby::OnPlayerLeftGame(int32_t userId) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  LobbyUser* user = provider.FindUser(static_cast<uint32_t>(userId));
  // The host leaving closes the game.
  if (provider.LeaveGame(user) == lobby::kUserIsHost) provider.CloseGame(user);
  return 0;
}

int ClientLobby::OnUserLeft(int32_t userId) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  provider.RemoveUser(provider.FindUser(static_cast<uint32_t>(userId)));
  // The event does not say which user left.
  PushEvent(UserLeft, 0);
  return 0;
}

int ClientLobby::OnUserJoined(const std::string& userAddress, const std::string& name, int32_t userId) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  provider.AddUser(userAddress, name, static_cast<uint32_t>(userId));
  PushEvent(UserJoined, 0);
  return 0;
}

int ClientLobby::OnGameNotice(int32_t code, int32_t gameId) {
  if (code == 10) {
    std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
    // A game the mirror does not know gets no made-up entry; its launch address is the
    // default host's, which no connect can use.
    auto game = provider.games.find(static_cast<uint32_t>(gameId));
    launchAddress = game != provider.games.end() ? game->second.host.address : LobbyUser().address;
  }
  // Queued after launchAddress is set, so whoever polls code 10 can read the address.
  PushEvent(GameNotice, code);
  return 0;
}

int ClientLobby::OnChatLine(const std::string& text) {
  std::lock_guard<std::recursive_mutex> hold(provider.lock.Native());
  chatLine = text;
  chatFlag = 1;
  return 0;
}
