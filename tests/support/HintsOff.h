#pragma once
// The player of this machine has turned the hints off: the show-hints word of config.kq in the
// data folder is 0 before the program starts, so that no hints window opens when a game starts.
// A folder without the file gets the defaults. Free of the test framework (the benchmarks that
// run the whole program use it too).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "ui/MessageCenter.h"

namespace qortest {

inline void TurnHintsOff(const std::filesystem::path& root) {
  constexpr size_t kShowHintsOffset = 738;
  const std::filesystem::path file = root / "config.kq";
  std::error_code error;
  if (std::filesystem::file_size(file, error) < kSettingsRecordSize || error) {
    UserSettings defaults;
    TheMessageCenter.StoreUserChoices(defaults);
    defaults.SetDefaults();
    defaults.showHints = 0;
    const std::vector<uint8_t> record = defaults.ToRecord();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    return;
  }
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  const int32_t zero = 0;
  out.seekp(static_cast<std::streamoff>(kShowHintsOffset));
  out.write(reinterpret_cast<const char*>(&zero), sizeof zero);
}

// The player of this machine has set the reports of other countries' caught agents to the log
// only (config.kq's message choices): the computer's spies would otherwise raise their boxes at
// random moments over what the player clicks. Run after TurnHintsOff; the message table is left
// as the program's start makes it.
inline void LogCaughtAgentReports(const std::filesystem::path& root) {
  const std::filesystem::path file = root / "config.kq";
  std::vector<uint8_t> record;
  {
    std::ifstream in(file, std::ios::binary);
    record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  UserSettings settings;
  TheMessageCenter.BuildTable();
  if (record.size() >= kSettingsRecordSize && settings.FromRecord(record)) {
    TheMessageCenter.LoadUserChoices(settings);
  } else {
    TheMessageCenter.StoreUserChoices(settings);
    settings.SetDefaults();
  }
  for (int32_t type = 0; type < kMessageTypeCount; ++type)
    if (const MessageSetting* s = TheMessageCenter.GetSetting(type); s && std::string(s->key).rfind("SPY3", 0) == 0)
      TheMessageCenter.SetChoice(type, kDisplayInLog);
  TheMessageCenter.StoreUserChoices(settings);
  const std::vector<uint8_t> out = settings.ToRecord();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  TheMessageCenter.BuildTable();
}

}  // namespace qortest
