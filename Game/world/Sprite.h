#pragma once
// A picture that lives at a point of the world map: it keeps a map position, turns it into
// a screen point with the view's scroll and zoom when drawn, and hit-tests on the screen.
// It may also be read from a sprite definition block (the unit sprite sets are made of them).
#include <cstdint>

#include "engine/Drawable.h"

class ScriptReader;

// Where the bitmaps of definition blocks are looked up.
inline constexpr const char* kSpriteBitmapFolder = "gfx\\map\\units\\bmp\\";
inline constexpr int32_t kDefaultSpriteSpeed = 25;
// Sprite::Draw's mode that draws the sprite as a plain picture into its destination.
inline constexpr uint32_t kDrawOnViewLayer = 6;

class Sprite : public Drawable {
 public:
  Sprite();
  explicit Sprite(const char* path);
  Sprite(int32_t width, int32_t height, int32_t memoryKind);

  // Reads one definition block; 0. A block cut off by the end of its file is reported
  // through the reader and never read on.
  virtual int32_t Load(ScriptReader& reader);
  int Draw(uint32_t mode) override;
  void MoveToAndDraw(int32_t x, int32_t y) override;
  void SetPosition(int32_t x, int32_t y) override;
  void MoveBy(int32_t dx, int32_t dy) override;
  bool HitTest(int32_t sx, int32_t sy) override;
  // The map position.
  Point GetPosition() override;
  bool SetImage(const char* path) override;
  // Frame count 0 or less counts as 1; starts on a random frame of the cosmetic generator.
  void SetFrameCount(int32_t n) override;
  virtual bool HitTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int32_t GetAnimationSpeed() const { return animationSpeed; }
  void SetAnimationSpeed(int32_t n) { animationSpeed = n; }

  void PutOnViewLayer();
  void PutOnScreen();
  // The screen point of the top-left corner of the picture.
  Point GetScreenPoint() const;

  int32_t zoomBias = 0;
  int32_t mapX = 0;
  int32_t mapY = 0;
  int32_t animationSpeed = kDefaultSpriteSpeed;
  uint8_t onViewLayer = 0;

 private:
  void SetSpriteDefaults();
};

// The map's zoom (0 while there is no map) and the screen point of a map point, the x taken
// the shorter way across the seam.
int32_t GetSpriteMapZoom();
Point MapPointToScreen(int32_t x, int32_t y);
// True when the name stays inside the sprite bitmap folder: no "..", no absolute path,
// no drive.
bool IsSafeSpriteBitmapName(const char* name);
