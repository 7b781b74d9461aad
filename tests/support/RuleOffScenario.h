#pragma once
// A scenario of a test's own: the sample's 1936 game with one of its game rules switched off,
// written under a name of its own into the test's data folder (made by GameHarness or
// MakeDataFolder), where the single-player list offers it beside the sample's. The player's
// sample folder offers the whole game only.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DataFolder.h"

namespace qortest {

// Writes scenarios\<name>.kqg: the 1936 game's file with "rule = yes" of its rules block
// turned to "no". False when the sample's file has no such rule.
inline bool WriteRuleOffScenario(const std::filesystem::path& root, const std::string& name, const std::string& rule) {
  namespace fs = std::filesystem;
  std::ifstream in(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t rules = text.find("rules");
  if (rules == std::string::npos) return false;
  const size_t close = text.find('}', rules);
  for (size_t at = text.find(rule, rules); at != std::string::npos && at < close; at = text.find(rule, at + 1)) {
    // The word itself, not the end of a longer one.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    size_t p = at + rule.size();
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != '=') continue;
    ++p;
    while (p < text.size() && text[p] == ' ') ++p;
    if (text.compare(p, 3, "yes") != 0) return false;
    text.replace(p, 3, "no");
    const fs::path file = PrivateDataFile(root, fs::path("scenarios") / (name + ".kqg"));
    std::ofstream(file, std::ios::binary) << text;
    return static_cast<bool>(std::ofstream(file, std::ios::binary | std::ios::app));
  }
  return false;
}

}  // namespace qortest
