// The connection screens (3, 4, 5) on the sample data: the name field, the list of found
// games, the address search and the way back.
#include "shell/ConnectionScreens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FrontEndFixture.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/DropDown.h"
#include "engine/TextInput.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "net/NetTransport.h"
#include "shell/FrontEndManager.h"

namespace {

using frontendtest::FrontEndFixture;

// File-wide because CountWait has no object to keep them in. They carry over between tests, so a
// test that counts sets them to 0 first.
int g_waits = 0;
int g_waitedMs = 0;
// Stands in for the pause between search rounds and returns at once, so a full search takes no
// real time.
void CountWait(int ms) {
  ++g_waits;
  g_waitedMs += ms;
}

class ConnectionScreensTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    // A skip in the base only returns from the base's own SetUp, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    // Searches without an address stay on this machine.
    LocalNetworkQueryAddress = "127.0.0.1";
    // Set before a test builds its screen, because the connection screen takes the name over when
    // it is constructed.
    std::snprintf(settings.playerName, sizeof settings.playerName, "%s", "Ann");
  }
  void TearDown() override {
    // The session goes while the owner still exists, and before the base takes its parts away. The
    // address and the wait function are shared by the whole program and would reach the next test
    // if left set.
    if (TheNetSession) owner.NetDestroySession();
    LocalNetworkQueryAddress.clear();
    AddressScreen::SetSearchWait(nullptr);
    FrontEndFixture::TearDown();
  }

  // Clears the count before the events so that a new screen does not ignore them. Only the answer
  // to the last event is returned. The events stay with the caller, and temporaries made in the
  // call live until it ends.
  static int Send(FrontEndScreen& screen, std::initializer_list<CKQEvent*> events) {
    screen.ignoreCount = 0;
    int result = 0;
    for (CKQEvent* e : events) result = screen.Update(e);
    return result;
  }
  static int Type(FrontEndScreen& screen, const std::string& text) {
    int result = 0;
    for (char c : text) result = Send(screen, {Key(c).get()});
    return result;
  }
  int ClickAt(FrontEndScreen& screen, int x, int y) {
    auto down = Mouse(CKQEVT_MOUSELBDOWN, x, y);
    auto up = Mouse(CKQEVT_MOUSELBUP, x, y);
    return Send(screen, {down.get(), up.get()});
  }
  // A missing log reads as an empty string, so a search for a message in it simply finds nothing.
  static std::string LogText(const std::filesystem::path& dir) {
    std::ifstream in(dir / "savedebug.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Members are destroyed in reverse order, so each service lets go of its object before the
  // object dies. Keep each pair in this order.
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
  NetworkOwner owner{1};
  ScopedService<NetworkOwner> ownerService{TheNetworkOwner, &owner};
};

TEST_F(ConnectionScreensTest, EnterKeepsTheNameAndTheScreenAButtonTakesItAlong) {
  ConnectionScreen screen(nullptr);
  EXPECT_STREQ(screen.playerName, "Ann");
  EXPECT_STREQ(screen.nameInput->text.get(), "Ann");
  for (int i = 0; i < ConnectionScreen::kButtonCount; ++i) EXPECT_EQ(screen.buttons[i]->y, 350 + 40 * i);
  EXPECT_EQ(screen.buttons[ConnectionScreen::kBack]->hotkey, 14);
  // An answer of 3 means that the screen stays, 1 that it is finished.
  EXPECT_EQ(Type(screen, "ie"), 3) << "the field takes the hotkeys' letters";
  EXPECT_STREQ(screen.playerName, "Ann") << "not taken before Enter";
  EXPECT_EQ(Send(screen, {Key(13).get()}), 3) << "Enter stays on the screen";
  EXPECT_STREQ(screen.playerName, "Annie");
  EXPECT_FALSE(screen.nameInput->entered);
  // The TCP/IP button leads to the address screen.
  Type(screen, "!");
  // The third button starts at 350 + 2 * 40 = 430, and 16 more lands inside it. Leaving takes the
  // typed text along without Enter.
  EXPECT_EQ(ClickAt(screen, 512, 430 + 16), 1);
  EXPECT_EQ(screen.GetNextScreen(), kAddressScreenId);
  EXPECT_EQ(screen.forward, 1);
  EXPECT_STREQ(screen.playerName, "Annie!");
}

TEST_F(ConnectionScreensTest, EachButtonLeadsOnOrBack) {
  struct Case {
    int index;
    int next;
    uint8_t forward;
  } cases[] = {{0, kGameChoiceScreenId, 1}, {1, 13, 1}, {2, kAddressScreenId, 1}, {3, 0, 0}};
  for (const Case& c : cases) {
    // A new screen for each case, because a click on a button finishes the screen and sets its
    // direction.
    ConnectionScreen screen(nullptr);
    // A click elsewhere takes the field's focus: the hotkeys reach the buttons then.
    ClickAt(screen, 10, 10);
    EXPECT_EQ(ClickAt(screen, 512, 350 + 40 * c.index + 16), 1) << c.index;
    EXPECT_EQ(screen.forward, c.forward);
    // On the way back the direction alone counts, so the target in the last row is not compared.
    if (c.forward) {
      EXPECT_EQ(screen.GetNextScreen(), c.next);
    }
  }
}

TEST_F(ConnectionScreensTest, FoundGamesAreListedOtherDataGreyAndJoinWaitsForASelection) {
  // Building this screen also creates the session that the test fills by hand.
  GameChoiceScreen screen(nullptr);
  ASSERT_NE(TheNetSession, nullptr);
  Button& join = *screen.buttons[GameChoiceScreen::kJoin];
  EXPECT_TRUE(join.disabled);
  EXPECT_EQ(join.y, 454);
  // What the enumeration stored: a game of other data files first, then one of ours.
  SessionDescription foreign;
  foreign.name = "Elsewhere";
  // One off is enough: a game is ours only if its checksum equals that of the local data.
  foreign.checksum = NetDataChecksum + 1;
  foreign.version = NetSession::kVersionWord;
  TheNetSession->sessions.push_back(foreign);
  Send(screen, {Tick().get()});
  EXPECT_TRUE(join.disabled) << "a grey game cannot be chosen";
  SessionDescription ours = foreign;
  ours.name = "Here";
  ours.checksum = NetDataChecksum;
  TheNetSession->sessions.push_back(ours);
  // Two passes, so that a list which added its games again on each pass would show more than two
  // entries below.
  Send(screen, {Tick().get(), Tick().get()});
  EXPECT_TRUE(join.disabled) << "listed, not yet chosen";
  // The value is the place in the session list: 0 is the foreign game, 1 is ours. The button
  // follows on the next tick, not at once.
  screen.gameList->SelectByValue(1);
  Send(screen, {Tick().get()});
  EXPECT_FALSE(join.disabled);
  // Listed once each, the foreign one in grey capitals.
  int entries = 0;
  bool greyForeign = false;
  // Next both gives the entry and moves on, so the loop has no step of its own.
  for (auto it = screen.gameList->list->Begin(); it.IsValid();) {
    auto* label = static_cast<TextLabel*>(it.Next().GetNode()->value);
    ++entries;
    if (std::string(label->fullText) == "ELSEWHERE") greyForeign = label->colour == RgbTo16(128, 128, 128);
  }
  EXPECT_EQ(entries, 2);
  EXPECT_TRUE(greyForeign);
  // Back.
  EXPECT_EQ(ClickAt(screen, 512, 510 + 16), 1);
  EXPECT_EQ(screen.forward, 0);
}

TEST_F(ConnectionScreensTest, JoinByAddressWaitsForAnAddressAndGivesUpAfter101Rounds) {
  AddressScreen::SetSearchWait(CountWait);
  g_waits = g_waitedMs = 0;
  AddressScreen screen(nullptr);
  Button& join = *screen.buttons[AddressScreen::kJoin];
  EXPECT_TRUE(join.disabled) << "no address yet";
  Type(screen, "127.0.0.1");
  Send(screen, {Tick().get()});
  EXPECT_FALSE(join.disabled);
  EXPECT_STREQ(settings.lastHost, "") << "kept only when confirmed or left";
  // The click returns only when the search has given up, so all rounds are counted by the next
  // line: 101 waits of 100 ms, about ten seconds with a real pause. The answer 3 keeps the player
  // on the screen.
  EXPECT_EQ(ClickAt(screen, 512, 390 + 16), 3);
  EXPECT_EQ(g_waits, AddressScreen::kSearchRounds);
  EXPECT_EQ(g_waitedMs, 101 * 100);
  EXPECT_STREQ(settings.lastHost, "127.0.0.1");
  ASSERT_NE(TheNetSession, nullptr);
  // The session object outlives the failed search but is not left active.
  EXPECT_FALSE(TheNetSession->active);
  EXPECT_NE(LogText(dir).find("No game could be found at 127.0.0.1."), std::string::npos);
}

TEST_F(ConnectionScreensTest, EscapeGoesBackAndKeepsTheAddress) {
  std::snprintf(settings.lastHost, sizeof settings.lastHost, "%s", "10.0.0.9");
  AddressScreen screen(nullptr);
  EXPECT_STREQ(screen.addressInput->text.get(), "10.0.0.9");
  EXPECT_FALSE(screen.buttons[AddressScreen::kJoin]->disabled);
  // Three backspaces take the last three characters, so the typed host follows directly after the
  // second dot.
  for (int i = 0; i < 3; ++i) Send(screen, {Key(8).get()});
  // The hotkeys' letters go into the field while it has the focus: 'h' does not host.
  Type(screen, "host.example");
  EXPECT_EQ(screen.GetNextScreen(), 0);
  // Unlike the letters, this key works while the field has the focus, and leaving stores the
  // edited address.
  EXPECT_EQ(Send(screen, {Key(14).get()}), 1);
  EXPECT_EQ(screen.forward, 0);
  EXPECT_STREQ(settings.lastHost, "10.0.host.example");
}

TEST_F(ConnectionScreensTest, TheManagerStoresTheNameAndWalksTheStack) {
  FrontEndManager manager;
  ScopedService<FrontEndManager> managerService(TheFrontEndManager, &manager);
  manager.SetScreen(kMainMenuScreenId);
  // Main menu -> connection -> address -> back -> back: depth 0, 1, 2, 1, 0.
  auto clickMenu = [&](int y) {
    // The current screen is looked up on each call because the click before may have replaced it,
    // and a new screen starts with its own count.
    manager.currentScreen->ignoreCount = 0;
    auto down = Mouse(CKQEVT_MOUSELBDOWN, 512, y);
    auto up = Mouse(CKQEVT_MOUSELBUP, 512, y);
    manager.Update(down.get());
    return manager.Update(up.get());
  };
  EXPECT_EQ(clickMenu(350 + 2 * 40 + 16), 3);
  ASSERT_EQ(manager.currentScreen->GetScreenId(), kConnectionScreenId);
  EXPECT_EQ(manager.historyDepth, 1u);
  auto* connection = static_cast<ConnectionScreen*>(manager.currentScreen);
  connection->ignoreCount = 0;
  for (char c : std::string("Bo")) manager.Update(Key(c).get());
  // The same height as in the main menu, but here it is the TCP/IP button. The manager answers 3
  // although the screen itself finished, and the connection pointer must not be used after this.
  EXPECT_EQ(clickMenu(350 + 2 * 40 + 16), 3);
  EXPECT_STREQ(settings.playerName, "AnnBo") << "stored as the connection screen finished";
  ASSERT_EQ(manager.currentScreen->GetScreenId(), kAddressScreenId);
  EXPECT_EQ(manager.historyDepth, 2u);
  manager.currentScreen->ignoreCount = 0;
  EXPECT_EQ(manager.Update(Key(14).get()), 3);
  ASSERT_EQ(manager.currentScreen->GetScreenId(), kConnectionScreenId);
  EXPECT_EQ(manager.historyDepth, 1u);
  EXPECT_EQ(clickMenu(350 + 3 * 40 + 16), 3);
  ASSERT_EQ(manager.currentScreen->GetScreenId(), kMainMenuScreenId);
  EXPECT_EQ(manager.historyDepth, 0u);
  // Shut down while the global pointer still refers to this manager; the service gives that up
  // before the manager is destroyed.
  manager.Shutdown();
}

}  // namespace
