// The in-game options, the message settings and the display choice in the running program,
// through input only: the 1936 game as Germany; France declares war on the second day (a
// scripted event of the test's own data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GenericButton.h"
#include "engine/MusicPlayer.h"
#include "engine/RadioGroup.h"
#include "engine/Slider.h"
#include "engine/SoundInterface.h"
#include "engine/WidgetList.h"
#include "platform/AudioBackend.h"
#include "platform/RecordingAudioBackend.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/DisplayChoicePopup.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/MessageCenter.h"
#include "ui/MessageLogWindow.h"
#include "ui/MessageSettingsWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

// Screenshots go under the build's own directory, so a run leaves the source tree alone.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kMenuButton = 23;
// Message type numbers. They pick the line on the settings page and also index the per-type bytes
// in config.kq, so type 18 is checked at 16 + 18 = 34, 215 + 18 = 233 and 414 + 18 = 432.
constexpr int32_t kDeclWar = 18;
constexpr int32_t kPeaceProposal = 19;

// The event has a single action, war on GER, so there is no other outcome to choose. Its date, 2
// January 1936, keeps the wait for it short.
constexpr const char kWarEvent[] =
    "event = {\r\n"
    "\tid = 9901\r\n"
    "\tcountry = FRA\r\n"
    "\tname = \"EVT_1001_NAME\"\r\n"
    "\tdesc = \"EVT_1001_DESC\"\r\n"
    "\tdate = { day = 2 month = january year = 1936 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1001_ACTA\"\r\n"
    "\t\tcommand = { type = war which = GER }\r\n"
    "\t}\r\n"
    "}\r\n";

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// Call this before the game runs, so that the event is there when the data is loaded. Append mode
// keeps the events already in the file, and binary mode writes the line ends as they stand. The
// blank line in front parts the event from a last line that has no line end. The stream is a
// temporary, so it is flushed and closed at the end of the statement.
void AddWarEvent(GameHarness& game) {
  const fs::path events = qortest::PrivateDataFile(game.root(), "db/events/1936_politics.txt");
  std::ofstream(events, std::ios::binary | std::ios::app) << "\r\n" << kWarEvent;
}

// A picture that cannot be written fails the test but does not stop the step, so the clicks after
// it still go out.
void Shot(const char* name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}
// Aims at the middle: a button at x 100 that is 40 wide is clicked at 120. The effect is not there
// when this returns, which is why the steps check the result of a click in the step after it.
void ClickButton(const Button& b) { ClickAt(b.x + b.GetWidth() / 2, b.y + b.GetHeight() / 2); }
void RightClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::PushMouseButton(x, y, true, SDL_BUTTON_RIGHT);
  GameHarness::PushMouseButton(x, y, false, SDL_BUTTON_RIGHT);
}

void ClickInterfaceButton(int32_t id) {
  const InterfaceButton* button =
      TheLocalPlayer && TheLocalPlayer->buttons ? TheLocalPlayer->buttons->GetButton(id) : nullptr;
  ASSERT_NE(button, nullptr);
  ClickButton(*button);
}

// Null both when the menu is closed and when it is open without the options, so the tests also use
// it to see that OK or CANCEL has closed the dialog.
OptionsDialog* Options() { return TheInGameMenu ? TheInGameMenu->optionsDialog.get() : nullptr; }

void ClickRow(OptionsDialog::Item item) {
  ASSERT_NE(Options(), nullptr);
  const OptionItem& row = *Options()->items[item];
  ClickAt(row.x + 12, row.y + 4);
}

// Copies the bytes instead of casting the pointer, since an offset such as 718 is not a multiple
// of four. A record too short for the word gives 0, so a check against 0 alone does not prove that
// the file was long enough.
int32_t Word(const std::string& record, size_t offset) {
  int32_t v = 0;
  if (record.size() >= offset + 4) std::memcpy(&v, record.data() + offset, 4);
  return v;
}

// The line of a type on the settings page, once it is in view; none before.
MessageSettingsLine* VisibleLine(int32_t type) {
  WidgetList* list = TheMessageCenter.rowList.get();
  if (!list) return nullptr;
  // Starts at the first row in view, so rows scrolled off the top are never looked at. Headings
  // are no MessageSettingsLine and drop out at the cast.
  for (auto* n = list->firstVisible; n; n = n->next) {
    auto* line = dynamic_cast<MessageSettingsLine*>(n->value);
    // The bottom edge must lie strictly above the list's own. In a list at y 100 that is 200 high,
    // a 15 high line at 285 ends at exactly 300 and is refused, so a click never lands on a
    // cut-off line.
    if (line && static_cast<int32_t>(line->tag) == type && line->y + line->GetHeight() < list->y + list->height)
      return line;
  }
  return nullptr;
}

