#pragma once
// Two programs of one network game, each this test program run again in a role on its own copy
// of the sample data: the steps both roles take through the multiplayer set-up screens as a
// player does (the main menu, the name, hosting or joining at 127.0.0.1, a scenario, a country,
// the game speed, the goal window), the role's process, and where a role's time goes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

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
#include "shell/ScenarioList.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/TestDir.h"

namespace qortest {

// What a role is told by the test that starts it.
inline constexpr const char* kRoleSetting = "QOR2_MP_ROLE";
inline constexpr const char* kRoleFolderSetting = "QOR2_MP_DIR";
inline constexpr const char* kHostLogSetting = "QOR2_MP_HOSTLOG";

inline const std::chrono::steady_clock::time_point kRoleStart = std::chrono::steady_clock::now();

// Where a role's time goes, in its output.
inline void Mark(const char* what) {
  std::fprintf(stderr, "%6.1f s %s\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - kRoleStart).count(), what);
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The centre of a big front-end button of the column at x = 512.
inline void ClickButtonAt(int y) { GameHarness::Click(512, y + 16); }

template <class Screen>
Screen* Shown() {
  return TheFrontEndManager ? dynamic_cast<Screen*>(TheFrontEndManager->currentScreen) : nullptr;
}

// Clicks the shield of the country's tag; false when the selection has none.
inline bool ClickShield(const CountrySelection* selection, const char* tag) {
  if (!selection) return false;
  for (int32_t slot = 0; slot < selection->nationCount && slot < CountrySelection::kMaxShields; ++slot) {
    const CountryButton* shield = selection->shields[slot].get();
    if (!shield || std::strcmp(GetCountryTagRecord(shield->country).tag, tag) != 0) continue;
    GameHarness::Click(shield->x + shield->GetWidth() / 2, shield->y + shield->GetHeight() / 2);
    return true;
  }
  return false;
}

// The texts of a list's lines, one after another.
inline std::string LinesText(const WidgetList* list) {
  std::string text;
  for (auto* node = list ? list->GetHead() : nullptr; node; node = node->next)
    if (auto* label = dynamic_cast<TextLabel*>(node->value)) text += std::string(label->shownText) + "\n";
  return text;
}

// The game speed's row of the host's open options dialog.
inline OptionRow* SpeedRow() {
  HostSetupScreen* screen = Shown<HostSetupScreen>();
  if (!screen || !screen->optionsOpen || !screen->optionsDialog->rows) return nullptr;
  for (auto* node = screen->optionsDialog->rows->GetHead(); node; node = node->next)
    if (auto* row = dynamic_cast<OptionRow*>(node->value); row && row->id == 2) return row;
  return nullptr;
}

// The way from the main menu to the address screen, typing the player's name.
inline void ToAddressScreen(GameHarness& game, const char* name) {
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

// The host's way: HOST, the scenario entry that `pick` answers true for, the country of the
// tag and the fastest game speed the options offer, so that the days pass soon.
inline void HostGame(GameHarness& game, const char* name, std::function<bool(const ScenarioEntry&)> pick,
                     const char* tag, bool* chose) {
  ToAddressScreen(game, name);
  game.WhenScreen(kAddressScreenId, [] { ClickButtonAt(350); });
  game.WhenScreen(kHostSetupScreenId, [pick, chose] {
    HostSetupScreen* screen = Shown<HostSetupScreen>();
    ScenarioEntry* entry = nullptr;
    screen->scenarioList->ForEachEntry([&](ScenarioEntry& e) {
      if (!entry && pick(e)) entry = &e;
    });
    ASSERT_NE(entry, nullptr);
    GameHarness::Click(entry->x + 5, entry->y + 5);
    Mark("host set-up");
    *chose = true;
  });
  game.When([] { return Shown<HostSetupScreen>() && Shown<HostSetupScreen>()->countrySelection; },
            [tag] { EXPECT_TRUE(ClickShield(Shown<HostSetupScreen>()->countrySelection.get(), tag)) << tag; }, 3);
  game.When([] { return TheNetSession && TheNetSession->slots[0].country >= 0; },
            [] {
              Mark("options");
              GameHarness::Click(544 + 10, 704 + 10);
            },
            3);
  game.When([] { return Shown<HostSetupScreen>() && Shown<HostSetupScreen>()->optionsOpen; },
            [] {
              const OptionRow* row = SpeedRow();
              ASSERT_NE(row, nullptr);
              GameHarness::Click(row->x + 5, row->y + 3);
            },
            3);
  game.When([] { return SpeedRow() && SpeedRow()->IsOpen(); },
            [] {
              const Button* fastest = SpeedRow()->buttons[SpeedRow()->count - 1];
              GameHarness::Click(fastest->x + 4, fastest->y + 4);
            },
            3);
  game.When([] { return SpeedRow() && SpeedRow()->GetValue() == SpeedRow()->count - 1; },
            [] {
              Mark("fastest");
              GameHarness::Click(396 + 10, 380 + 10);
            },
            3);
}

// Both players have chosen their countries and the host's options are closed.
inline bool BothPlayersChose() {
  return TheNetSession && TheNetSession->playerCount == 2 && TheNetSession->slots[1].country >= 0 &&
         TheNetSession->slots[0].country >= 0 && Shown<HostSetupScreen>() && !Shown<HostSetupScreen>()->optionsOpen;
}

// The host's START.
inline void ClickStart() {
  Mark("start");
  GameHarness::Click(864 + 20, 704 + 10);
}

// The client's way: JOIN at 127.0.0.1 on the port the host has logged; once the game's file
// has come, `seen` looks at the screen and the country of the tag is taken.
inline void JoinGame(GameHarness& game, const char* name, const std::filesystem::path& hostLog, const char* tag,
                     std::function<void(ClientSetupScreen&)> seen = {}) {
  ToAddressScreen(game, name);
  game.WhenScreen(kAddressScreenId, [] { GameHarness::TypeText("127.0.0.1"); });
  auto port = std::make_shared<std::string>();
  game.When(
      [hostLog, port] {
        std::smatch m;
        const std::string log = ReadWholeFile(hostLog);
        if (!std::regex_search(log, m, std::regex("Session hosted on port ([0-9]+)"))) return false;
        *port = m[1].str();
        return true;
      },
      [port] {
        SessionPort = static_cast<uint16_t>(std::stoi(*port));
        ClickButtonAt(390);
      },
      2);
  game.When([] { return Shown<ClientSetupScreen>() && Shown<ClientSetupScreen>()->countrySelection; },
            [tag, seen] {
              ClientSetupScreen* screen = Shown<ClientSetupScreen>();
              Mark("client has the file");
              if (seen) seen(*screen);
              EXPECT_TRUE(ClickShield(screen->countrySelection.get(), tag)) << tag;
            },
            3);
}

// Once the game runs the goal window is answered with Enter.
inline void AnswerGoalWindow(GameHarness& game, bool& started) {
  game.When([] { return TheGameSession && TheGameSession->started; },
            [&started] {
              started = true;
              Mark("game started");
              GameHarness::CentrePointer();
              GameHarness::PressKey(SDLK_RETURN);
            },
            5);
}

// This test program run again in a role, running only the suite of its cases; killed when the
// test leaves on any path. Its output goes beside its folder.
class Role : public ChildProcess {
 public:
  // `more`: further NAME=value settings of the test's for the role.
  Role(const std::string& suite, const std::string& role, const std::filesystem::path& dir,
       const std::filesystem::path& hostLog, const std::vector<std::string>& more = {})
      : ChildProcess({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + suite + ".*"},
                     Settings(role, dir, hostLog, more), "QOR2_MP_", OutputPath(role, dir)),
        dir_(dir),
        output_(OutputPath(role, dir)) {}

  std::string Log() const { return ReadWholeFile(dir_ / "savedebug.txt"); }
  std::string Output() const { return ReadWholeFile(output_); }

 private:
  static std::vector<std::string> Settings(const std::string& role, const std::filesystem::path& dir,
                                           const std::filesystem::path& hostLog, const std::vector<std::string>& more) {
    std::vector<std::string> set{std::string(kRoleSetting) + "=" + role,
                                 std::string(kRoleFolderSetting) + "=" + dir.string()};
    if (!hostLog.empty()) set.push_back(std::string(kHostLogSetting) + "=" + hostLog.string());
    set.insert(set.end(), more.begin(), more.end());
    return set;
  }
  static std::filesystem::path OutputPath(const std::string& role, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    return dir.parent_path() / (role + "_output.txt");
  }

  std::filesystem::path dir_;
  std::filesystem::path output_;
};

// Starts the host's program and the client's at once (the client reads the port from the host's
// log when it joins) and waits for both to end well within the limit. `more` goes to both roles.
inline void RunHostAndClient(const std::string& suite, const std::filesystem::path& base, std::chrono::seconds limit,
                             const std::vector<std::string>& more = {}) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Role host(suite, "host", base / "host", {}, more);
  Role client(suite, "client", base / "client", base / "host" / "savedebug.txt", more);
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(client.Started());
  const auto clientExit = client.WaitExit(deadline);
  const auto hostExit = host.WaitExit(deadline);
  EXPECT_EQ(hostExit, std::optional<int>(0)) << host.Output();
  EXPECT_EQ(clientExit, std::optional<int>(0)) << client.Output();
}

// The test of a suite's two roles on the sample's 1936 scenario: both run in a fresh folder,
// answered with it; none where the test is skipped (in a role's own run, or without the
// scenario).
inline std::optional<std::filesystem::path> RunBothRoles(const std::string& suite, std::chrono::seconds limit) {
  // The skip is marked from a function of its own: the macro returns nothing.
  const auto skip = [](const char* why) { GTEST_SKIP() << why; };
  if (std::getenv(kRoleSetting)) return skip("a role's own run"), std::nullopt;
  if (!std::filesystem::exists(std::filesystem::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    return skip("the sample data has no 1936 scenario"), std::nullopt;
  const std::filesystem::path base = FreshDir();
  RunHostAndClient(suite, base, limit);
  return base;
}

// In a role's run, plays the host or the client as its settings say; skipped in any other run.
inline void PlayRole(const std::function<void(const std::filesystem::path&)>& host,
                     const std::function<void(const std::filesystem::path&, const std::filesystem::path&)>& client) {
  const char* role = std::getenv(kRoleSetting);
  const char* dir = std::getenv(kRoleFolderSetting);
  if (!role || !dir) GTEST_SKIP() << "run by its test as one of the two programs";
  if (std::strcmp(role, "host") == 0) {
    host(dir);
  } else {
    const char* hostLog = std::getenv(kHostLogSetting);
    ASSERT_NE(hostLog, nullptr);
    client(dir, hostLog);
  }
}

}  // namespace qortest
