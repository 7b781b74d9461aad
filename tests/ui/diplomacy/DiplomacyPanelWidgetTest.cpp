// The diplomacy panel of a player country on the sample world, driven by events: the policy
// buttons at the slider's ends, an action row that turns grey and gold with the state, a
// press inside an open action panel that stays there, a text panel that leaves the action
// list free, and a panel whose target is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "data/DomesticPolicy.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "rules/RequestHelpers.h"
#include "support/Screenshot.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

namespace {

using dialogtest::Mouse;
using dialogtest::Tick;

class DiplomacyPanelWidget : public playertest::PlayerWorldFixture {
 protected:
  DiplomacyPanel& Panel() { return *dynamic_cast<DiplomacyPanel*>(player->panels[21].get()); }
  // Pixels of the colour in the rectangle of the back buffer.
  int Count(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    int n = 0;
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i) n += ScreenPixel(i, j) == colour;
    return n;
  }
  void Clear(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i) ScreenPixel(i, j) = 0;
  }
  DiplomaticActionItem* Row(uint32_t action) {
    for (auto* n = Panel().actionList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<DiplomaticActionItem*>(n->value); row && row->key == action) return row;
    return nullptr;
  }
};

TEST_F(DiplomacyPanelWidget, PolicyButtonsAreDisabledAtTheSlidersEnds) {
  ASSERT_NE(player->GetCountry()->policy, nullptr);
  player->GetCountry()->policy->sliders[0] = 9;
  player->GetCountry()->policy->sliders[1] = 0;
  Panel().SetSubjectCountry(player->GetCountry());
  Panel().HandleEvent(Tick().get());
  EXPECT_TRUE(Panel().minusButtons[0]->disabled) << "9 is the last value: minus asks for 10";
  EXPECT_TRUE(Panel().plusButtons[1]->disabled) << "0 is the first value: plus asks for -1";
  EXPECT_EQ(Panel().policySliders[0]->value, 0.0f) << "the slider shows 9 - v";
  EXPECT_EQ(Panel().policySliders[1]->value, 9.0f);
}

// In the politics view each policy's track ends before the panel's own plus button, so that
// the track covers no part of it and a click there is the button's.
TEST_F(DiplomacyPanelWidget, ThePolicyTracksEndBeforeTheirPlusButtons) {
  Panel().SetSubjectCountry(player->GetCountry());
  Panel().HandleEvent(Tick().get());
  Panel().Draw(0);
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    const Slider& s = *Panel().policySliders[i];
    const Button& minus = *Panel().minusButtons[i];
    const Button& plus = *Panel().plusButtons[i];
    ASSERT_GT(plus.x, 0) << "the politics view shows the buttons";
    EXPECT_LT(minus.x, s.x) << "policy " << i;
    EXPECT_LE(s.x + s.GetWidth(), plus.x) << "policy " << i;
  }
}

TEST_F(DiplomacyPanelWidget, ARowTurnsGreyAndGoldAsTheStateChanges) {
  // Access in the host's country: asking for it is not possible now.
  DiplomaticActionItem row(DIP_ASK_FOR_MILITARY_ACCESS, "Ask for military access", kHost, true);
  row.SetPosition(600, 300);
  const uint16_t grey = ActionListItem::UnavailableColour(), gold = RgbTo16(255, 198, 0);
  Clear(600, 300, 148, 24);
  row.Draw(0);
  EXPECT_FALSE(row.enabled) << "whatever the flag it was made with";
  EXPECT_GT(Count(600, 300, 148, 24, grey), 0);
  EXPECT_EQ(Count(600, 300, 148, 24, gold), 0);
  player->GetCountry()->relations.Get(kHost).access = 0;
  Clear(600, 300, 148, 24);
  row.Draw(0);
  EXPECT_TRUE(row.enabled);
  EXPECT_GT(Count(600, 300, 148, 24, gold), 0);
  EXPECT_EQ(Count(600, 300, 148, 24, grey), 0);
  // Under the mouse an enabled row is white; a disabled one stays grey.
  row.highlighted = true;
  Clear(600, 300, 148, 24);
  row.Draw(0);
  EXPECT_GT(Count(600, 300, 148, 24, RgbTo16(255, 255, 255)), 0);
  player->GetCountry()->relations.Get(kHost).access = 1;
  Clear(600, 300, 148, 24);
  row.Draw(0);
  EXPECT_GT(Count(600, 300, 148, 24, grey), 0);
}

