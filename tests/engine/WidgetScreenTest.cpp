// A small widget screen drawn headless with the sample data's fonts and pictures; its
// checksum catches any change in what the toolkit draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/Button.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"

namespace {

using namespace enginetest;

// Xors each byte in and then multiplies, so the order of the bytes counts as well as their values.
// A row is read only up to width * bytesPerPixel, which keeps the padding up to pitch out of the
// result.
uint64_t Checksum(const CImageBase& image) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width * image.bytesPerPixel; ++x) {
      h ^= image.surface[size_t(y) * image.pitch + x];
      h *= 1099511628211ull;
    }
  return h;
}

class WidgetScreenTest : public DisplayFixture {};

TEST_F(WidgetScreenTest, SampleFontsAndPicturesDrawTheSameScreen) {
  const std::filesystem::path data = QOR_TEST_DATA_DIR;
  // Without the sample data the test is skipped, not failed.
  if (!std::filesystem::exists(data / "gfx" / "fonts" / "eurostilecond14.bmp"))
    GTEST_SKIP() << "no sample data";
  OpenDisplay();
  platform::SetDataRoot(data.string());
  LoadStartupFonts();
  Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->HasGlyphs());
  CImage* screen = Display::backBuffer;
  ASSERT_NE(screen, nullptr);
  // Gives the pixels that no widget touches a known value, since the checksum covers the whole
  // buffer.
  screen->Fill(RgbTo16(40, 60, 80));

  DrawableList windows;
  auto* list = new WidgetList(200, 100, 2, 0);
  list->SetPosition(40, 40);
  for (int i = 0; i < 12; ++i) list->AddTextItem(("Province " + std::to_string(i)).c_str(), i, i % 3 != 0, {});
  list->AddWrappedText("A longer line of text that the list wraps over \xA7Rseveral\xA7\xA7 items.", RgbTo16(255, 255, 0));
  list->ScrollToTop();
  list->ScrollDown();
  windows.AddTail(list);
  auto* button = new Button("OK", font, 1, 'o', RgbTo16(90, 90, 90), RgbTo16(255, 255, 255));
  button->SetPosition(300, 60);
  windows.AddTail(button);
  windows.Draw(0);
  GetFont("gfx\\fonts\\eurostilecond24bold.bmp")
      ->DrawTextShadowed("Qor 50% %900blue\\nnext", 300, 120, screen, RgbTo16(255, 255, 255));
  GetFont("gfx\\fonts\\arial8.bmp")->DrawTextCentered("small print", 512, 400, screen, RgbTo16(0, 255, 255));

  // A failure prints the new checksum in hex. Any wanted change in fonts, pictures or drawing
  // needs this constant replaced.
  EXPECT_EQ(Checksum(*screen), 0xf4d79469d5ba9494ull) << std::hex << Checksum(*screen);
  // The startup fonts are globals that outlive the test, so their glyph pictures are dropped here,
  // before the fixture's teardown.
  for (auto& f : StartupFontObjects) f.ClearCharPictures();
}

}  // namespace
