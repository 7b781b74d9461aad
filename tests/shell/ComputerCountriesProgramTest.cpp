// Two programs over loopback TCP play the sample 1936 game with every country but the two
// players' led by the computer, which decides on the host: the host's player takes Germany,
// the client's France, and neither gives an order; each answers his scripted events and turns
// the computer's proposals down. At each day's end each machine keeps the fingerprint of every
// province, unit and country, the global data, the weather of every province and the scripted
// events' history, and the two agree on every day; a difference names the first day, record and
// field where they part. The host's player saves the game a month in; both programs then start
// again from that saved game, the client joining and receiving it from the host, and play on
// with the same comparison.
//
// CI plays a month and a month after the join (ComputerCountriesProgram). The run of three
// months (ComputerCountriesThreeMonthsProgram, with its join from the save of its first month)
// plays only when QOR_THREE_MONTHS is set; it writes its figures (days, events, messages and
// bytes each machine sent) to the test's output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/GameTimer.h"
#include "events/TrafficStatistics.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "support/DayRecords.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/SaveSteps.h"
#include "support/TestDir.h"
#include "support/TwoProgramSteps.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using qortest::Mark;
using qortest::ReadWholeFile;

constexpr const char* kRoleSuite = "ComputerCountriesProgramRole";
constexpr const char* kSaveName = "lockstep";
// What a role is told beyond its role and folder.
constexpr const char* kDaysSetting = "QOR2_MP_DAYS";        // days to play and compare
constexpr const char* kSaveAtSetting = "QOR2_MP_SAVE_AT";   // the host saves as this day ends (0: never)
constexpr const char* kFromSetting = "QOR2_MP_FROM";        // the saved game the host starts from
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

int SettingOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Beside a role's folder: its days' records, the mark that it has played its days, and its
// figures.
fs::path RecordsPath(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + "_records.txt"); }
fs::path DoneMark(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + "_done"); }
fs::path FiguresPath(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + "_figures.txt"); }

// After START: the goal window is answered, then the days go by, each machine answering what
// opens for its player. The host saves as the day `saveAt` ends; a machine that has played its
// days marks it, and leaves once the other has too (the client at once, the host once the client
// is gone), writing its figures.
void PlayDays(GameHarness& game, const fs::path& dir, const fs::path& otherDir, bool host, bool& started) {
  const int days = SettingOr(kDaysSetting, 30);
  const int saveAt = host ? SettingOr(kSaveAtSetting, 0) : 0;
  // The texts of a few days are kept, and every one from the first day the other machine's
  // records differ: the comparison names the field where they part, and a machine that has
  // parted from the other ends a few days later (below).
  auto recorder = std::make_shared<qortest::DayRecorder>(RecordsPath(dir), days, 5, RecordsPath(otherDir));
  qortest::AnswerGoalWindow(game, started);
  auto save = std::make_shared<qortest::SaveSteps>(kSaveName, kShotDir, host ? "lockstep_host" : "lockstep_client");
  struct State {
    int popup = 0, proposal = 0, message = 0;
    enum { kNotSaved, kSaving, kAsked, kSaved } save = kNotSaved;
    int waited = 0;
    int quitAt = -1;
  };
  auto state = std::make_shared<State>();
  game.pausePasses = false;
  game.drawFrame = [state] {
    return state->save == State::kSaving || qortest::OpenEventPopup() != nullptr ||
           qortest::OpenProposal() != nullptr || qortest::OpenMessage() != nullptr;
  };
  game.everyPass = [&game, dir, otherDir, host, days, saveAt, recorder, save, state,
                    before = std::move(game.everyPass)] {
    if (before) before();
    if (!TheGameSession || !TheGameSession->started || !TheLocalPlayer) return;
    State& s = *state;
    // The save through the in-game menu, which holds the clock meanwhile; the file is written
    // at the frame's end.
    if (s.save == State::kSaving) {
      if (save->Step(++s.waited)) s.save = State::kAsked;
      return;
    }
    if (s.save == State::kAsked) {
      if (fs::exists(dir / "scenarios" / "save games" / (std::string(kSaveName) + ".kqg.cfg"))) {
        Mark("saved");
        s.save = State::kSaved;
      }
      return;
    }
    if (qortest::AnswerPausingWindows(s.popup, s.proposal, s.message)) return;
    if (s.save == State::kNotSaved && saveAt > 0 && recorder->days >= saveAt) {
      Mark("saving");
      s.save = State::kSaving;
      s.waited = 0;
      return;
    }
    const bool parted = recorder->parted > 0 && recorder->days >= recorder->parted + 2;
    if ((parted || (recorder->days >= days && (saveAt == 0 || s.save == State::kSaved))) && s.quitAt < 0) {
      if (!fs::exists(DoneMark(dir))) {
        Mark("days played");
        std::ofstream(DoneMark(dir)) << recorder->days;
        std::ofstream(FiguresPath(dir)) << "days " << recorder->days << " events " << recorder->events << " messages "
                                        << Traffic.totalMessages << " bytes " << Traffic.totalBytes;
      }
      // The client leaves at once; the host once the client has played its days and a little
      // after, so that its last messages have gone out.
      if (!host || fs::exists(DoneMark(otherDir))) s.quitAt = game.passes + (host ? 100 : 1);
    }
    if (s.quitAt >= 0 && game.passes >= s.quitAt) {
      s.quitAt = 1 << 30;
      GameHarness::PushQuit();
    }
  };
}

