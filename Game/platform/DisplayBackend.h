#pragma once
// The output side of the display: a window (or the whole screen) that shows one
// 16-bit picture. The game draws everything itself in memory; a backend only shows it.
// An SDL implementation for the game and a null one for headless runs and tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DisplayRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct DisplayModeInfo {
  int32_t width = 0, height = 0, bits = 0;
};

// Channel masks of the 16-bit pixels the backend shows.
struct PixelMasks {
  uint32_t bits = 16, red = 0xF800, green = 0x07E0, blue = 0x001F;
};

inline constexpr PixelMasks kMasks565{16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelMasks kMasks555{16, 0x7C00, 0x03E0, 0x001F};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Switches between a window and the whole screen; the picture keeps its size.
  virtual bool SetMode(int width, int height, bool fullScreen) = 0;
  // Size of the picture the backend shows (the screen image).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual PixelMasks Masks() const = 0;

  // The window's outer rectangle in screen-image coordinates and the frame metrics
  // between it and the picture.
  virtual DisplayRect WindowRect() const = 0;
  virtual int CaptionHeight() const = 0;
  virtual int DialogFrameHeight() const = 0;

  // Pointer position in screen-image coordinates.
  virtual void CursorPos(int& x, int& y) const = 0;
  // Where the picture is shown in the window's output, in output pixels: scaled to fit with
  // its proportions kept when the window is of another size.
  virtual DisplayRect PictureRect() const { return {0, 0, ScreenWidth(), ScreenHeight()}; }
  // Whether the system pointer is shown over the picture.
  virtual void ShowSystemCursor(bool show) = 0;

  // Shows a picture of width x height 16-bit pixels, rows pitchBytes apart.
  virtual bool Present(const uint16_t* pixels, int pitchBytes, int width, int height) = 0;
  // The same picture, where only the changed rectangle differs from the one shown last (an
  // empty one: nothing changed); a backend may then take over only that part.
  virtual bool PresentChanged(const uint16_t* pixels, int pitchBytes, int width, int height,
                              const DisplayRect& /*changed*/) {
    return Present(pixels, pitchBytes, width, height);
  }
  virtual void WaitForVerticalBlank() = 0;
  virtual std::vector<DisplayModeInfo> Modes() const = 0;
  // Shows a window opened hidden; nothing for one already shown.
  virtual void Show() {}
};

// Opens a window of the given size on SDL's video driver (whatever SDL_VIDEODRIVER
// selects, the dummy one included). Returns nothing when SDL cannot open one; the
// reason is in error. A hidden window is made whole but shown only by Show.
std::unique_ptr<DisplayBackend> CreateSdlDisplayBackend(const std::string& title, int width, int height,
                                                        PixelMasks masks, std::string* error = nullptr,
                                                        bool hidden = false);

// A backend that shows nothing. Everything it reports can be set, and it keeps a copy
// of the last picture it was given.
class NullDisplayBackend : public DisplayBackend {
 public:
  NullDisplayBackend(int width = 1024, int height = 768, PixelMasks masks = kMasks565);

  bool SetMode(int width, int height, bool fullScreen) override;
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  PixelMasks Masks() const override { return masks; }
  DisplayRect WindowRect() const override { return windowRect; }
  int CaptionHeight() const override { return captionHeight; }
  int DialogFrameHeight() const override { return dialogFrameHeight; }
  void CursorPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  void ShowSystemCursor(bool show) override { systemCursorShown = show; }
  bool Present(const uint16_t* pixels, int pitchBytes, int width, int height) override;
  bool PresentChanged(const uint16_t* pixels, int pitchBytes, int width, int height,
                      const DisplayRect& changed) override;
  void WaitForVerticalBlank() override {}
  std::vector<DisplayModeInfo> Modes() const override { return modes; }

  int screenWidth, screenHeight;
  PixelMasks masks;
  DisplayRect windowRect;
  int captionHeight = 0;
  int dialogFrameHeight = 0;
  int cursorX = 0, cursorY = 0;
  bool systemCursorShown = true;
  bool fullScreen = false;
  std::vector<DisplayModeInfo> modes;
  // The last shown picture, tightly packed, and how many were shown.
  std::vector<uint16_t> lastFrame;
  int lastWidth = 0, lastHeight = 0;
  int presentCount = 0;
  // The rectangle the last present said had changed (the whole picture for Present).
  DisplayRect lastChanged;
};

}  // namespace platform
