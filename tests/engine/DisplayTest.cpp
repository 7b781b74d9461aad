/*
 * Checks the path of a picture from the 16-bit back buffer through Present, PresentRect and the
 * cursor drawing to the frame a null backend receives. Tests open a display, paint the back
 * buffer, present it, and read lastFrame and lastChanged. The first is the picture as shown, the
 * second the rectangle reported as different. Display state is static, so what a test changes in
 * it by hand can reach the next one. Mode setup, screenshots and the rebuild after losing
 * activation are covered too.
 */
#include "engine/Display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DirectDrawDevice.h"
#include "engine/PresentUnchanged.h"
#include "engine/WindowHost.h"
#include "EngineTestSupport.h"
#include "support/ScopedSeams.h"

using namespace enginetest;

namespace {

struct RgbCase {
  uint32_t format;
  int r, g, b;
  uint16_t expected;
};

// Channels are clamped to 255 and then lose their low bits. In 5-6-5, 8, 4, 8 is the smallest
// colour with every channel at one: 0x0800 + 0x0020 + 0x0001 = 0x0821, while 7, 3, 7 falls to
// black. An unsupported format gives 0.
TEST(RgbTo16, BothFormatsAndClamping) {
  const RgbCase cases[] = {
      {kFormat565, 300, 255, 0, 0xFFE0}, {kFormat555, 300, 255, 0, 0x7FE0},
      {kFormat565, 255, 255, 255, 0xFFFF}, {kFormat555, 255, 255, 255, 0x7FFF},
      {kFormat565, 0, 255, 0, 0x07E0},   {kFormat555, 0, 255, 0, 0x03E0},
      {kFormat565, 7, 3, 7, 0x0000},     {kFormat565, 8, 4, 8, 0x0821},
      {kFormat555, 8, 8, 8, 0x0421},     {kFormatUnsupported, 255, 255, 255, 0},
  };
  for (const auto& c : cases) {
    Display::pixelFormat = c.format;
    EXPECT_EQ(RgbTo16(c.r, c.g, c.b), c.expected) << c.format << " " << c.r << "," << c.g << "," << c.b;
  }
  // The format is static, so it is put back for the tests that follow.
  Display::pixelFormat = kFormat565;
}

using DisplayTest = DisplayFixture;

TEST_F(DisplayTest, GreenMaskDecidesFormatAndColourKey) {
  OpenDisplay(platform::kMasks555);
  EXPECT_TRUE(modeResult);
  EXPECT_EQ(Display::pixelFormat, kFormat555);
  // The colour key is pure green in the current format: 0x03E0 here, against 0x07E0 in 5-6-5.
  EXPECT_EQ(Display::colorKey, 0x03E0u);
  EXPECT_EQ(RgbTo16(255, 0, 0), 0x7C00);
  EXPECT_EQ(GetScreenWidth(), 1024);
  EXPECT_EQ(GetScreenHeight(), 768);
  EXPECT_EQ(GetScreenBytesPerPixel(), 2);
  EXPECT_EQ(GetScreenByteSize(), GetScreenPitch() * 768);
}

TEST_F(DisplayTest, UnknownGreenMaskFailsTheMode) {
  // Four bits of green match neither known layout. The mode is refused, and colour conversion and
  // screenshots then fail quietly instead of using a wrong layout.
  OpenDisplay(platform::PixelMasks{16, 0xF000, 0x0F00, 0x00F0});
  EXPECT_FALSE(modeResult);
  EXPECT_EQ(Display::pixelFormat, kFormatUnsupported);
  EXPECT_EQ(RgbTo16(255, 255, 255), 0);
  EXPECT_FALSE(Display::SaveScreenshot());
}

TEST_F(DisplayTest, SetModeWithoutDeviceFails) {
  // Without a window Init has nothing to build the device on, so SetMode must return false.
  MainWindow = nullptr;
  Display::Init(false);
  EXPECT_FALSE(Display::deviceReady);
  EXPECT_FALSE(Display::SetMode(1024, 768, 16, true));
}

TEST_F(DisplayTest, PresentShowsTheBackBufferFullScreen) {
  OpenDisplay();
  ASSERT_TRUE(modeResult);
  Display::backBuffer->Fill(0x1234);
  Pixel16(*Display::backBuffer, 1023, 767) = 0xABCD;
  Display::Present();
  ASSERT_EQ(backend->presentCount, 1);
  // Asserted rather than expected, because the frame is indexed with this width below.
  ASSERT_EQ(backend->lastWidth, 1024);
  EXPECT_EQ(backend->lastFrame[0], 0x1234);
  EXPECT_EQ(backend->lastFrame[1024 * 768 - 1], 0xABCD);

  // While the application is inactive Present returns without reaching the backend, so the count
  // stays at 1. The flag is global and is set back afterwards.
  AppActiveFlag = 0;
  Display::Present();
  EXPECT_EQ(backend->presentCount, 1);
  AppActiveFlag = 1;
}

TEST_F(DisplayTest, WindowedPresentStartsInsideTheFrame) {
  backend = std::make_unique<platform::NullDisplayBackend>(1280, 1024);
  // The window is 1032 wide, 8 more than the picture, and the picture starts half of that inside:
  // 100 + 4 = 104. From the top come caption and frame: 50 + 19 + 3 = 72.
  backend->windowRect = {100, 50, 1132, 845};
  backend->captionHeight = 19;
  backend->dialogFrameHeight = 3;
  MainWindow = backend.get();
  WindowedFlag = 1;
  Display::Init(false);
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, true));
  // Windowed, the screen image is the whole screen the window sits on.
  EXPECT_EQ(Display::screenImage->width, 1280);
  Display::backBuffer->Fill(0x0101);
  Pixel16(*Display::backBuffer, 0, 0) = 0xF00F;
  Display::Present();
  EXPECT_EQ(Display::presentRect.left, 104);
  EXPECT_EQ(Display::presentRect.top, 72);
  ASSERT_EQ(backend->lastWidth, 1280);
  EXPECT_EQ(backend->lastFrame[72 * 1280 + 104], 0xF00F);
  EXPECT_EQ(backend->lastFrame[72 * 1280 + 103], 0);
  EXPECT_EQ(backend->lastFrame[72 * 1280 + 105], 0x0101);
  // The picture ends before column 104 + 1024 = 1128 and row 72 + 768 = 840, so 1127, 839 is its
  // last pixel and its neighbours stay 0.
  EXPECT_EQ(backend->lastFrame[839 * 1280 + 1127], 0x0101);
  EXPECT_EQ(backend->lastFrame[839 * 1280 + 1128], 0);
  EXPECT_EQ(backend->lastFrame[840 * 1280 + 1127], 0);

  // A window moved partly off the screen: the picture is cut at the screen's edge.
  backend->windowRect = {1000, 900, 2032, 1695};
  // The picture now starts at 1004, 922, so the last screen pixel 1279, 1023 shows picture pixel
  // 275, 101 and the rest is cut away.
  Display::Present();
  EXPECT_EQ(backend->lastFrame[1023 * 1280 + 1279], 0x0101);
}

