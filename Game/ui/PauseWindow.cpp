#include "ui/PauseWindow.h"

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/UiTimer.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "ui/ChatSlots.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kShortcutText = "Shortcut Pause/Break";
constexpr const char* kPauseFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kPauseAvailableYears = 5;

// The size is tested before the cast, so a payload too small for the record is not read; such an
// event counts as slot 0.
uint32_t PauseSlot(const CKQEvent* event) {
  if (event->GetPayloadCapacity() < sizeof(PausePayload)) return 0;
  return reinterpret_cast<const PausePayload*>(event->GetPayload())->playerSlot;
}

uint32_t OwnSlot() {
  const NetworkFacts* net = GetNetworkFacts();
  return net ? static_cast<uint32_t>(net->ownSlot) : 0;
}

void StopClock() {
  if (TheGameTimer) TheGameTimer->running.store(0, std::memory_order_release);
}

}  // namespace

PauseWindow::PauseWindow(LocalPlayer* windowOwner) : owner(windowOwner) {}

PauseWindow::~PauseWindow() = default;

// A country without a game screen has no button set, so the pause must work with this doing
// nothing.
void PauseWindow::SetButtonTooltip(const char* upper) {
  if (!owner || !owner->buttons) return;
  if (InterfaceButton* button = owner->buttons->GetButton(kPauseButton)) button->SetTooltipTexts(upper, kShortcutText);
}

void PauseWindow::SetPaused(bool on) {
  paused = on;
  // The clock asks the player's facts whether it may go again.
  if (owner) owner->pauseWindowShown = on ? 1 : 0;
}

void PauseWindow::Pause() {
  SetPaused(true);
  StopClock();
}

// The flag is cleared before the clock is asked to go, because the clock looks at it.
void PauseWindow::Resume() {
  SetPaused(false);
  if (TheGameTimer) TheGameTimer->Resume();
}

int PauseWindow::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  // Tested before the paused branch, since HandlePaused does not deal with this type. A second
  // unpause changes nothing but is still answered with 3.
  if (type == CKQEVT_UNPAUSE) {
    if (paused) {
      starting = true;
      Resume();
      countdown.reset();
    }
    return 3;
  }
  if (paused) return HandlePaused(event);
  // Another machine's reminder is not this player's: it passes on.
  if (type == CKQEVT_PAUSEADD && PauseSlot(event) == OwnSlot()) {
    if (owner && owner->buttons) owner->buttons->UpdateButton(kPauseButton);
    SetButtonTooltip("Pause Available");
    return 3;
  }
  if (type != CKQEVT_PAUSE) return 0;
  pausingPlayer = PauseSlot(event);
  if (IsNetworkActive()) {
    // The clock stops at the next event, on every machine alike.
    SetButtonTooltip(GetText("NOPAUSE"));
    countdown = std::make_unique<UiTimer>(0, nullptr);
    SetPaused(true);
    starting = true;
  } else {
    pauseText = GetText("PAUSE");
    starting = false;
    countdown.reset();
    Pause();
  }
  return 3;
}

int PauseWindow::HandlePaused(CKQEvent* event) {
  if (event->GetType() == CKQEVT_PAUSE) {
    // During the protected time only the pausing player may lift the pause.
    if (PauseSlot(event) == pausingPlayer || !countdown) {
      auto* unpause = new PauseEvent(CKQEVT_UNPAUSE, kBroadcastId);
      unpause->Record().playerSlot = OwnSlot();
      PostEventNetLocal(unpause);
    }
    return 3;
  }
  if (starting && countdown && countdown->IsExpired()) {
    countdown.reset();
    starting = false;
    StopClock();
    const ChatSlots* slots = GetChatSlots();
    const int32_t pauserCountry =
        slots && pausingPlayer < static_cast<uint32_t>(ChatSlots::kSlotCount)
            ? slots->Get(static_cast<int32_t>(pausingPlayer)).country
            : -1;
    if (owner && pauserCountry == static_cast<int32_t>(owner->GetCountry()->GetIndex())) {
      auto* reminder = new PauseEvent(CKQEVT_PAUSEADD, kBroadcastId);
      reminder->Record().playerSlot = OwnSlot();
      GameDate at = event->GetPayload()->stamp;
      at.year = static_cast<int16_t>(at.year + kPauseAvailableYears);
      PostEventLocalAt(reminder, at);
      pauseText = GetText("PAUSE");
    }
    countdown = std::make_unique<UiTimer>(kProtectedUnits, nullptr);
    return 0;
  }
  if (!starting && countdown) {
    if (countdown->IsExpired()) {
      countdown.reset();
      pauseText = GetText("PAUSE");
    } else {
      pauseText = FormatChecked(GetText("PAUSEREMOVAL"), static_cast<long>(countdown->GetRemaining()));
    }
  }
  return 0;
}

int PauseWindow::Draw(uint32_t /*arg*/) {
  // The owner may count as paused although this window is not, and the text is then drawn as well.
  const bool counted = owner && owner->IsPaused();
  if (!paused && !counted) return 0;
  Font* font = GetFont(kPauseFont);
  CImage* target = Display::backBuffer;
  if (!font || !target) return 0;
  if (starting && countdown) {
    const std::string text =
        FormatChecked(GetText("PAUSETIMEOUT"), static_cast<long>(countdown->GetRemaining()));
    font->DrawTextCenteredShadowed(text.c_str(), (GetScreenWidth() - 256) / 2, 46, target, 0xFFFF);
    return 0;
  }
  font->DrawTextRightShadowed(pauseText.c_str(), 780, 50, target, 0xFFFF);
  if (IsMultiplayerGame()) {
    const ChatSlots* slots = GetChatSlots();
    const int32_t country = slots && pausingPlayer < static_cast<uint32_t>(ChatSlots::kSlotCount)
                                ? slots->Get(static_cast<int32_t>(pausingPlayer)).country
                                : -1;
    if (country >= 0) {
      const std::string name = FormatChecked("(%s)", GetCountryName(static_cast<uint32_t>(country)));
      font->DrawTextCenteredShadowed(name.c_str(), 280, 50, target, 0xFFFF);
    }
  }
  return 0;
}
