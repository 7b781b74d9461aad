/*
 * Gives front-end tests a working program environment and helpers for input events, data files and
 * pixels. SetUp goes from data folder to display, fonts, texts and services, because the later
 * steps read through the data root set earlier. TearDown releases them again and leaves the data
 * root at the current folder. The helpers build the same event classes the screens receive, so
 * tests can call Update directly.
 */
#pragma once
// A data folder made of the sample data (linked) with a db folder of its own, the
// display on the null backend, the sample fonts and language texts, and a game timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "platform/DisplayBackend.h"
#include "platform/PathResolver.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainWindow.h"
#include "support/DataFolder.h"
#include "support/NullDisplay.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"

namespace frontendtest {

class FrontEndFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path sample(QOR_TEST_DATA_DIR);
    // Skipping here leaves backend null, and TearDown uses that to know there is nothing to undo.
    if (!fs::exists(sample / "gfx" / "fonts" / "eurostilecond14.bmp")) GTEST_SKIP() << "no sample data";
    dir = qortest::FreshDir();
    // The db folder is not linked: tests such as the credits ones write there and need it empty.
    for (const auto& entry : fs::directory_iterator(sample))
      if (entry.is_directory() && entry.path().filename() != "db")
        fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    fs::create_directories(dir / "db");
    platform::SetDataRoot(dir.string());
    // Paths found under the previous root would otherwise still be used.
    platform::ClearPathCache();
    OpenDisplay(1024, 768);
    LoadStartupFonts();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    timer = std::make_unique<GameTimer>();
    timerService.emplace(TheGameTimer, timer.get());
    inputService.emplace(TheInputState, InputState());
    DebugFlag = 0;
    ModFolder[0] = '\0';
  }

  // Shuts down any open display first, so a test can call it again for another size.
  void OpenDisplay(int w, int h) {
    Display::Shutdown();
    qortest::StartNullDisplay(backend, w, h);
    ASSERT_TRUE(Display::SetMode(w, h, 16, false));
  }

  void TearDown() override {
    if (!backend) return;
    FreeFrontEndShadows();
    for (auto& f : StartupFontObjects) f.ClearCharPictures();
    platform::WindowMessage m;
    // Empties the message queue, so leftover messages don't reach the next test.
    while (PeekMainMessage(m)) {
    }
    // The services are withdrawn while the timer object still exists; the timer itself goes with
    // the fixture.
    inputService.reset();
    timerService.reset();
    qortest::CloseNullDisplay();
    DebugFlag = 0;
    ModFolder[0] = '\0';
    platform::SetDataRoot(".");
  }

  // The sample's folders are linked: the file is written in a private copy of its folder.
  void WriteData(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path file = qortest::PrivateDataFile(dir, rel);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    // A name looked up before the file existed, or before its folder became private, has to be
    // searched for again.
    platform::ClearPathCache();
  }

  static uint16_t& Pixel(CImageBase& image, int x, int y) {
    // Pitch is the length of a row in bytes, so the row offset is added before the cast to 16-bit
    // pixels. With a pitch of 2048, pixel (3, 2) lies at byte 4096 + 6.
    return reinterpret_cast<uint16_t*>(image.surface + static_cast<size_t>(y) * image.pitch)[x];
  }
  static uint16_t& Screen(int x, int y) { return Pixel(*Display::backBuffer, x, y); }

  static std::unique_ptr<CKQEvent> Mouse(uint16_t type, int32_t x, int32_t y) {
    return std::unique_ptr<CKQEvent>(MakeInputEvent(type, 0, 0, x, y));
  }
  // Makes a key release, the event the screens act on in these tests; no press comes before it.
  static std::unique_ptr<CKQEvent> Key(int32_t code) {
    return std::unique_ptr<CKQEvent>(MakeInputEvent(CKQEVT_KEYUP, code, 0, 0, 0));
  }
  static std::unique_ptr<CKQEvent> Tick() {
    return std::make_unique<SimpleEvent>(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::NullDisplayBackend> backend;
  std::unique_ptr<GameTimer> timer;
  std::optional<ScopedService<GameTimer>> timerService;
  std::optional<ScopedValue<InputState>> inputService;
};

}  // namespace frontendtest
