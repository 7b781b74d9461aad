// Messages to the player: the notification overloads and their routing into the log band,
// history.txt, sounds and pop-ups; the pop-ups' buttons, the question dialog and the log.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/CountryMessages.h"
#include "engine/DirectSoundDevice.h"
#include "engine/WidgetList.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "rules/Development.h"
#include "platform/RecordingAudioBackend.h"
#include "shell/GameSession.h"
#include "shell/Seams.h"
#include "support/LedCountry.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerFixture.h"
#include "ui/QuestionDialog.h"
#include "world/PlayerMessage.h"

using namespace dialogtest;

namespace {

constexpr int32_t kDeclareWar = 18;      // group 1, raised with h, t1 and a province
constexpr int32_t kTheySlCom = 138;      // group 2, its log takes t2 before t1
constexpr int32_t kConvoyLost = 110;     // group 1, sound 12 or 13
constexpr int32_t kTechFinished = 8;     // group 1, its second button opens panel 15
constexpr int32_t kCityFinished = 6;     // group 0
constexpr int32_t kBuildingWaiting = 4;  // group 2, about the order

// A running single-player game with a local player, a log band, a sound device that records
// what it plays, a fixed date text and the texts a case needs.
class MessageNotifyTest : public playertest::PlayerFixture {
 protected:
  // Each service object is created before the global pointer to it is installed. The fixed date
  // text makes log lines predictable, so they can be compared whole.
  void SetUp() override {
    PlayerFixture::SetUp();
    InstallSeams();
    MessageCenter::InstallDateText([](char* buffer, size_t size, const GameDate&) {
      std::snprintf(buffer, size, "%s", "1 May 1936 12:00");
    });
    saved = TheMessageCenter;
    TheMessageCenter.BuildTable();
    session.running = true;
    log = std::make_unique<MessageLogWindow>();
    logService.emplace(TheMessageLogWindow, log.get());
    sound = std::make_unique<DirectSoundDevice>(&backend);
    // Only these three sounds are loaded: 12 and 13 for convoy losses and 23 for ordinary
    // messages. Played() can recognise no others.
    const std::pair<int32_t, const char*> waves[] = {
        {12, "sfx\\wave\\CGFT1.wav"}, {13, "sfx\\wave\\CGFT2.wav"}, {23, "sfx\\wave\\GMWO.wav"}};
    for (const auto& [id, file] : waves) ASSERT_TRUE(sound->Load(id, file, false)) << file;
    soundService.emplace(TheSoundInterface, sound.get());
    scheduler = std::make_unique<Scheduler>();
    schedulerService.emplace(TheScheduler, scheduler.get());
    // %t stands for the form of address and %s for an argument. The empty DECLWAR_2 ends the rows
    // of a pop-up, which is why DECLWAR_3 must never appear.
    SetTexts({{"MESS_MASTERCALL1", "Sir"}, {"MESS_MASTERCALL2", "Colonel"}, {"MESS_MASTERCALL3", "General"},
              {"MESS_MASTERCALL4", "Marshal"}, {"MESS_MASTERCALL5", "Excellency"}, {"MESS_MASTERCALL6", "Leader"},
              {"DECLWAR_HEADER", "War!%s"}, {"DECLWAR_1", "%t, %s has declared war on us."}, {"DECLWAR_2", ""},
              {"DECLWAR_3", "never shown"}, {"DECLWAR_LOG", "%s has declared war on us."},
              {"DECLWAR_BTN1", "OK"}, {"DECLWAR_BTN2", "Go there"}});
  }
  // Windows go first, while the player and services they may use are still in place; a pop-up
  // gives back its pause when it closes. After that each global pointer is reset before the object
  // behind it is destroyed.
  void TearDown() override {
    while (auto* node = screen->windows.GetHead()) {
      // The window is read from the node before Remove, after which the node must not be used. The
      // loop then asks for the new head.
      auto* window = node->value;
      screen->windows.Remove(window);
      delete window;
    }
    schedulerService.reset();
    soundService.reset();
    sound.reset();
    logService.reset();
    log.reset();
    TheTextDatabase.ClearAll();
    TheMessageCenter = saved;
    RemoveSeams();
    PlayerFixture::TearDown();
  }

