#pragma once
// Data copies that set the stage for the program tests that watch the computer fight a player:
// the sample's 1936 scenario with one more war, running from its first day; a country's
// preferences that wish a war; a country's scenario file with a garrison in every province.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "country/PreferenceFileChoice.h"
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

inline std::string ReadSampleFile(const std::filesystem::path& rel) {
  std::ifstream in(std::filesystem::path(QOR_TEST_DATA_DIR) / rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The preference file of the sample's ai folder that the country reads in the year, chosen as
// the game chooses it; empty when it has none of its own.
inline std::string PreferenceFileRead(const std::string& tag, int year) {
  const std::filesystem::path folder = std::filesystem::path(QOR_TEST_DATA_DIR) / "ai";
  return PreferenceFileFor(tag, year,
                           [&folder](const std::string& name) { return std::filesystem::exists(folder / name); });
}

// The sample's preference file (a file of its ai folder) with a wish for war with the target
// strong enough to outweigh a larger army, and no friends to hold it back.
inline std::string PreferencesWishingWar(const std::string& file, const std::string& target) {
  std::string text = ReadSampleFile(std::filesystem::path("ai") / file);
  const auto swap = [&text](const std::string& key, const std::string& line) {
    const size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos) {
      text += line + "\n";
      return;
    }
    const size_t end = text.find('\n', at + 1);
    // A line ending in CR keeps it.
    const size_t stop = end != std::string::npos && end > at + 1 && text[end - 1] == '\r' ? end - 1 : end;
    text.replace(at + 1, stop - at - 1, line);
  };
  swap("war", "war = 100");
  swap("neutrality", "neutrality = 0.0");
  swap("combat", "combat = { " + target + " = 3000 }");
  swap("befriend", "befriend = { }");
  swap("protect", "protect = { }");
  return text;
}

// The `type` of the first id after `from` in a scenario file's text; 0 when none.
inline int IdTypeAfter(const std::string& text, size_t from) {
  const size_t at = text.find("type =", from);
  return at == std::string::npos ? 0 : std::stoi(text.substr(at + 6));
}

// One corps of three infantry divisions of the country in a province, its ids numbered from id
// on in the country's own id types.
inline std::string GarrisonCorps(const std::string& tag, int unitType, int divisionType, int id, int province) {
  std::ostringstream out;
  out << "  landunit =\n  { id          = { type = " << unitType << " id = " << id << " }\n"
      << "    name        = \"" << id << ". Army Corps\"\n    location    = " << province << "\n"
      << "    mission     = { type = none target = 0 percentage = 0.2500 night = no day = yes }\n"
      << "    date        = { year = 0 month = january day = 0 hour = 0 }\n"
      << "    development = no\n    morale      = 0.0000\n";
  for (int k = 0; k < 3; ++k)
    out << "    division =\n    { id                  = { type = " << divisionType << " id = " << id * 3 + k << " }\n"
        << "      name                = \"" << id * 3 + k << ". Infantry Division\"\n"
        << "      model               = 0\n      type                = infantry\n"
        << "      location            = " << province << "\n      strength            = 100.0000\n"
        << "      country             = \"" << tag << "\"\n      organisation        = 30.0000\n"
        << "      morale              = 30.0000\n    }\n";
  out << "    dig_in      = 0.0000\n    attack      = { year = 0 month = january day = 0 hour = 0 }\n  }\n";
  return out.str();
}

}  // namespace qortest
