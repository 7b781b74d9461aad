// The bars of counters and building sites, and the battle strip of the combat panels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/SharedImage.h"
#include "military/BattleProgressBar.h"
#include "military/ProgressBarSprite.h"
#include "platform/PathResolver.h"
#include "support/Bmp8.h"
#include "support/TestDir.h"

namespace {

// It must differ from the bar's background colour. Rows tests for the fill first, so with equal
// values the whole inside would read as filled.
constexpr uint8_t kColour = 77;

// Row by row, the bar's palette indices.
std::vector<std::string> Rows(const ProgressBarSprite& bar) {
  std::vector<std::string> rows;
  const SharedImage& im = *bar.image;
  for (int32_t y = 0; y < im.height; ++y) {
    std::string row;
    for (int32_t x = 0; x < im.width; ++x) {
      // Rows lie pitch bytes apart, which need not equal the width.
      const uint8_t v = im.surface[static_cast<size_t>(y) * im.pitch + x];
      row.push_back(v == kColour ? '#' : (v == bar.backgroundColour ? '.' : ' '));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(ProgressBarSprite, FillsInsideTheBorderAndNeverLess2Pixels) {
  struct Case {
    int32_t w, h, border, percent;
    int32_t filled;  // -1: nothing painted at all
  } cases[] = {
      {44, 7, 2, 0, 2},     // 0 still shows
      {44, 7, 2, 50, 20},   // (44 - 4) x 50 / 100
      {44, 7, 2, 100, 40},  // the whole inside
      {44, 7, 2, 250, 40},  // above 100 is 100
      {44, 7, 2, -5, 2},
      {20, 20, 6, 100, 8},  // a wide border: the fill stops at the frame
      {20, 20, 6, 10, 2},
      {44, 7, 4, 100, -1},  // no row inside the border
  };
  for (const Case& c : cases) {
    ProgressBarSprite bar(c.w, c.h, c.border);
    // The offsets are half the size, rounded down: 22 and 3 for a bar of 44 x 7.
    EXPECT_EQ(bar.imageOffsetX, c.w / 2);
    EXPECT_EQ(bar.imageOffsetY, c.h / 2);
    bar.SetValue(c.percent, kColour);
    const std::vector<std::string> rows = Rows(bar);
    for (int32_t y = 0; y < c.h; ++y) {
      // The expected row starts blank, and only cells inside the border become fill or background.
      // With height 7 and border 4 no row satisfies both y >= 4 and y < 3, so the whole image must
      // stay blank. At 10 percent of 8 columns the share is 0.8, which the minimum raises to 2.
      std::string want(static_cast<size_t>(c.w), ' ');
      if (c.filled >= 0 && y >= c.border && y < c.h - c.border) {
        for (int32_t x = c.border; x < c.w - c.border; ++x) want[x] = x < c.border + c.filled ? '#' : '.';
      }
      EXPECT_EQ(rows[y], want) << c.w << "x" << c.h << " border " << c.border << " at " << c.percent << "% row " << y;
    }
  }
}

TEST(ProgressBarSprite, StatusAndCountryColoursComeFromTheirTables) {
  ProgressBarSprite bar(44, 7, 2);
  bar.SetValueWithStatusColour(100, 9);  // beyond red is red
  // Row 2, column 2 is the first pixel inside a border of 2, so it carries the fill colour. Status
  // 9 is held to 4, the red entry.
  EXPECT_EQ(bar.image->surface[2 * bar.image->pitch + 2], ProgressBarSprite::GetStatusColour(4));
  bar.SetValueWithCountryColour(100, 99999);  // no such country: the first entry
  EXPECT_EQ(bar.image->surface[2 * bar.image->pitch + 2], ProgressBarSprite::GetCountryColourIndex(0));
}

// Draws the strip from small pictures in plain red, blue and green, so each column can be told by
// its colour.
class BattleStrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pixel format is global, so it is saved before the change and put back in TearDown.
    savedFormat = Display::pixelFormat;
    Display::pixelFormat = kFormat565;
    root = qortest::FreshDir();
    platform::SetDataRoot(root.string());
    // Paths found under the former root must be forgotten, or the loader could be sent there. The
    // pictures are written before LoadImages reads them.
    platform::ClearPathCache();
    Put("gfx/interface/battle_progress A.bmp", qortest::Bmp8(kWidth, 6, 10, 255, 0, 0));
    Put("gfx/interface/battle_progress B.bmp", qortest::Bmp8(kWidth, 6, 10, 0, 0, 255));
    Put("gfx/interface/battle_progress marker.bmp", qortest::Bmp8(4, 6, 10, 0, 255, 0));
    BattleProgressBar::LoadImages();
  }
  void TearDown() override {
    BattleProgressBar::FreeImages();
    platform::SetDataRoot(".");
    platform::ClearPathCache();
    Display::pixelFormat = savedFormat;
  }
  // Binary mode keeps bytes that look like line ends unchanged. The stream closes at the end of
  // the statement, so the file is complete when the images are loaded.
  void Put(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
  // The bar's columns as A, B, marker or other.
  static std::string Columns(const BattleProgressBar& bar, uint16_t a, uint16_t b, uint16_t m) {
    std::string s;
    for (int32_t x = 0; x < bar.image->width; ++x) {
      const uint16_t v = reinterpret_cast<const uint16_t*>(bar.image->surface)[x];
      s.push_back(v == a ? 'A' : v == b ? 'B' : v == m ? 'm' : '?');
    }
    return s;
  }
  static constexpr int32_t kWidth = 40;
  std::filesystem::path root;
  int32_t savedFormat = 0;
};

TEST_F(BattleStrip, TheShareSplitsThePicturesAndAFullShareLeavesASliverOfB) {
  BattleProgressBar bar;
  ASSERT_EQ(bar.GetWidth(), kWidth);
  // The colours are taken from the drawn bar, not computed, so the test needs no knowledge of how
  // they convert to 565. Share 0 gives the marker and B, share 0.5 gives A.
  bar.Draw(0.0f);
  // At share 0 the marker sits at the left and B covers the rest.
  const uint16_t b = reinterpret_cast<const uint16_t*>(bar.image->surface)[kWidth - 1];
  const uint16_t m = reinterpret_cast<const uint16_t*>(bar.image->surface)[0];
  bar.Draw(0.5f);
  const uint16_t a = reinterpret_cast<const uint16_t*>(bar.image->surface)[0];
  // Columns can only tell the parts apart if the three colours differ.
  ASSERT_NE(a, b);
  ASSERT_NE(a, m);
  ASSERT_NE(b, m);
  // The marker takes 4 of the 40 columns and the share splits the other 36: 18 and 18.
  EXPECT_EQ(Columns(bar, a, b, m), std::string(18, 'A') + "mmmm" + std::string(18, 'B'));
  // At full share the last column must still be B. The first 30 must be A, and the columns between
  // are left open.
  bar.Draw(1.0f);
  const std::string full = Columns(bar, a, b, m);
  EXPECT_EQ(full.back(), 'B') << full;
  EXPECT_EQ(full.substr(0, 30), std::string(30, 'A')) << full;
  // A share below zero draws the same as 0.
  bar.Draw(-3.0f);
  EXPECT_EQ(Columns(bar, a, b, m), "mmmm" + std::string(kWidth - 4, 'B'));
}

}  // namespace
