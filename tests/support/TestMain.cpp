// The main of every test program. It runs the cases as GoogleTest's own main does, then tells
// CTest what happened through the exit status: a skipped case makes the run a skip (kSkipExit,
// CTest's SKIP_RETURN_CODE) where nothing failed, so a run that checked less than its name says
// shows as skipped instead of passed. A skip for a reason tests/support/Skips.h does not list,
// or for missing sample data in a build that has it (QOR_SAMPLE_DATA_REQUIRED), fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/Skips.h"

namespace {

constexpr int kSkipExit = QOR_TEST_SKIP_EXIT;

// The message of a skipped case's skip, or "" when it gave none.
std::string SkipMessage(const ::testing::TestResult& result) {
  for (int i = 0; i < result.total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result.GetTestPartResult(i);
    if (part.skipped()) return part.message();
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const char* required = std::getenv("QOR_SAMPLE_DATA_REQUIRED");
  const bool dataRequired = required && std::string(required) == "1";
  int skips = 0;
  bool badSkip = false;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!info.should_run() || !info.result()->Skipped()) continue;
      const std::string message = SkipMessage(*info.result());
      const qortest::SkipReason* reason = qortest::FindSkipReason(message);
      const std::string name = std::string(suite.name()) + "." + info.name();
      if (!reason) {
        std::fprintf(stderr, "[  FAILED  ] %s skipped for a reason tests/support/Skips.h does not list: \"%s\"\n",
                     name.c_str(), message.c_str());
        badSkip = true;
      } else if (reason->kind == qortest::SkipKind::SampleData && dataRequired) {
        std::fprintf(stderr, "[  FAILED  ] %s skipped, but this build generates the sample data: \"%s\"\n",
                     name.c_str(), message.c_str());
        badSkip = true;
      } else if (reason->kind != qortest::SkipKind::Role) {
        ++skips;
      }
    }
  }
  std::fflush(stderr);
  if (result != 0 || badSkip) return 1;
  return skips > 0 ? kSkipExit : 0;
}