  // Hands the database a heap copy of each text, with room for the closing zero. Inserting a key
  // again puts the new text in place of the old one, which several tests rely on to change a text
  // from SetUp.
  static void SetTexts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    for (const auto& [key, text] : texts) {
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  // The ids of the sounds played since the last call.
  std::vector<int32_t> Played() {
    std::vector<int32_t> ids;
    // Translates each recorded buffer back to a sound id by looking up the slot of each known id.
    // A play from any other buffer is left out of the result.
    for (const auto& play : backend.TakePlays())
      for (int32_t id : {12, 13, 23})
        if (sound->buffers[0][sound->slotOfId[id]] == play.buffer) ids.push_back(id);
    return ids;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const auto& entry : log->entries) texts.push_back(entry->text);
    return texts;
  }
  void ClearLog() {
    while (log->GetCount()) log->RemoveOldest();
  }
  size_t WindowCount() const { return screen->windows.GetCount(); }
  template <class T>
  T* TopWindow() const {
    // The tail of the list is the window on top. Null means either no window or one of another
    // type, so a null check in a test also checks the kind of pop-up.
    auto* tail = screen->windows.GetTail();
    return tail ? dynamic_cast<T*>(tail->value) : nullptr;
  }
  // A pop-up row's text as its wrapped labels hold it.
  static std::string RowText(const MessagePopup& popup, int32_t row) {
    // Joins the labels in order with nothing between them and skips widgets that are not labels. A
    // row without text gives an empty string.
    std::string text;
    for (auto* n = popup.rows[row]->GetHead(); n; n = n->next)
      if (auto* label = dynamic_cast<TextLabel*>(n->value)) text += label->fullText;
    return text;
  }
  // The top window's answer to the key; the window list deletes it on 1, as the screen's does.
  int Press(int32_t key) {
    // Answers 0 when no window is open. After a closing answer the window is deleted, so a pointer
    // taken from TopWindow before the call must not be used again.
    auto* tail = screen->windows.GetTail();
    if (!tail) return 0;
    UIElement* window = tail->value;
    const int answer = window->HandleEvent(Key(key).get());
    if (answer == kCloseMe) screen->windows.RemoveAndDelete(window);
    return answer;
  }
  // Read in binary so that line ends can be compared as written. A missing file gives an empty
  // string.
  std::string ReadRootFile(const char* name) const {
    std::ifstream in(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  MessageCenter saved;
  GameSession session;
  qortest::LedCountry<> playerCountry{1};
  LocalPlayer& player = *playerCountry;
  std::unique_ptr<MessageLogWindow> log;
  platform::RecordingAudioBackend backend;
  std::unique_ptr<DirectSoundDevice> sound;
  std::unique_ptr<Scheduler> scheduler;
  ScopedService<GameSession> sessionService{TheGameSession, &session};
  ScopedService<LocalPlayer> playerService{TheLocalPlayer, &player};
  ScopedService<NetSession> netService{TheNetSession, nullptr};
  ScopedValue<uint8_t> handsOff{ConsoleSwitches.handsOff, 0};
  std::optional<ScopedService<MessageLogWindow>> logService;
  std::optional<ScopedService<SoundInterface>> soundService;
  std::optional<ScopedService<Scheduler>> schedulerService;
};

// The choices build on each other: a log line alone is silent, a box adds sound 23 and a window,
// and the last adds the pause. Each round must leave no window and no pause behind for the next.
TEST_F(MessageNotifyTest, EachChoiceGivesItsLineSoundPopupAndPause) {
  struct Case {
    int32_t choice;
    size_t lines;
    std::vector<int32_t> sounds;
    size_t windows;
    bool paused;
  } cases[] = {
      {kDoNotDisplay, 0, {}, 0, false},
      {kDisplayInLog, 1, {}, 0, false},
      {kDisplayInBox, 1, {23}, 1, false},
      {kDisplayPause, 1, {23}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ClearLog();
    TheMessageCenter.SetChoice(kDeclareWar, c.choice);
    TheMessageCenter.Notify(kDeclareWar, 3, "Treachery!", "Germany", 5);
    ASSERT_EQ(log->GetCount(), c.lines);
    if (c.lines) {
      EXPECT_EQ(log->entries[0]->text, "1 May 1936 12:00 : Germany has declared war on us.");
      EXPECT_EQ(log->entries[0]->province, 5);
    }
    EXPECT_EQ(Played(), c.sounds);
    ASSERT_EQ(WindowCount(), c.windows);
    EXPECT_EQ(player.IsPaused(), c.paused);
    if (c.windows) {
      auto* popup = TopWindow<ProvinceMessagePopup>();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->province, 5);
      // The header's %s takes the first text, so "War!%s" becomes "War!Treachery!". The body takes
      // the second text after %t has become "Sir".
      EXPECT_EQ(RowText(*popup, 0), "War!Treachery!");
      EXPECT_EQ(RowText(*popup, 1), "Sir, Germany has declared war on us.");
      EXPECT_EQ(RowText(*popup, 2), "") << "the rows stop at the first empty one";
      // Enter closes and deletes the pop-up, so popup is not used below this point.
      EXPECT_EQ(Press(13), 1);
      EXPECT_EQ(WindowCount(), 0u);
      EXPECT_FALSE(player.IsPaused()) << "the pause goes with the window";
    }
    // Showing the message must not alter the stored in-box flag. Not displaying is exempt, since
    // that choice leaves the flag at whatever it was before.
    EXPECT_TRUE(TheMessageCenter.settings[kDeclareWar].IsInBox() == (c.choice >= kDisplayInBox) ||
                c.choice == kDoNotDisplay)
        << "inBox is back as it was";
  }
}

TEST_F(MessageNotifyTest, WithHandsOffFromTheConsoleADeclarationOfWarLeavesTheClockRunning) {
  ConsoleWindow console;
  // Fills the console's input directly, so the text and its length must both be set. The console
  // is open just while it handles Enter, which runs the line.
  auto enter = [&console](const char* line) {
    std::snprintf(console.input, sizeof console.input, "%s", line);
    console.inputLength = static_cast<int32_t>(std::strlen(line));
    console.open = 1;
    console.HandleEvent(Key(13).get());
    console.open = 0;
  };
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayPause);
  // The command is a toggle: entered once it sets the switch to 1, entered again it sets it to 0.
  // The order true, false therefore matters.
  for (const bool handsOff : {true, false}) {
    SCOPED_TRACE(handsOff);
    enter("handsoff");
    ASSERT_EQ(ConsoleSwitches.handsOff, handsOff ? 1 : 0);
    TheMessageCenter.Notify(kDeclareWar, 3, "Treachery!", "Germany", 5);
    ASSERT_EQ(WindowCount(), 1u) << "the pop-up opens either way";
    EXPECT_EQ(player.IsPaused(), !handsOff);
    EXPECT_EQ(Press(13), 1);
    EXPECT_FALSE(player.IsPaused());
  }
}

TEST_F(MessageNotifyTest, TheModelsOlderFormsReachTheSameRouting) {
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayInLog);
  // As the country's war handler raises it: the texts h, t1 and the capital.
  NotifyPlayerTexts(kDeclareWar, 3, {"Treachery!", "Germany"}, 9);
  // The one-text form: an empty header, the text, the province's name.
  NotifyPlayer(kDeclareWar, 3, "Italy", "", 0);
  NotifyPlayerMessage(kDeclareWar, 3, "", "France", 4);
  // All three forms end in the same DECLWAR_LOG text; what differs is how the country and the
  // province arrive.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"1 May 1936 12:00 : Germany has declared war on us.",
                                                  "1 May 1936 12:00 : Italy has declared war on us.",
                                                  "1 May 1936 12:00 : France has declared war on us."}));
  EXPECT_EQ(log->entries[0]->province, 9);
  // With an empty province name the entry points to no province, which is stored as -1.
  EXPECT_EQ(log->entries[1]->province, -1);
}

