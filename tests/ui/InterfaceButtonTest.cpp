/*
 * Writes small button definition texts to a file, builds a button set from it and checks the
 * result: slots, shortcuts, tooltips and parse errors, then the buttons' answers to mouse, key and
 * tick events. Events are handed straight to a button's HandleEvent, with no message loop between,
 * and a listener records the ids it is told in order. A set puts its buttons on the game screen's
 * list when built and takes them off when destroyed, so a test keeps its set alive while it uses
 * them.
 */
#include "ui/InterfaceButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "core/TextDatabase.h"
#include "engine/Input.h"
#include "ui/GameScreen.h"

using dialogtest::Mouse;
using dialogtest::Tick;

namespace {

// The same file that Read writes under a forward slash; the two names must be changed together.
constexpr const char* kFile = "config\\test_buttons.txt";

class Recorder : public InterfaceButtonListener {
 public:
  void OnInterfaceButton(int32_t id) override { told.push_back(id); }
  std::vector<int32_t> told;
};

class InterfaceButtonTest : public playertest::PlayerFixture {
 protected:
  // Each call overwrites the one test file, then parses it in the set's constructor, which throws
  // std::runtime_error on bad text.
  std::unique_ptr<InterfaceButtonSet> Read(const std::string& text) {
    Put("config/test_buttons.txt", text);
    return std::make_unique<InterfaceButtonSet>(kFile);
  }
  // The message of the parse error the text causes; empty when it reads.
  std::string ErrorOf(const std::string& text) {
    // The set is dropped at once even when the text reads, so no button of it stays on the
    // screen's list. An exception of another type is not caught and fails the test.
    try {
      Read(text);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
  // A click on the button's middle: pressed and let go.
  static void ClickOn(InterfaceButton& b) {
    const int32_t cx = b.x + b.GetWidth() / 2, cy = b.y + b.GetHeight() / 2;
    b.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cx, cy).get());
    b.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cx, cy).get());
  }
};

// Six blocks for five buttons, as the last id is unknown. The word before the brace picks the
// class, as in hold for HoldButton. The first list mixes comma and space and holds an unknown
// name; the second id is in lower case.
const std::string kThree =
    "press = { id = BUTTON_MAPMODE_WEATHER background = \"mapmode_weather.bmp\" shortcut = \"f10\"\n"
    "          up = { BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_NORMAL NO_SUCH_BUTTON } shadow = yes }\n"
    "press = { id = button_mapmode_political background = \"mapmode_political.bmp\"\n"
    "          up = { BUTTON_MAPMODE_WEATHER BUTTON_MAPMODE_NORMAL } shadow = no }\n"
    "hold = { id = BUTTON_ZOOM_IN background = \"zoom_in.bmp\" shortcut = \"+\" }\n"
    "lighted = { id = BUTTON_EDITOR_CITY background = \"city.bmp\" }\n"
    "generic = { id = BUTTON_VIEW_TECH background = \"topbar.bmp\" bitmap = BTNTXT_TECH }\n"
    "press = { id = NOT_A_BUTTON background = \"pause.bmp\" }\n";

TEST_F(InterfaceButtonTest, BlocksFillTheirSlotsByIdAndMissingOnesStayNull) {
  auto set = Read(kThree);
  InterfaceButton* weather = set->GetButton(32);
  ASSERT_NE(weather, nullptr);
  EXPECT_EQ(weather->id, 32);
  EXPECT_EQ(weather->shortcut, 346);
  EXPECT_EQ(weather->hotkey, 346);
  EXPECT_EQ(weather->shadow, 1);
  // The unknown name in the list is kept as -1 instead of being dropped, so releasing a group has
  // to cope with that id.
  EXPECT_EQ(weather->releases, (std::vector<int32_t>{33, 34, -1}));
  EXPECT_EQ(weather->frameCount, 4);
  ASSERT_NE(set->GetButton(33), nullptr) << "names are matched without regard to case";
  EXPECT_EQ(set->GetButton(33)->shadow, 0);
  EXPECT_NE(dynamic_cast<HoldButton*>(set->GetButton(5)), nullptr);
  EXPECT_NE(dynamic_cast<LitButton*>(set->GetButton(57)), nullptr);
  EXPECT_STREQ(set->GetButton(57)->GetImageFileName(), "gfx\\interface\\piw\\buildings\\city.bmp");
  EXPECT_NE(dynamic_cast<TextButton*>(set->GetButton(2)), nullptr);
  // Every other slot is null, also for ids outside 0..64; a block of an unknown name is dropped.
  int filled = 0;
  for (int32_t id = -2; id < 67; ++id) filled += set->GetButton(id) != nullptr;
  EXPECT_EQ(filled, 5);
  // Slot 6 is empty, and 70 and -1 lie outside the table: these calls must do nothing.
  set->UpdateButton(6);
  set->DisableButton(70);
  set->UpdateButton(-1);
  // New buttons wait off screen, on the game screen's list.
  EXPECT_EQ(weather->x, kParkedAt);
  EXPECT_EQ(screen->interfaceButtons.size(), 5u);
  set.reset();
  EXPECT_TRUE(screen->interfaceButtons.empty());
}