TEST_F(DisplayTest, PresentRectCopiesOnlyThatRectangle) {
  OpenDisplay();
  Display::backBuffer->Fill(0x1111);
  Display::Present();
  Display::backBuffer->Fill(0x2222);
  // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 39 are copied, while column 30
  // and row 40 keep the old colour.
  Display::PresentRect(Rect{10, 20, 30, 40});
  EXPECT_EQ(backend->lastFrame[20 * 1024 + 10], 0x2222);
  EXPECT_EQ(backend->lastFrame[39 * 1024 + 29], 0x2222);
  EXPECT_EQ(backend->lastFrame[40 * 1024 + 10], 0x1111);
  EXPECT_EQ(backend->lastFrame[20 * 1024 + 30], 0x1111);
  // The backend hears that only the rectangle changed; what it shows is still the whole picture.
  EXPECT_EQ(backend->lastChanged.left, 10);
  EXPECT_EQ(backend->lastChanged.top, 20);
  EXPECT_EQ(backend->lastChanged.right, 30);
  EXPECT_EQ(backend->lastChanged.bottom, 40);
  // A rectangle reaching past the screen is cut to it.
  Display::backBuffer->Fill(0x3333);
  Display::PresentRect(Rect{1000, 700, 1100, 800});
  EXPECT_EQ(backend->lastChanged.right, 1024);
  EXPECT_EQ(backend->lastChanged.bottom, 768);
  EXPECT_EQ(backend->lastFrame[767 * 1024 + 1023], 0x3333);
  EXPECT_EQ(backend->lastFrame[699 * 1024 + 1023], 0x1111);
  // The earlier rectangle is still shown, since a partial present adds to the picture and does not
  // replace it.
  EXPECT_EQ(backend->lastFrame[20 * 1024 + 10], 0x2222);
}

