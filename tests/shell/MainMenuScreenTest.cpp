/*
 * Checks the main menu by what it leaves in the back buffer and by how it answers events: where
 * its buttons sit, that a redraw gives the same pixels as a first drawing, which screen a button
 * leads to, and that leaving posts WM_DESTROY. The drawing tests give the menu a background
 * picture, the input tests pass nullptr. Input goes through Update, and a result of 1 comes with a
 * next screen to read from GetNextScreen. A new menu answers its first five events with 3, so
 * tests not about that delay begin with Send, which skips it.
 */
#include "shell/MainMenuScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FrontEndFixture.h"
#include "core/DataPath.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/SharedImage.h"
#include "shell/VersionBlock.h"

namespace {

using frontendtest::FrontEndFixture;

class MainMenuScreenTest : public FrontEndFixture {
 protected:
  // Lets the menu settle, then sends the events.
  static int Send(MainMenuScreen& menu, std::initializer_list<CKQEvent*> events) {
    // With the counter left alone Update would answer 3 and the buttons would not see the events.
    // Only the last event's result comes back, so a test that needs the result of a press and of
    // its release sends them separately.
    menu.ignoreCount = 0;
    int result = 0;
    for (CKQEvent* e : events) result = menu.Update(e);
    return result;
  }
  // Reads the queue until it is empty instead of stopping at the first match, so a later call in
  // the same test sees only messages posted since.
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
    // The rows start at 350, 390, 430, 470 and 510; the click tests below add 16 to these to land
    // inside a button.
    EXPECT_EQ(b->y, 350 + 40 * i);
    for (int j = 0; j < i; ++j) EXPECT_NE(b->image, menu.buttons[j]->image) << "each has its own caption";
  }
  EXPECT_EQ(menu.buttons[3]->hotkey, 'c');
  EXPECT_EQ(menu.buttons[4]->hotkey, 14);
  menu.Draw(0);
  // The button face and the shadow left of it are drawn over the background.
  FrontEndScreen background("GFX\\interface\\frontend\\bg_start.bmp");
  // Both pixels have to be read while the menu is still in the back buffer, because the background
  // drawn next covers it and the same two points are then read again.
  const uint16_t face = Screen(390, 355);
  const uint16_t shadowed = Screen(380, 380);
  background.Draw(0);
  EXPECT_NE(Screen(390, 355), face);
  EXPECT_NE(Screen(380, 380), shadowed);
}

std::vector<uint16_t> BackBufferPixels() {
  CImage& back = *Display::backBuffer;
  std::vector<uint16_t> pixels(static_cast<size_t>(back.width) * back.height);
  // Rows are copied one at a time because the surface advances by its pitch and the vector by the
  // width; padding at the end of a row stays out of the comparison.
  for (int y = 0; y < back.height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * back.width], back.surface + static_cast<size_t>(y) * back.pitch,
                back.width * 2u);
  return pixels;
}

