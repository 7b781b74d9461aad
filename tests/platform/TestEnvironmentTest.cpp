// CTest hands every test program the same environment; a list cut at its first separator
// would leave the later variables out (and the error prompt would wait for an answer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(TestEnvironment, EveryVariableReachesTheCases) {
  if (!std::getenv("QOR_CTEST")) GTEST_SKIP() << "not run by CTest";
  const struct {
    const char* name;
    const char* value;
  } expected[] = {
      {"SDL_VIDEODRIVER", "dummy"},
      {"SDL_AUDIODRIVER", "dummy"},
      {"QOR2_PROMPT_ANSWER", "ignore"},
  };
  for (const auto& e : expected) {
    const char* value = std::getenv(e.name);
    ASSERT_NE(value, nullptr) << e.name;
    EXPECT_EQ(std::string(value), e.value) << e.name;
  }
}

}  // namespace
