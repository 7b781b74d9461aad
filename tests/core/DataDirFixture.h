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
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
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
  // The node as the save writer writes it, at an indent, with or without CR before each
  // line feed.
  std::string Written(ScriptNode* node, int indent = 0, bool crlf = false) {
    ScriptFileRef out;
    out.Open("out.txt", "w");
    out->crlf = crlf;
    EXPECT_EQ(node->Write(out, indent), 0);
    out.Close();
    return Get("out.txt");
  }
  // The block a writer streams through a ScriptBlockStream, as the save writer writes it.
  template <class Fill>
  std::string Streamed(Fill fill, int indent = 0, bool crlf = false) {
    ScriptFileRef out;
    out.Open("out.txt", "w");
    out->crlf = crlf;
    {
      ScriptBlockStream block(out, indent);
      fill(static_cast<ScriptChildSink&>(block));
      EXPECT_EQ(block.Close(), 0);
    }
    out.Close();
    return Get("out.txt");
  }
  // The same for a node made for the writing: released afterwards.
  std::string WrittenAndReleased(ScriptNode* node, int indent = 0, bool crlf = false) {
    node->AddRef();
    std::string text = Written(node, indent, crlf);
    node->Release();
    return text;
  }

  std::filesystem::path root;
  std::vector<std::string> prompts;
};

}  // namespace qortest
