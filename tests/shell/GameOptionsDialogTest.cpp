/*
 * Drives the game options dialog with made-up mouse events and checks what reaches the user
 * settings. A test fills the settings, and sometimes a scenario header, then calls Build to make
 * the rows, clicks through Update and reads back the rows, the result and the settings. Settings
 * and header are found through global pointers that the fixture swaps in, so both must be in place
 * before Build. The last two tests leave the dialog alone: they check the option message, the
 * end-date index and the settings' file record.
 */
#include "shell/GameOptionsDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FrontEndFixture.h"
#include "core/UserSettings.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"

namespace {

using frontendtest::FrontEndFixture;

class GameOptionsDialogTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the buttons
    // would still be made.
    if (IsSkipped()) return;
    cancel = std::make_unique<Button>("gfx\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    accept = std::make_unique<Button>("gfx\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    for (Button* b : {cancel.get(), accept.get()}) {
      b->SetFrameCount(4);
      b->SetFrame(0);
    }
    dialog = std::make_unique<GameOptionsDialog>(cancel.get(), accept.get());
  }
  void TearDown() override {
    // The dialog was given raw pointers to the two buttons, so it goes before them. After a skip
    // these pointers are null and the resets do nothing.
    dialog.reset();
    cancel.reset();
    accept.reset();
    FrontEndFixture::TearDown();
  }

  std::vector<OptionRow*> Rows() const {
    std::vector<OptionRow*> out;
    // Next both hands out the entry and moves on, hence the empty increment. The cast is unchecked
    // and relies on the list holding only OptionRow objects.
    for (auto it = dialog->rows->Begin(); it.IsValid();) out.push_back(static_cast<OptionRow*>(it.Next().Get()));
    return out;
  }
  // A press and release at a point, through the dialog.
  uint32_t Click(int32_t x, int32_t y) {
    auto down = Mouse(CKQEVT_MOUSELBDOWN, x, y);
    auto up = Mouse(CKQEVT_MOUSELBUP, x, y);
    dialog->Update(down.get());
    return dialog->Update(up.get());
  }
  // Opens the row at a list position, then clicks its radio button of a value.
  void ChooseValue(int32_t rowIndex, int32_t value) {
    auto move = Mouse(CKQEVT_MOUSEMOVE, 0, 0);
    dialog->Update(move.get());  // lays the rows out
    // The index is a place in the list, not a row id: place 4 holds the row with id 5. It is not
    // range-checked, so Build must have made enough rows.
    OptionRow* row = Rows()[rowIndex];
    Click(row->x + 2, row->y + 2);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(row->IsOpen());
    Button* b = row->buttons[value];
    Click(b->x + 4, b->y + 4);
  }

  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  ScopedService<ScenarioHeader> headerService{TheScenarioHeader, nullptr};
  std::unique_ptr<Button> cancel, accept;
  std::unique_ptr<GameOptionsDialog> dialog;
};

TEST_F(GameOptionsDialogTest, RowsInOrderAndStoredSpeedsShownWithinTheirKeys) {
  struct Case {
    uint32_t stored;
    const char* shown;
  } cases[] = {{7, "FEOPT_GAMESPEED6"}, {6, "FEOPT_GAMESPEED6"}, {4, "FEOPT_GAMESPEED4"},
               {1, "FEOPT_GAMESPEED2"}, {0, "FEOPT_GAMESPEED2"}};
  for (const Case& c : cases) {
    // Stored speeds are held to 2 to 6 for display: 7 shows as 6, and both 1 and 0 show as 2.
    settings.gameSpeed = c.stored;
    settings.endDate = 1952;  // a year where an index belongs still shows a key
    dialog->Build();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    // Id 5 comes before id 4 in the list, so places and ids differ there.
    const int32_t ids[] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->id, ids[i]);
    EXPECT_STREQ(ValueKeyAt(rows[2]->valueKeys, rows[2]->count, rows[2]->GetValue()), c.shown) << c.stored;
    // 1952 is taken as an index past the end and so shows the last key, not the key for 1952.
    EXPECT_STREQ(ValueKeyAt(rows[7]->valueKeys, rows[7]->count, rows[7]->GetValue()), "FEOPT_1964");
    dialog->Draw(0);
  }
}

