// The goal window's texts and winning conditions, the end-of-game window's outcome and button,
// and the in-game menu: its save name, the save folder it keeps to and the clock it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/DialogTestSupport.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "rules/CountryGroup.h"
#include "rules/SessionReceiver.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "support/ScopedService.h"
#include "ui/EndGameWindow.h"
#include "ui/InGameMenu.h"
#include "ui/LocalPlayer.h"
#include "ui/RowLayoutWindow.h"
#include "ui/ScenarioGoalWindow.h"
#include "ui/ScenarioInfoWindow.h"

using namespace dialogtest;

namespace {

// The tests build the windows of the game's start, end and pause directly, without a running game.
// The fixture puts its own scheduler and globals in place of the game's and installs a plain date
// format, and each test fills the text database with the few keys it needs. A test then composes
// texts or opens a window, reads the labels of its rows, and sends keys or mouse events through
// the screen. What a window posts lands in the fixture's scheduler, from where Take reads it.
GameFacts g_runningGame{true, false, false, true, false};
// Differs from the running game in the last flag alone, which makes it a tutorial.
GameFacts g_tutorialGame{true, false, false, true, true};
// Lives outside the tests because the lambda that hands it out must convert to a plain function
// pointer and so cannot capture a local variable.
NetworkFacts g_net;

// Days and months are stored from zero, so one is added to each: GameDate(0, 4, 2, 1940) is
// written as 1940-03-05.
void IsoDate(char* buffer, size_t size, const GameDate& d) {
  std::snprintf(buffer, size, "%d-%02d-%02d", d.year, d.month + 1, d.day + 1);
}

// The texts of the test, over whatever the database held; the database is emptied after.
class Texts {
 public:
  Texts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    for (auto [key, text] : texts) {
      // Each text is copied into a buffer of its own with room for the closing zero. The pointer
      // is handed to the database, and this class neither keeps nor frees it.
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  // This clears the whole database and not just the keys inserted above. Two of these objects
  // alive at once would therefore lose each other's texts when the first one ends.
  ~Texts() { TheTextDatabase.ClearAll(); }
};

class GameFlowWindows : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    schedulerService.emplace(TheScheduler, &scheduler);
    globalsService.emplace(TheGlobals, &globals);
    globals.endDate = GameDate(0, 0, 0, 1948);
    LocalPlayer::InstallDateTexts(IsoDate, IsoDate);
  }
  void TearDown() override {
    LocalPlayer::InstallDateTexts(nullptr, nullptr);
    globalsService.reset();
    scheduler.Clear();
    schedulerService.reset();
    WidgetFixture::TearDown();
  }
  // The queued events of a type, taken off the queue.
  std::vector<std::unique_ptr<CKQEvent>> Take(uint16_t type) {
    std::vector<std::unique_ptr<CKQEvent>> out;
    while (CKQEvent* e = scheduler.GetNextDue()) {
      if (e->GetType() == type) out.emplace_back(e);
      else delete e;
    }
    return out;
  }
  static std::vector<std::string> RowTexts(const WidgetList& row) {
    std::vector<std::string> out;
    for (const ListNode<Widget*>* n = row.GetHead(); n; n = n->next)
      if (auto* label = dynamic_cast<TextLabel*>(n->value)) out.push_back(label->fullText);
      else out.push_back("<separator>");
    return out;
  }

  Scheduler scheduler;
  Globals globals;
  // Optional, so that SetUp and TearDown decide when each service is put in place and taken out,
  // and not the building of the fixture.
  std::optional<ScopedService<Scheduler>> schedulerService;
  std::optional<ScopedService<Globals>> globalsService;
};

