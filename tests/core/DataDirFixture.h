#pragma once
// A fresh data folder per test with no mod folder, and critical-error prompts recorded
// and answered with Ignore.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace qortest {

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshDir();
    platform::SetDataRoot(root.string());
    ModFolder[0] = '\0';
    prompts.clear();
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    ModFolder[0] = '\0';
  }

  // Writes bytes to a file under the data folder (slashes), creating its folders.
  void Put(const std::string& rel, const std::string& bytes) {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    platform::ClearPathCache();
  }
  std::string Get(const std::string& rel) {
    std::ifstream in(root / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void SetMod(const char* name) { std::strcpy(ModFolder, name); }

  std::filesystem::path root;
  std::vector<std::string> prompts;
};

}  // namespace qortest
