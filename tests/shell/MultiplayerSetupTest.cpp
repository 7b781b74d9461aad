// The multiplayer set-up screens of a host and its clients over the loopback, each machine
// with its own front end, settings and scenario header: the start rule, the scenario and
// country exchange, the file check and transfer, options, leaving and banning.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "core/BzipLibrary.h"
#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "shell/ClientSetupScreen.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameOptionsDialog.h"
#include "shell/HostSetupScreen.h"
#include "shell/PlayerRow.h"
#include "shell/ScenarioList.h"
#include "support/LoopbackSession.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using frontendtest::FrontEndFixture;
using qortest::LoopbackSession;

// Holds three countries, of which the tests click GER and FRA. The character at index 8 is the T
// of Two, which the transfer test changes without altering the length.
constexpr const char* kTwo = "name = \"Two\"\nheader = { ENG = { } GER = { } FRA = { } }\n";
constexpr const char* kThree = "name = \"Three\"\nheader = { ENG = { } GER = { } FRA = { } ITA = { } }\n";

// Reads in binary mode so that line ends come through unchanged and can be compared byte for byte.
// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MultiplayerSetupTest : public FrontEndFixture {
 protected:
  struct Player {
    FrontEndManager manager;
    UserSettings settings;
    ScenarioHeader* header = nullptr;  // its own while another machine is current
    std::unique_ptr<FrontEndScreen> screen;
    // What the screen answered to each event of these types that it finished on.
    std::vector<std::pair<uint16_t, int>> finished;
  };

  // The base set-up may skip the test, and that only returns from the base function, so the skip
  // is checked here before the folders are touched. The scenarios entry is replaced by a real
  // folder, so the files written below belong to this test alone.
  void SetUp() override {
    FrontEndFixture::SetUp();
    if (IsSkipped()) return;
    fs::remove(dir / "scenarios");
    fs::create_directories(dir / "scenarios" / "save games");
    WriteData("scenarios/two.kqg", kTwo);
    WriteData("scenarios/three.kqg", kThree);
    // Countries are kept as signed numbers so that they compare directly with -1, which stands for
    // no country in the slots.
    ger = static_cast<int32_t>(FindCountryByTag("GER"));
    fra = static_cast<int32_t>(FindCountryByTag("FRA"));
  }

  // The machines go first, because their screens and session were built on what the base fixture
  // set up.
  void TearDown() override {
    Reset();
    FrontEndFixture::TearDown();
  }

  // Each machine is made current before its screen and header are destroyed, so the globals are
  // its own at that moment. Does nothing to the machines when no session was started, so it may be
  // called at any time.
  void Reset() {
    if (session) {
      for (int i = 0; i < session->Size(); ++i) {
        Switch(i);
        players[static_cast<size_t>(i)]->screen.reset();
        delete TheScenarioHeader;
        TheScenarioHeader = nullptr;
        // The header was just deleted through the global, so the saved pointer to it must not
        // survive.
        players[static_cast<size_t>(i)]->header = nullptr;
      }
      // The session goes before the players because its handlers look into that list.
      session.reset();
    }
    players.clear();
    // Without this the next Switch would save the header into a player that no longer exists.
    current = -1;
    TheFrontEndManager = nullptr;
    TheUserSettings = nullptr;
  }

  // A data folder like the fixture's, with a scenarios folder of its own.
  fs::path MachineFolder(int i) {
    const fs::path root = qortest::FreshDir(".machine" + std::to_string(i));
    // Linked folders are shared by linking to the same target. The scenarios are copied instead
    // and db starts empty, so what one machine writes there does not show up on another.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_symlink() && entry.path().filename() != "scenarios" && entry.path().filename() != "db")
        fs::create_directory_symlink(fs::read_symlink(entry.path()), root / entry.path().filename());
    fs::create_directories(root / "db");
    fs::copy(dir / "scenarios", root / "scenarios", fs::copy_options::recursive);
    return root;
  }

  // Host (0) and clients; every client has its own folder when ownFolders is set.
  void Start(int count, bool ownFolders = false) {
    session = std::make_unique<LoopbackSession>(count);
    for (int i = 0; i < count; ++i) {
      players.push_back(std::make_unique<Player>());
      Player& p = *players.back();
      std::snprintf(p.settings.playerName, sizeof p.settings.playerName, "player%d", i);
      (*session)[i].dataRoot = i > 0 && ownFolders ? MachineFolder(i) : dir;
      (*session)[i].handler = [this, i](CKQEvent* event) {
        // An event may arrive while another machine is current, so the globals are changed over
        // before the screen sees it.
        Switch(i);
        const int result = Screen(i).Update(event);
        // Only the answer 1 is recorded, with the event that caused it. Clicks made through Click
        // go straight to the screen and do not appear in this list.
        if (result == 1) players[static_cast<size_t>(i)]->finished.emplace_back(event->GetType(), result);
        return result;
      };
    }
    for (int i = 0; i < count; ++i) {
      Switch(i);
      Player& p = *players[static_cast<size_t>(i)];
      if (i == 0)
        p.screen = std::make_unique<HostSetupScreen>(nullptr, nullptr);
      else
        p.screen = std::make_unique<ClientSetupScreen>(nullptr, nullptr);
      // A new screen lets its first input pass; a count of zero ends that wait, so the first click
      // of a test already works.
      p.screen->ignoreCount = 0;
      // The lists place their rows as the first events reach them.
      p.screen->Update(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get());
      p.screen->Draw(0);
    }
    session->Settle();
  }

  // Makes machine i current with its own front end, settings and scenario header.
  void Switch(int i) {
    // The outgoing machine's header is saved before the global is overwritten. A screen may have
    // replaced the header while its machine was current, so the global holds the newest pointer.
    if (current >= 0 && current != i) players[static_cast<size_t>(current)]->header = TheScenarioHeader;
    Player& p = *players[static_cast<size_t>(i)];
    // When i is already current the global is left alone, since the pointer stored in the player
    // may be out of date.
    if (current != i) TheScenarioHeader = p.header;
    current = i;
    session->Use(i);
    TheFrontEndManager = &p.manager;
    TheUserSettings = &p.settings;
  }

  FrontEndScreen& Screen(int i) { return *players[static_cast<size_t>(i)]->screen; }
  HostSetupScreen& Host() { return static_cast<HostSetupScreen&>(Screen(0)); }
  // Valid for 1 and above only: machine 0 holds a HostSetupScreen, and the cast does not check.
  ClientSetupScreen& Client(int i = 1) { return static_cast<ClientSetupScreen&>(Screen(i)); }
  NetSession& SessionOf(int i) { return (*session)[i].session; }
  UserSettings& SettingsOf(int i) { return players[static_cast<size_t>(i)]->settings; }

  // Sends a press and a release at the same point and returns the answer to the release. The
  // events go directly to the screen, so what they send to other machines needs a Settle
  // afterwards.
  int Click(int i, int x, int y) {
    Switch(i);
    Screen(i).Update(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
    const int result = Screen(i).Update(Mouse(CKQEVT_MOUSELBUP, x, y).get());
    Screen(i).Draw(0);
    return result;
  }
  // A pointer move that nothing takes: the screen's per-event rules run.
  void Nudge(int i) {
    Switch(i);
    Screen(i).Update(Mouse(CKQEVT_MOUSEMOVE, 1, 1).get());
  }
  // The country whose shield the selection shows pressed, -1 none.
  int32_t ShownCountry(int i) {
    const CountrySelection* selection = SelectionOf(i);
    // Covers a machine without a selection, a selection without a choice and a slot without a
    // shield, all of which count as none.
    if (!selection || selection->chosenSlot < 0 || !selection->shields[selection->chosenSlot]) return -1;
    return static_cast<int32_t>(selection->shields[selection->chosenSlot]->country);
  }
  // Takes ownership of the event and deletes it after the screen has answered. It bypasses the
  // loopback, so a test can hand over a message with values of its own and read the answer.
  int Deliver(int i, CKQEvent* event) {
    Switch(i);
    std::unique_ptr<CKQEvent> owned(event);
    return Screen(i).Update(event);
  }

  // Finds the row by name and clicks 5 pixels inside its corner, then lets the announcement reach
  // the clients. A failed assertion here only leaves this helper, not the calling test.
  void HostChooses(const std::string& name) {
    ScenarioEntry* entry = nullptr;
    Host().scenarioList->ForEachEntry([&](ScenarioEntry& e) {
      if (e.name == name) entry = &e;
    });
    ASSERT_NE(entry, nullptr) << name;
    Click(0, entry->x + 5, entry->y + 5);
    session->Settle();
  }

  // The result is null while the machine has not taken a scenario, and a new scenario may replace
  // the object, so it is fetched again for each use.
  CountrySelection* SelectionOf(int i) {
    return i == 0 ? Host().countrySelection.get() : Client(i).countrySelection.get();
  }

  // Clicks the middle of the country's shield and settles, so the request and its answer have
  // travelled before the test looks. Clicking the country already chosen clears the choice.
  void ChooseCountry(int i, int32_t country) {
    CountrySelection* selection = SelectionOf(i);
    ASSERT_NE(selection, nullptr);
    for (auto& shield : selection->shields)
      if (shield && static_cast<int32_t>(shield->country) == country) {
        Click(i, shield->x + shield->GetWidth() / 2, shield->y + shield->GetHeight() / 2);
        session->Settle();
        return;
      }
    FAIL() << "no shield of " << country;
  }

  // Reads machine i's own copy of the slots in slot order, so comparing two machines shows whether
  // they agree.
  std::vector<int32_t> Countries(int i) {
    std::vector<int32_t> out;
    const NetSession& s = SessionOf(i);
    for (uint32_t k = 0; k < s.playerCount; ++k) out.push_back(s.slots[k].country);
    return out;
  }

  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  // Each machine reads a header of its own; the one found here comes back afterwards.
  ScopedService<ScenarioHeader> headerService{TheScenarioHeader, nullptr};
  std::unique_ptr<LoopbackSession> session;
  std::vector<std::unique_ptr<Player>> players;
  int current = -1;
  int32_t ger = 0, fra = 0;
};

