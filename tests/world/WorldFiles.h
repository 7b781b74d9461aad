/*
 * Gives a test its own data root and puts the process-wide path and prompt settings back
 * afterwards. SetUp switches the root before it creates the province array; the test then writes
 * files with Put and looks through the collected prompt texts with Prompted.
 */
#pragma once
// A data folder of the running test with the province array, and the critical-error
// prompts shown meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"
#include "world/Province.h"

namespace worldtest {

class WorldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = qortest::FreshDir();
    UseDataRoot(root);
    // The handler captures this fixture, so TearDown must unset it before the fixture is
    // destroyed.
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    CreateProvinceArray();
  }
  void TearDown() override {
    DestroyProvinceArray();
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  static void UseDataRoot(const std::filesystem::path& dir) {
    platform::SetDataRoot(dir.string());
    platform::ClearPathCache();
    ModFolder[0] = '\0';
    ModPrefix[0] = '\0';
  }
  void Put(const std::string& name, const std::string& bytes) const {
    const auto path = root / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Dropped after every write, so that a path looked up before the file existed is resolved
    // afresh.
    platform::ClearPathCache();
  }
  static void AddU32(std::string& out, uint32_t v) {
    // Low byte first whatever the host's order: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  }
  // True when some prompt holds the text.
  bool Prompted(const std::string& text) const {
    for (const std::string& p : prompts)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path root;
  std::vector<std::string> prompts;
};

}  // namespace worldtest