// The menu put back from its last picture is, pixel for pixel, the menu drawn anew, whatever
// the back buffer held and whatever of the menu changed in between.
TEST_F(MainMenuScreenTest, EveryPassShowsTheMenuAsADrawingAnewWould) {
  constexpr const char* kBackground = "GFX\\interface\\frontend\\bg_start.bmp";
  MainMenuScreen menu(kBackground);
  // The picture a menu in this state shows when drawn the first time.
  auto fresh = [&](auto&& change) {
    MainMenuScreen other(kBackground);
    change(other);
    // This filler differs from the 0x0F0F scribbled below, so a pixel that drawing leaves
    // unpainted would show up as a mismatch between the two pictures.
    Display::backBuffer->Fill(0x1234);
    other.Draw(0);
    return BackBufferPixels();
  };
  auto none = [](MainMenuScreen&) {};
  auto highlight = [](MainMenuScreen& m) { m.buttons[1]->ShowHighlighted(); };
  auto moved = [](MainMenuScreen& m) {
    m.buttons[1]->ShowHighlighted();
    m.buttons[3]->SetPosition(100, 120);
  };
  const std::vector<uint16_t> plain = fresh(none), lit = fresh(highlight), shifted = fresh(moved);
  // If a change had no visible effect, the cases below could pass with a stale picture, so the
  // three expected pictures must differ first.
  ASSERT_NE(plain, lit);
  ASSERT_NE(lit, shifted);

  // The cases run in order on one menu and build on each other: the button lit in the third stays
  // lit until the last, which is why the moved picture is expected to show the highlight too.
  struct Case {
    const char* what;
    void (*change)(MainMenuScreen&);
    const std::vector<uint16_t>* expected;
  } cases[] = {
      {"first drawing", [](MainMenuScreen&) {}, &plain},
      {"again over a scribbled back buffer", [](MainMenuScreen&) { Display::backBuffer->Fill(0x0F0F); }, &plain},
      {"a button lit", [](MainMenuScreen& m) { m.buttons[1]->ShowHighlighted(); }, &lit},
      {"still lit, over a window's leftovers",
       [](MainMenuScreen&) { Display::backBuffer->ClearRect(400, 300, 700, 500); }, &lit},
      {"a button moved", [](MainMenuScreen& m) { m.buttons[3]->SetPosition(100, 120); }, &shifted},
      {"all back", [](MainMenuScreen& m) {
         m.buttons[1]->ShowNormal();
         m.buttons[3]->SetPosition(512 - m.buttons[3]->GetWidth() / 2, 350 + 40 * 3);
       }, &plain},
  };
  for (const Case& c : cases) {
    c.change(menu);
    menu.Draw(0);
    EXPECT_TRUE(BackBufferPixels() == *c.expected) << c.what;
  }

  // The corner text is part of the picture.
  const std::vector<uint16_t> saved(std::begin(TheVersionBlock.text), std::end(TheVersionBlock.text));
  std::snprintf(TheVersionBlock.text, sizeof TheVersionBlock.text, "%s", "Version 9.99 test");
  const std::vector<uint16_t> versioned = fresh(none);
  menu.Draw(0);
  EXPECT_TRUE(BackBufferPixels() == versioned) << "a new version text";
  EXPECT_NE(versioned, plain);
  for (size_t i = 0; i < saved.size(); ++i) TheVersionBlock.text[i] = static_cast<char>(saved[i]);
  menu.Draw(0);
  EXPECT_TRUE(BackBufferPixels() == plain) << "the old one again";
}

TEST_F(MainMenuScreenTest, EachButtonChoosesItsScreen) {
  // Pairs a button's index with the screen it leads to. Index 4 is absent because that button
  // destroys the window instead, as tested further down.
  struct Case {
    int index;
    uint32_t next;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 12}};
  for (const Case& c : cases) {
    MainMenuScreen menu(nullptr);
    // Index 3 gives 350 + 120 + 16 = 486, inside the button whose top is at 470.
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
  // Calls Update directly, since Send would zero the counter under test. The same key event is
  // reused: five times it is answered with 3, then it acts as the hotkey of button 3.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.Update(credits.get()), 3);
  EXPECT_EQ(menu.Update(credits.get()), 1) << "the sixth event reaches the buttons";
  EXPECT_EQ(menu.GetNextScreen(), 12);
  auto elsewhere = Mouse(CKQEVT_MOUSELBUP, 10, 10);
  EXPECT_EQ(menu.Update(elsewhere.get()), 0);
}

TEST_F(MainMenuScreenTest, ExitAndEscapeDestroyTheWindow) {
  {
    MainMenuScreen menu(nullptr);
    // A release with no press before it is enough to set off the button; 510 is the top of the
    // fifth row.
    auto up = Mouse(CKQEVT_MOUSELBUP, 512, 510 + 16);
    const int result = Send(menu, {up.get()});
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 1) << "the manager is not told";
    EXPECT_TRUE(DestroyPosted());
  }
  {
    MainMenuScreen menu(nullptr);
    // 14 is the hotkey of button 4. The first block has already emptied the queue, so the message
    // found here comes from this key.
    auto escape = Key(14);
    EXPECT_NE(Send(menu, {escape.get()}), 1);
    EXPECT_TRUE(DestroyPosted());
  }
}

}  // namespace
