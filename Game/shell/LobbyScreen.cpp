/*
 * Runs the lobby: it fetches the channel list, enters a channel, shows its games, players and
 * chat, and leads on to hosting or joining a game. Worker threads make the slow connection calls
 * and leave the controls alone; they queue notes, which the main thread carries out at the start
 * of Update. The current client is shared between the threads under lobbyLock. Where locks are
 * nested, the order is lobbyLock, gamesLock, then the provider's lock. A description built from
 * version, game name and password decides whether a player may join.
 */
#include "shell/LobbyScreen.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/DropDown.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/MessageDialog.h"
#include "engine/TextInput.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "net/CGLIdentity.h"
#include "net/ClientLobby.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "net/RpcDispatcher.h"
#include "shell/ConnectionScreens.h"
#include "shell/FrontEndManager.h"
#include "shell/GameDescription.h"
#include "shell/LobbyGameItem.h"
#include "shell/PasswordBox.h"
#include "shell/StartUp.h"
#include "shell/VersionBlock.h"

namespace {

constexpr const char* kBigButton = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kListFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kHeadlineFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int kMaxFrame = 10000;
constexpr uint32_t kTcpIp = 1;
constexpr int32_t kEnter = 13;
constexpr int32_t kChooseChannelDelay = 2;
constexpr size_t kChatLength = 120;
constexpr int kNoChannelPrefix = 5;
// The step of the waiting loops below, which count their waited time in it.
constexpr uint32_t kPollMs = 10;

// A caption centred on x. The player list's caption, at y 192, lies below the channel drop-down at
// y 132 and is left out while that is open.
struct Headline {
  const char* key;
  int32_t x, y;
  bool onlyWhileChannelsClosed;
};

constexpr Headline kHeadlines[] = {
    {"GRISLINK_CHAT_HEADLINE", 260, 132, false},
    {"GRISLINK_PLAYER_LIST_HEADLINE", 632, 192, true},
    {"GRISLINK_CURRENT_GAMES_HEADLINE", 876, 132, false},
    {"GRISLINK_GAME_INFO", 876, 336, false},
};

int32_t ListFontHeight() {
  Font* font = GetFont(kListFont);
  return font ? font->cellHeight : 0;
}

std::unique_ptr<Button> MakeButton(const char* captionKey, char hotkey, int32_t y) {
  auto button = std::make_unique<Button>(kBigButton, 0, hotkey);
  button->ReloadImage();
  button->SetFrameCount(4);
  button->SetFrame(0);
  button->SetPosition(800, y);
  DrawEngravedText(captionKey, button.get(), GetFont(kCaptionFont));
  return button;
}

// The event goes to the button in any case, so the button can follow the mouse even when no click
// results.
bool Clicked(Button& button, CKQEvent* event) { return button.HandleEvent(event) != 0 && button.clicked; }

void Disable(Button& button) {
  if (!button.disabled) button.Disable();
}

std::unique_ptr<WidgetList> MakeList(int32_t width, int32_t height, int32_t limit, int32_t x, int32_t y,
                                     uint16_t colour) {
  auto list = std::make_unique<WidgetList>(width, height, 0, limit);
  list->SetPosition(x, y);
  list->textColour = colour;
  return list;
}

// The heights are whole rows of the list font: with a cell height of 16 the player list is 27 * 16
// + 1 = 433 pixels high. Without the font the row height counts as 0.
std::unique_ptr<WidgetList> MakePlayerList() { return MakeList(170, 27 * ListFontHeight() + 1, 0, 548, 210, 0xFFFF); }
std::unique_ptr<WidgetList> MakeGamesList() { return MakeList(40, 6 * ListFontHeight(), 0, 788, 152, 0xFFFF); }
std::unique_ptr<WidgetList> MakeGameInfoList() {
  return MakeList(204, 17 * ListFontHeight() + 1, 0, 788, 356, 0xFFFF);
}

// Names from the server fit the screen's name buffers.
std::string CutName(const std::string& name) { return name.substr(0, LobbyScreen::kMaxNameLength); }

// Called for results other than 0; a code without a case of its own gets the general text.
const char* ConnectFailureKey(int32_t result) {
  switch (result) {
    case 1: return "GL_NO_NAME_SERVER";
    case 2: return "GL_SERVER_TIMED_OUT";
    case 3: return "GL_CONNECTION_BROKE";
    case 4: return "GL_GAME_NOT_FOUND";
    case 5: return "GL_CHANNEL_NOT_FOUND";
    default: return "GL_NO_CONNECTION";
  }
}

// Changes the letters a to z and leaves other bytes, such as accented letters, as they are.
std::string UpperText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

LobbyScreen::LobbyScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  SetGamePassword("");
  statusColour = RgbTo16(255, 255, 255);
  // The connect thread reads the host, the port, the service name and the no-channel text, so
  // these are set before it starts.
  serverHost = LobbyServerName;
  port = LobbyPort;
  noChannelText = GetText("GL_NO_CHANNEL");
  serviceGameName = GetText("GL_GAME_NAME");
  titleText = GetText("GL_NAME");
  GetFont(kHeadlineFont);
  if (TheGameTimer) TheGameTimer->Stop();
  RebuildNetwork();
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, nullptr);

  hostButton = MakeButton("FETCPIPXBTN_HOST", static_cast<char>(-1), 596);
  joinButton = MakeButton("FETCPIPXBTN_JOIN", 14, 636);
  backButton = MakeButton("FEBTN_BACK", static_cast<char>(-1), 676);
  hostButton->Disable();
  joinButton->Disable();
  playerList = MakePlayerList();
  chatList = MakeList(400, 30 * ListFontHeight() + 1, 30, 80, 176, 0);
  {
    SectionHold hold(gamesLock);
    gamesList = MakeGamesList();
  }
  gameInfoList = MakeGameInfoList();
  chatInput = std::make_unique<TextInput>(64, 668, 440, static_cast<int32_t>(kChatLength), GetFont(kListFont),
                                          Display::backBuffer, "");
  chatInput->SetColorCode("%777");
  channelBox = std::make_unique<DropDown>(200, 240, 1);
  channelBox->SetPosition(536, 132);

  // The server's calls find the client through the registry and the handler table.
  InitIdentityRegistry(0, 0);
  RpcDispatcher::RegisterHandlers();
  try {
    // Started last, when the members it reads and the handlers are in place.
    connectThread = std::thread([this] { ConnectToLobby(); });
  } catch (const std::system_error&) {
    // Back and ChangeChannel wait for this flag; without a thread nobody else would set it, and
    // they would wait out their full time.
    connectDone = true;
    AddStatusLine(GetText("GL_NOT_CREATE_CONNECT_THREAD"));
  }
}