TEST_F(MultiplayerSetupTest, AHostAloneCannotStartEvenWithACountry) {
  Start(1);
  HostChooses("two");
  ChooseCountry(0, ger);
  EXPECT_EQ(Countries(0), std::vector<int32_t>{ger});
  // The state of the start button is worked out by the per-event rules, so an event has to pass
  // before it is read.
  Nudge(0);
  EXPECT_TRUE(Host().buttons[kSetupStart]->disabled);
  // Checks the click as well as the flag: an answer of 1 would mean that the screen had finished.
  EXPECT_NE(Click(0, 864 + 10, 704 + 10), 1);
}

TEST_F(MultiplayerSetupTest, ANewScenarioResetsEveryCountryOnEveryMachineAndStartNeedsThemAll) {
  Start(2);
  HostChooses("two");
  ASSERT_NE(Client().countrySelection, nullptr) << "the client has the same file";
  EXPECT_STREQ(Client().GetScenarioPath(), "scenarios\\two");
  ChooseCountry(0, ger);
  Nudge(0);
  EXPECT_TRUE(Host().buttons[kSetupStart]->disabled) << "the client has no country yet";
  ChooseCountry(1, fra);
  // Slot order is host, then client. Both machines must hold the same list, not just the one that
  // made the choice.
  const std::vector<int32_t> chosen = {ger, fra};
  EXPECT_EQ(Countries(0), chosen);
  EXPECT_EQ(Countries(1), chosen);
  Nudge(0);
  EXPECT_FALSE(Host().buttons[kSetupStart]->disabled);

  // Both countries exist in the new scenario too, so the choices are cleared because of the change
  // itself and not because a country is missing.
  HostChooses("three");
  const std::vector<int32_t> none = {-1, -1};
  EXPECT_EQ(Countries(0), none);
  EXPECT_EQ(Countries(1), none);
  EXPECT_STREQ(Client().GetScenarioPath(), "scenarios\\three");
  EXPECT_EQ(Client().selectedNation, -1);
  Nudge(0);
  EXPECT_TRUE(Host().buttons[kSetupStart]->disabled);
}

