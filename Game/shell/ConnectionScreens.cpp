/*
 * Three screens lead the player from a name to a hosted or joined game, sharing the global network
 * owner and session. The game choice and address screens rebuild the session when constructed and
 * initialise the connection; hosting, searching and joining rely on that order. Each Update gives
 * the event to the base class first, then to its own controls. It returns 1 once nextScreen is set
 * or forward is cleared for going back, and 3 when hosting or joining failed, with nextScreen left
 * as it was.
 */
#include "shell/ConnectionScreens.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/DropDown.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/TextInput.h"
#include "engine/UIEventTypes.h"
#include "engine/WindowHost.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"

namespace {

constexpr const char* kBigButton = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kSmallButton = "GFX\\interface\\frontend\\btn_frontend.bmp";
constexpr const char* kDoubleBox = "GFX\\interface\\frontend\\box_doublesize.bmp";
constexpr const char* kTripleBox = "GFX\\interface\\frontend\\box_triplesize.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kInputFont = "gfx\\fonts\\eurostilecond18bold.bmp";
constexpr const char* kAddressCaptionFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kCentreX = 512;
constexpr int32_t kEscape = 14;
constexpr uint32_t kTcpIp = 1;
constexpr int32_t kFailureDelay = 4;
constexpr int32_t kInputWidth = 115;
constexpr int32_t kNameLength = 16;
constexpr int32_t kAddressLength = 32;
constexpr int32_t kLobbyScreen = 13;

void DefaultSearchWait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// SearchForSession waits through this pointer, so a replacement set by SetSearchWait changes the
// length of the whole search. Passing null there brings the real sleep back.
AddressScreen::SearchWait g_searchWait = DefaultSearchWait;

// A front-end button centred on the screen with its caption engraved in its own picture.
std::unique_ptr<Button> MakeButton(const char* picture, const char* captionKey, char hotkey, int32_t y) {
  // The picture is loaded before its width is used: a picture 200 wide starts at 512 - 100 = 412.
  // The caption is engraved last, into the loaded picture.
  auto button = std::make_unique<Button>(picture, 0, hotkey);
  button->ReloadImage();
  button->SetFrameCount(4);
  button->SetFrame(0);
  button->SetPosition(kCentreX - button->GetWidth() / 2, y);
  DrawEngravedText(captionKey, button.get(), GetFont(kCaptionFont));
  return button;
}

// A box centred on the screen with its caption drawn into its own picture.
std::unique_ptr<Drawable> MakeBox(const char* picture, const char* captionKey, int32_t y, int32_t captionY,
                                  uint16_t colour, const char* font) {
  auto box = std::make_unique<Drawable>(picture);
  box->ReloadImage();
  box->SetPosition(kCentreX - box->GetWidth() / 2, y);
  // Without the font or the picture the box is still returned, just without a caption.
  if (Font* f = GetFont(font); f && box->image)
    f->DrawTextCentered(GetText(captionKey), box->GetWidth() / 2, captionY, box->image, colour);
  return box;
}

std::unique_ptr<TextInput> MakeInput(const Drawable& box, int32_t maxLength, const char* text) {
  // The field's place is worked out once from the box's corner, so the box must already be
  // positioned, and moving it later would leave the field behind.
  auto input = std::make_unique<TextInput>(box.x + 30, box.y + 38, kInputWidth, maxLength, GetFont(kInputFont),
                                           Display::backBuffer, text);
  input->SetColorCode("%000");
  // Typing goes on after what is there.
  input->caret = input->GetLength();
  return input;
}

// HandleEvent must run before clicked is read, since it processes the event. An event the button
// takes without being clicked gives false, so the caller goes on to its next button.
bool Clicked(Button& button, CKQEvent* event) { return button.HandleEvent(event) != 0 && button.clicked; }

// Disable is called only on the change from enabled to disabled, because the screens call this
// again on many events.
void SetEnabled(Button& button, bool enabled) {
  if (enabled)
    button.Enable();
  else if (!button.disabled)
    button.Disable();
}

void DrawButtons(std::unique_ptr<Button>* buttons, int count, const Button* withoutShadow = nullptr) {
  for (int i = 0; i < count; ++i) {
    Button& b = *buttons[i];
    // The shadow fits the big button picture; the game choice screen passes its small Join button
    // here to be left out.
    if (&b != withoutShadow) DrawFrontEndShadow(FrontEndShadows.bigButton, b.x, b.y);
    b.Draw(0);
  }
}

// The buttons under the pointer highlight at once.
void PostPointer() {
  if (!TheScheduler) return;
  const Point mouse = GetMousePosition();
  PostEvent(MakeInputEvent(CKQEVT_MOUSEMOVE, 0, 0, mouse.x, mouse.y));
}

// Both are tested because an owner can exist without a session, for instance when NetCreateSession
// produced none.
bool HaveSession() { return TheNetworkOwner && TheNetSession; }

const char* PlayerName() { return TheUserSettings ? TheUserSettings->playerName : ""; }

// A titled message in the game screen's window list, which frees it.
void ShowFailure(const char* title, const std::string& text) {
  // With no window host there is nothing to show a dialog in, so the message goes to the debug log
  // instead.
  if (!GetWindowHost()) {
    SaveDebugLog("%s: %s\n", title, text.c_str());
    return;
  }
  new MessageDialog(title, text.c_str(), kFailureDelay);
}

}  // namespace

