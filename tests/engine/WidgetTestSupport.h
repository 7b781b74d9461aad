#pragma once
// A display on the null backend with a game timer, a small font and a few button and
// scroll-bar pictures written into the test's own data folder.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/SharedImage.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "support/ScopedService.h"

namespace enginetest {

// A font bitmap W wide with 223 cells of H rows, all background (255), cells edited by
// character code.
struct FontBitmap {
  int32_t w, h;
  std::vector<std::vector<uint8_t>> rows;
  FontBitmap(int32_t width, int32_t height, int32_t cells = 223)
      : w(width), h(height), rows(size_t(cells) * height, std::vector<uint8_t>(width, 255)) {}
  uint8_t& At(uint8_t code, int x, int y) { return rows[size_t(code - 0x21) * h + y][x]; }
  // Ink of a level over every row of the first `width` columns.
  void Block(uint8_t code, int width, uint8_t level = 1) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < width; ++x) At(code, x, y) = level;
  }
  std::vector<uint8_t> Bmp() const {
    BmpLayout s;
    s.width = w;
    s.height = int32_t(rows.size());
    s.colours = GreyTable();
    s.pixelData = Rows8(rows);
    return MakeBmp(s);
  }
};

// Glyph widths of the test font (cell 8 x 10): most characters 6, '.' 2, '%' 5,
// '\' 4, the escape byte 7; 'x' is one ink pixel in a 3-pixel advance.
inline FontBitmap TestFontBitmap() {
  FontBitmap f(8, 10);
  for (int c = 0x21; c <= 0xFF; ++c) f.Block(uint8_t(c), 6);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 8; ++x) {
      f.At('.', x, y) = 255;
      f.At('%', x, y) = 255;
      f.At('\\', x, y) = 255;
      f.At(0xA7, x, y) = 255;
      f.At('x', x, y) = 255;
    }
  f.Block('.', 2);
  f.Block('%', 5);
  f.Block('\\', 4);
  f.Block(0xA7, 7);
  f.At('x', 0, 0) = 1;
  f.At('x', 2, 0) = 0;
  return f;
}

// 24-bit picture of `frames` frames side by side, frame k filled with colour (k * 40, 0, 0)
// except a key-green column at x = 0 of every frame.
inline std::vector<uint8_t> FramesBmp(int32_t frameWidth, int32_t h, int32_t frames) {
  BmpLayout s;
  s.width = frameWidth * frames;
  s.height = h;
  s.bits = 24;
  const size_t row = (size_t(s.width) * 3 + 3) & ~size_t{3};
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> line(row, 0);
    for (int x = 0; x < s.width; ++x) {
      const int k = x / frameWidth;
      const bool key = x % frameWidth == 0;
      line[x * 3] = 0;
      line[x * 3 + 1] = key ? 255 : 0;
      line[x * 3 + 2] = key ? 0 : uint8_t(40 + k * 40);
    }
    s.pixelData.insert(s.pixelData.end(), line.begin(), line.end());
  }
  return MakeBmp(s);
}

class WidgetFixture : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    OpenDisplay();
    timer = std::make_unique<GameTimer>();
    timerService.emplace(TheGameTimer, timer.get());
    inputService.emplace(TheInputState, InputState());
    WriteFile(dir / "gfx" / "fonts" / "test.bmp", TestFontBitmap().Bmp());
    ASSERT_TRUE(font.Load("gfx\\fonts\\test.bmp", 10));
    WriteFile(dir / "gfx" / "dummy.bmp", FramesBmp(8, 8, 1));
    WriteFile(dir / "gfx" / "btn.bmp", FramesBmp(20, 10, 4));
    WriteFile(dir / "gfx" / "arrow.bmp", FramesBmp(10, 10, 4));
    WriteFile(dir / "gfx" / "bar.bmp", FramesBmp(10, 6, 4));
  }
  void TearDown() override {
    TheScheduler->RunInput();
    inputService.reset();
    timerService.reset();
    DisplayFixture::TearDown();
  }

  static std::unique_ptr<CKQEvent> Mouse(uint16_t type, int32_t x, int32_t y, uint32_t param = 0) {
    return std::unique_ptr<CKQEvent>(MakeInputEvent(type, 0, param, x, y));
  }
  static std::unique_ptr<CKQEvent> Key(int32_t code) {
    return std::unique_ptr<CKQEvent>(MakeInputEvent(CKQEVT_KEYUP, code, 0, 0, 0));
  }
  static std::unique_ptr<CKQEvent> Tick() {
    return std::make_unique<SimpleEvent>(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
  }

  std::unique_ptr<GameTimer> timer;
  std::optional<ScopedService<GameTimer>> timerService;
  std::optional<ScopedValue<InputState>> inputService;
  Font font;
};

}  // namespace enginetest