TEST_F(GameFlowWindows, TheGoalTextsStopAtTheFirstEmptyOneAndNameTheDayBeforeTheEnd) {
  struct Case {
    const char* second;
    const char* third;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"Two", "Three", {"Head", "One", "Two", "Three", "Four", "Ends 1947-12-30\n\n"}},
      // Months have 30 days: the day before 1 January 1948 is 30 December.
      // An empty second text ends the list: the third is not shown, the end date follows.
      {"", "Three", {"Head", "One", "Ends 1947-12-30\n\n"}},
      {"Two", "", {"Head", "One", "Two", "Ends 1947-12-30\n\n"}},
  };
  for (const Case& c : cases) {
    // The fourth text is present in each case. Its absence from the last two results shows that an
    // empty text ends the list and is not merely skipped.
    Texts texts{{"GOAL_HEADER", "Head"}, {"GOAL_1", "One"}, {"GOAL_2", c.second}, {"GOAL_3", c.third},
                {"GOAL_4", "Four"},      {"SCENARIO_STANDSUP_INFO1", "Ends %s"}};
    EXPECT_EQ(SplitRowTexts(ComposeGoalText("GOAL")), c.pieces) << c.second << "/" << c.third;
  }
}

TEST_F(GameFlowWindows, AGoalTextWithTheWrongPlaceholderIsShownAsItStands) {
  Texts texts{{"GOAL_HEADER", "Head %d"}, {"GOAL_1", "One"}, {"GOAL_2", ""}, {"SCENARIO_STANDSUP_INFO1", "Ends"}};
  // The header holds a %d that no value fits and the end text lacks its %s. Both come through
  // unformatted, joined by semicolons, with the two line breaks after the end text still added.
  EXPECT_EQ(ComposeGoalText("GOAL"), "Head %d;One;Ends\n\n");
}

TEST_F(GameFlowWindows, AMissionListsItsEndEventsWithTheirDatesAndNoneSaysSo) {
  Texts texts{{"AT_DATE", "On %s"}, {"BETWEEN_DATE", "From %s to %s"}, {"NO_END_POSSIBLE", "Nothing ends it"},
              {"NO_TRIGGERS_IN_GAME", "Any time"}};
  // With no event database at all the window must still fill its row, with the text that nothing
  // ends the game.
  ScopedService<EventDatabase> noEvents(TheEventDatabase, nullptr);
  {
    RowLayoutWindow window(3, RowLayoutKind::Goal);
    window.AddWinningConditions();
    EXPECT_EQ(RowTexts(*window.rows[RowLayoutWindow::kConditionsRow]), std::vector<std::string>{"Nothing ends it"});
  }
  EventDatabase events;
  ScopedService<EventDatabase> database(TheEventDatabase, &events);
  Country germany(3);
  ScopedService<Country> inPlay(CountryTable[3], &germany);
  struct Made {
    const char* name;
    GameDate date;
    int32_t offset;
    bool endsGame;
  };
  // One event for each form of the date line: a single day, a span (offset 5 from 1 January gives
  // 6 January), and no date at all. The fourth is dated but its command does not end the game, so
  // it must be missing from the list.
  for (const Made& m : {Made{"Fixed", GameDate(0, 4, 2, 1940), 0, true}, Made{"Window", GameDate(0, 0, 0, 1941), 5, true},
                        Made{"Undated", GameDate(), 0, true}, Made{"Harmless", GameDate(0, 0, 0, 1940), 0, false}}) {
    auto* event = new GameEvent;
    std::snprintf(event->name, sizeof event->name, "%s", m.name);
    event->country = 3;
    event->date = m.date;
    event->offset = m.offset;
    auto* command = new EventCommand;
    // One more than the end command stands for a command of another type.
    command->type = m.endsGame ? kCommandEndGame : kCommandEndGame + 1;
    event->actions[0].commands.AddTail(command);
    events.AddEvent(event);
  }
  RowLayoutWindow window(3, RowLayoutKind::Goal);
  window.AddWinningConditions();
  const std::string country = GetCountryName(3);
  // The colour code is split into two literals because a hex escape takes in each hex digit that
  // follows: written in one piece, the 067 would become part of the character. The W needs no
  // split, as it is not a hex digit. The events appear in the order they were added, each closed
  // by a separator.
  EXPECT_EQ(RowTexts(*window.rows[RowLayoutWindow::kConditionsRow]),
            (std::vector<std::string>{"\xa7" "067Fixed - \xa7W" + country + "\n", "On 1940-03-05", "Any time",
                                      "<separator>", "\xa7" "067Window - \xa7W" + country + "\n",
                                      "From 1941-01-01 to 1941-01-06", "Any time", "<separator>",
                                      "\xa7" "067Undated - \xa7W" + country + "\n", "Any time", "<separator>"}));
}