TEST_F(InterfaceButtonTest, ShortcutWordsGiveTheirKeyCodes) {
  // From f2 on, the codes fall as the number rises, 356 - n: f2 is 354 and f10 is 346. f1 stands
  // apart at 255. f11 is not a known word, so its first letter is taken.
  const std::pair<const char*, int32_t> cases[] = {
      {"enter", 13}, {"ESC", 14},  {"del", 7},   {"f1", 255}, {"f2", 354}, {"F5", 351},
      {"f9", 347},   {"f10", 346}, {"a", 'a'},   {"+", '+'},  {"f11", 'f'},
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(ShortcutKeyCode(word), code) << word;
}

TEST_F(InterfaceButtonTest, BadInputGivesItsMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"press = { id = BUTTON_PAUSE shadow = maybe }", "Illegal Argument"},
      {"press = { id = BUTTON_PAUSE colour = red }", "InterfaceButton : Unexpected Field"},
      {"button = { id = BUTTON_PAUSE }", "Unexpected field"},
      {"press = BUTTON_PAUSE", "No Left Curly"},
      {"press = { id = BUTTON_PAUSE up = BUTTON_ZOOM_IN }", "No Left Curly"},
  };
  for (const auto& [text, message] : cases) {
    // Only part of the message is compared, but with its case: a wrong field inside a block says
    // Field, a wrong block word says field.
    const std::string error = ErrorOf(text);
    EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
  }
  EXPECT_EQ(ErrorOf("press = { id = BUTTON_PAUSE shadow = no }"), "");
  EXPECT_TRUE(screen->interfaceButtons.empty()) << "nothing of a broken file is left";
}

TEST_F(InterfaceButtonTest, APressReleasesItsGroupAndStaysDownWhileAPlainOneSpringsBack) {
  auto set = Read(kThree +
                  "press = { id = BUTTON_LOCATE_ARMIES background = \"locate_armies.bmp\" }\n");
  Recorder listener;
  for (int32_t id : {0, 32, 33}) {
    set->GetButton(id)->listener = &listener;
    set->GetButton(id)->SetHomePosition(300 + 40 * id, 300);
  }
  InterfaceButton& weather = *set->GetButton(32);
  InterfaceButton& political = *set->GetButton(33);
  // Political goes down first so that the click on weather has something to release. That group
  // also names 34, which has no button here, and -1.
  ClickOn(political);
  EXPECT_TRUE(political.IsDown());
  ClickOn(weather);
  EXPECT_TRUE(weather.IsDown()) << "one of a group stays down";
  EXPECT_TRUE(political.IsUp()) << "its group is released";
  ClickOn(*set->GetButton(0));
  EXPECT_TRUE(set->GetButton(0)->IsUp()) << "a button without a group is released at once";
  EXPECT_EQ(listener.told, (std::vector<int32_t>{33, 32, 0}));
  // The shortcut presses it too.
  weather.Release();
  // The shortcut acts when the key is let go. The last id told was 0, so a 32 at the end can only
  // come from this event.
  std::unique_ptr<CKQEvent> f10(MakeInputEvent(CKQEVT_KEYUP, 346, 0, 0, 0));
  weather.HandleEvent(f10.get());
  EXPECT_EQ(listener.told.back(), 32);
  EXPECT_TRUE(weather.IsDown());
  // The screen finds the button under a point.
  EXPECT_EQ(screen->FindInterfaceButtonAt(weather.x + 2, weather.y + 2), 32);
  EXPECT_EQ(screen->FindInterfaceButtonAt(5, 5), -1);
}

