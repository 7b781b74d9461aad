/*
 * Checks that a radio group keeps a single button down and that its current value follows the
 * clicks. The fixture builds three buttons with the values 10, 11 and 12, places the group and
 * selects the first. Clicks are played as events through the group, which passes them on to the
 * buttons and releases the others when the choice changes.
 */
#include "engine/RadioGroup.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

class RadioGroupTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    for (int i = 0; i < 3; ++i) {
      buttons[i] = group.AddButton("gfx\\interface\\btn_pil_up.bmp", 10 + i, false);
      // The offsets must be set before SetPosition turns them into screen places: 100, 140 and
      // 180.
      buttons[i]->offsetX = i * 40;
    }
    group.SetPosition(100, 200);
    group.SelectFirst();
  }
  // A full click (press, release, next tick) on the button's centre.
  void Click(RadioButton* b) {
    const int32_t cx = b->x + b->GetWidth() / 2, cy = b->y + b->GetHeight() / 2;
    // The shared input state is changed before each event, so that the buttons see a state that
    // agrees with the message.
    TheInputState.leftButtonDown = true;
    group.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    TheInputState.leftButtonDown = false;
    group.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
    group.HandleEvent(Tick().get());
  }
  int DownCount() const {
    int n = 0;
    for (RadioButton* b : buttons) n += b->IsDown() ? 1 : 0;
    return n;
  }

  RadioGroup group;
  RadioButton* buttons[3] = {};
};

TEST_F(RadioGroupTest, ExactlyOneButtonIsDown) {
  EXPECT_EQ(group.current, 10);
  EXPECT_EQ(DownCount(), 1);
  EXPECT_EQ(buttons[1]->x, 140);
  Click(buttons[2]);
  EXPECT_EQ(group.current, 12);
  EXPECT_TRUE(buttons[2]->IsDown());
  EXPECT_EQ(DownCount(), 1);
  Click(buttons[1]);
  EXPECT_EQ(group.current, 11);
  EXPECT_EQ(DownCount(), 1);
}

TEST_F(RadioGroupTest, ClickingTheChosenButtonKeepsItChosen) {
  Click(buttons[0]);
  EXPECT_EQ(group.current, 10);
  // The click must not let the chosen button up, or the group would be left without a choice.
  EXPECT_TRUE(buttons[0]->IsDown());
  EXPECT_EQ(DownCount(), 1);
}

TEST_F(RadioGroupTest, SelectingAnUnknownValueReleasesEveryButton) {
  group.Select(11);
  EXPECT_TRUE(buttons[1]->IsDown());
  EXPECT_EQ(DownCount(), 1);
  group.Select(99);
  EXPECT_EQ(DownCount(), 0);
}

TEST_F(RadioGroupTest, DisableOthersLeavesOnlyTheChoice) {
  group.DisableOthers();
  EXPECT_FALSE(buttons[0]->disabled);
  EXPECT_TRUE(buttons[1]->disabled && buttons[2]->disabled);
  // A click on a disabled button changes neither the button nor the group's value.
  Click(buttons[2]);
  EXPECT_EQ(group.current, 10);
  group.EnableAll();
  EXPECT_FALSE(buttons[2]->disabled);
}

TEST_F(RadioGroupTest, DrawsAtOffsetsThenReturnsToScreenPlaces) {
  group.Draw(0);
  // Drawing moves the buttons for a while; if they were not put back to 100 + 80, later clicks
  // would miss them.
  EXPECT_EQ(buttons[2]->x, 180);
  EXPECT_EQ(buttons[2]->y, 200);
}

}  // namespace
