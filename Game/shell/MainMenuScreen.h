#pragma once
// The main menu (screen 0): tutorial, single player, multiplayer, credits and exit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Rect.h"
#include "platform/LargeBuffers.h"

#include "shell/FrontEndScreen.h"

class MainMenuScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kButtonCount = 5;
  static constexpr int32_t kExitButton = 4;

  explicit MainMenuScreen(const char* backgroundPath);
  ~MainMenuScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kMainMenuScreenId; }
  int32_t GetNextScreen() override { return static_cast<int32_t>(nextScreen); }

  // Tutorial, single player, multiplayer, credits, exit.
  std::unique_ptr<Button> buttons[kButtonCount];
  uint32_t nextScreen = 0;
  // Set by the frame just before Draw when the back buffer still holds what this menu's last
  // Draw left there, nothing drawn since; Draw then has nothing to do while nothing of the
  // menu changed. Each Draw clears it.
  bool backBufferIntact = false;
  // Set by Draw when it left the back buffer as it was.
  bool pictureKept = false;

 private:
  // What the menu's picture is made of: drawn again only when some of it changed, else the
  // picture drawn last is put back.
  struct PictureState {
    struct Part {
      const void* image = nullptr;
      const void* target = nullptr;
      int32_t values[18] = {};
      bool operator==(const Part&) const = default;
    };
    const void* backBuffer = nullptr;
    const void* font = nullptr;
    uint32_t pixelFormat = 0;
    int32_t debug = 0;
    std::string corner;
    Part shadow;
    Part parts[kButtonCount];
    bool operator==(const PictureState&) const = default;
  };
  bool TakePictureState(PictureState& state) const;
  std::vector<uint16_t, platform::LargeBufferAllocator<uint16_t>> picture_;
  PictureState pictureState_;
};
