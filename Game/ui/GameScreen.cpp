#include "ui/GameScreen.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/DataPath.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "ui/ConsoleWindow.h"
#include "ui/DotLayer.h"
#include "ui/GotoBox.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/MessageLogWindow.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/MapView.h"
#include "world/Minimap.h"

GameScreen* TheGameScreen = nullptr;

namespace {
// Null until a handler is set; HandleInput then answers 0 for an event no window took.
int (*g_frontEndInput)(CKQEvent* event) = nullptr;
}  // namespace

void SetFrontEndInputHandler(int (*handler)(CKQEvent* event)) { g_frontEndInput = handler; }

// Emptying the table makes the old numbers stale, so both are stored anew for SetCursor to use.
void GameScreen::ReloadCursors() {
  Display::ClearCursorImages();
  inactiveCursor = AddCursorImage("gfx\\interface\\cursor_inactive.bmp");
  activeCursor = AddCursorImage("gfx\\interface\\cursor_active.bmp");
}

// The first caller gets true and clears the token; later callers get false until it is armed
// again, so two overlapping elements can't both take the hover.
bool GameScreen::TakeHoverToken() {
  if (!hoverToken) return false;
  hoverToken = 0;
  return true;
}

void GameScreen::PassToConsole(CKQEvent* event) {
  if (TheConsoleWindow) TheConsoleWindow->HandleEvent(event);
}

std::optional<bool> GameScreen::IsLocalPlayerAtWar() {
  if (!TheLocalPlayer) return std::nullopt;
  return TheLocalPlayer->GetCountry()->IsAtWar();
}

// Any number but 0 shows the inactive cursor.
void GameScreen::SetCursor(int32_t n) { SetCursorImage(n == 0 ? activeCursor : inactiveCursor); }

void GameScreen::AddWindow(UIElement* window) {
  if (window) windows.AddTail(window);
}

// The head of the list is the bottom, so this window starts beneath those already open.
void GameScreen::AddWindowFirst(UIElement* window) {
  if (window) windows.AddHead(window);
}

void GameScreen::RemoveWindow(UIElement* window) { windows.Remove(window); }

void GameScreen::AddInputListener(UIElement* listener) {
  // A listener listed twice would be offered the same event twice whenever it answers 0.
  if (listener && std::find(inputListeners.begin(), inputListeners.end(), listener) == inputListeners.end())
    inputListeners.push_back(listener);
}

void GameScreen::RemoveInputListener(UIElement* listener) { std::erase(inputListeners, listener); }

GameScreen::~GameScreen() {
  delete dotLayer;
  dotLayer = nullptr;
}

void GameScreen::SetDotLayer(DotLayer* layer) {
  // Setting the layer already held must do nothing: the delete below would free it and leave the
  // slot pointing at freed memory.
  if (layer == dotLayer) return;
  delete dotLayer;
  dotLayer = layer;
}

// The address decides, so a layer that was replaced earlier can't take its successor with it.
void GameScreen::FreeDotLayer(const DotLayer* layer) {
  if (!layer || layer != dotLayer) return;
  delete dotLayer;
  dotLayer = nullptr;
}

void GameScreen::AddInterfaceButton(InterfaceButton* button) {
  if (button && std::find(interfaceButtons.begin(), interfaceButtons.end(), button) == interfaceButtons.end())
    interfaceButtons.push_back(button);
}

void GameScreen::RemoveInterfaceButton(InterfaceButton* button) { std::erase(interfaceButtons, button); }

int32_t GameScreen::FindInterfaceButtonAt(int32_t px, int32_t py) const {
  // Where buttons overlap, the one added first wins.
  for (InterfaceButton* button : interfaceButtons)
    if (button->HitTest(px, py)) return button->id;
  return -1;
}

// The buttons' answers are dropped: a tick goes to each of them and is never reported as taken.
int GameScreen::HandleEvent(CKQEvent* event) {
  // A copy: a button's listener may change the list.
  if (event && event->GetType() == CKQEVT_TIMER_TICK_LOOP)
    for (InterfaceButton* button : std::vector<InterfaceButton*>(interfaceButtons)) button->HandleEvent(event);
  return 0;
}