// Type 122 keeps its in-box flag at 1 when turned off, so the routing has to test the shown flag
// before it looks at the box. The second half turns on the log alone and expects one line.
TEST_F(MessageNotifyTest, ANotShownTypeYieldsNothingWhateverItsOtherFlags) {
  TheMessageCenter.SetChoice(122, kDoNotDisplay);
  ASSERT_EQ(TheMessageCenter.settings[122].display[kChoiceCurrent][0], 1) << "inBox kept";
  TheMessageCenter.Notify(122, 1, "", "text", 0);
  EXPECT_EQ(log->GetCount(), 0u);
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_TRUE(Played().empty());
  TheMessageCenter.SetChoice(122, kDisplayInLog);
  TheMessageCenter.Notify(122, 1, "", "text", 0);
  EXPECT_EQ(log->GetCount(), 1u);
}

TEST_F(MessageNotifyTest, TheySlComSwapsItsArgumentsInTheLogOnly) {
  SetTexts({{"THEYSLCOM_HEADER", "Battle%s"}, {"THEYSLCOM_1", "%s against %s"}, {"THEYSLCOM_2", ""},
            {"THEYSLCOM_LOG", "first %s, second %s"}, {"THEYSLCOM_BTN1", "OK"}, {"THEYSLCOM_BTN2", "Show"}});
  TheMessageCenter.SetChoice(kTheySlCom, kDisplayInBox);
  TheMessageCenter.Notify(kTheySlCom, 3, "!", "one", "two", TypedId{}, 20);
  // The same call gives "first two, second one" in the log but "one against two" in the pop-up, so
  // the swap must not touch the arguments the pop-up uses.
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"1 May 1936 12:00 : first two, second one"});
  auto* popup = TopWindow<SubjectMessagePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(RowText(*popup, 0), "Battle!");
  EXPECT_EQ(RowText(*popup, 1), "one against two");
  EXPECT_EQ(popup->panel, 20);
  // Another type of the same layout keeps the order.
  SetTexts({{"UFIN_LOG", "first %s, second %s"}});
  TheMessageCenter.SetChoice(7, kDisplayInLog);
  TheMessageCenter.Notify(7, 3, "!", "one", "two", TypedId{}, 20);
  EXPECT_EQ(log->entries.back()->text, "1 May 1936 12:00 : first one, second two");
  EXPECT_EQ(log->entries.back()->panel, 20);
}

