#pragma once
// The pause of this machine: the local player gives it every event it receives first, and
// it turns the pause events (174 pause, 175 unpause, 176 pause available again) into the
// game clock's state. In a network game only the player who paused may lift the pause for
// its first 30 units; later anyone may.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/UIElement.h"

class LocalPlayer;
class UiTimer;

class PauseWindow : public UIElement {
 public:
  static constexpr uint32_t kProtectedUnits = 30;
  static constexpr int32_t kPauseButton = 56;

  explicit PauseWindow(LocalPlayer* windowOwner);
  ~PauseWindow() override;

  // 3 for the pause events, 0 for all others.
  int HandleEvent(CKQEvent* event) override;
  // The pause text at the top of the map while paused; nothing otherwise.
  int Draw(uint32_t arg) override;

  bool IsPaused() const { return paused; }
  // Not used by the game itself: a pause and its end without the events.
  void Pause();
  void Resume();

  uint32_t pausingPlayer = 0;
  bool paused = false;
  bool starting = true;
  std::string pauseText;
  LocalPlayer* owner = nullptr;  // not owned
  std::unique_ptr<UiTimer> countdown;

 private:
  void SetPaused(bool on);
  int HandlePaused(CKQEvent* event);
  void SetButtonTooltip(const char* upper);
};