TEST_F(DiplomacyPanelWidget, APressInsideTheOpenPanelNeverReachesTheList) {
  // The peace panel is one of the tall ones that reach over the action list.
  Panel().SetSubjectCountry(countries[kEnemy]);
  DiplomaticActionItem* peace = Row(DIP_SUE_FOR_PEACE);
  ASSERT_NE(peace, nullptr);
  ASSERT_TRUE(peace->enabled);
  Panel().actionList->SetCurrentItem(peace);
  Panel().HandleEvent(Tick().get());
  ASSERT_NE(Panel().actionPanel, nullptr) << "an enabled row opens its panel";
  EXPECT_EQ(Panel().actionPanel->action, static_cast<uint32_t>(DIP_SUE_FOR_PEACE));
  Panel().Draw(0);
  // The panel reaches over the list's rows: a press on another row is the panel's.
  auto* node = Panel().actionList->GetHead();
  if (node->value == peace) node = node->next;
  ASSERT_NE(node, nullptr);
  Widget* first = node->value;
  const int32_t x = first->x + 20, y = first->y + first->GetHeight() / 2;
  ASSERT_TRUE(Panel().actionPanel->HitTest(x, y));
  SetPointer(x, y);
  EXPECT_EQ(Panel().HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get()), kConsumed);
  EXPECT_EQ(Panel().HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get()), kConsumed);
  EXPECT_EQ(Panel().actionList->currentItem, peace);
  EXPECT_NE(Panel().actionPanel, nullptr);
}

// A text panel ends before the action list: with one open every row stays in sight, drawn
// over by nothing, and a click on another row takes that row; its cancel button closes it.
TEST_F(DiplomacyPanelWidget, ATextPanelLeavesTheActionListInSightAndToHand) {
  Panel().SetSubjectCountry(countries[kAlly]);
  DiplomaticActionItem* influence = Row(DIP_INFLUENCE_NATION);
  ASSERT_NE(influence, nullptr);
  ASSERT_TRUE(influence->enabled);
  Panel().actionList->SetCurrentItem(influence);
  Panel().HandleEvent(Tick().get());
  ASSERT_NE(Panel().actionPanel, nullptr);
  Panel().Draw(0);
  const Point panelAt = Panel().actionPanel->GetPosition();
  EXPECT_EQ(panelAt.x, 376);
  EXPECT_LE(panelAt.x + Panel().actionPanel->GetWidth(), Panel().actionList->GetHead()->value->x)
      << "the panel ends left of the list";
  {
    const int32_t w = Display::backBuffer->width, h = Display::backBuffer->height;
    std::vector<uint16_t> shot;
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) shot.push_back(ScreenPixel(i, j));
    EXPECT_TRUE(qortest::WritePng565(std::filesystem::path(QOR_TEST_BINARY_DIR) / "diplomacy_text_panel.png", shot, w, h));
  }
  // The cancel button closes the panel and clears the row.
  const Point at = Panel().cancelButton->GetPosition();
  const int32_t cx = at.x + Panel().cancelButton->GetWidth() / 2, cy = at.y + Panel().cancelButton->GetHeight() / 2;
  SetPointer(cx, cy);
  Panel().HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
  Panel().HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  EXPECT_EQ(Panel().actionPanel, nullptr);
  EXPECT_EQ(Panel().actionList->currentItem, nullptr);
  // Open again, a click on another row beside it is the list's.
  Panel().actionList->SetCurrentItem(influence);
  Panel().HandleEvent(Tick().get());
  ASSERT_NE(Panel().actionPanel, nullptr);
  Panel().Draw(0);
  DiplomaticActionItem* other = nullptr;
  for (auto* n = Panel().actionList->GetHead(); n && !other; n = n->next)
    if (auto* row = dynamic_cast<DiplomaticActionItem*>(n->value); row && row != influence && row->enabled) other = row;
  ASSERT_NE(other, nullptr);
  const int32_t x = other->x + 20, y = other->y + other->GetHeight() / 2;
  EXPECT_FALSE(Panel().actionPanel->HitTest(x, y));
  SetPointer(x, y);
  Panel().HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
  Panel().HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  EXPECT_EQ(Panel().actionList->currentItem, other) << "the click picked the row beside the panel";
}

TEST_F(DiplomacyPanelWidget, APanelWhoseTargetIsGoneDrawsOnlyItsPictureAndQuestion) {
  const uint16_t white = 0xFFFF;
  for (const uint32_t target : {kAlly, 200u}) {
    SCOPED_TRACE(target);
    auto panel = CreateDiplomaticActionPanel(DIP_DECLARE_WAR, target);
    ASSERT_NE(panel, nullptr);
    Clear(376, 104, 544, 272);
    panel->MoveToAndDraw(376, 104);
    // The title band and the question lines.
    const int title = Count(376, 104 + 30, 544, 30, white), question = Count(376, 104 + 240, 544, 30, white);
    EXPECT_GT(question, 0);
    if (target == kAlly) {
      EXPECT_GT(title, 0) << "the title names the target";
    } else {
      EXPECT_EQ(title, 0) << "no country, no title";
    }
  }
}

}  // namespace
