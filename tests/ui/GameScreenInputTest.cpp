// The one path of every input event through the game screen: its fixed order, the modal
// in-game menu, the window list's answers, and the speed keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "engine/DialogTestSupport.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"

using namespace dialogtest;

namespace {

// Shared by all the recorders and the front end handler, so the order of its entries is the order
// in which they were asked.
std::vector<std::string> g_log;

// Notes its name in the log and answers with its result.
template <class Base>
class Recorder : public Base {
 public:
  Recorder(std::string name, int answer) : name_(std::move(name)), answer_(answer) {}
  // The base handler is not called, so a recorded console or menu does nothing of its own and the
  // answer is the test's alone.
  int HandleEvent(CKQEvent*) override {
    g_log.push_back(name_);
    return answer_;
  }
  std::string name_;
  int answer_;
};
using Element = Recorder<UIElement>;

// The handler is installed as a plain function and can carry no state, so its answer lives in a
// global that a test sets before sending input.
int g_frontEndAnswer = 0;
int FrontEnd(CKQEvent*) {
  g_log.push_back("front end");
  return g_frontEndAnswer;
}

GameFacts g_game;
// The session state holds functions, not pointers to facts. A test can therefore change or
// reassign g_game and g_net at any time and the next lookup sees it.
GameFacts* Game() { return &g_game; }
NetworkFacts g_net;
NetworkFacts* Net() { return &g_net; }

class GameScreenInputTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    g_log.clear();
    // The facts are globals that outlive a test, so they go back to their defaults here, before
    // the lookups are installed.
    g_game = GameFacts{};
    g_net = NetworkFacts{};
    SetFrontEndInputHandler(FrontEnd);
    gameLookup.emplace(TheSessionState.game, Game);
    netLookup.emplace(TheSessionState.network, Net);
  }
  void TearDown() override {
    SetFrontEndInputHandler(nullptr);
    netLookup.reset();
    gameLookup.reset();
    WidgetFixture::TearDown();
  }
  // Optional lets SetUp choose when the lookups are replaced and TearDown when they are restored,
  // ahead of the base fixture's own clean-up.
  std::optional<ScopedValue<GameFacts* (*)()>> gameLookup;
  std::optional<ScopedValue<NetworkFacts* (*)()>> netLookup;
};

struct OrderCase {
  const char* name;
  bool running;
  int console;   // -1: no console
  int menu;      // -1: no menu open
  int top, bottom;
  int listenerA, listenerB;
  int frontEnd;
  // The names expected in the log, which also proves who was not asked.
  std::vector<std::string> order;
  int result;
};

