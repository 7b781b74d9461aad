/*
 * Checks that refused messages are all counted while only a limited number of lines per time
 * window reach the log file. A clock that the test moves by hand replaces the real one, so window
 * ends are exact. The log writes into a fresh directory and the tests read the file back.
 */
#include "events/RefusalLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace {

RefusalLog::Clock::time_point g_now{};
RefusalLog::Clock::time_point Now() { return g_now; }

class RefusalLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    log.SetClock(Now);
  }
  void TearDown() override { platform::SetDataRoot("."); }

  std::string Lines() const {
    // Binary mode keeps line ends as written, so exact comparisons hold.
    std::ifstream in(dir / "savedebug.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Steps past the whole match, so overlapping matches are not counted.
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  }

  std::filesystem::path dir;
  RefusalLog log;
};

TEST_F(RefusalLogTest, AFloodIsCountedButWritesOnlyAFewLinesAWindow) {
  for (int i = 0; i < 10000; ++i) log.Refuse("refused %d\n", i);
  EXPECT_EQ(log.Count(), 10000u);
  // Ten lines, 0 to 9, are written, which leaves 9990.
  EXPECT_EQ(log.Unlogged(), 10000u - RefusalLog::kLinesPerWindow);
  EXPECT_EQ(Count(Lines(), "refused "), RefusalLog::kLinesPerWindow);
  EXPECT_NE(Lines().find("refused 9\n"), std::string::npos);
  EXPECT_EQ(Lines().find("refused 10\n"), std::string::npos);

  // The sum waits for the window's end.
  g_now += RefusalLog::kWindow - std::chrono::seconds(1);
  log.Flush();
  EXPECT_EQ(Lines().find("not logged"), std::string::npos);
  // This second completes the window exactly, and that is enough for Flush to write the sum.
  g_now += std::chrono::seconds(1);
  log.Flush();
  EXPECT_NE(Lines().find("Network: 9990 more refused messages not logged\n"), std::string::npos);
  EXPECT_EQ(log.Unlogged(), 0u);
  log.Flush();
  EXPECT_EQ(Count(Lines(), "not logged"), 1u);
  EXPECT_LT(Lines().size(), 400u);

  // A new window writes again; a refusal after a quiet window sums up the one before.
  for (int i = 0; i < 12; ++i) log.Refuse("again %d\n", i);
  EXPECT_EQ(Count(Lines(), "again "), RefusalLog::kLinesPerWindow);
  g_now += RefusalLog::kWindow;
  // Of the twelve refusals two were held back; their sum must come before the new line. The total
  // is 10000 + 12 + 1.
  log.Refuse("later\n");
  const std::string lines = Lines();
  EXPECT_NE(lines.find("Network: 2 more refused messages not logged\nlater\n"), std::string::npos);
  EXPECT_EQ(log.Count(), 10013u);
}

TEST_F(RefusalLogTest, ALongLineIsCutNotOverrun) {
  const std::string longer(1000, 'x');
  log.Refuse("%s\n", longer.c_str());
  // The text is cut to 254 characters, and the newline is still kept as the 255th.
  EXPECT_EQ(Lines(), std::string(254, 'x') + "\n");
}

}  // namespace
