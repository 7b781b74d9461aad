#include "shell/MainMenuScreen.h"

#include <memory>
#include <utility>

#include "engine/Button.h"
#include "engine/Font.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/MainWindow.h"

namespace {

struct MenuButton {
  const char* captionKey;
  char hotkey;
  uint32_t nextScreen;
};

constexpr MenuButton kMenuButtons[MainMenuScreen::kButtonCount] = {
    {"FEMAINBTN_TUTORIAL", 't', 1},  {"FEMAINBTN_SINGLE", 's', 2}, {"FEMAINBTN_MULTIPLAYER", 'm', 3},
    {"FEMAINBTN_CREDITS", 'c', 12}, {"FEMAINBTN_EXIT", 14, 0},
};

constexpr int32_t kFirstButtonY = 350;
constexpr int32_t kButtonSpacing = 40;

}  // namespace

MainMenuScreen::MainMenuScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  for (int32_t i = 0; i < kButtonCount; ++i) {
    auto button =
        std::make_unique<Button>("GFX\\interface\\frontend\\btn_frontend_big.bmp", 0, kMenuButtons[i].hotkey);
    // Its own copy of the picture, so that the caption goes on this button only.
    button->ReloadImage();
    button->SetFrameCount(4);
    button->SetFrame(0);
    button->SetPosition(512 - button->GetWidth() / 2, kFirstButtonY + i * kButtonSpacing);
    DrawEngravedText(kMenuButtons[i].captionKey, button.get(), font);
    buttons[i] = std::move(button);
  }
  // Back at the main menu no player of an earlier session keeps a slot.
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetResetPlayers();
}

MainMenuScreen::~MainMenuScreen() = default;

int MainMenuScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  for (int32_t i = 0; i < kButtonCount; ++i) {
    const int result = buttons[i]->HandleEvent(event);
    if (result == 0 || !buttons[i]->clicked) continue;
    if (i == kExitButton) {
      // The window's destruction ends the program in order.
      PostMainMessage({WM_DESTROY, 0, 0});
      return result;
    }
    nextScreen = kMenuButtons[i].nextScreen;
    return 1;
  }
  return 0;
}

int MainMenuScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  for (auto& button : buttons) {
    DrawFrontEndShadow(FrontEndShadows.bigButton, button->x, button->y);
    button->Draw(0);
  }
  return 0;
}
