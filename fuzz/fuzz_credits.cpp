// The credits file on arbitrary text: its rows are read, scrolled through the window and
// drawn on the null display without leaving any buffer. The fonts of the sample data are
// used when the folder QOR_FUZZ_DATA names holds them; without them every row has no font.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameData.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "shell/CreditsScreen.h"
#include "support/NullDisplay.h"

namespace {

struct Screen {
  std::unique_ptr<platform::NullDisplayBackend> backend;
  GameTimer timer;
  Screen() {
    namespace fs = std::filesystem;
    const fs::path dir = fuzzsupport::DataFolder();
    fs::create_directories(dir / "db");
    if (const char* data = std::getenv("QOR_FUZZ_DATA"))
      if (fs::is_directory(fs::path(data) / "gfx")) fs::create_directory_symlink(fs::path(data) / "gfx", dir / "gfx");
    Open();
    LoadStartupFonts();
    TheGameTimer = &timer;
  }
  // The display is opened for each input and shut after it: closing the screen resets the
  // mode, and the images of earlier modes are freed only at shutdown.
  void Open() {
    qortest::StartNullDisplay(backend, 1024, 768);
    if (!Display::SetMode(1024, 768, 16, false)) std::abort();
  }
  void Close() {
    for (auto& font : StartupFontObjects) font.ClearCharPictures();
    qortest::CloseNullDisplay();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen screen;
  if (!MainWindow) screen.Open();
  const std::string path = fuzzsupport::DataFolder() + "/db/credits.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  platform::ClearPathCache();
  {
    CreditsScreen credits(nullptr);
    credits.ignoreCount = 0;
    SimpleEvent tick(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
    // Enough frames to scroll several short rows through the window and start again.
    for (int frame = 0; frame < 64; ++frame) credits.Update(&tick);
    credits.Draw(0);
  }
  screen.Close();
  fuzzsupport::TrimLogs();
  return 0;
}
