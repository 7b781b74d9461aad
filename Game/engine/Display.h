#pragma once
// The display state every screen object shares: the back buffer everything draws into,
// the screen image it is shown through, the 16-bit pixel format and its transparent
// colour, the present rectangle, the current palette and the cursor pictures.
#include <cstdint>
#include <vector>

#include "engine/Rect.h"

class CImage;
class Palette;
class DirectDrawDevice;
namespace platform {
class DisplayBackend;
}

// The window state the display goes by; the shell sets it at start-up and from the
// window procedure.
// The game's one top-level window, created at start-up before the display; none before.
extern platform::DisplayBackend* MainWindow;
// Non-zero when the command line asked for a window instead of the full screen.
extern int32_t WindowedFlag;
// Non-zero while the game is the active application; nothing is presented while it is 0.
extern int32_t AppActiveFlag;
// The cursor index chosen at start-up and after the display was rebuilt.
extern int32_t ActiveCursorIndex;

// When the display is rebuilt, pictures the layers above made for the old surfaces are
// renewed: before a reset sets the mode again the shell frees its own (this hook), and
// after either rebuild the window host reloads its cursors into the emptied cursor table.
// Installed at start-up; nullptr removes the hook, and without one nothing is done.
using DisplayRebuildHook = void (*)();
void InstallDisplayResetHook(DisplayRebuildHook beforeReset);

// Pixel formats of the display.
inline constexpr uint32_t kFormat565 = 0;
inline constexpr uint32_t kFormat555 = 1;
inline constexpr uint32_t kFormatUnsupported = 2;

inline constexpr int kCursorSlots = 17;

struct DisplayMode {
  int32_t width = 0, height = 0, bits = 0;
};

class Display {
 public:
  static void Init(bool skipDevice);
  static bool CreateDevice();
  static bool SetMode(int32_t width, int32_t height, int32_t bits, bool windowed);
  static bool CreateScreenImage(int32_t width, int32_t height, int32_t bits, bool windowed);
  static void Present();
  static void PresentRect(const Rect& rect);
  static void SetPresentRect(const Rect& rect);
  static void SetPalette(const char* name);
  static void ClearCursorImages();
  static void UpdateCursor();
  static void WaitForVerticalBlank();
  static bool SaveScreenshot();
  static void RestoreAfterActivation();
  static void Reset();
  static void Shutdown();

  static inline DirectDrawDevice* device = nullptr;
  static inline bool deviceReady = false;
  static inline CImage* backBuffer = nullptr;
  static inline CImage* screenImage = nullptr;
  static inline uint32_t pixelFormat = kFormat565;
  static inline uint32_t colorKey = 0x07E0;
  static inline Rect presentRect;
  static inline Palette* currentPalette = nullptr;
  static inline CImage* cursorImages[kCursorSlots] = {};
  static inline int32_t cursorCount = 0;
  static inline int32_t currentCursor = 0;
  static inline std::vector<DisplayMode> modes;

 private:
  static void ComputePresentOrigin(int32_t& left, int32_t& top);
  static void ReloadCursorsAfterRebuild();
  static void RetireImages();
};

// The 16-bit pixel of a colour in the display's current format; components above 255
// count as 255.
uint16_t RgbTo16(int32_t red, int32_t green, int32_t blue);

// All of the back buffer; 0 while there is none.
int32_t GetScreenWidth();
int32_t GetScreenHeight();
int32_t GetScreenPitch();
int32_t GetScreenBitsPerPixel();
int32_t GetScreenBytesPerPixel();
int32_t GetScreenByteSize();

int32_t AddCursorImage(const char* path);
void SetCursorImage(int32_t index);

// Reports a failed device call with where it happened.
void DxErrorText(const char* sourceFile, int line, int32_t resultCode);
// A second debug output that, like DebugTrace, keeps nothing.
void DebugTraceLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Result codes of the device layer, as DxErrorText knows them.
inline constexpr int32_t kDxOk = 0;
inline constexpr int32_t kDxGenericFailure = static_cast<int32_t>(0x80004005);
inline constexpr int32_t kDxNotImplemented = static_cast<int32_t>(0x80004001);
inline constexpr int32_t kDxOutOfMemory = static_cast<int32_t>(0x8007000E);
inline constexpr int32_t kDxInvalidArgument = static_cast<int32_t>(0x80070057);
inline constexpr int32_t kDxSurfaceLost = static_cast<int32_t>(0x887601C2);
inline constexpr int32_t kDxInvalidObject = static_cast<int32_t>(0x88760082);
inline constexpr int32_t kDxNoWindow = static_cast<int32_t>(0x8876023C);
