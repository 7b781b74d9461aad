// The windows of the in-game options: the display choice of one message type, the message
// settings page, the option rows in a multiplayer game, and the hints' paging.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>
#include <string>

#include "support/SampleDataRoot.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/DialogTestSupport.h"
#include "engine/Drawable.h"
#include "engine/RadioGroup.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "platform/PathResolver.h"
#include "shell/GameSession.h"
#include "shell/Seams.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "ui/DisplayChoicePopup.h"
#include "ui/HintsWindow.h"
#include "ui/MessageCenter.h"
#include "ui/MessageSettingsWindow.h"
#include "ui/OptionsDialog.h"

using namespace dialogtest;

namespace {

constexpr int32_t kDeclWar = 18;
constexpr int32_t kPeaceProposal = 19;

// The three stored flags behind a choice. Comparing them is stricter than comparing choice
// numbers, as each flag must match.
struct Flags {
  uint8_t inBox, shown, pause;
  bool operator==(const Flags&) const = default;
};
// Returns a copy, so a value taken before a click does not change with the table.
Flags Current(int32_t type) {
  const MessageSetting& s = *TheMessageCenter.GetSetting(type);
  return {s.display[kChoiceCurrent][0], s.display[kChoiceCurrent][1], s.pause[kChoiceCurrent]};
}
Flags Defaults(int32_t type) {
  const MessageSetting& s = *TheMessageCenter.GetSetting(type);
  return {s.display[kChoiceDefault][0], s.display[kChoiceDefault][1], s.pause[kChoiceDefault]};
}

// The events go to the container, which finds the widget under the point. Each event is a
// temporary that lives until HandleEvent returns.
void ClickAt(UIElement& target, int32_t x, int32_t y) {
  target.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
  target.HandleEvent(Mouse(CKQEVT_MOUSELBUP, x, y).get());
}
// The point is worked out before either event is sent, since the click may close the window that
// holds the button.
void ClickButton(UIElement& target, Button& b) { ClickAt(target, b.x + b.GetWidth() / 2, b.y + b.GetHeight() / 2); }

class OptionsWindowsTest : public WidgetFixture {
 protected:
  // The message center is global and outlives the test. The table is built anew here and again in
  // TearDown, so no choice leaks from one test into the next.
  void SetUp() override {
    WidgetFixture::SetUp();
    TheMessageCenter.BuildTable();
  }
  void TearDown() override {
    // The page is closed while the fixture's widgets still exist, before the base class takes them
    // down.
    TheMessageCenter.CloseSettings();
    TheMessageCenter.BuildTable();
    WidgetFixture::TearDown();
  }
};

// What one visit to the display choice does to a type's flags.
TEST_F(OptionsWindowsTest, TheDisplayChoiceAppliesAtOnceAndCancelOrDefaultTakeItBack) {
  struct Case {
    const char* name;
    int32_t before;  // the choice in force when the window opens
    int32_t radio;   // 0: none clicked
    bool pressDefault;
    bool ok;         // else CANCEL
    // In the third case the window opens on the box, DEFAULT moves the type to pause, and CANCEL
    // must bring back the box. In the fourth, OK keeps the pause.
    int32_t after;
  } cases[] = {
      {"radio 2 then cancel changes nothing", kDisplayPause, 2, false, false, kDisplayPause},
      {"radio 2 then ok logs only", kDisplayPause, 2, false, true, kDisplayInLog},
      {"default then cancel restores the choice before", kDisplayInBox, 0, true, false, kDisplayInBox},
      {"default then ok is the default", kDisplayInBox, 0, true, true, kDisplayPause},
      {"radio 1 then ok hides it", kDisplayInLog, 1, false, true, kDoNotDisplay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh table, because the case before it may have left another choice
    // behind.
    TheMessageCenter.BuildTable();
    TheMessageCenter.SetChoice(kDeclWar, c.before);
    const Flags before = Current(kDeclWar);
    // The constructor puts the window on top of the screen's list, as the next line checks, so the
    // test does not add it itself.
    auto* choice = new MessageDisplayChoice(kDeclWar, Point{400, 300});
    ASSERT_EQ(screen->windows.GetTail()->value, choice);
    EXPECT_EQ(choice->radioGroup->current, c.before) << "opens on the choice in force";
    if (c.radio) {
      // Choices count from 1 and the buttons from 0, so choice 2 is radios[1].
      ClickButton(screen->windows, *choice->radios[c.radio - 1]);
      EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), c.radio) << "a radio button applies at once";
    }
    if (c.pressDefault) {
      ClickButton(screen->windows, *choice->defaultButton);
      EXPECT_EQ(Current(kDeclWar), Defaults(kDeclWar));
      EXPECT_EQ(choice->radioGroup->current, kDisplayPause);
    }
    // The window is gone after this click. The checks below therefore ask the screen and the
    // message center and no longer touch choice.
    ClickButton(screen->windows, c.ok ? *choice->okButton : *choice->cancelButton);
    EXPECT_EQ(screen->windows.GetCount(), 0u) << "OK and CANCEL close it";
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), c.after);
    if (!c.ok) {
      EXPECT_EQ(Current(kDeclWar), before) << "exactly as before";
    }
  }
}