TEST_F(DisplayTest, PresentingWholeRowsShowsOnlyWhatDiffersFromTheShownPicture) {
  OpenDisplay();
  Display::backBuffer->Fill(0x1111);
  Display::Present();
  // Rows 600-767 of the strip: only a few pixels of rows 650 and 700 differ, and row 500 outside the
  // strip differs too but must stay as it is shown.
  Pixel16(*Display::backBuffer, 100, 650) = 0x2222;
  Pixel16(*Display::backBuffer, 301, 700) = 0x3333;
  Pixel16(*Display::backBuffer, 5, 500) = 0x4444;
  // The bottom is exclusive, so this compares rows 600 to 766. Row 767 is left out, which the
  // later steps rely on.
  Display::PresentRect(Rect{0, 600, 1024, 767});
  EXPECT_EQ(backend->lastFrame[650 * 1024 + 100], 0x2222);
  EXPECT_EQ(backend->lastFrame[700 * 1024 + 301], 0x3333);
  EXPECT_EQ(backend->lastFrame[500 * 1024 + 5], 0x1111);
  EXPECT_EQ(Pixel16(*Display::screenImage, 5, 500), 0x1111);
  // Rows are reported exactly, 650 up to but not including 701. The columns may be reported wider
  // than the changed pixels 100 and 301, so only the bounds are checked.
  EXPECT_LE(backend->lastChanged.left, 100);
  EXPECT_GE(backend->lastChanged.right, 302);
  EXPECT_EQ(backend->lastChanged.top, 650);
  EXPECT_EQ(backend->lastChanged.bottom, 701);
  // The same rows again: nothing differs, nothing is shown anew.
  Display::PresentRect(Rect{0, 600, 1024, 767});
  // A left edge not below the right one means an empty rectangle.
  EXPECT_GE(backend->lastChanged.left, backend->lastChanged.right);
  // The strip's last row is outside the rectangle; rows past the screen are cut.
  Pixel16(*Display::backBuffer, 0, 767) = 0x5555;
  Display::PresentRect(Rect{0, 600, 1024, 767});
  EXPECT_EQ(backend->lastFrame[767 * 1024], 0x1111);
  Display::PresentRect(Rect{0, 760, 1024, 900});
  EXPECT_EQ(backend->lastFrame[767 * 1024], 0x5555);
  EXPECT_EQ(backend->lastChanged.bottom, 768);
  for (int32_t y = 0; y < 768; ++y) {
    // Row 500 was changed in the back buffer but lay outside each rectangle presented, so it is
    // the one row where the two pictures differ.
    if (y == 500) continue;
    for (int32_t x = 0; x < 1024; ++x)
      ASSERT_EQ(Pixel16(*Display::screenImage, x, y), Pixel16(*Display::backBuffer, x, y)) << x << "," << y;
  }
}

