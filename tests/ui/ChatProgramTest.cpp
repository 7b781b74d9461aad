// The chat line and the host's player-drop window in the running program, through input and
// the timer only: the 1936 game as Germany, a second player in the session's slots and a
// link that captures what would go to the network.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/NetworkEvent.h"
#include "net/NetSession.h"
#include "shell/PlayerDropWindow.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// The chat lines that would leave the machine.
class CaptureLink : public NetworkLink {
 public:
  void SendEvent(NetworkEvent* event) override {
    if (CKQEvent* e = DecodeNetworkEvent(*event)) {
      if (auto* chat = dynamic_cast<ChatStringEvent*>(e))
        lines.push_back({uint32_t{chat->Record().recipientSlot}, std::string(chat->GetText())});
      delete e;
    }
  }
  void SendEventTo(NetworkEvent* event, uint32_t) override { SendEvent(event); }
  struct Line {
    uint32_t recipient;
    std::string text;
  };
  std::vector<Line> lines;
};

// The session of a hosted network game with this machine alone in it; the game then starts
// as a single-player game would.
void HostAlone() {
  if (!TheNetSession) return;
  NetSession& s = *TheNetSession;
  s.active = true;
  s.host = true;
  s.playerCount = 1;
  s.ownSlot = 0;
  s.localPlayerId = 1;
  s.slots[0].inUse = 1;
  s.slots[0].dpid = 1;
  s.slots[0].name = "me";
}

// A second player, who plays another country in play and is a chat recipient, joins the running game.
void SecondPlayerJoins(CaptureLink& link) {
  NetSession& s = *TheNetSession;
  const auto own = TheLocalPlayer ? static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex()) : 0;
  s.slots[0].country = own;
  PlayerSlot& other = s.slots[1];
  other.inUse = 1;
  other.dpid = 2;
  other.name = "friend";
  for (int32_t c = 0; c < kCountryCount && other.country < 0; ++c)
    if (CountryTable[c] && c != own) other.country = c;
  other.chatRecipient = 1;
  s.playerCount = 2;
  SetNetworkLink(&link);
}

// The 1936 game as Germany with the second player joined, then `step` once a pass until it
// answers true, which ends the program; the waited passes count from the join.
class ChatProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
      GTEST_SKIP() << "the sample data has no 1936 scenario";
  }
  void RunJoined(const std::function<bool()>& step, int maxPasses) {
    GameHarness game(qortest::FreshDir());
    game.manualClock = true;
    bool joined = false, done = false;
    game.At(1, HostAlone);
    game.everyPass = [&] {
      game.ticks.Tick(2);
      ++waited;
      if (!joined) {
        if (!start.Step()) return;
        SecondPlayerJoins(link);
        joined = true;
        waited = 0;
      }
      if (!done && step()) {
        done = true;
        GameHarness::PushQuit();
      }
    };
    ticks = &game.ticks;
    game.Run("", maxPasses);
    ticks = nullptr;
    SetNetworkLink(nullptr);
    ASSERT_FALSE(start.failed());
    ASSERT_TRUE(done) << "every step ran";
  }
  static std::vector<uint16_t> Screen(int& w, int& h) { return GameHarness::BackBuffer(&w, &h); }

  qortest::StartAsGermany start;
  CaptureLink link;
  int waited = 0;
  platform::ManualTickSource* ticks = nullptr;
};

TEST_F(ChatProgram, TabOpensTheChatLineAndEnterSendsOneLineToTheOtherSlot) {
  enum class Step { Joined, Opened, Typed, Sent } step = Step::Joined;
  size_t logBefore = 0, logAfter = 0;
  std::string lastLine;
  RunJoined(
      [&] {
        switch (step) {
          case Step::Joined:
            logBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
            GameHarness::PressKey(SDLK_TAB);
            step = Step::Opened;
            waited = 0;
            return false;
          case Step::Opened: {
            if (waited < 5) return false;
            int w = 0, h = 0;
            const auto pixels = Screen(w, h);
            EXPECT_TRUE(qortest::WritePng565(kShotDir / "chat_line_open.png", pixels, w, h));
            GameHarness::TypeText("hello");
            step = Step::Typed;
            waited = 0;
            return false;
          }
          case Step::Typed:
            if (waited < 5) return false;
            GameHarness::PressKey(SDLK_RETURN);
            step = Step::Sent;
            waited = 0;
            return false;
          case Step::Sent:
            if (waited < 10) return false;
            logAfter = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
            if (logAfter) lastLine = TheMessageLogWindow->entries.back()->text;
            return true;
        }
        return true;
      },
      3000);
  ASSERT_EQ(link.lines.size(), 1u) << "one line, to the one other slot";
  EXPECT_EQ(link.lines[0].recipient, 1u);
  EXPECT_EQ(link.lines[0].text, "hello");
  EXPECT_EQ(logAfter, logBefore + 1) << "the own line is logged";
  EXPECT_EQ(lastLine.rfind("me (", 0), 0u) << lastLine;
  EXPECT_TRUE(lastLine.ends_with("):hello")) << lastLine;
}

TEST_F(ChatProgram, TheLagPastTenThousandTicksOpensTheHostsDropWindow) {
  bool lagging = false, openedEarly = false, opened = false;
  int headerWhite = 0;
  RunJoined(
      [&] {
        if (!lagging) {
          if (waited < 5) return false;
          openedEarly = ActivePlayerDropWindow != nullptr;
          // The other player goes silent for longer than the limit.
          ticks->Tick(NetSession::kLagLimit + 100);
          lagging = true;
          waited = 0;
          return false;
        }
        if (!ActivePlayerDropWindow) return waited > 200;
        if (waited < 5) return false;
        opened = true;
        const PlayerDropWindow& window = *ActivePlayerDropWindow;
        int w = 0, h = 0;
        const auto pixels = Screen(w, h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "player_drop_window.png", pixels, w, h));
        // The header is white, centred over the window's top rows.
        for (int y = window.y + 8; y < window.y + 26 && y < h; ++y)
          for (int x = window.x; x < window.x + window.width && x < w; ++x)
            if (pixels[static_cast<size_t>(y) * w + x] == 0xFFFF) ++headerWhite;
        return true;
      },
      4000);
  EXPECT_FALSE(openedEarly) << "no window before the lag";
  EXPECT_TRUE(opened) << "the lag opened the host's drop window";
  EXPECT_GT(headerWhite, 10) << "the header text is drawn";
}

}  // namespace