TEST_F(OptionsWindowsTest, AProposalHasNoFirstChoiceAndTheDeclarationOpensOnPause) {
  // The first button is left out for a proposal, so the group has three members. The current value
  // is still the choice number and does not shift down by one.
  auto* proposal = new MessageDisplayChoice(kPeaceProposal, Point{100, 100});
  EXPECT_EQ(proposal->radios[0], nullptr) << "a proposal is never hidden altogether";
  EXPECT_EQ(proposal->radioGroup->GetCount(), 3);
  EXPECT_EQ(proposal->radioGroup->current, kDisplayInBox);
  // Drawn once to see that the window copes with the missing first button.
  proposal->Draw(0);
  ClickButton(screen->windows, *proposal->okButton);
  auto* war = new MessageDisplayChoice(kDeclWar, Point{100, 100});
  EXPECT_NE(war->radios[0], nullptr);
  EXPECT_EQ(war->radioGroup->current, kDisplayPause);
  // Enter is OK.
  screen->windows.HandleEvent(Key(13).get());
  EXPECT_EQ(screen->windows.GetCount(), 0u);
}

// The page shown in a picture of the options' size.
class MessagePageTest : public OptionsWindowsTest {
 protected:
  void SetUp() override {
    OptionsWindowsTest::SetUp();
    // The page is opened on this picture, so it must exist first and stay until the page is
    // closed. TearDown closes the page before the members are destroyed.
    parent = std::make_unique<Drawable>("gfx\\settings\\setupscreen_bg.bmp");
    parent->SetPosition(336, 152);
    TheMessageCenter.OpenSettings(parent.get());
    TheMessageCenter.Draw(0);
  }
  // Scrolls until the type's line is in view and clicks it; the next event selects it.
  void SelectLine(int32_t type) {
    WidgetList& list = *TheMessageCenter.rowList;
    MessageSettingsLine* line = nullptr;
    // The limit is above the page's 170 rows. A type that has no line ends in the ASSERT below
    // instead of an endless loop.
    for (int tries = 0; tries < 200 && !line; ++tries) {
      // Drawn before each look, so the positions read are those of the list as it stands after the
      // last scroll.
      TheMessageCenter.Draw(0);
      for (auto* n = list.firstVisible; n; n = n->next) {
        auto* l = dynamic_cast<MessageSettingsLine*>(n->value);
        if (l && static_cast<int32_t>(l->tag) == type && l->y + l->GetHeight() < list.y + list.height) line = l;
      }
      if (!line) list.ScrollDown();
    }
    ASSERT_NE(line, nullptr);
    // The click alone does not select the line; the page takes it over with the tick that follows,
    // so both events are needed.
    TheMessageCenter.HandleEvent(Mouse(CKQEVT_MOUSELBUP, line->x + 40, line->y + 3).get());
    TheMessageCenter.HandleEvent(Tick().get());
    ASSERT_EQ(TheMessageCenter.selectedType, type);
  }
  // Returns what the page answers to the release of the button. For OK and CANCEL that is
  // kCloseMe, which leaves the closing to whoever passed the event on.
  int Click(Button& b) {
    TheMessageCenter.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, b.x + b.GetWidth() / 2, b.y + b.GetHeight() / 2).get());
    return TheMessageCenter.HandleEvent(Mouse(CKQEVT_MOUSELBUP, b.x + b.GetWidth() / 2, b.y + b.GetHeight() / 2).get());
  }
  std::unique_ptr<Drawable> parent;
};

