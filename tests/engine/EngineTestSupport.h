#pragma once
// Small BMP fixtures written on the fly and a display on the null backend.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "platform/DisplayBackend.h"
#include "platform/PathResolver.h"
#include "support/NullDisplay.h"
#include "support/TestDir.h"

namespace enginetest {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BMP file: headers, an optional colour table, then rows as given (bottom-up, padded).
struct BmpLayout {
  int32_t width = 1, height = 1;
  uint16_t bits = 8;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  std::vector<std::array<uint8_t, 4>> colours;  // blue, green, red, reserved
  std::vector<uint8_t> pixelData;               // as stored in the file
};

inline std::vector<uint8_t> MakeBmp(const BmpLayout& s) {
  std::vector<uint8_t> b;
  const uint32_t offset = 14 + s.infoSize + uint32_t(s.colours.size()) * 4;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + uint32_t(s.pixelData.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, s.infoSize);
  Put32(b, uint32_t(s.width));
  Put32(b, uint32_t(s.height));
  Put16(b, 1);
  Put16(b, s.bits);
  Put32(b, s.compression);
  Put32(b, 0);
  Put32(b, 2834);
  Put32(b, 2834);
  Put32(b, uint32_t(s.colours.size()));
  Put32(b, 0);
  b.resize(14 + s.infoSize, 0);
  for (auto& c : s.colours) b.insert(b.end(), c.begin(), c.end());
  b.insert(b.end(), s.pixelData.begin(), s.pixelData.end());
  return b;
}

// Rows given top-down, one byte per pixel, padded to 4 bytes and stored bottom-up.
inline std::vector<uint8_t> Rows8(const std::vector<std::vector<uint8_t>>& rowsTopDown) {
  std::vector<uint8_t> out;
  for (auto it = rowsTopDown.rbegin(); it != rowsTopDown.rend(); ++it) {
    std::vector<uint8_t> row = *it;
    row.resize((row.size() + 3) & ~size_t{3}, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A grey-ramp colour table: entry i is (i, i, i), with a few named colours.
inline std::vector<std::array<uint8_t, 4>> GreyTable() {
  std::vector<std::array<uint8_t, 4>> t(256);
  for (int i = 0; i < 256; ++i) t[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  return t;
}

inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  platform::ClearPathCache();
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 24-bit rows: every pixel (r, g, b), rows padded.
inline std::vector<uint8_t> Rows24(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t bl) {
  std::vector<uint8_t> out;
  const size_t row = (size_t(w) * 3 + 3) & ~size_t{3};
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> line(row, 0);
    for (int x = 0; x < w; ++x) {
      line[x * 3] = bl;
      line[x * 3 + 1] = g;
      line[x * 3 + 2] = r;
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

inline uint16_t& Pixel16(CImageBase& img, int x, int y) {
  return reinterpret_cast<uint16_t*>(img.surface + size_t(y) * img.pitch)[x];
}
inline uint8_t& Pixel8(CImageBase& img, int x, int y) { return img.surface[size_t(y) * img.pitch + x]; }

// A data folder of its own, a screen palette, and the display on a null backend.
class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    std::vector<uint8_t> act(768);
    for (int i = 0; i < 256; ++i) act[i * 3] = act[i * 3 + 1] = act[i * 3 + 2] = uint8_t(i);
    WriteFile(dir / "gfx" / "palette" / "palette.act", act);
    Display::pixelFormat = kFormat565;
    Display::colorKey = 0x07E0;
  }

  // The dummy picture every failed load falls back to: 6x5, magenta.
  void WriteDummyPicture() {
    BmpLayout dummy;
    dummy.width = 6;
    dummy.height = 5;
    dummy.bits = 24;
    dummy.pixelData = Rows24(6, 5, 255, 0, 255);
    WriteFile(dir / "gfx" / "dummy.bmp", MakeBmp(dummy));
  }

  void OpenDisplay(platform::PixelMasks masks = platform::kMasks565, bool windowed = false, int w = 1024,
                   int h = 768) {
    backend = std::make_unique<platform::NullDisplayBackend>(w, h, masks);
    MainWindow = backend.get();
    WindowedFlag = windowed ? 1 : 0;
    AppActiveFlag = 1;
    Display::Init(false);
    modeResult = Display::SetMode(w, h, 16, windowed);
  }

  void TearDown() override {
    qortest::CloseNullDisplay();
    WindowedFlag = 0;
    Display::pixelFormat = kFormat565;
    Display::colorKey = 0x07E0;
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::NullDisplayBackend> backend;
  bool modeResult = false;
};

}  // namespace enginetest