TEST_F(GameScreenInputTest, EachEventWalksTheFixedOrderUntilTheFirstAnswer) {
  // With a game running the walk is console, windows from the top down, then listeners in the
  // order they were added. An open menu ends it after the console, even when it answers 0. With no
  // game running the front end takes the listeners' place, so A and B answering 3 are never asked
  // and the result is the front end's 5.
  const OrderCase cases[] = {
      {"nobody takes it", true, 0, -1, 0, 0, 0, 0, 0, {"console", "top", "bottom", "A", "B"}, 0},
      {"the map's listener takes it", true, 0, -1, 0, 0, 0, 3, 0, {"console", "top", "bottom", "A", "B"}, 3},
      {"the first listener ends the walk", true, -1, -1, 0, 0, 1, 3, 0, {"top", "bottom", "A"}, 1},
      {"the console comes first and ends it", true, 3, -1, 3, 3, 3, 3, 0, {"console"}, 3},
      {"the top window before the one under it", true, 0, -1, 3, 3, 3, 3, 0, {"console", "top"}, 3},
      {"the menu is modal", true, 0, 2, 3, 3, 3, 3, 0, {"console", "menu"}, 2},
      {"the menu answers nothing: nobody else sees it", true, 0, 0, 3, 3, 3, 3, 0, {"console", "menu"}, 0},
      {"the console's keys even under the menu", true, 3, 2, 3, 3, 3, 3, 0, {"console"}, 3},
      {"no game: windows, then the front end", false, 0, -1, 0, 0, 3, 3, 5, {"console", "top", "bottom", "front end"}, 5},
      {"no game: a window takes it", false, 0, -1, 0, 3, 3, 3, 5, {"console", "top", "bottom"}, 3},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    g_game.running = c.running;
    g_frontEndAnswer = c.frontEnd;
    std::unique_ptr<Recorder<ConsoleWindow>> console;
    // At -1 nothing is built and the guard below installs null, which tests the walk without a
    // console. A console answering 0 is different: it is asked and logged, and the walk goes on.
    if (c.console >= 0) console = std::make_unique<Recorder<ConsoleWindow>>("console", c.console);
    std::unique_ptr<Recorder<InGameMenu>> menu;
    if (c.menu >= 0) menu = std::make_unique<Recorder<InGameMenu>>("menu", c.menu);
    ScopedService<ConsoleWindow> consoleService(TheConsoleWindow, console.get());
    ScopedService<InGameMenu> menuService(TheInGameMenu, menu.get());
    // The list deletes a window that answers 1; these answer 3 or less and stay.
    auto* bottom = new Element("bottom", c.bottom);
    auto* top = new Element("top", c.top);
    // AddWindow appends at the tail and the tail is the top, so the window added last is asked
    // first.
    screen->AddWindow(bottom);
    screen->AddWindow(top);
    Element a("A", c.listenerA), b("B", c.listenerB);
    screen->AddInputListener(&a);
    screen->AddInputListener(&b);
    EXPECT_EQ(screen->HandleInput(Key('x').get()), c.result);
    EXPECT_EQ(g_log, c.order);
    // The listeners live on the stack and the screen outlasts this pass, so they must be taken off
    // before they go out of scope.
    screen->RemoveInputListener(&a);
    screen->RemoveInputListener(&b);
    // RemoveWindow only unlinks, which leaves the deleting to the test.
    screen->RemoveWindow(top);
    screen->RemoveWindow(bottom);
    delete top;
    delete bottom;
  }
}

TEST_F(GameScreenInputTest, TheWindowListRaisesOnTwoDeletesOnOneAndAddWindowFirstLiesUnderAll) {
  g_game.running = true;
  auto* first = new Element("first", 0);
  auto* second = new Element("second", 0);
  auto* under = new Element("under", 0);
  screen->AddWindow(first);
  screen->AddWindow(second);
  // The list is now [under, first, second], asked from the tail backwards.
  screen->AddWindowFirst(under);
  EXPECT_EQ(screen->windows.GetHead()->value, under);
  EXPECT_EQ(screen->windows.GetTail()->value, second);
  screen->HandleInput(Key('x').get());
  EXPECT_EQ(g_log, (std::vector<std::string>{"second", "first", "under"})) << "the top is served first";
  // Answer 2 brings the window to the top.
  first->answer_ = 2;
  g_log.clear();
  // second answers 0, then first answers 2 and moves to the tail: [under, second, first]. The
  // caller gets 3, not the window's own 2.
  EXPECT_EQ(screen->HandleInput(Key('x').get()), 3);
  EXPECT_EQ(screen->windows.GetTail()->value, first);
  // Answer 1 deletes it and it leaves the list in the same step.
  first->answer_ = 1;
  // first is on top now, so it is asked before the others and deleted during this call. From here
  // on its pointer may be compared but not followed.
  EXPECT_EQ(screen->HandleInput(Key('x').get()), 3);
  EXPECT_EQ(screen->windows.GetCount(), 2u);
  EXPECT_FALSE(screen->windows.Contains(first));
  g_log.clear();
  screen->HandleInput(Key('x').get());
  EXPECT_EQ(g_log, (std::vector<std::string>{"second", "under"}));
}