TEST_F(MessageNotifyTest, TheFormOfAddressFollowsTheVictoryPoints) {
  const struct {
    float points;
    const char* title;
  } cases[] = {{250.0f, "General"}, {-20.0f, "Sir"}, {99.9f, "Sir"}, {100.0f, "Colonel"}, {1000.0f, "Leader"}};
  for (const auto& c : cases) {
    player.GetCountry()->victory_points = c.points;
    std::string text = "Yes, %t! %t.";
    MessageCenter::ExpandTitle(text);
    EXPECT_EQ(text, std::string("Yes, ") + c.title + "! " + c.title + ".") << c.points;
  }
  ScopedService<LocalPlayer> none(TheLocalPlayer, nullptr);
  std::string text = "%t";
  MessageCenter::ExpandTitle(text);
  EXPECT_EQ(text, "Sir") << "no local player";
  // A form of address holding "%t" is not expanded again.
  SetTexts({{"MESS_MASTERCALL1", "%t"}});
  text = "a %t b";
  MessageCenter::ExpandTitle(text);
  EXPECT_EQ(text, "a %t b");
}

// The type is set to a box, which would play sound 23 for other types. Either convoy sound may
// come at each of the twelve calls, so the test accepts both and fixes no order. The twelve
// pop-ups stay open until TearDown.
TEST_F(MessageNotifyTest, ConvoyLossesPlayTheConvoySoundsNeverTheMessageSound) {
  SetTexts({{"CONVOYLOSST_HEADER", "%s"}, {"CONVOYLOSST_1", "%s %s"}, {"CONVOYLOSST_2", ""},
            {"CONVOYLOSST_LOG", "%s %s"}});
  TheMessageCenter.SetChoice(kConvoyLost, kDisplayInBox);
  for (int i = 0; i < 12; ++i) TheMessageCenter.Notify(kConvoyLost, 3, "", "a", "b", 7);
  const std::vector<int32_t> played = Played();
  ASSERT_EQ(played.size(), 12u);
  for (int32_t id : played) EXPECT_TRUE(id == 12 || id == 13) << id;
}