TEST_F(MessagePageTest, ItListsTheTypesUnderFourHeadingsAndSelectsNothingAtFirst) {
  ASSERT_EQ(TheMessageCenter.rowList->GetCount(), 170u);
  int headings = 0;
  // A row that is no MessageSettingsLine counts as a heading. With four of them among 170 rows,
  // 166 types have a line.
  for (auto* n = TheMessageCenter.rowList->GetHead(); n; n = n->next)
    if (!dynamic_cast<MessageSettingsLine*>(n->value)) ++headings;
  EXPECT_EQ(headings, 4);
  EXPECT_EQ(TheMessageCenter.selectedType, -1);
  // The choices take no input before a line is selected.
  Click(*TheMessageCenter.radios[1]);
  // If the click had been taken for type -1 or for some default type, one of these flags would
  // differ.
  for (int32_t t = 0; t < kMessageTypeCount; ++t) ASSERT_EQ(Current(t), Defaults(t)) << t;
}

TEST_F(MessagePageTest, AProposalLineDisablesTheFirstChoiceAndCancelUndoesTheChoices) {
  // Type 22 is treated as a proposal, like 19. Selecting type 18 next shows that the disabled
  // state follows the selection and does not stick.
  SelectLine(22);
  EXPECT_TRUE(TheMessageCenter.radios[0]->disabled);
  SelectLine(kDeclWar);
  EXPECT_FALSE(TheMessageCenter.radios[0]->disabled);
  EXPECT_EQ(TheMessageCenter.radioGroup->current, kDisplayPause);
  Click(*TheMessageCenter.radios[1]);
  EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), kDisplayInLog);
  EXPECT_EQ(Click(*TheMessageCenter.cancelButton), kCloseMe);
  EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), kDisplayPause);
}

TEST_F(MessagePageTest, DefaultResetsEveryTypeAlsoThoseWithoutALine) {
  // SetUp has already opened the page. It is closed first so that the changes below are in place
  // before it opens again.
  TheMessageCenter.CloseSettings();
  // Type 198 is set too, so the table has at least 199 types against the page's 166 lines. DEFAULT
  // therefore has to go through the table and not through the rows.
  for (int32_t t : {0, 16, 46, 122, 198}) TheMessageCenter.SetChoice(t, t == 16 ? kDisplayPause : kDoNotDisplay);
  TheMessageCenter.OpenSettings(parent.get());
  TheMessageCenter.Draw(0);
  Click(*TheMessageCenter.defaultButton);
  for (int32_t t = 0; t < kMessageTypeCount; ++t) ASSERT_EQ(Current(t), Defaults(t)) << t;
  EXPECT_EQ(Click(*TheMessageCenter.okButton), kCloseMe);
}

// The options in a running game of two players: only the counters change.
TEST_F(OptionsWindowsTest, InAMultiplayerGameOnlyTheCountersChange) {
  // Declared first and so destroyed last: the seams stay in place until the services and the
  // dialog are gone.
  struct Seams {
    Seams() { InstallSeams(); }
    ~Seams() { RemoveSeams(); }
  } seams;
  GameSession session;
  session.running = true;
  NetSession net;
  // Two players in a running session are what locks the speed and the autosave.
  net.playerCount = 2;
  UserSettings settings;
  settings.gameSpeed = 3;
  settings.counters = 0;
  ScopedService<GameSession> sessionService(TheGameSession, &session);
  ScopedService<NetSession> netService(TheNetSession, &net);
  ScopedService<UserSettings> settingsService(TheUserSettings, &settings);
  Drawable parent("gfx\\settings\\setupscreen_bg.bmp");
  parent.SetPosition(336, 152);
  {
    // The inner block destroys the dialog while the session, the settings and the parent picture
    // still exist.
    OptionsDialog dialog(&parent);
    dialog.Draw(0);
    // Opens the row, draws, then clicks the button with the index of the wanted value. A locked
    // row must still open; only its value is refused.
    auto choose = [&](int32_t item, int32_t value) {
      auto* row = static_cast<OptionChoice*>(dialog.items[item]);
      ClickAt(dialog, row->x + 10, row->y + 4);
      ASSERT_TRUE(row->IsOpen());
      dialog.Draw(0);
      ClickButton(dialog, *row->buttons[value]);
    };
    choose(OptionsDialog::kSpeed, 6);
    choose(OptionsDialog::kAutosave, 4);
    choose(OptionsDialog::kCounters, 1);
    EXPECT_FALSE(static_cast<OptionChoice*>(dialog.items[OptionsDialog::kSpeed])->IsOpen()) << "one row open";
    // Speed was offered 6 and autosave 4, yet both keep the values the dialog started with. The
    // counters move from 0 to 1.
    EXPECT_EQ(dialog.gameSpeed, 3);
    EXPECT_EQ(dialog.autosave, 1);
    EXPECT_EQ(dialog.counters, 1);
  }
}

