/*
 * Runs the window that is up while another player lags. ServicePlayerDropWindow creates it, passes
 * it each frame's ticks and deletes it once HandleEvent answers kCloseMe. Init copies the lagging
 * slots into laggingPlayers, MakeRows turns that list into rows, and the buttons act on it by
 * looking the slots up again by player id. Init stops the game clock and joins the game screen;
 * the destructor leaves the screen and resumes the clock, so the two have to stay paired.
 */
#include "shell/PlayerDropWindow.h"

#include <algorithm>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/GameSession.h"
#include "ui/GameScreen.h"

PlayerDropWindow* ActivePlayerDropWindow = nullptr;

namespace {

constexpr const char* kHeaderFont = "gfx\\fonts\\eurostilecond18bold.bmp";
constexpr const char* kRowFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kWidth = 300;
constexpr int32_t kGap = 16;

// Searches by id, not by a remembered index, so a slot freed or reused since the list was made
// gives nullptr instead of another player.
PlayerSlot* SlotWithId(uint32_t playerId) {
  if (!TheNetSession) return nullptr;
  for (PlayerSlot& slot : TheNetSession->slots)
    if (slot.inUse && slot.dpid == playerId) return &slot;
  return nullptr;
}

}  // namespace

PlayerDropRow::PlayerDropRow(int32_t country, const char* playerName)
    : font(GetFont(kRowFont)), countryIndex(country), name(playerName ? playerName : "") {}

int PlayerDropRow::Draw(uint32_t /*arg*/) {
  if (!font || !destination) return 0;
  font->DrawTextRightShadowed(mark, x + 140, y, destination, RgbTo16(255, 0, 0));
  font->DrawTextShadowed(name.c_str(), x + 56, y + font->cellHeight, destination, RgbTo16(208, 232, 248));
  return 0;
}

std::string PlayerDropSaveName(int32_t year) {
  const std::string stem = "scenarios\\save games\\playerdrop" + std::to_string(year);
  // The first copy has no number and the count starts at 2: with playerdrop1940.kqg and
  // playerdrop1940_2.kqg present, the result is playerdrop1940_3.kqg.
  std::string name = stem + ".kqg";
  // An earlier drop save of the same year is kept, not overwritten.
  for (int n = 2; DataFileExists(name) && n < 1000; ++n) name = stem + "_" + std::to_string(n) + ".kqg";
  return name;
}

PlayerDropWindow::PlayerDropWindow() { laggingPlayers.reserve(NetSession::kMaxPlayers); }

// The global is cleared only if it points here, so after a delete the next lagging frame builds a
// new window.
PlayerDropWindow::~PlayerDropWindow() {
  if (ActivePlayerDropWindow == this) ActivePlayerDropWindow = nullptr;
  if (TheGameScreen) TheGameScreen->RemoveWindow(this);
  // At the very start of a game the clock is left to the start-up synchronisation.
  if (TheGameTimer && TheGlobals && GetGameDate().IsAfter(TheGlobals->startDate)) TheGameTimer->Resume();
}