// The argument is a text, which %d cannot take. The pattern is then logged unexpanded, and a note
// holding it goes to savedebug.txt in the data root.
TEST_F(MessageNotifyTest, ATextThatDoesNotFitItsArgumentsIsShownAsItStandsAndNoted) {
  SetTexts({{"DECLWAR_LOG", "%d declared war (%s)"}});
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayInLog);
  TheMessageCenter.Notify(kDeclareWar, 3, "", "Germany", 5);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"1 May 1936 12:00 : %d declared war (%s)"});
  EXPECT_NE(ReadRootFile("savedebug.txt").find("%d declared war (%s)"), std::string::npos);
}

TEST_F(MessageNotifyTest, PopupButtonsEnterAndSpace) {
  SetTexts({{"TECHFINISHED_HEADER", "%s"}, {"TECHFINISHED_1", "%s %s"}, {"TECHFINISHED_2", ""},
            {"CFIN_HEADER", "%s"}, {"CFIN_1", "%s"}, {"CFIN_2", ""}, {"CFIN_BTN1", "OK"}});
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayInBox);
  TheMessageCenter.Notify(kDeclareWar, 3, "", "Germany", 5);
  ASSERT_NE(TopWindow<ProvinceMessagePopup>(), nullptr);
  // Space is the second button: a province pop-up centres the map and stays.
  EXPECT_EQ(Press(32), 3);
  // A second press proves that the pop-up outlived the first. The answer 3 means the key was used
  // but the window stays, where 1 asks for it to be closed.
  EXPECT_EQ(Press(32), 3);
  EXPECT_EQ(WindowCount(), 1u);
  EXPECT_EQ(Press(13), 1);
  EXPECT_EQ(WindowCount(), 0u);
  // A finished technology's second button opens the technology screen and closes.
  TheMessageCenter.SetChoice(kTechFinished, kDisplayInBox);
  TheMessageCenter.Notify(kTechFinished, 1, "", "Radar", "1");
  ASSERT_NE(TopWindow<ProvinceMessagePopup>(), nullptr);
  EXPECT_EQ(Press(32), 1);
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(player.currentPanel, 15);
  // A plain pop-up has one button, which Space does not press.
  TheMessageCenter.SetChoice(kCityFinished, kDisplayInBox);
  TheMessageCenter.Notify(kCityFinished, 1, "", "Dam");
  auto* plain = TopWindow<PlainMessagePopup>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->secondButton, nullptr);
  // With no second button the key is not handled, which is answered with 0, and the window stays
  // for Enter.
  EXPECT_EQ(Press(32), 0);
  EXPECT_EQ(Press(13), 1);
  EXPECT_EQ(WindowCount(), 0u);
}

TEST_F(MessageNotifyTest, ASubjectPopupWithoutSubjectOpensItsPanelAndCloses) {
  SetTexts({{"WESLCOM_HEADER", "%s"}, {"WESLCOM_1", "%s"}, {"WESLCOM_2", ""}});
  TheMessageCenter.SetChoice(137, kDisplayInBox);
  // Panel -1 stands for none: the pop-up closes and the player's panel stays at 0. With 4 the same
  // key opens panel 4.
  for (const int32_t panel : {-1, 4}) {
    player.currentPanel = 0;
    TheMessageCenter.Notify(137, 1, "", "Battle", TypedId{}, panel);
    ASSERT_NE(TopWindow<SubjectMessagePopup>(), nullptr);
    EXPECT_EQ(Press(32), 1);
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_EQ(player.currentPanel, panel == -1 ? 0 : panel);
  }
}

