// The sample 1936 game played by the computer alone, twice from one start, each run a process of
// its own (this test program again, in a private data folder): both saved games at the end are
// the same bytes. A difference names its first offset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/AiGame.h"
#include "support/ChildProcess.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

// Set in a run's own process: the folder it plays in.
constexpr char kRunFolder[] = "QOR_AIGAME_RUN";
// The game days each run plays; a year by default.
constexpr char kDaysSetting[] = "QOR_AIGAME_DAYS";
constexpr int kDays = 366;

int Days() {
  const char* days = std::getenv(kDaysSetting);
  return days && std::atoi(days) > 0 ? std::atoi(days) : kDays;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first offset at which the two differ, none when they are the same.
std::optional<size_t> FirstDifference(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return i;
  if (a.size() != b.size()) return common;
  return std::nullopt;
}

// The lines around an offset, for the failure's message.
std::string Around(const std::string& text, size_t at) {
  const size_t from = text.rfind('\n', at > 0 ? at - 1 : 0);
  const size_t begin = from == std::string::npos ? 0 : from + 1;
  const size_t end = text.find('\n', at);
  return text.substr(begin, (end == std::string::npos ? text.size() : end) - begin);
}

TEST(FirstDifferenceOf, NamesTheFirstDifferingOffset) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<size_t> at;
  } cases[] = {{"abc", "abc", std::nullopt}, {"abc", "abd", 2}, {"abc", "ab", 2}, {"", "x", 0}, {"xbc", "abc", 0}};
  for (const Case& c : cases) EXPECT_EQ(FirstDifference(c.a, c.b), c.at) << c.a << " / " << c.b;
}

// In a run's own process: the game played for the days and saved; the summary on the output.
TEST(AiGameYearTwoProcesses, OneRun) {
  const char* folder = std::getenv(kRunFolder);
  if (!folder) GTEST_SKIP() << "run by its test as one of the two games";
  const fs::path root(folder);
  qortest::MakeDataFolder(root);
  qortest::AiGame game((root / "").string());
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.RunDays(Days())) << "the clock stood still";
  ASSERT_TRUE(game.Save());
  qortest::AiGame::Print(game.Summary(), stdout);
  std::fflush(stdout);
  // Nobody is there to answer: the game raises no prompt.
  for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
}

TEST(AiGameYearTwoProcesses, BothRunsSaveTheSameGame) {
  if (std::getenv(kRunFolder)) GTEST_SKIP() << "a run's own process";
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  const fs::path base = qortest::FreshDir();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(30);
  std::optional<qortest::ChildProcess> runs[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path dir = base / ("run" + std::to_string(i));
    fs::create_directories(dir);
    runs[i].emplace(std::vector<std::string>{self, "--gtest_filter=AiGameYearTwoProcesses.OneRun"},
                    std::vector<std::string>{std::string(kRunFolder) + "=" + dir.string(),
                                             std::string(kDaysSetting) + "=" + std::to_string(Days())},
                    "", base / ("run" + std::to_string(i) + ".txt"));
    ASSERT_TRUE(runs[i]->Started());
  }
  for (int i = 0; i < 2; ++i) {
    const std::optional<int> exit = runs[i]->WaitExit(deadline);
    const std::string output = ReadBytes(base / ("run" + std::to_string(i) + ".txt"));
    ASSERT_EQ(exit, std::optional<int>(0)) << "run " << i << ":\n" << output;
    if (i == 0) std::printf("%s", output.c_str());
  }
  const fs::path save = fs::path("scenarios") / "save games" / "aigame.kqg";
  const std::string first = ReadBytes(base / "run0" / save), second = ReadBytes(base / "run1" / save);
  ASSERT_GT(first.size(), 100000u);
  if (const std::optional<size_t> at = FirstDifference(first, second))
    FAIL() << "the saved games differ first at offset " << *at << "\nrun 0: " << Around(first, *at)
           << "\nrun 1: " << Around(second, *at);
}

}  // namespace