TEST_F(MultiplayerSetupTest, ATakenCountryOrNoneIsRefusedUnlessPlayersMayShare) {
  struct Case {
    int32_t share;
    bool askForNone;  // else the host's country
    bool granted;
  } cases[] = {{0, false, false}, {0, true, false}, {1, false, true}, {1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "share " << c.share << (c.askForNone ? ", none" : ", the host's"));
    // Each case needs fresh machines, because choices and settings of the case before would
    // otherwise remain.
    Reset();
    Start(3);
    // The setting is given to every machine, so host and clients work under the same rule.
    for (int i = 0; i < 3; ++i) SettingsOf(i).shareCountry = c.share;
    HostChooses("two");
    ChooseCountry(0, ger);
    ChooseCountry(1, fra);
    ASSERT_EQ(Countries(1)[1], fra);
    // The third player has none; a second click on FRA clears the client's choice.
    ChooseCountry(1, c.askForNone ? fra : ger);
    // A refusal leaves FRA in place. With share 1, asking for GER gives GER and asking for none
    // gives -1; with share 0 both requests end at FRA.
    const int32_t expected = c.granted ? (c.askForNone ? -1 : ger) : fra;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Countries(i)[1], expected) << "machine " << i;
    EXPECT_EQ(Countries(0)[0], ger);
    EXPECT_EQ(ShownCountry(1), expected) << "the client's shields show the answer";
  }
}