// Steps for the settings page: scrolled with its down button until the line shows, then
// clicked; the type is selected a frame later.
void AddSelectLineSteps(std::vector<std::function<void()>>& steps, int32_t type) {
  steps.push_back([] {
    ASSERT_NE(TheMessageCenter.rowList, nullptr);
    // The same fourteen clicks must bring both types used here, 18 and 19, into view. Another type
    // may need another count; the next step's ASSERT tells if the line was missed.
    for (int i = 0; i < 14; ++i) ClickButton(*TheMessageCenter.rowList->downButton);
  });
  // The line is looked up when the step runs, not when it is added, because the page does not
  // exist yet at that time and the scrolling changes the positions.
  steps.push_back([type] {
    MessageSettingsLine* line = VisibleLine(type);
    ASSERT_NE(line, nullptr) << "the line of type " << type << " is in view";
    ClickAt(line->x + 40, line->y + 3);
  });
  steps.push_back([type] { ASSERT_EQ(TheMessageCenter.selectedType, type); });
}

// Menu, OPTIONS; then the steps; the audio goes to a recorder the test reads while the game runs.
TEST(OptionsProgram, SpeedAndCountersReachConfigAndTheMusicIsHeardAtOnceUntilCancel) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("options"));
  game.manualClock = true;
  auto owned = std::make_unique<platform::RecordingAudioBackend>();
  // Taken before the move: the installed backend is owned elsewhere from then on, and the steps
  // read the recorder through this pointer.
  platform::RecordingAudioBackend* audio = owned.get();
  platform::InstallAudioBackend(std::move(owned));
  qortest::StartAsGermany start;
  // The steps capture these by reference and hand values on from one to the next, so they must
  // outlive the run below.
  std::string before, beforeCancel;
  int32_t music = -1;
  std::vector<std::function<void()>> steps;
  steps.push_back([] { ClickInterfaceButton(kMenuButton); });
  steps.push_back([&] {
    ASSERT_NE(TheInGameMenu, nullptr);
    // Read before the options open, as the baseline for both the check that nothing is stored
    // early and the check of what OK writes.
    before = game.ReadDataFile("config.kq");
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]);
  });
  steps.push_back([] {
    ASSERT_NE(Options(), nullptr) << "OPTIONS opens the options on the menu";
    Shot("options_dialog.png");
    ClickRow(OptionsDialog::kSpeed);
  });
  steps.push_back([] {
    auto& speed = *static_cast<OptionChoice*>(Options()->items[OptionsDialog::kSpeed]);
    ASSERT_TRUE(speed.IsOpen());
    // The index of a button is the value it sets: button 5 must show up as 5 at offset 718, and
    // button 1 of the counters as 1 at 746.
    ClickButton(*speed.buttons[5]);
  });
  steps.push_back([] { ClickRow(OptionsDialog::kCounters); });
  steps.push_back([] {
    auto& counters = *static_cast<OptionChoice*>(Options()->items[OptionsDialog::kCounters]);
    ASSERT_TRUE(counters.IsOpen());
    EXPECT_FALSE(Options()->items[OptionsDialog::kSpeed]->IsOpen()) << "opening one row closes the other";
    ClickButton(*counters.buttons[1]);
  });
  steps.push_back([&] {
    Shot("options_speed_counters.png");
    EXPECT_EQ(game.ReadDataFile("config.kq"), before) << "nothing is stored before OK";
    ClickButton(*Options()->okButton);
  });
  steps.push_back([&] {
    ASSERT_NE(TheInGameMenu, nullptr);
    EXPECT_EQ(Options(), nullptr) << "OK closes the options";
    const std::string after = game.ReadDataFile("config.kq");
    // Without this check a file that already held 5 would pass the next line even if OK wrote
    // nothing.
    EXPECT_NE(Word(before, 718), 5);
    EXPECT_EQ(Word(after, 718), 5) << "the speed at 718";
    EXPECT_EQ(Word(before, 746), 0);
    EXPECT_EQ(Word(after, 746), 1) << "the counters at 746";
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]);
  });
  steps.push_back([] { ClickRow(OptionsDialog::kMusic); });
  steps.push_back([&] {
    auto& row = *static_cast<OptionSlider*>(Options()->items[OptionsDialog::kMusic]);
    ASSERT_TRUE(row.IsOpen());
    // Read again here, because OK has changed the file since the first reading; CANCEL must keep
    // the new speed and counters.
    beforeCancel = game.ReadDataFile("config.kq");
    for (int i = 0; i < 10; ++i) ClickButton(*row.slider->decreaseButton);
  });
  steps.push_back([&] {
    Shot("options_music_slider.png");
    music = Options()->musicVolume;
    EXPECT_LT(music, 100);
    // The recorder holds the attenuation, not the volume of the slider, so the expected value goes
    // through the same conversion.
    EXPECT_EQ(audio->musicVolume, MusicVolumeToAttenuation(music)) << "heard while the slider moves";
    ClickButton(*Options()->cancelButton);
  });
  steps.push_back([&] {
    EXPECT_EQ(Options(), nullptr);
    // 100 is the volume in force before the slider was touched; the ten clicks had brought it
    // below that.
    EXPECT_EQ(audio->musicVolume, MusicVolumeToAttenuation(100)) << "CANCEL puts the volume back";
    EXPECT_EQ(game.ReadDataFile("config.kq"), beforeCancel) << "CANCEL leaves config.kq untouched";
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]);
  });
  steps.push_back([] { ClickButton(*Options()->messagesButton); });
  steps.push_back([] {
    ASSERT_TRUE(TheMessageCenter.open) << "MESSAGES shows the settings page";
    Shot("message_settings.png");
    // The count takes in the heading rows as well as the lines of the types.
    EXPECT_EQ(TheMessageCenter.rowList->GetCount(), 170u);
  });
  AddSelectLineSteps(steps, kPeaceProposal);
  steps.push_back([] {
    Shot("message_settings_proposal.png");
    // On this page the button exists but is disabled, because the same buttons serve whichever
    // type is selected. The pop-up for a single type leaves it out instead.
    EXPECT_TRUE(TheMessageCenter.radios[0]->disabled) << "a proposal cannot be hidden";
    ClickButton(*TheMessageCenter.cancelButton);
  });
  steps.push_back([] {
    EXPECT_FALSE(TheMessageCenter.open);
    ASSERT_NE(Options(), nullptr) << "the page's CANCEL goes back to the options";
    ClickButton(*Options()->cancelButton);
  });
  steps.push_back([] { ClickButton(*TheInGameMenu->buttons[InGameMenu::kBack]); });
  steps.push_back([] { EXPECT_EQ(TheInGameMenu, nullptr); });
  // Passed by reference, so after the run it tells how far the steps came. A game that ended early
  // leaves it below the size of the list.
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// The effects volume set in the options is the one the sounds play at after the program starts
// again: in config.kq at 726, on the sound device and on every effect it loaded.
TEST(OptionsProgram, TheEffectsVolumeSetInTheOptionsHoldsAfterARestart) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("effectsvolume"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  constexpr int32_t kWanted = 30;
  auto effects = [] { return static_cast<OptionSlider*>(Options()->items[OptionsDialog::kEffects]); };
  auto towardsWanted = [&] {
    ASSERT_NE(Options(), nullptr);
    OptionSlider& row = *effects();
    ASSERT_TRUE(row.IsOpen());
    // A few presses a step: each one moves the slider by one.
    const int32_t now = Options()->effectsVolume;
    for (int32_t i = 0; i < std::min(std::abs(now - kWanted), 5); ++i)
      ClickButton(now > kWanted ? *row.slider->decreaseButton : *row.slider->increaseButton);
  };
  std::vector<std::function<void()>> steps;
  steps.push_back([] { ClickInterfaceButton(kMenuButton); });
  steps.push_back([] { ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]); });
  steps.push_back([] { ClickRow(OptionsDialog::kEffects); });
  for (int i = 0; i < 40; ++i) steps.push_back(towardsWanted);
  steps.push_back([&] {
    ASSERT_EQ(Options()->effectsVolume, kWanted);
    Shot("options_effects_volume.png");
    ClickButton(*Options()->okButton);
  });
  steps.push_back([&] {
    EXPECT_EQ(Word(game.ReadDataFile("config.kq"), 726), kWanted) << "OK stores it";
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kBack]);
  });
  size_t next = 0;
  ASSERT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  ASSERT_EQ(next, steps.size()) << "every step ran";
  ASSERT_EQ(Word(game.ReadDataFile("config.kq"), 726), kWanted) << "and the program's end keeps it";

  // The program again, started afresh with the config.kq the first run left, to its main menu.
  GameHarness again(qortest::FreshDir("effectsvolume_again"));
  std::filesystem::copy_file(game.root() / "config.kq", again.root() / "config.kq",
                             std::filesystem::copy_options::overwrite_existing);
  auto owned = std::make_unique<platform::RecordingAudioBackend>();
  platform::RecordingAudioBackend* audio = owned.get();
  platform::InstallAudioBackend(std::move(owned));
  again.manualClock = true;
  again.everyPass = [&] { again.ticks.Tick(2); };
  int32_t master = -1;
  size_t buffers = 0, atVolume = 0;
  again.WhenScreen(0, [&] {
    master = TheSoundInterface ? TheSoundInterface->masterVolume : -1;
    buffers = audio->BufferCount();
    for (platform::SoundBufferId id = 1; id <= static_cast<platform::SoundBufferId>(4096); ++id)
      if (audio->HasBuffer(id) && audio->GetBuffer(id).volume == kWanted * 100 - 10000) ++atVolume;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(again.Run("", 400), 0);
  platform::CloseAudio();
  EXPECT_EQ(master, kWanted * 100) << "the device's volume";
  EXPECT_GE(buffers, 34u);
  EXPECT_EQ(atVolume, buffers) << "every effect loaded sounds at the saved volume";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
  EXPECT_TRUE(again.prompts.empty()) << again.prompts.front();
}

// The settings steps run a few frames apart with the clock held by the menu; then the clock
// runs until France's declaration of war has come.
std::vector<MessageBoxPopup*> DeclarationBoxes() { return qortest::MessageBoxesOfType(kDeclWar); }

// Drives one game from the harness's hook through four phases: the menus up to the game, the
// settings steps, the wait for the war, and the final steps. Fill steps, afterWar and finalSteps
// before Run, and read the public results after it.
class WarRun {
 public:
  explicit WarRun(GameHarness& game) : game_(game) {}

  std::vector<std::function<void()>> steps;
  // Runs after the declaration has come and 40 more passes have gone by.
  std::function<void()> afterWar;
  std::vector<std::function<void()>> finalSteps;

  // The hook refers to this call's locals, so it is valid only while Run lasts. Run returns when
  // the game has quit.
  void Run() {
    enum class Phase { Start, Steps, War, Final } phase = Phase::Start;
    size_t windowsBefore = 0, linesBefore = 0;
    int waited = 0;
    game_.everyPass = [&] {
      // Counts the passes since the last step or change of phase; each of those sets it back to 0.
      ++waited;
      switch (phase) {
        case Phase::Start:
          game_.ticks.Tick(2);
          if (!start.Step()) return;
          phase = Phase::Steps;
          waited = 0;
          return;
        case Phase::Steps:
          game_.ticks.Tick(2);
          // Eight passes between steps give the game time to handle the clicks and draw the
          // outcome before the next step looks at it.
          if (waited < 8) return;
          waited = 0;
          if (next < steps.size()) {
            // The index moves on before the step runs, so a step that fails a check still counts
            // as run. The counters show how far the game got, not whether the checks held.
            steps[next++]();
            return;
          }
          // The baseline is taken after the last settings step has had its eight passes. Boxes and
          // log lines that are already there do not count as the declaration.
          windowsBefore = DeclarationBoxes().size();
          linesBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
          phase = Phase::War;
          return;
        case Phase::War: {
          // Twenty times the ticks of the other phases, to bring the second day sooner.
          game_.ticks.Tick(40);
          // The computer's own reports may come in the same passes: any new line counts.
          bool logged = false;
          if (TheMessageLogWindow)
            for (size_t i = linesBefore; i < TheMessageLogWindow->GetCount(); ++i)
              logged = logged || TheMessageLogWindow->entries[i]->text.find("War!") != std::string::npos;
          const bool boxed = DeclarationBoxes().size() > windowsBefore;
          // Either sign will do, since the setting under test decides which of them appears. The
          // first sighting restarts the count.
          if (!warCame && (logged || boxed)) {
            warCame = true;
            waited = 0;
          }
          // Both results are taken forty passes after the first sign, not at once. A box that
          // comes a few passes after the log line is therefore still counted, which the test for
          // the log alone depends on.
          if (warCame && waited == 40) {
            logLine = logged;
            newWindows = DeclarationBoxes().size() - windowsBefore;
            // Called before the final phase begins, so it may still put steps into finalSteps.
            if (afterWar) afterWar();
            phase = Phase::Final;
            waited = 0;
          } else if (!warCame && waited > 4000) {
            // Without a war the run gives up after 4000 passes. The final steps are dropped
            // because they rely on the declaration, and the tests then fail on warCame.
            GameHarness::PushQuit();
            phase = Phase::Final;
            finalSteps.clear();
          }
          return;
        }
        case Phase::Final:
          game_.ticks.Tick(2);
          if (waited < 8) return;
          waited = 0;
          if (finalNext < finalSteps.size()) {
            finalSteps[finalNext++]();
            return;
          }
          // Reached eight passes after the last final step, so the effect of its clicks is handled
          // before the game ends.
          GameHarness::PushQuit();
          return;
      }
    };
    result = game_.Run("", 12000);
  }

  qortest::StartAsGermany start;
  size_t next = 0, finalNext = 0;
  bool warCame = false, logLine = false;
  size_t newWindows = 0;
  // Starts at -1 so that a run that never took place cannot pass for the expected 0.
  int result = -1;

 private:
  GameHarness& game_;
};

TEST(OptionsProgram, DeclarationsOfWarSetToTheLogOnlyLogAndDefaultResetsEveryType) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("declwarlog"));
  AddWarEvent(game);
  game.manualClock = true;
  WarRun run(game);
  auto& steps = run.steps;
  steps.push_back([] { ClickInterfaceButton(kMenuButton); });
  steps.push_back([] { ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]); });
  steps.push_back([] { ClickButton(*Options()->messagesButton); });
  AddSelectLineSteps(steps, kDeclWar);
  steps.push_back([] {
    // Choices count from 1 and the radio buttons from 0: the group stands on 4, and a click on
    // radios[1] must give choice 2.
    EXPECT_EQ(TheMessageCenter.radioGroup->current, 4);
    ClickButton(*TheMessageCenter.radios[1]);
  });
  steps.push_back([] {
    Shot("message_settings_declwar_log.png");
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 2) << "DISPLAY_IN_LOG";
    ClickButton(*TheMessageCenter.okButton);
  });
  steps.push_back([] {
    EXPECT_FALSE(TheMessageCenter.open);
    ClickButton(*Options()->okButton);
  });
  steps.push_back([&] {
    // The three flags of a type lie in separate runs of bytes that start at 16, 215 and 414, 199
    // bytes apart. Choice 2 for type 18 must leave 1 at byte 34 and 0 at bytes 233 and 432.
    const std::string config = game.ReadDataFile("config.kq");
    ASSERT_EQ(config.size(), 820u);
    EXPECT_EQ(config[16 + kDeclWar], 1);
    EXPECT_EQ(config[215 + kDeclWar], 0) << "no box in config.kq";
    EXPECT_EQ(config[414 + kDeclWar], 0);
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kBack]);
  });
  auto& final = run.finalSteps;
  final.push_back([] { ClickInterfaceButton(kMenuButton); });
  final.push_back([] { ClickButton(*TheInGameMenu->buttons[InGameMenu::kOptions]); });
  final.push_back([] { ClickButton(*Options()->messagesButton); });
  final.push_back([] { ClickButton(*TheMessageCenter.defaultButton); });
  final.push_back([] {
    // Goes through every type, not just the one that was changed, and compares the flags
    // themselves. The file is checked two steps later, once the options' own OK has been clicked.
    for (int32_t t = 0; t < kMessageTypeCount; ++t) {
      const MessageSetting& s = *TheMessageCenter.GetSetting(t);
      ASSERT_EQ(s.display[kChoiceCurrent][0], s.display[kChoiceDefault][0]) << t;
      ASSERT_EQ(s.display[kChoiceCurrent][1], s.display[kChoiceDefault][1]) << t;
      ASSERT_EQ(s.pause[kChoiceCurrent], s.pause[kChoiceDefault]) << t;
    }
    ClickButton(*TheMessageCenter.okButton);
  });
  final.push_back([] { ClickButton(*Options()->okButton); });
  final.push_back([&] {
    const std::string config = game.ReadDataFile("config.kq");
    ASSERT_EQ(config.size(), 820u);
    EXPECT_EQ(config[215 + kDeclWar], 1) << "the default box again";
    EXPECT_EQ(config[414 + kDeclWar], 1);
    ClickButton(*TheInGameMenu->buttons[InGameMenu::kBack]);
  });
  run.Run();
  EXPECT_EQ(run.result, 0);
  ASSERT_FALSE(run.start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(run.next, steps.size()) << "every settings step ran";
  ASSERT_TRUE(run.warCame) << "France declared no war";
  EXPECT_TRUE(run.logLine) << "the declaration is in the log";
  // Counted against the boxes open before the wait, so this holds even if a box of this type was
  // already there.
  EXPECT_EQ(run.newWindows, 0u) << "and nowhere else";
  EXPECT_EQ(run.finalNext, final.size()) << "every step after the war ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

TEST(OptionsProgram, ARightClickOnTheDeclarationOpensItsDisplayChoice) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("displaychoice"));
  AddWarEvent(game);
  game.manualClock = true;
  WarRun run(game);
  UIElement* popup = nullptr;
  // Looks at the tail of the window list, which is the window on top. Null means that another
  // window is on top or that none is open, so it also serves as the check that the choice has
  // closed.
  auto choice = [] {
    return TheGameScreen && TheGameScreen->windows.GetTail()
               ? dynamic_cast<MessageDisplayChoice*>(TheGameScreen->windows.GetTail()->value)
               : nullptr;
  };
  auto rightClickPopup = [&] {
    auto* box = dynamic_cast<Dialog*>(popup);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(TheGameScreen->windows.Contains(popup)) << "the pop-up is still open";
    RightClickAt(box->x + 12, box->y + 12);
  };
  // A reference, so the size compared at the end includes the steps that afterWar puts in front.
  auto& final = run.finalSteps;
  // Boxes that came after the declaration lie over it: the player closes them first, the top
  // one on each step.
  run.afterWar = [&] {
    ASSERT_GE(run.newWindows, 1u) << "the declaration has its pop-up";
    popup = DeclarationBoxes().back();
    std::vector<std::function<void()>> first;
    bool above = false;
    // The list runs from the bottom window to the top one, so the boxes met after the declaration
    // lie over it. With two such boxes, two closing steps and the right click go in front of the
    // final steps.
    for (ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next) {
      // A closed window can still have its node in the list, marked as deleted; counting it would
      // add a step with no box to close.
      if (n->deleted) continue;
      if (n->value == popup) above = true;
      else if (above && dynamic_cast<MessageBoxPopup*>(n->value))
        first.push_back([] {
          // Looked up when the step runs, because each box that closes brings another one to the
          // top.
          MessageBoxPopup* top = qortest::TopMessageBox();
          ASSERT_NE(top, nullptr) << "a box lies on top";
          ClickButton(*top->firstButton);
        });
    }
    first.push_back(rightClickPopup);
    final.insert(final.begin(), first.begin(), first.end());
  };
  final.push_back([&] {
    MessageDisplayChoice* c = choice();
    ASSERT_NE(c, nullptr) << "a right click opens the display choice";
    Shot("display_choice.png");
    EXPECT_EQ(c->type, kDeclWar);
    EXPECT_EQ(c->radioGroup->current, 4) << "on DISPLAY_PAUSE";
    ClickButton(*c->radios[1]);
  });
  final.push_back([&] {
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 2) << "a radio button applies at once";
    // The radio button has already changed the setting, so CANCEL has to put the old choice back,
    // not merely close.
    ClickButton(*choice()->cancelButton);
  });
  final.push_back([&] {
    EXPECT_EQ(choice(), nullptr);
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 4) << "CANCEL changed nothing";
    rightClickPopup();
  });
  final.push_back([&] { ClickButton(*choice()->radios[2]); });
  final.push_back([&] { ClickButton(*choice()->okButton); });
  final.push_back([&] {
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 3) << "OK keeps DISPLAY_IN_BOX";
    rightClickPopup();
  });
  final.push_back([&] {
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->radioGroup->current, 3);
    ClickButton(*choice()->defaultButton);
  });
  final.push_back([&] {
    EXPECT_EQ(choice()->radioGroup->current, 4);
    EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 4) << "DEFAULT";
    // CANCEL goes back to the choice in force when this window opened, which is 3 from the earlier
    // OK and not the default 4.
    ClickButton(*choice()->cancelButton);
  });
  final.push_back([&] { EXPECT_EQ(TheMessageCenter.GetChoice(kDeclWar), 3) << "the choice from before"; });
  run.Run();
  EXPECT_EQ(run.result, 0);
  ASSERT_FALSE(run.start.failed()) << "the menus did not lead into the game";
  ASSERT_TRUE(run.warCame) << "France declared no war";
  EXPECT_EQ(run.finalNext, final.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