void PlayHost(const fs::path& dir) {
  GameHarness game(dir);
  SessionPort = 0;
  std::string scenario = "1936", folder = "scenarios";
  if (const char* from = std::getenv(kFromSetting); from && *from) {
    // The saved game of the first run, in this copy's own folder of saved games.
    const fs::path saves = qortest::PrivateDataFile(dir, fs::path("scenarios") / "save games");
    fs::copy_file(from, saves / fs::path(from).filename());
    if (fs::exists(std::string(from) + ".cfg")) fs::copy_file(std::string(from) + ".cfg", saves / (fs::path(from).filename().string() + ".cfg"));
    scenario = fs::path(from).stem().string();
    folder = "scenarios\\save games";
  }
  bool chose = false, started = false;
  qortest::HostGame(
      game, "Hostess", [scenario, folder](const ScenarioEntry& e) { return e.name == scenario && e.folder == folder; },
      "GER", &chose);
  game.When(qortest::BothPlayersChose, qortest::ClickStart, 10);
  PlayDays(game, dir, dir.parent_path() / "client", true, started);
  EXPECT_EQ(game.Run("WINDOWED", 1 << 30), 0);
  EXPECT_TRUE(chose);
  EXPECT_TRUE(started);
}

void PlayClient(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  bool started = false;
  qortest::JoinGame(game, "Guest", hostLog, "FRA");
  PlayDays(game, dir, dir.parent_path() / "host", false, started);
  EXPECT_EQ(game.Run("WINDOWED", 1 << 30), 0);
  EXPECT_TRUE(started);
}

// Run only as a role of the tests below.
TEST(ComputerCountriesProgramRole, Play) { qortest::PlayRole(PlayHost, PlayClient); }

// Both roles' days of one run compared; the figures of each machine, for the output.
struct RunOutcome {
  std::vector<qortest::RecordedDay> host, client;
  std::string hostFigures, clientFigures;
};
RunOutcome PlayRun(const fs::path& base, int days, int saveAt, const std::string& from, std::chrono::seconds limit) {
  std::vector<std::string> settings{std::string(kDaysSetting) + "=" + std::to_string(days),
                                    std::string(kSaveAtSetting) + "=" + std::to_string(saveAt),
                                    std::string(kFromSetting) + "=" + from};
  qortest::RunHostAndClient(kRoleSuite, base, limit, settings);
  RunOutcome out;
  out.host = qortest::ReadRecordedDays(RecordsPath(base / "host"));
  out.client = qortest::ReadRecordedDays(RecordsPath(base / "client"));
  out.hostFigures = ReadWholeFile(FiguresPath(base / "host"));
  out.clientFigures = ReadWholeFile(FiguresPath(base / "client"));
  std::printf("%s: host %s; client %s\n", base.filename().c_str(), out.hostFigures.c_str(), out.clientFigures.c_str());
  return out;
}

// Both machines played the days, each the same as the other's; the first difference is named
// first (a machine that parted from the other ends early).
void ExpectTheSameDays(const RunOutcome& run, const fs::path& base, int days) {
  EXPECT_EQ(qortest::FirstDifference(run.host, run.client, RecordsPath(base / "host"), RecordsPath(base / "client")),
            "");
  ASSERT_EQ(run.host.size(), static_cast<size_t>(days)) << "the host's days";
  ASSERT_EQ(run.client.size(), static_cast<size_t>(days)) << "the client's days";
  ASSERT_GT(run.host.front().records.size(), 2000u) << "provinces, units, countries and the rest";
  EXPECT_NE(run.host.front().records, run.host.back().records) << "the game moved on";
}

// The days from the scenario, the host saving as day `saveAt` ends, then the days from that
// saved game after the client has joined it.
void PlayAndJoinFromTheSave(int days, int saveAt, int daysAfterJoin, std::chrono::seconds limit) {
  if (std::getenv(qortest::kRoleSetting)) GTEST_SKIP() << "a role's own run";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const fs::path base = qortest::FreshDir();
  const RunOutcome first = PlayRun(base / "scenario", days, saveAt, "", limit);
  ExpectTheSameDays(first, base / "scenario", days);
  const fs::path saved = base / "scenario" / "host" / "scenarios" / "save games" / (std::string(kSaveName) + ".kqg");
  ASSERT_TRUE(fs::exists(saved)) << "the host's save";
  const RunOutcome joined = PlayRun(base / "joined", daysAfterJoin, 0, saved.string(), limit);
  ExpectTheSameDays(joined, base / "joined", daysAfterJoin);
  // The game goes on from the save, not from the scenario's start.
  EXPECT_NE(joined.host.front().date, first.host.front().date);
}

TEST(ComputerCountriesProgram, TheMachinesAgreeEveryDayOfAMonthAndOfAMonthAfterTheClientJoinsFromItsSave) {
  PlayAndJoinFromTheSave(30, 30, 30, std::chrono::seconds(1500));
}

TEST(ComputerCountriesThreeMonthsProgram, TheMachinesAgreeEveryDayOfThreeMonthsAndAfterAJoinFromTheFirstMonthsSave) {
  if (!std::getenv("QOR_THREE_MONTHS")) GTEST_SKIP() << "three game months play when QOR_THREE_MONTHS is set";
  PlayAndJoinFromTheSave(90, 30, 60, std::chrono::seconds(5400));
}

}  // namespace
