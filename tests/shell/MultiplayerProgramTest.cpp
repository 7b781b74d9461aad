// Two programs over loopback TCP, each this test program running the game on its own copy of
// the sample data. The host goes from the main menu to hosting, chooses a saved game only its
// copy has and takes Germany; the client joins at 127.0.0.1, receives the file while the
// progress shows, and takes France. A chat line of each shows once on both; START loads the
// game on both, and they play a game month: a scripted event of Germany's declares war on
// France, one of France's is answered on the client, and the host's player sends a German
// corps against French troops, which march and fight a battle. At each day's end both
// keep a fingerprint of every province, unit and country, of the global data, the weather and
// the scripted events' history, and the two lists are the same every day; a difference names
// the first record and field where they part. The set-up screens are left as pictures in the
// build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/NamedCounter.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "engine/GenericButton.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "net/NetSession.h"
#include "scenario/StateRecords.h"
#include "scripting/EventDatabase.h"
#include "shell/ClientSetupScreen.h"
#include "shell/GameSession.h"
#include "shell/HostSetupScreen.h"
#include "shell/PlayerRow.h"
#include "shell/ScenarioList.h"
#include "support/DayRecords.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "support/TwoProgramSteps.h"
#include "support/CorpsInView.h"
#include "ui/EventPopup.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qortest::ClickButtonAt;
using qortest::GameHarness;
using qortest::Mark;
using qortest::ReadWholeFile;
using qortest::Shown;

constexpr const char* kRoleSuite = "MultiplayerProgramRole";

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr const char* kHostLine = "hello from the host";
constexpr const char* kClientLine = "ready from the guest";
constexpr int kMaxPasses = 60000;