TEST_F(GameOptionsDialogTest, ScenarioFixedOptionsAreStoredAndLockedButAutosaveAndCounters) {
  ScenarioHeader header;
  header.optionMode = 1;
  header.difficulty = 3;
  header.aiAggressiveness = 4;
  header.gameSpeed = 0;  // an index: stored as 2
  header.shareCountry = 1;
  header.democracyWar = 1;
  header.endYear = 1952;  // a year: stored as its index
  header.icTakeover = 1;
  header.teamTakeover = 1;
  TheScenarioHeader = &header;
  settings.gameSpeed = 5;
  dialog->Build();
  // Build itself writes the header's values into the settings; no accept click is needed.
  EXPECT_EQ(settings.difficulty, 3);
  EXPECT_EQ(settings.aiAggressiveness, 4);
  EXPECT_EQ(settings.gameSpeed, 2u);
  EXPECT_EQ(settings.shareCountry, 1);
  EXPECT_EQ(settings.endDate, 2);
  EXPECT_EQ(settings.teamTakeover, 1);
  for (OptionRow* row : Rows()) EXPECT_EQ(row->enabledRow, row->id == 4 || row->id == 5 ? 1 : 0) << row->id;
  // A locked row opens but its buttons take no click.
  ChooseValue(0, 0);
  // Still the header's 3: the click on button 0 changed nothing.
  EXPECT_EQ(Rows()[0]->GetValue(), 3);
  ChooseValue(4, 3);  // autosave
  EXPECT_EQ(Rows()[4]->GetValue(), 3);
  TheScenarioHeader = nullptr;

  // Without optionmode 1 nothing is applied or locked.
  ScenarioHeader free;
  free.difficulty = 0;
  TheScenarioHeader = &free;
  dialog->Build();
  // The 3 is left over from the first Build; the new header's 0 was not copied.
  EXPECT_EQ(settings.difficulty, 3);
  for (OptionRow* row : Rows()) EXPECT_EQ(row->enabledRow, 1);
  // The header is a local while the dialog lives on until TearDown, so the global must not keep
  // pointing at it.
  TheScenarioHeader = nullptr;
}

TEST_F(GameOptionsDialogTest, AcceptTakesTheRowsAndCancelLeavesTheSettings) {
  for (bool accepted : {true, false}) {
    // Starts each pass from defaults, or the values accepted in the first would show up in the
    // cancelled one.
    settings = UserSettings();
    ScenarioOption option;
    std::strcpy(option.tag, "a");
    std::strcpy(option.name, "Custom A");
    settings.AddOption(option);
    dialog->Build();
    // Button 4 is stored as speed 6, since the row's values begin at speed 2.
    ChooseValue(2, 4);   // game speed: fastest offered
    ChooseValue(0, 1);   // difficulty
    // Custom options follow the ten fixed rows, so the first is at place 10.
    ChooseValue(10, 1);  // the custom option on
    Button* button = accepted ? accept.get() : cancel.get();
    EXPECT_EQ(Click(button->x + 4, button->y + 4), 1u);
    EXPECT_EQ(dialog->result, accepted ? 1 : 0);
    EXPECT_EQ(settings.gameSpeed, accepted ? 6u : 3u);
    EXPECT_EQ(settings.difficulty, accepted ? 1 : 0);
    EXPECT_EQ(settings.GetOptionStatus("a"), accepted ? 1 : 0);
  }
}

