// settings.cfg on arbitrary bytes: the language stays a table column, and the lobby
// server name stays a terminated string in its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameData.h"
#include "shell/StartUp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteDataFile("settings.cfg", data, size);
  const uint32_t language = ReadSettingsFile();
  if (language > 9) std::abort();
  if (strnlen(LobbyServerName, sizeof LobbyServerName) == sizeof LobbyServerName) std::abort();
  fuzzsupport::TrimLogs();
  return 0;
}