void Shoot(const std::string& name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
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

// ---- The month after START.

constexpr int kDays = 30;
constexpr uint32_t kWarEvent = 9101, kFrenchEvent = 9102;
constexpr const char* kWarFlag = "samegame_war";

// The test's own scripted events: Germany's declares war on France on the third day, and
// France answers one of its own on the fifth. Both copies of the data hold the file; the saved
// game names it.
constexpr const char* kEventFile =
    "event = {\r\n"
    "\tid = 9101\r\n\tcountry = GER\r\n\tname = \"EVT_1001_NAME\"\r\n\tdesc = \"EVT_1001_DESC\"\r\n"
    "\tdate = { day = 2 month = january year = 1936 }\r\n\toffset = 1\r\n"
    "\taction_a = {\r\n\t\tname = \"EVT_1001_ACTA\"\r\n"
    "\t\tcommand = { type = war which = FRA }\r\n\t\tcommand = { type = setflag which = samegame_war }\r\n\t}\r\n"
    "}\r\n\r\n"
    "event = {\r\n"
    "\tid = 9102\r\n\tcountry = FRA\r\n\tname = \"EVT_1005_NAME\"\r\n\tdesc = \"EVT_1005_DESC\"\r\n"
    "\tdate = { day = 4 month = january year = 1936 }\r\n\toffset = 1\r\n"
    "\taction_a = {\r\n\t\tname = \"EVT_1005_ACTA\"\r\n"
    "\t\tcommand = { type = dissent value = 2 }\r\n\t\tcommand = { type = setflag which = samegame_french }\r\n\t}\r\n"
    "}\r\n";

// Written into the test's own folder: the way there is unlinked from the sample data.
void WriteEventFile(const fs::path& dir) {
  std::ofstream(qortest::PrivateDataFile(dir, fs::path("db") / "events" / "samegame.txt"), std::ios::binary)
      << kEventFile;
}

// The corps of the country nearest to a province of the enemy's where the enemy's troops
// stand, among those that can march there, and that province; none when there is no such pair.
struct Attack {
  Unit* corps = nullptr;
  uint32_t target = 0;
};
Attack ChooseAttack(const Country& own, uint32_t enemy) {
  struct Pair {
    int64_t distance;
    Unit* corps;
    uint32_t target;
  };
  std::vector<Pair> pairs;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    Province* q = GetProvince(id);
    if (!q || !q->IsLand() || !q->controller || q->controller->GetIndex() != enemy || !q->GetUnits()) continue;
    bool held = false;
    for (auto* m = q->GetUnits()->GetHead(); m; m = m->next)
      if (!m->deleted && m->value && m->value->IsLand() && m->value->owner && m->value->owner->GetIndex() == enemy)
        held = true;
    if (!held) continue;
    for (auto* n = own.units.GetHead(); n; n = n->next) {
      Unit* u = n->deleted ? nullptr : n->value;
      const Province* p = u && u->IsLand() && !u->IsInCombat() ? u->GetProvince() : nullptr;
      if (!p) continue;
      const int64_t dx = p->army_point.x - q->army_point.x, dy = p->army_point.y - q->army_point.y;
      pairs.push_back({dx * dx + dy * dy, u, id});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
  for (const Pair& pair : pairs)
    if (pair.corps->CanReach(pair.target)) return {pair.corps, pair.target};
  return {};
}

// The player's order as he gives it: the map centred on the corps, a click on its figure, the
// map centred on the target and a right click on it. Runs a step a pass; true once the order
// is given or has failed (`failed` says why).
class Order {
 public:
  bool Step(const Attack& what) {
    ++waited_;
    switch (stage_) {
      case 0: {
        const Province* at = what.corps ? what.corps->GetProvince() : nullptr;
        if (!at) return Fail("no corps to order");
        if (!GameHarness::ClickMinimapAt(at->army_point.x, at->army_point.y)) return Fail("no minimap");
        return Next();
      }
      case 1: {
        if (waited_ < 6) return false;
        int x = 0, y = 0;
        if (!qortest::ClickPointOf(*what.corps, &x, &y)) return Fail("the corps is not in view");
        GameHarness::MovePointer(x, y);
        GameHarness::Click(x, y);
        return Next();
      }
      case 2: {
        if (waited_ < 6) return false;
        if (!TheLocalPlayer || !TheLocalPlayer->selectedUnits->Contains(what.corps))
          return Fail("the click did not select the corps");
        const GamePoint to = GetProvince(what.target)->army_point;
        if (!GameHarness::ClickMinimapAt(to.x, to.y)) return Fail("no minimap");
        return Next();
      }
      case 3: {
        if (waited_ < 6) return false;
        const GamePoint to = GetProvince(what.target)->army_point;
        MapPoint s{};
        if (!TheMap->MapToScreen(to.x, to.y, &s) || !qortest::InMapArea(s.x, s.y)) return Fail("the target is not in view");
        GameHarness::MovePointer(s.x, s.y);
        GameHarness::PushMouseButton(s.x, s.y, true, SDL_BUTTON_RIGHT);
        GameHarness::PushMouseButton(s.x, s.y, false, SDL_BUTTON_RIGHT);
        return Next();
      }
      case 4: {
        // The order's dialog offers the attack; OK gives it.
        if (waited_ < 6) return false;
        MoveOrderDialog* dialog = TheLocalPlayer ? TheLocalPlayer->orderDialog : nullptr;
        if (!dialog || !dialog->ok) return Fail("no order dialog");
        const Point at = dialog->ok->GetPosition();
        const int x = at.x + dialog->ok->GetWidth() / 2, y = at.y + dialog->ok->GetHeight() / 2;
        GameHarness::MovePointer(x, y);
        GameHarness::Click(x, y);
        return Next();
      }
      case 5:
        if (waited_ < 6) return false;
        if (TheLocalPlayer && TheLocalPlayer->orderDialog) return Fail("the order dialog stayed open");
        if (!what.corps->IsMoving() && what.corps->location != what.target && !what.corps->IsInCombat())
          return Fail("the corps does not march");
        Next();
        return true;
      default:
        return true;
    }
  }
  std::string failed;

 private:
  bool Next() {
    ++stage_;
    waited_ = 0;
    return false;
  }
  bool Fail(const char* why) {
    failed = why;
    stage_ = 99;
    return true;
  }
  int stage_ = 0;
  int waited_ = 0;
};

// After START: the goal window is answered; then the month, each machine giving its orders,
// and the program ends once it has kept the month's last day. The facts line tells the test
// what the machine saw happen.
void PlayMonth(GameHarness& game, bool host, const fs::path& records, bool& started, std::string& facts) {
  auto record = std::make_shared<qortest::DayRecorder>(records, kDays);
  qortest::AnswerGoalWindow(game, started);
  auto order = std::make_shared<Order>();
  auto stage = std::make_shared<int>(0);
  auto popupShown = std::make_shared<int>(0);
  auto proposalShown = std::make_shared<int>(0);
  auto chosen = std::make_shared<Attack>();
  auto quitAt = std::make_shared<int>(-1);
  game.everyPass = [&game, host, record, order, stage, popupShown, proposalShown, chosen, quitAt, &facts,
                    before = std::move(game.everyPass)] {
    if (before) before();
    if (!TheGameSession || !TheGameSession->started || !TheLocalPlayer) return;
    // The computer's countries offer trade as the days pass; both players turn it down.
    if (qortest::AnswerOpenPopups(*popupShown, *proposalShown)) return;
    const uint32_t france = FindCountryByTag("FRA");
    Country* own = LocalPlayerCountry();
    // Once at war the host's player sends a German corps against French troops.
    if (host && *stage == 0 && own->IsAtWarWith(france)) {
      *chosen = ChooseAttack(*own, france);
      if (!chosen->corps) {
        ADD_FAILURE() << "no German corps can reach French troops";
        *stage = 2;
      } else {
        *stage = 1;
      }
    }
    if (*stage == 1 && order->Step(*chosen)) {
      EXPECT_EQ(order->failed, "") << "the host's attack";
      Mark("attack ordered");
      *stage = 3;
    }
    if (record->days >= kDays && *quitAt < 0) {
      NamedCounterDictionary* flags = TheGlobals ? TheGlobals->GetFlags() : nullptr;
      facts = std::string("war ") + (CountryTable[FindCountryByTag("GER")]->IsAtWarWith(france) ? "1" : "0") +
              " battle " + (record->battle ? "1" : "0") + " moved " + (record->moved ? "1" : "0") + " events " +
              (TheEventDatabase && TheEventDatabase->HasEventHappened(kWarEvent) &&
                       TheEventDatabase->HasEventHappened(kFrenchEvent)
                   ? "1"
                   : "0") +
              " flag " + (flags && flags->IsAtLeast(kWarFlag, 1) ? "1" : "0");
      Mark("month kept");
      // The host lets the last messages go out before it leaves.
      *quitAt = game.passes + (host ? 50 : 1);
    }
    if (*quitAt >= 0 && game.passes >= *quitAt) {
      *quitAt = 1 << 30;
      GameHarness::PushQuit();
    }
  };
}

// Beside a role's folder: its days' records and what it saw happen.
fs::path RecordsPath(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + "_records.txt"); }
fs::path FactsPath(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + "_facts.txt"); }

