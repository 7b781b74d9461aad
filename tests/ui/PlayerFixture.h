#pragma once
// The widget fixture over a private copy of the sample data folder: files a test writes stay
// its own, parse errors throw and critical errors are collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ScriptReader.h"
#include "engine/DialogTestSupport.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace playertest {

[[noreturn]] inline void Throw(const char* message) { throw std::runtime_error(message); }

class PlayerFixture : public dialogtest::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    root = qortest::FreshDir();
    qortest::MakeDataFolder(root);
    platform::SetDataRoot(root.string());
    platform::ClearPathCache();
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    platform::SetPromptHandler(nullptr);
    WidgetFixture::TearDown();
  }
  // Writes a file of the test's own under the data folder.
  void Put(const std::string& rel, const std::string& text) {
    const auto path = qortest::PrivateDataFile(root, rel);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    platform::ClearPathCache();
  }

  std::filesystem::path root;
  std::vector<std::string> prompts;
};

}  // namespace playertest