// Held 21 frames: 0 times in frames 1-6, once in 7-13, twice in 14-20, three times in 21.
TEST_F(InterfaceButtonTest, AHoldButtonRepeatsFasterTheLongerItIsHeld) {
  auto set = Read(kThree);
  auto* zoom = dynamic_cast<HoldButton*>(set->GetButton(5));
  ASSERT_NE(zoom, nullptr);
  Recorder listener;
  zoom->listener = &listener;
  zoom->SetHomePosition(400, 400);
  zoom->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, 410, 410).get());
  ASSERT_TRUE(zoom->IsDown());
  std::vector<size_t> perFrame;
  for (int frame = 1; frame <= 21; ++frame) {
    const size_t before = listener.told.size();
    zoom->HandleEvent(Tick().get());
    perFrame.push_back(listener.told.size() - before);
  }
  // The expected count in a frame is frame / 7 in whole numbers: 6 / 7 = 0, 13 / 7 = 1, 20 / 7 =
  // 2, 21 / 7 = 3. Anything told by the press itself came before the counting.
  std::vector<size_t> expected(6, 0);
  expected.insert(expected.end(), 7, 1);
  expected.insert(expected.end(), 7, 2);
  expected.push_back(3);
  EXPECT_EQ(perFrame, expected);
  // Let go, the count starts again; a disabled button held is released instead.
  zoom->HandleEvent(Mouse(CKQEVT_MOUSELBUP, 410, 410).get());
  zoom->HandleEvent(Tick().get());
  EXPECT_EQ(zoom->holdCounter, 0);
  zoom->Press();
  zoom->disabled = true;
  // Taken after the press, so the check below covers the tick alone: the release must not tell the
  // listener.
  const size_t before = listener.told.size();
  zoom->HandleEvent(Tick().get());
  EXPECT_TRUE(zoom->IsUp());
  EXPECT_EQ(listener.told.size(), before);
}

TEST_F(InterfaceButtonTest, TooltipsTakeTheValueOnlyThroughAFittingFormat) {
  auto set = Read(kThree);
  InterfaceButton& b = *set->GetButton(32);
  b.value = 7;
  b.SetTooltipTexts("Zoom %d", "Left %s");
  EXPECT_EQ(b.GetTooltip(), "Zoom 7");
  EXPECT_EQ(b.GetDelayedTooltip(), "Left %s") << "a text conversion never takes the number";
  // A text of 400 characters is cut to 255, and a null text is stored as an empty one.
  const std::string longText(400, 'x');
  b.SetTooltipTexts(longText.c_str(), nullptr);
  EXPECT_EQ(std::string(b.tooltipFormat), std::string(255, 'x'));
  EXPECT_STREQ(b.delayedTooltipFormat, "");
  // The generic kind draws the text of its bitmap key.
  InterfaceButton& text = *set->GetButton(2);
  ASSERT_TRUE(text.label);
  EXPECT_GT(text.label->GetWidth(), 10);
}

TEST_F(InterfaceButtonTest, DisablingReleasesAMomentaryButtonAndHidingParksAll) {
  auto set = Read(kThree);
  InterfaceButton& b = *set->GetButton(33);
  b.SetHomePosition(100, 100);
  b.momentary = true;
  b.Press();
  set->DisableButton(33);
  EXPECT_TRUE(b.IsUp());
  EXPECT_TRUE(b.disabled);
  b.Update();
  EXPECT_FALSE(b.disabled) << "outside a tutorial an update enables it again";
  // Hiding only moves the buttons to the parking place. The home position is kept, which is how
  // ShowButton can bring this one back to 100.
  set->HideAll();
  EXPECT_EQ(b.x, kParkedAt);
  EXPECT_EQ(b.y, kParkedAt);
  set->ShowButton(33);
  EXPECT_EQ(b.x, 100);
}

}  // namespace
