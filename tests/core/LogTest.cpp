#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameDate.h"
#include "core/Log.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace {

// Each test case runs in its own process, so the logs' kept handles open in its own folder.
std::string UseFreshDataFolder() {
  std::string dir = qortest::FreshDir().string();
  platform::SetDataRoot(dir);
  platform::ClearPathCache();
  return dir;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the session's date source would give: a date only once a game has started.
bool g_started = false;
GameDate g_date;

bool TestDate(GameDate& date) {
  if (!g_started) return false;
  date = g_date;
  return true;
}

TEST(Log, HistoryLinesCarryTheDateOnlyInAStartedGame) {
  std::string dir = UseFreshDataFolder();
  HistoryLog("from the menu %d", 1);  // no date source at all

  g_date = GameDate(5, 0, 0, 1936);
  SetHistoryDateSource(TestDate);
  HistoryLog("loading");  // session loaded but not started
  g_started = true;
  HistoryLog("Germany declares war on %s", "Poland");
  g_date = GameDate(23, 29, 11, 1937);
  HistoryLog("late");
  SetHistoryDateSource(nullptr);
  HistoryLog("after");

  EXPECT_EQ(ReadAll(dir + "/history.txt"),
            "from the menu 1\n"
            "loading\n"
            "1936-00-00 : Germany declares war on Poland\n"
            "1937-11-29 : late\n"
            "after\n");
}

TEST(Log, DebugLogAppendsTextUnchanged) {
  std::string dir = UseFreshDataFolder();
  SaveDebugLog("a");
  SaveDebugLog("%s", "b");
  EXPECT_EQ(ReadAll(dir + "/savedebug.txt"), "ab");
}

class CriticalError : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFreshDataFolder();
    platform::SetPromptHandler([this](const std::string& caption, const std::string& text) {
      seenCaption = caption;
      seenText = text;
      return answer;
    });
  }
  void TearDown() override { platform::SetPromptHandler(nullptr); }

  platform::PromptAnswer answer = platform::PromptAnswer::Ignore;
  std::string seenCaption;
  std::string seenText;
};

TEST_F(CriticalError, IgnoreAndRetryReturnToTheCaller) {
  for (auto a : {platform::PromptAnswer::Ignore, platform::PromptAnswer::Retry}) {
    answer = a;
    ReportCriticalError("Illegal id-type %d", 40000);  // returns: the test goes on
    EXPECT_EQ(seenCaption, "Critical error!");
    EXPECT_EQ(seenText, "\n---  Illegal id-type 40000  ---\nDo you still want to continue?");
  }
}

TEST_F(CriticalError, AbortEndsTheProgramWithCode3) {
  EXPECT_EXIT(
      {
        platform::SetPromptHandler(
            [](const std::string&, const std::string&) { return platform::PromptAnswer::Abort; });
        ReportCriticalError("bad %s", "file");
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(CriticalError, ALongMessageIsCutToThePromptBuffer) {
  std::string longName(5000, 'x');
  ReportCriticalError("ERROR : (%s) Line = %d", longName.c_str(), 7);
  EXPECT_EQ(seenText.size(), 1023u);
  EXPECT_EQ(seenText.rfind("\n---  ERROR : (xxxx", 0), 0u);
}

// Work set before the next prompt runs once, on the thread that set it, before that prompt;
// prompts it shows itself come first and do not run it again.
TEST(Log, WorkSetBeforeTheNextPromptRunsOnceFirst) {
  UseFreshDataFolder();
  std::vector<std::string> seen;
  platform::SetPromptHandler([&seen](const std::string&, const std::string& text) {
    seen.push_back(text.substr(6, text.find("  ---", 6) - 6));  // the message alone
    return platform::PromptAnswer::Ignore;
  });
  int runs = 0;
  SetBeforeNextPrompt([&runs] {
    ++runs;
    ReportCriticalError("kept %d", 1);
    ReportCriticalError("kept %d", 2);
  });
  std::thread([] { ReportCriticalError("other thread"); }).join();
  EXPECT_EQ(runs, 0);
  ReportCriticalError("own %d", 1);
  ReportCriticalError("own %d", 2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"other thread", "kept 1", "kept 2", "own 1", "own 2"}));

  // Forgotten when emptied.
  seen.clear();
  SetBeforeNextPrompt([&runs] { ++runs; });
  SetBeforeNextPrompt({});
  ReportCriticalError("alone");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, std::vector<std::string>{"alone"});
  platform::SetPromptHandler(nullptr);
}

}  // namespace
