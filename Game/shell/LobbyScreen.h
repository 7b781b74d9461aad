#pragma once
// The online lobby screen (front-end screen 13): asks the lobby's name server for this game's
// channels, enters the channel the player chooses, shows its players, open games and chat,
// and hosts or joins a game, handing over to the multiplayer set-up screens.
//
// Three threads of its own do the blocking network work (the channel list, the attempt
// lines while it is fetched, a channel's entry). They touch no control: what they have to
// show (status lines, channel names, message boxes, list rebuilds) goes into a queue that
// Update drains on the main thread. Locks are taken in one order everywhere: lobbyLock,
// gamesLock, the lobby client's provider lock; no thread holds lobbyLock over a network
// wait. The destructor stops and joins the threads before anything else goes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/LobbyGame.h"
#include "shell/FrontEndScreen.h"
#include "shell/SectionLock.h"

class Button;
class ClientLobby;
class DropDown;
class LobbyGameItem;
class PasswordBox;
class TextInput;
class WidgetList;

class LobbyScreen : public FrontEndScreen {
 public:
  static constexpr const char* kBackground = "GFX\\interface\\frontend\\bg_brennick.bmp";
  static constexpr const char* kChannelName = "DEVI3_SWEDEN";
  static constexpr int32_t kScreenId = 5;
  static constexpr int32_t kMaxPlayers = 32;
  static constexpr size_t kMaxNameLength = 127;
  static constexpr uint32_t kThreadWaitMs = 3000;
  static constexpr uint32_t kLeaveWaitMs = 3000;
  static constexpr uint32_t kAnnounceWaitMs = 5000;
  static constexpr uint32_t kStatusIntervalMs = 800;
  static constexpr int32_t kMessageDelay = 4;

  explicit LobbyScreen(const char* backgroundPath = kBackground);
  ~LobbyScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kScreenId; }
  int32_t GetNextScreen() override { return nextScreen; }
  // The set-up screen that was handed this screen tells it here that it is done with it.
  int HandleEvent(CKQEvent* event) override;

  void RebuildGameList();
  void RebuildPlayerList();
  void ShowGameInfo();
  void SendChatLine();
  bool CanJoinSelectedGame();
  void JoinSelectedGame();
  bool CheckGameDescription();
  void ReportJoinedGame();
  void HostGame();
  void AnnounceHostedGame();
  int32_t HandleLobbyEvents(int32_t code, int32_t value);

  std::string serverHost;
  std::string serviceGameName;
  std::string channelName = kChannelName;
  std::string titleText;
  std::string noChannelText;
  uint32_t port = 0;
  uint8_t hosting = 0;
  std::unique_ptr<PasswordBox> passwordBox;
  std::unique_ptr<Button> hostButton, joinButton, backButton;
  int32_t nextScreen = 0;
  std::unique_ptr<ClientLobby> lobby;
  SectionLock lobbyLock;
  SectionLock gamesLock;
  LobbyGame selectedGame;
  std::string currentChannel;
  std::string requestedChannel;
  LobbyGameItem* selectedItem = nullptr;
  std::unique_ptr<WidgetList> playerList, chatList, gamesList, gameInfoList;
  std::unique_ptr<TextInput> chatInput;
  std::unique_ptr<DropDown> channelBox;
  std::atomic<uint8_t> statusRunning{0};
  int32_t selectedGameId = -1;
  uint16_t statusColour = 0xFFFF;

 private:
  // What a worker thread asks the main thread to show or do.
  struct Note {
    enum Kind { Status, Attempt, Channel, Message, EnableHost, EnterChannel, LeaveChannel, Rebuild };
    Kind kind;
    const char* key = nullptr;  // a language text, looked up on the main thread
    std::string text;           // a text from the server
    int32_t number = 0;         // the attempt, or the message's delay
  };

  void Post(Note::Kind kind, const char* key = nullptr, int32_t number = 0);
  void PostText(Note::Kind kind, std::string text);
  void DrainNotes();
  void ShowMessage(const char* text, int32_t delay);
  void AddStatusLine(const std::string& text);
  // The lobby's events and its last chat line; false when the client went.
  void PollLobby();
  void LeaveChannel();
  void StartChannelThread();
  int ClickGamesList(CKQEvent* event);
  // The game of selectedItem, by name (first by ascending id); the provider lock is held.
  const LobbyGame* FindSelectedGame();
  std::string ExpectedDescription(const LobbyGame& game) const;
  void ShowDescriptionMismatch(const LobbyGame& game);
  // Under lobbyLock: waits a little for the client's queued calls to be written.
  void FlushLobby();
  void DeleteLobby();
  bool Stopping() const { return stopping.load(); }
  // Sleeps up to ms; false when the screen is going.
  bool Pause(uint32_t ms);

  void ConnectToLobby();
  uint32_t FetchChannelList();
  void RunStatusLines();
  void ChangeChannel(std::string channel, std::string playerName);

  std::mutex noteLock;
  std::deque<Note> notes;
  std::mutex wakeLock;
  std::condition_variable wake;
  std::atomic<bool> stopping{false};
  std::atomic<bool> connectDone{false};
  std::thread connectThread, statusThread, channelThread;
  std::atomic<bool> channelBusy{false};
};
