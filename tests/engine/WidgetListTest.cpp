#include "engine/WidgetList.h"

#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/UiSeams.h"

namespace {

using namespace enginetest;

// A list at (20, 30), 100 x 50, with the parchment scroll bar: buttons 10 x 10 and a
// thumb 10 x 6, so the track runs from y 40 over 30 rows at x 123.
class WidgetListTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    WriteFile(dir / "gfx" / "fonts" / "eurostilecond14.bmp", TestFontBitmap().Bmp());
    ASSERT_TRUE(listFont.Load("gfx\\fonts\\eurostilecond14.bmp", 10));
    WriteFile(dir / "gfx" / "interface" / "btn_pil_up.bmp", FramesBmp(10, 10, 4));
    WriteFile(dir / "gfx" / "interface" / "btn_pil_down.bmp", FramesBmp(10, 10, 4));
    WriteFile(dir / "gfx" / "interface" / "btn_slider.bmp", FramesBmp(10, 6, 4));
    WriteFile(dir / "gfx" / "empty.bmp", FramesBmp(4, 4, 1));
    list = MakeList(5);
  }
  std::unique_ptr<WidgetList> MakeList(int style, int items = 8) {
    auto l = std::make_unique<WidgetList>(100, 50, style, 0);
    l->SetPosition(20, 30);
    for (int i = 0; i < items; ++i) l->AddTextItem(("item" + std::to_string(i)).c_str(), i, true, TypedId(3, i));
    return l;
  }
  int FirstIndex() const {
    int i = 0;
    for (auto* n = list->GetHead(); n; n = n->next, ++i)
      if (n == list->firstVisible) return i;
    return -1;
  }
  int Send(uint16_t type, int x, int y, uint32_t param = 0) { return list->HandleEvent(Mouse(type, x, y, param).get()); }

  Font listFont;
  std::unique_ptr<WidgetList> list;
};

TEST_F(WidgetListTest, LaysOutTheScrollBarRightOfTheBand) {
  EXPECT_EQ(list->font, &listFont);
  EXPECT_EQ(list->scrollBarRight, 130);
  EXPECT_EQ(list->upButton->x, 120);
  EXPECT_EQ(list->downButton->y, 70);
  EXPECT_EQ(list->colors->trackX, 123);
  EXPECT_EQ(list->colors->trackTop, 40);
  EXPECT_EQ(list->colors->trackLength, 30);
  EXPECT_EQ(list->thumb->y, 40);
  EXPECT_EQ(list->GetTotalHeight(), 80);
}

TEST_F(WidgetListTest, RemoveAndDeleteTakesOnlyItsOwnItems) {
  Widget* third = list->GetHead()->next->next->value;
  EXPECT_TRUE(list->RemoveAndDelete(third));
  EXPECT_EQ(list->GetCount(), 7u);
  EXPECT_FALSE(list->Contains(third));
  auto stranger = std::make_unique<TextLabel>(&listFont, "stranger", 100, 0, false, false);
  EXPECT_FALSE(list->RemoveAndDelete(stranger.get()));  // still alive: the list did not hold it
  EXPECT_FALSE(list->RemoveAndDelete(nullptr));
  EXPECT_EQ(list->GetCount(), 7u);
}

TEST_F(WidgetListTest, ScrollsOneItemAtATimeAndSnapsToTheEnd) {
  list->ScrollToTop();
  EXPECT_TRUE(list->Overflows());
  list->ScrollDown();
  EXPECT_EQ(FirstIndex(), 1);
  EXPECT_EQ(list->thumb->y, 40 + 8);  // 10 / 30 of 24
  list->ScrollDown();
  list->ScrollDown();
  EXPECT_EQ(FirstIndex(), 3);
  EXPECT_FALSE(list->Overflows());
  EXPECT_EQ(list->thumb->y, 64);
  list->ScrollDown();  // at the end: snaps back to the same place
  EXPECT_EQ(FirstIndex(), 3);
  list->ScrollUp();
  EXPECT_EQ(FirstIndex(), 2);
  list->ScrollToFraction(0.5);
  EXPECT_EQ(FirstIndex(), 1);  // 15 pixels: the second item turns the remainder negative
  // After items are removed, the view fills up again.
  list->ScrollToFraction(1.0);
  for (int i = 0; i < 2; ++i) {
    auto* tail = list->GetTail();
    delete tail->value;
    list->RemoveNode(tail);
  }
  list->FillView();
  EXPECT_EQ(FirstIndex(), 1);
  EXPECT_FALSE(list->Overflows());
}