TEST_F(GameFlowWindows, EveryGoalRowEndsAboveTheButtonHoweverLongTheHeaderAndFirstText) {
  Texts texts{{"BOX_BUTTON", "START"}};
  const std::string longText =
      "A text long enough to wrap over several lines of the row, as the sample's own introduction does, "
      "and then some more words so that it takes four or five lines in all";
  struct Case {
    std::string header, first;
  } cases[] = {{"Head", "One"}, {"Head", longText}, {longText, "One"}, {longText, longText}};
  for (const Case& c : cases) {
    // Names the failing case by its text lengths: "Head" with "One" gives 4 * 1000 + 3 = 4003.
    SCOPED_TRACE(c.header.size() * 1000 + c.first.size());
    RowLayoutWindow window(3, RowLayoutKind::Goal);
    window.SetRowTexts(c.header + ";" + c.first + ";Two;Three;Four;Ends soon", {3});
    window.LayoutRows(0, true, false);
    window.MakeButton("BOX_BUTTON");
    window.DrawButton(0);
    // Finds the lowest edge of the rows that have any height. Empty rows are left out, so their
    // position cannot decide the result.
    int32_t bottom = 0;
    for (const auto& row : window.rows)
      if (row->GetTotalHeight() > 0) bottom = std::max(bottom, row->y + row->GetTotalHeight());
    // The button's position is on the screen while the rows count from the window's top, so the
    // window's own y is taken off before the two are compared.
    const int32_t buttonTop = window.button->y - window.y;
    EXPECT_LE(bottom, buttonTop) << "the last row reaches into the button";
  }
}

TEST_F(GameFlowWindows, TheOutcomeIsGoodForTheWinnerAndItsAlliesOnly) {
  Country local(3), ally(4), enemy(5), loner(6);
  ScopedService<Country> slots[] = {{CountryTable[3], &local}, {CountryTable[4], &ally}, {CountryTable[5], &enemy},
                                    {CountryTable[6], &loner}};
  AxisAlliance axis;
  AlliesAlliance allies;
  local.alliance = &axis;
  ally.alliance = &axis;
  enemy.alliance = &allies;
  struct Case {
    uint32_t local, winner;
    const char* key;
  };
  // The cases cover the winner itself, an ally, an enemy, and a country without an alliance that
  // loses or wins. The winners 300 and 0xFFFFFFFF match no country set up here; they must count as
  // a defeat and not be used to look up an alliance.
  for (const Case& c : {Case{3, 3, "END_GOOD"}, Case{3, 4, "END_GOOD"}, Case{3, 5, "END_BAD"}, Case{6, 5, "END_BAD"},
                        Case{6, 6, "END_GOOD"}, Case{3, 300, "END_BAD"}, Case{3, 0xFFFFFFFFu, "END_BAD"}})
    EXPECT_STREQ(EndGameTextKey(c.local, c.winner), c.key) << c.local << " / " << c.winner;
}

TEST_F(GameFlowWindows, TheEndWindowShowsTheOutcomeAndEnterPostsTheWinnerAsGiven) {
  Texts texts{{"END_BAD_HEADER", "Defeat"}, {"END_BAD_1", "Lost"}, {"END_BAD_2", "over"}, {"END_BUTTON", "END"}};
  OpenEndGameWindow(3, 300);
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  auto* window = dynamic_cast<EndGameWindow*>(screen->windows.GetHead()->value);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RowTexts(*window->rows[0]), std::vector<std::string>{"Defeat"});
  // The header is piece 0, so row 2 holds the text of END_BAD_2, stored in small letters and shown
  // in capitals.
  EXPECT_EQ(RowTexts(*window->rows[2]), std::vector<std::string>{"OVER"}) << "the third piece in capitals";
  window->Draw(0);
  screen->HandleInput(Key(13).get());
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  auto winners = Take(CKQEVT_GAME_WINNER);
  ASSERT_EQ(winners.size(), 1u);
  uint32_t winner = 0;
  // The field is copied out byte by byte from its offset, so the read does not depend on the
  // payload's alignment.
  std::memcpy(&winner, reinterpret_cast<const uint8_t*>(winners[0]->GetPayload()) + offsetof(GameWinnerPayload, winner),
              sizeof winner);
  // The number 300 goes out as it came in, although it names no country: the window neither limits
  // nor replaces it.
  EXPECT_EQ(winner, 300u);
  EXPECT_EQ(winners[0]->sendFlag, 0) << "this machine only";
}