// The session is closed before it is destroyed, and TheNetSession is read again after creation
// because it may then be null. Callers must therefore test it again and keep no pointer to the old
// session across this call.
void RebuildNetwork() {
  if (!TheNetworkOwner) return;
  if (TheNetSession) {
    TheNetSession->CloseSession();
    TheNetworkOwner->NetDestroySession();
  }
  TheNetworkOwner->NetCreateSession();
  if (TheNetSession) TheNetworkOwner->NetEnumConnections();
}

// The count is cleared in each round, so a true result means a game answered in that very round.
// The caller is blocked meanwhile: an answer in the third round returns after about 300 ms, and no
// answer at all costs 101 * 100 ms, about 10 seconds.
bool SearchForSession() {
  if (!TheNetworkOwner || !TheNetSession) return false;
  for (int round = 0; round < AddressScreen::kSearchRounds; ++round) {
    TheNetworkOwner->NetSetSessionCount(0);
    TheNetworkOwner->NetEnumSessions();
    g_searchWait(AddressScreen::kSearchWaitMs);
    if (TheNetworkOwner->NetGetSessionCount() != 0) return true;
  }
  return false;
}

// Both values must match: the same version with different data still counts as a foreign game.
bool IsOwnVersion(const SessionDescription& session) {
  return session.checksum == NetDataChecksum && session.version == NetSession::kVersionWord;
}

// ---------------------------------------------------------------------------------------
// Connection screen

namespace {

struct ConnectionButton {
  const char* captionKey;
  char hotkey;
  uint32_t nextScreen;
};

// The rows must stay in the order of ConnectionScreen::ButtonIndex, which indexes them. The last
// row's screen is not used, as Back clears forward instead.
constexpr ConnectionButton kConnectionButtons[ConnectionScreen::kButtonCount] = {
    {"FECONNBTN_IPX", 'l', kGameChoiceScreenId},
    {"FECONNBTN_GRISLINK", 'e', kLobbyScreen},
    {"FECONNBTN_TCPIP", 'i', kAddressScreenId},
    {"FEBTN_BACK", kEscape, 0},
};

}  // namespace

ConnectionScreen::ConnectionScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  // The copy is cut to 63 characters and a terminator. The input field below starts from this
  // copy, not from the settings.
  std::snprintf(playerName, sizeof playerName, "%s", PlayerName());
  for (int i = 0; i < kButtonCount; ++i)
    buttons[i] = MakeButton(kBigButton, kConnectionButtons[i].captionKey, kConnectionButtons[i].hotkey, 350 + 40 * i);
  nameBox = MakeBox(kDoubleBox, "FECONN_ENTERNAME", 510, 11, 0, kCaptionFont);
  nameInput = MakeInput(*nameBox, kNameLength, playerName);
  PostPointer();
}

ConnectionScreen::~ConnectionScreen() = default;

void ConnectionScreen::TakeName() { std::snprintf(playerName, sizeof playerName, "%s", nameInput->text.get()); }

int ConnectionScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  // The name field gets the event before the buttons, so a key it takes cannot also act as one of
  // their hotkeys.
  if (int result = nameInput->HandleEvent(event)) {
    // Enter keeps the name and the screen.
    if (nameInput->entered) {
      // The flag is cleared here, otherwise the next event the field takes would count as Enter
      // again.
      nameInput->entered = false;
      TakeName();
    }
    return result;
  }
  for (int i = 0; i < kButtonCount; ++i) {
    if (!Clicked(*buttons[i], event)) continue;
    if (i == kBack)
      forward = 0;
    else
      nextScreen = kConnectionButtons[i].nextScreen;
    // The name is taken for every button, Back included, so text typed without Enter is not lost.
    TakeName();
    return 1;
  }
  return 0;
}

int ConnectionScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  // The shadow goes first so that the box covers it, and the input comes after the box it lies on.
  DrawFrontEndShadow(FrontEndShadows.doubleBox, nameBox->x, nameBox->y);
  nameBox->Draw(0);
  nameInput->Draw(0);
  DrawButtons(buttons, kButtonCount);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Game choice screen

GameChoiceScreen::GameChoiceScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  buttons[kHost] = MakeButton(kBigButton, "FETCPIPXBTN_HOST", 'h', 350);
  gameBox = MakeBox(kTripleBox, "FETCPIPX_CHOOSEGAME", 390, 10, 0xFFFF, kCaptionFont);
  buttons[kJoin] = MakeButton(kSmallButton, "FETCPIPXBTN_JOIN", 'j', 454);
  buttons[kJoin]->Disable();
  buttons[kBack] = MakeButton(kBigButton, "FEBTN_BACK", kEscape, 510);
  gameList = std::make_unique<DropDown>(150, 200, 0);
  gameList->SetPosition(gameBox->x + 14, gameBox->y + 26);
  if (TheGameTimer) TheGameTimer->Stop();
  // The old session goes before the connection is initialised, as the initialisation belongs to
  // the new one. No address is given here, unlike in AddressScreen::Join.
  RebuildNetwork();
  if (HaveSession()) TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, nullptr);
}

GameChoiceScreen::~GameChoiceScreen() = default;

void GameChoiceScreen::AddGame(const char* name, int32_t sessionIndex) { gameList->AddItem(name, sessionIndex, true); }

void GameChoiceScreen::AddForeignGame(const char* name) { gameList->AddText(name); }

// The value stored with a game is its position in sessions, with foreign games counted too: after
// a foreign game at 0, an own game at 1 gets the value 1. Update hands that value to
// NetJoinSession, so it must not become a count of selectable rows.
void GameChoiceScreen::ListFoundGames() {
  if (!TheNetSession) return;
  const auto& found = TheNetSession->sessions;
  for (size_t i = 0; i < found.size(); ++i) {
    if (IsOwnVersion(found[i]))
      AddGame(found[i].name.c_str(), static_cast<int32_t>(i));
    else
      AddForeignGame(found[i].name.c_str());
  }
}

int GameChoiceScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) {
    // The base class has taken the event, so the Host button will not see it and would otherwise
    // stay pressed.
    if (buttons[kHost]->IsDown()) buttons[kHost]->Release();
    return result;
  }
  if (HaveSession()) TheNetworkOwner->NetEnumSessions();
  ListFoundGames();
  if (int result = gameList->HandleEvent(event)) return result;
  // A selected value of -1 means that no game is chosen, and Join stays disabled until one is.
  SetEnabled(*buttons[kJoin], gameList->GetSelectedValue() != -1);
  // While the list is open the buttons get no events, so a click meant for the list cannot press
  // one of them.
  if (!gameList->IsCollapsed()) return 0;
  if (Clicked(*buttons[kHost], event)) {
    // The two calls report success differently: NetHostSession by a true result, NetJoinSession
    // further down by 0.
    if (HaveSession() && TheNetworkOwner->NetHostSession(PlayerName(), 0)) {
      TheNetworkOwner->NetResetPlayers();
      nextScreen = kHostSetupScreenId;
      return 1;
    }
    // A failed attempt replaces the session, so the next try does not start from the one that
    // failed.
    RebuildNetwork();
    return 3;
  }
  if (!buttons[kJoin]->disabled && Clicked(*buttons[kJoin], event)) {
    if (HaveSession() && TheNetworkOwner->NetJoinSession(PlayerName(), gameList->GetSelectedValue()) == 0) {
      nextScreen = kClientSetupScreenId;
      return 1;
    }
    RebuildNetwork();
    return 3;
  }
  if (Clicked(*buttons[kBack], event)) {
    forward = 0;
    return 1;
  }
  return 0;
}

int GameChoiceScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  DrawFrontEndShadow(FrontEndShadows.tripleBox, gameBox->x, gameBox->y);
  gameBox->Draw(0);
  DrawButtons(buttons, kButtonCount, buttons[kJoin].get());
  gameList->Draw(0);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Address screen