TEST_F(WidgetListTest, SetFirstVisibleKeepsTheBandFull) {
  auto node = [&](int index) {
    auto* n = list->GetHead();
    while (index-- > 0) n = n->next;
    return n;
  };
  list->SetFirstVisible(node(2));
  EXPECT_EQ(FirstIndex(), 2);
  EXPECT_EQ(list->thumb->y, 40 + 16);
  list->SetFirstVisible(node(6));  // two items would leave the band half empty
  EXPECT_EQ(FirstIndex(), 3);
  list->SetFirstVisible(nullptr);
  EXPECT_EQ(FirstIndex(), 3);
}

TEST_F(WidgetListTest, WheelScrollsOverTheBandOnly) {
  list->ScrollToTop();
  EXPECT_EQ(Send(CKQEVT_MOUSEWHEEL, 50, 40, uint32_t(-1)), 3);
  EXPECT_EQ(FirstIndex(), 1);
  EXPECT_EQ(Send(CKQEVT_MOUSEWHEEL, 50, 40, 1), 3);
  EXPECT_EQ(FirstIndex(), 0);
  // Wheel up at the top still takes the event.
  EXPECT_EQ(Send(CKQEVT_MOUSEWHEEL, 50, 40, 1), 3);
  EXPECT_EQ(FirstIndex(), 0);
  EXPECT_EQ(Send(CKQEVT_MOUSEWHEEL, 500, 40, uint32_t(-1)), 0);
  EXPECT_EQ(FirstIndex(), 0);
}

TEST_F(WidgetListTest, DraggingTheThumbToTheBottomShowsTheLastItems) {
  list->ScrollToTop();
  TheInputState.leftButtonDown = true;
  EXPECT_EQ(Send(CKQEVT_MOUSELBDOWN, 125, 42), 3);
  EXPECT_TRUE(list->thumb->IsDown());
  EXPECT_EQ(list->dragOffset, -2);
  EXPECT_EQ(Send(CKQEVT_MOUSELBHELD, 125, 300), 3);
  EXPECT_TRUE(list->dragging);
  EXPECT_EQ(FirstIndex(), 3);
  EXPECT_EQ(list->thumb->y, 64);
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(Send(CKQEVT_MOUSELBUP, 125, 300), 3);
  EXPECT_FALSE(list->dragging);
  list->Draw(0);
  EXPECT_LE(list->GetTail()->value->y + list->GetTail()->value->GetHeight(), 30 + 50);
  // Dragging back to the very top leaves the view where it was (a target of 0).
  TheInputState.leftButtonDown = true;
  Send(CKQEVT_MOUSELBDOWN, 125, 66);
  Send(CKQEVT_MOUSELBHELD, 125, 0);
  EXPECT_EQ(FirstIndex(), 3);
  EXPECT_EQ(list->thumb->y, 40);
}

TEST_F(WidgetListTest, ScrollButtonsAndTrackPages) {
  list->ScrollToTop();
  TheInputState.leftButtonDown = true;
  EXPECT_EQ(Send(CKQEVT_MOUSELBDOWN, 125, 75), 3);  // the down button fires on the press
  EXPECT_EQ(FirstIndex(), 1);
  TheInputState.leftButtonDown = false;
  Send(CKQEVT_MOUSELBUP, 125, 75);
  list->HandleEvent(Tick().get());
  list->ScrollToTop();
  // A release on the track below the thumb pages down.
  EXPECT_EQ(Send(CKQEVT_MOUSELBUP, 123, 65), 0);
  EXPECT_EQ(FirstIndex(), 3);
  Send(CKQEVT_MOUSELBUP, 123, 41);  // above the thumb: pages up
  EXPECT_EQ(FirstIndex(), 0);
}