TEST_F(MessageNotifyTest, AFinishedBuildingGoesToTheDeployPanelOnlyWithSomethingToPlace) {
  SetTexts({{"BPFIN_HEADER", "%s"}, {"BPFIN_1", "%s"}, {"BPFIN_2", ""}});
  TheMessageCenter.SetChoice(kBuildingWaiting, kDisplayInBox);
  const struct {
    int32_t waiting;
    uint8_t size;
    bool opens;
  } cases[] = {
      {1, 3, true},   // a part waits to be placed
      {0, 1, true},   // a series of one
      {0, 3, false},  // nothing to place yet
  };
  qortest::ScopedIdRegistries registries;
  for (const auto& c : cases) {
    // The order lives for one round, and the next round asks for the same id again.
    ProvinceDevelopment order;
    ASSERT_TRUE(order.SetId(TypedId(9998, 1)));
    order.state = c.waiting;
    order.size = c.size;
    player.currentPanel = 0;
    // The player may still point to the order of the round before, which no longer exists, so the
    // pointer is cleared before the next check.
    player.SetDeployItem(nullptr);
    // The message carries the order's id, not a pointer. The button finds the object through the
    // registries, and the player must end up with this very order.
    TheMessageCenter.Notify(kBuildingWaiting, 1, "", "1 Land fort", *order.GetTypedId(), 18);
    ASSERT_NE(TopWindow<SubjectMessagePopup>(), nullptr);
    EXPECT_EQ(Press(32), 1) << "the second button closes it";
    EXPECT_EQ(player.currentPanel, c.opens ? 18 : 0) << c.waiting << " " << int{c.size};
    EXPECT_EQ(player.GetDeployItem(), c.opens ? &order : nullptr) << c.waiting << " " << int{c.size};
  }
}

class QuestionDialogTest : public MessageNotifyTest {
 protected:
  void SetUp() override {
    MessageNotifyTest::SetUp();
    SetTexts({{"QUIT_HEADER", "Quit?"}, {"QUIT_1", "Really?"}, {"QUIT_2", ""}, {"QUIT_3", "not shown"},
              {"QUIT_BTN1", "Yes"}, {"QUIT_BTN2", "No"}});
  }
};

TEST_F(QuestionDialogTest, ButtonsPostTheirAnswerWithTheIdAndThePauseIsGivenBack) {
  const struct {
    int32_t key;
    uint16_t answer;
  } cases[] = {{13, CKQEVT_QUESTIONBOX_OK}};
  for (const auto& c : cases) {
    auto* dialog = new QuestionDialog("QUIT", 77);
    EXPECT_EQ(screen->windows.GetTail()->value, dialog) << "the top window";
    EXPECT_EQ(RowText(*dialog, 0), "Quit?");
    EXPECT_EQ(RowText(*dialog, 1), "Really?");
    EXPECT_EQ(RowText(*dialog, 2), "");
    EXPECT_TRUE(player.IsPaused());
    EXPECT_EQ(Press(c.key), 1);
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_FALSE(player.IsPaused());
    CKQEvent* posted = scheduler->PeekNext();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetType(), c.answer);
    EXPECT_EQ(posted->GetReceiver(), *player.GetCountry()->GetTypedId());
    const uint32_t value = static_cast<const IntValueEvent*>(posted)->Record().value;
    EXPECT_EQ(value, 77u);
    scheduler->Clear();
  }
  // The second button answers 299; no key presses it.
  auto* dialog = new QuestionDialog("QUIT", 5);
  EXPECT_EQ(Press(32), 0);
  GenericButton& no = *dialog->secondButton;
  TheInputState.leftButtonDown = true;
  screen->windows.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, no.x + 4, no.y + 4).get());
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(dialog->HandleEvent(Mouse(CKQEVT_MOUSELBUP, no.x + 4, no.y + 4).get()), 1);
  delete dialog;
  ASSERT_NE(scheduler->PeekNext(), nullptr);
  EXPECT_EQ(scheduler->PeekNext()->GetType(), CKQEVT_QUESTIONBOX_CANCEL);
}

TEST_F(QuestionDialogTest, OpensOverAnOpenPopupAndTakesTheClickOnItsButton) {
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayInBox);
  TheMessageCenter.Notify(kDeclareWar, 3, "", "Germany", 5);
  ASSERT_EQ(WindowCount(), 1u);
  UIElement* popup = screen->windows.GetTail()->value;
  auto* dialog = new QuestionDialog("QUIT", 9);
  ASSERT_EQ(WindowCount(), 2u);
  EXPECT_EQ(screen->windows.GetTail()->value, dialog) << "the question lies over the pop-up";
  EXPECT_EQ(screen->windows.GetHead()->value, popup);
  // Yes, where the player sees it: the question answers, the pop-up stays.
  GenericButton& yes = *dialog->firstButton;
  TheInputState.leftButtonDown = true;
  screen->windows.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, yes.x + 4, yes.y + 4).get());
  TheInputState.leftButtonDown = false;
  // Sent through the list, the closing click comes back as 3 instead of 1: the list has dealt with
  // the dialog's answer and deleted it. Neither dialog nor yes may be used after this.
  EXPECT_EQ(screen->windows.HandleEvent(Mouse(CKQEVT_MOUSELBUP, yes.x + 4, yes.y + 4).get()), 3);
  ASSERT_EQ(WindowCount(), 1u);
  EXPECT_EQ(screen->windows.GetTail()->value, popup);
  ASSERT_NE(scheduler->PeekNext(), nullptr);
  EXPECT_EQ(scheduler->PeekNext()->GetType(), CKQEVT_QUESTIONBOX_OK);
  scheduler->Clear();
}