// The backend is told which part of the picture changed since the last present, and what it
// keeps of the pictures shown is always the whole back buffer.
TEST_F(DisplayTest, PresentTellsTheBackendWhatChanged) {
  OpenDisplay();
  Display::backBuffer->Fill(0x1111);
  Display::Present();
  EXPECT_EQ(backend->lastChanged.right, 1024) << "a new surface is shown whole";
  struct Case {
    const char* what;
    Rect paint;  // filled with the colour; empty: nothing drawn
    uint16_t colour;
    platform::DisplayRect changed;
  } cases[] = {
      {"nothing drawn", {}, 0, {0, 0, 0, 0}},
      {"a small box", {10, 20, 30, 40}, 0x2222, {10, 20, 30, 40}},
      {"the same box drawn again", {10, 20, 30, 40}, 0x2222, {0, 0, 0, 0}},
      {"one pixel at the right edge", {1023, 767, 1024, 768}, 0x3333, {1023, 767, 1024, 768}},
      {"one pixel at the left edge", {0, 0, 1, 1}, 0x4444, {0, 0, 1, 1}},
      {"two boxes make one rectangle", {5, 100, 7, 101}, 0x5555, {5, 100, 7, 101}},
  };
  // The cases build on each other: the box drawn again counts as unchanged only because the case
  // before it already showed the same pixels. An empty paint rectangle runs neither loop.
  for (const Case& c : cases) {
    for (int y = c.paint.top; y < c.paint.bottom; ++y)
      for (int x = c.paint.left; x < c.paint.right; ++x) Pixel16(*Display::backBuffer, x, y) = c.colour;
    const int before = backend->presentCount;
    Display::Present();
    // The backend is called even when nothing changed; it then gets an empty rectangle.
    EXPECT_EQ(backend->presentCount, before + 1) << c.what;
    EXPECT_EQ(backend->lastChanged.left, c.changed.left) << c.what;
    EXPECT_EQ(backend->lastChanged.top, c.changed.top) << c.what;
    EXPECT_EQ(backend->lastChanged.right, c.changed.right) << c.what;
    EXPECT_EQ(backend->lastChanged.bottom, c.changed.bottom) << c.what;
    // Rows are compared one at a time because the pitch may be larger than the 1024 * 2 = 2048
    // bytes of pixels in a row.
    for (int y = 0; y < 768; ++y)
      ASSERT_EQ(std::memcmp(&backend->lastFrame[y * 1024], Display::backBuffer->surface + y * Display::backBuffer->pitch,
                            2048),
                0)
          << c.what << ", row " << y;
  }
  // Two boxes apart in one frame: one rectangle around both.
  Pixel16(*Display::backBuffer, 50, 60) = 0x0001;
  Pixel16(*Display::backBuffer, 700, 500) = 0x0002;
  Display::Present();
  // The far edges are one past the last changed pixel, 700 + 1 and 500 + 1.
  EXPECT_EQ(backend->lastChanged.left, 50);
  EXPECT_EQ(backend->lastChanged.top, 60);
  EXPECT_EQ(backend->lastChanged.right, 701);
  EXPECT_EQ(backend->lastChanged.bottom, 501);
  // A new mode shows its first picture whole.
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
  Display::backBuffer->Fill(0x1111);
  Display::Present();
  EXPECT_EQ(backend->lastChanged.right, 1024);
  EXPECT_EQ(backend->lastChanged.bottom, 768);
  EXPECT_EQ(backend->lastFrame[5 * 1024 + 5], 0x1111);
}

// A 4 x 4 cursor in 24 bits: red with a pure green (transparent) top-left pixel.
void WriteCursor(const std::filesystem::path& dir, const char* name) {
  BmpLayout s;
  s.width = 4;
  s.height = 4;
  s.bits = 24;
  s.pixelData = Rows24(4, 4, 255, 0, 0);
  // Top-left is the last stored row's first pixel.
  const size_t top = 3 * 12;
  // Rows are stored bottom up with 4 * 3 = 12 bytes each, a multiple of four and so without
  // padding. The top row therefore starts at byte 36, and its bytes run blue, green, red.
  s.pixelData[top] = 0;
  s.pixelData[top + 1] = 255;
  s.pixelData[top + 2] = 0;
  WriteFile(dir / "gfx" / "interface" / name, MakeBmp(s));
}