void AddressScreen::SetSearchWait(SearchWait wait) { g_searchWait = wait ? wait : DefaultSearchWait; }

AddressScreen::AddressScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  buttons[kHost] = MakeButton(kBigButton, "FETCPIPXBTN_HOST", 'h', 350);
  buttons[kJoin] = MakeButton(kBigButton, "FETCPIPXBTN_JOIN", 'j', 390);
  buttons[kBack] = MakeButton(kBigButton, "FEBTN_BACK", kEscape, 430);
  addressBox = MakeBox(kDoubleBox, "FETCPIPX_IPADDRESS", 470, 11, 0xFFFF, kAddressCaptionFont);
  addressInput = MakeInput(*addressBox, kAddressLength, TheUserSettings ? TheUserSettings->lastHost : "");
  // Join needs an address, so it starts disabled when no last host was kept.
  SetEnabled(*buttons[kJoin], addressInput->GetLength() != 0);
  RebuildNetwork();
  if (HaveSession()) TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, nullptr);
}

AddressScreen::~AddressScreen() = default;

// This only updates the settings object; of the callers here, Join alone also calls Save.
void AddressScreen::KeepAddress() {
  if (TheUserSettings) TheUserSettings->SetLastHost(addressInput->text.get());
}

int AddressScreen::Host() {
  if (HaveSession() && TheNetworkOwner->NetHostSession(PlayerName(), 0)) {
    TheNetworkOwner->NetResetPlayers();
    KeepAddress();
    nextScreen = kHostSetupScreenId;
    return 1;
  }
  RebuildNetwork();
  return 3;
}

// The address is kept and saved before anything can fail, so a failed try still leaves it for next
// time. The session is then rebuilt and initialised with the typed address, which has to happen
// before the search. Each failure returns 3 and leaves the player on this screen's choices.
int AddressScreen::Join() {
  // The socket library of this platform needs no start-up: there is nothing to check.
  KeepAddress();
  if (TheUserSettings) TheUserSettings->Save();
  if (!TheNetworkOwner) return 3;
  RebuildNetwork();
  if (!TheNetSession) return 3;
  if (!TheNetworkOwner->NetInitConnection(kTcpIp, NetSession::kInitProvider, addressInput->text.get())) return 3;
  const bool found = SearchForSession();
  const char* address = TheUserSettings ? TheUserSettings->lastHost : addressInput->text.get();
  if (!found) {
    TheNetSession->CloseSession();
    ShowFailure(GetText("FETCP_FAIL"), FormatCheckedArgs(GetText("FETCP_FAILTEXT"), {address}));
    return 3;
  }
  // The search was made for one address, so the first answer is the one checked, and the same
  // index 0 is joined below.
  if (!IsOwnVersion(TheNetSession->sessions[0])) {
    ShowFailure(GetText("FETCP_FAIL"), GetText("GL_WRONG_VERSION"));
    return 3;
  }
  if (TheNetworkOwner->NetJoinSession(PlayerName(), 0) == 0) {
    nextScreen = kClientSetupScreenId;
    return 1;
  }
  TheNetSession->CloseSession();
  return 3;
}

int AddressScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  // A host name may hold the hotkeys' letters: while the field is typed in, only Escape
  // reaches the buttons.
  const bool typing =
      event->GetType() == CKQEVT_KEYUP && addressInput->focused && EventKeyCode(event) != kEscape;
  // Without this test the h in a typed "home" would start hosting and a j would try to join. Other
  // events, such as mouse clicks, reach the buttons before the field.
  if (!typing) {
    if (Clicked(*buttons[kHost], event)) return Host();
    if (!buttons[kJoin]->disabled && Clicked(*buttons[kJoin], event)) return Join();
    if (Clicked(*buttons[kBack], event)) {
      KeepAddress();
      forward = 0;
      return 1;
    }
  }
  const int result = addressInput->HandleEvent(event);
  if (result == 0) {
    // Join follows the field's length on events the field leaves alone, so after a typed letter it
    // changes with the next such event.
    SetEnabled(*buttons[kJoin], addressInput->GetLength() != 0);
    return 0;
  }
  if (addressInput->entered) {
    addressInput->entered = false;
    KeepAddress();
  }
  return result;
}

int AddressScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  DrawFrontEndShadow(FrontEndShadows.doubleBox, addressBox->x, addressBox->y);
  addressBox->Draw(0);
  addressInput->Draw(0);
  DrawButtons(buttons, kButtonCount);
  return 0;
}
