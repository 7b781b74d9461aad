/*
 * Checks what closes a message dialog (its time-out, Enter or a click on its button) and how its
 * size follows its text. A dialog puts itself on the screen's window list when constructed, and
 * the screen drops it once its handler answers kCloseMe. The clock is set by hand, with 70 ticks
 * to each unit of delay.
 */
#include "engine/MessageDialog.h"

#include <gtest/gtest.h>

#include "engine/GenericButton.h"
#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class MessageDialogTest : public WidgetFixture {};

TEST_F(MessageDialogTest, ClosesItselfAfterItsTimeOut) {
  SetTicks(1000);
  auto* d = new MessageDialog("Supplies are running low.", 2);
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  // One tick short of the limit: 1139 keeps the dialog open, 1140 closes it.
  SetTicks(1000 + 2 * 70 - 1);
  screen->HandleInput(Tick().get());
  EXPECT_EQ(screen->windows.GetCount(), 1u);
  SetTicks(1000 + 2 * 70);
  EXPECT_EQ(d->HandleEvent(Tick().get()), kCloseMe);
  screen->HandleInput(Tick().get());
  EXPECT_EQ(screen->windows.GetCount(), 0u);
}

TEST_F(MessageDialogTest, DelayZeroClosesOnTheFirstEvent) {
  MessageDialog d("Now", 0);
  // The dialog lives on the stack, so it must leave the screen's list before it goes out of scope.
  screen->RemoveWindow(&d);
  // The time-out is tested on a mouse move too, not only on ticks.
  EXPECT_EQ(d.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get()), kCloseMe);
}

TEST_F(MessageDialogTest, EnterOrAClickOnOkCloses) {
  MessageDialog d("Press enter", 100);
  screen->RemoveWindow(&d);
  EXPECT_EQ(d.HandleEvent(Key('x').get()), kNotHandled);
  EXPECT_EQ(d.HandleEvent(Key(13).get()), kCloseMe);

  MessageDialog e("Click", 100);
  screen->RemoveWindow(&e);
  e.Draw(0);  // places the button on screen
  Button* ok = e.okButton;
  EXPECT_EQ(ok->x, e.x + e.width / 2 - ok->GetWidth() / 2);
  EXPECT_EQ(ok->y, e.y + e.height - ok->GetHeight() - 8);
  const int32_t cx = ok->x + ok->GetWidth() / 2, cy = ok->y + ok->GetHeight() / 2;
  // The flag is set by hand because no window message runs here. The press alone must not close
  // the dialog; the release does.
  TheInputState.leftButtonDown = true;
  EXPECT_NE(e.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get()), kCloseMe);
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(e.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get()), kCloseMe);
}

TEST_F(MessageDialogTest, SizedToTheWrappedText) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  ASSERT_NE(font, nullptr);
  const char* text =
      "The enemy has crossed the river at dawn and our forces along the whole front are falling back to "
      "prepared positions in good order.";
  const int32_t n = font->CountWrappedLines(text, 300);
  ASSERT_GE(n, 2);
  MessageDialog d(text, 10);
  // 364 / 16 is 22 whole tiles, so the width is 352.
  EXPECT_EQ(d.width, 364 / 16 * 16);  // asked 364, whole tiles
  // Each line takes 14 pixels, with one extra line and 80 more pixels: two lines give 122, cut to
  // 112.
  EXPECT_EQ(d.height, (14 * (n + 1) + 80) / 16 * 16);
  // One short word still takes the wrapped layout.
  MessageDialog one("Hi", 10);
  EXPECT_EQ(one.width, 364 / 16 * 16);
  EXPECT_EQ(one.height, (14 * 2 + 80) / 16 * 16);
  // Only an empty text gives the small window.
  MessageDialog empty("", 10);
  EXPECT_EQ(empty.width, 64);
  EXPECT_EQ(empty.height, 64);
  // With a title every text is wrapped.
  MessageDialog titled("Title", "", 10);
  EXPECT_EQ(titled.width, 364 / 16 * 16);
  EXPECT_EQ(screen->windows.GetCount(), 4u);
  // All four dialogs are on the stack and still listed, so the list is emptied before they are
  // destroyed.
  screen->windows.RemoveAll();
}

TEST_F(MessageDialogTest, OkDialogTakesItsSizeAndPlace) {
  const Point at{100, 100};
  SetTicks(0);
  OkDialog d(200, 120, &at);
  screen->RemoveWindow(&d);
  EXPECT_EQ(d.x, 100);
  EXPECT_EQ(d.y, 100);
  // The size is kept as given: 200 is not a multiple of 16 and is not cut to whole tiles.
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 120);
  SetTicks(666 * 70 - 1);
  EXPECT_NE(d.HandleEvent(Tick().get()), kCloseMe);
  SetTicks(666 * 70);
  EXPECT_EQ(d.HandleEvent(Tick().get()), kCloseMe);
}

}  // namespace
