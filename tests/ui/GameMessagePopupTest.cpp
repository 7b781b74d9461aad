#include "ui/GameMessagePopup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/DialogTestSupport.h"
#include "engine/Drawable.h"
#include "events/ConsoleSwitches.h"
#include "net/NetSession.h"
#include "shell/GameSession.h"
#include "shell/Seams.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"

using namespace dialogtest;

namespace {

// The widget set-up with a game screen of the test's own for the pop-ups to sit in.
class GameMessagePopupTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The screen must exist before the guard that publishes it, and pop-ups may be created only
    // after both, because they join the list of the screen TheGameScreen names.
    gameScreen = std::make_unique<GameScreen>();
    screenService = std::make_unique<ScopedService<GameScreen>>(TheGameScreen, gameScreen.get());
  }
  void TearDown() override {
    // The guard goes first, so TheGameScreen no longer names this screen when it is destroyed.
    screenService.reset();
    gameScreen.reset();
    WidgetFixture::TearDown();
  }
  std::unique_ptr<GameScreen> gameScreen;
  std::unique_ptr<ScopedService<GameScreen>> screenService;
};

// The second constructor argument picks the end of the list: true appends at the tail, false
// inserts at the head. The list grows from [first] to [head, first] to [head, first, tail].
TEST_F(GameMessagePopupTest, WindowListPlacementAndLeaving) {
  auto* first = new GameMessagePopup(nullptr, true);
  auto* head = new GameMessagePopup(nullptr, false);
  auto* tail = new GameMessagePopup(nullptr, true);
  ASSERT_EQ(gameScreen->windows.GetCount(), 3u);
  EXPECT_EQ(gameScreen->windows.GetHead()->value, head);
  EXPECT_EQ(gameScreen->windows.GetTail()->value, tail);
  tail->attachment = std::make_unique<Drawable>("gfx\\interface\\balk.bmp");
  // Deleting a pop-up also unlinks it, so three entries less two leave first alone. The attachment
  // belongs to tail through its unique_ptr and goes with it.
  delete tail;
  delete head;
  EXPECT_EQ(gameScreen->windows.GetCount(), 1u);
  EXPECT_EQ(gameScreen->windows.GetHead()->value, first);
  // The game screen's list may end with pop-ups still in it.
  {
    auto other = std::make_unique<GameScreen>();
    ScopedService otherScreen(TheGameScreen, other.get());
    new GameMessagePopup(nullptr, true);
    new GameMessagePopup(nullptr, false);
    // Destroying the screen by hand makes it end while TheGameScreen still names it and both
    // pop-ups are listed. Left to the closing brace, otherScreen would be undone first.
    other.reset();
  }
}

TEST_F(GameMessagePopupTest, ShieldOfTheCountryInBothTopCorners) {
  Country germany(3);
  EXPECT_EQ(germany.GetShieldFile(), "gfx\\map\\shields\\shield_GER.bmp");
  // Index 3 gives the GER file, and the pop-up has to pick that same file by itself from the
  // country it is handed.
  GameMessagePopup popup(&germany, true);
  popup.Layout(0);
  ASSERT_NE(popup.shield, nullptr);
  EXPECT_STREQ(popup.shield->GetImageFileName(), "gfx\\map\\shields\\shield_GER.bmp");
  EXPECT_EQ(popup.shield->frameCount, 4);
  EXPECT_EQ(popup.shield->currentFrame, 0);
  EXPECT_EQ(popup.shield->x, 254);
  EXPECT_EQ(popup.shield->y, 14);
  EXPECT_EQ(popup.shield->GetTarget(), popup.background);
  EXPECT_EQ(popup.shield->GetImagePalette(), GetPalette("shield palette.bmp"));
  // Null takes the shield away, and the field must then be null too, not a pointer to the old
  // picture.
  popup.SetShield(nullptr);
  EXPECT_EQ(popup.shield, nullptr);
}

// A game that may pause: a running single-player session with a local player. The session
// questions are answered through the program's own wiring.
class PausingPopupTest : public GameMessagePopupTest {
 protected:
  void SetUp() override {
    // The guards declared below are already in force here, because members are constructed before
    // SetUp runs.
    GameMessagePopupTest::SetUp();
    InstallSeams();
    session.running = true;
  }
  void TearDown() override {
    RemoveSeams();
    GameMessagePopupTest::TearDown();
  }

  static constexpr int32_t kType = 122;
  GameSession session;
  qortest::LedCountry<> playerCountry{1};
  LocalPlayer& player = *playerCountry;
  NetSession net;
  // Installed for the whole test; a case puts its own over them for its scope.
  ScopedService<GameSession> sessionService{TheGameSession, &session};
  ScopedService<LocalPlayer> playerService{TheLocalPlayer, &player};
  // By default no network session is installed; net stays aside until a case needs a player count.
  ScopedService<NetSession> netService{TheNetSession, nullptr};
  ScopedValue<uint8_t> autoPause{ConsoleSwitches.handsOff, 0};
  // Only kType is switched to pausing. Other types keep their own setting.
  ScopedValue<uint8_t> pauses{TheMessageCenter.GetSetting(kType)->pause[kChoiceCurrent], 1};
};

