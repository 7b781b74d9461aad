/*
 * Checks that engraving a caption changes the picture of one button and leaves another button made
 * from the same file alone. The second button serves as the untouched reference: pixels that
 * differ between the two are the caption's ink.
 */
#include "engine/EngravedText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DialogTestSupport.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/CImageBase.h"

namespace {

class EngravedTextTest : public dialogtest::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    WidgetFixture::TearDown();
  }
  static uint16_t Pixel(CImageBase& image, int x, int y) {
    // The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
    return reinterpret_cast<uint16_t*>(image.surface + static_cast<size_t>(y) * image.pitch)[x];
  }
};

TEST_F(EngravedTextTest, CaptionsGoIntoEachFrameOfOneButtonOnly) {
  Font* font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  ASSERT_NE(font, nullptr);
  Button engraved("GFX\\interface\\frontend\\btn_frontend_big.bmp", 0, 0);
  Button plain("GFX\\interface\\frontend\\btn_frontend_big.bmp", 0, 0);
  ASSERT_EQ(engraved.image, plain.image);
  // Both buttons share one image until this call gives the first its own copy. Without it the
  // caption would land in the reference too, and no pixel would differ.
  engraved.ReloadImage();
  ASSERT_NE(engraved.image, plain.image);
  DrawEngravedText("FEMAINBTN_CREDITS", &engraved, font);
  CImageBase& picture = *engraved.image;
  const int frame = picture.width / 4;
  // One text colour for each of the four frames, matched exactly.
  const uint16_t colours[4] = {RgbTo16(0, 0, 0), RgbTo16(128, 128, 128), RgbTo16(128, 128, 128),
                               RgbTo16(255, 255, 255)};
  for (int k = 0; k < 4; ++k) {
    int inked = 0, changed = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = k * frame; x < (k + 1) * frame; ++x) {
        inked += Pixel(picture, x, y) == colours[k];
        changed += Pixel(picture, x, y) != Pixel(*plain.image, x, y);
      }
    EXPECT_GT(inked, 30) << "frame " << k;
    EXPECT_GT(changed, 30) << "frame " << k;
  }
  // Centred: the caption's ink sits in the middle of frame 0.
  int left = frame, right = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < frame; ++x)
      if (Pixel(picture, x, y) != Pixel(*plain.image, x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // The changed count above proves that there is ink; this only measures where it sits.
  EXPECT_NEAR((left + right) / 2, frame / 2, 3);
}

}  // namespace