// Every event the link is asked to send.
class RecordingLink : public NetworkLink {
 public:
  void SendEvent(NetworkEvent* event) override {
    // Decoding yields a new event that this function has to delete, whether or not it is a chat
    // line. The text is copied into a string first, because it would not outlive the event.
    if (CKQEvent* e = DecodeNetworkEvent(*event)) {
      if (auto* chat = dynamic_cast<ChatStringEvent*>(e)) {
        recipients.push_back(uint32_t{chat->Record().recipientSlot});
        senders.push_back(uint32_t{chat->Record().senderSlot});
        texts.emplace_back(chat->GetText());
      }
      delete e;
    }
  }
  // The slot argument is ignored; recipients are read from the chat record, so both ways of
  // sending fill the same lists.
  void SendEventTo(NetworkEvent* event, uint32_t) override { SendEvent(event); }
  std::vector<uint32_t> recipients, senders;
  std::vector<std::string> texts;
};

// Speed runs from 0 to 7. At either end, and on a client, the key changes nothing and announces
// nothing, yet it is still used up with result 3. The value is unsigned, so a step below 0 would
// wrap to a huge number.
TEST_F(GameScreenInputTest, CtrlPlusAndMinusChangeTheSpeedOnTheHostWithinItsEnds) {
  g_game.running = true;
  UserSettings settings;
  ScopedService<UserSettings> settingsService(TheUserSettings, &settings);
  struct Case {
    bool client;
    bool ctrl;
    int key;
    uint32_t before, after;
    size_t announced;
  } cases[] = {
      {false, true, '+', 6, 7, 2}, {false, true, '+', 7, 7, 0}, {false, true, '-', 0, 0, 0},
      {false, true, '-', 3, 2, 2}, {true, true, '+', 3, 3, 0},  {true, true, '-', 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.client ? "client " : "host ") << char(c.key) << " at " << c.before);
    g_net = NetworkFacts{};
    g_net.active = true;
    g_net.host = !c.client;
    // Three players with the own slot 1 leave slots 0 and 2 to be told, which is where the two
    // announcements come from.
    g_net.playerCount = 3;
    g_net.ownSlot = 1;
    RecordingLink link;
    SetNetworkLink(&link);
    settings.gameSpeed = c.before;
    Element map("map", 0);
    screen->AddInputListener(&map);
    TheInputState.ctrlDown = c.ctrl;
    g_log.clear();
    EXPECT_EQ(screen->HandleInput(Key(c.key).get()), 3);
    // Announcements may wait in the scheduler's queue; sending them now lets the link see them
    // before the counts are checked.
    if (TheScheduler) TheScheduler->SendOutgoing();
    EXPECT_TRUE(g_log.empty()) << "the key goes no further";
    EXPECT_EQ(settings.gameSpeed, c.after);
    // This has to be an assert, since the checks below index into the recorded texts.
    ASSERT_EQ(link.recipients.size(), c.announced);
    if (c.announced) {
      EXPECT_EQ(link.recipients, (std::vector<uint32_t>{0, 2})) << "every other player's slot";
      EXPECT_EQ(link.senders, (std::vector<uint32_t>{1, 1}));
      EXPECT_FALSE(link.texts[0].empty());
    }
    // The link is local to this pass, so it is withdrawn before it is destroyed.
    SetNetworkLink(nullptr);
    screen->RemoveInputListener(&map);
  }
  // Without Ctrl the key is an ordinary key.
  TheInputState.ctrlDown = false;
  g_net = NetworkFacts{};
  settings.gameSpeed = 3;
  // The listener answers 0 but appears in the log, which shows that the plain key travelled the
  // whole walk instead of being used up as a speed key.
  Element map("map", 0);
  screen->AddInputListener(&map);
  g_log.clear();
  screen->HandleInput(Key('+').get());
  EXPECT_EQ(settings.gameSpeed, 3u);
  EXPECT_EQ(g_log, std::vector<std::string>{"map"});
  screen->RemoveInputListener(&map);
}

}  // namespace
