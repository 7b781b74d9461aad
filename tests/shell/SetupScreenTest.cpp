// The set-up screens' list rows, shields and the single-player set-up screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/GameOptionsDialog.h"
#include "shell/NationInfoPanel.h"
#include "shell/PlayerRow.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "support/ScopedService.h"

namespace {

namespace fs = std::filesystem;
using frontendtest::FrontEndFixture;

// Gives each test its own scenarios folder, globals and settings. The members are destroyed after
// TearDown has run, so the globals and settings are still installed while the scenario header is
// deleted.
class SetupScreenTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the folders are touched.
    if (IsSkipped()) return;
    // The scenarios folder is the test's own: the sample's is linked.
    fs::remove(dir / "scenarios");
    // Removing a link leaves its target alone, so the files the tests write go into this new
    // folder and not into the sample's.
    fs::create_directories(dir / "scenarios" / "save games");
    // Paths looked up before the swap could still lead to the linked folder.
    platform::ClearPathCache();
  }
  void TearDown() override {
    // Ending both strings at their first character empties them, so a mod folder set by one test
    // does not redirect the file lookups of the next.
    ModFolder[0] = ModPrefix[0] = '\0';
    // The header is a global that can outlast the screen that read it. Deleting null is harmless
    // when a test made none.
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    FrontEndFixture::TearDown();
  }

  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
};

// Gives an empty string for a missing picture or file name, as building a std::string from a null
// pointer is undefined.
std::string PictureOf(const ScenarioEntry& entry) {
  return entry.picture && entry.picture->GetImageFileName() ? entry.picture->GetImageFileName() : "";
}

TEST_F(SetupScreenTest, FileListsNameTheirEntriesAndChooseTheirPictures) {
  WriteData("scenarios/x.kqg", "name = \"Title of x\"\n");
  WriteData("scenarios/.kqg", "name = \"hidden\"\n");
  WriteData("scenarios/panel.kqg", "name = \"P\" panel = \"gfx\\interface\\frontend\\plate.bmp\"\n");
  WriteData("scenarios/away.kqg", "name = \"A\" panel = \"..\\..\\outside.bmp\"\n");
  // A folder whose name ends in the extension, to show that the listing looks at the kind of entry
  // and not only at its name.
  fs::create_directories(dir / "scenarios" / "folder.kqg");
  WriteData("scenarios/save games/minor.kqg", "name = \"M\" saved = MIN\n");
  WriteData("scenarios/save games/none.kqg", "name = \"N\"\n");
  WriteData("scenarios/save games/german.kqg", "name = \"G\" saved = GER\n");
  WriteData("mod/scenarios/modded.kqg", "name = \"Mod\"\n");

  // Holds copies, because the list and its entries are gone when rowsOf returns.
  struct Row {
    std::string name, title, picture;
    uint8_t plate;
  };
  auto rowsOf = [](const char* folder, bool useTitle) {
    ScenarioList list(200, 350);
    std::vector<Row> rows;
    const bool any = LoadFileList(list, folder, "kqg", useTitle);
    list.ForEachEntry([&](ScenarioEntry& e) { rows.push_back({e.name, e.title, PictureOf(e), e.hasPlate}); });
    // Marks a false result with a row of its own, so a test can tell it from a list and can read
    // element 0 even when nothing was found.
    if (!any) rows.push_back({"<none>", "", "", 0});
    return rows;
  };
  const auto scenarios = rowsOf("scenarios", true);
  ASSERT_EQ(scenarios.size(), 3u);  // no ".kqg", no folder
  // The rows come sorted by name, not in the order the files were written: x was written first and
  // is listed last.
  EXPECT_EQ(scenarios[0].name, "away");
  EXPECT_EQ(scenarios[0].picture, kMultiplayerFlag) << "a panel outside the data folder is none";
  EXPECT_EQ(scenarios[1].name, "panel");
  // A panel inside the data folder is used as the picture and sets the plate flag.
  EXPECT_EQ(scenarios[1].plate, 1);
  EXPECT_EQ(scenarios[1].picture, "gfx\\interface\\frontend\\plate.bmp");
  EXPECT_EQ(scenarios[2].name, "x");
  EXPECT_EQ(scenarios[2].title, "Title of x");

  const auto saves = rowsOf("scenarios\\save games", false);
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[0].name, "german");
  // A save shows the flag of the country whose tag stands in its saved entry. MIN and a missing
  // entry fall back to the multiplayer flag.
  EXPECT_EQ(saves[0].picture, Country::GetFlagFile(FindCountryByTag("GER")));
  // With useTitle false the title stays empty, although the file has a name entry.
  EXPECT_EQ(saves[0].title, "");
  EXPECT_EQ(saves[1].picture, kMultiplayerFlag) << "MIN";
  EXPECT_EQ(saves[2].picture, kMultiplayerFlag) << "no saved entry";

  // With a mod folder only its own scenarios are listed.
  std::snprintf(ModFolder, sizeof ModFolder, "mod");
  // The prefix carries the trailing backslash and the folder does not; the two are set together.
  std::snprintf(ModPrefix, sizeof ModPrefix, "mod\\");
  const auto modded = rowsOf("scenarios", true);
  ASSERT_EQ(modded.size(), 1u);
  EXPECT_EQ(modded[0].name, "modded");
  // The mod has no save games folder, and the three saves outside it must not be listed in its
  // place.
  EXPECT_EQ(rowsOf("scenarios\\save games", false)[0].name, "<none>");
}

