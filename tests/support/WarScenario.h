#pragma once
// A data copy of the sample's 1936 scenario with one more war, running from the scenario's
// first day: the stage for the program tests that watch the computer fight a player.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DataFolder.h"

namespace qortest {

// The war block of the attacker on the defender (tags); its ids lie past the sample's own wars.
inline std::string WarBlock(const std::string& attacker, const std::string& defender) {
  return "  war =\r\n"
         "  { id            = { type = 4952 id = 101 }\r\n"
         "    date          = { year = 1936 month = january day = 0 hour = 0 }\r\n"
         "    enddate       = { year = 0 month = january day = 0 hour = 0 }\r\n"
         "    defenderscore =\r\n"
         "    { " + defender + " = { }\r\n"
         "    }\r\n"
         "    attackerscore =\r\n"
         "    { " + attacker + " = { }\r\n"
         "    }\r\n"
         "    attackers =\r\n"
         "    { id          = { type = 4952 id = 102 }\r\n"
         "      defensive   = no\r\n"
         "      participant = { " + attacker + " }\r\n"
         "    }\r\n"
         "    defenders =\r\n"
         "    { id          = { type = 4952 id = 103 }\r\n"
         "      defensive   = no\r\n"
         "      participant = { " + defender + " }\r\n"
         "    }\r\n"
         "  }\r\n";
}

// The game folder's own 1936 scenario, the war written before the sample's first treaty. False
// when the sample's scenario has no treaty to write it before.
inline bool WriteScenarioWithWar(const std::filesystem::path& root, const std::string& attacker,
                                 const std::string& defender) {
  std::string text;
  {
    std::ifstream in(std::filesystem::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = text.find("  treaty =");
  if (at == std::string::npos) return false;
  text.insert(at, WarBlock(attacker, defender));
  std::ofstream(PrivateDataFile(root, "scenarios/1936.kqg"), std::ios::binary) << text;
  return true;
}

}  // namespace qortest