TEST_F(GameFlowWindows, AWinnerWithoutADecidingEventStopsTheClockAndOpensTheEndWindow) {
  // The plus turns the lambda into a plain function pointer, from which the type of the scoped
  // value can be worked out.
  ScopedValue gameFacts(TheSessionState.game, +[]() -> GameFacts* { return &g_runningGame; });
  ScopedValue<TypedId> winnerId(WinnerId, kNullId);
  SessionReceiver receiver;
  timer->Resume();
  ASSERT_TRUE(timer->IsRunning());
  WeHaveAWinnerEvent decided(CKQEVT_WE_HAVE_A_WINNER, kSessionReceiverId);
  decided.Record().winner = 4;
  decided.Record().endCode = 3;
  // The two events carry the same winner and end code and differ only in this id. A real id means
  // that a scripted event decided the game, and no end window opens; the null id below opens it
  // and stops the clock.
  decided.Record().winnerId = TypedId(7, 12);
  receiver.HandleEvent(&decided);
  EXPECT_EQ(screen->windows.GetCount(), 0u) << "a scripted event's end opens no window";
  EXPECT_EQ(Take(CKQEVT_GAME_WINNER).size(), 1u);
  WeHaveAWinnerEvent byDate(CKQEVT_WE_HAVE_A_WINNER, kSessionReceiverId);
  byDate.Record().winner = 4;
  byDate.Record().endCode = 3;
  byDate.Record().winnerId = kNullId;
  receiver.HandleEvent(&byDate);
  EXPECT_FALSE(timer->IsRunning());
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  auto* window = dynamic_cast<EndGameWindow*>(screen->windows.GetHead()->value);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->winnerIndex, 4u);
}

TEST_F(GameFlowWindows, TheDefaultSaveNameIsCountryYearMonthAndDay) {
  Texts texts{{"APRIL", "April"}, {"JANUARY", "January"}};
  // Day 14 becomes 15 and month 3 is April, as both count from zero. In the next case month 12
  // wraps to 0, January, while the year stays 1940.
  EXPECT_EQ(DefaultSaveName("Germany", GameDate(0, 14, 3, 1938)), "Germany_1938_April_15");
  EXPECT_EQ(DefaultSaveName("Germany", GameDate(0, 0, 12, 1940)), "Germany_1940_January_1") << "month 12 wraps";
}

TEST_F(GameFlowWindows, ASaveNameThatLeavesTheSaveFolderIsRefused) {
  const std::string folder = std::string(InGameMenu::kSaveFolder) + "\\";
  struct Case {
    std::string selected, path;
  };
  // Just the first case is a plain name inside the save folder, and it gains the file ending. The
  // others climb out, enter a subfolder, use a forward slash or a drive colon, give no name, or
  // start in another folder. Each of these yields an empty path.
  for (const Case& c : {Case{folder + "harness", folder + "harness.kqg"}, Case{folder + "..\\config", ""},
                        Case{folder + "sub\\x", ""}, Case{folder + "a/b", ""}, Case{folder + "c:x", ""},
                        Case{folder + "..", ""}, Case{folder, ""}, Case{"scenarios\\harness", ""}})
    EXPECT_EQ(SaveGamePath(c.selected), c.path) << c.selected;
}

