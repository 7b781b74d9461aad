#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/SampleDataRoot.h"
#include "RequestWorld.h"
#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/MessageDialog.h"
#include "engine/Palette.h"
#include "engine/UiTimer.h"
#include "rules/RequestHelpers.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/DisplayBackend.h"
#include "platform/PathResolver.h"
#include "support/NullDisplay.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"

namespace {

// The request world with a display, the sample fonts and texts, a game screen whose window
// list takes the messages, and the interface's request message installed.
class RequestMessageTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "gfx" / "fonts" / "eurostilecond14.bmp"))
      GTEST_SKIP() << "no sample data";
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    qortest::StartNullDisplay(backend, 1024, 768);
    ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
    LoadStartupFonts();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    CreateDialogFrameSets();
    CreateGenericButtonPieces();
    CreateScreenSpans();
    inputState.emplace(TheInputState, InputState{});
    screen = std::make_unique<GameScreen>();
    screenService.emplace(TheGameScreen, screen.get());
  }

  void TearDown() override {
    for (Unit* u : made) delete u;
    if (backend) {
      screenService.reset();
      screen.reset();
      DestroyScreenSpans();
      DestroyGenericButtonPieces();
      DestroyDialogFrameSets();
      for (auto& f : StartupFontObjects) f.ClearCharPictures();
      qortest::CloseNullDisplay();
      platform::SetDataRoot(".");
    }
    inputState.reset();
    RequestWorld::TearDown();
  }

  // Troops in province 5, with nothing there to carry them.
  Unit* Troops(Country& owner) {
    Unit* unit = new LandUnit(kNullId, &owner);
    unit->PlaceIn(5);
    unit->divisions.AddTail(new ArmyDivision(kNullId, &owner));
    made.push_back(unit);
    return unit;
  }

  static std::vector<uint8_t> Pixels(const CImageBase* image) {
    if (!image || !image->surface) return {};
    return {image->surface, image->surface + static_cast<size_t>(image->pitch) * image->height};
  }

  std::unique_ptr<platform::NullDisplayBackend> backend;
  std::unique_ptr<GameScreen> screen;
  std::optional<ScopedService<GameScreen>> screenService;
  std::optional<ScopedValue<InputState>> inputState;
  std::vector<Unit*> made;
};

TEST_F(RequestMessageTest, NoTransportRoomIsShownToTheLocalPlayerOnly) {
  const std::string text = GetText("NOTENOUGHROOM");
  ASSERT_EQ(text.find("UNKNOWN STRING"), std::string::npos);
  TheGameTimer->totalTicks.store(1234);

  Unit* troops = Troops(A());
  EXPECT_EQ(A().PostLoadOnShip(troops), nullptr);
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  auto* shown = dynamic_cast<MessageDialog*>(screen->windows.GetHead()->value);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->closeTimer->due, 1234 + 666 * 70);

  // The window carries the language text: built from it directly, it is the same picture.
  MessageDialog same(text.c_str(), 666);
  MessageDialog other("Some other message of about the same length, to be sure.", 666);
  screen->RemoveWindow(&same);
  screen->RemoveWindow(&other);
  EXPECT_EQ(shown->width, same.width);
  EXPECT_EQ(shown->height, same.height);
  EXPECT_FALSE(Pixels(shown->background).empty());
  EXPECT_EQ(Pixels(shown->background), Pixels(same.background));
  EXPECT_NE(Pixels(shown->background), Pixels(other.background));

  // Paratroopers without a transport plane get the same message.
  EXPECT_EQ(A().PostLoadParatroopers(troops), nullptr);
  EXPECT_EQ(screen->windows.GetCount(), 2u);

  // Another country's refusals show nothing here.
  Unit* theirs = Troops(B());
  EXPECT_EQ(B().PostLoadOnShip(theirs), nullptr);
  EXPECT_EQ(B().PostLoadParatroopers(theirs), nullptr);
  EXPECT_EQ(screen->windows.GetCount(), 2u);

  // Enter closes the top message and the game screen frees it.
  std::unique_ptr<CKQEvent> enter(MakeInputEvent(CKQEVT_KEYUP, 13, 0, 0, 0));
  screen->HandleInput(enter.get());
  EXPECT_EQ(screen->windows.GetCount(), 1u);

  // Without a game screen nobody could show the message: none is made.
  {
    ScopedService noScreen(TheGameScreen, static_cast<GameScreen*>(nullptr));
    Dialog* last = LastDialogCreated;
    EXPECT_EQ(A().PostLoadOnShip(troops), nullptr);
    EXPECT_EQ(LastDialogCreated, last);
  }
  EXPECT_EQ(screen->windows.GetCount(), 1u);

  RunQueued();
  EXPECT_TRUE(delivered.empty());
}

}  // namespace
