#pragma once
// What a player does on the single-player set-up screen, for the program tests: the screen
// object is only read to find where things are; the actions are clicks.
#include <string>

#include "shell/FrontEndManager.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "support/PlayerInput.h"

namespace qortest {

inline SinglePlayerSetupScreen* SetupScreen() {
  return TheFrontEndManager ? dynamic_cast<SinglePlayerSetupScreen*>(TheFrontEndManager->currentScreen) : nullptr;
}

// Clicks the scenario file of that name in the set-up screen's first list. False while the
// list is not laid out yet or has no such entry (found says which).
inline bool ClickScenarioEntry(SinglePlayerSetupScreen& screen, const std::string& name, bool* found = nullptr) {
  ScenarioEntry* entry = nullptr;
  screen.lists[0]->ForEachEntry([&](ScenarioEntry& e) {
    if (e.name == name) entry = &e;
  });
  if (found) *found = entry != nullptr;
  if (!entry || entry->x < 0) return false;
  PlayerInput::Click(entry->x + 5, entry->y + 5);
  return true;
}

}  // namespace qortest