TEST_F(GameFlowWindows, TheMenuHoldsASinglePlayerClockButNotAMultiplayerOne) {
  ScopedValue gameFacts(TheSessionState.game, +[]() -> GameFacts* { return &g_runningGame; });
  for (bool multiplayer : {false, true}) {
    g_net = NetworkFacts{multiplayer, true, multiplayer ? 2u : 0u, 1, {}};
    ScopedValue network(TheSessionState.network, +[]() -> NetworkFacts* { return &g_net; });
    timer->Resume();
    ASSERT_TRUE(timer->IsRunning());
    OpenInGameMenu();
    ASSERT_NE(TheInGameMenu, nullptr);
    // In single player the open menu stops the clock. In multiplayer it runs on, since the other
    // players' game does not wait for this menu.
    EXPECT_EQ(timer->IsRunning(), multiplayer);
    // Back closes the menu; its layer deletes it at the next event.
    Button& back = *TheInGameMenu->buttons[InGameMenu::kBack];
    const int32_t x = back.x + back.GetWidth() / 2, y = back.y + back.GetHeight() / 2;
    // The button state is set along with each event, as a real mouse would change both. The press
    // and the release fall on the same point in the middle of the button.
    TheInputState.leftButtonDown = true;
    screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    TheInputState.leftButtonDown = false;
    screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, x, y).get());
    ASSERT_NE(TheInGameMenu, nullptr);
    EXPECT_TRUE(TheInGameMenu->closing);
    // The pointer is saved because handling the next event clears TheInGameMenu. The result 1 asks
    // the layer to delete the menu; here the test calls the handler itself and so must do the
    // deleting.
    InGameMenu* menu = TheInGameMenu;
    EXPECT_EQ(menu->HandleEvent(Tick().get()), 1);
    EXPECT_EQ(TheInGameMenu, nullptr);
    delete menu;
    EXPECT_TRUE(timer->IsRunning());
  }
}

TEST_F(GameFlowWindows, InATutorialTheSaveButtonStaysDisabled) {
  ScopedValue gameFacts(TheSessionState.game, +[]() -> GameFacts* { return &g_tutorialGame; });
  OpenInGameMenu();
  ASSERT_NE(TheInGameMenu, nullptr);
  // The test takes ownership, as this menu is never closed through the screen.
  std::unique_ptr<InGameMenu> menu(TheInGameMenu);
  menu->HandleEvent(Tick().get());
  // Quit is checked beside it, to show that the tutorial blocks saving and not the whole menu.
  EXPECT_TRUE(menu->buttons[InGameMenu::kSave]->disabled);
  EXPECT_FALSE(menu->buttons[InGameMenu::kQuit]->disabled);
}

}  // namespace

namespace {

// The pixels of a rectangle of the window's own image, summed so that two frames compare.
uint64_t ImageSum(const Dialog& window, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Each step multiplies by 31 before adding, so the order of the pixels counts: values 1 and 2
  // give 33, swapped they give 63. Overflow simply wraps, as the type is unsigned. The right and
  // bottom edges are not included, and a row without an address is skipped.
  uint64_t sum = 0;
  for (int32_t y = y0; y < y1; ++y)
    if (const uint8_t* row = window.background->GetPixelAddress(0, y))
      for (int32_t x = x0; x < x1; ++x) sum = sum * 31 + reinterpret_cast<const uint16_t*>(row)[x];
  return sum;
}

TEST_F(GameFlowWindows, TheInformationTextsNameTheEndDateOnlyWhenAllFiveArePresent) {
  struct Case {
    const char* third;
    const char* fifth;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"Three", "Five %s", {"Head", "One", "Two", "Three", "Four", "Five 1947-12-30"}},
      // An empty text ends the list and leaves the placeholders as they stand.
      {"", "Five %s", {"Head", "One", "Two"}},
      {"Three", "", {"Head", "One", "Two", "Three", "Four"}},
  };
  for (const Case& c : cases) {
    // These texts end with each turn of the loop. The set made after the loop therefore starts
    // with an empty database and is not cleared by them.
    Texts texts{{"INFO_HEADER", "Head"}, {"INFO_1", "One"}, {"INFO_2", "Two"},
                {"INFO_3", c.third},     {"INFO_4", "Four"}, {"INFO_5", c.fifth}};
    EXPECT_EQ(SplitRowTexts(ComposeInfoText("INFO")), c.pieces) << c.third << "/" << c.fifth;
  }
  Texts texts{{"INFO_HEADER", "Head"}, {"INFO_1", "One"}, {"INFO_2", "Two"},
              {"INFO_3", "third"},     {"INFO_4", "Four"}, {"INFO_5", "fifth"}};
  ScenarioInfoWindow window(3);
  window.SetTexts("INFO");
  // The third and fifth texts are put in capitals while the fourth stays as written. The row
  // number equals the number of the text, with the header in row 0.
  EXPECT_EQ(RowTexts(*window.rows[3]), std::vector<std::string>{"THIRD"});
  EXPECT_EQ(RowTexts(*window.rows[4]), std::vector<std::string>{"Four"});
  EXPECT_EQ(RowTexts(*window.rows[5]), std::vector<std::string>{"FIFTH"});
}