TEST_F(WidgetListTest, ReleaseOnAnItemSelectsIt) {
  list->Draw(0);
  EXPECT_EQ(Send(CKQEVT_MOUSELBUP, 50, 45), 3);  // second item: y 40..50, edges excluded
  auto* second = list->GetHead()->next->value;
  EXPECT_EQ(list->currentItem, second);
  EXPECT_TRUE(second->current);
  EXPECT_EQ(Send(CKQEVT_MOUSELBUP, 50, 40), 0);  // on the edge between two items
  EXPECT_EQ(list->currentItem, nullptr);              // cleared by the release
}

// An item with a window of its own: counts the events it sees, swallows releases, and
// notes when it is let go.
class OwnerItem : public Widget {
 public:
  int HandleEvent(CKQEvent* event) override {
    ++seen;
    return event && event->GetType() == CKQEVT_MOUSELBUP ? answer : 0;
  }
  int Draw(uint32_t) override {
    drawnAt = ++drawCounter();
    return 0;
  }
  int32_t GetHeight() override { return 10; }
  int32_t GetWidth() override { return 100; }
  void Update() override { ++released; }
  const char* GetTooltip(int32_t, int32_t) override { return "owner"; }
  static int& drawCounter() {
    static int n = 0;
    return n;
  }
  int seen = 0, released = 0, answer = 3, drawnAt = 0;
};

TEST_F(WidgetListTest, TheTooltipOwnerAnswersFirstOnceAndIsDrawnLast) {
  auto* owner = new OwnerItem;
  list->InsertBefore(owner, list->GetHead()->next);
  list->ScrollToTop();
  list->Draw(0);
  list->SetTooltipOwner(owner);
  // A release over the first item goes to the owner, which takes it: no item is chosen.
  EXPECT_EQ(Send(CKQEVT_MOUSELBUP, 50, 35), 3);
  EXPECT_EQ(owner->seen, 1);
  EXPECT_EQ(list->currentItem, nullptr);
  // Not taken: the owner still sees it only once.
  owner->answer = 0;
  Send(CKQEVT_MOUSEMOVE, 50, 45);
  EXPECT_EQ(owner->seen, 2);
  EXPECT_STREQ(list->GetTooltip(50, 35), "owner") << "asked first for tooltips";
  const int before = OwnerItem::drawCounter();
  list->Draw(0);
  EXPECT_EQ(owner->drawnAt, before + 2) << "drawn in its place, then again above the rest";
  list->ReleaseTooltipOwner();
  EXPECT_EQ(owner->released, 1);
  EXPECT_EQ(list->tooltipOwner, nullptr);
  // A deleted owner is forgotten.
  list->SetTooltipOwner(owner);
  EXPECT_TRUE(list->RemoveAndDelete(owner));
  EXPECT_EQ(list->tooltipOwner, nullptr);
}

TEST_F(WidgetListTest, OnlyTheFirstListOnATickTakesTheHover) {
  ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  auto other = MakeList(5);
  TheInputState.pointerX = 50;
  TheInputState.pointerY = 35;
  screen.hoverToken = true;
  list->HandleEvent(Tick().get());
  other->HandleEvent(Tick().get());
  EXPECT_TRUE(list->GetHead()->value->IsHighlighted());
  EXPECT_FALSE(other->GetHead()->value->IsHighlighted());
}

