// The whole program: from the main menu's multiplayer button a player types a name, takes
// TCP/IP, types an address where no game is hosted and asks to join: after the search the
// failure message shows; Escape goes back and the address is still there the next time.
// The connection and address screens are left as pictures in the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/UserSettings.h"
#include "engine/TextInput.h"
#include "shell/ConnectionScreens.h"
#include "shell/FrontEndManager.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"

namespace {

using qortest::GameHarness;

const std::filesystem::path kShotDir = std::filesystem::path(QOR_TEST_BINARY_DIR) / "screenshots";

std::vector<uint16_t> Shoot(const std::string& name) {
  int w = 0, h = 0;
  auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
  return pixels;
}

int CurrentScreenId() {
  return TheFrontEndManager && TheFrontEndManager->currentScreen ? TheFrontEndManager->currentScreen->GetScreenId()
                                                                   : -1;
}

// What the keyboard types.
void TypeText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  SDL_PushEvent(&e);
}

// The centre of a big button of the column at x = 512.
void ClickButtonAt(int y) { GameHarness::Click(512, y + 16); }

size_t ChangedPixels(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST(ConnectionProgram, AnAddressWithoutAGameShowsTheFailureAndEscapeKeepsIt) {
  GameHarness game(qortest::FreshDir());
  std::vector<int> screens;
  std::vector<uint16_t> addressShot, failureShot;
  std::string nameAfterConnection, addressShown;
  // The menu's multiplayer button, then each screen once it has settled.
  game.At(12, [] { ClickButtonAt(350 + 2 * 40); });
  game.At(20, [&] {
    screens.push_back(CurrentScreenId());
    TypeText("Zed");
  });
  game.At(22, [&] {
    Shoot("connection_screen.png");
    ClickButtonAt(430);
  });
  game.At(30, [&] {
    screens.push_back(CurrentScreenId());
    nameAfterConnection = TheUserSettings ? TheUserSettings->playerName : "";
    TypeText("127.0.0.1");
  });
  game.At(32, [&] {
    addressShot = Shoot("address_screen.png");
    ClickButtonAt(390);
  });
  // The search has given up by the next pass: the message is over the screen.
  game.At(34, [&] {
    failureShot = Shoot("address_no_game.png");
    screens.push_back(CurrentScreenId());
    GameHarness::PressKey(SDLK_RETURN);
  });
  game.At(38, [] { GameHarness::PressKey(SDLK_ESCAPE); });
  game.At(44, [&] {
    screens.push_back(CurrentScreenId());
    ClickButtonAt(430);
  });
  game.At(52, [&] {
    screens.push_back(CurrentScreenId());
    if (auto* address = dynamic_cast<AddressScreen*>(TheFrontEndManager->currentScreen))
      addressShown = address->addressInput->text.get();
  });
  EXPECT_EQ(game.Run("WINDOWED", 60), 0);
  const std::vector<int> expected = {kConnectionScreenId, kAddressScreenId, kAddressScreenId, kConnectionScreenId,
                                     kAddressScreenId};
  EXPECT_EQ(screens, expected);
  EXPECT_NE(nameAfterConnection.find("Zed"), std::string::npos) << nameAfterConnection;
  EXPECT_GT(ChangedPixels(addressShot, failureShot), 10000u) << "the failure message is shown";
  EXPECT_EQ(addressShown, "127.0.0.1");
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
