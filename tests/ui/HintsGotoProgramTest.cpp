// The hints window and the goto box in the running program, through input only: the 1936
// game as Germany.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/TextInput.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/GotoBox.h"
#include "ui/HintsWindow.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

// Plays the running program by clicks and keys and reads its windows only to aim and to check. The
// hints test runs two games in a row: the first walks through the hints and turns them off, and
// the second starts from a copy of the first's config.kq to show what was remembered. The goto
// test types one entry after another and compares the map's centre with the province meant, or
// with the view saved before an entry that must not move it. Both tests hand their steps to
// RunGameSteps, and input sent in one step is judged in the next.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The number by which the player's interface buttons are asked for the one that opens the in-game
// menu.
constexpr int32_t kMenuButton = 23;

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

void Shot(const char* name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

// Aims at the button's middle as it stands now, so the button must already have its place on the
// screen.
void ClickButton(const Button& b) {
  const int x = b.x + b.GetWidth() / 2, y = b.y + b.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}
// All the clicks are queued within one step and go to the same kind of spot, the middle of a
// button that stays put while the hints change.
void ClickTimes(const Button& b, int n) {
  for (int i = 0; i < n; ++i) ClickButton(b);
}

// Searches the screen's windows anew on each call, as a pointer kept from an earlier step could
// outlive the window. Null means that no hints window is open.
HintsWindow* Hints() {
  if (!TheGameScreen) return nullptr;
  for (auto* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* h = dynamic_cast<HintsWindow*>(n->value)) return h;
  return nullptr;
}

TEST(HintsProgram, TwelveHintsCycleBackFromTheFirstIsTheLastAndTheBoxLeftUpKeepsThemClosed) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("hints"));
  game.manualClock = true;
  game.hintsAtStart = true;
  std::vector<int32_t> shown;
  auto note = [&] { shown.push_back(Hints() ? Hints()->hintNumber : -1); };
  {
    qortest::StartAsGermany start;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
      ASSERT_NE(Hints(), nullptr) << "the goal window's answer opens the hints";
      Shot("hints_window.png");
      note();
      ClickTimes(*Hints()->nextButton, 11);
    });
    steps.push_back([&] {
      note();
      ClickButton(*Hints()->nextButton);
    });
    steps.push_back([&] {
      note();
      ClickButton(*Hints()->previousButton);
    });
    steps.push_back([&] {
      note();
      ClickTimes(*Hints()->nextButton, 5);
    });
    steps.push_back([&] {
      note();
      ClickButton(*Hints()->previousButton);
    });
    steps.push_back([&] {
      note();
      ClickButton(*Hints()->nextButton);
    });
    steps.push_back([&] {
      note();
      ClickButton(*Hints()->showHintsBox);
    });
    steps.push_back([&] {
      EXPECT_FALSE(Hints()->showHintsBox->IsDown());
      ClickButton(*Hints()->closeButton);
    });
    steps.push_back([&] {
      EXPECT_EQ(Hints(), nullptr);
      const std::string config = game.ReadDataFile("config.kq");
      ASSERT_EQ(config.size(), 820u);
      EXPECT_EQ(config[738], 0) << "the box left up stores 0";
    });
    size_t next = 0;
    EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
    EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
    EXPECT_EQ(next, steps.size()) << "every step ran";
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 12, 1, 12, 5, 4, 5}));
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
  // The next game on the same machine (its config.kq): no hints by themselves; the menu's HINTS
  // goes on after the last one read.
  GameHarness again(qortest::FreshDir("hints_again"));
  again.manualClock = true;
  again.hintsAtStart = true;
  fs::copy_file(game.root() / "config.kq", again.root() / "config.kq");
  {
    qortest::StartAsGermany start;
    int32_t opened = -1;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
      EXPECT_EQ(Hints(), nullptr) << "the goal window no longer opens the hints";
      const InterfaceButton* menu = TheLocalPlayer->buttons->GetButton(kMenuButton);
      ASSERT_NE(menu, nullptr);
      ClickButton(*menu);
    });
    steps.push_back([&] {
      ASSERT_NE(TheInGameMenu, nullptr);
      ClickButton(*TheInGameMenu->buttons[InGameMenu::kHints]);
    });
    steps.push_back([&] {
      EXPECT_EQ(TheInGameMenu, nullptr) << "HINTS closes the menu";
      ASSERT_NE(Hints(), nullptr);
      opened = Hints()->hintNumber;
      GameHarness::PressKey(SDLK_RETURN);
    });
    steps.push_back([&] { EXPECT_EQ(Hints(), nullptr) << "Enter closes the hints"; });
    size_t next = 0;
    EXPECT_EQ(qortest::RunGameSteps(again, start, steps, next), 0);
    EXPECT_FALSE(start.failed());
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(opened, 6);
  }
  EXPECT_TRUE(again.prompts.empty()) << again.prompts.front();
}