void PlayHost(const fs::path& dir) {
  GameHarness game(dir);
  // A saved game only this copy has.
  const fs::path saved = qortest::PrivateDataFile(dir, fs::path("scenarios") / "save games" / "duel.kqg");
  fs::copy_file(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg", saved);
  std::ofstream(saved, std::ios::binary | std::ios::app) << "event = \"db\\events\\samegame.txt\"\r\n";
  WriteEventFile(dir);
  SessionPort = 0;
  bool chose = false, started = false;
  std::string facts;
  int hostLines = -1, clientLines = -1;
  qortest::HostGame(
      game, "Hostess", [](const ScenarioEntry& e) { return e.name == "duel" && e.folder == "scenarios\\save games"; },
      "GER", &chose);
  // The guest has France: the host says hello.
  game.When(qortest::BothPlayersChose,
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
              qortest::ClickStart();
            },
            10);
  PlayMonth(game, true, RecordsPath(dir), started, facts);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(chose);
  EXPECT_EQ(hostLines, 1);
  EXPECT_EQ(clientLines, 1);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

void PlayClient(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  WriteEventFile(dir);
  bool progressShown = false, started = false;
  std::string facts;
  int hostLines = -1, ownLines = -1;
  std::string path;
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
  qortest::JoinGame(game, "Guest", hostLog, "FRA", [&path](ClientSetupScreen& screen) { path = screen.GetScenarioPath(); });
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
  PlayMonth(game, false, RecordsPath(dir), started, facts);
  EXPECT_EQ(game.Run("WINDOWED", kMaxPasses), 0);
  EXPECT_TRUE(progressShown) << "the transfer's progress";
  EXPECT_EQ(path, "scenarios\\save games\\duel");
  EXPECT_EQ(ReadWholeFile(dir / "scenarios" / "save games" / "duel.kqg"),
            ReadWholeFile(hostLog.parent_path() / "scenarios" / "save games" / "duel.kqg"));
  EXPECT_EQ(hostLines, 1);
  EXPECT_EQ(ownLines, 1);
  EXPECT_EQ(speedLines, 1) << "the host's new game speed reported";
  EXPECT_EQ(rows, (std::vector<std::string>{"Hostess", "Guest"}));
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// Run only as a role of the test below.
TEST(MultiplayerProgramRole, Play) {
  qortest::PlayRole(PlayHost, PlayClient);
}

TEST(MultiplayerProgram, HostAndClientAgreeOnASavedGameAndPlayAMonthInStep) {
  if (std::getenv(qortest::kRoleSetting)) GTEST_SKIP() << "a role's own run";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const fs::path base = qortest::FreshDir();
  // Start-up with the sanitizers on a busy machine reads the map for well over ten seconds.
  qortest::RunHostAndClient(kRoleSuite, base, std::chrono::seconds(400));
  const std::vector<qortest::RecordedDay> hostDays = qortest::ReadRecordedDays(RecordsPath(base / "host"));
  const std::vector<qortest::RecordedDay> clientDays = qortest::ReadRecordedDays(RecordsPath(base / "client"));
  ASSERT_EQ(hostDays.size(), static_cast<size_t>(kDays));
  ASSERT_EQ(clientDays.size(), static_cast<size_t>(kDays));
  ASSERT_GT(hostDays.front().records.size(), 2000u) << "provinces, units and countries";
  EXPECT_EQ(qortest::FirstDifference(hostDays, clientDays, RecordsPath(base / "host"), RecordsPath(base / "client")),
            "");
  // The month moved the game on.
  EXPECT_NE(hostDays.front().records, hostDays.back().records);
  // What each machine saw: the war, a battle, units marching, both events and the war's flag.
  const std::string seen = "war 1 battle 1 moved 1 events 1 flag 1";
  EXPECT_EQ(ReadWholeFile(FactsPath(base / "host")), seen) << "the host";
  EXPECT_EQ(ReadWholeFile(FactsPath(base / "client")), seen) << "the client";
}

}  // namespace
