// Every test program links this: once a program's cases have all passed, the folders they made
// under tmp/ (named "<case>.<pid>" after this process) are removed. A suite run otherwise leaves
// gigabytes of copied data folders behind. A failing program keeps its folders to look into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TidyTestFolders : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    if (!unit.Passed()) return;
    namespace fs = std::filesystem;
    const std::string suffix = "." + std::to_string(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(QOR_TEST_BINARY_DIR) / "tmp", ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
      }
    }
  }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TidyTestFolders);
  return true;
}();

}  // namespace
