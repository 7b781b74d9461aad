/*
 * Gives widget tests event builders and a fixture that stands up the engine's global state afresh
 * for each test. SetUp goes from data folder to display, then shared pictures, then services, and
 * TearDown undoes this from the top down. The builders return owning pointers, so an event passed
 * on with get() lives until the end of that full expression.
 */
#pragma once
// A 1024 x 768 display on the null backend over the generated data folder, with the
// fonts, frame sets, button pieces, screen spans, a game screen and a manual timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "support/SampleDataRoot.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "events/CKQEvent.h"
#include "events/GameTimer.h"
#include "platform/DisplayBackend.h"
#include "platform/PathResolver.h"
#include "support/NullDisplay.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/UiSeams.h"

namespace dialogtest {

using EventPtr = std::unique_ptr<CKQEvent>;

inline EventPtr Mouse(uint16_t type, int32_t x, int32_t y) { return EventPtr(MakeInputEvent(type, 0, 0, x, y)); }
inline EventPtr Key(int32_t code) { return EventPtr(MakeInputEvent(CKQEVT_KEYUP, code, 0, 0, 0)); }
// The signed notch count travels in an unsigned argument; -1 becomes 0xFFFFFFFF and keeps its
// bits.
inline EventPtr Wheel(int32_t notches, int32_t x, int32_t y) {
  return EventPtr(MakeInputEvent(CKQEVT_MOUSEWHEEL, 0, static_cast<uint32_t>(notches), x, y));
}
inline EventPtr Tick() { return EventPtr(MakeInputEvent(CKQEVT_TIMER_TICK_LOOP, 0, 0, 0, 0)); }

class WidgetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    qortest::StartNullDisplay(backend, 1024, 768);
    ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
    // TearDown does not drop the fonts, so they are loaded only when the lookup finds none.
    if (!GetFont("gfx\\fonts\\eurostilecond14.bmp")) LoadStartupFonts();
    CreateDialogFrameSets();
    CreateGenericButtonPieces();
    CreateScreenSpans();
    // Starts the test with a blank input state, so buttons held in an earlier test do not carry
    // over.
    inputService.emplace(TheInputState, InputState{});
    timer = std::make_unique<GameTimer>();
    timerService.emplace(TheGameTimer, timer.get());
    screen = std::make_unique<GameScreen>();
    screenService.emplace(TheGameScreen, screen.get());
    // The game screen is the window host the dialogs open on.
    InstallUiSeams();
    // The cascade position is global and would otherwise depend on which tests ran before.
    DialogCascadePosition = kCascadeStart;
  }

  void TearDown() override {
    RemoveUiSeams();
    // Each service is reset before the object it points to is destroyed, so the global pointer
    // does not outlive its target.
    screenService.reset();
    screen.reset();
    timerService.reset();
    timer.reset();
    inputService.reset();
    DestroyScreenSpans();
    DestroyGenericButtonPieces();
    DestroyDialogFrameSets();
    qortest::CloseNullDisplay();
  }

  void SetTicks(uint32_t ticks) { timer->totalTicks.store(ticks); }
  void SetPointer(int32_t x, int32_t y) {
    TheInputState.pointerX = x;
    TheInputState.pointerY = y;
  }
  // Returns a writable reference into the back buffer. Nothing checks the range, so x and y must
  // lie on the screen.
  static uint16_t& ScreenPixel(int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(Display::backBuffer->surface + static_cast<size_t>(y) * Display::backBuffer->pitch)[x];
  }

  std::unique_ptr<platform::NullDisplayBackend> backend;
  std::unique_ptr<GameTimer> timer;
  std::unique_ptr<GameScreen> screen;
  std::optional<ScopedValue<InputState>> inputService;
  std::optional<ScopedService<GameTimer>> timerService;
  std::optional<ScopedService<GameScreen>> screenService;
};

}  // namespace dialogtest