TEST_F(DisplayTest, SoftwareCursorInFullScreenOnly) {
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay();
  EXPECT_EQ(AddCursorImage("gfx\\interface\\cursor_active.bmp"), 1);
  // One image was added but the count is 2, because index 0 is kept for no cursor.
  EXPECT_EQ(Display::cursorCount, 2);
  backend->cursorX = 100;
  backend->cursorY = 200;
  Display::backBuffer->Fill(0x0000);

  // Index 0 and an index equal to the count draw no cursor.
  for (int index : {0, 2}) {
    SetCursorImage(index);
    Display::Present();
    EXPECT_EQ(backend->lastFrame[200 * 1024 + 101], 0) << index;
  }
  SetCursorImage(1);
  Display::Present();
  EXPECT_EQ(backend->lastFrame[200 * 1024 + 100], 0) << "transparent pixel";
  EXPECT_EQ(backend->lastFrame[200 * 1024 + 101], 0xF800);
  EXPECT_EQ(backend->lastFrame[203 * 1024 + 103], 0xF800);
  // The cursor is 4 pixels high, so it covers rows 200 to 203 and row 204 must stay black.
  EXPECT_EQ(backend->lastFrame[204 * 1024 + 103], 0);

  // Between frames the cursor moves on the shown picture and what it covered comes back.
  backend->cursorX = 500;
  // Moves the cursor without a new Present. Row 201 is read below because the cursor's own first
  // pixel, at 500, 200, is transparent.
  Display::UpdateCursor();
  EXPECT_EQ(backend->lastFrame[200 * 1024 + 101], 0);
  EXPECT_EQ(backend->lastFrame[201 * 1024 + 500], 0xF800);

  // Near the edge the cursor is cut to the screen.
  backend->cursorX = 1022;
  backend->cursorY = 767;
  Display::Present();
  // Only two pixels of the cursor's top row are on the screen: 1022 is the transparent one and
  // 1023 is red.
  EXPECT_EQ(backend->lastFrame[767 * 1024 + 1023], 0xF800);
}

// A frame that drew nothing shows what a whole present would: the cursor moved, the place it
// left put back; a back buffer made anew is presented whole.
TEST_F(DisplayTest, AnUnchangedFrameShowsWhatAWholePresentWould) {
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay();
  SetCursorImage(AddCursorImage("gfx\\interface\\cursor_active.bmp"));
  // The colour rises by 31 per column and 7 per row, so putting the background back even one pixel
  // off would show up in the comparison.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) Pixel16(*Display::backBuffer, x, y) = static_cast<uint16_t>(x * 31 + y * 7);
  backend->cursorX = 100;
  backend->cursorY = 200;
  Display::Present();
  struct Case {
    int x, y;
  } moves[] = {{102, 201}, {102, 201}, {900, 700}, {1022, 767}, {0, 0}};
  int lastX = 100, lastY = 200;
  for (const Case& c : moves) {
    const bool stays = c.x == lastX && c.y == lastY;
    backend->cursorX = lastX = c.x;
    backend->cursorY = lastY = c.y;
    const int count = backend->presentCount;
    PresentUnchangedBackBuffer();
    EXPECT_EQ(backend->presentCount, count + 1);
    // A cursor that stayed where it was changes nothing on the screen.
    if (stays) {
      EXPECT_TRUE(backend->lastChanged.left >= backend->lastChanged.right) << c.x << "," << c.y;
    } else {
      EXPECT_LT(backend->lastChanged.left, backend->lastChanged.right) << c.x << "," << c.y;
    }
    // The frame is copied before the full Present overwrites it, and both must match pixel for
    // pixel, cursor included.
    const std::vector<uint16_t> kept = backend->lastFrame;
    Display::Present();
    EXPECT_TRUE(kept == backend->lastFrame) << c.x << "," << c.y;
  }
  EXPECT_EQ(backend->lastFrame[201 * 1024 + 101], Pixel16(*Display::backBuffer, 101, 201)) << "the cursor left";
  // A new back buffer: shown whole.
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
  Display::backBuffer->Fill(0x0F0F);
  PresentUnchangedBackBuffer();
  EXPECT_EQ(backend->lastFrame[500 * 1024 + 500], 0x0F0F);
}