TEST_F(MultiplayerSetupTest, ARequestForTheFileIsServedOncePerSlotAndOnlyForSlotsOfTheSession) {
  Start(2);
  HostChooses("two");
  // The slot is carried as an unsigned value, so -1 arrives as the largest 32-bit number and must
  // be turned away as well.
  auto ask = [&](int32_t slot) {
    auto* event = new IntValueEvent(CKQEVT_I_WANT_SCENARIO, kBroadcastId);
    event->Record().value = static_cast<uint32_t>(slot);
    return Deliver(0, event);
  };
  // With two players slot 1 is the only client. Slot 0 is the host itself, 2 is the first number
  // past the session, and the rest lie further out. The answer is 3 whether or not a transfer
  // begins, so the senders are what tells the cases apart.
  for (int32_t slot : {-1, 0, 2, 31, 32, 1000}) {
    EXPECT_EQ(ask(slot), 3);
    for (const auto& sender : Host().senders) EXPECT_EQ(sender, nullptr) << slot;
  }
  EXPECT_EQ(ask(1), 3);
  // Kept to compare identity: a restarted transfer would put another sender in the slot.
  const SavedGameSender* first = Host().senders[1].get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ask(1), 3);
  EXPECT_EQ(Host().senders[1].get(), first) << "the second request during the transfer is ignored";
}