TEST_F(SetupScreenTest, PlayerNamesAreCutAt216PixelsWithDots) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  ASSERT_NE(font, nullptr);
  const std::string longName(300, 'W');
  for (const std::string& name : {std::string("Alice"), std::string(40, 'm'), longName}) {
    PlayerRow row(font, name.c_str(), 1);
    const std::string shown = row.shortText;
    // The limit is exclusive: a name exactly kNameWidth wide already gets dots.
    if (font->GetTextWidth(name.c_str()) < PlayerRow::kNameWidth) {
      EXPECT_EQ(shown, name);
      continue;
    }
    // Without this check the subtraction below would wrap around for a text shorter than the dots.
    ASSERT_GE(shown.size(), 3u) << name;
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_LT(font->GetTextWidth(kept.c_str()), PlayerRow::kNameWidth);
    // Together with the line above this pins the longest prefix that fits: the kept part is below
    // the limit and one more character reaches it. The width of the dots is not counted.
    EXPECT_GE(font->GetTextWidth(name.substr(0, kept.size() + 1).c_str()), PlayerRow::kNameWidth);
  }
  PlayerRow bounded(font, longName.c_str(), 2);
  // The full text is bounded too: 300 characters are cut to the buffer size less one for the
  // terminating zero.
  EXPECT_EQ(std::strlen(bounded.text), PlayerRow::kTextSize - 1);
}

// The cases sit on both sides of the steps: 200 still gives 5 dots and 201 gives 4, while 2000
// gives 0 and 2001 counts as lagging. With authority the dots stay at 5 for 1999, but 2001 is
// lagging there as well.
TEST(CountryButtonLag, DotsByLagAndLaggingPast2000) {
  struct Case {
    uint32_t lag;
    bool authority;
    int32_t shown;
  } cases[] = {{0, false, 5},    {200, false, 5},   {201, false, 4},  {1000, false, 4}, {1200, false, 3},
               {1400, false, 2}, {1800, false, 1},  {2000, false, 0}, {2001, false, kLagging},
               {1999, true, 5},  {2001, true, kLagging}};
  for (const Case& c : cases) EXPECT_EQ(LagDotCount(c.lag, c.authority), c.shown) << c.lag << " " << c.authority;
}

