#pragma once
// The player of this machine has turned the hints off: the show-hints word of config.kq in the
// data folder is 0 before the program starts, so that no hints window opens when a game starts.
// A folder without the file gets the defaults. Free of the test framework (the benchmarks that
// run the whole program use it too).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

}  // namespace qortest
