// The whole program with a lobby service of the test's own on 127.0.0.1: from the main menu's
// multiplayer button a player types a name and takes the online lobby; the channels are
// listed, a channel shows its players and games, a typed line comes back in the chat; Host
// asks a password and opens the host set-up screen; Join refuses another version and a wrong
// password and joins a game hosted by a second program. Pictures are left in the build tree.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/DropDown.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "shell/ClientSetupScreen.h"
#include "shell/ConnectionScreens.h"
#include "shell/FrontEndManager.h"
#include "shell/GameDescription.h"
#include "shell/HostSetupScreen.h"
#include "shell/LobbyGameItem.h"
#include "shell/LobbyScreen.h"
#include "shell/StartUp.h"
#include "shell/VersionBlock.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "support/TestLobbyServer.h"
#include "support/TwoProgramSteps.h"
#include "ui/GameScreen.h"

namespace {

namespace fs = std::filesystem;
using qortest::ClickButtonAt;
using qortest::GameHarness;
using qortest::Shown;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// Given to each Run as its limit, so a script whose next step never comes due still ends and the
// expectations after Run tell what was missed.
constexpr int kMaxPasses = 6000;

void Shoot(const std::string& name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

// Null while another screen is up, which is why the steps' conditions test it before they look at
// a member.
LobbyScreen* Lobby() { return Shown<LobbyScreen>(); }

void ClickMiddle(const Button& button) {
  GameHarness::Click(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
}

// Also false while there is no game screen at all. A step that waits for an open box by the
// negated form therefore asks for the lobby or for a log line too.
bool NoWindowOpen() { return TheGameScreen && TheGameScreen->windows.GetCount() == 0; }

// A null list counts as empty, so a screen still being built gives 0.
int CountItems(const WidgetList* list) {
  int n = 0;
  for (auto* node = list ? list->GetHead() : nullptr; node; node = node->next) ++n;
  return n;
}

// Finds the first label that contains the text anywhere, not only one equal to it; null if there
// is none.
TextLabel* LabelWith(const WidgetList* list, const std::string& text) {
  for (auto* node = list ? list->GetHead() : nullptr; node; node = node->next)
    if (auto* label = dynamic_cast<TextLabel*>(node->value); label && std::strstr(label->fullText, text.c_str()))
      return label;
  return nullptr;
}

// Compares the entry's full name, not the displayed one, so a name cut to dots is still found.
LobbyGameItem* GameItem(const WidgetList* list, const std::string& name) {
  for (auto* node = list ? list->GetHead() : nullptr; node; node = node->next)
    if (auto* item = dynamic_cast<LobbyGameItem*>(node->value); item && item->name == name) return item;
  return nullptr;
}

// The calls of the method the server received so far, without waiting.
std::vector<DecodedCall> CallsOf(TestLobbyServer& server, uint32_t method) {
  // Calls stay in the order WaitCalls gives them; the tests rely on it when they take the second
  // or the last chat line.
  std::vector<DecodedCall> found;
  for (const DecodedCall& call : server.WaitCalls(0))
    if (call.method == method) found.push_back(call);
  return found;
}

// A missing argument or one of another type gives an empty string, so the test fails at its
// comparison instead of throwing out of the variant.
std::string TextArgument(const DecodedCall& call, size_t i) {
  return i < call.arguments.size() && std::holds_alternative<std::string>(call.arguments[i])
             ? std::get<std::string>(call.arguments[i])
             : std::string();
}

// Reads the log anew at each call. A line once written keeps being found, so a step that needs the
// message box itself must also ask for an open window.
bool Logged(const GameHarness& game, const std::string& text) {
  return game.ReadDataFile("savedebug.txt").find(text) != std::string::npos;
}

// The lobby's message box as the log keeps it.
std::string LobbyMessage(const char* key) { return std::string(GetText("GL_NAME")) + ": " + GetText(key); }

// The users with ids 2, 3 and 4: FillChannel takes the name at id - 2.
const std::string kOthers[] = {"Bob", "Carl", "Dora"};

// One program's way into a channel of the test service; the server takes the connection.
class LobbyRun {
 public:
  // Only lines up the steps; they run later, inside Run. A test adds its own steps after these,
  // and the order matters because several conditions make sense only once the step before has
  // acted.
  LobbyRun(GameHarness& game, TestLobbyServer& server, const char* player, bool announce = true)
      : game(game), server(server) {
    // Must be on disk before Run starts the program. Binary mode keeps the line ends exactly as
    // written here.
    std::ofstream(game.root() / "settings.cfg", std::ios::binary) << "0\r\n1\r\n127.0.0.1\r\n";
    // Set in the first pass, before the menu is used, so that the program looks for the name
    // server at the port the test's own server listens on.
    game.At(1, [&server] {
      LobbyPort = static_cast<uint32_t>(server.NameServerPort());
      SessionPort = 0;
    });
    // The buttons stand 40 apart from 350 on, so 430 is the third.
    game.WhenScreen(kMainMenuScreenId, [] { ClickButtonAt(350 + 2 * 40); }, 10);
    game.WhenScreen(kConnectionScreenId, [player] {
      // Removes whatever name the field already holds; typing alone would add to it.
      for (int i = 0; i < 40; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
      GameHarness::TypeText(player);
    });
    // The condition holds at once: this step counts on nothing but its place after the typing.
    game.When([] { return true; }, [] { ClickButtonAt(350 + 40); }, 2);
    // The channels are listed; Enter closes the "choose a channel" box.
    game.When([] { return Lobby() && LabelWith(Lobby()->channelBox->list.get(), "EUROPE") && !NoWindowOpen(); },
              [] { GameHarness::PressKey(SDLK_RETURN); }, 3);
    game.When(NoWindowOpen,
              [this] {
                channelsListed = true;
                const Button& open = *Lobby()->channelBox->openButton;
                ClickMiddle(open);
              },
              3);
    // The list has to be unfolded before its entry can be clicked, so this waits for the effect of
    // the click on the open button.
    game.When([] { return Lobby() && !Lobby()->channelBox->IsCollapsed(); },
              [this, announce] {
                TextLabel* entry = LabelWith(Lobby()->channelBox->list.get(), "EUROPE");
                // A failed ASSERT leaves only this lambda. The channel is then not clicked and the
                // later steps never come due.
                ASSERT_NE(entry, nullptr);
                // AcceptChannel waits for the client, and that client is this same program, whose
                // loop must go on to connect. So the waiting is done on a thread of its own,
                // started before the click that makes the connection.
                acceptor = std::thread([this, announce] { accepted = this->server.AcceptChannel(announce); });
                GameHarness::Click(entry->x + 5, entry->y + entry->GetHeight() / 2);
              },
              3);
  }
  ~LobbyRun() {
    // A thread that is still joinable when destroyed ends the whole process. It also uses the
    // server and accepted, so the tests declare the server before the LobbyRun and it is destroyed
    // after it. If the channel was never clicked there is nothing to join.
    if (acceptor.joinable()) acceptor.join();
  }

  // Once the client logged in: the channel's users and games, then the login's answer.
  // The games are made once the program runs (they may carry its version text).
  using Games = std::function<std::vector<std::vector<CallArgument>>()>;
  void FillChannel(const std::string& player, Games games) {
    // Shared by two steps that run after this function has returned, so a plain local would be
    // gone by then. The first step stores the number of games, the second waits for that many
    // entries.
    auto count = std::make_shared<int>(0);
    game.When([this] { return accepted.load() && !CallsOf(server, Login).empty(); },
              [this, player, games, count] {
                // The player is user 1; a game's host number refers to these user ids.
                server.Send(UserJoined, {std::string("10.0.0.1"), player, 1});
                // Each may host one game: Bob (2), Carl (3) and Dora (4).
                for (int32_t id : {2, 3, 4}) server.Send(UserJoined, {std::string("127.0.0.1"), kOthers[id - 2], id});
                const auto made = games();
                *count = static_cast<int>(made.size());
                for (const auto& g : made) server.Send(GameAdded, g);
                // 0 accepts the login. It goes out last, after the users and games.
                server.Send(LoginResult, {0});
              });
    // Does nothing but hold back the steps that follow until the lists are complete: the player
    // and the three others make 4, the games match the count, and Host can be pressed.
    game.When([count] {
      return Lobby() && CountItems(Lobby()->playerList.get()) == 4 && CountItems(Lobby()->gamesList.get()) == *count &&
             !Lobby()->hostButton->disabled;
    },
              [] {}, 3);
  }

  GameHarness& game;
  TestLobbyServer& server;
  std::thread acceptor;
  // Written by the accepting thread and read by the steps on the program's thread, hence atomic.
  std::atomic<bool> accepted{false};
  bool channelsListed = false;
};

// host is a user id and id the game's own number, the one that selection and JoinGame work with.
// The description is sent in two places of the record.
std::vector<CallArgument> Game(int32_t host, int32_t id, const std::string& name, const std::string& description) {
  return {host, id, std::string(), name, description, 32, description};
}

TEST(LobbyProgram, ChannelsPlayersGamesAndChatThenBack) {
  TestLobbyServer server("QOR2", {"EUROPE", "ASIA"});
  GameHarness game(qortest::FreshDir());
  LobbyRun run(game, server, "Ann");
  const std::string longName(60, 'W');
  run.FillChannel("Ann", [longName] { return std::vector{Game(2, 5, "Bob's game", "N:x P:"), Game(3, 9, longName, "N:x P:")}; });
  // The steps write here what they see, because the screen and its labels no longer exist when Run
  // has returned. They hold references to these locals, which live until the end of the test.
  uint16_t ownColour = 0, hostColour = 0, freeColour = 0;
  std::string longShown;
  // -1 is no game's id, so it shows that the step was not reached or found nothing selected.
  int32_t selectedAfterRebuild = -1;
  bool chatBack = false, backToConnection = false;
  std::string leaveLine;
  // A click 20 pixels right of the name's end selects the game.
  game.When([] { return Lobby() && GameItem(Lobby()->gamesList.get(), "Bob's game"); },
            [&] {
              LobbyScreen* lobby = Lobby();
              // At this moment users 2 and 3 host a game and user 4 does not, which gives the
              // three colours compared below.
              ownColour = LabelWith(lobby->playerList.get(), "Ann")->colour;
              hostColour = LabelWith(lobby->playerList.get(), "Bob")->colour;
              freeColour = LabelWith(lobby->playerList.get(), "Dora")->colour;
              longShown = GameItem(lobby->gamesList.get(), longName)->displayText;
              LobbyGameItem* item = GameItem(lobby->gamesList.get(), "Bob's game");
              // 20 pixels past the name is the last column that still counts as a hit.
              GameHarness::Click(item->x + item->GetWidth() + 20, item->y + 2);
            },
            3);
  // Another game comes: the list is built again and the selection follows the game's id.
  game.When([] { return Lobby() && Lobby()->selectedGameId == 5 && !Lobby()->joinButton->disabled; },
            [&] { server.Send(GameAdded, Game(4, 7, "Another game", "N:x P:")); });
  // Two games from FillChannel and the new one make three entries.
  game.When([] { return Lobby() && CountItems(Lobby()->gamesList.get()) == 3; },
            [&] {
              LobbyScreen* lobby = Lobby();
              // Taken from the selected entry, not from selectedGameId: the rebuild made new
              // entries, and the pointer must lead to the one for the same game.
              if (lobby->selectedItem) selectedAfterRebuild = lobby->selectedItem->gameId;
              // The click at 84, 673 gives the chat line the keyboard before the text is typed.
              GameHarness::Click(64 + 20, 668 + 5);
              GameHarness::TypeText("hello lobby");
              GameHarness::PressKey(SDLK_RETURN);
            },
            3);
  // The program puts the player's name in front before sending. The server sends the line back
  // only after it has arrived there.
  game.When([&] {
    for (const DecodedCall& call : CallsOf(server, Chat))
      if (TextArgument(call, 0) == "<Ann>: hello lobby") return true;
    return false;
  },
            [&] { server.Send(ChatLine, {std::string("<Ann>: hello lobby")}); });
  game.When([] { return Lobby() && LabelWith(Lobby()->chatList.get(), "<Ann>: hello lobby"); },
            [&] {
              chatBack = true;
              Shoot("lobby_channel.png");
              ClickMiddle(*Lobby()->backButton);
            },
            3);
  game.WhenScreen(kConnectionScreenId, [&] {
    backToConnection = true;
    // Each pass of the loop overwrites the last, so the final chat line remains: the farewell sent
    // on leaving.
    for (const DecodedCall& call : CallsOf(server, Chat)) leaveLine = TextArgument(call, 0);
    GameHarness::PushQuit();
  });
  // The steps above have only been lined up so far; here they run, and the values they stored are
  // checked afterwards.
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(run.channelsListed);
  EXPECT_TRUE(run.accepted.load());
  EXPECT_EQ(ownColour, RgbTo16(255, 189, 0)) << "the own name in orange";
  EXPECT_EQ(hostColour, RgbTo16(128, 128, 128)) << "in a game";
  EXPECT_EQ(freeColour, 0xFFFF);
  ASSERT_GE(longShown.size(), 4u);
  EXPECT_EQ(longShown.substr(longShown.size() - 3), "...");
  EXPECT_LT(longShown.size(), longName.size());
  EXPECT_EQ(selectedAfterRebuild, 5);
  EXPECT_TRUE(chatBack);
  EXPECT_TRUE(backToConnection) << game.StepsLeft() << " steps left";
  EXPECT_EQ(leaveLine, "<Ann>: " + std::string(GetText("GL_USER_LEFT_CHANNEL")));
  EXPECT_TRUE(server.WaitClientGone());
  // The player's name went to the login, and the channel's name to the name server.
  const auto logins = CallsOf(server, Login);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(TextArgument(logins[0], 0), "Ann");
}

TEST(LobbyProgram, HostAsksAPasswordOpensTheHostSetUpAndLaunchesOnLeaving) {
  TestLobbyServer server("QOR2", {"EUROPE"});
  GameHarness game(qortest::FreshDir());
  LobbyRun run(game, server, "Ann");
  // No games at all, so the wait in FillChannel expects a count of 0.
  run.FillChannel("Ann", [] { return std::vector<std::vector<CallArgument>>{}; });
  std::string version;
  bool hostShown = false, leftToConnection = false;
  game.When([] { return Lobby() && !Lobby()->hostButton->disabled; }, [] { ClickMiddle(*Lobby()->hostButton); }, 3);
  game.When([] { return Lobby() && Lobby()->passwordBox; },
            [] {
              GameHarness::TypeText("pw");
              GameHarness::PressKey(SDLK_RETURN);
            },
            3);
  game.WhenScreen(kHostSetupScreenId, [&] {
    hostShown = true;
    // The version text is read while the program runs, to rebuild the expected description after
    // it has ended.
    version = TheVersionBlock.text;
    Shoot("lobby_host_setup.png");
  });
  // Waits until the server has the new game and both chat lines before clicking away, since
  // leaving ends the connection.
  game.When([&] { return CallsOf(server, CreateGame).size() == 1 && CallsOf(server, Chat).size() >= 2; },
            [] { GameHarness::Click(704 + 20, 704 + 10); });
  game.WhenScreen(kConnectionScreenId, [&] {
    leftToConnection = true;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(hostShown) << game.StepsLeft() << " steps left";
  EXPECT_TRUE(leftToConnection);
  const auto created = CallsOf(server, CreateGame);
  ASSERT_EQ(created.size(), 1u);
  const std::string gameName = std::string("Ann") + GetText("GL_HOST_GAME_NAME");
  EXPECT_EQ(TextArgument(created[0], 0), gameName);
  const std::string description = TextArgument(created[0], 1);
  EXPECT_EQ(description.rfind("N:" + version + " P:", 0), 0u) << description;
  // The game's name is part of the digest, so the same name must go in here as was sent to the
  // server.
  EXPECT_EQ(description, FormatGameDescription(version, gameName, "pw"));
  // The digest has only the digits 0 to 9 and a to f, so "pw" cannot turn up in it by chance.
  EXPECT_EQ(description.find("pw"), std::string::npos) << "the password itself never travels";
  EXPECT_EQ(TextArgument(created[0], 3), description);
  const auto chats = CallsOf(server, Chat);
  ASSERT_GE(chats.size(), 2u);
  EXPECT_EQ(TextArgument(chats[1], 0), "<Ann>: " + std::string(GetText("GL_GAME_STARTED_WITH_NAME")) + gameName);
  // Leaving the set-up screen launched the game in the lobby and ended the connection.
  EXPECT_EQ(CallsOf(server, LaunchGame).size(), 1u);
  EXPECT_TRUE(server.WaitClientGone());
}

TEST(LobbyProgram, JoinRefusesOtherVersionsAndWrongPasswordsAndJoinsAHostedGame) {
#ifndef QOR2_EXE
  GTEST_SKIP() << "the program is not part of this build";
#else
  // A second program hosts on 127.0.0.1; the lobby lists its game.
  const fs::path hostDir = qortest::FreshDir(".host");
  // The host gets a data folder of its own, which keeps its savedebug.txt apart from the joining
  // program's log.
  qortest::MakeDataFolder(hostDir);
  qortest::ChildProcess host({QOR2_EXE, "WINDOWED"}, {"QOR2_PROMPT_ANSWER=ignore", "QOR2_TEST_NET=host:0"}, "",
                             hostDir / "output.txt", hostDir);
  ASSERT_TRUE(host.Started());
  TestLobbyServer server("QOR2", {"EUROPE"});
  GameHarness game(qortest::FreshDir());
  LobbyRun run(game, server, "Ann");
  run.FillChannel("Ann", [] {
    // Read when the games are sent, so the last two descriptions carry the running program's own
    // version and only the first game differs in it.
    const std::string version = TheVersionBlock.text;
    return std::vector{Game(2, 1, "Old game", "N:0.9 OLD P:"),
                       Game(3, 2, "Locked game", FormatGameDescription(version, "Locked game", "right")),
                       Game(4, 3, "Open game", FormatGameDescription(version, "Open game", ""))};
  });
  bool wrongVersion = false, wrongPassword = false, clientShown = false;
  // Must be called while the lobby is up, since it reads the games list without testing the
  // screen.
  auto clickGame = [](const char* name) {
    LobbyGameItem* item = GameItem(Lobby()->gamesList.get(), name);
    ASSERT_NE(item, nullptr) << name;
    GameHarness::Click(item->x + 3, item->y + 3);
  };
  // Makes a condition for one game. The id is captured by value because the inner lambda outlives
  // this call.
  auto selected = [](int32_t id) {
    return [id] { return Lobby() && Lobby()->selectedGameId == id && !Lobby()->joinButton->disabled; };
  };
  game.When([] { return Lobby() != nullptr; }, [&] { clickGame("Old game"); });
  game.When(selected(1), [] { ClickMiddle(*Lobby()->joinButton); }, 2);
  // Each message box is closed with Enter before going on.
  game.When([&] { return Logged(game, LobbyMessage("GL_WRONG_VERSION")) && !NoWindowOpen(); },
            [&] {
              wrongVersion = true;
              GameHarness::PressKey(SDLK_RETURN);
            },
            2);
  game.When(NoWindowOpen, [&] { clickGame("Locked game"); }, 2);
  game.When(selected(2), [] { ClickMiddle(*Lobby()->joinButton); }, 2);
  // The version matched this time, so the password is asked for next; the game with the old
  // version was refused without reaching this box.
  game.When([] { return Lobby() && Lobby()->passwordBox; },
            [] {
              GameHarness::TypeText("wrong");
              GameHarness::PressKey(SDLK_RETURN);
            },
            3);
  // The condition of the step below fills it and the same step's action reads it.
  std::string port;
  game.When([&] { return Logged(game, LobbyMessage("GL_WRONG_PASSWORD")) && !NoWindowOpen(); },
            [&] {
              wrongPassword = true;
              GameHarness::PressKey(SDLK_RETURN);
            },
            2);
  game.When(
      [&] {
        std::smatch m;
        // The cheap test comes first, so the host's log is read and searched only once the message
        // box is closed.
        if (!NoWindowOpen()) return false;
        const std::string log = qortest::ReadWholeFile(hostDir / "savedebug.txt");
        // The host may not have written its line yet; false means another try on a later pass.
        if (!std::regex_search(log, m, std::regex("Test network host on port ([0-9]+)"))) return false;
        port = m[1].str();
        return true;
      },
      [&] {
        // Has to be set before Join is pressed in the next step, because the port is known only
        // from the host's log.
        SessionPort = static_cast<uint16_t>(std::stoi(port));
        clickGame("Open game");
      });
  game.When(selected(3), [] { ClickMiddle(*Lobby()->joinButton); }, 2);
  game.WhenScreen(kClientSetupScreenId, [&] {
    clientShown = true;
    Shoot("lobby_client_setup.png");
    GameHarness::PushQuit();
  }, 3);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(wrongVersion);
  EXPECT_TRUE(wrongPassword);
  EXPECT_TRUE(clientShown) << game.StepsLeft() << " steps left\n" << qortest::ReadWholeFile(hostDir / "savedebug.txt");
  const auto joins = CallsOf(server, JoinGame);
  // One call in all: the wrong version and the wrong password were refused before anything was
  // sent to the lobby service.
  ASSERT_EQ(joins.size(), 1u);
  // 3 is the game's id; its host is user 4.
  EXPECT_EQ(std::get<int32_t>(joins[0].arguments[0]), 3);
#endif
}

TEST(LobbyProgram, NoChannelListedGivesTheNameServerMessage) {
  TestLobbyServer server("QOR2", {});
  GameHarness game(qortest::FreshDir());
  // Done here without LobbyRun, whose steps wait for a EUROPE entry that an empty channel list
  // never shows.
  std::ofstream(game.root() / "settings.cfg", std::ios::binary) << "0\r\n1\r\n127.0.0.1\r\n";
  game.At(1, [&server] { LobbyPort = static_cast<uint32_t>(server.NameServerPort()); });
  // -1 differs from an empty list's 0, so a step that was never reached can be told apart.
  int entries = -1;
  bool back = false;
  game.WhenScreen(kMainMenuScreenId, [] { ClickButtonAt(350 + 2 * 40); }, 10);
  game.WhenScreen(kConnectionScreenId, [] { ClickButtonAt(350 + 40); });
  game.When([&] { return Lobby() && Logged(game, LobbyMessage("GL_NO_NAME_SERVER")); },
            [&] {
              entries = CountItems(Lobby()->channelBox->list.get());
              Shoot("lobby_no_channel.png");
              ClickMiddle(*Lobby()->backButton);
            },
            3);
  game.WhenScreen(kConnectionScreenId, [&] {
    back = true;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_EQ(entries, 1) << "only the no-channel entry";
  EXPECT_TRUE(back);
  // One request for the whole visit: an empty answer is not asked for again.
  EXPECT_EQ(server.NameRequests(), 1);
}

TEST(LobbyProgram, ATakenNameLeavesTheChannel) {
  TestLobbyServer server("QOR2", {"EUROPE"});
  GameHarness game(qortest::FreshDir());
  LobbyRun run(game, server, "Ann");
  bool left = false, hostDisabled = false;
  // Answers the login without FillChannel, as no users or games are needed; the result 12 makes
  // the program report the name as taken.
  game.When([&] { return run.accepted.load() && !CallsOf(server, Login).empty(); },
            [&] { server.Send(LoginResult, {12}); });
  game.When([&] { return Logged(game, LobbyMessage("GL_USER_EXISTS_CHANNEL")); },
            [&] {
              // The screen stays up while its connection object is gone, and Host is disabled with
              // it.
              left = Lobby() && !Lobby()->lobby;
              hostDisabled = Lobby() && Lobby()->hostButton->disabled;
              GameHarness::PushQuit();
            },
            3);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(left);
  EXPECT_TRUE(hostDisabled);
  EXPECT_TRUE(server.WaitClientGone());
}

TEST(LobbyProgram, AServerThatNeverAnnouncesLeavesTheScreenDrawingAndBackWorking) {
  TestLobbyServer server("QOR2", {"EUROPE"});
  GameHarness game(qortest::FreshDir());
  // With announce false the server takes the connection but the client waits in vain for the
  // announcement.
  LobbyRun run(game, server, "Ann", false);
  // If neither step runs the difference below is 0, and if only the first runs it is negative, so
  // both cases fail the check as well.
  int passesAtAccept = -1, passesAtMessage = -1;
  bool back = false;
  game.When([&] { return run.accepted.load(); }, [&] { passesAtAccept = game.passes; });
  game.When([&] { return Logged(game, LobbyMessage("GL_CONNECTION_BROKE")); },
            [&] {
              passesAtMessage = game.passes;
              ClickMiddle(*Lobby()->backButton);
            },
            3);
  game.WhenScreen(kConnectionScreenId, [&] {
    back = true;
    GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  // The screen went on with its frames through the wait.
  EXPECT_GT(passesAtMessage - passesAtAccept, 20);
  EXPECT_TRUE(back);
  // The login is sent only after the announcement, so none may have arrived here.
  EXPECT_TRUE(CallsOf(server, Login).empty());
}

}  // namespace