TEST_F(DisplayTest, NoSoftwareCursorInAWindow) {
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay(platform::kMasks565, true);
  SetCursorImage(AddCursorImage("gfx\\interface\\cursor_active.bmp"));
  backend->cursorX = 10;
  backend->cursorY = 10;
  Display::backBuffer->Fill(0);
  Display::Present();
  Display::Present();
  // The cursor would have put a red pixel here, one right of and one below its corner at 10, 10.
  EXPECT_EQ(backend->lastFrame[11 * 1024 + 11], 0);
}

TEST_F(DisplayTest, CursorTableRefusesMoreThanItHolds) {
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay();
  // Index 0 is taken from the start, so added images get 1 to kCursorSlots - 1. A full table
  // answers 0, which is also the index that draws no cursor.
  for (int i = 1; i < kCursorSlots; ++i) EXPECT_EQ(AddCursorImage("gfx\\interface\\cursor_active.bmp"), i);
  EXPECT_EQ(AddCursorImage("gfx\\interface\\cursor_active.bmp"), 0);
  EXPECT_EQ(Display::cursorCount, kCursorSlots);
  Display::ClearCursorImages();
  EXPECT_EQ(Display::cursorCount, 0);
}

TEST_F(DisplayTest, RestoreAfterActivationKeepsPictureAndReloadsCursor) {
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay();
  Display::backBuffer->Fill(0x4321);
  CImage* back = Display::backBuffer;
  Display::RestoreAfterActivation();
  // Restoring keeps the same back buffer object and its contents, whereas Reset below makes a new,
  // black one.
  EXPECT_EQ(Display::backBuffer, back);
  EXPECT_EQ(Display::colorKey, 0x07E0u);
  // No cursor was added by this test, so index 1 comes from the restore itself.
  EXPECT_EQ(Display::currentCursor, 1);
  EXPECT_EQ(ActiveCursorIndex, 1);
  Display::Present();
  EXPECT_EQ(backend->lastFrame[500 * 1024 + 500], 0x4321);

  Display::Reset();
  EXPECT_NE(Display::backBuffer, nullptr);
  EXPECT_EQ(Pixel16(*Display::backBuffer, 5, 5), 0) << "a new, empty back buffer";
}

TEST_F(DisplayTest, RebuildsLetTheLayersAboveRenewTheirPictures) {
  // What the layers above see: the reset hook runs before the mode is set again, the window
  // host's cursor reload after the cursor table was emptied and before the active cursor
  // goes back in.
  static std::vector<std::string> calls;
  // The list is static so that the lambdas without captures can reach it, and thus it would keep
  // entries if the test ran again in the same process.
  calls.clear();
  class CursorHost : public WindowHost {
   public:
    void AddWindow(UIElement*) override {}
    void AddWindowFirst(UIElement*) override {}
    void RemoveWindow(UIElement*) override {}
    void ReloadCursors() override { calls.push_back("cursors, " + std::to_string(Display::cursorCount)); }
  };
  static CursorHost host;
  // Takes one function that installs the hooks and one that removes them, so neither the display
  // nor the window host keeps pointing at this test's objects.
  ScopedSeams hooks(
      [] {
        InstallDisplayResetHook([] { calls.push_back("reset, " + std::to_string(GetScreenWidth())); });
        InstallWindowHost([]() -> WindowHost* { return &host; });
      },
      [] {
        InstallDisplayResetHook(nullptr);
        InstallWindowHost(nullptr);
      });
  WriteCursor(dir, "cursor_active.bmp");
  OpenDisplay();
  CImage* back = Display::backBuffer;
  Display::RestoreAfterActivation();
  // The reset hook stays silent here, because restoring keeps the back buffer. The count of 0
  // shows that the table was already empty when the host was asked to reload.
  EXPECT_EQ(calls, (std::vector<std::string>{"cursors, 0"}));
  EXPECT_EQ(Display::backBuffer, back);
  calls.clear();
  Display::Reset();
  // The width is still 1024 when the hook runs, so the old mode is in place at that moment.
  EXPECT_EQ(calls, (std::vector<std::string>{"reset, 1024", "cursors, 0"}));
  EXPECT_NE(Display::backBuffer, back);
  EXPECT_EQ(ActiveCursorIndex, 1);
}