namespace {

constexpr int32_t kFastestSpeed = 7;
constexpr const char* kWaitingFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// The key of a key event; -1 for any other event.
int32_t KeyOf(CKQEvent* event) {
  // The size is checked before the cast so that a short payload isn't read past its end.
  if (event->GetType() != CKQEVT_KEYUP || event->GetSize() < sizeof(InputPayload)) return -1;
  return static_cast<int32_t>(reinterpret_cast<const InputPayload*>(event->GetPayload())->keyCode);
}

// The new speed's text to every other player, sender this machine's slot.
void AnnounceSpeed(const char* text) {
  // With three players and own slot 1, slots 0 and 2 each get an event of their own. The own slot
  // is left out because HandleSpeedKey writes the line to this machine's log itself.
  const NetworkFacts* net = GetNetworkFacts();
  if (!net || !net->active) return;
  for (uint32_t slot = 0; slot < net->playerCount; ++slot)
    if (static_cast<int32_t>(slot) != net->ownSlot)
      ExecEventNetOnly(new ChatStringEvent(text, static_cast<uint32_t>(net->ownSlot), slot, 0));
}

// A click on the open log band never picks the map beneath it. The minimap beside the band,
// in the same rows, still takes its clicks.
bool IsClickOnLogBand(CKQEvent* event) {
  const uint16_t type = event->GetType();
  const bool click = type == CKQEVT_MOUSELBUP || type == CKQEVT_MOUSERBUP || type == CKQEVT_MOUSELBDOWN ||
                     type == CKQEVT_MOUSERBDOWN || type == CKQEVT_MOUSELBDOUBLECLICK;
  return click && TheMessageLogWindow && TheLocalPlayer && TheLocalPlayer->IsMapPanelActive() &&
         EventX(event) >= MessageLogWindow::kBandLeft && TheMessageLogWindow->HitTest(EventX(event), EventY(event));
}

}  // namespace

// Acts on the key's release, with Ctrl still down at that moment. The answer 3 also covers a key
// that changes nothing, which keeps it from the handlers further on in HandleInput.
int GameScreen::HandleSpeedKey(CKQEvent* event) {
  const int32_t key = KeyOf(event);
  if ((key != '+' && key != '-') || !TheInputState.ctrlDown) return 0;
  if (!IsAuthority() || !TheUserSettings) return 3;
  uint32_t& speed = TheUserSettings->gameSpeed;
  // The speed runs from 0 to 7. At either end the function leaves without a log line or a network
  // message, and the test for 0 keeps the unsigned value from wrapping round.
  if (key == '+' && speed < static_cast<uint32_t>(kFastestSpeed)) ++speed;
  else if (key == '-' && speed > 0) --speed;
  else return 3;
  char textKey[32];
  // Going up from 3 gives speed 4 and the text key GAMESPEED4.
  std::snprintf(textKey, sizeof textKey, "GAMESPEED%u", speed);
  const char* text = GetText(textKey);
  if (TheMessageLogWindow) TheMessageLogWindow->Add(std::make_unique<MessageLogEntry>(text), -1);
  AnnounceSpeed(text);
  return 3;
}

int GameScreen::HandleInput(CKQEvent* event) {
  if (!event) return 0;
  // The console sees its keys first, whatever else is open.
  int answer = TheConsoleWindow ? TheConsoleWindow->HandleEvent(event) : 0;
  // The in-game menu is modal.
  if (TheInGameMenu) return answer ? answer : TheInGameMenu->HandleEvent(event);
  if (!answer && gotoBox && IsGameRunning() && !(TheLocalPlayer && TheLocalPlayer->chatWindow))
    answer = gotoBox->HandleEvent(event);
  if (!IsGameRunning()) {
    if (answer) return answer;
    if (int result = windows.HandleEvent(event)) return result;
    return g_frontEndInput ? g_frontEndInput(event) : 0;
  }
  // The speed keys act whatever an earlier handler answered.
  if (int speed = HandleSpeedKey(event)) return speed;
  // The local player's open context menu first.
  if (!answer && TheLocalPlayer) answer = TheLocalPlayer->RouteContextMenuEvent(event);
  if (!answer)
    for (InterfaceButton* button : std::vector<InterfaceButton*>(interfaceButtons))
      if (button->id == kPauseButtonId) {
        answer = button->HandleEvent(event);
        break;
      }
  if (!answer) answer = HandleChatInput(event);
  if (!answer) answer = windows.HandleEvent(event);
  if (!answer && TheLocalPlayer && IsTutorialGame()) answer = TheLocalPlayer->FilterEvent(event);
  if (!answer && TheMessageLogWindow && TheLocalPlayer && TheLocalPlayer->IsMapPanelActive())
    answer = TheMessageLogWindow->HandleEvent(event);
  // A copy: a button's listener may change the list.
  if (!answer)
    for (InterfaceButton* button : std::vector<InterfaceButton*>(interfaceButtons))
      if ((answer = button->HandleEvent(event)) != 0) break;
  if (!answer && IsClickOnLogBand(event)) return 0;
  // The map's own objects see nothing while a context menu is open: a key or a release over
  // the menu stays off the map.
  const bool menuOpen = TheLocalPlayer && TheLocalPlayer->contextMenu;
  const UIElement* minimap = TheMap ? TheMap->GetMinimap() : nullptr;
  if (!answer)
    for (UIElement* listener : std::vector<UIElement*>(inputListeners)) {
      if (menuOpen && (listener == TheMapView || (minimap && listener == minimap))) continue;
      if ((answer = listener->HandleEvent(event)) != 0) break;
    }
  return answer;
}