// Has to run before the first event is handled, because HandleEvent uses the three buttons without
// a null check.
void PlayerDropWindow::Init() {
  headerFont = GetFont(kHeaderFont);
  // The cap also keeps the loop over slots below within kMaxPlayers.
  playerCount = TheNetSession ? std::min<uint32_t>(TheNetSession->playerCount, NetSession::kMaxPlayers) : 0;
  laggingPlayers.clear();
  headerText = GetText("PLAYERLAG_HEADER");
  // The height grows with the number of players in the session, not of laggards: 4 players give 16
  // * 4 + 106 = 170.
  Dialog::Init(nullptr, kWidth, 16 * static_cast<int32_t>(playerCount) + 106, kFrameKind16, 255, false);
  Font* buttonFont = GetFont(kButtonFont);
  auto make = [&](const char* key) {
    auto button = std::make_unique<GenericButton>(GetText(key), buttonFont, 0);
    button->SetTarget(background);
    return button;
  };
  saveQuitButton = make("BTN_SAVEQUIT");
  dropContinueButton = make("BTN_DROPCONT");
  waitButton = make("HOST_DROP_MSG_CLIENT_BTN2");
  // Dropping starts out disabled; HandleEvent enables it on the host once kDropDelay ticks have
  // been counted.
  dropContinueButton->Release();
  dropContinueButton->Disable();
  // The counters were brought up to date by this frame's lag check: nothing is added again.
  for (uint32_t i = 0; TheNetSession && i < playerCount; ++i) {
    const PlayerSlot& slot = TheNetSession->slots[i];
    // A counter of 999 is passed over, one of 1000 is listed. The own slot and players already
    // marked as left never appear.
    if (static_cast<int32_t>(i) == TheNetSession->ownSlot || slot.left || slot.lagTicks < kListedLag) continue;
    laggingPlayers.push_back({slot.dpid, slot.name, slot.country});
  }
  MakeRows();
  if (TheGameScreen) TheGameScreen->AddWindow(this);
  if (TheGameTimer) TheGameTimer->Stop();
  saveRequested = 0;
  tickCount = 0;
}

// Rebuilds every row from laggingPlayers, so it must be called again after the list or a
// dropFailed flag changes. A failed drop shows as question marks in place of the exclamation
// marks.
void PlayerDropWindow::MakeRows() {
  rows.clear();
  for (const Lagging& player : laggingPlayers) {
    auto row = std::make_unique<PlayerDropRow>(player.country, player.name.c_str());
    if (player.dropFailed) row->mark = "??????";
    row->destination = background;
    rows.push_back(std::move(row));
  }
}

// Stacks the buttons upwards from the bottom edge, save-and-quit lowest. With height 170 and
// buttons 20 high, they land at 134, 98 and 62.
void PlayerDropWindow::PlaceButtons(int32_t dx, int32_t dy) {
  int32_t bottom = height - kGap;
  for (GenericButton* button : {saveQuitButton.get(), dropContinueButton.get(), waitButton.get()}) {
    if (!button) continue;
    button->SetPosition(dx + (width - button->GetWidth()) / 2, dy + bottom - button->GetHeight());
    bottom -= button->GetHeight() + kGap;
  }
}

// Turns false when the lag ends, the session stops, or its player count differs from the one taken
// in Init.
bool PlayerDropWindow::IsCurrent() const {
  return active && TheNetSession && TheNetSession->active && TheNetSession->playerCount == playerCount;
}

int PlayerDropWindow::Draw(uint32_t arg) {
  // Drawing needs positions inside the background image, while HandleEvent needs them offset by
  // the window's x and y. Both place the buttons first, so neither depends on which ran last.
  PlaceButtons(0, 0);
  if (!IsCurrent()) return 0;
  RenderFrame();
  if (headerFont && background)
    headerFont->DrawTextCenteredShadowed(headerText.c_str(), width / 2, 8, background, 0xFFFF);
  int32_t rowY = 34;
  // With 4 players the limit is 34 + 64 - 16 = 82: rows at 34 and 66 are drawn, a third at 98 is
  // left out.
  const int32_t visibleBottom = 34 + 16 * static_cast<int32_t>(playerCount) - 16;
  for (auto& row : rows) {
    if (rowY >= visibleBottom) break;
    row->x = 20;
    row->y = rowY;
    row->Draw(arg);
    rowY += PlayerDropRow::kHeight;
  }
  for (GenericButton* button : {saveQuitButton.get(), dropContinueButton.get(), waitButton.get()}) button->Draw(arg);
  Dialog::Draw(arg);
  return 0;
}

// With the counter at zero, a player has to gather kListedLag ticks again before Init would list
// it.
void PlayerDropWindow::ResetListedLag() {
  for (const Lagging& player : laggingPlayers)
    if (PlayerSlot* slot = SlotWithId(player.playerId)) slot->lagTicks = 0;
}

