/*
 * Sends key and mouse events to a text input and checks its text, caret, focus and scroll
 * position. Typed characters go in at the caret, subject to the length limit and the mode flags,
 * and the caret stays between 0 and the text length. A new input takes keys without a click first;
 * a click outside ends that until one lands inside.
 */
#include "engine/TextInput.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class TextInputTest : public WidgetFixture {
 protected:
  std::unique_ptr<TextInput> Make(int32_t width, int32_t maxLength) {
    return std::make_unique<TextInput>(100, 100, width, maxLength, GetFont("gfx\\fonts\\eurostilecond14.bmp"),
                                       Display::backBuffer, nullptr);
  }
  static void Type(TextInput& t, const std::string& s) {
    // The cast keeps characters above 127 from turning into negative key codes where char is
    // signed.
    for (char c : s) t.HandleEvent(Key(static_cast<unsigned char>(c)).get());
  }
};

TEST_F(TextInputTest, LengthLimitAndCaretEditing) {
  auto t = Make(400, 8);
  Type(*t, "abcdefghi");
  EXPECT_STREQ(t->text.get(), "abcdefgh");
  EXPECT_EQ(t->caret, 8);
  t->HandleEvent(Key(kKeyHome).get());
  t->HandleEvent(Key(8).get());  // Backspace at the start
  EXPECT_STREQ(t->text.get(), "abcdefgh");
  t->HandleEvent(Key(kKeyRight).get());
  // The caret is at 1, so Delete takes the b after it; X then goes in at 1 and moves the caret to
  // 2.
  t->HandleEvent(Key(kKeyDelete).get());
  EXPECT_STREQ(t->text.get(), "acdefgh");
  Type(*t, "X");
  EXPECT_STREQ(t->text.get(), "aXcdefgh");
  EXPECT_EQ(t->caret, 2);
  t->HandleEvent(Key(8).get());
  EXPECT_STREQ(t->text.get(), "acdefgh");
  t->HandleEvent(Key(kKeyEnd).get());
  EXPECT_EQ(t->caret, 7);
  t->HandleEvent(Key(kKeyRight).get());
  EXPECT_EQ(t->caret, 7);
  // Special keys, markup characters and codes beyond a byte insert nothing.
  for (int32_t code : {1, 2, 14, 34, 37, 92, 124, 167, -89, 267, 260, 354}) t->HandleEvent(Key(code).get());
  // 354 is 256 + 98, so cutting it to a byte would type a b; -89 is 167 read as a signed byte.
  EXPECT_STREQ(t->text.get(), "acdefgh");
}

TEST_F(TextInputTest, EnterNeedsACaretPastTheStart) {
  auto t = Make(200, 20);
  t->HandleEvent(Key(13).get());
  EXPECT_FALSE(t->entered);
  Type(*t, "go");
  t->HandleEvent(Key(13).get());
  EXPECT_TRUE(t->entered);
  t->Clear();
  EXPECT_FALSE(t->entered);
  EXPECT_EQ(t->caret, 0);
  EXPECT_STREQ(t->text.get(), "");
}

TEST_F(TextInputTest, FileNameAndDigitsModesRefuseCharacters) {
  auto f = Make(200, 20);
  f->fileNameMode = true;
  Type(*f, "a.b,c/d:e;f");
  EXPECT_STREQ(f->text.get(), "abcdef");
  auto d = Make(200, 20);
  d->digitsOnly = true;
  Type(*d, "1a2b3");
  EXPECT_STREQ(d->text.get(), "123");
}

TEST_F(TextInputTest, TypingPastTheWidthScrollsAndHomeShowsTheStart) {
  // Twenty letters are well under the limit of 60 but wider than 40 pixels, so the view has to
  // move.
  auto t = Make(40, 60);
  Type(*t, "WWWWWWWWWWWWWWWWWWWW");
  EXPECT_GT(t->firstVisible, 0);
  t->HandleEvent(Key(kKeyHome).get());
  EXPECT_EQ(t->firstVisible, 0);
  EXPECT_EQ(t->caret, 0);
  t->HandleEvent(Key(kKeyEnd).get());
  EXPECT_GT(t->firstVisible, 0);
  t->Draw(0);
}

TEST_F(TextInputTest, ClickOutsideUnfocusesAndKeysPassThrough) {
  auto t = Make(200, 20);
  const int32_t h = t->bottom - t->top;
  EXPECT_EQ(t->HandleEvent(Mouse(CKQEVT_MOUSELBUP, 500, 500).get()), kNotHandled);
  EXPECT_FALSE(t->focused);
  EXPECT_FALSE(t->caretShown);
  EXPECT_EQ(t->HandleEvent(Key('a').get()), kNotHandled);
  EXPECT_STREQ(t->text.get(), "");
  // The rectangle's edges do not count.
  EXPECT_EQ(t->HandleEvent(Mouse(CKQEVT_MOUSELBUP, 100, 100 + h / 2).get()), kNotHandled);
  // x = 100 is the left edge and misses; 150 is inside and brings the focus back.
  EXPECT_EQ(t->HandleEvent(Mouse(CKQEVT_MOUSELBUP, 150, 100 + h / 2).get()), kConsumed);
  EXPECT_TRUE(t->focused);
  EXPECT_EQ(t->HandleEvent(Key('a').get()), kConsumed);
}

TEST_F(TextInputTest, ColourCodes) {
  auto t = Make(200, 20);
  t->SetColorCode("%777");
  // Each digit counts in steps of 32, so 7 gives 224.
  EXPECT_EQ(t->colour, RgbTo16(224, 224, 224));
  const uint16_t before = t->colour;
  t->SetColorCode("%07");
  EXPECT_EQ(t->colour, before);
  // The first digit lands in the last argument of RgbTo16.
  t->SetColorCode("%700");
  EXPECT_EQ(t->colour, RgbTo16(0, 0, 224));
}

TEST_F(TextInputTest, SetTextIsCutAndKeepsTheCaretInsideIt) {
  auto t = Make(200, 5);
  Type(*t, "abcde");
  // The caret was at 5; left there, the z would go in past the end of the new text.
  t->SetText("xy");
  EXPECT_STREQ(t->text.get(), "xy");
  EXPECT_LE(t->caret, 2);
  Type(*t, "z");
  EXPECT_STREQ(t->text.get(), "xyz");
  t->SetText("0123456789");
  EXPECT_STREQ(t->text.get(), "01234");
}

}  // namespace