void GameScreen::LoadSkin() {
  gotoBox = std::make_unique<GotoBox>();
  plate = std::make_unique<Drawable>("gfx\\interface\\topbar_plate.bmp");
  const LocalPlayer* country = TheLocalPlayer;
  const std::pair<std::unique_ptr<Drawable>*, const char*> pictures[] = {
      {&topBar, "topbar.bmp"}, {&sidebarBackground, "sidebar_A.bmp"}, {&fullScreenBackground, "fullscreen.bmp"}};
  for (const auto& [picture, file] : pictures) {
    const std::string fallback = std::string("gfx\\skins\\default\\") + file;
    std::string path = country ? std::string("gfx\\skins\\") + country->GetCountry()->tag + "\\" + file : fallback;
    // A skin folder may hold only some of the pictures.
    if (!DataFileExists(path)) path = fallback;
    *picture = std::make_unique<Drawable>(path.c_str());
  }
  skinCountry = country ? static_cast<int32_t>(country->GetCountry()->GetIndex()) : -1;
}

int32_t GameScreen::GetTopBarBottom() {
  if (!topBar) LoadSkin();
  return topBar ? topBar->y + topBar->GetHeight() : 0;
}

void GameScreen::DrawFrame() {
  const int32_t localCountry = TheLocalPlayer ? static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex()) : -1;
  if (!topBar || skinCountry != localCountry) LoadSkin();
  const int32_t below = topBar->GetHeight();
  topBar->SetPosition(0, 0);
  sidebarBackground->SetPosition(0, below);
  fullScreenBackground->SetPosition(0, below);
  topBar->Draw(0);
  if (TheLocalPlayer && !TheLocalPlayer->IsMapPanelActive()) fullScreenBackground->Draw(0);
  else sidebarBackground->Draw(0);
  plate->SetPosition(kPlateX, 0);
  plate->Draw(0);
}

int GameScreen::Draw(uint32_t arg) {
  if (arg == kDrawFrame) {
    // Whatever was on the screen before the game (the loading picture) must not stay
    // beside the map.
    if (CImage* buffer = Display::backBuffer) buffer->ClearRect(0, 0, kSidebarWidth - 1, buffer->height - 1);
    if (IsGameRunning()) DrawFrame();
    return 0;
  }
  if (IsGameRunning() && IsMultiplayerGame() && IsWaitingForPlayers())
    if (Font* font = GetFont(kWaitingFont)) {
      char text[256];
      ToUpperText(GetText("WAITING_FOR_PLAYERS"), text);
      font->DrawTextShadowed(text, 256, 380, Display::backBuffer, 0xFFFF);
    }
  // The log band and the buttons stand under the windows.
  if (TheMessageLogWindow && IsGameRunning() && TheLocalPlayer && TheLocalPlayer->IsMapPanelActive())
    TheMessageLogWindow->Draw(0);
  for (InterfaceButton* button : interfaceButtons) button->Draw(0);
  // The pause text over the map, under the windows.
  if (IsGameRunning() && TheLocalPlayer && TheLocalPlayer->pauseWindow) TheLocalPlayer->pauseWindow->Draw(0);
  ResetScreenSpans();
  windows.DrawAll(0);
  if (gotoBox && IsGameRunning()) gotoBox->Draw(0);
  return 0;
}

bool GameScreen::IsPointCovered(int32_t px, int32_t py) const {
  // No window covers what lies beyond the screen.
  if (px < 0 || py < 0 || px >= GetScreenWidth() || py >= GetScreenHeight()) return false;
  return !IsScreenPointFree(px, py);
}