LobbyScreen::~LobbyScreen() {
  // No thread may see a control or the client go.
  stopping = true;
  statusRunning = 0;
  {
    // Taken and released with nothing inside: a worker that has just tested its wait condition
    // still holds this lock until it sleeps, so the notification below cannot slip in between and
    // be missed.
    std::lock_guard<std::mutex> hold(wakeLock);
  }
  wake.notify_all();
  // The connect thread assigns statusThread, so it has to end before that member is looked at. The
  // controls go after all three threads have ended.
  if (connectThread.joinable()) connectThread.join();
  if (statusThread.joinable()) statusThread.join();
  if (channelThread.joinable()) channelThread.join();
  passwordBox.reset();
  hostButton.reset();
  joinButton.reset();
  backButton.reset();
  playerList.reset();
  chatList.reset();
  {
    SectionHold hold(gamesLock);
    selectedItem = nullptr;
    gamesList.reset();
  }
  gameInfoList.reset();
  chatInput.reset();
  channelBox.reset();
  DeleteLobby();
  RpcDispatcher::ClearHandlers();
}

// ---------------------------------------------------------------------------------------
// The main thread's side of the workers

void LobbyScreen::Post(Note::Kind kind, const char* key, int32_t number) {
  // The key is kept as a pointer and looked up when the note is drained, so it must live until
  // then; the callers pass string literals.
  std::lock_guard<std::mutex> hold(noteLock);
  notes.push_back({kind, key, {}, number});
}

void LobbyScreen::PostText(Note::Kind kind, std::string text) {
  std::lock_guard<std::mutex> hold(noteLock);
  notes.push_back({kind, nullptr, std::move(text), 0});
}

// Carries out the queued notes in the order they were posted. The queue is swapped out first, so
// noteLock is free while the notes take other locks and workers can go on posting.
void LobbyScreen::DrainNotes() {
  std::deque<Note> taken;
  {
    std::lock_guard<std::mutex> hold(noteLock);
    taken.swap(notes);
  }
  for (Note& note : taken) {
    switch (note.kind) {
      case Note::Status:
        AddStatusLine(GetText(note.key));
        break;
      case Note::Attempt:
        AddStatusLine(std::string(GetText(note.key)) + " try:" + std::to_string(note.number));
        break;
      case Note::Channel:
        channelBox->AddItem(note.text.c_str(), -1, true);
        break;
      case Note::Message:
        ShowMessage(GetText(note.key), note.number);
        break;
      case Note::EnableHost: {
        hostButton->Enable();
        // The client was handed over before this note was posted, but it may have been dropped
        // since, hence the test.
        SectionHold hold(lobbyLock);
        if (lobby) lobby->SendChat(GetText("GL_PLAYER_LOGGED_IN_TO_CHANNEL"));
        break;
      }
      case Note::EnterChannel:
        currentChannel = note.text;
        break;
      case Note::LeaveChannel:
        LeaveChannel();
        break;
      case Note::Rebuild:
        RebuildGameList();
        RebuildPlayerList();
        break;
    }
  }
}