TEST_F(GameOptionsDialogTest, CustomOptionsPairUpToTheShorterList) {
  auto add = [&](const char* tag) {
    ScenarioOption option;
    std::strcpy(option.tag, tag);
    std::strcpy(option.name, tag);
    settings.AddOption(option);
  };
  struct Case {
    int rowsBuilt;
    int optionsAtAccept;
  } cases[] = {{3, 1}, {1, 3}};
  for (const Case& c : cases) {
    settings = UserSettings();
    const char* tags[] = {"x", "y", "z"};
    for (int i = 0; i < c.rowsBuilt; ++i) add(tags[i]);
    dialog->Build();
    ASSERT_EQ(Rows().size(), 10u + c.rowsBuilt);
    for (int i = 0; i < c.rowsBuilt; ++i) ChooseValue(10 + i, 1);
    // The option list is swapped between Build and accept, so rows and options no longer match in
    // number. With three rows and one option only x is set; with one row and three options x is
    // set while y and z stay 0.
    settings.ClearOptions();
    for (int i = 0; i < c.optionsAtAccept; ++i) add(tags[i]);
    Click(accept->x + 4, accept->y + 4);
    const int paired = std::min(c.rowsBuilt, c.optionsAtAccept);
    for (int i = 0; i < c.optionsAtAccept; ++i) EXPECT_EQ(settings.GetOptionStatus(tags[i]), i < paired ? 1 : 0);
  }
}

TEST_F(GameOptionsDialogTest, OptionChangeLineFillsTheJoinedFormatWithTexts) {
  const char* const* speed = kGameSpeedKeys;
  EXPECT_EQ(FormatOptionChange(3, 1, speed, 6, "FEOPT_GAMESPEED"), "Game speed is now Very fast.");
  // An index out of range is held to the nearest end of the six keys: 9 gives the last text, -3
  // the first.
  EXPECT_EQ(FormatOptionChange(9, 1, speed, 6, "FEOPT_GAMESPEED"), "Game speed is now Unlimited.");
  EXPECT_EQ(FormatOptionChange(-3, 1, speed, 6, "FEOPT_GAMESPEED"), "Game speed is now Slow.");
  EXPECT_EQ(FormatOptionChange(2, 2, speed, 6, "FEOPT_GAMESPEED"), "");
  struct Year {
    int32_t year, index;
  } years[] = {{1900, 0}, {1940, 0}, {1945, 0}, {1946, 1}, {1958, 3}, {1964, 4}, {1999, 4}};
  // Years outside the choices go to the ends, 1900 to 0 and 1999 to 4. 1945 still gives 0; 1946 is
  // the first to give 1.
  for (const Year& y : years) EXPECT_EQ(EndDateIndexOfYear(y.year), y.index) << y.year;
}

TEST_F(GameOptionsDialogTest, OptionFileRecordCarriesTheOptionsAndName) {
  settings.SetPlayerName("A name longer than the sixty-three characters the record keeps for it, surely");
  EXPECT_EQ(std::strlen(settings.playerName), 63u);
  settings.SetPlayerName("Alice");
  settings.difficulty = 4;
  settings.endDate = 2;
  settings.counters = 1;
  ASSERT_TRUE(settings.SaveTo("o.cfg"));
  UserSettings other;
  WriteData("short.cfg", "abc");
  // Three bytes are too few for a record, so the load is refused.
  EXPECT_FALSE(other.LoadFrom("short.cfg"));
  EXPECT_FALSE(other.LoadFrom("missing.cfg"));
  EXPECT_EQ(other.difficulty, 0);
  ASSERT_TRUE(other.LoadFrom("o.cfg"));
  EXPECT_STREQ(other.playerName, "Alice");
  EXPECT_EQ(other.difficulty, 4);
  EXPECT_EQ(other.endDate, 2);
  EXPECT_EQ(other.counters, 1);
  const GameOptionsBlock block = other.GetOptionsBlock();
  const GameOptionsBlock saved = settings.GetOptionsBlock();
  // Compares the blocks byte by byte, which also covers options not named above.
  EXPECT_EQ(std::memcmp(&block, &saved, sizeof block), 0);
}

}  // namespace
