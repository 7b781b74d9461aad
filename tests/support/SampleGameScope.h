#pragma once
// A running game on the sample data folder for one test: the data root, a prompt handler that
// keeps the texts and answers Ignore, and session facts that say the game runs. Everything is
// put back, and the geography lists cleared, when the scope ends.
#include <filesystem>
#include <string>
#include <vector>

#include "SampleDataRoot.h"
#include "events/SessionState.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "world/Geography.h"

class SampleGameScope {
 public:
  // Whether the generated folder is there at all.
  static bool Available() {
    return std::filesystem::exists(std::filesystem::path(QOR_TEST_DATA_DIR) / "db" / "province.csv");
  }

  SampleGameScope() {
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    outsideGame = TheSessionState.game;
    Facts() = GameFacts{};
    Facts().running = true;
    TheSessionState.game = [] { return &Facts(); };
  }
  ~SampleGameScope() {
    TheSessionState.game = outsideGame;
    ClearGeographyLists();
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  SampleGameScope(const SampleGameScope&) = delete;
  SampleGameScope& operator=(const SampleGameScope&) = delete;

  std::vector<std::string> prompts;  // what the game would have asked

 private:
  static GameFacts& Facts() {
    static GameFacts facts;
    return facts;
  }
  GameFacts* (*outsideGame)() = nullptr;
};