void LobbyScreen::ShowMessage(const char* text, int32_t delay) {
  SaveDebugLog("%s: %s\n", titleText.c_str(), text);
  // The game screen owns and frees its windows; without one nobody could show it.
  if (GetWindowHost()) new MessageDialog(titleText.c_str(), text, delay);
}

void LobbyScreen::AddStatusLine(const std::string& text) {
  if (chatList) chatList->AddWrappedTextChat(text.c_str(), statusColour);
}

// Handles the waiting lobby events, then shows at most one new chat line. The first event is taken
// here and HandleLobbyEvents takes the rest. lobbyLock stays held throughout and the methods
// called from there enter it again, so it must allow that on the same thread.
void LobbyScreen::PollLobby() {
  SectionHold hold(lobbyLock);
  if (!lobby) return;
  const LobbyEvent first = lobby->PollEvent();
  // A refused login deletes the client while the events are handled, so it is tested again before
  // use.
  if (HandleLobbyEvents(first.code, first.value) == -1 || !lobby) return;
  std::string line;
  bool raised = false;
  {
    // The flag and the line are read under one hold, so that they belong together.
    std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
    raised = lobby->TakeChatFlag();
    if (raised) line = lobby->GetLastChatLine();
  }
  if (raised && chatList) chatList->AddWrappedTextChat(line.c_str(), RgbTo16(208, 232, 248));
}

void LobbyScreen::DeleteLobby() {
  // Declared outside the block, so the client is destroyed after this function's own hold on the
  // lock has ended. A caller that holds lobbyLock itself still keeps it during the destruction.
  std::unique_ptr<ClientLobby> gone;
  {
    SectionHold hold(lobbyLock);
    gone = std::move(lobby);
  }
}