TEST_F(GameFlowWindows, TheInformationWindowShowsTheAlliancesStandingAtEachFrame) {
  Texts texts{{"STANDARDGAME_INFO_HEADER", "Campaign"}, {"STANDARDGAME_INFO_1", "Standing"}, {"RESUME_BUTTON", "RESUME"}};
  AxisAlliance axis;
  AlliesAlliance allies;
  CominternAlliance comintern;
  // The fixture's globals outlive these local alliances, so the pointers are set back to null at
  // the end of the test.
  globals.axis = &axis;
  globals.allies = &allies;
  globals.comintern = &comintern;
  Country germany(3);
  ScopedService<Country> inPlay(CountryTable[3], &germany);
  germany.alliance = &axis;
  axis.GetMembers().AddTail(3);
  // Made with new because the screen holds the window once its button is added, and closing it
  // there ends its life. The test must not delete it.
  auto* window = new ScenarioInfoWindow(3);
  window->SetTexts(ScenarioInfoWindow::kStandardKey);
  window->AddButton();
  ASSERT_TRUE(screen->windows.Contains(window));
  // The rectangle summed is 48 pixels wide and 26 high. In a window 400 wide, cx is 180 and the
  // columns run from 156 to 203.
  const int32_t cx = window->width / 2 - 20;
  auto totals = [&] { return ImageSum(*window, cx - 24, window->alliancesTop + 8, cx + 24, window->alliancesTop + 34); };
  window->Draw(0);
  const uint64_t none = totals();
  germany.victory_points = 57.0f;
  window->Draw(0);
  EXPECT_NE(totals(), none) << "the axis total drawn is that of the moment";
  // Going back to zero must give the first picture again, pixel for pixel. If frames were drawn
  // over each other, traces of the 57 would remain and the sums would differ.
  germany.victory_points = 0.0f;
  window->Draw(0);
  EXPECT_EQ(totals(), none) << "the window's own image comes back before each frame";
  // Enter presses RESUME: the window closes and nothing else happens.
  timer->Stop();
  screen->HandleInput(Key(13).get());
  EXPECT_FALSE(screen->windows.Contains(window));
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_TRUE(Take(CKQEVT_START_GAME_TIMER).empty());
  // The member list and the three pointers are cleared while the alliances and the country still
  // exist.
  axis.GetMembers().RemoveAll();
  globals.axis = globals.allies = globals.comintern = nullptr;
}

TEST_F(GameFlowWindows, AMissionsInformationWindowListsItsWinningConditionsWithoutTheAlliances) {
  // The same texts for both, ended by an empty second one.
  Texts texts{{"SCENARIOMISS_INFO_HEADER", "Game"}, {"SCENARIOMISS_INFO_1", "Goals"}, {"SCENARIOMISS_INFO_2", ""},
              {"STANDARDGAME_INFO_HEADER", "Game"}, {"STANDARDGAME_INFO_1", "Goals"}, {"STANDARDGAME_INFO_2", ""},
              {"NO_END_POSSIBLE", "Open end"}};
  ScopedService<EventDatabase> noEvents(TheEventDatabase, nullptr);
  ScenarioInfoWindow standard(3);
  standard.SetTexts(ScenarioInfoWindow::kStandardKey);
  standard.AddButton();
  ScenarioInfoWindow mission(3);
  mission.SetTexts(ScenarioInfoWindow::kMissionKey);
  mission.AddButton();
  EXPECT_EQ(RowTexts(*mission.rows[RowLayoutWindow::kConditionsRow]), std::vector<std::string>{"Open end"});
  EXPECT_TRUE(RowTexts(*standard.rows[RowLayoutWindow::kConditionsRow]).empty());
  // Both windows have the same texts, and the mission even has a line of conditions more. That it
  // is still lower shows that the space for the alliances was left out and not just drawn empty.
  EXPECT_LT(mission.height, standard.height) << "no room for the alliances in a mission";
  mission.Draw(0);
  standard.Draw(0);
}

}  // namespace