TEST_F(PausingPopupTest, PausesOnlyARunningSinglePlayerGame) {
  // Each case changes one thing of the pausing game.
  struct Case {
    const char* name;
    uint32_t netPlayers = 0;  // 0: no network session
    bool running = true, hasSession = true, typePauses = true, handsOff = false, hasPlayer = true;
    bool pauses = false;
  } cases[] = {
      {.name = "running single player", .pauses = true},
      {.name = "two players", .netPlayers = 2},
      {.name = "a session of one", .netPlayers = 1, .pauses = true},
      {.name = "not running", .running = false},
      {.name = "no session", .hasSession = false},
      {.name = "type does not pause", .typePauses = false},
      {.name = "hands off", .handsOff = true},
      {.name = "no local player", .hasPlayer = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.playerCount = c.netPlayers;
    session.running = c.running;
    ScopedService netScope(TheNetSession, c.netPlayers ? &net : nullptr);
    ScopedService sessionScope(TheGameSession, c.hasSession ? &session : nullptr);
    ScopedService playerScope(TheLocalPlayer, c.hasPlayer ? &player : nullptr);
    ScopedValue autoPauseScope(ConsoleSwitches.handsOff, uint8_t(c.handsOff));
    ScopedValue pausesScope(TheMessageCenter.GetSetting(kType)->pause[kChoiceCurrent], uint8_t(c.typePauses));
    {
      PausingPopup popup(kType, nullptr);
      EXPECT_EQ(player.IsPaused(), c.pauses);
      EXPECT_EQ(popup.holdsPause, c.pauses);
      EXPECT_EQ(gameScreen->windows.GetHead()->value, &popup);
    }
    EXPECT_FALSE(player.IsPaused());
  }
}

// The pause belongs to the pop-up that set it. While that one lives, two others come and go, and
// neither destructor may clear the player's pause.
TEST_F(PausingPopupTest, OnlyAPopupThatPausedGivesThePauseBack) {
  auto* pausing = new PausingPopup(kType, nullptr);
  EXPECT_TRUE(player.IsPaused());
  delete new PausingPopup(kType + 1, nullptr);  // its type does not pause
  EXPECT_TRUE(player.IsPaused());
  delete new PausingPopup(-1, nullptr);  // no such type
  EXPECT_TRUE(player.IsPaused());
  delete pausing;
  EXPECT_FALSE(player.IsPaused());
}

class RecordingPicturePopup : public PicturePopup {
 public:
  using PicturePopup::PicturePopup;
  // The 1 returned here comes back as the result of HandleEvent when the mouse button is released.
  int OnPictureClicked(int32_t value) override {
    clickedValue = value;
    return 1;
  }
  bool IsPictureSelected(int32_t value) override { return value == selected; }
  const char* GetPictureTooltip(int32_t value) override { return value == 7 ? "seven" : "other"; }
  // -1 matches neither picture value in the test, 7 or 8, so it stands for nothing clicked and,
  // below, nothing selected.
  int32_t clickedValue = -1;
  int32_t selected = -1;
};

TEST_F(GameMessagePopupTest, PicturesAnswerClicksAndTooltips) {
  RecordingPicturePopup popup(1, nullptr);
  popup.LayoutDefault();
  auto* seven = new Button("gfx\\interface\\back.bmp", 7, static_cast<char>(-1));
  auto* eight = new Button("gfx\\interface\\forward.bmp", 8, static_cast<char>(-1));
  seven->SetPosition(20, 100);
  eight->SetPosition(60, 100);
  popup.AddPicture(seven);
  popup.AddPicture(eight);
  EXPECT_TRUE(seven->solid);
  // Heights are summed with 4 added per picture, even though the two buttons lie side by side.
  // Heights of 20 and 30 would give 24 + 34 = 58, and 178 with the text.
  EXPECT_EQ(popup.PicturesHeight(), seven->GetHeight() + 4 + eight->GetHeight() + 4);
  EXPECT_EQ(popup.PicturesHeightWithText(), popup.PicturesHeight() + 120);

  // Picture positions are relative to the pop-up but events carry screen coordinates, so (22, 102)
  // past the pop-up's corner is two pixels inside seven. An offset of 62 reaches eight, and (2, 2)
  // hits neither, which gives an empty string, not null.
  const int32_t sx = popup.x + 22, sy = popup.y + 102;
  EXPECT_STREQ(popup.GetTooltip(sx, sy), "seven");
  EXPECT_STREQ(popup.GetTooltip(popup.x + 62, sy), "other");
  EXPECT_STREQ(popup.GetTooltip(popup.x + 2, popup.y + 2), "");

  // The events go straight to the pop-up, so the shared button state is set by hand to agree with
  // each. The click counts on release, after a press on the same spot.
  TheInputState.leftButtonDown = true;
  popup.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, sx, sy).get());
  TheInputState.leftButtonDown = false;
  EXPECT_EQ(popup.HandleEvent(Mouse(CKQEVT_MOUSELBUP, sx, sy).get()), 1);
  EXPECT_EQ(popup.clickedValue, 7);

  // A selected picture is let go and shown disabled.
  popup.selected = 7;
  popup.HandleEvent(Mouse(CKQEVT_MOUSEMOVE, 300, 700).get());
  // Only the look changes: the button shows frame 3 while its disabled flag stays false.
  EXPECT_EQ(seven->currentFrame, 3);
  EXPECT_TRUE(seven->IsUp());
  EXPECT_FALSE(seven->disabled);

  popup.Draw(0);
  EXPECT_EQ(seven->parentOriginX, 0);
}

class JoinCountryNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slot 0 stays unused, so index 0 can mean "no country" in the calls below.
    for (uint32_t i : {1u, 2u, 3u, 4u}) {
      countries[i] = std::make_unique<Country>(i);
      inPlay[i].emplace(CountryTable[i], countries[i].get());
    }
    for (auto [tag, name] : {std::pair{"ENG", "England"}, {"FRA", "France"}, {"GER", "Germany"}, {"HOL", "Holland"},
                             {"INVAND", " and "}}) {
      // Insert gets a heap copy with room for the terminator, and nothing here frees it
      // afterwards.
      char* text = new char[std::strlen(name) + 1];
      std::strcpy(text, name);
      TheTextDatabase.Insert(tag, text);
    }
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    // CountryTable is put back while the countries it points at still exist.
    for (auto& slot : inPlay) slot.reset();
  }
  // Runs the join on a buffer of exactly the given size. a and b are the indices to leave out, and
  // held receives the function's result.
  static std::string Join(std::initializer_list<uint32_t> indices, uint32_t a, uint32_t b, bool* held = nullptr,
                          size_t size = 256) {
    List<uint32_t> list;
    for (uint32_t i : indices) list.AddTail(i);
    std::string buffer(size, '\0');
    // The prefix takes five bytes with its terminator, so smaller buffers start empty. It also
    // shows that names are appended to what the buffer already holds.
    std::strcpy(buffer.data(), size > 4 ? "We: " : "");
    const bool result = JoinCountryNames(buffer.data(), size, list, a, b);
    if (held) *held = result;
    // Going through c_str() cuts the string at the first terminator; the padding zeros would
    // otherwise spoil the comparison.
    return buffer.c_str();
  }
  std::unique_ptr<Country> countries[5];
  std::optional<ScopedService<Country>> inPlay[5];
};

// The result is true only when a or b was really in the list: 9 and 3 against {1, 2, 3} drop
// Germany and give true, while an empty list gives false. The last separator depends on the names
// that remain, so {1, 2, 77} puts "and" before France.
TEST_F(JoinCountryNamesTest, NamesAsRunningText) {
  struct Case {
    std::initializer_list<uint32_t> list;
    uint32_t a, b;
    const char* text;
    bool held;
  } cases[] = {
      {{1, 2, 3}, 0, 0, "We: England, France and Germany", false},
      {{1, 2, 3, 4}, 0, 0, "We: England, France, Germany and Holland", false},
      {{1, 2, 3}, 2, 0, "We: England and Germany", true},
      {{1, 2, 3}, 9, 3, "We: England and France", true},
      {{1, 2, 3}, 1, 3, "We: France", true},
      {{1}, 0, 0, "We: England", false},
      {{}, 1, 2, "We: ", false},
      // Countries no longer in play are left out without leaving a separator behind.
      {{1, 2, 77}, 0, 0, "We: England and France", false},
      {{1, 2, 300, 3}, 0, 0, "We: England, France and Germany", false},
  };
  for (const Case& c : cases) {
    bool held = false;
    EXPECT_EQ(Join(c.list, c.a, c.b, &held), c.text);
    EXPECT_EQ(held, c.held);
  }
}

TEST_F(JoinCountryNamesTest, NeverWritesPastTheBuffer) {
  // The size includes the terminator. "We: England" is 11 characters and fills 12 bytes; with 16,
  // the 15 usable characters cut France after "Fr".
  EXPECT_EQ(Join({1, 2, 3}, 0, 0, nullptr, 12), "We: England");
  EXPECT_EQ(Join({1, 2, 3}, 0, 0, nullptr, 16), "We: England, Fr");
  EXPECT_EQ(Join({1, 2, 3}, 0, 0, nullptr, 1), "");
  List<uint32_t> list;
  list.AddTail(1);
  // A null buffer is refused with false, even with a name to write.
  EXPECT_FALSE(JoinCountryNames(nullptr, 10, list, 0, 0));
}

}  // namespace