// Waits until the channel has taken its queued calls, has ended, or kThreadWaitMs has passed. The
// caller holds lobbyLock, so the client cannot be replaced meanwhile.
void LobbyScreen::FlushLobby() {
  if (!lobby) return;
  const MessageChannel& channel = lobby->GetChannel();
  for (uint32_t waited = 0; waited < kThreadWaitMs && channel.QueuedCount() != 0 && !channel.HasEnded();
       waited += kPollMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  // The last call taken is written right after.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

// Returns the screen to the state without a channel. The player list stays null until
// RebuildPlayerList makes a new one, so its users test for null.
void LobbyScreen::LeaveChannel() {
  currentChannel = noChannelText;
  Disable(*hostButton);
  DeleteLobby();
  playerList.reset();
}

bool LobbyScreen::Pause(uint32_t ms) {
  std::unique_lock<std::mutex> hold(wakeLock);
  // The wait yields true when the screen is stopping, so Pause returns true when the whole time
  // has passed undisturbed.
  return !wake.wait_for(hold, std::chrono::milliseconds(ms), [this] { return Stopping(); });
}

// ---------------------------------------------------------------------------------------
// Update and Draw

int LobbyScreen::HandleEvent(CKQEvent* event) {
  // The start of the game goes straight to Update and skips the base class's handling.
  if (event && event->GetType() == CKQEVT_GAME_STARTED) return Update(event);
  return FrontEndScreen::HandleEvent(event);
}

// The notes and the lobby are served first, even without an event, so lists and chat keep moving
// while the password box is open or nothing is clicked.
int LobbyScreen::Update(CKQEvent* event) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  DrainNotes();
  PollLobby();
  // An open password box sees the event first. Result 1 takes the password over and carries on
  // with the action that opened the box, which hosting remembers; another result but 0 ends the
  // handling here, and 0 lets the rest of the screen see the event.
  if (passwordBox) {
    const int result = passwordBox->HandleEvent(event);
    if (result == 1) {
      SetGamePassword(passwordBox->GetPassword());
      passwordBox.reset();
      if (hosting)
        HostGame();
      else
        JoinSelectedGame();
      return 0;
    }
    if (result != 0) return result;
  }
  if (event && event->GetType() == CKQEVT_GAME_STARTED) {
    SectionHold hold(lobbyLock);
    if (lobby) {
      lobby->LaunchGame();
      // The launch call goes through the client's queue, so the queue is emptied before the client
      // is destroyed; otherwise the call could be lost with it.
      FlushLobby();
      lobby.reset();
    }
    return 1;
  }
  if (int result = FrontEndScreen::Update(event)) return result;
  if (!event) return 0;
  const uint16_t type = event->GetType();
  // Enter sends the line when the key is released, and the event goes no further.
  if (type == CKQEVT_KEYUP && EventKeyCode(event) == kEnter) {
    SendChatLine();
    return 3;
  }
  if (Clicked(*hostButton, event)) {
    hosting = 1;
    passwordBox = std::make_unique<PasswordBox>();
    return 3;
  }
  if (Clicked(*joinButton, event)) {
    if (CanJoinSelectedGame()) {
      hosting = 0;
      passwordBox = std::make_unique<PasswordBox>();
    } else {
      // A game without a password part was opened without one: a password typed for
      // another game would only make its description differ.
      SetGamePassword("");
      JoinSelectedGame();
    }
    return 3;
  }
  if (Clicked(*backButton, event)) {
    bool left = false;
    {
      SectionHold hold(lobbyLock);
      if (lobby) {
        lobby->SendChat(GetText("GL_USER_LEFT_CHANNEL"));
        left = true;
      }
    }
    // The others see the line before the connection ends.
    if (left) std::this_thread::sleep_for(std::chrono::milliseconds(kLeaveWaitMs));
    statusRunning = 0;
    wake.notify_all();
    // Gives the connect thread a limited time to finish its request. The destructor joins it in
    // any case.
    for (uint32_t waited = 0; waited < kThreadWaitMs && !connectDone; waited += kPollMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    forward = 0;
    return 1;
  }
  if (playerList) playerList->HandleEvent(event);
  chatList->HandleEvent(event);
  if (selectedItem && selectedGameId != -1 && gameInfoList) gameInfoList->HandleEvent(event);
  if (int result = ClickGamesList(event); result != 0) return result;
  chatInput->HandleEvent(event);
  if (channelBox->HandleEvent(event) == 0) return 0;
  if (type == CKQEVT_MOUSELBUP) {
    const char* chosen = channelBox->GetSelectedText();
    // The drop-down shows its entries in upper case.
    const std::string noChannel = UpperText(noChannelText);
    // Only the first five characters are compared, with the no-channel text put into upper case to
    // match the entry.
    if (chosen && std::strncmp(chosen, noChannel.c_str(), kNoChannelPrefix) != 0) {
      requestedChannel = chosen;
      // currentChannel is later set from this same string, so choosing the channel already entered
      // starts nothing.
      if (requestedChannel != currentChannel) StartChannelThread();
    } else {
      LeaveChannel();
    }
  }
  return 3;
}

int LobbyScreen::ClickGamesList(CKQEvent* event) {
  // The lobby lock comes first, as everywhere: the game's details take it.
  SectionHold lobbyHold(lobbyLock);
  SectionHold gamesHold(gamesLock);
  if (!gamesList) return 0;
  const int result = gamesList->HandleEvent(event);
  // Only a released mouse button changes the selection; for other events 0 lets Update pass the
  // event on to the chat input and the channel box.
  if (result == 0 || event->GetType() != CKQEVT_MOUSELBUP) return 0;
  // A clicked entry marks itself but no entry unmarks itself, so all marks are cleared before the
  // current one is set.
  for (auto* node = gamesList->GetHead(); node; node = node->next)
    if (auto* item = dynamic_cast<LobbyGameItem*>(node->value)) item->selected = 0;
  selectedItem = dynamic_cast<LobbyGameItem*>(gamesList->currentItem);
  if (!selectedItem) {
    selectedGameId = -1;
    return 3;
  }
  // The id is kept beside the pointer because a rebuilt list has new entries, and the id finds the
  // same game among them.
  selectedGameId = selectedItem->gameId;
  selectedItem->selected = 1;
  ShowGameInfo();
  // A click on an entry enables Join; RebuildGameList disables it again.
  joinButton->Enable();
  return result;
}

int LobbyScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  if (playerList) playerList->Draw(arg);
  chatList->Draw(arg);
  {
    // The games list is replaced under the same lock, so it cannot change while it is drawn.
    SectionHold hold(gamesLock);
    if (gamesList) gamesList->Draw(arg);
  }
  if (gameInfoList) gameInfoList->Draw(arg);
  chatInput->Draw(arg);
  channelBox->Draw(arg);
  if (Font* font = GetFont(kHeadlineFont); font && Display::backBuffer) {
    const uint16_t colour = RgbTo16(224, 208, 152);
    for (const Headline& h : kHeadlines)
      if (!h.onlyWhileChannelsClosed || channelBox->IsCollapsed())
        font->DrawTextCentered(GetText(h.key), h.x, h.y, Display::backBuffer, colour);
  }
  for (Button* button : {hostButton.get(), joinButton.get(), backButton.get()}) {
    DrawFrontEndShadow(FrontEndShadows.bigButton, button->x, button->y);
    button->Draw(arg);
  }
  // Drawn last, so that it lies over the lists and buttons.
  if (passwordBox) passwordBox->Draw();
  return 0;
}

// ---------------------------------------------------------------------------------------
// Lists and chat

void LobbyScreen::RebuildGameList() {
  SectionHold lobbyHold(lobbyLock);
  if (!lobby) return;
  SectionHold gamesHold(gamesLock);
  gamesList = MakeGamesList();
  gameInfoList.reset();
  Disable(*joinButton);
  gameInfoList = MakeGameInfoList();
  // Tests the old pointer for null without following it, since its entry went with the old list.
  // If game 7 was selected and the new list holds 3 and 7, entry 7 is marked again; if 7 is
  // missing the selection ends, and a later list with a game 7 does not bring it back.
  const bool hadSelection = selectedItem && selectedGameId != -1;
  // The old entries are gone: the selection follows the game id or is none.
  selectedItem = nullptr;
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  for (const auto& [id, game] : lobby->GetProvider().games) {
    auto* item = new LobbyGameItem(CutName(game.name), static_cast<int32_t>(id), false);
    gamesList->AddTail(item);
    if (hadSelection && !selectedItem && item->gameId == selectedGameId) {
      item->selected = 1;
      gamesList->SetCurrentItem(item);
      selectedItem = item;
    }
  }
}

void LobbyScreen::RebuildPlayerList() {
  SectionHold lobbyHold(lobbyLock);
  if (!lobby) return;
  playerList = MakePlayerList();
  Font* font = GetFont(kListFont);
  const std::string own = lobby->GetUserName();
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  for (const auto& [id, user] : lobby->GetProvider().users) {
    const std::string name = CutName(user->name);
    // The own name is tested first, so the player stays highlighted while in a game; others in a
    // game are grey and the rest white. Both names are cut before comparing, so an overlong own
    // name still matches.
    const uint16_t colour = name == CutName(own)     ? RgbTo16(255, 189, 0)
                            : user->currentGame != 0 ? RgbTo16(128, 128, 128)
                                                     : 0xFFFF;
    playerList->AddTail(new TextLabel(font, name.c_str(), 170, colour, false, true));
  }
}

// Finds the game by its cut name, as the entry holds it; the first match counts. The result points
// into the provider's table, so the caller must hold lobbyLock and the provider's lock for as long
// as it uses it.
const LobbyGame* LobbyScreen::FindSelectedGame() {
  if (!selectedItem || !lobby) return nullptr;
  for (const auto& [id, game] : lobby->GetProvider().games)
    if (CutName(game.name) == selectedItem->name) return &game;
  return nullptr;
}

void LobbyScreen::ShowGameInfo() {
  // Replaced before the tests, so a game that can no longer be found leaves an empty box and not
  // the details of the one before.
  gameInfoList = MakeGameInfoList();
  SectionHold lobbyHold(lobbyLock);
  if (!lobby) return;
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  const LobbyGame* game = FindSelectedGame();
  if (!game) return;
  // A copy, so that JoinSelectedGame can use the host's address after the locks are released.
  selectedGame = *game;
  gameInfoList->textColour = 0xFFFF;
  const std::string version = std::string(GetText("GL_VERSION")) + DescriptionVersion(game->description);
  gameInfoList->AddWrappedText(version.c_str(), 0xFFFF);
  const std::string host = std::string(GetText("GL_GAME_INFO_HOSTED_BY")) + " " + CutName(game->host.name);
  gameInfoList->AddWrappedText(host.c_str(), 0xFFFF);
  gameInfoList->AddWrappedText(GetText("GL_GAME_INFO_PLAYERS"), 0xFFFF);
  for (const auto& [id, player] : game->players) gameInfoList->AddWrappedText(CutName(player->name).c_str(), 0xFFFF);
}

void LobbyScreen::SendChatLine() {
  SectionHold hold(lobbyLock);
  // A client can exist without a connection, because ChangeChannel also hands over one whose
  // Connect failed; its presence alone is not enough to send.
  if (!lobby || !lobby->IsConnected() || currentChannel == noChannelText) {
    chatInput->Clear();
    ShowMessage(GetText("GL_CHOOSE_CHANNEL"), kMessageDelay);
    return;
  }
  const std::string text = chatInput->text.get();
  if (text.empty()) return;
  lobby->SendChat(text);
  chatInput->Clear();
}

// Works through the given event and then the client's queue until code -1 says that it is empty.
// Returns -1 when the client is gone and 0 otherwise; after -1 the caller must not use the client.
// The meaning of the value depends on the code: 2 is a reached game limit for a creation but a
// full game for a join.
int32_t LobbyScreen::HandleLobbyEvents(int32_t code, int32_t value) {
  auto rebuildBoth = [this] {
    RebuildGameList();
    RebuildPlayerList();
  };
  auto message = [this](const char* key) { ShowMessage(GetText(key), kMessageDelay); };
  LobbyEvent event{code, value};
  while (event.code != -1) {
    const int32_t v = event.value;
    switch (event.code) {
      case CreateGameResult:
        if (v == 0) rebuildBoth();
        if (v == 1) message("GL_GAME_EXISTS");
        if (v == 2) {
          message("GL_GAME_LIMIT_REACHED");
          AddStatusLine("the game limit at the server has been reached");
        }
        break;
      case JoinGameResult:
        if (v == 0) RebuildPlayerList();
        if (v == 2) message("GL_GAME_FULL");
        if (v == 3) message("GL_GAME_JOINED_FAILED_NOT_EXIST");
        break;
      case LeaveGameResult:
        if (v == 3 || v == 4) AddStatusLine(GetText("GL_GAME_JOINED_FAILED_NOT_EXIST"));
        if (v == 5) AddStatusLine(GetText("GL_GAME_LEAVE_HOST"));
        break;
      case CloseGameResult:
        if (v == 0) rebuildBoth();
        break;
      case LaunchGameResult:
        if (v == 3) ShowMessage("launch failed the game does not exist.", kMessageDelay);
        break;
      case LoginResult:
        if (v == 0) rebuildBoth();
        if (v == lobby::kUserNameTaken) {
          message("GL_USER_EXISTS_CHANNEL");
          // The rest of the queue goes with the client.
          DeleteLobby();
          Disable(*hostButton);
          return -1;
        }
        break;
      case UserLeft:
      case UserJoined:
      case GameNotice:
        if (event.code == UserLeft) RebuildPlayerList();
        if (event.code == UserJoined) {
          RebuildPlayerList();
          RebuildPlayerList();
        }
        // These two values add their line whichever of the three codes brought them.
        if (v == 10) {
          SectionHold hold(lobbyLock);
          if (lobby)
            AddStatusLine(std::string(GetText("GL_RPC_UPDATE_MESSAGE_GAME_LAUNCH")) + lobby->GetLaunchAddress());
        }
        if (v == 11) AddStatusLine(GetText("GL_RPC_UPDATE_MESSAGE_GAME_FORCE_LEAVE"));
        break;
      default:
        break;
    }
    SectionHold hold(lobbyLock);
    // Handling an event may have dropped the client, so it is tested before the next poll.
    if (!lobby) return -1;
    event = lobby->PollEvent();
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Hosting and joining

std::string LobbyScreen::ExpectedDescription(const LobbyGame& game) const {
  return FormatGameDescription(TheVersionBlock.text, game.name, GetGamePassword());
}

void LobbyScreen::ShowDescriptionMismatch(const LobbyGame& game) {
  // The name comes from the game itself, so with equal versions the password is what remains to
  // differ.
  const bool sameVersion = DescriptionVersion(game.description) == TheVersionBlock.text;
  ShowMessage(GetText(sameVersion ? "GL_WRONG_PASSWORD" : "GL_WRONG_VERSION"), kMessageDelay);
}

// Opens the network session first and announces the game in the lobby after that, so a failed
// session is not announced.
void LobbyScreen::HostGame() {
  SectionHold hold(lobbyLock);
  if (!lobby || !TheNetworkOwner || !TheNetSession) return;
  const std::string userName = lobby->GetUserName();
  if (!TheNetworkOwner->NetHostSession(userName.c_str(), 0)) {
    // Makes a fresh network and initialises it again, so that another try can follow without
    // leaving the lobby.
    RebuildNetwork();
    if (TheNetSession) TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, nullptr);
    return;
  }
  TheNetworkOwner->NetResetPlayers();
  if (TheUserSettings) {
    TheUserSettings->SetLastHost("localhost");
    TheUserSettings->SetPlayerName(userName.c_str());
  }
  nextScreen = kHostSetupScreenId;
  // The lobby screen is passed on as the owner, which lets the set-up screen notify it.
  if (TheFrontEndManager) TheFrontEndManager->SetScreenWithOwner(kHostSetupScreenId, this);
  AnnounceHostedGame();
}

void LobbyScreen::AnnounceHostedGame() {
  SectionHold hold(lobbyLock);
  if (!lobby) return;
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  const std::string gameName = lobby->GetUserName() + GetText("GL_HOST_GAME_NAME");
  // The same three parts in the same order as in ExpectedDescription; if one side changed alone,
  // no joining player's description would match.
  const std::string description = FormatGameDescription(TheVersionBlock.text, gameName, GetGamePassword());
  lobby->CreateGame(gameName, description, kMaxPlayers, description);
  lobby->SendChat(std::string(GetText("GL_GAME_STARTED_WITH_NAME")) + gameName);
}

// True only when the selected game is listed with a password. Update then opens the password box;
// on false it joins at once.
bool LobbyScreen::CanJoinSelectedGame() {
  SectionHold hold(lobbyLock);
  if (!lobby || !selectedItem) return false;
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  for (const auto& [id, game] : lobby->GetProvider().games)
    if (CutName(game.name) == selectedItem->name && game.HasPassword()) return true;
  return false;
}

// False when there is no client, no selection or no such game any more, without a message; a
// differing description also shows why.
bool LobbyScreen::CheckGameDescription() {
  SectionHold hold(lobbyLock);
  if (!lobby || !selectedItem) return false;
  std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
  const LobbyGame* game = FindSelectedGame();
  if (!game) return false;
  if (game->description == ExpectedDescription(*game)) return true;
  ShowDescriptionMismatch(*game);
  return false;
}

// Each step needs the one before: the description is checked, the network rebuilt and pointed at
// the host's address, the session found and then joined. The lobby hears of it once the join has
// succeeded.
void LobbyScreen::JoinSelectedGame() {
  if (!CheckGameDescription()) return;
  const std::string address = selectedGame.host.address;
  if (TheUserSettings) {
    TheUserSettings->SetLastHost(address.c_str());
    TheUserSettings->Save();
  }
  if (!TheNetworkOwner) return;
  RebuildNetwork();
  if (!TheNetSession || !TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, address.c_str()))
    return;
  if (!SearchForSession()) {
    // A failed search or join closes the session before returning, and the player stays in the
    // lobby.
    TheNetSession->CloseSession();
    const char* lastHost = TheUserSettings ? TheUserSettings->lastHost : address.c_str();
    const std::string text = FormatCheckedArgs(GetText("FETCP_FAILTEXT"), {lastHost});
    SaveDebugLog("%s: %s\n", GetText("FETCP_FAIL"), text.c_str());
    if (GetWindowHost()) new MessageDialog(GetText("FETCP_FAIL"), text.c_str(), kMessageDelay);
    return;
  }
  const char* playerName = TheUserSettings ? TheUserSettings->playerName : "";
  // Here 0 means success, the opposite of NetHostSession above.
  if (TheNetworkOwner->NetJoinSession(playerName, 0) != 0) {
    TheNetSession->CloseSession();
    return;
  }
  nextScreen = kClientSetupScreenId;
  ReportJoinedGame();
}

void LobbyScreen::ReportJoinedGame() {
  {
    SectionHold hold(lobbyLock);
    if (!lobby) return;
    if (selectedItem) {
      std::lock_guard<std::recursive_mutex> provider(lobby->GetProvider().lock.Native());
      if (const LobbyGame* game = FindSelectedGame()) {
        // Compared once more, because the search and the join took time in which the listed game
        // may have changed.
        if (game->description != ExpectedDescription(*game)) {
          ShowDescriptionMismatch(*game);
          return;
        }
        lobby->JoinGame(static_cast<int32_t>(game->gameId));
      }
    }
  }
  // Reached after the block above has released lobbyLock, so the change of screen does not hold up
  // a worker.
  if (TheFrontEndManager) TheFrontEndManager->SetScreenWithOwner(kClientSetupScreenId, this);
}

// ---------------------------------------------------------------------------------------
// The worker threads

void LobbyScreen::ConnectToLobby() {
  statusRunning = 1;
  try {
    statusThread = std::thread([this] { RunStatusLines(); });
  } catch (const std::system_error&) {
    statusRunning = 0;
    Post(Note::Status, "GL_NOT_CREATE_STATUS_THREAD");
  }
  const uint32_t count = FetchChannelList();
  {
    // The flag changes under the lock the status thread waits with, so the wake-up cannot fall
    // between its test and its sleep.
    std::lock_guard<std::mutex> hold(wakeLock);
    statusRunning = 0;
  }
  wake.notify_all();
  if (count > 0) {
    Post(Note::Message, "GL_CHOOSE_CHANNEL", kChooseChannelDelay);
    Post(Note::Status, "GL_CHOOSE_CHANNEL");
  } else if (!Stopping()) {
    Post(Note::Message, "GL_NO_NAME_SERVER", kMessageDelay);
  }
  // Set last, since others take it as the sign that the request is over.
  connectDone = true;
}

uint32_t LobbyScreen::FetchChannelList() {
  // Posted before the request, so the drop-down has this entry even when the server gives no
  // answer. With three channels it gets four entries, and the result is 3.
  PostText(Note::Channel, noChannelText);
  // A client of its own asks the name server: nothing the main thread waits on is held.
  ClientLobby probe(kMaxFrame);
  if (probe.ListChannels(serverHost, static_cast<int>(port), serviceGameName) == 1) return 0;
  const std::vector<std::string> names = probe.GetChannelNames();
  for (const std::string& name : names) PostText(Note::Channel, CutName(name));
  return static_cast<uint32_t>(names.size());
}

// Posts a numbered line at once and another after each interval. The wait ends early when the list
// has arrived or the screen closes, so joining this thread does not take a whole interval.
void LobbyScreen::RunStatusLines() {
  for (int attempt = 1; statusRunning.load() == 1; ++attempt) {
    Post(Note::Attempt, "GL_GETTING_CHANNEL_LIST", attempt);
    std::unique_lock<std::mutex> hold(wakeLock);
    wake.wait_for(hold, std::chrono::milliseconds(kStatusIntervalMs),
                  [this] { return statusRunning.load() != 1 || Stopping(); });
  }
}

// Runs on the channel thread and works on its own copies of the strings. The new client stays
// local while it connects, so lobbyLock is not held during the slow calls and the main thread
// keeps running. Every way out clears channelBusy, without which no other channel could be chosen.
void LobbyScreen::ChangeChannel(std::string channel, std::string playerName) {
  for (uint32_t waited = 0; waited < kThreadWaitMs && !connectDone && !Stopping(); waited += kPollMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  // The old client goes before the new one connects, so the main thread finds none in between and
  // has to test for that.
  DeleteLobby();
  auto client = std::make_unique<ClientLobby>(kMaxFrame);
  const int32_t result = client->Connect(serverHost, static_cast<int>(port), serviceGameName, channel);
  PostText(Note::EnterChannel, channel);
  if (result != 0) {
    Post(Note::Message, ConnectFailureKey(result), kMessageDelay);
    {
      // Handed over although it is not connected; the rebuild that follows then fills the lists
      // from this client.
      SectionHold hold(lobbyLock);
      lobby = std::move(client);
    }
    Post(Note::Rebuild);
    channelBusy = false;
    return;
  }
  Post(Note::Status, "GL_GAME_CHANNEL_FOUND");
  if (!client->StartChannel()) {
    // The channel is left; the program goes on.
    Post(Note::Message, "GL_ERROR_RPC_THREAD", kMessageDelay);
    Post(Note::LeaveChannel);
    channelBusy = false;
    return;
  }
  bool announced = false;
  // Waits in slices of 100 ms, so a closing screen is noticed after about one slice and not after
  // the whole time.
  for (uint32_t waited = 0; waited < kAnnounceWaitMs && !announced && !Stopping(); waited += 100)
    announced = client->WaitAnnounced(100);
  if (!announced) {
    if (!Stopping()) Post(Note::Message, "GL_CONNECTION_BROKE", kMessageDelay);
    channelBusy = false;
    return;
  }
  // The login follows the announcement and comes before the handover, while no other thread can
  // reach this client.
  client->Login(playerName);
  {
    SectionHold hold(lobbyLock);
    lobby = std::move(client);
  }
  // Posted after the handover, because the main thread sends the greeting through lobby when it
  // takes this note.
  Post(Note::EnableHost);
  Post(Note::Rebuild);
  channelBusy = false;
}

void LobbyScreen::StartChannelThread() {
  for (uint32_t waited = 0; waited < kThreadWaitMs && channelBusy; waited += kPollMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  // Still entering the channel before: this choice waits for another click.
  if (channelBusy) return;
  // Assigning to a std::thread that is still joinable ends the program, so the finished one is
  // joined first. channelBusy is already false, so this wait is short.
  if (channelThread.joinable()) channelThread.join();
  selectedGameId = -1;
  AddStatusLine(GetText("GL_CHANGING_CHANNEL"));
  Disable(*joinButton);
  // Set before the thread starts, so it cannot overwrite the false that a quick worker sets at its
  // end.
  channelBusy = true;
  const std::string playerName = TheUserSettings ? TheUserSettings->playerName : "";
  try {
    // The channel and the name are captured by value, because requestedChannel may change with the
    // next click while the thread runs.
    channelThread = std::thread([this, channel = requestedChannel, playerName] { ChangeChannel(channel, playerName); });
  } catch (const std::system_error&) {
    channelBusy = false;
  }
}
