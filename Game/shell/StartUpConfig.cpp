#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DataPath.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/NamedObject.h"
#include "core/TextHelpers.h"
#include "engine/Display.h"
#include "engine/MusicPlayer.h"
#include "shell/StartUp.h"
#include "ui/LocalPlayer.h"

char LobbyServerName[256] = "localhost";
uint32_t LobbyPort = kDefaultLobbyPort;
uint32_t ScreenWidth = 1024;
uint32_t ScreenHeight = 768;
uint8_t ShuttingDown = 0;

bool ParseCommandLine(const char* commandLine, int showCommand) {
  ModFolder[0] = '\0';
  ModPrefix[0] = '\0';
  const char* rest = commandLine ? commandLine : "";
  if (std::strncmp(rest, "WINDOWED", 8) == 0) {
    rest += 8;
    if (*rest) ++rest;  // the one separator after the keyword
    WindowedFlag = 1;
  }
  // The developer's positions editor, for a single-player game.
  LocalPlayer::positionsEditorRequested = 0;
  if (std::strncmp(rest, "POSITIONS", 9) == 0) {
    rest += 9;
    if (*rest) ++rest;
    LocalPlayer::positionsEditorRequested = 1;
  }
  bool accepted = true;
  if (CompareNoCase(rest, "DEBUG") == 0) {
    DebugFlag = 1;
  } else if (showCommand > 0) {
    // The folder and the backslash after it must both fit ModPrefix; a cut name would
    // quietly point at some other folder.
    if (std::strlen(rest) + 2 > sizeof ModPrefix) {
      accepted = false;
    } else {
      CopyString(rest, ModFolder);
    }
  }
  if (ModFolder[0]) {
    size_t n = std::strlen(ModFolder);  // fits: checked above
    std::memcpy(ModPrefix, ModFolder, n);
    ModPrefix[n] = '\\';
    ModPrefix[n + 1] = '\0';
  }
  return accepted;
}

bool CheckMapDataVersion() {
  File file("map\\adjacent.tbl");
  return !file.failed && file.size == kAdjacencyTableSize;
}

void SetStartupDefaults() {
  CopyString(kDefaultLobbyServer, LobbyServerName);
  LobbyPort = kDefaultLobbyPort;
  CopyString("music", MusicFolder);
  ScreenWidth = 1024;
  ScreenHeight = 768;
}

namespace {

// One line of settings.cfg: a CR LF pair, a lone CR or LF, or a NUL ends it, so a file
// written with either line end gives the same lines. False when the line did not fit
// (it is consumed all the same).
bool ReadSettingsLine(File& file, char* out, size_t outSize) {
  size_t used = 0;
  bool fits = true;
  char c = 0;
  while (file.Read(&c, 1)) {
    if (c == '\0' || c == '\n') break;
    if (c == '\r') {
      char next = 0;
      if (file.Read(&next, 1) && next != '\n') file.SeekRelative(-1);
      break;
    }
    if (used + 1 < outSize)
      out[used++] = c;
    else
      fits = false;
  }
  out[used] = '\0';
  return fits;
}

}  // namespace

uint32_t ReadSettingsFile() {
  uint32_t language = 0;
  File file("settings.cfg");
  if (file.failed) return language;
  char line[256];
  if (ReadSettingsLine(file, line, sizeof line)) {
    int value = std::atoi(line);
    if (value >= 0 && value <= 9) language = static_cast<uint32_t>(value);
  }
  if (ReadSettingsLine(file, line, sizeof line) && std::atoi(line) == 0) MusicSwitchedOff = true;
  if (ReadSettingsLine(file, line, sizeof line) && std::strlen(line) >= 2) CopyString(line, LobbyServerName);
  return language;
}

int CompareNamedObjects(const void* a, const void* b) {
  const auto* first = *static_cast<const NamedObject* const*>(a);
  const auto* second = *static_cast<const NamedObject* const*>(b);
  const char* x = first ? first->GetName() : nullptr;
  const char* y = second ? second->GetName() : nullptr;
  return CompareNoCase(x ? x : "", y ? y : "");
}
