#pragma once
// An 8-bit (palette index) or 16-bit (display format) picture with a transparent
// colour, a palette, a zoom shift, scroll offsets and, once converted, run-length frames.
// Every kind of image is plain memory here; the kind decides how it is drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Display.h"
#include "engine/ImageFileReader.h"
#include "engine/Rect.h"

class Palette;

// Memory kinds.
inline constexpr int32_t kMemoryKeyed = 0;       // drawn with the colour key, zoom ignored
inline constexpr int32_t kMemorySystem = 1;      // drawn by the software blitters
inline constexpr int32_t kMemoryScreen = 2;      // the screen image; destination only
inline constexpr int32_t kMemoryBrighten = 3;    // run-length frames brightening
inline constexpr int32_t kMemoryTranslucent = 4; // run-length frames translucent
inline constexpr int32_t kMemoryDarken = 5;      // run-length frames darkening
inline constexpr int32_t kMemoryProcessor = 6;   // read by the 16-bit copy
// Dialog and button pictures ask for this kind; it is a plain 16-bit memory image.
inline constexpr int32_t kMemoryInterface = 16;

struct RleFrame {
  uint32_t codeCount = 0;
  std::vector<uint8_t> codes;
};

struct RleFrameTable {
  uint16_t frameCount = 0;
  uint16_t currentFrame = 0;
  uint16_t frameWidth = 0;
  uint16_t height = 0;
  std::vector<RleFrame> frames;
};

class CImageBase : public ImageFileReader, public Display {
 public:
  CImageBase();
  ~CImageBase() override;

  uint8_t* GetPixelAddress(int32_t x, int32_t y) override;
  uint8_t* Lock() override;
  void Unlock() override;

  void Reload(const char* path, int32_t kind);
  bool Load(const char* path, int32_t kind);
  uint8_t* LockScreen();
  void UnlockScreen();
  // Takes pixels owned elsewhere (the display's draw surface).
  void AttachSurface(uint8_t* surfacePixels, const struct SurfaceDescription& description);
  void SetScroll(int32_t x, int32_t y);
  void Scroll(int32_t dx, int32_t dy);
  bool IsPixelTransparent(int32_t x, int32_t y);
  void ClearToColorKey();
  void Fill(uint16_t colour);
  void Fill8(uint8_t index);
  void ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool MakeRleFrames(int32_t frameCount);
  void RestoreSurface();

  // Blitters.
  bool Blit(int32_t x, int32_t y, const Rect& source, Rect* clip, CImageBase* destination);
  bool BlitAt(int32_t x, int32_t y, CImageBase* destination);
  bool BlitAtClipped(int32_t x, int32_t y, Rect* clip, CImageBase* destination);
  bool ClipRect(int32_t& x, int32_t& y, Rect& source, const Rect& clip) const;
  void CopyWrapped(int32_t x, int32_t y, int32_t scrollX, int32_t scrollY, CImageBase* destination);

  // The surface: the memory the pixels live in, or none.
  uint8_t* surface = nullptr;
  int32_t translucency = 32;
  std::unique_ptr<RleFrameTable> rleFrames;
  char path[512] = {};
  int32_t memoryKind = kMemorySystem;
  bool screenLocked = false;
  int32_t zoomShift = 0;
  Palette* palette = nullptr;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t shade = 0;
  bool hasTransparentPixels = false;
  int32_t lockCount = 0;
  // Set with the colour-key flag of the path constructor; drawing ignores it.
  int32_t loadFlag = 0;

 protected:
  void SetDefaults();
  void SetPath(const char* text);
  bool LoadIntoKeyedSurface(const FileBytes& file);
  bool LoadIntoSystemSurface(const FileBytes& file);
  void LoadFromPath(const char* path, int32_t kind, bool fallback);
  bool MakeSurface(int32_t surfaceWidthPixels, int32_t surfaceHeight);
  void ReleaseSurface();

 private:
  void Copy8(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  void Copy16(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  void CopyPalette(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  void CopyScreen(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  void CopyKeyed(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  void DrawRle(int32_t x, int32_t y, const Rect& src, CImageBase* dest);
  uint8_t* lockedPixels_ = nullptr;
};

// Brighten table B[k][c] = k + c * (32 - k) / 32 and scale table S[k][c] = k * c / 32.
extern uint8_t BrightenTable[32][32];
extern uint8_t ScaleTable[32][32];
extern uint8_t TranslucencyTable[32][32];
void BuildLevelTables();

// Half brightness of a 16-bit pixel in the current format.
uint16_t HalfBrightness(uint16_t p);
