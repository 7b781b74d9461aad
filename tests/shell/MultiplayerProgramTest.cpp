// Two programs over loopback TCP, each this test program running the game on its own copy of
// the sample data. The host goes from the main menu to hosting, chooses a saved game only its
// copy has and takes Germany; the client joins at 127.0.0.1, receives the file while the
// progress shows, and takes France. A chat line of each shows once on both; START loads the
// game on both, and after the first game day both log the same game-state checksum. The set-up
// screens are left as pictures in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "shell/ClientSetupScreen.h"
#include "shell/ConnectionScreens.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameOptionsDialog.h"
#include "shell/GameSession.h"
#include "shell/HostSetupScreen.h"
#include "shell/PlayerRow.h"
#include "shell/ScenarioList.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr const char* kRole = "QOR2_MP_ROLE";
constexpr const char* kFolder = "QOR2_MP_DIR";
constexpr const char* kHostLog = "QOR2_MP_HOSTLOG";
constexpr const char* kHostLine = "hello from the host";
constexpr const char* kClientLine = "ready from the guest";
constexpr int kMaxPasses = 20000;

const Clock::time_point kProgramStart = Clock::now();

// Where a role's time goes, in its output.
void Mark(const char* what) {
  std::fprintf(stderr, "%6.1f s %s\n", std::chrono::duration<double>(Clock::now() - kProgramStart).count(), what);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Shoot(const std::string& name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

// The centre of a big front-end button of the column at x = 512.
void ClickButtonAt(int y) { GameHarness::Click(512, y + 16); }

template <class Screen>
Screen* Shown() {
  return TheFrontEndManager ? dynamic_cast<Screen*>(TheFrontEndManager->currentScreen) : nullptr;
}

// A click into the chat line (any click elsewhere takes the keys away from it), the text and
// Enter.
void SayInChat(const char* text) {
  GameHarness::Click(400, 654);
  GameHarness::TypeText(text);
  GameHarness::PressKey(SDLK_RETURN);
}

// The lines of the chat list that hold the text.
int LinesWith(WidgetList* list, const char* text) {
  int n = 0;
  if (!list) return 0;
  for (auto* node = list->GetHead(); node; node = node->next)
    if (auto* label = dynamic_cast<TextLabel*>(node->value); label && std::strstr(label->shownText, text)) ++n;
  return n;
}

// Clicks the shield of the country's tag; false when the selection has none.
bool ClickShield(const CountrySelection* selection, const char* tag) {
  if (!selection) return false;
  for (int32_t slot = 0; slot < selection->nationCount && slot < CountrySelection::kMaxShields; ++slot) {
    const CountryButton* shield = selection->shields[slot].get();
    if (!shield || std::strcmp(GetCountryTagRecord(shield->country).tag, tag) != 0) continue;
    GameHarness::Click(shield->x + shield->GetWidth() / 2, shield->y + shield->GetHeight() / 2);
    return true;
  }
  return false;
}

// The game speed's row of the open options dialog.
OptionRow* SpeedRow() {
  HostSetupScreen* screen = Shown<HostSetupScreen>();
  if (!screen || !screen->optionsOpen || !screen->optionsDialog->rows) return nullptr;
  for (auto* node = screen->optionsDialog->rows->GetHead(); node; node = node->next)
    if (auto* row = dynamic_cast<OptionRow*>(node->value); row && row->id == 2) return row;
  return nullptr;
}

bool Logged(const GameHarness& game, const char* text) {
  return game.ReadDataFile("savedebug.txt").find(text) != std::string::npos;
}

// The way from the main menu to the address screen, typing the player's name.
void ToAddressScreen(GameHarness& game, const char* name) {
  game.WhenScreen(kMainMenuScreenId, [] {
    Mark("main menu");
    ClickButtonAt(350 + 2 * 40);
  }, 10);
  // The field starts with the computer's name: clear it first, as a player would.
  game.WhenScreen(kConnectionScreenId, [name] {
    for (int i = 0; i < 40; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
    GameHarness::TypeText(name);
  });
  game.When([] { return true; }, [] { ClickButtonAt(430); }, 2);
}

// After START: the goal window is answered, and the program ends once it logged a game day.
void PlayFirstDay(GameHarness& game, bool& started, bool& dayLogged) {
  game.When([] { return TheGameSession && TheGameSession->started; },
            [&started] {
              started = true;
              Mark("game started");
              GameHarness::CentrePointer();
              GameHarness::PressKey(SDLK_RETURN);
            },
            5);
  game.When([&game] { return Logged(game, "Game state checksum"); },
            [&dayLogged] {
              dayLogged = true;
              Mark("first day logged");
              GameHarness::PushQuit();
            });
}

void PlayHost(const fs::path& dir) {
  GameHarness game(dir);
  // A saved game only this copy has.
  const fs::path saved = qortest::PrivateDataFile(dir, fs::path("scenarios") / "save games" / "duel.kqg");
  fs::copy_file(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg", saved);
  SessionPort = 0;
  bool chose = false, started = false, dayLogged = false;
  int hostLines = -1, clientLines = -1;
  ToAddressScreen(game, "Hostess");
  game.WhenScreen(kAddressScreenId, [] { ClickButtonAt(350); });
  game.WhenScreen(kHostSetupScreenId, [&chose] {
    HostSetupScreen* screen = Shown<HostSetupScreen>();
    ScenarioEntry* entry = nullptr;
    screen->scenarioList->ForEachEntry([&](ScenarioEntry& e) {
      if (e.name == "duel" && e.folder == "scenarios\\save games") entry = &e;
    });
    ASSERT_NE(entry, nullptr);
    GameHarness::Click(entry->x + 5, entry->y + 5);
    Mark("host set-up");
    chose = true;
  });
  game.When([] { return Shown<HostSetupScreen>() && Shown<HostSetupScreen>()->countrySelection; },
            [] { EXPECT_TRUE(ClickShield(Shown<HostSetupScreen>()->countrySelection.get(), "GER")); }, 3);
  // The fastest game speed the options offer, so that the first day passes soon.
  game.When([] { return TheNetSession && TheNetSession->slots[0].country >= 0; },
            [] {
              Mark("options");
              GameHarness::Click(544 + 10, 704 + 10);
            },
            3);
  game.When([] { return Shown<HostSetupScreen>() && Shown<HostSetupScreen>()->optionsOpen; },
            [] {
              const OptionRow* row = SpeedRow();
              Mark("speed row");
              ASSERT_NE(row, nullptr);
              GameHarness::Click(row->x + 5, row->y + 3);
            },
            3);
  game.When([] { return SpeedRow() && SpeedRow()->IsOpen(); },
            [] {
              const Button* fastest = SpeedRow()->buttons[SpeedRow()->count - 1];
              Mark("fastest");
              GameHarness::Click(fastest->x + 4, fastest->y + 4);
            },
            3);
  game.When([] { return SpeedRow() && SpeedRow()->GetValue() == SpeedRow()->count - 1; },
            [] {
              Mark("accept");
              GameHarness::Click(396 + 10, 380 + 10);
            },
            3);
  // The guest has France: the host says hello.
  game.When(
      [] {
        return TheNetSession && TheNetSession->playerCount == 2 && TheNetSession->slots[1].country >= 0 &&
               TheNetSession->slots[0].country >= 0 && Shown<HostSetupScreen>() && !Shown<HostSetupScreen>()->optionsOpen;
      },
      [] {
        Mark("hello");
        SayInChat(kHostLine);
        GameHarness::PressKey(SDLK_RETURN);
      },
      3);
  game.When([] { return Shown<HostSetupScreen>() && LinesWith(Shown<HostSetupScreen>()->chatList.get(), kClientLine); },
            [&] {
              HostSetupScreen* screen = Shown<HostSetupScreen>();
              hostLines = LinesWith(screen->chatList.get(), kHostLine);
              clientLines = LinesWith(screen->chatList.get(), kClientLine);
              Shoot("multiplayer_host_setup.png");
              Mark("start");
              GameHarness::Click(864 + 20, 704 + 10);
            },
            10);
  PlayFirstDay(game, started, dayLogged);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(chose);
  EXPECT_EQ(hostLines, 1);
  EXPECT_EQ(clientLines, 1);
  EXPECT_TRUE(started);
  EXPECT_TRUE(dayLogged) << game.StepsLeft() << " steps left";
}

void PlayClient(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  bool progressShown = false, started = false, dayLogged = false;
  int hostLines = -1, ownLines = -1;
  std::string path;
  ToAddressScreen(game, "Guest");
  game.WhenScreen(kAddressScreenId, [] { GameHarness::TypeText("127.0.0.1"); });
  // The host has logged the port it listens on.
  std::string port;
  game.When(
      [&] {
        std::smatch m;
        const std::string log = ReadFile(hostLog);
        if (!std::regex_search(log, m, std::regex("Session hosted on port ([0-9]+)"))) return false;
        port = m[1].str();
        return true;
      },
      [&port] {
        SessionPort = static_cast<uint16_t>(std::stoi(port));
        ClickButtonAt(390);
      },
      2);
  int speedLines = -1;
  std::vector<std::string> rows;
  game.everyPass = [&] {
    ClientSetupScreen* screen = Shown<ClientSetupScreen>();
    if (!screen || progressShown) return;
    const SavedGameReceiver& r = screen->receiver;
    if (r.total == 0 || r.received >= r.total) return;
    progressShown = true;
    Shoot("multiplayer_client_transfer.png");
  };
  game.When([] { return Shown<ClientSetupScreen>() && Shown<ClientSetupScreen>()->countrySelection; },
            [&path] {
              ClientSetupScreen* screen = Shown<ClientSetupScreen>();
              path = screen->GetScenarioPath();
              Mark("client has the file");
              EXPECT_TRUE(ClickShield(screen->countrySelection.get(), "FRA"));
            },
            3);
  game.When([] { return Shown<ClientSetupScreen>() && LinesWith(Shown<ClientSetupScreen>()->chatList.get(), kHostLine); },
            [] {
              SayInChat(kClientLine);
            },
            10);
  game.When([] { return Shown<ClientSetupScreen>() && LinesWith(Shown<ClientSetupScreen>()->chatList.get(), kClientLine); },
            [&] {
              ClientSetupScreen* screen = Shown<ClientSetupScreen>();
              hostLines = LinesWith(screen->chatList.get(), kHostLine);
              ownLines = LinesWith(screen->chatList.get(), kClientLine);
              speedLines = LinesWith(screen->chatList.get(), GetText("FEOPT_GAMESPEED"));
              for (auto* node = screen->playerList->GetHead(); node; node = node->next)
                if (auto* row = dynamic_cast<PlayerRow*>(node->value)) rows.push_back(row->text);
              Shoot("multiplayer_client_setup.png");
            },
            5);
  PlayFirstDay(game, started, dayLogged);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(progressShown) << "the transfer's progress";
  EXPECT_EQ(path, "scenarios\\save games\\duel");
  EXPECT_EQ(ReadFile(dir / "scenarios" / "save games" / "duel.kqg"),
            ReadFile(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"));
  EXPECT_EQ(hostLines, 1);
  EXPECT_EQ(ownLines, 1);
  EXPECT_EQ(speedLines, 1) << "the host's new game speed reported";
  EXPECT_EQ(rows, (std::vector<std::string>{"Hostess", "Guest"}));
  EXPECT_TRUE(started);
  EXPECT_TRUE(dayLogged) << game.StepsLeft() << " steps left";
}

// This test program run again in a role; killed when the test leaves on any path.
class Role : public qortest::ChildProcess {
 public:
  Role(const std::string& role, const fs::path& dir, const fs::path& hostLog)
      : ChildProcess({fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=MultiplayerProgramRole.*"},
                     Settings(role, dir, hostLog), "QOR2_MP_", OutputPath(role, dir)),
        dir_(dir),
        output_(OutputPath(role, dir)) {}

  std::string Log() const { return ReadFile(dir_ / "savedebug.txt"); }
  std::string Output() const { return ReadFile(output_); }

 private:
  static std::vector<std::string> Settings(const std::string& role, const fs::path& dir, const fs::path& hostLog) {
    std::vector<std::string> set{std::string(kRole) + "=" + role, std::string(kFolder) + "=" + dir.string()};
    if (!hostLog.empty()) set.push_back(std::string(kHostLog) + "=" + hostLog.string());
    return set;
  }
  static fs::path OutputPath(const std::string& role, const fs::path& dir) {
    fs::create_directories(dir);
    return dir.parent_path() / (role + "_output.txt");
  }

  fs::path dir_;
  fs::path output_;
};

// Run only as a role of the test below.
TEST(MultiplayerProgramRole, Play) {
  const char* role = std::getenv(kRole);
  const char* dir = std::getenv(kFolder);
  if (!role || !dir) GTEST_SKIP() << "run by MultiplayerProgram as one of its two programs";
  if (std::strcmp(role, "host") == 0) {
    PlayHost(dir);
  } else {
    const char* hostLog = std::getenv(kHostLog);
    ASSERT_NE(hostLog, nullptr);
    PlayClient(dir, hostLog);
  }
}

TEST(MultiplayerProgram, HostAndClientAgreeOnASavedGameAndPlayTheFirstDayInStep) {
  if (std::getenv(kRole)) GTEST_SKIP() << "a role's own run";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const fs::path base = qortest::FreshDir();
  // Start-up with the sanitizers on a busy machine reads the map for well over ten seconds.
  const auto deadline = Clock::now() + std::chrono::seconds(400);
  // Both start at once; the client reads the port from the host's log when it joins.
  Role host("host", base / "host", {});
  Role client("client", base / "client", base / "host" / "savedebug.txt");
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(client.Started());
  const auto clientExit = client.WaitExit(deadline);
  const auto hostExit = host.WaitExit(deadline);
  EXPECT_EQ(hostExit, std::optional<int>(0)) << host.Output();
  EXPECT_EQ(clientExit, std::optional<int>(0)) << client.Output();
  const std::regex sum("Game state checksum ([0-9-]+): ([0-9a-f]{8})");
  std::smatch h, c;
  const std::string hostLog = host.Log(), clientLog = client.Log();
  ASSERT_TRUE(std::regex_search(hostLog, h, sum)) << hostLog;
  ASSERT_TRUE(std::regex_search(clientLog, c, sum)) << clientLog;
  EXPECT_EQ(h[1].str(), c[1].str()) << "the same day";
  EXPECT_EQ(h[2].str(), c[2].str()) << "the same game";
}

}  // namespace