// The hints of three texts; the settings file goes to a folder of the test's own.
class HintsTest : public OptionsWindowsTest {
 protected:
  void SetUp() override {
    OptionsWindowsTest::SetUp();
    // The test's three hints must be the only ones, or stepping back from the first would end on a
    // higher number.
    TheTextDatabase.ClearAll();
    for (int i = 1; i <= 3; ++i) {
      // The database owns its texts.
      char* text = new char[16];
      // The longest text here, such as "Hint text 3", has 11 characters and its end mark, so it
      // fits into the 16 bytes.
      std::snprintf(text, 16, "Hint text %d", i);
      TheTextDatabase.Insert(("HINT_" + std::to_string(i)).c_str(), text);
    }
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    // Repeated here although Close does it too, so that a test that stops halfway does not leave
    // the next one on its own folder.
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    OptionsWindowsTest::TearDown();
  }
  // Closed from a folder of the test's own: the window saves the settings.
  void Close(HintsWindow* window) {
    platform::SetDataRoot(qortest::FreshDir("hints").string());
    // Found paths are cached, so each change of the root needs the cache cleared; otherwise the
    // save could still go to the sample data.
    platform::ClearPathCache();
    ClickButton(screen->windows, *window->closeButton);
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
  }
  // The settings must be declared before the service that points to them. Members are destroyed in
  // reverse order, so the service lets go first.
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
};

TEST_F(HintsTest, TheHintsCycleAndStepBackFromTheFirstToTheHighest) {
  settings.hintCursor = 1;
  auto* window = new HintsWindow;
  std::vector<int32_t> shown{window->hintNumber};
  auto next = [&] { ClickButton(screen->windows, *window->nextButton); shown.push_back(window->hintNumber); };
  auto back = [&] { ClickButton(screen->windows, *window->previousButton); shown.push_back(window->hintNumber); };
  next();
  next();
  next();  // back to the first
  back();  // the highest
  back();
  next();
  // From 1, two steps give 2 and 3, and the third wraps to 1. Stepping back from there gives 3 and
  // then 2, and the last step forward gives 3.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 1, 3, 2, 3}));
  // The cursor is left one past the last hint shown, 3 + 1, although there is no HINT_4.
  EXPECT_EQ(settings.hintCursor, 4);
  Close(window);
}

TEST_F(HintsTest, WithoutAFirstHintAStepBackEndsAtOneWithAnEmptyHint) {
  // Removes the three texts that SetUp put in, so the search for a highest hint finds nothing and
  // must still come to an end.
  TheTextDatabase.ClearAll();
  settings.hintCursor = 1;
  auto* window = new HintsWindow;
  EXPECT_EQ(window->hintNumber, 1);
  ClickButton(screen->windows, *window->previousButton);
  EXPECT_EQ(window->hintNumber, 1);
  EXPECT_EQ(window->textList->GetCount(), 0u);
  Close(window);
}

TEST_F(HintsTest, TheBoxDecidesTheHintsAtTheNextStartAndEnterCloses) {
  for (const bool leaveDown : {true, false}) {
    // Set again in each round, since the second round switches it off through the box.
    settings.showHints = 1;
    auto* window = new HintsWindow;
    EXPECT_TRUE(window->showHintsBox->IsDown());
    if (!leaveDown) ClickButton(screen->windows, *window->showHintsBox);
    // Enter closes the window and so saves the settings, which is why the root is moved here just
    // as Close does it.
    platform::SetDataRoot(qortest::FreshDir("hintsbox").string());
    platform::ClearPathCache();
    screen->windows.HandleEvent(Key(13).get());
    EXPECT_EQ(screen->windows.GetCount(), 0u) << "Enter closes";
    EXPECT_EQ(settings.showHints, leaveDown ? 1 : 0);
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    OpenHintsAtGameStart();
    EXPECT_EQ(screen->windows.GetCount(), leaveDown ? 1u : 0u);
    // The window opened at the start must go, or the next round would count one window too many.
    if (leaveDown) Close(static_cast<HintsWindow*>(screen->windows.GetTail()->value));
  }
}

}  // namespace
