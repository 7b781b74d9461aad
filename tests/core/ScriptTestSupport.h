#pragma once
// Shared set-up of the script-language tests: a fresh data folder per test, files
// written into it, and a prompt that records instead of asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "shell/Shell.h"
#include "support/TestDir.h"

namespace qortest {

class ScriptDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshDir();
    platform::SetDataRoot(root_.string());
    ModFolder[0] = '\0';
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts_.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    ModFolder[0] = '\0';
  }

  // Writes bytes exactly as given (no line-end translation).
  void WriteFile(const std::string& relative, const std::string& bytes) {
    auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    platform::ClearPathCache();
  }

  std::string ReadFile(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root_;
  std::vector<std::string> prompts_;
};

}  // namespace qortest
