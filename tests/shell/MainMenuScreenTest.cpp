#include "shell/MainMenuScreen.h"

#include <gtest/gtest.h>

#include "FrontEndFixture.h"
#include "engine/Button.h"
#include "engine/SharedImage.h"

namespace {

using frontendtest::FrontEndFixture;

class MainMenuScreenTest : public FrontEndFixture {
 protected:
  // Lets the menu settle, then sends the events.
  static int Send(MainMenuScreen& menu, std::initializer_list<CKQEvent*> events) {
    menu.ignoreCount = 0;
    int result = 0;
    for (CKQEvent* e : events) result = menu.Update(e);
    return result;
  }
  static bool DestroyPosted() {
    platform::WindowMessage m;
    bool seen = false;
    while (PeekMainMessage(m)) seen |= m.message == WM_DESTROY && m.wParam == 0 && m.lParam == 0;
    return seen;
  }
};

TEST_F(MainMenuScreenTest, FiveCaptionedButtonsDownTheMiddle) {
  MainMenuScreen menu("GFX\\interface\\frontend\\bg_start.bmp");
  EXPECT_EQ(menu.GetScreenId(), 0);
  for (int i = 0; i < MainMenuScreen::kButtonCount; ++i) {
    Button* b = menu.buttons[i].get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 512 - b->GetWidth() / 2);
    EXPECT_EQ(b->y, 350 + 40 * i);
    for (int j = 0; j < i; ++j) EXPECT_NE(b->image, menu.buttons[j]->image) << "each has its own caption";
  }
  EXPECT_EQ(menu.buttons[3]->hotkey, 'c');
  EXPECT_EQ(menu.buttons[4]->hotkey, 14);
  menu.Draw(0);
  // The button face and the shadow left of it are drawn over the background.
  FrontEndScreen background("GFX\\interface\\frontend\\bg_start.bmp");
  const uint16_t face = Screen(390, 355);
  const uint16_t shadowed = Screen(380, 380);
  background.Draw(0);
  EXPECT_NE(Screen(390, 355), face);
  EXPECT_NE(Screen(380, 380), shadowed);
}

TEST_F(MainMenuScreenTest, EachButtonChoosesItsScreen) {
  struct Case {
    int index;
    uint32_t next;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 12}};
  for (const Case& c : cases) {
    MainMenuScreen menu(nullptr);
    const int y = 350 + 40 * c.index + 16;
    auto down = Mouse(CKQEVT_MOUSELBDOWN, 512, y);
    auto up = Mouse(CKQEVT_MOUSELBUP, 512, y);
    EXPECT_EQ(Send(menu, {down.get()}), 0) << "a press alone decides nothing";
    EXPECT_EQ(menu.Update(up.get()), 1);
    EXPECT_EQ(menu.GetNextScreen(), static_cast<int32_t>(c.next));
    EXPECT_EQ(menu.forward, 1);
  }
}

TEST_F(MainMenuScreenTest, HotkeysAndTheSettlingTime) {
  MainMenuScreen menu(nullptr);
  auto credits = Key('c');
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.Update(credits.get()), 3);
  EXPECT_EQ(menu.Update(credits.get()), 1) << "the sixth event reaches the buttons";
  EXPECT_EQ(menu.GetNextScreen(), 12);
  auto elsewhere = Mouse(CKQEVT_MOUSELBUP, 10, 10);
  EXPECT_EQ(menu.Update(elsewhere.get()), 0);
}

TEST_F(MainMenuScreenTest, ExitAndEscapeDestroyTheWindow) {
  {
    MainMenuScreen menu(nullptr);
    auto up = Mouse(CKQEVT_MOUSELBUP, 512, 510 + 16);
    const int result = Send(menu, {up.get()});
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 1) << "the manager is not told";
    EXPECT_TRUE(DestroyPosted());
  }
  {
    MainMenuScreen menu(nullptr);
    auto escape = Key(14);
    EXPECT_NE(Send(menu, {escape.get()}), 1);
    EXPECT_TRUE(DestroyPosted());
  }
}

}  // namespace