TEST_F(DisplayTest, ScreenshotsAreNumberedAndSized) {
  OpenDisplay();
  Display::backBuffer->Fill(RgbTo16(255, 0, 0));
  Pixel16(*Display::backBuffer, 0, 767) = RgbTo16(0, 0, 255);  // first pixel written
  Pixel16(*Display::backBuffer, 1, 767) = 0xFFFF;
  ASSERT_TRUE(Display::SaveScreenshot());
  ASSERT_TRUE(Display::SaveScreenshot());
  ASSERT_TRUE(std::filesystem::exists(dir / "ScreenSave0.bmp"));
  ASSERT_TRUE(std::filesystem::exists(dir / "ScreenSave1.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ScreenSave2.bmp"));
  const auto bytes = ReadFile(dir / "ScreenSave0.bmp");
  // 54 header bytes plus 1024 * 768 * 3 bytes of pixels; a row of 3072 bytes needs no padding.
  ASSERT_EQ(bytes.size(), 2359350u);
  // Joins four little-endian bytes. The top one is cast first, because shifting a value of 128 or
  // more by 24 would not fit a signed int.
  auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(u32(2), 2359350u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), 1024u);
  EXPECT_EQ(u32(22), 768u);
  EXPECT_EQ(bytes[28], 24);
  EXPECT_EQ(u32(38), 2834u);
  // Bottom row first: blue, then white, then red, each as blue, green, red bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.begin() + 63),
            (std::vector<uint8_t>{0xF8, 0, 0, 0xF8, 0xFC, 0xF8, 0, 0, 0xF8}));
  // The second file matches the first, so taking a screenshot leaves the back buffer as it was.
  EXPECT_EQ(ReadFile(dir / "ScreenSave1.bmp"), bytes);
}

TEST_F(DisplayTest, ScreenshotIn555) {
  OpenDisplay(platform::kMasks555);
  Display::backBuffer->Fill(0x7FFF);
  ASSERT_TRUE(Display::SaveScreenshot());
  const auto bytes = ReadFile(dir / "ScreenSave0.bmp");
  ASSERT_EQ(bytes.size(), 2359350u);
  EXPECT_EQ(bytes[54], 0xF8);
  // Green has only five bits in this format, so white gives 0xF8 here where 5-6-5 gives 0xFC.
  EXPECT_EQ(bytes[55], 0xF8);
  EXPECT_EQ(bytes[56], 0xF8);
}

TEST_F(DisplayTest, ModesAreSortedByDepthThenArea) {
  backend = std::make_unique<platform::NullDisplayBackend>();
  backend->modes = {{1024, 768, 32}, {800, 600, 16}, {640, 480, 32}, {640, 480, 16}};
  MainWindow = backend.get();
  Display::Init(false);
  // Asserted because the list is indexed below. The expected order is 640 x 480 and 800 x 600 in
  // 16 bits, then 640 x 480 and 1024 x 768 in 32 bits.
  ASSERT_EQ(Display::modes.size(), 4u);
  EXPECT_EQ(Display::modes[0].width, 640);
  EXPECT_EQ(Display::modes[0].bits, 16);
  EXPECT_EQ(Display::modes[1].width, 800);
  EXPECT_EQ(Display::modes[2].width, 640);
  EXPECT_EQ(Display::modes[3].bits, 32);
  // Room for all four modes, although just the two 16-bit ones are counted.
  DisplayMode sixteen[4];
  EXPECT_EQ(Display::device->ListModesOfDepth(sixteen, 16), 2);
}

}  // namespace