// Only the first two %s are replaced, and %% becomes a single percent sign. Other conversions, a
// third %s and a lone % at the end are copied as they stand, so a format text cannot make the
// function read arguments that were not passed.
TEST(SetupScreenText, TwoTextsFillTheFormatAndNothingElse) {
  struct Case {
    const char* format;
    std::string filled;
  } cases[] = {
      {"%s is now %s.", "Speed is now Fast."},
      {"%s%s", "SpeedFast"},
      {"%s %d %n %x %s %s", "Speed %d %n %x Fast %s"},
      {"100%% %s", "100% Speed"},
      {"no conversions", "no conversions"},
      {"trailing %", "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTwoTexts(c.format, "Speed", "Fast"), c.filled) << c.format;
}

TEST_F(SetupScreenTest, AChangedOptionWritesOneLineWithItsValueText) {
  SinglePlayerSetupScreen screen(nullptr);
  const char* const keys[] = {"FEBTN_BACK", "FEBTN_START"};
  // The line's format is split over two texts and has to be joined before it is filled.
  const std::string format = std::string(GetText("FECLI_HOSTSET1")) + GetText("FECLI_HOSTSET2");
  struct Case {
    int32_t now, before;
    std::string line;  // empty: no line
  } cases[] = {
      {1, 1, ""},
      {1, 0, FillTwoTexts(format.c_str(), GetText("FEBTN_OPTIONS"), GetText("FEBTN_START"))},
      // A value past its keys (a speed minus 2 below 0) shows its number.
      {-2, 0, FillTwoTexts(format.c_str(), GetText("FEBTN_OPTIONS"), "-2")},
      {7, 0, FillTwoTexts(format.c_str(), GetText("FEBTN_OPTIONS"), "7")},
  };
  for (const Case& c : cases) {
    const size_t before = screen.messages->GetCount();
    // The value indexes the keys: 1 picks keys[1], the START text. With two keys, 7 and -2 lie
    // outside, so the number itself is printed.
    screen.ReportOptionChange(c.now, c.before, keys, 2, "FEBTN_OPTIONS");
    if (c.line.empty()) {
      EXPECT_EQ(screen.messages->GetCount(), before);
      continue;
    }
    ASSERT_EQ(screen.messages->GetCount(), before + 1);
    // New lines are appended, so the latest one is at the tail.
    const auto* label = dynamic_cast<TextLabel*>(screen.messages->GetTail()->value);
    ASSERT_NE(label, nullptr);
    // The label keeps at most kLabelTextSize - 1 characters, so the expected line is cut the same
    // way before comparing.
    EXPECT_EQ(std::string(label->fullText), c.line.substr(0, kLabelTextSize - 1));
  }
}

// The text has to read as country name, " : " and player name, with the player equal to the one in
// the settings. The cases break one part at a time: another player, no colon, no player, an
// unknown country, a bare colon and an empty text.
TEST_F(SetupScreenTest, APlayerTextPreselectsTheLocalPlayersNation) {
  const uint32_t ger = FindCountryByTag("GER"), eng = FindCountryByTag("ENG");
  const std::string german = GetCountryName(ger);
  WriteData("scenarios/save games/two.kqg",
            "name = \"Two\"\nheader = { saved = yes ENG = { } GER = { } }\n");
  std::snprintf(settings.playerName, sizeof settings.playerName, "Alice");
  struct Case {
    std::string text;
    int32_t chosen;  // the chosen country, -1 none
  } cases[] = {
      {german + " : Alice", static_cast<int32_t>(ger)},
      {german + " : Bob", -1},
      {german + " Alice", -1},
      {german + " :", -1},
      {german + " : ", -1},
      {"Nowhere : Alice", -1},
      {":", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SinglePlayerSetupScreen screen(nullptr);
    screen.countrySelection = std::make_unique<CountrySelection>("scenarios\\save games\\two");
    // Stops the test on any other count, as the loop below dereferences two shields.
    ASSERT_EQ(screen.countrySelection->nationCount, 2);
    screen.AutoSelectByPlayerName(c.text.c_str());
    EXPECT_EQ(screen.ChosenCountry(), c.chosen) << c.text;
    if (c.chosen < 0) continue;
    // Only the played nation can be chosen.
    for (int slot = 0; slot < 2; ++slot) {
      const CountryButton& shield = *screen.countrySelection->shields[slot];
      // With GER chosen, the ENG shield becomes unavailable and the GER shield stays open.
      EXPECT_EQ(shield.unavailable, shield.country == eng ? 1 : 0);
    }
  }
}

TEST_F(SetupScreenTest, TakingAFileShowsItsShieldsAndAChosenShieldStartsTheGame) {
  std::string header = "name = \"Many\"\nheader = { ";
  // More nations than shields: the row stops at 32.
  for (uint32_t i = 1; i < 60; ++i) header += std::string(GetCountryTagRecord(i).tag) + " = { } ";
  WriteData("scenarios/many.kqg", header + "}\n");
  WriteData("scenarios/two.kqg", "name = \"Two\"\nheader = { ENG = { songs = \"..\\..\\x.txt\" } GER = { } }\n");
  SinglePlayerSetupScreen screen(nullptr);
  screen.ignoreCount = 0;
  // A click is a press and a release at the same point, and the release gives the result. In this
  // test 3 means the screen handled it and stays, 1 that the screen is done, and 0 that nothing
  // happened.
  auto click = [&](int x, int y) {
    screen.Update(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    return screen.Update(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  };
  ScenarioEntry* many = nullptr;
  ScenarioEntry* two = nullptr;
  // Any entry not named "many" ends up in two, which works because the folder holds only these two
  // files.
  screen.lists[0]->ForEachEntry([&](ScenarioEntry& e) { (e.name == "many" ? many : two) = &e; });
  ASSERT_TRUE(many && two);
  // The lists lay out their rows as the first event reaches them.
  screen.Update(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get());
  screen.Draw(0);
  EXPECT_EQ(click(many->x + 5, many->y + 5), 3);
  ASSERT_NE(screen.countrySelection, nullptr);
  // The path is kept without the .kqg extension.
  EXPECT_STREQ(screen.GetScenarioPath(), "scenarios\\many");
  // Every shield slot is filled; the nations past them get none.
  EXPECT_GE(screen.countrySelection->nationCount, CountrySelection::kMaxShields);
  EXPECT_NE(screen.countrySelection->shields[CountrySelection::kMaxShields - 1], nullptr);
  // Slot 1 stands at 288 + 36 = 324 in the crowded row.
  EXPECT_EQ(screen.countrySelection->shields[1]->x, 288 + 36) << "half size, 36 apart";
  EXPECT_EQ(screen.countrySelection->shields[1]->zoomShift, 1);

  screen.Draw(0);
  EXPECT_EQ(click(two->x + 5, two->y + 5), 3);
  // Taking the second file must also drop the mark on the first.
  EXPECT_EQ(two->selected, 1);
  EXPECT_EQ(many->selected, 0);
  EXPECT_STREQ(screen.GetScenarioPath(), "scenarios\\two");
  // The reference points into the current selection, so it holds only until another file is taken.
  const CountryButton& second = *screen.countrySelection->shields[1];
  // With just two nations the spacing doubles to 72, which puts slot 1 at 360.
  EXPECT_EQ(second.x, 288 + 72);
  // START does nothing while no nation is chosen.
  EXPECT_EQ(click(864 + 10, 704 + 10), 0);
  EXPECT_TRUE(screen.buttons[SinglePlayerSetupScreen::kStart]->disabled);
  // A shield chooses its nation; a second click unchooses it.
  const int sx = second.x + second.GetWidth() / 2, sy = second.y + second.GetHeight() / 2;
  EXPECT_EQ(click(sx, sy), 3);
  EXPECT_EQ(screen.ChosenCountry(), static_cast<int32_t>(second.country));
  ASSERT_NE(screen.infoPanel, nullptr) << "the chosen nation's panel";
  // The panel's number matches the slot of the clicked shield, 1.
  EXPECT_EQ(screen.infoPanel->nation, 1);
  screen.Draw(0);
  EXPECT_EQ(click(sx, sy), 3);
  EXPECT_EQ(screen.ChosenCountry(), -1);
  EXPECT_EQ(screen.infoPanel, nullptr);
  // Chooses the nation again, since START needs one and the click before took it away.
  EXPECT_EQ(click(sx, sy), 3);
  // START hands the nation to the human player.
  CountryControllerTable[7] = 1;
  EXPECT_EQ(click(864 + 10, 704 + 10), 1);
  EXPECT_EQ(screen.forward, 1);
  EXPECT_EQ(CountryControllerTable[second.country], 1u);
  // The 1 put there by hand is gone, so an entry left from an earlier choice does not remain as a
  // second human player.
  EXPECT_EQ(CountryControllerTable[7], 0u);
  EXPECT_EQ(CountryControllerTable[283], 4u);
  // The table is global and START has just written to it, so it is reset here for the tests that
  // follow.
  ResetPlayerTable();

  // OPTIONS opens the dialog and locks START; closing it reports the changed options only.
  const int32_t shown = screen.chosenNation;
  EXPECT_EQ(click(544 + 10, 704 + 10), 3);
  EXPECT_EQ(screen.optionsOpen, 1);
  EXPECT_NE(screen.optionsDialog->rows, nullptr);
  screen.Draw(0);
  EXPECT_EQ(click(864 + 10, 704 + 10), 0) << "START while the dialog is open";
  EXPECT_TRUE(screen.buttons[SinglePlayerSetupScreen::kStart]->disabled);
  // Changes the settings directly while the dialog is open, in place of clicks on its rows. Both
  // values change, but closing may add only the line for the speed.
  settings.gameSpeed += 1;
  settings.autosave += 1;
  const size_t lines = screen.messages->GetCount();
  EXPECT_EQ(click(760 + 10, 380 + 10), 3) << "the dialog's cancel button";
  EXPECT_EQ(screen.optionsOpen, 0);
  EXPECT_FALSE(screen.buttons[SinglePlayerSetupScreen::kOptions]->IsDown());
  // START is usable again without another click on a shield, as the nation is still chosen.
  EXPECT_FALSE(screen.buttons[SinglePlayerSetupScreen::kStart]->disabled);
  EXPECT_EQ(screen.messages->GetCount(), lines + 1) << "speed reported, autosave not";
  EXPECT_EQ(screen.chosenNation, shown);

  // BACK returns to the screen before.
  SinglePlayerSetupScreen again(nullptr);
  again.ignoreCount = 0;
  again.Update(Mouse(CKQEVT_MOUSELBDOWN, 704 + 10, 704 + 10).get());
  EXPECT_EQ(again.Update(Mouse(CKQEVT_MOUSELBUP, 704 + 10, 704 + 10).get()), 1);
  // BACK gives the same result as START, 1; forward tells them apart, with 0 for back and 1 for
  // on.
  EXPECT_EQ(again.forward, 0);
}

TEST_F(SetupScreenTest, TakingAFileReadsTheOptionFileItNames) {
  UserSettings stored;
  stored.SetPlayerName("Zed");
  stored.gameSpeed = 5;
  const std::vector<uint8_t> record = stored.ToRecord();
  // Built from iterators so that zero bytes in the record reach the file; a C string would end at
  // the first one.
  WriteData("opt.cfg", std::string(record.begin(), record.end()));
  WriteData("scenarios/opt.kqg", "name = \"Opt\"\nheader = { optionfile = \"opt.cfg\" ENG = { } }\n");
  // Differs from the stored 5, so the check at the end can pass only if the option file was read.
  settings.gameSpeed = 3;
  SinglePlayerSetupScreen screen(nullptr);
  screen.ignoreCount = 0;
  ScenarioEntry* entry = nullptr;
  // Keeps the last entry visited, which is the right one because the folder holds a single file.
  screen.lists[0]->ForEachEntry([&](ScenarioEntry& e) { entry = &e; });
  ASSERT_NE(entry, nullptr);
  screen.Update(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get());
  screen.Draw(0);
  screen.Update(Mouse(CKQEVT_MOUSELBDOWN, entry->x + 5, entry->y + 5).get());
  EXPECT_EQ(screen.Update(Mouse(CKQEVT_MOUSELBUP, entry->x + 5, entry->y + 5).get()), 3);
  ASSERT_NE(screen.countrySelection, nullptr);
  EXPECT_EQ(settings.gameSpeed, 5u);
  EXPECT_STREQ(settings.playerName, "Zed");
}

}  // namespace