// Removes the players that were dropped, so whatever is left in the list tells HandleEvent to keep
// the window open. The iterator advances by hand only for entries that stay, since erase already
// returns the next one.
void PlayerDropWindow::DropListedPlayers() {
  for (auto it = laggingPlayers.begin(); it != laggingPlayers.end();) {
    PlayerSlot* slot = SlotWithId(it->playerId);
    const bool local = TheNetSession && it->playerId == TheNetSession->localPlayerId;
    if (local || !slot) {
      ++it;
      continue;
    }
    // A player the session could not drop stays listed and in the game.
    if (!TheNetworkOwner || !TheNetworkOwner->NetDropPlayer(it->playerId)) {
      SaveDebugLog("Dropping player %s failed; the player stays in the game\n", it->name.c_str());
      it->dropFailed = true;
      ++it;
      continue;
    }
    // Marking the slot as left keeps Init from listing this player in a later window.
    slot->left = 1;
    slot->ready = 0;
    slot->lagTicks = 0;
    it = laggingPlayers.erase(it);
  }
}

void PlayerDropWindow::RequestSave() {
  if (!TheGameSession) return;
  // If the name is refused, neither flag is set and the window stays open with its buttons usable.
  if (!TheGameSession->SetName(PlayerDropSaveName(GetGameDate().year).c_str())) return;
  TheGameSession->SavePending = 1;
  saveRequested = 1;
}

int PlayerDropWindow::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  PlaceButtons(x, y);
  if (event->GetType() == CKQEVT_TICK_ANIMATIONS) {
    tickCount += reinterpret_cast<const TickAnimationsPayload*>(event->GetPayload())->ticks;
    // The count includes the current event: with 30 ticks per event the button is enabled on the
    // 33rd, at 990.
    if (tickCount >= kDropDelay && TheNetSession && TheNetSession->host) dropContinueButton->Enable();
  }
  // Tested before the buttons, so a click arriving with a stale session only closes the window and
  // drops nobody.
  if (!IsCurrent()) {
    ResetListedLag();
    return kCloseMe;
  }
  // Reached on the event after the save click. Standing ahead of the button loop, it also keeps a
  // second click from requesting another save.
  if (saveRequested) {
    auto* winner = new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId);
    winner->Record().winner = static_cast<uint32_t>(-1);
    PostEventNetLocal(winner);
    return kCloseMe;
  }
  bool taken = false;
  for (GenericButton* button : {saveQuitButton.get(), dropContinueButton.get(), waitButton.get()}) {
    if (button->HandleEvent(event) == kNotHandled) continue;
    // A button may handle an event without being clicked. That is remembered so the event does not
    // go on to the dialog as well.
    taken = true;
    if (!button->clicked) continue;
    if (button == saveQuitButton.get()) {
      RequestSave();
      return kConsumed;
    }
    if (button == dropContinueButton.get()) {
      DropListedPlayers();
      ResetListedLag();
      // A player that could not be dropped keeps the window open, marked in its row.
      if (!laggingPlayers.empty()) {
        MakeRows();
        return kConsumed;
      }
      return kCloseMe;
    }
    // Only the wait button gets here: the counters restart and the window closes with everyone
    // still in the game.
    ResetListedLag();
    return kCloseMe;
  }
  if (taken) return kConsumed;
  return Dialog::HandleEvent(event);
}

void ServicePlayerDropWindow(bool lagging, uint32_t ticks) {
  if (lagging && !ActivePlayerDropWindow) {
    ActivePlayerDropWindow = new PlayerDropWindow();
    ActivePlayerDropWindow->Init();
  }
  PlayerDropWindow* window = ActivePlayerDropWindow;
  if (!window) return;
  // Set before the tick is handled, so that IsCurrent already fails in this call when the lag is
  // over.
  window->active = lagging ? 1 : 0;
  // The window's own clock; the lag's end closes it at once.
  TickAnimationsEvent tick(CKQEVT_TICK_ANIMATIONS, kBroadcastId);
  tick.Record().ticks = ticks;
  if (window->HandleEvent(&tick) == kCloseMe) delete window;
}