// Null as long as there is no game screen; the steps check for that before they use the box.
GotoBox* Box() { return TheGameScreen ? TheGameScreen->gotoBox.get() : nullptr; }

// How far the view is from the province's centre, as far as the scenario's part of the map
// lets the view go.
int64_t DistanceToProvince(uint32_t province) {
  MapPoint centre = GetProvinceCenter(static_cast<int32_t>(province));
  // The centre is clamped only when the rectangle's left does not exceed its right, because
  // std::clamp needs its bounds in order.
  if (TheMap->HasDefinition() && TheMap->GetDefinition().left <= TheMap->GetDefinition().right) {
    const MapRect& d = TheMap->GetDefinition();
    // A province near the edge cannot be brought to the middle, so the nearest point the view can
    // reach counts as its place.
    centre.x = std::clamp(centre.x, d.left, d.right);
    centre.y = std::clamp(centre.y, d.top, d.bottom);
  }
  const MapPoint view = TheMap->GetCentre();
  // The map wraps east to west: the shorter way round counts.
  const int64_t dx = std::abs(view.x - centre.x);
  // Adds the way across to the way down instead of taking the straight line. With the view at x 10
  // and the province at kMapWidth - 10, dx is kMapWidth - 20 and the way round the edge is 20.
  return std::min<int64_t>(dx, kMapWidth - dx) + std::abs(view.y - centre.y);
}

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which a plain char can hold for
  // letters outside ASCII.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(GotoProgram, TheBoxTakesTheViewToProvincesByNumberOrNameAndToCapitals) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("gotobox"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  MapPoint view{};
  uint32_t paris = 0, berlin = 0;
  std::vector<std::function<void()>> steps;
  auto open = [](const char* text) {
    GameHarness::TypeText("?");
    if (*text) GameHarness::TypeText(text);
  };
  auto expectAt = [](uint32_t province, const char* what) {
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->open) << what;
    EXPECT_LE(DistanceToProvince(province), 64) << what << ": the view is on province " << province;
  };
  auto expectFailed = [&](const char* what) {
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->open) << what;
    EXPECT_STREQ(Box()->prompt, GetText("GOTOBOX_FAIL")) << what;
    EXPECT_EQ(TheMap->GetCentre().x, view.x) << what;
    EXPECT_EQ(TheMap->GetCentre().y, view.y) << what;
    GameHarness::PressKey(SDLK_ESCAPE);
  };
  steps.push_back([&] {
    const Country* france = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("FRA")));
    const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
    ASSERT_TRUE(france && france->GetCapitalProvince() && germany && germany->GetCapitalProvince());
    paris = france->GetCapitalProvince()->GetId();
    berlin = germany->GetCapitalProvince()->GetId();
    open("");
  });
  steps.push_back([&] {
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->open) << "'?' opens the box";
    EXPECT_TRUE(TheLocalPlayer->IsPaused()) << "and holds the clock";
    Shot("goto_box.png");
    GameHarness::TypeText("1");
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectAt(1, "\"1\"");
    EXPECT_FALSE(TheLocalPlayer->IsPaused()) << "the clock runs again";
    open("2607");
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectAt(2607, "\"2607\"");
    view = TheMap->GetCentre();
    open("0");
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectFailed("\"0\" is no province number and no name");
    open("2608");
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectFailed("\"2608\"");
    open(Upper(GetProvince(paris)->GetName()).c_str());
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectAt(paris, "a province's name in upper case");
    open(Lower(GetCountryName(FindCountryByTag("GER"))).c_str());
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    expectAt(berlin, "a country's name leads to its capital");
    view = TheMap->GetCentre();
    open("1");
  });
  steps.push_back([&] {
    EXPECT_TRUE(Box()->open);
    GameHarness::PressKey(SDLK_ESCAPE);
  });
  steps.push_back([&] {
    EXPECT_FALSE(Box()->open) << "Esc closes the box";
    EXPECT_EQ(TheMap->GetCentre().x, view.x) << "and leaves the view";
    EXPECT_EQ(TheMap->GetCentre().y, view.y);
    EXPECT_FALSE(TheLocalPlayer->IsPaused());
    open("");
    GameHarness::PressKey(SDLK_RETURN);
  });
  steps.push_back([&] {
    EXPECT_TRUE(Box()->open) << "Enter on nothing does nothing";
    EXPECT_STREQ(Box()->prompt, GetText("GOTOBOX"));
    EXPECT_EQ(TheMap->GetCentre().x, view.x);
    GameHarness::PressKey(SDLK_ESCAPE);
  });
  steps.push_back([&] { EXPECT_FALSE(Box()->open); });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
