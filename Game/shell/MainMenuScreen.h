#pragma once
// The main menu (screen 0): tutorial, single player, multiplayer, credits and exit.
#include <cstdint>
#include <memory>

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
};
