#pragma once
// The base of every positioned picture on screen: one frame of a bitmap that may hold
// several frames side by side, placed relative to a parent origin, clipped, optionally
// animated, zoomed down, translucent or shaded.
#include <cstdint>

#include "engine/Rect.h"
#include "engine/SharedImage.h"
#include "engine/UIElement.h"

class CImageBase;
class Palette;

inline constexpr const char* kDummyImagePath = "gfx\\dummy.bmp";

class Drawable : public UIElement {
 public:
  explicit Drawable(const char* path);
  // Another drawable of a picture already held: no look-up in the cache (none: the dummy).
  explicit Drawable(SharedImage* shared);
  Drawable(int32_t width, int32_t height, int32_t memoryKind);
  // A private blank picture of that depth (8: palette indices, all 0, which is transparent).
  Drawable(int32_t width, int32_t height, int32_t memoryKind, int32_t bits);
  Drawable();
  ~Drawable() override;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  virtual void MoveToAndDraw(int32_t x, int32_t y);
  virtual void SetPosition(int32_t x, int32_t y);
  virtual void MoveBy(int32_t dx, int32_t dy);
  // On a non-transparent pixel of the current frame (any pixel when solid).
  virtual bool HitTest(int32_t px, int32_t py);
  // Inside the current frame's rectangle.
  virtual bool HitTestBox(int32_t px, int32_t py);
  // Parent origin plus position.
  virtual Point GetPosition();
  virtual bool SetImage(const char* path);
  virtual void SetBlankImage(int32_t width, int32_t height, int32_t memoryKind);
  virtual void SetFrameCount(int32_t n);
  virtual void SetFrame(int32_t n);
  virtual void AnimationTick();
  virtual void AdvanceTicks(int32_t n);
  virtual bool IsAnimated();

  bool ReleaseImage();
  bool ReplaceImage(const char* path);
  // The shared picture stays loaded for the program's run once nobody draws it: the next
  // game that asks for it finds it in the cache.
  void KeepImageLoaded();
  bool ReloadImage();
  void ToRleFrames();
  void LoadOwnPalette();
  const char* GetImageFileName() const;
  void SetImagePalette(Palette* newPalette);
  Palette* GetImagePalette() const;

  int32_t GetWidth() const;
  int32_t GetHeight() const;
  void SetImageOffset(int32_t offsetX, int32_t offsetY);
  bool SetTarget(CImageBase* target);
  CImageBase* GetTarget() const { return destination; }
  void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetClipRectFrom(const Rect& rect);
  int32_t GetShade() const { return shade; }

  bool hidden = false;
  bool stopAtEnd = false;
  int32_t zoomShift = 0;
  int32_t x = 0, y = 0;
  int32_t imageOffsetX = 0, imageOffsetY = 0;
  int32_t tickCounter = 0;
  int32_t ticksPerFrame = 0;
  CImageBase* destination = nullptr;
  Rect sourceRect;
  Rect clipRect;
  int32_t frameCount = 1, currentFrame = 0, frameWidth = 0;
  SharedImage* image = nullptr;
  bool oneShot = false;
  bool finished = false;
  bool solid = false;
  int32_t shade = 0;
  int32_t parentOriginX = 0, parentOriginY = 0;
  Palette* ownedPalette = nullptr;
  int32_t translucency = 32;

 private:
  void SetDefaults();
  void TakeSharedImage(const char* path);
};