TEST_F(QuestionDialogTest, TakesNoPauseHandsOffOrInAMultiplayerGameAndGivesBackOnlyItsOwn) {
  NetSession net;
  net.playerCount = 2;
  {
    ScopedValue<uint8_t> off(ConsoleSwitches.handsOff, 1);
    // Created and destroyed at once, so that taking and giving back the pause are both tested in
    // one line.
    delete new QuestionDialog("QUIT", 0);
    EXPECT_FALSE(player.IsPaused());
    player.SetPause(true);  // someone else's pause
    delete new QuestionDialog("QUIT", 0);
    EXPECT_TRUE(player.IsPaused()) << "a pause it did not take is not given back";
    player.SetPause(false);
  }
  {
    ScopedService<NetSession> multiplayer(TheNetSession, &net);
    // Two players in the net session make it a multiplayer game, where the dialog takes no pause
    // and records that in holdsPause.
    auto* dialog = new QuestionDialog("QUIT", 0);
    EXPECT_FALSE(dialog->holdsPause);
    EXPECT_FALSE(player.IsPaused());
    delete dialog;
  }
  // Pauses are counted: this call makes 1, the dialog 2, and its end 1 again. A single
  // SetPause(false) must then be enough to let the clock run.
  player.SetPause(true);
  delete new QuestionDialog("QUIT", 0);
  EXPECT_TRUE(player.IsPaused()) << "the count goes back to its former value";
  player.SetPause(false);
  EXPECT_FALSE(player.IsPaused());
}

TEST_F(MessageNotifyTest, TheLogShrinksByOnePerFrameOfThePlayerCountryToAHundred) {
  for (int i = 0; i < 105; ++i) log->Add(std::make_unique<MessageLogEntry>("line " + std::to_string(i)), -1);
  EXPECT_EQ(log->GetCount(), 105u);
  EXPECT_EQ(log->lineList->GetCount(), 105u);
  for (size_t expected : {104u, 103u, 102u, 101u, 100u, 100u}) {
    player.GetCountry()->HandleEvent(Tick().get());
    EXPECT_EQ(log->GetCount(), expected);
    EXPECT_EQ(log->lineList->GetCount(), expected);
  }
  EXPECT_EQ(log->entries.front()->text, "line 5");
  auto* first = static_cast<MessageLogLine*>(log->lineList->GetHead()->value);
  EXPECT_EQ(first->entry, log->entries.front().get());
}

TEST_F(MessageNotifyTest, ADoubleClickOnALineGoesWhereItsEntryPoints) {
  const struct {
    int32_t province;
    bool subject;
    int32_t panel;
    int32_t shown;  // the panel shown afterwards (0: none opened)
  } cases[] = {
      {5, false, 4, 0},    // the province comes first
      {-1, false, 4, 4},   // no province, no subject: the panel
      {-1, false, -1, 0},  // nothing to go to
      {-1, true, 18, 0},   // a subject with panel 18: nothing
      {-1, false, 18, 18},
  };
  for (const auto& c : cases) {
    ClearLog();
    player.currentPanel = 0;
    auto entry = std::make_unique<MessageLogEntry>("a line");
    entry->province = c.province;
    entry->panel = c.panel;
    if (c.subject) entry->SetSubject(TypedId(9999, 1));
    log->Add(std::move(entry), 18);
    // The log was cleared, so the new line is the first in the list, and a point 2 pixels below
    // the list's top falls on it. The answer is 3 even when there is nowhere to go.
    const int32_t px = log->lineList->x + 30, py = log->lineList->y + 2;
    EXPECT_EQ(log->HandleEvent(Mouse(CKQEVT_MOUSELBDOUBLECLICK, px, py).get()), 3);
    EXPECT_EQ(player.currentPanel, c.shown) << c.province << " " << c.panel;
  }
}