TEST_F(MultiplayerSetupTest, AFileWithOneByteChangedIsAskedForAndArrives) {
  // The transfer needs the bzip2 library, so the test is skipped on a machine where it cannot be
  // loaded.
  BzipLibrary probe;
  if (!probe.Load()) GTEST_SKIP() << "no bzip2 library";
  std::string changed = kTwo;
  // Turns Two into Uwo. The length stays the same, so the file size alone cannot reveal the
  // difference.
  changed[8] = static_cast<char>(changed[8] + 1);
  ASSERT_EQ(changed.size(), std::strlen(kTwo));
  // The client needs a folder of its own; in a shared one the change would alter the host's file
  // too.
  Start(2, true);
  const fs::path clientFile = (*session)[1].dataRoot / "scenarios" / "two.kqg";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the host announces it.
  std::ofstream(clientFile, std::ios::binary) << changed;
  platform::ClearPathCache();
  // HostChooses is not used here because it settles with the default, while this test has to look
  // at the state after a single step.
  Switch(0);
  ScenarioEntry* entry = nullptr;
  Host().scenarioList->ForEachEntry([&](ScenarioEntry& e) {
    if (e.name == "two") entry = &e;
  });
  ASSERT_NE(entry, nullptr);
  Click(0, entry->x + 5, entry->y + 5);
  session->Settle(1);
  EXPECT_EQ(Client().countrySelection, nullptr) << "not taken while it differs";
  EXPECT_STREQ(players[1]->manager.chosenPath, "scenarios\\two.kqg") << "asked for, to be written there";
  // The host sends it; the end of the transfer announces it again and the copy now matches.
  session->Settle(30);
  EXPECT_EQ(ReadAll(clientFile), kTwo);
  EXPECT_NE(Client().countrySelection, nullptr);
  EXPECT_STREQ(Client().GetScenarioPath(), "scenarios\\two");
  // The host lets go of the sender when the transfer is over, which leaves the slot free for
  // another request.
  EXPECT_EQ(Host().senders[1], nullptr);
}

TEST_F(MultiplayerSetupTest, TheSameScenarioAnnouncedAgainOnlyMovesTheSeed) {
  Start(2);
  HostChooses("two");
  ChooseCountry(1, fra);
  const CountrySelection* selection = Client().countrySelection.get();
  ASSERT_NE(selection, nullptr);
  const int32_t nation = Client().selectedNation;
  ASSERT_GE(nation, 0);
  uint32_t size = 0, sum = 0;
  // Works out the size and sum that belong to the client's own copy, so the announcement below
  // matches it. The temporary event only supplies the name in a 128-character field; it lives
  // until the call has returned.
  ASSERT_TRUE(CheckReceivedScenario(*reinterpret_cast<const char(*)[128]>(
                                        AppmsgScenarioEvent(0, "scenarios\\two", 0, 0).Record().fileName),
                                    4242, size, sum));
  Deliver(1, new AppmsgScenarioEvent(4242, "scenarios\\two", size, sum));
  EXPECT_EQ(players[1]->manager.chosenSeed, 4242u);
  // The same object must still be there, since building a new selection would lose the chosen
  // country.
  EXPECT_EQ(Client().countrySelection.get(), selection);
  EXPECT_EQ(Client().selectedNation, nation);
  EXPECT_EQ(Countries(1)[1], fra);
}

TEST_F(MultiplayerSetupTest, OnlyChangedOptionsWriteALineAndReceivedValuesStayInRange) {
  Start(2);
  const uint32_t lines = Client().chatList->GetCount();
  Switch(0);
  SendOptionsToPlayers();
  session->Settle();
  EXPECT_EQ(Client().chatList->GetCount(), lines) << "unchanged options";

  // A block with the speed far out of range and the slowest speed (whose key index is -2).
  struct Case {
    int32_t sent, taken;
  } cases[] = {{99, 7}, {0, 0}, {-5, 0}, {5, 5}};
  for (const Case& c : cases) {
    // Starts from the client's present options, so the speed is the only value that can differ.
    GameOptionsBlock block = SettingsOf(1).GetOptionsBlock();
    block.gameSpeed = c.sent;
    auto* event = new AppsetOptionsEvent(APPSET_OPTIONS, kBroadcastId);
    std::memcpy(reinterpret_cast<uint8_t*>(&event->Record()) + offsetof(AppsetOptionsPayload, options), &block,
                sizeof block);
    const uint32_t before = Client().chatList->GetCount();
    // Has to be worked out before the event is delivered, which changes the setting. The limited
    // value counts, not the one sent: -5 follows 0 and is taken as 0 again, so it writes no line.
    const bool changes = SettingsOf(1).gameSpeed != static_cast<uint32_t>(c.taken);
    Deliver(1, event);
    EXPECT_EQ(SettingsOf(1).gameSpeed, static_cast<uint32_t>(c.taken)) << c.sent;
    EXPECT_EQ(Client().chatList->GetCount(), before + (changes ? 1u : 0u)) << c.sent;
  }
}

