#pragma once
// A test that reads the generated sample folder through the game's own readers: the folder is
// the data root, there is no mod folder, and every critical-error prompt is collected (and
// answered Ignore) so a test can assert that none came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SampleDataRoot.h"
#include "core/DataPath.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"

class SampleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    ModFolder[0] = '\0';
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
  }
  void TearDown() override {
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
  }
  std::vector<std::string> prompts;
};