TEST_F(MessageNotifyTest, ALineWithoutTypeTakesARightClickAndOpensNothing) {
  log->Add(std::make_unique<MessageLogEntry>("chat"), -1);
  const int32_t px = log->lineList->x + 30, py = log->lineList->y + 2;
  EXPECT_EQ(log->HandleEvent(Mouse(CKQEVT_MOUSERBUP, px, py).get()), 3);
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(log->HandleEvent(Mouse(CKQEVT_MOUSERBUP, px, py - 40).get()), 0) << "above the line";
  // The top edge belongs to the band; one pixel higher is outside.
  EXPECT_TRUE(log->HitTest(0, log->BandTop()));
  EXPECT_FALSE(log->HitTest(0, log->BandTop() - 1));
}

TEST_F(MessageNotifyTest, TheBandCollapsesAndOpensAnsweringThree) {
  Button& minimise = *log->minimiseButton;
  const int32_t mx = minimise.x + 2, my = minimise.y + 2;
  // The button state is kept apart from the events, so it is set before the press and cleared
  // before the release, as real input would leave it.
  TheInputState.leftButtonDown = true;
  log->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, mx, my).get());
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(log->HandleEvent(Mouse(CKQEVT_MOUSELBUP, mx, my).get()), 3);
  EXPECT_EQ(log->expanded, 0);
  EXPECT_FALSE(log->HitTest(0, 760)) << "a collapsed band takes no clicks";
  // A collapsed band still takes this key, which is what opens it again.
  EXPECT_EQ(log->HandleEvent(Key(60).get()), 3);
  EXPECT_EQ(log->expanded, 1);
}

TEST_F(MessageNotifyTest, LoggedTextsReachHistoryUnchanged) {
  log->Add(std::make_unique<MessageLogEntry>("100% of %s and %d"), -1);
  TheMessageCenter.SetChoice(kDeclareWar, kDisplayInLog);
  TheMessageCenter.Notify(kDeclareWar, 3, "", "50% Germany", 5);
  const std::string history = ReadRootFile("history.txt");
  EXPECT_NE(history.find("100% of %s and %d\n"), std::string::npos) << history;
  EXPECT_NE(history.find("1 May 1936 12:00 : 50% Germany has declared war on us.\n"), std::string::npos) << history;
  // Without a local player the line is logged all the same.
  ScopedService<LocalPlayer> none(TheLocalPlayer, nullptr);
  log->Add(std::make_unique<MessageLogEntry>("alone"), -1);
  EXPECT_EQ(log->entries.back()->text, "alone");
  EXPECT_NE(ReadRootFile("history.txt").find("alone\n"), std::string::npos);
}

// With width 12, "one two " is 8 wide and "three" would pass the limit, so it moves to a new line
// with four spaces in front. That line is 10 wide, and "four" would make 14, so it wraps too; the
// indent counts. A word too long for the width stands whole and overruns it. Lines begun by a line
// break get no indent.
TEST(WrapLogText, WordsWrapIndentedAndNeverSplit) {
  const struct {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {}},
      {"a b", 10, {"a b"}},
      {"aaa bbb", 6, {"aaa ", "    bbb"}},
      {"ab\ncd", 10, {"ab", "cd"}},
      {"ab\r\ncd", 10, {"ab", "cd"}},
      {"aaa bbb\nc", 6, {"aaa ", "    bbb", "c"}},
      {"abcdefghij xy", 5, {"abcdefghij ", "    xy"}},
      {"xy abcdefghij", 5, {"xy ", "    abcdefghij"}},
      {"one two three four", 12, {"one two ", "    three ", "    four"}},
  };
  // One character counts as one unit, so the widths in the table can be checked by counting
  // letters without a font.
  const auto measure = [](const std::string& s) { return static_cast<int32_t>(s.size()); };
  for (const auto& c : cases) EXPECT_EQ(WrapLogText(c.text, c.width, measure), c.lines) << c.text;
}

}  // namespace
