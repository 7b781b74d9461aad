#pragma once
// A fresh, empty folder for the running test. CTest runs test cases in parallel
// processes, so each case gets its own folder named after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qortest {

inline std::filesystem::path FreshDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  for (auto& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(QOR_TEST_BINARY_DIR) / "tmp" / (name + tag + "." + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qortest