TEST_F(WidgetListTest, PaintsTheTrackOnlyWhenScrollable) {
  CImage screen(200, 100, 16, kMemorySystem);
  screen.Fill(0x1234);
  list->SetDestination(&screen);
  list->ScrollToTop();
  list->Draw(0);
  EXPECT_EQ(Pixel16(screen, 120, 55), RgbTo16(0, 0, 0));
  EXPECT_EQ(Pixel16(screen, 121, 55), RgbTo16(230, 210, 157));
  EXPECT_EQ(Pixel16(screen, 119, 55), 0x1234);  // column 0 unpainted
  // Items below the band are placed but not drawn.
  EXPECT_EQ(list->GetTail()->value->y, 30 + 70);

  auto invisible = MakeList(4);
  CImage other(200, 100, 16, kMemorySystem);
  other.Fill(0x1234);
  invisible->SetDestination(&other);
  invisible->ScrollToTop();
  invisible->Draw(0);
  for (int x = 100; x < 140; ++x) EXPECT_EQ(Pixel16(other, x, 55), 0x1234) << x;
  EXPECT_EQ(invisible->HandleEvent(Mouse(CKQEVT_MOUSEWHEEL, 50, 40, uint32_t(-1)).get()), 3);  // still scrolls
  EXPECT_EQ(invisible->firstVisible, invisible->GetHead()->next);

  auto fits = MakeList(5, 3);
  CImage third(200, 100, 16, kMemorySystem);
  third.Fill(0x1234);
  fits->SetDestination(&third);
  fits->ScrollToTop();
  fits->Draw(0);
  EXPECT_EQ(Pixel16(third, 121, 55), 0x1234);
}

TEST_F(WidgetListTest, WrapsTextIntoLines) {
  // "AA " and "BB " are 13 wide each: a list of 27 holds two words.
  auto wrap = std::make_unique<WidgetList>(27, 50, 5, 0);
  wrap->AddWrappedText("AA BB CC", RgbTo16(1, 2, 3));
  ASSERT_EQ(wrap->GetCount(), 2u);
  EXPECT_STREQ(static_cast<TextLabel*>(wrap->GetHead()->value)->fullText, "AA BB ");
  EXPECT_STREQ(static_cast<TextLabel*>(wrap->GetTail()->value)->fullText, "CC");
  EXPECT_EQ(wrap->GetTail()->value->colour, RgbTo16(1, 2, 3));
  EXPECT_EQ(wrap->firstVisible, wrap->GetHead());

  auto breaks = std::make_unique<WidgetList>(200, 50, 5, 0);
  breaks->AddWrappedTextDefault("AA\nBB\r\n\nCC");
  EXPECT_EQ(breaks->GetCount(), 3u);  // no empty items

  // Texts far beyond the line buffers: long words are cut, lines never overrun.
  auto big = std::make_unique<WidgetList>(200, 50, 5, 0);
  big->AddWrappedTextDefault(std::string(8191, 'A').c_str());
  ASSERT_EQ(big->GetCount(), 1u);
  EXPECT_EQ(std::string(static_cast<TextLabel*>(big->GetHead()->value)->fullText), std::string(255, 'A'));
  std::string words;
  while (words.size() < 8000) words += "A ";
  auto wide = std::make_unique<WidgetList>(100000, 50, 5, 0);
  wide->AddWrappedTextDefault(words.c_str());
  EXPECT_GE(wide->GetCount(), 31u);
  for (auto* n = wide->GetHead(); n; n = n->next)
    EXPECT_LT(std::strlen(static_cast<TextLabel*>(n->value)->fullText), size_t(kLabelTextSize));
}

TEST_F(WidgetListTest, ChatKeepsTheNewestLineInView) {
  auto chat = std::make_unique<WidgetList>(200, 30, 5, 2);
  for (int i = 0; i < 6; ++i) chat->AddWrappedTextChat(("line" + std::to_string(i)).c_str(), 0);
  EXPECT_EQ(chat->GetCount(), 6u);
  int index = 0;
  for (auto* n = chat->GetHead(); n != chat->firstVisible; n = n->next) ++index;
  EXPECT_EQ(index, 3);  // the last three lines fill the band
}

}  // namespace
