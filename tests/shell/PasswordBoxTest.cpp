/*
 * Drives a password box with keys, clicks and ticks, and checks its answers, the text it holds and
 * the pixels it draws. Behaviour tests type into a fresh box and then compare the result of one
 * event and the remaining password. Drawing tests clear the back buffer first, draw the box and
 * search the buffer by colour, so leftovers of an earlier drawing cannot count. Expected positions
 * are worked out from the screen centre, which lets the same checks run at two resolutions.
 */
#include "shell/PasswordBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "FrontEndFixture.h"

namespace {

using frontendtest::FrontEndFixture;
using EventPtr = std::unique_ptr<CKQEvent>;

class PasswordBoxTest : public FrontEndFixture {
 protected:
  // Every character must be answered as consumed, even one that the box no longer has room for.
  // The cast keeps characters above 127 from becoming negative key codes.
  static void Type(PasswordBox& box, const std::string& s) {
    for (char c : s) ASSERT_EQ(box.HandleEvent(Key(static_cast<unsigned char>(c)).get()), kConsumed) << c;
  }
  static std::string Password(const PasswordBox& box) { return box.GetPassword(); }

  // The smallest rectangle holding every screen pixel of the colour; left > right when none.
  struct Box {
    // The limits start inside out, so the first matching pixel sets all four and an untouched box
    // counts as empty.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return left > right; }
  };
  // Scans the whole back buffer for an exact 16-bit colour, so any drawing in that colour counts,
  // wherever it is.
  static Box Find(uint16_t colour) {
    Box b;
    for (int y = 0; y < Display::backBuffer->height; ++y)
      for (int x = 0; x < Display::backBuffer->width; ++x)
        if (Screen(x, y) == colour) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x);
          b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
  static void ClearScreen() {
    CImage* bb = Display::backBuffer;
    // Clears by pitch, which covers any padding at the end of the rows. Afterwards a pixel that
    // nothing has drawn on reads 0.
    std::memset(bb->surface, 0, static_cast<size_t>(bb->pitch) * bb->height);
  }
};

TEST_F(PasswordBoxTest, StartsEmptyWithItsTitle) {
  PasswordBox box;
  EXPECT_EQ(Password(box), "");
  EXPECT_FALSE(box.input.entered);
  EXPECT_EQ(box.title, GetText("PASSWORDBOX"));
  EXPECT_EQ(box.input.colour, RgbTo16(224, 224, 224));
  EXPECT_EQ(box.input.width, 550);
  EXPECT_EQ(box.panel.GetWidth(), 600);
}

TEST_F(PasswordBoxTest, AnswersEachEventAsTheLobbyExpects) {
  struct Case {
    const char* what;
    const char* typed;
    // Builds the event only when its case runs, so each box gets a new one.
    std::function<EventPtr()> event;
    int result;
    const char* password;
  };
  const Case cases[] = {
      {"Enter confirms the entry", "secret", [] { return Key(13); }, kCloseMe, "secret"},
      {"line feed confirms too", "secret", [] { return Key(10); }, kCloseMe, "secret"},
      {"Enter on an empty entry still closes", "", [] { return Key(13); }, kCloseMe, ""},
      {"line feed on an empty entry still closes", "", [] { return Key(10); }, kCloseMe, ""},
      {"Escape clears and closes", "secret", [] { return Key(14); }, kCloseMe, ""},
      {"a character is typed", "secre", [] { return Key('t'); }, kConsumed, "secret"},
      {"an arrow key is kept", "secret", [] { return Key(3); }, kConsumed, "secret"},
      {"left button down", "pw", [] { return Mouse(CKQEVT_MOUSELBDOWN, 900, 700); }, kConsumed, "pw"},
      {"left button up", "pw", [] { return Mouse(CKQEVT_MOUSELBUP, 900, 700); }, kConsumed, "pw"},
      {"right button", "pw", [] { return Mouse(CKQEVT_MOUSERBUP, 900, 700); }, kNotHandled, "pw"},
      {"pointer moves", "pw", [] { return Mouse(CKQEVT_MOUSEMOVE, 10, 10); }, kNotHandled, "pw"},
      {"animation tick", "pw", [] { return EventPtr(MakeInputEvent(CKQEVT_TICK_ANIMATIONS, 0, 0, 0, 0)); },
       kNotHandled, "pw"},
      {"frame tick", "pw", [] { return Tick(); }, kNotHandled, "pw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new box for each case, because text or lost focus from the one before would change the
    // answer.
    PasswordBox box;
    Type(box, c.typed);
    EXPECT_EQ(box.HandleEvent(c.event().get()), c.result);
    EXPECT_EQ(Password(box), c.password);
  }
}

TEST_F(PasswordBoxTest, OutOfFocusKeysAreNotTypedButStillClose) {
  PasswordBox box;
  Type(box, "abc");
  // A click away from the field takes its focus.
  EXPECT_EQ(box.HandleEvent(Mouse(CKQEVT_MOUSELBUP, 900, 700).get()), kConsumed);
  EXPECT_FALSE(box.input.focused);
  // Without focus the key is still consumed, so it goes no further, but the text stays as it was.
  EXPECT_EQ(box.HandleEvent(Key('d').get()), kConsumed);
  EXPECT_EQ(Password(box), "abc");
  // Escape clears and closes even though the field has lost its focus.
  EXPECT_EQ(box.HandleEvent(Key(14).get()), kCloseMe);
  EXPECT_EQ(Password(box), "");

  PasswordBox longer;
  // The entry holds 100 characters. The last five are consumed and dropped, and the box stays
  // open.
  Type(longer, std::string(105, 'x'));
  EXPECT_EQ(Password(longer), std::string(100, 'x'));
}

TEST_F(PasswordBoxTest, DrawsAroundTheScreenCentre) {
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
    SCOPED_TRACE(w);
    OpenDisplay(w, h);
    PasswordBox box;
    Type(box, "abc");
    ClearScreen();
    box.Draw();

    // The panel, 600 x 64, framed in its border colour.
    const uint16_t border = RgbTo16(132, 114, 74);
    // The corners are inclusive: at 1024 x 768 the panel runs from (212, 352) to (811, 415). The
    // four checks after these look one pixel outside, where the cleared screen must show.
    EXPECT_EQ(Screen(w / 2 - 300, h / 2 - 32), border);
    EXPECT_EQ(Screen(w / 2 + 299, h / 2 + 31), border);
    EXPECT_EQ(Screen(w / 2 - 301, h / 2 - 32), 0);
    EXPECT_EQ(Screen(w / 2 - 300, h / 2 - 33), 0);
    EXPECT_EQ(Screen(w / 2 + 300, h / 2 + 31), 0);
    EXPECT_EQ(Screen(w / 2 + 299, h / 2 + 32), 0);

    // The entry in light grey from (w/2 - 250, h/2), masked, the caret behind its last star.
    Font* font = GetFont(PasswordBox::kFontPath);
    ASSERT_NE(font, nullptr);
    const Box text = Find(RgbTo16(224, 224, 224));
    ASSERT_FALSE(text.Empty());
    EXPECT_GE(text.left, w / 2 - 250);
    // The first star has to begin within its own character cell, which allows for blank columns at
    // the edge of the glyph.
    EXPECT_LT(text.left, w / 2 - 250 + font->CharWidth('*'));
    EXPECT_GE(text.top, h / 2);
    EXPECT_LT(text.bottom, h / 2 + font->cellHeight);
    // Three characters were typed, so the caret stands three star widths from the start of the
    // entry.
    const int caretX = w / 2 - 250 + 3 * font->CharWidth('*');
    EXPECT_EQ(Screen(caretX, h / 2), RgbTo16(255, 255, 255));
    // A second column, near the foot of the cell, shows that the caret is more than a single pixel
    // wide and reaches down the line.
    EXPECT_EQ(Screen(caretX + 1, h / 2 + font->cellHeight - 3), RgbTo16(255, 255, 255));

    // The title in pale blue from (w/2 - 290, h/2 - 21), with the shadow style.
    const uint16_t blue = RgbTo16(208, 232, 248);
    const Box title = Find(blue);
    ASSERT_FALSE(title.Empty());
    EXPECT_GE(title.left, w / 2 - 290);
    EXPECT_LT(title.left, w / 2 - 290 + font->CharWidth(static_cast<uint8_t>(box.title[0])));
    EXPECT_GE(title.top, h / 2 - 21);
    EXPECT_LT(title.bottom, h / 2 - 21 + font->cellHeight);
    bool shadowed = false;
    // Looks for one blue pixel with a black one diagonally below it to the right, which is where
    // the shadow falls.
    for (int y = title.top; y <= title.bottom; ++y)
      for (int x = title.left; x <= title.right; ++x)
        if (Screen(x, y) == blue && Screen(x + 1, y + 1) == 0) shadowed = true;
    EXPECT_TRUE(shadowed);

    // Without a title only the panel and the entry are drawn.
    box.title.clear();
    ClearScreen();
    box.Draw();
    EXPECT_TRUE(Find(blue).Empty());
    EXPECT_FALSE(Find(RgbTo16(224, 224, 224)).Empty());
  }
}

TEST_F(PasswordBoxTest, NeverDrawsThePasswordItself) {
  OpenDisplay(1024, 768);
  // Returns a copy of the whole back buffer after drawing a box with the given text, so a
  // difference anywhere on the screen shows up in the comparison.
  auto drawn = [&](const std::string& typed) {
    PasswordBox box;
    Type(box, typed);
    ClearScreen();
    box.Draw();
    CImage* bb = Display::backBuffer;
    return std::string(reinterpret_cast<const char*>(bb->surface), static_cast<size_t>(bb->pitch) * bb->height);
  };
  // Two passwords of one length look alike; the text typed is still what the lobby reads.
  EXPECT_EQ(drawn("secret"), drawn("hidden"));
  // One more character means one more star, so the length can be seen. This also proves that the
  // comparison above does notice differences.
  EXPECT_NE(drawn("secret"), drawn("secrets"));
  PasswordBox box;
  Type(box, "secret");
  EXPECT_EQ(Password(box), "secret");
}

}  // namespace