TEST_F(MultiplayerSetupTest, BackOnTheHostSendsTheClientBack) {
  Start(2);
  EXPECT_EQ(Click(0, 704 + 10, 704 + 10), 1);
  EXPECT_EQ(Host().forward, 0);
  EXPECT_FALSE(SessionOf(0).active);
  // The host has already left; these steps carry the news to the client.
  session->Settle(2);
  // The whole list is compared, so the client must finish exactly once and on this event.
  const std::vector<std::pair<uint16_t, int>> back = {{CKQEVT_SESSION_REMOVED, 1}};
  EXPECT_EQ(players[1]->finished, back);
  EXPECT_EQ(Client().forward, 0);
}

TEST_F(MultiplayerSetupTest, ANewScreenLetsItsFirstInputPassButNotTheSetUpMessages) {
  Start(2);
  Switch(1);
  // Replaces the screen made by Start, whose ignoreCount was set to zero, with one that still has
  // its starting count.
  players[1]->screen = std::make_unique<ClientSetupScreen>(nullptr, nullptr);
  // Emptied first, so the name found later can only have come from the message.
  SessionOf(1).slots[0].name.clear();
  PlayerDataEvent data(CKQEVT_PLAYER_DATA, kBroadcastId);
  data.Record().playerNumber = 0;
  data.Record().playerId = 1;
  std::snprintf(data.Record().playerName, sizeof data.Record().playerName, "%s", "hostess");
  data.Record().country = static_cast<uint32_t>(-1);
  data.Record().playerCount = 2;
  EXPECT_EQ(Client().Update(&data), 3);
  EXPECT_EQ(SessionOf(1).slots[0].name, "hostess");
  // A set-up message is handled without using up the count, which is meant for input.
  EXPECT_EQ(Client().ignoreCount, 5u) << "the settling still waits for input";
}

TEST_F(MultiplayerSetupTest, TheHostBansAClientsRowButNeverItsOwn) {
  Start(2);
  Switch(0);
  // The client's row may have been added after the host's first draw, so an event and a draw place
  // the rows before they are clicked.
  Host().Update(Mouse(CKQEVT_MOUSEMOVE, 0, 0).get());
  Host().Draw(0);
  ASSERT_EQ(Host().playerList->GetCount(), 2u);
  // Looks the row up by slot and not by position. Other kinds of widget in the list are passed
  // over by the cast.
  auto rowOf = [&](uint32_t slot) -> PlayerRow* {
    for (auto* n = Host().playerList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<PlayerRow*>(n->value); row && row->slot == slot) return row;
    return nullptr;
  };
  auto clickRow = [&](uint32_t slot) {
    PlayerRow* row = rowOf(slot);
    ASSERT_NE(row, nullptr);
    Click(0, row->x + 2, row->y + 2);
  };
  Nudge(0);
  EXPECT_TRUE(Host().banButton->disabled) << "no row selected";
  clickRow(0);
  Nudge(0);
  EXPECT_TRUE(Host().banButton->disabled) << "the host's own row";
  // Clicks the ban button although it is disabled. The count below shows that no message reached
  // the client, and it is taken before the real ban so that zero is meaningful.
  Click(0, 72 + 10, 724 + 10);
  session->Settle(2);
  EXPECT_EQ((*session)[1].Count(CKQEVT_KICKOUT_PLAYER), 0u);

  clickRow(1);
  Nudge(0);
  EXPECT_FALSE(Host().banButton->disabled);
  Click(0, 72 + 10, 724 + 10);
  session->Settle(2);
  // The client's screen finishes once, on the ban itself, and not on a later notice that the
  // session has ended.
  const std::vector<std::pair<uint16_t, int>> back = {{CKQEVT_KICKOUT_PLAYER, 1}};
  EXPECT_EQ(players[1]->finished, back);
  EXPECT_EQ(Client().forward, 0);
  EXPECT_FALSE(SessionOf(1).active) << "the banned client left the session";
}

}  // namespace
