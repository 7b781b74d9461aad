// The event's sheet of paper: its height, the help or effects line, the option buttons and the
// choice a button sends.
#include "ui/EventPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TextDatabase.h"
#include "engine/DialogTestSupport.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "scripting/GameEvent.h"
#include "support/ScopedService.h"

using namespace dialogtest;

namespace {

class EventPopupTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The help line is compared with GetText, so the texts must be loaded before a sheet is built.
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    WidgetFixture::TearDown();
  }
  // An event whose actions hold the given numbers of money commands.
  static std::unique_ptr<GameEvent> Event(std::initializer_list<int> commands, const char* desc = "A test.") {
    auto event = std::make_unique<GameEvent>(4711u);
    std::snprintf(event->name, sizeof event->name, "%s", "A test event");
    std::snprintf(event->desc, sizeof event->desc, "%s", desc);
    int a = 0;
    // Each number fills one option in turn. A 0 still names the option but gives it no commands,
    // which is how the empty option is made.
    for (const int n : commands) {
      event->actions[a].name = std::string("Option ") + static_cast<char>('A' + a);
      for (int i = 0; i < n; ++i) {
        auto* c = new EventCommand();
        c->type = 90;  // money
        // Amounts run 10, 20, 30 within an option, so that its effects can be told apart.
        c->value = static_cast<float>(10 * (i + 1));
        event->actions[a].commands.AddTail(c);
      }
      ++a;
    }
    return event;
  }
  // Joins the labels' texts in list order with nothing between them; widgets that are not labels
  // are skipped.
  static std::string RowText(const WidgetList& row) {
    std::string text;
    for (auto* n = row.GetHead(); n; n = n->next)
      if (auto* label = dynamic_cast<TextLabel*>(n->value)) text += label->fullText;
    return text;
  }
  // The choices posted so far.
  std::vector<uint32_t> Choices() {
    // Reads the waiting events without removing them, so choices add up over a test.
    std::vector<uint32_t> out;
    scheduler.ForEach([&](CKQEvent* e) {
      if (e->GetType() != CKQEVT_SET_EVENTSELECTION) return;
      const uint32_t choice = reinterpret_cast<const SetEventselectionPayload*>(e->GetPayload())->seedOrChoice;
      out.push_back(choice);
    });
    return out;
  }

  // Declared before schedulerService, so it is built first and destroyed after the service has let
  // go of it.
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
};

TEST_F(EventPopupTest, PaperHeightsStepUpToTheLargest) {
  // The pairs sit at the edges of the steps: 144 still fits the smallest paper, 512 is the last to
  // get 532, 513 already takes 620, and 5000 shows that nothing larger exists.
  const struct {
    int32_t content, paper;
  } rows[] = {{116, 176}, {144, 176}, {161, 208}, {300, 320}, {512, 532}, {513, 620}, {5000, 620}};
  for (const auto& r : rows) EXPECT_EQ(EventPopup::PaperHeight(r.content), r.paper) << r.content;
}

TEST_F(EventPopupTest, ALoneOptionShowsItsEffectsAndTakesEnter) {
  auto event = Event({2});
  auto* popup = new EventPopup(event.get());
  popup->Build();
  ASSERT_EQ(popup->buttons.size(), 1u);
  EXPECT_EQ(popup->buttons[0]->hotkey, 13);
  // The effects, a line each.
  EXPECT_EQ(RowText(*popup->rows[3]), event->actions[0].commands.GetAt(0)->Describe() +
                                           event->actions[0].commands.GetAt(1)->Describe());
  EXPECT_EQ(popup->rows[3]->GetCount(), 2u);
  // The first amount must really be printed; the comparison above would also hold if both sides
  // were empty.
  EXPECT_NE(RowText(*popup->rows[3]).find("10.0"), std::string::npos);
  EXPECT_EQ(popup->paperHeight % 16 == 0 || popup->paperHeight >= 176, true);
  EXPECT_EQ(popup->rows[1]->width, 216);
  EXPECT_EQ(popup->rows[2]->height, 400);
  // The return value only asks for the sheet to be closed. The sheet does not delete itself, so
  // the test does so at the end.
  EXPECT_EQ(popup->HandleEvent(Key(13).get()), kCloseMe);
  EXPECT_EQ(Choices(), std::vector<uint32_t>{0});
  delete popup;
}

TEST_F(EventPopupTest, FiveCommandsOrSeveralOptionsShowTheHelpLine) {
  // Two ways to the same line: one option with five commands, and two options with one each. The
  // first still has a single button and so keeps Enter.
  for (const auto& counts : {std::initializer_list<int>{5}, std::initializer_list<int>{1, 1}}) {
    auto event = Event(counts);
    EventPopup popup(event.get());
    popup.Build();
    EXPECT_EQ(RowText(*popup.rows[3]), GetText("EVENTBUTTON_INFO"));
    // Enter only for a lone option, however many commands it has.
    for (const auto& b : popup.buttons) EXPECT_EQ(b->hotkey == 13, popup.buttons.size() == 1);
  }
}

TEST_F(EventPopupTest, ButtonsStackFromTheBottomWithATopmostAndTheirTooltips) {
  // Option 1 is empty, so the three buttons carry the values 0, 2 and 3: a button's value is the
  // option's index, not the button's place in the row.
  auto event = Event({1, 0, 2, 1});
  EventPopup popup(event.get());
  popup.Build();
  ASSERT_EQ(popup.buttons.size(), 3u) << "an empty option has no button";
  EXPECT_EQ(popup.buttons[0]->value, 0);
  EXPECT_EQ(popup.buttons[1]->value, 2);
  EXPECT_EQ(popup.buttons[2]->value, 3);
  // The last button sits 31 above the paper's lower edge, and those before it are placed higher.
  EXPECT_EQ(popup.buttons[2]->y - popup.y, popup.paperHeight - 31);
  EXPECT_LT(popup.buttons[0]->y, popup.buttons[1]->y);
  // The tooltip is looked up by option index, and every effect ends in a line break, the last one
  // too.
  EXPECT_EQ(std::string(popup.GetButtonTooltip(2)),
            event->actions[2].commands.GetAt(0)->Describe() + "\n" + event->actions[2].commands.GetAt(1)->Describe() + "\n");
  EXPECT_STREQ(popup.GetButtonTooltip(7), "");
  const auto& second = *popup.buttons[1];
  // A point inside the second button must lead to option 2, not to option 1.
  EXPECT_STREQ(popup.GetTooltip(second.x + 2, second.y + 2), popup.GetButtonTooltip(2));
  EXPECT_EQ(popup.OnButton(2), 1);
  // Option 4 was never filled: the call returns 0 and posts nothing, so only the choice 2 is
  // waiting.
  EXPECT_EQ(popup.OnButton(4), 0);
  EXPECT_EQ(Choices(), std::vector<uint32_t>{2});
}

TEST_F(EventPopupTest, ALongDescriptionTakesTheTallestPaperAndPicture532NarrowsTheRows) {
  std::string desc;
  // 120 sentences of 56 characters make 6720; Event cuts the text to the size of desc.
  for (int i = 0; i < 120; ++i) desc += "The situation in the region grows more tense every day. ";
  auto event = Event({1, 1}, desc.c_str());
  std::snprintf(event->picture, sizeof event->picture, "%s", "532");
  EventPopup popup(event.get());
  popup.Build();
  EXPECT_EQ(popup.paperHeight, 620);
  // With this picture rows[2] is 320 high, against 400 in the lone-option test, which sets no
  // picture.
  EXPECT_EQ(popup.rows[2]->height, 320);
}

}  // namespace
